// The clone objects on their elements: the source and one copy (library index, collisions, pivot,
// draws), rows along a rail, the line clone's rail and links, the radial clone's rail and
// segment count, and a whole build written as reference batches.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/AngleTool.h"
#include "core/edit/tests/FedDraws.h"
#include "core/library/host/LineCloneObj.h"
#include "core/library/host/RadialCloneObj.h"
#include "core/mesh/PolPick.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/OptionCells.h"
#include "core/scene/CSnap.h"
#include "core/scene/Ucs.h"
#include "core/tools/NetTool.h"
#include "testing/library/CloneFixtures.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/WallDraw.h"
#include "testing/scene/TestGObj.h"
#include "testing/tools/ToolScripts.h"
#include "testing/viewport/RecViewport.h"

namespace {

using V3 = Vec3<double>;
constexpr double kPi = 3.14159265358979323846;

// The tool plane of the tests: the ground frame (X along the world's X, Y up the world's Z), as
// left-handed as the source systems, so copies keep their facing.
CSys<double> Ground()
{
    // A chain point (3, 3, 0) drawn on this frame lands at (3, 0, 3) in the world, which is why
    // the tests read a copy's height from the world's Y.
    CSys<double> cs = CSys<double>::World();
    cs.J = V3(0, 0, 1);
    cs.K = V3(0, 1, 0);
    return cs;
}

void SetInt(HCell* h, int position, int v) { *h->TagValueAt(position)->IntM() = v; }
void SetDbl(HCell* h, int position, double v)
{
    dynamic_cast<DblCell*>(h->TagValueAt(position)->Value())->ValueM() = v;
}
void SetVec(HCell* h, int position, const V3& v)
{
    dynamic_cast<Vec3DCell*>(h->TagValueAt(position)->Value())->ValueM() = v;
}
int IntAt(HCell* h, int position) { return *h->TagValueAt(position)->IntM(); }

// The boxes of the reference batches, eight points each.
struct Batch {
    V3 min, max;
};
// The boxes are in whatever system the points have: the object's own after a bare AddClone, the
// world after Build. Each is seeded with its first point, so no starting value can widen it.
std::vector<Batch> Batches(const CloneObj& obj)
{
    std::vector<Batch> out;
    const VectorArray<V3, double>& p = obj.m_refs.m_pnts;
    for (int b = 0; b + 8 <= p.m_count; b += 8) {
        Batch box{p.m_array[b], p.m_array[b]};
        for (int k = b; k < b + 8; ++k) {
            const V3& q = p.m_array[k];
            box.min = V3(std::fmin(box.min.x, q.x), std::fmin(box.min.y, q.y), std::fmin(box.min.z, q.z));
            box.max = V3(std::fmax(box.max.x, q.x), std::fmax(box.max.y, q.y), std::fmax(box.max.z, q.z));
        }
        out.push_back(box);
    }
    return out;
}

class CloneObjTest : public ::testing::Test {
protected:
    // A line clone of the source on its elements, defaulted and initialised, its source system
    // the "Top" view (X along the world's X).
    LineCloneObj& Line(BShapeLibrary* lib = nullptr)
    {
        // Replaces any earlier clone, so references taken from that one, including the one from
        // Rail, are dead and must be fetched again. With a library the source type is switched to
        // 1; without one the copies come from the input elements.
        line = std::make_unique<LineCloneObj>(elems, lib);
        line->DefaultTags();
        line->IniObj();
        SetInt(line->SrcP(), CloneSrcOpt::kAxis, 1);
        if (lib) SetInt(line->SrcP(), CloneSrcOpt::kType, 1);
        return *line;
    }
    // Draws the points into the net tool on the ground frame. A failing ASSERT leaves this helper
    // but not the test that called it, so several tests also check the rail's curve count.
    void Chain(const std::vector<V3>& pts, bool closed)
    {
        const CSys<double> plane = Ground();
        ASSERT_TRUE(DrawChain(*line->ToolP(), pts, closed, 0.0, &plane));
    }
    // One build as the clone tools drive it, the results moved to world.
    void Build(CloneObj& obj, const GObj* scene = nullptr)
    {
        // The order matters: dirty cells make Refresh pick up what the setters wrote, and
        // ResetGeom empties the last results, which a second build would otherwise add to. Curves,
        // polygons and reference points are moved separately, and keep the object's coordinates
        // when CalcObjCSys fails.
        obj.DirtyRecur();
        obj.ResetGeom();
        obj.Refresh();
        obj.AllocClone(scene, 1e-9);
        CSys<double> cs;
        if (obj.CalcObjCSys(cs)) {
            obj.m_curs.TransfPointsCsToWorld(cs);
            obj.m_polys.TransfRightCStoPlatfCS(cs);
            obj.m_refs.TransfCStoWORLD(cs);
        }
    }
    HCell& Rail() { return *line->RailP(); }

