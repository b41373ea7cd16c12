/*
 * Turns a roundabout project into line-based text and back: a heading with the format version, a
 * [Generale] section, then one [RamoN] section per arm. Two field tables name the keys and the
 * members behind them, and both directions walk those tables, so reader and writer stay in step.
 * Carica sends the file's text through Lettore into a scratch object and moves that over itself on
 * success; Salva runs the checks, builds the text in memory and only then writes. The arm count
 * has to be set before an arm is asked for by name. DatiRotonda hands out the one project object
 * kept in the program's state.
 */
#include "data/progetto_rotonda.h"

#include "data/stato.h"
#include "platform/os/files.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <variant>
#include <vector>

namespace anulo {

namespace {

// The reader wants exactly this word, a space and the version number on the first meaningful line,
// so changing it makes files already saved unreadable.
constexpr const char* kIntestazione = "AnuloCAD-progetto";
// 1 << 20 is 1,048,576 bytes. The limit goes to the file reading itself, which reports an
// oversized file apart from an unreadable one.
constexpr std::size_t kDimensioneMassima = 1 << 20; // a project is a few kilobytes

// Largest magnitude a stored value may have: far beyond any roundabout, small
// enough that a damaged digit is not taken for a measure.
constexpr double kMassimoSingolo = 1e6;
// Applied to the magnitude, so the accepted range is -32767 to 32767; -32768 is refused although
// 16 bits could hold it.
constexpr double kMassimoIntero = 32767;
constexpr double kMassimoCoordinata = 1e12;

// ---- one table drives reader, writer and checks ---------------------------

enum class Tipo { Testo, Singolo, Intero16, Doppio };

// One arm field: its key in the file, the kind that selects its limit and number format, and the
// record member it fills.
struct CampoRamo {
    const char* nome;
    Tipo tipo;
    // The alternative held here must match `tipo`: a string member for Testo, a double for Doppio,
    // a float for both Singolo and Intero16. std::get throws std::bad_variant_access on a row that
    // breaks this.
    std::variant<std::string RecordRamo::*, float RecordRamo::*, double RecordRamo::*> membro;
};

// In the order the program saves them.
const CampoRamo kCampiRamo[] = {
    {"DiametroInscritto", Tipo::Singolo, &RecordRamo::DiametroInscritto},
    {"NomeRamo", Tipo::Testo, &RecordRamo::NomeRamo},
    {"LargIngresso", Tipo::Singolo, &RecordRamo::LargIngresso},
    {"LargAccesso", Tipo::Singolo, &RecordRamo::LargAccesso},
    {"LungSvasatura", Tipo::Singolo, &RecordRamo::LungSvasatura},
    {"RaggioIngresso", Tipo::Singolo, &RecordRamo::RaggioIngresso},
    {"AngoloConflitto", Tipo::Singolo, &RecordRamo::AngoloConflitto},
    {"LargUscita", Tipo::Singolo, &RecordRamo::LargUscita},
    {"LargStradaUscita", Tipo::Singolo, &RecordRamo::LargStradaUscita},
    {"RaggioUscita", Tipo::Singolo, &RecordRamo::RaggioUscita},
    {"CorsieUscita", Tipo::Intero16, &RecordRamo::CorsieUscita},
    {"OffsetIsola", Tipo::Singolo, &RecordRamo::OffsetIsola},
    {"LargIsola", Tipo::Singolo, &RecordRamo::LargIsola},
    {"RaggioSmussoIsola", Tipo::Singolo, &RecordRamo::RaggioSmussoIsola},
    {"RamoBeta", Tipo::Intero16, &RecordRamo::RamoBeta},
    {"AngoloBeta", Tipo::Singolo, &RecordRamo::AngoloBeta},
    {"AsseX1", Tipo::Doppio, &RecordRamo::AsseX1},
    {"AsseY1", Tipo::Doppio, &RecordRamo::AsseY1},
    {"AsseX2", Tipo::Doppio, &RecordRamo::AsseX2},
    {"AsseY2", Tipo::Doppio, &RecordRamo::AsseY2},
};

// One key of [Generale]. Members reached through the pointer are all texts, written in quotes.
struct CampoGenerale {
    const char* nome;
    std::string ProgettoRotonda::*testo; // null for the date and the arm count
};

// Each key here is required on reading, and no other is accepted, so a new row makes files without
// it fail to load. The ring widths and the lane count are texts too, so the reader makes no
// numeric check on them. Of the two null rows the writer picks out the date by name and takes the
// other for the arm count; a third would be written as the arm count.
const CampoGenerale kCampiGenerali[] = {
    {"DataProgetto", nullptr},
    {"Localita", &ProgettoRotonda::Localita},
    {"Comune", &ProgettoRotonda::Comune},
    {"NomeProgetto", &ProgettoRotonda::NomeProgetto},
    {"LargCorsiaAnello", &ProgettoRotonda::LargCorsiaAnello},
    {"LargFasciaVal", &ProgettoRotonda::LargFasciaVal},
    {"NumeroCorsie", &ProgettoRotonda::NumeroCorsie},
    {"LargBanchina", &ProgettoRotonda::LargBanchina},
    {"NumeroRami", nullptr},
};

// Callers deal with Testo before asking for a limit, so the default branch in practice serves
// Singolo.
double limiteDi(Tipo t) {
    switch (t) {
    case Tipo::Intero16:
        return kMassimoIntero;
    case Tipo::Doppio:
        return kMassimoCoordinata;
    default:
        return kMassimoSingolo;
    }
}

// Arms count from 1. The same string is the section name in the file and the key that Ramo()
// takes.
std::string nomeSezioneRamo(int i) {
    return "Ramo" + std::to_string(i);
}

// ---- text ------------------------------------------------------------------

bool utf8Valido(const std::string& s) {
    // `i` stands on a lead byte at the top of every turn; the continuation bytes are consumed
    // further down.
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int n;
        char32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            // Reached by a stray continuation byte (80 to BF) in lead position and by F8 and
            // above.
            return false;
        }
        // Each continuation byte adds six bits. For C3 A8 the lead leaves cp = 3 and n = 1; then
        // (3 << 6) | 0x28 gives 0xE8, the letter è.
        for (int k = 1; k <= n; ++k) {
            // A sequence cut off by the end of the text is refused before the missing byte is
            // read.
            if (i + static_cast<std::size_t>(k) >= s.size()) return false;
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += static_cast<std::size_t>(n) + 1;
    }
    return true;
}

// The line feed has to be escaped because the reader splits the text into lines before it looks at
// quotes; a raw one would break the entry in two. Bytes of multi-byte UTF-8 characters are all
// 0x80 or above, so none is mistaken for a quote or a backslash.
std::string citato(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

// Undoes citato. The outer quotes are compulsory: a pair with nothing between them is an empty
// text, while a missing value is an error (nullopt).
std::optional<std::string> leggiTesto(const std::string& v) {
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        char c = v[i];
        // An unescaped quote inside would mean the text closed early, with leftovers after it.
        if (c == '"') return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        // With the four characters "a\" the backslash is at i = 2, and 2 + 2 >= 4 refuses the
        // text.
        if (i + 2 >= v.size()) return std::nullopt; // a backslash escaping the closing quote
        // The increment consumes the escaped character as well, so \\n reads as a backslash
        // followed by the letter n and not as a line feed.
        switch (v[++i]) {
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// Without a precision, to_chars gives the shortest digits that read back to the same value of type
// T. A float must therefore arrive as a float: 0.1f is written 0.1, but widened to double it would
// become 0.10000000149011612. Fixed notation can be long, and 400 characters hold any finite
// double: up to 309 digits before the point, or about 324 after it.
template <class T> std::string scriviNumero(T v) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string s(buf, r.ptr);
    // Negative zero compares equal to zero, so dropping its sign does not change the value for a
    // comparison after reloading.
    return s == "-0" ? "0" : s;
}

// Keeps text that is no number apart from a number the type cannot hold, since each gets its own
// message.
enum class EsitoNumero { Ok, NonNumero, FuoriIntervallo };

template <class T> EsitoNumero leggiNumero(const std::string& s, T& out) {
    if (s.empty()) return EsitoNumero::NonNumero;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // Digits, sign, point and exponent only: no "inf", "nan" or hex.
    for (const char* p = first; p != last; ++p)
        if (!((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.' || *p == 'e' ||
              *p == 'E'))
            return EsitoNumero::NonNumero;
    // from_chars ignores the locale, so the decimal separator is the point on every machine. It
    // also takes no leading plus: "+5" passes the character filter above and is still refused.
    auto r = std::from_chars(first, last, out, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) return EsitoNumero::FuoriIntervallo;
    // The whole text must be used up: "3.5.1" stops after 3.5 and is not a number.
    if (r.ec != std::errc() || r.ptr != last) return EsitoNumero::NonNumero;
    if (!std::isfinite(out)) return EsitoNumero::FuoriIntervallo;
    return EsitoNumero::Ok;
}

// Pads month and day to two digits, so month 3 becomes 03, because leggiData looks for each part
// at a fixed place.
std::string scriviData(const std::chrono::year_month_day& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return buf;
}

std::optional<std::chrono::year_month_day> leggiData(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    int y = 0;
    unsigned m = 0, d = 0;
    // Succeeds only if the digits fill the whole slice, so a month written as a digit and a space
    // fails.
    auto num = [&](std::size_t from, std::size_t len, auto& out) {
        auto r = std::from_chars(s.data() + from, s.data() + from + len, out);
        return r.ec == std::errc() && r.ptr == s.data() + from + len;
    };
    if (!num(0, 4, y) || !num(5, 2, m) || !num(8, 2, d)) return std::nullopt;
    std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(m),
                                    std::chrono::day(d)};
    // The parts can be numbers and still name no day of the calendar, such as day 30 of month 2.
    if (!ymd.ok()) return std::nullopt;
    return ymd;
}

// Strips spaces and tabs only; a carriage return at the end of a line must be gone before the
// call. A blank text gives an empty one.
std::string taglia(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// ---- the reader ---------------------------------------------------------------

struct Voce {
    // Still in the file's notation, quotes and escapes included; it is converted once the whole
    // file has been split up.
    std::string valore;
    // Counted from 1 and kept so that a fault found during conversion can still name its line.
    int riga = 0;
};
using Sezione = std::map<std::string, Voce>;

// Works in two passes. The first splits the lines into sections and refuses unknown or repeated
// names; the second checks that nothing is missing and converts the values. Sections and keys may
// therefore stand in any order. Each fault ends the reading with its message.
class Lettore {
public:
    explicit Lettore(std::string percorso) : percorso_(std::move(percorso)) {}

    // Fills `p` from `testo`; on failure returns the message and `p` may be half-filled.
    std::optional<std::string> leggi(const std::string& testoOriginale, ProgettoRotonda& p) {
        std::string testo = testoOriginale;
        // The byte order mark some editors put in front would otherwise keep the first line from
        // matching the heading.
        if (testo.rfind("\xEF\xBB\xBF", 0) == 0) testo.erase(0, 3);
        if (!utf8Valido(testo)) return danneggiato(0, "il testo non è in codifica UTF-8");

        std::map<std::string, Sezione> sezioni;
        // Points into `sezioni`; std::map does not move its elements on insertion, so the pointer
        // survives later sections.
        Sezione* corrente = nullptr;
        bool intestazione = false;
        int riga = 0;
        std::size_t pos = 0;
        // The <= lets a final line without a line feed and an empty file go through the same path.
        // For a 2-byte text ending in a line feed, the last turn has pos = 2, gives an empty line
        // that is skipped, and leaves pos = 3.
        while (pos <= testo.size()) {
            auto fine = testo.find('\n', pos);
            if (fine == std::string::npos) fine = testo.size();
            std::string linea = testo.substr(pos, fine - pos);
            pos = fine + 1;
            ++riga;
            // Accepts lines ending in CR LF. It has to come before taglia, which would stop at the
            // carriage return and leave blanks in front of it.
            if (!linea.empty() && linea.back() == '\r') linea.pop_back();
            linea = taglia(linea);
            // A # opens a comment only at the start of a line; after a value it belongs to the
            // value, so 5 # x is not a number.
            if (linea.empty() || linea.front() == '#') continue;

            // Blank lines and comments may come before the heading, but nothing else may.
            if (!intestazione) {
                const std::string pref = std::string(kIntestazione) + " ";
                if (linea.rfind(pref, 0) != 0)
                    return "Il file non è un progetto AnuloCAD (.anu): " + percorso_;
                int versione = 0;
                const std::string v = taglia(linea.substr(pref.size()));
                auto r = std::from_chars(v.data(), v.data() + v.size(), versione);
                if (r.ec != std::errc() || r.ptr != v.data() + v.size())
                    return "Il file non è un progetto AnuloCAD (.anu): " + percorso_;
                // Checked before any section is looked at, so a file in another format version is
                // reported as unsupported and not as damaged.
                if (versione != ProgettoRotonda::kVersioneFormato)
                    return "Versione del file di progetto non supportata (" + v + "): " + percorso_;
                intestazione = true;
                continue;
            }

            if (linea.front() == '[') {
                if (linea.back() != ']')
                    return danneggiato(riga, "intestazione di sezione non chiusa");
                // The brackets at both ends guarantee at least two characters: a lone [ was
                // refused just above, and [] gives an empty name that sezioneNota refuses. Blanks
                // inside the brackets are not trimmed.
                const std::string nome = linea.substr(1, linea.size() - 2);
                if (!sezioneNota(nome))
                    return danneggiato(riga, "sezione sconosciuta [" + nome + "]");
                // Must come before operator[], which creates the section it is asked for.
                if (sezioni.count(nome))
                    return danneggiato(riga, "sezione [" + nome + "] ripetuta");
                corrente = &sezioni[nome];
                sezioneCorrente_ = nome;
                continue;
            }

            // The first = divides key from value, so a quoted text may itself contain that sign.
            const auto uguale = linea.find('=');
            if (uguale == std::string::npos) return danneggiato(riga, "riga senza \"=\": " + linea);
            if (!corrente) return danneggiato(riga, "voce fuori da ogni sezione");
            const std::string chiave = taglia(linea.substr(0, uguale));
            if (!voceNota(sezioneCorrente_, chiave))
                return danneggiato(riga, "voce sconosciuta \"" + chiave + "\" nella sezione [" +
                                             sezioneCorrente_ + "]");
            if (corrente->count(chiave))
                return danneggiato(riga, "voce \"" + chiave + "\" ripetuta");
            (*corrente)[chiave] = {taglia(linea.substr(uguale + 1)), riga};
        }
        if (!intestazione) return "Il file non è un progetto AnuloCAD (.anu): " + percorso_;

        // General part.
        auto gen = sezioni.find("Generale");
        if (gen == sezioni.end()) return danneggiato(0, "manca la sezione [Generale]");
        // With all keys proved present, the operator[] lookups below find existing entries and
        // never insert empty ones.
        for (const auto& c : kCampiGenerali)
            if (!gen->second.count(c.nome))
                return danneggiato(0, std::string("manca la voce \"") + c.nome +
                                          "\" nella sezione [Generale]");
        const Voce& vr = gen->second["NumeroRami"];
        int n = 0;
        auto r = std::from_chars(vr.valore.data(), vr.valore.data() + vr.valore.size(), n);
        // "3.5" stops at the point and is reported here as not an integer. A row of digits too
        // long for an int is read to its end, so it passes on to the range test and gets that
        // message instead.
        if (r.ec == std::errc::invalid_argument || r.ptr != vr.valore.data() + vr.valore.size())
            return danneggiato(vr.riga, "il numero dei rami non è un numero intero: " + vr.valore);
        // Has to precede the narrowing to 16 bits and the call of NumeroRami, which throws on a
        // count outside these bounds.
        if (r.ec != std::errc() || n < ProgettoRotonda::kMinRami || n > ProgettoRotonda::kMaxRami)
            return "Numero rami non valido nel file di progetto (deve essere da 3 a 7): " +
                   vr.valore + "\n" + percorso_;
        const Voce& vd = gen->second["DataProgetto"];
        auto data = leggiData(vd.valore);
        if (!data) return danneggiato(vd.riga, "data del progetto non valida: " + vd.valore);
        p.DataProgetto = *data;
        for (const auto& c : kCampiGenerali) {
            if (!c.testo) continue;
            const Voce& v = gen->second[c.nome];
            auto t = leggiTesto(v.valore);
            if (!t)
                return danneggiato(v.riga, std::string("testo non valido per \"") + c.nome +
                                               "\" (va scritto tra virgolette)");
            p.*c.testo = *t;
        }

        // Arm records.
        for (int i = n + 1; i <= ProgettoRotonda::kMaxRami; ++i)
            if (sezioni.count(nomeSezioneRamo(i)))
                return danneggiato(0, "la sezione [" + nomeSezioneRamo(i) +
                                          "] è di troppo per un progetto di " + std::to_string(n) +
                                          " rami");
        // Must be set before the loop, because Ramo() throws for an arm beyond the current count.
        // Surplus sections were refused above: [Ramo5] in a project of 4 arms is an error, not
        // ignored.
        p.NumeroRami(static_cast<std::int16_t>(n));
        for (int i = 1; i <= n; ++i) {
            const std::string nome = nomeSezioneRamo(i);
            auto s = sezioni.find(nome);
            if (s == sezioni.end()) return danneggiato(0, "manca la sezione [" + nome + "]");
            // A reference into the project's own arms, so leggiCampo writes straight into `p`.
            RecordRamo& rec = p.Ramo(nome);
            for (const auto& c : kCampiRamo) {
                auto v = s->second.find(c.nome);
                if (v == s->second.end())
                    return danneggiato(0, std::string("manca la voce \"") + c.nome +
                                              "\" nella sezione [" + nome + "]");
                if (auto errore = leggiCampo(c, v->second, rec)) return errore;
            }
        }
        return std::nullopt;
    }

private:
    // Accepts arm names up to the maximum whatever the project's own count, since NumeroRami may
    // stand further down in the file.
    static bool sezioneNota(const std::string& nome) {
        if (nome == "Generale") return true;
        for (int i = 1; i <= ProgettoRotonda::kMaxRami; ++i)
            if (nome == nomeSezioneRamo(i)) return true;
        return false;
    }
    // The section name has already passed sezioneNota, so whatever is not Generale is an arm
    // section.
    static bool voceNota(const std::string& sezione, const std::string& chiave) {
        if (sezione == "Generale") {
            for (const auto& c : kCampiGenerali)
                if (chiave == c.nome) return true;
            return false;
        }
        for (const auto& c : kCampiRamo)
            if (chiave == c.nome) return true;
        return false;
    }

    // Returns nothing when the value has been stored, otherwise the message; the record is not
    // touched on failure.
    std::optional<std::string> leggiCampo(const CampoRamo& c, const Voce& v, RecordRamo& rec) {
        if (c.tipo == Tipo::Testo) {
            auto t = leggiTesto(v.valore);
            if (!t)
                return danneggiato(v.riga, std::string("testo non valido per \"") + c.nome +
                                               "\" (va scritto tra virgolette)");
            rec.*std::get<std::string RecordRamo::*>(c.membro) = *t;
            return std::nullopt;
        }
        EsitoNumero e;
        double valore = 0;
        if (c.tipo == Tipo::Doppio) {
            e = leggiNumero(v.valore, valore);
        } else {
            // Parsed directly as float, so the decimal text is rounded once and a number too large
            // for a float is caught. Widening to double is exact, and the cast back at the end
            // loses nothing.
            float f = 0;
            e = leggiNumero(v.valore, f);
            valore = f;
        }
        if (e == EsitoNumero::NonNumero)
            return danneggiato(v.riga, std::string("il valore di \"") + c.nome +
                                           "\" non è un numero: " + v.valore);
        // The outcome is tested first because `valore` means something only after Ok. The limit
        // itself is allowed: 1000000 passes for a Singolo.
        if (e == EsitoNumero::FuoriIntervallo || std::fabs(valore) > limiteDi(c.tipo))
            return danneggiato(v.riga, std::string("il valore di \"") + c.nome +
                                           "\" è fuori misura: " + v.valore);
        // Judged by value, not by spelling: "2" and "2.0" are both accepted, "2.5" is not.
        if (c.tipo == Tipo::Intero16 && valore != std::trunc(valore))
            return danneggiato(v.riga, std::string("il valore di \"") + c.nome +
                                           "\" non è un numero intero: " + v.valore);
        if (c.tipo == Tipo::Doppio)
            rec.*std::get<double RecordRamo::*>(c.membro) = valore;
        else
            rec.*std::get<float RecordRamo::*>(c.membro) = static_cast<float>(valore);
        return std::nullopt;
    }

    std::string danneggiato(int riga, const std::string& dettaglio) const {
        std::string m = "Il file di progetto è danneggiato: " + percorso_ + "\n";
        if (riga > 0) m += "riga " + std::to_string(riga) + ": ";
        return m + dettaglio;
    }

    std::string percorso_;
    // Name of the section `corrente` points to. The two change together, because voceNota uses the
    // name to choose the table of allowed keys.
    std::string sezioneCorrente_;
};

// ---- the writer -----------------------------------------------------------

std::optional<std::string> controllaPerSalvare(const ProgettoRotonda& p) {
    // Applies the reader's UTF-8 rule and magnitude limits to the object before a byte is written.
    // The text returned gives only the reason; Salva stores it as it is.
    for (const auto& c : kCampiGenerali)
        if (c.testo && !utf8Valido(p.*c.testo))
            return std::string("testo non valido (non UTF-8) in ") + c.nome;
    if (!p.DataProgetto.ok()) return "data del progetto non valida";
    for (int i = 1; i <= p.NumeroRami(); ++i) {
        const RecordRamo& r = p.Ramo(nomeSezioneRamo(i));
        for (const auto& c : kCampiRamo) {
            const std::string dove = std::string(c.nome) + " di " + nomeSezioneRamo(i);
            if (c.tipo == Tipo::Testo) {
                if (!utf8Valido(r.*std::get<std::string RecordRamo::*>(c.membro)))
                    return "testo non valido (non UTF-8) in " + dove;
                continue;
            }
            const double v = c.tipo == Tipo::Doppio
                                 ? r.*std::get<double RecordRamo::*>(c.membro)
                                 : static_cast<double>(r.*std::get<float RecordRamo::*>(c.membro));
            // The isfinite test is needed beside the limit: a NaN compares false with everything
            // and would pass the second test alone.
            if (!std::isfinite(v) || std::fabs(v) > limiteDi(c.tipo))
                return "valore fuori misura in " + dove;
        }
    }
    return std::nullopt;
}

// Expects a project that has passed controllaPerSalvare. Sections and keys come out in table
// order, so equal projects give equal text. Numbers are written bare and texts quoted, as in
// LargIngresso = 4.5.
std::string scrivi(const ProgettoRotonda& p) {
    std::string out =
        std::string(kIntestazione) + " " + std::to_string(ProgettoRotonda::kVersioneFormato) + "\n";
    out += "\n[Generale]\n";
    for (const auto& c : kCampiGenerali) {
        out += std::string(c.nome) + " = ";
        if (c.testo)
            out += citato(p.*c.testo);
        else if (std::string(c.nome) == "DataProgetto")
            out += scriviData(p.DataProgetto);
        else
            out += std::to_string(p.NumeroRami());
        out += "\n";
    }
    for (int i = 1; i <= p.NumeroRami(); ++i) {
        const RecordRamo& r = p.Ramo(nomeSezioneRamo(i));
        out += "\n[" + nomeSezioneRamo(i) + "]\n";
        for (const auto& c : kCampiRamo) {
            out += std::string(c.nome) + " = ";
            if (c.tipo == Tipo::Testo)
                out += citato(r.*std::get<std::string RecordRamo::*>(c.membro));
            else if (c.tipo == Tipo::Doppio)
                out += scriviNumero(r.*std::get<double RecordRamo::*>(c.membro));
            else
                out += scriviNumero(r.*std::get<float RecordRamo::*>(c.membro));
            out += "\n";
        }
    }
    return out;
}

// Compares with the generated names, so the match is exact: "Ramo01" is not Ramo1. Only arms
// within the current count are found; the slots behind them cannot be reached by name.
int indiceRamo(const std::string& chiave, int numeroRami) {
    for (int i = 1; i <= numeroRami; ++i)
        if (chiave == nomeSezioneRamo(i)) return i;
    throw std::out_of_range("ramo inesistente nel progetto: " + chiave);
}

} // namespace

ProgettoRotonda::ProgettoRotonda() = default;

// The check comes before any change, so a refused count leaves the project as it was.
void ProgettoRotonda::NumeroRami(std::int16_t n) {
    if (n < kMinRami || n > kMaxRami)
        throw std::invalid_argument("numero rami fuori intervallo: " + std::to_string(n));
    // Index n is arm n + 1. Going from 5 arms to 3 resets indices 3 and up, Ramo4 onwards, so
    // raising the count later brings back blank records and not old measures. The comparison of
    // projects relies on this too, as it looks at the unused slots as well.
    for (int i = n; i < kMaxRami; ++i)
        rami_[static_cast<std::size_t>(i)] = RecordRamo{};
    numeroRami_ = n;
}

// The name counts from 1 and the storage from 0, hence the - 1. An arm outside the count throws
// std::out_of_range.
RecordRamo& ProgettoRotonda::Ramo(const std::string& chiave) {
    return rami_[static_cast<std::size_t>(indiceRamo(chiave, numeroRami_) - 1)];
}

const RecordRamo& ProgettoRotonda::Ramo(const std::string& chiave) const {
    return rami_[static_cast<std::size_t>(indiceRamo(chiave, numeroRami_) - 1)];
}

// The reason for a failure travels in the result, not in ultimoErrore_, which only Salva fills.
// The second argument is accepted and ignored.
EsitoProgetto ProgettoRotonda::Carica(const std::string& percorso, float /*opzioni*/) {
    if (percorso.empty()) return {false, "Nessun file di progetto indicato."};
    const std::string& nativo = percorso;
    if (!os::fileExists(nativo)) return {false, "Il file di progetto non esiste: " + nativo};
    const auto letto = os::readFile(nativo, kDimensioneMassima);
    if (!letto) {
        if (letto.tooLarge) return {false, "Il file di progetto è troppo grande: " + nativo};
        return {false, "Impossibile leggere il file di progetto: " + nativo};
    }
    // Read into a scratch project: this one changes only when the whole file is good.
    ProgettoRotonda nuovo;
    // The reader's messages already carry the path, so they are passed on unchanged.
    if (auto errore = Lettore(nativo).leggi(letto.content, nuovo)) return {false, *errore};
    // The assignment replaces this member too, so a good load also wipes the error left by an
    // earlier save.
    nuovo.ultimoErrore_.clear();
    *this = std::move(nuovo);
    return {true, {}};
}

// Clears the last reason first, so after a success ultimoErrore_ is empty, and after false it says
// why.
bool ProgettoRotonda::Salva(const std::string& percorso) {
    ultimoErrore_.clear();
    if (percorso.empty()) {
        ultimoErrore_ = "nessun percorso";
        return false;
    }
    if (auto errore = controllaPerSalvare(*this)) {
        ultimoErrore_ = *errore;
        return false;
    }
    // The arguments are complete before the call, so a project refused by the checks above never
    // touches the file on disk.
    const auto scritto = os::writeFileAtomically(percorso, scrivi(*this));
    if (!scritto) ultimoErrore_ = "Impossibile scrivere \"" + percorso + "\": " + scritto.error;
    return scritto.ok;
}

// Compares the project's data only: ultimoErrore_ is left out, so a failed save does not make two
// projects differ. Measures are compared exactly, with no tolerance.
bool operator==(const ProgettoRotonda& a, const ProgettoRotonda& b) {
    return a.NomeProgetto == b.NomeProgetto && a.Comune == b.Comune && a.Localita == b.Localita &&
           a.LargCorsiaAnello == b.LargCorsiaAnello && a.LargFasciaVal == b.LargFasciaVal &&
           a.LargBanchina == b.LargBanchina && a.NumeroCorsie == b.NumeroCorsie &&
           a.DataProgetto == b.DataProgetto && a.numeroRami_ == b.numeroRami_ && a.rami_ == b.rami_;
}

// Creates an empty project on the first call and returns that same object as long as the state
// holds it. The reference does not share ownership. Carica replaces the contents and not the
// object, so a reference taken before a load then shows the loaded data.
ProgettoRotonda& DatiRotonda() {
    auto& p = stato().DatiGenerali.DatiRotonda;
    if (!p) p = std::make_shared<ProgettoRotonda>();
    return *p;
}

} // namespace anulo
