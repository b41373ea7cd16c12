// The listener and the command dispatch on the built-in host: each code run
// from its host command as the menu runs it, with what it attaches, the
// command it runs, USERI1 and the host main window it leaves; a code whose
// command is not registered; a repeated command; the variable's name in any
// case; the user guide of code 3; drawings opened or created bringing the
// host window to the front.
#include "avvio/aggancio.h"
#include "avvio/classe_eventi.h"
#include "avvio/crea_toolbar.h"
#include "prova_connessione.h"

#include <QTest>
#include <QToolButton>

#include <fstream>

using namespace anulo;
namespace fs = std::filesystem;

namespace {

class Comandi : public prova::ProvaConnessione {
protected:
    void SetUp() override {
        ProvaConnessione::SetUp();
        ASSERT_EQ(AgganciaAutoCAD(), Aggancio::Fatto);
        AzzeraRichiesteFinestraHost();
    }
    std::shared_ptr<Classe_Eventi> eventi() {
        return std::dynamic_pointer_cast<Classe_Eventi>(stato().SessioneCAD.EventiAutoCAD);
    }
    // What the menu item of the command does.
    void esegui(const char* comandoHost) { finestra().runMacro(MacroComando(comandoHost)); }
};

} // namespace

TEST_F(Comandi, TabellaDeiCodici) {
    // A window for each code that shows one, an action that records for the others.
    QWidget finestre[11];
    std::vector<int> eseguiti;
    std::vector<bool> agganciatoDurante;
    bool erroreScelta = false;
    for (int c : {1, 2, 5, 6, 7, 8}) {
        finestre[c].setWindowTitle(QString("Finestra %1").arg(c));
        RegistraFinestraComando(c, [&, c] {
            eseguiti.push_back(c);
            agganciatoDurante.push_back(stato().SessioneCAD.AcadApp.has_value());
            return os::handleOf(finestre[c]);
        });
    }
    for (int c : {3, 4, 9, 10}) {
        RegistraComando(c, [&, c] {
            eseguiti.push_back(c);
            agganciatoDurante.push_back(stato().SessioneCAD.AcadApp.has_value());
            if (c == 9) stato().SelezioneRotatoria.bErroreSelezione = erroreScelta;
            if (c == 10) AbilitaFinestraHost(false); // whatever the recover command left
        });
    }
    struct Caso {
        const char* comandoHost;
        int codice;
        bool aggancia;
        int useri1Dopo;
        bool hostAbilitato;
        bool erroreScelta = false;
    };
    const Caso casi[] = {
        {"AnuloInfo", 1, false, 0, false},
        {"AnuloOpzioni", 2, false, 0, false},
        {"AnuloPdf", 3, false, 0, true},
        {"AnuloInserisci", 4, true, 4, false},
        {"AnuloSegnaletica", 5, true, 0, false},
        {"AnuloComputo", 6, true, 0, false},
        {"AnuloParticolari", 7, true, 0, false},
        {"AnuloVerifiche", 8, false, 0, false},
        {"AnuloModifica", 9, true, 0, false, false}, // the first modification page is on screen
        {"AnuloModifica", 9, true, 0, true, true},   // the pick failed
        {"AnuloRecupera", 10, true, 0, true},
        {"AnuloRipristina", 10, true, 0, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.comandoHost);
        // Not attached before: what the code attaches shows in AcadApp.
        stato().SessioneCAD.AcadApp.reset();
        finestra().setInputEnabled(true);
        eseguiti.clear();
        agganciatoDurante.clear();
        erroreScelta = c.erroreScelta;
        const auto ascoltatore = stato().SessioneCAD.EventiAutoCAD;

        esegui(c.comandoHost);

        EXPECT_EQ(eseguiti, std::vector<int>{c.codice});
        EXPECT_EQ(agganciatoDurante, std::vector<bool>{c.aggancia});
        EXPECT_EQ(stato().SessioneCAD.AcadApp.has_value(), c.aggancia);
        EXPECT_EQ(useri1(), c.useri1Dopo);
        EXPECT_EQ(finestra().isInputEnabled(), c.hostAbilitato);
        EXPECT_EQ(stato().SessioneCAD.EventiAutoCAD, ascoltatore);
        if (c.codice <= 8 && c.codice != 3 && c.codice != 4) {
            const QWidget& w = finestre[c.codice];
            EXPECT_TRUE(w.isVisible());
            EXPECT_FALSE(w.isModal());
            const auto f = os::windowList().find(os::handleOf(finestre[c.codice]));
            ASSERT_TRUE(f);
            EXPECT_TRUE(f->topmost);
            EXPECT_EQ(f->owner, os::handleOf(avvio));
            // Closing it gives the host back.
            finestre[c.codice].close();
            EXPECT_TRUE(finestra().isInputEnabled());
        }
        // The code 4 stays in the drawing: the next one starts from 0 in any case.
        attivo().SetVariable("USERI1", cad::Value(std::int16_t{0}));
    }
    EXPECT_TRUE(amb.messaggi->shown().empty());
}

