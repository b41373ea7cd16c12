#include "platform/host/text_layout.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <cmath>
#include <mutex>
#include <string>
#include <unordered_map>

namespace host {

namespace {

constexpr int kReferencePixels = 100;

using FontEntry = ReferenceFont;

QString familyOf(const std::string& fontFile) {
    const QString key = QString::fromStdString(fontFile).toLower();
    // "arial.ttf" -> Arial, when the system has it; shape fonts (.shx) have no
    // system counterpart and keep the default face.
    QString base = key.section('/', -1).section('\\', -1);
    // Multi-line texts name faces without a file.
    if (base.endsWith(".ttf") || base.endsWith(".otf"))
        base.chop(4);
    else if (base.contains('.'))
        return "DejaVu Sans";
    const QStringList families = QFontDatabase::families();
    for (const QString& f : families)
        if (f.compare(base, Qt::CaseInsensitive) == 0) return f;
    return "DejaVu Sans";
}

// The face every layout is measured with; a painting thread makes its own
// from the same values.
QFont referenceFace(const QString& family, bool bold, bool italic) {
    QFont f(family);
    f.setPixelSize(kReferencePixels);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// The face layouts name for a key, made once for the whole program and kept
// to its end: layouts outlive the threads that made them.
const QFont* sharedFace(const std::string& key, const QFont& like) {
    static std::mutex lock;
    static auto* faces = new std::unordered_map<std::string, QFont>;
    const std::lock_guard g(lock);
    auto it = faces->find(key);
    if (it == faces->end())
        it = faces->emplace(key, referenceFace(like.family(), like.bold(), like.italic())).first;
    return &it->second;
}

const FontEntry& fontEntry(const std::string& fontFile, const QString& family = {},
                           bool bold = false, bool italic = false) {
    // Each thread measures with faces of its own, so that texts are laid out
    // by several at once. Node-based: entries stay where they are.
    thread_local std::unordered_map<std::string, FontEntry> cache;
    const std::string key = fontFile + '|' + family.toStdString() + (bold ? "|b" : "|") +
                            (italic ? "i" : "");
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    FontEntry e;
    e.font = referenceFace(family.isEmpty() ? familyOf(fontFile) : familyOf(family.toStdString()),
                           bold, italic);
    e.face = sharedFace(key, e.font);
    e.metrics = QFontMetricsF(e.font);
    const QFontMetricsF& m = e.metrics;
    e.capHeight = m.capHeight() > 0 ? m.capHeight() : 0.72 * kReferencePixels;
    e.descent = m.descent();
    return cache.emplace(key, e).first->second;
}

// Horizontal and vertical parts of the host's alignment values.
enum class HAlign { Left, Center, Right };
enum class VAlign { Baseline, Bottom, Middle, Top };

void splitAlignment(int a, HAlign& h, VAlign& v) {
    h = HAlign::Left;
    v = VAlign::Baseline;
    switch (a) {
    case 1:
        h = HAlign::Center;
        break;
    case 2:
        h = HAlign::Right;
        break;
    case 4:
        h = HAlign::Center, v = VAlign::Middle;
        break;
    default:
        break;
    }
    if (a >= 6 && a <= 14) {
        h = static_cast<HAlign>((a - 6) % 3);
        v = a <= 8 ? VAlign::Top : a <= 11 ? VAlign::Middle : VAlign::Bottom;
    }
}

} // namespace

const ReferenceFont& referenceFont(const std::string& fontFile, const QString& family, bool bold,
                                   bool italic) {
    return fontEntry(fontFile, family, bold, italic);
}

QString displayText(const std::string& raw) {
    QString in = QString::fromStdString(raw);
    if (!in.contains("%%")) return in;
    QString out;
    out.reserve(in.size());
    for (int i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 2 < in.size() && in[i + 1] == '%') {
            const QChar c = in[i + 2].toLower();
            if (c == 'c')
                out += QChar(0x00D8), i += 2;
            else if (c == 'd')
                out += QChar(0x00B0), i += 2;
            else if (c == 'p')
                out += QChar(0x00B1), i += 2;
            else if (c == '%')
                out += '%', i += 2;
            else if (c == 'u' || c == 'o' || c == 'k')
                i += 2;
            else if (c.isDigit()) {
                int j = i + 2, code = 0;
                while (j < in.size() && j < i + 5 && in[j].isDigit())
                    code = code * 10 + in[j++].digitValue();
                out += QChar(code);
                i = j - 1;
            } else
                out += in[i];
        } else {
            out += in[i];
        }
    }
    return out;
}

TextLayout layoutText(const cad::TextData& t, const cad::TextStyleState* style, int mirror) {
    TextLayout l;
    const FontEntry& fe = fontEntry(style ? style->fontFile : std::string("txt"));
    l.font = fe.face;
    l.lines = displayText(t.text).split('\n');
    double width = 0;
    for (const QString& line : l.lines)
        width = std::max(width, fe.advance(line));
    const double cap = fe.capHeight;
    l.lineSpacing = cap * 5.0 / 3.0;
    const double lastBaseline = (l.lines.size() - 1) * l.lineSpacing;
    l.box = QRectF(0, -cap, width, cap + lastBaseline + fe.descent);

    double height = t.height > 0 ? t.height : (style && style->height > 0 ? style->height : 1.0);
    double widthFactor = t.widthFactor * (style && style->width > 0 ? style->width : 1.0);
    if (!(widthFactor > 0)) widthFactor = 1.0;
    double rotation = t.rotation;
    const double oblique =
        t.obliqueAngle != 0 ? t.obliqueAngle : (style ? style->obliqueAngle : 0.0);
    cad::Point anchor = t.alignment ? t.alignmentPoint : t.insertionPoint;
    double k = height / cap;

    HAlign h;
    VAlign v;
    splitAlignment(t.alignment, h, v);
    if ((t.alignment == 3 || t.alignment == 5) && width > 0) {
        // Aligned and fit: the text runs from the insertion to the alignment point.
        const double len = cad::distance(t.insertionPoint, t.alignmentPoint);
        if (len > 0) {
            rotation = std::atan2(t.alignmentPoint.y - t.insertionPoint.y,
                                  t.alignmentPoint.x - t.insertionPoint.x);
            if (t.alignment == 3)
                k = len / (width * widthFactor);
            else
                widthFactor = len / (width * k);
        }
        anchor = t.insertionPoint;
        h = HAlign::Left;
        v = VAlign::Baseline;
    }
    const double ox = h == HAlign::Left ? 0.0 : h == HAlign::Center ? -width / 2 : -width;
    double oy = 0;
    switch (v) {
    case VAlign::Baseline:
        oy = 0;
        break;
    case VAlign::Bottom:
        oy = -(lastBaseline + fe.descent);
        break;
    case VAlign::Middle:
        oy = -(lastBaseline - cap) / 2;
        break;
    case VAlign::Top:
        oy = cap;
        break;
    }
    const double tanOb = std::tan(oblique);
    const QTransform shape(k * widthFactor, 0, -k * tanOb, -k, 0, 0);
    const double c = std::cos(rotation), s = std::sin(rotation);
    const QTransform rot(c, s, -s, c, 0, 0);
    // Mirrored about the alignment point, along and across the text's direction.
    const QTransform flip((mirror & 2) ? -1 : 1, 0, 0, (mirror & 4) ? -1 : 1, 0, 0);
    l.toDrawing = QTransform::fromTranslate(ox, oy) * flip * shape * rot *
                  QTransform::fromTranslate(anchor.x, anchor.y);
    return l;
}

std::array<cad::Point, 4> textCorners(const TextLayout& l) {
    std::array<cad::Point, 4> out;
    const QPointF c[4] = {l.box.bottomLeft(), l.box.bottomRight(), l.box.topRight(),
                          l.box.topLeft()};
    for (int i = 0; i < 4; ++i) {
        const QPointF p = l.toDrawing.map(c[i]);
        out[i] = {p.x(), p.y(), 0};
    }
    return out;
}

const QFont& fontForThisThread(const QFont& f) {
    // Faces share their engine's state between copies: each thread that paints
    // keeps faces of its own, made like the reference ones.
    thread_local std::unordered_map<const QFont*, QFont> own;
    auto it = own.find(&f);
    if (it == own.end()) it = own.emplace(&f, referenceFace(f.family(), f.bold(), f.italic())).first;
    return it->second;
}

} // namespace host
