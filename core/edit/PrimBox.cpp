// _PrimObj's box and pyramid, as polygons with their UV grids and planar faces, or as bilinear
// NURBS patches.
#include "core/edit/PrimObj.h"
#include "core/edit/PrimSteps.h"

#include "core/mesh/surfaces/NSurf.h"
#include "core/options/Options.h"

#include <cmath>
#include <utility>

namespace {

using prim::V3;

// Builds a box, or a pyramid when prim is 1, centred on the origin in X and Y, with its base at Z
// = 0 and its far side at Z = depth. AllocBox checks the input and picks polygons or NURBS by
// type. BoxPolys works with fixed point numbers (0 to 3 base, 4 to 7 top, 8 apex), so it needs a
// mesh without points; it lists the raised faces inward, fills a UV plan and flips everything at
// the end. BoxNurbs uses the indices AddPoint returns and flips just the surfaces it added.
DynamicArray<int> Chain(std::initializer_list<int> idx)
{
    DynamicArray<int> c;
    for (int i : idx) c.Add(i, int(idx.size()));
    return c;
}

// A 2 x 2 grid kept for the UV step: rows {a, b} and {c, d}.
void AddGrid2(prim::UVPlan& plan, int a, int b, int c, int d)
{
    GridArray<int>* g = plan.AddGrid(2, 2);
    if (!g) return;
    (*g)(0, 0) = a;
    (*g)(0, 1) = b;
    (*g)(1, 0) = c;
    (*g)(1, 1) = d;
}

// Negative sizes mirror a grid's UVs: the width its rows, the height its columns.
void Mirror(GridArray<int>& g, bool rows, bool cols)
{
    // For the base grid {0, 2}, {1, 3} a negative width gives {1, 3}, {0, 2} and a negative height
    // {2, 0}, {3, 1}. Halving the count leaves the middle row or column of an odd grid in place.
    if (rows)
        for (int i = 0; i < g.nRows / 2; ++i) std::swap(g.rows[i], g.rows[g.nRows - 1 - i]);
    if (cols)
        for (int i = 0; i < g.nRows; ++i)
            for (int j = 0; j < g.nCols / 2; ++j) std::swap(g(i, j), g(i, g.nCols - 1 - j));
}

// A bilinear patch over the points of rows {a, b} and {c, d}, appended; its index or -1.
int AddPatch(Polys& mesh, int a, int b, int c, int d)
{
    GridArray<int> grid;
    if (!grid.Alloc(2, 2)) return -1;
    grid(0, 0) = a;
    grid(0, 1) = b;
    grid(1, 0) = c;
    grid(1, 1) = d;
    NSurf* s = new (std::nothrow) NSurf(mesh.pnts);
    if (!s || !s->surface || !s->surface->AddCP(grid, nullptr)) {
        delete s;
        return -1;
    }
    s->surface->AllocEdgSeg();
    // Up to Move the patch belongs to this function, which deletes it on failure. Comparing the
    // counts tells whether the mesh took it, and the old count is then its index.
    const int before = mesh.surfs.Count();
    mesh.surfs.Move(s, 8);
    return mesh.surfs.Count() > before ? before : -1;
}

}  // namespace

void _PrimObj::AllocBox(int type, int prim, double width, double height, double depth, int colour, const char* name,
                        st_UV_OPTIONS& uv)
{
    // Negative sizes are allowed: the builders take the absolute width and height, and the polygon
    // one uses their signs to mirror the UV grids. The sign of depth decides on which side of Z =
    // 0 the solid stands.
    if (width == 0 || height == 0 || (prim != 0 && prim != 1) || !prim::Finite({width, height, depth})) return;
    m_flat = std::fabs(depth) < prim::kMinSize;
    if (type == POLYS_TYPE_POLYS) AllocBoxPolys(prim, width, height, depth, colour, name, uv);
    else if (type == POLYS_TYPE_NURBS) AllocBoxNurbs(prim, width, height, depth, colour);
    m_polys.SetSketchColor(colour);
}

