// _PrimObj's arc section (prim::ArcSectionPolys): a ring sector (band) or a pie slice, flat or
// raised, as polygons with UV grids and planar caps, or as a planar NURBS face extruded.
#include "core/edit/PrimObj.h"
#include "core/edit/PrimSteps.h"

#include "core/curves/CGroups.h"
#include "core/curves/Curs.h"
#include "core/options/Options.h"

#include <cmath>

namespace {

using prim::V3;

// Builds a ring sector or, at width 0, a pie slice about the origin with its base at Z = 0.
// AllocArcSection refuses unusable sizes, notes whether the shape is flat, sends the work by type
// to the polygon or the NURBS routine and then colours the mesh. The polygon path puts arc points
// into index grids, strings caps and walls from them, hands the same grids to a UV plan and,
// unless the width is negative, flips the faces last. The NURBS path closes an arc into an
// outline, makes a planar face of it and aligns or extrudes that.
constexpr double kFullTurnTol = 1e-10;

bool IsFullTurn(double a) { return std::fabs(std::fabs(a) - 2 * M_PI) <= kFullTurnTol; }

}  // namespace

void _PrimObj::AllocArcSection(int type, double r, double angle, double width, double depth, int sides, int colour,
                               const char* name, st_UV_OPTIONS& uv)
{
    // The size tests are negated >= comparisons so that NaN fails them too. Width and depth may be
    // zero or negative: width 0 asks for a pie, depth 0 for a flat shape.
    if (!(r >= prim::kMinSize) || !(std::fabs(angle) >= prim::kMinSize) || !prim::Finite({r, angle, width, depth}))
        return;
    m_flat = std::fabs(depth) < prim::kMinSize;
    if (type == POLYS_TYPE_POLYS) AllocArcSectionPolys(r, angle, width, depth, sides, name, uv);
    else if (type == POLYS_TYPE_NURBS) AllocArcSectionNurbs(r, angle, width, depth, sides);
    m_polys.SetSketchColor(colour);
}

void _PrimObj::AllocArcSectionPolys(double r, double a, double w, double d, int sides, const char* name,
                                    st_UV_OPTIONS& uv)
{
    prim::ArcSectionPolys(m_polys, r, a, w, d, sides, name, uv);
}

void _PrimObj::AllocArcSectionNurbs(double r, double a, double w, double d, int)
{
    prim::ArcSectionNurbs(m_polys, m_curs, r, a, w, d, m_flat);
}

