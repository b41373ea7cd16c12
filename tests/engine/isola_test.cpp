// The splitter island of an arm: the edge and nose of each side (an edge
// circle that meets the island base keeps its edge, one that misses it gives a
// nose tangent to the axis), the fillets that close the inset outline, the
// attempts that pick which offset arcs stay, its hatch, and an island that
// cannot be filleted.
#include "data/cancella_rotatoria.h"
#include "engine/raccordi_isola.h"
#include "prova_motore.h"

#include <algorithm>
#include <map>

using namespace anulo;
using prova::distanza;

namespace {

constexpr double kTol = 1e-6;

struct Parametri {
    double accesso, stradaUscita, isola, smusso, offset;
};

// Each drawn arc of the arm's design layer, by what it is.
struct Arco {
    std::string ruolo; // "base", "esterna", "raccordo", "cordolo", "svasatura", "bordo",
                       // "bordoOffset", "naso", "nasoOffset"
    char lato;         // 'I' entry, 'U' exit, ' ' neither
    cad::Arc arco;
};

class Isola : public prova::ProvaMotore {
protected:
    void SetUp() override {
        ProvaMotore::SetUp();
        disegnaAnello();
    }

    // Arm `ramo` on an axis at 0 degrees: the entry side is y > 0.
    void disegna(const Parametri& p, int ramo = 1) {
        datiRamo(ramo);
        auto& d = stato().DatiRamo;
        d.LargAccesso[ramo] = p.accesso;
        d.LargStradaUscita[ramo] = p.stradaUscita;
        d.LargIsola[ramo] = p.isola;
        d.RaggioSmussoIsola[ramo] = p.smusso;
        d.OffsetIsola[ramo] = p.offset;
        par = p;
        ImpostaTagRamo(ramo);
        asseRadiale(ramo, 0);
        messaggi->clear();
        disegnaRamo(ramo);
    }

    // The arcs are told apart by their centres: the ring centre for the island
    // base arcs, one centre per side for kerb, flare (with edge and edge offset)
    // and nose (with its offset); a fillet has the fillet radius and a centre
    // of its own.
    std::vector<Arco> archi(const std::string& tag = "Ramo1") const {
        std::vector<cad::Arc> tutti;
        for (auto& e : su(conTag(tag), cad::EntityType::Arc, "ANULO_CAD_DISEGNO"))
            tutti.push_back(e.as<cad::Arc>());
        auto stessoCentro = [](const cad::Arc& a, const cad::Arc& b) {
            return distanza(a.Center(), b.Center()) < kTol;
        };
        const double xFine = 60; // the axis end, where the approach lines stand
        auto eSvasatura = [&](const cad::Arc& a) {
            if (a.Center().y > 0) return distanza(a.EndPoint(), {xFine, par.accesso, 0}) < kTol;
            return distanza(a.StartPoint(), {xFine, -par.stradaUscita, 0}) < kTol;
        };
        std::vector<Arco> out;
        for (const cad::Arc& a : tutti) {
            const char lato = a.Center().y > 0 ? 'I' : 'U';
            const double r = a.Radius();
            if (distanza(a.Center(), {0, 0, 0}) < kTol) {
                out.push_back({r == 20 ? "base" : "esterna", ' ', a});
                continue;
            }
            int compagni = 0;
            double svasatura = -1;
            bool menoOffset = false;
            for (const cad::Arc& b : tutti) {
                if (!stessoCentro(a, b)) continue;
                ++compagni;
                if (eSvasatura(b)) svasatura = b.Radius();
                if (std::fabs(b.Radius() - (r - par.offset)) < kTol) menoOffset = true;
            }
            const double larghezza = lato == 'I' ? par.accesso : par.stradaUscita;
            std::string ruolo;
            if (compagni == 1 && std::fabs(r - par.smusso) < kTol) {
                out.push_back({"raccordo", ' ', a});
                continue;
            }
            if (false)
                ;
            else if (eSvasatura(a))
                ruolo = "svasatura";
            else if (svasatura > 0 && std::fabs(r - svasatura - larghezza) < kTol)
                ruolo = "bordo";
            else if (svasatura > 0)
                ruolo = "bordoOffset";
            else if (std::fabs(distanza(a.Center(), {0, 0, 0}) - (20 + r)) < kTol)
                ruolo = "cordolo";
            else
                ruolo = menoOffset ? "nasoOffset" : "naso";
            out.push_back({ruolo, lato, a});
        }
        return out;
    }
    static std::vector<Arco> di(const std::vector<Arco>& v, const std::string& ruolo, char lato) {
        std::vector<Arco> o;
        for (const auto& a : v)
            if (a.ruolo == ruolo && a.lato == lato) o.push_back(a);
        return o;
    }
    // "ruolo lato" -> count.
    static std::map<std::string, int> conta(const std::vector<Arco>& v) {
        std::map<std::string, int> m;
        for (const auto& a : v)
            ++m[a.ruolo + (a.lato == ' ' ? "" : std::string(" ") + a.lato)];
        return m;
    }

