// What part of the drawing a view shows: the centre in drawing units and the
// scale in pixels per unit, on a widget of a given size. Drawing Y points up,
// screen Y points down.
#pragma once

#include "platform/cad/extents.h"

#include <QPointF>
#include <QSizeF>
#include <QTransform>

namespace host {

class Viewport {
public:
    static constexpr double kMinScale = 1e-9;
    static constexpr double kMaxScale = 1e9;

    void setSize(QSizeF s) { size_ = s; }
    QSizeF size() const { return size_; }
    cad::Point center() const { return center_; }
    double scale() const { return scale_; } // pixels per drawing unit

    QPointF toScreen(const cad::Point& p) const {
        return {size_.width() / 2 + (p.x - center_.x) * scale_,
                size_.height() / 2 - (p.y - center_.y) * scale_};
    }
    cad::Point toWorld(const QPointF& q) const {
        return {center_.x + (q.x() - size_.width() / 2) / scale_,
                center_.y - (q.y() - size_.height() / 2) / scale_, 0};
    }
    // Drawing units to screen pixels, for painters and nested transforms.
    QTransform transform() const {
        return QTransform(scale_, 0, 0, -scale_, size_.width() / 2 - center_.x * scale_,
                          size_.height() / 2 + center_.y * scale_);
    }
    cad::Box visibleBox() const;

    void setView(const cad::Point& center, double scale);
    // Zooms by factor keeping the drawing point under the screen point still.
    void zoomAbout(const QPointF& screen, double factor);
    void pan(const QPointF& pixels); // the drawing follows the pointer
    // The whole box in view with a margin (a fraction of its size on each side).
    void fit(const cad::Box& box, double margin = 0.05);
    // The host's ZoomCenter: the view height in drawing units is the magnification.
    void zoomCenter(const cad::Point& center, double height);

private:
    QSizeF size_{640, 480};
    cad::Point center_{210, 148.5, 0};
    double scale_ = 1.5;
};

} // namespace host
