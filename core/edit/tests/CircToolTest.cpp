// The circle tool's model: tags, lookups, old data, modes, handle sets, the placement from the
// radii and the centre from three points.
#include "core/cell/model/Tag.h"
#include "core/cell/stream/CellStream.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/CircTool.h"
#include "core/edit/tests/EditFixtures.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/scene/Constr.h"
#include "testing/host/BlockBytes.h"
#include "testing/tools/ToolDrive.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// Checks the circle tool's data and geometry with no viewport and no mouse events. Most tests
// build a bare tool, write its mode, radii and phase, and let one refresh make or move the
// handles; then they read back handle positions, radii and the tool frame. Others go through the
// cell factory, the options tree, old stored data, or an owner object that binds the mode buttons.
// Setters by themselves leave the handles where they were, so the order is to write first, refresh
// next and check last. ChangeMode differs, as it rebuilds within its own call.
static_assert(CircTool::kShortKey == 0x162b9400784276bcULL);
static_assert(CircTool::kBaseShortKey == CsTool::kShortKey);
static_assert(CircTool::kTagCount == 18);
// The tool's own three tags come last, after the base's fifteen (0 to 14), so 17 is the highest
// index for a count of 18.
static_assert(CircTool::kMode == 15 && CircTool::kSize == 16 && CircTool::kSizeZ == 17);
static_assert(CircTool::kMaxPriority == 2147483647 && CircTool::kCentreType == 0x400020u && CircTool::kBType == 8u);

