// DynamicString<C>: the system's string, over char (UTF-8 text, the core's string in every
// build), unsigned char (bytes) or wchar_t (UCS-2 text for the wide hosts).  char16_t is
// supported as well so that the 16-bit behaviour of the Windows builds can be exercised here.
//
// The characters live in a DynamicArray<C> whose count includes the terminating zero:
//   count 0  - no text at all;  count 1 - the empty text "";  the text is read only for count > 0.
// Storage grows to exact sizes and never shrinks; emptying keeps the buffer.
//
// Operations that exist for char only are constrained with IsChar; they are defined in
// DynamicString.cpp.  Generic operations are defined below.
#pragma once

#include "core/sort/Compiler.h"

#include "core/foundation/DynamicArray.h"
#include "core/foundation/TextEncoding.h"
#include "core/sort/Sort.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

class MemBlockWriter;
class MemBlockReader;
template <class T>
class Container;

// Unit types that hold UCS-2 text.
template <class C>
inline constexpr bool IsWideUnit =
    std::is_same_v<C, wchar_t> || std::is_same_v<C, char16_t> || std::is_same_v<C, char32_t>;

template <class C>
class DynamicString {
    static_assert(std::is_same_v<C, char> || std::is_same_v<C, unsigned char> || IsWideUnit<C>,
                  "DynamicString: char, unsigned char or a wide unit type");

public:
    using CharType = C;
    static constexpr bool IsChar = std::is_same_v<C, char>;

    // ---- construction ---------------------------------------------------------------------
    constexpr DynamicString() = default;
    DynamicString(const C* text) { SetString(text); }
    // A char string made from wide text holds its UTF-8 conversion.
    template <class W>
    requires(IsChar&& IsWideUnit<W>) explicit DynamicString(const W* wide)
    {
        UCS2_to_UTF8(DynamicString<W>(wide), *this);
    }
    DynamicString(const DynamicString& other)
    {
        if (other.Count() > 0 && Reserve(other.Count())) {
            std::memcpy(Buf(), other.Buf(), size_t(other.Count()) * sizeof(C));
            SetCount(other.Count());
        }
    }
    DynamicString(DynamicString&& other) noexcept : m_chars(static_cast<DynamicArray<C>&&>(other.m_chars)) {}
    DynamicString& operator=(const DynamicString& other) { return SetString(other); }
    DynamicString& operator=(DynamicString&& other) noexcept
    {
        m_chars = static_cast<DynamicArray<C>&&>(other.m_chars);
        return *this;
    }
    virtual ~DynamicString() = default;

    // ---- access ---------------------------------------------------------------------------
    int Count() const { return m_chars.m_count; }
    int Capacity() const { return m_chars.m_capacity; }
    // Length of the text: count - 1, or 0 when there is no text.
    int Length() const { return Count() > 0 ? Count() - 1 : 0; }
    // No text, or the empty text.
    bool IsEmpty() const { return Count() <= 0 || Buf()[0] == 0; }
    // The text; an empty text when there is none.
    const C* Text() const { return Count() > 0 ? Buf() : s_empty; }
    // The text, or null when there is none (count 0).
    const C* TextOrNull() const { return Count() > 0 ? Buf() : nullptr; }
    C* Buffer() { return Buf(); }
    const C* Buffer() const { return Buf(); }
    C& operator[](int i) { return Buf()[i]; }
    const C& operator[](int i) const { return Buf()[i]; }
    DynamicArray<C>& Chars() { return m_chars; }
    const DynamicArray<C>& Chars() const { return m_chars; }

    // ---- storage and assignment -----------------------------------------------------------
    // Capacity raised to exactly n when smaller; count unchanged.
    void ReAllocMem(int n) { Reserve(n); }

    // Null: no text (count 0), buffer kept.  Text may point into this string.
    DynamicString& SetString(const C* text)
    {
        if (text == nullptr) {
            SetCount(0);
            return *this;
        }
        return SetString(text, StrLen(text));
    }

    // The first n characters of text and a terminator (count n + 1); a zero among them ends the
    // text there, so the store never holds a zero before its terminator.  n < 0 gives "".
    DynamicString& SetString(const C* text, int n)
    {
        if (n < 0 || text == nullptr) n = 0;
        if (n > kMaxLength) n = kMaxLength;
        int len = 0;
        while (len < n && text[len] != 0) ++len;
        if (Buf() && text >= Buf() && text < Buf() + Capacity()) {
            // Inside our own buffer: no reallocation is needed (len + 1 <= capacity).
            std::memmove(Buf(), text, size_t(len) * sizeof(C));
        } else {
            if (!Reserve(len + 1)) return *this;
            if (len > 0) std::memcpy(Buf(), text, size_t(len) * sizeof(C));
        }
        Buf()[len] = 0;
        SetCount(len + 1);
        return *this;
    }

