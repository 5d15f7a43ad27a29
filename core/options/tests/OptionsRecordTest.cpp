/*
 * Pins down the binary image of the OPTIONS record against a table of expected values by byte
 * offset, and checks how the record resets, reads and writes itself. The table is turned into one
 * image, the record writes another, and the two are compared byte by byte. The library folder is
 * left out of that comparison, because its text depends on the user's presets folder; the tests
 * check it as text or raw bytes instead. Further tests cover the bounds of the text fields, the
 * reading of bytes with foreign or out-of-range values, and the refresh before saving.
 */
#include "core/options/Options.h"

#include "core/foundation/Path.h"
#include "core/foundation/SysIO.h"
#include "testing/host/TestSysIO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The kind fixes how many bytes a row covers: kI stands for a 4-byte int32_t, kD for an 8-byte
// double. A wrong kind would overwrite or miss the four bytes behind it.
enum Kind { kI, kD };
struct Field {
    int offset;
    Kind kind;
    // Holds the integers too: a double represents each int32_t exactly, so the cast back in
    // DefaultImage loses nothing.
    double value;
};

// The defaults of a new record, by offset; every byte not listed here is zero, apart from the
// library folder's text.
const Field kDefaults[] = {
    {32, kI, 0},
    {36, kI, 1033},
    {568, kD, 0.0},
    {576, kD, 0.1},
    {584, kD, 0.7853981633974483},
    {592, kI, 1},
    {596, kI, 1},
    {600, kI, 1},
    {604, kI, 0},
    {608, kI, 0},
    {612, kI, 0},
    {616, kI, 0},
    {620, kI, 0},
    {624, kI, 0},
    {628, kI, 1},
    {632, kI, 0},
    {636, kI, 0},
    {640, kD, 0.1},
    {648, kI, 10},
    {652, kI, 0},
    {656, kI, 0},
    {660, kI, 0},
    {664, kD, 0.7853981633974483},
    {672, kI, 1},
    {680, kD, 0.05},
    {688, kI, 1},
    {692, kI, 10},
    {696, kD, 997.6312},
    {704, kI, 5},
    {708, kI, 8},
    {712, kI, 0},
    {720, kD, 0.05},
    {740, kI, 1},
    {744, kI, 0},
    {748, kI, 1},
    {752, kI, 0},
    {760, kD, 2.530727415391778},
    {768, kI, 1},
    {776, kD, 0.08726646259971647},
    {784, kD, 5.0},
    {792, kI, 1},
    // rectangleShape0
    {796, kI, 1},
    {800, kI, -1},
    {808, kI, 1},
    {820, kI, 1},
    {824, kI, 256},
    // rectangleShape1
    {828, kI, 1},
    {832, kI, 0},
    {840, kI, -1},
    {852, kI, 2},
    {856, kI, 256},
    // rectangleShape2
    {860, kI, 1},
    {864, kI, 1},
    {872, kI, -1},
    {884, kI, 2},
    {888, kI, 256},
    // primitiveUV
    {896, kI, 0},
    {920, kD, 1.0},
    {928, kD, 1.0},
    {936, kD, 1.0},
    // boxShape0
    {944, kI, 1},
    {948, kI, -1},
    {956, kI, 2},
    {968, kI, 1},
    {972, kI, 256},
    // boxShape1
    {976, kI, 1},
    {980, kI, -1},
    {988, kI, 3},
    {1000, kI, 1},
    {1004, kI, 256},
    // boxShape2
    {1008, kI, 1},
    {1012, kI, 1},
    {1020, kI, -1},
    {1032, kI, 2},
    {1036, kI, 256},
    // boxShape3
    {1040, kI, 1},
    {1044, kI, 2},
    {1052, kI, -1},
    {1064, kI, 2},
    {1068, kI, 256},
    // rectangleUV
    {1072, kI, 1},
    {1096, kD, 1.0},
    {1104, kD, 1.0},
    {1112, kD, 1.0},
    // library1D
    {1120, kI, 1},
    {1124, kI, 0},
    {1132, kI, -1},
    {1144, kI, 2},
    {1148, kI, 256},
    // library2D
    {1152, kI, 1},
    {1156, kI, 1},
    {1164, kI, -1},
    {1176, kI, 2},
    {1180, kI, 256},
    // library3D
    {1184, kI, 1},
    {1188, kI, 2},
    {1196, kI, -1},
    {1208, kI, 2},
    {1212, kI, 256},
    {1216, kI, 0},
    // windowLibrary
    {1220, kI, 1},
    {1224, kI, 3},
    {1232, kI, -1},
    {1244, kI, 2},
    {1248, kI, 256},
    // doorLibrary
    {1252, kI, 1},
    {1256, kI, 4},
    {1264, kI, -1},
    {1276, kI, 2},
    {1280, kI, 256},
    // fenceLibrary
    {1284, kI, 1},
    {1288, kI, 5},
    {1296, kI, -1},
    {1308, kI, 2},
    {1312, kI, 256},
    // columnLibrary
    {1316, kI, 1},
    {1320, kI, 6},
    {1328, kI, -1},
    {1340, kI, 2},
    {1344, kI, 256},
    // shingleLibrary
    {1348, kI, 1},
    {1352, kI, 7},
    {1360, kI, -1},
    {1372, kI, 2},
    {1376, kI, 256},
    // elementLibrary
    {1380, kI, 1},
    {1384, kI, 8},
    {1392, kI, -1},
    {1404, kI, 2},
    {1408, kI, 256},
    // furnitureLibrary
    {1412, kI, 1},
    {1416, kI, 9},
    {1424, kI, -1},
    {1436, kI, 2},
    {1440, kI, 256},
    {1444, kI, 1},
    {1448, kI, 1},
    {1452, kI, 0},
    {1456, kI, 1},
    {1460, kI, 1},
    {1464, kI, 1},
    {1468, kI, 0},
    {1472, kI, 0},
    {1476, kI, 1},
    {1480, kI, 1},
    {1484, kI, 1},
    {1488, kI, 1},
    {1492, kI, 1},
    {1496, kI, 0},
    {1500, kI, 0},
    {1504, kI, 1},
    {1508, kI, 1},
    {1512, kI, 0},
    {1516, kI, 0},
    {1520, kD, 0.5},
    {1528, kI, 0},
    {1532, kI, 1},
    {1536, kI, 1},
    {1540, kI, 0},
    {1544, kI, 1},
    {1548, kI, 1},
    {1552, kI, 2},
    {1568, kI, 4},
    {1572, kI, 1},
    {1576, kI, 1},
    {1580, kI, 1},
    {1584, kI, 0},
    {1588, kI, 0},
    {1592, kD, 0.0},
    {1600, kD, 0.01},
    {1608, kI, 1},
    {1612, kI, 1},
    {1616, kI, 1},
    {1620, kI, 0},
    {1624, kI, 0},
    {1628, kI, 1},
    {1632, kI, 0},
    {1636, kI, 0},
    {1640, kI, 8},
    {1644, kI, 0},
    {1648, kI, 1},
    {1656, kI, 4},
    {1660, kI, 0},
    {1664, kI, 1},
    {1668, kI, 1},
    {1672, kI, 0},
    {1676, kI, 1},
    {1680, kI, 2},
    // cloneLibrary0 (first word 0 from the constructor)
    {1688, kI, -1},
    {1696, kI, -1},
    {1708, kI, 1},
    {1712, kI, 256},
    // cloneLibrary1D
    {1716, kI, 1},
    {1720, kI, 0},
    {1728, kI, -1},
    {1740, kI, 2},
    {1744, kI, 256},
    // cloneLibrary2D
    {1748, kI, 1},
    {1752, kI, 1},
    {1760, kI, -1},
    {1772, kI, 2},
    {1776, kI, 256},
    // cloneLibrary3D
    {1780, kI, 1},
    {1784, kI, 2},
    {1792, kI, -1},
    {1804, kI, 2},
    {1808, kI, 256},
    {1812, kI, 1234},
    {1816, kI, 2},
    {1824, kD, 0.1},
    {1832, kI, 1},
    {1836, kI, 2},
    {1840, kD, 1.0},
    {1848, kD, 0.0},
    {1856, kD, 0.0},
    {1864, kD, 0.0},
    {1872, kD, 1.0},
    {1880, kD, 0.0},
    {1888, kD, 0.0},
    {1896, kD, 0.0},
    {1904, kD, 1.0},
    {1912, kD, 0.5},
    {1920, kD, 0.5},
    {1928, kD, 0.0},
    {1936, kD, 0.0},
    {1944, kD, 0.5},
    {1952, kD, 0.5},
    {1960, kI, 1},
    {1964, kI, 0},
    {1968, kD, 0.0},
    {1976, kD, 0.0},
    {1984, kD, 0.0},
    {1992, kD, 0.0},
    {2000, kD, 0.0},
    {2008, kD, 0.0},
    {2016, kD, 0.0},
    {2024, kD, 0.0},
    {2032, kD, 0.0},
    {2040, kD, 0.0},
    {2048, kD, 0.0},
    {2056, kD, 0.0},
    {2064, kD, 1.0},
    {2072, kD, 1.0},
    {2080, kI, 0},
    {2084, kI, 0},
    {2088, kI, 2},
    {2092, kI, 0},
    // wallUV
    {2096, kI, 0},
    {2120, kD, 1.0},
    {2128, kD, 1.0},
    {2136, kD, 1.0},
    // floorUV
    {2144, kI, 0},
    {2168, kD, 1.0},
    {2176, kD, 1.0},
    {2184, kD, 1.0},
    // roofUV
    {2192, kI, 0},
    {2216, kD, 1.0},
    {2224, kD, 1.0},
    {2232, kD, 1.0},
    {2240, kI, 0},
    {2244, kI, 0},
    {2248, kI, 0},
    {2252, kI, 0},
    {2256, kI, 0},
    // shingleRoofPresets
    {2264, kI, 1},
    {2268, kI, 10},
    {2276, kI, -1},
    {2288, kI, 2},
    {2292, kI, 256},
    {2296, kI, 0},
    {2300, kI, 0},
    {2304, kI, 0},
    {2308, kI, 1},
    {2312, kI, 0},
    {2316, kI, 0},
    {2320, kI, 0},
    {2324, kI, 0},
    {2328, kI, 0},
    {2336, kD, 0.0},
    {2344, kD, 0.0},
    {2352, kD, 0.0},
    {2360, kI, 0},
    {2364, kI, 0},
    {2368, kI, 0},
    // windowLayer0
    {2372, kI, 1},
    {2376, kI, 3},
    {2384, kI, -1},
    {2396, kI, 2},
    {2400, kI, 256},
    // windowLayer1
    {2404, kI, 1},
    {2408, kI, 3},
    {2416, kI, -1},
    {2428, kI, 2},
    {2432, kI, 256},
    // windowLayer2
    {2436, kI, 1},
    {2440, kI, 3},
    {2448, kI, -1},
    {2460, kI, 2},
    {2464, kI, 256},
    // doorLayer0
    {2468, kI, 1},
    {2472, kI, 4},
    {2480, kI, -1},
    {2492, kI, 2},
    {2496, kI, 256},
    // doorLayer1
    {2500, kI, 1},
    {2504, kI, 4},
    {2512, kI, -1},
    {2524, kI, 2},
    {2528, kI, 256},
    // doorLayer2
    {2532, kI, 1},
    {2536, kI, 4},
    {2544, kI, -1},
    {2556, kI, 2},
    {2560, kI, 256},
    {2564, kI, 0},
    {2568, kI, 0},
    {2572, kI, 1},
    {2576, kD, 0.5},
    {2584, kI, 0},
    {2588, kI, 0},
    {2592, kI, 0},
    {2596, kI, 1},
    {2600, kI, 1},
    {2608, kD, 1.0},
    {2616, kD, 1.2},
    // fenceShapeLibrary
    {2624, kI, 1},
    {2628, kI, 5},
    {2636, kI, -1},
    {2648, kI, 2},
    {2652, kI, 256},
    // fenceColumnLibrary
    {2656, kI, 1},
    {2660, kI, 6},
    {2668, kI, -1},
    {2680, kI, 2},
    {2684, kI, 256},
    {2688, kI, 0},
    {2692, kI, 0},
    {2704, kI, 0},
    // reservedLibrary, set by the constructor only
    {2712, kI, -1},
    {2720, kI, -1},
    {2736, kI, 256},
    {2740, kI, 1},
    {2744, kI, 1},
    {2752, kD, 0.05},
    // engraverLibrary
    {2760, kI, 1},
    {2764, kI, 0},
    {2772, kI, -1},
    {2784, kI, 2},
    {2788, kI, 256},
    {2792, kI, 1},
    {2796, kI, 1},
    {2800, kI, 0},
    {2804, kI, 1},
    {2808, kI, 1},
    {2812, kI, 1},
    // profileLibrary1D
    {2816, kI, 1},
    {2820, kI, 0},
    {2828, kI, -1},
    {2840, kI, 2},
    {2844, kI, 256},
    // profileLibrary2D
    {2848, kI, 1},
    {2852, kI, 1},
    {2860, kI, -1},
    {2872, kI, 2},
    {2876, kI, 256},
    // profileUV
    {2880, kI, 0},
    {2904, kD, 1.0},
    {2912, kD, 1.0},
    {2920, kD, 1.0},
    {2928, kI, 1},
    {2932, kI, 1},
    // stairUV
    {2936, kI, 0},
    {2960, kD, 1.0},
    {2968, kD, 1.0},
    {2976, kD, 1.0},
    {2984, kI, 1},
    {2988, kI, 0},
    {2992, kD, 0.13},
    {3000, kI, 1},
    {3004, kI, 0},
    {3008, kD, 0.13},
    {3016, kD, 1.0},
    {3024, kD, 1.0},
    {3032, kD, 0.13},
    {3040, kD, 0.26},
    {3048, kI, 0},
    {3052, kI, 1},
    {3056, kI, 0},
    {3060, kI, 2},
    {3064, kD, 4.0},
    {3072, kD, 0.5},
    {3080, kD, 0.5},
    {3088, kD, 1.0},
    {3096, kD, 0.13},
    {3104, kD, 0.3},
    {3112, kD, 0.3},
    {3120, kI, 1},
    {3124, kI, 4},
    {3128, kD, 0.05},
    {3136, kI, 1},
    {3140, kI, 0},
    {3144, kD, 0.0},
    {3220, kI, 1},
    {3224, kI, 1},
    {3228, kI, 1},
    {3232, kI, 1},
    {3236, kI, 1},
    {3240, kI, 1},
    {3244, kI, 1},
};

