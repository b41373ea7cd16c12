// Writes the installation's documents of the decree checks, all ours:
//   Image/  the decree table's chart, the deflection and visibility figures and
//           the capacity panel's logo and picture (at the size of their controls);
//   help/   the pages of the checks window (vuoto, beta, visibilita, capacita);
//   Help/   the decree's provisions the program applies (DM19-04-06.pdf) and
//           the user guide with pictures of the program's windows (UserGuide.Pdf);
//   ../Support/SW_Anulo_2010.pdf  the capacity program's brochure.
// The PDFs are printed from our own HTML by Qt; the windows are the real ones,
// rendered offscreen.
//
//   genera_documenti <installation folder>
#include "data/stato.h"
#include "design/anulocad_verifica_beta.h"
#include "design/documenti_verifica.h"
#include "design/finestre_dm.h"
#include "design/frm_verifiche.h"
#include "design/pagina_anello.h"
#include "design/pagina_generale.h"
#include "design/procedura.h"
#include "design/verifica_beta.h"
#include "platform/cad/application.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "platform/os/qt_windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPushButton>
#include <QTextDocument>
#include <QUrl>
#include <QtMath>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

namespace im = anulo::immagini;
using im::Immagine;

// One palette for all the figures, so a colour keeps its role from picture to picture. In the
// deflection figure red is the entry path and blue the exit path; red also marks the visibility
// field and the demand columns. These are plain colour values, usable before the QApplication
// exists.
const QColor kAsfalto(120, 124, 130);
const QColor kVerde(98, 160, 80);
const QColor kFascia(200, 196, 186);
const QColor kRosso(200, 30, 30);
const QColor kBlu(28, 72, 128);

