// Texts of the about box, the options dialog and the folder picker that are
// more than a caption: questions, notes and the producer's panel.
#pragma once

namespace anulo::testi {

inline constexpr const char* kTitoloProgramma = "AnuloCAD 2014";

// The question asked when the user chooses the direct start.
inline constexpr const char* kDomandaAvvioDiretto =
    "Attivando questa opzione AnuloCAD ed AutoCAD saranno avviati direttamente evitando il "
    "dialog di avvio iniziale.\r\rPer attivare nuovamente il dialog di avvio iniziale bisognerà "
    "disabilitare l'opzione nelle \"Preferenze\" di  AnuloCAD.\r\rSi desidera continuare?";

// The built-in host has no ribbon and reads no menu file of another program:
// the page keeps the user's choices and says that they act on nothing here.
inline constexpr const char* kNotaMenuIntegrato =
    "Il CAD integrato di AnuloCAD non carica file di menu supplementari e non dispone delle "
    "'Ribbon': le scelte di questa pagina vengono memorizzate ma non hanno effetto.";

// The custom menu file's picker.
inline constexpr const char* kTitoloSceltaMenu =
    "Selezionare il file di menu o personalizzazione da caricare.";
inline constexpr const char* kFiltroMenu =
    "File di menu sorgenti (*.Mns)|*.Mns|File di menu sorgenti (*.Mnu)|*.Mnu|File di menu "
    "compilati (*.Mnr)|*.Mnr|File di menu compilati (*.Mnc)|*.Mnc|File di personalizzazione "
    "(*.Cui)|*.Cui";

// What ticking or clearing the ribbon box advises.
inline constexpr const char* kRibbonAttivata =
    "Si consiglia l'attivazione di questa opzione contestualmente all'attivazione, in AutoCAD, "
    "dell'area di lavoro 'Disegno 2D e annotazione'\r\rDisattivare questa opzione nel caso in "
    "cui in AutoCAD sia stata attivata l'area di lavoro 'AutoCAD Classic'";
inline constexpr const char* kRibbonDisattivata =
    "Si consiglia la disattivazione di questa opzione contestualmente all'attivazione, in "
    "AutoCAD, dell'area di lavoro 'AutoCAD Classic'\r\rAttivare questa opzione nel caso in cui "
    "sia stata attivata, in AutoCAD, l'area di lavoro 'Disegno 2D e annotazione'";

// The built-in host opens drawings in DXF: a ".Dwt" name stands for the ".Dxf"
// of the same name beside it, as for the program's own template.
inline constexpr const char* kNotaModelloIntegrato =
    "Il CAD integrato apre il file template in formato DXF: per un file .Dwt utilizza il file "
    ".Dxf con lo stesso nome nella stessa cartella.";

inline constexpr const char* kFiltroModello =
    "File Template di AutoCAD (*.Dwt)|*.Dwt|File Template DXF (*.Dxf)|*.Dxf";

// The producer's panel of the about box: who makes the program and where to
// turn, with no address of its own.
inline constexpr const char* kProduttore =
    "AnuloCAD 2014 è prodotto e distribuito da Qix.\n\n"
    "Per informazioni, aggiornamenti e assistenza tecnica rivolgersi al proprio rivenditore "
    "oppure al servizio assistenza tecnica Qix.";

} // namespace anulo::testi
