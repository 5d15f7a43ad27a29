// NumberText: FormatFixed, locale-free fixed-point formatting through std::to_chars.
#include "core/foundation/NumberText.h"

#include <charconv>

int FormatFixed(char* buf, std::size_t size, double value, int decimals)
{
    if (size == 0) return -1;
    // to_chars with a precision formats as printf does in the C locale.
    const std::to_chars_result r = std::to_chars(buf, buf + size - 1, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) {
        buf[0] = 0;
        return -1;
    }
    *r.ptr = 0;
    return int(r.ptr - buf);
}

int FormatShortest(char* buf, std::size_t size, double value)
{
    if (size == 0) return -1;
    // The shortest form that reads back the same, as to_chars gives it without a format.
    const std::to_chars_result r = std::to_chars(buf, buf + size - 1, value);
    if (r.ec != std::errc()) {
        buf[0] = 0;
        return -1;
    }
    *r.ptr = 0;
    return int(r.ptr - buf);
}
