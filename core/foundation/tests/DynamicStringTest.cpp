/*
 * Exercises DynamicString for char, unsigned char, char16_t and wchar_t: editing, number parsing,
 * comparison, wildcards, escaping, Base64, conversion between encodings and the binary stream
 * form. The rule behind most checks is that Count() includes the terminating zero while Length()
 * does not. Count 0 therefore means no text at all and count 1 means the empty text, and the two
 * are kept apart in many places. IsWithoutErrors tests that the stored text and its count agree.
 * Small helpers turn strings, units and memory blocks into standard containers so that failures
 * print readable values.
 */
#include "core/foundation/DynamicString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using DString = DynamicString<char>;

// Strings live in constinit globals: no dynamic initialiser runs for them.
constinit DString g_constinit_string;

namespace {
// Uses the stored length instead of searching for the zero, so a zero inside the text or a wrong
// count shows up in the comparison.
std::string Str(const DString& s) { return std::string(s.Text(), size_t(s.Length())); }

// Going through the unsigned type of the same width keeps the sign out of the result: a char of
// 0xE9 gives 0xE9, not 0xFFFFFFE9.
template <class W>
std::vector<uint32_t> Units(const DynamicString<W>& s)
{
    std::vector<uint32_t> v;
    for (int i = 0; i < s.Length(); ++i) v.push_back(uint32_t(std::make_unsigned_t<W>(s[i])));
    return v;
}

// Takes bytes of 128 and above as plain numbers. The string is built from a zero-terminated
// pointer, so a zero in the list would end the text there.
DString Bytes(std::initializer_list<unsigned char> b)
{
    std::string t(b.begin(), b.end());
    return DString(t.c_str());
}
}  // namespace

TEST(DynamicString, ConstructionAndSetString)
{
    EXPECT_EQ(g_constinit_string.Count(), 0);
    DString s("abc");
    EXPECT_EQ(s.Count(), 4);
    EXPECT_EQ(s.Capacity(), 4);
    s.SetString(nullptr);  // no text, buffer kept
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.Capacity(), 4);
    EXPECT_NE(s.Buffer(), nullptr);
    EXPECT_STREQ(s.Text(), "");

    s.SetString("abcdef", 3);
    EXPECT_EQ(Str(s), "abc");
    EXPECT_EQ(s.Count(), 4);
    // A negative length gives the empty text with count 1, unlike the null pointer above, which
    // gives count 0.
    s.SetString("xyz", -1);
    EXPECT_EQ(s.Count(), 1);
    // A zero inside the taken characters ends the text: the store keeps its invariant.
    s.SetString("ab\0cd", 5);
    EXPECT_EQ(s.Count(), 3);
    EXPECT_TRUE(s.IsWithoutErrors());

    DString copy(DString{});
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(copy.Capacity(), 0);
    s.SetString("hello");
    // The bound raises the capacity to 64 for a text of one character, so the copy below can show
    // that it reserves for the count, 2, alone.
    s.Printf(64, "%s", "x");  // capacity 64
    DString exact(s);
    EXPECT_EQ(exact.Capacity(), 2) << "copies fit exactly";

    s.SetString("hello world");
    // The source lies inside the buffer being written, so it must be copied before that buffer is
    // overwritten or released.
    s.SetString(s.Text() + 6);  // text from the string's own buffer
    EXPECT_EQ(Str(s), "world");

    DString sized;
    // Fills three characters and adds the terminator, hence count and capacity 4.
    sized.Alloc('x', 3);  // a text buffer sized once for a reader to fill
    EXPECT_EQ(Str(sized), "xxx");
    EXPECT_EQ(sized.Count(), 4);
    EXPECT_EQ(sized.Capacity(), 4);
}

