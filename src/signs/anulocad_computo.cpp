/*
 * Builds the count window in code, collects block references from the drawing, hands them to the
 * counting functions and shows the resulting texts in a grid. Both counts start from
 * InizializzaComputo, which leaves only the title row, and a count that finds rows ends in
 * concludiConteggio, which fills the grid and enables the export. The exporters read the grid
 * itself, so what it holds is what gets written. Host failures are caught step by step, so a
 * missing drawing or a cancelled pick becomes an empty result rather than an error.
 */
#include "signs/anulocad_computo.h"

#include "design/anulocad_verifica_beta.h"

#include "avvio/aggancio.h"
#include "avvio/comandi_programma.h"
#include "data/apri_documenti.h"
#include "data/finestra_host.h"
#include "data/schema_finestre.h"
#include "data/stato.h"
#include "platform/cad/host_error.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"
#include "platform/os/program_end.h"
#include "platform/os/qt_windows.h"
#include "signs/esporta_computo.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTableWidget>

#include <algorithm>

namespace anulo {

namespace {

// Positions and sizes are written in twips, 15 to a pixel: the window's 9945 x 5475 becomes 663 x
// 365 pixels. The division drops any remainder, so 3500 gives 233.
constexpr int px(int twips) {
    return twips / 15;
}

// Shown at the start and put back whenever a count finds nothing, so the label never keeps an old
// total.
constexpr const char* kInvito = "Impostare le Opzioni per eseguire il computo";
constexpr const char* kNessunBlocco = "Attenzione! non ci sono blocchi nel disegno.";
constexpr const char* kNessunBloccoAnulo =
    "Attenzione! non ci sono blocchi 'AnuloCAD' nel disegno.";
// Name of the selection set created in the drawing; cmdSELfinestra_Click looks it up by this name
// before adding one, and deletes it afterwards.
constexpr const char* kSelezioneUtente = "Selezione";
constexpr const char* kSuggerimento =
    "Il computo si esporta in tre formati: il testo (.TXT) si apre nell'editor di testo; il "
    "foglio Excel e la relazione Word si salvano nella cartella \"Relazioni\" accanto a "
    "quella del programma, con data e ora nel nome.";
// Starting widths in twips, one for each grid column. A width of 0 hides the column, though its
// cells are still filled and stay in the grid handed to the exporters. For the visible columns
// adattaColonne then replaces these widths.
constexpr int kLarghezze[kColonneGriglia] = {0, 1800, 3500, 1000, 500, 0};

void avviso(const char* testo) {
    os::messageBox().show(testo, os::mb::OkOnly | os::mb::Critical | os::mb::SystemModal,
                          " Informazione");
}

// Redraws the drawing after a count. A failure is ignored because the count is already on show and
// does not depend on the redraw.
void rigenera() {
    try {
        stato().SessioneCAD.AcadDoc.Regen(0);
    } catch (const cad::ErroreHost&) {
    }
}

// Makes a control with geometry in twips, relative to the top left corner of genitore. The parent
// owns it, so the window's raw pointers need no delete.
template <class W> W* crea(QWidget* genitore, const char* nome, int x, int y, int w, int h) {
    W* c = new W(genitore);
    c->setObjectName(nome);
    c->setGeometry(px(x), px(y), px(w), px(h));
    return c;
}

QPushButton* pulsante(QWidget* genitore, const char* nome, const char* testo,
                      const char* suggerimento, int x, int y, int w, int h) {
    QPushButton* b = crea<QPushButton>(genitore, nome, x, y, w, h);
    b->setText(QString::fromUtf8(testo));
    b->setToolTip(QString::fromUtf8(suggerimento));
    b->setAutoDefault(false);
    return b;
}

QGroupBox* cornice(QWidget* genitore, const char* nome, const char* titolo, int x, int y, int w,
                   int h) {
    QGroupBox* f = crea<QGroupBox>(genitore, nome, x, y, w, h);
    f->setTitle(QString::fromUtf8(titolo));
    return f;
}

QLabel* etichetta(QWidget* genitore, const char* nome, const char* testo, int x, int y, int w,
                  int h) {
    QLabel* l = crea<QLabel>(genitore, nome, x, y, w, h);
    l->setText(QString::fromUtf8(testo));
    return l;
}

// Left edge of an icon `lato` pixels wide that ends a little before the first
// word of the frame's caption (the caption begins with blanks to make room).
int PostoIconaTitolo(const QGroupBox& cornice, int lato) {
    // The style itself is asked where it draws the caption, since that place changes with style
    // and font; the option must carry the title, or the label rectangle would not fit it.
    QStyleOptionGroupBox o;
    o.initFrom(&cornice);
    o.text = cornice.title();
    o.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect titolo = cornice.style()->subControlRect(QStyle::CC_GroupBox, &o,
                                                          QStyle::SC_GroupBoxLabel, &cornice);
    const QString t = cornice.title();
    // Both ends are trimmed here, so this equals the number of leading blanks only while the
    // caption has none at its end.
    const qsizetype bianchi = t.size() - t.trimmed().size();
    const int parola = titolo.left() + cornice.fontMetrics().horizontalAdvance(t.left(bianchi));
    // With the caption starting at 8, blanks 18 pixels wide and a 16 pixel icon, the word begins
    // at 26 and the icon at 26 - 3 - 16 = 7. A caption with too few blanks gives 0 instead of a
    // place outside the frame.
    return std::max(0, parola - 3 - lato);
}

} // namespace

// Creates the controls first, then connects them, and only then calls InizializzaComputo, which
// uses the grid, both combo boxes and the selection button and would find uninitialised pointers
// if called sooner.
AnuloCAD_COMPUTO::AnuloCAD_COMPUTO(QWidget* proprietario) : QWidget(proprietario, Qt::Window) {
    setObjectName("AnuloCAD_COMPUTO");
    // Closing destroys the object, not just hides it; finestra() relies on this to start the next
    // use from a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8("AnuloCAD 2014 - Computo segnaletica"));
    setFixedSize(px(9945), px(5475));
    // The size the window was drawn for: its texts fit the controls.
    QFont carattere = font();
    carattere.setPointSize(8);
    setFont(carattere);

    Frame1 = cornice(this, "Frame1", " Computo Segnaletica ", 120, 120, 7095, 3495);
    gridBL = crea<QTableWidget>(Frame1, "gridBL", 120, 360, 6735, 2655);
    gridBL->horizontalHeader()->hide();
    gridBL->verticalHeader()->hide();
    gridBL->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridBL->setSelectionMode(QAbstractItemView::SingleSelection);
    gridBL->verticalHeader()->setDefaultSectionSize(px(255));
    lbRisultato = etichetta(Frame1, "lbRisultato", kInvito, 240, 3120, 6495, 255);

    Frame2 = cornice(this, "Frame2", "Opzioni", 7320, 120, 2535, 3495);
    Label1 = etichetta(Frame2, "Label1", "Modalità computo:", 240, 480, 1815, 255);
    comboCONTA = crea<QComboBox>(Frame2, "comboCONTA", 240, 720, 2175, 315);
    comboCONTA->setToolTip("Opzioni modalità di computo");
    cmdSELfinestra = pulsante(Frame2, "cmdSELfinestra", "Seleziona Finestra >",
                              "Attiva Autocad per la selezione diretta sul disegno (per finestra o "
                              "per singola selezione)",
                              240, 1200, 2055, 375);
    Label2 = etichetta(Frame2, "Label2", "Formato esportazione", 240, 2160, 2175, 255);
    comboESPORTA = crea<QComboBox>(Frame2, "comboESPORTA", 240, 2400, 2175, 315);
    comboESPORTA->setToolTip("Opzioni formato esportazione computo");

    cmdCONTA =
        pulsante(this, "cmdCONTA", "Conta",
                 "Esegue il conteggio della segnaletica stradale in base alle opzioni scelte", 240,
                 3720, 1575, 350);
    cmdEXPORT = pulsante(this, "cmdEXPORT", "Esporta",
                         "Esporta il computo della segnaletica in base alle opzioni scelte", 1920,
                         3720, 1575, 350);
    cmdHELP = pulsante(this, "cmdHELP", "?", " Avvia la guida AnuloCAD in formato PDF ", 5640, 3720,
                       1575, 350);
    cmd = pulsante(this, "cmd", "Chiudi", "Chiude l'applicazione", 8280, 3720, 1575, 350);

    Frame3 = cornice(this, "Frame3", "      Sapevi che...", 120, 4200, 9735, 1020);
    Image2 = crea<QLabel>(Frame3, "Image2", 60, 0, 300, 300);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    // The icon stands in the caption's leading blanks, clear of its words.
    Image2->setGeometry(PostoIconaTitolo(*Frame3, 16), 0, 16, 16);
    Text1 = crea<QPlainTextEdit>(Frame3, "Text1", 360, 360, 9015, 615);
    Text1->setReadOnly(true);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setFrameShape(QFrame::NoFrame);
    // Lets the frame's background show through, so the read-only text looks like a label.
    Text1->viewport()->setAutoFillBackground(false);
    Text1->setPlainText(QString::fromUtf8(kSuggerimento));

    connect(comboCONTA, &QComboBox::currentIndexChanged, this, &AnuloCAD_COMPUTO::comboCONTA_Click);
    // Each handler ends at its own edge: nothing reaches the event loop.
    const auto protetto = [this](void (AnuloCAD_COMPUTO::*azione)()) {
        // The returned lambda keeps the member pointer by value, because protetto has ended long
        // before the button is clicked.
        return [this, azione] {
            try {
                (this->*azione)();
            } catch (const os::ProgramEnded&) {
                // The end of the program must travel on; it is caught ahead of the general handler
                // so that it can never be shown as an error message.
                throw;
            } catch (const std::exception& e) {
                os::messageBox().show(std::string("Attenzione, ") + e.what(),
                                      os::mb::OkOnly | os::mb::Critical, "AnuloCAD 2014");
            }
        };
    };
    connect(cmdCONTA, &QPushButton::clicked, this, protetto(&AnuloCAD_COMPUTO::cmdCONTA_Click));
    connect(cmdSELfinestra, &QPushButton::clicked, this,
            protetto(&AnuloCAD_COMPUTO::cmdSELfinestra_Click));
    connect(cmdEXPORT, &QPushButton::clicked, this, protetto(&AnuloCAD_COMPUTO::cmdEXPORT_Click));
    connect(cmdHELP, &QPushButton::clicked, this, [this] { ApriGuidaUtente(os::handleOf(*this)); });
    connect(cmd, &QPushButton::clicked, this, &QWidget::close);

    // Form_Load
    InizializzaComputo();
    // There is nothing to export until a count has found rows, and the selection button belongs to
    // the second counting mode only.
    cmdEXPORT->setEnabled(false);
    cmdSELfinestra->setVisible(false);
}

AnuloCAD_COMPUTO& AnuloCAD_COMPUTO::finestra() {
    static QPointer<AnuloCAD_COMPUTO> unica;
    // The QPointer becomes null when the closed window is destroyed, so the next call makes a new
    // one instead of returning a dangling reference.
    if (!unica) unica = new AnuloCAD_COMPUTO(os::widgetOf(FinestraAvvio()));
    return *unica;
}

// Brings the grid and both combo boxes back to their starting state. Both counts call it first, so
// whoever needs another combo choice afterwards must set it again.
void AnuloCAD_COMPUTO::InizializzaComputo() {
    gridBL->clear();
    // clear() empties the cells but keeps the table's size, so the rows of the previous count have
    // to be dropped here.
    gridBL->setRowCount(1);
    gridBL->setColumnCount(kColonneGriglia);
    // An empty count still yields row 0, the titles; taking them from TestiComputo keeps them in
    // step with the data rows, which come from the same function.
    const std::vector<std::vector<std::string>> titoli = TestiComputo({});
    QFont grassetto = font();
    grassetto.setBold(true);
    for (int c = 0; c < kColonneGriglia; ++c) {
        auto* i =
            new QTableWidgetItem(QString::fromStdString(titoli[0][static_cast<std::size_t>(c)]));
        i->setFont(grassetto);
        i->setBackground(palette().button());
        gridBL->setItem(0, c, i);
        gridBL->setColumnWidth(c, px(kLarghezze[c]));
        gridBL->setColumnHidden(c, kLarghezze[c] == 0);
    }
    adattaColonne();
    gridBL->resize(px(6800), gridBL->height());
    // Signals are held back because emptying and refilling the list changes the current index and
    // would run comboCONTA_Click at each change.
    comboCONTA->blockSignals(true);
    comboCONTA->clear();
    comboCONTA->addItems({"Intero disegno", "Selezione utente"});
    comboCONTA->blockSignals(false);
    comboCONTA->setCurrentIndex(0);
    // Adding items to an empty combo box already selects index 0, so setCurrentIndex(0) emits
    // nothing; this direct call is what hides the selection button.
    comboCONTA_Click(0);
    comboESPORTA->clear();
    comboESPORTA->addItems({"Formato Testo (.TXT)", "Formato Excel (.XLS)", "Formato Word (.DOC)"});
    comboESPORTA->setCurrentIndex(0);
}

void AnuloCAD_COMPUTO::adattaColonne() {
    // No text is cut: each column as wide as its texts, and the description
    // takes what is left of the grid (at least its own width when there is room).
    int altre = 0;
    // The first and last columns are left out, being hidden. Column 2 is fitted too, but not added
    // to altre, since it receives the remaining space.
    for (int k = 1; k + 1 < kColonneGriglia; ++k) {
        gridBL->resizeColumnToContents(k);
        if (k != 2) altre += gridBL->columnWidth(k);
    }
    // Room for the vertical scroll bar is set aside even when it is not showing, so a longer count
    // does not cover the last column. With a grid of 453, a frame of 1, a bar of 17 and other
    // columns totalling 219, 215 pixels remain: a description needing 180 is widened to 215, one
    // needing 233 keeps 233 and the grid scrolls sideways.
    const int spazio = gridBL->width() - 2 * gridBL->frameWidth() -
                       gridBL->verticalScrollBar()->sizeHint().width() - altre;
    gridBL->setColumnWidth(2, std::max(gridBL->columnWidth(2), spazio));
}

void AnuloCAD_COMPUTO::comboCONTA_Click(int indice) {
    cmdSELfinestra->setVisible(indice == 1);
}

void AnuloCAD_COMPUTO::concludiConteggio(const Computo& c) {
    const auto testi = TestiComputo(c);
    gridBL->setRowCount(static_cast<int>(testi.size()));
    // Starts at 1 because InizializzaComputo has already put the bold titles in row 0. The table
    // takes ownership of each new item.
    for (std::size_t r = 1; r < testi.size(); ++r)
        for (int k = 0; k < kColonneGriglia; ++k)
            gridBL->setItem(static_cast<int>(r), k,
                            new QTableWidgetItem(
                                QString::fromStdString(testi[r][static_cast<std::size_t>(k)])));
    adattaColonne();
    cmdEXPORT->setEnabled(true);
    // The grid's data rows, as the label has always counted them.
    lbRisultato->setText(QString::fromUtf8("Trovati n° %1 blocchi segnali stradali.")
                             .arg(static_cast<qlonglong>(c.righe.size())));
    // Blocks may have been examined without any producing a row; the export enabled above is then
    // withdrawn and the label returns to the invitation.
    if (c.righe.empty()) {
        avviso(kNessunBloccoAnulo);
        cmdEXPORT->setEnabled(false);
        lbRisultato->setText(kInvito);
    }
}

void AnuloCAD_COMPUTO::nessunBlocco() {
    avviso(kNessunBlocco);
    cmdEXPORT->setEnabled(false);
    lbRisultato->setText(kInvito);
}

void AnuloCAD_COMPUTO::cmdCONTA_Click() {
    InizializzaComputo();
    // Attaching comes before stato().SessioneCAD is read, because the document and the title used
    // below are taken from there.
    if (AgganciaAutoCAD() == Aggancio::Fallito)
        return; // reported; the drawing is not the active one
    // The block references of the whole drawing counted in one pass on the
    // signage layer: the same blocks a filtered selection of the whole drawing
    // would give, without a set as large as the drawing.
    Computo c;
    // If the host throws, the assignment never happens and c stays as constructed.
    try {
        c = ContaDisegno(stato().SessioneCAD.AcadDoc,
                         RegoleDaTitolo(stato().SessioneCAD.TitoloAutoCAD, true),
                         kLayerSegnaletica);
    } catch (const cad::ErroreHost&) {
        // no drawing: nothing to count
    }
    // Two different empty results: no block examined at all is reported by nessunBlocco, while
    // blocks examined without a resulting row are reported inside concludiConteggio.
    if (c.esaminati > 0)
        concludiConteggio(c);
    else
        nessunBlocco();
    rigenera();
    comboCONTA->setCurrentIndex(0);
}

// Counts what the user picks in the drawing. Each host step has its own try block, so after a
// failed pick the later steps still run, down to deleting the set and restoring the combo choice.
void AnuloCAD_COMPUTO::cmdSELfinestra_Click() {
    SceltaNelDisegnoModale(os::handleOf(*this), [this] {
        InizializzaComputo();
        os::clock().pumpEvents(0);
        cad::Document doc = stato().SessioneCAD.AcadDoc;
        cad::SelectionSet s;
        try {
            try {
                // Item throws when the drawing has no set of this name, and only then is one
                // added. The outer try covers the case where neither call works, such as no open
                // drawing.
                s = doc.SelectionSets().Item(kSelezioneUtente);
            } catch (const cad::ErroreHost&) {
                s = doc.SelectionSets().Add(kSelezioneUtente);
            }
            // A set found by name may still hold entities from an earlier pick, which would
            // otherwise be counted again.
            s.Clear();
        } catch (const cad::ErroreHost&) {
        }
        std::vector<BloccoLetto> letti;
        std::size_t esaminati = 0;
        try {
            s.SelectOnScreen();
        } catch (const cad::ErroreHost&) {
            // a cancelled selection counts as an empty one
        }
        os::clock().pumpEvents(0);
        try {
            const std::vector<cad::Entity> entita = s.entities();
            // Counts every picked entity, whereas letti receives only those LeggiBlocco accepts.
            // Picking three lines gives 3 here and an empty letti, so nessunBlocco is not called.
            esaminati = entita.size();
            for (const cad::Entity& e : entita)
                if (auto b = LeggiBlocco(e.record())) letti.push_back(*b);
        } catch (const cad::ErroreHost&) {
        }
        concludiConteggio(
            ContaBlocchi(letti, RegoleDaTitolo(stato().SessioneCAD.TitoloAutoCAD, false)));
        if (esaminati == 0) nessunBlocco();
        rigenera();
        try {
            // Removes the named set from the drawing, now that its entities have been read.
            s.Delete();
        } catch (const cad::ErroreHost&) {
        }
        // InizializzaComputo had gone back to the whole drawing and hidden this button; choosing
        // index 1 emits the signal that shows it again, ready for another pick.
        comboCONTA->setCurrentIndex(1);
    });
}

void AnuloCAD_COMPUTO::cmdEXPORT_Click() {
    const os::WindowHandle h = os::handleOf(*this);
    // The cases follow the order in which InizializzaComputo adds the formats, so the two lists
    // must change together. With no choice the index is -1 and nothing is exported.
    switch (comboESPORTA->currentIndex()) {
    case 0:
        EsportaTesto(*gridBL, h);
        break;
    case 1:
        EsportaExcel(*gridBL, h);
        break;
    case 2:
        EsportaComputoWORD(*gridBL, h);
        break;
    default:
        break;
    }
}

void AnuloCAD_COMPUTO::closeEvent(QCloseEvent* e) {
    // Enabling comes before activating, since a disabled window cannot take the user's input.
    AbilitaFinestraHost(true);
    AttivaAutoCAD();
    e->accept();
}

void RegistraComandoComputo() {
    // Only the lambda is stored here; the window is made when the command runs, not at
    // registration.
    RegistraFinestraComando(6, [] { return os::handleOf(AnuloCAD_COMPUTO::finestra()); });
    ImpostaEsportazioneBetaWord([](const QTableWidget& grid) {
        // The report's owner is the window that contains the grid, which belongs to another form
        // and not to this one.
        EsportaVerificaBetaWORD(grid, os::handleOf(*grid.window()));
    });
}

} // namespace anulo