void _PrimObj::AllocBoxPolys(int prim, double width, double height, double depth, int colour, const char* name,
                             st_UV_OPTIONS& uv)
{
    prim::BoxPolys(m_polys, prim, width, height, depth, name, uv);
    m_polys.SetSketchColor(colour);
}

void _PrimObj::AllocBoxNurbs(int prim, double width, double height, double depth, int colour)
{
    // With flatUp true, a patch of depth 0 gets the same closing flip as a solid of positive
    // depth; with false it stays as laid out.
    prim::BoxNurbs(m_polys, prim, width, height, depth, true);
    m_polys.SetSketchColor(colour);
}

void prim::BoxPolys(Polys& mesh, int prim, double width, double height, double depth, const char* name,
                    st_UV_OPTIONS& uv)
{
    const double w = std::fabs(width) / 2, h = std::fabs(height) / 2, d = depth;
    const bool flat = std::fabs(d) < prim::kMinSize;
    // Bit 0 of the index is the X side and bit 1 the Y side, so walking round the base is 0, 1, 3,
    // 2 and not 0, 1, 2, 3. Adding 4 gives the top point above.
    const V3 base[4] = {{-w, -h, 0}, {w, -h, 0}, {-w, h, 0}, {w, h, 0}};
    for (const V3& p : base) mesh.pnts.AddPoint(p, 9);
    // A pyramid gets the four top points as well. Its polygons do not use them, but its UV frames
    // do, and they make the apex point 8.
    if (!flat)
        for (const V3& p : base) mesh.pnts.AddPoint(V3(p.x, p.y, d), 9);
    if (!flat && prim == 1) mesh.pnts.AddPoint(V3(0, 0, d), 9);

    prim::UVPlan plan;
    GridArray<int>* top = nullptr;
    if (flat) {
        prim::AddPol(mesh, Chain({0, 2, 3, 1}), {}, -1);
    } else if (prim == 0) {
        const bool up = d > 0;
        // For positive depth 0, 1, 3, 2 is counter-clockwise from above, so the base faces up into
        // the solid until the final flip. For negative depth the solid lies below, and the
        // reversed list is the inward one.
        prim::AddPol(mesh, up ? Chain({0, 1, 3, 2}) : Chain({0, 2, 3, 1}), {}, -1);
        prim::AddPol(mesh, up ? Chain({4, 6, 7, 5}) : Chain({4, 5, 7, 6}), {}, -1);
        prim::AddPol(mesh, up ? Chain({0, 4, 5, 1}) : Chain({0, 1, 5, 4}), {}, -1);
        prim::AddPol(mesh, up ? Chain({1, 5, 7, 3}) : Chain({1, 3, 7, 5}), {}, -1);
        prim::AddPol(mesh, up ? Chain({3, 7, 6, 2}) : Chain({3, 2, 6, 7}), {}, -1);
        prim::AddPol(mesh, up ? Chain({2, 6, 4, 0}) : Chain({2, 0, 4, 6}), {}, -1);
        AddGrid2(plan, 4, 6, 5, 7);
        top = plan.grids.m_count ? plan.grids[plan.grids.m_count - 1] : nullptr;
    } else {
        const bool up = d > 0;
        prim::AddPol(mesh, up ? Chain({0, 1, 3, 2}) : Chain({0, 2, 3, 1}), {}, -1);
        const int tri[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
        // Each frame is two base corners of a side and the top point above the first: {1, 3, 5}
        // has 5 above 1. The triangle is thus mapped in the upright rectangle of the box side,
        // although it leans to the apex.
        const int frame[4][3] = {{0, 1, 4}, {1, 3, 5}, {3, 2, 7}, {2, 0, 6}};
        int pols[4];
        for (int k = 0; k < 4; ++k)
            pols[k] =
                prim::AddPol(mesh, up ? Chain({tri[k][0], 8, tri[k][1]}) : Chain({tri[k][0], tri[k][1], 8}), {}, -1);
        const VectorArray<V3, double>& pos = mesh.pnts.pos;
        for (int k = 0; k < 4; ++k) plan.AddPlanar(pos[frame[k][0]], pos[frame[k][1]], pos[frame[k][2]], pols[k]);
    }
    AddGrid2(plan, 0, 2, 1, 3);
    GridArray<int>* bottom = plan.grids.m_count ? plan.grids[plan.grids.m_count - 1] : nullptr;
    for (GridArray<int>* g : {top, bottom})
        if (g) Mirror(*g, width < 0, height < 0);
    if (!flat && prim == 0) {
        GridArray<int>* band = plan.AddGrid(5, 2);
        // Five rows for four corners: the last repeats the first so that the band closes round the
        // box.
        const int ring[5][2] = {{0, 4}, {1, 5}, {3, 7}, {2, 6}, {0, 4}};
        if (band)
            for (int i = 0; i < 5; ++i) {
                (*band)(i, 0) = ring[i][0];
                (*band)(i, 1) = ring[i][1];
            }
    }
    prim::UVStep(mesh, plan, name, uv, 1);
    mesh.FlipPolysUV();
}

void prim::BoxNurbs(Polys& mesh, int prim, double width, double height, double depth, bool flatUp)
{
    const double w = std::fabs(width) / 2, h = std::fabs(height) / 2, d = depth;
    const int first = mesh.surfs.Count();
    // B[i][j]: i along X, j along Y.
    int B[2][2], T[2][2];
    B[0][0] = mesh.pnts.AddPoint(V3(-w, -h, 0), 9);
    B[1][0] = mesh.pnts.AddPoint(V3(w, -h, 0), 9);
    B[0][1] = mesh.pnts.AddPoint(V3(-w, h, 0), 9);
    B[1][1] = mesh.pnts.AddPoint(V3(w, h, 0), 9);
    AddPatch(mesh, B[0][0], B[0][1], B[1][0], B[1][1]);
    if (std::fabs(d) > prim::kMinSize) {
        // Among the new surfaces just the base exists yet, so this has to come before the other
        // patches are added. With depth 2 the closing loop turns the base back again; with depth
        // -2 it stays turned.
        for (int s = first; s < mesh.surfs.Count(); ++s)
            if (mesh.surfs[s]) mesh.surfs[s]->FlipSurf();
        if (prim == 1) {
            const int apex = mesh.pnts.AddPoint(V3(0, 0, d), 9);
            // One index in all four places lets the side calls below serve the pyramid too: each
            // patch has its top edge collapsed into the apex.
            T[0][0] = T[1][0] = T[0][1] = T[1][1] = apex;
        } else {
            T[0][0] = mesh.pnts.AddPoint(V3(-w, -h, d), 9);
            T[1][0] = mesh.pnts.AddPoint(V3(w, -h, d), 9);
            T[0][1] = mesh.pnts.AddPoint(V3(-w, h, d), 9);
            T[1][1] = mesh.pnts.AddPoint(V3(w, h, d), 9);
            AddPatch(mesh, T[0][0], T[0][1], T[1][0], T[1][1]);
        }
        AddPatch(mesh, B[0][0], T[0][0], B[1][0], T[1][0]);  // front
        AddPatch(mesh, B[1][1], T[1][1], B[0][1], T[0][1]);  // back
        AddPatch(mesh, B[1][0], T[1][0], B[1][1], T[1][1]);  // right
        AddPatch(mesh, B[0][1], T[0][1], B[0][0], T[0][0]);  // left
    }
    // Once more for a negative depth, and once for every patch: the nets as laid out face inward
    // by the surfaces' normal (Sv x Su), as the polygon lists do by the right-hand rule.
    for (int s = first; s < mesh.surfs.Count(); ++s)
        if (mesh.surfs[s] && (d > 0 || (flatUp && d >= 0))) mesh.surfs[s]->FlipSurf();
}
