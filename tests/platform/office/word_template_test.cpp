// The Word template filler on our installed template: placeholders replaced
// wherever they occur (twice, or not at all), cells filled in reading order
// with rows added past the table's end, texts that XML must escape, a missing
// bookmark, and the document type of the written package.
#include "platform/office/office_error.h"
#include "platform/office/word_template.h"
#include "platform/office/zip_parts.h"
#include "support/esegui_comando.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path modello() {
    const char* d = std::getenv("ANULO_INSTALL_DIR");
    return fs::path(d ? d : ANULO_TEST_INSTALL_DIR) / "Support" / "AnuloCAD_COMPUTO.dotx";
}

int conta(const std::string& testo, const std::string& cercato) {
    int n = 0;
    for (auto p = testo.find(cercato); p != std::string::npos; p = testo.find(cercato, p + 1))
        ++n;
    return n;
}

} // namespace

TEST(WordTemplate, SegnapostoSostituitiOvunqueCompaiano) {
    office::WordTemplate w = office::WordTemplate::open(modello().string());
    EXPECT_EQ(w.replaceAll("%NOMEFILE%", "A & B <1>.dxf"), 1);
    EXPECT_EQ(w.replaceAll("%ASSENTE%", "x"), 0);
    const std::string prima = w.documentXml();
    EXPECT_EQ(w.replaceAll("%ASSENTE%", "x"), 0);
    EXPECT_EQ(w.documentXml(), prima); // one that does not occur changes nothing
    // A text that holds the placeholder twice is replaced twice.
    EXPECT_EQ(w.replaceAll("A & B", "%DATA% e %DATA%"), 1);
    EXPECT_EQ(w.replaceAll("%DATA%", "14/03/14"), 3);
    EXPECT_NE(w.documentXml().find("14/03/14 e 14/03/14 &lt;1&gt;.dxf"), std::string::npos);
}

TEST(WordTemplate, CelleInOrdineDiLetturaConRigheAggiunte) {
    office::WordTemplate w = office::WordTemplate::open(modello().string());
    const int righePrima = conta(w.documentXml(), "<w:tr>") + conta(w.documentXml(), "<w:tr ");
    std::vector<std::string> testi;
    for (int i = 1; i <= 10; ++i) // two rows and a half of four cells
        testi.push_back("c" + std::to_string(i));
    w.fillFromBookmark("Inizio_Tabella", testi);
    const std::string xml = w.documentXml();
    EXPECT_EQ(conta(xml, "<w:tr>") + conta(xml, "<w:tr "), righePrima + 2);
    std::size_t p = 0;
    for (const auto& t : testi) {
        const std::size_t q = xml.find(">" + t + "<", p);
        ASSERT_NE(q, std::string::npos) << t;
        p = q;
    }
    // The bookmark stays once, in the first cell.
    EXPECT_EQ(conta(xml, "w:name=\"Inizio_Tabella\""), 1);
    EXPECT_THROW(w.fillFromBookmark("Inizio_Tabella_Legenda", {"x"}), office::OfficeError);
}

TEST(WordTemplate, ScrittoComeDocumento) {
    office::WordTemplate w = office::WordTemplate::open(modello().string());
    const fs::path out = prova::cartellaVuota("office") / "documento.docx";
    w.saveDocx(out.string());
    std::string tipi;
    for (const auto& p : office::readZip(out.string()))
        if (p.name == "[Content_Types].xml") tipi = p.content;
    EXPECT_NE(tipi.find("wordprocessingml.document.main+xml"), std::string::npos);
    EXPECT_EQ(tipi.find("template.main+xml"), std::string::npos);
    try {
        office::WordTemplate::open((out.parent_path() / "manca.dotx").string());
        ADD_FAILURE() << "nessun errore";
    } catch (const office::OfficeError& e) {
        EXPECT_EQ(e.number(), office::kFileNotFound);
    }
}
