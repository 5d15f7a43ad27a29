// st_MOption: construction, defaults, its file bytes, lib_path; the record's hooks.
#include "hosts/max/MaxOptions.h"

#include <cstring>
#include <new>

#include "core/foundation/TextEncoding.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "hosts/max/MaxText.h"
#include "standins/max/MaxSdk.h"

// Constant initialisation: the holder exists before any dynamic initialiser runs, and it holds no
// record until Make.
constinit SObject<st_MOption> max_options;

// Writes three words only; the others keep what the constructor's memset left, which is zero.
void st_MOptionBlock::Construct()
{
    w[1] = -1;
    w[3] = -1;
    w[7] = 256;
}

void st_MOptionBlock::FormA(int v)
{
    const int32_t words[8] = {1, v, 0, -1, 0, 0, 2, 256};
    std::memcpy(w, words, sizeof w);
}

// Here v lands in w3, where FormA puts it in w1. The three untouched words are 0 in a new record,
// but after a short file they keep what was read.
void st_MOptionBlock::FormB(int v)
{
    w[0] = 1;
    w[1] = -1;
    w[3] = v;
    w[6] = 1;
    w[7] = 256;
}

namespace {

// The stretch-mode slots of the five UV sets.
template <class R>
auto UvSets(R& r)
{
    // A struct because a function cannot return an array. A range-for over its member at keeps the
    // temporary alive for the whole loop.
    struct Sets {
        decltype(&r.wall_uv) at[5];
    };
    return Sets{{&r.wall_uv, &r.uv888, &r.uv968, &r.uv1728, &r.uv1848}};
}

void GeneralUv(st_UV_OPTIONS& uv)
{
    uv.Active = 0;
    uv.RealWorld = 0;
    uv.StretchMode.SetValue(0);
    uv.SizeU = 1.0;
    uv.SizeV = 1.0;
    uv.Ratio = 1.0;
}

// Metres in system units at the master scale of this moment.
double Metres(double m) { return m / GetMasterScale(UNITS_METERS); }

// Nothing checks the length: a list longer than the field would run into the next one.
void SetInts(int32_t* at, std::initializer_list<int32_t> values)
{
    for (int32_t v : values) *at++ = v;
}

}  // namespace

// The memset must come first, since it would wipe the -1 values. It also clears the padding, so
// the bytes later written to file are defined.
st_MOption::st_MOption()
{
    // The unset words are 0 in a record that was never read.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    for (st_UV_OPTIONS* uv : UvSets(*this).at) uv->StretchMode.SetValue(-1);
    for (st_MOptionBlock* b :
         {&block644,         &block676,         &block708,         &block740,          &blocks1368[0],
          &blocks1368[1],    &blocks1368[2],    &blocks1464[0],    &blocks1464[1],     &blocks1464[2],
          &block1560,        &block1592,        &pair.first,       &pair.second,       &block1812,
          &axis.blocks60[0], &axis.blocks60[1], &axis.blocks60[2], &axis.blocks156[0], &axis.blocks156[1],
          &axis.blocks156[2]})
        b->Construct();
    ec_TRectMode.SetValue(-1);
    DefaultOptions();
}

// Bytes 24 to 31 are not touched, so a 28-byte file still leaves its last four bytes there.
void st_MOption::ResetHeader()
{
    version = 0.0;
    std::memset(reserved8, 0, sizeof reserved8);
}

void st_MOption::DefaultOptions()
{
    int556 = 0;
    int560 = 0;
    double568 = 0.0;
    // Not GeneralUv: the wall's StretchMode and Ratio are left alone, so a new record has -1 and
    // 0, and a short file's values survive.
    wall_uv.Active = 0;
    wall_uv.RealWorld = 0;
    wall_uv.SizeU = 1.0;
    wall_uv.SizeV = 1.0;
    SetInts(ints624, {1, 1, 1, 0, 1});
    // In a new record this gives {1, -1, 0, 2, 0, 0, 1, 256}.
    block644.FormB(2);
    block676.FormB(3);
    block708.FormA(1);
    block740.FormA(2);
    SetInts(ints772, {0, 4, 0});
    // With a system unit of one centimetre the scale is 0.01, so 0.2 m is stored as 20. A later
    // change of units does not rescale it.
    length784 = Metres(0.2);
    SetInts(ints792, {0, 4});
    length800 = Metres(-0.1);
    SetInts(ints808, {0, 4});
    double816 = 0.0;
    double832 = 5.0;
    int840 = 0;
    length848 = Metres(0.1);
    int856 = 0;
    length864 = Metres(0.5);
    length872 = Metres(0.2);
    int880 = 0;
    GeneralUv(uv888);
    int936 = 0;
    length944 = Metres(0.3);
    int952 = 2;
    length960 = Metres(2.0);
    GeneralUv(uv968);
    int1016 = 1;
    double1024 = 0.0;
    SetInts(ints1032, {1, 1});
    length1040 = Metres(0.2);
    ec_TRectMode.SetValue(1);

    SetInts(axis.flags, {1, 0, 0});
    SetInts(axis.ints12, {0, 0, 0});
    for (double& d : axis.doubles24) d = 0.0;
    SetInts(axis.ints48, {0, 0, 0});
    for (st_MOptionBlock& b : axis.blocks60) b.FormA(3);
    for (st_MOptionBlock& b : axis.blocks156) b.FormA(4);
    axis.int252 = 0;
    axis.int256 = 0;
    axis.int260 = 1;
    axis.length264 = Metres(0.5);

    doubles1336[0] = doubles1336[1] = 0.0;
    SetInts(ints1352, {0, 0});
    length1360 = Metres(0.2);
    for (st_MOptionBlock& b : blocks1368) b.FormA(3);
    for (st_MOptionBlock& b : blocks1464) b.FormA(4);
    block1560.FormA(5);
    block1592.FormA(6);
    pair.int0 = 0;
    pair.int4 = 0;
    pair.first.FormA(5);
    pair.second.FormA(6);
    SetInts(ints1696, {0, 1});
    double1704 = 0.0;
    SetInts(ints1712, {0, 0, 0, 0});
    GeneralUv(uv1728);
    length1776 = Metres(3.0);
    int1784 = 1;
    int1792 = 1;
    SetInts(ints1800, {0, 6, 0});
    block1812.FormA(10);
    GeneralUv(uv1848);
    int1896 = 2;
    double1904 = 1.0;
    SetInts(ints1912, {1, 2});
}

