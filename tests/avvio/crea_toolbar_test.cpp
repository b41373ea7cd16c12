// The program's menu and toolbar built in the built-in host and read back from
// it: labels, macros, separators, pictures, the menu's place in the menu bar,
// the toolbar's place from the settings, and the failures that are reported
// instead of leaving the user without commands unawares. Also the picture of
// the host window with the menu open and the toolbar docked.
#include "avvio/aggancio.h"
#include "avvio/crea_toolbar.h"
#include "platform/host/menus.h"
#include "prova_connessione.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <map>

using namespace anulo;
namespace fs = std::filesystem;

namespace {

class Barra : public prova::ProvaConnessione {
protected:
    void SetUp() override {
        ProvaConnessione::SetUp();
        ASSERT_EQ(AgganciaAutoCAD(), Aggancio::Fatto);
    }
    host::PopupMenu menuAnulo() {
        host::MenuBar barra = finestra().MenuBar();
        return barra.Item(barra.Count() - 1);
    }
    void impostaBarra(const char* left, const char* top, const char* dock) {
        const auto scrivi = [](const Impostazione& i, const char* v) {
            if (v) ScriviImpostazione(i, v);
        };
        scrivi(imp::Left, left);
        scrivi(imp::Top, top);
        scrivi(imp::DockStatus, dock);
    }
};

std::string macro(const char* comando) {
    return std::string("\x03\x03") + comando + " ";
}

} // namespace

TEST_F(Barra, MenuEBarraLettiDalHost) {
    const int menuPrima = finestra().MenuBar().Count();
    const EsitoToolbar esito = CreaToolbar();
    EXPECT_TRUE(esito.menu);
    EXPECT_TRUE(esito.barra);
    EXPECT_TRUE(esito.comandiMancanti.empty());
    EXPECT_EQ(esito.vociFunzionanti, 20);
    EXPECT_TRUE(esito.comandiDisponibili());
    EXPECT_TRUE(amb.messaggi->shown().empty());

    // The menu: last on the menu bar, fourteen entries.
    ASSERT_EQ(finestra().MenuBar().Count(), menuPrima + 1);
    host::PopupMenu menu = menuAnulo();
    EXPECT_EQ(menu.Name(), "AnuloCAD 2014");
    ASSERT_EQ(menu.Count(), 14);
    // The toolbar: kept, visible, docked at the top where the host puts a new one.
    ASSERT_NE(stato().SessioneCAD.BarraAnulo, nullptr);
    host::Toolbar barra = *stato().SessioneCAD.BarraAnulo;
    EXPECT_EQ(barra.Name(), "AnuloCAD 2014");
    EXPECT_TRUE(barra.Visible());
    EXPECT_EQ(barra.DockStatus(), host::acToolbarDockTop);
    ASSERT_EQ(barra.Count(), 14);

    struct Atteso {
        const char* etichetta; // null: separator
        const char* menu;
        const char* barra;
        const char* piccola;
        const char* grande;
    };
    const Atteso attesi[14] = {
        {"Inserisci rotatoria", "AnuloInserisci", "AnuloInserisci", "Icona_01", "Icona_01"},
        {},
        {"Modifica rotatoria", "AnuloModifica", "AnuloModifica", "Icona_10", "Icona_01"},
        {"Recupera rotatoria", "AnuloRipristina", "AnuloRecupera", "Icona_11", "Icona_01"},
        {},
        {"Archivio segnaletica", "AnuloSegnaletica", "AnuloSegnaletica", "Icona_02", "Icona_02"},
        {"Computo segnaletica", "AnuloComputo", "AnuloComputo", "Icona_03", "Icona_03"},
        {},
        {"Archivio particolari", "AnuloParticolari", "AnuloParticolari", "Icona_04", "Icona_04"},
        {},
        {"Verifiche D.M. 19.04.06", "AnuloVerifiche", "AnuloVerifiche", "Icona_05", "Icona_05"},
        {"Informazioni", "AnuloInfo", "AnuloInfo", "Icona_07", "Icona_07"},
        {"Guida PDF", "AnuloPdf", "AnuloPdf", "Icona_08", "Icona_08"},
        {"Opzioni", "AnuloOpzioni", "AnuloOpzioni", "Icona_09", "Icona_09"},
    };
    const std::string cartella = stato().Ambiente.PercorsoApp;
    std::map<std::string, QImage> figure; // by file, each read once
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        const Atteso& a = attesi[i];
        host::PopupMenuItem voce = menu.Item(i);
        host::ToolbarItem pulsante = barra.Item(i);
        ASSERT_EQ(voce.isSeparator(), a.etichetta == nullptr);
        ASSERT_EQ(pulsante.isSeparator(), a.etichetta == nullptr);
        if (!a.etichetta) continue;
        EXPECT_EQ(voce.Label(), a.etichetta);
        EXPECT_EQ(voce.Macro(), macro(a.menu));
        EXPECT_EQ(pulsante.Name(), a.etichetta);
        EXPECT_EQ(pulsante.HelpString(), a.etichetta);
        EXPECT_EQ(pulsante.Macro(), macro(a.barra));
        EXPECT_EQ(pulsante.smallBitmap(), cartella + "Support\\" + a.piccola + ".bmp");
        EXPECT_EQ(pulsante.largeBitmap(), cartella + "Support\\" + a.grande + ".bmp");
        // The button shows its own small picture, a 16x16 BMP of 24 bits a pixel.
        const QString file = QString::fromStdString(cartella + "Support/" + a.piccola + ".bmp");
        QImageReader lettore(file, "bmp");
        const QImage piccola = lettore.read();
        ASSERT_FALSE(piccola.isNull()) << file.toStdString();
        EXPECT_EQ(piccola.size(), QSize(16, 16));
        EXPECT_FALSE(piccola.hasAlphaChannel());
        const QImage mostrata = pulsante.action()->icon().pixmap(16, 16).toImage();
        EXPECT_EQ(mostrata.convertToFormat(QImage::Format_RGB32),
                  piccola.convertToFormat(QImage::Format_RGB32));
        figure[a.piccola] = piccola.convertToFormat(QImage::Format_RGB32);
    }
    // Ten commands, ten pictures none of which is another's.
    ASSERT_EQ(figure.size(), 10u);
    for (auto i = figure.begin(); i != figure.end(); ++i)
        for (auto j = std::next(i); j != figure.end(); ++j)
            EXPECT_NE(i->second, j->second) << i->first << " = " << j->first;
}

