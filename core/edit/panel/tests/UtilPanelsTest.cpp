/*
 * Checks the panel rows of the move, join and explode utilities, both as bare descriptions and
 * once bound to live cells. A description is built on a TestNumPanel, flattened with PanelRows and
 * compared row by row. Positions are counted from the end of the snap rows, which are measured
 * afresh, so a change to those rows does not shift the expectations. Binding is tested twice: by
 * hand with explicit roots, and through a utility that makes its own panel after operations and
 * descriptions are installed. All tests share the global g_opt, which the fixture replaces around
 * each one.
 */
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/ExplodeUtil.h"
#include "core/edit/JoinUtil.h"
#include "core/edit/MoveUtil.h"
#include "core/edit/panel/EditPanels.h"
#include "core/edit/panel/UtilPanels.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/gx/panel/PanHostControl.h"
#include "core/gx/panel/PanIntControl.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/CsArea.h"
#include "core/tools/UtilPanelOps.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/panel/TestNumPanel.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>
#include <vector>

namespace {

// The rows and recorded paths of the snap rows alone, which every utility's panel starts with.
struct SnapCounts {
    // Used as the index of the first row a utility adds itself.
    size_t rows;
    // Likewise the index of the utility's first own path; it differs from rows because a row need
    // not record a path.
    int paths;
};
// Measures a throwaway panel holding nothing but the snap rows, so the counts below are offsets
// rather than fixed numbers.
SnapCounts SnapRows()
{
    TestNumPanel snap(Ucs::kShortKey);
    Ucs::AddSnapPanel(snap, true, true);
    return {PanelRows(snap).size(), snap.TagPaths().Count()};
}

// Lower-case hex without prefix or padding, as the recorded paths spell keys: 255 gives "ff".
std::string Hex(unsigned long long k)
{
    // A 64-bit key needs at most 16 digits and the terminator, so 24 bytes always hold it.
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llx", k);
    return buf;
}

class UtilPanelsTest : public ::testing::Test {
protected:
    // A fresh Opt per test keeps values set in one test out of the next; it must exist before a
    // test body reads cells through g_opt.
    void SetUp() override { g_opt.SetObj(new Opt()); }
    void TearDown() override { g_opt.ResetObj(); }
};

// Each label names a tag control among the bound rows (the last one so named) whose connector
// reaches the cell at the same position.
void ExpectLabelsReach(const std::vector<PanelRow>& bound, const char* const (&labels)[5],
                       const Cell* const (&cells)[5])
{
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(labels[i]);
        const PanTagControl* found = nullptr;
        for (const PanelRow& r : bound) {
            const PanTagControl* c = dynamic_cast<const PanTagControl*>(r.control);
            // There is no break, so a later match replaces an earlier one: a utility's row wins
            // over a snap row with the same label.
            if (c && std::string(c->Label().Text()) == labels[i]) found = c;
        }
        // A fatal failure leaves only this helper, which is why callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(found, nullptr);
        // Compares addresses, not values: an equal value in another cell would still fail.
        EXPECT_EQ(found->ConnectorC().ValueP(), cells[i]);
    }
}

}  // namespace

