/*
 * Checks the Base64 encoder and decoder against fixed texts, then against each other. The encoder
 * handles one group per call and returns the bytes it took, so a caller loops on that count. The
 * decoder wants the exact output size, which Base64DecodedSize supplies beforehand.
 */
#include "core/foundation/Base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// Steps through the data by the count each call returns. 64 bytes take 21 calls of three bytes and
// one of a single byte, giving 88 characters.
std::string EncodeAll(const void* data, unsigned long long n)
{
    std::string out;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (n > 0) {
        char chunk[4];
        const unsigned long long took = Base64_EncodeChunk<char>(chunk, p, n);
        // The length is explicit because chunk has no terminating NUL.
        out.append(chunk, 4);
        p += took;
        n -= took;
    }
    return out;
}
}  // namespace

TEST(Base64, EncodeChunk)
{
    // The encoder fills four characters; the fifth stays NUL, so out can be compared as a C
    // string.
    char out[5] = "####";
    EXPECT_EQ(Base64_EncodeChunk<char>(out, "abcd", 4), 3u);
    EXPECT_STREQ(out, "YWJj");
    EXPECT_EQ(Base64_EncodeChunk<char>(out, "ab", 2), 2u);
    EXPECT_STREQ(out, "YWI=");
    EXPECT_EQ(Base64_EncodeChunk<char>(out, "a", 1), 1u);
    EXPECT_STREQ(out, "YQ==");
    std::strcpy(out, "####");
    EXPECT_EQ(Base64_EncodeChunk<char>(out, "a", 0), 0u);
    EXPECT_STREQ(out, "####");
    EXPECT_EQ(Base64EncodedLength(0), 0u);
    EXPECT_EQ(Base64EncodedLength(3), 4u);
    EXPECT_EQ(Base64EncodedLength(4), 8u);
}

TEST(Base64, DecodedSizeAndRejections)
{
    // A size of 0 stands for the empty text and for a rejected one alike. "YWJjYQ==" has two
    // groups less two padding characters: 6 - 2 = 4 bytes.
    struct Case {
        const char* text;
        unsigned long long size;
    } const cases[] = {
        {"YWJj", 3},     {"YWI=", 2},    {"YQ==", 1},
        {"YWJjYQ==", 4}, {"", 0},        {"YWJ", 0},  // not a positive multiple of 4
        {"YW=I", 0},     {"Y===", 0},                 // "=" out of place
        {"YWJ=YWJj", 0},                              // padding only at the very end
        {"YW J", 0},     {"YWJ\xC3", 0},              // characters outside the alphabet
        {"-_Jj", 0},                                  // the URL alphabet is not accepted
    };
    for (const Case& c : cases) EXPECT_EQ(Base64DecodedSize(c.text, std::strlen(c.text)), c.size) << c.text;
}

TEST(Base64, DecodeNeedsTheExactSize)
{
    // The 9s are guards: out[2] must survive a two-byte decode.
    uint8_t out[4] = {9, 9, 9, 9};
    EXPECT_TRUE(Base64Decode("YWI=", 4, out, 2));
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(out[1], 'b');
    EXPECT_EQ(out[2], 9);
    std::memset(out, 9, sizeof out);
    // The text holds two bytes, so a larger buffer is refused just like a smaller one.
    EXPECT_FALSE(Base64Decode("YWI=", 4, out, 3));
    EXPECT_FALSE(Base64Decode("YWI=", 4, out, 1));
    EXPECT_FALSE(Base64Decode("YWI=", 4, out, 0));
    EXPECT_FALSE(Base64Decode("YW=I", 4, out, 2));
    EXPECT_FALSE(Base64Decode("YWJ", 3, out, 2));
    for (uint8_t b : out) EXPECT_EQ(b, 9) << "a rejected text writes nothing";
}

TEST(Base64, RoundTripOfEveryLengthUpTo64)
{
    std::vector<uint8_t> data(64);
    // Wraps modulo 256, for example 270 to 14 at i = 7; as 37 is odd, the 64 values all differ.
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 37 + 11);
    // Starts at 1 because a decoded size of 0 also means rejection.
    for (size_t n = 1; n <= data.size(); ++n) {
        const std::string text = EncodeAll(data.data(), n);
        ASSERT_EQ(text.size(), Base64EncodedLength(n));
        ASSERT_EQ(Base64DecodedSize(text.data(), text.size()), n);
        std::vector<uint8_t> back(n);
        ASSERT_TRUE(Base64Decode(text.data(), text.size(), back.data(), n));
        ASSERT_EQ(0, std::memcmp(back.data(), data.data(), n)) << n;
    }
}
