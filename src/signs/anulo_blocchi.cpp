/*
 * Lists the drawings of one library folder in a window, previews them and inserts the chosen one
 * as a block. The constructor builds and connects the controls, then Form_Load fills file_ and the
 * list from the folder. From then on a list row, an index into file_ and the number in the hidden
 * box txt1 all mean the same position. A click in the list and both arrow buttons go through
 * FileDWG_Click, which records the position, enables the insertion and previews the drawing.
 * cbInserisci_Click joins folder and file name and hands the path and the scale text to
 * InserisciParticolare.
 */
#include "signs/anulo_blocchi.h"

#include "avvio/controlli.h"
#include "data/apri_documenti.h"
#include "data/layer_sistema.h"
#include "data/schema_finestre.h"
#include "data/stato.h"
#include "platform/cad/document.h"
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
#include "signs/scala_segnale.h"
#include "signs/segnaletica_orizzontale.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace anulo {

namespace {

constexpr const char* kEtichettaScalaParticolare = "Scala inserimento";

} // namespace

void InserisciParticolare(const std::string& percorso, const std::string& scala) {
    // A block at scale 0 would be there and invisible: refused before the host is asked.
    const std::optional<double> s = LeggiScala(scala, kEtichettaScalaParticolare);
    if (!s) return;
    // Declared outside the try so that the handler can tell whether the block already existed when
    // a later host call failed.
    cad::BlockReference blocco;
    try {
        cad::Document doc = stato().SessioneCAD.AcadDoc;
        if (doc.isNull())
            throw cad::ErroreHost("nessun disegno attivo", cad::ErroreHost::Kind::NotFound);
        // The layer is prepared before the point is asked for, which is why a pick given up with
        // Escape still leaves it in the drawing.
        doc.Layers().Add(layer::Particolari).color(kColoreParticolari);
        cad::Utility u = doc.Utility();
        u.Prompt("\nComando: ");
        const cad::Point P = u.GetPoint("Punto di inserimento particolare: ");
        // One factor serves all three axes, so the detail keeps its proportions: with "2" a part
        // 50 units wide comes out 100 wide. The last argument is the rotation.
        blocco = doc.ModelSpace().InsertBlock(P, os::nativeDrawingPath(percorso), *s, *s, *s, 0);
        // From here on the block exists: if setting its layer or the regeneration fails, the
        // handler deletes it again.
        blocco.Layer(layer::Particolari);
        doc.Regen(0);
    } catch (const cad::ErroreHost& e) {
        // Nothing of the insertion stays but its layer.
        if (!blocco.isNull()) {
            // The deletion has its own try because the host may refuse this too; the message below
            // then still reports the first failure and not the second.
            try {
                blocco.Delete();
            } catch (const cad::ErroreHost&) {
            }
        }
        os::messageBox().show(std::to_string(NumeroErroreHost(e)) +
                                  " Aggiungi PARTICOLARE: " + e.what(),
                              os::mb::OkOnly, "AnuloCAD 2014");
    }
}

AnuloCADBLOCCHI& AnuloCADBLOCCHI::unica() {
    return ArchivioUnico<AnuloCADBLOCCHI>();
}

// A null pointer from ArchivioCaricato means that no such window is loaded.
bool AnuloCADBLOCCHI::caricata() {
    return !ArchivioCaricato<AnuloCADBLOCCHI>().isNull();
}

// Controls first, then connections, then Form_Load: the loading writes into the list and the
// preview, so both must exist by then.
AnuloCADBLOCCHI::AnuloCADBLOCCHI(QWidget* proprietario) : FinestraArchivio(proprietario) {
    setObjectName("AnuloCADBLOCCHI");

    Frame1 = conNome(new QGroupBox("Libreria particolari costruttivi", this), "Frame1");
    Frame1->setGeometry(px(120), px(120), px(5895), px(3495));
    FileDWG = ElencoLibreria("FileDWG", Frame1);
    FileDWG->setGeometry(px(120), px(360), px(5595), px(2955));

    cornice = conNome(new QGroupBox("Anteprima", this), "AnuloCADVerificaBETA");
    cornice->setGeometry(px(6240), px(120), px(4095), px(4455));
    AvViewX1 = new host::DrawingPreview(cornice);
    // Details are drawn in grey and black, as on paper.
    AvViewX1->renderOptions().background = Qt::white;
    AvViewX1->setGeometry(px(240), px(360), px(3615), px(3180));
    AvViewX1->setToolTip("Anteprima particolare costruttivo. (Utilizzare la rotella e il tasto dx "
                         "del mouse per eseguire lo zoom del particolare)");
    cbPrec = PulsanteArchivio(cornice, "cbPrec", "<", nullptr, 240, 3720, 495, 495);
    cbSucc = PulsanteArchivio(cornice, "cbSucc", ">", nullptr, 3360, 3720, 495, 495);
    txt1 = conNome(new QLineEdit("1", cornice), "txt1");
    // Never shown: the box only carries the zero-based position from one click to the next, where
    // the arrow buttons read it.
    txt1->hide();

    Frame2 = conNome(new QGroupBox("Scala inserimento", this), "Frame2");
    Frame2->setGeometry(px(120), px(3720), px(5895), px(855));
    Label1 = conNome(new QLabel("1 mm  = ", Frame2), "Label1");
    Label1->setGeometry(px(1320), px(360), px(900), px(285));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtSCALA = conNome(new QLineEdit("1", Frame2), "txtSCALA");
    txtSCALA->setGeometry(px(2280), px(330), px(855), px(345));
    // Stays off, like "Inserisci", until FileDWG_Click has accepted an entry.
    txtSCALA->setEnabled(false);
    new FiltroScala(txtSCALA);
    Label2 = conNome(new QLabel(QString::fromUtf8("Unità"), Frame2), "Label2");
    Label2->setGeometry(px(3240), px(360), px(900), px(285));

    Label3 =
        conNome(new QLabel("Utilizzare la rotella (e il menu tasto dx ) del mouse per eseguire "
                           "lo zoom del particolare",
                           this),
                "Label3");
    Label3->setGeometry(px(120), px(4740), px(10200), px(300));

    cbInserisci = PulsanteArchivio(
        this, "cbInserisci", "Inserisci",
        "Inserisce nel disegno corrente il particolare costruttivo selezionato", 120, 5160, 1215);
    cbInserisci->setEnabled(false);
    cmdHELP = PulsanteArchivio(this, "cmdHELP", "?", " Avvia la guida AnuloCAD in formato PDF ",
                               7920, 5160, 1095);
    cdmESCI =
        PulsanteArchivio(this, "cdmESCI", "Chiudi", "Chiude l'applicazione", 9240, 5160, 1095);

    CorniceSapeviChe(this, "Frame3", 120, 5640, 10215,
                     "ANULO CAD ti permette di inserire nel tuo progetto particolari costruttivi "
                     "completi già preparati.");

    // itemClicked hands over the item, so its row is looked up. Qt emits this signal for mouse
    // clicks only, so the setCurrentRow in FileDWG_Click does not call the handler again.
    connect(FileDWG, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { FileDWG_Click(FileDWG->row(i)); });
    connect(cbPrec, &QPushButton::clicked, this, [this] { cbPrec_Click(); });
    connect(cbSucc, &QPushButton::clicked, this, [this] { cbSucc_Click(); });
    connect(cbInserisci, &QPushButton::clicked, this, [this] { cbInserisci_Click(); });
    connect(cmdHELP, &QPushButton::clicked, this, [this] { cmdHELP_Click(); });
    connect(cdmESCI, &QPushButton::clicked, this, [this] { close(); });

    setFixedSize(px(10425), px(6750));
    RiabilitaHostAllaChiusura(os::handleOf(*this));
    // Form_Load reports standard exceptions itself, so a library that cannot be read still leaves
    // a complete window that can be closed.
    Form_Load();
}

