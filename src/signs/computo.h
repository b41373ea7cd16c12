// The sign count of AnuloCAD_COMPUTO as a pure function: the tagged block
// references of a drawing (or of a selection) grouped into rows, and the text
// file CONTEGGIO.TXT made from the grid that shows them. The window only reads
// the drawing into BloccoLetto records and shows the rows.
//
// Rows are kept apart by description, reference and unit: blocks counted in
// pieces and blocks counted by area never add into one quantity, and two
// references never hide under one row. Counters are 64-bit.
#pragma once

#include "platform/cad/document.h"
#include "platform/cad/entity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace anulo {

inline constexpr const char* kLayerSegnaletica = "ANULO_CAD_Segnaletica";
inline constexpr const char* kUnitaPezzi = "pz.";
inline constexpr const char* kUnitaMetriQuadri = "mq";

// What the count reads of one block reference: views into the drawing, valid
// while the drawing is not changed (the count copies what its rows keep).
struct BloccoLetto {
    std::string_view nome;          // Name
    std::string_view nomeEffettivo; // EffectiveName; empty: the same as Name
    std::string_view layer;
    // Item 1 of the sign tag ("QIX" or an area); null when the block carries
    // no sign tag.
    const cad::Value* tag = nullptr;
};

// The block reference of a record, with its sign tag when the first list of
// its extended data is the sign tag's; empty for any other entity.
std::optional<BloccoLetto> LeggiBlocco(const cad::EntityRecord& r);


// Which name makes the parts of a row and column 0, by the host's window title:
// releases 2004 to 2006 know no effective name; the whole-drawing count on
// BricsCAD also takes the own name for description and reference.
struct RegoleNome {
    bool nomeProprio = false;      // column 0 and the parts
    bool nomeProprioParti = false; // the parts only
};
RegoleNome RegoleDaTitolo(const std::string& titoloHost, bool interoDisegno);

struct RigaComputo {
    std::string nomeBlocco;  // NOME BLOCCO: the first block counted
    std::string riferimento; // RIFERIMENTO
    std::string descrizione; // DESCRIZIONE
    bool area = false;       // U.M. "mq", else "pz."
    double quantita = 0;     // pieces, or the sum of the areas rounded to 2 decimals
    std::int64_t conteggi = 0;

    std::string unita() const { return area ? kUnitaMetriQuadri : kUnitaPezzi; }
    friend bool operator==(const RigaComputo&, const RigaComputo&) = default;
};

struct Computo {
    std::vector<RigaComputo> righe; // in the order each row was first met
    std::int64_t esaminati = 0;     // blocks looked at (those on the layer asked for)
    std::int64_t blocchi = 0;       // tagged blocks counted
};

// Description and reference of a library name "<digit><description> - <reference>".
// A name with no "-", or with it at position 1 or 2, has no description: the
// row takes the whole name as description and no reference.
std::string DescrizioneBlocco(std::string_view nome);
std::string RiferimentoBlocco(std::string_view nome);

// The count of the tagged blocks on `soloLayer` (letter case ignored, as the
// host's selection filter compares; empty: every layer); the others are passed
// over. An oblique pedestrian crossing's row is its whole name with reference "01".
// Each layer is compared with `soloLayer` once, each name split into its parts
// once; the areas are summed in whole hundredths.
Computo ContaBlocchi(const std::vector<BloccoLetto>& blocchi, RegoleNome regole,
                     std::string_view soloLayer = {});
// The same over the block references of the drawing's model space, read in
// one pass: what it holds besides the rows grows with the distinct layers and
// names, not with the drawing.
Computo ContaDisegno(const cad::Document& doc, RegoleNome regole,
                     std::string_view soloLayer = {});

// An area rounded to hundredths as ArrotondaPari(valore, 2) rounds it (a half
// to the even neighbour, as the value is written), in whole hundredths,
// without writing the number out.
std::int64_t CentesimiPari(double valore);

// The grid's texts, row 0 the six titles, in the locale's number notation.
inline constexpr int kColonneGriglia = 6;
std::vector<std::vector<std::string>> TestiComputo(const Computo& c);

// CONTEGGIO.TXT: the heading lines, then for every grid row the texts of
// columns 1 to (columns - 2), each padded with blanks to its column's widest
// text plus 2 (in characters) and followed by a TAB; lines end with CR LF.
std::string TestoConteggio(const std::vector<std::vector<std::string>>& griglia,
                           const std::string& nomeFile, const std::string& data,
                           const std::string& ora);

} // namespace anulo
