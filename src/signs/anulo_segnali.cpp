/*
 * Lets the user browse road signs by category, with a preview and the matching passage of the road
 * code, and insert the chosen one. The list shown is derived from file_ and tab_ by voci(), and a
 * list row is an index into that result. TabStrip1_Click changes the category; list clicks and
 * arrow buttons go through selezionaPosizione, which sets the preview, the page and the controls
 * in use. Sign options and crossing panel share one place, and Form_Activate decides again which
 * of them shows. Both insert buttons work inside SceltaNelDisegnoModale and finish with
 * dopoInserimento.
 */
#include "signs/anulo_segnali.h"

#include "avvio/controlli.h"
#include "data/apri_documenti.h"
#include "data/layer_sistema.h"
#include "data/schema_finestre.h"
#include "data/separatori.h"
#include "data/servizi_host.h"
#include "data/stato.h"
#include "platform/cad/host_error.h"
#include "platform/host/drawing_preview.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "platform/os/qt_windows.h"
#include "signs/casella_scala.h"
#include "signs/controlli_archivi.h"
#include "signs/errore_archivio.h"
#include "signs/immagini_segnali.h"
#include "signs/libreria_segnali.h"
#include "signs/opzioni_pedonale.h"
#include "signs/opzioni_segnaletica.h"
#include "signs/passaggio_pedonale.h"
#include "signs/scala_segnale.h"
#include "signs/segnaletica_orizzontale.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace anulo {

namespace {

// The two widths are the window without and with the road code. FrameCDS runs from 9120 to 9120 +
// 5655 = 14775: it fits the wide window, but would still show a strip of 45 units in the narrow
// one, so it must be hidden as well as left outside.
constexpr int kLarghezzaStretta = 9165, kLarghezzaLarga = 15000, kAltezza = 7695;
constexpr int kOrizzontale = 6; // the markings' tab
// The highest entry number, counted from 1, that cbInserisci_Click inserts as a plain marking
// symbol.
constexpr int kUltimaVoceSegnaletica = 17;
// More than a label: cmdCDS_Click compares the button's caption with this text to learn whether
// the road code is closed.
constexpr const char* kCodiceChiuso = "&Codice della Strada >>";

// Tabs are numbered from 1, so slot 0 stays empty and the tab number is used directly as the
// index.
const char* const kSchede[] = {nullptr,       "Divieto",    "Obbligo",     "Pericolo",
                               "Indicazione", "Precedenza", "Orizzontale", "Altri"};

} // namespace

AnuloCADSEGNALI& AnuloCADSEGNALI::unica() {
    return ArchivioUnico<AnuloCADSEGNALI>();
}

bool AnuloCADSEGNALI::caricata() {
    return !ArchivioCaricato<AnuloCADSEGNALI>().isNull();
}

