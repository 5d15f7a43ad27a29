/*
 * Exercises the rectangle tool through its tags: a test stores size, signs and mode, calls
 * Refresh, and compares the resulting handles with positions worked out by hand. The helpers carry
 * that path, with Build placing a frame and a size before Rebuild switches the phase on and
 * refreshes, because without a frame no rectangle handles appear. OptionTags stands in for the
 * option records that the tool links to, so the binding tests can follow values in both
 * directions. Later sections cover handle order and constraints, the corner that stays fixed while
 * a size is typed, cleanup, and stored values outside their range.
 */
#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/scene/Constr.h"
#include "core/tools/RectTool.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/scene/TestShapeLibrary.h"
#include "testing/tools/ToolDrive.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// The keys are pinned at compile time because cells are created by key, as the first test does
// through Cell::CreateByKey. A changed key stops the build here instead of failing at run time.
static_assert(RectTool::kShortKey == 0x2b792b227ece4418ULL);
static_assert(RectTool::kBaseShortKey == CsTool::kShortKey);
static_assert(RectToolSize::kShortKey == 0xe51a343c738fc65fULL);
static_assert(RectCorn::kShortKey == 0x96135648d53f26f9ULL);
static_assert(RectCorn::kBaseShortKey == HCell::kShortKey);
// Fifteen inherited tags plus the tool's own four give 19. The first test relies on this split
// when it looks for the own tags at positions 15 to 18, so a tag added to the base shifts those
// numbers too.
static_assert(RectTool::kTagCount == 19);

namespace {

using V3 = Vec3<double>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// GoogleTest constructs a new fixture object for each test, so m_opts is built before the test
// body runs and destroyed after it. Tests here use the global option objects, which makes that
// per-test lifetime matter.
class RectToolTest : public ::testing::Test {
protected:
    OptionsReset m_opts;
};

// The setters store the value and mark the tag, but the handles move at the next Refresh. The
// getters see the new value at once, which the out-of-range test uses by reading without a
// refresh.
void SetSize(RectTool& tool, double x, double y, double signX, double signY)
{
    tool.SetSizeXDirt(x);
    tool.SetSizeYDirt(y);
    tool.SetSignXDirt(signX);
    tool.SetSignYDirt(signY);
}

// Phased, the mode stored and dirtied, refreshed: the mode's handle set made.
void Rebuild(RectTool& tool, int mode)
{
    // The mode is marked even when its value stays the same, and that mark is what has the refresh
    // make a handle set. The phase must be 1 before Refresh, since an unphased refresh just cleans
    // the tags.
    SetTagInt(tool, RectTool::kMode, mode);
    SetTagInt(tool, CsTool::kPhase, 1);
    tool.Refresh();
}

// A framed tool in the mode with the size placed about the origin.
void Build(RectTool& tool, int mode, double x, double y, double signX, double signY)
{
    // The frame has to be in place before Rebuild refreshes. Otherwise the tool ends up phased but
    // with nothing except the base's origin handle.
    SetWorldXyWorkUcs(tool);
    SetSize(tool, x, y, signX, signY);
    Rebuild(tool, mode);
}

// These accessors dereference the handle without a null check. In mode 2 corners 2 and 3 are not
// made, so tests covering that mode must stay with corners 0 and 1, or the run crashes instead of
// failing.
V3 C(const RectTool& t, int i) { return t.m_cornerHnd[i].Obj()->m_pos; }
V3 E(const RectTool& t, int i) { return t.m_edgeHnd[i].Obj()->m_pos; }
V3 P(const RectTool& t) { return t.m_pivotHnd.Obj()->m_pos; }

// The tolerance is absolute and meant for coordinates of ordinary size. It is also a hundred times
// smaller than the 1e-10 height typed in one test below, so that height still counts as different
// from zero.
void ExpectNear(const V3& a, const V3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-12);
    EXPECT_NEAR(a.y, b.y, 1e-12);
    EXPECT_NEAR(a.z, b.z, 1e-12);
}

// A record of options the tool binds to.
struct OptionTags {
    // The values are chosen to differ from what a new tool holds: mode 0 against 1, size 4 by 2
    // against 1 by 1, depth type 1 against -1, height 2.5 against 0. A binding that copies nothing
    // therefore shows up in the tests.
    OptionTags()
    {
        ec_TRectMode* m = new ec_TRectMode();
        m->IntM() = 0;
        mode = cells.AddValueTag("Mode", m);
        RectToolSize* s = static_cast<RectToolSize*>(RectToolSize::Create());
        static_cast<DblCell*>(s->TagValueAt(RectToolSize::kX)->Value())->ValueM() = 4.0;
        static_cast<DblCell*>(s->TagValueAt(RectToolSize::kY)->Value())->ValueM() = 2.0;
        size = cells.AddValueTag("RectSize", s);
        ec_2D3D* d = new ec_2D3D();
        d->IntM() = 1;
        depthType = cells.AddValueTag("DepthType", d);
        DistCell* h = new DistCell();
        h->ValueM() = 2.5;
        height = cells.AddValueTag("Height", h);
        ec_HV* o = new ec_HV();
        o->IntM() = 0;
        orient = cells.AddValueTag("OrientHV", o);
    }
    // The cell record that the five pointers below lead into. They are filled in by the
    // constructor body and are usable while this object lives.
    HCell cells;
    Tag* mode;
    Tag* size;
    Tag* depthType;
    Tag* height;
    Tag* orient;
};

}  // namespace

// ---- model ----

