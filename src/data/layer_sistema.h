// The drawing vocabulary: the program's layers and text style, the preparation
// of the design layers when a wizard page opens, and the system drawing that
// brings the layers and the style into the user's drawing.
#pragma once

#include <array>
#include <string>

namespace anulo {

// Layers brought by the system drawing (exact upper case).
namespace layer {
inline constexpr const char* Disegno = "ANULO_CAD_DISEGNO";
inline constexpr const char* Costruzioni = "ANULO_CAD_COSTRUZIONI";
inline constexpr const char* Assi = "ANULO_CAD_ASSI";
inline constexpr const char* Testo = "ANULO_CAD_TESTO";
inline constexpr const char* Quote = "ANULO_CAD_QUOTE";
inline constexpr const char* Corsie = "ANULO_CAD_CORSIE";
inline constexpr const char* Banchina = "ANULO_CAD_BANCHINA";
inline constexpr const char* AngoloConflitto = "ANULO_CAD_ANGOLOCONFLITTO";
inline constexpr const char* AngoloBeta = "ANULO_CAD_ANGOLOBETA";
inline constexpr const char* Visibilita = "ANULO_CAD_VISIBILITA";
inline constexpr const char* Retino = "ANULO_CAD_RETINO";
inline constexpr const char* RetinoFV = "ANULO_CAD_RETINO_FV";
inline constexpr const char* Temp = "ANULO_CAD_TEMP";
inline constexpr const char* Bak = "ANULO_CAD_BAK";

inline constexpr std::array<const char*, 14> DelFileDiSistema = {
    Disegno, Costruzioni, Assi, Testo, Quote, Corsie, Banchina,
    AngoloConflitto, AngoloBeta, Visibilita, Retino, RetinoFV, Temp, Bak};

// Layers the code creates itself, with their colour index.
inline constexpr const char* Segnaletica = "ANULO_CAD_Segnaletica";  // 41
inline constexpr const char* Leader = "ANULO_CAD_Leader";            // 41
inline constexpr const char* Particolari = "ANULO_CAD_Particolari";  // 180
inline constexpr const char* NonUtilizzare = "__non_utilizzare__";
inline constexpr const char* NonUtilizzareLeader = "__non_utilizzare____";
} // namespace layer

inline constexpr const char* kStileTesto = "AnuloCAD";
inline constexpr const char* kFileSistema = "_000_AnuloCAD_sys.dwg";

// Thaws, unlocks and switches on the design layers, leaves the construction
// layer's frozen state alone and switches the visibility layer off. Names are
// compared exactly; host refusals reach the caller.
void ContrLayer();
// The modification's page 1: layer "0" current, then the same but for the
// visibility layer, which stays as it is.
void ContrLayerQix();

// A layer of the drawing switched on or off; one the drawing lacks, or a
// refusal of the host, is passed over.
void AccendiLayer(const char* nome, bool acceso);

// The user's layer (LayerCorrente) made current again when a wizard ends; one
// erased or frozen meanwhile leaves the current layer as it is.
void RipristinaLayerCorrente();

// Inserts the system drawing of the "support" folder at the origin and erases
// the reference at once, so only its definitions stay. A missing file is told
// in two messages; the caller goes on either way.
void CaricaFileSistema(const std::string& nomeFile, double scala);

} // namespace anulo
