/*
 * Shows the application's active document, lets the user navigate it and passes pointer and key
 * input to the current tool or to callbacks. Navigation changes vp_ and marks the cache invalid;
 * the next paintEvent calls renderCache, which reuses recent pictures where it can and paints only
 * what is missing. Changes to the document arrive through the index as boxes in damage_, and those
 * areas are repainted in each kept picture. Axes, tool graphics, snap marker and crosshair are
 * drawn over the cached image, so a pointer move alone needs no new rendering.
 */
#include "platform/host/drawing_view.h"

#include "platform/host/entity_shape.h"
#include "platform/host/guard.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <bit>
#include <cmath>

namespace host {

namespace {

const QColor kSnapColour(255, 200, 0);
const QColor kCrosshairColour(230, 230, 230);

// An empty drawing shows an A3 sheet's worth of units around the origin.
const cad::Box kEmptyDrawing{{0, 0, 0}, {420, 297, 0}};

void paintSnapMarker(QPainter& p, const QPointF& c, SnapMode mode) {
    // In screen pixels, so the marker keeps its size at every zoom.
    const double r = 6;
    QPen pen(kSnapColour, 2);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (mode) {
    case SnapEndpoint:
        p.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
        break;
    case SnapMidpoint: {
        const QPointF tri[3] = {
            {c.x(), c.y() - r}, {c.x() + r, c.y() + r * 0.8}, {c.x() - r, c.y() + r * 0.8}};
        p.drawPolygon(tri, 3);
        break;
    }
    case SnapCenter:
        p.drawEllipse(c, r, r);
        break;
    case SnapIntersection:
        p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
        p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
        break;
    case SnapNearest: {
        // The corners run top left, top right, bottom left, bottom right, so two sides cross and
        // the outline is an hourglass.
        const QPointF hg[4] = {{c.x() - r, c.y() - r},
                               {c.x() + r, c.y() - r},
                               {c.x() - r, c.y() + r},
                               {c.x() + r, c.y() + r}};
        p.drawPolygon(hg, 4);
        break;
    }
    default:
        break;
    }
}

} // namespace

DrawingView::DrawingView(cad::Application app, QWidget* parent)
    : QWidget(parent), app_(std::move(app)) {
    setObjectName("vistaDisegno");
    // Moves must arrive with no button held, since the crosshair and the snap marker follow the
    // pointer all the time.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::BlankCursor);
    // Qt does not erase the widget before painting, so paintEvent has to cover all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    vp_.setSize(size());
    // Each pan step restarts this timer, so it fires once, 90 ms after the last step.
    settle_.setSingleShot(true);
    settle_.setInterval(90);
    QObject::connect(&settle_, &QTimer::timeout, this,
                     [this] { guarded("vista", [&] { viewChanged(); }); });
    // Ten times a second the view looks for a switched document or a new revision, so edits show
    // without anyone calling the view.
    poll_.setInterval(100);
    QObject::connect(&poll_, &QTimer::timeout, this,
                     [this] { guarded("vista", [&] { checkRevision(); }); });
    poll_.start();
    syncDocument();
}

// ---- what is shown --------------------------------------------------------------------

void DrawingView::syncDocument() {
    auto s = app_.state();
    std::shared_ptr<cad::DocumentState> active = s ? s->active : nullptr;
    if (active && !active->open) active = nullptr;
    // For the same document everything is kept. For another one the index, the pictures and the
    // pending damage all describe the old drawing and must go together.
    if (active == doc_) return;
    doc_ = active;
    index_.clear();
    pictures_.clear();
    damage_.clear();
    cacheValid_ = false;
    if (doc_) zoomExtents();
    update();
}

const SpatialIndex& DrawingView::index() {
    if (!doc_)
        index_.clear();
    else if (!index_.upToDate(*doc_))
        takeChanges(index_.update(*doc_));
    return index_;
}

// Each update of index_ hands its changes here, or the pictures would keep old pixels. Changes
// that cannot be pinned to boxes drop all pictures; the others wait in damage_, in drawing units,
// until renderCache maps them into each picture.
void DrawingView::takeChanges(const SpatialIndex::Changes& c) {
    if (c.whole || c.everywhere) {
        pictures_.clear();
        damage_.clear();
        return;
    }
    damage_.insert(damage_.end(), c.boxes.begin(), c.boxes.end());
}

void DrawingView::checkRevision() {
    syncDocument();
    if (doc_ && doc_->revision != cacheRevision_) {
        cacheValid_ = false;
        update();
    }
}

// Call this after any change to vp_. It drops the pan offset, because the next render is made at
// the true position, and restates the pick box in drawing units: 5 pixels at 2 pixels per unit
// would be 2.5 units.
void DrawingView::viewChanged() {
    cacheValid_ = false;
    cacheShift_ = {};
    // The database's point selections pick within the pick box at this zoom.
    if (doc_) doc_->pickAperture = kPickBox / vp_.scale();
    update();
}

void DrawingView::regen() {
    // Only the entities added, erased or changed are looked at again.
    if (doc_) takeChanges(index_.update(*doc_, true));
    // The viewport is unchanged, but the cache has to be marked invalid for the collected damage
    // to be painted.
    viewChanged();
}

// ---- navigation -------------------------------------------------------------------------

void DrawingView::zoomExtents() {
    std::optional<cad::Box> box;
    if (doc_) box = index().drawnBounds();
    vp_.fit(box.value_or(kEmptyDrawing));
    // Remembered so that resizeEvent can repeat the fit; a zoom about a point or a pan resets it
    // to None, and the user's view then survives a resize.
    lastFit_ = Fit::Extents;
    viewChanged();
}

void DrawingView::zoomCenter(const cad::Point& center, double height) {
    // Written as a negation so that NaN is refused too, since every comparison with NaN is false.
    if (!(height > 0) || !std::isfinite(height)) return;
    vp_.zoomCenter(center, height);
    lastFit_ = Fit::Center;
    fitCenter_ = center;
    fitHeight_ = height;
    viewChanged();
}

void DrawingView::zoomAbout(const QPointF& screen, double factor) {
    vp_.zoomAbout(screen, factor);
    lastFit_ = Fit::None;
    viewChanged();
}

void DrawingView::pan(const QPointF& pixels) {
    vp_.pan(pixels);
    lastFit_ = Fit::None;
    // Judged by the time the last render took. vp_ has already moved, so cacheShift_ holds the
    // distance cache_ lags behind it: steps of 10 and 5 pixels draw the old image 15 pixels away
    // until settle_ fires.
    if (panning_ && lastRenderMs_ > 12) {
        // A heavy drawing: move the last image and render once the pan pauses.
        cacheShift_ += pixels;
        settle_.start();
        update();
        return;
    }
    viewChanged();
}

// ---- painting -----------------------------------------------------------------------------

namespace {

// What changes the look of entities already drawn without changing them: the
// states of the layers they lie on, the line types, the scale of their
// patterns and the options of the view. A layer added changes none of them.
DrawingView::Look lookOf(const cad::DocumentState& d, const RenderOptions& o) {
    DrawingView::Look look;
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    const auto text = [&](const std::string& s) {
        for (unsigned char c : s)
            mix(c);
        // The length marks where a text ends, so "ab" followed by "c" hashes differently from "a"
        // followed by "bc".
        mix(s.size());
    };
    for (const auto& l : d.layers) {
        // On takes bit 0, frozen bit 1 and the colour the bits above: colour 7, on and not frozen
        // gives 7 * 4 + 1 = 29.
        std::uint64_t state = static_cast<std::uint64_t>(l->color) << 2 |
                              static_cast<std::uint64_t>(l->on) |
                              static_cast<std::uint64_t>(l->frozen) << 1;
        std::uint64_t k = 1469598103934665603ull;
        for (unsigned char c : l->linetype)
            k = (k ^ c) * 1099511628211ull;
        // Layers are kept one by one and not mixed into h, so that stillHolds can let an added
        // layer pass.
        look.layers.emplace_back(l.get(), state ^ k);
    }
    // stillHolds searches by bisection and needs this order.
    std::sort(look.layers.begin(), look.layers.end());
    for (const auto& lt : d.linetypes) {
        text(lt->name);
        for (double v : lt->pattern)
            mix(std::bit_cast<std::uint64_t>(v));
    }
    for (const char* name : {"LTSCALE", "MEASUREMENT"})
        if (auto it = d.variables.find(name); it != d.variables.end()) text(it->second.toString());
    mix(o.background.rgba());
    mix(o.antialiasBelow);
    mix(std::bit_cast<std::uint64_t>(o.greekPixels));
    mix(std::bit_cast<std::uint64_t>(o.dotPixels));
    mix(std::bit_cast<std::uint64_t>(o.nestedBudget));
    mix(static_cast<std::uint64_t>(o.nestedTime.count()));
    look.rest = h;
    return look;
}

// Whether pictures painted with `before` still hold: the same rest, and each
// layer that was there as it was.
bool stillHolds(const DrawingView::Look& before, const DrawingView::Look& now) {
    if (before.rest != now.rest) return false;
    auto it = now.layers.begin();
    for (const auto& l : before.layers) {
        // Both lists are sorted, so the search only moves forward. From {A:1, C:1} to {A:1, B:5,
        // C:1} the pictures hold, as B is skipped; with C:2, or with C gone, they do not.
        it = std::lower_bound(it, now.layers.end(), l);
        if (it == now.layers.end() || *it != l) return false;
    }
    return true;
}

// Where a picture painted for `from` lies in one painted for `to`, when both
// share the scale and the size and it is a whole number of pixels away.
std::optional<QPoint> shiftBetween(const Viewport& from, const Viewport& to) {
    if (from.size() != to.size() || std::abs(from.scale() / to.scale() - 1) > 1e-12)
        return std::nullopt;
    // Screen x grows with world x, but screen y grows downwards, hence the swapped terms below. At
    // 5 pixels per unit, a centre moving from x 10 to 12 shifts the picture by -10, and the same
    // move in y shifts it by +10.
    const double dx = (from.center().x - to.center().x) * to.scale();
    const double dy = (to.center().y - from.center().y) * to.scale();
    const double rx = std::round(dx), ry = std::round(dy);
    // A fraction of a pixel would need resampling, and the moved part would no longer equal a
    // fresh render.
    if (std::abs(dx - rx) > 1e-4 || std::abs(dy - ry) > 1e-4) return std::nullopt;
    // Keeps the casts to int within range; a picture that far away has nothing left to reuse
    // anyway.
    if (std::abs(rx) > 1e6 || std::abs(ry) > 1e6) return std::nullopt;
    return QPoint(static_cast<int>(rx), static_cast<int>(ry));
}

// Pictures are ordered by last use, newest first, so the ones beyond this count are those unused
// for longest.
constexpr std::size_t kPicturesKept = 4;

} // namespace

void DrawingView::repaintArea(QImage& image, const Viewport& vp, const QRegion& area, bool smooth) {
    // Each piece painted by itself into its place in the picture (by several
    // threads when much lies there), with no clip: the same pixels as a whole
    // picture painted from nothing.
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // Many pieces (the boxes of a roundabout just drawn) are painted as the
    // one rectangle around them: a pass each would cost more than the pixels.
    const QRegion pieces = area.rectCount() > 8 ? QRegion(area.boundingRect()) : area;
    for (const QRect& r : pieces) {
        // This image owns no memory: it is a window into the picture's own pixels, 4 bytes each.
        // With a stride of 400, a piece at x 10, y 2 starts at byte 2 * 400 + 10 * 4 = 840. The
        // rectangle must lie inside the picture, which the callers ensure by clipping to it.
        QImage piece(bits + r.top() * stride + r.left() * 4, r.width(), r.height(), stride,
                     image.format());
        const RenderPart part{r, smooth};
        renderer_.renderImage(piece, *doc_, index_, vp, options_, &part);
    }
}

void DrawingView::renderCache() {
    QElapsedTimer clock;
    clock.start();
    if (!doc_) {
        if (cache_.size() != size()) cache_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        cache_.fill(options_.background);
        stats_ = {};
        pictures_.clear();
        cacheShift_ = {};
        cacheValid_ = true;
        lastRenderMs_ = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        return;
    }
    // Must come before damage_ is read, as bringing the index up to date is what fills it.
    index();
    Look look = lookOf(*doc_, options_);
    // A changed look can affect any pixel, so patching the damaged boxes would not be enough.
    if (!stillHolds(picturesLook_, look)) {
        pictures_.clear();
        damage_.clear();
    }
    picturesLook_ = std::move(look);
    cache_ = QImage(); // the pictures are painted on without a copy
    // What came, went or changed is painted again where it lies in each picture.
    if (!damage_.empty()) {
        for (Picture& pic : pictures_) {
            QRegion area;
            const QRect all(QPoint(0, 0), pic.image.size());
            for (const cad::Box& b : damage_) {
                const QPointF a = pic.vp.toScreen(b.min), c = pic.vp.toScreen(b.max);
                // World y points up, so the mapped corners come out upside down and need
                // normalizing. The 4 pixels around cover strokes that reach past the entity's box.
                const QRectF r = QRectF(a, c).normalized().adjusted(-4, -4, 4, 4);
                if (!r.intersects(all)) continue;
                area += r.toAlignedRect().intersected(all);
            }
            repaintArea(pic.image, pic.vp, area, pic.stats.smooth);
        }
        // Cleared only after every kept picture is patched, including those at other zooms, as a
        // later return to one of them reuses it as it stands.
        damage_.clear();
    }
    vp_.setSize(size());
    // A picture of the same scale: moved, and only the strip it leaves bare painted.
    bool done = false;
    for (std::size_t i = 0; i < pictures_.size() && !done; ++i) {
        const auto shift = shiftBetween(pictures_[i].vp, vp_);
        if (!shift) continue;
        // Taken out of the list and put back at the front, which makes it the latest used. The
        // loop ends with done, so the erased position is not visited again.
        Picture pic = std::move(pictures_[i]);
        pictures_.erase(pictures_.begin() + static_cast<long>(i));
        if (!shift->isNull()) {
            QImage moved(size(), QImage::Format_ARGB32_Premultiplied);
            const QRect all(QPoint(0, 0), size());
            // For a width of 800 and a shift of -10 in x, columns 0 to 789 are kept and only 790
            // to 799 are painted.
            const QRect kept = all.translated(*shift).intersected(all);
            {
                QPainter p(&moved);
                // The new image starts with undefined pixels; Source copies over them, where the
                // default mode would blend with them.
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.drawImage(*shift, pic.image);
            }
            pic.image = std::move(moved);
            pic.vp = vp_;
            // The strip takes the smoothing the picture was painted with, so no seam shows between
            // old and new parts.
            repaintArea(pic.image, vp_, QRegion(all).subtracted(kept), pic.stats.smooth);
        }
        stats_ = pic.stats;
        pictures_.insert(pictures_.begin(), std::move(pic));
        done = true;
    }
    if (!done) {
        Picture pic{QImage(size(), QImage::Format_ARGB32_Premultiplied), vp_, {}};
        pic.stats = renderer_.renderImage(pic.image, *doc_, index_, vp_, options_);
        stats_ = pic.stats;
        pictures_.insert(pictures_.begin(), std::move(pic));
        if (pictures_.size() > kPicturesKept) pictures_.resize(kPicturesKept);
    }
    // QImage shares its data, so this copies no pixels. It is also why cache_ is released before
    // the pictures are painted on: a shared picture would be duplicated at the first write.
    cache_ = pictures_.front().image;
    cacheRevision_ = doc_->revision;
    cacheShift_ = {};
    cacheValid_ = true;
    lastRenderMs_ = static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

QImage DrawingView::drawingImage() {
    syncDocument();
    // Unlike paintEvent, this does not accept a shifted cache, since the bare edge of a pan in
    // progress would end up in the image.
    if (!cacheValid_ || cacheShift_ != QPointF() || cache_.size() != size() ||
        (doc_ && doc_->revision != cacheRevision_))
        renderCache();
    return cache_.copy();
}

void DrawingView::paintEvent(QPaintEvent*) {
    guarded("disegno", [&] {
        syncDocument();
        if (!cacheValid_ || cache_.size() != size() || (doc_ && doc_->revision != cacheRevision_))
            renderCache();
        QPainter p(this);
        // A shifted image leaves part of the widget uncovered, and nothing else erases it.
        if (cacheShift_ != QPointF()) p.fillRect(rect(), options_.background);
        p.drawImage(cacheShift_, cache_);
        paintAxes(p);
        if (tool_) {
            // Whatever pen, brush or transform the tool sets must not carry over to the crosshair.
            p.save();
            tool_->paint(p, *this);
            p.restore();
        }
        paintPointer(p);
    });
}

void DrawingView::paintAxes(QPainter& p) {
    // The coordinate system icon of CAD programs, in the lower left corner.
    const QPointF o(16, height() - 16);
    const double len = 34;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(170, 178, 186), 1.5));
    p.drawLine(o, o + QPointF(len, 0));
    p.drawLine(o, o - QPointF(0, len));
    p.drawLine(o + QPointF(len, 0), o + QPointF(len - 6, -3));
    p.drawLine(o + QPointF(len, 0), o + QPointF(len - 6, 3));
    p.drawLine(o - QPointF(0, len), o - QPointF(3, len - 6));
    p.drawLine(o - QPointF(0, len), o - QPointF(-3, len - 6));
    p.drawRect(QRectF(o.x() - 3, o.y() - 3, 6, 6));
    QFont f = font();
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(o + QPointF(len + 3, 4), "X");
    p.drawText(o + QPointF(-4, -len - 4), "Y");
    p.restore();
}

