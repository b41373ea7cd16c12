// Host detection: which CAD hosts are installed, found in the emulated registry
// through the registry-access component, each installation accepted becoming
// one row of the host table. The primary pass reads the built-in host's own
// record first, then BricsCAD V10 to V14x64 and AutoCAD R19.1 down to R16.0;
// only when it finds nothing, a fallback pass reads the same values from
// exports of the keys. While a row is recorded, "Azzera Profilo" = "1" deletes
// that installation's dedicated profile.
#pragma once

#include "avvio/tabella_cad.h"

#include <string>

namespace anulo {

// The detectors and their working values, held with the table by the start-up
// window for the life of the process. The row being written is the shared
// Contatore, which each recorded row moves on by one.
class RilevamentoHost {
public:
    TabellaCAD Tabella;
    std::string LinguaCAD;
    std::string ProdottoCAD;
    std::string VersioneCAD;
    std::string ProfiloCAD;

    // The whole run: Contatore 0, the primary pass, the fallback pass when it
    // found nothing and, when that finds nothing either, the message
    // " AnuloCAD - AutoCAD non rilevato nel sistema." and the end of the program.
    void Rileva();

    // Each examines one installation and appends at most one row.
    void RilevaCADIntegrato();
    void RilevaAutoCAD(const std::string& prodotto, const std::string& release,
                       const std::string& anno);
    void RilevaBriscad(const std::string& prodotto, const std::string& versione);
    // The fallback twins: their values come from exports (LeggiRegistro).
    void RilevaAutoCADReg(const std::string& prodotto, const std::string& release);
    void RilevaBRICSCADReg(const std::string& versione);

private:
    void azzera();
    std::string chiaveInstallazione(const std::string& chiave, std::string versione);
    void registra(const std::string& chiaveProdotto, const std::string& nomeExe,
                  const std::string& nomeVisualizzato, TipoHost tipo);
    void registraAutoCAD(const std::string& chiaveProdotto);
};

// The display name of an AutoCAD row: a product name that ends with the
// language word loses it with the three characters before it (" - "), and the
// word follows after one blank; otherwise product, blank, word.
std::string NomeVisualizzatoAutoCAD(const std::string& prodotto, const std::string& lingua);

// "Profilo Originale" takes the host's current profile, except the dedicated
// profile itself (left current by a start that did not end normally): then the
// last real profile stored stays, so the quit gives the user's profile back.
void MemorizzaProfiloOriginale(const std::string& profiloCorrente);

} // namespace anulo
