// Every test program starts as the program does: its Qt application object
// takes the C library's locale from the environment (LANG, LC_ALL). Run under
// an Italian locale, the tests so meet the decimal comma wherever a number is
// read or written with the C library's conventions.
// Programs that open windows get a QApplication; the others a core application,
// which sets the locale in the same way and leaves message boxes headless.
#ifdef ANULO_TEST_FINESTRE
#include <QApplication>
using Applicazione = QApplication;
#else
#include <QCoreApplication>
using Applicazione = QCoreApplication;
#endif

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Applicazione applicazione(argc, argv);
    return RUN_ALL_TESTS();
}