    // LightWave's build: the tool frames and the source systems share their handedness, so the
    // moves to the world keep every copy facing out.
    ObjectBench bench{ToolBranch::LightWave};
    CloneElements elems;
    std::unique_ptr<LineCloneObj> line;
};

TEST_F(CloneObjTest, TagsAndNames)
{
    LineCloneObj& obj = Line();
    // In these checks the base's names sit at 6 and below and a derived clone's tool at 7, so
    // "NetT" and "AngT" share an index in their own classes. A derived lookup also finds base
    // names, such as "UV" at 1, and an unknown name gives -1.
    EXPECT_EQ(CloneObj::StatTagFind("Src"), 2);
    EXPECT_EQ(CloneObj::StatTagFind("Boolean"), 6);
    EXPECT_EQ(LineCloneObj::StatTagFind("NetT"), 7);
    EXPECT_EQ(LineCloneObj::StatTagFind("Pan"), 9);
    EXPECT_EQ(RadialCloneObj::StatTagFind("AngT"), 7);
    EXPECT_EQ(LineCloneObj::StatTagFind("UV"), 1);
    EXPECT_EQ(LineCloneObj::StatTagFind("Nothing"), -1);
    EXPECT_EQ(obj.TagCount(), 10);
    EXPECT_TRUE(obj.IsTool());
    EXPECT_EQ(Cell::CreateByKey(LineCloneObj::kShortKey), nullptr);
}

// ---- the base ----

TEST_F(CloneObjTest, LibraryIndexIsReducedIntoItsItemsAndStored)
{
    // Both values reduce to item 2 of five: 7 - 5 = 2 and -3 + 5 = 2. The negative one needs the
    // extra step, as the remainder operator in C++ would leave -3. The reduced index is written
    // back to the library, not just used.
    for (const int stored : {7, -3}) {
        BoxShapeLibrary* lib = new BoxShapeLibrary(5, V3(2, 1, 1));
        LineCloneObj& obj = Line(lib);
        lib->m_cur = stored;
        SrcCloneDat dat;
        ASSERT_TRUE(obj.CalcSrcCloneDat(dat));
        EXPECT_EQ(lib->m_cur, 2) << stored;
        EXPECT_EQ(dat.size.x, 2.0);
    }
    // With zero items there is nothing to reduce the index by, so there is no source data and the
    // call reports false.
    BoxShapeLibrary* empty = new BoxShapeLibrary(0, V3(1, 1, 1));
    SrcCloneDat dat;
    EXPECT_FALSE(Line(empty).CalcSrcCloneDat(dat));
    Line();
    EXPECT_FALSE(line->CalcSrcCloneDat(dat));  // no input points
}

TEST_F(CloneObjTest, InstanceCollisions)
{
    struct Case {
        int type, self;
        int kept;
    } cases[] = {{0, 1, 2}, {2, 1, 1}, {2, 0, 2}};
    // The two AddClone calls put the same copy at the same place. The second is dropped when the
    // type is 2 and copies are tested against each other (self 1). Scene testing is switched on in
    // every case, but with a null scene there is nothing to hit.
    for (const Case& c : cases) {
        BoxShapeLibrary* lib = new BoxShapeLibrary(1, V3(1, 1, 1));
        LineCloneObj& obj = Line(lib);
        Chain({V3(0, 0, 0), V3(10, 0, 0)}, false);
        SetInt(obj.SrcP(), CloneSrcOpt::kInstance, 1);
        SetInt(obj.CollP(), CloneCollOpt::kType, c.type);
        SetInt(obj.CollP(), CloneCollOpt::kSelf, c.self);
        SetInt(obj.CollP(), CloneCollOpt::kScene, 1);
        SrcCloneDat dat;
        ASSERT_TRUE(obj.CalcSrcCloneDat(dat));
        obj.AddClone(nullptr, nullptr, dat, nullptr, 1e-9, 2);
        obj.AddClone(nullptr, nullptr, dat, nullptr, 1e-9, 2);
        EXPECT_EQ(obj.m_polys.insts.Count(), c.kept) << c.type << " " << c.self;
        EXPECT_EQ(obj.m_polys.pols.Count(), 0);
        EXPECT_EQ(obj.m_refs.m_pnts.m_count, 0);
    }
}

// The box is 2 long and starts at x = 3, yet the copy lands at the origin: the source's own
// position is taken out with the pivot. With pivot spacing the copy starts at -0.5 x 2 = -1. With
// bound spacing it starts at 0, so that its start, not its middle, sits where the chord begins.
TEST_F(CloneObjTest, BoundAlongXDropsTheXPivot)
{
    elems.SetBoxInput(V3(2, 1, 1), V3(3, 0, 0));
    LineCloneObj& obj = Line();
    Chain({V3(0, 0, 0), V3(10, 0, 0)}, false);
    SrcCloneDat dat;
    for (const int spacing : {0, 1}) {
        SetInt(&Rail(), CloneRailOpt::kSpacing, spacing);
        obj.ResetGeom();
        ASSERT_TRUE(obj.CalcSrcCloneDat(dat));
        obj.AddClone(nullptr, nullptr, dat, nullptr, 1e-9, 1);
        const std::vector<Batch> b = Batches(obj);
        ASSERT_EQ(b.size(), 1u);
        // In the object's system: "Top" takes the world's X, Z, Y as X, Y, Z; pivot (0.5, 0.5, 0).
        EXPECT_DOUBLE_EQ(b[0].min.x, spacing == 1 ? 0.0 : -1.0);
        EXPECT_DOUBLE_EQ(b[0].min.y, -0.5);
        EXPECT_DOUBLE_EQ(b[0].min.z, 0.0);
    }
}

TEST_F(CloneObjTest, DrawOrderOfOneCopy)
{
    elems.SetBoxInput();
    LineCloneObj& obj = Line();
    Chain({V3(0, 0, 0), V3(10, 0, 0)}, false);
    HCell* rand = obj.RandP();
    // A position range of 0 still uses up three draws, while a turn of 0 uses none. So the scale
    // takes the 4th draw in the first case and the 5th in the second.
    SetVec(rand, CloneRandOpt::kPos, V3(0, 0, 0));
    SetDbl(rand, CloneRandOpt::kScale, 0.5);
    // The scale range reaches both ways from 1: for a draw d the factor is 1 + 0.5 x (2d - 1), so
    // 1.0 gives 1.5 and 0.0 gives 0.5.
    struct Case {
        int enabled;
        double rot;
        size_t taken;
        double size;  // the copy's extent along its own Z (the turn keeps it): the scale factor
    } cases[] = {
        {1, 0.0, 4, 1.5},  // the 4th draw (1.0) scales
        {1, 0.5, 5, 0.5},  // the 5th draw (0.0) scales
        {0, 0.5, 0, 1.0},
    };
    for (const Case& c : cases) {
        SetInt(rand, CloneRandOpt::kEnabled, c.enabled);
        SetDbl(rand, CloneRandOpt::kRot, c.rot);
        obj.ResetGeom();
        // Each pair reads as a fraction, so these are 0.5 three times, then 1.0, then 0.0. The
        // extremes stand in the 4th and 5th places to show which draw the scale took.
        FedDraws draws({{1, 2}, {1, 2}, {1, 2}, {2, 2}, {0, 2}});
        SrcCloneDat dat;
        ASSERT_TRUE(obj.CalcSrcCloneDat(dat));
        obj.AddClone(nullptr, nullptr, dat, dynamic_cast<const CloneRandOpt*>(rand), 1e-9, 1);
        EXPECT_EQ(FedDraws::Taken(), c.taken);
        const std::vector<Batch> b = Batches(obj);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_NEAR(b[0].max.z - b[0].min.z, c.size, 1e-12);
    }
}

TEST_F(CloneObjTest, TwoBuildsFromTheSameCellsGiveTheSameCopies)
{
    elems.SetBoxInput();
    LineCloneObj& obj = Line();
    Chain({V3(0, 0, 0), V3(10, 0, 0)}, false);
    HCell* rand = obj.RandP();
    SetInt(rand, CloneRandOpt::kEnabled, 1);
    SetVec(rand, CloneRandOpt::kPos, V3(0.3, 0.2, 0.1));
    SetDbl(rand, CloneRandOpt::kRot, 0.5);
    SetDbl(rand, CloneRandOpt::kScale, 0.2);
    SetInt(&Rail(), CloneRailOpt::kCount, 5);
    Build(obj);
    const std::vector<V3> first(obj.m_refs.m_pnts.m_array, obj.m_refs.m_pnts.m_array + obj.m_refs.m_pnts.m_count);
    ASSERT_EQ(first.size(), 40u);
    Build(obj);
    ASSERT_EQ(obj.m_rail.curs.Count(), 2) << obj.ToolP()->PointCount();
    ASSERT_EQ(obj.m_refs.m_pnts.m_count, 40);
    bool moved = false;
    for (int k = 0; k < 40; ++k) {
        EXPECT_EQ(obj.m_refs.m_pnts.m_array[k], first[k]) << k;
        EXPECT_TRUE(std::isfinite(first[k].x + first[k].y + first[k].z));
    }
    // Equality alone would also hold if the random options did nothing, so at least one copy must
    // differ in height from the unit cube.
    for (const Batch& b : Batches(obj)) moved |= std::fabs(b.max.y - b.min.y - 1.0) > 1e-6;
    EXPECT_TRUE(moved);
}

// ---- rail placement ----

struct RailCase {
    const char* what;
    std::vector<V3> chain;
    bool closed;
    // Spacing is 0 for pivots and 1 for bounds, priority 0 for the count and 1 for the gap. With
    // gap priority the count is ignored: those cases pass 2 and get four copies.
    int spacing, priority, scaling, count;
    double gap, srcLength, scaleEnd;
    std::vector<double> starts;   // pivot spacing: the pivots' distances; bound: the chords' starts
    std::vector<double> lengths;  // bound spacing: the chords' lengths; pivot: the copies' sizes
};

// Pivots on an open rail share n - 1 steps, 10 / 2 = 5; on a closed one n steps, 12 / 4 = 3, as
// the end is the start again. Bounds by count leave (10 - 3 x 2) / 2 = 2 between copies. By gap,
// (10 + 1) / (2 + 1) = 3.67 becomes four copies; scaling shrinks them to (10 - 3) / 4 = 1.75, and
// without it the last chord is cut to 1.
TEST_F(CloneObjTest, RailPlacement)
{
    const std::vector<V3> ten = {V3(0, 0, 0), V3(10, 0, 0)};
    const std::vector<V3> square = {V3(0, 0, 0), V3(3, 0, 0), V3(3, 3, 0), V3(0, 3, 0), V3(0, 0, 0)};
    // The end scale grows with distance over length: on the closed rail of 12 the copies at 4 and
    // 8 get 1 + 4 / 12 and 1 + 8 / 12, and none reaches 2. A source of no extent with no gap has a
    // pitch of 0 and lays nothing.
    const RailCase cases[] = {
        {"pivot, 3 on open 10", ten, false, 0, 0, 1, 3, 0, 1, 1, {0, 5, 10}, {1, 1, 1}},
        {"pivot, 4 on closed 12", square, true, 0, 0, 1, 4, 0, 1, 1, {0, 3, 6, 9}, {1, 1, 1, 1}},
        {"bound, count, 3 x 2 on 10", ten, false, 1, 0, 1, 3, 0, 2, 1, {0, 4, 8}, {2, 2, 2}},
        {"gap, scaling", ten, false, 1, 1, 1, 2, 1, 2, 1, {0, 2.75, 5.5, 8.25}, {1.75, 1.75, 1.75, 1.75}},
        {"gap, no scaling", ten, false, 1, 1, 0, 2, 1, 2, 1, {0, 3, 6, 9}, {2, 2, 2, 1}},
        {"end scale 2, open", ten, false, 0, 0, 1, 3, 0, 1, 2, {0, 5, 10}, {1, 1.5, 2}},
        {"end scale 2, closed", square, true, 0, 0, 1, 3, 0, 1, 2, {0, 4, 8}, {1, 4.0 / 3, 5.0 / 3}},
        {"one copy, open", ten, false, 0, 0, 1, 1, 0, 1, 1, {0}, {1}},
        {"zero extent, gap 0", ten, false, 1, 1, 1, 3, 0, 0, 1, {}, {}},
    };
    for (const RailCase& c : cases) {
        SCOPED_TRACE(c.what);
        elems.SetBoxInput(V3(c.srcLength, 1, 1));
        LineCloneObj& obj = Line();
        Chain(c.chain, c.closed);
        HCell& rail = Rail();
        SetInt(&rail, CloneRailOpt::kSpacing, c.spacing);
        SetInt(&rail, CloneRailOpt::kPriority, c.priority);
        SetInt(&rail, CloneRailOpt::kScaling, c.scaling);
        SetInt(&rail, CloneRailOpt::kCount, c.count);
        SetDbl(&rail, CloneRailOpt::kGap, c.gap);
        SetDbl(obj.DataP(), LineCloneOpt::kScaleEnd, c.scaleEnd);
        Build(obj);
        ASSERT_EQ(obj.m_rail.curs.Count(), 2);
        EXPECT_EQ(obj.m_rail.curs[0]->IsClosed(), c.closed);
        const std::vector<Batch> b = Batches(obj);
        for (const Batch& box : b) {
            EXPECT_TRUE(std::isfinite(box.min.x + box.min.y + box.min.z + box.max.x + box.max.y + box.max.z));
        }
        // The distance along the chain of a point on it.
        const auto along = [&](const V3& p) {
            // Walks the segments and adds up their lengths until p lies on one. A corner belongs
            // to two segments, but both give the same distance; the closing point of the square
            // reads as 0, not 12, because the first segment wins. Neighbouring chain points must
            // differ, or ab has no length to divide by.
            double d = 0;
            for (size_t k = 0; k + 1 < c.chain.size(); ++k) {
                const V3 a = c.chain[k], e = c.chain[k + 1];
                const V3 w(p.x, p.z, 0);  // the ground plane: the chain's y is the world's z
                const V3 ab = e - a;
                const double t = (w - a).Dot(ab) / ab.Dot(ab);
                // The range of t alone would accept points beside the segment, so the distance to
                // the foot is checked too. A point on no segment gives -1, which matches no
                // expected start.
                if (t >= -1e-9 && t <= 1 + 1e-9 && (a + ab * t - w).Length() < 1e-9) return d + t * ab.Length();
                d += ab.Length();
            }
            return -1.0;
        };
        if (c.spacing == 0) {
            ASSERT_EQ(obj.m_pivotRays.m_count, int(c.starts.size()));
            ASSERT_EQ(b.size(), c.starts.size());
            for (size_t i = 0; i < c.starts.size(); ++i) {
                EXPECT_NEAR(along(obj.m_pivotRays.m_array[i].origin), c.starts[i], 1e-9) << i;
                EXPECT_NEAR(b[i].max.y - b[i].min.y, c.lengths[i], 1e-9) << i;  // the factor: the cube's height
            }
        } else {
            // Each chord stores its start and end one after the other, hence two points per copy.
            ASSERT_EQ(obj.m_chordPnts.m_count, int(2 * c.starts.size()));
            ASSERT_EQ(b.size(), c.starts.size());
            for (size_t i = 0; i < c.starts.size(); ++i) {
                const double s = along(obj.m_chordPnts.m_array[2 * i]);
                const double e = along(obj.m_chordPnts.m_array[2 * i + 1]);
                EXPECT_NEAR(s, c.starts[i], 1e-9) << i;
                EXPECT_NEAR(e - s, c.lengths[i], 1e-9) << i;
                // Scaling fits the copy to its chord: 2 x 0.875 = 1.75. Otherwise the copy keeps
                // its full length, even on the last chord of the unscaled gap case, which is cut
                // to 1 while the copy stays 2 long.
                if (c.priority == 1 && c.scaling == 1) {
                    EXPECT_NEAR(b[i].max.x - b[i].min.x, 1.75, 1e-9) << i;  // X scale 0.875
                } else {
                    EXPECT_NEAR(b[i].max.x - b[i].min.x, c.srcLength, 1e-9) << i;
                }
                EXPECT_NEAR(b[i].min.x, obj.m_chordPnts.m_array[2 * i].x, 1e-9) << i;
            }
        }
    }
}

// ---- the line clone ----

TEST_F(CloneObjTest, LineRail)
{
    elems.SetBoxInput();
    LineCloneObj& obj = Line();
    Chain({V3(1, 0, 0)}, false);
    Build(obj);
    EXPECT_EQ(obj.m_rail.curs.Count(), 0);
    EXPECT_EQ(obj.m_refs.m_pnts.m_count, 0);

    Line();
    Chain({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 0, 0)}, true);
    Build(*line);
    ASSERT_EQ(line->m_rail.curs.Count(), 2);
    EXPECT_TRUE(line->m_rail.curs[0]->IsClosed());