// Every figure starts here: a white picture of exactly the size in pixels that its Immagine entry
// gives, so the figures below place things relative to width and height or in fixed pixels from an
// edge. The white fill is needed because a new QImage holds undefined pixels.
QImage tela(const Immagine& i) {
    QImage img(i.larghezzaPx(), i.altezzaPx(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}

// The picture's format follows from the extension of `nome`, since save() is given none. It does
// not create folders: main makes Image/ first. A failure is reported on stderr and returned, so
// that the caller can turn it into the exit code.
bool salva(const QImage& img, const QString& cartella, const char* nome) {
    const QString f = QDir(cartella).filePath(nome);
    if (img.save(f)) return true;
    std::fprintf(stderr, "genera_documenti: impossibile scrivere %s\n", qPrintable(f));
    return false;
}

// A ring with its island and `rami` arm stubs, centre c, outer radius R.
void anello(QPainter& p, QPointF c, double R, double corsia, int rami, double primo) {
    // Painted from the bottom up: arms, ring, apron, island, each covering part of the one before.
    // The arms start at 0.6 R, well inside the ring, so that no gap shows where they meet it; the
    // discs drawn later hide those inner ends. The pen is switched off because the shapes are
    // fills without outline.
    p.setPen(Qt::NoPen);
    for (int k = 0; k < rami; ++k) {
        p.save();
        p.translate(c);
        // Angles grow clockwise on the screen, as y points down. With four arms and `primo` 0 the
        // stubs lie at 0, 90, 180 and 270 degrees: right, down, left and up. save() and restore()
        // around each arm keep the rotations from adding up.
        p.rotate(primo + 360.0 * k / rami);
        p.setBrush(kAsfalto);
        // In the rotated frame x runs outwards along the arm: the roadway goes from 0.6 R to 2.2 R
        // and is 1.8 lanes wide, centred on the axis. The green strip below starts at 1.05 R, just
        // outside the ring, so it splits the arm without entering the ring.
        p.drawRect(QRectF(R * 0.6, -corsia * 0.9, R * 1.6, corsia * 1.8));
        p.setBrush(kVerde);
        p.drawRect(QRectF(R * 1.05, -corsia * 0.1, R * 1.2, corsia * 0.2));
        p.restore();
    }
    p.setBrush(kAsfalto);
    p.drawEllipse(c, R, R);
    p.setBrush(kFascia);
    p.drawEllipse(c, R - corsia, R - corsia);
    p.setBrush(kVerde);
    // The island's radius is R - 1.25 lanes, which leaves an apron a quarter of a lane wide around
    // it. figuraBeta repeats this formula to lay its tangents on the island's edge, so the two
    // must change together.
    p.drawEllipse(c, R - corsia * 1.25, R - corsia * 1.25);
}

// The plan of a four-arm roundabout centred at (fx, fy) of the picture.
struct Pianta {
    // Centre, outer radius and lane width in pixels, as drawn. The figures unpack them in this
    // order with structured bindings, so reordering the fields would silently swap values.
    QPointF c;
    double R, corsia;
};
// Draws the plan and returns its measures, so that a figure can place its lines on it. The radius
// is 30% of the height and the lane 32% of the radius: for a picture 200 pixels high, R is 60 and
// the lane 19.2. The vertical arms reach 2.2 R from the centre and are cut by the picture's edge.
// Antialiasing stays on for whatever the caller draws next.
Pianta pianta(QPainter& p, const QImage& img, double fx, double fy) {
    p.setRenderHint(QPainter::Antialiasing);
    const double R = img.height() * 0.30;
    const Pianta q{QPointF(img.width() * fx, img.height() * fy), R, R * 0.32};
    anello(p, q.c, q.R, q.corsia, 4, 0);
    return q;
}

// `q` is the left end of the text's baseline, not a corner of a box, so the text stands above it.
// The font is the painter's current one and must be set before the call; the pen keeps the label's
// colour afterwards.
void etichetta(QPainter& p, QPointF q, const QString& t, const QColor& colore = Qt::black) {
    p.setPen(colore);
    p.drawText(q, t);
}

// The deflection angle: the entry path and the exit path, straight lines
// tangent to the island; beta is how far the exit path turns from the entry
// path carried on across the ring.
QImage figuraBeta() {
    // The construction is symmetric about the vertical through the centre: two tangents to the
    // island, touching it at 120 and 60 degrees, meet at X straight below the centre. The entry
    // runs along dir(30) and the exit along dir(-30), so the beta drawn is 60 degrees, above the
    // 45 the caption asks for.
    QImage img = tela(im::kBeta);
    QPainter p(&img);
    const auto [c, R, corsia] = pianta(p, img, 0.5, 0.38);
    const double ri = R - corsia * 1.25; // the island
    auto dir = [](double gradi) {
        return QPointF(std::cos(qDegreesToRadians(gradi)), std::sin(qDegreesToRadians(gradi)));
    };
    // Tangent at 120 and 60 degrees (screen: clockwise from the right): the
    // path enters from the left arm and leaves by the right one, below the island.
    const QPointF P1 = c + dir(120) * ri, P2 = c + dir(60) * ri;
    // X lies on the bisector of the two radii, 30 degrees from each, hence at ri / cos 30, about
    // 1.155 ri from the centre. With any other distance the lines drawn through X would no longer
    // touch the island at P1 and P2.
    const QPointF X = c + dir(90) * (ri / std::cos(qDegreesToRadians(30.0)));
    // A tangent is perpendicular to its radius: 120 - 90 gives the entry's direction, 30 degrees,
    // and 60 - 90 the exit's, -30. The entry point goes back from P1 and the exit point forward
    // from P2, both by 1.3 R.
    const QPointF ingresso = P1 - dir(30) * (R * 1.3), uscita = P2 + dir(-30) * (R * 1.3);
    p.setPen(QPen(kRosso, 2));
    p.drawLine(ingresso, X);
    p.setPen(QPen(kRosso, 1.2, Qt::DashLine));
    // The entry path carried on past X, dashed: the line from which beta is measured.
    p.drawLine(X, X + dir(30) * (R * 0.8));
    p.setPen(QPen(kBlu, 2));
    p.drawLine(X, uscita);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree and anticlockwise, the opposite of dir(). Its -30
    // is therefore the dashed line at dir(30), and the span of 60 degrees ends on the exit path at
    // dir(-30). Changing the tangent points means changing both numbers here.
    p.drawArc(QRectF(X - QPointF(30, 30), QSizeF(60, 60)), -30 * 16, 60 * 16);
    p.setFont(QFont("DejaVu Sans", 11, QFont::Bold));
    etichetta(p, X + QPointF(34, 6), "β");
    p.setFont(QFont("DejaVu Sans", 8));
    etichetta(p, ingresso + QPointF(0, -6), "Ingresso", kRosso);
    etichetta(p, uscita + QPointF(-40, -6), "Uscita", kBlu);
    etichetta(p, QPointF(6, img.height() - 24),
              "Traiettorie di ingresso e di uscita tangenti all'isola", Qt::black);
    etichetta(p, QPointF(6, img.height() - 10), "centrale: deflessione β di almeno 45°", Qt::black);
    return img;
}

// The visibility field: the triangle the driver at the give-way line must see
// free, a quarter of the ring to the left, at the stopping distance.
QImage figuraVisibilita() {
    QImage img = tela(im::kVisibilita);
    QPainter p(&img);
    const auto [c, R, corsia] = pianta(p, img, 0.45, 0.40);
    // Traffic turns counter-clockwise: the driver at the lower entry looks to
    // the quarter of the ring on the left, from which the vehicles come.
    const QPointF guida = c + QPointF(-corsia * 0.45, R + corsia * 1.6);
    // The middle of the lane, where the sight lines end.
    const double rm = R - corsia / 2;
    // The quarter of the ring to be seen, and the sight lines that reach it.
    QPainterPath quarto;
    const QRectF esterno(c - QPointF(R, R), QSizeF(2 * R, 2 * R));
    const QRectF interno(c - QPointF(R - corsia, R - corsia),
                         QSizeF(2 * (R - corsia), 2 * (R - corsia)));
    // QPainterPath measures angles anticlockwise from the right, so 270 is the bottom and 180 the
    // left. The outline follows the outer circle from bottom to left, crosses to the inner circle
    // and comes back the other way. The opposite signs of the two spans matter: with equal signs
    // the second arc would leave the quarter instead of closing the band.
    quarto.arcMoveTo(esterno, 270);
    quarto.arcTo(esterno, 270, -90);
    quarto.arcTo(interno, 180, 90);
    quarto.closeSubpath();
    p.setPen(QPen(kRosso, 1.5));
    // Partly transparent, so that the ring remains visible under the field.
    p.setBrush(QColor(230, 60, 60, 120));
    p.drawPath(quarto);
    p.setPen(QPen(kRosso, 1, Qt::DashLine));
    // Five lines at 90, 112.5, 135, 157.5 and 180 degrees, both ends of the quarter included. The
    // angles are in the screen's clockwise sense, unlike those of the path above, yet cover the
    // same quarter.
    for (int k = 0; k <= 4; ++k) {
        const double ang = qDegreesToRadians(90.0 + 22.5 * k); // screen: 90 is down, 180 left
        p.drawLine(guida, c + QPointF(rm * std::cos(ang), rm * std::sin(ang)));
    }
    p.setBrush(kRosso);
    p.drawEllipse(guida, 3, 3);
    p.setFont(QFont("DejaVu Sans", 8));
    etichetta(p, c + QPointF(-R * 1.6, R * 1.0), "Campo di", kRosso);
    etichetta(p, c + QPointF(-R * 1.6, R * 1.0 + 11), "visibilità", kRosso);
    etichetta(p, QPointF(6, img.height() - 24),
              "Il conducente fermo alla linea di precedenza vede i", Qt::black);
    etichetta(p, QPointF(6, img.height() - 10),
              "veicoli nell'anello per un quarto della circonferenza", Qt::black);
    return img;
}

// The chart of the decree table: the classes by outer diameter.
QImage graficoTabella() {
    // The layout is worked out from the picture's size and the lengths of the decree's tables. The
    // cells read the same fields in the same order as tabellaDecreto, so a row added to the table
    // has to be added in both places.
    QImage img = tela(im::kTabellaDM);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    namespace dm = anulo::decreto;
    const int margine = 10, prima = 150, destra = 26; // room for the last diameter
    const int colonne = int(std::size(dm::kColonne));
    // What remains to the right of the row headings, shared equally among the classes. The axis is
    // therefore not to scale: the step from 14 to 18 m is as wide as the one from 25 to 40 m. The
    // last boundary falls exactly at width - destra.
    const double larghezza = double(img.width() - prima - margine - destra) / colonne;
    p.setFont(QFont("DejaVu Sans", 11, QFont::Bold));
    p.setPen(kBlu);
    p.drawText(QRectF(0, 4, img.width(), 24), Qt::AlignCenter,
               "D.M. 19.04.06 - Parametri geometrici delle rotatorie");
    // The diameter axis, 14 to 50 m.
    const double y0 = 40;
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(margine + prima, y0 + 14), QPointF(img.width() - destra, y0 + 14));
    p.setFont(QFont("DejaVu Sans", 8));
    // The boundaries between classes, one more than the columns, as the loop below runs up to
    // `colonne` included. These texts are not taken from the table: a class added to kColonne
    // needs a boundary here too, or the loop would read past the end.
    const char* tacche[] = {"14 m", "18 m", "25 m", "40 m", "50 m"};
    for (int k = 0; k <= colonne; ++k) {
        const double x = margine + prima + k * larghezza;
        p.drawLine(QPointF(x, y0 + 10), QPointF(x, y0 + 18));
        p.drawText(QRectF(x - 30, y0 - 6, 60, 14), Qt::AlignCenter, tacche[k]);
    }
    p.drawText(QRectF(margine, y0 + 4, prima, 16), Qt::AlignLeft | Qt::AlignVCenter,
               "Diametro esterno");
    const double righeY = y0 + 30;
    // The first entry of kRighe heads the column of parameter names and is not drawn, hence the -1
    // here and the r + 1 where the name is read.
    const int righe = int(std::size(dm::kRighe)) - 1;
    const double altezza = (img.height() - righeY - margine) / righe;
    for (int r = 0; r < righe; ++r) {
        const QRectF testa(margine, righeY + r * altezza, prima, altezza);
        p.setPen(Qt::NoPen);
        p.setBrush(r % 2 ? QColor(236, 240, 246) : QColor(222, 230, 242));
        // The band spans the whole row and has to come before the texts, which it would otherwise
        // cover. Odd and even rows get different shades so that a row can be followed across the
        // classes.
        p.drawRect(QRectF(margine, testa.top(), img.width() - margine - destra, altezza));
        p.setPen(Qt::black);
        p.setFont(QFont("DejaVu Sans", 8, QFont::Bold));
        p.drawText(testa.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::TextWordWrap,
                   dm::kRighe[r + 1]);
        p.setFont(QFont("DejaVu Sans", 8));
        for (int k = 0; k < colonne; ++k) {
            const auto& col = dm::kColonne[k];
            // Indexed by the row, so the order must be that of kRighe after its first entry. There
            // are six values, and `righe` may not exceed that.
            const char* valori[] = {col.categoria,       col.isola,           col.uscita,
                                    col.anelloUnaCorsia, col.anelloDueCorsie, dm::kIngresso};
            const QRectF cella(margine + prima + k * larghezza, testa.top(), larghezza, altezza);
            // The last row holds the entry width, the same for every class: it is written once, on
            // the first column's turn, in a rectangle as wide as all the columns, and the other
            // turns are skipped. This ties kIngresso to the last place in the table.
            if (r == righe - 1) {
                if (k == 0)
                    p.drawText(QRectF(cella.left(), cella.top(), larghezza * colonne, altezza),
                               Qt::AlignCenter, valori[r]);
                continue;
            }
            p.drawText(cella.adjusted(3, 0, -3, 0), Qt::AlignCenter | Qt::TextWordWrap, valori[r]);
        }
    }
    p.setPen(QPen(QColor(150, 150, 150), 1));
    for (int k = 0; k <= colonne; ++k) {
        const double x = margine + prima + k * larghezza;
        // The entry width holds for every class: its row is one cell.
        const bool bordo = k == 0 || k == colonne;
        // The two outer lines go down to the bottom of the table; the inner ones stop one row
        // earlier, so that they do not cut through the merged cell.
        p.drawLine(QPointF(x, righeY),
                   QPointF(x, bordo ? img.height() - margine : righeY + (righe - 1) * altezza));
    }
    return img;
}

QImage logoCapacita() {
    QImage img = tela(im::kLogoCapacita);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(img.width() / 2.0, img.height() / 2.0);
    p.setPen(QPen(kBlu, 4));
    p.setBrush(Qt::NoBrush);
    // The two radii follow width and height separately, so the ring fills a control that is not
    // square as an ellipse. 38% of each side leaves room for the thick pen.
    p.drawEllipse(c, img.width() * 0.38, img.height() * 0.38);
    p.setFont(QFont("DejaVu Sans", 16, QFont::Bold));
    p.drawText(img.rect(), Qt::AlignCenter, "A");
    return img;
}

// Capacity and demand of four entries with their level of service.
QImage figuraCapacita() {
    QImage img = tela(im::kCapacita);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Fixed sample figures, one per entry. The levels of service on the next line are written by
    // hand and not computed from them; whoever changes a flow should choose its letter again. For
    // the last entry, 870 out of 980 is a ratio of about 0.89, shown as D.
    const double capacita[] = {1450, 1200, 1350, 980}, domanda[] = {820, 910, 600, 870};
    const char* los[] = {"A", "C", "A", "D"};
    // `base` leaves 22 pixels at the foot for the names of the arms and `alto` 14 at the top for
    // the levels of service. Full height stands for 1600, more than the largest capacity: 1450
    // takes about 91% of it, so no column reaches the labels above.
    const double base = img.height() - 22, alto = 14, scala = (base - alto) / 1600;
    // Four columns across the picture, each label centred in its column and
    // kept inside the picture's margin.
    const double margine = 4, colonna = (img.width() - 2 * margine) / 4;
    p.setFont(QFont("DejaVu Sans", 6));
    for (int k = 0; k < 4; ++k) {
        // The pair of bars takes 25 pixels: 14 for the capacity, a gap of 1, and 10 for the
        // demand. Centring the 25 as a whole puts the pair under its label.
        const double sinistra = margine + k * colonna, x = sinistra + (colonna - 25) / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(170, 190, 220));
        p.drawRect(QRectF(x, base - capacita[k] * scala, 14, capacita[k] * scala));
        p.setBrush(kRosso);
        p.drawRect(QRectF(x + 15, base - domanda[k] * scala, 10, domanda[k] * scala));
        p.setPen(Qt::black);
        p.drawText(QRectF(sinistra, base + 2, colonna, 12), Qt::AlignCenter,
                   QString("Ramo %1").arg(QChar('A' + k)));
        p.drawText(QRectF(sinistra, alto - 12, colonna, 12), Qt::AlignCenter,
                   QString("LOS %1").arg(los[k]));
    }
    p.drawLine(QPointF(margine, base), QPointF(img.width() - margine, base));
    return img;
}

