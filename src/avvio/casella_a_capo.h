// A check box whose caption wraps onto more lines when the window is narrower
// than the caption, as the program's long option captions need; text() is the
// caption exactly, and a click anywhere on the caption ticks it.
#pragma once

#include <QCheckBox>

namespace anulo {

class CasellaACapo : public QCheckBox {
public:
    explicit CasellaACapo(const QString& testo, QWidget* genitore = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int larghezza) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& punto) const override;

private:
    int larghezzaIndicatore() const;
    QRect rettangoloTesto(int larghezza) const;
};

} // namespace anulo
