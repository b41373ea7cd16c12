/*
 * Turns the tags of an MTEXT record into placed pieces of text ready to draw. readMText gathers
 * geometry and settings and hands the joined contents to Parser, which cuts them at the inline
 * codes into runs, each with its own copy of the format. Layout fills lines from the runs, and its
 * place() then deals the lines out to columns and emits the backdrops first and the text after
 * them. Lines are laid out unrotated, in drawing units with y upwards and the first line's top at
 * 0; attachment, rotation and insertion point are applied at the end.
 */
#include "platform/host/mtext_layout.h"

#include "platform/cad/dxf_tags.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// Infinities and NaN are turned down like unreadable text, so callers need a single test.
std::optional<double> real(std::string_view s) {
    double v = 0;
    if (!cad::dxf::parseReal(s, v) || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A value beyond a million either way gives def and is not clamped; callers clamp afterwards. For
// the attachment, 12 therefore becomes 9, while 5000000 becomes the default 1.
int integer(std::string_view s, int def) {
    std::int64_t v = 0;
    if (!cad::dxf::parseInteger(s, v) || v < -1000000 || v > 1000000) return def;
    return static_cast<int>(v);
}

// The value of a code up to its ';' (or the end), with `i` past it.
QString argument(const QString& s, int& i) {
    // For "H2.5;abc" with i at 1, the result is "2.5" and i ends at 5. Without a ';' the rest of
    // the string is the argument and parsing stops there.
    const int end = s.indexOf(';', i);
    const QString v = s.mid(i, end < 0 ? -1 : end - i);
    i = end < 0 ? static_cast<int>(s.size()) : end + 1;
    return v;
}

// "2.5" or "0.5x" (relative to the current value).
double scaled(const QString& v, double current) {
    // With a current value of 4, "0.5x" gives 2 and "2.5" gives 2.5. Zero, negative or unreadable
    // values leave the current one, so a damaged code does not make text vanish.
    QString t = v.trimmed();
    const bool relative = t.endsWith('x', Qt::CaseInsensitive);
    if (relative) t.chop(1);
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d) || d <= 0) return current;
    return relative ? current * d : d;
}

// Walks the contents once. text_ gathers characters while the format stays the same, and flush()
// makes a run of them. A code that changes the format must flush first, or the text before it
// would take on the new format.
class Parser {
public:
    Parser(const QString& s, const MTextFormat& base) : s_(s) { stack_.push_back(base); }

    std::vector<MTextRun> run() {
        for (int i = 0; i < s_.size();) {
            const QChar c = s_[i];
            if (c == '{') {
                flush();
                // The group starts from a copy of the current format, so changes made inside it
                // end at the closing brace.
                stack_.push_back(stack_.back());
                ++i;
            } else if (c == '}') {
                flush();
                // The base format is never popped, so f() has a format to return even after a
                // surplus brace.
                if (stack_.size() > 1) stack_.pop_back();
                ++i;
            } else if (c == '\\' && i + 1 < s_.size()) {
                // A backslash that ends the contents has no code after it and is kept as plain
                // text by the last branch.
                i = code(i + 1);
            } else if (c == '^' && i + 1 < s_.size()) {
                // Control characters written as a caret and a letter.
                const QChar n = s_[i + 1];
                // Both characters are consumed in every case. ^M vanishes, "^ " gives a bare
                // caret, and an unknown pair such as ^A stays as written.
                if (n == 'I')
                    text_ += "    ";
                else if (n == 'J')
                    breakRun(MTextRun::Kind::Paragraph);
                else if (n == ' ')
                    text_ += '^';
                else if (n != 'M')
                    text_ += '^', text_ += n;
                i += 2;
            } else if (c == '\n') {
                // ^J of the file, read as the control character it stands for.
                breakRun(MTextRun::Kind::Paragraph);
                ++i;
            } else {
                if (c != '\r') text_ += c == '\t' ? QString("    ") : QString(c);
                ++i;
            }
        }
        flush();
        // Moves the runs out, so a Parser is good for one call.
        return std::move(runs_);
    }

private:
    MTextFormat& f() { return stack_.back(); }

