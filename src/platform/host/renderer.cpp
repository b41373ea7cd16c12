#include "platform/host/renderer.h"
#include "platform/host/worker_pool.h"

#include "platform/cad/dxf_hatch_patterns.h"
#include "platform/host/aci.h"
#include "platform/host/entity_shape.h"
#include "platform/host/text_layout.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QVector>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>
#include <numbers>
#include <optional>
#include <span>
#include <thread>
#include <unordered_map>

namespace host {

namespace {

using cad::Point;
using geom::CircularArc;
using geom::Curve;
using geom::Segment;

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kChordTolerance = 0.25; // pixels an arc's chords may stray
constexpr double kEllipseLimit = 2000;   // above this radius (pixels) circles are drawn as chords
constexpr std::size_t kPatternBudget = 150000; // pattern strokes per hatch before shading

// The cosine and sine of a turn over n, for whole circles of up to that many
// chords: worked out as an arc's own step would be, so the same bits.
constexpr std::size_t kCircleSteps = 1024;
const std::array<std::pair<double, double>, kCircleSteps>& circleSteps() {
    static const auto t = [] {
        std::array<std::pair<double, double>, kCircleSteps> a{};
        for (std::size_t n = 1; n < kCircleSteps; ++n) {
            const double d = kTwoPi / static_cast<double>(n);
            a[n] = {std::cos(d), std::sin(d)};
        }
        return a;
    }();
    return t;
}

// What a nested entity inherits from the block reference it is drawn through.
struct Inherited {
    const cad::LayerState* layer = nullptr; // for entities on layer "0"
    QRgb colour = 0xFFFFFFFF;               // for ByBlock (white, as index 7)
    int opacity = 255;                      // for transparency by block
    std::string linetype = "Continuous";    // for ByBlock
    bool layerZeroVisible = true;
    double scale = 1.0; // of the block transforms so far
};

struct PenKey {
    QRgb colour = 0;
    const std::vector<double>* pattern = nullptr;
    double patternPixels = 0; // pixels per pattern unit
    bool operator==(const PenKey&) const = default;
};

// Liang-Barsky: the part of a segment inside the rectangle.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r) {
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
        } else {
            const double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
    }
    if (t0 > t1) return false;
    const QPointF a0 = a;
    a = a0 + QPointF(dx * t0, dy * t0);
    b = a0 + QPointF(dx * t1, dy * t1);
    return true;
}

// One-pixel lines and dots without smoothing written straight into the image
// the painter paints on, when nothing stands between (no clip, no transform
// but a move by whole pixels, plain opaque colour): the painter's own path
// costs several times more per short line, and a plan is short lines.
class Pixels {
public:
    explicit Pixels(QPainter& p) {
        QPaintDevice* dev = p.device();
        if (!dev || dev->devType() != QInternal::Image || p.hasClipping() ||
            p.testRenderHint(QPainter::Antialiasing) || p.opacity() != 1.0 ||
            p.compositionMode() != QPainter::CompositionMode_SourceOver)
            return;
        auto* img = static_cast<QImage*>(dev);
        if (img->format() != QImage::Format_ARGB32_Premultiplied &&
            img->format() != QImage::Format_RGB32)
            return;
        const QTransform t = p.transform();
        if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) ||
            t.dy() != std::round(t.dy()))
            return;
        bits_ = reinterpret_cast<QRgb*>(img->bits());
        stride_ = img->bytesPerLine() / 4;
        w_ = img->width();
        h_ = img->height();
        dx_ = t.dx();
        dy_ = t.dy();
    }
    bool usable() const { return bits_ != nullptr; }
    void line(QPointF a, QPointF b, QRgb c) {
        a += QPointF(dx_, dy_);
        b += QPointF(dx_, dy_);
        if (!(inside(a) && inside(b)) && !clipSegment(a, b, QRectF(0, 0, w_ - 1e-6, h_ - 1e-6)))
            return;
        int x0 = clampX(a.x()), y0 = clampY(a.y());
        const int x1 = clampX(b.x()), y1 = clampY(b.y());
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        const int ddx = std::abs(x1 - x0), ddy = -std::abs(y1 - y0);
        int err = ddx + ddy;
        for (;;) {
            bits_[static_cast<qsizetype>(y0) * stride_ + x0] = c;
            if (x0 == x1 && y0 == y1) break;
            const int e2 = 2 * err;
            if (e2 >= ddy) err += ddy, x0 += sx;
            if (e2 <= ddx) err += ddx, y0 += sy;
        }
    }
    void dot(QPointF a, QRgb c) {
        const double x = std::floor(a.x() + dx_), y = std::floor(a.y() + dy_);
        if (x >= 0 && y >= 0 && x < w_ && y < h_)
            bits_[static_cast<qsizetype>(y) * stride_ + static_cast<qsizetype>(x)] = c;
    }

private:
    bool inside(QPointF a) const { return a.x() >= 0 && a.y() >= 0 && a.x() < w_ && a.y() < h_; }
    int clampX(double x) const { return std::clamp(static_cast<int>(std::floor(x)), 0, w_ - 1); }
    int clampY(double y) const { return std::clamp(static_cast<int>(std::floor(y)), 0, h_ - 1); }

    QRgb* bits_ = nullptr;
    qsizetype stride_ = 0;
    int w_ = 0, h_ = 0;
    double dx_ = 0, dy_ = 0;
};

QRgb indexColour(int aci) {
    return aciColor(aci).rgb();
}
QRgb layerColour(const cad::LayerState& l) {
    return l.trueColour >= 0 ? 0xFF000000u | static_cast<QRgb>(l.trueColour) : indexColour(l.color);
}

// The colour an entity is drawn in, its opacity in the alpha: a true colour
// over an index; by layer, by block or its own; and so its transparency.
QRgb colourOf(const cad::EntityRecord& r, const cad::LayerState& layer, const Inherited& in) {
    QRgb c = (r.shown & cad::EntityRecord::kTrueColour) ? r.trueColour
             : r.color == 256                           ? layerColour(layer)
             : r.color == 0                             ? in.colour
                                                        : indexColour(r.color);
    const int a = (r.shown & cad::EntityRecord::kOwnTransparency)       ? r.opacity
                  : (r.shown & cad::EntityRecord::kTransparencyByBlock) ? in.opacity
                                                                        : layer.opacity;
    return (c & 0xFFFFFFu) | (static_cast<QRgb>(a) << 24);
}

// How many entities drawing r visits: those inside the blocks it draws through too.
double weightOf(DrawingLookup& look, const cad::EntityRecord& r) {
    const bool nests = r.type == cad::EntityType::BlockReference ||
                       r.type == cad::EntityType::Foreign || drawnByBlock(r);
    const cad::BlockState* def = nests ? look.nestedBlock(r) : nullptr;
    if (!def) return 1;
    double cells = 1;
    if (r.type == cad::EntityType::Foreign)
        if (const auto& m = look.shapes().foreign(r).lattice) cells = m->cells();
    return 1 + cells * look.shapes().block(look, *def).entities;
}

class Pass {
public:
    // `beside`: the part of the view painted, while other threads paint other
    // entities of the same view.
    Pass(QPainter& p, const cad::DocumentState& d, const Viewport& vp, const RenderOptions& o,
         ShapeCache& shapes, const QRectF* beside = nullptr)
        : p_(p), look_(d, &shapes), vp_(vp), view_(vp.transform()), scale_(vp.scale()), opt_(o) {
        const QSizeF s = vp.size();
        clip_ = QRectF(-4, -4, s.width() + 8, s.height() + 8);
        if (beside) clip_ = clip_.intersected(beside->adjusted(-4, -4, 4, 4));
        // The painter starts a dash pattern again where it cuts a line at the
        // image's edge: dashed lines are cut a pixel inside it, here.
        dashClip_ = clip_;
        if (const QPaintDevice* dev = p_.device())
            dashClip_ = clip_.intersected(p_.transform().inverted().mapRect(
                QRectF(1, 1, dev->width() - 2, dev->height() - 2)));
        p_.setBrush(Qt::NoBrush);
    }
    // Whether lines may go straight into the image: the painter as it is now.
    bool direct() const { return pixels_.usable() && plainPen_; }
    ~Pass() {
        flush();
        flushDots();
    }

    // An entity too small to show its shape: one pixel of its colour.
    bool dot(const cad::EntityRecord& r, const cad::LayerState& layer, const QPointF& at) {
        // A reference on a layer switched off may still show part of its block.
        if (layer.frozen || (!layer.on && r.type != cad::EntityType::BlockReference)) return false;
        dotsOf(colourOf(r, layer, Inherited{}) | 0xFF000000u).push_back(at);
        return true;
    }

