// The per-release start with the built-in host, offscreen, over an installation
// of the test's own (the real Support, Dwt and Image folders linked in): the
// exact host command line, the installation's own Tmp emptied, the clipboard,
// the loaded note, the command-line project; the two waits with the fake clock
// and their questions; the about box and options on the codes 1 and 2.
#include "avvio/anulo_splash.h"
#include "avvio/anulocad.h"
#include "avvio/anulocad_info.h"
#include "avvio/avvio_host.h"
#include "avvio/comandi_programma.h"
#include "avvio/riga_comando_host.h"
#include "data/finestra_host.h"
#include "data/impostazioni.h"
#include "data/stato.h"
#include "platform/host/host_start.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/processes.h"
#include "platform/os/program_end.h"
#include "platform/os/qt_windows.h"
#include "prova_avvio.h"
#include "prova_host.h"
#include "support/ambiente_finestre.h"
#include "support/finestre_prova.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace anulo;

namespace {

using prova::righeComando;

constexpr const char* kNotaCaricato = "AnuloCAD caricato correttamente.\nComando:";

class AvvioPerRilascio : public prova::ProvaAvvioPerRilascio {};
} // namespace

TEST_F(AvvioPerRilascio, DalClicAllaNotaDiCaricamento) {
    std::ofstream(inst / "Tmp" / "vecchio.tmp") << "x";
    std::ofstream(inst / "Tmp" / "senza_estensione") << "x";
    // A settings value pointing elsewhere empties nothing there.
    const fs::path altrove = amb.cartella / "altrove";
    fs::create_directories(altrove / "Tmp");
    for (const char* c : {"Image", "Support", "Dwt", "CAD integrato", "Exe", "AnuloCAD 2014"})
        fs::create_symlink(inst / c, altrove / c);
    std::ofstream(altrove / "Tmp" / "da_tenere.txt") << "x";
    ScriviImpostazione(imp::AnuloCAD_Path, altrove.string() + "/");
    ScriviImpostazione(imp::Clipboard, "1");
    ScriviImpostazione(imp::TempoAttesa, "abc");

    AnuloCAD* f = nullptr;
    try {
        f = &avvia();
    } catch (const os::ProgramEnded&) {
    }
    for (const auto& m : amb.messaggi->shown())
        ADD_FAILURE() << m.text;
    ASSERT_NE(f, nullptr);
    ASSERT_NE(cad(), nullptr);

    // The exact command line the host was started with is on the clipboard
    // (the host's folder below the installation the program runs from).
    const std::string attesa = "\"" + altrove.string() + "/CAD integrato/CAD integrato.Exe\"" +
                               " /nologo /t \"" + altrove.string() +
                               "/Dwt\\AnuloCAD 2014.Dwt\" /p AnuloCAD2014";
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), attesa);
    EXPECT_TRUE(fs::is_empty(inst / "Tmp"));
    EXPECT_TRUE(fs::exists(altrove / "Tmp" / "da_tenere.txt"));
    EXPECT_EQ(LeggiImpostazione(imp::TempoAttesa), "0");
    EXPECT_EQ(LeggiImpostazione(imp::LinguaAutoCAD), "Italiano");
    EXPECT_EQ(LeggiImpostazione(imp::hWndAcad), std::to_string(os::handleOf(cad()->window())));
    EXPECT_FALSE(f->isVisible());
    // Attached, with the program's menu in the host and the note on its command line.
    ASSERT_FALSE(stato().SessioneCAD.AcadDoc.isNull());
    EXPECT_EQ(stato().SessioneCAD.AcadDoc.state(), cad()->application().ActiveDocument().state());
    EXPECT_NE(righeComando(cad()->application().ActiveDocument()).find(kNotaCaricato),
              std::string::npos);
    bool menu = false;
    for (QAction* a : cad()->window().menuBar()->actions())
        menu = menu || a->text() == "AnuloCAD 2014";
    EXPECT_TRUE(menu);
}

TEST_F(AvvioPerRilascio, RigaComandoSenzaAppunti) {
    QGuiApplication::clipboard()->setText("prima");
    AnuloCAD& f = avvia();
    ASSERT_FALSE(f.ProgrammaTerminato());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "prima");
}

