// Saves keep the file the user has: through a symbolic link to its target, with
// the target's permissions, never over a read-only file, with temporary names
// within the file-name limit, leftovers of a killed save removed, the folder
// synced after the rename. Reads refuse what is not a file at once.
#include "test_dxf_support.h"

#include "platform/cad/file_access.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

using namespace cad;
using namespace dxftest;

namespace {

// What fsync was asked to sync, in order; the real call follows.
std::vector<std::string>& sincronizzati() {
    static std::vector<std::string> v;
    return v;
}

} // namespace

extern "C" int fsync(int fd) {
    static const auto reale = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    char percorso[PATH_MAX];
    const ssize_t n =
        readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), percorso, sizeof percorso);
    if (n > 0) sincronizzati().emplace_back(percorso, static_cast<std::size_t>(n));
    return reale(fd);
}

namespace {

fs::path cartellaVuota(const std::string& nome) {
    const fs::path c = artifacts() / "salvataggi_sicuri" / nome;
    fs::remove_all(c);
    fs::create_directories(c);
    return fs::canonical(c);
}

std::set<std::string> contenuto(const fs::path& cartella) {
    std::set<std::string> nomi;
    for (const auto& e : fs::directory_iterator(cartella))
        nomi.insert(e.path().filename().string());
    return nomi;
}

bool scrittoDaNoi(const fs::path& p) {
    return slurp(p).starts_with("999\r\nAnuloCAD\r\n");
}

fs::perms permessi(const fs::path& p) {
    return fs::status(p).permissions() & fs::perms::all;
}

struct ConDisegno {
    Disegno d;
    ConDisegno() {
        for (int i = 0; i < 50; ++i)
            d.ms.AddLine({0, 0, 0}, {1.0 * i, 2.0 * i, 0});
    }
};

} // namespace

TEST(DxfSalvataggi, UnCollegamentoSimbolicoSiSalvaNelFileCheNomina) {
    ConDisegno c;
    const fs::path cartella = cartellaVuota("collegamento");
    fs::create_directory(cartella / "archivio");
    spit(cartella / "archivio" / "vero.dxf", "VECCHIO");
    fs::create_symlink("archivio/vero.dxf", cartella / "collegamento.dxf");
    fs::create_symlink("archivio/nuovo.dxf", cartella / "verso_nuovo.dxf"); // names no file yet

    dxf::write(c.d.doc, (cartella / "collegamento.dxf").string());
    dxf::write(c.d.doc, (cartella / "verso_nuovo.dxf").string());

    EXPECT_TRUE(fs::is_symlink(cartella / "collegamento.dxf"));
    EXPECT_TRUE(fs::is_symlink(cartella / "verso_nuovo.dxf"));
    EXPECT_TRUE(scrittoDaNoi(cartella / "archivio" / "vero.dxf"));
    EXPECT_TRUE(scrittoDaNoi(cartella / "archivio" / "nuovo.dxf"));
    EXPECT_EQ(contenuto(cartella / "archivio"), (std::set<std::string>{"vero.dxf", "nuovo.dxf"}));
}

TEST(DxfSalvataggi, IPermessiDelFileRestanoQuelliDiPrima) {
    ConDisegno c;
    const fs::path cartella = cartellaVuota("permessi");
    const fs::path privato = cartella / "privato.dxf";
    spit(privato, "VECCHIO");
    fs::permissions(privato, fs::perms::owner_read | fs::perms::owner_write);
    dxf::write(c.d.doc, privato.string());
    EXPECT_TRUE(scrittoDaNoi(privato));
    EXPECT_EQ(permessi(privato), fs::perms::owner_read | fs::perms::owner_write);

    // A new file gets what any new file of the user gets.
    const mode_t maschera = ::umask(0);
    ::umask(maschera);
    const fs::path nuovo = cartella / "nuovo.dxf";
    dxf::write(c.d.doc, nuovo.string());
    EXPECT_EQ(permessi(nuovo), static_cast<fs::perms>(0666 & ~maschera));
}

TEST(DxfSalvataggi, UnFileDiSolaLetturaNonSiSovrascrive) {
    ConDisegno c;
    const fs::path cartella = cartellaVuota("sola_lettura");
    const fs::path file = cartella / "consegnato.dxf";
    spit(file, "CONSEGNATO");
    fs::create_symlink("consegnato.dxf", cartella / "collegamento.dxf");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    for (const char* nome : {"consegnato.dxf", "collegamento.dxf"}) {
        SCOPED_TRACE(nome);
        try {
            dxf::write(c.d.doc, (cartella / nome).string());
            ADD_FAILURE() << "sovrascritto";
        } catch (const ErroreHost& e) {
            EXPECT_EQ(std::string(e.what()), "impossibile salvare il file \"" +
                                                 (cartella / nome).string() +
                                                 "\": file di sola lettura");
        }
        EXPECT_EQ(slurp(file), "CONSEGNATO");
        EXPECT_EQ(contenuto(cartella),
                  (std::set<std::string>{"consegnato.dxf", "collegamento.dxf"}));
    }
}