    // Whether a record is a point drawn as a figure ($PDMODE), which is drawn
    // whole however small its box.
    bool pointFigure(const cad::EntityRecord& r) const {
        return look_.pointMode() != 0 && r.type == cad::EntityType::Foreign &&
               std::get<cad::ForeignData>(r.geometry).dxfName == "POINT";
    }

    void setOverride(const QColor& c) { override_ = c; }

    // Entities inside block references still allowed this frame.
    double remaining() const { return std::max(0.0, opt_.nestedBudget - spent_); }

    // How many entities drawing r visits: those inside the blocks it draws through too.
    double weight(const cad::EntityRecord& r) { return weightOf(look_, r); }

    // Draws r unless its layer hides it; returns whether it was drawn. A block
    // reference or a dimension drawn by a block may visit `allowance` entities
    // inside it (kAccounted: already counted against the frame by its caller).
    // `resolved`: the entity's layer when the caller knows it already.
    // `shape`: its shape as the index keeps it (see SpatialIndex::Item).
    bool entity(const cad::EntityRecord& r, const QTransform* local, const Inherited& in, int depth,
                double allowance, const cad::LayerState* resolved = nullptr, ShapeRef shape = {}) {
        if (r.invisible()) return false;
        const bool onZero = in.layer && r.layer == cad::layerZeroName();
        const cad::LayerState& layer = onZero && in.layer ? *in.layer
                                       : resolved         ? *resolved
                                                          : look_.layer(r.layer);
        // A block reference on a layer switched off still shows what its block
        // holds on other layers; frozen, it shows nothing.
        const ForeignShape* kept = r.type != cad::EntityType::Foreign ? nullptr
                                   : shape.foreign()                  ? shape.foreign()
                                                                      : &look_.shapes().foreign(r);
        const bool isReference =
            r.type == cad::EntityType::BlockReference || (kept && kept->lattice);
        if (onZero ? !in.layerZeroVisible : (layer.frozen || (!layer.on && !isReference)))
            return false;
        const QRgb colour = colourOf(r, layer, in);
        const int kind = linetypeKind(r.linetype);
        const std::string& lt = kind == kByLayer   ? layer.linetype
                                : kind == kByBlock ? in.linetype
                                                   : r.linetype;
        const double ltScale =
            look_.linetypeScale() * (r.linetypeScale > 0 ? r.linetypeScale : 1.0) * in.scale;
        setStyle(colour, lt, ltScale);

        switch (r.type) {
        case cad::EntityType::Line:
        case cad::EntityType::Arc:
        case cad::EntityType::Circle:
            curve(*cad::curveOf(r), local);
            if (linetypeTexts_ && !linetypeTexts_->empty())
                textsAlong(*cad::curveOf(r), local, ltScale / in.scale);
            break;
        case cad::EntityType::Text:
            text(shape.text() ? *shape.text() : look_.shapes().text(look_, r), local);
            break;
        case cad::EntityType::DimAligned:
        case cad::EntityType::DimAngular:
        case cad::EntityType::DimRadial:
        case cad::EntityType::DimDiametric: {
            const PreparedAnnotation& a = look_.shapes().dimension(look_, r);
            if (a.block) {
                dimensionBlock(*a.block, local, layer, colour, lt, in, depth, allowance);
                break;
            }
            for (const auto& c : a.curves)
                curve(c, local);
            for (const auto& f : a.fills)
                fill(f, local);
            for (const auto& t : a.texts)
                text(t, local);
            break;
        }
        case cad::EntityType::Leader: {
            const auto& l = std::get<cad::LeaderData>(r.geometry);
            const LeaderShape shape = leaderShape(l, leaderArrowSize(look_, l));
            for (const auto& c : shape.curves)
                curve(c, local);
            if (shape.arrow) fill({(*shape.arrow)[0], (*shape.arrow)[1], (*shape.arrow)[2]}, local);
            break;
        }
        case cad::EntityType::Hatch:
            hatch(r, local);
            break;
        case cad::EntityType::BlockReference: {
            reference(std::get<cad::BlockReferenceData>(r.geometry), local, layer, colour, lt, in,
                      onZero, depth, allowance);
            attributes(shape.attributes() ? *shape.attributes()
                                          : look_.shapes().attributes(look_, r),
                       local, colour, ltScale);
            break;
        }
        case cad::EntityType::Foreign:
            // A dimension of another program is drawn by the block its file gives it.
            if (drawnByBlock(r)) {
                if (const cad::BlockState* b = look_.shapes().dimension(look_, r).block)
                    dimensionBlock(*b, local, layer, colour, lt, in, depth, allowance);
                break;
            }
            // A definition inside a block shows in no reference.
            if (depth > 0 && std::get<cad::ForeignData>(r.geometry).dxfName == "ATTDEF") break;
            const ForeignShape& s = *kept;
            // Drawn in its own plane: that plane's plan, then where it is drawn.
            QTransform planar;
            const QTransform* place = local;
            if (s.placement) {
                planar = local ? *s.placement * *local : *s.placement;
                place = &planar;
            }
            if (s.lattice) {
                // A reference kept as it came (mirrored, multiple) has its
                // attributes too, each in its own plane, and every cell shows them.
                const auto& attrs = look_.shapes().attributes(look_, r);
                const QTransform plan = s.placement ? *s.placement : QTransform();
                const cad::Point& first = s.lattice->first.insertionPoint;
                const QPointF base = plan.map(QPointF(first.x, first.y));
                const std::function<void(const cad::Point&)> cellAttributes =
                    [&](const cad::Point& at) {
                        const QPointF d = plan.map(QPointF(at.x, at.y)) - base;
                        QTransform moved = QTransform::fromTranslate(d.x(), d.y());
                        if (local) moved *= *local;
                        attributes(attrs, &moved, colour, ltScale);
                    };
                lattice(*s.lattice, place, layer, colour, lt, in, onZero, depth, allowance,
                        attrs.empty() ? nullptr : &cellAttributes);
            }
            if (s.raster)
                if (const QImage* img = look_.shapes().picture(look_, r))
                    picture(*img, *s.raster, place);
            setStyle(colour, lt, ltScale);
            foreign(s, place);
            if (linetypeTexts_ && !linetypeTexts_->empty()) {
                for (const auto& c : s.curves)
                    textsAlong(c, place, ltScale / in.scale);
                for (const auto& pl : s.polylines)
                    textsAlong(pl, place, ltScale / in.scale);
            }
            if (s.mtext)
                for (const auto& piece :
                     s.mtextPieces ? *s.mtextPieces : look_.shapes().mtext(look_, r))
                    text(piece, place);
            break;
        }
        return true;
    }

    static constexpr double kAccounted = std::numeric_limits<double>::infinity();

    // A reference's attributes, in its own coordinates, each on its own layer
    // and in its own colour (by block: the reference's).
    void attributes(const std::vector<PreparedAttribute>& list, const QTransform* local,
                    QRgb colour, double ltScale) {
        for (const auto& a : list) {
            const cad::LayerState& al = look_.layer(a.layer);
            if (al.frozen || !al.on) continue;
            setStyle(a.color == 256 ? layerColour(al)
                     : a.color == 0 ? colour
                                    : indexColour(a.color),
                     "Continuous", ltScale);
            text(a.layout, local);
        }
    }

    // The block of a reference, drawn where the reference puts it; what lies on
    // layer "0" or is by block takes the reference's layer, colour and line type.
    void reference(const cad::BlockReferenceData& ref, const QTransform* local,
                   const cad::LayerState& layer, QRgb colour, const std::string& lt,
                   const Inherited& in, bool onZero, int depth, double allowance) {
        const cad::BlockState* def = look_.block(ref.name);
        if (!def) return;
        QTransform t = blockTransform(ref, *def);
        if (local) t = t * *local;
        Inherited inner;
        inner.layer = &layer;
        inner.colour = colour | 0xFF000000u;
        inner.opacity = qAlpha(colour);
        inner.linetype = lt;
        // A reference on a layer switched off hides only what lies on layer "0".
        inner.layerZeroVisible = onZero ? in.layerZeroVisible : layer.on;
        inner.scale = in.scale * std::sqrt(std::abs(ref.xScale * ref.yScale));
        contents(*def, &t, inner, depth, allowance, colour);
    }

