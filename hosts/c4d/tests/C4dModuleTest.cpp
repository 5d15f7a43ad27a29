// kaldo_c4d loaded into the headless Cinema 4D: its exports, the registry in call order with its
// golden listing, the texts through the string resources, the refused preview GUI, the messages
// and the end with the options saved.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "core/cell/model/Tag.h"
#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/OptionsRecord.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/tests/ExpectedRows.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "standins/c4d/C4dDescription.h"
#include "standins/c4d/C4dHost.h"
#include "standins/c4d/C4dToolScript.h"
#include "testing/host/TestSysIO.h"

namespace {

// Reads in binary mode, so sizes and offsets are those on disk. A file that cannot be opened gives
// an empty string, not an error; callers notice it by comparing the content or size.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Golden() { return ReadFile(std::string(KALDO_C4D_SOURCE_DIR) + "/tests/Registry.golden"); }

std::set<std::string> DefinedDynamicSymbols(const char* path)
{
    std::set<std::string> names;
    // Each line for a defined symbol has an address, a kind letter and a name, which are the three
    // fields read below; a line with fewer is skipped. If the command cannot be started the set is
    // empty, which then fails the comparison in the test.
    const std::string cmd = std::string("nm -D --defined-only ") + path;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return names;
    char line[1024];
    while (std::fgets(line, sizeof line, p)) {
        std::istringstream in(line);
        std::string address, kind, name;
        if (in >> address >> kind >> name) names.insert(name);
    }
    pclose(p);
    return names;
}

// A loaded module in a temporary HOME.
class C4dModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        // HOME is redirected before the module is loaded, so that nothing the module reads or
        // writes from then on touches the real user's preferences.
        C4dHost::SetHome(m_home.Dir().c_str());
        std::string error;
        ASSERT_TRUE(m_host.Load(KALDO_C4D_MODULE, error)) << error;
    }
    // Runs even when a test stops at a fatal assertion. It only unloads: a test that started the
    // module calls End itself.
    void TearDown() override { m_host.Unload(); }

    // Declared before the host, so the temporary folder is destroyed after it and still exists
    // while the host goes away.
    TempHome m_home;
    C4dHost m_host;
};

using Reg = C4dHost::Registration;

void ExpectFixed(const Reg& r, C4dHost::Kind kind, int id, const char* name, int info, const char* icon,
                 const char* help)
{
    // Adds the plug-in id to each failure message, since the same six checks run for many
    // registrations.
    SCOPED_TRACE(id);
    EXPECT_EQ(r.kind, kind);
    EXPECT_EQ(r.id, id);
    EXPECT_EQ(r.name, name);
    EXPECT_EQ(r.info, info);
    EXPECT_EQ(r.icon, icon);
    EXPECT_EQ(r.help, help);
}

}  // namespace

TEST(C4dModuleFile, ExportsOnlyTheThreeEntryPoints)
{
    // Compares whole sets: a missing entry point fails, and so does any helper that becomes
    // visible by accident.
    EXPECT_EQ(DefinedDynamicSymbols(KALDO_C4D_MODULE),
              (std::set<std::string>{"PluginEnd", "PluginMessage", "PluginStart"}));
}

