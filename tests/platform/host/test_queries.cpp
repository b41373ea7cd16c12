// The queries behind the prompts and the painting, on the drawing alone: the
// spatial index against a plain scan, object snaps, picks, selection boxes,
// typed input, colours and text placement.
#include "disegno_prova.h"
#include "support/processo_figlio.h"

#include "platform/cad/dxf.h"
#include "platform/host/aci.h"
#include "platform/host/entity_shape.h"
#include "platform/host/picking.h"
#include "platform/host/spatial_index.h"
#include "platform/host/text_layout.h"
#include "platform/host/typed_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <numbers>
#include <random>

using cad::Point;
namespace geom = cad::geom;

TEST(IndiceSpaziale, StesseEntitaDiUnaScansioneCompleta) {
    cad::Application app;
    cad::Document doc = app.Documents().Add();
    cad::Block ms = doc.ModelSpace();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(-500, 500), size(0.1, 40);
    // Enough that a wide view finds many thousands, sorted another way.
    for (int i = 0; i < 12000; ++i) {
        const Point p{pos(rng), pos(rng), 0};
        switch (i % 4) {
        case 0:
            ms.AddLine(p, {p.x + size(rng), p.y - size(rng), 0});
            break;
        case 1:
            ms.AddCircle(p, size(rng));
            break;
        case 2:
            ms.AddArc(p, size(rng), size(rng) / 10, size(rng) / 7);
            break;
        case 3:
            ms.AddText("Ramo", p, size(rng) / 10);
            break;
        }
    }
    // Some erased: they must be gone from the index after a rebuild.
    auto tutte = ms.entities();
    for (std::size_t i = 0; i < tutte.size(); i += 5)
        tutte[i].Delete();

    host::SpatialIndex index;
    index.build(*doc.state());
    ASSERT_TRUE(index.upToDate(*doc.state()));
    EXPECT_EQ(index.items().size(), static_cast<std::size_t>(ms.Count()));
    std::vector<std::uint32_t> trovati;
    for (int q = 0; q < 200; ++q) {
        Point a{pos(rng), pos(rng), 0};
        const double w = q % 10 == 0 ? 2000 : size(rng) * 3, h = q % 10 == 0 ? 700 : size(rng) * 3;
        const cad::Box box{a, {a.x + w, a.y + h, 0}};
        index.query(box, trovati);
        std::vector<std::uint32_t> attesi;
        for (std::uint32_t i = 0; i < index.items().size(); ++i)
            if (index.items()[i].box.overlaps(box)) attesi.push_back(i);
        ASSERT_EQ(trovati, attesi) << "richiesta " << q; // same entities, in drawing order
    }
    ms.AddLine({0, 0, 0}, {1, 1, 0});
    EXPECT_FALSE(index.upToDate(*doc.state()));
}

