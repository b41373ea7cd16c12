/*
 * Runs the start-up window and decides how the program goes on from it. Form_Load takes one of two
 * roles, launcher or per-release process, checks for conflicts, settles the installation folder
 * and fills the host list, then shows the window or goes straight to BtnAvvia_Click. That handler
 * stores the choices and hands over to the per-release executable and to the callback given to
 * ImpostaAvvioHost. The two roles share the settings store, so the launcher must write its paths
 * before the other process reads them. Button handlers run inside gestore, and closing the window
 * ends the program through Form_Unload.
 */
#include "avvio/anulocad.h"

#include "avvio/anulo_opzioni.h"
#include "avvio/anulocad_info.h"
#include "avvio/immagini.h"
#include "avvio/testi_avvio.h"
#include "avvio/versione.h"
#include "data/apri_documenti.h"
#include "data/esiste_file.h"
#include "data/impostazioni.h"
#include "data/numeri.h"
#include "data/processi.h"
#include "data/schema_finestre.h"
#include "data/separatori.h"
#include "data/stato.h"
#include "platform/host/host_installation.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "platform/os/processes.h"
#include "platform/os/program_end.h"
#include "platform/os/qt_windows.h"
#include "platform/os/settings.h"
#include "platform/os/shell_opener.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include <filesystem>

namespace anulo {

namespace {

AvvioHost& avvioHost() {
    static AvvioHost a;
    return a;
}

// Returned by reference so that the constructor and the destructor can assign the pointer through
// the call.
AnuloCAD*& corrente() {
    static AnuloCAD* w = nullptr;
    return w;
}

// Integer division: a remainder is dropped, so positions round towards zero.
constexpr int px(int twips) {
    return twips / immagini::kTwipsPerPixel;
}

void messaggio(const std::string& testo, int flags, const std::string& titolo) {
    os::messageBox().show(testo, flags, titolo);
}

constexpr int kFatale = os::mb::OkOnly | os::mb::Critical | os::mb::SystemModal; // 4112

// A refusal: a beep, the message, the end of the program.
[[noreturn]] void rifiuta(const char* testo) {
    QApplication::beep();
    messaggio(testo, kFatale, testi::kInformazione);
    os::endProgram();
}

// The start-up options the reset brings back to their defaults: what the user
// sets in this window and in the options dialog, what the host start reads
// and writes back, and the toolbar's place. The handshake, the installation
// paths, the host chosen and the profile kept for the quit are not options.
constexpr const Impostazione* kOpzioniAvvio[] = {
    &imp::AvvioDiretto,
    &imp::Ribbon,
    &imp::CaricaMenuCustom,
    &imp::PathMenuCustom,
    &imp::CaricaTemplate,
    &imp::PathTemplate,
    &imp::UserPath1,
    &imp::UserPath2,
    &imp::UserPath3,
    &imp::UserPath4,
    &imp::Intro,
    &imp::Clipboard,
    &imp::LoadMode,
    &imp::Modale,
    &imp::TempoAttesa,
    &imp::SecondiAttesaEseguibile,
    &imp::Left,
    &imp::Top,
    &imp::DockStatus,
};

// Here y is already in pixels, unlike in pulsanteImmagine, which takes its position in twips.
// Without the automatic fill the palette colour would not be painted.
QFrame* linea(QWidget* padre, const char* nome, int y, const QColor& colore) {
    auto* l = new QFrame(padre);
    l->setObjectName(nome);
    l->setGeometry(0, y, px(AnuloCAD::kLarghezzaAperta), 1);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, colore);
    l->setPalette(p);
    return l;
}

// The position is in twips but the size comes from the picture in pixels. No icon is set yet:
// caricaImmagini does that, and only when the window is going to be shown.
QToolButton* pulsanteImmagine(QWidget* padre, const char* nome, const immagini::Immagine& im, int x,
                              int y, const char* suggerimento) {
    auto* b = new QToolButton(padre);
    b->setObjectName(nome);
    b->setGeometry(px(x), px(y), im.larghezzaPx(), im.altezzaPx());
    b->setAutoRaise(true);
    b->setToolTip(QString::fromUtf8(suggerimento));
    b->setCursor(Qt::PointingHandCursor);
    b->setIconSize(QSize(im.larghezzaPx(), im.altezzaPx()));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return b;
}

QPushButton* pulsanteNascosto(QWidget* padre, const char* nome, const char* testo) {
    auto* b = new QPushButton(QString::fromUtf8(testo), padre);
    b->setObjectName(nome);
    b->hide();
    return b;
}

} // namespace