TEST_F(AvvioPerRilascio, ProgettoDellaRigaDiComando) {
    const fs::path conSpazi = amb.cartella / "progetti con spazi" / "nord est.anu";
    fs::create_directories(conSpazi.parent_path());
    std::ofstream(conSpazi) << "";
    struct Caso {
        std::string riga;
        std::string progetto;
    };
    const Caso casi[] = {
        {"", ""},
        {"   ", ""},
        {" /Pqv ", ""},
        {"  " + conSpazi.string() + "  ", conSpazi.string()},
        {"\"" + conSpazi.string() + "\"", conSpazi.string()},
        {" \"" + conSpazi.string() + "\" ", conSpazi.string()},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(ProgettoDaRigaComando(c.riga), c.progetto) << c.riga;

    // A missing file: the new design opens, then the message names the file.
    int aperti = 0;
    ImpostaNuovoProgetto([&aperti]() -> PagineProgetto* {
        ++aperti;
        return nullptr;
    });
    stato().StatoComando.bNuovoProgetto = true;
    ApriProgettoDaRigaComando("\"/nessuna/cartella/sud.anu\"");
    EXPECT_EQ(aperti, 1);
    EXPECT_FALSE(stato().StatoComando.bNuovoProgetto);
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    const auto& m = amb.messaggi->shown()[0];
    EXPECT_EQ(m.text, "Il file da aprire: /nessuna/cartella/sud.anu non è stato trovato!\r\r"
                      "Verificare la corretta installazione del software e nel caso il problema "
                      "persistesse contattare il servizio assistenza tecnica Qix");
    EXPECT_EQ(m.flags, 4160);
    EXPECT_EQ(m.title, " Informazione");

    // The switch alone opens nothing.
    ApriProgettoDaRigaComando(" /Pqv");
    EXPECT_EQ(aperti, 1);
}

TEST_F(AvvioPerRilascio, AttesaDelProcessoConDomanda341) {
    stato().SessioneCAD.TipoHostScelto = TipoHost::AutoCAD;
    const std::string testo341 =
        "Errore n° 341\r\rIl tempo di attesa di rilevamento del processo AutoCAD (configurato "
        "in 0 secondi) è stato superato!\r\rVerificare la corretta installazione del software e "
        "nel caso il problema persistesse contattare il servizio assistenza tecnica "
        "Qix\r\rDesiderate riprovare a stabilire un collegamento con AutoCAD ?";
    // "0": no process at the first test, the question at once; No ends.
    amb.messaggi->answer(os::mb::No);
    EXPECT_THROW(AttendiProcessoHost(0), os::ProgramEnded);
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    EXPECT_EQ(amb.messaggi->shown()[0].text, testo341);
    EXPECT_EQ(amb.messaggi->shown()[0].flags, 4132);

    // 30 seconds, the process comes at 40: the question after about 30, Yes, then
    // the wait ends as soon as the process runs.
    std::unique_ptr<os::PseudoProcess> acad;
    const double inizio = amb.orologio->seconds();
    double domandaA = 0;
    amb.orologio->at(inizio + 40, [&] { acad = std::make_unique<os::PseudoProcess>("Acad.exe"); });
    struct Risposta : os::MessageBox {
        os::FakeClock* c;
        double* quando;
        int show(const std::string&, int, const std::string&) override {
            *quando = c->seconds();
            return os::mb::Yes;
        }
    };
    auto r = std::make_shared<Risposta>();
    r->c = amb.orologio.get();
    r->quando = &domandaA;
    {
        os::ScopedMessageBox usa(r);
        AttendiProcessoHost(30);
    }
    EXPECT_GT(domandaA - inizio, 30);
    EXPECT_LT(domandaA - inizio, 33);
    EXPECT_TRUE(acad);
    EXPECT_LT(amb.orologio->seconds() - inizio, 43);
}

TEST_F(AvvioPerRilascio, AttesaDellaFinestraConDomanda342) {
    // The host's window comes after 3 seconds, with 1 granted: the question
    // follows the search; Yes searches again and finds it at once.
    std::unique_ptr<host::RunningHost> h;
    const std::string riga = "\"" + inst.string() + "/CAD integrato/CAD integrato.Exe\" /nologo";
    amb.orologio->at(amb.orologio->seconds() + 3, [&] { h = host::startHost(riga); });
    amb.messaggi->answer(os::mb::Yes);
    AttendiFinestraHost(1);
    ASSERT_TRUE(h);
    EXPECT_EQ(stato().SessioneCAD.hWndAutoCAD, os::handleOf(h->window()));
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    EXPECT_EQ(amb.messaggi->shown()[0].text.rfind("Errore n° 342\r\r", 0), 0u);

    // No time granted: the search is late even when it finds the window at once;
    // one Yes, and the search that follows ends the wait.
    amb.messaggi->answer(os::mb::Yes);
    amb.messaggi->answer(os::mb::Yes);
    AttendiFinestraHost(-1);
    EXPECT_EQ(stato().SessioneCAD.hWndAutoCAD, os::handleOf(h->window()));
    ASSERT_EQ(amb.messaggi->shown().size(), 2u);
    EXPECT_EQ(amb.messaggi->shown()[1].text.rfind("Errore n° 342\r\r", 0), 0u);
    EXPECT_NE(amb.messaggi->shown()[1].text.find("(configurato in -1 secondi)"), std::string::npos);
    amb.messaggi->clear();

    // Late again, and No: the program ends.
    h.reset();
    amb.orologio->at(amb.orologio->seconds() + 3, [&] { h = host::startHost(riga); });
    amb.messaggi->answer(os::mb::No);
    EXPECT_THROW(AttendiFinestraHost(1), os::ProgramEnded);
    EXPECT_EQ(amb.messaggi->shown().size(), 1u);
}

TEST_F(AvvioPerRilascio, InfoEOpzioniDalMenuDelHost) {
    AnuloCAD& f = avvia();
    ASSERT_FALSE(f.ProgrammaTerminato());
    ASSERT_NE(cad(), nullptr);
    ASSERT_TRUE(ComandoRegistrato(1));
    ASSERT_TRUE(ComandoRegistrato(2));
    cad::Document d = cad()->application().ActiveDocument();

    // "Informazioni" from the program's menu: its macro runs the host command,
    // which sets USERI1 to 1; the about box comes over the host.
    QMenu* menu = nullptr;
    for (QAction* a : cad()->window().menuBar()->actions())
        if (a->text() == "AnuloCAD 2014") menu = a->menu();
    ASSERT_NE(menu, nullptr);
    QAction* info = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "Informazioni") info = a;
    ASSERT_NE(info, nullptr);
    info->trigger();
    for (int i = 0; i < 20 && !AnuloCADInfo::finestra().isVisible(); ++i)
        amb.orologio->pumpEvents(0.1);
    EXPECT_TRUE(AnuloCADInfo::finestra().isVisible());
    EXPECT_EQ(d.GetVariable("USERI1").asInteger(), 0);
    AnuloCADInfo::finestra().close();

    // Code 2: the options dialog, owned by the start-up window.
    EseguiCodiceComando(2);
    QDialog* opzioni = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == "AnuloOpzioni" && t->isVisible())
            opzioni = qobject_cast<QDialog*>(t);
    ASSERT_NE(opzioni, nullptr);
    EXPECT_EQ(opzioni->parentWidget(), &f);
    opzioni->close();
    prova::salvaFinestra(cad()->window(), "host_avvio_per_rilascio");

    // Closing the host ends the program and leaves the handshake at rest.
    EXPECT_EQ(LeggiImpostazione(imp::Secondo), "1");
    // (The host's event guard stops the end that tests throw; the real program exits there.)
    cad()->window().quit();
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "0");
    EXPECT_EQ(LeggiImpostazione(imp::Secondo), "0");
}

