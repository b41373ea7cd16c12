/*
 * Runs the second of the wizard's three pages, where the ring's four measures, its lane count and
 * its centre are set. One class serves both the new design and the modification, and
 * ruolo().modifica decides wherever they differ. Text typed in the boxes becomes project data
 * through memorizzaEVerifica(), which the centre pick, the preview, the save and the step forward
 * all pass first. That gate needs page 1 to exist, because the ring's data are stored together
 * with what page 1 holds. In a new design, preview and forward stay disabled until a centre has
 * been picked.
 */
#include "design/pagina_anello.h"

#include "avvio/controlli.h"
#include "data/apri_documenti.h"
#include "data/campi_numerici.h"
#include "data/dati_pagine.h"
#include "data/filtro_tasti_qt.h"
#include "data/finestra_host.h"
#include "data/layer_sistema.h"
#include "data/numeri.h"
#include "data/progetto_file.h"
#include "data/schema_finestre.h"
#include "data/servizi_host.h"
#include "data/stato.h"
#include "design/consegna_progetto.h"
#include "design/immagini_progetto.h"
#include "design/pagina_generale.h"
#include "design/procedura.h"
#include "engine/anello_progetto.h"
#include "platform/cad/host_error.h"
#include "platform/os/file_dialogs.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "platform/os/qt_windows.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace anulo {

namespace {

// One row describes a box with its label, key limits, hint picture, measuring button and prompts.
// `inizio` fills the box at construction in both roles; only the value put back on leaving depends
// on the role.
struct CampoAnello {
    const char* nome;
    const char* etichetta;
    const char* inizio;
    const char* predefinito; // put back on leaving an empty box
    const char* predefinitoModifica; // the same on the modification's page
    int intere, decimali;
    const char* suggerimento; // picture file in Image
    const char* misura;
    const char* primoPunto;
    const char* secondoPunto;
};

// The row order is a contract: row k, caselle_[k], misure_[k] and Misura(k) all stand for the same
// measure. Moving a row without the enumeration would put values in the wrong box.
const CampoAnello kCampi[] = {
    {"tbDi", "Diametro inscritto", "70", "70", "50", 3, 2, "0c.gif", "cbDiametroInscritto",
     "Specificare diametro rotatoria (Primo punto): ",
     "Specificare diametro rotatoria (Secondo punto): "},
    {"tbLargCorsiaAnello", "Larghezza corsia anello", "7", "7", "6", 2, 2, "1c.gif", "cbLargCorsiaAnello",
     "Specificare larghezza corsia anello (Primo punto): ",
     "Specificare larghezza corsia anello (Secondo punto): "},
    {"tbLargFasciaVal", "Larghezza fascia valicabile", "1", "2", "1", 2, 2, "2c.gif", "cbLargFasciaVal",
     "Specificare larghezza fascia valicabile (Primo punto): ",
     "Specificare larghezza fascia valicabile (Secondo punto): "},
    {"tbLargBanchina", "Larghezza banchina", "1", "2", "1", 2, 2, "3c.gif", "cbLargBanchina",
     "Specificare larghezza banchina stradale (Primo punto): ",
     "Specificare larghezza banchina stradale (Secondo punto): "},
};

QPushButton* pulsante(const char* nome, const char* testo, const char* suggerimento) {
    auto* b = conNome(new QPushButton(QString::fromUtf8(testo)), nome);
    b->setToolTip(QString::fromUtf8(suggerimento));
    return b;
}

} // namespace

