// Writer of R2000 (AC1015) ASCII DXF. Every handle is planned before anything is
// written, so owners and references can point forward and the header, which
// carries the handle seed, can go first; a save then hands the text to the file
// as it is produced instead of building it whole.
#include "platform/cad/dxf.h"
#include "platform/cad/dxf_dimension.h"
#include "platform/cad/dxf_fields.h"
#include "platform/cad/dxf_hatch_patterns.h"
#include "platform/cad/dxf_internal.h"
#include "platform/cad/dxf_kept.h"
#include "platform/cad/dxf_linetypes.h"
#include "platform/cad/file_access.h"

#include "platform/cad/document_state.h"
#include "platform/cad/extents.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <memory>
#include <mutex>
#include <numbers>
#include <unordered_map>
#include <unordered_set>

namespace cad::dxf {

namespace {

constexpr double kPi = std::numbers::pi;

// The middle of two values near the end of the double range, without overflow.
double middle(double lo, double hi) {
    // The plain form is tried first; the halves are summed only when the sum overflows. With lo =
    // hi = 1.5e308 the sum is infinite, while 0.75e308 + 0.75e308 gives 1.5e308.
    const double m = (lo + hi) / 2;
    return std::isfinite(m) ? m : lo / 2 + hi / 2;
}

// The empty test must come first, because front() on an empty value is undefined. The name after
// the brace stays part of the value, so "{ACAD_REACTORS" opens a group and a bare "}" does not.
bool groupStart(const RawTag& t) {
    return t.code == 102 && !t.value.empty() && t.value.front() == '{';
}
bool groupEnd(const RawTag& t) {
    return t.code == 102 && t.value == "}";
}

// Kept tags: application groups first, then tags of the record itself, then the
// records that follow it (attributes, vertices, SEQEND), each starting with code 0.
struct KeptParts {
    // Views into the tag vector that was split, so they are valid only while that vector lives and
    // is not changed.
    std::span<const RawTag> appGroups, body, following;
};
// Cuts in two scans. For 102 "{ACAD_REACTORS", 330 "1F", 102 "}", 290 "1", 0 "VERTEX", 5 "2A" the
// first three tags are the groups, 290 is the body and the rest follows. Only groups at the very
// front count as application groups; one that comes after another tag stays in the body.
KeptParts splitKept(std::span<const RawTag> tags) {
    std::size_t i = 0;
    while (i < tags.size() && groupStart(tags[i])) {
        std::size_t j = i + 1;
        while (j < tags.size() && !groupEnd(tags[j]))
            ++j;
        // A group that is never closed takes all the remaining tags, which leaves the other two
        // parts empty.
        i = j < tags.size() ? j + 1 : j;
    }
    std::size_t k = i;
    while (k < tags.size() && tags[k].code != 0)
        ++k;
    return {tags.subspan(0, i), tags.subspan(i, k - i), tags.subspan(k)};
}

std::span<const Field<DimensionData>> dimTable(EntityType t) {
    switch (t) {
    case EntityType::DimAngular:
        return kDimAngular;
    case EntityType::DimRadial:
        return kDimRadial;
    case EntityType::DimDiametric:
        return kDimDiametric;
    // Any type without a case of its own is written with the fields of an aligned dimension, so a
    // new dimension type needs a case here.
    default:
        return kDimAligned;
    }
}

// One line type to write. When `state` is set it points to the drawing's own record, which stays
// owned by the document, and description and pattern are read from there; the copies here serve
// only the types the drawing does not define.
struct Linetype {
    std::string name, description;
    std::vector<double> pattern;
    const LinetypeState* state = nullptr;
    std::uint64_t handle = 0;
};

// A block made for a dimension that has no usable one. The handles belong to this save, while the
// entities may be the very vector held in drawnDimensions, so a change to them reaches the cache
// too.
struct DimBlock {
    std::string name;
    std::uint64_t record = 0, begin = 0, end = 0;
    std::shared_ptr<std::vector<EntityRecord>> entities; // shared with what was drawn before
};

// What was drawn for the dimensions that have no block of their own, per drawing,
// with what it was drawn from: a dimension unchanged since the last save is not
// drawn again. Each save keeps only the dimensions it wrote.
struct DrawnDimension {
    EntityType type;
    DimensionData data;
    DimStyle style;
    std::shared_ptr<std::vector<EntityRecord>> graphics;

    // Compares the inputs of the graphics field by field. The block name the dimension carries is
    // not among them. A field that starts to influence dimensionGraphics has to be added here, or
    // a drawing made from its old value would be reused.
    bool drawnFrom(EntityType t, const DimensionData& d, const DimStyle& s) const {
        return type == t && data.extLine1 == d.extLine1 && data.extLine2 == d.extLine2 &&
               data.vertex == d.vertex && data.center == d.center &&
               data.chordPoint == d.chordPoint && data.textPosition == d.textPosition &&
               data.leaderLength == d.leaderLength && data.textOverride == d.textOverride &&
               data.styleName == d.styleName && style == s;
    }
};
// What was drawn for one drawing. The weak pointer lets the document go and tells when it has
// gone. The keys are addresses used for lookup and never followed; should a new record sit at an
// old address, drawnFrom still has to agree before anything is reused.
struct DrawingDimensions {
    std::weak_ptr<const DocumentState> document;
    std::unordered_map<const EntityRecord*, DrawnDimension> byRecord;
};
// Guards the list below, which saves of different drawings share. planDimensionBlocks holds it for
// the whole of its work, because it keeps a pointer to an element of the vector.
std::mutex drawnDimensionsMutex;
std::vector<DrawingDimensions> drawnDimensions; // drawings gone are dropped at the next save

// Written by the writer itself whatever the file held.
bool ownVariable(std::string_view name) {
    // headerSection writes these by its own rules, and there $INSBASE and the extents can still
    // take the tags the file had. Leaving them out of the plain copy of kept variables therefore
    // avoids a second entry without losing the value.
    static const char* own[] = {"$ACADVER", "$ACADMAINTVER", "$DWGCODEPAGE", "$HANDSEED",
                                "$EXTMIN",  "$EXTMAX",       "$INSBASE"};
    for (const char* o : own)
        if (name == o) return true;
    for (const auto& v : kHeaderVariables)
        if (name == v.dxf) return true;
    return false;
}

// Writes one drawing, once. plan() settles each handle and finds the names that lack a definition,
// headerSection() can then state the seed, and sections() writes the body, using up the planned
// handles in the order they were counted. The plan fills members by appending and the body
// consumes some of them, so a second run needs a new instance. The document must not change
// between plan and the last section, since several maps are keyed by the addresses of its records.
class Writer {
public:
    // The kept data stays owned by the document and is null when nothing was kept from a file.
    // Code that uses it without a test, such as drop() and keptObject(), is reached only when
    // there are kept objects.
    explicit Writer(const DocumentState& d) : d_(d), kept_(d.dxfKept.get()) {}

    // The whole text, built in memory.
    std::string run() {
        // Must come before headerSection(), which writes next_ as $HANDSEED and so needs the
        // planning finished.
        plan();
        std::string& out = w_.str();
        out = headerSection();
        // The header replaces the buffer's content first, and the estimate for the body is then
        // added to its length, so that the body seldom makes the buffer grow.
        out.reserve(out.size() + estimateSize());
        sections();
        return std::move(out);
    }
    // Handed to `sink` in pieces of about a megabyte, header first.
    void run(const std::function<void(std::string_view)>& sink) {
        plan();
        // The header is built in a buffer of its own and goes out directly; it never passes
        // through w_, which starts with the first section after it.
        sink(headerSection());
        w_.streamTo(sink, std::size_t{1} << 20);
        sections();
        // Sends the last piece. It is usually below the chunk size, and without this call it would
        // stay in memory and the file would lack its end.
        w_.flush();
    }

private:
    // The order matters beyond the layout of the format. Blocks come before entities because
    // planFollowing counted new handles that way, and objects come last because keptObject() reads
    // the dictionary owners that groups() notes while the entities are written.
    void sections() {
        classes();
        tables();
        blocks();
        entities();
        objects();
        w_.raw(0, "EOF");
    }

    // ---- handles ------------------------------------------------------------------

    bool isEntity(std::uint64_t h) const {
        // An entry whose record has since been destroyed counts as gone, so the presence of the
        // number in byHandle is not enough.
        const auto* r = d_.byHandle.find(h);
        return r && !r->expired();
    }
    // A handle read from a file, kept unless another record already has it.
    std::uint64_t keep(std::uint64_t h) {
        // The insertion is part of the test, so the first to ask for a number gets it and later
        // ones are refused. If two layers both came with 2F, the first keeps it and the second
        // gets 0, which keepOrFresh later turns into a new handle. Zero itself is refused as well.
        if (h == 0 || isEntity(h) || !used_.insert(h).second) return 0;
        maxKept_ = std::max(maxKept_, h);
        return h;
    }
    // Above every handle of the drawing and of the file, so it needs no record.
    std::uint64_t fresh() {
        // next_ only grows, so two calls never give the same number. The result is not added to
        // used_: exists() is meant for handles read from a file and does not know those made here.
        while (used_.count(next_) || isEntity(next_))
            ++next_;
        return next_++;
    }
    std::uint64_t keepOrFresh(std::uint64_t h) { return h ? h : fresh(); }
    // Zero counts as existing because it is the null reference, which may be written as it is.
    bool exists(std::uint64_t h) const { return h == 0 || used_.count(h) || isEntity(h); }
    void keepFollowing(std::span<const RawTag> tags) {
        // Looks for a record name directly followed by its handle; a handle further on is not
        // taken. What keep() accepts is noted in following_, and following() later lets one record
        // write each of these numbers unchanged.
        for (std::size_t i = 0; i + 1 < tags.size(); ++i) {
            std::uint64_t h = 0;
            if (tags[i].code == 0 && tags[i + 1].code == 5 && parseHandle(tags[i + 1].value, h) &&
                keep(h))
                following_.insert(h);
        }
    }