// What DefaultOptions leaves as it finds it (besides a non-empty library folder).
struct Range {
    // First byte of the span, which ends before offset + size: {561, 7} covers bytes 561 to 567,
    // up to the double at 568.
    int offset;
    int size;
};
// These bytes must come through a reset unchanged, and not all of them are reserved: bytes 804 to
// 807 of rectangleShape0 are kept, while the matching bytes 836 to 839 of rectangleShape1 have no
// entry here and must become zero. A reserved span that becomes a field with a default has to move
// from this list to kDefaults.
const Range kUntouched[] = {
    {0, 8},                       // version
    {8, 8},                       // reserved0
    {16, 8},                      // reserved1
    {24, 8},                      // reserved2
    {561, 7},                     // reservedDxf
    {676, 4},                     // reserved676
    {716, 4},                     // reserved716
    {728, 12},                    // reserved728
    {756, 4},                     // reserved756
    {772, 4},                     // reserved772
    {892, 4},                     // reserved892
    {1556, 12},                   // reserved1556
    {1652, 4},                    // reserved1652
    {1820, 4},                    // reserved1820
    {2260, 4},                    // reserved2260
    {2332, 4},                    // reserved2332
    {2604, 4},                    // reserved2604
    {2696, 8},                    // reserved3
    {2748, 4},                    // reserved2748
    {3152, 60},                   // reserved3152
    {3212, 8},                    // reserved3212
    {301, 260},                   // dxfFolder
    {796 + 8, 4}, {796 + 16, 8},  // rectangleShape0: shapeType, folder, file
    {944 + 8, 4}, {944 + 16, 8},  // boxShape0
    {976 + 8, 4}, {976 + 16, 8},  // boxShape1
    {1684, 4},                    // cloneLibrary0.firstWord
    {2708, 32},                   // reservedLibrary
};

