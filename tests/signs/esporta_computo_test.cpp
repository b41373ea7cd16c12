// The count's workbook and Word report and the deflection check's Word report,
// read back by independent readers (openpyxl, python-docx, LibreOffice when
// installed): names, headings, placeholders, table rows and legend as the
// grids show them; dated names in "Relazioni" that never overwrite; the save
// dialog of the deflection report; one message and no file on a failure.
#include "prova_computo.h"

#include "avvio/comandi_programma.h"
#include "design/anulocad_verifica_beta.h"
#include "signs/anulocad_computo.h"
#include "signs/esporta_computo.h"
#include "support/esegui_comando.h"
#include "support/finestre_prova.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

using namespace anulo;
using prova::Griglia;
namespace fs = std::filesystem;

namespace {

// The expected rows show how a block name becomes a row: this one loses its leading digit and
// splits at " - " into description "DARE PRECEDENZA" and reference "Fig.II 432C Art.144".
constexpr const char* kDare = "6DARE PRECEDENZA - Fig.II 432C Art.144";
// Has no " - " to split at, so the count is expected to keep the whole name, digit included, as
// the description and to give "01" as the reference.
constexpr const char* kObliquo = "4Pass-Pedonale-Obliquo 60";

// Built from the path of this source at compile time, so the Python script must stay beside this
// file and the source tree must be there when the test runs.
std::string script() {
    return (fs::path(__FILE__).parent_path() / "verifica_documenti.py").string();
}

// Runs the script on one file and returns its output as records, whose first field is a tag such
// as CELL, PAR or ROW. The single quotes let the path hold spaces and parentheses, as in "...
// (2).xlsx", but the path itself must hold no single quote.
Griglia leggiDocumento(const std::string& tipo, const fs::path& file) {
    int esito = 0;
    const auto righe = prova::eseguiRecord(
        prova::python() + " '" + script() + "' " + tipo + " '" + file.string() + "' 2>&1", esito);
    // Standard error is merged into the output, so on a failure the first field read usually tells
    // what Python complained about. It is an EXPECT because GoogleTest's ASSERT macros cannot be
    // used in a function that returns a value.
    EXPECT_EQ(esito, 0) << (righe.empty() || righe[0].empty() ? "" : righe[0][0]);
    return righe;
}

// The rows of table `indice` as python-docx reads them.
Griglia tabella(const Griglia& docx, int indice) {
    Griglia t;
    // No table is open yet: with -1, a ROW that came before the first TABLE record would match no
    // index from 0 up.
    int corrente = -1;
    for (const auto& r : docx) {
        if (r.empty()) continue;
        // A TABLE record carries its index in field 1 and the ROW records after it belong to it. A
        // row's cells start at field 2, so each ROW needs at least two fields, and a table that is
        // not found gives an empty grid.
        if (r[0] == "TABLE")
            corrente = std::stoi(r.at(1));
        else if (r[0] == "ROW" && corrente == indice)
            t.emplace_back(r.begin() + 2, r.end());
    }
    return t;
}

// Keeps the empty paragraphs too, as "", whether or not their record has a text field.
std::vector<std::string> paragrafi(const Griglia& docx) {
    std::vector<std::string> p;
    for (const auto& r : docx)
        if (!r.empty() && r[0] == "PAR") p.push_back(r.size() > 1 ? r[1] : "");
    return p;
}

void artefatto(const fs::path& file, const std::string& nome) {
    const fs::path dest = prova::cartellaArtefatti("documenti") / nome;
    // Without overwrite_existing, copy_file would throw on the second run, when the artifact of
    // the first is still there.
    fs::copy_file(file, dest, fs::copy_options::overwrite_existing);
}

// The deflection result grid: 5 columns, titles in row 0, column 0 empty,
// one row per ordered pair of arms (a total check of 3 arms).
void grigliaBeta(QTableWidget& g) {
    // Three arms give 3 x 2 = 6 pairs, plus the titles: 7 rows. The texts are fixed, not computed,
    // and the last row has "-" and no note, to show that a pair without an angle still reaches the
    // report.
    const Griglia righe = {{"", "Inizio manovra", "Fine manovra", "'Beta'", "Note"},
                           {"", "RAMO A", "RAMO B", "52,4", "VERIFICATA"},
                           {"", "RAMO A", "RAMO C", "44,99", "NON VERIFICATA"},
                           {"", "RAMO B", "RAMO A", "47", "VERIFICATA"},
                           {"", "RAMO B", "RAMO C", "61,25", "VERIFICATA"},
                           {"", "RAMO C", "RAMO A", "45", "VERIFICATA"},
                           {"", "RAMO C", "RAMO B", "-", ""}};
    // The size must be set before the items: QTableWidget does not take an item for a cell outside
    // its range. The items placed below belong to the table, which deletes them.
    g.setColumnCount(5);
    g.setRowCount(static_cast<int>(righe.size()));
    for (std::size_t r = 0; r < righe.size(); ++r)
        for (std::size_t c = 0; c < 5; ++c)
            g.setItem(static_cast<int>(r), static_cast<int>(c),
                      new QTableWidgetItem(QString::fromStdString(righe[r][c])));
}

// Gives each test a drawing already counted in `finestra`, whose grid the count's exports read,
// and three named arms in the shared state for the legend of the deflection report.
class Esportazioni : public prova::ProvaComputo {
protected:
    void SetUp() override {
        ProvaComputo::SetUp();
        // An ASSERT that fails in the base SetUp only leaves that function, so without this check
        // the blocks would be added to a half-prepared environment.
        if (HasFatalFailure()) return;
        // Two blocks of the same name must end in one row with quantity 2 and unit "pz."; the
        // crossing's "12.5" is instead its quantity, in "mq".
        blocco(kDare, kLayerSegnaletica, "QIX");
        blocco(kDare, kLayerSegnaletica, "QIX");
        blocco(kObliquo, kLayerSegnaletica, "12.5");
        // The blocks have to be in the drawing before this click, which fills the grid.
        finestra.cmdCONTA_Click();
        auto& s = stato();
        s.DatiGenerali.NumRami = 3;
        // The arms are numbered from 1. The legend puts "RAMO " before each name, so this one is
        // expected as "RAMO A - Via Roma".
        s.DatiRamo.NomeRamo[1] = "A - Via Roma";
        s.DatiRamo.NomeRamo[2] = "B - Via Torino";
        s.DatiRamo.NomeRamo[3] = "C - Strada Provinciale 12";
    }

