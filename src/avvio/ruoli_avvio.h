// The two roles of the one executable, told apart by its own file name: the
// launcher "AnuloCAD 2014", which lists the hosts and starts the per-release
// executable of the chosen one, and the per-release executables of "Exe\",
// which start and drive the host. The settings "Primo" and "Secondo" carry the
// handshake between them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace os {
class PseudoProcess;
}

namespace anulo {

inline constexpr const char* kNomeLanciatore = "AnuloCAD 2014";

// What the running process knows of itself.
struct ProcessoAvviato {
    std::string cartella;               // the executable's folder, native
    std::string nome;                   // its file name without extension
    std::vector<std::string> argomenti; // its command line, word by word

    // This process: its file and its arguments.
    static ProcessoAvviato Corrente(const std::vector<std::string>& argomenti);

    // The name compared exactly, letter case and all.
    bool Lanciatore() const { return nome == kNomeLanciatore; }
    // The whole command line, as the per-release role keeps it (FileDaAprire).
    std::string RigaComando() const;
};

// Launcher side: "Primo" = "1".
void SegnaAvvioDalLanciatore();

// Per-release side: writes "Secondo" = "1"; true unless "Primo" + "Secondo",
// each read as a number (0 when it is none), makes 1: the launcher has not
// set "Primo". A "Primo" left at "1" by a launcher that ended on a message
// lets a per-release executable started by hand pass.
bool AvviatoDalLanciatore();

// Back to no run: "Primo" and "Secondo" "0".
void AzzeraStrettaDiMano();

// The name under which a per-release process announces its session from the
// moment it passes the handshake, before its host runs.
inline constexpr const char* kProcessoSessione = "Sessione AnuloCAD";
std::unique_ptr<os::PseudoProcess> AnnunciaSessione();

// A session of another process: its per-release process announced, or its
// built-in host running. The launcher and a per-release executable refuse to
// start beside one, and a quit leaves the handshake and the host's profile to
// the session still running.
bool AltraSessioneAttiva();

// The launch table: the per-release executable of a host entry ("Qv_2014.Exe",
// "QV_BRV10.exe"), each release token looked for after the text's first
// character, letter case ignored, the last one found winning; "" when none is.
std::string EseguibilePerVoce(const std::string& voce);

// The launcher's start of the per-release executable for `voce`: "Exe_Path"
// followed by the launch table's file, started as a process of its own with
// the launcher's command line unchanged; then the launcher ends. When it cannot be started the user
// is told which file was missing, and the launcher ends all the same.
[[noreturn]] void AvviaEseguibilePerRilascio(const std::string& voce,
                                             const std::vector<std::string>& argomenti);

} // namespace anulo
