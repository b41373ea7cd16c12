// A workbook of one sheet written with libxlsxwriter: texts, dates and times,
// bold rows, a row filled with a colour, and columns as wide as their content.
#pragma once

#include "platform/os/date_time.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace office {

struct SheetCell {
    enum class Kind { Text, Date, Time };
    int row = 0; // from 0 (row 1 of the sheet)
    int col = 0; // from 0 (column A)
    Kind kind = Kind::Text;
    std::string text;     // Text
    os::LocalDateTime at; // Date (its day) or Time (its time of day)
};

struct Sheet {
    std::string name;
    std::vector<SheetCell> cells;
    std::set<int> boldRows;
    std::map<int, std::uint32_t> rowFill; // row -> RGB
};

// Excel's own palette, as its ColorIndex numbers it (1..56); 0 for another number.
std::uint32_t excelPaletteColour(int colorIndex);

// Writes the workbook atomically; throws OfficeError (kFileAccess).
void writeXlsx(const std::string& nativePath, const Sheet& sheet);

} // namespace office
