// Drawings of other programs as their CAD draws them, each checked on the
// window's picture against where its entities must be: entities in their own
// planes (references mirrored in plan, lines, polylines, texts, solids,
// hatches, a tilted polyline and circle), splines from their control points
// and fit points, wide polylines, leaders and multileaders, multilines,
// meshes, mirrored texts, multi-line texts with a background, a wipeout over
// many small entities, hatches bounded exactly, the attributes of a multiple
// insert. Each drawing opens as it is and is saved unchanged for ezdxf.
#include "vista_prova.h"

#include "platform/cad/test_dxf_support.h"
#include "platform/host/aci.h"
#include "support/esegui_comando.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The drawing saved by the window under another name and read back by ezdxf:
// every entity, table entry and group as the original holds it.
void salvatoComeLetto(Vista& v, const char* file) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(v.app.ActiveDocument().isModified()) << "un disegno sano non va riparato";
    const fs::path dir = prova::cartellaArtefatti("vista_come_il_cad");
    const fs::path salvato = dir / file;
    ASSERT_TRUE(v.w->saveDrawingAs(v.app.ActiveDocument(), salvato.string()));
    const auto esito = dxftest::ezdxf({"compare", fixture(file), salvato.string()});
    ASSERT_EQ(esito.status, 0) << esito.all();
    const auto c = esito.of("compared");
    ASSERT_EQ(c.size(), 1u) << esito.all();
    EXPECT_EQ(c[0][2], "0") << esito.all();
}

// A number as Python prints it, whatever the session's decimal separator.
double numero(const std::string& testo) {
    double v = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), v);
    EXPECT_TRUE(errore == std::errc() && fine == testo.data() + testo.size()) << testo;
    return v;
}

// Points ezdxf works out for the drawing (see ezdxf_vista.py), by colour.
struct CurvaAttesa {
    int colore = 0;
    std::vector<cad::Point> punti;
};
std::vector<CurvaAttesa> curveDiEzdxf(const char* comando, const char* file) {
    const fs::path script = fs::path(__FILE__).parent_path() / "ezdxf_vista.py";
    int esito = -1;
    const auto righe = prova::eseguiRecord(prova::python() + " '" + script.string() + "' " +
                                               comando + " '" + fixture(file) + "'",
                                           esito);
    EXPECT_EQ(esito, 0);
    std::vector<CurvaAttesa> out;
    for (const auto& r : righe) {
        if (r.size() < 3) continue;
        CurvaAttesa c;
        c.colore = std::stoi(r[0]);
        for (std::size_t i = 1; i < r.size(); ++i) {
            const auto virgola = r[i].find(',');
            c.punti.push_back(
                {numero(r[i].substr(0, virgola)), numero(r[i].substr(virgola + 1)), 0});
        }
        out.push_back(std::move(c));
    }
    return out;
}

QColor colore(int aci) {
    return QColor::fromRgb(host::aciColor(aci).rgb());
}

double distanzaDaSegmento(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double l2 = QPointF::dotProduct(d, d);
    const double t = l2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / l2, 0.0, 1.0) : 0.0;
    const QPointF q = a + t * d;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

// How a curve of the drawing shows: the points of the curve with no ink of its
// colour within `entro` pixels, and the ink of that colour (within `dove`)
// farther than `entro` from the curve.
struct Scarto {
    int puntiSenzaInchiostro = 0, puntiVisti = 0;
    int inchiostroFuori = 0, inchiostro = 0;
};
Scarto scartoDallaCurva(const QImage& img, const Vista& v, const std::vector<cad::Point>& curva,
                        QColor c, QRect dove, double entro) {
    Scarto s;
    std::vector<QPointF> schermo;
    for (const cad::Point& p : curva)
        schermo.push_back(v.schermo(p.x, p.y));
    for (const QPointF& q : schermo) {
        if (!img.rect().adjusted(3, 3, -3, -3).contains(q.toPoint())) continue;
        ++s.puntiVisti;
        if (!coloreVicino(img, q, c, static_cast<int>(std::ceil(entro)), 0.3))
            ++s.puntiSenzaInchiostro;
    }
    dove = dove.intersected(img.rect());
    for (int y = dove.top(); y <= dove.bottom(); ++y)
        for (int x = dove.left(); x <= dove.right(); ++x) {
            if (!pixelDiColore(img.pixelColor(x, y), c, 0.5)) continue;
            ++s.inchiostro;
            double d = 1e9;
            const QPointF p(x + 0.5, y + 0.5);
            for (std::size_t i = 0; i + 1 < schermo.size(); ++i)
                d = std::min(d, distanzaDaSegmento(p, schermo[i], schermo[i + 1]));
            if (d > entro + 0.75) ++s.inchiostroFuori;
        }
    return s;
}

