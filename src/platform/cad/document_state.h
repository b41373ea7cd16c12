// State behind the handles of document.h. Internal to the platform layer: the
// program's code reaches it only through the handles.
#pragma once

#include "platform/cad/application.h"
#include "platform/cad/document.h"
#include "platform/cad/entity.h"
#include "platform/cad/handle_map.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cad {

// Host names (layers, styles, blocks, variables, applications) ignore letter case.
std::string upper(const std::string& s);
bool equalsNoCase(std::string_view a, std::string_view b);

struct DxfKept; // dxf_kept.h

struct LayerState {
    std::string name;
    int color = 7;
    bool frozen = false;
    bool on = true;
    bool locked = false;
    std::string linetype = "Continuous";
    int lineweight = -3; // default
    int trueColour = -1; // 0xRRGGBB, shown in place of `color`; -1: none
    // Of its entities that take the layer's: 0 clear .. 255 opaque. Read from
    // the extended data a DXF file gives the layer, which stays among its tags.
    int opacity = 255;
    bool alive = true;
    // As read from a DXF file and written back: the record's handle and the tags
    // the model does not hold (plot style, material, extended data...).
    std::uint64_t handle = 0;
    std::vector<RawTag> dxfTags;
};

struct TextStyleState {
    std::string name;
    std::string fontFile = "txt";
    std::string bigFontFile;
    double height = 0;
    double width = 1.0;
    double obliqueAngle = 0;
    bool alive = true;
    int flags = 0;      // DXF 70: vertical, shape file
    int generation = 0; // DXF 71: mirrored in X or Y
    double lastHeight = 0.2;
    std::uint64_t handle = 0;    // as read from a DXF file
    std::vector<RawTag> dxfTags; // tags the model does not hold (font family...)
};

// A line type: dashes (positive), gaps (negative) and dots (0) in drawing units.
struct LinetypeState {
    std::string name;
    std::string description;
    std::vector<double> pattern;
    std::vector<RawTag> complexTags; // elements with shapes or texts, kept as read
    std::uint64_t handle = 0;
    std::vector<RawTag> dxfTags;
    bool alive = true;
};

// An ordered list of entity records that tolerates erasure in the middle without
// shifting everything: erased slots are left empty and compacted in bulk.
class BlockState {
public:
    std::string name;
    Point origin;
    bool modelSpace = false;
    bool alive = true;
    // DXF: flags (anonymous, external reference...), the handles of the block
    // record and of its BLOCK/ENDBLK pair as read, and tags the model does not hold.
    int flags = 0;
    std::string layer = "0";
    std::uint64_t recordHandle = 0, beginHandle = 0, endHandle = 0;
    std::vector<RawTag> recordTags, beginTags;

    void append(const std::shared_ptr<EntityRecord>& r);
    void remove(EntityRecord& r);
    // The record's layer was set again: the layer column follows it.
    void relayer(EntityRecord& r);
    std::size_t count() const { return live_; }
    std::shared_ptr<EntityRecord> at(std::size_t index); // index among live records
    template <class F> void forEach(F&& f) const {
        for (const auto& r : slots_)
            if (r) f(r);
    }
    // The records from the given place in the list on, in order.
    template <class F> void forEachFrom(std::size_t slot, F&& f) const {
        forEachIn(slot, slots_.size(), f);
    }
    // Those between two places of the list (the end left out); the places run
    // up to places(), erased records leaving theirs empty until the list closes
    // its gaps.
    template <class F> void forEachIn(std::size_t from, std::size_t to, F&& f) const {
        for (std::size_t i = from; i < std::min(to, slots_.size()); ++i)
            if (slots_[i]) f(slots_[i]);
    }
    std::size_t places() const { return slots_.size(); }
    // The records whose layer name passes, in order, found through the layer
    // column: the others are not looked at.
    template <class P, class F> void forEachOnLayers(P&& passes, F&& f) const {
        std::vector<char> ok(layerNames_.size(), 0);
        bool any = false;
        for (std::size_t id = 0; id < ok.size(); ++id)
            if (layerCount_[id] && passes(layerNames_[id].str())) {
                ok[id] = 1;
                any = true;
            }
        if (!any) return;
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (layerOfSlot_[i] != kNoLayer && ok[layerOfSlot_[i]]) f(slots_[i]);
    }
    // Whether any record lies on a layer whose name passes.
    template <class P> bool anyOnLayer(P&& passes) const {
        for (std::size_t id = 0; id < layerNames_.size(); ++id)
            if (layerCount_[id] && passes(layerNames_[id].str())) return true;
        return false;
    }
    std::shared_ptr<EntityRecord> last() const;

    // Changes whenever a record is added, removed or changed through its handle;
    // never the same for two different contents, in any block of any drawing.
    std::uint64_t contentStamp() const { return stamp_; }
    // A record already in the block changed or left it; slot 0 when which one
    // is not known.
    void edited(std::uint32_t slot);
    void contentsChanged() { edited(0); }
    // The lowest slot changed or taken out since `stamp` (none: the largest
    // value); nothing when the block no longer knows that far back. Records
    // only appended since then are not counted.
    std::optional<std::uint32_t> lowestEditSince(std::uint64_t stamp) const;

private:
    static constexpr std::uint32_t kNoLayer = ~std::uint32_t{0};
    static std::uint64_t nextStamp();
    std::uint32_t layerId(const Name& layer);
    void compact();
    std::vector<std::shared_ptr<EntityRecord>> slots_;
    std::size_t live_ = 0;
    std::uint64_t stamp_ = nextStamp();
    // The latest edits, oldest first; every edit after `editsFrom_` is here.
    struct Edit {
        std::uint64_t stamp;
        std::uint32_t slot;
    };
    std::vector<Edit> edits_;
    std::uint64_t editsFrom_ = stamp_;
    // The layer column: each slot's layer as a small id, so that a walk by layer
    // reads a few bytes per record instead of the record itself.
    std::vector<std::uint32_t> layerOfSlot_;
    std::vector<Name> layerNames_; // by id, held: the text's place stands for the name
    std::vector<std::size_t> layerCount_;        // live records per id
    std::unordered_map<const std::string*, std::uint32_t> layerIds_;
};

