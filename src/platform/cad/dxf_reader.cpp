// Reader of DXF, R12 to R2018, ASCII or binary (turned into the ASCII form first).
// Entities the database knows become its records when every tag has a place in
// them; anything else is kept with its tags (a LINE with a thickness, an ARC seen
// from below, an LWPOLYLINE, a dimension of a kind the host has no class for...),
// so nothing is lost when it is saved again.
#include "platform/cad/dxf.h"
#include "platform/cad/dxf_fields.h"
#include "platform/cad/dxf_hatch_patterns.h"
#include "platform/cad/dxf_internal.h"
#include "platform/cad/dxf_kept.h"
#include "platform/cad/file_access.h"

#include "platform/cad/curves.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>
#include <limits>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <numbers>
#include <span>
#include <unordered_map>
#include <unordered_set>

namespace cad::dxf {

namespace {

constexpr double kPi = std::numbers::pi;

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool is(const Tag& t, int code, std::string_view value) {
    return t.code == code && trimmed(t.value) == value;
}

struct FileVersion {
    const char* id;
    int year;
};
const FileVersion kVersions[] = {
    {"AC1006", 1990}, {"AC1009", 1992}, {"AC1012", 1994}, {"AC1014", 1997}, {"AC1015", 2000},
    {"AC1018", 2004}, {"AC1021", 2007}, {"AC1024", 2010}, {"AC1027", 2013}, {"AC1032", 2018}};

// Subclass markers that R12 files lack and R2000 readers expect. The second
// marker takes the codes listed (all of them when the list is empty).
struct SubclassMarkers {
    std::string_view type;
    std::string_view first, second;
    std::initializer_list<int> secondCodes;
};
const SubclassMarkers kSubclassMarkers[] = {
    {"LINE", "AcDbLine", "", {}},
    {"POINT", "AcDbPoint", "", {}},
    {"CIRCLE", "AcDbCircle", "", {}},
    {"ARC", "AcDbCircle", "AcDbArc", {50, 51}},
    {"TEXT", "AcDbText", "AcDbText", {73}},
    {"SOLID", "AcDbTrace", "", {}},
    {"TRACE", "AcDbTrace", "", {}},
    {"3DFACE", "AcDbFace", "", {}},
    {"SHAPE", "AcDbShape", "", {}},
    {"INSERT", "AcDbBlockReference", "", {}},
    {"ATTDEF", "AcDbText", "AcDbAttributeDefinition", {3, 2, 70, 73, 74, 280}},
    {"ATTRIB", "AcDbText", "AcDbAttribute", {2, 70, 73, 74, 280}},
    {"VIEWPORT", "AcDbViewport", "", {}},
};

template <std::size_t N> bool oneOf(std::string_view name, const std::string_view (&names)[N]) {
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

// The tables of a DXF file, each named as its records.
bool tableName(std::string_view n) {
    static constexpr std::string_view kinds[] = {
        "VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"};
    return oneOf(n, kinds);
}

// The kinds of entity a DXF file may hold: those met outside any section are
// taken into the model; any other record there is not understood.
bool entityName(std::string_view n) {
    static constexpr std::string_view kinds[] = {"3DFACE",      "3DSOLID",   "ACAD_PROXY_ENTITY",
                                                 "ACAD_TABLE",  "ARC",       "ARC_DIMENSION",
                                                 "ATTDEF",      "BODY",      "CIRCLE",
                                                 "DIMENSION",   "ELLIPSE",   "HATCH",
                                                 "HELIX",       "IMAGE",     "INSERT",
                                                 "LEADER",      "LIGHT",     "LWPOLYLINE",
                                                 "MESH",        "MLINE",     "MTEXT",
                                                 "MULTILEADER", "OLE2FRAME", "OLEFRAME",
                                                 "POINT",       "POLYLINE",  "RAY",
                                                 "REGION",      "SHAPE",     "SOLID",
                                                 "SPLINE",      "SURFACE",   "TEXT",
                                                 "TOLERANCE",   "TRACE",     "VIEWPORT",
                                                 "WIPEOUT",     "XLINE",     "LINE"};
    return oneOf(n, kinds);
}

bool inList(std::initializer_list<int> l, int c) {
    for (int x : l)
        if (x == c) return true;
    return false;
}

// Codes that belong to the entity as a whole: layer, line type, colour, line
// type scale, paper space, visibility, lineweight, true colour, transparency.
// A multi-line text (and an attribute holding one) takes 48 for its columns.
[[gnu::noinline]] bool columnsOwn(std::string_view type) {
    return type == "MTEXT" || type == "ATTRIB" || type == "ATTDEF";
}
inline bool commonCode(std::string_view type, int c) {
    switch (c) {
    case 6:
    case 8:
    case 60:
    case 62:
    case 67:
    case 370:
    case 420:
    case 440:
        return true;
    case 48:
        return !columnsOwn(type);
    default:
        return false;
    }
}

// Entities whose own subclasses use none of the common codes: some writers put
// those after the entity's own subclass marker, and there they are still the
// entity's. Of other kinds (tables, multileaders, proxies...) they may be data.
bool commonAnywhere(std::string_view type) {
    static constexpr std::string_view kinds[] = {
        "LINE",   "POINT",  "CIRCLE", "ARC",        "TEXT",     "SOLID",   "TRACE",  "3DFACE",
        "INSERT", "ATTRIB", "ATTDEF", "LWPOLYLINE", "POLYLINE", "ELLIPSE", "SPLINE", "DIMENSION",
        "LEADER", "HATCH",  "XLINE",  "RAY",        "MTEXT",    "SHAPE",   "IMAGE",  "WIPEOUT"};
    return oneOf(type, kinds);
}

// Entities with a thickness of their own (39 in their subclass).
bool hasThickness(std::string_view type) {
    return type == "LINE" || type == "TEXT" || type == "CIRCLE" || type == "ARC" ||
           type == "SOLID" || type == "TRACE" || type == "POINT" || type == "LWPOLYLINE" ||
           type == "POLYLINE" || type == "SHAPE" || type == "ATTRIB" || type == "ATTDEF";
}

// The handles met in a file, to tell a repeated one. Files number their records
// from 1 up: the handles below a few million are bits of one array (a handle
// costs a bit, and the array stays in the cache); larger ones, which only an
// odd writer gives, go to open addressing over another array.
class HandleSet {
public:
    void reserve(std::size_t n) { expected_ = n; }
    // False when `h` was already there; 0 is never held.
    bool insert(std::uint64_t h) {
        if (h == 0) return true;
        if (h < kDense) {
            const std::size_t word = static_cast<std::size_t>(h >> 6);
            if (word >= bits_.size())
                bits_.resize(
                    std::min<std::size_t>(kDense / 64, std::max(word + 1, 2 * bits_.size())));
            const std::uint64_t bit = std::uint64_t(1) << (h & 63);
            if (bits_[word] & bit) return false;
            bits_[word] |= bit;
            return true;
        }
        if (slots_.empty()) {
            std::size_t size = 64;
            while (size < 2 * expected_)
                size *= 2;
            rehash(size);
        }
        if (2 * (count_ + 1) > slots_.size()) rehash(std::max<std::size_t>(64, 2 * slots_.size()));
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = place(h) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == h) return false;
            if (slots_[i] == 0) {
                slots_[i] = h;
                ++count_;
                return true;
            }
        }
    }

private:
    // Handles come in runs: a run of 64 stays together in the table (one cache
    // line after another, not a miss per handle), and the runs are spread over
    // the table by the high bits of a multiplicative hash, so that handles of
    // any stride still scatter.
    std::size_t place(std::uint64_t h) const {
        const std::uint64_t run =
            runBits_ ? ((h >> 6) * 0x9E3779B97F4A7C15ull) >> (64 - runBits_) : 0;
        return static_cast<std::size_t>((run << 6) | (h & 63));
    }
    void rehash(std::size_t size) {
        std::vector<std::uint64_t> old(size, 0);
        old.swap(slots_);
        count_ = 0;
        runBits_ = std::countr_zero(size) - 6; // size / 64 runs; size is at least 64

        for (std::uint64_t h : old)
            if (h) insert(h);
    }
    static constexpr std::uint64_t kDense = std::uint64_t(1) << 26; // 8 MB of bits at most
    std::vector<std::uint64_t> bits_;
    std::size_t expected_ = 0;
    std::vector<std::uint64_t> slots_;
    std::size_t count_ = 0;
    int runBits_ = 0;
};

// Tags of one record at most: a surveyor's polyline of 300,000 vertices, a
// hatch of 100,000 edges stay well within it.
constexpr std::size_t kLargestRecord = std::size_t{1} << 20;

class Reader {
public:
    // The text of an ASCII file, or the bytes of a binary one.
    Reader(DocumentState& d, std::string_view file, const std::string& name)
        : d_(d), in_(file, name) {
        if (in_.binary()) {
            if (file.size() == 22) in_.fail(23, "il file è vuoto");
        } else {
            sniff(file);
        }
        // A record takes a few hundred bytes of text: the handle set grows once or twice.
        handles_.reserve(file.size() / 256);
        pending_.reserve(file.size() / 256); // pages not reached are never touched
    }

