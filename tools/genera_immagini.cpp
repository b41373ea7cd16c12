// Draws the pictures of the start-up window, the about box and the splash into
// the installation's "Image" folder, each at the size of the control that shows
// it (host/immagini.h), so that nothing is scaled on screen.
//
//   genera_immagini <Image folder>
#include "avvio/immagini.h"
#include "generatore.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

using anulo::immagini::Immagine;
namespace im = anulo::immagini;

// kBlu is shared by the producer's plate, the foot of the first splash and the chevrons of the
// options buttons, so a change here alters those pictures together.
const QColor kBlu(28, 72, 128);
const QColor kAsfalto(92, 97, 104);
const QColor kVerde(78, 140, 62);

// A new QImage holds undefined pixels, so the fill is needed before painting. Whatever a drawing
// leaves uncovered, such as the corners outside a rounded panel, stays transparent in the result.
QImage tela(const Immagine& i) {
    QImage img(i.larghezzaPx(), i.altezzaPx(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// The size is set in pixels, not points, so the text does not depend on the screen's resolution.
// Fractions are rounded to a whole pixel: 17.4 gives 17 and 17.5 gives 18.
QFont carattere(double pixel, bool grassetto) {
    QFont f("DejaVu Sans");
    f.setPixelSize(qRound(pixel));
    f.setBold(grassetto);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// The largest font, not above `massimo` pixels, whose text fits the width.
QFont carattereCheEntra(const QString& testo, double larghezza, double massimo, bool grassetto) {
    // Sizes are tried from the largest down and the first that fits wins. As carattere rounds, two
    // neighbouring half-pixel steps can give the same font: from 18 the second try, 17.5, is
    // measured at 18 again, and 17 is the first smaller one.
    for (double px = massimo; px > 6; px -= 0.5) {
        QFont f = carattere(px, grassetto);
        if (QFontMetricsF(f).horizontalAdvance(testo) <= larghezza) return f;
    }
    // Reached when nothing above 6 pixels fits, or at once when `massimo` is 6 or less. This last
    // size is returned without being measured, so a very long text can still be wider than
    // `larghezza`.
    return carattere(6, grassetto);
}

// The plan of a four-arm roundabout centred on `c` with outer radius `r`: arms
// of asphalt, the ring, the green island with its kerb, the lane line, the
// splitter islands, the arm axes. `tratto` scales the lines with the picture.
void rotatoria(QPainter& p, QPointF c, double r, double tratto, bool pieno) {
    // Degrees counted anticlockwise from the right, as on a drawing. The picture's y axis points
    // down, which is why the code below rotates by -a and takes -sin: 96 gives an arm pointing up
    // and 282 one pointing down.
    const double angoli[] = {8, 96, 188, 282};
    const double semiBraccio = r * 0.30;
    QPainterPath strada;
    strada.addEllipse(c, r, r);
    for (double a : angoli) {
        QPainterPath braccio;
        braccio.addRect(QRectF(0, -semiBraccio, r * 3, 2 * semiBraccio));
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(-a);
        // The arms are merged with the disc into one path before anything is stroked. Drawn
        // separately, their edges would show as lines across the ring and the centre.
        strada = strada.united(t.map(braccio));
    }
    strada = strada.simplified();
    const QColor bordo = pieno ? QColor(240, 240, 240) : QColor(120, 160, 205);
    if (pieno) p.fillPath(strada, kAsfalto);
    // No brush is set for the outline, so the path takes the one the painter already holds. The
    // callers arrive with a painter that has had none set; a leftover brush would flood the whole
    // road.
    p.setPen(QPen(bordo, tratto * 1.2));
    p.drawPath(strada);

    // Lane line in the middle of the carriageway, dashed as painted.
    QPen corsia(bordo, tratto * 0.8, Qt::CustomDashLine, Qt::FlatCap);
    // Dash lengths count in pen widths, not pixels, so they scale with `tratto`. With tratto 1 the
    // pen is 0.8 wide, the dashes are 3.2 pixels and the gaps 2.4. Flat caps keep the dashes from
    // growing into the gaps.
    corsia.setDashPattern({4, 3});
    p.setPen(corsia);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.72, r * 0.72);

    // Island: grass within a kerb.
    p.setPen(QPen(bordo, tratto * 1.2));
    // The brush set here stays on the painter. In the outline version it is explicitly none, so
    // that what was drawn beneath shows through the island.
    p.setBrush(pieno ? QBrush(kVerde) : QBrush(Qt::NoBrush));
    p.drawEllipse(c, r * 0.45, r * 0.45);

    // Splitter islands: a narrow wedge on each arm, its point towards the ring.
    for (double a : angoli) {
        const double rad = qDegreesToRadians(a);
        const QPointF u(std::cos(rad), -std::sin(rad));
        // u runs outwards along the arm and n is perpendicular to it, both of length 1, so the
        // wedge can be given in fractions of r. Its tip lies at 1.08 r, just outside the ring, and
        // its base at 1.55 r is 0.168 r wide on an arm 0.6 r wide.
        const QPointF n(-u.y(), u.x());
        QPolygonF isola;
        isola << c + u * (r * 1.08) << c + u * (r * 1.55) + n * (semiBraccio * 0.28)
              << c + u * (r * 1.55) - n * (semiBraccio * 0.28);
        p.setBrush(pieno ? QBrush(QColor(210, 214, 205)) : QBrush(Qt::NoBrush));
        p.drawPolygon(isola);
    }

    // Axes dash-dot, as the drawing shows them.
    QPen asse(QColor(215, 60, 50), tratto * 0.7, Qt::CustomDashLine, Qt::FlatCap);
    // The four numbers are dash, gap, dot, gap, again in pen widths; Qt wants an even count of
    // entries. The axes come last so that they lie over the islands, and their red pen is what the
    // caller finds on the painter afterwards.
    asse.setDashPattern({9, 2.5, 1.5, 2.5});
    p.setPen(asse);
    for (double a : angoli) {
        const double rad = qDegreesToRadians(a);
        p.drawLine(c, c + QPointF(std::cos(rad), -std::sin(rad)) * (r * 3));
    }
}

// A grid like the drawing area's, `passo` pixels apart.
void griglia(QPainter& p, const QRectF& area, double passo, const QColor& colore) {
    // `passo` must be greater than zero, or the loops below would not end. The half pixel added to
    // the start puts a one-pixel line on the middle of a pixel. The callers switch antialiasing
    // off first, so that lines at fractional steps are not blurred over two columns.
    p.setPen(QPen(colore, 1));
    for (double x = area.left() + 0.5; x < area.right(); x += passo)
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    for (double y = area.top() + 0.5; y < area.bottom(); y += passo)
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
}

QImage prodotto(const Immagine& i) {
    QImage img = tela(i);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0, 0, img.width(), img.height());
    QLinearGradient fondo(area.topLeft(), area.bottomRight());
    fondo.setColorAt(0, QColor(24, 44, 70));
    fondo.setColorAt(1, QColor(14, 26, 44));
    QPainterPath cornice;
    // The half-pixel inset places the centre of the one-pixel border on pixel centres. Drawn on
    // the picture's very edge, half of the border would be cut away.
    cornice.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(cornice, fondo);
    p.save();
    // The clip keeps the grid and the long arms of the roundabout inside the rounded corners. It
    // is undone by the restore before the border is drawn, because the clip would cut off the
    // outer half of that line.
    p.setClipPath(cornice);
    p.setRenderHint(QPainter::Antialiasing, false);
    griglia(p, area, img.width() / 12.0, QColor(40, 66, 98));
    p.setRenderHint(QPainter::Antialiasing);
    const double r = img.width() * 0.30;
    const QPointF c(img.width() * 0.5, img.height() * 0.5);
    rotatoria(p, c, r, img.width() / 128.0, true);

    // The radius dimension, in the dimension colour of the drawing.
    const QColor quota(90, 210, 230);
    p.setPen(QPen(quota, 1.2));
    // The dimension line ends exactly on the outer edge, at distance r from the centre. Minus 40
    // degrees points to the lower right, since -sin(-40) is about +0.64 and y grows downwards.
    const QPointF fine =
        c + QPointF(std::cos(qDegreesToRadians(-40.0)), -std::sin(qDegreesToRadians(-40.0))) * r;
    p.drawLine(c, fine);
    QPolygonF freccia;
    // Dividing by r, the length of the line, gives a unit vector. The arrow head is therefore 8
    // pixels long and 6 wide whatever the size of the picture.
    const QPointF dir = (fine - c) / r;
    const QPointF nor(-dir.y(), dir.x());
    freccia << fine << fine - dir * 8 + nor * 3 << fine - dir * 8 - nor * 3;
    p.setBrush(quota);
    p.drawPolygon(freccia);
    p.setFont(carattere(img.width() / 14.0, true));
    p.drawText(QRectF(c.x() + r * 0.35, c.y() + r * 0.05, r, r * 0.4),
               Qt::AlignLeft | Qt::AlignVCenter, "R 25");
    p.restore();
    p.setPen(QPen(QColor(120, 150, 190), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cornice);
    return img;
}

QImage produttore(const Immagine& i) {
    QImage img = tela(i);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area(0, 0, img.width(), img.height());
    QLinearGradient fondo(area.topLeft(), area.bottomLeft());
    fondo.setColorAt(0, QColor(44, 98, 168));
    fondo.setColorAt(1, kBlu);
    QPainterPath cornice;
    cornice.addRoundedRect(area.adjusted(1, 1, -1, -1), img.width() * 0.18, img.width() * 0.18);
    p.fillPath(cornice, fondo);
    // A ring behind the name, open on one side like a roundabout's entry.
    const double r = img.width() * 0.36;
    p.setPen(QPen(QColor(245, 170, 40), img.width() / 16.0, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right. From 70 the
    // arc covers 320 degrees and ends at 390, that is 30, which leaves a 40-degree opening at the
    // upper right, a little narrowed by the round caps.
    p.drawArc(QRectF(area.center() - QPointF(r, r), QSizeF(2 * r, 2 * r)), 70 * 16, 320 * 16);
    p.setPen(Qt::white);
    // The width limit keeps the name within the ring: the inner edge is at 0.36 - 0.5/16, about
    // 0.33 of the width, so the free diameter is about 0.66 and the text takes at most 0.56.
    p.setFont(carattereCheEntra("Qix", img.width() * 0.56, img.height() * 0.36, true));
    p.drawText(area, Qt::AlignCenter, "Qix");
    return img;
}

// A splash background: a shaded ground (down, or across to the lower right)
// under a drawing sheet's grid.
void fondoConGriglia(QPainter& p, const QImage& img, QColor da, QColor a, bool diagonale, int passo,
                     QColor linee) {
    const QRectF area(0, 0, img.width(), img.height());
    QLinearGradient fondo(area.topLeft(), diagonale ? area.bottomRight() : area.bottomLeft());
    fondo.setColorAt(0, da);
    fondo.setColorAt(1, a);
    p.fillRect(area, fondo);
    // Antialiasing is off only for the grid, to keep its lines crisp. It is switched on afterwards
    // whatever it was before, so the caller can go on with curves and slanted lines.
    p.setRenderHint(QPainter::Antialiasing, false);
    griglia(p, area, passo, linee);
    p.setRenderHint(QPainter::Antialiasing);
}

QImage splash(const Immagine& i) {
    QImage img = tela(i);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    fondoConGriglia(p, img, {250, 252, 255}, {214, 228, 245}, false, 20, {226, 234, 245});
    // A faint plan on the right, where the window keeps no control.
    p.setOpacity(0.55);
    // Opacity belongs to the painter and affects each later call, so it goes back to 1 before the
    // foot is painted. Otherwise the grid would show through the coloured bands.
    rotatoria(p, QPointF(img.width() * 0.74, img.height() * 0.64), img.height() * 0.26, 1.4, false);
    p.setOpacity(1);
    // A band at the foot carries the colour of the producer.
    p.fillRect(QRectF(0, img.height() - 8, img.width(), 8), kBlu);
    // The orange strip sits directly on the blue band: it covers the rows from 10 to 8 pixels
    // above the bottom, the blue one the last 8.
    p.fillRect(QRectF(0, img.height() - 10, img.width(), 2), QColor(245, 170, 40));
    return img;
}

// The second splash: a night plan of the product with its name and line in the
// upper left; the lower band stays plain for the version and the decree note
// that the window lays over it.
QImage splashScreen(const Immagine& i) {
    QImage img = tela(i);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    fondoConGriglia(p, img, {24, 44, 70}, {12, 22, 38}, true, 24, {34, 58, 88});
    rotatoria(p, QPointF(img.width() * 0.73, img.height() * 0.52), img.height() * 0.24, 1.6, true);

    const double margine = img.width() * 0.05;
    // The rectangle gives both limits for the title: its width is the room for the text, and its
    // height, 0.16 of the picture, caps the font size.
    const QRectF titolo(margine, img.height() * 0.10, img.width() * 0.55, img.height() * 0.16);
    p.setPen(QColor(245, 170, 40));
    p.setFont(carattereCheEntra("AnuloCAD 2014", titolo.width(), titolo.height(), true));
    p.drawText(titolo, Qt::AlignLeft | Qt::AlignVCenter, "AnuloCAD 2014");
    const QString riga = QString::fromUtf8("Progettazione assistita rotatorie stradali");
    const QRectF sotto(margine, titolo.bottom() + 4, img.width() * 0.48, img.height() * 0.08);
    p.setPen(QColor(225, 232, 242));
    p.setFont(carattereCheEntra(riga, sotto.width(), sotto.height() * 0.8, false));
    p.drawText(sotto, Qt::AlignLeft | Qt::AlignVCenter, riga);
    // The second line of the subtitle takes the row just below the first and keeps the font fitted
    // to that longer first line, so both have the same size.
    const QRectF sotto2 = sotto.translated(0, sotto.height());
    p.drawText(sotto2, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8("in ambiente CAD"));

    // The foot band behind the window's two labels.
    const double piede = img.height() * 0.13;
    // Painted after the roundabout because the arm at 282 degrees runs down past the bottom edge.
    // Alpha 220 of 255 leaves a faint trace of it while the labels have a dark ground.
    p.fillRect(QRectF(0, img.height() - piede, img.width(), piede), QColor(10, 18, 32, 220));
    p.fillRect(QRectF(0, img.height() - piede - 2, img.width(), 2), QColor(245, 170, 40));
    return img;
}

// A picture button: a light rounded panel, the drawing in its upper part and
// the word below, both centred.
using Disegno = std::function<void(QPainter&, const QRectF&)>;

// `disegno` is a std::function so that plain functions and the lambda built by opzioni can both be
// passed. It receives a square and may leave any pen or brush behind; the pen and font for the
// word are set again after it.
QImage pulsante(const Immagine& i, const QString& parola, const Disegno& disegno) {
    QImage img = tela(i);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area(0, 0, img.width(), img.height());
    QPainterPath pannello;
    pannello.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    QLinearGradient fondo(area.topLeft(), area.bottomLeft());
    fondo.setColorAt(0, QColor(255, 255, 255));
    fondo.setColorAt(1, QColor(222, 231, 243));
    p.fillPath(pannello, fondo);
    p.setPen(QPen(QColor(140, 164, 198), 1));
    p.drawPath(pannello);

    const double testo = img.height() * 0.27;
    // The drawing's side depends on the height alone. With a height of 60 the text strip is 16.2
    // and the side 35.8: the drawing spans 3 to 38.8 and the word 40.8 to 57, leaving 2 pixels
    // between them and 3 below.
    const double lato = img.height() - testo - 8;
    disegno(p, QRectF((img.width() - lato) / 2, 3, lato, lato));
    p.setPen(QColor(30, 40, 60));
    p.setFont(carattereCheEntra(parola, img.width() - 6, testo * 0.78, false));
    p.drawText(QRectF(2, img.height() - testo - 3, img.width() - 4, testo), Qt::AlignCenter,
               parola);
    return img;
}

// The bright centre of the gradient is moved up and to the left, which makes the disc look lit
// from there. The one-pixel inset keeps the outline within q. The gradient stays on the painter as
// brush, so the icons built on it set their own before drawing filled shapes.
void disco(QPainter& p, const QRectF& q, const QColor& colore) {
    QRadialGradient g(q.center() - QPointF(q.width() * 0.2, q.height() * 0.25), q.width() * 0.75);
    g.setColorAt(0, colore.lighter(135));
    g.setColorAt(1, colore);
    p.setPen(QPen(colore.darker(130), 1));
    p.setBrush(g);
    p.drawEllipse(q.adjusted(1, 1, -1, -1));
}

void avvia(QPainter& p, const QRectF& q) {
    disco(p, q, QColor(46, 150, 72));
    const double s = q.width();
    QPolygonF freccia;
    // The triangle reaches 0.15 to the left but 0.27 to the right, so that its centre of mass,
    // (-0.15 - 0.15 + 0.27) / 3 = -0.01, falls almost on the centre of the disc. Centring its
    // bounding box would make it look shifted to the left.
    freccia << q.center() + QPointF(-s * 0.15, -s * 0.24) << q.center() + QPointF(s * 0.27, 0)
            << q.center() + QPointF(-s * 0.15, s * 0.24);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(freccia);
}

void chiudi(QPainter& p, const QRectF& q) {
    disco(p, q, QColor(196, 52, 44));
    const double d = q.width() * 0.19;
    p.setPen(QPen(Qt::white, q.width() * 0.12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(q.center() + QPointF(-d, -d), q.center() + QPointF(d, d));
    p.drawLine(q.center() + QPointF(-d, d), q.center() + QPointF(d, -d));
}

void ingranaggio(QPainter& p, const QRectF& q, const QColor& colore) {
    const QPointF c = q.center();
    const double esterno = q.width() * 0.46, interno = q.width() * 0.34;
    QPainterPath ruota;
    const int denti = 8;
    for (int k = 0; k < denti * 4; ++k) {
        // Eight teeth of four points make 32 points, 11.25 degrees apart and turned by 5.625. In
        // each group the first two lie on the outer radius and the next two on the inner one:
        // 5.625 and 16.875 degrees form a tooth, 28.125 and 39.375 the gap.
        const double a = qDegreesToRadians(360.0 * k / (denti * 4) + 360.0 / (denti * 8));
        const double r = (k % 4 == 0 || k % 4 == 1) ? esterno : interno;
        const QPointF pt = c + QPointF(std::cos(a), std::sin(a)) * r;
        k == 0 ? ruota.moveTo(pt) : ruota.lineTo(pt);
    }
    ruota.closeSubpath();
    ruota.addEllipse(c, q.width() * 0.14, q.width() * 0.14);
    // With the odd-even rule the circle inside the wheel counts as a hole, so the button's panel
    // shows through the hub.
    ruota.setFillRule(Qt::OddEvenFill);
    p.setPen(QPen(colore.darker(140), 1));
    p.setBrush(colore);
    p.drawPath(ruota);
}

// The options gear with a chevron saying which way the window will grow.
Disegno opzioni(bool apri) {
    // `apri` is captured by value because the function returned is called after opzioni has ended.
    return [apri](QPainter& p, const QRectF& q) {
        // Gear and chevrons deliberately leave the square on both sides, so the button must be
        // wider than it is high. Measured from the centre in widths of q, the gear reaches -0.76
        // and the chevrons +0.73 before line thickness, which keeps the pair roughly centred.
        const QRectF g(q.left() - q.width() * 0.30, q.top(), q.width(), q.height());
        ingranaggio(p, g, QColor(96, 118, 150));
        const double s = q.height() * 0.18;
        const double x = q.right() + q.width() * 0.12;
        const QPointF c(x, q.center().y());
        p.setPen(QPen(kBlu, q.width() * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // The sign mirrors each chevron about its own centre: with 1 the tip lies to the right of
        // the two ends, with -1 to the left. The positions of the pair do not change.
        const double v = apri ? 1 : -1;
        for (double dx : {-s * 0.9, s * 0.1}) {
            QPolygonF punta;
            punta << c + QPointF(dx - v * s * 0.5, -s) << c + QPointF(dx + v * s * 0.5, 0)
                  << c + QPointF(dx - v * s * 0.5, s);
            p.drawPolyline(punta);
        }
    };
}

void info(QPainter& p, const QRectF& q) {
    disco(p, q, QColor(40, 104, 186));
    const double s = q.width();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(q.center() + QPointF(0, -s * 0.22), s * 0.07, s * 0.07);
    p.drawRoundedRect(
        QRectF(q.center().x() - s * 0.065, q.center().y() - s * 0.08, s * 0.13, s * 0.34), s * 0.03,
        s * 0.03);
}

void ripristina(QPainter& p, const QRectF& q) {
    const double s = q.width();
    // The inset leaves room for the arrow head, which is wider than the line: the arc has radius
    // 0.32 s and the head reaches 0.16 s further out, to 0.48 s, still inside the square.
    const QRectF cerchio = q.adjusted(s * 0.18, s * 0.18, -s * 0.18, -s * 0.18);
    const QColor colore(222, 120, 28);
    p.setPen(QPen(colore, s * 0.12, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // From 110 degrees over 290 the arc ends at 400, that is 40, leaving 70 degrees open at the
    // top right. The flat cap lets it end squarely at the head.
    p.drawArc(cerchio, 110 * 16, 290 * 16);
    // Arrow head at the arc's start, turning anticlockwise (back to where it was).
    const double a = qDegreesToRadians(110.0);
    const double r = cerchio.width() / 2;
    const QPointF pt = cerchio.center() + QPointF(std::cos(a) * r, -std::sin(a) * r);
    const QPointF tangente(-std::sin(a), -std::cos(a));
    const QPointF normale(std::cos(a), -std::sin(a));
    QPolygonF punta;
    punta << pt - tangente * (s * 0.2) << pt + normale * (s * 0.16) << pt - normale * (s * 0.16);
    p.setPen(Qt::NoPen);
    p.setBrush(colore);
    p.drawPolygon(punta);
}

void preferenze(QPainter& p, const QRectF& q) {
    const double s = q.width();
    const double cursori[] = {0.65, 0.3, 0.55};
    for (int k = 0; k < 3; ++k) {
        const double y = q.top() + s * (0.25 + 0.25 * k);
        p.setPen(QPen(QColor(110, 120, 135), s * 0.07, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(q.left() + s * 0.1, y), QPointF(q.right() - s * 0.1, y));
        p.setPen(QPen(QColor(16, 110, 120), 1));
        p.setBrush(QColor(30, 150, 160));
        // Each knob is placed along the track, which runs from 0.1 to 0.9 of the width: a value of
        // 0.65 gives 0.1 + 0.8 * 0.65 = 0.62. It is drawn after its track so as to cover it.
        p.drawEllipse(QPointF(q.left() + s * (0.1 + 0.8 * cursori[k]), y), s * 0.1, s * 0.1);
    }
}

void rete(QPainter& p, const QRectF& q) {
    disco(p, q, QColor(36, 130, 196));
    const double s = q.width();
    const QRectF g = q.adjusted(1, 1, -1, -1);
    p.setPen(QPen(QColor(235, 245, 255), qMax(1.0, s * 0.045)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(g.adjusted(s * 0.28, 0, -s * 0.28, 0));
    p.drawLine(QPointF(g.center().x(), g.top()), QPointF(g.center().x(), g.bottom()));
    p.drawLine(QPointF(g.left(), g.center().y()), QPointF(g.right(), g.center().y()));
    for (double dy : {-0.25, 0.25}) {
        const double y = g.center().y() + dy * s;
        // Half the chord of a circle of radius 0.5 at height dy, so that the parallels end near
        // the rim: for 0.25 it is the root of 0.1875, about 0.433 s. The max keeps the root from a
        // negative argument if a dy beyond 0.5 is ever added.
        const double mezza = std::sqrt(std::max(0.0, 0.25 - dy * dy)) * s;
        p.drawLine(QPointF(g.center().x() - mezza, y), QPointF(g.center().x() + mezza, y));
    }
}

void manuale(QPainter& p, const QRectF& q) {
    const double s = q.width();
    const QRectF foglio(q.left() + s * 0.2, q.top() + s * 0.04, s * 0.6, s * 0.92);
    const double piega = s * 0.18;
    QPolygonF pagina;
    pagina << foglio.topLeft() << QPointF(foglio.right() - piega, foglio.top())
           << QPointF(foglio.right(), foglio.top() + piega) << foglio.bottomRight()
           << foglio.bottomLeft();
    p.setPen(QPen(QColor(120, 128, 140), 1));
    p.setBrush(Qt::white);
    p.drawPolygon(pagina);
    p.setPen(QPen(QColor(170, 176, 186), qMax(1.0, s * 0.04)));
    for (int k = 0; k < 3; ++k) {
        // The lines of writing start at 0.22 s, below the folded corner of 0.18 s, and the third
        // is at 0.48 s, above the red band that begins at 0.6 s.
        const double y = foglio.top() + s * (0.22 + 0.13 * k);
        p.drawLine(QPointF(foglio.left() + s * 0.08, y), QPointF(foglio.right() - s * 0.1, y));
    }
    const QRectF banda(foglio.left() - s * 0.08, foglio.top() + s * 0.6, foglio.width() + s * 0.16,
                       s * 0.24);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(196, 40, 36));
    p.drawRoundedRect(banda, 2, 2);
    p.setPen(Qt::white);
    p.setFont(carattereCheEntra("PDF", banda.width() - 2, banda.height() * 0.9, true));
    p.drawText(banda, Qt::AlignCenter, "PDF");
}

bool salva(const QImage& img, const QDir& cartella, const Immagine& i) {
    return anulo::generatore::salvaImmagine(img, cartella, i, "genera_immagini");
}

bool disegnaTutte(const QDir& cartella) {
    struct Voce {
        // A reference, so the table works on the listed constants themselves; the same object then
        // gives the size to the drawing and is handed to the saving.
        const Immagine& immagine;
        std::function<QImage(const Immagine&)> disegna;
    };
    const Voce voci[] = {
        {im::kProdotto, prodotto},
        {im::kProduttore, produttore},
        {im::kSplash, splash},
        {im::kSplashScreen, splashScreen},
        {im::kAvvia, [](const Immagine& i) { return pulsante(i, "Avvia", avvia); }},
        {im::kChiudi, [](const Immagine& i) { return pulsante(i, "Chiudi", chiudi); }},
        {im::kOpzioniApri, [](const Immagine& i) { return pulsante(i, "Opzioni", opzioni(true)); }},
        {im::kOpzioniChiudi,
         [](const Immagine& i) { return pulsante(i, "Opzioni", opzioni(false)); }},
        {im::kInfo, [](const Immagine& i) { return pulsante(i, "Informazioni", info); }},
        {im::kRipristina, [](const Immagine& i) { return pulsante(i, "Ripristina", ripristina); }},
        {im::kPreferenze, [](const Immagine& i) { return pulsante(i, "Preferenze", preferenze); }},
        {im::kRete, [](const Immagine& i) { return pulsante(i, "Qix in rete", rete); }},
        {im::kManuale, [](const Immagine& i) { return pulsante(i, "Manuale", manuale); }},
    };
    // A picture added to the list of names and not drawn here is an error of the build.
    bool ok = std::size(voci) == std::size(im::kTutte);
    // This compares only the two counts, when the program runs. A picture entered twice in place
    // of another would pass. On a mismatch the drawing still goes on, but the result stays false.
    if (!ok)
        std::fprintf(stderr, "genera_immagini: immagini elencate e disegnate non coincidono\n");
    // salva stands before `ok` on purpose: with the operands swapped, the first failure would stop
    // the remaining pictures from being drawn and saved.
    for (const auto& v : voci)
        ok = salva(v.disegna(v.immagine), cartella, v.immagine) && ok;
    return ok;
}

} // namespace

// The drawing is handed over as a callback and the value returned becomes the exit code. Fonts are
// measured and painted in it, so a QGuiApplication has to exist by the time it runs.
int main(int argc, char** argv) {
    return anulo::generatore::disegnaNellaCartella(argc, argv, "genera_immagini", "Image",
                                                   disegnaTutte);
}