    std::vector<cad::Hatch> retini(const std::string& nomeLayer) const {
        std::vector<cad::Hatch> v;
        for (auto& e : su(conTag("Ramo1"), cad::EntityType::Hatch, nomeLayer))
            v.push_back(e.as<cad::Hatch>());
        return v;
    }
    // The island outline the hatch was given, by role.
    std::map<std::string, int> contorno() const {
        const auto r = retini("ANULO_CAD_RETINO");
        EXPECT_EQ(r.size(), 1u);
        if (r.empty()) return {};
        const auto& loop = cad::geometryAs<cad::HatchData>(r[0].record().geometry).loops.at(0);
        std::vector<Arco> nel;
        for (const auto& a : archi())
            if (std::count(loop.sources.begin(), loop.sources.end(), a.arco.handleValue()))
                nel.push_back(a);
        EXPECT_EQ(nel.size(), loop.sources.size());
        return conta(nel);
    }

    // The fillet notices among the boxes shown (later steps may show their own).
    std::vector<os::ScriptedMessageBox::Shown> avvisiRaccordi() const {
        std::vector<os::ScriptedMessageBox::Shown> v;
        for (const auto& m : messaggi->shown())
            if (m.text.find("Impossibile eseguire i raccordi") != std::string::npos) v.push_back(m);
        return v;
    }

    Parametri par{};
};

const Parametri kNormale{3.5, 3.5, 8, 0.5, 0.5}; // entry case 1, exit case 2
const Parametri kDueNasi{2, 2, 8, 0.5, 0.5};     // both sides case 2
const Parametri kDueBordi{3.5, 5, 8, 0.5, 0.5};  // both sides case 1
const Parametri kSenzaRaccordi{2, 2, 8, 3, 0.5}; // fillets too large for the island

} // namespace

