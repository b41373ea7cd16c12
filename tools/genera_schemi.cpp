// Draws the pictures of the design wizard's pages into the installation's
// "Image" folder: the plan of a roundabout with 3 to 7 arms ("_3_" .. "_7_"),
// the four ring hints ("0c" .. "3c") and the arm's hints ("1" .. "7", "1a" ..
// "6a"), each showing in red the measure its box asks for; the blank arm hint
// ("vuota"), the deflection angle ("beta2") and the tilt and turn of an axis
// ("R1", "R2").
//
//   genera_schemi <Image folder>
#include "design/immagini_progetto.h"
#include "generatore.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using anulo::immagini::Immagine;
namespace im = anulo::immagini;

const QColor kAsfalto(120, 124, 130);
const QColor kVerde(98, 160, 80);
const QColor kFascia(200, 196, 186);
const QColor kBanchina(222, 206, 160);
const QColor kQuota(200, 30, 30);

// Pixel lengths. R is the outer edge of the ring; corsia and then fascia are taken inwards from
// it, banchina outwards. With R 100, corsia 30, fascia 15 and banchina 10 the circles have radii
// 110, 100, 70 and 55.
struct Misure {
    double R, corsia, fascia, banchina;
};

// The plan: `rami` arms evenly spread, shoulder, ring, apron, island.
void pianta(QPainter& p, QPointF c, const Misure& m, int rami) {
    // Works by overpainting: the arms go first, then ever smaller full discs, each leaving only a
    // band of the one before. Changing the order would hide bands or let the arms cut across the
    // ring.
    p.setPen(Qt::NoPen);
    for (int k = 0; k < rami; ++k) {
        // Without save and restore the turns would add up from arm to arm.
        p.save();
        p.translate(c);
        // The y axis points down, so -90 puts the first arm at the top and growing angles run
        // clockwise. With 4 arms they lie at -90, 0, 90 and 180 degrees.
        p.rotate(-90 + 360.0 * k / rami);
        p.setBrush(kAsfalto);
        p.drawRect(QRectF(0, -m.corsia * 0.9, m.R * 3, m.corsia * 1.8));
        p.setBrush(kVerde);
        // The strip starts at 1.05 R, inside the shoulder's reach (1.08 R or 1.1 R with the
        // measures used here), so the shoulder disc painted next covers its end and no gap shows.
        p.drawRect(QRectF(m.R * 1.05, -m.corsia * 0.12, m.R * 2, m.corsia * 0.24));
        p.restore();
    }
    p.setBrush(kBanchina);
    p.drawEllipse(c, m.R + m.banchina, m.R + m.banchina);
    p.setBrush(kAsfalto);
    p.drawEllipse(c, m.R, m.R);
    p.setBrush(kFascia);
    p.drawEllipse(c, m.R - m.corsia, m.R - m.corsia);
    p.setBrush(kVerde);
    p.drawEllipse(c, m.R - m.corsia - m.fascia, m.R - m.corsia - m.fascia);
    p.setPen(QPen(Qt::white, 1.2, Qt::DashLine));
    // The brush must be off here, or the dashed circle would fill the apron and island with green.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, m.R - m.corsia / 2, m.R - m.corsia / 2);
}

void sfondo(QImage& img) {
    // A new QImage has undefined pixels, so this has to run before anything is painted.
    img.fill(Qt::white);
}

QImage schema(const Immagine& i, int rami) {
    // The size comes from the picture's own entry, which is what salvaImmagine() checks before
    // writing.
    QImage img(i.larghezzaPx(), i.altezzaPx(), QImage::Format_ARGB32_Premultiplied);
    sfondo(img);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(img.width() / 2.0, img.height() / 2.0);
    const double R = img.width() * 0.24;
    pianta(p, c, {R, R * 0.32, R * 0.1, R * 0.08}, rami);
    p.setFont(QFont("DejaVu Sans", 9, QFont::Bold));
    for (int k = 0; k < rami; ++k) {
        // The same angle as in pianta(), so each letter lands on the axis of its arm; A is at the
        // top and the rest follow clockwise. At 0.44 of the width the discs sit well outside the
        // ring, whose radius is 0.24.
        const double a = qDegreesToRadians(-90.0 + 360.0 * k / rami);
        const QPointF q = c + QPointF(std::cos(a), std::sin(a)) * (img.width() * 0.44);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(q, 10, 10);
        p.setPen(QPen(QColor(28, 72, 128), 1.5));
        p.drawEllipse(q, 10, 10);
        // Seven arms give the letters A to G.
        p.drawText(QRectF(q.x() - 10, q.y() - 10, 20, 20), Qt::AlignCenter,
                   QString(QChar('A' + k)));
    }
    return img;
}

