/*
 * Moves a roundabout project between its file, the shared object DatiRotonda(), the working values
 * in stato() and the wizard's pages. A load reads into a local object, checks it against the rules
 * of the pages, and only then replaces the shared project and fills state and boxes. A save goes
 * the other way: it checks what must become single precision, copies boxes and state into the
 * shared project, and writes the file. NumRami in the state must match the project's arm count for
 * a save to proceed. Failures are told to the user in a message box and returned as false.
 */
#include "data/progetto_file.h"

#include "data/cls_qix_2013.h"
#include "data/dati_pagine.h"
#include "data/dati_rami.h"
#include "data/numeri.h"
#include "data/progetto_rotonda.h"
#include "data/stato.h"
#include "data/xdata_rotatoria.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

namespace anulo {

namespace {

constexpr const char* kTitoloInformazione = " Informazione";
constexpr int kErrore = os::mb::SystemModal | os::mb::Critical;    // 4112
constexpr int kAvviso = os::mb::SystemModal | os::mb::Exclamation; // 4144

// Arms are keyed from 1, "Ramo1" to "Ramo7"; the loops in this file therefore start at 1 as well.
std::string chiaveRamo(int i) {
    return "Ramo" + std::to_string(i);
}

void mostra(const std::string& testo, int flags) {
    os::messageBox().show(testo, flags, kTitoloInformazione);
}

std::chrono::year_month_day oggi() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // std::tm counts years from 1900 and months from 0, hence the two additions.
    return std::chrono::year_month_day{std::chrono::year(tm.tm_year + 1900),
                                       std::chrono::month(static_cast<unsigned>(tm.tm_mon + 1)),
                                       std::chrono::day(static_cast<unsigned>(tm.tm_mday))};
}

// The arm values a save narrows to single precision, in the order it stores them.
struct CampoSingolo {
    // Pointers to members, so one loop can test or store every listed field of an arm.
    PerRamo<double> rec::DatiRamo::*array;
    float RecordRamo::*membro;
    const char* nome; // as the project file names it
};
// SalvaDatiFile walks this table twice, first to check the values and then to store them, so a
// field added here gets both. Loading does not use it: caricaValoriRamo needs its own line for the
// field.
const CampoSingolo kCampiSingoli[] = {
    {&rec::DatiRamo::LargIngresso, &RecordRamo::LargIngresso, "LargIngresso"},
    {&rec::DatiRamo::LargAccesso, &RecordRamo::LargAccesso, "LargAccesso"},
    {&rec::DatiRamo::LungSvasatura, &RecordRamo::LungSvasatura, "LungSvasatura"},
    {&rec::DatiRamo::RaggioIngresso, &RecordRamo::RaggioIngresso, "RaggioIngresso"},
    {&rec::DatiRamo::AngoloConflitto, &RecordRamo::AngoloConflitto, "AngoloConflitto"},
    {&rec::DatiRamo::LargUscita, &RecordRamo::LargUscita, "LargUscita"},
    {&rec::DatiRamo::LargStradaUscita, &RecordRamo::LargStradaUscita, "LargStradaUscita"},
    {&rec::DatiRamo::RaggioUscita, &RecordRamo::RaggioUscita, "RaggioUscita"},
    {&rec::DatiRamo::OffsetIsola, &RecordRamo::OffsetIsola, "OffsetIsola"},
    {&rec::DatiRamo::LargIsola, &RecordRamo::LargIsola, "LargIsola"},
    {&rec::DatiRamo::RaggioSmussoIsola, &RecordRamo::RaggioSmussoIsola, "RaggioSmussoIsola"},
};

double arrotonda2(float v) {
    // Widening exposes the single's error, which the rounding removes: 3.3 held as a single widens
    // to about 3.29999995 and comes back as 3.3.
    return ArrotondaPari(static_cast<double>(v), 2);
}

// The arm values a load gives arm i of `d` from its record (not the name).
void caricaValoriRamo(rec::DatiRamo& d, int i, const RecordRamo& r) {
    // Only the elements of arm i in the arrays listed here change; RamoBeta, AngoloBetaFile and
    // the axis points in d stay as they were.
    d.LargIngresso[i] = arrotonda2(r.LargIngresso);
    d.LargAccesso[i] = arrotonda2(r.LargAccesso);
    d.LungSvasatura[i] = arrotonda2(r.LungSvasatura);
    d.RaggioIngresso[i] = arrotonda2(r.RaggioIngresso);
    d.AngoloConflitto[i] = arrotonda2(r.AngoloConflitto);
    d.CorsieIngresso[i] = 1; // never stored: every load starts from one entry lane
    d.LargUscita[i] = arrotonda2(r.LargUscita);
    d.LargStradaUscita[i] = arrotonda2(r.LargStradaUscita);
    d.OffsetIsola[i] = arrotonda2(r.OffsetIsola);
    d.RaggioSmussoIsola[i] = arrotonda2(r.RaggioSmussoIsola);
    d.LargIsola[i] = arrotonda2(r.LargIsola);
    d.RaggioUscita[i] = arrotonda2(r.RaggioUscita);
    // The project object keeps this within 16 bits, so the rounding always fits.
    d.CorsieUscita[i] = InteroPari(r.CorsieUscita).value_or(0);
}

std::string righe(const std::vector<std::string>& v) {
    // The newline goes before each entry, so the list starts on the line under the message it is
    // added to, and an empty list adds nothing.
    std::string t;
    for (const std::string& r : v)
        t += "\n" + r;
    return t;
}

// The file becomes the project object only when it is good and, when
// `ramiAttesi` is given, holds that many arms (a default project can be edited
// by hand); otherwise the user is told and nothing changes.
bool caricaProgetto(const std::string& percorso, std::optional<int> ramiAttesi = std::nullopt) {
    ProgettoRotonda letto;
    EsitoProgetto esito = letto.Carica(percorso, 0);
    // The checks run from cheap to detailed, each only if the one before passed, so the user sees
    // the first kind of failure. The limits need a project that was read completely.
    if (esito && ramiAttesi && letto.NumeroRami() != *ramiAttesi)
        esito = {false, "Il file di progetto " + percorso + " contiene " +
                            std::to_string(letto.NumeroRami()) + " rami invece di " +
                            std::to_string(*ramiAttesi) + "."};
    if (esito)
        if (const auto fuori = ValoriFuoriLimite(letto); !fuori.empty())
            esito = {false, "Il file di progetto " + percorso +
                                " contiene valori fuori dai limiti:" + righe(fuori)};
    if (!esito) {
        mostra("Impossibile caricare i dati della rotatoria.\n" + esito.messaggio, kErrore);
        return false;
    }
    // All checks ran on the local object, so this is the single point where the function touches
    // the shared project.
    DatiRotonda() = std::move(letto);
    return true;
}

void preparaRecord(PagineProgetto& pagine) {
    // The hook is optional; when the wizard has not set it, the step is skipped.
    if (pagine.PreparaDatiXData) pagine.PreparaDatiXData();
}

std::string maiuscola(std::string motivo) {
    // The texts are UTF-8, so the first byte may be negative as a plain char, and std::toupper is
    // undefined for such values without the cast.
    if (!motivo.empty())
        motivo[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(motivo[0])));
    return motivo;
}

} // namespace

