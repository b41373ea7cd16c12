/*
 * Moves the general and ring data from the wizard pages into the shared state and checks the
 * ring's limits. Each store routine validates what it refuses first, then writes the state and
 * lastly calls preparaRecord, so the callback finds the new values in place. The limits are a
 * separate step: RegoleAnelloFallite judges a record without showing anything, and
 * VerificaDatiAnello applies it to the stored ring and shows the messages.
 */
#include "data/dati_pagine.h"

#include "data/numeri.h"
#include "data/progetto_rotonda.h"
#include "data/stato.h"
#include "data/tag_entita.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"

#include <filesystem>

namespace anulo {

namespace {

constexpr int kAttenzione = os::mb::Exclamation | os::mb::SystemModal; // 4144

void avvisa(const std::string& testo) {
    os::messageBox().show(testo, kAttenzione, " Attenzione");
}

} // namespace

std::optional<int> NumeroRamiScritto(const std::string& testo) {
    // Four digits at most keep the result within 9999, so the sum below cannot overflow an int.
    if (testo.empty() || testo.size() > 4) return std::nullopt;
    int n = 0;
    for (char c : testo) {
        if (c < '0' || c > '9') return std::nullopt;
        // For "12" n goes 0, 1, 12. Signs, spaces and separators have already been refused.
        n = n * 10 + (c - '0');
    }
    return n;
}

// An unreadable count on the page becomes 0, which the 3 to 7 check in MemorizzaDatiGenerali turns
// down.
int NumeroRamiProgetto(const PaginaGenerale& pagina) {
    if (!stato().StatoComando.bNuovoProgetto) return DatiRotonda().NumeroRami();
    return NumeroRamiScritto(pagina.tbNumRami()).value_or(0);
}

bool MemorizzaDatiGenerali(const PaginaGenerale& pagina, const std::function<void()>& preparaRecord) {
    const int n = NumeroRamiProgetto(pagina);
    if (n < 3 || n > 7) {
        avvisa("Il 'numero rami' deve essere un numero intero da 3 a 7.");
        return false;
    }
    auto& s = stato();
    ImpostaTagProgetto(pagina.tbNomeProg());
    s.DatiGenerali.NumRami = static_cast<std::int16_t>(n);
    // All seven names are written whatever the arm count is; arm 1 gets "A - " and arm 7 "G - ".
    for (int i = 1; i <= 7; ++i)
        s.DatiRamo.NomeRamo[i] = std::string(1, char('A' + i - 1)) + " - " + pagina.tbDescrRamo(i);
    preparaRecord();
    return true;
}

bool MemorizzaDatiAnello(const PaginaAnello& anello, const PaginaGenerale& generale,
                         const std::function<void()>& preparaRecord) {
    struct Campo {
        std::string testo;
        const char* nome;
    };
    const Campo campi[] = {{anello.tbDi(), "Diametro inscritto"},
                           {anello.tbLargCorsiaAnello(), "Larghezza corsia anello"},
                           {anello.tbLargFasciaVal(), "Larghezza fascia valicabile"},
                           {anello.tbLargBanchina(), "Larghezza banchina"},
                           {anello.tbNumeroCorsie(), "Numero corsie anello"}};
    // The values wait here until all five boxes have been read, so a refusal halfway leaves
    // DatiAnello untouched. The order is that of campi, and the assignments below rely on it.
    double v[5];
    for (int k = 0; k < 5; ++k) {
        const auto x = LeggiNumero(campi[k].testo);
        if (!x) {
            avvisa(std::string("Il campo '") + campi[k].nome + "' non contiene un numero valido: \"" +
                   campi[k].testo + "\".");
            return false;
        }
        v[k] = *x;
    }
    const auto corsie = InteroPari(v[4]);
    if (!corsie) {
        avvisa("Il campo 'Numero corsie anello' non contiene un numero valido.");
        return false;
    }
    auto& a = stato().DatiAnello;
    // The page holds the diameter and the record the radius: 40 is stored as 20, and
    // RegoleAnelloFallite doubles it again for its check.
    a.RaggioEsterno = v[0] / 2;
    a.LargCorsiaAnello = v[1];
    a.LargFasciaVal = v[2];
    a.LargBanchina = v[3];
    a.NumeroCorsie = *corsie;
    stato().DatiGenerali.NumRami = static_cast<std::int16_t>(NumeroRamiProgetto(generale));
    preparaRecord();
    return true;
}

std::vector<std::string> RegoleAnelloFallite(const rec::DatiAnello& a) {
    std::vector<std::string> fallite;
    auto regola = [&](bool rispettata, const char* messaggio) {
        if (!rispettata) fallite.emplace_back(messaggio);
    };
    const double diametro = 2 * a.RaggioEsterno;
    regola(diametro >= 14 && diametro <= 200,
           "Il 'dimetro inscritto' non può essere inferiore a 14 m. o superiore a 200 m.");
    regola(a.LargCorsiaAnello >= 5 && a.LargCorsiaAnello <= 12,
           "La 'larghezza anello' non può essere inferiore a 5 m. o superiore a 12 m.");
    regola(a.LargFasciaVal >= 0.10 && a.LargFasciaVal <= 3,
           "La 'larghezza fascia valicabile' non può essere inferiore a 0,10 m. o superiore a 3 m.");
    // The central island needs some radius left: with radius 20, lane 8 and strip 2 the sum is 10
    // and the rule holds. A sum equal to the radius fails.
    regola(a.LargFasciaVal + a.LargCorsiaAnello < a.RaggioEsterno,
           "Attenzione\nImpossibile tracciare 'isola centrale'. \nRidurre 'Fascia valicabile' o "
           "'Larghezza anello'.");
    regola(a.LargBanchina >= 0.10 && a.LargBanchina <= 3,
           "La 'larghezza banchina' non può essere inferiore a 0,10 m. o superiore a 3 m.");
    // The spin button keeps the lanes to 1..4; a project file may hold anything.
    regola(a.NumeroCorsie >= 1 && a.NumeroCorsie <= 4, kMessaggioCorsieAnello);
    return fallite;
}

bool VerificaDatiAnello() {
    // All failures are collected first, so the user sees one box for each instead of only the
    // first.
    const auto fallite = RegoleAnelloFallite(stato().DatiAnello);
    for (const std::string& m : fallite)
        avvisa(m);
    return fallite.empty();
}

std::string CartellaProgetti() {
    namespace fs = std::filesystem;
    const fs::path cartella = fs::path(os::installationFolder()).parent_path() / "progetti";
    std::error_code e;
    // With the error code argument a failed creation does not throw, and the path is returned all
    // the same.
    fs::create_directories(cartella, e);
    return cartella.string();
}

} // namespace anulo