    void flush() {
        // Makes no run without pending text, so codes can call this freely.
        if (text_.isEmpty()) return;
        MTextRun r;
        r.text = displayText(text_.toStdString());
        r.format = f();
        runs_.push_back(std::move(r));
        text_.clear();
    }

    void breakRun(MTextRun::Kind k, int justify = -1) {
        // Pending text goes out first, or it would land behind the break. The break carries the
        // format because Layout takes an empty line's height from it.
        flush();
        MTextRun r;
        r.kind = k;
        r.justify = justify;
        r.format = f();
        runs_.push_back(std::move(r));
    }

    // The code after a backslash at i; returns where the text goes on.
    int code(int i) {
        const QChar c = s_[i++];
        switch (c.unicode()) {
        case 'P':
        case 'X':
            breakRun(MTextRun::Kind::Paragraph);
            return i;
        case 'N':
            breakRun(MTextRun::Kind::Column);
            return i;
        case '~':
            // Layout::text splits words at ' ' alone, so a no-break space keeps its neighbours on
            // one line.
            text_ += QChar(0x00A0);
            return i;
        case '\\':
        case '{':
        case '}':
            text_ += c;
            return i;
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
            // The capital switches the stroke on and the small letter switches it off: \L starts
            // an underline, \l ends it.
            flush();
            (c.toUpper() == 'L'   ? f().underline
             : c.toUpper() == 'O' ? f().overline
                                  : f().strike) = c.isUpper();
            return i;
        case 'H':
            flush();
            f().height = scaled(argument(s_, i), f().height);
            return i;
        case 'W':
            flush();
            f().widthFactor = scaled(argument(s_, i), f().widthFactor);
            return i;
        case 'T':
            flush();
            f().tracking = scaled(argument(s_, i), f().tracking);
            return i;
        case 'Q': {
            flush();
            bool ok = false;
            const double a = argument(s_, i).toDouble(&ok);
            // Steeper angles are ignored: place() uses the tangent, which grows without bound
            // towards 90 degrees.
            if (ok && std::abs(a) < 85) f().oblique = a * kDegree;
            return i;
        }
        case 'C': {
            flush();
            bool ok = false;
            const int aci = argument(s_, i).toInt(&ok);
            // A true colour set earlier is dropped, otherwise the run would carry both. 0, 256 and
            // unreadable text all give -1.
            f().rgb.reset();
            f().aci = ok && aci >= 1 && aci <= 255 ? aci : -1;
            return i;
        }
        case 'c': {
            flush();
            bool ok = false;
            // Red sits in the low byte: 255 is pure red, 16711680 pure blue.
            const long v = argument(s_, i).toLong(&ok);
            // Stored blue first.
            if (ok) f().rgb = qRgb(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
            return i;
        }
        case 'F':
        case 'f': {
            flush();
            const QStringList parts = argument(s_, i).split('|');
            QString family = parts.value(0);
            // A stroke font file is not a font family. With the family empty, Layout::font still
            // passes the style's font file to referenceFont.
            if (family.endsWith(".shx", Qt::CaseInsensitive)) family.clear();
            f().family = family;
            // Cleared first, so "Name|b0|i1" after a bold font gives italic alone, and a code
            // without flags gives the regular face.
            f().bold = f().italic = false;
            for (const QString& p : parts.mid(1)) {
                if (p == "b1") f().bold = true;
                if (p == "i1") f().italic = true;
            }
            return i;
        }
        case 'A':
            // Read only to move i past it; the alignment itself is not used.
            argument(s_, i);
            return i;
        case 'p': {
            // Paragraph properties: only the justification is kept.
            const QString v = argument(s_, i);
            int justify = -1;
            for (const QString& item : v.split(',')) {
                // The letter after 'q' decides: c is 1, r is 2, anything else 0. "i0,qc" gives 1.
                // Without a 'q' no run is made and the earlier justification holds.
                const int q = item.indexOf('q');
                if (q < 0 || q + 1 >= item.size()) continue;
                const QChar j = item[q + 1];
                justify = j == 'c' ? 1 : j == 'r' ? 2 : 0;
            }
            if (justify >= 0) breakRun(MTextRun::Kind::Justify, justify);
            return i;
        }
        case 'S': {
            flush();
            const QString v = argument(s_, i);
            MTextRun r;
            r.kind = MTextRun::Kind::Stack;
            r.format = f();
            // Finds the first separator that is not escaped. In "1\/2/3" the backslash skips the
            // first slash, so the upper part is "1/2" and the lower one "3".
            int split = -1;
            for (int k = 0; k < v.size(); ++k) {
                if (v[k] == '\\') {
                    ++k;
                    continue;
                }
                if (v[k] == '^' || v[k] == '/' || v[k] == '#') {
                    split = k;
                    break;
                }
            }
            auto unescape = [](QString t) {
                t.replace("\\^", "^").replace("\\/", "/").replace("\\#", "#");
                return t;
            };
            if (split < 0) {
                // Without a separator there is nothing to stack, and the contents wrap like any
                // other text.
                r.kind = MTextRun::Kind::Text;
                r.text = unescape(v);
            } else {
                r.text = unescape(v.left(split)).trimmed();
                r.lower = unescape(v.mid(split + 1)).trimmed();
                r.stackType = v[split];
            }
            runs_.push_back(std::move(r));
            return i;
        }
        case 'U':
            // "\U+00E8" adds one character and goes on five places past i. If the plus sign or the
            // hex digits are missing, only "\U" is dropped and the rest is read as text.
            if (i + 4 < s_.size() && s_[i] == '+') {
                bool ok = false;
                const uint u = s_.mid(i + 1, 4).toUInt(&ok, 16);
                if (ok) {
                    text_ += QChar(static_cast<char16_t>(u));
                    return i + 5;
                }
            }
            return i;
        case 'M':
            // A multibyte character of an old code page: "\M+nXXXX".
            return std::min(static_cast<int>(s_.size()), i + 6);
        default: {
            // A code this window does not know: left out with its argument, the
            // text up to a ';' that comes before the next code.
            const auto semicolon = s_.indexOf(';', i), backslash = s_.indexOf('\\', i);
            // For "\Z12;abc" the "12;" goes too. In "\Zab\P12;" another code comes before the ';',
            // so only "\Z" is dropped and "ab" stays.
            if (c.isLetter() && semicolon >= 0 && (backslash < 0 || semicolon < backslash))
                argument(s_, i);
            return i;
        }
        }
    }

    // Held by reference: the string has to outlive the parser.
    const QString& s_;
    std::vector<MTextFormat> stack_;
    std::vector<MTextRun> runs_;
    QString text_;
};

// ---- layout -------------------------------------------------------------------------

struct Piece {
    QString text;
    // Borrowed from referenceFont and read again in place(), so the font must live until the
    // layout is done.
    const ReferenceFont* font = nullptr;
    MTextFormat format;
    double height = 1; // of this piece: stacked parts are smaller
    double x = 0;      // from the line's start
    double width = 0;
    double rise = 0; // above the line's baseline
};

// A height of 0 marks a line that has received no text yet, and a justify of -1 one that follows
// the attachment.
struct Line {
    std::vector<Piece> pieces;
    double width = 0;
    double height = 0; // the tallest text on it
    int justify = -1;
    bool columnBreak = false; // starts a new column
};

// Works in two passes, because a baseline depends on the final height of its line, which is known
// only once the line is full. Data and style are borrowed for the object's whole life.
class Layout {
public:
    Layout(const MTextData& m, const cad::TextStyleState* style) : m_(m), style_(style) {
        // Columns bring their own wrapping width. Where the result is not above 0, lines break
        // only at explicit breaks.
        wrap_ = m.columnType != 0 && m.columnWidth > 0 ? m.columnWidth : m.width;
    }

