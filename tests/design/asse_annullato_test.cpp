// Escape while picking an arm's axis again, on the design's and on the
// modification's arm page: the arm, its axis and the page stay exactly as they
// were, and "Fine" then draws the roundabout.
#include "data/stato.h"
#include "design/pagina_rami.h"
#include "design/procedura.h"
#include "design/prova_pagina_rami_modifica.h"
#include "design/prova_procedura.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <set>

using namespace anulo;

namespace {

using prova::figlio;

// What a user sees of the page and what the drawing holds.
struct Quadro {
    std::set<std::string> entita; // handles of model space
    std::string angolo, segno;
    bool fine, anteprimaTotale, anteprima;
    cad::Line asse;
    double asseX1, asseY2;

    static Quadro di(UfAnuRami& p3, const cad::Document& doc, int ramo) {
        Quadro q;
        for (const cad::Entity& e : doc.ModelSpace().entities())
            q.entita.insert(e.Handle());
        q.angolo = p3.testo(CampoRami::tbAsseRamo);
        q.segno = figlio<QLabel>(p3, "lbSelRamo").text().toStdString() +
                  (figlio<QLabel>(p3, "lbSelRamo").isHidden() ? " nascosto" : "");
        q.fine = figlio<QPushButton>(p3, "cbAvanti").isEnabled();
        q.anteprimaTotale = figlio<QPushButton>(p3, "cbAntTOT").isEnabled();
        q.anteprima = figlio<QPushButton>(p3, "cbAnteprima").isEnabled();
        q.asse = stato().EntitaRamo.LineaAsseRamo[ramo];
        q.asseX1 = stato().DatiRamo.AsseX1[ramo];
        q.asseY2 = stato().DatiRamo.AsseY2[ramo];
        return q;
    }
    void comePrima(const Quadro& p) const {
        EXPECT_EQ(entita, p.entita);
        EXPECT_EQ(angolo, p.angolo);
        EXPECT_EQ(segno, p.segno);
        EXPECT_EQ(fine, p.fine);
        EXPECT_EQ(anteprimaTotale, p.anteprimaTotale);
        EXPECT_EQ(anteprima, p.anteprima);
        EXPECT_TRUE(asse == p.asse);
        EXPECT_FALSE(asse.isErased());
        EXPECT_EQ(asseX1, p.asseX1);
        EXPECT_EQ(asseY2, p.asseY2);
    }
};

// Escape at the first prompt, then at the second after a first point.
template <class Prova> void annullaDueVolte(Prova& t, UfAnuRami& p3, int ramo) {
    const Quadro prima = Quadro::di(p3, t.documento(), ramo);
    ASSERT_TRUE(prima.fine);
    for (bool primoPunto : {false, true}) {
        SCOPED_TRACE(primoPunto ? "al secondo punto" : "al primo punto");
        if (primoPunto) t.copione().point({500, 500, 0});
        t.copione().cancel();
        p3.cbAsseRamo_Click();
        EXPECT_EQ(t.copione().remaining(), 0u);
        EXPECT_TRUE(p3.isVisible());
        Quadro::di(p3, t.documento(), ramo).comePrima(prima);
    }
}

class AsseAnnullatoProgetto : public prova::ProvaProcedura {
public:
    cad::Document& documento() { return doc; }
    cad::ScriptedInput& copione() { return *input; }
};

TEST_F(AsseAnnullatoProgetto, EscNellaNuovaSceltaLasciaRamoAsseEPaginaEFineDisegna) {
    UfAnuRami& p3 = finoAiRami("4");
    for (int i = 1; i <= 4; ++i) {
        while (p3.lbRamoNum() < i)
            p3.cbSucc_Click();
        scegliAsse(p3, 90.0 * i);
    }
    // Arm 3 drawn by its preview: its drawing must stay too.
    p3.cbPrec_Click();
    input->point({0, 0, 0});
    figlio<QPushButton>(p3, "cbAnteprima").click();
    annullaDueVolte(*this, p3, 3);

    finestre.messaggi->clear();
    figlio<QPushButton>(p3, "cbAvanti").click();
    EXPECT_EQ(testiMostrati(), std::vector<std::string>{});
    EXPECT_FALSE(ProceduraProgetto().pagina3Caricata());
}

class AsseAnnullatoModifica : public prova::ProvaPaginaRamiModifica {
public:
    cad::Document& documento() { return doc; }
    cad::ScriptedInput& copione() { return *input; }
};

TEST_F(AsseAnnullatoModifica, EscNellaNuovaSceltaLasciaRamoAsseEPaginaEFineDisegna) {
    UfAnuRami& p3 = finoAPagina3();
    // Every arm drawn by the total preview: their drawings must stay too.
    input->point({0, 0, 0});
    figlio<QPushButton>(p3, "cbAntTOT").click();
    vaiAlRamo(p3, 2);
    const int disegnoPrima = disegnoDelRamo(2);
    ASSERT_GT(disegnoPrima, 0);
    annullaDueVolte(*this, p3, 2);
    EXPECT_EQ(disegnoDelRamo(2), disegnoPrima);
    EXPECT_EQ(p3.lbSelRamo(), "[Non modificato]");
    EXPECT_FALSE(stato().DatiRamo.AsseModificato[2]);

    finestre.messaggi->clear();
    figlio<QPushButton>(p3, "cbAvanti").click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(testiMostrati(), std::vector<std::string>{});
    EXPECT_FALSE(ProceduraModifica().pagina3Caricata());
    for (int k = 1; k <= prova::kRami; ++k)
        EXPECT_GT(disegnoDelRamo(k), 0) << k;
}

} // namespace