TEST_F(Barra, IlPulsanteAnnullaPrimaDelComando) {
    ASSERT_TRUE(CreaToolbar().barra);
    QApplication::processEvents();
    QToolBar* strumenti = stato().SessioneCAD.BarraAnulo->toolbar();
    QAction* info = nullptr;
    for (QAction* a : strumenti->actions())
        if (a->text() == "Informazioni") info = a;
    ASSERT_NE(info, nullptr);
    QWidget* pulsante = strumenti->widgetForAction(info);
    ASSERT_NE(pulsante, nullptr);
    ASSERT_TRUE(pulsante->isVisible());

    // Twice, as a user clicks it again: each click cancels, then runs the command.
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        attivo().SetVariable("USERI1", cad::Value(std::int16_t(0)));
        QTest::mouseClick(pulsante, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(useri1(), 1); // the host command ran
        const QStringList righe =
            finestra().commandLine().historyText().split('\n', Qt::SkipEmptyParts);
        ASSERT_GE(righe.size(), 2);
        EXPECT_EQ(righe[righe.size() - 2].toStdString(), "*Annulla*");
        EXPECT_EQ(righe.back().toStdString(), "Comando: AnuloInfo");
    }
    const std::string file =
        (prova::cartellaArtefatti("finestre") / "host_pulsante_annulla_comando.png").string();
    EXPECT_TRUE(finestra().grab().save(QString::fromStdString(file))) << file;
}

