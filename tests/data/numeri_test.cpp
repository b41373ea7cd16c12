// Rounding with halves to the even neighbour, numbers written with the locale's
// separator and numbers read from a box.
#include "data/numeri.h"

#include "data/prova_dati.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace anulo;

class Numeri : public prova::ProvaDati {};

TEST_F(Numeri, ArrotondaPariTabella) {
    struct Caso {
        double valore;
        int decimali;
        double atteso;
    };
    const Caso casi[] = {
        {12.25, 1, 12.2}, // exact half: the even neighbour
        {12.35, 1, 12.4}, // a half as typed, though the double lies just below it
        {0.125, 2, 0.12},
        {0.375, 2, 0.38},
        {2.5, 0, 2},
        {3.5, 0, 4},
        {-2.5, 0, -2},
        {-12.25, 1, -12.2},
        {-12.26, 1, -12.3},
        {69.996, 2, 70}, // a measured diameter
        {3.456, 2, 3.46},
        {99.995, 2, 100}, // the carry runs through every digit
        {123456.785, 2, 123456.78},
        {0.004, 2, 0},
        {0.005, 2, 0},
        {0.0051, 2, 0.01},
        {0.0004, 2, 0},
        {static_cast<double>(3.3f), 2, 3.3}, // a single widened is still 3.3
        {static_cast<double>(4.125f), 2, 4.12},
        {12.0, 2, 12},
        {1e20, 2, 1e20},
        {44.99999999, 1, 45},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << c.valore << " a " << c.decimali << " decimali");
        EXPECT_EQ(ArrotondaPari(c.valore, c.decimali), c.atteso);
    }
}

TEST_F(Numeri, ArrotondaPariLasciaStareCioCheNonEUnNumero) {
    EXPECT_TRUE(std::isnan(ArrotondaPari(std::nan(""), 2)));
    EXPECT_EQ(ArrotondaPari(std::numeric_limits<double>::infinity(), 2),
              std::numeric_limits<double>::infinity());
    EXPECT_FALSE(std::signbit(ArrotondaPari(-0.001, 2))); // no "-0" reaches a box
}

TEST_F(Numeri, InteroPari) {
    EXPECT_EQ(InteroPari(2.5), 2);
    EXPECT_EQ(InteroPari(1.5), 2);
    EXPECT_EQ(InteroPari(static_cast<double>(2.0f)), 2);
    EXPECT_EQ(InteroPari(32767.4), 32767);
    EXPECT_EQ(InteroPari(-32768.0), -32768);
    EXPECT_FALSE(InteroPari(40000).has_value());
    EXPECT_FALSE(InteroPari(std::nan("")).has_value());
}

TEST_F(Numeri, TestoNumeroColSeparatoreDellaLocalita) {
    struct Caso {
        const char* separatore;
        double valore;
        const char* atteso;
    };
    const Caso casi[] = {
        {",", 70, "70"},       {",", 24.3, "24,3"}, {",", 0.8, "0,8"},   {",", -1.25, "-1,25"},
        {",", 1e6, "1000000"}, {".", 24.3, "24.3"}, {".", 3.46, "3.46"}, {",", -0.0, "0"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.atteso);
        stato().Ambiente.SeparatoreDecimale = c.separatore;
        EXPECT_EQ(TestoNumero(c.valore), c.atteso);
    }
    // A single is written as the single it is, not as its widened double.
    stato().Ambiente.SeparatoreDecimale = ",";
    EXPECT_EQ(TestoNumero(24.3f), "24,3");
    EXPECT_EQ(TestoNumero(3.3f), "3,3");
}

TEST_F(Numeri, LeggiNumero) {
    struct Caso {
        const char* testo;
        std::optional<double> atteso;
    };
    const Caso casi[] = {
        {"12,5", 12.5},
        {"12.5", 12.5},
        {"  70 ", 70},
        {"-3", -3},
        {"+4", 4},
        {",5", 0.5},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"1.234,5", std::nullopt},
        {"4-", std::nullopt},
        {"+-1", std::nullopt},
        {"1e5", std::nullopt},
        {"inf", std::nullopt},
        {",", std::nullopt},
        {"7 0", std::nullopt},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        EXPECT_EQ(LeggiNumero(c.testo), c.atteso);
    }
}
