// The deflection check: for an entry arm and an exit arm, the angle "beta"
// between the entry's beta line (looking back to the entry) and the exit's
// beta line, dimensioned on "ANULO_CAD_ANGOLOBETA" and compared with the
// decree's 45 degrees. The single check measures each entry against the exit
// chosen for it in cBoxBeta, the total check every entry against every other
// arm; both redraw all arms first and show the result window.
#pragma once

#include "data/pagine.h"
#include "data/stato.h"
#include "platform/os/windows.h"

#include <string>
#include <vector>

namespace anulo {

// What the check reads and drives on page 3 of either wizard. The page
// implements it; the check never reaches the page's controls otherwise.
class PaginaDeflessione {
public:
    virtual ~PaginaDeflessione() = default;
    virtual PaginaRami& rami() = 0;
    virtual os::WindowHandle finestra() = 0; // the page's window
    virtual void setLbRamoNum(int ramo) = 0;
    virtual int cBoxBetaIndice() const = 0;
    virtual int cBoxBetaVoci() const = 0; // items of cBoxBeta, "-SELEZIONARE-" included
    virtual bool checkBoxDM() const = 0; // "Esegui Verifica deflessione ai sensi del D.M. 19.04.06"
    // As page 3's buttons take it (ComandiPaginaRami): false after a message
    // when a box holds no number.
    virtual bool MemorizzaDatiRamo(int ramo) = 0;
    virtual void CaricaDatiRamo(int ramo) = 0;
    // One message per failed field; false on failure.
    virtual bool VerificaDatiRamo(int ramo) = 0;
    // The wizard in use: CorreggiSeparatoriInserimento, page 1's project name and
    // its project writer (SalvaDatiFile or SalvaDatiFile_MODIFICA).
    virtual void correggiSeparatori() = 0;
    virtual std::string nomeProgetto() const = 0;
    virtual bool salvaProgetto(const std::string& percorso) = 0;
    // The total check stopped at arm `ramo`, whose field message the user has
    // seen; the page is on screen again with that arm on show.
    virtual void campoErrato(int ramo) { (void)ramo; }
};

// How the construction of one pair went.
enum class EsitoBeta {
    NonSelezionata,      // no exit chosen for the entry
    Misurata,            // beta measured and dimensioned
    NessunaIntersezione, // the two lines do not meet
    TangenteMancante,    // one of the two lines is not in the drawing
};

struct MisuraBeta {
    EsitoBeta esito = EsitoBeta::NonSelezionata;
    double beta = 0; // degrees, as the dimension measures it
};

// The text direction of the beta dimension from the entry line's angle a and
// the exit line's angle b (radians, as the host gives them).
double DirezioneTestoBeta(double a, double b);

// Intersects the entry line of `entrata` with the exit line of `uscita` (both
// extended), dimensions the angle at the intersection with the tag in force on
// "ANULO_CAD_ANGOLOBETA" and reads beta back. The lines are left as they are.
// A failing host call reaches the caller as ErroreHost.
MisuraBeta MisuraAngoloBeta(int entrata, int uscita);

// Every ordered pair of different arms, entry ascending, exit ascending, each
// measured and dimensioned: the total check's computation.
struct CoppiaBeta {
    int entrata, uscita;
    MisuraBeta misura;
};
std::vector<CoppiaBeta> MisuraTutteLeCoppie();

// Beta as the grid shows it: rounded to two decimals (halves to the even
// digit) in the locale's form.
std::string TestoBeta(double beta);
// A manoeuvre is compliant when beta is at least 45: the single check judges
// the measured value, the total check the value it shows (44.996 passes the
// total check and fails the single one).
bool BetaVerificatoSingola(double beta);
bool BetaVerificatoTotale(double beta);

// Mode 1: single check of every entry with a chosen exit, then the result
// window (or, with CheckBoxDM unticked, a notice); mode 3: one step of the
// total check; any other mode does nothing.
void DisegnaAngoliBeta(int modo, PaginaDeflessione& pagina);

// "Verifica singola deflessione" and "Verifica Totale deflessione" of page 3.
// A failing host call reaches the caller as ErroreHost, with the page on
// screen again.
void VerificaSingolaDeflessione(PaginaDeflessione& pagina);
void VerificaTotaleDeflessione(PaginaDeflessione& pagina);

// A change of cBoxBeta: the arm on show is never paired with itself (the
// combo goes back to "-SELEZIONARE-" and its RamoBeta to 0).
void CambioCBoxBeta(PaginaDeflessione& pagina);

// The items of cBoxBeta: "-SELEZIONARE-", then "A - " .. with page 1's toponyms
// of the `rami` arms.
std::vector<std::string> VociCBoxBeta(const PaginaGenerale* generale, int rami);

} // namespace anulo
