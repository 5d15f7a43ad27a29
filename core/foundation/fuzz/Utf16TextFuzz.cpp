// UTF-16 text from outside (names the file system lists, the profile folder) and the UTF-8 that
// goes to the Windows calls: the input read as UTF-8 bytes and as little-endian UTF-16 units.
// Whatever converts converts back to the same text; what fails gave a valid prefix first.
#include "core/foundation/TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 65536) return 0;

    // As UTF-8: to UTF-16 and back gives the bytes (or, on failure, a prefix of them).
    std::vector<char16_t> units;
    const bool fromUtf8 = Utf8ToUtf16Units<char16_t>(data, size, [&](char16_t u) { units.push_back(u); });
    std::vector<std::uint8_t> back;
    Check(Utf16UnitsToUtf8(units.data(), units.size(), [&](char c) { back.push_back(std::uint8_t(c)); }));
    Check(back.size() <= size && (!fromUtf8 || back.size() == size));
    for (std::size_t i = 0; i < back.size(); ++i) Check(back[i] == data[i]);
    // Within the first plane the UCS-2 form is the same text.
    std::vector<char16_t> ucs2;
    const bool asUcs2 = Utf8ToUcs2Units<char16_t>(data, size, [&](char16_t u) { ucs2.push_back(u); });
    Check(asUcs2 == fromUtf8);
    bool surrogates = false;
    for (char16_t u : units) surrogates = surrogates || (u >= 0xD800 && u <= 0xDFFF);
    if (!surrogates) Check(ucs2 == units);

    // As UTF-16 units: to UTF-8 and back gives the units (or a prefix of them).
    std::vector<char16_t> in;
    for (std::size_t i = 0; i + 1 < size; i += 2) in.push_back(char16_t(data[i] | (data[i + 1] << 8)));
    std::vector<std::uint8_t> bytes;
    const bool fromUtf16 = Utf16UnitsToUtf8(in.data(), in.size(), [&](char c) { bytes.push_back(std::uint8_t(c)); });
    std::vector<char16_t> again;
    Check(Utf8ToUtf16Units<char16_t>(bytes.data(), bytes.size(), [&](char16_t u) { again.push_back(u); }));
    Check(again.size() <= in.size() && (!fromUtf16 || again.size() == in.size()));
    for (std::size_t i = 0; i < again.size(); ++i) Check(again[i] == in[i]);
    return 0;
}
