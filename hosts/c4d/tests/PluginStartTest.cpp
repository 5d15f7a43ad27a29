// The adapter linked statically, started in the headless Cinema 4D: the table's look-ups, the
// families, the scripting module, the start-up palette, GetUTF8, the preview GUI's classes, the
// system services and the registered classes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/cell/model/Cell.h"
#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/gx/DrawGx.h"
#include "core/gx/GxBackend.h"
#include "core/objects/host/BoxObj.h"
#include "core/options/Opt.h"
#include "core/options/commands/SupportCommands.h"
#include "hosts/c4d/C4dChoiceTool.h"
#include "hosts/c4d/C4dControl.h"
#include "hosts/c4d/C4dGxStaticControl.h"
#include "hosts/c4d/C4dLanguage.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/C4dPluginDesc.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dSysIO.h"
#include "hosts/c4d/gx/SfDrawGx.h"
#include "hosts/c4d/gx/SfGxBackend.h"
#include "hosts/c4d/tests/ExpectedRows.h"
#include "standins/c4d/C4dHost.h"
#include "testing/cells/RegisteredClassTable.h"
#include "testing/host/TestSysIO.h"

namespace {

// Cuts the module's path at its last slash, so "/a/b/mod" gives "/a/b". The result has no trailing
// slash, which is why the expected paths below add "/kaldo5_palette.l4d" with their own. Without a
// slash, rfind gives npos and substr keeps the whole string.
std::string ModuleFolder()
{
    const std::string m = KALDO_C4D_MODULE;
    return m.substr(0, m.rfind('/'));
}

// PluginStart in a temporary HOME with the build's string resources; PluginEnd afterwards.
class C4dStarted : public ::testing::Test {
protected:
    // The folder is set before PluginStart so that the start already finds it. A failed start is a
    // fatal assertion: gtest then skips the test's body but still runs TearDown.
    void SetUp() override
    {
        m_host.pluginPath = ModuleFolder();
        ASSERT_TRUE(PluginStart());
    }
    // The plug-in ends while its host still exists, then the host ends, and the allocations are
    // counted last. Whatever a test takes from the host must therefore be given back before its
    // body returns, or the failure shows up here.
    void TearDown() override
    {
        PluginEnd();
        m_host.End();
        EXPECT_EQ(C4dHost::LiveAllocations(), 0);
    }

    // Declared before the host, so the temporary home exists when the host is constructed and
    // outlives it.
    TempHome m_home;
    C4dHost m_host;
};

// Gives the live tag, so a value written through IntDirt is the one PluginMessage reads next. Null
// when the options do not exist.
Tag* StartupToolbar() { return g_opt.Obj() ? g_opt->OptionTag("Global", "StartupToolbar") : nullptr; }

// The address of the static serves as a recognisable result: it is the same on each call and is
// compared, not read as a Python object. A local variable would not give a stable address.
PythonObject* TestMethod(PythonObject*, PythonObject*, PythonObject*)
{
    static int s_value = 7;
    return reinterpret_cast<PythonObject*>(&s_value);
}

PythonObject* EarlyMethod(PythonObject*, PythonObject*, PythonObject*) { return nullptr; }

// Registered by a static initialiser, before any PluginStart: it must survive.
const bool kRegisteredEarly = (C4dPythonRegisterFunc(&EarlyMethod, "early_method"), true);

}  // namespace