    void plan() {
        metric_ = variableInt("MEASUREMENT", 1) != 0;
        // Only a first answer: planLayouts can still switch to the standard set when the kept
        // objects have no root dictionary.
        generateObjects_ = !kept_ || kept_->objects.empty();

        // Handles from the file first, so that new ones cannot take them.
        std::vector<std::uint64_t> tableKept(9, 0);
        if (kept_) {
            // Places in tableKept match those in kTables, whose nine names are the reason for its
            // length of nine. A name added to kTables needs a place there too.
            for (std::size_t i = 0; i < std::size(kTables); ++i)
                if (auto t = kept_->table(kTables[i])) tableKept[i] = keep(t->handle);
            // Records are known by their address in the kept data, which is not altered during a
            // save. A value of 0 means the handle was refused and the second pass must supply one.
            for (const auto& t : kept_->tables)
                for (const auto& e : t.entries)
                    keptEntryHandle_[&e] = keep(e.handle);
            for (const auto& o : kept_->objects)
                keptEntryHandle_[&o] = keep(o.handle);
        }
        // One entry per block, in the drawing's order: a drawing can hold tens
        // of thousands of blocks (dimensions).
        blockH_.assign(d_.blocks.size(), {});
        used_.reserve(4 * d_.blocks.size() + d_.layers.size() + d_.textStyles.size());
        // First pass over the drawing's own records, which only claims. No new handle may be made
        // before these claims are in, and their order decides who keeps a number that two records
        // share: tables, kept entries and kept objects come before layers, styles, line types and
        // blocks.
        for (const auto& l : d_.layers)
            handle_[l.get()] = keep(l->handle);
        for (const auto& s : d_.textStyles)
            handle_[s.get()] = keep(s->handle);
        for (const auto& l : d_.linetypes)
            handle_[l.get()] = keep(l->handle);
        for (std::size_t i = 0; i < d_.blocks.size(); ++i) {
            const auto& b = d_.blocks[i];
            // An item of a braced list is evaluated before the next, so within a block the record
            // claims its handle before the begin and the end do.
            blockH_[i] = {keep(b->recordHandle), keep(b->beginHandle), keep(b->endHandle)};
            // Vertices and attributes keep the handles they were read or first written with.
            b->forEach([&](const std::shared_ptr<EntityRecord>& r) {
                // Both places are searched: the tags kept beside an entity and, for a foreign one,
                // the tags that are its content. planFollowing and following() choose between the
                // same two.
                keepFollowing(r->keptTags);
                if (auto f = std::get_if<ForeignData>(&r->geometry)) keepFollowing(f->tags);
            });
        }
        // The start for new handles. With a next handle of 0x80 in the drawing and 0x2F1 as the
        // highest one kept, it is 0x2F2. The 1 keeps zero, which means no handle, from being given
        // out.
        next_ = std::max<std::uint64_t>({d_.nextHandle, maxKept_ + 1, 1});

        for (std::size_t i = 0; i < std::size(kTables); ++i)
            tableH_[kTables[i]] = keepOrFresh(tableKept[i]);
        if (kept_)
            for (const auto& t : kept_->tables)
                if (!tableH_.count(t.name)) tableH_[t.name] = keepOrFresh(keep(t.handle));
        // New handles in the drawing's own order, so the same drawing gives the same file.
        for (const auto& l : d_.layers)
            handle_[l.get()] = keepOrFresh(handle_[l.get()]);
        for (const auto& s : d_.textStyles)
            handle_[s.get()] = keepOrFresh(handle_[s.get()]);
        for (const auto& l : d_.linetypes)
            handle_[l.get()] = keepOrFresh(handle_[l.get()]);
        // Through the pointers a refused handle is replaced in place, so that afterwards no member
        // of a BlockHandles is 0.
        for (BlockHandles& h : blockH_)
            for (std::uint64_t* k : {&h.record, &h.begin, &h.end})
                *k = keepOrFresh(*k);
        if (kept_) {
            for (const auto& t : kept_->tables)
                for (const auto& e : t.entries)
                    keptEntryHandle_[&e] = keepOrFresh(keptEntryHandle_[&e]);
            for (const auto& o : kept_->objects)
                keptEntryHandle_[&o] = keepOrFresh(keptEntryHandle_[&o]);
        }

        // These four build on each other. Dimension blocks take new handles, liveObjects needs the
        // claimed handles to tell what exists, and planLayouts looks only at the objects
        // liveObjects left alive.
        planReferences();
        planDimensionBlocks();
        liveObjects();
        planLayouts();
        if (generateObjects_) {
            // Reached after planLayouts, which may have turned generateObjects_ on. When only the
            // layouts are rebuilt, it has set those three handles itself and the root is the
            // file's.
            for (auto* h : {&root_, &groups_, &layouts_, &mlines_, &plotSettings_, &plotStyles_,
                            &placeholder_, &layoutModel_, &layoutPaper_, &mlineStandard_})
                *h = fresh();
        }
        // Needed only when activeViewport() will write the one entry of an otherwise empty VPORT
        // table.
        if (!keptTable("VPORT") || keptTable("VPORT")->entries.empty()) vportActive_ = fresh();
        // A line type of the drawing got its handle in the passes above; only those the writer
        // adds need a new one here.
        for (auto& lt : linetypes_)
            lt.handle = lt.state ? handle_[lt.state] : fresh();
        for (auto& n : missingLayers_)
            missingLayerH_[n] = fresh();
        for (auto& n : missingStyles_)
            missingStyleH_[n] = fresh();
        for (auto& n : missingBlocks_) {
            missingBlockH_[n] = {fresh(), fresh(), fresh()};
        }
        for (auto& n : dimStyles_)
            dimStyleH_[n] = fresh();
        // Registered applications: ACAD first when the drawing lacks it.
        if (std::none_of(d_.applications.begin(), d_.applications.end(),
                         [](const std::string& a) { return equalsNoCase(a, "ACAD"); }))
            apps_.push_back("ACAD");
        apps_.insert(apps_.end(), d_.applications.begin(), d_.applications.end());
        // Two loops, so that the handles the file gave to applications are all claimed before the
        // first one without a handle gets a new number. appH_ runs parallel to apps_.
        for (const auto& a : apps_)
            appH_.push_back(kept_ ? keep(kept_->applicationHandle(a)) : 0);
        for (auto& h : appH_)
            h = keepOrFresh(h);
        // The last step that takes handles. After it next_ lies above the planned ones and is what
        // the header states as the seed.
        planFollowing();
    }

    // Following records (vertices, attributes, SEQEND) keep the handle they came
    // with unless an earlier one took it; the new handles of the others are taken
    // here, in the order they are written, so the seed is known before the body.
    void planFollowing() {
        // A copy, because following_ itself must still be full when following() consumes it during
        // writing.
        std::unordered_set<std::uint64_t> left = following_;
        std::size_t n = 0;
        auto count = [&](const std::shared_ptr<EntityRecord>& r) {
            const ForeignData* f = std::get_if<ForeignData>(&r->geometry);
            const auto tags = (f ? splitKept(f->tags) : splitKept(r->keptTags)).following;
            for (std::size_t i = 0; i < tags.size(); ++i) {
                if (tags[i].code != 0) continue;
                std::uint64_t h = 0;
                if (i + 1 < tags.size() && tags[i + 1].code == 5) parseHandle(tags[i + 1].value, h);
                // erase() succeeds once for each number. If an insert and its copy both hold an
                // attribute with handle 3C, the first one met keeps 3C and the second is counted
                // as needing a new handle.
                if (!(h && left.erase(h))) ++n;
            }
        };
        // The same order as the writing: the ordinary blocks from blocks(), then model space and
        // paper space from entities(). Since the first record met keeps a shared number, a
        // different order here would foresee another owner than the one following() picks.
        for (const auto& b : d_.blocks)
            if (!b->modelSpace && !equalsNoCase(b->name, "*Paper_Space")) b->forEach(count);
        d_.modelSpace().forEach(count);
        if (auto ps = d_.findBlock("*Paper_Space")) ps->forEach(count);
        freshFollowing_.reserve(n);
        for (std::size_t k = 0; k < n; ++k)
            freshFollowing_.push_back(fresh());
    }
    // Falling back to fresh() gives numbers at or beyond the seed the header already states. The
    // count in planFollowing must therefore cover what following() will ask for, and both need
    // changing together.
    std::uint64_t nextFreshFollowing() {
        return nextFollowing_ < freshFollowing_.size() ? freshFollowing_[nextFollowing_++]
                                                       : fresh();
    }

    // A missing variable and one that is not a number both give the default; a number loses its
    // fraction.
    int variableInt(const char* name, int def) const {
        auto it = d_.variables.find(name);
        if (it == d_.variables.end() || !it->second.isNumber()) return def;
        return static_cast<int>(it->second.asDouble());
    }
    // An empty text counts as missing, so the names taken from here are never empty unless the
    // default is.
    std::string variableText(const char* name, const char* def) const {
        auto it = d_.variables.find(name);
        if (it == d_.variables.end() || !it->second.isString() || it->second.asString().empty())
            return def;
        return it->second.asString();
    }

