// The host window as the shared routines reach it: the calls are recorded in
// order and reach the actions the host connection installs, if any.
#include "data/finestra_host.h"

#include <gtest/gtest.h>

using namespace anulo;

TEST(FinestraHost, AzioniInstallateERegistro) {
    AzzeraRichiesteFinestraHost();
    ImpostaAzioniFinestraHost({});
    // Nothing installed: the calls are only recorded.
    AttivaAutoCAD();
    AbilitaFinestraHost(false);
    EXPECT_EQ(RichiesteFinestraHost(), (std::vector<std::string>{"AttivaAutoCAD", "Disabilita"}));

    int attivazioni = 0;
    std::vector<bool> abilitazioni;
    ImpostaAzioniFinestraHost({[&] { ++attivazioni; }, [&](bool a) { abilitazioni.push_back(a); }});
    AbilitaFinestraHost(true);
    AttivaAutoCAD();
    AbilitaFinestraHost(false);
    EXPECT_EQ(attivazioni, 1);
    EXPECT_EQ(abilitazioni, (std::vector<bool>{true, false}));
    EXPECT_EQ(RichiesteFinestraHost().size(), 5u);
    EXPECT_EQ(RichiesteFinestraHost()[2], "Abilita");

    ImpostaAzioniFinestraHost({});
    AzzeraRichiesteFinestraHost();
    EXPECT_TRUE(RichiesteFinestraHost().empty());
}