void st_MOption::ReadPartialFileBytes(const unsigned char* data, std::size_t got)
{
    if (got > kFileBytes) got = kFileBytes;
    // Only the slots' values travel: their headers stay as they are in memory.
    uint8_t headers[6][8];
    // Slot 0 is ec_TRectMode; the loop below fills 1 to 5 with the stretch modes.
    st_ENUM_SLOT* slots[6] = {&ec_TRectMode};
    int k = 1;
    for (st_UV_OPTIONS* uv : UvSets(*this).at) slots[k++] = &uv->StretchMode;
    for (int i = 0; i < 6; ++i) std::memcpy(headers[i], slots[i]->header, 8);
    // Overwrites the slot headers too, hence the copies taken before it. Bytes from got on keep
    // their present values.
    std::memcpy(static_cast<void*>(this), data, got);
    const ec_UVStretchMode cell;
    for (int i = 0; i < 6; ++i) {
        std::memcpy(slots[i]->header, headers[i], 8);
        // i > 0 leaves ec_TRectMode out of the range check, as cell counts stretch modes only.
        if (i > 0 && (slots[i]->value < -1 || slots[i]->value >= cell.Count())) slots[i]->value = -1;
    }
    // Guarantees a terminator even when the file fills all 261 units.
    lib_path[kLibPathUnits - 1] = 0;
    // Only a full-size read keeps all its settings. A 700-byte file keeps its version, lib_path
    // and wall stretch mode, while the defaults replace most of the rest.
    if (got == kFileBytes) return;
    if (got < kHeaderBytes) ResetHeader();
    DefaultOptions();
}

void st_MOption::ReadFileBytes(const unsigned char* data) { ReadPartialFileBytes(data, kFileBytes); }

// out must have room for kFileBytes.
void st_MOption::WriteFileBytes(unsigned char* out) const
{
    std::memcpy(out, static_cast<const void*>(this), kFileBytes);
    // The slots' headers are written as zero.
    std::memset(out + offsetof(st_MOption, ec_TRectMode), 0, 8);
    // These are the offsets of the sets in UvSets, repeated because out is plain bytes; the wall's
    // header is at 576 + 8 = 584. Both lists must change together.
    for (std::size_t at : {std::size_t(576), std::size_t(888), std::size_t(968), std::size_t(1728), std::size_t(1848)})
        std::memset(out + at + offsetof(st_UV_OPTIONS, StretchMode), 0, 8);
}

DynamicString<char> st_MOption::LibPath() const { return Utf8OfUtf16(lib_path, kLibPathUnits); }

bool st_MOption::SetLibPath(const char* utf8)
{
    if (!utf8) return false;
    // Decoded aside so that a refused path leaves lib_path intact; the zero fill supplies the
    // terminator and clears the tail of a longer old path.
    char16_t units[kLibPathUnits] = {};
    std::size_t n = 0;
    bool fits = true;
    const bool valid =
        Utf8ToUtf16Units<char16_t>(reinterpret_cast<const unsigned char*>(utf8), std::strlen(utf8), [&](char16_t u) {
            // Stores at most 260 units; the 261st clears fits.
            if (n + 1 < std::size_t(kLibPathUnits)) units[n++] = u;
            else fits = false;
        });
    if (!valid || !fits) return false;
    std::memcpy(lib_path, units, sizeof lib_path);
    return true;
}

namespace {

// When allocation fails, SetObj receives null instead of an exception being thrown.
void Make() { max_options.SetObj(new (std::nothrow) st_MOption()); }
bool Load() { return LoadOptions(max_options, g_opt); }
int Save() { return SaveOptions(max_options, g_opt); }
void Free() { max_options.ResetObj(); }

bool SetFolder(const char* folder)
{
    st_MOption* record = max_options.ObjDefer();
    return record && record->SetLibPath(folder);
}

// The pointer leads into the record itself, so it must not be used after the record is freed.
st_UV_OPTIONS* WallUV()
{
    st_MOption* record = max_options.Obj();
    return record ? &record->wall_uv : nullptr;
}

}  // namespace

// Only registers the functions; no record is made until the make hook runs.
OptionsRecordHooks InstallMaxOptions()
{
    OptionsRecordHooks hooks;
    hooks.make = &Make;
    hooks.load = &Load;
    hooks.save = &Save;
    hooks.free = &Free;
    hooks.setLibraryFolder = &SetFolder;
    hooks.wallUV = &WallUV;
    return SetOptionsRecordHooks(hooks);
}
