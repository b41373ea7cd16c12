// Names that repeat all over a drawing (layers, line types, applications, the
// types of entities kept as read): each text is held once while any name holds
// it, and an entity refers to it by a pointer-sized id. Two names are the same
// id exactly when their texts are equal; texts are compared as they are written
// (the host's letter-case rules stay with the callers). A text no name holds
// any longer goes: the names of a closed drawing, a hostile file's million
// layers among them, do not stay for the rest of the session.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace cad {

class Name {
public:
    Name() : n_(emptyText()) { n_->hold(); }
    Name(const char* s) : n_(intern(s)) {}
    // Explicit, so that `flag ? name : text` has one meaning: the text.
    explicit Name(std::string_view s) : n_(intern(s)) {}
    explicit Name(const std::string& s) : n_(intern(s)) {}
    Name(const Name& o) : n_(o.n_) { n_->hold(); }
    Name& operator=(const Name& o) {
        Name copy(o);
        std::swap(n_, copy.n_);
        return *this;
    }
    ~Name() { letGo(n_); }
    Name& operator=(const char* s) { return *this = Name(s); }
    Name& operator=(std::string_view s) { return *this = Name(s); }
    Name& operator=(const std::string& s) { return *this = Name(s); }

    const std::string& str() const { return n_->text; }
    operator const std::string&() const { return n_->text; }
    operator std::string_view() const { return n_->text; }
    const char* c_str() const { return n_->text.c_str(); }
    const char* data() const { return n_->text.data(); }
    std::size_t size() const { return n_->text.size(); }
    bool empty() const { return n_->text.empty(); }

    friend bool operator==(const Name& a, const Name& b) { return a.n_ == b.n_; }
    friend bool operator==(const Name& a, const std::string& b) { return a.n_->text == b; }
    friend bool operator==(const Name& a, std::string_view b) { return a.n_->text == b; }
    friend bool operator==(const Name& a, const char* b) { return a.n_->text == b; }
    friend std::string operator+(const std::string& a, const Name& b) { return a + b.n_->text; }
    friend std::string operator+(const Name& a, const std::string& b) { return a.n_->text + b; }
    friend std::string operator+(const char* a, const Name& b) { return a + b.n_->text; }
    friend std::string operator+(const Name& a, const char* b) { return a.n_->text + b; }

    // Texts held now, for the whole program.
    static std::size_t held();

    struct Text {
        std::string text;
        std::atomic<std::size_t> names{0};
        void hold() { names.fetch_add(1, std::memory_order_relaxed); }
    };

private:
    static Text* intern(std::string_view s); // held once more
    static Text* emptyText();
    static void letGo(Text* t);
    Text* n_;
};

} // namespace cad
