// Writes the Word templates of the installation's Support folder: the sign
// count report and the deflection check report. Each holds the placeholders
// %NOMEFILE%, %DATA% and %ORA% (each in a run of its own) and the bookmark
// Inizio_Tabella in the first empty cell of a four-column table; the
// deflection report also the bookmark Inizio_Tabella_Legenda in its legend.
//   genera_modelli <installation folder>
#include "platform/office/zip_parts.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// An XML declaration is only valid at the very start of a part, so the code below puts it ahead of
// the root element.
const char* const kDichiarazione =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// Bound to the prefix w on the root of both the document and the styles part; without that binding
// the w: elements would not be well-formed for a namespace-aware reader.
const char* const kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// The text goes into the markup as it stands, so characters such as & and < must arrive already
// written as entities. The size counts half points, 20 being 10 pt, and 0 leaves the size to the
// style. The preserve attribute keeps the closing blank of labels such as "Disegno: ", which Word
// would otherwise trim.
std::string run(const std::string& testo, bool grassetto = false, int mezziPunti = 0) {
    std::string rpr;
    if (grassetto || mezziPunti) {
        rpr = "<w:rPr>";
        if (grassetto) rpr += "<w:b/>";
        if (mezziPunti) rpr += "<w:sz w:val=\"" + std::to_string(mezziPunti) + "\"/>";
        rpr += "</w:rPr>";
    }
    return "<w:r>" + rpr + "<w:t xml:space=\"preserve\">" + testo + "</w:t></w:r>";
}

// The style is given by its styleId, not its visible name, and must be one that stili() defines.
// An empty one leaves out w:pPr, so the paragraph falls back to the default style Normal.
std::string paragrafo(const std::string& runs, const std::string& stile = {}) {
    const std::string ppr =
        stile.empty() ? "" : "<w:pPr><w:pStyle w:val=\"" + stile + "\"/></w:pPr>";
    return "<w:p>" + ppr + runs + "</w:p>";
}

// The width is in twentieths of a point (dxa). The content must hold at least one w:p, because a
// table cell without a paragraph is invalid.
std::string cella(int larghezza, const std::string& contenuto, bool intestazione) {
    std::string tcpr = "<w:tcPr><w:tcW w:w=\"" + std::to_string(larghezza) + "\" w:type=\"dxa\"/>";
    if (intestazione) tcpr += "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"C86464\"/>";
    tcpr += "</w:tcPr>";
    return "<w:tc>" + tcpr + contenuto + "</w:tc>";
}

// A table with a header row and one empty row whose first cell holds the bookmark.
std::string tabella(const std::vector<std::pair<std::string, int>>& colonne,
                    const std::string& segnalibro, int id) {
    // Tabella is the styleId from stili(), shown to the user as "Table Grid". Width 0 with type
    // auto leaves the total to the column widths.
    std::string t = "<w:tbl><w:tblPr><w:tblStyle w:val=\"Tabella\"/><w:tblW w:w=\"0\" "
                    "w:type=\"auto\"/><w:tblLook w:val=\"04A0\"/></w:tblPr><w:tblGrid>";
    // The grid needs one entry for each column, with the same widths the cells get below; both
    // come from the same list, so they cannot drift apart.
    for (const auto& [titolo, w] : colonne)
        t += "<w:gridCol w:w=\"" + std::to_string(w) + "\"/>";
    // The tblHeader mark makes Word repeat this row at the top of each page the table runs onto.
    t += "</w:tblGrid><w:tr><w:trPr><w:tblHeader/></w:trPr>";
    for (const auto& [titolo, w] : colonne)
        t += cella(w, paragrafo(run(titolo, true)), true);
    t += "</w:tr><w:tr>";
    bool prima = true;
    for (const auto& [titolo, w] : colonne) {
        // Start and end stand side by side, so the bookmark marks a position and encloses no text.
        // The id ties the two together and must be unique within the document, which is why a
        // second table needs another number.
        const std::string segno =
            prima ? "<w:bookmarkStart w:id=\"" + std::to_string(id) + "\" w:name=\"" + segnalibro +
                        "\"/><w:bookmarkEnd w:id=\"" + std::to_string(id) + "\"/>"
                  : "";
        // The paragraph is written even when there is no bookmark to put in it, since the cell
        // must not be left without one.
        t += cella(w, "<w:p>" + segno + "</w:p>", false);
        prima = false;
    }
    return t + "</w:tr></w:tbl>";
}

