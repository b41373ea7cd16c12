// The host window as the program's routines reach it: the trace of the calls,
// the rule that recognises a host's main window, the search over the real
// windows of the process, the wait with its limit, and activation and
// enabling through the real actions.
#include "data/finestra_host.h"
#include "data/impostazioni.h"
#include "platform/cad/application.h"
#include "platform/host/host_window.h"
#include "platform/os/qt_windows.h"
#include "support/ambiente_finestre.h"

#include <gtest/gtest.h>

#include <memory>

using namespace anulo;

TEST(FinestraHost, AzioniInstallateERegistro) {
    AzzeraRichiesteFinestraHost();
    ImpostaAzioniFinestraHost({});
    // Nothing installed: the calls are only recorded.
    AttivaAutoCAD();
    AbilitaFinestraHost(false);
    EXPECT_EQ(RichiesteFinestraHost(), (std::vector<std::string>{"AttivaAutoCAD", "Disabilita"}));

    int attivazioni = 0;
    std::vector<bool> abilitazioni;
    ImpostaAzioniFinestraHost({[&] { ++attivazioni; }, [&](bool a) { abilitazioni.push_back(a); }});
    AbilitaFinestraHost(true);
    AttivaAutoCAD();
    AbilitaFinestraHost(false);
    EXPECT_EQ(attivazioni, 1);
    EXPECT_EQ(abilitazioni, (std::vector<bool>{true, false}));
    EXPECT_EQ(RichiesteFinestraHost().size(), 5u);
    EXPECT_EQ(RichiesteFinestraHost()[2], "Abilita");

    ImpostaAzioniFinestraHost({});
    AzzeraRichiesteFinestraHost();
    EXPECT_TRUE(RichiesteFinestraHost().empty());
}

TEST(RegolaFinestraHost, PerTipoDiRigaENonPerIlNomeDelDisegno) {
    using R = os::WindowRole;
    struct Caso {
        TipoHost tipo;
        R ruolo;
        const char* titolo;
        bool preso;
    };
    const Caso casi[] = {
        // The built-in host: its own main window, whatever the drawing is called.
        {TipoHost::Integrato, R::HostMain, "AnuloCAD - CAD integrato - [Testo.dxf]", true},
        {TipoHost::Integrato, R::HostMain, "AnuloCAD - CAD integrato - [/home/u/Text/Contesto.dxf]",
         true},
        {TipoHost::Integrato, R::Program, "AutoCAD 2014 - [Disegno1.dwg]", false},
        {TipoHost::Integrato, R::Foreign, "AutoCAD 2014 - [Disegno1.dwg]", false},
        // AutoCAD: the product part of the title only.
        {TipoHost::AutoCAD, R::Foreign, "AutoCAD 2014 - [Disegno1.dwg]", true},
        {TipoHost::AutoCAD, R::Foreign, "AutoCAD 2014 - [Testo.dwg]", true},
        {TipoHost::AutoCAD, R::Foreign, "AutoCAD 2014 - [Contesto.dwg]", true},
        {TipoHost::AutoCAD, R::Foreign, "AutoCAD 2014 - [C:\\Text\\Pianta.dwg]", true},
        {TipoHost::AutoCAD, R::Foreign, "Autodesk AutoCAD 2014    TESTO stradale.dwg", true},
        {TipoHost::AutoCAD, R::Foreign, "AutoCAD 2008 - STUDENT VERSION - [Disegno1.dwg]", true},
        {TipoHost::AutoCAD, R::Foreign, "AutoCAD 2014", true},
        {TipoHost::AutoCAD, R::Foreign, "  AutoCAD Map 3D 2014  ", true},
        {TipoHost::AutoCAD, R::Foreign, "AutoCAD Text Window - Disegno1.dwg", false},
        {TipoHost::AutoCAD, R::Foreign, "Finestra di testo di AutoCAD - Disegno1.dwg", false},
        {TipoHost::AutoCAD, R::Foreign, "AutoCAD - Wikipedia - Mozilla Firefox", false},
        {TipoHost::AutoCAD, R::Foreign, "AutoCAD 2014 - [a.dwg] - Ricerca Google - Chromium",
         false},
        {TipoHost::AutoCAD, R::Foreign, "Guida di AutoCAD 2014", false},
        {TipoHost::AutoCAD, R::Foreign, "AutoCAD", false}, // a box of the host, not its window
        {TipoHost::AutoCAD, R::Foreign, "AutoCAD Alert", false},
        {TipoHost::AutoCAD, R::Foreign, "", false},
        {TipoHost::AutoCAD, R::Program, "AutoCAD 2014 - [Disegno1.dwg]", false}, // our own box
        {TipoHost::AutoCAD, R::HostMain, "AnuloCAD - CAD integrato - [Disegno1.dxf]", false},
        {TipoHost::AutoCAD, R::Foreign, "BricsCAD V13 - [Disegno1.dwg]", false},
        // BricsCAD: the same rule with its own name.
        {TipoHost::BricsCAD, R::Foreign, "BricsCAD V13 - [Testo.dwg]", true},
        {TipoHost::BricsCAD, R::Foreign, "Bricscad - [Disegno1]", true},
        {TipoHost::BricsCAD, R::Foreign, "BricsCAD\xC2\xAE V12 - [Contesto.dwg]", true},
        {TipoHost::BricsCAD, R::Foreign, "AutoCAD 2014 - [Disegno1.dwg]", false},
        {TipoHost::BricsCAD, R::Foreign, "Manuale BricsCAD - Mozilla Firefox", false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.titolo);
        os::WindowEntry f;
        f.handle = 1;
        f.role = c.ruolo;
        f.title = c.titolo;
        EXPECT_EQ(FinestraDelHost(c.tipo, f), c.preso) << int(c.tipo);
    }
}

