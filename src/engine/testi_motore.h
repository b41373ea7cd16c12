// The texts the drawing engine shows or writes, exactly as the user reads them
// (the numbered ones come from the message catalogue of the utility class).
#pragma once

#include <string>

namespace anulo::testi {

// "[Ramo 3]: ", before every message about one arm.
inline std::string PrefissoRamo(int ramo) {
    // Returns a std::string ending in a blank, so a text constant can be joined on with +
    // directly, as AbbandonaIsola does with RaccordiImpossibili.
    return "[Ramo " + std::to_string(ramo) + "]: ";
}

// Axis labels: the arrow points along the axis towards the ring.
inline std::string EtichettaFrecciaDopo(int ramo) {
    // Arm 3 reads "Ramo 3 : >". The arrow stands at the right end, so this form fits only where
    // the ring lies in the reading direction of the text.
    return "Ramo " + std::to_string(ramo) + " : >";
}
inline std::string EtichettaFrecciaPrima(int ramo) {
    // The mirror form, "< : Ramo 3", for a ring that lies against the reading direction.
    return "< : Ramo " + std::to_string(ramo);
}

inline std::string PrimoPuntoAsse(int ramo) {
    // Ends in a colon and a blank, so whatever follows on the same line stays apart from the arm
    // number.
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
    // The margin arrives as finished text because std::to_string would neither follow the locale's
    // separator nor drop trailing zeros; the unit is already in the sentence and must not be
    // passed along.
    return "Attenzione\nImpossibile tracciare il cerchio di visibilità: il raggio dell'isola "
           "centrale deve superare " +
           margine + " m.\nRidurre 'Fascia valicabile' o 'Larghezza anello'.";
}

// Kerb radius search.
inline constexpr const char* NotaRaggioIngresso = "Raggio di ingresso ricalcolato al valore: ";
// Breaks off after the colon and is complete only with a number joined on.
inline constexpr const char* NotaRaggioUscita = "Raggio di uscita ricalcolato al valore: ";
// First half of a sentence built in four pieces: this text, the old radius, AModificato, the new
// radius. With 20 and 15 it ends "modificato da m. 20 a m. 15". These constants are plain char
// pointers, so one operand of the first + must be a std::string.
inline constexpr const char* IngressoTroppoGrande =
    "Il raggio ingresso era troppo grande ed è stato modificato da m. ";
inline constexpr const char* IngressoTroppoPiccolo =
    "Il raggio ingresso era troppo piccolo ed è stato modificato da m. ";
inline constexpr const char* UscitaTroppoGrande =
    "Il raggio uscita era troppo grande ed è stato modificato da m. ";
inline constexpr const char* UscitaTroppoPiccolo =
    "Il raggio uscita era troppo piccolo ed è stato modificato da m. ";
// Carries a blank at both ends, so the two numbers around it need none of their own.
inline constexpr const char* AModificato = " a m. ";
// The 4 m floor is written out in the words, here and in PavimentoUscita. A different limit in the
// radius search means changing both texts, since no number is passed in.
inline constexpr const char* PavimentoIngresso =
    "Il raggio di ingresso anche se ricalcolato non può essere inferiore a 4 m.\r"
    "Non è stato possibile disegnare l'ingresso con questi parametri.\r"
    "Verificare i dati geometrici e la posizione dell'asse ingresso.";
inline constexpr const char* PavimentoUscita =
    "Il raggio di uscita anche se ricalcolato non può essere inferiore a 4 m.\r"
    "Non è stato possibile disegnare l'uscita con questi parametri.\r"
    "Verificare i dati geometrici e la posizione dell'asse ingresso.";

// An arm left undrawn at one of its steps (after PrefissoRamo): what that step draws.
inline constexpr const char* ParteAsse = "l'asse e le sue etichette";
// Like its neighbours, a lower-case noun phrase with its article and no full stop, because it
// lands in the middle of the sentence that ParteNonDisegnata builds.
inline constexpr const char* ParteAccesso = "le linee e le quote dell'accesso";
inline constexpr const char* ParteBaseIsola = "la base dell'isola spartitraffico";
inline constexpr const char* ParteIngresso = "l'ingresso";
inline constexpr const char* ParteBordoIngresso = "il bordo d'ingresso dell'isola spartitraffico";
inline constexpr const char* ParteUscita = "l'uscita";
inline constexpr const char* ParteBordoUscita = "il bordo d'uscita dell'isola spartitraffico";
inline constexpr const char* ParteRaccordiIsola = "il contorno dell'isola spartitraffico";
inline constexpr const char* ParteBanchine = "le banchine e i triangoli di precedenza";
inline constexpr const char* ParteVisibilita = "la costruzione della visibilità";
inline constexpr const char* ParteCorsieIngresso = "le linee delle corsie d'ingresso";
inline constexpr const char* ParteCorsieUscita = "le linee delle corsie d'uscita";
inline constexpr const char* ParteAngoloConflitto = "l'angolo di conflitto";
inline constexpr const char* ParteAngoloBeta = "la costruzione dell'angolo beta";
inline constexpr const char* ParteRecord = "i dati della rotatoria nel disegno";
// ParteIngresso gives "Non è stato possibile disegnare l'ingresso con questi parametri." and then
// the advice on a new line. The wording around the phrase has no verb agreeing with it, so
// singular and plural parts both fit.
inline std::string ParteNonDisegnata(const std::string& parte) {
    return "Non è stato possibile disegnare " + parte +
           " con questi parametri.\r"
           "Verificare i dati geometrici e la posizione dell'asse ingresso.";
}

// Island base: the island's chord does not fit in the ring. The numbers with
// the locale's separator.
inline std::string IsolaPiuLargaDellaRotatoria(const std::string& larghezza,
                                               const std::string& diametro) {
    // Width comes first and diameter second; both are strings, so swapped arguments would compile
    // and merely tell the user something false.
    return "La 'larghezza isola' (" + larghezza + " m) supera il diametro della rotatoria (" +
           diametro +
           " m).\r"
           "Non è stato possibile disegnare l'isola spartitraffico con questi parametri.\r"
           "Ridurre la 'larghezza isola' o aumentare il 'diametro inscritto'.";
}

// Island fillets.
inline constexpr const char* RaccordiImpossibili =
    "Impossibile eseguire i raccordi, l'isola spartitraffico non verrà disegnata.";

// Give-way triangles: the drawing is missing from the installation.
inline std::string TriangoliMancanti(const std::string& percorso) {
    // The path gets a line of its own between two carriage returns. The triangle row passes the
    // path under the program folder, not the form converted for the host.
    return "Il disegno dei triangoli di precedenza non è stato trovato:\r" + percorso +
           "\rI triangoli di precedenza non verranno inseriti.";
}

// Conflict angle and beta construction (after PrefissoRamo).
inline std::string ConflittoRiprova(int ramo) {
    // The last line promises another attempt on OK, so the text suits only a box whose OK leads
    // back to the calculation.
    return "Intersezione non trovata!\nImpossibile calcolare l'angolo di conflitto per il Ramo: " +
           std::to_string(ramo) + "\nPremere OK per riprovare";
}
// The value 0,1 is fixed in the literal, decimal comma included, whatever the locale. If the
// fallback angle changes, this text must change with it.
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
// Opens with the same words as ParametriErrati but sends the user to the axis, so it belongs where
// moving the axis by hand is the remedy.
inline constexpr const char* ParametriErratiAsse =
    "Parametri errati!Riposizionare manualmente l'asse ingresso";

// The leading blank is part of the title.
inline constexpr const char* TitoloInformazione = " Informazione";
inline constexpr const char* TitoloAttenzione = " Attenzione";

} // namespace anulo::testi