// The role is read once here to choose names, texts, button layout and size, so a page cannot
// change role after it is built.
UfAnuGEN1::UfAnuGEN1(Procedura& procedura) : PaginaProcedura(procedura) {
    const bool modifica = procedura_.ruolo().modifica;
    setObjectName(modifica ? "ufAnuGEN1_MODIFICA" : "ufAnuGEN1");
    // Registers the page with its role, where other code finds it; the destructor takes it out
    // again.
    procedura_.ruolo().pagine().anello = this;

    auto* Frame2 = conNome(new QGroupBox(" Geometria generale rotatoria "), "Frame2");
    auto* g = new QGridLayout(Frame2);
    for (int k = 0; k < 4; ++k) {
        const CampoAnello& c = kCampi[k];
        caselle_[k] = conNome(new QLineEdit(c.inizio), c.nome);
        caselle_[k]->setFixedWidth(70);
        caselle_[k]->installEventFilter(this);
        // Qt calls the filter installed last first, so the key filter sees an event before the
        // page's own eventFilter does.
        caselle_[k]->installEventFilter(new FiltroTastiNumerici(caselle_[k], c.intere, c.decimali));
        misure_[k] = conNome(new QToolButton, c.misura);
        misure_[k]->setIcon(Mirino());
        misure_[k]->setToolTip("Misura direttamente sul CAD la grandezza mediante due punti di selezione");
        g->addWidget(new QLabel(c.etichetta), k, 0);
        g->addWidget(caselle_[k], k, 1);
        g->addWidget(new QLabel("[m]"), k, 2);
        g->addWidget(misure_[k], k, 3);
        // `k` is captured by value: the loop variable is gone by the time the button is clicked.
        connect(misure_[k], &QToolButton::clicked, this, [this, k] { Misura_Click(Misura(k)); });
    }
    tbNumeroCorsie_ = conNome(new QLineEdit("1"), "tbNumeroCorsie");
    tbNumeroCorsie_->setFixedWidth(70);
    // The box cannot be typed in, so the user changes the count only with the two spin buttons,
    // which keep it between 1 and 4.
    tbNumeroCorsie_->setEnabled(false);
    QWidget* SelCorsie = PulsanteRotante("SelCorsie", "Imposta il numeri di corsie presenti sulla corona giratoria",
                                         SelCorsieSu, SelCorsieGiu);
    g->addWidget(new QLabel("Numero corsie anello"), 4, 0);
    g->addWidget(tbNumeroCorsie_, 4, 1);
    g->addWidget(SelCorsie, 4, 3);
    lbSelCentro = conNome(new QLabel(modifica ? "[Non modificato]" : "[Selezionare]"), "lbSelCentro");
    cbPuntoCentrale = conNome(new QToolButton, "cbPuntoCentrale");
    cbPuntoCentrale->setIcon(Mirino());
    cbPuntoCentrale->setToolTip(modifica ? "Seleziona direttamente sul CAD la nuova posizione del centro della rotatoria"
                                         : "Seleziona direttamente sul CAD la posizione del centro della rotatoria");
    g->addWidget(new QLabel("Punto centrale rotatoria"), 5, 0);
    g->addWidget(lbSelCentro, 5, 1, 1, 2);
    g->addWidget(cbPuntoCentrale, 5, 3);

    ImageRami3 = conNome(new QLabel, "ImageRami3");
    // The schemes and the ring's hint pictures share the side kLatoSchema, so the size of the
    // first scheme fits whatever mostraImmagine puts here.
    ImageRami3->setFixedSize(immagini::kSchemi[0].larghezzaPx(), immagini::kSchemi[0].altezzaPx());
    ImageRami3->setFrameShape(QFrame::Box);

    btSalva = pulsante("btSalva", "Salva dati", " Consente l'archiviazione dei dati della rotatoria su file ");
    cbAnteprima = pulsante("cbAnteprima", "Anteprima",
                           " Visualizza una anteprima della rotatoria in fase di progettazione ");
    cbAnteprima->setEnabled(false);
    cbAnnulla = pulsante("cbAnnulla", "Annulla", " Chiude l'applicazione ");
    cbHelp = pulsante("cbHelp", "?", " Avvia la guida AnuloCAD in formato PDF ");
    cbHelp->setFixedWidth(32);
    cbDM = pulsante("cbDM", "DM", " Visualizza la scheda e la documentazione D.M. 19.04.06 ");
    cbDM->setFixedWidth(40);
    cbIndietro = pulsante("cbIndietro", "< Indietro", " Torna alla sezione precedente ");
    cbAvanti = pulsante("cbAvanti", "Avanti >", " Passa alla sezione successiva ");
    cbAvanti->setDefault(true);
    // The modification's roundabout has a centre already: its ring can be
    // previewed, saved and redrawn at once.
    cbAvanti->setEnabled(modifica);
    cbAnteprima->setEnabled(modifica);

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(Frame2);
    auto* pulsanti = new QHBoxLayout;
    if (modifica) {
        // One row along the bottom: save and preview, then the page's own buttons.
        pulsanti->addWidget(btSalva);
        pulsanti->addWidget(cbAnteprima);
        pulsanti->addStretch();
        pulsanti->addWidget(cbAnnulla);
        pulsanti->addWidget(cbHelp);
        pulsanti->addWidget(cbDM);
        pulsanti->addWidget(cbIndietro);
        pulsanti->addWidget(cbAvanti);
    } else {
        auto* rigaSalva = new QHBoxLayout;
        rigaSalva->addWidget(btSalva);
        rigaSalva->addWidget(cbAnteprima);
        rigaSalva->addStretch();
        sinistra->addLayout(rigaSalva);
        pulsanti->addWidget(cbHelp);
        pulsanti->addWidget(cbDM);
        pulsanti->addStretch();
        pulsanti->addWidget(cbAnnulla);
        pulsanti->addWidget(cbIndietro);
        pulsanti->addWidget(cbAvanti);
    }
    sinistra->addStretch();
    auto* alto = new QHBoxLayout;
    alto->addLayout(sinistra, 1);
    alto->addWidget(ImageRami3, 0, Qt::AlignTop);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(alto);
    // This label is created only for the modification, so code that serves both roles has to check
    // the role before touching it.
    if (modifica) {
        lbNOTA = conNome(new QLabel("[Traslazione nuovo centro rotatoria eccessiva!]"), "lbNOTA");
        lbNOTA->setStyleSheet("color: rgb(192, 0, 0);");
        lbNOTA->setVisible(false);
        tutto->addWidget(lbNOTA);
    }
    tutto->addLayout(pulsanti);
    if (modifica) {
        // Tab order: forward, back, the frame's controls row by row as they stand
        // in it, then the other buttons.
        QList<QWidget*> ordine = {cbAvanti, cbIndietro};
        for (int k = 0; k < 4; ++k)
            ordine << caselle_[k] << misure_[k];
        ordine << tbNumeroCorsie_ << SelCorsieSu << SelCorsieGiu << cbPuntoCentrale;
        ordine << cbHelp << cbAnnulla << btSalva << cbAnteprima << cbDM;
        // Each call links one pair, and the chain follows from the overlaps: first to second,
        // second to third. Qt links only widgets of the same window, so this has to come after the
        // layouts have been joined to `tutto`, which makes the page their parent.
        for (qsizetype k = 1; k < ordine.size(); ++k)
            QWidget::setTabOrder(ordine[k - 1], ordine[k]);
    }
    // 9000 x 5100 twips; the modification's page 445.5 x 274.5 points.
    if (modifica)
        setFixedSize(594, 366);
    else
        setFixedSize(600, 340);

    connect(SelCorsieSu, &QToolButton::clicked, this, [this] { SelCorsie_SpinUp(); });
    connect(SelCorsieGiu, &QToolButton::clicked, this, [this] { SelCorsie_SpinDown(); });
    connect(cbPuntoCentrale, &QToolButton::clicked, this, [this] { cbPuntoCentrale_Click(); });
    connect(cbAnteprima, &QPushButton::clicked, this, [this] { cbAnteprima_Click(); });
    connect(btSalva, &QPushButton::clicked, this, [this] { btSalva_Click(); });
    connect(cbDM, &QPushButton::clicked, this, [this] { cbDM_Click(); });
    connect(cbHelp, &QPushButton::clicked, this, [this] { cbHelp_Click(); });
    connect(cbIndietro, &QPushButton::clicked, this, [this] { cbIndietro_Click(); });
    connect(cbAnnulla, &QPushButton::clicked, this, [this] { cbAnnulla_Click(); });
    connect(cbAvanti, &QPushButton::clicked, this, [this] { cbAvanti_Click(); });
}

