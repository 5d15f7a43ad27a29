// Rijndael block cipher (AES when blocks are 16 bytes) and the cipher settings of the system.
//
// The file gate and the argument cells encipher with AES-256 in CBC mode under a fixed initial
// vector and keys that are either a repeated password or a key built into every deliverable.
// That hides data from a casual look and nothing more: there is no salt, no key derivation and
// no authentication, so a changed or truncated cipher text is not detected here (the chunk
// file's own checks catch most damage). Do not rely on it to protect secrets.
#pragma once

#include <cstdint>

// The state of one cipher key: round keys for both directions, the sizes, and the chaining
// values of CBC.
struct s_AesState {
    static constexpr int kMaxRounds = 14;
    static constexpr int kMaxWords = 8;

    uint32_t enc_keys[kMaxRounds + 1][kMaxWords];
    uint32_t dec_keys[kMaxRounds + 1][kMaxWords];
    int key_length;    // bytes: 16, 24 or 32
    int block_length;  // bytes: 16, 24 or 32
    int rounds;
    unsigned char initial_chain[32];
    unsigned char chain[32];
};

class Aes {
public:
    // Prepares state for a key of keyLength bytes and blocks of blockLength bytes (each 16, 24
    // or 32) and sets both chaining values to the first blockLength bytes of chain. False, with
    // the state untouched, for another length or a null key or chain.
    static bool MakeKey(s_AesState& state, char const* key, char const* chain, int keyLength, int blockLength);

    // One block, no chaining; in and out may be the same buffer.
    static void EncryptBlock(s_AesState& state, char const* in, char* out);
    static void DecryptBlock(s_AesState& state, char const* in, char* out);

    // CBC over count / block length whole blocks in place, continuing from the state's current
    // chaining value and leaving it after the last block.
    static void EncryptCbc(s_AesState& state, unsigned char* data, unsigned long long count);
    static void DecryptCbc(s_AesState& state, unsigned char* data, unsigned long long count);

    // The settings: the fixed 16-byte initial vector of every CBC use, and the 32-byte key of
    // the argument cells. Both start at the built-in values; a deliverable may set its own at
    // start-up, and files or words enciphered under one value read back only under the same.
    static constexpr int kInitialVectorLength = 16;
    static constexpr int kArgumentKeyLength = 32;
    static const unsigned char* InitialVector();
    static void SetInitialVector(const unsigned char (&iv)[kInitialVectorLength]);
    static const unsigned char* ArgumentKey();
    static void SetArgumentKey(const unsigned char (&key)[kArgumentKeyLength]);
    // Back to the built-in values.
    static void ResetSettings();
};
