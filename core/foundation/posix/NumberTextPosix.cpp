// NumberTextPosix: ParseDouble and CNumbersScope over one C locale object (strtod_l, uselocale).
#include "core/foundation/NumberText.h"

#include <locale.h>
#include <clocale>
#include <cstdlib>

namespace {

// One C locale object for the process, made on first use and never freed.
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

}  // namespace

double ParseDouble(const char* text, char** end)
{
    const locale_t c = CLocale();
    if (c == locale_t(0)) {
        // Cannot happen with the C locale; refuse rather than read with the process locale.
        if (end) *end = const_cast<char*>(text);
        return 0.0;
    }
    return strtod_l(text, end, c);
}

CNumbersScope::CNumbersScope()
{
    const locale_t c = CLocale();
    if (c != locale_t(0)) m_previous = uselocale(c);
}

CNumbersScope::~CNumbersScope()
{
    if (m_previous) uselocale(static_cast<locale_t>(m_previous));
}