// ---- pages and documents -----------------------------------------------------------

QString pagina(const QString& titolo, const QString& corpo) {
    // Title and body go in as they are, without escaping, so both must already be valid HTML. The
    // charset declared here has to agree with main, which writes the help pages as UTF-8.
    return "<html><head><meta charset=\"utf-8\"><title>" + titolo + "</title></head><body>" +
           corpo + "</body></html>";
}

// Used twice: as the help page beta.htm and as section 3 of the decree's PDF. decreto() removes
// the heading by looking for its exact text, so a change to the h3 must be repeated there, or the
// PDF shows two headings. The same holds for the two texts that follow.
const char* kTestoBeta =
    "<h3>Deflessione delle traiettorie</h3>"
    "<p>Il D.M. 19.04.06 chiede che chi attraversa la rotatoria non possa farlo in linea retta: "
    "la traiettoria deve essere deviata dall'isola centrale. La deviazione si misura con l'angolo "
    "di deflessione <b>beta</b>.</p>"
    "<p>Per ogni manovra di attraversamento, da un ramo di ingresso a un ramo di uscita, si "
    "tracciano la traiettoria di ingresso, a 3,50 m dal ciglio destro dell'ingresso, e quella di "
    "uscita, a 3,50 m dal ciglio dell'uscita, entrambe tangenti all'isola centrale (allargata "
    "della fascia sormontabile quando questa non è percorribile). Beta è l'angolo fra le due "
    "rette.</p>"
    "<p>Per ogni manovra l'angolo beta deve essere <b>di almeno 45°</b>. AnuloCAD lo misura con la "
    "verifica singola (ogni ingresso con l'uscita scelta) o totale (ogni ingresso con ogni altro "
    "ramo) e giudica la manovra sul valore mostrato in tabella, arrotondato a due decimali.</p>"
    "<p>Se beta resta sotto i 45°: ridurre la larghezza dell'isola divisionale, ridurre il raggio "
    "di ingresso o di uscita, aumentare il diametro esterno o la larghezza della fascia "
    "sormontabile.</p>";

