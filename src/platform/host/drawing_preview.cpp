/*
 * Shows one drawing file in a widget with its own application, document and spatial index.
 * showDrawing reads the file, indexes it and fits the viewport; paint then renders that state both
 * for the screen and for image. Wheel and drag change only the viewport, and a resize fits the
 * drawing again.
 */
#include "platform/host/drawing_preview.h"

#include "platform/cad/dxf.h"
#include "platform/host/guard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace host {

namespace {

// A mid-tone background: white markings, black symbols and coloured plates all show.
const QColor kBackground(96, 106, 118);

} // namespace

DrawingPreview::DrawingPreview(QWidget* parent) : QWidget(parent) {
    setObjectName("AvViewX1");
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAttribute(Qt::WA_OpaquePaintEvent);
    options_.background = kBackground;
    vp_.setSize(size());
}

void DrawingPreview::clear() {
    doc_.reset();
    file_.clear();
    index_.clear();
    update();
}

void DrawingPreview::showDrawing(const std::string& nativePath) {
    // The old drawing goes first, and the members are set only after the read returns, so an
    // exception from it leaves the preview empty.
    clear();
    // A drawing of its own application: nested blocks load as the host loads
    // them, and nothing reaches the user's drawing.
    cad::Application app;
    cad::dxf::installFileSupport(app);
    cad::Document d = app.Documents().Add();
    cad::dxf::read(d, nativePath);
    app_ = app;
    doc_ = d.state();
    file_ = nativePath;
    index_.build(*doc_);
    zoomExtents();
}

void DrawingPreview::zoomExtents() {
    vp_.setSize(size());
    if (doc_) {
        // A drawing without drawn bounds leaves the viewport's position and scale to what they
        // were.
        if (auto box = index_.drawnBounds()) vp_.fit(*box);
    }
    update();
}

void DrawingPreview::paint(QPainter& p) {
    if (doc_)
        renderer_.render(p, *doc_, index_, vp_, options_);
    else
        p.fillRect(rect(), options_.background);
}

QImage DrawingPreview::image() {
    QImage img(size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    paint(p);
    return img;
}

void DrawingPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    guarded("anteprima", [&] { paint(p); });
}

void DrawingPreview::resizeEvent(QResizeEvent*) {
    zoomExtents();
}

void DrawingPreview::wheelEvent(QWheelEvent* e) {
    // A wheel notch is 120 units. Each one scales by 1.2, so 240 gives 1.44 and -120 gives 1/1.2.
    const double notches = e->angleDelta().y() / 120.0;
    if (notches == 0 || !doc_) return;
    vp_.zoomAbout(e->position(), std::pow(1.2, notches));
    update();
}

void DrawingPreview::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton || e->button() == Qt::MiddleButton) drag_ = e->position();
}

void DrawingPreview::mouseMoveEvent(QMouseEvent* e) {
    if (!drag_) return;
    vp_.pan(e->position() - *drag_);
    // The next move is measured from here; keeping the press position would add the earlier
    // movement again.
    drag_ = e->position();
    update();
}

void DrawingPreview::mouseReleaseEvent(QMouseEvent*) {
    drag_.reset();
}

} // namespace host
