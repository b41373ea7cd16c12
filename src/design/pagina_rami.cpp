/*
 * Builds the wizard's third page and edits the arms one at a time. The hidden label lbRamoNum_
 * holds the number of the arm on show, caselle_ maps each field to its box, and the shared state
 * keeps the data of all arms. Changing arm or picking an axis first stores the boxes with
 * MemorizzaDatiRamo; CaricaDatiRamo then fills them for an arm. Work in the drawing runs inside
 * SceltaNelDisegno, and once all arms have an axis the check tabs, the total preview and the final
 * button open up. Buttons whose effect depends on the role go through azione().
 */
#include "design/pagina_rami.h"

#include "avvio/controlli.h"
#include "data/apri_documenti.h"
#include "data/campi_numerici.h"
#include "data/cancella_rotatoria.h"
#include "data/filtro_tasti_qt.h"
#include "data/finestra_host.h"
#include "data/geometria.h"
#include "data/impostazioni.h"
#include "data/layer_sistema.h"
#include "data/numeri.h"
#include "data/schema_finestre.h"
#include "data/servizi_host.h"
#include "data/stato.h"
#include "data/xdata_rotatoria.h"
#include "design/deflessione_rami.h"
#include "design/immagini_progetto.h"
#include "design/procedura.h"
#include "design/verifica_beta.h"
#include "engine/asse_ramo.h"
#include "engine/varia_asse.h"
#include "platform/cad/host_error.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "platform/os/qt_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace anulo {

namespace {

constexpr const char* kDomandaSchema = "Visualizzare addesso lo schema riassuntivo della geometria "
                                       "della rotatoria richiesto dal D.M.?";
constexpr const char* kTroppeCorsieIngresso =
    "Attenzione!\nIngressi in rotatoria con più di due corsie non rispondo alle prescrizioni del "
    "D.M. 19.04.06.\n";
constexpr const char* kTroppeCorsieUscita = "Attenzione! Uscite rotatoria con più di due corsie "
                                            "non rispondo alle prescrizioni del D.M. 19.04.06.\n";

QPushButton* pulsante(const char* nome, const char* testo, const char* suggerimento = nullptr) {
    auto* b = conNome(new QPushButton(QString::fromUtf8(testo)), nome);
    // Enter in a box must not press a button of the page.
    b->setAutoDefault(false);
    if (suggerimento) b->setToolTip(QString::fromUtf8(suggerimento));
    return b;
}

QLabel* etichetta(const char* testo) {
    return new QLabel(QString::fromUtf8(testo));
}

QLineEdit* casella(const char* nome, int larghezza = 64) {
    auto* c = conNome(new QLineEdit, nome);
    c->setFixedWidth(larghezza);
    return c;
}

QLabel* immagine(const char* nome, int larghezza, int altezza, const char* suggerimento = nullptr) {
    auto* l = conNome(new QLabel, nome);
    l->setFixedSize(larghezza, altezza);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    if (suggerimento) l->setToolTip(QString::fromUtf8(suggerimento));
    return l;
}

// The picture of the conflict angle's lock buttons: a padlock, shut or open.
QIcon lucchetto(bool chiuso) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter d(&p);
    d.setRenderHint(QPainter::Antialiasing);
    d.setPen(QPen(QColor(70, 70, 70), 1.6));
    d.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half circle. The
    // open padlock is the same shackle moved three pixels to the right, from x = 4 to x = 7.
    d.drawArc(QRectF(chiuso ? 4 : 7, 1.5, 8, 10), 0, 180 * 16);
    d.drawLine(QPointF(chiuso ? 4 : 7, 6.5), QPointF(chiuso ? 4 : 7, 8));
    d.drawLine(QPointF(chiuso ? 12 : 15, 6.5), QPointF(chiuso ? 12 : 15, 8));
    d.setBrush(chiuso ? QColor(200, 150, 30) : QColor(120, 170, 80));
    // Drawn last so that the body covers the ends of the shackle: its legs reach y = 8 and the
    // body starts at 7.5.
    d.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.5, 1.5);
    return QIcon(p);
}

std::string percorsoImmagine(const std::string& file) {
    return stato().Ambiente.PercorsoApp + "Image\\" + file;
}

} // namespace

