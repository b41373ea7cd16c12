// The arm page of either wizard as one table: for each of its fifteen fields the
// box, the label, the arm array it feeds, the key filter, the default put back on
// leaving an empty box, the limits, the hint picture and the measuring prompts.
// The store, load and check of an arm walk this table, and so does the page.
#pragma once

#include "data/pagine.h"
#include "data/stato.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace anulo {

enum class Predefinito {
    Nessuno,
    Testo,  // written exactly as given ("4,5"), when the box holds "", ",", ".", "0", "0," or "0."
    Numero, // written in the locale's form, when the box holds "", "," or "."
};

struct LimiteRamo {
    int prova = 0; // place among the checks (1..12); 0: not checked
    double minimo = 0, massimo = 0;
    const char* messaggio = nullptr;
};

struct CampoRamo {
    CampoRami campo;
    const char* nome; // objectName of the box
    const char* etichetta;
    PerRamo<double> rec::DatiRamo::*reale;        // the real the box feeds, or null
    PerRamo<std::int16_t> rec::DatiRamo::*intero; // the lane count the box feeds, or null
    int scheda;                                   // tab 0 or 1; -1 above the tabs
    int cifreIntere, cifreDecimali;               // key filter; -1: none
    Predefinito predefinito;
    const char* testoPredefinito; // the text default, or the number default's text
    double numeroPredefinito;
    const char* unita; // "[m]", "[°]", or null
    LimiteRamo limite;
    const char* figura; // hint picture in "Image\", or null
    const char* misura; // measuring button, or null
    const char* primoPunto;
    const char* secondoPunto;

    bool numerico() const { return reale || intero; }
};

// The fifteen fields in the page's order.
std::span<const CampoRamo> CampiRamo();
const CampoRamo& CampoRamoDi(CampoRami campo);

// The check that ties two fields: the entry width wider than the approach half-width.
inline constexpr int kProvaIngressoAccesso = 3;

// What the box becomes when the focus leaves it (the text itself when no default applies).
std::string TestoAllUscita(const CampoRamo& campo, const std::string& testo);

// The arm's boxes into its arrays: the current entity tag "Ramo" i, the name,
// the thirteen numbers, the exit arm, the axis angle as the box holds it, then
// the record (`record`). A box that holds no number (typed, pasted or unlocked)
// is refused with a message naming it and nothing is stored: false.
bool MemorizzaDatiRamo(const PaginaRami& pagina, int ramo, const std::function<void()>& record);

// The messages of the twelve checks of the page that arm i's values in `r`
// fail, in their order. Empty: all pass.
std::vector<std::string> RegoleRamoFallite(const rec::DatiRamo& r, int ramo);
// The messages for arm i's entry and exit lanes outside 1..2 (the spin
// buttons' range), which only a file or a record can bring.
std::vector<std::string> CorsieRamoFuoriLimite(const rec::DatiRamo& r, int ramo);

// The checks on the arrays of arm i, one message for each that fails, in
// order; true when all pass.
bool VerificaDatiRamo(int ramo);

// The arms 1..numRami but `mostrato` (the one on show, checked by
// VerificaDatiRamo): one message for each arm that fails, naming it. True when all pass.
bool VerificaAltriRami(int mostrato, int numRami);

// The arrays of arm i into the boxes (numbers in the locale's form), the exit
// arm, the entry name on the deflection tab, the ring diameter as page 2 holds
// it (`anello`, none: left as is) and the axis angle; then the separator fix
// (`correggiSeparatori`).
void CaricaDatiRamo(PaginaRami& pagina, int ramo, const PaginaAnello* anello,
                    const std::function<void()>& correggiSeparatori);

// The automation type name an axis line has on the chosen host entry ("AutoCAD
// Scelto"); none when the entry names no known release.
std::optional<std::string> TipoAsseAtteso(const std::string& voceHost);
// Arm i has an axis: its axis line stands and has the expected type name.
bool RamoConAsse(int ramo, const std::optional<std::string>& tipoAtteso);
// Every arm 1..NumRami has one, on the host entry the settings name.
bool TuttiIRamiConAsse();
bool RamoConAsse(int ramo);

} // namespace anulo
