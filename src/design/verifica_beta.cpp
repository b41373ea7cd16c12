#include "design/verifica_beta.h"

#include "data/cls_qix_2013.h"
#include "data/layer_sistema.h"
#include "data/numeri.h"
#include "data/schema_finestre.h"
#include "data/servizi_host.h"
#include "data/tag_entita.h"
#include "design/anulocad_verifica_beta.h"
#include "design/testi_verifica.h"
#include "engine/ridisegno.h"
#include "engine/strumenti_disegno.h"
#include "platform/cad/host_error.h"
#include "platform/os/message_box.h"

#include <algorithm>
#include <cmath>

namespace anulo {

namespace {

constexpr double kMinimoBeta = 45.0;       // degrees, the decree's minimum
constexpr double kDistanzaTestoBeta = 6.0; // metres from the vertex

// How far a point of the dimension lies from the vertex: as far as the line's
// own point, never so near that the ray has no direction.
double DistanzaMinima(const cad::Point& X, const cad::Point& P) {
    return std::max(std::hypot(P.x - X.x, P.y - X.y), 1.0);
}

char Lettera(int ramo) {
    return static_cast<char>('A' + ramo - 1);
}

int NumeroRami() {
    const int n = stato().DatiGenerali.NumRami;
    return n < 0 ? 0 : (n > 7 ? 7 : n);
}

// Deleting a construction entity that is already gone is passed over.
void EliminaSePresente(cad::Entity e) {
    if (!e.isErased()) PassaOltre([&] { e.Delete(); });
}

void EliminaIngresso(int ramo) {
    auto& e = stato().EntitaRamo;
    EliminaSePresente(e.ArcoBetaIngresso[ramo]);
    EliminaSePresente(e.LineaBetaIngresso[ramo]);
}

void EliminaUscita(int ramo) {
    auto& e = stato().EntitaRamo;
    EliminaSePresente(e.ArcoBetaUscita[ramo]);
    EliminaSePresente(e.LineaBetaUscita[ramo]);
}

void Informa(const std::string& testo) {
    os::messageBox().show(testo, os::mb::OkOnly | os::mb::Information | os::mb::SystemModal,
                          testi::TitoloInformazione);
}

// The row of a pair that could not be measured: the exit stays named, the note
// says why.
const char* NotaEsito(EsitoBeta esito) {
    return esito == EsitoBeta::NessunaIntersezione ? testi::NessunaIntersezione
                                                   : testi::TangenteMancante;
}

void RigaMisurata(AnuloCADVerificaBETA& w, int riga, int entrata, int uscita, const MisuraBeta& m,
                  bool singola) {
    if (m.esito == EsitoBeta::Misurata) {
        const bool ok = singola ? BetaVerificatoSingola(m.beta) : BetaVerificatoTotale(m.beta);
        w.scriviRiga(riga, testi::Ramo(Lettera(entrata)), testi::Ramo(Lettera(uscita)),
                     TestoBeta(m.beta), ok ? testi::Verificata : testi::NonVerificata, !ok);
    } else {
        w.scriviRiga(riga, testi::Ramo(Lettera(entrata)), testi::Ramo(Lettera(uscita)),
                     testi::Trattino, NotaEsito(m.esito), false);
    }
}

// Modes of the result grid: 1 single check, 2 prepare the total grid, 3
// caption only, 4 compute every pair and show.
void CompilaTabellaBeta(int modo, PaginaDeflessione& pagina, const PerRamo<MisuraBeta>* singola) {
    AnuloCADVerificaBETA& w = AnuloCADVerificaBETA::finestra(pagina);
    w.SetUpGrid(modo);
    if (modo == 2 || modo == 3) return;
    const int n = NumeroRami();
    const auto& d = stato().DatiRamo;
    if (modo == 1) {
        for (int i = 1; i <= n; ++i) {
            const MisuraBeta m = singola ? (*singola)[i] : MisuraBeta{};
            if (m.esito == EsitoBeta::NonSelezionata)
                w.scriviRiga(i, testi::Ramo(Lettera(i)), testi::NonSelezionata, testi::Trattino, "",
                             false);
            else
                RigaMisurata(w, i, i, d.RamoBeta[i], m, true);
        }
    } else {
        int r = 1;
        std::string impossibili;
        for (const CoppiaBeta& c : MisuraTutteLeCoppie()) {
            RigaMisurata(w, r++, c.entrata, c.uscita, c.misura, false);
            if (c.misura.esito != EsitoBeta::Misurata)
                impossibili += (impossibili.empty() ? "" : "\n") +
                               testi::BetaImpossibileTra(c.entrata, c.uscita);
        }
        // One message for all the pairs that could not be measured.
        if (!impossibili.empty()) Informa(impossibili);
    }
    w.mostra();
}

void DisegnaSingola(PaginaDeflessione& pagina) {
    auto& s = stato();
    auto& d = s.DatiRamo;
    const int n = NumeroRami();
    PerRamo<MisuraBeta> misure{};
    PerRamo<bool> uscitaUsata{};
    for (int i = 1; i <= n; ++i) {
        d.AngoloBeta[i] = 0;
        d.AngoloBetaFile[i] = 0;
    }
    for (int i = 1; i <= n; ++i) {
        const int k = d.RamoBeta[i];
        if (k < 1 || k > n) {
            EliminaIngresso(i);
            continue;
        }
        misure[i] = MisuraAngoloBeta(i, k);
        if (misure[i].esito != EsitoBeta::Misurata) {
            Informa(testi::BetaImpossibileTra(i, k));
            EliminaIngresso(i);
            continue;
        }
        d.AngoloBeta[i] = misure[i].beta;
        d.AngoloBetaFile[i] = static_cast<float>(misure[i].beta);
        uscitaUsata[k] = true;
    }
    for (int i = 1; i <= n; ++i)
        if (!uscitaUsata[i]) EliminaUscita(i);
    if (pagina.checkBoxDM())
        CompilaTabellaBeta(1, pagina, &misure);
    else
        Informa(testi::VerificaNonEseguita(pagina.nomeProgetto()));
}

void PassoTotale(PaginaDeflessione& pagina) {
    if (!pagina.checkBoxDM()) return;
    const int n = NumeroRami();
    const int ramo = pagina.rami().lbRamoNum();
    const int indice = pagina.cBoxBetaIndice();
    if (ramo == n && indice == pagina.cBoxBetaVoci() - 2)
        CompilaTabellaBeta(4, pagina, nullptr);
    else if (ramo == 1 && indice == 2)
        CompilaTabellaBeta(2, pagina, nullptr);
    else
        CompilaTabellaBeta(3, pagina, nullptr);
}

} // namespace

double DirezioneTestoBeta(double a, double b) {
    const auto& q = ClsQix();
    const double d = a - b;
    const double s = q.Gtr(180) - std::fabs(d);
    return d < 0 ? a + q.Gtr(180) - s / 2 : a - q.Gtr(180) + s / 2;
}

MisuraBeta MisuraAngoloBeta(int entrata, int uscita) {
    const auto& e = stato().EntitaRamo;
    const cad::Line& ingresso = e.LineaBetaIngresso[entrata];
    const cad::Line& linea = e.LineaBetaUscita[uscita];
    if (ingresso.isErased() || linea.isErased()) return {EsitoBeta::TangenteMancante, 0};
    const cad::PointArray punti = ingresso.IntersectWith(linea, 3);
    if (punti.size() < 3) return {EsitoBeta::NessunaIntersezione, 0};
    const cad::Point X{punti[0], punti[1], punti[2]};
    const double a = ingresso.Angle(), b = linea.Angle();
    const cad::Utility u = motore::utilita();
    const cad::Point T = u.PolarPoint(X, DirezioneTestoBeta(a, b), kDistanzaTestoBeta);
    // The text direction takes beta between the entry looked back along and the
    // exit line looked forward along. The dimension's points lie on those two
    // rays: the entry's start and the exit's end where they do, mirrored through
    // X where the lines meet behind the start or beyond the end (most pairs of a
    // roundabout), which would otherwise measure the other side of the angle.
    const double q = ClsQix().Gtr(180);
    cad::DimAngular quota = motore::spazioModello().AddDimAngular(
        X, u.PolarPoint(X, a + q, DistanzaMinima(X, ingresso.StartPoint())),
        u.PolarPoint(X, b, DistanzaMinima(X, linea.EndPoint())), T);
    motore::Marca(quota, layer::AngoloBeta);
    return {EsitoBeta::Misurata, ClsQix().Rtg(quota.Measurement())};
}

std::vector<CoppiaBeta> MisuraTutteLeCoppie() {
    const int n = NumeroRami();
    std::vector<CoppiaBeta> coppie;
    for (int i = 1; i <= n; ++i)
        for (int k = 1; k <= n; ++k)
            if (k != i) coppie.push_back({i, k, MisuraAngoloBeta(i, k)});
    return coppie;
}

std::string TestoBeta(double beta) {
    return TestoNumero(ArrotondaPari(beta, 2));
}

bool BetaVerificatoSingola(double beta) {
    // The measured value as it is; only the noise of the measurement itself
    // (a drawn 45° reads 44.99999999999) is not taken for a shortfall.
    constexpr double kRumoreMisura = 1e-9;
    return beta >= kMinimoBeta - kRumoreMisura;
}

bool BetaVerificatoTotale(double beta) {
    return ArrotondaPari(beta, 2) >= kMinimoBeta;
}

void DisegnaAngoliBeta(int modo, PaginaDeflessione& pagina) {
    if (modo == 1)
        DisegnaSingola(pagina);
    else if (modo == 3)
        PassoTotale(pagina);
}

void VerificaSingolaDeflessione(PaginaDeflessione& pagina) {
    pagina.correggiSeparatori();
    stato().StatoComando.bParametriErrati = false;
    const int c = pagina.rami().lbRamoNum();
    // A box without a number was refused with its message: no check on old values.
    if (!pagina.MemorizzaDatiRamo(c) || !pagina.VerificaDatiRamo(c)) return;
    SceltaNelDisegno(pagina.finestra(), [&] {
        if (RidisegnaTuttiIRami(pagina.rami(), RidisegnoRami::Controllo))
            DisegnaAngoliBeta(1, pagina);
    });
}

void VerificaTotaleDeflessione(PaginaDeflessione& pagina) {
    stato().StatoComando.bParametriErrati = false;
    const int c = pagina.rami().lbRamoNum();
    if (!pagina.MemorizzaDatiRamo(c)) return;
    const int e = pagina.cBoxBetaIndice();
    int ramoErrato = 0;
    // The page comes back on screen however the check ends.
    SceltaNelDisegno(pagina.finestra(), [&] {
        if (!RidisegnaTuttiIRami(pagina.rami(), RidisegnoRami::Controllo)) return;
        const int n = NumeroRami();
        for (int i = 1; i <= n; ++i) {
            pagina.setLbRamoNum(i);
            pagina.CaricaDatiRamo(i);
            pagina.correggiSeparatori();
            if (!pagina.MemorizzaDatiRamo(i) || !pagina.VerificaDatiRamo(i)) {
                ramoErrato = i;
                return;
            }
            for (int k = 1; k <= n; ++k) {
                if (k == i) continue;
                pagina.rami().setCBoxBetaIndice(k);
                DisegnaAngoliBeta(3, pagina);
            }
        }
        pagina.setLbRamoNum(c);
        pagina.CaricaDatiRamo(c);
        pagina.rami().setCBoxBetaIndice(e);
        if (!pagina.checkBoxDM()) Informa(testi::VerificaNonEseguita(pagina.nomeProgetto()));
    });
    if (ramoErrato) {
        // A grid laid out for a check that stopped is of no use to the next one.
        AnuloCADVerificaBETA::scarica();
        pagina.campoErrato(ramoErrato);
    }
}

void CambioCBoxBeta(PaginaDeflessione& pagina) {
    const int ramo = pagina.rami().lbRamoNum();
    if (pagina.cBoxBetaIndice() != ramo) return;
    pagina.rami().setCBoxBetaIndice(0);
    if (ramo >= 1 && ramo <= 7) stato().DatiRamo.RamoBeta[ramo] = 0;
}

std::vector<std::string> VociCBoxBeta(const PaginaGenerale* generale, int rami) {
    std::vector<std::string> voci{"-SELEZIONARE-"};
    for (int i = 1; i <= rami && i <= 7; ++i)
        voci.push_back(std::string(1, Lettera(i)) + " - " +
                       (generale ? generale->tbDescrRamo(i) : ""));
    return voci;
}

} // namespace anulo
