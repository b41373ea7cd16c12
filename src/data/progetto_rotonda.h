// The project-data component: one project in memory (general members and one
// record per arm, "Ramo1".."RamoN") and its file, extension ".anu".
//
// The file is UTF-8 text, versioned, one "name = value" per line in sections:
//
//   AnuloCAD-progetto 1
//   [Generale]
//   DataProgetto = 2014-01-01
//   NomeProgetto = "Progetto_"        texts in double quotes, \" \\ \n \r \t escaped
//   ...
//   NumeroRami = 3
//   [Ramo1]
//   DiametroInscritto = 70            numbers with a point, no grouping
//   ...
//
// Blank lines and lines beginning with '#' are ignored. Every member must be
// there exactly once and nothing else may be: a file is either the project or
// refused. Single-precision members are written in the shortest form that reads
// back to the same single, so what is saved loads back equal.
//
// A load that fails (missing, unreadable or damaged file, unknown version, arm
// count outside 3..7, a value that is no number or out of range) changes nothing
// and says why, in Italian. A save writes a temporary file and renames it.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace anulo {

struct RecordRamo {
    std::string NomeRamo; // the toponym
    float DiametroInscritto = 0;
    float LargIngresso = 0;
    float LargAccesso = 0;
    float LungSvasatura = 0;
    float RaggioIngresso = 0;
    float AngoloConflitto = 0;
    float LargUscita = 0;
    float LargStradaUscita = 0;
    float RaggioUscita = 0;
    float CorsieUscita = 0;
    float OffsetIsola = 0;
    float LargIsola = 0;
    float RaggioSmussoIsola = 0;
    float RamoBeta = 0;
    float AngoloBeta = 0;
    double AsseX1 = 0;
    double AsseY1 = 0;
    double AsseX2 = 0;
    double AsseY2 = 0;

    friend bool operator==(const RecordRamo&, const RecordRamo&) = default;
};

struct EsitoProgetto {
    bool ok = false;
    std::string messaggio; // why it failed, for the user
    explicit operator bool() const { return ok; }
};

class ProgettoRotonda {
public:
    static constexpr int kVersioneFormato = 1;
    static constexpr int kMinRami = 3;
    static constexpr int kMaxRami = 7;

    ProgettoRotonda();

    // Loads the file at `percorso`, a native path used exactly as given: a
    // user's file is never taken for another that differs in letter case, and a
    // backslash is part of a name. Paths the program names inside its
    // installation are resolved by the caller (os::nativePath). The second
    // argument is kept for the callers, who always pass 0; it has no effect.
    EsitoProgetto Carica(const std::string& percorso, float opzioni = 0);
    // Writes the file at `percorso`, used exactly as given. True when the file
    // was written; UltimoErrore() says why not.
    bool Salva(const std::string& percorso);
    const std::string& UltimoErrore() const { return ultimoErrore_; }

    std::int16_t NumeroRami() const { return numeroRami_; }
    // 3..7; a larger count gives the new slots empty records. Anything else
    // throws std::invalid_argument.
    void NumeroRami(std::int16_t n);

    // "Ramo1" .. "Ramo" & NumeroRami(); anything else throws std::out_of_range.
    RecordRamo& Ramo(const std::string& chiave);
    const RecordRamo& Ramo(const std::string& chiave) const;

    std::string NomeProgetto, Comune, Localita;
    // As the ring page's boxes show them.
    std::string LargCorsiaAnello, LargFasciaVal, LargBanchina, NumeroCorsie;
    std::chrono::year_month_day DataProgetto{};

    friend bool operator==(const ProgettoRotonda& a, const ProgettoRotonda& b);

private:
    std::int16_t numeroRami_ = kMinRami;
    std::array<RecordRamo, kMaxRami> rami_{};
    std::string ultimoErrore_;
};

// The program's project object, created on first use (DatiGenerali.DatiRotonda).
ProgettoRotonda& DatiRotonda();

} // namespace anulo
