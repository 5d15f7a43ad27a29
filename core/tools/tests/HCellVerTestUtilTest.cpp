#include <gtest/gtest.h>

#include "core/cell/gates/HddGate.h"
#include "core/cell/model/Tag.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/stream/ChunkFile.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/foundation/Log.h"
#include "core/foundation/SysIO.h"
#include "core/tools/HCellVerTestUtil.h"
#include "testing/cells/CellTableEnvironment.h"
#include "testing/host/BlockBytes.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/SceneFixtures.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The panel's tag root names the class by this key.
static_assert(HCellVerTestUtil::kShortKey == 0xf3731c44d43fbc12ull);
static_assert(HCellVerTestUtil::kBaseShortKey == Util::kShortKey);

namespace {

namespace fs = std::filesystem;

// A geometry object class with a factory, and one whose factory makes nothing.
class VerObj : private TestObjElements, public GObj {
    KALDO_CELL_KEYS(VerObj, GObj)
public:
    VerObj() : GObj(m_elemHolder) {}
    static Cell* Create() { return new VerObj(); }
};

class VerObjNoFactory : private TestObjElements, public GObj {
    KALDO_CELL_KEYS(VerObjNoFactory, GObj)
public:
    VerObjNoFactory() : GObj(m_elemHolder) {}
    static Cell* Create() { return nullptr; }
};

template <class T>
void RegisterMakingNothing()
{
    Cell::RegisterDescriptor(T::kShortKey, s_CellDescriptor{&CellFactoryMakingNothing, &T::BaseShortKeyStat});
}

std::vector<std::string> g_started;

bool RecordStart(const char* program, const char* const*)
{
    g_started.push_back(program);
    return true;
}

// A chunk of the sample layout: key, version text, no children, a VerObj's data.
struct ChunkSpec {
    unsigned long long key;
    const char* version;
};

bool WriteChunkFile(const std::string& path, const std::vector<ChunkSpec>& chunks)
{
    fs::create_directories(fs::path(path).parent_path());
    ChunkList list;
    for (const ChunkSpec& s : chunks) {
        Chunk* c = new Chunk();
        c->key = s.key;
        c->version.SetString(s.version);
        MemBlockWriter w(c->data);
        VerObj obj;
        if (!obj.Export(w, false)) return false;
        list.Move(c, 1);
    }
    HddGate gate{DynamicString<char>(path.c_str())};
    return gate.SaveChunks(list);
}

// A class table of the classes a sample needs, the sample folder and the log in a temporary
// HOME, the program start recorded.
class HCellVerTest : public ::testing::Test {
protected:
    HCellVerTest()
    {
        Cell::Register<HCell>();
        RegisterMakingNothing<Choice>();
        RegisterMakingNothing<GObj>();
        Cell::Register<ec_SetSuggest>();
        Cell::Register<IntCell>();  // a class with a factory outside GObj: no sample
        Cell::Register<VerObj>();
        RegisterMakingNothing<VerObjNoFactory>();
        m_samples = m_home / "samples";
        fs::create_directories(m_samples);
        m_prevFolder = HCellVerTestUtil::SetSampleFolder(Path<char>(m_samples.c_str()));
        m_prevLog = g_log_path;
        g_log_path = Path<char>(LogFile().c_str());
        m_prevStarter = SysIO::SetProgramStarter(&RecordStart);
        g_started.clear();
        TheTestSysIO().Reset();
    }
    ~HCellVerTest() override
    {
        SysIO::SetProgramStarter(m_prevStarter);
        g_log_path = m_prevLog;
        HCellVerTestUtil::SetSampleFolder(m_prevFolder);
        TheTestSysIO().Reset();
    }