TEST(DynamicString, AddAndAddStringCapacities)
{
    DString s("abc");
    ASSERT_EQ(s.Capacity(), 4);
    s.AddString("def");
    EXPECT_EQ(Str(s), "abcdef");
    EXPECT_EQ(s.Count(), 7);
    EXPECT_EQ(s.Capacity(), 8);

    DString none;
    none.AddString("");
    EXPECT_EQ(none.Count(), 1) << "an empty text turns no text into \"\"";
    // Appending a string object without text leaves the target without text, while the literal ""
    // above creates an empty text.
    DString none2;
    none2.AddString(DString{});
    EXPECT_EQ(none2.Count(), 0);

    DString multi("a");
    const char* null = nullptr;
    // Null pointers and strings without text are skipped. The last argument is the target itself
    // and is read when its turn comes: by then it holds "abc", so the result is "abcabc" and not
    // "abca".
    multi.AddString(DString("b"), "c", null, DString{}, multi);
    EXPECT_EQ(Str(multi), "abcabc");

    DString self("xy");
    self.AddString(self.Text() + 1);
    EXPECT_EQ(Str(self), "xyy");

    DString chars;
    // The second argument is the growth step. One character and its terminator need two units, the
    // step makes the capacity 10, and the next character then fits.
    chars.Add('a', 10);
    EXPECT_EQ(chars.Capacity(), 10);
    chars.Add('b', 1);
    EXPECT_EQ(Str(chars), "ab");
    EXPECT_EQ(chars.Capacity(), 10);
    chars.Add(0, 1);
    EXPECT_EQ(chars.Count(), 3) << "a zero character is never appended";
}

TEST(DynamicString, PadDelIncludeTrim)
{
    DString s("ab");
    // The number is the wanted text length without the terminator, so 5 gives capacity 6. A text
    // that is already longer is left alone.
    s.PadString('-', 5);
    EXPECT_EQ(Str(s), "ab---");
    EXPECT_EQ(s.Capacity(), 6);
    DString longer("abcdef");
    longer.PadString('-', 5);
    EXPECT_EQ(Str(longer), "abcdef");

    DString d("abcdef");
    // Both ends are inclusive: 1 to 2 removes "bc".
    d.DelInterval(1, 2);
    EXPECT_EQ(Str(d), "adef");
    d.DelInterval(2, 4);  // removes the terminator too: it comes back
    EXPECT_EQ(Str(d), "ad");
    EXPECT_TRUE(d.IsWithoutErrors());
    d.DelInterval(5, 7);  // out of range
    EXPECT_EQ(Str(d), "ad");

    DString in("abc");
    // The capacity becomes exactly 3 + 2 characters plus the terminator.
    in.IncludeString(DString("xy"), 1);
    EXPECT_EQ(Str(in), "axybc");
    EXPECT_EQ(in.Count(), 6);
    EXPECT_EQ(in.Capacity(), 6);
    DString end("abc");
    // An index equal to the length is valid and appends, and index 0 also works on a string
    // without text. An index beyond the length, such as 3 for "ab" below, leaves the string
    // unchanged.
    end.IncludeString(DString("xy"), 3);
    EXPECT_EQ(Str(end), "abcxy");
    DString empty;
    empty.IncludeString(DString("xy"), 0);
    EXPECT_EQ(Str(empty), "xy");
    DString self("ab");
    // Source and target are one buffer here. Moving the tail up to open the gap also moves part of
    // the source, yet the inserted piece must still read "ab".
    self.IncludeString(self, 1);
    EXPECT_EQ(Str(self), "aabb");
    DString bad("ab");
    bad.IncludeString(DString("z"), 3);
    EXPECT_EQ(Str(bad), "ab");

    DString t("  a b \t");
    t.DeleteWhiteSpace(true, true);
    EXPECT_EQ(Str(t), "a b");
    EXPECT_EQ(t.Count(), 4);
    // A text of blanks alone ends as no text, count 0, and not as the empty text with count 1.
    DString blank("   ");
    blank.DeleteWhiteSpace(true, true);
    EXPECT_EQ(blank.Count(), 0);
    // The control character 1 is trimmed like a space. Trimming one side leaves the space on the
    // other side in place.
    DString front(" \x01x\xA0 ");
    front.DeleteWhiteSpace(true, false);
    EXPECT_EQ(Str(front), "x\xA0 ");
    front.DeleteWhiteSpace(false, true);
    EXPECT_EQ(Str(front), "x\xA0") << "bytes of 128 and above are never trimmed";
    DString blankFront("  ");
    blankFront.DeleteWhiteSpace(true, false);
    EXPECT_EQ(blankFront.Count(), 0);

    const DString a("ab"), b("cd");
    const DString ab = a + b;
    EXPECT_EQ(Str(ab), "abcd");
    EXPECT_EQ(Str(a), "ab");
}