// A dimension line from a to b with the text beside it.
void quota(QPainter& p, QPointF a, QPointF b, const QString& testo, QPointF posTesto) {
    // With a equal to b only a dot and the label appear, which the angle drawings rely on. Pen,
    // brush and font stay changed on return, so a caller that draws on must set its own.
    p.setPen(QPen(kQuota, 2));
    p.drawLine(a, b);
    for (QPointF e : {a, b}) {
        p.setBrush(kQuota);
        p.drawEllipse(e, 2.5, 2.5);
    }
    QFont f("DejaVu Sans");
    // A pixel size keeps the label the same in the picture whatever the screen resolution.
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    // Measured after setFont, since the metrics are those of the painter's current font; the extra
    // 10 leaves 5 pixels on either side. The box is centred on posTesto.
    const double l = p.fontMetrics().horizontalAdvance(testo) + 10;
    const QRectF r(posTesto.x() - l / 2, posTesto.y() - 10, l, 20);
    p.setPen(Qt::NoPen);
    // Slightly see-through, so the lines beneath stay faintly visible while the text remains
    // readable.
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRoundedRect(r, 3, 3);
    p.setPen(kQuota);
    p.drawText(r, Qt::AlignCenter, testo);
}

QImage suggerimento(const Immagine& i, int misura) {
    QImage img(i.larghezzaPx(), i.altezzaPx(), QImage::Format_ARGB32_Premultiplied);
    sfondo(img);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(img.width() / 2.0, img.height() / 2.0);
    const double R = img.width() * 0.36;
    const Misure m{R, R * 0.3, R * 0.15, R * 0.1};
    pianta(p, c, m, 4);
    // Every measure is taken along the diagonal, between the arms.
    const QPointF d(std::cos(qDegreesToRadians(-45.0)), std::sin(qDegreesToRadians(-45.0)));
    // The spans meet end to end along the diagonal: Fv runs from 0.55 R to 0.7 R, Lc from there to
    // R, Lb on to 1.1 R, while Di crosses the whole ring. Any number other than 0, 1 or 2 draws
    // Lb.
    switch (misura) {
    case 0:
        quota(p, c - d * R, c + d * R, "Di", c + QPointF(0, -14));
        break;
    case 1:
        quota(p, c + d * (R - m.corsia), c + d * R, "Lc",
              c + d * (R - m.corsia / 2) + QPointF(-40, -16));
        break;
    case 2:
        quota(p, c + d * (R - m.corsia - m.fascia), c + d * (R - m.corsia), "Fv",
              c + d * (R - m.corsia) + QPointF(-52, -10));
        break;
    default:
        quota(p, c + d * R, c + d * (R + m.banchina), "Lb", c + d * R + QPointF(-44, -18));
        break;
    }
    return img;
}

// The arm seen from above, the ring below it: entry lane on the left (traffic
// keeps right), exit lane on the right, the splitter island between them.
struct Ramo {
    // Picture size in pixels; the outlines below are fractions of it, so the drawing scales with
    // the image.
    double w, h;
    // The centre lies below the picture. The ring's top is at 1.55 h - 0.72 h = 0.83 h, so only
    // its upper arc shows along the bottom edge.
    QPointF centroAnello() const { return {w / 2, h * 1.55}; }
    double raggioAnello() const { return h * 0.72; }
    // The kerb is straight at 0.3 w down to 0.4 h, then flares evenly to 0.1 w at 0.85 h, where
    // min() holds it. At the give-way line (0.8 h) this gives about 0.12 w.
    double kerbSx(double y) const {
        return y < h * 0.4 ? w * 0.3 : w * 0.3 - std::min(1.0, (y - h * 0.4) / (h * 0.45)) * w * 0.2;
    }
    double kerbDx(double y) const { return w - kerbSx(y); }
    double yDareP() const { return h * 0.8; } // the give-way line
    // Valid only from the island's tip at 0.4 h, where both sides meet at w / 2, to its base at
    // 0.74 h, where the left side is at 0.4 w. Nothing clamps it: above the tip the sides would
    // cross over.
    double isolaSx(double y) const { return w / 2 - w * 0.1 * (y - h * 0.4) / (h * 0.34); }
    double isolaDx(double y) const { return w - isolaSx(y); }
};

