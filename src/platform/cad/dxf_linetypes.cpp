/*
 * Supplies line type data from two sources: a constant table of plain dash patterns, searched by
 * name, and the tags kept from a complex line type, decoded into elements. The two paths share no
 * state. Lookups return pointers into the table, which callers must not free.
 */
#include "platform/cad/dxf_linetypes.h"

#include "platform/cad/dxf_tags.h"

#include <cctype>

namespace cad::dxf {

namespace {

const StandardLinetype kLinetypes[] = {
    {"BORDER",
     "Border __ __ . __ __ . __ __ . __ __ . __ __ .",
     {0.5, -0.25, 0.5, -0.25, 0, -0.25}},
    {"CENTER", "Center ____ _ ____ _ ____ _ ____ _ ____ _ ____", {1.25, -0.25, 0.25, -0.25}},
    {"CENTER2", "Center (.5x) ___ _ ___ _ ___ _ ___ _ ___ _ ___", {0.75, -0.125, 0.125, -0.125}},
    {"CENTERX2", "Center (2x) ________  __  ________  __  _____", {2.5, -0.5, 0.5, -0.5}},
    {"DASHDOT", "Dash dot __ . __ . __ . __ . __ . __ . __ . __", {0.5, -0.25, 0, -0.25}},
    {"DASHED", "Dashed __ __ __ __ __ __ __ __ __ __ __ __ __ _", {0.5, -0.25}},
    {"DASHED2", "Dashed (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", {0.25, -0.125}},
    {"DASHEDX2", "Dashed (2x) ____  ____  ____  ____  ____  ___", {1.0, -0.5}},
    {"DIVIDE", "Divide ____ . . ____ . . ____ . . ____ . . ____", {0.5, -0.25, 0, -0.25, 0, -0.25}},
    {"DOT", "Dot . . . . . . . . . . . . . . . . . . . . . . . .", {0, -0.25}},
    {"HIDDEN", "Hidden __ __ __ __ __ __ __ __ __ __ __ __ __ __", {0.25, -0.125}},
    {"HIDDEN2", "Hidden (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", {0.125, -0.0625}},
    {"PHANTOM",
     "Phantom ______  __  __  ______  __  __  ______",
     {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
};

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

const StandardLinetype* standardLinetype(std::string_view name) {
    for (const auto& l : kLinetypes)
        if (sameName(l.name, name)) return &l;
    return nullptr;
}

// Each 49 opens an element and the codes after it fill that element until the next 49. So 49 0.5,
// 74 2, 9 "GAS", 49 -0.2 gives two elements, the first with flags 2 and text "GAS", the second
// with defaults apart from its length.
std::vector<LinetypeElement> linetypeElements(std::span<const RawTag> tags) {
    std::vector<LinetypeElement> out;
    for (const RawTag& t : tags) {
        if (t.code == 49) {
            out.emplace_back();
            parseReal(t.value, out.back().length);
            continue;
        }
        // Codes before the first 49 have no element to go to.
        if (out.empty()) continue;
        LinetypeElement& e = out.back();
        static constexpr std::pair<int, double LinetypeElement::*> reals[] = {
            {46, &LinetypeElement::scale},
            {50, &LinetypeElement::rotation},
            {44, &LinetypeElement::dx},
            {45, &LinetypeElement::dy}};
        static constexpr std::pair<int, int LinetypeElement::*> integers[] = {
            {74, &LinetypeElement::flags}, {75, &LinetypeElement::shape}};
        for (const auto& [code, field] : reals)
            if (t.code == code) parseReal(t.value, e.*field);
        // Flags and shape numbers keep their low 16 bits, so -1 is stored as 65535; a value that
        // does not parse leaves the field as it was.
        std::int64_t i = 0;
        for (const auto& [code, field] : integers)
            if (t.code == code && parseInteger(t.value, i)) e.*field = static_cast<int>(i & 0xFFFF);
        if (t.code == 340) parseHandle(t.value, e.style);
        if (t.code == 9) e.text = t.value.str();
    }
    return out;
}

} // namespace cad::dxf
