// The roundabout record: its layout for 3 to 7 arms, the group codes each
// builder leaves, the validity rule and records from drawings that lie.
#include "data/xdata_rotatoria.h"
#include "prova_dati.h"
#include "support/locale_c.h"

using namespace anulo;

namespace {

class Record : public prova::ProvaDati {
protected:
    void SetUp() override {
        ProvaDati::SetUp();
        p1.nomeProg = "Rotonda";
        p1.localita = "Centro";
        p1.comune = "Comune di Prova";
        p2.di = "60,5";
        pagineProgetto() = {&p1, &p2, nullptr};
        auto& r = stato().DatiRamo;
        for (int i = 1; i <= 7; ++i) {
            r.LargIngresso[i] = 4.5 + i;
            r.CorsieUscita[i] = static_cast<std::int16_t>(i % 2 + 1);
            r.AsseX1[i] = 100.0 * i;
        }
    }
    const std::vector<cad::Value>& valori() const { return *stato().XDataRotatoria.ValoriXDataRotatoria; }
    const std::vector<std::int16_t>& codici() const { return stato().XDataRotatoria.TipiXDataRotatoria; }

    prova::PaginaGeneraleFinta p1;
    prova::PaginaAnelloFinta p2;
};

} // namespace

TEST_F(Record, DimensioniELayoutPerTreASetteRami) {
    for (int n = 3; n <= 7; ++n) {
        SCOPED_TRACE(n);
        p1.numRami = std::to_string(n);
        PreparaDatiXData();
        const std::size_t attesi = 19 + 17 * static_cast<std::size_t>(n);
        EXPECT_EQ(stato().XDataRotatoria.UltimoIndiceXData, static_cast<int>(attesi) - 1);
        ASSERT_EQ(valori().size(), attesi);
        ASSERT_EQ(codici().size(), attesi);
        EXPECT_EQ(valori()[0], cad::Value("AnuloCAD - Rotonda"));
        EXPECT_EQ(valori()[3], cad::Value(std::to_string(n)));
        EXPECT_EQ(valori()[11], cad::Value("60,5"));  // the box's text, unconverted
        EXPECT_EQ(valori()[18], cad::Value("Ramo G"));  // all seven names whatever n is
        for (int i = 1; i <= n; ++i) {
            const std::size_t b = 19 + 17 * static_cast<std::size_t>(i - 1);
            EXPECT_EQ(valori()[b], cad::Value(4.5 + i));
            EXPECT_EQ(valori()[b + 5], valori()[11]);  // the diameter again in every block
            EXPECT_EQ(valori()[b + 12], cad::Value(static_cast<std::int16_t>(i % 2 + 1)));
            EXPECT_EQ(valori()[b + 13], cad::Value(100.0 * i));
        }
        EXPECT_TRUE(RecordValido(valori()));
    }
    // Exit lanes of arm 2 sit at index 48 as a 16-bit integer.
    EXPECT_TRUE(valori()[48].isInt16());
}

TEST_F(Record, CodiciLasciatiDaOgniBuilder) {
    p1.numRami = "4";
    PreparaDatiXData();
    auto codiceDi = [&](std::size_t i) { return codici().at(i); };
    EXPECT_EQ(codiceDi(0), 1001);
    EXPECT_EQ(codiceDi(6), 1000);
    EXPECT_EQ(codiceDi(9), 1040);
    EXPECT_EQ(codiceDi(40), 1040);
    // The arm-block refresh: 7..11 back to 1000, the blocks 1040.
    AggiornaDatiRamiXData();
    EXPECT_EQ(codiceDi(9), 1000);
    EXPECT_EQ(codiceDi(40), 1040);
    EXPECT_EQ(stato().XDataRotatoria.UltimoIndiceXData, 86);
    // The fixed-part refresh: 7..11 are 1040 again, the blocks 1000.
    prova::PaginaGeneraleFinta m1;
    prova::PaginaAnelloFinta m2;
    m1.nomeProg = "Nome cambiato";
    m1.comune = "Altro comune";
    m2.corsia = "9";
    pagineModifica() = {&m1, &m2, nullptr};
    PreparaDatiXData_MODIFICA();
    EXPECT_EQ(codiceDi(9), 1040);
    EXPECT_EQ(codiceDi(40), 1000);
    // The project name changed on the page does not reach values 0 and 6.
    EXPECT_EQ(valori()[0], cad::Value("AnuloCAD - Rotonda"));
    EXPECT_EQ(valori()[6], cad::Value("Rotonda"));
    EXPECT_EQ(valori()[5], cad::Value("Altro comune"));
    EXPECT_EQ(valori()[7], cad::Value("9"));
}

TEST_F(Record, NumeroDiRamiNonValidoNonScriveOltreLaLista) {
    p1.numRami = "8";
    PreparaDatiXData();
    EXPECT_EQ(stato().XDataRotatoria.UltimoIndiceXData, 0);
    EXPECT_TRUE(valori().empty());
    // A record read from a drawing that claims more arms than it holds: the
    // arm-block refresh writes only what the list has.
    std::vector<cad::Value> corto(75, cad::Value("x"));
    corto[3] = cad::Value("7");
    stato().XDataRotatoria.ValoriXDataRotatoria = corto;
    AggiornaDatiRamiXData();
    EXPECT_EQ(valori().size(), 75u);
    EXPECT_EQ(codici().size(), 75u);
    EXPECT_EQ(valori()[70], cad::Value(stato().DatiRamo.LargIngresso[4]));  // arm 4's block, cut short
    EXPECT_EQ(valori()[74], cad::Value(stato().DatiRamo.RaggioIngresso[4]));
    // A count that is no arm count, however large, refreshes no block.
    for (const char* n : {"1e300", "-1e300", "9", "2,5"}) {
        SCOPED_TRACE(n);
        std::vector<cad::Value> lungo(140, cad::Value("x"));
        lungo[3] = cad::Value(n);
        stato().XDataRotatoria.ValoriXDataRotatoria = lungo;
        AggiornaDatiRamiXData();
        EXPECT_EQ(stato().XDataRotatoria.UltimoIndiceXData, 0);
        EXPECT_EQ(valori()[19], cad::Value("x"));
    }
    // An empty record survives both refreshes.
    stato().XDataRotatoria.ValoriXDataRotatoria.reset();
    PreparaDatiXData_MODIFICA();
    AggiornaDatiRamiXData();
    EXPECT_TRUE(valori().empty());
}

