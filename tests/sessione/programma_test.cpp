// The program's start registers a command for every code its menu and toolbar
// can raise: a code left out would make its entry silently do nothing.
#include "avvio/comandi_programma.h"
#include "programma/programma.h"

#include <gtest/gtest.h>

using namespace anulo;

TEST(Programma, OgniCodiceHaIlSuoComando) {
    for (int c = kPrimoCodiceComando; c <= kUltimoCodiceComando; ++c)
        RimuoviComando(c);
    RegistraComandiProgramma();
    for (int c = kPrimoCodiceComando; c <= kUltimoCodiceComando; ++c)
        EXPECT_TRUE(ComandoRegistrato(c)) << c;
    for (int c = kPrimoCodiceComando; c <= kUltimoCodiceComando; ++c)
        RimuoviComando(c);
}