TEST_F(C4dModule, RegistersTheFixedPluginsThePreviewGuiAndEveryRowInOrder)
{
    ASSERT_TRUE(m_host.Start());
    const std::vector<Reg>& reg = m_host.Registry();
    // Seven fixed registrations, then one for each of the 48 rows, and one more for each of the 21
    // object rows, because an object is registered together with the command that creates it: 76
    // in all.
    ASSERT_EQ(reg.size(), 7u + 48u + 21u);
    ExpectFixed(reg[0], C4dHost::kMessage, 1039000, "", 0, "", "");
    ExpectFixed(reg[1], C4dHost::kDataType, 1035305, "C4dGxCustomDataType", 133, "", "");
    EXPECT_EQ(reg[1].diskLevel, 1);
    ExpectFixed(reg[2], C4dHost::kLibrary, 1035304, "", 0, "", "");
    EXPECT_EQ(reg[2].version, 1000);
    ASSERT_EQ(reg[2].bytes.size(), 520u);
    // All zero but the host's standard functions.
    for (std::size_t b = 0; b < 520; ++b) {
        // The 520 bytes are looked at as 65 slots of 8 bytes. Bytes 0 to 7 belong to slot 0, bytes
        // 8 to 15 to slot 1, and only the slots in the function range may hold anything but zero.
        const std::size_t slot = b / 8;
        const bool function = slot >= std::size_t(CustomGuiLib::kFirstFunctionSlot) &&
                              slot < std::size_t(CustomGuiLib::kFirstFunctionSlot + CustomGuiLib::kFunctionSlots);
        if (!function) {
            EXPECT_EQ(reg[2].bytes[b], 0) << b;
        }
    }
    for (int s = 0; s < CustomGuiLib::kFunctionSlots; ++s) {
        const unsigned char* p = reg[2].bytes.data() + 8 * (CustomGuiLib::kFirstFunctionSlot + s);
        // The comparison string is built with an explicit length, because a plain literal would
        // end at its first zero byte. Each function slot must hold at least one nonzero byte, that
        // is, a pointer that is set.
        EXPECT_NE(std::string(reinterpret_cast<const char*>(p), 8), std::string(8, '\0')) << s;
    }
    ExpectFixed(reg[3], C4dHost::kGui, 1035304, "C4dGxCustomData", 0, "", "");
    ExpectFixed(reg[4], C4dHost::kCommand, 1037973, "#$1 Open palette", 0, "kaldo5_logo.png", "KALDO");
    ExpectFixed(reg[5], C4dHost::kTool, 1037972, "#$2 KALDO 5.51", 4096, "kaldo5_logo.png", "KALDO");
    ExpectFixed(reg[6], C4dHost::kCommand, 1037974, "#$3 Reset Kaldo", 0, "kaldo5_reset_opt.png", "KALDO");

    // Walks the registry beside the table of expected rows, starting after the seven fixed
    // entries. An object row moves the position by two and any other row by one, so one entry too
    // many or too few shifts all that follow; the check after the loop catches a surplus at the
    // end.
    std::size_t at = 7;
    for (const ExpectedRow& row : kExpectedRows) {
        SCOPED_TRACE(row.coreClass);
        ASSERT_LT(at, reg.size());
        const std::string versioned = std::string(row.name) + " 5.51";
        const int info = row.isPublic ? 0 : 0x20000000;
        if (row.kind == kObj) {
            ExpectFixed(reg[at], C4dHost::kObject, row.id, row.name, 0x20000004, row.icon, "");
            EXPECT_EQ(reg[at].description, "");
            EXPECT_EQ(reg[at].diskLevel, 0);
            EXPECT_NE(reg[at].allocator, nullptr);
            ++at;
            // The creating command has its own id and carries the version in its name, while the
            // object before it has the bare name and no help.
            ExpectFixed(reg[at], C4dHost::kCommand, row.creationId, versioned.c_str(), info, row.icon, row.help);
        } else {
            ExpectFixed(reg[at], row.kind == kTool ? C4dHost::kTool : C4dHost::kCommand, row.id, versioned.c_str(),
                        info, row.icon, row.help);
        }
        ++at;
    }
    EXPECT_EQ(at, reg.size());
    EXPECT_EQ(m_host.Find(C4dHost::kCommand, 1038911)->info, 0x20000000);  // the hidden object's command
    // The listing covers all entries at once. It comes after the checks by field, which tell more
    // exactly what differs.
    EXPECT_EQ(m_host.Listing(), Golden());
    m_host.End();
}

TEST_F(C4dModule, RegisteredNamesFollowTheStringResources)
{
    LanguageTable table;
    // The row number is needed because the resource id is 1000 plus the row. Row 0 holds the
    // language's own name, so a text that was found has a number above 0.
    const int box = table.FindRow("Box");
    const int help = table.FindRow("Create Box object");
    ASSERT_GT(box, 0);
    ASSERT_GT(help, 0);
    // The translations are put in before Start, since the names are taken from the resources while
    // the plug-ins register.
    m_host.strings[1000 + box] = "Bo\xC3\xAEte";
    m_host.strings[1000 + help] =
        "Cr\xC3\xA9"
        "er une bo\xC3\xAEte";
    m_host.strings[1000 + table.FindRow("HCell Ver Test")] = "Test";
    ASSERT_TRUE(m_host.Start());
    EXPECT_EQ(m_host.Find(C4dHost::kObject, 1037406)->name, "Bo\xC3\xAEte");
    // The version is added after the translation, so the table needs no separate row for the name
    // with its number.
    EXPECT_EQ(m_host.Find(C4dHost::kCommand, 1038892)->name, "Bo\xC3\xAEte 5.51");
    EXPECT_EQ(m_host.Find(C4dHost::kCommand, 1038892)->help,
              "Cr\xC3\xA9"
              "er une bo\xC3\xAEte");
    EXPECT_EQ(m_host.Find(C4dHost::kTool, 1039669)->name, "HCell Ver Test 5.51");  // untranslated
    EXPECT_EQ(m_host.Find(C4dHost::kCommand, 1037973)->name, "#$1 Open palette");
    m_host.End();
}

