#include "core/foundation/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

template <class Unit>
struct Utf8Decoded {
    bool ok;
    std::vector<uint32_t> units;
};

template <class Unit>
Utf8Decoded<Unit> Decode(const std::vector<uint8_t>& bytes)
{
    Utf8Decoded<Unit> r{};
    r.ok = Utf8ToUcs2Units<Unit>(bytes.data(), bytes.size(), [&](Unit u) { r.units.push_back(uint32_t(u)); });
    return r;
}

template <class Unit>
std::pair<bool, std::vector<uint8_t>> Encode(const std::vector<uint32_t>& units)
{
    std::vector<Unit> in;
    for (uint32_t u : units) in.push_back(Unit(u));
    std::vector<uint8_t> out;
    const bool ok = Ucs2UnitsToUtf8(in.data(), in.size(), [&](char c) { out.push_back(uint8_t(c)); });
    return {ok, out};
}

struct DecodeCase {
    std::vector<uint8_t> in;
    bool ok;
    std::vector<uint32_t> units;
};

const DecodeCase kDecodeCases[] = {
    {{0xC3, 0xA9}, true, {0xE9}},
    {{0xC3}, false, {}},                      // cut off
    {{0xC0, 0x80}, false, {}},                // overlong
    {{0xED, 0xA0, 0x80}, false, {}},          // encoded surrogate
    {{0xF0, 0x9F, 0x98, 0x80}, true, {'?'}},  // U+1F600, outside the plane
    {{'a', 0x80}, false, {'a'}},              // stray trailing byte
    {{0xED, 0x10, 0xB5}, false, {}},
    {{0xE0, 0x9F, 0xBF}, false, {}},  // overlong 3-byte form
    {{0xE0, 0xA0, 0x80}, true, {0x800}},
    {{0xEF, 0xBF, 0xBF}, true, {0xFFFF}},
    {{0xF4, 0x90, 0x80, 0x80}, false, {}},  // above U+10FFFF
    {{0xF5, 0x80, 0x80, 0x80}, false, {}},
    {{0xF8, 0x88, 0x80, 0x80, 0x80}, false, {}},  // 5-byte lead
    {{0xE2, 0x82, 0xAC, 'x', 0xE2, 0x82}, false, {0x20AC, 'x'}},
    {{}, true, {}},
};

template <class Unit>
void CheckDecodeTable()
{
    for (const DecodeCase& c : kDecodeCases) {
        const auto r = Decode<Unit>(c.in);
        EXPECT_EQ(r.ok, c.ok) << "case of " << c.in.size() << " bytes, first " << (c.in.empty() ? -1 : c.in[0]);
        EXPECT_EQ(r.units, c.units);
    }
}

struct EncodeCase {
    std::vector<uint32_t> in;
    bool ok;
    std::vector<uint8_t> out;
};

const EncodeCase kEncodeCases[] = {
    {{0xE9}, true, {0xC3, 0xA9}},
    {{0xD83D, 0xDE00}, true, {0xF0, 0x9F, 0x98, 0x80}},  // surrogate pair
    {{0xDE00}, true, {0xED, 0xB8, 0x80}},                // lone low surrogate
    {{'a', 0xD83D}, false, {'a'}},                       // high surrogate in last place
    {{0xD83D, 'b'}, true, {0xED, 0xA0, 0xBD, 'b'}},      // high surrogate not followed by a low one
    {{0x7F, 0x80, 0x7FF, 0x800, 0xFFFF}, true, {0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF}},
    {{}, true, {}},
};

template <class Unit>
void CheckEncodeTable()
{
    for (const EncodeCase& c : kEncodeCases) {
        const auto [ok, out] = Encode<Unit>(c.in);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(out, c.out);
    }
}

}  // namespace

TEST(TextEncoding, Utf8ToUcs2With16BitUnits) { CheckDecodeTable<char16_t>(); }
TEST(TextEncoding, Utf8ToUcs2With32BitUnits) { CheckDecodeTable<wchar_t>(); }
TEST(TextEncoding, Ucs2ToUtf8With16BitUnits) { CheckEncodeTable<char16_t>(); }

TEST(TextEncoding, Ucs2ToUtf8With32BitUnits)
{
    CheckEncodeTable<wchar_t>();
    CheckEncodeTable<char32_t>();
    // Only 32-bit units can hold values beyond the last code point.
    EXPECT_EQ(Encode<char32_t>({0x10FFFF}).second, (std::vector<uint8_t>{0xF4, 0x8F, 0xBF, 0xBF}));
    EXPECT_EQ(Encode<char32_t>({0x110000, 'z'}).second, (std::vector<uint8_t>{'?', 'z'}));
    if constexpr (sizeof(wchar_t) == 4) {  // a negative 32-bit wchar_t (16 bits on Windows)
        EXPECT_EQ(Encode<wchar_t>({0xFFFFFFFFu}).second, (std::vector<uint8_t>{'?'}));
    }
}

TEST(TextEncoding, EveryPlaneCharacterRoundTrips)
{
    for (uint32_t ch = 1; ch <= 0xFFFF; ++ch) {
        if (ch >= 0xD800 && ch <= 0xDFFF) continue;
        const auto [ok, bytes] = Encode<char16_t>({ch});
        ASSERT_TRUE(ok);
        const auto back = Decode<char16_t>(bytes);
        ASSERT_TRUE(back.ok) << ch;
        ASSERT_EQ(back.units, std::vector<uint32_t>{ch});
    }
}