TEST_F(C4dStarted, TheTableAnswersItsLookUps)
{
    // Fatal on a mismatch, because the index 9 and the loop below rely on 48 rows being there.
    ASSERT_EQ(C4dPluginDescTable::s_c4d_plugin_desc_table.Count(), 48);
    EXPECT_EQ(C4dPluginDescTable::FindByCinemaId(1038892), nullptr);  // a creation command
    EXPECT_EQ(C4dPluginDescTable::FindByCinemaId(1037972), nullptr);  // the main tool
    EXPECT_TRUE(C4dPluginDescTable::IsInstanceOfC4dUtilObj(1038465));
    EXPECT_FALSE(C4dPluginDescTable::IsInstanceOfC4dUtilObj(1037406));
    EXPECT_TRUE(C4dPluginDescTable::IsInstanceOfC4dObject(1037423));
    EXPECT_FALSE(C4dPluginDescTable::IsInstanceOfC4dObject(1038465));
    EXPECT_FALSE(C4dPluginDescTable::IsInstanceOfC4dObject(1038892));
    EXPECT_EQ(C4dPluginDescTable::FindByCellSKey(0xbcdf0cb64ec15917ull),
              C4dPluginDescTable::s_c4d_plugin_desc_table[9]);  // row 10
    EXPECT_EQ(C4dPluginDescTable::FindByCellSKey(0), nullptr);
    // Both tables are walked by position, so the order of the rows is checked along with their
    // contents. The look-up at the end must return this very row; two rows sharing an id would
    // make one of them fail.
    for (int i = 0; i < 48; ++i) {
        const ExpectedRow& row = kExpectedRows[i];
        const C4dPluginDesc* d = C4dPluginDescTable::s_c4d_plugin_desc_table[i];
        SCOPED_TRACE(row.coreClass);
        EXPECT_EQ(d->CellSKey(), Crc64OfName(row.coreClass));
        EXPECT_EQ(d->Id(), row.id);
        EXPECT_EQ(d->Name().ToUtf8(), row.name);
        EXPECT_EQ(d->Tab().ToUtf8(), row.tab);
        EXPECT_EQ(d->Category().ToUtf8(), row.category);
        EXPECT_EQ(d->IsPublic(), row.isPublic);
        EXPECT_EQ(d->IsC4dObject(), row.kind == kObj);
        EXPECT_EQ(C4dPluginDescTable::FindByCinemaId(row.id), d);
    }
    // A second table replaces the first.
    CreateC4dPluginDescTable();
    // Rows appended to the old table instead would give 96.
    EXPECT_EQ(C4dPluginDescTable::s_c4d_plugin_desc_table.Count(), 48);
}

TEST_F(C4dStarted, TheFamiliesHoldTheirCoreClasses)
{
    // Checked at compile time, with the same key that the look-up test finds at index 9.
    static_assert(C4dObjCreationCmd_<BoxObj>::kGObjSKey == 0xbcdf0cb64ec15917ull);
    NodeData* node = m_host.AllocNode(1037406);
    C4dObject* object = dynamic_cast<C4dObject*>(node);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GObjC().ShortKey(), BoxObj::kShortKey);
    EXPECT_EQ(object->GObjP(), &object->GObjM());
    // The node belongs to the test once allocated; left alive, it would break the count in
    // TearDown.
    m_host.FreeNode(node);
    // This id belongs to a command, so there is no node to allocate for it.
    EXPECT_EQ(m_host.AllocNode(1038892), nullptr);

    const C4dHost::Registration* creation = m_host.Find(C4dHost::kCommand, 1038892);
    ASSERT_NE(creation, nullptr);
    const CreateGObjCommand* cmd = dynamic_cast<const CreateGObjCommand*>(creation->object);
    ASSERT_NE(cmd, nullptr);
    // The creation command and the object have different ids, 1038892 and 1037406. What joins them
    // is the key of the core class, which must be equal on both sides.
    EXPECT_EQ(cmd->GObjSKey(), C4dPluginDescTable::FindByCinemaId(1037406)->CellSKey());

    // A utility tool holds a new utility from each activation to its end.
    C4dUtilObj* tool = dynamic_cast<C4dUtilObj*>(m_host.Find(C4dHost::kTool, 1038825)->object);
    ASSERT_NE(tool, nullptr);
    // Before the first activation the tool answers null instead of making a utility on demand.
    EXPECT_FALSE(tool->IsUtil());
    EXPECT_EQ(tool->UtilC(), nullptr);
    BaseContainer data;
    EXPECT_TRUE(tool->InitTool(nullptr, data, nullptr));
    ASSERT_TRUE(tool->IsUtil());
    EXPECT_EQ(tool->UtilC()->ShortKey(), Crc64OfName("MoveUtil"));
    const Util* first = tool->UtilC();
    tool->FreeTool(nullptr, data);
    EXPECT_FALSE(tool->IsUtil());
    // A second activation after FreeTool must produce a utility again, and its own FreeTool below
    // closes the pair.
    EXPECT_TRUE(tool->InitTool(nullptr, data, nullptr));
    EXPECT_NE(tool->UtilP(), nullptr);
    tool->FreeTool(nullptr, data);
    (void)first;

    // This id is registered as a command and holds its core command without any activation,
    // although the table's IsInstanceOfC4dUtilObj also answers true for it.
    C4dCommand* grid = dynamic_cast<C4dCommand*>(m_host.Find(C4dHost::kCommand, 1038465)->object);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->CmdM()->ShortKey(), Crc64OfName("GridCmd"));
}