// Entities of a selection set in insertion order. Removal is O(log n) and the
// i-th member is found in O(log n), so a walk that erases as it goes stays fast.
class SelectionSetState {
public:
    std::string name;
    bool alive = true;

    bool contains(const EntityRecord* r) const { return pos_.count(r) != 0; }
    void add(const std::shared_ptr<EntityRecord>& r);
    void remove(const EntityRecord* r);
    void clear();
    std::size_t count() const { return live_; }
    std::shared_ptr<EntityRecord> at(std::size_t index) const;
    std::vector<std::shared_ptr<EntityRecord>> members() const;

private:
    void fenwickAdd(std::size_t i, int delta);
    void rebuild();
    std::vector<std::shared_ptr<EntityRecord>> items_;
    std::vector<int> tree_; // Fenwick tree over live flags
    std::unordered_map<const EntityRecord*, std::size_t> pos_;
    std::size_t live_ = 0;
};

class DocumentState : public std::enable_shared_from_this<DocumentState> {
public:
    explicit DocumentState(std::weak_ptr<ApplicationState> app);
    ~DocumentState();
    DocumentState(const DocumentState&) = delete;
    DocumentState& operator=(const DocumentState&) = delete;
    void close(); // every entity handle of the drawing becomes erased

    std::weak_ptr<ApplicationState> app;
    bool open = true;
    std::string name;
    std::string fullName;
    bool modified = false;

    std::vector<std::shared_ptr<LayerState>> layers;
    std::vector<std::shared_ptr<TextStyleState>> textStyles;
    std::vector<std::shared_ptr<BlockState>> blocks; // model space first
    std::vector<std::shared_ptr<SelectionSetState>> selectionSets;
    std::vector<std::shared_ptr<LinetypeState>> linetypes;
    // What a DXF file held that the model does not (header variables, classes,
    // other tables, objects), written back as it came; null for a new drawing.
    std::shared_ptr<DxfKept> dxfKept;
    std::vector<std::string> applications;  // registered extended-data names
    std::map<std::string, Value> variables; // upper-case names
    HandleMap byHandle;
    std::vector<ViewRequest> requests;
    std::vector<std::string> commandLine;
    std::uint64_t nextHandle = 0x100;
    double pickAperture = 0.5; // drawing units; the drawing window sets it from its zoom

    void checkOpen() const;
    std::shared_ptr<LayerState> findLayer(const std::string& name) const;
    std::shared_ptr<TextStyleState> findTextStyle(const std::string& name) const;
    std::shared_ptr<BlockState> findBlock(const std::string& name) const;
    std::shared_ptr<LinetypeState> findLinetype(const std::string& name) const;
    BlockState& modelSpace() const { return *blocks.front(); }
    LayerState& layerOf(const EntityRecord& r) const; // layer "0" when missing

    void registerApplication(const std::string& name);

    std::uint64_t newHandle() { return nextHandle++; }
    void track(const std::shared_ptr<EntityRecord>& r);
    void erase(EntityRecord& r); // drops it from its block and every set
    // Every change bumps the revision, so views and indexes know when to rebuild.
    void changed() {
        modified = true;
        ++revision;
    }
    std::uint64_t revision = 0;
    void setVariable(const std::string& name, const Value& v, bool notify);

    // Loads a drawing file as a block definition for InsertBlock; set by the
    // drawing file module, absent in a bare database.
    std::function<std::shared_ptr<BlockState>(DocumentState&, const std::string& path)>
        blockFileLoader;

    std::shared_ptr<DocumentState> self() { return shared_from_this(); }

private:
    // findBlock's index, by upper-case name: a surveyor's plan carries
    // thousands of dimension blocks. Blocks are only appended, named before
    // they are, or replaced all together, so the index catches up with what
    // was appended since it last looked and starts again on a new list. It
    // fills as it is asked, by the threads that paint or index at once too.
    mutable std::mutex blockIndexLock_;
    mutable std::unordered_map<std::string, std::size_t> blockIndex_;
    mutable std::size_t blocksIndexed_ = 0;
    mutable const BlockState* blocksFront_ = nullptr;
};

class ApplicationState : public std::enable_shared_from_this<ApplicationState> {
public:
    std::vector<std::shared_ptr<DocumentState>> documents;
    std::shared_ptr<DocumentState> active;
    std::vector<ViewRequest> requests;
    std::shared_ptr<InputProvider> input;
    std::shared_ptr<ApplicationEvents> events;
    std::string path;
    int untitled = 0;
    // Hook a drawing-file module installs on every new document.
    std::function<void(DocumentState&)> onNewDocument;
    // Turns a drawing path as the program names it (Windows separators, ".dwg")
    // into the file to open; set by the platform's path layer.
    std::function<std::string(const std::string&)> resolveDrawingPath;
    // Set by the drawing window: told when the program queues a request for it
    // (zoom, regen, command), writes on the command line or changes the active
    // drawing, so the window can act at once. Unset while no window is open.
    std::function<void()> onWindowRequest;
    void notifyWindow() const {
        if (onWindowRequest) onWindowRequest();
    }
};

} // namespace cad
