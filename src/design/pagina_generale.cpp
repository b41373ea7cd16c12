/*
 * Builds and drives the wizard's first page in one of two roles, a new roundabout or the
 * modification of a picked one, as ruolo().modifica says. The widgets' texts are the working copy
 * of the general data: UserForm_Initialize, which the constructor does not call, fills them from
 * the defaults or from the modification's work file. A change of the arm count then runs
 * tbNumRami_Change, which brings toponym boxes, scheme picture and defaults into line. The forward
 * button checks the texts, stores them through MemorizzaDatiGenerali and hands over to page 2; a
 * refused check leaves the page open with nothing stored.
 */
#include "design/pagina_generale.h"

#include "avvio/controlli.h"
#include "data/apri_documenti.h"
#include "data/cancella_rotatoria.h"
#include "data/dati_pagine.h"
#include "data/finestra_host.h"
#include "data/layer_sistema.h"
#include "data/progetto_file.h"
#include "data/schema_finestre.h"
#include "data/servizi_host.h"
#include "data/stato.h"
#include "data/testi.h"
#include "data/xdata_rotatoria.h"
#include "design/immagini_progetto.h"
#include "design/pagina_anello.h"
#include "design/procedura.h"
#include "design/selezione_rotatoria.h"
#include "platform/cad/host_error.h"
#include "platform/os/clock.h"
#include "platform/os/file_dialogs.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "platform/os/qt_windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace anulo {

namespace {

constexpr int kInformazione = os::mb::Exclamation | os::mb::SystemModal; // 4144

// The literals are UTF-8 and go through fromUtf8 so that accented letters such as the one in
// "Località" survive. A null suggerimento means a box without tooltip.
QLineEdit* casella(const QString& nome, const char* testo, const char* suggerimento) {
    auto* c = conNome(new QLineEdit(QString::fromUtf8(testo)), nome);
    if (suggerimento) c->setToolTip(QString::fromUtf8(suggerimento));
    return c;
}

} // namespace

