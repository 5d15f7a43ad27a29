// The cylinder, cone and tube: rings of polygons with their caps and UV grids, or planar NURBS
// faces extruded or ruled to an apex; the primitive builder's entry and variants over them.
#include "core/edit/PrimObj.h"
#include "core/edit/PrimSteps.h"

#include "core/curves/CGroups.h"
#include "core/curves/Curs.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/options/Options.h"

#include <algorithm>
#include <cmath>

namespace prim {

namespace {

// Builds a cylinder, a cone (prim 1) or a tube (prim 2) from a circle or ellipse at Z = 0.
// AllocCylinder refuses a radius that is too small and sends the work by type to CylinderPolys or
// CylinderNurbs, which share the rules for the second radius and for the tube's second ring. The
// polygon path relies on each ring having consecutive point indices, so first + k finds a point.
// The NURBS path turns the curves into a planar face, then orients it, rules its edges to an apex
// or extrudes it.
DynamicArray<int> Range(int first, int n)
{
    DynamicArray<int> c;
    for (int k = 0; k < n; ++k) c.Add(first + k, n);
    return c;
}

// The second radius of the mode; false when the mode builds nothing.
bool SecondRadius(double& out, int mode, double a, const double* b)
{
    // Modes 0 to 2 are circular and ignore b. Mode 3 reads the second radius through b, so a null
    // pointer there builds nothing.
    if (mode >= 0 && mode <= 2) out = a;
    else if (mode == 3 && b) out = *b;
    else return false;
    return true;
}

// Whether a tube gets its second ring; otherwise it is built as a plain cylinder.
bool HasTubeRing(int prim, double a, double b, double o)
{
    // A negative o puts the second ring inside, as long as the smaller radius stays positive:
    // radii 5 and 3 with o = -2 leave 1 and make a tube, while o = -3 leaves 0 and gives a plain
    // cylinder.
    return prim == 2 && std::min(a, b) + o > kMinSize && std::fabs(o) > kMinSize;
}

}  // namespace

void CylinderPolys(Polys& mesh, int prim, int mode, double a, const double* bp, double h, double o, int sides,
                   const char* name, st_UV_OPTIONS& uv, CylinderWay way)
{
    double b = 0;
    if (sides < 1 || !SecondRadius(b, mode, a, bp) || !Finite({a, b, h, o})) return;
    // Taken in 64 bits because sides = 600000000 would already mean 2400000000 points per ring,
    // beyond int. The limit below allows for the largest case, a raised tube's four rings, plus
    // one point for an apex.
    const int64_t n64 = 4 * int64_t(sides);
    if (4 * n64 + 1 + mesh.pnts.Count() > kMaxPoints) return;
    const int N = int(n64);
    // The sign has to change before anything is built, as both the point heights and the
    // orientation tests below read h.
    if (way == CylinderWay::Downward) h = -h;
    const bool tube = HasTubeRing(prim, a, b, o);
    const bool flat = std::fabs(h) <= kMinSize;
    const bool cone = prim == 1;

    UVPlan plan;
    plan.planarsFirst = true;
    const int r0 = AddRing(mesh, a, b, 0, sides);
    const int r1 = tube ? AddRing(mesh, a + o, b + o, 0, sides) : -1;
    if (r0 < 0 || (tube && r1 < 0)) return;
    int apex = -1, t0 = -1, t1 = -1;
    if (!flat) {
        if (cone) {
            apex = mesh.pnts.AddPoint(V3(0, 0, h), 1);
        } else {
            t0 = AddRing(mesh, a, b, h, sides);
            if (tube) t1 = AddRing(mesh, a + o, b + o, h, sides);
            if (t0 < 0 || (tube && t1 < 0)) return;
        }
        // The grids begin at ring point 1 and close on it: the UV seam.
        GridArray<int>* g = plan.AddGrid(N + 1, 2);
        // N + 1 rows close the grid: for N = 8 the ring offsets run 1 to 7, then 0, then 1 again.
        // A cone repeats its apex in the second column of each row.
        for (int j = 0; g && j <= N; ++j) {
            (*g)(j, 0) = r0 + (j + 1) % N;
            (*g)(j, 1) = cone ? apex : t0 + (j + 1) % N;
        }
        GridArray<int>* g2 = t1 >= 0 ? plan.AddGrid(N + 1, 2) : nullptr;
        for (int j = 0; g2 && j <= N; ++j) {
            (*g2)(j, 0) = r1 + (j + 1) % N;
            (*g2)(j, 1) = t1 + (j + 1) % N;
        }
    }

    const DynamicArray<int> R0 = Range(r0, N), R1 = tube ? Range(r1, N) : DynamicArray<int>();
    const bool builder = way == CylinderWay::Builder;
    int bottom = -1, top = -1;
    if (flat) {
        // The builder and the other ways pass opposite tests for a flat face, just as
        // CylinderNurbs aligns the builder's face to +Z and flips the others. The sign of o tells
        // which ring is the outer one.
        if (tube) bottom = AddPol(mesh, Keyhole(R0, R1), {builder ? o < 0 : o > 0}, kMarkCap);
        else bottom = AddPol(mesh, R0, {builder}, kMarkCap);
    } else {
        DynamicArray<int> c;
        // The modulo closes the wall: for N = 8 the last pass joins offsets 7 and 0.
        for (int k = 1; k <= N; ++k) {
            c.m_count = 0;
            const int p = k - 1, q = k % N;
            if (cone)
                for (int i : {r0 + p, apex, r0 + q}) c.Add(i, 4);
            else
                for (int i : {r0 + p, t0 + p, t0 + q, r0 + q}) c.Add(i, 4);
            // With o > 0 this ring is the tube's inner wall and has to face the hole. The second
            // ring's quads test h > 0 instead of h < 0; since h is not 0 here exactly one of the
            // two holds, and the walls face opposite ways.
            AddPol(mesh, c, {h<0, o> 0 && tube}, kMarkSide);
        }
        for (int k = 0; tube && k < N; ++k) {
            c.m_count = 0;
            const int q = (k + 1) % N;
            for (int i : {r1 + k, t1 + k, t1 + q, r1 + q}) c.Add(i, 4);
            AddPol(mesh, c, {h > 0, o > 0}, kMarkSide);
        }
        if (tube) bottom = AddPol(mesh, Keyhole(R0, R1), {o<0, h> 0}, kMarkCap);
        else bottom = AddPol(mesh, R0, {true, h > 0}, kMarkCap);
        if (!cone) {
            const DynamicArray<int> T0 = Range(t0, N);
            if (tube) top = AddPol(mesh, Keyhole(T0, Range(t1, N)), {o < 0, h < 0}, kMarkCap);
            else top = AddPol(mesh, T0, {true, h < 0}, kMarkCap);
        }
    }
    // The caps map in the ellipse's bounding rectangle at Z = 0, whatever their height.
    for (int p : {bottom, top})
        if (p >= 0) plan.AddPlanar(V3(-a, -b, 0), V3(a, -b, 0), V3(-a, b, 0), p);
    UVStep(mesh, plan, name, uv, 2);
    mesh.FlipPolysUV();
}

void CylinderNurbs(Polys& mesh, Curs& curs, int prim, int mode, double a, const double* bp, double h, double o,
                   bool flat, CylinderWay way)
{
    double b = 0;
    if (!SecondRadius(b, mode, a, bp) || !Finite({a, b, h, o})) return;
    if (way == CylinderWay::Downward) {
        // Downward works out flat from h itself and ignores the argument passed in.
        flat = h == 0;
        h = -h;
    }
    const int first = curs.curs.Count();
    if (mode == 3) curs.AddEllipse(a, b, -1, 1);
    else curs.AddCircle(a, -1, 1);
    if (curs.curs.Count() == first) return;
    if (HasTubeRing(prim, a, b, o)) {
        // Offset apart: the grouping reads the set while the offset is written.
        Curs offset(curs.elements);
        curs.OffsetCurs(offset, o, 0, OFFSET_SIGNED, false, PAXIS_Z, 1e-10);
        curs.AddCurs(offset);
    }
    const int faces = mesh.surfs.Count();
    {
        CGroups groups(curs, PAXIS_Z, 1e-10);
        mesh.AddGroupsNurbs(groups, true, V3(0, 0, 1), 1e-10);
    }
    if (mesh.surfs.Count() == faces) return;
    if (flat) {
        if (way == CylinderWay::Builder) mesh.Align(V3(0, 0, 1));
        else mesh.Flip();
        return;
    }
    if (prim == 1) {
        // For a positive height the apex lies above the base, so the base is turned to face away
        // from it.
        if (h > 0) mesh.Flip();
        const int apex = mesh.pnts.AddPoint(V3(0, 0, h), 1);
        const Surf* base = mesh.surfs[faces];
        if (!base || base->IhCount() < 1) return;
        const Container<BaseSegment<double>>& loop = (*base)[0];
        const int edges = loop.Count();
        for (int e = 0; e < edges; ++e) {
            const BaseSegment<double>* edge = loop[e];
            if (!edge) continue;
            BaseSegment<double>* tip = edge->CloneSingular(mesh.pnts.pos, apex);
            // The mesh takes over s through Move; without a usable surface it is deleted here. tip
            // belongs to this loop and is released on each pass.
            NSurf* s = tip ? new (std::nothrow) NSurf(mesh.pnts) : nullptr;
            if (s && s->surface) {
                s->surface->Add2SegU(*edge, *tip, true);
                s->surface->AllocEdgSeg();
                mesh.surfs.Move(s, edges);
            } else {
                delete s;
            }
            delete tip;
        }
        return;
    }
    mesh.ExtrudeSolidUV(nullptr, V3(0, 0, h), 0, 1e-10, nullptr);
}

}  // namespace prim

