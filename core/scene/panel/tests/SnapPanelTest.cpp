/*
 * Checks the snapping panel that Ucs::AddSnapPanel builds, first as a template and then as a live
 * panel. The layout tests fill a TestNumPanel, flatten it with PanelRows and hold the rows against
 * kRows or against literal texts and ranges. The SnapPanel tests let MakeLive turn the template
 * into an ObjPanel with two roots, a Ucs and the global options, then write tags or controls and
 * watch what the rows enable, read and store. The options in g_opt are shared state, so the
 * fixture makes a new object before a test and drops it afterwards.
 */
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/panel/TestNumPanel.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>
#include <vector>

namespace {

// The last step of a row's path: its item's name (the tag path text ends with "name(key)").
std::string LastStep(const TagPath& p)
{
    // An empty path has no last item, and Count() - 1 would index before the start. The ""
    // returned here is also what kRows holds for rows without an item.
    if (p.Count() == 0) return "";
    const s_TagPathItem* item = p[p.Count() - 1];
    return item && item->m_name ? item->m_name : "";
}

// Short names for the control classes, so that kRows stays readable; KindKey turns them into the
// short keys that the controls report.
enum RowKind { kGroup, kHGroup, kEnum, kCombo, kBool, kDbl, kInt };
// One expected row. The item is both the last step of the row's path and the name under which the
// tag is looked up in SnapOpt.
struct RowCase {
    RowKind kind;
    int depth;
    const char* label;
    const char* item;  // "" for none
    // Tells whether the row carries a condition at all, not how that condition turns out; the
    // results are checked on the live panel.
    bool condition;
};
// The 25 rows as the host panel holds them: the groups' ends close the horizontal groups.
const RowCase kRows[] = {
    {kGroup, 0, "Snapping", "", false},
    {kEnum, 0, "Ucs", "Mode", false},
    {kCombo, 0, "Auto Corner", "Corner", true},
    {kHGroup, 0, "", "", false},
    {kBool, 1, "Grid", "Grid", true},
    {kDbl, 1, "", "GridUnit", true},
    {kHGroup, 0, "", "", false},
    {kBool, 1, "Angle <ctrl>", "AngleCtrl", false},
    {kDbl, 1, "", "AngleVal", false},
    {kEnum, 0, "", "AngleVal", false},
    {kHGroup, 0, "", "", false},
    {kBool, 1, "Surf", "Surf", false},
    {kBool, 1, "Edg", "Edg", false},
    {kBool, 1, "Pnt", "Pnt", false},
    {kHGroup, 0, "", "", false},
    {kBool, 1, "Perp", "Perp", true},
    {kBool, 1, "Tan", "Tan", true},
    {kBool, 1, "Int", "Int", true},
    {kHGroup, 0, "", "", false},
    {kBool, 1, "Pivot", "Pivot", false},
    {kBool, 1, "Cent", "Cent", true},
    {kBool, 1, "Rul", "Rul", true},
    {kInt, 0, "Rul Count", "RulDiv", true},
};

// Maps a table kind to the key of the test control class, so a row's class can be compared without
// a cast.
unsigned long long KindKey(RowKind k)
{
    switch (k) {
        case kGroup:
            return TestGroupControl::kShortKey;
        case kHGroup:
            return TestHGroupControl::kShortKey;
        case kEnum:
            return TestEnumControl::kShortKey;
        case kCombo:
            return TestComboControl::kShortKey;
        case kBool:
            return TestBoolControl::kShortKey;
        case kDbl:
            return TestDblControl::kShortKey;
        case kInt:
            return TestIntControl::kShortKey;
    }
    return 0;
}

// Writes a key the way path texts do, in lower-case hex without a prefix. A 64-bit key takes at
// most 16 digits, so the buffer of 24 has room for the terminator.
std::string Hex(unsigned long long k)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llx", k);
    return buf;
}