TEST(DxfSalvataggi, UnNomeDi250CaratteriSiSalva) {
    ConDisegno c;
    const fs::path cartella = cartellaVuota("nome_lungo");
    const std::string nome = std::string(246, 'r') + ".dxf";
    dxf::write(c.d.doc, (cartella / nome).string());
    dxf::write(c.d.doc, (cartella / nome).string()); // and over itself
    EXPECT_TRUE(scrittoDaNoi(cartella / nome));
    EXPECT_EQ(contenuto(cartella), (std::set<std::string>{nome}));
}

// A process killed in the middle of a save (here by the file-size limit) leaves
// its temporary file; the next save of the same file removes it.
TEST(DxfSalvataggi, IlFileTemporaneoDiUnSalvataggioInterrottoSparisceAlSuccessivo) {
    ConDisegno c;
    const fs::path cartella = cartellaVuota("interrotto");
    const fs::path file = cartella / "rotatoria.dxf";
    spit(file, "VECCHIO");
    spit(cartella / "altro.dxf", "ALTRO");
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        const rlimit poco{4096, 4096}, niente{0, 0};
        ::setrlimit(RLIMIT_CORE, &niente);
        ::setrlimit(RLIMIT_FSIZE, &poco);
        try {
            dxf::write(c.d.doc, file.string());
        } catch (...) {
        }
        ::_exit(3); // not reached: the limit kills the process
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFSIGNALED(stato));
    EXPECT_EQ(WTERMSIG(stato), SIGXFSZ);
    EXPECT_EQ(slurp(file), "VECCHIO");
    ASSERT_EQ(contenuto(cartella).size(), 3u); // the file, the other one, the leftover

    dxf::write(c.d.doc, file.string());
    EXPECT_TRUE(scrittoDaNoi(file));
    EXPECT_EQ(contenuto(cartella), (std::set<std::string>{"rotatoria.dxf", "altro.dxf"}));
}

// After the rename the folder itself is synced: its new entry survives a crash.
TEST(DxfSalvataggi, LaCartellaSiSincronizzaDopoIlFile) {
    ConDisegno c;
    const fs::path cartella = cartellaVuota("sincronia");
    sincronizzati().clear();
    dxf::write(c.d.doc, (cartella / "rotatoria.dxf").string());
    ASSERT_EQ(sincronizzati().size(), 2u);
    EXPECT_EQ(fs::path(sincronizzati()[0]).parent_path(), cartella); // the temporary file
    EXPECT_EQ(sincronizzati()[1], cartella.string());
}

namespace {

// The message of a save stopped by a limit on the size of files (the disk
// filling up), the limit lifted again whatever happens.
std::string messaggioConFileLimitato(Document& doc, const fs::path& file, rlim_t limite) {
    rlimit prima{};
    ::getrlimit(RLIMIT_FSIZE, &prima);
    const rlimit poco{limite, prima.rlim_max};
    const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &poco);
    std::string messaggio;
    try {
        dxf::write(doc, file.string());
    } catch (const ErroreHost& e) {
        messaggio = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &prima);
    std::signal(SIGXFSZ, segnale);
    return messaggio;
}

} // namespace

// A save the system refuses says why, in Italian, and keeps the previous file.
TEST(DxfSalvataggi, UnSalvataggioRifiutatoDiceIlPercheInItaliano) {
    ConDisegno c;
    const fs::path cartella = cartellaVuota("motivo");
    const fs::path file = cartella / "rotatoria.dxf";
    spit(file, "VECCHIO");
    EXPECT_EQ(messaggioConFileLimitato(c.d.doc, file, 4096),
              "impossibile salvare il file \"" + file.string() + "\": file troppo grande");
    EXPECT_EQ(slurp(file), "VECCHIO");
    EXPECT_EQ(contenuto(cartella), (std::set<std::string>{"rotatoria.dxf"}));

    struct Caso {
        int errore;
        const char* motivo;
    };
    for (const Caso& k : {Caso{ENOSPC, "disco pieno"}, Caso{EROFS, "disco di sola lettura"},
                          Caso{EACCES, "permesso negato"},
                          Caso{EDQUOT, "spazio su disco esaurito per questo utente"}})
        EXPECT_EQ(files::reason(k.errore), k.motivo);
}