TEST_F(RectToolTest, NewToolTagsDefaultsAndLookups)
{
    // The cast from the created cell proves that the key leads to a real RectTool and not just to
    // some cell. The unique_ptr deletes it through the base type when the test ends.
    std::unique_ptr<Cell> cell(Cell::CreateByKey(RectTool::kShortKey));
    RectTool* made = dynamic_cast<RectTool*>(cell.get());
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->FullKey(), "RectTool");
    EXPECT_EQ(made->BaseShortKey(), CsTool::kShortKey);

    const RectTool& tool = *made;
    ASSERT_EQ(tool.TagCount(), 19);
    struct Own {
        const char* name;
        unsigned long long key;
    };
    const Own own[] = {{"Mode", ec_TRectMode::kShortKey},
                       {"Size", RectToolSize::kShortKey},
                       {"SizeZ", DistCell::kShortKey},
                       {"Corn", RectCorn::kShortKey}};
    // Order matters here as well as content: entry i must sit at position 15 + i, so swapping two
    // of the own tags fails even though both names still exist.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(own[i].name);
        const Tag* t = tool.TagValueAt(15 + i);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Name(), DynamicString<char>(own[i].name));
        ASSERT_NE(t->Value(), nullptr);
        EXPECT_EQ(t->Value()->ShortKey(), own[i].key);
    }
    EXPECT_EQ(tool.TagValueAt(RectTool::kMode)->Int(), 1);
    EXPECT_EQ(tool.SizeXValue(), 1.0);
    EXPECT_EQ(tool.SizeYValue(), 1.0);
    EXPECT_EQ(tool.SignXValue(), 1.0);
    EXPECT_EQ(tool.SignYValue(), 1.0);
    EXPECT_EQ(tool.SizeZValue(), 0.0);
    // The value -1 stands for no fixed corner, because 0 is a valid corner index.
    EXPECT_EQ(tool.m_fixCorner, -1);
    EXPECT_EQ(tool.m_hnds.Count(), 0);
    EXPECT_FALSE(tool.IsPivot());
    EXPECT_EQ(tool.PivotHnd(), nullptr);
    EXPECT_FALSE(tool.m_orientButH);
    EXPECT_FALSE(tool.m_orientButV);
    const RectCorn* corn = tool.CornP();
    ASSERT_NE(corn, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(corn->TagValueAt(i)->Int(), 0);
    EXPECT_FALSE(corn->m_butLeft);
    EXPECT_EQ(corn->m_posLeft, V3(0, 0, 0));
    EXPECT_EQ(corn->m_posRight, V3(0, 0, 0));

    struct Lookup {
        const char* name;
        int tool;
        int corn;
    };
    // A value of -1 means that the type has no tag of that name. Inherited names are found at
    // their base positions, such as "Step" at 10. "sizez" shows that case counts, and "X" shows
    // that the search does not descend into the nested size record.
    const Lookup lookups[] = {{"Mode", 15, -1}, {"Size", 16, -1}, {"SizeZ", 17, -1},    {"Corn", 18, -1},
                              {"Step", 10, -1}, {"Fix", 0, -1},   {"OrientHV", 14, -1}, {"Enabled", -1, 0},
                              {"Left", -1, 1},  {"Right", -1, 2}, {"sizez", -1, -1},    {"X", -1, -1},
                              {"", -1, -1}};
    for (const Lookup& l : lookups) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(RectTool::StatTagFind(l.name), l.tool);
        EXPECT_EQ(RectCorn::StatTagFind(l.name), l.corn);
    }
    EXPECT_EQ(RectTool::StatTagFind(nullptr), -1);
    EXPECT_EQ(RectCorn::StatTagFind(nullptr), -1);
}

TEST_F(RectToolTest, DefaultTagsResetsOwnAndBaseTagsAndKeepsTheLinks)
{
    RectTool tool;
    OptionTags opts;
    tool.SetOrientHV(*opts.orient);
    tool.SetStep(*opts.mode);
    tool.SetStepDist(*opts.height);
    tool.IniDepthType(*opts.depthType, *opts.height);
    // Unphased: the refresh only cleans every tag.
    tool.Refresh();
    // Returns a reference into the cell, so the writes below bypass the setters that mark a tag.
    // The tags stay clean with wrong values in them, and a later dirty mark can only come from
    // DefaultTags.
    auto dbl = [](Tag* t) -> double& { return static_cast<DblCell*>(t->Value())->ValueM(); };
    *tool.TagValueAt(RectTool::kMode)->IntM() = 2;
    for (int i = 0; i < 4; ++i) dbl(tool.SizeP()->TagValueAt(i)) = -5;
    dbl(tool.TagValueAt(RectTool::kSizeZ)) = 3;
    for (int i = 0; i < 3; ++i) *tool.CornP()->TagValueAt(i)->IntM() = 1;
    for (int i : {int(BTool::kFix), int(CsTool::kPhase), int(CsTool::kDef)}) *tool.TagValueAt(i)->IntM() = 2;
    // Guards the test's own setup: if the direct writes had marked the tag, the dirty checks after
    // the reset would prove nothing.
    ASSERT_FALSE(tool.TagValueAt(RectTool::kMode)->IsDirty());

    tool.DefaultTags();
    EXPECT_EQ(tool.TagValueAt(RectTool::kMode)->Int(), 1);
    EXPECT_EQ(tool.SizeXValue(), 1.0);
    EXPECT_EQ(tool.SizeYValue(), 1.0);
    EXPECT_EQ(tool.SignXValue(), 1.0);
    EXPECT_EQ(tool.SignYValue(), 1.0);
    EXPECT_EQ(tool.SizeZValue(), 0.0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tool.CornP()->TagValueAt(i)->Int(), 0);
    EXPECT_EQ(tool.TagValueAt(CsTool::kDef)->Int(), 0);
    EXPECT_EQ(tool.PhaseValue(), 0);
    EXPECT_EQ(tool.FixValue(), 0);
    // IniDepthType had brought in the value 1 from the options, so -1 shows a real reset of the
    // depth type. The depth tag itself still is the tool's own height, as checked at the end.
    EXPECT_EQ(tool.DepthTypeValue(), -1);
    // Each reset marks its tag, and those of the records.
    for (int i :
         {int(BTool::kFix), int(CsTool::kPhase), int(CsTool::kDef), int(RectTool::kMode), int(RectTool::kSizeZ)})
        EXPECT_TRUE(tool.TagValueAt(i)->IsDirty()) << i;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(tool.SizeP()->TagValueAt(i)->IsDirty()) << i;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(tool.CornP()->TagValueAt(i)->IsDirty()) << i;
    // The links of the base are the owner's: kept.
    EXPECT_EQ(tool.LinkedTag(CsTool::kOrientHV), opts.orient);
    EXPECT_EQ(tool.LinkedTag(CsTool::kStep), opts.mode);
    EXPECT_EQ(tool.LinkedTag(CsTool::kStepDist), opts.height);
    EXPECT_EQ(tool.DepthTagP(), tool.TagValueAt(RectTool::kSizeZ));
}

