/*
 * Finds the host's main window by role and title, waits for it to appear, and activates or enables
 * it through replaceable actions. AttendiAutoCAD enumerates the top-level windows with
 * CercaFinestraAutoCAD, which leaves the handle and title in the shared SessioneCAD; the other
 * routines read the handle from there. Between searches Attendi pauses while still pumping events.
 * AttivaAutoCAD and AbilitaFinestraHost record each request before running the installed action,
 * so the trace grows even when no action is set.
 */
#include "data/finestra_host.h"

#include "data/impostazioni.h"
#include "data/testi.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"
#include "platform/os/program_end.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace anulo {

namespace {

AzioniFinestraHost& azioni() {
    static AzioniFinestraHost a;
    return a;
}

std::vector<std::string>& richieste() {
    static std::vector<std::string> r;
    return r;
}

// The words of a title, each without the marks that may follow a name ("BricsCAD®").
std::vector<std::string> parole(const std::string& s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ')
            ++j;
        std::string p = s.substr(i, j - i);
        // Only trailing marks go, and a word made of nothing else, such as a lone "-", vanishes.
        while (!p.empty() && !std::isalnum(static_cast<unsigned char>(p.back())))
            p.pop_back();
        if (!p.empty()) out.push_back(p);
        i = j;
    }
    return out;
}

bool tutteCifre(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A release is four digits starting with 19 or 20, or a V followed by digits alone: "2014" and
// "V13" pass, "3000" and "V" do not.
bool eRilascio(const std::string& p) {
    return (p.size() == 4 && tutteCifre(p) && (p.starts_with("19") || p.starts_with("20"))) ||
           (p.size() > 1 && p[0] == 'V' && tutteCifre(p.substr(1)));
}

// Needs a non-empty text, since it reads the last character, and one already in capitals, since
// the extensions are compared that way.
bool eDisegno(const std::string& resto) {
    if (resto.back() == ']' && resto.find('[') != std::string::npos) return true;
    for (const char* ext : {".DWG", ".DXF", ".DWT"})
        if (resto.ends_with(ext)) return true;
    return false;
}

// "Autodesk AutoCAD 2014 - [Pianta.dwg]" splits into the head "AUTODESK AUTOCAD 2014" and the rest
// "[PIANTA.DWG]", and passes on the drawing. "AutoCAD 2014" has no rest and passes on its release,
// while "AutoCAD" alone fails.
bool titoloDelProdotto(const char* prodotto, const std::string& titolo) {
    const std::string t = Maiuscole(SenzaSpazi(titolo));
    std::string testa = t, resto;
    if (const auto p = t.find(" - "); p != std::string::npos) {
        testa = t.substr(0, p);
        resto = SenzaSpazi(t.substr(p + 3));
    } else if (const auto q = t.find("  "); q != std::string::npos) {
        testa = t.substr(0, q);
        resto = SenzaSpazi(t.substr(q));
    }
    const auto w = parole(testa);
    std::size_t i = !w.empty() && w[0] == "AUTODESK" ? 1 : 0;
    if (i >= w.size() || w[i] != prodotto) return false;
    bool rilascio = false;
    for (++i; i < w.size(); ++i) {
        // Only words of the head are tested here, so a drawing called "Testo.dwg" does not rule
        // its window out.
        if (w[i] == "TEXT" || w[i] == "TESTO") return false;
        rilascio = rilascio || eRilascio(w[i]);
    }
    return resto.empty() ? rilascio : eDisegno(resto);
}

} // namespace

void ImpostaAzioniFinestraHost(AzioniFinestraHost a) {
    azioni() = std::move(a);
}

AzioniFinestraHost AzioniFinestraHostReali() {
    // AttendiAutoCAD zeroes the handle and searches again, so the activation uses the window found
    // now and not a handle kept from before.
    return {[] {
                AttendiAutoCAD();
                os::windowList().activate(
                    static_cast<os::WindowHandle>(stato().SessioneCAD.hWndAutoCAD));
            },
            [](bool abilitata) {
                if (const auto h = stato().SessioneCAD.hWndAutoCAD)
                    os::windowList().setEnabled(static_cast<os::WindowHandle>(h), abilitata);
            }};
}