    SetInt(&Rail(), CloneRailOpt::kCount, 0);
    line->DirtyRecur();
    line->Refresh();
    EXPECT_EQ(IntAt(&Rail(), CloneRailOpt::kCount), 1);

    // A knot vector the curve's one segment refuses is dropped; the curve keeps its own knots.
    Line();
    Chain({V3(0, 0, 0), V3(2, 0, 0), V3(4, 1, 0), V3(6, 0, 0)}, false);
    SetInt(line->DataP(), LineCloneOpt::kMode, 1);
    BKnot<double>* knot = new BKnot<double>();
    for (double t : {0.0, 1.0}) knot->Add(t, 2);
    line->ToolP()->m_knot.SetObj(knot);
    line->AllocLineCurs();
    ASSERT_EQ(line->m_rail.curs.Count(), 2);
    EXPECT_EQ(line->ToolP()->m_knot.Obj(), nullptr);
}

TEST_F(CloneObjTest, LineButtonsSetTheMode)
{
    LineCloneObj& obj = Line();
    const Tag* mode = obj.DataP()->TagValueAt(LineCloneOpt::kMode);
    // The order of the labels is the order of the mode's values, so k serves as the expected value
    // and, with 1 added, as the column.
    const char* labels[3] = {"Line", "Cur", "Spl"};
    int found = 0;
    const Container<UcsBut>& buts = obj.ToolP()->m_toolButtons.m_buts;
    for (int i = 0; i < buts.Count(); ++i) {
        const UcsBut* b = buts[i];
        for (int k = 0; k < 3; ++k)
            if (b && std::string(b->m_text.Text()) == labels[k]) {
                ++found;
                EXPECT_EQ(b->m_value, k);
                EXPECT_EQ(b->m_row, 2);
                EXPECT_EQ(b->m_column, k + 1);
                EXPECT_EQ(b->m_tag.Obj(), mode);
            }
    }
    // Without this count the test would pass when no button is found, as the checks above run only
    // on a match.
    EXPECT_EQ(found, 3);
}

