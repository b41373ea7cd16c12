// The locale's numbers: separator, reading and writing, switched by the tests.
#include "platform/os/locale.h"

#include <gtest/gtest.h>

using namespace os;

TEST(Locale, SeparatoreLetturaEScrittura) {
    struct Caso {
        const char* nome;
        const char* separatore;
        bool leggeDieciEMezzo; // "10.5" read as 10.5
        const char* scritto;   // 123.4 with two decimals
    };
    const Caso casi[] = {
        {"it_IT", ",", false, "123,40"},
        {"en_US", ".", true, "123.40"},
        {"de_CH", ".", true, "123.40"},
        {"fr_FR", ",", false, "123,40"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Built anew in each turn, so one case's locale ends before the next begins.
        ScopedLocale l(c.nome);
        EXPECT_EQ(decimalSeparator(), c.separatore);
        const auto dieci = readLocaleNumber("10.5");
        // Where the comma is the separator, both a refusal and a different number count as not
        // reading 10.5.
        EXPECT_EQ(dieci.has_value() && *dieci == 10.5, c.leggeDieciEMezzo);
        EXPECT_EQ(writeLocaleNumber(123.4, 2), c.scritto);
        // Gives "7,25" or "7.25" by case; an empty result compares unequal to 7.25 and fails too.
        EXPECT_EQ(readLocaleNumber(std::string("7") + c.separatore + "25"), 7.25);
        EXPECT_FALSE(readLocaleNumber("abc").has_value());
    }
}

TEST(Locale, LAmbitoRimetteQuellaDiSistema) {
    const std::string sistema = decimalSeparator();
    {
        // Picks a locale whose separator differs from the system's, whichever that is; otherwise
        // the restore below would prove nothing.
        ScopedLocale l(sistema == "," ? "en_US" : "it_IT");
        EXPECT_NE(decimalSeparator(), sistema);
    }
    EXPECT_EQ(decimalSeparator(), sistema);
}

TEST(Locale, DataBreveColAnnoIntero) {
    // Day 17 cannot be a month, so a swapped order shows.
    const std::pair<const char*, const char*> casi[] = {
        {"it_IT", "17/12/2026"}, {"en_US", "12/17/2026"}, {"de_DE", "17.12.2026"}};
    for (const auto& [nome, atteso] : casi) {
        ScopedLocale l(nome);
        EXPECT_EQ(writeLocaleShortDate(2026, 12, 17), atteso) << nome;
    }
}