    DynamicString& SetString(const DynamicString& other)
    {
        if (&other == this) return *this;
        if (other.Count() <= 0) {
            SetCount(0);
            return *this;
        }
        return SetString(other.Buf(), other.Count() - 1);
    }

    // n copies of ch and a terminator; count n + 1, capacity at least n + 1.
    C* Alloc(C ch, int n)
    {
        if (n < 0) n = 0;
        if (n > kMaxLength || !Reserve(n + 1)) return Buf();
        for (int i = 0; i < n; ++i) Buf()[i] = ch;
        Buf()[n] = 0;
        SetCount(n + 1);
        return Buf();
    }

    // Appends one character.  reserve is a sizing hint: the capacity is first raised to exactly
    // count + reserve when that is larger.  A zero character is not appended.
    void Add(C ch, int reserve)
    {
        if (ch == 0) return;
        if (Count() + reserve > 0 && Count() + reserve > Capacity()) Reserve(Count() + reserve);
        if (Count() > 0) {
            if (Count() == Capacity() && !Reserve(Capacity() + 1)) return;
            Buf()[Count() - 1] = ch;
            Buf()[Count()] = 0;
            SetCount(Count() + 1);
        } else {
            if (!Reserve(2)) return;
            Buf()[0] = ch;
            Buf()[1] = 0;
            SetCount(2);
        }
    }

    // Appends each argument in turn: C text (null appends nothing) or a DynamicString<C> (no
    // text appends nothing).  A wide string also takes UTF-8 text (char* or DynamicString<char>),
    // converted on the way.
    template <class... A>
    void AddString(const A&... args)
    {
        (AddOne(args), ...);
    }

    // Appends ch until the text has n characters; the capacity is sized once.
    void PadString(C ch, int n)
    {
        if (n > kMaxLength) return;
        if (n + 1 > Capacity()) Reserve(n + 1);
        while (Length() < n) Add(ch, 1);
    }

    // Removes the characters first..last inclusive (the interval may wrap, as on any value
    // array); a terminator is appended again when it was removed.  Out-of-range indices do
    // nothing.
    void DelInterval(int first, int last)
    {
        const int n = Count();
        if (first < 0 || last < 0 || first >= n || last >= n) return;
        C* b = Buf();
        int newCount;
        if (first <= last) {
            std::memmove(b + first, b + last + 1, size_t(n - last - 1) * sizeof(C));
            newCount = first + (n - last - 1);
        } else {
            std::memmove(b, b + last + 1, size_t(first - last - 1) * sizeof(C));
            newCount = first - last - 1;
        }
        SetCount(newCount);
        if (Count() > 0 && Buf()[Count() - 1] != 0) AppendRaw(0);
    }

    // Trims characters of code 32 or less (compared unsigned, so bytes of 128 and above stay).
    // A text that is blank throughout ends with no text (count 0).
    void DeleteWhiteSpace(bool front, bool back)
    {
        if (back) {
            int n = Count();
            while (n > 0 && Unsigned(Buf()[n - 1]) <= 32) --n;
            SetCount(n);
            if (n > 0) AppendRaw(0);
        }
        if (front && Count() > 0) {
            int k = 0;
            while (k < Count() && Unsigned(Buf()[k]) <= 32) ++k;
            if (k > 0) DelInterval(0, k - 1);  // a blank text loses its terminator too
        }
    }

    DynamicString operator+(const DynamicString& other) const
    {
        DynamicString r(*this);
        r.AddString(other);
        return r;
    }

    // Inserts other's text before the character at index (0 <= index <= length); an index out
    // of that range does nothing.
    void IncludeString(const DynamicString& other, int index)
    {
        if (other.Count() <= 0) return;
        if (&other == this) {
            const DynamicString copy(other);
            IncludeString(copy, index);
            return;
        }
        if (IsEmpty()) {
            SetString(other);
            return;
        }
        if (index < 0 || index > Length()) return;
        const int L = other.Length();
        const int n = Count();
        if (L > kMaxLength - n || !Reserve(n + L)) return;
        C* b = Buf();
        std::memmove(b + index + L, b + index, size_t(n - index) * sizeof(C));
        std::memcpy(b + index, other.Buf(), size_t(L) * sizeof(C));
        SetCount(n + L);
    }

