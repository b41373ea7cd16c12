/*
 * Moves the sign options between the settings and the window's boxes: reading repairs each key on
 * its own, writing checks both numbers before it stores a key, and the spin step works on the
 * box's text alone.
 */
#include "signs/opzioni_segnaletica.h"

#include "data/numeri.h"

#include <algorithm>

namespace anulo {

namespace {

std::string inLocale(const Impostazione& i) {
    const auto n = LeggiNumero(LeggiImpostazione(i));
    return n && *n > 0 ? TestoNumero(*n) : std::string(i.predefinito);
}

std::optional<std::string> conPunto(const std::string& testo) {
    const auto n = LeggiNumero(testo);
    if (!n || *n <= 0) return std::nullopt;
    std::string t = TestoNumero(*n);
    // Where the locale's form already has a point there is nothing to replace.
    std::replace(t.begin(), t.end(), ',', '.');
    return t;
}

} // namespace

OpzioniSegnale LeggiOpzioniSegnale() {
    OpzioniSegnale o;
    const std::string m = LeggiImpostazione(imp::ModelloLeader);
    if (m == "1" || m == "2" || m == "3" || m == "4") o.modello = m;
    o.htesto = inLocale(imp::Htesto);
    o.scala = inLocale(imp::ScalaSimbolo);
    return o;
}

bool ScriviOpzioniSegnale(const OpzioniSegnale& o) {
    const auto h = conPunto(o.htesto);
    const auto s = conPunto(o.scala);
    if (!h || !s) return false;
    return ScriviImpostazione(imp::ModelloLeader, o.modello) &&
           ScriviImpostazione(imp::Htesto, *h) && ScriviImpostazione(imp::ScalaSimbolo, *s);
}

std::optional<std::string> PassoSpin(const std::string& testo, double passo) {
    const auto n = LeggiNumero(testo);
    if (!n) return std::nullopt;
    const double r = *n + passo;
    // A result out of range takes the nearer limit: 1.5 with a step of -1 gives "1", 99.5 with a
    // step of 1 gives "100".
    if (r < 1) return std::string("1");
    if (r > 100) return std::string("100");
    return TestoNumero(r);
}

} // namespace anulo
