// The group codes of each entity the drawing database knows, declared once: the
// reader, the writer and the round-trip tests all walk these tables, so a field
// cannot be written and forgotten on read. Hatch loops, pattern lines and leader
// vertices repeat and are handled beside the tables (dxf_reader/dxf_writer).
#pragma once

#include "platform/cad/dxf_tags.h"
#include "platform/cad/entity.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace cad::dxf {

// Values the writer works out (a measurement, a span, a total) from values near
// the end of the double range would overflow; the reader refuses infinities, so
// they stop at the largest double.
inline double bounded(double v) {
    constexpr double top = std::numeric_limits<double>::max();
    return std::isnan(v) ? 0.0 : std::clamp(v, -top, top);
}

enum class Tipo : std::uint8_t {
    Marcatore, // 100 subclass marker: written, skipped on read
    Reale,
    Angolo, // radians in the model, degrees in the file
    Intero,
    Testo,
    Punto,          // codice, codice + 10, codice + 20
    Codificato,     // an integer the model holds in another form
    RealeCalcolato, // written for other programs, worked out again on read
    PuntoCalcolato,
    Predefinito, // a DXF field the model has no place for: read only at its default
    Ignorato,    // accepted with any value, never written by the table
};

template <class D> struct Campo {
    std::int16_t codice = 0;
    Tipo tipo = Tipo::Reale;
    double D::*reale = nullptr;
    Point D::*punto = nullptr;
    std::string D::*testo = nullptr;
    Name D::*nome = nullptr; // a text held as a name (a block's)
    int D::*intero = nullptr;
    const char* marcatore = nullptr;
    int (*codifica)(const D&) = nullptr;
    bool (*decodifica)(D&, int) = nullptr; // false: the model cannot hold the value
    double (*calcolaReale)(const D&) = nullptr;
    Point (*calcolaPunto)(const D&) = nullptr;
    double predefinito = 0;
    bool scriviPredefinito = false;     // other programs expect it even at its default
    bool (*quando)(const D&) = nullptr; // written only when it holds
};

template <class D> constexpr Campo<D> marcatore(const char* m) {
    Campo<D> c;
    c.codice = 100;
    c.tipo = Tipo::Marcatore;
    c.marcatore = m;
    return c;
}
template <class D>
constexpr Campo<D> reale(std::int16_t code, double D::*m, bool (*quando)(const D&) = nullptr) {
    Campo<D> c;
    c.codice = code;
    c.tipo = Tipo::Reale;
    c.reale = m;
    c.quando = quando;
    return c;
}
template <class D>
constexpr Campo<D> angolo(std::int16_t code, double D::*m, bool (*quando)(const D&) = nullptr) {
    Campo<D> c;
    c.codice = code;
    c.tipo = Tipo::Angolo;
    c.reale = m;
    c.quando = quando;
    return c;
}
template <class D> constexpr Campo<D> intero(std::int16_t code, int D::*m) {
    Campo<D> c;
    c.codice = code;
    c.tipo = Tipo::Intero;
    c.intero = m;
    return c;
}
template <class D>
constexpr Campo<D> testo(std::int16_t code, std::string D::*m, bool (*quando)(const D&) = nullptr) {
    Campo<D> c;
    c.codice = code;
    c.tipo = Tipo::Testo;
    c.testo = m;
    c.quando = quando;
    return c;
}
template <class D> constexpr Campo<D> testo(std::int16_t code, Name D::*m) {
    Campo<D> c;
    c.codice = code;
    c.tipo = Tipo::Testo;
    c.nome = m;
    return c;
}
template <class D>
constexpr Campo<D> punto(std::int16_t code, Point D::*m, bool (*quando)(const D&) = nullptr) {
    Campo<D> c;
    c.codice = code;
    c.tipo = Tipo::Punto;
    c.punto = m;
    c.quando = quando;
    return c;
}
template <class D>
constexpr Campo<D> codificato(std::int16_t code, int (*enc)(const D&), bool (*dec)(D&, int)) {
    Campo<D> c;
    c.codice = code;
    c.tipo = Tipo::Codificato;
    c.codifica = enc;
    c.decodifica = dec;
    return c;
}
template <class D> constexpr Campo<D> realeCalcolato(std::int16_t code, double (*f)(const D&)) {
    Campo<D> c;
    c.codice = code;
    c.tipo = Tipo::RealeCalcolato;
    c.calcolaReale = f;
    return c;
}
template <class D> constexpr Campo<D> puntoCalcolato(std::int16_t code, Point (*f)(const D&)) {
    Campo<D> c;
    c.codice = code;
    c.tipo = Tipo::PuntoCalcolato;
    c.calcolaPunto = f;
    return c;
}
template <class D>
constexpr Campo<D> predefinito(std::int16_t code, double value, bool scrivi = false,
                               bool (*quando)(const D&) = nullptr) {
    Campo<D> c;
    c.codice = code;
    c.tipo = Tipo::Predefinito;
    c.predefinito = value;
    c.scriviPredefinito = scrivi;
    c.quando = quando;
    return c;
}
template <class D> constexpr Campo<D> ignorato(std::int16_t code) {
    Campo<D> c;
    c.codice = code;
    c.tipo = Tipo::Ignorato;
    return c;
}

