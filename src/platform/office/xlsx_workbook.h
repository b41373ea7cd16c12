// A workbook of one sheet written with libxlsxwriter: texts, numbers, dates
// and times, bold rows, a row filled with a colour, columns as wide as their
// content, one font for the whole workbook and the printed page's setup.
#pragma once

#include "platform/os/date_time.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace office {

struct SheetCell {
    enum class Kind { Text, Date, Time, Number };
    int row = 0; // from 0 (row 1 of the sheet)
    int col = 0; // from 0 (column A)
    Kind kind = Kind::Text;
    std::string text;     // Text
    os::LocalDateTime at; // Date (its day) or Time (its time of day)
    double number = 0;    // Number
};

struct Sheet {
    std::string name;
    std::vector<SheetCell> cells;
    std::set<int> boldRows;
    std::map<int, std::uint32_t> rowFill; // row -> RGB
    // A font every Linux desktop has (the office programs' default, Calibri,
    // is not there and would be replaced by another of other widths).
    std::string fontName = "DejaVu Sans";
    double fontSize = 10;
    // Printed on A4: across as many pages as the columns need (0) or on one
    // page width, as many pages down as the rows need.
    bool landscape = false;
    bool fitToPageWidth = false;
};

// Excel's own palette, as its ColorIndex numbers it (1..56); 0 for another number.
std::uint32_t excelPaletteColour(int colorIndex);

// Writes the workbook atomically; throws OfficeError (kFileAccess).
void writeXlsx(const std::string& nativePath, const Sheet& sheet);

} // namespace office