TEST(C4dPluginTexts, TheBuildWritesEveryRowAsItsResource)
{
    const std::string module = KALDO_C4D_MODULE;
    const std::string text = ReadFile(module.substr(0, module.rfind('/')) + "/c4d_strings.str");
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // a prefix. It pins the first id, the tab and the line ending of the format.
    EXPECT_EQ(text.rfind("1000\t_English_\n1001\t1D shapes\n", 0), 0u);
    const auto resources = C4dHost::ParseStrings(text.data(), text.size());
    // Equal counts rule out extra lines, and the lookup by id below throws if a row is missing.
    ASSERT_EQ(int(resources.size()), generated_language_table_rows);
    for (int r = 0; r < generated_language_table_rows; ++r)
        EXPECT_EQ(resources.at(1000 + r), generated_language_table[r][0]) << r;
}

TEST(C4dPluginTexts, EveryTextOfTheListHasARow)
{
    LanguageTable table;
    for (const ExpectedRow& row : kExpectedRows) {
        SCOPED_TRACE(row.coreClass);
        // A name, tab or category without a row could not be translated, as resources are
        // addressed by row. The help may be empty and is then left out.
        EXPECT_GT(table.FindRow(row.name), 0);
        EXPECT_GT(table.FindRow(row.tab), 0);
        EXPECT_GT(table.FindRow(row.category), 0);
        if (row.help[0]) {
            EXPECT_GT(table.FindRow(row.help), 0);
        }
    }
    EXPECT_GT(table.FindRow("Reset KALDO options to default?"), 0);
}

TEST(C4dModuleRefused, ARefusedPreviewRegistrationStopsTheStart)
{
    // The index follows the order of registration. The message plug-in always comes first, so
    // refusing the data type leaves 1 entry, refusing the library 2 and refusing the GUI 3, which
    // is the 1 + refused expected below.
    for (int refused = 0; refused < 3; ++refused) {
        SCOPED_TRACE(refused);
        TempHome home;
        C4dHost::SetHome(home.Dir().c_str());
        C4dHost host;
        host.failDataType = refused == 0;
        host.failLibrary = refused == 1;
        host.failGui = refused == 2;
        std::string error;
        ASSERT_TRUE(host.Load(KALDO_C4D_MODULE, error)) << error;
        EXPECT_FALSE(host.Start());
        EXPECT_NE(host.Find(C4dHost::kMessage, 1039000), nullptr);
        EXPECT_EQ(host.Find(C4dHost::kTool, 1037972), nullptr);
        EXPECT_EQ(host.Find(C4dHost::kCommand, 1037973), nullptr);
        EXPECT_EQ(host.Registry().size(), std::size_t(1 + refused));
        for (const ExpectedRow& row : kExpectedRows) {
            EXPECT_EQ(host.Find(C4dHost::kObject, row.id), nullptr);
            EXPECT_EQ(host.Find(row.kind == kTool ? C4dHost::kTool : C4dHost::kCommand, row.id), nullptr);
        }
        // End and Unload are called after a refused start too, and what had been registered until
        // then must leave no allocation behind.
        host.End();
        host.Unload();
        EXPECT_EQ(C4dHost::LiveAllocations(), 0);
    }
}