// A folder, a pipe or a device named as a drawing: the host's error at once,
// without reading for ever or waiting for a writer.
TEST(DxfSalvataggi, CartellePipeEDispositiviNonSonoDisegni) {
    const fs::path cartella = cartellaVuota("non_file");
    fs::create_directory(cartella / "cartella.dxf");
    const fs::path pipe = cartella / "pipe.dxf";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A writer ready to hand the pipe a drawing, should anything read it.
    std::thread scrittore([&] {
        const int fd = ::open(pipe.c_str(), O_WRONLY);
        if (fd < 0) return;
        const std::string testo = "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
        [[maybe_unused]] const auto n = ::write(fd, testo.data(), testo.size());
        ::close(fd);
    });
    struct Caso {
        fs::path file;
        const char* motivo;
    };
    const Caso casi[] = {
        {cartella / "cartella.dxf", "è una cartella, non un file"},
        {pipe, "non è un file (è un dispositivo o una pipe)"},
        {"/dev/null", "non è un file (è un dispositivo o una pipe)"},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.file.string());
        Disegno d;
        d.ms.AddCircle({0, 0, 0}, 1);
        try {
            dxf::read(d.doc, k.file.string());
            ADD_FAILURE() << "letto come disegno";
        } catch (const ErroreHost& e) {
            EXPECT_EQ(std::string(e.what()),
                      "impossibile aprire il file \"" + k.file.string() + "\": " + k.motivo);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(d.ms.Count(), 1);
    }
    // The writer is let go: a reader of our own opens the pipe.
    const int lettore = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    scrittore.join();
    ::close(lettore);
}

// A drawing of several megabytes goes to the file in pieces as it is written:
// the file holds exactly the text of the drawing, the renumbered attributes of
// copied insertions and the dimensions' blocks included; a save that fails
// after some pieces went out keeps the previous file and says why.
TEST(DxfSalvataggi, UnDisegnoGrandeSiScriveAPezziUgualeAlTesto) {
    const std::string fonte = slurp(fixtures() / "seguiti_con_dizionari.dxf");
    Disegno d;
    dxf::readText(d.doc, fonte, "seguiti.dxf");
    Block ms = d.doc.ModelSpace();
    Entity inserto;
    for (const Entity& e : ms.entities())
        if (e.dxfName() == "INSERT") inserto = e;
    ASSERT_TRUE(inserto.is<BlockReference>());
    for (int i = 0; i < 20000; ++i) {
        const double x = (i % 200) * 10.0, y = (i / 200) * 10.0;
        ms.AddLine({x, y, 0}, {x + 5, y + 2, 0});
        if (i % 10 == 0) ms.AddDimAligned({x, y, 0}, {x + 4, y, 0}, {x + 2, y + 1, 0});
        if (i % 50 == 0) inserto.Copy();
    }
    const fs::path cartella = cartellaVuota("grande");
    const fs::path file = cartella / "grande.dxf";
    dxf::write(d.doc, file.string());
    const std::string testo = dxf::writeText(d.doc);
    ASSERT_GT(testo.size(), 3u << 20);
    EXPECT_TRUE(slurp(file) == testo);
    // The seed, in the header written first, lies above every handle that follows.
    std::istringstream righe(testo);
    std::uint64_t seme = 0, massimo = 0;
    std::set<std::uint64_t> visti;
    bool doppi = false;
    for (std::string codice, valore, prec;
         std::getline(righe, codice) && std::getline(righe, valore); prec = valore) {
        if (!valore.empty() && valore.back() == '\r') valore.pop_back();
        const int c = std::stoi(codice);
        if (c == 5 && prec == "$HANDSEED") {
            seme = std::stoull(valore, nullptr, 16);
        } else if (c == 5 || c == 105) {
            const std::uint64_t h = std::stoull(valore, nullptr, 16);
            massimo = std::max(massimo, h);
            doppi = doppi || !visti.insert(h).second;
        }
    }
    EXPECT_GT(seme, massimo);
    EXPECT_FALSE(doppi);

    spit(file, "VECCHIO");
    EXPECT_EQ(messaggioConFileLimitato(d.doc, file, (3u << 20) / 2), // past the first piece
              "impossibile salvare il file \"" + file.string() + "\": file troppo grande");
    EXPECT_EQ(slurp(file), "VECCHIO");
    EXPECT_EQ(contenuto(cartella), (std::set<std::string>{"grande.dxf"}));
}