// Returns the first row that is a C and matches both label and item, or null. The class is part of
// the search because label and item can be ambiguous: "" with "AngleVal" fits both the number row
// and the preset buttons, and C decides between them.
template <class C>
C* Find(const std::vector<PanelRow>& rows, const char* label, const char* item)
{
    for (const PanelRow& n : rows) {
        C* c = dynamic_cast<C*>(n.control);
        if (c && std::string(c->Label().Text()) == label && LastStep(c->Path()) == item) return c;
    }
    return nullptr;
}

// A live panel of the test host on a Ucs owner and the options tree.
class SnapPanel : public ::testing::Test {
protected:
    // A new Opt for each test keeps the values that one test writes out of the next.
    void SetUp() override { g_opt.SetObj(new Opt()); }
    void TearDown() override { g_opt.ResetObj(); }

    // Builds the template, then the live panel from it. A test may call this again: template,
    // panel and m_rows are replaced, while m_ucs and the options keep their values. Control
    // pointers taken from the earlier panel must then be looked up anew.
    void MakeLive(bool ucsCorner)
    {
        m_tmpl.SetObj(new TestNumPanel(Ucs::kShortKey));
        Ucs::AddSnapPanel(*m_tmpl, true, ucsCorner);
        // Set before ObjPanel::Create and alive to the end of this method, so Ini runs under it as
        // well.
        TestPanelFactoryGuard guard;
        m_live.SetObj(ObjPanel::Create());
        // Paths start at one of two owners, Ucs or Opt, so both are given as roots before Ini sets
        // up the rows from the template.
        m_live->AddTagsRootPath(m_ucs, true);
        m_live->AddTagsRootPath(*g_opt, false);
        m_live->Ini(*m_tmpl);
        // Holds plain pointers into m_live, so it has to be read again whenever m_live is
        // replaced.
        m_rows = PanelRows(*m_live);
    }
    Tag* Snap(const char* name) const { return g_opt->OptionTag("SnapData", name); }
    // The static_cast does not check the type, so the name must belong to a tag whose value is a
    // BoolCell.
    void SetBool(const char* name, bool on) { static_cast<BoolCell*>(Snap(name)->Value())->ValueM() = on; }
    // Searches by the base class, so a row of whatever kind is found by label and item. A missing
    // row fails the test and gives false instead of dereferencing null.
    bool Enabled(const char* label, const char* item)
    {
        ObjPanelControl* c = Find<ObjPanelControl>(m_rows, label, item);
        EXPECT_NE(c, nullptr) << label << " " << item;
        return c && c->IsEnabled();
    }

    // Declared before the panels and therefore destroyed after them, since the live panel has this
    // object as a root.
    Ucs m_ucs;
    SObject<TestNumPanel> m_tmpl;
    SObject<ObjPanel> m_live;
    std::vector<PanelRow> m_rows;
};

}  // namespace

