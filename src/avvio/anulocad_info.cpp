/*
 * Builds a fixed-size dialog in its constructor, controls first and layouts after them, then works
 * on its native window handle to make it topmost and to tie its closing to the host. One instance
 * is kept between showings, so captions and topmost state set here are set again when the window
 * is activated.
 */
#include "avvio/anulocad_info.h"

#include "avvio/controlli.h"
#include "avvio/immagini.h"
#include "avvio/testi_finestre.h"
#include "avvio/versione.h"
#include "data/schema_finestre.h"
#include "platform/os/qt_windows.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace anulo {

namespace {

// 9000 x 4200 twips.
constexpr int kLarghezza = 600;
// With 15 twips to a pixel, 9000 / 15 = 600 and 4200 / 15 = 280.
constexpr int kAltezza = 280;

} // namespace

AnuloCADInfo::AnuloCADInfo(QWidget* proprietario) : QDialog(proprietario) {
    setObjectName("AnuloCADInfo");
    setWindowTitle(testi::kTitoloProgramma);
    setFixedSize(kLarghezza, kAltezza);

    Image1 = conNome(new QLabel(this), "Image1");
    immagini::MostraImmagine(*Image1, immagini::kProdotto);

    Frame3 = conNome(new QGroupBox(this), "Frame3");
    Frame3->setTitle("Versione prodotto:");
    lbVERSIONE = conNome(new QLabel(Frame3), "lbVERSIONE");
    lbVERSIONE->setText("--");
    (new QVBoxLayout(Frame3))->addWidget(lbVERSIONE);

    frFlussoTraffico = conNome(new QGroupBox(this), "frFlussoTraffico");
    frFlussoTraffico->setTitle("Prodotto e distribuito");
    Image2 = conNome(new QLabel(frFlussoTraffico), "Image2");
    immagini::MostraImmagine(*Image2, immagini::kProduttore);
    Text2 = conNome(new QPlainTextEdit(frFlussoTraffico), "Text2");
    Text2->setReadOnly(true);
    Text2->setPlainText(QString::fromUtf8(testi::kProduttore));
    auto* produttore = new QHBoxLayout(frFlussoTraffico);
    produttore->addWidget(Image2, 0, Qt::AlignTop);
    produttore->addWidget(Text2, 1);

    cmdCHIUDI = conNome(new QPushButton(this), "cmdCHIUDI");
    cmdCHIUDI->setText("Chiudi");
    cmdCHIUDI->setDefault(true);
    // close() only hides the dialog, since it is not set to delete itself on closing; the pointer
    // kept in finestra() stays valid for the next showing.
    connect(cmdCHIUDI, &QPushButton::clicked, this, &QDialog::close);

    auto* destra = new QVBoxLayout;
    destra->addWidget(Frame3);
    destra->addWidget(frFlussoTraffico, 1);
    destra->addWidget(cmdCHIUDI, 0, Qt::AlignRight);
    auto* tutto = new QHBoxLayout(this);
    tutto->addWidget(Image1, 0, Qt::AlignTop);
    tutto->addLayout(destra, 1);

    // The version the build gives, where the box used to show only "--".
    lbVERSIONE->setText(QString::fromStdString("AnuloCAD 2014 - versione " + TestoVersione()));

    const os::WindowHandle h = os::handleOf(*this);
    // Topmost from its first showing on, as each activation makes it.
    OnTop(h, true);
    RiabilitaHostAllaChiusura(h);
}

AnuloCADInfo& AnuloCADInfo::finestra() {
    // QPointer turns null if the dialog is destroyed, for instance along with its owner, so the
    // next call builds a new one instead of returning a dangling reference. The owner is looked up
    // only at that moment.
    static QPointer<AnuloCADInfo> unica;
    if (!unica) unica = new AnuloCADInfo(os::widgetOf(FinestraAvvio()));
    return *unica;
}

void AnuloCADInfo::mostraModale(QWidget* proprietario) {
    MostraModale(os::handleOf(*this), proprietario ? os::handleOf(*proprietario) : 0);
}

bool AnuloCADInfo::event(QEvent* e) {
    // The activation is still passed on to QDialog below, so its own handling is kept.
    if (e->type() == QEvent::WindowActivate) {
        OnTop(os::handleOf(*this), true);
        setWindowTitle(testi::kTitoloProgramma);
    }
    return QDialog::event(e);
}

} // namespace anulo
