// The sign and detail libraries of the installation: the file names the archive
// and the count rely on, what each category must hold, every drawing read by the
// program's reader and by ezdxf (audit clean), the road code's colours of a few
// signs, and one picture sheet per category for a person to look at.
#include "data/prova_dati.h"
#include "platform/cad/document_state.h"
#include "platform/cad/dxf.h"
#include "platform/host/renderer.h"
#include "platform/host/spatial_index.h"
#include "support/esegui_comando.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path cartella(const char* sotto) {
    return fs::path(prova::cartellaInstallazione()) / "dwg" / sotto;
}

// File names in ascending order, as the archive's file list gives them.
std::vector<std::string> nomi(const fs::path& dir) {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".dxf") v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

std::map<char, std::vector<std::string>> perCategoria() {
    std::map<char, std::vector<std::string>> m;
    for (const auto& n : nomi(cartella("segnali")))
        m[n[0]].push_back(n);
    return m;
}

} // namespace

TEST(LibreriaSegnali, NomiSecondoLaRegolaECategorieComplete) {
    const std::regex regola(R"(^[1-79].+ - .*[0-9]{3}\.dxf$)");
    const auto categorie = perCategoria();
    for (const auto& [c, v] : categorie)
        for (const auto& n : v)
            EXPECT_TRUE(std::regex_match(n, regola)) << n;
    for (char c : std::string("1234567")) {
        ASSERT_TRUE(categorie.count(c)) << c;
        EXPECT_GE(categorie.at(c).size(), c == '6' ? 17u : 8u) << "categoria " << c;
    }
    const std::set<std::string> tutti = [] {
        const auto v = nomi(cartella("segnali"));
        return std::set<std::string>(v.begin(), v.end());
    }();
    for (const char* n :
         {"9SOSTEGNO PALINA - 003.dxf", "4ATTRAVERSAMENTO PEDONALE - Fig.II 303 Art.135.dxf",
          "5DARE PRECEDENZA - Fig.II 36 Art.106.dxf", "2ROTATORIA - Fig.II 84 Art.122.dxf",
          "2PASSAGGIO OBBLIGATORIO A DESTRA - Fig.II 82a Art.122.dxf",
          "1LIMITE MASSIMO DI VELOCITA 50 - Fig.II 50 Art.116.dxf"})
        EXPECT_TRUE(tutti.count(n)) << n;
    // The horizontal tab acts by list position: 1 the crossing, 15 the triangle row.
    const auto& orizzontale = categorie.at('6');
    EXPECT_NE(orizzontale[0].find("ATTRAVERSAMENTO PEDONALE"), std::string::npos);
    EXPECT_NE(orizzontale[14].find("DARE PRECEDENZA"), std::string::npos);
    EXPECT_GE(nomi(cartella("particolari")).size(), 6u);
}

TEST(LibreriaSegnali, OgniDisegnoSiLeggeEdEPulitoPerEzdxf) {
    std::string elenco;
    int disegni = 0;
    for (const char* sotto : {"segnali", "particolari"})
        for (const auto& n : nomi(cartella(sotto))) {
            const fs::path file = cartella(sotto) / n;
            cad::Application app;
            cad::Document doc = app.Documents().Add();
            ASSERT_NO_THROW(cad::dxf::read(doc, file.string())) << n;
            EXPECT_GT(doc.ModelSpace().Count(), 0) << n;
            elenco += " '" + file.string() + "'";
            ++disegni;
        }
    int esito = 0;
    const auto righe = prova::eseguiRecord(
        prova::python() + " '" +
            (fs::path(__FILE__).parent_path() / "verifica_librerie.py").string() + "'" + elenco +
            " 2>&1",
        esito);
    ASSERT_EQ(esito, 0);
    int visti = 0;
    for (const auto& r : righe) {
        ASSERT_EQ(r.at(0), "FILE") << r.at(0) << " " << (r.size() > 1 ? r[1] : "");
        EXPECT_EQ(r.at(2), "0") << r[1];
        EXPECT_EQ(r.at(3), "0") << r[1];
        ++visti;
    }
    EXPECT_EQ(visti, disegni);
}