const char* kTestoVisibilita =
    "<h3>Visibilità</h3>"
    "<p>Il conducente che si arresta alla linea del dare precedenza deve vedere i veicoli che "
    "percorrono l'anello e che hanno la precedenza. Il campo di visibilità è la parte dell'anello "
    "a sinistra dell'ingresso che il conducente deve poter osservare, libera da ostacoli, per un "
    "quarto dello sviluppo della circonferenza.</p>"
    "<p>Nel campo di visibilità non devono trovarsi alberi, cartelli, muri o arredi più alti di "
    "circa un metro. AnuloCAD disegna il campo di visibilità di ogni ingresso sul layer della "
    "visibilità e lo mostra con il comando di verifica della visibilità della pagina dei rami.</p>";

const char* kTestoCapacita =
    "<h3>Capacità e livello di servizio</h3>"
    "<p>Il D.M. 19.04.06 chiede di dimensionare l'intersezione sui flussi di traffico previsti e "
    "di verificarne le prestazioni: per ogni ingresso la capacità, cioè il massimo flusso che può "
    "immettersi nell'anello, deve superare la domanda con un margine adeguato.</p>"
    "<p>Dal rapporto fra domanda e capacità si ricavano i tempi medi di attesa e il livello di "
    "servizio (LOS, dalla A alla F) di ogni ramo. La verifica prestazionale si esegue con il "
    "programma ANULO, al quale AnuloCAD passa i dati geometrici del progetto.</p>";