    std::vector<TextLayout> run() {
        startLine();
        for (const MTextRun& r : m_.runs) {
            switch (r.kind) {
            case MTextRun::Kind::Justify:
                // Set on the current line and remembered in justify_, which startLine copies to
                // later lines, so it holds until the next such code.
                line().justify = r.justify;
                justify_ = r.justify;
                break;
            case MTextRun::Kind::Paragraph:
                endLine(r.format.height);
                startLine();
                break;
            case MTextRun::Kind::Column:
                endLine(r.format.height);
                startLine();
                // place() honours this only when the text has columns; otherwise the break acts as
                // a new paragraph.
                line().columnBreak = true;
                break;
            case MTextRun::Kind::Stack:
                stack(r);
                break;
            case MTextRun::Kind::Text:
                text(r);
                break;
            }
        }
        // The last line has no break behind it, so it is closed here.
        endLine(m_.height);
        return place();
    }

private:
    const ReferenceFont& font(const MTextFormat& f) {
        return referenceFont(style_ ? style_->fontFile : std::string("txt"), f.family, f.bold,
                             f.italic);
    }

    double advance(const ReferenceFont& rf, const QString& s, const MTextFormat& f, double h) {
        // Brings the font's own units to a capital height of h. With capHeight 10, h 5 and a
        // measure of 40, the width is 20 before the two factors.
        const double k = h / rf.capHeight;
        return rf.advance(s) * k * f.widthFactor * f.tracking;
    }

