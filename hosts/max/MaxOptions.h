// st_MOption: the options record of the 3ds Max build, in max_options beside the tree g_opt. Its
// bytes are the record file "options.cfg", so the layout is a file format: 1920 bytes,
// little-endian, every offset fixed (checked below). It is plain data, read and written only
// through a byte buffer. The build reads three fields: the version, the library folder lib_path
// (261 UTF-16 units) and the wall's UV set wall_uv; the rest are settings of older tools carried
// from file to file with their defaults. Fields named after their offset have no other meaning
// here.
//
// Creation: every byte zero, the construction values (stretch modes and ec_TRectMode -1, the
// blocks' w1 and w3 -1 and w7 256), then DefaultOptions(). Lengths of the defaults are metres
// divided by the master scale at the moment they are applied.
//
// Reading a file: 1920 bytes or more, the first 1920 are taken; fewer, the bytes there are
// taken, a file shorter than 32 bytes has its header cleared, then the defaults. The enumeration
// slots' headers are never read (zero in memory and in the file), a stretch mode outside -1 to 5
// reads -1, and unit 260 of lib_path is always 0 after a read. A version other than 5.51 resets
// the defaults (lib_path kept); a stored NaN counts as equal; the version is 5.51 after a load.
#pragma once

#include "core/foundation/DynamicString.h"
#include "core/foundation/SObject.h"
#include "core/options/Options.h"
#include "core/options/OptionsRecord.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// A legacy setting block: eight words. Construction sets w1 = w3 = -1 and w7 = 256.
struct st_MOptionBlock {
    int32_t w[8] = {};

    void Construct();
    // {1, v, 0, -1, 0, 0, 2, 256}
    void FormA(int v);
    // w0 1, w1 -1, w3 v, w6 1, w7 256; w2, w4, w5 unchanged.
    void FormB(int v);
};

struct axis_block {
    int32_t flags[3];
    int32_t ints12[3];
    double doubles24[3];
    int32_t ints48[3];
    st_MOptionBlock blocks60[3];
    st_MOptionBlock blocks156[3];
    int32_t int252;
    int32_t int256;
    int32_t int260;
    double length264;
};

struct pair_block {
    int32_t int0;
    int32_t int4;
    st_MOptionBlock first;
    st_MOptionBlock second;
};

struct st_MOption {
    st_MOption();

    static constexpr std::size_t kFileBytes = 1920;
    static constexpr std::size_t kHeaderBytes = 32;
    static constexpr int kLibPathUnits = 261;

    // The version and the 16 bytes after it 0.
    void ResetHeader();
    // Every default from offset 556 on; version, the reserved words and lib_path stay.
    void DefaultOptions();
    void RefreshBeforeSave() {}
    // The rules above: kFileBytes of data; got (< kFileBytes) bytes of data, then the defaults.
    void ReadFileBytes(const unsigned char* data);
    void ReadPartialFileBytes(const unsigned char* data, std::size_t got);
    void WriteFileBytes(unsigned char* out) const;
    bool SameVersion(double running) const { return std::isnan(version) || version == running; }

    // lib_path as UTF-8, up to its first zero unit; lone surrogates become U+FFFD.
    DynamicString<char> LibPath() const;
    // A folder of at most 260 UTF-16 units; false, with lib_path unchanged, for a longer one, null
    // or one that is not UTF-8.
    bool SetLibPath(const char* utf8);

    // The enumeration values, read through the slots.
    int TRectMode() const { return ec_TRectMode.Value(); }

    double version;
    uint8_t reserved8[16];
    uint8_t unset24[8];
    char16_t lib_path[kLibPathUnits];
    uint8_t pad554[2];
    int32_t int556;
    int32_t int560;
    uint8_t unset564[4];
    double double568;
    st_UV_OPTIONS wall_uv;
    int32_t ints624[5];
    st_MOptionBlock block644;
    st_MOptionBlock block676;
    st_MOptionBlock block708;
    st_MOptionBlock block740;
    int32_t ints772[3];
    double length784;
    int32_t ints792[2];
    double length800;
    int32_t ints808[2];
    double double816;
    uint8_t unset824[8];
    double double832;
    int32_t int840;
    uint8_t unset844[4];
    double length848;
    int32_t int856;
    uint8_t unset860[4];
    double length864;
    double length872;
    int32_t int880;
    uint8_t unset884[4];
    st_UV_OPTIONS uv888;
    int32_t int936;
    uint8_t unset940[4];
    double length944;
    int32_t int952;
    uint8_t unset956[4];
    double length960;
    st_UV_OPTIONS uv968;
    int32_t int1016;
    uint8_t unset1020[4];
    double double1024;
    int32_t ints1032[2];
    double length1040;
    st_ENUM_SLOT ec_TRectMode;
    axis_block axis;
    double doubles1336[2];
    int32_t ints1352[2];
    double length1360;
    st_MOptionBlock blocks1368[3];
    st_MOptionBlock blocks1464[3];
    st_MOptionBlock block1560;
    st_MOptionBlock block1592;
    pair_block pair;
    int32_t ints1696[2];
    double double1704;
    int32_t ints1712[4];
    st_UV_OPTIONS uv1728;
    double length1776;
    int32_t int1784;
    uint8_t unset1788[4];
    int32_t int1792;
    uint8_t unset1796[4];
    int32_t ints1800[3];
    st_MOptionBlock block1812;
    uint8_t pad1844[4];
    st_UV_OPTIONS uv1848;
    int32_t int1896;
    uint8_t unset1900[4];
    double double1904;
    int32_t ints1912[2];
};

