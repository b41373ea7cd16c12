/*
 * Measures plan distances, looks up the numbered user messages and hands out the shared instance
 * of the class that offers both. The messages live in a constant table whose index is the message
 * number, so a lookup is a range check followed by an array access. Callers go through ClsQix(),
 * which creates the object in the shared state on the first call and returns that same object as
 * long as the state keeps it.
 */
#include "data/cls_qix_2013.h"

#include "data/stato.h"

#include <cmath>
#include <memory>

namespace anulo {

namespace {

// Messages 1..52 as the user reads them (slot 0 unused). 11 and 18 are one text.
const char* const kMessaggi[] = {
    "",
    /* 1 */ "L'asse non interseca la circonferenza esterna della rotatoria!",
    /* 2 */ "Il raggio ingresso del RAMO ",
    /* 3 */ "Impossibile trovare un raggio di ingresso con questi parametri",
    /* 4 */ "Il raggio Uscita del RAMO ",
    /* 5 */ "Impossibile trovare un raggio di uscita con questi parametri",
    /* 6 */ "Impossibile eseguire i raccordi, l'isola spartitraffico non verrà disegnata.",
    /* 7 */ "Impossibile calcolare l'angolo di conflitto per il ramo: ",
    /* 8 */ "Non è stata disegnata la tangente per angolo BETA.",
    /* 9 */ "Impossibile disegnare l'angolo BETA tra i rami: ",
    /* 10 */ "Verifica deflessione - D.M. 19.04.06 non eseguita!",
    /* 11 */ "Numero rami non coerente con quelli presenti nell'oggetto Rotonda!",
    /* 12 */ "Dati rotonda salvati in: ",
    /* 13 */ "Errore durante il salvataggio dei dati!",
    /* 14 */ "Il valore può essere solo numerico!",
    /* 15 */ "Errore di lettura file parametri aggiuntivi!",
    /* 16 */ "Il file ",
    /* 17 */ "Errore di lettura file parametri aggiuntivi",
    /* 18 */ "Numero rami non coerente con quelli presenti nell'oggetto Rotonda!",
    /* 19 */ "Inserire un valore corretto!",
    /* 20 */ "Particolare inserito correttamente!",
    /* 21 */ "Segnaletica orizzontale corretta?",
    /* 22 */ "Selezionare la tabella da esportare!",
    /* 23 */ "Attenzione! Nessuna tabella selezionata",
    /* 24 */ "ATTENZIONE!la selezione non contiene oggetti tabella.",
    /* 25 */ "ATTENZIONE! e' necessario avere installato Micrisoft Excel",
    /* 26 */ "Sistema operativo non supportato",
    /* 27 */
    "Attenzione!\nLe opzioni internazionali e della lingua non sono valide.\n"
    "Per il corretto funzionamento dell'applicazione è necessario  impostare la "
    "modalità su [Italiano (Italia)].",
    /* 28 */ "Attenzione! Nessun oggetto segnale selezionato.",
    /* 29 */
    "Attenzione! Sono stati selezionati troppi segnali! Procedere con una nuova "
    "selezione",
    /* 30 */ "Tabella inserita correttamente!",
    /* 31 */ "Operazione interrotta dall'utente!",
    /* 32 */ "Il 'diametro inscritto' non può essere inferiore a 14 m. o superiore a 200 m.",
    /* 33 */ "La 'larghezza anello' non può essere inferiore a 5 m. o superiore a 12 m.",
    /* 34 */
    "La 'larghezza fascia valicabile' non può essere inferiore a 0,10 m. o superiore "
    "a 3 m.",
    /* 35 */
    "Attenzione\nImpossibile tracciare 'isola centrale'. \nRidurre 'Fascia "
    "valicabile' o 'Larghezza anello'.",
    /* 36 */ "La 'larghezza banchina' non può essere inferiore a 0,10 m. o superiore a 3 m.",
    /* 37 */ "Parametri errati!",
    /* 38 */
    "ATTENZIONE!\nLeggere attentamente la guida prima di procedere all'utilizzo degli "
    "strumenti di modifica di AutoCAD.\nTerminare ed uscire dalla procedura?",
    /* 39 */ "La 'larghezza ingresso' non può essere inferiore a 3,50 m. o superiore a 16 m.",
    /* 40 */
    "La 'semi larghezza' ingresso non può essere inferiore a 1,90 m. o superiore a "
    "12,50 m.",
    /* 41 */ "La 'Larghezza ingresso' non può essere < della 'Semi larghezza accesso'",
    /* 42 */ "La 'lunghezza svasatura' non può essere inferiore a 1 m. o superiore a 9999 m.",
    /* 43 */ "'L'angolo di conflitto' non può essere inferiore a 0° o superiore a 77°",
    /* 44 */ "La 'larghezza uscita' non può essere inferiore a 4 m. o superiore a 16 m.",
    /* 45 */
    "La 'semi larghezza' uscita non può essere inferiore a 1,90 m. o superiore a "
    "12,50 m.",
    /* 46 */ "'L'offset isola' non può essere inferiore a 0,1 m. o superiore a 3 m.",
    /* 47 */ "Il 'raggio smusso' isola non può essere inferiore a 0,1 m. o superiore a 3 m.",
    /* 48 */ "La 'larghezza isola' non può essere inferiore a 1,50 m. o superiore a 30 m.",
    /* 49 */ "Il 'raggio uscita' non può essere inferiore a 4 m. o superiore a 9999 m.",
    /* 50 */ "Il 'raggio di ingresso' non può essere inferiore a 4 m. o superiore a 9999 m.",
    /* 51 */ "Il campo Nome Progetto è obbligatorio!",
    /* 52 */ "Segnaletica disegnata correttamente?",
};
// The table has 53 entries with the unused slot 0, so the last valid number is 53 - 1 = 52.
constexpr int kUltimoMessaggio = static_cast<int>(std::size(kMessaggi)) - 1;
// The position in the table is the message number, so an entry added or dropped in the middle
// would renumber those after it. A changed total stops the build here, as does a missing comma,
// which would join two neighbouring texts into one.
static_assert(kUltimoMessaggio == 52);

} // namespace

// Plain Pythagoras on the differences in X and Y: from (1, 1) to (4, 5) they are 3 and 4, and the
// result is 5. Two points one above the other are at distance 0.
double Cls_QIX_2013::distanza(const cad::Point& p1, const cad::Point& p2) const {
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Returns a copy of the text as it stands in the table. Messages 2, 4, 7, 9, 12 and 16 end with a
// space: they are only the opening of a sentence, and that space must stay for whatever is
// appended.
std::string Cls_QIX_2013::msgANULO_CAD(std::int16_t numero) const {
    // Covers negative numbers as well as 0, so the index below stays within the table.
    if (numero < 1 || numero > kUltimoMessaggio) return {};
    return kMessaggi[numero];
}

Cls_QIX_2013& ClsQix() {
    auto& p = stato().Servizi.ClsQix;
    // Only an empty pointer is filled, so references handed out earlier stay valid when ClsQix()
    // is called again. The shared state owns the object; callers must not delete it.
    if (!p) p = std::make_shared<Cls_QIX_2013>();
    return *p;
}

} // namespace anulo
