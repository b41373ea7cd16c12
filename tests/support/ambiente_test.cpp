// Every test program starts with the folders of this build in its environment
// (unless the caller set them), so tests run the same from ctest, make or by hand.
#include <cstdlib>

namespace {

struct AmbienteTest {
    AmbienteTest() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("ANULO_INSTALL_DIR", ANULO_TEST_INSTALL_DIR, 0);
        setenv("ANULO_ARTIFACTS_DIR", ANULO_TEST_ARTIFACTS_DIR, 0);
        setenv("ANULO_FIXTURES_DIR", ANULO_TEST_FIXTURES_DIR, 0);
        setenv("ANULO_PYTHON", "/usr/bin/python3", 0);
        // Settings, the emulated registry and the process announcements of a test
        // run stay in the build, never in the user's own folders.
        setenv("ANULOCAD_CONFIG_DIR", ANULO_TEST_ARTIFACTS_DIR "/config", 0);
        setenv("ANULO_RUNTIME_DIR", ANULO_TEST_ARTIFACTS_DIR "/runtime", 0);
    }
};

const AmbienteTest ambiente;

} // namespace
