// DXF files of the built-in host. Drawings are written as AutoCAD R2000 (AC1015)
// ASCII DXF in metres, which other CAD programs open; ASCII and binary DXF of R12 to
// R2018 is read, and whatever the database does not model is kept and written back.
#pragma once

#include "platform/cad/application.h"

#include <string>
#include <string_view>

namespace cad::dxf {

// Reads a drawing into `doc`, replacing everything it holds. A file that cannot
// be read throws ErroreHost naming the file and the line, and changes nothing.
void read(Document& doc, const std::string& path);
void readText(Document& doc, std::string_view text, const std::string& name);

// A new document of the application holding the file (made active), or, from a
// template, an untitled one holding a copy of it. Nothing is added on failure.
Document open(Application& app, const std::string& path);
Document newFromTemplate(Application& app, const std::string& path);

// Writes the file through a temporary file beside it, renamed over the target
// once complete: a failure leaves the previous file as it was.
void write(const Document& doc, const std::string& path);
std::string writeText(const Document& doc);

// Lets InsertBlock take a drawing file on every document of the application: the
// file becomes a block definition named after it, with its layers, text styles,
// line types and nested blocks. Paths go through the application's
// resolveDrawingPath, or defaultDrawingPath when none is set.
void installFileSupport(Application& app);

// "dwg\support\X.dwg" -> "dwg/support/X.dxf": separators to '/', and the .dwg or
// .dwt drawing the program names to the .dxf file the installation holds.
std::string defaultDrawingPath(const std::string& name);

} // namespace cad::dxf