// Replaces any callback set before. It must be in place before Form_Load, which may reach
// BtnAvvia_Click without waiting for the user; with an empty callback that step is skipped.
void ImpostaAvvioHost(AvvioHost avvio) {
    avvioHost() = std::move(avvio);
}

// Only builds the window and registers it; checks, settings and showing are left to Form_Load. The
// handle is taken after the widgets exist and kept, so the destructor can tell whether the
// registered window is still this one.
AnuloCAD::AnuloCAD(ProcessoAvviato processo, QWidget* parent)
    : QWidget(parent), processo_(std::move(processo)) {
    setObjectName("AnuloCAD");
    costruisci();
    corrente() = this;
    finestra_ = os::handleOf(*this);
    ImpostaFinestraAvvio(finestra_);
}

AnuloCAD::~AnuloCAD() {
    // Both tests protect a newer window: if another AnuloCAD was built meanwhile, destroying this
    // one must not erase the other's registration.
    if (corrente() == this) corrente() = nullptr;
    if (FinestraAvvio() == finestra_) ImpostaFinestraAvvio(0);
}

AnuloCAD* AnuloCAD::Corrente() {
    return corrente();
}

// Gives an empty string when detection found no host and the list has no rows.
std::string AnuloCAD::VoceScelta() const {
    return CmbAcad->currentText().toStdString();
}

bool AnuloCAD::AvvioDiretto() const {
    return ChkDiretto->isChecked();
}

