// The tags kept from another program's file live in a pool shared by the records
// of one read: every record's tags must read back as they came whatever block of
// the pool they landed in, after the file's text is gone, after the document is
// closed, and once copied or changed.
#include "test_dxf_support.h"

#include "platform/cad/tag_list.h"

#include <gtest/gtest.h>
#include <optional>

#include <map>
#include <memory>
#include <unistd.h>

using namespace cad;
using namespace dxftest;

namespace {

// A value of `n` bytes that tells its tag and its place apart from every other.
std::string valore(std::size_t run, std::size_t i, std::size_t n) {
    std::string s = std::to_string(run) + ":" + std::to_string(i) + ":";
    while (s.size() < n)
        s += static_cast<char>('a' + (s.size() + run + i) % 26);
    return s.substr(0, n);
}

std::vector<RawTag> tagsDi(std::size_t run, std::size_t lunghezza) {
    std::vector<RawTag> tags;
    for (std::size_t i = 0; i < lunghezza; ++i)
        // Values on both sides of what a tag holds in place (19 bytes).
        tags.push_back({static_cast<int>(i % 1000), valore(run, i, i % 3 == 0 ? 40 : 1 + i % 19)});
    return tags;
}

void expectTags(const TagList& l, std::size_t run, std::size_t lunghezza) {
    const auto attesi = tagsDi(run, lunghezza);
    ASSERT_EQ(l.size(), attesi.size());
    for (std::size_t i = 0; i < attesi.size(); ++i) {
        EXPECT_EQ(l[i].code, attesi[i].code) << "run " << run << " tag " << i;
        EXPECT_EQ(l[i].value.view(), attesi[i].value.view()) << "run " << run << " tag " << i;
    }
}

// What a record keeps, as text: its own tags and those of another program.
std::string conservato(const EntityRecord& r) {
    std::string s;
    auto add = [&](const TagList& l) {
        for (const auto& t : l)
            s += std::to_string(t.code) + "=" + t.value.str() + "\n";
    };
    add(r.keptTags);
    if (auto f = std::get_if<ForeignData>(&r.geometry)) add(f->tags);
    return s;
}

// Memory given back and taken again, filled: a tag still reading freed memory
// would read this.
void sporcaLaMemoria() {
    std::vector<std::unique_ptr<std::string>> v;
    for (int i = 0; i < 20000; ++i)
        v.push_back(std::make_unique<std::string>(40 + i % 300, '#'));
}

// A surveyor's plan written by another program (ezdxf), with polylines, texts,
// attributed survey points, hatches, splines and dimensions: tens of thousands of
// kept tags, more than one block of the pool holds.
std::string pianta() {
    static const std::string file = [] {
        const fs::path out = artifacts() / "tag_conservati" / "pianta_3000.dxf";
        fs::create_directories(out.parent_path());
        const fs::path script =
            fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "bench" /
            "pianta_grande.py";
        // Written under a name of this process and then put in place whole: the
        // tests run at once, and one must not read the plan another is writing.
        const fs::path mine = out.string() + "." + std::to_string(getpid()) + ".dxf";
        const std::string cmd = quoted(python()) + " " + quoted(script.string()) + " " +
                                quoted(mine.string()) + " 3000 > /dev/null";
        if (std::system(cmd.c_str()) != 0 || !fs::exists(mine)) return std::string();
        fs::rename(mine, out);
        return out.string();
    }();
    return file;
}

} // namespace

// Runs of every length, kept one after the other or written tag by tag into the
// pool, so that runs start, end and break across blocks of every size.
TEST(TagConservati, OgniListaRileggeIlSuoTrattoDelPool) {
    struct Caso {
        const char* nome;
        bool tagPerTag;
    };
    for (const Caso c : {Caso{"liste intere", false}, Caso{"tag per tag", true}}) {
        SCOPED_TRACE(c.nome);
        std::optional<TagPool::Ref> pool(std::in_place);
        std::vector<std::pair<std::size_t, TagList>> liste;
        const std::size_t lunghezze[] = {0, 1, 255, 256, 2, 300, 1000, 7, 5000, 90000, 3, 131071};
        std::size_t run = 0;
        for (std::size_t n : lunghezze) {
            auto tags = tagsDi(run, n);
            if (c.tagPerTag) {
                TagPool::Run r(**pool);
                for (auto& t : tags)
                    r.push_back(std::move(t));
                liste.emplace_back(run, r.close());
            } else {
                liste.emplace_back(run, (*pool)->keep(tags));
            }
            ++run;
        }
        for (const auto& [r, l] : liste) {
            EXPECT_EQ(l.inPool(), !l.empty());
            expectTags(l, r, lunghezze[r]);
        }
        // A copy owns its tags: it outlives the pool.
        std::vector<TagList> copie;
        for (const auto& [r, l] : liste)
            copie.push_back(l);
        // The pool's maker lets it go: the lists that read it still hold it.
        pool.reset();
        sporcaLaMemoria();
        for (const auto& [r, l] : liste)
            expectTags(l, r, lunghezze[r]);
        liste.clear(); // the last ones: the pool goes with them
        sporcaLaMemoria();
        for (std::size_t r = 0; r < copie.size(); ++r) {
            EXPECT_FALSE(copie[r].inPool());
            expectTags(copie[r], r, lunghezze[r]);
        }
    }
}

