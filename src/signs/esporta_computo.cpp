/*
 * Exports the grid shown on screen as a text file, an Excel workbook or a Word document, and
 * writes the beta report from its own grid. The grid is read back through TestiGriglia, so the
 * exports carry the texts the user sees, with row 0 taken as titles. The Excel and Word counts
 * share esportaInRelazioni, which picks a new file name, runs the writer, tells the path and opens
 * the file. The beta report asks the user for the name instead, and the text file has a fixed one.
 * An OfficeError ends in one message and an empty path.
 */
#include "signs/esporta_computo.h"

#include "data/apri_documenti.h"
#include "data/schema_finestre.h"
#include "data/numeri.h"
#include "data/stato.h"
#include "platform/cad/host_error.h"
#include "platform/office/office_error.h"
#include "platform/office/word_template.h"
#include "platform/office/xlsx_workbook.h"
#include "platform/os/clock.h"
#include "platform/os/cursor.h"
#include "platform/os/file_dialogs.h"
#include "platform/os/files.h"
#include "platform/os/locale.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "signs/computo.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace anulo {

namespace {

constexpr const char* kTitolo = "AnuloCAD 2014";
constexpr const char* kEtichettaComputo = " AnuloCAD_COMPUTO :";
constexpr const char* kEtichettaBeta = " AnuloCAD_ANGOLO BETA :";
constexpr const char* kFileTesto = "Tmp\\CONTEGGIO.TXT";
constexpr const char* kModelloComputo = "Support\\AnuloCAD_COMPUTO.dot";
constexpr const char* kModelloBeta = "Support\\AnuloCAD_VERIFICA_BETA.dot";
constexpr const char* kPrefissoComputo = "Computo segnaletica_";
constexpr const char* kPrefissoRelazione = "Relazione_ALLEGATO 3_";
// Counted from column 1: in the count grid these are reference, description, quantity and unit.
// The block name in column 0 and the count in column 5 stay out of the Word table.
constexpr int kColonneRelazione = 4;
// Must follow the column order of TestiComputo, since EsportaExcel turns this column into numbers.
constexpr std::size_t kColonnaQuantita = 3; // QUANTITA' in the count grid

void errore(const office::OfficeError& e, const char* etichetta) {
    os::messageBox().show(std::to_string(e.number()) + etichetta + e.what(),
                          os::mb::OkOnly | os::mb::Critical, kTitolo);
}

// Made if missing; a failure shows at the write that follows.
void creaCartella(const std::string& cartella) {
    // The error_code form does not throw: a filesystem_error would pass by the handlers here,
    // which catch OfficeError only.
    std::error_code ec;
    std::filesystem::create_directories(cartella, ec);
}

// The configured program folder comes first; the installation folder serves only when that setting
// is empty.
std::string percorsoInstallazione(const std::string& relativo) {
    const std::string& app = stato().Ambiente.PercorsoApp;
    return os::nativePath(relativo, app.empty() ? os::installationFolder() : app);
}

// Columns 1 to 4 of every data row, in reading order.
std::vector<std::string> celleRighe(const std::vector<std::vector<std::string>>& g) {
    std::vector<std::string> celle;
    // Starts at 1 to skip the titles. A short row is filled up with empty texts, so each row gives
    // exactly four cells; otherwise the texts after it would slide into the wrong columns. Titles
    // and two data rows give 8 texts.
    for (std::size_t r = 1; r < g.size(); ++r)
        for (std::size_t c = 1; c <= kColonneRelazione; ++c)
            celle.push_back(c < g[r].size() ? g[r][c] : std::string());
    return celle;
}

// The template with its placeholders replaced and the grid's data rows in the
// table of "Inizio_Tabella" (a grid of titles only leaves the table as it is).
office::WordTemplate modelloCompilato(const std::string& modello, const QTableWidget& griglia) {
    office::WordTemplate w =
        office::WordTemplate::open(os::nativeDocumentTemplatePath(percorsoInstallazione(modello)));
    // One clock reading serves both date and time, so the two cannot fall on either side of
    // midnight.
    const os::LocalDateTime t = os::localNow();
    w.replaceAll("%NOMEFILE%", NomeDisegnoAttivo());
    w.replaceAll("%DATA%", os::writeLocaleShortDate(t.year, t.month, t.day));
    w.replaceAll("%ORA%", os::writeLocaleTime(t.hour, t.minute, t.second));
    const auto g = TestiGriglia(griglia);
    if (g.size() > 1) w.fillFromBookmark("Inizio_Tabella", celleRighe(g));
    return w;
}

// A new file in Relazioni: the dated name, or the same with " (2)", " (3)"...
// when an earlier export of the same minute holds it.
std::string nuovoFileRelazioni(const std::string& prefisso, const std::string& estensione) {
    const std::string cartella = CartellaRelazioni();
    creaCartella(cartella);
    // creaCartella keeps silent, so a missing folder is turned into an OfficeError here and
    // reaches the user through esportaInRelazioni.
    if (!std::filesystem::is_directory(cartella))
        throw office::OfficeError(office::kFileAccess,
                                  "Impossibile creare la cartella " + cartella);
    // Built without the extension, so that the number can go before it: "... (2).xlsx".
    const std::string base = NomeDatato(prefisso, os::localNow(), "");
    std::filesystem::path p = std::filesystem::path(cartella) / (base + estensione);
    // The name is only found free here, not reserved; the file comes into being when the caller
    // writes it.
    for (int n = 2; std::filesystem::exists(p); ++n)
        p = std::filesystem::path(cartella) / (base + " (" + std::to_string(n) + ")" + estensione);
    return p.string();
}

// A count export that an office program once kept open and unsaved: written
// by `scrivi` to a new dated file in Relazioni, the user told its path, then
// opened. The path; "" after the one failure message.
std::string esportaInRelazioni(const std::string& estensione,
                               const std::function<void(const std::string&)>& scrivi,
                               os::WindowHandle finestra) {
    std::string file;
    try {
        // Lives only inside the try block, so the wait cursor is gone before either message box
        // opens.
        os::WaitCursor attesa;
        file = nuovoFileRelazioni(kPrefissoComputo, estensione);
        scrivi(file);
    } catch (const office::OfficeError& e) {
        errore(e, kEtichettaComputo);
        return {};
    }
    os::messageBox().show("Il computo della segnaletica è stato salvato nel file:\r" + file,
                          os::mb::OkOnly | os::mb::Information, kTitolo);
    ApriFile(file, finestra);
    return file;
}

} // namespace

