/*
 * Builds, refreshes, attaches and reads back the roundabout's record. The working copy is in
 * stato().XDataRotatoria as two parallel lists, type codes and values, so index i of one always
 * belongs to index i of the other. A new design fills both lists from the pages and the arm
 * arrays, while a modification keeps the values already in memory and overwrites only what the
 * list has room for. Reading takes a list from a drawing, trusts nothing in it and returns either
 * a complete structure or a reason for refusal.
 */
#include "data/xdata_rotatoria.h"

#include "data/numeri.h"
#include "data/pagine.h"
#include "platform/cad/utf8.h"

#include <cmath>

namespace anulo {

namespace {

constexpr const char* kPrefissoApplicazione = "AnuloCAD - ";

// The arm block of arm i as the record passes it: doubles, the diameter's
// text at k = 5 and the exit lanes as a 16-bit integer.
void ScriviBloccoRamo(std::vector<cad::Value>& v, std::vector<std::int16_t>& c, int b, int i) {
    const auto& r = stato().DatiRamo;
    // Position 5 repeats v[11], so ScriviAnello must have run before the arm blocks are written,
    // or an old or empty diameter is copied.
    const cad::Value blocco[kBloccoRamo] = {
        cad::Value(r.LargIngresso[i]),   cad::Value(r.LargAccesso[i]),
        cad::Value(r.LungSvasatura[i]),  cad::Value(r.AngoloConflitto[i]),
        cad::Value(r.RaggioIngresso[i]), v.size() > 11 ? v[11] : cad::Value(),
        cad::Value(r.LargUscita[i]),     cad::Value(r.LargStradaUscita[i]),
        cad::Value(r.RaggioUscita[i]),   cad::Value(r.OffsetIsola[i]),
        cad::Value(r.RaggioSmussoIsola[i]), cad::Value(r.LargIsola[i]),
        cad::Value(r.CorsieUscita[i]),   cad::Value(r.AsseX1[i]),
        cad::Value(r.AsseY1[i]),         cad::Value(r.AsseX2[i]),
        cad::Value(r.AsseY2[i]),
    };
    for (int k = 0; k < kBloccoRamo; ++k) {
        const std::size_t idx = static_cast<std::size_t>(b + k);
        if (idx >= v.size()) return;  // never beyond the list the record has
        c[idx] = 1040;
        v[idx] = blocco[k];
    }
}

void ScriviBlocchiRami(std::vector<cad::Value>& v, std::vector<std::int16_t>& c, int ultimo) {
    // The arm number comes from the block's start: with ultimo 69 the blocks start at 19, 36 and
    // 53, and 36 gives (36 - 19) / 17 + 1 = arm 2. With ultimo 0 the loop does not run.
    for (int b = kInizioRami; b <= ultimo; b += kBloccoRamo) ScriviBloccoRamo(v, c, b, (b - kInizioRami) / kBloccoRamo + 1);
}

// Writes value idx only when the list holds it.
void Poni(std::vector<cad::Value>& v, std::size_t idx, cad::Value valore) {
    if (idx < v.size()) v[idx] = std::move(valore);
}

// Values 7..11 under 1040: the page 2 boxes' texts.
void ScriviAnello(std::vector<cad::Value>& v, std::vector<std::int16_t>& c, const PaginaAnello* p) {
    // A missing page gives five empty texts, which overwrite what the list held.
    const std::string testi[5] = {p ? p->tbLargCorsiaAnello() : "", p ? p->tbLargFasciaVal() : "",
                                  p ? p->tbLargBanchina() : "", p ? p->tbNumeroCorsie() : "",
                                  p ? p->tbDi() : ""};
    for (std::size_t k = 0; k < 5; ++k) {
        if (7 + k >= v.size()) return;
        c[7 + k] = 1040;
        v[7 + k] = cad::Value(testi[k]);
    }
}

void ScriviNomiRami(std::vector<cad::Value>& v, const PaginaGenerale* p) {
    // All seven names are written whatever the arm count, since the arm blocks start at the fixed
    // index 19.
    for (int i = 1; i <= 7; ++i) Poni(v, 11 + static_cast<std::size_t>(i), cad::Value(p ? p->tbDescrRamo(i) : ""));
}

// Every value starts as a plain string, 1000, after the application name, 1001. The writers of
// numeric values then change their own positions to 1040.
std::vector<std::int16_t> CodiciBase(std::size_t n) {
    std::vector<std::int16_t> c(n, 1000);
    if (n) c[0] = 1001;
    return c;
}

} // namespace

std::int16_t UltimoIndicePerRami(int n) {
    // Three arms give 18 + 51 = 69, so 70 values, the minimum RecordValido accepts; seven arms
    // give 18 + 119 = 137.
    return n >= 3 && n <= 7 ? static_cast<std::int16_t>(18 + kBloccoRamo * n) : 0;
}

void PreparaDatiXData() {
    auto& x = stato().XDataRotatoria;
    const PagineWizard& pagine = pagineProgetto();
    const PaginaGenerale* p1 = pagine.generale;
    const std::string numRami = p1 ? p1->tbNumRami() : "";
    x.UltimoIndiceXData = 0;
    // The text must be exactly one digit from 3 to 7: "4" passes, while " 4" and "4.0" leave the
    // index at 0.
    if (numRami.size() == 1 && numRami[0] >= '3' && numRami[0] <= '7') x.UltimoIndiceXData = UltimoIndicePerRami(numRami[0] - '0');
    if (x.UltimoIndiceXData == 0) {
        // No arm count the record could hold: an empty record, which no caller can attach.
        x.TipiXDataRotatoria.clear();
        x.ValoriXDataRotatoria = std::vector<cad::Value>();
        return;
    }
    const std::size_t n = static_cast<std::size_t>(x.UltimoIndiceXData) + 1;
    std::vector<cad::Value> v(n);
    std::vector<std::int16_t> c = CodiciBase(n);
    // p1 cannot be null here: without page 1 the arm count text is empty and the function has
    // already returned.
    const std::string nome = p1->tbNomeProg();
    // Values 0 and 6 must carry the same name, because RecordValido recognises a record by
    // comparing them.
    v[0] = cad::Value(kPrefissoApplicazione + nome);
    v[1] = cad::Value("R");
    v[2] = cad::Value("");
    v[3] = cad::Value(numRami);
    v[4] = cad::Value(p1->tbLocalita());
    v[5] = cad::Value(p1->tbComune());
    v[6] = cad::Value(nome);
    ScriviAnello(v, c, pagine.anello);
    ScriviNomiRami(v, p1);
    ScriviBlocchiRami(v, c, x.UltimoIndiceXData);
    x.TipiXDataRotatoria = std::move(c);
    x.ValoriXDataRotatoria = std::move(v);
}

void PreparaDatiXData_MODIFICA() {
    auto& x = stato().XDataRotatoria;
    if (!x.ValoriXDataRotatoria) x.ValoriXDataRotatoria = std::vector<cad::Value>();
    auto& v = *x.ValoriXDataRotatoria;
    // The codes are rebuilt to the length of the value list, which itself never grows here; an
    // empty list stays empty.
    x.TipiXDataRotatoria = CodiciBase(v.size());
    const PagineWizard& pagine = pagineModifica();
    const PaginaGenerale* p1 = pagine.generale;
    // Values 0, 1, 2 and 6 keep what the record read from the drawing holds.
    Poni(v, 3, cad::Value(p1 ? p1->tbNumRami() : ""));
    Poni(v, 4, cad::Value(p1 ? p1->tbLocalita() : ""));
    Poni(v, 5, cad::Value(p1 ? p1->tbComune() : ""));
    ScriviAnello(v, x.TipiXDataRotatoria, pagine.anello);
    ScriviNomiRami(v, p1);
}

void AggiornaDatiRamiXData() {
    auto& x = stato().XDataRotatoria;
    if (!x.ValoriXDataRotatoria) x.ValoriXDataRotatoria = std::vector<cad::Value>();
    auto& v = *x.ValoriXDataRotatoria;
    x.TipiXDataRotatoria = CodiciBase(v.size());
    x.UltimoIndiceXData = 0;
    // The arm count comes from the record's own value 3, not from a page. If it is unusable the
    // last index stays 0 and no arm block is touched.
    if (v.size() > 3) {
        // Checked before it becomes an int: a record from a drawing may hold anything ("1e300").
        if (auto n = v[3].toNumber(); n && *n == std::floor(*n) && *n >= 3 && *n <= 7)
            x.UltimoIndiceXData = UltimoIndicePerRami(static_cast<int>(*n));
    }
    ScriviBlocchiRami(v, x.TipiXDataRotatoria, x.UltimoIndiceXData);
}

void AttaccaRecordRotatoria(cad::Entity& cerchio) {
    const auto& x = stato().XDataRotatoria;
    static const std::vector<cad::Value> vuoto;
    cerchio.SetXData(x.TipiXDataRotatoria, x.ValoriXDataRotatoria ? *x.ValoriXDataRotatoria : vuoto);
}

bool RecordValido(const std::vector<cad::Value>& v) {
    // The size test comes first because the comparison reads values 0 and 6.
    if (v.size() < kValoriMinimiRecord) return false;
    return v[0].toString() == kPrefissoApplicazione + v[6].toString();
}

std::string MotivoTestoProgettoNonValido(const std::string& testo, const std::string& soggetto) {
    // The length first: a reason never quotes a text of any size.
    if (cad::utf8::countChars(testo) > kNomeProgettoMassimo)
        return soggetto + " è più lungo di " + std::to_string(kNomeProgettoMassimo) + " caratteri";
    // The bytes are read as unsigned, otherwise those of an accented UTF-8 letter could be
    // negative and pass for control characters.
    for (unsigned char c : testo)
        if (c < 0x20 || c == 0x7F) return soggetto + " contiene caratteri di controllo";
    return {};
}

std::string MotivoNomeProgettoNonValido(const std::string& nome) {
    // An empty name is caught here too, since the search finds nothing in it.
    if (nome.find_first_not_of(' ') == std::string::npos) return "il nome del progetto è vuoto";
    // This check precedes the separator one, whose reason quotes the name and so needs its length
    // already limited.
    if (std::string m = MotivoTestoProgettoNonValido(nome, "il nome del progetto"); !m.empty())
        return m;
    if (nome.find_first_of("/\\") != std::string::npos)
        return "il nome del progetto \"" + nome +
               "\" contiene un separatore di percorso (\"/\" o \"\\\")";
    return {};
}

std::optional<RecordRotatoria> LeggiRecordRotatoria(const std::vector<cad::Value>& v, std::string* motivo) {
    auto rifiuta = [&](const std::string& perche) -> std::optional<RecordRotatoria> {
        if (motivo) *motivo = perche;
        return std::nullopt;
    };
    // From here on at least 70 values exist, so indices 0 to 18 can be read before the arm count
    // is known.
    if (!RecordValido(v)) return rifiuta("non è un record di rotatoria");
    RecordRotatoria r;
    auto n = v[3].toNumber();
    // A fraction such as 3.5 is refused, and the range is tested before the conversion to int.
    if (!n || *n != std::floor(*n) || *n < 3 || *n > 7)
        return rifiuta("numero rami \"" + v[3].toString() + "\" (deve essere da 3 a 7)");
    r.numRami = static_cast<int>(*n);
    // Five arms need 18 + 85 + 1 = 104 values. A longer list is accepted and its tail ignored; a
    // shorter one would make the loops below read past the end.
    if (v.size() < static_cast<std::size_t>(UltimoIndicePerRami(r.numRami)) + 1)
        return rifiuta("contiene " + std::to_string(v.size()) + " valori invece di " +
                       std::to_string(UltimoIndicePerRami(r.numRami) + 1));
    r.applicazione = v[0].toString();
    r.localita = v[4].toString();
    r.comune = v[5].toString();
    r.nomeProgetto = v[6].toString();
    if (std::string m = MotivoNomeProgettoNonValido(r.nomeProgetto); !m.empty()) return rifiuta(m);
    // Every number goes into the project file, most of them in single precision.
    auto numero = [&](std::size_t i, bool singola) -> std::optional<double> {
        auto x = v[i].toNumber();
        if (!x || !std::isfinite(*x) || (singola && !InSingolaPrecisione(*x))) return std::nullopt;
        return x;
    };
    auto nonNumero = [&](std::size_t i) {
        return rifiuta("il valore n° " + std::to_string(i) + " (\"" + v[i].toString() + "\") non è un numero valido");
    };
    // The order of these pointers is the order of values 7 to 11 in the record.
    double* anello[5] = {&r.largCorsiaAnello, &r.largFasciaVal, &r.largBanchina, &r.numeroCorsie, &r.diametro};
    for (std::size_t k = 0; k < 5; ++k) {
        auto x = numero(7 + k, true);
        if (!x) return nonNumero(7 + k);
        *anello[k] = *x;
    }
    for (int i = 1; i <= 7; ++i) r.nomiRami[i] = v[11 + static_cast<std::size_t>(i)].toString();
    for (int i = 1; i <= r.numRami; ++i) {
        // Arm 3 starts at 19 + 17 * 2 = 53.
        const std::size_t b = kInizioRami + static_cast<std::size_t>(kBloccoRamo * (i - 1));
        for (std::size_t k = 0; k < kBloccoRamo; ++k) {
            auto x = numero(b + k, k <= 12); // 13..16: the axis points, doubles
            // 12: the exit lanes, a 16-bit whole number in the project file.
            if (!x || (k == 12 && (*x != std::floor(*x) || !InteroPari(*x)))) return nonNumero(b + k);
            r.rami[i].valori[k] = *x;
        }
    }
    return r;
}

} // namespace anulo
