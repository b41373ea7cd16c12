// Bad files give a clear error naming the line and change nothing; a failed save
// leaves the previous file as it was.
#include "platform/cad/dxf_tags.h"
#include "test_dxf_support.h"

#include <gtest/gtest.h>

using namespace cad;
using namespace dxftest;

namespace {

const char* kTesta = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"; // lines 1-10

std::string entita(const std::string& corpo) {
    return std::string(kTesta) + "0\nSECTION\n2\nENTITIES\n" + corpo; // entities start at line 15
}

} // namespace

TEST(DxfErrori, FileMalformatiDannoErroreConLaRigaENonCambianoIlDisegno) {
    struct Caso {
        const char* nome;
        std::string testo;
        const char* messaggio;
        int riga;
    };
    const std::string dwg("AC1015\0\0\0\0\0\x06\x01\x00\x0f", 16);
    const Caso casi[] = {
        {"vuoto", "", "il file è vuoto", 1},
        {"solo righe vuote", "\n\r\n  \n", "il file è vuoto", 1},
        {"disegno DWG", dwg, "DWG", 1},
        {"non un DXF", "Relazione tecnica\nrotatoria\n",
         "atteso un codice di gruppo, trovato \"Relazione tecnica\"", 1},
        {"codice fuori dai limiti", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n-5\nx\n",
         "codice di gruppo -5 non valido", 7},
        {"valore mancante", entita("0\nLINE\n8\n0\n10\n"),
         "manca il valore del codice di gruppo 10", 19},
        {"sezione troncata", entita("0\nLINE\n8\n0\n10\n1.5\n"),
         "manca ENDSEC della sezione ENTITIES", 20},
        {"ENDSEC mancante", entita("0\nLINE\n8\n0\n0\nSECTION\n2\nOBJECTS\n0\nENDSEC\n"),
         "manca ENDSEC della sezione ENTITIES (iniziata alla riga 11)", 19},
        {"numero non numero", entita("0\nLINE\n8\n0\n10\ndieci\n0\nENDSEC\n0\nEOF\n"),
         "atteso un numero per il codice di gruppo 10, trovato \"dieci\"", 19},
        {"intero non intero", entita("0\nCIRCLE\n62\nrosso\n0\nENDSEC\n"),
         "atteso un numero intero", 17},
        {"numero infinito", entita("0\nCIRCLE\n40\ninf\n0\nENDSEC\n"), "atteso un numero", 17},
        {"dati estesi", entita("0\nLINE\n1001\nAPP\n1040\n6,5x\n0\nENDSEC\n"),
         "atteso un numero per il codice di gruppo 1040", 19},
        {"dati estesi senza applicazione", entita("0\nLINE\n1000\nx\n0\nENDSEC\n"),
         "codice di gruppo 1000 non ammesso nei dati estesi", 17},
        {"handle", entita("0\nLINE\n5\nZZ\n0\nENDSEC\n"), "handle non valido", 17},
        {"versione sconosciuta",
         "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1099\n0\nENDSEC\n0\nEOF\n",
         "versione DXF sconosciuta \"AC1099\"", 7},
        {"sezione senza nome", "0\nSECTION\n0\nEOF\n", "manca il nome della sezione", 3},
        {"testo fuori sezione", "0\nLAYER\n2\nSTRADE\n", "atteso l'inizio di una sezione", 1},
        {"blocco senza fine",
         std::string(kTesta) + "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n0\nLINE\n0\nENDSEC\n",
         "manca ENDBLK del blocco \"B\"", 21},
        {"gruppo non chiuso", entita("0\nLINE\n5\n1F\n102\n{ACAD_REACTORS\n330\n1\n0\nENDSEC\n"),
         "gruppo di applicazione (102) non chiuso", 19},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Disegno d;
        d.doc.Layers().Add("PIANTA");
        Line l = d.ms.AddLine({0, 0, 0}, {1, 1, 0});
        const auto prima = describe(d.doc);
        try {
            dxf::readText(d.doc, c.testo, "rilievo.dxf");
            ADD_FAILURE() << "nessun errore";
        } catch (const ErroreHost& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("File \"rilievo.dxf\""), std::string::npos) << m;
            EXPECT_NE(m.find(fmt::format("riga {}: ", c.riga)), std::string::npos) << m;
            EXPECT_NE(m.find(c.messaggio), std::string::npos) << m;
        }
        EXPECT_EQ(describe(d.doc), prima);
        EXPECT_FALSE(l.isErased());
    }
}