void DrawingView::paintPointer(QPainter& p) {
    if (!pointer_) return;
    const QPointF c = *pointer_;
    // The marker sits on the snapped point while the crosshair stays at the pointer, so the two
    // may lie apart.
    if (snap_) paintSnapMarker(p, vp_.toScreen(snap_->point), snap_->mode);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kCrosshairColour, 0));
    p.setBrush(Qt::NoBrush);
    if (!tool_ || !tool_->pickBoxOnly()) {
        p.drawLine(QPointF(0, c.y()), QPointF(c.x() - kPickBox, c.y()));
        p.drawLine(QPointF(c.x() + kPickBox, c.y()), QPointF(width(), c.y()));
        p.drawLine(QPointF(c.x(), 0), QPointF(c.x(), c.y() - kPickBox));
        p.drawLine(QPointF(c.x(), c.y() + kPickBox), QPointF(c.x(), height()));
    }
    p.drawRect(QRectF(c.x() - kPickBox, c.y() - kPickBox, 2 * kPickBox, 2 * kPickBox));
}

void DrawingView::resizeEvent(QResizeEvent*) {
    guarded("vista", [&] {
        vp_.setSize(size());
        // A view fitted by the program stays fitted as the window takes its size.
        if (lastFit_ == Fit::Extents)
            zoomExtents();
        else if (lastFit_ == Fit::Center)
            zoomCenter(fitCenter_, fitHeight_);
        else
            viewChanged();
    });
}

