// The compact drawing database: names held once, files read into buffers that
// are not cleared first, tags kept in small records.
#include "platform/cad/dxf.h"
#include "platform/cad/file_access.h"
#include "platform/cad/handle_map.h"
#include "support/processo_figlio.h"
#include "test_dxf_support.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace cad;
using namespace dxftest;

namespace {

std::string entita(const std::string& versione, const std::string& corpo) {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + versione +
           "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + corpo + "0\nENDSEC\n0\nEOF\n";
}

std::string linea(const std::string& handle, const std::string& layer, const std::string& tipo) {
    return "0\nLINE\n5\n" + handle + "\n100\nAcDbEntity\n8\n" + layer + "\n6\n" + tipo +
           "\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
}

} // namespace

// A layer written two ways in one file (an escape, the code page byte) is one
// layer; names that differ only in letter case stay as each entity wrote them.
TEST(DatabaseCompatto, NomiLettiUnaVoltaPerTestoDecodificato) {
    const fs::path file = artifacts() / "nomi_internati.dxf";
    spit(file, entita("AC1015", linea("2A", "Localit\\U+00E0", "ByLayer") +
                                    linea("2B", "Localit\xE0", "Continuous") +
                                    linea("2C", "localit\xE0", "CONTINUOUS") +
                                    linea("2D", "Localit\\U+00E0", "ByLayer")));
    Application app;
    Document d = dxf::open(app, file.string());
    Block ms = d.ModelSpace();
    ASSERT_EQ(ms.Count(), 4);
    const char* attesi[][2] = {{"Località", "ByLayer"},
                               {"Località", "Continuous"},
                               {"località", "CONTINUOUS"},
                               {"Località", "ByLayer"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ms.Item(i).Layer(), attesi[i][0]);
        EXPECT_EQ(ms.Item(i).Linetype(), attesi[i][1]);
    }
    // The table gains the layer once, whatever letter case the entities used.
    int localita = 0;
    for (const Layer& l : d.Layers().all())
        if (equalsNoCase(l.Name(), "Località")) ++localita;
    EXPECT_EQ(localita, 1);
    // A name changed on one entity leaves the others with theirs.
    d.Layers().Add("ALTRO");
    ms.Item(0).Layer("ALTRO");
    EXPECT_EQ(ms.Item(0).Layer(), "ALTRO");
    EXPECT_EQ(ms.Item(3).Layer(), "Località");
}

// Whole files read into a buffer the read itself fills: every byte arrives, and
// what is refused is refused as before.
TEST(DatabaseCompatto, FileLettoInUnBufferNonAzzerato) {
    const fs::path dir = artifacts() / "letture_buffer";
    fs::create_directories(dir);
    std::string lungo(70000, '\0');
    for (std::size_t i = 0; i < lungo.size(); ++i)
        lungo[i] = static_cast<char>('A' + i % 26);
    struct Caso {
        const char* nome;
        std::string testo;
        std::size_t limite;
        bool ok;
        int errore;
    };
    const Caso casi[] = {
        {"vuoto", "", 100, true, 0},
        {"un byte", "x", 100, true, 0},
        {"con zeri e ritorni", std::string("a\0b\r\nc", 6), 100, true, 0},
        {"lungo", lungo, lungo.size(), true, 0},
        {"oltre il limite", lungo, lungo.size() - 1, false, files::kTooLarge},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const fs::path p = dir / (std::string(c.nome) + ".bin");
        spit(p, c.testo);
        files::Bytes b;
        const files::Outcome o = files::readRegularFile(p.string(), c.limite, b);
        EXPECT_EQ(o.ok, c.ok);
        EXPECT_EQ(o.error, c.errore);
        if (c.ok) {
            EXPECT_EQ(std::string(b.view()), c.testo);
        }
        // The reading into text gives the same.
        const files::Outcome t = files::readRegularFile(p.string(), c.limite);
        EXPECT_EQ(t.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(t.content, c.testo);
        }
    }
    files::Bytes b;
    EXPECT_EQ(files::readRegularFile(dir.string(), 100, b).error, EISDIR);
    EXPECT_EQ(files::readRegularFile((dir / "manca.bin").string(), 100, b).error, ENOENT);
}