TEST(DynamicString, PrintfIsBoundedByCapacity)
{
    DString s;
    // The return value is the length of the full output, as with snprintf, so 9 against a bound of
    // 8 tells the caller that the text was cut. Seven digits and the terminator fill the 8 units.
    EXPECT_EQ(s.Printf(8, "%d", 123456789), 9);
    EXPECT_EQ(Str(s), "1234567");
    EXPECT_EQ(s.Count(), 8);

    DString big;
    // An existing capacity above the bound wins, so with 64 units the same call keeps all nine
    // digits.
    big.ReAllocMem(64);
    EXPECT_EQ(big.Printf(8, "%d", 123456789), 9);
    EXPECT_EQ(Str(big), "123456789");
    EXPECT_EQ(big.Capacity(), 64) << "never lowered";

    DString add("v=");
    // Of the 4 units for the new piece one goes to the terminator, which leaves "123" of the six
    // digits.
    EXPECT_EQ(add.PrintfAdd(4, "%d", 123456), 6);
    EXPECT_EQ(Str(add), "v=123") << "the bound applies to the appended piece";

    DString zero;
    // Even a bound of 0 leaves room for the terminator, so the result is the empty text.
    EXPECT_EQ(zero.Printf(0, "%s", "abc"), 3);
    EXPECT_EQ(zero.Count(), 1);
}

TEST(DynamicString, ParseAndSetNumbers)
{
    // Leading blanks are skipped, reading stops at the first character that does not fit, and a
    // text without digits gives 0.
    struct IntCase {
        const char* text;
        int value;
    } const ints[] = {
        {"42x", 42},
        {"x42", 0},
        {" 7", 7},
        {"12abc", 12},
        {"-5", -5},
        {"", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},  // saturated, never undefined
    };
    for (const IntCase& c : ints) EXPECT_EQ(DString(c.text).GetInt(), c.value) << c.text;
    EXPECT_EQ(DString().GetInt(), 0);
    EXPECT_EQ(DString("ff").GetU64Hex(), 255u);
    EXPECT_EQ(DString("0xFF").GetU64Hex(), 255u);
    EXPECT_EQ(DString("g").GetU64Hex(), 0u);
    EXPECT_EQ(DString("18446744073709551615").GetU64(), 18446744073709551615ull);
    EXPECT_EQ(DString("4294967295").GetUInt(), 4294967295u);
    // One above the largest value is held at the maximum. "-1" below gives the same number, but by
    // the unsigned wrap of -1.
    EXPECT_EQ(DString("4294967296").GetUInt(), 4294967295u);
    EXPECT_EQ(DString("-1").GetUInt(), 4294967295u);
    EXPECT_EQ(DString(" 2.5e1z").GetDouble(), 25.0);
    EXPECT_EQ(DString(".").GetDouble(), 0.0);

    DString s;
    // SetInt returns the string itself, so the result can be used in the same expression.
    EXPECT_EQ(Str(s.SetInt(-5)), "-5");
    EXPECT_EQ(Str(s.SetU64(18446744073709551615ull)), "18446744073709551615");
    // SetVector accepts this local struct, so it needs the members x, y and z and no particular
    // vector class. Numbers come out with six decimals, separated by one space.
    struct V {
        double x, y, z;
    } v{1, 2.5, 0};
    EXPECT_EQ(Str(s.SetVector(v)), "1.000000 2.500000 0.000000");
}

TEST(DynamicString, OrderAndEquality)
{
    // Cmp puts no text and the empty text on the same place, but operator== tells them apart. Code
    // that sorts by Cmp must not take a result of 0 to mean equality under operator==.
    const DString none, empty(""), ab("ab"), abc("abc"), Z("Z"), a("a"), hi("\xE9");
    EXPECT_EQ(none.Cmp(empty), 0);
    EXPECT_FALSE(none == empty);
    EXPECT_TRUE(none == DString());
    EXPECT_TRUE(empty == DString(""));
    EXPECT_LT(none.Cmp(ab), 0);
    EXPECT_GT(ab.Cmp(empty), 0);
    EXPECT_LT(ab.Cmp(abc), 0);
    EXPECT_LT(Z.Cmp(a), 0);
    EXPECT_GT(hi.Cmp(a), 0) << "bytes compare unsigned";
    EXPECT_EQ(DString("ABC").ICmp(DString("abc")), 0);
    EXPECT_NE(DString("\xC9").ICmp(DString("\xE9")), 0) << "only ASCII letters fold";
    // Without folding, "B" (66) would sort before "a" (97); with it the letters compare as a and
    // b.
    EXPECT_LT(DString("a").ICmp(DString("B")), 0);

    // The cast picks the comparison with a character pointer. A null pointer equals a string
    // without text and differs from the empty text.
    EXPECT_TRUE(none == static_cast<const char*>(nullptr));
    EXPECT_FALSE(empty == static_cast<const char*>(nullptr));
    EXPECT_FALSE(none == "");
    EXPECT_TRUE(ab == "ab");
}

