// Paints the model space of a drawing as the host window shows it: layer and
// index colours on a dark background, layers off or frozen left out, line types,
// texts, dimensions, leaders, hatch patterns and nested block references.
// Only what the spatial index finds in view is drawn; texts too small to read
// are drawn as a stroke, and patterns too dense to tell apart as a shade. Nested
// blocks are culled and marked the same way inside their references, and their
// work per frame is bounded whatever the nesting.
#pragma once

#include "platform/cad/document_state.h"
#include "platform/host/entity_shape.h"
#include "platform/host/spatial_index.h"
#include "platform/host/viewport.h"

#include <QColor>
#include <QPainter>
#include <QRegion>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace host {

struct RenderOptions {
    QColor background{33, 40, 48};
    // Smooth lines cost time: used while fewer entities than this are in view.
    std::size_t antialiasBelow = 40000;
    double greekPixels = 3.0; // texts lower than this (pixels) become a stroke
    double dotPixels = 2.5;   // entities smaller than this (pixels) become a dot
    // Entities visited inside block references per frame, and the time they may
    // take: past either, nested blocks lose detail (a share each, then their
    // outline), and the frame keeps its pace.
    double nestedBudget = 150000;
    std::chrono::milliseconds nestedTime{250};
    // Entities in view from which a whole picture is painted by several threads
    // (a part of one, from as many in the measure of its share of the view).
    std::size_t threadsFrom = 3000;
};

struct RenderStats {
    std::size_t inView = 0; // entities the index gave for the view
    std::size_t drawn = 0;  // of those, on visible layers
    bool smooth = false;    // drawn with smooth lines
};

// A part of a picture painted again over the rest (a strip uncovered by a pan,
// where entities came or went): only there, and with the smoothness the whole
// picture was painted with, so that it joins the rest without a seam.
struct RenderArea {
    QRegion region;
    bool smooth = false;
};

// A part of a picture painted by itself into an image of its size: the
// pixels of `rect` in the view, with the smoothness of the picture.
struct RenderPart {
    QRect rect;
    bool smooth = false;
};

class Renderer {
public:
    Renderer();
    ~Renderer();

    // The index must be up to date with the drawing.
    RenderStats render(QPainter& p, const cad::DocumentState& d, const SpatialIndex& index,
                       const Viewport& vp, const RenderOptions& o = {},
                       const RenderArea* area = nullptr) const;

    // The whole view painted into the image (of the view's size), or a part of
    // it, by several threads when much is in view.
    RenderStats renderImage(QImage& image, const cad::DocumentState& d, const SpatialIndex& index,
                            const Viewport& vp, const RenderOptions& o = {},
                            const RenderPart* part = nullptr) const;

    // One entity in a single colour with a dashed pen, over what render() drew:
    // how the window marks the entities of a selection.
    void highlight(QPainter& p, const cad::DocumentState& d, const SpatialIndex& index,
                   const cad::EntityRecord& r, const Viewport& vp, const QColor& colour) const;

private:
    std::size_t threads() const; // that paint a picture, this one among them
    // What the index finds in the whole view, in drawing order, found by every thread.
    std::vector<std::uint32_t> inViewByThreads(const SpatialIndex& index, const Viewport& vp) const;
    // f(0) here and f(1) ... f(threads() - 1) on the painting threads, all ended on return.
    void inParallel(const std::function<void(std::size_t)>& f) const;

    // The threads' layers, kept from one picture to the next.
    mutable std::vector<QImage> layers_;
};

} // namespace host
