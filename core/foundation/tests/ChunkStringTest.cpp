/*
 * Pins down ChunkString's text encoding byte by byte and checks that reading undoes writing.
 * Numbers are split into 6-bit digits, lowest first, each stored as 0x40 plus the digit;
 * characters 0x20 to 0x3F announce a longer integer or hold a small double. Writers append at the
 * end, while readers advance m_read_pos on their own, so values have to be read in the order and
 * with the types they were written. Raw builds damaged or unusual texts for the readers, and Bytes
 * makes results comparable.
 */
#include "core/foundation/ChunkString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

std::vector<int> Bytes(const ChunkString<char>& s)
{
    std::vector<int> out;
    // Going through unsigned char keeps a byte such as 0x80 at 128 where plain char is signed.
    // Length() leaves the terminator out, so the expected lists do not contain it.
    for (int i = 0; i < s.Length(); ++i) out.push_back(static_cast<unsigned char>(s[i]));
    return out;
}

// A chunk string holding exactly the given bytes as its array (no terminator added).
ChunkString<char> Raw(std::vector<int> bytes)
{
    ChunkString<char> s;
    // Filling the underlying array bypasses the chunk writers, which would add a terminator, so
    // each case decides for itself whether its text ends in 0x00.
    DynamicArray<char>& a = s.Chars();
    a.ReAlloc(int(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i) a[int(i)] = char(bytes[i]);
    return s;
}

struct IntCase {
    int value;
    std::vector<int> bytes;
};
struct DoubleCase {
    double value;
    std::vector<int> bytes;
};

const std::vector<int> k40x8 = {0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40};
std::vector<int> Cat(std::vector<int> a, std::vector<int> b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(ChunkString, IntegerEncodings)
{
    // Values 0 to 63 are one character; the others start with 0x20 plus the number of digits. 100
    // = 36 + 1 * 64 gives 0x22, 0x64, 0x41. Negative values are encoded by their 32-bit pattern:
    // -1 fills five digits with 63 and leaves two bits, value 3, for the sixth, hence 0x43.
    const IntCase cases[] = {
        {0, {0x40}},
        {5, {0x45}},
        {63, {0x7F}},
        {64, {0x22, 0x40, 0x41}},
        {100, {0x22, 0x64, 0x41}},
        {4096, {0x23, 0x40, 0x40, 0x41}},
        {-1, {0x26, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x43}},
        {std::numeric_limits<int>::min(), {0x26, 0x40, 0x40, 0x40, 0x40, 0x40, 0x42}},
        {std::numeric_limits<int>::max(), {0x26, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x41}},
    };
    for (const IntCase& c : cases) {
        ChunkString<char> s;
        s.ChunkWriteInt(c.value);
        EXPECT_EQ(Bytes(s), c.bytes) << c.value;
        EXPECT_EQ(s.Count(), int(c.bytes.size()) + 1);
        EXPECT_EQ(s[s.Count() - 1], 0);
        int back = 12345;
        EXPECT_TRUE(s.ChunkReadInt(back)) << c.value;
        EXPECT_EQ(back, c.value);
        EXPECT_EQ(s.m_read_pos, int(c.bytes.size()));
    }
}

TEST(ChunkString, DoubleEncodings)
{
    // Whole numbers 0 to 31 take one character, 0x20 plus the value. The others store their 64-bit
    // pattern in eleven digits. 0.5 is 0x3FE0000000000000: the low 48 bits are zero and give eight
    // 0x40, then 0x3FE0 splits into 0x20, 0x3F and 0x3, stored as 0x60, 0x7F, 0x43.
    const DoubleCase cases[] = {
        {0.0, {0x20}},
        {-0.0, {0x20}},
        {3.0, {0x23}},
        {31.0, {0x3F}},
        {32.0, {0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x41, 0x44}},
        {0.5, Cat(k40x8, {0x60, 0x7F, 0x43})},
        {-1.0, Cat(k40x8, {0x70, 0x7F, 0x4B})},
    };
    for (const DoubleCase& c : cases) {
        ChunkString<char> s;
        s.ChunkWriteDouble(c.value);
        EXPECT_EQ(Bytes(s), c.bytes) << c.value;
        double back = 99.0;
        EXPECT_TRUE(s.ChunkReadDouble(back)) << c.value;
        EXPECT_EQ(back, c.value);
        // The equality above holds for either zero, so the sign bit needs its own check.
        EXPECT_FALSE(std::signbit(back) && back == 0.0) << "negative zero reads back as positive zero";
    }
}

TEST(ChunkString, WhichDoublesTakeElevenCharacters)
{
    // None of these is a whole number from 0 to 31. Some lie outside the range of int, where
    // converting from double is undefined in C++, so a test for the short form has to check the
    // range before such a conversion.
    const double eleven[] = {31.5,
                             32.0,
                             -1.0,
                             -0.5,
                             0.25,
                             1e10,
                             -3e9,
                             4294967296.0,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::denorm_min()};
    for (double x : eleven) {
        ChunkString<char> s;
        s.ChunkWriteDouble(x);
        EXPECT_EQ(s.Length(), 11) << x;
        // The last character carries bits 60..63 only.
        EXPECT_GE(static_cast<unsigned char>(s[10]), 0x40);
        EXPECT_LE(static_cast<unsigned char>(s[10]), 0x4F);
        double back = 0.0;
        ASSERT_TRUE(s.ChunkReadDouble(back)) << x;
        // Comparing the bytes demands a lossless long form, even for the smallest denormal, which
        // sets bit 0 alone.
        EXPECT_EQ(std::memcmp(&back, &x, sizeof x), 0) << x;
    }
    for (int i = 0; i < 32; ++i) {
        ChunkString<char> s;
        s.ChunkWriteDouble(double(i));
        EXPECT_EQ(s.Length(), 1) << i;
    }
}

// A run of doubles written at once gives the bytes of writing them one by one, behind text that
// is already there and into a buffer too small for the run.
TEST(ChunkString, RunsOfDoublesMatchValueByValue)
{
    const double values[] = {0.0,
                             -0.0,
                             31.0,
                             31.5,
                             1.0,
                             0.25,
                             -1.0,
                             1e300,
                             4294967296.0,
                             2.0,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::denorm_min()};
    const int n = int(sizeof values / sizeof values[0]);
    // The lead integers 70 and 71 take three characters each, so the runs begin at offsets 0, 3
    // and 6. A count of 0 must leave the string as it was.
    for (int lead = 0; lead <= 2; ++lead)
        for (int count = 0; count <= n; ++count) {
            ChunkString<char> one, run;
            for (int k = 0; k < lead; ++k) {
                one.ChunkWriteInt(70 + k);
                run.ChunkWriteInt(70 + k);
            }
            for (int k = 0; k < count; ++k) one.ChunkWriteDouble(values[k]);
            run.ChunkWriteDoubles(values, count);
            EXPECT_EQ(Bytes(run), Bytes(one)) << lead << " " << count;
            EXPECT_EQ(run.Count(), one.Count()) << lead << " " << count;
            for (int k = 0; k < lead; ++k) {
                int v = 0;
                ASSERT_TRUE(run.ChunkReadInt(v));
                EXPECT_EQ(v, 70 + k);
            }
            for (int k = 0; k < count; ++k) {
                double back = 99.0;
                ASSERT_TRUE(run.ChunkReadDouble(back)) << k;
                EXPECT_EQ(back, values[k]) << k;
            }
        }
}

TEST(ChunkString, SequencesReadBackInOrder)
{
    ChunkString<char> s;
    s.ChunkWriteInt(5);
    s.ChunkWriteInt(100);
    // One character for 5, three for 100 and a single terminator: the second write replaces the
    // terminator of the first.
    EXPECT_EQ(s.Count(), 5);
    const unsigned char expected[] = {0x45, 0x22, 0x64, 0x41, 0x00};
    EXPECT_EQ(std::memcmp(s.Buffer(), expected, sizeof expected), 0);

    int a = 0, b = 0, e = 0;
    double c = 0, d = 0;
    EXPECT_TRUE(s.ChunkReadInt(a));
    EXPECT_EQ(s.m_read_pos, 1);
    // Writing never moves the read position.
    s.ChunkWriteDouble(0.5);
    s.ChunkWriteDouble(7.0);
    s.ChunkWriteInt(-1);
    EXPECT_EQ(s.m_read_pos, 1);
    EXPECT_TRUE(s.ChunkReadInt(b));
    EXPECT_TRUE(s.ChunkReadDouble(c));
    EXPECT_TRUE(s.ChunkReadDouble(d));
    EXPECT_TRUE(s.ChunkReadInt(e));
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 100);
    EXPECT_EQ(c, 0.5);
    EXPECT_EQ(d, 7.0);
    EXPECT_EQ(e, -1);
    const int end = s.m_read_pos;
    // The position now rests on the terminator at 23 (1 + 3 + 11 + 1 + 7 characters), where both
    // readers fail without moving.
    EXPECT_EQ(end, s.Count() - 1);
    EXPECT_FALSE(s.ChunkReadInt(a));
    EXPECT_FALSE(s.ChunkReadDouble(c));
    EXPECT_EQ(s.m_read_pos, end);

    // Emptied for the next tag, the buffer is kept and reading starts over.
    const int capacity = s.Capacity();
    s.ResetChunk();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.m_read_pos, 0);
    EXPECT_EQ(s.Capacity(), capacity);
    s.ChunkWriteInt(63);
    EXPECT_TRUE(s.ChunkReadInt(a));
    EXPECT_EQ(a, 63);
}