// A plan indexed by a few threads, each laying out the texts of its share in a
// cache of its own: the same items as one thread makes, in the same order,
// each with its shape found in the index's cache once the threads are done.
TEST(IndiceSpaziale, CostruitoDaPiuFiliComeDaUno) {
    const char* d = std::getenv("ANULO_FIXTURES_DIR");
    const std::string cartella = std::string(d ? d : ".") + "/";
    // A damaged file: its first entity inserts the model space itself, so the
    // first share lays out the texts the other shares lay out too.
    const std::string inserito = cartellaArtefatti() + "/modello_inserito_in_se.dxf";
    {
        std::string testo = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
                            "0\nSECTION\n2\nENTITIES\n"
                            "0\nINSERT\n8\n0\n2\n*Model_Space\n10\n0\n20\n0\n30\n0\n";
        for (int i = 0; i < 20000; ++i)
            testo += "0\nTEXT\n8\n0\n10\n" + std::to_string(i % 200) + "\n20\n" +
                     std::to_string(i / 200) + "\n30\n0\n40\n0.5\n1\nT" + std::to_string(i) + "\n";
        testo += "0\nENDSEC\n0\nEOF\n";
        std::ofstream(inserito, std::ios::binary) << testo;
    }
    // Hundreds of block definitions, each named by references in every share:
    // the drawing's index of block names fills while the threads ask.
    const std::string blocchi = cartellaArtefatti() + "/centinaia_di_blocchi.dxf";
    {
        std::string testo = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
                            "0\nSECTION\n2\nBLOCKS\n";
        for (int b = 0; b < 300; ++b)
            testo += "0\nBLOCK\n8\n0\n2\nPOZZETTO_" + std::to_string(b) +
                     "\n70\n0\n10\n0\n20\n0\n30\n0\n0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n" +
                     std::to_string(1 + b % 7) + "\n0\nENDBLK\n8\n0\n";
        testo += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
        for (int i = 0; i < 24000; ++i)
            testo += "0\nINSERT\n8\n0\n2\nPOZZETTO_" + std::to_string((i * 7919) % 300) + "\n10\n" +
                     std::to_string(i % 150 * 10) + "\n20\n" + std::to_string(i / 150 * 10) +
                     "\n30\n0\n";
        testo += "0\nENDSEC\n0\nEOF\n";
        std::ofstream(blocchi, std::ios::binary) << testo;
    }
    for (const std::string& nome :
         {cartella + "pianta_ezdxf_r2018.dxf", cartella + "vista_attributi.dxf",
          cartella + "vista_mtext.dxf", cartella + "vista_minsert.dxf",
          cartella + "testo_r2018.dxf", inserito, blocchi}) {
        SCOPED_TRACE(nome);
        cad::Application app;
        cad::Document doc = cad::dxf::open(app, nome);
        // Places left empty by erased entities fall in the shares too.
        auto tutte = doc.ModelSpace().entities();
        for (std::size_t i = 3; i < tutte.size(); i += 7)
            tutte[i].Delete();
        host::SpatialIndex uno, fili;
        uno.threadsFrom = std::numeric_limits<std::size_t>::max();
        fili.threadsFrom = 0;
        // The threads first: the drawing's index of block names fills while they ask.
        fili.build(*doc.state());
        uno.build(*doc.state());
        ASSERT_EQ(uno.items().size(), fili.items().size());
        ASSERT_EQ(uno.items().size(), static_cast<std::size_t>(doc.ModelSpace().Count()));
        host::DrawingLookup look(*doc.state(), &fili.shapes());
        for (std::size_t i = 0; i < uno.items().size(); ++i) {
            const auto &a = uno.items()[i], &b = fili.items()[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(a.record, b.record);
            EXPECT_EQ(a.layer, b.layer);
            EXPECT_EQ(a.revision, b.revision);
            EXPECT_EQ(a.shown, b.shown);
            EXPECT_EQ(a.placed, b.placed);
            EXPECT_EQ(a.unbounded, b.unbounded);
            EXPECT_TRUE(a.box.min == b.box.min && a.box.max == b.box.max);
            EXPECT_EQ(static_cast<bool>(a.shape), static_cast<bool>(b.shape));
            // The shape the item holds is the one its cache gives now.
            if (b.shape) {
                EXPECT_TRUE(b.shape == fili.shapes().shapeOf(look, *b.record));
            }
        }
        EXPECT_TRUE(fili.shapesCurrent());
    }
}

// An index built by a few threads, one of which runs out of memory laying out a
// text: the build fails to its caller, who can say so, and the process goes on.
TEST(IndiceSpaziale, LaMemoriaCheFinisceInUnFiloTornaAChiCostruisce) {
    if (kSottoSanitizer)
        GTEST_SKIP() << "un limite allo spazio degli indirizzi esclude i sanitizer";
    cad::Application app;
    cad::Document doc = app.Documents().Add();
    cad::Block ms = doc.ModelSpace();
    for (int i = 0; i < 24000; ++i)
        ms.AddText("T", {i * 1.0, 0, 0}, 1);
    // The last share's: it takes far more than the limit to lay out.
    ms.AddText(std::string(48 << 20, 'x'), {0, 5, 0}, 1);
    const EsitoFiglio e = inUnFiglio([&](std::string& detto) {
        {
            // The threads and their faces made before the limit, as in a session.
            cad::Document poco = app.Documents().Add();
            for (int i = 0; i < 100; ++i)
                poco.ModelSpace().AddText("T", {i * 1.0, 0, 0}, 1);
            host::SpatialIndex prova;
            prova.threadsFrom = 0;
            prova.build(*poco.state());
        }
        limitaMemoria(64u << 20);
        host::SpatialIndex index;
        index.threadsFrom = 0;
        try {
            index.build(*doc.state());
        } catch (const std::bad_alloc&) {
            detto = "memoria";
            return 0;
        }
        detto = "costruito";
        return 1;
    });
    EXPECT_TRUE(e.finito(0)) << e.comeFinito() << ": " << e.detto;
    EXPECT_EQ(e.detto, "memoria");
}

// The index brought up to date after the program's changes finds what one built
// again from nothing finds, and says it looked again only at what changed.
TEST(IndiceSpaziale, AggiornatoDopoLeModificheComeRifattoDaCapo) {
    cad::Application app;
    cad::Document doc = app.Documents().Add();
    cad::Block ms = doc.ModelSpace();
    std::vector<cad::Line> righe;
    for (int i = 0; i < 400; ++i)
        righe.emplace_back(ms.AddLine({i * 5.0, 0, 0}, {i * 5.0 + 3, 10, 0}).shared());
    ms.AddText("Ramo", {0, 20, 0}, 2);
    host::SpatialIndex index;
    index.build(*doc.state());
    cad::Entity ultima;

    struct Caso {
        const char* cosa;
        std::function<void()> cambia;
        bool tutto;            // indexed again from nothing
        std::size_t scatole;   // boxes of what changed, before and after
        bool rigenera = false; // a change the drawing is not told of: a regen finds it
    };
    const Caso casi[] = {
        {"una riga aggiunta",
         [&] {
             ms.AddLine({-50, -50, 0}, {-40, -45, 0});
         },
         false, 1},
        {"una riga cancellata", [&] { righe[10].Delete(); }, false, 1},
        {"una riga spostata",
         [&] {
             righe[20].EndPoint({900, 300, 0});
         },
         false, 2},
        {"colore cambiato", [&] { righe[30].color(3); }, false, 2},
        {"nulla", [] {}, false, 0},
        {"un layer nuovo", [&] { doc.Layers().Add("NUOVO"); }, false, 0},
        {"un blocco nuovo e un suo riferimento",
         [&] {
             cad::Block b = doc.Blocks().Add({0, 0, 0}, "POZZETTO");
             b.AddCircle({0, 0, 0}, 1);
             ms.InsertBlock({500, 500, 0}, "POZZETTO", 1, 1, 1, 0);
         },
         false, 1},
        {"uno stile di testo cambiato", [&] { doc.TextStyles().Item("Standard").Width(0.7); }, true,
         0, true},
        {"righe cancellate a metà del disegno e altre aggiunte",
         [&] {
             for (int i = 100; i < 300; i += 3)
                 righe[i].Delete();
             for (int i = 0; i < 50; ++i)
                 ms.AddCircle({i * 7.0, 40, 0}, 2);
         },
         false, 67 + 50},
        // Only appends since the last look let the kept items go unchecked: the
        // last kept one changed or gone, or the slots numbered again, must not.
        {"solo aggiunte", [&] { ultima = ms.AddCircle({950, 60, 0}, 3); }, false, 1},
        {"l'ultima tenuta cambiata e una aggiunta",
         [&] {
             ultima.ScaleEntity({0, 40, 0}, 30);
             ultima = ms.AddLine({-60, -60, 0}, {-55, -58, 0});
         },
         false, 3},
        {"l'ultima tenuta cancellata e una aggiunta",
         [&] {
             ultima.Delete();
             ultima = ms.AddLine({-70, -60, 0}, {-65, -58, 0});
         },
         false, 2},
        {"cento righe cancellate in fondo",
         [&] {
             for (int i = 300; i < 400; ++i)
                 righe[i].Delete();
         },
         false, 100},
        {"l'ultima tenuta cambiata, le altre numerate di nuovo, e una aggiunta",
         [&] {
             ultima.ScaleEntity({0, 40, 0}, 20);
             ms.Item(0); // the list closes its gaps
             ultima = ms.AddCircle({900, 60, 0}, 3);
         },
         false, 3},
    };
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> pos(-100, 2100), size(1, 300);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        c.cambia();
        const auto cambi = index.update(*doc.state(), c.rigenera);
        EXPECT_EQ(cambi.whole, c.tutto);
        if (!c.tutto) {
            EXPECT_EQ(cambi.boxes.size(), c.scatole);
        }
        EXPECT_TRUE(index.upToDate(*doc.state()));
        host::SpatialIndex nuovo;
        nuovo.build(*doc.state());
        const auto entita = [](const host::SpatialIndex& i, const std::vector<std::uint32_t>& ids) {
            std::vector<const cad::EntityRecord*> out;
            for (auto id : ids)
                out.push_back(i.items()[id].record.get());
            return out;
        };
        std::vector<std::uint32_t> a, b;
        for (int q = 0; q < 60; ++q) {
            const Point p{pos(rng), pos(rng) / 5, 0};
            const cad::Box box{p, {p.x + size(rng), p.y + size(rng) / 5, 0}};
            index.query(box, a);
            nuovo.query(box, b);
            ASSERT_EQ(entita(index, a), entita(nuovo, b)) << "richiesta " << q;
        }
        const auto ba = index.bounds(), bb = nuovo.bounds();
        ASSERT_TRUE(ba && bb);
        EXPECT_TRUE(ba->inside(*bb) && bb->inside(*ba));
    }
}

