// A value as the host's automation passes it: empty, text, real, 16- or 32-bit
// integer, or a point. Extended data and system variables keep the kind they were
// given, so a reader sees exactly what a writer put.
#pragma once

#include "platform/cad/point.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace cad {

class Value {
public:
    using Storage = std::variant<std::monostate, std::string, double, std::int16_t, std::int32_t, Point>;

    Value() = default;
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(double d) : v_(d) {}
    Value(std::int16_t i) : v_(i) {}
    Value(std::int32_t i) : v_(i) {}
    Value(Point p) : v_(p) {}

    bool isEmpty() const { return std::holds_alternative<std::monostate>(v_); }
    bool isString() const { return std::holds_alternative<std::string>(v_); }
    bool isDouble() const { return std::holds_alternative<double>(v_); }
    bool isInt16() const { return std::holds_alternative<std::int16_t>(v_); }
    bool isInt32() const { return std::holds_alternative<std::int32_t>(v_); }
    bool isInteger() const { return isInt16() || isInt32(); }
    bool isNumber() const { return isDouble() || isInteger(); }
    bool isPoint() const { return std::holds_alternative<Point>(v_); }

    // Strict accessors: throw ErroreHost when the value is of another kind.
    const std::string& asString() const;
    double asDouble() const;          // any number widens
    std::int32_t asInteger() const;   // integers only
    const Point& asPoint() const;

    // The number a value denotes, as every reader of the program's records takes
    // it: a number, or a text holding a number written with either decimal
    // separator ("6,5" and "6.5" both give 6.5). Empty for anything else.
    std::optional<double> toNumber() const;

    // The value as text, as a host shows it (numbers with a point).
    std::string toString() const;

    const Storage& storage() const { return v_; }
    friend bool operator==(const Value&, const Value&) = default;

private:
    Storage v_;
};

} // namespace cad
