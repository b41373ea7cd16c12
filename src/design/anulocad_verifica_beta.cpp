/*
 * Shows the outcome of the 'beta' angle check in a single modal window and lets the user save,
 * export or look up details from it. A check obtains the window through finestra, sizes the grid
 * with SetUpGrid, fills it row by row with scriviRiga and then calls mostra. The grid's cells are
 * the only store of the results here: the details message and the export both read them back.
 * Saving goes through the page the window was built for, and closing destroys the window, so the
 * next check starts with a new one.
 */
#include "design/anulocad_verifica_beta.h"

#include "avvio/controlli.h"
#include "data/apri_documenti.h"
#include "data/dati_pagine.h"
#include "data/schema_finestre.h"
#include "data/stato.h"
#include "design/documenti_verifica.h"
#include "design/finestre_dm.h"
#include "design/pagina_procedura.h"
#include "design/testi_verifica.h"
#include "design/verifica_beta.h"
#include "platform/os/file_dialogs.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "platform/os/qt_windows.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>

namespace anulo {

namespace {

constexpr int kTwips = immagini::kTwipsPerPixel;
// SetUpGrid and the constructor both divide each width by kTwips, so the minimum width of the grid
// follows any change made here.
constexpr std::array<int, 5> kLarghezzeColonne = {500, 2500, 2000, 800, 2000}; // twips
constexpr int kAltezzaRiga = 400;                                              // twips
const QColor kFisso(200, 100, 100);
const QColor kNonVerificata(200, 200, 200);

// QPointer turns null by itself when the window is destroyed, so a window deleted on closing
// leaves no dangling pointer.
QPointer<AnuloCADVerificaBETA>& istanza() {
    static QPointer<AnuloCADVerificaBETA> w;
    return w;
}

// Empty until ImpostaEsportazioneBetaWord fills it. Being local to the function, it is built at
// first use, whatever the order in which other static objects start.
EsportazioneBetaWord& esportazione() {
    static EsportazioneBetaWord e;
    return e;
}

// The arm's name (NomeRamo less "A -", so it begins with the blank) of the
// letter that ends a grid cell; empty when the cell names no arm.
std::string NomeDaCella(const QString& cella) {
    if (cella.isEmpty()) return {};
    const QChar l = cella.back();
    // The range test protects the index: 'C' gives 'C' - 'A' + 1 = 3, and the names are numbered
    // from 1.
    if (l < QChar('A') || l > QChar('G')) return {};
    const std::string& nome = stato().DatiRamo.NomeRamo[l.unicode() - 'A' + 1];
    // "A - Via Roma" becomes " Via Roma"; a name of three characters or fewer gives an empty text.
    return nome.size() > 3 ? nome.substr(3) : std::string();
}

} // namespace

AnuloCADVerificaBETA& AnuloCADVerificaBETA::finestra(PaginaDeflessione& pagina) {
    // The page counts only when the window is created: while one is loaded, it is returned with
    // the page it was built for.
    if (!istanza()) istanza() = new AnuloCADVerificaBETA(pagina);
    return *istanza();
}

AnuloCADVerificaBETA* AnuloCADVerificaBETA::caricata() {
    return istanza().data();
}

void AnuloCADVerificaBETA::scarica() {
    // The QPointer clears itself on the delete, and nothing happens when no window is loaded.
    if (istanza()) delete istanza().data();
}

AnuloCADVerificaBETA::AnuloCADVerificaBETA(PaginaDeflessione& pagina) : pagina_(pagina) {
    setObjectName("AnuloCADVerificaBETA");
    // The window frees itself when closed, so it must live on the heap, as finestra creates it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(testi::TitoloProgramma);

    GRID = conNome(new QTableWidget, "GRID");
    GRID->horizontalHeader()->hide();
    GRID->verticalHeader()->hide();
    GRID->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GRID->setSelectionMode(QAbstractItemView::SingleSelection);
    GRID->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRID->setWordWrap(false);
    // The five columns whole beside the vertical bar that the 42 rows of seven
    // arms bring: never a horizontal bar.
    int colonne = 0;
    // The widths are divided one by one, as SetUpGrid does, so that integer rounding gives the
    // same total.
    for (int larghezza : kLarghezzeColonne)
        colonne += larghezza / kTwips;
    GRID->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the vertical bar and both frame edges is added to the columns; with the horizontal
    // bar off, a narrower grid would cut the last column.
    GRID->setMinimumWidth(colonne + GRID->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                          2 * GRID->frameWidth());
    auto* cornice =
        conNome(new QGroupBox("Valori angolo 'beta' relativi alle manovre di attraversamento"),
                "FrameGRID");
    auto* lc = new QVBoxLayout(cornice);
    lc->addWidget(GRID);
    auto* suggerimentoGriglia = new QLabel(
        "Doppio Click sulla riga della tabella  per avere maggiori informazioni sulla manovra.");

    auto* Frame1 = conNome(new QGroupBox("Legenda"), "Frame1");
    auto* l1 = new QVBoxLayout(Frame1);
    const int n = stato().DatiGenerali.NumRami;
    // All seven labels are created, but only those of existing arms get a text. Arm i has the
    // label numbered i - 1.
    for (int i = 1; i <= 7; ++i) {
        auto* l = conNome(new QLabel, QString("Label1_%1").arg(i - 1));
        if (i <= n) l->setText(QString::fromStdString("RAMO " + stato().DatiRamo.NomeRamo[i]));
        l1->addWidget(l);
    }
    l1->addStretch();

    auto* Frame2 = conNome(new QGroupBox("Suggerimenti"), "Frame2");
    auto* l2 = new QVBoxLayout(Frame2);
    l2->setSpacing(1);
    for (std::size_t k = 0; k < std::size(testi::Indicazioni); ++k) {
        // The hints go on with the legend's numbering: it uses 0 to 6, so the first hint is
        // Label1_7.
        auto* l = conNome(new QLabel(QString::fromUtf8(testi::Indicazioni[k])),
                          QString("Label1_%1").arg(7 + k));
        l2->addWidget(l);
    }

    auto* Frame3 = conNome(new QGroupBox("Schema rotatoria"), "Frame3");
    auto* l3 = new QVBoxLayout(Frame3);
    schema_ = conNome(new QLabel, "Picture1");
    schema_->setToolTip("Schema Funzionale rotatoria");
    schema_->setFixedSize(immagini::kLarghezzaSchemaBeta / kTwips,
                          immagini::kAltezzaSchemaBeta / kTwips);
    schema_->setAlignment(Qt::AlignCenter);
    // A missing picture leaves the box empty.
    const QPixmap p(QString::fromStdString(os::nativePicturePath(
        stato().Ambiente.PercorsoApp + "Image\\_" + std::to_string(n) + "_.gif")));
    if (!p.isNull())
        schema_->setPixmap(
            p.scaled(schema_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    l3->addWidget(schema_, 0, Qt::AlignCenter);

    auto* cmdDM = PulsanteSemplice("cmdDM", "Visualizza D.M. 19.04.06",
                                   "Visualizza la scheda e la documentazione D.M. 19.04.06 ");
    auto* cmdHELP = PulsanteSemplice("cmdHELP", "?", " Avvia la guida AnuloCAD in formato PDF ");
    cmdHELP->setFixedWidth(32);
    auto* cmdSALVA = PulsanteSemplice("cmdSALVA", "Salva valori", "Salva il progetto");
    // The button is also kept as a member because keyPressEvent presses it.
    auto* cmdEXPORT = cmdEXPORT_ =
        PulsanteSemplice("cmdEXPORT", "Esporta Verifica angolo 'beta'",
                         "Esporta in formato DOC la verifica della deflessione dell'angolo 'beta'");
    auto* CmdCHIUDI =
        PulsanteSemplice("CmdCHIUDI", "Chiudi", " Chiude la finestra e torna alla precedente");

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(cornice, 1);
    sinistra->addWidget(suggerimentoGriglia);
    sinistra->addWidget(Frame2);
    auto* destra = new QVBoxLayout;
    destra->addWidget(Frame3);
    destra->addWidget(Frame1, 1);
    auto* alto = new QHBoxLayout;
    alto->addLayout(sinistra, 1);
    alto->addLayout(destra);
    auto* basso = new QHBoxLayout;
    basso->addWidget(cmdHELP);
    basso->addWidget(cmdDM);
    basso->addStretch();
    basso->addWidget(cmdSALVA);
    basso->addWidget(cmdEXPORT);
    basso->addWidget(CmdCHIUDI);
    // Installing this layout on the dialog makes the widgets in it the dialog's children, so they
    // are destroyed with it.
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(alto);
    tutto->addLayout(basso);
    // 11880 x 8760 twips.
    setFixedSize(11880 / kTwips, 8760 / kTwips);

    // Closed is unloaded: the next check builds the window anew.
    connect(this, &QDialog::finished, this, [this] {
        // Qt deletes a closed window later, from the event loop. Clearing the pointer at once
        // keeps finestra from returning a window about to go, and the comparison spares a newer
        // one.
        if (istanza() == this) istanza() = nullptr;
    });
    connect(GRID, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { Dettagli(r); });
    connect(cmdSALVA, &QPushButton::clicked, this, [this] { cmdSALVA_Click(); });
    connect(cmdEXPORT, &QPushButton::clicked, this, [this] { cmdEXPORT_Click(); });
    connect(cmdDM, &QPushButton::clicked, this, [this] { cmdDM_Click(); });
    connect(cmdHELP, &QPushButton::clicked, this, [this] { cmdHELP_Click(); });
    connect(CmdCHIUDI, &QPushButton::clicked, this, [this] { close(); });
}

void AnuloCADVerificaBETA::keyPressEvent(QKeyEvent* e) {
    // Plain Escape is taken before QDialog sees it, which would close the window. Escape with a
    // modifier goes to the base class.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        cmdEXPORT_->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void AnuloCADVerificaBETA::SetUpGrid(int modo) {
    const int n = stato().DatiGenerali.NumRami;
    int m = n;
    if (modo == 1) {
        setWindowTitle(QString::fromUtf8(testi::TitoloSingola));
    } else {
        setWindowTitle(QString::fromUtf8(testi::TitoloTotale));
        // One row per ordered pair of different arms: four arms give 4 * 3 = 12 rows, against 4 in
        // mode 1.
        m = n * (n - 1);
    }
    // Modes 3 and 4 stop after the caption, so the rows of the previous layout stay as they are.
    if (modo == 3 || modo == 4) return;
    GRID->clearContents();
    // The extra row is the title row, so manoeuvres are numbered from 1.
    GRID->setRowCount(m + 1);
    GRID->setColumnCount(5);
    for (int c = 0; c < 5; ++c)
        GRID->setColumnWidth(c, kLarghezzeColonne[c] / kTwips);
    const char* intestazioni[] = {"", testi::IntestazioneInizio, testi::IntestazioneFine,
                                  testi::IntestazioneBeta, testi::IntestazioneNote};
    for (int r = 0; r <= m; ++r) {
        GRID->setRowHeight(r, kAltezzaRiga / kTwips);
        for (int c = 0; c < 5; ++c) {
            // Every cell gets a new item, which replaces the old one with its text and colour.
            // scriviRiga relies on these items being there.
            auto* cella =
                new QTableWidgetItem(r == 0 ? QString::fromUtf8(intestazioni[c]) : QString());
            if (r == 0 || c == 0) {
                cella->setBackground(kFisso);
                // Without the selectable flag, the title row and the first column cannot be
                // selected.
                cella->setFlags(Qt::ItemIsEnabled);
            }
            GRID->setItem(r, c, cella);
        }
    }
}

void AnuloCADVerificaBETA::scriviRiga(int riga, const std::string& entrata,
                                      const std::string& uscita, const std::string& beta,
                                      const std::string& nota, bool grigia) {
    // Row 0 and rows beyond the layout are ignored. Before the first SetUpGrid the grid has no
    // rows, so nothing is written.
    if (riga < 1 || riga >= GRID->rowCount()) return;
    const std::string testi[] = {entrata, uscita, beta, nota};
    for (int c = 1; c <= 4; ++c) {
        QTableWidgetItem* cella = GRID->item(riga, c);
        cella->setText(QString::fromStdString(testi[c - 1]));
        // An empty brush restores the default background, so a row that was grey turns normal when
        // rewritten.
        cella->setBackground(grigia ? QBrush(kNonVerificata) : QBrush());
    }
}

void AnuloCADVerificaBETA::mostra() {
    const auto h = os::handleOf(*this);
    // This must come before MostraModale, which returns only after the window is closed; by then
    // the object is due for deletion, so nothing here may use it afterwards.
    OnTop(h, true);
    MostraModale(h, pagina_.finestra());
}

void AnuloCADVerificaBETA::Dettagli(int riga) {
    // Row 0 holds the titles: no manoeuvre to tell about.
    if (riga < 1 || riga >= GRID->rowCount()) return;
    // The texts are read from the grid as shown, and a cell without an item counts as empty.
    auto testo = [&](int c) {
        const QTableWidgetItem* cella = GRID->item(riga, c);
        return cella ? cella->text() : QString();
    };
    const std::string messaggio = "Verifica deflessione manovra di attraversamento \n Da:  '" +
                                  NomeDaCella(testo(1)) + "'\n A : '" + NomeDaCella(testo(2)) +
                                  "'\n Valore angolo 'beta' = " + testo(3).toStdString() +
                                  "°\n Manovra " + testo(4).toStdString() + "!";
    os::messageBox().show(messaggio, os::mb::OkOnly | os::mb::Exclamation | os::mb::SystemModal,
                          testi::TitoloInformazione);
}

void AnuloCADVerificaBETA::cmdSALVA_Click() {
    os::FileDialogRequest r;
    r.title = "Salva progetto rotatoria";
    r.filter = "File dati rotatoria (.anu)|*.anu";
    r.defaultExtension = "anu";
    r.fileName = pagina_.nomeProgetto() + ".anu";
    r.initialFolder = CartellaProgetti();
    r.confirmOverwrite = true;
    r.owner = os::handleOf(*this);
    const std::string percorso = os::fileDialogs().saveFile(r);
    // An empty path means that no file was chosen, and nothing is saved.
    if (percorso.empty()) return;
    pagina_.salvaProgetto(percorso);
}

void AnuloCADVerificaBETA::cmdEXPORT_Click() {
    // The export receives the grid itself, so it works on the rows as last laid out and filled.
    SenzaPrimoPiano(os::handleOf(*this), [this] { EsportaVerificaBetaWORD(*GRID); });
}

void AnuloCADVerificaBETA::cmdDM_Click() {
    SenzaPrimoPiano(os::handleOf(*this), [this] { MostraTabellaDM(*this); });
}

void AnuloCADVerificaBETA::cmdHELP_Click() {
    ApriGuidaUtente(os::handleOf(*this));
}

// A later call replaces the earlier function, and an empty one brings back the "not available"
// message.
void ImpostaEsportazioneBetaWord(EsportazioneBetaWord esporta) {
    esportazione() = std::move(esporta);
}

void EsportaVerificaBetaWORD(const QTableWidget& grid) {
    // The return ends the function here, so the message below appears only when no export is set.
    if (esportazione()) return esportazione()(grid);
    os::messageBox().show(testi::EsportazioneNonDisponibile,
                          os::mb::OkOnly | os::mb::Information | os::mb::SystemModal,
                          testi::TitoloInformazione);
}

} // namespace anulo