// Block definitions changed through the handles of their entities, or the
// drawing read again from its file: the references that show them must be
// placed as an index built from nothing places them.
TEST(IndiceSpaziale, DefinizioniDiBloccoCambiateComeRifattoDaCapo) {
    cad::Application app;
    cad::Document doc = app.Documents().Add();
    cad::Block ms = doc.ModelSpace();
    doc.Layers().Add("NASCOSTO").Freeze(true);
    cad::Block pozzetto = doc.Blocks().Add({0, 0, 0}, "POZZETTO");
    cad::Circle bordo = pozzetto.AddCircle({0, 0, 0}, 1).as<cad::Circle>();
    cad::Block tombino = doc.Blocks().Add({0, 0, 0}, "TOMBINO");
    tombino.AddLine({-1, 0, 0}, {1, 0, 0});
    cad::Block anello = doc.Blocks().Add({0, 0, 0}, "ANELLO");
    anello.InsertBlock({0, 5, 0}, "POZZETTO", 1, 1, 1, 0);
    // Thousands of definitions, as the dimensions of a surveyor's plan bring.
    for (int i = 0; i < 2500; ++i)
        doc.Blocks().Add({0, 0, 0}, "QUOTA_" + std::to_string(i)).AddLine({0, 0, 0}, {1, 1, 0});
    for (int i = 0; i < 30; ++i)
        ms.InsertBlock({i * 20.0, 0, 0},
                       i % 3 == 0   ? "POZZETTO"
                       : i % 3 == 1 ? "TOMBINO"
                                    : "ANELLO",
                       1, 1, 1, 0);
    ms.AddLine({0, -30, 0}, {600, -30, 0});

    host::SpatialIndex index;
    index.build(*doc.state());
    const auto comeRifatto = [&](const char* cosa) {
        SCOPED_TRACE(cosa);
        host::SpatialIndex nuovo;
        nuovo.build(*doc.state());
        std::vector<const host::SpatialIndex::Item*> a, b;
        for (const auto& i : index.items())
            if (i.record) a.push_back(&i);
        for (const auto& i : nuovo.items())
            if (i.record) b.push_back(&i);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < a.size(); ++k) {
            SCOPED_TRACE(k);
            ASSERT_EQ(a[k]->record, b[k]->record);
            EXPECT_EQ(a[k]->placed, b[k]->placed);
            EXPECT_EQ(a[k]->shown, b[k]->shown);
            if (!a[k]->placed) continue;
            EXPECT_DOUBLE_EQ(a[k]->box.min.x, b[k]->box.min.x);
            EXPECT_DOUBLE_EQ(a[k]->box.min.y, b[k]->box.min.y);
            EXPECT_DOUBLE_EQ(a[k]->box.max.x, b[k]->box.max.x);
            EXPECT_DOUBLE_EQ(a[k]->box.max.y, b[k]->box.max.y);
        }
    };

    struct Caso {
        const char* cosa;
        std::function<void()> cambia;
    };
    const Caso casi[] = {
        {"raggio di un cerchio del blocco", [&] { bordo.Radius(4); }},
        {"cerchio del blocco spostato",
         [&] {
             bordo.Center({3, 1, 0});
         }},
        {"linea aggiunta al blocco",
         [&] {
             pozzetto.AddLine({0, 0, 0}, {0, 9, 0});
         }},
        {"unica entità del blocco cancellata", [&] { tombino.entities().front().Delete(); }},
        {"blocco svuotato e ridefinito",
         [&] {
             for (cad::Entity e : pozzetto.entities())
                 e.Delete();
             pozzetto.AddCircle({0, 0, 0}, 2.5);
         }},
        {"entità del blocco su un layer congelato",
         [&] { pozzetto.entities().front().Layer("NASCOSTO"); }},
        {"una delle migliaia di definizioni",
         [&] {
             doc.Blocks()
                 .Item("QUOTA_1234")
                 .entities()
                 .front()
                 .as<cad::Line>()
                 .EndPoint({50, 50, 0});
         }},
    };
    for (const Caso& c : casi) {
        c.cambia();
        index.update(*doc.state());
        comeRifatto(c.cosa);
    }

    // The drawing saved, changed, and each version read back into the same window's index.
    const std::string primo = cartellaArtefatti() + "/indice_blocchi_primo.dxf";
    const std::string secondo = cartellaArtefatti() + "/indice_blocchi_secondo.dxf";
    cad::dxf::write(doc, primo);
    pozzetto.AddCircle({0, 0, 0}, 11);
    cad::dxf::write(doc, secondo);
    for (const std::string& file : {primo, secondo, primo}) {
        cad::dxf::read(doc, file);
        index.update(*doc.state());
        comeRifatto(file.c_str());
    }
    // Another drawing opened from the second file, then a change to it.
    cad::Document altro = cad::dxf::open(app, secondo);
    index.update(*altro.state());
    std::swap(doc, altro);
    comeRifatto("altro disegno");
    doc.Blocks().Item("POZZETTO").AddCircle({0, 0, 0}, 30);
    index.update(*doc.state());
    comeRifatto("altro disegno cambiato");
}