    // The cells of a multiple insert, as the view needs them: those off the
    // view are passed over without a look at their block, one smaller than a
    // dot is a dot, and each takes its share of the allowance as a reference
    // would. Once the allowance is spent, what is left shows as the outline of
    // the whole lattice. `eachCell` is told where each cell drawn is inserted.
    void lattice(const Lattice& m, const QTransform* local, const cad::LayerState& layer,
                 QRgb colour, const std::string& lt, const Inherited& in, bool onZero, int depth,
                 double allowance,
                 const std::function<void(const cad::Point&)>* eachCell = nullptr) {
        if (m.rows == 1 && m.columns == 1) {
            reference(m.first, local, layer, colour, lt, in, onZero, depth, allowance);
            if (eachCell) (*eachCell)(m.first.insertionPoint);
            return;
        }
        const cad::BlockState* def = look_.block(m.first.name);
        if (!def || depth >= kMaxBlockDepth ||
            std::find(chain_.begin(), chain_.end(), def) != chain_.end())
            return;
        const BlockSummary& summary = look_.shapes().block(look_, *def);
        if (!summary.extents) return;
        const QTransform toView = local ? *local * view_ : view_;
        const auto boxOf = [&](const cad::BlockReferenceData& ref) {
            const cad::Box& e = *summary.extents;
            return (blockTransform(ref, *def) * toView)
                .map(QPolygonF(QRectF(QPointF(e.min.x, e.min.y), QPointF(e.max.x, e.max.y))))
                .boundingRect();
        };
        const QRectF first = boxOf(m.first);
        const QPointF o = toView.map(QPointF(0, 0));
        const cad::Point rs = m.rowStep(), cs = m.columnStep();
        const QPointF r = toView.map(QPointF(rs.x, rs.y)) - o,
                      c = toView.map(QPointF(cs.x, cs.y)) - o;
        const double before = spent_;
        cad::BlockReferenceData cell = m.first; // moved from cell to cell, its name held once
        const auto outlineRest = [&] {
            QPolygonF corners;
            for (const auto& ref : {m.cell(0, 0), m.cell(0, m.columns - 1),
                                    m.cell(m.rows - 1, m.columns - 1), m.cell(m.rows - 1, 0)}) {
                const QRectF b = boxOf(ref);
                corners << b.center();
            }
            corners << corners.front();
            outline(corners);
        };
        m.forEachCellIn(
            cad::Box{{first.left(), first.top(), 0}, {first.right(), first.bottom(), 0}},
            {r.x(), r.y(), 0}, {c.x(), c.y(), 0},
            cad::Box{{clip_.left(), clip_.top(), 0}, {clip_.right(), clip_.bottom(), 0}},
            [&](int i, int j) {
                const double left =
                    allowance == kAccounted ? kAccounted : allowance - (spent_ - before);
                if (left < 1 || late()) {
                    outlineRest();
                    return false;
                }
                const QPointF at = first.center() + i * r + j * c;
                if (first.width() < opt_.dotPixels && first.height() < opt_.dotPixels) {
                    dotsOf(override_.isValid() ? override_.rgb() : colour | 0xFF000000u)
                        .push_back(at);
                    spent_ += 1;
                    return true;
                }
                cell.insertionPoint = m.cellPoint(i, j);
                reference(cell, local, layer, colour, lt, in, onZero, depth, left);
                if (eachCell) (*eachCell)(cell.insertionPoint);
                spent_ += 1;
                return true;
            });
    }

    // A dimension drawn by its block, whose entities take the dimension's layer,
    // colour and line type.
    void dimensionBlock(const cad::BlockState& b, const QTransform* local,
                        const cad::LayerState& layer, QRgb colour, const std::string& lt,
                        const Inherited& in, int depth, double allowance) {
        Inherited inner;
        inner.layer = &layer;
        inner.colour = colour | 0xFF000000u;
        inner.opacity = qAlpha(colour);
        inner.linetype = lt;
        inner.scale = in.scale;
        contents(b, local, inner, depth, allowance, colour);
    }

    void flush() {
        if (lines_.isEmpty()) return;
        if (direct()) {
            const QRgb c = lineColour_ | 0xff000000u;
            for (const QLineF& l : lines_)
                pixels_.line(l.p1(), l.p2(), c);
        } else {
            applyPen();
            p_.drawLines(lines_);
        }
        lines_.clear();
    }

    void flushDots() {
        if (dots_.empty()) return;
        if (pixels_.usable()) {
            for (const auto& [rgb, pts] : dots_)
                for (const QPointF& q : pts)
                    pixels_.dot(q, rgb | 0xff000000u);
            dots_.clear();
            lastDots_ = 0;
            return;
        }
        p_.save();
        p_.setRenderHint(QPainter::Antialiasing, false);
        for (const auto& [rgb, pts] : dots_) {
            p_.setPen(QPen(QColor::fromRgb(rgb), 0));
            p_.drawPoints(pts);
        }
        p_.restore();
        dots_.clear();
        lastDots_ = 0;
    }

    // Whether a record's line type is its layer's, its block's or its own;
    // nearly every record names the same one, asked once per run.
    static constexpr int kOwn = 0, kByLayer = 1, kByBlock = 2;
    int linetypeKind(const cad::Name& lt) {
        if (&lt.str() != kindOfLinetype_) {
            kindOfLinetype_ = &lt.str();
            lastLinetypeKind_ = cad::equalsNoCase(lt, "ByLayer")   ? kByLayer
                                : cad::equalsNoCase(lt, "ByBlock") ? kByBlock
                                                                   : kOwn;
        }
        return lastLinetypeKind_;
    }

    // The dots of one colour: a drawing uses few colours, so a short list,
    // with the last one asked for tried first.
    QPolygonF& dotsOf(QRgb rgb) {
        if (lastDots_ < dots_.size() && dots_[lastDots_].first == rgb)
            return dots_[lastDots_].second;
        for (std::size_t i = 0; i < dots_.size(); ++i)
            if (dots_[i].first == rgb) {
                lastDots_ = i;
                return dots_[i].second;
            }
        lastDots_ = dots_.size();
        dots_.emplace_back(rgb, QPolygonF());
        return dots_.back().second;
    }

private:
    // ---- nested blocks ----------------------------------------------------------------
    // The entities of a definition drawn through a reference or a dimension: nothing
    // when off screen or inside itself (a damaged file), a mark when smaller than
    // a dot, the whole when the frame can afford it. Otherwise its own entities,
    // and the references it holds in their order, each with what the earlier ones
    // left; one that cannot visit its own entities once shows its outline. So
    // the first parts keep their detail, the rest their place, and the work stays
    // bounded by the frame's budget however deep and wide the nesting.
    void contents(const cad::BlockState& def, const QTransform* t, const Inherited& inner,
                  int depth, double allowance, QRgb colour) {
        if (depth >= kMaxBlockDepth ||
            std::find(chain_.begin(), chain_.end(), &def) != chain_.end())
            return;
        const BlockSummary& summary = look_.shapes().block(look_, def);
        if (!summary.extents) return;
        const cad::Box& e = *summary.extents;
        const QPolygonF corners =
            (t ? *t * view_ : view_)
                .map(QPolygonF(QRectF(QPointF(e.min.x, e.min.y), QPointF(e.max.x, e.max.y))));
        const QRectF shown = corners.boundingRect();
        if (!shown.intersects(clip_)) return;
        if (shown.width() < opt_.dotPixels && shown.height() < opt_.dotPixels) {
            dotsOf(override_.isValid() ? override_.rgb() : colour | 0xFF000000u)
                .push_back(shown.center());
            return;
        }
        if (late()) {
            outline(corners);
            return;
        }
        const bool whole = summary.entities <= allowance;
        double simple = 0, nested = 0;
        if (!whole)
            def.forEach([&](const std::shared_ptr<cad::EntityRecord>& r) {
                (look_.nestedBlock(*r) ? nested : simple) += 1;
            });
        if (!whole && allowance < simple + nested) {
            outline(corners);
            return;
        }
        if (allowance != kAccounted) spent_ += whole ? summary.entities : simple + nested;
        double left = whole ? kAccounted : allowance - simple - nested;
        chain_.push_back(&def);
        std::size_t n = 0;
        def.forEach([&](const std::shared_ptr<cad::EntityRecord>& r) {
            const ShapeRef shape = n < summary.shapes.size() ? summary.shapes[n] : ShapeRef();
            if (++n % 256 == 0 && late()) return; // the rest of a large definition waits
            const double before = spent_;
            entity(*r, t, inner, depth + 1, whole ? kAccounted : std::max(left, 0.0), nullptr,
                   shape);
            if (!whole) left -= spent_ - before;
        });
        chain_.pop_back();
    }

    void outline(const QPolygonF& corners) {
        spent_ += 1;
        for (int i = 0; i + 1 < corners.size(); ++i)
            line(corners[i], corners[i + 1]);
    }

    // Past the frame's time for nested blocks (large ones on screen cost pixels,
    // not only entities), what is left of them is drawn as outlines.
    bool late() {
        if (!late_ && std::chrono::steady_clock::now() > deadline_) late_ = true;
        return late_;
    }

