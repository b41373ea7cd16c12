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

constexpr const char* kFormatoData = "dd/mm/yyyy";
constexpr const char* kFormatoOra = "hh:mm:ss";
constexpr double kMarginePerColonna = 2;

// Width in characters as a reader sees the text.
double larghezza(const SheetCell& c) {
    switch (c.kind) {
    case SheetCell::Kind::Date:
        return 10;
    case SheetCell::Kind::Time:
        return 8;
    case SheetCell::Kind::Number:
        return QString::number(c.number, 'g', 15).size();
    case SheetCell::Kind::Text:
        break;
    }
    return QString::fromStdString(c.text).size();
}

// One format per combination the sheet uses, made by the workbook, each in
// the sheet's font.
class Formati {
public:
    Formati(lxw_workbook* wb, const Sheet& foglio) : wb_(wb), foglio_(foglio) {}
    lxw_format* per(bool grassetto, std::uint32_t riempimento, SheetCell::Kind tipo) {
        const auto chiave = std::make_tuple(grassetto, riempimento, static_cast<int>(tipo));
        auto it = fatti_.find(chiave);
        if (it != fatti_.end()) return it->second;
        lxw_format* f = workbook_add_format(wb_);
        carattere(f);
        if (grassetto) format_set_bold(f);
        if (riempimento) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, riempimento);
        }
        if (tipo == SheetCell::Kind::Date) format_set_num_format(f, kFormatoData);
        if (tipo == SheetCell::Kind::Time) format_set_num_format(f, kFormatoOra);
        fatti_.emplace(chiave, f);
        return f;
    }
    void carattere(lxw_format* f) const {
        format_set_font_name(f, foglio_.fontName.c_str());
        format_set_font_size(f, foglio_.fontSize);
    }

private:
    lxw_workbook* wb_;
    const Sheet& foglio_;
    std::map<std::tuple<bool, std::uint32_t, int>, lxw_format*> fatti_;
};

std::filesystem::path fileTemporaneo() {
    static std::atomic<int> n{0};
    return std::filesystem::temp_directory_path() /
           ("anulo_xlsx_" + std::to_string(getpid()) + "_" + std::to_string(++n) + ".xlsx");
}

} // namespace

std::uint32_t excelPaletteColour(int colorIndex) {
    static constexpr std::array<std::uint32_t, 56> kTavolozza = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
        0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
        0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
        0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
        0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
        0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
    if (colorIndex < 1 || colorIndex > 56) return 0;
    return kTavolozza[static_cast<std::size_t>(colorIndex - 1)];
}

void writeXlsx(const std::string& nativePath, const Sheet& sheet) {
    // libxlsxwriter writes to a file name: a temporary one, then the atomic write.
    const std::filesystem::path tmp = fileTemporaneo();
    struct Rimuovi {
        std::filesystem::path p;
        ~Rimuovi() {
            std::error_code ec;
            std::filesystem::remove(p, ec);
        }
    } rimuovi{tmp};

    // libxlsxwriter prints its numbers (dates, times, widths) with the C
    // library's locale: in an Italian session they would get a decimal comma
    // and the workbook could not be read. The "C" numbers for this thread only.
    struct NumeriC {
        locale_t c = newlocale(LC_NUMERIC_MASK, "C", duplocale(uselocale(nullptr)));
        locale_t prima = c ? uselocale(c) : nullptr;
        ~NumeriC() {
            if (!c) return;
            uselocale(prima);
            freelocale(c);
        }
    } numeriC;
    lxw_workbook* wb = workbook_new(tmp.c_str());
    if (!wb) throw OfficeError(kFileAccess, "Impossibile creare la cartella di lavoro");
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.name.c_str());
    if (!ws) {
        workbook_close(wb);
        throw OfficeError(kFileAccess, "Nome del foglio non valido: " + sheet.name);
    }
    Formati formati(wb, sheet);
    // The workbook's first format is its "Normal" style: empty cells and the
    // column widths are measured in its font.
    if (lxw_format* normale = STAILQ_FIRST(wb->formats)) formati.carattere(normale);
    worksheet_set_paper(ws, 9); // A4
    if (sheet.landscape)
        worksheet_set_landscape(ws);
    else
        worksheet_set_portrait(ws);
    if (sheet.fitToPageWidth) worksheet_fit_to_pages(ws, 1, 0);
    const auto riempimento = [&](int riga) -> std::uint32_t {
        auto it = sheet.rowFill.find(riga);
        return it == sheet.rowFill.end() ? 0 : it->second;
    };
    std::set<int> righe(sheet.boldRows);
    for (const auto& [r, colore] : sheet.rowFill)
        righe.insert(r);
    // The whole row takes the format, its empty cells too.
    for (int r : righe)
        worksheet_set_row(
            ws, static_cast<lxw_row_t>(r), LXW_DEF_ROW_HEIGHT,
            formati.per(sheet.boldRows.count(r) > 0, riempimento(r), SheetCell::Kind::Text));
    std::map<int, double> larghezze;
    for (const SheetCell& c : sheet.cells) {
        lxw_format* f = formati.per(sheet.boldRows.count(c.row) > 0, riempimento(c.row), c.kind);
        const auto r = static_cast<lxw_row_t>(c.row);
        const auto k = static_cast<lxw_col_t>(c.col);
        if (c.kind == SheetCell::Kind::Text) {
            worksheet_write_string(ws, r, k, c.text.c_str(), f);
        } else if (c.kind == SheetCell::Kind::Number) {
            worksheet_write_number(ws, r, k, c.number, f);
        } else {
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
        larghezze[c.col] = std::max(larghezze[c.col], larghezza(c));
    }
    for (const auto& [k, l] : larghezze)
        worksheet_set_column(ws, static_cast<lxw_col_t>(k), static_cast<lxw_col_t>(k),
                             l + kMarginePerColonna, nullptr);
    const lxw_error esito = workbook_close(wb);
    if (esito != LXW_NO_ERROR)
        throw OfficeError(kFileAccess, std::string("Impossibile scrivere la cartella di lavoro: ") +
                                           lxw_strerror(esito));
    const os::FileResult letto = os::readFile(tmp.string(), 64u << 20);
    if (!letto)
        throw OfficeError(kFileAccess, "Impossibile scrivere " + nativePath + ": " + letto.error);
    const os::FileResult scritto = os::writeFileAtomically(nativePath, letto.content);
    if (!scritto)
        throw OfficeError(kFileAccess, "Impossibile scrivere " + nativePath + ": " + scritto.error);
}

} // namespace office
