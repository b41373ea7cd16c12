// The texts the drawing engine shows or writes, exactly as the user reads them
// (the numbered ones come from the message catalogue of the utility class).
#pragma once

#include <string>

namespace anulo::testi {

// "[Ramo 3]: ", before every message about one arm.
inline std::string PrefissoRamo(int ramo) {
    return "[Ramo " + std::to_string(ramo) + "]: ";
}

// Axis labels: the arrow points along the axis towards the ring.
inline std::string EtichettaFrecciaDopo(int ramo) {
    return "Ramo " + std::to_string(ramo) + " : >";
}
inline std::string EtichettaFrecciaPrima(int ramo) {
    return "< : Ramo " + std::to_string(ramo);
}

inline std::string PrimoPuntoAsse(int ramo) {
    return "Primo punto asse ingresso " + std::to_string(ramo) + ": ";
}
inline std::string SecondoPuntoAsse(int ramo) {
    return "Secondo punto asse ingresso " + std::to_string(ramo) + ": ";
}
inline constexpr const char* AsseNonIntersecaPiu =
    "L'asse non interseca più la circonferenza esterna della rotatoria!\n"
    "E' necessario ridefinire la posizione dell'asse ramo.";

// Ring refused: the number is the margin, with the locale's separator.
inline std::string AnelloSenzaVisibilita(const std::string& margine) {
    return "Attenzione\nImpossibile tracciare il cerchio di visibilità: il raggio dell'isola "
           "centrale deve superare " +
           margine + " m.\nRidurre 'Fascia valicabile' o 'Larghezza anello'.";
}

// Kerb radius search.
inline constexpr const char* NotaRaggioIngresso = "Raggio di ingresso ricalcolato al valore: ";
inline constexpr const char* NotaRaggioUscita = "Raggio di uscita ricalcolato al valore: ";
inline constexpr const char* IngressoTroppoGrande =
    "Il raggio ingresso era troppo grande ed è stato modificato da m. ";
inline constexpr const char* IngressoTroppoPiccolo =
    "Il raggio ingresso era troppo piccolo ed è stato modificato da m. ";
inline constexpr const char* UscitaTroppoGrande =
    "Il raggio uscita era troppo grande ed è stato modificato da m. ";
inline constexpr const char* UscitaTroppoPiccolo =
    "Il raggio uscita era troppo piccolo ed è stato modificato da m. ";
inline constexpr const char* AModificato = " a m. ";
inline constexpr const char* PavimentoIngresso =
    "Il raggio di ingresso anche se ricalcolato non può essere inferiore a 4 m.\r"
    "Non è stato possibile disegnare l'ingresso con questi parametri.\r"
    "Verificare i dati geometrici e la posizione dell'asse ingresso.";
inline constexpr const char* PavimentoUscita =
    "Il raggio di uscita anche se ricalcolato non può essere inferiore a 4 m.\r"
    "Non è stato possibile disegnare l'uscita con questi parametri.\r"
    "Verificare i dati geometrici e la posizione dell'asse ingresso.";

// Island fillets.
inline constexpr const char* RaccordiImpossibili =
    "Impossibile eseguire i raccordi, l'isola spartitraffico non verrà disegnata.";

// Give-way triangles: the drawing is missing from the installation.
inline std::string TriangoliMancanti(const std::string& percorso) {
    return "Il disegno dei triangoli di precedenza non è stato trovato:\r" + percorso +
           "\rI triangoli di precedenza non verranno inseriti.";
}

// Conflict angle and beta construction (after PrefissoRamo).
inline std::string ConflittoRiprova(int ramo) {
    return "Intersezione non trovata!\nImpossibile calcolare l'angolo di conflitto per il Ramo: " +
           std::to_string(ramo) + "\nPremere OK per riprovare";
}
inline std::string ConflittoRipiego(int ramo) {
    return "Impossibile calcolare l'angolo di conflitto per il Ramo: " + std::to_string(ramo) +
           "\nAsse accesso troppo tangente o diametro rotatoria insufficiente"
           "\nValore angolo di coflitto assegnato = 0,1";
}
inline constexpr const char* BetaSenzaTangenteEntrata =
    "Impossibile disegnare tangente per la costruzione dell'angolo beta sulla corsia di ENTRATA.\n"
    "Ridurre il livello di zoom ed eseguire nuovamente il comando 'anteprima'";
inline constexpr const char* BetaSenzaTangenteUscita =
    " Impossibile disegnare tangente per la costruzione dell'angolo beta sulla corsia di USCITA.\n"
    "Ridurre il livello di zoom ed eseguire nuovamente il comando 'anteprima'";

// Redraws of the arms.
inline constexpr const char* ParametriErrati = "Parametri errati!";
inline constexpr const char* ParametriErratiAsse =
    "Parametri errati!Riposizionare manualmente l'asse ingresso";

inline constexpr const char* TitoloInformazione = " Informazione";
inline constexpr const char* TitoloAttenzione = " Attenzione";

} // namespace anulo::testi
