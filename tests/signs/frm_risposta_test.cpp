// The answer window: its controls and texts, "Cambia segnale" with the focus,
// each button's answer, and the close box that answers nothing yet gives the
// host window back. Its picture goes to build/artifacts/finestre/.
#include "signs/frm_risposta.h"

#include "data/finestra_host.h"
#include "support/finestre_prova.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace anulo;

TEST(FrmRISPOSTA, ControlliEImmagine) {
    prova::applicazioneQt();
    FrmRISPOSTA f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "AnuloCAD 2014");
    EXPECT_EQ(f.size(), QSize(305, 81));
    EXPECT_EQ(f.findChild<QLabel*>("Label1")->text(),
              "La segnaletica è stata disegnata correttamente?");
    EXPECT_FALSE(f.findChild<QLabel*>("Image1")->pixmap().isNull());
    for (const auto& [nome, testo] :
         {std::pair{"cmdSI", "Si"}, {"cmdNO", "No"}, {"cmdCAMBIA", "Cambia segnale"}}) {
        auto* b = f.findChild<QPushButton*>(nome);
        ASSERT_NE(b, nullptr) << nome;
        EXPECT_EQ(b->text(), testo);
        EXPECT_FALSE(b->isDefault());
    }
    EXPECT_EQ(f.focusWidget(), f.findChild<QPushButton*>("cmdCAMBIA"));
    // The question fits its label, above the buttons.
    auto* l = f.findChild<QLabel*>("Label1");
    EXPECT_LE(l->heightForWidth(l->width()), l->height());
    EXPECT_LE(l->geometry().bottom(), f.findChild<QPushButton*>("cmdSI")->geometry().top());
    prova::salvaFinestra(f, "frmRISPOSTA");
}

TEST(FrmRISPOSTA, PulsantiECroce) {
    prova::applicazioneQt();
    const std::pair<const char*, int> casi[] = {
        {"cmdSI", kRispostaSi}, {"cmdNO", kRispostaNo}, {"cmdCAMBIA", kRispostaCambia}};
    for (const auto& [nome, valore] : casi) {
        Risposta() = 0;
        FrmRISPOSTA f;
        f.show();
        f.findChild<QPushButton*>(nome)->click();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.risposta(), valore);
        EXPECT_EQ(Risposta(), valore);
    }
    // The close box: no answer of this showing, Risposta as it was, host enabled.
    AzzeraRichiesteFinestraHost();
    Risposta() = kRispostaSi;
    FrmRISPOSTA f;
    f.show();
    f.close();
    EXPECT_EQ(f.risposta(), 0);
    EXPECT_EQ(Risposta(), kRispostaSi);
    ASSERT_FALSE(RichiesteFinestraHost().empty());
    EXPECT_EQ(RichiesteFinestraHost().back(), "Abilita");
    Risposta() = 0;
}
