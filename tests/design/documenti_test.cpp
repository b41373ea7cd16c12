// The documents of the installation that the build writes: the PDFs read back
// by poppler's pdftotext (their text, not only their existence), the pictures
// of the user guide, the help pages and the figures at their controls' sizes.
#include "avvio/crea_toolbar.h"
#include "data/prova_dati.h"
#include "design/documenti_verifica.h"
#include "support/esegui_comando.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {

// The whole text pdftotext reads from the file, lines joined by blanks.
std::string testoPdf(const fs::path& pdf, int& esito) {
    std::string testo;
    for (const auto& r :
         prova::eseguiRecord("pdftotext -enc UTF-8 '" + pdf.string() + "' - 2>&1", esito))
        for (const auto& campo : r)
            testo += campo + " ";
    return testo;
}

int immaginiPdf(const fs::path& pdf) {
    int esito = 0;
    const auto righe = prova::eseguiRecord("pdfimages -list '" + pdf.string() + "' 2>&1", esito);
    EXPECT_EQ(esito, 0);
    return righe.size() > 2 ? static_cast<int>(righe.size()) - 2 : 0; // less the two heading lines
}

} // namespace

TEST(Documenti, IPdfSiLeggonoEContengonoIlLoroTesto) {
    const fs::path inst = prova::cartellaInstallazione();
    struct Caso {
        fs::path file;
        std::vector<const char*> frasi;
        int immagini; // at least
    };
    const Caso casi[] = {
        {inst / "Help" / "DM19-04-06.pdf",
         {"D.M. 19.04.2006 - Le rotatorie", "CONVENZIONALI", "non sormontabile (cordolo)",
          "3,50 m con una corsia, 6,00 m con due corsie", "di almeno 45°", "Campo di visibilità",
          "livello di"},
         2},
        {inst / "Help" / "UserGuide.Pdf",
         {"AnuloCAD 2014 - Guida utente", "1. Avvio", "2. Progetto di una rotatoria",
          "3. Verifiche", "4. Modifica", "5. Segnaletica", "6. Computo",
          "Verifica singola deflessione", "arrotondato a due decimali"},
         6},
        {inst.parent_path() / "Support" / "SW_Anulo_2010.pdf",
         {"ANULO", "livello di servizio (LOS)"},
         2},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.file.string());
        int esito = 0;
        const std::string testo = testoPdf(c.file, esito);
        ASSERT_EQ(esito, 0) << testo;
        for (const char* f : c.frasi)
            EXPECT_NE(testo.find(f), std::string::npos) << f;
        EXPECT_GE(immaginiPdf(c.file), c.immagini);
    }
}

TEST(Documenti, PagineEFigureDelleVerifiche) {
    const fs::path inst = prova::cartellaInstallazione();
    const std::pair<const char*, const char*> pagine[] = {
        {"vuoto.htm", "Scegliere una verifica"},
        {"beta.htm", "almeno 45°"},
        {"visibilita.htm", "campo di visibilità"},
        {"capacita.htm", "livello di servizio"},
    };
    for (const auto& [nome, frase] : pagine) {
        SCOPED_TRACE(nome);
        const std::string html = prova::leggiTesto(inst / "help" / nome);
        EXPECT_NE(html.find(frase), std::string::npos);
        EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    }
    namespace im = anulo::immagini;
    // Roads run out of the two figures of the decree; the charts and the logo
    // stand inside their picture, and a label reaching the edge is cut.
    const std::pair<im::Immagine, bool> figure[] = {
        {im::kTabellaDM, true},     {im::kBeta, false},    {im::kVisibilita, false},
        {im::kLogoCapacita, true}, {im::kCapacita, true},
    };
    for (const auto& [i, conMargine] : figure) {
        SCOPED_TRACE(i.file);
        const QImage img(QString::fromStdString((inst / "Image" / i.file).string()));
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.width(), i.larghezzaPx());
        EXPECT_EQ(img.height(), i.altezzaPx());
        // Drawn on: not a blank picture.
        int colorati = 0;
        for (int y = 0; y < img.height(); y += 3)
            for (int x = 0; x < img.width(); x += 3)
                colorati += img.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_GT(colorati, 50);
        if (!conMargine) continue;
        int sulBordo = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x : {0, 1, img.width() - 2, img.width() - 1})
                sulBordo += img.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_EQ(sulBordo, 0) << "drawn up to the picture's left or right edge";
    }
}

TEST(Documenti, LaGuidaChiamaIComandiComeIlMenu) {
    std::set<std::string> voci;
    for (const auto& v : anulo::kVociMenuBarra)
        if (!v.separatore()) voci.insert(v.etichetta);
    int esito = 0;
    const std::string testo =
        testoPdf(fs::path(prova::cartellaInstallazione()) / "Help" / "UserGuide.Pdf", esito);
    ASSERT_EQ(esito, 0) << testo;
    const std::regex comando("comando «([^»]+)»");
    int nominati = 0;
    for (std::sregex_iterator i(testo.begin(), testo.end(), comando), fine; i != fine; ++i) {
        ++nominati;
        EXPECT_TRUE(voci.count((*i)[1].str())) << (*i)[1].str();
    }
    EXPECT_GE(nominati, 3);
}