    std::vector<std::string> run() {
        Tag t;
        while (in_.next(t)) {
            if (is(t, 0, "EOF")) break;
            if (t.code == 9) {
                strayVariable(t, false);
                continue;
            }
            // A section ended twice, or variables after the header with an end of their own.
            if (is(t, 0, "ENDSEC")) {
                repaired(Repair::Endsec, fmt::format("ENDSEC ({})", in_.where(t.line)));
                continue;
            }
            if (t.code == 0 && entityName(trimmed(t.value))) {
                outsideSections(t);
                continue;
            }
            if (!is(t, 0, "SECTION"))
                in_.fail(t.line,
                         fmt::format("atteso l'inizio di una sezione (0 SECTION), trovato \"{}\"",
                                     shown(t)));
            Tag n;
            if (!in_.next(n)) in_.failAtEnd("file troncato dopo l'inizio di una sezione");
            if (n.code != 2) in_.fail(n.line, "manca il nome della sezione (codice 2)");
            section_ = std::string(trimmed(n.value));
            sectionLine_ = t.line;
            if (outOfPlace()) {
                repaired(Repair::Section, fmt::format("{} ({})", section_, in_.where(t.line)));
                skipSection();
            } else if (section_ == "HEADER")
                header();
            else if (section_ == "CLASSES")
                classes();
            else if (section_ == "TABLES")
                tables();
            else if (section_ == "BLOCKS")
                blocks();
            else if (section_ == "ENTITIES")
                entities(nullptr);
            else if (section_ == "OBJECTS")
                objects();
            else
                skipSection();
        }
        finish();
        return repairReport();
    }

private:
    // ---- damage repaired as a CAD repairs it on opening ---------------------------

    enum class Repair { Handle, Block, Section, Variable, Endsec, Table, Outside, Count };
    void repaired(Repair r, std::string detail) {
        repairs_[static_cast<int>(r)].push_back(std::move(detail));
    }
    // One line per kind of repair, for the command line.
    std::vector<std::string> repairReport() const {
        auto list = [](const std::vector<std::string>& v) {
            std::string s;
            for (std::size_t i = 0; i < v.size() && i < 10; ++i)
                s += (i ? ", " : "") + v[i];
            if (v.size() > 10) s += fmt::format(" e altri {}", v.size() - 10);
            return s;
        };
        static const char* kinds[] = {
            "handle vuoti o ripetuti sostituiti da handle nuovi",
            "blocchi senza nome rinominati",
            "sezioni fuori posto ignorate",
            "variabili fuori dalla sezione HEADER ignorate",
            "fine di sezione in più ignorata",
            "tabelle senza la riga 0 TABLE ricostruite",
            "oggetti fuori da ogni sezione aggiunti al modello",
        };
        static_assert(std::size(kinds) == static_cast<std::size_t>(Repair::Count));
        std::vector<std::string> out;
        for (std::size_t k = 0; k < std::size(kinds); ++k)
            if (!repairs_[k].empty())
                out.push_back(fmt::format("Disegno riparato: {}: {}", kinds[k], list(repairs_[k])));
        return out;
    }

    // A header variable where a record should begin: it and its values are passed over.
    void strayVariable(const Tag& t, bool inSection) {
        repaired(Repair::Variable, fmt::format("{} ({})", shown(t).substr(2), in_.where(t.line)));
        for (Tag v;;) {
            if (inSection)
                v = need();
            else if (!in_.next(v))
                return;
            if (v.code == 0 || v.code == 9) {
                in_.putBack(v);
                return;
            }
        }
    }

    // The header and the classes come first, once; given again after what follows
    // them, they are passed over.
    bool outOfPlace() {
        static const char* order[] = {"HEADER", "CLASSES",  "TABLES",
                                      "BLOCKS", "ENTITIES", "OBJECTS"};
        int rank = -1;
        for (int i = 0; i < 6; ++i)
            if (section_ == order[i]) rank = i;
        if (rank < 0) return false;
        const bool misplaced = rank <= 1 && (rank < lastRank_ || readSections_[rank]);
        if (!misplaced) {
            lastRank_ = std::max(lastRank_, rank);
            readSections_[rank] = true;
        }
        return misplaced;
    }

    // A handle read from the file; an empty one, or one another record already has,
    // is 0: the record gets a new one.
    std::uint64_t ownHandle(const Tag& t) {
        if (trimmed(t.value).empty()) {
            repaired(Repair::Handle, fmt::format("vuoto ({})", in_.where(t.line)));
            return 0;
        }
        const std::uint64_t h = in_.handle(t);
        if (h != 0 && !handles_.insert(h)) {
            repaired(Repair::Handle, fmt::format("{:X} ({})", h, in_.where(t.line)));
            return 0;
        }
        return h;
    }

    // ---- the file as a whole ---------------------------------------------------

    void sniff(std::string_view text) {
        std::string_view s = text;
        if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
        if (s.size() >= 6 && s.substr(0, 4) == "AC10" &&
            std::isdigit(static_cast<unsigned char>(s[4])) &&
            std::isdigit(static_cast<unsigned char>(s[5])))
            in_.fail(1, "il file è un disegno DWG: il CAD integrato legge solo file DXF");
        if (s.find_first_not_of(" \t\r\n") == std::string_view::npos)
            in_.fail(1, "il file è vuoto");
        for (std::size_t i = 0; i < std::min<std::size_t>(s.size(), 512); ++i)
            if (s[i] == '\0') in_.fail(1, "il file non è un DXF in formato testo");
    }

    std::string shown(const Tag& t) const {
        std::string s(trimmed(t.value).substr(0, 40));
        for (char& c : s)
            if (static_cast<unsigned char>(c) < 0x20) c = '?';
        return fmt::format("{} {}", t.code, s);
    }

    // The next tag of the section; the end of the section, another section or the
    // end of the file where a tag belongs are errors.
    Tag need() {
        Tag t;
        need(t);
        return t;
    }
    // The same written in place: a record's tags go straight into their list.
    [[gnu::always_inline]] void need(Tag& t) {
        if (!in_.next(t)) return atEnd(t);
        if (t.code != 0) return;
        if (!between_ && (is(t, 0, "SECTION") || is(t, 0, "EOF")))
            in_.fail(t.line, fmt::format("manca ENDSEC della sezione {} (iniziata alla riga {})",
                                         section_, sectionLine_));
        recordLine_ = t.line;
    }

    // The file ended where a tag belongs: entities outside any section may run
    // to its end; anywhere else it was cut short. Apart: `need` is on every tag.
    [[gnu::noinline, gnu::cold]] void atEnd(Tag& t) {
        if (between_) {
            t = Tag{0, "EOF", 0};
            return;
        }
        in_.failAtEnd(
            fmt::format("file troncato: manca ENDSEC della sezione {} (iniziata alla riga {})",
                        section_, sectionLine_));
    }

    // A record of more tags than any drawing's holds, refused where it begins.
    [[noreturn, gnu::noinline, gnu::cold]] void tooLarge() const {
        in_.fail(recordLine_,
                 fmt::format("oggetto troppo grande: più di {} codici di gruppo", kLargestRecord));
    }

    // The tags of a record up to the next code 0, which is given back.
    void record(std::vector<Tag>& out) {
        out.clear();
        appendRecord(out);
    }
    // A record's tags after its 0 tag, up to the next one. A record of more
    // tags than any drawing's polyline or hatch holds is refused where it
    // begins: its tags would take many times the memory of its text.
    void appendRecord(std::vector<Tag>& out) {
        for (std::size_t n = 0;; ++n) {
            if (n == kLargestRecord) [[unlikely]]
                tooLarge();
            Tag& t = out.emplace_back();
            need(t);
            if (t.code == 0) {
                in_.putBack(t);
                out.pop_back();
                return;
            }
            // A line type element's text is its 9, not a variable.
            if (t.code == 9 && section_ != "OBJECTS" && !textElements_) {
                const Tag stray = t;
                out.pop_back();
                strayVariable(stray, true);
            }
        }
    }

    void skipSection() {
        for (;;) {
            Tag t = need();
            if (is(t, 0, "ENDSEC")) return;
        }
    }

    // Entities between sections: a CAD's recover takes them into the model.
    // `first` is the one that begins them; they run to the next section, the
    // end of the file or a stray ENDSEC.
    void outsideSections(Tag first) {
        section_ = "ENTITIES";
        sectionLine_ = first.line;
        between_ = true; // a section or the end of the file ends them
        struct Back {
            bool& b;
            ~Back() { b = false; }
        } back{between_};
        for (Tag t = first;;) {
            const std::string_view type = trimmed(t.value);
            repaired(Repair::Outside,
                     fmt::format("{} ({})", type.substr(0, 40), in_.where(t.line)));
            record(buf_);
            entity(type, nullptr);
            if (!in_.next(t)) return;
            if (t.code != 0 || !entityName(trimmed(t.value))) {
                in_.putBack(t);
                return;
            }
        }
    }