// A recorded line of brush whose midpoint is mid and whose half is half (either way round).
bool HasMark(const RecViewport& v, int brush, const V3& mid, const V3& half)
{
    for (const RecCall& c : v.Of(RecCall::Line)) {
        const V3 h = (c.b - c.a) * 0.5;
        if (c.brush == brush && ((c.a + c.b) * 0.5 - mid).Length() < 1e-9 &&
            ((h - half).Length() < 1e-9 || (h + half).Length() < 1e-9))
            return true;
    }
    return false;
}

int LinesOf(const RecViewport& v, int brush)
{
    int n = 0;
    for (const RecCall& c : v.Of(RecCall::Line)) n += c.brush == brush;
    return n;
}

// Phased, the clone draws over its tool the source's box corners (brush 0), the pivot's cross of
// 6 px or, with bound spacing, the line along the source's X at the pivot, and a ruler mark of 5 px
// per pivot ray or at both ends of every chord; unphased it adds nothing to the tool's drawing.
TEST_F(CloneObjTest, DrawsTheSourcePivotAndRulers)
{
    elems.SetBoxInput();
    BBox2D<double, false> box;
    box.set = true;
    box.min = Vec2<double>(-20, -20);
    box.max = Vec2<double>(20, 20);
    for (const int spacing : {0, 1}) {
        SCOPED_TRACE(spacing);
        LineCloneObj& obj = Line();
        Chain({V3(0, 0, 0), V3(10, 0, 0)}, false);
        SetInt(&Rail(), CloneRailOpt::kSpacing, spacing);
        Build(obj);
        RecViewport v(RecHost::LightWave);
        // A pixel is 0.01 here, which turns the pixel sizes into lengths: 6 px become the half
        // length 0.06 of the pivot's cross, and 5 px the half length 0.05 of a ruler mark.
        v.SetOrtho(VIEW_TOP, 0.01, box);
        // Named through the base class, so the call runs the base's Draw even if the line clone
        // overrides it.
        obj.CloneObj::Draw(v, bench.scene);

        std::vector<V3> corners;
        for (const RecCall& c : v.Of(RecCall::Pnt))
            if (c.brush == 0) corners.push_back(c.a);
        ASSERT_EQ(corners.size(), 8u);
        for (const V3& c : corners)
            for (const double q : {c.x, c.y, c.z}) EXPECT_TRUE(q == 0.0 || q == 1.0) << c.x << " " << c.y << " " << c.z;
        if (spacing == 0) {
            EXPECT_TRUE(HasMark(v, 1, V3(0.5, 0, 0.5), V3(0.06, 0, 0)));
            EXPECT_TRUE(HasMark(v, 1, V3(0.5, 0, 0.5), V3(0, 0, 0.06)));
            ASSERT_EQ(obj.m_pivotRays.m_count, 3);
            for (int i = 0; i < 3; ++i) {
                const BRay<double>& r = obj.m_pivotRays.m_array[i];
                EXPECT_EQ(r.origin, V3(5.0 * i, 0, 0));
                EXPECT_TRUE(r.direction.x == 0 && r.direction.y == 0 && r.direction.z != 0);
                EXPECT_TRUE(HasMark(v, 1, r.origin, r.direction * 0.05)) << i;
            }
        } else {
            EXPECT_TRUE(HasMark(v, 1, V3(0.5, 0, 0.5), V3(0.5, 0, 0)));
            EXPECT_FALSE(HasMark(v, 1, V3(0.5, 0, 0.5), V3(0.06, 0, 0)));
            // Three bound copies of length 1 on 10 leave (10 - 3) / 2 = 3.5 between them, so the
            // chords run from 0 to 1, 4.5 to 5.5 and 9 to 10.
            for (const double x : {0.0, 1.0, 4.5, 5.5, 9.0, 10.0})
                EXPECT_TRUE(HasMark(v, 1, V3(x, 0, 0), V3(0, 0, 0.05))) << x;
        }

        *obj.ToolP()->TagValueAt(CsTool::kPhase)->IntM() = 0;
        // The tool drawn alone supplies the expected number of calls, so the test does not depend
        // on how many the tool makes.
        RecViewport unphased(RecHost::LightWave), toolOnly(RecHost::LightWave);
        unphased.SetOrtho(VIEW_TOP, 0.01, box);
        toolOnly.SetOrtho(VIEW_TOP, 0.01, box);
        obj.CloneObj::Draw(unphased, bench.scene);
        obj.ToolP()->Draw(toolOnly);
        EXPECT_EQ(unphased.m_calls.size(), toolOnly.m_calls.size());
    }
}