TEST(SnapAdOggetto, ModiEPriorita) {
    cad::Application app;
    cad::Document doc = app.Documents().Add();
    cad::Block ms = doc.ModelSpace();
    ms.AddLine({0, 0, 0}, {10, 5, 0});
    ms.AddLine({0, 4, 0}, {10, 4, 0});
    ms.AddCircle({30, 0, 0}, 3);
    ms.AddArc({50, 0, 0}, 4, 0, std::numbers::pi / 2);
    host::SpatialIndex index;
    index.build(*doc.state());
    using host::SnapMode;
    struct Caso {
        const char* cosa;
        Point cursore;
        unsigned modi;
        std::optional<Point> atteso;
        SnapMode modo;
    };
    const Caso casi[] = {
        {"estremo", {9.7, 5.2, 0}, host::SnapAll, Point{10, 5, 0}, host::SnapEndpoint},
        {"estremo iniziale", {0.2, 4.1, 0}, host::SnapAll, Point{0, 4, 0}, host::SnapEndpoint},
        {"punto medio", {5.1, 2.45, 0}, host::SnapAll, Point{5, 2.5, 0}, host::SnapMidpoint},
        {"intersezione", {8.1, 4.1, 0}, host::SnapAll, Point{8, 4, 0}, host::SnapIntersection},
        {"centro di un cerchio sotto il cursore",
         {33.1, 0.2, 0},
         host::SnapAll,
         Point{30, 0, 0},
         host::SnapCenter},
        {"estremo di un arco", {50.2, 4.1, 0}, host::SnapAll, Point{50, 4, 0}, host::SnapEndpoint},
        {"punto medio di un arco",
         {52.9, 2.7, 0},
         host::SnapAll,
         Point{50 + 4 * std::cos(std::numbers::pi / 4), 4 * std::sin(std::numbers::pi / 4), 0},
         host::SnapMidpoint},
        {"vicino, solo", {2, 1.3, 0}, host::SnapNearest, Point{2.12, 1.06, 0}, host::SnapNearest},
        {"estremo spento: nessuno snap",
         {9.7, 5.2, 0},
         host::SnapMidpoint | host::SnapCenter,
         std::nullopt,
         host::SnapEndpoint},
        {"troppo lontano", {20, 20, 0}, host::SnapAll, std::nullopt, host::SnapEndpoint},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        const auto hit = host::findSnap(*doc.state(), index, c.cursore, 0.6, c.modi);
        ASSERT_EQ(hit.has_value(), c.atteso.has_value());
        if (!hit) continue;
        EXPECT_NEAR(hit->point.x, c.atteso->x, 1e-9);
        EXPECT_NEAR(hit->point.y, c.atteso->y, 1e-9);
        EXPECT_EQ(hit->mode, c.modo);
    }
}

