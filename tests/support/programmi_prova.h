// Real processes for the tests that look for programs by name: copies of sleep
// under names of their own, started on their own and seen in /proc.
#pragma once

#include "platform/os/processes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace prova {

// A copy of sleep called `come` in `cartella`, started for a minute (as the
// user `utente` when one is named: the folder is then closed to others'
// writes); its pid once /proc shows its executable.
inline int avviaCopiaDiSleep(const std::string& come, const std::filesystem::path& cartella,
                             const std::string& utente = {}) {
    namespace fs = std::filesystem;
    fs::create_directories(cartella);
    const fs::path exe = cartella / come;
    if (!fs::exists(exe)) fs::copy_file("/bin/sleep", exe);
    int pid = 0;
    if (utente.empty()) {
        pid = os::startDetached(exe.string(), {"60"});
    } else {
        fs::permissions(cartella, fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
        pid = os::startDetached("/usr/bin/setpriv", {"--reuid=" + utente, "--regid=" + utente,
                                                     "--clear-groups", exe.string(), "60"});
    }
    EXPECT_GT(pid, 0) << come;
    for (int i = 0; i < 300; ++i) {
        std::error_code ec;
        if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec).filename() == come) break;
        ::usleep(10000);
    }
    return pid;
}

// What a program running in another process announces as its pseudo-process
// (the built-in host, a per-release session): the file it would write in the
// runtime folder, here on behalf of the process `pid`.
inline void annunciaPerConto(int pid, const std::string& nome) {
    namespace fs = std::filesystem;
    const fs::path dir = os::runtimeFolder();
    fs::create_directories(dir);
    std::ofstream(dir / (std::to_string(pid) + "-" + os::processKey(nome) + ".processo"))
        << pid << "\n" << nome << "\n";
}

// Running, and not a zombie waiting to be reaped.
inline bool processoVivo(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string riga;
    if (!std::getline(stat, riga)) return false;
    return riga[riga.rfind(')') + 2] != 'Z';
}

} // namespace prova
