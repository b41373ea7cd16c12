#include "signs/computo.h"

#include "data/numeri.h"
#include "data/testi.h"
#include "signs/mod_blocchi.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace anulo {

namespace {

constexpr const char* kPassaggioObliquo = "Pass-Pedonale-Obliquo";

bool continuazione(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Byte length of the UTF-8 character that starts at i.
std::size_t lunghezzaCarattere(const std::string& s, std::size_t i) {
    std::size_t j = i + 1;
    while (j < s.size() && continuazione(static_cast<unsigned char>(s[j])))
        ++j;
    return j - i;
}

// Byte index of the character before the one at i.
std::size_t carattereIndietro(const std::string& s, std::size_t i) {
    std::size_t j = i - 1;
    while (j > 0 && continuazione(static_cast<unsigned char>(s[j])))
        --j;
    return j;
}

std::size_t caratteri(const std::string& s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return !continuazione(static_cast<unsigned char>(c)); }));
}

// The "-" that splits a library name, when it stands at position 3 or later
// (description and reference can then be formed).
std::optional<std::size_t> trattino(const std::string& nome) {
    const std::size_t p = nome.find('-');
    if (p == std::string::npos || nome.empty()) return std::nullopt;
    const std::size_t primo = lunghezzaCarattere(nome, 0);
    if (p < primo + 1) return std::nullopt; // at position 1 or 2
    return p;
}

// The area a tag holds; 0 (pieces) for "QIX" and for a tag that is no number.
double areaDelTag(const std::string& tag) {
    if (tag == kTagSegnale) return 0;
    const std::optional<double> a = LeggiNumero(tag);
    return a && std::isfinite(*a) ? *a : 0;
}

} // namespace

std::optional<BloccoLetto> LeggiBlocco(const cad::Entity& e) {
    if (e.type() != cad::EntityType::BlockReference) return std::nullopt;
    const cad::EntityRecord& r = e.record();
    BloccoLetto b;
    b.nome = std::get<cad::BlockReferenceData>(r.geometry).name;
    b.nomeEffettivo = b.nome;
    b.layer = r.layer;
    for (const cad::XDataList& l : r.xdata) {
        if (l.application != kApplicazioneSegnaletica) continue;
        b.tag = l.items.empty() ? std::string() : l.items.front().value.toString();
        break;
    }
    return b;
}

RegoleNome RegoleDaTitolo(const std::string& titoloHost, bool interoDisegno) {
    RegoleNome r;
    for (const char* rilascio : {"2004", "2005", "2006"})
        if (ContieneSenzaMaiuscole(titoloHost, rilascio)) r.nomeProprio = true;
    r.nomeProprioParti =
        r.nomeProprio || (interoDisegno && ContieneSenzaMaiuscole(titoloHost, "bricscad"));
    return r;
}

std::string DescrizioneBlocco(const std::string& nome) {
    const std::optional<std::size_t> p = trattino(nome);
    if (!p) return nome;
    const std::size_t inizio = lunghezzaCarattere(nome, 0);
    const std::size_t fine = carattereIndietro(nome, *p);
    return fine > inizio ? nome.substr(inizio, fine - inizio) : std::string();
}

std::string RiferimentoBlocco(const std::string& nome) {
    const std::optional<std::size_t> p = trattino(nome);
    if (!p) return {};
    std::size_t inizio = *p + 1;
    if (inizio < nome.size()) inizio += lunghezzaCarattere(nome, inizio);
    return inizio < nome.size() ? nome.substr(inizio) : std::string();
}

Computo ContaBlocchi(const std::vector<BloccoLetto>& blocchi, RegoleNome regole) {
    Computo c;
    std::unordered_map<std::string, std::size_t> indice;
    std::string chiave;
    for (const BloccoLetto& b : blocchi) {
        if (!b.tag) continue;
        const std::string& colonna0 = regole.nomeProprio ? b.nome : b.nomeEffettivo;
        const std::string& perParti = regole.nomeProprioParti ? b.nome : b.nomeEffettivo;
        std::string riferimento, descrizione;
        if (ContieneSenzaMaiuscole(b.nome, kPassaggioObliquo)) {
            riferimento = "01";
            descrizione = perParti;
        } else {
            riferimento = RiferimentoBlocco(perParti);
            descrizione = DescrizioneBlocco(perParti);
        }
        const double area = areaDelTag(*b.tag);
        const bool inArea = area != 0;
        chiave.assign(descrizione)
            .append(1, '\x1f')
            .append(riferimento)
            .append(1, inArea ? 'm' : 'p');
        auto [it, nuova] = indice.try_emplace(chiave, c.righe.size());
        if (nuova) {
            RigaComputo r;
            r.nomeBlocco = colonna0;
            r.riferimento = std::move(riferimento);
            r.descrizione = std::move(descrizione);
            r.area = inArea;
            c.righe.push_back(std::move(r));
        }
        RigaComputo& r = c.righe[it->second];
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
                larghezza[k] = std::max(larghezza[k], caratteri(riga[k]));
        for (const auto& riga : griglia) {
            for (std::size_t k = 1; k + 1 < colonne; ++k) {
                const std::string cella = k < riga.size() ? riga[k] : std::string();
                t += cella;
                t.append(larghezza[k] + 2 - caratteri(cella), ' ');
                t += '\t';
            }
            t += fine;
        }
    }
    return t + "--------------" + fine;
}

} // namespace anulo
