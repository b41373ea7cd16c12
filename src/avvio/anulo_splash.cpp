/*
 * Builds two click-to-close splash windows from labels and frames at fixed places, and manages the
 * one shown during the host start. MostraSplash creates that window and records it, with the
 * start-up window it belongs to, in one function-local state; NascondiSplash and SplashAttuale
 * read the same state. A click closes and deletes the window at a moment the callers do not
 * control, so the state holds it through a guarded pointer that must be tested before use.
 */
#include "avvio/anulo_splash.h"

#include "avvio/immagini.h"
#include "avvio/testi_finestre.h"
#include "avvio/versione.h"
#include "data/schema_finestre.h"
#include "platform/os/clock.h"
#include "platform/os/qt_windows.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

#include <optional>

namespace anulo {

namespace {

QLabel* etichetta(QWidget* genitore, const char* nome, const QString& testo, QRect dove) {
    auto* l = new QLabel(testo, genitore);
    l->setObjectName(nome);
    l->setGeometry(dove);
    return l;
}

QFont carattere(int pixel, bool grassetto) {
    QFont f;
    f.setPixelSize(pixel);
    f.setBold(grassetto);
    return f;
}

struct StatoSplash {
    // Turns null by itself when Qt deletes the window after a click or together with its parent; a
    // plain pointer would dangle.
    QPointer<AnuloSplashScreen2014> finestra;
    // The start-up window it was shown for: the program has one in its life.
    std::optional<os::WindowHandle> mostratoPer;
};

StatoSplash& statoSplash() {
    static StatoSplash s;
    return s;
}

} // namespace

FinestraSplash::FinestraSplash(QWidget* proprietario, const char* nome, const QString& didascalia)
    : QWidget(proprietario, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(nome);
    setWindowTitle(didascalia);
    setAttribute(Qt::WA_DeleteOnClose); // a click unloads it
}

void FinestraSplash::mousePressEvent(QMouseEvent* e) {
    // The labels take no clicks, so a click on a picture arrives here too.
    e->accept();
    close();
}

AnuloSplashScreen2014::AnuloSplashScreen2014(QWidget* proprietario)
    : FinestraSplash(proprietario, "AnuloSplashScreen2014", testi::kTitoloProgramma) {
    const int w = immagini::kSplash.larghezzaPx();
    setFixedSize(w, immagini::kSplash.altezzaPx());

    // Created first because sibling widgets stack in order of creation: the picture must lie under
    // the shapes and labels that follow.
    Sfondo = etichetta(this, "Sfondo", {}, rect());
    immagini::MostraImmagine(*Sfondo, immagini::kSplash);

    Shape1 = new QFrame(this);
    Shape1->setObjectName("Shape1");
    // The band covers y 20 to 88, and Line2 starts at 88 as its lower edge.
    Shape1->setGeometry(0, 20, w, 68);
    // An alpha of 200 out of 255 lets about a fifth of the picture show through. The selector by
    // object name limits the rule to this frame.
    Shape1->setStyleSheet("QFrame#Shape1 { background: rgba(255, 255, 255, 200); }");
    Line2 = new QFrame(this);
    Line2->setObjectName("Line2");
    Line2->setGeometry(0, 88, w, 2);
    Line2->setStyleSheet("QFrame#Line2 { background: rgb(28, 72, 128); }");

    // Label1 lies under LblInfo1, one pixel down and right: its shadow.
    Label1 = etichetta(this, "Label1", "AnuloCAD 2014", QRect(25, 25, w - 48, 32));
    Label1->setFont(carattere(26, true));
    Label1->setStyleSheet("color: rgb(160, 170, 185);");
    LblInfo1 = etichetta(this, "LblInfo1", "AnuloCAD 2014", QRect(24, 24, w - 48, 32));
    LblInfo1->setFont(carattere(26, true));
    LblInfo1->setStyleSheet("color: rgb(28, 72, 128);");
    LblInfo2 =
        etichetta(this, "LblInfo2", "Progettazione assistita rotatorie stradali in ambiente CAD",
                  QRect(24, 60, w - 48, 22));
    LblInfo2->setFont(carattere(13, false));
    LblInfo2->setStyleSheet("color: rgb(30, 40, 60);");

    Image1 = etichetta(this, "Image1", {}, {});
    immagini::MostraImmagine(*Image1, immagini::kProdotto);
    Image1->move(24, 104);

    lblVersion = etichetta(this, "lblVersion", "Version", QRect(w - 160, 280, 136, 20));
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion->hide();
    lblVersion->setText(QString::fromStdString(TestoVersione()));
}

AnuloSplashScreen::AnuloSplashScreen(QWidget* proprietario)
    : FinestraSplash(proprietario, "AnuloSplashScreen", "AnuloCAD_Splash_Screen") {
    const int w = immagini::kSplashScreen.larghezzaPx();
    const int h = immagini::kSplashScreen.altezzaPx();
    setFixedSize(w, h);

    Sfondo = etichetta(this, "Sfondo", {}, rect());
    immagini::MostraImmagine(*Sfondo, immagini::kSplashScreen);

    // Both on the picture's dark foot band.
    lbNOTADM = etichetta(this, "lbNOTADM", "Aggiornato con il D.M. 19.04.2006",
                         QRect(24, h - 36, 300, 24));
    lbNOTADM->setFont(carattere(13, true));
    lbNOTADM->setStyleSheet("color: rgb(245, 170, 40);");
    // Both foot labels keep 24 pixels from the side: here x = w - 164 plus the width 140 ends at w
    // - 24.
    lblVersion = etichetta(this, "lblVersion", "Version", QRect(w - 164, h - 36, 140, 24));
    lblVersion->setFont(carattere(13, false));
    lblVersion->setStyleSheet("color: rgb(225, 232, 242);");
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion->setText(QString::fromStdString(TestoVersione()));
}

void MostraSplash() {
    StatoSplash& s = statoSplash();
    // An empty optional equals no handle, so the first call goes on whatever FinestraAvvio
    // returns. The mark is set before the events are run, so a call arriving from one of them
    // returns here.
    if (s.mostratoPer == FinestraAvvio()) return;
    s.mostratoPer = FinestraAvvio();
    s.finestra = new AnuloSplashScreen2014(os::widgetOf(FinestraAvvio()));
    const os::WindowHandle h = os::handleOf(*s.finestra);
    os::windowList().show(h, os::ShowMode::Modeless, FinestraAvvio());
    os::clock().pumpEvents(0);
    // The events just run may include a click that closed the splash, so the pointer is tested
    // again before the handle taken earlier is used.
    if (s.finestra) OnTop(h, true);
}

void NascondiSplash() {
    // The window is hidden and not closed here, and the pointer is left alone, so SplashAttuale
    // can still return it.
    if (AnuloSplashScreen2014* f = statoSplash().finestra) os::windowList().hide(os::handleOf(*f));
}

AnuloSplashScreen2014* SplashAttuale() {
    return statoSplash().finestra;
}

} // namespace anulo
