/*
 * Filters keystrokes, rewrites separators and takes distances for numeric text boxes. A key goes
 * through FiltraTasto, which may edit the box before it answers, and ApplicaTasto then inserts
 * what passes. FiltraTastoNumerico has the locale's separator worked out first, because it reads
 * the code from the shared state right after. The page fixes run CorreggiSeparatore over the boxes
 * of the wizard they are given, with both separators taken from stato().Ambiente.
 */
#include "data/campi_numerici.h"

#include "data/pagine.h"
#include "data/separatori.h"
#include "data/servizi_host.h"
#include "data/stato.h"

#include <algorithm>
#include <cctype>

namespace anulo {

int FiltraTasto(CasellaNumerica& c, int tasto, int intere, int decimali, char separatore) {
    const int sep = static_cast<unsigned char>(separatore);
    const int altro = sep == '.' ? ',' : '.';
    int L = static_cast<int>(c.testo.size());
    if (tasto <= 31) return tasto;  // backspace, enter and the other control keys
    if (tasto == altro) tasto = sep;  // "." or "," always types the locale's separator
    // One more character is allowed for the separator when there are decimals: 2 and 2 digits give
    // 5.
    c.maxLength = intere + decimali + (decimali > 0 ? 1 : 0);
    if (tasto == sep && decimali == 0) return 0;
    const bool selezione = c.selLength > 0;
    int P = 0;
    if (selezione) {
        c.testo.clear();
        c.selStart = 0;
        c.selLength = 0;
        L = 0;
    } else {
        // P is the separator's position counted from 1, so that 0 can mean there is none.
        const auto pos = c.testo.find(separatore);
        P = pos == std::string::npos ? 0 : static_cast<int>(pos) + 1;
    }
    if (P > 0) {
        if (tasto == sep && !selezione) return 0;
        // P + decimali is the longest text allowed: for "12,3" with 2 decimals P is 3, so 4 + 1 <=
        // 5 passes, while "12,34" takes no further digit.
        if (!(L + 1 <= decimali + P || selezione)) return 0;
    } else if (L == intere && tasto != sep && decimali > 0) {
        // The integer part is full: the separator comes first and the key lands after it.
        c.testo += separatore;
        // With 2 integer digits, "45" and the key 6 become "45," here and "45,6" once the key is
        // put in.
        c.selStart = static_cast<int>(c.testo.size());
    } else if (!(L + 1 <= intere || tasto == sep || selezione)) {
        return 0;
    }
    // std::isdigit is defined only for unsigned char values and EOF, so larger key codes must be
    // stopped before the call.
    if (tasto == sep || (tasto < 128 && std::isdigit(tasto))) return tasto;
    return 0;
}

int FiltraTastoNumerico(CasellaNumerica& c, int tasto, int intere, int decimali) {
    CalcolaCodSeparatoreDecimale();
    return FiltraTasto(c, tasto, intere, decimali, static_cast<char>(stato().Ambiente.CodSeparatoreDecimale));
}

void ApplicaTasto(CasellaNumerica& c, int tasto, int intere, int decimali, char separatore) {
    const int k = FiltraTasto(c, tasto, intere, decimali, separatore);
    if (k <= 31) return;
    // Measured after the filter, which may have emptied the text or added a separator.
    const int n = static_cast<int>(c.testo.size());
    const int da = std::clamp(c.selStart, 0, n);
    const int a = std::clamp(da + c.selLength, da, n);
    std::string t = c.testo.substr(0, static_cast<std::size_t>(da)) + static_cast<char>(k) +
                    c.testo.substr(static_cast<std::size_t>(a));
    if (c.maxLength > 0 && static_cast<int>(t.size()) > c.maxLength) return;
    c.testo = std::move(t);
    c.selStart = da + 1;
    c.selLength = 0;
}

std::string CorreggiSeparatore(const std::string& testo) {
    const auto& amb = stato().Ambiente;
    // An empty search string matches at any position, so the loop below would have no end. The
    // search resumes after the inserted text, which is therefore not replaced again.
    if (amb.SeparatoreErrato.empty()) return testo;
    std::string t = testo;
    for (std::size_t p = t.find(amb.SeparatoreErrato); p != std::string::npos;
         p = t.find(amb.SeparatoreErrato, p + amb.SeparatoreDecimale.size()))
        t.replace(p, amb.SeparatoreErrato.size(), amb.SeparatoreDecimale);
    return t;
}

namespace {

void CorreggiPagine(const PagineWizard& pagine) {
    if (PaginaAnello* p = pagine.anello) {
        p->setTbDi(CorreggiSeparatore(p->tbDi()));
        p->setTbLargBanchina(CorreggiSeparatore(p->tbLargBanchina()));
        p->setTbLargCorsiaAnello(CorreggiSeparatore(p->tbLargCorsiaAnello()));
        p->setTbLargFasciaVal(CorreggiSeparatore(p->tbLargFasciaVal()));
    }
    if (PaginaRami* p = pagine.rami) {
        for (CampoRami campo : {CampoRami::tbLargUscita, CampoRami::tbLargStradaUscita, CampoRami::tbOffsetIsola,
                                CampoRami::tbRaggioSmussoIsola, CampoRami::tbLargIsola, CampoRami::tbLargIngresso,
                                CampoRami::tbLargAccesso, CampoRami::tbLungSvasatura, CampoRami::tbRaggioIngresso,
                                CampoRami::tbRaggioUscita, CampoRami::tbAngoloConflitto})
            p->setTesto(campo, CorreggiSeparatore(p->testo(campo)));
    }
}

} // namespace

void CorreggiSeparatoriInserimento() { CorreggiPagine(pagineProgetto()); }
void CorreggiSeparatoriModifica() { CorreggiPagine(pagineModifica()); }

std::string ControllaValoreNullo(const std::string& testo, const std::string& valoreDefault) {
    for (const char* vuoto : {"", ",", ".", "0", "0,", "0."})
        if (testo == vuoto) return valoreDefault;
    return testo;
}

std::optional<double> MisuraDistanza(const std::string& primo, const std::string& secondo) {
    auto utilita = [] { return stato().SessioneCAD.AcadDoc.Utility(); };
    const auto p = ChiediFinoARisposta([&] { return utilita().GetPoint(primo); });
    if (!p) return std::nullopt;
    // A zero distance repeats the second prompt alone, from the same first point.
    for (;;) {
        const auto d = ChiediFinoARisposta([&] { return utilita().GetDistance(*p, secondo); });
        if (!d || *d != 0) return d;
    }
}

} // namespace anulo
