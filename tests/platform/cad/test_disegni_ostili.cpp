// Drawings a damaged or hostile hand made, opened as the user opens them: the
// memory and the time they take are bounded by the size of the file, and what
// they cannot be is refused naming the place; the memory a closed drawing held
// goes back, even while the program keeps a handle of one of its entities.
#include "platform/cad/dxf.h"
#include "support/processo_figlio.h"
#include "test_dxf_support.h"

#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>

using namespace cad;
using namespace dxftest;

namespace {

// The resident memory now and at its highest, in bytes.
std::size_t residente() {
    std::ifstream f("/proc/self/statm");
    std::size_t pagine = 0, res = 0;
    f >> pagine >> res;
    return res * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}
std::size_t piccoResidente() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<std::size_t>(u.ru_maxrss) * 1024;
}

} // namespace

// Each file is opened in a child process of its own, its memory capped so that
// a fault cannot take the machine with it: refused with its place named, in a
// few seconds, with the peak of the open within twice the size of the file.
TEST(DisegniOstili, RifiutatiConMemoriaETempoLimitatiDalFile) {
    constexpr std::size_t kMB = 1 << 20;
    const fs::path cartella = artifacts() / "ostili";
    fs::create_directories(cartella);
    struct Caso {
        const char* nome;
        std::function<void(std::ofstream&)> scrivi;
        const char* luogo; // named by the refusal
        const char* motivo;
    };
    const Caso casi[] = {
        // A binary file whose first tag is not a section: 64 MB of empty texts.
        {"binario_di_testi_vuoti.dxf",
         [](std::ofstream& f) {
             f.write("AutoCAD Binary DXF\r\n\x1a\0", 22);
             const std::string vuoti = std::string("\x01\0\0", 3);
             std::string blocco;
             for (int i = 0; i < 4096; ++i)
                 blocco += vuoti;
             for (std::size_t scritti = 0; scritti < 64 * kMB; scritti += blocco.size())
                 f << blocco;
         },
         "byte 22", "atteso l'inizio di una sezione"},
        // One ASCII record of 64 MB of tiny tags.
        {"record_enorme.dxf",
         [](std::ofstream& f) {
             f << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n";
             std::string blocco;
             for (int i = 0; i < 4096; ++i)
                 blocco += "1\nx\n";
             for (std::size_t scritti = 0; scritti < 64 * kMB; scritti += blocco.size())
                 f << blocco;
             f << "0\nENDSEC\n0\nEOF\n";
         },
         "riga 5", "troppo grande"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const fs::path file = cartella / c.nome;
        {
            std::ofstream f(file, std::ios::binary);
            c.scrivi(f);
        }
        const std::size_t dimensione = fs::file_size(file);
        const EsitoFiglio e = inUnFiglio([&](std::string& detto) {
            if (!kSottoSanitizer) limitaMemoria(3ull << 30);
            const std::size_t prima = residente();
            const auto inizio = std::chrono::steady_clock::now();
            Application app;
            try {
                dxf::open(app, file.string());
                detto = "aperto";
                return 1;
            } catch (const ErroreHost& err) {
                detto = err.what();
            }
            const double secondi =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
            const std::size_t picco = piccoResidente() - prima;
            detto += "\n" + std::to_string(picco / kMB) + " MB, " + std::to_string(secondi) + " s";
            // A sanitizer's shadow memory and pace say nothing of the program's own.
            if (kSottoSanitizer) return 0;
            if (picco > 2 * dimensione) return 2;
            return secondi < 5 ? 0 : 3;
        });
        EXPECT_TRUE(e.finito(0)) << e.comeFinito() << ": " << e.detto;
        EXPECT_NE(e.detto.find(c.luogo), std::string::npos) << e.detto;
        EXPECT_NE(e.detto.find(c.motivo), std::string::npos) << e.detto;
        fs::remove(file);
    }
}

// A drawing opened and closed gives back the memory it held, but for a few
// records: a plan of 50,000 polylines while the program keeps a handle of one
// of its entities (the handle then says the entity is gone), and a hostile
// file that puts each of 100,000 lines on a layer of its own name.
TEST(DisegniOstili, UnDisegnoChiusoRendeLaMemoria) {
    struct Caso {
        const char* nome;
        std::function<void(std::ofstream&)> entita;
        bool maniglia; // one of its entities kept by the program
    };
    const Caso casi[] = {
        {"cinquantamila_polilinee.dxf",
         [](std::ofstream& f) {
             for (int i = 0; i < 50000; ++i) {
                 f << "0\nLWPOLYLINE\n5\n"
                   << std::hex << 0x100 + i << std::dec
                   << "\n100\nAcDbEntity\n8\nCURVE\n100\nAcDbPolyline\n90\n8\n70\n0\n";
                 for (int k = 0; k < 8; ++k)
                     f << "10\n" << i + k * 0.25 << "\n20\n" << k * 1.5 << "\n";
             }
         },
         true},
        {"centomila_layer.dxf",
         [](std::ofstream& f) {
             for (int i = 0; i < 100000; ++i)
                 f << "0\nLINE\n5\n"
                   << std::hex << 0x100 + i << std::dec
                   << "\n100\nAcDbEntity\n8\nLAYER_DI_UNA_SOLA_LINEA_" << i
                   << "\n100\nAcDbLine\n10\n"
                   << i << "\n20\n0\n30\n0\n11\n"
                   << i << "\n21\n1\n31\n0\n";
         },
         false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const fs::path file = artifacts() / c.nome;
        {
            std::ofstream f(file, std::ios::binary);
            f << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
                 "0\nSECTION\n2\nENTITIES\n";
            c.entita(f);
            f << "0\nENDSEC\n0\nEOF\n";
        }
        const EsitoFiglio e = inUnFiglio([&](std::string& detto) {
            const std::size_t prima = heapInUso();
            Application app;
            Entity sopravvissuta;
            std::size_t aperto = 0;
            {
                Document d = dxf::open(app, file.string());
                aperto = heapInUso() - prima;
                if (c.maniglia) sopravvissuta = d.ModelSpace().Item(d.ModelSpace().Count() / 2);
                app.Documents().close(d);
            }
            const std::size_t rimasto = heapInUso() - prima;
            detto = "aperto " + std::to_string(aperto >> 20) + " MB, rimasto " +
                    std::to_string(rimasto >> 10) + " KB";
            if (c.maniglia) {
                if (!sopravvissuta.isErased()) return 1;
                try {
                    sopravvissuta.Layer();
                    return 2;
                } catch (const ErroreHost&) {
                }
            }
            return rimasto * 20 < aperto ? 0 : 3;
        });
        EXPECT_TRUE(e.finito(0)) << e.comeFinito() << ": " << e.detto;
    }
}
