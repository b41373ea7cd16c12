// Where a text of the drawing lies: its characters in a local frame of a
// reference font, and the map from that frame to the drawing, from the text's
// height, width factor, obliquing, rotation and alignment (the host's 15
// alignments). The renderer draws with it; picking and extents use its box.
#pragma once

#include "platform/cad/document_state.h"

#include <QFont>
#include <QRectF>
#include <QStringList>
#include <QTransform>

#include <array>

namespace host {

struct TextLayout {
    QStringList lines;      // one for a TEXT, several for a multi-line text
    QTransform toDrawing;   // local frame (font pixels, Y down, first baseline at 0) -> drawing
    QRectF box;             // the characters' box in the local frame
    double lineSpacing = 0; // local units between baselines
    const QFont* font = nullptr;
    bool empty() const { return lines.isEmpty() || box.isEmpty(); }
};

// The reference font of a style's font file: TrueType names by their family,
// shape fonts of the CAD programs by a plain sans-serif face.
const QFont& fontForStyle(const std::string& fontFile);

// The text as shown: %%c, %%d, %%p become their symbols, %%u and %%o (underline,
// overline switches) are dropped, and '\n' separates lines.
QString displayText(const std::string& raw);

TextLayout layoutText(const cad::TextData& t, const cad::TextStyleState* style);

// The four corners of the laid-out text in drawing units.
std::array<cad::Point, 4> textCorners(const TextLayout& l);

} // namespace host