    // ---- pens --------------------------------------------------------------------
    // The pen is only worked out here; the painter gets it when it draws with
    // it (applyPen): lines that go straight into the image never need it.
    void setStyle(QRgb colour, const std::string& linetype, double ltScale) {
        PenKey key;
        key.colour = override_.isValid() ? override_.rgb() : colour;
        const std::vector<double>& pattern =
            override_.isValid() ? highlightPattern() : patternOf(linetype);
        linetypeTexts_ = override_.isValid() ? nullptr : &lastLinetypeLook_->texts;
        if (!pattern.empty()) {
            key.pattern = &pattern;
            key.patternPixels = override_.isValid() ? 1.0 : ltScale * scale_;
        }
        if (penSet_ && key == pen_) return;
        flush();
        pen_ = key;
        penSet_ = true;
        dashes_ = key.pattern ? dashesOf(key) : QVector<qreal>();
        lineColour_ = key.colour;
        plainPen_ = plain();
        penDirty_ = true;
        brush_ = QColor::fromRgba(key.colour);
    }

    // The pattern in pixels; none when too fine to see (drawn continuous).
    static QVector<qreal> dashesOf(const PenKey& key) {
        QVector<qreal> dashes;
        bool visible = true;
        double period = 0;
        double owed = 0; // pixels a dot took from the gaps after it, so the period holds
        for (double v : *key.pattern) {
            double px = std::abs(v) * key.patternPixels;
            if (v >= 0 && px < 1) { // a dot, or a dash shorter than a pixel
                owed += 1 - px;
                px = 1;
            } else if (v < 0 && owed > 0) {
                const double taken = std::min(owed, px / 2);
                px -= taken;
                owed -= taken;
            }
            const bool dash = v >= 0;
            if ((dashes.size() % 2 == 0) != dash) {
                if (dashes.isEmpty())
                    dashes.push_back(0.0); // starts with a gap
                else {
                    dashes.back() += px;
                    continue;
                }
            }
            dashes.push_back(px);
            period += px;
        }
        if (dashes.size() % 2) dashes.push_back(0.0);
        for (int i = 1; i < dashes.size(); i += 2)
            if (dashes[i] < 1.5) visible = false;
        if (!visible || period >= 1e5) dashes.clear();
        return dashes;
    }

    // Continuous and opaque: lines may go straight into the image.
    bool plain() const { return dashes_.isEmpty() && qAlpha(lineColour_) == 255; }

    void applyPen() {
        if (!penDirty_) return;
        QPen pen(QColor::fromRgba(lineColour_), 0);
        pen.setCapStyle(Qt::FlatCap);
        if (!dashes_.isEmpty()) pen.setDashPattern(dashes_);
        p_.setPen(pen);
        penDirty_ = false;
    }

    // Entities come in runs on one line type: the last one's pattern is kept.
    const std::vector<double>& patternOf(const std::string& linetype) {
        if (!lastLinetypeLook_ || linetype != lastLinetype_) {
            lastLinetype_ = linetype;
            lastLinetypeLook_ = &look_.linetype(linetype);
        }
        return lastLinetypeLook_->pattern;
    }

    static const std::vector<double>& highlightPattern() {
        static const std::vector<double> p{5, -3};
        return p;
    }

    // ---- primitives in drawing units --------------------------------------------------
    QPointF screen(const Point& p, const QTransform* local) const {
        QPointF q(p.x, p.y);
        if (local) q = local->map(q);
        return view_.map(q);
    }

    void line(QPointF a, QPointF b) {
        if ((a.x() < clip_.left() && b.x() < clip_.left()) ||
            (a.x() > clip_.right() && b.x() > clip_.right()) ||
            (a.y() < clip_.top() && b.y() < clip_.top()) ||
            (a.y() > clip_.bottom() && b.y() > clip_.bottom()))
            return;
        // Far-away ends would overflow the rasteriser's fixed-point coordinates.
        if (std::max({std::abs(a.x()), std::abs(a.y()), std::abs(b.x()), std::abs(b.y())}) > 1e5 &&
            !clipSegment(a, b, clip_))
            return;
        if (pen_.pattern) {
            // Dashed lines go one by one so that each starts its pattern at its
            // start: the painter would start it where it cuts a line at the
            // view's edge, and the dashes would move as the view pans.
            const QPointF from = a;
            if (!clipSegment(a, b, dashClip_)) return;
            applyPen();
            const double offset = QLineF(from, a).length();
            if (offset != p_.pen().dashOffset()) {
                QPen pen = p_.pen();
                pen.setDashOffset(offset);
                p_.setPen(pen);
            }
            p_.drawLine(a, b);
            return;
        }
        lines_.push_back(QLineF(a, b));
        // Painted in batches as they come, so that the frame's clock sees their cost.
        if (lines_.size() >= 4096) flush();
    }

    void curve(const Curve& c, const QTransform* local) {
        if (local) {
            std::vector<Curve> mapped;
            mapCurve(c, *local, mapped);
            for (const auto& m : mapped)
                curve(m, nullptr);
            return;
        }
        if (auto s = std::get_if<Segment>(&c)) {
            line(screen(s->start, nullptr), screen(s->end, nullptr));
            return;
        }
        arc(std::get<CircularArc>(c));
    }

    void arc(const CircularArc& a) {
        const QPointF c = view_.map(QPointF(a.center.x, a.center.y));
        const double r = a.radius * scale_;
        if (!(r > 0) || !std::isfinite(r)) return;
        if (!QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r).intersects(clip_)) return;
        if (r < 0.5) {
            line(c, c + QPointF(0.5, 0));
            return;
        }
        const double sweep = geom::sweep(a);
        const double start = a.fullCircle ? 0.0 : a.startAngle;
        // A whole circle goes as chords too when they go straight into the image.
        if (a.fullCircle && r <= kEllipseLimit && !pen_.pattern && !direct()) {
            flush();
            applyPen();
            p_.drawEllipse(c, r, r);
            return;
        }
        if (r <= kEllipseLimit) {
            chords(c, r, start, start + sweep, start, start + sweep);
            return;
        }
        // A large arc: only the part that can be in view is drawn.
        if (clip_.contains(c)) {
            double far = 0;
            for (const QPointF& k :
                 {clip_.topLeft(), clip_.topRight(), clip_.bottomLeft(), clip_.bottomRight()})
                far = std::max(far, std::hypot(k.x() - c.x(), k.y() - c.y()));
            if (r <= far) chords(c, r, start, start + sweep, start, start + sweep);
            return;
        }
        // Drawing angles of the view's corners seen from the centre (screen Y
        // points down, so they are negated); they span less than half a turn.
        const QPointF corners[4] = {clip_.topLeft(), clip_.topRight(), clip_.bottomLeft(),
                                    clip_.bottomRight()};
        const double ref = -std::atan2(corners[0].y() - c.y(), corners[0].x() - c.x());
        double lo = 0, hi = 0;
        for (const QPointF& k : corners) {
            double d = -std::atan2(k.y() - c.y(), k.x() - c.x()) - ref;
            while (d > std::numbers::pi)
                d -= kTwoPi;
            while (d < -std::numbers::pi)
                d += kTwoPi;
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        // The visible range, brought next to the arc's start, against the arc.
        double w0 = ref + lo, w1 = ref + hi;
        while (w0 > start)
            w0 -= kTwoPi, w1 -= kTwoPi;
        for (int k = 0; k < 3; ++k, w0 += kTwoPi, w1 += kTwoPi) {
            const double s0 = std::max(w0, start), s1 = std::min(w1, start + sweep);
            if (s0 < s1) chords(c, r, start, start + sweep, s0, s1);
        }
    }

