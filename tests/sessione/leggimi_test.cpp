// The README's word to developers names the folders of src/ as they are: a
// newcomer looking for a subsystem finds the folder it names, and no folder
// goes unmentioned.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

TEST(Leggimi, PerGliSviluppatoriNominaLeCartelleDiSrcCheCiSono) {
    const fs::path sorgenti = fs::path(ANULO_TEST_FIXTURES_DIR).parent_path().parent_path();
    std::ifstream in(sorgenti / "README.md");
    ASSERT_TRUE(in) << sorgenti / "README.md";
    std::ostringstream testo;
    testo << in.rdbuf();
    const std::string leggimi = testo.str();
    const std::size_t sezione = leggimi.find("## For developers");
    ASSERT_NE(sezione, std::string::npos);
    // The list in the section's first parenthesis: `platform/`, `data`, ...,
    // and `app` for `main` (a routine, not a folder).
    const std::size_t apre = leggimi.find('(', sezione);
    const std::size_t chiude = leggimi.find(')', apre);
    ASSERT_NE(chiude, std::string::npos);
    const std::string elenco = leggimi.substr(apre, chiude - apre);
    std::set<std::string> nominate;
    const std::regex nome("(for )?`([a-z_]+)/?`");
    for (auto i = std::sregex_iterator(elenco.begin(), elenco.end(), nome);
         i != std::sregex_iterator(); ++i)
        if (!(*i)[1].matched) nominate.insert((*i)[2]);

    std::set<std::string> cartelle;
    for (const auto& e : fs::directory_iterator(sorgenti / "src"))
        if (e.is_directory()) cartelle.insert(e.path().filename().string());
    EXPECT_EQ(nominate, cartelle);
}
