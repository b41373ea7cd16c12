// What a dimension looks like: its lines, arcs, arrowheads and measurement text,
// as the anonymous block (*D...) that other programs draw a DIMENSION from, and
// as the drawing window can show it. Sizes come from the dimension style.
#pragma once

#include "platform/cad/entity.h"

#include <string>
#include <vector>

namespace cad {
class DocumentState;
}

namespace cad::dxf {

// Sizes in drawing units (metres): readable at the scales of road drawings.
struct DimStyle {
    std::string name = "Standard";
    double scale = 1.0;      // DIMSCALE, multiplies every size below
    double textHeight = 0.5; // DIMTXT
    double arrowSize = 0.35; // DIMASZ
    double extOffset = 0.2;  // DIMEXO: gap between the measured point and its extension line
    double extBeyond = 0.25; // DIMEXE: extension line beyond the dimension line
    double textGap = 0.1;    // DIMGAP
    int decimals = 2;        // DIMDEC
    int angleDecimals = 2;   // DIMADEC
    char separator = ',';    // DIMDSEP
    std::string textStyle = "Standard";
    // Every field shapes what is drawn: a field added here is compared too.
    friend bool operator==(const DimStyle&, const DimStyle&) = default;
};

// The style of that name as a DXF file defined it, or the built-in one.
DimStyle dimStyleOf(const DocumentState& d, const std::string& name);

double measurementOf(EntityType type, const DimensionData& d);
// The text shown: the measurement ("12,50", "45,00°", "R12,50", "Ø25,00"), or the
// override with "<>" standing for the measurement.
std::string dimensionText(EntityType type, const DimensionData& d, const DimStyle& s);

// Lines, arcs and texts as entity records (colour and line type by block), the
// arrowheads as SOLID records kept as DXF tags. Coordinates are the drawing's.
std::vector<EntityRecord> dimensionGraphics(EntityType type, const DimensionData& d,
                                            const DimStyle& s);

} // namespace cad::dxf
