/*
 * Lays out the pedestrian-crossing options and keeps them consistent as the user clicks. The kind
 * of crossing is held as text in the hidden txtOPT; the radio handlers set it and refill the list,
 * and a click on the list reads it to decide what the row means. Two callbacks tell the owner when
 * insertion may be enabled and which picture to show. Nothing is computed from the sizes here:
 * dati() hands over the boxes' texts as they stand.
 */
#include "signs/opzioni_pedonale.h"

#include "avvio/controlli.h"
#include "data/numeri.h"
#include "signs/casella_scala.h"
#include "signs/controlli_archivi.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace anulo {

namespace {

// These are the first five entries of the full orthogonal list, in the same order, so a row means
// the same in both.
const std::vector<const char*> kPresetIniziali = {"Utente : H x L", "ORTOGONALE: L=250 cm",
                                                  "ORTOGONALE: L=300 cm", "ORTOGONALE: L=350 cm",
                                                  "ORTOGONALE: L=400 cm"};
const std::vector<const char*> kPresetOrtogonali = {
    "Utente : H x L",       "ORTOGONALE: L=250 cm", "ORTOGONALE: L=300 cm", "ORTOGONALE: L=350 cm",
    "ORTOGONALE: L=400 cm", "ORTOGONALE: L=450 cm", "ORTOGONALE: L=500 cm"};
const std::vector<const char*> kLatiPista = {"PISTA LATO DX", "PISTA ASSE PASSAGGIO",
                                             "PISTA LATO SX"};
// Widths for rows 2 to 7 of the orthogonal list, in the same order; a change to one list needs the
// same change in the other.
constexpr int kLarghezzePreset[] = {250, 300, 350, 400, 450, 500};

// Digits only (Backspace and caret keys pass). Five digits at most: whole
// centimetres up to 99999, and the first digit typed into an empty box is taken.
class SoloCifre : public QObject {
public:
    // The filter is a child of its box, so Qt deletes it together with the box and nobody has to
    // keep a pointer to it.
    explicit SoloCifre(QLineEdit* c) : QObject(c) {
        c->setMaxLength(5);
        c->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (TastoDiMovimento(k->key())) return false;
        const QString t = k->text();
        // True swallows the key: "7" passes, while a letter, a sign or a decimal point is dropped.
        // So is a key without text, unless TastoDiMovimento has let it through above.
        return !(t.size() == 1 && t[0] >= '0' && t[0] <= '9');
    }
};

QLineEdit* casella(const char* nome, const char* testo) {
    auto* c = conNome(new QLineEdit(testo), nome);
    c->setFixedWidth(56);
    return c;
}

} // namespace