// The entry is emptied only if it still points to this page; a page registered later in its place
// stays registered.
UfAnuGEN1::~UfAnuGEN1() {
    auto& pagine = procedura_.ruolo().pagine();
    if (pagine.anello == this) pagine.anello = nullptr;
}

// The accessors pass the text as it stands, without turning it into a number or checking it; the
// checks belong to memorizzaEVerifica().
std::string UfAnuGEN1::tbDi() const { return caselle_[Di]->text().toStdString(); }
void UfAnuGEN1::setTbDi(const std::string& t) { caselle_[Di]->setText(TestoQt(t)); }
std::string UfAnuGEN1::tbLargCorsiaAnello() const { return caselle_[LargCorsiaAnello]->text().toStdString(); }
void UfAnuGEN1::setTbLargCorsiaAnello(const std::string& t) { caselle_[LargCorsiaAnello]->setText(TestoQt(t)); }
std::string UfAnuGEN1::tbLargFasciaVal() const { return caselle_[LargFasciaVal]->text().toStdString(); }
void UfAnuGEN1::setTbLargFasciaVal(const std::string& t) { caselle_[LargFasciaVal]->setText(TestoQt(t)); }
std::string UfAnuGEN1::tbLargBanchina() const { return caselle_[LargBanchina]->text().toStdString(); }
void UfAnuGEN1::setTbLargBanchina(const std::string& t) { caselle_[LargBanchina]->setText(TestoQt(t)); }
std::string UfAnuGEN1::tbNumeroCorsie() const { return tbNumeroCorsie_->text().toStdString(); }
void UfAnuGEN1::setTbNumeroCorsie(const std::string& t) { tbNumeroCorsie_->setText(TestoQt(t)); }