namespace {

using V3 = Vec3<double>;

// gtest constructs a new fixture for each test, so m_opts lives for one test only. This matters
// because a new CircTool takes its radii from the options tree, which one test below changes,
// while others expect radii of 0.
class CircToolTest : public ::testing::Test {
protected:
    OptionsReset m_opts;
};

// A tool alone on the world XY work UCS (its frame x (1, 0, 0), y (0, 1, 0), z (0, 0, -1)), phased
// in the mode with the radii, refreshed.
void Build(CircTool& tool, int mode, double A, double B = 0.0)
{
    // The work UCS, both radii, the mode and the phase are all in place before the single refresh,
    // so the handles are made from a complete state. The phase goes from its default 0 to 1, as
    // after a first press.
    SetWorldXyWorkUcs(tool);
    tool.SetRadiusADirt(A);
    tool.SetRadiusBDirt(B);
    SetTagInt(tool, CircTool::kMode, mode);
    SetTagInt(tool, CsTool::kPhase, 1);
    tool.Refresh();
}

// The handle must exist, as an empty slot is dereferenced unchecked. Tests assert the slot or
// build the fitting mode first.
V3 Pos(const SObject<CsHnd>& h) { return h.Obj()->m_pos; }

// The tolerance holds per coordinate, not for the distance between the points. A NaN coordinate
// fails as well, because no comparison with it holds.
void ExpectNear(const V3& a, const V3& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

bool IsFinite(const V3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Looks the handle up by identity, not by position, so two handles on the same spot stay distinct.
// Answers -1 for one not in the list.
int ListIndex(const CircTool& t, const CsHnd* h)
{
    for (int i = 0; i < t.m_hnds.Count(); ++i)
        if (t.m_hnds[i] && t.m_hnds[i]->Obj() == static_cast<const Hnd*>(h)) return i;
    return -1;
}

// A point handle of the three-point set placed at p (the presses make them so).
void PutPoint(CircTool& tool, SObject<CsHnd>& slot, const V3& p)
{
    // A handle already made by the refresh is moved, keeping its priority and constraint; only an
    // empty slot gets a new one. Just m_pos is written, so the tool's radius and centre don't
    // follow until a test asks for it.
    if (!slot) slot.SetObj(new CsHnd(tool));
    slot.Obj()->m_pos = p;
}

}  // namespace

TEST_F(CircToolTest, NewToolTagsDefaultsAndLookups)
{
    // The tool is made from its key alone, so this also checks that the class is registered with
    // the cell factory. The unique_ptr owns it, and made is only a typed view of the same object.
    std::unique_ptr<Cell> cell(Cell::CreateByKey(CircTool::kShortKey));
    CircTool* made = dynamic_cast<CircTool*>(cell.get());
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->FullKey(), "CircTool");
    EXPECT_EQ(made->BaseShortKey(), CsTool::kShortKey);
    struct Own {
        int index;
        const char* name;
        unsigned long long key;
    };
    for (const Own& o : {Own{15, "Mode", ec_TCirMode::kShortKey}, Own{16, "Size", CircToolSize::kShortKey},
                         Own{17, "SizeZ", DistCell::kShortKey}}) {
        EXPECT_EQ(made->TagAt(o.index)->Name(), DynamicString<char>(o.name));
        EXPECT_EQ(made->TagValueAt(o.index)->Value()->ShortKey(), o.key);
        EXPECT_EQ(CircTool::StatTagFind(o.name), o.index);
    }
    // The lookup covers the base's tags too. "Fix" sits at index 0, so 0 is a hit and only -1
    // means not found. "RadiusA" is no tag name here: the radii live inside "Size", and the old
    // name is known to the legacy lookup alone.
    EXPECT_EQ(CircTool::StatTagFind("OrientHV"), CsTool::kOrientHV);
    EXPECT_EQ(CircTool::StatTagFind("Fix"), 0);
    EXPECT_EQ(CircTool::StatTagFind("RadiusA"), -1);
    EXPECT_EQ(CircTool::StatTagFind(nullptr), -1);

    // A fresh tool: radius mode, no circle, unphased, no handles.
    EXPECT_EQ(made->ModeValue(), 0);
    EXPECT_EQ(made->RadiusAValue(), 0.0);
    EXPECT_EQ(made->RadiusBValue(), 0.0);
    EXPECT_EQ(made->SizeZValue(), 0.0);
    EXPECT_FALSE(made->IsPivot());
    EXPECT_EQ(made->PivotHnd(), nullptr);
    EXPECT_EQ(made->RadiusB_MP(), nullptr);
    EXPECT_EQ(made->RadiusC_MP(), nullptr);

    // The defaults: "SizeZ", the radii, "Mode", then the base's ("Phase" 0).
    made->SetRadiusADirt(3.0);
    made->SetRadiusBDirt(2.0);
    made->SetSizeZDirt(1.0);
    SetTagInt(*made, CircTool::kMode, 3);
    SetTagInt(*made, CsTool::kPhase, 2);
    // Every value was moved off its default above, so the zeros below come from this call and not
    // from construction.
    made->DefaultTags();
    EXPECT_EQ(made->RadiusAValue(), 0.0);
    EXPECT_EQ(made->RadiusBValue(), 0.0);
    EXPECT_EQ(made->SizeZValue(), 0.0);
    EXPECT_EQ(made->ModeValue(), 0);
    EXPECT_EQ(made->PhaseValue(), 0);
}

TEST_F(CircToolTest, SizeFollowsTheOptionsTreeCircSize)
{
    Opt* opt = g_opt.Obj();
    const Tag* stored = opt->TagValueAt(Opt::kCircSize);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Name(), DynamicString<char>("CircSize"));
    CircTool first;
    // The first tool is tied to the options before its radii change, and the options tree
    // refreshes after. The second tool is constructed last and read with no further call, so its
    // constructor must be what picks up 1.5 and 0.5.
    first.FocusOptTags();
    first.SetRadiusADirt(1.5);
    first.SetRadiusBDirt(0.5);
    opt->Refresh();
    CircTool later;
    EXPECT_EQ(later.RadiusAValue(), 1.5);
    EXPECT_EQ(later.RadiusBValue(), 0.5);
}