// Every failure leaves the target unchanged; the position stays except past an integer's length
// character and past a NaN's eleven characters.
TEST(ChunkString, ReadFailures)
{
    // posAfter is the read position expected after the failure. The integer reader has already
    // stepped over a length character when a digit turns out bad, hence 1; the double reader stays
    // at 0 until it has eleven valid digits.
    struct Case {
        const char* what;
        std::vector<int> bytes;
        bool asDouble;
        int posAfter;
    };
    // The quiet NaN 0x7FF8000000000000.
    const std::vector<int> nan = Cat(k40x8, {0x78, 0x7F, 0x47, 0x00});
    const Case cases[] = {
        {"empty", {}, false, 0},
        {"empty double", {}, true, 0},
        {"at the terminator", {0x00}, false, 0},
        {"no terminator", {0x45}, false, 0},
        {"no terminator double", {0x23}, true, 0},
        {"digits into the terminator", {0x22, 0x40, 0x00}, false, 1},
        {"length character 0x20", {0x20, 0x40, 0x00}, false, 1},
        {"control character as length", {0x1F, 0x40, 0x00}, false, 1},
        {"high byte is no digit", {0x80, 0x00}, false, 1},
        {"digit below 0x40", {0x22, 0x40, 0x30, 0x00}, false, 1},
        {"control character as double", {0x1F, 0x00}, true, 0},
        {"high byte as double", {0xC0, 0x00}, true, 0},
        {"double cut short", {0x40, 0x40, 0x40, 0x00}, true, 0},
        {"double with a non-digit", {0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x30, 0x40, 0x00}, true, 0},
        {"NaN", nan, true, 11},
    };
    for (const Case& c : cases) {
        ChunkString<char> s = Raw(c.bytes);
        if (c.asDouble) {
            double x = 42.0;
            EXPECT_FALSE(s.ChunkReadDouble(x)) << c.what;
            EXPECT_EQ(x, 42.0) << c.what;
        } else {
            int v = 42;
            EXPECT_FALSE(s.ChunkReadInt(v)) << c.what;
            EXPECT_EQ(v, 42) << c.what;
        }
        EXPECT_EQ(s.m_read_pos, c.posAfter) << c.what;
    }

    // A NaN is written in the long form but refused on reading.
    ChunkString<char> s;
    s.ChunkWriteDouble(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(s.Length(), 11);
    double x = 1.0;
    EXPECT_FALSE(s.ChunkReadDouble(x));
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(s.m_read_pos, 11);

    // A count above the capacity is damaged text.
    ChunkString<char> t;
    t.ChunkWriteInt(1);
    t.Chars().m_count = t.Capacity() + 1;
    int v = 0;
    EXPECT_FALSE(t.ChunkReadInt(v));
    // Puts back the true count, one digit and the terminator, before t is destroyed.
    t.Chars().m_count = 2;
}

TEST(ChunkString, ReaderAcceptsLongerIntegerForms)
{
    // One digit behind a length character of 0x21.
    ChunkString<char> s = Raw({0x21, 0x45, 0x00});
    int v = 0;
    EXPECT_TRUE(s.ChunkReadInt(v));
    EXPECT_EQ(v, 5);
    EXPECT_EQ(s.m_read_pos, 2);

    // 31 digits keep the low 32 bits: digits 0..5 give 0xFFFFFFFF's pattern, the rest is lost.
    std::vector<int> bytes = {0x3F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x43};
    // Digit k belongs at bit 6 * k. From digit 6 on that is bit 36 or higher, and shifting a
    // 32-bit value that far is undefined in C++, so the reader has to consume these digits without
    // using them.
    for (int i = 6; i < 31; ++i) bytes.push_back(0x7F);
    bytes.push_back(0x00);
    ChunkString<char> t = Raw(bytes);
    EXPECT_TRUE(t.ChunkReadInt(v));
    EXPECT_EQ(v, -1);
    EXPECT_EQ(t.m_read_pos, 32);

    // A double reader takes the length characters as small values.
    ChunkString<char> u = Raw({0x22, 0x00});
    double x = 0;
    EXPECT_TRUE(u.ChunkReadDouble(x));
    // 0x22 announces two digits to the integer reader but is 2.0 here: the text carries no types,
    // so the caller must know which reader to use.
    EXPECT_EQ(x, 2.0);
}
