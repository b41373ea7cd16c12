/*
 * Builds the one modeless window that pairs the decree's checks with an extract of its text. Three
 * menu buttons switch panel and page together, while the others hand over to the reference table
 * and the documents. finestra() creates the window on demand and istanza() holds it; closing
 * empties istanza() and lets Qt delete the object. Figures and pages are read from below the
 * installation path, and a missing file ends as an empty picture or a message in the pane.
 */
#include "design/frm_verifiche.h"

#include "avvio/comandi_programma.h"
#include "avvio/controlli.h"
#include "data/apri_documenti.h"
#include "data/esiste_file.h"
#include "data/schema_finestre.h"
#include "data/stato.h"
#include "design/documenti_verifica.h"
#include "design/finestre_dm.h"
#include "design/testi_verifica.h"
#include "platform/os/paths.h"
#include "platform/os/qt_windows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace anulo {

namespace {

constexpr int kPt = 4; // points to pixels: 4/3
// Adds a half before the cast cuts the fraction: 240 points give 320 pixels, 220.5 give 294. The
// cut goes toward zero, so this rounds properly only for sizes that are not negative.
int punti(double p) {
    return static_cast<int>(p * kPt / 3 + 0.5);
}

// QPointer turns null by itself when the widget is destroyed, so no dangling pointer stays here.
QPointer<frmVERIFICHE>& istanza() {
    static QPointer<frmVERIFICHE> w;
    return w;
}

// Only the size of `i` is used; caricaImmagine puts the pixmap in later and scales it to this
// fixed size.
QLabel* immagine(const char* nome, const immagini::Immagine& i) {
    auto* l = conNome(new QLabel, nome);
    l->setFixedSize(i.larghezzaPx(), i.altezzaPx());
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Plain concatenation: PercorsoApp has to end with a separator, since the relative paths start
// straight with a folder name.
std::string inInstallazione(const char* relativo) {
    return stato().Ambiente.PercorsoApp + relativo;
}

} // namespace

// The window gets no parent, so WA_DeleteOnClose is what frees it. Do not keep the reference past
// a close: ask again.
frmVERIFICHE& frmVERIFICHE::finestra() {
    if (!istanza()) istanza() = new frmVERIFICHE;
    return *istanza();
}

frmVERIFICHE* frmVERIFICHE::caricata() {
    return istanza().data();
}

frmVERIFICHE::frmVERIFICHE() {
    setObjectName("frmVERIFICHE");
    setAttribute(Qt::WA_DeleteOnClose);

    auto* menu = conNome(new QGroupBox("Menu"), "FrameMenu");
    auto* lm = new QVBoxLayout(menu);
    auto* cmdDEFLESSIONE =
        PulsanteSemplice("cmdDEFLESSIONE", "Deflessione",
                         "Visualizza verifica della deflessione (estratto DM 19.04.06)");
    auto* cmdVISIBILITA =
        PulsanteSemplice("cmdVISIBILITA", "Visibilità",
                         "Visualizza verifica della visibilità (estratto DM 19.04.06)");
    auto* cmdCAPACITA =
        PulsanteSemplice("cmdCAPACITA", "Capacità e LOS",
                         "Visualizza verifica della Capacità e LOS (estratto DM 19.04.06)");
    auto* cdSuggerimento = PulsanteSemplice(
        "cdSuggerimento", "Geometria",
        "Visualizza tabella parametri geometrici richiesti dalla normativa (DM 19.04.06)");
    auto* cmDMpdf =
        PulsanteSemplice("cmDMpdf", "Visualizza D.M.", "Visualizza D.M.19-04-2006 in PDF");
    // One width for the column, with room around the longest caption.
    int larghezzaMenu = 0;
    for (QPushButton* b : {cmdDEFLESSIONE, cmdVISIBILITA, cmdCAPACITA, cdSuggerimento, cmDMpdf})
        larghezzaMenu = std::max(larghezzaMenu, b->sizeHint().width() + 12);
    for (QPushButton* b : {cmdDEFLESSIONE, cmdVISIBILITA, cmdCAPACITA, cdSuggerimento, cmDMpdf}) {
        b->setMinimumWidth(larghezzaMenu);
        lm->addWidget(b);
    }
    lm->addStretch();

    // The three panels lie at the same place.
    auto* pannelli = conNome(new QWidget, "Pannelli");
    // No layout manages `pannelli`: its size and the geometry of the three frames are set by hand
    // to the same 320 by 240 pixels and have to change together.
    pannelli->setFixedSize(punti(240), punti(180));
    Frame1 =
        conNome(new QGroupBox(" D.M. 19.04.06 - Fig.11: Angolo di deflessione \"Beta\"", pannelli),
                "Frame1");
    Frame2 =
        conNome(new QGroupBox("D.M. 19.04.06 - Fig. 12: Campo di visibilità rotatoria", pannelli),
                "Frame2");
    Frame3 =
        conNome(new QGroupBox("D.M. 19.04.06 - Dimensionamento e verifica prestazionale", pannelli),
                "Frame3");
    // The figures are nearly as wide as their panel: narrow margins keep
    // them inside its border.
    ImgDEFLESSIONE = immagine("ImgDEFLESSIONE", immagini::kBeta);
    auto* l1 = new QVBoxLayout(Frame1);
    l1->setContentsMargins(4, 4, 4, 4);
    l1->addWidget(ImgDEFLESSIONE, 0, Qt::AlignCenter);
    ImgVISIBILITA = immagine("ImgVISIBILITA", immagini::kVisibilita);
    auto* l2 = new QVBoxLayout(Frame2);
    l2->setContentsMargins(4, 4, 4, 4);
    l2->addWidget(ImgVISIBILITA, 0, Qt::AlignCenter);
    auto* l3 = new QGridLayout(Frame3);
    auto* Image3 = conNome(new QLabel, "Image3");
    immagini::MostraImmagine(*Image3, immagini::kLogoCapacita);
    auto* Label6 = conNome(
        new QLabel("ANULO, il programma gemello di AnuloCAD, calcola la capacità di ogni "
                   "ingresso della rotatoria, i tempi di attesa e il livello di servizio (LOS) "
                   "richiesti dal D.M. 19.04.06 per la verifica prestazionale."),
        "Label6");
    Label6->setWordWrap(true);
    auto* ImgANULO = conNome(new QLabel, "ImgANULO");
    immagini::MostraImmagine(*ImgANULO, immagini::kCapacita);
    auto* cbINFOANULO =
        PulsanteSemplice("cbINFOANULO", "Info", "Scheda del programma ANULO in formato PDF");
    l3->addWidget(Image3, 0, 0, Qt::AlignTop);
    l3->addWidget(Label6, 0, 1);
    // The picture spans both columns and shares the second one with the Info button; opposite
    // alignments keep them apart.
    l3->addWidget(ImgANULO, 1, 0, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
    l3->addWidget(cbINFOANULO, 1, 1, Qt::AlignRight | Qt::AlignBottom);
    // The captions are long for the panel's width: a size smaller than the window's.
    QFont titoli = font();
    titoli.setPointSizeF(titoli.pointSizeF() * 0.85);
    for (QGroupBox* f : {Frame1, Frame2, Frame3}) {
        f->setGeometry(0, 0, punti(240), punti(180));
        f->setFont(titoli);
    }
    Label6->setFont(titoli);
    // The deflection panel is the one on show at opening.
    Frame2->hide();
    Frame3->hide();

    auto* FrameTXTdm = conNome(new QGroupBox("D.M. 19.04.06"), "FrameTXTdm");
    WebBrowser1 = conNome(new QTextBrowser, "WebBrowser1");
    // Clicked links do not navigate, so the pane stays on the page apriPagina chose and pagina_
    // keeps matching it.
    WebBrowser1->setOpenLinks(false);
    (new QVBoxLayout(FrameTXTdm))->addWidget(WebBrowser1);
    auto* cbHelp = PulsanteSemplice("cbHelp", "?", " Avvia la guida AnuloCAD in formato PDF ");
    cbHelp->setFixedWidth(32);
    auto* cbAnnulla = PulsanteSemplice("cbAnnulla", "Chiudi", "Chiude l'applicazione");
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cbHelp);
    pulsanti->addWidget(cbAnnulla);
    auto* destra = new QVBoxLayout;
    destra->addWidget(FrameTXTdm, 1);
    destra->addLayout(pulsanti);

    auto* tutto = new QHBoxLayout(this);
    tutto->addWidget(menu);
    tutto->addWidget(pannelli, 0, Qt::AlignTop);
    tutto->addLayout(destra, 1);
    setFixedSize(punti(555), punti(220.5));

    // Qt defers the deletion asked by WA_DeleteOnClose, so the object outlives the close for a
    // moment. Emptying istanza() here makes a finestra() called in that gap build a new window
    // instead of returning the one about to go.
    connect(this, &QDialog::finished, this, [this] {
        if (istanza() == this) istanza() = nullptr;
    });
    connect(cmdDEFLESSIONE, &QPushButton::clicked, this, [this] { cmdDEFLESSIONE_Click(); });
    connect(cmdVISIBILITA, &QPushButton::clicked, this, [this] { cmdVISIBILITA_Click(); });
    connect(cmdCAPACITA, &QPushButton::clicked, this, [this] { cmdCAPACITA_Click(); });
    connect(cdSuggerimento, &QPushButton::clicked, this, [this] { cdSuggerimento_Click(); });
    connect(cmDMpdf, &QPushButton::clicked, this, [this] { cmDMpdf_Click(); });
    connect(cbINFOANULO, &QPushButton::clicked, this, [this] { cbINFOANULO_Click(); });
    connect(cbHelp, &QPushButton::clicked, this, [this] { cbHelp_Click(); });
    connect(cbAnnulla, &QPushButton::clicked, this, [this] { close(); });

    // These calls dereference the labels and the pane, so they come after the building. The pane
    // opens on vuoto.htm although the deflection panel is on show; beta.htm comes with the first
    // click on its button.
    caricaImmagine(*ImgDEFLESSIONE, "Image\\beta.gif");
    caricaImmagine(*ImgVISIBILITA, "Image\\visibilita.gif");
    apriPagina("help\\vuoto.htm");
    setWindowTitle(QString(testi::TitoloProgramma) + " - Verifiche D.M. 19.04.2006");
}

// The proportions are kept: a 400 by 200 picture in a 160 by 90 label becomes 160 by 80.
void frmVERIFICHE::caricaImmagine(QLabel& immagine, const char* file) {
    // A missing figure leaves the picture empty.
    const QPixmap p(QString::fromStdString(os::nativePicturePath(inInstallazione(file))));
    if (p.isNull())
        immagine.clear();
    else
        immagine.setPixmap(
            p.scaled(immagine.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// pagina_ is set before the check, so paginaMostrata() names the requested file even when the pane
// shows the not-found text.
void frmVERIFICHE::apriPagina(const char* pagina) {
    pagina_ = os::nativePath(inInstallazione(pagina));
    if (EsisteFile(pagina_)) {
        WebBrowser1->setSource(QUrl::fromLocalFile(QString::fromStdString(pagina_)));
        // Setting the address already shown does not read the file again; reload() does.
        WebBrowser1->reload();
    } else {
        WebBrowser1->setHtml("<h3>Pagina non trovata</h3><p>Il file " +
                             QString::fromStdString(pagina_).toHtmlEscaped() +
                             " non è disponibile.</p>");
    }
}

// One panel shows for 1, 2 or 3; another number would hide all three.
void frmVERIFICHE::mostraPannello(int pannello) {
    Frame1->setVisible(pannello == 1);
    Frame2->setVisible(pannello == 2);
    Frame3->setVisible(pannello == 3);
}

// Loading the figure again lets a file that was missing at construction appear without reopening
// the window.
void frmVERIFICHE::cmdDEFLESSIONE_Click() {
    mostraPannello(1);
    apriPagina("help\\beta.htm");
    caricaImmagine(*ImgDEFLESSIONE, "Image\\beta.gif");
}

void frmVERIFICHE::cmdVISIBILITA_Click() {
    mostraPannello(2);
    apriPagina("help\\visibilita.htm");
    caricaImmagine(*ImgVISIBILITA, "Image\\visibilita.gif");
}

void frmVERIFICHE::cmdCAPACITA_Click() {
    mostraPannello(3);
    apriPagina("help\\capacita.htm");
}

// MostraTabellaDM returns only when the table is closed, so the whole time it is open falls inside
// SenzaPrimoPiano.
void frmVERIFICHE::cdSuggerimento_Click() {
    SenzaPrimoPiano(os::handleOf(*this), [this] { MostraTabellaDM(*this); });
}

void frmVERIFICHE::cmDMpdf_Click() {
    ApriDecretoPDF(os::handleOf(*this));
}

void frmVERIFICHE::cbINFOANULO_Click() {
    ApriSchedaProdotto(os::handleOf(*this));
}

void frmVERIFICHE::cbHelp_Click() {
    ApriGuidaUtente(os::handleOf(*this));
}

// A function is registered, not a handle: the window is looked up at each run, so after a close
// the command gets a new one.
void RegistraComandoVerifiche() {
    RegistraFinestraComando(8, [] { return os::handleOf(frmVERIFICHE::finestra()); });
}

} // namespace anulo
