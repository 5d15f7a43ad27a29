// The toolbar's support commands in this build, run as the toolbar runs a command entry: a cell of
// the entry's class made by its key and executed on the plug-in's scene. The reset asks through
// the host's message box (cancel keeps the options and the selection, OK resets the options only);
// the pages open only with an address, once per run.
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/requests/Cmd.h"
#include "core/foundation/Crc.h"
#include "core/options/Opt.h"
#include "core/options/commands/SupportCommands.h"
#include "hosts/max/MaxPluginDesc.h"
#include "hosts/max/tests/MaxSceneTestSupport.h"
#include "testing/host/WebPageRecorder.h"

namespace {

class MaxSupportCommands : public MaxSceneTest {
protected:
    void SetUp() override
    {
        MaxSceneTest::SetUp();
        ASSERT_EQ(LibNumberClasses(), 49);  // the host's first question fills the table
    }
    // The toolbar's run of entry i: its command cell by key, executed on the scene, destroyed.
    bool RunEntry(int i)
    {
        const MaxPluginDescTable& table = MaxPluginDescTable::Get();
        SObject<Cell> made(Cell::CreateByKey(table.CellSKey(i)));
        auto* cmd = dynamic_cast<Cmd*>(made.Obj());
        if (!cmd || !cmd->IsEnabled() || cmd->IsActive()) return false;
        cmd->Execute(*scene);
        return true;
    }
    WebPageRecorder m_pages;
};

TEST_F(MaxSupportCommands, TheSupportGroupsCommandsAreThisBuildsCells)
{
    const MaxPluginDescTable& table = MaxPluginDescTable::Get();
    const struct {
        int entry;
        const char* name;
    } rows[] = {{0, "WebSupportCmd"}, {1, "WebForumCmd"}, {3, "ResetOptCmd"}};
    for (const auto& row : rows) {
        EXPECT_EQ(table.CellSKey(row.entry), Crc64OfName(row.name)) << row.name;
        EXPECT_EQ(table.ClassDescAt(row.entry), nullptr) << row.name;
        EXPECT_TRUE(table.Toolbar(row.entry)) << row.name;
        EXPECT_STREQ(table.Group(row.entry), L"support") << row.name;
        const s_CellDescriptor* d = Cell::FindDescriptor(Crc64OfName(row.name));
        ASSERT_NE(d, nullptr) << row.name;
        EXPECT_EQ(d->BaseShortKeyStat(), Crc64OfName("Cmd")) << row.name;
    }
}

TEST_F(MaxSupportCommands, TheResetAsksFirstAndLeavesTheSelection)
{
    Interface* ip = GetCOREInterface();
    INode* a = MeshNode(L"a", Cube());
    INode* b = MeshNode(L"b", Cube(2));
    ip->SelectNode(a, 1);
    ip->SelectNode(b, 0);
    Tag* mode = g_opt.Obj() ? g_opt->OptionTag("SnapData", "Mode") : nullptr;
    ASSERT_NE(mode, nullptr);
    const int standard = mode->Int();
    for (const int answer : {IDCANCEL, IDOK}) {
        *mode->IntDirt() = standard + 1;
        win32_standin::SetMessageBoxAnswer(answer);
        int before = 0;
        win32_standin::MessageBoxes(before);
        EXPECT_TRUE(RunEntry(3));
        int n = 0;
        const win32_standin::MessageBoxCall* calls = win32_standin::MessageBoxes(n);
        // The question, and after an OK the tree's own note.
        ASSERT_EQ(n, before + (answer == IDOK ? 2 : 1));
        EXPECT_EQ(calls[before].text, "Reset KALDO options to default?\n");
        EXPECT_EQ(calls[before].caption, "KALDO");
        EXPECT_EQ(calls[before].type, MB_OKCANCEL);
        if (answer == IDOK) {
            EXPECT_EQ(calls[before + 1].text, "Default options loaded!\n");
        }
        EXPECT_EQ(mode->Int(), answer == IDOK ? standard : standard + 1) << answer;
        ASSERT_EQ(ip->GetSelNodeCount(), 2);
        EXPECT_EQ(ip->GetSelNode(0), a);
        EXPECT_EQ(ip->GetSelNode(1), b);
    }
}

TEST_F(MaxSupportCommands, PagesOpenOnlyWithAnAddress)
{
    struct Page {
        int entry;
        const char* (*set)(const char*);
        const char* address;
    };
    for (const Page p : {Page{1, &WebForumCmd::SetAddress, "https://forum.example.test/kaldo"},
                         Page{0, &WebSupportCmd::SetAddress, "https://support.example.test/kaldo"}}) {
        m_pages.Clear();
        // The build's settings are empty here: nothing opens.
        EXPECT_TRUE(RunEntry(p.entry));
        EXPECT_TRUE(m_pages.Pages().empty()) << p.entry;
        const char* build = p.set(p.address);
        EXPECT_STREQ(build, "");
        EXPECT_TRUE(RunEntry(p.entry));
        EXPECT_EQ(m_pages.Pages(), std::vector<std::string>{p.address}) << p.entry;
        p.set(build);
    }
    int shown = 0;
    win32_standin::MessageBoxes(shown);
    EXPECT_EQ(shown, 0);
}

TEST_F(MaxModuleTest, TheLoadInstallsTheBuildsPagesAndTheUnloadRestoresThePrevious)
{
    MaxUnload();
    const char* forum = WebForumCmd::SetAddress("https://forum.before.test");
    const char* support = WebSupportCmd::SetAddress("https://support.before.test");
    MaxLoad();
    EXPECT_STREQ(WebForumCmd::Address(), "");  // the build settings, empty in this build
    EXPECT_STREQ(WebSupportCmd::Address(), "");
    MaxUnload();
    EXPECT_STREQ(WebForumCmd::SetAddress(forum), "https://forum.before.test");
    EXPECT_STREQ(WebSupportCmd::SetAddress(support), "https://support.before.test");
    MaxLoad();
}

}  // namespace
