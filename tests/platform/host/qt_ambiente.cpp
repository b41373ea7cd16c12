// The widget tests need one QApplication for the whole run; gtest_main does not
// make one. The platform is offscreen unless the caller chose another.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class AmbienteQt : public testing::Environment {
public:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char nome[] = "test_hostwin";
        static char* argv[] = {nome, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

const auto* const registrato = testing::AddGlobalTestEnvironment(new AmbienteQt);

} // namespace