    // Layers, styles, line types, blocks and dimension styles that entities name:
    // every one must be defined in the file.
    void planReferences() {
        // These sets hold upper-case names, since names in the file are matched without regard to
        // case. The `seen` sets further down hold the spellings as met, which saves converting a
        // name again for each entity that uses it.
        std::unordered_set<std::string> layers, styles, ltypes, blocks;
        for (const auto& l : d_.layers)
            layers.insert(upper(l->name));
        for (const auto& s : d_.textStyles)
            styles.insert(upper(s->name));
        for (const auto& b : d_.blocks)
            blocks.insert(upper(b->name));
        std::unordered_set<std::string> seenLayer, seenStyle, seenLt, seenBlock;
        const std::string* lastLayer = nullptr;
        auto needLayer = [&](const std::string& n) {
            // Neighbouring entities are often on the same layer, and this ends the call without
            // hashing. The address of the name is kept between calls, so the argument must outlive
            // the whole walk; a temporary string may not be passed here.
            if (lastLayer && *lastLayer == n) return;
            lastLayer = &n;
            if (n.empty() || !seenLayer.insert(n).second) return;
            // With entities on "Walls" and "WALLS" and neither defined, the first adds "Walls" to
            // the missing ones and WALLS to the set. The second spelling is new to seenLayer but
            // is found in the set, so one layer is written for both.
            if (!layers.count(upper(n)) && layers.insert(upper(n)).second)
                missingLayers_.push_back(n);
        };
        auto needStyle = [&](const std::string& n) {
            if (n.empty() || !seenStyle.insert(n).second) return;
            if (!styles.count(upper(n)) && styles.insert(upper(n)).second)
                missingStyles_.push_back(n);
        };
        auto needLinetype = [&](const std::string& n) {
            if (n == "ByLayer" || n.empty() || !seenLt.insert(n).second) return;
            const std::string u = upper(n);
            // These three are put in the table below in any case, and would be there twice if they
            // were also listed as missing.
            if (u == "BYLAYER" || u == "BYBLOCK" || u == "CONTINUOUS") return;
            if (!d_.findLinetype(n) && ltypes.insert(u).second) missingLinetypes_.push_back(n);
        };
        auto needBlock = [&](const std::string& n) {
            if (n.empty() || !seenBlock.insert(n).second) return;
            if (!blocks.count(upper(n)) && blocks.insert(upper(n)).second)
                missingBlocks_.push_back(n);
        };
        // No name stands for "Standard". A style is added only if neither the list nor the kept
        // DIMSTYLE table has it, because kept entries are written back as they are by
        // keptEntries().
        auto needDimStyle = [&](const std::string& n) {
            const std::string name = n.empty() ? "Standard" : n;
            for (const auto& s : dimStyles_)
                if (equalsNoCase(s, name)) return;
            if (keptDimStyle(name)) return;
            dimStyles_.push_back(name);
        };
        // Asked for before the entities are looked at, since the header names a dimension style
        // and a text style even in a drawing that has no dimensions or texts.
        needDimStyle("Standard");
        needDimStyle(variableText("DIMSTYLE", "Standard"));
        needStyle(variableText("TEXTSTYLE", "Standard"));
        for (const auto& l : d_.layers)
            needLinetype(l->linetype);
        for (const auto& b : d_.blocks)
            b->forEach([&](const std::shared_ptr<EntityRecord>& r) {
                needLayer(r->layer);
                needLinetype(r->linetype);
                if (auto t = cad::geometryIf<TextData>(&r->geometry)) needStyle(t->styleName);
                if (auto i = std::get_if<BlockReferenceData>(&r->geometry)) needBlock(i->name);
                if (auto dm = cad::geometryIf<DimensionData>(&r->geometry)) needDimStyle(dm->styleName);
                if (auto ld = std::get_if<LeaderData>(&r->geometry)) needDimStyle(ld->styleName);
            });

        // Line types: the three every drawing has, the drawing's own, then the missing ones.
        for (const char* n : {"ByBlock", "ByLayer", "Continuous"}) {
            Linetype lt;
            lt.name = n;
            if (std::string_view(n) == "Continuous") lt.description = "Solid line";
            // If the drawing has its own record of one of the three, that record is used with its
            // spelling, handle and tags; the plain entry serves only when there is none.
            if (auto s = d_.findLinetype(n)) {
                lt.state = s.get();
                lt.name = s->name;
            }
            linetypes_.push_back(lt);
        }
        for (const auto& s : d_.linetypes) {
            const std::string u = upper(s->name);
            // Already entered by the loop above, with the drawing's own record where it has one.
            if (u == "BYLAYER" || u == "BYBLOCK" || u == "CONTINUOUS") continue;
            Linetype lt;
            lt.name = s->name;
            lt.state = s.get();
            linetypes_.push_back(lt);
        }
        for (const auto& n : missingLinetypes_) {
            Linetype lt;
            lt.name = n;
            // A name the standard list knows gets its description and pattern. Any other stays
            // without elements: the entry exists, so the reference resolves, but it describes no
            // dashes.
            if (auto s = standardLinetype(n)) {
                lt.description = s->description;
                lt.pattern.assign(s->pattern.begin(), s->pattern.end());
            }
            linetypes_.push_back(lt);
        }
    }

    // A kept entry is only a list of tags, so its name is searched under code 2. The result points
    // into the kept data, and null means the style has to be written by dimStyle().
    const DxfKeptRecord* keptDimStyle(const std::string& name) const {
        if (!kept_) return nullptr;
        const DxfKeptTable* t = kept_->table("DIMSTYLE");
        if (!t) return nullptr;
        for (const auto& e : t->entries)
            for (const auto& tag : e.tags)
                if (tag.code == 2 && equalsNoCase(tag.value, name)) return &e;
        return nullptr;
    }

    // A block for every dimension: the one it was read with while it is unchanged,
    // otherwise one drawn from its data.
    void planDimensionBlocks() {
        // The highest number among names of the form *D12, so that new names carry on from there:
        // after *D12 comes *D13. A name with something after the digits, such as *D12a, or a
        // number too large for an int is not counted.
        int last = 0;
        for (const auto& b : d_.blocks) {
            const std::string& n = b->name;
            if (n.size() > 2 && (n[1] == 'D' || n[1] == 'd') && n[0] == '*') {
                int v = 0;
                auto r = std::from_chars(n.data() + 2, n.data() + n.size(), v);
                if (r.ec == std::errc() && r.ptr == n.data() + n.size()) last = std::max(last, v);
            }
        }
        // A block can serve one dimension only. `taken` holds those already given, so a copied
        // dimension that still names its original's block gets one drawn for itself.
        std::unordered_set<std::string> taken, blocks;
        for (const auto& b : d_.blocks)
            blocks.insert(upper(b->name));
        std::lock_guard<std::mutex> lock(drawnDimensionsMutex);
        std::erase_if(drawnDimensions,
                      [](const DrawingDimensions& q) { return q.document.expired(); });
        // Empty when no shared pointer owns the document; nothing is then looked up or remembered,
        // and each dimension without a block is drawn anew.
        const std::weak_ptr<const DocumentState> self = d_.weak_from_this();
        DrawingDimensions* cache = nullptr;
        // Neither owner coming before the other means both pointers share one owner. This finds
        // the drawing without locking the weak pointers or comparing addresses that could have
        // been used again.
        for (auto& q : drawnDimensions)
            if (!self.expired() && !q.document.owner_before(self) && !self.owner_before(q.document))
                cache = &q;
        // The pointer stays good because nothing is added to the vector after this within the
        // lock.
        if (!cache && !self.expired())
            cache = &drawnDimensions.emplace_back(DrawingDimensions{self, {}});
        // Collects what this save uses and replaces the old map at the end, so dimensions erased
        // in the meantime drop out without a search for them.
        std::unordered_map<const EntityRecord*, DrawnDimension> drawn;
        for (const auto& b : d_.blocks)
            b->forEach([&](const std::shared_ptr<EntityRecord>& r) {
                auto dm = cad::geometryIf<DimensionData>(&r->geometry);
                if (!dm) return;
                // The block must be named, be present in the drawing and not be taken yet. The
                // insertion comes last in the condition so that a block that is not there is never
                // marked as taken.
                if (!dm->geometryBlock.empty() && blocks.count(upper(dm->geometryBlock)) &&
                    taken.insert(upper(dm->geometryBlock)).second) {
                    dimBlockName_[r.get()] = dm->geometryBlock;
                    return;
                }
                DimBlock db;
                db.name = fmt::format("*D{}", ++last);
                db.record = fresh();
                db.begin = fresh();
                db.end = fresh();
                const DimStyle style = dimStyleOf(d_, dm->styleName);
                const DrawnDimension* before = nullptr;
                if (cache)
                    if (auto it = cache->byRecord.find(r.get());
                        it != cache->byRecord.end() && it->second.drawnFrom(r->type, *dm, style))
                        before = &it->second;
                // On a match the vector itself is shared, not copied. Otherwise the graphics are
                // made from the dimension and the style found for it in the drawing.
                db.entities = before ? before->graphics
                                     : std::make_shared<std::vector<EntityRecord>>(
                                           dimensionGraphics(r->type, *dm, style));
                if (cache) drawn.emplace(r.get(), DrawnDimension{r->type, *dm, style, db.entities});
                // Done for reused graphics as well: they still carry the handles of an earlier
                // save, which may now belong to something else.
                for (auto& e : *db.entities)
                    e.handle = fresh();
                dimBlockName_[r.get()] = db.name;
                dimBlocks_.push_back(std::move(db));
            });
        if (cache) cache->byRecord = std::move(drawn);
    }

    // Objects whose owner is gone (an erased entity's extension dictionary) go too.
    void liveObjects() {
        if (!kept_) return;
        const auto& objs = kept_->objects;
        // live_ has one flag for each kept object, at the same index. From here on an object that
        // is not live is neither written nor counted as existing.
        live_.assign(objs.size(), true);
        // A group whose members are all gone is gone too (hosts drop empty groups).
        for (std::size_t i = 0; i < objs.size(); ++i) {
            if (objs[i].type != "GROUP") continue;
            bool member = false;
            for (const auto& t : objs[i].tags) {
                std::uint64_t h = 0;
                // One member that still exists is enough. A null handle is tested apart, because
                // exists() says yes to it.
                member =
                    member || (t.code == 340 && parseHandle(t.value, h) && exists(h) && h != 0);
            }
            if (!member) drop(i);
        }
        dropOrphans();
    }
    // Releasing the handle is what spreads the removal: exists() then answers no, so objects owned
    // by this one become orphans and dictionary entries naming it are left out when written.
    void drop(std::size_t i) {
        live_[i] = false;
        used_.erase(keptEntryHandle_[&kept_->objects[i]]);
    }
    void dropOrphans() {
        const auto& objs = kept_->objects;
        // Repeated until a pass removes nothing, because an owner may stand after what it owns. If
        // A belongs to B and B, later in the list, loses its owner, the first pass drops B and
        // only the second drops A.
        for (bool changed = true; changed;) {
            changed = false;
            for (std::size_t i = 0; i < objs.size(); ++i) {
                // The first object is spared whatever its owner says, as the place where a file
                // has its root dictionary. When the writer makes a root of its own this exception
                // no longer applies, so keptBeside_ must be set before the call.
                if (!live_[i] || (i == 0 && !keptBeside_)) continue;
                if (objs[i].owner != 0 && !exists(objs[i].owner)) {
                    drop(i);
                    changed = true;
                }
            }
        }
    }

    // The entry `name` of a dictionary that was read: the handle it names, or 0.
    static std::uint64_t entryOf(const DxfKeptRecord& d, const std::string& name) {
        // A name counts only when its handle comes directly after it. The 0 for "not found" is
        // usable as a key in planLayouts, whose index never holds handle 0.
        for (std::size_t i = 0; i + 1 < d.tags.size(); ++i) {
            std::uint64_t h = 0;
            if (d.tags[i].code == 3 && equalsNoCase(d.tags[i].value, name) &&
                (d.tags[i + 1].code == 350 || d.tags[i + 1].code == 360) &&
                parseHandle(d.tags[i + 1].value, h))
                return h;
        }
        return 0;
    }
    // The block record a layout that was read belongs to.
    static std::uint64_t layoutRecord(const DxfKeptRecord& o) {
        std::uint64_t h = 0;
        bool layout = false;
        for (const auto& t : o.tags) {
            // A LAYOUT also has tags before its AcDbLayout part, and a 330 there means something
            // else. The flag is set anew at each 100, so only references in the right part count,
            // and the last of them is returned.
            if (t.code == 100) layout = t.value == "AcDbLayout";
            if (layout && t.code == 330) parseHandle(t.value, h);
        }
        return h;
    }