TEST_F(C4dStarted, TheFixedPluginsAnswerTheirStates)
{
    CommandData* palette = dynamic_cast<CommandData*>(m_host.Find(C4dHost::kCommand, 1037973)->object);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetState(nullptr), 0x40000000);
    EXPECT_TRUE(palette->Execute(nullptr));
    ASSERT_EQ(m_host.loadedFiles.size(), 1u);
    EXPECT_EQ(m_host.loadedFiles[0], ModuleFolder() + "/kaldo5_palette.l4d");
    // The options' own toolbar command opens it too.
    g_opt->OpenToolbar();
    // The list of loaded files grows with each opening, so the command's file and this one make
    // two.
    EXPECT_EQ(m_host.loadedFiles.size(), 2u);
    CommandData* reset = dynamic_cast<CommandData*>(m_host.Find(C4dHost::kCommand, 1037974)->object);
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->GetState(nullptr), 0x40000000);
    EXPECT_NE(dynamic_cast<MessageObj*>(m_host.Find(C4dHost::kMessage, 1039000)->object), nullptr);
    EXPECT_NE(dynamic_cast<C4dChoiceTool*>(m_host.Find(C4dHost::kTool, 1037972)->object), nullptr);
}

TEST_F(C4dStarted, StartupPaletteFollowsTheOption)
{
    Tag* tag = StartupToolbar();
    ASSERT_NE(tag, nullptr);
    // The value 2 opens the palette once and drops to 0, so the next start stays quiet; 1 opens it
    // and remains 1; 0 opens nothing and remains 0.
    const struct {
        int value, after;
        bool opens;
    } cases[] = {{2, 0, true}, {1, 1, true}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        m_host.loadedFiles.clear();
        *tag->IntDirt() = c.value;
        // The answer is false whether or not the palette was opened, so the effect has to be read
        // from the loaded files and the tag.
        EXPECT_FALSE(PluginMessage(450000215, nullptr));
        EXPECT_EQ(tag->Int(), c.after);
        ASSERT_EQ(m_host.loadedFiles.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(m_host.loadedFiles[0], ModuleFolder() + "/kaldo5_palette.l4d");
        }
    }
    // No plug-in folder: no palette path at all.
    m_host.pluginPath.clear();
    *tag->IntDirt() = 1;
    // With the option at 1 the palette would open, so an empty list here is due to the missing
    // folder alone.
    m_host.loadedFiles.clear();
    EXPECT_FALSE(PluginMessage(450000215, nullptr));
    EXPECT_TRUE(m_host.loadedFiles.empty());
}

