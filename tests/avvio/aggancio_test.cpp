// Attachment to the running host: the identifier of the chosen entry, the
// host's application and active drawing taken from the running-object table,
// the two receivers bound once whatever the number of attachments, and the
// wait for a host that does not answer yet: bounded, with pauses, and the
// question once "Tempo Attesa" has run out.
#include "avvio/aggancio.h"
#include "avvio/classe_eventi.h"
#include "platform/host/running_objects.h"
#include "prova_connessione.h"

using namespace anulo;

TEST(IdentificatoreAutomazione, Tabella) {
    struct Caso {
        const char* voce;
        const char* id;
    };
    const Caso casi[] = {
        {"AutoCAD 2010 Italiano", "AutoCAD.application.18"},
        {"AutoCAD 2004", "AutoCAD.application.16"},
        {"AutoCAD 2005 - English", "AutoCAD.application.16"},
        {"AutoCAD 2013 Italiano", "AutoCAD.application.19"},
        {prova::kVoceIntegrato, "AutoCAD.application.19.1"},
        // A token at the very start counts here (the launch table passes over it).
        {"2010 AutoCAD", "AutoCAD.application.18"},
        {"Bricscad V13 - Italiano", "BricscadApp.AcadApplication.13.0"},
        {"bricscad v14x64 - english", "BricscadApp.AcadApplication.14.0"},
        // Several tokens: the first row of the table wins, not the last.
        {"Bricscad V13 2014", "AutoCAD.application.19.1"},
        {"AutoCAD 2014 2004", "AutoCAD.application.16"},
        {"AutoCAD LT", ""},
        {"", ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.voce);
        EXPECT_EQ(IdentificatoreAutomazione(c.voce), c.id);
    }
}

namespace {

class Attacco : public testing::Test {
protected:
    prova::AmbienteFinestre amb;
    cad::Application app;
    const std::string id = "AutoCAD.Application.19.1";

    void SetUp() override {
        app.Documents().Add();
        ScriviImpostazione(imp::AutoCADScelto, prova::kVoceIntegrato);
    }
    void TearDown() override { host::revokeActiveObject(id); }
    std::shared_ptr<Classe_Eventi> eventi() {
        return std::dynamic_pointer_cast<Classe_Eventi>(stato().SessioneCAD.EventiAutoCAD);
    }
};

} // namespace

TEST_F(Attacco, SenzaSceltaNonFaNulla) {
    host::registerActiveObject(id, app);
    ScriviImpostazione(imp::AutoCADScelto, "");
    EXPECT_EQ(AgganciaAutoCAD(), Aggancio::NessunaScelta);
    EXPECT_FALSE(stato().SessioneCAD.AcadApp);
    EXPECT_TRUE(stato().SessioneCAD.AcadDoc.isNull());
    EXPECT_EQ(stato().SessioneCAD.EventiAutoCAD, nullptr);
    EXPECT_EQ(app.events(), nullptr);
    EXPECT_TRUE(RichiesteFinestraHost().empty()); // not even the host window enabled
    EXPECT_TRUE(amb.messaggi->shown().empty());
}

TEST_F(Attacco, VoceSenzaIdentificatoreEUnFallimentoSegnalato) {
    host::registerActiveObject(id, app);
    ScriviImpostazione(imp::AutoCADScelto, "AutoCAD LT Italiano");
    const double inizio = amb.orologio->seconds();
    EXPECT_EQ(AgganciaAutoCAD(), Aggancio::Fallito);
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    const auto& m = amb.messaggi->shown()[0];
    EXPECT_NE(m.text.find("\"AutoCAD LT Italiano\""), std::string::npos) << m.text;
    EXPECT_EQ(m.flags, os::mb::Critical | os::mb::SystemModal);
    EXPECT_EQ(m.title, " Attenzione");
    EXPECT_FALSE(stato().SessioneCAD.AcadApp);
    EXPECT_EQ(app.events(), nullptr);
    EXPECT_EQ(amb.orologio->seconds(), inizio); // no wait for a host it cannot name
}

TEST_F(Attacco, PrendeApplicazioneEDisegnoAttivoELegaIRicevitori) {
    host::registerActiveObject(id, app);
    const double inizio = amb.orologio->seconds();
    EXPECT_EQ(AgganciaAutoCAD(), Aggancio::Fatto);
    EXPECT_EQ(amb.orologio->seconds(), inizio); // a host that answers is taken at the first try
    const auto& s = stato().SessioneCAD;
    ASSERT_TRUE(s.AcadApp);
    EXPECT_EQ(s.AcadApp->state(), app.state());
    EXPECT_EQ(s.AcadDoc, app.ActiveDocument());
    ASSERT_NE(eventi(), nullptr);
    EXPECT_EQ(app.events(), s.EventiAutoCAD);
    EXPECT_EQ(eventi()->Eventi_AutoCAD()->state(), app.state());
    ASSERT_NE(s.EventiDocumento, nullptr);
    EXPECT_EQ(s.EventiDocumento->Eventi_Documento_AutoCAD(), app.ActiveDocument());
    EXPECT_EQ(RichiesteFinestraHost(), std::vector<std::string>{"Abilita"});
    EXPECT_TRUE(amb.messaggi->shown().empty());
}