TEST_F(Comandi, CodiceSenzaComandoNonFaNulla) {
    RegistraComando(4, [] { ADD_FAILURE() << "another code ran"; });
    stato().SessioneCAD.AcadApp.reset();
    for (const char* c : {"AnuloInfo", "AnuloOpzioni", "AnuloSegnaletica", "AnuloVerifiche",
                          "AnuloModifica", "AnuloRecupera"}) {
        SCOPED_TRACE(c);
        const int codice = finestra().hostCommands().find(c)->value;
        ASSERT_FALSE(ComandoRegistrato(codice));
        esegui(c);
        EXPECT_EQ(useri1(), codice); // not reset
        EXPECT_TRUE(finestra().isInputEnabled());
        EXPECT_FALSE(stato().SessioneCAD.AcadApp); // not attached
    }
    EXPECT_TRUE(RichiesteFinestraHost().empty());
    EXPECT_TRUE(amb.messaggi->shown().empty());
    for (const auto& f : os::windowList().windows())
        EXPECT_TRUE(!f.visible || f.handle == os::handleOf(finestra())) << f.title;
}

TEST_F(Comandi, SoloUSERI1InOgniScritturaEValoriFuoriProtocollo) {
    int volte = 0;
    RegistraComando(8, [&] { ++volte; });
    Classe_Eventi& l = *eventi();
    for (const char* nome : {"USERI1", "Useri1", "useri1", "uSeRi1"})
        l.Eventi_AutoCAD_SysVarChanged(nome, cad::Value(std::int16_t{8}));
    EXPECT_EQ(volte, 4);
    // Other variables, other values and other kinds change nothing, USERI1 included.
    attivo().SetVariable("USERI1", cad::Value(std::int16_t{11}));
    attivo().SetVariable("USERI2", cad::Value(std::int16_t{8}));
    l.Eventi_AutoCAD_SysVarChanged("USERI1", cad::Value(std::int16_t{0}));
    l.Eventi_AutoCAD_SysVarChanged("USERI1", cad::Value(8.5));
    l.Eventi_AutoCAD_SysVarChanged("USERI1", cad::Value("8"));
    l.Eventi_AutoCAD_SysVarChanged("USERI11", cad::Value(std::int16_t{8}));
    EXPECT_EQ(volte, 4);
    EXPECT_EQ(useri1(), 11);
    // A real 8.0, as automation may pass it, is the code 8.
    l.Eventi_AutoCAD_SysVarChanged("USERI1", cad::Value(8.0));
    EXPECT_EQ(volte, 5);
}

TEST_F(Comandi, InserisciRipetutoConUSERI1GiaAQuattro) {
    int avvii = 0;
    RegistraComando(4, [&] { ++avvii; });
    CreaToolbar();
    host::Toolbar& barra = *stato().SessioneCAD.BarraAnulo;
    auto* pulsante =
        qobject_cast<QToolButton*>(barra.toolbar()->widgetForAction(barra.Item(0).action()));
    ASSERT_NE(pulsante, nullptr);
    QTest::mouseClick(pulsante, Qt::LeftButton);
    EXPECT_EQ(avvii, 1);
    EXPECT_EQ(useri1(), 4);
    EXPECT_FALSE(finestra().isInputEnabled());
    // The user cancels page 1 (the host comes back) and asks again: USERI1 is still 4.
    AbilitaFinestraHost(true);
    QTest::mouseClick(pulsante, Qt::LeftButton);
    EXPECT_EQ(avvii, 2);
    EXPECT_EQ(useri1(), 4);
}

