// Multi-line texts as CAD programs show them: the inline codes of the contents
// (height, width, obliquing, font, colour, underline, stacking, paragraph and
// column breaks) read into runs of one format, and the runs laid out in lines
// wrapped at the reference width, paragraphs and columns, turned by the
// entity's own direction and placed by its attachment point.
#pragma once

#include "platform/cad/document_state.h"
#include "platform/host/text_layout.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace host {

struct MTextFormat {
    double height = 1;       // drawing units
    double widthFactor = 1;
    double oblique = 0;      // radians
    double tracking = 1;
    QString family;          // empty: the style's font
    bool bold = false, italic = false;
    int aci = -1;            // a colour of its own; -1: the entity's
    std::optional<QRgb> rgb; // a true colour of its own
    bool underline = false, overline = false, strike = false;
};

struct MTextRun {
    enum class Kind { Text, Stack, Paragraph, Column, Justify };
    Kind kind = Kind::Text;
    QString text;        // Text: the characters; Stack: the upper part
    QString lower;       // Stack: the lower part
    QChar stackType;     // '/' fraction with a bar, '#' slanted, '^' without a bar
    int justify = -1;    // Justify: 0 left, 1 centre, 2 right for the paragraph
    MTextFormat format;
};

struct MTextData {
    std::vector<MTextRun> runs;
    cad::Point insertion;
    double rotation = 0;       // from the entity's own direction or angle
    double height = 2.5;
    double width = 0;          // reference width: 0 for no wrapping
    double definedHeight = 0;  // where a column ends when the text flows on
    int attachment = 1;        // 1..9: top, middle, bottom rows of left, centre, right
    double lineSpacing = 1;    // factor
    std::string styleName;
    int columnType = 0;        // 0 none, 1 static, 2 dynamic
    int columnCount = 1;
    double columnWidth = 0, gutter = 0;
    std::vector<double> columnHeights;
    // The background: 1 filled in its colour, 2 in the view's, 16 framed;
    // `backgroundScale` times the text's height around the text (1: none).
    int background = 0;
    int backgroundAci = -1;
    std::optional<QRgb> backgroundRgb;
    double backgroundScale = 1.5;
};

// The codes of a contents string read into runs, starting from `base`.
std::vector<MTextRun> parseMTextContents(const QString& s, const MTextFormat& base);

// An MTEXT record's tags: its own codes, and the columns of the embedded
// object section of newer files (whose points are not the entity's).
std::optional<MTextData> readMText(std::span<const cad::RawTag> tags);

// The laid-out pieces, each a one-line text in drawing coordinates with its
// own font, colour and lines; a background or frame first, as a piece of its own.
std::vector<TextLayout> layoutMText(const MTextData& m, const cad::TextStyleState* style);

} // namespace host
