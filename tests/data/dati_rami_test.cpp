// The arm table's store, load and check over a scripted page: the limits and
// their messages, the separator of the text defaults, refused texts, and the
// expected axis type name by host entry.
#include "data/dati_rami.h"
#include "data/geometria.h"
#include "data/numeri.h"

#include "data/limiti_ramo_attesi.h"
#include "data/prova_dati.h"

#include <cmath>

using namespace anulo;

namespace {

// Arm 2 starts within every limit, so a test changes only the values it is about and any message
// comes from those.
class DatiRami : public prova::ProvaDati {
protected:
    // A valid arm 2: the defaults the pages put back.
    void SetUp() override {
        ProvaDati::SetUp();
        auto& r = stato().DatiRamo;
        r.LargIngresso[2] = 4.5;
        r.LargAccesso[2] = 3.5;
        r.LungSvasatura[2] = 25;
        r.AngoloConflitto[2] = 40;
        r.RaggioIngresso[2] = 12;
        r.LargUscita[2] = 4.5;
        r.LargStradaUscita[2] = 3.5;
        r.RaggioUscita[2] = 12;
        r.OffsetIsola[2] = 0.8;
        r.RaggioSmussoIsola[2] = 0.5;
        r.LargIsola[2] = 5;
    }
    // Returns the texts in the order shown and checks on the way that each message has the warning
    // title and flags, so a test comparing texts covers these too.
    std::vector<std::string> messaggiMostrati() const {
        std::vector<std::string> t;
        for (const auto& m : messaggi->shown()) {
            EXPECT_EQ(m.title, " Attenzione");
            EXPECT_EQ(m.flags, 4144);
            t.push_back(m.text);
        }
        return t;
    }
};

TEST_F(DatiRami, ILimitiSonoInclusiviEOgniProvaFallitaHaIlSuoMessaggioInOrdine) {
    using R = rec::DatiRamo;
    // The pointer to member lets one table reach any of the arm's real fields; the value goes into
    // slot 2.
    struct Valore {
        PerRamo<double> R::*campo;
        double valore;
    };
    struct Caso {
        std::vector<Valore> valori;
        std::vector<int> falliscono;
    };
    // Each limit is tried on its last valid value and just beyond it. Since the entry must be
    // wider than the approach, some rows also lower the approach to keep that rule quiet: an entry
    // of 3.49 with the usual 3.5 would raise message 3 besides 1. In the first row with several
    // faults, an entry of 2 is below 3.5 (message 1) and not wider than 3.5 (3), an island of 0 is
    // below 1.5 (10) and a radius of 1 is below 4 (12).
    const Caso casi[] = {
        {{}, {}},
        {{{&R::LargIngresso, 3.5}, {&R::LargAccesso, 1.9}}, {}},
        {{{&R::LargIngresso, 16}, {&R::LargAccesso, 12.5}}, {}},
        {{{&R::LargIngresso, 3.49}, {&R::LargAccesso, 1.9}}, {1}},
        {{{&R::LargIngresso, 16.01}}, {1}},
        {{{&R::LargAccesso, 1.89}}, {2}},
        {{{&R::LargIngresso, 4}, {&R::LargAccesso, 4}}, {3}}, // equal widths fail
        {{{&R::LargIngresso, 5}, {&R::LargAccesso, 6}}, {3}},
        {{{&R::LungSvasatura, 1}, {&R::RaggioIngresso, 9999}, {&R::RaggioUscita, 9999}}, {}},
        {{{&R::LungSvasatura, 9999}, {&R::RaggioIngresso, 4}, {&R::RaggioUscita, 4}}, {}},
        {{{&R::LungSvasatura, 0.99}}, {4}},
        {{{&R::LungSvasatura, 10000}}, {4}},
        {{{&R::AngoloConflitto, 0}}, {5}}, // its message names 0°, yet 0 fails
        {{{&R::AngoloConflitto, 0.01}}, {}},
        {{{&R::AngoloConflitto, 77}}, {}},
        {{{&R::AngoloConflitto, 77.01}}, {5}},
        {{{&R::LargUscita, 4}}, {}},
        {{{&R::LargUscita, 3.99}}, {6}},
        {{{&R::LargStradaUscita, 12.51}}, {7}},
        {{{&R::OffsetIsola, 0}}, {8}},
        {{{&R::OffsetIsola, 0.1}, {&R::RaggioSmussoIsola, 3}}, {}},
        {{{&R::RaggioSmussoIsola, 3.01}}, {9}},
        {{{&R::LargIsola, 1.5}}, {}},
        {{{&R::LargIsola, 30.01}}, {10}},
        {{{&R::RaggioUscita, 3.99}}, {11}},
        {{{&R::RaggioIngresso, 10000}}, {12}},
        // Several faults: every message, in the table's order.
        {{{&R::RaggioIngresso, 1}, {&R::LargIsola, 0}, {&R::LargIngresso, 2}}, {1, 3, 10, 12}},
        {{{&R::OffsetIsola, 0}, {&R::AngoloConflitto, 0}, {&R::LargAccesso, 20}}, {2, 3, 5, 8}},
    };
    const rec::DatiRamo valido = stato().DatiRamo;
    for (std::size_t k = 0; k < std::size(casi); ++k) {
        SCOPED_TRACE(k);
        // Back to the valid arm before each row, so that the faults of one do not pile up on the
        // next.
        stato().DatiRamo = valido;
        for (const Valore& v : casi[k].valori)
            (stato().DatiRamo.*(v.campo))[2] = v.valore;
        messaggi->clear();
        std::vector<std::string> attesi;
        // The numbers index the expected messages directly and are listed in ascending order,
        // whatever order the row sets its values in.
        for (int n : casi[k].falliscono)
            attesi.push_back(prova::kMessaggiLimitiRamo[n]);
        // The check succeeds exactly when no message is expected.
        EXPECT_EQ(VerificaDatiRamo(2), attesi.empty());
        EXPECT_EQ(messaggiMostrati(), attesi);
        // The check changes nothing.
        for (const Valore& v : casi[k].valori)
            EXPECT_EQ((stato().DatiRamo.*(v.campo))[2], v.valore);
    }
}

TEST_F(DatiRami, IlPredefinitoDiTestoRestaComeScrittoQuelloNumericoSegueLaLingua) {
    struct Caso {
        CampoRami campo;
        const char* separatore;
        const char *scritto, *atteso;
    };
    // Two kinds of default meet here. The entry width gives back "4,5" even under a "." locale,
    // while the island offset gives "0.8" or "0,8" after the separator. What counts as empty also
    // depends on the field: "0" brings back the default entry width but stays as typed in the
    // offset, and "0," stays in the island width. "0.0" is kept, and the conflict angle has no
    // default, so it stays empty.
    const Caso casi[] = {
        {CampoRami::tbLargIngresso, ".", "0", "4,5"},
        {CampoRami::tbLargIngresso, ".", "0,", "4,5"},
        {CampoRami::tbLargIngresso, ".", "0.0", "0.0"},
        {CampoRami::tbLargAccesso, ",", "", "3,5"},
        {CampoRami::tbLungSvasatura, ",", ".", "25"},
        {CampoRami::tbRaggioIngresso, ".", "0.", "12"},
        {CampoRami::tbLargUscita, ".", ",", "4,5"},
        {CampoRami::tbOffsetIsola, ".", "0", "0"},
        {CampoRami::tbOffsetIsola, ".", "", "0.8"},
        {CampoRami::tbOffsetIsola, ",", "", "0,8"},
        {CampoRami::tbLargStradaUscita, ",", ",", "3,5"},
        {CampoRami::tbLargIsola, ".", ",", "5"},
        {CampoRami::tbLargIsola, ",", "0,", "0,"},
        {CampoRami::tbRaggioUscita, ".", ".", "12"},
        {CampoRami::tbRaggioSmussoIsola, ".", "0.0", "0.0"},
        {CampoRami::tbAngoloConflitto, ".", "", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.scritto) + " " + c.separatore);
        stato().Ambiente.SeparatoreDecimale = c.separatore;
        EXPECT_EQ(TestoAllUscita(CampoRamoDi(c.campo), c.scritto), c.atteso);
    }
}

