/*
 * Keeps a drawing's records in blocks and selection sets that leave a hole where a record is taken
 * out and close the holes in bulk later. DocumentState ties them together: erase takes a record
 * out of the sets, its block and the handle map before marking it erased. Block changes draw
 * stamps from one shared counter, so a reader can keep a contentStamp and later ask
 * lowestEditSince how far back to read again. Slot numbers hold only until the next compaction,
 * which a removal or even BlockState::at can start.
 */
#include "platform/cad/document_state.h"

#include <algorithm>
#include <atomic>
#include <cctype>

namespace cad {

// Works byte by byte in the current C locale. The cast is needed because toupper is undefined for
// negative values, which bytes above 127 become where char is signed.
std::string upper(const std::string& s) {
    std::string u = s;
    for (char& c : u)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// ---- BlockState -------------------------------------------------------------

std::uint64_t BlockState::nextStamp() {
    // Counting starts at 1, so no block carries stamp 0 and lowestEditSince(0) answers nothing.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// Ids follow the order of first use and stay even when a layer's last record leaves. The key is
// the text's address, not its characters, so the Name kept in layerNames_ must last as long as the
// key.
std::uint32_t BlockState::layerId(const Name& layer) {
    const std::string* key = &layer.str();
    auto [it, added] = layerIds_.emplace(key, static_cast<std::uint32_t>(layerNames_.size()));
    if (added) {
        layerNames_.push_back(layer);
        layerCount_.push_back(0);
    }
    return it->second;
}

void BlockState::edited(std::uint32_t slot) {
    stamp_ = nextStamp();
    constexpr std::size_t kKept = 4096;
    // At 4096 edits the oldest 2048 go and editsFrom_ takes the stamp of the last one dropped.
    // That very stamp can still be asked about, since only later edits count.
    if (edits_.size() == kKept) {
        editsFrom_ = edits_[kKept / 2 - 1].stamp;
        edits_.erase(edits_.begin(), edits_.begin() + kKept / 2);
    }
    edits_.push_back({stamp_, slot});
}

std::optional<std::uint32_t> BlockState::lowestEditSince(std::uint64_t stamp) const {
    if (stamp < editsFrom_) return std::nullopt;
    std::uint32_t low = std::numeric_limits<std::uint32_t>::max();
    // Stamps rise along the list, so the walk from the newest stops at the first edit already
    // seen. With edits (10, slot 7), (12, slot 3) and (15, slot 9), stamp 10 gives 3, stamp 12
    // gives 9 and stamp 15 the largest value.
    for (auto it = edits_.rbegin(); it != edits_.rend() && it->stamp > stamp; ++it)
        low = std::min(low, it->slot);
    return low;
}

void BlockState::append(const std::shared_ptr<EntityRecord>& r) {
    r->owner = this;
    r->slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(r);
    const std::uint32_t id = layerId(r->layer);
    layerOfSlot_.push_back(id);
    ++layerCount_[id];
    ++live_;
    stamp_ = nextStamp(); // a new record is not an edit: it lies after every slot before
}

void BlockState::remove(EntityRecord& r) {
    if (r.owner != this || r.slot >= slots_.size() || slots_[r.slot].get() != &r) return;
    slots_[r.slot].reset();
    --layerCount_[layerOfSlot_[r.slot]];
    layerOfSlot_[r.slot] = kNoLayer;
    r.owner = nullptr;
    --live_;
    edited(r.slot);
    // With 100 slots this waits until 49 are live, so the cost of closing up is spread over many
    // removals.
    if (slots_.size() > 64 && live_ < slots_.size() / 2) compact();
}

// Call it after r.layer holds the new name: the old layer is known only from the column, whose
// count must drop before the id is overwritten.
void BlockState::relayer(EntityRecord& r) {
    if (r.owner != this || r.slot >= slots_.size() || slots_[r.slot].get() != &r) return;
    const std::uint32_t id = layerId(r.layer);
    --layerCount_[layerOfSlot_[r.slot]];
    layerOfSlot_[r.slot] = id;
    ++layerCount_[id];
    edited(r.slot);
}

// Replaces slots_ and renumbers the records, so a forEach callback must not remove records or call
// at() on the same block.
void BlockState::compact() {
    std::vector<std::shared_ptr<EntityRecord>> kept;
    std::vector<std::uint32_t> layers;
    kept.reserve(live_);
    layers.reserve(live_);
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (auto& r = slots_[i]) {
            r->slot = static_cast<std::uint32_t>(kept.size());
            kept.push_back(std::move(r));
            layers.push_back(layerOfSlot_[i]);
        }
    slots_ = std::move(kept);
    layerOfSlot_ = std::move(layers);
    edited(0); // every slot numbered again
}

std::shared_ptr<EntityRecord> BlockState::at(std::size_t index) {
    if (index >= live_) return nullptr;
    // Without holes the index is the slot. Closing them counts as an edit, so a mere lookup can
    // change contentStamp.
    if (live_ != slots_.size()) compact();
    return slots_[index];
}

std::shared_ptr<EntityRecord> BlockState::last() const {
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it)
        if (*it) return *it;
    return nullptr;
}

// ---- SelectionSetState --------------------------------------------------------

void SelectionSetState::fenwickAdd(std::size_t i, int delta) {
    // Climbs the nodes that cover slot i, counted from 1. In a tree of 8, slot 4 updates nodes 5,
    // 6 and 8.
    for (++i; i <= tree_.size(); i += i & (~i + 1))
        tree_[i - 1] += delta;
}

void SelectionSetState::add(const std::shared_ptr<EntityRecord>& r) {
    if (!r || r->erased || contains(r.get())) return;
    pos_[r.get()] = items_.size();
    items_.push_back(r);
    tree_.push_back(0);
    // A Fenwick node covers (i - lowbit(i), i]; fill the new node from its range.
    std::size_t i = tree_.size();
    // Node 6 has low = 2 and covers places 5 and 6, so its sum is 1 for the new record plus node
    // 5.
    std::size_t low = i & (~i + 1);
    int sum = 1;
    for (std::size_t j = i - 1; j > i - low; j -= (j & (~j + 1)))
        sum += tree_[j - 1];
    tree_[i - 1] = sum;
    ++live_;
}

void SelectionSetState::remove(const EntityRecord* r) {
    auto it = pos_.find(r);
    if (it == pos_.end()) return;
    std::size_t i = it->second;
    pos_.erase(it);
    items_[i].reset();
    fenwickAdd(i, -1);
    --live_;
    // The other members keep their positions until this rebuild; 100 slots are rebuilt at 24 live
    // members.
    if (items_.size() > 64 && live_ < items_.size() / 4) rebuild();
}

void SelectionSetState::rebuild() {
    std::vector<std::shared_ptr<EntityRecord>> kept;
    kept.reserve(live_);
    for (auto& r : items_)
        if (r) kept.push_back(std::move(r));
    items_.clear();
    tree_.clear();
    pos_.clear();
    live_ = 0;
    for (auto& r : kept)
        add(r);
}

void SelectionSetState::clear() {
    items_.clear();
    tree_.clear();
    pos_.clear();
    live_ = 0;
}

std::shared_ptr<EntityRecord> SelectionSetState::at(std::size_t index) const {
    if (index >= live_) return nullptr;
    // Descend the Fenwick tree to the (index+1)-th live slot.
    std::size_t pos = 0;
    std::size_t step = 1;
    while (step * 2 <= tree_.size())
        step *= 2;
    int remaining = static_cast<int>(index) + 1;
    // Skips each span holding fewer live slots than remain to be counted. For live flags 1,0,1,1
    // the tree is 1,1,1,3; index 1 starts with remaining 2, passes over the first two slots and
    // ends at items_[2].
    for (; step; step /= 2) {
        if (pos + step <= tree_.size() && tree_[pos + step - 1] < remaining) {
            pos += step;
            remaining -= tree_[pos - 1];
        }
    }
    return items_[pos];
}

std::vector<std::shared_ptr<EntityRecord>> SelectionSetState::members() const {
    std::vector<std::shared_ptr<EntityRecord>> out;
    out.reserve(live_);
    for (const auto& r : items_)
        if (r) out.push_back(r);
    return out;
}

// ---- DocumentState -------------------------------------------------------------

DocumentState::DocumentState(std::weak_ptr<ApplicationState> a) : app(std::move(a)) {
    auto zero = std::make_shared<LayerState>();
    zero->name = "0";
    layers.push_back(zero);
    auto standard = std::make_shared<TextStyleState>();
    standard->name = "Standard";
    textStyles.push_back(standard);
    auto ms = std::make_shared<BlockState>();
    ms->name = "*Model_Space";
    ms->modelSpace = true;
    blocks.push_back(ms);
    auto ps = std::make_shared<BlockState>();
    ps->name = "*Paper_Space";
    blocks.push_back(ps);
    for (int i = 1; i <= 5; ++i) {
        variables["USERI" + std::to_string(i)] = Value(std::int16_t{0});
        variables["USERR" + std::to_string(i)] = Value(0.0);
        variables["USERS" + std::to_string(i)] = Value(std::string());
    }
    variables["MEASUREMENT"] = Value(std::int16_t{1});
    variables["INSUNITS"] = Value(std::int16_t{6});
    variables["LUNITS"] = Value(std::int16_t{2});
    variables["LUPREC"] = Value(std::int16_t{4});
    variables["AUNITS"] = Value(std::int16_t{0});
    variables["AUPREC"] = Value(std::int16_t{0});
    variables["ANGBASE"] = Value(0.0);
    variables["ANGDIR"] = Value(std::int16_t{0});
    variables["CLAYER"] = Value(std::string("0"));
    variables["TEXTSTYLE"] = Value(std::string("Standard"));
    variables["DIMSTYLE"] = Value(std::string("Standard"));
    variables["DWGNAME"] = Value(std::string());
    variables["DWGPREFIX"] = Value(std::string());
    registerApplication("ACAD");
}

DocumentState::~DocumentState() {
    close();
}

namespace {

// A handle the program keeps holds its record, not what the record read: the
// tags of an entity erased or of a closed drawing, and the pools they lie in,
// go; a handle that survives them keeps no plan resident.
void letGoOfWhatWasRead(EntityRecord& r) {
    r.keptTags.clear();
    r.xdata = std::vector<XDataList>();
    if (auto* f = std::get_if<ForeignData>(&r.geometry)) f->tags.clear();
}

} // namespace

// Records are marked in place rather than through erase(), whose removals could compact a block
// during its own walk. They stay in their slots, so the destructor's second pass over a closed
// drawing merely repeats the marking and raises their revisions.
void DocumentState::close() {
    open = false;
    for (auto& b : blocks)
        b->forEach([](const std::shared_ptr<EntityRecord>& r) {
            r->erased = true;
            r->owner = nullptr;
            r->document = nullptr;
            ++r->revision;
            letGoOfWhatWasRead(*r);
        });
    for (auto& s : selectionSets) {
        s->clear();
        s->alive = false;
    }
    for (auto& l : layers)
        l->alive = false;
    for (auto& t : textStyles)
        t->alive = false;
    for (auto& l : linetypes)
        l->alive = false;
    for (auto& b : blocks)
        b->alive = false;
}

void DocumentState::checkOpen() const {
    if (!open) throw ErroreHost("il disegno è stato chiuso", ErroreHost::Kind::Erased);
}

std::shared_ptr<LayerState> DocumentState::findLayer(const std::string& n) const {
    for (const auto& l : layers)
        if (equalsNoCase(l->name, n)) return l;
    return nullptr;
}

std::shared_ptr<TextStyleState> DocumentState::findTextStyle(const std::string& n) const {
    for (const auto& s : textStyles)
        if (equalsNoCase(s->name, n)) return s;
    return nullptr;
}

std::shared_ptr<BlockState> DocumentState::findBlock(const std::string& n) const {
    const auto scan = [&]() -> std::shared_ptr<BlockState> {
        for (const auto& b : blocks)
            if (equalsNoCase(b->name, n)) return b;
        return nullptr;
    };
    if (blocks.size() < 32) return scan();
    // Guards the index only; the blocks list is read without protection, so it must not change
    // during a lookup.
    const std::lock_guard g(blockIndexLock_);
    if (blocks.front().get() != blocksFront_ || blocks.size() < blocksIndexed_) {
        blockIndex_.clear();
        blocksIndexed_ = 0;
        blocksFront_ = blocks.front().get();
    }
    for (; blocksIndexed_ < blocks.size(); ++blocksIndexed_)
        blockIndex_.emplace(upper(blocks[blocksIndexed_]->name), blocksIndexed_); // first one wins
    const auto it = blockIndex_.find(upper(n));
    if (it == blockIndex_.end()) return nullptr;
    const auto& b = blocks[it->second];
    if (equalsNoCase(b->name, n)) return b;
    // Renamed since it was indexed: index again from the start next time.
    blocksIndexed_ = 0;
    // Resetting the count alone would leave the map uncleared, and emplace would keep the stale
    // entry. A null front forces the clearing.
    blocksFront_ = nullptr;
    return scan();
}

std::shared_ptr<LinetypeState> DocumentState::findLinetype(const std::string& n) const {
    for (const auto& l : linetypes)
        if (equalsNoCase(l->name, n)) return l;
    return nullptr;
}

LayerState& DocumentState::layerOf(const EntityRecord& r) const {
    auto l = findLayer(r.layer);
    return l ? *l : *layers.front();
}

void DocumentState::registerApplication(const std::string& n) {
    for (const auto& a : applications)
        if (equalsNoCase(a, n)) return;
    applications.push_back(n);
}

// A record without a handle, or whose handle the map refuses, gets a new one. Handles read from a
// file push nextHandle past them: 0x2F0 moves it from 0x100 to 0x2F1.
void DocumentState::track(const std::shared_ptr<EntityRecord>& r) {
    if (r->handle == 0 || !byHandle.add(r->handle, r)) {
        r->handle = newHandle();
        byHandle.set(r->handle, r);
    }
    if (r->handle >= nextHandle) nextHandle = r->handle + 1;
}

void DocumentState::erase(EntityRecord& r) {
    if (r.erased) return;
    for (auto& s : selectionSets)
        s->remove(&r);
    // The block's remove clears r.owner and needs it still set, so it runs before the record is
    // marked.
    if (r.owner) r.owner->remove(r);
    byHandle.erase(r.handle);
    r.erased = true;
    r.document = nullptr;
    ++r.revision;
    letGoOfWhatWasRead(r);
    changed();
}

// The value is stored before the event, so a handler that reads the variable finds the new one.
// Without a live application or an events object, it is stored silently.
void DocumentState::setVariable(const std::string& n, const Value& v, bool notify) {
    variables[upper(n)] = v;
    if (!notify) return;
    if (auto a = app.lock())
        if (a->events) a->events->SysVarChanged(upper(n), v);
}

} // namespace cad
