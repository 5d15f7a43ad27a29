// Selected-edge loops of the edge-surface mesh, their sides, and the offset parameters their
// corners get for offsetting and rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "core/cell/values/EnumCells.h"
#include "core/curves/CGroups.h"
#include "core/mesh/tests/SMeshFixtures.h"

namespace {

using smesh_test::CornerAt;
using smesh_test::Cube;
using smesh_test::EdgePick;
using smesh_test::FlatMesh;
using V3 = Vec3<double>;

// A cube with picks given as (face, from, to, value).
struct PickedCube : Cube {
    SMesh mesh{polys};

    struct P {
        int face, a, b;
        double v;
    };
    void Build(std::initializer_list<P> picks)
    {
        Container<HndParam> params;
        for (const P& p : picks) params.Move(Pick(p.face, p.a, p.b, p.v), 4);
        DynamicArray<int> used;
        mesh.AllocFromEdges(used, params);
    }
    SPnt* At(int face, int p) { return CornerAt(mesh, polys.surfs[face], p); }
};

std::set<const Surf*> FacesOf(const DynamicArray<SPnt*>& l)
{
    std::set<const Surf*> s;
    for (int i = 0; i < l.m_count; ++i) s.insert(l[i]->pol->surf);
    return s;
}

// A failed allocation anywhere in building the edges (the edge list's growth among them) leaves a
// mesh that can be walked and deleted; the edge whose slot could not be had is not used after.
TEST(SMeshLoops, EveryFailedAllocationWhileBuildingLeavesAUsableMesh)
{
    bool ranThrough = false;
    for (int n = 0; n < 4000 && !ranThrough; ++n) {
        PickedCube c;
        const unsigned failures = ArrayAllocFailures();
        SetAllocFailAfter(n);
        c.Build({{Cube::kTop, 4, 5, 1}, {Cube::kTop, 5, 6, 1}, {Cube::kTop, 6, 7, 1}, {Cube::kTop, 7, 4, 1}});
        SetAllocFailAfter(-1);
        ranThrough = ArrayAllocFailures() == failures;
        for (int i = 0; i < c.mesh.sedgs.Count(); ++i) {
            if (const SEdg* e = c.mesh.sedgs[i]) {
                EXPECT_NE(e->segment.Obj(), nullptr);
            }
        }
    }
    EXPECT_TRUE(ranThrough);
}

TEST(SMeshLoops, ClosedChainGivesOneLoopOnEachSide)
{
    PickedCube c;
    c.Build({{Cube::kTop, 4, 5, 1}, {Cube::kTop, 5, 6, 1}, {Cube::kTop, 6, 7, 1}, {Cube::kTop, 7, 4, 1}});
    Container<DynamicArray<SPnt*>> loops;
    DynamicArray<e_Bound> bounds;
    c.mesh.CalculateLoops(loops, bounds);
    ASSERT_EQ(loops.Count(), 2);
    ASSERT_EQ(bounds.m_count, 2);
    // The walk starts on the side faces (the first edge runs forward there); the top face's loop
    // turns positively and takes bound 0, the side faces' loop the other bound.
    ASSERT_EQ(loops[0]->m_count, 4);
    ASSERT_EQ(loops[1]->m_count, 4);
    EXPECT_EQ(FacesOf(*loops[0]).size(), 4u);
    EXPECT_EQ(FacesOf(*loops[1]), (std::set<const Surf*>{c.polys.surfs[Cube::kTop]}));
    EXPECT_EQ(bounds[0], BOUND_1);
    EXPECT_EQ(bounds[1], BOUND_0);
    for (int l = 0; l < 2; ++l)
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ((*loops[l])[i]->loopIndex, l);
            // Walking order: each corner's edge ends where the next one's starts.
            const SPnt* a = (*loops[l])[i];
            const SPnt* b = (*loops[l])[(i + 1) % 4];
            const BaseSegment<double>& g = *a->Seg();
            EXPECT_EQ(g[g.Count() - 1], b->PntI());
        }
}

