// RoofEdge: an outline edge's type, its end pieces, and its line of shingles (ridge, ridge ends and
// connectors: CreateRidgeShingle, CreateRidgeStartEndShingle, CreateConnectShingle).
#include "core/library/RoofEdge.h"

#include <cmath>

#include "core/library/RoofPolygon.h"
#include "core/library/Shape3D.h"
#include "core/library/ShingleRoof.h"
#include "core/mesh/Polys.h"
#include "core/mesh/geometry_common.h"

namespace {

// Classifies an outline edge by the roof polygons that meet there and lays its shingles into an
// output mesh. The constructor sets the type, the direction and the two end positions.
// CreateRidgeStartEndShingle adds end pieces and moves startPos or endPos, so it has to run before
// CreateRidgeShingle, which fills the stretch between them. CreateConnectShingle works on a point
// instead, comparing the ridges and hips listed there with the arms of each connector. Placement
// goes through a frame whose axes are stretched to the shape's size.
double Fold(double x) { return x > VEC_PI ? 2 * VEC_PI - x : x; }

// Slots used here: 3 ridge line, 4 and 5 ridge start and end, 6 hip line, 7 hip end, 8 and 9 left
// and right verge, 10 connector. A null statistic turns counting off.
void Count(RoofStatistic* statistic, int subtype)
{
    if (statistic) ++statistic->shingleCounts.m_array[subtype];
}

// A copy of shape mapped through cs and appended to out.
void Place(Polys& out, const Shape3D& shape, const CSys<double>& cs)
{
    Polys copy(*out.elem);
    CopyShingle(copy, shape);
    PlaceShingle(copy, cs);
    out.AddPolysNurbsUV(copy, true, false, false);
}

}  // namespace

// Two roof polygons make a ridge, hip or valley, one makes a verge or plain edge, and any other
// number a plain edge. Sloped edges with one or two polygons are turned so that dir runs downhill,
// which makes endPoint the lower end.
RoofEdge::RoofEdge(Polys* mesh, DynamicArray<bool>& isRoof, Container<RoofPolygon>& roofPolygons,
                   DynamicArray<int>& roofIndex, int a, int b, const CSys<double>& roofFrame)
    : polys(mesh), up(roofFrame.K), startPoint(a), endPoint(b)
{
    mesh->polTopo.TwoPntIncidPolys(a, b, incident, true);
    for (int i = 0; i < incident.m_count;) {
        const int p = incident[i].pol;
        if (p >= 0 && p < isRoof.m_count && isRoof[p]) {
            ++i;
            continue;
        }
        // The last element fills the gap and i stays, so the moved element is tested in the next
        // round.
        incident.m_array[i] = incident.m_array[incident.m_count - 1];
        --incident.m_count;
    }
    startPos = mesh->pnts.pos[a];
    endPos = mesh->pnts.pos[b];
    dir = endPos - startPos;
    // Two coinciding points give a zero direction instead of an undefined one.
    if (!dir.Normalize()) dir = Vec3<double>(0, 0, 0);
    // Horizontal is a quarter turn, about 1.5708, and the band reaches 0.001 to either side. A
    // larger angle means dir already runs downhill, a smaller one that it climbs.
    const double angle = up.Angle(dir);
    if (incident.m_count == 2) {
        if (angle > kHorizontalHigh) {
            edgeType = kHip;
            sloped = true;
        } else if (angle >= kHorizontalLow) {
            edgeType = kRidge;
        } else {
            edgeType = kHip;
            sloped = true;
            Flip();
        }
        const PolEdgPntI& p = incident[0];
        const PolEdgPntI& q = incident[1];
        // Decided last, so a valley replaces the ridge or hip type chosen above while keeping the
        // sloped flag and the direction.
        if (RoofPolygon::IsValleyAngle(mesh->CalculateTwoPolygonsAngle(p.pol, q.pol, p.edg, q.edg))) edgeType = kValley;
        ref = up;
    } else if (incident.m_count == 1) {
        const int r = roofIndex[incident[0].pol];
        const RoofPolygon* R = r >= 0 && r < roofPolygons.Count() ? roofPolygons[r] : nullptr;
        // Asked with a and b in the order given, before Flip can exchange the end points.
        edgeType = R && R->isEdgLeft(a, b) ? kLeftVerge : R && R->isEdgRight(a, b) ? kRightVerge : kPlain;
        if (angle > kHorizontalHigh) {
            sloped = true;
        } else if (angle < kHorizontalLow) {
            sloped = true;
            Flip();
        }
        ref = R ? R->frame.K : up;
    } else {
        edgeType = kPlain;
        ref = up;
    }
}

