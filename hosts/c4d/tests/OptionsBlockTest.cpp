// The options record of this build with the tree: its layout, the load table over the record and
// tree files, save and load again, a refused save, the library folder and the wall's UV set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/cell/values/IntCell.h"
#include "core/foundation/Log.h"
#include "core/foundation/SafeSave.h"
#include "core/foundation/SysIO.h"
#include "core/library/PluginDesc.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/options/OptionsRecord.h"
#include "hosts/c4d/C4Options.h"
#include "hosts/c4d/C4dSysIO.h"
#include "standins/c4d/C4dHost.h"
#include "testing/host/BlockBytes.h"
#include "testing/host/TestSysIO.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Goes through WriteFileBytes into a buffer of kFileBytes, so the comparisons see the image a file
// would hold and not the struct as it lies in memory.
Bytes RecordBytes(const s_C4Options& r)
{
    Bytes b(s_C4Options::kFileBytes);
    r.WriteFileBytes(b.data());
    return b;
}

// Two trees count as equal in these tests when their exports match byte for byte. A failed export
// is recorded by EXPECT_TRUE, but the bytes written so far are still returned.
Bytes TreeBytes(const HCell& tree)
{
    MemBlock block;
    MemBlockWriter writer(block);
    EXPECT_TRUE(tree.Export(writer, false));
    return BlockBytes(block);
}

// Writes straight into the cell of the item. The static_cast has no run-time check, so
// kSketchColor must stay an IntCell.
void SetSketchColor(Opt& opt, int value) { *static_cast<IntCell*>(opt.Item(Opt::kSketchColor))->IntM() = value; }

// A record as a version 5.2 writer left it: every field set, the UV sets' unused bytes too.
s_C4Options Record52()
{
    s_C4Options r;
    r.version = 5.2;
    r.reserved0 = 1.5;
    r.reserved1 = -2.25;
    // Gives the bytes A0 to A7, each different, so a shifted or partial copy of this stretch shows
    // up in a comparison.
    for (int i = 0; i < 8; ++i) r.unused[i] = uint8_t(0xA0 + i);
    EXPECT_TRUE(r.SetLibraryFolder("/lib/shapes"));
    for (int k = 0; k < s_C4Options::kUvSets; ++k) {
        st_UV_OPTIONS& uv = r.uv[k];
        uv.Active = 1;
        uv.RealWorld = k & 1;
        // A load clears these eight bytes. They are filled here so that the tests can tell a
        // cleared header from one that was zero already.
        std::memset(uv.StretchMode.header, 0x5A, 8);
        uv.StretchMode.SetValue(k);
        // The values differ from set to set (SizeU 1, 2, 3, 4 and SizeV 2, 3, 4, 5), so sets
        // stored in the wrong order would not compare equal.
        uv.SizeU = 1.0 + k;
        uv.SizeV = 2.0 + k;
        uv.Ratio = 0.5;
    }
    return r;
}

// The record at its creation values with the running version.
Bytes Fresh551()
{
    s_C4Options r;
    r.version = 5.51;
    return RecordBytes(r);
}

// The version is the first field of the file image, a double in bytes 0 to 7. Patching it there
// also allows a NaN without building another record.
void PutVersion(Bytes& b, double v) { std::memcpy(b.data(), &v, 8); }

// Bytes 8 to 15 of each UV set carry nothing: they are left out of a comparison.
Bytes WithoutUvHeaders(Bytes b)
{
    // The sets start at byte 296 and lie 48 bytes apart. For k = 2 the cleared range is 296 + 96 +
    // 8 = 400 up to 407.
    for (int k = 0; k < s_C4Options::kUvSets; ++k) std::memset(b.data() + 296 + 48 * k + 8, 0, 8);
    return b;
}