// A group code line as other programs write it: blanks before, a line end of
// either kind, the code read the same wherever the line lies in the file (in
// the middle, or among its last bytes); anything else an error naming it.
TEST(DxfErrori, CodiciDiGruppoInOgniForma) {
    struct Caso {
        std::string riga;
        int codice;            // -1: an error
        const char* messaggio; // of the error
    };
    const Caso casi[] = {
        {"0", 0, ""},
        {"  0", 0, ""},
        {" 10", 10, ""},
        {"100", 100, ""},
        {"1001", 1001, ""},
        {"1071", 1071, ""},
        {"   5", 5, ""},
        {"      8", 8, ""},
        {"        9", 9, ""}, // the end of the line past eight bytes
        {"  0\r", 0, ""},
        {"1071\r", 1071, ""},
        {"      8\r", 8, ""},
        {"01071", 1071, ""},
        {"\t10", 10, ""},
        {"10 ", 10, ""},
        {"1072", -1, "codice di gruppo 1072 non valido"},
        {"9999", -1, "codice di gruppo 9999 non valido"},
        {"-5", -1, "codice di gruppo -5 non valido"},
        {"1 0", -1, "atteso un codice di gruppo, trovato \"1 0\""},
        {"+5", -1, "atteso un codice di gruppo"},
        {"1O", -1, "atteso un codice di gruppo, trovato \"1O\""},
        {"/0", -1, "atteso un codice di gruppo"},
        {":0", -1, "atteso un codice di gruppo"},
        {"10\r\r", 10, ""},
        {"", -1, "atteso un codice di gruppo"},
    };
    for (const auto& c : casi)
        for (const bool inMezzo : {true, false}) {
            SCOPED_TRACE(c.riga + (inMezzo ? " (in mezzo)" : " (in fondo)"));
            // At the end, a value of one letter leaves the code line among the last bytes.
            const std::string valore = inMezzo ? "valore" : "v";
            const std::string testo =
                "5\nA1\n" + c.riga + "\n" + valore + (inMezzo ? "\n0\nENDSEC\n0\nEOF\n" : "");
            dxf::TagReader r(testo, "codici.dxf");
            dxf::Tag t;
            ASSERT_TRUE(r.next(t));
            EXPECT_EQ(t.code, 5);
            try {
                ASSERT_TRUE(r.next(t));
                EXPECT_EQ(c.codice, t.code);
                EXPECT_EQ(t.value, valore);
                EXPECT_EQ(t.line, 3u);
                EXPECT_EQ(r.next(t), inMezzo);
                if (inMezzo) {
                    EXPECT_EQ(t.line, 5u);
                }
            } catch (const ErroreHost& e) {
                EXPECT_EQ(c.codice, -1) << e.what();
                EXPECT_NE(std::string(e.what()).find(c.messaggio), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find("riga 3"), std::string::npos) << e.what();
            }
        }
}

TEST(DxfErrori, FileMancanteNonToccaIlDisegno) {
    Disegno d;
    d.ms.AddCircle({0, 0, 0}, 3);
    const std::string nome = (artifacts() / "non_esiste.dxf").string();
    try {
        dxf::read(d.doc, nome);
        ADD_FAILURE();
    } catch (const ErroreHost& e) {
        EXPECT_EQ(e.kind(), ErroreHost::Kind::NotFound);
        EXPECT_NE(std::string(e.what()).find(nome), std::string::npos);
    }
    EXPECT_EQ(d.doc.ModelSpace().Count(), 1);
    const int documenti = d.app.Documents().Count();
    EXPECT_THROW(dxf::open(d.app, nome), ErroreHost);
    EXPECT_EQ(d.app.Documents().Count(), documenti);
    EXPECT_EQ(d.app.ActiveDocument(), d.doc);
}