// ---- text alignment: the host's 0..14 as the pair of DXF 72 and 73 ------------------

inline constexpr int kAllineaOrizz[15] = {0, 1, 2, 3, 4, 5, 0, 1, 2, 0, 1, 2, 0, 1, 2};
inline constexpr int kAllineaVert[15] = {0, 0, 0, 0, 0, 0, 3, 3, 3, 2, 2, 2, 1, 1, 1};

inline bool allineamento(TextData& t, int h, int v) {
    for (int i = 0; i < 15; ++i)
        if (kAllineaOrizz[i] == h && kAllineaVert[i] == v) {
            t.alignment = i;
            return true;
        }
    return false;
}
inline int orizz(const TextData& t) {
    return kAllineaOrizz[t.alignment < 0 || t.alignment > 14 ? 0 : t.alignment];
}
inline bool allineato(const TextData& t) {
    return t.alignment != 0;
} // left text has no second point
inline int vert(const TextData& t) {
    return kAllineaVert[t.alignment < 0 || t.alignment > 14 ? 0 : t.alignment];
}

// ---- tables -------------------------------------------------------------------------

// Fields every planar entity has in DXF and the model leaves at their default.
#define ANULO_DXF_PIANO(D)                                                                         \
    predefinito<D>(39, 0), predefinito<D>(210, 0), predefinito<D>(220, 0), predefinito<D>(230, 1)

inline constexpr Campo<LineData> kLine[] = {
    marcatore<LineData>("AcDbLine"),
    punto(10, &LineData::start),
    punto(11, &LineData::end),
    ANULO_DXF_PIANO(LineData),
};

inline constexpr Campo<CircleData> kCircle[] = {
    marcatore<CircleData>("AcDbCircle"),
    punto(10, &CircleData::center),
    reale(40, &CircleData::radius),
    ANULO_DXF_PIANO(CircleData),
};

inline constexpr Campo<ArcData> kArc[] = {
    marcatore<ArcData>("AcDbCircle"), punto(10, &ArcData::center),
    reale(40, &ArcData::radius),      ANULO_DXF_PIANO(ArcData),
    marcatore<ArcData>("AcDbArc"),    angolo(50, &ArcData::startAngle),
    angolo(51, &ArcData::endAngle),
};

inline constexpr Campo<TextData> kText[] = {
    marcatore<TextData>("AcDbText"),
    punto(10, &TextData::insertionPoint),
    reale(40, &TextData::height),
    testo(1, &TextData::text),
    angolo(50, &TextData::rotation),
    reale(41, &TextData::widthFactor),
    angolo(51, &TextData::obliqueAngle),
    testo(7, &TextData::styleName),
    predefinito<TextData>(71, 0),
    codificato<TextData>(
        72, [](const TextData& t) { return orizz(t); },
        [](TextData& t, int h) { return allineamento(t, h, vert(t)); }),
    punto(11, &TextData::alignmentPoint, allineato),
    ANULO_DXF_PIANO(TextData),
    marcatore<TextData>("AcDbText"),
    codificato<TextData>(
        73, [](const TextData& t) { return vert(t); },
        [](TextData& t, int v) { return allineamento(t, orizz(t), v); }),
};

