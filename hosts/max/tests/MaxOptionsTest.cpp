/*
 * Checks how the options are kept on disk as two files, a record of fixed layout and a tree file
 * beside it: their defaults, the rules for loading older, short or damaged records, and saves that
 * fail. The fixture starts each test with an empty user folder, and its Load rebuilds both global
 * holders before reading, as a start-up would. Tests put raw bytes into the folder, load them, and
 * compare the record field by field or as the bytes it would write. The holders and the simulated
 * file failures are global state, so they are reset between steps.
 */
#include "hosts/max/MaxOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "hosts/max/tests/MaxFixture.h"

namespace {

// The same two files in two spellings: these paths are for the test's own file access below its
// root, the Windows ones for the functions under test. The names differ only in the last letter.
const char* const kRecord = "C/Users/me/.Ostrafen/3DS Max/ver5.5/options.cfg";
const char* const kTree = "C/Users/me/.Ostrafen/3DS Max/ver5.5/options.cfgg";
const char* const kRecordWin = "C:\\Users\\me\\.Ostrafen\\3DS Max\\ver5.5\\options.cfg";
const char* const kTreeWin = "C:\\Users\\me\\.Ostrafen\\3DS Max\\ver5.5\\options.cfgg";

class MaxOptionsTest : public MaxModuleTest {
protected:
    void SetUp() override
    {
        MaxModuleTest::SetUp();
        RemoveUserFolder();
        Path<char> path;
        // WriteAt opens files but makes no folders, so the tests that write before any save rely
        // on the folder being there after this call.
        ASSERT_TRUE(sys.ObjDefer()->PathToOptionsCfg(path, true));
    }
    void TearDown() override
    {
        g_opt.ResetObj();
        options_record::Free();
        MaxModuleTest::TearDown();
    }
    static void WriteAt(const std::string& rel, const std::string& bytes)
    {
        std::ofstream out(At(rel), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    // As the start-up makes and loads them.
    static bool Load()
    {
        // Both holders are emptied first, so nothing from an earlier load can pass for something
        // read from the file. The result is the record's alone.
        g_opt.ResetObj();
        options_record::Free();
        options_record::Make();
        g_opt.SetObj(new Opt());
        return options_record::Load();
    }
    static std::string Bytes(const st_MOption& r)
    {
        std::string out(st_MOption::kFileBytes, '\0');
        r.WriteFileBytes(reinterpret_cast<unsigned char*>(out.data()));
        return out;
    }
    static double DoubleAt(const std::string& b, std::size_t at)
    {
        double d;
        // Copying the bytes avoids reading a double through a char pointer, which alignment and
        // aliasing rules forbid.
        std::memcpy(&d, b.data() + at, 8);
        return d;
    }
    static int IntAt(const std::string& b, std::size_t at)
    {
        int32_t v;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    }
};

// Offsets of eight-byte places that must be zero in a written file.
constexpr std::size_t kSlots[] = {584, 896, 976, 1048, 1736, 1856};

TEST_F(MaxOptionsTest, NoFilesLoadThenSaveWritesTheDefaults)
{
    // False only says that no record was read; the holders are filled with defaults all the same,
    // so the save that follows works.
    EXPECT_FALSE(Load());
    ASSERT_EQ(options_record::Save(), 1);
    const std::string rec = ReadAt(kRecord);
    ASSERT_EQ(rec.size(), 1920u);
    // The eight bytes are 5.51 as a little-endian double. The length is passed explicitly, so the
    // string is built from a byte count and not by looking for a terminator.
    EXPECT_EQ(rec.substr(0, 8), std::string("\x0a\xd7\xa3\x70\x3d\x0a\x16\x40", 8));
    EXPECT_EQ(rec[32], 0);
    EXPECT_EQ(rec[33], 0);
    for (std::size_t at : kSlots) EXPECT_EQ(rec.substr(at, 8), std::string(8, '\0')) << at;
    EXPECT_GT(ReadAt(kTree).size(), 0u);
    MemBlock block;
    ASSERT_EQ(options_file::ReadTreeFile(kTreeWin, block), options_file::TreeFile::Read);
    Opt back;
    Opt scratch;
    EXPECT_TRUE(options_file::ImportTreeFile(back, scratch, block));

    // Read back with Python's struct, independently of this code.
    const std::string script =
        "import struct,sys\n"
        "b=open(sys.argv[1],'rb').read()\n"
        "assert len(b)==1920\n"
        "assert struct.unpack_from('<d',b,0)[0]==5.51\n"
        "assert b[32:34]==b'\\0\\0'\n"
        "for o in (584,896,976,1048,1736,1856): assert b[o:o+8]==bytes(8),o\n"
        "assert struct.unpack_from('<i',b,1056)[0]==1\n"
        "assert struct.unpack_from('<iiii',b,576)[:2]==(0,0)\n"
        "assert struct.unpack_from('<i',b,592)[0]==-1\n"
        "assert struct.unpack_from('<dd',b,600)==(1.0,1.0)\n"
        "assert struct.unpack_from('<8i',b,708)==(1,1,0,-1,0,0,2,256)\n"
        "assert struct.unpack_from('<ii',b,1912)==(1,2)\n"
        "assert struct.unpack_from('<d',b,1776)[0]==3.0\n"
        "assert len(open(sys.argv[2],'rb').read())>0\n";
    const std::string py = At("check_options.py");
    std::ofstream(py) << script;
    const std::string cmd = "python3 '" + py + "' '" + At(kRecord) + "' '" + At(kTree) + "'";
    // A failing assert ends the script with a non-zero status, which is all this line sees.
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

struct LengthCase {
    std::size_t at;
    // The default in metres. The file holds it divided by the master scale, so 0.2 at a scale of
    // 0.01 is stored as 20.
    double metres;
};
constexpr LengthCase kLengths[] = {{784, 0.2}, {800, -0.1}, {848, 0.1},  {864, 0.5},  {872, 0.2}, {944, 0.3},
                                   {960, 2.0}, {1040, 0.2}, {1328, 0.5}, {1360, 0.2}, {1776, 3.0}};

TEST_F(MaxOptionsTest, LengthsFollowTheMasterScaleWhenTheDefaultsAreApplied)
{
    for (double scale : {0.01, 1.0}) {
        maxsim::SetMasterScale(scale);
        // The record is built after the scale is set, because the defaults are converted when it
        // is constructed.
        const std::string b = Bytes(st_MOption());
        for (const LengthCase& c : kLengths) EXPECT_DOUBLE_EQ(DoubleAt(b, c.at), c.metres / scale) << c.at;
    }
    maxsim::SetMasterScale(0.01);
    const std::string b = Bytes(st_MOption());
    EXPECT_DOUBLE_EQ(DoubleAt(b, 784), 20.0);
    EXPECT_DOUBLE_EQ(DoubleAt(b, 800), -10.0);
    EXPECT_DOUBLE_EQ(DoubleAt(b, 1776), 300.0);
    EXPECT_DOUBLE_EQ(DoubleAt(b, 960), 200.0);
}

TEST_F(MaxOptionsTest, BlocksAndTheWallSet)
{
    st_MOption r;
    const int b644[8] = {1, -1, 0, 2, 0, 0, 1, 256};
    const int b708[8] = {1, 1, 0, -1, 0, 0, 2, 256};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(r.block644.w[i], b644[i]) << i;
        EXPECT_EQ(r.block708.w[i], b708[i]) << i;
    }
    // Form B keeps w2, w4 and w5.
    st_MOptionBlock b{{9, 9, 7, 9, 8, 6, 9, 9}};
    // The argument lands in w3, and w0, w1, w6 and w7 get fixed values. Of the starting numbers
    // only the 7, 8 and 6 survive.
    b.FormB(5);
    const int formB[8] = {1, -1, 7, 5, 8, 6, 1, 256};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(b.w[i], formB[i]) << i;
    EXPECT_EQ(r.wall_uv.Active, 0);
    EXPECT_EQ(r.wall_uv.RealWorld, 0);
    EXPECT_EQ(r.wall_uv.SizeU, 1.0);
    EXPECT_EQ(r.wall_uv.SizeV, 1.0);
    EXPECT_EQ(r.wall_uv.StretchMode.Value(), -1);
    EXPECT_EQ(r.wall_uv.Ratio, 0.0);
    EXPECT_EQ(r.uv888.StretchMode.Value(), 0);
    EXPECT_EQ(r.uv888.Ratio, 1.0);
    EXPECT_EQ(r.TRectMode(), 1);
    EXPECT_EQ(r.version, 0.0);
    EXPECT_EQ(r.lib_path[0], 0);
    // The wall's UV set and the library folder through the record hooks.
    options_record::Make();
    // The hook gives the address inside the live record and not a copy, so a change made through
    // it reaches the next save.
    EXPECT_EQ(options_record::WallUV(), &max_options->wall_uv);
    EXPECT_TRUE(options_record::SetLibraryFolder("C:\\Lib\xC3\xA4"));
    EXPECT_STREQ(max_options->LibPath().Text(), "C:\\Lib\xC3\xA4");
    // The path comes in as UTF-8 and is kept as UTF-16: "C:\Lib" fills units 0 to 5 and the two
    // bytes C3 A4 become the single unit 6.
    EXPECT_EQ(max_options->lib_path[6], u'\u00e4');
    EXPECT_TRUE(options_record::SetLibraryFolder(std::string(260, 'a').c_str()));
    // The field has 261 units, one of them for the terminator, so 260 characters fit and 261 are
    // refused. A refusal, also of bytes that are not UTF-8, leaves the earlier path in place.
    EXPECT_FALSE(options_record::SetLibraryFolder(std::string(261, 'b').c_str()));
    EXPECT_FALSE(options_record::SetLibraryFolder("\xff"));
    EXPECT_EQ(max_options->LibPath().Length(), 260);
}

TEST_F(MaxOptionsTest, LoadRules)
{
    // A file of version 5.5: lib_path kept, every default back, version 5.51.
    st_MOption old;
    old.version = 5.5;
    ASSERT_TRUE(old.SetLibPath("C:\\Lib"));
    old.length784 = 99.0;
    old.block708.w[1] = 42;
    old.int1896 = 7;
    WriteAt(kRecord, Bytes(old));
    EXPECT_TRUE(Load());
    EXPECT_EQ(max_options->version, 5.51);
    EXPECT_STREQ(max_options->LibPath().Text(), "C:\\Lib");
    EXPECT_EQ(max_options->length784, 0.2);
    EXPECT_EQ(max_options->block708.w[1], 1);
    EXPECT_EQ(max_options->int1896, 2);

    // 10 bytes: header cleared, defaults.
    WriteAt(kRecord, std::string(10, '\x55'));
    EXPECT_FALSE(Load());
    EXPECT_EQ(max_options->version, 5.51);
    // Bytes 8 and 9 of the file were 0x55, so the zeros show that the partial header was cleared
    // and not kept.
    EXPECT_EQ(Bytes(*max_options).substr(8, 16), std::string(16, '\0'));
    EXPECT_EQ(max_options->length1776, 3.0);

    // 100 bytes: the first bytes stay where no default covers them, unit 260 zero.
    std::string hundred(100, '\0');
    // Neighbouring bytes differ, so a block read to a slightly wrong offset would not match.
    for (int i = 0; i < 100; ++i) hundred[std::size_t(i)] = char(0x41 + i % 20);
    WriteAt(kRecord, hundred);
    EXPECT_FALSE(Load());
    const std::string b = Bytes(*max_options);
    EXPECT_EQ(b.substr(8, 92), hundred.substr(8, 92));
    EXPECT_EQ(max_options->version, 5.51);
    EXPECT_EQ(max_options->lib_path[260], 0);
    EXPECT_EQ(max_options->length784, 0.2);

    // A full file without a zero in lib_path, NaN version: loaded unchanged but for the version.
    st_MOption full;
    // NaN is not less than any number, and this record is not treated as an old one: length784
    // keeps its 77 and only the version is replaced.
    full.version = std::nan("");
    for (char16_t& u : full.lib_path) u = u'x';
    full.length784 = 77.0;
    full.ints1912[1] = 9;
    std::memset(full.unset824, 0x33, sizeof full.unset824);
    const std::string fullBytes = Bytes(full);
    WriteAt(kRecord, fullBytes);
    EXPECT_TRUE(Load());
    std::string got = Bytes(*max_options);
    EXPECT_EQ(max_options->version, 5.51);
    EXPECT_EQ(max_options->lib_path[260], 0);
    EXPECT_EQ(max_options->LibPath().Length(), 260);
    EXPECT_EQ(max_options->length784, 77.0);
    // Leaves out the version in bytes 0 to 7 and the last path unit in bytes 552 and 553, which
    // loading sets to zero. Everything around them must come back unchanged.
    EXPECT_EQ(got.substr(8, 32 + 520 - 8), fullBytes.substr(8, 32 + 520 - 8));
    EXPECT_EQ(got.substr(554), fullBytes.substr(554));

    // A written file read back equals the record byte for byte.
    ASSERT_EQ(options_record::Save(), 1);
    const std::string saved = ReadAt(kRecord);
    EXPECT_EQ(saved, got);
    EXPECT_TRUE(Load());
    EXPECT_EQ(Bytes(*max_options), saved);

    // A stretch mode outside the cell's values reads -1.
    st_MOption bad;
    // With an older version the defaults would replace the stretch mode, and the check of the
    // value 44 would prove nothing.
    bad.version = 5.51;
    bad.uv968.StretchMode.SetValue(44);
    WriteAt(kRecord, Bytes(bad));
    EXPECT_TRUE(Load());
    EXPECT_EQ(max_options->uv968.StretchMode.Value(), -1);
}

TEST_F(MaxOptionsTest, FailedSavesKeepTheOldFiles)
{
    // An empty holder: false, nothing written.
    EXPECT_EQ(SaveOptions(max_options, g_opt), 0);
    EXPECT_FALSE(std::filesystem::exists(At(kRecord)));
    EXPECT_FALSE(Load());
    ASSERT_EQ(options_record::Save(), 1);
    const std::string oldRecord = ReadAt(kRecord), oldTree = ReadAt(kTree);
    // Makes the record in memory differ from the file, so a save that wrongly went through would
    // be seen in the bytes.
    max_options->length784 = 1234.0;
    // The tree file held open by another program.
    win32_standin::LockPath(kTreeWin);
    EXPECT_EQ(options_record::Save(), 0);
    // Only the tree file is locked, yet the record must stay old too: the two files change
    // together or not at all.
    EXPECT_EQ(ReadAt(kRecord), oldRecord);
    EXPECT_EQ(ReadAt(kTree), oldTree);
    win32_standin::Reset();
    // The record's write refused: the tree file untouched.
    win32_standin::RefusePathFor(win32_standin::RefuseWrite, kRecordWin);
    // The temporary name is refused as well, so the record can be written neither directly nor by
    // way of a temporary file.
    win32_standin::RefusePathFor(win32_standin::RefuseWrite, (std::string(kRecordWin) + ".tmp").c_str());
    EXPECT_EQ(options_record::Save(), 0);
    EXPECT_EQ(ReadAt(kRecord), oldRecord);
    EXPECT_EQ(ReadAt(kTree), oldTree);
    win32_standin::Reset();
    EXPECT_EQ(options_record::Save(), 1);
    // The same save succeeds once the refusals are lifted, so the failures left the changed record
    // in memory intact.
    EXPECT_NE(ReadAt(kRecord), oldRecord);
}

TEST_F(MaxOptionsTest, StartUpAndShutDownKeepTheRecord)
{
    LibInitialize();
    ASSERT_NE(max_options.Obj(), nullptr);
    EXPECT_EQ(max_options->version, 5.51);
    LibShutdown();
    EXPECT_EQ(max_options.Obj(), nullptr);
    // The user folder was emptied beforehand, so these files can only come from the start-up and
    // shut-down; the record is saved before its holder is emptied.
    EXPECT_EQ(ReadAt(kRecord).size(), 1920u);
    EXPECT_GT(ReadAt(kTree).size(), 0u);
}

}  // namespace