// Both callbacks must hold a function, since the click handlers call them without a test. The
// constructor calls neither and leaves the list empty; caricaListaIniziale fills it.
FrameOpzPedonale::FrameOpzPedonale(std::function<void(bool)> abilitaInserisci,
                                   std::function<void(int)> mostraImmagine, QWidget* parent)
    : QGroupBox("Opzioni passaggio pedonale", parent),
      abilitaInserisci_(std::move(abilitaInserisci)), mostraImmagine_(std::move(mostraImmagine)) {
    setObjectName("frameOpzPEDONALE");

    ListBoxPASS = conNome(new QListWidget(this), "ListBoxPASS");
    ListBoxPASS->setGeometry(px(120), px(300), px(2055), px(2250));
    chCALCOLA = conNome(new QCheckBox("Calcola distanza passaggio tra 2 punti", this), "chCALCOLA");
    chCALCOLA->setGeometry(px(120), px(2610), px(5880), px(300));

    // The two frames reach almost to the panel's border: the title of the
    // second is a few pixels wider than 3735 twips.
    const int larghezzaCornici = px(3735) + 5;
    Frame3 = conNome(new QGroupBox("Tipologia Passaggio ", this), "Frame3");
    Frame3->setGeometry(px(2280), px(210), larghezzaCornici, px(1050));
    // Made without a parent: the layout below gives them to Frame3, and as siblings there the
    // radio buttons exclude one another.
    optOrto = conNome(new QRadioButton("Ortogonale"), "optOrto");
    optPista = conNome(new QRadioButton("Ortogonale + Pista Ciclabile"), "optPista");
    optObliquo = conNome(new QRadioButton("Obliquo"), "optObliquo");
    optOrto->setChecked(true);
    auto* v3 = new QVBoxLayout(Frame3);
    v3->setContentsMargins(8, 2, 4, 2);
    v3->setSpacing(0);
    v3->addWidget(optOrto);
    v3->addWidget(optPista);
    v3->addWidget(optObliquo);

    // These two hidden boxes hold state, not input: the kind of crossing ("1" orthogonal, "2" with
    // cycle lane, "3" oblique) and the chosen lane side. "1" agrees with optOrto, checked above.
    txtOPT = conNome(new QLineEdit("1", this), "txtOPT");
    txtOPT->setEnabled(false);
    txtOPT->hide();
    txtPassCicloScelto = conNome(new QLineEdit("1", this), "txtPassCicloScelto");
    txtPassCicloScelto->setEnabled(false);
    txtPassCicloScelto->hide();

    Frame4 = conNome(new QGroupBox("Parametri geometrici passaggio pedonale", this), "Frame4");
    Frame4->setGeometry(px(2280), px(1290), larghezzaCornici, px(1290));
    Label3 = conNome(new QLabel("Larghezza [cm]"), "Label3");
    txtLargPASS = casella("txtLargPASS", "250");
    Label4 = conNome(new QLabel("Lunghezza [cm]"), "Label4");
    txtLungPASS = casella("txtLungPASS", "500");
    LabelPistaCiclabile =
        conNome(new QLabel("Larghezza Pista Ciclabile [cm]"), "LabelPistaCiclabile");
    txtLargPassCICLA = casella("txtLargPassCICLA", "250");
    LabelINCLINAZIONE =
        conNome(new QLabel(QString::fromUtf8("Inclinazione [°]")), "LabelINCLINAZIONE");
    txtAngolo = casella("txtAngolo", "60");
    cmdGIU = conNome(new QPushButton("<"), "cmdGIU");
    cmdSU = conNome(new QPushButton(">"), "cmdSU");
    for (QPushButton* b : {cmdGIU, cmdSU})
        b->setFixedSize(22, 20);
    // The angle box gets no digit filter; passoInclinazione copes with a text there that is no
    // number.
    for (QLineEdit* c : {txtLargPASS, txtLungPASS, txtLargPassCICLA})
        new SoloCifre(c);
    auto* g4 = new QGridLayout(Frame4);
    g4->setContentsMargins(8, 2, 4, 2);
    g4->setVerticalSpacing(2);
    g4->addWidget(Label3, 0, 0);
    g4->addWidget(txtLargPASS, 0, 1);
    g4->addWidget(Label4, 1, 0);
    g4->addWidget(txtLungPASS, 1, 1);
    g4->addWidget(LabelPistaCiclabile, 2, 0);
    g4->addWidget(txtLargPassCICLA, 2, 1);
    g4->addWidget(LabelINCLINAZIONE, 3, 0);
    auto* angolo = new QHBoxLayout;
    angolo->setSpacing(2);
    angolo->addWidget(txtAngolo);
    angolo->addWidget(cmdGIU);
    angolo->addWidget(cmdSU);
    g4->addLayout(angolo, 3, 1);
    g4->setColumnStretch(0, 1);
    // The starting view has to match the orthogonal kind set above, which uses neither the lane
    // width nor the angle.
    MostraControlli({LabelPistaCiclabile, txtLargPassCICLA}, false);
    mostraInclinazione(false);

    // clicked is emitted for the user's action and not for setChecked, so the handlers can check
    // their own button without being called again.
    connect(optOrto, &QRadioButton::clicked, this, [this] { optOrto_Click(); });
    connect(optPista, &QRadioButton::clicked, this, [this] { optPista_Click(); });
    connect(optObliquo, &QRadioButton::clicked, this, [this] { optObliquo_Click(); });
    connect(ListBoxPASS, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { ListBoxPASS_Click(ListBoxPASS->row(i)); });
    connect(chCALCOLA, &QCheckBox::clicked, this, [this] { chCALCOLA_Click(); });
    connect(cmdGIU, &QPushButton::clicked, this, [this] { cmdGIU_Click(); });
    connect(cmdSU, &QPushButton::clicked, this, [this] { cmdSU_Click(); });
}