// Returns one sentence for each text that breaks the rules, in the order locality, town, arms; an
// empty list means that all were accepted.
std::vector<std::string> TestiProgettoNonValidi(const std::string& localita,
                                                const std::string& comune,
                                                const std::vector<std::string>& toponimi) {
    std::vector<std::string> motivi;
    const auto prova = [&](const std::string& testo, const std::string& soggetto) {
        if (std::string m = MotivoTestoProgettoNonValido(testo, soggetto); !m.empty())
            motivi.push_back(maiuscola(std::move(m)));
    };
    prova(localita, "il nome della località");
    prova(comune, "il nome del comune");
    // Entries are named by letter, index 0 giving A, so with seven arms the last is G.
    for (std::size_t i = 0; i < toponimi.size(); ++i)
        prova(toponimi[i], std::string("il nome dell'ingresso ") + static_cast<char>('A' + i));
    return motivi;
}

// Collects every complaint instead of stopping at the first, so a file edited by hand can be put
// right in one go. The order is names, ring, then arms; an empty result is what caricaProgetto
// takes as good.
std::vector<std::string> ValoriFuoriLimite(const ProgettoRotonda& p) {
    std::vector<std::string> fuori;
    // The texts as page 1 would hold them, by the rules page 1 keeps.
    if (std::string m = MotivoNomeProgettoNonValido(p.NomeProgetto); !m.empty())
        fuori.push_back(maiuscola(std::move(m)));
    std::vector<std::string> toponimi;
    for (int i = 1; i <= p.NumeroRami(); ++i)
        toponimi.push_back(p.Ramo(chiaveRamo(i)).NomeRamo);
    for (std::string& m : TestiProgettoNonValidi(p.Localita, p.Comune, toponimi))
        fuori.push_back(std::move(m));
    // The ring as page 2 would hold it: its texts read as the page reads them.
    rec::DatiAnello a;
    struct Testo {
        const std::string& testo;
        double rec::DatiAnello::*campo;
        const char* nome;
    };
    const Testo testi[] = {
        {p.LargCorsiaAnello, &rec::DatiAnello::LargCorsiaAnello, "LargCorsiaAnello"},
        {p.LargFasciaVal, &rec::DatiAnello::LargFasciaVal, "LargFasciaVal"},
        {p.LargBanchina, &rec::DatiAnello::LargBanchina, "LargBanchina"}};
    for (const Testo& t : testi) {
        // A text that is no number is reported here and then counts as 0, so that the ring rules
        // below still get a complete record.
        const auto v = LeggiNumero(t.testo);
        if (!v)
            fuori.push_back(std::string("Il valore ") + t.nome + " non è un numero: \"" + t.testo +
                            "\"");
        a.*t.campo = v.value_or(0);
    }
    const auto corsie = LeggiNumero(p.NumeroCorsie);
    // Only whole numbers within 16 bits count as lanes: "2" gives 2, while "1,5" and "70000" give
    // none and become 0 below. In those two cases corsie still holds a number, so the complaint is
    // left to the ring rules.
    const auto corsieIntere =
        corsie && *corsie == std::floor(*corsie) ? InteroPari(*corsie) : std::nullopt;
    a.NumeroCorsie = corsieIntere.value_or(0);
    // The rules work on the radius, the file holds the diameter: 40 gives 20. Ramo1 can speak for
    // the ring because a save writes the same diameter into every arm.
    a.RaggioEsterno = static_cast<double>(p.Ramo("Ramo1").DiametroInscritto) / 2;
    // Remembers where the ring's rule messages begin, so that the complaint about the lanes' text
    // can be put ahead of them.
    const std::size_t primaDellAnello = fuori.size();
    for (const std::string& m : RegoleAnelloFallite(a))
        // The lanes of a text that is no whole number are told once, with the text.
        if (m != kMessaggioCorsieAnello || corsie) fuori.push_back(m);
    if (!corsie)
        fuori.insert(fuori.begin() + static_cast<std::ptrdiff_t>(primaDellAnello),
                     "Il valore NumeroCorsie non è un numero: \"" + p.NumeroCorsie + "\"");
    // Every arm as the pages would hold it after the load.
    for (int i = 1; i <= p.NumeroRami(); ++i) {
        // A fresh zeroed record for each arm: only element i is filled, and both rule checks are
        // asked about that same i. The values pass through the load's own rounding, so the rules
        // judge what the pages would really hold.
        rec::DatiRamo d{};
        caricaValoriRamo(d, i, p.Ramo(chiaveRamo(i)));
        auto regole = RegoleRamoFallite(d, i);
        for (std::string& m : CorsieRamoFuoriLimite(d, i))
            regole.push_back(std::move(m));
        for (const std::string& m : regole)
            fuori.push_back("[Ramo " + std::to_string(i) + "]: " + m);
    }
    return fuori;
}

