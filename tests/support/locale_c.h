// The C library's locale switched for the length of a scope, as the Qt
// application object of an Italian session switches it at start (a decimal
// comma for strtod, printf and their kin). Tests of number reading and writing
// run under it to show that the program does not depend on that locale.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

class LocaleC {
public:
    static constexpr const char* kItaliano = "it_IT.UTF-8";

    explicit LocaleC(const char* nome) : precedente_(std::setlocale(LC_ALL, nullptr)) {
        if (!std::setlocale(LC_ALL, nome))
            ADD_FAILURE() << "locale " << nome << " non installato (make deps lo genera)";
    }
    ~LocaleC() { std::setlocale(LC_ALL, precedente_.c_str()); }
    LocaleC(const LocaleC&) = delete;
    LocaleC& operator=(const LocaleC&) = delete;

private:
    std::string precedente_;
};