inline constexpr Campo<BlockReferenceData> kInsert[] = {
    marcatore<BlockReferenceData>("AcDbBlockReference"),
    ignorato<BlockReferenceData>(66), // attributes follow: the writer knows from the kept tags
    testo(2, &BlockReferenceData::name),
    punto(10, &BlockReferenceData::insertionPoint),
    reale(41, &BlockReferenceData::xScale),
    reale(42, &BlockReferenceData::yScale),
    reale(43, &BlockReferenceData::zScale),
    angolo(50, &BlockReferenceData::rotation),
    predefinito<BlockReferenceData>(70, 1),
    predefinito<BlockReferenceData>(71, 1),
    predefinito<BlockReferenceData>(44, 0),
    predefinito<BlockReferenceData>(45, 0),
    predefinito<BlockReferenceData>(210, 0),
    predefinito<BlockReferenceData>(220, 0),
    predefinito<BlockReferenceData>(230, 1),
};

// Dimensions: what the four kinds share, then each kind's own points. The block
// name (2) is the one the writer chose; on read it names the block that shows the
// dimension in the file.
Point puntoLineaQuota(
    const DimensionData& d); // aligned: on the dimension line, by the second point
double misuraAllineata(const DimensionData& d);
double misuraAngolare(const DimensionData& d);
double misuraRaggio(const DimensionData& d);

inline bool conTesto(const DimensionData& d) {
    return !d.textOverride.empty();
}
inline bool tipoQuota(int v, int tipo) {
    return (v & 7) == tipo && (v & ~(7 | 32 | 128)) == 0;
}

#define ANULO_DXF_QUOTA_TESTA()                                                                    \
    marcatore<DimensionData>("AcDbDimension"), predefinito<DimensionData>(280, 0),                 \
        testo(2, &DimensionData::geometryBlock)
#define ANULO_DXF_QUOTA_CODA(TIPO, MISURA)                                                         \
    punto(11, &DimensionData::textPosition),                                                       \
        codificato<DimensionData>(                                                                 \
            70, [](const DimensionData&) { return TIPO | 32 | 128; },                              \
            [](DimensionData&, int v) { return tipoQuota(v, TIPO); }),                             \
        predefinito<DimensionData>(71, 5, true), predefinito<DimensionData>(72, 1),                \
        predefinito<DimensionData>(41, 1), realeCalcolato<DimensionData>(42, MISURA),              \
        testo(1, &DimensionData::textOverride, conTesto), predefinito<DimensionData>(53, 0),       \
        predefinito<DimensionData>(51, 0), predefinito<DimensionData>(210, 0),                     \
        predefinito<DimensionData>(220, 0), predefinito<DimensionData>(230, 1),                    \
        testo(3, &DimensionData::styleName)

inline constexpr Campo<DimensionData> kDimAligned[] = {
    ANULO_DXF_QUOTA_TESTA(),
    puntoCalcolato<DimensionData>(10, puntoLineaQuota),
    ANULO_DXF_QUOTA_CODA(1, misuraAllineata),
    marcatore<DimensionData>("AcDbAlignedDimension"),
    punto(13, &DimensionData::extLine1),
    punto(14, &DimensionData::extLine2),
    predefinito<DimensionData>(50, 0),
    predefinito<DimensionData>(52, 0),
};

inline constexpr Campo<DimensionData> kDimAngular[] = {
    ANULO_DXF_QUOTA_TESTA(),
    puntoCalcolato<DimensionData>(10, [](const DimensionData& d) { return d.textPosition; }),
    ANULO_DXF_QUOTA_CODA(5, misuraAngolare),
    marcatore<DimensionData>("AcDb3PointAngularDimension"),
    punto(13, &DimensionData::extLine1),
    punto(14, &DimensionData::extLine2),
    punto(15, &DimensionData::vertex),
};

