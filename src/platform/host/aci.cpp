#include "platform/host/aci.h"

#include <array>
#include <cstdlib>

namespace host {

namespace {

// Indices 10..249 run round the colour wheel in 24 hues of 15 degrees; each hue
// has five brightness steps, the odd index of each pair being the pale variant.
QColor wheelColor(int index) {
    const int hue = (index - 10) / 10 * 15;
    const int step = (index % 10) / 2;
    static constexpr int kValue[] = {255, 204, 153, 127, 76};
    const int v = kValue[step];
    // Components of the fully saturated colour at this hue, from 0 to v.
    const int sector = hue / 60;
    const double f = (hue % 60) / 60.0;
    const int up = static_cast<int>(v * f);
    const int down = static_cast<int>(v * (1.0 - f));
    int r = 0, g = 0, b = 0;
    switch (sector) {
    case 0:
        r = v, g = up;
        break;
    case 1:
        r = down, g = v;
        break;
    case 2:
        g = v, b = up;
        break;
    case 3:
        g = down, b = v;
        break;
    case 4:
        r = up, b = v;
        break;
    default:
        r = v, b = down;
        break;
    }
    if (index % 2 == 1) {
        r = (v + r) / 2;
        g = (v + g) / 2;
        b = (v + b) / 2;
    }
    return QColor(r, g, b);
}

std::array<QColor, 256> makeTable() {
    std::array<QColor, 256> t;
    t[0] = QColor(255, 255, 255);
    t[1] = QColor(255, 0, 0);
    t[2] = QColor(255, 255, 0);
    t[3] = QColor(0, 255, 0);
    t[4] = QColor(0, 255, 255);
    t[5] = QColor(0, 0, 255);
    t[6] = QColor(255, 0, 255);
    t[7] = QColor(255, 255, 255);
    t[8] = QColor(128, 128, 128);
    t[9] = QColor(192, 192, 192);
    for (int i = 10; i < 250; ++i)
        t[i] = wheelColor(i);
    static constexpr int kGrey[] = {51, 80, 105, 130, 190, 255};
    for (int i = 0; i < 6; ++i)
        t[250 + i] = QColor(kGrey[i], kGrey[i], kGrey[i]);
    return t;
}

} // namespace

QColor aciColor(int index) {
    static const std::array<QColor, 256> table = makeTable();
    index = std::abs(index); // a layer switched off keeps its colour negated in DXF
    if (index < 1 || index > 255) return table[7];
    return table[index];
}

} // namespace host