TEST_F(C4dStarted, ScriptingModuleOfTheRegisteredMethods)
{
    static const char* const kName = "test_method";
    ASSERT_TRUE(kRegisteredEarly);
    // The list already holds the early method when the test begins, so PluginStart must not clear
    // it.
    ASSERT_EQ(g_kaldo_py_api().Count(), 1);
    EXPECT_STREQ(g_kaldo_py_api()[0].name, "early_method");
    C4dPythonRegisterFunc(&TestMethod, kName);
    ASSERT_EQ(g_kaldo_py_api().Count(), 2);
    // Taken after the registration, so that the difference measured later is the function table
    // and not the growth of the method list.
    const long before = C4dHost::LiveAllocations();
    EXPECT_TRUE(PluginMessage(1027123, nullptr));
    ASSERT_NE(g_kaldo_py_api_functions, nullptr);
    // Two methods and the terminator make three entries. The host's module lists two, since the
    // terminator is no method.
    ASSERT_EQ(g_kaldo_py_api_functions->GetCount(), 3);
    EXPECT_EQ((*g_kaldo_py_api_functions)[1].Name().ToUtf8(), kName);
    EXPECT_EQ((*g_kaldo_py_api_functions)[1].Flags(), 2);
    EXPECT_TRUE((*g_kaldo_py_api_functions)[1].Doc().IsEmpty());
    EXPECT_TRUE((*g_kaldo_py_api_functions)[2].Name().IsEmpty());  // the terminator
    EXPECT_EQ((*g_kaldo_py_api_functions)[2].Function(), nullptr);
    EXPECT_EQ((*g_kaldo_py_api_functions)[2].Flags(), 0);
    ASSERT_EQ(m_host.modules.size(), 1u);
    EXPECT_EQ(m_host.modules[0].name, "kaldo");
    EXPECT_EQ(m_host.modules[0].doc, "Extend Python API");
    ASSERT_EQ(m_host.modules[0].methods.size(), 2u);
    EXPECT_EQ(m_host.modules[0].methods[0].name, "early_method");
    EXPECT_EQ(m_host.CallPython("kaldo", kName), TestMethod(nullptr, nullptr, nullptr));
    EXPECT_EQ(m_host.printed, std::vector<std::string>{"'kaldo' module successfully initialized"});
    // A second message frees the first table: one alive.
    EXPECT_TRUE(PluginMessage(1027123, nullptr));
    EXPECT_EQ(C4dHost::LiveAllocations(), before + 1);
    // The repeated message renews the table but does not add a second module.
    EXPECT_EQ(m_host.modules.size(), 1u);
    EXPECT_TRUE(PluginMessage(1026662, nullptr));
    EXPECT_EQ(g_kaldo_py_api_functions, nullptr);
    EXPECT_EQ(C4dHost::LiveAllocations(), before);
    // Freeing again with no table left is harmless and still answers true.
    EXPECT_TRUE(PluginMessage(1026662, nullptr));
    // A refused module keeps the table until the free message.
    m_host.failPythonModule = true;
    m_host.printed.clear();
    EXPECT_TRUE(PluginMessage(1027123, nullptr));
    EXPECT_NE(g_kaldo_py_api_functions, nullptr);
    EXPECT_TRUE(m_host.printed.empty());
    // The table kept after the refusal must go before TearDown counts the allocations.
    FreeKaldoPython();
}

TEST_F(C4dStarted, GetUtf8LoadsEachResourceOnce)
{
    LanguageTable* table = global_language_table.ObjDefer();
    ASSERT_NE(table, nullptr);
    const char* unknown = "A text no row has";
    // Drops whatever the start loaded, so the list holds just this test's calls.
    m_host.loadStringCalls.clear();
    // This compares pointers, not text: an unknown string comes back as the caller's own pointer,
    // and no resource is loaded for it.
    EXPECT_EQ(C4dGetUTF8(unknown), unknown);
    EXPECT_EQ(LabelString(unknown), unknown);
    EXPECT_TRUE(m_host.loadStringCalls.empty());
    const int row = table->FindRow("Vertical");
    ASSERT_GT(row, 0);
    EXPECT_STREQ(C4dGetUTF8("Vertical"), "Vertical");  // the build's English resources
    EXPECT_STREQ(LabelString("Vertical"), "Vertical");
    // Both functions asked for the same text, yet one load is recorded. The resource id is 1000
    // plus the table's row, so row 12 would load 1012.
    EXPECT_EQ(m_host.loadStringCalls, std::vector<int>{1000 + row});
}

