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
