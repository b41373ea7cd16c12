// Nested block references of any depth and width paint and pick with bounded
// work: a block inside itself adds nothing, what is smaller than a dot becomes
// a mark, and past the frame's budget detail gives way to outlines. Ordinary
// nestings are drawn whole.
#include "disegno_prova.h"

#include "platform/host/picking.h"
#include "platform/host/renderer.h"
#include "platform/host/spatial_index.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using cad::Point;

const QColor kRosso(255, 0, 0), kVerde(0, 255, 0);

struct Annidato {
    cad::Application app;
    cad::Document doc = app.Documents().Add();
    cad::Entity riferimento;
    host::SpatialIndex index;
    host::Viewport vista;

    // The leaf: a red line along its bottom and a red circle inside the unit square.
    void foglia(cad::Block b) {
        b.AddLine({0, 0, 0}, {1, 0, 0}).color(1);
        b.AddCircle({0.5, 0.5, 0}, 0.4).color(1);
    }
    void inserisci(const std::string& nome) {
        riferimento = doc.ModelSpace().InsertBlock({0, 0, 0}, nome, 1, 1, 1, 0);
        riferimento.color(3); // what the reference draws of its own (marks, outlines) in green
        index.build(*doc.state());
        vista.setSize(QSizeF(1200, 800));
        vista.fit(*index.bounds());
    }
    QImage disegna(const host::RenderOptions& o = {}) {
        QImage img(1200, 800, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        host::Renderer().render(p, *doc.state(), index, vista, o);
        return img;
    }
    QPointF schermo(double x, double y) const { return vista.toScreen({x, y, 0}); }
    double apertura() const { return 5 / vista.scale(); }
};

// Level 0 is the leaf; level n holds `riferimenti` references to level n - 1,
// side by side at 1/riferimenti scale (fila) or on top of each other.
void livelli(Annidato& a, int n, int riferimenti, bool fila) {
    a.foglia(a.doc.Blocks().Add({0, 0, 0}, "L0"));
    for (int k = 1; k <= n; ++k) {
        cad::Block b = a.doc.Blocks().Add({0, 0, 0}, "L" + std::to_string(k));
        const double s = fila ? 1.0 / riferimenti : 1.0;
        for (int i = 0; i < riferimenti; ++i)
            b.InsertBlock({fila ? i * s : 0.01 * i, 0, 0}, "L" + std::to_string(k - 1), s, s, s, 0)
                .color(0); // by block: in the colour of the outermost reference
    }
    a.inserisci("L" + std::to_string(n));
}

} // namespace

TEST(BlocchiAnnidati, UnBloccoCheInserisceSeStessoSiDisegnaESiSceglie) {
    Annidato a;
    cad::Block autoInserito = a.doc.Blocks().Add({0, 0, 0}, "AUTO");
    a.foglia(autoInserito);
    for (int i = 0; i < 8; ++i)
        autoInserito.InsertBlock({0.3 * (i + 1), 0.2 * i, 0}, "AUTO", 1, 1, 1, 0.2 * i);
    a.inserisci("AUTO");

    const QImage img = a.disegna();
    img.save(QString::fromStdString(cartellaArtefatti() + "/blocco_auto_inserito.png"));
    // Its own entities show; the copies of itself add nothing.
    EXPECT_TRUE(coloreVicino(img, a.schermo(0.5, 0), kRosso));
    EXPECT_TRUE(coloreVicino(img, a.schermo(0.5, 0.9), kRosso));
    EXPECT_FALSE(coloreVicino(img, a.schermo(0.3 + 0.5, 0.9), kRosso, 2, 0.1));

    EXPECT_EQ(host::pickAt(*a.doc.state(), a.index, {0.5, 0, 0}, a.apertura()),
              a.riferimento.shared());
    const auto scelti =
        host::selectInBox(*a.doc.state(), a.index, cad::Box{{0.4, -0.1, 0}, {0.6, 0.1, 0}}, true);
    ASSERT_EQ(scelti.size(), 1u);
    EXPECT_EQ(scelti[0], a.riferimento.shared());
    const auto aggancio =
        host::findSnap(*a.doc.state(), a.index, {0.002, 0.001, 0}, a.apertura(), host::SnapAll);
    ASSERT_TRUE(aggancio);
    EXPECT_NEAR(aggancio->point.x, 0, 1e-9);
    EXPECT_NEAR(aggancio->point.y, 0, 1e-9);
}