// A PDF printed from our HTML; the images named in it come with it.
bool stampaPdf(const QString& file, const QString& html,
               const std::map<QString, QImage>& immagini) {
    // The folder must exist before the writer opens its file. For the brochure this is what
    // creates ../Support, which main does not.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QPdfWriter pdf(file);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(150);
    pdf.setTitle(QFileInfo(file).completeBaseName());
    pdf.setCreator("AnuloCAD 2014");
    QTextDocument doc;
    // No shaping: "fi" stays two glyphs, so the text reads back letter by
    // letter (pdftotext, search, copy).
    QFont carattere("DejaVu Sans", 10);
    carattere.setStyleStrategy(QFont::PreferNoShaping);
    doc.setDefaultFont(carattere);
    // The keys of the map must equal the src names in the HTML letter for letter: that is how the
    // document finds pictures that exist only in memory. They are registered before the HTML is
    // set, so they are there when it is laid out.
    for (const auto& [nome, img] : immagini)
        doc.addResource(QTextDocument::ImageResource, QUrl(nome), img);
    doc.setHtml(html);
    doc.print(&pdf);
    // print() returns nothing, so the outcome is judged from the file: it has to exist and not be
    // empty.
    if (QFileInfo(file).size() > 0) return true;
    std::fprintf(stderr, "genera_documenti: impossibile scrivere %s\n", qPrintable(file));
    return false;
}

// The same content as graficoTabella, as an HTML table: a heading row with the diameters, then one
// row per parameter. Here the entry width is repeated under each class instead of filling one
// merged cell.
QString tabellaDecreto() {
    namespace dm = anulo::decreto;
    QString t = "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\"><tr><th>Parametro</th>";
    for (const auto& c : dm::kColonne)
        t += QString("<th>%1</th>").arg(c.diametri);
    t += "</tr>";
    // Row 0 of kRighe is skipped because the heading is written above by hand; v therefore starts
    // one place earlier, hence r - 1. With r = 1 the row takes its name from kRighe[1] and its
    // values from `categoria`.
    for (int r = 1; r < int(std::size(dm::kRighe)); ++r) {
        t += QString("<tr><td><b>%1</b></td>").arg(dm::kRighe[r]);
        for (const auto& c : dm::kColonne) {
            const char* v[] = {c.categoria,       c.isola,           c.uscita,
                               c.anelloUnaCorsia, c.anelloDueCorsie, dm::kIngresso};
            t += QString("<td>%1</td>").arg(v[r - 1]);
        }
        t += "</tr>";
    }
    return t + "</table>";
}

// Puts together the fixed text, the table and the three help texts stripped of their own headings,
// which the numbered h2 titles replace. The HTML names beta.png and visibilita.png, and the caller
// must hand both to stampaPdf under those names.
QString decreto() {
    return pagina(
        "D.M. 19.04.06 - Rotatorie",
        QString(
            "<h1>D.M. 19.04.2006 - Le rotatorie</h1>"
            "<p><i>Norme funzionali e geometriche per la costruzione delle intersezioni stradali: "
            "sintesi, scritta da AnuloCAD, delle disposizioni sulle rotatorie che il programma "
            "applica. Per il testo ufficiale fa fede la Gazzetta Ufficiale.</i></p>"
            "<h2>1. Classi di rotatorie</h2>"
            "<p>Le rotatorie si distinguono per il diametro della circonferenza esterna: "
            "<b>convenzionali</b> da 40 a 50 m, <b>compatte</b> da 25 a 40 m, <b>minirotatorie</b> "
            "da 14 a 25 m. Le minirotatorie hanno l'isola centrale sormontabile (del tutto fino a "
            "18 m, con una fascia sormontabile oltre); le altre hanno l'isola centrale non "
            "sormontabile, delimitata da un cordolo.</p>"
            "<h2>2. Parametri geometrici</h2>") +
            tabellaDecreto() +
            "<p>L'anello ha di norma una sola corsia; corone con più di una corsia non rispondono "
            "alle prescrizioni del decreto.</p>"
            "<h2>3. Deflessione delle traiettorie</h2>" +
            QString(kTestoBeta).remove("<h3>Deflessione delle traiettorie</h3>") +
            "<p><img src=\"beta.png\"></p><p>Fig. 11 - Angolo di deflessione beta</p>"
            "<h2>4. Visibilità</h2>" +
            QString(kTestoVisibilita).remove("<h3>Visibilità</h3>") +
            "<p><img src=\"visibilita.png\"></p><p>Fig. 12 - Campo di visibilità della "
            "rotatoria</p>"
            "<h2>5. Verifica prestazionale</h2>" +
            QString(kTestoCapacita).remove("<h3>Capacità e livello di servizio</h3>"));
}