TEST_F(CircToolTest, LegacyRowsOf52036ReadIntoSizeAndSizeZ)
{
    CircTool tool;
    struct Row {
        double version;
        const char* name;
        unsigned long long key;
        int keyed;
        int unkeyed;
    };
    // Both lookups need a version no later than 5.2036 and an old name. The keyed one also needs
    // the old value class: "RadiusA" as a DblCell gives -1 with the key but row 1 by name alone.
    // "SizeZ" is a current name, not an old one, so it gives -1 both ways.
    const Row rows[] = {
        {5.2036, "But2d", IntCell::kShortKey, 0, 0},      {5.2036, "RadiusA", DistCell::kShortKey, 1, 1},
        {5.2036, "RadiusB", DistCell::kShortKey, 2, 2},   {5.0, "RadiusC", DistCell::kShortKey, 3, 3},
        {5.2037, "RadiusA", DistCell::kShortKey, -1, -1}, {5.2037, "But2d", IntCell::kShortKey, -1, -1},
        {5.2036, "RadiusA", DblCell::kShortKey, -1, 1},   {5.2036, "But2d", DistCell::kShortKey, -1, 0},
        {5.2036, "RadiusC", IntCell::kShortKey, -1, 3},   {5.2036, "SizeZ", DistCell::kShortKey, -1, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.version));
        // DBL_MAX as the best distance so far lets any matching row win, so only version, name and
        // key decide here.
        EXPECT_EQ(tool.LegacyTagFindByVerNameKey(r.version, r.name, r.key, DBL_MAX), r.keyed);
        EXPECT_EQ(tool.LegacyTagFindByVerName(r.version, r.name, DBL_MAX), r.unkeyed);
    }
    // A candidate not closer than the best so far is no answer.
    EXPECT_EQ(tool.LegacyTagFindByVerName(5.2, "RadiusA", 0.003), -1);
    // The distance is 5.2036 - 5.2 = 0.0036, which is below 0.004 but not below 0.003.
    EXPECT_EQ(tool.LegacyTagFindByVerName(5.2, "RadiusA", 0.004), 1);
    // Each row names its receiving path.
    struct Path {
        int index;
        const char* text;
    };
    for (const Path& p : {Path{1, "RadiusA"}, Path{2, "RadiusB"}, Path{3, "SizeZ"}}) {
        SObject<LegacyTag> row;
        tool.AllocLegacyTag(p.index, row);
        ASSERT_NE(row.Obj(), nullptr) << p.index;
    }
    // The old rows are numbered 0 to 3, so 4 is the first index past them and must leave the slot
    // empty.
    SObject<LegacyTag> none;
    tool.AllocLegacyTag(4, none);
    EXPECT_EQ(none.Obj(), nullptr);

    // Old data read as of 5.2036: the radii land in "Size" and "SizeZ", the flag in "DepthType";
    // as of 5.2037 nothing lands; radii of another class than DistCell neither.
    struct Import {
        double version;
        unsigned long long key;
        bool lands;
    };
    for (const Import& im :
         {Import{kCellUnversionedVersion, DistCell::kShortKey, true}, Import{5.2037, DistCell::kShortKey, false}}) {
        SCOPED_TRACE(im.version);
        CircTool t;
        MemBlock block;
        FillBlock(block, CircToolLegacyStream(im.key));
        MemBlockReader reader(block);
        // Old data that finds no place is not an error: Import answers true for 5.2037 too, and
        // the tool keeps radii of 0 and a depth type of -1.
        ASSERT_TRUE(t.Import(reader, im.version, nullptr));
        EXPECT_EQ(t.RadiusAValue(), im.lands ? 2.5 : 0.0);
        EXPECT_EQ(t.RadiusBValue(), im.lands ? 1.25 : 0.0);
        EXPECT_EQ(t.SizeZValue(), im.lands ? 0.75 : 0.0);
        EXPECT_EQ(t.DepthTypeValue(), im.lands ? 1 : -1);
    }
}

