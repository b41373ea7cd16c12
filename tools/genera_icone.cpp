// Draws the buttons' pictures of the toolbar "AnuloCAD 2014" into the
// installation's "Support" folder: one 16x16 24-bit BMP per file that the
// toolbar's table (host/crea_toolbar.h) names, each showing its command, so that
// the buttons can be told apart at a glance.
//
//   genera_icone <Support folder>
#include "avvio/crea_toolbar.h"
#include "generatore.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

constexpr int kLato = 16;
// The toolbar's own face: a BMP has no transparency.
const QColor kFondo(240, 240, 240);
const QColor kContorno(64, 64, 64);
const QColor kAsfalto(112, 116, 122);
const QColor kVerde(70, 150, 60);
const QColor kRosso(210, 30, 30);
const QColor kBlu(30, 90, 190);
const QColor kCarta(255, 255, 255);

// A roundabout in plan: four arms, the grey ring, the green island.
void rotatoria(QPainter& p, QPointF c, double r, double braccio) {
    QPainterPath strada;
    strada.addEllipse(c, r, r);
    const double semi = r * 0.3;
    strada.addRect(QRectF(c.x() - semi, c.y() - braccio, 2 * semi, 2 * braccio));
    strada.addRect(QRectF(c.x() - braccio, c.y() - semi, 2 * braccio, 2 * semi));
    strada = strada.simplified();
    p.setPen(QPen(kContorno, 0.9));
    p.setBrush(kAsfalto);
    p.drawPath(strada);
    p.setPen(QPen(QColor(30, 90, 25), 0.8));
    p.setBrush(kVerde);
    p.drawEllipse(c, r * 0.45, r * 0.45);
}

// A sheet of paper with its top right corner folded.
void foglio(QPainter& p, const QRectF& f) {
    const double piega = f.width() * 0.3;
    QPolygonF bordo;
    bordo << f.topLeft() << QPointF(f.right() - piega, f.top())
          << QPointF(f.right(), f.top() + piega) << f.bottomRight() << f.bottomLeft();
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(kCarta);
    p.drawPolygon(bordo);
    QPolygonF angolo;
    angolo << QPointF(f.right() - piega, f.top()) << QPointF(f.right() - piega, f.top() + piega)
           << QPointF(f.right(), f.top() + piega);
    p.setBrush(QColor(205, 205, 205));
    p.drawPolygon(angolo);
}

// Rows of writing on a sheet, one pixel high.
void righe(QPainter& p, double x0, double x1, std::initializer_list<double> ys) {
    for (double y : ys)
        p.fillRect(QRectF(x0, y, x1 - x0, 1), QColor(130, 140, 160));
}