TEST(Selezione, PuntoFinestraEIntersezione) {
    DisegnoProva d;
    host::SpatialIndex index;
    index.build(*d.doc.state());
    const auto& s = *d.doc.state();
    struct Caso {
        const char* cosa;
        Point p;
        cad::Entity atteso;
    };
    const Caso punti[] = {
        {"linea", {35, 10.3, 0}, d.linea},
        {"dentro il testo", {20, 42, 0}, d.testo},
        {"contorno del retino sopra l'interno",
         {25, 60.2, 0},
         cad::Entity()}, // a boundary line, not the hatch
        {"dentro il retino", {25, 75, 0}, d.retino},
        {"cerchio del blocco annidato", {120, 90.2, 0}, d.blocco},
        {"polilinea di un altro programma", {170, 60.2, 0}, d.polilinea},
        {"linea di un layer spento", {170, 100, 0}, cad::Entity()},
        {"linea di un layer congelato", {170, 110, 0}, cad::Entity()},
    };
    for (const Caso& c : punti) {
        SCOPED_TRACE(c.cosa);
        auto r = host::pickAt(s, index, c.p, 0.5);
        if (std::string(c.cosa).rfind("contorno", 0) == 0) {
            ASSERT_TRUE(r);
            EXPECT_EQ(r->type, cad::EntityType::Line);
            continue;
        }
        EXPECT_EQ(r, c.atteso.isNull() ? nullptr : c.atteso.shared());
    }

    // Around the circle and the arc: the window takes what lies wholly inside,
    // the crossing also what it cuts.
    const cad::Box box{{85, 5, 0}, {145, 35, 0}};
    auto finestra = host::selectInBox(s, index, box, false);
    auto incrocio = host::selectInBox(s, index, box, true);
    auto contiene = [](const auto& v, const cad::Entity& e) {
        return std::find(v.begin(), v.end(), e.shared()) != v.end();
    };
    EXPECT_TRUE(contiene(finestra, d.cerchio));
    EXPECT_FALSE(contiene(finestra, d.arco));
    EXPECT_EQ(finestra.size(), 1u);
    EXPECT_TRUE(contiene(incrocio, d.cerchio));
    EXPECT_TRUE(contiene(incrocio, d.arco));
    EXPECT_EQ(incrocio.size(), 2u);
    // A crossing box inside a circle's hole touches nothing.
    EXPECT_TRUE(host::selectInBox(s, index, {{98, 18, 0}, {102, 22, 0}}, true).empty());
}

