/*
 * Builds the Qt controls that both archive windows share and gives those windows their help button
 * and closing behaviour. Places and widths come in as twips and pass through px(), while the
 * inside of the tip frame is laid out directly in pixels. Controls made with a parent belong to it
 * and go when the window is destroyed.
 */
#include "signs/controlli_archivi.h"

#include "avvio/controlli.h"
#include "data/apri_documenti.h"
#include "data/schema_finestre.h"
#include "platform/os/qt_windows.h"
#include "signs/errore_archivio.h"
#include "signs/immagini_segnali.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

namespace anulo {

QWidget* ProprietarioArchivi() {
    return os::widgetOf(FinestraAvvio());
}

void FinestraArchivio::cmdHELP_Click() {
    try {
        ApriGuidaUtente(os::handleOf(*this));
    } catch (const std::exception& e) {
        MostraErroreArchivio(e, " : ");
    }
}

// QDialog::done hides the window and ends its modal loop; deleteLater destroys it only once
// control is back in the event loop, so the handler that closed it can still finish. The QPointer
// of ArchivioCaricato empties at that destruction.
void FinestraArchivio::done(int r) {
    QDialog::done(r);
    deleteLater();
}

QPushButton* PulsanteArchivio(QWidget* padre, const char* nome, const char* testo,
                              const char* suggerimento, int x, int y, int larghezza, int altezza) {
    auto* b = PulsanteSemplice(nome, testo, suggerimento);
    b->setParent(padre);
    b->setGeometry(px(x), px(y), px(larghezza), px(altezza));
    return b;
}

QGroupBox* CorniceSapeviChe(QWidget* padre, const char* nome, int x, int y, int larghezza,
                            const char* suggerimento) {
    auto* cornice = conNome(new QGroupBox(QString::fromUtf8("      Sapevi che..."), padre), nome);
    cornice->setGeometry(px(x), px(y), px(larghezza), px(1020));
    auto* Image2 = conNome(new QLabel(cornice), "Image2");
    Image2->setGeometry(8, 24, immagini::kSapeviChe.larghezzaPx(),
                        immagini::kSapeviChe.altezzaPx());
    Image2->setPixmap(
        QPixmap(QString::fromStdString(immagini::PercorsoImmagine(immagini::kSapeviChe))));
    auto* Text4 = conNome(new QLineEdit(QString::fromUtf8(suggerimento), cornice), "Text4");
    Text4->setReadOnly(true);
    Text4->setFrame(false);
    // The text starts at 48 px and ends 12 px before the frame's right edge: a frame of 6000 twips
    // is 400 px wide, so the field is 340 px and ends at 388.
    Text4->setGeometry(48, 28, px(larghezza) - 60, 24);
    return cornice;
}

void MostraControlli(std::initializer_list<QWidget*> controlli, bool visibili) {
    for (QWidget* c : controlli)
        c->setVisible(visibili);
}

QListWidget* ElencoLibreria(const char* nome, QWidget* padre) {
    auto* elenco = conNome(new QListWidget(padre), nome);
    elenco->setTextElideMode(Qt::ElideNone);
    elenco->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return elenco;
}

// clear() deletes the old items, so a pointer to one must not be kept across a refill; the list
// owns the new ones.
void RiempiElencoLibreria(QListWidget& elenco, const std::vector<std::string>& voci) {
    elenco.clear();
    for (const auto& v : voci) {
        auto* voce = new QListWidgetItem(QString::fromStdString(v));
        voce->setToolTip(voce->text());
        elenco.addItem(voce);
    }
    elenco.setCurrentRow(-1);
}

} // namespace anulo
