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

class Renderer {
public:
    // The index must be up to date with the drawing.
    RenderStats render(QPainter& p, const cad::DocumentState& d, const SpatialIndex& index,
                       const Viewport& vp, const RenderOptions& o = {},
                       const RenderArea* area = nullptr) const;

    // One entity in a single colour with a dashed pen, over what render() drew:
    // how the window marks the entities of a selection.
    void highlight(QPainter& p, const cad::DocumentState& d, const cad::EntityRecord& r,
                   const Viewport& vp, const QColor& colour) const;

    // Texts and dimensions laid out by earlier passes; the index may share them.
    ShapeCache& shapes() const { return shapes_; }

private:
    mutable ShapeCache shapes_;
};

} // namespace host
