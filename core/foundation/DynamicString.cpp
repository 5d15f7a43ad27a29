// DynamicString: formatting, parsing, wildcards, command lines, CRC, Base64 and the stream form of char strings.
#include "core/foundation/DynamicString.h"

#include "core/foundation/Base64.h"
#include "core/foundation/Container.h"
#include "core/foundation/Crc.h"
#include "core/foundation/MemBlock.h"
#include "core/foundation/NumberText.h"
#include "core/foundation/WSPrintf.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>

// ---- formatting -------------------------------------------------------------------------------

template <class C>
int DynamicString<C>::VPrintf(int size, const char* format, va_list args) requires IsChar
{
    if (size > Capacity()) Reserve(size);
    if (Capacity() < 1 && !Reserve(1)) return -1;  // room for the terminator whatever size was given
    const int n = std::vsnprintf(Buf(), size_t(Capacity()), format, args);
    if (n < 0) Buf()[0] = 0;
    SetCount(int(std::strlen(Buf())) + 1);
    return n;
}

template <class C>
int DynamicString<C>::Printf(int size, const char* format, ...) requires IsChar
{
    va_list args;
    va_start(args, format);
    const int n = VPrintf(size, format, args);
    va_end(args);
    return n;
}

template <class C>
int DynamicString<C>::PrintfAdd(int size, const char* format, ...) requires IsChar
{
    DynamicString<char> piece;
    va_list args;
    va_start(args, format);
    const int n = piece.VPrintf(size, format, args);
    va_end(args);
    AddString(piece);
    return n;
}

// ---- parsing ----------------------------------------------------------------------------------
// The strto* family gives the C library's reading (white space skipped, the scan stops at the
// first character that does not fit) without the undefined behaviour of sscanf on overflow.

namespace {
const char* SkipSpace(const char* s)
{
    while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
    return s;
}
}  // namespace

template <class C>
int DynamicString<C>::GetInt() const requires IsChar
{
    if (IsEmpty()) return 0;
    char* end = nullptr;
    const long v = std::strtol(Buf(), &end, 10);
    if (end == Buf()) return 0;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

template <class C>
uint32_t DynamicString<C>::GetUInt() const requires IsChar
{
    if (IsEmpty()) return 0;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(Buf(), &end, 10);
    if (end == Buf()) return 0;
    if (errno == ERANGE) return UINT32_MAX;
    // "%u" reads a minus sign as the C conversion of the negative value to unsigned.
    if (*SkipSpace(Buf()) == '-') {
        const unsigned long long magnitude = 0ull - v;
        return magnitude > 0x80000000ull ? UINT32_MAX : uint32_t(v);
    }
    return v > UINT32_MAX ? UINT32_MAX : uint32_t(v);
}

template <class C>
unsigned long long DynamicString<C>::GetU64() const requires IsChar
{
    if (IsEmpty()) return 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(Buf(), &end, 10);
    return end == Buf() ? 0 : v;
}

template <class C>
unsigned long long DynamicString<C>::GetU64Hex() const requires IsChar
{
    if (IsEmpty()) return 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(Buf(), &end, 16);
    return end == Buf() ? 0 : v;
}

template <class C>
double DynamicString<C>::GetDouble() const requires IsChar
{
    if (IsEmpty()) return 0.0;
    char* end = nullptr;
    const double v = ParseDouble(Buf(), &end);
    return end == Buf() ? 0.0 : v;
}

template <class C>
DynamicString<C>& DynamicString<C>::SetInt(int value) requires IsChar
{
    char buf[64];
    WSPrintf(buf, sizeof buf, "%d", value);
    return SetString(buf);
}

template <class C>
DynamicString<C>& DynamicString<C>::SetU64(unsigned long long value) requires IsChar
{
    char buf[64];
    WSPrintf(buf, sizeof buf, "%llu", value);
    return SetString(buf);
}

template <class C>
DynamicString<C>& DynamicString<C>::SetVectorXYZ(double x, double y, double z) requires IsChar
{
    char buf[1024];
    int at = 0;
    const double v[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) buf[at++] = ' ';
        const int n = FormatFixed(buf + at, sizeof buf - size_t(at), v[i], 6);
        if (n < 0) break;
        at += n;
    }
    buf[at] = 0;
    return SetString(buf);
}

// ---- wildcards --------------------------------------------------------------------------------
// Non-recursive: the pattern is read as segments (a run of "*" and "?", then one literal, the
// pattern's terminator at the end).  A failed segment resumes at the most recent "*", whose run
// then grows by one character.

