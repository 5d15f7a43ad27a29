/*
 * Checks how the patch tool joins open curve segments and open surface edges into chains, one
 * chain per zone, and what the owner and the drawing make of them. Each test builds a PatchDrive,
 * whose constructor fills the LightWave scene's engine, allocates its topology and only then hands
 * the owner a tool over it. Picks go in through AddPick or as scripted clicks through Play. The
 * results are read from the zones, from the owner's holes after a refresh, or from the calls a
 * RecViewport recorded. The item numbers expected follow the order in which the constructor adds
 * geometry, so new geometry belongs after the old.
 */
#include "core/tools/PatchTool.h"

#include "core/cell/model/Tag.h"
#include "core/curves/NurbsCurve.h"
#include "core/curves/SurfPick.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/options/Options.h"
#include "core/scene/PntPick.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

// The compiler checks these, so a changed key, base or mask stops the build before a test runs.
static_assert(PatchTool::kShortKey == 0xf3c19893814384f9ULL);
static_assert(PatchTool::kBaseShortKey == EditTool::kShortKey);
static_assert(PatchZone::kBaseShortKey == Zone::kShortKey);
static_assert(PatchTool::kPickMask == 0x210);

namespace {

using V3 = Vec3<double>;
using Pick = GeomPick<double>;
using Hole = std::vector<std::array<int, 3>>;
constexpr double kNoT = Pick::kNoT;

// The engine's mesh points at the corners, each found by its position or added.
DynamicArray<int> PointsOf(CSnap& e, std::initializer_list<V3> corners)
{
    // Corners are compared exactly, which works because they are written as plain literals.
    // Reusing an index makes neighbours share a point: V3(1, -2, 0) is a corner of squares A and B
    // but is added once.
    DynamicArray<int> idx;
    for (const V3& c : corners) {
        int found = -1;
        for (int i = 0; i < e.m_polys.pnts.pos.m_count && found < 0; ++i)
            if (e.m_polys.pnts.pos.m_array[i] == c) found = i;
        idx.Add(found >= 0 ? found : e.m_polys.pnts.AddPoint(c, 16), 4);
    }
    return idx;
}

// The order of the corners numbers the edges: edge k runs from corner k to corner k + 1, and the
// last one returns to corner 0. Move hands the surface to the engine's container, so nothing here
// deletes it.
void AddSquareSurf(CSnap& e, std::initializer_list<V3> corners)
{
    DynamicArray<int> idx = PointsOf(e, corners);
    FSurf* s = new FSurf(e.m_polys.pnts);
    s->AllocPolygon(idx);
    e.m_polys.surfs.Move(s, 4);
}

// Goes through PointsOf too, so a polygon laid on the corners of an earlier surface uses that
// surface's points.
void AddQuad(CSnap& e, std::initializer_list<V3> corners)
{
    const DynamicArray<int> idx = PointsOf(e, corners);
    e.m_polys.AddPol(idx.m_array, idx.m_count, 4);
}

// The LightWave scene; with open geometry its engine holds a polyline of two unit segments along x
// (curve 0, (0, 0, 0) to (2, 0, 0)), a separate unit line (curve 1 at x 5 to 6), two unit square
// surfaces side by side (A at x 0 to 1 and B at x 1 to 2, y -2 to -1, sharing A's edge 1 and B's
// edge 3) and two unit quadrilaterals sharing an edge (y -5 to -4). Without, the six faces of a
// unit cube as surfaces and again as polygons. An owner holds a patch tool over the engine.
struct PatchDrive {
    // The order of the calls fixes the indices the tests use: curves 0 and 1, surfaces 0 (A) and 1
    // (B), polygons 0 and 1.
    explicit PatchDrive(bool open = true) : scene(ToolBranch::LightWave, options.Obj()->snapOptions)
    {
        owner = new PatchOwnerObj();
        scene.AddObjNode("owner", owner);
        CSnap& e = *scene.Engine();
        if (open) {
            VectorArray<V3, double> v;
            for (double x : {0.0, 1.0, 2.0}) v.Add(V3(x, 0, 0), 4);
            e.m_curs.AddPolyLine(v, false, 1, 4);
            VectorArray<V3, double> w;
            for (double x : {5.0, 6.0}) w.Add(V3(x, 0, 0), 4);
            e.m_curs.AddPolyLine(w, false, 1, 4);
            AddSquareSurf(e, {V3(0, -2, 0), V3(1, -2, 0), V3(1, -1, 0), V3(0, -1, 0)});
            AddSquareSurf(e, {V3(1, -2, 0), V3(2, -2, 0), V3(2, -1, 0), V3(1, -1, 0)});
            AddQuad(e, {V3(0, -5, 0), V3(1, -5, 0), V3(1, -4, 0), V3(0, -4, 0)});
            AddQuad(e, {V3(1, -5, 0), V3(2, -5, 0), V3(2, -4, 0), V3(1, -4, 0)});
        } else {
            // Each face anticlockwise seen from outside.
            const std::initializer_list<V3> faces[] = {
                {V3(0, 0, 0), V3(0, 1, 0), V3(1, 1, 0), V3(1, 0, 0)},
                {V3(0, 0, 1), V3(1, 0, 1), V3(1, 1, 1), V3(0, 1, 1)},
                {V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1), V3(0, 0, 1)},
                {V3(0, 1, 0), V3(0, 1, 1), V3(1, 1, 1), V3(1, 1, 0)},
                {V3(0, 0, 0), V3(0, 0, 1), V3(0, 1, 1), V3(0, 1, 0)},
                {V3(1, 0, 0), V3(1, 1, 0), V3(1, 1, 1), V3(1, 0, 1)},
            };
            // Six faces of four edges make 24 sides on the cube's 12 edges, so each edge has two
            // faces and none is open. The polygons repeat this on the same eight points.
            for (const auto& f : faces) AddSquareSurf(e, f);
            for (const auto& f : faces) AddQuad(e, f);
        }
        // Comes after the last piece of geometry, so that the topology covers all of it, and
        // before the tool that works over the engine.
        e.AllocTopo();
        owner->SetTool(new PatchTool(e));
    }
    PatchTool& Tool() const { return *owner->ToolP(); }
    // Neither the index nor the type is checked: i must be below the zone count.
    PatchZone& Z(int i) const { return static_cast<PatchZone&>(*Tool().m_zones[i]); }
    CSnap& Engine() { return *scene.Engine(); }
    std::vector<int> Play(const EventScript& s) { return PlayScript(scene, Tool(), s); }