UfAnuGen::UfAnuGen(Procedura& procedura) : PaginaProcedura(procedura) {
    // The layout and the disabled boxes are settled once here from the role, while the handlers
    // ask the role again at each call.
    const bool modifica = procedura_.ruolo().modifica;
    setObjectName(modifica ? "ufAnuGen_MODIFICA" : "ufAnuGen");
    // The role reaches the page through this plain pointer, which owns nothing; the destructor
    // takes it back.
    procedura_.ruolo().pagine().generale = this;

    Frame1 = conNome(new QGroupBox(" Dati - Generali "), "Frame1");
    tbNumRami_ = casella("tbNumRami", "3", nullptr);
    tbNumRami_->setFixedWidth(40);
    // PulsanteRotante creates the two arrow buttons and returns them through its last two
    // arguments, so SelRamiSu and SelRamiGiu are valid from here on and can be connected below.
    QWidget* SelRami =
        PulsanteRotante("SelRami", "Definisce il numero di rami della rotatoria", SelRamiSu, SelRamiGiu);
    tbLocalita_ = casella(QString::fromUtf8("tbLocalità"), "", "Località ");
    tbComune_ = casella("tbComune", "Comune di", " Comune ");
    tbNomeProg_ = casella("tbNomeProg", "Progetto_", " Nome del progetto ");
    // Lets eventFilter see the keys typed in the name, so that the window title follows them.
    tbNomeProg_->installEventFilter(this);

    auto* g1 = new QGridLayout(Frame1);
    g1->addWidget(new QLabel("Numero rami interferenti"), 0, 0);
    auto* rigaRami = new QHBoxLayout;
    rigaRami->addWidget(tbNumRami_);
    rigaRami->addWidget(SelRami);
    rigaRami->addStretch();
    g1->addLayout(rigaRami, 0, 1);
    g1->addWidget(new QLabel(QString::fromUtf8("Locatità")), 1, 0);
    g1->addWidget(tbLocalita_, 1, 1);
    g1->addWidget(new QLabel("Comune"), 2, 0);
    g1->addWidget(tbComune_, 2, 1);
    g1->addWidget(new QLabel("Nome progetto"), 3, 0);
    g1->addWidget(tbNomeProg_, 3, 1);

    ImageAnu = conNome(new QLabel, "ImageAnu");
    ImageAnu->setToolTip("Schema funzionale rotatoria");
    ImageAnu->setFixedSize(immagini::kSchemi[0].larghezzaPx(), immagini::kSchemi[0].altezzaPx());
    ImageAnu->setFrameShape(QFrame::Box);

    Frame2 = conNome(new QGroupBox(" Toponomastica rotatoria "), "Frame2");
    auto* g2 = new QGridLayout(Frame2);
    // Both arrays have eight slots and slot 0 stays null, so that the index is the arm's number.
    // Arm 1 gets letter A and arm 7 letter G: for i = 3, 'A' + 3 - 1 is C.
    for (int i = 1; i <= 7; ++i) {
        const QChar lettera('A' + i - 1);
        lbRamo[i] = conNome(new QLabel(QString("Ingresso %1").arg(lettera)), QString("lbRamo%1").arg(i));
        tbDescrRamo_[i] =
            conNome(new QLineEdit(QString("Ramo %1").arg(lettera)), QString("tbDescrRamo%1").arg(i));
        tbDescrRamo_[i]->setToolTip(QString(" Toponomastica ingresso %1 ").arg(lettera));
        g2->addWidget(lbRamo[i], i - 1, 0);
        g2->addWidget(tbDescrRamo_[i], i - 1, 1);
    }

    cbCaricaDati = conNome(new QPushButton("Carica dati"), "cbCaricaDati");
    cbCaricaDati->setToolTip(" Consente il caricamento dei dati da una rotatoria esistente su file ");
    cbAnnulla = conNome(new QPushButton("Annulla"), "cbAnnulla");
    cbAnnulla->setToolTip(" Chiude l'applicazione ");
    cbHelp = conNome(new QPushButton("?"), "cbHelp");
    cbHelp->setToolTip(" Avvia la guida AnuloCAD in formato PDF ");
    cbHelp->setFixedWidth(32);
    cbAvanti = conNome(new QPushButton("Avanti >"), "cbAvanti");
    cbAvanti->setToolTip(" Passa alla sezione successiva ");
    cbAvanti->setDefault(true);

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(Frame1);
    sinistra->addWidget(Frame2);
    if (modifica) {
        // The name and the arm count are the picked roundabout's; nothing is loaded here.
        tbNumRami_->setEnabled(false);
        tbNomeProg_->setEnabled(false);
        cbCaricaDati->setEnabled(false);
        auto* Frame3 = conNome(new QGroupBox("Sapevi che..."), "Frame3");
        auto* Label5 =
            conNome(new QLabel("ANULO CAD puoi modificare la rotatoria con un semplice click?"), "Label5");
        Label5->setWordWrap(true);
        (new QVBoxLayout(Frame3))->addWidget(Label5);
        sinistra->addWidget(Frame3);
        sinistra->addStretch();
    }
    auto* alto = new QHBoxLayout;
    alto->addLayout(sinistra, 1);
    alto->addWidget(ImageAnu, 0, Qt::AlignTop);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cbCaricaDati);
    pulsanti->addStretch();
    pulsanti->addWidget(cbHelp);
    pulsanti->addWidget(cbAnnulla);
    pulsanti->addWidget(cbAvanti);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(alto);
    tutto->addLayout(pulsanti);
    // 9000 x 6000 twips; the modification's page 441.8 x 416.2 points.
    if (modifica)
        setFixedSize(589, 555);
    else
        setFixedSize(600, 400);

    // Connected after the box got its initial "3", so building the page does not run the handler.
    // From here on a change made by program, such as setTbNumRami, runs it just as typing does.
    connect(tbNumRami_, &QLineEdit::textChanged, this, [this] { tbNumRami_Change(); });
    connect(SelRamiSu, &QToolButton::clicked, this, [this] { SelRami_SpinUp(); });
    connect(SelRamiGiu, &QToolButton::clicked, this, [this] { SelRami_SpinDown(); });
    connect(cbAvanti, &QPushButton::clicked, this, [this] { cbAvanti_Click(); });
    connect(cbCaricaDati, &QPushButton::clicked, this, [this] { cbCaricaDati_Click(); });
    connect(cbAnnulla, &QPushButton::clicked, this, [this] { cbAnnulla_Click(); });
    connect(cbHelp, &QPushButton::clicked, this, [this] { cbHelp_Click(); });
}

UfAnuGen::~UfAnuGen() {
    auto& pagine = procedura_.ruolo().pagine();
    // Cleared only while it still points here: if another page has registered itself meanwhile,
    // its pointer must survive the end of this one.
    if (pagine.generale == this) pagine.generale = nullptr;
}