TEST(TextEncoding, AsciiUnitSignExtends)
{
    EXPECT_EQ(uint32_t(AsciiUnit<char16_t>(char(0xE9))), 0xFFE9u);
    EXPECT_EQ(uint32_t(AsciiUnit<char16_t>(char(0x80))), 0xFF80u);
    EXPECT_EQ(uint32_t(AsciiUnit<char16_t>('A')), 0x41u);
    EXPECT_EQ(AsciiUnit<wchar_t>(char(0xE9)), wchar_t(-23));
}

namespace {

struct Utf16Case {
    std::vector<uint8_t> utf8;
    bool ok;
    std::vector<uint32_t> units;
};

// UTF-8 to UTF-16: the same strictness as the UCS-2 decoder, but characters beyond the first
// plane become surrogate pairs instead of "?".
const Utf16Case kToUtf16Cases[] = {
    {{'a', 0xC3, 0xA9}, true, {'a', 0xE9}},
    {{0xF0, 0x9F, 0x98, 0x80}, true, {0xD83D, 0xDE00}},  // U+1F600
    {{0xF0, 0x90, 0x80, 0x80}, true, {0xD800, 0xDC00}},  // U+10000, the first beyond the plane
    {{0xF4, 0x8F, 0xBF, 0xBF}, true, {0xDBFF, 0xDFFF}},  // U+10FFFF, the last
    {{0xEF, 0xBF, 0xBF}, true, {0xFFFF}},
    {{'x', 0xF0, 0x9F, 0x98}, false, {'x'}},            // cut off inside the pair's character
    {{0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}, false, {}},  // an encoded surrogate pair (CESU-8)
    {{0xC0, 0xAF}, false, {}},                          // overlong "/"
    {{0xF4, 0x90, 0x80, 0x80}, false, {}},              // above U+10FFFF
    {{}, true, {}},
};

// UTF-16 to UTF-8: pairs join; a lone surrogate (kept by the UCS-2 encoder) is malformed here.
const Utf16Case kFromUtf16Cases[] = {
    {{0xF0, 0x9F, 0x98, 0x80}, true, {0xD83D, 0xDE00}},
    {{'a', 0xC3, 0xA9}, true, {'a', 0xE9}},
    {{0xF4, 0x8F, 0xBF, 0xBF}, true, {0xDBFF, 0xDFFF}},
    {{'a'}, false, {'a', 0xDE00}},  // lone low surrogate
    {{'a'}, false, {'a', 0xD83D}},  // high surrogate in last place
    {{}, false, {0xD83D, 'b'}},     // high surrogate not followed by a low one
    {{}, false, {0xDE00, 0xD83D}},  // a pair in the wrong order
    {{}, true, {}},
};

}  // namespace

TEST(TextEncoding, Utf8ToUtf16MakesSurrogatePairs)
{
    for (const Utf16Case& c : kToUtf16Cases) {
        std::vector<uint32_t> got;
        const bool ok =
            Utf8ToUtf16Units<char16_t>(c.utf8.data(), c.utf8.size(), [&](char16_t u) { got.push_back(uint32_t(u)); });
        EXPECT_EQ(ok, c.ok) << "case of " << c.utf8.size() << " bytes";
        EXPECT_EQ(got, c.units);
    }
}

TEST(TextEncoding, Utf16ToUtf8RefusesLoneSurrogates)
{
    for (const Utf16Case& c : kFromUtf16Cases) {
        std::vector<char16_t> in(c.units.begin(), c.units.end());
        std::vector<uint8_t> got;
        const bool ok = Utf16UnitsToUtf8(in.data(), in.size(), [&](char ch) { got.push_back(uint8_t(ch)); });
        EXPECT_EQ(ok, c.ok) << "case of " << c.units.size() << " units";
        EXPECT_EQ(got, c.utf8);
    }
    // A 32-bit unit beyond 16 bits is no UTF-16.
    const char32_t wide[] = {U'a', char32_t(0x1F600)};
    std::vector<uint8_t> got;
    EXPECT_FALSE(Utf16UnitsToUtf8(wide, 2, [&](char ch) { got.push_back(uint8_t(ch)); }));
    EXPECT_EQ(got, std::vector<uint8_t>{'a'});
}

TEST(TextEncoding, EveryCharacterRoundTripsThroughUtf16)
{
    for (uint32_t ch = 1; ch <= 0x10FFFF; ++ch) {
        if (ch >= 0xD800 && ch <= 0xDFFF) continue;
        std::vector<char16_t> units;
        if (ch < 0x10000) {
            units.push_back(char16_t(ch));
        } else {
            units.push_back(char16_t(0xD800 + ((ch - 0x10000) >> 10)));
            units.push_back(char16_t(0xDC00 + ((ch - 0x10000) & 0x3FF)));
        }
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(Utf16UnitsToUtf8(units.data(), units.size(), [&](char c) { bytes.push_back(uint8_t(c)); }));
        std::vector<char16_t> back;
        ASSERT_TRUE(Utf8ToUtf16Units<char16_t>(bytes.data(), bytes.size(), [&](char16_t u) { back.push_back(u); }))
            << ch;
        ASSERT_EQ(back, units) << ch;
    }
}