TEST(LibreriaSegnali, ColoriDelCodiceDellaStrada) {
    // Border, fill and symbol as hatches in the road code's colours (host indices:
    // 1 red, 5 blue, 250 black, 255 white).
    struct Caso {
        const char* file;
        std::set<int> pieni;
    };
    const Caso casi[] = {
        {"1DIVIETO DI TRANSITO - Fig.II 46 Art.116.dxf", {1, 255}},
        {"1DIVIETO DI SOSTA - Fig.II 74 Art.120.dxf", {1, 5}},
        {"2ROTATORIA - Fig.II 84 Art.122.dxf", {5, 255}},
        {"3ALTRI PERICOLI - Fig.II 35 Art.103.dxf", {1, 255, 250}},
        {"4ATTRAVERSAMENTO PEDONALE - Fig.II 303 Art.135.dxf", {5, 255, 250}},
        {"5DARE PRECEDENZA - Fig.II 36 Art.106.dxf", {1, 255}},
        {"5FERMARSI E DARE PRECEDENZA - Fig.II 37 Art.107.dxf", {1, 255}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.file);
        cad::Application app;
        cad::Document doc = app.Documents().Add();
        cad::dxf::read(doc, (cartella("segnali") / c.file).string());
        std::set<int> pieni;
        for (const auto& e : doc.ModelSpace().entities())
            if (e.type() == cad::EntityType::Hatch) pieni.insert(e.color());
        EXPECT_EQ(pieni, c.pieni);
    }
    // Sizes in metres: a 60 cm disc, a 90 cm triangle.
    cad::Application app;
    cad::Document doc = app.Documents().Add();
    cad::dxf::read(doc, (cartella("segnali") / casi[0].file).string());
    double raggio = 0;
    for (const auto& e : doc.ModelSpace().entities())
        if (e.type() == cad::EntityType::Circle)
            raggio = std::max(raggio, e.as<cad::Circle>().Radius());
    EXPECT_DOUBLE_EQ(raggio, 0.30);
}

TEST(LibreriaSegnali, UnFoglioPerCategoria) {
    const fs::path uscita = prova::cartellaVuota("segnali");
    for (const auto& [c, v] : perCategoria()) {
        cad::Application app;
        cad::dxf::installFileSupport(app);
        cad::Document doc = app.Documents().Add();
        // Each sign inserted as the program inserts it, in a row of up to six.
        const double passo = c == '6' ? 8.0 : 1.6;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const cad::Point p{passo * static_cast<double>(i % 6),
                               -passo * static_cast<double>(i / 6), 0};
            cad::BlockReference b =
                doc.ModelSpace().InsertBlock(p, (cartella("segnali") / v[i]).string(), 1, 1, 1, 0);
            EXPECT_EQ(b.Name() + ".dxf", v[i]); // the block takes the file's name
        }
        host::SpatialIndex indice;
        indice.build(*doc.state());
        host::Viewport vista;
        vista.setSize(QSizeF(1200, 800));
        vista.fit(*indice.bounds());
        QImage foglio(1200, 800, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&foglio);
        host::RenderOptions o;
        o.background = QColor(40, 110, 60); // a lawn, so white plates and markings show
        host::Renderer().render(p, *doc.state(), indice, vista, o);
        p.end();
        const fs::path file = uscita / (std::string("categoria_") + c + ".png");
        ASSERT_TRUE(foglio.save(QString::fromStdString(file.string()))) << file;
        // Something was painted beside the background.
        int dipinti = 0;
        for (int y = 0; y < foglio.height(); y += 4)
            for (int x = 0; x < foglio.width(); x += 4)
                if (foglio.pixelColor(x, y) != o.background) ++dipinti;
        EXPECT_GT(dipinti, 500) << file;
    }
}