    Line& line() { return lines_.back(); }
    void startLine() {
        lines_.emplace_back();
        line().justify = justify_;
    }
    void endLine(double emptyHeight) {
        // Lines ended by wrapping do not come through here and need not: wrapping requires a piece
        // on the line, and that piece has set the height.
        if (line().height == 0) line().height = emptyHeight;
    }

    void add(Piece p) {
        Line& l = line();
        p.x = l.width;
        l.width += p.width;
        l.height = std::max(l.height, p.height);
        // Next to a piece of the same format on the same baseline: one piece.
        if (!l.pieces.empty()) {
            Piece& last = l.pieces.back();
            // Family, bold and italic are not compared themselves, as they choose the font, whose
            // pointer is. The raised and lowered parts of a stack are kept apart by their rise.
            if (last.rise == 0 && p.rise == 0 && last.font == p.font && last.height == p.height &&
                last.format.widthFactor == p.format.widthFactor &&
                last.format.oblique == p.format.oblique && last.format.aci == p.format.aci &&
                last.format.rgb == p.format.rgb && last.format.underline == p.format.underline &&
                last.format.overline == p.format.overline &&
                last.format.strike == p.format.strike &&
                last.format.tracking == p.format.tracking) {
                last.text += p.text;
                last.width += p.width;
                return;
            }
        }
        l.pieces.push_back(std::move(p));
    }

    // Text on the line's baseline, after what the line holds.
    void addText(const ReferenceFont& rf, const QString& text, const MTextFormat& f, double h) {
        if (text.isEmpty()) return;
        Piece p;
        p.text = text;
        p.font = &rf;
        p.format = f;
        p.height = h;
        p.width = advance(rf, text, f, h);
        add(std::move(p));
    }

    // Words with the spaces after them; a word that does not fit the rest of
    // the line begins the next one.
    void text(const MTextRun& r) {
        const ReferenceFont& rf = font(r.format);
        const double h = r.format.height;
        int i = 0;
        const QString& s = r.text;
        while (i < s.size()) {
            int j = i;
            while (j < s.size() && s[j] != ' ') ++j;
            const int wordEnd = j;
            while (j < s.size() && s[j] == ' ') ++j;
            const QString word = s.mid(i, wordEnd - i), spaces = s.mid(wordEnd, j - wordEnd);
            // Measured without the spaces that follow, so they cannot push a word that fits to the
            // next line.
            const double w = advance(rf, word, r.format, h);
            // The first word of a line stays even if too wide, which avoids an empty line before
            // it. The tolerance absorbs rounding: at a width of 100, a word of 20.05 after 80
            // still fits, since 100.05 is below 100.1.
            if (wrap_ > 0 && !line().pieces.empty() && line().width + w > wrap_ * 1.001 &&
                !word.isEmpty()) {
                startLine();
            }
            addText(rf, word + spaces, r.format, h);
            i = j;
        }
    }