// Ten levels of ten references on top of each other: 10^10 leaves, every one as
// large as the whole. The frame draws the first of them in full, the rest as
// outlines, and returns.
TEST(BlocchiAnnidati, DieciLivelliDiDieciRiferimentiSiDisegnanoESiScelgono) {
    Annidato a;
    livelli(a, 10, 10, false);
    const QImage img = a.disegna();
    img.save(QString::fromStdString(cartellaArtefatti() + "/blocchi_dieci_per_dieci.png"));
    EXPECT_TRUE(coloreVicino(img, a.schermo(0.5, 0.1), kRosso));
    EXPECT_TRUE(coloreVicino(img, a.schermo(0.5, 0.9), kRosso));

    EXPECT_EQ(host::pickAt(*a.doc.state(), a.index, {0.5, 0, 0}, a.apertura()),
              a.riferimento.shared());
    const auto aggancio = host::findSnap(*a.doc.state(), a.index, {1.001, 0.001, 0}, a.apertura(),
                                         host::SnapEndpoint);
    ASSERT_TRUE(aggancio);
    EXPECT_NEAR(aggancio->point.y, 0, 1e-9);
}

// A nesting of 27 leaves side by side is drawn whole; with a budget too small
// for it, the first inner reference shows as its outline instead of its leaves.
TEST(BlocchiAnnidati, OltreIlBudgetIDettagliCedonoIlPostoAiContorni) {
    Annidato a;
    livelli(a, 3, 3, true);
    // The top of the first leaf's circle (leaves are 1/27 of the unit), and a
    // point on the left edge of the box around the first reference of level 2.
    const double k = 1.0 / 27;
    const Point cimaCerchio{0.5 * k, 0.9 * k, 0}, angolo{0, 0.02, 0};

    const QImage intero = a.disegna();
    intero.save(QString::fromStdString(cartellaArtefatti() + "/blocchi_interi.png"));
    EXPECT_TRUE(coloreVicino(intero, a.schermo(cimaCerchio.x, cimaCerchio.y), kRosso));
    EXPECT_FALSE(coloreVicino(intero, a.schermo(angolo.x, angolo.y), kVerde, 2, 0.1));

    host::RenderOptions poco;
    poco.nestedBudget = 5;
    const QImage contorni = a.disegna(poco);
    contorni.save(QString::fromStdString(cartellaArtefatti() + "/blocchi_contorni.png"));
    EXPECT_TRUE(coloreVicino(contorni, a.schermo(angolo.x, angolo.y), kVerde));
    EXPECT_FALSE(coloreVicino(contorni, a.schermo(cimaCerchio.x, cimaCerchio.y), kRosso, 2, 0.1));
}

// Ten levels of ten references side by side at a tenth of the scale: the inner
// references smaller than a dot are marks, so the row shows all along its length.
TEST(BlocchiAnnidati, IRiferimentiPiuPiccoliDiUnPuntoSonoSegni) {
    Annidato a;
    livelli(a, 10, 10, true);
    const QImage img = a.disegna();
    img.save(QString::fromStdString(cartellaArtefatti() + "/blocchi_in_fila.png"));
    for (double x : {0.05, 0.3, 0.55, 0.8, 0.95}) {
        SCOPED_TRACE(x);
        int accesi = 0;
        const QPointF q = a.schermo(x, 0.0005);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                accesi += !pixelDiColore(img.pixelColor(q.toPoint() + QPoint(dx, dy)),
                                         kSfondoDisegno, 0.0, 6);
        EXPECT_GT(accesi, 0);
    }
}