// The grid as rows of text, titles first when the header shows them. Every row has columnCount()
// texts, with an empty one where the table has no item. With a hidden header, row 0 of the table
// is taken as it stands.
std::vector<std::vector<std::string>> TestiGriglia(const QTableWidget& griglia) {
    std::vector<std::vector<std::string>> g;
    const int colonne = griglia.columnCount();
    const auto testo = [](const QTableWidgetItem* i) {
        return i ? i->text().toStdString() : std::string();
    };
    // isHidden tells whether the header itself was hidden; isVisible would also be false while the
    // window is not on screen, and the titles would be lost.
    if (!griglia.horizontalHeader()->isHidden()) {
        std::vector<std::string> titoli;
        bool conTitoli = false;
        for (int c = 0; c < colonne; ++c) {
            titoli.push_back(testo(griglia.horizontalHeaderItem(c)));
            conTitoli = conTitoli || !titoli.back().empty();
        }
        // Titles in both places are taken once.
        bool ancheInRiga0 = griglia.rowCount() > 0;
        for (int c = 0; c < colonne && ancheInRiga0; ++c)
            ancheInRiga0 = testo(griglia.item(0, c)) == titoli[static_cast<std::size_t>(c)];
        // A header with no text at all adds no row. A table without rows has nothing to compare,
        // so its titles are kept, and the result is a grid of titles only.
        if (conTitoli && !ancheInRiga0) g.push_back(std::move(titoli));
    }
    for (int r = 0; r < griglia.rowCount(); ++r) {
        std::vector<std::string> riga;
        riga.reserve(static_cast<std::size_t>(colonne));
        for (int c = 0; c < colonne; ++c)
            riga.push_back(testo(griglia.item(r, c)));
        g.push_back(std::move(riga));
    }
    return g;
}

