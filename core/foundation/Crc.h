// Checksums and identifier hashes: CRC-64/WE, CRC-32 (ISO-HDLC) and FNV-1a 64.
//
// Class keys are the CRC-64/WE of the class name, so every function that works on text is
// constexpr: a key can be computed when the program is built and checked by static_assert.
//
//   static_assert(CalcCrc64("Cell") == 0x002531B29CE02FC7ull);
//
// Running forms (Crc64Run and friends) let a caller feed a checksum piece by piece; start the
// register with Crc64Start, end with Crc64Finish (which complements it).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// ---------------------------------------------------------------------------------------------
// CRC-64/WE: polynomial 0x42F0E1EBA9EA3693 (ECMA-182), most significant bit first (no
// reflection), initial register and final XOR all ones.  No bytes give 0.

inline constexpr uint64_t Crc64Polynomial = 0x42F0E1EBA9EA3693ull;

constexpr std::array<uint64_t, 256> MakeCrc64Table()
{
    std::array<uint64_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        uint64_t r = uint64_t(i) << 56;
        for (int bit = 0; bit < 8; ++bit) r = (r & 0x8000000000000000ull) ? (r << 1) ^ Crc64Polynomial : (r << 1);
        table[i] = r;
    }
    return table;
}

inline constexpr std::array<uint64_t, 256> Crc64Table = MakeCrc64Table();

constexpr uint64_t Crc64Start() { return ~uint64_t(0); }
constexpr uint64_t Crc64Finish(uint64_t reg) { return ~reg; }

constexpr uint64_t Crc64Step(uint64_t reg, uint8_t byte)
{
    return (reg << 8) ^ Crc64Table[uint8_t(byte ^ uint8_t(reg >> 56))];
}

constexpr uint64_t Crc64Run(uint64_t reg, std::string_view bytes)
{
    for (char c : bytes) reg = Crc64Step(reg, uint8_t(c));
    return reg;
}

// Run over raw memory (not usable at compile time).
uint64_t Crc64Run(uint64_t reg, const void* data, size_t n);

constexpr uint64_t CalcCrc64(std::string_view bytes) { return Crc64Finish(Crc64Run(Crc64Start(), bytes)); }
uint64_t CalcCrc64(const void* data, size_t n);

// The key of a class name (its bytes without the terminator); a null name gives 0, as the
// empty name does.
constexpr uint64_t Crc64OfName(const char* name) { return name ? CalcCrc64(std::string_view(name)) : 0; }

// ---------------------------------------------------------------------------------------------
// CRC-32 of ISO-HDLC (IEEE 802.3): reflected polynomial 0xEDB88320, initial register and final
// XOR all ones.  No bytes give 0.

inline constexpr uint32_t Crc32Polynomial = 0xEDB88320u;

constexpr std::array<uint32_t, 256> MakeCrc32Table()
{
    std::array<uint32_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        uint32_t r = i;
        for (int bit = 0; bit < 8; ++bit) r = (r & 1u) ? (r >> 1) ^ Crc32Polynomial : (r >> 1);
        table[i] = r;
    }
    return table;
}

inline constexpr std::array<uint32_t, 256> Crc32Table = MakeCrc32Table();

constexpr uint32_t Crc32Start() { return ~uint32_t(0); }
constexpr uint32_t Crc32Finish(uint32_t reg) { return ~reg; }

constexpr uint32_t Crc32Step(uint32_t reg, uint8_t byte) { return (reg >> 8) ^ Crc32Table[uint8_t(reg ^ byte)]; }

constexpr uint32_t Crc32Run(uint32_t reg, std::string_view bytes)
{
    for (char c : bytes) reg = Crc32Step(reg, uint8_t(c));
    return reg;
}

uint32_t Crc32Run(uint32_t reg, const void* data, size_t n);

constexpr uint32_t CalcCrc32(std::string_view bytes) { return Crc32Finish(Crc32Run(Crc32Start(), bytes)); }
uint32_t CalcCrc32(const void* data, size_t n);

// ---------------------------------------------------------------------------------------------
// FNV-1a 64: offset basis 0xcbf29ce484222325, prime 0x100000001b3.
//
// Two byte readings exist in stored checksums: the published one XORs each byte as an unsigned
// value (gate keys of file paths); the tag checksum XORs each byte sign-extended to 64 bits, which
// differs only for bytes of 0x80 and above.

inline constexpr uint64_t Fnv1a64Basis = 0xcbf29ce484222325ull;
inline constexpr uint64_t Fnv1a64Prime = 0x100000001b3ull;

constexpr uint64_t Fnv1a64Step(uint64_t h, uint8_t byte) { return (h ^ byte) * Fnv1a64Prime; }

constexpr uint64_t Fnv1a64StepSigned(uint64_t h, uint8_t byte)
{
    return (h ^ uint64_t(int64_t(int8_t(byte)))) * Fnv1a64Prime;
}

constexpr uint64_t Fnv1a64(std::string_view bytes)
{
    uint64_t h = Fnv1a64Basis;
    for (char c : bytes) h = Fnv1a64Step(h, uint8_t(c));
    return h;
}

constexpr uint64_t Fnv1a64SignExtended(std::string_view bytes)
{
    uint64_t h = Fnv1a64Basis;
    for (char c : bytes) h = Fnv1a64StepSigned(h, uint8_t(c));
    return h;
}

uint64_t Fnv1a64(const void* data, size_t n);
uint64_t Fnv1a64SignExtended(const void* data, size_t n);
