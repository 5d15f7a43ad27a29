/*
 * Checks the AES code against published vectors and by round trips, through the state that MakeKey
 * fills and the block and CBC calls then use. Keys and texts are written as hex, turned into bytes
 * for the calls and back into hex for the comparison, so a failed check prints readable values.
 * The CBC test depends on the order of calls, because each one moves the chain kept in the state.
 * The last test changes settings shared by the whole process and puts them back.
 */
#include "core/foundation/Aes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Gives two lower-case digits for each byte, so the expected texts must be in lower case as well.
// The buffer holds the two digits and the terminator.
std::string Hex(const unsigned char* p, size_t n)
{
    std::string s;
    char buf[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof(buf), "%02x", p[i]);
        s += buf;
    }
    return s;
}

// Needs an even number of digits, because the end is looked for only at every second character,
// and room in out for half as many bytes.
void FromHex(const char* hex, unsigned char* out)
{
    for (size_t i = 0; hex[2 * i]; ++i) {
        unsigned v = 0;
        std::sscanf(hex + 2 * i, "%2x", &v);
        out[i] = (unsigned char)v;
    }
}

struct KnownBlock {
    const char* key;
    const char* plain;
    const char* cipher;
};

}  // namespace

// The example vectors of FIPS 197 (appendix C) for the three key lengths.
TEST(Aes, Fips197Vectors)
{
    const KnownBlock cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
         "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
         "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const KnownBlock& c : cases) {
        unsigned char key[32], plain[16], out[16], back[16];
        // Two digits make one byte: the texts of 32, 48 and 64 digits give keys of 16, 24 and 32
        // bytes.
        const int keyLength = int(std::strlen(c.key) / 2);
        FromHex(c.key, key);
        FromHex(c.plain, plain);
        const char iv[16] = {};
        s_AesState state;
        ASSERT_TRUE(Aes::MakeKey(state, reinterpret_cast<const char*>(key), iv, keyLength, 16));
        // The three keys give 10, 12 and 14 rounds, for example 6 + 24 / 4 = 12.
        EXPECT_EQ(state.rounds, 6 + keyLength / 4);
        Aes::EncryptBlock(state, reinterpret_cast<const char*>(plain), reinterpret_cast<char*>(out));
        EXPECT_EQ(Hex(out, 16), c.cipher) << keyLength;
        Aes::DecryptBlock(state, reinterpret_cast<const char*>(out), reinterpret_cast<char*>(back));
        EXPECT_EQ(Hex(back, 16), c.plain) << keyLength;
    }
}

// CBC-AES256 of SP 800-38A (F.2.5), two blocks: chaining continues from block to block.
TEST(Aes, CbcChainsBlocks)
{
    unsigned char key[32], iv[16], data[32];
    FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", key);
    FromHex("000102030405060708090a0b0c0d0e0f", iv);
    FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51", data);
    s_AesState state;
    ASSERT_TRUE(Aes::MakeKey(state, reinterpret_cast<const char*>(key), reinterpret_cast<const char*>(iv), 32, 16));
    // Two calls on purpose: the second block comes out right only if the first call left its
    // cipher block in state.chain.
    Aes::EncryptCbc(state, data, 16);
    Aes::EncryptCbc(state, data + 16, 16);
    EXPECT_EQ(Hex(data, 32), "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d");
    // After encryption the chain is the last cipher block, while initial_chain still holds the
    // vector given to MakeKey.
    EXPECT_EQ(Hex(state.chain, 16), "9cfc4e967edb808d679f777bc6702c7d");
    EXPECT_EQ(Hex(state.initial_chain, 16), "000102030405060708090a0b0c0d0e0f");

    // Decryption has to start from the same vector as encryption, and the calls above have moved
    // the chain on. Both blocks then go through one call, which shows that the split into calls
    // doesn't matter.
    std::memcpy(state.chain, state.initial_chain, 16);
    Aes::DecryptCbc(state, data, 32);
    EXPECT_EQ(Hex(data, 32), "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
}

// Rijndael's wider blocks: every key and block length round-trips, with 6 + max rounds, and the
// wider blocks really change every byte position.
TEST(Aes, RijndaelLengthsRoundTrip)
{
    const int lengths[] = {16, 24, 32};
    char key[32], chain[32], plain[32], out[32], back[32];
    for (int i = 0; i < 32; ++i) {
        // The three patterns give different bytes at different positions, so a swapped or
        // misplaced byte can't go unnoticed.
        key[i] = char(i * 7 + 1);
        chain[i] = char(0xA0 + i);
        plain[i] = char(i * 13);
    }
    for (int k : lengths)
        for (int b : lengths) {
            s_AesState state;
            ASSERT_TRUE(Aes::MakeKey(state, key, chain, k, b));
            // The longer of key and block sets the rounds: a key of 16 with a block of 32 gives 6
            // + 32 / 4 = 14.
            EXPECT_EQ(state.rounds, 6 + (k > b ? k : b) / 4);
            EXPECT_EQ(std::memcmp(state.chain, chain, size_t(b)), 0);
            Aes::EncryptBlock(state, plain, out);
            // A few bytes may keep their value by chance, so up to 3 equal ones pass. A 24-byte
            // block with only its first 16 bytes encrypted and the rest copied would show at least
            // 8 and fail.
            int same = 0;
            for (int i = 0; i < b; ++i) same += out[i] == plain[i];
            EXPECT_LT(same, 4) << k << " " << b;
            Aes::DecryptBlock(state, out, back);
            EXPECT_EQ(std::memcmp(back, plain, size_t(b)), 0) << k << " " << b;
        }
}

TEST(Aes, MakeKeyRefusesOtherLengths)
{
    const char bytes[32] = {};
    s_AesState state;
    // A value no key setup gives, as a mark: a refused call must leave the rounds as they were.
    state.rounds = -5;
    EXPECT_FALSE(Aes::MakeKey(state, bytes, bytes, 20, 16));
    EXPECT_FALSE(Aes::MakeKey(state, bytes, bytes, 32, 8));
    EXPECT_FALSE(Aes::MakeKey(state, nullptr, bytes, 32, 16));
    EXPECT_EQ(state.rounds, -5);
}

TEST(Aes, SettingsStartAtTheBuiltInValuesAndCanBeSet)
{
    unsigned char iv[16], key[32];
    // The values are copied, not just pointed to, because the setters below may change what the
    // returned pointers show.
    std::memcpy(iv, Aes::InitialVector(), 16);
    std::memcpy(key, Aes::ArgumentKey(), 32);

    unsigned char other_iv[16];
    unsigned char other_key[32];
    std::memset(other_iv, 0x11, sizeof(other_iv));
    std::memset(other_key, 0x22, sizeof(other_key));
    Aes::SetInitialVector(other_iv);
    Aes::SetArgumentKey(other_key);
    EXPECT_EQ(std::memcmp(Aes::InitialVector(), other_iv, 16), 0);
    EXPECT_EQ(std::memcmp(Aes::ArgumentKey(), other_key, 32), 0);

    // Puts the built-in values back for the tests that run after this one in the same process. The
    // checks above are EXPECT and not ASSERT, so this line is reached even when one of them fails.
    Aes::ResetSettings();
    EXPECT_EQ(std::memcmp(Aes::InitialVector(), iv, 16), 0);
    EXPECT_EQ(std::memcmp(Aes::ArgumentKey(), key, 32), 0);
}
