/*
 * Checks how panels are made on demand from a table of keys and row functions, and how paths and
 * enabling conditions are built from tag names. The EditPanelsTest cases install a table on top of
 * a hook that only notes keys, ask Choice for panels by key and then restore; g_laidOut and
 * g_otherAsked show which functions ran. The remaining tests need no hook: they build paths for
 * VectorTool and AngleTool and ask conditions on a panel bound to a live tool.
 */
#include "core/cell/values/IntCell.h"
#include "core/edit/AngleTool.h"
#include "core/edit/VectorTool.h"
#include "core/edit/panel/EditPanels.h"
#include "core/gx/panel/PanelRows.h"
#include "core/options/Opt.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/panel/TestNumPanel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Made-up keys for kDescs. The test of the module's own table also relies on the first one having
// no row there.
constexpr unsigned long long kFirstKey = 0x1111;
constexpr unsigned long long kSecondKey = 0x2222;

// The value class of one step is the owner class of the next: Opt holds "Cut" as a CutUtilOpt,
// which holds "CutMode".
void CutModePath(TagPath& p)
{
    BuildPanelPath<Opt>(p, PanelStep<Opt, CutUtilOpt>("Cut"), PanelStep<CutUtilOpt, ec_CutMode>("CutMode"));
}

// The panels whose rows were laid out, in order.
std::vector<ObjPanel*> g_laidOut;
// Notes the panel on each call, so laying the same panel out twice would show as a second entry.
void OneRow(ObjPanel& p)
{
    g_laidOut.push_back(&p);
    p.AddEnumControl(AddRowPath(p, &CutModePath), e_EnumControlType_List, PanStrItems{"Slice", "Sub", "Int"},
                     RowLabel("Mode"), ConditionWrapper());
}
void Separator(ObjPanel& p)
{
    g_laidOut.push_back(&p);
    p.AddSeparator();
}
const s_EditPanelDesc kDescs[] = {{kFirstKey, &OneRow}, {kSecondKey, &Separator}};

// The hook another panel module installed before: it notes every key asked and knows none.
std::vector<unsigned long long> g_otherAsked;
ObjPanel* OtherModulePanels(unsigned long long key)
{
    g_otherAsked.push_back(key);
    return nullptr;
}

class EditPanelsTest : public ::testing::Test {
protected:
    // SetNumPanelHook returns the hook it replaces. It is kept in m_before, and the destructor
    // puts it back so that other tests find the hook they had.
    EditPanelsTest() : m_before(Choice::SetNumPanelHook(&OtherModulePanels))
    {
        // Both lists are globals shared by the tests, so entries left by an earlier one have to go
        // first.
        g_laidOut.clear();
        g_otherAsked.clear();
    }
    ~EditPanelsTest() override { Choice::SetNumPanelHook(m_before); }

    Choice::NumPanelHook m_before;
};

}  // namespace