// With the area cut on, every polygon of the area volumes is drawn (brush 1); with "Boolean" 0 no
// area is built or drawn.
TEST_F(CloneObjTest, DrawsTheAreaWhileItCuts)
{
    elems.SetBoxInput();
    LineCloneObj& obj = Line();
    Chain({V3(0, 0, 0), V3(10, 0, 0)}, false);
    TestQuadElements floorElems;
    TestGObj floor(floorElems);
    AddCloneQuad(floor.m_polys, V3(-0.25, -0.25, 0), V3(12, 0.25, 0));
    for (int k = 0; k < floor.m_polys.pnts.Count(); ++k) {
        V3& p = floor.m_polys.pnts.pos.m_array[k];
        p = V3(p.x, 0, p.y);
    }
    SSlave<GObj> floorLink;
    floorLink = static_cast<const GObj*>(&floor);
    obj.ToolP()->WorkUcsM()->SetObjPick(floorLink, PolPick<double>(0, V3(5, 0, 0)));
    BBox2D<double, false> box;
    box.set = true;
    box.min = Vec2<double>(-20, -20);
    box.max = Vec2<double>(20, 20);
    int lines[2] = {0, 0};
    // The run without the cut comes first and gives the baseline of pivot and ruler marks. The run
    // with it must be last, because the area read after the loop is the one it left.
    for (const int boolean : {0, 1}) {
        SetInt(&obj, CloneObj::kBoolean, boolean);
        Build(obj, &floor);
        ASSERT_EQ(obj.m_area.Obj() != nullptr, boolean == 1);
        RecViewport v(RecHost::LightWave);
        v.SetOrtho(VIEW_TOP, 0.01, box);
        obj.CloneObj::Draw(v, bench.scene);
        lines[boolean] = LinesOf(v, 1);
    }
    const CVolumes& volumes = *obj.m_area->m_volumes;
    ASSERT_EQ(volumes.Count(), 1);
    int edges = 0;
    // Each polygon is drawn with its whole outline, so an edge shared by two polygons counts
    // twice; a plain box has 6 x 4 = 24.
    for (int k = 0; k < volumes.objs[0]->pols.Count(); ++k) edges += volumes.objs[0]->pols[k]->chain.m_count;
    EXPECT_GE(edges, 24);
    EXPECT_EQ(lines[1] - lines[0], edges);
}

