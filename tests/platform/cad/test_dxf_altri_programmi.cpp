// Drawings as other programs leave them (fixtures written by
// tools/genera_fixture_altri_programmi.py): binary DXF read as its ASCII form is,
// records that follow an entity saved with their links, objects whose owners are
// gone saved as a file every reader opens, and damage repaired on opening.
#include "test_dxf_support.h"

#include <gtest/gtest.h>
#include <numbers>
#include <set>

using namespace cad;
using namespace dxftest;

namespace {

std::string fixture(const std::string& nome) {
    return (fixtures() / nome).string();
}

} // namespace

TEST(DxfAltriProgrammi, DxfBinarioLettoComeIlSuoTesto) {
    for (const char* versione : {"r12", "r2000", "r2018"}) {
        SCOPED_TRACE(versione);
        Disegno b, t;
        const std::string binario = fixture(fmt::format("binario_{}.dxf", versione));
        Document db = dxf::open(b.app, binario);
        Document dt = dxf::open(t.app, fixture(fmt::format("testo_{}.dxf", versione)));
        // The same drawing twice: the same database, so the same file written.
        EXPECT_EQ(describe(db), describe(dt));
        const std::string scritto = dxf::writeText(db);
        EXPECT_EQ(scritto, dxf::writeText(dt));
        EXPECT_FALSE(db.isModified());

        int testi = 0;
        for (const Entity& e : db.ModelSpace().entities())
            if (e.is<Text>()) {
                ++testi;
                EXPECT_EQ(e.as<Text>().TextString(), "Località è °");
                EXPECT_DOUBLE_EQ(e.as<Text>().Rotation(), 33.3 / 180 * std::numbers::pi);
            }
        EXPECT_EQ(testi, 1);

        // What the binary file holds comes back, for an independent reader, in our save.
        const std::string salvato =
            (artifacts() / fmt::format("da_binario_{}.dxf", versione)).string();
        spit(salvato, scritto);
        expectSavedAsRead(binario, salvato, 7);
    }
}

TEST(DxfAltriProgrammi, DxfBinarioTroncatoRifiutatoColByte) {
    const std::string intero = slurp(fixtures() / "binario_r2000.dxf");
    struct Caso {
        const char* nome;
        std::string dati;
        const char* messaggio;
    };
    const Caso casi[] = {
        {"a metà di un numero",
         intero.substr(0, intero.find("AcDbLine")) + std::string("AcDbLine\0\x0a\0\x01\x02", 13),
         "DXF binario troncato"},
        {"senza il resto della sentinella", std::string("AutoCAD Binary DXF\r\n\x1a", 21),
         "DXF binario troncato"},
        {"senza fine di sezione", intero.substr(0, intero.find("ENTITIES") + 9), "manca ENDSEC"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Disegno d;
        d.ms.AddLine({0, 0, 0}, {1, 1, 0});
        const auto prima = describe(d.doc);
        try {
            dxf::readText(d.doc, c.dati, "rilievo.dxf");
            ADD_FAILURE() << "nessun errore";
        } catch (const ErroreHost& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("File \"rilievo.dxf\", byte "), std::string::npos) << m;
            EXPECT_NE(m.find(c.messaggio), std::string::npos) << m;
        }
        EXPECT_EQ(describe(d.doc), prima);
    }
}

TEST(DxfAltriProgrammi, SeguitiConservanoIGruppiDiApplicazione) {
    // An attribute, a vertex and a SEQEND with extension dictionaries: their links
    // come back with them, so the dictionaries' owners exist. Once as written, once
    // with the handle of the vertex that has a dictionary taken by its polyline as
    // well: the vertex is renumbered, and its dictionary's owner with it.
    const std::string originale = fixture("seguiti_con_dizionari.dxf");
    const std::string letto = slurp(originale);
    std::string doppio = letto;
    const std::string polilinea = "POLYLINE\n  5\n38\n";
    ASSERT_NE(doppio.find(polilinea), std::string::npos);
    doppio.replace(doppio.find(polilinea), polilinea.size(), "POLYLINE\n  5\n3B\n");
    for (const auto& [nome, testo] : {std::pair{"seguiti", letto}, {"seguiti_doppi", doppio}}) {
        SCOPED_TRACE(nome);
        const fs::path file = artifacts() / fmt::format("{}.dxf", nome);
        spit(file, testo);
        Disegno d;
        Document doc = dxf::open(d.app, file.string());
        const std::string salvato = (artifacts() / fmt::format("{}_salvato.dxf", nome)).string();
        dxf::write(doc, salvato);
        expectSavedAsRead(originale, salvato, 1);
        const Esito p = ezdxf({"owners", salvato});
        ASSERT_EQ(p.status, 0) << p.all();
        EXPECT_TRUE(p.of("orphan").empty() && p.of("unlinked").empty() && p.of("dangling").empty())
            << p.all();
        // Read again and saved again: the same file.
        Disegno di;
        Document riletto = dxf::open(di.app, salvato);
        EXPECT_EQ(dxf::writeText(riletto), slurp(salvato));
    }
}

