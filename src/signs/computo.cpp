#include "signs/computo.h"

#include "data/numeri.h"
#include "data/testi.h"
#include "signs/mod_blocchi.h"
#include "platform/cad/utf8.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace anulo {

namespace {

constexpr std::string_view kPassaggioObliquo = "Pass-Pedonale-Obliquo";
constexpr std::string_view kApplicazione = kApplicazioneSegnaletica;
constexpr std::string_view kPezzo = kTagSegnale;

// Byte length of the UTF-8 character that starts at i.
std::size_t lunghezzaCarattere(std::string_view s, std::size_t i) {
    std::size_t j = i + 1;
    while (j < s.size() && cad::utf8::isContinuation(s[j]))
        ++j;
    return j - i;
}

// Byte index of the character before the one at i.
std::size_t carattereIndietro(std::string_view s, std::size_t i) {
    std::size_t j = i - 1;
    while (j > 0 && cad::utf8::isContinuation(s[j]))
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
    if (!r.xdata.empty() && std::string_view(r.xdata.front().application) == kApplicazione) {
        const cad::XDataList& l = r.xdata.front();
        b.tag = l.items.empty() ? &kNessunValore : &l.items.front().value;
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

std::string DescrizioneBlocco(std::string_view nome) {
    return std::string(parti(nome).descrizione);
}

std::string RiferimentoBlocco(std::string_view nome) {
    return std::string(parti(nome).riferimento);
}

std::int64_t CentesimiPari(double valore) {
    if (!std::isfinite(valore)) return 0;
    // So large an area has no shorter writing to tell apart: the written way.
    if (std::fabs(valore) >= 1e13) return std::llround(ArrotondaPari(valore, 2) * 100);
    // The double nearest to the half between k and k + 1 hundredths: the
    // division of two exact integers is rounded once, as reading "2.675" is.
    const auto meta = [](std::int64_t k) { return static_cast<double>(2 * k + 1) / 200.0; };
    auto n = static_cast<std::int64_t>(std::nearbyint(valore * 100.0));
    // The product's own rounding may leave n one off.
    if (valore > meta(n))
        ++n;
    else if (valore < meta(n - 1))
        --n;
    // A value that is a half as written goes to the even neighbour; any other
    // lies on one side of it, as its writing does.
    if (valore == meta(n)) return n % 2 == 0 ? n : n + 1;
    if (valore == meta(n - 1)) return n % 2 == 0 ? n : n - 1;
    return n;
}

namespace {

// Layers and names are few, blocks many: what depends on them alone is worked
// out once per distinct text and found again by an exact comparison.
class Conteggiatore {
public:
    Conteggiatore(RegoleNome regole, std::string_view soloLayer)
        : regole_(regole), soloLayer_(soloLayer) {}

    void blocco(const BloccoLetto& b) {
        if (!soloLayer_.empty() && !layerAmmesso(b.layer)) return;
        ++c_.esaminati;
        if (!b.tag) return;
        const double area = areaDi(*b.tag);
        const bool inArea = area != 0;
        Nome& n = nome(b.nome, b.nomeEffettivo);
        int& riga = inArea ? n.rigaArea : n.rigaPezzi;
        if (riga < 0) riga = rigaPer(n, inArea);
        RigaComputo& r = c_.righe[static_cast<std::size_t>(riga)];
        ++r.conteggi;
        if (inArea) centesimi_[static_cast<std::size_t>(riga)] += CentesimiPari(area);
        ++c_.blocchi;
    }

    Computo fine() {
        for (std::size_t k = 0; k < c_.righe.size(); ++k) {
            RigaComputo& r = c_.righe[k];
            // Rounded areas summed in whole hundredths: the sum has exactly two
            // decimals (15.75, never 15.750000000000002).
            r.quantita = r.area ? static_cast<double>(centesimi_[k]) / 100.0
                                : static_cast<double>(r.conteggi);
        }
        return std::move(c_);
    }

private:
    struct Layer {
        std::string nome;
        bool ammesso;
    };
    struct Nome {
        std::string nome, effettivo;
        std::uint64_t impronta;
        int rigaPezzi = -1, rigaArea = -1;
    };

    bool layerAmmesso(std::string_view layer) {
        for (const Layer& l : layer_)
            if (std::string_view(l.nome) == layer) return l.ammesso;
        const bool ammesso = ugualiSenzaMaiuscole(layer, soloLayer_);
        if (layer_.size() < 64) layer_.push_back({std::string(layer), ammesso});
        return ammesso;
    }

    // Length, first and last eight bytes: enough to tell the library's names
    // apart in one probe, without reading each name whole twice.
    static std::uint64_t impronta(std::string_view s) {
        std::uint64_t a = 0, z = 0;
        std::memcpy(&a, s.data(), std::min<std::size_t>(8, s.size()));
        if (s.size() > 8) std::memcpy(&z, s.data() + s.size() - 8, 8);
        std::uint64_t h = (s.size() + 0x9E3779B97F4A7C15ull) ^ (a * 0xBF58476D1CE4E5B9ull);
        h ^= (z + (h << 6) + (h >> 2)) * 0x94D049BB133111EBull;
        return h ^ (h >> 31);
    }

    Nome& nome(std::string_view nome, std::string_view effettivo) {
        const std::uint64_t f = impronta(nome);
        if (tabella_.empty()) tabella_.assign(64, -1);
        std::size_t maschera = tabella_.size() - 1;
        for (std::size_t i = f & maschera;; i = (i + 1) & maschera) {
            const int k = tabella_[i];
            if (k < 0) break;
            Nome& n = nomi_[static_cast<std::size_t>(k)];
            if (n.impronta == f && std::string_view(n.nome) == nome &&
                std::string_view(n.effettivo) == effettivo)
                return n;
        }
        nomi_.push_back({std::string(nome), std::string(effettivo), f});
        if (nomi_.size() * 2 > tabella_.size()) {
            tabella_.assign(tabella_.size() * 2, -1);
            maschera = tabella_.size() - 1;
            for (std::size_t k = 0; k < nomi_.size(); ++k)
                posa(nomi_[k].impronta, static_cast<int>(k), maschera);
        } else {
            posa(f, static_cast<int>(nomi_.size() - 1), maschera);
        }
        return nomi_.back();
    }

    void posa(std::uint64_t f, int k, std::size_t maschera) {
        std::size_t i = f & maschera;
        while (tabella_[i] >= 0)
            i = (i + 1) & maschera;
        tabella_[i] = k;
    }

    // The row of a name in its unit: the description, reference and unit
    // decide it, so two names may share one.
    int rigaPer(const Nome& n, bool inArea) {
        const std::string_view effettivo = n.effettivo.empty() ? n.nome : n.effettivo;
        const std::string_view perParti = regole_.nomeProprioParti ? n.nome : effettivo;
        const Parti p = contieneSenzaMaiuscole(n.nome, kPassaggioObliquo) ? Parti{perParti, "01"}
                                                                          : parti(perParti);
        std::string chiave;
        chiave.assign(p.descrizione)
            .append(1, '\x1f')
            .append(p.riferimento)
            .append(1, inArea ? 'm' : 'p');
        auto [riga, nuova] = perRiga_.try_emplace(std::move(chiave), c_.righe.size());
        if (nuova) {
            RigaComputo r;
            r.nomeBlocco = regole_.nomeProprio ? n.nome : std::string(effettivo);
            r.riferimento = p.riferimento;
            r.descrizione = p.descrizione;
            r.area = inArea;
            c_.righe.push_back(std::move(r));
            centesimi_.push_back(0);
        }
        return static_cast<int>(riga->second);
    }

    // The area of a tag's text, read once for a run of equal texts.
    double areaDi(const cad::Value& tag) {
        if (!tag.isString()) return areaDelTag(tag);
        const std::string& t = tag.asString();
        if (std::string_view(t) == kPezzo) return 0;
        if (t != ultimoTag_) {
            ultimoTag_ = t;
            ultimaArea_ = areaDelTag(tag);
        }
        return ultimaArea_;
    }

    RegoleNome regole_;
    std::string_view soloLayer_;
    Computo c_;
    std::vector<std::int64_t> centesimi_;
    std::vector<Layer> layer_;
    std::vector<Nome> nomi_;
    std::vector<int> tabella_; // open addressing over nomi_, by impronta
    std::unordered_map<std::string, std::size_t> perRiga_; // description, reference, unit
    std::string ultimoTag_;
    double ultimaArea_ = 0;
};

} // namespace

Computo ContaBlocchi(const std::vector<BloccoLetto>& blocchi, RegoleNome regole,
                     std::string_view soloLayer) {
    Conteggiatore c(regole, soloLayer);
    for (const BloccoLetto& b : blocchi)
        c.blocco(b);
    return c.fine();
}

namespace {

// Where a record's texts lie: asked for ahead of their use, so that the reads
// of several blocks overlap instead of waiting one after the other.
void chiediInAnticipo(const cad::EntityRecord& r) {
    __builtin_prefetch(r.layer.data());
    __builtin_prefetch(std::get<cad::BlockReferenceData>(r.geometry).name.data());
    __builtin_prefetch(r.xdata.holder());
}

void chiediListeEstese(const cad::EntityRecord& r) {
    if (!r.xdata.empty()) __builtin_prefetch(r.xdata.data());
}

void chiediDatiEstesi(const cad::EntityRecord& r) {
    if (r.xdata.empty()) return;
    const cad::XDataList& l = r.xdata.front();
    __builtin_prefetch(l.application.data());
    if (!l.items.empty()) __builtin_prefetch(l.items.data());
}

} // namespace

Computo ContaDisegno(const cad::Document& doc, RegoleNome regole, std::string_view soloLayer) {
    Conteggiatore c(regole, soloLayer);
    // Each block is counted three blocks after it is met: its texts and where
    // its extended data lie are asked for when it is met, the lists of its
    // extended data one block later, their texts one more block later.
    const cad::EntityRecord* attesa[3] = {nullptr, nullptr, nullptr};
    const auto conta = [&](const cad::EntityRecord* r) {
        if (r)
            if (auto b = LeggiBlocco(*r)) c.blocco(*b);
    };
    doc.ModelSpace().forEachRecord([&](const cad::EntityRecord& r) {
        if (r.type != cad::EntityType::BlockReference) return;
        chiediInAnticipo(r);
        if (attesa[2]) chiediListeEstese(*attesa[2]);
        if (attesa[1]) chiediDatiEstesi(*attesa[1]);
        conta(attesa[0]);
        attesa[0] = attesa[1];
        attesa[1] = attesa[2];
        attesa[2] = &r;
    });
    for (const cad::EntityRecord* r : attesa)
        conta(r);
    return c.fine();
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
                larghezza[k] = std::max(larghezza[k], cad::utf8::countChars(riga[k]));
        for (const auto& riga : griglia) {
            for (std::size_t k = 1; k + 1 < colonne; ++k) {
                const std::string cella = k < riga.size() ? riga[k] : std::string();
                t += cella;
                t.append(larghezza[k] + 2 - cad::utf8::countChars(cella), ' ');
                t += '\t';
            }
            t += fine;
        }
    }
    return t + "--------------" + fine;
}

} // namespace anulo