void pianoRamo(QPainter& p, const Ramo& r) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF c = r.centroAnello();
    const double R = r.raggioAnello();
    p.setBrush(kAsfalto);
    p.drawEllipse(c, R, R);
    p.setBrush(kVerde);
    p.drawEllipse(c, R * 0.78, R * 0.78);
    // Goes down the left kerb and back up the right one in steps of 2 pixels, so the outline
    // follows the bends. The road is painted after the ring and thus joins it without a seam.
    QPainterPath strada;
    strada.moveTo(r.kerbSx(0), 0);
    for (double y = 0; y <= r.h; y += 2)
        strada.lineTo(r.kerbSx(y), y);
    for (double y = r.h; y >= 0; y -= 2)
        strada.lineTo(r.kerbDx(y), y);
    strada.closeSubpath();
    p.setBrush(kAsfalto);
    p.drawPath(strada);
    QPainterPath isola;
    isola.moveTo(r.w / 2, r.h * 0.4);
    isola.lineTo(r.isolaSx(r.h * 0.74), r.h * 0.74);
    // A quadratic curve reaches only halfway to its control point, so the base bulges down to 0.77
    // h and stays clear of the give-way line at 0.8 h.
    isola.quadTo(r.w / 2, r.h * 0.8, r.isolaDx(r.h * 0.74), r.h * 0.74);
    isola.closeSubpath();
    p.setBrush(kVerde);
    p.drawPath(isola);
    p.setPen(QPen(Qt::white, 1.2, Qt::DashLine));
    p.drawLine(QPointF(r.w / 2, 0), QPointF(r.w / 2, r.h * 0.4));
    // Drawn across the entry lane only, from the left kerb to just short of the middle.
    p.drawLine(QPointF(r.kerbSx(r.yDareP()), r.yDareP()), QPointF(r.w * 0.45, r.yDareP()));
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(strada);
}