TEST_F(EditPanelsTest, NoDescriptionExistsBeforeItsFirstCallAndItIsKeptUntilTheRestore)
{
    // While this guard lives, new panels are of the class TestNumPanel, which makes controls for
    // its rows. The next test does without it and finds no children.
    TestPanelFactoryGuard factory;
    const InstalledEditPanels installed = InstallEditPanels(kDescs, 2);
    ASSERT_TRUE(installed.installed);
    EXPECT_EQ(installed.previous, &OtherModulePanels);
    // Installing only registers the table; no row function has run yet.
    EXPECT_TRUE(g_laidOut.empty());
    EXPECT_FALSE(IsEditPanelMade(kFirstKey));
    EXPECT_FALSE(IsEditPanelMade(kSecondKey));

    ObjPanel* first = Choice::GetNumPanel(kFirstKey);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<TestNumPanel*>(first), nullptr);  // the installed host class
    EXPECT_TRUE(IsEditPanelMade(kFirstKey));
    EXPECT_FALSE(IsEditPanelMade(kSecondKey));
    EXPECT_EQ(PanelRows(*first).size(), 1u);
    ASSERT_EQ(first->TagPaths().Count(), 1);
    EXPECT_STREQ(first->TagPaths()[0]->m_text.Text(),
                 "Opt(b6b7589b51233f08)->Cut(2f9714cf7a2b60d5)->CutMode(b7d03d64e6a2ac0)");
    EXPECT_EQ(Choice::GetNumPanel(kFirstKey), first);
    // OneRow ran once although the key was asked for twice: the second request got the panel kept
    // from the first.
    EXPECT_EQ(g_laidOut, std::vector<ObjPanel*>{first});

    // Keys without a row go on to the previous hook.
    EXPECT_EQ(Choice::GetNumPanel(0x3333), nullptr);
    // The requests for kFirstKey are not in this list, as the table answered them before the
    // previous hook was reached.
    EXPECT_EQ(g_otherAsked, std::vector<unsigned long long>{0x3333});

    // A second install changes nothing.
    const InstalledEditPanels again = InstallEditPanels(kDescs, 1);
    EXPECT_FALSE(again.installed);
    // This result says installed == false, so restoring from it must leave the first install in
    // place. The next line still gets the same panel.
    RestoreEditPanels(again);
    EXPECT_EQ(Choice::GetNumPanel(kFirstKey), first);

    RestoreEditPanels(installed);
    EXPECT_FALSE(IsEditPanelMade(kFirstKey));
    // Setting the hook returns the one in place, so this call also reads it: the restore has put
    // OtherModulePanels back.
    EXPECT_EQ(Choice::SetNumPanelHook(&OtherModulePanels), &OtherModulePanels);
    EXPECT_EQ(Choice::GetNumPanel(kFirstKey), nullptr);
}

TEST_F(EditPanelsTest, WithoutAHostPanelClassADescriptionHoldsOnlyItsPaths)
{
    // As in LightWave: the panel's slots make no control, the paths are recorded all the same.
    const InstalledEditPanels installed = InstallEditPanels(kDescs, 2);
    // The row function still runs and records its path, but with no TestPanelFactoryGuard the row
    // leaves no child control.
    ObjPanel* first = Choice::GetNumPanel(kFirstKey);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ChildCount(), 0);
    EXPECT_EQ(first->TagPaths().Count(), 1);
    RestoreEditPanels(installed);
}

TEST_F(EditPanelsTest, TheModulesOwnTableChainsEveryOtherKey)
{
    // Without arguments the module's own table is installed. A key it has no row for goes to the
    // previous hook, which notes it and answers null.
    const InstalledEditPanels installed = InstallEditPanels();
    ASSERT_TRUE(installed.installed);
    EXPECT_EQ(Choice::GetNumPanel(kFirstKey), nullptr);
    EXPECT_EQ(g_otherAsked, std::vector<unsigned long long>{kFirstKey});
    RestoreEditPanels(installed);
}

namespace {

void DistPath(TagPath& p) { BuildPanelPath<VectorTool>(p, PanelStep<VectorTool, DistCell>("Dist")); }
void ModePath(TagPath& p) { BuildPanelPath<VectorTool>(p, PanelStep<VectorTool, ec_TVecMode>("Mode")); }
// The mode's name with the distance's class: the path reaches the mode, a cell of another class.
void ModeAsDistPath(TagPath& p) { BuildPanelPath<VectorTool>(p, PanelStep<VectorTool, DistCell>("Mode")); }

// The bound is strict: a distance of exactly 1.0 is not long.
bool IsLong(const DistCell& c) { return c.Value() > 1.0; }

}  // namespace