// The order is observable because a reset marks each tag and the mark reaches whatever is linked
// to it. One recorder per watched tag writes its name into a shared log.
TEST_F(RectToolTest, DefaultTagsRunsOwnTagsLastFirstThenTheBases)
{
    // A link target that logs each time a reset marks its tag.
    struct Recorder : HCell {
        Recorder(std::vector<std::string>& l, const char* n) : log(&l), name(n) {}
        void Dirty() override { log->push_back(name); }
        // Answering false keeps the recorder from ever looking already marked, whatever it has
        // logged before.
        bool IsDirty() const override { return false; }
        std::vector<std::string>* log;
        std::string name;
    };
    RectTool tool;
    std::vector<std::string> log;
    struct Watch {
        HCell* cell;
        int position;
        const char* name;
    };
    // Listed in ascending order, base tags first and nested records expanded in place. The
    // expected log is this list read exactly backwards.
    const Watch watches[] = {{&tool, BTool::kFix, "Fix"},
                             {&tool, CsTool::kPhase, "Phase"},
                             {&tool, CsTool::kToolRayCs, "ToolRayCs"},
                             {&tool, CsTool::kDef, "Def"},
                             {&tool, CsTool::kDepthType, "DepthType"},
                             {&tool, CsTool::kDepthButt, "DepthButt"},
                             {&tool, RectTool::kMode, "Mode"},
                             {tool.SizeP(), RectToolSize::kX, "X"},
                             {tool.SizeP(), RectToolSize::kY, "Y"},
                             {tool.SizeP(), RectToolSize::kSignX, "SignX"},
                             {tool.SizeP(), RectToolSize::kSignY, "SignY"},
                             {&tool, RectTool::kSizeZ, "SizeZ"},
                             {tool.CornP(), RectCorn::kEnabled, "Enabled"},
                             {tool.CornP(), RectCorn::kLeft, "Left"},
                             {tool.CornP(), RectCorn::kRight, "Right"}};
    // Holding the recorders by pointer keeps each one at a fixed address while the vector grows,
    // which matters because the tags are linked to them during the same loop.
    std::vector<std::unique_ptr<Recorder>> recorders;
    for (const Watch& w : watches) {
        recorders.push_back(std::make_unique<Recorder>(log, w.name));
        w.cell->TagValueAt(w.position)->LinksM().Add(*recorders.back());
    }
    tool.DefaultTags();
    const std::vector<std::string> order = {"Right", "Left",      "Enabled",   "SizeZ", "SignY",     "SignX", "Y",  "X",
                                            "Mode",  "DepthButt", "DepthType", "Def",   "ToolRayCs", "Phase", "Fix"};
    // Comparing the whole vector also catches a tag that is marked twice or left out, not just a
    // wrong order.
    EXPECT_EQ(log, order);
}