void FrameOpzPedonale::mostraInclinazione(bool visibile) {
    MostraControlli({LabelINCLINAZIONE, txtAngolo, cmdSU, cmdGIU}, visibile);
}

void FrameOpzPedonale::riempiLista(const std::vector<const char*>& voci) {
    ListBoxPASS->clear();
    for (const char* v : voci)
        ListBoxPASS->addItem(QString::fromUtf8(v));
    // Each filling can change the longest entry and the number of rows, so the font is fitted
    // anew.
    adattaCarattereLista();
}

// The list keeps its narrow place in the panel: with a wide system font its
// longest entry would lose its " cm", so the list's font shrinks until every
// entry fits (never below 6 points).
void FrameOpzPedonale::adattaCarattereLista() {
    QListWidget& l = *ListBoxPASS;
    // Starts from the panel's font, not the list's: otherwise a font shrunk for long entries would
    // stay small after a refill with shorter ones.
    QFont f = font();
    const auto larghezzaMassima = [&] {
        const QFontMetrics m(f);
        int w = 0;
        for (int i = 0; i < l.count(); ++i)
            w = std::max(w, m.horizontalAdvance(l.item(i)->text()));
        return w;
    };
    // Worked out again at each step, because a smaller font also lowers the rows and may make the
    // scroll bar unnecessary. The list is 150 pixels high: with a 1-pixel frame and a font height
    // of 20, seven rows need 154 of the 148 available and lose the bar's width, while five need
    // 110 and do not.
    const auto spazio = [&] {
        const int altezzaRighe = l.count() * (QFontMetrics(f).height() + 2);
        int s = l.width() - 2 * l.frameWidth() - 6; // the items' own margins
        if (altezzaRighe > l.height() - 2 * l.frameWidth())
            s -= l.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &l);
        return s;
    };
    // A font sized in pixels reports a point size of -1, so the loop does not run and such a font
    // is kept as it is.
    while (larghezzaMassima() > spazio() && f.pointSizeF() > 6)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    l.setFont(f);
}

void FrameOpzPedonale::caricaListaIniziale() {
    riempiLista(kPresetIniziali);
}

// This kind has no presets, so the list is emptied and insertion is allowed at once; the other two
// kinds wait for a row to be chosen.
void FrameOpzPedonale::optObliquo_Click() {
    optObliquo->setChecked(true);
    abilitaInserisci_(true);
    mostraInclinazione(true);
    MostraControlli({txtLargPassCICLA, LabelPistaCiclabile}, false);
    ListBoxPASS->clear();
    txtOPT->setText("3");
    mostraImmagine_(2);
}

void FrameOpzPedonale::optOrto_Click() {
    optOrto->setChecked(true);
    // Insertion is switched off until ListBoxPASS_Click receives a row of the new list. The
    // picture, too, changes only at that click.
    abilitaInserisci_(false);
    riempiLista(kPresetOrtogonali);
    mostraInclinazione(false);
    MostraControlli({txtLargPassCICLA, LabelPistaCiclabile}, false);
    txtOPT->setText("1");
}

void FrameOpzPedonale::optPista_Click() {
    optPista->setChecked(true);
    abilitaInserisci_(false);
    // The order of these rows matters: the row number, counted from 1, is what ListBoxPASS_Click
    // stores as the lane side.
    riempiLista(kLatiPista);
    mostraInclinazione(false);
    MostraControlli({txtLargPassCICLA, LabelPistaCiclabile}, true);
    txtLargPassCICLA->setEnabled(true);
    txtOPT->setText("2");
}