void prim::ArcSectionPolys(Polys& mesh, double r, double a, double w, double d, int sides, const char* name,
                           st_UV_OPTIONS& uv)
{
    if (sides < 1 || !prim::Finite({r, a, w, d})) return;
    // sides counts segments per started quarter turn: 120 degrees is 1.33 quarters, rounded up to
    // 2, so sides = 3 gives 6 segments of 20 degrees.
    const double quarters = std::ceil(std::fabs(a) / (M_PI / 2));
    if (!(quarters * sides * 4 + 2 + mesh.pnts.Count() <= double(prim::kMaxPoints))) return;
    const int nseg = sides * int(quarters);
    const bool full = IsFullTurn(a), depth = std::fabs(d) > prim::kMinSize, band = w != 0;
    // A full turn shares its seam: arc point nseg is point 0.
    const int distinct = full ? nseg : nseg + 1, n = nseg + 1;
    const int cols = depth ? 2 : 1;

    // Per arc point the inner (or only) and the outer point, bottom then top.
    GridArray<int> in, out;
    if (!in.Alloc(n, cols) || (band && !out.Alloc(n, cols))) return;
    if (!band) {
        // The two centres must be points 0 and 1 of the mesh, because cap(c) and the end walls
        // name them by those literal indices. A pie therefore needs a mesh that has no points yet.
        mesh.pnts.AddPoint(V3(0, 0, 0), 4);
        mesh.pnts.AddPoint(V3(0, 0, d), 4);
    }
    for (int j = 0; j < distinct; ++j) {
        const double phi = a * j / nseg, c = std::cos(phi), s = std::sin(phi);
        for (int k = 0; k < cols; ++k) {
            const double z = k ? d : 0;
            in(j, k) = mesh.pnts.AddPoint(V3(r * c, r * s, z), 4 * n);
            if (band) out(j, k) = mesh.pnts.AddPoint(V3((r + w) * c, (r + w) * s, z), 4 * n);
        }
    }
    // Row nseg repeats the indices of row 0, so the wall loops close the turn without a special
    // case and the UV grid still has n rows.
    if (full)
        for (int k = 0; k < cols; ++k) {
            in(nseg, k) = in(0, k);
            if (band) out(nseg, k) = out(0, k);
        }

    // In(c) ascending, Out(c) descending; a pie's cap closes on its centre point c (unless a full
    // turn, whose cap is the plain ring).
    DynamicArray<int> ch;
    // A full band walks the inner ring, steps to the outer one and comes back, one loop with a
    // slit: for nseg = 4 the inner rows are 0 1 2 3 0 and the outer 0 3 2 1 0. A full pie stops at
    // nseg - 1, since row nseg would repeat its first point.
    const auto cap = [&](int c) {
        ch.m_count = 0;
        const int last = full && !band ? nseg - 1 : nseg;
        for (int j = 0; j <= last; ++j) ch.Add(in(j, c), 2 * n + 2);
        if (band)
            for (int j = nseg; j >= 0; --j) ch.Add(out(j, c), 2 * n + 2);
        else if (!full) ch.Add(c, 2 * n + 2);
        return ch;
    };
    const auto quad = [&](int p0, int p1, int p2, int p3) {
        ch.m_count = 0;
        for (int i : {p0, p1, p2, p3}) ch.Add(i, 4);
        return ch;
    };
    // A negative angle runs the arc clockwise, and a negative depth puts the second row below the
    // first. Either one swaps the inward and outward side of a face, so each raised face passes
    // one test for the angle and one for the depth.
    const bool neg = a<0, pos = a> 0, down = d < 0;
    prim::UVPlan plan;
    int bottom = -1, top = -1;
    if (!depth) {
        // For a positive angle and width the band's loop runs clockwise seen from +Z: a quarter
        // with r = 1 and w = 1 goes (1,0), (0,1), (0,2), (2,0). The pie's loop, closed on its
        // centre, runs counter-clockwise, hence the opposite test.
        bottom = prim::AddPol(mesh, cap(0), {band ? neg : pos}, prim::kMarkCap);
    } else if (band) {
        bottom = prim::AddPol(mesh, cap(0), {pos, down}, prim::kMarkCap);
        top = prim::AddPol(mesh, cap(1), {neg, down}, prim::kMarkCap);
        for (int j = 0; j + 1 < n; ++j) {
            prim::AddPol(mesh, quad(in(j, 0), in(j, 1), in(j + 1, 1), in(j + 1, 0)), {pos, down}, prim::kMarkSide);
            prim::AddPol(mesh, quad(out(j, 0), out(j, 1), out(j + 1, 1), out(j + 1, 0)), {neg, down}, prim::kMarkSide);
        }
        if (!full) {
            prim::AddPol(mesh, quad(in(0, 0), in(0, 1), out(0, 1), out(0, 0)), {neg, down}, prim::kMarkStart);
            prim::AddPol(mesh, quad(out(nseg, 0), out(nseg, 1), in(nseg, 1), in(nseg, 0)), {neg, down}, prim::kMarkEnd);
        }
    } else {
        bottom = prim::AddPol(mesh, cap(0), {neg, down}, prim::kMarkCap);
        top = prim::AddPol(mesh, cap(1), {pos, down}, prim::kMarkCap);
        for (int j = 0; j + 1 < n; ++j)
            prim::AddPol(mesh, quad(in(j, 0), in(j, 1), in(j + 1, 1), in(j + 1, 0)), {neg, down}, prim::kMarkSide);
        if (!full) {
            prim::AddPol(mesh, quad(0, 1, in(0, 1), in(0, 0)), {neg, down}, prim::kMarkStart);
            prim::AddPol(mesh, quad(0, 1, in(nseg, 1), in(nseg, 0)), {pos, down}, prim::kMarkEnd);
        }
    }

    if (depth) {
        // The grids are swapped into the plan, not copied, so in and out no longer hold the
        // indices afterwards. Polygons that read them have to be added before this loop.
        for (GridArray<int>* g : {&in, &out}) {
            GridArray<int>* kept = g->nRows > 0 ? plan.AddGrid(0, 0) : nullptr;
            if (kept) kept->Swap(*g);
        }
        if (plan.grids.m_count < (band ? 2 : 1)) return;
        if (!full) {
            GridArray<int>& in2 = *plan.grids[0];
            const int i0 = in2(0, 0), i1 = in2(0, 1), j0 = in2(nseg, 0), j1 = in2(nseg, 1);
            // These defaults are the pie's two centre points; a band replaces them with its outer
            // corners.
            int o0 = 0, o1 = 1, e0 = 0, e1 = 1;
            if (band) {
                const GridArray<int>& out2 = *plan.grids[1];
                o0 = out2(0, 0), o1 = out2(0, 1), e0 = out2(nseg, 0), e1 = out2(nseg, 1);
            }
            // Start {In[0]}, {Out[0]}; end {Out[n-1]}, {In[n-1]} (a pie's centre stands for Out).
            GridArray<int>* s = plan.AddGrid(2, 2);
            GridArray<int>* e = plan.AddGrid(2, 2);
            if (s && e) {
                if (band) {
                    (*s)(0, 0) = i0, (*s)(0, 1) = i1, (*s)(1, 0) = o0, (*s)(1, 1) = o1;
                    (*e)(0, 0) = e0, (*e)(0, 1) = e1, (*e)(1, 0) = j0, (*e)(1, 1) = j1;
                } else {
                    (*s)(0, 0) = 0, (*s)(0, 1) = 1, (*s)(1, 0) = i0, (*s)(1, 1) = i1;
                    (*e)(0, 0) = 0, (*e)(0, 1) = 1, (*e)(1, 0) = j0, (*e)(1, 1) = j1;
                }
            }
        }
    }
    for (int p : {bottom, top})
        if (p >= 0) plan.AddPlanar(V3(0, 0, 0), V3(r, 0, 0), V3(0, r, 0), p);
    prim::UVStep(mesh, plan, name, uv, 2);
    // A negative width puts the outer arc inside: every face once more, to keep them outward.
    if (w >= 0) mesh.FlipPolysUV();
}

