// Entities of other programs: taken into the database only when it can hold every
// tag, otherwise kept as they came; R12 files get what R2000 readers expect.
#include "test_dxf_support.h"

#include <gtest/gtest.h>
#include <set>

using namespace cad;
using namespace dxftest;

namespace {

// Feeds small hand-written DXF texts to the reader and checks what ends up in the document: a
// native entity, a foreign one that keeps its raw tags, or nothing. The helpers wrap entity
// records in a header and an ENTITIES section, fetch the first model space entity and search a
// foreign entity's tags. From there the tests go on to write the document, and several read that
// output back, so reader and writer are checked as a pair. Handles link the stages: those in the
// input must survive, and those the reader adds must be unique.
std::string file(const std::string& versione, const std::string& entita,
                 const std::string& blocchi = "") {
    // $MEASUREMENT 1 declares a metric drawing, which the ANSI31 case below depends on. No handle
    // seed is given, so the reader has to work out free handles from the records themselves.
    std::string s = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + versione +
                    "\n9\n$MEASUREMENT\n70\n1\n0\nENDSEC\n";
    if (!blocchi.empty()) s += "0\nSECTION\n2\nBLOCKS\n" + blocchi + "0\nENDSEC\n";
    return s + "0\nSECTION\n2\nENTITIES\n" + entita + "0\nENDSEC\n0\nEOF\n";
}

// Item(0) needs an entity to return, so the tests assert the model space count before calling this
// on a document read from foreign text.
const Entity primo(const Document& d) {
    return d.ModelSpace().Item(0);
}

bool haTag(const Entity& e, int code, const std::string& v) {
    // std::get throws if the entity became a native type, so each use of this helper also proves
    // the entity is still foreign.
    const auto& f = std::get<ForeignData>(e.record().geometry);
    // The tag list is flat: a polyline's vertices and its SEQEND sit in the same list as its own
    // tags, so a match may come from a record inside the entity.
    for (const auto& t : f.tags)
        if (t.code == code && t.value == v) return true;
    return false;
}

} // namespace

TEST(DxfStranieri, PresiNelModelloSoloSeOgniTagHaPosto) {
    // The pattern line offset in codes 45 and 46 is (-0.0883883476, 0.0883883476), whose length is
    // 0.125: the inch spacing of ANSI31. In a metric drawing that spacing does not fit the name,
    // so the hatch has to stay foreign.
    const std::string ansi31Imperiale = "0\nHATCH\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbHatch\n10"
                                        "\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n"
                                        "2\nANSI31\n70\n0\n71\n0\n91\n1\n92\n1\n93\n1\n72\n2\n10\n0"
                                        "\n20\n0\n40\n5\n50\n0\n51\n360\n73\n1\n97\n0\n"
                                        "75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n53\n45\n43\n0\n4"
                                        "4\n0\n45\n-0.0883883476\n46\n0.0883883476\n79\n0\n"
                                        "98\n0\n";
    struct Caso {
        const char* nome;
        std::string entita;
        EntityType tipo;
    };
    // The cases come close to each other on purpose. A line with thickness 2.5 (code 39) is still
    // a Line, but an arc with extrusion (0, 0, -1) stays Foreign though its centre, radius and
    // angles are ordinary. A text aligned through codes 72 and 73 becomes Text, while one with the
    // mirror flag 71 = 2 does not. The INSERT asks for 3 columns in code 70, which makes it an
    // array rather than a single reference.
    const Caso casi[] = {
        {"linea",
         "0\nLINE\n5\n2A\n100\nAcDbEntity\n8\nA\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n"
         "31\n0\n",
         EntityType::Line},
        {"linea con spessore",
         "0\nLINE\n5\n2A\n100\nAcDbEntity\n8\nA\n100\nAcDbLine\n39\n2."
         "5\n10\n0\n20\n0\n11\n1\n21\n1\n",
         EntityType::Line},
        {"arco visto da sotto",
         "0\nARC\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n10\n1\n20\n1\n40\n2\n210\n0\n220\n"
         "0\n230\n-1\n100\nAcDbArc\n50\n0\n51\n90\n",
         EntityType::Foreign},
        {"cerchio di raggio nullo",
         "0\nCIRCLE\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n10\n1\n20\n1\n40\n0\n",
         EntityType::Foreign},
        {"testo specchiato",
         "0\nTEXT\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n0\n20\n0\n40\n1\n1\nA\n71\n2\n",
         EntityType::Foreign},
        {"testo allineato al centro",
         "0\nTEXT\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n0\n20\n0\n40\n1\n1\nA\n72\n1\n1"
         "1\n3\n21\n0\n100\nAcDbText\n73\n2\n",
         EntityType::Text},
        {"inserimento a matrice",
         "0\nINSERT\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n2\nB\n10\n0\n20\n0\n70"
         "\n3\n",
         EntityType::Foreign},
        {"quota ruotata",
         "0\nDIMENSION\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n2\n*"
         "D7\n10\n0\n20\n1\n11\n1\n21\n1\n70\n32\n3\nStandard\n100\nAcDbAlignedDimension\n13\n0\n23"
         "\n0\n14\n2\n24\n0\n100\nAcDbRotatedDimension\n50\n0\n",
         EntityType::Foreign},
        {"richiamo di un solo vertice",
         "0\nLEADER\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbLeader\n3\nStandard\n71\n1\n72\n0\n76\n"
         "1\n10\n0\n20\n0\n",
         EntityType::Foreign},
        {"retino ANSI31 in pollici in un disegno metrico", ansi31Imperiale, EntityType::Foreign},
        {"oggetto sconosciuto",
         "0\nACME_CARTIGLIO\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcmeCartiglio\n1\nTavola "
         "1\n90\n7\n",
         EntityType::Foreign},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // A fresh document for each case keeps the count at 1 and lets every case use handle 2A
        // without a clash.
        Disegno d;
        dxf::readText(d.doc, file("AC1015", c.entita), "altro.dxf");
        ASSERT_EQ(d.doc.ModelSpace().Count(), 1);
        EXPECT_EQ(primo(d.doc).type(), c.tipo);
        // The handle must survive on both paths, native and foreign, because other records may
        // refer to the entity by it.
        EXPECT_EQ(primo(d.doc).Handle(), "2A");
        // Whatever it became, it comes back the same from our own file.
        Disegno di_nuovo;
        dxf::readText(di_nuovo.doc, dxf::writeText(d.doc), "nostro.dxf");
        // Compares the whole record, not just the type, so a value dropped or altered by the
        // writer shows up here.
        EXPECT_EQ(describe(primo(di_nuovo.doc).record()), describe(primo(d.doc).record()));
    }
}

