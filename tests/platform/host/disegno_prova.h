// A small drawing with one entity of every kind, each on its own layer and in
// its own place, for the window's tests: what is drawn where, and in which colour.
#pragma once

#include "platform/cad/application.h"
#include "platform/cad/document_state.h"

#include <QImage>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

struct DisegnoProva {
    cad::Application app;
    cad::Document doc;
    cad::Block ms;
    cad::Entity linea, lineaArancio, cerchio, arco, testo, quota, richiamo, retino, blocco,
        polilinea, spenta, congelata, tratteggiata;

    DisegnoProva() {
        doc = app.Documents().Add();
        ms = doc.ModelSpace();
        struct L {
            const char* nome;
            int colore;
        };
        for (L l : {L{"LINEE", 1}, L{"CERCHI", 3}, L{"TESTI", 2}, L{"QUOTE", 4}, L{"RETINO", 6},
                    L{"BLOCCHI", 5}, L{"SPENTO", 200}, L{"CONGELATO", 210}, L{"TRATTEGGIO", 7}})
            doc.Layers().Add(l.nome).color(l.colore);
        doc.Layers().Item("TRATTEGGIO").Linetype("DASHED");

        linea = su(ms.AddLine({10, 10, 0}, {60, 10, 0}), "LINEE");
        lineaArancio = su(ms.AddLine({10, 20, 0}, {60, 20, 0}), "LINEE");
        lineaArancio.color(30);
        cerchio = su(ms.AddCircle({100, 20, 0}, 10), "CERCHI");
        arco = su(ms.AddArc({140, 20, 0}, 10, 0, 3.14159265358979), "CERCHI");
        testo = su(ms.AddText("ROTATORIA", {10, 40, 0}, 6), "TESTI");
        quota = su(ms.AddDimAligned({100, 40, 0}, {150, 40, 0}, {125, 50, 0}), "QUOTE");
        richiamo =
            su(ms.AddLeader({{170, 40, 0}, {180, 55, 0}, {190, 55, 0}}, cad::Entity(), 2), "QUOTE");

        // A square hatched with ANSI31.
        std::vector<cad::Entity> bordo{
            ms.AddLine({10, 60, 0}, {40, 60, 0}), ms.AddLine({40, 60, 0}, {40, 90, 0}),
            ms.AddLine({40, 90, 0}, {10, 90, 0}), ms.AddLine({10, 90, 0}, {10, 60, 0})};
        for (auto& e : bordo)
            e.Layer("RETINO");
        cad::Hatch h = ms.AddHatch(1, "ANSI31", false);
        h.PatternScale(0.5);
        h.AppendOuterLoop(bordo);
        h.Evaluate();
        retino = su(h, "RETINO");

        // A block with a circle by block and a nested cross on layer "0".
        cad::Block croce = doc.Blocks().Add({0, 0, 0}, "CROCE");
        croce.AddLine({-1, 0, 0}, {1, 0, 0}).Layer("0");
        croce.AddLine({0, -1, 0}, {0, 1, 0}).Layer("0");
        cad::Block tombino = doc.Blocks().Add({0, 0, 0}, "TOMBINO");
        cad::Circle c = tombino.AddCircle({0, 0, 0}, 5);
        c.Layer("0");
        c.color(0);
        tombino.InsertBlock({0, 0, 0}, "CROCE", 3, 3, 3, 0).Layer("0");
        blocco = su(ms.InsertBlock({120, 80, 0}, "TOMBINO", 2, 2, 2, 0), "BLOCCHI");

        // A polyline read from another program's file: a half circle bulging
        // down, then a quarter turned clockwise.
        cad::EntityRecord r;
        r.type = cad::EntityType::Foreign;
        r.layer = "LINEE";
        cad::ForeignData f;
        f.dxfName = "LWPOLYLINE";
        f.tags = {{90, "3"},   {70, "0"},   {10, "160"}, {20, "70"},
                  {42, "1"},   {10, "180"}, {20, "70"},  {42, "-0.41421356237"},
                  {10, "190"}, {20, "80"}};
        r.geometry = f;
        polilinea = ms.addRecord(r);

        spenta = su(ms.AddLine({150, 100, 0}, {190, 100, 0}), "SPENTO");
        congelata = su(ms.AddLine({150, 110, 0}, {190, 110, 0}), "CONGELATO");
        doc.Layers().Item("SPENTO").LayerOn(false);
        doc.Layers().Item("CONGELATO").Freeze(true);
        tratteggiata = su(ms.AddLine({10, 110, 0}, {110, 110, 0}), "TRATTEGGIO");
        tratteggiata.mutableRecord().linetypeScale = 4;
    }

    static cad::Entity su(cad::Entity e, const char* layer) {
        e.Layer(layer);
        return e;
    }
};

inline const QColor kSfondoDisegno(33, 40, 48);

// Whether the pixel shows the colour: the colour itself, or (smoothed edges)
// the colour laid over the background with at least `minimo` of its strength.
inline bool pixelDiColore(QColor p, QColor c, double minimo = 0.4, int tolerance = 30) {
    const QColor b = kSfondoDisegno;
    const int dc[3] = {c.red() - b.red(), c.green() - b.green(), c.blue() - b.blue()};
    const int dp[3] = {p.red() - b.red(), p.green() - b.green(), p.blue() - b.blue()};
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(dc[i]) > std::abs(dc[k])) k = i;
    if (dc[k] == 0)
        return std::abs(dp[0]) <= tolerance && std::abs(dp[1]) <= tolerance &&
               std::abs(dp[2]) <= tolerance;
    const double alpha = std::clamp(static_cast<double>(dp[k]) / dc[k], 0.0, 1.0);
    if (alpha < minimo) return false;
    for (int i = 0; i < 3; ++i)
        if (std::abs(dp[i] - alpha * dc[i]) > tolerance) return false;
    return true;
}

// Whether some pixel within `radius` of `at` shows the colour.
inline bool coloreVicino(const QImage& img, QPointF at, QColor c, int radius = 2,
                         double minimo = 0.4) {
    const int x0 = static_cast<int>(std::lround(at.x())),
              y0 = static_cast<int>(std::lround(at.y()));
    for (int y = y0 - radius; y <= y0 + radius; ++y)
        for (int x = x0 - radius; x <= x0 + radius; ++x) {
            if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) continue;
            if (pixelDiColore(img.pixelColor(x, y), c, minimo)) return true;
        }
    return false;
}

inline std::string cartellaArtefatti() {
    const char* d = std::getenv("ANULO_ARTIFACTS_DIR");
    return d ? d : ".";
}
