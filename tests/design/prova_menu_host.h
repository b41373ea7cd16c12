// What the tests that drive the program from the host's menu share: an entry
// of the menu, page 1 of "Inserisci rotatoria" filled as a user types it, and
// the numbers and record values the pages and ezdxf write.
#pragma once

#include "data/stato.h"
#include "design/pagina_generale.h"
#include "design/procedura.h"
#include "platform/cad/value.h"
#include "platform/host/host_window.h"
#include "platform/os/clock.h"
#include "support/finestre_prova.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <charconv>
#include <cstdint>
#include <string>

namespace prova {

// An entry of the host's menu, by the menu's and the entry's texts; null when missing.
inline QAction* voceMenu(host::HostWindow& host, const QString& menu, const QString& testo) {
    for (QAction* a : host.menuBar()->actions())
        if (a->text() == menu)
            for (QAction* b : a->menu()->actions())
                if (b->text() == testo) return b;
    return nullptr;
}

// "Inserisci rotatoria" from the program's menu (command code 4), and page 1
// filled: the name typed, the arms with their street names (vie[1..rami]).
// Null, with a failure, when the page does not come.
inline anulo::UfAnuGen* paginaUnoDalMenu(host::HostWindow& host, os::FakeClock& orologio,
                                         const char* nome, int rami, const char* const vie[]) {
    QAction* inserisci = voceMenu(host, "AnuloCAD 2014", "Inserisci rotatoria");
    if (!inserisci) {
        ADD_FAILURE() << "\"Inserisci rotatoria\" manca nel menu";
        return nullptr;
    }
    inserisci->trigger();
    for (int i = 0; i < 20 && !anulo::ProceduraProgetto().pagina1Caricata(); ++i)
        orologio.pumpEvents(0.1);
    if (!anulo::ProceduraProgetto().pagina1Caricata()) {
        ADD_FAILURE() << "la pagina 1 non è comparsa";
        return nullptr;
    }
    anulo::UfAnuGen& p1 = anulo::ProceduraProgetto().pagina1();
    EXPECT_TRUE(p1.isVisible());
    EXPECT_FALSE(host.isEnabled());
    auto& casella = figlio<QLineEdit>(p1, "tbNomeProg");
    casella.clear();
    QTest::keyClicks(&casella, nome);
    p1.setTbNumRami(std::to_string(rami));
    p1.setTbLocalita("Borgo Nuovo");
    p1.setTbComune("Comune di Prova");
    for (int k = 1; k <= rami; ++k)
        p1.setTbDescrRamo(k, vie[k]);
    return &p1;
}

// A number as a page shows it (either separator) or as ezdxf writes it,
// whatever the C library's locale.
inline double numero(std::string testo) {
    for (char& c : testo)
        if (c == ',') c = '.';
    double v = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), v);
    EXPECT_TRUE(errore == std::errc() && fine == testo.data() + testo.size()) << testo;
    return v;
}

// One value of the roundabout's record as verifica_rotatoria.py prints it.
inline cad::Value valoreRecord(const std::vector<std::string>& riga) {
    const int codice = std::stoi(riga.at(1));
    const std::string v = riga.size() > 2 ? riga[2] : "";
    if (codice == 1040) return cad::Value(numero(v));
    if (codice == 1070) return cad::Value(static_cast<std::int16_t>(std::stoi(v)));
    return cad::Value(v);
}

} // namespace prova
