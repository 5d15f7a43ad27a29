#include "core/scene/Choice.h"
#include "core/scene/Scene.h"
#include "core/scene/panel/SceneHooks.h"
#include "core/tools/Util.h"
#include "core/tools/panel/ToolPanels.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/panel/TestNumPanel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr unsigned long long kFirstKey = 0x1111;
constexpr unsigned long long kSecondKey = 0x2222;

// The panels whose rows were laid out, in order.
std::vector<ObjPanel*> g_laidOut;
void OneSeparator(ObjPanel& p)
{
    g_laidOut.push_back(&p);
    p.AddSeparator();
}
void TwoSeparators(ObjPanel& p)
{
    g_laidOut.push_back(&p);
    p.AddSeparator();
    p.AddSeparator();
}
const s_ToolPanelDesc kDescs[] = {{kFirstKey, &OneSeparator}, {kSecondKey, &TwoSeparators}};

// The hook another panel module installed before: it knows one key and notes every key asked.
ObjPanel* g_otherPanel = nullptr;
std::vector<unsigned long long> g_otherAsked;
ObjPanel* OtherModulePanels(unsigned long long key)
{
    g_otherAsked.push_back(key);
    return key == Util::kShortKey ? g_otherPanel : nullptr;
}

class ToolPanelsTest : public ::testing::Test {
protected:
    ToolPanelsTest() : m_before(Choice::SetNumPanelHook(&OtherModulePanels))
    {
        g_laidOut.clear();
        g_otherAsked.clear();
        g_otherPanel = &m_otherPanel;
    }
    ~ToolPanelsTest() override
    {
        Choice::SetNumPanelHook(m_before);
        g_otherPanel = nullptr;
    }

    TestPanelFactoryGuard m_factory;
    Choice::NumPanelHook m_before;
    ObjPanel m_otherPanel;
};

}  // namespace

TEST_F(ToolPanelsTest, EachPanelIsMadeOnItsFirstCallAndKeptUntilTheRestore)
{
    const InstalledToolPanels installed = InstallToolPanels(kDescs, 2);
    ASSERT_TRUE(installed.installed);
    EXPECT_EQ(installed.previous, &OtherModulePanels);
    EXPECT_TRUE(g_laidOut.empty());

    ObjPanel* second = Choice::GetNumPanel(kSecondKey);
    ASSERT_NE(second, nullptr);
    // The installed host class, rows laid out once.
    EXPECT_NE(dynamic_cast<TestNumPanel*>(second), nullptr);
    EXPECT_EQ(PanelRows(*second).size(), 2u);
    EXPECT_EQ(g_laidOut, std::vector<ObjPanel*>{second});
    EXPECT_EQ(Choice::GetNumPanel(kSecondKey), second);
    ObjPanel* first = Choice::GetNumPanel(kFirstKey);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(PanelRows(*first).size(), 1u);
    EXPECT_EQ(Choice::GetNumPanel(kFirstKey), first);
    EXPECT_EQ(g_laidOut, (std::vector<ObjPanel*>{second, first}));
    // None of the module's keys reached the other module.
    EXPECT_TRUE(g_otherAsked.empty());

    RestoreToolPanels(installed);
    EXPECT_EQ(Choice::SetNumPanelHook(&OtherModulePanels), &OtherModulePanels);
    // Afterwards the keys are the other module's again: it knows neither.
    EXPECT_EQ(Choice::GetNumPanel(kFirstKey), nullptr);
    EXPECT_EQ(g_otherAsked, std::vector<unsigned long long>{kFirstKey});
}

TEST_F(ToolPanelsTest, KeysWithoutARowGoToThePreviousHookOrToNothing)
{
    {
        const InstalledToolPanels installed = InstallToolPanels(kDescs, 2);
        EXPECT_EQ(Choice::GetNumPanel(Util::kShortKey), &m_otherPanel);
        EXPECT_EQ(Choice::GetNumPanel(0x3333), nullptr);
        EXPECT_EQ(g_otherAsked, (std::vector<unsigned long long>{Util::kShortKey, 0x3333}));
        EXPECT_TRUE(g_laidOut.empty());
        RestoreToolPanels(installed);
    }
    // Without a previous hook a key the module does not know has no panel.
    Choice::SetNumPanelHook(nullptr);
    const InstalledToolPanels installed = InstallToolPanels(kDescs, 2);
    EXPECT_EQ(installed.previous, nullptr);
    EXPECT_EQ(Choice::GetNumPanel(Util::kShortKey), nullptr);
    EXPECT_NE(Choice::GetNumPanel(kFirstKey), nullptr);
    RestoreToolPanels(installed);
    EXPECT_EQ(Choice::SetNumPanelHook(nullptr), nullptr);
}

TEST_F(ToolPanelsTest, ASecondInstallChangesNothingSoTheHookNeverChainsToItself)
{
    const InstalledToolPanels installed = InstallToolPanels();
    ASSERT_TRUE(installed.installed);
    const InstalledToolPanels again = InstallToolPanels(kDescs, 2);
    EXPECT_FALSE(again.installed);
    // The first table holds: an unknown key goes once to the other module and ends there.
    EXPECT_EQ(Choice::GetNumPanel(kFirstKey), nullptr);
    EXPECT_EQ(g_otherAsked, std::vector<unsigned long long>{kFirstKey});
    RestoreToolPanels(again);
    EXPECT_EQ(Choice::GetNumPanel(kSecondKey), nullptr);
    EXPECT_EQ(g_otherAsked.size(), 2u);
    RestoreToolPanels(installed);
    EXPECT_EQ(Choice::SetNumPanelHook(&OtherModulePanels), &OtherModulePanels);
}

namespace {

// A utility with its panel in the tag "Pan", as the utilities keep theirs.
class PanUtil : public Util {
    KALDO_CELL_KEYS(PanUtil, Util)
public:
    PanUtil() { m_pan = AddValueTag("Pan", ObjPanel::Create()); }
    void IniPanel() override {}
    ObjPanel* PanelM() override { return dynamic_cast<ObjPanel*>(m_pan->Value()); }
    Tag* m_pan = nullptr;
};

}  // namespace

TEST_F(ToolPanelsTest, AUtilitysPanelReachesTheUtilitysSceneThroughTheSceneHooks)
{
    const InstalledSceneHooks hooks = InstallSceneHooks();
    Scene scene;
    PanUtil u;
    ASSERT_NE(u.PanelM(), nullptr);
    EXPECT_EQ(u.PanelM()->OwnerP(), &u);
    EXPECT_EQ(u.PanelM()->SceneP(), nullptr);
    SSlave<Scene> h;
    h = &scene;
    u.IniScene(h);
    EXPECT_EQ(u.PanelM()->SceneP(), &scene);
    RestoreSceneHooks(hooks);
}
