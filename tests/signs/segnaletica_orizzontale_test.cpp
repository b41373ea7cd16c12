// The manual markings: the row of give-way triangles (how many, where, turned by
// the flow), a marking symbol along a picked axis, the tag, the temporary
// layer's colour, and the stop at the first host failure with its message.
#include "prova_segnali.h"

#include "signs/segnaletica_orizzontale.h"

#include <cmath>
#include <numbers>

using namespace anulo;
using prova::Risposte;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr const char* kTriangolo = "6DARE PRECEDENZA - Fig.II 432C Art.144";
constexpr const char* kFreccia = "602 FRECCIA DIRITTA - Fig.II 439 Art.147";

class Orizzontale : public prova::ProvaSegnali {
protected:
    // Flow along +Y, row along +X from the origin.
    void fila(double lunghezza, cad::Point f1 = {0, 0, 0}, cad::Point f2 = {0, 10, 0}) {
        input->point(f1).point(f2).point({0, 0, 0}).point({lunghezza, 0, 0});
    }
};

} // namespace

TEST_F(Orizzontale, FilaDiTriangoli) {
    struct Caso {
        double lunghezza;
        int quanti;
    };
    // 0.4 + 0.8 k while it does not pass the length less 0.3; the first always; 100 at most.
    const Caso casi[] = {{0.3, 1}, {0.7, 1}, {1.5, 2}, {5.0, 6}, {4.3, 5}, {80.4, 100}, {200, 100}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.lunghezza);
        for (auto& e : doc.ModelSpace().entities())
            e.Delete();
        fila(c.lunghezza);
        {
            Risposte r({"cmdSI"});
            InserisciTriangoliPrecedenza();
        }
        const auto t = blocchi(kTriangolo);
        ASSERT_EQ(static_cast<int>(t.size()), c.quanti);
        for (int i = 0; i < c.quanti; ++i) {
            EXPECT_NEAR(t[i].InsertionPoint().x, 0.4 + 0.8 * i, 1e-9);
            EXPECT_NEAR(std::remainder(t[i].Rotation(), 2 * kPi), 0, 1e-9); // flow 90° less 90°
            EXPECT_EQ(t[i].Layer(), layer::Segnaletica);
            EXPECT_EQ(tag(t[i]),
                      std::make_pair(std::string("AnuloCADsegnaletica"), std::string("QIX")));
        }
        EXPECT_FALSE(doc.Layers().contains(layer::NonUtilizzare));
    }
    EXPECT_TRUE(messaggi->shown().empty());
}

TEST_F(Orizzontale, RotazioneDalFlussoDirezioneDaInizioEFine) {
    // Flow reversed: every triangle turned by 180°; row from E back to S: same turn.
    fila(2.0, {0, 10, 0}, {0, 0, 0});
    {
        Risposte r({"cmdNO", "cmdSI"});
        input->point({0, 10, 0}).point({0, 0, 0}).point({5, 5, 0}).point({3, 5, 0});
        InserisciTriangoliPrecedenza();
        EXPECT_EQ(r.mostrate(), 2);
    }
    const auto t = blocchi(kTriangolo);
    ASSERT_EQ(t.size(), 2u); // "No" erased the first pass's two
    EXPECT_NEAR(t[0].InsertionPoint().x, 4.6, 1e-9);
    EXPECT_NEAR(t[1].InsertionPoint().x, 3.8, 1e-9);
    for (const auto& b : t)
        EXPECT_NEAR(std::abs(std::remainder(b.Rotation(), 2 * kPi)), kPi, 1e-9);
    EXPECT_EQ(input->remaining(), 0u);
}

TEST_F(Orizzontale, SimboloLungoLAsse) {
    input->point({2, 3, 0}).point({12, 3, 0});
    {
        Risposte r({"", "cmdSI"}); // the close box asks again
        input->point({2, 3, 0}).point({2, 13, 0});
        InserisciSimboloSegnaletica(anulo::stato().Ambiente.PercorsoApp + "dwg\\segnali\\" +
                                    kFreccia + ".dwg");
    }
    const auto b = blocchi(kFreccia);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].InsertionPoint(), (cad::Point{2, 3, 0}));
    EXPECT_NEAR(std::remainder(b[0].Rotation(), 2 * kPi), 0, 1e-9); // along +Y: no turn
    EXPECT_EQ(b[0].XScaleFactor(), 1);
    EXPECT_EQ(tag(b[0]).second, "QIX");
    // Along +X the symbol turns by -90°.
    input->point({0, 0, 0}).point({5, 0, 0});
    {
        Risposte r({"cmdCAMBIA"});
        InserisciSimboloSegnaletica(anulo::stato().Ambiente.PercorsoApp + "dwg\\segnali\\" +
                                    kFreccia + ".dwg");
    }
    // "Cambia segnale" took it back; the temporary layer stays, in the markings' colour.
    EXPECT_EQ(blocchi(kFreccia).size(), 1u);
    EXPECT_EQ(doc.Layers().Item(layer::NonUtilizzare).color(), 10);
    EXPECT_EQ(doc.Layers().Item(layer::Segnaletica).color(), 41);
}

TEST_F(Orizzontale, TagDellaSegnaletica) {
    cad::Entity l = doc.ModelSpace().AddLine({0, 0, 0}, {1, 0, 0});
    for (const std::string t : {"NO", "no", "ALTRO"}) {
        ScriviXDataSegnaletica(l, t);
        EXPECT_EQ(tag(l).second, t == "NO" ? "QIX" : t);
    }
}

TEST_F(Orizzontale, UnErroreInterrompeConIlSuoMessaggio) {
    // Escape at the start point: message, nothing inserted, no answer asked.
    input->point({0, 0, 0}).point({0, 10, 0}).cancel();
    {
        Risposte r({});
        InserisciTriangoliPrecedenza();
    }
    ASSERT_EQ(messaggi->shown().size(), 1u);
    EXPECT_EQ(messaggi->shown()[0].text.rfind("Errore n° 3", 0), 0u) << messaggi->shown()[0].text;
    EXPECT_TRUE(blocchi().empty());

    // The library drawing can no longer be read at the fourth triangle: the
    // three laid stay on the temporary layer, and the next answer of any
    // insertion finds them there.
    messaggi->clear();
    auto caricatore = doc.state()->blockFileLoader;
    int letture = 0;
    doc.state()->blockFileLoader = [&](cad::DocumentState& d, const std::string& file) {
        if (++letture == 4)
            throw cad::ErroreHost("impossibile leggere il file", cad::ErroreHost::Kind::NotFound);
        return caricatore(d, file);
    };
    fila(5.0);
    {
        Risposte r({});
        InserisciTriangoliPrecedenza();
    }
    ASSERT_EQ(messaggi->shown().size(), 1u);
    EXPECT_EQ(messaggi->shown()[0].text, "Errore n° 4\rimpossibile leggere il file");
    EXPECT_EQ(messaggi->shown()[0].flags, os::mb::OkOnly | os::mb::Critical);
    const auto t = blocchi(kTriangolo);
    ASSERT_EQ(t.size(), 3u);
    for (const auto& b : t)
        EXPECT_EQ(b.Layer(), layer::NonUtilizzare);
    doc.state()->blockFileLoader = caricatore;
    input->point({0, 0, 0}).point({1, 0, 0});
    {
        Risposte r({"cmdSI"});
        InserisciSimboloSegnaletica(anulo::stato().Ambiente.PercorsoApp + "dwg\\segnali\\" +
                                    kFreccia + ".dwg");
    }
    EXPECT_EQ(suLayer(layer::Segnaletica).size(), 4u);
}
