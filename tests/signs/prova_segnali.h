// What the sign and marking tests share: a drawing with scripted picks, the
// installed libraries, the archive's boxes, and the answers the user gives in
// frmRISPOSTA, button by button ("" for the close box).
#pragma once

#include "data/finestra_host.h"
#include "data/prova_dati.h"
#include "signs/frm_risposta.h"
#include "signs/mod_blocchi.h"
#include "support/finestre_prova.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <string>
#include <vector>

namespace prova {

class ArchivioFinto : public anulo::ControlliSegnale {
public:
    std::string htesto = "8", scala = "5", direttrice = "2";
    std::string txtHtesto() const override { return htesto; }
    std::string txtSCALA() const override { return scala; }
    std::string txtOPTdirettrice() const override { return direttrice; }
    os::WindowHandle finestra() const override { return 0; }
};

// Answers frmRISPOSTA each time it is on screen with the next button of the
// list ("cmdSI", "cmdNO", "cmdCAMBIA", or "" to close it by its close box).
class Risposte {
public:
    explicit Risposte(std::vector<std::string> pulsanti)
        : pulsanti_(pulsanti.begin(), pulsanti.end()) {
        applicazioneQt();
        QObject::connect(&timer_, &QTimer::timeout, [this] { rispondi(); });
        timer_.start(5);
    }
    ~Risposte() { EXPECT_TRUE(pulsanti_.empty()) << pulsanti_.size() << " risposte non usate"; }
    int mostrate() const { return mostrate_; }
    // Called as each window is answered, before the button.
    std::function<void(anulo::FrmRISPOSTA&)> primaDiRispondere;

private:
    void rispondi() {
        auto* w = qobject_cast<anulo::FrmRISPOSTA*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible() || w == ultima_) return;
        ultima_ = w;
        ++mostrate_;
        if (primaDiRispondere) primaDiRispondere(*w);
        if (pulsanti_.empty()) {
            ADD_FAILURE() << "frmRISPOSTA mostrata una volta di troppo";
            w->close();
            return;
        }
        const std::string p = pulsanti_.front();
        pulsanti_.pop_front();
        if (p.empty())
            w->close();
        else
            w->findChild<QPushButton*>(QString::fromStdString(p))->click();
    }
    std::deque<std::string> pulsanti_;
    QTimer timer_;
    QPointer<anulo::FrmRISPOSTA> ultima_;
    int mostrate_ = 0;
};

class ProvaSegnali : public ProvaDisegno {
protected:
    void SetUp() override {
        ProvaDisegno::SetUp();
        anulo::AzzeraRichiesteFinestraHost();
        anulo::Risposta() = 0;
    }
    void TearDown() override {
        anulo::Risposta() = 0;
        ProvaDisegno::TearDown();
    }
    std::string segnale(const std::string& nome) const {
        return anulo::stato().Ambiente.PercorsoApp + "dwg\\segnali\\" + nome + ".dwg";
    }
    std::vector<cad::Entity> suLayer(const std::string& layer) const {
        std::vector<cad::Entity> v;
        for (auto& e : doc.ModelSpace().entities())
            if (e.Layer() == layer) v.push_back(e);
        return v;
    }
    std::vector<cad::BlockReference> blocchi(const std::string& nome = {}) const {
        std::vector<cad::BlockReference> v;
        for (auto& e : doc.ModelSpace().entities())
            if (e.type() == cad::EntityType::BlockReference &&
                (nome.empty() || e.as<cad::BlockReference>().Name() == nome))
                v.push_back(e.as<cad::BlockReference>());
        return v;
    }
    static std::pair<std::string, std::string> tag(const cad::Entity& e) {
        const cad::XData x = e.GetXData("");
        if (x.values.size() != 2) return {};
        return {x.values[0].toString(), x.values[1].toString()};
    }

    ArchivioFinto archivio;
};

} // namespace prova