TEST_F(Barra, PosizioneEAggancioDalleImpostazioni) {
    struct Caso {
        const char* nome;
        const char* left;
        const char* top;
        const char* dock;
        int lato;
        bool posizione = false; // floating at (x, y)
        int x = 0, y = 0;
    };
    const Caso casi[] = {
        {"prima volta", nullptr, nullptr, nullptr, host::acToolbarDockTop, false},
        {"a sinistra", "0", "0", "2", host::acToolbarDockLeft, false},
        {"in basso", "10", "20", "1", host::acToolbarDockBottom, false},
        {"a destra", "-999", "-999", "3", host::acToolbarDockRight, false},
        {"libera", "0", "40", "4", host::acToolbarFloating, true, 0, 40},
        {"libera 12,5", "12,5", "41.5", "4", host::acToolbarFloating, true, 12, 42},
        {"lato 7", "5", "5", "7", host::acToolbarDockTop, false},
        {"non memorizzato", "5", "5", "-1", host::acToolbarDockTop, false},
        // A damaged settings file costs the place, never the buttons.
        {"rovinato", "abc", "", "x", host::acToolbarDockTop, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        impostaBarra(c.left, c.top, c.dock);
        const EsitoToolbar esito = CreaToolbar();
        EXPECT_TRUE(esito.barra);
        host::Toolbar barra = *stato().SessioneCAD.BarraAnulo;
        EXPECT_EQ(barra.Count(), 14);
        EXPECT_EQ(barra.DockStatus(), c.lato);
        if (c.posizione) {
            EXPECT_EQ(barra.Left(), c.x);
            EXPECT_EQ(barra.Top(), c.y);
        }
        // Nothing is looked for from an earlier start: the next one is another toolbar.
        delete barra.toolbar();
        delete menuAnulo().menu();
        QApplication::processEvents();
    }
    // Floating where no screen is (the monitor it was left on taken away): back
    // on the main screen, its buttons within reach.
    const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& [left, top] : {std::pair{"5000", "4000"}, std::pair{"-3000", "-3000"}}) {
        SCOPED_TRACE(left);
        impostaBarra(left, top, "4");
        CreaToolbar();
        host::Toolbar fuori = *stato().SessioneCAD.BarraAnulo;
        EXPECT_EQ(fuori.DockStatus(), host::acToolbarFloating);
        EXPECT_EQ(QPoint(fuori.Left(), fuori.Top()), schermo.topLeft());
        delete fuori.toolbar();
        delete menuAnulo().menu();
        QApplication::processEvents();
    }
    // A Left of -999 counts as not stored: floating, the toolbar stays where it was.
    impostaBarra("-999", "-999", "4");
    CreaToolbar();
    host::Toolbar barra = *stato().SessioneCAD.BarraAnulo;
    EXPECT_EQ(barra.DockStatus(), host::acToolbarFloating);
    EXPECT_NE(barra.Left(), -999);
    EXPECT_NE(barra.Top(), -999);
    EXPECT_TRUE(amb.messaggi->shown().empty());
}

TEST_F(Barra, ImmagineMancanteSegnalataIlMenuFunziona) {
    // An installation whose Support folder lacks the pictures.
    const fs::path inst = amb.cartella / "AnuloCAD 2014";
    fs::create_directories(inst / "Support");
    stato().Ambiente.PercorsoApp = inst.string() + "/";
    const EsitoToolbar esito = CreaToolbar();
    EXPECT_TRUE(esito.menu);
    EXPECT_FALSE(esito.barra);
    EXPECT_TRUE(esito.comandiDisponibili());
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    const auto& m = amb.messaggi->shown()[0];
    EXPECT_NE(
        m.text.find("Barra degli strumenti \"AnuloCAD 2014\": immagine bitmap non leggibile: \"" +
                    (inst / "Support" / "Icona_01.bmp").string() + "\""),
        std::string::npos)
        << m.text;
    EXPECT_EQ(m.text.find("Nessun comando"), std::string::npos);
    EXPECT_EQ(m.title, " Attenzione");
    EXPECT_EQ(menuAnulo().Count(), 14);
    // What was built stays: the first button, without its picture.
    EXPECT_EQ(stato().SessioneCAD.BarraAnulo->Count(), 1);
}

