// What the DXF reader, writer and drawing-file support share inside the platform
// layer.
#pragma once

#include "platform/cad/document_state.h"
#include "platform/cad/file_access.h"

#include <string>
#include <string_view>
#include <vector>

namespace cad::dxf {

// Header variables the document holds, with the group code of each.
struct HeaderVariable {
    const char* dxf;
    const char* name; // in DocumentState::variables
    int code;
};
inline constexpr HeaderVariable kHeaderVariables[] = {
    {"$TEXTSTYLE", "TEXTSTYLE", 7},      {"$CLAYER", "CLAYER", 8},
    {"$DIMSTYLE", "DIMSTYLE", 2},        {"$LUNITS", "LUNITS", 70},
    {"$LUPREC", "LUPREC", 70},           {"$AUNITS", "AUNITS", 70},
    {"$AUPREC", "AUPREC", 70},           {"$ANGBASE", "ANGBASE", 50},
    {"$ANGDIR", "ANGDIR", 70},           {"$INSUNITS", "INSUNITS", 70},
    {"$MEASUREMENT", "MEASUREMENT", 70}, {"$USERI1", "USERI1", 70},
    {"$USERI2", "USERI2", 70},           {"$USERI3", "USERI3", 70},
    {"$USERI4", "USERI4", 70},           {"$USERI5", "USERI5", 70},
    {"$USERR1", "USERR1", 40},           {"$USERR2", "USERR2", 40},
    {"$USERR3", "USERR3", 40},           {"$USERR4", "USERR4", 40},
    {"$USERR5", "USERR5", 40},
};

// Reads DXF text, ASCII or binary, into a fresh document state; throws ErroreHost
// on bad input. Damage a CAD repairs on opening is repaired: one line per kind of
// repair is returned ("Disegno riparato: ..."), none for a sound file.
std::vector<std::string> readInto(DocumentState& d, std::string_view text, const std::string& name);
// The same from a file's bytes; a file cut short while read is an error of its own.
std::vector<std::string> readInto(DocumentState& d, const files::Bytes& file, const std::string& name);
files::Bytes readFile(const std::string& path);

// Moves what `loaded` holds into `target`, whose previous entities become erased.
void adopt(DocumentState& target, DocumentState& loaded);

// A drawing read from a file, made a block definition of `d` named `name` with
// the file's layers, text styles, line types and nested blocks.
std::shared_ptr<BlockState> mergeAsBlock(DocumentState& d, DocumentState& file, const std::string& name);

} // namespace cad::dxf
