// The program's pull-down menu and toolbar "AnuloCAD 2014" in the host: the
// same ten commands in the same order, each item running its host command
// ("^C^C" first), the toolbar put back where the quit left it (section
// "ToolBar": "Left", "Top", "DockStatus").
#pragma once

#include <string>
#include <vector>

namespace anulo {

inline constexpr const char* kNomeMenuBarra = "AnuloCAD 2014";

// One position of the menu and the toolbar; a separator has no label.
struct VoceMenuBarra {
    int posizione;
    const char* etichetta;     // the menu item's label, the button's name and help string
    const char* comandoMenu;   // host command of the menu item
    const char* comandoBarra;  // host command of the button
    const char* bitmapPiccola; // below PercorsoApp
    const char* bitmapGrande;
    bool separatore() const { return etichetta == nullptr; }
};

inline constexpr VoceMenuBarra kVociMenuBarra[] = {
    {0, "Inserisci rotatoria", "AnuloInserisci", "AnuloInserisci", "Support\\Icona_01.bmp",
     "Support\\Icona_01.bmp"},
    {1, nullptr, nullptr, nullptr, nullptr, nullptr},
    {2, "Modifica rotatoria", "AnuloModifica", "AnuloModifica", "Support\\Icona_10.bmp",
     "Support\\Icona_01.bmp"},
    {3, "Recupera rotatoria", "AnuloRipristina", "AnuloRecupera", "Support\\Icona_11.bmp",
     "Support\\Icona_01.bmp"},
    {4, nullptr, nullptr, nullptr, nullptr, nullptr},
    {5, "Archivio segnaletica", "AnuloSegnaletica", "AnuloSegnaletica", "Support\\Icona_02.bmp",
     "Support\\Icona_02.bmp"},
    {6, "Computo segnaletica", "AnuloComputo", "AnuloComputo", "Support\\Icona_03.bmp",
     "Support\\Icona_03.bmp"},
    {7, nullptr, nullptr, nullptr, nullptr, nullptr},
    {8, "Archivio particolari", "AnuloParticolari", "AnuloParticolari", "Support\\Icona_04.bmp",
     "Support\\Icona_04.bmp"},
    {9, nullptr, nullptr, nullptr, nullptr, nullptr},
    {10, "Verifiche D.M. 19.04.06", "AnuloVerifiche", "AnuloVerifiche", "Support\\Icona_05.bmp",
     "Support\\Icona_05.bmp"},
    {11, "Informazioni", "AnuloInfo", "AnuloInfo", "Support\\Icona_07.bmp",
     "Support\\Icona_07.bmp"},
    {12, "Guida PDF", "AnuloPdf", "AnuloPdf", "Support\\Icona_08.bmp", "Support\\Icona_08.bmp"},
    {13, "Opzioni", "AnuloOpzioni", "AnuloOpzioni", "Support\\Icona_09.bmp",
     "Support\\Icona_09.bmp"},
};

// Two Ctrl+C, the host command, one blank.
std::string MacroComando(const std::string& comandoHost);

struct EsitoToolbar {
    bool menu = false;  // on the menu bar with its fourteen entries
    bool barra = false; // with its buttons, pictures and separators
    // Host commands of the items that the host does not know (their items do nothing).
    std::vector<std::string> comandiMancanti;
    // Menu items and buttons on screen whose host command the host knows.
    int vociFunzionanti = 0;
    // At least one way to a command works: the start may say the program is loaded.
    bool comandiDisponibili() const { return vociFunzionanti > 0; }
};

// Builds both in the host of AcadApp (the attached application) and keeps the
// toolbar in BarraAnulo. Menu and toolbar are built independently: the first
// host call that fails ends the construction of that one, leaving what was
// built. A stored position that is no number counts as not stored; the dock
// call's own failure is passed over. Whatever did not succeed is reported in
// one message (" Attenzione").
EsitoToolbar CreaToolbar();

} // namespace anulo
