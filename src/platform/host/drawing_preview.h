// A read-only view of one drawing file, as the library archives show the sign
// or detail chosen: the file read into a drawing of its own (never the user's),
// painted by the host's renderer and zoomed to its extents. The wheel zooms
// about the pointer and a drag pans; there is no context menu, no file opening
// and no pick.
#pragma once

#include "platform/cad/application.h"
#include "platform/host/renderer.h"
#include "platform/host/spatial_index.h"
#include "platform/host/viewport.h"

#include <QImage>
#include <QWidget>

#include <optional>
#include <string>

namespace host {

class DrawingPreview : public QWidget {
public:
    explicit DrawingPreview(QWidget* parent = nullptr);

    // Shows the file (a native path), zoomed to its extents. A file that cannot
    // be read throws ErroreHost and leaves the preview empty.
    void showDrawing(const std::string& nativePath);
    void clear();
    bool isEmpty() const { return !doc_; }
    const std::string& drawing() const { return file_; } // "" when empty

    void zoomExtents();
    const Viewport& viewport() const { return vp_; }
    RenderOptions& renderOptions() { return options_; }

    // The preview as painted, at the widget's size.
    QImage image();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void paint(QPainter& p);

    cad::Application app_;
    std::shared_ptr<cad::DocumentState> doc_;
    std::string file_;
    SpatialIndex index_;
    Renderer renderer_;
    Viewport vp_;
    RenderOptions options_;
    std::optional<QPointF> drag_;
};

} // namespace host