// immagine_ keeps the path as it was asked for, not the translated one. A file that cannot be
// loaded gives a null pixmap, which leaves the label blank.
void UfAnuGEN1::mostraImmagine(const std::string& file) {
    immagine_ = file;
    ImageRami3->setPixmap(QPixmap(TestoQt(os::nativePicturePath(file))));
}

// The file name carries the arm count from page 1: "4" gives "Image\_4_.gif". With no page 1 the
// name becomes "Image\__.gif".
void UfAnuGEN1::mostraSchema() {
    const PaginaGenerale* p1 = procedura_.ruolo().pagine().generale;
    mostraImmagine(stato().Ambiente.PercorsoApp + "Image\\_" + (p1 ? p1->tbNumRami() : "") + "_.gif");
}

void UfAnuGEN1::UserForm_Initialize() {
    setWindowTitle(TestoQt(procedura_.ruolo().titolo + "   FASE 2 di 3"));
    mostraSchema();
    procedura_.ruolo().correggiSeparatori();
}

// Repeats the scheme and the caption at each showing, because the arm count and the project name
// belong to page 1 and may have changed since this page was built. A project called "prova" ends
// the caption with "[prova.anu]".
void UfAnuGEN1::UserForm_Activate() {
    ContrLayer();
    procedura_.ruolo().correggiSeparatori();
    mostraSchema();
    const PaginaGenerale* p1 = procedura_.ruolo().pagine().generale;
    // The modification's caption has two blanks before "FASE".
    const char* fase = procedura_.ruolo().modifica ? "  FASE 2 di 3  [" : "   FASE 2 di 3  [";
    setWindowTitle(TestoQt(procedura_.ruolo().titolo + fase + (p1 ? p1->tbNomeProg() : "") + ".anu]"));
}

// UserForm_Activate() is called by hand once the window is up, so showing the page by another
// route would skip the refresh of caption and scheme.
void UfAnuGEN1::mostra() {
    const auto h = os::handleOf(*this);
    os::windowList().show(h, os::ShowMode::Modeless, 0);
    OnTop(h, true);
    UserForm_Activate();
}

