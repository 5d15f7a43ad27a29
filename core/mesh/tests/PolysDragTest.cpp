// Dragging surfaces of a mesh: control points moved or reweighted, iso picks of the rarer direction
// dropped, picked positions on a NURBS patch travelling the offset's length alone and together,
// free-form edge picks, and degenerate drags (zero offset, a singular system) staying finite.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/curves/Curs.h"
#include "core/curves/SurfPick.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using V3 = Vec3<double>;

// A flat bicubic patch of nu x nv control points over [0, nu - 1] x [0, nv - 1] at z = 0, uniform
// clamped knots; every point a host point (index 100 + i) unless hostless.
NSurf* AddPatch(Polys& m, int nu, int nv, bool hostless = false)
{
    // The patch is built on the point list of m, and each control point is kept twice: as an index
    // in pntIdx and as a weighted position in Pw. Both grids have to describe the same points, and
    // RefreshPwBox follows once Pw is filled. Cubic directions need at least 4 control points, so
    // nu and nv must not be smaller. After the Move the mesh owns the surface, and the returned
    // pointer is only borrowed.
    NSurf* body = new NSurf(m.pnts);
    NurbsSurface<double>& s = *body->surface;
    // EXPECT is used here because the ASSERT macros return without a value and so can't stand in a
    // function that returns a pointer.
    EXPECT_TRUE(s.Pw.Alloc(nu, nv));
    EXPECT_TRUE(s.pntIdx.Alloc(nu, nv));
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            const V3 p(i, j, 0);
            s.pntIdx.rows[i][j] = m.pnts.AddPoint(p, hostless ? -1 : 100 + m.pnts.Count(), 16);
            s.Pw.rows[i][j] = Vec4<double>(p.x, p.y, p.z, 1);
        }
    s.knotU.AllocDefKnot(3, KNOT_CLAMPED, nu);
    s.knotV.AllocDefKnot(3, KNOT_CLAMPED, nv);
    s.RefreshPwBox();
    m.surfs.Move(body, 4);
    m.ReAllocEdgSeg();
    return body;
}

IsoSurfPick<double>* CpPick(int s, int cpU, int cpV)
{
    // The pick is allocated for a Container, which takes ownership through Move; a caller that
    // does not hand it over leaks it.
    return new IsoSurfPick<double>(IsoSurfPick<double>::OnCP(s, cpU, cpV));
}
// A pick on a u iso line (isoU set) or a v iso line (isoV set) at (u, v).
IsoSurfPick<double>* IsoPick(int s, double u, double v, bool alongU)
{
    // A value of -1 marks a direction as not picked, so exactly one of isoU and isoV is set here.
    // The test of dropped picks counts directions by the same rule.
    return new IsoSurfPick<double>(s, alongU ? 1 : -1, alongU ? -1 : 1, u, v, -1, -1);
}

// The cast is unchecked, so surface s must be an NSurf. Calling this with the same u and v on the
// source and on the dragged mesh gives the distance that one surface position has travelled.
V3 SurfPnt(const Polys& m, int s, double u, double v)
{
    V3 p;
    static_cast<const NSurf&>(*m.surfs[s]).surface->CalcPnt(p, u, v);
    return p;
}

bool Finite(const Polys& m)
{
    for (int i = 0; i < m.pnts.Count(); ++i) {
        const V3& p = m.pnts.pos[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    }
    return true;
}

// Results of one drag: the indices of the dragged surfaces in the source mesh and, for each of
// them, a list with one record per pick that took effect.
struct Dragged {
    DynamicArray<int> surfs;
    Container<ModifData<double>> modifs;
};

// The picks are passed by non-const reference because Polys::Drag may remove entries. Callers that
// look at picks afterwards see the reduced list.
void Drag(const Polys& m, Polys& out, Dragged& d, Container<GeomPick<double>>& picks, const V3& offset,
          double weight = 1, bool weightMode = false)
{
    m.Drag(d.surfs, out, d.modifs, picks, offset, weight, weightMode);
}

}  // namespace

