// Colours of the drawing as CAD programs show them: the 255 colour indices
// (ACI) on a dark background, where index 7 is white.
#pragma once

#include <QColor>

namespace host {

QColor aciColor(int index); // 1..255; anything else gives white

} // namespace host