    std::string LogFile() const { return m_home / "test.log"; }
    std::string Log() const { return ReadTestFile(LogFile()); }
    void ClearLog() const { fs::remove(LogFile()); }
    std::string Current() const { return m_samples + "/5.51"; }
    static int Occurrences(const std::string& text, const std::string& part)
    {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    ClassTableGuard m_guard{true};
    TempHome m_home;
    std::string m_samples;
    Path<char> m_prevFolder;
    Path<char> m_prevLog;
    SysIO::ProgramStarter m_prevStarter = nullptr;
};

TEST_F(HCellVerTest, SampleFolderDefaultsToTheFixedFolder)
{
    const Path<char> mine = HCellVerTestUtil::SetSampleFolder(Path<char>());
    EXPECT_STREQ(mine.Text(), m_samples.c_str());
    EXPECT_STREQ(HCellVerTestUtil::SampleFolder().Text(), "c:\\_main_data\\_testing_vault\\_hcell_samples");
    HCellVerTestUtil::SetSampleFolder(mine);
}

TEST_F(HCellVerTest, ItemsAreThoseOfChoiceThenPan)
{
    HCellVerTestUtil u;
    ASSERT_EQ(u.TagCount(), 2);
    EXPECT_STREQ(u.TagValueAt(0)->Name().Text(), "SetSuggest");
    EXPECT_STREQ(u.TagValueAt(HCellVerTestUtil::kPan)->Name().Text(), "Pan");
    Cell* pan = u.PanCell();
    ASSERT_NE(pan, nullptr);
    u.AllocTags();
    EXPECT_EQ(u.TagCount(), 2);
    EXPECT_EQ(u.PanCell(), pan);
    EXPECT_FALSE(u.IsTool());
    u.SetSuggestDirt(2);
    u.DefaultTags();
    EXPECT_EQ(u.SetSuggestValue(), 0);
}

// One file per geometry object class with a factory, named by its full key, one chunk of the
// class key, "5.510000" and no children holding the default instance's export; a class whose
// factory makes nothing gets no file and no log line, a class outside GObj none either. A second
// run overwrites.
TEST_F(HCellVerTest, WriteMakesOneSingleChunkSamplePerObjectClassWithAFactory)
{
    HCellVerTestUtil u;
    const std::string file = Current() + "/VerObj.kaldo";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        if (run == 1) {
            ASSERT_TRUE(WriteTestFile(file, "damaged"));
        }
        ClearLog();
        EXPECT_TRUE(u.WriteHCells(Path<char>(Current().c_str())));
        EXPECT_EQ(Log(), "==== Exporting HCells to '" + Current() + "'\n");
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Current())) names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"VerObj.kaldo"});

        HddGate gate{DynamicString<char>(file.c_str())};
        ChunkList list;
        ASSERT_TRUE(gate.LoadChunks(list));
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list[0]->key, VerObj::kShortKey);
        EXPECT_STREQ(list[0]->version.Text(), "5.510000");
        EXPECT_EQ(list[0]->childCount, 0);
        MemBlock expected;
        MemBlockWriter w(expected);
        VerObj fresh;
        ASSERT_TRUE(fresh.Export(w, false));
        EXPECT_EQ(BlockBytes(list[0]->data), BlockBytes(expected));
    }
    EXPECT_TRUE(u.ReadHCells(Path<char>(Current().c_str())));
}

TEST_F(HCellVerTest, ReadFailsAndLogsPerFile)
{
    const unsigned long long obj = VerObj::kShortKey;
    struct Case {
        const char* name;
        std::vector<ChunkSpec> chunks;
        const char* damaged;  // written as the file instead of chunks
        bool ok;
        const char* line;  // the log line after the folder's, "%s" the file; null: none of ours
    };
    const Case cases[] = {
        {"one chunk of this version", {{obj, "5.510000"}}, nullptr, true, ""},
        {"one chunk of an older version", {{obj, "5.500000"}}, nullptr, true, ""},
        {"two chunks",
         {{obj, "5.510000"}, {obj, "5.510000"}},
         nullptr,
         false,
         "Invalid number of chunks in file '%s'.\n\n"},
        {"no chunk", {}, nullptr, false, "Invalid number of chunks in file '%s'.\n\n"},
        {"unregistered class",
         {{Crc64OfName("NoSuchObj"), "5.510000"}},
         nullptr,
         false,
         "Cell from file '%s' cannot be created! It is not in cell table or it has empty Create function.\n\n"},
        {"class whose factory makes nothing",
         {{VerObjNoFactory::kShortKey, "5.510000"}},
         nullptr,
         false,
         "Cell from file '%s' cannot be created! It is not in cell table or it has empty Create function.\n\n"},
        {"newer version", {{obj, "5.600000"}}, nullptr, false, nullptr},
        {"not a chunk file", {}, "not a chunk file", false, "Cannot load file '%s'.\n\n"},
    };
    HCellVerTestUtil u;
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = m_home / ("case" + std::to_string(k++));
        const std::string file = folder + "/sample.kaldo";
        if (c.damaged) {
            fs::create_directories(folder);
            ASSERT_TRUE(WriteTestFile(file, c.damaged));
        } else {
            ASSERT_TRUE(WriteChunkFile(file, c.chunks));
        }
        ClearLog();
        EXPECT_EQ(u.ReadHCells(Path<char>(folder.c_str())), c.ok);
        const std::string head = "==== Importing HCells from '" + folder + "'\n";
        const std::string log = Log();
        ASSERT_EQ(log.compare(0, head.size(), head), 0) << log;
        if (!c.line) continue;
        std::string line = c.line;
        const size_t at = line.find("%s");
        if (at != std::string::npos) line.replace(at, 2, file);
        EXPECT_EQ(log.substr(head.size()), line);
    }
}