TEST_F(Isola, BordoENasoDiOgniLato) {
    // Case 1 keeps the edge and ends the nose at the edge's far end; case 2
    // drops the edge and ends the nose on the axis end, tangent to the axis.
    struct Caso {
        const char* nome;
        Parametri p;
        bool bordoIngresso, bordoUscita;
    };
    const Caso casi[] = {
        {"ingresso caso 1, uscita caso 2", kNormale, true, false},
        {"entrambi caso 2", kDueNasi, false, false},
        {"entrambi caso 1", kDueBordi, true, true},
    };
    const cad::Point T{60, 0, 0}; // axis end
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        disegna(c.p);
        ASSERT_FALSE(stato().StatoComando.bParametriErrati);
        const auto v = archi();
        const cad::Point K[2] = {{19.595917942, 4, 0}, {19.595917942, -4, 0}}; // corners I, U
        for (int i = 0; i < 2; ++i) {
            const char lato = i == 0 ? 'I' : 'U';
            SCOPED_TRACE(lato);
            const bool caso1 = i == 0 ? c.bordoIngresso : c.bordoUscita;
            const auto nasi = di(v, "naso", lato), bordi = di(v, "bordo", lato),
                       svas = di(v, "svasatura", lato);
            ASSERT_EQ(nasi.size(), 1u);
            ASSERT_EQ(svas.size(), 1u);
            const cad::Arc naso = nasi[0].arco, f = svas[0].arco;
            // The nose starts (entry) or ends (exit) on the island corner.
            const cad::Point suAngolo = i == 0 ? naso.StartPoint() : naso.EndPoint();
            const cad::Point altroCapo = i == 0 ? naso.EndPoint() : naso.StartPoint();
            EXPECT_NEAR(distanza(suAngolo, K[i]), 0, kTol);
            if (caso1) {
                ASSERT_EQ(bordi.size(), 1u);
                const cad::Arc b = bordi[0].arco;
                const double larghezza = i == 0 ? c.p.accesso : c.p.stradaUscita;
                EXPECT_NEAR(b.Radius(), f.Radius() + larghezza, 1e-9);
                EXPECT_NEAR(b.StartAngle(), f.StartAngle(), 1e-12);
                EXPECT_NEAR(b.EndAngle(), f.EndAngle(), 1e-12);
                // On the axis end at one end, meeting the nose at the other.
                EXPECT_NEAR(distanza(i == 0 ? b.EndPoint() : b.StartPoint(), T), 0, 1e-6);
                const cad::Point S = i == 0 ? b.StartPoint() : b.EndPoint();
                EXPECT_NEAR(distanza(altroCapo, S), 0, kTol);
                // Tangent there: the nose centre lies on the edge's radius through S.
                EXPECT_NEAR(distanza(naso.Center(), b.Center()),
                            std::fabs(b.Radius() - naso.Radius()), 1e-6);
                ASSERT_EQ(di(v, "bordoOffset", lato).size() + di(v, "nasoOffset", lato).size() >= 1,
                          true);
            } else {
                EXPECT_TRUE(bordi.empty());
                EXPECT_TRUE(di(v, "bordoOffset", lato).empty());
                EXPECT_NEAR(distanza(altroCapo, T), 0, kTol);
                // Tangent to the axis at its end: the centre lies square above T.
                EXPECT_NEAR(naso.Center().x, T.x, 1e-6);
                EXPECT_NEAR(std::fabs(naso.Center().y), naso.Radius(), 1e-6);
            }
        }
        // No nose construction line is left (the four on the construction
        // layer are the approach, exit-road and two width lines).
        EXPECT_EQ(su(conTag("Ramo1"), cad::EntityType::Line, "ANULO_CAD_COSTRUZIONI").size(), 4u);
        CancellaRotatoriaProgetto("Rotonda", 1, 1);
    }
}

