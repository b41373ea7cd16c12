// What tests share to check our files with independent readers: the build's
// artifacts folder, Debian's python (which has ezdxf, openpyxl, python-docx),
// and a command run with its output read back as tab-separated records.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace prova {

// A folder below the build's artifacts, made if missing.
inline std::filesystem::path cartellaArtefatti(const std::string& sotto = {}) {
    const char* a = std::getenv("ANULO_ARTIFACTS_DIR"); // always set by the test programs
    std::filesystem::path p = std::filesystem::path(a ? a : "artifacts") / sotto;
    std::filesystem::create_directories(p);
    return p;
}

// A fresh, empty folder below the build's artifacts for one test's files.
inline std::filesystem::path cartellaVuota(const std::string& sotto) {
    std::filesystem::path p = cartellaArtefatti(sotto);
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

inline std::string python() {
    const char* v = std::getenv("ANULO_PYTHON");
    return v && *v ? v : "/usr/bin/python3";
}

// Runs the command; its standard output split in lines and each line at tabs.
// `esito` is the exit status as pclose gives it (-1 when it could not start).
inline std::vector<std::vector<std::string>> eseguiRecord(const std::string& comando, int& esito) {
    std::vector<std::vector<std::string>> righe;
    FILE* p = popen(comando.c_str(), "r");
    if (!p) {
        esito = -1;
        return righe;
    }
    std::string testo;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p))
        testo.append(buf, n);
    esito = pclose(p);
    std::istringstream in(testo);
    for (std::string riga; std::getline(in, riga);) {
        std::vector<std::string> campi;
        std::istringstream c(riga);
        for (std::string campo; std::getline(c, campo, '\t');)
            campi.push_back(campo);
        if (!riga.empty() && riga.back() == '\t') campi.push_back("");
        righe.push_back(campi);
    }
    return righe;
}

} // namespace prova
