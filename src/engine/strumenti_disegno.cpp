/*
 * Reaches the host drawing and does the small sums the arm steps rely on. Model space and the
 * utility object are both fetched through disegno(), so a missing drawing surfaces as ErroreHost
 * at first use. Geometry that does not exist is told in two ways: primoPunto throws, while
 * RaggioSvasatura returns an empty optional the caller must test.
 */
#include "engine/strumenti_disegno.h"

#include "data/cls_qix_2013.h"
#include "data/layer_sistema.h"
#include "data/stato.h"
#include "data/tag_entita.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace anulo::motore {

cad::Document disegno() {
    cad::Document d = stato().SessioneCAD.AcadDoc;
    if (d.isNull()) throw cad::ErroreHost("nessun disegno attivo", cad::ErroreHost::Kind::Failed);
    return d;
}

cad::Block spazioModello() {
    return disegno().ModelSpace();
}

cad::Utility utilita() {
    return disegno().Utility();
}

double Gtr(double gradi) {
    return ClsQix().Gtr(gradi);
}

bool PuntaADestra(double angolo) {
    const double d = std::fabs(angolo - Gtr(180));
    return d > Gtr(90) && d < Gtr(270);
}

cad::Point primoPunto(const cad::PointArray& punti) {
    if (punti.size() < 3) throw ErroreCalcolo("intersezione mancante");
    return {punti[0], punti[1], punti[2]};
}

std::optional<double> RaggioSvasatura(double a, double b, double R1) {
    // A circle this close to the road line touches it: the formula would divide by zero.
    constexpr double kTolleranzaTangenza = 1e-9;
    if (std::fabs(R1 - b) <= kTolleranzaTangenza * std::max(1.0, R1)) return std::nullopt;
    // With a = 8, b = 6 and R1 = 10 this gives (160 - 100) / 8 = 7.5, positive because R1 exceeds
    // b.
    const double r2 = (2 * a * R1 - (a * a + b * b)) / (2 * (R1 - b));
    if (!std::isfinite(r2) || std::fabs(r2) <= kTolleranzaTangenza) return std::nullopt;
    return r2;
}

void Marca(cad::Entity& entita, const char* nomeLayer) {
    AttaccaTag(entita);
    entita.Layer(nomeLayer);
}

RitornoACostruzioni::~RitornoACostruzioni() {
    try {
        doc_.ActiveLayer(doc_.Layers().Item(layer::Costruzioni));
    } catch (const cad::ErroreHost&) {
        // a destructor has nowhere to report it
    }
}

std::string TestoInvariante(double valore) {
    char buf[512];
    // Without a precision argument the digits are the shortest that read back as the same double;
    // fixed notation can run past 300 characters, hence the large buffer.
    auto r = std::to_chars(buf, buf + sizeof buf, valore, std::chars_format::fixed);
    std::string s(buf, r.ptr);
    return valore < 0 ? s : " " + s;
}

} // namespace anulo::motore
