// What the tests of windows share: one QApplication for the test program
// (offscreen unless the caller chose a platform), a way to act on a modal
// window once it is on screen, and the picture of a window at its real size in
// build/artifacts/finestre/ for a person to look at.
#pragma once

#include "support/esegui_comando.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace prova {

inline QApplication& applicazioneQt() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nome[] = "anulo_prova";
    static char* argv[] = {nome, nullptr};
    if (auto* a = qobject_cast<QApplication*>(QCoreApplication::instance())) return *a;
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// Runs `agisci` on the modal window of type T once it is on screen (the test
// then goes on into the call that shows it). A missing window is a failure,
// and so is one still open five seconds later (it is then closed).
template <class T> void quandoModale(std::function<void(T&)> agisci) {
    QTimer::singleShot(0, [agisci] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!w) {
            ADD_FAILURE() << "no modal window on screen";
            return;
        }
        agisci(*w);
        // A window the action failed to close would hold the test for ever.
        QTimer::singleShot(5000, [p = QPointer<QWidget>(w)] {
            if (p && p->isVisible() && QApplication::activeModalWidget() == p) {
                ADD_FAILURE() << "the modal window is still open";
                p->close();
            }
        });
    });
}

// The control of that name and type inside the window; a missing one fails the test.
template <class T> T& figlio(QWidget& w, const QString& nome) {
    auto* c = w.findChild<T*>(nome);
    if (!c) throw std::runtime_error("controllo mancante: " + nome.toStdString());
    return *c;
}

// The window rendered at its real size to build/artifacts/finestre/<nome>.png.
inline std::string salvaFinestra(QWidget& w, const std::string& nome) {
    const std::string file = (cartellaArtefatti("finestre") / (nome + ".png")).string();
    EXPECT_TRUE(w.grab().save(QString::fromStdString(file))) << file;
    return file;
}

} // namespace prova