std::string TitoloPaginaGenerale(const std::string& nomeProgetto) {
    return "ANULO CAD - Disegno assistito rotatorie   FASE 1 di 3  [" + nomeProgetto + ".anu]";
}

void AggiornaDatiDefault(PagineProgetto& pagine) {
    // The defaults belong to a new project only; an opened one keeps the values of its file. The
    // record is prepared only when the defaults were loaded, so a refusal leaves it alone.
    if (!stato().StatoComando.bNuovoProgetto) return;
    if (CaricaDefaultProgetto(pagine)) preparaRecord(pagine);
}

// Takes the arm count from page 1, loads the default project for it and spreads its values to the
// state and to page 2. On page 1 only the caption changes, so names already typed there remain. On
// failure neither the state nor the pages are touched.
bool CaricaDefaultProgetto(PagineProgetto& pagine) {
    auto& s = stato();
    const std::string testoRami = pagine.generale.tbNumRami();
    const auto numero = LeggiNumero(testoRami);
    // The text is rounded before the range test: "3,4" counts as 3 and is accepted, while "7,5"
    // goes to the even 8 and "2,5" to 2, and both are refused.
    const auto n = numero ? InteroPari(*numero) : std::nullopt;
    if (!n || *n < ProgettoRotonda::kMinRami || *n > ProgettoRotonda::kMaxRami) {
        mostra("Numero rami non valido: \"" + testoRami + "\" (deve essere da 3 a 7).", kErrore);
        return false;
    }
    // A file the program names in its installation: its folders are found
    // whatever their letter case there.
    const std::string percorso =
        os::nativePath("Support\\default" + std::to_string(*n) + ".anu", s.Ambiente.PercorsoApp);
    if (!caricaProgetto(percorso, *n)) return false;

    // Set only after the load succeeded, so the count in the state keeps agreeing with
    // DatiRotonda(), which SalvaDatiFile checks.
    s.DatiGenerali.NumRami = *n;
    ProgettoRotonda& p = DatiRotonda();
    pagine.generale.setCaption(TitoloPaginaGenerale(p.NomeProgetto));
    for (int i = 1; i <= s.DatiGenerali.NumRami; ++i) {
        const RecordRamo& r = p.Ramo(chiaveRamo(i));
        s.DatiRamo.NomeRamo[i] = r.NomeRamo;
        caricaValoriRamo(s.DatiRamo, i, r);
    }
    // The diameter is a number kept with the arms and has to be written out as text; the four ring
    // values below are stored as text and go into their boxes unchanged.
    pagine.anello.setTbDi(TestoNumero(p.Ramo("Ramo1").DiametroInscritto));
    pagine.anello.setTbLargBanchina(p.LargBanchina);
    pagine.anello.setTbLargCorsiaAnello(p.LargCorsiaAnello);
    pagine.anello.setTbLargFasciaVal(p.LargFasciaVal);
    pagine.anello.setTbNumeroCorsie(p.NumeroCorsie);
    return true;
}