TEST(DynamicString, WildcardTable)
{
    // A result of 0 means match and 1 means no match, as in a comparison. "*" takes a run of
    // characters, possibly empty, and "?" takes exactly one byte. For "*ab" against "aab" the
    // first "a" leads nowhere, so the matcher has to go back and let the star take one more
    // character.
    struct Case {
        const char* pattern;
        const char* text;
        int result;
    } const cases[] = {
        {"*.s2d", "wall.s2d", 0},
        {"*.s2d", "wall.s2d.bak", 1},
        {"?", "a", 0},
        {"?", "ab", 1},
        {"?", "", 1},
        {"*a?", "xa", 1},
        {"*?b", "abb", 0},
        {"", "", 0},
        {"", "a", 1},
        {"*", "", 0},
        {"*", "anything", 0},
        {"**?*", "", 1},
        {"*?", "x", 0},
        {"a*b*c", "aXbYc", 0},
        {"a*b*c", "aXbYcZ", 1},
        {"*ab", "aab", 0},
        {"W*", "wall", 1},      // with case
        {"??", "\xC3\xA9", 0},  // "?" is one byte of UTF-8
    };
    for (const Case& c : cases)
        EXPECT_EQ(DString(c.text).CmpWildcards(c.pattern), c.result) << c.pattern << " / " << c.text;
    EXPECT_EQ(DString().CmpWildcards(""), 0);
    EXPECT_EQ(DString().CmpWildcards("*"), 0);
}

namespace {
// Slow but plain recursion to check against. A star either ends here or takes one character and
// stays in the pattern. The number of paths grows quickly with the number of stars, which the
// short random inputs below keep in bounds.
bool ReferenceMatch(const char* p, const char* t)
{
    if (*p == 0) return *t == 0;
    if (*p == '*') return ReferenceMatch(p + 1, t) || (*t && ReferenceMatch(p, t + 1));
    if (*t == 0) return false;
    return (*p == '?' || *p == *t) && ReferenceMatch(p + 1, t + 1);
}
}  // namespace

TEST(DynamicString, WildcardsAgreeWithAReferenceMatcher)
{
    // The fixed seed repeats the same sequence, so a failing round can be reproduced. The
    // remainder is taken by hand because the standard distributions may give different numbers on
    // different libraries.
    std::mt19937 rng(7);
    const char patternChars[] = "ab*?";
    for (int round = 0; round < 20000; ++round) {
        std::string p, t;
        for (int i = int(rng() % 7); i > 0; --i) p += patternChars[rng() % 4];
        // Two letters alone make partial matches frequent, and those are the cases that force a
        // matcher to go back.
        for (int i = int(rng() % 8); i > 0; --i) t += char('a' + rng() % 2);
        const int expected = ReferenceMatch(p.c_str(), t.c_str()) ? 0 : 1;
        ASSERT_EQ(DString(t.c_str()).CmpWildcards(p.c_str()), expected) << p << " / " << t;
    }
}

TEST(DynamicString, EncodeCmdLine)
{
    // The underscore is the escape character and is written twice. Other special characters become
    // an underscore and two lowercase hexadecimal digits, so a space, code 32, turns into _20.
    DString s("a_b c");
    s.EncodeCmdLine();
    EXPECT_EQ(Str(s), "a__b_20c");
    EXPECT_TRUE(s.DecodeCmdLine());
    EXPECT_EQ(Str(s), "a_b c");

    DString q("\"x\"\t;");
    q.EncodeCmdLine();
    EXPECT_EQ(Str(q), "_22x_22_09_3b");
    // Encoding a string without text gives it the empty text, so its count goes from 0 to 1.
    DString none;
    none.EncodeCmdLine();
    EXPECT_EQ(none.Count(), 1);

    // Every byte 1..255 survives the round trip, and the encoded word holds no character that a
    // shell or the argument splitter reads specially.
    std::string all;
    // Starts at 1 because a zero would end the text.
    for (int c = 1; c < 256; ++c) all += char(c);
    DString every(all.c_str());
    every.EncodeCmdLine();
    // Exactly the listed codes are escaped: everything else, up to "{|}~", 127 and UTF-8 bytes,
    // passes as itself.
    std::string expected;
    for (int c = 1; c < 256; ++c) {
        // The underscore is handled first because it has its own form and does not appear in the
        // list of special characters.
        if (c == '_') expected += "__";
        else if (c < 127 && std::strchr("\t\n !\"#$&'()*;<=>?[\\", c)) {
            // Exactly enough for the underscore, two digits and the terminator.
            char esc[4];
            std::snprintf(esc, sizeof esc, "_%02x", c);
            expected += esc;
        } else expected += char(c);
    }
    EXPECT_EQ(Str(every), expected);
    for (int i = 0; i < every.Length(); ++i) {
        const unsigned char c = (unsigned char)every[i];
        // strchr also finds the zero that closes its list, so a zero byte would count as a special
        // character; the second condition exempts it.
        EXPECT_EQ(std::strchr("\t\n !\"#$&'()*;<=>?[\\", c) == nullptr || c == 0, true) << int(c);
    }
    // Decoding replaces the text in place, so the checks on the encoded form have to come first.
    ASSERT_TRUE(every.DecodeCmdLine());
    EXPECT_EQ(Str(every), all);
}