// Refers to logo.png and capacita.png, which have to be in the map given to stampaPdf together
// with this text.
QString brochure() {
    return pagina("ANULO",
                  "<h1>ANULO</h1><h2>Capacità e livello di servizio delle rotatorie</h2>"
                  "<p><img src=\"logo.png\"></p>"
                  "<p>ANULO è il programma gemello di AnuloCAD per la verifica prestazionale "
                  "delle rotatorie richiesta dal D.M. 19.04.06. Dai flussi di traffico di "
                  "ogni ramo calcola la capacità degli ingressi, il rapporto fra domanda e "
                  "capacità, i tempi medi di attesa, le code e il livello di servizio (LOS) "
                  "dalla A alla F.</p>"
                  "<p><img src=\"capacita.png\"></p>"
                  "<p>I dati geometrici del progetto arrivano da AnuloCAD: il progettista "
                  "disegna la rotatoria, ne verifica la deflessione e la visibilità e la "
                  "passa ad ANULO per la verifica della capacità.</p>");
}

// ---- the user guide, with the real windows --------------------------------------------

// A page 3 for the result window: it only lends its name and the window list.
class PaginaGuida : public anulo::PaginaDeflessione {
public:
    // Keeps a reference, not a copy: the list of arms must outlive this page. In
    // finestreDelProgramma it is declared first and so destroyed last.
    explicit PaginaGuida(anulo::PaginaRami& rami) : rami_(rami) {}
    anulo::PaginaRami& rami() override { return rami_; }
    os::WindowHandle finestra() override { return 0; }
    void setLbRamoNum(int) override {}
    // No choice and no entries: the exit list is empty, as the results are written into the grid
    // by hand.
    int cBoxBetaIndice() const override { return 0; }
    int cBoxBetaVoci() const override { return 0; }
    bool checkBoxDM() const override { return true; }
    bool MemorizzaDatiRamo(int) override { return true; }
    void CaricaDatiRamo(int) override {}
    bool VerificaDatiRamo(int) override { return true; }
    void correggiSeparatori() override {}
    std::string nomeProgetto() const override { return "Rotonda"; }
    // Always refuses, so taking the pictures never writes a project to disk.
    bool salvaProgetto(const std::string&) override { return false; }

private:
    anulo::PaginaRami& rami_;
};

// The events are processed between show() and grab() so that pending layout and painting are done
// before the picture is taken. The window is only hidden afterwards: destroying it is left to
// whoever owns it.
QImage foto(QWidget& w) {
    w.show();
    QCoreApplication::processEvents();
    const QImage img = w.grab().toImage();
    w.hide();
    return img;
}

// Takes the pictures that the guide names, with sample data put into the program's shared state.
// It needs what main prepares beforehand: the installation folder, the decimal separator, the
// message box that does not wait and an open drawing. The keys are case-sensitive and must match
// those in guida().
std::map<QString, QImage> finestreDelProgramma() {
    std::map<QString, QImage> f;
    auto& s = anulo::stato();
    auto& proc = anulo::ProceduraProgetto();
    f["ufAnuGen.png"] = foto(proc.pagina1());
    f["ufAnuGEN1.png"] = foto(proc.pagina2());
    // Set after the first two pages have been pictured and before the result window is built. The
    // arms are numbered from 1, so the first name in the list is an empty filler that the loop
    // never reads.
    s.DatiGenerali.NumRami = 4;
    const char* nomi[] = {"", "A - Via Roma", "B - Via Milano", "C - Via Verdi", "D - Via Dante"};
    for (int i = 1; i <= 4; ++i)
        s.DatiRamo.NomeRamo[i] = nomi[i];
    anulo::PaginaRamiInMemoria rami;
    PaginaGuida pagina(rami);
    auto& w = anulo::AnuloCADVerificaBETA::finestra(pagina);
    w.SetUpGrid(1);
    // Sample rows covering the three cases: an angle of at least 45 degrees passes (52,31), a
    // smaller one fails (41,08, the only row with the last argument true), and an entry without a
    // chosen exit has a dash and no verdict. The comma agrees with the separator main sets.
    w.scriviRiga(1, "RAMO A", "RAMO C", "52,31", "VERIFICATA", false);
    w.scriviRiga(2, "RAMO B", "RAMO D", "41,08", "NON VERIFICATA", true);
    w.scriviRiga(3, "RAMO C", "RAMO A", "49,7", "VERIFICATA", false);
    w.scriviRiga(4, "RAMO D", "Non selezionata", "-", "", false);
    f["AnuloCADVerificaBETA.png"] = foto(w);
    // Unloaded while `pagina` and `rami`, which the window was given, still exist: both are local
    // and end with this function. `w` is not to be used from here on.
    anulo::AnuloCADVerificaBETA::scarica();
    anulo::AnuloCADDMtabella tabella;
    f["AnuloCADDMtabella.png"] = foto(tabella);
    anulo::AnuloCADindicazioniProg indicazioni;
    f["AnuloCADindicazioniProg.png"] = foto(indicazioni);
    auto& verifiche = anulo::frmVERIFICHE::finestra();
    // Opens the deflection section before the picture, as a user would by clicking, so that the
    // guide shows the window with a check selected.
    verifiche.cmdDEFLESSIONE_Click();
    f["frmVERIFICHE.png"] = foto(verifiche);
    // Here the caller ends the window's life itself, unlike the result window, which has its own
    // scarica(). The reference is dead after this line, so the picture has to be taken before it.
    delete &verifiche;
    return f;
}

