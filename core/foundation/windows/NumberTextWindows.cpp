// NumberTextWindows: ParseDouble over one C locale object (_strtod_l), CNumbersScope by the
// thread's own locale (_configthreadlocale, setlocale).
#include "core/foundation/NumberText.h"

#include <locale.h>
#include <stdlib.h>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

// One C locale object for the process, made on first use and never freed.
_locale_t CLocale()
{
    static const _locale_t c = _create_locale(LC_ALL, "C");
    return c;
}

// C99's "inf", "infinity" and "nan" (with an optional "(chars)"), any case, after white space
// and a sign, which the runtime's strtod does not read; false for any other text.
bool ParseNonFinite(const char* text, char** end, double& value)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    auto starts = [&](const char* word) { return _strnicmp(p, word, std::strlen(word)) == 0; };
    if (starts("inf")) {
        p += starts("infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    } else if (starts("nan")) {
        p += 3;
        if (*p == '(') {
            const char* q = p + 1;
            while ((*q >= '0' && *q <= '9') || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || *q == '_') ++q;
            if (*q == ')') p = q + 1;
        }
        value = negative ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();
    } else {
        return false;
    }
    if (end) *end = const_cast<char*>(p);
    return true;
}

// What the scope puts back: the thread's locale mode and its number format.
struct Previous {
    int mode;
    char* numeric;
};

}  // namespace

double ParseDouble(const char* text, char** end)
{
    const _locale_t c = CLocale();
    if (!c) {
        // Cannot happen with the C locale; refuse rather than read with the process locale.
        if (end) *end = const_cast<char*>(text);
        return 0.0;
    }
    double value = 0.0;
    if (ParseNonFinite(text, end, value)) return value;
    // Hexadecimal forms ("0x1.8p3"), which the runtime's reader refuses, through mingw's own C99
    // one (its point is the process locale's: "." unless the host changed it).
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    if (*p == '+' || *p == '-') ++p;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return __mingw_strtod(text, end);
    return _strtod_l(text, end, c);
}

CNumbersScope::CNumbersScope()
{
    const int mode = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    Previous* previous = new (std::nothrow) Previous{mode, numeric ? _strdup(numeric) : nullptr};
    if (!previous || !previous->numeric) {
        if (previous) delete previous;
        _configthreadlocale(mode);
        return;
    }
    std::setlocale(LC_NUMERIC, "C");
    m_previous = previous;
}

CNumbersScope::~CNumbersScope()
{
    Previous* previous = static_cast<Previous*>(m_previous);
    if (!previous) return;
    std::setlocale(LC_NUMERIC, previous->numeric);
    std::free(previous->numeric);
    _configthreadlocale(previous->mode);
    delete previous;
}