void _PrimObj::AllocCylinder(int type, int prim, int mode, double a, const double* b, double h, double o, int sides,
                             int colour, const char* name, st_UV_OPTIONS& uv)
{
    if (!(a >= prim::kMinSize)) return;
    // Has to be set before the dispatch, because AllocCylinderNurbs passes m_flat on to choose
    // between a single face and a solid.
    m_flat = std::fabs(h) < prim::kMinSize;
    if (type == POLYS_TYPE_POLYS) AllocCylinderPolys(prim, mode, a, b, h, o, sides, name, uv);
    else if (type == POLYS_TYPE_NURBS) AllocCylinderNurbs(prim, mode, a, b, h, o);
    m_polys.SetSketchColor(colour);
}

void _PrimObj::AllocCylinderPolys(int prim, int mode, double a, const double* b, double h, double o, int sides,
                                  const char* name, st_UV_OPTIONS& uv)
{
    prim::CylinderPolys(m_polys, prim, mode, a, b, h, o, sides, name, uv, prim::CylinderWay::Builder);
}

void _PrimObj::AllocCylinderNurbs(int prim, int mode, double a, const double* b, double h, double o)
{
    prim::CylinderNurbs(m_polys, m_curs, prim, mode, a, b, h, o, m_flat, prim::CylinderWay::Builder);
}
