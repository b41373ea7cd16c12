// A host window on an empty drawing for the prompt tests, and the way to drive
// a prompt: the prompt blocks in the window's nested loop while scheduled
// actions click and type from inside that loop.
#pragma once

#include "platform/cad/application.h"
#include "platform/host/host_window.h"

#include <QCursor>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class FinestraPrompt : public testing::Test {
protected:
    cad::Application app;
    cad::Document doc;
    cad::Block ms;
    std::unique_ptr<host::HostWindow> w;
    static constexpr QPoint kFuori{-10000, -10000}; // off every window

    void SetUp() override {
        // The pointer is global: a test that left it where this one moves it
        // first would get no move event (QTest moves it with QCursor::setPos).
        QCursor::setPos(kFuori);
        QCoreApplication::processEvents();
        doc = app.Documents().Add();
        ms = doc.ModelSpace();
        w = std::make_unique<host::HostWindow>(app);
        w->resize(900, 700);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->synchronize();
    }
    void TearDown() override { w.reset(); }

    host::DrawingView& vista() { return w->view(); }
    QPoint schermo(double x, double y) { return vista().viewport().toScreen({x, y, 0}).toPoint(); }
    void clic(QPoint p, Qt::KeyboardModifiers m = {}) {
        QTest::mouseClick(&vista(), Qt::LeftButton, m, p);
    }
    void rotella(QPoint p, int delta) {
        QWheelEvent e(p, vista().mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&vista(), &e);
    }
    void digita(const char* testo) {
        QTest::keyClicks(w->commandLine().input(), testo);
        QTest::keyClick(w->commandLine().input(), Qt::Key_Return);
    }
    // Zooms so that the drawing point is at the centre and the view is `altezza` units high.
    void inquadra(double x, double y, double altezza) {
        app.ZoomCenter({x, y, 0}, altezza);
        w->synchronize();
    }

    // Runs the prompt while `azioni` drive the window. A prompt still waiting
    // after a few seconds is cancelled and the test fails, rather than hanging.
    template <class F>
    auto conAzioni(std::function<void()> azioni, F prompt) -> decltype(prompt()) {
        struct Guardia {
            host::HostWindow& w;
            QTimer t;
            bool scaduta = false;
            explicit Guardia(host::HostWindow& f) : w(f) {
                t.setSingleShot(true);
                QObject::connect(&t, &QTimer::timeout, [this] {
                    scaduta = true;
                    w.input()->cancel();
                });
                t.start(5000);
            }
            ~Guardia() { EXPECT_FALSE(scaduta) << "il prompt non ha avuto risposta"; }
        } guardia(*w);
        QTimer::singleShot(0, [azioni] { azioni(); });
        return prompt();
    }
};
