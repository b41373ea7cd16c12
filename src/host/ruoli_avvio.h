// The two roles of the one executable, told apart by its own file name: the
// launcher "AnuloCAD 2014", which lists the hosts and starts the per-release
// executable of the chosen one, and the per-release executables of "Exe\",
// which start and drive the host. The settings "Primo" and "Secondo" carry the
// handshake between them; the launcher also marks its own run ("Lanciatore")
// and hands the mark to the process it starts through the environment, so a
// "Primo" left at "1" by a launcher that ended on an error lets no
// per-release executable started by hand pass.
#pragma once

#include <string>
#include <vector>

namespace anulo {

inline constexpr const char* kNomeLanciatore = "AnuloCAD 2014";
// The environment variable that carries the launcher's mark to the process it starts.
inline constexpr const char* kVariabileLanciatore = "ANULOCAD_LANCIATORE";

// What the running process knows of itself.
struct ProcessoAvviato {
    std::string cartella;               // the executable's folder, native
    std::string nome;                   // its file name without extension
    std::vector<std::string> argomenti; // its command line, word by word
    std::string gettone;                // the launcher's mark it was started with, if any

    // This process: its file, its arguments and the mark in its environment.
    static ProcessoAvviato Corrente(const std::vector<std::string>& argomenti);

    // The name compared exactly, letter case and all.
    bool Lanciatore() const { return nome == kNomeLanciatore; }
    // The whole command line, as the per-release role keeps it (FileDaAprire).
    std::string RigaComando() const;
};

// A mark of this launcher's run: its process number and a random part.
std::string NuovoGettoneLanciatore();

// Launcher side: "Primo" = "1" and the run's mark.
void SegnaAvvioDalLanciatore(const std::string& gettone);

// Per-release side: writes "Secondo" = "1"; true when "Primo" + "Secondo" is
// not 1 and the process carries the mark the launcher stored, which is then
// used up. Without a mark, or with another one, false.
bool AvviatoDalLanciatore(const std::string& gettone);

// Back to no run: "Primo" and "Secondo" "0", no mark.
void AzzeraStrettaDiMano();

// The launch table: the per-release executable of a host entry ("Qv_2014.Exe",
// "QV_BRV10.exe"), each release token looked for after the text's first
// character, letter case ignored, the last one found winning; "" when none is.
std::string EseguibilePerVoce(const std::string& voce);

// The launcher's start of the per-release executable for `voce`: "Exe_Path"
// followed by the launch table's file, started as a process of its own with
// the launcher's command line unchanged and the launcher's mark; then the
// launcher ends. When it cannot be started the user is told which file was
// missing, and the launcher ends all the same.
[[noreturn]] void AvviaEseguibilePerRilascio(const std::string& voce,
                                             const std::vector<std::string>& argomenti,
                                             const std::string& gettone);

} // namespace anulo