TEST_F(CircToolTest, ModeButtonsAndDepthLinks)
{
    CircToolOwnerObj owner;
    CircTool& tool = *owner.ToolP();
    owner.BindOptions();
    const ButGroup* first = tool.m_buttons.m_cornGroup.Obj();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->Count(), 4);
    const char* texts[4] = {"Rad", "Diam", "3pnt", "Elps"};
    // A button's position in the group, its value and its column are the same k, so the texts must
    // stay in the order of the mode numbers: radius 0, diameter 1, three points 2, ellipse 3.
    for (int k = 0; k < 4; ++k) {
        const ChoiceBut* b = dynamic_cast<const ChoiceBut*>((*first)[k]);
        ASSERT_NE(b, nullptr) << k;
        EXPECT_STREQ(b->m_text.Text(), texts[k]);
        EXPECT_EQ(b->m_value, k);
        EXPECT_EQ(b->m_cells.min, Vec2<int>(k, 1));
        EXPECT_EQ(b->m_tag.Obj(), tool.TagValueAt(CircTool::kMode));
    }
    // The base's "Depth" is the circle's "SizeZ"; RadiusC_MP reaches it only in 3D with a height.
    EXPECT_EQ(tool.DepthTagP(), tool.TagValueAt(CircTool::kSizeZ));
    Build(tool, CircTool::kModeElliptic, 2.0, 1.0);
    EXPECT_EQ(tool.RadiusC_MP(), nullptr);
    // A height alone is not enough: the pointer stays null until the depth type is 1 as well.
    tool.SetSizeZDirt(0.5);
    EXPECT_EQ(tool.RadiusC_MP(), nullptr);
    SetTagInt(tool, CsTool::kDepthType, 1);
    ASSERT_NE(tool.RadiusC_MP(), nullptr);
    EXPECT_EQ(*tool.RadiusC_MP(), 0.5);
    ASSERT_NE(tool.RadiusB_MP(), nullptr);
    EXPECT_EQ(*tool.RadiusB_MP(), 1.0);
    tool.ChangeMode(CircTool::kModeRadius);
    // Leaving the elliptic mode withdraws the pointer to B, so callers must ask again after a mode
    // change and be ready for null.
    EXPECT_EQ(tool.RadiusB_MP(), nullptr);

    // Without buttons only the link.
    CircTool plain;
    Tag* mode = owner.TagValueAt(owner.m_modeTag);
    // The button group object exists even when no buttons are wanted; it is just empty, which is
    // why it can be dereferenced below.
    plain.IniMode(*mode, false);
    EXPECT_EQ(plain.m_buttons.m_cornGroup.Obj()->Count(), 0);
}