    // The file's objects are written back when they hold together: a root
    // dictionary, and layouts of block records that are written. Otherwise (an
    // export whose objects name owners that are not in the file) the layouts, or
    // the whole standard set, are made afresh, and what still belongs to an
    // entity is written beside them.
    void planLayouts() {
        if (generateObjects_) return;
        const auto& objs = kept_->objects;
        std::unordered_map<std::uint64_t, std::size_t> index;
        // Keyed by the handle as it was read, because the dictionary entries looked up below name
        // objects that way. If two objects share a handle the first one stands.
        for (std::size_t i = 0; i < objs.size(); ++i)
            if (live_[i] && objs[i].handle) index.emplace(objs[i].handle, i);
        // The root is the first live dictionary without an owner. The loop stops once root_ is
        // set, which works because planned handles are never 0.
        for (std::size_t i = 0; i < objs.size() && !root_; ++i)
            if (live_[i] && objs[i].owner == 0 && objs[i].type == "DICTIONARY") {
                rootIndex_ = i;
                root_ = keptEntryHandle_[&objs[i]];
            }
        // Without a root the standard objects are generated. Kept objects that had no owner would
        // now be loose and are dropped, and dropOrphans takes what hung from them; what belongs to
        // an existing entity or record survives.
        if (!root_) {
            generateObjects_ = true;
            keptBeside_ = true;
            for (std::size_t i = 0; i < objs.size(); ++i)
                if (live_[i] && objs[i].owner == 0) drop(i);
            dropOrphans();
            return;
        }
        const auto dict = index.find(entryOf(objs[rootIndex_], "ACAD_LAYOUT"));
        bool sound = dict != index.end() && objs[dict->second].type == "DICTIONARY";
        if (sound) {
            std::unordered_set<std::uint64_t> records;
            for (const BlockHandles& h : blockH_)
                records.insert(h.record);
            bool model = false;
            const auto& tags = objs[dict->second].tags;
            // Each entry under code 350 must lead to a LAYOUT whose block record is written under
            // the very number the layout names. If that record had to take a new handle, the
            // number is not in `records` and the layouts count as unsound. One of them must also
            // belong to the model space.
            for (std::size_t i = 0; i + 1 < tags.size() && sound; ++i) {
                std::uint64_t h = 0;
                if (tags[i].code != 3 || tags[i + 1].code != 350 ||
                    !parseHandle(tags[i + 1].value, h))
                    continue;
                auto it = index.find(h);
                const std::uint64_t rec = it != index.end() && objs[it->second].type == "LAYOUT"
                                              ? layoutRecord(objs[it->second])
                                              : 0;
                sound = rec && records.count(rec);
                model = model || rec == blockH_.front().record;
            }
            sound = sound && model;
        }
        if (sound) return;
        // The root stays and only the layouts are replaced. The dictionary and its layouts go
        // before dropOrphans, so that anything they owned goes with them; keptObject() later
        // exchanges the entry in the root.
        rebuildLayouts_ = true;
        if (dict != index.end()) drop(dict->second);
        for (std::size_t i = 0; i < objs.size(); ++i)
            if (live_[i] && objs[i].type == "LAYOUT") drop(i);
        dropOrphans();
        layouts_ = fresh();
        layoutModel_ = fresh();
        layoutPaper_ = fresh();
    }

    // Generous: pages reserved and never written cost nothing, a regrowth copies everything.
    std::size_t estimateSize() const {
        std::size_t n = 0;
        for (const auto& b : d_.blocks)
            n += b->count();
        // Two more for each block, for its BLOCK and ENDBLK. With 1000 entities and no dimension
        // blocks the result is 262144 + 640000 = 902144 bytes.
        for (const auto& db : dimBlocks_)
            n += db.entities->size() + 2;
        return 256 * 1024 + n * 640;
    }

    // ---- writing helpers ----------------------------------------------------------

    void section(const char* name) {
        w_.raw(0, "SECTION");
        w_.raw(2, name);
    }
    void endsec() { w_.raw(0, "ENDSEC"); }

    // Application groups without the references to records that are gone. The
    // extension dictionaries linked are noted with the handle `self` is written with,
    // which is then their owner.
    void groups(TagWriter& w, std::span<const RawTag> g, std::uint64_t self = 0) {
        // Goes from one opening tag to its closing one. The inner tags are collected before
        // anything is written, so a group whose references are all gone disappears with its braces
        // instead of being left empty. A group without its end is taken up to the last tag and
        // written closed.
        std::size_t i = 0;
        while (i < g.size()) {
            std::size_t j = i + 1;
            while (j < g.size() && !groupEnd(g[j]))
                ++j;
            std::vector<const RawTag*> inner;
            for (std::size_t k = i + 1; k < j; ++k) {
                const RawTag& t = g[k];
                std::uint64_t h = 0;
                if (kindOfCode(t.code) == Kind::Handle && parseHandle(t.value, h)) {
                    if (!exists(h)) continue;
                    // A copied entity does not share its original's dictionary.
                    if (g[i].value == "{ACAD_XDICTIONARY") {
                        // The first record written with a dictionary gets it, and later ones lose
                        // the link. The writing order thus decides between an original and its
                        // copy.
                        if (!xdicts_.insert(h).second) continue;
                        // Table entries and kept objects pass no `self`, so a dictionary they link
                        // to keeps the owner it was read with.
                        if (self) xdictOwner_[h] = self;
                    }
                }
                inner.push_back(&t);
            }
            if (!inner.empty()) {
                w.tag(g[i]);
                for (const RawTag* t : inner)
                    w.tag(*t);
                w.raw(102, "}");
            }
            i = j < g.size() ? j + 1 : j;
        }
    }

    // Tags of a table entry or block record; references to records that are gone
    // are left out, and so is a code the writer gives itself (`own`).
    bool leftOut(const RawTag& t, int own) const {
        std::uint64_t h = 0;
        if (t.code == own) return true;
        // Codes 5 and 105 are the record's own handle and not a reference, so they are never
        // judged here. A value that does not parse as a handle is kept as it stands.
        return kindOfCode(t.code) == Kind::Handle && t.code != 5 && t.code != 105 &&
               parseHandle(t.value, h) && !exists(h);
    }
    // The default of -1 matches no group code, since those start at 0, so nothing is left out as
    // the writer's own.
    void keptTags(std::span<const RawTag> tags, int own = -1) {
        for (const RawTag& t : tags)
            if (!leftOut(t, own)) w_.tag(t);
    }

    void xdata(const XDataLists& lists) {
        for (const auto& l : lists) {
            w_.text(1001, l.application);
            for (const auto& it : l.items)
                xdataItem(it);
        }
    }

    // The value as its group code wants it; a text under a real code becomes the
    // number it denotes ("6,5" -> 6.5), or stays a text (1000) when it denotes none.
    void xdataItem(const XDataItem& it) {
        const int c = it.code;
        const Value& v = it.value;
        // A plain number becomes the x coordinate, so 5 is written as a point with x = 5. A text
        // that denotes no number gives the default point.
        if (c >= 1010 && c <= 1013) {
            Point p;
            if (v.isPoint())
                p = v.asPoint();
            else if (auto n = v.toNumber())
                p.x = *n;
            w_.point(c, p);
            return;
        }
        if (c >= 1040 && c <= 1042) {
            if (auto n = v.toNumber())
                w_.real(c, *n);
            else
                w_.text(1000, v.toString());
            return;
        }
        if (c == 1070 || c == 1071) {
            auto n = v.toNumber();
            // The limits of a signed 16-bit value for 1070 and a 32-bit one for 1071. The value is
            // rounded and clamped while still a double, because converting one out of range to an
            // integer is undefined: 40000 under 1070 becomes 32767. Infinity and NaN go out as
            // text.
            const double lo = c == 1070 ? -32768.0 : -2147483648.0;
            const double hi = c == 1070 ? 32767.0 : 2147483647.0;
            if (n && std::isfinite(*n)) {
                w_.integer(c, static_cast<long long>(std::clamp(std::nearbyint(*n), lo, hi)));
            } else {
                w_.text(1000, v.toString());
            }
            return;
        }
        // 1001 is refused as a code for an item because it would open the list of another
        // application. It and any code outside 1000 to 1009 become a plain text under 1000.
        w_.text(c >= 1000 && c <= 1009 && c != 1001 ? c : 1000, v.toString());
    }

    // ---- sections -------------------------------------------------------------------

    std::string headerSection() {
        // A separate buffer, because the seed and the extents belong here while w_ holds only what
        // comes after the header.
        TagWriter h(8192);
        h.raw(999, "AnuloCAD");
        section(h, "HEADER");
        auto var = [&](const char* name) { h.raw(9, name); };
        var("$ACADVER");
        h.raw(1, "AC1015");
        var("$ACADMAINTVER");
        h.integer(70, 6);
        var("$DWGCODEPAGE");
        h.raw(3, "ANSI_1252");
        // The tags of the file are preferred and written as they came; the given point is used
        // only when the file had no such variable or it was empty.
        auto keptOr = [&](const char* name, const Point& p) {
            var(name);
            const DxfKeptVariable* v = kept_ ? kept_->variable(name) : nullptr;
            if (v && !v->tags.empty())
                for (const auto& t : v->tags)
                    h.tag(t);
            else
                h.point(10, p);
        };
        keptOr("$INSBASE", {});
        // Inverted on purpose: a minimum above the maximum means an empty box. It is written as it
        // is when there is nothing in model space to measure and the file declared no extents.
        Box ext{{1e20, 1e20, 1e20}, {-1e20, -1e20, -1e20}};
        if (extents(ext)) {
            var("$EXTMIN");
            h.point(10, {ext.min.x, ext.min.y, 0});
            var("$EXTMAX");
            h.point(10, {ext.max.x, ext.max.y, 0});
        } else {
            keptOr("$EXTMIN", ext.min);
            keptOr("$EXTMAX", ext.max);
        }
        for (const auto& v : kHeaderVariables) {
            auto it = d_.variables.find(v.name);
            // Skips a variable the drawing lacks and one the file did not declare either, so that
            // a save does not add declarations nobody set.
            if (it == d_.variables.end() || stillUndeclared(v.name, it->second)) continue;
            var(v.dxf);
            const Value& val = it->second;
            if (v.code == 70) {
                // A value of the wrong type is written as 0, so the code is still followed by a
                // number.
                h.integer(70, val.isNumber() ? static_cast<long long>(val.asDouble()) : 0);
            } else if (v.code == 40 || v.code == 50) {
                h.real(v.code, val.isNumber() ? val.asDouble() : 0.0);
            } else {
                std::string s = val.toString();
                // An empty name would refer to nothing. The current layer falls back to "0" and
                // the other names to "Standard", which planReferences makes sure of for dimension
                // and text styles.
                if (s.empty()) s = std::string(v.name) == "CLAYER" ? "0" : "Standard";
                h.text(v.code, s);
            }
        }
        if (kept_)
            for (const auto& v : kept_->header) {
                if (ownVariable(v.name)) continue;
                h.raw(9, v.name);
                for (const auto& t : v.tags)
                    h.tag(t);
            }
        var("$HANDSEED");
        // next_ is the first number not given out. The planning must take in each handle the body
        // needs, or this value would be too low.
        h.handle(5, next_);
        h.raw(0, "ENDSEC");
        return std::move(h.str());
    }
    // A variable the file read did not declare, not given a value of its own since.
    bool stillUndeclared(std::string_view name, const Value& now) const {
        if (!kept_) return false;
        // Compares with the value noted when the file was read. Once the drawing holds a different
        // one it counts as set and is written.
        for (const auto& [n, v] : kept_->undeclared)
            if (n == name) return v == now;
        return false;
    }
    static void section(TagWriter& w, const char* name) {
        w.raw(0, "SECTION");
        w.raw(2, name);
    }

