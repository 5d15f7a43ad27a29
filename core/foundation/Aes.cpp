// Aes: the Rijndael key schedule, block and CBC ciphers, and the initial vector and argument key settings.
#include "core/foundation/Aes.h"

#include <array>
#include <cstring>

namespace {

// Multiplies by x in GF(2^8). If bit 7 is shifted out, the result is reduced with 0x1B, the low
// byte of the field's polynomial: 0x80 becomes 0x1B.
constexpr uint8_t XTime(uint8_t b) { return uint8_t((b << 1) ^ ((b & 0x80) ? 0x1B : 0x00)); }

// Multiplies by shift and add, with XOR as the addition: for b = 3 the result is a ^ XTime(a). A
// zero factor gives 0. Being constexpr, it also serves to build the tables at compile time.
constexpr uint8_t GfMul(uint8_t a, uint8_t b)
{
    uint8_t r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return r;
}

constexpr uint8_t Rotl8(uint8_t b, int n) { return uint8_t((b << n) | (b >> (8 - n))); }

// The substitution box: the multiplicative inverse in GF(2^8) (0 for 0) through the affine map.
constexpr std::array<uint8_t, 256> MakeSBox()
{
    std::array<uint8_t, 256> box{};
    for (int i = 0; i < 256; ++i) {
        uint8_t inv = 0;
        if (i != 0) {
            // x^254 is the inverse of x.
            uint8_t p = uint8_t(i);
            uint8_t r = 1;
            // Square and multiply: 254 is 11111110 in binary, so the first pass only squares, and
            // the next seven multiply p^2, p^4 and so on up to p^128 into r.
            for (int e = 254; e; e >>= 1) {
                if (e & 1) r = GfMul(r, p);
                p = GfMul(p, p);
            }
            inv = r;
        }
        // For 1 the inverse is 1 and its rotations combine to 0x1F; with 0x63 that gives 0x7C. For
        // 0 only the constant 0x63 remains.
        box[size_t(i)] = uint8_t(inv ^ Rotl8(inv, 1) ^ Rotl8(inv, 2) ^ Rotl8(inv, 3) ^ Rotl8(inv, 4) ^ 0x63);
    }
    return box;
}

// The box is a permutation of the 256 byte values, so each entry of the inverse is written exactly
// once.
constexpr std::array<uint8_t, 256> MakeInvSBox(const std::array<uint8_t, 256>& box)
{
    std::array<uint8_t, 256> inv{};
    for (int i = 0; i < 256; ++i) inv[box[size_t(i)]] = uint8_t(i);
    return inv;
}

constexpr std::array<uint8_t, 256> kSBox = MakeSBox();
constexpr std::array<uint8_t, 256> kInvSBox = MakeInvSBox(kSBox);
static_assert(kSBox[0x00] == 0x63 && kSBox[0x01] == 0x7C && kSBox[0x53] == 0xED && kSBox[0xFF] == 0x16);

constexpr uint32_t SubWord(uint32_t w)
{
    return (uint32_t(kSBox[(w >> 24) & 0xFF]) << 24) | (uint32_t(kSBox[(w >> 16) & 0xFF]) << 16) |
           (uint32_t(kSBox[(w >> 8) & 0xFF]) << 8) | uint32_t(kSBox[w & 0xFF]);
}

// The top byte moves to the bottom: 0x01020304 becomes 0x02030401.
constexpr uint32_t RotWord(uint32_t w) { return (w << 8) | (w >> 24); }

// Row shifts of Rijndael by block width in words: 4 and 6 shift rows 1..3 by 1, 2, 3; 8 by 1, 3, 4.
constexpr int ShiftOf(int row, int words) { return words == 8 && row >= 2 ? row + 1 : row; }

// Room for the widest block of eight columns. Only the first nb columns are loaded, and the steps
// below must not read beyond them.
struct RijndaelBlock {
    uint8_t s[4][8];  // rows by columns
    int nb;
};

// Bytes fill the state column by column: byte 5 goes to row 1 of column 1. Store uses the same
// order.
void Load(RijndaelBlock& b, const unsigned char* in, int nb)
{
    b.nb = nb;
    for (int c = 0; c < nb; ++c)
        for (int r = 0; r < 4; ++r) b.s[r][c] = in[4 * c + r];
}

void Store(const RijndaelBlock& b, unsigned char* out)
{
    for (int c = 0; c < b.nb; ++c)
        for (int r = 0; r < 4; ++r) out[4 * c + r] = b.s[r][c];
}

// The top byte of a word belongs to row 0, matching the way MakeKey packs the key. XOR undoes
// itself, so both directions use this step.
void AddRoundKey(RijndaelBlock& b, const uint32_t* words)
{
    for (int c = 0; c < b.nb; ++c) {
        const uint32_t w = words[c];
        b.s[0][c] ^= uint8_t(w >> 24);
        b.s[1][c] ^= uint8_t(w >> 16);
        b.s[2][c] ^= uint8_t(w >> 8);
        b.s[3][c] ^= uint8_t(w);
    }
}

void SubBytes(RijndaelBlock& b, const std::array<uint8_t, 256>& box)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < b.nb; ++c) b.s[r][c] = box[b.s[r][c]];
}