    // Kept values are text like any other (decoded here, encoded when written), so
    // that what is read is what is written.
    RawTag raw(const Tag& t) {
        switch (kindOfCode(t.code)) {
        case Kind::Text:
            return {t.code, keptText(t.value)};
        case Kind::Binary:
            return {t.code, keptText(trimmed(t.value))};
        case Kind::Handle: {
            const std::uint64_t h = t.code == 5 || t.code == 105 ? in_.handle(t) : 0;
            seen(h);
            return {t.code, keptText(trimmed(t.value))};
        }
        case Kind::Real:
            in_.checkReal(t);
            break;
        case Kind::Int64:
            in_.integer64(t);
            break;
        default:
            in_.integer(t);
            break;
        }
        return {t.code, trimmed(t.value)};
    }
    // Text that needs no decoding (plain ASCII, no escape) goes into the tag as it
    // stands, without a string made on the way.
    TagText keptText(std::string_view v) const {
        for (char c : v)
            if (static_cast<unsigned char>(c) >= 0x80 || c == '\\' || c == '^')
                return TagText(in_.text(v));
        return TagText(v);
    }
    void seen(std::uint64_t h) { maxHandle_ = std::max(maxHandle_, h); }

    // Records are made in blocks of many, each record's handle sharing its block's
    // count: one allocation for hundreds of entities, not one each. Their kept
    // tags hold the pool they lie in themselves.
    struct RecordBlock {
        std::vector<EntityRecord> records;
    };
    std::shared_ptr<EntityRecord> newRecord() {
        constexpr std::size_t kBlock = 512;
        if (!records_ || records_->records.size() == records_->records.capacity()) {
            records_ = std::make_shared<RecordBlock>();
            records_->records.reserve(kBlock);
        }
        records_->records.emplace_back(); // within the capacity: nothing before it moves
        return std::shared_ptr<EntityRecord>(records_, &records_->records.back());
    }

    // A layer or line type name, decoded and interned once per text met in the file.
    Name name(std::string_view raw) {
        auto it = names_.find(raw);
        if (it == names_.end()) it = names_.emplace(raw, Name(in_.text(raw))).first;
        return it->second;
    }

    // ---- HEADER --------------------------------------------------------------------

    void header() {
        Tag t = need();
        for (;;) {
            if (is(t, 0, "ENDSEC")) return;
            if (t.code != 9)
                in_.fail(t.line,
                         fmt::format("atteso il nome di una variabile (codice 9), trovato \"{}\"",
                                     shown(t)));
            DxfKeptVariable v;
            v.name = std::string(trimmed(t.value));
            std::vector<Tag> values;
            for (;;) {
                t = need();
                if (t.code == 9 || t.code == 0) break;
                values.push_back(t);
            }
            variable(v, values);
        }
    }

    void variable(DxfKeptVariable& v, const std::vector<Tag>& values) {
        if (v.name == "$ACADVER") {
            if (values.empty()) return;
            const std::string_view id = trimmed(values.front().value);
            bool known = false;
            for (const auto& ver : kVersions)
                if (id == ver.id) {
                    known = true;
                    year_ = ver.year;
                }
            if (!known)
                in_.fail(
                    values.front().line,
                    fmt::format(
                        "versione DXF sconosciuta \"{}\" (il CAD integrato legge da R12 a R2018)",
                        std::string(id.substr(0, 20))));
            if (year_ >= 2007) in_.setEncoding(Encoding::Utf8);
            return;
        }
        if (v.name == "$DWGCODEPAGE") return; // ours is written afresh
        if (v.name == "$HANDSEED") {
            if (!values.empty()) seen(in_.handle(values.front()) - 1);
            return;
        }
        for (const auto& hv : kHeaderVariables) {
            if (v.name != hv.dxf) continue;
            declared_.insert(hv.name);
            auto it = d_.variables.find(hv.name);
            if (values.empty() || it == d_.variables.end()) return;
            const Tag& val = values.front();
            if (it->second.isInteger())
                it->second =
                    Value(static_cast<std::int16_t>(std::clamp(in_.integer(val), -32768, 32767)));
            else if (it->second.isDouble())
                it->second = Value(in_.real(val));
            else
                it->second = Value(in_.text(val.value));
            return;
        }
        for (const Tag& t : values)
            v.tags.push_back(raw(t));
        kept_.header.push_back(std::move(v));
    }

    // ---- CLASSES -------------------------------------------------------------------

    void classes() {
        for (;;) {
            Tag t = need();
            if (is(t, 0, "ENDSEC")) return;
            if (!is(t, 0, "CLASS"))
                in_.fail(t.line, fmt::format("atteso CLASS, trovato \"{}\"", shown(t)));
            record(buf_);
            std::vector<RawTag> c;
            for (const Tag& x : buf_)
                c.push_back(raw(x));
            kept_.classes.push_back(std::move(c));
        }
    }

    // ---- records: handle, application groups, owner ----------------------------------

    struct RecordHead {
        std::uint64_t handle = 0;
        std::uint64_t owner = 0;
        std::vector<RawTag> groups;
        std::size_t body = 0; // first tag after them
    };

    RecordHead head(std::span<const Tag> tags) {
        RecordHead h;
        std::size_t i = 0;
        bool ownerRead = false, handleRead = false;
        while (i < tags.size()) {
            const Tag& t = tags[i];
            if ((t.code == 5 || t.code == 105) && !handleRead) {
                h.handle = ownHandle(t);
                handleRead = true;
                seen(h.handle);
                ++i;
            } else if (t.code == 102 && trimmed(t.value).starts_with("{")) {
                std::size_t j = i;
                for (; j < tags.size(); ++j) {
                    h.groups.push_back(raw(tags[j]));
                    if (j > i && is(tags[j], 102, "}")) break;
                }
                if (j == tags.size()) in_.fail(t.line, "gruppo di applicazione (102) non chiuso");
                i = j + 1;
            } else if (t.code == 330 && !ownerRead) {
                h.owner = in_.handle(t);
                ownerRead = true;
                ++i;
            } else {
                break;
            }
        }
        h.body = i;
        return h;
    }

    // ---- TABLES ---------------------------------------------------------------------

    void tables() {
        for (;;) {
            Tag t = need();
            if (is(t, 0, "ENDSEC")) return;
            if (t.code == 9) {
                strayVariable(t, true);
                continue;
            }
            // A table whose 0 TABLE line is missing: its name and head where
            // that line should be, or its records at once (named as their table).
            Tag first;
            bool headless = false;
            if (!is(t, 0, "TABLE")) {
                if (t.code == 2 && tableName(trimmed(t.value))) {
                    repaired(Repair::Table,
                             fmt::format("{} ({})", trimmed(t.value), in_.where(t.line)));
                    in_.putBack(t);
                } else if (t.code == 0 && tableName(trimmed(t.value))) {
                    repaired(Repair::Table,
                             fmt::format("{} ({})", trimmed(t.value), in_.where(t.line)));
                    first = t;
                    headless = true;
                } else {
                    in_.fail(t.line, fmt::format("atteso TABLE, trovato \"{}\"", shown(t)));
                }
            }
            if (headless) {
                buf_.clear();
                buf_.push_back(Tag{2, first.value, first.line});
            } else {
                record(buf_);
            }
            DxfKeptTable table;
            for (const Tag& x : buf_) {
                if (x.code == 2 && table.name.empty()) table.name = in_.text(trimmed(x.value));
                if (x.code == 5 && table.handle == 0 && !trimmed(x.value).empty()) {
                    table.handle = in_.handle(x);
                    seen(table.handle);
                    handles_.insert(table.handle);
                }
            }
            if (table.name.empty()) in_.fail(t.line, "tabella senza nome (codice 2)");
            // A table given twice is one table: its entries join the first.
            DxfKeptTable* into = nullptr;
            for (auto& k : kept_.tables)
                if (k.name == table.name) into = &k;
            if (!into) {
                kept_.tables.push_back(std::move(table));
                into = &kept_.tables.back();
            }
            for (;;) {
                Tag e = headless ? first : need();
                headless = false;
                if (is(e, 0, "ENDTAB")) break;
                if (e.code == 9) {
                    strayVariable(e, true);
                    continue;
                }
                if (e.code != 0) in_.fail(e.line, "atteso un elemento della tabella");
                textElements_ = trimmed(e.value) == "LTYPE";
                record(buf_);
                textElements_ = false;
                entry(*into, std::string(trimmed(e.value)), e.line);
            }
        }
    }

    std::string nameOf(const std::vector<Tag>& tags, std::size_t from) {
        for (std::size_t i = from; i < tags.size(); ++i)
            if (tags[i].code == 2) return in_.text(tags[i].value);
        return {};
    }