TEST(DxfAltriProgrammi, OggettiConProprietariInesistentiSalvatiInUnFileCheOgniLettoreApre) {
    // An R12 export whose objects name a layout dictionary owned by nothing and
    // layouts of block records the file does not have; and the same with a root
    // dictionary that names an owner too.
    const std::string orfani = slurp(fixtures() / "proprietari_orfani.dxf");
    std::string senzaRadice = orfani;
    const std::string radice = "  5\nC0\n330\n0\n";
    ASSERT_NE(senzaRadice.find(radice), std::string::npos);
    senzaRadice.replace(senzaRadice.find(radice), radice.size(), "  5\nC0\n330\nEE\n");
    // A sound file whose layout dictionary's handle an entity took first: the
    // dictionary gets a new one, and the root's entry names the entity.
    std::string presoDaAltri = slurp(fixtures() / "testo_r2000.dxf");
    const std::size_t voce = presoDaAltri.find("ACAD_LAYOUT\n350\n");
    ASSERT_NE(voce, std::string::npos);
    const std::size_t inizio = voce + std::string("ACAD_LAYOUT\n350\n").size();
    const std::string dizionario =
        presoDaAltri.substr(inizio, presoDaAltri.find('\n', inizio) - inizio);
    const std::size_t entita = presoDaAltri.find("ENTITIES\n") + 9;
    presoDaAltri.insert(entita,
                        "  0\nPOINT\n  5\n" + dizionario + "\n  8\n0\n 10\n0.0\n 20\n0.0\n");
    Disegno originale;
    const int entitaPreso =
        1 + dxf::open(originale.app, fixture("testo_r2000.dxf")).ModelSpace().Count();
    const struct {
        const char* nome;
        std::string testo;
        int entita;
    } casi[] = {{"orfani", orfani, 2},
                {"senza radice", senzaRadice, 2},
                {"dizionario dei layout con handle preso", presoDaAltri, entitaPreso}};
    for (const auto& [nome, testo, quante] : casi) {
        SCOPED_TRACE(nome);
        const fs::path file = artifacts() / fmt::format("{}.dxf", nome);
        spit(file, testo);
        Disegno d;
        Document doc = dxf::open(d.app, file.string());
        EXPECT_EQ(doc.ModelSpace().Count(), quante);
        doc.ModelSpace().AddCircle({1, 1, 0}, 2);
        const std::string salvato = (artifacts() / fmt::format("{}_salvato.dxf", nome)).string();
        dxf::write(doc, salvato);
        const Esito e = ezdxf({"audit", salvato});
        expectCleanAudit(e, salvato);
        int inModello = 0;
        for (const auto& l : e.of("entity"))
            inModello += l[1] == "*Model_Space";
        EXPECT_EQ(inModello, quante + 1) << e.all();
        // What a reader that rebuilds nothing finds: every owner there, the layouts
        // of the two spaces, each named back by its block record.
        const Esito p = ezdxf({"owners", salvato});
        ASSERT_EQ(p.status, 0) << p.all();
        EXPECT_EQ(p.all(), "layout | Layout1 | *Paper_Space | 1 | \n"
                           "layout | Model | *Model_Space | 1 | \n");
        // Read again and saved again: the same file.
        Disegno di;
        Document riletto = dxf::open(di.app, salvato);
        EXPECT_EQ(dxf::writeText(riletto), slurp(salvato));
    }
}

namespace {

// Line of the group code whose value line is `valore`, the first after `da`.
std::size_t rigaDelCodice(const std::string& testo, const std::string& valore, std::size_t da = 0) {
    const std::size_t at = testo.find("\n" + valore + "\n", da);
    EXPECT_NE(at, std::string::npos) << valore;
    return static_cast<std::size_t>(std::count(testo.begin(), testo.begin() + at, '\n')) + 1;
}

} // namespace