void AnuloCAD::costruisci() {
    QFont carattere("DejaVu Sans");
    carattere.setPointSize(9);
    setFont(carattere);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    const QColor blu(28, 72, 128);
    Shape1 = new QFrame(this);
    Shape1->setObjectName("Shape1");
    Shape1->setGeometry(0, 0, px(kLarghezzaAperta), px(960));
    Shape1->setAutoFillBackground(true);
    QPalette fascia = Shape1->palette();
    fascia.setColor(QPalette::Window, blu);
    Shape1->setPalette(fascia);
    Line1 = linea(this, "Line1", px(960), blu.darker(160));
    Line2 = linea(this, "Line2", px(990), blu.lighter(170));

    // Takes twips and converts them itself. The text is white because the labels lie on the blue
    // band, Shape1, which is created before them and so stays underneath.
    const auto etichetta = [&](const char* nome, const char* testo, int x, int y, int w, int h,
                               int punti, bool grassetto) {
        auto* l = new QLabel(QString::fromUtf8(testo), this);
        l->setObjectName(nome);
        l->setGeometry(px(x), px(y), px(w), px(h));
        QFont f = carattere;
        f.setPointSize(punti);
        f.setBold(grassetto);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
        return l;
    };
    LblInfo1 = etichetta("LblInfo1", testi::kTitoloProgramma, 240, 90, 6600, 480, 18, true);
    LblInfo2 = etichetta("LblInfo2", testi::kLblInfo2, 240, 585, 7000, 300, 10, false);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(px(240), px(2580), immagini::kProdotto.larghezzaPx(),
                        immagini::kProdotto.altezzaPx());
    Image1->setAlignment(Qt::AlignCenter);

    Frame2 = new QGroupBox(QString::fromUtf8(testi::kFrame2), this);
    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(px(240), px(1140), px(7020), px(930));
    CmbAcad = new QComboBox(Frame2);
    CmbAcad->setObjectName("CmbAcad");
    CmbAcad->setGeometry(px(150), px(390), px(6720), px(390));
    CmbAcad->setToolTip(QString::fromUtf8(testi::kCmbAcad));

    ChkDiretto = new QCheckBox(QString::fromUtf8(testi::kChkDiretto), this);
    ChkDiretto->setObjectName("ChkDiretto");
    ChkDiretto->setGeometry(px(360), px(2130), px(6900), px(330));

    Image2 = pulsanteImmagine(this, "Image2", immagini::kAvvia, 3480, 3060, testi::kImage2);
    Image3 = pulsanteImmagine(this, "Image3", immagini::kChiudi, 5160, 3060, testi::kImage3);
    img_apri =
        pulsanteImmagine(this, "img_apri", immagini::kOpzioniApri, 5820, 4500, testi::kImgApri);
    // Lies exactly over img_apri; mostraOpzioni keeps one of the two visible at a time.
    img_chiudi = pulsanteImmagine(this, "img_chiudi", immagini::kOpzioniChiudi, 5820, 4500,
                                  testi::kImgChiudi);
    img_chiudi->hide();

    FrameOpzioni = new QGroupBox(QString::fromUtf8(testi::kFrameOpzioni), this);
    FrameOpzioni->setObjectName("FrameOpzioni");
    FrameOpzioni->setGeometry(px(7680), px(1140), px(1440), px(4320));
    // The first field is a reference to the member pointer, so the loop below fills Image5 to
    // Image9 themselves and not copies.
    struct Opzione {
        QToolButton*& pulsante;
        const char* nome;
        const immagini::Immagine& immagine;
        const char* suggerimento;
    };
    const Opzione opzioni[] = {
        {Image9, "Image9", immagini::kInfo, testi::kImage9},
        {Image8, "Image8", immagini::kRipristina, testi::kImage8},
        {Image7, "Image7", immagini::kPreferenze, testi::kImage7},
        {Image6, "Image6", immagini::kRete, testi::kImage6},
        {Image5, "Image5", immagini::kManuale, testi::kImage5},
    };
    // The five buttons stand 780 twips apart: 300, 1080, 1860, 2640 and 3420, inside a frame 4320
    // high.
    int y = 300;
    for (const auto& o : opzioni) {
        o.pulsante = pulsanteImmagine(FrameOpzioni, o.nome, o.immagine, 120, y, o.suggerimento);
        y += 780;
    }

    BtnAvvia = pulsanteNascosto(this, "BtnAvvia", testi::kBtnAvvia);
    BtnAvvia->setDefault(true);
    BtnChiudi = pulsanteNascosto(this, "BtnChiudi", testi::kBtnChiudi);
    BtnOpzioni = pulsanteNascosto(this, "BtnOpzioni", testi::kBtnOpzioniApri);
    BtnOpzioni->setToolTip(QString::fromUtf8(testi::kBtnOpzioniApriSuggerimento));
    BtnInfo = pulsanteNascosto(this, "BtnInfo", testi::kBtnInfo);
    CmdGuida = pulsanteNascosto(this, "CmdGuida", testi::kCmdGuida);
    CmdPref = pulsanteNascosto(this, "CmdPref", testi::kCmdPref);
    CmdReset = pulsanteNascosto(this, "CmdReset", testi::kCmdReset);

    // Wraps a handler in gestore, so that an exception thrown in it does not travel through Qt's
    // signal code. The name is captured as a bare pointer and must outlive the connection, as the
    // string literals passed below do.
    const auto collega = [this](QAbstractButton* b, const char* dove, void (AnuloCAD::*h)()) {
        QObject::connect(b, &QAbstractButton::clicked, this,
                         [this, dove, h] { gestore(dove, [this, h] { (this->*h)(); }); });
    };
    collega(BtnAvvia, "BtnAvvia", &AnuloCAD::BtnAvvia_Click);
    collega(Image2, "Image2", &AnuloCAD::BtnAvvia_Click);
    collega(BtnChiudi, "BtnChiudi", &AnuloCAD::BtnChiudi_Click);
    collega(Image3, "Image3", &AnuloCAD::BtnChiudi_Click);
    collega(BtnOpzioni, "BtnOpzioni", &AnuloCAD::BtnOpzioni_Click);
    collega(img_apri, "img_apri", &AnuloCAD::img_apri_Click);
    collega(img_chiudi, "img_chiudi", &AnuloCAD::img_chiudi_Click);
    collega(BtnInfo, "BtnInfo", &AnuloCAD::BtnInfo_Click);
    collega(Image9, "Image9", &AnuloCAD::BtnInfo_Click);
    collega(CmdPref, "CmdPref", &AnuloCAD::CmdPref_Click);
    collega(Image7, "Image7", &AnuloCAD::CmdPref_Click);
    collega(CmdGuida, "CmdGuida", &AnuloCAD::CmdGuida_Click);
    collega(Image5, "Image5", &AnuloCAD::CmdGuida_Click);
    collega(Image6, "Image6", &AnuloCAD::Image6_Click);
    collega(CmdReset, "CmdReset", &AnuloCAD::CmdReset_Click);
    collega(Image8, "Image8", &AnuloCAD::CmdReset_Click);
    // The box's handler runs on every change of its value, as the program's did.
    QObject::connect(ChkDiretto, &QCheckBox::toggled, this,
                     [this] { gestore("ChkDiretto", [this] { ChkDiretto_Click(); }); });

    // Starts at the closed width, which leaves FrameOpzioni, at x 7680, to be reached through
    // mostraOpzioni.
    setFixedSize(px(kLarghezzaChiusa), px(kAltezza));
}

