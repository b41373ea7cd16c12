// Drawings written by other programs, as the window shows them: multi-line
// texts, attributes, multiple inserts, tables, construction lines, images,
// wipeouts and hatches bounded by curves, each checked on the picture.
#include "vista_prova.h"
#include "support/esegui_comando.h"

#include "platform/cad/dxf.h"
#include "platform/host/host_window.h"
#include "platform/host/mtext_layout.h"

#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

TEST(TestoMultiriga, CodiciInterpretati) {
    using host::MTextRun;
    host::MTextFormat base;
    base.height = 2.5;
    struct Caso {
        const char* testo;
        std::vector<const char*> pezzi; // the text of each run ("|" a paragraph)
    };
    const Caso casi[] = {
        {"{\\H2x;A}B", {"A", "B"}},
        {"a\\Pb", {"a", "|", "b"}},
        {"50%%d \\U+00E8", {"50\u00B0 \u00E8"}},
        {"a\\~b \\\\x \\{y\\}", {"a\u00A0b \\x {y}"}},
        {"\\fArial|b1|i1;X\\Q15;Y", {"X", "Y"}},
        {"\\A1;\\T1.2;uno^Jdue", {"uno", "|", "due"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        const auto runs = host::parseMTextContents(QString::fromUtf8(c.testo), base);
        ASSERT_EQ(runs.size(), c.pezzi.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (std::string(c.pezzi[i]) == "|")
                EXPECT_EQ(runs[i].kind, MTextRun::Kind::Paragraph);
            else
                EXPECT_EQ(runs[i].text, QString::fromUtf8(c.pezzi[i]));
        }
    }
    // The formats the codes set, and a group that ends them.
    auto r = host::parseMTextContents("{\\H2x;\\C1;\\LRosso\\l}\\fArial|b1|i1;N\\c255;c", base);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_DOUBLE_EQ(r[0].format.height, 5);
    EXPECT_EQ(r[0].format.aci, 1);
    EXPECT_TRUE(r[0].format.underline);
    EXPECT_DOUBLE_EQ(r[1].format.height, 2.5);
    EXPECT_EQ(r[1].format.aci, -1);
    EXPECT_FALSE(r[1].format.underline);
    EXPECT_EQ(r[1].format.family, "Arial");
    EXPECT_TRUE(r[1].format.bold && r[1].format.italic);
    ASSERT_TRUE(r[2].format.rgb);
    EXPECT_EQ(*r[2].format.rgb, qRgb(255, 0, 0)); // blue first: 255 is red
    auto s = host::parseMTextContents("x\\S1/2;\\S+0,1^-0,2;", base);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1].kind, MTextRun::Kind::Stack);
    EXPECT_EQ(s[1].text, "1");
    EXPECT_EQ(s[1].lower, "2");
    EXPECT_EQ(s[1].stackType, '/');
    EXPECT_EQ(s[2].text, "+0,1");
    EXPECT_EQ(s[2].lower, "-0,2");
    EXPECT_EQ(s[2].stackType, '^');
}