TEST(C4dLanguageText, HostStringsBecomeValidUtf8)
{
    // FF cannot occur in UTF-8, and C3 starts a two-byte sequence that the end cuts off; each
    // becomes EF BF BD. The literal is split because "\xFFb" would be read as one longer hex
    // escape.
    const char bad[] =
        "a\xFF"
        "b\xC3";
    EXPECT_EQ(std::string(C4dToUtf8(String(bad, 4, STRINGENCODING_UTF8)).Text()),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    EXPECT_STREQ(C4dToUtf8(String("Bo\xC3\xAEte")).Text(), "Bo\xC3\xAEte");
    EXPECT_STREQ(C4dToUtf8(String()).Text(), "");
}

TEST(C4dGxClasses, TheDataTypeAndTheGuiAnswerTheirIdsAndSymbols)
{
    C4dHost host;
    C4dGxCustomDataTypeClass type;
    EXPECT_EQ(type.GetId(), 1035305);
    EXPECT_STREQ(type.GetResourceSym(), "C4DGXCUSTOMDATA");
    CustomDataType* a = type.AllocData();
    CustomDataType* b = type.AllocData();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(dynamic_cast<C4dGxCustomDataType*>(a), nullptr);
    EXPECT_EQ(type.Compare(a, b), 0);
    EXPECT_TRUE(type.CopyData(a, b, nullptr));
    // A null on either side is refused, while FreeData below accepts null.
    EXPECT_FALSE(type.CopyData(nullptr, b, nullptr));
    EXPECT_FALSE(type.CopyData(a, nullptr, nullptr));
    EXPECT_TRUE(type.WriteData(a, nullptr));
    EXPECT_TRUE(type.ReadData(a, nullptr, 0));
    type.FreeData(a);
    type.FreeData(b);
    type.FreeData(nullptr);
    BaseContainer props;
    type.GetDefaultProperties(props);
    EXPECT_EQ(props.GetInt32(21), 1035304);
    ASSERT_NE(props.GetDataPointer(10), nullptr);
    // The fallback of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(props.GetInt32(10, -1), 0);

    C4dGxCustomGuiData gui;
    EXPECT_EQ(gui.GetId(), 1035304);
    EXPECT_STREQ(gui.GetResourceSym(), "C4DGXCUSTOMGUI");
    EXPECT_EQ(gui.GetProperties(), nullptr);
    Int32* table = nullptr;
    ASSERT_EQ(gui.GetResourceDataType(table), 1);
    // The link runs both ways: the type's properties name the GUI's id, and the GUI's table names
    // the type's.
    EXPECT_EQ(table[0], 1035305);
    EXPECT_EQ(C4dHost::LiveAllocations(), 0);
}

TEST_F(C4dStarted, SystemServicesNameTheBuild)
{
    SysIO* io = sys.ObjDefer();
    ASSERT_NE(dynamic_cast<C4dSysIO*>(io), nullptr);
    EXPECT_EQ(io->SoftwareVersion(), 5.51);
    EXPECT_STREQ(io->PlatfFullName(), "Cinema 4D");
    EXPECT_STREQ(io->PlatfShortName(), "C4D");
    EXPECT_EQ(io->HostBuild(), SysIO::HostBuild_Cinema4D);
    Path<char> dll;
    EXPECT_TRUE(io->PathToCurrentDLLDir(dll));
    EXPECT_EQ(std::string(dll.Text()), ModuleFolder());
    Path<char> cfg;
    ASSERT_TRUE(io->PathToOptionsCfg(cfg, false));
    EXPECT_EQ(std::string(cfg.Text()), m_home / "Library/Preferences/Ostrafen/Cinema 4D/ver5.5/options.cfg");
}

TEST_F(C4dStarted, CommandCellsAndTheHostControl)
{
    // The cells are made by hand and deleted through Cmd, with no registered command involved.
    for (Cmd* cmd : std::initializer_list<Cmd*>{new ResetOptCmd(), new WebForumCmd(), new WebSupportCmd()}) {
        EXPECT_TRUE(cmd->IsEnabled());
        EXPECT_FALSE(cmd->IsActive());
        delete cmd;
    }
    EXPECT_STREQ(WebForumCmd::Address(), "");
    EXPECT_STREQ(WebSupportCmd::Address(), "");
    C4dControl control(5, TagPath(), "label", ConditionWrapper());
    EXPECT_EQ(control.ItemId(), 5);
    // No ids were set beyond the item's own, so 802 is the parent a control starts with.
    EXPECT_EQ(control.ParentId(), 802);
    EXPECT_STREQ(control.Label().Text(), "label");
    // The class is registered under its name, as the next test checks, yet its Create makes no
    // object.
    EXPECT_EQ(C4dControl::Create(), nullptr);
}

TEST_F(C4dStarted, RegisteredClassesMatchThePluginTable)
{
    EXPECT_EQ(PluginClassRows(e_PluginTable::LightWave).size(), 412u);
    EXPECT_EQ(PluginClassRows(e_PluginTable::Cinema4D).size(), 433u);
    EXPECT_GT(CheckRegisteredClassesAgainstTable(e_PluginTable::Cinema4D), 0);
    EXPECT_GT(CheckLinkedModulesAgainstTable(e_PluginTable::Cinema4D), 0);
    EXPECT_EQ(Cell::s_cell_table.Count(), LinkedClassCount());
    int listed = 0;
    // Adds one for each row that names a module. Rows with an empty module do not count towards
    // the linked classes.
    for (const RegisteredClassRow& row : PluginClassRows(e_PluginTable::Cinema4D)) listed += row.module[0] != '\0';
    EXPECT_EQ(Cell::s_cell_table.Count(), listed);
    for (const char* name : {"LwControl", "LwScene"}) EXPECT_EQ(Cell::FindDescriptor(KeyOfName(name)), nullptr);
    for (const char* name : {"C4dControl", "ResetOptCmd", "WebForumCmd", "WebSupportCmd", "BetaTestCmd"})
        EXPECT_NE(Cell::FindDescriptor(KeyOfName(name)), nullptr) << name;
}

TEST(C4dGxBackend, TheStartInstallsTheSoftwareBackendAndTheEndRestoresThePrevious)
{
    TempHome home;
    C4dHost host;
    host.pluginPath = ModuleFolder();
    // Read before the start, which is why this test does not use the fixture.
    const s_GxBackend* before = GxBackend();
    ASSERT_TRUE(PluginStart());
    EXPECT_EQ(GxBackend(), &SfGxBackend());
    std::unique_ptr<DrawGx> draw(DrawGx::MakeNew());
    EXPECT_NE(dynamic_cast<SfDrawGx*>(draw.get()), nullptr);
    // The drawing came from the software backend, so it is released before PluginEnd puts the
    // previous one back.
    draw.reset();
    PluginEnd();
    host.End();
    EXPECT_EQ(GxBackend(), before);
}

TEST(C4dSupportPages, TheStartInstallsTheBuildsAddressesAndTheEndRestoresThePrevious)
{
    TempHome home;
    C4dHost host;
    host.pluginPath = ModuleFolder();
    // SetAddress returns the address it replaces. The originals are kept here so that the test can
    // put them back at its end.
    const char* forum = WebForumCmd::SetAddress("https://forum.before.test");
    const char* support = WebSupportCmd::SetAddress("https://support.before.test");
    ASSERT_TRUE(PluginStart());
    EXPECT_STREQ(WebForumCmd::Address(), "");  // the build settings, empty in this build
    EXPECT_STREQ(WebSupportCmd::Address(), "");
    PluginEnd();
    host.End();
    // One call does two things: it restores the original address, and its result shows that
    // PluginEnd had brought back the one set before the start.
    EXPECT_STREQ(WebForumCmd::SetAddress(forum), "https://forum.before.test");
    EXPECT_STREQ(WebSupportCmd::SetAddress(support), "https://support.before.test");
}