TEST(DynamicString, DecodeCmdLineRejectsMalformedEscapes)
{
    // A refused text must come back unchanged, even when valid characters stand before the bad
    // escape. Digits are accepted in both cases: _4A and _4a are both code 74, the letter J.
    struct Case {
        const char* text;
        bool ok;
        const char* result;
    } const cases[] = {
        {"_4A", true, "J"},        {"_4a", true, "J"},      {"a__", true, "a_"},
        {"_7e_7F", true, "~\x7F"}, {"ab_2", false, "ab_2"}, {"ab_", false, "ab_"},
        {"_zz", false, "_zz"},     {"_4g", false, "_4g"},  // not hexadecimal
        {"x_00y", false, "x_00y"},                         // code 0 would cut the text
        {"_ff", true, "\xFF"},
    };
    for (const Case& c : cases) {
        DString s(c.text);
        EXPECT_EQ(s.DecodeCmdLine(), c.ok) << c.text;
        EXPECT_EQ(Str(s), c.result) << c.text;
    }
}

TEST(DynamicString, Crc32IncludesTheTerminator)
{
    EXPECT_EQ(DString("abc").CalcCrc32(), 0xA75D6850u);
    // No text has count 0, so no byte enters the sum and the result is 0. The empty text below
    // still contributes its terminator.
    EXPECT_EQ(DString().CalcCrc32(), 0u);
    EXPECT_EQ(DString("").CalcCrc32(), 0xD202EF8Du);  // the one zero byte
}

TEST(DynamicString, IsWithoutErrors)
{
    EXPECT_TRUE(DString().IsWithoutErrors());
    DString s("abc");
    EXPECT_TRUE(s.IsWithoutErrors());
    // Index 3 is the terminator, and without it the text has no end. After it is restored, the
    // zero at index 1 ends the text at one character while the count still says 4.
    s[3] = 'x';
    EXPECT_FALSE(s.IsWithoutErrors());
    s[3] = 0;
    s[1] = 0;
    EXPECT_FALSE(s.IsWithoutErrors());
}

TEST(DynamicString, Base64)
{
    DString s("old");
    // Import encodes raw bytes into text: three bytes become four characters, and with the
    // terminator the capacity is 5. Two bytes still take four characters, the last being the
    // padding sign.
    s.ImportBase64("abc", 3);
    EXPECT_EQ(Str(s), "YWJj");
    EXPECT_EQ(s.Capacity(), 5);
    s.ImportBase64("ab", 2);
    EXPECT_EQ(Str(s), "YWI=");
    s.ImportBase64(nullptr, 0);
    EXPECT_EQ(s.Count(), 1);

    unsigned char out[3] = {0, 0, 0};
    // The size must equal the decoded length: "YWI=" holds two bytes, so asking for three fails.
    // Padding before the end and a length that is no multiple of four are refused as well.
    EXPECT_TRUE(DString("YWI=").ExportBase64(out, 2));
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(out[1], 'b');
    EXPECT_FALSE(DString("YWI=").ExportBase64(out, 3));
    EXPECT_FALSE(DString("YW=I").ExportBase64(out, 2));
    EXPECT_FALSE(DString("YWJ").ExportBase64(out, 2));
    EXPECT_FALSE(DString().ExportBase64(out, 1));
}

