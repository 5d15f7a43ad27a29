#include "core/options/OptionsFile.h"

#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/SafeSave.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "testing/host/BlockBytes.h"
#include "testing/host/TestSysIO.h"
#include "testing/options/TestMaterial.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes TreeBytes(const HCell& tree)
{
    MemBlock block;
    MemBlockWriter writer(block);
    EXPECT_TRUE(tree.Export(writer, false));
    return BlockBytes(block);
}

Bytes RecordBytes(const OPTIONS& r)
{
    Bytes b(OPTIONS::kFileBytes);
    r.WriteFileBytes(b.data());
    return b;
}

std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }
Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

void SetSketchColor(Opt& opt, int value) { *static_cast<IntCell*>(opt.Item(Opt::kSketchColor))->IntM() = value; }
int SketchColor(const Opt& opt) { return static_cast<IntCell*>(opt.Item(Opt::kSketchColor))->Int(); }

// The version text of every tag record ("5.510000" in 16-bit units after its length 8).
Bytes VersionText(const char* text)
{
    Bytes b;
    PutLE<int32_t>(b, 8);
    for (const char* p = text; *p; ++p) PutLE<int16_t>(b, int16_t(*p));
    return b;
}

int ReplaceAll(Bytes& bytes, const Bytes& from, const Bytes& to)
{
    int n = 0;
    for (size_t i = 0; i + from.size() <= bytes.size(); ++i)
        if (std::equal(from.begin(), from.end(), bytes.begin() + long(i))) {
            std::copy(to.begin(), to.end(), bytes.begin() + long(i));
            ++n;
        }
    return n;
}

// A temporary HOME with the live record and tree in their holders, and the files' paths.
class OptionsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        TheTestSysIO().Reset();
        options.Alloc();
        g_opt.SetObj(new Opt());
        m_folder = m_home.Joined("Library/Preferences/Ostrafen/LightWave/ver5.5");
        m_record = m_folder + WithSeparator("/options.cfg");
        m_tree = m_record + "g";
    }
    void TearDown() override { FreeOptions(); }

    bool Load() { return LoadOptions(options, g_opt); }
    int Save() { return SaveOptions(options, g_opt); }
    void WriteFile(const std::string& path, const Bytes& bytes)
    {
        std::filesystem::create_directories(m_folder);
        ASSERT_TRUE(WriteTestFile(path, AsString(bytes)));
    }
    // A tree file from a tree whose sketch colour is 5.
    Bytes SavedTree()
    {
        Opt other;
        SetSketchColor(other, 5);
        other.SetPresetPath("/presets");
        return TreeBytes(other);
    }
    std::string Log() { return ReadTestFile(m_home / "Library/Preferences/Ostrafen/kaldo_debug.log"); }

    TempHome m_home;
    TestMaterialHost m_material;
    std::string m_folder, m_record, m_tree;
};

TEST_F(OptionsFiles, PathsOfTheTwoFiles)
{
    Path<char> path;
    ASSERT_TRUE(sys.ObjDefer()->PathToOptionsCfg(path, false));
    EXPECT_EQ(std::string(path.Text()), m_record);
    EXPECT_FALSE(std::filesystem::exists(m_folder));
    ASSERT_TRUE(sys.ObjDefer()->PathToOptionsCfg(path, true));
    EXPECT_TRUE(std::filesystem::is_directory(m_folder));
    ASSERT_TRUE(options_file::TreePath(path));
    EXPECT_EQ(std::string(path.Text()), m_tree);
}

TEST_F(OptionsFiles, FirstStartWithoutFiles)
{
    options->randomSeed = 3;
    SetSketchColor(*g_opt, 4);
    const Bytes tree = TreeBytes(*g_opt);
    EXPECT_FALSE(Load());
    OPTIONS fresh;
    fresh.version = 5.51;
    EXPECT_EQ(RecordBytes(*options), RecordBytes(fresh));
    EXPECT_EQ(TreeBytes(*g_opt), tree);  // a missing tree file leaves the tree as it is
}