std::vector<unsigned char> Image(const OPTIONS& r)
{
    std::vector<unsigned char> bytes(OPTIONS::kFileBytes);
    r.WriteFileBytes(bytes.data());
    return bytes;
}

// Starts from zeros, so a gap between two rows is itself an expectation: no row covers bytes 301
// to 567, so they must be zero in a new record.
std::vector<unsigned char> DefaultImage()
{
    std::vector<unsigned char> bytes(OPTIONS::kFileBytes, 0);
    for (const Field& f : kDefaults) {
        if (f.kind == kI) {
            // Converted first, so that the copy takes four integer bytes: 1033 becomes 09 04 00 00
            // on a little-endian machine, and -1 becomes four bytes FF. memcpy puts no alignment
            // demand on the byte buffer.
            const int32_t v = int32_t(f.value);
            std::memcpy(&bytes[f.offset], &v, 4);
        } else {
            std::memcpy(&bytes[f.offset], &f.value, 8);
        }
    }
    return bytes;
}

std::string PresetsFolder()
{
    // EXPECT_TRUE is needed here, because the ASSERT macros return without a value and do not
    // compile in a function that returns a string.
    Path<char> p;
    EXPECT_TRUE(SysIO::DefaultPathToUsersOstrafenPresetssDir(p));
    return p.Text();
}

