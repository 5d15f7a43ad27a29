/*
 * Checks the UV rows that GObj::AddUvPanel adds: their order, paths and ranges, and when they are
 * enabled. The tests build the rows into a TestNumPanel; one of them then makes a live ObjPanel
 * from that template with the GObj as root and changes the UV values behind it. The UV cell is a
 * TestUVOpt, which the fixture registers before the test body creates a GObj. A working copy of a
 * GObj must add nothing.
 */
#include "core/cell/model/DeclaredHCell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/tests/FakeElements.h"
#include "core/scene/GObj.h"
#include "testing/cells/CellTableEnvironment.h"
#include "testing/cells/TestUVOpt.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/panel/TestNumPanel.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Hex(unsigned long long k)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llx", k);
    return buf;
}

// One expected row, with the control class given directly by its short key.
struct RowCase {
    unsigned long long kind;
    const char* label;
    const char* item;  // "" for the group
    // Index of the tag within the UV options, or -1 for the group, which leads to no tag.
    int position;
    unsigned long long valueKey;
    bool condition;
};
// The positions jump from 1 to 3: the tag at position 2 has no row, so a row's place in the panel
// must not be taken for its tag index.
const RowCase kRows[] = {
    {TestGroupControl::kShortKey, "UV Maps", "", -1, 0, false},
    {TestBoolControl::kShortKey, "Make UV Map", "Active", 0, IntCell::kShortKey, false},
    {TestBoolControl::kShortKey, "Real-World Size", "RealWorld", 1, IntCell::kShortKey, true},
    {TestDblControl::kShortKey, "U Size", "SizeU", 3, DistCell::kShortKey, true},
    {TestDblControl::kShortKey, "V Size", "SizeV", 4, DistCell::kShortKey, true},
};

class UvPanel : public ::testing::Test {
protected:
    // Registration has to come before the first GObj, as RowsFollowActiveAndRealWorld expects
    // obj.UVCell() to be a TestUVOpt.
    void SetUp() override { TestUVOpt::Register(); }
    // Constructed before SetUp runs and destroyed after the test body, so the registration falls
    // within its lifetime.
    ClassTableGuard m_guard{false};
    FakeElements m_elem;
};

}  // namespace

TEST_F(UvPanel, FiveRowsWithTheirPaths)
{
    GObj obj(m_elem);
    TestNumPanel tmpl(GObj::kShortKey);
    obj.AddUvPanel(tmpl);
    const std::vector<PanelRow> rows = PanelRows(tmpl);
    ASSERT_EQ(rows.size(), std::size(kRows));
    // One path per row, entered before it.
    ASSERT_EQ(tmpl.TagPaths().Count(), 5);
    for (size_t i = 0; i < rows.size(); ++i) {
        const RowCase& r = kRows[i];
        const ObjPanelControl& c = *rows[i].control;
        SCOPED_TRACE(r.label);
        EXPECT_EQ(c.ShortKey(), r.kind);
        EXPECT_EQ(rows[i].depth, 0);
        EXPECT_STREQ(c.Label().Text(), r.label);
        EXPECT_EQ(c.ConditionC() != nullptr, r.condition);
        // Here the group enters a path too, so the row index serves directly as the path index.
        EXPECT_TRUE(*tmpl.TagPaths()[int(i)] == c.Path());
        const TagPath& p = c.Path();
        // The group's path has no steps, yet its text still names the root, as in GObj(key).
        if (r.position < 0) {
            EXPECT_EQ(p.Count(), 0);
            EXPECT_STREQ(p.m_text.Text(), ("GObj(" + Hex(GObj::kShortKey) + ")").c_str());
            continue;
        }
        EXPECT_FALSE(p.m_by_name);
        ASSERT_EQ(p.Count(), 2);
        EXPECT_EQ(p[0]->m_owner_key, GObj::kShortKey);
        EXPECT_EQ(p[0]->m_index.m_value, GObj::kUV);
        // The value key of the first step must equal the owner key of the second; this is how the
        // two steps join at the UV options.
        EXPECT_EQ(p[0]->m_value_key, GObj::kUVOptKey);
        EXPECT_EQ(p[1]->m_owner_key, GObj::kUVOptKey);
        EXPECT_EQ(p[1]->m_index.m_value, r.position);
        EXPECT_EQ(p[1]->m_value_key, r.valueKey);
        EXPECT_EQ(std::string(p.m_text.Text()), "GObj(" + Hex(GObj::kShortKey) + ")->UV(" + Hex(GObj::kUVOptKey) +
                                                    ")->" + r.item + "(" + Hex(r.valueKey) + ")");
    }
    const TestGroupControl* group = dynamic_cast<const TestGroupControl*>(rows[0].control);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->IsOpen());
    EXPECT_FALSE(group->IsKeepEnabled());
    // Rows 3 and 4 are the two sizes. Their range covers all finite doubles, so negative sizes are
    // not cut off.
    for (int i = 3; i < 5; ++i) {
        const TestDblControl* d = dynamic_cast<const TestDblControl*>(rows[i].control);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Unit(), e_UnitType_Distance);
        EXPECT_EQ(d->Minimum(), -DBL_MAX);
        EXPECT_EQ(d->Maximum(), DBL_MAX);
    }
}

