// The processes a test or a benchmark started itself, told from those other
// runs start meanwhile by the configuration folder in their environment.
#pragma once

#include "platform/os/processes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace prova {

inline bool dellaProva(int pid, const std::string& configurazione) {
    const std::string voce = "ANULOCAD_CONFIG_DIR=" + configurazione;
    std::ifstream f("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    for (std::string v; std::getline(f, v, '\0');)
        if (v == voce) return true;
    return false;
}

inline std::vector<int> processiDellaProva(const std::string& eseguibile,
                                           const std::string& configurazione) {
    std::vector<int> trovati;
    for (int pid : os::processesRunning(eseguibile))
        if (dellaProva(pid, configurazione)) trovati.push_back(pid);
    return trovati;
}

// Every process of the test's configuration, whatever its program: the
// launchers and all they started, in ascending order.
inline std::vector<int> tuttiDellaProva(const std::string& configurazione) {
    std::vector<int> trovati;
    for (const auto& voce : std::filesystem::directory_iterator("/proc")) {
        const std::string nome = voce.path().filename().string();
        if (nome.find_first_not_of("0123456789") != std::string::npos) continue;
        const int pid = std::stoi(nome);
        std::ifstream stato("/proc/" + nome + "/stat");
        std::string riga;
        std::getline(stato, riga);
        const auto chiusa = riga.rfind(')');
        if (chiusa != std::string::npos && riga.size() > chiusa + 2 && riga[chiusa + 2] == 'Z')
            continue; // ended, not yet collected by its parent
        if (dellaProva(pid, configurazione)) trovati.push_back(pid);
    }
    std::sort(trovati.begin(), trovati.end());
    return trovati;
}

} // namespace prova