// Compares two images outside the library folder; reports the first differing offsets.
void ExpectSameOutsideFolder(const std::vector<unsigned char>& got, const std::vector<unsigned char>& want)
{
    // Stops after eight differences; a shifted field would otherwise flood the log with the bytes
    // behind it.
    int reported = 0;
    for (int i = 0; i < int(OPTIONS::kFileBytes) && reported < 8; ++i) {
        // Bytes 40 to 300 are the 261 bytes of the library folder; 301 is the first byte of the
        // DXF folder and is compared again.
        if (i >= 40 && i < 301) continue;
        if (got[i] != want[i]) {
            // The cast to int prints numbers, as a stream would show an unsigned char as a
            // character. ADD_FAILURE does not leave the loop, so later offsets are reported too.
            ADD_FAILURE() << "byte " << i << ": " << int(got[i]) << " instead of " << int(want[i]);
            ++reported;
        }
    }
}

TEST(OptionsRecord, NewRecordIsTheDefaultTableByteForByte)
{
    TempHome home;
    OPTIONS r;
    ExpectSameOutsideFolder(Image(r), DefaultImage());
    EXPECT_EQ(std::string(r.LibraryFolder().Text()), PresetsFolder());
    EXPECT_EQ(r.DxfFolder().Length(), 0);
    // The settled values by their bits.
    uint64_t bits = 0;
    // Comparing the bits leaves no room for a value that is merely close to the table's
    // 2.530727415391778. memcpy reads the double's bytes without breaking the aliasing rules.
    std::memcpy(&bits, &r.capMaximumAngle, 8);
    EXPECT_EQ(bits, 0x40043EEE03E1961Bull);
    EXPECT_EQ(r.snapOptions.snapAngleOn, 0);
    EXPECT_EQ(r.snapOptions.snapAngle, 0.7853981633974483);
    // Ties the member to its place in memory as well: 592 is also an offset in kDefaults, so a
    // member inserted before it fails here even if the values are right.
    EXPECT_EQ(&r.snapOptions.snapBackgroundLayers, reinterpret_cast<int32_t*>(reinterpret_cast<char*>(&r) + 592));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.winDoorRotate90[i], 0);
    EXPECT_EQ(r.crossWalkSideLineLength, 0.3);
    EXPECT_EQ(r.crossWalkSideLineSpace, 0.3);
    for (int i = 0; i < OPTIONS::kUvBlockCount; ++i) {
        ASSERT_NE(r.UvBlock(i), nullptr);
        EXPECT_EQ(r.UvBlock(i)->StretchMode.AsCell().Int(), 0) << i;
        // Matches the table, where of the seven UV blocks only the one at 1072 starts with 1.
        EXPECT_EQ(r.UvBlock(i)->Active, i == 1 ? 1 : 0) << i;
    }
    EXPECT_EQ(r.UvBlock(7), nullptr);
    EXPECT_EQ(r.UvBlock(-1), nullptr);
}

