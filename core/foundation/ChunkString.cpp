// ChunkString: encoding and decoding integers and doubles as printable chunk characters.
#include "core/foundation/ChunkString.h"

#include <bit>
#include <cmath>

namespace {

constexpr char kDigit0 = 0x40;  // first digit character
constexpr char kSmall0 = 0x20;  // small double 0, or the length character base

// The character as the decoders see it: bytes 0x80..0xFF are negative, so they are neither
// digits nor small values whatever the platform's char signedness.
int Signed(char c) { return static_cast<signed char>(c); }

// The characters of one double (1 or 11) at out; no terminator.
int EncodeDouble(double x, char* out)
{
    // Range test before any conversion: a NaN or a value far outside int is no small value.
    if (x > -1.0 && x < 32.0) {
        const int i = static_cast<int>(x);  // toward zero
        if (static_cast<double>(i) == x) {  // -0.0 equals 0 and is written as the space
            out[0] = char(kSmall0 + i);
            return 1;
        }
    }
    uint64_t bits = std::bit_cast<uint64_t>(x);
    for (int k = 0; k < ChunkString<char>::kDoubleDigits; ++k) {
        out[k] = char(kDigit0 | int(bits & 63u));
        bits >>= 6;
    }
    return ChunkString<char>::kDoubleDigits;
}

}  // namespace

template <class C>
void ChunkString<C>::Append(const char* chars, int n, int room)
{
    // Room for the longest encoding first, so appending never grows more than once.
    if (room < n + 1) room = n + 1;
    const int count = this->Count();
    if (count > this->kMaxLength - room - 1) return;
    // A text written value by value grows by half each time, not by one value's room.
    const int need = (count > 0 ? count : 1) + room;
    if (need > this->Capacity()) {
        long long grown = this->Capacity() + this->Capacity() / 2LL;
        if (grown < need) grown = need;
        if (grown > this->kMaxLength || !this->Reserve(int(grown)))
            if (!this->Reserve(need)) return;
    }
    // Over the old terminator, then a new one: the room holds both.
    const int start = count > 0 ? count - 1 : 0;
    C* at = this->Buf() + start;
    for (int i = 0; i < n; ++i) at[i] = C(chars[i]);
    at[n] = 0;
    this->SetCount(start + n + 1);
}

template <class C>
void ChunkString<C>::ChunkWriteInt(int v)
{
    uint32_t u = static_cast<uint32_t>(v);  // negative values take all six digits
    char digits[6];
    int n = 0;
    do {
        digits[n++] = char(kDigit0 | (u & 63u));
        u >>= 6;
    } while (u != 0);

    char out[7];
    int len = 0;
    if (n == 1) {
        out[len++] = digits[0];
    } else {
        out[len++] = char(kSmall0 + n);
        for (int i = 0; i < n; ++i) out[len++] = digits[i];
    }
    Append(out, len, n + 2);
}

template <class C>
void ChunkString<C>::ChunkWriteDouble(double x)
{
    char out[kDoubleDigits];
    const int n = EncodeDouble(x, out);
    Append(out, n, 12);
}

template <class C>
void ChunkString<C>::ChunkWriteDoubles(const double* x, int n)
{
    if (n <= 0) return;
    const int count = this->Count();
    // Every value at its longest, the terminator and the one-value room that Append keeps free.
    const long long room = (long long)kDoubleDigits * n + 13;
    const long long need = (count > 0 ? count : 1) + room;
    bool fits = need <= this->kMaxLength;
    if (fits && need > this->Capacity()) {
        long long grown = this->Capacity() + this->Capacity() / 2LL;
        if (grown < need) grown = need;
        if (grown > this->kMaxLength || !this->Reserve(int(grown))) fits = this->Reserve(int(need));
    }
    if (!fits) {
        // Near the limit each value takes its own way, dropped or not as Append decides.
        for (int i = 0; i < n; ++i) ChunkWriteDouble(x[i]);
        return;
    }
    const int start = count > 0 ? count - 1 : 0;
    C* at = this->Buf() + start;
    int length = 0;
    for (int i = 0; i < n; ++i) length += EncodeDouble(x[i], at + length);
    at[length] = 0;
    this->SetCount(start + length + 1);
}

template <class C>
bool ChunkString<C>::IsReadable() const
{
    const int count = this->Count();
    if (count < 0 || count > this->Capacity()) return false;
    if (count > 0 && this->Buf()[count - 1] != 0) return false;
    if (m_read_pos < 0 || m_read_pos >= count) return false;
    return this->Buf()[m_read_pos] != 0;
}

// A failed read leaves the position where it was, except that an integer read that got past
// its length character stays past it.
template <class C>
bool ChunkString<C>::ChunkReadInt(int& v)
{
    if (!IsReadable()) return false;
    const char* b = this->Buf();
    const int c = Signed(b[m_read_pos]);
    if (c >= kDigit0) {
        v = c - kDigit0;
        ++m_read_pos;
        return true;
    }
    ++m_read_pos;  // past the length character
    if (c < 0x21 || c > 0x3F) return false;
    const int n = c - kSmall0;
    const int terminator = this->Count() - 1;
    if (n > terminator - m_read_pos) return false;
    uint32_t u = 0;  // only the low 32 bits of a longer number remain
    for (int i = n - 1; i >= 0; --i) {
        const int d = Signed(b[m_read_pos + i]);
        if (d < kDigit0) return false;
        u = u * 64u + uint32_t(d - kDigit0);
    }
    m_read_pos += n;
    v = static_cast<int>(u);
    return true;
}

// A failed read leaves the position where it was, except that a NaN pattern has been passed.
template <class C>
bool ChunkString<C>::ChunkReadDouble(double& x)
{
    if (!IsReadable()) return false;
    const char* b = this->Buf();
    const int c = Signed(b[m_read_pos]);
    if (c < kSmall0) return false;
    if (c < kDigit0) {
        x = double(c - kSmall0);
        ++m_read_pos;
        return true;
    }
    const int terminator = this->Count() - 1;
    if (kDoubleDigits > terminator - m_read_pos) return false;
    uint64_t bits = 0;
    for (int i = kDoubleDigits - 1; i >= 0; --i) {
        const int d = Signed(b[m_read_pos + i]);
        if (d < kDigit0) return false;
        bits = bits * 64u + uint64_t(d - kDigit0);
    }
    m_read_pos += kDoubleDigits;
    const double value = std::bit_cast<double>(bits);
    if (std::isnan(value)) return false;
    x = value;
    return true;
}

template class ChunkString<char>;