    // The arc from a0 to a1 as chords, those between `from` and `to` drawn: the
    // chords are the arc's own whatever part of it is in view.
    void chords(QPointF c, double r, double a0, double a1, double from, double to) {
        // The angle of a chord that strays the tolerance: 2 acos(1 - q), by its
        // series where q is small (most arcs), which costs no arc cosine.
        const double q = kChordTolerance / r;
        const double step =
            q < 0.5 ? 2 * std::sqrt(2 * q) * (1 + q * (1.0 / 12 + q * (3.0 / 160 + q * 5.0 / 896)))
                    : 2 * std::acos(std::max(-1.0, 1 - q));
        const int n = pieceCount(std::ceil((a1 - a0) / std::max(step, 1e-9)), 1, 20000);
        const double d = (a1 - a0) / n;
        const int first = std::clamp(static_cast<int>(std::floor((from - a0) / d)), 0, n);
        const int last = std::clamp(static_cast<int>(std::ceil((to - a0) / d)), first, n);
        QPolygonF& poly = chordPoints_; // its room kept from arc to arc
        poly.resize(0);
        poly.reserve(last - first + 1);
        // Each point the last one turned by the step: one sine and cosine per arc.
        // A whole circle's step is a turn over a whole number, kept in a table;
        // arcs of one size come in runs, so the last arc's step is kept too.
        double cd, sd;
        if (a0 == 0 && a1 == kTwoPi && n < static_cast<int>(kCircleSteps)) {
            const auto& s = circleSteps()[n];
            cd = s.first;
            sd = s.second;
        } else {
            if (d != lastStep_) {
                lastStep_ = d;
                lastStepCos_ = std::cos(d);
                lastStepSin_ = std::sin(d);
            }
            cd = lastStepCos_;
            sd = lastStepSin_;
        }
        const double from0 = a0 + first * d;
        double x = 1, y = 0;
        if (from0 != 0) x = std::cos(from0), y = std::sin(from0);
        for (int i = first; i <= last; ++i) {
            poly.push_back(QPointF(c.x() + r * x, c.y() - r * y));
            const double nx = x * cd - y * sd;
            y = x * sd + y * cd;
            x = nx;
        }
        strokes(poly);
    }

    // A polyline: as lines batched with the others when they go straight into
    // the image (the same pixels), else in one call.
    void strokes(const QPolygonF& poly) {
        if (direct()) {
            for (qsizetype i = 0; i + 1 < poly.size(); ++i)
                line(poly[i], poly[i + 1]);
            return;
        }
        flush();
        applyPen();
        p_.drawPolyline(poly);
    }

    // The points on screen; none when there are fewer than `least` or they lie off the view.
    QPolygonF onScreen(const std::vector<Point>& pts, const QTransform* local, std::size_t least) {
        QPolygonF poly;
        if (pts.size() < least) return poly;
        poly.reserve(static_cast<int>(pts.size()));
        for (const Point& p : pts)
            poly.push_back(screen(p, local));
        if (!poly.boundingRect().intersects(clip_)) poly.clear();
        return poly;
    }

    void polyline(const std::vector<Point>& pts, const QTransform* local) {
        const QPolygonF poly = onScreen(pts, local, 2);
        if (poly.isEmpty()) return;
        strokes(poly);
    }

    void fill(const std::vector<Point>& pts, const QTransform* local) {
        const QPolygonF poly = onScreen(pts, local, 3);
        if (poly.isEmpty()) return;
        flush();
        applyPen();
        p_.setBrush(brush_);
        p_.drawPolygon(poly);
        p_.setBrush(Qt::NoBrush);
    }

    void text(const TextLayout& l, const QTransform* local) {
        if (l.backdrop != TextLayout::Backdrop::None) {
            backdrop(l, local);
            return;
        }
        if (l.empty()) return;
        QTransform full = l.toDrawing;
        if (local) full = full * *local;
        full = full * view_;
        const QRectF shown = full.mapRect(l.box);
        if (!shown.intersects(clip_)) return;
        const double cap = -l.box.top() - 0.0;
        const QPointF base = full.map(QPointF(0, 0));
        const double heightPx = QLineF(base, full.map(QPointF(0, -cap))).length();
        if (heightPx > 20000) return; // one character fills many screens
        // A colour of its own (a multi-line text's code), unless everything is marked.
        const bool ownColour = !override_.isValid() && (l.rgb || (l.aci >= 1 && l.aci <= 255));
        const QRgb colourBefore = lineColour_;
        const QVector<qreal> dashesBefore = dashes_;
        if (ownColour) {
            flush();
            lineColour_ = l.rgb ? *l.rgb : aciColor(l.aci).rgb();
            dashes_.clear();
            plainPen_ = true;
            penDirty_ = true;
        }
        if (heightPx < opt_.greekPixels) {
            // Unreadable at this zoom: a stroke where the characters are.
            for (int i = 0; i < l.lines.size(); ++i) {
                const double y = i * l.lineSpacing - cap / 2;
                line(full.map(QPointF(l.box.left(), y)), full.map(QPointF(l.box.right(), y)));
            }
        } else {
            flush();
            applyPen();
            p_.save();
            p_.setTransform(full, true);
            p_.setFont(fontForThisThread(*l.font));
            for (int i = 0; i < l.lines.size(); ++i)
                p_.drawText(QPointF(0, i * l.lineSpacing), l.lines[i]);
            p_.restore();
            // Underline, overline and strike-through, in the text's frame.
            for (int i = 0; i < l.lines.size(); ++i) {
                const double y0 = i * l.lineSpacing;
                for (auto [on, y] :
                     {std::pair{l.underline, y0 + 0.2 * cap}, std::pair{l.overline, y0 - 1.2 * cap},
                      std::pair{l.strike, y0 - 0.5 * cap}})
                    if (on)
                        line(full.map(QPointF(l.box.left(), y)),
                             full.map(QPointF(l.box.right(), y)));
            }
        }
        if (ownColour) {
            flush();
            lineColour_ = colourBefore;
            dashes_ = dashesBefore;
            plainPen_ = plain();
            penDirty_ = true;
        }
    }

    // A multi-line text's background, filled over what was drawn before it,
    // or its frame; marked, only its outline shows.
    void backdrop(const TextLayout& l, const QTransform* local) {
        QTransform full = l.toDrawing;
        if (local) full = full * *local;
        const QPolygonF poly = (full * view_).map(QPolygonF(l.box));
        if (!poly.boundingRect().intersects(clip_)) return;
        flush();
        flushDots();
        if (l.backdrop == TextLayout::Backdrop::Frame || override_.isValid()) {
            for (qsizetype i = 0; i + 1 < poly.size(); ++i)
                line(poly[i], poly[i + 1]);
            return;
        }
        const QColor c = l.backdrop == TextLayout::Backdrop::View ? opt_.background
                         : l.rgb                                  ? QColor::fromRgb(*l.rgb)
                         : l.aci >= 1 && l.aci <= 255             ? aciColor(l.aci)
                                                                  : brush_;
        p_.save();
        p_.setPen(Qt::NoPen);
        p_.setBrush(c);
        p_.drawPolygon(poly);
        p_.restore();
    }

    void hatch(const cad::EntityRecord& r, const QTransform* local) {
        hatch(cad::geometryAs<cad::HatchData>(r.geometry), look_.shapes().hatch(r), local);
    }