TEST(SMeshLoops, OpenChainWithInnerEndsSplitsAtItsTurnArounds)
{
    PickedCube c;
    c.Build({{Cube::kTop, 4, 5, 1}, {Cube::kTop, 5, 6, 1}});
    Container<DynamicArray<SPnt*>> loops;
    DynamicArray<e_Bound> bounds;
    c.mesh.CalculateLoops(loops, bounds);
    // One walk round both sides of the chain, split at the dead ends 4 and 6.
    ASSERT_EQ(loops.Count(), 2);
    ASSERT_EQ(loops[0]->m_count, 2);
    ASSERT_EQ(loops[1]->m_count, 2);
    EXPECT_EQ((*loops[0])[0], c.At(Cube::kFront, 4));
    EXPECT_EQ((*loops[0])[1], c.At(Cube::kRight, 5));
    EXPECT_EQ((*loops[1])[0], c.At(Cube::kTop, 6));
    EXPECT_EQ((*loops[1])[1], c.At(Cube::kTop, 5));
    EXPECT_EQ(bounds[0], BOUND_0);
    EXPECT_EQ(bounds[1], BOUND_1);
    // The corners keep the number of the walk they were found in.
    for (int l = 0; l < 2; ++l)
        for (int i = 0; i < 2; ++i) EXPECT_EQ((*loops[l])[i]->loopIndex, 0);
}

TEST(SMeshLoops, SingleEdgeGivesOneCornerLoopPerSide)
{
    PickedCube c;
    c.Build({{Cube::kTop, 4, 5, 1}});
    Container<DynamicArray<SPnt*>> loops;
    DynamicArray<e_Bound> bounds;
    c.mesh.CalculateLoops(loops, bounds);
    // The walk turns round at both ends; each one-corner loop ends opposite to the other one.
    ASSERT_EQ(loops.Count(), 2);
    ASSERT_EQ(loops[0]->m_count, 1);
    ASSERT_EQ(loops[1]->m_count, 1);
    EXPECT_EQ((*loops[0])[0], c.mesh.sedgs[0]->startPnt.Obj());
    EXPECT_EQ((*loops[1])[0], c.mesh.sedgs[0]->endPnt.Obj());
    EXPECT_EQ(bounds[0], BOUND_0);
    EXPECT_EQ(bounds[1], BOUND_1);
}

TEST(SMeshLoops, CornerOfAnotherLoopEndsTheWalk)
{
    PickedCube c;
    c.Build({{Cube::kTop, 4, 5, 1}, {Cube::kTop, 5, 6, 1}});
    // A loop found before: the corner on the right face belongs to it.
    Container<DynamicArray<SPnt*>> loops;
    DynamicArray<e_Bound> bounds;
    SPnt* taken = c.At(Cube::kRight, 6);
    DynamicArray<SPnt*>* earlier = new DynamicArray<SPnt*>();
    earlier->Add(taken, 1);
    loops.Move(earlier, 4);
    bounds.Add(BOUND_0, 4);
    taken->loopIndex = 0;

    c.mesh.CalculateLoops(loops, bounds);
    EXPECT_EQ(taken->loopIndex, 0);
    int seen = 0;
    for (int l = 0; l < loops.Count(); ++l)
        for (int i = 0; i < loops[l]->m_count; ++i) seen += (*loops[l])[i] == taken ? 1 : 0;
    EXPECT_EQ(seen, 1) << "no corner sits in two loops";
    EXPECT_EQ(bounds.m_count, loops.Count());
    for (int l = 1; l < bounds.m_count; ++l) EXPECT_NE(bounds[l], BOUND_NONE);
}

