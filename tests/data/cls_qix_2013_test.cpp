// The utility class: angle conversions with the program's constant, the point
// distance and the message catalogue.
#include "data/cls_qix_2013.h"

#include "data/prova_dati.h"

#include <gtest/gtest.h>

using namespace anulo;

// Adds nothing of its own; it gives these tests the common preparation under their own suite name.
class Utilita : public prova::ProvaDati {};

TEST_F(Utilita, ConversioniColCostanteDelProgramma) {
    const Cls_QIX_2013& q = ClsQix();
    // Exact equality on purpose: the constant has fifteen digits, and a change in it or in the
    // order of the operations can move the last bits of every angle computed from it.
    EXPECT_EQ(q.Gtr(180), 3.14159265358979);
    EXPECT_NE(q.Gtr(180), 3.141592653589793); // not the full-precision pi
    EXPECT_EQ(q.Rtg(3.14159265358979), 180);
    EXPECT_EQ(q.Gtr(0), 0);
    EXPECT_EQ(q.Gtr(-90), -3.14159265358979 / 2);
    // Going there and back may round twice, so this check allows a few units in the last place.
    EXPECT_DOUBLE_EQ(q.Rtg(q.Gtr(37.5)), 37.5);
}

TEST_F(Utilita, DistanzaIgnoraZ) {
    const Cls_QIX_2013& q = ClsQix();
    // With Z counted, the differences 3, 4 and 12 would give 13 instead of 5.
    EXPECT_EQ(q.distanza({0, 0, 5}, {3, 4, -7}), 5);
    EXPECT_EQ(q.distanza({-1, -1, 0}, {-1, -1, 100}), 0);
}

TEST_F(Utilita, CatalogoMessaggi) {
    const Cls_QIX_2013& q = ClsQix();
    struct Caso {
        int numero;
        const char* testo;
    };
    // The texts with traps: accents, the line feeds, doubled and trailing blanks,
    // the misspelling users have always seen.
    const Caso casi[] = {
        {1, "L'asse non interseca la circonferenza esterna della rotatoria!"},
        {2, "Il raggio ingresso del RAMO "},
        {6, "Impossibile eseguire i raccordi, l'isola spartitraffico non verrà disegnata."},
        {11, "Numero rami non coerente con quelli presenti nell'oggetto Rotonda!"},
        {12, "Dati rotonda salvati in: "},
        {13, "Errore durante il salvataggio dei dati!"},
        {25, "ATTENZIONE! e' necessario avere installato Micrisoft Excel"},
        {27, "Attenzione!\nLe opzioni internazionali e della lingua non sono valide.\nPer il "
             "corretto funzionamento dell'applicazione è necessario  impostare la modalità su "
             "[Italiano (Italia)]."},
        {35, "Attenzione\nImpossibile tracciare 'isola centrale'. \nRidurre 'Fascia "
             "valicabile' o 'Larghezza anello'."},
        {38, "ATTENZIONE!\nLeggere attentamente la guida prima di procedere all'utilizzo degli "
             "strumenti di modifica di AutoCAD.\nTerminare ed uscire dalla procedura?"},
        {43, "'L'angolo di conflitto' non può essere inferiore a 0° o superiore a 77°"},
        {51, "Il campo Nome Progetto è obbligatorio!"},
        {52, "Segnaletica disegnata correttamente?"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(q.msgANULO_CAD(static_cast<std::int16_t>(c.numero)), c.testo);
    }
    // Two numbers share one text, so a caller cannot tell them apart by the message.
    EXPECT_EQ(q.msgANULO_CAD(18), q.msgANULO_CAD(11));
    // Numbers outside 1 to 52, down to the extremes of the 16-bit argument, give an empty text
    // rather than an error.
    for (int n : {0, 53, -1, 32767, -32768}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(q.msgANULO_CAD(static_cast<std::int16_t>(n)), "");
    }
    for (int n = 1; n <= 52; ++n) {
        SCOPED_TRACE(n);
        const std::string t = q.msgANULO_CAD(static_cast<std::int16_t>(n));
        EXPECT_FALSE(t.empty());
        // Number 18 would meet its twin 11 and fail. Both are skipped only as the number under
        // test; later ones are still compared with them, as 12 is with 11.
        if (n == 11 || n == 18) continue;
        for (int m = 1; m < n; ++m)
            EXPECT_NE(t, q.msgANULO_CAD(static_cast<std::int16_t>(m))) << "uguale a " << m;
    }
}