    // ---- formatting and parsing (char) ----------------------------------------------------
    // Replaces the text by the formatted text, cut at capacity - 1 characters after the capacity
    // was raised to size; gives the length of the complete text (negative on a format error).
    KALDO_PRINTF_FORMAT(3, 4) int Printf(int size, const char* format, ...) requires IsChar;
    KALDO_PRINTF_FORMAT(3, 0) int VPrintf(int size, const char* format, va_list args) requires IsChar;
    // Formats into a fresh string bounded by size and appends that piece.
    KALDO_PRINTF_FORMAT(3, 4) int PrintfAdd(int size, const char* format, ...) requires IsChar;

    // Leading white space is skipped and the scan stops at the first character that does not
    // fit; 0 when nothing converts.  Out-of-range values saturate.
    int GetInt() const requires IsChar;
    uint32_t GetUInt() const requires IsChar;
    unsigned long long GetU64() const requires IsChar;
    unsigned long long GetU64Hex() const requires IsChar;  // either case, optional "0x"
    // As strtod in the C locale, whatever the process locale.
    double GetDouble() const requires IsChar;

    DynamicString& SetInt(int value) requires IsChar;
    DynamicString& SetU64(unsigned long long value) requires IsChar;
    // "%f %f %f" of the three coordinates (any type with x, y and z, such as Vec3<double>), as in
    // the C locale.
    template <class V>
    DynamicString& SetVector(const V& v) requires IsChar
    {
        return SetVectorXYZ(double(v.x), double(v.y), double(v.z));
    }
    DynamicString& SetVectorXYZ(double x, double y, double z) requires IsChar;

    // ---- comparison -----------------------------------------------------------------------
    // An empty string (no text or "") comes before any other; then code units compared
    // unsigned, as strcmp does.
    int Cmp(const DynamicString& other) const { return CmpImpl(other, false); }
    // The same, folding only the ASCII letters.
    int ICmp(const DynamicString& other) const { return CmpImpl(other, true); }

    // A string with no text equals only another with no text: it differs from "" here,
    // although Cmp orders the two as equal.
    bool operator==(const DynamicString& other) const
    {
        if (Count() > 0 && other.Count() > 0) return UnitCmp(Buf(), other.Buf(), false) == 0;
        return Count() <= 0 && other.Count() <= 0;
    }
    // A null text equals only a string with no text.
    bool operator==(const C* text) const
    {
        if (text == nullptr || Count() <= 0) return text == nullptr && Count() <= 0;
        return UnitCmp(Buf(), text, false) == 0;
    }

    // 0 when the text matches the pattern ("*" any run, "?" one code unit), 1 when not.
    int CmpWildcards(const char* pattern) const requires IsChar;

    // ---- command lines (char) -------------------------------------------------------------
    // Appends the space-separated arguments of a command line to out; a double-quoted argument
    // may hold spaces or be empty.
    void SeparateArguments(Container<DynamicString<char>>& out) const requires IsChar;
    // Escapes the text so that it stays one command-line word ("_" -> "__", shell characters ->
    // "_" and two lowercase hexadecimal digits).
    void EncodeCmdLine() requires IsChar;
    // Undoes EncodeCmdLine; false, with the text unchanged, for a malformed escape.
    bool DecodeCmdLine() requires IsChar;

    // ---- checks, checksum and stream form (char) ------------------------------------------
    // CRC-32 (ISO-HDLC) over the whole store, terminator included; 0 for no text.
    uint32_t CalcCrc32() const requires IsChar;
    bool IsWithoutErrors() const
    {
        if (Count() < 0) return false;
        for (int i = 0; i + 1 < Count(); ++i)
            if (Buf()[i] == 0) return false;
        if (Count() > 0 && Buf()[Count() - 1] != 0) return false;
        return Count() <= Capacity();
    }
    // Signed 32-bit length, then one 16-bit unit per char, sign-extended, little-endian.
    bool Export(MemBlockWriter& writer) const requires IsChar;
    bool Import(MemBlockReader& reader) requires IsChar;

    // ---- Base64 (char) --------------------------------------------------------------------
    // Replaces the text by the Base64 form of the n bytes at data (ENCODES, despite the name).
    void ImportBase64(const void* data, unsigned long long n) requires IsChar;
    // Decodes the text into exactly n bytes at data (DECODES); false, writing nothing, when the
    // text is not Base64 or does not decode to n bytes.
    bool ExportBase64(void* data, unsigned long long n) const requires IsChar;

