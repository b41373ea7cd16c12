/*
 * Builds two small modal dialogs of the deflection check: the chart of the decree's geometric
 * parameters and the list of design hints. Each Mostra function creates its dialog on the heap and
 * shows it modally over the widget that asked, and the dialog deletes itself when closed. Their
 * buttons either open a document or close the window.
 */
#include "design/finestre_dm.h"

#include "avvio/controlli.h"
#include "data/apri_documenti.h"
#include "data/schema_finestre.h"
#include "design/documenti_verifica.h"
#include "design/testi_verifica.h"
#include "platform/os/qt_windows.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace anulo {

namespace {

// The dialog must come from new and must not be used after closing: WA_DeleteOnClose is what frees
// it, as it has no parent widget.
void mostraModale(QDialog* w, QWidget& proprietario) {
    w->setAttribute(Qt::WA_DeleteOnClose);
    MostraModale(os::handleOf(*w), os::handleOf(proprietario));
}

} // namespace

AnuloCADDMtabella::AnuloCADDMtabella() {
    setObjectName("AnuloCADDMtabella");
    setWindowTitle(QString(testi::TitoloProgramma) + " - Parametri geometrici D.M. 19.04.06");
    auto* Image1 = conNome(new QLabel, "Image1");
    // A missing chart leaves the picture empty.
    immagini::MostraImmagine(*Image1, immagini::kTabellaDM);
    auto* cmdDM = PulsanteSemplice("cmdDM", "Visualizza D.M. 19.04.06");
    auto* cmdCHIUDI = PulsanteSemplice("cmdCHIUDI", "Chiudi");
    auto* basso = new QHBoxLayout;
    basso->setContentsMargins(8, 0, 8, 8);
    basso->addWidget(cmdDM);
    basso->addStretch();
    basso->addWidget(cmdCHIUDI);
    auto* tutto = new QVBoxLayout(this);
    // No outer margins, because the window is exactly as wide as the chart; any margin would leave
    // too little room for it. The button row sets its own margins instead.
    tutto->setContentsMargins(0, 0, 0, 0);
    tutto->addWidget(Image1, 0, Qt::AlignTop | Qt::AlignHCenter);
    tutto->addStretch();
    tutto->addLayout(basso);
    // The height is 7920 twips against 6615 for the chart, which leaves 1305 twips for the button
    // row and the stretch above it.
    setFixedSize(immagini::kTabellaDM.larghezzaPx(), 7920 / immagini::kTwipsPerPixel);
    connect(cmdDM, &QPushButton::clicked, this, [this] { cmdDM_Click(); });
    connect(cmdCHIUDI, &QPushButton::clicked, this, [this] { close(); });
}

void AnuloCADDMtabella::cmdDM_Click() {
    ApriDecretoPDF(os::handleOf(*this));
}

void AnuloCADDMtabella::ImpostaPrimoPiano() {
    OnTop(os::handleOf(*this), true);
}

AnuloCADindicazioniProg::AnuloCADindicazioniProg() {
    setObjectName("AnuloCADindicazioniProg");
    setWindowTitle(testi::TitoloProgramma);
    auto* Frame1 = conNome(new QGroupBox("Indicazioni progettuali"), "Frame1");
    auto* l = new QVBoxLayout(Frame1);
    l->setSpacing(2);
    for (std::size_t k = 0; k < std::size(testi::Indicazioni); ++k) {
        // Labels are numbered from 1 while the index starts at 0, so the first hint is "Label1".
        auto* riga = conNome(new QLabel(QString::fromUtf8(testi::Indicazioni[k])),
                             QString("Label%1").arg(k + 1));
        // Only the first hint may wrap; the others stay on one line each.
        riga->setWordWrap(k == 0);
        l->addWidget(riga);
    }
    auto* cmdHELP = PulsanteSemplice("cmdHELP", "?", " Avvia la guida AnuloCAD in formato PDF ");
    cmdHELP->setFixedWidth(32);
    auto* cmdCHIUDI = PulsanteSemplice("cmdCHIUDI", "Chiudi");
    auto* basso = new QHBoxLayout;
    basso->addWidget(cmdHELP);
    basso->addStretch();
    basso->addWidget(cmdCHIUDI);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(Frame1);
    tutto->addLayout(basso);
    // 4680 x 4065 twips.
    setFixedSize(4680 / immagini::kTwipsPerPixel, 4065 / immagini::kTwipsPerPixel);
    connect(cmdHELP, &QPushButton::clicked, this, [this] { cmdHELP_Click(); });
    connect(cmdCHIUDI, &QPushButton::clicked, this, [this] { close(); });
}

void AnuloCADindicazioniProg::cmdHELP_Click() {
    ApriGuidaUtente(os::handleOf(*this));
}

bool AnuloCADindicazioniProg::event(QEvent* evento) {
    // Puts the window on top again at each activation, not just when first shown. The event still
    // goes to QDialog afterwards, so its normal handling is kept.
    if (evento->type() == QEvent::WindowActivate) OnTop(os::handleOf(*this), true);
    return QDialog::event(evento);
}

void MostraTabellaDM(QWidget& proprietario) {
    // No pointer is kept here, since the dialog frees itself on closing; each call builds a new
    // one.
    mostraModale(new AnuloCADDMtabella, proprietario);
}

void MostraIndicazioniProg(QWidget& proprietario) {
    mostraModale(new AnuloCADindicazioniProg, proprietario);
}

} // namespace anulo
