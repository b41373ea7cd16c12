// What the tests of the deflection check share: a page 3 fake over the engine
// tests' arm page (a real window, so the check can hide and show it), and a
// drawing of the engine's plausible roundabout with 3 to 7 arms, in which the
// windows of the program can be shown offscreen.
#pragma once

#include "data/finestra_host.h"
#include "data/stato.h"
#include "design/anulocad_verifica_beta.h"
#include "design/verifica_beta.h"
#include "engine/prova_motore.h"
#include "platform/os/qt_windows.h"
#include "support/ambiente_finestre.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTableWidget>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace prova {

class PaginaDeflessioneFinta : public QDialog, public anulo::PaginaDeflessione {
public:
    explicit PaginaDeflessioneFinta(PaginaRamiFinta& p3) : p3_(p3) { setWindowTitle("Pagina 3"); }

    bool dm = true;
    std::set<int> ramiErrati;       // arms whose fields VerificaDatiRamo refuses
    std::vector<std::string> passi; // "M1", "C2", "V3": stored, loaded, checked
    std::vector<int> campiErrati;   // the hook's calls
    std::vector<std::string> salvati;
    std::string nome = "Rotonda";

    anulo::PaginaRami& rami() override { return p3_; }
    os::WindowHandle finestra() override { return os::handleOf(*this); }
    void setLbRamoNum(int ramo) override { p3_.ramo = ramo; }
    int cBoxBetaIndice() const override { return p3_.cBoxBeta; }
    int cBoxBetaVoci() const override { return anulo::stato().DatiGenerali.NumRami + 1; }
    bool checkBoxDM() const override { return dm; }
    bool MemorizzaDatiRamo(int ramo) override {
        passi.push_back("M" + std::to_string(ramo));
        anulo::stato().DatiRamo.RamoBeta[ramo] = static_cast<std::int16_t>(p3_.cBoxBeta);
        return true;
    }
    void CaricaDatiRamo(int ramo) override {
        passi.push_back("C" + std::to_string(ramo));
        p3_.cBoxBeta = anulo::stato().DatiRamo.RamoBeta[ramo];
    }
    bool VerificaDatiRamo(int ramo) override {
        passi.push_back("V" + std::to_string(ramo));
        if (!ramiErrati.count(ramo)) return true;
        os::messageBox().show("Valore fuori dai limiti", os::mb::Critical, " Attenzione");
        return false;
    }
    void correggiSeparatori() override {}
    std::string nomeProgetto() const override { return nome; }
    bool salvaProgetto(const std::string& percorso) override {
        salvati.push_back(percorso);
        return true;
    }
    void campoErrato(int ramo) override { campiErrati.push_back(ramo); }

private:
    PaginaRamiFinta& p3_;
};

// The rows of the grid below its header: columns 1 to 4, and whether the row is grey.
struct RigaGriglia {
    std::array<std::string, 4> celle;
    bool grigia = false;
};

inline std::vector<RigaGriglia> righeGriglia(const QTableWidget& g) {
    std::vector<RigaGriglia> v;
    for (int r = 1; r < g.rowCount(); ++r) {
        RigaGriglia riga;
        for (int c = 1; c <= 4; ++c)
            riga.celle[c - 1] = g.item(r, c)->text().toStdString();
        riga.grigia = g.item(r, 1)->background().color() == QColor(200, 200, 200);
        v.push_back(riga);
    }
    return v;
}

class ProvaDeflessione : public ProvaMotore {
protected:
    void SetUp() override {
        ProvaMotore::SetUp();
        rotatoriaNormale();
        anulo::ImpostaAzioniFinestraHost({});
    }
    void TearDown() override {
        anulo::AnuloCADVerificaBETA::scarica();
        anulo::ImpostaEsportazioneBetaWord({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProvaMotore::TearDown();
    }

    // The ring and `rami` arms spread counter-clockwise from the top, drawn as
    // the checks draw them.
    void rotatoria(int rami) {
        anulo::stato().DatiGenerali.NumRami = static_cast<std::int16_t>(rami);
        p1.numRami = std::to_string(rami);
        disegnaAnello();
        for (int i = 1; i <= rami; ++i)
            asseRadiale(i, 90 + 360.0 / rami * (i - 1));
        anulo::PreparaDatiXData();
    }

    std::vector<cad::DimAngular> quoteBeta() const {
        std::vector<cad::DimAngular> v;
        for (auto& e : su(entita(), cad::EntityType::DimAngular, anulo::layer::AngoloBeta))
            v.push_back(e.as<cad::DimAngular>());
        return v;
    }

    AmbienteFinestre finestre;
    PaginaDeflessioneFinta pagina{p3};
};

// Beta from the two lines' directions alone: the angle between the entry line
// looked back along and the exit line looked forward along, in degrees.
inline double betaDalleDirezioni(const cad::Line& ingresso, const cad::Line& uscita) {
    const double a = ingresso.Angle(), b = uscita.Angle();
    const double prodotto = -(std::cos(a) * std::cos(b) + std::sin(a) * std::sin(b));
    return std::acos(std::clamp(prodotto, -1.0, 1.0)) * 180 / kPi;
}

} // namespace prova