TEST(DxfAltriProgrammi, DanniCheUnCadRiparaSonoRiparatiEDetti) {
    // Empty and repeated handles, a block record and a block without a name, a
    // HEADER section after the entities, header variables outside HEADER.
    const std::string file = fixture("danneggiato.dxf");
    const std::string testo = slurp(file);
    Disegno d;
    Document doc = dxf::open(d.app, file);
    EXPECT_TRUE(doc.isModified());

    const std::size_t entita = testo.find("ENTITIES");
    const auto& righe = doc.commandLine();
    const std::string doppio = doc.ModelSpace().Item(0).Handle();
    const std::vector<std::string> attese = {
        fmt::format("Disegno riparato: handle vuoti o ripetuti sostituiti da handle nuovi: {} "
                    "(riga {}), vuoto (riga {})\n",
                    doppio,
                    rigaDelCodice(testo, doppio, testo.find("\n" + doppio + "\n", entita) + 1),
                    rigaDelCodice(testo, "", testo.find("CIRCLE", entita))),
        "Disegno riparato: blocchi senza nome rinominati: BLOCCO_RIPARATO_1 (riga ",
        fmt::format("Disegno riparato: sezioni fuori posto ignorate: HEADER (riga {})\n",
                    rigaDelCodice(testo, "SECTION", entita)),
        fmt::format("Disegno riparato: variabili fuori dalla sezione HEADER ignorate: $USERI3 "
                    "(riga {}), $USERI1 (riga {})\n",
                    rigaDelCodice(testo, "$USERI3", testo.find("ENDSEC")),
                    rigaDelCodice(testo, "$USERI1", entita)),
    };
    ASSERT_EQ(righe.size(), attese.size());
    for (std::size_t i = 0; i < attese.size(); ++i)
        EXPECT_EQ(righe[i].substr(0, attese[i].size()), attese[i]);

    // Variables out of place, and the misplaced header, change nothing.
    for (const char* v : {"USERI1", "USERI2", "USERI3"})
        EXPECT_EQ(doc.GetVariable(v), Value(std::int16_t{0})) << v;
    // Every entity there, each with a handle of its own.
    std::set<std::uint64_t> handle;
    for (const Entity& e : doc.ModelSpace().entities())
        handle.insert(e.record().handle);
    EXPECT_EQ(handle.size(), 4u);
    EXPECT_EQ(doc.Blocks().Item("BLOCCO_RIPARATO_1").Count(), 1);

    // Saved, a file that reads without a repair.
    const std::string salvato = (artifacts() / "danneggiato_salvato.dxf").string();
    dxf::write(doc, salvato);
    expectCleanAudit(ezdxf({"audit", salvato}), salvato);
    Disegno di;
    Document riletto = dxf::open(di.app, salvato);
    EXPECT_FALSE(riletto.isModified());
    EXPECT_TRUE(riletto.commandLine().empty());
}

TEST(DxfAltriProgrammi, HandleRipetutiInUnFileGrandeSonoTuttiTrovati) {
    // Thousands of lines with handles in a run, then lines that repeat an early,
    // a middle and the last one: each repeat is told once and gets a new handle,
    // and no other line loses its own.
    constexpr int n = 5000;
    const std::uint64_t primo = 0x200;
    std::string testo = "0\nSECTION\n2\nENTITIES\n";
    auto linea = [&](std::uint64_t h, int i) {
        testo += fmt::format("0\nLINE\n5\n{:X}\n8\n0\n10\n{}\n20\n0\n30\n0\n11\n{}\n21\n1\n31\n0\n", h,
                             i, i);
    };
    for (int i = 0; i < n; ++i)
        linea(primo + i, i);
    const std::uint64_t ripetuti[] = {primo, primo + n / 2, primo + n - 1};
    for (int k = 0; k < 3; ++k)
        linea(ripetuti[k], n + k);
    testo += "0\nENDSEC\n0\nEOF\n";
    const fs::path file = artifacts() / "handle_ripetuti.dxf";
    {
        std::ofstream(file, std::ios::binary) << testo;
    }

    Disegno d;
    Document doc = dxf::open(d.app, file.string());
    ASSERT_EQ(doc.commandLine().size(), 1u);
    const std::string inizio =
        "Disegno riparato: handle vuoti o ripetuti sostituiti da handle nuovi: 200 (riga ";
    EXPECT_EQ(doc.commandLine()[0].substr(0, inizio.size()), inizio) << doc.commandLine()[0];
    for (std::uint64_t h : ripetuti)
        EXPECT_NE(doc.commandLine()[0].find(fmt::format("{:X} (riga", h)), std::string::npos) << h;

    Block ms = doc.ModelSpace();
    ASSERT_EQ(ms.Count(), n + 3);
    std::set<std::string> visti;
    for (int i = 0; i < n + 3; ++i) {
        const Entity e = ms.Item(i);
        if (i < n) {
            EXPECT_EQ(e.Handle(), fmt::format("{:X}", primo + i)) << i;
        }
        EXPECT_TRUE(visti.insert(e.Handle()).second) << e.Handle();
    }
}