    void hatch(const cad::HatchData& h, const std::vector<std::vector<geom::Curve>>& loops,
               const QTransform* local) {
        if (loops.empty()) return;
        double localScale = 1.0;
        if (local) localScale = std::sqrt(std::abs(local->determinant()));
        const double tol = kChordTolerance / (scale_ * std::max(localScale, 1e-12));
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        std::optional<cad::Box> box; // of the loops, in the hatch's own units
        for (const auto& loop : loops) {
            const auto pts = flatten(loop, tol);
            if (pts.size() < 3) continue;
            QPolygonF poly;
            for (const Point& p : pts) {
                poly.push_back(screen(p, local));
                if (!box)
                    box = cad::Box{p, p};
                else
                    box->include(p);
            }
            path.addPolygon(poly);
            path.closeSubpath();
        }
        if (!box || !path.boundingRect().intersects(clip_)) return;
        flush();
        std::vector<cad::dxf::PatternLine> families;
        if (cad::upper(h.patternName) == "SOLID") {
            p_.fillPath(path, brush_);
            return;
        }
        const double scale = h.patternScale > 0 ? h.patternScale : 1.0;
        families = cad::dxf::patternLines(h.patternName, scale, h.patternAngle, look_.metric());
        // A pattern this window does not know is shown with plain diagonal lines.
        if (families.empty() || h.patternType == 0)
            families = cad::dxf::patternLines("ANSI31", scale, h.patternAngle, look_.metric());
        if (!local) {
            // Only the part in view needs pattern strokes.
            const cad::Box v = vp_.visibleBox();
            box->min.x = std::max(box->min.x, v.min.x);
            box->min.y = std::max(box->min.y, v.min.y);
            box->max.x = std::min(box->max.x, v.max.x);
            box->max.y = std::min(box->max.y, v.max.y);
            if (box->min.x > box->max.x || box->min.y > box->max.y) return;
        }
        const double pixelsPerUnit = scale_ * localScale;
        QVector<QLineF> strokes;
        bool dense = false;
        for (const cad::dxf::PatternLine& pl : families) {
            const double ux = std::cos(pl.angle), uy = std::sin(pl.angle), vx = -uy, vy = ux;
            // Offsets of the next line across and along the family.
            const double across = pl.offset.x * vx + pl.offset.y * vy;
            const double along = pl.offset.x * ux + pl.offset.y * uy;
            const double step = std::abs(across);
            if (step * pixelsPerUnit < 2.0) {
                dense = true;
                break;
            }
            double vmin = 1e300, vmax = -1e300, umin = 1e300, umax = -1e300;
            for (const Point& k : {box->min, box->max, Point{box->min.x, box->max.y, 0},
                                   Point{box->max.x, box->min.y, 0}}) {
                vmin = std::min(vmin, k.x * vx + k.y * vy);
                vmax = std::max(vmax, k.x * vx + k.y * vy);
                umin = std::min(umin, k.x * ux + k.y * uy);
                umax = std::max(umax, k.x * ux + k.y * uy);
            }
            const double ov = pl.base.x * vx + pl.base.y * vy, ou = pl.base.x * ux + pl.base.y * uy;
            // Line n lies at ov + n*across; n runs over the lines that meet the box.
            const double a = (vmin - ov) / across, b = (vmax - ov) / across;
            const double nFirst = std::ceil(std::min(a, b)), nLast = std::floor(std::max(a, b));
            double period = 0;
            for (double d : pl.dashes)
                period += std::abs(d);
            for (double n = nFirst; n <= nLast; ++n) {
                const double v = ov + n * across;
                auto at = [&](double u) { return Point{u * ux + v * vx, u * uy + v * vy, 0}; };
                if (pl.dashes.empty() || period <= 0) {
                    strokes.push_back(QLineF(screen(at(umin), local), screen(at(umax), local)));
                } else {
                    const double ub = ou + n * along;
                    double u = ub + std::floor((umin - ub) / period) * period;
                    while (u < umax) {
                        for (double d : pl.dashes) {
                            if (d >= 0) {
                                const double e = d == 0 ? u + 1.0 / pixelsPerUnit : u + d;
                                strokes.push_back(
                                    QLineF(screen(at(u), local), screen(at(e), local)));
                            }
                            u += std::abs(d);
                        }
                        if (static_cast<std::size_t>(strokes.size()) > kPatternBudget) break;
                    }
                }
                if (static_cast<std::size_t>(strokes.size()) > kPatternBudget) {
                    dense = true;
                    break;
                }
            }
            if (dense) break;
        }
        if (dense) {
            // Lines closer than the eye can part: a shade of the hatch's colour.
            QColor shade = brush_;
            shade.setAlpha(110 * brush_.alpha() / 255);
            p_.fillPath(path, shade);
            return;
        }
        applyPen();
        p_.save();
        p_.setClipPath(path, Qt::IntersectClip);
        QPen pen = p_.pen();
        pen.setStyle(Qt::SolidLine);
        p_.setPen(pen);
        p_.drawLines(strokes);
        p_.restore();
    }

    // The texts of a complex line type along a curve, `k` its line type scale
    // in the curve's own units: each at the end of its element, as the pattern
    // repeats from the curve's start. Those too small to read are left out.
    void textsAlong(const Curve& c, const QTransform* local, double k) {
        if (auto s = std::get_if<Segment>(&c)) {
            textsAlong(std::vector<Point>{s->start, s->end}, local, k);
            return;
        }
        const auto& a = std::get<CircularArc>(c);
        const double start = a.fullCircle ? 0.0 : a.startAngle;
        const double length = a.radius * geom::sweep(a);
        textsAlong(length, 0, length, local, k, [&](double s) {
            const double t = start + s / a.radius;
            return std::pair{
                Point{a.center.x + a.radius * std::cos(t), a.center.y + a.radius * std::sin(t), 0},
                t + std::numbers::pi / 2};
        });
    }
    // Along a chain of points the pattern runs on from one piece to the next.
    void textsAlong(const std::vector<Point>& pts, const QTransform* local, double k) {
        double done = 0;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const Point a = pts[i], b = pts[i + 1];
            const double length = cad::distance(a, b);
            if (!(length > 0) || !std::isfinite(length)) continue;
            // Only the part of the piece in view.
            QPointF sa = screen(a, local), sb = screen(b, local);
            const QPointF s0 = sa;
            if (clipSegment(sa, sb, clip_.adjusted(-200, -200, 200, 200))) {
                const double full = QLineF(s0, screen(b, local)).length();
                const double from = full > 0 ? QLineF(s0, sa).length() / full * length : 0;
                const double to = full > 0 ? QLineF(s0, sb).length() / full * length : length;
                const double angle = std::atan2(b.y - a.y, b.x - a.x);
                textsAlong(
                    length, from, to, local, k,
                    [&](double s) {
                        return std::pair{Point{a.x + (b.x - a.x) * s / length,
                                               a.y + (b.y - a.y) * s / length, 0},
                                         angle};
                    },
                    done);
            }
            done += length;
        }
    }
    // `at(s)`: the point `s` along a piece `length` long and the direction
    // there; `done`: how much of the pattern ran before the piece.
    template <class At>
    void textsAlong(double length, double from, double to, const QTransform* local, double k,
                    At&& at, double done = 0) {
        const auto& look = *lastLinetypeLook_;
        const double period = look.period * k;
        const double localScale = local ? std::sqrt(std::abs(local->determinant())) : 1.0;
        if (!(period > 0) || !std::isfinite(period)) return;
        for (const auto& t : look.texts) {
            if (t.height * k * localScale * scale_ < opt_.greekPixels) continue;
            const double first = std::floor((done + from - t.at * k) / period);
            const double last = std::ceil((done + to - t.at * k) / period);
            if (last - first > 4096) continue; // more than a view can show
            for (double n = first; n <= last; ++n) {
                const double s = n * period + t.at * k - done;
                if (s < 0 || s > length) continue;
                const auto [p, dir] = at(s);
                const double c = std::cos(dir), sn = std::sin(dir);
                const Point q{p.x + (t.dx * c - t.dy * sn) * k, p.y + (t.dx * sn + t.dy * c) * k,
                              0};
                TextLayout placed = t.layout;
                placed.toDrawing = t.layout.toDrawing * QTransform::fromScale(k, k);
                const double angle = t.absolute ? t.rotation : dir + t.rotation;
                // Along the line, a text reads upright (as the standard line
                // types ask, U=): one that would read upside down turns about
                // its middle.
                if (!t.absolute && std::cos(angle) < -1e-9) {
                    const QPointF m = placed.toDrawing.mapRect(t.layout.box).center();
                    placed.toDrawing =
                        placed.toDrawing * QTransform::fromTranslate(-m.x(), -m.y()) *
                        QTransform().rotate(180) * QTransform::fromTranslate(m.x(), m.y());
                }
                placed.toDrawing = placed.toDrawing * QTransform().rotateRadians(angle) *
                                   QTransform::fromTranslate(q.x, q.y);
                text(placed, local);
            }
        }
    }

    // A wipeout hides what was drawn before it; marked, only its outline shows.
    void mask(const std::vector<Point>& pts, const QTransform* local) {
        QPolygonF poly = onScreen(pts, local, 3);
        if (poly.isEmpty()) return;
        flush();
        flushDots(); // those too small to draw whole came before it too
        if (override_.isValid()) {
            poly.push_back(poly.front());
            applyPen();
            p_.drawPolyline(poly);
            return;
        }
        p_.save();
        p_.setPen(Qt::NoPen);
        p_.setBrush(opt_.background);
        p_.drawPolygon(poly);
        p_.restore();
    }

    // The part of a construction line or ray that crosses the view.
    void infinite(const InfiniteLine& l, const QTransform* local) {
        const QPointF a = screen(l.base, local);
        const QPointF b = screen({l.base.x + l.direction.x, l.base.y + l.direction.y, 0}, local);
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0)) return;
        double t0 = l.ray ? 0.0 : -std::numeric_limits<double>::infinity();
        double t1 = std::numeric_limits<double>::infinity();
        auto slab = [&](double p, double d, double lo, double hi) {
            if (d == 0) return p >= lo && p <= hi;
            double ta = (lo - p) / d, tb = (hi - p) / d;
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            return t0 <= t1;
        };
        if (!slab(a.x(), dx, clip_.left(), clip_.right()) ||
            !slab(a.y(), dy, clip_.top(), clip_.bottom()))
            return;
        line(a + QPointF(dx * t0, dy * t0), a + QPointF(dx * t1, dy * t1));
    }

    // An image's picture over the rectangle its placement gives.
    void picture(const QImage& img, const RasterPlacement& rp, const QTransform* local) {
        if (img.isNull() || override_.isValid()) return;
        const QTransform toDrawing(rp.u.x, rp.u.y, -rp.v.x, -rp.v.y,
                                   rp.insertion.x + rp.height * rp.v.x,
                                   rp.insertion.y + rp.height * rp.v.y);
        QTransform full =
            QTransform::fromScale(rp.width / img.width(), rp.height / img.height()) * toDrawing;
        if (local) full = full * *local;
        full = full * view_;
        if (!full.mapRect(QRectF(img.rect())).intersects(clip_)) return;
        flush();
        p_.save();
        p_.setTransform(full, true);
        p_.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p_.drawImage(QPointF(0, 0), img);
        p_.restore();
    }

    // A point as the drawing's $PDMODE and $PDSIZE show it.
    void point(const Point& at, const QTransform* local) {
        const QPointF q = screen(at, local);
        const int mode = look_.pointMode();
        const int figure = mode & 7;
        if (figure == 0) {
            line(q - QPointF(1, 0), q + QPointF(1, 0));
            line(q - QPointF(0, 1), q + QPointF(0, 1));
        }
        if (figure < 2 && !(mode & 96)) return;
        // The size in pixels: in drawing units (through a block's scale), or
        // a share of the view's height that stays as the view zooms.
        const double size = look_.pointSize();
        const double localScale = local ? std::sqrt(std::abs(local->determinant())) : 1.0;
        const double px = size > 0   ? size * scale_ * localScale
                          : size < 0 ? -size / 100 * vp_.size().height()
                                     : 0.05 * vp_.size().height();
        if (!(px > 0) || px > 1e5) return;
        const double r = px / 2;
        if (!QRectF(q.x() - px, q.y() - px, 2 * px, 2 * px).intersects(clip_)) return;
        if (figure == 2) {
            line(q - QPointF(px, 0), q + QPointF(px, 0));
            line(q - QPointF(0, px), q + QPointF(0, px));
        } else if (figure == 3) {
            line(q - QPointF(px, px), q + QPointF(px, px));
            line(q - QPointF(px, -px), q + QPointF(px, -px));
        } else if (figure == 4) {
            line(q, q - QPointF(0, r)); // upwards on the screen
        }
        if (mode & 64) {
            const QPointF c[4] = {q + QPointF(-r, -r), q + QPointF(r, -r), q + QPointF(r, r),
                                  q + QPointF(-r, r)};
            for (int i = 0; i < 4; ++i)
                line(c[i], c[(i + 1) % 4]);
        }
        if ((mode & 32) && r >= 0.5) chords(q, r, 0, kTwoPi, 0, kTwoPi);
    }

    void foreign(const ForeignShape& s, const QTransform* local) {
        for (const auto& m : s.masks)
            mask(m, local);
        for (const auto& l : s.infinite)
            infinite(l, local);
        if (s.hatch) hatch(*s.hatch, s.hatchLoops, local);
        for (const auto& b : s.bands)
            fill(b, local);
        for (const auto& c : s.curves)
            curve(c, local);
        for (const auto& pl : s.polylines)
            polyline(pl, local);
        for (const auto& fl : s.fills)
            fill(fl, local);
        for (const Point& p : s.points)
            point(p, local);
        if (s.text)
            text(layoutText(*s.text, look_.textStyle(s.text->styleName), s.textMirror), local);
    }

    QPainter& p_;
    DrawingLookup look_;
    const Viewport& vp_;
    QTransform view_;
    double scale_;
    const RenderOptions& opt_;
    QRectF clip_;
    QRectF dashClip_;
    Pixels pixels_{p_}; // as the painter was made ready before the pass
    PenKey pen_;
    bool penSet_ = false;
    QVector<qreal> dashes_; // of the pen: none, continuous
    bool plainPen_ = true;  // continuous: lines may go straight into the image
    QRgb lineColour_ = 0;
    bool penDirty_ = false; // the painter's pen is not yet the one worked out
    std::string lastLinetype_;
    const DrawingLookup::LinetypeLook* lastLinetypeLook_ = nullptr;
    const std::vector<DrawingLookup::LinetypeText>* linetypeTexts_ = nullptr; // of the pen
    QColor brush_;
    QColor override_;
    QVector<QLineF> lines_;
    std::vector<std::pair<QRgb, QPolygonF>> dots_;
    double lastStep_ = 0, lastStepCos_ = 1, lastStepSin_ = 0;
    QPolygonF chordPoints_;
    const std::string* kindOfLinetype_ = nullptr; // its text is held once for good
    int lastLinetypeKind_ = 0;
    std::size_t lastDots_ = 0;
    std::vector<const cad::BlockState*> chain_; // definitions being drawn, outermost first
    double spent_ = 0;                          // entities inside references this frame
    std::chrono::steady_clock::time_point deadline_ =
        std::chrono::steady_clock::now() + opt_.nestedTime;
    bool late_ = false;
};