TEST(TestoMultiriga, ColonneACapoECodiciNelDisegno) {
    Vista v(fixture("vista_mtext.dxf"));

    // Two static columns of a newer file, whose embedded section holds the
    // insertion point under code 11: the text stays level, in two columns.
    QImage img = v.guarda(62, 25, 30, "mtext_colonne");
    const Inchiostro colonne = inchiostro(img, kRosso);
    ASSERT_GT(colonne.pixel, 50);
    EXPECT_GT(colonne.box.width(), 6 * colonne.box.height()) << "testo orizzontale";
    EXPECT_GT(inchiostro(img, kRosso, v.rettangolo(40, 27.5, 60, 30.5)).pixel, 30);
    EXPECT_GT(inchiostro(img, kRosso, v.rettangolo(64, 27.5, 84, 30.5)).pixel, 30)
        << "la seconda colonna, dopo la spaziatura";
    EXPECT_EQ(inchiostro(img, kRosso, v.rettangolo(57.5, 20, 63.5, 35)).pixel, 0);

    // Wrapped at its reference width of 20 units, top left at (0, 0).
    img = v.guarda(10, -8, 30, "mtext_a_capo");
    const Inchiostro verde = inchiostro(img, kVerde);
    ASSERT_GT(verde.pixel, 50);
    EXPECT_LE(verde.box.right(), v.schermo(20.5, 0).x()) << "oltre la larghezza";
    EXPECT_GE(verde.box.left(), v.schermo(-0.5, 0).x());
    EXPECT_GE(verde.box.bottom(), v.schermo(0, -8).y()) << "almeno tre righe";
    EXPECT_LE(verde.box.top(), v.schermo(0, -0.5).y() + 1);

    // Inline codes: "Rosso" twice as high in red, "Sotto" underlined, the
    // fraction stacked, a second paragraph: the codes are not drawn as text.
    img = v.guarda(15, -33, 20, "mtext_codici");
    const Inchiostro rosso = inchiostro(img, kRosso, v.rettangolo(-1, -36, 40, -28));
    ASSERT_GT(rosso.pixel, 50) << "colore del codice \\C1";
    EXPECT_GT(rosso.box.height(), v.schermo(0, -30).y() - v.schermo(0, -33).y())
        << "altezza doppia";
    const Inchiostro blu = inchiostro(img, kBlu, v.rettangolo(-1, -34, 60, -28));
    ASSERT_GT(blu.pixel, 50);
    EXPECT_LT(blu.box.right(), v.schermo(36, 0).x()) << "i codici non sono scritti";
    EXPECT_GT(corsaPiuLunga(img, kBlu, v.rettangolo(-1, -35.5, 60, -30)),
              v.schermo(4, 0).x() - v.schermo(0, 0).x())
        << "la sottolineatura";
    EXPECT_GT(inchiostro(img, kBlu, v.rettangolo(-1, -40, 30, -35)).pixel, 30)
        << "il secondo paragrafo";

    // Its own direction vector turns it upright.
    img = v.guarda(-20, -25, 20, "mtext_verticale");
    const Inchiostro viola = inchiostro(img, kMagenta);
    ASSERT_GT(viola.pixel, 30);
    EXPECT_GT(viola.box.height(), 3 * viola.box.width());
}

TEST(Attributi, PosizioneColoreAllineamentoSpecchioVisibilita) {
    Vista v(fixture("vista_attributi.dxf"));
    QImage img = v.guarda(19, 11, 14, "attributi");

    const Inchiostro quota = inchiostro(img, kRosso);
    ASSERT_GT(quota.pixel, 30) << "la quota nel suo colore, non in quello del blocco";
    EXPECT_TRUE(v.rettangolo(10.8, 10.8, 17, 12.3).contains(quota.box));

    const Inchiostro numero = inchiostro(img, kVerde);
    ASSERT_GT(numero.pixel, 20);
    EXPECT_GT(numero.box.height(), 2 * numero.box.width()) << "ruotato di 90 gradi";
    EXPECT_TRUE(v.rettangolo(6.8, 11.8, 8.2, 16.6).contains(numero.box));

    EXPECT_EQ(inchiostro(img, kBlu).pixel, 0) << "l'attributo invisibile";

    const Inchiostro centro = inchiostro(img, kMagenta);
    ASSERT_GT(centro.pixel, 20);
    const QPointF c = v.schermo(20, 10);
    EXPECT_NEAR(centro.box.center().x(), c.x(), 4) << "centrato sul suo punto";
    EXPECT_NEAR(centro.box.center().y(), c.y(), 4);

    const Inchiostro specchio = inchiostro(img, kCiano);
    ASSERT_GT(specchio.pixel, 20);
    EXPECT_LE(specchio.box.right(), v.schermo(30.1, 0).x()) << "scritto all'indietro da (30, 10)";
    EXPECT_LT(specchio.box.left(), v.schermo(28, 0).x());

    // The block's own circle, in the reference's colour; its attribute
    // definition stays hidden in the reference.
    EXPECT_TRUE(coloreVicino(img, v.schermo(10.3, 10), kBianco, 2));
    EXPECT_EQ(inchiostro(img, kBianco, v.rettangolo(10.5, 10.3, 17, 13)).pixel, 0);

    // A block of attribute definitions only: its reference still shows the label.
    img = v.guarda(51, 50.5, 6, "attributi_soli");
    EXPECT_GT(inchiostro(img, kRosso, v.rettangolo(49.8, 49.8, 53, 51.2)).pixel, 30);

    // An attribute definition outside a block shows its tag.
    img = v.guarda(4, 30.5, 6, "definizione_attributo");
    const Inchiostro tag = inchiostro(img, kGiallo);
    ASSERT_GT(tag.pixel, 30);
    EXPECT_GT(tag.box.width(), 4 * tag.box.height()) << "ETICHETTA";
}