inline constexpr Campo<DimensionData> kDimRadial[] = {
    ANULO_DXF_QUOTA_TESTA(),
    punto(10, &DimensionData::center),
    ANULO_DXF_QUOTA_CODA(4, misuraRaggio),
    marcatore<DimensionData>("AcDbRadialDimension"),
    punto(15, &DimensionData::chordPoint),
    reale(40, &DimensionData::leaderLength),
};

// Diametric: the model keeps the first chord point in `center`, the far one in
// `chordPoint`.
inline constexpr Campo<DimensionData> kDimDiametric[] = {
    ANULO_DXF_QUOTA_TESTA(),
    punto(10, &DimensionData::chordPoint),
    ANULO_DXF_QUOTA_CODA(3, misuraRaggio),
    marcatore<DimensionData>("AcDbDiametricDimension"),
    punto(15, &DimensionData::center),
    reale(40, &DimensionData::leaderLength),
};

// Leader: 0 straight, 1 spline, 2 straight with arrow, 3 spline with arrow. The
// creation flag (73, from the annotation), the vertices (76, 10...) and the
// annotation (340) come between the three parts.
inline constexpr Campo<LeaderData> kLeaderHead[] = {
    marcatore<LeaderData>("AcDbLeader"),
    testo(3, &LeaderData::styleName),
    codificato<LeaderData>(
        71, [](const LeaderData& l) { return l.type >= 2 ? 1 : 0; },
        [](LeaderData& l, int v) {
            l.type = (l.type & 1) | (v ? 2 : 0);
            return v == 0 || v == 1;
        }),
    codificato<LeaderData>(
        72, [](const LeaderData& l) { return l.type & 1; },
        [](LeaderData& l, int v) {
            l.type = (l.type & 2) | (v ? 1 : 0);
            return v == 0 || v == 1;
        }),
};
inline constexpr Campo<LeaderData> kLeaderMid[] = {
    predefinito<LeaderData>(74, 0, true),
    predefinito<LeaderData>(75, 0, true),
    predefinito<LeaderData>(40, 0),
    predefinito<LeaderData>(41, 0),
};
inline constexpr Campo<LeaderData> kLeaderTail[] = {
    predefinito<LeaderData>(77, 256), predefinito<LeaderData>(210, 0),
    predefinito<LeaderData>(220, 0),  predefinito<LeaderData>(230, 1),
    predefinito<LeaderData>(211, 1),  predefinito<LeaderData>(221, 0),
    predefinito<LeaderData>(231, 0),  predefinito<LeaderData>(212, 0),
    predefinito<LeaderData>(222, 0),  predefinito<LeaderData>(232, 0),
    predefinito<LeaderData>(213, 0),  predefinito<LeaderData>(223, 0),
    predefinito<LeaderData>(233, 0),
};

// Hatch: the head before the boundary loops (91...) and the tail before the
// pattern lines (78...).
inline constexpr Campo<HatchData> kHatchHead[] = {
    marcatore<HatchData>("AcDbHatch"),
    predefinito<HatchData>(10, 0, true),
    predefinito<HatchData>(20, 0, true),
    predefinito<HatchData>(30, 0, true),
    predefinito<HatchData>(210, 0, true),
    predefinito<HatchData>(220, 0, true),
    predefinito<HatchData>(230, 1, true),
    testo(2, &HatchData::patternName),
    codificato<HatchData>(
        70, [](const HatchData& h) { return h.patternName == "SOLID" ? 1 : 0; },
        [](HatchData& h, int v) { return v == (h.patternName == "SOLID" ? 1 : 0); }),
    codificato<HatchData>(
        71, [](const HatchData& h) { return h.associative ? 1 : 0; },
        [](HatchData& h, int v) {
            h.associative = v != 0;
            return v == 0 || v == 1;
        }),
};

inline bool hatchConLinee(const HatchData& h) {
    return h.patternName != "SOLID";
}

inline constexpr Campo<HatchData> kHatchTail[] = {
    predefinito<HatchData>(75, 0, true),
    intero(76, &HatchData::patternType),
    angolo(52, &HatchData::patternAngle, hatchConLinee),
    reale(41, &HatchData::patternScale, hatchConLinee),
    predefinito<HatchData>(77, 0, true, hatchConLinee),
};