void RoofEdge::Flip()
{
    std::swap(startPoint, endPoint);
    std::swap(startPos, endPos);
    dir = dir * -1.0;
}

// The shape's Y runs against dir, so the piece reaches from origin back towards the start of the
// edge.
void RoofEdge::PlaceBackwards(Polys& out, const Shape3D& shape, const Vec3<double>& origin, double lift) const
{
    CSys<double> cs;
    cs.AllocJ(origin, dir * -1.0, ref);
    // The shifts use the axes while they still have unit length; after the scaling below, half the
    // width would be multiplied by the width again.
    cs.origin = cs.origin - cs.I * (0.5 * shape.m_size.x) + cs.K * lift;
    cs.I = cs.I * shape.m_size.x;
    cs.J = cs.J * shape.m_size.y;
    cs.K = cs.K * shape.m_size.z;
    Place(out, shape, cs);
}

// Picks overhang c, overlay and lift by edge type, then works from the mesh point itself. A ridge
// is handled at both ends, hips and verges only at endPoint.
void RoofEdge::CreateRidgeStartEndShingle(Polys& out, ShinglesPreset& preset, RoofShapes& shapes,
                                          Container<DynamicArray<int>>& pointEdges, int point, RoofStatistic* statistic)
{
    const double* v = preset.m_values;
    double c = 0, over = 0, lift = 0;
    switch (edgeType) {
        case kRidge:
            c = v[ShinglesPreset::OverhangTop];
            over = v[ShinglesPreset::OverlayTop];
            lift = v[ShinglesPreset::OffsetTop];
            break;
        case kHip:
            if (incident.m_count > 0 && polys->pols[incident[0].pol]) {
                Vec3<double> n(0, 0, 0);
                CalculatePolNormTempl(polys->pnts.pos, polys->pols[incident[0].pol]->chain, n);
                // The two cross products give the direction in the polygon's plane that falls most
                // steeply.
                Vec3<double> f = ref.Cross(n);
                f.Normalize();
                f = f.Cross(n);
                f.Normalize();
                // OverhangY is measured down the slope, so a hip running askew needs more length
                // to reach it: an overhang of 10 at 60 degrees to the fall line gives 20.
                c = v[ShinglesPreset::OverhangY] / std::cos(dir.Angle(f));
                over = v[ShinglesPreset::OverlaySlope];
                lift = v[ShinglesPreset::OffsetSlope];
                // A hip along the fall line's normal has no overhang of its own.
                if (!std::isfinite(c)) c = 0;
            }
            break;
        case kLeftVerge:
        case kRightVerge:
            c = v[ShinglesPreset::OverhangY];
            break;
        default:
            return;
    }
    if (point < 0 || point >= polys->pnts.Count()) return;
    const Vec3<double> P = polys->pnts.pos[point];
    if (edgeType == kRidge) {
        if (point == startPoint) {
            if (RoofShapes::HasGeometry(shapes.topStart)) {
                const double h = shapes.topStart->m_size.y;
                // The piece reaches back from here to c outside the point. With h 40, c 5 and
                // overlay 8 it covers -5 to 35 along dir, and startPos becomes 27, so the line
                // runs 8 under or over it.
                PlaceBackwards(out, *shapes.topStart, P + dir * (h - c), lift);
                Count(statistic, 4);
                startPos = P + dir * (h - c - over);
            } else if (c != 0) {
                startPos = P - dir * c;
            }
        } else if (point == endPoint) {
            if (RoofShapes::HasGeometry(shapes.topEnd)) {
                const double h = shapes.topEnd->m_size.y;
                PlaceBackwards(out, *shapes.topEnd, P + dir * c, lift);
                Count(statistic, 5);
                // Mirrors the start: with h 40, c 5 and overlay 8 the piece covers 5 down to -35,
                // and the line ends at -27.
                endPos = P + dir * (c + over - h);
            } else if (c != 0) {
                endPos = P + dir * c;
            }
        }
        return;
    }
    if (point != endPoint) return;
    const DynamicArray<int>* listed = point < pointEdges.Count() ? pointEdges[point] : nullptr;
    // The end piece is laid only where a single edge is listed at the point; where more meet, the
    // line is just extended by the overhang.
    if (edgeType == kHip && RoofShapes::HasGeometry(shapes.slopeEnd) && listed && listed->m_count == 1) {
        const double h = shapes.slopeEnd->m_size.y;
        PlaceBackwards(out, *shapes.slopeEnd, P + dir * c, lift);
        Count(statistic, 7);
        endPos = P + dir * (c + over - h);
    } else if (c != 0) {
        endPos = P + dir * c;
    }
}