TEST(SnapPanelLayout, TheRowsInOrderWithTheirLabelsPathsAndConditions)
{
    // The flag changes nothing but the path of the corner row, so one table serves both passes.
    for (bool ucsCorner : {true, false}) {
        TestNumPanel tmpl(Ucs::kShortKey);
        Ucs::AddSnapPanel(tmpl, false, ucsCorner);
        // The builder has to leave the panel itself as the current parent; otherwise rows added
        // after it would land inside one of its groups.
        EXPECT_EQ(tmpl.CurrentParentP(), &tmpl);
        const std::vector<PanelRow> rows = PanelRows(tmpl);
        ASSERT_EQ(rows.size(), std::size(kRows));
        // Counts the entries of TagPaths used up so far. It runs behind i because group rows enter
        // no path.
        int paths = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const RowCase& r = kRows[i];
            const ObjPanelControl& c = *rows[i].control;
            SCOPED_TRACE(std::string("row ") + std::to_string(i) + " " + r.label + " " + r.item);
            EXPECT_EQ(c.ShortKey(), KindKey(r.kind));
            EXPECT_EQ(rows[i].depth, r.depth);
            EXPECT_STREQ(c.Label().Text(), r.label);
            EXPECT_EQ(LastStep(c.Path()), r.item);
            EXPECT_EQ(c.ConditionC() != nullptr, r.condition);
            if (!*r.item) continue;
            // Every row's path is entered before the row.
            ASSERT_LT(paths, tmpl.TagPaths().Count());
            EXPECT_TRUE(*tmpl.TagPaths()[paths++] == c.Path());
            const TagPath& p = c.Path();
            EXPECT_FALSE(p.m_by_name);
            // With ucsCorner the row leads in one step to the Ucs's own corner. Without it the row
            // falls through to the general check below, as Opt, SnapData, Corner.
            if (r.kind == kCombo && ucsCorner) {
                ASSERT_EQ(p.Count(), 1);
                EXPECT_EQ(p[0]->m_owner_key, Ucs::kShortKey);
                EXPECT_EQ(p[0]->m_index.m_value, Ucs::kCorner);
                EXPECT_EQ(p[0]->m_value_key, ec_Corn4::kShortKey);
                EXPECT_EQ(std::string(p.m_text.Text()),
                          "Ucs(" + Hex(Ucs::kShortKey) + ")->Corner(" + Hex(ec_Corn4::kShortKey) + ")");
                continue;
            }
            ASSERT_EQ(p.Count(), 2);
            EXPECT_EQ(p[0]->m_owner_key, Opt::kShortKey);
            EXPECT_EQ(p[0]->m_index.m_value, Opt::kSnapData);
            EXPECT_EQ(p[0]->m_value_key, SnapOpt::kShortKey);
            EXPECT_EQ(p[1]->m_owner_key, SnapOpt::kShortKey);
            int scratch = 0;
            // The expected index is looked up by name, so moving a tag within SnapOpt does not
            // break the test. The value left in scratch is not read.
            EXPECT_EQ(p[1]->m_index.m_value, SnapOpt::StatTagFind(r.item, scratch));
            // For the Grid row the text has the form Opt(key)->SnapData(key)->Grid(key), with each
            // key in hex.
            EXPECT_EQ(std::string(p.m_text.Text()), "Opt(" + Hex(Opt::kShortKey) + ")->SnapData(" +
                                                        Hex(SnapOpt::kShortKey) + ")->" + r.item + "(" +
                                                        Hex(p[1]->m_value_key) + ")");
        }
        // Together with the check inside the loop this proves that no path was entered without a
        // row that uses it.
        EXPECT_EQ(paths, tmpl.TagPaths().Count());

        const TestGroupControl* group = dynamic_cast<const TestGroupControl*>(rows[0].control);
        ASSERT_NE(group, nullptr);
        // The second argument of AddSnapPanel was false here and is true in the next test, where
        // the group is open.
        EXPECT_FALSE(group->IsOpen());
        EXPECT_TRUE(group->IsKeepEnabled());
        EXPECT_EQ(group->Path().Count(), 0);
    }
}

