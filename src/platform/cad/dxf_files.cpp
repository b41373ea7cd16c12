// Drawings inserted from files: the file becomes a block definition named after
// it and brings its layers, text styles, line types and nested blocks, as the
// hosts do. What the drawing already defines wins over what the file brings.
#include "platform/cad/dxf.h"
#include "platform/cad/dxf_internal.h"
#include "platform/cad/dxf_kept.h"
#include "platform/cad/dxf_tags.h"

#include <cctype>
#include <fmt/format.h>
#include <unordered_map>

namespace cad::dxf {

namespace {

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "dwg\support\6DARE PRECEDENZA - Fig.II 432C Art.144.dwg" -> "6DARE PRECEDENZA - Fig.II 432C
// Art.144"
std::string baseName(const std::string& path) {
    // Both separators count, as names come in Windows or Unix form. Only the last dot cuts, so the
    // dots inside "Fig.II 432C Art.144.dwg" survive, and a name that merely begins with a dot
    // stays whole.
    const auto slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// Codes 5 and 105 hold a record's own handle, not a link to another record, so they don't count as
// references; withoutFollowingHandles deals with the 5s of vertices and attributes.
bool isHandleCode(int c) {
    return kindOfCode(c) == Kind::Handle && c != 5 && c != 105;
}

// Tags that came with the file, without application groups and references to
// records of the file: in the drawing those handles name other things.
std::vector<RawTag> withoutReferences(std::span<const RawTag> tags) {
    std::vector<RawTag> out;
    bool inGroup = false;
    for (const auto& t : tags) {
        if (t.code == 102) {
            // A value beginning with "{" opens a group and any other 102 closes it. Both brackets
            // are dropped with the content: 102 "{ACAD_REACTORS", 330 "1F", 102 "}" leaves
            // nothing.
            inGroup = !t.value.empty() && t.value.front() == '{';
            continue;
        }
        if (inGroup || isHandleCode(t.code)) continue;
        out.push_back(t);
    }
    return out;
}

// The reader has no database variable for $INSBASE, so it is looked up among the kept header
// variables. Without it, or for a coordinate that does not parse, the base stays at 0.
Point insertionBase(const DocumentState& file) {
    Point p;
    if (!file.dxfKept) return p;
    if (const DxfKeptVariable* v = file.dxfKept->variable("$INSBASE"))
        for (const auto& t : v->tags) {
            double x = 0;
            if (!parseReal(t.value, x)) continue;
            if (t.code == 10) p.x = x;
            if (t.code == 20) p.y = x;
            if (t.code == 30) p.z = x;
        }
    return p;
}

// Carries one file into one drawing. The rename and handle maps belong to that pair, so a Merger
// serves a single run.
class Merger {
public:
    Merger(DocumentState& d, DocumentState& file) : d_(d), f_(file) {}

    // Works in a fixed order: tables, then every block definition with its final name, then
    // entities, then leader links. Each stage relies on the names or handles settled by the one
    // before.
    std::shared_ptr<BlockState> run(const std::string& name) {
        for (const auto& l : f_.layers)
            if (!d_.findLayer(l->name)) {
                auto c = std::make_shared<LayerState>(*l);
                // The file's number may already belong to another record of the drawing, so the
                // copy must not bring it along.
                c->handle = 0;
                c->dxfTags = withoutReferences(l->dxfTags);
                d_.layers.push_back(c);
            }
        for (const auto& s : f_.textStyles)
            if (!d_.findTextStyle(s->name)) {
                auto c = std::make_shared<TextStyleState>(*s);
                c->handle = 0;
                c->dxfTags = withoutReferences(s->dxfTags);
                d_.textStyles.push_back(c);
            }
        for (const auto& l : f_.linetypes)
            if (!d_.findLinetype(l->name)) {
                auto c = std::make_shared<LinetypeState>(*l);
                c->handle = 0;
                c->dxfTags = withoutReferences(l->dxfTags);
                c->complexTags = withoutReferences(l->complexTags);
                d_.linetypes.push_back(c);
            }
        for (const auto& a : f_.applications)
            d_.registerApplication(a);

        // Nested blocks: named ones already in the drawing are used as they are;
        // anonymous ones (*D, *U...) get names of their own.
        std::vector<std::pair<const BlockState*, std::shared_ptr<BlockState>>> added;
        int anonymous = 0;
        for (const auto& b : f_.blocks) {
            // Model space is copied further down as the content of the new block itself; paper
            // space layouts are not brought in.
            if (b->modelSpace || lower(b->name).starts_with("*paper_space")) continue;
            // A nested block named like the file itself cannot keep its name.
            const bool clash = equalsNoCase(b->name, name);
            if (b->name.front() != '*' && !clash) {
                if (auto existing = d_.findBlock(b->name)) {
                    // The drawing's spelling is recorded: if the file says "DOOR" and the drawing
                    // "Door", the copied inserts will say "Door".
                    rename_[upper(b->name)] = existing->name;
                    continue;
                }
            }
            auto c = std::make_shared<BlockState>();
            c->name = b->name;
            if (b->name.front() == '*') {
                const std::string prefix = b->name.substr(0, 2);
                // One counter runs over all prefixes and skips names in use: "*D7" then "*U3"
                // become "*D1" and "*U2" in a drawing that has neither.
                do
                    c->name = fmt::format("{}{}", prefix, ++anonymous);
                while (d_.findBlock(c->name));
            } else if (clash) {
                // For a file "Door" holding a block "Door", the nested one becomes "Door$0", or
                // "Door$1" if that is taken, leaving the plain name to the block made from the
                // file.
                int k = 0;
                do
                    c->name = fmt::format("{}${}", b->name, k++);
                while (d_.findBlock(c->name) || equalsNoCase(c->name, name));
            }
            c->origin = b->origin;
            c->flags = b->flags;
            c->layer = b->layer;
            c->beginTags = withoutReferences(b->beginTags);
            rename_[upper(b->name)] = c->name;
            // Added at once, so that findBlock sees it when the next anonymous or clashing name is
            // chosen.
            d_.blocks.push_back(c);
            added.emplace_back(b.get(), c);
        }
        auto block = std::make_shared<BlockState>();
        block->name = name;
        block->origin = insertionBase(f_);
        d_.blocks.push_back(block);
        added.emplace_back(&f_.modelSpace(), block);

        // Copying waits until rename_ is complete, because an insert may name a block defined
        // later in the file.
        for (auto& pair : added) {
            BlockState& to = *pair.second;
            pair.first->forEach([&](const std::shared_ptr<EntityRecord>& r) { copy(*r, to); });
        }
        // An annotation may be copied after its leader, so links are translated only now, when
        // handles_ covers everything. A handle with no copied entity becomes 0 rather than
        // pointing at some unrelated object of the drawing.
        for (auto& r : leaders_) {
            auto& l = std::get<LeaderData>(r->geometry);
            auto it = handles_.find(l.annotation);
            l.annotation = it == handles_.end() ? 0 : it->second;
        }
        d_.changed();
        return block;
    }

private:
    std::string renamed(const std::string& n) const {
        auto it = rename_.find(upper(n));
        return it == rename_.end() ? n : it->second;
    }

    // Handles of vertices and attributes belong to the file: the drawing gives its own.
    static void withoutFollowingHandles(TagList& tags) {
        std::vector<RawTag> out;
        // Looks only at the tag right after each 0, which is where the reader writes a following
        // record's handle: 0 VERTEX, 5 2B, 8 WALL becomes 0 VERTEX, 8 WALL.
        for (std::size_t i = 0; i < tags.size(); ++i) {
            out.push_back(tags[i]);
            if (out.back().code == 0 && i + 1 < tags.size() && tags[i + 1].code == 5) ++i;
        }
        tags = std::move(out);
    }

    // Copies one entity, cuts its ties to the file and enters it in the drawing. Block names go
    // through renamed, so rename_ must already be filled.
    void copy(const EntityRecord& from, BlockState& to) {
        auto r = std::make_shared<EntityRecord>(from);
        r->handle = 0;
        r->owner = nullptr;
        r->keptTags = withoutReferences(from.keptTags);
        withoutFollowingHandles(r->keptTags);
        if (auto i = std::get_if<BlockReferenceData>(&r->geometry)) i->name = renamed(i->name);
        if (auto dm = cad::geometryIf<DimensionData>(&r->geometry); dm && !dm->geometryBlock.empty())
            dm->geometryBlock = renamed(dm->geometryBlock);
        if (auto f = std::get_if<ForeignData>(&r->geometry)) {
            std::vector<RawTag> tags;
            for (const auto& t : f->tags) {
                if (isHandleCode(t.code)) continue;
                // An insert or dimension kept as raw tags names its block in code 2, and needs the
                // same renaming as the modelled ones above.
                if (t.code == 2 && (f->dxfName == "INSERT" || f->dxfName == "DIMENSION"))
                    tags.push_back({t.code, renamed(t.value.str())});
                else
                    tags.push_back(t);
            }
            f->tags = std::move(tags);
            withoutFollowingHandles(f->tags);
        }
        r->document = &d_;
        for (const auto& x : r->xdata)
            d_.registerApplication(x.application);
        // The record carries handle 0 up to here; track gives it the drawing's own, so the
        // old-to-new entry below can only be made afterwards.
        d_.track(r);
        to.append(r);
        handles_[from.handle] = r->handle;
        if (std::holds_alternative<LeaderData>(r->geometry)) leaders_.push_back(r);
    }

    DocumentState& d_;
    DocumentState& f_;
    std::unordered_map<std::string, std::string> rename_;
    std::unordered_map<std::uint64_t, std::uint64_t> handles_;
    std::vector<std::shared_ptr<EntityRecord>> leaders_;
};

// Gives the block for a drawing file, reading it only if no block has its base name yet: after
// "a/Door.dwg", asking for "b/Door.dwg" returns the first block. A path ending in a slash has no
// base name and throws.
std::shared_ptr<BlockState> loadDrawingAsBlock(DocumentState& d, const std::string& name) {
    const std::string block = baseName(name);
    if (block.empty())
        throw ErroreHost(fmt::format("nome di disegno non valido: \"{}\"", name),
                         ErroreHost::Kind::InvalidInput);
    if (auto b = d.findBlock(block)) return b;
    auto app = d.app.lock();
    // Without a live application, or with no resolver set in it, the default path rule applies.
    const std::string path =
        app && app->resolveDrawingPath ? app->resolveDrawingPath(name) : defaultDrawingPath(name);
    const files::Bytes bytes = readFile(path);
    // Read into a state of its own, so a file that fails to read throws before the drawing has
    // been touched.
    auto file = std::make_shared<DocumentState>(d.app);
    readInto(*file, bytes, path);
    return mergeAsBlock(d, *file, block);
}

} // namespace

// The caller must make sure that `name` is not yet a block of the drawing, as loadDrawingAsBlock
// does; the merge adds the new block without looking for one.
std::shared_ptr<BlockState> mergeAsBlock(DocumentState& d, DocumentState& file, const std::string& name) {
    return Merger(d, file).run(name);
}

std::string defaultDrawingPath(const std::string& name) {
    std::string p = name;
    for (char& c : p)
        if (c == '\\') c = '/';
    const auto slash = p.find_last_of('/');
    const auto dot = p.find_last_of('.');
    // The dot must come after the last slash, so "v1.dwg/door" is left alone while "dwg\Door.DWG"
    // becomes "dwg/Door.dxf". The reader refuses DWG content, hence the change of extension.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        const std::string ext = lower(p.substr(dot));
        if (ext == ".dwg" || ext == ".dwt") p.replace(dot, std::string::npos, ".dxf");
    }
    return p;
}

void installFileSupport(Application& app) {
    auto s = app.state();
    if (!s) throw ErroreHost("applicazione non disponibile");
    // The earlier hook is captured by value and still runs first, so the loader set after it is
    // the one that stays. Documents already open never pass through the hook and are served by the
    // loop below.
    auto previous = s->onNewDocument;
    s->onNewDocument = [previous](DocumentState& d) {
        if (previous) previous(d);
        d.blockFileLoader = loadDrawingAsBlock;
    };
    for (auto& d : s->documents)
        d->blockFileLoader = loadDrawingAsBlock;
}

} // namespace cad::dxf
