// The drawing area of the host window: the active drawing painted from a cached
// image, navigation (wheel zoom about the pointer, pan with the middle button,
// zoom extents on a middle double click), the crosshair and pick box, object
// snap markers, and a tool slot through which a running prompt takes the
// pointer (rubber band, pick box, selection window).
#pragma once

#include "platform/cad/application.h"
#include "platform/cad/document_state.h"
#include "platform/host/picking.h"
#include "platform/host/renderer.h"
#include "platform/host/spatial_index.h"
#include "platform/host/viewport.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace host {

class DrawingView;

// Where the pointer is, as a prompt sees it.
struct ViewPointer {
    QPointF screen;
    cad::Point world;   // under the pointer
    cad::Point snapped; // the snap point when there is one, else world
    std::optional<SnapHit> snap;
    Qt::MouseButton button = Qt::NoButton;
    Qt::KeyboardModifiers modifiers;
};

// What a running prompt does with the pointer.
class ViewTool {
public:
    virtual ~ViewTool() = default;
    virtual bool wantsSnap() const { return false; }
    virtual bool pickBoxOnly() const { return false; } // an entity pick shows no crosshair
    virtual void press(const ViewPointer&) {}
    virtual void release(const ViewPointer&) {}
    virtual void move(const ViewPointer&) {}
    virtual void paint(QPainter&, const DrawingView&) {}
};

class DrawingView : public QWidget {
public:
    static constexpr double kWheelStep = 1.2; // zoom factor of one wheel notch
    static constexpr int kPickBox = 5;        // half the pick box, pixels
    static constexpr int kAperture = 10;      // object snap reach, pixels

    explicit DrawingView(cad::Application app, QWidget* parent = nullptr);

    // ---- what is shown -------------------------------------------------------------
    std::shared_ptr<cad::DocumentState> document() const { return doc_; }
    void syncDocument();         // follows the application's active drawing
    const SpatialIndex& index(); // up to date with the drawing
    const SpatialIndex& indexAsItIs() const { return index_; }
    Viewport& viewport() { return vp_; }
    const Viewport& viewport() const { return vp_; }
    cad::Point toWorld(const QPointF& q) const { return vp_.toWorld(q); }
    QPointF toScreen(const cad::Point& p) const { return vp_.toScreen(p); }
    double pixelsToUnits(double px) const { return px / vp_.scale(); }
    const Renderer& renderer() const { return renderer_; }
    RenderOptions& renderOptions() { return options_; }

    // ---- navigation ------------------------------------------------------------------
    void zoomExtents();
    void zoomCenter(const cad::Point& center, double height);
    void zoomAbout(const QPointF& screen, double factor);
    void pan(const QPointF& pixels);
    void regen(); // index and image made again

    // The drawing as painted, without pointer or prompt marks.
    QImage drawingImage();
    RenderStats lastRenderStats() const { return stats_; }

    // ---- pointer -----------------------------------------------------------------------
    void setTool(ViewTool* tool); // not owned; null for none
    ViewTool* tool() const { return tool_; }
    unsigned snapModes() const { return snapModes_; }
    void setSnapModes(unsigned m);
    bool snapsOn() const { return snapsOn_; }
    void setSnapsOn(bool on);
    std::optional<SnapHit> currentSnap() const { return snap_; }
    ViewPointer pointerAt(const QPointF& screen, Qt::MouseButton b = Qt::NoButton,
                          Qt::KeyboardModifiers m = {});

    // Told of the pointer position, keys a prompt cares about, typing and snaps.
    std::function<void(const cad::Point&)> onPointerMoved;
    std::function<void()> onEscape;
    std::function<void()> onEnter; // Enter, Space or a right click
    std::function<void(const QString&)> onTyping;
    std::function<void()> onSnapSettingsChanged;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void viewChanged(); // after every change of the viewport
    void renderCache();
    void repaintArea(QImage& image, const Viewport& vp, const QRegion& area, bool smooth);
    void takeChanges(const SpatialIndex::Changes& c);
    void paintPointer(QPainter& p);
    void paintAxes(QPainter& p);
    void checkRevision();

    cad::Application app_;
    std::shared_ptr<cad::DocumentState> doc_;
    Viewport vp_;
    SpatialIndex index_;
    Renderer renderer_;
    RenderOptions options_;
    RenderStats stats_;
    QImage cache_;
    // Pictures painted earlier, the newest first, each with the view it shows:
    // a pan or a return to a zoom seen before starts from one of them.
    struct Picture {
        QImage image;
        Viewport vp;
        RenderStats stats; // of its painting whole
    };
    std::vector<Picture> pictures_;

public:
    // What the pictures were painted with, beside the entities: each layer's
    // state, and the rest in one number.
    struct Look {
        std::vector<std::pair<const cad::LayerState*, std::uint64_t>> layers;
        std::uint64_t rest = 0;
    };

private:
    Look picturesLook_;
    std::vector<cad::Box> damage_; // what changed in the drawing since they were painted
    bool cacheValid_ = false;
    std::uint64_t cacheRevision_ = 0;
    QPointF cacheShift_; // pan not yet rendered, pixels
    double lastRenderMs_ = 0;
    QTimer settle_; // renders once a fast pan pauses
    QTimer poll_;   // notices changes made while idle
    enum class Fit { None, Extents, Center } lastFit_ = Fit::None;
    cad::Point fitCenter_;
    double fitHeight_ = 0;

    ViewTool* tool_ = nullptr;
    unsigned snapModes_ = SnapEndpoint | SnapMidpoint | SnapCenter | SnapIntersection;
    bool snapsOn_ = true;
    std::optional<SnapHit> snap_;
    std::optional<QPointF> pointer_;
    bool panning_ = false;
    QPointF panFrom_;
};

} // namespace host
