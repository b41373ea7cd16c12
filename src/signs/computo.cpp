#include "signs/computo.h"

#include "data/numeri.h"
#include "data/testi.h"
#include "signs/mod_blocchi.h"
#include "platform/cad/utf8.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace anulo {

namespace {

constexpr std::string_view kPassaggioObliquo = "Pass-Pedonale-Obliquo";

// Byte length of the UTF-8 character that starts at i.
std::size_t lunghezzaCarattere(std::string_view s, std::size_t i) {
    std::size_t j = i + 1;
    while (j < s.size() && cad::utf8::continuazione(s[j]))
        ++j;
    return j - i;
}

// Byte index of the character before the one at i.
std::size_t carattereIndietro(std::string_view s, std::size_t i) {
    std::size_t j = i - 1;
    while (j > 0 && cad::utf8::continuazione(s[j]))
        --j;
    return j;
}


struct Parti {
    std::string_view descrizione, riferimento;
};

// Description and reference of a library name. The "-" that splits it must
// stand at position 3 or later; otherwise the whole name is the description.
Parti parti(std::string_view nome) {
    const std::size_t p = nome.find('-');
    if (p == std::string_view::npos || p < lunghezzaCarattere(nome, 0) + 1) return {nome, {}};
    const std::size_t inizio = lunghezzaCarattere(nome, 0);
    const std::size_t fine = carattereIndietro(nome, p);
    std::size_t rif = p + 1;
    if (rif < nome.size()) rif += lunghezzaCarattere(nome, rif);
    return {fine > inizio ? nome.substr(inizio, fine - inizio) : std::string_view(),
            rif < nome.size() ? nome.substr(rif) : std::string_view()};
}

// Letter case ignored, as the program compares names; texts of ASCII letters
// (the library's names, the program's layers) without making copies.
bool ascii(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 128; });
}

bool stessaLettera(char a, char b) {
    const auto minuscola = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return minuscola(a) == minuscola(b);
}

bool contieneSenzaMaiuscole(std::string_view testo, std::string_view cercato) {
    if (!ascii(testo) || !ascii(cercato))
        return ContieneSenzaMaiuscole(std::string(testo), std::string(cercato));
    return std::search(testo.begin(), testo.end(), cercato.begin(), cercato.end(), stessaLettera) !=
           testo.end();
}

bool ugualiSenzaMaiuscole(std::string_view a, std::string_view b) {
    if (!ascii(a) || !ascii(b)) return UgualiSenzaMaiuscole(std::string(a), std::string(b));
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), stessaLettera);
}

// The area a tag holds; 0 (pieces) for "QIX" and for a tag that is no number.
double areaDelTag(const cad::Value& tag) {
    if (tag.isString() && tag.asString() == kTagSegnale) return 0;
    const std::optional<double> a = tag.toNumber();
    return a && std::isfinite(*a) ? *a : 0;
}

} // namespace

std::optional<BloccoLetto> LeggiBlocco(const cad::EntityRecord& r) {
    if (r.type != cad::EntityType::BlockReference) return std::nullopt;
    static const cad::Value kNessunValore{std::string()};
    BloccoLetto b;
    b.nome = std::get<cad::BlockReferenceData>(r.geometry).name;
    b.layer = r.layer;
    // The tag counts only as the first extended data of the block: a block
    // that another application tagged first is someone else's.
    if (!r.xdata.empty() && r.xdata.front().application == kApplicazioneSegnaletica) {
        const cad::XDataList& l = r.xdata.front();
        b.tag = l.items.empty() ? &kNessunValore : &l.items.front().value;
    }
    return b;
}

std::vector<BloccoLetto> BlocchiDelDisegno(const cad::Document& doc) {
    std::vector<BloccoLetto> v;
    const cad::Block ms = doc.ModelSpace();
    v.reserve(static_cast<std::size_t>(ms.Count()));
    ms.forEachRecord([&](const cad::EntityRecord& r) {
        if (auto b = LeggiBlocco(r)) v.push_back(*b);
    });
    return v;
}

RegoleNome RegoleDaTitolo(const std::string& titoloHost, bool interoDisegno) {
    RegoleNome r;
    for (const char* rilascio : {"2004", "2005", "2006"})
        if (ContieneSenzaMaiuscole(titoloHost, rilascio)) r.nomeProprio = true;
    r.nomeProprioParti =
        r.nomeProprio || (interoDisegno && ContieneSenzaMaiuscole(titoloHost, "bricscad"));
    return r;
}

std::string DescrizioneBlocco(std::string_view nome) {
    return std::string(parti(nome).descrizione);
}

std::string RiferimentoBlocco(std::string_view nome) {
    return std::string(parti(nome).riferimento);
}