// A radius: from its centre to the kerb, with its name.
void raggio(QPainter& p, QPointF centro, QPointF bordo, const QString& testo) {
    p.setPen(QPen(kQuota, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // The dashed circle is centred on the first point and passes through the second, so the kerb
    // point alone decides the radius shown. Parts outside the picture are clipped.
    const double r = std::hypot(bordo.x() - centro.x(), bordo.y() - centro.y());
    p.drawEllipse(centro, r, r);
    quota(p, centro, bordo, testo, (centro + bordo) / 2 + QPointF(0, -14));
}

// The name picks the measure to mark. One that matches no branch, the empty name included, returns
// the bare arm, and that is how the blank hint is made.
QImage suggerimentoRamo(const Immagine& i, const QString& nome) {
    QImage img(i.larghezzaPx(), i.altezzaPx(), QImage::Format_ARGB32_Premultiplied);
    sfondo(img);
    QPainter p(&img);
    const Ramo r{double(img.width()), double(img.height())};
    pianoRamo(p, r);
    const double w = r.w, h = r.h, yd = r.yDareP();
    // Lies between 0.4 h and 0.74 h, the range in which isolaSx() and isolaDx() hold.
    const double yi = h * 0.66; // across the island
    if (nome == "1")
        quota(p, {r.kerbSx(yd), yd}, {w * 0.45, yd}, "Li", {w * 0.3, yd + 14});
    else if (nome == "2")
        quota(p, {r.kerbSx(h * 0.2), h * 0.2}, {w / 2, h * 0.2}, "La", {w * 0.4, h * 0.2 - 14});
    else if (nome == "4")
        quota(p, {w * 0.06, h * 0.4}, {w * 0.06, yd}, "Ls", {w * 0.14, h * 0.5});
    else if (nome == "3")
        raggio(p, {-w * 0.02, h * 0.62}, {r.kerbSx(h * 0.75), h * 0.75}, "Ri");
    else if (nome == "7") {
        const QPointF v(r.kerbSx(yd) + 10, yd);
        p.setPen(QPen(kQuota, 2));
        p.drawLine(v, v + QPointF(w * 0.3, -h * 0.05));
        p.drawLine(v, v + QPointF(w * 0.1, -h * 0.35));
        p.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, counterclockwise from three o'clock: this one
        // starts at 10 degrees and spans 60. The angles are fixed, not derived from the two lines,
        // so moving a line means adjusting them too.
        p.drawArc(QRectF(v.x() - 40, v.y() - 40, 80, 80), 10 * 16, 60 * 16);
        quota(p, v, v, "φ", v + QPointF(w * 0.25, -h * 0.16));
    } else if (nome == "4a")
        quota(p, {w * 0.55, yd}, {r.kerbDx(yd), yd}, "Lu", {w * 0.7, yd + 14});
    else if (nome == "6a")
        quota(p, {w / 2, h * 0.2}, {r.kerbDx(h * 0.2), h * 0.2}, "Lsu", {w * 0.6, h * 0.2 - 14});
    else if (nome == "5a")
        raggio(p, {w * 1.02, h * 0.62}, {r.kerbDx(h * 0.75), h * 0.75}, "Ru");
    else if (nome == "2a") {
        // The gap is a fixed 8 pixels, here and in the measure below, while the island scales with
        // the picture.
        p.setPen(QPen(kQuota, 1, Qt::DashLine));
        p.drawLine(QPointF(w / 2 - 8, h * 0.36), QPointF(r.isolaSx(h * 0.74) - 8, h * 0.74));
        quota(p, {r.isolaSx(yi) - 8, yi}, {r.isolaSx(yi), yi}, "Oi", {w * 0.3, yi - 16});
    } else if (nome == "3a")
        raggio(p, {w / 2, h * 0.73}, {w / 2, h * 0.79}, "Rs");
    else if (nome == "1a")
        quota(p, {r.isolaSx(yi), yi}, {r.isolaDx(yi), yi}, "Lis", {w / 2, yi - 36});
    return img;
}

// The deflection angle: the entry path and the exit path met beside the island.
QImage beta(const Immagine& i) {
    QImage img(i.larghezzaPx(), i.altezzaPx(), QImage::Format_ARGB32_Premultiplied);
    sfondo(img);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(img.width() / 2.0, img.height() * 1.1);
    const double R = img.height() * 0.75;
    p.setPen(Qt::NoPen);
    p.setBrush(kAsfalto);
    p.drawEllipse(c, R, R);
    p.setBrush(kVerde);
    p.drawEllipse(c, R * 0.7, R * 0.7);
    const QPointF v(img.width() / 2.0, img.height() * 0.28);
    p.setPen(QPen(QColor(28, 72, 128), 2));
    p.drawLine(v, v + QPointF(-img.width() * 0.42, img.height() * 0.1));
    p.drawLine(v, v + QPointF(img.width() * 0.42, img.height() * 0.1));
    p.setPen(QPen(kQuota, 2));
    // From 193 degrees through the bottom (270) to 347, the side on which both lines fall away.
    // The 13 degrees left out at each end match lines dropping 0.1 h over 0.42 w when width and
    // height are about equal; other proportions would need other angles.
    p.drawArc(QRectF(v.x() - 28, v.y() - 28, 56, 56), 193 * 16, 154 * 16);
    quota(p, v, v, "β", v + QPointF(0, 40));
    return img;
}

// The axis options: the tilt turns the axis about its ring point, the turn
// carries the arm around the ring centre.
QImage opzione(const Immagine& i, bool ruota) {
    QImage img(i.larghezzaPx(), i.altezzaPx(), QImage::Format_ARGB32_Premultiplied);
    sfondo(img);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = img.width(), h = img.height();
    const QPointF c(w / 2, h * 0.72);
    const double R = w * 0.22;
    p.setPen(Qt::NoPen);
    p.setBrush(kAsfalto);
    p.drawEllipse(c, R, R);
    p.setBrush(kVerde);
    p.drawEllipse(c, R * 0.6, R * 0.6);
    // The axis runs from the ring's top point b up to a; the solid line is its starting position
    // and the dashed one where the option takes it.
    const QPointF b(c.x(), c.y() - R);
    const QPointF a(c.x(), h * 0.08);
    p.setPen(QPen(QColor(28, 72, 128), 2.5));
    p.drawLine(b, a);
    p.setPen(QPen(QColor(28, 72, 128), 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    const double passo = qDegreesToRadians(20.0);
    if (!ruota) {
        const double L = b.y() - a.y();
        // Sine for x and minus cosine for y turn the upright axis clockwise on the screen, about b
        // and with its length kept.
        p.drawLine(b, b + QPointF(std::sin(passo) * L, -std::cos(passo) * L));
        p.setPen(QPen(kQuota, 2));
        // Spans 70 to 90 degrees, exactly the 20 degrees between the tilted axis and the upright
        // one; a change of passo has to be carried over here and in the other branch.
        p.drawArc(QRectF(b.x() - L * 0.7, b.y() - L * 0.7, L * 1.4, L * 1.4), 70 * 16, 20 * 16);
        p.setBrush(kQuota);
        p.drawEllipse(b, 4, 4);
    } else {
        // Both ends turn about the ring centre at their old distances, so the foot stays on the
        // ring and the axis still points at the centre. The red dot marks the pivot: c here, b for
        // the tilt.
        const QPointF b2 = c + QPointF(std::sin(passo), -std::cos(passo)) * R;
        const QPointF a2 = c + QPointF(std::sin(passo), -std::cos(passo)) * (c.y() - a.y());
        p.drawLine(b2, a2);
        p.drawLine(c, b2);
        p.drawLine(c, b);
        p.setPen(QPen(kQuota, 2));
        p.drawArc(QRectF(c.x() - R * 1.5, c.y() - R * 1.5, R * 3, R * 3), 70 * 16, 20 * 16);
        p.setBrush(kQuota);
        p.drawEllipse(c, 4, 4);
    }
    return img;
}

bool salva(const QImage& img, const QDir& cartella, const Immagine& i) {
    return anulo::generatore::salvaImmagine(img, cartella, i, "genera_schemi");
}

bool disegnaTutte(const QDir& cartella) {
    bool ok = true;
    // The order of the table matters: entry k gets k + 3 arms, so the five entries run from 3 to
    // 7. The save stands to the left of &&, so a failure is remembered but the remaining pictures
    // are still drawn.
    for (int k = 0; k < 5; ++k)
        ok = salva(schema(im::kSchemi[k], k + 3), cartella, im::kSchemi[k]) && ok;
    // Here the index is itself the measure that suggerimento() switches on.
    for (int k = 0; k < 4; ++k)
        ok = salva(suggerimento(im::kSuggerimentiAnello[k], k), cartella,
                   im::kSuggerimentiAnello[k]) &&
             ok;
    // chopped(4) drops a four-character extension, so "4a.png" would select "4a". A new entry
    // needs its own branch in suggerimentoRamo(), or it comes out as the bare arm with no error.
    for (const Immagine& i : im::kSuggerimentiRamo)
        ok = salva(suggerimentoRamo(i, QString::fromLatin1(i.file).chopped(4)), cartella, i) && ok;
    ok = salva(suggerimentoRamo(im::kVuota, ""), cartella, im::kVuota) && ok;
    ok = salva(beta(im::kBeta), cartella, im::kBeta) && ok;
    ok = salva(opzione(im::kInfoInclina, false), cartella, im::kInfoInclina) && ok;
    ok = salva(opzione(im::kInfoRuota, true), cartella, im::kInfoRuota) && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // The drawing function is handed over rather than called, because text painting needs the
    // QGuiApplication that disegnaNellaCartella() creates first.
    return anulo::generatore::disegnaNellaCartella(argc, argv, "genera_schemi", "Image",
                                                   disegnaTutte);
}