// A temporary HOME with the plug-in's services and this build's record installed.
class C4dOptionsFiles : public ::testing::Test {
protected:
    // The call that empties the hooks also returns those in force, and it has to come before
    // InstallC4Options puts in this build's own. Otherwise TearDown would have nothing earlier to
    // restore.
    void SetUp() override
    {
        m_previousFactory = SetSysIOFactory(&MakeC4dSysIO);
        sys.SetObj(MakeC4dSysIO());
        m_previousHooks = SetOptionsRecordHooks(OptionsRecordHooks());
        InstallC4Options();
        m_folder = m_home / "Library/Preferences/Ostrafen/Cinema 4D/ver5.5";
        m_record = m_folder + "/options.cfg";
        m_tree = m_record + "g";
        // The log of this test (a start-up before may have named another).
        g_log_path.SetString((m_home / "kaldo.log").c_str());
    }
    // The tree and the record are released while this build's hooks are still installed, because
    // the hooks decide which record the options_record calls work on. The reset of options covers
    // the test that makes that record by taking the hooks out.
    void TearDown() override
    {
        g_opt.ResetObj();
        options_record::Free();
        options.ResetObj();
        SetOptionsRecordHooks(m_previousHooks);
        sys.ResetObj();
        SetSysIOFactory(m_previousFactory);
        g_log_path.SetString("");
    }
    // The start-up's steps for the options: the record in force and the tree made, then loaded.
    bool MakeAndLoad()
    {
        // The record and the tree must both exist before Load, which fills them in place. Objects
        // from an earlier round are to be freed by the caller first.
        options_record::Make();
        g_opt.SetObj(new Opt());
        return options_record::Load();
    }
    // Creates the folder on demand, since the load table removes it before each case. A failed
    // ASSERT leaves only this helper, so the calling test goes on.
    void WriteFile(const std::string& path, const Bytes& bytes)
    {
        std::filesystem::create_directories(m_folder);
        ASSERT_TRUE(WriteTestFile(path, std::string(bytes.begin(), bytes.end())));
    }
    Bytes FileBytes(const std::string& path)
    {
        const std::string s = ReadTestFile(path);
        return Bytes(s.begin(), s.end());
    }
    // Returns the whole log. Tests take its size before a step and look only at what was added
    // after it.
    std::string Log() { return ReadTestFile(g_log_path.Text()); }

    TempHome m_home;
    C4dHost m_host;
    SysIOFactory m_previousFactory = nullptr;
    OptionsRecordHooks m_previousHooks;
    std::string m_folder, m_record, m_tree;
};

}  // namespace

// The image is 296 bytes plus four UV sets of 48, together 488. Everything is zero at creation
// except StretchMode, whose -1 reads as four FF bytes at 16 to 19 of each set, for example bytes
// 312 to 315 for the first.
TEST(C4dOptionsRecord, CreationValuesAndLayout)
{
    const s_C4Options r;
    const Bytes b = RecordBytes(r);
    ASSERT_EQ(b.size(), 488u);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const bool stretch = i >= 296 && (i - 296) % 48 >= 16 && (i - 296) % 48 < 20;
        EXPECT_EQ(b[i], stretch ? 0xFF : 0) << i;
    }
    for (const st_UV_OPTIONS& uv : r.uv) EXPECT_EQ(uv.StretchMode.Value(), -1);
    EXPECT_EQ(std::string(r.LibraryFolder().Text()), "");
}

// Crosses eight states of the record file with four of the tree file, because a fault in one file
// must not change what is taken from the other.
TEST_F(C4dOptionsFiles, LoadTableOverRecordAndTreeFiles)
{
    const Bytes record52 = RecordBytes(Record52());
    Bytes expected52 = record52;
    // A whole record is taken over with two differences: the version becomes the running 5.51, and
    // the UV header bytes are cleared.
    PutVersion(expected52, 5.51);
    for (int k = 0; k < s_C4Options::kUvSets; ++k) std::memset(expected52.data() + 296 + 48 * k + 8, 0, 8);

    Bytes shortExpected = Fresh551();
    // From a file shorter than 488 bytes only bytes 8 to 31 are taken, and only if all of them are
    // there. The 100-byte file therefore gives the same result as the 32-byte one, with no part of
    // its folder text, and the 20-byte file gives nothing.
    std::memcpy(shortExpected.data() + 8, record52.data() + 8, 24);
    Bytes nanRecord = record52;
    PutVersion(nanRecord, std::numeric_limits<double>::quiet_NaN());
    Bytes longRecord = record52;
    // The 512 bytes past the record's end must be ignored.
    longRecord.resize(1000, 0x77);

    struct RecordCase {
        const char* name;
        bool present;
        Bytes file;
        Bytes expected;
        // True when the file holds at least the full 488 bytes. It is the record's part in the
        // expected result of Load.
        bool whole;
    } const records[] = {
        {"no file", false, {}, Fresh551(), false},
        {"488 bytes of 5.2", true, record52, expected52, true},
        {"100 bytes", true, Bytes(record52.begin(), record52.begin() + 100), shortExpected, false},
        {"32 bytes", true, Bytes(record52.begin(), record52.begin() + 32), shortExpected, false},
        {"20 bytes", true, Bytes(record52.begin(), record52.begin() + 20), Fresh551(), false},
        {"empty", true, {}, Fresh551(), false},
        {"NaN version", true, nanRecord, expected52, true},
        {"1000 bytes", true, longRecord, expected52, true},
    };

    Opt valued;
    SetSketchColor(valued, 5);
    valued.SetPresetPath("/presets");
    const Bytes validTree = TreeBytes(valued);
    const Bytes defaultTree = TreeBytes(Opt());
    enum TreeKind { kMissing, kEmpty, kDamaged, kValid };
    for (const RecordCase& rc : records)
        for (TreeKind tree : {kMissing, kEmpty, kDamaged, kValid}) {
            SCOPED_TRACE(testing::Message() << rc.name << ", tree " << int(tree));
            // Each combination starts with no files, so nothing written for the previous one is
            // picked up.
            std::filesystem::remove_all(m_folder);
            if (rc.present) WriteFile(m_record, rc.file);
            if (tree == kEmpty) WriteFile(m_tree, {});
            if (tree == kDamaged) WriteFile(m_tree, Bytes(64, 0xEE));
            if (tree == kValid) WriteFile(m_tree, validTree);
            const std::size_t logBefore = Log().size();

            const bool loaded = MakeAndLoad();
            ASSERT_NE(c4_options.Obj(), nullptr);
            EXPECT_EQ(options.Obj(), nullptr);  // the LightWave record is not made here
            EXPECT_EQ(RecordBytes(*c4_options), rc.expected);
            EXPECT_EQ(c4_options->version, 5.51);
            EXPECT_EQ(TreeBytes(*g_opt), tree == kValid ? validTree : defaultTree);
            // A missing or empty tree file is an ordinary start and logs nothing. Only a damaged
            // one adds to the log.
            EXPECT_EQ(Log().size() > logBefore, tree == kDamaged);
            // A damaged tree file also makes Load return true, although the tree keeps its default
            // values. The result is false only when the record is not whole and the tree file is
            // missing or empty.
            EXPECT_EQ(loaded, rc.whole || tree == kValid || tree == kDamaged);
            g_opt.ResetObj();
            options_record::Free();
        }
}