// A large file is mapped, not copied. Cut short by another program while mapped,
// the bytes past its new end read as zeros instead of ending the program, and the
// file says so; a file beside it is not concerned.
TEST(DatabaseCompatto, FileGrandeMappatoEAccorciatoDaAltri) {
    const fs::path dir = artifacts() / "letture_mappate";
    fs::create_directories(dir);
    std::string grande(3 << 20, '\0');
    for (std::size_t i = 0; i < grande.size(); ++i)
        grande[i] = static_cast<char>('a' + i % 23);
    const fs::path p = dir / "grande.bin", altro = dir / "altro.bin";
    spit(p, grande);
    spit(altro, grande);
    files::Bytes b, c;
    ASSERT_TRUE(files::readRegularFile(p.string(), grande.size(), b));
    ASSERT_TRUE(files::readRegularFile(altro.string(), grande.size(), c));
    EXPECT_TRUE(b.mapped());
    EXPECT_EQ(b.view(), grande);
    EXPECT_FALSE(b.cutShort());

    fs::resize_file(p, 1 << 20);
    const std::string_view v = b.view();
    EXPECT_EQ(v.size(), grande.size());
    EXPECT_EQ(v.substr(0, 1 << 20), std::string_view(grande).substr(0, 1 << 20));
    EXPECT_EQ(v.substr(2 << 20, 100), std::string(100, '\0'));
    EXPECT_TRUE(b.cutShort());
    EXPECT_EQ(c.view(), grande);
    EXPECT_FALSE(c.cutShort());

    // Moved, the bytes keep what they know; the place they held serves the next file.
    files::Bytes mosso = std::move(b);
    EXPECT_TRUE(mosso.cutShort());
    EXPECT_TRUE(b.view().empty());
    mosso = files::Bytes();
    spit(p, grande);
    ASSERT_TRUE(files::readRegularFile(p.string(), grande.size(), b));
    EXPECT_EQ(b.view(), grande);
    EXPECT_FALSE(b.cutShort());
    EXPECT_EQ(files::readRegularFile(p.string(), grande.size() - 1, b).error, files::kTooLarge);
}

namespace {

// A file of `size` bytes beside the others, mapped when read whole.
fs::path fileMappabile(const std::string& nome, std::size_t size = 3 << 20) {
    const fs::path dir = artifacts() / "letture_mappate";
    fs::create_directories(dir);
    std::string testo(size, '\0');
    for (std::size_t i = 0; i < testo.size(); ++i)
        testo[i] = static_cast<char>('a' + i % 23);
    const fs::path p = dir / nome;
    spit(p, testo);
    return p;
}

// A handler of another part of the program, installed by sigaction; counts
// what reaches it and what sent it.
std::atomic<int> ricevuti{0}, mandatiDaProcessi{0};
void altroGestore(int, siginfo_t* info, void*) {
    ++ricevuti;
    if (info->si_code <= 0) ++mandatiDaProcessi;
}
void installaAltroGestore() {
    struct sigaction sa {};
    sa.sa_sigaction = altroGestore;
    sa.sa_flags = SA_SIGINFO;
    ::sigemptyset(&sa.sa_mask);
    ::sigaction(SIGBUS, &sa, nullptr);
}

// Reads a mapped file, cuts it short and reads past the cut: the bytes read
// as zeros and the file says it was cut.
bool lettoAccorciato(const fs::path& p) {
    files::Bytes b;
    if (!files::readRegularFile(p.string(), 64 << 20, b) || !b.mapped()) return false;
    fs::resize_file(p, 1 << 20);
    volatile char dopo = b.view()[2 << 20];
    return dopo == 0 && b.cutShort();
}

} // namespace

