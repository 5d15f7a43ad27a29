#include "core/foundation/NumberText.h"

#include <locale.h>
#include <clocale>
#include <cstdlib>

double ParseDouble(const char* text, char** end)
{
    // One C locale object for the process, made on first use and never freed.
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    if (c == locale_t(0)) {
        // Cannot happen with the C locale; refuse rather than read with the process locale.
        if (end) *end = const_cast<char*>(text);
        return 0.0;
    }
    return strtod_l(text, end, c);
}
