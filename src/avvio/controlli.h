// What the program's dialogs share in building their controls: the control's
// name (the name the program gives it, as objectName) and the row of the two
// buttons "&Applica" (answers Enter) and "&Chiudi" at the foot.
#pragma once

#include <QHBoxLayout>
#include <QPushButton>
#include <QString>

namespace anulo {

template <class T> T* conNome(T* controllo, const QString& nome) {
    controllo->setObjectName(nome);
    return controllo;
}

// A button of a reference window: its name, caption and tool tip (UTF-8). Enter
// never presses it: these windows have no default action.
inline QPushButton* PulsanteSemplice(const char* nome, const char* testo,
                                     const char* suggerimento = nullptr) {
    auto* b = conNome(new QPushButton(QString::fromUtf8(testo)), nome);
    if (suggerimento) b->setToolTip(QString::fromUtf8(suggerimento));
    b->setAutoDefault(false);
    return b;
}

inline QHBoxLayout* PulsantiApplicaChiudi(QPushButton*& applica, QPushButton*& chiudi) {
    applica = conNome(new QPushButton("&Applica"), "BtnApplica");
    applica->setDefault(true);
    chiudi = conNome(new QPushButton("&Chiudi"), "BtnChiudi");
    auto* riga = new QHBoxLayout;
    riga->addStretch(1);
    riga->addWidget(applica);
    riga->addWidget(chiudi);
    return riga;
}

} // namespace anulo