// After the snap rows: 8 rows ("Modify" keeps its rows enabled, all three groups open) and the 5
// paths in row order, each resolving on a live panel bound as the utility binds it.
TEST_F(UtilPanelsTest, MoveUtilRowsAfterTheSnapRows)
{
    const SnapCounts snap = SnapRows();
    TestNumPanel tmpl(MoveUtil::kShortKey);
    AddMoveUtilRows(tmpl);
    const std::vector<PanelRow> rows = PanelRows(tmpl);
    // Fatal, because the indexing below runs up to snap.rows + 7 and snap.paths + 4.
    ASSERT_EQ(rows.size(), snap.rows + 8);
    ASSERT_EQ(tmpl.TagPaths().Count(), snap.paths + 5);

    struct Row {
        unsigned long long kind;
        const char* label;
        bool keepEnabled;  // groups only
    };
    const Row expected[] = {
        {TestGroupControl::kShortKey, "Modify", true},     {TestEnumControl::kShortKey, "Edit Mode", false},
        {TestGroupControl::kShortKey, "Move", false},      {TestDblControl::kShortKey, "Distance", false},
        {TestGroupControl::kShortKey, "Clone", false},     {TestBoolControl::kShortKey, "Clone <ShiftKey>", false},
        {TestIntControl::kShortKey, "Clone Count", false}, {TestEnumControl::kShortKey, "Clone Mode", false},
    };
    for (size_t i = 0; i < 8; ++i) {
        const PanelRow& r = rows[snap.rows + i];
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(r.control->ShortKey(), expected[i].kind);
        // Rows that follow a group are its siblings in the flattened list, so their depth stays 0
        // too.
        EXPECT_EQ(r.depth, 0);
        EXPECT_STREQ(r.control->Label().Text(), expected[i].label);
        EXPECT_EQ(r.control->ConditionC(), nullptr);
        if (const PanGroupControl* g = dynamic_cast<const PanGroupControl*>(r.control)) {
            EXPECT_TRUE(g->IsOpen());
            EXPECT_EQ(g->IsKeepEnabled(), expected[i].keepEnabled);
        }
    }
    // Offsets follow the expected table: 1 is "Edit Mode", 3 "Distance", 6 "Clone Count" and 7
    // "Clone Mode".
    const PanEnumControl* mode = dynamic_cast<const PanEnumControl*>(rows[snap.rows + 1].control);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->Kind(), e_EnumControlType_List);
    ASSERT_EQ(mode->Texts().m_count, 2);
    EXPECT_STREQ(mode->Texts().m_array[0], "Node");
    EXPECT_STREQ(mode->Texts().m_array[1], "Mesh");
    const PanEnumControl* spacing = dynamic_cast<const PanEnumControl*>(rows[snap.rows + 7].control);
    ASSERT_NE(spacing, nullptr);
    ASSERT_EQ(spacing->Texts().m_count, 2);
    EXPECT_STREQ(spacing->Texts().m_array[0], "Segment");
    EXPECT_STREQ(spacing->Texts().m_array[1], "Full");
    const PanDblControl* dist = dynamic_cast<const PanDblControl*>(rows[snap.rows + 3].control);
    ASSERT_NE(dist, nullptr);
    EXPECT_EQ(dist->Unit(), e_UnitType_Distance);
    // Zero is allowed for the distance, while the clone count below starts at 1.
    EXPECT_EQ(dist->Minimum(), 0.0);
    EXPECT_EQ(dist->Maximum(), DBL_MAX);
    const PanIntControl* count = dynamic_cast<const PanIntControl*>(rows[snap.rows + 6].control);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->Minimum(), 1);
    EXPECT_EQ(count->Maximum(), INT_MAX);

    // A path is a chain of name(hex key) steps joined by "->". The clone values take three steps,
    // from VectorTool through Clone to the cell; the others take two.
    const std::string vec = "VectorTool(" + Hex(VectorTool::kShortKey) + ")";
    const std::string opt = "Opt(" + Hex(Opt::kShortKey) + ")";
    const std::string clone = vec + "->Clone(" + Hex(CsCloned::kShortKey) + ")";
    const std::string texts[] = {
        opt + "->UtilMode(" + Hex(ec_UtilMode::kShortKey) + ")",     vec + "->Dist(" + Hex(DistCell::kShortKey) + ")",
        clone + "->Cloned(" + Hex(IntCell::kShortKey) + ")",         clone + "->Count(" + Hex(IntCell::kShortKey) + ")",
        opt + "->ModifySegFull(" + Hex(ec_SegFull::kShortKey) + ")",
    };
    // Eight rows give five paths, since the three groups record none; the order is that of the
    // remaining rows.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(std::string(tmpl.TagPaths()[snap.paths + i]->m_text.Text()), texts[i]);

    // Bound as IniPanel binds it, every row reaches its cell.
    MoveUtil util;
    VectorTool& tool = *util.VecP();
    // Declared before the live panel, so it is destroyed after it; the utility, declared earlier
    // still, outlives both.
    TestPanelFactoryGuard guard;
    SObject<ObjPanel> live(ObjPanel::Create());
    // Roots go in before Ini, as the rows are read straight after it. The recorded paths start at
    // Opt or VectorTool, which g_opt and tool supply.
    live->AddTagsRootPath(util, true);
    live->AddTagsRootPath(*g_opt, false);
    live->AddTagsRootPath(tool, true);
    live->AddTagsRootPath(*dynamic_cast<HCell*>(tool.TagValueAt(CsTool::kWorkUcs)->Value()), true);
    live->Ini(tmpl);
    const std::vector<PanelRow> bound = PanelRows(*live);
    // Cells and labels are paired by position, so both arrays must keep the same order.
    const Cell* cells[] = {g_opt->TagValueAt(Opt::kUtilMode)->Value(), tool.TagValueAt(VectorTool::kDist)->Value(),
                           util.CloneTag(CsCloned::kCloned)->Value(), util.CloneTag(CsCloned::kCount)->Value(),
                           g_opt->TagValueAt(Opt::kModifySegFull)->Value()};
    const char* labels[] = {"Edit Mode", "Distance", "Clone <ShiftKey>", "Clone Count", "Clone Mode"};
    ASSERT_NO_FATAL_FAILURE(ExpectLabelsReach(bound, labels, cells));
}

