// What a DXF file held that the drawing database does not model: header
// variables, classes, the entries of the tables the host has no collection for
// (viewports, views, user coordinate systems, dimension styles), and the objects
// (dictionaries, layouts, groups...). Kept as read and written back, so that
// loading and saving another program's drawing loses nothing.
#pragma once

#include "platform/cad/entity.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cad {

// A table entry or an object.
struct DxfKeptRecord {
    std::string type;           // "VPORT", "DICTIONARY", "LAYOUT"...
    std::uint64_t handle = 0;   // 0: a new one is given when written
    std::uint64_t owner = 0;    // objects only; a table entry belongs to its table
    std::vector<RawTag> groups; // 102 application groups (reactors, extension dictionary)
    std::vector<RawTag> tags;   // the rest, subclass markers included
};

struct DxfKeptTable {
    std::string name; // "VPORT", "LAYER"...
    std::uint64_t handle = 0;
    std::vector<DxfKeptRecord> entries; // only for the tables the model does not hold
};

struct DxfKeptVariable {
    std::string name; // "$LTSCALE"
    std::vector<RawTag> tags;
};

struct DxfKept {
    std::vector<DxfKeptVariable> header;
    std::vector<std::vector<RawTag>> classes; // each CLASS record
    std::vector<DxfKeptTable> tables;         // in file order
    std::vector<DxfKeptRecord> objects;       // in file order, the root dictionary first
    std::vector<std::pair<std::string, std::uint64_t>> applications; // APPID handles
    // Variables the database holds that the file did not declare, with the value
    // they had once read: written only once they are given another.
    std::vector<std::pair<std::string, Value>> undeclared;

    const DxfKeptTable* table(const std::string& name) const {
        for (const auto& t : tables)
            if (t.name == name) return &t;
        return nullptr;
    }
    std::uint64_t applicationHandle(const std::string& name) const {
        for (const auto& [n, h] : applications)
            if (n == name) return h;
        return 0;
    }
    const DxfKeptVariable* variable(const std::string& name) const {
        for (const auto& v : header)
            if (v.name == name) return &v;
        return nullptr;
    }
};

} // namespace cad