template <class C>
int DynamicString<C>::CmpWildcards(const char* pattern) const requires IsChar
{
    const char* text = Text();
    if (pattern == nullptr) pattern = "";

    struct Resume {
        bool set = false;
        int textPos = 0;     // where the star's search continues
        int patternPos = 0;  // the segment after the star's segment
        int q = 0;
        char literal = 0;
    } resume;

    int ti = 0, pi = 0;
    // The star's search: the first p >= from at which the literal stands q places further.
    auto search = [&](int from, int q, char literal) -> int {
        for (int p = from;; ++p) {
            for (int k = 0; k < q; ++k)
                if (text[p + k] == 0) return -1;
            if (text[p + q] == 0) return -1;
            if (text[p + q] == literal) return p;
        }
    };

    for (;;) {
        int q = 0;
        bool star = false;
        int p = pi;
        for (; pattern[p] == '*' || pattern[p] == '?'; ++p) {
            if (pattern[p] == '*') star = true;
            else ++q;
        }
        const char literal = pattern[p];
        const int next = literal ? p + 1 : p;

        bool failed = false;
        if (!star) {
            for (int k = 0; k < q && !failed; ++k) {
                if (text[ti] == 0) failed = true;
                else ++ti;
            }
            if (!failed) {
                if (text[ti] != literal) failed = true;
                else if (literal == 0) return 0;
                else {
                    ++ti;
                    pi = next;
                }
            }
        } else {
            int remaining = 0;
            while (remaining < q && text[ti + remaining] != 0) ++remaining;
            if (remaining < q) failed = true;
            else if (literal == 0) return 0;
            else {
                const int at = search(ti, q, literal);
                if (at < 0) failed = true;
                else {
                    resume = {true, at + 1, next, q, literal};
                    ti = at + q + 1;
                    pi = next;
                }
            }
        }
        if (failed) {
            if (!resume.set) return 1;
            const int at = search(resume.textPos, resume.q, resume.literal);
            if (at < 0) return 1;
            resume.textPos = at + 1;
            ti = at + resume.q + 1;
            pi = resume.patternPos;
        }
    }
}

// ---- command lines ----------------------------------------------------------------------------

namespace {
// Characters a shell or the command-line parsers would read specially: tab, line feed, space,
// ! " # $ & ' ( ) * ; < = > ? [ and the backslash.
constexpr bool IsProhibited(unsigned c)
{
    switch (c) {
        case 9:
        case 10:
        case 32:
        case 33:
        case 34:
        case 35:
        case 36:
        case 38:
        case 39:
        case 40:
        case 41:
        case 42:
        case 59:
        case 60:
        case 61:
        case 62:
        case 63:
        case 91:
        case 92:
            return true;
        default:
            return false;
    }
}

}  // namespace

template <class C>
void DynamicString<C>::SeparateArguments(Container<DynamicString<char>>& out) const requires IsChar
{
    if (Count() <= 0) return;
    out.ReAllocMem(out.Count() + Count());
    const char* s = Buf();
    int i = 0;
    for (;;) {
        while (s[i] == ' ') ++i;  // spaces only: a tab is an ordinary character
        if (s[i] == 0) return;
        int start = i, end = i;
        if (s[i] == '"') {
            int j = i + 1;
            while (s[j] != 0 && s[j] != '"') ++j;
            if (s[j] == '"') {
                start = i + 1;  // the text between the quotes, possibly empty
                end = j;
                i = j + 1;
            } else {
                end = j;  // unclosed: the rest with its opening quote
                i = j;
            }
        } else {
            while (s[end] != 0 && s[end] != ' ') ++end;
            i = end;
        }
        DynamicString<char>* arg = new (std::nothrow) DynamicString<char>;
        if (arg == nullptr) return;
        arg->SetString(s + start, end - start);
        out.Move(arg, 1);
    }
}

template <class C>
void DynamicString<C>::EncodeCmdLine() requires IsChar
{
    static const char digits[] = "0123456789abcdef";
    DynamicString<char> out;
    out.Reserve(Count() + 1);
    for (int i = 0; i < Length(); ++i) {
        const unsigned char c = (unsigned char)Buf()[i];
        if (c == '_') {
            out.Add('_', 1);
            out.Add('_', 1);
        } else if (c <= 126 && IsProhibited(c)) {
            out.Add('_', 3);
            out.Add(digits[c >> 4], 2);
            out.Add(digits[c & 15], 1);
        } else {
            out.Add(char(c), 1);
        }
    }
    SetString(out.Text());
}