namespace {
// The lambdas capture nothing, so they convert to plain function pointers. The table is at
// namespace scope because its address is handed to SetUtilPanelOps.
const s_UtilPanelOps kOps{
    [](Cell* c) -> ObjPanel* { return dynamic_cast<ObjPanel*>(c); },
    [](ObjPanel& p, HCell& root, bool hidden) { p.AddTagsRootPath(root, hidden); },
    [](ObjPanel& p, ObjPanel& source) { p.Ini(source); },
};
}  // namespace

// A utility made with the panel operations and descriptions installed binds its own panel: every
// row of its description reaches its cell through the roots IniPanel gives.
TEST_F(UtilPanelsTest, TheUtilitysOwnPanelIsBoundThroughItsRoots)
{
    // The previous table is kept so that it can be put back at the end.
    const s_UtilPanelOps* before = SetUtilPanelOps(&kOps);
    TestPanelFactoryGuard factory;
    const InstalledEditPanels installed = InstallEditPanels();
    {
        // The utilities live in an inner block: they are created after both installations and
        // destroyed before either is undone.
        MoveUtil util;
        ObjPanel* live = util.PanelM();
        ASSERT_NE(live, nullptr);
        const Cell* cells[] = {g_opt->TagValueAt(Opt::kUtilMode)->Value(),
                               util.VecP()->TagValueAt(VectorTool::kDist)->Value(),
                               util.CloneTag(CsCloned::kCloned)->Value(), util.CloneTag(CsCloned::kCount)->Value(),
                               g_opt->TagValueAt(Opt::kModifySegFull)->Value()};
        const char* labels[] = {"Edit Mode", "Distance", "Clone <ShiftKey>", "Clone Count", "Clone Mode"};
        const std::vector<PanelRow> bound = PanelRows(*live);
        ASSERT_NO_FATAL_FAILURE(ExpectLabelsReach(bound, labels, cells));
        JoinUtil join;
        EXPECT_NE(join.PanelM(), nullptr);
    }
    // Undone in the reverse order of installation.
    RestoreEditPanels(installed);
    SetUtilPanelOps(before);
}

// Join and explode: the snap rows and one empty group each, with no paths of their own; the
// module's table answers the three utilities by key.
TEST_F(UtilPanelsTest, JoinAndExplodeRowsAndTheTable)
{
    const SnapCounts snap = SnapRows();
    struct Case {
        // Lets one loop body run both row builders; group is the label each should add.
        void (*rows)(ObjPanel&);
        const char* group;
    };
    for (const Case& c : {Case{&AddJoinUtilRows, "Join"}, Case{&AddExplodeUtilRows, "Explode"}}) {
        SCOPED_TRACE(c.group);
        TestNumPanel tmpl(JoinUtil::kShortKey);
        c.rows(tmpl);
        const std::vector<PanelRow> rows = PanelRows(tmpl);
        ASSERT_EQ(rows.size(), snap.rows + 1);
        EXPECT_EQ(tmpl.TagPaths().Count(), snap.paths);
        // With the size checked above, the last row is the single one added after the snap rows.
        const PanGroupControl* g = dynamic_cast<const PanGroupControl*>(rows.back().control);
        ASSERT_NE(g, nullptr);
        EXPECT_STREQ(g->Label().Text(), c.group);
        EXPECT_FALSE(g->IsKeepEnabled());
        EXPECT_TRUE(g->IsOpen());
    }
    TestPanelFactoryGuard factory;
    const InstalledEditPanels installed = InstallEditPanels();
    ASSERT_TRUE(installed.installed);
    for (unsigned long long key : {MoveUtil::kShortKey, JoinUtil::kShortKey, ExplodeUtil::kShortKey}) {
        // Panels are made on first request: each key reports unmade, even after the earlier keys
        // were fetched, until its own GetNumPanel call.
        EXPECT_FALSE(IsEditPanelMade(key));
        ASSERT_NE(Choice::GetNumPanel(key), nullptr);
        EXPECT_TRUE(IsEditPanelMade(key));
    }
    // The installed panels must have the same row counts as the descriptions built directly: 8 for
    // move, 1 each for join and explode.
    EXPECT_EQ(PanelRows(*MoveUtil_GetNumPanel()).size(), snap.rows + 8);
    EXPECT_EQ(PanelRows(*JoinUtil_GetNumPanel()).size(), snap.rows + 1);
    EXPECT_EQ(PanelRows(*ExplodeUtil_GetNumPanel()).size(), snap.rows + 1);
    RestoreEditPanels(installed);
}