// A list of the pool that is changed takes its tags with it into a block of its
// own; the pool's tags, read by another list, stay as they were.
TEST(TagConservati, ListaCambiataNonToccaIlPool) {
    TagPool::Ref pool;
    auto tags = tagsDi(1, 30), stessi = tagsDi(1, 30);
    const TagList letta = pool->keep(tags);
    TagList cambiata = letta;
    TagList allungata = pool->keep(stessi);
    ASSERT_TRUE(allungata.inPool());
    allungata.push_back({999, std::string(50, 'Z')});
    allungata.push_back(allungata[0]); // a tag of the list itself while it grows
    cambiata.clear();
    cambiata.push_back({1, "nuovo"});
    expectTags(letta, 1, 30);
    ASSERT_EQ(allungata.size(), 32u);
    EXPECT_FALSE(allungata.inPool());
    for (std::size_t i = 0; i < 30; ++i)
        EXPECT_EQ(allungata[i].value.view(), letta[i].value.view());
    expectTags(letta, 1, 30);
    EXPECT_EQ(allungata[30].value.view(), std::string(50, 'Z'));
    EXPECT_EQ(allungata[31].value.view(), letta[0].value.view());
    ASSERT_EQ(cambiata.size(), 1u);
    EXPECT_EQ(cambiata[0].value.view(), "nuovo");
}

namespace {
// Every record's kept tags, in the order of the model space.
std::vector<std::string> conservatiDi(const std::string& file) {
    Disegno d;
    Document doc = dxf::open(d.app, file);
    std::vector<std::string> out;
    for (Entity e : doc.ModelSpace().entities())
        out.push_back(conservato(e.record()));
    return out;
}
} // namespace

// Read from the file, saved after the file's text is gone: the save is clean for
// ezdxf and every entity reads back with the tags it came with; the save read and
// saved again is the same file, byte for byte.
TEST(TagConservati, PiantaLettaESalvataDopoCheIlTestoNonCEPiu) {
    const std::string originale = pianta();
    ASSERT_FALSE(originale.empty()) << "la pianta non si è potuta scrivere (serve ezdxf)";
    const std::string salvato = (artifacts() / "tag_conservati" / "salvata.dxf").string();
    const std::string risalvato = (artifacts() / "tag_conservati" / "risalvata.dxf").string();
    {
        Disegno d;
        Document doc = dxf::open(d.app, originale);
        sporcaLaMemoria();
        dxf::write(doc, salvato);
    }
    expectCleanAudit(ezdxf({"audit", salvato}), salvato);
    const auto letti = conservatiDi(originale), salvati = conservatiDi(salvato);
    ASSERT_EQ(letti.size(), salvati.size());
    std::size_t conTag = 0;
    for (std::size_t i = 0; i < letti.size(); ++i) {
        EXPECT_EQ(salvati[i], letti[i]) << "oggetto " << i;
        conTag += !letti[i].empty();
    }
    EXPECT_GT(conTag, 1000u);
    {
        Disegno d;
        Document doc = dxf::open(d.app, salvato);
        sporcaLaMemoria();
        dxf::write(doc, risalvato);
    }
    EXPECT_TRUE(slurp(salvato) == slurp(risalvato)) << "il secondo salvataggio è diverso";
}

// Copies made in the drawing keep their tags after the originals are erased,
// and are saved with them. Entities held by their handles after the drawing is
// closed and its application gone keep nothing of what was read: no tag of the
// closed file stays behind them, and none is read from freed memory.
TEST(TagConservati, TagDiOggettiTenutiDopoLaChiusuraEDelleCopie) {
    const std::string originale = pianta();
    ASSERT_FALSE(originale.empty()) << "la pianta non si è potuta scrivere (serve ezdxf)";
    std::vector<std::shared_ptr<EntityRecord>> tenuti;
    std::map<std::string, std::string> copiati; // handle of the copy -> tags of the original
    const std::string file = (artifacts() / "tag_conservati" / "copie.dxf").string();
    {
        auto app = std::make_unique<Application>();
        Document doc = dxf::open(*app, originale);
        int n = 0;
        for (Entity e : doc.ModelSpace().entities()) {
            const std::string tags = conservato(e.record());
            if (tags.empty()) continue;
            tenuti.push_back(e.shared());
            if (++n % 9 == 0) {
                Entity copia = e.Copy();
                copiati[copia.Handle()] = tags;
                e.Delete();
            }
        }
        ASSERT_GT(copiati.size(), 100u);
        sporcaLaMemoria();
        for (Entity e : doc.ModelSpace().entities()) {
            if (auto it = copiati.find(e.Handle()); it != copiati.end()) {
                EXPECT_EQ(conservato(e.record()), it->second);
            }
        }
        dxf::write(doc, file);
        doc = Document();
        app.reset();
    }
    sporcaLaMemoria();
    for (std::size_t i = 0; i < tenuti.size(); ++i) {
        ASSERT_TRUE(tenuti[i]->erased) << "oggetto " << i;
        ASSERT_EQ(conservato(*tenuti[i]), "") << "oggetto " << i;
    }
    // The copies, saved, read back with the tags of their originals.
    expectCleanAudit(ezdxf({"audit", file}), file);
    Disegno d;
    Document doc = dxf::open(d.app, file);
    std::map<std::string, int> trovati;
    for (Entity e : doc.ModelSpace().entities())
        ++trovati[conservato(e.record())];
    for (const auto& [handle, tags] : copiati)
        EXPECT_GT(trovati[tags], 0) << "copia " << handle;
}