TEST_F(OptionsFiles, RecordFiles)
{
    OPTIONS saved;
    saved.version = 5.51;
    saved.randomSeed = 77;
    saved.SetLibraryFolder("/lib");
    const Bytes image = RecordBytes(saved);
    struct Case {
        const char* name;
        Bytes file;
        bool result;
        int seed;  // after the load; the live record starts with 55 and its folder "/live"
        const char* folder;
    };
    Bytes longer = image;
    longer.resize(image.size() + 100, 0xAB);
    Bytes older = image;
    const double v55 = 5.5, nan = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(older.data(), &v55, 8);
    Bytes notANumber = image;
    std::memcpy(notANumber.data(), &nan, 8);
    const Case cases[] = {
        {"whole", image, true, 77, "/lib"},
        {"longer", longer, true, 77, "/lib"},
        {"3247 bytes", Bytes(image.begin(), image.end() - 1), false, 55, "/live"},
        {"32 bytes", Bytes(image.begin(), image.begin() + 32), false, 55, "/live"},
        {"empty", Bytes(), false, 55, "/live"},
        {"version 5.5", older, true, 1234, "/lib"},
        {"version NaN", notANumber, true, 1234, "/lib"},
    };
    for (const Case& c : cases) {
        WriteFile(m_record, c.file);
        options->version = 5.51;
        options->randomSeed = 55;
        options->SetLibraryFolder("/live");
        EXPECT_EQ(Load(), c.result) << c.name;
        EXPECT_EQ(options->version, 5.51) << c.name;
        EXPECT_EQ(options->randomSeed, c.seed) << c.name;
        EXPECT_STREQ(options->LibraryFolder().Text(), c.folder) << c.name;
    }
    // A damaged record of another version still comes back to the defaults.
    WriteFile(m_record, Bytes(10, 0));
    options->version = 5.4;
    options->randomSeed = 55;
    EXPECT_FALSE(Load());
    EXPECT_EQ(options->version, 5.51);
    EXPECT_EQ(options->randomSeed, 1234);
}

TEST_F(OptionsFiles, AFolderFillingItsFieldBeforeADxfFolder)
{
    OPTIONS saved;
    saved.version = 5.51;
    std::memset(saved.libraryFolder, 'f', sizeof saved.libraryFolder);
    ASSERT_TRUE(saved.SetDxfFolder("/dxf"));
    WriteFile(m_record, RecordBytes(saved));
    EXPECT_TRUE(Load());
    EXPECT_EQ(std::string(options->LibraryFolder().Text()), std::string(261, 'f'));
    EXPECT_STREQ(options->DxfFolder().Text(), "/dxf");
}

TEST_F(OptionsFiles, TreeFileStartsWithTheGlobalOptions)
{
    ASSERT_EQ(Save(), 1);
    const Bytes file = AsBytes(ReadTestFile(m_tree));
    Bytes head;
    PutLE<int32_t>(head, 77);
    PutLE<int32_t>(head, 6);
    for (char c : std::string("Global")) PutLE<int16_t>(head, int16_t(c));
    PutLE<unsigned long long>(head, GlobalOpt::kShortKey);
    ASSERT_GT(file.size(), head.size() + 8 + 36);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + long(head.size())), head);
    const Bytes version = VersionText("5.510000");
    const long at = long(head.size()) + 8;
    EXPECT_EQ(Bytes(file.begin() + at, file.begin() + at + long(version.size())), version);
    EXPECT_EQ(file, TreeBytes(*g_opt));
    EXPECT_EQ(ReadTestFile(m_record).size(), OPTIONS::kFileBytes);
}