// Row 0 stays. The others are built in a copy, as writing in place would overwrite bytes still to
// be read. In row 1 of a four-column block, column 3 takes column 0, and the inverse gives column
// 0 back column 3; adding nb keeps that index from going negative.
void ShiftRows(RijndaelBlock& b, bool inverse)
{
    for (int r = 1; r < 4; ++r) {
        const int shift = ShiftOf(r, b.nb);
        uint8_t row[8];
        for (int c = 0; c < b.nb; ++c) {
            const int from = inverse ? (c - shift + b.nb) % b.nb : (c + shift) % b.nb;
            row[c] = b.s[r][from];
        }
        for (int c = 0; c < b.nb; ++c) b.s[r][c] = row[c];
    }
}

// Multiplies each column by the matrix with rows made of 2, 3, 1, 1; XTime(a) ^ a is 3a. The four
// bytes are read first because each result needs all of them.
void MixColumns(RijndaelBlock& b)
{
    for (int c = 0; c < b.nb; ++c) {
        const uint8_t a0 = b.s[0][c], a1 = b.s[1][c], a2 = b.s[2][c], a3 = b.s[3][c];
        b.s[0][c] = uint8_t(XTime(a0) ^ (XTime(a1) ^ a1) ^ a2 ^ a3);
        b.s[1][c] = uint8_t(a0 ^ XTime(a1) ^ (XTime(a2) ^ a2) ^ a3);
        b.s[2][c] = uint8_t(a0 ^ a1 ^ XTime(a2) ^ (XTime(a3) ^ a3));
        b.s[3][c] = uint8_t((XTime(a0) ^ a0) ^ a1 ^ a2 ^ XTime(a3));
    }
}

// The factors 14, 11, 13 and 9 undo MixColumns. For the first entry of the product, 2·14 ^ 3·9 ^
// 13 ^ 11 = 28 ^ 27 ^ 13 ^ 11 = 1.
void InvMixColumns(RijndaelBlock& b)
{
    for (int c = 0; c < b.nb; ++c) {
        const uint8_t a0 = b.s[0][c], a1 = b.s[1][c], a2 = b.s[2][c], a3 = b.s[3][c];
        b.s[0][c] = uint8_t(GfMul(a0, 14) ^ GfMul(a1, 11) ^ GfMul(a2, 13) ^ GfMul(a3, 9));
        b.s[1][c] = uint8_t(GfMul(a0, 9) ^ GfMul(a1, 14) ^ GfMul(a2, 11) ^ GfMul(a3, 13));
        b.s[2][c] = uint8_t(GfMul(a0, 13) ^ GfMul(a1, 9) ^ GfMul(a2, 14) ^ GfMul(a3, 11));
        b.s[3][c] = uint8_t(GfMul(a0, 11) ^ GfMul(a1, 13) ^ GfMul(a2, 9) ^ GfMul(a3, 14));
    }
}