// Pixels of the colour along a column (or a row) of the picture, between two
// points of the drawing: the thickness of a band drawn across it.
int spessoreVerticale(const QImage& img, const Vista& v, QColor c, double x, double y0, double y1) {
    const int px = static_cast<int>(std::floor(v.schermo(x, 0).x()));
    int a = static_cast<int>(v.schermo(x, std::max(y0, y1)).y()),
        b = static_cast<int>(v.schermo(x, std::min(y0, y1)).y());
    int n = 0;
    for (int y = std::max(a, 0); y <= std::min(b, img.height() - 1); ++y)
        if (pixelDiColore(img.pixelColor(px, y), c, 0.5)) ++n;
    return n;
}
int spessoreOrizzontale(const QImage& img, const Vista& v, QColor c, double y, double x0,
                        double x1) {
    const int py = static_cast<int>(std::floor(v.schermo(0, y).y()));
    int a = static_cast<int>(v.schermo(std::min(x0, x1), y).x()),
        b = static_cast<int>(v.schermo(std::max(x0, x1), y).x());
    int n = 0;
    for (int x = std::max(a, 0); x <= std::min(b, img.width() - 1); ++x)
        if (pixelDiColore(img.pixelColor(x, py), c, 0.5)) ++n;
    return n;
}

struct Sonda {
    double x, y;
    QColor colore; // kSfondoDisegno: nothing drawn there
};

void controllaSonde(const QImage& img, const Vista& v, const std::vector<Sonda>& sonde) {
    for (const Sonda& s : sonde) {
        SCOPED_TRACE(testing::Message() << "(" << s.x << ", " << s.y << ")");
        if (s.colore == kSfondoDisegno)
            EXPECT_TRUE(soloSfondo(img, v.schermo(s.x, s.y)));
        else
            EXPECT_TRUE(coloreVicino(img, v.schermo(s.x, s.y), s.colore, 2));
    }
}

} // namespace

// ---- object coordinate systems --------------------------------------------------------

TEST(OggettiNelLoroPiano, InserimentiSpecchiatiDalLatoGiusto) {
    Vista v(fixture("vista_ocs_inserimenti.dxf"));
    // Zoom extents takes in the doors on both sides of the origin.
    const cad::Box box = v.w->view().viewport().visibleBox();
    EXPECT_LE(box.min.x, -14.3);
    EXPECT_GE(box.max.x, 14.3);

    const QImage img = v.guarda(0, 11, 34, "ocs_inserimenti");
    const double d = 4 * std::sqrt(0.5);
    controllaSonde(img, v,
                   {
                       {12, 0, kVerde},           // as drawn: the leaf
                       {10 + d, d, kVerde},       // and its swing
                       {-12, 10, kRosso},         // mirrored: the leaf to the left
                       {-10 - d, 10 + d, kRosso}, // the swing over it
                       {-14.3, 10, kRosso},       // the handle at its end
                       {-10, 22, kCiano},         // mirrored and turned: the leaf upwards
                       {-10 + d, 20 + d, kCiano}, // the swing to its right
                   });
    // Nothing where the plane's own coordinates would put them.
    EXPECT_EQ(inchiostro(img, kRosso, v.rettangolo(1, 5, 20, 16)).pixel, 0);
    EXPECT_EQ(inchiostro(img, kCiano, v.rettangolo(1, 15, 20, 30)).pixel, 0);
    // The mirrored door's number, written backwards from (-11, 8.5).
    const Inchiostro numero = inchiostro(img, kBianco, v.rettangolo(-16, 7.5, -6, 10));
    ASSERT_GT(numero.pixel, 15);
    EXPECT_LE(numero.box.right(), v.schermo(-10.8, 0).x());
    EXPECT_LT(numero.box.left(), v.schermo(-12, 0).x());

    // Picked and snapped where it is drawn.
    auto& vista = v.w->view();
    const double apertura = vista.pixelsToUnits(5);
    const auto preso = host::pickAt(*vista.document(), vista.index(), {-12, 10.05, 0}, apertura);
    ASSERT_NE(preso, nullptr);
    EXPECT_EQ(preso->color, 1);
    const auto aggancio = host::findSnap(*vista.document(), vista.index(), {-13.95, 10.05, 0},
                                         vista.pixelsToUnits(10), host::SnapEndpoint);
    ASSERT_TRUE(aggancio);
    EXPECT_NEAR(aggancio->point.x, -14, 1e-9);
    EXPECT_NEAR(aggancio->point.y, 10, 1e-9);

    salvatoComeLetto(v, "vista_ocs_inserimenti.dxf");
}