TEST(VectorToolRows, PathsByNameThroughTheToolsLookup)
{
    TagPath p;
    DistPath(p);
    // The text joins the steps with "->", each a name with its key in hex. The root's name stands
    // in it without being a step of its own, so the count below is 1.
    EXPECT_STREQ(p.m_text.Text(), "VectorTool(a7ce381269557aba)->Dist(c192119123276a27)");
    ASSERT_EQ(p.Count(), 1);
    EXPECT_EQ(p[0]->m_owner_key, VectorTool::kShortKey);
    EXPECT_EQ(p[0]->m_index.m_value, 16);
    EXPECT_EQ(p[0]->m_value_key, DistCell::kShortKey);
    // A base tag is found through the base's lookup.
    BuildPanelPath<VectorTool>(p, PanelStep<VectorTool, IntCell>("Phase"));
    EXPECT_EQ(p[0]->m_index.m_value, 1);

    // Building into a used path replaces what it held: after three builds the count is 1, not 3.
    BuildRootPath<VectorTool>(p);
    EXPECT_STREQ(p.m_text.Text(), "VectorTool(a7ce381269557aba)");
    ASSERT_EQ(p.Count(), 1);
    EXPECT_EQ(p[0]->m_owner_key, VectorTool::kShortKey);
    // A root path names the object itself and no tag in it, hence the index -1 and the value key
    // 0.
    EXPECT_EQ(p[0]->m_index.m_value, -1);
    EXPECT_EQ(p[0]->m_value_key, 0ull);
}

TEST(AngleToolRows, PathsByNameThroughTheToolsLookup)
{
    TagPath p;
    BuildRootPath<AngleTool>(p);
    EXPECT_STREQ(p.m_text.Text(), "AngleTool(9133e7b64c87761)");
    ASSERT_EQ(p.Count(), 1);
    EXPECT_EQ(p[0]->m_owner_key, AngleTool::kShortKey);
    EXPECT_EQ(p[0]->m_index.m_value, -1);
    // Its own tags and, through the base's lookup, the base's.
    BuildPanelPath<AngleTool>(p, PanelStep<AngleTool, DistCell>("Radius"));
    ASSERT_EQ(p.Count(), 1);
    // "Dist" has the same index, 16, in VectorTool: an index has a meaning only together with its
    // owner key.
    EXPECT_EQ(p[0]->m_index.m_value, 16);
    EXPECT_EQ(p[0]->m_value_key, DistCell::kShortKey);
    BuildPanelPath<AngleTool>(p, PanelStep<AngleTool, DblCell>("AngleSeg"));
    EXPECT_EQ(p[0]->m_index.m_value, 18);
    BuildPanelPath<AngleTool>(p, PanelStep<AngleTool, IntCell>("Phase"));
    EXPECT_EQ(p[0]->m_index.m_value, 1);
}

TEST(VectorToolRows, ConditionsOnALiveToolCheckTheReachedClass)
{
    VectorTool tool;
    ObjPanel panel(VectorTool::kShortKey);
    // The conditions look their cells up through this root, so the tool has to be bound before
    // they are asked.
    panel.AddTagsRootPath(tool, true);
    using ScaleMode = EnableIf<ec_TVecMode, &ModePath, &IntEquals<ec_TVecMode, 3>>;
    using Long = EnableIf<DistCell, &DistPath, &IsLong>;
    using ModeAsDist = EnableIf<DistCell, &ModeAsDistPath, &IsLong>;
    // Each condition is made anew and reads the tool at the time of the call, so writing 3 to the
    // mode turns the same question from false to true.
    EXPECT_FALSE(ScaleMode().Condition(panel));
    *tool.TagValueAt(VectorTool::kMode)->IntM() = 3;
    EXPECT_TRUE(ScaleMode().Condition(panel));
    EXPECT_FALSE(Long().Condition(panel));
    // The cast is unchecked and relies on the cell of "Dist" deriving from DblCell.
    static_cast<DblCell*>(tool.TagValueAt(VectorTool::kDist)->Value())->ValueM() = 2.0;
    EXPECT_TRUE(Long().Condition(panel));
    // The distance is 2.0 and the mode 3, both above 1.0, so this false comes from the class
    // check: the path ends at a cell that is not a DistCell, and IsLong is not asked.
    EXPECT_FALSE(ModeAsDist().Condition(panel));
}
