/*
 * Builds a picture's path and fits a label to it: 1440 by 960 twips, at 15 per pixel, gives 96 by
 * 64.
 */
#include "avvio/immagini.h"

#include "platform/os/paths.h"

#include <QLabel>
#include <QPixmap>

namespace anulo::immagini {

std::string PercorsoImmagine(const Immagine& i) {
    return os::nativePath(std::string("Image\\") + i.file);
}

void MostraImmagine(QLabel& etichetta, const Immagine& i) {
    etichetta.setFixedSize(i.larghezzaPx(), i.altezzaPx());
    etichetta.setPixmap(QPixmap(QString::fromStdString(PercorsoImmagine(i))));
}

} // namespace anulo::immagini
