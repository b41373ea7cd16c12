// A drawing of another program opened in the window as a user opens it, and
// what tests read on its picture: where a colour is inked, how much of it,
// where nothing is drawn.
#pragma once

#include "disegno_prova.h"

#include "platform/cad/dxf.h"
#include "platform/host/host_window.h"

#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>

inline std::string fixture(const char* nome) {
    const char* d = std::getenv("ANULO_FIXTURES_DIR");
    return std::string(d ? d : ".") + "/" + nome;
}

inline const QColor kRosso(255, 0, 0), kVerde(0, 255, 0), kBlu(0, 0, 255), kCiano(0, 255, 255),
    kMagenta(255, 0, 255), kGiallo(255, 255, 0), kBianco(255, 255, 255);

// A drawing opened from a file in the window, as a user opens it.
struct Vista {
    cad::Application app;
    std::unique_ptr<host::HostWindow> w;
    explicit Vista(const std::string& file) {
        cad::dxf::open(app, file);
        w = std::make_unique<host::HostWindow>(app);
        w->resize(1000, 760);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->view().zoomExtents();
    }
    // The picture of the view centred on (x, y), `altezza` units high, kept
    // in the artifacts as nome.png.
    QImage guarda(double x, double y, double altezza, const char* nome) {
        w->view().zoomCenter({x, y, 0}, altezza);
        QImage img = w->view().drawingImage();
        std::filesystem::create_directories(cartellaArtefatti() + "/vista");
        img.save(QString::fromStdString(cartellaArtefatti() + "/vista/" + nome + ".png"));
        return img;
    }
    QPointF schermo(double x, double y) const { return w->view().viewport().toScreen({x, y, 0}); }
    QRect rettangolo(double x0, double y0, double x1, double y1) const {
        return QRectF(schermo(x0, y0), schermo(x1, y1)).normalized().toRect();
    }
};

// Where a colour is inked on the picture (within `dove`), and how much of it.
struct Inchiostro {
    QRect box;
    int pixel = 0;
};
inline Inchiostro inchiostro(const QImage& img, QColor c, QRect dove = {}, double minimo = 0.5) {
    if (dove.isNull()) dove = img.rect();
    dove = dove.intersected(img.rect());
    Inchiostro r;
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = dove.top(); y <= dove.bottom(); ++y)
        for (int x = dove.left(); x <= dove.right(); ++x)
            if (pixelDiColore(img.pixelColor(x, y), c, minimo)) {
                ++r.pixel;
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (r.pixel) r.box = QRect(QPoint(x0, y0), QPoint(x1, y1));
    return r;
}

// Whether nothing is drawn within `raggio` pixels of the point.
inline bool soloSfondo(const QImage& img, QPointF at, int raggio = 2) {
    for (int y = int(at.y()) - raggio; y <= int(at.y()) + raggio; ++y)
        for (int x = int(at.x()) - raggio; x <= int(at.x()) + raggio; ++x)
            if (img.rect().contains(x, y) &&
                !pixelDiColore(img.pixelColor(x, y), kSfondoDisegno, 0.0, 12))
                return false;
    return true;
}

// The longest horizontal run of the colour in the rectangle, in pixels.
inline int corsaPiuLunga(const QImage& img, QColor c, QRect dove) {
    dove = dove.intersected(img.rect());
    int best = 0;
    for (int y = dove.top(); y <= dove.bottom(); ++y) {
        int run = 0;
        for (int x = dove.left(); x <= dove.right(); ++x) {
            run = pixelDiColore(img.pixelColor(x, y), c, 0.25) ? run + 1 : 0;
            best = std::max(best, run);
        }
    }
    return best;
}