TEST_F(Isola, TentativiDeiRaccordiEContorno) {
    // Which offset arcs the fillets keep decides the outline the hatch gets.
    struct Caso {
        const char* nome;
        Parametri p;
        std::map<std::string, int> contorno;
    };
    const Caso casi[] = {
        // No edge offset arcs: only the first tip attempt can hold.
        {"due nasi, sei elementi",
         kDueNasi,
         {{"esterna", 1}, {"nasoOffset I", 1}, {"nasoOffset U", 1}, {"raccordo", 3}}},
        // The noses miss each other: the tip joins the two edge offset arcs,
        // and both corners take the nose offsets.
        {"due bordi, otto elementi",
         kDueBordi,
         {{"esterna", 1},
          {"nasoOffset I", 1},
          {"bordoOffset I", 1},
          {"nasoOffset U", 1},
          {"bordoOffset U", 1},
          {"raccordo", 3}}},
        // The entry corner needs the edge offset: the entry nose offset goes.
        {"angolo d'ingresso al secondo tentativo, sette elementi",
         {5, 7, 12, 0.5, 1.5},
         {{"esterna", 1},
          {"bordoOffset I", 1},
          {"nasoOffset U", 1},
          {"bordoOffset U", 1},
          {"raccordo", 3}}},
        // Tip at the third attempt: the exit nose offset meets the entry edge offset.
        {"terzo tentativo, sette elementi",
         kNormale,
         {{"esterna", 1},
          {"nasoOffset I", 1},
          {"bordoOffset I", 1},
          {"nasoOffset U", 1},
          {"raccordo", 3}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        disegna(c.p);
        ASSERT_FALSE(stato().StatoComando.bParametriErrati);
        EXPECT_FALSE(stato().StatoComando.bErroreRaccordo);
        EXPECT_TRUE(avvisiRaccordi().empty());
        EXPECT_EQ(contorno(), c.contorno);
        // Offset arcs no fillet uses are gone, not merely left out of the outline:
        // the outline is the outer base arc, the three fillets and every offset arc.
        int offset = 0, nelContorno = 0;
        for (const auto& a : archi())
            offset += a.ruolo == "nasoOffset" || a.ruolo == "bordoOffset";
        for (const auto& [ruolo, n] : c.contorno)
            nelContorno += n;
        EXPECT_EQ(offset + 4, nelContorno);
        const auto r = retini("ANULO_CAD_RETINO");
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].PatternName(), "ANSI31");
        EXPECT_TRUE(r[0].AssociativeHatch());
        EXPECT_EQ(doc.ActiveLayer().Name(), "ANULO_CAD_COSTRUZIONI");
        CancellaRotatoriaProgetto("Rotonda", 1, 1);
    }
}

TEST_F(Isola, IlRaccordoTagliaInizioDelPrimoEFineDelSecondo) {
    // Tip of two edge offsets: the exit edge offset now starts, and the entry
    // edge offset ends, on the fillet's tangent points.
    disegna(kDueBordi);
    const auto v = archi();
    const auto bU = di(v, "bordoOffset", 'U'), bI = di(v, "bordoOffset", 'I');
    ASSERT_EQ(bU.size(), 1u);
    ASSERT_EQ(bI.size(), 1u);
    bool trovato = false;
    for (const auto& f : di(v, "raccordo", ' ')) {
        if (distanza(f.arco.StartPoint(), bU[0].arco.StartPoint()) < 1e-6) {
            trovato = true;
            EXPECT_NEAR(distanza(f.arco.EndPoint(), bI[0].arco.EndPoint()), 0, 1e-6);
            EXPECT_NEAR(f.arco.Radius(), 0.5, 1e-12);
        }
    }
    EXPECT_TRUE(trovato);
}

TEST_F(Isola, ScalaDelRetinoDaMeasurement) {
    for (std::int16_t m : {std::int16_t(1), std::int16_t(0)}) {
        SCOPED_TRACE(m);
        doc.SetVariable("MEASUREMENT", cad::Value(m));
        disegna(kNormale);
        const auto r = retini("ANULO_CAD_RETINO");
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].PatternScale(), m == 1 ? 0.2 : 3.0);
        // The visibility hatch keeps its own scale.
        const auto v = retini("ANULO_CAD_VISIBILITA");
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].PatternScale(), 0.2);
        CancellaRotatoriaProgetto("Rotonda", 1, 1);
    }
}

