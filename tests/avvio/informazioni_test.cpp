// The pictures the build draws, the about box and the splash: each picture at
// the size of its control and not blank, the version of the build, the about
// box modal over the start-up window or shown again by the host command as the
// same window, the splash shown once and closed by a click.
#include "avvio/anulo_splash.h"
#include "avvio/anulocad_info.h"
#include "avvio/immagini.h"
#include "avvio/versione.h"
#include "data/finestra_host.h"
#include "data/schema_finestre.h"
#include "platform/os/qt_windows.h"
#include "support/ambiente_finestre.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace anulo;
namespace im = anulo::immagini;

namespace {

template <class T> T* figlio(QWidget& w, const char* nome) {
    auto* c = w.findChild<T*>(nome);
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

// A label that shows its picture pixel for pixel.
void immagineAllaSuaMisura(QWidget& w, const char* nome, const im::Immagine& i) {
    SCOPED_TRACE(nome);
    auto* l = figlio<QLabel>(w, nome);
    ASSERT_NE(l, nullptr);
    const QPixmap p = l->pixmap();
    ASSERT_FALSE(p.isNull()) << i.file;
    EXPECT_EQ(p.size(), QSize(i.larghezzaPx(), i.altezzaPx()));
    EXPECT_EQ(l->size(), p.size());
}

} // namespace

TEST(Immagini, OgniImmagineAllaMisuraDelSuoControlloENonVuota) {
    prova::applicazioneQt();
    for (const auto& i : im::kTutte) {
        SCOPED_TRACE(i.file);
        EXPECT_EQ(i.larghezza % im::kTwipsPerPixel, 0);
        EXPECT_EQ(i.altezza % im::kTwipsPerPixel, 0);
        QImage img(QString::fromStdString(im::PercorsoImmagine(i)));
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), QSize(i.larghezzaPx(), i.altezzaPx()));
        // A drawing, not a flat fill: many colours and most pixels opaque.
        QSet<QRgb> colori;
        int opachi = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                colori.insert(img.pixel(x, y));
                opachi += qAlpha(img.pixel(x, y)) == 255;
            }
        EXPECT_GT(colori.size(), 50);
        EXPECT_GT(opachi, img.width() * img.height() * 3 / 4);
    }
}

TEST(Versione, DellaCostruzione) {
    const Versione v = VersioneProgramma();
    EXPECT_EQ(v.Major, 2014);
    EXPECT_EQ(TestoVersione(), std::to_string(v.Major) + "." + std::to_string(v.Minor) + "." +
                                   std::to_string(v.Revision));
    EXPECT_EQ(TestoVersione(), "2014.0.0");
}

namespace {

class Informazioni : public testing::Test {
protected:
    prova::AmbienteFinestre amb;
    QWidget avvio; // the start-up window, shown as the launcher shows it

    void SetUp() override {
        avvio.setWindowTitle("AnuloCAD 2014.0");
        avvio.resize(500, 360);
        ImpostaFinestraAvvio(os::handleOf(avvio));
    }
    static os::WindowEntry voce(QWidget& w) {
        const auto f = os::windowList().find(os::handleOf(w));
        EXPECT_TRUE(f.has_value());
        return f.value_or(os::WindowEntry{});
    }
};

} // namespace