    ToolTestScene scene;
    PatchOwnerObj* owner = nullptr;
};

// The parameter 0.5 lies midway. It has to be given, because a segment pick with kNoT is refused.
CurPick<double> Seg(int cur, int seg) { return CurPick<double>(cur, seg, -1, 0.5); }
SurfPick<double> Edg(int surf, int e) { return SurfPick<double>(surf, 0, e, 0.5); }

class PatchToolTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so this member is constructed before
    // the body and destroyed after it.
    OptionsReset m_opts;
};

TEST_F(PatchToolTest, TagsTypeAndTheRegistry)
{
    std::unique_ptr<Cell> made(Cell::CreateByKey(PatchTool::kShortKey));
    PatchTool* plain = dynamic_cast<PatchTool*>(made.get());
    // An ASSERT, because the lines below dereference the pointer.
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->TagCount(), 2);
    EXPECT_STREQ(plain->TagAt(0)->Name().Text(), "Fix");
    EXPECT_STREQ(plain->TagAt(1)->Name().Text(), "DrawZoneFlag");
    EXPECT_EQ(plain->PickMask(), 0x210u);
    // Without an engine nothing is usable.
    EXPECT_EQ(plain->AddPick(Seg(0, 0), 1), -1);
    PatchDrive d;
    ASSERT_EQ(d.Tool().AddPick(Seg(0, 0), 1), 0);
    EXPECT_EQ(d.Z(0).Type(), 32);
    EXPECT_EQ(d.Z(0).TagCount(), 1);
    VectorArray<V3, double> cp;
    EXPECT_FALSE(d.Z(0).ExportCP(cp));
}