TEST_F(Isola, RaccordiImpossibiliLIsolaSparisceEIlRamoProsegue) {
    stato().DatiRamo.NomeRamo[3] = "C";
    p3.ramo = 3;
    disegna(kSenzaRaccordi, 3);
    const auto avvisi = avvisiRaccordi();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_EQ(avvisi[0].text,
              "[Ramo 3]: Impossibile eseguire i raccordi, l'isola spartitraffico non verrà "
              "disegnata.");
    EXPECT_EQ(avvisi[0].flags, 4144);
    EXPECT_EQ(avvisi[0].title, " Informazione");
    EXPECT_FALSE(stato().StatoComando.bParametriErrati);
    EXPECT_TRUE(stato().StatoComando.bErroreRaccordo);
    // Neither offsets, fillets, outer base arc nor hatch; the base arc, edges and
    // noses stay.
    const auto c = conta(archi("Ramo3"));
    for (const char* via :
         {"esterna", "raccordo", "nasoOffset I", "nasoOffset U", "bordoOffset I", "bordoOffset U"})
        EXPECT_EQ(c.count(via), 0u) << via;
    EXPECT_EQ(c.at("base"), 1);
    EXPECT_EQ(c.at("naso I"), 1);
    EXPECT_EQ(c.at("naso U"), 1);
    const auto tag3 = conTag("Ramo3");
    EXPECT_TRUE(su(tag3, cad::EntityType::Hatch, "ANULO_CAD_RETINO").empty());
    // The arm went on: shoulders, triangles, visibility, record.
    EXPECT_EQ(su(tag3, cad::EntityType::Arc, "ANULO_CAD_BANCHINA").size(), 4u);
    EXPECT_FALSE(su(tag3, cad::EntityType::BlockReference, "ANULO_CAD_Segnaletica").empty());
    EXPECT_EQ(su(tag3, cad::EntityType::Hatch, "ANULO_CAD_VISIBILITA").size(), 1u);
    EXPECT_GT(stato().EntitaAnello.CerchioEsterno.GetXData("").values.size(), 2u);
    // No trial arc of any attempt is left (they are drawn on the active layer).
    EXPECT_TRUE(su(tag3, cad::EntityType::Arc, "ANULO_CAD_COSTRUZIONI").empty());
    EXPECT_TRUE(conTag("").empty());
}

TEST_F(Isola, IlRetinoCheFallisceRiportaIlLayerDiCostruzione) {
    // The temporary layer locked: the island hatch gets no boundary and the arm
    // ends there, yet the construction layer is current again.
    doc.ActiveLayer(doc.Layers().Item("0"));
    doc.Layers().Item("ANULO_CAD_TEMP").Lock(true);
    disegna(kNormale);
    EXPECT_TRUE(stato().StatoComando.bParametriErrati);
    EXPECT_EQ(doc.ActiveLayer().Name(), "ANULO_CAD_COSTRUZIONI");
    EXPECT_TRUE(retini("ANULO_CAD_RETINO").empty());
    doc.Layers().Item("ANULO_CAD_TEMP").Lock(false);
    CancellaRotatoriaProgetto("Rotonda", 1, 1);

    // No island hatch to make: the visibility hatch is refused under its own
    // trap, the arm goes on to its end and the layer is back all the same.
    stato().StatoComando.bParametriErrati = false;
    doc.ActiveLayer(doc.Layers().Item("0"));
    doc.Layers().Item("ANULO_CAD_TEMP").Lock(true);
    disegna(kSenzaRaccordi);
    EXPECT_FALSE(stato().StatoComando.bParametriErrati);
    EXPECT_EQ(doc.ActiveLayer().Name(), "ANULO_CAD_COSTRUZIONI");
    EXPECT_TRUE(retini("ANULO_CAD_VISIBILITA").empty());
    EXPECT_EQ(su(conTag("Ramo1"), cad::EntityType::Line, "ANULO_CAD_VISIBILITA").size(), 5u);
    doc.Layers().Item("ANULO_CAD_TEMP").Lock(false);
}

// RaccordoArchi on its own, on arcs of a plain figure.
class Raccordo : public prova::ProvaMotore {
protected:
    cad::Arc arco(cad::Point c, double r, double daGradi, double aGradi) {
        return doc.ModelSpace().AddArc(c, r, daGradi * prova::kPi / 180, aGradi * prova::kPi / 180);
    }
};