// Creates and wires the controls; the arm's data come later, with UserForm_Initialize. The order
// matters in places: the tabs must exist before the signals are connected, and the role's own
// additions come after everything else.
UfAnuRami::UfAnuRami(Procedura& procedura) : PaginaProcedura(procedura) {
    setObjectName("ufAnuRami");
    procedura_.ruolo().pagine().rami = this;

    // Never seen by the user: this label is where the page keeps the current arm's number, read
    // through lbRamoNum() and changed through its text.
    lbRamoNum_ = conNome(new QLabel("1"), "lbRamoNum");
    lbRamoNum_->setVisible(false);

    // Above the tabs: the arm's name and the arm navigation.
    auto* Frame1 = conNome(new QGroupBox(" Dati - Generali ingresso "), "Frame1");
    auto* rigaNome = new QHBoxLayout(Frame1);
    caselle_[CampoRami::tbDenominazione] = casella("tbDenominazione", 300);
    auto* cbPrec = pulsante("cbPrec", "<", " Passa al ramo precedente ");
    auto* cbSucc = pulsante("cbSucc", " >", " Passa al ramo successivo ");
    for (QPushButton* b : {cbPrec, cbSucc})
        b->setFixedWidth(32);
    rigaNome->addWidget(etichetta("Denominazione"));
    rigaNome->addWidget(caselle_[CampoRami::tbDenominazione]);
    rigaNome->addStretch();
    rigaNome->addWidget(cbPrec);
    rigaNome->addWidget(cbSucc);
    rigaNome->addWidget(lbRamoNum_);

    MultiPage1_ = conNome(new QTabWidget, "MultiPage1");
    auto* scheda0 = new QWidget;
    auto* scheda1 = new QWidget;
    creaSchedaIngresso(scheda0);
    creaSchedaUscita(scheda1);
    MultiPage1_->addTab(scheda0, "Parametri geometrici ingresso");
    MultiPage1_->addTab(scheda1, "Parametri aggiuntivi ingresso");
    MultiPage1_->addTab(creaSchedaDeflessione(), QString::fromUtf8("Verifica deflessione"));
    MultiPage1_->addTab(creaSchedaVisibilita(), QString::fromUtf8("Verifica visibilità"));
    // The two check tabs stay locked until abilitaConTuttiGliAssi finds an axis on every arm.
    MultiPage1_->setTabEnabled(2, false);
    MultiPage1_->setTabEnabled(3, false);

    // The axis row under the tabs; the mask covers it on the check tabs.
    auto* rigaAsse = new QHBoxLayout;
    auto* Label22 = conNome(etichetta("Angolo asse ingresso"), "Label22");
    // Made without rigaCampo, hence with no key filter and no exit handling: the box is disabled
    // and receives its text from the program after an axis is picked or moved.
    caselle_[CampoRami::tbAsseRamo] = casella("tbAsseRamo");
    caselle_[CampoRami::tbAsseRamo]->setEnabled(false);
    auto* Label23 = conNome(etichetta("[°]"), "Label23");
    auto* cbAsseRamo = conNome(new QToolButton, "cbAsseRamo");
    cbAsseRamo->setIcon(Mirino());
    cbAsseRamo->setToolTip(
        QString::fromUtf8("Selezionare mediante 2 punti l'orientamento dell'asse ingresso "
                          "(direzione asse: dall'esterno delle "
                          "rotatoria verso l'anello centrale)"));
    lbSelRamo_ = conNome(etichetta("[Selezionare]"), "lbSelRamo");
    lbSelRamo_->setStyleSheet("color: rgb(255, 0, 0);");
    labelMASK_ = conNome(new QLabel, "labelMASK");
    labelMASK_->setVisible(false);
    // The widgets MultiPage1_Click hides on the check tabs. lbSelRamo_ stands in the same row but
    // is left out, because its visibility depends on whether the arm has an axis.
    rigaAsse_ = {Label22, caselle_[CampoRami::tbAsseRamo], Label23, cbAsseRamo};
    for (QWidget* w : rigaAsse_)
        rigaAsse->addWidget(w);
    rigaAsse->addWidget(lbSelRamo_);
    rigaAsse->addWidget(labelMASK_, 1);
    rigaAsse->addStretch();

    // The axis options.
    frmOpzioni_ = conNome(new QGroupBox("Opzioni asse ramo"), "frmOpzioni");
    auto* go = new QGridLayout(frmOpzioni_);
    // Filled by the PulsanteRotante calls below and connected further down; the layouts own the
    // buttons, so these locals may go out of scope.
    QToolButton *angoloSu, *angoloGiu, *rotazioneSu, *rotazioneGiu, *passoSu, *passoGiu;
    go->addWidget(etichetta("Inclina asse ramo ingresso"), 0, 0);
    go->addWidget(PulsanteRotante("SpinButtonAngolo", "", angoloSu, angoloGiu), 0, 1);
    auto* InfoR1 = pulsante("InfoR1", "?", "Informazioni sulla funzione");
    go->addWidget(InfoR1, 0, 2);
    go->addWidget(etichetta("Ruota asse ramo ingresso"), 1, 0);
    go->addWidget(PulsanteRotante("SpinButtonRotazione", "", rotazioneSu, rotazioneGiu), 1, 1);
    auto* InfoR2 = pulsante("InfoR2", "?", "Informazioni sulla funzione");
    go->addWidget(InfoR2, 1, 2);
    for (QPushButton* b : {InfoR1, InfoR2})
        b->setFixedWidth(28);
    // The step in degrees starts at 5. The box is disabled, so the user changes it only with the
    // arrows of SpinButton1, which keep it between 1 and 10.
    caselle_[CampoRami::txtStepAngolo] = casella("txtStepAngolo", 40);
    caselle_[CampoRami::txtStepAngolo]->setText("5");
    caselle_[CampoRami::txtStepAngolo]->setEnabled(false);
    auto* rigaPasso = new QHBoxLayout;
    rigaPasso->addWidget(caselle_[CampoRami::txtStepAngolo]);
    rigaPasso->addWidget(PulsanteRotante("SpinButton1", "", passoSu, passoGiu));
    rigaPasso->addStretch();
    go->addWidget(etichetta("Angolo rotazione [°]"), 2, 0);
    go->addLayout(rigaPasso, 2, 1, 1, 2);

    // The bottom row.
    auto* cbHelp = pulsante("cbHelp", "?", " Avvia la guida AnuloCAD in formato PDF ");
    cbHelp->setFixedWidth(32);
    auto* cbDM = pulsante("cbDM", "DM", " Visualizza la scheda e la documentazione D.M. 19.04.06 ");
    cbDM->setFixedWidth(40);
    auto* btSalva = pulsante("btSalva", "Salva dati",
                             " Consente l'archiviazione dei dati della rotatoria su file ");
    auto* cmdLinkANULO =
        pulsante("cmdLinkANULO", "ANULO", " Avvia il programma dedicato al calcolo ");
    cbAnteprima_ =
        pulsante("cbAnteprima", "Anteprima",
                 " Visualizza una anteprima parziale della rotatoria in fase di progettazione ");
    // Off until the arm on show has an axis; statoAsse and the axis pick switch it.
    cbAnteprima_->setEnabled(false);
    cbAntTOT_ =
        pulsante("cbAntTOT", " Anteprima Totale",
                 " Visualizza una anteprima totale della rotatoria in fase di progettazione ");
    cbAntTOT_->setEnabled(false);
    auto* cbAnnulla = pulsante("cbAnnulla", "Annulla", " Chiude l'applicazione ");
    cbAvanti_ = pulsante("cbAvanti", "Fine",
                         "Conclude la progettazione della rotatoria ed esce dal comando ");
    cbAvanti_->setEnabled(false);
    auto* pulsanti = new QHBoxLayout;
    for (QPushButton* b : {cbHelp, cbDM, btSalva, cmdLinkANULO})
        pulsanti->addWidget(b);
    pulsanti->addStretch();
    for (QPushButton* b : {cbAnteprima_, cbAntTOT_, cbAnnulla, cbAvanti_})
        pulsanti->addWidget(b);

    auto* Frame2 = conNome(new QGroupBox(" Geometria ingresso "), "Frame2");
    auto* lf = new QVBoxLayout(Frame2);
    lf->addWidget(MultiPage1_);
    lf->addLayout(rigaAsse);
    auto* basso = new QHBoxLayout;
    basso->addWidget(frmOpzioni_);
    basso->addStretch();
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(Frame1);
    tutto->addWidget(Frame2);
    tutto->addLayout(basso);
    tutto->addLayout(pulsanti);
    // 11400 x 9600 twips.
    setFixedSize(760, 640);

    connect(cbPrec, &QPushButton::clicked, this, [this] { cbPrec_Click(); });
    connect(cbSucc, &QPushButton::clicked, this, [this] { cbSucc_Click(); });
    connect(cbAsseRamo, &QToolButton::clicked, this, [this] { cbAsseRamo_Click(); });
    connect(angoloGiu, &QToolButton::clicked, this, [this] { SpinButtonAngolo_SpinDown(); });
    connect(angoloSu, &QToolButton::clicked, this, [this] { SpinButtonAngolo_SpinUp(); });
    connect(rotazioneGiu, &QToolButton::clicked, this, [this] { SpinButtonRotazione_SpinDown(); });
    connect(rotazioneSu, &QToolButton::clicked, this, [this] { SpinButtonRotazione_SpinUp(); });
    connect(passoGiu, &QToolButton::clicked, this, [this] { SpinButton1_SpinDown(); });
    connect(passoSu, &QToolButton::clicked, this, [this] { SpinButton1_SpinUp(); });
    connect(InfoR1, &QPushButton::clicked, this, [this] { InfoR1_Click(); });
    connect(InfoR2, &QPushButton::clicked, this, [this] { InfoR2_Click(); });
    // Connected after the tabs were added, since adding the first tab already changes the current
    // index. Connected earlier, MultiPage1_Click would run before the axis row, the mask and the
    // options frame it touches had been created.
    connect(MultiPage1_, &QTabWidget::currentChanged, this, [this] { MultiPage1_Click(); });
    connect(cbHelp, &QPushButton::clicked, this, [this] { cbHelp_Click(); });
    connect(cbDM, &QPushButton::clicked, this, [this] { cbDM_Click(); });
    connect(cbAnnulla, &QPushButton::clicked, this, [this] { cbAnnulla_Click(); });
    // The lambdas keep a reference to the role's table and read the function at the click, so an
    // action assigned after this page was built still works. The role must therefore outlive the
    // page.
    const auto& a = procedura_.ruolo().azioniRami;
    connect(btSalva, &QPushButton::clicked, this, [this, &a] { azione(a.btSalva); });
    connect(cmdLinkANULO, &QPushButton::clicked, this, [this, &a] { azione(a.cmdLinkANULO); });
    connect(cbAnteprima_, &QPushButton::clicked, this, [this, &a] { azione(a.cbAnteprima); });
    connect(cbAntTOT_, &QPushButton::clicked, this, [this, &a] { azione(a.cbAntTOT); });
    connect(cbAvanti_, &QPushButton::clicked, this, [this, &a] { azione(a.cbAvanti); });
    // Left for the end so that the modification's additions find all the common controls in place.
    if (procedura_.ruolo().modifica) creaRuoloModifica();
}