// ---- conversions ------------------------------------------------------------------------------

TEST(DynamicStringConversion, Utf8ToUcs2BothUnitWidths)
{
    DynamicString<char16_t> w16;
    DynamicString<wchar_t> w32;
    EXPECT_TRUE(DString::UTF8_to_UCS2(Bytes({0xC3, 0xA9}), w16));
    EXPECT_EQ(Units(w16), std::vector<uint32_t>{0xE9});
    // A code point above 0xFFFF does not fit one UCS-2 unit and becomes a single question mark,
    // even where wchar_t has 32 bits.
    EXPECT_TRUE(DString::UTF8_to_UCS2(Bytes({0xF0, 0x9F, 0x98, 0x80}), w32));
    EXPECT_EQ(Units(w32), std::vector<uint32_t>{'?'});
    EXPECT_FALSE(DString::UTF8_to_UCS2(Bytes({0xC3}), w16));
    EXPECT_EQ(w16.Count(), 0) << "nothing converted: no text";
    // A stray continuation byte stops the conversion. The result is false, but the target keeps
    // what was converted up to there, properly terminated.
    EXPECT_FALSE(DString::UTF8_to_UCS2(Bytes({'a', 0x80}), w32));
    EXPECT_EQ(Units(w32), std::vector<uint32_t>{'a'});
    EXPECT_TRUE(w32.IsWithoutErrors());
    EXPECT_TRUE(DString::UTF8_to_UCS2(DString(), w16));
    EXPECT_EQ(w16.Count(), 0);
}

TEST(DynamicStringConversion, Ucs2ToUtf8BothUnitWidths)
{
    DString out;
    // The pair stands for 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, which takes four UTF-8 bytes.
    const char16_t pair[] = {0xD83D, 0xDE00, 0};
    EXPECT_TRUE(DString::UCS2_to_UTF8(DynamicString<char16_t>(pair), out));
    EXPECT_EQ(Str(out), "\xF0\x9F\x98\x80");
    // A low surrogate without its partner is passed on as a three-byte sequence and counts as
    // success. A high surrogate at the end of the text, as in the next case, is an error, and the
    // text before it is kept.
    const char16_t lone[] = {0xDE00, 0};
    EXPECT_TRUE(DString::UCS2_to_UTF8(DynamicString<char16_t>(lone), out));
    EXPECT_EQ(Str(out), "\xED\xB8\x80");
    const char16_t last[] = {'a', 0xD83D, 0};
    EXPECT_FALSE(DString::UCS2_to_UTF8(DynamicString<char16_t>(last), out));
    EXPECT_EQ(Str(out), "a");
    if constexpr (sizeof(wchar_t) == 4) {  // 16 bits on Windows: no value beyond the last code point
        const wchar_t beyond[] = {wchar_t(0x110000), 0};
        EXPECT_TRUE(DString::UCS2_to_UTF8(DynamicString<wchar_t>(beyond), out));
        EXPECT_EQ(Str(out), "?");
    }
    // The first character takes two bytes and the second three, which with the terminator makes 6.
    const wchar_t e[] = {0xE9, 0x20AC, 0};
    EXPECT_TRUE(DString::UCS2_to_UTF8(DynamicString<wchar_t>(e), out));
    EXPECT_EQ(Str(out), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(out.Capacity(), 6) << "sized once, exactly";
}

TEST(DynamicStringConversion, GenericFormsAndAsciiWidening)
{
    // A char string made from wide text holds its UTF-8.
    EXPECT_EQ(Str(DString(L"\u00E9t\u00E9")), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(Str(DString(u"\u20AC")), "\xE2\x82\xAC");

    DynamicString<char16_t> w16;
    // Here bytes are widened one by one without reading them as UTF-8, and with their sign, so
    // 0xE9 becomes 0xFFE9.
    EXPECT_TRUE(DynamicString<char16_t>::ASCII_to_T(Bytes({0xE9, 'A'}), w16));
    EXPECT_EQ(Units(w16), (std::vector<uint32_t>{0xFFE9, 'A'}));
    DString narrow;
    EXPECT_TRUE(DString::ASCII_to_T(DString("x\xE9"), narrow));
    EXPECT_EQ(Str(narrow), "x\xE9");

    DynamicString<wchar_t> scratch;
    // The returned pointer leads into the scratch string when a conversion was needed, so it must
    // not be used after scratch has changed or gone.
    const wchar_t* w = DynamicString<wchar_t>::UTF8_to_T("\xC3\xA9", scratch);
    EXPECT_EQ(std::wstring(w), L"\u00E9");
    // A failed conversion gives an empty text and not a null pointer, so the result can be read
    // without a check.
    EXPECT_EQ(std::wstring(DynamicString<wchar_t>::UTF8_to_T("\xC3", scratch)), L"");
    DString cs;
    const char* same = "abc";
    // Compares addresses, not contents: with no conversion to do, the argument itself comes back.
    EXPECT_EQ(DString::UTF8_to_T(same, cs), same);
    EXPECT_EQ(cs.Count(), 0) << "scratch untouched";
    EXPECT_STREQ(DString::UCS2_to_T(L"\u00E9", cs), "\xC3\xA9");
    DynamicString<unsigned char> bytes;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(DynamicString<unsigned char>::UCS2_to_T(L"\u00E9", bytes))),
              "\xC3\xA9");

    DynamicString<wchar_t> wide;
    EXPECT_TRUE(DString::T_to_UCS2(DString("\xE2\x82\xAC"), wide));
    EXPECT_EQ(std::wstring(wide.Text()), L"\u20AC");
    EXPECT_TRUE(DynamicString<wchar_t>::T_to_UTF8(wide, narrow));
    EXPECT_EQ(Str(narrow), "\xE2\x82\xAC");
    DynamicString<wchar_t> wcopy;
    EXPECT_TRUE(DynamicString<wchar_t>::UCS2_to_T(wide, wcopy));
    EXPECT_TRUE(wcopy == wide);

    // A wide string appends UTF-8 text converted, and wide text as it is.
    DynamicString<wchar_t> mixed(L"a");
    // One call may mix narrow literals, narrow strings and wide literals; the pieces are appended
    // in the order of the arguments.
    mixed.AddString("\xC3\xA9", DString("b"), L"c");
    EXPECT_EQ(std::wstring(mixed.Text()), L"a\u00E9bc");
}