TEST_F(OptionsFiles, TreeFilesThatLeaveTheTreeAsItWas)
{
    WriteFile(m_record, RecordBytes(*options));
    const Bytes good = SavedTree();
    Bytes newer = good;
    ASSERT_GT(ReplaceAll(newer, VersionText("5.510000"), VersionText("5.600000")), 77);
    // Structural bytes: the count, the first name's length and a letter, the first class key,
    // the first data size, a byte past the end.
    auto flipped = [&](size_t at, unsigned char bit) {
        Bytes b = good;
        b[at] ^= bit;
        return b;
    };
    Bytes longer = good;
    longer.push_back(0);
    struct Case {
        const char* name;
        Bytes file;
        bool logged;
    };
    const Case cases[] = {
        {"empty", Bytes(), false},
        {"truncated", Bytes(good.begin(), good.end() - 7), true},
        {"half", Bytes(good.begin(), good.begin() + long(good.size() / 2)), true},
        {"count", flipped(0, 0x01), true},
        {"name length", flipped(4, 0x02), true},
        {"name", flipped(8, 0x01), true},
        {"key", flipped(20, 0x10), true},
        {"size", flipped(28, 0x40), true},
        {"trailing byte", longer, true},
        {"newer", newer, true},
    };
    for (const Case& c : cases) {
        SetSketchColor(*g_opt, 3);
        const Bytes before = TreeBytes(*g_opt);
        const size_t logBefore = Log().size();
        WriteFile(m_tree, c.file);
        EXPECT_TRUE(Load() || c.file.empty()) << c.name;
        EXPECT_EQ(TreeBytes(*g_opt), before) << c.name;
        EXPECT_EQ(Log().size() > logBefore, c.logged) << c.name;
    }
    EXPECT_NE(Log().find("Cannot import newer version: 5.6000!"), std::string::npos);

    // The good file is taken, and a file of an older version item by item.
    WriteFile(m_tree, good);
    EXPECT_TRUE(Load());
    EXPECT_EQ(SketchColor(*g_opt), 5);
    Bytes older = good;
    ASSERT_GT(ReplaceAll(older, VersionText("5.510000"), VersionText("5.500000")), 77);
    SetSketchColor(*g_opt, 3);
    WriteFile(m_tree, older);
    EXPECT_TRUE(Load());
    EXPECT_EQ(SketchColor(*g_opt), 5);
}

// Writes the seed corpus of the options files' fuzz target into the folder that
// KALDO_OPTIONS_FUZZ_SEEDS names (run by hand when the formats change); otherwise checks that
// the committed seeds still load.
TEST_F(OptionsFiles, SeedCorpusOfTheFuzzTarget)
{
    OPTIONS record;
    record.version = 5.51;
    record.SetLibraryFolder("/presets");
    const Bytes tree = SavedTree();
    Bytes older = tree;
    ReplaceAll(older, VersionText("5.510000"), VersionText("5.500000"));
    Bytes both = RecordBytes(record);
    both.insert(both.end(), tree.begin(), tree.end());
    const std::pair<const char*, Bytes> seeds[] = {
        {"record", RecordBytes(record)}, {"tree", tree},
        {"tree_older", older},           {"tree_truncated", Bytes(tree.begin(), tree.begin() + long(tree.size() / 3))},
        {"record_and_tree", both},
    };
    if (const char* dir = std::getenv("KALDO_OPTIONS_FUZZ_SEEDS")) {
        for (const auto& [name, bytes] : seeds)
            ASSERT_TRUE(WriteTestFile(std::string(dir) + "/" + name, AsString(bytes)));
        return;
    }
    const std::filesystem::path corpus = KALDO_OPTIONS_CORPUS_DIR;
    ASSERT_TRUE(std::filesystem::exists(corpus / "tree")) << corpus;
    // The seeds were written on Linux: every build writes the same bytes (the Windows one too).
    EXPECT_EQ(AsBytes(ReadTestFile((corpus / "record").string())), RecordBytes(record));
    EXPECT_EQ(AsBytes(ReadTestFile((corpus / "tree").string())), tree);
    WriteFile(m_tree, AsBytes(ReadTestFile((corpus / "tree").string())));
    SetSketchColor(*g_opt, 3);
    EXPECT_TRUE(Load());
    EXPECT_EQ(SketchColor(*g_opt), 5);
}