// The mode is folded modulo 3 with a non-negative result. For -4 the remainder is -1, and adding 3
// gives 2; INT_MIN leaves -2, which gives 1.
TEST_F(RectToolTest, ChangeModeFoldsIntoRangeAndAlwaysRefreshes)
{
    struct Case {
        int from;
        int to;
        int stored;
        bool rebuilt;
    };
    // The second and third rows belong together. Changing from 1 to 4 stores 1 again yet still
    // rebuilds, because the number asked for differs from the stored one, while asking for 1
    // itself keeps the handles and the fixed corner.
    const Case cases[] = {
        {1, -1, 2, true},
        {1, 4, 1, true},
        {1, 1, 1, false},
        {2, 0, 0, true},
        // Far outside the range still lands inside it (a plain remainder would leave -1 for -4).
        {1, -4, 2, true},
        {1, INT_MIN, 1, true},
        {0, INT_MAX, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        RectTool tool;
        Build(tool, c.from, 2, 1, 1, 1);
        ASSERT_TRUE(tool.IsPivot());
        // Mode 2 has just corners 0 and 1, so corner 0 is the one to fix there. Reading corner 2
        // on the next line would dereference null.
        tool.m_fixCorner = c.from == 2 ? 0 : 2;
        const V3 kept = C(tool, tool.m_fixCorner);
        // A typed size waits for the refresh.
        tool.SetSizeXDirt(3);

        tool.ChangeMode(c.to);
        EXPECT_EQ(tool.TagValueAt(RectTool::kMode)->Int(), c.stored);
        EXPECT_FALSE(tool.TagValueAt(RectTool::kMode)->IsDirty());
        EXPECT_FALSE(tool.SizeP()->TagValueAt(RectToolSize::kX)->IsDirty());
        if (c.rebuilt) {
            // A new handle set about the frame's origin.
            EXPECT_EQ(tool.m_fixCorner, -1);
            ExpectNear(P(tool), V3(0, 0, 0));
            EXPECT_EQ(tool.m_cornerHnd[RectTool::kC2].Obj() != nullptr, c.stored != 2);
        } else {
            // No rebuild, but the refresh applied the size about the fixed corner.
            EXPECT_EQ(tool.m_fixCorner, 2);
            ExpectNear(C(tool, 2), kept);
            ExpectNear(C(tool, 2) - C(tool, 3), V3(3, 0, 0));
        }
        // Holds on both paths: the pending width 3 replaces the built width 2 whether the handles
        // were made anew or just moved.
        EXPECT_NEAR((C(tool, 1) - C(tool, 0)).Length(), 3.0, 1e-12);
    }
}

TEST_F(RectToolTest, IniModeSizeBindsBothTagsAndAddsTheModeButtonsWhenAsked)
{
    for (const bool withButtons : {false, true}) {
        SCOPED_TRACE(withButtons ? "with buttons" : "without buttons");
        RectTool tool;
        OptionTags opts;
        ButGroup& corner = *tool.m_buttons.m_cornGroup.Obj();
        // The group may already hold buttons, so the new ones are counted and indexed from this
        // number on instead of from zero.
        const int before = corner.Count();
        tool.IniModeSize(*opts.mode, withButtons, *opts.size);

        // The option values reach the tool, and the tags follow each other both ways.
        EXPECT_EQ(tool.TagValueAt(RectTool::kMode)->Int(), 0);
        EXPECT_EQ(tool.SizeXValue(), 4.0);
        EXPECT_EQ(tool.SizeYValue(), 2.0);
        Tag* mode = tool.TagValueAt(RectTool::kMode);
        Tag* sizeX = tool.SizeP()->TagValueAt(RectToolSize::kX);
        Tag* optX = static_cast<HCell*>(opts.size->Value())->TagValueAt(RectToolSize::kX);
        ASSERT_NE(mode->Links(), nullptr);
        EXPECT_TRUE(mode->Links()->Find(*opts.mode->ThisSLC()));
        EXPECT_TRUE(opts.mode->Links()->Find(*mode->ThisSLC()));
        EXPECT_TRUE(sizeX->Links()->Find(*optX->ThisSLC()));
        EXPECT_TRUE(optX->Links()->Find(*sizeX->ThisSLC()));

        // This must be an ASSERT, because the loop below indexes the group up to before + 2 and
        // would run past its end if buttons were missing.
        ASSERT_EQ(corner.Count(), before + (withButtons ? 3 : 0));
        if (!withButtons) continue;
        const char* texts[] = {"Cent", "Corn", "Rot"};
        for (int m = 0; m < 3; ++m) {
            SCOPED_TRACE(texts[m]);
            const ChoiceBut* b = dynamic_cast<const ChoiceBut*>(corner[before + m]);
            ASSERT_NE(b, nullptr);
            EXPECT_STREQ(b->m_text.Text(), texts[m]);
            EXPECT_EQ(b->m_value, m);
            EXPECT_EQ(b->m_cells.min, Vec2<int>(m + 1, 1));
            // The button works on the tool's own mode tag, not on the option's tag. The option
            // takes part through the link checked above.
            EXPECT_EQ(b->m_tag.Obj(), mode);
        }
    }
}

TEST_F(RectToolTest, IniDepthTypePutsTheDepthOnTheToolsOwnHeight)
{
    RectTool tool;
    OptionTags opts;
    tool.IniDepthType(*opts.depthType, *opts.height);
    EXPECT_EQ(tool.DepthTypeValue(), 1);
    // The depth tag is the tool's SizeZ and not the option's height tag. The 2.5 gets there
    // through the link, which is checked from both ends below.
    EXPECT_EQ(tool.DepthTagP(), tool.TagValueAt(RectTool::kSizeZ));
    EXPECT_EQ(tool.SizeZValue(), 2.5);
    Tag* z = tool.TagValueAt(RectTool::kSizeZ);
    EXPECT_TRUE(z->Links()->Find(*opts.height->ThisSLC()));
    EXPECT_TRUE(opts.height->Links()->Find(*z->ThisSLC()));
    EXPECT_FALSE(tool.IsDepthZero());
}

// ---- handles ----

TEST_F(RectToolTest, EachModeMakesItsHandleSetInOrderWithTypesPrioritiesAndConstraints)
{
    enum Constraint { kNone, kCorn, kRay };
    // One expected handle. The pivot is recognised by its negative index before the corner flag is
    // looked at, so that flag has no meaning in its row.
    struct Row {
        bool corner;  // a corner, else an edge; the pivot has index -1
        int index;
        uint32_t type;
        int priority;
        Constraint constraint;
        // The constraint's base: a corner's index, or -1 for the pivot.
        int base;
    };
    struct Mode {
        int mode;
        std::vector<Row> rows;
    };
    // Corner 2 comes after corner 3, and the edges run 0, 2, 3, 1. The order is part of what is
    // tested: with equal priorities and coinciding handles, the snap test further down expects the
    // first entry, corner 0, to be picked.
    const std::vector<Row> center = {
        {true, 0, 0x40, 0, kCorn, -1}, {true, 1, 0x40, 0, kCorn, -1}, {true, 3, 0x40, 0, kCorn, -1},
        {true, 2, 0x40, 0, kCorn, -1}, {false, 0, 8, 0, kNone, 0},    {false, 2, 8, 0, kNone, 0},
        {false, 3, 0x10, 0, kNone, 0}, {false, 1, 0x10, 0, kNone, 0}, {true, -1, 0x400020, 0, kNone, 0}};
    std::vector<Row> corner = center;
    // In the corner mode each corner is constrained about its diagonal opposite instead of the
    // pivot. The array index is the row and not the corner: row 2 holds corner 3 with base 1, and
    // row 3 holds corner 2 with base 0.
    corner[0].base = 2;
    corner[1].base = 3;
    corner[2].base = 1;
    corner[3].base = 0;
    const Mode modes[] = {
        {0, center},
        {1, corner},
        {2,
         {{true, 0, 0x40, 3, kRay, 1},
          {true, 1, 0x40, 2147483647, kRay, 0},
          {false, 2, 8, 1, kNone, 0},
          {false, 3, 0x10, 0, kNone, 0},
          {false, 1, 0x10, 0, kNone, 0},
          {false, 0, 8, 2, kNone, 0},
          {true, -1, 0x400020, 2, kNone, 0}}},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(testing::Message() << "mode " << m.mode);
        RectTool tool;
        OptionTags opts;
        TestShapeLibrary library;
        tool.m_library = &library;
        tool.SetOrientHV(*opts.orient);
        // The library and the orientation are set before this call because the refresh inside it
        // makes the constraints that must carry both. A size of 0 by 0 puts the handles on the
        // origin, so their positions can be compared exactly.
        Build(tool, m.mode, 0, 0, 1, 1);
        EXPECT_EQ(tool.PhaseValue(), 1);
        EXPECT_EQ(tool.m_fixCorner, -1);
        // The rectangle's handles first, then the base's origin handle.
        ASSERT_EQ(tool.m_hnds.Count(), int(m.rows.size()) + 1);
        EXPECT_TRUE(tool.m_hnds[int(m.rows.size())]->Obj()->IsOriginHnd());
        for (int i = 0; i < int(m.rows.size()); ++i) {
            const Row& r = m.rows[i];
            SCOPED_TRACE(testing::Message() << "entry " << i);
            const CsHnd* h = r.index < 0 ? tool.m_pivotHnd.Obj()
                             : r.corner  ? tool.m_cornerHnd[r.index].Obj()
                                         : tool.m_edgeHnd[r.index].Obj();
            ASSERT_NE(h, nullptr);
            // The list entry and the member must refer to the same handle object. Equal positions
            // would not prove it here, since the handles coincide.
            EXPECT_EQ(tool.m_hnds[i]->Obj(), h);
            EXPECT_EQ(h->m_type, r.type);
            EXPECT_EQ(h->m_priority, r.priority);
            EXPECT_EQ(h->m_pos, V3(0, 0, 0));
            const Constr* c = h->m_constr.Obj();
            if (r.constraint == kNone) {
                EXPECT_EQ(c, nullptr);
                continue;
            }
            ASSERT_NE(c, nullptr);
            // The base is compared by identity as well, so a constraint hung on a different handle
            // at the same spot fails.
            const Hnd* base = r.base < 0 ? tool.m_pivotHnd.Obj() : tool.m_cornerHnd[r.base].Obj();
            EXPECT_EQ(c->PivotHnd().Obj(), base);
            if (r.constraint == kRay) {
                EXPECT_NE(dynamic_cast<const RayUcsConstr*>(c), nullptr);
            } else {
                const CornUcsConstr* cc = dynamic_cast<const CornUcsConstr*>(c);
                ASSERT_NE(cc, nullptr);
                EXPECT_EQ(cc->m_swap.Obj(), opts.orient);
                EXPECT_EQ(cc->m_library, &library);
            }
        }
        EXPECT_EQ(tool.IsPivot(), true);
        EXPECT_EQ(tool.PivotHnd(), tool.m_pivotHnd.Obj());
        if (m.mode == 2) {
            EXPECT_EQ(tool.m_cornerHnd[2].Obj(), nullptr);
            EXPECT_EQ(tool.m_cornerHnd[3].Obj(), nullptr);
        }
    }
}

// Calls Rebuild directly, without the frame that Build would set. The phase is still taken over,
// but the rectangle's own handles are left out.
TEST_F(RectToolTest, NoFrameNoHandles)
{
    RectTool tool;
    Rebuild(tool, 1);
    EXPECT_EQ(tool.PhaseValue(), 1);
    EXPECT_FALSE(tool.IsPivot());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tool.m_cornerHnd[i].Obj(), nullptr);
    // Only the base's origin handle.
    ASSERT_EQ(tool.m_hnds.Count(), 1);
    EXPECT_TRUE(tool.m_hnds[0]->Obj()->IsOriginHnd());
}

