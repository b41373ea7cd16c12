// Names that repeat all over a drawing (layers, line types, applications, the
// types of entities kept as read): each text is held once for the whole program
// and an entity refers to it by a pointer-sized id. Two names are the same id
// exactly when their texts are equal; texts are compared as they are written
// (the host's letter-case rules stay with the callers).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cad {

class Name {
public:
    Name() : s_(&emptyText()) {}
    Name(const char* s) : s_(&intern(s)) {}
    // Explicit, so that `flag ? name : text` has one meaning: the text.
    explicit Name(std::string_view s) : s_(&intern(s)) {}
    explicit Name(const std::string& s) : s_(&intern(s)) {}
    Name& operator=(const char* s) { return *this = Name(s); }
    Name& operator=(std::string_view s) { return *this = Name(s); }
    Name& operator=(const std::string& s) { return *this = Name(s); }

    const std::string& str() const { return *s_; }
    operator const std::string&() const { return *s_; }
    operator std::string_view() const { return *s_; }
    const char* c_str() const { return s_->c_str(); }
    const char* data() const { return s_->data(); }
    std::size_t size() const { return s_->size(); }
    bool empty() const { return s_->empty(); }

    friend bool operator==(const Name& a, const Name& b) { return a.s_ == b.s_; }
    friend bool operator==(const Name& a, const std::string& b) { return *a.s_ == b; }
    friend bool operator==(const Name& a, std::string_view b) { return *a.s_ == b; }
    friend bool operator==(const Name& a, const char* b) { return *a.s_ == b; }
    friend std::string operator+(const std::string& a, const Name& b) { return a + *b.s_; }
    friend std::string operator+(const Name& a, const std::string& b) { return *a.s_ + b; }
    friend std::string operator+(const char* a, const Name& b) { return a + *b.s_; }
    friend std::string operator+(const Name& a, const char* b) { return *a.s_ + b; }

private:
    static const std::string& intern(std::string_view s);
    static const std::string& emptyText();
    const std::string* s_;
};

} // namespace cad