TEST_F(PatchToolTest, UsablePicksAreOpenEdges)
{
    PatchDrive d;
    // The pick is held by its base class so that curve, surface, polygon and point picks fit in
    // one table.
    struct Case {
        const char* what;
        std::unique_ptr<Pick> pick;
        bool usable;
    };
    Case cases[] = {
        {"a curve segment at a parameter", std::make_unique<CurPick<double>>(0, 1, -1, 0.25), true},
        {"a curve segment without a parameter", std::make_unique<CurPick<double>>(0, 1, -1, kNoT), false},
        {"a whole curve", std::make_unique<CurPick<double>>(0, -1, -1, kNoT), false},
        {"an open surface edge", std::make_unique<SurfPick<double>>(0, 0, 0, 0.5), true},
        {"a shared surface edge", std::make_unique<SurfPick<double>>(0, 0, 1, 0.5), false},
        {"the same edge from the other surface", std::make_unique<SurfPick<double>>(1, 0, 3, 0.5), false},
        {"an edge of no surface", std::make_unique<SurfPick<double>>(5, 0, 0, 0.5), false},
        {"a whole surface", std::make_unique<SurfPick<double>>(0), false},
        {"a polygon face", std::make_unique<PolPick<double>>(0, V3(0.5, -4.5, 0)), false},
        {"a polygon edge", std::make_unique<PolPick<double>>(0, 0, 0.5), false},
        {"a point", std::make_unique<PntSurfPick<double>>(0), false},
    };
    // The static check and the tool must agree on refusals. Usable picks are only checked, not
    // added, which is why the tool still has no zones at the end.
    for (Case& c : cases) {
        EXPECT_EQ(PatchZone::IsUsablePick(*c.pick, d.Engine()), c.usable) << c.what;
        if (!c.usable) {
            EXPECT_EQ(d.Tool().AddPick(*c.pick, 1), -1) << c.what;
        }
    }
    EXPECT_EQ(d.Tool().m_zones.Count(), 0);
}