    bool extents(Box& box) {
        // Called by the header and by activeViewport(), but measured once. When nothing has an
        // extent the box is not touched, so each caller keeps the default it put in: the inverted
        // box there, 100 by 100 here.
        if (extentsDone_) {
            if (anyExtents_) box = extents_;
            return anyExtents_;
        }
        extentsDone_ = true;
        bool& any = anyExtents_;
        Box& found = extents_;
        d_.modelSpace().forEach([&](const std::shared_ptr<EntityRecord>& r) {
            auto b = extentsOf(*r);
            if (!b) return;
            if (!any) {
                found = *b;
                any = true;
            } else {
                found.include(b->min);
                found.include(b->max);
            }
        });
        if (any) box = found;
        return any;
    }

    void classes() {
        section("CLASSES");
        std::unordered_set<std::string> names;
        if (kept_)
            for (const auto& c : kept_->classes) {
                w_.raw(0, "CLASS");
                for (const auto& t : c) {
                    // The names the file declares are noted while its classes are copied, so that
                    // the three added below are not declared twice.
                    if (t.code == 1) names.insert(t.value.str());
                    w_.tag(t);
                }
            }
        // These classes belong to objects that standardObjects() and layouts() write, so they are
        // needed only when one of the two will run.
        if (generateObjects_ || rebuildLayouts_) {
            struct C {
                const char *dxf, *cpp;
            };
            for (C c : {C{"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault"},
                        C{"ACDBPLACEHOLDER", "AcDbPlaceHolder"}, C{"LAYOUT", "AcDbLayout"}}) {
                if (names.count(c.dxf)) continue;
                w_.raw(0, "CLASS");
                w_.raw(1, c.dxf);
                w_.raw(2, c.cpp);
                w_.raw(3, "ObjectDBX Classes");
                w_.integer(90, 0);
                w_.integer(280, 0);
                w_.integer(281, 0);
            }
        }
        endsec();
    }

    // The name must have its handle in tableH_ from plan(); the lookup would otherwise insert 0
    // without complaint. The count has to agree with the entries the caller writes next.
    void tableStart(const std::string& name, std::size_t count) {
        w_.raw(0, "TABLE");
        w_.text(2, name);
        w_.handle(5, tableH_[name]);
        w_.handle(330, 0);
        w_.raw(100, "AcDbSymbolTable");
        w_.integer(70, static_cast<long long>(count));
    }
    void entryStart(const char* type, std::uint64_t h, std::span<const RawTag> grp,
                    const std::string& table, const char* subclass) {
        w_.raw(0, type);
        // DIMSTYLE entries carry their handle under 105, the other tables under 5.
        w_.handle(std::string_view(type) == "DIMSTYLE" ? 105 : 5, h);
        groups(w_, grp);
        w_.handle(330, tableH_[table]);
        w_.raw(100, "AcDbSymbolTableRecord");
        w_.raw(100, subclass);
    }
    const DxfKeptTable* keptTable(const std::string& name) const {
        return kept_ ? kept_->table(name) : nullptr;
    }
    // Writes the entries the drawing has no model for. The handle comes from the plan and not from
    // the tags, because the one read may have been taken by another record; the owner is the table
    // as written now.
    void keptEntries(const std::string& name) {
        if (auto t = keptTable(name))
            for (const auto& e : t->entries) {
                w_.raw(0, e.type);
                w_.handle(e.type == "DIMSTYLE" ? 105 : 5, keptEntryHandle_[&e]);
                groups(w_, e.groups);
                w_.handle(330, tableH_[name]);
                keptTags(e.tags);
            }
    }
    std::size_t keptCount(const std::string& name) const {
        auto t = keptTable(name);
        return t ? t->entries.size() : 0;
    }

    void tables() {
        section("TABLES");
        // VPORT
        const bool keptVport = keptCount("VPORT") > 0;
        // The count is 1 when the file had no viewport, because activeViewport() then adds one.
        tableStart("VPORT", keptVport ? keptCount("VPORT") : 1);
        if (keptVport)
            keptEntries("VPORT");
        else
            activeViewport();
        w_.raw(0, "ENDTAB");

        // LTYPE
        tableStart("LTYPE", linetypes_.size() + keptCount("LTYPE"));
        for (const auto& lt : linetypes_)
            linetype(lt);
        keptEntries("LTYPE");
        w_.raw(0, "ENDTAB");

        // LAYER
        tableStart("LAYER", d_.layers.size() + missingLayers_.size() + keptCount("LAYER"));
        for (const auto& l : d_.layers)
            layer(*l, handle_[l.get()]);
        for (const auto& n : missingLayers_) {
            // A default layer under the missing name, which is enough for the entities on it to
            // refer to something defined.
            LayerState l;
            l.name = n;
            layer(l, missingLayerH_[n]);
        }
        keptEntries("LAYER");
        w_.raw(0, "ENDTAB");

        // STYLE
        tableStart("STYLE", d_.textStyles.size() + missingStyles_.size() + keptCount("STYLE"));
        for (const auto& s : d_.textStyles)
            style(*s, handle_[s.get()]);
        for (const auto& n : missingStyles_) {
            TextStyleState s;
            s.name = n;
            style(s, missingStyleH_[n]);
        }
        keptEntries("STYLE");
        w_.raw(0, "ENDTAB");

        // VIEW, UCS
        for (const char* t : {"VIEW", "UCS"}) {
            tableStart(t, keptCount(t));
            keptEntries(t);
            w_.raw(0, "ENDTAB");
        }

        // APPID
        tableStart("APPID", apps_.size() + keptCount("APPID"));
        for (std::size_t i = 0; i < apps_.size(); ++i) {
            entryStart("APPID", appH_[i], {}, "APPID", "AcDbRegAppTableRecord");
            w_.text(2, apps_[i]);
            w_.integer(70, 0);
        }
        keptEntries("APPID");
        w_.raw(0, "ENDTAB");

        // DIMSTYLE
        std::vector<std::uint64_t> dimHandles;
        // The head of this table lists the handles of its entries. They are gathered in the order
        // in which the entries are written, kept ones first and then the styles the writer adds.
        if (auto t = keptTable("DIMSTYLE"))
            for (const auto& e : t->entries)
                dimHandles.push_back(keptEntryHandle_[&e]);
        for (const auto& n : dimStyles_)
            dimHandles.push_back(dimStyleH_[n]);
        tableStart("DIMSTYLE", dimHandles.size());
        w_.raw(100, "AcDbDimStyleTable");
        w_.integer(71, static_cast<long long>(dimHandles.size()));
        for (auto h : dimHandles)
            w_.handle(340, h);
        keptEntries("DIMSTYLE");
        for (const auto& n : dimStyles_)
            dimStyle(n);
        w_.raw(0, "ENDTAB");

        // BLOCK_RECORD
        tableStart("BLOCK_RECORD", d_.blocks.size() + dimBlocks_.size() + missingBlocks_.size() +
                                       keptCount("BLOCK_RECORD"));
        // blockH_ is read by index, so this loop and those in plan() and blocks() must go through
        // d_.blocks in its own order.
        for (std::size_t i = 0; i < d_.blocks.size(); ++i) {
            const auto& b = d_.blocks[i];
            blockRecord(b->name, blockH_[i].record, b->recordTags, b.get());
        }
        for (const auto& db : dimBlocks_)
            blockRecord(db.name, db.record, {}, nullptr);
        for (const auto& n : missingBlocks_)
            blockRecord(n, missingBlockH_[n][0], {}, nullptr);
        keptEntries("BLOCK_RECORD");
        w_.raw(0, "ENDTAB");

        // Tables of later versions the file had.
        if (kept_)
            for (const auto& t : kept_->tables) {
                bool known = false;
                for (const char* k : kTables)
                    known = known || t.name == k;
                if (known) continue;
                tableStart(t.name, t.entries.size());
                keptEntries(t.name);
                w_.raw(0, "ENDTAB");
            }
        endsec();
    }

    void activeViewport() {
        // Stands as it is for an empty drawing, since extents() changes it only when it finds
        // something.
        Box ext{{0, 0, 0}, {100, 100, 0}};
        extents(ext);
        // At least 1 in each direction, so that a drawing of a single point or a straight line
        // does not give a view of height 0.
        const double wdt = std::max(bounded(ext.max.x - ext.min.x), 1.0),
                     hgt = std::max(bounded(ext.max.y - ext.min.y), 1.0);
        entryStart("VPORT", vportActive_, {}, "VPORT", "AcDbViewportTableRecord");
        w_.raw(2, "*Active");
        w_.integer(70, 0);
        w_.point(10, {0, 0, 0});
        w_.real(11, 1);
        w_.real(21, 1);
        w_.real(12, middle(ext.min.x, ext.max.x));
        w_.real(22, middle(ext.min.y, ext.max.y));
        w_.real(13, 0);
        w_.real(23, 0);
        w_.real(14, 1);
        w_.real(24, 1);
        w_.real(15, 1);
        w_.real(25, 1);
        w_.point(16, {0, 0, 1});
        w_.point(17, {0, 0, 0});
        // The height that shows the whole drawing at an aspect ratio of 1.6, with a tenth to
        // spare. For 400 by 100 the width decides: 400 / 1.6 = 250, so the view is 275 high. For
        // 100 by 100 it is 110.
        w_.real(40, bounded(std::max(hgt, wdt / 1.6) * 1.1));
        w_.real(41, 1.6);
        w_.real(42, 50);
        w_.real(43, 0);
        w_.real(44, 0);
        w_.real(50, 0);
        w_.real(51, 0);
        w_.integer(71, 0);
        w_.integer(72, 1000);
        w_.integer(73, 1);
        w_.integer(74, 3);
        w_.integer(75, 0);
        w_.integer(76, 0);
        w_.integer(77, 0);
        w_.integer(78, 0);
        w_.integer(281, 0);
        w_.integer(65, 1);
        w_.point(110, {0, 0, 0});
        w_.point(111, {1, 0, 0});
        w_.point(112, {0, 1, 0});
        w_.integer(79, 0);
        w_.real(146, 0);
    }