void UfAnuGen::setCaption(const std::string& testo) { setWindowTitle(TestoQt(testo)); }
std::string UfAnuGen::tbNumRami() const { return tbNumRami_->text().toStdString(); }
void UfAnuGen::setTbNumRami(const std::string& testo) { tbNumRami_->setText(TestoQt(testo)); }
std::string UfAnuGen::tbLocalita() const { return tbLocalita_->text().toStdString(); }
void UfAnuGen::setTbLocalita(const std::string& testo) { tbLocalita_->setText(TestoQt(testo)); }
std::string UfAnuGen::tbComune() const { return tbComune_->text().toStdString(); }
void UfAnuGen::setTbComune(const std::string& testo) { tbComune_->setText(TestoQt(testo)); }
std::string UfAnuGen::tbNomeProg() const { return tbNomeProg_->text().toStdString(); }
void UfAnuGen::setTbNomeProg(const std::string& testo) { tbNomeProg_->setText(TestoQt(testo)); }
// Valid arms are 1 to 7. at() throws for a larger or negative number, but 0 passes its check and
// meets the null pointer of the unused slot, so callers must not pass it.
std::string UfAnuGen::tbDescrRamo(int ramo) const {
    return tbDescrRamo_.at(static_cast<std::size_t>(ramo))->text().toStdString();
}
void UfAnuGen::setTbDescrRamo(int ramo, const std::string& testo) {
    tbDescrRamo_.at(static_cast<std::size_t>(ramo))->setText(TestoQt(testo));
}

// The title is rebuilt from the name box at each call. With the name Progetto_ a new roundabout
// shows [Progetto_.anu], a modification [Progetto_] without extension and with one blank less
// before FASE.
void UfAnuGen::impostaTitolo() {
    if (procedura_.ruolo().modifica)
        setCaption(procedura_.ruolo().titolo + "  FASE 1 di 3  [" + tbNomeProg() + "]");
    else
        setCaption(procedura_.ruolo().titolo + "   FASE 1 di 3  [" + tbNomeProg() + ".anu]");
}

// Has to run before the page is shown. In the modification the loader's result goes to
// datiCaricati_ and the setup continues even if it is false, so whoever opens the page has to ask
// datiCaricati() first.
void UfAnuGen::UserForm_Initialize() {
    if (procedura_.ruolo().modifica) {
        auto pagine = procedura_.pagineProgetto();
        datiCaricati_ = LeggiDatiFileANU_MODIFICA(pagine);
        AbilitaCampiRami();
        // A layer the host refuses to change stays as it is.
        PassaOltre([] { ContrLayerQix(); });
        impostaTitolo();
        return;
    }
    // Set before the defaults are applied: if they change the count box, tbNumRami_Change runs at
    // once and reads this flag to decide about the title.
    stato().StatoComando.bNuovoProgetto = true;
    auto pagine = procedura_.pagineProgetto();
    AggiornaDatiDefault(pagine);
    AbilitaCampiRami();
    ContrLayer();
    // Comes last because the defaults' loader writes a caption of its own, which this one
    // replaces.
    impostaTitolo();
}

// Every show puts the page on top again, also when it comes back after having been hidden.
void UfAnuGen::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    OnTop(os::handleOf(*this), true);
}

bool UfAnuGen::eventFilter(QObject* oggetto, QEvent* evento) {
    // On the release of the key the box already holds the typed character, so the title gets the
    // whole name; at the key press it would lag one letter behind. The event is not consumed.
    if (oggetto == tbNomeProg_ && evento->type() == QEvent::KeyRelease) impostaTitolo();
    return QDialog::eventFilter(oggetto, evento);
}

// Runs at every change of the count box, whether typed, pasted, stepped by the arrows or set by
// program. An empty text is tolerated, an unreadable one is rolled back, one out of range is
// clamped, and a count from 3 to 7 is stored and applied. Clamping 9, for instance, writes "7",
// which enters here again and is then stored.
void UfAnuGen::tbNumRami_Change() {
    const std::string testo = tbNumRami();
    if (testo.empty()) return; // the user is typing the count again
    const auto n = NumeroRamiScritto(testo);
    if (!n) {
        // A letter typed or a text pasted: nothing is stored, the count stays.
        os::messageBox().show("Il 'numero rami' deve essere un numero intero da 3 a 7.", kInformazione,
                              " Attenzione");
        // This write runs the handler once more, now with the last stored count, and that inner
        // call restores the page's state; nothing is left to do after it.
        setTbNumRami(ultimoNumRami_);
        return;
    }
    if (*n > 7 || *n < 3) {
        // Writing the box runs this handler again with the clamped count.
        setTbNumRami(*n > 7 ? "7" : "3");
        return;
    }
    // Remembered only past the range check, so that a later slip brings back this count and not
    // the slip itself.
    ultimoNumRami_ = testo;
    AbilitaCampiRami();
    auto pagine = procedura_.pagineProgetto();
    AggiornaDatiDefault(pagine);
    // The defaults' loader writes the caption with the default project's name:
    // the page keeps its own, with the name typed.
    if (stato().StatoComando.bNuovoProgetto) impostaTitolo();
}