TEST_F(Comandi, UnComandoCheFallisceLasciaComunqueHostEUSERI1) {
    RegistraComando(10, [] { throw std::runtime_error("recupero interrotto"); });
    AbilitaFinestraHost(false);
    EXPECT_THROW(EseguiCodiceComando(10), std::runtime_error);
    EXPECT_TRUE(finestra().isInputEnabled());
    // Through the host the failure stays on the host's side of the event.
    RegistraComando(5, [] { throw std::runtime_error("archivio non aperto"); });
    esegui("AnuloSegnaletica");
    EXPECT_EQ(useri1(), 0);
    EXPECT_FALSE(finestra().isInputEnabled());
}

TEST_F(Comandi, AggancioFallitoNonEsegueIlComando) {
    RegistraComando(9, [] { ADD_FAILURE() << "the command ran without its drawing"; });
    ScriviImpostazione(imp::AutoCADScelto, "CAD sconosciuto");
    AbilitaFinestraHost(false);
    esegui("AnuloModifica");
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    EXPECT_EQ(useri1(), 0);
    EXPECT_TRUE(finestra().isInputEnabled());
}

TEST_F(Comandi, GuidaUtente) {
    // An installation of the test's own that holds the guide.
    const fs::path inst = amb.cartella / "AnuloCAD 2014";
    fs::create_directories(inst / "Help");
    std::ofstream(inst / "Help" / "UserGuide.Pdf") << "%PDF-1.4\n";
    stato().Ambiente.PercorsoApp = inst.string() + "/";
    RegistraComandiConnessione();
    ASSERT_TRUE(ComandoRegistrato(3));
    esegui("AnuloPdf");
    EXPECT_EQ(amb.shell->opened,
              std::vector<std::string>{(inst / "Help" / "UserGuide.Pdf").string()});
    EXPECT_EQ(RichiesteFinestraHost(),
              (std::vector<std::string>{"Disabilita", "Abilita", "AttivaAutoCAD"}));
    EXPECT_TRUE(finestra().isInputEnabled());
    EXPECT_EQ(useri1(), 0);
    EXPECT_TRUE(amb.messaggi->shown().empty());

    // Without the guide: the message, and the host is given back all the same.
    fs::remove(inst / "Help" / "UserGuide.Pdf");
    esegui("AnuloPdf");
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    EXPECT_NE(amb.messaggi->shown()[0].text.find("UserGuide.Pdf non è stato trovato!"),
              std::string::npos);
    EXPECT_TRUE(finestra().isInputEnabled());
    EXPECT_EQ(amb.shell->opened.size(), 1u);
}

TEST_F(Comandi, DisegnoApertoOCreatoPortaAvantiIlHost) {
    QWidget altra;
    altra.setWindowTitle("Altra finestra");
    altra.show();
    os::windowList().activate(os::handleOf(altra));
    ASSERT_TRUE(finestra().newDrawing());
    EXPECT_EQ(RichiesteFinestraHost(), std::vector<std::string>{"AttivaAutoCAD"});
    EXPECT_EQ(os::windowList().windows().front().handle, os::handleOf(finestra()));

    os::windowList().activate(os::handleOf(altra));
    const fs::path file = amb.cartella / "pianta.dxf";
    ASSERT_TRUE(finestra().saveDrawingAs(attivo(), file.string()));
    ASSERT_TRUE(finestra().openDrawing(file.string()));
    EXPECT_EQ(RichiesteFinestraHost(),
              (std::vector<std::string>{"AttivaAutoCAD", "AttivaAutoCAD"}));
    EXPECT_EQ(os::windowList().windows().front().handle, os::handleOf(finestra()));
}