// ---- pointer ------------------------------------------------------------------------------

void DrawingView::setTool(ViewTool* tool) {
    tool_ = tool;
    snap_.reset();
    // The snap found for the former tool is gone; asking again at the resting pointer shows the
    // new tool's snap before the mouse moves.
    if (tool_ && pointer_) pointerAt(*pointer_);
    update();
}

void DrawingView::setSnapModes(unsigned m) {
    snapModes_ = m & SnapAll;
    if (onSnapSettingsChanged) onSnapSettingsChanged();
}

void DrawingView::setSnapsOn(bool on) {
    snapsOn_ = on;
    if (!on) snap_.reset();
    update();
    if (onSnapSettingsChanged) onSnapSettingsChanged();
}

// Turns a screen position into what tools receive. The aperture is fixed in pixels and divided by
// the scale, so the snap reach in drawing units shrinks as the view zooms in. Without a snap,
// snapped equals world, so callers can use it in either case. The result is also left in snap_ for
// paintPointer.
ViewPointer DrawingView::pointerAt(const QPointF& screen, Qt::MouseButton b,
                                   Qt::KeyboardModifiers m) {
    ViewPointer ptr;
    ptr.screen = screen;
    ptr.world = vp_.toWorld(screen);
    ptr.snapped = ptr.world;
    ptr.button = b;
    ptr.modifiers = m;
    if (tool_ && tool_->wantsSnap() && snapsOn_ && doc_)
        ptr.snap = findSnap(*doc_, index(), ptr.world, kAperture / vp_.scale(), snapModes_);
    if (ptr.snap) ptr.snapped = ptr.snap->point;
    snap_ = ptr.snap;
    return ptr;
}