// Lays n pieces from endPos back to startPos, fitted to the length by shrinking or stretching them
// or by changing the overlay. Missing geometry, or a step or count out of range, lays nothing.
void RoofEdge::CreateRidgeShingle(Polys& out, ShinglesPreset& preset, RoofShapes& shapes, RoofStatistic* statistic)
{
    const double* v = preset.m_values;
    const Shape3D* shape = nullptr;
    double over = 0, lift = 0;
    int subtype = 0;
    switch (edgeType) {
        case kRidge:
            shape = shapes.top;
            over = v[ShinglesPreset::OverlayTop];
            lift = v[ShinglesPreset::OffsetTop];
            subtype = 3;
            break;
        case kHip:
            shape = shapes.slope;
            over = v[ShinglesPreset::OverlaySlope];
            lift = v[ShinglesPreset::OffsetSlope];
            subtype = 6;
            break;
        case kLeftVerge:
        case kRightVerge:
            shape = edgeType == kLeftVerge ? shapes.bargeLeft : shapes.bargeRight;
            over = v[ShinglesPreset::OverlayBarge];
            lift = v[ShinglesPreset::OffsetBarge];
            subtype = edgeType == kLeftVerge ? 8 : 9;
            break;
        default:
            return;
    }
    if (!RoofShapes::HasGeometry(shape)) return;
    double L = (startPos - endPos).Length();
    // Corrects the length for a lifted line on a slope: an edge falling 30 degrees with lift 10
    // gains about 5.77, a level one nothing.
    if (lift != 0) L += std::tan(up.Angle(dir) - VEC_PI / 2) * lift;
    const double w = shape->m_size.x, h = shape->m_size.y, t = shape->m_size.z;
    // Guards the division below; written as a negation, it also refuses a step that is not a
    // number.
    if (!(h - over > tolerance)) return;
    // With L 100, h 40 and overlay 8 this is 92 / 32, rounded up to 3 pieces, which would cover
    // 104.
    const double count = std::ceil((L - over) / (h - over));
    if (!(count >= 1 && count <= double(RoofPolygon::kMaxCount))) return;
    const int n = int(count);
    double scale = 1;
    // Scaling keeps the overlay and changes the height: 116 / 120 of 40 is about 38.67. Otherwise
    // the height stays and the overlay grows from 8 to 10. Either way three pieces cover exactly
    // 100. A single unscaled piece keeps its full height.
    if (preset.m_flags & ShinglesPreset::Scaling) scale = (L + (n - 1) * over) / (h * n);
    else if (n > 1) over = (L - h * n) / (1 - n);
    const double overhang = v[ShinglesPreset::OverhangBarge];
    for (int k = 0; k < n; ++k) {
        const double s = k * (h * scale - over);
        CSys<double> cs;
        cs.AllocJ(endPos - dir * s, dir * -1.0, ref);
        // Verge pieces sit to one side of the edge: with width 20 and overhang 5 the left one
        // spans -5 to 15 across it, the right one -15 to 5.
        if (edgeType == kLeftVerge) cs.origin = cs.origin - cs.I * overhang;
        else if (edgeType == kRightVerge) cs.origin = cs.origin + cs.I * (overhang - w);
        else cs.origin = cs.origin - cs.I * (0.5 * w);
        if (lift != 0) cs.origin = cs.origin + cs.K * lift;
        cs.I = cs.I * w;
        cs.J = cs.J * (h * scale);
        cs.K = cs.K * t;
        Place(out, *shape, cs);
        Count(statistic, subtype);
    }
}