TEST(PolysDrag, ControlPointMovesByTheOffsetOrTakesTheWeight)
{
    FakeElements host;
    Polys m(host);
    AddPatch(m, 4, 4);
    // Points are added row by row, so for this 4 x 4 patch the index is 1 * 4 + 2 = 6, the point
    // at (1, 2, 0).
    const int p = static_cast<const NSurf&>(*m.surfs[0]).surface->pntIdx.rows[1][2];
    for (bool weightMode : {false, true}) {
        Container<GeomPick<double>> picks;
        picks.Move(CpPick(0, 1, 2), 4);
        Polys out(host);
        Dragged d;
        // Both an offset and a weight are passed in both modes, so each run also proves that the
        // other value is ignored: no weight of 2.5 after a move, and no moved point after a
        // reweighting.
        Drag(m, out, d, picks, V3(0, 0, 1), 2.5, weightMode);
        ASSERT_EQ(d.surfs.m_count, 1);
        EXPECT_EQ(d.surfs[0], 0);
        ASSERT_EQ(out.surfs.Count(), 1);
        ASSERT_EQ(d.modifs.Count(), 1);
        ASSERT_EQ(d.modifs[0]->Count(), 1);
        const ModifPick<double>& rec = *(*d.modifs[0])[0];
        EXPECT_EQ(rec.pickI, 0);
        EXPECT_EQ(mesh_test::Vec(rec.pntIs), std::vector<int>{p});
        ASSERT_EQ(out.pnts.Count(), m.pnts.Count());
        for (int i = 0; i < m.pnts.Count(); ++i) {
            const V3 want = !weightMode && i == p ? m.pnts.pos[i] + V3(0, 0, 1) : m.pnts.pos[i];
            EXPECT_EQ(out.pnts.pos[i], want) << i;
            EXPECT_EQ(out.pnts.elemI[i], m.pnts.elemI[i]) << i;
        }
        const NurbsSurface<double>& c = *static_cast<const NSurf&>(*out.surfs[0]).surface;
        EXPECT_EQ(c.Pw.rows[1][2].w, weightMode ? 2.5 : 1.0);
        EXPECT_EQ(c.Pw.rows[1][2].z, weightMode ? 0.0 : 1.0);
        // The source is untouched.
        EXPECT_EQ(static_cast<const NSurf&>(*m.surfs[0]).surface->Pw.rows[1][2].w, 1.0);
    }
}

// Only a strict minority is dropped. With 2 u picks and 1 v pick the v pick goes, which leaves 3
// of 4 picks including the control point; with 1 of each there is no rarer direction and both
// stay.
TEST(PolysDrag, IsoPicksOfTheRarerDirectionAreDropped)
{
    struct Case {
        int nU, nV, keptU, keptV;
    };
    for (const Case c : {Case{2, 1, 2, 0}, Case{1, 2, 0, 2}, Case{1, 1, 1, 1}, Case{0, 1, 0, 1}}) {
        FakeElements host;
        Polys m(host);
        AddPatch(m, 4, 4);
        Container<GeomPick<double>> picks;
        picks.Move(CpPick(0, 0, 0), 4);  // counts as neither
        for (int k = 0; k < c.nU; ++k) picks.Move(IsoPick(0, 0.5 + k, 1.5, true), 4);
        for (int k = 0; k < c.nV; ++k) picks.Move(IsoPick(0, 1.5, 0.5 + k, false), 4);
        Polys out(host);
        Dragged d;
        Drag(m, out, d, picks, V3(0, 0, 0.5));
        int u = 0, v = 0;
        for (int j = 0; j < picks.Count(); ++j) {
            const IsoSurfPick<double>& p = static_cast<const IsoSurfPick<double>&>(*picks[j]);
            // Requiring the other direction to be unset keeps the control point pick out of both
            // counts.
            u += p.isoU != -1 && p.isoV == -1;
            v += p.isoV != -1 && p.isoU == -1;
        }
        EXPECT_EQ(u, c.keptU) << c.nU << " " << c.nV;
        EXPECT_EQ(v, c.keptV) << c.nU << " " << c.nV;
        EXPECT_EQ(picks.Count(), 1 + c.keptU + c.keptV);
        ASSERT_EQ(d.modifs.Count(), 1);
        EXPECT_EQ(d.modifs[0]->Count(), picks.Count());  // a record for every pick kept
    }
}