// The bus-error guard of mapped files meets the signals of the rest of the
// program: one sent by a process goes where it would have gone without the
// guard (the default ends the process), a handler installed before or after
// ours still hears what is meant for it, and a file cut short is still told
// apart after all that.
TEST(DatabaseCompatto, GuardiaDegliErroriDiBusEAltriSegnali) {
    struct Caso {
        const char* cosa;
        std::function<int(std::string&)> prova;
        int segnale; // the child ends by it; 0: exits with 0
    };
    const Caso casi[] = {
        {"un segnale mandato da un processo, nessun altro gestore",
         [](std::string& detto) {
             detto = lettoAccorciato(fileMappabile("figlio_1.bin")) ? "accorciato" : "non visto";
             ::kill(::getpid(), SIGBUS);
             detto += " e sopravvissuto al segnale";
             return 0;
         },
         SIGBUS},
        {"un gestore installato prima della guardia",
         [](std::string&) {
             installaAltroGestore();
             files::Bytes b;
             files::readRegularFile(fileMappabile("figlio_2a.bin").string(), 64 << 20, b);
             ::kill(::getpid(), SIGBUS);
             if (ricevuti != 1 || mandatiDaProcessi != 1) return 1;
             if (!lettoAccorciato(fileMappabile("figlio_2b.bin"))) return 2;
             return ricevuti == 1 ? 0 : 3;
         },
         0},
        {"un gestore installato dopo la guardia",
         [](std::string& detto) {
             files::Bytes b;
             files::readRegularFile(fileMappabile("figlio_3a.bin").string(), 64 << 20, b);
             installaAltroGestore();
             if (!lettoAccorciato(fileMappabile("figlio_3b.bin"))) return 1;
             if (ricevuti != 0) return 2;
             ::kill(::getpid(), SIGBUS);
             detto = std::to_string(ricevuti) + " " + std::to_string(mandatiDaProcessi);
             return ricevuti == 1 && mandatiDaProcessi == 1 ? 0 : 3;
         },
         0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        const EsitoFiglio e = inUnFiglio(c.prova);
        if (c.segnale) {
            EXPECT_TRUE(e.ucciso(c.segnale)) << e.comeFinito() << ": " << e.detto;
        } else {
            EXPECT_TRUE(e.finito(0)) << e.comeFinito() << ": " << e.detto;
        }
    }
}

// A fault in a mapped file that was not cut short (a disk that fails to give a
// page back) is a read error of that file, not a cut: here the file is whole
// again by the time the read looks.
TEST(DatabaseCompatto, GuastoDiLetturaNonScambiatoPerUnTaglio) {
    const fs::path p = fileMappabile("guasto.bin");
    files::Bytes b;
    ASSERT_TRUE(files::readRegularFile(p.string(), 64 << 20, b));
    ASSERT_TRUE(b.mapped());
    fs::resize_file(p, 1 << 20);
    volatile char dopo = b.view()[2 << 20];
    EXPECT_EQ(dopo, 0);
    fs::resize_file(p, 3 << 20);
    EXPECT_FALSE(b.cutShort());
    EXPECT_TRUE(b.readFailed());
}

// A drawing cut short by another program once it is mapped and before it is
// read: the open fails with a message saying so, the program goes on, and the
// drawing it was reading into keeps what it held. Read again whole, it opens.
TEST(DatabaseCompatto, DisegnoAccorciatoDaAltriMentreSiApre) {
    const fs::path file = artifacts() / "accorciato_mentre_si_apre.dxf";
    std::string corpo;
    for (int i = 0; i < 60000; ++i)
        corpo += linea(fmt::format("{:X}", 0x100 + i), "RILIEVO", "ByLayer");
    const std::string testo = entita("AC1015", corpo);
    spit(file, testo);
    Application app;
    Document d = app.Documents().Add();
    d.ModelSpace().AddCircle({1, 2, 0}, 3);
    files::observeMapping([&](const std::string& mappato) {
        if (mappato == file.string()) fs::resize_file(file, 4096);
    });
    try {
        dxf::read(d, file.string());
        ADD_FAILURE() << "letto per intero un file accorciato";
    } catch (const ErroreHost& e) {
        EXPECT_NE(
            std::string(e.what()).find("accorciato da un altro programma mentre veniva letto"),
            std::string::npos)
            << e.what();
    }
    files::observeMapping({});
    ASSERT_EQ(d.ModelSpace().Count(), 1);
    EXPECT_EQ(d.ModelSpace().Item(0).ObjectName(), "AcDbCircle");
    spit(file, testo);
    dxf::read(d, file.string());
    EXPECT_EQ(d.ModelSpace().Count(), 60000);
}

// Kept values up to 19 bytes live in the tag, longer ones in a block of their own:
// both sides of that line, copied, moved, assigned from themselves and carried
// through a growing list, keep every byte.
TEST(DatabaseCompatto, ValoriConservatiIntattiDaEntrambeLePartiDelLimite) {
    const std::string lungo(5000, 'L');
    const std::vector<std::string> valori = {"",
                                             "x",
                                             "1234567890123456789",  // 19: the last held in place
                                             "12345678901234567890", // 20: the first on its own
                                             std::string("con\0zero", 8),
                                             lungo};
    std::vector<RawTag> lista;
    for (std::size_t i = 0; i < valori.size(); ++i) {
        SCOPED_TRACE(valori[i].size());
        RawTag t{static_cast<int>(i), valori[i]};
        EXPECT_EQ(t.value.view(), valori[i]);
        RawTag copia = t;
        EXPECT_EQ(copia.value, valori[i]);
        RawTag spostato = std::move(copia);
        EXPECT_EQ(spostato.value, valori[i]);
        EXPECT_TRUE(copia.value.empty());
        spostato.value = spostato.value; // itself
        EXPECT_EQ(spostato.value, valori[i]);
        // From a piece of itself: the source may be freed by the assignment.
        spostato.value = spostato.value.view().substr(spostato.value.size() / 2);
        EXPECT_EQ(spostato.value, valori[i].substr(valori[i].size() / 2));
        copia = t; // a value taken from the moved-from tag
        EXPECT_EQ(copia.value, valori[i]);
        lista.push_back(t); // the list grows and moves what it holds
    }
    for (std::size_t i = 0; i < valori.size(); ++i) {
        EXPECT_EQ(lista[i].code, static_cast<int>(i));
        EXPECT_EQ(lista[i].value.str(), valori[i]);
    }
    EXPECT_LE(sizeof(RawTag), 24u);
}

// A polyline of another program whose values straddle that line is saved as read.
TEST(DatabaseCompatto, EntitaStranieraConValoriLunghiRisalvataUguale) {
    const std::string testo(300, 'T');
    const std::string corpo =
        "0\nLWPOLYLINE\n5\n2A\n100\nAcDbEntity\n8\nPIANTA\n100\nAcDbPolyline\n90\n2\n70\n0\n"
        "10\n1234567.1234567891\n20\n-123456.123456789\n10\n12345678.123456789\n20\n0.5\n"
        "1001\nACAD\n1000\n" +
        testo + "\n";
    const fs::path file = artifacts() / "valori_lunghi.dxf";
    spit(file, entita("AC1015", corpo));
    Application app;
    Document d = dxf::open(app, file.string());
    const fs::path primo = artifacts() / "valori_lunghi_1.dxf";
    const fs::path secondo = artifacts() / "valori_lunghi_2.dxf";
    dxf::write(d, primo.string());
    const std::string scritto = slurp(primo);
    for (const char* v : {"1234567.1234567891", "-123456.123456789", "12345678.123456789"})
        EXPECT_NE(scritto.find(std::string("\n") + v + "\r\n"), std::string::npos) << v;
    EXPECT_NE(scritto.find(testo), std::string::npos);
    Application altra;
    Document di_nuovo = dxf::open(altra, primo.string());
    dxf::write(di_nuovo, secondo.string());
    EXPECT_EQ(slurp(secondo), scritto);
}

// Texts, dimensions and hatches hold their data in a block of their own: a copy
// gets its own, so changing one leaves the other as it was, in memory and saved.
TEST(DatabaseCompatto, CopiaDiDatiTenutiAParteIndipendente) {
    Disegno d;
    Text t = d.ms.AddText("Ramo 1", {1, 2, 0}, 2.5);
    DimAligned q = d.ms.AddDimAligned({0, 0, 0}, {10, 0, 0}, {5, 2, 0});
    Circle c = d.ms.AddCircle({0, 0, 0}, 3);
    Hatch h = d.ms.AddHatch(1, "ANSI31", false);
    h.AppendOuterLoop({c});
    h.PatternScale(2);
    h.Evaluate();

    Text tc = t.Copy().as<Text>();
    tc.TextString("Ramo 2");
    tc.Height(4);
    Dimension qc = q.Copy().as<Dimension>();
    qc.TextOverride("<> m");
    qc.TextPosition({5, 7, 0});
    Hatch hc = h.Copy().as<Hatch>();
    hc.PatternScale(5);
    hc.ScaleEntity({0, 0, 0}, 2);

    EXPECT_EQ(t.TextString(), "Ramo 1");
    EXPECT_EQ(t.Height(), 2.5);
    EXPECT_EQ(tc.TextString(), "Ramo 2");
    EXPECT_EQ(q.TextOverride(), "");
    EXPECT_EQ(q.TextPosition().y, 2);
    EXPECT_EQ(qc.TextPosition().y, 7);
    EXPECT_EQ(h.PatternScale(), 2);
    EXPECT_EQ(hc.PatternScale(), 10);
    EXPECT_EQ(h.NumberOfLoops(), 1);

    // What is saved and read back is what each one holds.
    const fs::path file = artifacts() / "copie_a_parte.dxf";
    dxf::write(d.doc, file.string());
    Application app;
    Document letto = dxf::open(app, file.string());
    EXPECT_EQ(describe(letto), describe(d.doc));
}

// Repeated handles are found whatever the handles' stride, and handles that
// share their low bits or their high bits take no longer to check than a run.
TEST(DatabaseCompatto, HandleRipetutiTrovatiConOgniPasso) {
    const auto cpu = [] {
        timespec ts{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    };
    const std::uint64_t passi[] = {1, 64, 4096, std::uint64_t{1} << 36, 0x40000001};
    double primo = 0;
    for (std::uint64_t passo : passi) {
        SCOPED_TRACE(passo);
        constexpr int n = 30000;
        std::string corpo;
        auto linea = [&](std::uint64_t h, int i) {
            corpo +=
                fmt::format("0\nLINE\n5\n{:X}\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n{}\n20"
                            "\n0\n30\n0\n11\n{}\n21\n1\n31\n0\n",
                            h, i, i);
        };
        for (int i = 0; i < n; ++i)
            linea(0x100 + passo * static_cast<std::uint64_t>(i), i);
        const std::uint64_t ripetuto = 0x100 + passo * (n / 2);
        linea(ripetuto, n);
        const fs::path file = artifacts() / "handle_con_passo.dxf";
        spit(file, entita("AC1015", corpo));
        // The best of three reads: a read slowed by other programs on the
        // machine says nothing of the table.
        Application app;
        Document d;
        double tempo = 1e9;
        for (int volta = 0; volta < 3; ++volta) {
            if (!d.isNull()) app.Documents().close(d);
            const double t0 = cpu();
            d = dxf::open(app, file.string());
            tempo = std::min(tempo, cpu() - t0);
        }
        // Handles piled into a few places of the table would cost tens of
        // times more; a stride that leaves a cache line per handle costs about
        // three times a run, which is the memory, not the table.
        if (passo == 1)
            primo = tempo;
        else
            EXPECT_LT(tempo, 5 * primo + 0.02);
        ASSERT_EQ(d.commandLine().size(), 1u);
        EXPECT_NE(d.commandLine()[0].find(fmt::format(": {:X} (riga", ripetuto)), std::string::npos)
            << d.commandLine()[0];
        Block ms = d.ModelSpace();
        ASSERT_EQ(ms.Count(), n + 1);
        EXPECT_EQ(ms.Item(n / 2).Handle(), fmt::format("{:X}", ripetuto));
        EXPECT_NE(ms.Item(n).Handle(), fmt::format("{:X}", ripetuto));
    }
}

// The table of handles moves entries back when one is erased: after erasures
// scattered among thousands of entities read and added, each handle still finds
// its own entity and an erased one is reported missing.
TEST(DatabaseCompatto, HandleTrovatiDopoCancellazioniSparse) {
    std::string corpo;
    constexpr int n = 5000;
    for (int i = 0; i < n; ++i)
        corpo += fmt::format("0\nLINE\n5\n{:X}\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n{}"
                             "\n20\n0\n30\n0\n11\n{}\n21\n1\n31\n0\n",
                             0x100 + 3 * i, i, i);
    const fs::path file = artifacts() / "handle_cancellati.dxf";
    spit(file, entita("AC1015", corpo));
    Application app;
    Document d = dxf::open(app, file.string());
    Block ms = d.ModelSpace();
    std::vector<std::pair<std::string, bool>> handle; // handle, erased
    std::vector<Entity> entita;
    for (int i = 0; i < ms.Count(); ++i) {
        entita.push_back(ms.Item(i));
        handle.emplace_back(entita.back().Handle(), false);
    }
    std::uint64_t seme = 12345;
    auto caso = [&] { return (seme = seme * 6364136223846793005ull + 1442695040888963407ull) >> 33; };
    for (int giro = 0; giro < 3; ++giro) {
        for (std::size_t i = 0; i < entita.size(); ++i)
            if (!handle[i].second && caso() % 3 == 0) {
                entita[i].Delete();
                handle[i].second = true;
            }
        for (int k = 0; k < 700; ++k) {
            entita.push_back(ms.AddLine({0, 0, 0}, {1.0 * k, 1, 0}));
            handle.emplace_back(entita.back().Handle(), false);
        }
    }
    for (std::size_t i = 0; i < entita.size(); ++i) {
        SCOPED_TRACE(handle[i].first);
        if (handle[i].second) {
            EXPECT_THROW(d.handleToObject(handle[i].first), ErroreHost);
        } else {
            ASSERT_NO_THROW(d.handleToObject(handle[i].first));
            EXPECT_TRUE(d.handleToObject(handle[i].first) == entita[i]);
        }
    }
}

// The same table worked hard in a small size, where entries crowd round the
// end of the array and wrap to its start: it answers as an ordinary map would.
TEST(DatabaseCompatto, TabellaHandleComeUnaMappa) {
    HandleMap tabella;
    std::map<std::uint64_t, std::shared_ptr<EntityRecord>> attesa;
    std::uint64_t seme = 99;
    auto caso = [&] { return (seme = seme * 6364136223846793005ull + 1442695040888963407ull) >> 33; };
    for (int passo = 0; passo < 200000; ++passo) {
        const std::uint64_t h = 1 + caso() % 97;
        if (caso() % 2) {
            auto r = std::make_shared<EntityRecord>();
            r->handle = h;
            tabella.set(h, r);
            attesa[h] = r;
        } else {
            tabella.erase(h);
            attesa.erase(h);
        }
        ASSERT_EQ(tabella.size(), attesa.size()) << passo;
        const std::uint64_t chiesto = 1 + caso() % 97;
        const auto* trovato = tabella.find(chiesto);
        const auto it = attesa.find(chiesto);
        ASSERT_EQ(trovato != nullptr, it != attesa.end()) << passo << " " << chiesto;
        if (trovato) {
            ASSERT_EQ(trovato->lock(), it->second) << passo;
        }
    }
    for (std::uint64_t h = 0; h < 100; ++h)
        EXPECT_EQ(tabella.contains(h), attesa.count(h) == 1) << h;
}

// Entities read from a file are made many to a block of memory: a handle kept
// past its entity's erasure, or past the whole drawing, is still a safe handle
// that says so, and the entities around it in the block are untouched.
TEST(DatabaseCompatto, HandleDiEntitaLetteInBloccoRestanoSicuri) {
    constexpr int n = 1500; // a few blocks of records
    std::string corpo;
    for (int i = 0; i < n; ++i)
        corpo += fmt::format("0\nLINE\n5\n{:X}\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n{}\n20"
                             "\n0\n30\n0\n11\n{}\n21\n1\n31\n0\n",
                             0x100 + i, i, i + 1);
    const fs::path file = artifacts() / "record_in_blocco.dxf";
    spit(file, entita("AC1015", corpo));
    Entity cancellata, tenuta, copia;
    {
        Application app;
        Document d = dxf::open(app, file.string());
        Block ms = d.ModelSpace();
        cancellata = ms.Item(700);
        tenuta = ms.Item(701);
        cancellata.Delete();
        EXPECT_TRUE(cancellata.isErased());
        EXPECT_THROW(cancellata.Layer(), ErroreHost);
        EXPECT_EQ(tenuta.as<Line>().StartPoint().x, 701);
        copia = tenuta.Copy();
        copia.as<Line>().StartPoint({-5, 0, 0});
        EXPECT_EQ(tenuta.as<Line>().StartPoint().x, 701);
        EXPECT_EQ(ms.Count(), n); // n - 1 read, one copy
        EXPECT_EQ(d.handleToObject(tenuta.Handle()), tenuta);
    }
    // The application and its drawing are gone; the handles are not dangling.
    for (const Entity* e : {&cancellata, &tenuta, &copia}) {
        EXPECT_TRUE(e->isErased());
        EXPECT_THROW(e->Layer(), ErroreHost);
    }
}

// Kept texts that need no decoding are taken as they stand; any other is decoded
// as before: escapes, code page bytes, control characters.
TEST(DatabaseCompatto, TestiConservatiDecodificatiSoloSeServe) {
    struct Caso {
        const char* nelFile;
        const char* atteso;
    };
    const Caso casi[] = {
        {"Via Roma 12", "Via Roma 12"},
        {"Localit\\U+00E0", "Località"},
        {"Localit\xE0", "Località"},
        {"riga^Jdue", "riga\ndue"},
        {"1234567890123456789012345", "1234567890123456789012345"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.atteso);
        const std::string corpo =
            std::string("0\nMTEXT\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbMText"
                        "\n10\n0\n20\n0\n30\n0\n40\n2.5\n1\n") +
            c.nelFile + "\n";
        const fs::path file = artifacts() / "testi_conservati.dxf";
        spit(file, entita("AC1015", corpo));
        Application app;
        Document d = dxf::open(app, file.string());
        const auto& f = geometryAs<ForeignData>(d.ModelSpace().Item(0).record().geometry);
        std::string letto;
        for (const auto& t : f.tags)
            if (t.code == 1) letto = t.value.str();
        EXPECT_EQ(letto, c.atteso);
    }
}

// A plan with thousands of blocks (one per dimension): each is found by its
// name in any letter case, blocks added later too, and a drawing read in over
// it leaves none of the old names behind.
TEST(DatabaseCompatto, BlocchiTrovatiPerNomeTraMigliaia) {
    Disegno d;
    for (int i = 0; i < 2000; ++i)
        d.doc.Blocks()
            .Add({0, 0, 0}, fmt::format("Quota_{}", i))
            .AddLine({0, 0, 0}, {i + 1.0, 0, 0});
    struct Caso {
        std::string nome;
        bool c;
        double lunghezza;
    };
    const auto verifica = [&](const std::vector<Caso>& casi) {
        for (const auto& c : casi) {
            SCOPED_TRACE(c.nome);
            ASSERT_EQ(d.doc.Blocks().contains(c.nome), c.c);
            if (!c.c) continue;
            const auto linee = d.doc.Blocks().Item(c.nome).entities();
            ASSERT_EQ(linee.size(), 1u);
            EXPECT_DOUBLE_EQ(linee[0].as<Line>().EndPoint().x, c.lunghezza);
        }
    };
    verifica({{"Quota_0", true, 1},
              {"QUOTA_1234", true, 1235},
              {"quota_1999", true, 2000},
              {"Quota_2000", false, 0},
              {"Nuovo", false, 0}});

    // Added after the first lookups; an existing name gives the block it names.
    d.doc.Blocks().Add({0, 0, 0}, "Nuovo").AddLine({0, 0, 0}, {7, 0, 0});
    d.doc.Blocks().Add({0, 0, 0}, "quota_5").AddLine({0, 0, 0}, {9, 0, 0});
    EXPECT_EQ(d.doc.Blocks().Item("QUOTA_5").Count(), 2);
    verifica({{"NUOVO", true, 7}, {"Quota_1999", true, 2000}});

    // Another drawing read into the same document: its blocks, not the old ones.
    Disegno altro;
    for (int i = 0; i < 40; ++i)
        altro.doc.Blocks().Add({0, 0, 0}, fmt::format("Altro_{}", i)).AddLine({0, 0, 0}, {3, 0, 0});
    const fs::path file = artifacts() / "blocchi_altro.dxf";
    dxf::write(altro.doc, file.string());
    dxf::read(d.doc, file.string());
    verifica({{"ALTRO_39", true, 3}, {"Quota_1234", false, 0}, {"Nuovo", false, 0}});
}