// The page only watches these events: they go on to the base class, so the box still handles its
// own click and loss of focus. Returning true here would swallow them.
bool UfAnuGEN1::eventFilter(QObject* oggetto, QEvent* evento) {
    for (int k = 0; k < 4; ++k) {
        if (oggetto != caselle_[k]) continue;
        if (evento->type() == QEvent::FocusOut) Casella_Exit(Misura(k));
        if (evento->type() == QEvent::MouseButtonPress) Casella_MouseDown(Misura(k));
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Qt also sends FocusOut when the whole window loses activation, so an emptied box is refilled
// then too. An apron box left empty becomes 2 in a new design and 1 in a modification.
void UfAnuGEN1::Casella_Exit(Misura m) {
    const std::string testo = caselle_[m]->text().toStdString();
    const std::string nuovo = ControllaValoreNullo(
        testo, procedura_.ruolo().modifica ? kCampi[m].predefinitoModifica : kCampi[m].predefinito);
    // Unchanged text is not written back, since setText would move the cursor and clear the undo
    // history.
    if (nuovo != testo) caselle_[m]->setText(TestoQt(nuovo));
}

// Only a mouse press brings up the hint; reaching the box with Tab leaves the picture as it is.
// The hint stays until another box is clicked or mostraSchema() runs.
void UfAnuGEN1::Casella_MouseDown(Misura m) {
    mostraImmagine(stato().Ambiente.PercorsoApp + "Image\\" + kCampi[m].suggerimento);
}

void UfAnuGEN1::Misura_Click(Misura m) {
    misuraInCasella(*caselle_[m], kCampi[m].primoPunto, kCampi[m].secondoPunto);
}

// Storing comes before checking, because VerificaDatiAnello() takes no arguments and can only look
// at data already stored. A false result therefore does not mean that nothing was written: the
// values may be stored and have failed the check.
bool UfAnuGEN1::memorizzaEVerifica() {
    const auto& ruolo = procedura_.ruolo();
    const PaginaGenerale* p1 = ruolo.pagine().generale;
    if (!p1) return false;
    if (!MemorizzaDatiAnello(*this, *p1, ruolo.preparaRecord)) return false;
    return VerificaDatiAnello();
}

// The measures are stored first because the ring is redrawn as soon as the centre is known. The
// modification leaves for its own procedure before any of the steps below.
void UfAnuGEN1::cbPuntoCentrale_Click() {
    if (!memorizzaEVerifica()) return;
    if (procedura_.ruolo().modifica) return puntoCentraleModifica();
    const auto& ruolo = procedura_.ruolo();
    // The lambda captures locals by reference, so it must have finished by the time this method
    // returns.
    SceltaNelDisegno(os::handleOf(*this), [&] {
        const auto centro = ChiediFinoARisposta([] {
            return stato().SessioneCAD.AcadDoc.Utility().GetPoint(
                "Selezionare il punto centrale della rotatoria: ");
        });
        // Escape: back to the page with nothing changed.
        if (!centro) return;
        // Only the plan position is kept: a point picked at (120.5, 80, 3.2) becomes the centre
        // (120.5, 80, 0).
        stato().DatiAnello.CentroRotatoria = {centro->x, centro->y, 0};
        lbSelCentro->setText(" ");
        lbSelCentro->setStyleSheet("color: rgb(0, 255, 0);");
        cbAnteprima->setEnabled(true);
        cbAvanti->setEnabled(true);
        RidisegnaAnello(ruolo.cancella);
        // Once a centre is picked, page 1 cannot be reached again.
        cbIndietro->setEnabled(false);
    });
}

void UfAnuGEN1::cbAnteprima_Click() {
    if (!memorizzaEVerifica()) return;
    auto& s = stato();
    SceltaNelDisegno(os::handleOf(*this), [&] {
        // The flag has to be up before the redraw and stay up until the closing click, so that the
        // whole preview runs under it.
        s.StatoComando.bAnteprima = true;
        if (procedura_.ruolo().modifica)
            ridisegnaAnelloModifica();
        else
            RidisegnaAnello(procedura_.ruolo().cancella);
        // Any point, or Escape, ends the preview.
        if (!s.StatoComando.bParametriErrati) AttendiClicDiChiusura();
        s.StatoComando.bAnteprima = false;
    });
    // Lowered a second time outside the lambda, so the flag does not stay up if the lambda was not
    // run to its end.
    s.StatoComando.bAnteprima = false;
}

// From 1 the count goes to 2 and the notice appears. From 4 the sum is 5, cut back to 4, and the
// notice appears again, since the test looks at the count and not at whether it changed.
void UfAnuGEN1::SelCorsie_SpinUp() {
    int n = NumeroDelPulsante(tbNumeroCorsie(), 0, 0, 4) + 1;
    if (n > 4) n = 4;
    setTbNumeroCorsie(std::to_string(n));
    if (n > 1) {
        const int risposta = os::messageBox().show(
            "Attenzione! Corone giratorie con più di una corsia veicolare non rispondo alle prescrizioni "
            "del D.M. 19.04.06.\nVisualizzare addesso lo schema riassuntivo della geometria della "
            "rotatoria richiesto dal D.M.?",
            4148, " Informazione");
        if (risposta == os::mb::Yes) cbDM_Click();
    }
}

// At 1 the difference is 0 and is raised back to 1, so a ring has at least one lane.
void UfAnuGEN1::SelCorsie_SpinDown() {
    int n = NumeroDelPulsante(tbNumeroCorsie(), 2, 0, 5) - 1;
    if (n < 1) n = 1;
    setTbNumeroCorsie(std::to_string(n));
}

void UfAnuGEN1::cbDM_Click() {
    mostraTabellaDM();
}

void UfAnuGEN1::btSalva_Click() {
    if (!memorizzaEVerifica()) return;
    // `p1` needs no null test here: memorizzaEVerifica() has already returned false if page 1 is
    // absent.
    const PaginaGenerale* p1 = procedura_.ruolo().pagine().generale;
    const std::string percorso = DialogoSalvaProgetto(p1->tbNomeProg(), os::handleOf(*this));
    // An empty path means no file was chosen. Nothing is written to disk, but the ring's data
    // stored by the check above stay stored.
    if (percorso.empty()) return;
    auto pagine = procedura_.pagineProgetto();
    SalvaDatiFile(percorso, pagine);
}

void UfAnuGEN1::cbHelp_Click() {
    ApriGuidaUtente(os::handleOf(*this));
}

// The page is hidden and not closed, so what was typed in it is still there while page 1 is on
// screen.
void UfAnuGEN1::cbIndietro_Click() {
    hide();
    procedura_.ruolo().correggiSeparatori();
    UfAnuGen& p1 = procedura_.pagina1();
    os::windowList().show(os::handleOf(p1), os::ShowMode::Modeless, 0);
    OnTop(os::handleOf(p1), true);
}

void UfAnuGEN1::cbAnnulla_Click() {
    procedura_.annulla();
}

// The separators are corrected before memorizzaEVerifica() reads the boxes, so the stored values
// come from the corrected text. In a new design the step then depends on apriPaginaRami, which may
// be unset.
void UfAnuGEN1::cbAvanti_Click() {
    const auto& ruolo = procedura_.ruolo();
    ruolo.correggiSeparatori();
    if (!memorizzaEVerifica()) return;
    if (ruolo.modifica) return avantiModifica();
    if (!ruolo.apriPaginaRami) return; // no arm page yet: the page stays
    hide();
    // The page is hidden before the next one opens. If the arm page reports that it did not open,
    // mostra() brings this one back, with its caption and scheme refreshed, so the user is not
    // left without a window.
    if (!ruolo.apriPaginaRami()) mostra();
}

} // namespace anulo