    void linetype(const Linetype& lt) {
        const LinetypeState* s = lt.state;
        // The tags live in the drawing's record and are only viewed here. A line type without a
        // record gives an empty span and so three empty parts.
        KeptParts p =
            splitKept(s ? std::span<const RawTag>(s->dxfTags) : std::span<const RawTag>());
        entryStart("LTYPE", lt.handle, p.appGroups, "LTYPE", "AcDbLinetypeTableRecord");
        w_.text(2, lt.name);
        w_.integer(70, 0);
        const std::vector<double>& pattern = s ? s->pattern : lt.pattern;
        w_.text(3, s ? s->description : lt.description);
        w_.integer(72, 65);
        w_.integer(73, static_cast<long long>(pattern.size()));
        // The length of one repeat. Gaps are negative, so the absolute values are added: 12.7 and
        // -6.35 give 19.05.
        double total = 0;
        for (double v : pattern)
            total += std::fabs(v);
        w_.real(40, bounded(total));
        // Other tags before the elements, extended data after them: where a reread puts them.
        std::vector<RawTag> head, tail;
        for (const auto& t : p.body)
            (t.code < 1000 ? head : tail).push_back(t);
        keptTags(head);
        // Elements with shapes or texts were kept as tags and replace the plain pairs of 49 and
        // 74. Only one of the two forms may be written, since both describe the same elements.
        if (s && !s->complexTags.empty()) {
            keptTags(s->complexTags);
        } else {
            for (double v : pattern) {
                w_.real(49, v);
                w_.integer(74, 0);
            }
        }
        keptTags(tail);
    }

    void layer(const LayerState& l, std::uint64_t h) {
        KeptParts p = splitKept(l.dxfTags);
        entryStart("LAYER", h, p.appGroups, "LAYER", "AcDbLayerTableRecord");
        w_.text(2, l.name);
        // Bit 1 for frozen and bit 4 for locked, so a layer that is both gets 5.
        w_.integer(70, (l.frozen ? 1 : 0) | (l.locked ? 4 : 0));
        // Anything outside 1 to 255 becomes 7. The sign is needed for the next tag: a negative
        // colour marks a layer that is off, so colour 3 is written as -3, and a 0 could not carry
        // that.
        const int color = l.color >= 1 && l.color <= 255 ? l.color : 7;
        w_.integer(62, l.on ? color : -color);
        if (l.trueColour >= 0) w_.integer(420, l.trueColour);
        w_.text(6, l.linetype.empty() ? "Continuous" : l.linetype);
        w_.integer(370, l.lineweight);
        // The plot style placeholder has a planned handle only when the standard objects are
        // generated. In that case the 390 of the file, which names an object no longer used, is
        // left out below.
        if (generateObjects_) w_.handle(390, placeholder_);
        keptTags(p.body, generateObjects_ ? 390 : -1);
        // Defpoints is never plotted; written last, where a reread keeps it.
        if (equalsNoCase(l.name, "Defpoints") &&
            !std::any_of(p.body.begin(), p.body.end(),
                         [](const RawTag& t) { return t.code == 290; }))
            w_.integer(290, 0);
    }

    void style(const TextStyleState& s, std::uint64_t h) {
        KeptParts p = splitKept(s.dxfTags);
        entryStart("STYLE", h, p.appGroups, "STYLE", "AcDbTextStyleTableRecord");
        w_.text(2, s.name);
        w_.integer(70, s.flags);
        w_.real(40, s.height);
        w_.real(41, s.width);
        w_.angle(50, s.obliqueAngle);
        w_.integer(71, s.generation);
        w_.real(42, s.lastHeight);
        w_.text(3, s.fontFile);
        w_.text(4, s.bigFontFile);
        keptTags(p.body);
    }

    void dimStyle(const std::string& name) {
        // Only for names that no kept entry defines, so the values are the defaults of DimStyle
        // and nothing of the drawing goes into them except the text style.
        const DimStyle s;
        entryStart("DIMSTYLE", dimStyleH_[name], {}, "DIMSTYLE", "AcDbDimStyleTableRecord");
        w_.text(2, name);
        w_.integer(70, 0);
        w_.real(40, s.scale);
        w_.real(41, s.arrowSize);
        w_.real(42, s.extOffset);
        w_.real(44, s.extBeyond);
        w_.real(140, s.textHeight);
        w_.real(147, s.textGap);
        w_.integer(77, 1);
        w_.integer(73, 0);
        w_.integer(74, 0);
        w_.integer(271, s.decimals);
        w_.integer(179, s.angleDecimals);
        w_.integer(278, s.separator);
        // Written only if the drawing itself has the text style.
        if (auto st = d_.findTextStyle(s.textStyle)) w_.handle(340, handle_[st.get()]);
    }

    void blockRecord(const std::string& name, std::uint64_t h, std::span<const RawTag> tags,
                     const BlockState* b) {
        KeptParts p = splitKept(tags);
        entryStart("BLOCK_RECORD", h, p.appGroups, "BLOCK_RECORD", "AcDbBlockTableRecord");
        w_.text(2, name);
        // A layout made afresh needs its block record to point to it, and the 340 of the file then
        // has to give way. `b` is null for blocks the writer adds, which never have a layout.
        const bool layout = (generateObjects_ || rebuildLayouts_) && b &&
                            (b->modelSpace || equalsNoCase(b->name, "*Paper_Space"));
        if (layout) w_.handle(340, b->modelSpace ? layoutModel_ : layoutPaper_);
        const int own = layout ? 340 : -1;
        // Asks whether keptTags() would write anything. An empty body counts as nothing, and so
        // does one made only of dead references; the three defaults then take its place, so the
        // record does not end after its name.
        if (std::all_of(p.body.begin(), p.body.end(),
                        [&](const RawTag& t) { return leftOut(t, own); })) {
            w_.integer(70, 0);
            w_.integer(280, 1);
            w_.integer(281, 0);
        } else {
            keptTags(p.body, own);
        }
    }

    void blockBegin(const std::string& name, int flags, const Point& origin,
                    const std::string& layer, std::uint64_t begin, std::uint64_t record, bool paper,
                    std::span<const RawTag> tags) {
        w_.raw(0, "BLOCK");
        w_.handle(5, begin);
        w_.handle(330, record);
        w_.raw(100, "AcDbEntity");
        if (paper) w_.integer(67, 1);
        w_.text(8, layer.empty() ? "0" : layer);
        w_.raw(100, "AcDbBlockBegin");
        w_.text(2, name);
        w_.integer(70, flags);
        w_.point(10, origin);
        w_.text(3, name);
        bool path = false;
        for (const auto& t : tags)
            path = path || t.code == 1;
        // An empty path is written only if the kept tags have no code 1, so that the code does not
        // appear twice.
        if (!path) w_.raw(1, "");
        keptTags(tags);
    }
    void blockEnd(std::uint64_t end, std::uint64_t record, bool paper, const std::string& layer) {
        w_.raw(0, "ENDBLK");
        w_.handle(5, end);
        w_.handle(330, record);
        w_.raw(100, "AcDbEntity");
        if (paper) w_.integer(67, 1);
        w_.text(8, layer.empty() ? "0" : layer);
        w_.raw(100, "AcDbBlockEnd");
    }

    void blocks() {
        section("BLOCKS");
        for (std::size_t i = 0; i < d_.blocks.size(); ++i) {
            const auto& b = d_.blocks[i];
            const BlockHandles& h = blockH_[i];
            const bool paper = equalsNoCase(b->name, "*Paper_Space");
            blockBegin(b->name, b->flags, b->origin, b->layer, h.begin, h.record, paper,
                       b->beginTags);
            // Model space and paper space have only a begin and an end here. Their contents are
            // written by entities(), and would be doubled with the same handles if they were also
            // written in the block.
            if (!b->modelSpace && !paper)
                b->forEach(
                    [&](const std::shared_ptr<EntityRecord>& r) { entity(*r, h.record, false); });
            blockEnd(h.end, h.record, paper, b->layer);
        }
        for (const auto& db : dimBlocks_) {
            // Flag 1 marks the block as anonymous, as its *D name says.
            blockBegin(db.name, 1, {}, "0", db.begin, db.record, false, {});
            for (const auto& e : *db.entities)
                entity(e, db.record, false);
            blockEnd(db.end, db.record, false, "0");
        }
        // An empty block for each name that is inserted but not defined. The array holds record,
        // begin and end in that order.
        for (const auto& n : missingBlocks_) {
            const auto& h = missingBlockH_[n];
            blockBegin(n, 0, {}, "0", h[1], h[0], false, {});
            blockEnd(h[2], h[0], false, "0");
        }
        endsec();
    }

    void entities() {
        section("ENTITIES");
        const BlockState& ms = d_.modelSpace();
        // The first block of the drawing is taken as the model space here, in layouts() and in
        // planLayouts(). This holds only while d_.blocks starts with it.
        const std::uint64_t owner = blockH_.front().record;
        ms.forEach([&](const std::shared_ptr<EntityRecord>& r) { entity(*r, owner, false); });
        if (auto ps = d_.findBlock("*Paper_Space")) {
            const std::uint64_t paper = recordOf(ps.get());
            ps->forEach([&](const std::shared_ptr<EntityRecord>& r) { entity(*r, paper, true); });
        }
        endsec();
    }

    // ---- one entity -------------------------------------------------------------------

