/*
 * Gives the wizard's pages their common behaviour: closing through the wizard's cancel, opening
 * the decree's table, taking a distance from the drawing into a box, and building the small shared
 * controls. The page methods reach the role through procedura_, while the free functions keep no
 * state.
 */
#include "design/pagina_procedura.h"

#include "avvio/controlli.h"
#include "data/campi_numerici.h"
#include "data/numeri.h"
#include "data/schema_finestre.h"
#include "data/servizi_host.h"
#include "data/stato.h"
#include "design/procedura.h"
#include "platform/os/qt_windows.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace anulo {

// The event is refused so that Qt does not close the window by itself; whether and how the page
// goes away is left to annulla().
void PaginaProcedura::closeEvent(QCloseEvent* e) {
    e->ignore();
    procedura_.annulla();
}

void PaginaProcedura::mostraTabellaDM() {
    const auto& tabella = procedura_.ruolo().tabellaDM;
    // A role may come without a table; the request then does nothing.
    if (!tabella) return;
    const auto h = os::handleOf(*this);
    OnTop(h, false);
    tabella(*this);
    OnTop(h, true);
}

void PaginaProcedura::misuraInCasella(QLineEdit& casella, const char* primoPunto, const char* secondoPunto) {
    std::optional<double> distanza;
    // The box is written after the pick has ended, and only if a distance came back. A measure of
    // 12.3456 is entered as 12.35.
    SceltaNelDisegno(os::handleOf(*this), [&] { distanza = MisuraDistanza(primoPunto, secondoPunto); });
    if (distanza) casella.setText(TestoQt(TestoNumero(ArrotondaPari(*distanza, 2))));
}

QIcon Mirino() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter d(&p);
    d.setRenderHint(QPainter::Antialiasing);
    d.setPen(QPen(QColor(200, 30, 30), 1.5));
    d.drawEllipse(QPointF(8, 8), 5, 5);
    d.drawLine(QPointF(8, 0), QPointF(8, 16));
    d.drawLine(QPointF(0, 8), QPointF(16, 8));
    return QIcon(p);
}

void AttendiClicDiChiusura() {
    ChiediFinoARisposta([] {
        return stato().SessioneCAD.AcadDoc.Utility().GetPoint("Fare clik sull'area di disegno per uscire");
    });
}

QString TestoQt(const std::string& s) {
    return QString::fromStdString(s);
}

// su and giu are outputs: the caller declares the pointers and connects them after this call. The
// layout makes both buttons children of the returned widget, so they are deleted with it.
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
