// libFuzzer target of the DXF reader. Whatever the bytes, reading gives a drawing
// or ErroreHost, never a crash or a hang; a drawing that was read is written, and
// what is written reads back and writes again to the same text. The drawing is
// also inserted into another as a block, which must write and read back too.
#include "platform/cad/dxf.h"
#include "platform/cad/dxf_internal.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cad::Application app;
    cad::Document doc = app.Documents().Add();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        cad::dxf::readText(doc, text, "fuzz.dxf");
    } catch (const cad::ErroreHost&) {
        return 0;
    }
    const std::string first = cad::dxf::writeText(doc);
    cad::Document again = app.Documents().Add();
    try {
        cad::dxf::readText(again, first, "scritto.dxf");
    } catch (const cad::ErroreHost&) {
        std::abort();  // our own output must always read back
    }
    if (cad::dxf::writeText(again) != first) std::abort();

    cad::Document host = app.Documents().Add();
    host.ModelSpace().AddLine({0, 0, 0}, {1, 1, 0});
    cad::dxf::mergeAsBlock(*host.state(), *doc.state(), "inserito");
    host.ModelSpace().InsertBlock({0, 0, 0}, "inserito", 1, 1, 1, 0);
    cad::Document merged = app.Documents().Add();
    try {
        cad::dxf::readText(merged, cad::dxf::writeText(host), "unito.dxf");
    } catch (const cad::ErroreHost&) {
        std::abort();
    }
    return 0;
}