static_assert(std::is_trivially_copyable_v<st_MOption> && std::is_standard_layout_v<st_MOption>);
static_assert(sizeof(st_MOption) == 1920 && alignof(st_MOption) == 8);
static_assert(sizeof(st_UV_OPTIONS) == 48 && sizeof(st_MOptionBlock) == 32);
static_assert(sizeof(axis_block) == 272 && sizeof(pair_block) == 72);
static_assert(offsetof(axis_block, ints12) == 12 && offsetof(axis_block, doubles24) == 24);
static_assert(offsetof(axis_block, ints48) == 48 && offsetof(axis_block, blocks60) == 60);
static_assert(offsetof(axis_block, blocks156) == 156 && offsetof(axis_block, int252) == 252);
static_assert(offsetof(axis_block, int256) == 256 && offsetof(axis_block, int260) == 260);
static_assert(offsetof(axis_block, length264) == 264);
static_assert(offsetof(pair_block, int4) == 4 && offsetof(pair_block, first) == 8);
static_assert(offsetof(pair_block, second) == 40);
static_assert(offsetof(st_MOption, version) == 0 && offsetof(st_MOption, reserved8) == 8);
static_assert(offsetof(st_MOption, unset24) == 24 && offsetof(st_MOption, lib_path) == 32);
static_assert(offsetof(st_MOption, pad554) == 554 && offsetof(st_MOption, int556) == 556);
static_assert(offsetof(st_MOption, int560) == 560 && offsetof(st_MOption, unset564) == 564);
static_assert(offsetof(st_MOption, double568) == 568 && offsetof(st_MOption, wall_uv) == 576);
static_assert(offsetof(st_MOption, wall_uv) + offsetof(st_UV_OPTIONS, StretchMode) == 584);
static_assert(offsetof(st_MOption, ints624) == 624 && offsetof(st_MOption, block644) == 644);
static_assert(offsetof(st_MOption, block676) == 676 && offsetof(st_MOption, block708) == 708);
static_assert(offsetof(st_MOption, block740) == 740 && offsetof(st_MOption, ints772) == 772);
static_assert(offsetof(st_MOption, length784) == 784 && offsetof(st_MOption, ints792) == 792);
static_assert(offsetof(st_MOption, length800) == 800 && offsetof(st_MOption, ints808) == 808);
static_assert(offsetof(st_MOption, double816) == 816 && offsetof(st_MOption, unset824) == 824);
static_assert(offsetof(st_MOption, double832) == 832 && offsetof(st_MOption, int840) == 840);
static_assert(offsetof(st_MOption, length848) == 848 && offsetof(st_MOption, int856) == 856);
static_assert(offsetof(st_MOption, length864) == 864 && offsetof(st_MOption, length872) == 872);
static_assert(offsetof(st_MOption, int880) == 880 && offsetof(st_MOption, uv888) == 888);
static_assert(offsetof(st_MOption, int936) == 936 && offsetof(st_MOption, length944) == 944);
static_assert(offsetof(st_MOption, int952) == 952 && offsetof(st_MOption, length960) == 960);
static_assert(offsetof(st_MOption, uv968) == 968 && offsetof(st_MOption, int1016) == 1016);
static_assert(offsetof(st_MOption, double1024) == 1024 && offsetof(st_MOption, ints1032) == 1032);
static_assert(offsetof(st_MOption, length1040) == 1040 && offsetof(st_MOption, ec_TRectMode) == 1048);
static_assert(offsetof(st_MOption, axis) == 1064 && offsetof(st_MOption, doubles1336) == 1336);
static_assert(offsetof(st_MOption, axis) + offsetof(axis_block, length264) == 1328);
static_assert(offsetof(st_MOption, ints1352) == 1352 && offsetof(st_MOption, length1360) == 1360);
static_assert(offsetof(st_MOption, blocks1368) == 1368 && offsetof(st_MOption, blocks1464) == 1464);
static_assert(offsetof(st_MOption, block1560) == 1560 && offsetof(st_MOption, block1592) == 1592);
static_assert(offsetof(st_MOption, pair) == 1624 && offsetof(st_MOption, ints1696) == 1696);
static_assert(offsetof(st_MOption, double1704) == 1704 && offsetof(st_MOption, ints1712) == 1712);
static_assert(offsetof(st_MOption, uv1728) == 1728 && offsetof(st_MOption, length1776) == 1776);
static_assert(offsetof(st_MOption, int1784) == 1784 && offsetof(st_MOption, int1792) == 1792);
static_assert(offsetof(st_MOption, ints1800) == 1800 && offsetof(st_MOption, block1812) == 1812);
static_assert(offsetof(st_MOption, pad1844) == 1844 && offsetof(st_MOption, uv1848) == 1848);
static_assert(offsetof(st_MOption, int1896) == 1896 && offsetof(st_MOption, double1904) == 1904);
static_assert(offsetof(st_MOption, ints1912) == 1912);

// The record's holder of this build: empty until the start-up makes the record.
extern constinit SObject<st_MOption> max_options;

// Installs st_MOption as the record in force (SetOptionsRecordHooks): made, loaded, saved and
// freed with g_opt, the library folder in lib_path, the wall's UV set wall_uv. Returns the hooks
// it replaced.
OptionsRecordHooks InstallMaxOptions();