// Entities the index gives for the area (the whole view without one), in
// drawing order; those with nothing to draw are indexed only for the extents.
std::vector<std::uint32_t> inView(const SpatialIndex& index, const Viewport& vp,
                                  const RenderArea* area, bool shownOnly = true) {
    std::vector<std::uint32_t> ids;
    if (area) {
        // What can reach each piece of the area: a few pixels around it (line
        // ends, smoothing).
        std::vector<std::uint32_t> some;
        for (const QRect& piece : area->region) {
            const QRectF r = QRectF(piece).adjusted(-4, -4, 4, 4);
            const cad::Point a = vp.toWorld(r.bottomLeft()), b = vp.toWorld(r.topRight());
            index.query(cad::Box{{std::min(a.x, b.x), std::min(a.y, b.y), 0},
                                 {std::max(a.x, b.x), std::max(a.y, b.y), 0}},
                        some);
            ids.insert(ids.end(), some.begin(), some.end());
        }
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    } else {
        index.query(vp.visibleBox(), ids);
    }
    if (shownOnly) std::erase_if(ids, [&](std::uint32_t id) { return !index.items()[id].shown; });
    return ids;
}

// Smooth lines cost time: only while what is in view weighs little. What block
// references hold counts too: a few can stand for millions. Each entity weighs
// one at least: past the limit in number, no need to weigh.
bool smoothFor(DrawingLookup& look, const SpatialIndex& index,
               const std::vector<std::uint32_t>& ids, const RenderOptions& o) {
    double weight = static_cast<double>(ids.size() >= o.antialiasBelow ? ids.size() : 0);
    for (std::size_t i = 0; i < ids.size() && weight < o.antialiasBelow; ++i)
        weight += weightOf(look, *index.items()[ids[i]].record);
    return weight < o.antialiasBelow;
}

void prepare(QPainter& p, const QRectF* background, const RenderOptions& o, bool smooth) {
    if (background) p.fillRect(*background, o.background);
    p.setRenderHint(QPainter::Antialiasing, smooth);
    // Smoothed one-pixel lines on pixel centres stay crisp when level or upright.
    if (smooth) p.translate(0.5, 0.5);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

// Whether a picture is painted with the index's shapes, which hold the items'
// own: only when the index has caught up with the drawing. Otherwise the
// index's cache would start again under the items, and the picture lays out
// in a cache of its own.
bool sharesShapes(const cad::DocumentState& d, const SpatialIndex& index) {
    return index.upToDate(d) && index.shapesCurrent() && index.shapes().current(d);
}

// The entities through the pass, those smaller than a dot as one; returns how
// many were drawn.
// `shown`: counts those with something to draw, which are the only ones drawn.
std::size_t paintItems(Pass& pass, const SpatialIndex& index, std::span<const std::uint32_t> ids,
                       const Viewport& vp, const RenderOptions& o, bool shared,
                       std::size_t* shown = nullptr) {
    const Inherited none;
    const double s = vp.scale();
    std::size_t drawn = 0;
    for (auto id : ids) {
        const auto& item = index.items()[id];
        if (!item.shown) continue;
        if (shown) ++*shown;
        const double w = (item.box.max.x - item.box.min.x) * s,
                     h = (item.box.max.y - item.box.min.y) * s;
        if (w < o.dotPixels && h < o.dotPixels && !item.unbounded &&
            !pass.pointFigure(*item.record)) {
            const QPointF c = vp.toScreen(
                {(item.box.min.x + item.box.max.x) / 2, (item.box.min.y + item.box.max.y) / 2, 0});
            if (pass.dot(*item.record, *item.layer, c)) ++drawn;
            continue;
        }
        if (pass.entity(*item.record, nullptr, none, 0, pass.remaining(), item.layer,
                        shared ? item.shape : ShapeRef()))
            ++drawn;
    }
    return drawn;
}

} // namespace

