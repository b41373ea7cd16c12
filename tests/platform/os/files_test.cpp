// Whole-file reads and atomic writes.
#include "platform/os/files.h"

#include "support/esegui_comando.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace os;
namespace fs = std::filesystem;

namespace {

// Both this file and paths_test.cpp put their folders under test_os, so each test passes a name of
// its own; two tests with one name would share a folder.
fs::path cartellaProva(const std::string& nome) {
    return prova::cartellaVuota("test_os/" + nome);
}

// Bare names in a set, because directory_iterator promises no order; subfolders are listed but not
// entered.
std::set<std::string> contenuto(const fs::path& dir) {
    std::set<std::string> s;
    for (const auto& e : fs::directory_iterator(dir))
        s.insert(e.path().filename().string());
    return s;
}

} // namespace

TEST(File, ScritturaAtomica) {
    const fs::path dir = cartellaProva("atomica");
    const std::string file = (dir / "p.anu").string();
    ASSERT_TRUE(writeFileAtomically(file, "prima\n").ok);
    // The second write lands on an existing file and must replace it, not append to it.
    ASSERT_TRUE(writeFileAtomically(file, "seconda\n").ok);
    auto letto = readFile(file, 1000);
    ASSERT_TRUE(letto.ok);
    EXPECT_EQ(letto.content, "seconda\n");
    EXPECT_TRUE(fileExists(file));
    EXPECT_FALSE(fileExists(dir.string()));

    // Failures leave nothing behind and spare what was there.
    fs::create_directory(dir / "cartella.anu");
    const auto su_cartella = writeFileAtomically((dir / "cartella.anu").string(), "x");
    EXPECT_FALSE(su_cartella.ok);
    EXPECT_FALSE(su_cartella.error.empty());
    EXPECT_FALSE(writeFileAtomically((dir / "manca" / "p.anu").string(), "x").ok);
    // Comparing the whole listing also catches a temporary file left by either failed write.
    EXPECT_EQ(contenuto(dir), (std::set<std::string>{"p.anu", "cartella.anu"}));
    EXPECT_EQ(readFile(file, 1000).content, "seconda\n");
}

TEST(File, LetturaLimitata) {
    const fs::path dir = cartellaProva("lettura");
    const std::string file = (dir / "grande.txt").string();
    // The unnamed stream closes at the end of the statement, so all 100 bytes are on disk before
    // the read.
    std::ofstream(file) << std::string(100, 'x');
    // The limit is inclusive: 100 bytes pass with 100 and fail with 99.
    EXPECT_TRUE(readFile(file, 100).ok);
    const auto troppo = readFile(file, 99);
    EXPECT_FALSE(troppo.ok);
    EXPECT_TRUE(troppo.tooLarge);
    const auto manca = readFile((dir / "manca.txt").string(), 100);
    EXPECT_FALSE(manca.ok);
    EXPECT_FALSE(manca.tooLarge);
}