// "Opzioni" from the program's menu, used and closed, then chosen again: each
// opening is the window loaded anew, on its first page and the stored settings,
// however the one before was closed.
TEST_F(AvvioPerRilascio, LeOpzioniDalMenuRiapronoSullaPrimaPagina) {
    avvia();
    ASSERT_NE(cad(), nullptr);
    QAction* voce = nullptr;
    for (QAction* a : cad()->window().menuBar()->actions())
        if (a->text() == "AnuloCAD 2014")
            for (QAction* b : a->menu()->actions())
                if (b->text() == "Opzioni") voce = b;
    ASSERT_NE(voce, nullptr);
    const auto apri = [&]() -> QDialog* {
        voce->trigger();
        for (int i = 0; i < 20; ++i) {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->objectName() == "AnuloOpzioni" && t->isVisible())
                    return qobject_cast<QDialog*>(t);
            amb.orologio->pumpEvents(0.1);
        }
        return nullptr;
    };
    // Closed by "&Chiudi", by "&Applica" (which stores what was typed), by the close
    // box, and opened once more.
    std::string memorizzato = "/memorizzato";
    ScriviImpostazione(imp::UserPath1, memorizzato);
    for (const std::string chiusura : {"BtnChiudi", "BtnApplica", "", "BtnChiudi"}) {
        SCOPED_TRACE(chiusura);
        QDialog* opzioni = apri();
        ASSERT_NE(opzioni, nullptr);
        auto& pagine = prova::figlio<QTabWidget>(*opzioni, "SSTab1");
        EXPECT_EQ(pagine.currentIndex(), 0);
        EXPECT_EQ(pagine.tabText(pagine.currentIndex()).toStdString(), " Opzioni generali ");
        auto& percorso = prova::figlio<QLineEdit>(*opzioni, "PathAddizionali(0)");
        EXPECT_EQ(percorso.text().toStdString(), memorizzato);
        pagine.setCurrentIndex(3);
        percorso.setText(QString::fromStdString("/scritto " + chiusura));
        if (chiusura.empty()) {
            opzioni->close();
        } else {
            prova::figlio<QPushButton>(*opzioni, QString::fromStdString(chiusura)).click();
            if (chiusura == "BtnApplica") memorizzato = "/scritto " + chiusura;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(LeggiImpostazione(imp::UserPath1), memorizzato);
    }
}

