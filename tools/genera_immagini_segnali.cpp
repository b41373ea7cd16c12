// Draws the pictures of the road-sign archive into the installation's "Image"
// folder: the seven category tabs, the five pedestrian-crossing pictures (the
// crossing seen from above on the carriageway, the cycle lane in red) and the
// tip's bulb.
//
//   genera_immagini_segnali <cartella Image>
#include "signs/immagini_segnali.h"

#include "generatore.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>

namespace {

using anulo::immagini::Immagine;
namespace im = anulo::immagini;

const QColor kRosso(200, 30, 36), kBlu(28, 72, 160), kVerde(20, 120, 60), kGiallo(240, 190, 30);
const QColor kAsfalto(92, 96, 104), kBordo(200, 200, 200), kCiclabile(170, 60, 50);

// The fill covers the undefined pixels of a new QImage. The tabs and the bulb pass a transparent
// ground, the crossings the green beside the road.
QImage nuova(const Immagine& i, const QColor& fondo) {
    QImage img(i.larghezzaPx(), i.altezzaPx(), QImage::Format_ARGB32_Premultiplied);
    img.fill(fondo);
    return img;
}

// r is the distance from the centre to a corner, so the shape reaches r towards its tip but only
// r/2 the other way. With r 10 and the tip up, the corners are (0, -10), (8.66, 5) and (-8.66, 5).
// The callers shift the centre by 2 pixels to balance this.
QPolygonF triangolo(QPointF c, double r, bool giu) {
    QPolygonF t;
    for (int k = 0; k < 3; ++k) {
        const double a = qDegreesToRadians((giu ? 90.0 : -90.0) + 120.0 * k);
        t << c + QPointF(std::cos(a), std::sin(a)) * r;
    }
    return t;
}

// `categoria` counts from 1; 7 has no case of its own and takes the default branch, as would any
// other number.
QImage tab(const Immagine& i, int categoria) {
    QImage img = nuova(i, Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(img.width() / 2.0, img.height() / 2.0);
    const double r = img.width() * 0.42;
    switch (categoria) {
    case 1: // red ring on white
        p.setPen(QPen(kRosso, 3.5));
        p.setBrush(Qt::white);
        // The radius is reduced by 2 because the pen adds half its width, 1.75, outside the
        // circle; the ring thus ends just within r.
        p.drawEllipse(c, r - 2, r - 2);
        break;
    case 2: // blue disc with a white arrow
        p.setPen(Qt::NoPen);
        p.setBrush(kBlu);
        p.drawEllipse(c, r, r);
        p.setPen(QPen(Qt::white, 2.5));
        p.drawLine(c + QPointF(0, r * 0.6), c - QPointF(0, r * 0.5));
        p.drawLine(c - QPointF(0, r * 0.6), c + QPointF(-r * 0.35, -r * 0.2));
        p.drawLine(c - QPointF(0, r * 0.6), c + QPointF(r * 0.35, -r * 0.2));
        break;
    case 3: // red triangle pointing up
        p.setPen(QPen(kRosso, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::white);
        p.drawPolygon(triangolo(c + QPointF(0, 2), r, false));
        break;
    case 4: // blue square plate
        p.setPen(Qt::NoPen);
        p.setBrush(kBlu);
        p.drawRoundedRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(c.x() - r * 0.15, c.y() - r * 0.6, r * 0.3, r * 1.2));
        break;
    case 5: // give way: red triangle pointing down
        p.setPen(QPen(kRosso, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::white);
        p.drawPolygon(triangolo(c - QPointF(0, 2), r, true));
        break;
    case 6: // zebra stripes on asphalt
        p.setPen(Qt::NoPen);
        p.setBrush(kAsfalto);
        p.drawRect(img.rect());
        p.setBrush(Qt::white);
        // The stripes use fixed pixels: they start at 3, 8, 13 and 18 and the last ends at 21.
        // Only their length follows the picture's size.
        for (int k = 0; k < 4; ++k)
            p.drawRect(QRectF(3 + k * 5.0, 5, 3, img.height() - 10));
        break;
    default: // yellow works plate
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(kGiallo);
        p.drawRect(QRectF(c.x() - r, c.y() - r * 0.7, 2 * r, 1.4 * r));
        p.setPen(QPen(kRosso, 2.5));
        for (int k = -1; k <= 1; ++k)
            p.drawLine(c + QPointF(k * r * 0.6 - 3, r * 0.6),
                       c + QPointF(k * r * 0.6 + 3, -r * 0.6));
        break;
    }
    return img;
}

// The carriageway runs from top to bottom; the crossing goes across it.
// lato: 0 no cycle lane, 1 right, 2 on the axis, 3 left.
QImage passaggio(const Immagine& i, bool obliquo, int lato) {
    QImage img = nuova(i, QColor(96, 150, 80));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = img.width(), h = img.height();
    const double x0 = w * 0.12, x1 = w * 0.88;
    p.setPen(Qt::NoPen);
    p.setBrush(kAsfalto);
    p.drawRect(QRectF(x0, 0, x1 - x0, h));
    p.setPen(QPen(kBordo, 2));
    p.drawLine(QPointF(x0, 0), QPointF(x0, h));
    p.drawLine(QPointF(x1, 0), QPointF(x1, h));
    p.setPen(QPen(Qt::white, 1.5, Qt::DashLine));
    p.drawLine(QPointF(w / 2, 0), QPointF(w / 2, h));

    // The y axis runs along the road, so the depth of the crossing is measured on the height and
    // the stripes are spread over the width.
    const double larghezza = h * 0.16; // along the road
    const double centro = h * 0.5;
    const double passo = (x1 - x0) / 9;         // stripe and gap
    // At 0.55 the far side of the road lies 0.55 times its width further down. Zero turns the
    // slanted stripes into plain rectangles, so one piece of code draws both kinds.
    const double pendenza = obliquo ? 0.55 : 0; // shift along the road per unit across
    double a = centro - larghezza / 2, b = centro + larghezza / 2;
    double ca = 0, cb = 0; // the cycle lane's band, when there is one
    const double pista = larghezza * 0.7;
    if (lato == 1) {
        ca = b;
        cb = b + pista;
    }
    if (lato == 3) {
        ca = a - pista;
        cb = a;
    }
    if (lato == 2) {
        ca = centro - pista / 2;
        cb = centro + pista / 2;
    }
    if (lato == 2) {
        // The white band is widened by what the lane in the middle takes away. With a height of
        // 100, larghezza is 16 and pista 11.2: the lane spans 44.4 to 55.6, the band 36.4 to 63.6,
        // and two white halves of 8 remain, 16 in all.
        a -= pista / 2;
        b += pista / 2;
    }

    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int k = 0; k < 5; ++k) {
        const double xs = x0 + passo * (0.5 + 2 * k), xe = xs + passo;
        auto banda = [&](double y0, double y1) {
            QPolygonF q;
            // The left and right sides are shifted by different amounts, each according to its
            // distance from the road's edge. The stripe becomes a parallelogram whose long sides
            // stay parallel to the road.
            q << QPointF(xs, y0 + (xs - x0) * pendenza) << QPointF(xe, y0 + (xe - x0) * pendenza)
              << QPointF(xe, y1 + (xe - x0) * pendenza) << QPointF(xs, y1 + (xs - x0) * pendenza);
            p.drawPolygon(q);
        };
        if (lato == 2) {
            banda(a, ca);
            banda(cb, b);
        } else {
            banda(a, b);
        }
    }
    if (lato != 0) {
        p.setBrush(kCiclabile);
        // The lane ignores the slope, so it suits a straight crossing; the table in disegnaTutte
        // pairs the oblique one with no lane. One pixel is left free on each side for the inner
        // half of the road's edge lines.
        p.drawRect(QRectF(x0 + 1, ca, x1 - x0 - 2, cb - ca));
        p.setBrush(Qt::white);
        const double q = passo * 0.45;
        // White squares of side q with gaps of q, along both borders of the lane. The test on x +
        // q stops the row before a square would pass the road's edge.
        for (double x = x0 + 2; x + q < x1; x += 2 * q) {
            p.drawRect(QRectF(x, ca, q, q));
            p.drawRect(QRectF(x, cb - q, q, q));
        }
    }
    // The pedestrian's walking direction.
    p.setPen(QPen(kGiallo, 2));
    // The height of the line at mid-road. With a lane on the axis it moves to the upper white
    // half, 40.4 in the example above, instead of running over the red. On the oblique crossing
    // half the total shift is added here, then taken off at one end and added at the other.
    const double ym =
        (lato == 2 ? a + (ca - a) / 2 : centro) + (obliquo ? (x1 - x0) * pendenza / 2 : 0);
    p.drawLine(QPointF(4, ym - (obliquo ? (x1 - x0) * pendenza / 2 : 0)),
               QPointF(w - 4, ym + (obliquo ? (x1 - x0) * pendenza / 2 : 0)));
    return img;
}

// The measures come from the width alone, so the height must be at least 0.88 of it for the base
// to fit. The base starts at 0.68, slightly above the bulb's bottom at 0.7, so no gap shows
// between them.
QImage sapeviChe(const Immagine& i) {
    QImage img = nuova(i, Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = img.width();
    p.setPen(QPen(QColor(120, 90, 0), 1.5));
    p.setBrush(kGiallo);
    p.drawEllipse(QPointF(w / 2, w * 0.4), w * 0.3, w * 0.3);
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(QRectF(w * 0.36, w * 0.68, w * 0.28, w * 0.2));
    return img;
}

bool salva(const QImage& img, const QDir& cartella, const Immagine& i) {
    return anulo::generatore::salvaImmagine(img, cartella, i, "genera_immagini_segnali");
}

} // namespace

bool disegnaTutte(const QDir& cartella) {
    bool ok = true;
    // The array counts from 0 and the categories from 1, hence k + 1. Saving comes before `ok` in
    // the condition, so that one failure does not skip the pictures that follow.
    for (int k = 0; k < 7; ++k)
        ok = salva(tab(im::kTabSegnali[k], k + 1), cartella, im::kTabSegnali[k]) && ok;
    // The rows must keep the order of kPassaggi, since the index alone ties a shape to its
    // picture: straight, oblique, then straight with the lane on the axis, on the left and on the
    // right.
    const struct {
        bool obliquo;
        int lato;
    } passaggi[] = {{false, 0}, {true, 0}, {false, 2}, {false, 3}, {false, 1}};
    for (int k = 0; k < 5; ++k)
        ok = salva(passaggio(im::kPassaggi[k], passaggi[k].obliquo, passaggi[k].lato), cartella,
                   im::kPassaggi[k]) &&
             ok;
    return salva(sapeviChe(im::kSapeviChe), cartella, im::kSapeviChe) && ok;
}

int main(int argc, char** argv) {
    return anulo::generatore::disegnaNellaCartella(argc, argv, "genera_immagini_segnali", "Image",
                                                   disegnaTutte);
}