void FrameOpzPedonale::ListBoxPASS_Click(int posizione) {
    // An index outside the list changes nothing. For the oblique kind the list is empty, so every
    // position stops here.
    if (posizione < 0 || posizione >= ListBoxPASS->count()) return;
    ListBoxPASS->setCurrentRow(posizione);
    // Rows are counted from 1 from here on, as in the stored lane side.
    const int p = posizione + 1;
    abilitaInserisci_(true);
    const QString tipo = txtOPT->text();
    if (tipo == "1") {
        // The first row is the user's own size: it unlocks the boxes that a preset may have locked
        // and leaves their values alone. The angle steppers stay hidden, as the orthogonal kind
        // has no inclination to set.
        if (p == 1) {
            for (QLineEdit* c : {txtLargPASS, txtLungPASS, txtLargPassCICLA, txtAngolo})
                c->setEnabled(true);
            cmdSU->hide();
            cmdGIU->hide();
        } else if (p >= 2 && p <= 7) {
            // Row 2 reads index 0 (250) and row 7 index 5 (500). Presets differ in width alone:
            // length, lane width and angle are the same for each.
            cliklistPASS(kLarghezzePreset[p - 2], 600, 300, 30);
        }
        mostraImmagine_(1);
    } else if (tipo == "2") {
        // A lane on the crossing's axis, row 2, hides the lane width; the two side lanes show it.
        MostraControlli({LabelPistaCiclabile, txtLargPassCICLA}, p != 2);
        txtPassCicloScelto->setText(QString::number(p));
        // The pictures are not in list order: row 1 (right) shows 5, row 2 (axis) 3 and row 3
        // (left) 4.
        mostraImmagine_(p == 1 ? 5 : p == 2 ? 3 : 4);
    }
}

// While the distance is to be taken from two points, length and angle cannot be typed. Only the
// enabled state changes, so hidden controls stay hidden and the texts remain for dati().
void FrameOpzPedonale::chCALCOLA_Click() {
    const bool libero = !chCALCOLA->isChecked();
    txtLungPASS->setEnabled(libero);
    txtAngolo->setEnabled(libero);
    cmdGIU->setEnabled(libero);
    cmdSU->setEnabled(libero);
}

void FrameOpzPedonale::cliklistPASS(int larghezza, int lunghezza, int larghezzaPista,
                                    int inclinazione) {
    // All four texts are replaced, also those the orthogonal kind does not show, so that dati()
    // returns one coherent set rather than leftovers from another kind.
    txtLargPASS->setText(QString::number(larghezza));
    txtLungPASS->setText(QString::number(lunghezza));
    txtLargPassCICLA->setText(QString::number(larghezzaPista));
    txtAngolo->setText(QString::number(inclinazione));
    txtLargPASS->setEnabled(false);
    txtLungPASS->setEnabled(false);
    txtAngolo->setEnabled(false);
    cmdSU->hide();
    cmdGIU->hide();
}

void FrameOpzPedonale::passoInclinazione(int passo) {
    // A text that is no number starts again from the nearest limit.
    const auto n = LeggiNumero(txtAngolo->text().toStdString());
    // An unreadable text becomes the minimum on a step down and the maximum on a step up. The
    // limits are applied after the step, so a typed value far outside them is brought back by one
    // press; within them, 60 becomes 59 or 61.
    double v = n ? *n + passo : (passo < 0 ? kInclinazioneMinima : kInclinazioneMassima);
    if (v < kInclinazioneMinima) v = kInclinazioneMinima;
    if (v > kInclinazioneMassima) v = kInclinazioneMassima;
    txtAngolo->setText(QString::fromStdString(TestoNumero(v)));
}

void FrameOpzPedonale::cmdGIU_Click() {
    passoInclinazione(-1);
}

void FrameOpzPedonale::cmdSU_Click() {
    passoInclinazione(1);
}

// The values are passed on as typed, without conversion or range check, so a box may give an empty
// string. latoPista keeps the last side chosen, "1" at the start, whatever the kind, and means
// something only when tipo is "2".
DatiPassaggio FrameOpzPedonale::dati() const {
    DatiPassaggio d;
    d.tipo = txtOPT->text().toStdString();
    d.larghezza = txtLargPASS->text().toStdString();
    d.lunghezza = txtLungPASS->text().toStdString();
    d.larghezzaPista = txtLargPassCICLA->text().toStdString();
    d.angolo = txtAngolo->text().toStdString();
    d.latoPista = txtPassCicloScelto->text().toStdString();
    d.calcola = chCALCOLA->isChecked();
    return d;
}

} // namespace anulo