TEST_F(C4dModule, AnswersTheStartMessagesWithoutReadingTheirData)
{
    // A page that faults when read.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    ASSERT_TRUE(m_host.Start());
    EXPECT_TRUE(m_host.Message(0, page));
    EXPECT_TRUE(m_host.Message(1, page));
    EXPECT_EQ(m_host.resourceInits, 1);
    // The second answer shows that the module passes on the result of the host's resource
    // initialization and does not simply return true.
    m_host.resourceInitAnswer = false;
    EXPECT_FALSE(m_host.Message(1, page));
    // No scripting method in this build: no module, nothing printed.
    EXPECT_TRUE(m_host.Message(1027123, page));
    EXPECT_TRUE(m_host.modules.empty());
    EXPECT_TRUE(m_host.printed.empty());
    EXPECT_TRUE(m_host.Message(1026662, page));
    EXPECT_TRUE(m_host.Message(1026662, page));
    // The default options open the palette at the start.
    EXPECT_FALSE(m_host.Message(450000215, page));
    ASSERT_EQ(m_host.loadedFiles.size(), 1u);
    EXPECT_EQ(m_host.loadedFiles[0], m_host.pluginPath + "/kaldo5_palette.l4d");
    for (int other : {2, -1, 200000285, 1026663}) EXPECT_FALSE(m_host.Message(other, page)) << other;
    m_host.End();
    munmap(page, 4096);
}

// Load, start, end, unload twice in one process; the end writes the options under HOME and the
// log begins with the banner.
TEST(C4dModuleRuns, EndsWithTheOptionsSavedTwice)
{
    // The second run uses a new home in the same process, so state left over from the first load
    // would show as a failed start, missing files or allocations still alive.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        TempHome home;
        C4dHost::SetHome(home.Dir().c_str());
        {
            C4dHost host;
            std::string error;
            ASSERT_TRUE(host.Load(KALDO_C4D_MODULE, error)) << error;
            ASSERT_TRUE(host.Start());
            EXPECT_TRUE(host.Message(1));
            host.End();
            // Counted while the module is still loaded: End alone has to release everything,
            // without help from the unloading.
            EXPECT_EQ(C4dHost::LiveAllocations(), 0);
            host.Unload();
        }
        const std::string folder = home / "Library/Preferences/Ostrafen";
        EXPECT_TRUE(SysIO::IsFile((folder + "/Cinema 4D/ver5.5/options.cfg").c_str()));
        // This build's record, not the LightWave one.
        EXPECT_EQ(ReadFile(folder + "/Cinema 4D/ver5.5/options.cfg").size(), 488u);
        EXPECT_TRUE(SysIO::IsFile((folder + "/Cinema 4D/ver5.5/options.cfgg").c_str()));
        const std::string log = ReadFile(folder + "/kaldo.log");
        // "[%Y-%m-%d %H:%M:%S] " and the banner.
        ASSERT_GT(log.size(), 22u);
        EXPECT_EQ(log[0], '[');
        EXPECT_EQ(log.substr(20, 2), "] ");
        EXPECT_EQ(log.substr(22, log.find('\n') - 22), "KALDO version: 5.51 (Cinema 4D)");
    }
}

namespace {
// A shell command's output and exit code.
std::string RunShell(const std::string& cmd, int& status)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // The pipe is read to its end before it is closed, so the program can write all its output.
    // The value stored is the wait status, which is 0 only when the command exited with 0; -1
    // stands for a command that could not be started.
    status = pclose(p);
    return out;
}
// c4dhost's output and exit code for the arguments.
std::string RunC4dHost(const std::string& args, int& status)
{
    // The arguments go through a shell and are split at spaces, so a path put into them must not
    // contain any.
    return RunShell(std::string(KALDO_C4D_HOST) + " " + args, status);
}
}  // namespace

TEST(C4dHostProgram, ListsTheRegistryOrStopsAtTheRefusedGui)
{
    TempHome home;
    int status = -1;
    std::string out = RunC4dHost("--home " + home.Dir() + " --listing " + KALDO_C4D_MODULE, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.rfind("PluginStart: true\nregistered: 76\n", 0), 0u);
    EXPECT_NE(out.find(Golden()), std::string::npos);
    EXPECT_NE(out.find("PluginMessage 450000215: false\n"), std::string::npos);
    EXPECT_NE(out.find("PluginEnd: done\n"), std::string::npos);

    // The exit status stays 0 even though the start is refused: the program reports the refusal in
    // its output, and the test has to read it there. Three registrations came before the GUI.
    out = RunC4dHost("--home " + home.Dir() + " --fail-gui " + KALDO_C4D_MODULE, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.rfind("PluginStart: false\nregistered: 3\nmessage 1039000 \ndatatype 1035305 C4dGxCustomDataType\n"
                        "library 1035304 \nPluginMessage",
                        0),
              0u);
    RunC4dHost("", status);
    EXPECT_NE(status, 0);  // no module: the usage
}

