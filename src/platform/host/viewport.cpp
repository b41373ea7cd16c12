/*
 * Maps between widget pixels and drawing units, and changes the view. Panning, zooming and fitting
 * work out a centre and scale and pass them to setView, which checks and stores them.
 */
#include "platform/host/viewport.h"

#include <algorithm>
#include <cmath>

namespace host {

cad::Box Viewport::visibleBox() const {
    // Screen Y grows downwards, so the bottom left pixel gives the lowest coordinates.
    const cad::Point a = toWorld({0, size_.height()});
    const cad::Point b = toWorld({size_.width(), 0});
    return cad::Box{a, b};
}

void Viewport::setView(const cad::Point& c, double s) {
    // A bad request leaves the view as it was.
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(s) || s <= 0) return;
    center_ = {c.x, c.y, 0};
    scale_ = std::clamp(s, kMinScale, kMaxScale);
}

void Viewport::zoomAbout(const QPointF& screen, double factor) {
    if (!(factor > 0) || !std::isfinite(factor)) return;
    const cad::Point w = toWorld(screen);
    // Clamped before the centre is computed, otherwise the fixed point would drift at the limits.
    const double s = std::clamp(scale_ * factor, kMinScale, kMaxScale);
    setView({w.x - (screen.x() - size_.width() / 2) / s,
             w.y + (screen.y() - size_.height() / 2) / s, 0},
            s);
}

void Viewport::pan(const QPointF& d) {
    // At scale 1.5, dragging 30 pixels right moves the centre 20 units left.
    setView({center_.x - d.x() / scale_, center_.y + d.y() / scale_, 0}, scale_);
}

void Viewport::fit(const cad::Box& box, double margin) {
    const double w = std::max(box.max.x - box.min.x, 0.0);
    const double h = std::max(box.max.y - box.min.y, 0.0);
    const cad::Point c{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, 0};
    const double span = std::max(w, h);
    if (span <= 0) {
        // A single point: centre on it and keep the scale.
        setView(c, scale_);
        return;
    }
    // A degenerate side (a horizontal line) takes the other side's size.
    const double fw = (w > 0 ? w : span) * (1 + 2 * margin);
    const double fh = (h > 0 ? h : span) * (1 + 2 * margin);
    // The smaller scale lets both sides fit.
    setView(c, std::min(size_.width() / fw, size_.height() / fh));
}

void Viewport::zoomCenter(const cad::Point& c, double height) {
    if (!(height > 0)) return;
    setView(c, size_.height() / height);
}

} // namespace host