    void stack(const MTextRun& r) {
        const ReferenceFont& rf = font(r.format);
        const double h = r.format.height;
        if (r.stackType == '#') {
            // A slanted fraction: its parts side by side.
            addText(rf, r.text + "/" + r.lower, r.format, h);
            return;
        }
        const double small = 0.7 * h;
        const double wu = advance(rf, r.text, r.format, small),
                     wl = advance(rf, r.lower, r.format, small);
        const double w = std::max(wu, wl);
        // A stack wraps as a whole, by the wider of its parts.
        if (wrap_ > 0 && !line().pieces.empty() && line().width + w > wrap_ * 1.001) startLine();
        const double x = line().width;
        Piece up;
        up.text = r.text;
        up.font = &rf;
        up.format = r.format;
        // The run's own lines are taken off both parts, as the lower part's overline serves as the
        // fraction bar.
        up.format.underline = up.format.overline = false;
        up.height = small;
        up.width = wu;
        // For h = 10 the parts are 7 tall: the upper runs from 5.5 to 12.5 above the baseline, the
        // lower from -3.5 to 3.5.
        up.rise = 0.55 * h;
        Piece down = up;
        down.text = r.lower;
        down.width = wl;
        down.rise = -0.35 * h;
        down.format.overline = r.stackType == '/'; // the fraction's bar
        // Both parts centred over the stack's width.
        Line& l = line();
        up.x = x + (w - wu) / 2;
        down.x = x + (w - wl) / 2;
        // The stack counts as h and not as its full extent, so a fraction does not push the lines
        // apart.
        l.height = std::max(l.height, h);
        // Not through add(), which would set the parts side by side.
        l.pieces.push_back(std::move(up));
        l.pieces.push_back(std::move(down));
        l.width = x + w;
    }