// The boxes of a page as the defaults and a user leave them.
void riempi(prova::PaginaRamiFinta& p) {
    // Real fields get their text default, or "3" when they have none of that kind. The assignments
    // after the loop must stay after it, because the conflict angle is a real field too and the
    // loop would overwrite its "30".
    for (const CampoRamo& c : CampiRamo())
        if (c.reale)
            p.campi[c.campo] = c.predefinito == Predefinito::Testo ? c.testoPredefinito : "3";
    p.campi[CampoRami::tbAngoloConflitto] = "30";
    p.campi[CampoRami::tbCorsieIngresso] = "1";
    p.campi[CampoRami::tbCorsieUscita] = "2";
    p.campi[CampoRami::tbDenominazione] = "C - Via Roma";
    p.campi[CampoRami::tbAsseRamo] = "270";
    p.cBoxBeta = 1;
}

TEST_F(DatiRami, IPredefinitiConLaVirgolaSiMemorizzanoComeNumeriInOgniLingua) {
    for (const char* separatore : {".", ","}) {
        SCOPED_TRACE(separatore);
        stato().Ambiente.SeparatoreDecimale = separatore;
        prova::PaginaRamiFinta p;
        riempi(p);
        int record = 0;
        // The callback counts how often the record is asked for: once after a successful store,
        // and never after a refused one, as the next test checks.
        ASSERT_TRUE(MemorizzaDatiRamo(p, 3, [&] { ++record; }));
        const auto& r = stato().DatiRamo;
        // Under a "." locale the comma of "4,5" could be taken for a thousands separator and
        // dropped; the stored number must be the same in both locales.
        EXPECT_EQ(r.LargIngresso[3], 4.5); // never 45
        EXPECT_EQ(r.LargAccesso[3], 3.5);
        EXPECT_EQ(r.LungSvasatura[3], 25);
        EXPECT_EQ(r.CorsieUscita[3], 2);
        EXPECT_EQ(r.NomeRamo[3], "C - Via Roma");
        EXPECT_EQ(r.RamoBeta[3], 1);
        // The axis angle is stored as the text typed, not as a number, unlike the widths and
        // radii.
        EXPECT_EQ(r.AngoloAsseRamo[3], cad::Value("270"));
        EXPECT_EQ(stato().XDataEntita.ValoriXData[1], cad::Value("Ramo3"));
        EXPECT_EQ(record, 1);
        EXPECT_TRUE(messaggi->shown().empty());
    }
}

