// The curves' and the mesh's demo steps: a circle, two crossing lines, a wall plan, a square with a hole.
#include <cmath>
#include <cstdio>

#include "core/curves/CGroups.h"
#include "core/curves/CutSegment.h"
#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/foundation/Container.h"
#include "core/mesh/Polygon2D.h"
#include "core/mesh/Triangulation.h"
#include "demo/DemoSteps.h"

namespace {

// The view that looks along an axis.
const char* ViewName(e_PAxis axis)
{
    // Both directions of an axis share one name. Any value other than the six axes gets the text
    // for the group's own plane.
    switch (axis) {
        case PAXIS_X:
        case PAXIS_NX:
            return "side (along x)";
        case PAXIS_Y:
        case PAXIS_NY:
            return "front (along y)";
        case PAXIS_Z:
        case PAXIS_NZ:
            return "top (along z)";
        default:
            return "own plane's";
    }
}

}  // namespace

// The curves: a circle of four rational arcs measured by its arc-length tables, and two lines cut
// where they cross in the top view.
bool CurvesStep()
{
    Title("curves");
    Container<BaseSegment<double>> circle;
    NurbsSegment<double>::CircleCS(circle, 2.0);
    double length = 0;
    for (int i = 0; i < circle.Count(); ++i) {
        // The length table is allocated before CalcLength is called on the same arc.
        circle[i]->AllocLength(1e-10);
        length += circle[i]->CalcLength();
    }
    V3 start;
    circle[0]->CalcPnt(start, circle[0]->StartT());
    std::printf("  circle r = 2: %d arcs from %s, length %.12f, %.1e from 4 pi relative\n", circle.Count(), P3(start),
                length, std::fabs(length / (4 * VEC_PI) - 1));
    // With r = 2 the circumference is 2 * pi * 2 = 4 pi, about 12.566. The limit is relative, so
    // 1e-9 allows an error of about 1.3e-8 in the length itself.
    if (!Check(circle.Count() == 4 && std::fabs(length / (4 * VEC_PI) - 1) < 1e-9, "the circle's length")) return false;

    // The lines lie at heights 0 and 1 and never meet in space. With z ignored, y = x and y = 4 -
    // x cross at (2, 2), halfway along both.
    LineSegment<double> a(V3(0, 0, 0), V3(4, 4, 0), -1), b(V3(0, 4, 1), V3(4, 0, 1), -1);
    CutSegment<double> ca(a), cb(b);
    Container<Index> links;
    const int found = ca.IntersectSeg2D(links, cb, false, PAXIS_Z, 1e-6);
    // One crossing must leave one cut on each of the two segments. The counts are tested first
    // because the printout below reads cuts[0] of both.
    if (!Check(found == 1 && ca.cuts.Count() == 1 && cb.cuts.Count() == 1, "the crossing of two lines")) return false;
    std::printf("  two lines seen from above cross at %s (t = %.3f) on the first and %s (t = %.3f) on the second\n",
                P3(*ca.cuts[0]->point), ca.cuts[0]->t, P3(*cb.cuts[0]->point), cb.cuts[0]->t);

    // A 4 x 2 plan split by a middle wall, grouped in its own plane and offset by half a wall
    // thickness to both sides: the outline outwards, each room inwards.
    Curs plan;
    // The first two lines are U shapes open towards x = 2, and the third is the middle wall that
    // closes both. All three share the end points (2, 0) and (2, 2).
    const double walls[3][4][2] = {
        {{2, 0}, {0, 0}, {0, 2}, {2, 2}}, {{2, 0}, {4, 0}, {4, 2}, {2, 2}}, {{2, 0}, {2, 2}}};
    // The third wall has two points and the rest of its row is filled with zeros, so a loop over
    // all four would add false corners at (0, 0).
    const int wallPnts[3] = {4, 4, 2};
    for (int w = 0; w < 3; ++w) {
        VectorArray<V3, double> pts;
        for (int k = 0; k < wallPnts[w]; ++k) pts.Add(V3(walls[w][k][0], walls[w][k][1], 0), 4);
        plan.AddPolyLine(pts, false, 1, 3);
    }
    CGroups groups(plan, static_cast<e_PAxis>(6), 1e-6);
    DynamicArray<double> half;
    // Each segment gets the same 0.1, which makes a wall 0.2 thick in total.
    for (int k = 0; k < groups.segCur.m_count; ++k) half.Add(0.1, groups.segCur.m_count);
    Curs outlines;
    groups.MassOffset(outlines, nullptr, OFFSET_BOTH, false, half, 0, 1e-9);
    const CurGroup& g = *groups.groups[0];
    std::printf("  plan of %d walls, grouped in the %s view: outline of %d segments, %d rooms; wall outlines:\n",
                plan.curs.Count(), ViewName(g.axis), g.outlines.curs[0]->segs.Count(), g.inlines.curs.Count());
    double area = 0;
    for (int i = 0; i < outlines.curs.Count(); ++i) {
        const Cur& c = *outlines.curs[i];
        std::printf("    %d segments from (%.2f, %.2f) to (%.2f, %.2f)\n", c.segs.Count(), c.box.min.x, c.box.min.y,
                    c.box.max.x, c.box.max.y);
        // The outlines are rectangles along the axes, so their boxes give exact areas. The first
        // must be the outer one, as it alone is added: 4.2 * 2.2 = 9.24, less two rooms of 1.8 *
        // 1.8 = 3.24 each, leaves 2.76.
        area += (c.box.max.x - c.box.min.x) * (c.box.max.y - c.box.min.y) * (i == 0 ? 1 : -1);
    }
    std::printf("  wall area %.4f\n", area);
    return Check(groups.groups.Count() == 1 && outlines.curs.Count() == 3 &&
                     std::fabs(area - (4.2 * 2.2 - 2 * 1.8 * 1.8)) < 1e-9,
                 "the wall outlines of the split plan");
}