// Acts on a single digit from 3 to 7 and otherwise leaves boxes and picture as they are. With "5"
// the toponym boxes 3 to 5 are enabled, 6 and 7 greyed, and the picture becomes _5_.gif. The loop
// starts at 3 because no accepted count ever disables arms 1 and 2.
void UfAnuGen::AbilitaCampiRami() {
    const std::string testo = tbNumRami();
    if (testo.size() != 1 || testo[0] < '3' || testo[0] > '7') return;
    const int n = testo[0] - '0';
    // The colours come from the application's palette and not from the boxes' own, which earlier
    // passes have already altered; otherwise a box greyed once could not get its normal background
    // back.
    const QPalette tavolozza = QApplication::palette();
    for (int k = 3; k <= 7; ++k) {
        const bool attivo = k <= n;
        QPalette casella = tbDescrRamo_[k]->palette();
        casella.setColor(QPalette::Base, attivo ? tavolozza.color(QPalette::Base)
                                                : tavolozza.color(QPalette::Disabled, QPalette::Text));
        // On that grey the disabled text would vanish: it keeps the ordinary text colour,
        // so the toponym of a missing arm still reads.
        casella.setColor(QPalette::Disabled, QPalette::Text,
                         tavolozza.color(QPalette::Active, QPalette::Text));
        tbDescrRamo_[k]->setPalette(casella);
        tbDescrRamo_[k]->setEnabled(attivo);
        QPalette etichetta = lbRamo[k]->palette();
        etichetta.setColor(QPalette::WindowText, attivo ? tavolozza.color(QPalette::ToolTipText)
                                                        : tavolozza.color(QPalette::Disabled, QPalette::Text));
        lbRamo[k]->setPalette(etichetta);
    }
    // immagine_ keeps the path with the program's own name and backslashes, which
    // immagineMostrata() returns; the file actually read is the one nativePicturePath derives from
    // it.
    immagine_ = stato().Ambiente.PercorsoApp + "Image\\_" + testo + "_.gif";
    ImageAnu->setPixmap(QPixmap(TestoQt(os::nativePicturePath(immagine_))));
}

// No upper limit is tested here: from 7 the box receives "8" and tbNumRami_Change brings it back
// to "7". A text that is not a count is left alone.
void UfAnuGen::SelRami_SpinUp() {
    if (procedura_.ruolo().modifica) return; // the arm count is the picked roundabout's
    if (const auto n = NumeroRamiScritto(tbNumRami())) setTbNumRami(std::to_string(*n + 1));
}

// The lower limit works the same way: from 3 the box receives "2" and the change handler writes
// "3" again.
void UfAnuGen::SelRami_SpinDown() {
    if (procedura_.ruolo().modifica) return;
    if (const auto n = NumeroRamiScritto(tbNumRami())) setTbNumRami(std::to_string(*n - 1));
}

// The texts a project file and a record keep: what they could not take back
// is refused here, with one line per text.
bool UfAnuGen::testiValidi() {
    std::vector<std::string> toponimi;
    const auto n = NumeroRamiScritto(tbNumRami());
    // With a readable count only the arms the roundabout has are checked: for 4, the toponyms 1 to
    // 4, so a leftover text in a disabled box cannot block the page. Without a count all seven are
    // checked.
    for (int i = 1; i <= (n ? std::clamp(*n, 1, 7) : 7); ++i)
        toponimi.push_back(tbDescrRamo(i));
    const auto motivi = TestiProgettoNonValidi(tbLocalita(), tbComune(), toponimi);
    if (motivi.empty()) return true;
    std::string testo;
    for (const std::string& m : motivi)
        testo += (testo.empty() ? "" : "\n") + m + ".";
    os::messageBox().show(testo, kInformazione, " Informazione");
    return false;
}