// A picture of a window, no wider than the page's text.
QString figura(const std::map<QString, QImage>& foto, const char* file, const char* didascalia) {
    constexpr int kLarghezzaTesto = 600;
    // A window 800 pixels wide is printed at 600, one of 420 stays at 420: pictures are reduced
    // but never enlarged. Only the width goes into the HTML, so the height follows in proportion.
    // at() throws if the name is not in the map, so a misspelt key stops the program instead of
    // leaving a hole in the guide.
    const int larghezza = std::min(foto.at(file).width(), kLarghezzaTesto);
    return QString("<p align=\"center\"><img src=\"%1\" width=\"%2\"></p><p "
                   "align=\"center\"><i>%3</i></p>")
        .arg(file)
        .arg(larghezza)
        .arg(didascalia);
}

// The parameter hides the function foto() here and in figura(): inside both, the name means the
// map of pictures. The same map must go to stampaPdf, since this text contains only the names and
// widths.
QString guida(const std::map<QString, QImage>& foto) {
    return pagina(
        "AnuloCAD 2014 - Guida utente",
        "<h1>AnuloCAD 2014 - Guida utente</h1>"
        "<p>AnuloCAD progetta rotatorie stradali: raccoglie i dati in tre pagine, disegna anello e "
        "rami nel disegno, verifica il progetto secondo il D.M. 19.04.06, lo conserva in un file "
        "di "
        "progetto (.anu) e nel disegno stesso, e inserisce e conta la segnaletica.</p>"
        "<h2>1. Avvio</h2>"
        "<p>Il programma si avvia da «AnuloCAD 2014». La finestra di avvio elenca gli strumenti "
        "CAD "
        "disponibili; su Linux il programma porta con sé il proprio CAD integrato. Il pulsante "
        "Avvia apre il CAD con il menu e la barra «AnuloCAD 2014»; la riga di comando conferma "
        "«AnuloCAD caricato correttamente.».</p>"
        "<h2>2. Progetto di una rotatoria</h2>"
        "<p>Il comando «Inserisci rotatoria» apre la prima pagina: nome del progetto, comune, "
        "località, numero di rami (da 3 a 7) e toponimi. Un progetto salvato si carica da "
        "qui.</p>" +
            figura(foto, "ufAnuGen.png", "Pagina 1: dati generali") +
            "<p>La seconda pagina chiede diametro, larghezza della corsia dell'anello, della "
            "fascia "
            "sormontabile e della banchina, e il centro della rotatoria, scelto nel disegno. Ogni "
            "misura si può anche prendere nel disegno con il pulsante accanto alla casella.</p>" +
            figura(foto, "ufAnuGEN1.png", "Pagina 2: dati dell'anello") +
            "<p>La terza pagina raccoglie i dati di ogni ramo e il suo asse, mostra le anteprime e "
            "disegna la rotatoria finita con il pulsante Fine.</p>"
            "<h2>3. Verifiche</h2>"
            "<p>Nella scheda «Verifica deflessione» della terza pagina si sceglie per ogni "
            "ingresso "
            "il ramo di uscita. «Verifica singola deflessione» misura l'angolo beta di ogni coppia "
            "scelta; «Verifica Totale deflessione» misura ogni ingresso con ogni altro ramo. I "
            "risultati compaiono in una tabella: la manovra è verificata quando il valore di beta "
            "mostrato, arrotondato a due decimali, è di almeno 45°; le righe non verificate sono "
            "grigie. Il doppio clic su una riga ne mostra i dettagli; «Salva valori» salva il "
            "progetto.</p>" +
            figura(foto, "AnuloCADVerificaBETA.png", "Risultati della verifica della deflessione") +
            "<p>Il pulsante «Visualizza D.M. 19.04.06» mostra la tabella dei parametri geometrici "
            "del decreto; «Indicazioni progettuali» suggerisce cosa cambiare quando beta resta "
            "sotto i 45°.</p>" +
            figura(foto, "AnuloCADDMtabella.png", "Tabella dei parametri geometrici") +
            figura(foto, "AnuloCADindicazioniProg.png", "Indicazioni progettuali") +
            "<p>Il comando «Verifiche D.M. 19.04.06» apre la finestra delle verifiche: "
            "deflessione, "
            "visibilità e capacità con il livello di servizio, ciascuna con la figura e un "
            "estratto "
            "del decreto.</p>" +
            figura(foto, "frmVERIFICHE.png", "Finestra delle verifiche") +
            "<h2>4. Modifica</h2>"
            "<p>Il comando «Modifica rotatoria» chiede di scegliere la circonferenza più esterna "
            "di "
            "una rotatoria disegnata dal programma, ne legge i dati dal disegno e riapre le tre "
            "pagine per cambiarli; la rotatoria viene ridisegnata al suo posto. Una copia di "
            "sicurezza resta sul layer ANULO_CAD_BAK e il comando «Recupera rotatoria» la ripristina.</p>"
            "<h2>5. Segnaletica</h2>"
            "<p>L'archivio della segnaletica inserisce i segnali stradali, da soli o con palo e "
            "richiamo, e la segnaletica orizzontale; dopo ogni inserimento il programma chiede se "
            "la "
            "segnaletica è stata disegnata correttamente. L'archivio dei particolari costruttivi "
            "inserisce i dettagli in scala.</p>"
            "<h2>6. Computo</h2>"
            "<p>Il computo conta i segnali inseriti nel disegno, o in una sua parte, raggruppati "
            "per "
            "descrizione, e li esporta in un file di testo, in Excel o in Word.</p>");
}

} // namespace