TEST_F(CircToolTest, HandleSetsPerMode)
{
    constexpr int kMax = CircTool::kMaxPriority;
    // Per slot (centre, radius, B, first, second): present, priority, type, anchor slot (-1 none).
    struct Slot {
        bool present;
        int priority;
        uint32_t type;
        int anchor;
    };
    // The active value is a slot index. In each row it names the handle with the top priority, the
    // one the next drag takes up.
    struct Case {
        int mode;
        Slot slots[5];
        int active;
    };
    const Slot no{false, 0, 0, -1};
    // In the diameter mode the two ends, slots 3 and 4, are anchored on each other, not on the
    // centre. In the elliptic mode the centre and the radius handle anchor each other, and B has
    // no constraint. The three-point mode starts with just its first point.
    const Case cases[] = {
        {0, {{true, 0, 0x400020, -1}, {true, kMax, 0, 0}, no, no, no}, 1},
        {1, {{true, 0, 0x400020, -1}, no, no, {true, 2, 0, 4}, {true, kMax, 0, 3}}, 4},
        {2, {{true, 0, 0x400020, -1}, no, no, {true, kMax, 0, -1}, no}, 3},
        {3, {{true, 0, 0x400020, 1}, {true, kMax, 0, 0}, {true, 2, 8, -1}, no, no}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CircTool tool;
        Build(tool, c.mode, 0.0);
        const SObject<CsHnd>* slots[5] = {&tool.m_centreHnd, &tool.m_radiusHnd, &tool.m_bHnd, &tool.m_firstHnd,
                                          &tool.m_secondHnd};
        // Counts present handles only, so list positions have no gaps: in the diameter mode the
        // centre is 0, the first end 1 and the second end 2.
        int listed = 0;
        for (int s = 0; s < 5; ++s) {
            SCOPED_TRACE(s);
            const CsHnd* h = slots[s]->Obj();
            ASSERT_EQ(h != nullptr, c.slots[s].present);
            if (!h) continue;
            EXPECT_EQ(h->m_priority, c.slots[s].priority);
            EXPECT_EQ(h->m_type, c.slots[s].type);
            // Made in table order, each appended to the handle list.
            EXPECT_EQ(ListIndex(tool, h), listed++);
            const RayUcsConstr* r = dynamic_cast<const RayUcsConstr*>(h->m_constr.Obj());
            if (c.slots[s].anchor < 0) {
                EXPECT_EQ(h->m_constr.Obj(), nullptr);
            } else {
                ASSERT_NE(r, nullptr);
                EXPECT_EQ(r->PivotHnd().Obj(), static_cast<const Hnd*>(slots[c.slots[s].anchor]->Obj()));
            }
        }
        // Empty even in the three-point mode, where the refresh makes only the first point.
        EXPECT_EQ(tool.m_thirdHnd.Obj(), nullptr);
        EXPECT_EQ(tool.m_activeHnd.Obj(), static_cast<const Hnd*>(slots[c.active]->Obj()));
        EXPECT_TRUE(tool.IsPivot());
        EXPECT_EQ(tool.PivotHnd(), tool.m_centreHnd.Obj());
        // The validator: a slot of another mode, a handle without the centre, a position not
        // finite are faults.
        EXPECT_TRUE(tool.IsValidHnds());
        // The slot has to be one the mode doesn't use. B belongs to the ellipse, so that mode
        // borrows the third point instead.
        SObject<CsHnd>& foreign = c.mode == 3 ? tool.m_thirdHnd : tool.m_bHnd;
        foreign.SetObj(new CsHnd(tool));
        EXPECT_FALSE(tool.IsValidHnds());
        // Each fault is undone before the next is set, so the second failure can come only from
        // the NaN.
        foreign.ResetObj();
        tool.m_centreHnd.Obj()->m_pos.y = std::numeric_limits<double>::quiet_NaN();
        EXPECT_FALSE(tool.IsValidHnds());
        tool.m_centreHnd.Obj()->m_pos.y = 0.0;
        // Reset drops every handle.
        tool.Reset();
        EXPECT_EQ(tool.m_hnds.Count(), 0);
        EXPECT_EQ(tool.m_centreHnd.Obj(), nullptr);
        EXPECT_EQ(tool.PhaseValue(), 0);
    }
}

TEST_F(CircToolTest, TheRadiiPlaceTheHandles)
{
    // Frame x (1, 0, 0), y (0, 1, 0) at the origin; A 2, B 0.5.
    CircTool radius, diameter, elliptic;
    Build(radius, CircTool::kModeRadius, 2.0, 0.5);
    ExpectNear(Pos(radius.m_radiusHnd), V3(2, 0, 0));
    Build(diameter, CircTool::kModeDiameter, 2.0, 0.5);
    // A is the radius in this mode too: the ends lie at +A and -A on the frame's X, here 4 apart.
    ExpectNear(Pos(diameter.m_firstHnd), V3(2, 0, 0));
    ExpectNear(Pos(diameter.m_secondHnd), V3(-2, 0, 0));
    Build(elliptic, CircTool::kModeElliptic, 2.0, 0.5);
    ExpectNear(Pos(elliptic.m_radiusHnd), V3(2, 0, 0));
    ExpectNear(Pos(elliptic.m_bHnd), V3(0, 0.5, 0));
    ExpectNear(elliptic.m_bHnd.Obj()->m_downPos, V3(0, 0.5, 0));
    // A typed radius moves nothing until the refresh.
    elliptic.ChangeRadiusA(3.0);
    elliptic.ChangeRadiusB(1.0);
    ExpectNear(Pos(elliptic.m_radiusHnd), V3(2, 0, 0));
    elliptic.Refresh();
    ExpectNear(Pos(elliptic.m_radiusHnd), V3(3, 0, 0));
    ExpectNear(Pos(elliptic.m_bHnd), V3(0, 1, 0));
    // A typed centre (the ray's origin in UCS coordinates, X (1, 0, 0), Y (0, -1, 0)) carries the
    // circle.
    BRay<double> ray = elliptic.ToolRay();
    ray.origin = V3(1, 2, 0);
    elliptic.SetToolRayDirt(ray);
    elliptic.Refresh();
    // The UCS Y is (0, -1, 0), so the typed (1, 2, 0) becomes 1 * X + 2 * Y = (1, -2, 0) in the
    // world. The handles then use the tool frame, whose y is (0, 1, 0): radius at (1 + 3, -2, 0),
    // B at (1, -2 + 1, 0).
    ExpectNear(Pos(elliptic.m_centreHnd), V3(1, -2, 0));
    ExpectNear(elliptic.m_centreHnd.Obj()->m_downPos, V3(1, -2, 0));
    ExpectNear(Pos(elliptic.m_radiusHnd), V3(4, -2, 0));
    ExpectNear(Pos(elliptic.m_bHnd), V3(1, -1, 0));
    elliptic.ChangeRadiusC(0.25);
    EXPECT_EQ(elliptic.SizeZValue(), 0.25);
}

TEST_F(CircToolTest, ANewRadiusMovesThreePointsAlongTheirDirections)
{
    // Points off the centre keep their direction; points on it take X, Y and -X of the frame.
    CircTool tool;
    Build(tool, CircTool::kMode3Pnt, 0.0);
    struct Case {
        V3 first, second, third;
        V3 wantFirst, wantSecond, wantThird;
    };
    // In the first row (3, 4, 0) is already 5 from the centre and stays, while (0, -1, 0) is
    // stretched to (0, -5, 0). In the last row 9e-6 counts as on the centre, so that point takes
    // the frame's X instead of its own direction.
    const Case cases[] = {
        {V3(3, 4, 0), V3(0, -1, 0), V3(-2, 0, 0), V3(3, 4, 0), V3(0, -5, 0), V3(-5, 0, 0)},
        {V3(0, 0, 0), V3(0, 0, 0), V3(0, 0, 0), V3(5, 0, 0), V3(0, 5, 0), V3(-5, 0, 0)},
        {V3(9e-6, 0, 0), V3(0, 0, 0), V3(0, -2, 0), V3(5, 0, 0), V3(0, 5, 0), V3(0, -5, 0)},
    };
    for (const Case& c : cases) {
        PutPoint(tool, tool.m_firstHnd, c.first);
        PutPoint(tool, tool.m_secondHnd, c.second);
        PutPoint(tool, tool.m_thirdHnd, c.third);
        // One tool serves all rows, so after the first row this repeats the radius 5 and must
        // still move the newly placed points.
        tool.ChangeRadiusA(5.0);
        tool.Refresh();
        ExpectNear(Pos(tool.m_firstHnd), c.wantFirst);
        ExpectNear(Pos(tool.m_secondHnd), c.wantSecond);
        ExpectNear(Pos(tool.m_thirdHnd), c.wantThird);
    }
}

TEST_F(CircToolTest, ChangeModeWrapsAndStartsTheEllipseFromTheCircle)
{
    struct Case {
        int given;
        int stored;
    };
    // Modes wrap modulo 4 into 0 to 3, negatives included: -5 gives 3 and -6 gives 2, where C++'s
    // % would leave -1 and -2. The given 4 wraps to the 0 already stored yet still counts as a
    // change, since B is filled; the plain ChangeMode(0) further down fills nothing.
    for (const Case& c : {Case{5, 1}, Case{-1, 3}, Case{-5, 3}, Case{-6, 2}, Case{7, 3}, Case{4, 0}}) {
        SCOPED_TRACE(c.given);
        CircTool tool;
        Build(tool, CircTool::kModeRadius, 2.0, 0.0);
        tool.ChangeMode(c.given);
        EXPECT_EQ(tool.TagValueAt(CircTool::kMode)->Int(), c.stored);
        // A change copies radius A into an empty B.
        EXPECT_EQ(tool.RadiusBValue(), 2.0);
        // The rebuild ran in the same call.
        EXPECT_EQ(tool.m_bHnd.Obj() != nullptr, c.stored == 3);
        EXPECT_FALSE(tool.IsDirty());
    }
    // The same mode copies nothing and rebuilds nothing.
    CircTool same;
    Build(same, CircTool::kModeRadius, 2.0, 0.0);
    const CsHnd* before = same.m_radiusHnd.Obj();
    same.ChangeMode(0);
    EXPECT_EQ(same.RadiusBValue(), 0.0);
    // An unchanged address shows that the handle was not made anew.
    EXPECT_EQ(same.m_radiusHnd.Obj(), before);
    // With both radii 0 the ellipse stays empty; a B already set is kept.
    CircTool empty;
    Build(empty, CircTool::kModeRadius, 0.0, 0.0);
    empty.ChangeMode(3);
    EXPECT_EQ(empty.RadiusAValue(), 0.0);
    EXPECT_EQ(empty.RadiusBValue(), 0.0);
    CircTool kept;
    Build(kept, CircTool::kModeRadius, 2.0, 0.5);
    kept.ChangeMode(3);
    EXPECT_EQ(kept.RadiusBValue(), 0.5);
    // Elliptic refresh with B 0 gives B radius A's value too.
    CircTool direct;
    // Here the mode tag is written directly, without ChangeMode, so the refresh itself must fill
    // an empty B.
    Build(direct, CircTool::kModeElliptic, 1.5, 0.0);
    EXPECT_EQ(direct.RadiusBValue(), 1.5);
}

TEST_F(CircToolTest, TheCentreOfThreePoints)
{
    const double e = 9.999999747378752e-06;  // still the same position
    struct Case {
        const char* what;
        // These flags tell which points exist. An absent point has o as a filler that is never
        // placed.
        bool p1, p2, p3;
        V3 a, b, c;
        V3 centre;
    };
    const V3 o(0, 0, 0);
    // Lies away from every computed centre in the table, so a centre left alone can't be mistaken
    // for a new one.
    const V3 kept(7, 7, 0);
    // The circumcentre (1, 1, 0) is 2 from each of its points; a common height of 2 is dropped
    // onto the tool plane. Coinciding points leave a pair, whose midpoint is taken: P1 and P2 if
    // P3 repeats either, P2 and P3 if P1 equals P2. Collinear points use the outermost pair, so 0,
    // 1 and 3 give 1.5 in any order shown. A height of 1e-12 counts as collinear; a true
    // circumcentre would lie about 3e12 away.
    const Case cases[] = {
        {"circumcentre", true, true, true, V3(3, 1, 0), V3(1, 3, 0), V3(-1, 1, 0), V3(1, 1, 0)},
        {"circumcentre off the plane", true, true, true, V3(3, 1, 2), V3(1, 3, 2), V3(-1, 1, 2), V3(1, 1, 0)},
        {"P1 = P3", true, true, true, V3(2, 0, 0), V3(0, 4, 0), V3(2, -e, e), V3(1, 2, 0)},
        {"P2 = P3", true, true, true, V3(2, 0, 0), V3(0, 4, 0), V3(e, 4, 0), V3(1, 2, 0)},
        {"P1 = P2", true, true, true, V3(2, 0, 0), V3(2, e, 0), V3(0, 4, 0), V3(1, 2 + e / 2, 0)},
        {"all three", true, true, true, V3(2, 0, 0), V3(2, e, 0), V3(2, 0, -e), kept},
        {"just apart", true, true, true, V3(0, 0, 0), V3(0, 2.1 * e, 0), V3(2.1 * e, 0, 0), V3(1.05 * e, 1.05 * e, 0)},
        {"collinear", true, true, true, V3(0, 0, 0), V3(1, 0, 0), V3(3, 0, 0), V3(1.5, 0, 0)},
        {"collinear, middle first", true, true, true, V3(1, 0, 0), V3(3, 0, 0), V3(0, 0, 0), V3(1.5, 0, 0)},
        {"nearly collinear", true, true, true, V3(0, 0, 0), V3(1, 0, 0), V3(3, 1e-12, 0), V3(1.5, 5e-13, 0)},
        {"P1, P2", true, true, false, V3(2, 0, 0), V3(0, 4, 0), o, V3(1, 2, 0)},
        {"P1, P3", true, false, true, V3(2, 0, 0), o, V3(0, 4, 0), V3(1, 2, 0)},
        {"P2, P3", false, true, true, o, V3(2, 0, 0), V3(0, 4, 0), V3(1, 2, 0)},
        {"P1 alone", true, false, false, V3(2, 0, 0), o, o, kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CircTool tool;
        Build(tool, CircTool::kMode3Pnt, 0.0);
        tool.m_centreHnd.Obj()->m_pos = kept;
        // The frame's origin starts on the same spot as the centre handle, so the rows that keep
        // the centre can also show that the origin stayed.
        tool.ToolCSysOriginModif(kept);
        // The build has already made the first point, so a row without P1 must remove it. The
        // second and third slots are still empty and need no such step.
        if (c.p1) PutPoint(tool, tool.m_firstHnd, c.a);
        else tool.m_firstHnd.ResetObj();
        if (c.p2) PutPoint(tool, tool.m_secondHnd, c.b);
        if (c.p3) PutPoint(tool, tool.m_thirdHnd, c.c);
        tool.Refresh3PntCenter();
        const V3 got = Pos(tool.m_centreHnd);
        EXPECT_TRUE(IsFinite(got));
        // The tolerance is far below e / 2, about 5e-6, so it also tells which of two coinciding
        // points went into the midpoint.
        ExpectNear(got, c.centre, 1e-12);
        // The tool origin follows a new centre and stays with an unchanged one.
        CSys<double> f;
        ASSERT_TRUE(tool.CalcToolCSys(f));
        ExpectNear(f.origin, c.centre, 1e-12);
    }
}