#undef ANULO_DXF_PIANO
#undef ANULO_DXF_QUOTA_TESTA
#undef ANULO_DXF_QUOTA_CODA

// ---- walking a table ---------------------------------------------------------------

enum class Esito { Letto, Sconosciuto, NonRappresentabile };

// Fields met so far, three marks per field (one per axis of a point).
using Visti = std::bitset<128>;

// Applies one tag to the data. A field met twice is something the model cannot hold.
template <class D>
Esito leggiCampo(std::span<const Campo<D>> tab, D& d, const Tag& t, const TagReader& in,
                 Visti& visti) {
    for (std::size_t i = 0; i < tab.size(); ++i) {
        const Campo<D>& c = tab[i];
        int asse = 0;
        if (c.tipo == Tipo::Punto || c.tipo == Tipo::PuntoCalcolato) {
            if (t.code != c.codice && t.code != c.codice + 10 && t.code != c.codice + 20) continue;
            asse = (t.code - c.codice) / 10;
        } else if (t.code != c.codice || c.tipo == Tipo::Marcatore) {
            continue;
        }
        const std::size_t bit = i * 3 + static_cast<std::size_t>(asse);
        if (visti.test(bit)) return Esito::NonRappresentabile;
        visti.set(bit);
        switch (c.tipo) {
        case Tipo::Reale:
            d.*c.reale = in.real(t);
            break;
        case Tipo::Angolo:
            d.*c.reale = in.angle(t);
            break;
        case Tipo::Intero:
            d.*c.intero = in.integer(t);
            break;
        case Tipo::Testo:
            if (c.nome)
                d.*c.nome = Name(in.text(t.value));
            else
                d.*c.testo = in.text(t.value);
            break;
        case Tipo::Punto: {
            Point& p = d.*c.punto;
            (asse == 0 ? p.x : asse == 1 ? p.y : p.z) = in.real(t);
            break;
        }
        case Tipo::Codificato:
            if (!c.decodifica(d, in.integer(t))) return Esito::NonRappresentabile;
            break;
        case Tipo::Predefinito:
            if (in.real(t) != c.predefinito) return Esito::NonRappresentabile;
            break;
        case Tipo::RealeCalcolato:
        case Tipo::PuntoCalcolato:
            in.check(t);
            break;
        case Tipo::Ignorato:
            in.check(t);
            break;
        case Tipo::Marcatore:
            break;
        }
        return Esito::Letto;
    }
    return Esito::Sconosciuto;
}

template <class D> void scriviCampi(TagWriter& w, std::span<const Campo<D>> tab, const D& d) {
    for (const Campo<D>& c : tab) {
        if (c.quando && !c.quando(d)) continue;
        switch (c.tipo) {
        case Tipo::Marcatore:
            w.raw(100, c.marcatore);
            break;
        case Tipo::Reale:
            w.real(c.codice, d.*c.reale);
            break;
        case Tipo::Angolo:
            w.angle(c.codice, d.*c.reale);
            break;
        case Tipo::Intero:
            w.integer(c.codice, d.*c.intero);
            break;
        case Tipo::Testo:
            w.text(c.codice, c.nome ? (d.*c.nome).str() : d.*c.testo);
            break;
        case Tipo::Punto:
            w.point(c.codice, d.*c.punto);
            break;
        case Tipo::Codificato:
            w.integer(c.codice, c.codifica(d));
            break;
        case Tipo::RealeCalcolato:
            w.real(c.codice, bounded(c.calcolaReale(d)));
            break;
        case Tipo::PuntoCalcolato: {
            const Point p = c.calcolaPunto(d);
            w.point(c.codice, {bounded(p.x), bounded(p.y), bounded(p.z)});
            break;
        }
        case Tipo::Predefinito:
            if (c.scriviPredefinito) {
                if (kindOfCode(c.codice) == Kind::Real)
                    w.real(c.codice, c.predefinito);
                else
                    w.integer(c.codice, static_cast<long long>(c.predefinito));
            }
            break;
        case Tipo::Ignorato:
            break;
        }
    }
}

} // namespace cad::dxf
