// A drawing's entities by handle. A drawing from a surveyor holds hundreds of
// thousands of entities: a node-based map took a heap block and a bucket per
// entity (56 bytes); here an entity takes one slot of 24 bytes in one array,
// found by linear probing. Handle 0 is never an entity's (the drawing gives it a
// new one), so it marks an empty slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace cad {

struct EntityRecord;

class HandleMap {
public:
    HandleMap() = default;
    HandleMap(HandleMap&& o) noexcept : slots_(std::move(o.slots_)), size_(o.size_) {
        o.slots_.clear();
        o.size_ = 0;
    }
    HandleMap& operator=(HandleMap&& o) noexcept {
        if (this != &o) {
            slots_ = std::move(o.slots_);
            size_ = o.size_;
            o.slots_.clear();
            o.size_ = 0;
        }
        return *this;
    }
    HandleMap(const HandleMap&) = delete;
    HandleMap& operator=(const HandleMap&) = delete;

    // The entry of a handle, or null.
    const std::weak_ptr<EntityRecord>* find(std::uint64_t h) const {
        if (h == 0 || slots_.empty()) return nullptr;
        for (std::size_t i = home(h);; i = next(i)) {
            if (slots_[i].handle == h) return &slots_[i].record;
            if (slots_[i].handle == 0) return nullptr;
        }
    }
    bool contains(std::uint64_t h) const { return find(h) != nullptr; }

    void set(std::uint64_t h, std::weak_ptr<EntityRecord> r) {
        if (Slot* s = place(h)) s->record = std::move(r);
    }
    // The entry of a handle not yet held; false, and nothing changed, when it is.
    bool add(std::uint64_t h, const std::shared_ptr<EntityRecord>& r) {
        const std::size_t before = size_;
        Slot* s = place(h);
        if (!s || size_ == before) return false;
        s->record = r;
        return true;
    }

    // Linear probing keeps no tombstones: the entries after the freed slot that
    // could sit in it move back, so a search still stops at the first empty slot.
    void erase(std::uint64_t h) {
        if (h == 0 || slots_.empty()) return;
        std::size_t i = home(h);
        for (; slots_[i].handle != h; i = next(i))
            if (slots_[i].handle == 0) return;
        --size_;
        for (std::size_t j = next(i);; j = next(j)) {
            if (slots_[j].handle == 0) break;
            const std::size_t k = home(slots_[j].handle);
            // The entry at j may move to i when i lies on its path from k to j.
            const bool onPath = i <= j ? (k <= i || k > j) : (k <= i && k > j);
            if (onPath) {
                slots_[i] = std::move(slots_[j]);
                i = j;
            }
        }
        slots_[i].handle = 0;
        slots_[i].record.reset();
    }

    // Room for n entries without growing.
    void reserve(std::size_t n) {
        if (n * kDen > slots_.size() * kNum) rehash(n);
    }
    std::size_t size() const { return size_; }

private:
    static constexpr std::size_t kNum = 4, kDen = 5; // at most four fifths full
    struct Slot {
        std::uint64_t handle = 0;
        std::weak_ptr<EntityRecord> record;
    };

    // The slot of a handle, taken for it when it is new; null for handle 0.
    Slot* place(std::uint64_t h) {
        if (h == 0) return nullptr;
        if ((size_ + 1) * kDen > slots_.size() * kNum) rehash(std::max<std::size_t>(2 * size_, 64));
        std::size_t i = home(h);
        for (; slots_[i].handle != 0; i = next(i))
            if (slots_[i].handle == h) return &slots_[i];
        slots_[i].handle = h;
        ++size_;
        return &slots_[i];
    }

    // Handles come mostly in sequence: runs of eight share a region placed by a
    // multiplication (its high half fits an array of any size), so a drawing
    // read in order fills the table a few cache lines at a time, not a line
    // per entity.
    std::size_t home(std::uint64_t h) const {
        const unsigned __int128 m =
            static_cast<unsigned __int128>((h >> 3) * 0x9E3779B97F4A7C15ull) * slots_.size();
        const std::size_t i = static_cast<std::size_t>(m >> 64) + (h & 7);
        return i < slots_.size() ? i : i - slots_.size();
    }
    std::size_t next(std::size_t i) const { return i + 1 == slots_.size() ? 0 : i + 1; }

    void rehash(std::size_t n) {
        std::vector<Slot> old = std::move(slots_);
        slots_ = std::vector<Slot>(std::max<std::size_t>(n * kDen / kNum + 1, 8));
        for (Slot& s : old) {
            if (s.handle == 0) continue;
            std::size_t i = home(s.handle);
            while (slots_[i].handle != 0)
                i = next(i);
            slots_[i] = std::move(s);
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

} // namespace cad
