// Start values of the shared state and the partial reset of a new design.
#include "data/cls_qix_2013.h"
#include "data/progetto_rotonda.h"
#include "data/stato.h"

#include "data/prova_dati.h"

#include <gtest/gtest.h>

using namespace anulo;

namespace {

// An entity handle that is not "no object" (no drawing needed to hold one).
cad::Line lineaQualsiasi() {
    // Built on a record so that isNull() is false; a null axis found later can then come only from
    // a reset.
    return cad::Line(std::make_shared<cad::EntityRecord>());
}

// Arms count from 1, so slots 1 to 7 are filled and slot 0 is left alone.
void sporcaAssi() {
    for (int i = 1; i <= 7; ++i)
        stato().EntitaRamo.LineaAsseRamo[i] = lineaQualsiasi();
}

void assiVuoti() {
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(stato().EntitaRamo.LineaAsseRamo[i].isNull()) << "asse " << i;
}

} // namespace

class Stato : public prova::ProvaDati {};

// Dirties a few fields of different groups first, so that the checks on them do not pass merely
// because nothing had been set.
TEST_F(Stato, AlLancioTuttoVuoto) {
    sporcaAssi();
    stato().DatiGenerali.NumRami = 5;
    stato().StatoComando.bCancellaTesti = true;
    stato().XDataRotatoria.ValoriXDataRotatoria = std::vector<cad::Value>(70);
    AzzeraStato();

    const auto& s = stato();
    EXPECT_EQ(s.DatiGenerali.NumRami, 0);
    EXPECT_EQ(s.DatiGenerali.DatiRotonda, nullptr);
    EXPECT_EQ(s.Servizi.ClsQix, nullptr);
    EXPECT_FALSE(s.StatoComando.bNuovoProgetto);
    EXPECT_FALSE(s.StatoComando.bCancellaTesti);
    // The values are optional: after a full reset there is no list at all, unlike the list of one
    // empty value that a new design leaves.
    EXPECT_FALSE(s.XDataRotatoria.ValoriXDataRotatoria.has_value());
    EXPECT_TRUE(s.XDataRotatoria.TipiXDataRotatoria.empty());
    EXPECT_TRUE(s.XDataEntita.ValoriXData[0].isEmpty());
    EXPECT_TRUE(s.EntitaAnello.CerchioEsterno.isNull());
    EXPECT_TRUE(s.SessioneCAD.AcadDoc.isNull());
    EXPECT_FALSE(s.SessioneCAD.AcadApp.has_value());
    EXPECT_FALSE(s.SelezioneRotatoria.CentroSelezionato.has_value());
    EXPECT_EQ(s.Ambiente.SeparatoreDecimale, "");
    assiVuoti();
}

TEST_F(Stato, ValoriDiAvvioSecondoLaLocalita) {
    struct Caso {
        const char* localita;
        const char* separatore;
        const char* errato;
        int codice;
    };
    // The code is the character code of the decimal separator, 46 for the point and 44 for the
    // comma; the wrong separator is the other of the two.
    const Caso casi[] = {
        {"en_US", ".", ",", 46},
        {"it_IT", ",", ".", 44},
        {"de_DE", ",", ".", 44},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.localita);
        // Must be in force before ImpostaValoriAvvio reads the separator, and ends with the pass
        // so that the next case sets its own.
        os::ScopedLocale loc(c.localita);
        AzzeraStato();
        // Dirtied after AzzeraStato, so the cleared axes and the counter at 0 are the work of
        // ImpostaValoriAvvio alone.
        sporcaAssi();
        stato().Contatori.Contatore = 9;
        ImpostaValoriAvvio();

        const auto& s = stato();
        EXPECT_EQ(s.Ambiente.SeparatoreDecimale, c.separatore);
        EXPECT_EQ(s.Ambiente.SeparatoreErrato, c.errato);
        EXPECT_EQ(s.Ambiente.CodSeparatoreDecimale, c.codice);
        EXPECT_TRUE(s.StatoComando.bNuovoProgetto);
        EXPECT_FALSE(s.StatoComando.bAnteprima);
        EXPECT_FALSE(s.StatoComando.bErroreRaccordo);
        assiVuoti();
        // Code and value are a pair at the same index: 1001 is the group code of an application
        // name in extended data, and the name stands beside it.
        EXPECT_EQ(s.XDataEntita.TipiXData[0], 1001);
        EXPECT_EQ(s.XDataEntita.ValoriXData[0], cad::Value("AnuloCAD"));
        EXPECT_EQ(s.Contatori.Contatore, 0);
        // Everything else stays empty until a design starts.
        EXPECT_EQ(s.DatiGenerali.NumRami, 0);
        EXPECT_FALSE(s.StatoComando.bCancellaTesti);
        EXPECT_FALSE(s.XDataRotatoria.ValoriXDataRotatoria.has_value());
        EXPECT_TRUE(s.XDataRotatoria.TipiXDataRotatoria.empty());
        EXPECT_EQ(s.XDataEntita.TipiXData[1], 0);
    }
}

