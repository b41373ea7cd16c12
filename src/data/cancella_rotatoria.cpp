#include "data/cancella_rotatoria.h"

#include "data/pagine.h"
#include "data/servizi_host.h"
#include "data/stato.h"
#include "data/tag_entita.h"

#include <vector>

namespace anulo {

namespace {

const char* kLayerBackup = "ANULO_CAD_BAK";

bool IniziaCon(const std::string& s, const std::string& prefisso) { return s.compare(0, prefisso.size(), prefisso) == 0; }

bool FinisceCon(const std::string& s, const std::string& fine) {
    return s.size() >= fine.size() && s.compare(s.size() - fine.size(), fine.size(), fine) == 0;
}

bool TestoUguale(const cad::Value& v, const std::string& testo) { return v.isString() && v.asString() == testo; }

// The tags that follow the project's application in the list: v(1) when v(0)
// is it, else (in the searched modes) the value after every occurrence of it.
std::vector<std::string> TagDelProgetto(const std::vector<cad::Value>& v, const std::string& app, bool cerca) {
    std::vector<std::string> tag;
    if (v.empty()) return tag;
    if (TestoUguale(v[0], app)) {
        if (v.size() > 1) tag.push_back(v[1].toString());
        return tag;
    }
    if (!cerca) return tag;
    for (std::size_t j = 1; j + 1 < v.size(); ++j)
        if (TestoUguale(v[j], app)) tag.push_back(v[j + 1].toString());
    return tag;
}

bool DaCancellare(int modo, int ramo, const cad::Entity& e, const std::vector<cad::Value>& v,
                  const std::string& app) {
    const std::string tagRamo = "Ramo" + std::to_string(modo);
    switch (modo) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7:
        for (const auto& t : TagDelProgetto(v, app, true))
            if (IniziaCon(t, tagRamo)) return true;
        return false;
    case 8:
        return v[0].isString() && IniziaCon(v[0].asString(), "AnuloCAD");
    case 9:
        return !TagDelProgetto(v, app, true).empty() && e.Layer() != kLayerBackup;
    case 10:
        for (const auto& t : TagDelProgetto(v, app, true))
            if (IniziaCon(t, "Ramo") && !FinisceCon(t, "AsseRamo")) return e.Layer() != kLayerBackup;
        return false;
    case 11: {
        auto t = TagDelProgetto(v, app, false);
        return !t.empty() && !IniziaCon(t[0], "Ramo");
    }
    case 12: {
        auto t = TagDelProgetto(v, app, false);
        return !t.empty() && IniziaCon(t[0], "Ramo" + std::to_string(ramo)) && FinisceCon(t[0], "AsseRamo") &&
               e.ObjectName() == "AcDbText";
    }
    default:
        return false;
    }
}

// The walk the eraser, the count and the list make: the entities the mode takes,
// erased, or only counted and put in `trovate` when given.
int PercorriRotatoria(const std::string& nomeProgetto, int modo, int ramo, bool cancella,
                      std::vector<cad::Entity>* elenco = nullptr) {
    const bool testi = stato().StatoComando.bCancellaTesti;
    const std::vector<std::int16_t> codici{0, 8};
    const std::vector<cad::Value> valori{
        cad::Value(testi ? "Line,Arc,Circle,Dimension,Hatch,Text,Insert" : "Line,Arc,Circle,Dimension,Hatch,Insert"),
        cad::Value("ANULO_CAD_*")};
    cad::SelectionSet insieme = CreaSelectionSet("CancellaRotatoria");
    insieme.Clear();
    insieme.Select(5, {}, {}, codici, valori);
    if (insieme.Count() == 0) return 0;
    int trovate = 0;
    const std::string app = ApplicazioneProgetto(nomeProgetto);
    // Modes 8 and 11 hand a failure to the caller; the others pass over it.
    const bool fermaSuErrore = modo == 8 || modo == 11;
    for (int i = 0; i < insieme.Count(); ++i) {
        try {
            cad::Entity e = insieme.Item(i);
            const cad::XData dati = e.GetXData("");
            if (dati.empty() || !DaCancellare(modo, ramo, e, dati.values, app)) continue;
            ++trovate;
            if (elenco) elenco->push_back(e);
            if (!cancella) continue;
            e.Delete();
            // The erased entity left the set and the next one took its place. A
            // refused delete (a locked layer) leaves it there: go past it.
            --i;
        } catch (const cad::ErroreHost&) {
            if (fermaSuErrore) throw;
        }
    }
    insieme.Clear();
    return trovate;
}

} // namespace

void CancellaRotatoriaProgetto(const std::string& nomeProgetto, int modo, int ramo) {
    PercorriRotatoria(nomeProgetto, modo, ramo, true);
}

std::vector<cad::Entity> EntitaDaCancellare(const std::string& nomeProgetto, int modo, int ramo) {
    std::vector<cad::Entity> elenco;
    PercorriRotatoria(nomeProgetto, modo, ramo, false, &elenco);
    return elenco;
}

bool RotatoriaNelDisegno(const std::string& nomeProgetto) {
    return PercorriRotatoria(nomeProgetto, 9, 0, false) > 0;
}

void CancellaRotatoria(int modo, int ramo) { CancellaRotatoriaProgetto(pagineProgetto().nomeProgetto(), modo, ramo); }

void CancellaRotatoria_MODIFICA(int modo, int ramo) {
    CancellaRotatoriaProgetto(pagineModifica().nomeProgetto(), modo, ramo);
}

} // namespace anulo