    // ---- conversions (static; out is overwritten) -----------------------------------------
    // Strict UTF-8 to UCS-2; characters outside the Basic Multilingual Plane become "?".  On
    // false (a malformed or cut-off sequence) out holds the characters before it.
    template <class W>
    requires IsWideUnit<W>
    static bool UTF8_to_UCS2(const DynamicString<char>& in, DynamicString<W>& out)
    {
        out.SetCount(0);
        const int len = in.Length();
        out.Reserve(len + 1);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(in.Text());
        return Utf8ToUcs2Units<W>(p, size_t(len), [&](W u) { out.Add(u, 1); });
    }

    // UCS-2 (with surrogate pairs) to UTF-8.  On false (a high surrogate in the last place) out
    // holds the bytes of the units before it.
    template <class W>
    requires IsWideUnit<W>
    static bool UCS2_to_UTF8(const DynamicString<W>& in, DynamicString<char>& out)
    {
        out.SetCount(0);
        const int len = in.Length();
        // Sized once: count the output first.
        size_t bytes = 0;
        Ucs2UnitsToUtf8(in.Text(), size_t(len), [&](char) { ++bytes; });
        out.Reserve(int(bytes > size_t(len) ? bytes : size_t(len)) + 1);
        return Ucs2UnitsToUtf8(in.Text(), size_t(len), [&](char c) { out.Add(c, 1); });
    }

    // UTF-8 text into this string type: a copy for byte strings, UTF8_to_UCS2 for wide ones.
    static bool UTF8_to_T(const DynamicString<char>& in, DynamicString<C>& out)
    {
        if constexpr (IsWideUnit<C>) {
            return UTF8_to_UCS2(in, out);
        } else {
            CopyBytes(in, out);
            return true;
        }
    }
    // The pointer form: for byte strings in itself (scratch untouched); for wide strings the
    // conversion in scratch (its result is not passed on).  Valid while scratch (or in) lives.
    static const C* UTF8_to_T(const char* in, DynamicString<C>& scratch)
    {
        if constexpr (IsWideUnit<C>) {
            UTF8_to_UCS2(DynamicString<char>(in), scratch);
            return scratch.Text();
        } else {
            (void)scratch;
            return reinterpret_cast<const C*>(in);
        }
    }

    // UCS-2 text into this string type: a copy for the same wide type, UCS2_to_UTF8 for char.
    template <class W>
    requires IsWideUnit<W>
    static bool UCS2_to_T(const DynamicString<W>& in, DynamicString<C>& out)
    {
        if constexpr (std::is_same_v<C, W>) {
            out.SetString(in);
            return true;
        } else if constexpr (std::is_same_v<C, char>) {
            return UCS2_to_UTF8(in, out);
        } else if constexpr (std::is_same_v<C, unsigned char>) {
            DynamicString<char> tmp;
            const bool ok = DynamicString<char>::UCS2_to_UTF8(in, tmp);
            CopyBytes(tmp, out);
            return ok;
        } else {
            static_assert(std::is_same_v<C, W>, "UCS2_to_T between two different wide types");
            return false;
        }
    }
    template <class W>
    requires IsWideUnit<W>
    static const C* UCS2_to_T(const W* in, DynamicString<C>& scratch)
    {
        if constexpr (std::is_same_v<C, W>) {
            (void)scratch;
            return in;
        } else {
            UCS2_to_T(DynamicString<W>(in), scratch);
            return scratch.Text();
        }
    }

    // This string's text as UTF-8: a copy for char, UCS2_to_UTF8 for wide strings.
    static bool T_to_UTF8(const DynamicString<C>& in, DynamicString<char>& out)
    {
        if constexpr (IsWideUnit<C>) {
            return DynamicString<char>::UCS2_to_UTF8(in, out);
        } else {
            DynamicString<char>::CopyBytes(in, out);
            return true;
        }
    }
    // This string's text as UCS-2 of unit W: UTF8_to_UCS2 for byte strings, a copy for W.
    template <class W = wchar_t>
    requires IsWideUnit<W>
    static bool T_to_UCS2(const DynamicString<C>& in, DynamicString<W>& out)
    {
        if constexpr (std::is_same_v<C, W>) {
            out.SetString(in);
            return true;
        } else {
            static_assert(!IsWideUnit<C>, "T_to_UCS2 between two different wide types");
            DynamicString<char> bytes;
            DynamicString<char>::CopyBytes(in, bytes);
            return UTF8_to_UCS2(bytes, out);
        }
    }

    // Every char widened to one unit, sign-extended (no UTF-8 decoding); always true.
    static bool ASCII_to_T(const DynamicString<char>& in, DynamicString<C>& out)
    {
        if constexpr (IsWideUnit<C>) {
            out.SetCount(0);
            out.Reserve(in.Count());
            for (int i = 0; i < in.Length(); ++i) out.Add(AsciiUnit<C>(in.Text()[i]), 1);
            return true;
        } else {
            CopyBytes(in, out);
            return true;
        }
    }

protected:
    template <class>
    friend class DynamicString;