// The mesh's planar kernel: a square with a square hole bridged into one chain and triangulated.
bool MeshStep()
{
    Title("mesh");
    VectorArray<V3, double> pnts;
    DynamicArray<int> outerLoop, holeLoop;
    // Seen from above, the outer square runs counterclockwise and the hole clockwise.
    const double outer[4][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, hole[4][2] = {{1, 1}, {1, 3}, {3, 3}, {3, 1}};
    for (const auto& p : outer) {
        // The count before the add is the index the new point will get. The outer corners become 0
        // to 3 and the hole's 4 to 7, all in the one shared point array.
        outerLoop.Add(pnts.m_count, 4);
        pnts.Add(V3(p[0], p[1], 0), 8);
    }
    for (const auto& p : hole) {
        holeLoop.Add(pnts.m_count, 4);
        pnts.Add(V3(p[0], p[1], 0), 8);
    }
    Polygon2D<double> out(pnts, outerLoop, true, true, false, nullptr, false);
    Container<Polygon2D<double>> holes;
    // The hole takes over the coordinate system and the orientation of the outer polygon, so both
    // are handled in the same plane.
    holes.Move(new Polygon2D<double>(pnts, holeLoop, false, true, false, &out.cs, out.acw), 1);
    DynamicArray<int> chain;
    const int unbridged = AddPolHolesTemplate(chain, out, holes, 1e-10);
    VectorArray<V2, double> plane;
    for (int k = 0; k < chain.m_count; ++k) {
        V2 q;
        // The triangulation works in two dimensions. plane[k] must stay the projection of corner
        // chain[k], so corners that the bridge repeats are added again too.
        out.cs.CalcPntWorldToCs(q, pnts[chain[k]]);
        plane.Add(q, chain.m_count);
    }
    DynamicArray<Vec3<int>> tris;
    const int left = TriplePolygon<double>(&tris, nullptr, plane, chain, out.acw);
    double area = 0;
    for (int k = 0; k < tris.m_count; ++k) {
        // The triangles hold indexes into pnts, not positions in the chain, so the world points
        // can be read directly.
        const V3 &p = pnts[tris[k].x], &q = pnts[tris[k].y], &r = pnts[tris[k].z];
        // Half the length of the cross product is never negative, so a triangle too many or an
        // overlap raises the sum instead of cancelling out.
        area += (q - p).Cross(r - p).Length() / 2;
    }
    std::printf("  square 4 x 4 with a 2 x 2 hole: chain of %d corners, %d triangles, area %.3f, %d left over\n",
                chain.m_count, tris.m_count, area, left);
    // The bridge is walked there and back and repeats two corners: 4 + 4 + 2 = 10. A chain of n
    // corners gives n - 2 triangles, here 8, and the area is 16 - 4 = 12.
    return Check(
        unbridged == 0 && chain.m_count == 10 && tris.m_count == 8 && left == 0 && std::fabs(area - 12) < 1e-12,
        "triangulating the square with its hole");
}