// Opens a project file and fills state and pages from it. If the file itself is refused, the
// function returns before the state or a box has changed.
bool LeggiDatiFile(const std::string& percorso, PagineProgetto& pagine) {
    auto& s = stato();
    if (!caricaProgetto(percorso)) return false;
    ProgettoRotonda& p = DatiRotonda();
    s.DatiGenerali.NumRami = p.NumeroRami();

    // For a new project the file's content gives way to the default project for the arm count on
    // page 1, which replaces DatiRotonda() and sets NumRami again. If that second load is refused,
    // the function returns false with the project just read still in DatiRotonda().
    if (s.StatoComando.bNuovoProgetto) {
        if (!CaricaDefaultProgetto(pagine)) return false;
    } else {
        const int n = s.DatiGenerali.NumRami;
        PaginaGenerale& p1 = pagine.generale;
        p1.setCaption(TitoloPaginaGenerale(p.NomeProgetto));
        p1.setTbNumRami(std::to_string(n));
        p1.setTbLocalita(p.Localita);
        p1.setTbComune(p.Comune);
        p1.setTbNomeProg(p.NomeProgetto);

        PaginaAnello& p2 = pagine.anello;
        p2.setTbNumeroCorsie(p.NumeroCorsie);
        p2.setTbLargCorsiaAnello(p.LargCorsiaAnello);
        p2.setTbLargFasciaVal(p.LargFasciaVal);
        p2.setTbLargBanchina(p.LargBanchina);
        p2.setTbDi(TestoNumero(p.Ramo("Ramo1").DiametroInscritto));

        // The arm arrays are shared state: elements beyond n keep what an earlier project left
        // there, so readers must stop at NumRami.
        for (int i = 1; i <= n; ++i) {
            const RecordRamo& r = p.Ramo(chiaveRamo(i));
            s.DatiRamo.NomeRamo[i] = r.NomeRamo;
            caricaValoriRamo(s.DatiRamo, i, r);
        }
        // A separate pass, so the state holds every arm before the first name reaches page 1.
        for (int i = 1; i <= n; ++i)
            p1.setTbDescrRamo(i, p.Ramo(chiaveRamo(i)).NomeRamo);
    }
    // Runs after both branches, once project, state and boxes have been filled.
    preparaRecord(pagine);
    return true;
}

