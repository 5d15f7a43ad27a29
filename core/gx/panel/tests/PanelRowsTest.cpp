/*
 * Checks the parts from which panel rows are described: paths built from tag names, their
 * recording in a panel, labels, enabling conditions and default steps. The three path functions at
 * the top serve several tests; two of them reach a tag its owner knows, and the third fails at its
 * last step. They are handed over as function addresses, so one function can both describe a row
 * through AddRowPath and later find the cell for a condition. Conditions reach real cells only
 * after the panel has been given a root with AddTagsRootPath.
 */
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/PanelRows.h"
#include "core/options/Opt.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/panel/TestNumPanel.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <string>
#include <typeinfo>

namespace {

// Each step names the owner class, the class of the value and the tag, and the value class of one
// step is the owner class of the next.
void CutModePath(TagPath& p)
{
    BuildPanelPath<Opt>(p, PanelStep<Opt, CutUtilOpt>("Cut"), PanelStep<CutUtilOpt, ec_CutMode>("CutMode"));
}
void CurDivPath(TagPath& p)
{
    BuildPanelPath<Opt>(p, PanelStep<Opt, CutUtilOpt>("Cut"), PanelStep<CutUtilOpt, IntCell>("CurDiv"));
}
// The last tag name is not known to its owner, which tests use to see how far a path that cannot
// be resolved still works.
void UnknownPath(TagPath& p)
{
    BuildPanelPath<Opt>(p, PanelStep<Opt, CutUtilOpt>("Cut"), PanelStep<CutUtilOpt, IntCell>("NoSuchTag"));
}

// A missing text becomes an empty string, since a std::string must not be built from null.
std::string Text(const TagPath& p) { return p.m_text.Text() ? p.m_text.Text() : ""; }

std::string Hex(unsigned long long k)
{
    char buf[24];
    // Prints without leading zeros, as the path texts do. A 64-bit key needs at most 16 digits and
    // the closing zero, so 24 characters are enough.
    std::snprintf(buf, sizeof buf, "%llx", k);
    return buf;
}

}  // namespace

TEST(PanelRows, PathsByNameFollowTheOwnersLookupsAndPrintUnpaddedKeys)
{
    TagPath p;
    CutModePath(p);
    // The last key shows only 15 digits because its leading zero is dropped.
    EXPECT_EQ(Text(p), "Opt(b6b7589b51233f08)->Cut(2f9714cf7a2b60d5)->CutMode(b7d03d64e6a2ac0)");
    EXPECT_STREQ(p.m_name, "CutMode");
    EXPECT_FALSE(p.m_by_name);
    // The text names three places but there are only two items: the root class appears as the
    // owner in the first item and has no item of its own.
    ASSERT_EQ(p.Count(), 2);
    EXPECT_EQ(p[0]->m_owner_key, Opt::kShortKey);
    EXPECT_EQ(p[0]->m_index.m_value, int(Opt::kCut));
    EXPECT_EQ(p[0]->m_value_key, CutUtilOpt::kShortKey);
    EXPECT_STREQ(p[0]->m_name, "Cut");
    EXPECT_EQ(p[1]->m_owner_key, CutUtilOpt::kShortKey);
    EXPECT_EQ(p[1]->m_index.m_value, int(CutUtilOpt::kCutMode));
    EXPECT_EQ(p[1]->m_value_key, ec_CutMode::kShortKey);

    // An unknown name gives index -1 in its step; the text is still built from the names.
    UnknownPath(p);
    // Still two items, not four: the builder cleared the path left from the call before.
    ASSERT_EQ(p.Count(), 2);
    EXPECT_EQ(p[0]->m_index.m_value, int(Opt::kCut));
    EXPECT_EQ(p[1]->m_index.m_value, -1);
    EXPECT_EQ(Text(p), "Opt(b6b7589b51233f08)->Cut(2f9714cf7a2b60d5)->NoSuchTag(" + Hex(IntCell::kShortKey) + ")");

    // A builder refills the path it is given.
    BuildRootPath<Cell>(p);
    EXPECT_EQ(Text(p), "Cell(2531b29ce02fc7)");
    // A path to the root alone still has one item. It carries the owner's key, and index -1 with
    // value key 0 says that no tag follows.
    ASSERT_EQ(p.Count(), 1);
    EXPECT_EQ(p[0]->m_owner_key, Cell::kShortKey);
    EXPECT_EQ(p[0]->m_index.m_value, -1);
    EXPECT_EQ(p[0]->m_value_key, 0ull);
    EXPECT_STREQ(p[0]->m_name, "");
    EXPECT_STREQ(p.m_name, "");
}

