// The DXF tags a record keeps as read, and the pool the reader puts them in. A
// drawing from another program keeps millions of tags in a few hundred thousand
// records: one heap block per record was most of the allocation of a read. The
// reader moves each record's tags into a pool shared by every record of the
// read, and the record's list reads them where they lie. A list that reads a
// pool holds the pool: the pool goes with the last list that reads it, and a
// list cannot outlive its tags however it is moved. A list that is changed
// copies its tags to a block of its own first; a copied list owns its copy.
#pragma once

#include "platform/cad/tag_text.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace cad {

// One tag of a DXF record kept verbatim.
struct RawTag {
    int code = 0;
    TagText value;
};

class TagPool;

class TagList {
public:
    TagList() noexcept = default;
    TagList(std::initializer_list<RawTag> l) { copyFrom(l.begin(), l.size()); }
    TagList(std::span<const RawTag> s) { copyFrom(s.data(), s.size()); }
    TagList(const std::vector<RawTag>& v) { copyFrom(v.data(), v.size()); }
    TagList(std::vector<RawTag>&& v) {
        reserve(v.size());
        for (auto& t : v)
            push_back(std::move(t));
        v.clear();
    }
    TagList(const TagList& o) { copyFrom(o.data_, o.size_); }
    TagList(TagList&& o) noexcept
        : data_(o.data_), size_(o.size_), capacity_(o.capacity_), pool_(o.pool_) {
        o.data_ = nullptr;
        o.size_ = o.capacity_ = 0;
        o.pool_ = nullptr;
    }
    TagList& operator=(const TagList& o) {
        if (this != &o) {
            TagList t(o);
            swap(t);
        }
        return *this;
    }
    TagList& operator=(TagList&& o) noexcept {
        if (this != &o) {
            TagList t(std::move(o));
            swap(t);
        }
        return *this;
    }
    ~TagList() { release(); }

    // Whether its tags lie in a pool, read there and never freed by the list.
    bool inPool() const { return pool_ != nullptr; }

    // Read-only access whatever the list's own constness: reading must never
    // make a pool's tags copied.
    const RawTag* data() const { return data_; }
    const RawTag* begin() const { return data_; }
    const RawTag* end() const { return data_ + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const RawTag& operator[](std::size_t i) const { return data_[i]; }
    const RawTag& front() const { return data_[0]; }
    const RawTag& back() const { return data_[size_ - 1]; }

    // A list in a pool has no room of its own (capacity 0): it grows first.
    void push_back(const RawTag& t) {
        if (size_ >= capacity_) {
            RawTag copy(t); // t may lie in this very list
            grow(size_ ? 2 * size_ : 4);
            new (data_ + size_) RawTag(std::move(copy));
        } else {
            new (data_ + size_) RawTag(t);
        }
        ++size_;
    }
    void push_back(RawTag&& t) {
        if (size_ >= capacity_) {
            RawTag moved(std::move(t));
            grow(size_ ? 2 * size_ : 4);
            new (data_ + size_) RawTag(std::move(moved));
        } else {
            new (data_ + size_) RawTag(std::move(t));
        }
        ++size_;
    }
    void reserve(std::size_t n) {
        if (n > capacity_ || inPool()) grow(std::max<std::size_t>(n, size_));
    }
    void clear() { release(); }
    void swap(TagList& o) noexcept {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(capacity_, o.capacity_);
        std::swap(pool_, o.pool_);
    }

    friend bool operator==(const TagList& a, const TagList& b) {
        if (a.size_ != b.size_) return false;
        for (std::size_t i = 0; i < a.size_; ++i)
            if (a.data_[i].code != b.data_[i].code || !(a.data_[i].value == b.data_[i].value))
                return false;
        return true;
    }

private:
    friend class TagPool;
    // Tags that lie in the pool, which the list holds while it reads them.
    TagList(TagPool& pool, const RawTag* tags, std::size_t n);
    void copyFrom(const RawTag* from, std::size_t n) {
        reserve(n);
        for (std::size_t i = 0; i < n; ++i, ++size_)
            new (data_ + i) RawTag(from[i]);
    }
    // Gives the list a block of its own of `n` places; the tags of a pool are
    // copied, the list's own moved.
    void grow(std::size_t n) {
        auto* p = static_cast<RawTag*>(::operator new(n * sizeof(RawTag)));
        for (std::size_t i = 0; i < size_; ++i) {
            if (pool_) {
                new (p + i) RawTag(data_[i]);
            } else {
                new (p + i) RawTag(std::move(data_[i]));
                data_[i].~RawTag();
            }
        }
        if (pool_)
            leavePool();
        else if (capacity_)
            ::operator delete(data_);
        data_ = p;
        capacity_ = static_cast<std::uint32_t>(n);
    }
    inline void leavePool();
    inline void release();

    RawTag* data_ = nullptr; // only read while the list is in a pool
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
    TagPool* pool_ = nullptr; // held while the tags lie there
};

// Tags of many records in a few large blocks, freed all together when the
// last of its holders goes: whoever fills it (through a Ref) and the lists
// that read it. It is never moved nor copied: its lists point into it.
class TagPool {
public:
    class Ref {
    public:
        Ref() : p_(new TagPool) { p_->hold(); }
        Ref(const Ref& o) : p_(o.p_) { p_->hold(); }
        Ref& operator=(const Ref& o) {
            Ref copy(o);
            std::swap(p_, copy.p_);
            return *this;
        }
        ~Ref() { p_->letGo(); }
        TagPool& operator*() const { return *p_; }
        TagPool* operator->() const { return p_; }