    // The rows as the Word report shows them, with quantities as text and a decimal comma: "12,5"
    // here is the number 12.5 in the workbook.
    const Griglia righeComputo = {{"Fig.II 432C Art.144", "DARE PRECEDENZA", "2", "pz."},
                                  {"01", kObliquo, "12,5", "mq"}};
    AnuloCAD_COMPUTO finestra;
};

} // namespace

TEST_F(Esportazioni, ExcelLettoDaOpenpyxl) {
    const std::string file = EsportaExcel(finestra.griglia(), 0);
    // The name carries day, month, year, hours and minutes but no seconds: 14 March 2014 at
    // 09:05:07 gives "14-03-2014--09-05". Two exports in one minute therefore ask for the same
    // name.
    const fs::path atteso = relazioni() / "Computo segnaletica_14-03-2014--09-05.xlsx";
    ASSERT_EQ(file, atteso.string());
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    EXPECT_NE(amb.messaggi->shown()[0].text.find(file), std::string::npos);
    ASSERT_EQ(amb.shell->opened, std::vector<std::string>{file});

    const Griglia x = leggiDocumento("xlsx", file);
    std::map<std::string, std::vector<std::string>> celle, larghezze, righe;
    std::set<std::string> caratteri;
    std::vector<std::string> pagina;
    std::string fogli, normale;
    // Sorts the records by tag into maps keyed by cell, column or row, so the order in which the
    // script prints them does not matter. Each size is checked before a field is read, and a
    // ROWFMT without a fill field counts as no fill.
    for (const auto& r : x) {
        if (r.size() >= 2 && r[0] == "SHEET") fogli = r[1];
        if (r.size() >= 7 && r[0] == "CELL") {
            celle[r[1]] = {r[2], r[3], r[4], r[5]};
            caratteri.insert(r[6]);
        }
        if (r.size() >= 3 && r[0] == "WIDTH") larghezze[r[1]] = {r[2]};
        if (r.size() >= 3 && r[0] == "ROWFMT") righe[r[1]] = {r[2], r.size() > 3 ? r[3] : ""};
        if (r.size() >= 6 && r[0] == "PAGE") pagina.assign(r.begin() + 1, r.end());
        if (r.size() >= 2 && r[0] == "FONT") normale = r[1];
    }
    EXPECT_EQ(fogli, "SEGNALETICA STRADALE");
    // Quantities are numbers ("n": a user sums them), units and the rest texts.
    const std::map<std::string, std::vector<std::string>> attese = {
        {"A1", {"NOME FILE ", "1", "FFCCFFFF", "s"}},
        {"B1", {"Rotatoria via Roma.dxf", "1", "FFCCFFFF", "s"}},
        {"A2", {"DATA ", "1", "", "s"}},
        {"B2", {"2014-03-14 00:00:00", "1", "", "d"}},
        {"A3", {"ORA ", "1", "", "s"}},
        {"B3", {"09:05:07", "1", "", "d"}},
        {"A5", {"RIFERIMENTO", "1", "", "s"}},
        {"B5", {"DESCRIZIONE", "1", "", "s"}},
        {"C5", {"QUANTITA'", "1", "", "s"}},
        {"D5", {"U.M.", "1", "", "s"}},
        {"A6", {"Fig.II 432C Art.144", "0", "", "s"}},
        {"B6", {"DARE PRECEDENZA", "0", "", "s"}},
        {"C6", {"2", "0", "", "n"}},
        {"D6", {"pz.", "0", "", "s"}},
        {"A7", {"01", "0", "", "s"}},
        {"B7", {kObliquo, "0", "", "s"}},
        {"C7", {"12.5", "0", "", "n"}},
        {"D7", {"mq", "0", "", "s"}},
    };
    // Comparing whole maps also catches a cell too many, such as one in row 4, which must stay
    // empty. Date and time have to come back as type "d", not as text.
    EXPECT_EQ(celle, attese);
    // One font that Debian installs, the Normal style's too.
    EXPECT_EQ(caratteri, std::set<std::string>{"DejaVu Sans"});
    EXPECT_EQ(normale, "DejaVu Sans");
    // The status of the pipe is that of grep, 0 only when the font file is listed, so the machine
    // that runs the test needs both fontconfig and the font.
    EXPECT_EQ(std::system("fc-list | grep -q 'DejaVuSans.ttf'"), 0) << "DejaVu Sans non installato";
    // Printed portrait on A4, one page wide, as many pages down as needed.
    EXPECT_EQ(pagina, (std::vector<std::string>{"portrait", "9", "1", "1", "0"}));
    // Whole rows 1, 2, 3 and 5 bold, only row 1 filled.
    const std::map<std::string, std::vector<std::string>> formatiRighe = {
        {"1", {"1", "FFCCFFFF"}}, {"2", {"1", ""}}, {"3", {"1", ""}},
        {"4", {"0", ""}},         {"5", {"1", ""}}, {"6", {"0", ""}}};
    // This is the format of the rows themselves, apart from that of the cells checked above. Row
    // 4, the gap, and row 6, the first with data, must stay plain.
    EXPECT_EQ(righe, formatiRighe);
    // Columns as wide as their longest text: B holds the crossing's 25 characters.
    ASSERT_EQ(larghezze.size(), 4u);
    // The count of columns is asserted first because operator[] on a missing column would create
    // an empty vector, and its [0] would be invalid. The upper bound leaves less than 5 characters
    // of margin over the 25 of the text.
    EXPECT_GT(std::stod(larghezze["B"][0]), 25.0);
    EXPECT_LT(std::stod(larghezze["B"][0]), 30.0);
    // The longest text in A is "Fig.II 432C Art.144", 19 characters, against the 4 of "U.M." in D.
    EXPECT_GT(std::stod(larghezze["A"][0]), std::stod(larghezze["D"][0]));
    artefatto(file, "computo_segnaletica.xlsx");

    // A second export in the same minute takes a new name: nothing is overwritten.
    const auto prima = leggi(file);
    // The test's clock still gives 09:05, so the name is taken and " (2)" goes before the
    // extension. The first file is then compared by content, since a right new name alone would
    // not prove it untouched.
    const std::string secondo = EsportaExcel(finestra.griglia(), 0);
    EXPECT_EQ(secondo, (relazioni() / "Computo segnaletica_14-03-2014--09-05 (2).xlsx").string());
    EXPECT_EQ(leggi(file), prima);
}