namespace {

// One row of each shape: one path, a combo with its items path, a graphic with three views.
void AddThreeRows(ObjPanel& panel)
{
    const TagPath mode = AddRowPath(panel, &CutModePath);
    // The path has to be recorded first, because the row takes what AddRowPath returns.
    panel.AddEnumControl(mode, e_EnumControlType_List, PanStrItems{"Slice", "Sub", "Int"}, RowLabel("Mode"),
                         ConditionWrapper());
    // The 2 is the room for both paths of the combo, so the items path that follows needs no
    // further growth.
    const TagPath combo = AddRowPath(panel, &CurDivPath, 2);
    // Every path is recorded in its own statement. C++ does not fix the order in which the
    // arguments of one call are evaluated, so nesting these calls could change the recorded order.
    const TagPath items = AddRowPath(panel, &BuildRootPath<Opt>);
    panel.AddComboControl(combo, items, RowLabel(""), ConditionWrapper());
    // Again the first path asks for the room of the whole row: one main path and three views make
    // 4.
    const TagPath main = AddRowPath(panel, &BuildRootPath<Opt>, 4);
    const TagPath a = AddRowPath(panel, &CutModePath);
    const TagPath b = AddRowPath(panel, &CurDivPath);
    const TagPath c = AddRowPath(panel, &UnknownPath);
    panel.Add3GxControl(main, a, b, c, TagNameLabel(a), ConditionWrapper(), ConditionWrapper(), ConditionWrapper());
}

}  // namespace