TEST(C4dHostProgram, LoadsADocumentWithAWallAndBuildsItsClosedCacheThroughTheModule)
{
    TempHome home;
    const std::string file = home.Dir() + "/wall.c4d", obj = home.Dir() + "/wall.obj";
    {
        // The document made by the statically linked plug-in: one wall set through the core. The
        // plug-in folder as the fixture's, so that the string resources this start loads are the
        // ones later tests read.
        C4dHost host;
        const std::string m = KALDO_C4D_MODULE;
        host.pluginPath = m.substr(0, m.rfind('/'));
        // Calls the entry point linked into this test program, not the one in the module file. The
        // module is only used afterwards, by the separate c4dhost process that reads the saved
        // document.
        ASSERT_TRUE(PluginStart());
        BaseDocument* doc = GetActiveDocument();
        BaseObject* op = BaseObject::Alloc(kWallObjId);
        op->SetName(String("w"));
        doc->InsertObject(op, nullptr, nullptr);
        ASSERT_NE(SetWall(op), nullptr);
        ASSERT_TRUE(
            SaveDocument(doc, Filename(String(file.c_str())), SAVEDOCUMENTFLAGS_DONTADDTORECENTLIST, FORMAT_C4DEXPORT));
        // The plug-in ends before its host does, the same order the module goes through.
        PluginEnd();
        host.End();
    }
    int status = -1;
    const std::string out = RunC4dHost(
        "--home " + home.Dir() + " --document " + file + " --cache --obj " + obj + " " + KALDO_C4D_MODULE, status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("LoadDocument " + file + ": loaded\n"), std::string::npos) << out;
    // 4 x 0.3 x 2.5; the host's Z is the core's reversed, so the outward wall's host volume is negative.
    EXPECT_NE(out.find("cache w: 8 points, 12 polygons, closed, volume -3.000000\n"), std::string::npos) << out;
    EXPECT_NE(out.find("PluginEnd: done\n"), std::string::npos);
    std::ifstream in(obj);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Counts the letter v in the whole text, not lines. It equals the 8 corners of the wall only
    // as long as the exported file has no other v, in a name or a comment for example.
    EXPECT_EQ(std::count(text.begin(), text.end(), 'v'), 8);
}