TEST_F(Attacco, DopoUnCambioDiDisegnoUnSoloAscoltatore) {
    host::registerActiveObject(id, app);
    ASSERT_EQ(AgganciaAutoCAD(), Aggancio::Fatto);
    const auto ascoltatore = stato().SessioneCAD.EventiAutoCAD;
    const auto ricevitore = stato().SessioneCAD.EventiDocumento;
    const cad::Document primo = app.ActiveDocument();
    cad::Document secondo = app.Documents().Add(); // the user opened another drawing
    ASSERT_EQ(AgganciaAutoCAD(), Aggancio::Fatto);
    ASSERT_EQ(AgganciaAutoCAD(), Aggancio::Fatto);
    EXPECT_EQ(stato().SessioneCAD.AcadDoc, secondo);
    EXPECT_EQ(stato().SessioneCAD.EventiAutoCAD, ascoltatore);
    EXPECT_EQ(stato().SessioneCAD.EventiDocumento, ricevitore);
    EXPECT_EQ(ricevitore->Eventi_Documento_AutoCAD(), secondo);
    EXPECT_EQ(app.events(), ascoltatore);

    // One listener: a command code reaches its command once.
    int volte = 0;
    RegistraComando(8, [&] { ++volte; });
    secondo.SetVariable("USERI1", cad::Value(std::int16_t{8}));
    EXPECT_EQ(volte, 1);
    EXPECT_EQ(secondo.GetVariable("USERI1").asInteger(), 0);
    EXPECT_EQ(primo.GetVariable("USERI1").asInteger(), 0);
    prova::svuotaComandi();
}

TEST_F(Attacco, UnAltroHostPrendeIlPostoDelPrimo) {
    host::registerActiveObject(id, app);
    ASSERT_EQ(AgganciaAutoCAD(), Aggancio::Fatto);
    cad::Application nuovo;
    nuovo.Documents().Add();
    host::registerActiveObject(id, nuovo); // the host was started again
    ASSERT_EQ(AgganciaAutoCAD(), Aggancio::Fatto);
    EXPECT_EQ(stato().SessioneCAD.AcadApp->state(), nuovo.state());
    EXPECT_EQ(nuovo.events(), stato().SessioneCAD.EventiAutoCAD);
    EXPECT_EQ(app.events(), nullptr); // the old host tells the program nothing more
}

TEST_F(Attacco, UnHostCheRispondeTardiVieneAtteso) {
    // Registered a little after 3 seconds; until then every try finds nothing.
    const double inizio = amb.orologio->seconds();
    amb.orologio->at(inizio + 3.01, [&] { host::registerActiveObject(id, app); });
    EXPECT_EQ(AgganciaAutoCAD(), Aggancio::Fatto);
    EXPECT_EQ(stato().SessioneCAD.AcadDoc, app.ActiveDocument());
    EXPECT_TRUE(amb.messaggi->shown().empty());
    const double trascorsi = amb.orologio->seconds() - inizio;
    EXPECT_GE(trascorsi, 3.01);
    EXPECT_LE(trascorsi, 3.01 + 0.05 + 1e-9); // taken within one short pause
    // Paused between tries: a round of events and a short pause each, not a spin.
    EXPECT_LE(amb.orologio->pumps(), 2 * (3 / 0.05) + 4);
}

TEST_F(Attacco, DopoTempoAttesaLaDomandaSiRiprovaONo) {
    ScriviImpostazione(imp::TempoAttesa, "2");
    amb.messaggi->answer(os::mb::Yes).answer(os::mb::No);
    const double inizio = amb.orologio->seconds();
    EXPECT_EQ(AgganciaAutoCAD(), Aggancio::Fallito);
    ASSERT_EQ(amb.messaggi->shown().size(), 2u);
    const auto& d = amb.messaggi->shown()[0];
    EXPECT_EQ(d.text, "Errore n° 343\r\rIl tempo di attesa del collegamento con AutoCAD "
                      "(configurato in 2 secondi) è stato superato!\r\rVerificare la corretta "
                      "installazione del software e nel caso il problema persistesse contattare "
                      "il servizio assistenza tecnica Qix\r\rDesiderate riprovare a stabilire un "
                      "collegamento con AutoCAD ?");
    EXPECT_EQ(d.flags, os::mb::YesNo | os::mb::Question | os::mb::SystemModal);
    EXPECT_EQ(d.title, " Attenzione");
    // Each question after a full wait of its own.
    const double trascorsi = amb.orologio->seconds() - inizio;
    EXPECT_GT(trascorsi, 4.0);
    EXPECT_LE(trascorsi, 5.5);
    EXPECT_FALSE(stato().SessioneCAD.AcadApp);

    // A Yes that finds the host in its next wait attaches.
    amb.messaggi->clear();
    amb.messaggi->answer(os::mb::Yes);
    const double ora = amb.orologio->seconds();
    amb.orologio->at(ora + 3, [&] { host::registerActiveObject(id, app); });
    EXPECT_EQ(AgganciaAutoCAD(), Aggancio::Fatto);
    EXPECT_EQ(amb.messaggi->shown().size(), 1u);
}

TEST_F(Attacco, TempoAttesaNonNumericoDomandaSubito) {
    for (const char* valore : {"abc", "0"}) {
        SCOPED_TRACE(valore);
        amb.messaggi->clear();
        ScriviImpostazione(imp::TempoAttesa, valore);
        amb.messaggi->answer(os::mb::No);
        const double inizio = amb.orologio->seconds();
        EXPECT_EQ(AgganciaAutoCAD(), Aggancio::Fallito);
        ASSERT_EQ(amb.messaggi->shown().size(), 1u);
        EXPECT_NE(amb.messaggi->shown()[0].text.find("(configurato in 0 secondi)"),
                  std::string::npos);
        EXPECT_LE(amb.orologio->seconds() - inizio, 0.5);
    }
}
