// The group code / value pairs of an ASCII DXF file: reading them from a file held
// in memory (with line numbers for the error messages), writing them, the kind of
// value each group code carries, numbers that read back to the same double, and
// the text encodings (code page ANSI_1252 with \U+XXXX escapes, UTF-8 from R2007).
#pragma once

#include "platform/cad/entity.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cad::dxf {

struct Tag {
    int code = 0;
    std::string_view value; // raw, without the line end
    std::size_t line = 0;   // line of the group code, from 1
};

enum class Kind { Text, Real, Int16, Int32, Int64, Bool, Handle, Binary };
inline constexpr int kCodes = 1072; // group codes run from 0 to 1071
extern const std::array<Kind, kCodes> kKindOfCode;
inline Kind kindOfCode(int code) {
    return code >= 0 && code < kCodes ? kKindOfCode[static_cast<std::size_t>(code)] : Kind::Text;
}

// Text of the file as it came: the code page of older versions, UTF-8 from R2007.
enum class Encoding { Ansi1252, Utf8 };

// Binary DXF: "AutoCAD Binary DXF" and its sentinel, then the tags.
bool isBinaryDxf(std::string_view data);

// Reads pairs one after the other; a pair can be given back to be read again.
// A binary file is read tag by tag as the reader reaches them, each value in
// the ASCII form (reals as the shortest text that reads back the same double),
// so that one reader serves both; its places are bytes of the file, so errors
// name a place in the file the user has, and truncated data is an error
// naming the byte.
class TagReader {
public:
    TagReader(std::string_view file, std::string fileName);
    bool binary() const { return binary_; }

    // False at the end of the text. A group code without its value, or a group
    // code that is not an integer, is an error naming the line.
    bool next(Tag& t) {
        if (binary_) [[unlikely]]
            return nextBinary(t);
        // Nearly every pair is a plain group code line and its value: read here, in
        // the caller; any other goes the long way, which names faults.
        if (!hasBack_) {
            const std::size_t at = pos_, line = line_;
            int code = 0;
            if (plainCode(code) && pos_ < text_.size() && code != 999) {
                t.code = code;
                t.line = line_;
                t.value = nextLine();
                return true;
            }
            pos_ = at;
            line_ = line;
        }
        return nextTheLongWay(t);
    }
    void putBack(const Tag& t);
    std::size_t line() const { return line_; }

    [[noreturn]] void fail(std::size_t line, const std::string& message) const;
    // "riga 12", or "byte 340" in a binary file, whose tags carry the byte
    // they start at (plus one) in place of a line.
    std::string where(std::size_t line) const;
    [[noreturn]] void failAtEnd(const std::string& message) const;

    double real(const Tag& t) const;
    // As real(), for a value kept as text.
    void checkReal(const Tag& t) const;
    int integer(const Tag& t) const; // any integer kind, range-checked by code
    std::int64_t integer64(const Tag& t) const;
    std::uint64_t handle(const Tag& t) const; // hexadecimal; 0 = none
    double angle(const Tag& t) const;         // degrees in the file, radians back
    // Checks that a value fits the kind of its group code.
    void check(const Tag& t) const;

    std::string text(std::string_view raw) const; // decoded to UTF-8
    void setEncoding(Encoding e) { encoding_ = e; }
    Encoding encoding() const { return encoding_; }
    const std::string& fileName() const { return fileName_; }

private:
    bool nextTheLongWay(Tag& t);
    bool nextBinary(Tag& t);
    // Where a binary tag's value is written as text, when it is not already.
    std::string_view keepText(std::string_view v);
    std::string_view nextLine() { // without its line end
        const char* start = text_.data() + pos_;
        const void* nl = std::memchr(start, '\n', text_.size() - pos_);
        const std::size_t len = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - start)
                                   : text_.size() - pos_;
        pos_ += len + (nl ? 1 : 0);
        ++line_;
        std::string_view l(start, len);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        return l;
    }
    // A group code line of blanks, up to four digits and the line end, read in
    // place; nothing read when the line is not so.
    bool plainCode(int& code) {
        const char* const begin = text_.data();
        const char* const end = begin + text_.size();
        const char* q = begin + pos_;
        while (q < end && *q == ' ')
            ++q;
        const char* const digits = q;
        int c = 0;
        while (q < end && q - digits < 5 && static_cast<unsigned char>(*q - '0') < 10)
            c = c * 10 + (*q++ - '0');
        const std::size_t n = static_cast<std::size_t>(q - digits);
        if (n == 0 || n > 4 || c > 1071) return false;
        if (q < end && *q == '\r') ++q;
        if (q >= end || *q != '\n') return false;
        pos_ = static_cast<std::size_t>(q + 1 - begin);
        ++line_;
        code = c;
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t line_ = 0;
    std::string fileName_;
    Encoding encoding_ = Encoding::Ansi1252;
    bool hasBack_ = false;
    Tag back_;
    bool binary_ = false;
    bool shortCodes_ = false; // one-byte group codes, up to R12
    // The text of a binary file's numbers, in blocks that never move: a value
    // read stays where it is until the read ends.
    std::vector<std::unique_ptr<char[]>> kept_;
    std::size_t keptLeft_ = 0;
    char* keptAt_ = nullptr;
    std::string scratch_;
};

// The DXF text of one drawing, built in memory, or handed on in pieces as it is
// produced when a sink is given.
class TagWriter {
public:
    explicit TagWriter(std::size_t reserve = 0) { out_.reserve(reserve); }
    // From now on, once `chunk` bytes are held they go to `sink`.
    void streamTo(std::function<void(std::string_view)> sink, std::size_t chunk);
    void flush(); // what is held goes to the sink
    void code(int c);
    void text(int c, std::string_view utf8); // encoded for ANSI_1252
    void raw(int c, std::string_view value); // already DXF text
    void real(int c, double v);
    void integer(int c, long long v);
    void handle(int c, std::uint64_t h);
    void angle(int c, double radians); // written in degrees, reads back exact
    void point(int c, const Point& p); // c, c+10, c+20
    void tag(const RawTag& t) { text(t.code, t.value); }
    std::string& str() { return out_; }

private:
    std::string out_;
    std::function<void(std::string_view)> sink_;
    std::size_t chunk_ = 0;
};

// Shortest text that reads back as the same double ("0.5", "12.0", "1e-07").
void appendReal(std::string& out, double v);
// Degrees for an angle in radians such that parseAngle gives the same radians.
void appendAngle(std::string& out, double radians);
bool parseReal(std::string_view s, double& v);
bool isReal(std::string_view s); // parseReal would take it
bool parseAngle(std::string_view s, double& radians);
bool parseInteger(std::string_view s, std::int64_t& v);
bool parseHandle(std::string_view s, std::uint64_t& h);

// UTF-8 to the file's ANSI_1252 text, characters outside the code page as \U+XXXX
// and control characters as ^X; and back.
void appendEncoded(std::string& out, std::string_view utf8);
std::string decodeText(std::string_view raw, Encoding e);

} // namespace cad::dxf