// Labels and values are separate runs so that the bold of "Data: " does not reach the value that
// takes the place of %DATA%. The title and subtitle get their look from the named styles, while
// the first line carries its own: bold, 10 pt.
std::string intestazione(const std::string& titolo, const std::string& sottotitolo) {
    return paragrafo(run("AnuloCAD 2014", true, 20)) + paragrafo(run(titolo), "Title") +
           paragrafo(run(sottotitolo), "Subtitle") +
           paragrafo(run("Disegno: ", true) + run("%NOMEFILE%")) +
           paragrafo(run("Data: ", true) + run("%DATA%") + run("    ") + run("Ora: ", true) +
                     run("%ORA%"));
}

// The w:sectPr must be the last child of the body. The page is A4 in twentieths of a point with 20
// mm margins (1134), which leaves 11906 - 2 * 1134 = 9638 for the text; the columns of each table
// passed in add up to 9600 and so fit.
std::string documento(const std::string& corpo) {
    return std::string(kDichiarazione) + "<w:document xmlns:w=\"" + kW + "\"><w:body>" + corpo +
           "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" "
           "w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\" w:header=\"709\" w:footer=\"709\" "
           "w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
}

// Defines the styleIds that paragrafo() and tabella() refer to; renaming one here means renaming
// it there. Title, Subtitle and Heading1 build on Normal and state only what differs. Text sizes
// are half points (36 is 18 pt), spacing is in twentieths of a point (120 is 6 pt) and border
// widths are eighths of a point (4 is half a point).
std::string stili() {
    return std::string(kDichiarazione) + "<w:styles xmlns:w=\"" + kW +
           "\"><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"DejaVu Sans\" "
           "w:hAnsi=\"DejaVu Sans\" w:cs=\"DejaVu Sans\"/><w:sz w:val=\"20\"/><w:lang "
           "w:val=\"it-IT\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing "
           "w:after=\"120\"/></w:pPr></w:pPrDefault></w:docDefaults>"
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
           "w:val=\"Normal\"/></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"Title\"><w:name w:val=\"Title\"/><w:basedOn "
           "w:val=\"Normal\"/><w:rPr><w:b/><w:sz w:val=\"36\"/></w:rPr></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"Subtitle\"><w:name "
           "w:val=\"Subtitle\"/><w:basedOn w:val=\"Normal\"/><w:pPr><w:spacing "
           "w:after=\"240\"/></w:pPr><w:rPr><w:i/><w:sz w:val=\"24\"/></w:rPr></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading "
           "1\"/><w:basedOn w:val=\"Normal\"/><w:pPr><w:spacing w:before=\"240\"/></w:pPr>"
           "<w:rPr><w:b/><w:sz w:val=\"26\"/></w:rPr></w:style>"
           "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name "
           "w:val=\"Normal Table\"/><w:tblPr><w:tblCellMar><w:left w:w=\"108\" "
           "w:type=\"dxa\"/><w:right w:w=\"108\" "
           "w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>"
           "<w:style w:type=\"table\" w:styleId=\"Tabella\"><w:name w:val=\"Table "
           "Grid\"/><w:basedOn w:val=\"TableNormal\"/><w:tblPr><w:tblBorders>"
           "<w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>"
           "<w:left w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>"
           "<w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>"
           "<w:right w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>"
           "<w:insideH w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>"
           "<w:insideV w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>"
           "</w:tblBorders></w:tblPr></w:style></w:styles>";
}