TEST_F(OptionsFiles, ATreeFileAboveTheBoundIsNotRead)
{
    std::filesystem::create_directories(m_folder);
    {
        std::FILE* f = std::fopen(m_tree.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const Bytes good = SavedTree();
        std::fwrite(good.data(), 1, good.size(), f);
        std::fseek(f, long(65ull << 20), SEEK_SET);  // sparse: 65 MiB
        std::fputc(0, f);
        std::fclose(f);
    }
    SetSketchColor(*g_opt, 3);
    EXPECT_FALSE(Load());
    EXPECT_EQ(SketchColor(*g_opt), 3);
    EXPECT_NE(Log().find("refused"), std::string::npos);
}

TEST_F(OptionsFiles, EmptyHoldersReadAndWriteNothing)
{
    WriteFile(m_record, RecordBytes(*options));
    SObject<OPTIONS> noRecord;
    SObject<Opt> noTree;
    EXPECT_FALSE(LoadOptions(noRecord, g_opt));
    EXPECT_FALSE(LoadOptions(options, noTree));
    EXPECT_EQ(noRecord.Obj(), nullptr);
    std::filesystem::remove_all(m_folder);
    EXPECT_EQ(SaveOptions(noRecord, g_opt), 0);
    EXPECT_EQ(SaveOptions(options, noTree), 0);
    EXPECT_FALSE(std::filesystem::exists(m_folder));
}

TEST_F(OptionsFiles, SaveThenLoadGivesEqualRecordAndTree)
{
    options->version = 5.51;  // as every load leaves it
    options->randomSeed = 4321;
    options->SetDxfFolder("/drawings");
    options->wallUV.StretchMode.SetValue(4);
    SetSketchColor(*g_opt, 9);
    g_opt->SetPresetPath("/presets");
    TestSetGlobals(17, 1031);
    ASSERT_EQ(Save(), 1);
    TestClearGlobals();
    EXPECT_EQ(options->hostProductInfo, 17);
    const Bytes record = RecordBytes(*options);
    const Bytes tree = TreeBytes(*g_opt);
    EXPECT_FALSE(std::filesystem::exists(m_record + ".tmp"));
    EXPECT_FALSE(std::filesystem::exists(m_tree + ".tmp"));

    // Links into the tree stay valid across a load: the tree is filled in place.
    Opt* const live = g_opt.Obj();
    Tag* const item = g_opt->TagValueAt(Opt::kSketchColor);
    options.Alloc();
    g_opt->DefaultTags();
    EXPECT_TRUE(Load());
    EXPECT_EQ(g_opt.Obj(), live);
    EXPECT_EQ(g_opt->TagValueAt(Opt::kSketchColor), item);
    EXPECT_EQ(RecordBytes(*options), record);
    EXPECT_EQ(TreeBytes(*g_opt), tree);
    EXPECT_STREQ(g_opt->PresetPath(), "/presets");
}

TEST_F(OptionsFiles, ATreeWithItemsWithoutCellsLoads)
{
    // Without a host material the UV utility's two material items hold no cell.
    const UVUtilOpt::MaterialFactory previous = UVUtilOpt::SetMaterialFactory(nullptr);
    g_opt.SetObj(new Opt());
    options->version = 5.51;
    SetSketchColor(*g_opt, 6);
    ASSERT_EQ(Save(), 1);
    SetSketchColor(*g_opt, 1);
    EXPECT_TRUE(Load());
    EXPECT_EQ(SketchColor(*g_opt), 6);
    g_opt.ResetObj();
    UVUtilOpt::SetMaterialFactory(previous);
}

#if defined(_WIN32)
TEST_F(OptionsFiles, AFailedSaveKeepsTheOldFiles)
{
    GTEST_SKIP() << "a full disk is a file size limit (setrlimit) here, which Windows has not";
}

TEST_F(OptionsFiles, SavesKilledAtRandomPointsLeaveWholeFilesOfOneSave)
{
    GTEST_SKIP() << "the saves run in a forked child that is killed: POSIX calls that Windows has not";
}
#else
// A file system that takes no more than limit bytes per file.
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t limit)
    {
        m_previous = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit l = m_old;
        l.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_previous);
    }
    rlimit m_old{};
    void (*m_previous)(int) = nullptr;
};

TEST_F(OptionsFiles, AFailedSaveKeepsTheOldFiles)
{
    ASSERT_EQ(Save(), 1);
    const std::string oldRecord = ReadTestFile(m_record);
    const std::string oldTree = ReadTestFile(m_tree);
    options->randomSeed = 1;
    SetSketchColor(*g_opt, 1);
    {
        FileSizeLimit full(1000);  // not even the record fits
        EXPECT_EQ(Save(), 0);
    }
    EXPECT_EQ(ReadTestFile(m_record), oldRecord);
    EXPECT_EQ(ReadTestFile(m_tree), oldTree);
    {
        FileSizeLimit full(OPTIONS::kFileBytes + 16);  // the record fits, the tree does not
        EXPECT_EQ(Save(), 0);
    }
    // One save of both: the record written in full waits for the tree and goes with it.
    EXPECT_EQ(ReadTestFile(m_record), oldRecord);
    EXPECT_EQ(ReadTestFile(m_tree), oldTree);
    EXPECT_FALSE(std::filesystem::exists(m_record + ".tmp"));
    EXPECT_FALSE(std::filesystem::exists(m_tree + ".tmp"));

    // A folder that cannot be written.
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    std::filesystem::create_directories(m_record + ".tmp/in the way");
    EXPECT_EQ(Save(), 0);
}