void AttivaAutoCAD() {
    richieste().push_back("AttivaAutoCAD");
    if (azioni().attiva) azioni().attiva();
}

void AbilitaFinestraHost(bool abilitata) {
    richieste().push_back(abilitata ? "Abilita" : "Disabilita");
    if (azioni().abilita) azioni().abilita(abilitata);
}

const std::vector<std::string>& RichiesteFinestraHost() {
    return richieste();
}

void AzzeraRichiesteFinestraHost() {
    richieste().clear();
}

bool FinestraDelHost(TipoHost tipo, const os::WindowEntry& f) {
    switch (tipo) {
    case TipoHost::Integrato:
        return f.role == os::WindowRole::HostMain;
    case TipoHost::AutoCAD:
        return f.role == os::WindowRole::Foreign && titoloDelProdotto("AUTOCAD", f.title);
    case TipoHost::BricsCAD:
        return f.role == os::WindowRole::Foreign && titoloDelProdotto("BRICSCAD", f.title);
    }
    // Reached only by a value outside the three kinds, which matches no window.
    return false;
}

bool CercaFinestraAutoCAD(os::WindowHandle finestra, std::int32_t) {
    auto f = os::windowList().find(finestra);
    // A window can close between the enumeration and this lookup; it is skipped and the search
    // goes on.
    if (!f) return true;
    f->title = SenzaSpazi(f->title);
    if (f->title.empty()) return true;
    auto& s = stato().SessioneCAD;
    if (!FinestraDelHost(s.TipoHostScelto, *f)) return true;
    s.hWndAutoCAD = finestra;
    s.TitoloAutoCAD = f->title;
    return false;
}

void EnumeraFinestre(const std::function<bool(os::WindowHandle, std::int32_t)>& richiamo,
                     std::int32_t parametro) {
    for (const auto& f : os::windowList().windows())
        if (!richiamo(f.handle, parametro)) return;
}

void Attendi(double secondi) {
    os::Clock& orologio = os::clock();
    double& inizio = stato().Ambiente.InizioAttesa;
    inizio = orologio.seconds();
    // Each pump gets only the time still left: 0.4 seconds into a one-second wait, the next call
    // is given 0.6.
    for (double ora = inizio; ora < inizio + secondi; ora = orologio.seconds())
        orologio.pumpEvents(inizio + secondi - ora);
}

void AttendiAutoCAD() {
    const int limite = LeggiInteroImpostazione(imp::SecondiAttesaEseguibile);
    ScriviImpostazione(imp::SecondiAttesaEseguibile, std::to_string(limite));

    auto& s = stato().SessioneCAD;
    // Cleared first, because the loop takes any non-zero handle as a window found.
    s.hWndAutoCAD = 0;
    for (int giro = 0;;) {
        if (s.hWndAutoCAD != 0) return;
        EnumeraFinestre(CercaFinestraAutoCAD);
        if (s.hWndAutoCAD != 0) return;
        Attendi(1);
        // Checked again after the pause, since code run by the pumped events may have set the
        // handle meanwhile.
        if (s.hWndAutoCAD != 0) return;
        // With a limit of 20 the message comes in round 21, after about 41 seconds: twenty rounds
        // of two pauses, then a single one. A limit of 0 still allows one search.
        if (++giro > limite) {
            os::messageBox().show("ATTENZIONE - Rilevamento di AutoCAD non avvenuto nei tempi "
                                  "previsti, AnuloCAD sarà terminato prematuramente.",
                                  os::mb::OkOnly | os::mb::Critical, " Informazione");
            os::endProgram();
        }
        Attendi(1);
    }
}

} // namespace anulo