int main(int argc, char** argv) {
    // Exit codes: 2 for wrong usage, 1 if some output could not be written, 0 if all went well.
    if (argc != 2) {
        std::fprintf(stderr, "uso: genera_documenti <cartella di installazione>\n");
        return 2;
    }
    // Needed before the figures, which draw text with fonts, and before any window is created.
    QApplication app(argc, argv);
    const QString cartella = QString::fromLocal8Bit(argv[1]);
    // Where file names ignore case, "help" and "Help" are one folder and the second call finds it
    // already there; elsewhere they are two. mkpath() accepts both situations.
    for (const char* sotto : {"Image", "help", "Help"})
        QDir(cartella).mkpath(sotto);
    const QString immagini = QDir(cartella).filePath("Image");
    const QImage beta = figuraBeta(), visibilita = figuraVisibilita(), logo = logoCapacita(),
                 capacita = figuraCapacita();
    // The chain stops at the first picture that cannot be saved and skips the rest. The steps
    // after it do the opposite: they put their own work before `ok`, so each document is still
    // attempted after a failure and the failure is remembered.
    bool ok = salva(beta, immagini, im::kBeta.file) &&
              salva(visibilita, immagini, im::kVisibilita.file) &&
              salva(graficoTabella(), immagini, im::kTabellaDM.file) &&
              salva(logo, immagini, im::kLogoCapacita.file) &&
              salva(capacita, immagini, im::kCapacita.file);

    // The keys are pointers, so the map is ordered by address and not by name. That is enough for
    // going through it, as the pages do not depend on each other; a search by text would not work.
    const std::map<const char*, QString> pagine = {
        {"vuoto.htm",
         pagina("D.M. 19.04.06", "<p>Scegliere una verifica dal menu a sinistra.</p>")},
        {"beta.htm", pagina("Deflessione", kTestoBeta)},
        {"visibilita.htm", pagina("Visibilità", kTestoVisibilita)},
        {"capacita.htm", pagina("Capacità e LOS", kTestoCapacita)},
    };
    for (const auto& [nome, html] : pagine) {
        QFile f(QDir(cartella).filePath(QString("help/") + nome));
        // Opened in binary, so the UTF-8 bytes go out unchanged, without conversion of line ends.
        // The file closes at the end of each turn, when `f` goes out of scope.
        ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(html.toUtf8()) > 0 && ok;
    }

    ok = stampaPdf(QDir(cartella).filePath("Help/DM19-04-06.pdf"), decreto(),
                   {{"beta.png", beta}, {"visibilita.png", visibilita}}) &&
         ok;
    ok = stampaPdf(QDir(cartella).filePath("../Support/SW_Anulo_2010.pdf"), brochure(),
                   {{"logo.png", logo}, {"capacita.png", capacita}}) &&
         ok;

    // The windows read the installation they belong to; nothing may stop for an answer.
    os::setInstallationFolder(cartella.toStdString());
    // The path carries its final slash. Like the other settings here, it must be in place before
    // finestreDelProgramma creates the windows.
    anulo::stato().Ambiente.PercorsoApp = cartella.toStdString() + "/";
    anulo::stato().Ambiente.SeparatoreDecimale = ",";
    // The object needs a name: an unnamed temporary would be destroyed at the end of this line,
    // before the first window opens.
    os::ScopedMessageBox silenzio(std::make_shared<os::ScriptedMessageBox>());
    cad::Application cadIntegrato;
    anulo::stato().SessioneCAD.AcadApp = cadIntegrato;
    // The session receives its application and an empty drawing before the windows are built.
    // `cadIntegrato` is local to main and so lasts until all the pictures are taken.
    anulo::stato().SessioneCAD.AcadDoc = cadIntegrato.Documents().Add();
    const std::map<QString, QImage> finestre = finestreDelProgramma();
    // The same map serves twice: guida() reads the widths from it and stampaPdf embeds the
    // pictures, so names and images cannot drift apart.
    ok = stampaPdf(QDir(cartella).filePath("Help/UserGuide.Pdf"), guida(finestre), finestre) && ok;
    return ok ? 0 : 1;
}
