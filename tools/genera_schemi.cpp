// Draws the pictures of the design wizard's pages 1 and 2 into the
// installation's "Image" folder: the plan of a roundabout with 3 to 7 arms
// ("_3_" .. "_7_") and the four ring hints ("0c" .. "3c"), each showing in red
// the measure its box asks for.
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

#include <cstdio>

namespace {

using anulo::immagini::Immagine;
namespace im = anulo::immagini;

const QColor kAsfalto(120, 124, 130);
const QColor kVerde(98, 160, 80);
const QColor kFascia(200, 196, 186);
const QColor kBanchina(222, 206, 160);
const QColor kQuota(200, 30, 30);

struct Misure {
    double R, corsia, fascia, banchina;
};

// The plan: `rami` arms evenly spread, shoulder, ring, apron, island.
void pianta(QPainter& p, QPointF c, const Misure& m, int rami) {
    p.setPen(Qt::NoPen);
    for (int k = 0; k < rami; ++k) {
        p.save();
        p.translate(c);
        p.rotate(-90 + 360.0 * k / rami);
        p.setBrush(kAsfalto);
        p.drawRect(QRectF(0, -m.corsia * 0.9, m.R * 3, m.corsia * 1.8));
        p.setBrush(kVerde);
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
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, m.R - m.corsia / 2, m.R - m.corsia / 2);
}

void sfondo(QImage& img) {
    img.fill(Qt::white);
}

QImage schema(const Immagine& i, int rami) {
    QImage img(i.larghezzaPx(), i.altezzaPx(), QImage::Format_ARGB32_Premultiplied);
    sfondo(img);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(img.width() / 2.0, img.height() / 2.0);
    const double R = img.width() * 0.24;
    pianta(p, c, {R, R * 0.32, R * 0.1, R * 0.08}, rami);
    p.setFont(QFont("DejaVu Sans", 9, QFont::Bold));
    for (int k = 0; k < rami; ++k) {
        const double a = qDegreesToRadians(-90.0 + 360.0 * k / rami);
        const QPointF q = c + QPointF(std::cos(a), std::sin(a)) * (img.width() * 0.44);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(q, 10, 10);
        p.setPen(QPen(QColor(28, 72, 128), 1.5));
        p.drawEllipse(q, 10, 10);
        p.drawText(QRectF(q.x() - 10, q.y() - 10, 20, 20), Qt::AlignCenter,
                   QString(QChar('A' + k)));
    }
    return img;
}

// A dimension line from a to b with the text beside it.
void quota(QPainter& p, QPointF a, QPointF b, const QString& testo, QPointF posTesto) {
    p.setPen(QPen(kQuota, 2));
    p.drawLine(a, b);
    for (QPointF e : {a, b}) {
        p.setBrush(kQuota);
        p.drawEllipse(e, 2.5, 2.5);
    }
    QFont f("DejaVu Sans");
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    const QRectF r(posTesto.x() - 60, posTesto.y() - 10, 120, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRoundedRect(r.adjusted(18, 0, -18, 0), 3, 3);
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

bool salva(const QImage& img, const QDir& cartella, const Immagine& i) {
    const QString file = cartella.filePath(QString::fromLatin1(i.file));
    if (img.size() != QSize(i.larghezzaPx(), i.altezzaPx()) || !img.save(file, "PNG")) {
        std::fprintf(stderr, "genera_schemi: %s non scritto\n", qPrintable(file));
        return false;
    }
    return true;
}

bool disegnaTutte(const QDir& cartella) {
    bool ok = true;
    for (int k = 0; k < 5; ++k)
        ok = salva(schema(im::kSchemi[k], k + 3), cartella, im::kSchemi[k]) && ok;
    for (int k = 0; k < 4; ++k)
        ok = salva(suggerimento(im::kSuggerimentiAnello[k], k), cartella,
                   im::kSuggerimentiAnello[k]) &&
             ok;
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    return anulo::generatore::disegnaNellaCartella(argc, argv, "genera_schemi", "Image",
                                                   disegnaTutte);
}