// Each drawing seen on a window of it: the colour expected where its entities
// lie, and the background where nothing (or a wipeout) is.
TEST(EntitaDiAltriProgrammi, DisegnateDoveStanno) {
    struct Sonda {
        double x, y;
        QColor colore; // the background: nothing drawn there
    };
    struct Caso {
        const char* file;
        const char* cosa;
        double cx, cy, altezza;
        std::vector<Sonda> sonde;
    };
    const QColor sfondo = kSfondoDisegno;
    const QColor arancio(255, 128, 0);
    const Caso casi[] = {
        {"vista_minsert.dxf", "inserimento multiplo, 2 righe per 3 colonne", 11, 6, 26,
         {{1, 1, kRosso}, {11, 1, kRosso}, {21, 1, kRosso}, {1, 11, kRosso}, {21, 11, kRosso},
          {6, 6, sfondo}, {31, 1, sfondo}}},
        {"vista_tabella.dxf", "tabella attraverso il suo blocco", 120, 45, 40,
         {{110, 50, kCiano}, {130, 45, kCiano}, {120, 40, kCiano}, {140, 42, kCiano},
          {102.5, 46, kGiallo}, {150, 45, sfondo}}},
        {"vista_linee_infinite.dxf", "retta e semiretta, tagliate alla vista", 0, 0, 30,
         {{-4, -9, kRosso}, {13, 8, kRosso}, {12, 5, kVerde}, {-6, 5, sfondo}}},
        {"vista_immagine.dxf", "immagine trovata accanto al disegno, cornice", 25, 5, 30,
         {{10, 5, arancio}, {0, 5, kVerde}, {40, 10, kVerde}, {40, 5, sfondo}}},
        {"vista_wipeout.dxf", "copertura sul retino", 10, 10, 24,
         {{2, 2, kRosso}, {10, 3, kRosso}, {10, 10, sfondo}, {13, 7, sfondo}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        Vista v(fixture(c.file));
        const std::string nome = std::string(c.file).substr(6, std::string(c.file).size() - 10);
        const QImage img = v.guarda(c.cx, c.cy, c.altezza, nome.c_str());
        for (const Sonda& s : c.sonde) {
            SCOPED_TRACE(testing::Message() << "(" << s.x << ", " << s.y << ")");
            if (s.colore == sfondo)
                EXPECT_TRUE(soloSfondo(img, v.schermo(s.x, s.y)));
            else
                EXPECT_TRUE(coloreVicino(img, v.schermo(s.x, s.y), s.colore, 2));
        }
    }
}

TEST(EntitaDiAltriProgrammi, RettaLontanaEImmagineAlSuoPercorso) {
    // A construction line shows far from its base point.
    {
        Vista v(fixture("vista_linee_infinite.dxf"));
        const QImage img = v.guarda(1000, 995, 20, "retta_lontana");
        EXPECT_TRUE(coloreVicino(img, v.schermo(1000, 995), kRosso, 2));
    }
    // The picture at the absolute path its definition stores, nothing beside the drawing.
    const auto dir = prova::cartellaVuota("vista_immagine_percorso");
    std::ifstream in(fixture("vista_immagine.dxf"));
    std::stringstream testo;
    testo << in.rdbuf();
    std::string dxf = testo.str();
    const std::string vecchio = "C:\\Rilievi\\foto\\vista_immagine.png";
    const std::string nuovo = std::filesystem::absolute(fixture("vista_immagine.png")).string();
    ASSERT_NE(dxf.find(vecchio), std::string::npos);
    for (auto at = dxf.find(vecchio); at != std::string::npos; at = dxf.find(vecchio, at))
        dxf.replace(at, vecchio.size(), nuovo);
    std::ofstream((dir / "altrove.dxf").string()) << dxf;
    Vista v((dir / "altrove.dxf").string());
    const QImage img = v.guarda(25, 5, 30, "immagine_percorso");
    EXPECT_TRUE(coloreVicino(img, v.schermo(10, 5), QColor(255, 128, 0), 2));
    EXPECT_FALSE(coloreVicino(img, v.schermo(40, 5), QColor(255, 128, 0), 2, 0.2));
}

TEST(EntitaDiAltriProgrammi, EstensioniConEntitaNonDisegnate) {
    // An entity the window does not draw still counts: the view takes in both
    // the line at the origin and the shapes at (100, 100) and (110, 100).
    Vista v(fixture("vista_estensioni.dxf"));
    const cad::Box box = v.w->view().viewport().visibleBox();
    EXPECT_LE(box.min.x, 0);
    EXPECT_LE(box.min.y, 0);
    EXPECT_GE(box.max.x, 110);
    EXPECT_GE(box.max.y, 100);
    // Yet nothing stands for it on the picture.
    const QImage img = v.w->view().drawingImage();
    EXPECT_FALSE(coloreVicino(img, v.schermo(105, 100), kBianco, 3, 0.2));
}

TEST(EntitaDiAltriProgrammi, RetiniConLatiDiEllisseESpline) {
    // A half ellipse and a spline through four points, each closed by a line:
    // both filled, nothing outside.
    Vista v(fixture("vista_retini_curvi.dxf"));
    const QImage img = v.guarda(25, 3, 40, "retini_curvi");
    struct Sonda {
        double x, y;
        QColor colore;
    };
    const Sonda dentro[] = {{10, 2.5, kRosso}, {5, 2, kRosso}, {40, 4, kVerde}, {34, 3, kVerde}};
    for (const Sonda& s : dentro) {
        SCOPED_TRACE(testing::Message() << "(" << s.x << ", " << s.y << ")");
        EXPECT_TRUE(coloreVicino(img, v.schermo(s.x, s.y), s.colore, 2));
    }
    EXPECT_TRUE(soloSfondo(img, v.schermo(10, 6)));
    EXPECT_TRUE(soloSfondo(img, v.schermo(40, 10.5)));
}

TEST(EntitaDiAltriProgrammi, RetiniBordatiDaEllissiIntere) {
    // A whole ellipse turned 37 degrees as the only edge of its loop, and an
    // ellipse around a round hole: filled inside, empty outside and in the hole.
    Vista v(fixture("vista_retini_ellissi.dxf"));
    const QImage img = v.guarda(27, 30, 30, "retini_ellissi");
    const double ux = 0.8, uy = 0.6; // along the first one's major axis
    struct Sonda {
        const char* dove;
        double x, y;
        bool pieno;
        QColor colore;
    };
    const Sonda sonde[] = {
        {"centro", 10, 30, true, kGiallo},
        {"lungo l'asse maggiore", 10 + 8 * ux, 30 + 8 * uy, true, kGiallo},
        {"lungo l'asse minore", 10 - 3 * uy, 30 + 3 * ux, true, kGiallo},
        {"oltre l'asse minore", 10 - 5.5 * uy, 30 + 5.5 * ux, false, kGiallo},
        {"nell'anello", 46, 30, true, kCiano},
        {"nell'anello, in alto", 40, 35, true, kCiano},
        {"nel foro", 40, 30, false, kCiano},
        {"fuori dall'ellisse", 40, 37.8, false, kCiano},
    };
    for (const Sonda& s : sonde) {
        SCOPED_TRACE(s.dove);
        if (s.pieno)
            EXPECT_TRUE(coloreVicino(img, v.schermo(s.x, s.y), s.colore, 1));
        else
            EXPECT_TRUE(soloSfondo(img, v.schermo(s.x, s.y)));
    }
}