TEST(DxfStranieri, R12RiceveMarcatoriEHandle) {
    // R12: no subclass markers, no handles; a polyline followed by its vertices.
    const std::string entita = "0\nPOINT\n8\nRILIEVO\n10\n1\n20\n2\n30\n0\n"
                               "0\nPOLYLINE\n8\nRILIEVO\n66\n1\n70\n1\n10\n0\n20\n0\n30\n0\n"
                               "0\nVERTEX\n8\nRILIEVO\n10\n0\n20\n0\n30\n0\n42\n0.5\n"
                               "0\nVERTEX\n8\nRILIEVO\n10\n5\n20\n0\n30\n0\n"
                               "0\nSEQEND\n8\nRILIEVO\n"
                               "0\nLINE\n8\nRILIEVO\n62\n3\n10\n0\n20\n0\n11\n9\n21\n9\n"
                               "0\nINSERT\n8\n0\n2\nNESSUNO\n10\n0\n20\n0\n";
    Disegno d;
    dxf::readText(d.doc, file("AC1009", entita), "r12.dxf");
    const auto tutte = d.doc.ModelSpace().entities();
    ASSERT_EQ(tutte.size(), 4u); // the vertices belong to their polyline
    EXPECT_EQ(tutte[0].type(), EntityType::Foreign);
    // The input has no code 100 at all, so this marker can only have been added by the reader.
    EXPECT_TRUE(haTag(tutte[0], 100, "AcDbPoint"));
    EXPECT_TRUE(haTag(tutte[1], 100, "AcDb2dPolyline"));
    EXPECT_TRUE(haTag(tutte[1], 100, "AcDb2dVertex"));
    EXPECT_TRUE(haTag(tutte[1], 0, "SEQEND"));
    EXPECT_EQ(tutte[2].type(), EntityType::Line);
    EXPECT_EQ(tutte[2].color(), 3);
    EXPECT_EQ(tutte[2].Layer(), "RILIEVO");
    // Named but never defined: the layer and the block exist, as a host makes them.
    EXPECT_TRUE(d.doc.Layers().contains("RILIEVO"));
    EXPECT_TRUE(d.doc.Blocks().contains("NESSUNO"));
    std::set<std::string> handle;
    // insert gives false in second for a value already in the set, so two entities sharing a
    // generated handle fail here.
    for (const Entity& e : tutte)
        EXPECT_TRUE(handle.insert(e.Handle()).second);

    // Written as R2000, the vertices get handles owned by the polyline.
    const std::string testo = dxf::writeText(d.doc);
    const std::string polilinea = tutte[1].Handle();
    // Codes are written right-aligned in three columns and lines end in CR LF, hence the two
    // spaces before the 5. The first match is a vertex that now carries a handle.
    const auto vertice = testo.find("VERTEX\r\n  5\r\n");
    ASSERT_NE(vertice, std::string::npos);
    // The search starts at that vertex, past the polyline's own opening tags, and wants the owner
    // (code 330) to be the polyline's handle, directly before the AcDbEntity marker.
    EXPECT_NE(testo.find("\r\n330\r\n" + polilinea + "\r\n100\r\nAcDbEntity", vertice),
              std::string::npos);
    const std::string file12 = (artifacts() / "r12_risalvato.dxf").string();
    dxf::write(d.doc, file12);
    const Esito e = ezdxf({"audit", file12});
    // Asserting a single audit line first keeps the indexing below valid; both figures on that
    // line must then be zero.
    ASSERT_EQ(e.of("audit").size(), 1u) << e.all();
    EXPECT_EQ(e.of("audit")[0][1], "0") << e.all();
    EXPECT_EQ(e.of("audit")[0][2], "0") << e.all();
}