    void entry(DxfKeptTable& table, const std::string& type, std::size_t line) {
        RecordHead h = head(buf_);
        const std::string name = nameOf(buf_, h.body);
        const std::string& tn = table.name;
        if (tn == "LAYER" && type == "LAYER") return layer(h, name, line);
        if (tn == "STYLE" && type == "STYLE" && !name.empty()) return style(h, name);
        if (tn == "LTYPE" && type == "LTYPE" && !name.empty()) return linetype(h, name);
        if (tn == "BLOCK_RECORD" && type == "BLOCK_RECORD") {
            if (!name.empty()) {
                if (h.handle) recordNames_.emplace(h.handle, name);
                return blockRecord(h, name);
            }
            const std::string given = generatedName(line);
            if (h.handle) recordNames_.emplace(h.handle, given);
            return blockRecord(h, given);
        }
        if (tn == "APPID" && type == "APPID") {
            if (!name.empty()) {
                d_.registerApplication(name);
                kept_.applications.emplace_back(name, h.handle);
            }
            return;
        }
        DxfKeptRecord r;
        r.type = type;
        r.handle = h.handle;
        r.groups = std::move(h.groups);
        for (std::size_t i = h.body; i < buf_.size(); ++i) {
            if (buf_[i].code == 330) continue; // the owner is the table
            r.tags.push_back(raw(buf_[i]));
        }
        table.entries.push_back(std::move(r));
    }

    void layer(RecordHead& h, const std::string& name, std::size_t line) {
        if (name.empty()) in_.fail(line, "layer senza nome");
        auto existing = d_.findLayer(name);
        if (existing && !layersRead_.insert(upper(name)).second)
            return; // defined twice: the first counts
        layersRead_.insert(upper(name));
        auto l = existing ? existing : std::make_shared<LayerState>();
        if (!existing) d_.layers.push_back(l);
        l->name = name;
        l->handle = h.handle;
        l->dxfTags = std::move(h.groups);
        for (std::size_t i = h.body; i < buf_.size(); ++i) {
            const Tag& t = buf_[i];
            switch (t.code) {
            case 100:
            case 2:
                break;
            case 70: {
                const int f = in_.integer(t);
                l->frozen = (f & 1) != 0;
                l->locked = (f & 4) != 0;
                break;
            }
            case 62: {
                const int c = in_.integer(t);
                l->on = c >= 0;
                l->color = std::abs(c) >= 1 && std::abs(c) <= 255 ? std::abs(c) : 7;
                break;
            }
            case 6:
                l->linetype = in_.text(t.value);
                break;
            case 370:
                l->lineweight = in_.integer(t);
                break;
            case 420: {
                const std::int64_t v = in_.integer64(t);
                if (v >= 0 && v <= 0xFFFFFF)
                    l->trueColour = static_cast<int>(v);
                else
                    l->dxfTags.push_back(raw(t));
                break;
            }
            default:
                l->dxfTags.push_back(raw(t));
                break;
            }
        }
        // A CAD keeps a layer's transparency in extended data of its own.
        for (std::size_t i = 0; i + 1 < l->dxfTags.size(); ++i) {
            std::int64_t v = 0;
            if (l->dxfTags[i].code == 1001 && l->dxfTags[i].value == "AcCmTransparency" &&
                l->dxfTags[i + 1].code == 1071 && parseInteger(l->dxfTags[i + 1].value, v) &&
                (v & ~std::int64_t{0xFF}) == 0x02000000)
                l->opacity = static_cast<int>(v & 0xFF);
        }
    }

    void style(RecordHead& h, const std::string& name) {
        auto existing = d_.findTextStyle(name);
        if (existing && !stylesRead_.insert(upper(name)).second) return;
        stylesRead_.insert(upper(name));
        auto s = existing ? existing : std::make_shared<TextStyleState>();
        if (!existing) d_.textStyles.push_back(s);
        s->name = name;
        s->handle = h.handle;
        s->dxfTags = std::move(h.groups);
        for (std::size_t i = h.body; i < buf_.size(); ++i) {
            const Tag& t = buf_[i];
            switch (t.code) {
            case 100:
            case 2:
                break;
            case 70:
                s->flags = in_.integer(t);
                break;
            case 40:
                s->height = in_.real(t);
                break;
            case 41:
                s->width = in_.real(t);
                break;
            case 50:
                s->obliqueAngle = in_.angle(t);
                break;
            case 71:
                s->generation = in_.integer(t);
                break;
            case 42:
                s->lastHeight = in_.real(t);
                break;
            case 3:
                s->fontFile = in_.text(t.value);
                break;
            case 4:
                s->bigFontFile = in_.text(t.value);
                break;
            default:
                s->dxfTags.push_back(raw(t));
                break;
            }
        }
    }

    void linetype(RecordHead& h, const std::string& name) {
        if (d_.findLinetype(name)) return;
        auto l = std::make_shared<LinetypeState>();
        l->name = name;
        l->handle = h.handle;
        l->dxfTags = std::move(h.groups);
        // From the first dash on, the elements; anything but plain dashes makes
        // them complex (shapes, texts) and they are kept as they came.
        bool complex = false;
        std::vector<RawTag> elements;
        bool inElements = false;
        for (std::size_t i = h.body; i < buf_.size(); ++i) {
            const Tag& t = buf_[i];
            if (t.code == 49) inElements = true;
            if (inElements && t.code < 1000) {
                if (t.code == 49)
                    l->pattern.push_back(in_.real(t));
                else if (t.code != 74 || in_.integer(t) != 0)
                    complex = true;
                elements.push_back(raw(t));
                continue;
            }
            switch (t.code) {
            case 100:
            case 2:
            case 70:
            case 72:
            case 73:
            case 40:
                in_.check(t);
                break;
            case 3:
                l->description = in_.text(t.value);
                break;
            default:
                l->dxfTags.push_back(raw(t));
                break;
            }
        }
        if (complex) l->complexTags = std::move(elements);
        d_.linetypes.push_back(l);
    }

    // A name no block of the file has so far, for a block that came without one.
    std::string generatedName(std::size_t line) {
        blockNamed("*Model_Space"); // fills the index
        std::string name;
        do
            name = fmt::format("BLOCCO_RIPARATO_{}", ++generated_);
        while (blockIndex_.count(upper(name)));
        repaired(Repair::Block, fmt::format("{} ({})", name, in_.where(line)));
        return name;
    }

    std::shared_ptr<BlockState> blockNamed(const std::string& given) {
        // R12 names the two spaces with a dollar.
        const std::string name = equalsNoCase(given, "$MODEL_SPACE")   ? "*Model_Space"
                                 : equalsNoCase(given, "$PAPER_SPACE") ? "*Paper_Space"
                                                                       : given;
        // Indexed: a drawing can hold tens of thousands of dimension blocks.
        if (blockIndex_.empty())
            for (const auto& b : d_.blocks)
                blockIndex_.emplace(upper(b->name), b);
        auto [it, added] = blockIndex_.emplace(upper(name), nullptr);
        if (!added) return it->second;
        auto b = std::make_shared<BlockState>();
        b->name = name;
        d_.blocks.push_back(b);
        it->second = b;
        return b;
    }

    void blockRecord(RecordHead& h, const std::string& name) {
        auto b = blockNamed(name);
        b->recordHandle = h.handle;
        b->recordTags = std::move(h.groups);
        for (std::size_t i = h.body; i < buf_.size(); ++i) {
            const Tag& t = buf_[i];
            if (t.code == 100 || t.code == 2) continue;
            b->recordTags.push_back(raw(t));
        }
    }

    // ---- BLOCKS -------------------------------------------------------------------------

    void blocks() {
        for (;;) {
            Tag t = need();
            if (is(t, 0, "ENDSEC")) return;
            if (t.code == 9) {
                strayVariable(t, true);
                continue;
            }
            if (!is(t, 0, "BLOCK"))
                in_.fail(t.line, fmt::format("atteso BLOCK, trovato \"{}\"", shown(t)));
            record(buf_);
            RecordHead h = head(buf_);
            std::string name = nameOf(buf_, h.body);
            // Without a name, the one of its block record, or one made up.
            if (name.empty()) {
                auto it = recordNames_.find(h.owner);
                name = it != recordNames_.end() ? it->second : generatedName(t.line);
            }
            auto b = blockNamed(name);
            b->beginHandle = h.handle;
            b->beginTags.clear();
            for (std::size_t i = h.body; i < buf_.size(); ++i) {
                const Tag& x = buf_[i];
                switch (x.code) {
                case 100:
                case 2:
                case 3:
                case 67:
                    break;
                case 8:
                    b->layer = in_.text(x.value);
                    break;
                case 70:
                    b->flags = in_.integer(x);
                    break;
                case 10:
                    b->origin.x = in_.real(x);
                    break;
                case 20:
                    b->origin.y = in_.real(x);
                    break;
                case 30:
                    b->origin.z = in_.real(x);
                    break;
                case 1:
                    if (!trimmed(x.value).empty()) b->beginTags.push_back(raw(x));
                    break;
                default:
                    b->beginTags.push_back(raw(x));
                    break;
                }
            }
            entities(b.get());
        }
    }

    // ---- ENTITIES -------------------------------------------------------------------------

    // Entities up to ENDSEC (section) or ENDBLK (inside a block definition).
    void entities(BlockState* block) {
        for (;;) {
            Tag t = need();
            if (t.code == 9) {
                strayVariable(t, true);
                continue;
            }
            if (t.code != 0)
                in_.fail(t.line,
                         fmt::format("atteso l'inizio di un oggetto, trovato \"{}\"", shown(t)));
            const std::string_view type = trimmed(t.value);
            if (block && type == "ENDBLK") {
                record(buf_);
                RecordHead h = head(buf_);
                block->endHandle = h.handle;
                return;
            }
            if (type == "ENDSEC") {
                if (block)
                    in_.fail(t.line, fmt::format("manca ENDBLK del blocco \"{}\"", block->name));
                return;
            }
            if (type.empty()) in_.fail(t.line, "oggetto senza nome");
            record(buf_);
            entity(type, block);
        }
    }

