/*
 * Builds the question window, shows it modally and turns the pressed button into a number. Each
 * click goes through rispondi, which stores the value twice, in the window for this showing and in
 * the static behind Risposta() for the run, and then closes the window. ChiediRisposta disables
 * the host first and reads the window's own value after the modal loop.
 */
#include "signs/frm_risposta.h"

#include "data/finestra_host.h"
#include "data/schema_finestre.h"
#include "platform/os/qt_windows.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace anulo {

namespace {

// Twips to pixels at 96 dpi.
constexpr int px(int twips) {
    // Integer division drops the remainder: 4575 twips give 305 pixels, 350 give 23.
    return twips / 15;
}

} // namespace

int& Risposta() {
    static int valore = 0;
    return valore;
}

FrmRISPOSTA::FrmRISPOSTA(QWidget* proprietario) : QDialog(proprietario) {
    setObjectName("frmRISPOSTA");
    setWindowTitle("AnuloCAD 2014");
    setSizeGripEnabled(false);
    resize(px(4575), px(1215));

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(px(240), px(120), px(360), px(360));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));

    Label1 = new QLabel("La segnaletica è stata disegnata correttamente?", this);
    Label1->setObjectName("Label1");
    // In this font the question is wider than the label's 3495 twips: it wraps
    // in two lines over the space above the buttons, beside the icon.
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label1->setGeometry(px(840), px(60), px(4575 - 840 - 120), px(660 - 60));

    cmdSI = new QPushButton("Si", this);
    cmdSI->setObjectName("cmdSI");
    cmdSI->setGeometry(px(720), px(720), px(855), px(350));
    cmdNO = new QPushButton("No", this);
    cmdNO->setObjectName("cmdNO");
    cmdNO->setGeometry(px(1680), px(720), px(855), px(350));
    cmdCAMBIA = new QPushButton("Cambia segnale", this);
    cmdCAMBIA->setObjectName("cmdCAMBIA");
    cmdCAMBIA->setGeometry(px(2760), px(720), px(1575), px(350));
    // Push buttons in a QDialog are auto-default unless told otherwise; with both flags off, Enter
    // has no default button to press.
    for (QPushButton* b : {cmdSI, cmdNO, cmdCAMBIA}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // "Cambia segnale" first: it has the focus when the window opens.
    setTabOrder(cmdCAMBIA, cmdSI);
    setTabOrder(cmdSI, cmdNO);
    cmdCAMBIA->setFocus();

    connect(cmdSI, &QPushButton::clicked, this, [this] { rispondi(kRispostaSi); });
    connect(cmdNO, &QPushButton::clicked, this, [this] { rispondi(kRispostaNo); });
    connect(cmdCAMBIA, &QPushButton::clicked, this, [this] { rispondi(kRispostaCambia); });

    RiabilitaHostAllaChiusura(os::handleOf(*this));
}

void FrmRISPOSTA::rispondi(int valore) {
    risposta_ = valore;
    Risposta() = valore;
    close();
}

int ChiediRisposta(os::WindowHandle proprietario) {
    // The host is given back by the window's closing, which the constructor has arranged, so
    // nothing here enables it again.
    AbilitaFinestraHost(false);
    FrmRISPOSTA finestra;
    const os::WindowHandle h = os::handleOf(finestra);
    OnTop(h, true);
    MostraModale(h, proprietario);
    // 0 means that no button was pressed. Risposta() then still holds an earlier answer, which is
    // why it is not read here.
    return finestra.risposta() ? finestra.risposta() : kRispostaNo;
}

} // namespace anulo
