// Stairs laid out between edges picked with the segment tool on LightWave's scene engine: the
// crossing and turning tests, sides found on the picked object's curves and surface edges or
// straight, the downward stair, the zones that give false; the handle routines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/NurbsCurve.h"
#include "core/curves/NurbsSegment.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/objects/Stair.h"
#include "core/objects/tests/StairFixtures.h"
#include "core/options/Options.h"
#include "core/scene/Hnd.h"
#include "core/tools/SegTool.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolFixtures.h"
#include "testing/tools/ToolScripts.h"

using namespace stair_fixtures;

namespace {

using Pick = GeomPick<double>;

// The engine holding the picked edges as curves (each a polyline of one segment), optional curved
// side curves, and an owner with a segment tool over it.
struct EdgeDrive {
    explicit EdgeDrive(const std::vector<std::vector<V3>>& edges)
        : scene(ToolBranch::LightWave, options.Obj()->snapOptions)
    {
        owner = new EditToolOwnerObj();
        scene.AddObjNode("owner", owner);
        CSnap& e = *scene.Engine();
        for (const std::vector<V3>& edge : edges) {
            VectorArray<V3, double> v;
            for (const V3& p : edge) v.Add(p, 4);
            e.m_curs.AddPolyLine(v, false, 1, 4);
        }
        owner->SetTool(new SegTool(e));
    }
    CSnap& Engine() { return *scene.Engine(); }
    SegTool& Tool() const { return static_cast<SegTool&>(*owner->ToolP()); }
    // Curve c's segment picked near its end (t 1) or its start (t 0).
    void PickEdge(int c, double t) { ASSERT_GE(Tool().AddPick(CurPick<double>(c, 0, -1, t), 1), 0); }
    Container<Zone>& Zones() { return Tool().m_zones; }
    void SetHeight(double h)
    {
        Zone& z = *Zones()[Zones().Count() - 1];
        static_cast<DblCell*>(z.TagValueAt(SegValZone::kOffset)->Value())->ValueM() = h;
    }

    OptionsReset opts;
    ToolTestScene scene;
    EditToolOwnerObj* owner = nullptr;
};

bool Near(const V3& a, const V3& b) { return (a - b).Length() < 1e-9; }

}  // namespace

TEST(StairEdges, CrossLinesFaceEachOtherAndRunLeft)
{
    // Two parallel edges picked in opposite directions: the second is turned so that starts face
    // starts, and the flight (toward +y) lies left of the cross lines in the stair frame.
    EdgeDrive d({{V3(0, 0, 0), V3(2, 0, 0)}, {V3(2, 3, 0), V3(0, 3, 0)}});
    d.PickEdge(0, 0);
    {
        Built b(1);
        EXPECT_FALSE(b.stair.AllocEdgToStair(d.Zones(), PAXIS_Z, kTol)) << "one zone";
        EXPECT_EQ(b.stair.Frame(), nullptr);
    }
    d.PickEdge(1, 0);
    d.SetHeight(1);
    Built b(1);
    ASSERT_TRUE(b.stair.AllocEdgToStair(d.Zones(), PAXIS_Z, kTol));
    ASSERT_EQ(b.stair.Validate(), nullptr);
    const Container<Seg>& c = b.stair.CrossLines();
    ASSERT_EQ(c.Count(), 2);
    ASSERT_EQ(b.stair.LeftSides().Count(), 1);
    EXPECT_EQ(b.stair.Frame()->origin.z, 0);
    // In the frame (x mirrored) the flight runs left of (2, 0) -> (0, 0): both edges taken
    // from x = 2 to x = 0.
    EXPECT_TRUE(Near(c[0]->StartCP(), V3(2, 0, 0)) && Near(c[0]->EndCP(), V3(0, 0, 0)));
    EXPECT_TRUE(Near(c[1]->StartCP(), V3(2, 3, 0)) && Near(c[1]->EndCP(), V3(0, 3, 0)));
    const Seg& l = *b.stair.LeftSides()[0];
    const Seg& r = *b.stair.RightSides()[0];
    EXPECT_TRUE(Near(l.StartCP(), V3(2, 0, 0)) && Near(l.EndCP(), V3(2, 3, 0)));
    EXPECT_TRUE(Near(r.StartCP(), V3(0, 0, 0)) && Near(r.EndCP(), V3(0, 3, 0)));
    // A proper flight: ten steps, closed.
    const MeshReport m = CheckMesh(b.Faces(false));
    EXPECT_EQ(b.stair.Steps().Count(), 10);
    EXPECT_TRUE(m.Solid()) << m.Text();
    EXPECT_NEAR(m.volume, 0.15 * 0.3 * 2 * 55, 1e-9);
}