TEST_F(UvPanel, RowsFollowActiveAndRealWorld)
{
    GObj obj(m_elem);
    // The tests write through this pointer straight into the object, past the panel, so the rows
    // can only learn of a change by reading the data again.
    TestUVOpt* uv = dynamic_cast<TestUVOpt*>(obj.UVCell());
    ASSERT_NE(uv, nullptr);
    TestNumPanel tmpl(GObj::kShortKey);
    obj.AddUvPanel(tmpl);
    // Has to exist before ObjPanel::Create, as in the other live panel tests.
    TestPanelFactoryGuard factory;
    SObject<ObjPanel> live(ObjPanel::Create());
    live->AddTagsRootPath(obj, true);
    live->Ini(tmpl);
    // The rows, then hidden-data controls of the values no row shows.
    const std::vector<PanelRow> rows = PanelRows(*live);
    // At least five, because the hidden-data controls come after the rows; the checks below touch
    // the first five.
    ASSERT_GE(rows.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(rows[i].control->Label().Text(), kRows[i].label);
    // "Real-World Size" follows Active alone, and the sizes need both. The case 0, 1 shows that
    // RealWorld without Active enables neither.
    const struct {
        int active, realWorld;
        bool real, sizes;
    } cases[] = {{0, 0, false, false}, {1, 0, true, false}, {0, 1, false, false}, {1, 1, true, true}};
    for (const auto& c : cases) {
        // The UV options' own tags start after kBaseTags, so offsets 0 and 1 are the positions of
        // Active and RealWorld in kRows.
        uv->Set(TestUVOpt::kBaseTags + 0, c.active);
        uv->Set(TestUVOpt::kBaseTags + 1, c.realWorld);
        SCOPED_TRACE("active " + std::to_string(c.active) + " real world " + std::to_string(c.realWorld));
        // This row has no condition; if it were disabled with Active off, nothing in the panel
        // could turn Active on again.
        EXPECT_TRUE(rows[1].control->IsEnabled());
        EXPECT_EQ(rows[2].control->IsEnabled(), c.real);
        EXPECT_EQ(rows[3].control->IsEnabled(), c.sizes);
        EXPECT_EQ(rows[4].control->IsEnabled(), c.sizes);
    }
}

// A GObj made from another with false as second argument adds neither rows nor paths, so the
// template stays as empty as it was.
TEST_F(UvPanel, AWorkingCopyAddsNoRows)
{
    GObj obj(m_elem);
    GObj copy(obj, false);
    TestNumPanel tmpl(GObj::kShortKey);
    copy.AddUvPanel(tmpl);
    EXPECT_EQ(tmpl.ChildCount(), 0);
    EXPECT_EQ(tmpl.TagPaths().Count(), 0);
}