bool IsRijndaelLength(int n) { return n == 16 || n == 24 || n == 32; }

// Built-in values of the settings.
constexpr std::array<unsigned char, Aes::kInitialVectorLength> kDefaultInitialVector = {
    0x4B, 0x61, 0x6C, 0x64, 0x6F, 0x2D, 0x49, 0x56, 0x93, 0x1E, 0x5A, 0xC7, 0x28, 0xF4, 0x0D, 0xB6};
constexpr std::array<unsigned char, Aes::kArgumentKeyLength> kDefaultArgumentKey = {
    0x6A, 0x2F, 0xD1, 0x84, 0x3C, 0x97, 0x0E, 0x55, 0xB8, 0x41, 0xE3, 0x7A, 0x12, 0xCD, 0x69, 0xF0,
    0x27, 0x9B, 0x5E, 0x03, 0xA6, 0x4D, 0xF8, 0x31, 0xC4, 0x8F, 0x16, 0x72, 0xDB, 0x0A, 0xE5, 0x58};

// Shared by the whole process. The setters overwrite these arrays in place, so a pointer got from
// InitialVector or ArgumentKey sees later changes.
std::array<unsigned char, Aes::kInitialVectorLength> g_initial_vector = kDefaultInitialVector;
std::array<unsigned char, Aes::kArgumentKeyLength> g_argument_key = kDefaultArgumentKey;

}  // namespace

// Has to succeed before a state is used by the ciphers. On a null pointer or a length other than
// 16, 24 or 32 it returns false and leaves state untouched. Key and chain must hold keyLength and
// blockLength bytes.
bool Aes::MakeKey(s_AesState& state, char const* key, char const* chain, int keyLength, int blockLength)
{
    if (!key || !chain || !IsRijndaelLength(keyLength) || !IsRijndaelLength(blockLength)) return false;

    const int nk = keyLength / 4;
    const int nb = blockLength / 4;
    // The larger of key and block sets the rounds: 16 and 16 bytes give 10 rounds and 44 words, a
    // 32-byte key with a 16-byte block 14 rounds and 60 words.
    const int nr = 6 + (nk > nb ? nk : nb);
    const int total = nb * (nr + 1);

    uint32_t w[(s_AesState::kMaxRounds + 1) * s_AesState::kMaxWords];
    const unsigned char* k = reinterpret_cast<const unsigned char*>(key);
    for (int i = 0; i < nk; ++i)
        w[i] = (uint32_t(k[4 * i]) << 24) | (uint32_t(k[4 * i + 1]) << 16) | (uint32_t(k[4 * i + 2]) << 8) |
               uint32_t(k[4 * i + 3]);
    uint8_t rcon = 1;
    for (int i = nk; i < total; ++i) {
        uint32_t temp = w[i - 1];
        if (i % nk == 0) {
            temp = SubWord(RotWord(temp)) ^ (uint32_t(rcon) << 24);
            // Doubled in the field, not as an integer: after 0x80 comes 0x1B, which a 16-byte key
            // already needs.
            rcon = XTime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            // Keys of eight words get this extra substitution halfway between two rotated words.
            temp = SubWord(temp);
        }
        w[i] = w[i - nk] ^ temp;
    }

    std::memset(&state, 0, sizeof(state));
    state.key_length = keyLength;
    state.block_length = blockLength;
    state.rounds = nr;
    for (int r = 0; r <= nr; ++r)
        for (int c = 0; c < nb; ++c) {
            state.enc_keys[r][c] = w[r * nb + c];
            // The same words in reverse round order, without InvMixColumns applied to them;
            // DecryptBlock's order of steps depends on that.
            state.dec_keys[nr - r][c] = w[r * nb + c];
        }
    // initial_chain keeps the starting value, while chain moves on with each CBC block.
    std::memcpy(state.initial_chain, chain, size_t(blockLength));
    std::memcpy(state.chain, chain, size_t(blockLength));
    return true;
}