TEST(OggettiNelLoroPiano, EntitaDisegnateNelLoroPiano) {
    Vista v(fixture("vista_ocs_entita.dxf"));
    const QColor arancio = colore(30), viola = colore(211);
    struct Caso {
        const char* nome;
        double cx, cy, altezza;
        std::vector<Sonda> sonde;
        std::vector<QColor> assenti; // nowhere in this view
    };
    const Caso casi[] = {
        {"ocs_linea", 5, 2.5, 12, {{5, 2.5, kRosso}, {2, 1, kRosso}}, {}},
        {"ocs_polilinea", -25, 2.5, 12, {{-25, 0, kGiallo}, {-30, 2.5, kGiallo}}, {}},
        {"ocs_solido_traccia_retino",
         -72.5,
         2.5,
         30,
         {{-62.5, 2.5, kBlu}, {-72.5, 2.5, kMagenta}, {-82.5, 2.5, arancio}},
         {}},
        {"ocs_dove_non_stanno", 45, 2.5, 40, {}, {kGiallo, kBlu, kMagenta, arancio, kVerde}},
        {"ocs_polilinea_inclinata",
         56,
         5,
         14,
         {{56, 0, kBianco},
          {60, 5, kBianco},
          {52, 5, kBianco},
          {56, 10, kBianco},
          {56, 5, kSfondoDisegno}},
         {}},
        {"ocs_polilinea_inclinata_altrove", 5, 7, 8, {}, {kBianco}},
        {"ocs_cerchio_inclinato",
         16,
         0,
         14,
         {{16, 5, viola},
          {20, 0, viola},
          {16, -5, viola},
          {12, 0, viola},
          {16, 0, kSfondoDisegno},
          {21, 0, kSfondoDisegno}},
         {}},
        {"ocs_quota",
         -10,
         -32,
         16,
         {{-20, -32, kMagenta}, {0, -32, kMagenta}, {-5, -34, kMagenta}},
         {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QImage img = v.guarda(c.cx, c.cy, c.altezza, c.nome);
        controllaSonde(img, v, c.sonde);
        for (const QColor& a : c.assenti)
            EXPECT_EQ(inchiostro(img, a).pixel, 0) << a.name().toStdString();
    }
    // The text runs leftwards from (-40, 0) in its plane seen from below.
    QImage img = v.guarda(-45, 1, 14, "ocs_testo");
    const Inchiostro testo = inchiostro(img, kVerde);
    ASSERT_GT(testo.pixel, 30);
    EXPECT_LE(testo.box.right(), v.schermo(-39.8, 0).x());
    EXPECT_LE(testo.box.left(), v.schermo(-48, 0).x());
    EXPECT_GE(testo.box.top(), v.schermo(0, 1.8).y());
    // So does the multi-line text from (0, -20), hanging below it.
    img = v.guarda(0, -21, 12, "ocs_testo_multiriga");
    const Inchiostro mtext = inchiostro(img, kCiano);
    ASSERT_GT(mtext.pixel, 30);
    EXPECT_LE(mtext.box.right(), v.schermo(0.2, 0).x());
    EXPECT_LE(mtext.box.left(), v.schermo(-5, 0).x());
    EXPECT_GE(mtext.box.top(), v.schermo(0, -19.8).y());

    salvatoComeLetto(v, "vista_ocs_entita.dxf");
}

// ---- curves as defined ----------------------------------------------------------------

TEST(CurveComeDefinite, SplineSullaCurvaCalcolataDaEzdxf) {
    Vista v(fixture("vista_spline.dxf"));
    const auto curve = curveDiEzdxf("spline", "vista_spline.dxf");
    ASSERT_EQ(curve.size(), 4u);
    for (const CurvaAttesa& c : curve) {
        SCOPED_TRACE(testing::Message() << "spline di colore " << c.colore);
        cad::Box b{c.punti.front(), c.punti.front()};
        for (const auto& p : c.punti)
            b.include(p);
        const double altezza = std::max(b.max.y - b.min.y, (b.max.x - b.min.x) * 0.7) + 4;
        const std::string nome = "spline_" + std::to_string(c.colore);
        const QImage img =
            v.guarda((b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, altezza, nome.c_str());
        const Scarto s =
            scartoDallaCurva(img, v, c.punti, colore(c.colore),
                             v.rettangolo(b.min.x - 1, b.min.y - 1, b.max.x + 1, b.max.y + 1), 1.0);
        ASSERT_GT(s.puntiVisti, 100);
        ASSERT_GT(s.inchiostro, 100);
        EXPECT_EQ(s.puntiSenzaInchiostro, 0) << "la curva non è tutta disegnata";
        EXPECT_LE(s.inchiostroFuori, s.inchiostro / 200) << "inchiostro lontano dalla curva";
    }
    salvatoComeLetto(v, "vista_spline.dxf");
}

TEST(CurveComeDefinite, PolilineeLargheComeFasce) {
    Vista v(fixture("vista_polilinee_larghe.dxf"));
    const QImage img = v.guarda(35, 25, 80, "polilinee_larghe");
    const double k = v.schermo(1, 0).x() - v.schermo(0, 0).x(); // pixels per unit
    struct Caso {
        const char* cosa;
        QColor colore;
        bool verticale;   // measured along a column (else a row)
        double a, b0, b1; // x (or y) of the line measured, and the span across it
        double larghezza;
    };
    const Caso casi[] = {
        {"larghezza costante 2", kRosso, true, 10, -3, 3, 2},
        {"larghezza costante 2, lato verticale", kRosso, false, 5, 17, 23, 2},
        {"da 0 a 4: a metà 2", kGiallo, true, 10, 17, 23, 2},
        {"da 0 a 4: quasi alla fine 3,6", kGiallo, true, 18, 17, 23, 3.6},
        {"da 4 a 0: a metà 2", kGiallo, true, 30, 17, 23, 2},
        {"larghezze predefinite 1,5", kVerde, true, 10, 37, 43, 1.5},
        {"larghezza del vertice 3", kCiano, true, 10, 57, 63, 3},
        {"larghezza del vertice 1", kCiano, true, 30, 57, 63, 1},
        {"arco largo 1", kBlu, true, 60, -12, -8, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        const int n = c.verticale ? spessoreVerticale(img, v, c.colore, c.a, c.b0, c.b1)
                                  : spessoreOrizzontale(img, v, c.colore, c.a, c.b0, c.b1);
        EXPECT_NEAR(n, c.larghezza * k, 2.5) << k << " pixel per unità";
    }
    // The band ends square at its first vertex.
    EXPECT_TRUE(soloSfondo(img, v.schermo(-0.6, 0), 1));
    salvatoComeLetto(v, "vista_polilinee_larghe.dxf");
}

// ---- entities drawn as their CAD draws them ---------------------------------------------

TEST(EntitaComeIlCad, RichiamiEMultirichiamiConFrecce) {
    Vista v(fixture("vista_richiami.dxf"));
    QImage img = v.guarda(10, 5, 24, "richiamo");
    const double k = v.schermo(1, 0).x() - v.schermo(0, 0).x();
    // The leader of a newer file: its lines, and its arrowhead (2.5 long, the
    // style's size) filled at (0, 0).
    controllaSonde(img, v, {{5, 5, kRosso}, {15, 10, kRosso}});
    const int freccia = inchiostro(img, kRosso, v.rettangolo(-0.5, -0.5, 2.2, 2.2)).pixel;
    EXPECT_GT(freccia, 0.5 * (0.5 * 2.5 * (2.5 / 3)) * k * k) << "punta piena";
    EXPECT_TRUE(v.app.ActiveDocument().ModelSpace().Item(1).is<cad::Leader>())
        << "il richiamo è un richiamo del disegno";

    // A multileader with a text: leader from its arrow at (60, 0) up to the
    // landing at (60, 9), the landing to (68, 9), the text from (70, 10).
    img = v.guarda(68, 5, 20, "multirichiamo_testo");
    controllaSonde(img, v, {{60, 5, kVerde}, {64, 9, kVerde}});
    EXPECT_GT(inchiostro(img, kVerde, v.rettangolo(59, -0.5, 61, 3)).pixel,
              0.5 * 4 * 1.3 * k * k / 2)
        << "punta piena";
    const Inchiostro nota = inchiostro(img, kVerde, v.rettangolo(69.5, 7, 80, 10.5));
    EXPECT_GT(nota.pixel, 40) << "il testo";

    // A multileader with a block: a circle of radius 2 about (100, 10).
    img = v.guarda(96, 5, 20, "multirichiamo_blocco");
    controllaSonde(img, v,
                   {{90, 5, kCiano},
                    {94, 10, kCiano},
                    {102, 10, kCiano},
                    {100, 12, kCiano},
                    {100, 10, kSfondoDisegno}});
    salvatoComeLetto(v, "vista_richiami.dxf");
}

TEST(EntitaComeIlCad, MultilineeDaiParametriDeiVertici) {
    Vista v(fixture("vista_multilinee.dxf"));
    const auto linee = curveDiEzdxf("mline", "vista_multilinee.dxf");
    ASSERT_EQ(linee.size(), 16u);
    const QImage img = v.guarda(31, 10, 42, "multilinee");
    for (const CurvaAttesa& l : linee) {
        const cad::Point m{(l.punti[0].x + l.punti[1].x) / 2, (l.punti[0].y + l.punti[1].y) / 2, 0};
        SCOPED_TRACE(testing::Message() << "(" << m.x << ", " << m.y << ")");
        EXPECT_TRUE(coloreVicino(img, v.schermo(m.x, m.y), colore(l.colore), 1));
    }
    // Between the lines, nothing.
    controllaSonde(
        img, v, {{10, -0.5, kSfondoDisegno}, {50, -1, kSfondoDisegno}, {50, 10, kSfondoDisegno}});
    salvatoComeLetto(v, "vista_multilinee.dxf");
}

TEST(EntitaComeIlCad, MaglieConISuoiSpigoli) {
    Vista v(fixture("vista_maglie.dxf"));
    const QImage img = v.guarda(35, 10, 46, "maglie");
    controllaSonde(img, v,
                   {
                       {5, 0, kRosso},
                       {0, 5, kRosso},
                       {10, 5, kRosso},
                       {15, 10, kRosso},
                       {20, 5, kRosso},
                       {5, 5, kSfondoDisegno}, // polyface
                       {35, 0, kVerde},
                       {40, 5, kVerde},
                       {45, 20, kVerde},
                       {30, 15, kVerde},
                       {45, 10, kVerde},
                       {35, 5, kSfondoDisegno}, // polygon mesh
                       {65, 0, kCiano},
                       {70, 5, kCiano},
                       {62.5, 2.5, kCiano},
                       {67.5, 7.5, kCiano},
                       {65, 2, kSfondoDisegno}, // mesh
                   });
    salvatoComeLetto(v, "vista_maglie.dxf");
}

TEST(EntitaComeIlCad, TestiAllIndietroOCapovoltiComeIndicato) {
    Vista v(fixture("vista_testi_capovolti.dxf"));
    const QImage img = v.guarda(0, 16, 40, "testi_capovolti");
    struct Caso {
        const char* cosa;
        QColor colore;
        double y;       // the baseline
        bool indietro;  // runs leftwards from x = 0
        bool capovolto; // hangs below the baseline
    };
    const Caso casi[] = {
        {"diritto", kBianco, 0, false, false},
        {"all'indietro", kRosso, 10, true, false},
        {"capovolto", kVerde, 20, false, true},
        {"entrambi", kCiano, 30, true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        const Inchiostro t = inchiostro(img, c.colore, v.rettangolo(-25, c.y - 4, 25, c.y + 4));
        ASSERT_GT(t.pixel, 40);
        const QPointF o = v.schermo(0, c.y);
        if (c.indietro) {
            EXPECT_LE(t.box.right(), o.x() + 2);
            EXPECT_LT(t.box.left(), v.schermo(-8, 0).x());
        } else {
            EXPECT_GE(t.box.left(), o.x() - 2);
            EXPECT_GT(t.box.right(), v.schermo(8, 0).x());
        }
        if (c.capovolto) {
            EXPECT_GE(t.box.top(), o.y() - 2);
            EXPECT_GT(t.box.bottom(), v.schermo(0, c.y - 1.2).y());
        } else {
            EXPECT_LE(t.box.bottom(), o.y() + 2);
            EXPECT_LT(t.box.top(), v.schermo(0, c.y + 1.2).y());
        }
    }
    salvatoComeLetto(v, "vista_testi_capovolti.dxf");
}

TEST(EntitaComeIlCad, TestoMultirigaConSfondoEAltezzeInRiga) {
    Vista v(fixture("vista_mtext_sfondo.dxf"));
    // The background, 0.5 of the text's height around its frame of 30 by 2,
    // hides the red square under it; the text shows over it.
    QImage img = v.guarda(20, -5, 24, "mtext_sfondo");
    controllaSonde(img, v,
                   {{25, -1, kGiallo},
                    {-0.6, 0.6, kGiallo},
                    {30.6, -2.6, kGiallo},
                    {35, -1, kRosso},
                    {20, -4, kRosso},
                    {-1.6, -1, kRosso},
                    {20, 2, kRosso}});
    EXPECT_GT(inchiostro(img, kBlu, v.rettangolo(0, -2.5, 15, 0.5)).pixel, 30) << "il testo";

    // A first line four times as high: the second one below it.
    img = v.guarda(70, -6, 20, "mtext_altezze");
    const Inchiostro alta = inchiostro(img, kVerde, v.rettangolo(59, -8.5, 90, 0.5));
    const Inchiostro bassa = inchiostro(img, kVerde, v.rettangolo(59, -16, 90, -8.5));
    ASSERT_GT(alta.pixel, 100);
    ASSERT_GT(bassa.pixel, 20);
    EXPECT_GT(alta.box.height(), 3 * bassa.box.height());
    EXPECT_GT(bassa.box.top(), alta.box.bottom() + 2) << "sotto la riga alta";

    // ^J breaks the line.
    img = v.guarda(106, -3, 12, "mtext_a_capo_j");
    const Inchiostro prima = inchiostro(img, kCiano, v.rettangolo(99, -2.2, 115, 0.2));
    const Inchiostro seconda = inchiostro(img, kCiano, v.rettangolo(99, -6, 115, -2.4));
    EXPECT_GT(prima.pixel, 20);
    EXPECT_GT(seconda.pixel, 20);
    EXPECT_LT(prima.box.right(), v.schermo(109, 0).x()) << "PRIMA da sola sul primo rigo";
    // Two static columns 10 high: "quattro", "cinque" and "sei" flow into the
    // second, 2 after the first's 10 of width.
    img = v.guarda(151, -6, 16, "mtext_colonne_statiche");
    const Inchiostro prima10 = inchiostro(img, kMagenta, v.rettangolo(139.5, -11, 150.5, 0.5));
    const Inchiostro seconda10 = inchiostro(img, kMagenta, v.rettangolo(151.5, -11, 163, 0.5));
    EXPECT_GT(prima10.pixel, 30);
    EXPECT_GT(seconda10.pixel, 30) << "nella seconda colonna";
    EXPECT_EQ(inchiostro(img, kMagenta, v.rettangolo(139.5, -14, 150.5, -10.5)).pixel, 0)
        << "oltre l'altezza della prima colonna";
    salvatoComeLetto(v, "vista_mtext_sfondo.dxf");
}

TEST(EntitaComeIlCad, CoperturaSuMolteEntitaPiccole) {
    // Many small circles, drawn as dots when zoomed out: none shows through
    // the wipeout, the circle drawn after it does.
    Vista v(fixture("vista_wipeout_molti.dxf"));
    for (double altezza : {60.0, 240.0}) {
        SCOPED_TRACE(altezza);
        const std::string nome = "wipeout_molti_" + std::to_string(static_cast<int>(altezza));
        const QImage img = v.guarda(100, 100, altezza, nome.c_str());
        EXPECT_EQ(inchiostro(img, kRosso, v.rettangolo(52, 52, 148, 148), 0.2).pixel, 0);
        EXPECT_GT(inchiostro(img, kRosso).pixel, 100) << "fuori dalla copertura si vedono";
        EXPECT_TRUE(coloreVicino(img, v.schermo(110, 100), kVerde, 2));
    }
    salvatoComeLetto(v, "vista_wipeout_molti.dxf");
}

TEST(EntitaComeIlCad, RetiniConBordiEsatti) {
    Vista v(fixture("vista_retini_bordi.dxf"));
    // An ellipse edge given from 90 to 450 degrees: the whole ellipse filled.
    QImage img = v.guarda(10, 10, 14, "retino_ellisse_oltre_360");
    controllaSonde(img, v,
                   {{10, 10, kGiallo},
                    {17.5, 10, kGiallo},
                    {2.5, 10, kGiallo},
                    {10, 13.7, kGiallo},
                    {10, 6.3, kGiallo},
                    {10, 14.5, kSfondoDisegno},
                    {18.5, 10, kSfondoDisegno}});
    // A sector of an ellipse between its points at 30 and 120 degrees: nothing
    // along the ellipse at 20 degrees, just inside it.
    img = v.guarda(70, 3, 12, "retino_settore_di_ellisse");
    controllaSonde(
        img, v,
        {{71.06, 3.96, kCiano}, {75.5, 2.5, kSfondoDisegno}, {78.04, 2.93, kSfondoDisegno}});
    // A spline edge by fit points and end tangents: filled up to the curve
    // ezdxf computes, not beyond.
    const auto curve = curveDiEzdxf("hatchspline", "vista_retini_bordi.dxf");
    ASSERT_EQ(curve.size(), 1u);
    img = v.guarda(40, 4, 12, "retino_spline_per_punti");
    const auto& c = curve.front().punti;
    int dentro = 0, fuori = 0, provati = 0;
    for (std::size_t i = 10; i + 10 < c.size(); i += 10) {
        // Half a unit either side of the curve, along its normal.
        const cad::Point a = c[i - 1], b = c[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
        const double nx = -dy / l, ny = dx / l; // to the left of its way: out of the arch
        ++provati;
        if (coloreVicino(img, v.schermo(c[i].x - 0.5 * nx, c[i].y - 0.5 * ny), kVerde, 0)) ++dentro;
        if (!soloSfondo(img, v.schermo(c[i].x + 0.5 * nx, c[i].y + 0.5 * ny), 0)) ++fuori;
    }
    EXPECT_EQ(dentro, provati) << "pieno fino alla curva";
    EXPECT_EQ(fuori, 0) << "niente oltre la curva";
    salvatoComeLetto(v, "vista_retini_bordi.dxf");
}

TEST(EntitaComeIlCad, AttributiDiUnInserimentoMultiplo) {
    // Two rows 10 apart and three columns 5 apart of a 4 by 6 block; its
    // attribute "7" (red, 1.5 high at 1, 2 in the block) shows in every cell.
    Vista v(fixture("vista_minsert_attributi.dxf"));
    const QImage img = v.guarda(6, 8, 24, "minsert_attributi");
    for (int riga = 0; riga < 2; ++riga)
        for (int colonna = 0; colonna < 3; ++colonna) {
            SCOPED_TRACE(testing::Message() << "riga " << riga << ", colonna " << colonna);
            const double x = 5.0 * colonna, y = 10.0 * riga;
            EXPECT_TRUE(coloreVicino(img, v.schermo(x, y + 3), kBianco, 2)) << "il blocco";
            const Inchiostro n =
                inchiostro(img, kRosso, v.rettangolo(x + 0.8, y + 1.8, x + 2.6, y + 3.7));
            EXPECT_GT(n.pixel, 10) << "l'attributo";
        }
    // Only the cells carry it: none between them.
    EXPECT_EQ(inchiostro(img, kRosso, v.rettangolo(-1, 6.5, 16, 9.5)).pixel, 0);
    salvatoComeLetto(v, "vista_minsert_attributi.dxf");
}