// The user's road through the module: the options of a home set up (walls 0.3 wide, 2.5 high,
// of that height), then c4dhost runs the wall command and plays clicks in its top view through
// the main tool: one wall in one undo group, its cache closed with 3 m^3.
TEST(C4dHostProgram, DrawsAWallThroughTheMainToolOfTheModule)
{
    TempHome home;
    const std::string script = home.Dir() + "/wall.script";
    {
        C4dHost host;
        const std::string m = KALDO_C4D_MODULE;
        host.pluginPath = m.substr(0, m.rfind('/'));
        ASSERT_TRUE(PluginStart());
        auto* wall = dynamic_cast<WallObjOpt*>(g_opt.Obj()->TagValueAt(Opt::kWall)->Value());
        ASSERT_NE(wall, nullptr);
        static_cast<DblCell*>(wall->TagValueAt(WallObjOpt::kWidth)->Value())->ValueM() = 0.3;
        static_cast<DblCell*>(wall->TagValueAt(WallObjOpt::kHeight)->Value())->ValueM() = 2.5;
        *g_opt.Obj()->OptionTag("Prim", "DepthType")->IntDirt() = 1;
        // The separate process learns the sizes only from the saved options, so the record must be
        // written before it is started, and a failed save ends the test here.
        ASSERT_EQ(options_record::Save(), 1);
        PluginEnd();
        host.End();
    }
    BaseDraw bd;
    // The view is set up before the script is made from it, because the script is given points in
    // space while a tool receives its input through a view.
    SetScriptTopView(bd);
    ToolInputScript s(bd);
    // Five calls make the five steps reported below, each answered with 1. The clicks at x = 0 and
    // x = 4 give the wall its length of 4, so the volume is 4 x 0.3 x 2.5 = 3.
    s.Cursor({0, 0, 0}).Click({0, 0, 0}).Cursor({2, 0, 0}).Cursor({4, 0, 0}).Click({4, 0, 0});
    const std::vector<unsigned char> bytes = ToolInputBytes::Write(s.steps);
    std::ofstream(script, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    int status = -1;
    const std::string out = RunC4dHost(
        "--home " + home.Dir() + " --command 1038897 --tool-script " + script + " --cache " + KALDO_C4D_MODULE, status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("Execute 1038897: true, tool 1037972, state 0x7FFFFFFF\n"), std::string::npos) << out;
    EXPECT_NE(out.find("tool 1037972 script: 5 steps, answers 11111\n"), std::string::npos) << out;
    EXPECT_NE(out.find("object 1037411 \nundo groups: 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find(": 8 points, 12 polygons, closed, volume -3.000000\n"), std::string::npos) << out;
}

// The move utility through the module as a user runs it: a document with two selected cubes, the
// utility made the document's tool, a click for the vector's pivot and a press dragged by 100
// pixels in the top view (1 m): both cubes moved by (1, 0, 0) once; the change event reaches the
// utility; the undo puts them back.
TEST(C4dHostProgram, MovesTwoSelectedCubesThroughTheModulesMoveUtility)
{
    TempHome home;
    const std::string file = home.Dir() + "/cubes.c4d", script = home.Dir() + "/move.script";
    {
        C4dHost host;
        BaseDocument* doc = GetActiveDocument();
        const Vector at[] = {{0, 0, 0}, {2, 0, 3}};
        for (int i = 0; i < 2; ++i) {
            BaseObject* op = BaseObject::Alloc(Ocube);
            op->SetName(String(i == 0 ? "a" : "b"));
            op->SetMg(Matrix{at[i], {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
            // The new cube goes after the one that is already there. For the first cube this is
            // null, for the second it is a, so the document lists a before b, the order of the
            // offsets in the output.
            BaseObject* last = doc->GetFirstObject();
            doc->InsertObject(op, nullptr, last);
            // Adding to the selection keeps the first cube selected when the second comes in; the
            // utility has to move both.
            doc->SetActiveObject(op, SELECTION_ADD);
        }
        ASSERT_TRUE(
            SaveDocument(doc, Filename(String(file.c_str())), SAVEDOCUMENTFLAGS_DONTADDTORECENTLIST, FORMAT_C4DEXPORT));
    }
    BaseDraw bd;
    SetScriptTopView(bd);
    ToolInputScript s(bd);
    // The click is one step, and everything from Down to Up is a single second one, hence 2 steps
    // with answers 11. The drag positions run from 0 to 1, and the move must be 1 in total, not
    // the sum of the positions.
    s.Click({0, 0, 0}).Down({0, 0, 0}).Drag({0.25, 0, 0}).Drag({0.5, 0, 0}).Drag({0.75, 0, 0}).Drag({1, 0, 0}).Up();
    const std::vector<unsigned char> bytes = ToolInputBytes::Write(s.steps);
    std::ofstream(script, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    int status = -1;
    const std::string out =
        RunC4dHost("--home " + home.Dir() + " --document " + file + " --action 1038825 --tool-script " + script +
                       " --core-message 604 --undo " + KALDO_C4D_MODULE,
                   status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("SetAction 1038825: tool 1038825\n"), std::string::npos) << out;
    EXPECT_NE(out.find("tool 1038825 script: 2 steps, answers 11\n"), std::string::npos) << out;
    // Cube a goes from x = 0 to 1 and b from 2 to 3 with its z of 3 kept, so both get the same
    // shift and keep their distance.
    EXPECT_NE(out.find("offset a: 1.000000 0.000000 0.000000\noffset b: 3.000000 0.000000 3.000000\n"
                       "CoreMessage 604: true, 1 tool messages\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("DoUndo: true\noffset a: 0.000000 0.000000 0.000000\noffset b: 2.000000 0.000000 3.000000\n"),
              std::string::npos)
        << out;
    // The same drag ended with Esc: undone by the tool itself.
    s.steps.back().escape = true;
    const std::vector<unsigned char> escaped = ToolInputBytes::Write(s.steps);
    std::ofstream(script, std::ios::binary)
        .write(reinterpret_cast<const char*>(escaped.data()), std::streamsize(escaped.size()));
    // This run passes no undo option, so the original offsets can only come from the tool's own
    // cancelling.
    const std::string esc = RunC4dHost("--home " + home.Dir() + " --document " + file +
                                           " --action 1038825 --tool-script " + script + " " + KALDO_C4D_MODULE,
                                       status);
    EXPECT_EQ(status, 0) << esc;
    EXPECT_NE(esc.find("offset a: 0.000000 0.000000 0.000000\noffset b: 2.000000 0.000000 3.000000\n"),
              std::string::npos)
        << esc;
}

// The page commands through the module with this build's settings (empty addresses): each runs,
// and no browser is started (a recording xdg-open first on the PATH, which a start would reach).
TEST(C4dHostProgram, ThePageCommandsOfTheModuleOpenNothingWithoutAnAddress)
{
    TempHome home;
    const std::string bin = home.Dir() + "/bin", opened = home.Dir() + "/opened";
    ASSERT_TRUE(SysIO::MakeDir(bin.c_str()));
    {
        std::ofstream script(bin + "/xdg-open");
        script << "#!/bin/sh\necho \"$1\" >> '" << opened << "'\n";
    }
    // Without the execute permission the search along the PATH would pass over the script and go
    // on to a real one.
    ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0755), 0);
    // The assignment stands before the command and applies to that command alone. The folder with
    // the script comes first, and the old PATH stays behind it for everything else the shell
    // needs.
    const std::string path = "PATH='" + bin + "':\"$PATH\" ";
    for (const char* id : {"1040103", "1040104"}) {
        int status = -1;
        const std::string out = RunShell(
            path + KALDO_C4D_HOST + " --home " + home.Dir() + " --command " + id + " " + KALDO_C4D_MODULE, status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("Execute " + std::string(id) + ": true, tool 0, state 0x40000000\n"), std::string::npos)
            << out;
        EXPECT_FALSE(SysIO::IsFile(opened.c_str())) << id;
    }
    // The recorder is what a start would run.
    int status = -1;
    // The counter-check: without it, the missing file above would also be explained by a script
    // that cannot run or is not found.
    RunShell(path + "xdg-open https://pages.example.test", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(opened), "https://pages.example.test\n");
}

// The module's templates (a wall's, described with the main tool active, and the move utility's,
// laid out in its dialog) go with its end: twice loaded, started, ended and unloaded, nothing of
// the host's is left and the sanitizers see nothing.
TEST(C4dModuleRuns, TemplatesMadeInTheModuleGoWithItsEndTwice)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        TempHome home;
        C4dHost::SetHome(home.Dir().c_str());
        C4dHost host;
        std::string error;
        ASSERT_TRUE(host.Load(KALDO_C4D_MODULE, error)) << error;
        ASSERT_TRUE(host.Start());
        BaseDocument* doc = GetActiveDocument();
        BaseObject* op = BaseObject::Alloc(kWallObjId);
        ASSERT_NE(op, nullptr);
        // The document takes the object over, so the test does not free it; it has to be gone by
        // the count after End.
        doc->InsertObject(op, nullptr, nullptr);
        doc->SetActiveObject(op, SELECTION_NEW);
        // The main tool is made active before the wall is described, since it is the templates
        // made in that state that End must release.
        doc->SetAction(1037972);
        auto* wall = dynamic_cast<ObjectData*>(op->GetNodeData());
        ASSERT_NE(wall, nullptr);
        Description description;
        Int32 flags = 0;
        EXPECT_TRUE(wall->GetDDescription(op, &description, flags));
        EXPECT_GT(description.Parameters().size(), 10u);
        // Switching the tool while the first templates exist leaves two kinds of them for End to
        // clean up.
        doc->SetAction(1038825);
        ToolData* move = host.ToolOf(1038825);
        ASSERT_NE(move, nullptr);
        SubDialog* dialog = move->AllocSubDialog(nullptr);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->CreateLayout());
        EXPECT_GT(dialog->Layout().size(), 10u);
        // The dialog belongs to the caller once it is allocated, so it is freed here. Left alive,
        // it would show in the allocation count below.
        DeleteHostObj(dialog);
        // Takes the tool out of use before the end, so the document no longer points at a tool
        // that is about to go away.
        doc->SetAction(0);
        host.End();
        // Checked between End and Unload, so what the module's end leaves behind cannot be hidden
        // by unloading it.
        EXPECT_EQ(C4dHost::LiveAllocations(), 0);
        host.Unload();
    }
}