// The recorded paths must come out in the same order and number each time the rows are described,
// whether or not the panel makes controls for them.
TEST(PanelRows, RowsRecordTheirPathsInRowAndArgumentOrderGrowingByTheirCounts)
{
    TestNumPanel first;
    const int capacities[] = {1, 3, 7};  // growth 1, then 2 for the combo, then 4 for the graphic
    AddThreeRows(first);
    const Container<TagPath>& paths = first.TagPaths();
    ASSERT_EQ(paths.Count(), 7);
    // Growth of 1, 2 and 4 gives room for exactly 7, so no space is left over.
    EXPECT_EQ(paths.Capacity(), capacities[2]);
    const std::string mode = "Opt(b6b7589b51233f08)->Cut(2f9714cf7a2b60d5)->CutMode(b7d03d64e6a2ac0)";
    const std::string curDiv = "Opt(b6b7589b51233f08)->Cut(2f9714cf7a2b60d5)->CurDiv(" + Hex(IntCell::kShortKey) + ")";
    const std::string unknown =
        "Opt(b6b7589b51233f08)->Cut(2f9714cf7a2b60d5)->NoSuchTag(" + Hex(IntCell::kShortKey) + ")";
    const std::string opt = "Opt(b6b7589b51233f08)";
    const std::string expected[] = {mode, curDiv, opt, opt, mode, curDiv, unknown};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Text(*paths[i]), expected[i]) << i;
    EXPECT_STREQ(paths[1]->m_name, "CurDiv");
    EXPECT_STREQ(paths[5]->m_name, "CurDiv");
    EXPECT_STREQ(paths[6]->m_name, "NoSuchTag");

    // The growth steps one row at a time.
    TestNumPanel steps;
    steps.AddTagPath(*paths[0], 1);
    EXPECT_EQ(steps.TagPaths().Capacity(), capacities[0]);
    steps.AddTagPath(*paths[1], 2);
    // This path fits into the room the previous call made, so the capacity stays at 3 although a
    // growth of 1 is passed.
    steps.AddTagPath(*paths[2], 1);
    EXPECT_EQ(steps.TagPaths().Capacity(), capacities[1]);

    // The same description built again gives the same paths in the same order.
    TestNumPanel second;
    AddThreeRows(second);
    ASSERT_EQ(second.TagPaths().Count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(*second.TagPaths()[i] == *paths[i]) << i;
        EXPECT_EQ(Text(*second.TagPaths()[i]), Text(*paths[i])) << i;
    }

    // A panel without host rows (as LightWave's) records the same paths and makes no control.
    ObjPanel plain;
    AddThreeRows(plain);
    // No child is made, yet the paths are recorded, since AddRowPath does that before the row
    // itself is asked for.
    EXPECT_EQ(plain.ChildCount(), 0);
    ASSERT_EQ(plain.TagPaths().Count(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(*plain.TagPaths()[i] == *paths[i]) << i;

    // The graphic's label is its second path's name, untranslated.
    ASSERT_EQ(first.ChildCount(), 3);
    const ObjPanelControl* graphic = dynamic_cast<const ObjPanelControl*>(first.ChildAt(2));
    ASSERT_NE(graphic, nullptr);
    EXPECT_STREQ(graphic->Label().Text(), "CutMode");
}

TEST(PanelRows, LabelsTranslateButTheSmallMarkerAndEmptyTextPassAsTheyAre)
{
    EXPECT_STREQ(RowLabel(""), "");
    // Null is accepted and gives an empty label, so callers need no check of their own.
    EXPECT_STREQ(RowLabel(nullptr), "");
    EXPECT_STREQ(RowLabel("$small"), "$small");
    // Compared with the translation and not with a fixed word, so the test holds in whatever
    // language is loaded.
    EXPECT_STREQ(RowLabel("Distance"), LWMakeString("Distance"));
    TagPath p;
    CutModePath(p);
    EXPECT_STREQ(TagNameLabel(p), "CutMode");
    BuildRootPath<Opt>(p);
    // A path to the root alone has no tag name, so the label is empty.
    EXPECT_STREQ(TagNameLabel(p), "");
}

namespace {

using CutModeIsSub = EnableIf<ec_CutMode, &CutModePath, &IntEquals<ec_CutMode, 1>>;
// Reads the mode as if it were a plain integer: of another class than the cell reached.
using CutModeAsInt = EnableIf<IntCell, &CutModePath, &IntNotZero<IntCell>>;
using CurDivNotZero = EnableIf<IntCell, &CurDivPath, &IntNotZero<IntCell>>;
using UnknownNotZero = EnableIf<IntCell, &UnknownPath, &IntNotZero<IntCell>>;

// Gives direct access to a whole number inside the cut options, so a test can change it without
// going through a control. The result is null if the options or the tag cannot be found.
int* IntOf(Opt& opt, int item)
{
    HCell* cut = dynamic_cast<HCell*>(opt.Item(Opt::kCut));
    Tag* t = cut ? cut->TagValueAt(item) : nullptr;
    return t ? t->IntM() : nullptr;
}

}  // namespace

// A condition follows its path from the panel's root and passes the cell to its test function only
// if the cell is of the class it asks for. In every other case, with no root, an unknown tag or a
// cell of another class, it is false.
TEST(PanelRows, ConditionsReadTheReachedCellOnlyWhenItIsOfTheirClass)
{
    Opt opt;
    ObjPanel panel;
    int* mode = IntOf(opt, CutUtilOpt::kCutMode);
    int* curDiv = IntOf(opt, CutUtilOpt::kCurDiv);
    ASSERT_TRUE(mode && curDiv);

    // No root yet: every path reaches the placeholder.
    *mode = 1;
    // The mode is 1, which would satisfy this condition, so false comes from the missing root
    // alone.
    EXPECT_FALSE(CutModeIsSub().Condition(panel));
    EXPECT_FALSE(CurDivNotZero().Condition(panel));

    panel.AddTagsRootPath(opt, false);
    struct Case {
        int mode, curDiv;
        bool sub, asInt, curDivOn, unknown;
    };
    // The third result is false in the first two rows although the mode is 1 and 2: read as a
    // plain IntCell, an ec_CutMode cell is of the wrong class. The fourth follows curDiv, where 4
    // and 1 are true and 0 is false.
    const Case cases[] = {
        {1, 4, true, false, true, false},
        {2, 0, false, false, false, false},
        {0, 1, false, false, true, false},
    };
    for (const Case& c : cases) {
        *mode = c.mode;
        *curDiv = c.curDiv;
        EXPECT_EQ(CutModeIsSub().Condition(panel), c.sub) << c.mode;
        EXPECT_EQ(CutModeAsInt().Condition(panel), c.asInt) << c.mode;
        EXPECT_EQ(CurDivNotZero().Condition(panel), c.curDivOn) << c.curDiv;
        EXPECT_EQ(UnknownNotZero().Condition(panel), c.unknown);
    }

    // A tag its owner does not know reaches no cell, not the owner itself; the root alone does.
    const Cell& none = panel.TagPathToCell(&UnknownPath);
    EXPECT_EQ(none.ShortKey(), Cell::kShortKey);
    // The same address as for a null path: both failures end at one shared placeholder cell.
    EXPECT_EQ(&none, &panel.TagPathToCell(nullptr));
    EXPECT_EQ(&panel.TagPathToCell(&BuildRootPath<Opt>), static_cast<const Cell*>(&opt));

    // A clone is a new condition of the same row class; the wrapper owns it.
    *mode = 1;
    const CutModeIsSub cond;
    SObject<ConditionBase> copy(cond.Clone());
    ASSERT_NE(copy.Obj(), nullptr);
    const ConditionBase& made = *copy.Obj();
    // Applied to a reference to a polymorphic class, typeid gives the class of the object itself,
    // so this would catch a clone made as the base class.
    EXPECT_EQ(typeid(made), typeid(CutModeIsSub));
    EXPECT_TRUE(copy->Condition(panel));
    const ConditionWrapper w = EnabledIf<ec_CutMode, &CutModePath, &IntEquals<ec_CutMode, 1>>();
    ASSERT_NE(w.ConditionC(), nullptr);
    EXPECT_TRUE(w.ConditionC()->Condition(panel));
}

// A real row takes its step from the range value, and only a value of 0 is replaced by a default
// that depends on the unit. The comparison comes after clamping, so a negative value with minimum
// 0 gets the default too.
TEST(PanelRows, RealRowsOfRangeValueZeroStepByTheirUnitsDefault)
{
    struct Case {
        e_UnitType unit;
        double value;
        double step;
    };
    // An angle of 0 steps by one degree in radians and a percentage by 0.01; the others, including
    // a unit number without a case of its own, step by 1. The angle -2.0 is first raised to 0 and
    // so also steps by one degree, while 0.5 is kept as it is.
    const Case cases[] = {
        {e_UnitType_Plain, 0.0, 1.0},
        {e_UnitType_Distance, 0.0, 1.0},
        {e_UnitType_Angle, 0.0, 0.017453292519943295},
        {e_UnitType_Percent, 0.0, 0.01},
        {static_cast<e_UnitType>(7), 0.0, 1.0},
        {e_UnitType_Angle, -2.0, 0.017453292519943295},  // clamped to 0 by its range
        {e_UnitType_Angle, 0.5, 0.5},
        {e_UnitType_Percent, 0.25, 0.25},
    };
    TestNumPanel panel;
    for (const Case& c : cases) {
        DblParamCell range;
        range.IniRatio(c.value, 0.0, DBL_MAX);
        const TagPath path = AddRowPath(panel, &CutModePath);
        panel.AddDblControl(path, c.unit, range, RowLabel(""), ConditionWrapper());
        // The panel collects one row per case, so the row just added is always the last child.
        const TestDblControl* row = dynamic_cast<const TestDblControl*>(panel.ChildAt(panel.ChildCount() - 1));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Step(), c.step) << int(c.unit) << " " << c.value;
    }
}