template <class C>
bool DynamicString<C>::DecodeCmdLine() requires IsChar
{
    if (Count() <= 0) return true;
    DynamicString<char> out;
    out.Reserve(Count());
    const char* s = Buf();
    for (int i = 0; i < Length();) {
        if (s[i] != '_') {
            out.Add(s[i++], 1);
            continue;
        }
        if (s[i + 1] == '_') {
            out.Add('_', 1);
            i += 2;
            continue;
        }
        // Exactly two hexadecimal digits, and never the code 0 (it would end the text).
        const int hi = HexDigitValue(s[i + 1]);
        const int lo = hi < 0 ? -1 : HexDigitValue(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        const int code = hi * 16 + lo;
        if (code == 0) return false;
        out.Add(char(code), 1);
        i += 3;
    }
    SetString(out.Text());
    return true;
}

// ---- checksum and Base64 ----------------------------------------------------------------------

template <class C>
uint32_t DynamicString<C>::CalcCrc32() const requires IsChar
{
    if (Count() <= 0) return 0;
    return ::CalcCrc32(Buf(), size_t(Count()));
}

template <class C>
void DynamicString<C>::ImportBase64(const void* data, unsigned long long n) requires IsChar
{
    SetCount(0);
    const unsigned long long chars = Base64EncodedLength(n);
    if (chars >= (unsigned long long)INT_MAX) {
        // Too large for a string: leave the empty text rather than a partial encoding.
        SetString("");
        return;
    }
    if (!Reserve(int(chars) + 1)) {
        SetString("");
        return;
    }
    const uint8_t* p = static_cast<const uint8_t*>(data);
    char* out = Buf();
    while (n > 0) {
        const unsigned long long took = Base64_EncodeChunk<char>(out, p, n);
        out += 4;
        p += took;
        n -= took;
    }
    *out = 0;
    SetCount(int(chars) + 1);
}

template <class C>
bool DynamicString<C>::ExportBase64(void* data, unsigned long long n) const requires IsChar
{
    return Base64Decode(Text(), size_t(Length()), data, n);
}

// ---- stream form ------------------------------------------------------------------------------
// Signed 32-bit length L (count - 1), then L 16-bit units, each char sign-extended; all
// little-endian, written byte by byte.

template <class C>
bool DynamicString<C>::Export(MemBlockWriter& writer) const requires IsChar
{
    const int len = Length();
    const uint32_t l = uint32_t(len);
    const uint8_t head[4] = {uint8_t(l), uint8_t(l >> 8), uint8_t(l >> 16), uint8_t(l >> 24)};
    if (!writer.AddRaw(head, 4)) return false;
    uint8_t units[512];
    for (int i = 0; i < len;) {
        int n = 0;
        for (; n < int(sizeof units) / 2 && i < len; ++n, ++i) {
            const uint16_t u = uint16_t(int16_t((signed char)Buf()[i]));
            units[2 * n] = uint8_t(u);
            units[2 * n + 1] = uint8_t(u >> 8);
        }
        if (!writer.AddRaw(units, 2ull * unsigned(n))) return false;
    }
    return true;
}

template <class C>
bool DynamicString<C>::Import(MemBlockReader& reader) requires IsChar
{
    uint8_t head[4];
    if (!reader.ReadNextRaw(head, 4)) return false;
    const int32_t len =
        int32_t(uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 | uint32_t(head[3]) << 24);
    if (len < 0 || (unsigned long long)len > reader.RemainingBytes() / 2) return false;
    if (len == 0) {
        SetString("");  // a text stored empty comes back empty, never as the old text
        return true;
    }
    if (!Reserve(len + 1)) return false;
    uint8_t units[512];
    int kept = 0;
    bool sawZero = false;
    for (int i = 0; i < len;) {
        const int n = (len - i) < int(sizeof units) / 2 ? (len - i) : int(sizeof units) / 2;
        if (!reader.ReadNextRaw(units, 2ull * unsigned(n))) {
            SetCount(0);
            return false;
        }
        // The low byte of each unit is the char.  A zero unit (never written by Export) ends the
        // text there; the remaining units are still consumed so the stream stays in step.
        for (int k = 0; k < n; ++k) {
            const char c = char(units[2 * k]);
            if (c == 0) sawZero = true;
            if (!sawZero) Buf()[kept++] = c;
        }
        i += n;
    }
    Buf()[kept] = 0;
    SetCount(kept + 1);
    return true;
}

template class DynamicString<char>;
template class DynamicString<unsigned char>;
template class DynamicString<wchar_t>;
template class DynamicString<char16_t>;