// The input is loaded completely before anything is written, so in and out may be the same buffer,
// as EncryptCbc uses it.
void Aes::EncryptBlock(s_AesState& state, char const* in, char* out)
{
    RijndaelBlock b;
    Load(b, reinterpret_cast<const unsigned char*>(in), state.block_length / 4);
    AddRoundKey(b, state.enc_keys[0]);
    for (int round = 1; round < state.rounds; ++round) {
        SubBytes(b, kSBox);
        ShiftRows(b, false);
        MixColumns(b);
        AddRoundKey(b, state.enc_keys[round]);
    }
    // The last round has no MixColumns, so it stands outside the loop.
    SubBytes(b, kSBox);
    ShiftRows(b, false);
    AddRoundKey(b, state.enc_keys[state.rounds]);
    Store(b, reinterpret_cast<unsigned char*>(out));
}

void Aes::DecryptBlock(s_AesState& state, char const* in, char* out)
{
    RijndaelBlock b;
    Load(b, reinterpret_cast<const unsigned char*>(in), state.block_length / 4);
    AddRoundKey(b, state.dec_keys[0]);
    for (int round = 1; round < state.rounds; ++round) {
        ShiftRows(b, true);
        SubBytes(b, kInvSBox);
        // The key goes in before InvMixColumns because encryption added it after MixColumns. The
        // two steps above could be swapped, since one only moves bytes and the other only replaces
        // them.
        AddRoundKey(b, state.dec_keys[round]);
        InvMixColumns(b);
    }
    ShiftRows(b, true);
    SubBytes(b, kInvSBox);
    AddRoundKey(b, state.dec_keys[state.rounds]);
    Store(b, reinterpret_cast<unsigned char*>(out));
}

// The chain carries over between calls, so data split at a block boundary encrypts as it would in
// one call. Bytes after the last whole block stay unchanged: of 40 bytes with 16-byte blocks, 32
// are encrypted. A block length of 0 ends the loop at once.
void Aes::EncryptCbc(s_AesState& state, unsigned char* data, unsigned long long count)
{
    const unsigned long long n = (unsigned long long)state.block_length;
    for (unsigned long long at = 0; n && at + n <= count; at += n) {
        for (unsigned long long i = 0; i < n; ++i) state.chain[i] ^= data[at + i];
        EncryptBlock(state, reinterpret_cast<const char*>(state.chain), reinterpret_cast<char*>(state.chain));
        std::memcpy(data + at, state.chain, size_t(n));
    }
}

// Uses the same chain field as EncryptCbc, so decryption must start from the chain value that
// encryption started from.
void Aes::DecryptCbc(s_AesState& state, unsigned char* data, unsigned long long count)
{
    const unsigned long long n = (unsigned long long)state.block_length;
    unsigned char cipher[32];
    for (unsigned long long at = 0; n && at + n <= count; at += n) {
        // Decryption overwrites the block in place, but its ciphertext is still needed as the
        // chain for the next one.
        std::memcpy(cipher, data + at, size_t(n));
        DecryptBlock(state, reinterpret_cast<const char*>(cipher), reinterpret_cast<char*>(data + at));
        for (unsigned long long i = 0; i < n; ++i) data[at + i] ^= state.chain[i];
        std::memcpy(state.chain, cipher, size_t(n));
    }
}

const unsigned char* Aes::InitialVector() { return g_initial_vector.data(); }

void Aes::SetInitialVector(const unsigned char (&iv)[kInitialVectorLength])
{
    std::memcpy(g_initial_vector.data(), iv, g_initial_vector.size());
}

const unsigned char* Aes::ArgumentKey() { return g_argument_key.data(); }

void Aes::SetArgumentKey(const unsigned char (&key)[kArgumentKeyLength])
{
    std::memcpy(g_argument_key.data(), key, g_argument_key.size());
}

void Aes::ResetSettings()
{
    g_initial_vector = kDefaultInitialVector;
    g_argument_key = kDefaultArgumentKey;
}