// ---- command-line splitting and order ---------------------------------------------------------

#include "core/foundation/Container.h"

namespace {
std::vector<std::string> Split(const char* text)
{
    Container<DString> out;
    DString(text).SeparateArguments(out);
    std::vector<std::string> v;
    for (int i = 0; i < out.Count(); ++i) v.push_back(Str(*out[i]));
    return v;
}
}  // namespace

TEST(DynamicString, SeparateArguments)
{
    using V = std::vector<std::string>;
    // Quotes around an argument keep its spaces and are removed, and an empty pair still gives an
    // argument.
    EXPECT_EQ(Split("-x \"a b\" \"\" c"), (V{"-x", "a b", "", "c"}));
    EXPECT_EQ(Split("a \"b c\" d"), (V{"a", "b c", "d"}));
    EXPECT_EQ(Split("  a\tb  "), (V{"a\tb"})) << "tabs are ordinary characters";
    // Without a closing quote the rest of the text becomes one argument, with its opening quote
    // and its spaces.
    EXPECT_EQ(Split("x \"open end"), (V{"x", "\"open end"}));
    // A quote inside a word is an ordinary character. A closing quote ends the argument at once,
    // so the d right after it starts a new one.
    EXPECT_EQ(Split("a\"b\" \"c\"d"), (V{"a\"b\"", "c", "d"}));
    EXPECT_EQ(Split(""), V{});
    Container<DString> out;
    DString().SeparateArguments(out);
    EXPECT_EQ(out.Count(), 0);
    DString("p q").SeparateArguments(out);
    EXPECT_GE(out.Capacity(), 4) << "sized once from the text";
}

TEST(DynamicString, SortOrderByCmp)
{
    DString stale("zzz");
    // The order has to follow the count: read from its old buffer this string would sort last, but
    // it must come first with the empty text.
    stale.SetString(nullptr);  // count 0 with a stale buffer
    DString ab("ab"), abc("abc"), empty(""), Z("Z"), a("a");
    DString* items[] = {&abc, &a, &ab, &stale, &Z, &empty};
    // Both bounds are inclusive, and the pointers are moved, not the strings.
    SortCont(items, 0, 5);
    // The string without text and the empty one compare equal, so either may come first. These two
    // places are therefore checked by value, and the others by address.
    EXPECT_EQ(items[0]->Cmp(DString("")), 0);
    EXPECT_EQ(items[1]->Cmp(DString("")), 0);
    EXPECT_EQ(items[2], &Z);
    EXPECT_EQ(items[3], &a);
    EXPECT_EQ(items[4], &ab);
    EXPECT_EQ(items[5], &abc);
}