namespace {

// A built-in host window showing a drawing with a name of our choice.
struct HostAperto {
    cad::Application app;
    std::unique_ptr<host::HostWindow> w;
    explicit HostAperto(const std::string& disegno) {
        w = std::make_unique<host::HostWindow>(app);
        app.Documents().Add().Name(disegno);
        w->synchronize();
        w->show();
    }
    os::WindowHandle handle() { return os::handleOf(*w); }
};

std::unique_ptr<QWidget> finestra(const char* titolo) {
    auto f = std::make_unique<QWidget>();
    f->setWindowTitle(titolo);
    f->show();
    return f;
}

} // namespace

TEST(CercaFinestraAutoCAD, LaFinestraDelHostIntegratoSottoLeAltre) {
    prova::AmbienteFinestre amb;
    HostAperto host("Testo.dxf");
    ASSERT_NE(host.w->title().find("Testo.dxf"), std::string::npos) << host.w->title();
    // Windows of the program above it whose titles name AutoCAD.
    auto passaggio = finestra("AutoCAD 2014 - [Disegno1.dwg]");
    auto vuota = finestra("   ");
    EXPECT_NE(os::windowList().windows().front().handle, host.handle());

    EnumeraFinestre(CercaFinestraAutoCAD);
    EXPECT_EQ(stato().SessioneCAD.hWndAutoCAD, host.handle());
    EXPECT_EQ(stato().SessioneCAD.TitoloAutoCAD, host.w->title());

    // For an AutoCAD row, neither the built-in host nor the program's own windows count.
    stato().SessioneCAD.hWndAutoCAD = 0;
    stato().SessioneCAD.TipoHostScelto = TipoHost::AutoCAD;
    EnumeraFinestre(CercaFinestraAutoCAD);
    EXPECT_EQ(stato().SessioneCAD.hWndAutoCAD, 0u);
}

TEST(CercaFinestraAutoCAD, SiFermaAllaPrimaEDiceSeAndareAvanti) {
    prova::AmbienteFinestre amb;
    HostAperto host("Disegno1.dxf");
    auto sopra = finestra("AnuloCAD 2014 - Opzioni");
    EXPECT_TRUE(CercaFinestraAutoCAD(os::handleOf(*sopra), 0)); // go on
    EXPECT_FALSE(CercaFinestraAutoCAD(host.handle(), 0));       // found: stop
    EXPECT_TRUE(CercaFinestraAutoCAD(0, 0));                    // no such window
    std::vector<os::WindowHandle> visitate;
    EnumeraFinestre(
        [&](os::WindowHandle h, std::int32_t p) {
            EXPECT_EQ(p, 7);
            visitate.push_back(h);
            return h != host.handle();
        },
        7);
    ASSERT_FALSE(visitate.empty());
    EXPECT_EQ(visitate.back(), host.handle());
    EXPECT_EQ(visitate.front(), os::windowList().windows().front().handle);
}

