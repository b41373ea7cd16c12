// Drawings that ask much of the window, as a user opens them: multiple inserts
// of ten thousand cells each, an open that runs out of memory while another
// drawing is open, and a large view painted again and again by several threads.
#include "disegno_prova.h"
#include "host_prova.h"
#include "support/processo_figlio.h"

#include "platform/cad/document_state.h"
#include "platform/host/renderer.h"
#include "platform/host/spatial_index.h"

#include <QPainter>

#include <sys/resource.h>

#include <chrono>
#include <fstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A file of `n` references to the block CELLA (a circle and a cross), each a
// multiple insert of `righe` by `colonne` cells, or a plain insert when both are 1.
void scriviInserimenti(const fs::path& file, int n, int righe, int colonne) {
    std::ofstream f(file, std::ios::binary);
    f << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
         "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\n20\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n"
         "2\nCELLA\n70\n0\n10\n0\n20\n0\n30\n0\n3\nCELLA\n1\n\n"
         "0\nCIRCLE\n5\n21\n100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n10\n0\n20\n0\n30\n0\n40\n0.4\n"
         "0\nLINE\n5\n22\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n-0.5\n20\n0\n30\n0\n11\n0.5\n"
         "21\n0\n31\n0\n"
         "0\nENDBLK\n5\n23\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < n; ++i) {
        f << "0\nINSERT\n5\n"
          << std::hex << 0x100 + i << std::dec
          << "\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n2\nCELLA\n10\n"
          << (i % 20) * 120.0 << "\n20\n"
          << (i / 20) * 120.0 << "\n30\n0\n";
        if (righe > 1 || colonne > 1)
            f << "70\n" << colonne << "\n71\n" << righe << "\n44\n1.1\n45\n1.1\n";
    }
    f << "0\nENDSEC\n0\nEOF\n";
}

struct Misura {
    double secondi = 0;
    std::size_t memoria = 0;
};

// The file opened in the window and its first picture painted, as the user
// opens it: the time it took and the memory it holds.
Misura apriEGuarda(const fs::path& file) {
    cad::Application app;
    cad::dxf::installFileSupport(app);
    const std::size_t prima = heapInUso();
    const auto inizio = std::chrono::steady_clock::now();
    host::HostWindow w(app);
    w.resize(1000, 760);
    w.show();
    EXPECT_TRUE(w.openDrawing(file.string()));
    w.view().zoomExtents();
    const QImage img = w.view().drawingImage();
    EXPECT_FALSE(img.isNull());
    Misura m;
    m.secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    m.memoria = heapInUso() - prima;
    return m;
}

} // namespace

// Three hundred multiple inserts of 100 by 100 cells take little more time and
// memory to open and show than three hundred plain inserts of the same block:
// the cells are painted as the view needs them, within the frame's budget.
TEST(DisegniOstiliFinestra, InserimentiMultipliComeUnInserimento) {
    const fs::path dir = cartellaProva("ostili_finestra");
    scriviInserimenti(dir / "semplici.dxf", 300, 1, 1);
    scriviInserimenti(dir / "multipli.dxf", 300, 100, 100);
    apriEGuarda(dir / "semplici.dxf"); // fonts and threads ready for both
    const Misura semplici = apriEGuarda(dir / "semplici.dxf");
    const Misura multipli = apriEGuarda(dir / "multipli.dxf");
    EXPECT_LT(multipli.secondi, 4 * semplici.secondi + 0.5)
        << multipli.secondi << " s contro " << semplici.secondi;
    EXPECT_LT(multipli.memoria, 2 * semplici.memoria + (16u << 20))
        << (multipli.memoria >> 20) << " MB contro " << (semplici.memoria >> 20);
}

// An open that runs out of memory says so in Italian, and the drawing already
// open keeps what it held; the window goes on.
TEST_F(FinestraHost, UnaAperturaSenzaMemoriaDaUnMessaggioELasciaGliAltriDisegni) {
    if (kSottoSanitizer)
        GTEST_SKIP() << "un limite allo spazio degli indirizzi esclude i sanitizer";
    const fs::path piccolo = dir / "piccolo.dxf", grande = dir / "grande.dxf";
    {
        cad::Document d = app.Documents().Add();
        d.ModelSpace().AddCircle({1, 2, 0}, 3);
        cad::dxf::write(d, piccolo.string());
        app.Documents().close(d);
    }
    {
        std::ofstream f(grande, std::ios::binary);
        f << "0\nSECTION\n2\nENTITIES\n";
        for (int i = 0; i < 1500000; ++i)
            f << "0\nLINE\n8\nRILIEVO\n10\n"
              << i << "\n20\n0\n30\n0\n11\n"
              << i << ".5\n21\n1\n31\n0\n";
        f << "0\nENDSEC\n0\nEOF\n";
    }
    const EsitoFiglio e = inUnFiglio([&](std::string& detto) {
        if (!w->openDrawing(piccolo.string())) return 1;
        limitaMemoria(100u << 20);
        const bool aperto = w->openDrawing(grande.string());
        for (const auto& m : messaggi->shown())
            detto += m.text + "\n";
        if (aperto) return 2;
        if (app.Documents().Count() != 1) return 3;
        cad::Block ms = app.ActiveDocument().ModelSpace();
        if (ms.Count() != 1 || ms.Item(0).ObjectName() != "AcDbCircle") return 4;
        return 0;
    });
    EXPECT_TRUE(e.finito(0)) << e.comeFinito() << ": " << e.detto;
    EXPECT_NE(e.detto.find("Impossibile aprire il disegno \"" + grande.string() + "\""),
              std::string::npos)
        << e.detto;
    EXPECT_NE(e.detto.find("memoria insufficiente"), std::string::npos) << e.detto;
}

// A large view painted by several threads, picture after picture: the threads'
// layers are not made anew for each one (the pages they take are not asked of
// the system again).
TEST(DisegniOstiliFinestra, PittureGrandiSenzaStratiNuoviOgniVolta) {
    cad::Application app;
    cad::Document doc = app.Documents().Add();
    cad::Block ms = doc.ModelSpace();
    for (int i = 0; i < 20000; ++i)
        ms.AddLine({(i % 200) * 5.0, (i / 200) * 5.0, 0},
                   {(i % 200) * 5.0 + 4, (i / 200) * 5.0 + 3, 0});
    host::SpatialIndex index;
    index.build(*doc.state());
    host::Renderer r;
    host::RenderOptions o;
    o.threadsFrom = 0;
    QImage img(2560, 1440, QImage::Format_ARGB32_Premultiplied);
    host::Viewport vp;
    vp.setSize(img.size());
    vp.fit(*index.bounds());
    r.renderImage(img, *doc.state(), index, vp, o);
    rusage prima{}, dopo{};
    ::getrusage(RUSAGE_SELF, &prima);
    for (int k = 0; k < 5; ++k) {
        vp.fit(*index.bounds());
        vp.zoomAbout(QPointF(1280, 720), 1 + 0.01 * k);
        r.renderImage(img, *doc.state(), index, vp, o);
    }
    ::getrusage(RUSAGE_SELF, &dopo);
    const long pagine = dopo.ru_minflt - prima.ru_minflt;
    // One layer of this size is 3,600 pages.
    EXPECT_LT(pagine, 3600) << pagine << " pagine nuove in cinque pitture";
}