// Turns one entry of the field table into a grid row: label, box, unit and measuring button in
// columns 0 to 3. The box is entered in caselle_, which testo, setTesto and the event filter rely
// on.
void UfAnuRami::rigaCampo(QGridLayout* g, int riga, const CampoRamo& c) {
    QLineEdit* e = casella(c.nome);
    caselle_[c.campo] = e;
    // A negative number of integer digits in the table marks a field that takes free text and gets
    // no key filter.
    if (c.cifreIntere >= 0) new FiltroTastiNumerici(e, c.cifreIntere, c.cifreDecimali);
    // Brings focus loss and mouse presses of the box to eventFilter, which corrects the text and
    // changes the picture.
    e->installEventFilter(this);
    g->addWidget(etichetta(c.etichetta), riga, 0);
    g->addWidget(e, riga, 1);
    if (c.unita) g->addWidget(etichetta(c.unita), riga, 2);
    if (c.misura) {
        auto* b = conNome(new QToolButton, c.misura);
        b->setIcon(Mirino());
        b->setToolTip("Misura direttamente sul CAD la grandezza mediante due punti di selezione");
        g->addWidget(b, riga, 3);
        // The diameter's button has no action.
        if (c.primoPunto)
            connect(b, &QToolButton::clicked, this,
                    [this, campo = c.campo] { Misura_Click(campo); });
    }
}

void UfAnuRami::creaSchedaIngresso(QWidget* scheda) {
    auto* Frame5 = conNome(new QGroupBox(" Corsia di ingresso "), "Frame5");
    auto* g = new QGridLayout(Frame5);
    int riga = 0;
    // riga advances only for fields really placed, so the fields skipped leave no empty rows. The
    // lane count is left to completaScheda, which puts it under the frame with its arrows.
    for (const CampoRamo& c : CampiRamo())
        if (c.scheda == 0 && c.campo != CampoRami::tbCorsieIngresso) rigaCampo(g, riga++, c);
    // The two boxes start closed to typing; the conflict angle can be opened with the lock
    // buttons, the diameter cannot be opened from this page's handlers.
    caselle_[CampoRami::tbAngoloConflitto]->setEnabled(false);
    caselle_[CampoRami::tbDiametroAnu]->setEnabled(false);
    // The lock of the conflict angle: two buttons on one spot, the one in front tells.
    cmdBLOCCA_ = conNome(new QToolButton, "cmdBLOCCA");
    cmdBLOCCA_->setIcon(lucchetto(true));
    cmdBLOCCA_->setToolTip("Sblocca il campo per input manuale");
    cmdSBLOCCA_ = conNome(new QToolButton, "cmdSBLOCCA");
    cmdSBLOCCA_->setIcon(lucchetto(false));
    cmdSBLOCCA_->setToolTip("Blocca il campo per input manuale");
    cmdSBLOCCA_->setVisible(false);
    // Looks for the row of the conflict angle instead of fixing its number, so the table may be
    // reordered. The loop has no end condition of its own: the table must contain that field among
    // those of tab 0, or the search runs past the last row onto a null item.
    int rigaAngolo = 0;
    while (g->itemAtPosition(rigaAngolo, 1)->widget() != caselle_[CampoRami::tbAngoloConflitto])
        ++rigaAngolo;
    g->addWidget(cmdBLOCCA_, rigaAngolo, 3);
    g->addWidget(cmdSBLOCCA_, rigaAngolo, 3);
    // Both buttons call the same handler, which tells locking from unlocking by the state of the
    // box and not by the button pressed.
    connect(cmdBLOCCA_, &QToolButton::clicked, this, [this] { cmdBLOCCA_Click(); });
    connect(cmdSBLOCCA_, &QToolButton::clicked, this, [this] { cmdBLOCCA_Click(); });

    completaScheda(scheda, 0, {Frame5}, CampoRami::tbCorsieIngresso, "SelCorsie",
                   &UfAnuRami::SelCorsie_SpinUp, &UfAnuRami::SelCorsie_SpinDown);
}

