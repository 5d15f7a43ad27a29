// Numbers in stored and exchanged texts, independent of the process locale: a host may set a
// comma-decimal LC_NUMERIC, and no byte of a file may change with it. Both give what printf and
// strtod give in the C locale.
#pragma once

#include <cstddef>

// "%.*f" of value with the given number of decimals into buf (terminated); the length written,
// or -1 (buf then empty) when it does not fit.
int FormatFixed(char* buf, std::size_t size, double value, int decimals);

// The shortest decimal text that strtod reads back as value ("%.17g" at most, plain or with an
// exponent, as std::to_chars gives it) into buf (terminated); the length, or -1 as above.
int FormatShortest(char* buf, std::size_t size, double value);

// strtod in the C locale: leading white space, sign, decimal or hexadecimal forms, "inf" and
// "nan"; end (when not null) gets the first character not read, text itself when nothing was.
double ParseDouble(const char* text, char** end);

// The C locale for the number conversions of this thread while it lives (for stdio calls such
// as fscanf and fprintf on stored text); the process locale is left alone.
class CNumbersScope {
public:
    CNumbersScope();
    ~CNumbersScope();
    CNumbersScope(const CNumbersScope&) = delete;
    CNumbersScope& operator=(const CNumbersScope&) = delete;

private:
    void* m_previous = nullptr;
};
