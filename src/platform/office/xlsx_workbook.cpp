/*
 * Writes one sheet of cells as an xlsx file through libxlsxwriter. writeXlsx sets up the page,
 * then gives whole rows their format, then writes the cells while noting the widest text of each
 * column, and sets the column widths last. Closing the workbook produces a temporary file, whose
 * bytes are read back and written to the requested path. Formats supplies the shared cell formats,
 * and two local guards restore the thread's locale and remove the temporary file on the way out.
 */
#include "platform/office/xlsx_workbook.h"

#include "platform/office/office_error.h"
#include "platform/os/files.h"

#include <xlsxwriter.h>

#include <QString>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <memory>
#include <tuple>

#include <locale.h>
#include <unistd.h>

namespace office {

namespace {

constexpr const char* kDateFormat = "dd/mm/yyyy";
constexpr const char* kTimeFormat = "hh:mm:ss";
constexpr double kColumnMargin = 2;

// Width in characters as a reader sees the text.
double widthOf(const SheetCell& c) {
    // Dates and times have fixed widths, the lengths of dd/mm/yyyy and hh:mm:ss.
    switch (c.kind) {
    case SheetCell::Kind::Date:
        return 10;
    case SheetCell::Kind::Time:
        return 8;
    case SheetCell::Kind::Number:
        // Fifteen significant digits hide binary rounding: 0.1 measures 3 characters.
        return QString::number(c.number, 'g', 15).size();
    case SheetCell::Kind::Text:
        break;
    }
    // Counted after decoding UTF-8, so "è" is one character and not two bytes.
    return QString::fromStdString(c.text).size();
}

// One format per combination the sheet uses, made by the workbook, each in
// the sheet's font.
class Formats {
public:
    // Keeps a reference to the sheet, which must outlive this object.
    Formats(lxw_workbook* wb, const Sheet& sheet) : wb_(wb), sheet_(sheet) {}
    lxw_format* per(bool bold, std::uint32_t fill, SheetCell::Kind kind) {
        const auto key = std::make_tuple(bold, fill, static_cast<int>(kind));
        auto it = made_.find(key);
        if (it != made_.end()) return it->second;
        // The workbook owns the format and frees it on closing, so the map holds plain pointers
        // that must not be used afterwards.
        lxw_format* f = workbook_add_format(wb_);
        setFont(f);
        if (bold) format_set_bold(f);
        // Zero means no fill, the value used for rows without an entry in rowFill.
        if (fill) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, fill);
        }
        if (kind == SheetCell::Kind::Date) format_set_num_format(f, kDateFormat);
        if (kind == SheetCell::Kind::Time) format_set_num_format(f, kTimeFormat);
        made_.emplace(key, f);
        return f;
    }
    void setFont(lxw_format* f) const {
        format_set_font_name(f, sheet_.fontName.c_str());
        format_set_font_size(f, sheet_.fontSize);
    }

private:
    lxw_workbook* wb_;
    const Sheet& sheet_;
    std::map<std::tuple<bool, std::uint32_t, int>, lxw_format*> made_;
};

std::filesystem::path temporaryFile() {
    // The process id separates running programs and the atomic counter separates calls within one,
    // so simultaneous exports get different names.
    static std::atomic<int> n{0};
    return std::filesystem::temp_directory_path() /
           ("anulo_xlsx_" + std::to_string(getpid()) + "_" + std::to_string(++n) + ".xlsx");
}

} // namespace

std::uint32_t excelPaletteColour(int colorIndex) {
    static constexpr std::array<std::uint32_t, 56> kPalette = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
        0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
        0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
        0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
        0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
        0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
    // Indexes count from 1: 3 reads element 2, 0xFF0000. Anything outside 1 to 56 gives 0.
    if (colorIndex < 1 || colorIndex > 56) return 0;
    return kPalette[static_cast<std::size_t>(colorIndex - 1)];
}