void UfAnuRami::creaSchedaUscita(QWidget* scheda) {
    auto* Frame3 = conNome(new QGroupBox(" Corsia di uscita "), "Frame3");
    auto* Frame4 = conNome(new QGroupBox(" Isola spartitraffico "), "Frame4");
    auto* g3 = new QGridLayout(Frame3);
    auto* g4 = new QGridLayout(Frame4);
    int r3 = 0, r4 = 0;
    for (const CampoRamo& c : CampiRamo()) {
        if (c.scheda != 1 || c.campo == CampoRami::tbCorsieUscita) continue;
        // Three fields of this tab belong to the traffic island and go to the second frame. Each
        // frame has its own row counter, so the order in the table holds within each of them.
        const bool isola = c.campo == CampoRami::tbOffsetIsola ||
                           c.campo == CampoRami::tbRaggioSmussoIsola ||
                           c.campo == CampoRami::tbLargIsola;
        if (isola)
            rigaCampo(g4, r4++, c);
        else
            rigaCampo(g3, r3++, c);
    }
    completaScheda(scheda, 1, {Frame3, Frame4}, CampoRami::tbCorsieUscita, "SelCorsie2",
                   &UfAnuRami::SelCorsie2_SpinUp, &UfAnuRami::SelCorsie2_SpinDown);
}

// Finishes either data tab with what they have in common: the frames stacked on the left, the lane
// row with its arrows below them, and the picture on the right. indice is 0 or 1 and selects the
// picture slot that mostraImmagine later writes for the same tab.
void UfAnuRami::completaScheda(QWidget* scheda, int indice, std::initializer_list<QWidget*> cornici,
                               CampoRami corsie, const char* spin, void (UfAnuRami::*su)(),
                               void (UfAnuRami::*giu)()) {
    auto* riga = new QGridLayout;
    rigaCampo(riga, 0, CampoRamoDi(corsie));
    // Typing is shut off so that user changes go through spinCorsie, which keeps the count at 1 or
    // 2.
    caselle_[corsie]->setEnabled(false);
    QToolButton *bSu, *bGiu;
    riga->addWidget(PulsanteRotante(spin, "", bSu, bGiu), 0, 3);
    riga->setColumnStretch(4, 1);
    // The member pointers are captured by value because su and giu are parameters, gone by the
    // time a button is pressed.
    connect(bSu, &QToolButton::clicked, this, [this, su] { (this->*su)(); });
    connect(bGiu, &QToolButton::clicked, this, [this, giu] { (this->*giu)(); });
    ImageRami_[indice] =
        immagine(indice == 0 ? "ImageRami1" : "ImageRami2", immagini::kVuota.larghezzaPx(),
                 immagini::kVuota.altezzaPx(), "Anteprima parametro geometrico");
    auto* sinistra = new QVBoxLayout;
    for (QWidget* c : cornici)
        sinistra->addWidget(c);
    sinistra->addLayout(riga);
    sinistra->addStretch();
    auto* l = new QHBoxLayout(scheda);
    l->addLayout(sinistra, 1);
    l->addWidget(ImageRami_[indice], 0, Qt::AlignTop);
}

// Creates the deflection tab with its controls in view; UserForm_Initialize hides most of them and
// CheckBoxDM_Click brings them back. The combo box must exist before InizializzacBoxBeta fills it.
QWidget* UfAnuRami::creaSchedaDeflessione() {
    auto* scheda = new QWidget;
    CheckBoxDM_ = conNome(new QCheckBox("Esegui Verifica deflessione ai sensi del D.M. 19.04.06"),
                          "CheckBoxDM");
    CheckBoxFVAL_ = conNome(new QCheckBox("Considera fascia valicabile "), "CheckBoxFVAL");
    FrameDM_ = conNome(new QGroupBox(" Manovra di Attraversamento "), "FrameDM");
    auto* g = new QGridLayout(FrameDM_);
    caselle_[CampoRami::tbEntrata] = casella("tbEntrata", 190);
    cBoxBeta_ = conNome(new QComboBox, "cBoxBeta");
    cBoxBeta_->setFixedWidth(190);
    ImageDM_ = immagine("ImageDM", immagini::kBeta.larghezzaPx(), immagini::kBeta.altezzaPx(),
                        "Definizione angolo 'beta' ai sensi del D.M. 19-04-2006");
    ImageDM_->setScaledContents(true);
    g->addWidget(etichetta("Ramo di Entrata"), 0, 0);
    g->addWidget(caselle_[CampoRami::tbEntrata], 0, 1);
    g->addWidget(etichetta("Ramo di Uscita "), 1, 0);
    g->addWidget(cBoxBeta_, 1, 1);
    g->addWidget(ImageDM_, 2, 0, 1, 2, Qt::AlignCenter);
    constexpr int latoDM = immagini::kLatoSchemaDM / immagini::kTwipsPerPixel;
    ImageAnuDM_ = immagine("ImageAnuDM", latoDM, latoDM, "Schema funzionale rotatoria");
    ImageAnuDM_->setScaledContents(true);
    auto* CmdDM = pulsante("CmdDM", "Visualizza D.M. 19.04.06");
    cbSuggerimento_ = pulsante("cbSuggerimento", "Indicazioni progettuali");
    tbControlloDMBETA_ = pulsante("tbControlloDMBETA", "Verifica singola deflessione");
    tbControlloDMBETATot_ = pulsante("tbControlloDMBETATot", "Verifica Totale deflessione");
    auto* colonna = new QVBoxLayout;
    colonna->addWidget(CmdDM);
    colonna->addWidget(cbSuggerimento_);
    colonna->addWidget(tbControlloDMBETA_);
    colonna->addWidget(tbControlloDMBETATot_);
    colonna->addStretch();
    auto* riga = new QHBoxLayout;
    riga->addWidget(FrameDM_);
    riga->addWidget(ImageAnuDM_, 0, Qt::AlignTop);
    riga->addLayout(colonna);
    auto* l = new QVBoxLayout(scheda);
    auto* caselle = new QHBoxLayout;
    caselle->addWidget(CheckBoxDM_);
    caselle->addWidget(CheckBoxFVAL_);
    caselle->addStretch();
    l->addLayout(caselle);
    l->addLayout(riga);
    l->addStretch();

    connect(CheckBoxDM_, &QCheckBox::clicked, this, [this] { CheckBoxDM_Click(); });
    // clicked comes from the user and not from setChecked, so the flag records a real choice;
    // checkBoxFVAL() uses it to tell an unticked box from one never touched.
    connect(CheckBoxFVAL_, &QCheckBox::clicked, this, [this] { fvalToccato_ = true; });
    // Unlike clicked, this signal also follows changes made by program. InizializzacBoxBeta blocks
    // it while it rebuilds the list; setCBoxBetaIndice lets it through.
    connect(cBoxBeta_, &QComboBox::currentIndexChanged, this, [this] { cBoxBeta_Change(); });
    connect(CmdDM, &QPushButton::clicked, this, [this] { CmdDM_Click(); });
    const auto& a = procedura_.ruolo().azioniRami;
    connect(cbSuggerimento_, &QPushButton::clicked, this, [this, &a] { azione(a.cbSuggerimento); });
    connect(tbControlloDMBETA_, &QPushButton::clicked, this,
            [this, &a] { azione(a.tbControlloDMBETA); });
    connect(tbControlloDMBETATot_, &QPushButton::clicked, this,
            [this, &a] { azione(a.tbControlloDMBETATot); });
    return scheda;
}