TEST_F(Esportazioni, WordDelComputoLettoDaPythonDocx) {
    const std::string file = EsportaComputoWORD(finestra.griglia(), 0);
    ASSERT_EQ(file, (relazioni() / "Computo segnaletica_14-03-2014--09-05.docx").string());
    ASSERT_EQ(amb.shell->opened, std::vector<std::string>{file});
    const Griglia d = leggiDocumento("docx", file);
    const auto p = paragrafi(d);
    EXPECT_NE(std::find(p.begin(), p.end(), "Disegno: Rotatoria via Roma.dxf"), p.end());
    EXPECT_NE(std::find(p.begin(), p.end(), "Data: 14/03/2014    Ora: 09:05:07"), p.end());
    // A '%' left in a paragraph would be a placeholder that was not replaced.
    for (const auto& t : p)
        EXPECT_EQ(t.find('%'), std::string::npos) << t;
    Griglia attesa = {{"RIFERIMENTO", "DESCRIZIONE", "QUANTITA'", "U.M."}};
    attesa.insert(attesa.end(), righeComputo.begin(), righeComputo.end());
    EXPECT_EQ(tabella(d, 0), attesa);
    artefatto(file, "computo_segnaletica.docx");

    // A grid of titles only: the placeholders replaced, the table as the template has it.
    QTableWidget soloTitoli(1, 6);
    // The texts are copied into new items because a QTableWidgetItem can belong to one table only.
    for (int c = 0; c < 6; ++c)
        soloTitoli.setItem(0, c, new QTableWidgetItem(finestra.griglia().item(0, c)->text()));
    const Griglia vuota = leggiDocumento("docx", EsportaComputoWORD(soloTitoli, 0));
    // The template's table has one blank row under the titles, which stays when there are no data
    // to fill it.
    const Griglia modello = {{"RIFERIMENTO", "DESCRIZIONE", "QUANTITA'", "U.M."}, {"", "", "", ""}};
    EXPECT_EQ(tabella(vuota, 0), modello);
    const auto pv = paragrafi(vuota);
    EXPECT_NE(std::find(pv.begin(), pv.end(), "Disegno: Rotatoria via Roma.dxf"), pv.end());
}