RenderStats Renderer::render(QPainter& p, const cad::DocumentState& d, const SpatialIndex& index,
                             const Viewport& vp, const RenderOptions& o,
                             const RenderArea* area) const {
    RenderStats stats;
    p.save();
    // No clip where the area is all the painter reaches: lines then go
    // straight into the image, as in the rest of the picture.
    if (area) {
        const QPaintDevice* dev = p.device();
        const QRect reach =
            p.transform().inverted().mapRect(QRect(0, 0, dev->width(), dev->height()));
        if (area->region.rectCount() != 1 || !area->region.boundingRect().contains(reach))
            p.setClipRegion(area->region, Qt::IntersectClip);
    }
    const std::vector<std::uint32_t> ids = inView(index, vp, area);
    stats.inView = ids.size();
    {
        ShapeCache apart;
        const bool shared = sharesShapes(d, index);
        ShapeCache& shapes = shared ? index.shapes() : apart;
        DrawingLookup look(d, &shapes);
        stats.smooth = area ? area->smooth : smoothFor(look, index, ids, o);
        const QRectF all(QPointF(0, 0), vp.size());
        prepare(p, &all, o, stats.smooth);
        Pass pass(p, d, vp, o, shapes);
        stats.drawn = paintItems(pass, index, ids, vp, o, shared);
    }
    p.restore();
    return stats;
}

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

std::size_t Renderer::threads() const {
    return WorkerPool::shared().size();
}

std::vector<std::uint32_t> Renderer::inViewByThreads(const SpatialIndex& index,
                                                     const Viewport& vp) const {
    const std::size_t n = threads();
    const cad::Box view = vp.visibleBox();
    // The whole drawing in view: the index lists it in order in one pass.
    if (const auto all = index.bounds(); !all || all->inside(view) || n < 2)
        return inView(index, vp, nullptr, false);
    // Otherwise the view cut into upright stripes, one a thread, each found in
    // drawing order; an entity across stripes is found in each and kept once.
    std::vector<std::vector<std::uint32_t>> found(n);
    inParallel([&](std::size_t k) {
        cad::Box stripe = view;
        const double w = view.max.x - view.min.x;
        stripe.min.x = view.min.x + w * static_cast<double>(k) / static_cast<double>(n);
        stripe.max.x = k + 1 == n
                           ? view.max.x
                           : view.min.x + w * static_cast<double>(k + 1) / static_cast<double>(n);
        index.query(stripe, found[k]);
    });
    while (found.size() > 1) {
        std::vector<std::vector<std::uint32_t>> next;
        for (std::size_t i = 0; i + 1 < found.size(); i += 2) {
            std::vector<std::uint32_t> both;
            both.reserve(found[i].size() + found[i + 1].size());
            std::set_union(found[i].begin(), found[i].end(), found[i + 1].begin(),
                           found[i + 1].end(), std::back_inserter(both));
            next.push_back(std::move(both));
        }
        if (found.size() % 2) next.push_back(std::move(found.back()));
        found = std::move(next);
    }
    return std::move(found.front());
}

void Renderer::inParallel(const std::function<void(std::size_t)>& f) const {
    WorkerPool::shared().run(threads(), f);
}

RenderStats Renderer::renderImage(QImage& image, const cad::DocumentState& d,
                                  const SpatialIndex& index, const Viewport& vp,
                                  const RenderOptions& o, const RenderPart* part) const {
    const int h = image.height(), w = image.width();
    // Where the image lies in the view; a part is painted as the picture it
    // belongs to was, and the painters are moved by whole pixels to it.
    const QRect place = part ? part->rect : QRect(0, 0, w, h);
    std::optional<RenderArea> area;
    if (part) area = RenderArea{QRegion(place), part->smooth};
    // Those with nothing to draw are passed over by the threads, not here.
    const std::vector<std::uint32_t> ids =
        part ? inView(index, vp, &*area, false) : inViewByThreads(index, vp);
    // A part costs the threads their layers only over its own pixels: it is
    // shared out from fewer entities, in the measure of its share of the view.
    std::size_t from = o.threadsFrom;
    if (part && vp.size().width() * vp.size().height() > 0) {
        const double share = static_cast<double>(w) * h / (vp.size().width() * vp.size().height());
        from = static_cast<std::size_t>(static_cast<double>(from) * std::min(1.0, share));
    }
    if (ids.size() < from || threads() < 2 ||
        image.format() != QImage::Format_ARGB32_Premultiplied) {
        QPainter p(&image);
        p.translate(-place.topLeft());
        return render(p, d, index, vp, o, area ? &*area : nullptr);
    }
    RenderStats stats;
    ShapeCache apart;
    const bool shared = sharesShapes(d, index);
    ShapeCache& shapes = shared ? index.shapes() : apart;
    shapes.validate(d); // checked here, then only read by the threads
    // Each thread takes a share of the entities in drawing order, with a cache
    // of its own for what it has to work out.
    const std::size_t threads = this->threads();
    std::vector<ShapeCache> own;
    own.reserve(threads);
    for (std::size_t k = 0; k < threads; ++k)
        own.emplace_back(&shapes);
    const auto share = [&](std::size_t k) {
        const std::size_t from = ids.size() * k / threads, to = ids.size() * (k + 1) / threads;
        return std::span(ids).subspan(from, to - from);
    };
    // Each entity weighs one at least: past the limit in number, no need to weigh.
    const auto many = [&] {
        std::size_t n = 0;
        for (std::uint32_t id : ids)
            if (index.items()[id].shown && ++n >= o.antialiasBelow) return true;
        return false;
    };
    if (part) {
        stats.smooth = part->smooth;
    } else if (ids.size() >= o.antialiasBelow && many()) {
        stats.smooth = false;
    } else {
        // What the references in view hold is weighed by each thread for its
        // share: the first picture of a place works out their blocks at once.
        std::vector<double> weight(threads, 0);
        inParallel([&](std::size_t k) {
            DrawingLookup look(d, &own[k]);
            for (std::uint32_t id : share(k)) {
                if (!index.items()[id].shown) continue;
                weight[k] += weightOf(look, *index.items()[id].record);
                if (weight[k] >= o.antialiasBelow) break;
            }
        });
        double total = 0;
        for (double w : weight)
            total += w;
        stats.smooth = total < o.antialiasBelow;
    }
    // Each paints its share, the first on the picture, the others on clear
    // layers laid over it in their order. The layers stay for the next
    // picture: one of a large view is tens of megabytes, asked of the system
    // and cleared page by page when new.
    if (layers_.size() < threads) layers_.resize(threads);
    std::vector<QImage> layers(threads);
    for (std::size_t k = 1; k < threads; ++k) {
        QImage& kept = layers_[k];
        if (kept.width() < w || kept.height() < h)
            kept = QImage(std::max(w, kept.width()), std::max(h, kept.height()),
                          QImage::Format_ARGB32_Premultiplied);
        layers[k] = QImage(kept.bits(), w, h, kept.bytesPerLine(), kept.format());
    }
    std::vector<std::size_t> drawn(threads, 0), seen(threads, 0);
    const QRectF within(place);
    inParallel([&](std::size_t k) {
        QImage& target = k == 0 ? image : layers[k];
        if (k > 0) target.fill(Qt::transparent);
        QPainter p(&target);
        p.translate(-place.topLeft());
        prepare(p, k == 0 ? &within : nullptr, o, stats.smooth);
        Pass pass(p, d, vp, o, own[k], &within);
        drawn[k] = paintItems(pass, index, share(k), vp, o, shared, &seen[k]);
    });
    for (ShapeCache& c : own)
        shapes.absorb(c);
    // The layers laid over the picture, each thread a band of rows.
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    inParallel([&](std::size_t k) {
        const int y0 = static_cast<int>(h * k / threads),
                  y1 = static_cast<int>(h * (k + 1) / threads);
        if (y1 <= y0) return;
        QImage rows(bits + y0 * stride, w, y1 - y0, stride, image.format());
        QPainter p(&rows);
        for (std::size_t l = 1; l < threads; ++l)
            p.drawImage(QPoint(0, 0), layers[l], QRect(0, y0, w, y1 - y0));
    });
    for (std::size_t k = 0; k < threads; ++k) {
        stats.drawn += drawn[k];
        stats.inView += seen[k];
    }
    return stats;
}

void Renderer::highlight(QPainter& p, const cad::DocumentState& d, const SpatialIndex& index,
                         const cad::EntityRecord& r, const Viewport& vp,
                         const QColor& colour) const {
    const RenderOptions o;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    {
        // Shapes of a drawing the index has not caught up with yet are laid out
        // apart: the shared ones stay as the index knows them.
        ShapeCache apart;
        Pass pass(p, d, vp, o, sharesShapes(d, index) ? index.shapes() : apart);
        pass.setOverride(colour);
        pass.entity(r, nullptr, Inherited{}, 0, pass.remaining());
    }
    p.restore();
}

} // namespace host
