// What the start-up window and the two roles say: captions, tool tips and
// messages, each written once and used exactly as the program shows it (the
// direct-start question, shared with the options dialog, is in testi_finestre.h).
#pragma once

#include "avvio/testi_finestre.h"

#include <string>

namespace anulo::testi {

// ---- the window's captions and tool tips ----------------------------------------------------
inline constexpr const char* kTitoloPrefisso = "AnuloCAD 2014.";
// The adjacent literals of a two-line entry are joined by the compiler with nothing between them,
// so a blank at a break must be inside one of the quotes.
inline constexpr const char* kLblInfo2 =
    "Progettazione assistita rotatorie stradali in ambiente CAD";
inline constexpr const char* kFrame2 = "Strumenti CAD disponibili ";
inline constexpr const char* kCmbAcad =
    " Selezionare il prodotto AutoCAD da utilizzare nelle prossime sessioni di AnuloCAD ";
inline constexpr const char* kChkDiretto = " Avvia direttamente il CAD nelle prossime sessioni";
inline constexpr const char* kImage2 = "Inizia un nuovo progetto con AnuloCAD";
inline constexpr const char* kImage3 = "Chiude l'applicazione";
// This pair repeats the wording of kBtnOpzioniApriSuggerimento and kBtnOpzioniChiudiSuggerimento
// without their leading blank. The strings are therefore not equal, and a change of wording has to
// be made in both pairs.
inline constexpr const char* kImgApri = "Visualizza le opzioni software disponibili ";
inline constexpr const char* kImgChiudi = "Nasconde le opzioni software disponibili ";
inline constexpr const char* kFrameOpzioni = "Opzioni ";
inline constexpr const char* kImage9 =
    "Visualizza il dialog riepilogativo con i riferimenti del produttore ";
inline constexpr const char* kImage8 =
    " Questa opzione ripristina i parametri software ai valori di default ";
inline constexpr const char* kImage7 = "Avvia il dialog dedicato alle preferenze operatore ";
inline constexpr const char* kImage6 = "Apre la home page del sito Qix";
inline constexpr const char* kImage5 = " Visualizza il manuale d'uso in formato elettronico (PDF)";
// By the usual caption convention "&" marks the access key. The button captions here use different
// letters (A, C, O, I, M, P), and a new one should not repeat any of them.
inline constexpr const char* kBtnAvvia = "&Avvia AnuloCAD";
inline constexpr const char* kBtnChiudi = "&Chiudi";
inline constexpr const char* kBtnOpzioniApri = "&Opzioni >>";
// Keeps the letter O of kBtnOpzioniApri, so the access key stays the same whichever of the two
// captions is shown.
inline constexpr const char* kBtnOpzioniChiudi = "<< &Opzioni";
inline constexpr const char* kBtnOpzioniApriSuggerimento =
    " Visualizza le opzioni software disponibili ";
inline constexpr const char* kBtnOpzioniChiudiSuggerimento =
    " Nasconde le opzioni software disponibili ";
inline constexpr const char* kBtnInfo = "&Informazioni";
inline constexpr const char* kCmdGuida = "&Manuale";
inline constexpr const char* kCmdPref = "&Preferenze";
inline constexpr const char* kCmdReset = " Ripristina default ";

// ---- messages -------------------------------------------------------------------------------
inline constexpr const char* kInformazione = " Informazione";
inline constexpr const char* kErroreFatale = "Errore fatale.";

inline constexpr const char* kConsiglioAssistenza =
    "Verificare la corretta installazione del software e nel caso il problema persistesse "
    "contattare il servizio assistenza tecnica Qix";

// "\r\r" ends the line and leaves an empty one before the advice. The accented letters are in a
// narrow literal, so their bytes depend on the encoding the compiler uses.
inline constexpr const char* kRifiutoBricscad =
    "Nel sistema è già in esecuzione una sessione di BRICSCAD!\r\r"
    "Chiudere BRICSCAD e riavviare AnuloCAD.";
inline constexpr const char* kRifiutoAutoCAD =
    "Nel sistema è già in esecuzione una sessione di AutoCAD!\r\r"
    "Chiudere AutoCAD e riavviare AnuloCAD.";
inline constexpr const char* kSecondaIstanza = "L'applicazione AnuloCAD è già in esecuzione!";
// Differs from kErrore001 in the number and in its single final exclamation mark, so the two
// constants cannot be merged without changing a message.
inline constexpr const char* kErrore002 =
    "Errore n° 002\r\rIl file eseguibile di AnuloCAD (AnuloCAD 2014.Exe) non è stato rilevato!";
// A per-release executable started while the launcher had not set "Primo".
inline constexpr const char* kErrore001 =
    "Errore n° 001\r\rIl file eseguibile di AnuloCAD (AnuloCAD 2014.Exe) non è stato rilevato!!";

// Breaks its lines with "\r\n", where the neighbouring messages use "\r\r".
inline constexpr const char* kPaginaReteMancante =
    "Attenzione!\r\nFile non trovato.\r\nUna nuova installazione dovrebbe risolvere il problema, "
    "altrimenti contattare il rivenditore.";

inline constexpr const char* kDomandaRipristino =
    "Confermate il ripristino di tutti i parametri software ai valori originali ?";
inline constexpr const char* kRichiesta = " Richiesta";
inline constexpr const char* kRipristinati =
    "Le opzioni di avvio e la posizione della barra degli strumenti di AnuloCAD sono state "
    "riportate ai valori originali.";
// A function rather than a constant because the file name is known only at run time. The name goes
// in unquoted, and the blanks around it come from the literals.
inline std::string RipristinoNonRiuscito(const std::string& file) {
    return "Il ripristino dei parametri software non è riuscito: il file delle impostazioni " +
           file + " non può essere scritto.";
}

inline std::string ImpostazioniNonScrivibili(const std::string& file) {
    return "Il file delle impostazioni " + file +
           " non può essere scritto.\r\rAnuloCAD non può avviarsi senza le proprie impostazioni: "
           "verificare che la cartella sia accessibile in scrittura e riavviare AnuloCAD.";
}

// The std::string parameter makes the whole chain a std::string, which is what lets the plain
// pointer kConsiglioAssistenza be added at the end.
inline std::string RisorsaNonTrovata(const std::string& percorso) {
    return "Il file di risorsa " + percorso + " non è stato trovato.\r\r" + kConsiglioAssistenza;
}

} // namespace anulo::testi