TEST_F(RectToolTest, HandlesArePlacedAboutThePivotBySizeAndSigns)
{
    // Corner 0 lies at minus half the signed size, so X 2 with sign -1 gives x = 1, and Y 1 with
    // sign 1 gives y = -0.5. Corner 1 is one signed width further, at x = -1. Edge i is the
    // midpoint between corner i and the next one, with edge 3 closing the ring from corner 3 to
    // corner 0.
    struct Case {
        int mode;
        double x, y, signX, signY;
        V3 c[4];
        V3 e[4];
    };
    const Case cases[] = {
        // The corner mode's example: X 2, Y 1, SignX -1.
        {1,
         2,
         1,
         -1,
         1,
         {V3(1, -0.5, 0), V3(-1, -0.5, 0), V3(-1, 0.5, 0), V3(1, 0.5, 0)},
         {V3(0, -0.5, 0), V3(-1, 0, 0), V3(0, 0.5, 0), V3(1, 0, 0)}},
        {0,
         4,
         2,
         1,
         -1,
         {V3(-2, 1, 0), V3(2, 1, 0), V3(2, -1, 0), V3(-2, -1, 0)},
         {V3(0, 1, 0), V3(2, 0, 0), V3(0, -1, 0), V3(-2, 0, 0)}},
        // Rotate: the base edge c0 c1 below the centre, the edges from it by the height.
        {2,
         3,
         2,
         1,
         -1,
         {V3(-1.5, 1, 0), V3(1.5, 1, 0), V3(), V3()},
         {V3(0, 1, 0), V3(1.5, 0, 0), V3(0, -1, 0), V3(-1.5, 0, 0)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode);
        RectTool tool;
        Build(tool, k.mode, k.x, k.y, k.signX, k.signY);
        ASSERT_TRUE(tool.IsPivot());
        ExpectNear(P(tool), V3(0, 0, 0));
        // The rotate mode has two corners, so the two empty vectors in its row are padding and are
        // not compared. Its four edges do exist and are checked on the next line.
        for (int i = 0; i < (k.mode == 2 ? 2 : 4); ++i) ExpectNear(C(tool, i), k.c[i]);
        for (int i = 0; i < 4; ++i) ExpectNear(E(tool, i), k.e[i]);
    }
}

TEST_F(RectToolTest, PlacementLeavesTheKeptHandle)
{
    RectTool tool;
    Build(tool, 1, 2, 1, 1, 1);
    const V3 away(7, 7, 0);
    tool.m_cornerHnd[1].Obj()->m_pos = away;
    tool.m_edgeHnd[2].Obj()->m_pos = away;
    SSlave<Hnd> c1;
    c1 = static_cast<const Hnd*>(tool.m_cornerHnd[1].Obj());
    SSlave<Hnd> e2;
    e2 = static_cast<const Hnd*>(tool.m_edgeHnd[2].Obj());
    tool.RefreshCornerHndsFromCenterXY(c1);
    // The edges are placed after the corners because they are computed from the corners' current
    // positions. With corner 1 kept at (7, 7) and corner 2 at (1, 0.5), edge 1 lands on (4, 3.75),
    // while edge 2 stays where it was put.
    tool.RefreshEdgeHnds(e2);
    EXPECT_EQ(C(tool, 1), away);
    EXPECT_EQ(E(tool, 2), away);
    ExpectNear(C(tool, 2), V3(1, 0.5, 0));
    // e1 is the midpoint of the kept c1 and c2.
    ExpectNear(E(tool, 1), (away + V3(1, 0.5, 0)) * 0.5);
}

TEST_F(RectToolTest, TypedSizeKeepsTheFixedCornerOrTheCentre)
{
    struct Case {
        const char* name;
        int mode;
        double signX;
        int fixCorner;
        double newX;
        // The point expected to stay: a corner, or the pivot for -1.
        int kept;
        V3 pivot;
    };
    // In the first row corner 0 sits at x = 1 and the rectangle extends to the left. Width 4 moves
    // corner 1 from -1 to -3, so the centre goes to -1. The centre mode ignores the fixed corner
    // given in its row and spreads evenly instead.
    const Case cases[] = {
        {"corner mode, c0 fixed", 1, -1, 0, 4, 0, V3(-1, 0, 0)},
        {"centre mode: the centre stays", 0, -1, 0, 4, -1, V3(0, 0, 0)},
        {"no fixed corner: the centre stays", 1, -1, -1, 4, -1, V3(0, 0, 0)},
        {"corner mode, c2 fixed", 1, 1, 2, 4, 2, V3(-1, 0, 0)},
        {"rotate, c1 fixed", 2, 1, 1, 4, 1, V3(-1, 0, 0)},
        // X 0 collapses onto the fixed corner's Y edge.
        {"collapse onto c0's edge", 1, -1, 0, 0, 0, V3(1, 0, 0)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RectTool tool;
        Build(tool, k.mode, 2, 1, k.signX, 1);
        tool.m_fixCorner = k.fixCorner;
        // Has to be read before the new width is typed, since the refresh may move the pivot and
        // the corners that are not fixed.
        const V3 before = k.kept < 0 ? P(tool) : C(tool, k.kept);
        tool.SetSizeXDirt(k.newX);
        tool.Refresh();
        EXPECT_FALSE(tool.SizeP()->TagValueAt(RectToolSize::kX)->IsDirty());
        ExpectNear(k.kept < 0 ? P(tool) : C(tool, k.kept), before);
        ExpectNear(P(tool), k.pivot);
        CSys<double> f;
        // The tool's frame must have moved together with the pivot. If just the handle had moved,
        // the two would disagree about where the rectangle's centre is.
        ASSERT_TRUE(tool.CalcToolCSys(f));
        ExpectNear(f.origin, k.pivot);
        EXPECT_NEAR((C(tool, 1) - C(tool, 0)).Length(), k.newX, 1e-12);
        ExpectNear(E(tool, 0), (C(tool, 0) + C(tool, 1)) * 0.5);
    }
}

TEST_F(RectToolTest, AWidthTypedAfterACollapseGrowsAwayFromTheFixedCorner)
{
    // After X 0 the centre lies on the fixed corner's Y edge, where the angle to the X axis is a
    // right angle whatever the side; the sign decides.
    for (const double signX : {1.0, -1.0}) {
        SCOPED_TRACE(signX);
        RectTool tool;
        Build(tool, 1, 2, 1, signX, 1);
        tool.m_fixCorner = 0;
        const V3 c0 = C(tool, 0);
        // With sign 1 corner 0 is at x = -1, and width 0 pulls the centre there too. Typing 2
        // afterwards must bring corner 1 back to x = 1; with sign -1 the same steps run mirrored
        // and end at x = -1.
        tool.SetSizeXDirt(0);
        tool.Refresh();
        ExpectNear(C(tool, 0), c0);
        ExpectNear(C(tool, 1), c0);
        tool.SetSizeXDirt(2);
        tool.Refresh();
        ExpectNear(C(tool, 0), c0);
        ExpectNear(C(tool, 1), c0 + V3(2 * signX, 0, 0));
    }
}

// Zero height is treated differently from zero width, which does collapse the rectangle in the
// tests above. The positions are compared exactly because the handles must not be touched, while
// the tag must still be cleaned so the edit does not stay pending.
TEST_F(RectToolTest, AHeightOfExactlyZeroCleansTheTagAndMovesNothing)
{
    RectTool tool;
    Build(tool, 1, 2, 1, -1, 1);
    tool.m_fixCorner = 0;
    std::vector<V3> before;
    for (int i = 0; i < 4; ++i) before.push_back(C(tool, i));
    tool.SetSizeYDirt(0);
    tool.Refresh();
    EXPECT_FALSE(tool.SizeP()->TagValueAt(RectToolSize::kY)->IsDirty());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(C(tool, i), before[i]);
    EXPECT_EQ(P(tool), V3(0, 0, 0));
    // A tiny height is a height.
    tool.SetSizeYDirt(1e-10);
    tool.Refresh();
    ExpectNear(C(tool, 3), C(tool, 0) + V3(0, 1e-10, 0));
}

// The size is 0 by 0, so the handles coincide and distance cannot decide between them. In rotate
// mode corner 1 wins through its top priority although corner 0 comes first; in the other modes
// the priorities are equal and corner 0 is taken.
TEST_F(RectToolTest, AtOneSpotTheRotateModesEndBeatsItsStart)
{
    struct Case {
        int mode;
        int corner;  // the corner a press there grabs
    };
    const Case cases[] = {{2, 1}, {1, 0}, {0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode);
        ToolTestScene scene(ToolBranch::Cinema4D, options.Obj()->snapOptions);
        RectTool tool;
        Build(tool, k.mode, 0, 0, 1, 1);
        ScriptStep step;
        step.type = MOUSE_DOWN;
        step.view = VIEW_FRONT;
        SetScriptEvent(scene.event, scene.viewport, step);
        SSlave<Hnd> active;
        Hnd::CalcSnapToHnd(active, tool.m_hnds, scene.event, ALIGN_FACE);
        EXPECT_EQ(active.Obj(), tool.m_cornerHnd[k.corner].Obj());
    }
}

TEST_F(RectToolTest, ResetDeletesTheHandlesAndDropsTheirEntries)
{
    RectTool tool;
    Build(tool, 1, 2, 1, 1, 1);
    tool.m_fixCorner = 2;
    // Makes a corner the active handle just before the corners are deleted. The reference must
    // read null afterwards, or the tool would go on using a deleted handle.
    tool.m_activeHnd = static_cast<const Hnd*>(tool.m_cornerHnd[1].Obj());
    tool.ResetRectHnd();
    EXPECT_EQ(tool.m_fixCorner, -1);
    EXPECT_FALSE(tool.IsPivot());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tool.m_cornerHnd[i].Obj(), nullptr);
        EXPECT_EQ(tool.m_edgeHnd[i].Obj(), nullptr);
    }
    EXPECT_EQ(tool.m_activeHnd.Obj(), nullptr);
    // The base's origin handle stays, alone.
    ASSERT_EQ(tool.m_hnds.Count(), 1);
    EXPECT_TRUE(tool.m_hnds[0]->Obj()->IsOriginHnd());

    // The frame survived ResetRectHnd, as this makes a full handle set again without setting one.
    // The full Reset that follows goes further: the phase drops to 0 and the origin handle is gone
    // too.
    Rebuild(tool, 0);
    ASSERT_TRUE(tool.IsPivot());
    tool.Reset();
    EXPECT_FALSE(tool.IsPivot());
    EXPECT_EQ(tool.PhaseValue(), 0);
    EXPECT_EQ(tool.m_hnds.Count(), 0);
}