TEST_F(C4dOptionsFiles, SaveThenLoadGivesTheSameRecordAndTree)
{
    // A fresh record saved: its bytes as a Python reader sees them.
    ASSERT_FALSE(MakeAndLoad());
    ASSERT_EQ(options_record::Save(), 1);
    ASSERT_EQ(FileBytes(m_record).size(), 488u);
    // The script reads the file with explicit little-endian formats and offsets, so the layout is
    // checked independently of the C++ struct. A failed assert gives a non-zero exit status, which
    // std::system passes on.
    const std::string script = m_home / "check.py";
    ASSERT_TRUE(WriteTestFile(script,
                              "import struct, sys\n"
                              "b = open(sys.argv[1], 'rb').read()\n"
                              "assert len(b) == 488, len(b)\n"
                              "assert struct.unpack('<d', b[0:8])[0] == 5.51\n"
                              "for k in range(4):\n"
                              "    assert struct.unpack('<i', b[296 + 48 * k + 16:296 + 48 * k + 20])[0] == -1\n"));
    EXPECT_EQ(std::system(("python3 '" + script + "' '" + m_record + "'").c_str()), 0);

    // A record with every field set and a tree with values: saved and loaded back.
    *c4_options = Record52();
    // Record52 carries 5.2, while a load sets the running version. Without this line the
    // comparison after loading would differ in the first eight bytes.
    c4_options->version = 5.51;
    SetSketchColor(*g_opt, 9);
    g_opt->SetPresetPath("/presets");
    ASSERT_EQ(options_record::Save(), 1);
    const Bytes record = RecordBytes(*c4_options);
    const Bytes tree = TreeBytes(*g_opt);
    // The file still holds the 5A header bytes, since saving writes them as they are. Loading
    // clears them, which is why the comparison after the reload leaves them out.
    EXPECT_EQ(FileBytes(m_record), record);
    EXPECT_FALSE(std::filesystem::exists(m_record + ".tmp"));
    g_opt.ResetObj();
    options_record::Free();
    EXPECT_TRUE(MakeAndLoad());
    EXPECT_EQ(WithoutUvHeaders(RecordBytes(*c4_options)), WithoutUvHeaders(record));
    EXPECT_EQ(TreeBytes(*g_opt), tree);
    EXPECT_STREQ(g_opt->PresetPath(), "/presets");
}

TEST_F(C4dOptionsFiles, ARefusedSaveKeepsBothOldFiles)
{
    MakeAndLoad();
    ASSERT_EQ(options_record::Save(), 1);
    const std::string oldRecord = ReadTestFile(m_record);
    const std::string oldTree = ReadTestFile(m_tree);
    // Both the record and the tree are changed, so replacing either of the two files would be
    // noticed.
    ASSERT_TRUE(c4_options->SetLibraryFolder("/changed"));
    SetSketchColor(*g_opt, 3);
    // The second file's sync fails: nothing is renamed.
    static int s_syncs;
    // The counter is static because a lambda without captures is needed for the function pointer.
    // It is reset here since it keeps its value when the test is repeated in one process.
    s_syncs = 0;
    // The first sync succeeds and those from the second on fail, so the refusal comes when one new
    // file has already been synced.
    const SafeSave::SyncFunction previous = SafeSave::SetSyncFunction([](int) { return ++s_syncs >= 2 ? -1 : 0; });
    EXPECT_EQ(options_record::Save(), 0);
    SafeSave::SetSyncFunction(previous);
    EXPECT_GE(s_syncs, 2);
    EXPECT_EQ(ReadTestFile(m_record), oldRecord);
    EXPECT_EQ(ReadTestFile(m_tree), oldTree);
    EXPECT_FALSE(std::filesystem::exists(m_record + ".tmp"));
    EXPECT_FALSE(std::filesystem::exists(m_tree + ".tmp"));
}