TEST(PolysDrag, PickedPositionsTravelTheOffsetAloneAndTogether)
{
    FakeElements host;
    Polys m(host);
    AddPatch(m, 8, 5);
    const V3 offset(0.3, -0.2, 1.1);
    // Scales the tolerance with the drag; the offset here is about 1.158 long.
    const double g = offset.Length();
    struct At {
        double u, v;
    };
    // One pick; two picks far apart (no cross distances); two picks that move each other.
    const std::vector<std::vector<At>> cases = {{{1.5, 1.0}}, {{0.6, 1.0}, {4.4, 1.0}}, {{1.8, 1.0}, {2.6, 1.0}}};
    for (size_t c = 0; c < cases.size(); ++c) {
        Container<GeomPick<double>> picks;
        for (const At& a : cases[c]) picks.Move(IsoPick(0, a.u, a.v, true), 4);
        Polys out(host);
        Dragged d;
        Drag(m, out, d, picks, offset);
        ASSERT_EQ(out.surfs.Count(), 1) << c;
        ASSERT_TRUE(Finite(out));
        const ModifData<double>& M = *d.modifs[0];
        ASSERT_EQ(M.Count(), static_cast<int>(cases[c].size()));
        double cross = 0;
        for (int k = 0; k < M.Count(); ++k) {
            const ModifPick<double>& r = *M[k];
            EXPECT_GT(r.pntIs.m_count, 0) << c;
            // Each record holds one value per pick. Those at other positions than its own are the
            // cross distances, exactly 0 for the separate picks and clearly positive for the
            // overlapping ones.
            ASSERT_EQ(r.values.m_count, M.Count()) << c;
            for (int l = 0; l < M.Count(); ++l)
                if (l != k) cross += r.values[l];
        }
        if (c == 1) {
            EXPECT_EQ(cross, 0.0);
        } else if (c == 2) {
            EXPECT_GT(cross, 0.01);
        }
        for (const At& a : cases[c]) {
            // Measured on the surface and not on the control points, since these generally lie off
            // the surface and their own moves do not show how far the picked position went.
            const V3 moved = SurfPnt(out, 0, a.u, a.v) - SurfPnt(m, 0, a.u, a.v);
            EXPECT_NEAR((moved - offset).Length(), 0.0, 1e-9 * g) << c << " at u " << a.u;
        }
    }
}

TEST(PolysDrag, WithoutCrossDistancesPicksScaleAsIfAlone)
{
    FakeElements host;
    Polys m(host);
    AddPatch(m, 8, 5);
    const V3 offset(0, 0, 2);
    // Each run builds its own picks, because a drag may alter the list, and only the resulting
    // mesh outlives the call.
    auto run = [&](std::vector<double> us, Polys& out) {
        Container<GeomPick<double>> picks;
        for (double u : us) picks.Move(IsoPick(0, u, 1.3, true), 4);
        Dragged d;
        Drag(m, out, d, picks, offset);
    };
    Polys a(host), b(host), both(host);
    run({0.6}, a);
    run({4.4}, b);
    run({0.6, 4.4}, both);
    for (int i = 0; i < m.pnts.Count(); ++i) {
        const V3 s = m.pnts.pos[i];
        // The two separate displacements must add up to the joint one. An exact comparison is
        // possible because the patch lies at z = 0 and the offset runs along z, so subtracting s
        // loses no digits.
        const V3 want = s + (a.pnts.pos[i] - s) + (b.pnts.pos[i] - s);
        EXPECT_EQ(both.pnts.pos[i], want) << i;
    }
}