    static constexpr C s_empty[1] = {0};
    // Longest text whose count and the sizing rules' sums stay within int.
    static constexpr int kMaxLength = 0x7FFFFFFF - 2;

    static int StrLen(const C* s)
    {
        int n = 0;
        while (s[n] != 0) ++n;
        return n;
    }
    static uint32_t Unsigned(C c) { return uint32_t(std::make_unsigned_t<C>(c)); }
    static uint32_t Fold(uint32_t u) { return (u >= 'A' && u <= 'Z') ? u + ('a' - 'A') : u; }
    static int UnitCmp(const C* a, const C* b, bool fold)
    {
        for (;; ++a, ++b) {
            uint32_t x = Unsigned(*a), y = Unsigned(*b);
            if (fold) {
                x = Fold(x);
                y = Fold(y);
            }
            if (x != y) return x < y ? -1 : 1;
            if (x == 0) return 0;
        }
    }
    int CmpImpl(const DynamicString& other, bool fold) const
    {
        const bool e1 = IsEmpty(), e2 = other.IsEmpty();
        if (e1 && e2) return 0;
        if (e1) return -1;
        if (e2) return 1;
        return UnitCmp(Buf(), other.Buf(), fold);
    }

    // Byte-for-byte copy between char and unsigned char strings.
    template <class A, class B>
    static void CopyBytes(const DynamicString<A>& in, DynamicString<B>& out)
    {
        static_assert(sizeof(A) == 1 && sizeof(B) == 1);
        if (in.Count() <= 0) {
            out.SetCount(0);
            return;
        }
        out.SetString(reinterpret_cast<const B*>(in.Text()), in.Length());
    }

    void AddText(const C* text, int len)
    {
        if (Count() <= 0) {
            SetString(text, len);
            return;
        }
        const int n = Count();
        if (len > kMaxLength - n || !Reserve(n + len + 1)) return;  // the store's sizing rule: count + length + 1
        std::memmove(Buf() + n - 1, text, size_t(len) * sizeof(C));
        Buf()[n - 1 + len] = 0;
        SetCount(n + len);
    }
    void AddOne(const C* text)
    {
        if (text == nullptr) return;
        // The text may point into this string: AddText copies with memmove after growing, so
        // take its length and position first.
        const int len = StrLen(text);
        if (Buf() && text >= Buf() && text < Buf() + Capacity()) {
            const DynamicString copy(text);
            AddText(copy.Buf(), len);
        } else {
            AddText(text, len);
        }
    }
    void AddOne(const DynamicString& s)
    {
        if (s.Count() <= 0) return;
        if (&s == this) {
            const DynamicString copy(s);
            AddText(copy.Buf(), copy.Length());
        } else {
            AddText(s.Buf(), s.Length());
        }
    }
    template <class A>
    requires(IsWideUnit<C> && (std::is_same_v<A, char> || std::is_same_v<A, const char>)) void AddOne(A* utf8)
    {
        if (utf8 == nullptr) return;
        DynamicString tmp;
        UTF8_to_T(DynamicString<char>(utf8), tmp);
        AddOne(tmp);
    }
    template <class X = C>
    requires IsWideUnit<X>
    void AddOne(const DynamicString<char>& utf8)
    {
        if (utf8.Count() <= 0) return;
        DynamicString tmp;
        UTF8_to_T(utf8, tmp);
        AddOne(tmp);
    }
    // Appends one unit after the current count (no terminator handling).
    void AppendRaw(C c)
    {
        if (Count() == Capacity() && !Reserve(Capacity() + 1)) return;
        Buf()[Count()] = c;
        SetCount(Count() + 1);
    }

    // ---- the character store --------------------------------------------------------------
    C* Buf() const { return m_chars.m_array; }
    void SetCount(int n) { m_chars.m_count = n; }
    // Capacity raised to exactly n when smaller; false when the memory could not be had (the
    // callers then leave the string as it was).
    bool Reserve(int n)
    {
        if (n > Capacity()) m_chars.ReAllocMem(n);
        return Capacity() >= n;
    }

    DynamicArray<C> m_chars;
};

extern template class DynamicString<char>;

// Strings sort by Cmp: no text and "" together first, then byte order (unsigned).
template <>
struct SortOrder<DynamicString<char>> {
    static int Cmp(const DynamicString<char>& a, const DynamicString<char>& b) { return a.Cmp(b); }
};