TEST_F(Barra, SenzaComandiDelHostNessunComandoDisponibile) {
    // A host whose support path holds no definitions: items that run nothing.
    host::HostCommandLine riga;
    riga.executable = (amb.cartella / "CAD integrato.Exe").string();
    host::HostStartOptions opzioni;
    opzioni.show = false;
    host::HostProfile profilo;
    profilo.supportFolders = {amb.cartella.string()};
    profilo.templateFolder = amb.cartella.string();
    auto vuoto = std::make_unique<host::RunningHost>(cad::Application(), riga, profilo, opzioni);
    ASSERT_EQ(AgganciaAutoCAD(), Aggancio::Fatto);
    ASSERT_EQ(stato().SessioneCAD.AcadApp->state(), vuoto->application().state());

    const EsitoToolbar esito = CreaToolbar();
    EXPECT_TRUE(esito.menu);
    EXPECT_TRUE(esito.barra);
    EXPECT_EQ(esito.comandiMancanti.size(), 11u);
    EXPECT_EQ(esito.vociFunzionanti, 0);
    EXPECT_FALSE(esito.comandiDisponibili());
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    const std::string& t = amb.messaggi->shown()[0].text;
    EXPECT_NE(t.find("Comandi non definiti nel CAD: AnuloInserisci, AnuloModifica, "
                     "AnuloRipristina"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("Nessun comando di AnuloCAD può essere eseguito."), std::string::npos);
}

TEST_F(Barra, SenzaAggancioNienteEUnMessaggio) {
    stato().SessioneCAD.AcadApp.reset();
    const EsitoToolbar esito = CreaToolbar();
    EXPECT_FALSE(esito.menu);
    EXPECT_FALSE(esito.barra);
    EXPECT_FALSE(esito.comandiDisponibili());
    EXPECT_EQ(stato().SessioneCAD.BarraAnulo, nullptr);
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    EXPECT_NE(amb.messaggi->shown()[0].text.find("non è collegato al CAD"), std::string::npos);
}

TEST_F(Barra, Aspetto) {
    finestra().resize(1100, 700);
    // Docked on the left, as a user may keep it: the open menu hides none of its buttons.
    ScriviImpostazione(imp::DockStatus, "2");
    ASSERT_EQ(CreaToolbar().vociFunzionanti, 20);
    QApplication::processEvents();
    QMenu* menu = menuAnulo().menu();
    QMenuBar* barraMenu = finestra().menuBar();
    const QRect voce = barraMenu->actionGeometry(menu->menuAction());
    menu->popup(barraMenu->mapToGlobal(voce.bottomLeft()));
    menu->setActiveAction(menu->actions().at(2));
    QApplication::processEvents();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(stato().SessioneCAD.BarraAnulo->DockStatus(), host::acToolbarDockLeft);
    EXPECT_TRUE(stato().SessioneCAD.BarraAnulo->toolbar()->isVisible());

    // The open menu is a window of its own: drawn over the host where it stands.
    QPixmap quadro = finestra().grab();
    {
        QPainter p(&quadro);
        p.drawPixmap(finestra().mapFromGlobal(menu->pos()), menu->grab());
    }
    const std::string file =
        (prova::cartellaArtefatti("finestre") / "host_menu_anulocad.png").string();
    EXPECT_TRUE(quadro.save(QString::fromStdString(file))) << file;
    menu->hide();

    // The toolbar eight times over, pixel for pixel, to judge its 16-pixel pictures.
    QToolBar* strumenti = stato().SessioneCAD.BarraAnulo->toolbar();
    const QImage barra = strumenti->grab().toImage();
    const std::string ingrandita =
        (prova::cartellaArtefatti("finestre") / "barra_anulocad_x8.png").string();
    EXPECT_TRUE(barra.scaled(barra.size() * 8, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .save(QString::fromStdString(ingrandita)))
        << ingrandita;
}