void writeXlsx(const std::string& nativePath, const Sheet& sheet) {
    // libxlsxwriter writes to a file name: a temporary one, then the atomic write.
    const std::filesystem::path tmp = temporaryFile();
    struct RemoveOnExit {
        std::filesystem::path p;
        ~RemoveOnExit() {
            // The error_code overload does not throw, which matters in a destructor that may run
            // while an OfficeError is passing through.
            std::error_code ec;
            std::filesystem::remove(p, ec);
        }
    } removeTmp{tmp};

    // libxlsxwriter prints its numbers (dates, times, widths) with the C
    // library's locale: in an Italian session they would get a decimal comma
    // and the workbook could not be read. The "C" numbers for this thread only.
    struct CNumbers {
        // newlocale may modify or free the locale it starts from, so it receives a duplicate of
        // the current one. The categories other than numbers carry over from it. If it fails, c is
        // null and the thread's locale is left alone.
        locale_t c = newlocale(LC_NUMERIC_MASK, "C", duplocale(uselocale(nullptr)));
        locale_t previous = c ? uselocale(c) : nullptr;
        ~CNumbers() {
            if (!c) return;
            // The thread must leave the locale before it is freed.
            uselocale(previous);
            freelocale(c);
        }
    } cNumbers;
    lxw_workbook* wb = workbook_new(tmp.c_str());
    if (!wb) throw OfficeError(kFileAccess, "Impossibile creare la cartella di lavoro");
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.name.c_str());
    if (!ws) {
        // Closing is also what releases the workbook's memory.
        workbook_close(wb);
        throw OfficeError(kFileAccess, "Nome del foglio non valido: " + sheet.name);
    }
    Formats formats(wb, sheet);
    // The workbook's first format is its "Normal" style: empty cells and the
    // column widths are measured in its font.
    if (lxw_format* normal = STAILQ_FIRST(wb->formats)) formats.setFont(normal);
    worksheet_set_paper(ws, 9); // A4
    if (sheet.landscape)
        worksheet_set_landscape(ws);
    else
        worksheet_set_portrait(ws);
    // One page wide; 0 lets the height take as many pages as needed.
    if (sheet.fitToPageWidth) worksheet_fit_to_pages(ws, 1, 0);
    const auto fill = [&](int row) -> std::uint32_t {
        auto it = sheet.rowFill.find(row);
        return it == sheet.rowFill.end() ? 0 : it->second;
    };
    // Bold and filled rows are merged first, because a second worksheet_set_row on the same row
    // would replace the first format. A row in both sets gets one format with both traits.
    std::set<int> rows(sheet.boldRows);
    for (const auto& [r, colour] : sheet.rowFill)
        rows.insert(r);
    // The whole row takes the format, its empty cells too.
    for (int r : rows)
        worksheet_set_row(ws, static_cast<lxw_row_t>(r), LXW_DEF_ROW_HEIGHT,
                          formats.per(sheet.boldRows.count(r) > 0, fill(r), SheetCell::Kind::Text));
    std::map<int, double> widths;
    for (const SheetCell& c : sheet.cells) {
        // A cell's own format overrides its row's, so bold and fill are asked for again along with
        // the number format of the cell's kind.
        lxw_format* f = formats.per(sheet.boldRows.count(c.row) > 0, fill(c.row), c.kind);
        const auto r = static_cast<lxw_row_t>(c.row);
        const auto k = static_cast<lxw_col_t>(c.col);
        if (c.kind == SheetCell::Kind::Text) {
            worksheet_write_string(ws, r, k, c.text.c_str(), f);
        } else if (c.kind == SheetCell::Kind::Number) {
            worksheet_write_number(ws, r, k, c.number, f);
        } else {
            // Zeroed so that a date has no time of day and a time has no date: 12:00:00 alone is
            // stored as 0.5.
            lxw_datetime d{};
            if (c.kind == SheetCell::Kind::Date) {
                d.year = c.at.year;
                d.month = c.at.month;
                d.day = c.at.day;
            } else {
                d.hour = c.at.hour;
                d.min = c.at.minute;
                d.sec = c.at.second;
            }
            worksheet_write_datetime(ws, r, k, &d, f);
        }
        // A column seen for the first time starts from 0.
        widths[c.col] = std::max(widths[c.col], widthOf(c));
    }
    // A column whose widest cell is a date gets 10 + 2 = 12. Columns without cells keep the
    // default width.
    for (const auto& [k, l] : widths)
        worksheet_set_column(ws, static_cast<lxw_col_t>(k), static_cast<lxw_col_t>(k),
                             l + kColumnMargin, nullptr);
    // The file is assembled here, while the "C" numbers are still in force. The workbook, sheet
    // and formats are gone after this call, whether or not it succeeds.
    const lxw_error closed = workbook_close(wb);
    if (closed != LXW_NO_ERROR)
        throw OfficeError(kFileAccess, std::string("Impossibile scrivere la cartella di lavoro: ") +
                                           lxw_strerror(closed));
    const os::FileResult readBack = os::readFile(tmp.string(), 64u << 20);
    if (!readBack)
        throw OfficeError(kFileAccess,
                          "Impossibile scrivere " + nativePath + ": " + readBack.error);
    // The requested path is first touched here, so an earlier failure leaves an existing file
    // there as it was.
    const os::FileResult written = os::writeFileAtomically(nativePath, readBack.content);
    if (!written)
        throw OfficeError(kFileAccess, "Impossibile scrivere " + nativePath + ": " + written.error);
}

} // namespace office