TEST_F(C4dOptionsFiles, TheLibraryFolderGoesIntoThisRecord)
{
    MakeAndLoad();
    m_host.fileAnswers = {String("/x/y")};
    EXPECT_TRUE(g_opt->SetLibPath());
    EXPECT_EQ(std::string(c4_options->libraryFolder), "/x/y");
    // Five bytes are compared, the four characters and the terminator, at byte 32, where the
    // folder starts in the file image.
    EXPECT_EQ(std::memcmp(RecordBytes(*c4_options).data() + 32, "/x/y", 5), 0);
    EXPECT_STREQ(g_opt->PresetPath(), "/x/y");
    EXPECT_EQ(options.Obj(), nullptr);
    ASSERT_EQ(m_host.fileSelections.size(), 1u);
    EXPECT_EQ(m_host.fileSelections[0].mode, FILESELECT_DIRECTORY);
    ASSERT_EQ(m_host.messages.size(), 1u);

    // 261 bytes do not leave the terminator: refused, both kept.
    const std::size_t logBefore = Log().size();
    m_host.fileAnswers = {String(std::string(261, 'f').c_str())};
    EXPECT_FALSE(g_opt->SetLibPath());
    EXPECT_EQ(std::string(c4_options->libraryFolder), "/x/y");
    EXPECT_STREQ(g_opt->PresetPath(), "/x/y");
    EXPECT_NE(Log().substr(logBefore).find("Shape library folder refused: longer than 260 characters!"),
              std::string::npos);
    // 260 characters is the longest folder accepted, one less than the refused case above.
    m_host.fileAnswers = {String(std::string(260, 'f').c_str())};
    EXPECT_TRUE(g_opt->SetLibPath());
    EXPECT_EQ(c4_options->LibraryFolder().Length(), 260);

    // Without this build's hooks the folder goes into OPTIONS, as in the LightWave build.
    const OptionsRecordHooks mine = SetOptionsRecordHooks(OptionsRecordHooks());
    m_host.fileAnswers = {String("/lw/lib")};
    EXPECT_TRUE(g_opt->SetLibPath());
    ASSERT_NE(options.Obj(), nullptr);
    EXPECT_EQ(std::string(options->LibraryFolder().Text()), "/lw/lib");
    EXPECT_EQ(options_record::WallUV(), &options->wallUV);
    EXPECT_EQ(c4_options->LibraryFolder().Length(), 260);
    // Put back before TearDown, so that its Free works on this build's record again.
    SetOptionsRecordHooks(mine);
}

TEST_F(C4dOptionsFiles, TheWallReadsUvSetZero)
{
    EXPECT_EQ(options_record::WallUV(), nullptr);  // no record yet
    MakeAndLoad();
    ASSERT_NE(c4_options.Obj(), nullptr);
    EXPECT_EQ(options_record::WallUV(), &c4_options->uv[0]);
}

TEST_F(C4dOptionsFiles, TheStartUpMakesLoadsSavesAndFreesThisRecord)
{
    Bytes file = RecordBytes(Record52());
    WriteFile(m_record, file);
    PluginDesc::StartUp();
    ASSERT_NE(c4_options.Obj(), nullptr);
    EXPECT_EQ(options.Obj(), nullptr);
    EXPECT_EQ(std::string(c4_options->LibraryFolder().Text()), "/lib/shapes");
    // Changed after the start-up has loaded the file, so finding 42 in the file later proves that
    // ShutDown saved the record before freeing it.
    c4_options->uv[2].SizeU = 42.0;
    PluginDesc::ShutDown();
    EXPECT_EQ(c4_options.Obj(), nullptr);
    EXPECT_EQ(g_opt.Obj(), nullptr);
    const Bytes saved = FileBytes(m_record);
    ASSERT_EQ(saved.size(), 488u);
    double sizeU = 0;
    // SizeU lies 24 bytes into a set, so for set 2 it is read at 296 + 96 + 24 = 416.
    std::memcpy(&sizeU, saved.data() + 296 + 2 * 48 + 24, 8);
    EXPECT_EQ(sizeU, 42.0);
    EXPECT_TRUE(SysIO::IsFile(m_tree.c_str()));
}