TEST(OptionsRecord, DefaultOptionsLeavesItsListAloneAndResetsTheRest)
{
    TempHome home;
    OPTIONS r;
    std::vector<unsigned char> junk(OPTIONS::kFileBytes);
    // Gives each byte a value from 0x11 to 0x17, so a kept byte cannot pass for one that was reset
    // to zero. The cycle of 7 does not fit 4- and 8-byte fields, so neighbouring fields differ and
    // one copied from the wrong place shows up.
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = (unsigned char)(0x11 + i % 7);
    r.ReadFileBytes(junk.data());
    r.DefaultOptions();

    // The expected image is built in layers: the defaults, then the junk in the spans a reset
    // keeps, then the exceptions inside the UV blocks.
    std::vector<unsigned char> want = DefaultImage();
    for (const Range& u : kUntouched)
        for (int i = u.offset; i < u.offset + u.size; ++i) want[i] = junk[i];
    // The slots keep the record's own (zero) headers and take their default value.
    for (int off : {896, 1072, 2096, 2144, 2192, 2880, 2936})
        for (int i = off + 8; i < off + 16; ++i) want[i] = 0;
    // In a UV block the 4-byte slot value sits at off + 16 and the doubles start at off + 24. The
    // four bytes between them stay as read; for the block at 896 these are bytes 916 to 919.
    for (int off : {896, 1072, 2096, 2144, 2192, 2880, 2936})
        for (int i = off + 20; i < off + 24; ++i) want[i] = junk[i];
    ExpectSameOutsideFolder(Image(r), want);
    // A folder that is set is kept, bounded by its field.
    EXPECT_EQ(r.LibraryFolder().Length(), OPTIONS::kLibraryFolderBytes);
    EXPECT_EQ(std::memcmp(r.libraryFolder, junk.data() + 40, 261), 0);

    // An empty folder receives the default presets folder.
    r.libraryFolder[0] = 0;
    // One zero at the front makes the folder empty although junk still follows it, so the exact
    // text comparison also shows that the new text brings its own terminator.
    r.DefaultOptions();
    EXPECT_EQ(std::string(r.LibraryFolder().Text()), PresetsFolder());
}