QWidget* UfAnuRami::creaSchedaVisibilita() {
    auto* scheda = new QWidget;
    auto* CommandButton3 = pulsante("CommandButton3", "Verifica visibilità");
    auto* CommandButton2 = pulsante("CommandButton2", "Visualizza D.M. 19.04.06");
    auto* l = new QVBoxLayout(scheda);
    l->addWidget(CommandButton3, 0, Qt::AlignLeft);
    l->addWidget(CommandButton2, 0, Qt::AlignLeft);
    l->addStretch();
    const auto& a = procedura_.ruolo().azioniRami;
    connect(CommandButton3, &QPushButton::clicked, this, [this, &a] { azione(a.CommandButton3); });
    connect(CommandButton2, &QPushButton::clicked, this, [this] { CmdDM_Click(); });
    return scheda;
}

UfAnuRami::~UfAnuRami() {
    auto& pagine = procedura_.ruolo().pagine();
    // A page registered later keeps its place: the pointer is cleared only if it is still this
    // one.
    if (pagine.rami == this) pagine.rami = nullptr;
}

// A field without a box on this page reads as an empty text, and setTesto ignores it, so callers
// may go through fields without asking which ones exist here.
std::string UfAnuRami::testo(CampoRami campo) const {
    const auto it = caselle_.find(campo);
    return it == caselle_.end() ? std::string() : it->second->text().toStdString();
}

void UfAnuRami::setTesto(CampoRami campo, const std::string& t) {
    const auto it = caselle_.find(campo);
    if (it != caselle_.end()) it->second->setText(TestoQt(t));
}

int UfAnuRami::lbRamoNum() const {
    return lbRamoNum_->text().toInt();
}

void UfAnuRami::setCBoxBetaIndice(int indice) {
    // An index the list does not hold (an arm count changed since) selects nothing.
    cBoxBeta_->setCurrentIndex(indice >= 0 && indice < cBoxBeta_->count() ? indice : -1);
}

// With nothing selected Qt gives -1, which is reported as 0. An index refused by setCBoxBetaIndice
// therefore reads back as the first entry.
int UfAnuRami::cBoxBetaIndice() const {
    return std::max(0, cBoxBeta_->currentIndex());
}

// No value means that the user never clicked the box, which differs from a box left unticked on
// purpose.
std::optional<bool> UfAnuRami::checkBoxFVAL() const {
    if (!fvalToccato_) return std::nullopt;
    return CheckBoxFVAL_->isChecked();
}

void UfAnuRami::setFrmOpzioniVisible(bool v) {
    frmOpzioni_->setVisible(v);
}
void UfAnuRami::setLbSelRamoVisible(bool v) {
    lbSelRamo_->setVisible(v);
}
void UfAnuRami::setCbAntTOTEnabled(bool v) {
    cbAntTOT_->setEnabled(v);
}
void UfAnuRami::setCbAvantiEnabled(bool v) {
    cbAvanti_->setEnabled(v);
}

void UfAnuRami::caption() {
    const auto& ruolo = procedura_.ruolo();
    // The modification's caption has two blanks before "FASE".
    const char* fase = ruolo.modifica ? "  FASE 3 di 3  [" : "   FASE 3 di 3  [";
    setWindowTitle(TestoQt(ruolo.titolo + fase + ruolo.pagine().nomeProgetto() + ".anu]"));
}

void UfAnuRami::mostraImmagine(int scheda, const std::string& file) {
    immagini_[scheda] = percorsoImmagine(file);
    ImageRami_[scheda]->setPixmap(QPixmap(TestoQt(os::nativePicturePath(immagini_[scheda]))));
}

void UfAnuRami::mostraImmagini(const std::string& file) {
    mostraImmagine(0, file);
    mostraImmagine(1, file);
}

// Puts the page in its starting state on arm 1 and has to run after the constructor and before the
// first show. Afterwards mostra() and UserForm_Activate keep the current arm instead of going back
// to the first.
void UfAnuRami::UserForm_Initialize() {
    caption();
    // The list comes before the arm, because setCBoxBetaIndice selects nothing while the list is
    // empty.
    InizializzacBoxBeta();
    CaricaDatiRamo(1);
    mostraImmagini("vuota.gif");
    ImageDM_->setPixmap(QPixmap(TestoQt(os::nativePicturePath(percorsoImmagine("beta2.gif")))));
    FrameDM_->setVisible(false);
    CheckBoxFVAL_->setVisible(false);
    ImageAnuDM_->setVisible(false);
    // Hidden and disabled are two separate conditions: the tick of CheckBoxDM shows these buttons,
    // the presence of all the axes enables them. A button needs both before it can be used.
    for (QPushButton* b : {tbControlloDMBETA_, cbSuggerimento_, tbControlloDMBETATot_}) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    cbAvanti_->setEnabled(false);
    stato().StatoComando.bVerificaVisibilita = false;
    // The modification's options stay in sight, covered until a total preview.
    frmOpzioni_->setVisible(procedura_.ruolo().modifica);
    if (labelMaskOpzRamo_) labelMaskOpzRamo_->setVisible(true);
}