TEST_F(PatchToolTest, ConnectedEdgesExtendAZoneAndAReversedChainSwapsItsEnds)
{
    PatchDrive d;
    PatchTool& t = d.Tool();
    std::vector<int> answers;
    // Segment (0, 0) opens zone 0. The line at x 5 to 6 touches nothing and opens zone 1. Segment
    // (0, 1) starts at (1, 0, 0), where zone 0 ends, and joins it.
    for (const CurPick<double>& p : {Seg(0, 0), Seg(1, 0), Seg(0, 1)}) answers.push_back(t.AddPick(p, 1));
    EXPECT_EQ(answers, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(d.Z(0).m_chain.Count(), 2);
    // A chain of A's edge 0 and B's edge 0, then A's edge 3, which ends at the chain's start.
    EXPECT_EQ(t.AddPick(Edg(0, 0), 1), 2);
    // The tool's AddPick answers the index of the zone, here the third one, and B's edge joins it
    // at (1, -2, 0).
    EXPECT_EQ(t.AddPick(Edg(1, 0), 1), 2);
    PatchZone& z = d.Z(2);
    // The zone's own AddPick answers the place in the chain instead. Both answers are 2 here, but
    // they count different things.
    ASSERT_EQ(z.AddPick(Edg(0, 3)), 2);
    struct Entry {
        int surf, edg;
        V3 start, end;
    };
    // Before the last pick the chain ran (0, -2) to (1, -2) to (2, -2). The new edge touches its
    // start, so the order and the ends of both entries are swapped and the edge is appended. It is
    // entered from (0, -2) to (0, -1), against its own corner order.
    const Entry want[] = {
        {1, 0, V3(2, -2, 0), V3(1, -2, 0)}, {0, 0, V3(1, -2, 0), V3(0, -2, 0)}, {0, 3, V3(0, -2, 0), V3(0, -1, 0)}};
    ASSERT_EQ(z.m_chain.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(z.m_chain[i]->Pick()->ItemI(), want[i].surf);
        EXPECT_EQ(z.m_chain[i]->Pick()->EdgI(), want[i].edg);
        EXPECT_EQ(z.m_chain[i]->m_prev.Obj()->m_pos, want[i].start);
        EXPECT_EQ(z.m_chain[i]->m_next.Obj()->m_pos, want[i].end);
    }
    // Surface edges share their end positions.
    EXPECT_EQ(z.m_positions.Count(), 4);
    // Compares the objects, not the coordinates: neighbouring entries refer to one position cell,
    // hence four positions for three edges.
    EXPECT_EQ(z.m_chain[2]->m_prev.Obj(), z.m_chain[1]->m_next.Obj());
    EXPECT_STREQ(z.m_positions[0]->FullKey(), "PosHPick");
    EXPECT_EQ(z.PickedI(Edg(0, 0)), 1);
    EXPECT_EQ(z.PickedI(Edg(0, 2)), -1);
    // Curve 0, segment 0 has the same numbers as the held edge 0 of surface 0, so the kind of item
    // must count as well.
    EXPECT_EQ(z.PickedI(Seg(0, 0)), -1);
    Container<Pick> picks;
    EXPECT_TRUE(z.ExportPicks(picks));
    ASSERT_EQ(picks.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(picks[i]->EdgI(), want[i].edg) << i;
    // Reverse keeps the chain: the zone's own Reverse does nothing.
    z.Reverse();
    EXPECT_EQ(z.m_chain[0]->Pick()->ItemI(), 1);

    // The holes are read during the owner's refresh, so the owner is marked dirty first.
    d.owner->Dirty();
    d.owner->Refresh();
    // Each triple is the item, then -1 for a curve or 0 for a surface edge, then the segment or
    // edge. The third hole keeps the reversed chain order: B's edge 0, A's edge 0, A's edge 3.
    EXPECT_EQ(d.owner->m_holes,
              (std::vector<Hole>{{{0, -1, 0}, {0, -1, 1}}, {{1, -1, 0}}, {{1, 0, 0}, {0, 0, 0}, {0, 0, 3}}}));
}

TEST_F(PatchToolTest, RemovingOneEdgeDeletesTheZone)
{
    PatchDrive d;
    EXPECT_EQ(d.Play(EventScript().Click(VIEW_FRONT, V3(0.5, 0, 0))), (std::vector<int>{7, 10}));
    d.Play(EventScript().Click(VIEW_FRONT, V3(1.5, 0, 0)));
    ASSERT_EQ(d.Tool().m_zones.Count(), 1);
    EXPECT_EQ(d.Z(0).m_chain.Count(), 2);
    // Segment 0 is already held, so this click removes. Segment 1 goes with it, since the zone is
    // dropped whole.
    d.Play(EventScript().Click(VIEW_FRONT, V3(0.5, 0, 0)));
    EXPECT_EQ(d.Tool().m_zones.Count(), 0);
}

TEST_F(PatchToolTest, ZonesDrawTheirEdgesByEnabled)
{
    PatchDrive d;
    d.Tool().AddPick(Edg(0, 0), 1);
    d.Tool().AddPick(Edg(1, 0), 1);
    // One edge drawn alone tells how many lines an edge costs in this view. The views below need
    // the same SetOrtho for the counts to be comparable.
    RecViewport one(RecHost::LightWave);
    one.SetOrtho(VIEW_FRONT, 0.01, BBox2D<double, false>());
    one.DRAW_PICKSEG(d.Engine(), Edg(0, 0), BRUSH_GREEN);
    // Without this, a view that draws nothing would pass below as 0 equal to 2 * 0.
    ASSERT_GT(one.Count(RecCall::Line), 0);
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        d.Z(0).SetEnabledDirt(enabled);
        RecViewport vp(RecHost::LightWave);
        vp.SetOrtho(VIEW_FRONT, 0.01, BBox2D<double, false>());
        d.Z(0).Draw(vp, fc_DrawZoneFlag(3), 0);
        EXPECT_EQ(vp.Count(RecCall::Line), 2 * one.Count(RecCall::Line));
        for (const RecCall& l : vp.Of(RecCall::Line)) EXPECT_EQ(l.brush, enabled ? BRUSH_GREEN : BRUSH_DARK_GREEN);
    }
}

TEST_F(PatchToolTest, DrawHolesDrawsOpenPolygonAndSurfaceEdges)
{
    PatchDrive d;
    RecViewport vp(RecHost::LightWave);
    vp.SetOrtho(VIEW_FRONT, 0.01, BBox2D<double, false>());
    d.Tool().DrawHoles(vp);
    const std::vector<RecCall> lines = vp.Of(RecCall::Line);
    // The polygons' six open edges first, corner k to k + 1.
    const std::pair<V3, V3> polEdges[] = {{V3(0, -5, 0), V3(1, -5, 0)}, {V3(1, -4, 0), V3(0, -4, 0)},
                                          {V3(0, -4, 0), V3(0, -5, 0)}, {V3(1, -5, 0), V3(2, -5, 0)},
                                          {V3(2, -5, 0), V3(2, -4, 0)}, {V3(2, -4, 0), V3(1, -4, 0)}};
    // Then the surfaces' six open edges, each as DRAW_NSEG draws it.
    RecViewport segs(RecHost::LightWave);
    segs.SetOrtho(VIEW_FRONT, 0.01, BBox2D<double, false>());
    // Left out are edge 1 of surface 0 and edge 3 of surface 1, the two sides of the shared edge
    // at x 1, which leaves 8 - 2 = 6.
    for (const auto& [s, e] :
         {std::pair{0, 0}, std::pair{0, 2}, std::pair{0, 3}, std::pair{1, 0}, std::pair{1, 1}, std::pair{1, 2}})
        segs.DRAW_NSEG(*(*d.Engine().m_polys.surfs[s])[0][e], BRUSH_DARK_GREEN);
    const std::vector<RecCall> segLines = segs.Of(RecCall::Line);
    // An ASSERT, because the loops below index both parts of the list by these sizes.
    ASSERT_EQ(lines.size(), 6 + segLines.size());
    for (size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(lines[k].brush, BRUSH_DARK_GREEN) << k;
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(lines[k].a, polEdges[k].first) << k;
        EXPECT_EQ(lines[k].b, polEdges[k].second) << k;
    }
    for (size_t k = 0; k < segLines.size(); ++k) {
        EXPECT_EQ(lines[6 + k].a, segLines[k].a) << k;
        EXPECT_EQ(lines[6 + k].b, segLines[k].b) << k;
    }

    // On the closed cube each polygon edge and surface edge has a second face, so there is nothing
    // to draw.
    PatchDrive closed(false);
    RecViewport none(RecHost::LightWave);
    none.SetOrtho(VIEW_FRONT, 0.01, BBox2D<double, false>());
    closed.Tool().DrawHoles(none);
    EXPECT_EQ(none.Count(RecCall::Line), 0);
    // There no surface edge is usable either.
    for (int e = 0; e < 4; ++e) EXPECT_EQ(closed.Tool().AddPick(Edg(2, e), 1), -1) << e;
}

}  // namespace