TEST(DxfErrori, SalvataggioFallitoLasciaIlFileDiPrima) {
    Disegno d;
    d.ms.AddLine({0, 0, 0}, {1, 0, 0});
    const fs::path cartella = artifacts() / "salvataggi";
    fs::remove_all(cartella);
    fs::create_directories(cartella);
    auto avanzi = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(cartella))
            n += e.path().filename().string().find(".dxf.") != std::string::npos;
        return n;
    };

    // Over an existing file: replaced whole.
    const fs::path file = cartella / "progetto.dxf";
    spit(file, "VECCHIO");
    dxf::write(d.doc, file.string());
    EXPECT_TRUE(slurp(file).starts_with("999\r\nAnuloCAD\r\n  0\r\nSECTION"));
    EXPECT_EQ(avanzi(), 0);

    // The target cannot be replaced (a folder holding a file): error, nothing left behind.
    const fs::path occupato = cartella / "occupato.dxf";
    spit(occupato / "dentro.txt", "resta");
    try {
        dxf::write(d.doc, occupato.string());
        ADD_FAILURE();
    } catch (const ErroreHost& e) {
        EXPECT_NE(std::string(e.what()).find("impossibile salvare il file"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(slurp(occupato / "dentro.txt"), "resta");
    EXPECT_EQ(avanzi(), 0);

    // A folder that does not exist: error, no file made.
    EXPECT_THROW(dxf::write(d.doc, (cartella / "manca" / "x.dxf").string()), ErroreHost);
    EXPECT_FALSE(fs::exists(cartella / "manca"));
}

// Values near the end of the double range read fine; what the writer works out
// from them (extents, view, measurement, line-type length, pattern lines) must
// not overflow into a value the reader refuses, or the save would replace a
// drawing that opened with one that does not.
TEST(DxfErrori, ValoriEnormiSiSalvanoInUnDisegnoCheSiRiapre) {
    const std::string tipoLinea =
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nENORME\n70\n0\n3\nx\n72\n65\n"
        "73\n2\n40\n1e308\n49\n1e308\n49\n-1e308\n0\nENDTAB\n0\nENDSEC\n";
    const std::string fine = "0\nENDSEC\n0\nEOF\n";
    struct Caso {
        const char* nome;
        std::string testo;
    };
    const Caso casi[] = {
        {"linea da -9e307 a 9e307",
         entita("0\nLINE\n8\n0\n10\n-9e307\n20\n0\n11\n9e307\n21\n0\n" + fine)},
        {"cerchio di raggio 1e308", entita("0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1e308\n" + fine)},
        {"testo alto 1e308",
         entita("0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1e308\n1\nRotatoria\n" + fine)},
        {"tipo di linea lungo 2e308",
         std::string(kTesta) + tipoLinea +
             "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n6\nENORME\n10\n0\n20\n0\n11\n1\n21\n0\n" +
             fine},
        {"quota da -9e307 a 9e307",
         entita("0\nDIMENSION\n8\n0\n100\nAcDbEntity\n100\nAcDbDimension\n11\n0\n21\n1\n70\n33\n"
                "3\nStandard\n100\nAcDbAlignedDimension\n13\n-9e307\n23\n0\n14\n9e307\n24\n0\n" +
                fine)},
    };
    const fs::path cartella = artifacts() / "valori_enormi";
    fs::create_directories(cartella);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const fs::path file = cartella / "disegno.dxf";
        spit(file, c.testo);
        Disegno d;
        dxf::read(d.doc, file.string());
        const auto letto = describe(d.doc);
        dxf::write(d.doc, file.string());
        Disegno riaperto;
        try {
            dxf::read(riaperto.doc, file.string());
            EXPECT_EQ(describe(riaperto.doc), letto);
        } catch (const ErroreHost& e) {
            ADD_FAILURE() << e.what();
        }
    }

    // A hatch whose pattern, at its scale, would reach beyond the double range.
    Disegno d;
    d.doc.SetVariable("MEASUREMENT", Value(std::int16_t{1}));
    Hatch h = d.ms.AddHatch(1, "ANSI31", false);
    h.AppendOuterLoop({d.ms.AddCircle({0, 0, 0}, 10)});
    h.PatternScale(1e308);
    const fs::path file = cartella / "tratteggio.dxf";
    dxf::write(d.doc, file.string());
    Disegno riaperto;
    try {
        dxf::read(riaperto.doc, file.string());
    } catch (const ErroreHost& e) {
        ADD_FAILURE() << e.what();
    }
}

// Scaling that would carry an entity beyond the double range is refused and
// changes nothing: the drawing could not be saved otherwise.
TEST(DxfErrori, ScalaOltreIlLimiteRifiutataSenzaCambiareNulla) {
    Disegno d;
    Circle c = d.ms.AddCircle({1e300, 0, 0}, 1e300);
    Text t = d.ms.AddText("R", {0, 0, 0}, 1e300);
    Line l = d.ms.AddLine({0, 0, 0}, {1, 1, 0});
    const auto prima = describe(d.doc);
    EXPECT_THROW(c.ScaleEntity({0, 0, 0}, 1e10), ErroreHost);
    EXPECT_THROW(t.ScaleEntity({0, 0, 0}, 1e10), ErroreHost);
    EXPECT_EQ(describe(d.doc), prima);
    l.ScaleEntity({0, 0, 0}, 1e300);
    EXPECT_EQ(l.EndPoint().x, 1e300);
    Disegno riaperto;
    EXPECT_NO_THROW(dxf::readText(riaperto.doc, dxf::writeText(d.doc), "scalato.dxf"));
}
