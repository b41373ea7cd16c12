/*
 * Takes sign file names apart and puts them together again by position and separator, and lists
 * the files they come from. A folder listing is filtered by category into list entries, and a
 * chosen entry with its category gives back the full path. The name functions work on text alone
 * and never touch the disk.
 */
#include "signs/libreria_segnali.h"

#include "platform/os/paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace anulo {

namespace {

constexpr std::size_t kEstensione = 4; // ".dwg"

const std::string kSeparatoreRiferimento = " - ";

} // namespace

int CategoriaFile(const std::string& nomeFile) {
    if (nomeFile.empty()) return 0;
    const char c = nomeFile[0];
    return c >= '1' && c <= '7' ? c - '0' : 0;
}

std::string VoceLista(const std::string& nomeFile) {
    // Five characters or fewer, as in "4.dwg", leave nothing between digit and extension; the test
    // also keeps the unsigned subtraction below from wrapping. "4STOP - 135.dwg" gives "STOP -
    // 135".
    if (nomeFile.size() <= 1 + kEstensione) return {};
    return nomeFile.substr(1, nomeFile.size() - 1 - kEstensione);
}

std::string PercorsoVoce(const std::string& percorsoApp, int categoria, const std::string& voce) {
    return percorsoApp + kCartellaSegnali + "\\" + std::to_string(categoria) + voce + ".dwg";
}

std::string AncoraCodice(const std::string& voce) {
    return "Art" + (voce.size() >= 3 ? voce.substr(voce.size() - 3) : voce);
}

std::string NomeBlocco(const std::string& nomeFile) {
    return nomeFile.size() > kEstensione ? nomeFile.substr(0, nomeFile.size() - kEstensione)
                                         : std::string();
}

std::string DescrizioneBlocco(const std::string& nome) {
    const auto i = nome.find(kSeparatoreRiferimento);
    return i == std::string::npos ? nome : nome.substr(0, i);
}

std::string RiferimentoBlocco(const std::string& nome) {
    const auto i = nome.find(kSeparatoreRiferimento);
    return i == std::string::npos ? std::string() : nome.substr(i + kSeparatoreRiferimento.size());
}

std::vector<std::string> FileLibreria(const std::string& cartella) {
    namespace fs = std::filesystem;
    std::vector<std::string> v;
    std::error_code ec;
    // The error_code overloads do not throw for a missing folder: the list is then empty. An error
    // while advancing ends the loop with the names read so far.
    for (fs::directory_iterator it(cartella, ec), fine; !ec && it != fine; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string nome = it->path().filename().string();
        if (os::caseFolded(it->path().extension().string()) == os::caseFolded(".dxf"))
            v.push_back(nome);
    }
    // Directory order is unspecified. The byte order used here puts the leading digit first, so
    // each category's files stand together.
    std::sort(v.begin(), v.end());
    return v;
}

// Category 0 gives an empty list, because CategoriaFile also returns 0 for files that belong to no
// category.
std::vector<std::string> VociCategoria(const std::vector<std::string>& file, int categoria) {
    std::vector<std::string> v;
    for (const auto& f : file)
        if (categoria != 0 && CategoriaFile(f) == categoria) v.push_back(VoceLista(f));
    return v;
}

} // namespace anulo
