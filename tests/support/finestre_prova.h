// What the tests of windows share: one QApplication for the test program
// (offscreen unless the caller chose a platform), a way to act on a modal
// window once it is on screen, and the picture of a window at its real size in
// build/artifacts/finestre/ for a person to look at.
#pragma once

#include "support/esegui_comando.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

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
        // A warning it opened above itself (a dialog's own message) is closed first.
        QTimer::singleShot(5000, [p = QPointer<QWidget>(w)] {
            if (!p || !p->isVisible()) return;
            for (int i = 0; i < 8; ++i) {
                QWidget* sopra = QApplication::activeModalWidget();
                if (!sopra || sopra == p) break;
                ADD_FAILURE() << "a window left open above the modal one: "
                              << sopra->windowTitle().toStdString();
                if (auto* d = qobject_cast<QDialog*>(sopra))
                    d->reject();
                else
                    sopra->close();
                QApplication::processEvents();
            }
            if (p && p->isVisible() && QApplication::activeModalWidget() == p) {
                ADD_FAILURE() << "the modal window is still open";
                if (auto* d = qobject_cast<QDialog*>(p.data()))
                    d->reject();
                else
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

inline std::vector<std::string> testiNonContenuti(QWidget& finestra);
inline std::string elenco(const std::vector<std::string>& righe);

// The window rendered at its real size to build/artifacts/finestre/<nome>.png;
// every caption of it must be readable whole (testiNonContenuti below).
inline std::string salvaFinestra(QWidget& w, const std::string& nome) {
    const std::string file = (cartellaArtefatti("finestre") / (nome + ".png")).string();
    EXPECT_TRUE(w.grab().save(QString::fromStdString(file))) << file;
    const auto difetti = testiNonContenuti(w);
    EXPECT_TRUE(difetti.empty()) << nome << ": testi tagliati" << elenco(difetti);
    return file;
}

// The visible controls of the window whose caption does not fit: a label
// without word wrap narrower than its text, a wrapping control shorter than
// its lines, a button whose caption (and icon) leaves no margin to its border,
// a check or option button narrower than its caption, a group box whose title
// is wider than the box, a control reaching out of its parent. Each entry
// names the control and says what is wrong; an empty list means every caption
// can be read whole.
inline std::vector<std::string> testiNonContenuti(QWidget& finestra) {
    std::vector<std::string> difetti;
    const auto nota = [&](const QWidget* c, const QString& cosa) {
        difetti.push_back(
            (c->objectName().isEmpty() ? QString(c->metaObject()->className()) : c->objectName())
                .toStdString() +
            ": " + cosa.toStdString());
    };
    // A button's caption with its mnemonic marker taken out.
    const auto senzaMnemonico = [](QString t) { return t.remove(QRegularExpression("&(?!&)")); };
    for (QWidget* c : finestra.findChildren<QWidget*>()) {
        if (!c->isVisibleTo(&finestra) || c->isWindow()) continue;
        QWidget* padre = c->parentWidget();
        // Children of composite widgets (scroll areas, combo boxes, tab bars)
        // are laid out and clipped by their owner on purpose.
        if (padre && padre != &finestra && !qobject_cast<QGroupBox*>(padre) &&
            QString(padre->metaObject()->className()) != "QWidget")
            continue;
        // A bare frame is a band or a line of decoration: the window clips it.
        const bool decorazione = QString(c->metaObject()->className()) == "QFrame";
        if (padre && !decorazione && !padre->rect().contains(c->geometry()))
            nota(c, QString("fuori dal contenitore (%1,%2 %3x%4 in %5x%6)")
                        .arg(c->x())
                        .arg(c->y())
                        .arg(c->width())
                        .arg(c->height())
                        .arg(padre->width())
                        .arg(padre->height()));
        const bool testo = qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c);
        if (testo && c->hasHeightForWidth()) {
            // A caption that wraps: all its lines in sight.
            if (c->height() < c->heightForWidth(c->width()))
                nota(c, QString("alto %1, il testo chiede %2")
                            .arg(c->height())
                            .arg(c->heightForWidth(c->width())));
        } else if (auto* l = qobject_cast<QLabel*>(c)) {
            if (!l->wordWrap() && !l->text().isEmpty() && l->width() < l->sizeHint().width())
                nota(c, QString("largo %1, il testo chiede %2")
                            .arg(l->width())
                            .arg(l->sizeHint().width()));
        } else if (qobject_cast<QPushButton*>(c) || qobject_cast<QToolButton*>(c)) {
            // The caption and its icon, with the style's margin to the border.
            auto* b = qobject_cast<QAbstractButton*>(c);
            if (b->text().isEmpty()) continue;
            const int margine = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
            int serve = b->fontMetrics().horizontalAdvance(senzaMnemonico(b->text())) + margine;
            if (!b->icon().isNull()) serve += b->iconSize().width() + 4;
            if (b->width() < serve)
                nota(c, QString("largo %1, la didascalia chiede %2").arg(b->width()).arg(serve));
        } else if (auto* a = qobject_cast<QAbstractButton*>(c)) {
            if (!a->text().isEmpty() && a->width() < a->sizeHint().width())
                nota(c, QString("largo %1, la didascalia chiede %2")
                            .arg(a->width())
                            .arg(a->sizeHint().width()));
        } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
            if (g->title().isEmpty()) continue;
            QStyleOptionGroupBox o;
            o.initFrom(g);
            o.text = g->title();
            o.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect titolo =
                g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
            const int serve = g->fontMetrics().horizontalAdvance(senzaMnemonico(g->title()));
            if (titolo.left() + serve > g->width())
                nota(c, QString("titolo largo %1 da %2, la cornice è larga %3")
                            .arg(serve)
                            .arg(titolo.left())
                            .arg(g->width()));
        }
    }
    return difetti;
}

// The list above as one message for a failed expectation.
inline std::string elenco(const std::vector<std::string>& righe) {
    std::string s;
    for (const auto& r : righe)
        s += "\n  " + r;
    return s;
}

} // namespace prova
