// The exports of the sign count (text file, Excel workbook, Word report) and
// the Word report of the deflection check. Each reads its grid as the window
// shows it, titles in row 0. Where the program once left a workbook or a
// document open and unsaved in an office program, ours is written under
// "Relazioni" beside the installation folder with a dated name that no earlier
// file has, the user is told its path and it is opened with the desktop's
// application. A failure gives one message and leaves no file behind.
#pragma once

#include "platform/os/date_time.h"
#include "platform/os/windows.h"

#include <string>
#include <vector>

class QTableWidget;

namespace anulo {

// Every cell's text, row by row; a grid whose titles stand in its header
// rather than in row 0 gets them as row 0 all the same.
std::vector<std::vector<std::string>> TestiGriglia(const QTableWidget& griglia);

// The name of the host's active drawing ("" without one).
std::string NomeDisegnoAttivo();

// The folder "Relazioni" beside the installation folder, native, no trailing separator.
std::string CartellaRelazioni();

// "<prefix>dd-mm-yyyy--hh-mm<extension>"
std::string NomeDatato(const std::string& prefisso, const os::LocalDateTime& t,
                       const std::string& estensione);

// esporta_TXT: PercorsoApp + "Tmp\CONTEGGIO.TXT", then opened with the desktop's
// text editor. False after the failure message.
bool EsportaTesto(const QTableWidget& gridBL, os::WindowHandle finestra);

// The workbook "Computo segnaletica_<date>--<time>.xlsx" in Relazioni: sheet
// "SEGNALETICA STRADALE", heading in A1:B3, the grid from row 5 in A to D.
// The path written; "" after the failure message.
std::string EsportaExcel(const QTableWidget& gridBL, os::WindowHandle finestra);

// The count report from Support\AnuloCAD_COMPUTO.dot, written as
// "Computo segnaletica_<date>--<time>.docx" in Relazioni. The path written;
// "" after the failure message.
std::string EsportaComputoWORD(const QTableWidget& gridBL, os::WindowHandle finestra);

// The deflection report from Support\AnuloCAD_VERIFICA_BETA.dot: the rows of
// the result grid GRID (columns 1 to 4 of its data rows) and the legend of the
// arms of the roundabout; saved where the user chooses (proposed: Relazioni,
// "Relazione_ALLEGATO 3_<date>--<time>.docx") and opened if the user wants.
// The path written; "" when cancelled or after the failure message.
std::string EsportaVerificaBetaWORD(const QTableWidget& GRID, os::WindowHandle finestra);

} // namespace anulo