// The whole run: the current version written, every folder below the sample folder read (a nested
// file once per listed folder above it, a file of the root not at all), one message, the log
// opened once through the program start.
TEST_F(HCellVerTest, ExecuteTestReadsEveryFolderBelowTheSampleFolder)
{
    // A damaged file in the root is never read.
    ASSERT_TRUE(WriteTestFile(m_samples + "/root.kaldo", "damaged"));
    ASSERT_TRUE(WriteChunkFile(m_samples + "/5.50/VerObj.kaldo", {{VerObj::kShortKey, "5.500000"}}));
    HCellVerTestUtil u;
    u.ExecuteTest();
    const std::string log = Log();
    EXPECT_EQ(Occurrences(log, "==== Exporting HCells to '" + Current() + "'\n"), 1);
    EXPECT_EQ(Occurrences(log, "==== Importing HCells from '"), 2);
    EXPECT_EQ(Occurrences(log, "root.kaldo"), 0);
    TestSysIO& io = TheTestSysIO();
    ASSERT_EQ(io.messages.Count(), 1);
    EXPECT_EQ(io.messages[0]->kind, TestSysIO::Info);
    EXPECT_STREQ(io.messages[0]->text.Text(), "All cell successfully loaded!");
    EXPECT_STREQ(io.messages[0]->text2.Text(), "");
    EXPECT_EQ(g_started, std::vector<std::string>{LogFile()});

    // A bad file two levels down is read from both folders above it.
    const std::string nested = m_samples + "/old/deep/two.kaldo";
    ASSERT_TRUE(WriteChunkFile(nested, {{VerObj::kShortKey, "5.510000"}, {VerObj::kShortKey, "5.510000"}}));
    ClearLog();
    io.Reset();
    g_started.clear();
    u.ExecuteTest();
    EXPECT_EQ(Occurrences(Log(), "Invalid number of chunks in file '" + nested + "'.\n\n"), 2);
    EXPECT_EQ(Occurrences(Log(), "==== Importing HCells from '"), 4);
    ASSERT_EQ(io.messages.Count(), 1);
    EXPECT_EQ(io.messages[0]->kind, TestSysIO::Error);
    EXPECT_STREQ(io.messages[0]->text.Text(), "Error(s) found!");
    EXPECT_STREQ(io.messages[0]->text2.Text(), "See log for details.");
    EXPECT_EQ(g_started, std::vector<std::string>{LogFile()});
}

TEST_F(HCellVerTest, ProcessingRunsTheTestOnItsMessageOnly)
{
    HCellVerTestUtil u;
    EXPECT_FALSE(u.Processing(HCellVerTestUtil_ExecuteTest()).Obj());
    ASSERT_EQ(TheTestSysIO().messages.Count(), 1);
    EXPECT_EQ(g_started.size(), 1u);

    TheTestSysIO().Reset();
    u.Processing(Choice_SetSuggest());
    EXPECT_EQ(u.SetSuggestValue(), 1);
    EXPECT_EQ(TheTestSysIO().messages.Count(), 0);
}

}  // namespace