    // Records that belong to the one before (vertices, attributes, SEQEND), one
    // after the other in one list reused from an entity to the next.
    struct FollowingRecords {
        std::vector<Tag> tags;
        std::vector<std::size_t> starts; // where each record begins in `tags`
        bool empty() const { return starts.empty(); }
        std::size_t size() const { return starts.size(); }
        std::span<const Tag> operator[](std::size_t i) const {
            const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : tags.size();
            return {tags.data() + starts[i], end - starts[i]};
        }
    };
    const FollowingRecords& following(std::string_view type) {
        FollowingRecords& out = subs_;
        out.tags.clear();
        out.starts.clear();
        bool attribs = false;
        if (type == "INSERT")
            for (const Tag& t : buf_)
                if (t.code == 66 && in_.integer(t) == 1) attribs = true;
        if (type != "POLYLINE" && !attribs) return out;
        const char* child = type == "POLYLINE" ? "VERTEX" : "ATTRIB";
        for (;;) {
            Tag t = need();
            const std::string_view name = trimmed(t.value);
            if (t.code != 0 || (name != child && name != "SEQEND")) {
                in_.putBack(t);
                break;
            }
            out.starts.push_back(out.tags.size());
            out.tags.push_back(t);
            appendRecord(out.tags);
            if (name == "SEQEND") return out;
        }
        out.starts.push_back(out.tags.size()); // a missing SEQEND is supplied
        out.tags.push_back(Tag{0, "SEQEND", 0});
        return out;
    }

    void entity(std::string_view type, BlockState* block) {
        // Stray records: vertices and attributes without their owner, or the end of a
        // block outside any block (kept, it would end the block it is written in).
        if (type == "VERTEX" || type == "SEQEND" || type == "ATTRIB" || type == "ENDBLK") return;
        const FollowingRecords& subs = following(type);
        std::vector<Tag>& tags = buf_;
        RecordHead h = head(tags);

        auto r = newRecord();
        r->handle = h.handle;
        // Gathered in lists reused from entity to entity, then copied once at their size.
        std::vector<RawTag>& kept = keptScratch_;
        kept.clear();
        kept.insert(kept.end(), std::make_move_iterator(h.groups.begin()),
                    std::make_move_iterator(h.groups.end()));
        bool paper = false;

        // Without a subclass marker of the entity's own (R12, or a careless writer),
        // the common codes are picked out wherever they stand.
        bool markers = false;
        for (std::size_t i = h.body; i < tags.size(); ++i)
            if (tags[i].code == 100 && trimmed(tags[i].value) != "AcDbEntity") markers = true;

        // Common properties, the data of the entity's own subclasses, extended data.
        std::vector<const Tag*>& data = data_;
        data.clear();
        std::size_t xdataStart = tags.size();
        bool inData = false, embedded = false;
        int anywhere = -1; // commonAnywhere(type), asked when first needed
        for (std::size_t i = h.body; i < tags.size(); ++i) {
            const Tag& t = tags[i];
            if (t.code >= 1000) { // extended data, which must begin with its application
                xdataStart = i;
                break;
            }
            if (t.code == 100) {
                if (trimmed(t.value) == "AcDbEntity") continue; // written afresh
                inData = true;
            }
            if (t.code == 101) embedded = true; // an object inside: all its own
            bool common = markers ? !inData : commonCode(type, t.code);
            if (!common && markers && !embedded && commonCode(type, t.code)) {
                if (anywhere < 0) anywhere = commonAnywhere(type);
                common = anywhere;
            }
            // A thickness among the common codes is the entity's own.
            if (common && t.code == 39 && hasThickness(type)) common = false;
            if (!common) {
                data.push_back(&t);
                continue;
            }
            switch (t.code) {
            case 100:
                break;
            case 8:
                r->layer = name(t.value);
                break;
            case 6:
                r->linetype = name(t.value);
                break;
            case 62:
                r->color = std::clamp(in_.integer(t), 0, 256);
                break;
            case 48:
                r->linetypeScale = in_.real(t);
                break;
            case 67:
                paper = in_.integer(t) == 1;
                break;
            case 60:
            case 420:
            case 440:
                if (!shownBy(*r, t)) kept.push_back(raw(t));
                break;
            default:
                kept.push_back(raw(t));
                break;
            }
        }
        if (r->layer.empty()) r->layer = "0";
        r->xdata = xdata(tags, xdataStart);

        const bool modelled = model(*r, type, data, subs);
        if (!modelled) {
            ForeignData f;
            f.dxfName = std::string(type);
            TagPool::Run own(*pool_);
            if (markers) {
                for (const Tag* t : data)
                    own.push_back(raw(*t));
            } else {
                std::vector<RawTag>& data12 = tagScratch_;
                data12.clear();
                for (const Tag* t : data)
                    data12.push_back(raw(*t));
                upgrade(type, data12);
                for (RawTag& t : data12)
                    own.push_back(std::move(t));
            }
            for (std::size_t i = 0; i < subs.size(); ++i)
                appendFollowing(own, subs[i]);
            f.tags = own.close();
            r->type = EntityType::Foreign;
            r->geometry = std::move(f);
        }
        // The records that follow a modelled one (attributes) go with its kept tags.
        if (modelled && !subs.empty()) {
            TagPool::Run run(*pool_);
            for (RawTag& t : kept)
                run.push_back(std::move(t));
            for (std::size_t i = 0; i < subs.size(); ++i)
                appendFollowing(run, subs[i]);
            r->keptTags = run.close();
        } else {
            r->keptTags = pool_->keep(kept);
        }

        BlockState* target = block;
        if (!target) {
            if (paper) {
                if (!paper_) paper_ = blockNamed("*Paper_Space");
                target = paper_.get();
            } else {
                target = &d_.modelSpace();
            }
        }
        // Put in its block now, while the record is at hand: a pass at the end
        // would read every record of the plan again from memory.
        r->document = &d_;
        target->append(r);
        noteNames(*r);
        pending_.push_back({h.handle, std::move(r)});
    }

    // Visibility, true colour and transparency as the record holds them; false
    // for a value it has no place for, which is kept as read.
    bool shownBy(EntityRecord& r, const Tag& t) {
        const std::int64_t v = in_.integer64(t);
        switch (t.code) {
        case 60:
            if (v != 0 && v != 1) return false;
            if (v) r.shown |= EntityRecord::kInvisible;
            return true;
        case 420:
            if (v < 0 || v > 0xFFFFFF) return false;
            r.shown |= EntityRecord::kTrueColour;
            r.trueColour = static_cast<std::uint32_t>(v);
            return true;
        case 440:
            if (v == 0x01000000) {
                r.shown |= EntityRecord::kTransparencyByBlock;
                return true;
            }
            if ((v & ~std::int64_t{0xFF}) != 0x02000000) return false;
            r.shown |= EntityRecord::kOwnTransparency;
            r.opacity = static_cast<std::uint8_t>(v & 0xFF);
            return true;
        default:
            return false;
        }
    }

    // The names an entity gives that must exist once the file is read: layers and
    // text styles, the blocks it inserts, the block of a dimension's picture. Each
    // met once, in the order met, so that what is made for them at the end is
    // made in the order a pass over the entities would make it.
    void noteNames(EntityRecord& r) {
        const std::string* layer = &r.layer.str();
        if (layer != lastLayer_ && layersSeen_.insert(layer).second) layersMet_.push_back(layer);
        lastLayer_ = layer;
        if (const TextData* t = cad::geometryIf<TextData>(&r.geometry);
            t && !(lastStyle_ && *lastStyle_ == t->styleName)) {
            stylesMet_.push_back(&t->styleName);
            lastStyle_ = &t->styleName;
        }
        if (auto i = std::get_if<BlockReferenceData>(&r.geometry);
            i && blocksSeen_.insert(&i->name.str()).second)
            blocksMet_.push_back({&i->name, nullptr});
        if (auto dm = cad::geometryIf<DimensionData>(&r.geometry); dm && !dm->geometryBlock.empty())
            blocksMet_.push_back({nullptr, dm});
        for (const auto& x : r.xdata)
            if (appsMet_.empty() || appsMet_.back() != x.application)
                appsMet_.push_back(x.application);
    }