TEST(DxfStranieri, HandleDelFileRestanoENuoviNonLiToccano) {
    // The first line has no handle; the second holds the one a careless numbering
    // would give the first.
    const std::string entita = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n"
                               "0\nLINE\n5\n100\n8\n0\n10\n0\n20\n1\n11\n1\n21\n1\n"
                               "0\nLINE\n5\nFFFF\n67\n1\n8\n0\n10\n0\n20\n2\n11\n1\n21\n2\n";
    Disegno d;
    dxf::readText(d.doc, file("AC1015", entita), "handle.dxf");
    const auto ms = d.doc.ModelSpace().entities();
    ASSERT_EQ(ms.size(), 2u);
    EXPECT_EQ(ms[1].Handle(), "100");
    // Handles are hexadecimal, and the highest in the file is FFFF, on the last line. The first
    // line can therefore be numbered only once the handles after it are known, paper space
    // included.
    EXPECT_GT(ms[0].handleValue(), 0xFFFFu);
    // The third is in paper space.
    Block carta = d.doc.Blocks().Item("*Paper_Space");
    // Code 67 = 1 sends the third line to paper space, which is why model space holds two.
    ASSERT_EQ(carta.Count(), 1);
    EXPECT_EQ(carta.Item(0).Handle(), "FFFF");
    // Entities added after reading must continue above the file's handles as well.
    EXPECT_GT(d.doc.ModelSpace().AddLine({0, 0, 0}, {1, 1, 0}).handleValue(), 0xFFFFu);
}

TEST(DxfStranieri, UnFileSalvatoERilettoSiRisalvaUguale) {
    // Each case once made the second save differ from the first.
    const std::string polilineaR12 = "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n0\nVERTEX\n8\n0\n10\n1\n20\n1\n"
                                     "0\nVERTEX\n8\n0\n10\n2\n20\n0\n0\nSEQEND\n";
    // EXTRA appears twice with different entries, the layer's code 390 names handle F, which no
    // record here carries, and a VPORT record sits inside the APPID table.
    const std::string tabelle =
        "0\nSECTION\n2\nTABLES\n"
        "0\nTABLE\n2\nLTYPE\n5\n5\n0\nLTYPE\n5\n14\n2\nTRATTO\n70\n0\n44\n65\n73\n1\n40\n1\n49\n1\n74\n0\n0\nENDTAB\n"
        "0\nTABLE\n2\nEXTRA\n5\n60\n0\nX\n5\n61\n2\nUNO\n0\nENDTAB\n"
        "0\nTABLE\n2\nEXTRA\n5\n62\n0\nX\n5\n63\n2\nDUE\n0\nENDTAB\n"
        "0\nTABLE\n2\nLAYER\n5\n2\n0\nLAYER\n5\n10\n2\nL1\n70\n0\n62\n7\n6\nTRATTO\n390\nF\n0\nENDTAB\n"
        "0\nTABLE\n2\nAPPID\n5\n9\n0\nVPORT\n5\n70\n2\nINTRUSO\n0\nENDTAB\n"
        "0\nENDSEC\n";
    struct Caso {
        const char* nome;
        std::string testo;
    };
    const Caso casi[] = {
        {"vertici R12 senza handle", file("AC1009", polilineaR12)},
        {"testo R2018 con un byte che non è UTF-8", file("AC1032", "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n1\nCitt\xE0 \\U+D800\n")},
        {"tabelle: codice ignoto, tabella ripetuta, riferimento senza oggetti, intruso",
         "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n" + tabelle + "0\nEOF\n"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Disegno uno, due;
        dxf::readText(uno.doc, c.testo, "altro.dxf");
        const std::string prima = dxf::writeText(uno.doc);
        dxf::readText(due.doc, prima, "nostro.dxf");
        // The first save may differ from the foreign input; what must hold is that reading and
        // saving it again changes nothing, byte for byte.
        EXPECT_EQ(dxf::writeText(due.doc), prima);
    }
}

TEST(DxfStranieri, RecordSenzaProprietarioSonoLasciati) {
    // Vertices, attributes and block ends that follow nothing they belong to; a
    // block end kept as an entity would end the block it is later written in.
    const std::string entita = "0\nVERTEX\n8\n0\n10\n1\n20\n1\n0\nATTRIB\n8\n0\n2\nTAG\n1\nx\n"
                               "0\nSEQEND\n8\n0\n0\nENDBLK\n5\n118\n0\nPOINT\n8\n0\n10\n1\n20\n2\n";
    Disegno d;
    dxf::readText(d.doc, file("AC1015", entita), "sparsi.dxf");
    // The POINT comes last, so a count of 1 shows both that the four strays were dropped and that
    // reading went on past them.
    ASSERT_EQ(d.doc.ModelSpace().Count(), 1);
    EXPECT_EQ(primo(d.doc).dxfName(), "POINT");
}