// Runs at each mostra(), since the arm count and the toponyms may have changed on page 1 in the
// meantime: list, arm name, scheme picture and title are read afresh.
void UfAnuRami::UserForm_Activate() {
    ContrLayer();
    InizializzacBoxBeta();
    procedura_.ruolo().correggiSeparatori();
    const int i = lbRamoNum();
    setTesto(CampoRami::tbDenominazione, stato().DatiRamo.NomeRamo[i]);
    // Rebuilding the list has selected its first entry, so the exit arm stored for this arm is put
    // back afterwards.
    setCBoxBetaIndice(stato().DatiRamo.RamoBeta[i]);
    ImageAnuDM_->setPixmap(QPixmap(TestoQt(os::nativePicturePath(
        percorsoImmagine("_" + std::to_string(stato().DatiGenerali.NumRami) + "_.gif")))));
    caption();
    if (procedura_.ruolo().modifica) stato().StatoComando.bFineModifica = false;
}

// The window is shown first and put on top next; UserForm_Activate follows explicitly, because
// here no event calls it.
void UfAnuRami::mostra() {
    const auto h = os::handleOf(*this);
    os::windowList().show(h, os::ShowMode::Modeless, 0);
    OnTop(h, true);
    UserForm_Activate();
}

bool UfAnuRami::MemorizzaDatiRamo(int ramo) {
    const auto& ruolo = procedura_.ruolo();
    // The role's arm record is used if it has one, otherwise the general one of page 1. The
    // anulo:: prefix picks the free function, which the member of the same name would hide.
    return anulo::MemorizzaDatiRamo(*this, ramo,
                                    ruolo.recordRami ? ruolo.recordRami : ruolo.preparaRecord);
}

bool UfAnuRami::VerificaDatiRamo(int ramo) {
    // The prefix is essential: without it the name would mean this very member, which takes the
    // same argument, and the call would never end.
    return anulo::VerificaDatiRamo(ramo);
}

bool UfAnuRami::VerificaAltriRami(int mostrato) {
    return anulo::VerificaAltriRami(mostrato, stato().DatiGenerali.NumRami);
}

void UfAnuRami::CaricaDatiRamo(int ramo) {
    const auto& ruolo = procedura_.ruolo();
    anulo::CaricaDatiRamo(*this, ramo, ruolo.pagine().anello, ruolo.correggiSeparatori);
}

os::WindowHandle UfAnuRami::finestra() {
    return os::handleOf(*this);
}

PagineProgetto UfAnuRami::pagineProgetto() {
    return procedura_.pagineProgetto();
}

void UfAnuRami::chiudi() {
    procedura_.annulla();
}

// Rebuilds the list of exit arms and returns to the first tab. Callers that want another entry
// selected have to set it after this call.
void UfAnuRami::InizializzacBoxBeta() {
    // Held to the end of the method, so that emptying, filling and the first selection do not run
    // cBoxBeta_Change on a half-built list. The tabs are not blocked: the change to tab 0 still
    // reaches MultiPage1_Click.
    const QSignalBlocker quieto(cBoxBeta_);
    cBoxBeta_->clear();
    // A state with no valid count yet still gives a usable list: 0 is taken as 3 arms, anything
    // above 7 as 7.
    const int n = std::clamp<int>(stato().DatiGenerali.NumRami, 3, 7);
    for (const std::string& voce : VociCBoxBeta(procedura_.ruolo().pagine().generale, n))
        cBoxBeta_->addItem(TestoQt(voce));
    cBoxBeta_->setCurrentIndex(0);
    MultiPage1_->setCurrentIndex(0);
}

void UfAnuRami::cBoxBeta_Change() {
    CambioCBoxBeta(DeflessioneRami::di(*this));
}

void UfAnuRami::setLbRamoNum(int ramo) {
    lbRamoNum_->setText(QString::number(ramo));
}

int UfAnuRami::cBoxBetaVoci() const {
    return cBoxBeta_->count();
}

bool UfAnuRami::checkBoxDM() const {
    return CheckBoxDM_->isChecked();
}

void UfAnuRami::mostraRamoErrato() {
    MultiPage1_->setCurrentIndex(0);
    statoAsse();
}

