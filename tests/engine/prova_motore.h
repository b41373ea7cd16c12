// What the engine tests share: a drawing with the program's layers and text
// style, a project tag, ring and arm data of a plausible roundabout, an arm page
// fake, and ways to look at what was drawn by tag, layer and type.
#pragma once

#include "data/finestra_host.h"
#include "data/layer_sistema.h"
#include "data/prova_dati.h"
#include "data/stato.h"
#include "data/tag_entita.h"
#include "data/xdata_rotatoria.h"
#include "engine/asse_ramo.h"
#include "engine/disegna_anello.h"
#include "engine/disegna_ramo.h"
#include "platform/cad/document_state.h"
#include "platform/cad/dxf.h"
#include "support/esegui_comando.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace prova {

// Runs one of the ezdxf checkers beside this file on a drawing of the project
// "Rotonda": its tab-separated records; `esito` is its exit status.
inline std::vector<std::vector<std::string>>
verificaEzdxf(const char* script, const std::filesystem::path& file, int& esito) {
    const auto percorso = std::filesystem::path(__FILE__).parent_path() / script;
    return eseguiRecord(python() + " '" + percorso.string() + "' '" + file.string() +
                            "' 'AnuloCAD - Rotonda' 2>&1",
                        esito);
}

// The records every checker writes: the audit's errors and fixes, and errors of
// its own. True when the record was one of them.
inline bool rigaComuneEzdxf(const std::vector<std::string>& r) {
    if (r.at(0) == "AUDIT") {
        EXPECT_EQ(r.at(1), "0") << "errori dell'audit";
        EXPECT_EQ(r.at(2), "0") << "correzioni dell'audit";
        return true;
    }
    if (r[0] == "ERROR") {
        ADD_FAILURE() << r.at(1);
        return true;
    }
    return false;
}

inline constexpr double kPi = 3.14159265358979323846;

// The tag value an entity carries for the project "Rotonda"; "" when it has none.
inline std::string tagDi(const cad::Entity& e) {
    const cad::XData x = e.GetXData("");
    for (std::size_t i = 0; i + 1 < x.codes.size(); ++i)
        if (x.codes[i] == 1001 && x.values[i].toString() == "AnuloCAD - Rotonda" &&
            x.codes[i + 1] == 1000)
            return x.values[i + 1].toString();
    return {};
}