// Works in three stages whose order matters: refuse what cannot be stored, copy boxes and state
// into the shared project, write the file. A refusal in the first stage leaves the project as it
// was.
bool SalvaDatiFile(const std::string& percorso, PagineProgetto& pagine) {
    auto& s = stato();
    ProgettoRotonda& p = DatiRotonda();
    const int n = s.DatiGenerali.NumRami;
    // The loops below address the project's arms by the state's count, so the two must agree
    // before any arm is asked for.
    if (p.NumeroRami() != n) {
        mostra(ClsQix().msgANULO_CAD(11), kErrore);
        return false;
    }
    PaginaGenerale& p1 = pagine.generale;
    PaginaAnello& p2 = pagine.anello;
    const std::string intestazione = "[Progetto " + p1.tbNomeProg() + "]: ";

    // The diameter is the one box stored as a number: a box that holds none
    // (or one beyond single precision) stops the save before anything is changed.
    const auto diametro = LeggiNumero(p2.tbDi());
    // Both steps must succeed: "abc" fails the reading, and a 1 followed by 39 zeros reads well
    // but exceeds single precision.
    const auto diametroSingolo = diametro ? InSingolaPrecisione(*diametro) : std::nullopt;
    if (!diametroSingolo) {
        mostra(intestazione + "Il 'diametro inscritto' non è un numero valido: \"" + p2.tbDi() +
                   "\"",
               kErrore);
        return false;
    }
    // So are arm values that single precision cannot hold: the file could not
    // carry them.
    const auto& d = s.DatiRamo;
    // All arms are tested before the first field is written, which is why the narrowing is done
    // again in the storing loop.
    for (int i = 1; i <= n; ++i)
        for (const auto& c : kCampiSingoli)
            if (!InSingolaPrecisione((d.*c.array)[i])) {
                mostra(intestazione +
                           "Errore durante il salvataggio dei dati!\nvalore fuori misura in " +
                           c.nome + " di " + chiaveRamo(i),
                       kErrore);
                return false;
            }

    // From here on the shared project changes, and a write that fails further down does not undo
    // it.
    p.DataProgetto = oggi();
    p.Localita = p1.tbLocalita();
    p.Comune = p1.tbComune();
    p.NomeProgetto = p1.tbNomeProg();
    p.LargCorsiaAnello = p2.tbLargCorsiaAnello();
    p.LargFasciaVal = p2.tbLargFasciaVal();
    p.NumeroCorsie = p2.tbNumeroCorsie();
    p.LargBanchina = p2.tbLargBanchina();

    // One box serves the whole ring, so each arm gets the same diameter; the loads read it back
    // from Ramo1.
    for (int i = 1; i <= n; ++i)
        p.Ramo(chiaveRamo(i)).DiametroInscritto = *diametroSingolo;
    for (int i = 1; i <= n; ++i)
        p.Ramo(chiaveRamo(i)).NomeRamo = p1.tbDescrRamo(i);

    for (int i = 1; i <= n; ++i) {
        RecordRamo& r = p.Ramo(chiaveRamo(i));
        // Dereferencing without a test relies on the loop above, which checked the same table over
        // the same arms.
        for (const auto& c : kCampiSingoli)
            r.*c.membro = *InSingolaPrecisione((d.*c.array)[i]);
        r.CorsieUscita = static_cast<float>(d.CorsieUscita[i]);
        r.RamoBeta = static_cast<float>(d.RamoBeta[i]);
        r.AngoloBeta = d.AngoloBetaFile[i];
        // The axis points are copied directly, outside the table and its range check.
        r.AsseX1 = d.AsseX1[i];
        r.AsseY1 = d.AsseY1[i];
        r.AsseX2 = d.AsseX2[i];
        r.AsseY2 = d.AsseY2[i];
    }

    if (p.Salva(percorso)) {
        mostra(intestazione + "Dati rotonda salvati in: " + percorso, kAvviso);
        return true;
    }
    // The reason goes under the message: a full disk and a read-only file want different remedies.
    const std::string& motivo = p.UltimoErrore();
    // An empty reason adds no line, so the message then ends with its own sentence.
    mostra(intestazione + "Errore durante il salvataggio dei dati!" +
               (motivo.empty() ? "" : "\n" + motivo),
           kErrore);
    return false;
}

} // namespace anulo