TEST(OptionsRecord, TextsAreReadWithinTheirFields)
{
    OPTIONS r;
    // 261 characters fill the field to its last byte and leave no terminator, so reading it has to
    // stop at the end of the field.
    const std::string folder(261, 'f');
    std::memcpy(r.libraryFolder, folder.data(), 261);
    // The DXF folder starts right behind the library folder, so this puts a non-zero character
    // where an unbounded read of the library folder would run on.
    ASSERT_TRUE(r.SetDxfFolder("/dxf/drawings"));
    EXPECT_EQ(std::string(r.LibraryFolder().Text()), folder);
    EXPECT_EQ(std::string(r.DxfFolder().Text()), "/dxf/drawings");
    std::memset(r.dxfFolder, 'd', sizeof r.dxfFolder);
    // Puts non-zero bytes behind the full DXF folder as well: a read past its 260 bytes would
    // return some 'r' characters.
    std::memset(r.reservedDxf, 'r', sizeof r.reservedDxf);
    EXPECT_EQ(std::string(r.DxfFolder().Text()), std::string(260, 'd'));

    // Setters keep a terminator inside the field; a longer text changes nothing.
    EXPECT_FALSE(r.SetLibraryFolder(std::string(261, 'x').c_str()));
    EXPECT_EQ(std::string(r.LibraryFolder().Text()), folder);
    // 260 characters and the terminator fill the 261 bytes exactly. The DXF field is one byte
    // shorter, so there 259 characters are the longest text and 260 are refused.
    EXPECT_TRUE(r.SetLibraryFolder(std::string(260, 'x').c_str()));
    EXPECT_EQ(r.LibraryFolder().Length(), 260);
    EXPECT_EQ(r.libraryFolder[260], 0);
    EXPECT_FALSE(r.SetDxfFolder(std::string(260, 'y').c_str()));
    EXPECT_TRUE(r.SetDxfFolder(std::string(259, 'y').c_str()));
    // Null is refused, while an empty text is accepted and clears the folder.
    EXPECT_FALSE(r.SetDxfFolder(nullptr));
    EXPECT_TRUE(r.SetLibraryFolder(""));
    EXPECT_EQ(r.LibraryFolder().Length(), 0);
}

