// The key filter, the separator fixes, the reset of empty fields and the
// distance measured with two picks.
#include "data/campi_numerici.h"
#include "prova_dati.h"

using namespace anulo;

TEST(FiltraTasto, Tabella) {
    struct Caso {
        const char* testo;
        int selInizio, selLung;
        char tasto;
        int intere, decimali;
        char separatore;
        const char* atteso;
    };
    const Caso casi[] = {
        {"123", 3, 0, '4', 3, 2, ',', "123,4"},      // integer part full: separator first
        {"123,45", 6, 0, '6', 3, 2, ',', "123,45"},   // decimals full: rejected
        {"123,45", 0, 0, '6', 3, 2, ',', "123,45"},   // wherever the caret stands
        {"12", 2, 0, '.', 3, 2, ',', "12,"},          // "." types the locale's ","
        {"12,", 3, 0, ',', 3, 2, ',', "12,"},         // a second separator: rejected
        {"12", 2, 0, ',', 3, 0, ',', "12"},           // no decimals: no separator
        {"12", 0, 2, '7', 3, 2, ',', "7"},            // selection replaced by the key
        {"12", 2, 0, 'a', 3, 2, ',', "12"},
        {"12", 2, 0, ' ', 3, 2, ',', "12"},
        {"12", 2, 0, '-', 3, 2, ',', "12"},
        {"", 0, 0, '5', 3, 2, '.', "5"},
        {"70", 2, 0, ',', 3, 2, '.', "70."},
        {"123", 3, 0, '4', 3, 0, '.', "123"},         // integer field full
        {"1,5", 3, 0, '5', 2, 1, ',', "1,5"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.testo) + " + " + c.tasto);
        CasellaNumerica cas{c.testo, c.selInizio, c.selLung, 0};
        ApplicaTasto(cas, c.tasto, c.intere, c.decimali, c.separatore);
        EXPECT_EQ(cas.testo, c.atteso);
    }
}

TEST(FiltraTasto, LunghezzaMassimaETastiDiControllo) {
    CasellaNumerica c{"12", 2, 0, 0};
    EXPECT_EQ(FiltraTasto(c, '1', 3, 2, ','), '1');
    EXPECT_EQ(c.maxLength, 6);
    FiltraTasto(c, '1', 3, 0, ',');
    EXPECT_EQ(c.maxLength, 3);
    CasellaNumerica d{"123,45", 6, 0, 0};
    EXPECT_EQ(FiltraTasto(d, 8, 3, 2, ','), 8);  // backspace passes
    EXPECT_EQ(d.testo, "123,45");
}

class CampiNumerici : public prova::ProvaDisegno {};

TEST_F(CampiNumerici, CorreggiSeparatoriConEntrambiISeparatori) {
    prova::PaginaAnelloFinta p2;
    prova::PaginaRamiFinta p3;
    p2.di = "60.5";
    p2.corsia = "8";
    p3.setTesto(CampoRami::tbLargIngresso, "4.5.1");
    p3.setTesto(CampoRami::tbCorsieUscita, "1.0");  // integer fields are not touched
    pagineProgetto() = {nullptr, &p2, &p3};
    stato().Ambiente.SeparatoreDecimale = ",";
    stato().Ambiente.SeparatoreErrato = ".";
    CorreggiSeparatoriInserimento();
    EXPECT_EQ(p2.di, "60,5");
    EXPECT_EQ(p3.testo(CampoRami::tbLargIngresso), "4,5,1");  // every one, number or not
    EXPECT_EQ(p3.testo(CampoRami::tbCorsieUscita), "1.0");
    // Under a "." locale the modification pages get the opposite fix; the design pages are left alone.
    prova::PaginaAnelloFinta m2;
    m2.di = "70,25";
    pagineModifica() = {nullptr, &m2, nullptr};
    stato().Ambiente.SeparatoreDecimale = ".";
    stato().Ambiente.SeparatoreErrato = ",";
    CorreggiSeparatoriModifica();
    EXPECT_EQ(m2.di, "70.25");
    EXPECT_EQ(p2.di, "60,5");
}

TEST(ControllaValoreNullo, Tabella) {
    const std::pair<const char*, const char*> casi[] = {
        {"", "70"}, {",", "70"}, {".", "70"}, {"0", "70"}, {"0,", "70"}, {"0.", "70"},
        {"0,0", "0,0"}, {"00", "00"}, {" 0", " 0"}, {"55", "55"},
    };
    for (const auto& [testo, atteso] : casi) {
        SCOPED_TRACE(testo);
        EXPECT_EQ(ControllaValoreNullo(testo, "70"), atteso);
    }
}

TEST_F(CampiNumerici, MisuraDistanzaRipeteEAnnulla) {
    // A failed first pick (a pick answered with a distance) asks again; a zero
    // distance asks again; the measurement comes as the host gives it.
    input->number(3.0).point({0, 0, 0}).point({0, 0, 0}).point({3, 4, 0});
    auto d = MisuraDistanza("Specificare diametro rotatoria (Primo punto): ",
                            "Specificare diametro rotatoria (Secondo punto): ");
    ASSERT_TRUE(d);
    EXPECT_DOUBLE_EQ(*d, 5.0);
    EXPECT_EQ(input->asked()[1].message, "Specificare diametro rotatoria (Primo punto): ");
    EXPECT_EQ(input->asked()[3].basePoint, (cad::Point{0, 0, 0}));
    // Escape ends it, at either prompt.
    input->cancel();
    EXPECT_FALSE(MisuraDistanza("a", "b"));
    input->point({1, 1, 0}).cancel();
    EXPECT_FALSE(MisuraDistanza("a", "b"));
    EXPECT_EQ(input->remaining(), 0u);
}

namespace {

// A host whose prompts fail for a reason that asking again cannot mend (another
// prompt already waits), after answering the first point when told to. It
// counts the prompts, so that a routine asking for ever fails the test instead
// of hanging it.
class InputOccupato : public cad::InputProvider {
public:
    explicit InputOccupato(bool rispondePunto) : rispondePunto_(rispondePunto) {}
    cad::PromptAnswer ask(const cad::PromptRequest&) override {
        if (++chiamate > 50) throw std::logic_error("prompt asked again for ever");
        if (rispondePunto_ && chiamate == 1) return cad::Point{1, 2, 0};
        throw cad::ErroreHost("un'altra richiesta è in attesa", cad::ErroreHost::Kind::Failed);
    }
    int chiamate = 0;

private:
    bool rispondePunto_;
};

} // namespace

TEST_F(CampiNumerici, MisuraDistanzaFinisceQuandoChiedereAncoraNonServe) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
    };
    auto occupato = std::make_shared<InputOccupato>(false);
    auto occupatoDopoIlPunto = std::make_shared<InputOccupato>(true);
    const Caso casi[] = {
        {"richiesta in attesa al primo punto", [&] { app.setInputProvider(occupato); }},
        {"richiesta in attesa alla distanza", [&] { app.setInputProvider(occupatoDopoIlPunto); }},
        {"nessun dispositivo di input", [&] { app.setInputProvider(nullptr); }},
        {"disegno chiuso", [&] { app.Documents().close(doc); }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        EXPECT_FALSE(MisuraDistanza("a", "b"));
    }
    EXPECT_EQ(occupato->chiamate, 1); // asked once, not again
    EXPECT_EQ(occupatoDopoIlPunto->chiamate, 2);
}
