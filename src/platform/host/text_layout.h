// Where a text of the drawing lies: its characters in a local frame of a
// reference font, and the map from that frame to the drawing, from the text's
// height, width factor, obliquing, rotation and alignment (the host's 15
// alignments). The renderer draws with it; picking and extents use its box.
#pragma once

#include "platform/cad/document_state.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QStringList>
#include <QTransform>

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace host {

struct TextLayout {
    QStringList lines;      // one for a TEXT, several for a multi-line text
    QTransform toDrawing;   // local frame (font pixels, Y down, first baseline at 0) -> drawing
    QRectF box;             // the characters' box in the local frame
    double lineSpacing = 0; // local units between baselines
    const QFont* font = nullptr;
    int aci = -1;            // a colour of its own (multi-line texts' codes); -1: the entity's
    std::optional<QRgb> rgb; // a true colour of its own
    bool underline = false, overline = false, strike = false;
    // A multi-line text's background: its box filled (in its colour, or the
    // view's) or framed, behind the pieces that follow; it has no lines.
    enum class Backdrop : std::uint8_t { None, Colour, View, Frame };
    Backdrop backdrop = Backdrop::None;
    bool empty() const { return lines.isEmpty() || box.isEmpty(); }
};

// The same face as `f` (a reference font) for painting in this thread: a
// thread other than the one that laid the text out must not use `f` itself.
const QFont& fontForThisThread(const QFont& f);

// A reference font with the measures layouts need. `family` (a face named
// inline by a multi-line text) takes the place of the style's file when given.
struct ReferenceFont {
    QFont font; // of this thread: measuring shares state between copies of a face
    // The same face for every thread, named by layouts and only read: a
    // painter takes its own copy of it (fontForThisThread).
    const QFont* face = nullptr;
    double capHeight = 0;
    double descent = 0;
    QFontMetricsF metrics{QFont()}; // of `font`: made once, measuring is per word
    // The advance of a text, kept: a plan repeats the same words and numbers
    // thousands of times, and shaping one costs far more than finding it.
    double advance(const QString& s) const {
        if (const auto it = advances.find(s); it != advances.end()) return it->second;
        if (advances.size() >= 16384) advances.clear();
        return advances.emplace(s, metrics.horizontalAdvance(s)).first->second;
    }
    mutable std::unordered_map<QString, double> advances; // this thread's, like `font`
};
const ReferenceFont& referenceFont(const std::string& fontFile, const QString& family = {},
                                   bool bold = false, bool italic = false);

// The text as shown: %%c, %%d, %%p become their symbols, %%u and %%o (underline,
// overline switches) are dropped, and '\n' separates lines.
QString displayText(const std::string& raw);

// `mirror`: 2 draws the text backwards, 4 upside down (both: 6).
TextLayout layoutText(const cad::TextData& t, const cad::TextStyleState* style, int mirror = 0);

// The four corners of the laid-out text in drawing units.
std::array<cad::Point, 4> textCorners(const TextLayout& l);

} // namespace host
