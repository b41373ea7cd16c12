// The splash AnuloSplashScreen2014 shown while the host starts: the heading,
// the product picture and, in the hidden lblVersion, the program's version. A
// click on it closes it for good. Beside it the second splash of the program.
//   During the host start:  MostraSplash();  ...  NascondiSplash();
#pragma once

#include <QWidget>

class QFrame;
class QLabel;

namespace anulo {

// What both splash windows are: frameless, named, unloaded for good by a
// click anywhere on them (their labels take no clicks).
class FinestraSplash : public QWidget {
    Q_OBJECT

public:
    FinestraSplash(QWidget* proprietario, const char* nome, const QString& didascalia);

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

class AnuloSplashScreen2014 : public FinestraSplash {
    Q_OBJECT

public:
    explicit AnuloSplashScreen2014(QWidget* proprietario = nullptr);

private:
    QLabel* Sfondo;
    QFrame* Shape1;
    QFrame* Line2;
    QLabel* Label1;
    QLabel* LblInfo1;
    QLabel* LblInfo2;
    QLabel* Image1;
    QLabel* lblVersion;
};

// The second splash AnuloSplashScreen, of the same kind: the background
// picture, which carries the product's name, the program's version in
// lblVersion and the decree note lbNOTADM. No window or command of the
// program shows it; a click on it closes it for good.
class AnuloSplashScreen : public FinestraSplash {
    Q_OBJECT

public:
    explicit AnuloSplashScreen(QWidget* proprietario = nullptr);

private:
    QLabel* Sfondo;
    QLabel* lblVersion;
    QLabel* lbNOTADM;
};

// The splash of the host start, made on first use: shown modeless, owned by
// the start-up window AnuloCAD, the pending events run, then topmost. It is
// shown once for the program's start-up window: a later call does nothing.
void MostraSplash();
// Hides the splash when it is still there (a click may have closed it).
void NascondiSplash();
// The splash while it exists (null once it was closed or before it was shown).
AnuloSplashScreen2014* SplashAttuale();

} // namespace anulo