// Collects the directions leaving the point, then tries each connector with a matching number of
// arms in each rotation and places the one with the smallest total angle error. Fewer than two
// directions, or no matching connector, adds nothing.
void RoofEdge::CreateConnectShingle(Polys& out, ShinglesPreset& preset, RoofShapes& shapes,
                                    Container<DynamicArray<int>>& pointEdges, Container<RoofEdge>& edges, int point,
                                    RoofStatistic* statistic)
{
    if (point < 0 || point >= pointEdges.Count() || !pointEdges[point]) return;
    const DynamicArray<int>& listed = *pointEdges[point];
    DynamicArray<Vec3<double>> dirs;
    int lastRidge = -1;
    for (int k = 0; k < listed.m_count; ++k) {
        const int e = listed[k];
        const RoofEdge* E = e >= 0 && e < edges.Count() ? edges[e] : nullptr;
        if (!E || (E->edgeType != kRidge && E->edgeType != kHip)) continue;
        // An edge that ends here is reversed, so the directions all point away from the point.
        const Vec3<double> d = E->endPoint == point ? E->dir * -1.0 : E->dir;
        if (E->edgeType == kRidge) lastRidge = dirs.m_count;
        dirs.Add(d, 4);
    }
    if (dirs.m_count < 2) return;
    Vec3<double> base = lastRidge >= 0 ? dirs[lastRidge] : dirs[0];
    const double rr = ref.Dot(ref);
    // Removes the part along ref, so the frame's first axis lies square to it: (3, 0, -4) with ref
    // (0, 0, 1) becomes (3, 0, 0).
    if (rr != 0) base = base - ref * (base.Dot(ref) / rr);
    CSys<double> F;
    F.AllocI(polys->pnts.pos[point], base, ref);
    DynamicArray<double> a, e;
    for (int i = 0; i < dirs.m_count; ++i) {
        a.Add(F.AngleAcwVectorWorld(dirs[i]), dirs.m_count);
        e.Add(dirs[i].Angle(ref), dirs.m_count);
    }

    const Shape3D* best = nullptr;
    double bestTotal = 1.7976931348623157e308, bestAlpha = 0;
    DynamicArray<double> alpha, beta;
    DynamicArray<bool> taken;
    for (int c = 0; c < shapes.connectors.m_count; ++c) {
        const Shape3D* S = shapes.connectors[c];
        // Pivot 0 is the centre and each further pivot the tip of an arm, so three directions need
        // four pivots.
        if (!S || S->m_pivots.m_count != dirs.m_count + 1) continue;
        const int m = S->m_pivots.m_count;
        const Vec3<double> q0 = S->m_pivots[0];
        alpha.m_count = beta.m_count = 0;
        for (int j = 1; j < m; ++j) {
            const Vec3<double> d = S->m_pivots[j] - q0;
            // Scaled before the angles are taken, since unequal sizes turn an arm: (1, 1) with
            // size 2 by 1 lies at about 26.6 degrees, not 45.
            const Vec3<double> arm(d.x * S->m_size.x, d.y * S->m_size.y, d.z * S->m_size.z);
            double al = Vec2<double>(arm.x, arm.y).Angle();
            if (arm.y < 0) al = 2 * VEC_PI - al;
            alpha.Add(al, m);
            beta.Add(arm.Angle(Vec3<double>(0, 0, 1)), m);
        }
        // Each round assumes that arm r lies on the frame's first axis and measures the other arms
        // from it.
        for (int r = 0; r < m - 1; ++r) {
            taken.m_count = 0;
            for (int i = 0; i < dirs.m_count; ++i) taken.Add(false, dirs.m_count);
            double total = 0;
            for (int j = 0; j < m - 1; ++j) {
                int pick = -1;
                double least = 0;
                for (int i = 0; i < dirs.m_count; ++i) {
                    if (taken[i]) continue;
                    // Adds the error in tilt to the error in turn. An arm at 30 degrees with arm r
                    // at 300 counts as 90, and Fold makes a difference of 350 degrees count as 10.
                    // Each arm takes the closest direction still free, in pivot order, so the
                    // match is not a search over all pairings.
                    const double cost = Fold(std::fabs(e[i] - beta[j])) +
                                        Fold(std::fabs(a[i] - std::fmod(alpha[j] + 2 * VEC_PI - alpha[r], 2 * VEC_PI)));
                    if (pick < 0 || cost < least) {
                        pick = i;
                        least = cost;
                    }
                }
                if (pick < 0) break;
                taken.m_array[pick] = true;
                total += least;
            }
            // On a tie the earlier connector and rotation stay.
            if (total < bestTotal) {
                bestTotal = total;
                best = S;
                bestAlpha = alpha[r];
            }
        }
    }
    if (!best) return;
    Polys copy(*out.elem);
    CopyShingle(copy, *best);
    // Puts the centre pivot on the frame's origin in X and Y, in the shape's own units, before the
    // scaled frame is applied.
    copy.Move(Vec3<double>(-best->m_pivots[0].x, -best->m_pivots[0].y, 0));
    // Turns the frame back by the chosen arm's angle, so that arm comes to lie on the base
    // direction. The turn and the lift come before the axes are scaled, or the lift would be
    // multiplied by the shape's thickness.
    F._RotateCSys(-bestAlpha);
    F.origin = F.origin + F.K * preset.m_values[ShinglesPreset::OffsetTop];
    F.I = F.I * best->m_size.x;
    F.J = F.J * best->m_size.y;
    F.K = F.K * best->m_size.z;
    PlaceShingle(copy, F);
    out.AddPolysNurbsUV(copy, true, false, false);
    Count(statistic, 10);
}
