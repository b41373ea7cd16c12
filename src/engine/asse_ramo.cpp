/*
 * Turns two points into an arm's axis group, held in the shared state. The pick and the rebuild
 * use the same helpers in a fixed order: the line and labels are drawn from the far point inwards,
 * the ring point is sought while the line still runs that way, and only then is the line turned
 * and cut at the ring. Passi decides whether a failing host call is passed over or thrown. A
 * rebuild whose axis misses the ring hands over to the pick.
 */
#include "engine/asse_ramo.h"

#include "data/cls_qix_2013.h"
#include "data/finestra_host.h"
#include "data/layer_sistema.h"
#include "data/servizi_host.h"
#include "data/stato.h"
#include "data/tag_entita.h"
#include "data/xdata_rotatoria.h"
#include "engine/anello_progetto.h"
#include "engine/strumenti_disegno.h"
#include "engine/testi_motore.h"
#include "platform/os/message_box.h"

#include <optional>
#include <string>

namespace anulo {

using namespace motore;

namespace {

// Runs the steps of the axis: from the pick's first prompt on a failing host
// call is passed over and the next step runs; the rebuild lets it reach its caller.
class Passi {
public:
    explicit Passi(bool passaOltre) : passaOltre_(passaOltre) {}
    // A step is the unit of failure: a throw abandons the rest of its lambda only, so calls that
    // must succeed or fail together share one. Exceptions other than ErroreHost still get through.
    template <class F> void operator()(F&& passo) const {
        if (!passaOltre_) {
            passo();
            return;
        }
        try {
            passo();
        } catch (const cad::ErroreHost&) {
            // passed over, as the pick intends
        }
    }

private:
    bool passaOltre_;
};

constexpr int kStileErrore = os::mb::OkOnly | os::mb::Critical | os::mb::SystemModal;

// C2: the axis line from P to Q and the two labels beyond P.
void AsseEEtichette(int n, const cad::Point& P, const cad::Point& Q, const Passi& passi) {
    auto& e = stato().EntitaRamo;
    cad::Line& asse = e.LineaAsseRamo[n];
    cad::Text& numero = e.TestoRamo[n];
    cad::Text& nome = e.TestoNomeRamo[n];
    // Stored straight into the shared state, where the later helpers find the line by arm number.
    passi([&] { asse = spazioModello().AddLine(P, Q); });
    passi([&] { asse.Layer(layer::Assi); });
    passi([&] { AttaccaTag(asse); });
    cad::Point L1, L2;
    // The line still runs inwards from P, so its angle plus 180 degrees leads away from the ring,
    // 20 units past P.
    passi([&] { L1 = utilita().PolarPoint(P, asse.Angle() + Gtr(180), 20.0); });
    passi([&] {
        const double a = asse.Angle();
        // Keeps the name on the same side of the number for opposite axes: at 0 degrees, if that
        // counts as pointing right, the offset goes to 90; at 180, if that does not, it goes to
        // 180 - 90 = 90 as well.
        L2 = utilita().PolarPoint(L1, PuntaADestra(a) ? a + Gtr(90) : a - Gtr(90), 2.0);
    });
    passi([&] { numero = spazioModello().AddText(" ", L1, 2.0); });
    passi([&] { nome = spazioModello().AddText(" ", L2, 2.0); });
    passi([&] { numero.Alignment(9); });
    passi([&] { numero.StyleName(kStileTesto); });
    passi([&] { numero.Height(2.0); });
    passi([&] { nome.Alignment(9); });
    passi([&] { nome.StyleName(kStileTesto); });
    passi([&] { nome.Height(1.0); });
    const std::string& nomeRamo = stato().DatiRamo.NomeRamo[n];
    // Stays false when the angle cannot be read, so the labels then take the other branch.
    bool destra = false;
    passi([&] { destra = PuntaADestra(asse.Angle()); });
    if (destra) {
        // A full turn, so the text reads along the axis; the other branch adds half a turn and
        // reads against it.
        passi([&] { numero.Rotation(asse.Angle() + Gtr(180) + Gtr(180)); });
        passi([&] { numero.TextString(testi::EtichettaFrecciaDopo(n)); });
        passi([&] { nome.Rotation(asse.Angle() + Gtr(180) + Gtr(180)); });
        passi([&] { nome.TextString(nomeRamo); });
    } else {
        passi([&] { numero.Rotation(asse.Angle() + Gtr(180)); });
        passi([&] { numero.TextString(testi::EtichettaFrecciaPrima(n)); });
        passi([&] { numero.Alignment(11); });
        passi([&] { nome.Rotation(asse.Angle() + Gtr(180)); });
        passi([&] { nome.TextString(nomeRamo); });
        passi([&] { nome.Alignment(11); });
    }
    passi([&] { numero.Layer(layer::Testo); });
    passi([&] { nome.Layer(layer::Testo); });
    // Text that is not left-aligned is placed by its alignment point, so this comes after the last
    // change of Alignment.
    passi([&] { numero.TextAlignmentPoint(L1); });
    passi([&] { nome.TextAlignmentPoint(L2); });
    passi([&] { AttaccaTag(numero); });
    passi([&] { AttaccaTag(nome); });
    passi([&] { disegno().Regen(0); });
}

// C3: where the axis meets the outer circle, as drawn or extended; of two
// points the one nearer the far end. Nothing when it misses the ring.
std::optional<cad::Point> PuntoAnello(int n, const Passi& passi) {
    auto& s = stato();
    const cad::Line& asse = s.EntitaRamo.LineaAsseRamo[n];
    cad::PointArray v;
    passi([&] { v = asse.IntersectWith(s.EntitaAnello.CerchioEsterno, 0); });
    // Also tried when the first call failed, since the array is then still empty. A point takes
    // three numbers, so fewer than 3 means no meeting.
    if (v.size() < 3) passi([&] { v = asse.IntersectWith(s.EntitaAnello.CerchioEsterno, 1); });
    if (v.size() < 3) return std::nullopt;
    cad::Point X{v[0], v[1], v[2]};
    if (v.size() >= 6) {
        const cad::Point Y{v[3], v[4], v[5]};
        passi([&] {
            const cad::Point inizio = asse.StartPoint();
            // Relies on the start still being the far end. With radius 20 about the origin and an
            // axis from (100,0) to (-50,0), the points lie 80 and 120 away, and (20,0) is kept.
            if (ClsQix().distanza(X, inizio) > ClsQix().distanza(Y, inizio)) X = Y;
        });
    }
    return X;
}

// C4: the radial line, and the axis turned to run from the ring point outwards.
void RadialeEVerso(int n, const cad::Point& X, const Passi& passi) {
    auto& s = stato();
    cad::Line& asse = s.EntitaRamo.LineaAsseRamo[n];
    cad::Line& radiale = s.EntitaRamo.LineaRadialeRamo[n];
    const cad::Point O = s.DatiAnello.CentroRotatoria;
    passi([&] { radiale = spazioModello().AddLine(O, X); });
    passi([&] { AttaccaTag(radiale); });
    passi([&] { radiale.Layer(layer::Costruzioni); });
    passi([&] {
        const cad::Point inizio = asse.StartPoint(), fine = asse.EndPoint();
        // Turns the line before it is cut; otherwise the cut would move the far end. From (100,0)
        // to (10,0) with radius 20, the swap gives (10,0) to (100,0), and the cut then moves the
        // start to (20,0).
        if (ClsQix().distanza(inizio, O) > ClsQix().distanza(fine, O)) {
            asse.StartPoint(fine);
            asse.EndPoint(inizio);
        }
    });
    passi([&] { asse.StartPoint(X); });
}

// C5.
void FineAsse(const Passi& passi) {
    AggiornaDatiRamiXData();
    passi([&] { disegno().Regen(0); });
}

void EliminaAsseEEtichette(int n, const Passi& passi) {
    auto& e = stato().EntitaRamo;
    passi([&] { e.LineaAsseRamo[n].Delete(); });
    passi([&] { e.TestoRamo[n].Delete(); });
    passi([&] { e.TestoNomeRamo[n].Delete(); });
}

std::optional<cad::Point> ChiediPunto(const std::string& messaggio, const cad::Point* base) {
    // The utility object is fetched anew for each attempt. With a base point the host draws a
    // rubber band from it to the cursor.
    return ChiediFinoARisposta([&] {
        cad::Utility u = utilita();
        return base ? u.GetPoint(*base, messaggio) : u.GetPoint(messaggio);
    });
}

} // namespace

bool DefinisciAsseRamo(int ramo) {
    auto& s = stato();
    // This and the zoom run outside Passi, so a failure here reaches the caller before any prompt
    // appears.
    AggiungiTagAsse();
    ZoomSullAnello();
    const Passi passi(true);
    for (;;) {
        std::optional<cad::Point> P = ChiediPunto(testi::PrimoPuntoAsse(ramo), nullptr);
        std::optional<cad::Point> Q;
        if (P) Q = ChiediPunto(testi::SecondoPuntoAsse(ramo), &*P);
        if (!P || !Q) {
            // The caller erased the old axis group: the arm is left without an axis.
            auto& e = s.EntitaRamo;
            // Empties the handles so that the state no longer refers to the erased group.
            e.LineaAsseRamo[ramo] = {};
            e.TestoRamo[ramo] = {};
            e.TestoNomeRamo[ramo] = {};
            e.LineaRadialeRamo[ramo] = {};
            return false;
        }
        // A snap can return an elevation; dropping it keeps the axis flat, as in the rebuild.
        P->z = 0;
        Q->z = 0;
        auto& d = s.DatiRamo;
        // Kept as picked, far point first, not as the line ends up after turning and cutting; the
        // rebuild reads them back after a pick.
        d.AsseX1[ramo] = P->x;
        d.AsseY1[ramo] = P->y;
        d.AsseX2[ramo] = Q->x;
        d.AsseY2[ramo] = Q->y;
        AsseEEtichette(ramo, *P, *Q, passi);
        const std::optional<cad::Point> X = PuntoAnello(ramo, passi);
        if (!X) {
            // Regenerated before the message, so the user can see the axis that missed while
            // reading it; it is deleted afterwards.
            passi([&] { disegno().Regen(1); });
            os::messageBox().show(testi::PrefissoRamo(ramo) + ClsQix().msgANULO_CAD(1),
                                  kStileErrore, testi::TitoloInformazione);
            EliminaAsseEEtichette(ramo, passi);
            continue;
        }
        RadialeEVerso(ramo, *X, passi);
        FineAsse(passi);
        // Failed steps were passed over silently, so success is judged by the line itself.
        return !s.EntitaRamo.LineaAsseRamo[ramo].isErased();
    }
}

bool RicostruisciAsseRamo(int ramo, double xA, double yA, double xB, double yB) {
    auto& s = stato();
    ImpostaTagAsseRamo(ramo);
    s.StatoComando.bCancellaTesti = true;
    s.Geometria.PuntoAsseA = {xA, yA, 0};
    s.Geometria.PuntoAsseB = {xB, yB, 0};
    // Centre and radius are taken from the circle as it stands in the drawing. The centre must be
    // set before the zoom, which frames the view on it.
    const cad::Point c = s.EntitaAnello.CerchioEsterno.Center();
    s.DatiAnello.CentroRotatoria.x = c.x;
    s.DatiAnello.CentroRotatoria.y = c.y;
    ZoomSullAnello();
    s.DatiAnello.RaggioEsterno = s.EntitaAnello.CerchioEsterno.Radius();

    const Passi passi(false);
    AsseEEtichette(ramo, s.Geometria.PuntoAsseA, s.Geometria.PuntoAsseB, passi);
    const std::optional<cad::Point> X = PuntoAnello(ramo, passi);
    bool fatto = true;
    if (!X) {
        disegno().Regen(1);
        os::messageBox().show(testi::PrefissoRamo(ramo) + testi::AsseNonIntersecaPiu, kStileErrore,
                              testi::TitoloInformazione);
        EliminaAsseEEtichette(ramo, passi);
        // Meets what the pick expects of its caller: host window in front, tag set to the arm, old
        // group erased.
        AttivaAutoCAD();
        s.DatiRamo.AsseModificato[ramo] = true;
        ImpostaTagRamo(ramo);
        fatto = DefinisciAsseRamo(ramo);
        const auto& d = s.DatiRamo;
        // Brings the shared points in line with the pick. If it was cancelled before two points
        // were given, these are the coordinates stored earlier.
        s.Geometria.PuntoAsseA = {d.AsseX1[ramo], d.AsseY1[ramo], 0};
        s.Geometria.PuntoAsseB = {d.AsseX2[ramo], d.AsseY2[ramo], 0};
    } else {
        auto& d = s.DatiRamo;
        d.AsseX1[ramo] = xA;
        d.AsseY1[ramo] = yA;
        d.AsseX2[ramo] = xB;
        d.AsseY2[ramo] = yB;
        RadialeEVerso(ramo, *X, passi);
    }
    // Reached on both paths, so the arms' data are also updated after a cancelled pick.
    FineAsse(passi);
    return fatto;
}

} // namespace anulo