TEST_F(Esportazioni, WordDellaVerificaBeta) {
    QTableWidget GRID;
    grigliaBeta(GRID);
    const fs::path scelto = relazioni() / "Relazione_ALLEGATO 3_14-03-2014--09-05.docx";
    // The answers to the dialog and to the question are queued before the export, which asks for
    // both while it runs.
    amb.dialoghi->choose(scelto.string());
    amb.messaggi->answer(os::mb::No);
    ASSERT_EQ(EsportaVerificaBetaWORD(GRID, 0), scelto.string());

    ASSERT_EQ(amb.dialoghi->asked().size(), 1u);
    const os::FileDialogRequest& r = amb.dialoghi->asked()[0].request;
    EXPECT_EQ(amb.dialoghi->asked()[0].kind, os::FileDialogKind::Save);
    EXPECT_EQ(r.initialFolder, relazioni().string());
    EXPECT_EQ(r.fileName, "Relazione_ALLEGATO 3_14-03-2014--09-05.docx");
    EXPECT_EQ(r.filter, "File relazione rotonda (*.docx)|*.docx|Tutti i files(*.*)|*.*");
    EXPECT_EQ(r.defaultExtension, "docx");
    // The count's exports pick a free name by themselves; here the user picks it, so the dialog
    // has to ask before replacing a file.
    EXPECT_TRUE(r.confirmOverwrite);
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    EXPECT_EQ(amb.messaggi->shown()[0].text, "Aprire il file ora?");
    EXPECT_EQ(amb.messaggi->shown()[0].title, "ANULO 2010 - Elaborazione terminata");
    EXPECT_EQ(amb.messaggi->shown()[0].flags, os::mb::YesNo | os::mb::Information);
    EXPECT_TRUE(amb.shell->opened.empty()); // "No": the file stays, closed

    const Griglia d = leggiDocumento("docx", scelto);
    // The grid's empty column 0 is gone, and the angle's heading is "Angolo 'beta' [°]" instead of
    // the grid's "'Beta'".
    const Griglia righe = {{"Inizio manovra", "Fine manovra", "Angolo 'beta' [°]", "Note"},
                           {"RAMO A", "RAMO B", "52,4", "VERIFICATA"},
                           {"RAMO A", "RAMO C", "44,99", "NON VERIFICATA"},
                           {"RAMO B", "RAMO A", "47", "VERIFICATA"},
                           {"RAMO B", "RAMO C", "61,25", "VERIFICATA"},
                           {"RAMO C", "RAMO A", "45", "VERIFICATA"},
                           {"RAMO C", "RAMO B", "-", ""}};
    EXPECT_EQ(tabella(d, 0), righe);
    const Griglia legenda = {{"Rami della rotatoria"},
                             {"RAMO A - Via Roma"},
                             {"RAMO B - Via Torino"},
                             {"RAMO C - Strada Provinciale 12"}};
    EXPECT_EQ(tabella(d, 1), legenda);
    const auto p = paragrafi(d);
    EXPECT_NE(std::find(p.begin(), p.end(), "Disegno: Rotatoria via Roma.dxf"), p.end());
    artefatto(scelto, "relazione_verifica_beta.docx");

    // "Si" opens it; cancelling the dialog writes nothing and says nothing.
    amb.messaggi->clear();
    const fs::path altro = relazioni() / "altra.docx";
    // Queues two outcomes: the next export gets this path, the one after it a cancelled dialog,
    // which returns "" and never reaches the question about opening.
    amb.dialoghi->choose(altro.string()).cancel();
    amb.messaggi->answer(os::mb::Yes);
    EXPECT_EQ(EsportaVerificaBetaWORD(GRID, 0), altro.string());
    EXPECT_EQ(amb.shell->opened, std::vector<std::string>{altro.string()});
    amb.messaggi->clear();
    EXPECT_EQ(EsportaVerificaBetaWORD(GRID, 0), "");
    EXPECT_TRUE(amb.messaggi->shown().empty());
    // The two are the report saved first and "altra.docx"; the cancelled export added none.
    EXPECT_EQ(fileRelazioni().size(), 2u);
}

