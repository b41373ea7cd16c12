/*
 * Drives the arm pages of the wizards from one table of fields: storing, loading, default texts
 * and range checks all walk kCampiRamo instead of naming each box. Data goes from the page through
 * MemorizzaDatiRamo into stato().DatiRamo, where the rule functions judge it, and CaricaDatiRamo
 * brings it back to the page. Storing does not apply the limits; VerificaDatiRamo and
 * VerificaAltriRami do that on the stored record. The last functions tell whether the arms have an
 * axis line of the type that goes with the chosen CAD program.
 */
#include "data/dati_rami.h"

#include "data/campi_numerici.h"
#include "data/impostazioni.h"
#include "data/numeri.h"
#include "data/tag_entita.h"
#include "data/testi.h"
#include "platform/os/message_box.h"

#include <stdexcept>
#include <vector>

namespace anulo {

namespace {

using R = rec::DatiRamo;
// Typed null member pointers for the table's two storage columns. A row fills one of them at most:
// a real field, an integer field, or neither when the box has no number in DatiRamo.
constexpr auto kNessunReale = static_cast<PerRamo<double> R::*>(nullptr);
constexpr auto kNessunIntero = static_cast<PerRamo<std::int16_t> R::*>(nullptr);

// One row a field, laid out as a table.
// clang-format off
#define MISURA(cosa) "Specificare " cosa " (Primo punto): ", "Specificare " cosa " (Secondo punto): "

// Row order decides which unreadable box is reported first when an arm is stored. The limit's
// first number decides the order of the range messages instead: the entry radius is the fifth row
// but has number 12, so it is tested last. No row has number 3. A row with a limit must also have
// its real member, because RegoleRamoFallite reads the value through it.
const CampoRamo kCampiRamo[] = {
    {CampoRami::tbLargIngresso, "tbLargIngresso", "Larghezza ingresso", &R::LargIngresso, kNessunIntero, 0, 2, 2,
     Predefinito::Testo, "4,5", 0, "[m]",
     {1, 3.5, 16, "La 'larghezza ingresso' non può essere inferiore a 3,50 m. o superiore a 16 m."}, "1.gif",
     "cbLargIngresso", MISURA("la larghezza di ingresso")},
    {CampoRami::tbLargAccesso, "tbLargAccesso", "Semi larghezza accesso", &R::LargAccesso, kNessunIntero, 0, 2, 2,
     Predefinito::Testo, "3,5", 0, "[m]",
     {2, 1.9, 12.5, "La 'semi larghezza' ingresso non può essere inferiore a 1,90 m. o superiore a 12,50 m."},
     "2.gif", "cbLargAccesso", MISURA("la semi larghezza accesso")},
    {CampoRami::tbLungSvasatura, "tbLungSvasatura", "Lunghezza svasatura", &R::LungSvasatura, kNessunIntero, 0, 3,
     2, Predefinito::Testo, "25", 0, "[m]",
     {4, 1, 9999, "La 'lunghezza svasatura' non può essere inferiore a 1 m. o superiore a 9999 m."}, "4.gif",
     "cbLungSvasatura", MISURA("la lunghezza svasatura")},
    {CampoRami::tbAngoloConflitto, "tbAngoloConflitto", "Angolo conflitto", &R::AngoloConflitto, kNessunIntero, 0,
     -1, -1, Predefinito::Nessuno, nullptr, 0, "[°]",
     {5, 0.01, 77, "'L'angolo di conflitto' non può essere inferiore a 0° o superiore a 77°"}, "7.gif", nullptr,
     nullptr, nullptr},
    {CampoRami::tbRaggioIngresso, "tbRaggioIngresso", "Raggio ingresso", &R::RaggioIngresso, kNessunIntero, 0, 3, 2,
     Predefinito::Testo, "12", 0, "[m]",
     {12, 4, 9999, "Il 'raggio di ingresso' non può essere inferiore a 4 m. o superiore a 9999 m."}, "3.gif",
     "cbRaggioIngresso", MISURA("il raggio di curvatura ingresso")},
    {CampoRami::tbDiametroAnu, "tbDiametroAnu", "Diametro inscritto", kNessunReale, kNessunIntero, 0, -1, -1,
     Predefinito::Nessuno, nullptr, 0, "[m]", {}, nullptr, "CommandButton1", nullptr, nullptr},
    {CampoRami::tbCorsieIngresso, "tbCorsieIngresso", "Numero corsie accesso", kNessunReale, &R::CorsieIngresso, 0,
     1, 0, Predefinito::Nessuno, nullptr, 0, nullptr, {}, nullptr, nullptr, nullptr, nullptr},
    {CampoRami::tbLargUscita, "tbLargUscita", "Larghezza uscita", &R::LargUscita, kNessunIntero, 1, 2, 2,
     Predefinito::Testo, "4,5", 0, "[m]",
     {6, 4, 16, "La 'larghezza uscita' non può essere inferiore a 4 m. o superiore a 16 m."}, "4a.gif",
     "cbLargUscita", MISURA("larghezza uscita")},
    {CampoRami::tbLargStradaUscita, "tbLargStradaUscita", "Semi larghezza uscita", &R::LargStradaUscita,
     kNessunIntero, 1, 2, 2, Predefinito::Numero, nullptr, 3.5, "[m]",
     {7, 1.9, 12.5, "La 'semi larghezza' uscita non può essere inferiore a 1,90 m. o superiore a 12,50 m."},
     "6a.gif", "cbLargStradaUscita", MISURA("semi larghezza uscita")},
    {CampoRami::tbRaggioUscita, "tbRaggioUscita", "Raggio curvatura uscita", &R::RaggioUscita, kNessunIntero, 1, 3,
     2, Predefinito::Numero, nullptr, 12, "[m]",
     {11, 4, 9999, "Il 'raggio uscita' non può essere inferiore a 4 m. o superiore a 9999 m."}, "5a.gif",
     "cbRaggioUscita", MISURA("raggio curvatura uscita")},
    {CampoRami::tbOffsetIsola, "tbOffsetIsola", "Offset isola", &R::OffsetIsola, kNessunIntero, 1, 1, 2,
     Predefinito::Numero, nullptr, 0.8, "[m]",
     {8, 0.1, 3, "'L'offset isola' non può essere inferiore a 0,1 m. o superiore a 3 m."}, "2a.gif",
     "cbOffsetIsola", MISURA("offset isola")},
    {CampoRami::tbRaggioSmussoIsola, "tbRaggioSmussoIsola", "Raggio smusso isola", &R::RaggioSmussoIsola,
     kNessunIntero, 1, 1, 2, Predefinito::Numero, nullptr, 0.5, "[m]",
     {9, 0.1, 3, "Il 'raggio smusso' isola non può essere inferiore a 0,1 m. o superiore a 3 m."}, "3a.gif",
     "cbRaggioSmussoIsola", MISURA("raggio smusso isola spartitraffico")},
    {CampoRami::tbLargIsola, "tbLargIsola", "Larghezza isola", &R::LargIsola, kNessunIntero, 1, 2, 2,
     Predefinito::Numero, nullptr, 5, "[m]",
     {10, 1.5, 30, "La 'larghezza isola' non può essere inferiore a 1,50 m. o superiore a 30 m."}, "1a.gif",
     "cbLargIsola", MISURA("larghezza isola spartitraffico")},
    {CampoRami::tbCorsieUscita, "tbCorsieUscita", "Numero corsie uscita", kNessunReale, &R::CorsieUscita, 1, 1, 0,
     Predefinito::Nessuno, nullptr, 0, nullptr, {}, nullptr, nullptr, nullptr, nullptr},
    {CampoRami::tbDenominazione, "tbDenominazione", "Denominazione", kNessunReale, kNessunIntero, -1, -1, -1,
     Predefinito::Nessuno, nullptr, 0, nullptr, {}, nullptr, nullptr, nullptr, nullptr},
};

#undef MISURA
// clang-format on

constexpr const char* kMessaggioIngressoAccesso =
    "La 'Larghezza ingresso' non può essere < della 'Semi larghezza accesso'";
constexpr const char* kMessaggioCorsieIngresso =
    "Il 'numero corsie accesso' non può essere inferiore a 1 o superiore a 2.";
constexpr const char* kMessaggioCorsieUscita =
    "Il 'numero corsie uscita' non può essere inferiore a 1 o superiore a 2.";

void avvisa(const std::string& testo) {
    os::messageBox().show(testo, os::mb::OkOnly | os::mb::Exclamation | os::mb::SystemModal,
                          " Attenzione");
}

// The per-arm arrays are used with indexes 1 to 7, so a wrong arm number is stopped before it
// reaches one.
void controllaRamo(int ramo) {
    if (ramo < 1 || ramo > 7) throw std::out_of_range("ramo fuori da 1..7");
}

} // namespace

std::span<const CampoRamo> CampiRamo() {
    return kCampiRamo;
}

// Throws for a box that has no row, such as tbAsseRamo or tbEntrata, which the load and store
// routines handle by name.
const CampoRamo& CampoRamoDi(CampoRami campo) {
    for (const CampoRamo& c : kCampiRamo)
        if (c.campo == campo) return c;
    throw std::out_of_range("campo senza riga nella tabella dei rami");
}

// The two kinds of default treat zero differently. Where the default is a text, "0" is replaced
// too, so an entry width of "0" becomes "4,5". Where it is a number, only an empty box or a lone
// separator is replaced, so an island offset of "0" stays and is left to the range check.
std::string TestoAllUscita(const CampoRamo& campo, const std::string& testo) {
    switch (campo.predefinito) {
    case Predefinito::Testo:
        return ControllaValoreNullo(testo, campo.testoPredefinito);
    case Predefinito::Numero:
        if (testo.empty() || testo == "," || testo == ".")
            return TestoNumero(campo.numeroPredefinito);
        return testo;
    case Predefinito::Nessuno:
        break;
    }
    return testo;
}

// The work is in two passes: the first reads and converts the boxes into letti, the second writes
// them to the arm's slots. The limits are not tested here, so a value out of range is stored and
// found later by VerificaDatiRamo.
bool MemorizzaDatiRamo(const PaginaRami& pagina, int ramo, const std::function<void()>& record) {
    controllaRamo(ramo);
    // Every box is read before anything is stored, so a refused one leaves the arm as it was.
    struct Letto {
        const CampoRamo* campo;
        double valore;
    };
    std::vector<Letto> letti;
    for (const CampoRamo& c : kCampiRamo) {
        if (!c.numerico()) continue;
        const std::string testo = pagina.testo(c.campo);
        // Either separator: a text default written with a comma is 4.5 under any locale.
        std::optional<double> v = LeggiNumero(testo);
        // An integer field must be whole as typed: 2 passes, while 1.5 is refused because no
        // integer equals it.
        if (v && c.intero) {
            const auto n = InteroPari(*v);
            if (!n || *n != *v) v.reset();
        }
        if (!v) {
            avvisa(std::string("Il campo '") + c.etichetta + "' non contiene un numero valido: \"" +
                   testo + "\".");
            return false;
        }
        letti.push_back({&c, *v});
    }
    auto& r = stato().DatiRamo;
    // From here on nothing is refused; the tag, the name and the values are written together.
    ImpostaTagRamo(ramo);
    r.NomeRamo[ramo] = pagina.testo(CampoRami::tbDenominazione);
    for (const Letto& l : letti) {
        // When the real member is null the integer one is used without a test, so numerico() must
        // let through only rows that have one of the two.
        if (l.campo->reale)
            (r.*(l.campo->reale))[ramo] = l.valore;
        else
            (r.*(l.campo->intero))[ramo] = static_cast<std::int16_t>(l.valore);
    }
    r.RamoBeta[ramo] = static_cast<std::int16_t>(pagina.cBoxBetaIndice());
    // The axis angle is kept as the text of the box, without conversion to a number.
    r.AngoloAsseRamo[ramo] = cad::Value(pagina.testo(CampoRami::tbAsseRamo));
    // Called last so that it sees the complete arm; an empty function is allowed and skipped.
    if (record) record();
    return true;
}

// Judges one arm of the record passed in and shows nothing, so it can also serve data that is not
// on a page. The messages come back in the order of the test numbers, and an empty list means that
// the arm passes.
std::vector<std::string> RegoleRamoFallite(const rec::DatiRamo& r, int ramo) {
    controllaRamo(ramo);
    std::vector<std::string> fallite;
    auto prova = [&](bool passa, const char* messaggio) {
        if (!passa) fallite.emplace_back(messaggio);
    };
    // Each round picks the rows whose limit bears number k, hence the table's own order does not
    // matter. Rows without a limit must have a number outside 1 to 12, since they have no real
    // member to read.
    for (int k = 1; k <= 12; ++k) {
        // Equal widths fail too.
        if (k == kProvaIngressoAccesso)
            prova(r.LargIngresso[ramo] > r.LargAccesso[ramo], kMessaggioIngressoAccesso);
        for (const CampoRamo& c : kCampiRamo) {
            if (c.limite.prova != k) continue;
            const double v = (r.*(c.reale))[ramo];
            // Both ends are allowed: an entry width of exactly 3.5 or 16 passes.
            prova(v >= c.limite.minimo && v <= c.limite.massimo, c.limite.messaggio);
        }
    }
    return fallite;
}

// Kept apart from RegoleRamoFallite, so VerificaDatiRamo and VerificaAltriRami do not report
// lanes; a caller that needs this check must ask for it.
std::vector<std::string> CorsieRamoFuoriLimite(const rec::DatiRamo& r, int ramo) {
    controllaRamo(ramo);
    std::vector<std::string> fallite;
    // The spin buttons keep the lanes to one or two; a file or a record may hold anything.
    if (r.CorsieIngresso[ramo] < 1 || r.CorsieIngresso[ramo] > 2)
        fallite.emplace_back(kMessaggioCorsieIngresso);
    if (r.CorsieUscita[ramo] < 1 || r.CorsieUscita[ramo] > 2)
        fallite.emplace_back(kMessaggioCorsieUscita);
    return fallite;
}

bool VerificaDatiRamo(int ramo) {
    const auto fallite = RegoleRamoFallite(stato().DatiRamo, ramo);
    for (const std::string& m : fallite)
        avvisa(m);
    return fallite.empty();
}

// Covers the arms that are not on screen and leaves out `mostrato`. Unlike VerificaDatiRamo it
// shows one box for each failing arm, with the failures joined by line breaks after a heading such
// as "[Ramo 3]: ".
bool VerificaAltriRami(int mostrato, int numRami) {
    bool validi = true;
    // The cap at 7 keeps a larger count from reaching controllaRamo, which would throw.
    for (int i = 1; i <= numRami && i <= 7; ++i) {
        if (i == mostrato) continue;
        const auto fallite = RegoleRamoFallite(stato().DatiRamo, i);
        if (fallite.empty()) continue;
        std::string testo = "[Ramo " + std::to_string(i) + "]: ";
        for (std::size_t k = 0; k < fallite.size(); ++k)
            testo += (k ? "\n" : "") + fallite[k];
        avvisa(testo);
        validi = false;
    }
    return validi;
}

// The reverse of MemorizzaDatiRamo: it fills the boxes from the arm's slots. The arm name goes to
// two boxes, and the ring diameter comes from the ring page, so without that page its box is left
// as it was.
void CaricaDatiRamo(PaginaRami& pagina, int ramo, const PaginaAnello* anello,
                    const std::function<void()>& correggiSeparatori) {
    controllaRamo(ramo);
    const auto& r = stato().DatiRamo;
    pagina.setTesto(CampoRami::tbDenominazione, r.NomeRamo[ramo]);
    for (const CampoRamo& c : kCampiRamo) {
        if (c.reale) pagina.setTesto(c.campo, TestoNumero((r.*(c.reale))[ramo]));
        if (c.intero) pagina.setTesto(c.campo, std::to_string((r.*(c.intero))[ramo]));
    }
    pagina.setCBoxBetaIndice(r.RamoBeta[ramo]);
    pagina.setTesto(CampoRami::tbEntrata, r.NomeRamo[ramo]);
    if (anello) pagina.setTesto(CampoRami::tbDiametroAnu, anello->tbDi());
    const cad::Value& asse = r.AngoloAsseRamo[ramo];
    // An axis angle that was never set shows as an empty box.
    pagina.setTesto(CampoRami::tbAsseRamo, asse.isEmpty() ? std::string() : asse.toString());
    // Must stay last, because the correction works on texts already in the boxes.
    if (correggiSeparatori) correggiSeparatori();
}

// Rows are tried from the top and the first fragment found in the choice decides: "AutoCAD 2011"
// gives "IAcadLine2", "AutoCAD 2013" gives "IAcadLine". With no match there is no expected type,
// and RamoConAsse then answers false for any valid arm.
std::optional<std::string> TipoAsseAtteso(const std::string& voce) {
    struct Regola {
        std::vector<const char*> testi;
        const char* tipo;
    };
    const Regola regole[] = {
        {{"2004", "2005", "2006", "2007", "2008", "2009", "2010"}, "IAcadLine"},
        {{"2011"}, "IAcadLine2"},
        {{"2012"}, "IAcadLine2"},
        {{"2013", "2014", "bricscad"}, "IAcadLine"},
    };
    for (const Regola& regola : regole)
        for (const char* t : regola.testi)
            if (ContieneSenzaMaiuscole(voce, t)) return std::string(regola.tipo);
    return std::nullopt;
}

bool RamoConAsse(int ramo, const std::optional<std::string>& tipoAtteso) {
    controllaRamo(ramo);
    const cad::Line& asse = stato().EntitaRamo.LineaAsseRamo[ramo];
    // An erased line counts as no axis, and its type name is not asked for.
    if (!tipoAtteso || asse.isErased()) return false;
    return asse.TypeName() == *tipoAtteso;
}

bool RamoConAsse(int ramo) {
    return RamoConAsse(ramo, TipoAsseAtteso(LeggiImpostazione(imp::AutoCADScelto)));
}

bool TuttiIRamiConAsse() {
    // The setting is read once and the resulting type is used for all the arms.
    const auto tipo = TipoAsseAtteso(LeggiImpostazione(imp::AutoCADScelto));
    const int n = stato().DatiGenerali.NumRami;
    // Without this check a count of 0 would skip the loop and answer true, and one above 7 would
    // throw in RamoConAsse.
    if (n < 1 || n > 7) return false;
    for (int k = 1; k <= n; ++k)
        if (!RamoConAsse(k, tipo)) return false;
    return true;
}

} // namespace anulo
