// Every test program starts with the folders of this build in its environment
// (unless the caller set them), so tests run the same from ctest, make or by hand.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

struct AmbienteTest {
    AmbienteTest() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("ANULO_INSTALL_DIR", ANULO_TEST_INSTALL_DIR, 0);
        setenv("ANULO_ARTIFACTS_DIR", ANULO_TEST_ARTIFACTS_DIR, 0);
        setenv("ANULO_FIXTURES_DIR", ANULO_TEST_FIXTURES_DIR, 0);
        setenv("ANULO_PYTHON", "/usr/bin/python3", 0);
        // Settings, the emulated registry and the process announcements of a test
        // run stay in the build, never in the user's own folders. The announcements
        // are the test program's own: a host that another test program runs at the
        // same moment is no session of this one.
        setenv("ANULOCAD_CONFIG_DIR", ANULO_TEST_ARTIFACTS_DIR "/config", 0);
        if (!std::getenv("ANULO_RUNTIME_DIR")) {
            runtime = std::string(ANULO_TEST_ARTIFACTS_DIR "/runtime/") + std::to_string(getpid());
            setenv("ANULO_RUNTIME_DIR", runtime.c_str(), 1);
        }
    }
    ~AmbienteTest() {
        std::error_code ec;
        if (!runtime.empty()) std::filesystem::remove_all(runtime, ec);
    }
    std::string runtime; // made for this program, removed at its end
};

const AmbienteTest ambiente;

} // namespace
