/*
 * Edits the stored program options on four tabbed pages and writes them back together when
 * "Applica" is pressed. carica() copies the settings into the controls, at construction and again
 * at each showing, and BtnApplica_Click() copies the controls into the settings. The template and
 * menu pages behave alike, so menu() and modello() describe their controls as a ParteFile and
 * abilita(), casellaCliccata() and scegli() work on either one. Since filling a check box also
 * fires its handler, caricando_ marks the loading, and handlers ask visibileAllUtente() before
 * they open a dialog, show a message or write a setting.
 */
#include "avvio/anulo_opzioni.h"

#include "avvio/anulo_drive.h"
#include "avvio/casella_a_capo.h"
#include "avvio/controlli.h"
#include "avvio/riga_comando_host.h"
#include "avvio/testi_finestre.h"
#include "data/impostazioni.h"
#include "data/schema_finestre.h"
#include "data/stato.h"
#include "platform/os/clock.h"
#include "platform/os/file_dialogs.h"
#include "platform/os/message_box.h"
#include "platform/os/qt_windows.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace anulo {

namespace {

// 9600 x 5400 twips: the four page tabs side by side.
constexpr int kLarghezza = 640;
// At 15 twips to the pixel, 9600 / 15 = 640 and 5400 / 15 = 360.
constexpr int kAltezza = 360;

// Builds the object name of a control in an array: "Line1" and 2 give "Line1(2)".
QString nomeIndice(const char* nome, int i) {
    return QString("%1(%2)").arg(nome).arg(i);
}

QFrame* linea(int i) {
    auto* l = conNome(new QFrame, nomeIndice("Line1", i));
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

// The text is read as UTF-8, which labels such as "1° Percorso:" need for the degree sign.
QLabel* etichetta(const QString& nome, const char* testo, bool aCapo = false) {
    auto* l = conNome(new QLabel(QString::fromUtf8(testo)), nome);
    l->setWordWrap(aCapo);
    return l;
}

// The controls of a page that names one file: the option, the file's box
// with its "..." button between two labels, what else the page holds, a note.
struct DisposizioneFile {
    // The two calls of paginaFile() fill these fields by position, so the order here must match
    // the order in their braces.
    QWidget* casella;
    QFrame* linea;
    QLabel* sopra;
    QLineEdit* testo;
    QPushButton* scegli;
    QLabel* sotto;
    QWidget* altro; // may be null
    QLabel* nota;
};

QWidget* paginaFile(const DisposizioneFile& f) {
    auto* pagina = new QWidget;
    auto* v = new QVBoxLayout(pagina);
    v->addWidget(f.casella);
    v->addWidget(f.linea);
    v->addWidget(f.sopra);
    auto* riga = new QHBoxLayout;
    riga->addWidget(f.testo, 1);
    riga->addWidget(f.scegli);
    v->addLayout(riga);
    v->addWidget(f.sotto);
    // The menu page passes the ribbon check box here, and the template page passes null.
    if (f.altro) v->addWidget(f.altro);
    v->addSpacing(8);
    v->addWidget(f.nota);
    v->addStretch(1);
    return pagina;
}

QPushButton* puntini(const QString& nome) {
    auto* b = conNome(new QPushButton("..."), nome);
    b->setFixedWidth(32);
    return b;
}

// The text form in which the check boxes are saved by BtnApplica_Click().
const char* valore(const QCheckBox* c) {
    return c->isChecked() ? "1" : "0";
}

} // namespace

// Builds the pages, connects the handlers and loads the settings last, when the controls that
// carica() fills all exist.
AnuloOpzioni::AnuloOpzioni(QWidget* proprietario) : QDialog(proprietario) {
    setObjectName("AnuloOpzioni");
    setFixedSize(kLarghezza, kAltezza);
    SSTab1 = conNome(new QTabWidget(this), "SSTab1");
    // Created ahead of the pages that place them: 0 goes to the general page, 1 to the template, 2
    // to the menu and 3 to the search paths.
    for (int i = 0; i < 4; ++i)
        Line1[i] = linea(i);

    // " Opzioni generali "
    auto* generali = new QWidget;
    ChkAvvioDiretto =
        conNome(new CasellaACapo(" Avvia direttamente AutoCAD nelle prossime sessioni di AnuloCAD"),
                "ChkAvvioDiretto");
    auto* g = new QVBoxLayout(generali);
    g->addWidget(ChkAvvioDiretto);
    g->addWidget(Line1[0]);
    g->addStretch(1);
    SSTab1->addTab(generali, " Opzioni generali ");

    // " Gestione file protoipo "
    ChkDwt = conNome(new CasellaACapo(" Avvia AutoCAD utilizzando un file Template (prototipo di "
                                      "AutoCAD) esistente"),
                     "ChkDwt");
    // One array serves two pages: 0 and 1 are the labels of the menu page, 2 and 3 those of the
    // template page. menu() and modello() rely on these indices to enable and disable the right
    // pair.
    LblMenuAdd[2] = etichetta(nomeIndice("LblMenuAdd", 2),
                              "File template (Prototipo di AutoCAD) da utilizzare "
                              "all'avviamento di AnuloCAD:",
                              true);
    LblMenuAdd[3] = etichetta(nomeIndice("LblMenuAdd", 3), "(Tipo Dwt)");
    TxtDwtAdd = conNome(new QLineEdit, "TxtDwtAdd");
    CmdDwtAdd = puntini("CmdDwtAdd");
    LblNotaModello = etichetta("LblNotaModello", testi::kNotaModelloIntegrato, true);
    // This must stay the second tab: BtnApplica_Click() brings it to the front by its index, 1,
    // when the template is not found.
    SSTab1->addTab(paginaFile({ChkDwt, Line1[1], LblMenuAdd[2], TxtDwtAdd, CmdDwtAdd, LblMenuAdd[3],
                               nullptr, LblNotaModello}),
                   " Gestione file protoipo ");

    // " Menu addizionali "
    ChkMenuAdd = conNome(new CasellaACapo(" Al termine dell'avviamento di AnuloCAD carica un file "
                                          "di personalizzazione supplementare."),
                         "ChkMenuAdd");
    LblMenuAdd[0] = etichetta(nomeIndice("LblMenuAdd", 0),
                              "File di menu supplementare caricato al termine dell'avviamento "
                              "di AnuloCAD:",
                              true);
    LblMenuAdd[1] = etichetta(nomeIndice("LblMenuAdd", 1), "(Tipo Mnu, Mns, Mnr, Mnc e Cui)");
    TxtMenuAdd = conNome(new QLineEdit, "TxtMenuAdd");
    CmdMenuAdd = puntini("CmdMenuAdd");
    ChkRibbon = conNome(new CasellaACapo(" Carica e visualizza le 'Ribbon' nel menu di AutoCAD "
                                         "(tecnologia disponibile in prodotti Autodesk a partire "
                                         "dalla rel. 2009)"),
                        "ChkRibbon");
    LblNotaMenu = etichetta("LblNotaMenu", testi::kNotaMenuIntegrato, true);
    SSTab1->addTab(paginaFile({ChkMenuAdd, Line1[2], LblMenuAdd[0], TxtMenuAdd, CmdMenuAdd,
                               LblMenuAdd[1], ChkRibbon, LblNotaMenu}),
                   " Menu addizionali ");

    // " Percorsi addizionali "
    auto* percorsi = new QWidget;
    // Element 0 is the heading of the page, so the label of row i is element i + 1.
    Label5[0] = etichetta(nomeIndice("Label5", 0),
                          "Percorsi di ricerca aggiuntivi ai percorsi software standard per i "
                          "files di supporto di AutoCAD",
                          true);
    auto* p = new QVBoxLayout(percorsi);
    p->addWidget(Label5[0]);
    p->addWidget(Line1[3]);
    auto* griglia = new QGridLayout;
    const char* numeri[] = {"1° Percorso:", "2° Percorso:", "3° Percorso:", "4° Percorso:"};
    for (int i = 0; i < 4; ++i) {
        Label5[i + 1] = etichetta(nomeIndice("Label5", i + 1), numeri[i]);
        PathAddizionali[i] = conNome(new QLineEdit, nomeIndice("PathAddizionali", i));
        CmdSelPath[i] = puntini(nomeIndice("CmdSelPath", i));
        griglia->addWidget(Label5[i + 1], i, 0);
        griglia->addWidget(PathAddizionali[i], i, 1);
        griglia->addWidget(CmdSelPath[i], i, 2);
        // The row number is captured by value because the click comes long after the loop variable
        // is gone.
        connect(CmdSelPath[i], &QPushButton::clicked, this, [this, i] { CmdSelPath_Click(i); });
    }
    p->addLayout(griglia);
    p->addStretch(1);
    SSTab1->addTab(percorsi, " Percorsi addizionali ");

    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(SSTab1, 1);
    tutto->addLayout(PulsantiApplicaChiudi(BtnApplica, BtnChiudi));

    // toggled is emitted for a change made by code as well as for a click, so the handlers also
    // run when carica() or scegli() sets a box.
    connect(ChkAvvioDiretto, &QCheckBox::toggled, this, [this] { ChkAvvioDiretto_Click(); });
    connect(ChkDwt, &QCheckBox::toggled, this, [this] { ChkDwt_Click(); });
    connect(CmdDwtAdd, &QPushButton::clicked, this, [this] { CmdDwtAdd_Click(); });
    connect(ChkMenuAdd, &QCheckBox::toggled, this, [this] { ChkMenuAdd_Click(); });
    connect(CmdMenuAdd, &QPushButton::clicked, this, [this] { CmdMenuAdd_Click(); });
    connect(ChkRibbon, &QCheckBox::toggled, this, [this] { ChkRibbon_Click(); });
    connect(BtnApplica, &QPushButton::clicked, this, [this] { BtnApplica_Click(); });
    // Escape and the close box end the dialog as "&Chiudi" does.
    connect(BtnChiudi, &QPushButton::clicked, this, &QDialog::reject);

    const os::WindowHandle h = os::handleOf(*this);
    RiabilitaHostAllaChiusura(h);
    carica();
}

void AnuloOpzioni::mostraModale(QWidget* proprietario) {
    // The window passed in comes before the parent given at construction. With neither, the dialog
    // is shown with 0 as its owner.
    QWidget* o = proprietario ? proprietario : parentWidget();
    MostraModale(os::handleOf(*this), o ? os::handleOf(*o) : 0);
}

void AnuloOpzioni::showEvent(QShowEvent* e) {
    // Each opening starts from the stored settings, as a window loaded anew.
    carica();
    QDialog::showEvent(e);
}

// True while the dialog is on screen and carica() is not filling it. Being visible is not enough,
// because showEvent() reloads the controls during the opening.
bool AnuloOpzioni::visibileAllUtente() const {
    return isVisible() && !caricando_;
}

void AnuloOpzioni::carica() {
    caricando_ = true;
    ChkAvvioDiretto->setChecked(ImpostazioneSpuntata(imp::AvvioDiretto));
    ChkRibbon->setChecked(ImpostazioneSpuntata(imp::Ribbon));
    // The box is set before its path. If this clears the tick left by an earlier opening,
    // casellaCliccata() empties the text field, and the next line then puts the stored path back.
    // In the other order that path would be lost from the field.
    ChkMenuAdd->setChecked(ImpostazioneSpuntata(imp::CaricaMenuCustom));
    TxtMenuAdd->setText(QString::fromStdString(LeggiImpostazione(imp::PathMenuCustom)));
    ChkDwt->setChecked(ImpostazioneSpuntata(imp::CaricaTemplate));
    TxtDwtAdd->setText(QString::fromStdString(LeggiImpostazione(imp::PathTemplate)));
    const Impostazione* chiavi[] = {&imp::UserPath1, &imp::UserPath2, &imp::UserPath3,
                                    &imp::UserPath4};
    // Field i takes the key at position i, so UserPath1 goes to field 0 and UserPath4 to field 3,
    // the same pairing that BtnApplica_Click() uses to save.
    for (int i = 0; i < 4; ++i)
        PathAddizionali[i]->setText(QString::fromStdString(LeggiImpostazione(*chiavi[i])));
    // Called directly because toggled is not emitted when the stored value equals the current one:
    // a new, unticked box that stays unticked would leave its path field and button enabled.
    abilita(menu());
    abilita(modello());
    setWindowTitle(QString(testi::kTitoloProgramma) + " - Opzioni");
    caricando_ = false;
}

// Gathers what the shared routines need to know about the menu page: its controls, then the title,
// default extension and filter of the file dialog. The values are given by position, in the same
// order as in modello().
AnuloOpzioni::ParteFile AnuloOpzioni::menu() {
    return {ChkMenuAdd,
            TxtMenuAdd,
            CmdMenuAdd,
            {LblMenuAdd[0], LblMenuAdd[1]},
            testi::kTitoloSceltaMenu,
            "mns",
            testi::kFiltroMenu};
}

AnuloOpzioni::ParteFile AnuloOpzioni::modello() {
    return {ChkDwt,
            TxtDwtAdd,
            CmdDwtAdd,
            {LblMenuAdd[2], LblMenuAdd[3]},
            "Selezionare il file Template Dwt da utilizzare.",
            "Dwt",
            testi::kFiltroModello};
}

// The path field, its button and both labels follow the check box, so a path can be edited just
// while its option is on.
void AnuloOpzioni::abilita(const ParteFile& p) {
    const bool si = p.casella->isChecked();
    for (QWidget* c :
         std::initializer_list<QWidget*>{p.testo, p.scegli, p.etichette[0], p.etichette[1]})
        c->setEnabled(si);
}

// Reacts to a tick on either file page. Ticking with no path asks for a file at once, and
// unticking empties the path. If that request ends with no file, scegli() clears the tick, this
// routine runs again from inside the first call, and the outer call then finds the box unticked
// too.
void AnuloOpzioni::casellaCliccata(const ParteFile& p) {
    abilita(p);
    // During loading the path field may still be empty when the box is ticked, and the visibility
    // test keeps the file dialog from opening then.
    if (visibileAllUtente() && p.casella->isChecked() && p.testo->text().isEmpty()) scegli(p);
    if (!p.casella->isChecked()) p.testo->clear();
}

// Asks for a file, starting from the path already in the field, and puts the answer there.
void AnuloOpzioni::scegli(const ParteFile& p) {
    os::FileDialogRequest r;
    r.title = p.titolo;
    r.defaultExtension = p.estensione;
    r.filter = p.filtro;
    r.fileName = p.testo->text().toStdString();
    r.initialFolder = p.testo->text().toStdString();
    r.fileMustExist = true;
    r.owner = os::handleOf(*this);
    const std::string scelto = os::fileDialogs().openFile(r);
    os::clock().pumpEvents(0);
    p.testo->setText(QString::fromStdString(scelto));
    // An option without a file has no meaning, so an empty answer takes the tick away, which also
    // disables the controls of the page through casellaCliccata().
    if (p.testo->text().isEmpty()) p.casella->setChecked(false);
}

// Turning the direct start on needs a confirmation. The stored value goes to "0" at once, without
// waiting for "Applica", and becomes "1" just when BtnApplica_Click() saves a box that is still
// ticked.
void AnuloOpzioni::ChkAvvioDiretto_Click() {
    if (!visibileAllUtente()) return;
    ScriviImpostazione(imp::AvvioDiretto, "0");
    if (!ChkAvvioDiretto->isChecked()) return;
    const int r = os::messageBox().show(testi::kDomandaAvvioDiretto,
                                        os::mb::SystemModal | os::mb::Question | os::mb::YesNo |
                                            os::mb::DefaultButton2,
                                        " Informazione");
    // Clearing the tick runs this handler a second time. It writes "0" again and returns at the
    // unticked test, so the question is not repeated.
    if (r != os::mb::Yes) ChkAvvioDiretto->setChecked(false);
}

void AnuloOpzioni::ChkDwt_Click() {
    casellaCliccata(modello());
}

void AnuloOpzioni::CmdDwtAdd_Click() {
    scegli(modello());
}

void AnuloOpzioni::ChkMenuAdd_Click() {
    casellaCliccata(menu());
}

void AnuloOpzioni::CmdMenuAdd_Click() {
    scegli(menu());
}

// Tells the user what the change means and stores nothing: the value is saved with the others by
// BtnApplica_Click().
void AnuloOpzioni::ChkRibbon_Click() {
    if (!visibileAllUtente()) return;
    os::messageBox().show(
        ChkRibbon->isChecked() ? testi::kRibbonAttivata : testi::kRibbonDisattivata,
        os::mb::SystemModal | os::mb::Information | os::mb::OkOnly, " Informazione");
}

void AnuloOpzioni::CmdSelPath_Click(int indice) {
    // The row is kept in the shared state and read back from there on the next line. The picker
    // gets a reference to that row's field and writes into it, so this dialog has nothing to copy
    // when the picker closes.
    stato().Ambiente.IndicePercorso = static_cast<std::int16_t>(indice);
    AnuloDrive scelta(*PathAddizionali[stato().Ambiente.IndicePercorso], this);
    scelta.mostraModale();
}

void AnuloOpzioni::BtnApplica_Click() {
    // A template the host could not open is refused here, not at the next start.
    const std::string modello = TxtDwtAdd->text().trimmed().toStdString();
    // The file is required just when the option is ticked and a path is given. A ticked option
    // with an empty path passes this test and is saved as it is.
    if (ChkDwt->isChecked() && !modello.empty() &&
        !std::filesystem::is_regular_file(FileModelloIntegrato(modello))) {
        os::messageBox().show("Il file template indicato non è stato trovato:\r\r" + modello +
                                  "\r\rSelezionare un file esistente oppure disattivare "
                                  "l'opzione.",
                              os::mb::SystemModal | os::mb::Exclamation, " Attenzione");
        // Shows the template page, the second tab, and returns without closing, so the user can
        // correct the path with the other changes still in the controls.
        SSTab1->setCurrentIndex(1);
        return;
    }
    // The texts are read from the controls into this list before the first write, so saving works
    // on one consistent set of values.
    const std::pair<const Impostazione*, std::string> valori[] = {
        {&imp::AvvioDiretto, valore(ChkAvvioDiretto)},
        {&imp::Ribbon, valore(ChkRibbon)},
        {&imp::CaricaMenuCustom, valore(ChkMenuAdd)},
        {&imp::PathMenuCustom, TxtMenuAdd->text().toStdString()},
        {&imp::CaricaTemplate, valore(ChkDwt)},
        {&imp::PathTemplate, TxtDwtAdd->text().toStdString()},
        {&imp::UserPath1, PathAddizionali[0]->text().toStdString()},
        {&imp::UserPath2, PathAddizionali[1]->text().toStdString()},
        {&imp::UserPath3, PathAddizionali[2]->text().toStdString()},
        {&imp::UserPath4, PathAddizionali[3]->text().toStdString()},
    };
    // Stops at the first setting that cannot be written. Those before it in the list have already
    // been passed on, and the dialog stays open so that "Applica" can be tried again.
    for (const auto& [chiave, testo] : valori)
        if (!ScriviImpostazione(*chiave, testo)) {
            os::messageBox().show("Impossibile salvare le opzioni nel file delle impostazioni.",
                                  os::mb::SystemModal | os::mb::Critical, " Attenzione");
            return;
        }
    // Reached when the ten writes have succeeded, so closing through here means the options were
    // saved.
    accept();
}

} // namespace anulo