    // A following record keeps its handle and its application groups (the link to
    // its extension dictionary, its reactors); its owner is the record it follows.
    template <class Out> void appendFollowing(Out& out, std::span<const Tag> rec) {
        const std::string_view type = trimmed(rec.front().value);
        out.push_back({0, type});
        const std::span<const Tag> body(rec.data() + 1, rec.size() - 1);
        RecordHead h = head(body);
        if (h.handle) {
            char hex[17];
            const auto end = std::to_chars(hex, hex + sizeof hex, h.handle, 16).ptr;
            for (char* c = hex; c < end; ++c)
                *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
            out.push_back({5, std::string_view(hex, static_cast<std::size_t>(end - hex))});
        }
        for (RawTag& t : h.groups)
            out.push_back(std::move(t));
        bool markers = false;
        for (std::size_t i = h.body; i < body.size(); ++i)
            markers = markers || (body[i].code == 100 && trimmed(body[i].value) != "AcDbEntity");
        if (markers) {
            for (std::size_t i = h.body; i < body.size(); ++i)
                out.push_back(raw(body[i]));
            return;
        }
        std::vector<RawTag> data;
        out.push_back({100, "AcDbEntity"});
        std::size_t x = body.size();
        for (std::size_t i = h.body; i < body.size(); ++i) {
            if (body[i].code == 1001) {
                x = i;
                break;
            }
            if (body[i].code == 100) continue; // AcDbEntity, written above
            if (commonCode(type, body[i].code))
                out.push_back(raw(body[i]));
            else
                data.push_back(raw(body[i]));
        }
        upgrade(type, data);
        for (RawTag& t : data)
            out.push_back(std::move(t));
        for (std::size_t i = x; i < body.size(); ++i)
            out.push_back(raw(body[i]));
    }

    // Subclass markers for the data of an R12 entity, as R2000 readers expect them.
    void upgrade(std::string_view type, std::vector<RawTag>& data) {
        std::string_view first, second;
        std::initializer_list<int> codes;
        std::string_view third;
        std::initializer_list<int> thirdCodes;
        int flags = 0;
        for (const auto& t : data) {
            std::int64_t v = 0;
            if (t.code == 70 && parseInteger(t.value, v)) flags = static_cast<int>(v);
        }
        bool found = false;
        for (const auto& s : kSubclassMarkers)
            if (s.type == type) {
                first = s.first;
                second = s.second;
                codes = s.secondCodes;
                found = true;
            }
        static constexpr std::initializer_list<int> kNone = {};
        static constexpr std::initializer_list<int> kDimPoints = {13, 23, 33, 14, 24, 34, 15, 25,
                                                                  35, 16, 26, 36, 40, 50, 52};
        static constexpr std::initializer_list<int> kRotated = {50, 52};
        if (type == "POLYLINE") {
            found = true;
            first = flags & 8    ? "AcDb3dPolyline"
                    : flags & 16 ? "AcDbPolygonMesh"
                    : flags & 64 ? "AcDbPolyFaceMesh"
                                 : "AcDb2dPolyline";
        } else if (type == "VERTEX") {
            found = true;
            first = "AcDbVertex";
            second = (flags & 128) && !(flags & 64) ? "AcDbFaceRecord"
                     : (flags & 128)                ? "AcDbPolyFaceMeshVertex"
                     : (flags & 64)                 ? "AcDbPolygonMeshVertex"
                     : (flags & 32)                 ? "AcDb3dPolylineVertex"
                                                    : "AcDb2dVertex";
            codes = kNone;
        } else if (type == "DIMENSION") {
            found = true;
            first = "AcDbDimension";
            codes = kDimPoints;
            switch (flags & 7) {
            case 0:
                second = "AcDbAlignedDimension";
                third = "AcDbRotatedDimension";
                thirdCodes = kRotated;
                break;
            case 1:
                second = "AcDbAlignedDimension";
                break;
            case 2:
                second = "AcDb2LineAngularDimension";
                break;
            case 3:
                second = "AcDbDiametricDimension";
                break;
            case 4:
                second = "AcDbRadialDimension";
                break;
            case 5:
                second = "AcDb3PointAngularDimension";
                break;
            default:
                second = "AcDbOrdinateDimension";
                break;
            }
        }
        if (!found) return;
        std::vector<RawTag> a, b, c;
        for (auto& t : data) {
            if (!third.empty() && inList(thirdCodes, t.code))
                c.push_back(std::move(t));
            else if (!second.empty() && (codes.size() == 0 || inList(codes, t.code)))
                b.push_back(std::move(t));
            else
                a.push_back(std::move(t));
        }
        data.clear();
        data.push_back({100, std::string(first)});
        data.insert(data.end(), a.begin(), a.end());
        if (!second.empty()) {
            data.push_back({100, std::string(second)});
            data.insert(data.end(), b.begin(), b.end());
        }
        if (!third.empty()) {
            data.push_back({100, std::string(third)});
            data.insert(data.end(), c.begin(), c.end());
        }
    }

    std::vector<XDataList> xdata(const std::vector<Tag>& tags, std::size_t from) {
        std::vector<XDataList> out;
        for (std::size_t i = from; i < tags.size(); ++i) {
            const Tag& t = tags[i];
            if (t.code == 1001) {
                std::string app = in_.text(t.value);
                if (trimmed(app).empty())
                    in_.fail(t.line, "nome di applicazione mancante nei dati estesi");
                out.push_back({Name(app), {}});
                continue;
            }
            if (t.code < 1000 || t.code > 1071 || out.empty())
                in_.fail(t.line,
                         fmt::format("codice di gruppo {} non ammesso nei dati estesi", t.code));
            XDataItem item;
            item.code = static_cast<std::int16_t>(t.code);
            if (t.code >= 1010 && t.code <= 1013) {
                Point p;
                p.x = in_.real(t);
                if (i + 1 < tags.size() && tags[i + 1].code == t.code + 10)
                    p.y = in_.real(tags[++i]);
                if (i + 1 < tags.size() && tags[i + 1].code == t.code + 20)
                    p.z = in_.real(tags[++i]);
                item.value = Value(p);
            } else if (t.code >= 1014 && t.code <= 1059) {
                item.value = Value(in_.real(t));
            } else if (t.code == 1070 || (t.code >= 1060 && t.code < 1070)) {
                item.value =
                    Value(static_cast<std::int16_t>(std::clamp(in_.integer(t), -32768, 32767)));
            } else if (t.code == 1071) {
                item.value = Value(static_cast<std::int32_t>(in_.integer64(t)));
                if (in_.integer64(t) < INT32_MIN || in_.integer64(t) > INT32_MAX)
                    in_.fail(t.line, "valore fuori intervallo per il codice di gruppo 1071");
            } else if (t.code == 1004 || t.code == 1005) {
                item.value = Value(in_.text(trimmed(t.value)));
            } else {
                item.value = Value(in_.text(t.value));
            }
            out.back().items.push_back(std::move(item));
        }
        for (auto& l : out)
            l.items.shrink_to_fit();
        return out;
    }

    // ---- entities the database knows ----------------------------------------------------

    template <class D>
    bool byTable(std::span<const Field<D>> tab, D& d, const std::vector<const Tag*>& data) {
        SeenFields v;
        for (const Tag* t : data) {
            if (t->code == 100) continue;
            if (readField(tab, d, *t, in_, v) != FieldResult::Taken) return false;
        }
        return true;
    }

    static bool finite(const Point& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    }

    bool model(EntityRecord& r, std::string_view type, const std::vector<const Tag*>& data,
               const FollowingRecords& subs) {
        if (!subs.empty() && type != "INSERT") return false;
        if (type == "LINE") {
            LineData g;
            if (!byTable<LineData>(kLine, g, data)) return false;
            return set(r, EntityType::Line, g);
        }
        if (type == "CIRCLE") {
            CircleData g;
            if (!byTable<CircleData>(kCircle, g, data) || !(g.radius > 0)) return false;
            return set(r, EntityType::Circle, g);
        }
        if (type == "ARC") {
            ArcData g;
            if (!byTable<ArcData>(kArc, g, data) || !(g.radius > 0)) return false;
            g.startAngle = geom::normalizeAngle(g.startAngle);
            g.endAngle = geom::normalizeAngle(g.endAngle);
            return set(r, EntityType::Arc, g);
        }
        if (type == "TEXT") {
            TextData g;
            if (!byTable<TextData>(kText, g, data) || !(g.height > 0) || g.styleName.empty())
                return false;
            g.rotation = geom::normalizeAngle(g.rotation);
            return set(r, EntityType::Text, g);
        }
        if (type == "INSERT") {
            BlockReferenceData g;
            if (!byTable<BlockReferenceData>(kInsert, g, data) || g.name.empty() || g.xScale == 0 ||
                g.yScale == 0 || g.zScale == 0)
                return false;
            g.rotation = geom::normalizeAngle(g.rotation);
            return set(r, EntityType::BlockReference, g);
        }
        if (type == "DIMENSION") return dimension(r, data);
        if (type == "LEADER") return leader(r, data);
        if (type == "HATCH") return hatch(r, data);
        return false;
    }

    template <class G> bool set(EntityRecord& r, EntityType t, G& g) {
        r.type = t;
        r.geometry = std::move(g);
        return true;
    }