TEST(OptionsRecord, FileBytesKeepTheSlotHeadersAndBoundTheSlotValues)
{
    OPTIONS written;
    written.snapOptions.snapNear = 0;
    written.rectangleUV.StretchMode.SetValue(5);
    written.wallUV.StretchMode.SetValue(3);
    written.randomSeed = 77;
    std::vector<unsigned char> bytes = Image(written);
    // Foreign headers and values out of range in the file.
    for (int off : {896, 1072, 2096}) std::memset(&bytes[off + 8], 0xEE, 8);
    // 6 and -2 lie outside the accepted values on either side and must read as -1; 3 is accepted
    // and must come through unchanged.
    const int32_t values[] = {6, -2, 3};
    const int offsets[] = {896, 1072, 2144};
    for (int i = 0; i < 3; ++i) std::memcpy(&bytes[offsets[i] + 16], &values[i], 4);

    OPTIONS read;
    read.ReadFileBytes(bytes.data());
    EXPECT_EQ(read.snapOptions.snapNear, 0);
    EXPECT_EQ(read.randomSeed, 77);
    EXPECT_EQ(read.primitiveUV.StretchMode.Value(), -1);
    EXPECT_EQ(read.rectangleUV.StretchMode.Value(), -1);
    EXPECT_EQ(read.floorUV.StretchMode.Value(), 3);
    // The bytes of this block had a foreign header but kept the written value 3: a bad header must
    // not spoil the value beside it.
    EXPECT_EQ(read.wallUV.StretchMode.Value(), 3);
    for (int i = 0; i < OPTIONS::kUvBlockCount; ++i)
        for (uint8_t b : read.UvBlock(i)->StretchMode.header) EXPECT_EQ(b, 0) << i;
}

TEST(OptionsRecord, FileBytesTakeTheDefaultForAnInvalidViewportScale)
{
    struct Case {
        double stored, read;
    };
    // The limits 1 and 1e7 themselves are accepted; values just outside them, zero, a negative and
    // an infinite value fall back to the default. NaN needs its own case, because ordered
    // comparisons with it are false: a check written as x < 1 || x > 1e7 would let it through.
    const Case cases[] = {
        {500.0, 500.0},
        {1.0, 1.0},
        {1e7, 1e7},
        {0.999, 997.6312},
        {1.0000001e7, 997.6312},
        {0.0, 997.6312},
        {-500.0, 997.6312},
        {std::numeric_limits<double>::infinity(), 997.6312},
        {std::numeric_limits<double>::quiet_NaN(), 997.6312},
    };
    for (const Case& c : cases) {
        OPTIONS written;
        written.viewportScale = c.stored;
        written.randomSeed = 77;
        OPTIONS read;
        // The temporary image lives until the end of the full expression, so its pointer stays
        // valid during the call.
        read.ReadFileBytes(Image(written).data());
        EXPECT_EQ(read.viewportScale, c.read) << c.stored;
        // A rejected scale does not discard the record: the seed from the same bytes is still
        // read.
        EXPECT_EQ(read.randomSeed, 77);
    }
    EXPECT_EQ(OPTIONS().viewportScale, 997.6312);
}

TEST(OptionsRecord, HostWordsBeforeSaving)
{
    OPTIONS r;
    r.RefreshBeforeSave();  // no host function: nothing changes
    EXPECT_EQ(r.hostProductInfo, 0);
    EXPECT_EQ(r.hostLocaleInfo, 1033);
    TestSetGlobals(42, 1031);
    r.RefreshBeforeSave();
    // The set values live outside the record; clearing them before the checks keeps them from
    // reaching later tests.
    TestClearGlobals();
    EXPECT_EQ(r.hostProductInfo, 42);
    EXPECT_EQ(r.hostLocaleInfo, 1031);
}

}  // namespace