void DrawingView::mousePressEvent(QMouseEvent* e) {
    guarded("mouse", [&] {
        setFocus(Qt::MouseFocusReason);
        pointer_ = e->position();
        if (e->button() == Qt::MiddleButton) {
            panning_ = true;
            panFrom_ = e->position();
            return;
        }
        if (e->button() == Qt::RightButton) {
            if (onEnter) onEnter();
            return;
        }
        if (e->button() == Qt::LeftButton && tool_)
            tool_->press(pointerAt(e->position(), Qt::LeftButton, e->modifiers()));
        update();
    });
}

void DrawingView::mouseReleaseEvent(QMouseEvent* e) {
    guarded("mouse", [&] {
        if (e->button() == Qt::MiddleButton) {
            panning_ = false;
            // A shifted image is still showing, so it is rendered now; stopping the timer avoids a
            // second render for the same pan.
            if (cacheShift_ != QPointF()) {
                settle_.stop();
                viewChanged();
            }
            return;
        }
        if (e->button() == Qt::LeftButton && tool_)
            tool_->release(pointerAt(e->position(), Qt::LeftButton, e->modifiers()));
        update();
    });
}

void DrawingView::mouseMoveEvent(QMouseEvent* e) {
    guarded("mouse", [&] {
        pointer_ = e->position();
        if (panning_) {
            const QPointF d = e->position() - panFrom_;
            // Each move pans only by the step since the previous one.
            panFrom_ = e->position();
            pan(d);
        }
        // Comes after the pan, because the world position must be computed with the moved
        // viewport.
        const ViewPointer ptr = pointerAt(e->position(), Qt::NoButton, e->modifiers());
        if (tool_) tool_->move(ptr);
        if (onPointerMoved) onPointerMoved(ptr.snapped);
        update();
    });
}

