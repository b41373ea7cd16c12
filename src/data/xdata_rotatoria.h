// The roundabout record: the whole roundabout as one extended-data list on its
// outer ring circle, so a drawn roundabout can be picked and modified without its
// project file. The layout is a stored format (drawings made earlier hold it):
//
//   0 1001 application "AnuloCAD - " + project name   7..11 1040 page 2 boxes' texts
//   1 1000 "R"   2 1000 ""   3 1000 arm count text    12..18 1000 the seven arm names
//   4 locality  5 municipality  6 project name        19 + 17(i-1) + k: arm i, value k
//
// Arm block k: 0 LargIngresso, 1 LargAccesso, 2 LungSvasatura, 3 AngoloConflitto,
// 4 RaggioIngresso, 5 copy of value 11, 6 LargUscita, 7 LargStradaUscita,
// 8 RaggioUscita, 9 OffsetIsola, 10 RaggioSmussoIsola, 11 LargIsola,
// 12 CorsieUscita (16-bit), 13..16 AsseX1, AsseY1, AsseX2, AsseY2.
#pragma once

#include "data/stato.h"
#include "platform/cad/entity.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace anulo {

inline constexpr int kBloccoRamo = 17;
inline constexpr int kInizioRami = 19;
inline constexpr int kValoriMinimiRecord = 70;

// Last index of a record of n arms (3..7), 0 for any other count.
std::int16_t UltimoIndicePerRami(int numRami);

// Full build from the design pages and the arm arrays.
void PreparaDatiXData();
// Refresh of values 3..5, 7..11 and 12..18 from the modification pages.
void PreparaDatiXData_MODIFICA();
// Refresh of the arm blocks from the arm arrays.
void AggiornaDatiRamiXData();

// Attaches the record in memory to the outer circle (SetXData); host errors go
// to the caller.
void AttaccaRecordRotatoria(cad::Entity& cerchio);

// Whether a list read from an entity (all applications at once) is a record:
// at least 70 values and value 0 equal to "AnuloCAD - " followed by value 6.
bool RecordValido(const std::vector<cad::Value>& valori);

// A record read back from a drawing, checked value by value. Drawings are outside
// input: an arm count outside 3..7, a list shorter than the count asks for, a
// value that is no number where a number belongs (or one the project file's
// single precision cannot hold), or a project name that cannot serve as an
// application name, a file name and a message text makes the whole record refused.
struct RecordRotatoria {
    std::string applicazione, localita, comune, nomeProgetto;
    int numRami = 0;
    double largCorsiaAnello = 0, largFasciaVal = 0, largBanchina = 0, numeroCorsie = 0, diametro = 0;
    std::array<std::string, 8> nomiRami{};  // 1..7
    struct Ramo {
        std::array<double, kBloccoRamo> valori{};  // the block as numbers
    };
    std::array<Ramo, 8> rami{};  // 1..numRami
};
// `motivo`, when given, gets why a record was refused, in Italian for the user.
std::optional<RecordRotatoria> LeggiRecordRotatoria(const std::vector<cad::Value>& valori,
                                                    std::string* motivo = nullptr);

// Longest text of a project (its name, place, town, street names), in characters.
inline constexpr std::size_t kNomeProgettoMassimo = 64;
// Why a text of the project (place, town, street name) cannot be kept (empty:
// it can): at most 64 characters, no control character. `soggetto` names it in
// the reason ("il nome del comune").
std::string MotivoTestoProgettoNonValido(const std::string& testo, const std::string& soggetto);
// Why a project name read from a drawing cannot be used (empty: it can): no
// blank name, the rule of every text, no path separator.
std::string MotivoNomeProgettoNonValido(const std::string& nome);

} // namespace anulo