namespace {

// The names a block is counted by, and its unit: blocks alike in these fall
// in the same row, so the row of each is worked out once per count.
struct ChiaveBlocco {
    std::string_view nome, perParti;
    bool area;
    friend bool operator==(const ChiaveBlocco&, const ChiaveBlocco&) = default;
};
struct HashBlocco {
    std::size_t operator()(const ChiaveBlocco& k) const {
        const std::hash<std::string_view> h;
        std::size_t v = h(k.nome);
        if (k.perParti.data() != k.nome.data()) v = v * 31 + h(k.perParti);
        return v * 2 + k.area;
    }
};

} // namespace

Computo ContaBlocchi(const std::vector<BloccoLetto>& blocchi, RegoleNome regole,
                     std::string_view soloLayer) {
    Computo c;
    std::unordered_map<std::string, std::size_t> perRiga; // description, reference, unit
    std::unordered_map<ChiaveBlocco, std::size_t, HashBlocco> perBlocco;
    std::string chiave;
    for (const BloccoLetto& b : blocchi) {
        if (!soloLayer.empty() && !ugualiSenzaMaiuscole(b.layer, soloLayer)) continue;
        ++c.esaminati;
        if (!b.tag) continue;
        const std::string_view effettivo = b.nomeEffettivo.empty() ? b.nome : b.nomeEffettivo;
        const std::string_view perParti = regole.nomeProprioParti ? b.nome : effettivo;
        const double area = areaDelTag(*b.tag);
        const bool inArea = area != 0;
        auto [trovato, nuovo] = perBlocco.try_emplace({b.nome, perParti, inArea}, 0);
        if (nuovo) {
            const Parti p = contieneSenzaMaiuscole(b.nome, kPassaggioObliquo)
                                ? Parti{perParti, "01"}
                                : parti(perParti);
            chiave.assign(p.descrizione)
                .append(1, '\x1f')
                .append(p.riferimento)
                .append(1, inArea ? 'm' : 'p');
            auto [riga, nuova] = perRiga.try_emplace(chiave, c.righe.size());
            if (nuova) {
                RigaComputo r;
                r.nomeBlocco = regole.nomeProprio ? b.nome : effettivo;
                r.riferimento = p.riferimento;
                r.descrizione = p.descrizione;
                r.area = inArea;
                c.righe.push_back(std::move(r));
            }
            trovato->second = riga->second;
        }
        RigaComputo& r = c.righe[trovato->second];
        ++r.conteggi;
        // The sum of rounded areas has two decimals; rounding again keeps the
        // binary sum from showing its noise (15.75, not 15.750000000000002).
        r.quantita = inArea ? ArrotondaPari(r.quantita + ArrotondaPari(area, 2), 2)
                            : static_cast<double>(r.conteggi);
        ++c.blocchi;
    }
    return c;
}

std::vector<std::vector<std::string>> TestiComputo(const Computo& c) {
    std::vector<std::vector<std::string>> g;
    g.reserve(c.righe.size() + 1);
    g.push_back({"NOME BLOCCO", "RIFERIMENTO", "DESCRIZIONE", "QUANTITA'", "U.M.", "CONTEGGI"});
    for (const RigaComputo& r : c.righe)
        g.push_back({r.nomeBlocco, r.riferimento, r.descrizione, TestoNumero(r.quantita), r.unita(),
                     std::to_string(r.conteggi)});
    return g;
}

std::string TestoConteggio(const std::vector<std::vector<std::string>>& griglia,
                           const std::string& nomeFile, const std::string& data,
                           const std::string& ora) {
    const std::string fine = "\r\n";
    std::string t = "NOME FILE  : " + nomeFile + fine + "DATA       : " + data + fine +
                    "ORA        : " + ora + fine + "--------------" + fine + " " + fine;
    std::size_t colonne = 0;
    for (const auto& riga : griglia)
        colonne = std::max(colonne, riga.size());
    if (colonne >= 2) {
        std::vector<std::size_t> larghezza(colonne - 1, 0);
        for (const auto& riga : griglia)
            for (std::size_t k = 0; k + 1 < colonne && k < riga.size(); ++k)
                larghezza[k] = std::max(larghezza[k], cad::utf8::caratteri(riga[k]));
        for (const auto& riga : griglia) {
            for (std::size_t k = 1; k + 1 < colonne; ++k) {
                const std::string cella = k < riga.size() ? riga[k] : std::string();
                t += cella;
                t.append(larghezza[k] + 2 - cad::utf8::caratteri(cella), ' ');
                t += '\t';
            }
            t += fine;
        }
    }
    return t + "--------------" + fine;
}

} // namespace anulo