// All refusals come before MemorizzaDatiGenerali, and hiding the page comes after it, so that a
// stop at any point leaves the user on this page with the texts still there to correct.
void UfAnuGen::cbAvanti_Click() {
    const auto& ruolo = procedura_.ruolo();
    if (ruolo.modifica) {
        // The name comes from the drawing; page 2's forward erases the old roundabout.
        if (!testiValidi()) return;
        if (!MemorizzaDatiGenerali(*this, ruolo.preparaRecord)) return;
        hide();
        // Lets the hiding take effect on the screen before page 2 appears.
        os::runPendingEvents();
        procedura_.pagina2().mostra();
        return;
    }
    // Tested before the other name rules so that an empty or blank name gets this plain message.
    if (SenzaSpazi(tbNomeProg()).empty()) {
        os::messageBox().show("Il campo Nome Progetto è obbligatorio!", kInformazione, " Informazione");
        return;
    }
    // "Modifica rotatoria" refuses a record with such a name: a roundabout
    // drawn under it could never be modified or recovered.
    if (std::string motivo = MotivoNomeProgettoNonValido(tbNomeProg()); !motivo.empty()) {
        // The reason is made the start of a sentence. The cast to unsigned char is needed because
        // toupper is undefined for negative values, which a char holding part of an accented
        // letter can have. The string is not empty here, so index 0 exists.
        motivo[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(motivo[0])));
        os::messageBox().show(motivo + ".", kInformazione, " Informazione");
        return;
    }
    // Checked again although the change handler guards the box, because that handler accepts an
    // empty text: a user who deletes the digit and presses forward arrives here.
    const auto n = NumeroRamiScritto(tbNumRami());
    if (!n || *n < 3 || *n > 7) {
        os::messageBox().show("Il 'numero rami' deve essere un numero intero da 3 a 7.", kInformazione,
                              " Attenzione");
        return;
    }
    if (!testiValidi()) return;
    // A roundabout of the same name already drawn would be erased: the user decides.
    if (RotatoriaNelDisegno(tbNomeProg())) {
        // The second button, No, is the default, so pressing Enter without reading does not give
        // up the existing roundabout. Any answer but Yes returns with nothing stored or erased.
        const int risposta = os::messageBox().show(
            "Nel disegno è già presente una rotatoria del progetto \"" + tbNomeProg() +
                "\".\nProseguendo sarà cancellata e sostituita dalla nuova (le copie di riserva restano).\n\n"
                "Proseguire?",
            os::mb::YesNo | os::mb::Question | os::mb::DefaultButton2 | os::mb::SystemModal,
            " Informazione");
        if (risposta != os::mb::Yes) return;
    }
    if (!MemorizzaDatiGenerali(*this, ruolo.preparaRecord)) return;
    hide();
    // Erasing waits until the data are stored: had MemorizzaDatiGenerali refused them, the old
    // drawing would still be there.
    ruolo.cancella(9, 0);
    os::runPendingEvents();
    procedura_.pagina2().mostra();
}

void UfAnuGen::cbCaricaDati_Click() {
    os::FileDialogRequest r;
    r.title = "Carica progetto rotatoria";
    r.filter = "File dati rotatoria (.anu)|*.anu";
    r.defaultExtension = "anu";
    r.fileName = "*.anu";
    r.initialFolder = CartellaProgetti();
    r.owner = os::handleOf(*this);
    const std::string percorso = os::fileDialogs().openFile(r);
    if (percorso.empty()) return; // cancelled: the page stays as it was
    auto& s = stato();
    const bool primaNuovo = s.StatoComando.bNuovoProgetto;
    // Lowered before the load because the loader writes into this page: with the flag down, a
    // change of the count box leaves the caption to the loader instead of rebuilding it. The
    // former value is put back if the load fails.
    s.StatoComando.bNuovoProgetto = false;
    auto pagine = procedura_.pagineProgetto();
    if (!LeggiDatiFile(percorso, pagine)) {
        s.StatoComando.bNuovoProgetto = primaNuovo; // nothing was loaded
        return;
    }
    // The path is recorded only after a successful load, so a failed one keeps the previous
    // project file.
    s.DatiGenerali.FileProgetto = percorso;
    // Keeps the rollback text in step with the loaded project: after a file with 5 arms, a letter
    // typed in the count brings back 5.
    ultimoNumRami_ = tbNumRami();
}

void UfAnuGen::cbHelp_Click() {
    ApriGuidaUtente(os::handleOf(*this));
}

void UfAnuGen::cbAnnulla_Click() {
    procedura_.annulla();
}

} // namespace anulo