    void entity(const EntityRecord& r, std::uint64_t owner, bool paper) {
        // Two sets of tags are in play for a foreign entity: those kept beside it give groups and
        // common tags, those in its geometry give its content. The records that follow come from
        // the second set for a foreign entity and from the first for the others, as planFollowing
        // counted them.
        const ForeignData* foreign = std::get_if<ForeignData>(&r.geometry);
        KeptParts kept = splitKept(r.keptTags);
        KeptParts own = foreign ? splitKept(foreign->tags) : KeptParts{};
        w_.raw(0,
               foreign ? std::string_view(foreign->dxfName) : std::string_view(dxfNameOf(r.type)));
        w_.handle(5, r.handle);
        // The entity's own handle is passed so that its extension dictionary is later written with
        // this entity as owner.
        groups(w_, kept.appGroups, r.handle);
        w_.handle(330, owner);
        w_.raw(100, "AcDbEntity");
        if (paper) w_.integer(67, 1);
        w_.text(8, r.layer.empty() ? "0" : r.layer);
        if (!r.linetype.empty() && r.linetype != "ByLayer" && !equalsNoCase(r.linetype, "ByLayer"))
            w_.text(6, r.linetype);
        // 256 means "by layer", which is what a reader assumes when the tag is missing.
        if (r.color != 256) w_.integer(62, r.color);
        if (r.shown & EntityRecord::kTrueColour) w_.integer(420, r.trueColour);
        if (r.shown & EntityRecord::kTransparencyByBlock) w_.integer(440, 0x01000000);
        // The high byte says what the rest means: 1 is "by block" and 2 a value of its own. An
        // opacity of 127 gives 0x0200007F, which is 33554559.
        if (r.shown & EntityRecord::kOwnTransparency) w_.integer(440, 0x02000000 | r.opacity);
        if (r.linetypeScale != 1.0) w_.real(48, r.linetypeScale);
        if (r.invisible()) w_.integer(60, 1);
        for (const auto& t : kept.body)
            w_.tag(t);

        cad::visitGeometry(
            [&](const auto& g) {
                using G = std::decay_t<decltype(g)>;
                if constexpr (std::is_same_v<G, LineData>) {
                    writeFields<LineData>(w_, kLine, g);
                } else if constexpr (std::is_same_v<G, ArcData>) {
                    writeFields<ArcData>(w_, kArc, g);
                } else if constexpr (std::is_same_v<G, CircleData>) {
                    writeFields<CircleData>(w_, kCircle, g);
                } else if constexpr (std::is_same_v<G, TextData>) {
                    writeFields<TextData>(w_, kText, g);
                } else if constexpr (std::is_same_v<G, BlockReferenceData>) {
                    // Code 66 goes between the first field of the table and the rest, so the table
                    // is written in two parts. It tells the reader that attributes follow; without
                    // it the records after the insert would not be taken as belonging to it.
                    std::span<const Field<BlockReferenceData>> t(kInsert);
                    writeFields(w_, t.first(1), g);
                    if (!kept.following.empty()) w_.integer(66, 1);
                    writeFields(w_, t.subspan(1), g);
                } else if constexpr (std::is_same_v<G, DimensionData>) {
                    // Changed on a copy, because the block name planned for this save must not
                    // reach the drawing.
                    DimensionData copy = g;
                    auto it = dimBlockName_.find(&r);
                    copy.geometryBlock = it != dimBlockName_.end() ? it->second : "";
                    writeFields(w_, dimTable(r.type), copy);
                } else if constexpr (std::is_same_v<G, LeaderData>) {
                    leader(g);
                } else if constexpr (std::is_same_v<G, HatchData>) {
                    hatch(g);
                } else if constexpr (std::is_same_v<G, ForeignData>) {
                    for (const auto& t : own.body)
                        w_.tag(t);
                }
            },
            r.geometry);
        // Must stand before the following records. Each of those starts with a code 0, and
        // extended data after it would belong to the last of them instead of this entity.
        xdata(r.xdata);
        following(foreign ? own.following : kept.following, r.handle);
    }

    // Vertices, attributes and the closing SEQEND, owned by the record, each with
    // its application groups between its handle and its owner.
    void following(std::span<const RawTag> tags, std::uint64_t owner) {
        // Passes tags through until a code 0 starts a record, then rebuilds the start of that
        // record: name, handle, groups, owner. For 0 "ATTRIB", 5 "3C", a group of three tags and 8
        // "0", the first five are handled in one step and the 8 is passed on by the next.
        for (std::size_t i = 0; i < tags.size(); ++i) {
            const RawTag& t = tags[i];
            if (t.code != 0) {
                w_.tag(t);
                continue;
            }
            w_.tag(t);
            std::uint64_t h = 0;
            if (i + 1 < tags.size() && tags[i + 1].code == 5) {
                parseHandle(tags[i + 1].value, h);
                ++i;
            }
            // Succeeds once for a number, exactly as in the count of planFollowing. A record
            // without a handle, or whose number has been used already, takes the next one set
            // aside.
            const std::uint64_t written = h && following_.erase(h) ? h : nextFreshFollowing();
            w_.handle(5, written);
            std::size_t end = i + 1;
            while (end < tags.size() && groupStart(tags[end])) {
                while (end < tags.size() && !groupEnd(tags[end]))
                    ++end;
                if (end < tags.size()) ++end;
            }
            groups(w_, tags.subspan(i + 1, end - (i + 1)), written);
            // One less than the next tag to read, because the loop adds one. Without groups this
            // leaves i where it was.
            i = end - 1;
            w_.handle(330, owner);
        }
    }

    void leader(const LeaderData& l) {
        writeFields<LeaderData>(w_, kLeaderHead, l);
        std::uint64_t annotation = 0;
        // 3 means no annotation. It stays so when the annotation has been erased, and the 340
        // further down is then left out too, so the two tags agree.
        int creation = 3;
        if (l.annotation && isEntity(l.annotation)) {
            // isEntity() has just found the record alive, so the lock gives a record and not null.
            auto r = d_.byHandle.find(l.annotation)->lock();
            annotation = l.annotation;
            creation = r->type == EntityType::BlockReference ? 2
                       : r->type == EntityType::Foreign &&
                               std::get<ForeignData>(r->geometry).dxfName == "TOLERANCE"
                           ? 1
                           : 0;
        }
        w_.integer(73, creation);
        // One read from a file goes back with the codes it came with.
        if (l.asRead)
            for (const auto& t : l.asRead->before)
                w_.tag(t);
        else
            writeFields<LeaderData>(w_, kLeaderMid, l);
        // The number of points comes from the current vertices and not from the kept tags, since
        // it must match the points written next.
        w_.integer(76, static_cast<long long>(l.vertices.size()));
        for (const auto& p : l.vertices)
            w_.point(10, p);
        if (annotation) w_.handle(340, annotation);
        if (l.asRead)
            for (const auto& t : l.asRead->after)
                w_.tag(t);
        else
            writeFields<LeaderData>(w_, kLeaderTail, l);
    }

    void hatch(const HatchData& h) {
        writeFields<HatchData>(w_, kHatchHead, h);
        w_.integer(91, static_cast<long long>(h.loops.size()));
        for (const auto& loop : h.loops) {
            // 1 marks an outer loop and 0 any other; the edges are listed one by one, with their
            // number first.
            w_.integer(92, loop.outer ? 1 : 0);
            w_.integer(93, static_cast<long long>(loop.edges.size()));
            for (const auto& e : loop.edges) {
                if (auto s = std::get_if<geom::Segment>(&e)) {
                    w_.integer(72, 1);
                    w_.real(10, s->start.x);
                    w_.real(20, s->start.y);
                    w_.real(11, s->end.x);
                    w_.real(21, s->end.y);
                } else {
                    const auto& a = std::get<geom::CircularArc>(e);
                    w_.integer(72, 2);
                    w_.real(10, a.center.x);
                    w_.real(20, a.center.y);
                    w_.real(40, a.radius);
                    // A whole circle is written as 0 to 360, without going through the stored
                    // angles.
                    if (a.fullCircle) {
                        w_.real(50, 0);
                        w_.real(51, 360);
                    } else {
                        w_.angle(50, a.startAngle);
                        w_.angle(51, a.endAngle);
                    }
                    w_.integer(73, 1);
                }
            }
            // Filtered before the count is written: 97 has to give the number of references that
            // follow, and the erased sources are not among them.
            std::vector<std::uint64_t> sources;
            for (auto s : loop.sources)
                if (isEntity(s)) sources.push_back(s);
            w_.integer(97, static_cast<long long>(sources.size()));
            for (auto s : sources)
                w_.handle(330, s);
        }
        writeFields<HatchData>(w_, kHatchTail, h);
        if (hasPatternLines(h)) {
            // metric_ comes from MEASUREMENT and is metric when the drawing does not say.
            auto lines = patternLines(h.patternName, h.patternScale, h.patternAngle, metric_);
            // A scale near the end of the double range leaves lines that cannot be written.
            std::erase_if(lines, [](const PatternLine& l) {
                bool finite = std::isfinite(l.angle) && std::isfinite(l.base.x) &&
                              std::isfinite(l.base.y) && std::isfinite(l.offset.x) &&
                              std::isfinite(l.offset.y);
                for (double dash : l.dashes)
                    finite = finite && std::isfinite(dash);
                return !finite;
            });
            // Counted after the removal above, for the same reason as the sources: a count larger
            // than the lines written would make a reader take later tags for pattern data.
            w_.integer(78, static_cast<long long>(lines.size()));
            for (const auto& l : lines) {
                w_.real(53, l.angle * 180 / kPi);
                w_.real(43, l.base.x);
                w_.real(44, l.base.y);
                w_.real(45, l.offset.x);
                w_.real(46, l.offset.y);
                w_.integer(79, static_cast<long long>(l.dashes.size()));
                for (double dash : l.dashes)
                    w_.real(49, dash);
            }
        }
        w_.integer(98, 0);
    }

    // ---- objects ---------------------------------------------------------------------

    void objects() {
        section("OBJECTS");
        if (generateObjects_) {
            // These handles were planned in plan(). The kept objects written after them are those
            // with a living owner, since the others were dropped when the file proved to have no
            // root.
            standardObjects();
            if (keptBeside_)
                for (std::size_t i = 0; i < kept_->objects.size(); ++i)
                    if (live_[i]) keptObject(kept_->objects[i]);
        } else {
            // The root first, as readers expect.
            keptObject(kept_->objects[rootIndex_]);
            // The new layouts stand under the root of the file, which keptObject() has just linked
            // to layouts_. The names here must be those that layouts() writes inside each LAYOUT.
            if (rebuildLayouts_) {
                dictionary(layouts_, root_, {{"Layout1", layoutPaper_}, {"Model", layoutModel_}});
                layouts();
            }
            for (std::size_t i = 0; i < kept_->objects.size(); ++i)
                if (live_[i] && i != rootIndex_) keptObject(kept_->objects[i]);
        }
        endsec();
    }