namespace {

// Counts the splash's appearances while the start runs.
class ContaSplash : public QObject {
public:
    int mostrata = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && qobject_cast<AnuloSplashScreen2014*>(o)) ++mostrata;
        return false;
    }
};

// AutoCAD's keys as its setup leaves them, for a row the detection accepts.
struct RegistroAutoCAD : prova::ProvaHost {
    using ProvaHost::AutoCADFinto;
    using ProvaHost::pianta;
    using ProvaHost::scrivi;
    void TestBody() override {}
};

} // namespace

TEST_F(AvvioPerRilascio, ConIntroLoSplashAccompagnaLAvvioESiNasconde) {
    ScriviImpostazione(imp::Intro, "1");
    ContaSplash conta;
    qApp->installEventFilter(&conta);
    AnuloCAD& f = avvia();
    qApp->removeEventFilter(&conta);
    ASSERT_FALSE(f.ProgrammaTerminato());
    EXPECT_EQ(conta.mostrata, 1);
    ASSERT_NE(SplashAttuale(), nullptr);
    EXPECT_FALSE(SplashAttuale()->isVisible());
    EXPECT_NE(righeComando(cad()->application().ActiveDocument()).find(kNotaCaricato),
              std::string::npos);
}

TEST_F(AvvioPerRilascio, UnHostCheNonParteEUnMessaggioELaFine) {
    // AutoCAD 2014 recorded by its setup, its folder without the program.
    const fs::path cartella = amb.cartella / "AutoCAD 2014";
    fs::create_directories(cartella);
    RegistroAutoCAD::AutoCADFinto a;
    a.release = "R19.1";
    a.curVer = "ACAD-D001:410";
    a.location = cartella.string() + "/";
    a.productName = "AutoCAD 2014 - Italiano";
    const std::string chiave = RegistroAutoCAD::pianta(a);
    // Its first run left the profile storage.
    RegistroAutoCAD::scrivi(os::Hive::CurrentUser, chiave + "\\FixedProfile\\General",
                            "ProfileStorage", (amb.cartella / "profilo" / "Support").string());
    ScriviImpostazione(imp::AutoCADScelto, "AutoCAD 2014 Italiano");

    bool finito = false;
    try {
        avvia();
    } catch (const os::ProgramEnded&) {
        finito = true;
    }
    finito = finito || (w && w->ProgrammaTerminato());
    EXPECT_TRUE(finito);
    EXPECT_EQ(cad(), nullptr);
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    EXPECT_EQ(amb.messaggi->shown()[0].text,
              "Attenzione, AnuloCAD non è riuscito ad avviare l'AutoCAD selezionato.");
    EXPECT_EQ(LeggiImpostazione(imp::hWndAcad), "");
}