void AnuloCADBLOCCHI::Form_Load() {
    try {
        CaricaFileSistema(kFileSistema, 1);
        setWindowTitle("AnuloCAD 2014 - Archivio Particolari");
        // The dispatcher, the only opener, has just attached to the host.
        file_ = FileLibreria(os::nativePath(stato().Ambiente.PercorsoApp + kCartellaParticolari));
        // The other methods use the list row as an index into file_, so list and vector must keep
        // the same order and length. Anything that sorts or filters one must do the same to the
        // other.
        RiempiElencoLibreria(*FileDWG, file_);
        // The first drawing is shown although no entry is selected.
        if (!file_.empty()) anteprimaPosizione(0);
    } catch (const std::exception& e) {
        MostraErroreArchivio(e, " : ");
    }
}

std::string AnuloCADBLOCCHI::anteprima() const {
    return AvViewX1->drawing();
}

// The selection is tested first because a Qt list can have a current row while nothing is
// selected.
int AnuloCADBLOCCHI::selezionato() const {
    return FileDWG->selectedItems().isEmpty() ? -1 : FileDWG->currentRow();
}

// The index is not checked here: callers must pass one inside file_. A drawing that cannot be
// shown is reported on the spot, so the caller goes on and the entry stays chosen.
void AnuloCADBLOCCHI::anteprimaPosizione(int posizione) {
    try {
        AvViewX1->showDrawing(os::nativeDrawingPath(stato().Ambiente.PercorsoApp +
                                                    kCartellaParticolari + "\\" +
                                                    file_[static_cast<std::size_t>(posizione)]));
    } catch (const std::exception& e) {
        MostraErroreArchivio(e, " : ");
    }
}

void AnuloCADBLOCCHI::FileDWG_Click(int posizione) {
    // Also covers an empty library, where cbPrec_Click asks for 0 and cbSucc_Click for -1: both
    // end here with nothing changed.
    if (posizione < 0 || posizione >= static_cast<int>(file_.size())) return;
    FileDWG->setCurrentRow(posizione);
    txt1->setText(QString::number(posizione));
    txtSCALA->setEnabled(true);
    cbInserisci->setEnabled(true);
    anteprimaPosizione(posizione);
}

// Stops at the first entry: from position 3 it goes to 2, from 0 it stays at 0.
void AnuloCADBLOCCHI::cbPrec_Click() {
    const int n = txt1->text().toInt();
    FileDWG_Click(n <= 0 ? 0 : n - 1);
}

// Stops at the last entry: with 5 files the last position is 4, so 3 goes to 4 and 4 stays at 4.
void AnuloCADBLOCCHI::cbSucc_Click() {
    const int n = txt1->text().toInt();
    const int ultima = static_cast<int>(file_.size()) - 1;
    FileDWG_Click(n >= ultima ? ultima : n + 1);
}

void AnuloCADBLOCCHI::cbInserisci_Click() {
    try {
        const int r = selezionato();
        if (r < 0) return;
        const std::string percorso = stato().Ambiente.PercorsoApp + kCartellaParticolari + "\\" +
                                     file_[static_cast<std::size_t>(r)];
        const std::string scala = txtSCALA->text().toStdString();
        // The lambda holds the path and the scale by reference, so it must run before this call
        // returns. Host failures are reported inside InserisciParticolare; the handler below is
        // for the rest.
        SceltaNelDisegnoModale(os::handleOf(*this), [&] { InserisciParticolare(percorso, scala); });
    } catch (const std::exception& e) {
        MostraErroreArchivio(e, " : ");
    }
}

} // namespace anulo