TEST_F(Stato, NuovoProgettoAzzeraSoloCioCheDeve) {
    os::ScopedLocale loc("it_IT");
    // The reference is kept across the reset and read afterwards, so the reset has to change the
    // state in place.
    auto& s = stato();
    // An earlier design left its traces everywhere.
    s.StatoComando.bNuovoProgetto = false;
    s.StatoComando.bCancellaTesti = false;
    s.StatoComando.bAnteprima = true;
    s.StatoComando.bErroreRaccordo = true;
    s.StatoComando.bParametriErrati = true;
    // 87 is the full record of a four-arm roundabout, 19 fixed values plus 17 for each arm (19 +
    // 17 * 4), hence the last index 86 below.
    s.XDataRotatoria.ValoriXDataRotatoria = std::vector<cad::Value>(87, cad::Value("x"));
    s.XDataRotatoria.TipiXDataRotatoria = std::vector<std::int16_t>(87, 1040);
    s.XDataRotatoria.UltimoIndiceXData = 86;
    // Both separator fields start from the point under an Italian locale, so a field worked out
    // again shows the comma and one left alone keeps the point.
    s.Ambiente.CodSeparatoreDecimale = 46;
    s.Ambiente.SeparatoreDecimale = ".";
    sporcaAssi();
    s.XDataEntita.TipiXData = {1000, 1000};
    s.XDataEntita.ValoriXData = {cad::Value("AnuloCAD - Vecchio"), cad::Value("Ramo2")};
    s.DatiGenerali.NumRami = 4;
    s.DatiAnello.RaggioEsterno = 35;
    s.DatiRamo.LargIngresso[2] = 4.5;
    s.DatiRamo.CorsieIngresso[3] = 2;
    s.EntitaAnello.CerchioEsterno = cad::Circle(std::make_shared<cad::EntityRecord>());
    s.EntitaRamo.TestoRamo[1] = cad::Text(std::make_shared<cad::EntityRecord>());

    ReimpostaNuovoProgetto();

    EXPECT_TRUE(s.StatoComando.bNuovoProgetto);
    EXPECT_TRUE(s.StatoComando.bCancellaTesti);
    ASSERT_TRUE(s.XDataRotatoria.ValoriXDataRotatoria.has_value());
    // The list is present but cut down to one empty value. Code that asks only has_value() still
    // finds a record here, so the size matters too.
    ASSERT_EQ(s.XDataRotatoria.ValoriXDataRotatoria->size(), 1u);
    EXPECT_TRUE(s.XDataRotatoria.ValoriXDataRotatoria->front().isEmpty());
    EXPECT_EQ(s.Ambiente.CodSeparatoreDecimale, 44); // worked out again
    assiVuoti();
    EXPECT_FALSE(s.StatoComando.bAnteprima);
    EXPECT_FALSE(s.StatoComando.bErroreRaccordo);
    EXPECT_EQ(s.XDataEntita.TipiXData[0], 1001);
    EXPECT_EQ(s.XDataEntita.ValoriXData[0], cad::Value("AnuloCAD"));

    // Untouched until page 1 loads the default project.
    EXPECT_EQ(s.XDataEntita.TipiXData[1], 1000);
    EXPECT_EQ(s.XDataEntita.ValoriXData[1], cad::Value("Ramo2"));
    EXPECT_EQ(s.Ambiente.SeparatoreDecimale, ".");
    EXPECT_TRUE(s.StatoComando.bParametriErrati);
    // The codes and the last index still describe the 87 old values while the value list holds
    // one, so the index must not be used on the values until the record is built again.
    EXPECT_EQ(s.XDataRotatoria.TipiXDataRotatoria.size(), 87u);
    EXPECT_EQ(s.XDataRotatoria.UltimoIndiceXData, 86);
    EXPECT_EQ(s.DatiGenerali.NumRami, 4);
    EXPECT_EQ(s.DatiAnello.RaggioEsterno, 35);
    EXPECT_EQ(s.DatiRamo.LargIngresso[2], 4.5);
    EXPECT_EQ(s.DatiRamo.CorsieIngresso[3], 2);
    EXPECT_FALSE(s.EntitaAnello.CerchioEsterno.isNull());
    EXPECT_FALSE(s.EntitaRamo.TestoRamo[1].isNull());
}

TEST_F(Stato, OggettiCondivisiCreatiAlPrimoUsoUnaVolta) {
    // Holds only if no object made by an earlier test is left in the state.
    EXPECT_EQ(stato().Servizi.ClsQix, nullptr);
    Cls_QIX_2013& a = ClsQix();
    EXPECT_EQ(&a, &ClsQix());
    // The state holds the object and the function hands out a reference to that same one, so
    // callers must not keep a copy of their own.
    EXPECT_EQ(stato().Servizi.ClsQix.get(), &a);

    EXPECT_EQ(stato().DatiGenerali.DatiRotonda, nullptr);
    ProgettoRotonda& p = DatiRotonda();
    EXPECT_EQ(&p, &DatiRotonda());
    EXPECT_EQ(stato().DatiGenerali.DatiRotonda.get(), &p);
}
