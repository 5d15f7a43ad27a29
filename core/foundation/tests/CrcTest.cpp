/*
 * Compares the CRC-64, CRC-32 and FNV-1a functions with fixed values, partly at compile time, so a
 * changed table, start value or byte reading shows at once. It also checks that the ways of
 * passing input agree: text, pointer with length, and a register fed in pieces.
 */
#include "core/foundation/Crc.h"

#include <gtest/gtest.h>

#include <cstring>

// Class keys are checked when the program is built.
constexpr uint64_t kCellKey = Crc64OfName("Cell");
static_assert(kCellKey == 0x002531B29CE02FC7ull);
static_assert(CalcCrc64("IntBox") == 0xBFE95C91DDD2493Full);
// A missing name and an empty one both give key 0, so 0 cannot tell them apart.
static_assert(Crc64OfName(nullptr) == 0 && CalcCrc64("") == 0);

TEST(Crc64, CheckValuesAndClassKeys)
{
    struct Case {
        const char* text;
        uint64_t crc;
    } const cases[] = {
        {"123456789", 0x62EC59E3F1A4F00Aull},  // the catalogue's check value
        {"Cell", 0x002531B29CE02FC7ull},         {"IntBox", 0xBFE95C91DDD2493Full},
        {"HCell", 0x3C9B5C209794D713ull},        {"EnumICell", 0x4DBAE6439C1E6CABull},
        {"ec_DistUnits", 0xCCD5CEAC61E22790ull}, {"UnitsData", 0x767938AFA0BBFE71ull},
        {"StringCell", 0x4040A6C228BDDFB5ull},   {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalcCrc64(c.text), c.crc) << c.text;
        EXPECT_EQ(CalcCrc64(c.text, std::strlen(c.text)), c.crc) << c.text;
        EXPECT_EQ(Crc64OfName(c.text), c.crc) << c.text;
    }
    // This holds for a table that works from the high bit down: a byte of 1 reaches the top bit
    // only at the eighth shift, so the polynomial is folded in exactly once.
    EXPECT_EQ(Crc64Table[1], Crc64Polynomial);
}

TEST(Crc64, RunningRegisterEqualsOneRun)
{
    // A checksum fed piece by piece (integers, then more bytes) equals one run over all bytes.
    const unsigned char bytes[] = {0x3C, 0xD7, 0, 0, 2, 0, 0, 0, 0xFF, 0x80, 'x'};
    // The register is not a checksum until Crc64Finish, which belongs after the last piece only.
    uint64_t reg = Crc64Start();
    reg = Crc64Run(reg, bytes, 4);
    reg = Crc64Run(reg, bytes + 4, 4);
    reg = Crc64Run(reg, std::string_view(reinterpret_cast<const char*>(bytes + 8), 3));
    EXPECT_EQ(Crc64Finish(reg), CalcCrc64(bytes, sizeof bytes));
}

TEST(Crc32, IsoHdlcValues)
{
    EXPECT_EQ(CalcCrc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(CalcCrc32("abc", 4), 0xA75D6850u);  // text with its terminator
    EXPECT_EQ(CalcCrc32(std::string_view("abc", 4)), 0xA75D6850u);
    EXPECT_EQ(CalcCrc32(""), 0u);
    static_assert(CalcCrc32(std::string_view("abc", 4)) == 0xA75D6850u);
}

TEST(Fnv1a64, PublishedAndSignExtendedForms)
{
    EXPECT_EQ(Fnv1a64(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(Fnv1a64("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(Fnv1a64("foobar"), 0x85944171f73967e8ull);
    // Below 0x80 both readings agree; above it the sign-extended one differs.
    EXPECT_EQ(Fnv1a64SignExtended("foobar"), Fnv1a64("foobar"));
    EXPECT_EQ(Fnv1a64("a\xE9"), 0x089bbb07b544af9full);
    // Sign extension turns 0xE9 into 0xFFFFFFFFFFFFFFE9 before it is mixed in, so hashes of the
    // two forms must not be interchanged for text beyond ASCII.
    EXPECT_EQ(Fnv1a64SignExtended("a\xE9"), 0xf7640ef84abaf49full);
    EXPECT_EQ(Fnv1a64("a\xE9", 2), Fnv1a64("a\xE9"));
    EXPECT_EQ(Fnv1a64SignExtended("a\xE9", 2), Fnv1a64SignExtended("a\xE9"));
}