// Form_Load comes last because it writes into controls from every section of this constructor.
AnuloCADSEGNALI::AnuloCADSEGNALI(QWidget* proprietario) : FinestraArchivio(proprietario) {
    setObjectName("AnuloCADSEGNALI");

    // ---- category tabs ---------------------------------------------------------------
    // Wider and a little shorter than drawn: the captions in this font, and the
    // last tab clear of the options frame below.
    TabStrip1 = conNome(new QWidget(this), "TabStrip1");
    TabStrip1->setGeometry(0, px(240), px(1560), px(2700));
    auto* colonna = new QVBoxLayout(TabStrip1);
    colonna->setContentsMargins(2, 0, 2, 0);
    colonna->setSpacing(1);
    schede_ = new QButtonGroup(this);
    schede_->setExclusive(true);
    for (int i = 1; i <= 7; ++i) {
        // Made without a parent: adding it to the layout below puts it under TabStrip1, which then
        // owns it.
        auto* b = conNome(new QToolButton, QString("Tab%1").arg(i));
        b->setText(kSchede[i]);
        b->setIcon(QPixmap(
            QString::fromStdString(immagini::PercorsoImmagine(immagini::kTabSegnali[i - 1]))));
        b->setIconSize(QSize(16, 16));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setCheckable(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The id is the category number from 1 to 7. The group passes it to TabStrip1_Click, and
        // scheda_ and kSchede use the same number; only the icon table starts at 0, hence i - 1.
        schede_->addButton(b, i);
        colonna->addWidget(b);
        scheda_[i] = b;
    }
    // Checking a button from code does not emit idClicked, so no category change runs here; the
    // first list is filled by Form_Load.
    scheda_[1]->setChecked(true);

    // ---- library -----------------------------------------------------------------------
    frameLIBRERIA = conNome(new QGroupBox("Libreria segnali stradali", this), "frameLIBRERIA");
    frameLIBRERIA->setGeometry(px(1620), px(120), px(4635), px(2775));
    listDWG = ElencoLibreria("listDWG");
    (new QVBoxLayout(frameLIBRERIA))->addWidget(listDWG);

    // ---- sign options ------------------------------------------------------------------
    FrameOpzSEGNALE = conNome(new QGroupBox("Opzioni segnale", this), "FrameOpzSEGNALE");
    FrameOpzSEGNALE->setGeometry(px(120), px(3000), px(6135), px(3015));
    // The positions given to these three helpers are pixels inside the options frame, not layout
    // units to be passed through px().
    auto etichetta = [&](const char* nome, const char* testo, int x, int y, int l) {
        auto* e = conNome(new QLabel(QString::fromUtf8(testo), FrameOpzSEGNALE), nome);
        e->setGeometry(x, y, l, 22);
        return e;
    };
    auto casella = [&](const char* nome, int y) {
        auto* c = conNome(new QLineEdit(FrameOpzSEGNALE), nome);
        c->setGeometry(216, y, 64, 22);
        // Read-only until selezionaPosizione accepts an entry and enables both boxes.
        c->setEnabled(false);
        new FiltroScala(c);
        return c;
    };
    auto freccia = [&](const char* nome, const char* testo, int x, int y) {
        auto* b = conNome(new QPushButton(testo, FrameOpzSEGNALE), nome);
        b->setGeometry(x, y, 24, 22);
        // In a dialog Qt lets an auto-default button answer the Enter key; with this off, Enter
        // typed in a box does not step a value.
        b->setAutoDefault(false);
        return b;
    };
    Label1 = etichetta("Label1", kEtichettaHtesto, 16, 26, 196);
    txtHtesto_ = casella("txtHtesto", 26);
    // Go by the captions: the "<" buttons su01 and su02 take 1 off the value beside them, the ">"
    // buttons giu01 and giu02 add 1.
    su01 = freccia("su01", "<", 284, 26);
    giu01 = freccia("giu01", ">", 310, 26);
    Label5 = etichetta("Label5", kEtichettaScala, 16, 56, 196);
    txtSCALA_ = casella("txtSCALA", 56);
    su02 = freccia("su02", "<", 284, 56);
    giu02 = freccia("giu02", ">", 310, 56);
    Label6 = etichetta("Label6", "Modello direttrice:", 16, 88, 200);
    const char* modelli[] = {nullptr, "Spline", "Spline + Freccia", "Linea spezzata",
                             "Linea spezzata + Freccia"};
    for (int m = 1; m <= 4; ++m) {
        Option_[m] =
            conNome(new QRadioButton(modelli[m], FrameOpzSEGNALE), QString("Option0%1").arg(m));
        // Two columns and two rows: odd numbers stand at x 32 and even ones at 200, the first two
        // at y 110 and the others at 134. Number 3 therefore lands at 32, 134.
        Option_[m]->setGeometry(m % 2 ? 32 : 200, m <= 2 ? 110 : 134, 190, 22);
        // The number is captured by value, since the loop variable is gone by the time a button is
        // clicked.
        connect(Option_[m], &QRadioButton::clicked, this, [this, m] { Option_Click(m); });
    }
    // Holds the number of the chosen model as text, for the getter of the same name and for
    // saving. The starting "2" agrees with the fallback in Option_Click.
    txtOPTdirettrice_ = conNome(new QLineEdit("2", FrameOpzSEGNALE), "txtOPTdirettrice");
    txtOPTdirettrice_->hide();
    cmdSALVAdefault =
        conNome(new QPushButton("Salva opzioni come default", FrameOpzSEGNALE), "cmdSALVAdefault");
    cmdSALVAdefault->setGeometry(16, 166, 220, 26);
    cmdSALVAdefault->setAutoDefault(false);
    txtMASK = conNome(new QLineEdit(" ", FrameOpzSEGNALE), "txtMASK");
    // Covers the options frame from just below its title to 4 pixels from the other edges. Shown
    // and raised, it lies over the option controls and keeps the mouse from them.
    txtMASK->setGeometry(4, 18, px(6135) - 8, px(3015) - 22);
    txtMASK->setEnabled(false);
    txtMASK->hide();

    // ---- crossing panel ----------------------------------------------------------------
    frameOpzPEDONALE = new FrameOpzPedonale([this](bool a) { cbInserisci->setEnabled(a); },
                                            [this](int n) { mostraImmagine(n); }, this);
    // The same rectangle as FrameOpzSEGNALE, so one must be hidden when the other shows. The two
    // callbacks passed above use cbInserisci and ImagePassPed, which are made further down: the
    // panel must not call them while it is being built.
    frameOpzPEDONALE->setGeometry(px(120), px(3000), px(6135), px(3015));
    frameOpzPEDONALE->hide();

    // ---- preview -----------------------------------------------------------------------
    cornice = conNome(new QGroupBox("Anteprima", this), "AnuloCADVerificaBETA");
    cornice->setGeometry(px(6360), px(120), px(2655), px(5895));
    AvViewX1 = new host::DrawingPreview(cornice);
    AvViewX1->setToolTip("Anteprima segnaletica stradale");
    AvViewX1->setGeometry(8, 20, immagini::kPassaggi[0].larghezzaPx(),
                          immagini::kPassaggi[0].altezzaPx());
    ImagePassPed = conNome(new QLabel(cornice), "ImagePassPed");
    // Exactly over the drawing preview, so that mostraAnteprima can swap picture and drawing in
    // place.
    ImagePassPed->setGeometry(AvViewX1->geometry());
    ImagePassPed->hide();
    cbPrec = PulsanteArchivio(cornice, "cbPrec", "<", "Visualizza segnale precedente", 120, 4860,
                              495, 495);
    cbSucc = PulsanteArchivio(cornice, "cbSucc", ">", "Visualizza segnale successivo", 2040, 4860,
                              495, 495);
    txt1 = conNome(new QLineEdit("1", cornice), "txt1");
    // Never shown: it remembers the zero-based position of the last accepted entry for the arrow
    // buttons.
    txt1->hide();
    Label2 = conNome(new QLabel("Zoom con la rotella del mouse, trascinare per spostare.", cornice),
                     "Label2");
    Label2->setWordWrap(true);
    Label2->setGeometry(8, px(5400), px(2655) - 16, px(450));
    QFont piccolo = Label2->font();
    piccolo.setPointSizeF(piccolo.pointSizeF() * 0.8);
    Label2->setFont(piccolo);

    // ---- road code ---------------------------------------------------------------------
    FrameCDS = conNome(new QGroupBox("Descrizione e funzione segnale [Codice della Strada]", this),
                       "FrameCDS");
    FrameCDS->setGeometry(px(9120), px(120), px(5655), px(5895));
    WebBrowser1 = conNome(new QTextBrowser(FrameCDS), "WebBrowser1");
    WebBrowser1->setGeometry(8, 24, px(5415), px(5055));
    // Links clicked in the page are not followed, so the browser stays on the page chosen by
    // selezionaPosizione.
    WebBrowser1->setOpenLinks(false);

    // ---- buttons -----------------------------------------------------------------------
    cbInserisci =
        PulsanteArchivio(this, "cbInserisci", "Inserisci",
                         "Inserisce la segnaletica stradale selezionata", 120, 6120, 1200);
    cbInserisci->setEnabled(false);
    cmdAGGpalina =
        PulsanteArchivio(this, "cmdAGGpalina", "Aggiungi a palina",
                         "Inserisce il simbolo del segnale selezionato", 1440, 6120, 1800);
    cmdAGGpalina->setEnabled(false);
    cmdHELP = PulsanteArchivio(this, "cmdHELP", "?", " Avvia la guida AnuloCAD in formato PDF ",
                               3960, 6120, 495);
    cdmESCI =
        PulsanteArchivio(this, "cdmESCI", "Chiudi", "Chiude l'applicazione", 5160, 6120, 1200);
    // Started further left than drawn, so that both captions fit in this font.
    cmdCDS = PulsanteArchivio(
        this, "cmdCDS", kCodiceChiuso,
        "Visualizza estratto del Codice della Strada relativo al segnale selezionato", 6540, 6120,
        2520);

    // ---- tip -----------------------------------------------------------------------------
    CorniceSapeviChe(this, "Frame1", 120, 6600, 9015,
                     "ANULO CAD ti permette di inserire nel tuo progetto la segnaletica come "
                     "previsto dal CdS.");

    connect(schede_, &QButtonGroup::idClicked, this, [this](int i) { TabStrip1_Click(i); });
    // Reacts to mouse clicks only; the setCurrentRow calls in selezionaPosizione do not emit this
    // signal and cannot start it again.
    connect(listDWG, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { listDWG_Click(listDWG->row(i)); });
    connect(cbPrec, &QPushButton::clicked, this, [this] { cbPrec_Click(); });
    connect(cbSucc, &QPushButton::clicked, this, [this] { cbSucc_Click(); });
    connect(cmdCDS, &QPushButton::clicked, this, [this] { cmdCDS_Click(); });
    connect(su01, &QPushButton::clicked, this, [this] { su01_Click(); });
    connect(giu01, &QPushButton::clicked, this, [this] { giu01_Click(); });
    connect(su02, &QPushButton::clicked, this, [this] { su02_Click(); });
    connect(giu02, &QPushButton::clicked, this, [this] { giu02_Click(); });
    connect(cmdSALVAdefault, &QPushButton::clicked, this, [this] { cmdSALVAdefault_Click(); });
    connect(cbInserisci, &QPushButton::clicked, this, [this] { cbInserisci_Click(); });
    connect(cmdAGGpalina, &QPushButton::clicked, this, [this] { cmdAGGpalina_Click(); });
    connect(cmdHELP, &QPushButton::clicked, this, [this] { cmdHELP_Click(); });
    connect(cdmESCI, &QPushButton::clicked, this, [this] { close(); });

    setFixedSize(px(kLarghezzaStretta), px(kAltezza));
    FrameCDS->hide();
    const os::WindowHandle h = os::handleOf(*this);
    RiabilitaHostAllaChiusura(h);
    Form_Load();
}

void AnuloCADSEGNALI::Form_Load() {
    try {
        CaricaFileSistema(kFileSistema, 1);
        CalcolaSeparatoreDecimale();
        const OpzioniSegnale o = LeggiOpzioniSegnale();
        // The first character is taken as a digit: '3' - '0' gives 3. A character outside '1' to
        // '4' ends as model 2 in Option_Click.
        Option_Click(o.modello[0] - '0');
        txtHtesto_->setText(QString::fromStdString(o.htesto));
        txtSCALA_->setText(QString::fromStdString(o.scala));
        setWindowTitle("AnuloCAD 2014");
        // The dispatcher, the only opener, has just attached to the host.
        setFixedSize(px(kLarghezzaStretta), px(kAltezza));
        // The page is looked up from an entry, so the button waits until one has been chosen.
        cmdCDS->setEnabled(false);
        file_ = FileLibreria(os::nativePath(stato().Ambiente.PercorsoApp + kCartellaSegnali));
        elencaCategoria();
        const auto v = voci();
        // Only a preview: no row is selected and the insert buttons stay off. VVdwg reports its
        // own failures, so an unreadable first drawing does not keep the crossing panel from
        // getting its list, whereas a failure in the steps above skips both.
        if (!v.empty()) VVdwg(PercorsoVoce(stato().Ambiente.PercorsoApp, tab_, v.front()));
        frameOpzPEDONALE->caricaListaIniziale();
    } catch (const std::exception& e) {
        MostraErroreArchivio(e, " : Form_Load ");
    }
}

// This getter and the next two return the text as it stands, unparsed. Whoever needs a number must
// read it with LeggiScala, as cmdSALVAdefault_Click does.
std::string AnuloCADSEGNALI::txtHtesto() const {
    return txtHtesto_->text().toStdString();
}
std::string AnuloCADSEGNALI::txtSCALA() const {
    return txtSCALA_->text().toStdString();
}
std::string AnuloCADSEGNALI::txtOPTdirettrice() const {
    return txtOPTdirettrice_->text().toStdString();
}
os::WindowHandle AnuloCADSEGNALI::finestra() const {
    // The cast is needed because this method is const and handleOf takes a window that is not.
    return os::handleOf(const_cast<AnuloCADSEGNALI&>(*this));
}

// Worked out anew at each call, so it follows a change of tab_ at once. A position taken before
// such a change may name another entry or none at all.
std::vector<std::string> AnuloCADSEGNALI::voci() const {
    return VociCategoria(file_, tab_);
}

std::string AnuloCADSEGNALI::anteprima() const {
    return AvViewX1->drawing();
}

void AnuloCADSEGNALI::elencaCategoria() {
    RiempiElencoLibreria(*listDWG, voci());
}

// Sets both at once, so that the drawing and the crossing picture are never both switched on.
void AnuloCADSEGNALI::mostraAnteprima(bool disegno) {
    AvViewX1->setVisible(disegno);
    ImagePassPed->setVisible(!disegno);
}

void AnuloCADSEGNALI::mostraImmagine(int numero) {
    // Other numbers leave the present picture as it is. Numbers start at 1 and the table at 0, so
    // picture 3 is kPassaggi[2].
    if (numero < 1 || numero > 5) return;
    const auto& i = immagini::kPassaggi[numero - 1];
    ImagePassPed->setPixmap(QPixmap(QString::fromStdString(immagini::PercorsoImmagine(i))));
    // A pixmap does not tell which picture it came from, so the number is kept beside it as a
    // property.
    ImagePassPed->setProperty("immagine", numero);
}

// A failure is reported here and goes no further: in selezionaPosizione the entry is still
// selected and the road code still opened.
void AnuloCADSEGNALI::VVdwg(const std::string& percorso) {
    try {
        AvViewX1->showDrawing(os::nativeDrawingPath(percorso));
    } catch (const std::exception& e) {
        MostraErroreArchivio(e, " : VVdwg ");
    }
}

void AnuloCADSEGNALI::TabStrip1_Click(int tab) {
    // Keeps the number inside scheda_ and kSchede, which are both indexed with it below.
    if (tab < 1 || tab > 7) return;
    tab_ = tab;
    // Needed when the method is called from code and not by a click; the exclusive group then
    // releases the tab checked before.
    scheda_[tab]->setChecked(true);
    // The new list starts with no entry chosen, so there is nothing to insert until
    // selezionaPosizione enables the buttons again.
    cbInserisci->setEnabled(false);
    cmdAGGpalina->setEnabled(false);
    elencaCategoria();
    // Must follow the assignment to tab_, because voci() reads it.
    const auto v = voci();
    // The markings are left out because their panel depends on the entry: selezionaPosizione and
    // Form_Activate settle it. For the other categories the plain sign options and the drawing
    // preview come back, whatever the markings had left showing.
    if (tab != kOrizzontale) {
        FrameOpzSEGNALE->show();
        frameOpzPEDONALE->hide();
        mostraAnteprima(true);
        txtMASK->hide();
    }
    // An empty category previews nothing.
    if (v.empty())
        AvViewX1->clear();
    else
        VVdwg(PercorsoVoce(stato().Ambiente.PercorsoApp, tab_, v.front()));
    frameLIBRERIA->setTitle(QString("Libreria segnaletica ") + kSchede[tab]);
}

void AnuloCADSEGNALI::listDWG_Click(int posizione) {
    selezionaPosizione(posizione);
}

void AnuloCADSEGNALI::selezionaPosizione(int posizione) {
    const auto v = voci();
    if (posizione < 0 || posizione >= static_cast<int>(v.size())) {
        // No entry there (a long list left for a shorter one, an empty category).
        listDWG->setCurrentRow(-1);
        listDWG->clearSelection();
        AvViewX1->clear();
        cbInserisci->setEnabled(false);
        cmdAGGpalina->setEnabled(false);
        return;
    }
    listDWG->setCurrentRow(posizione);
    // The arrow buttons count from this number, so it is written only for a position that exists
    // in the list.
    txt1->setText(QString::number(posizione));
    const std::string& voce = v[static_cast<std::size_t>(posizione)];
    VVdwg(PercorsoVoce(stato().Ambiente.PercorsoApp, tab_, voce));
    indirizzo_ = stato().Ambiente.PercorsoApp + kPaginaCodice + "#" + AncoraCodice(voce);
    // The anchor is added with setFragment and not joined to the path: fromLocalFile would take a
    // "#" as part of the file name and look for a file that is not there.
    QUrl url = QUrl::fromLocalFile(
        QString::fromStdString(os::nativePath(stato().Ambiente.PercorsoApp + kPaginaCodice)));
    url.setFragment(QString::fromStdString(AncoraCodice(voce)));
    WebBrowser1->setSource(url);
    WebBrowser1->scrollToAnchor(url.fragment());
    // Enabled for every category first; the block for the markings below then takes back what does
    // not apply to them, so it has to come after this loop.
    for (QWidget* w : {static_cast<QWidget*>(cmdCDS), static_cast<QWidget*>(txtSCALA_),
                       static_cast<QWidget*>(txtHtesto_), static_cast<QWidget*>(cbInserisci),
                       static_cast<QWidget*>(cmdAGGpalina)})
        w->setEnabled(true);
    if (tab_ == kOrizzontale) {
        cmdAGGpalina->setEnabled(false);
        // The first marking is the crossing, which is drawn from the options of its panel.
        // Position 0 gives the panel, picture 1 and "Inserisci" off; position 3 gives the masked
        // sign options, the drawing preview and "Inserisci" on.
        const bool attraversamento = posizione == 0;
        FrameOpzSEGNALE->setVisible(!attraversamento);
        frameOpzPEDONALE->setVisible(attraversamento);
        mostraAnteprima(!attraversamento);
        if (attraversamento) mostraImmagine(1);
        txtMASK->setVisible(!attraversamento);
        // Being visible is not enough: the mask covers the options only while it is on top of its
        // sibling controls.
        if (!attraversamento) txtMASK->raise();
        // The crossing panel enables "Inserisci" once a kind or preset is chosen.
        cbInserisci->setEnabled(!attraversamento);
    }
    listDWG->setFocus();
}

void AnuloCADSEGNALI::cbPrec_Click() {
    const int n = txt1->text().toInt();
    // From position 4 to 3, and from 0 again to 0. In an empty list 0 is out of range, so
    // selezionaPosizione clears the preview.
    selezionaPosizione(n <= 0 ? 0 : n - 1);
}

void AnuloCADSEGNALI::cbSucc_Click() {
    const int n = txt1->text().toInt();
    // An empty list gives -1, which selezionaPosizione treats as no entry. With 8 entries the last
    // position is 7, so 6 goes to 7 and 7 stays.
    const int ultima = listDWG->count() - 1;
    selezionaPosizione(n >= ultima ? ultima : n + 1);
}

void AnuloCADSEGNALI::Form_Activate() {
    const bool orizzontale = tab_ == kOrizzontale;
    // Row 0 counts only if it is also selected, since the list can have a current row with no
    // selection.
    const bool attraversamento =
        orizzontale && listDWG->currentRow() == 0 && !listDWG->selectedItems().isEmpty();
    // Rebuilds the panels from the tab and the selection alone, so it can run any number of times.
    // On the markings' tab with nothing selected the sign options show under the mask.
    FrameOpzSEGNALE->setVisible(!attraversamento);
    txtMASK->setVisible(orizzontale && !attraversamento);
    if (txtMASK->isVisible()) txtMASK->raise();
    frameOpzPEDONALE->setVisible(attraversamento);
}

bool AnuloCADSEGNALI::event(QEvent* e) {
    // Runs each time the window becomes the active one, for example when the user comes back from
    // the drawing. The event still goes to the base class, whose answer is returned.
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return FinestraArchivio::event(e);
}

void AnuloCADSEGNALI::showEvent(QShowEvent* e) {
    // The panels are settled at showing too, without waiting for the window to be activated.
    Form_Activate();
    FinestraArchivio::showEvent(e);
}

void AnuloCADSEGNALI::cmdCDS_Click() {
    // Any caption other than the closed one means that the road code is open, so each branch must
    // change the caption or the next click would repeat the same step.
    if (cmdCDS->text().trimmed() != kCodiceChiuso) {
        FrameCDS->hide();
        cmdCDS->setText(kCodiceChiuso);
        setFixedSize(px(kLarghezzaStretta), px(kAltezza));
        cmdCDS->setToolTip(" Visualizza la sezione dedicata agli articoli del CdS ");
    } else {
        FrameCDS->show();
        // The window cannot be resized by hand; setting a new fixed size is what widens it to make
        // room for the frame.
        setFixedSize(px(kLarghezzaLarga), px(kAltezza));
        cmdCDS->setText("<< &Codice della Strada");
        cmdCDS->setToolTip(" Nasconde la sezione dedicata agli articoli del CdS ");
    }
    try {
        // Runs after opening as well as after closing; a host failure is ignored because the
        // window has already changed.
        stato().SessioneCAD.AcadDoc.Regen(0);
    } catch (const cad::ErroreHost&) {
        // no drawing to regenerate
    }
}

void AnuloCADSEGNALI::Option_Click(int modello) {
    // An unknown number becomes 2, "Spline + Freccia", so button and hidden box always receive a
    // number from 1 to 4.
    if (modello < 1 || modello > 4) modello = 2;
    // setChecked does not emit clicked, so this does not call the method again.
    Option_[modello]->setChecked(true);
    txtOPTdirettrice_->setText(QString::number(modello));
}

void AnuloCADSEGNALI::spin(QLineEdit* casella, double passo) {
    // A box with no number keeps its text: there is nothing to step from.
    if (const auto t = PassoSpin(casella->text().toStdString(), passo))
        casella->setText(QString::fromStdString(*t));
}

void AnuloCADSEGNALI::su01_Click() {
    spin(txtHtesto_, -1);
}
void AnuloCADSEGNALI::giu01_Click() {
    spin(txtHtesto_, 1);
}
void AnuloCADSEGNALI::su02_Click() {
    spin(txtSCALA_, -1);
}
void AnuloCADSEGNALI::giu02_Click() {
    spin(txtSCALA_, 1);
}

void AnuloCADSEGNALI::cmdSALVAdefault_Click() {
    try {
        // Nothing is saved unless both texts can be read as scales. The second is not looked at
        // when the first is refused, so one click leads to one refusal at most.
        if (!LeggiScala(txtHtesto(), kEtichettaHtesto) || !LeggiScala(txtSCALA(), kEtichettaScala))
            return;
        // The three texts go in by position and are all strings: in another order they would still
        // compile and be saved in the wrong places. A false result is thrown, so that the handler
        // below reports it like the other failures.
        if (!ScriviOpzioniSegnale({txtOPTdirettrice(), txtHtesto(), txtSCALA()}))
            throw std::runtime_error("le impostazioni non si possono scrivere.");
        os::messageBox().show("Parametri memorizzati correttamente.",
                              os::mb::OkOnly | os::mb::Information | os::mb::SystemModal,
                              "AnuloCAD 2014");
    } catch (const std::exception& e) {
        MostraErroreArchivio(e, " : cmdSALVAdefault ", true);
    }
}

std::string AnuloCADSEGNALI::percorsoSelezionato() const {
    const int r = listDWG->currentRow();
    const auto v = voci();
    // No current row, or one beyond the present category, gives an empty path; both insert methods
    // take that as nothing to insert.
    if (r < 0 || r >= static_cast<int>(v.size())) return {};
    return PercorsoVoce(stato().Ambiente.PercorsoApp, tab_, v[static_cast<std::size_t>(r)]);
}

// Ends both kinds of insertion, even when the path was empty and nothing was inserted. It is
// skipped only when an exception leaves the lambda before it.
void AnuloCADSEGNALI::dopoInserimento() {
    try {
        stato().SessioneCAD.AcadDoc.Regen(0);
    } catch (const cad::ErroreHost&) {
    }
    // The closing click: the point is not used.
    ChiediFinoARisposta([] {
        return stato().SessioneCAD.AcadDoc.Utility().GetPoint(
            "Fare click sull'area di disegno per uscire");
    });
}

// Whatever escapes from the insertion, host failures included if they are standard exceptions, is
// reported here with the name of this method.
void AnuloCADSEGNALI::cbInserisci_Click() {
    try {
        SceltaNelDisegnoModale(finestra(), [this] {
            const std::string percorso = percorsoSelezionato();
            if (tab_ != kOrizzontale) {
                FrameOpzSEGNALE->show();
                frameOpzPEDONALE->hide();
                // The window passes itself along, so the insertion routine can ask it for the
                // option texts.
                if (!percorso.empty()) InserisciSegnalePalina(percorso, *this);
            } else {
                FrameOpzSEGNALE->hide();
                frameOpzPEDONALE->show();
                // Entries are counted from 1 here: row 0 is 1, the crossing, and row 14 is 15, the
                // priority triangles. The order of the library list therefore decides which
                // routine runs, and a file added before these would shift them.
                const int p = listDWG->currentRow() + 1;
                if (p == 1) {
                    mostraAnteprima(false);
                    mostraImmagine(1);
                    DisegnaPassaggioPedonale(frameOpzPEDONALE->dati());
                } else if (p == 15) {
                    // Tested before the range from 2 to 17, which contains 15 as well; otherwise
                    // the triangles would be inserted as a plain symbol. This routine takes no
                    // path, so it runs even if none was found.
                    InserisciTriangoliPrecedenza();
                } else if (p >= 2 && p <= kUltimaVoceSegnaletica && !percorso.empty()) {
                    InserisciSimboloSegnaletica(percorso);
                }
            }
            dopoInserimento();
        });
    } catch (const std::exception& e) {
        MostraErroreArchivio(e, " : cbInserisci ");
    }
}

void AnuloCADSEGNALI::cmdAGGpalina_Click() {
    try {
        SceltaNelDisegnoModale(finestra(), [this] {
            const std::string percorso = percorsoSelezionato();
            // The tab is not tested here because the button is off for the markings:
            // TabStrip1_Click disables it and selezionaPosizione enables it only for other
            // categories.
            if (!percorso.empty()) InserisciSimboloSegnale(percorso, *this);
            dopoInserimento();
        });
    } catch (const std::exception& e) {
        MostraErroreArchivio(e, " : cmdAGGpalina ");
    }
}

} // namespace anulo