// Boxes are recognised by their pointer, since the event brings the widget and not the field.
// Losing the focus corrects the text, a mouse press shows the field's figure; the event then goes
// on to Qt, so the box behaves as usual.
bool UfAnuRami::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut || evento->type() == QEvent::MouseButtonPress) {
        for (const auto& [campo, e] : caselle_) {
            if (e != oggetto) continue;
            if (evento->type() == QEvent::FocusOut)
                Casella_Exit(campo);
            else
                Casella_MouseDown(campo);
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void UfAnuRami::Casella_Exit(CampoRami campo) {
    const CampoRamo* c = nullptr;
    for (const CampoRamo& r : CampiRamo())
        if (r.campo == campo) c = &r;
    // A field outside the table has no formatting rules, and its text stays as typed.
    if (!c) return;
    const std::string prima = testo(campo);
    const std::string dopo = TestoAllUscita(*c, prima);
    // Written only if the rules changed something: setText would otherwise move the cursor and
    // drop the box's undo history for nothing.
    if (dopo != prima) setTesto(campo, dopo);
}

void UfAnuRami::Casella_MouseDown(CampoRami campo) {
    // A field without a figure keeps the picture of the one clicked before. The picture changes on
    // the field's own tab only.
    for (const CampoRamo& c : CampiRamo())
        if (c.campo == campo && c.figura) mostraImmagine(c.scheda, c.figura);
}

void UfAnuRami::Misura_Click(CampoRami campo) {
    const CampoRamo& c = CampoRamoDi(campo);
    // Fields without prompts in the table cannot be measured in the drawing, so a call for them
    // does nothing.
    if (c.primoPunto) misuraInCasella(*caselle_.at(campo), c.primoPunto, c.secondoPunto);
}

// Steps a lane count within 1 and 2. From "1" upwards n is 2 and is written; from "2" upwards n is
// 3, so the box stays at "2" and the question appears; from "1" downwards n is 0 and the box stays
// at "1".
void UfAnuRami::spinCorsie(CampoRami campo, int passo, const char* domanda) {
    const int n = NumeroDelPulsante(testo(campo), passo > 0 ? 0 : 2, 0, 3) + passo;
    if (n < 1) {
        setTesto(campo, "1");
        return;
    }
    if (n <= 2) {
        setTesto(campo, std::to_string(n));
        return;
    }
    // Settled before the message opens. The answer decides only whether the decree's table is
    // shown; the count remains 2 either way.
    setTesto(campo, "2");
    const int risposta = os::messageBox().show(
        std::string(domanda) + kDomandaSchema,
        os::mb::YesNo | os::mb::Exclamation | os::mb::SystemModal, " Informazione");
    if (risposta == os::mb::Yes) mostraTabellaDM();
}

void UfAnuRami::SelCorsie_SpinUp() {
    spinCorsie(CampoRami::tbCorsieIngresso, 1, kTroppeCorsieIngresso);
}
void UfAnuRami::SelCorsie_SpinDown() {
    spinCorsie(CampoRami::tbCorsieIngresso, -1, kTroppeCorsieIngresso);
}
void UfAnuRami::SelCorsie2_SpinUp() {
    spinCorsie(CampoRami::tbCorsieUscita, 1, kTroppeCorsieUscita);
}
void UfAnuRami::SelCorsie2_SpinDown() {
    spinCorsie(CampoRami::tbCorsieUscita, -1, kTroppeCorsieUscita);
}

void UfAnuRami::cbDM_Click() {
    mostraTabellaDM();
}
void UfAnuRami::CmdDM_Click() {
    ApriDecretoPDF(os::handleOf(*this));
}
void UfAnuRami::cbHelp_Click() {
    ApriGuidaUtente(os::handleOf(*this));
}
void UfAnuRami::cbAnnulla_Click() {
    procedura_.annulla();
}

// Qt calls this when Escape is pressed in the dialog. The base version would just hide the page;
// here the wizard is cancelled as with the button.
void UfAnuRami::reject() {
    cbAnnulla_Click();
}

// Switches the conflict angle between locked and open to typing, with the box's enabled state as
// the only memory. The warning appears on opening; locking again is silent and leaves the typed
// value in the box.
void UfAnuRami::cmdBLOCCA_Click() {
    QLineEdit* angolo = caselle_.at(CampoRami::tbAngoloConflitto);
    if (angolo->isEnabled()) {
        angolo->setEnabled(false);
        cmdBLOCCA_->setVisible(true);
        cmdSBLOCCA_->setVisible(false);
        return;
    }
    angolo->setEnabled(true);
    cmdBLOCCA_->setVisible(false);
    cmdSBLOCCA_->setVisible(true);
    os::messageBox().show(
        "Attenzione! Il valore dell'angolo di conflitto calcolato da AnuloCAD sta per essere "
        "modificato manualmente.\nScelta sconsigliata! La verifica prestazionale potrebbe "
        "essere compromessa.",
        os::mb::OkOnly | os::mb::Critical | os::mb::SystemModal, kApplicazione);
}

// Changes visibility alone. The check buttons remain grey until abilitaConTuttiGliAssi enables
// them, even if the tick comes first.
void UfAnuRami::CheckBoxDM_Click() {
    const bool v = CheckBoxDM_->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{FrameDM_, ImageAnuDM_, tbControlloDMBETA_,
                                         tbControlloDMBETATot_, cbSuggerimento_, CheckBoxFVAL_})
        w->setVisible(v);
}

// Brings the red reminder, the partial preview and the axis options into line with the arm on
// show: an arm without axis shows the reminder and has neither preview nor options.
void UfAnuRami::statoAsse() {
    const bool asse = RamoConAsse(lbRamoNum());
    lbSelRamo_->setVisible(!asse);
    cbAnteprima_->setEnabled(asse);
    frmOpzioni_->setVisible(asse);
}

// Works in one direction: it enables when the last missing axis arrives and never disables. It may
// be called after every pick, since with an axis still missing it returns at once.
void UfAnuRami::abilitaConTuttiGliAssi() {
    if (!TuttiIRamiConAsse()) return;
    for (QPushButton* b :
         {cbAvanti_, tbControlloDMBETA_, cbSuggerimento_, cbAntTOT_, tbControlloDMBETATot_})
        b->setEnabled(true);
    MultiPage1_->setTabEnabled(2, true);
    MultiPage1_->setTabEnabled(3, true);
}

void UfAnuRami::cbPrec_Click() { vaiAlRamo(-1); }

void UfAnuRami::cbSucc_Click() { vaiAlRamo(+1); }

// Moves to the neighbouring arm, if there is one and the current arm's boxes can be stored. With 4
// arms, a step forward from arm 4 or back from arm 1 stores and loads nothing. A refusal by
// MemorizzaDatiRamo keeps the arm and its texts on show for correction.
void UfAnuRami::vaiAlRamo(int verso) {
    const int i = lbRamoNum();
    const int nuovo = i + verso;
    const bool esiste = verso < 0 ? i > 1 : i < stato().DatiGenerali.NumRami;
    if (esiste && MemorizzaDatiRamo(i)) {
        // Changed only once the old arm is stored: until then the number must match the texts in
        // the boxes. The refresh at the end reads it again.
        lbRamoNum_->setText(QString::number(nuovo));
        CaricaDatiRamo(nuovo);
        procedura_.ruolo().correggiSeparatori();
    }
    if (procedura_.ruolo().modifica)
        marcaRamo(lbRamoNum());
    else
        statoAsse();
}

void UfAnuRami::cbAsseRamo_Click() {
    auto& s = stato();
    const int i = lbRamoNum();
    s.StatoComando.bCancellaTesti = true;
    // The boxes are stored before the pick; if they are refused, the drawing is not touched and no
    // pick starts.
    if (!MemorizzaDatiRamo(i)) return;
    const auto& ruolo = procedura_.ruolo();
    const bool modifica = ruolo.modifica;
    // What the new axis replaces: the arm with its old axis group (and, in the
    // modification, every arm's drawing). Erased only once the new axis stands, so
    // that Escape leaves the arm, its axis and the page as they were.
    const std::string progetto = ruolo.pagine().nomeProgetto();
    std::vector<cad::Entity> vecchie;
    // Collected before the pick for a second reason: looked up afterwards, the search for this arm
    // could also find the axis just drawn, and the deletion would take it away with the old one.
    PassaOltre([&] { vecchie = EntitaDaCancellare(progetto, i, 0); });
    if (modifica)
        PassaOltre([&] {
            for (cad::Entity& e : EntitaDaCancellare(progetto, 10, 0))
                vecchie.push_back(e);
        });
    auto& e = s.EntitaRamo;
    // Copies of the references to the arm's current entities. DefinisciAsseRamo works on these
    // slots, so a pick given up half-way needs them to put the arm back.
    const cad::Line asse = e.LineaAsseRamo[i];
    const cad::Text testo = e.TestoRamo[i], nome = e.TestoNomeRamo[i];
    const cad::Line radiale = e.LineaRadialeRamo[i];
    try {
        SceltaNelDisegno(os::handleOf(*this), [&] {
            if (!DefinisciAsseRamo(i)) {
                // Escape at the prompts: back to the page with the arm as it was.
                e.LineaAsseRamo[i] = asse;
                e.TestoRamo[i] = testo;
                e.TestoNomeRamo[i] = nome;
                e.LineaRadialeRamo[i] = radiale;
                return;
            }
            for (cad::Entity& v : vecchie)
                PassaOltre([&] {
                    // In the modification the two searches can return the same entity twice, and
                    // the second time it is already erased. Each deletion has its own guard, so
                    // one entity the host refuses to delete does not save the rest.
                    if (!v.isErased()) v.Delete();
                });
            if (modifica) {
                // Marked before the record is attached: AttaccaRecordRotatoria receives only the
                // circle, so what concerns the arm must already stand in the shared state.
                s.DatiRamo.AsseModificato[i] = true;
                marcaRamo(i);
                PassaOltre([&] { AttaccaRecordRotatoria(s.EntitaAnello.CerchioEsterno); });
            }
            // The line's angle is in radians and the box shows whole degrees: an axis at pi/2
            // appears as 90.
            setTesto(CampoRami::tbAsseRamo,
                     TestoNumero(GradiInteri(s.EntitaRamo.LineaAsseRamo[i].Angle())));
            if (!modifica) {
                lbSelRamo_->setVisible(false);
                cbAnteprima_->setEnabled(true);
                frmOpzioni_->setVisible(true);
            }
            // This may have been the last arm without an axis, in which case the checks, the total
            // preview and the final button open now.
            abilitaConTuttiGliAssi();
            AccendiLayer(layer::AngoloConflitto, false);
        });
    } catch (const cad::ErroreHost&) {
        // A drawing without its ring: the page is back, the arm as the pick left it.
    }
}

// Moves the arm's existing axis by one step: rotazione chooses between RuotaRamo and
// VariaAngoloRamo, segno gives the sense. The user then looks at the result until a click in the
// drawing, after which the arm's boxes are reloaded.
void UfAnuRami::spin(bool rotazione, const char* segno) {
    auto& s = stato();
    const int i = lbRamoNum();
    // An arm without axis has nothing to move: nothing happens, nothing is marked.
    if (s.EntitaRamo.LineaAsseRamo[i].isErased()) return;
    mostraImmagini("vuota.gif");
    // A step that cannot be read counts as 5 degrees, the value the box starts with.
    const double passo = LeggiNumero(testo(CampoRami::txtStepAngolo)).value_or(5);
    const bool modifica = procedura_.ruolo().modifica;
    // The give-way triangles of the arm take the modification's tag.
    if (modifica) s.StatoComando.bModalitaModifica = true;
    std::string direzione;
    try {
        SceltaNelDisegno(os::handleOf(*this), [&] {
            if (rotazione)
                RuotaRamo(*this, i, segno, passo);
            else
                VariaAngoloRamo(*this, i, segno, passo);
            // With wrong parameters there is no new drawing to look at, so the closing click is
            // skipped. direzione then stays empty and the reloaded direction is kept.
            if (!s.StatoComando.bParametriErrati) {
                // Read here because CaricaDatiRamo below fills the boxes again from the stored
                // data and would lose the direction just reached.
                direzione = testo(CampoRami::tbAsseRamo);
                AttendiClicDiChiusura();
            }
        });
    } catch (const cad::ErroreHost&) {
        // A host call failed half-way: the page is back with what was drawn.
    }
    // Stands after the try block so that the mode is also left when a host call has failed.
    if (modifica) s.StatoComando.bModalitaModifica = false;
    CaricaDatiRamo(i);
    // The box and the arm keep the direction the axis now has, not the one stored before.
    if (!direzione.empty()) {
        setTesto(CampoRami::tbAsseRamo, direzione);
        // The state is brought level with the box; otherwise the next load of this arm would show
        // the old direction again.
        s.DatiRamo.AngoloAsseRamo[i] = cad::Value(direzione);
    }
    if (modifica) {
        // Also after a failure: the arm is drawn on its own axis from now on.
        s.DatiRamo.AsseModificato[i] = true;
        marcaRamo(i);
    } else if (rotazione) {
        // For a new roundabout only a rotation marks the axis as modified and writes the record; a
        // change of inclination does neither.
        s.DatiRamo.AsseModificato[i] = true;
        PassaOltre([&] { AttaccaRecordRotatoria(s.EntitaAnello.CerchioEsterno); });
    }
}

// The down arrow passes "+" and the up arrow "-", for inclination and rotation alike.
void UfAnuRami::SpinButtonAngolo_SpinDown() {
    spin(false, "+");
}
void UfAnuRami::SpinButtonAngolo_SpinUp() {
    spin(false, "-");
}
void UfAnuRami::SpinButtonRotazione_SpinDown() {
    spin(true, "+");
}
void UfAnuRami::SpinButtonRotazione_SpinUp() {
    spin(true, "-");
}

// The lower end holds at 1: from "1" the difference is 0 and max writes 1 again, so the axis
// always moves by at least one degree.
void UfAnuRami::SpinButton1_SpinDown() {
    const int n = NumeroDelPulsante(testo(CampoRami::txtStepAngolo), 5, 0, 11) - 1;
    setTesto(CampoRami::txtStepAngolo, std::to_string(std::max(n, 1)));
}

// The upper end holds at 10: from "10" the sum is 11 and min writes 10 again.
void UfAnuRami::SpinButton1_SpinUp() {
    const int n = NumeroDelPulsante(testo(CampoRami::txtStepAngolo), 5, 0, 11) + 1;
    setTesto(CampoRami::txtStepAngolo, std::to_string(std::min(n, 10)));
}

// Tabs 0 and 1 hold the arm's data, 2 and 3 the checks. On the checks the axis row and the options
// disappear and the mask takes the row's place in the layout.
void UfAnuRami::MultiPage1_Click() {
    const bool dati = MultiPage1_->currentIndex() < 2;
    for (QWidget* w : rigaAsse_)
        w->setVisible(dati);
    labelMASK_->setVisible(!dati);
    frmOpzioni_->setVisible(dati);
}

void UfAnuRami::InfoR1_Click() {
    mostraImmagini("R1.gif");
}
void UfAnuRami::InfoR2_Click() {
    mostraImmagini("R2.gif");
}

// Common way to the role's actions. An empty function means that the button does nothing in this
// role; calling it would throw. Only host errors are stopped here, so an action has to deal with
// any other exception itself.
void UfAnuRami::azione(const std::function<void(UfAnuRami&)>& a) {
    if (!a) return;
    try {
        a(*this);
    } catch (const cad::ErroreHost&) {
        // No exception reaches the event loop; the action's page comes back by itself.
    }
}

} // namespace anulo