// Wraps a body in the parts a Word package needs. The title here goes only into the file's
// properties, not onto the page, and is inserted unescaped like the text of run().
std::vector<office::Part> pacchetto(const std::string& corpo, const std::string& titolo) {
    // Parts without an Override take the type of their extension. The template.main type is what
    // makes the package a template (.dotx); the plain document type would not agree with that
    // extension.
    const std::string ct =
        std::string(kDichiarazione) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/"
        ">"
        "<Override PartName=\"/docProps/core.xml\" "
        "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
        "</Types>";
    // A reader enters the package here: it follows the officeDocument relationship to the main
    // part, whatever its name.
    const std::string rels =
        std::string(kDichiarazione) +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"word/document.xml\"/>"
        "<Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
        "core-properties\" Target=\"docProps/core.xml\"/></Relationships>";
    // Targets resolve against the folder of the owning part, so styles.xml means word/styles.xml.
    // Ids count per relationship file, so rId1 may be used again.
    const std::string docRels =
        std::string(kDichiarazione) +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/></Relationships>";
    const std::string core =
        std::string(kDichiarazione) +
        "<cp:coreProperties "
        "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>" +
        titolo + "</dc:title><dc:creator>AnuloCAD 2014</dc:creator></cp:coreProperties>";
    // These names must agree with the part names and targets written above.
    return {{"[Content_Types].xml", ct},
            {"_rels/.rels", rels},
            {"word/document.xml", documento(corpo)},
            {"word/_rels/document.xml.rels", docRels},
            {"word/styles.xml", stili()},
            {"docProps/core.xml", core}};
}

// Returns false when the stream reports an error, while folder and rename failures arrive as
// exceptions; the caller has to handle both.
bool scrivi(const std::filesystem::path& file, const std::vector<office::Part>& parti) {
    std::filesystem::create_directories(file.parent_path());
    const std::string byte = office::writeZip(parti);
    // The temporary file lies beside its target, so the rename stays on one volume and the
    // template is not replaced until the new bytes have been handed over.
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        // Binary mode matters for a zip: text mode on Windows would add a carriage return to every
        // 0x0A byte and corrupt it. The inner block closes the stream before the rename, which
        // Windows may refuse on an open file.
        std::ofstream out(tmp, std::ios::binary);
        out.write(byte.data(), static_cast<std::streamsize>(byte.size()));
        if (!out) return false;
    }
    std::filesystem::rename(tmp, file);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: genera_modelli <cartella di installazione>\n");
        return 2;
    }
    const std::filesystem::path support = std::filesystem::path(argv[1]) / "Support";
    const std::string computo =
        intestazione("Computo della segnaletica stradale",
                     "Segnali e segnaletica orizzontale inseriti con AnuloCAD") +
        tabella({{"RIFERIMENTO", 2600}, {"DESCRIZIONE", 4100}, {"QUANTITA'", 1700}, {"U.M.", 1200}},
                "Inizio_Tabella", 0);
    // Two tables share this document, so their bookmarks take the ids 0 and 1.
    const std::string beta =
        intestazione("Verifica della deflessione delle manovre di attraversamento",
                     "Angolo 'beta' ai sensi del D.M. 19.04.06 (valore minimo 45°)") +
        tabella({{"Inizio manovra", 2600},
                 {"Fine manovra", 2600},
                 {"Angolo 'beta' [°]", 1800},
                 {"Note", 2600}},
                "Inizio_Tabella", 0) +
        paragrafo(run("Legenda"), "Heading1") +
        tabella({{"Rami della rotatoria", 9600}}, "Inizio_Tabella_Legenda", 1);
    try {
        // The || stops at the first failure: if the first template is not written, the second is
        // not attempted. A false result becomes an exception, so both kinds of failure end in the
        // handler below with exit code 1.
        if (!scrivi(support / "AnuloCAD_COMPUTO.dotx", pacchetto(computo, "Computo segnaletica")) ||
            !scrivi(support / "AnuloCAD_VERIFICA_BETA.dotx",
                    pacchetto(beta, "Verifica deflessione")))
            throw std::runtime_error("scrittura non riuscita");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "genera_modelli: %s\n", e.what());
        return 1;
    }
    return 0;
}