TEST(AttendiAutoCAD, LimiteLettoERiscrittoPoiMessaggioEFine) {
    struct Caso {
        const char* valore; // nullptr: not stored
        const char* scritto;
        double secondi; // until the end of the program
    };
    const Caso casi[] = {
        {"0", "0", 1},       // one search, a one-second pause, then the end
        {"abc", "0", 1},     // not a number: 0, and "0" written back
        {nullptr, "20", 41}, // the default: 21 searches in about 41 seconds
        {" 2,5 ", "2", 5},   // rounded, halves to the even one
        {"3.5", "4", 9},     {"-3", "-3", 1}, {"99999", "32767", 65535}, // 16 bits at most
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.valore ? c.valore : "(nessuno)");
        prova::AmbienteFinestre amb;
        if (c.valore) ScriviImpostazione(imp::SecondiAttesaEseguibile, c.valore);
        const double inizio = amb.orologio->seconds();
        EXPECT_THROW(AttendiAutoCAD(), os::ProgramEnded);
        EXPECT_NEAR(amb.orologio->seconds() - inizio, c.secondi, 1e-9);
        EXPECT_EQ(LeggiImpostazione(imp::SecondiAttesaEseguibile), c.scritto);
        ASSERT_EQ(amb.messaggi->shown().size(), 1u);
        EXPECT_EQ(amb.messaggi->shown()[0].text,
                  "ATTENZIONE - Rilevamento di AutoCAD non avvenuto nei tempi previsti, AnuloCAD "
                  "sarà terminato prematuramente.");
        EXPECT_EQ(amb.messaggi->shown()[0].flags, 16);
        EXPECT_EQ(amb.messaggi->shown()[0].title, " Informazione");
        EXPECT_EQ(stato().SessioneCAD.hWndAutoCAD, 0u);
    }
}

TEST(AttendiAutoCAD, TrovaLaFinestraCheArrivaDuranteLAttesa) {
    prova::AmbienteFinestre amb;
    std::unique_ptr<HostAperto> host;
    const double inizio = amb.orologio->seconds();
    amb.orologio->at(inizio + 4.5, [&] { host = std::make_unique<HostAperto>("Disegno1.dxf"); });
    AttendiAutoCAD();
    ASSERT_TRUE(host);
    EXPECT_EQ(stato().SessioneCAD.hWndAutoCAD, host->handle());
    // It opened during the third round's first pause; the fourth round's search finds it.
    EXPECT_NEAR(amb.orologio->seconds() - inizio, 6.0, 1e-9);
    EXPECT_TRUE(amb.messaggi->shown().empty());
    EXPECT_EQ(LeggiImpostazione(imp::SecondiAttesaEseguibile), "20");
    EXPECT_EQ(stato().Ambiente.InizioAttesa, inizio + 5.0); // the last pause began then
}

TEST(AttivaAutoCAD, ConIlHostApertoNessunaPausaEFinestraDavanti) {
    prova::AmbienteFinestre amb;
    HostAperto host("Testo.dxf");
    auto pagina = finestra("FASE 1");
    stato().SessioneCAD.hWndAutoCAD = 12345; // a stale handle: searched again
    AttivaAutoCAD();
    EXPECT_EQ(amb.orologio->pumps(), 0);
    EXPECT_EQ(stato().SessioneCAD.hWndAutoCAD, host.handle());
    EXPECT_EQ(os::windowList().windows().front().handle, host.handle());

    // Enabling works on the window found.
    AbilitaFinestraHost(false);
    EXPECT_FALSE(host.w->isInputEnabled());
    EXPECT_FALSE(os::windowList().find(host.handle())->enabled);
    AbilitaFinestraHost(true);
    EXPECT_TRUE(host.w->isInputEnabled());
    EXPECT_EQ(RichiesteFinestraHost(),
              (std::vector<std::string>{"AttivaAutoCAD", "Disabilita", "Abilita"}));
}

TEST(Attendi, PompaGliEventiSulOrologioFinchéNonÈPassatoIlTempo) {
    prova::AmbienteFinestre amb;
    const double inizio = amb.orologio->seconds();
    Attendi(2);
    EXPECT_EQ(stato().Ambiente.InizioAttesa, inizio);
    EXPECT_NEAR(amb.orologio->seconds(), inizio + 2, 1e-9);
    EXPECT_EQ(amb.orologio->pumps(), 8); // steps of a quarter of a second
    Attendi(0);
    EXPECT_EQ(amb.orologio->pumps(), 8);
}