// A danger sign: white triangle, point up, red border.
void triangolo(QPainter& p, const QRectF& r, double bordo) {
    QPolygonF t;
    t << QPointF(r.center().x(), r.top()) << r.bottomRight() << r.bottomLeft();
    p.setPen(QPen(kRosso, bordo, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(kCarta);
    p.drawPolygon(t);
}

void inserisci(QPainter& p) {
    rotatoria(p, {8, 8}, 5.8, 8);
}

// The roundabout with a pencil over its lower right corner.
void modifica(QPainter& p) {
    rotatoria(p, {6, 6}, 4.4, 6);
    p.save();
    p.translate(11.2, 10.8);
    p.rotate(-45);
    // Along x: the lead's point at -6.5, the wood, the body, the rubber at +5.
    QPolygonF punta;
    punta << QPointF(-6.5, 0) << QPointF(-3.5, -1.9) << QPointF(-3.5, 1.9);
    p.setPen(QPen(kContorno, 0.8));
    p.setBrush(QColor(235, 200, 150));
    p.drawPolygon(punta);
    p.setBrush(QColor(245, 190, 20));
    p.drawRect(QRectF(-3.5, -1.9, 7, 3.8));
    p.setBrush(QColor(220, 110, 120));
    p.drawRect(QRectF(3.5, -1.9, 1.8, 3.8));
    p.setPen(Qt::NoPen);
    p.setBrush(kContorno);
    p.drawPolygon(QPolygonF{QPointF(-6.6, 0), QPointF(-5.3, -0.8), QPointF(-5.3, 0.8)});
    p.restore();
}

// The roundabout with an arrow turning back (anticlockwise) at its lower right.
void recupera(QPainter& p) {
    rotatoria(p, {6, 6}, 4.4, 6);
    const QPointF c(11, 11);
    const double r = 3.4;
    p.setPen(Qt::NoPen);
    p.setBrush(kFondo);
    p.drawEllipse(c, r + 1.8, r + 1.8);
    p.setPen(QPen(kBlu, 1.7, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // From the top, round the right and the bottom, to the left.
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 100 * 16, -260 * 16);
    const double a = qDegreesToRadians(100.0);
    const QPointF fine = c + QPointF(std::cos(a) * r, -std::sin(a) * r);
    QPolygonF freccia;
    freccia << fine + QPointF(-2.6, 0) << fine + QPointF(1.2, -2.6) << fine + QPointF(1.2, 2.6);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlu);
    p.drawPolygon(freccia);
}

void archivioSegnaletica(QPainter& p) {
    triangolo(p, QRectF(1.5, 2, 13, 12), 2);
    // The exclamation mark of the general danger sign.
    p.fillRect(QRectF(7.3, 6.5, 1.4, 3.7), Qt::black);
    p.fillRect(QRectF(7.3, 11, 1.4, 1.4), Qt::black);
}

// A tally sheet with a small sign at its foot.
void computoSegnaletica(QPainter& p) {
    foglio(p, QRectF(1.5, 0.5, 10, 15));
    righe(p, 3.5, 8, {4, 6, 8});
    p.fillRect(QRectF(3.5, 10, 1.5, 1), QColor(130, 140, 160));
    triangolo(p, QRectF(7.5, 8.5, 7.5, 6.5), 1.4);
}

// A kerb in cross-section: road pavement on the left, the kerb stone, the
// footway on the right, the concrete bed below, as a detail drawing shows them.
void archivioParticolari(QPainter& p) {
    p.setPen(Qt::NoPen);
    // Concrete bed.
    p.setBrush(QColor(190, 190, 175));
    p.drawRect(QRectF(4, 11.5, 9, 3.5));
    p.setPen(QPen(QColor(120, 120, 110), 0.7));
    for (double x = 4; x < 14; x += 2.5)
        p.drawLine(QPointF(x, 15), QPointF(x + 2.5, 11.5));
    // Road pavement and footway.
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(0, 8.5, 6.5, 3), QColor(60, 60, 64));
    p.fillRect(QRectF(10, 4.5, 6, 3), QColor(200, 150, 110));
    // The kerb stone, its road side bevelled.
    QPolygonF cordolo;
    cordolo << QPointF(6.5, 6) << QPointF(8, 4.5) << QPointF(10, 4.5) << QPointF(10, 11.5)
            << QPointF(6.5, 11.5);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(215, 215, 215));
    p.drawPolygon(cordolo);
    // Dimension line over the kerb.
    p.setPen(QPen(kBlu, 1));
    p.drawLine(QPointF(6.5, 1.5), QPointF(10, 1.5));
    p.drawLine(QPointF(6.5, 0.5), QPointF(6.5, 3));
    p.drawLine(QPointF(10, 0.5), QPointF(10, 3));
}