TEST_F(Esportazioni, IlPulsanteDellaFinestraDeiRisultatiScriveLaRelazione) {
    // The program's start registers the count; with it the result window's
    // export writes the report instead of saying it is not available.
    RegistraComandoComputo();
    QTableWidget GRID;
    grigliaBeta(GRID);
    const fs::path scelto = relazioni() / "dalla_finestra.docx";
    amb.dialoghi->choose(scelto.string());
    amb.messaggi->answer(os::mb::No);
    anulo::EsportaVerificaBetaWORD(GRID);
    // The registrations outlive the fixture, so they are undone before the assertions: an ASSERT
    // that fails leaves the test at once and would skip the cleanup.
    ImpostaEsportazioneBetaWord({});
    RimuoviComando(6);
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    EXPECT_EQ(amb.messaggi->shown()[0].text, "Aprire il file ora?");
    EXPECT_TRUE(fs::exists(scelto));
}

TEST_F(Esportazioni, UnMessaggioENessunFileSeIlModelloManca) {
    struct Caso {
        const char* modello;
        // The lambdas hold references to GRID and to the fixture, so they must run inside this
        // test, as the loop does.
        std::function<std::string()> esporta;
        const char* etichetta;
    };
    QTableWidget GRID;
    grigliaBeta(GRID);
    const Caso casi[] = {
        {"AnuloCAD_COMPUTO.dotx", [&] { return EsportaComputoWORD(finestra.griglia(), 0); },
         "53 AnuloCAD_COMPUTO :"},
        {"AnuloCAD_VERIFICA_BETA.dotx", [&] { return EsportaVerificaBetaWORD(GRID, 0); },
         "53 AnuloCAD_ANGOLO BETA :"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.modello);
        amb.messaggi->clear();
        fs::remove(installazione / "Support" / c.modello);
        EXPECT_EQ(c.esporta(), "");
        ASSERT_EQ(amb.messaggi->shown().size(), 1u);
        // rfind with position 0 can match only at the start, so this checks the prefix and leaves
        // the rest of the message free.
        EXPECT_EQ(amb.messaggi->shown()[0].text.rfind(c.etichetta, 0), 0u)
            << amb.messaggi->shown()[0].text;
        EXPECT_EQ(amb.messaggi->shown()[0].flags, os::mb::Critical);
        EXPECT_EQ(amb.messaggi->shown()[0].title, "AnuloCAD 2014");
        EXPECT_TRUE(fileRelazioni().empty());
        EXPECT_TRUE(amb.shell->opened.empty());
    }
    // A workbook that cannot be written: "Relazioni" is a file.
    fs::remove_all(relazioni());
    { std::ofstream f(relazioni()); }
    amb.messaggi->clear();
    // With a plain file in the folder's place no workbook can be created under it, so the export
    // must return "" and show its own label, 75 rather than 53.
    EXPECT_EQ(EsportaExcel(finestra.griglia(), 0), "");
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    EXPECT_EQ(amb.messaggi->shown()[0].text.rfind("75 AnuloCAD_COMPUTO :", 0), 0u);
}