void prim::ArcSectionNurbs(Polys& mesh, Curs& curs, double r, double a, double w, double d, bool flat)
{
    const int first = curs.curs.Count();
    const int arc = curs.AddArc(r, a, -1, 1);
    if (arc < 0 || arc >= curs.curs.Count() || !curs.curs[arc]) return;
    if (std::fabs(w) > 1e-10) {
        Curs offset(curs.elements);
        curs.OffsetCurs(offset, w, 0, OFFSET_SIGNED, false, PAXIS_Z, 1e-10);
        curs.AddCurs(offset);
        // Two circles of a full turn stay apart: the inner one makes the hole.
        if (!curs.curs[arc]->IsClosed() && curs.curs.Count() > first + 1)
            curs.Connect2Curs(first, first + 1, -1, PAXIS_Z);
    } else if (!curs.curs[arc]->IsClosed()) {
        Cur& c = *curs.curs[arc];
        // Both end points are read before a line is added, because AddLineSeg extends the curve
        // and its last segment would then be another one. The lines run from the arc's end to the
        // centre and on to its start, closing the outline head to tail.
        const int n = c.segs.Count();
        const int last = (*c.segs[n - 1])[c.segs[n - 1]->Count() - 1], start = (*c.segs[0])[0];
        const int centre = curs.pnts.AddPoint(V3(0, 0, 0), 4);
        c.AddLineSeg(last, centre, 2);
        c.AddLineSeg(centre, start, 2);
    }
    const int faces = mesh.surfs.Count();
    {
        CGroups groups(curs, PAXIS_Z, 1e-10);
        mesh.AddGroupsNurbs(groups, true, V3(0, 0, 1), 1e-10);
    }
    if (mesh.surfs.Count() == faces) return;
    if (flat) mesh.Align(V3(0, 0, 1));
    else mesh.ExtrudeSolidUV(nullptr, V3(0, 0, d), 0, 1e-10, nullptr);
}