// Offset distances by loop side: single mode moves the side matching the sign, double both.
TEST(SMeshLoops, OffsetModesMoveTheSidesByTheDistance)
{
    struct Case {
        OffsetMode mode;
        double d;
        double side0, side1;  // expected distance of the bound-0 and the bound-1 corners
    };
    const Case cases[] = {
        {OFFSET_SIGNED, 0.3, 0.3, 0.0},
        {OFFSET_SIGNED, -0.3, 0.0, 0.3},
        {OFFSET_BOTH, -0.3, 0.3, 0.3},
        {OFFSET_BOTH, 0.3, 0.3, 0.3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(k.mode) << " d " << k.d);
        PickedCube c;
        c.Build({{Cube::kTop, 4, 5, k.d}, {Cube::kTop, 5, 6, k.d}, {Cube::kTop, 6, 7, k.d}, {Cube::kTop, 7, 4, k.d}});
        Container<DynamicArray<SPnt*>> loops;
        DynamicArray<e_Bound> bounds;
        c.mesh.CalculateLoops(loops, bounds);
        ASSERT_EQ(loops.Count(), 2);
        // Fresh corners for the offset's own loop walk.
        for (int l = 0; l < 2; ++l)
            for (int i = 0; i < loops[l]->m_count; ++i) (*loops[l])[i]->loopIndex = -1;
        c.mesh.InitializeOffsetDistances(k.mode, 0.01);
        for (int l = 0; l < 2; ++l)
            for (int i = 0; i < loops[l]->m_count; ++i) {
                const SPnt& p = *(*loops[l])[i];
                ASSERT_TRUE(p.HasParam());
                const NOffsetParam<double>& r = *p.param.Obj();
                EXPECT_EQ(r.dist, bounds[l] == BOUND_0 ? k.side0 : k.side1);
                EXPECT_EQ(r.tol, 0.01);
                EXPECT_EQ(r.orient, ORIENT_ACW) << "a distance on a flat face";
                EXPECT_EQ(OffsetParamSurfT(r), 0.0);
            }
        // Corners off the selected edges get nothing.
        EXPECT_FALSE(c.At(Cube::kBottom, 0)->HasParam());
    }
}

TEST(SMeshLoops, EmptyParameterMadeOnDemand)
{
    PickedCube c;
    c.Build({{Cube::kTop, 4, 5, 1}});
    SPnt* p = c.At(Cube::kBottom, 0);
    ASSERT_FALSE(p->HasParam());
    NOffsetParam<double>* r = p->GetParamDEFER();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->dist, 0.0);
    EXPECT_EQ(r->tol, 0.0);
    EXPECT_EQ(r->orient, ORIENT_NONE);
    EXPECT_EQ(OffsetParamSurfT(*r), 0.0);
    EXPECT_EQ(p->GetParamDEFER(), r) << "made once";
    // Setting replaces it.
    p->InitializeOffsetParam(0.5, nullptr, 0.1);
    EXPECT_EQ(p->param.Obj()->dist, 0.5);
    EXPECT_EQ(p->param.Obj()->orient, ORIENT_ACW);
}

// Rounding distances between two flat faces at 90 degrees, by mode.
TEST(SMeshLoops, RoundingDistancesBetweenFlatFaces)
{
    struct Case {
        int mode;
        double R, tol;
        bool set;
        double d;
    };
    const Case cases[] = {
        {0, 1.0, 1e-6, true, 1.0000000000000002},  // r / tan(pi/4)
        {1, 1.0, 1e-6, true, 0.7071067811865476},  // (R / 2) / sin(pi/4)
        {2, 1.0, 1e-6, true, 1.0},
        {0, 1e-4, 1e-3, false, 0.0},  // below the tolerance
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " R " << k.R);
        PickedCube c;
        c.Build({{Cube::kTop, 4, 5, k.R}});
        SEdg& e = *c.mesh.sedgs[0];
        ec_RoundMode mode(k.mode);
        e.InitializeOffsetParams(mode, k.tol);
        ASSERT_EQ(e.startPnt->HasParam(), k.set);
        ASSERT_EQ(e.endPnt->HasParam(), k.set);
        if (!k.set) continue;
        for (const SPnt* p : {e.startPnt.Obj(), e.endPnt.Obj()}) {
            EXPECT_EQ(p->param.Obj()->dist, k.d);
            EXPECT_EQ(p->param.Obj()->orient, ORIENT_ACW);
            EXPECT_EQ(p->param.Obj()->tol, 0.0);
        }
    }
}