    bool dimension(EntityRecord& r, const std::vector<const Tag*>& data) {
        int flags = -1;
        for (const Tag* t : data)
            if (t->code == 70) flags = in_.integer(*t);
        EntityType type;
        std::span<const Field<DimensionData>> tab;
        switch (flags & 7) {
        case 1:
            type = EntityType::DimAligned, tab = kDimAligned;
            break;
        case 3:
            type = EntityType::DimDiametric, tab = kDimDiametric;
            break;
        case 4:
            type = EntityType::DimRadial, tab = kDimRadial;
            break;
        case 5:
            type = EntityType::DimAngular, tab = kDimAngular;
            break;
        default:
            return false;
        }
        if (flags < 0) return false;
        DimensionData g;
        g.styleName = "Standard";
        if (!byTable(tab, g, data)) return false;
        for (const Point* p :
             {&g.extLine1, &g.extLine2, &g.vertex, &g.center, &g.chordPoint, &g.textPosition})
            if (!finite(*p)) return false;
        if (type == EntityType::DimAngular &&
            (distance(g.vertex, g.extLine1) == 0 || distance(g.vertex, g.extLine2) == 0))
            return false;
        if ((type == EntityType::DimRadial || type == EntityType::DimDiametric) &&
            distance(g.center, g.chordPoint) == 0)
            return false;
        if (g.styleName.empty()) g.styleName = "Standard";
        return set(r, type, g);
    }

    bool leader(EntityRecord& r, const std::vector<const Tag*>& data) {
        LeaderData g;
        g.type = 2; // with an arrowhead unless its flag says not
        g.styleName = "Standard";
        SeenFields vh;
        bool count = false, creation = false, annotation = false;
        // What the model does not hold is kept as it came, beside the vertices.
        std::vector<RawTag> before, after;
        for (const Tag* t : data) {
            switch (t->code) {
            case 100:
                continue;
            case 10:
                g.vertices.push_back({in_.real(*t), 0, 0});
                continue;
            case 20:
            case 30:
                if (g.vertices.empty()) return false;
                (t->code == 20 ? g.vertices.back().y : g.vertices.back().z) = in_.real(*t);
                continue;
            case 76:
                if (count) return false;
                count = true;
                in_.integer(*t);
                continue;
            case 73:
                if (creation || in_.integer(*t) < 0 || in_.integer(*t) > 3) return false;
                creation = true;
                continue;
            case 340:
                if (annotation) return false;
                annotation = true;
                g.annotation = in_.handle(*t);
                continue;
            default:
                break;
            }
            const FieldResult f = readField<LeaderData>(kLeaderHead, g, *t, in_, vh);
            if (f == FieldResult::Taken) continue;
            if (f == FieldResult::Unrepresentable) return false;
            (g.vertices.empty() ? before : after).push_back(raw(*t));
        }
        if (g.vertices.size() < 2) return false;
        if (g.styleName.empty()) g.styleName = "Standard";
        g.asRead = LeaderKept{TagList(std::move(before)), TagList(std::move(after))};
        return set(r, EntityType::Leader, g);
    }

    bool hatch(EntityRecord& r, const std::vector<const Tag*>& data) {
        HatchData g;
        g.patternScale = 1;
        std::size_t i = 0;
        const std::size_t n = data.size();
        auto at = [&](int code) { return i < n && data[i]->code == code; };
        SeenFields vh, vt;
        for (; i < n && data[i]->code != 91; ++i) {
            if (data[i]->code == 100) continue;
            if (readField<HatchData>(kHatchHead, g, *data[i], in_, vh) != FieldResult::Taken)
                return false;
        }
        if (!at(91)) return false;
        const int loops = in_.integer(*data[i++]);
        if (loops < 0 || static_cast<std::size_t>(loops) > n) return false;
        for (int l = 0; l < loops; ++l) {
            HatchLoop loop;
            if (!at(92)) return false;
            const int flags = in_.integer(*data[i++]);
            if (flags & 2) return false; // polyline boundary: kept as it came
            loop.outer = (flags & 1) != 0;
            if (!at(93)) return false;
            const int edges = in_.integer(*data[i++]);
            if (edges < 0 || static_cast<std::size_t>(edges) > n) return false;
            for (int e = 0; e < edges; ++e) {
                if (!at(72)) return false;
                const int kind = in_.integer(*data[i++]);
                auto value = [&](int code, double& v) {
                    if (!at(code)) return false;
                    v = in_.real(*data[i++]);
                    return true;
                };
                if (kind == 1) {
                    geom::Segment s;
                    if (!value(10, s.start.x) || !value(20, s.start.y) || !value(11, s.end.x) ||
                        !value(21, s.end.y))
                        return false;
                    loop.edges.push_back(s);
                } else if (kind == 2) {
                    geom::CircularArc a;
                    double start = 0, end = 0, ccw = 1;
                    if (!value(10, a.center.x) || !value(20, a.center.y) || !value(40, a.radius))
                        return false;
                    if (!at(50)) return false;
                    const Tag* ts = data[i++];
                    if (!at(51)) return false;
                    const Tag* te = data[i++];
                    if (!value(73, ccw) || ccw != 1 || !(a.radius > 0)) return false;
                    start = in_.real(*ts);
                    end = in_.real(*te);
                    if (start == 0 && end == 360) {
                        a.fullCircle = true;
                    } else {
                        a.startAngle = geom::normalizeAngle(in_.angle(*ts));
                        a.endAngle = geom::normalizeAngle(in_.angle(*te));
                    }
                    loop.edges.push_back(a);
                } else {
                    return false;
                }
            }
            if (!at(97)) return false;
            const int sources = in_.integer(*data[i++]);
            for (int s = 0; s < sources; ++s) {
                if (!at(330)) return false;
                loop.sources.push_back(in_.handle(*data[i++]));
            }
            g.loops.push_back(std::move(loop));
        }
        for (; i < n && data[i]->code != 78 && data[i]->code != 98; ++i) {
            if (data[i]->code == 47) {
                in_.real(*data[i]);
                continue;
            }
            if (readField<HatchData>(kHatchTail, g, *data[i], in_, vt) != FieldResult::Taken)
                return false;
        }
        // The pattern lines must be those the writer would give, or the hatch is kept as it came.
        const auto expected = hasPatternLines(g) ? patternLines(g.patternName, g.patternScale,
                                                                g.patternAngle, metric())
                                                 : std::vector<PatternLine>{};
        std::size_t lines = 0;
        if (at(78)) {
            const int count = in_.integer(*data[i++]);
            if (count < 0 || static_cast<std::size_t>(count) != expected.size()) return false;
            for (int k = 0; k < count; ++k) {
                const PatternLine& pl = expected[static_cast<std::size_t>(k)];
                auto same = [&](int code, double want) {
                    if (!at(code)) return false;
                    const double v = in_.real(*data[i++]);
                    return std::fabs(v - want) <= 1e-9 * std::max(1.0, std::fabs(want));
                };
                if (!same(53, pl.angle * 180 / kPi) || !same(43, pl.base.x) ||
                    !same(44, pl.base.y) || !same(45, pl.offset.x) || !same(46, pl.offset.y) ||
                    !same(79, static_cast<double>(pl.dashes.size())))
                    return false;
                for (double dash : pl.dashes)
                    if (!same(49, dash)) return false;
                ++lines;
            }
        }
        if (lines != expected.size()) return false;
        if (g.patternType < 0 || g.patternType > 2 || g.patternName.empty() ||
            (hasPatternLines(g) && !(g.patternScale > 0)))
            return false;
        for (; i < n; ++i) {
            if (data[i]->code == 47) {
                in_.real(*data[i]);
                continue;
            }
            if (data[i]->code == 98 && in_.integer(*data[i]) == 0) continue;
            return false;
        }
        g.evaluated = true;
        return set(r, EntityType::Hatch, g);
    }

    bool metric() const {
        auto it = d_.variables.find("MEASUREMENT");
        return it == d_.variables.end() || !it->second.isNumber() || it->second.asDouble() != 0;
    }

    // ---- OBJECTS ---------------------------------------------------------------------------

    void objects() {
        for (;;) {
            Tag t = need();
            if (is(t, 0, "ENDSEC")) return;
            if (t.code == 9) {
                strayVariable(t, true);
                continue;
            }
            if (t.code != 0)
                in_.fail(t.line,
                         fmt::format("atteso l'inizio di un oggetto, trovato \"{}\"", shown(t)));
            record(buf_);
            RecordHead h = head(buf_);
            DxfKeptRecord o;
            o.type = std::string(trimmed(t.value));
            o.handle = h.handle;
            o.owner = h.owner;
            o.groups = std::move(h.groups);
            for (std::size_t i = h.body; i < buf_.size(); ++i)
                o.tags.push_back(raw(buf_[i]));
            kept_.objects.push_back(std::move(o));
        }
    }

    // ---- the end ---------------------------------------------------------------------------

