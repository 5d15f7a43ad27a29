// NumberTextWindows: ParseDouble over one C locale object (_strtod_l), CNumbersScope by the
// thread's own locale (_configthreadlocale, setlocale).
#include "core/foundation/NumberText.h"

#include <locale.h>
#include <stdlib.h>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// One C locale object for the process, made on first use and never freed.
_locale_t CLocale()
{
    static const _locale_t c = _create_locale(LC_ALL, "C");
    return c;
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