// Asks the application for its active drawing first, then the drawing attached last. Host errors
// are swallowed because the name only fills a heading: with neither at hand it is empty and the
// export goes on.
std::string NomeDisegnoAttivo() {
    const auto& s = stato().SessioneCAD;
    try {
        if (s.AcadApp) return s.AcadApp->ActiveDocument().Name();
    } catch (const cad::ErroreHost&) {
        // no drawing in the application: the one attached last
    }
    try {
        if (!s.AcadDoc.isNull()) return s.AcadDoc.Name();
    } catch (const cad::ErroreHost&) {
    }
    return {};
}

std::string CartellaRelazioni() {
    // The name is joined on with no separator, so the folder before it has to end with its own.
    return os::nativePath(CartellaSopraInstallazione() + "Relazioni", "/");
}

// Day, month, hour and minute take two digits, so day 5 and month 3 give "05-03". Hyphens stand in
// for slashes and colons, which Windows refuses in file names. There are no seconds: two exports
// within a minute get the same name, which nuovoFileRelazioni resolves with a number.
std::string NomeDatato(const std::string& prefisso, const os::LocalDateTime& t,
                       const std::string& estensione) {
    const auto due = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return prefisso + due(t.day) + "-" + due(t.month) + "-" + std::to_string(t.year) + "--" +
           due(t.hour) + "-" + due(t.minute) + estensione;
}

// The file name is fixed, so each export replaces the one before. True once the file is written,
// whatever comes of opening it; after a failed write the message is shown and nothing is opened.
bool EsportaTesto(const QTableWidget& gridBL, os::WindowHandle finestra) {
    const std::string file = percorsoInstallazione(kFileTesto);
    const os::LocalDateTime t = os::localNow();
    const std::string testo = TestoConteggio(TestiGriglia(gridBL), NomeDisegnoAttivo(),
                                             os::writeLocaleShortDate(t.year, t.month, t.day),
                                             os::writeLocaleTime(t.hour, t.minute, t.second));
    // Has to come before the write, which needs the Tmp folder in place.
    creaCartella(std::filesystem::path(file).parent_path().string());
    const os::FileResult r = os::writeFileAtomically(file, testo);
    if (!r) {
        os::messageBox().show(std::to_string(office::kFileAccess) + " Salva file: " + r.error,
                              os::mb::OkOnly, kTitolo);
        return false;
    }
    os::runPendingEvents();
    ApriFile(file, finestra);
    return true;
}

