/*
 * Paints the check box piece by piece so that its caption can wrap. One function measures the
 * caption's rectangle for both the height given to the layout and the painting, so the lines drawn
 * fit the room reserved for them.
 */
#include "avvio/casella_a_capo.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace anulo {

namespace {
// Shared by measuring and drawing; different flags would break the lines at different places.
constexpr int kFlagTesto = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
}

CasellaACapo::CasellaACapo(const QString& testo, QWidget* genitore) : QCheckBox(testo, genitore) {
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Fixed, QSizePolicy::CheckBox);
    // Without this the layout would not ask for the height at its actual width, and wrapped lines
    // would be cut off.
    p.setHeightForWidth(true);
    setSizePolicy(p);
}

int CasellaACapo::larghezzaIndicatore() const {
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) +
           style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
}

QRect CasellaACapo::rettangoloTesto(int larghezza) const {
    const int x = larghezzaIndicatore();
    // The height of 10000 is just ample room for the lines. At width 200 with 20 taken by the
    // indicator, the caption gets 180; a width below 20 still gives 1.
    const QRect r =
        fontMetrics().boundingRect(QRect(0, 0, qMax(1, larghezza - x), 10000), kFlagTesto, text());
    return QRect(x, 0, qMax(1, larghezza - x), r.height());
}

QSize CasellaACapo::sizeHint() const {
    // On one line when there is room; the layout narrows it through heightForWidth.
    const QSize unaRiga = QCheckBox::sizeHint();
    return QSize(unaRiga.width(), heightForWidth(unaRiga.width()));
}

QSize CasellaACapo::minimumSizeHint() const {
    const int w = larghezzaIndicatore() + fontMetrics().averageCharWidth() * 20;
    return QSize(w, heightForWidth(w));
}

int CasellaACapo::heightForWidth(int larghezza) const {
    const int indicatore = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    // The taller part decides: indicator 13 and caption 48 give 50.
    return qMax(indicatore, rettangoloTesto(larghezza).height()) + 2;
}

void CasellaACapo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionButton opzione;
    initStyleOption(&opzione);
    const int wInd = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    const int hInd = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    const int hRiga = fontMetrics().height();
    // Centres the indicator on the first line, not on the whole caption: line height 17 and
    // indicator 13 give a top of 2.
    opzione.rect = QRect(0, qMax(0, (hRiga - hInd) / 2), wInd, hInd);
    opzione.text.clear();
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opzione, &p, this);
    const QRect testo = rettangoloTesto(width());
    style()->drawItemText(&p, testo, kFlagTesto, palette(), isEnabled(), text(),
                          QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect fuoco;
        fuoco.initFrom(this);
        fuoco.rect = testo.adjusted(-1, 0, 1, 0);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fuoco, &p, this);
    }
}

bool CasellaACapo::hitButton(const QPoint& punto) const {
    return rect().contains(punto);
}

} // namespace anulo
