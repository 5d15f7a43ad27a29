// Crc: the run-time forms of CRC-64/WE, CRC-32 and FNV-1a 64 over raw memory.
#include "core/foundation/Crc.h"

// The register goes in and comes out uncomplemented, so one piece's result can be passed as reg
// for the next; n = 0 returns reg without reading data.
uint64_t Crc64Run(uint64_t reg, const void* data, size_t n)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) reg = Crc64Step(reg, p[i]);
    return reg;
}

uint64_t CalcCrc64(const void* data, size_t n) { return Crc64Finish(Crc64Run(Crc64Start(), data, n)); }

uint32_t Crc32Run(uint32_t reg, const void* data, size_t n)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) reg = Crc32Step(reg, p[i]);
    return reg;
}

uint32_t CalcCrc32(const void* data, size_t n) { return Crc32Finish(Crc32Run(Crc32Start(), data, n)); }

// No final complement here: n = 0 returns the basis, where the two CRCs give 0.
uint64_t Fnv1a64(const void* data, size_t n)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint64_t h = Fnv1a64Basis;
    for (size_t i = 0; i < n; ++i) h = Fnv1a64Step(h, p[i]);
    return h;
}

uint64_t Fnv1a64SignExtended(const void* data, size_t n)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint64_t h = Fnv1a64Basis;
    // A byte 0x80 enters as 0xFFFFFFFFFFFFFF80, so the XOR also flips the upper 56 bits of h
    // before the multiplication.
    for (size_t i = 0; i < n; ++i) h = Fnv1a64StepSigned(h, p[i]);
    return h;
}