std::string EsportaExcel(const QTableWidget& gridBL, os::WindowHandle finestra) {
    return esportaInRelazioni(
        ".xlsx",
        [&](const std::string& file) {
            const os::LocalDateTime t = os::localNow();
            office::Sheet foglio;
            foglio.name = "SEGNALETICA STRADALE";
            using K = office::SheetCell::Kind;
            // Rows 0 to 2 hold file name, date and time; row 3 stays empty and the grid starts at
            // row 4.
            foglio.cells = {
                {0, 0, K::Text, "NOME FILE ", {}}, {0, 1, K::Text, NomeDisegnoAttivo(), {}},
                {1, 0, K::Text, "DATA ", {}},      {1, 1, K::Date, {}, t},
                {2, 0, K::Text, "ORA ", {}},       {2, 1, K::Time, {}, t}};
            const auto g = TestiGriglia(gridBL);
            // Leaves out the first and last grid columns, as the text file does: of six columns, 1
            // to 4 land in sheet columns 0 to 3. The bound is written c + 1 < size because size -
            // 1 would wrap round on an empty row. Grid row 0, the titles, goes to sheet row 4 and
            // the first data row to 5.
            for (std::size_t r = 0; r < g.size(); ++r)
                for (std::size_t c = 1; c + 1 < g[r].size(); ++c) {
                    office::SheetCell cella{static_cast<int>(r) + 4, static_cast<int>(c) - 1,
                                            K::Text, g[r][c], {}};
                    // Quantities as numbers, so that the user can sum them; a
                    // text that reads as none stays text.
                    if (r > 0 && c == kColonnaQuantita)
                        if (const auto n = LeggiNumero(g[r][c])) {
                            cella.kind = K::Number;
                            cella.number = *n;
                        }
                    foglio.cells.push_back(std::move(cella));
                }
            // Row 4 is the titles' row and must move together with the offset used for the cells
            // above.
            foglio.boldRows = {0, 1, 2, 4};
            foglio.rowFill[0] = office::excelPaletteColour(20);
            foglio.fitToPageWidth = true;
            office::writeXlsx(file, foglio);
        },
        finestra);
}

// The template is opened and filled inside the writer, so a template that fails is reported by the
// same handler as a failed save.
std::string EsportaComputoWORD(const QTableWidget& gridBL, os::WindowHandle finestra) {
    return esportaInRelazioni(
        ".docx",
        [&](const std::string& file) { modelloCompilato(kModelloComputo, gridBL).saveDocx(file); },
        finestra);
}

// Returns the saved path, or "" both when the user cancels and after a failure message; the caller
// cannot tell the two apart.
std::string EsportaVerificaBetaWORD(const QTableWidget& GRID, os::WindowHandle finestra) {
    std::string file;
    try {
        os::WaitCursor attesa;
        // Filled before the dialog opens, so that a template error shows up before the user has
        // chosen a name.
        office::WordTemplate w = modelloCompilato(kModelloBeta, GRID);
        const auto& s = stato();
        // Branch names are read from index 1, so the clamp keeps the loop within entries 1 to 7 of
        // NomeRamo: a count of 9 lists seven branches, a negative one none.
        const int rami = std::clamp<int>(s.DatiGenerali.NumRami, 0, 7);
        std::vector<std::string> legenda;
        for (int i = 1; i <= rami; ++i)
            legenda.push_back("RAMO " + s.DatiRamo.NomeRamo[static_cast<std::size_t>(i)]);
        // With no branches the legend table stays as the template has it.
        if (!legenda.empty()) w.fillFromBookmark("Inizio_Tabella_Legenda", legenda);
        // Ended by hand, since the object lives on to the end of the block and the save dialog
        // would open under a wait cursor.
        attesa.end();

        os::FileDialogRequest richiesta;
        richiesta.title = "Salva con nome";
        richiesta.filter = "File relazione rotonda (*.docx)|*.docx|Tutti i files(*.*)|*.*";
        richiesta.defaultExtension = "docx";
        richiesta.initialFolder = CartellaRelazioni();
        richiesta.fileName = NomeDatato(kPrefissoRelazione, os::localNow(), ".docx");
        richiesta.fileMustExist = false;
        richiesta.confirmOverwrite = true;
        richiesta.owner = finestra;
        // Made beforehand so that the dialog can start there. A failure is let pass, as the user
        // may choose another folder.
        creaCartella(richiesta.initialFolder);
        file = os::fileDialogs().saveFile(richiesta);
        if (file.empty()) return {};
        w.saveDocx(file);
    } catch (const office::OfficeError& e) {
        errore(e, kEtichettaBeta);
        return {};
    }
    // The report is already saved at this point: answering no only skips the opening, and the path
    // is returned either way.
    if (os::messageBox().show("Aprire il file ora?", os::mb::YesNo | os::mb::Information,
                              "ANULO 2010 - Elaborazione terminata") == os::mb::Yes)
        ApriFile(file, finestra);
    return file;
}

} // namespace anulo
