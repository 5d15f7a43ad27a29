#pragma once
// Meshes of flat faces for the edge-surface mesh tests: a unit cube and a row of unit squares, with
// edge picks by point pair.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/cell/values/EnumCells.h"
#include "core/curves/SurfPick.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Polys.h"
#include "core/mesh/SMesh.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace smesh_test {

using V3 = Vec3<double>;

// A handle parameter picking edge e of surface s at its middle.
inline HndParam* EdgePick(int s, int e, double value)
{
    SurfPick<double>* p = new SurfPick<double>(s, e, 0.5);
    p->m_ih = 0;
    return new HndParam(p, value);
}

struct FlatMesh {
    FakeElements host;
    Polys polys{host};

    int Point(const V3& p) { return polys.pnts.AddPoint(p, 16); }
    int Face(std::initializer_list<int> idx)
    {
        FSurf* s = new FSurf(polys.pnts);
        DynamicArray<int> l = mesh_test::Ints(idx);
        s->AllocPolygon(l);
        polys.surfs.Move(s, 8);
        return polys.surfs.Count() - 1;
    }
    // A NURBS face of degree 1 over the points idx[row][column] (rows along u, columns along v).
    int Patch(const std::vector<std::vector<int>>& idx)
    {
        NSurf* b = new NSurf(polys.pnts);
        NurbsSurface<double>& s = *b->surface;
        const int R = static_cast<int>(idx.size()), C = static_cast<int>(idx[0].size());
        s.Pw.Alloc(R, C);
        s.pntIdx.Alloc(R, C);
        for (int i = 0; i < R; ++i)
            for (int j = 0; j < C; ++j) {
                const int k = idx[static_cast<size_t>(i)][static_cast<size_t>(j)];
                const V3 P = polys.pnts.pos[k];
                s.Pw.rows[i][j] = Vec4<double>(P.x, P.y, P.z, 1);
                s.pntIdx.rows[i][j] = k;
            }
        s.knotU.AllocDefKnot(1, KNOT_CLAMPED, R);
        s.knotV.AllocDefKnot(1, KNOT_CLAMPED, C);
        s.AllocEdgSeg();
        s.RefreshBox();
        polys.surfs.Move(b, 8);
        return polys.surfs.Count() - 1;
    }
    // A degree-1 NURBS face over the quad a b c d (anticlockwise seen from outside) whose own normal
    // (Sv x Su) points outside: u runs a to d, v runs a to b, so its sides run a d c b.
    int OutwardPatch(int a, int b, int c, int d) { return Patch({{a, b}, {d, c}}); }
    void Topo()
    {
        polys.surfTopo.surfs = &polys.surfs;
        polys.surfTopo.pnts = &polys.pnts;
        polys.surfTopo.Reset();
        polys.surfTopo.AllocPntSurfI();
        polys.surfTopo.AllocEdges();
    }
    // The edge of surface s that runs from point a to point b; -1 when there is none.
    int EdgeOf(int s, int a, int b) const
    {
        const Surf& sf = *polys.surfs[s];
        for (int e = 0; e < sf.EdgCount(0); ++e) {
            const BaseSegment<double>* g = sf[0][e];
            if (g && (*g)[0] == a && (*g)[g->Count() - 1] == b) return e;
        }
        return -1;
    }
    // A handle parameter picking that edge of surface s.
    HndParam* Pick(int s, int a, int b, double value) const { return EdgePick(s, EdgeOf(s, a, b), value); }
};

// Unit cube, faces anticlockwise seen from outside:
// 0 bottom (0 3 2 1), 1 top (4 5 6 7), 2 front (0 1 5 4), 3 back (2 3 7 6), 4 left (0 4 7 3),
// 5 right (1 2 6 5). The face numbered nurbsFace is an outward-facing bilinear NURBS patch.
struct Cube : FlatMesh {
    enum { kBottom, kTop, kFront, kBack, kLeft, kRight };
    explicit Cube(int nurbsFace = -1)
    {
        for (const V3& q :
             {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(0, 0, 1), V3(1, 0, 1), V3(1, 1, 1), V3(0, 1, 1)})
            Point(q);
        const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};
        for (int f = 0; f < 6; ++f) {
            const int* q = faces[f];
            if (f == nurbsFace) OutwardPatch(q[0], q[1], q[2], q[3]);
            else Face({q[0], q[1], q[2], q[3]});
        }
        Topo();
    }
};

// The corner of face f (an SPol of the mesh) at mesh point p.
inline SPnt* CornerAt(const SMesh& m, const Surf* surf, int p)
{
    for (int f = 0; f < m.spols.Count(); ++f) {
        const SPol* s = m.spols[f];
        if (!s || s->surf != surf) continue;
        for (int k = 0; k < s->loopPnts.Count(); ++k)
            for (int j = 0; j < s->loopPnts[k]->Count(); ++j) {
                SPnt* c = const_cast<SPnt*>((*s->loopPnts[k])[j]);
                if (c->PntI() == p) return c;
            }
    }
    return nullptr;
}

// The structure built from the picks and rounded into out, in the given mode.
inline void RoundPicked(SMesh& m, Polys& out, Container<HndParam>& params, int mode)
{
    DynamicArray<int> used;
    m.AllocFromEdges(used, params);
    Container<NurbsSegment<double>> segs;
    m.Round(out, ec_RoundMode(mode), segs, 1e-6);
}

// The edge of the structure between two mesh points, either way.
inline SEdg* EdgeAt(const SMesh& m, int a, int b)
{
    for (int i = 0; i < m.sedgs.Count(); ++i) {
        SEdg* e = const_cast<SEdg*>(m.sedgs[i]);
        const BaseSegment<double>& g = *e->segment;
        const int s = g[0], t = g[g.Count() - 1];
        if ((s == a && t == b) || (s == b && t == a)) return e;
    }
    return nullptr;
}

}  // namespace smesh_test
