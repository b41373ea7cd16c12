// The processes a test or a benchmark started itself, told from those other
// runs start meanwhile by the configuration folder in their environment.
#pragma once

#include "platform/os/processes.h"

#include <fstream>
#include <string>
#include <vector>

namespace prova {

inline std::vector<int> processiDellaProva(const std::string& eseguibile,
                                           const std::string& configurazione) {
    const std::string voce = "ANULOCAD_CONFIG_DIR=" + configurazione;
    std::vector<int> trovati;
    for (int pid : os::processesRunning(eseguibile)) {
        std::ifstream f("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
        for (std::string v; std::getline(f, v, '\0');)
            if (v == voce) {
                trovati.push_back(pid);
                break;
            }
    }
    return trovati;
}

} // namespace prova