TEST(InputDigitato, Tabella) {
    using K = host::TypedInput::Kind;
    const Point rif{10, 20, 0};
    struct Caso {
        const char* testo;
        bool conRiferimento;
        K tipo;
        double x, y; // the point, or the number in x
    };
    const Caso casi[] = {
        {"", true, K::Empty, 0, 0},
        {"  3.5 , -2 ", false, K::Point, 3.5, -2},
        {"1,2,3", false, K::Point, 1, 2},
        {"@1,-1", true, K::Point, 11, 19},
        {"@1,-1", false, K::Point, 1, -1},
        {"@", true, K::Point, 10, 20},
        {"@2<90", true, K::Point, 10, 22},
        {"2<180", true, K::Point, -2, 0},
        {"12.75", false, K::Number, 12.75, 0},
        {"+4", false, K::Number, 4, 0},
        {"<30", false, K::Angle, 30, 0},
        {"1e2", false, K::Number, 100, 0},
        {"12,5", false, K::Point, 12, 5}, // a comma separates coordinates
        {"abc", false, K::Invalid, 0, 0},
        {"1,", false, K::Invalid, 0, 0},
        {"1,2,3,4", false, K::Invalid, 0, 0},
        {"@5", true, K::Invalid, 0, 0},
        {"3<", false, K::Invalid, 0, 0},
        {"nan", false, K::Invalid, 0, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        const auto t =
            host::parseTyped(c.testo, c.conRiferimento ? std::optional<Point>(rif) : std::nullopt);
        ASSERT_EQ(t.kind, c.tipo);
        if (t.kind == K::Point) {
            EXPECT_NEAR(t.point.x, c.x, 1e-12);
            EXPECT_NEAR(t.point.y, c.y, 1e-12);
            EXPECT_EQ(t.point.z, 0.0);
        } else if (t.kind != K::Empty && t.kind != K::Invalid) {
            EXPECT_EQ(t.number, c.x);
        }
    }
}

TEST(ColoriACI, ComeLiMostranoIProgrammiCAD) {
    struct Caso {
        int indice;
        QColor atteso;
    };
    const Caso casi[] = {
        {1, {255, 0, 0}},       {2, {255, 255, 0}},    {3, {0, 255, 0}},     {4, {0, 255, 255}},
        {5, {0, 0, 255}},       {6, {255, 0, 255}},    {7, {255, 255, 255}}, {8, {128, 128, 128}},
        {10, {255, 0, 0}},      {11, {255, 127, 127}}, {14, {153, 0, 0}},    {20, {255, 63, 0}},
        {21, {255, 159, 127}},  {30, {255, 127, 0}},   {40, {255, 191, 0}},  {50, {255, 255, 0}},
        {60, {191, 255, 0}},    {130, {0, 255, 255}},  {170, {0, 0, 255}},   {250, {51, 51, 51}},
        {255, {255, 255, 255}}, {-1, {255, 0, 0}},     {0, {255, 255, 255}}, {300, {255, 255, 255}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.indice);
        EXPECT_EQ(host::aciColor(c.indice), c.atteso);
    }
}

TEST(PosizioneDelTesto, AllineamentiDellHost) {
    // Where the alignment point falls on the text's box, for the host's alignments.
    cad::TextStyleState stile;
    struct Caso {
        int allineamento;
        double fx, fy; // fraction of the box: 0 left / baseline-bottom, 1 right / top
    };
    const Caso casi[] = {
        {0, 0, 0}, {1, 0.5, 0}, {2, 1, 0},      {4, 0.5, 0.5}, {6, 0, 1},     {7, 0.5, 1},
        {8, 1, 1}, {9, 0, 0.5}, {10, 0.5, 0.5}, {11, 1, 0.5},  {13, 0.5, -1}, {14, 1, -1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.allineamento);
        cad::TextData t;
        t.text = "Ramo 1";
        t.height = 2;
        t.alignment = c.allineamento;
        t.insertionPoint = {-50, -50, 0};
        t.alignmentPoint = {100, 200, 0};
        const auto l = host::layoutText(t, &stile);
        const auto k = host::textCorners(l); // bottom left, bottom right, top right, top left
        const double left = k[0].x, right = k[1].x, top = k[2].y;
        const double cap =
            l.toDrawing.map(QPointF(0, l.box.top())).y() - l.toDrawing.map(QPointF(0, 0)).y();
        EXPECT_NEAR(cap, 2.0, 1e-9); // the height is that of the capitals
        EXPECT_NEAR(left + (right - left) * c.fx, c.allineamento ? 100 : -50, 1e-9);
        const double base = l.toDrawing.map(QPointF(0, 0)).y();
        const double atteso = c.allineamento ? 200 : -50;
        if (c.fy == 0) {
            EXPECT_NEAR(base, atteso, 1e-9);
        } else if (c.fy == 1) {
            EXPECT_NEAR(top, atteso, 1e-9);
        } else if (c.fy == 0.5) {
            EXPECT_NEAR(base + cap / 2, atteso, 1e-9);
        } else {
            EXPECT_NEAR(k[0].y, atteso, 1e-9); // bottom: the descenders' line, below the baseline
            EXPECT_LT(k[0].y, base);
        }
    }
    // Rotated a quarter turn, the text runs up from its insertion point.
    cad::TextData su;
    su.text = "ABC";
    su.height = 1;
    su.rotation = std::numbers::pi / 2;
    su.insertionPoint = {5, 5, 0};
    const auto l = host::layoutText(su, &stile);
    const QPointF inizio = l.toDrawing.map(QPointF(0, 0)),
                  fine = l.toDrawing.map(QPointF(l.box.right(), 0));
    const QPointF cima = l.toDrawing.map(QPointF(0, l.box.top()));
    EXPECT_NEAR(inizio.x(), 5, 1e-9);
    EXPECT_NEAR(inizio.y(), 5, 1e-9);
    EXPECT_NEAR(fine.x(), 5, 1e-9);
    EXPECT_GT(fine.y(), 6);
    EXPECT_NEAR(cima.x(), 4, 1e-9); // the capitals' top lies to the left
}

TEST(PosizioneDelTesto, SimboliDeiTestiCAD) {
    EXPECT_EQ(host::displayText("%%c50 %%d %%p0,5 100%%%"), QString::fromUtf8("Ø50 ° ±0,5 100%"));
    EXPECT_EQ(host::displayText("%%uSottolineato%%u"), "Sottolineato");
    EXPECT_EQ(host::displayText("riga 1\nriga 2"), "riga 1\nriga 2");
}

TEST(RecordDiAltriProgrammi, CioCheLaFinestraNeDisegna) {
    using cad::ForeignData;
    using cad::RawTag;
    auto forma = [](const char* nome, std::vector<RawTag> tags) {
        return host::foreignShape(ForeignData{nome, std::move(tags)});
    };

    // A closed light polyline: three sides, the first a half circle.
    auto lw = forma("LWPOLYLINE", {{90, "3"},
                                   {70, "1"},
                                   {10, "0"},
                                   {20, "0"},
                                   {42, "1"},
                                   {10, "10"},
                                   {20, "0"},
                                   {10, "10"},
                                   {20, "10"}});
    ASSERT_EQ(lw.curves.size(), 3u);
    const auto& semi = std::get<geom::CircularArc>(lw.curves[0]);
    EXPECT_NEAR(semi.center.x, 5, 1e-9);
    EXPECT_NEAR(semi.radius, 5, 1e-9);
    EXPECT_NEAR(geom::sweep(semi), std::numbers::pi, 1e-9);
    EXPECT_NEAR(geom::distanceToCurve(semi, {5, -5, 0}), 0,
                1e-9); // bulging to the right of its way

    // An old-style polyline: the header's point is no vertex; the vertices follow.
    auto pl = forma("POLYLINE", {{66, "1"},
                                 {10, "0"},
                                 {20, "0"},
                                 {70, "0"},
                                 {0, "VERTEX"},
                                 {10, "1"},
                                 {20, "1"},
                                 {0, "VERTEX"},
                                 {10, "4"},
                                 {20, "5"},
                                 {0, "SEQEND"}});
    ASSERT_EQ(pl.curves.size(), 1u);
    EXPECT_EQ(geom::curveStart(pl.curves[0]), (Point{1, 1, 0}));
    EXPECT_EQ(geom::curveEnd(pl.curves[0]), (Point{4, 5, 0}));
    EXPECT_TRUE(
        forma(
            "POLYLINE",
            {{70, "16"}, {0, "VERTEX"}, {10, "1"}, {20, "1"}, {0, "VERTEX"}, {10, "2"}, {20, "2"}})
            .empty());

    // A solid's corners come in the order 1, 2, 4, 3 round its outline.
    auto so = forma(
        "SOLID",
        {{10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "0"}, {22, "1"}, {13, "1"}, {23, "1"}});
    ASSERT_EQ(so.fills.size(), 1u);
    EXPECT_EQ(so.fills[0][2], (Point{1, 1, 0}));

    auto el = forma(
        "ELLIPSE",
        {{10, "0"}, {20, "0"}, {11, "4"}, {21, "0"}, {40, "0.5"}, {41, "0"}, {42, "6.283185307"}});
    ASSERT_EQ(el.polylines.size(), 1u);
    for (const Point& p : el.polylines[0])
        EXPECT_NEAR(p.x * p.x / 16 + p.y * p.y / 4, 1.0, 1e-9);

    auto mt = forma(
        "MTEXT",
        {{10, "2"}, {20, "3"}, {40, "0.5"}, {71, "5"}, {1, "{\\fArial|b1;Rotatoria}\\PRamo 1"}});
    ASSERT_TRUE(mt.mtext);
    ASSERT_EQ(mt.mtext->runs.size(), 3u);
    EXPECT_EQ(mt.mtext->runs[0].text, "Rotatoria");
    EXPECT_TRUE(mt.mtext->runs[0].format.bold);
    EXPECT_EQ(mt.mtext->runs[1].kind, host::MTextRun::Kind::Paragraph);
    EXPECT_EQ(mt.mtext->runs[2].text, "Ramo 1");
    EXPECT_EQ(mt.mtext->attachment, 5); // middle centre
    EXPECT_EQ(mt.mtext->insertion, (Point{2, 3, 0}));

    // Numbers beyond an int where a flag or count belongs, and a parameter
    // beyond reason, count as absent or capped: nothing undefined is done with them.
    auto flagEnorme =
        forma("LWPOLYLINE",
              {{70, "1e300"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}, {10, "1"}, {20, "1"}});
    EXPECT_EQ(flagEnorme.curves.size(), 2u); // not closed
    auto ellisseEnorme =
        forma("ELLIPSE",
              {{10, "0"}, {20, "0"}, {11, "4"}, {21, "0"}, {40, "0.5"}, {41, "0"}, {42, "1e300"}});
    ASSERT_EQ(ellisseEnorme.polylines.size(), 1u);
    EXPECT_LE(ellisseEnorme.polylines[0].size(), 4097u);
    auto testoEnorme = forma("MTEXT", {{10, "2"}, {20, "3"}, {71, "-1e300"}, {1, "x"}});
    ASSERT_TRUE(testoEnorme.mtext);
    EXPECT_EQ(testoEnorme.mtext->attachment, 1); // the default attachment, top left

    // Attributes of an insertion read from a file: the visible ones are texts.
    cad::EntityRecord insert;
    insert.keptTags = {{0, "ATTRIB"}, {10, "1"},       {20, "2"},     {40, "0.3"}, {1, "A12"},
                       {2, "CODICE"}, {70, "0"},       {0, "ATTRIB"}, {10, "1"},   {20, "2"},
                       {40, "0.3"},   {1, "nascosto"}, {2, "NOTA"},   {70, "1"},   {0, "SEQEND"}};
    const auto attributi = host::insertAttributes(insert);
    ASSERT_EQ(attributi.size(), 1u);
    EXPECT_EQ(attributi[0].text.text, "A12");
    EXPECT_EQ(attributi[0].text.insertionPoint, (Point{1, 2, 0}));
}