TEST_F(Raccordo, TangenteAiDueArchiETagliaGliEstremi) {
    ImpostaTagRamo(2);
    // Two quarter-ish arcs 10 apart; trial radii 6 meet at (5, -sqrt 11) first.
    cad::Arc primo = arco({0, 0, 0}, 4, -90, 90), secondo = arco({10, 0, 0}, 4, 90, 270);
    const int prima = doc.ModelSpace().Count();
    cad::Arc f = RaccordoArchi(primo, secondo, 2);
    EXPECT_FALSE(stato().StatoComando.bErroreRaccordo);
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(doc.ModelSpace().Count(), prima + 1); // the fillet; both trial arcs gone
    EXPECT_NEAR(f.Center().x, 5, 1e-9);
    EXPECT_NEAR(f.Center().y, -std::sqrt(11.0), 1e-9);
    EXPECT_EQ(f.Radius(), 2);
    EXPECT_EQ(f.Layer(), "ANULO_CAD_DISEGNO");
    EXPECT_EQ(prova::tagDi(f), "Ramo2");
    // Tangent from outside: each end of the fillet is the trimmed end of an arc.
    EXPECT_NEAR(distanza(f.StartPoint(), primo.StartPoint()), 0, 1e-9);
    EXPECT_NEAR(distanza(f.EndPoint(), secondo.EndPoint()), 0, 1e-9);
    EXPECT_NEAR(distanza(primo.StartPoint(), {0, 0, 0}), 4, 1e-9);
    EXPECT_NEAR(distanza(f.StartPoint(), {0, 0, 0}) + 2, 6, 1e-9);
    // The other ends did not move.
    EXPECT_NEAR(primo.EndAngle(), prova::kPi / 2, 1e-12);
    EXPECT_NEAR(secondo.StartAngle(), prova::kPi / 2, 1e-12);
}

TEST_F(Raccordo, SenzaRaccordoNienteResta) {
    struct Caso {
        const char* nome;
        bool primoVuoto;
        double r;
    };
    // Trial arcs of radius 4.5 each, 10 apart: they do not meet.
    const Caso casi[] = {{"archi lontani", false, 0.5}, {"primo arco vuoto", true, 2}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        cad::Arc primo = c.primoVuoto ? cad::Arc{} : arco({0, 0, 0}, 4, -90, 90);
        cad::Arc secondo = arco({10, 0, 0}, 4, 90, 270);
        const int prima = doc.ModelSpace().Count();
        stato().StatoComando.bErroreRaccordo = false;
        const cad::Arc f = RaccordoArchi(primo, secondo, c.r);
        EXPECT_TRUE(stato().StatoComando.bErroreRaccordo);
        EXPECT_TRUE(f.isNull());
        EXPECT_EQ(doc.ModelSpace().Count(), prima);
        EXPECT_NEAR(secondo.StartAngle(), prova::kPi / 2, 1e-12);
        EXPECT_NEAR(secondo.EndAngle(), 3 * prova::kPi / 2, 1e-12);
        if (!c.primoVuoto) {
            EXPECT_NEAR(primo.StartAngle(), 3 * prova::kPi / 2, 1e-12);
        }
    }
}

TEST_F(Raccordo, UnRaccordoCheNonSiPuoTagliareNonEUnRaccordo) {
    // The second arc lies on a locked layer: the fillet is drawn but the arc
    // cannot be trimmed. That is a failure, and the half-made fillet goes.
    doc.Layers().Add("BLOCCATO");
    cad::Arc primo = arco({0, 0, 0}, 4, -90, 90), secondo = arco({10, 0, 0}, 4, 90, 270);
    secondo.Layer("BLOCCATO");
    doc.Layers().Item("BLOCCATO").Lock(true);
    const int prima = doc.ModelSpace().Count();
    const cad::Arc f = RaccordoArchi(primo, secondo, 2);
    EXPECT_TRUE(stato().StatoComando.bErroreRaccordo);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(doc.ModelSpace().Count(), prima);
    EXPECT_NEAR(primo.StartAngle(), 3 * prova::kPi / 2, 1e-12);
}
