// Page 3 of the modification offscreen: the roundabout of ProvaModifica
// picked with command 9 and brought through pages 1 and 2, with the helpers
// that drive the page and count what it drew.
#pragma once

#include "data/impostazioni.h"
#include "design/pagina_rami.h"
#include "design/prova_modifica.h"

#include <QPushButton>

namespace prova {

inline constexpr const char* kRosso = "color: rgb(255, 0, 0);";
inline constexpr const char* kVerde = "color: rgb(0, 192, 0);";

class ProvaPaginaRamiModifica : public prova::ProvaModifica {
protected:
    // Command 9 on the roundabout, page 1 and page 2 forward: page 3 on arm 1.
    UfAnuRami& finoAPagina3(const std::string& voce = kVoceIntegrato) {
        ScriviImpostazione(imp::AutoCADScelto, "");
        UfAnuGEN1& p2 = finoAPagina2();
        // The host entry the axes are judged by (command 9 attaches by it: only now).
        ScriviImpostazione(imp::AutoCADScelto, voce);
        p2.cbAvanti_Click();
        finestre.messaggi->clear();
        AzzeraRichiesteFinestraHost();
        return ProceduraModifica().pagina3();
    }
    // The axis of the arm on show picked from 70 m out towards the centre, pointing out at `gradi`.
    void scegliAsse(UfAnuRami& p3, double gradi) {
        const double a = gradi / 180 * prova::kPi;
        input->point({kCentro.x + 70 * std::cos(a), kCentro.y + 70 * std::sin(a), 0})
            .point(kCentro);
        p3.cbAsseRamo_Click();
    }
    void anteprima(UfAnuRami& p3) {
        input->point({0, 0, 0}); // the closing click
        figlio<QPushButton>(p3, "cbAnteprima").click();
    }
    void vaiAlRamo(UfAnuRami& p3, int ramo) {
        while (p3.lbRamoNum() < ramo)
            p3.cbSucc_Click();
        while (p3.lbRamoNum() > ramo)
            p3.cbPrec_Click();
    }
    // The project's entities outside the backup layer, counted by tag and layer.
    std::map<std::pair<std::string, std::string>, int> perTagELayer() const {
        std::map<std::pair<std::string, std::string>, int> m;
        for (const cad::Entity& e : doc.ModelSpace().entities())
            if (e.Layer() != layer::Bak && !prova::tagDi(e).empty())
                ++m[{prova::tagDi(e), e.Layer()}];
        return m;
    }
    int conTag(const std::string& tag) const {
        int n = 0;
        for (const cad::Entity& e : doc.ModelSpace().entities())
            n += e.Layer() != layer::Bak && prova::tagDi(e) == tag;
        return n;
    }
    // Entities of arm k's drawing (its axis group aside).
    int disegnoDelRamo(int k) const {
        int n = 0;
        for (const auto& [chiave, quante] : perTagELayer())
            if (chiave.first == "Ramo" + std::to_string(k)) n += quante;
        return n;
    }
    static bool abilitato(UfAnuRami& p3, const char* nome) {
        return figlio<QPushButton>(p3, nome).isEnabled();
    }
    // The record on the outer circle.
    std::vector<cad::Value> recordSulCerchio() const {
        return stato().EntitaAnello.CerchioEsterno.GetXData("").values;
    }
};

} // namespace prova