TEST(SMeshLoops, ChamferBetweenCoplanarFacesIsZero)
{
    FlatMesh f;
    for (int i = 0; i <= 2; ++i) {
        f.Point(V3(i, 0, 0));
        f.Point(V3(i, 1, 0));
    }
    f.Face({0, 2, 3, 1});
    f.Face({2, 4, 5, 3});
    f.Topo();
    Container<HndParam> params;
    params.Move(f.Pick(0, 2, 3, 1.0), 4);
    SMesh m(f.polys);
    DynamicArray<int> used;
    m.AllocFromEdges(used, params);
    SEdg& e = *m.sedgs[0];
    ASSERT_TRUE(e.startPnt && e.endPnt);
    for (int mode : {0, 1}) {
        e.InitializeOffsetParams(ec_RoundMode(mode), 1e-6);
        EXPECT_EQ(e.startPnt->param.Obj()->dist, 0.0) << "mode " << mode;
        EXPECT_EQ(e.endPnt->param.Obj()->dist, 0.0) << "mode " << mode;
    }
}

// A NURBS corner without a surface parameter measures the distance along the iso line across its
// side: from the iso line's start for sides 0 and 3, from its far end for sides 1 and 2.
TEST(SMeshLoops, NurbsCornerDistanceAlongTheIsoLine)
{
    FlatMesh f;
    // Columns along v at y = 0, 0.2 (raised) and 1: the iso lines across sides 0 and 2 are not
    // parametrised by length.
    std::vector<std::vector<int>> idx(2, std::vector<int>(3));
    for (int i = 0; i < 2; ++i) {
        idx[i][0] = f.Point(V3(i, 0, 0));
        idx[i][1] = f.Point(V3(i, 0.2, 0.2));
        idx[i][2] = f.Point(V3(i, 1, 0));
    }
    f.Patch(idx);
    f.Topo();
    Container<HndParam> params;
    params.Move(EdgePick(0, 0, 0.1), 4);
    SMesh m(f.polys);
    DynamicArray<int> used;
    m.AllocFromEdges(used, params);
    ASSERT_EQ(m.spols.Count(), 1);
    SPol& p = *m.spols[0];
    // The two spans' lengths; the knots are 0, 1, 2 across them.
    const double a = std::sqrt(0.08), b = std::sqrt(0.68);
    struct Case {
        int side;
        double t;
    };
    const Case cases[] = {
        {0, 0.1 / a},
        {2, 2.0 - (1.0 + (b - 0.1) / b)},
    };
    for (const Case& k : cases) {
        SPnt& c = *(*p.loopPnts[0])[k.side];
        c.InitializeOffsetParam(0.1, nullptr, 1e-9);
        ASSERT_TRUE(c.HasParam());
        const NOffsetParam<double>& r = *c.param.Obj();
        EXPECT_EQ(r.orient, ORIENT_NONE) << "a surface parameter";
        EXPECT_EQ(r.dist, 0.1);
        EXPECT_EQ(r.tol, 0.0);
        EXPECT_NEAR(OffsetParamSurfT(r), k.t, 1e-6) << "side " << k.side;
    }
    // A given parameter is stored as it is.
    SPnt& c = *(*p.loopPnts[0])[1];
    const double t = 0.375;
    c.InitializeOffsetParam(0.2, &t, 0.5);
    EXPECT_EQ(OffsetParamSurfT(*c.param.Obj()), 0.375);
    EXPECT_EQ(c.param.Obj()->tol, 0.0);
}

}  // namespace