    void keptObject(const DxfKeptRecord& o) {
        w_.raw(0, o.type);
        w_.handle(5, keptEntryHandle_[&o]);
        // An extension dictionary belongs to the record that links to it, under the
        // handle that record was written with.
        std::uint64_t owner = o.owner;
        if (auto it = xdictOwner_.find(o.handle); it != xdictOwner_.end()) owner = it->second;
        // The reactors of a dictionary name its owner as well. If 2A was the owner and the record
        // is now written as 3F, each 330 in the groups that says 2A is changed to 3F; otherwise it
        // would name a record that is gone or is not the owner. The change is made on a copy.
        if (owner != o.owner) {
            std::vector<RawTag> g = o.groups;
            for (auto& t : g) {
                std::uint64_t h = 0;
                if (t.code == 330 && parseHandle(t.value, h) && h == o.owner)
                    t.value = fmt::format("{:X}", owner);
            }
            groups(w_, g);
        } else {
            groups(w_, o.groups);
        }
        w_.handle(330, owner);
        const bool dictionary = o.type == "DICTIONARY" || o.type == "ACDBDICTIONARYWDFLT";
        // Only with rebuilt layouts does the root differ from what was read. It then loses its
        // ACAD_LAYOUT entry in the loop and gets the new one at the end.
        const bool root = rebuildLayouts_ && &o == &kept_->objects[rootIndex_];
        for (std::size_t i = 0; i < o.tags.size(); ++i) {
            const RawTag& t = o.tags[i];
            std::uint64_t h = 0;
            // The layouts made afresh replace those of the file, whatever their handle names.
            if (root && t.code == 3 && equalsNoCase(t.value, "ACAD_LAYOUT") &&
                i + 1 < o.tags.size() && (o.tags[i + 1].code == 350 || o.tags[i + 1].code == 360)) {
                ++i;
                continue;
            }
            // An entry naming an object or entity that is gone is left out with its name.
            if (dictionary && t.code == 3 && i + 1 < o.tags.size() &&
                (o.tags[i + 1].code == 350 || o.tags[i + 1].code == 360) &&
                parseHandle(o.tags[i + 1].value, h) && !exists(h)) {
                // Skips the handle, and the loop then moves past it. Name and handle must go
                // together, or the name would be paired with the tag after them.
                ++i;
                continue;
            }
            if (o.type == "GROUP" && t.code == 340 && parseHandle(t.value, h) && !exists(h))
                continue;
            w_.tag(t);
        }
        if (root) {
            w_.raw(3, "ACAD_LAYOUT");
            w_.handle(350, layouts_);
        }
    }

    void dictionaryHead(const char* type, std::uint64_t h, std::uint64_t owner) {
        w_.raw(0, type);
        w_.handle(5, h);
        // The root has no owner and so no reactors, only the owner handle 0.
        if (owner) {
            w_.raw(102, "{ACAD_REACTORS");
            w_.handle(330, owner);
            w_.raw(102, "}");
        }
        w_.handle(330, owner);
    }
    void dictionary(std::uint64_t h, std::uint64_t owner,
                    std::initializer_list<std::pair<const char*, std::uint64_t>> entries) {
        dictionaryHead("DICTIONARY", h, owner);
        w_.raw(100, "AcDbDictionary");
        w_.integer(281, 1);
        for (const auto& [name, target] : entries) {
            w_.raw(3, name);
            w_.handle(350, target);
        }
    }

    // The smallest tree that hangs together: a root, five dictionaries under it, one plot style
    // placeholder that the layers point to, two layouts and one multiline style. Each target named
    // in a dictionary is written in this method or in layouts(), so a new entry needs its object
    // and a handle in plan().
    void standardObjects() {
        dictionary(root_, 0,
                   {{"ACAD_GROUP", groups_},
                    {"ACAD_LAYOUT", layouts_},
                    {"ACAD_MLINESTYLE", mlines_},
                    {"ACAD_PLOTSETTINGS", plotSettings_},
                    {"ACAD_PLOTSTYLENAME", plotStyles_}});
        dictionary(groups_, root_, {});
        dictionary(layouts_, root_, {{"Layout1", layoutPaper_}, {"Model", layoutModel_}});
        dictionary(mlines_, root_, {{"Standard", mlineStandard_}});
        dictionary(plotSettings_, root_, {});
        dictionaryHead("ACDBDICTIONARYWDFLT", plotStyles_, root_);
        w_.raw(100, "AcDbDictionary");
        w_.integer(281, 1);
        w_.raw(3, "Normal");
        w_.handle(350, placeholder_);
        w_.raw(100, "AcDbDictionaryWithDefault");
        w_.handle(340, placeholder_);
        dictionaryHead("ACDBPLACEHOLDER", placeholder_, plotStyles_);
        layouts();
        dictionaryHead("MLINESTYLE", mlineStandard_, mlines_);
        w_.raw(100, "AcDbMlineStyle");
        w_.raw(2, "Standard");
        w_.integer(70, 0);
        w_.raw(3, "");
        w_.integer(62, 256);
        w_.real(51, 90);
        w_.real(52, 90);
        w_.integer(71, 2);
        // Two elements, as the 71 just before announces.
        for (double offset : {0.5, -0.5}) {
            w_.real(49, offset);
            w_.integer(62, 256);
            w_.raw(6, "BYLAYER");
        }
    }

    void layouts() {
        layout(layoutModel_, "Model", 0, blockH_.front().record);
        auto ps = d_.findBlock("*Paper_Space");
        // Without a paper space block the layout is still written, with 0 as its record.
        layout(layoutPaper_, "Layout1", 1, ps ? recordOf(ps.get()) : 0);
    }

    void layout(std::uint64_t h, const char* name, int tab, std::uint64_t record) {
        dictionaryHead("LAYOUT", h, layouts_);
        w_.raw(100, "AcDbPlotSettings");
        w_.raw(1, "");
        w_.raw(2, "none_device");
        w_.raw(4, "ISO_A3_(420.00_x_297.00_MM)");
        w_.raw(6, "");
        for (int c : {40, 41, 42, 43})
            w_.real(c, 7.5);
        w_.real(44, 420);
        w_.real(45, 297);
        for (int c : {46, 47, 48, 49, 140, 141})
            w_.real(c, 0);
        w_.real(142, 1);
        w_.real(143, 1);
        // The two values differ by 1024: 688 + 1024 = 1712, the flag that marks the settings of
        // the model tab.
        w_.integer(70, tab == 0 ? 1712 : 688);
        w_.integer(72, 1);
        w_.integer(73, 0);
        w_.integer(74, 5);
        w_.raw(7, "");
        w_.integer(75, 16);
        w_.real(147, 1);
        w_.real(148, 0);
        w_.real(149, 0);
        w_.raw(100, "AcDbLayout");
        w_.raw(1, name);
        w_.integer(70, 1);
        w_.integer(71, tab);
        w_.real(10, 0);
        w_.real(20, 0);
        w_.real(11, 420);
        w_.real(21, 297);
        w_.point(12, {});
        // Minimum above maximum again, the empty box used in the header.
        w_.point(14, {1e20, 1e20, 1e20});
        w_.point(15, {-1e20, -1e20, -1e20});
        w_.real(146, 0);
        w_.point(13, {});
        w_.point(16, {1, 0, 0});
        w_.point(17, {0, 1, 0});
        w_.integer(76, 1);
        // The link back to the block record. It has to come after the AcDbLayout marker, because
        // layoutRecord() looks for it there when such a file is read and saved again.
        w_.handle(330, record);
    }

    const DocumentState& d_;
    const DxfKept* kept_;
    TagWriter w_;
    bool metric_ = true;
    bool generateObjects_ = true;

    // Handles claimed from the file and not released since. New ones are not in it, and neither
    // are those of entities, which isEntity() looks up in the drawing.
    std::unordered_set<std::uint64_t> used_;
    std::uint64_t maxKept_ = 0;
    std::uint64_t next_ = 0x100;

    std::unordered_map<std::string, std::uint64_t> tableH_;
    // Handles of layers, text styles and line types, keyed by the address of the record; one map
    // can hold all three because addresses do not collide.
    std::unordered_map<const void*, std::uint64_t> handle_;
    // The handles of each block of the drawing, by its place in d_.blocks.
    struct BlockHandles {
        std::uint64_t record = 0, begin = 0, end = 0;
    };
    std::vector<BlockHandles> blockH_;
    // Searches by address, so the block must be one of this drawing's. 0 means it is not.
    std::uint64_t recordOf(const BlockState* b) const {
        for (std::size_t i = 0; i < d_.blocks.size(); ++i)
            if (d_.blocks[i].get() == b) return blockH_[i].record;
        return 0;
    }
    std::unordered_map<const DxfKeptRecord*, std::uint64_t> keptEntryHandle_;
    std::vector<bool> live_;
    bool extentsDone_ = false, anyExtents_ = false;
    Box extents_;
    // Extension dictionaries already linked by a written record. The map after it has only those
    // linked by an entity or by a record that follows one.
    std::unordered_set<std::uint64_t> xdicts_;
    std::unordered_map<std::uint64_t, std::uint64_t> xdictOwner_; // dictionary -> its record
    std::unordered_set<std::uint64_t> following_;
    std::vector<std::uint64_t> freshFollowing_;
    std::size_t nextFollowing_ = 0;

    std::vector<Linetype> linetypes_;
    std::vector<std::string> missingLayers_, missingStyles_, missingLinetypes_, missingBlocks_,
        dimStyles_;
    std::unordered_map<std::string, std::uint64_t> missingLayerH_, missingStyleH_, dimStyleH_;
    std::unordered_map<std::string, std::array<std::uint64_t, 3>> missingBlockH_;
    std::vector<std::string> apps_;
    std::vector<std::uint64_t> appH_;
    std::unordered_map<const EntityRecord*, std::string> dimBlockName_;
    std::vector<DimBlock> dimBlocks_;

    std::uint64_t root_ = 0, groups_ = 0, layouts_ = 0, mlines_ = 0, plotSettings_ = 0,
                  plotStyles_ = 0, placeholder_ = 0, layoutModel_ = 0, layoutPaper_ = 0,
                  mlineStandard_ = 0;
    std::uint64_t vportActive_ = 0;
    // Has a meaning only when a root was found among the kept objects; otherwise it stays 0 and is
    // not used.
    std::size_t rootIndex_ = 0;   // of the file's root dictionary among its objects
    bool rebuildLayouts_ = false; // the file's layouts are replaced by ours
    bool keptBeside_ = false;     // no root in the file: ours, with its objects beside

    static constexpr const char* kTables[] = {"VPORT", "LTYPE", "LAYER",    "STYLE",       "VIEW",
                                              "UCS",   "APPID", "DIMSTYLE", "BLOCK_RECORD"};
};

[[noreturn]] void saveFailed(const std::string& path, const std::string& why) {
    throw ErroreHost(fmt::format("impossibile salvare il file \"{}\": {}", path, why),
                     ErroreHost::Kind::Failed);
}

} // namespace

// The writer refers to the state without owning it, so `s` has to stay in scope until the run is
// over.
std::string writeText(const Document& doc) {
    auto s = doc.state();
    if (!s) throw ErroreHost("nessun disegno");
    s->checkOpen();
    return Writer(*s).run();
}

void write(const Document& doc, const std::string& path) {
    auto s = doc.state();
    if (!s) throw ErroreHost("nessun disegno");
    s->checkOpen();
    // Straight into the temporary file; the target is replaced only once all is written.
    files::AtomicFile file(path);
    if (file.error()) saveFailed(path, files::reason(file.error()));
    // Nothing is checked for the single pieces; whether the save succeeded is known only from
    // commit().
    Writer(*s).run([&](std::string_view part) { file.write(part); });
    const files::Outcome saved = file.commit();
    if (!saved) saveFailed(path, saved.reason());
}

} // namespace cad::dxf