TEST(SnapPanelLayout, ChoicesRangesAndPresets)
{
    TestNumPanel tmpl(Ucs::kShortKey);
    Ucs::AddSnapPanel(tmpl, true, true);
    const std::vector<PanelRow> rows = PanelRows(tmpl);
    EXPECT_TRUE(dynamic_cast<const TestGroupControl*>(rows[0].control)->IsOpen());

    const TestEnumControl* mode = Find<TestEnumControl>(rows, "Ucs", "Mode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->Kind(), e_EnumControlType_List);
    ASSERT_EQ(mode->Texts().m_count, 3);
    const char* modes[] = {"Off", "Auto", "Fix"};
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(mode->Texts().m_array[i], modes[i]);
    // The modes have labels but no value list, unlike the angle presets below, which pair each
    // label with a cell.
    EXPECT_EQ(mode->Values().Count(), 0);

    const TestComboControl* corner = Find<TestComboControl>(rows, "Auto Corner", "Corner");
    ASSERT_NE(corner, nullptr);
    ASSERT_EQ(corner->Texts().m_count, 4);
    const char* corners[] = {"left down", "right down", "right up", "left up"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(corner->Texts().m_array[i], corners[i]);

    const TestEnumControl* presets = Find<TestEnumControl>(rows, "", "AngleVal");
    ASSERT_NE(presets, nullptr);
    EXPECT_EQ(presets->Kind(), e_EnumControlType_Buttons);
    ASSERT_EQ(presets->Texts().m_count, 4);
    ASSERT_EQ(presets->Values().Count(), 4);
    const char* labels[] = {"90", "45", "30", "10"};
    // The four labels in radians: 90 degrees is pi / 2, 45 is pi / 4, 30 is pi / 6 and 10 is pi /
    // 18. They are compared exactly, so a preset computed with different rounding would fail.
    const double values[] = {1.5707963267948966, 0.7853981633974483, 0.5235987755982988, 0.17453292519943295};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(presets->Texts().m_array[i], labels[i]);
        const AngleCell* v = dynamic_cast<const AngleCell*>(presets->Values()[i]);
        ASSERT_NE(v, nullptr) << i;
        EXPECT_EQ(v->Value(), values[i]) << i;
    }

    const TestDblControl* unit = Find<TestDblControl>(rows, "", "GridUnit");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->Unit(), e_UnitType_Distance);
    EXPECT_EQ(unit->Minimum(), 0.0);
    EXPECT_EQ(unit->Maximum(), DBL_MAX);
    const TestDblControl* angle = Find<TestDblControl>(rows, "", "AngleVal");
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(angle->Unit(), e_UnitType_Angle);
    EXPECT_EQ(angle->Minimum(), 0.0);
    // Angles are held in radians: the range ends at pi, a half turn, and the step is pi / 180, one
    // degree.
    EXPECT_EQ(angle->Maximum(), 3.141592653589793);
    EXPECT_EQ(angle->Step(), 0.017453292519943295);
    const TestIntControl* rul = Find<TestIntControl>(rows, "Rul Count", "RulDiv");
    ASSERT_NE(rul, nullptr);
    // The lower limit of 1 is what the ruler count test below relies on when it stores 0.
    EXPECT_EQ(rul->Minimum(), 1);
    EXPECT_EQ(rul->Maximum(), INT_MAX);
    EXPECT_EQ(rul->Step(), 2);
}