TEST_F(Informazioni, AspettoDellaFinestraInformazioni) {
    AnuloCADInfo info;
    EXPECT_EQ(info.windowTitle(), "AnuloCAD 2014");
    EXPECT_EQ(figlio<QGroupBox>(info, "Frame3")->title(), "Versione prodotto:");
    EXPECT_EQ(figlio<QLabel>(info, "lbVERSIONE")->text().toStdString(),
              "AnuloCAD 2014 - versione " + TestoVersione());
    EXPECT_EQ(figlio<QGroupBox>(info, "frFlussoTraffico")->title(), "Prodotto e distribuito");
    const QString produttore = figlio<QPlainTextEdit>(info, "Text2")->toPlainText();
    EXPECT_TRUE(produttore.contains("Qix"));
    EXPECT_TRUE(figlio<QPlainTextEdit>(info, "Text2")->isReadOnly());
    EXPECT_EQ(figlio<QPushButton>(info, "cmdCHIUDI")->text(), "Chiudi");
    immagineAllaSuaMisura(info, "Image1", im::kProdotto);
    immagineAllaSuaMisura(info, "Image2", im::kProduttore);

    info.show();
    QCoreApplication::processEvents();
    // Nothing spills out of the window or out of its frame.
    for (QWidget* c : info.findChildren<QWidget*>()) {
        SCOPED_TRACE(c->objectName().toStdString());
        if (!c->isVisible()) continue;
        const QRect r(c->mapTo(&info, QPoint(0, 0)), c->size());
        EXPECT_TRUE(info.rect().contains(r));
    }
    // The producer's text is read whole, without scrolling.
    EXPECT_EQ(figlio<QPlainTextEdit>(info, "Text2")->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(figlio<QLabel>(info, "lbVERSIONE")->width(),
              figlio<QLabel>(info, "lbVERSIONE")->sizeHint().width());
    prova::salvaFinestra(info, "AnuloCADInfo");
}

TEST_F(Informazioni, ModaleSopraLaFinestraDiAvvioEChiusaDalPulsante) {
    avvio.show();
    AnuloCADInfo& info = AnuloCADInfo::finestra();
    EXPECT_EQ(info.parentWidget(), &avvio); // owned by the start-up window
    bool visto = false;
    prova::quandoModale<AnuloCADInfo>([&](AnuloCADInfo& w) {
        visto = true;
        EXPECT_EQ(&w, &info);
        EXPECT_TRUE(w.isModal() || w.windowModality() != Qt::NonModal);
        const auto f = voce(w);
        EXPECT_TRUE(f.topmost);
        EXPECT_EQ(f.owner, os::handleOf(avvio));
        EXPECT_EQ(w.windowHandle()->transientParent(), avvio.windowHandle());
        w.setWindowTitle("altro");
        // An activation makes it topmost and sets the caption again, and it stays open.
        QCoreApplication::sendEvent(&w, new QEvent(QEvent::WindowActivate));
        EXPECT_EQ(w.windowTitle(), "AnuloCAD 2014");
        EXPECT_TRUE(w.isVisible());
        AzzeraRichiesteFinestraHost();
        QTest::mouseClick(figlio<QPushButton>(w, "cmdCHIUDI"), Qt::LeftButton);
    });
    info.mostraModale(&avvio);
    EXPECT_TRUE(visto);
    EXPECT_FALSE(info.isVisible());
    // Closing gives the host main window back.
    EXPECT_EQ(RichiesteFinestraHost(), std::vector<std::string>{"Abilita"});
}

TEST_F(Informazioni, RiapertaDalComandoELaStessaFinestra) {
    // The host command shows it modeless over the host, topmost, owned by the
    // hidden start-up window; closed and asked for again, the same window comes back.
    AnuloCADInfo* prima = &AnuloCADInfo::finestra();
    MostraSopraHost(os::handleOf(*prima));
    ASSERT_TRUE(prima->isVisible());
    EXPECT_EQ(voce(*prima).owner, os::handleOf(avvio));
    prima->close();
    EXPECT_FALSE(prima->isVisible());

    prima->setWindowTitle("altro");
    OnTop(os::handleOf(*prima), false);
    AnuloCADInfo* dopo = &AnuloCADInfo::finestra();
    EXPECT_EQ(dopo, prima);
    MostraSopraHost(os::handleOf(*dopo));
    QCoreApplication::sendEvent(dopo, new QEvent(QEvent::WindowActivate));
    EXPECT_TRUE(dopo->isVisible());
    EXPECT_TRUE(voce(*dopo).topmost);
    EXPECT_EQ(dopo->windowTitle(), "AnuloCAD 2014");
    AzzeraRichiesteFinestraHost();
    dopo->close(); // the close box too gives the host back
    EXPECT_EQ(RichiesteFinestraHost(), std::vector<std::string>{"Abilita"});
}

TEST_F(Informazioni, AspettoDelloSplash) {
    AnuloSplashScreen2014 s;
    EXPECT_EQ(s.size(), QSize(im::kSplash.larghezzaPx(), im::kSplash.altezzaPx()));
    EXPECT_EQ(figlio<QLabel>(s, "LblInfo1")->text(), "AnuloCAD 2014");
    EXPECT_EQ(figlio<QLabel>(s, "Label1")->text(), "AnuloCAD 2014");
    EXPECT_EQ(figlio<QLabel>(s, "LblInfo2")->text(),
              "Progettazione assistita rotatorie stradali in ambiente CAD");
    auto* versione = figlio<QLabel>(s, "lblVersion");
    EXPECT_EQ(versione->text().toStdString(), TestoVersione());
    immagineAllaSuaMisura(s, "Image1", im::kProdotto);
    immagineAllaSuaMisura(s, "Sfondo", im::kSplash);
    s.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(versione->isVisible());
    for (const char* nome : {"LblInfo1", "LblInfo2"}) {
        auto* l = figlio<QLabel>(s, nome);
        EXPECT_GE(l->width(), l->sizeHint().width()) << nome; // caption not clipped
    }
    prova::salvaFinestra(s, "AnuloSplashScreen2014");
}

TEST_F(Informazioni, AspettoDelSecondoSplash) {
    AnuloSplashScreen s;
    EXPECT_EQ(s.windowTitle(), "AnuloCAD_Splash_Screen");
    EXPECT_EQ(s.size(), QSize(im::kSplashScreen.larghezzaPx(), im::kSplashScreen.altezzaPx()));
    immagineAllaSuaMisura(s, "Sfondo", im::kSplashScreen);
    EXPECT_EQ(figlio<QLabel>(s, "lbNOTADM")->text(), "Aggiornato con il D.M. 19.04.2006");
    auto* versione = figlio<QLabel>(s, "lblVersion");
    EXPECT_EQ(versione->text().toStdString(), TestoVersione());
    s.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(versione->isVisible()); // unlike the start's splash, it shows the version
    prova::salvaFinestra(s, "AnuloSplashScreen");
}

TEST_F(Informazioni, SplashMostratoUnaVoltaEChiusoDaUnClic) {
    MostraSplash();
    QPointer<AnuloSplashScreen2014> s = SplashAttuale();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isVisible());
    const auto f = voce(*s);
    EXPECT_TRUE(f.topmost);
    EXPECT_EQ(f.owner, os::handleOf(avvio));
    EXPECT_GE(amb.orologio->pumps(), 1); // the pending events ran before it went topmost

    // A click on the picture closes it for good; the start goes on and hides nothing.
    QTest::mouseClick(figlio<QLabel>(*s, "Image1"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(s);
    EXPECT_EQ(SplashAttuale(), nullptr);
    NascondiSplash();

    // Never shown a second time.
    MostraSplash();
    EXPECT_EQ(SplashAttuale(), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && qobject_cast<AnuloSplashScreen2014*>(w));
}

TEST_F(Informazioni, UnClicSulloSfondoChiudeLoSplash) {
    // Both splash windows, away from any picture but their background.
    const std::function<QWidget*()> finestre[] = {
        [this] { return new AnuloSplashScreen2014(&avvio); },
        [this] { return new AnuloSplashScreen(&avvio); },
    };
    for (const auto& nuova : finestre) {
        QPointer<QWidget> s = nuova();
        SCOPED_TRACE(s->objectName().toStdString());
        os::windowList().show(os::handleOf(*s), os::ShowMode::Modeless, os::handleOf(avvio));
        ASSERT_TRUE(s->isVisible());
        OnTop(os::handleOf(*s), true);
        EXPECT_TRUE(voce(*s).topmost);
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(400, 200));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(s);
    }
}