TEST(PolysDrag, DegenerateDragsStayFinite)
{
    FakeElements host;
    Polys m(host);
    AddPatch(m, 5, 5);
    struct Case {
        const char* what;
        V3 offset;
        int picks;  // identical picks at one place
    };
    for (const Case c : {Case{"zero offset", V3(0, 0, 0), 2}, Case{"singular system", V3(0, 0, 1), 2}}) {
        Container<GeomPick<double>> picks;
        // Two picks at one place give two equal equations, so the system has no unique solution.
        // Their moves must not add up either: with an offset of 1 the position would then travel
        // 2.
        for (int k = 0; k < c.picks; ++k) picks.Move(IsoPick(0, 1.2, 0.9, true), 4);
        Polys out(host);
        Dragged d;
        Drag(m, out, d, picks, c.offset);
        ASSERT_TRUE(Finite(out)) << c.what;
        // Unscaled: the last pick's own move stands, so the position travels the offset.
        const V3 moved = SurfPnt(out, 0, 1.2, 0.9) - SurfPnt(m, 0, 1.2, 0.9);
        EXPECT_NEAR((moved - c.offset).Length(), 0.0, 1e-9) << c.what;
        for (int i = 0; i < m.pnts.Count(); ++i) EXPECT_EQ(out.pnts.elemI[i], m.pnts.elemI[i]);
    }
}

TEST(PolysDrag, NewPointsDragLikeHostPoints)
{
    FakeElements host;
    Polys m(host);
    // All 25 points share the element index -1, so the drag can't rely on that index to tell them
    // apart, and the result must keep it.
    AddPatch(m, 5, 5, true);
    Container<GeomPick<double>> picks;
    picks.Move(IsoPick(0, 1.2, 0.9, true), 4);
    Polys out(host);
    Dragged d;
    Drag(m, out, d, picks, V3(0, 0, 1));
    const V3 moved = SurfPnt(out, 0, 1.2, 0.9) - SurfPnt(m, 0, 1.2, 0.9);
    EXPECT_NEAR((moved - V3(0, 0, 1)).Length(), 0.0, 1e-9);
    for (int i = 0; i < out.pnts.Count(); ++i) EXPECT_EQ(out.pnts.elemI[i], -1);
}

TEST(PolysDrag, FreeFormEdgePickMovesTheEdgeAndKeepsTheNormal)
{
    FakeElements host;
    Polys m(host);
    // The count is read before the point is added, so each point gets its own position as element
    // index. The fifth point belongs to no loop and has to come through the drag unmoved.
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(5, 5, 5)})
        m.pnts.AddPoint(p, m.pnts.Count(), 8);
    FSurf* f = new FSurf(m.pnts);
    DynamicArray<int> loop = Ints({0, 1, 2, 3});
    f->AllocPolygon(loop);
    m.surfs.Move(f, 4);
    V3 n0;
    ASSERT_TRUE(f->CalcNorm(n0));
    // Refers into the source mesh, which Drag leaves unchanged, so its end points can still be
    // used for the checks afterwards.
    const BaseSegment<double>& e0 = *(*f)[0][0];
    Container<GeomPick<double>> picks;
    SurfPick<double>* edge = new SurfPick<double>(0, 0, 0.5 * (e0.StartT() + e0.EndT()));
    edge->m_ih = 0;
    picks.Move(edge, 4);
    picks.Move(new SurfPick<double>(3, 0, 0.5), 4);  // no such surface: ignored
    Polys out(host);
    Dragged d;
    Drag(m, out, d, picks, V3(0, 0.25, 0.5));
    ASSERT_EQ(out.surfs.Count(), 1);
    ASSERT_EQ(d.modifs.Count(), 1);
    ASSERT_EQ(d.modifs[0]->Count(), 1);
    std::vector<int> pnts = mesh_test::Vec((*d.modifs[0])[0]->pntIs);
    // A pick in the middle of the edge acts on both end points, and each moves by the full offset,
    // so the edge keeps its length and direction.
    EXPECT_EQ(pnts, (std::vector<int>{e0[0], e0[1]}));
    for (int i = 0; i < m.pnts.Count(); ++i) {
        const bool onEdge = i == e0[0] || i == e0[1];
        EXPECT_EQ(out.pnts.pos[i], onEdge ? m.pnts.pos[i] + V3(0, 0.25, 0.5) : m.pnts.pos[i]) << i;
        EXPECT_EQ(out.pnts.elemI[i], i);
    }
    V3 n1;
    ASSERT_TRUE(out.surfs[0]->CalcNorm(n1));
    // The normal may tilt but not turn over. With the edge from point 0 to point 1 moved by (0,
    // 0.25, 0.5) the face stays flat and its normal leans by about 34 degrees, well below the
    // quarter turn allowed.
    EXPECT_LT(n1.Angle(n0), 1.5707963267948966);
}