// Saves killed at random points: a child saves generation after generation (the record's random
// seed and the tree's sketch colour both hold the generation) until it is killed after a random
// delay of up to a few saves. Each file is then whole, byte for byte a file of one save, and both
// come from one save, or the record from the save whose tree the kill stopped between the two
// renames. A killed process loses nothing the kernel holds, so the syncs (which only a power cut
// needs) are left out here: that keeps a save short and the kills many.
TEST_F(OptionsFiles, SavesKilledAtRandomPointsLeaveWholeFilesOfOneSave)
{
    struct NoSync {
        NoSync() : previous(SafeSave::SetSyncFunction([](int) { return 0; })) {}
        ~NoSync() { SafeSave::SetSyncFunction(previous); }
        SafeSave::SyncFunction previous;
    } noSync;
    options->version = 5.51;
    // The bytes of generation g's files: the live record and tree with g in place.
    auto recordOf = [](int g) {
        options->randomSeed = g;
        return AsString(RecordBytes(*options));
    };
    auto treeOf = [](int g) {
        SetSketchColor(*g_opt, g);
        return AsString(TreeBytes(*g_opt));
    };
    Opt readTree;  // what the tree file holds, read anew each time
    std::mt19937 random(20240611);
    int mixed = 0, progressed = 0;
    int start = 0;
    // The span of a save here, which the delays cover a few times over.
    const auto before = std::chrono::steady_clock::now();
    ASSERT_EQ(Save(), 1);
    const long saveMicros =
        long(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before).count());
    const long span = 4 * (saveMicros > 50 ? saveMicros : 50);
    for (int attempt = 0; attempt < 200; ++attempt) {
        // Every attempt starts from both files of one save.
        start += 1000;
        options->randomSeed = start;
        SetSketchColor(*g_opt, start);
        ASSERT_EQ(Save(), 1);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(10);  // never outlives a parent that failed
            close(ready[0]);
            const char go = 1;
            if (write(ready[1], &go, 1) != 1) _exit(2);
            for (int g = start + 1;; ++g) {
                options->randomSeed = g;
                SetSketchColor(*g_opt, g);
                SaveOptions(options, g_opt);
            }
        }
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(long(random() % unsigned(span))));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        const std::string record = ReadTestFile(m_record), tree = ReadTestFile(m_tree);
        ASSERT_EQ(record.size(), OPTIONS::kFileBytes) << attempt;
        OPTIONS loaded;
        loaded.ReadFileBytes(AsBytes(record).data());
        const int rg = loaded.randomSeed;
        MemBlock block;
        {
            MemBlockWriter writer(block);
            ASSERT_TRUE(writer.AddRaw(tree.data(), tree.size()));
        }
        MemBlockReader reader(block);
        ASSERT_TRUE(readTree.Import(reader, kCellProductVersion, nullptr)) << attempt;
        const int tg = SketchColor(readTree);
        ASSERT_GE(tg, start) << attempt;
        ASSERT_TRUE(rg == tg || rg == tg + 1) << attempt << ": record " << rg << ", tree " << tg;
        EXPECT_EQ(record, recordOf(rg)) << attempt;
        EXPECT_EQ(tree, treeOf(tg)) << attempt;
        if (rg != tg) ++mixed;
        if (tg > start) ++progressed;
    }
    // The kills landed while saves were under way (the exact share depends on the machine).
    EXPECT_GT(progressed, 0);
    std::printf("killed saves (one takes %ld us): %d of 200 after a save, %d between the two renames\n", saveMicros,
                progressed, mixed);

    // A save after a killed one takes over its stale temporary files.
    options->randomSeed = 7;
    SetSketchColor(*g_opt, 7);
    ASSERT_EQ(Save(), 1);
    EXPECT_FALSE(std::filesystem::exists(m_record + ".tmp"));
    EXPECT_FALSE(std::filesystem::exists(m_tree + ".tmp"));
    EXPECT_FALSE(std::filesystem::exists(m_record + ".old"));
    EXPECT_TRUE(Load());
    EXPECT_EQ(options->randomSeed, 7);
    EXPECT_EQ(SketchColor(*g_opt), 7);
}

#endif
}  // namespace