// ---- refresh ----

TEST_F(RectToolTest, RefreshMakesTheOrientationButtonsOnceWhileOrientationIsLinked)
{
    // The unlinked pass is the control case: without an orientation link no button is made, and
    // the rest of the loop body would have nothing to check.
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "linked" : "unlinked");
        RectTool tool;
        OptionTags opts;
        if (linked) tool.SetOrientHV(*opts.orient);
        Build(tool, 1, 1, 1, 1, 1);
        EXPECT_EQ(bool(tool.m_orientButH), linked);
        EXPECT_EQ(bool(tool.m_orientButV), linked);
        const int count = tool.m_toolButtons.m_buts.Count();
        EXPECT_EQ(count, linked ? 2 : 0);
        if (!linked) continue;
        struct Expect {
            const UcsBut* but;
            const char* text;
            int column;
            int value;
        };
        // The values 0 and 1 are the orientation's two choices. These buttons hold the option's
        // tag itself, unlike the mode buttons, which hold the tool's own tag.
        const Expect expects[] = {{tool.m_orientButH.Obj(), "%-", 2, 0}, {tool.m_orientButV.Obj(), "%|", 3, 1}};
        for (const Expect& e : expects) {
            SCOPED_TRACE(e.text);
            ASSERT_NE(e.but, nullptr);
            EXPECT_STREQ(e.but->m_text.Text(), e.text);
            EXPECT_EQ(e.but->m_row, 2);
            EXPECT_EQ(e.but->m_column, e.column);
            EXPECT_EQ(e.but->m_size, BUTSIZE_25);
            EXPECT_EQ(e.but->m_type, BUTTYPE_CHOICE);
            EXPECT_EQ(e.but->m_value, e.value);
            EXPECT_EQ(e.but->m_tag.Obj(), opts.orient);
        }
        // Hidden by someone else: shown again by the next pass; never made twice.
        tool.m_orientButH.Obj()->m_shown = false;
        // Stores the mode it already has, to mark the tag so that the next refresh has work to do.
        // That pass must show the hidden button again and leave the button count at 2.
        SetTagInt(tool, RectTool::kMode, 1);
        tool.Refresh();
        EXPECT_TRUE(tool.m_orientButH.Obj()->m_shown);
        EXPECT_EQ(tool.m_toolButtons.m_buts.Count(), count);
    }
}