TEST(RecordValidita, Tabella) {
    auto lista = [](std::size_t n, const std::string& app, const std::string& nome) {
        std::vector<cad::Value> v(n, cad::Value(""));
        v[0] = cad::Value(app);
        if (n > 6) v[6] = cad::Value(nome);
        return v;
    };
    struct Caso {
        const char* perche;
        std::vector<cad::Value> v;
        bool atteso;
    };
    const Caso casi[] = {
        {"70 values, name matches", lista(70, "AnuloCAD - Rotonda", "Rotonda"), true},
        {"letter case differs", lista(70, "AnuloCAD - Rotonda", "rotonda"), false},
        {"69 values", lista(69, "AnuloCAD - Rotonda", "Rotonda"), false},
        {"a two-value tag", lista(2, "AnuloCAD - Rotonda", ""), false},
        {"138 values", lista(138, "AnuloCAD - R", "R"), true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.perche);
        EXPECT_EQ(RecordValido(c.v), c.atteso);
    }
}

TEST_F(Record, LetturaDaUnDisegnoAccettaTestiOReali) {
    p1.numRami = "3";
    p2.corsia = "7,5";
    PreparaDatiXData();
    std::vector<cad::Value> v = valori();
    // Read in an Italian session, as the modify and recover commands read it.
    LocaleC italiano(LocaleC::kItaliano);
    auto r = LeggiRecordRotatoria(v);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->numRami, 3);
    EXPECT_DOUBLE_EQ(r->largCorsiaAnello, 7.5);
    EXPECT_DOUBLE_EQ(r->diametro, 60.5);
    EXPECT_DOUBLE_EQ(r->rami[2].valori[0], 6.5);
    EXPECT_DOUBLE_EQ(r->rami[3].valori[5], 60.5);
    // Values written as reals by another version read the same.
    v[7] = cad::Value(7.5);
    EXPECT_DOUBLE_EQ(LeggiRecordRotatoria(v)->largCorsiaAnello, 7.5);
}

TEST_F(Record, RecordOstiliRifiutati) {
    p1.numRami = "5";
    PreparaDatiXData();
    const std::vector<cad::Value> buono = valori();
    ASSERT_TRUE(LeggiRecordRotatoria(buono));
    struct Caso {
        const char* perche;
        std::function<void(std::vector<cad::Value>&)> guasta;
    };
    const Caso casi[] = {
        {"arm count 9", [](auto& v) { v[3] = cad::Value("9"); }},
        {"arm count not a number", [](auto& v) { v[3] = cad::Value("cinque"); }},
        {"arm count 2", [](auto& v) { v[3] = cad::Value(std::int16_t{2}); }},
        {"arm count 1e300", [](auto& v) { v[3] = cad::Value("1e300"); }},
        {"fewer values than 5 arms need", [](auto& v) { v.resize(100); }},
        {"a text where a real belongs", [](auto& v) { v[19 + 17 + 4] = cad::Value("raggio"); }},
        {"a ring width that is no number", [](auto& v) { v[8] = cad::Value("1,2,3"); }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.perche);
        std::vector<cad::Value> v = buono;
        c.guasta(v);
        EXPECT_FALSE(LeggiRecordRotatoria(v));
    }
    // 120 values claiming 7 arms (138 needed).
    std::vector<cad::Value> v = buono;
    v.resize(120, cad::Value(1.0));
    v[3] = cad::Value("7");
    EXPECT_FALSE(LeggiRecordRotatoria(v));
}

// The name of a record becomes an application name, a file name and message text.
TEST(NomeProgettoDalDisegno, SeparatoriControlliELunghezza) {
    struct Caso {
        std::string nome;
        const char* motivo; // nullptr: usable
    };
    const Caso casi[] = {
        {"Rotonda Nord", nullptr},
        {std::string(64, 'x'), nullptr},
        {"", "vuoto"},
        {"   ", "vuoto"},
        {std::string(65, 'x'), "più lungo di 64 caratteri"},
        {"a/b", "separatore di percorso"},
        {"a\\b", "separatore di percorso"},
        {"a\tb", "caratteri di controllo"},
        {std::string("a\x7F", 2), "caratteri di controllo"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::string m = MotivoNomeProgettoNonValido(c.nome);
        if (c.motivo)
            EXPECT_NE(m.find(c.motivo), std::string::npos) << m;
        else
            EXPECT_EQ(m, "");
    }
    // Characters, not bytes: 64 accented letters are two bytes each.
    std::string accentate;
    for (int i = 0; i < 64; ++i) accentate += "è";
    EXPECT_EQ(MotivoNomeProgettoNonValido(accentate), "");
    EXPECT_NE(MotivoNomeProgettoNonValido(accentate + "è"), "");
}
