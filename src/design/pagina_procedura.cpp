#include "design/pagina_procedura.h"

#include "design/procedura.h"
#include "host/controlli.h"

#include <QCloseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace anulo {

void PaginaProcedura::closeEvent(QCloseEvent* e) {
    e->ignore();
    procedura_.annulla();
}

QString TestoQt(const std::string& s) {
    return QString::fromStdString(s);
}

QWidget* PulsanteRotante(const char* nome, const char* suggerimento, QToolButton*& su, QToolButton*& giu) {
    auto* w = conNome(new QWidget, nome);
    w->setToolTip(QString::fromUtf8(suggerimento));
    su = conNome(new QToolButton, QString(nome) + "Su");
    su->setArrowType(Qt::UpArrow);
    giu = conNome(new QToolButton, QString(nome) + "Giu");
    giu->setArrowType(Qt::DownArrow);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (QToolButton* b : {su, giu}) {
        b->setFixedSize(18, 11);
        l->addWidget(b);
    }
    return w;
}

} // namespace anulo