// A document and a green tick over it.
void verifiche(QPainter& p) {
    foglio(p, QRectF(1.5, 0.5, 11, 15));
    righe(p, 3.5, 9, {4, 6, 8});
    QPainterPath spunta;
    spunta.moveTo(4.5, 10);
    spunta.lineTo(7.5, 13.2);
    spunta.lineTo(14.5, 4.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kCarta, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(spunta);
    p.setPen(QPen(QColor(20, 150, 40), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(spunta);
}

// White "i" in a blue disc.
void informazioni(QPainter& p) {
    p.setPen(QPen(QColor(20, 60, 140), 1));
    p.setBrush(kBlu);
    p.drawEllipse(QPointF(8, 8), 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 4.5), 1.35, 1.35);
    p.fillRect(QRectF(7, 7, 2, 5.5), Qt::white);
    p.fillRect(QRectF(6, 7, 1, 1), Qt::white);
    p.fillRect(QRectF(6, 12, 4, 1), Qt::white);
}

// A document with the red band of a PDF, its letters drawn pixel by pixel.
void guidaPdf(QPainter& p) {
    foglio(p, QRectF(3.5, 0.5, 10, 15));
    righe(p, 5.5, 10, {3, 5});
    p.fillRect(QRect(1, 7, 14, 7), kRosso);
    // 3x5 letters, one row a string.
    const char* lettere[3][5] = {{"XX.", "X.X", "XX.", "X..", "X.."},
                                 {"XX.", "X.X", "X.X", "X.X", "XX."},
                                 {"XXX", "X..", "XX.", "X..", "X.."}};
    for (int l = 0; l < 3; ++l)
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 3; ++x)
                if (lettere[l][y][x] == 'X')
                    p.fillRect(QRect(2 + 4 * l + x, 8 + y, 1, 1), Qt::white);
}

// A gear of eight teeth with its hole.
void opzioni(QPainter& p) {
    const QPointF c(8, 8);
    const int denti = 8;
    QPolygonF bordo;
    for (int k = 0; k < denti; ++k) {
        const double a = 2 * M_PI * k / denti;
        const double passo = 2 * M_PI / denti;
        const double punti[][2] = {{-0.30, 5.0}, {-0.17, 7.3}, {0.17, 7.3}, {0.30, 5.0}};
        for (const auto& q : punti) {
            const double b = a + q[0] * passo * 1.25;
            bordo << c + QPointF(std::cos(b), std::sin(b)) * q[1];
        }
    }
    QPainterPath ruota;
    ruota.addPolygon(bordo);
    ruota.closeSubpath();
    ruota.addEllipse(c, 2.2, 2.2);
    ruota.setFillRule(Qt::OddEvenFill);
    p.setPen(QPen(QColor(50, 50, 55), 0.9));
    p.setBrush(QColor(140, 145, 155));
    p.drawPath(ruota);
}

using Disegno = void (*)(QPainter&);

const std::map<std::string, Disegno> kDisegni = {
    {"Icona_01.bmp", inserisci},          {"Icona_10.bmp", modifica},
    {"Icona_11.bmp", recupera},           {"Icona_02.bmp", archivioSegnaletica},
    {"Icona_03.bmp", computoSegnaletica}, {"Icona_04.bmp", archivioParticolari},
    {"Icona_05.bmp", verifiche},          {"Icona_07.bmp", informazioni},
    {"Icona_08.bmp", guidaPdf},           {"Icona_09.bmp", opzioni},
};

// The file's name below "Support\".
std::string nomeFile(const char* bitmap) {
    const char* sbarra = std::strrchr(bitmap, '\\');
    return sbarra ? sbarra + 1 : bitmap;
}

bool salva(const std::string& nome, Disegno disegna, const QDir& cartella) {
    QImage img(kLato, kLato, QImage::Format_RGB32);
    img.fill(kFondo);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        disegna(p);
    }
    // Without an alpha channel the BMP is written with 24 bits a pixel.
    const QString file = cartella.filePath(QString::fromStdString(nome));
    if (!img.convertToFormat(QImage::Format_RGB888).save(file, "BMP")) {
        std::fprintf(stderr, "genera_icone: %s non scritto\n", qPrintable(file));
        return false;
    }
    return true;
}

bool disegnaTutte(const QDir& cartella) {
    std::set<std::string> nomi;
    for (const auto& v : anulo::kVociMenuBarra) {
        if (v.separatore()) continue;
        nomi.insert(nomeFile(v.bitmapPiccola));
        nomi.insert(nomeFile(v.bitmapGrande));
    }
    // A picture the toolbar names and nobody draws is an error of the build.
    bool ok = true;
    for (const auto& nome : nomi) {
        const auto d = kDisegni.find(nome);
        if (d == kDisegni.end()) {
            std::fprintf(stderr, "genera_icone: nessun disegno per %s\n", nome.c_str());
            ok = false;
            continue;
        }
        ok = salva(nome, d->second, cartella) && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    return anulo::generatore::disegnaNellaCartella(argc, argv, "genera_icone", "Support",
                                                   disegnaTutte);
}
