// What the two library archives build alike: positions in twips, their
// buttons, and the "Sapevi che..." frame with its bulb and tip.
#pragma once

#include <QDialog>
#include <QPointer>

#include <initializer_list>
#include <string>
#include <vector>

class QGroupBox;
class QListWidget;
class QPushButton;
class QWidget;

namespace anulo {

// What both archive windows are: every closing (close box, "Chiudi", Escape)
// unloads the window, and the next command loads it again; hiding it, which
// ends its modal showing after an insertion, keeps it. "?" opens the user guide.
class FinestraArchivio : public QDialog {
public:
    using QDialog::QDialog;
    void cmdHELP_Click();

protected:
    void done(int r) override;
};

// The loaded window of archive W, if any: a closing that unloads it empties it.
template <class W> QPointer<W>& ArchivioCaricato() {
    static QPointer<W> w;
    return w;
}

// The start window, which owns the archive windows.
QWidget* ProprietarioArchivi();

// The loaded window of archive W, loaded first if it is not.
template <class W> W& ArchivioUnico() {
    auto& w = ArchivioCaricato<W>();
    if (!w) w = new W(ProprietarioArchivi());
    return *w;
}

// Twips to pixels at 96 dpi.
constexpr int px(int twips) {
    return twips / 15;
}

// A button at its place in twips; never the default button.
QPushButton* PulsanteArchivio(QWidget* padre, const char* nome, const char* testo,
                              const char* suggerimento, int x, int y, int larghezza,
                              int altezza = 350);

// The tip frame at (x, y) twips, `larghezza` wide, with Image2 and Text4.
QGroupBox* CorniceSapeviChe(QWidget* padre, const char* nome, int x, int y, int larghezza,
                            const char* suggerimento);

// A library list made for entries wider than itself: nothing cut short, a
// horizontal bar when needed.
QListWidget* ElencoLibreria(const char* nome, QWidget* padre = nullptr);
// The list emptied and filled with `voci`, each with its whole text as tool
// tip (a sign's road-code article at its end is never out of reach); none selected.
void RiempiElencoLibreria(QListWidget& elenco, const std::vector<std::string>& voci);

// Shows or hides each of the controls.
void MostraControlli(std::initializer_list<QWidget*> controlli, bool visibili);

} // namespace anulo