TEST_F(Esportazioni, ApertiDaLibreOffice) {
    int esito = 0;
    prova::eseguiRecord("command -v soffice >/dev/null 2>&1", esito);
    if (esito != 0) GTEST_SKIP() << "LibreOffice non installato";
    QTableWidget GRID;
    grigliaBeta(GRID);
    amb.dialoghi->choose((relazioni() / "beta.docx").string());
    amb.messaggi->answer(os::mb::No);
    // A braced list is evaluated from left to right, so the count's report is written first; only
    // the second export uses the queued path and the "No".
    const std::vector<std::string> file = {EsportaComputoWORD(finestra.griglia(), 0),
                                           EsportaVerificaBetaWORD(GRID, 0)};
    const fs::path pdf = amb.cartella / "pdf";
    for (const auto& f : file) {
        SCOPED_TRACE(f);
        ASSERT_FALSE(f.empty());
        prova::eseguiRecord("soffice --headless --convert-to pdf --outdir '" + pdf.string() +
                                "' '" + f + "' >/dev/null 2>&1",
                            esito);
        EXPECT_EQ(esito, 0);
        // The exit status alone would not show that a document was converted, so the PDF, named
        // after the report's stem, must exist too.
        EXPECT_TRUE(fs::exists(pdf / (fs::path(f).stem().string() + ".pdf")));
    }
}

TEST(TestiGriglia, TitoliNellaRiga0ONellIntestazione) {
    // This test has no fixture to prepare Qt, and a widget cannot be built without a QApplication.
    prova::applicazioneQt();
    const QStringList titoli = {"", "Inizio manovra", "Fine manovra", "'Beta'", "Note"};
    const std::vector<std::string> t = {"", "Inizio manovra", "Fine manovra", "'Beta'", "Note"};
    const std::vector<std::string> dati = {"", "RAMO A", "RAMO B", "50", "VERIFICATA"};
    const auto riempi = [](QTableWidget& g, int riga, const std::vector<std::string>& testi) {
        for (int c = 0; c < 5; ++c)
            g.setItem(riga, c, new QTableWidgetItem(QString::fromStdString(testi[c])));
    };
    QTableWidget nellaRiga(2, 5); // as the flex grid: titles in row 0, header hidden
    nellaRiga.horizontalHeader()->hide();
    riempi(nellaRiga, 0, t);
    riempi(nellaRiga, 1, dati);
    QTableWidget nellIntestazione(1, 5); // titles in the header, data from row 0
    nellIntestazione.setHorizontalHeaderLabels(titoli);
    riempi(nellIntestazione, 0, dati);
    QTableWidget inEntrambi(2, 5); // both: taken once
    inEntrambi.setHorizontalHeaderLabels(titoli);
    riempi(inEntrambi, 0, t);
    riempi(inEntrambi, 1, dati);
    // The same two rows are expected from all three layouts: one table row plus the header gives
    // 2, and two table rows with a header that repeats the first also give 2, not 3.
    const Griglia attesa = {t, dati};
    EXPECT_EQ(TestiGriglia(nellaRiga), attesa);
    EXPECT_EQ(TestiGriglia(nellIntestazione), attesa);
    EXPECT_EQ(TestiGriglia(inEntrambi), attesa);
}