TEST_F(DatiRami, UnTestoCheNonENumeroERifiutatoConIlNomeDelCampoENullaSiMemorizza) {
    const char* cattivi[] = {"abc", "4,5,1", "12x", "1.5"};
    for (CampoRami campo :
         {CampoRami::tbLargUscita, CampoRami::tbAngoloConflitto, CampoRami::tbCorsieIngresso}) {
        for (const char* testo : cattivi) {
            // Half a lane is no lane count; a real field takes 1.5.
            if (std::string(testo) == "1.5" && campo != CampoRami::tbCorsieIngresso) continue;
            SCOPED_TRACE(std::string(CampoRamoDi(campo).nome) + " " + testo);
            prova::PaginaRamiFinta p;
            riempi(p);
            p.campi[campo] = testo;
            // A full copy of the table, not just of the field under test: the other boxes are
            // valid, so a routine storing fields while still reading them would leave some of them
            // changed.
            const rec::DatiRamo prima = stato().DatiRamo;
            const auto tagPrima = stato().XDataEntita.ValoriXData[1];
            messaggi->clear();
            int record = 0;
            EXPECT_FALSE(MemorizzaDatiRamo(p, 4, [&] { ++record; }));
            ASSERT_EQ(messaggiMostrati().size(), 1u);
            // The message must contain the label of the refused field, so the user knows which box
            // to correct.
            EXPECT_NE(messaggi->shown()[0].text.find(CampoRamoDi(campo).etichetta),
                      std::string::npos);
            EXPECT_TRUE(stato().DatiRamo == prima);
            EXPECT_EQ(stato().XDataEntita.ValoriXData[1], tagPrima);
            EXPECT_EQ(record, 0);
        }
    }
}

