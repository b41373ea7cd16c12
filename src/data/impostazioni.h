// The program's settings (application "AnuloCAD 2014"): the keys of the
// sections "StartUp" and "ToolBar" with the default their readers use, written
// once here so that every reader and writer names a key the same way. Values
// are text; the section names match without regard to letter case, so the
// quit handler's "Toolbar" is the same section as "ToolBar".
#pragma once

#include <string>

namespace anulo {

inline constexpr const char* kApplicazione = "AnuloCAD 2014";
inline constexpr const char* kSezioneStartUp = "StartUp";
inline constexpr const char* kSezioneToolBar = "ToolBar";

struct Impostazione {
    const char* sezione;
    const char* chiave;
    const char* predefinito; // what a reader takes when the key is missing
};

namespace imp {
#define ANULO_STARTUP(nome, chiave, predefinito)                                                   \
    inline constexpr Impostazione nome{kSezioneStartUp, chiave, predefinito};
ANULO_STARTUP(AnuloCAD_Path, "AnuloCAD_Path", "")
ANULO_STARTUP(Exe_Path, "Exe_Path", "")
ANULO_STARTUP(Primo, "Primo", "0")
ANULO_STARTUP(Secondo, "Secondo", "0")
ANULO_STARTUP(AutoCADScelto, "AutoCAD Scelto", "")
ANULO_STARTUP(Prodotto, "Prodotto", "")
ANULO_STARTUP(AvvioDiretto, "Avvio Diretto", "0")
ANULO_STARTUP(AzzeraProfilo, "Azzera Profilo", "")
ANULO_STARTUP(Intro, "Intro", "1")
ANULO_STARTUP(Clipboard, "Clipboard", "0")
ANULO_STARTUP(LoadMode, "LoadMode", "0")
ANULO_STARTUP(Modale, "Modale", "0")
ANULO_STARTUP(UserPath1, "UserPath1", "")
ANULO_STARTUP(UserPath2, "UserPath2", "")
ANULO_STARTUP(UserPath3, "UserPath3", "")
ANULO_STARTUP(UserPath4, "UserPath4", "")
ANULO_STARTUP(Ribbon, "Ribbon", "0")
ANULO_STARTUP(CaricaMenuCustom, "Carica Menu Custom", "0")
ANULO_STARTUP(CaricaTemplate, "Carica Template", "0")
ANULO_STARTUP(PathMenuCustom, "Path Menu Custom", "")
ANULO_STARTUP(PathTemplate, "Path Template", "")
ANULO_STARTUP(ProfiloOriginale, "Profilo Originale", "")
ANULO_STARTUP(KeyRegistry, "KeyRegistry", "")
ANULO_STARTUP(SupportPathBricscad, "SupportPathBricscad", "")
ANULO_STARTUP(Locale, "Locale", "")
ANULO_STARTUP(RoamableRootFolder, "RoamableRootFolder", "")
ANULO_STARTUP(LocalRootFolder, "LocalRootFolder", "")
ANULO_STARTUP(TemplatePath, "TemplatePath", "")
ANULO_STARTUP(PathAutoCAD, "PathAutoCAD", "")
ANULO_STARTUP(Registry, "Registry", "")
ANULO_STARTUP(RegistryGeneral, "RegistryGeneral", "")
ANULO_STARTUP(ProfileStorage, "ProfileStorage", "")
ANULO_STARTUP(LinguaAutoCAD, "Lingua AutoCAD", "")
ANULO_STARTUP(hWndAcad, "hWndAcad", "")
ANULO_STARTUP(TempoAttesa, "Tempo Attesa", "30")
ANULO_STARTUP(SecondiAttesaEseguibile, "Secondi di attesa eseguibile", "20")
#undef ANULO_STARTUP
// The toolbar's place; the defaults mean "not stored".
inline constexpr Impostazione Left{kSezioneToolBar, "Left", "-999"};
inline constexpr Impostazione Top{kSezioneToolBar, "Top", "-999"};
inline constexpr Impostazione DockStatus{kSezioneToolBar, "DockStatus", "-1"};
} // namespace imp

// The stored text, or the key's default when it is missing.
std::string LeggiImpostazione(const Impostazione& i);
// The same with another default, for the readers that use their own.
std::string LeggiImpostazione(const Impostazione& i, const std::string& predefinito);
// Written through at once; false when the settings file could not be written.
bool ScriviImpostazione(const Impostazione& i, const std::string& valore);

// A check box's setting ("Carica Template", "Carica Menu Custom"...): ticked
// when the stored text begins with the number 1, as the options window reads it.
bool ImpostazioneSpuntata(const Impostazione& i);

// A count of seconds or rounds kept as text ("Tempo Attesa"): the stored value
// rounded to a whole number (halves to the even one), a text that is no number
// giving 0, and a value beyond 16 bits taken as the nearest one that fits.
int LeggiInteroImpostazione(const Impostazione& i);

} // namespace anulo