    void finish() {
        d_.nextHandle = std::max(d_.nextHandle, maxHandle_ + 1);
        // Room for what the user draws next too: the first entity added to a
        // full table would rehash every handle of the plan.
        const std::size_t n = d_.byHandle.size() + pending_.size();
        d_.byHandle.reserve(n + n / 8 + 1024);
        // Handles last: one read as 0 or taken gets a new one above every handle
        // of the file. The handle kept beside the record spares reading it again.
        for (auto& [handle, r] : pending_) {
            if (handle != 0 && d_.byHandle.add(handle, r)) {
                if (handle >= d_.nextHandle) d_.nextHandle = handle + 1;
            } else {
                d_.track(r);
            }
        }
        for (const Name& a : appsMet_)
            d_.registerApplication(a);
        // What the entities name must exist, as it does in a host that opened the file.
        std::unordered_set<std::string> layers, styles;
        for (const auto& l : d_.layers)
            layers.insert(upper(l->name));
        for (const auto& s : d_.textStyles)
            styles.insert(upper(s->name));
        for (const std::string* name : layersMet_)
            if (layers.insert(upper(*name)).second) {
                auto l = std::make_shared<LayerState>();
                l->name = *name;
                d_.layers.push_back(l);
            }
        for (const std::string* name : stylesMet_)
            if (styles.insert(upper(*name)).second) {
                auto s = std::make_shared<TextStyleState>();
                s->name = *name;
                d_.textStyles.push_back(s);
            }
        for (const auto& [block, dm] : blocksMet_) {
            if (block) {
                blockNamed(*block);
            } else {
                blockNamed("*Model_Space"); // fills the index
                if (!blockIndex_.count(upper(dm->geometryBlock))) dm->geometryBlock.clear();
            }
        }
        if (!d_.findLayer(d_.variables["CLAYER"].toString()))
            d_.variables["CLAYER"] = Value(std::string("0"));
        if (auto s = d_.findTextStyle(d_.variables["TEXTSTYLE"].toString()))
            d_.variables["TEXTSTYLE"] = Value(s->name);
        else
            d_.variables["TEXTSTYLE"] = Value(d_.textStyles.front()->name);
        for (const auto& hv : kHeaderVariables)
            if (auto it = d_.variables.find(hv.name);
                it != d_.variables.end() && !declared_.count(hv.name))
                kept_.undeclared.emplace_back(hv.name, it->second);
        d_.dxfKept = std::make_shared<DxfKept>(std::move(kept_));
    }

    DocumentState& d_;
    TagReader in_;
    DxfKept kept_;
    std::vector<Tag> buf_;
    std::vector<const Tag*> data_; // an entity's own tags, reused from one to the next
    FollowingRecords subs_;
    std::vector<RawTag> keptScratch_, tagScratch_;
    std::string section_;
    std::size_t sectionLine_ = 0;
    std::size_t recordLine_ = 0; // of the 0 tag of the record being read
    bool textElements_ = false;  // reading a line type, whose elements' texts are 9s
    bool between_ = false;       // reading entities outside any section
    int year_ = 1992;
    std::uint64_t maxHandle_ = 0;
    std::shared_ptr<BlockState> paper_;
    std::unordered_set<std::string> layersRead_, stylesRead_;
    std::unordered_set<std::string_view> declared_;    // header variables the file gave
    std::unordered_map<std::string_view, Name> names_; // raw text in the file -> name
    // The records' kept tags, and the block the records are made in.
    TagPool::Ref pool_;
    std::shared_ptr<RecordBlock> records_;
    std::unordered_map<std::string, std::shared_ptr<BlockState>> blockIndex_;
    HandleSet handles_;                                          // of the records read
    std::unordered_map<std::uint64_t, std::string> recordNames_; // block record -> name
    int generated_ = 0;
    int lastRank_ = -1;
    bool readSections_[6] = {};
    std::vector<std::string> repairs_[static_cast<int>(Repair::Count)];
    // Every entity read, with the handle it came with; tracked at the end.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<EntityRecord>>> pending_;
    // The names entities gave, each once, in the order met (noteNames).
    std::unordered_set<const std::string*> layersSeen_, blocksSeen_;
    std::vector<const std::string*> layersMet_, stylesMet_;
    std::vector<Name> appsMet_; // of extended data, one per run
    std::vector<std::pair<const Name*, DimensionData*>>
        blocksMet_; // an insert's block, or a dimension
    const std::string* lastLayer_ = nullptr;
    const std::string* lastStyle_ = nullptr;
};

} // namespace

std::vector<std::string> readInto(DocumentState& d, std::string_view text,
                                  const std::string& name) {
    return Reader(d, text, name).run();
}

std::vector<std::string> readInto(DocumentState& d, const files::Bytes& file,
                                  const std::string& name) {
    try {
        auto repairs = readInto(d, file.view(), name);
        if (!file.cutShort() && !file.readFailed()) return repairs;
    } catch (...) {
        if (!file.cutShort() && !file.readFailed()) throw;
    }
    // Whatever the reader made of the zeros in place of what could not be read.
    if (file.readFailed())
        throw ErroreHost(
            fmt::format("impossibile leggere il file \"{}\": {}", name, files::reason(EIO)));
    throw ErroreHost(fmt::format(
        "il file \"{}\" è stato accorciato da un altro programma mentre veniva letto", name));
}

files::Bytes readFile(const std::string& path) {
    files::Bytes bytes;
    files::Outcome r = files::readRegularFile(path, std::numeric_limits<std::size_t>::max(), bytes);
    if (!r)
        throw ErroreHost(fmt::format("impossibile aprire il file \"{}\": {}", path, r.reason()),
                         r.error == ENOENT ? ErroreHost::Kind::NotFound : ErroreHost::Kind::Failed);
    return bytes;
}

void adopt(DocumentState& target, DocumentState& loaded) {
    for (auto& b : target.blocks) {
        b->forEach([](const std::shared_ptr<EntityRecord>& r) {
            r->erased = true;
            r->owner = nullptr;
            r->document = nullptr;
            ++r->revision;
        });
        b->alive = false;
    }
    for (auto& l : target.layers)
        l->alive = false;
    for (auto& s : target.textStyles)
        s->alive = false;
    for (auto& l : target.linetypes)
        l->alive = false;
    for (auto& s : target.selectionSets)
        s->clear();

    target.layers = std::move(loaded.layers);
    target.textStyles = std::move(loaded.textStyles);
    target.linetypes = std::move(loaded.linetypes);
    target.blocks = std::move(loaded.blocks);
    target.applications = std::move(loaded.applications);
    target.byHandle = std::move(loaded.byHandle);
    target.nextHandle = loaded.nextHandle;
    target.dxfKept = std::move(loaded.dxfKept);
    const Value name = target.variables["DWGNAME"], prefix = target.variables["DWGPREFIX"];
    target.variables = std::move(loaded.variables);
    target.variables["DWGNAME"] = name;
    target.variables["DWGPREFIX"] = prefix;
    for (auto& b : target.blocks)
        b->forEach([&](const std::shared_ptr<EntityRecord>& r) { r->document = &target; });
    // The loaded state is left empty: closing it must not touch what moved.
    loaded.blocks.clear();
    loaded.layers.clear();
    loaded.textStyles.clear();
    loaded.linetypes.clear();
    target.changed();
}

namespace {

// The drawing of `doc` replaced by what `text` (a string or a file's bytes)
// holds; gives the repairs made.
template <class Text>
std::vector<std::string> replaceContent(Document& doc, const Text& text, const std::string& name) {
    auto target = doc.state();
    if (!target) throw ErroreHost("nessun disegno");
    target->checkOpen();
    auto loaded = std::make_shared<DocumentState>(target->app);
    auto repairs = readInto(*loaded, text, name);
    adopt(*target, *loaded);
    return repairs;
}

} // namespace

void readText(Document& doc, std::string_view text, const std::string& name) {
    replaceContent(doc, text, name);
}

namespace {

// What was repaired goes to the drawing's command line, and the drawing is
// changed: saving it writes the repaired file.
void tellRepairs(Document& doc, const std::vector<std::string>& repairs) {
    for (const auto& r : repairs)
        doc.Utility().Prompt(r + "\n");
    if (!repairs.empty()) doc.setModified(true);
}

// What a read needed only on the way (the file's bytes, the lists gathered
// record by record) is handed back to the system, so that what stays resident
// after an open is the drawing; the allocator would otherwise keep most of it.
void releaseReadMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

// What a read left behind goes back whether the read ended well or not.
struct ReleasedAfter {
    ~ReleasedAfter() { releaseReadMemory(); }
};

} // namespace

void read(Document& doc, const std::string& path) {
    const ReleasedAfter released;
    const files::Bytes file = readFile(path);
    const auto repairs = replaceContent(doc, file, path);
    doc.FullName(path);
    doc.setModified(false);
    tellRepairs(doc, repairs);
}

namespace {

Document openInto(Application& app, const std::string& path, bool keepName) {
    auto state = app.state();
    if (!state) throw ErroreHost("applicazione non disponibile");
    const files::Bytes file = readFile(path);
    auto loaded = std::make_shared<DocumentState>(state);
    const auto repairs = readInto(*loaded, file, path);
    Document doc = app.Documents().Add();
    try {
        adopt(*doc.state(), *loaded);
    } catch (...) {
        app.Documents().close(doc); // no half drawing among the others
        throw;
    }
    if (keepName) doc.FullName(path);
    doc.setModified(false);
    tellRepairs(doc, repairs);
    return doc;
}

} // namespace

Document open(Application& app, const std::string& path) {
    const ReleasedAfter released;
    return openInto(app, path, true);
}
Document newFromTemplate(Application& app, const std::string& path) {
    const ReleasedAfter released;
    return openInto(app, path, false);
}

} // namespace cad::dxf
