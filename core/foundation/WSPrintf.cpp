// WSPrintf: vsnprintf and vsscanf wrappers for fixed buffers.
#include "core/foundation/WSPrintf.h"

#include <cstdio>

// Formats into and scans from caller-supplied text through the C library; the variadic WSPrintf
// passes its argument list to WVSPrintf, where the buffer is checked.
int WVSPrintf(char* buffer, int size, const char* format, va_list args)
{
    // A size of zero still yields the full length, so "%d" with 123 returns 3 and stores nothing.
    if (size <= 0 || buffer == nullptr) {
        char none[1];
        return std::vsnprintf(none, 0, format, args);
    }
    return std::vsnprintf(buffer, size_t(size), format, args);
}

int WSPrintf(char* buffer, int size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = WVSPrintf(buffer, size, format, args);
    va_end(args);
    return n;
}

int WSScanf(const char* text, const char* format, ...)
{
    if (text == nullptr) return EOF;
    va_list args;
    va_start(args, format);
    const int n = std::vsscanf(text, format, args);
    va_end(args);
    return n;
}