// The installation's pictures, at the size of their controls; a picture that
// is missing leaves its button with its caption, so the window still works.
void AnuloCAD::caricaImmagini() {
    const auto immagine = [](const immagini::Immagine& im) {
        return QPixmap(QString::fromStdString(immagini::PercorsoImmagine(im)));
    };
    immagini::MostraImmagine(*Image1, immagini::kProdotto);
    if (Image1->pixmap().isNull()) Image1->setText(QString::fromUtf8(testi::kTitoloProgramma));
    struct Pulsante {
        QToolButton* pulsante;
        const immagini::Immagine& immagine;
        const char* didascalia; // shown only when the picture is missing
    };
    const Pulsante pulsanti[] = {
        {Image2, immagini::kAvvia, "Avvia"},
        {Image3, immagini::kChiudi, "Chiudi"},
        {img_apri, immagini::kOpzioniApri, "Opzioni >>"},
        {img_chiudi, immagini::kOpzioniChiudi, "<< Opzioni"},
        {Image9, immagini::kInfo, "Informazioni"},
        {Image8, immagini::kRipristina, "Ripristina"},
        {Image7, immagini::kPreferenze, "Preferenze"},
        {Image6, immagini::kRete, "Sito Qix"},
        {Image5, immagini::kManuale, "Manuale"},
    };
    // Icon, caption and style are set together, since Image2 and the others were created
    // icon-only: with that style a caption alone would not appear.
    for (const auto& p : pulsanti) {
        const QPixmap figura = immagine(p.immagine);
        if (figura.isNull()) {
            p.pulsante->setIcon({});
            p.pulsante->setText(QString::fromUtf8(p.didascalia));
            p.pulsante->setToolButtonStyle(Qt::ToolButtonTextOnly);
        } else {
            p.pulsante->setIcon(QIcon(figura));
            p.pulsante->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    }
}

// Being noexcept, it would terminate the process if anything escaped, hence the last catch-all.
// The end of the program has its own branch ahead of the general one, so it is recorded in
// terminato_ and not logged as an error.
void AnuloCAD::gestore(const char* dove, const std::function<void()>& azione) noexcept {
    try {
        azione();
    } catch (const os::ProgramEnded& e) {
        // Only while the end of the program throws (tests): the handler stopped where
        // the program would have ended.
        terminato_ = e.exitCode;
    } catch (const std::exception& e) {
        qWarning("AnuloCAD, %s: %s", dove, e.what());
    } catch (...) {
        qWarning("AnuloCAD, %s: errore imprevisto", dove);
    }
}

// The order matters: refusals come before anything is stored, the folder is settled before
// detection, and the list is filled before BtnAvvia_Click can read the choice from it. Several
// steps leave through os::endProgram, so nothing after them may be relied on for cleaning up.
void AnuloCAD::Form_Load() {
    auto& s = stato();
    auto& ambiente = s.Ambiente;
    setWindowTitle(
        QString::fromStdString(testi::kTitoloPrefisso + std::to_string(VersioneProgramma().Minor)));
    CalcolaSeparatoreDecimale();
    if (ProcessoAttivo("bricscad")) rifiuta(testi::kRifiutoBricscad);
    if (ProcessoAttivo("Acad")) rifiuta(testi::kRifiutoAutoCAD);

    // The built-in host runs inside the per-release process of a session: a
    // host process all the same, and a second session beside it would share
    // the handshake and the host's profile with it.
    if (AltraSessioneAttiva()) rifiuta(testi::kRifiutoAutoCAD);

    // The per-release process takes its folder from the settings, where the launcher branch below
    // wrote it, and goes on only if the launcher's mark is found. The launcher uses its own folder
    // and leaves that mark for the process it starts.
    if (!processo_.Lanciatore()) {
        if (!AvviatoDalLanciatore()) {
            messaggio(testi::kErrore001, kFatale, testi::kErroreFatale);
            os::endProgram();
        }
        // Kept in a member, so what it returns lasts beyond this function.
        sessione_ = AnnunciaSessione();
        ambiente.PercorsoApp = LeggiImpostazione(imp::AnuloCAD_Path);
        ambiente.FileDaAprire = processo_.RigaComando();
    } else {
        // Another launcher of this installation already runs (a copy elsewhere is
        // another program). A lock, not a look at the running processes: of two
        // launchers started together each would see the other, and both would stop.
        const std::string eseguibile =
            (std::filesystem::path(processo_.cartella) / processo_.nome).string();
        // The lock is keyed by the full path of the executable and held in a member, so it is not
        // released when Form_Load returns.
        blocco_ = std::make_unique<os::SingleRun>("lanciatore", eseguibile);
        if (!blocco_->acquired()) rifiuta(testi::kSecondaIstanza);
        ambiente.PercorsoApp = processo_.cartella;
        // Later paths are made by plain joining, so the slash must be there: "/opt/a" becomes
        // "/opt/a/", and the line for PercorsoExe then gives "/opt/a/Exe/".
        if (ambiente.PercorsoApp.empty() || ambiente.PercorsoApp.back() != '/')
            ambiente.PercorsoApp += '/';
        // Settings that cannot be written break the handshake and the built-in
        // host's first keys: say so here, not later as a missing program or host.
        if (!ScriviImpostazione(imp::AnuloCAD_Path, ambiente.PercorsoApp)) {
            messaggio(testi::ImpostazioniNonScrivibili(os::SettingsStore(kApplicazione).file()),
                      kFatale, testi::kErroreFatale);
            os::endProgram();
        }
        ambiente.PercorsoExe = ambiente.PercorsoApp + "Exe/";
        ScriviImpostazione(imp::Exe_Path, ambiente.PercorsoExe);
        // Set last, when both paths are stored, so a process that finds the mark also finds the
        // folder it needs.
        SegnaAvvioDalLanciatore();
    }

    // Only an installation folder given in full counts: an empty "AnuloCAD_Path"
    // would otherwise be looked up from wherever the process runs.
    const bool cartellaData = std::filesystem::path(ambiente.PercorsoApp).is_absolute();
    if (!cartellaData ||
        !EsisteFile(os::nativeExecutablePath(ambiente.PercorsoApp + "AnuloCAD 2014.Exe"))) {
        // Clears the stored folder before the message, because nothing runs after endProgram and
        // the rejected value would otherwise stay for the next start.
        ScriviImpostazione(imp::AnuloCAD_Path, "");
        messaggio(testi::kErrore002, kFatale, testi::kErroreFatale);
        os::endProgram();
    }
    os::setInstallationFolder(ambiente.PercorsoApp);

    FrameOpzioni->hide();
    ImpostaValoriAvvio();
    // The built-in host's record (its per-user keys at the first start), so detection finds it.
    host::recordInstallation(ambiente.PercorsoApp);
    rilevamento_.Rileva();
    riempiElencoHost();
    // A request left in the settings counts once: the value "1" is cleared as soon as it is seen.
    if (LeggiImpostazione(imp::AzzeraProfilo) == "1") ScriviImpostazione(imp::AzzeraProfilo, "");
    impostaLarghezza(kLarghezzaChiusa);
    const auto diretto = LeggiNumero(LeggiImpostazione(imp::AvvioDiretto));
    // A value that cannot be read as a number leaves the box clear. The window is still hidden
    // here, so the toggled signal ends at the visibility test in ChkDiretto_Click; set after
    // showing, a tick would bring up the question and store "0" first.
    ChkDiretto->setChecked(diretto && *diretto == 1);
    os::clock().pumpEvents(0);

    // The per-release process goes this way whatever the setting says, since the user has already
    // chosen in the launcher. The window is not shown on this path.
    if (LeggiImpostazione(imp::AvvioDiretto) == "1" || !processo_.Lanciatore()) {
        BtnAvvia_Click();
        return;
    }
    // Only a window the user sees needs its pictures: the direct start and the
    // per-release role keep it hidden.
    caricaImmagini();
    os::windowList().show(Finestra(), os::ShowMode::Modeless, 0);
    os::clock().pumpEvents(0);
}

// Rows are added in table order, so a list index is also an index into Tabella. The stored choice
// is matched by displayed name and not by position, so it survives a change in the order of
// detection; if two rows bear the same name, the later one is selected.
void AnuloCAD::riempiElencoHost() {
    CmbAcad->clear();
    const std::string scelto = LeggiImpostazione(imp::AutoCADScelto);
    // The loop counts in the program-wide state and not in a local, so after it the shared counter
    // holds the number of rows. Code run inside the loop must not change it.
    auto& contatore = stato().Contatori.Contatore;
    const auto righe = static_cast<std::int16_t>(rilevamento_.Tabella.size());
    for (contatore = 0; contatore < righe; ++contatore) {
        const std::string& nome = rilevamento_.Tabella[contatore].NomeVisualizzato;
        CmbAcad->addItem(QString::fromStdString(nome));
        if (nome == scelto) CmbAcad->setCurrentIndex(contatore);
    }
    // With an empty table nothing is selected, and VoceScelta then returns an empty string.
    if (CmbAcad->currentText().isEmpty() && CmbAcad->count() > 0) CmbAcad->setCurrentIndex(0);
}

void AnuloCAD::impostaLarghezza(int twips) {
    setFixedSize(px(twips), px(kAltezza));
}

// Does not return normally, because it ends the program. The handshake is therefore cleared first,
// and only if no other session is active.
void AnuloCAD::Form_Unload() {
    // A session started meanwhile still counts on the handshake.
    if (!AltraSessioneAttiva()) AzzeraStrettaDiMano();
    os::endProgram();
}

// Also called by Form_Load for a direct start and by the Enter key. The choice is stored before
// the launch, because the per-release process runs the same Form_Load and selects its list row
// from AutoCADScelto. The callback runs in either role, after the launch when this is the
// launcher.
void AnuloCAD::BtnAvvia_Click() {
    ScriviImpostazione(imp::AvvioDiretto, ChkDiretto->isChecked() ? "1" : "0");
    const std::string voce = VoceScelta();
    ScriviImpostazione(imp::AutoCADScelto, voce);
    ScriviImpostazione(imp::Prodotto, voce);
    if (processo_.Lanciatore()) AvviaEseguibilePerRilascio(voce, processo_.argomenti);
    if (avvioHost()) avvioHost()(*this);
}

void AnuloCAD::BtnChiudi_Click() {
    // Goes through closeEvent, so the button, Escape and the window's own close control all end in
    // Form_Unload.
    close();
}

void AnuloCAD::closeEvent(QCloseEvent* e) {
    e->accept();
    gestore("Form_Unload", [this] { Form_Unload(); });
}

void AnuloCAD::keyPressEvent(QKeyEvent* e) {
    // Enter presses the default button, Escape the cancel button, though both are hidden.
    switch (e->key()) {
    // This is a plain QWidget and not a QDialog, so Qt gives these keys no button of its own
    // accord. The handlers are called directly, through gestore as for a click.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        gestore("BtnAvvia", [this] { BtnAvvia_Click(); });
        return;
    case Qt::Key_Escape:
        gestore("BtnChiudi", [this] { BtnChiudi_Click(); });
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

// The pictures and the hidden button tell the same state: whichever the user
// used, the other shows what the next click does.
void AnuloCAD::mostraOpzioni(bool mostra) {
    FrameOpzioni->setVisible(mostra);
    impostaLarghezza(mostra ? kLarghezzaAperta : kLarghezzaChiusa);
    img_apri->setVisible(!mostra);
    img_chiudi->setVisible(mostra);
    BtnOpzioni->setText(
        QString::fromUtf8(mostra ? testi::kBtnOpzioniChiudi : testi::kBtnOpzioniApri));
    BtnOpzioni->setToolTip(QString::fromUtf8(mostra ? testi::kBtnOpzioniChiudiSuggerimento
                                                    : testi::kBtnOpzioniApriSuggerimento));
}

void AnuloCAD::BtnOpzioni_Click() {
    // The caption itself is the state: while it reads as the opening one, a click opens the panel.
    // Only the button's text is trimmed, so the constant must have no blanks at its ends.
    mostraOpzioni(BtnOpzioni->text().trimmed() == QString::fromUtf8(testi::kBtnOpzioniApri));
}

void AnuloCAD::img_apri_Click() {
    mostraOpzioni(true);
}

void AnuloCAD::img_chiudi_Click() {
    mostraOpzioni(false);
}

void AnuloCAD::BtnInfo_Click() {
    AnuloCADInfo::finestra().mostraModale(this);
}

void AnuloCAD::CmdPref_Click() {
    // A new dialog for each click, destroyed on return; this works because mostraModale returns
    // only when the dialog is closed.
    AnuloOpzioni opzioni(this);
    opzioni.mostraModale();
}

void AnuloCAD::CmdGuida_Click() {
    ApriGuidaUtente(Finestra());
}

void AnuloCAD::Image6_Click() {
    const std::string pagina = os::nativePath("Support\\Qix in rete.htm", processo_.cartella);
    if (!EsisteFile(pagina)) {
        messaggio(testi::kPaginaReteMancante, kFatale, "Informazione");
        return;
    }
    os::shellOpener().open(pagina);
}

void AnuloCAD::ChkDiretto_Click() {
    // Form_Load sets the box while the window is hidden; that change must neither overwrite the
    // stored value nor ask the question.
    if (!isVisible()) return;
    // Stored as off before asking, so the direct start stays off if the question is never
    // answered. Only a Yes writes "1".
    ScriviImpostazione(imp::AvvioDiretto, "0");
    if (!ChkDiretto->isChecked()) return;
    const int risposta = os::messageBox().show(
        testi::kDomandaAvvioDiretto, os::mb::YesNo | os::mb::Question | os::mb::DefaultButton2,
        testi::kInformazione);
    if (risposta == os::mb::Yes)
        ScriviImpostazione(imp::AvvioDiretto, "1");
    else
        ChkDiretto->setChecked(false);
}

void AnuloCAD::CmdReset_Click() {
    const int risposta = os::messageBox().show(testi::kDomandaRipristino,
                                               os::mb::YesNo | os::mb::Question |
                                                   os::mb::DefaultButton2 | os::mb::SystemModal,
                                               testi::kRichiesta);
    if (risposta != os::mb::Yes) return;
    bool scritto = true;
    // The write stands to the left of && so that it is tried for each option. With the operands
    // reversed, a failure on the second would skip all the following ones; as it stands they are
    // still reset and the result stays false.
    for (const Impostazione* i : kOpzioniAvvio)
        scritto = ScriviImpostazione(*i, i->predefinito) && scritto;
    // After a partial failure the options written so far keep their defaults; nothing is rolled
    // back, and the box is left as it was.
    if (!scritto) {
        messaggio(testi::RipristinoNonRiuscito(os::SettingsStore(kApplicazione).file()), kFatale,
                  testi::kInformazione);
        return;
    }
    // The box shows the stored value again (its handler stores "0" once more).
    ChkDiretto->setChecked(false);
    messaggio(testi::kRipristinati, os::mb::OkOnly | os::mb::Information | os::mb::SystemModal,
              testi::kInformazione);
}

} // namespace anulo