TEST_F(RectToolTest, DefTakesTheLibraryShapesSizeTurnedByTheOrientation)
{
    struct Case {
        const char* name;
        int orient;  // -1 unlinked
        bool shape;
        double x, y;
    };
    // The shape measures 3 by 2. Orientation 0 keeps that, orientation 1 swaps it to 2 by 3, and
    // without a link nothing is swapped. When the library has no shape the built size of 1.5
    // remains, yet the request is still used up.
    const Case cases[] = {
        {"horizontal", 0, true, 3, 2},
        {"vertical: swapped", 1, true, 2, 3},
        {"unlinked: as the shape stands", -1, true, 3, 2},
        {"no shape: the size stays", 0, false, 1.5, 1.5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RectTool tool;
        OptionTags opts;
        TestShapeLibrary library;
        // Its address serves as a non-null shape pointer. There is no shape behind it, so code
        // reached from this test may compare the pointer but must not dereference it.
        int marker = 0;
        library.count = 1;
        library.size = V3(3, 2, 5);
        library.shape = k.shape ? reinterpret_cast<Shape3D*>(&marker) : nullptr;
        tool.m_library = &library;
        if (k.orient >= 0) {
            *opts.orient->IntM() = k.orient;
            tool.SetOrientHV(*opts.orient);
        }
        Build(tool, 0, 1.5, 1.5, 1, 1);
        SetTagInt(tool, CsTool::kDef, 1);
        tool.Refresh();
        // The request is a one-time flag. If it stayed set, a later refresh would take the shape's
        // size again and overwrite whatever had been typed since.
        EXPECT_EQ(tool.TagValueAt(CsTool::kDef)->Int(), 0);
        EXPECT_EQ(tool.SizeXValue(), k.x);
        EXPECT_EQ(tool.SizeYValue(), k.y);
        // The typed sizes of the same pass spread the handles.
        ExpectNear(C(tool, 2), V3(k.x / 2, k.y / 2, 0));
    }
}

TEST_F(RectToolTest, AMovedFrameCarriesThePivotAndTheHandles)
{
    RectTool tool;
    Build(tool, 1, 2, 1, 1, 1);
    tool.SetToolRayDirt(BRay<double>(V3(5, 0, 0), V3(1, 0, 0)));
    tool.Refresh();
    EXPECT_EQ(P(tool), V3(5, 0, 0));
    // The remembered press position is carried along with the current one, so both describe the
    // pivot in the moved frame. The corners follow by their offsets: corner 0 goes from (-1, -0.5)
    // to (4, -0.5).
    EXPECT_EQ(tool.m_pivotHnd.Obj()->m_downPos, V3(5, 0, 0));
    ExpectNear(C(tool, 0), V3(4, -0.5, 0));
    ExpectNear(E(tool, 1), V3(6, 0, 0));
    EXPECT_FALSE(tool.TagValueAt(CsTool::kToolRayBuff)->IsDirty());
}

// ---- stored records out of range ----

TEST_F(RectToolTest, StoredValuesOutOfRangeReadAsSafeOnes)
{
    struct Case {
        double x, y, signX, signY;
        double rx, ry, rsx, rsy;
    };
    // A size that is NaN or infinite reads as 0, while a finite one is kept. A sign of 0, 0.5, NaN
    // or infinity reads as 1, and -1 stays -1, so the placement can multiply by it.
    const Case cases[] = {
        {kNaN, kInf, 0, kNaN, 0, 0, 1, 1},
        {2, -kInf, -1, 0.5, 2, 0, -1, 1},
        {3, 4, kInf, -1, 3, 4, 1, -1},
    };
    for (const Case& k : cases) {
        RectTool tool;
        // No refresh is needed, because the correction happens when a value is read and not when
        // it is stored.
        SetSize(tool, k.x, k.y, k.signX, k.signY);
        EXPECT_EQ(tool.SizeXValue(), k.rx);
        EXPECT_EQ(tool.SizeYValue(), k.ry);
        EXPECT_EQ(tool.SignXValue(), k.rsx);
        EXPECT_EQ(tool.SignYValue(), k.rsy);
    }
    // Handles from such a record are finite.
    RectTool tool;
    // The NaN width reads as 0 and both signs as 1, which leaves a vertical line: corners 0 and 1
    // at y = -1, corners 2 and 3 at y = 1, with x = 0 throughout.
    Build(tool, 1, kNaN, 2, 0, kNaN);
    for (int i = 0; i < 4; ++i) ExpectNear(C(tool, i), V3(0, i < 2 ? -1 : 1, 0));
}

TEST_F(RectToolTest, AModeOutsideTheRangeRebuildsAsTheCornerMode)
{
    // A stored mode is not folded the way ChangeMode folds its argument. There -1 becomes 2,
    // whereas a stored -1 is taken as mode 1, like the other values in this list.
    for (const int stored : {-1, 3, 7, INT_MIN}) {
        SCOPED_TRACE(stored);
        RectTool tool;
        SetWorldXyWorkUcs(tool);
        SetSize(tool, 2, 1, 1, 1);
        SetTagInt(tool, CsTool::kPhase, 1);
        tool.TagValueAt(RectTool::kMode)->Dirty();
        // Written straight into the cell so that the odd value arrives as it is. The tag is marked
        // by hand on the line before, since this write does not do it and the refresh would see no
        // mode change.
        tool.TagValueAt(RectTool::kMode)->IntM()[0] = stored;
        tool.Refresh();
        EXPECT_EQ(tool.ModeValue(), 1);
        ASSERT_TRUE(tool.IsPivot());
        // The corner mode's set: all four corners, each on its opposite.
        ASSERT_NE(tool.m_cornerHnd[2].Obj(), nullptr);
        EXPECT_EQ(tool.m_cornerHnd[0].Obj()->m_constr.Obj()->PivotHnd().Obj(), tool.m_cornerHnd[2].Obj());
        ExpectNear(C(tool, 2), V3(1, 0.5, 0));
    }
}

TEST_F(RectToolTest, ToolsBoundToTheStoredSizeShareIt)
{
    // Every rectangle tool binds "Size" to the options' one "RectSize": what the focused tool
    // sizes becomes the stored size, and every tool bound to it takes it at its binding (as an
    // owner binds on loading), also one bound before with a size of its own.
    Opt* opt = g_opt.Obj();
    Tag* stored = opt->TagValueAt(opt->FindTag("RectSize"));
    ASSERT_NE(stored, nullptr);
    OptionTags opts;
    RectTool first, second;
    first.IniModeSize(*opts.mode, true, *stored);
    second.IniModeSize(*opts.mode, true, *stored);
    // Gives the second tool a width of its own, so that finding 3 there later proves that the
    // binding replaced it.
    second.SetSizeXDirt(7);
    second.Refresh();
    // Focus is what makes this tool the source for the stored size. The values typed next reach
    // the option record when the options are refreshed, with no refresh of the tool itself.
    first.FocusOptTags();
    first.SetSizeXDirt(3);
    first.SetSizeYDirt(2);
    opt->Refresh();
    const HCell* record = static_cast<const HCell*>(stored->Value());
    EXPECT_EQ(static_cast<const DblCell*>(record->TagValueAt(RectToolSize::kX)->Value())->Value(), 3.0);
    EXPECT_EQ(static_cast<const DblCell*>(record->TagValueAt(RectToolSize::kY)->Value())->Value(), 2.0);

    // Binding again pulls in the stored 3 by 2 over the tool's own 7. The new tool below gets the
    // same size from its first binding, so both routes end with equal values.
    second.IniModeSize(*opts.mode, false, *stored);
    EXPECT_EQ(second.SizeXValue(), 3.0);
    EXPECT_EQ(second.SizeYValue(), 2.0);
    RectTool later;
    later.IniModeSize(*opts.mode, false, *stored);
    EXPECT_EQ(later.SizeXValue(), 3.0);
    EXPECT_EQ(later.SizeYValue(), 2.0);
}
