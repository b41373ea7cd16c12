// Page 2 in the modification's role: the roundabout has a centre already (the
// picked circle's); a new one may be picked, and every redraw erases the old
// roundabout (its backup aside) and writes the record on the new outer circle.
#include "data/finestra_host.h"
#include "data/geometria.h"
#include "data/layer_sistema.h"
#include "data/numeri.h"
#include "data/schema_finestre.h"
#include "data/servizi_host.h"
#include "data/stato.h"
#include "data/xdata_rotatoria.h"
#include "design/pagina_anello.h"
#include "design/procedura.h"
#include "engine/anello_progetto.h"
#include "platform/cad/host_error.h"
#include "platform/os/message_box.h"
#include "platform/os/qt_windows.h"

#include <QLabel>
#include <QPushButton>

namespace anulo {

namespace {

constexpr const char* kNonModificato = "[Non modificato]";

constexpr const char* kDomandaTraslazione =
    "Attenzione!\nLa traslazione del centro della rotatoria risulta eccessiva: potrebbe essere "
    "necessario "
    "ridefinire la posizione dei singoli assi dei rami in ingresso oppure la geometria "
    "dell'intersezione "
    "potrebbe essere incompatibile con i dati precedentemente inseriti.\n\nVerificare la posizione "
    "del nuovo "
    "centro della rotatoria modificata oppure valutare se procedere con il comando 'inserisci "
    "rotatoria' e "
    "ridisegnare nuovamente l'intersezione.\n\nProcedere ugualmente?";

void zoomSullAnello() {
    auto& s = stato();
    PassaOltre([&] { s.SessioneCAD.AcadDoc.Regen(0); });
    PassaOltre([&] {
        if (s.SessioneCAD.AcadApp)
            s.SessioneCAD.AcadApp->ZoomCenter(s.DatiAnello.CentroRotatoria,
                                              2 * s.EntitaAnello.CerchioEsterno.Diameter());
    });
}

// Each arm's box shows the direction of the axis its record keeps, as a pick
// would show it on the ring now drawn; the arms this roundabout lacks keep no
// angle of another one.
void angoliAssiDelRecord() {
    auto& s = stato();
    auto& d = s.DatiRamo;
    for (int i = 1; i <= 7; ++i) {
        std::optional<double> direzione;
        if (i <= s.DatiGenerali.NumRami)
            direzione =
                DirezioneAsseRamo({d.AsseX1[i], d.AsseY1[i], 0}, {d.AsseX2[i], d.AsseY2[i], 0},
                                  s.DatiAnello.CentroRotatoria, s.DatiAnello.RaggioEsterno);
        d.AngoloAsseRamo[i] =
            direzione ? cad::Value(TestoNumero(GradiInteri(*direzione))) : cad::Value();
    }
}

} // namespace

void UfAnuGEN1::puntoCentraleModifica() {
    auto& s = stato();
    SceltaNelDisegno(os::handleOf(*this), [&] {
        const auto punto = ChiediFinoARisposta([] {
            return stato().SessioneCAD.AcadDoc.Utility().GetPoint(
                "Selezionare il nuovo punto centrale della rotatoria: ");
        });
        // Escape: back to the page with nothing changed.
        if (!punto) return;
        const cad::Point vecchio =
            s.SelezioneRotatoria.CentroSelezionato.value_or(s.DatiAnello.CentroRotatoria);
        // Outside the old inscribed circle (its radius as page 2 holds it).
        bool procedi = true;
        if (Distanza2P(*punto, vecchio) > s.DatiAnello.RaggioEsterno) {
            lbNOTA->hide();
            procedi =
                os::messageBox().show(kDomandaTraslazione,
                                      os::mb::YesNo | os::mb::Exclamation | os::mb::SystemModal,
                                      " Informazione") == os::mb::Yes;
            lbNOTA->setVisible(procedi);
        }
        if (procedi) {
            s.StatoComando.bCancellaTesti = true;
            rotatoriaCancellata_ = true;
            s.DatiAnello.CentroRotatoria = {punto->x, punto->y, 0};
            lbSelCentro->setText("[Modificato]");
            lbSelCentro->setStyleSheet("color: rgb(0, 192, 0);");
            cbAnteprima->setEnabled(true);
            cbAvanti->setEnabled(true);
            // No record yet: the forward and preview steps write it.
            PassaOltre([&] { RidisegnaAnello(procedura_.ruolo().cancella); });
        } else {
            zoomSullAnello();
        }
        cbIndietro->setEnabled(false);
    });
}

void UfAnuGEN1::ridisegnaAnelloModifica() {
    auto& s = stato();
    s.StatoComando.bCancellaTesti = true;
    auto& centro = s.DatiAnello.CentroRotatoria;
    auto& selezionato = s.SelezioneRotatoria.CentroSelezionato;
    if (lbSelCentro->text() == kNonModificato) {
        if (selezionato) {
            centro.x = selezionato->x;
            centro.y = selezionato->y;
        }
    } else {
        if (!selezionato) selezionato = cad::Point{};
        selezionato->x = centro.x;
        selezionato->y = centro.y;
    }
    rotatoriaCancellata_ = true;
    angoliAssiDelRecord();
    bool disegnato = false;
    PassaOltre([&] { disegnato = RidisegnaAnello(procedura_.ruolo().cancella); });
    // Only on the ring just drawn: never over the record of the backup circle.
    PassaOltre([&] {
        cad::Circle& cerchio = s.EntitaAnello.CerchioEsterno;
        if (disegnato && cerchio.Layer() != layer::Bak) AttaccaRecordRotatoria(cerchio);
    });
}

void UfAnuGEN1::avantiModifica() {
    hide();
    AbilitaFinestraHost(true);
    AttivaAutoCAD();
    ridisegnaAnelloModifica();
    AbilitaFinestraHost(false);
    const auto& apri = procedura_.ruolo().apriPaginaRami;
    // No arm page to go to: the page comes back over the redrawn ring.
    if (!apri || !apri()) mostra();
}

} // namespace anulo