inline double distanza(const cad::Point& a, const cad::Point& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A lane divider and its flare arc join: the divider's end towards the road
// (its end on an entry, its start on an exit) is an end of the flare, and there
// they have a common tangent (both centres on one line through the point).
// The join point.
inline cad::Point verificaGiunto(const cad::Arc& divisore, const cad::Arc& svasatura,
                                 bool ingresso) {
    const cad::Point T = ingresso ? divisore.EndPoint() : divisore.StartPoint();
    EXPECT_NEAR(std::min(distanza(T, svasatura.StartPoint()), distanza(T, svasatura.EndPoint())), 0,
                1e-6);
    const cad::Point a = divisore.Center(), b = svasatura.Center();
    EXPECT_NEAR(((a.x - T.x) * (b.y - T.y) - (a.y - T.y) * (b.x - T.x)) /
                    (divisore.Radius() * svasatura.Radius()),
                0, 1e-9);
    return T;
}

// V1 of the visibility construction lies on the entry: within the entry's width
// of the kerb, on the road side of the kerb arc or, beyond the kerb arc's end,
// of its flare, and outside the ring.
inline void verificaV1SullIngresso(const cad::Point& V1, const cad::Arc& cordolo,
                                   const cad::Arc& svasatura, double larghezza, const cad::Point& O,
                                   double R) {
    const cad::Point Ci = cordolo.Center();
    const double giro =
        std::remainder(std::atan2(V1.y - Ci.y, V1.x - Ci.x) - cordolo.StartAngle() - kPi, 2 * kPi) +
        kPi;
    const cad::Arc lungo = giro <= cordolo.TotalAngle() ? cordolo : svasatura;
    EXPECT_GT(distanza(V1, lungo.Center()), lungo.Radius());
    EXPECT_LT(distanza(V1, Ci), cordolo.Radius() + larghezza);
    EXPECT_GT(distanza(V1, O), R);
}

class ProvaMotore : public ProvaDisegno {
protected:
    void SetUp() override {
        ProvaDisegno::SetUp();
        anulo::AzzeraRichiesteFinestraHost();
        // The program's layers and text style come with the system drawing, as at
        // the start of every new design.
        anulo::CaricaFileSistema(anulo::kFileSistema, 1);
        doc.clearRequests();
        doc.ActiveLayer(doc.Layers().Item(anulo::layer::Costruzioni)); // as a new design leaves it
        p1.nomeProg = "Rotonda";
        p1.numRami = "3";
        anulo::pagineProgetto() = {&p1, &p2, &p3};
        anulo::ImpostaTagProgetto("Rotonda");
        auto& a = anulo::stato().DatiAnello;
        a.CentroRotatoria = {0, 0, 0};
        a.RaggioEsterno = 20;
        a.LargCorsiaAnello = 8;
        a.LargFasciaVal = 1.5;
        a.LargBanchina = 0.5;
        a.NumeroCorsie = 2;
        for (int i = 1; i <= 7; ++i)
            datiRamo(i);
        anulo::PreparaDatiXData();
    }

    // A ring and arms of the sizes the default projects use.
    void rotatoriaNormale() {
        auto& a = anulo::stato().DatiAnello;
        a.RaggioEsterno = 35;
        a.LargCorsiaAnello = 7;
        a.LargFasciaVal = 1;
        a.LargBanchina = 1;
        auto& r = anulo::stato().DatiRamo;
        for (int i = 1; i <= 7; ++i) {
            r.LargIngresso[i] = 4.5;
            r.LungSvasatura[i] = 25;
            r.RaggioIngresso[i] = 12;
            r.RaggioUscita[i] = 12;
            r.OffsetIsola[i] = 0.8;
            r.LargIsola[i] = 5;
        }
        anulo::PreparaDatiXData();
    }

    // Arm values of an ordinary single-lane arm.
    void datiRamo(int i) {
        auto& r = anulo::stato().DatiRamo;
        r.NomeRamo[i] = std::string(1, char('A' + i - 1)) + " - Via " + std::to_string(i);
        r.LargIngresso[i] = 4.0;
        r.LargAccesso[i] = 3.5;
        r.LungSvasatura[i] = 40.0;
        r.RaggioIngresso[i] = 20.0;
        r.CorsieIngresso[i] = 1;
        r.LargUscita[i] = 4.5;
        r.LargStradaUscita[i] = 3.5;
        r.OffsetIsola[i] = 0.5;
        r.RaggioSmussoIsola[i] = 0.5;
        r.LargIsola[i] = 8.0;
        r.RaggioUscita[i] = 20.0;
        r.CorsieUscita[i] = 1;
        p3.campi[anulo::CampoRami::tbRaggioIngresso] = "20";
        p3.campi[anulo::CampoRami::tbRaggioUscita] = "20";
    }

    // The ring as page 2 draws it: tag "R", then DisegnaAnello.
    void disegnaAnello() {
        anulo::ImpostaTagProgetto("Rotonda");
        ASSERT_TRUE(anulo::DisegnaAnello());
    }

    // An axis from far point A through B, rebuilt as the modification page does.
    void asse(int i, cad::Point A, cad::Point B) {
        ASSERT_TRUE(anulo::RicostruisciAsseRamo(i, A.x, A.y, B.x, B.y));
    }
    // An axis of arm i at `gradi` from the ring centre, from 60 m out to the centre.
    void asseRadiale(int i, double gradi) {
        const double a = gradi * kPi / 180;
        const cad::Point O = anulo::stato().DatiAnello.CentroRotatoria;
        asse(i, {O.x + 60 * std::cos(a), O.y + 60 * std::sin(a), 0}, O);
    }

    // Arm i drawn as the total preview draws each arm.
    void disegnaRamo(int i) {
        anulo::ImpostaTagRamo(i);
        p3.ramo = i;
        anulo::DisegnaRamo(i, p3);
    }

    std::vector<cad::Entity> entita() const { return doc.ModelSpace().entities(); }
    std::vector<cad::Entity> conTag(const std::string& valore) const {
        std::vector<cad::Entity> v;
        for (auto& e : entita())
            if (tagDi(e) == valore) v.push_back(e);
        return v;
    }
    std::vector<cad::Entity> su(const std::vector<cad::Entity>& tra, cad::EntityType tipo,
                                const std::string& nomeLayer) const {
        std::vector<cad::Entity> v;
        for (auto& e : tra)
            if (e.type() == tipo && e.Layer() == nomeLayer) v.push_back(e);
        return v;
    }
    // The notes the radius search wrote on the command line.
    std::vector<std::string> note() const {
        std::vector<std::string> v;
        for (const auto& l : doc.commandLine())
            if (l.find("ricalcolato al valore") != std::string::npos) v.push_back(l);
        return v;
    }
    // The radii of those notes, as written (" 15", " 13.4"), of one side.
    std::vector<std::string> raggiNote(bool ingresso) const {
        const std::string testa = ingresso ? "Raggio di ingresso ricalcolato al valore: "
                                           : "Raggio di uscita ricalcolato al valore: ";
        std::vector<std::string> v;
        for (const auto& l : note())
            if (l.rfind(testa, 0) == 0)
                v.push_back(l.substr(testa.size(), l.size() - testa.size() - 1));
        return v;
    }
    // The boxes shown, less the conflict-angle notices: on the fixture's small
    // ring (R 20) an entry of radius 20 is too tangent for a conflict point, so
    // every arm drawn to its end shows those two.
    std::vector<os::ScriptedMessageBox::Shown> avvisi() const {
        std::vector<os::ScriptedMessageBox::Shown> v;
        for (const auto& m : messaggi->shown())
            if (m.text.find("l'angolo di conflitto per il Ramo") == std::string::npos)
                v.push_back(m);
        return v;
    }
    const std::vector<cad::ViewRequest>& richiesteApp() const { return app.state()->requests; }

    PaginaGeneraleFinta p1;
    PaginaAnelloFinta p2;
    PaginaRamiFinta p3;
};

} // namespace prova