// Phased, every placed instance is drawn with its collision volume (brush 1); with "Off" the
// instances carry none.
TEST_F(CloneObjTest, DrawsTheInstancesCollisionVolumes)
{
    LineCloneObj& obj = Line(new BoxShapeLibrary(3, V3(1, 1, 1)));
    SetInt(obj.SrcP(), CloneSrcOpt::kInstance, 1);
    SetInt(obj.CollP(), CloneCollOpt::kSelf, 0);
    Chain({V3(0, 0, 0), V3(10, 0, 0)}, false);
    int lines[2] = {0, 0};
    for (const int type : {0, 2}) {
        SetInt(obj.CollP(), CloneCollOpt::kType, type);
        Build(obj);
        ASSERT_EQ(obj.m_polys.insts.Count(), 3);
        RecViewport v(RecHost::LightWave);
        obj.CloneObj::Draw(v, bench.scene);
        // Puts type 0 in slot 0 and type 2 in slot 1. The two runs differ in the collision type
        // alone, so the difference is eight lines for each of the three volumes.
        lines[type / 2] = LinesOf(v, 1);
    }
    EXPECT_EQ(lines[1] - lines[0], 3 * 8);
}

// A press on a scene curve takes it as the rail (answer 7, "Mode" 0 for a line, 1 for a curve,
// every point of the curve in the chain); a press on nothing goes to the net tool.
TEST_F(CloneObjTest, MouseTakesAPickedCurveOrGoesToTheTool)
{
    CSnap& engine = *bench.scene.Engine();
    const struct {
        std::vector<V3> pts;
        int degree, mode;
    } cases[] = {
        {{V3(0.5, 0, 0.25), V3(4.5, 0, 0.25)}, 1, 0},
        {{V3(0.5, 0, 6.25), V3(2.5, 0, 6.25), V3(2.5, 0, 8.25)}, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        DynamicArray<int> idx;
        DynamicArray<double> w;
        for (const V3& p : c.pts) {
            // The points go into the scene engine's curve set and stay there for the next case;
            // the two curves lie 6 apart on Z, so that a press reaches just its own.
            idx.Add(engine.m_curs.pnts.AddPoint(p, 4), 4);
            w.Add(1.0, 4);
        }
        Cur* cur = engine.m_curs.AddEmptyCurM(4);
        ASSERT_NE(cur, nullptr);
        ASSERT_GE(cur->AddCurSeg(idx, w, c.degree, false, 4), 0);
        LineCloneObj& obj = Line();
        // Starts from the one mode that neither curve expects, so 0 and 1 both prove a change.
        SetInt(obj.DataP(), LineCloneOpt::kMode, 2);
        ScriptStep step;
        step.type = MOUSE_DOWN;
        step.world = c.pts[0];
        SetScriptEvent(bench.scene.event, bench.scene.viewport, step);
        EXPECT_EQ(obj.Mouse(bench.scene), 7);
        EXPECT_EQ(IntAt(obj.DataP(), LineCloneOpt::kMode), c.mode);
        EXPECT_TRUE(obj.ToolP()->IsPhased());
        EXPECT_EQ(obj.ToolP()->PointCount(), int(c.pts.size()));
    }
    // Nothing under the press: the net tool starts its chain there; "Mode" stays.
    LineCloneObj& obj = Line();
    SetInt(obj.DataP(), LineCloneOpt::kMode, 2);
    ScriptStep step;
    step.type = MOUSE_DOWN;
    // Well away from both curves still in the engine, so the press has nothing to pick.
    step.world = V3(15, 0, 15);
    SetScriptEvent(bench.scene.event, bench.scene.viewport, step);
    EXPECT_EQ(obj.Mouse(bench.scene), 7);
    EXPECT_EQ(obj.ToolP()->PointCount(), 1);
    EXPECT_EQ(IntAt(obj.DataP(), LineCloneOpt::kMode), 2);
}

// ---- the radial clone ----

class RadialCloneTest : public CloneObjTest {
protected:
    // No points are drawn for this tool: the frame, the defined flag and the phase are set by
    // hand, then the tool is refreshed, and radius and angle are written last. Each call replaces
    // the object, so a reference it returned is valid only until the next call.
    RadialCloneObj& Radial(double radius, double angle)
    {
        radial = std::make_unique<RadialCloneObj>(elems, nullptr);
        radial->DefaultTags();
        radial->IniObj();
        SetInt(radial->SrcP(), CloneSrcOpt::kAxis, 1);
        AngleTool& t = *radial->ToolP();
        Ucs& u = *t.WorkUcsM();
        u.m_csys = Ground();
        u.m_defined = true;
        *t.TagValueAt(CsTool::kPhase)->IntM() = 1;
        t.Refresh();
        dynamic_cast<DblCell*>(t.TagValueAt(AngleTool::kRadius)->Value())->ValueM() = radius;
        dynamic_cast<DblCell*>(t.TagValueAt(AngleTool::kAngle)->Value())->ValueM() = angle;
        return *radial;
    }
    std::unique_ptr<RadialCloneObj> radial;
};

TEST_F(RadialCloneTest, FullTurnSpiralFlatArcAndTinyRadius)
{
    elems.SetBoxInput();
    // A full turn closes the rail, so four copies take four steps of 90 degrees; on an open arc
    // they would share three.
    RadialCloneObj& obj = Radial(2, 2 * kPi);
    SetInt(obj.RailP(), CloneRailOpt::kCount, 4);
    Build(obj);
    ASSERT_EQ(obj.m_rail.curs.Count(), 2);
    EXPECT_TRUE(obj.m_rail.curs[0]->IsClosed());
    ASSERT_EQ(obj.m_pivotRays.m_count, 4);
    CSys<double> cs;
    ASSERT_TRUE(obj.CalcObjCSys(cs));
    for (int i = 0; i < 4; ++i) {
        V3 local;
        cs.CalcPntWorldToCs(local, obj.m_pivotRays.m_array[i].origin);
        EXPECT_NEAR(local.Length(), 2.0, 1e-6) << i;
        for (int j = 0; j < i; ++j) {
            V3 other;
            cs.CalcPntWorldToCs(other, obj.m_pivotRays.m_array[j].origin);
            // Both points lie 2 from the centre, so their dot product over 2 x 2 is the cosine. It
            // is clamped because rounding just past 1 would make acos return NaN. Four points on a
            // circle that are all at least 90 degrees apart can only be evenly spaced.
            const double quarter = std::acos(std::fmax(-1.0, std::fmin(1.0, local.Dot(other) / 4.0)));
            EXPECT_GT(quarter, kPi / 2 - 1e-6) << i << " " << j;
        }
    }

    // A spiral to 0 ends at the centre.
    RadialCloneObj& spiral = Radial(2, kPi);
    SetInt(spiral.DataP(), RadialCloneOpt::kSpiral, 1);
    // The curve step runs alone here, so nothing is moved to world and the distance to the centre
    // is just the length of the end point.
    spiral.AllocRadialCurs();
    ASSERT_EQ(spiral.m_rail.curs.Count(), 2);
    const Cur& s = *spiral.m_rail.curs[0];
    V3 end;
    s.segs[s.segs.Count() - 1]->CalcPnt(end, s.segs[s.segs.Count() - 1]->EndT());
    EXPECT_NEAR(end.Length(), 0.0, 1e-9);

    // Depth type 3D with depth 0: a flat arc.
    RadialCloneObj& flat = Radial(2, kPi);
    *flat.ToolP()->TagValueAt(CsTool::kDepthType)->IntM() = 1;
    flat.AllocRadialCurs();
    ASSERT_EQ(flat.m_rail.curs.Count(), 2);
    for (int k = 0; k < flat.m_rail.pnts.Count(); ++k) EXPECT_EQ(flat.m_rail.pnts.pos.m_array[k].z, 0.0);

    // The radius lies below the 1e-9 that Build passes to AllocClone; the rail is left out, and
    // with it all the copies.
    RadialCloneObj& tiny = Radial(1e-11, kPi);
    Build(tiny);
    EXPECT_EQ(tiny.m_rail.curs.Count(), 0);
    EXPECT_EQ(tiny.m_refs.m_pnts.m_count, 0);
}

// The link follows the spacing at each refresh: pivot spacing ties the tool's segment count to the
// rail's count, bound spacing lets go of it, and going back ties it again. The third step shows
// that the release is not final.
TEST_F(RadialCloneTest, BoundSpacingReleasesTheSegmentCount)
{
    RadialCloneObj& obj = Radial(2, kPi);
    const ExTag* seg = dynamic_cast<const ExTag*>(obj.ToolP()->TagAt(AngleTool::kSegCount));
    ASSERT_NE(seg, nullptr);
    const Tag* count = obj.RailP()->TagValueAt(CloneRailOpt::kCount);
    obj.DirtyRecur();
    obj.Refresh();
    EXPECT_EQ(seg->Target(), count);
    SetInt(obj.RailP(), CloneRailOpt::kSpacing, 1);
    obj.DirtyRecur();
    obj.Refresh();
    EXPECT_EQ(seg->Target(), nullptr);
    SetInt(obj.RailP(), CloneRailOpt::kSpacing, 0);
    obj.DirtyRecur();
    obj.Refresh();
    EXPECT_EQ(seg->Target(), count);
}

// ---- a whole build ----

TEST_F(CloneObjTest, LineOfThreeCubesWrittenAsBatches)
{
    elems.SetBoxInput();
    LineCloneObj& obj = Line();
    Chain({V3(0, 0, 0), V3(10, 0, 0)}, false);
    Build(obj);
    obj.Write();
    ASSERT_EQ(elems.drawnPnts.size(), 24u);
    ASSERT_EQ(elems.drawnElems.size(), 18u);
    ASSERT_EQ(elems.oldPntMaps.size(), 1u);
    EXPECT_EQ(elems.oldPntMaps[0], std::make_pair(24, 18));
    EXPECT_EQ(obj.m_polys.pols.Count(), 0);
    const double centres[3] = {0, 5, 10};
    for (int b = 0; b < 3; ++b) {
        MeshFaces mesh;
        mesh.points = elems.drawnPnts;
        for (int e = 6 * b; e < 6 * b + 6; ++e) {
            // Each written polygon names the input polygon it was copied from, counted from 0
            // again for each cube: polygon 14 belongs to cube 2 and comes from input 2.
            EXPECT_EQ(elems.drawnElems[e].source, e - 6 * b);
            mesh.faces.push_back(elems.drawnElems[e].pnts);
        }
        const MeshReport r = CheckMesh(mesh);
        EXPECT_TRUE(r.Closed()) << r.Text();
        EXPECT_TRUE(r.Outward()) << r.Text();
        EXPECT_NEAR(r.volume, 1.0, 1e-12);
        V3 lo, hi;
        FacePointBox(mesh, lo, hi);
        EXPECT_NEAR((lo.x + hi.x) / 2, centres[b], 1e-12);
    }

    // Unphased, nothing is written.
    elems.drawnPnts.clear();
    *obj.ToolP()->TagValueAt(CsTool::kPhase)->IntM() = 0;
    obj.Write();
    EXPECT_TRUE(elems.drawnPnts.empty());
}

// A floor polygon under the copies picked as the tool's plane: with "Boolean" the copies are cut
// to the floor's thickened area and go to the polygon mesh; without a scene object they stay uncut.
TEST_F(CloneObjTest, AreaCutKeepsThePartsOverThePickedPolygon)
{
    elems.SetBoxInput();
    LineCloneObj& obj = Line();
    Chain({V3(0, 0, 0), V3(10, 0, 0)}, false);
    TestQuadElements floorElems;
    TestGObj floor(floorElems);
    VectorArray<V3, double> sq;
    for (const V3& p : {V3(-0.25, 0, -0.25), V3(-0.25, 0, 0.25), V3(12, 0, 0.25), V3(12, 0, -0.25)}) sq.Add(p, 4);
    DynamicArray<int> idx;
    for (int k = 0; k < 4; ++k) idx.Add(k, 4);
    ASSERT_TRUE(floor.m_polys.AddPol(sq, idx, 4));
    SSlave<GObj> floorLink;
    floorLink = static_cast<const GObj*>(&floor);
    obj.ToolP()->WorkUcsM()->SetObjPick(floorLink, PolPick<double>(0, V3(5, 0, 0)));
    SetInt(&obj, CloneObj::kBoolean, 1);
    ASSERT_TRUE(obj.IsAreaPick());

    Build(obj);  // no scene object: no area, the copies stay batches
    // An area pick with "Boolean" on sends the copies to the polygon mesh even when no area is
    // built: no reference points, and 3 x 6 = 18 whole polygons.
    EXPECT_EQ(obj.m_refs.m_pnts.m_count, 0);
    EXPECT_EQ(obj.m_polys.pols.Count(), 18);

    Build(obj, &floor);
    ASSERT_NE(obj.m_area.Obj(), nullptr);
    EXPECT_EQ(obj.m_refs.m_pnts.m_count, 0);
    const MeshReport r = CheckMesh(FacesOf(obj.m_polys));
    EXPECT_TRUE(r.Closed()) << r.Text();
    EXPECT_TRUE(r.Outward()) << r.Text();
    EXPECT_EQ(r.shells, 3) << r.Text();
    // The floor starts at x = -0.25 and is 0.5 wide. The first cube spans -0.5 to 0.5, so 0.75 x
    // 0.5 x 1 = 0.375 of it is left; the other two keep their full length and half their width,
    // 0.5 each.
    EXPECT_NEAR(r.volume, 0.375 + 0.5 + 0.5, 1e-9) << r.Text();
}

TEST_F(CloneObjTest, LibraryInstancesWriteOnlyInstances)
{
    LineCloneObj& obj = Line(new BoxShapeLibrary(3, V3(1, 1, 1)));
    SetInt(obj.SrcP(), CloneSrcOpt::kInstance, 1);
    Chain({V3(0, 0, 0), V3(10, 0, 0)}, false);
    Build(obj);
    EXPECT_EQ(obj.m_polys.insts.Count(), 3);
    EXPECT_EQ(obj.m_polys.pols.Count(), 0);
    EXPECT_EQ(obj.m_curs.curs.Count(), 0);
    obj.Write();
    EXPECT_TRUE(elems.drawnElems.empty());

    // As geometry: three boxes of polygons.
    SetInt(obj.SrcP(), CloneSrcOpt::kInstance, 0);
    // The same clone is built again with one cell changed; the instances of the first build must
    // be gone, and each box now arrives as polygons.
    Build(obj);
    EXPECT_EQ(obj.m_polys.insts.Count(), 0);
    const MeshReport r = CheckMesh(FacesOf(obj.m_polys));
    EXPECT_EQ(r.shells, 3) << r.Text();
    EXPECT_TRUE(r.Closed()) << r.Text();
    // Shapes are placed through the right-handed copy systems: their facing in the world follows
    // the tool frame's handedness.
    EXPECT_NEAR(std::fabs(r.volume), 3.0, 1e-9) << r.Text();
}

}  // namespace