// ---- stream form ------------------------------------------------------------------------------

#include "core/foundation/MemBlock.h"

namespace {
std::vector<uint8_t> Content(const MemBlock& block)
{
    MemBlockReader r(block);
    std::vector<uint8_t> bytes(size_t(r.RemainingBytes()));
    // For an empty vector data() may be null, so the read is left out.
    if (!bytes.empty()) r.ReadNextRaw(bytes.data(), bytes.size());
    return bytes;
}
// Writes the bytes without a length or other framing of its own, so that malformed streams can be
// built by hand.
MemBlock BlockOf(const std::vector<uint8_t>& bytes)
{
    MemBlock block;
    MemBlockWriter w(block);
    w.AddRaw(bytes.data(), bytes.size());
    return block;
}
}  // namespace

TEST(DynamicStringStream, UnitsAreSignExtendedLittleEndian)
{
    MemBlock block;
    MemBlockWriter w(block);
    ASSERT_TRUE(Bytes({0xC3, 0xA9}).Export(w));
    // The form is a four-byte length in units, without the terminator, followed by two bytes for
    // each unit, low byte first. The byte 0xC3 is negative as a signed char and is stored as
    // 0xFFC3.
    EXPECT_EQ(Content(block), (std::vector<uint8_t>{0x02, 0, 0, 0, 0xC3, 0xFF, 0xA9, 0xFF}));
    // Further exports append to the same block, and the reader below has to take the strings back
    // in the same order.
    ASSERT_TRUE(DString("A").Export(w));
    ASSERT_TRUE(DString().Export(w));  // no text and "" share the form
    ASSERT_TRUE(DString("").Export(w));

    MemBlockReader r(block);
    DString s;
    ASSERT_TRUE(s.Import(r));
    EXPECT_EQ(Str(s), "\xC3\xA9");
    ASSERT_TRUE(s.Import(r));
    EXPECT_EQ(Str(s), "A");
    for (int i = 0; i < 2; ++i) {
        s.SetString("old");
        ASSERT_TRUE(s.Import(r));
        EXPECT_EQ(s.Count(), 1) << "length 0 gives the empty text, not the old one";
    }
    // Nothing is left over, so each import consumed exactly what the matching export had written.
    EXPECT_EQ(r.RemainingBytes(), 0u);
}

TEST(DynamicStringStream, LongTextRoundTrips)
{
    std::string all;
    // Runs through the codes 1 to 255 again and again and leaves out 0, which would end the text
    // early.
    for (int i = 0; i < 3000; ++i) all += char(1 + i % 255);
    MemBlock block;
    MemBlockWriter w(block);
    ASSERT_TRUE(DString(all.c_str()).Export(w));
    EXPECT_EQ(block.ContentSize(), 4u + 2u * 3000u);
    MemBlockReader r(block);
    DString back;
    ASSERT_TRUE(back.Import(r));
    EXPECT_EQ(Str(back), all);
}

TEST(DynamicStringStream, ImportRejections)
{
    // The text column is what the target holds afterwards. It starts as "abc", so a refused import
    // must leave it alone. In the third row the length says 2 units, but the three bytes that
    // follow hold only one whole unit.
    struct Case {
        std::vector<uint8_t> bytes;
        bool ok;
        const char* text;
    } const cases[] = {
        {{0x01, 0, 0}, false, "abc"},                        // length cut off
        {{0xFF, 0xFF, 0xFF, 0xFF, 'x', 0}, false, "abc"},    // negative length
        {{0x02, 0, 0, 0, 'x', 0, 'y'}, false, "abc"},        // above half the remaining bytes
        {{0x00, 0, 0, 0x80, 0, 0}, false, "abc"},            // huge length, nothing allocated
        {{0x03, 0, 0, 0, 'x', 0, 0, 0, 'z', 0}, true, "x"},  // a zero unit ends the text
    };
    for (const Case& c : cases) {
        const MemBlock block = BlockOf(c.bytes);
        MemBlockReader r(block);
        DString s("abc");
        EXPECT_EQ(s.Import(r), c.ok);
        EXPECT_EQ(Str(s), c.text);
        // The invariant has to hold after a refusal as well as after a success.
        EXPECT_TRUE(s.IsWithoutErrors());
    }
}