void DrawingView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton) {
        guarded("mouse", [&] { zoomExtents(); });
        return;
    }
    // Qt delivers the second of two quick presses as a double click; without this a tool would
    // miss every other point of fast clicking.
    mousePressEvent(e);
}

void DrawingView::wheelEvent(QWheelEvent* e) {
    guarded("rotella", [&] {
        const double notches = e->angleDelta().y() / 120.0;
        if (notches == 0) return;
        // One notch is 120 units; a negative count gives a factor that undoes the same number of
        // positive notches.
        zoomAbout(e->position(), std::pow(kWheelStep, notches));
        e->accept();
    });
}

void DrawingView::keyPressEvent(QKeyEvent* e) {
    guarded("tastiera", [&] {
        switch (e->key()) {
        case Qt::Key_Escape:
            if (onEscape) onEscape();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (onEnter) onEnter();
            return;
        case Qt::Key_F3:
            setSnapsOn(!snapsOn_);
            return;
        default:
            break;
        }
        const QString t = e->text();
        // Printable text goes to onTyping, so typing over the drawing can continue elsewhere;
        // other keys keep Qt's default handling.
        if (!t.isEmpty() && t[0].isPrint() && onTyping)
            onTyping(t);
        else
            QWidget::keyPressEvent(e);
    });
}

void DrawingView::leaveEvent(QEvent*) {
    // With no position, paintPointer draws neither crosshair nor marker while the mouse is
    // outside.
    pointer_.reset();
    snap_.reset();
    update();
}

} // namespace host
