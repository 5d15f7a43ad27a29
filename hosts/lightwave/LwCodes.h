// The adapter's four-character codes: polygon types, the tags they read and the chains that hold
// long tag texts. Every writer and reader of the adapter takes its codes from here; each is
// checked against its characters so that no spelling can drift.
#pragma once

#include <cstdint>

constexpr std::uint32_t LwCode(char a, char b, char c, char d)
{
    return (std::uint32_t(std::uint8_t(a)) << 24) | (std::uint32_t(std::uint8_t(b)) << 16) |
           (std::uint32_t(std::uint8_t(c)) << 8) | std::uint32_t(std::uint8_t(d));
}

// Polygon types.
inline constexpr std::uint32_t kLwTypeCUR2 = 0x43555232;
inline constexpr std::uint32_t kLwTypeWSUR = 0x57535552;
inline constexpr std::uint32_t kLwTypeSHP3 = 0x53485033;
inline constexpr std::uint32_t kLwTypeWCUR = 0x57435552;
inline constexpr std::uint32_t kLwTypeWDIM = 0x5744494D;
inline constexpr std::uint32_t kLwTypeWVOL = 0x57564F4C;
inline constexpr std::uint32_t kLwTypeWARE = 0x57415245;
static_assert(kLwTypeCUR2 == LwCode('C', 'U', 'R', '2'));
static_assert(kLwTypeWSUR == LwCode('W', 'S', 'U', 'R'));
static_assert(kLwTypeSHP3 == LwCode('S', 'H', 'P', '3'));
static_assert(kLwTypeWCUR == LwCode('W', 'C', 'U', 'R'));
static_assert(kLwTypeWDIM == LwCode('W', 'D', 'I', 'M'));
static_assert(kLwTypeWVOL == LwCode('W', 'V', 'O', 'L'));
static_assert(kLwTypeWARE == LwCode('W', 'A', 'R', 'E'));

// The host's own types and vertex-map types.
inline constexpr std::uint32_t kLwTypeFACE = 0x46414345;
inline constexpr std::uint32_t kLwTypeCURV = 0x43555256;
inline constexpr std::uint32_t kLwTypePTCH = 0x50544348;
inline constexpr std::uint32_t kLwMapTXUV = 0x54585556;
inline constexpr std::uint32_t kLwMapWGHT = 0x57474854;
static_assert(kLwTypeFACE == LwCode('F', 'A', 'C', 'E'));
static_assert(kLwTypeCURV == LwCode('C', 'U', 'R', 'V'));
static_assert(kLwTypePTCH == LwCode('P', 'T', 'C', 'H'));
static_assert(kLwMapTXUV == LwCode('T', 'X', 'U', 'V'));
static_assert(kLwMapWGHT == LwCode('W', 'G', 'H', 'T'));

// Tags of the NURBS types.
inline constexpr std::uint32_t kLwTagNURB = LwCode('N', 'U', 'R', 'B');
inline constexpr std::uint32_t kLwTagNKNT = LwCode('N', 'K', 'N', 'T');
inline constexpr std::uint32_t kLwTagNWGT = LwCode('N', 'W', 'G', 'T');
inline constexpr std::uint32_t kLwTagCHCK = LwCode('C', 'H', 'C', 'K');

// Plain tags of the instance type: the shape's folder in the library, the file name, the library
// type (decimal) and the four corner angles.
inline constexpr std::uint32_t kLwTagSDIR = LwCode('S', 'D', 'I', 'R');
inline constexpr std::uint32_t kLwTagPART = LwCode('P', 'A', 'R', 'T');
inline constexpr std::uint32_t kLwTagSLIB = LwCode('S', 'L', 'I', 'B');
inline constexpr std::uint32_t kLwTagSCOR = LwCode('S', 'C', 'O', 'R');

// Tags any written polygon, the instances and the dimensions carry: the sketch colour's name, the
// collision type and value, the unit system; 'WARE' and 'WVOL' mark area and volume dimensions
// (tags on 'WDIM' polygons, of the same values as the names above).
inline constexpr std::uint32_t kLwTagCOLR = 0x434F4C52;
inline constexpr std::uint32_t kLwTagSCOT = 0x53434F54;
inline constexpr std::uint32_t kLwTagUNIT = 0x554E4954;
inline constexpr std::uint32_t kLwTagWARE = kLwTypeWARE;
inline constexpr std::uint32_t kLwTagWVOL = kLwTypeWVOL;
static_assert(kLwTagCOLR == LwCode('C', 'O', 'L', 'R'));
static_assert(kLwTagSCOT == LwCode('S', 'C', 'O', 'T'));
static_assert(kLwTagUNIT == LwCode('U', 'N', 'I', 'T'));

// Chains: the piece index replaces the low 16 bits.
inline constexpr std::uint32_t kLwChainNURB = 0x574E0000;
inline constexpr std::uint32_t kLwChainNKNT = 0x574B0000;
inline constexpr std::uint32_t kLwChainNWGT = 0x57570000;
static_assert(kLwChainNURB == LwCode('W', 'N', 0, 0));
static_assert(kLwChainNKNT == LwCode('W', 'K', 0, 0));
static_assert(kLwChainNWGT == LwCode('W', 'W', 0, 0));