TEST_F(DatiRami, IlCaricamentoMostraIlRamoNellaFormaDellaLinguaEPoiCorreggeISeparatori) {
    stato().Ambiente.SeparatoreDecimale = ",";
    stato().Ambiente.SeparatoreErrato = ".";
    auto& r = stato().DatiRamo;
    r.NomeRamo[2] = "B - Via Verdi";
    r.RaggioIngresso[2] = 13.25;
    r.CorsieIngresso[2] = 2;
    r.RamoBeta[2] = 4;
    r.AngoloAsseRamo[2] = cad::Value("90");
    prova::PaginaRamiFinta p;
    prova::PaginaAnelloFinta anello;
    anello.di = "80";
    int correzioni = 0;
    // Loading fills more than the arm's own boxes: the name goes to both the denomination and the
    // entry box, and the diameter comes from the ring page. Numbers are written with the locale's
    // separator, so 13.25 becomes "13,25", and the correction callback runs once.
    CaricaDatiRamo(p, 2, &anello, [&] { ++correzioni; });
    EXPECT_EQ(p.testo(CampoRami::tbRaggioIngresso), "13,25");
    EXPECT_EQ(p.testo(CampoRami::tbOffsetIsola), "0,8");
    EXPECT_EQ(p.testo(CampoRami::tbCorsieIngresso), "2");
    EXPECT_EQ(p.testo(CampoRami::tbDenominazione), "B - Via Verdi");
    EXPECT_EQ(p.testo(CampoRami::tbEntrata), "B - Via Verdi");
    EXPECT_EQ(p.testo(CampoRami::tbDiametroAnu), "80");
    EXPECT_EQ(p.testo(CampoRami::tbAsseRamo), "90");
    EXPECT_EQ(p.cBoxBeta, 4);
    EXPECT_EQ(correzioni, 1);
    // The separator fix comes last.
    EXPECT_EQ(p.scritti.back(), CampoRami::tbAsseRamo);
}

TEST(TipoAsseAtteso, DipendeDallaVoceDelCadScelto) {
    struct Caso {
        const char* voce;
        const char* tipo; // null: none
    };
    // Only the 2011 and 2012 entries expect the second line interface; 2013 goes back to the
    // first. BricsCAD is recognised in any letter case and with any version text, while an
    // unlisted AutoCAD year or an unknown program gives no type at all.
    const Caso casi[] = {
        {"CAD integrato AnuloCAD 2014 - Italiano", "IAcadLine"},
        {"AutoCAD 2004 - Italiano", "IAcadLine"},
        {"AutoCAD 2010 - English", "IAcadLine"},
        {"AutoCAD 2011 - Italiano", "IAcadLine2"},
        {"AutoCAD 2012 - Italiano", "IAcadLine2"},
        {"AutoCAD 2013 - Italiano", "IAcadLine"},
        {"BricsCAD V13", "IAcadLine"},
        {"BRICSCAD V12 (x64)", "IAcadLine"},
        {"bricscad", "IAcadLine"},
        {"Programma di disegno", nullptr},
        {"AutoCAD 2015", nullptr},
        {"", nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce);
        const auto tipo = TipoAsseAtteso(c.voce);
        if (c.tipo)
            EXPECT_EQ(tipo, std::optional<std::string>(c.tipo));
        else
            EXPECT_FALSE(tipo);
    }
}

// The radians that the program's conversion turns into exactly `gradi`.
double radiantiEsatti(double gradi) {
    // The direct formula can miss the wanted degrees by a rounding in the last bits, so the loop
    // moves r one representable number at a time towards them. The values 10 and -10 only give the
    // direction; they lie beyond the radians of a full turn. After 64 steps it returns what it
    // has, and the caller must check the result.
    double r = gradi / 180 * 3.14159265358979;
    for (int k = 0; k < 64 && RadiantiGradi(r) != gradi; ++k)
        r = std::nextafter(r, RadiantiGradi(r) < gradi ? 10.0 : -10.0);
    return r;
}

TEST(GradiInteri, UnaMetaVaAlPari) {
    struct Caso {
        double gradi, atteso;
    };
    // Halves go to the even neighbour: 12.5 gives 12 but 13.5 gives 14, and 359.5 gives 360
    // without wrapping to 0. With 12.51 there is no tie, so it goes up to 13.
    for (const Caso& c :
         {Caso{12.5, 12}, Caso{13.5, 14}, Caso{359.5, 360}, Caso{0.5, 0}, Caso{12.51, 13}}) {
        SCOPED_TRACE(c.gradi);
        const double r = radiantiEsatti(c.gradi);
        // Stops the test if the half was not hit exactly: a value just under 13.5 would round to
        // 13 and blame the rounding rule for an inexact input.
        ASSERT_EQ(RadiantiGradi(r), c.gradi);
        EXPECT_EQ(GradiInteri(r), c.atteso);
    }
}

} // namespace