// Sets five options per case and reads the rows again from the same live panel, so conditions must
// follow the current data and not the state at Ini.
TEST_F(SnapPanel, RowsAreEnabledByTheCurrentOptions)
{
    MakeLive(true);
    struct Case {
        int mode;
        bool grid, edg, surf, rul;
        // Auto Corner, Grid, grid unit, Perp, Int, Cent, Rul, Rul Count
        bool corner, gridOn, unit, perp, inter, cent, rulOn, rulCount;
    };
    // The cases follow these rules: the corner needs mode 1, Grid a mode other than 0, and the
    // grid unit mode 1 with Grid on. Perp, Int and Cent need Edg or Surf, Rul needs Edg, and Rul
    // Count needs Edg and Rul. The fourth case, with Surf but not Edg, separates the last two
    // rules from the one before.
    const Case cases[] = {
        {1, true, true, true, true, true, true, true, true, true, true, true, true},
        {0, true, true, true, false, false, false, false, true, true, true, true, false},
        {2, true, true, false, true, false, true, false, true, true, true, true, true},
        {1, false, false, true, true, true, true, false, true, true, true, false, false},
        {1, true, false, false, true, true, true, true, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        *Snap("Mode")->IntM() = c.mode;
        SetBool("Grid", c.grid);
        SetBool("Edg", c.edg);
        SetBool("Surf", c.surf);
        SetBool("Rul", c.rul);
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " grid " + std::to_string(c.grid) + " edg " +
                     std::to_string(c.edg) + " surf " + std::to_string(c.surf) + " rul " + std::to_string(c.rul));
        EXPECT_EQ(Enabled("Auto Corner", "Corner"), c.corner);
        EXPECT_EQ(Enabled("Grid", "Grid"), c.gridOn);
        EXPECT_EQ(Enabled("", "GridUnit"), c.unit);
        EXPECT_EQ(Enabled("Perp", "Perp"), c.perp);
        EXPECT_EQ(Enabled("Int", "Int"), c.inter);
        EXPECT_EQ(Enabled("Cent", "Cent"), c.cent);
        EXPECT_EQ(Enabled("Rul", "Rul"), c.rulOn);
        EXPECT_EQ(Enabled("Rul Count", "RulDiv"), c.rulCount);
        // Tan stays disabled in all five cases, even where Perp and Int are enabled.
        EXPECT_FALSE(Enabled("Tan", "Tan"));
        // These rows have no condition. Label and item are the same word except for "Angle
        // <ctrl>", whose item is AngleCtrl.
        for (const char* always : {"Surf", "Edg", "Pnt", "Pivot", "Angle <ctrl>"})
            EXPECT_TRUE(Enabled(always, always == std::string("Angle <ctrl>") ? "AngleCtrl" : always)) << always;
        EXPECT_TRUE(Enabled("Ucs", "Mode"));
    }
}

TEST_F(SnapPanel, ThePresetThirtyWritesExactlyASixthOfPi)
{
    MakeLive(true);
    TestEnumControl* presets = Find<TestEnumControl>(m_rows, "", "AngleVal");
    ASSERT_NE(presets, nullptr);
    // Index 2 is the third button, "30". The write goes through the row's path into the options,
    // where the angle is then read.
    presets->WriteIdxValueDirt(2);
    const AngleCell* angle = dynamic_cast<const AngleCell*>(Snap("AngleVal")->Value());
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(angle->Value(), 0.5235987755982988);
    // The index is found again from the stored angle, which the number row beside the buttons
    // edits too.
    EXPECT_EQ(presets->ReadIdxValue(), 2);
}

// Reading has a side effect here: a stored 0 comes back as 1, and the 1 is also written into the
// option.
TEST_F(SnapPanel, TheRulerCountReadsNoValueBelowOne)
{
    MakeLive(true);
    TestIntControl* rul = Find<TestIntControl>(m_rows, "Rul Count", "RulDiv");
    ASSERT_NE(rul, nullptr);
    *Snap("RulDiv")->IntM() = 0;
    EXPECT_EQ(rul->ValueFromData(), 1);
    EXPECT_EQ(*Snap("RulDiv")->IntM(), 1);
}

TEST_F(SnapPanel, TheCornerRowEditsTheOwnersUcsOrTheOptions)
{
    MakeLive(true);
    TestComboControl* corner = Find<TestComboControl>(m_rows, "Auto Corner", "Corner");
    ASSERT_NE(corner, nullptr);
    corner->SetValueDirt(3);
    EXPECT_EQ(m_ucs.CornerValue(), 3);
    // The options have a corner of their own, which must stay at its initial 0 while the row edits
    // the Ucs.
    EXPECT_EQ(Snap("Corner")->Int(), 0);

    // The second panel binds the same row to the options. m_ucs is not rebuilt, so its 3 from the
    // first half must still be there at the end.
    MakeLive(false);
    corner = Find<TestComboControl>(m_rows, "Auto Corner", "Corner");
    ASSERT_NE(corner, nullptr);
    corner->SetValueDirt(2);
    EXPECT_EQ(Snap("Corner")->Int(), 2);
    EXPECT_EQ(m_ucs.CornerValue(), 3);
}
