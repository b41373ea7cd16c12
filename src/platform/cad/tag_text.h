// The value of a DXF tag kept as read. Kept tags are most of what a drawing from
// another program holds, and nearly all their values are short (names, handles,
// numbers of up to 19 digits): those are held in place, so that a tag takes 24
// bytes and no block of its own; a longer value takes one block of its size.
// It reads as a std::string_view; a std::string is asked for with str(), never
// made behind the caller's back (a reference to such a copy would dangle).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace cad {

class TagText {
public:
    TagText() noexcept { b_[kLength] = 0; }
    TagText(const char* s) { set(std::string_view(s)); }
    TagText(std::string_view s) { set(s); }
    TagText(const std::string& s) { set(std::string_view(s)); }
    TagText(const TagText& o) { set(o.view()); }
    TagText(TagText&& o) noexcept {
        std::memcpy(b_, o.b_, sizeof b_);
        o.b_[kLength] = 0;
    }
    TagText& operator=(const TagText& o) {
        if (this != &o) assign(o.view());
        return *this;
    }
    TagText& operator=(TagText&& o) noexcept {
        if (this != &o) {
            release();
            std::memcpy(b_, o.b_, sizeof b_);
            o.b_[kLength] = 0;
        }
        return *this;
    }
    TagText& operator=(const char* s) { return assign(std::string_view(s)); }
    TagText& operator=(std::string_view s) { return assign(s); }
    TagText& operator=(const std::string& s) { return assign(std::string_view(s)); }
    ~TagText() { release(); }

    std::string_view view() const {
        if (!onHeap()) return {b_, static_cast<unsigned char>(b_[kLength])};
        return {heapData(), heapSize()};
    }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    const char* data() const { return onHeap() ? heapData() : b_; }
    std::size_t size() const { return view().size(); }
    bool empty() const { return size() == 0; }
    char front() const { return view().front(); }
    char back() const { return view().back(); }
    std::size_t find(std::string_view s, std::size_t from = 0) const {
        return view().find(s, from);
    }
    std::size_t rfind(std::string_view s, std::size_t from = std::string_view::npos) const {
        return view().rfind(s, from);
    }
    bool starts_with(std::string_view s) const { return view().starts_with(s); }

    friend bool operator==(const TagText& a, const TagText& b) { return a.view() == b.view(); }
    friend bool operator==(const TagText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const TagText& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const TagText& a, const char* b) { return a.view() == b; }
    friend std::string operator+(const std::string& a, const TagText& b) {
        return a + std::string(b.view());
    }
    friend std::string operator+(const TagText& a, const std::string& b) {
        return std::string(a.view()) + b;
    }
    friend std::string operator+(const char* a, const TagText& b) {
        return a + std::string(b.view());
    }

private:
    static constexpr std::size_t kLength = 19; // byte holding the length, or kHeap
    static constexpr unsigned char kHeap = 0xFF;

    bool onHeap() const { return static_cast<unsigned char>(b_[kLength]) == kHeap; }
    const char* heapData() const {
        const char* p;
        std::memcpy(&p, b_, sizeof p);
        return p;
    }
    std::size_t heapSize() const {
        std::uint64_t n;
        std::memcpy(&n, b_ + sizeof(char*), sizeof n);
        return static_cast<std::size_t>(n);
    }
    void set(std::string_view s) {
        if (s.size() <= kLength) {
            if (!s.empty()) std::memcpy(b_, s.data(), s.size());
            b_[kLength] = static_cast<char>(s.size());
            return;
        }
        char* p = new char[s.size()];
        std::memcpy(p, s.data(), s.size());
        const std::uint64_t n = s.size();
        std::memcpy(b_, &p, sizeof p);
        std::memcpy(b_ + sizeof p, &n, sizeof n);
        b_[kLength] = static_cast<char>(kHeap);
    }
    TagText& assign(std::string_view s) {
        TagText t(s); // s may lie in this very value
        release();
        std::memcpy(b_, t.b_, sizeof b_);
        t.b_[kLength] = 0;
        return *this;
    }
    void release() {
        if (onHeap()) delete[] heapData();
        b_[kLength] = 0;
    }

    char b_[kLength + 1];
};

static_assert(sizeof(TagText) == 20);

} // namespace cad