    private:
        TagPool* p_;
    };

    TagPool(const TagPool&) = delete;
    TagPool& operator=(const TagPool&) = delete;

    // The tags given are moved into the pool, side by side; the list returned
    // reads them there. `tags` is left with emptied values.
    TagList keep(std::span<RawTag> tags) {
        if (tags.empty()) return {};
        if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < tags.size()) {
            const std::size_t n = std::max(tags.size(), next_);
            blocks_.push_back({static_cast<RawTag*>(::operator new(n * sizeof(RawTag))), 0, n});
            if (next_ < kLargest) next_ *= 2;
        }
        Chunk& b = blocks_.back();
        RawTag* at = b.tags + b.used;
        for (std::size_t i = 0; i < tags.size(); ++i)
            new (at + i) RawTag(std::move(tags[i]));
        b.used += tags.size();
        return TagList(*this, at, tags.size());
    }

    // Tags written one after the other straight into the pool, without a list
    // of their own on the way; one run at a time.
    class Run {
    public:
        explicit Run(TagPool& pool) : pool_(pool) { pool_.open(); }
        void push_back(RawTag&& t) { pool_.add(std::move(t)); }
        void push_back(const RawTag& t) { pool_.add(RawTag(t)); }
        TagList close() { return pool_.close(); }

    private:
        TagPool& pool_;
    };

private:
    friend class TagList;
    TagPool() = default;
    ~TagPool() {
        for (Chunk& b : blocks_) {
            for (std::size_t i = 0; i < b.used; ++i)
                b.tags[i].~RawTag();
            ::operator delete(b.tags);
        }
    }
    void hold() { holders_.fetch_add(1, std::memory_order_relaxed); }
    void letGo() {
        if (holders_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

    void open() { start_ = blocks_.empty() ? 0 : blocks_.back().used; }
    void add(RawTag&& t) {
        if (blocks_.empty() || blocks_.back().used == blocks_.back().capacity) moveRun();
        Chunk& b = blocks_.back();
        new (b.tags + b.used) RawTag(std::move(t));
        ++b.used;
    }
    TagList close() {
        if (blocks_.empty()) return {};
        Chunk& b = blocks_.back();
        return b.used == start_ ? TagList() : TagList(*this, b.tags + start_, b.used - start_);
    }
    // The block is full: the open run goes on in a new block, with what it holds so far.
    void moveRun() {
        const std::size_t held = blocks_.empty() ? 0 : blocks_.back().used - start_;
        const std::size_t n = std::max(2 * held, next_);
        if (next_ < kLargest) next_ *= 2;
        Chunk nb{static_cast<RawTag*>(::operator new(n * sizeof(RawTag))), 0, n};
        if (held) {
            Chunk& old = blocks_.back();
            for (std::size_t i = 0; i < held; ++i) {
                new (nb.tags + i) RawTag(std::move(old.tags[start_ + i]));
                old.tags[start_ + i].~RawTag();
            }
            old.used = start_;
            nb.used = held;
        }
        blocks_.push_back(nb);
        start_ = 0;
    }

    // Small drawings take small blocks; large ones end in blocks of 1.5 MB.
    static constexpr std::size_t kLargest = 65536;
    struct Chunk {
        RawTag* tags;
        std::size_t used, capacity;
    };
    std::vector<Chunk> blocks_;
    std::size_t next_ = 256;
    std::size_t start_ = 0; // of the open run, in the last block
    std::atomic<std::size_t> holders_{0};
};

inline TagList::TagList(TagPool& pool, const RawTag* tags, std::size_t n)
    : data_(const_cast<RawTag*>(tags)), size_(static_cast<std::uint32_t>(n)), pool_(&pool) {
    pool.hold();
}

inline void TagList::leavePool() {
    pool_->letGo();
    pool_ = nullptr;
}

inline void TagList::release() {
    if (pool_) {
        leavePool();
    } else if (capacity_) {
        for (std::size_t i = 0; i < size_; ++i)
            data_[i].~RawTag();
        ::operator delete(data_);
    }
    data_ = nullptr;
    size_ = capacity_ = 0;
}

} // namespace cad
