// A square hole in the Top plane bordered by four-sided degree-1 NURBS surfaces written as 'WSUR'
// polygons: a strip of n surfaces running away from the hole's south side, one surface on each
// other side; the clicks on the hole's sides; the same surfaces in a core mesh with its topology.
#pragma once

#include <vector>

#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/NSurf.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"

namespace patch_strip {
using V3 = Vec3<double>;

inline int Shared(Points<double>& pnts, const V3& p)
{
    const int k = pnts.FindPntPos(p, 1e-12);
    return k >= 0 ? k : pnts.AddPoint(p, 8);
}

// rows[i][j] (i along u, j along v) at (x, 0, z) positions.
inline void Bilinear(Polys& mesh, const V3& r0c0, const V3& r0c1, const V3& r1c0, const V3& r1c1)
{
    NSurf* b = new NSurf(mesh.pnts);
    NurbsSurface<double>& s = *b->surface;
    s.Pw.Alloc(2, 2);
    s.pntIdx.Alloc(2, 2);
    const V3 at[2][2] = {{r0c0, r0c1}, {r1c0, r1c1}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const V3& P = at[i][j];
            s.Pw.rows[i][j] = Vec4<double>(P.x, P.y, P.z, 1);
            s.pntIdx.rows[i][j] = Shared(mesh.pnts, P);
        }
    s.knotU.AllocDefKnot(1, KNOT_CLAMPED, 2);
    s.knotV.AllocDefKnot(1, KNOT_CLAMPED, 2);
    s.AllocEdgSeg();
    s.RefreshBox();
    mesh.surfs.Move(b, 8);
}

// The n + 3 surfaces; the south strip first, its surface k between z = -k and -k - 1.
inline void Make(Polys& mesh, int n)
{
    for (int k = 0; k < n; ++k) Bilinear(mesh, V3(0, 0, -k), V3(0, 0, -k - 1), V3(1, 0, -k), V3(1, 0, -k - 1));
    Bilinear(mesh, V3(1, 0, 0), V3(2, 0, 0), V3(1, 0, 1), V3(2, 0, 1));
    Bilinear(mesh, V3(0, 0, 1), V3(0, 0, 2), V3(1, 0, 1), V3(1, 0, 2));
    Bilinear(mesh, V3(0, 0, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(-1, 0, 1));
}

// The midpoints of the hole's sides, south first, anticlockwise seen from above.
inline std::vector<V3> Sides() { return {V3(0.5, 0, 0), V3(1, 0, 0.5), V3(0.5, 0, 1), V3(0, 0, 0.5)}; }

// The surfaces written to the host in one committed edit, all selected.
inline void Write(LwHost& host, int n)
{
    LwMeshEditOp* op = host.Command()->editBegin(0, 0, kLwEditSelUser);
    if (!op) return;
    LwElements e;
    e.Bind(op);
    if (Wrap* wrap = lw_wrap.Obj()) e.BuildBegin(*wrap);
    Polys mesh(e);
    Make(mesh, n);
    e.DrawSurfaces(mesh.surfs, mesh.pnts);
    op->done(op->state, kLwEditOk, 0);
    e.Bind(nullptr);
    LwMeshBuilder b(host.polygons);
    for (LwPolygonHandle h : host.polygons.Polygons(kLwTypeWSUR)) b.SelectPolygon(h);
}
}  // namespace patch_strip
