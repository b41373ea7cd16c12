// Page 3 in the modification's role (ufAnuRami_MODIFICA): the arms of a drawn
// roundabout, each marked as changed or not. An arm whose axis was not changed
// is drawn on the axis rebuilt from the points its record kept; the axis
// options stay covered until a total preview has drawn every arm.
#include "data/layer_sistema.h"
#include "data/schema_finestre.h"
#include "data/servizi_host.h"
#include "data/stato.h"
#include "data/tag_entita.h"
#include "data/xdata_rotatoria.h"
#include "design/pagina_rami.h"
#include "design/procedura.h"
#include "engine/asse_ramo.h"
#include "engine/disegna_ramo.h"
#include "platform/cad/host_error.h"
#include "platform/os/message_box.h"
#include "platform/os/qt_windows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace anulo {

namespace {

constexpr const char* kModificato = "[Modificato]";
constexpr const char* kNonModificato = "[Non modificato]";

} // namespace

void UfAnuRami::creaRuoloModifica() {
    setObjectName("ufAnuRami_MODIFICA");
    marcaRamo(1);
    // Every arm has its stored axis: the previews can rebuild them from the start,
    // and the cover over the axis options asks for the total one.
    cbAnteprima_->setEnabled(true);
    cbAntTOT_->setEnabled(true);
    labelMaskOpzRamo_ = new QLabel(
        "Per attivare le opzioni asse ramo premere il bottone 'Anteprima Totale'", frmOpzioni_);
    labelMaskOpzRamo_->setObjectName("labelMaskOpzRamo");
    labelMaskOpzRamo_->setWordWrap(true);
    labelMaskOpzRamo_->setAlignment(Qt::AlignCenter);
    labelMaskOpzRamo_->setAutoFillBackground(true);
    // Over the whole inside of the frame without widening it.
    labelMaskOpzRamo_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* griglia = static_cast<QGridLayout*>(frmOpzioni_->layout());
    griglia->addWidget(labelMaskOpzRamo_, 0, 0, griglia->rowCount(), griglia->columnCount());
    labelMaskOpzRamo_->raise();
}

void UfAnuRami::marcaRamo(int ramo) {
    const bool modificato = ramo >= 1 && ramo <= 7 && stato().DatiRamo.AsseModificato[ramo];
    lbSelRamo_->setText(modificato ? kModificato : kNonModificato);
    lbSelRamo_->setStyleSheet(modificato ? "color: rgb(0, 192, 0);" : "color: rgb(255, 0, 0);");
}

std::string UfAnuRami::lbSelRamo() const {
    return lbSelRamo_->text().toStdString();
}

void UfAnuRami::setLabelMaskOpzRamoVisible(bool visibile) {
    if (labelMaskOpzRamo_) labelMaskOpzRamo_->setVisible(visibile);
}

bool UfAnuRami::ricostruisciAsseNonModificato(int ramo) {
    auto& s = stato();
    // Only this arm's axis group can be left at this point (its drawing went with mode 10):
    // a second copy would lie over it.
    PassaOltre([&] { procedura_.ruolo().cancella(ramo, 0); });
    const auto& d = s.DatiRamo;
    return RicostruisciAsseRamo(ramo, d.AsseX1[ramo], d.AsseY1[ramo], d.AsseX2[ramo],
                                d.AsseY2[ramo]);
}

void UfAnuRami::anteprimaRamoModifica() {
    auto& s = stato();
    auto& flag = s.StatoComando;
    const int k = lbRamoNum();
    if (!MemorizzaDatiRamo(k) || !VerificaDatiRamo(k)) return;
    const bool nonModificato = lbSelRamo() == kNonModificato;
    flag.bAnteprima = true;
    flag.bCancellaTesti = true;
    flag.bModalitaModifica = true;
    const auto& cancella = procedura_.ruolo().cancella;
    try {
        SceltaNelDisegno(os::handleOf(*this), [&] {
            // Axes, their labels and radial lines and the ring stay; only arm k is drawn again.
            PassaOltre([&] { cancella(10, 0); });
            if (nonModificato) ricostruisciAsseNonModificato(k);
            ImpostaTagRamo(k);
            DisegnaRamo(k, *this);
            // Either branch: an arm that could not be drawn is told and taken away.
            if (flag.bParametriErrati) {
                os::messageBox().show("[Ramo " + std::to_string(k) + "]:Parametri errati!",
                                      os::mb::OkOnly | os::mb::Exclamation | os::mb::SystemModal,
                                      " Informazione");
                // A changed axis is the user's work and stays, so the arm can be moved
                // again; a rebuilt one comes back from its points at the next preview.
                PassaOltre([&] { cancella(nonModificato ? k : 10, 0); });
                PassaOltre([&] { s.SessioneCAD.AcadDoc.Regen(0); });
                return;
            }
            AggiornaDatiRamiXData();
            PassaOltre([&] { AttaccaRecordRotatoria(s.EntitaAnello.CerchioEsterno); });
            PassaOltre([&] {
                s.SessioneCAD.AcadDoc.Layers().Item(layer::AngoloConflitto).LayerOn(false);
            });
            AttendiClicDiChiusura();
        });
    } catch (const cad::ErroreHost&) {
        // A host call failed half-way: the page is back with what was drawn.
    }
    flag.bAnteprima = false;
    flag.bModalitaModifica = false;
    CaricaDatiRamo(k);
    // The rebuild may have asked for a new axis, which marks the arm.
    marcaRamo(k);
}

} // namespace anulo