TEST(StairEdges, SidesFromTheObjectAndDownwards)
{
    // Curve 2 joins the first edge's end to the second's (a bow): it becomes the side there; the
    // other side is straight. Both edges picked from x = 0.
    EdgeDrive d({{V3(0, 0, 0), V3(2, 0, 0)}, {V3(0, 3, 0), V3(2, 3, 0)}});
    {
        VectorArray<V3, double> bow;
        for (const V3& p : {V3(2, 0, 0), V3(3, 1.5, 0), V3(2, 3, 0)}) bow.Add(p, 3);
        NurbsSegment<double>* s = new NurbsSegment<double>();
        DynamicArray<double> params;
        s->AllocAprox(params, bow, 2, 3);
        Cur* cur = d.Engine().m_curs.AddEmptyCurM(1);
        ASSERT_NE(cur, nullptr);
        cur->MoveSegBB(s, false, false, 1);
        Seg::RefreshNewPnt(d.Engine().m_curs.pnts, cur->segs, false);
    }
    d.PickEdge(0, 0);
    d.PickEdge(1, 0);
    d.SetHeight(1);
    {
        Built b(1);
        ASSERT_TRUE(b.stair.AllocEdgToStair(d.Zones(), PAXIS_Z, kTol));
        const Seg& l = *b.stair.LeftSides()[0];
        const Seg& r = *b.stair.RightSides()[0];
        // Taken as x = 2 to x = 0 (left in the frame): the bow is the left side, the right straight.
        EXPECT_TRUE(Near(l.StartCP(), V3(2, 0, 0)) && Near(l.EndCP(), V3(2, 3, 0)));
        V3 mid;
        l.CalcPnt(mid, 0.5 * (l.StartT() + l.EndT()));
        EXPECT_GT(mid.x, 2.5);
        r.CalcPnt(mid, 0.5 * (r.StartT() + r.EndT()));
        EXPECT_NEAR(mid.x, 0, 1e-9);
    }
    {
        // Downwards: the base lowered by 1, the stair starting at the last edge, the sides swapped.
        d.SetHeight(-1);
        Built b(-1);
        ASSERT_TRUE(b.stair.AllocEdgToStair(d.Zones(), PAXIS_Z, kTol));
        EXPECT_NEAR(b.stair.Frame()->origin.z, -1, 1e-12);
        const Container<Seg>& c = b.stair.CrossLines();
        EXPECT_TRUE(Near(c[0]->StartCP(), V3(0, 3, -1)) && Near(c[0]->EndCP(), V3(2, 3, -1)));
        EXPECT_TRUE(Near(c[1]->StartCP(), V3(0, 0, -1)) && Near(c[1]->EndCP(), V3(2, 0, -1)));
        const Seg& r = *b.stair.RightSides()[0];
        V3 mid;
        r.CalcPnt(mid, 0.5 * (r.StartT() + r.EndT()));
        EXPECT_GT(mid.x, 2.5) << "the bow now on the right";
        EXPECT_TRUE(Near(r.StartCP(), V3(2, 3, -1)) && Near(r.EndCP(), V3(2, 0, -1)));
    }
}

TEST(StairEdges, SideFromASurfaceEdge)
{
    // A flat surface whose boundary joins the two edges' starts: that edge becomes the side.
    EdgeDrive d({{V3(0, 0, 0), V3(2, 0, 0)}, {V3(0, 3, 0), V3(2, 3, 0)}});
    {
        Polys& m = d.Engine().m_polys;
        DynamicArray<int> loop;
        for (const V3& p : {V3(-1, 0, 0), V3(0, 0, 0), V3(0, 3, 0), V3(-1, 3, 0)}) loop.Add(m.pnts.AddPoint(p, 4), 4);
        FSurf* s = new FSurf(m.pnts);
        s->AllocPolygon(loop);
        m.surfs.Move(s, 1);
    }
    d.PickEdge(0, 0);
    d.PickEdge(1, 0);
    d.SetHeight(1);
    Built b(1);
    ASSERT_TRUE(b.stair.AllocEdgToStair(d.Zones(), PAXIS_Z, kTol));
    const Seg& r = *b.stair.RightSides()[0];
    EXPECT_TRUE(Near(r.StartCP(), V3(0, 0, 0)) && Near(r.EndCP(), V3(0, 3, 0)));
}

TEST(StairEdges, ZonesThatGiveFalse)
{
    EdgeDrive d({{V3(0, 0, 0), V3(2, 0, 0)}, {V3(0, 3, 0), V3(2, 3, 0)}});
    d.PickEdge(0, 0);
    // A plain segment zone last: no height.
    d.Zones().Move(new SegZone(d.Tool(), CurPick<double>(1, 0, -1, 0)), 2);
    {
        Built b(1);
        EXPECT_FALSE(b.stair.AllocEdgToStair(d.Zones(), PAXIS_Z, kTol));
        EXPECT_EQ(b.stair.CrossLines().Count(), 0);
    }
    d.Zones().Delete(1);
    // A pick naming no segment.
    d.Zones().Move(new SegValZone(d.Tool(), CurPick<double>(7, 0, -1, 0), *d.Tool().TagValueAt(SegTool::kDistValType)),
                   2);
    {
        Built b(1);
        EXPECT_FALSE(b.stair.AllocEdgToStair(d.Zones(), PAXIS_Z, kTol));
        EXPECT_EQ(b.stair.CrossLines().Count(), 0);
    }
}

TEST(StairEdges, HandleRoutines)
{
    // The second edge 0.6 above the first: the height is the rise along the frame's z.
    EdgeDrive d({{V3(0, 0, 0), V3(2, 0, 0)}, {V3(0, 3, 0.6), V3(2, 3, 0.6)}});
    d.PickEdge(0, 0);
    Stair::RefreshAutoEdgHeight(d.Zones(), PAXIS_Z);
    EXPECT_EQ(static_cast<SegValZone*>(d.Zones()[0])->Offset(), 0) << "one zone: nothing";
    d.PickEdge(1, 0);
    Stair::RefreshAutoEdgHeight(d.Zones(), PAXIS_Z);
    EXPECT_NEAR(static_cast<SegValZone*>(d.Zones()[1])->Offset(), 0.6, 1e-12);
    Stair::RefreshAutoEdgHeight(d.Zones(), PAXIS_NZ);
    EXPECT_NEAR(static_cast<SegValZone*>(d.Zones()[1])->Offset(), -0.6, 1e-12);

    auto enabled = [&](int z) { return d.Zones()[z]->m_hnds[0]->Obj()->m_enabled; };
    Stair::RefreshEdgHnds(d.Zones(), true);
    EXPECT_FALSE(enabled(0));
    EXPECT_TRUE(enabled(1));
    Stair::RefreshEdgHnds(d.Zones(), false);
    EXPECT_FALSE(enabled(1));
}