    std::vector<TextLayout> place() {
        // Lines to columns: at each column break, and for flowing columns where
        // the column's height is reached.
        struct Placed {
            // Points into lines_, which must not grow from here on.
            const Line* line;
            int column;
            double baseline;
        };
        std::vector<Placed> placed;
        int column = 0;
        double baseline = 0, previous = 0;
        bool first = true;
        // Lines flow on to the next column at its height, static columns up
        // to their number; a column break starts one whatever its height.
        const bool flows = m_.columnType != 0;
        // In the last static column the lines go on however deep they get. Other types may flow up
        // to 1000 columns.
        const int most = m_.columnType == 1 ? std::max(m_.columnCount, 1) : 1000;
        for (const Line& l : lines_) {
            bool next = l.columnBreak && m_.columnType != 0;
            // The first baseline lies the line's own height below the top. With heights of 3 and a
            // spacing factor of 1, the baselines are -3, -8 and -13: a step of 5/3 of the height.
            double y = first ? -l.height : baseline - m_.lineSpacing * (previous * 2 / 3 + l.height);
            if (!first && !next && flows && column + 1 < most) {
                // A column without a positive height of its own uses the common one; if that is
                // not positive either, the column has no limit.
                const double limit = column < static_cast<int>(m_.columnHeights.size()) &&
                                             m_.columnHeights[column] > 0
                                         ? m_.columnHeights[column]
                                         : m_.definedHeight;
                if (limit > 0 && -y > limit) next = true;
            }
            if (next && !first) {
                ++column;
                // The line starts at the top of the new column, like the very first one.
                y = -l.height;
            }
            placed.push_back({&l, column, y});
            baseline = y;
            previous = l.height;
            first = false;
        }
        const int columns = column + 1;
        double widest = 0, depth = 0;
        for (const Placed& p : placed) {
            widest = std::max(widest, p.line->width);
            depth = std::max(depth, -p.baseline);
        }
        // All columns share one width. Without wrapping the widest line sets it.
        const double colWidth = wrap_ > 0 ? wrap_ : widest;
        const double total = columns * colWidth + (columns - 1) * m_.gutter;
        const int attach = std::clamp(m_.attachment, 1, 9);
        // The attachment counts across, then down: 6 gives h = 2 and v = 1, right and middle. ax
        // and ay then shift the block so that this point lies at the origin.
        const int h = (attach - 1) % 3, v = (attach - 1) / 3;
        const double ax = -h * total / 2, ay = v == 0 ? 0.0 : v == 1 ? depth / 2 : depth;
        const double c = std::cos(m_.rotation), s = std::sin(m_.rotation);
        // Qt applies the left factor first, so the text turns about its attachment point and is
        // then moved to the insertion point.
        const QTransform toDrawing = QTransform(c, s, -s, c, 0, 0) *
                                     QTransform::fromTranslate(m_.insertion.x, m_.insertion.y);

        std::vector<TextLayout> out;
        // The background and frame about the text's frame (columns and all).
        const double margin = (m_.backgroundScale - 1) * m_.height;
        // A scale of 1.5 at height 2 gives a margin of 1 on each side. With y upwards, the
        // rectangle's first corner is the lower left one.
        const QRectF frame(QPointF(ax - margin, ay - depth - margin),
                           QPointF(ax + total + margin, ay + margin));
        for (const auto kind : {TextLayout::Backdrop::Colour, TextLayout::Backdrop::Frame}) {
            // Bits 1 and 2 ask for a filled background, 2 making it the View kind, and 16 asks for
            // the frame. A value of 17 gives both, the filling first.
            const int flag = kind == TextLayout::Backdrop::Frame ? 16 : 1 | 2;
            if (!(m_.background & flag) || frame.isEmpty()) continue;
            TextLayout b;
            b.backdrop = kind == TextLayout::Backdrop::Colour && (m_.background & 2)
                             ? TextLayout::Backdrop::View
                             : kind;
            b.box = frame;
            b.toDrawing = toDrawing;
            if (kind != TextLayout::Backdrop::Frame) {
                b.aci = m_.backgroundAci;
                b.rgb = m_.backgroundRgb;
            }
            out.push_back(std::move(b));
        }
        for (const Placed& p : placed) {
            // The attachment's h uses the same coding as justify: 0 left, 1 centre, 2 right.
            const int j = p.line->justify >= 0 ? p.line->justify : h;
            const double shift = j == 0 ? 0.0 : j == 1 ? (colWidth - p.line->width) / 2
                                                       : colWidth - p.line->width;
            const double x0 = p.column * (colWidth + m_.gutter) + shift + ax;
            for (const Piece& piece : p.line->pieces) {
                QString shown = piece.text;
                while (shown.endsWith(' ')) shown.chop(1);
                // A piece of spaces alone is not emitted; its width has already moved the pieces
                // after it.
                if (shown.isEmpty()) continue;
                const ReferenceFont& rf = *piece.font;
                const double k = piece.height / rf.capHeight;
                TextLayout l;
                l.lines = QStringList{shown};
                l.font = rf.face;
                const double w = rf.advance(shown);
                l.box = QRectF(0, -rf.capHeight, w, rf.capHeight + rf.descent);
                l.lineSpacing = rf.capHeight * 5 / 3;
                // From font units with y downwards to drawing units with y upwards, hence the
                // negative k. The tangent term moves the tops of the letters to the right for a
                // positive slant.
                const QTransform shape(k * piece.format.widthFactor * piece.format.tracking, 0,
                                       -k * std::tan(piece.format.oblique), -k, 0, 0);
                l.toDrawing = shape *
                              QTransform::fromTranslate(x0 + piece.x,
                                                        p.baseline + piece.rise + ay) *
                              toDrawing;
                l.aci = piece.format.aci;
                l.rgb = piece.format.rgb;
                l.underline = piece.format.underline;
                l.overline = piece.format.overline;
                l.strike = piece.format.strike;
                out.push_back(std::move(l));
            }
        }
        return out;
    }

    const MTextData& m_;
    // May be null; font() then names "txt" as the font file.
    const cad::TextStyleState* style_;
    double wrap_ = 0;
    int justify_ = -1;
    std::vector<Line> lines_;
};

} // namespace

