// libFuzzer target of the DXF reader. Whatever the bytes, reading gives a drawing
// or ErroreHost, never a crash or a hang; a drawing that was read is written, and
// what is written reads back and writes again to the same text. The drawing is
// also inserted into another as a block, which must write and read back too; and
// it is scaled out to the end of the double range, where what the writer works
// out (extents, view, pattern lines, dimension graphics) must still be a value
// its reader takes: a drawing that opens always saves to a drawing that opens.
#include "platform/cad/dxf.h"
#include "platform/cad/dxf_internal.h"
#include "platform/cad/extents.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Writes the document; the text must read back, and with `same` write again the same.
std::string writtenAndReadBack(cad::Application& app, const cad::Document& doc, bool same) {
    const std::string text = cad::dxf::writeText(doc);
    cad::Document again = app.Documents().Add();
    try {
        cad::dxf::readText(again, text, "scritto.dxf");
    } catch (const cad::ErroreHost&) {
        std::abort(); // our own output must always read back
    }
    if (same && cad::dxf::writeText(again) != text) std::abort();
    return text;
}

void scaledToTheEdge(cad::Application& app, const std::string& text) {
    cad::Document doc = app.Documents().Add();
    cad::dxf::readText(doc, text, "scritto.dxf");
    cad::Block ms = doc.ModelSpace();
    double reach = 0;
    for (int i = 0; i < ms.Count(); ++i)
        if (auto b = cad::extentsOf(ms.Item(i).record()))
            for (double v : {b->min.x, b->min.y, b->max.x, b->max.y})
                reach = std::max(reach, std::fabs(v));
    // The farthest entity lands just inside the largest double.
    const double factor = reach > 1 ? 1.5e308 / reach : 1.5e308;
    for (int i = 0; i < ms.Count(); ++i) {
        try {
            ms.Item(i).ScaleEntity({0, 0, 0}, factor);
        } catch (const cad::ErroreHost&) {
            // refused: it would leave the double range, or it cannot be scaled
        }
    }
    writtenAndReadBack(app, doc, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cad::Application app;
    cad::Document doc = app.Documents().Add();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        cad::dxf::readText(doc, text, "fuzz.dxf");
    } catch (const cad::ErroreHost&) {
        return 0;
    }
    const std::string first = writtenAndReadBack(app, doc, true);
    scaledToTheEdge(app, first);

    cad::Document host = app.Documents().Add();
    host.ModelSpace().AddLine({0, 0, 0}, {1, 1, 0});
    cad::dxf::mergeAsBlock(*host.state(), *doc.state(), "inserito");
    host.ModelSpace().InsertBlock({0, 0, 0}, "inserito", 1, 1, 1, 0);
    writtenAndReadBack(app, host, false);
    return 0;
}
