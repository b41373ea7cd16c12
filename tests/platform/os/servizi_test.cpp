// The small services the program's routines reach through the platform: the
// clock of the pauses, the end of the program, the shell opener and the
// replacement of each by a test double for the life of a scope.
#include "platform/os/clock.h"
#include "platform/os/program_end.h"
#include "platform/os/shell_opener.h"
#include "support/esegui_comando.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

TEST(Orologio, FalsoAvanzaSoloMentreSiAspetta) {
    auto finto = std::make_shared<os::FakeClock>(100.0, 0.25);
    os::ScopedClock usa(finto);
    EXPECT_EQ(&os::clock(), finto.get());
    int eseguite = 0;
    finto->at(100.7, [&] { ++eseguite; });
    EXPECT_DOUBLE_EQ(os::clock().seconds(), 100.0);
    os::clock().pumpEvents(0.1); // never more than asked for
    EXPECT_DOUBLE_EQ(os::clock().seconds(), 100.1);
    os::clock().pumpEvents(1);
    os::clock().pumpEvents(1);
    EXPECT_EQ(eseguite, 0);
    os::clock().pumpEvents(1); // reaches 100.85: the action is due
    EXPECT_EQ(eseguite, 1);
    EXPECT_EQ(finto->pumps(), 4);
}

TEST(Orologio, DiSistemaMonotonoEAttesaLimitata) {
    os::SystemClock c;
    const double t0 = c.seconds();
    c.pumpEvents(0.05);
    const double t1 = c.seconds();
    EXPECT_GE(t1 - t0, 0.045);
    EXPECT_LT(t1 - t0, 1.0);
    c.pumpEvents(30); // one wait is at most a tenth of a second, whatever was asked
    EXPECT_LT(c.seconds() - t1, 1.0);
}

TEST(FineProgramma, NeiTestSiaVedeComeEccezione) {
    os::ScopedProgramEndThrows lancia;
    try {
        os::endProgram(3);
        FAIL() << "endProgram returned";
    } catch (const os::ProgramEnded& e) {
        EXPECT_EQ(e.exitCode, 3);
    }
}

TEST(ApriConLaShell, RegistraOppureSegnalaIlFileMancante) {
    auto registra = std::make_shared<os::RecordingShellOpener>();
    {
        os::ScopedShellOpener usa(registra);
        EXPECT_EQ(os::shellOpener().open("/percorso/guida.pdf"), os::shell::kOpened);
        registra->result = os::shell::kNoAssociation;
        EXPECT_EQ(os::shellOpener().open("/percorso/senza programma.xyz"), 31);
    }
    EXPECT_EQ(registra->opened,
              (std::vector<std::string>{"/percorso/guida.pdf", "/percorso/senza programma.xyz"}));
    EXPECT_NE(&os::shellOpener(), registra.get());
    // The desktop's opener asks nothing of the desktop for a file that is not there.
    os::DesktopShellOpener desktop;
    EXPECT_EQ(desktop.open((prova::cartellaArtefatti("shell") / "manca.pdf").string()),
              os::shell::kFileNotFound);
}