std::vector<MTextRun> parseMTextContents(const QString& s, const MTextFormat& base) {
    return Parser(s, base).run();
}

std::optional<MTextData> readMText(std::span<const cad::RawTag> tags) {
    MTextData m;
    std::optional<double> x, y, dx, dy, angle;
    std::string contents, last;
    bool embedded = false;
    for (const auto& t : tags) {
        // The span therefore has to start after the record's own code 0, or nothing would be read.
        if (t.code == 0) break; // records that follow are not the text's
        // From here on the same codes mean other things, 71 being the column type and no longer
        // the attachment, so they have a switch of their own.
        if (t.code == 101) {
            embedded = true;
            continue;
        }
        if (embedded) {
            // Columns of newer files; the section's points are its own.
            switch (t.code) {
            case 71:
                m.columnType = std::clamp(integer(t.value, 0), 0, 2);
                break;
            case 72:
                m.columnCount = std::clamp(integer(t.value, 1), 1, 1000);
                break;
            case 44:
                if (auto v = real(t.value); v && *v > 0) m.columnWidth = *v;
                break;
            case 45:
                if (auto v = real(t.value); v && *v >= 0) m.gutter = *v;
                break;
            case 46:
                // Zero and negative heights are stored too, to keep the list in step with the
                // columns; place() uses the common height for those.
                if (auto v = real(t.value)) m.columnHeights.push_back(*v);
                break;
            default:
                break;
            }
            continue;
        }
        switch (t.code) {
        case 10:
            x = real(t.value);
            break;
        case 20:
            y = real(t.value);
            break;
        case 11:
            dx = real(t.value);
            break;
        case 21:
            dy = real(t.value);
            break;
        case 40:
            if (auto v = real(t.value); v && *v > 0) m.height = *v;
            break;
        case 41:
            if (auto v = real(t.value); v && *v > 0) m.width = *v;
            break;
        case 46:
            if (auto v = real(t.value); v && *v > 0) m.definedHeight = *v;
            break;
        case 44:
            if (auto v = real(t.value); v && *v > 0 && *v < 100) m.lineSpacing = *v;
            break;
        case 50:
            angle = real(t.value);
            break;
        case 71:
            m.attachment = std::clamp(integer(t.value, 1), 1, 9);
            break;
        case 90:
            m.background = integer(t.value, 0) & (1 | 2 | 16);
            break;
        case 63:
            m.backgroundAci = integer(t.value, -1);
            break;
        case 421: {
            const int v = integer(t.value, -1);
            if (v >= 0) m.backgroundRgb = qRgb((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
            break;
        }
        case 45:
            // A factor below 1 would turn the margin negative and cut into the text.
            if (auto v = real(t.value); v && *v >= 1 && *v <= 5) m.backgroundScale = *v;
            break;
        case 7:
            m.styleName = t.value.str();
            break;
        case 3:
            // Long contents come in several tags of code 3 with the end in code 1. The end is kept
            // apart and joined after the loop, so it comes last wherever its tag stands.
            contents += t.value;
            break;
        case 1:
            last = t.value.str();
            break;
        default:
            break;
        }
    }
    contents += last;
    // x and y are optionals so that a missing coordinate can be told from a 0.
    if (!x || !y || contents.empty()) return std::nullopt;
    m.insertion = {*x, *y, 0};
    // A direction vector wins over the angle: (0, 2) gives a quarter turn. A zero vector has no
    // direction, so the angle then counts.
    if (dx && dy && (*dx != 0 || *dy != 0))
        m.rotation = std::atan2(*dy, *dx);
    else if (angle)
        m.rotation = *angle * kDegree;
    if (m.styleName.empty()) m.styleName = "Standard";
    MTextFormat base;
    base.height = m.height;
    // Parsed after the loop, because the base height has to be known: relative heights such as
    // "\H0.5x;" multiply it.
    m.runs = parseMTextContents(QString::fromStdString(contents), base);
    return m;
}

std::vector<TextLayout> layoutMText(const MTextData& m, const cad::TextStyleState* style) {
    return Layout(m, style).run();
}

} // namespace host
