// RoofPolygon: a sloped roof face, its clipping slab (CreateRoofVolume, ClipToSlab), the column and
// row layouts and the regular, left and right shingles laid on it.
#include "core/library/RoofPolygon.h"

#include <cmath>

#include "core/library/Shape3D.h"
#include "core/library/ShingleRoof.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/Polys.h"
#include "core/mesh/geometry_common.h"

// Lays shingles on one sloped roof polygon. The constructor builds the polygon's frame, its loops
// and the flags of its outline edges. CreateRegLeftRighShingles then has CreateRoofVolume grow the
// outline into a closed slab; that call also sets boxWidth and boxHeight and moves the frame's
// origin, so it must come before the column and row layouts that rely on them. A copy of the shape
// is placed at the crossings of columns and rows and handed to ClipToSlab, after which the clipped
// pieces, the whole shingle or nothing goes to the output.
bool intersectStraightLinesNorm2D(Vec2<double>& out, const Vec2<double>& p1, const Vec2<double>& d1,
                                  const Vec2<double>& p2, const Vec2<double>& d2)
{
    const double e = d1.y * d2.x - d1.x * d2.y;
    if (e > -1e-10 && e < 1e-10) return false;
    const double s = -(p1.y * d2.x + d2.y * p2.x - p1.x * d2.y - d2.x * p2.y) / e;
    out = p1 + d1 * s;
    return true;
}

namespace {

// v lies strictly within tol of limit.
bool Near(double v, double limit, double tol) { return v - tol < limit && limit < v + tol; }

// unit(v), or zero for a length of at most 1e-10.
Vec2<double> Unit2(const Vec2<double>& v)
{
    // A zero result is useful to CreateRoofVolume: a direction of zero length makes the
    // determinant in intersectStraightLinesNorm2D 0, so the crossing is refused and nothing is
    // divided by a vanishing length.
    const double l = std::sqrt(v.x * v.x + v.y * v.y);
    return l > 1e-10 ? Vec2<double>(v.x / l, v.y / l) : Vec2<double>(0, 0);
}

}  // namespace

// Solved for the angle, the test is angle > pi + 0.001. An angle of 3.5 gives 2.783 < 3.141 and is
// a valley; two coplanar faces (pi) are not, and the 0.001 keeps rounding from turning them into
// one.
bool RoofPolygon::IsValleyAngle(double angle)
{
    // The mesh measures on the back sides (below pi at a convex edge); the valley test reads the
    // front side.
    return 2 * VEC_PI - angle < VEC_PI - 0.001;
}

// An index out of range, an empty slot or a chain of fewer than 3 points leaves loops empty, which
// CreateRoofVolume checks before it touches the outline. LoopPoint has no such check and needs
// loops[0].
RoofPolygon::RoofPolygon(Polys& mesh, DynamicArray<int>& roofPolygons, int pol, const CSys<double>& roofFrame,
                         double tol)
    : polys(&mesh), polygon(pol)
{
    const Vec3<double> up = roofFrame.K;
    Pol* P = pol >= 0 && pol < mesh.pols.Count() ? mesh.pols[pol] : nullptr;
    if (!P || P->chain.m_count < 3) return;
    Vec3<double> n(0, 0, 0);
    CalculatePolNormTempl(mesh.pnts.pos, P->chain, n);
    frame.AllocK(mesh.pnts.pos[P->chain[0]], n, up);
    P->pol2D.ResetObj();
    P->Alloc2d(frame);
    P->SeparateIh(loops, false, true);
    if (loops.Count() == 0 || !loops[0]) return;
    // The outer loop is brought to anticlockwise order in the frame, so the interior lies to the
    // left of its edges. Edge indices, flags and the edge lists refer to this order, so the
    // reversal has to come before them.
    const bool acw = P->pol2D.Obj() && P->pol2D.Obj()->acw;
    DynamicArray<int>& outer = *loops[0];
    if (!acw)
        for (int i = 0, j = outer.m_count - 1; i < j; ++i, --j) std::swap(outer.m_array[i], outer.m_array[j]);

    const int m = outer.m_count;
    DynamicArray<Vec2<double>> xy;
    xy.ReAlloc(m);
    if (xy.m_count != m) return;
    double lx = 0, hx = 0, ly = 0, hy = 0;
    for (int i = 0; i < m; ++i) {
        frame._TRANSF_XY(xy.m_array[i], mesh.pnts.pos[LoopPoint(i)]);
        const Vec2<double>& q = xy.m_array[i];
        if (i == 0 || q.x < lx) lx = q.x;
        if (i == 0 || q.x > hx) hx = q.x;
        if (i == 0 || q.y < ly) ly = q.y;
        if (i == 0 || q.y > hy) hy = q.y;
    }

    DynamicArray<PolEdgPntI> inc;
    for (int i = 0; i < m; ++i) {
        edgeFlags.Add(0, m);
        const int a = LoopPoint(i), b = LoopPoint(i + 1);
        inc.m_count = 0;
        // Only neighbours listed in roofPolygons count. An edge shared with a polygon outside that
        // list, say a wall, therefore still has a count of 1 and becomes free.
        mesh.polTopo.TwoPntIncidPolys(a, b, inc, true);
        PolEdgPntI roof[2];
        int count = 0;
        for (int k = 0; k < inc.m_count; ++k) {
            bool listed = false;
            for (int r = 0; r < roofPolygons.m_count && !listed; ++r) listed = roofPolygons[r] == inc[k].pol;
            if (!listed) continue;
            // The array keeps the first two hits while count goes on, so an edge shared by three
            // or more roof polygons is neither free nor a valley.
            if (count < 2) roof[count] = inc[k];
            ++count;
        }
        int& f = edgeFlags.m_array[i];
        const Vec2<double>& pa = xy.m_array[i];
        const Vec2<double>& pb = xy.m_array[(i + 1) % m];
        // An edge whose ends differ by no more than tol in y, such as a level ridge, is not tested
        // for a valley. Free and valley exclude each other here, which offsetOf relies on.
        if (count == 1) f |= kFree;
        else if (count == 2 && std::fabs(pa.y - pb.y) > tol &&
                 IsValleyAngle(mesh.CalculateTwoPolygonsAngle(roof[0].pol, roof[1].pol, roof[0].edg, roof[1].edg)))
            f |= kValley;
        // Both ends must lie at the extreme of the outline, so a slanting edge that only touches
        // it with one corner gets no side flag. Side flags are added to kFree or kValley, not put
        // in their place.
        if (Near(pa.y, ly, tol) && Near(pb.y, ly, tol)) {
            f |= kBottom;
            bottomEdges.Add(i, 4);
        }
        if (Near(pa.x, hx, tol) && Near(pb.x, hx, tol)) {
            f |= kRight;
            rightEdges.Add(i, 4);
        }
        if (Near(pa.y, hy, tol) && Near(pb.y, hy, tol)) {
            f |= kTop;
            topEdges.Add(i, 4);
        }
        if (Near(pa.x, lx, tol) && Near(pb.x, lx, tol)) {
            f |= kLeft;
            leftEdges.Add(i, 4);
        }
    }
    slope = frame.K.Angle(up);
}

int RoofPolygon::LoopPoint(int i) const
{
    // Two lookups: loop corner to chain position, then chain position to mesh point. The double
    // modulo accepts negative corners: for m = 4, i = -1 gives (-1 + 4) % 4 = 3.
    const DynamicArray<int>& outer = *loops[0];
    const int m = outer.m_count;
    const Pol& P = *polys->pols[polygon];
    return P.chain[outer[((i % m) + m) % m]];
}

bool RoofPolygon::HasFreeEdge(const DynamicArray<int>& edges) const
{
    for (int k = 0; k < edges.m_count; ++k)
        if (edgeFlags[edges[k]] & kFree) return true;
    return false;
}

bool RoofPolygon::IsEdgOf(const DynamicArray<int>& edges, int a, int b) const
{
    for (int k = 0; k < edges.m_count; ++k) {
        const int p = LoopPoint(edges[k]), q = LoopPoint(edges[k] + 1);
        // Neighbouring polygons may run along a shared edge in opposite directions, so both orders
        // of the points match.
        if ((p == a && q == b) || (p == b && q == a)) return true;
    }
    return false;
}

bool RoofPolygon::isLeftOverHang() const { return HasFreeEdge(leftEdges); }
bool RoofPolygon::isRightOverHang() const { return HasFreeEdge(rightEdges); }
bool RoofPolygon::isEdgLeft(int a, int b) const { return IsEdgOf(leftEdges, a, b); }
bool RoofPolygon::isEdgRight(int a, int b) const { return IsEdgOf(rightEdges, a, b); }

bool RoofPolygon::CreateRoofVolume(CVolumes& volumes, ShinglesPreset& preset, RoofShapes& shapes, double tol)
{
    if (loops.Count() == 0 || !loops[0] || loops[0]->m_count < 3 || !polys->elem) return false;
    Pol& P = *polys->pols[polygon];
    P.Alloc2d(frame);
    const int m = loops[0]->m_count;
    DynamicArray<Vec2<double>> xy;
    xy.ReAlloc(m);
    if (xy.m_count != m) return false;
    // Twice the signed area of the outline; only its sign is used, to tell which side of an edge
    // is inward.
    double area2 = 0;
    for (int i = 0; i < m; ++i) frame._TRANSF_XY(xy.m_array[i], polys->pnts.pos[LoopPoint(i)]);
    for (int i = 0; i < m; ++i) {
        const Vec2<double>& a = xy.m_array[i];
        const Vec2<double>& b = xy.m_array[(i + 1) % m];
        area2 += a.x * b.y - b.x * a.y;
    }
    const double* v = preset.m_values;
    // The offset of edge e running along d: overhangs outward at free sides, the inner offset
    // inward along valleys.
    auto offsetOf = [&](int e, const Vec2<double>& d) {
        // Left is tested before right and right before bottom. A free edge with none of these
        // flags, such as a top or slanting one, stays where it is.
        const int f = edgeFlags[e];
        if (f & kFree) {
            if (f & kLeft) return Vec2<double>(-v[ShinglesPreset::OverhangX], 0);
            if (f & kRight) return Vec2<double>(v[ShinglesPreset::OverhangX], 0);
            if (f & kBottom) return Vec2<double>(0, -v[ShinglesPreset::OverhangY]);
            return Vec2<double>(0, 0);
        }
        if (f & kValley) {
            const double s = v[ShinglesPreset::InnerOffset];
            // For an anticlockwise outline the left normal (-d.y, d.x) points inward: a bottom
            // edge with d = (1, 0) moves by (0, s), up into the polygon.
            return area2 > 0 ? Vec2<double>(-d.y * s, d.x * s) : Vec2<double>(d.y * s, -d.x * s);
        }
        return Vec2<double>(0, 0);
    };
    VectorArray<Vec3<double>, double> pos;
    DynamicArray<int> idx;
    for (int i = 0; i < m; ++i) {
        const Vec2<double>& p = xy.m_array[i];
        const Vec2<double> dPrev = Unit2(p - xy.m_array[(i + m - 1) % m]);
        const Vec2<double> dNext = Unit2(xy.m_array[(i + 1) % m] - p);
        const Vec2<double> oPrev = offsetOf((i + m - 1) % m, dPrev), oNext = offsetOf(i, dNext);
        Vec2<double> c;
        Vec3<double> w = polys->pnts.pos[LoopPoint(i)];
        // The new corner is where the two shifted edge lines cross. At a lower left corner (0, 0)
        // with a free left edge moved by -0.1 in x and a free bottom edge moved by -0.05 in y,
        // that is (-0.1, -0.05). Where the edges run on in a straight line there is no crossing,
        // and the corner keeps its mesh position.
        if (intersectStraightLinesNorm2D(c, p + oPrev, dPrev, p + oNext, dNext)) frame.CalcPntCsToWorld(w, c.x, c.y, 0);
        pos.Add(w, m);
        idx.Add(i, m);
    }
    Polys slab(*polys->elem);
    if (!slab.AddPol(pos, idx, 4)) return false;
    // Offsets can bring corners together, so points within tol are merged first and the outline is
    // tested for degeneracy afterwards.
    slab.MergePolyPointsUV(0, tol);
    bool degenerate = false;
    slab.FixDegeneratePolyUV(0, degenerate);
    if (degenerate || !slab.pols[0] || slab.pols[0]->chain.m_count < 3) return false;
    slab.AlignPolygonUV(0, frame.K);
    slab.pols[0]->Alloc2d(frame);
    double lx = 0, hx = 0, ly = 0, hy = 0;
    const DynamicArray<int>& chain = slab.pols[0]->chain;
    for (int i = 0; i < chain.m_count; ++i) {
        Vec2<double> q;
        frame._TRANSF_XY(q, slab.pnts.pos[chain[i]]);
        if (i == 0 || q.x < lx) lx = q.x;
        if (i == 0 || q.x > hx) hx = q.x;
        if (i == 0 || q.y < ly) ly = q.y;
        if (i == 0 || q.y > hy) hy = q.y;
    }
    boxWidth = std::fabs(hx - lx);
    boxHeight = std::fabs(hy - ly);
    // From here on x = 0, y = 0 is the lower left corner of the grown box, which is where the
    // layouts start counting. The corners above were computed with the earlier origin, so this
    // must follow them.
    frame.CalcPntCsToWorld(frame.origin, lx, ly, 0);

    const Shape3D* regular = shapes.regular;
    if (!RoofShapes::HasGeometry(regular)) return false;
    const double g = regular->m_size.z + (shapes.left ? shapes.left->m_size.z : 0);
    // Moving down by 2g and extruding by 4g puts the roof plane in the middle: g = 0.05 gives a
    // slab from -0.1 to 0.1 along K. The margin keeps the slab's top and bottom away from shingles
    // lying on the plane, so that its sides do the cutting.
    slab.Move(frame.K * (-2 * g));
    slab.polTopo.AllocPntPolI();
    slab.surfTopo.AllocPntSurfI();
    slab.surfTopo.AllocEdges();
    slab.ExtrudePolysUV(nullptr, nullptr, 4 * g, nullptr, nullptr, false, nullptr, 0);
    const int regularPols = regular->m_mesh.pols.Count();
    if (regularPols > 0 && regular->m_mesh.pols[regularPols - 1]) {
        // The slab takes the material of the regular shape's last polygon, so faces that the
        // intersection takes over from the slab look like shingle.
        const int mat = ShingleMat(*slab.elem, *regular, regular->m_mesh.pols[regularPols - 1]->matI);
        for (int k = 0; k < slab.pols.Count(); ++k)
            if (slab.pols[k]) slab.pols[k]->SetElemSketchMat(-1, slab.pols[k]->sketchColor, mat, -1);
    }
    VectorArray<Vec3<double>, double> normals;
    slab.CalculatePointsNormals(normals);
    DynamicArray<int> grown;
    // The extra 10 * tol keeps shingle sides that end exactly on the box from coinciding with slab
    // faces. The box was measured before this, so the layout does not include it.
    slab.OffsetPolysUV(&grown, nullptr, 10 * tol, normals);
    Polys shell(*polys->elem);
    slab.ExportPolysUVslow(shell, grown);
    return volumes.AddObject(shell, false, 1, nullptr);
}

void RoofPolygon::ColumnLayout(DynamicArray<double>& xs, double& sx, double& ox, double W, double w, double wl,
                               double wr, bool L, bool R, double drift, bool scaling, double tol)
{
    xs.m_count = 0;
    sx = 1;
    const double ox0 = ox;
    // Written as a negated comparison so that a NaN count is refused as well, before it is
    // converted to int.
    auto tooMany = [](double count) { return !(count <= double(kMaxCount)); };
    if (L && R && wl >= 0 && wr >= 0 && drift == 0) {
        if (w - ox <= tol) return;
        // n regular columns between two end shingles cover n * w + wl + wr - (n + 1) * ox. With W
        // = 10, wl = wr = 1, w = 2 and ox = 0.2 this gives ceil(8.2 / 1.8) = 5. Scaling then sets
        // sx = 11.2 / 12 = 0.933; otherwise ox grows to 2 / 6 = 0.333. Either way the last shingle
        // ends at 10.
        const double c = std::ceil((W - wl - wr + ox) / (w - ox));
        if (tooMany(c)) return;
        const int n = c > 0 ? int(c) : 0;
        if (scaling) {
            const double den = n * w + wl + wr;
            if (!(den > 0)) return;
            sx = (W + (n + 1) * ox) / den;
        } else {
            ox = (n * w + wl + wr - W) / (n + 1);
        }
        // Fitting can use up the whole step. In that case the caller gets its original overlap
        // back and no columns.
        if (!(w * sx - ox > tol) || !std::isfinite(sx) || !std::isfinite(ox)) {
            sx = 1;
            ox = ox0;
            return;
        }
        xs.Add(0, n + 2);
        double x = wl * sx - ox;
        for (int k = 0; k < n; ++k) {
            xs.Add(x, n + 2);
            x += w * sx - ox;
        }
        xs.Add(x, n + 2);
        return;
    }
    // The layouts below do not fit the width: sx stays 1 and ox is kept, even with scaling on.
    // Columns that reach past the box are left for the slab to cut.
    const double step = w - ox;
    if (step <= tol || tooMany(W / step + 2)) return;
    if (L && wl >= 0 && drift == 0) {
        xs.Add(0, 16);
        for (double x = wl - ox; x < W; x += step) xs.Add(x, 16);
    } else if (R && wr >= 0 && drift == 0) {
        xs.Add(0, 16);
        double x = 0;
        if (W > 0) do {
                x += step;
                xs.Add(x, 16);
            } while (x < W);
        // The columns were laid from 0 and are now moved so that the right end shingle finishes at
        // W. With W = 5, w = 2, ox = 0.2 and wr = 1 the starts 0, 1.8, 3.6, 5.4 move by -1.4, the
        // last one to 4.
        const double shift = W - (x + wr);
        for (int k = 0; k < xs.m_count; ++k) xs.m_array[k] += shift;
    } else if (w > 0) {
        // RowShift moves a row with positive drift to the right by less than one step; a column
        // one step left of the box fills the gap this would open.
        if (drift != 0) xs.Add(ox - w, 16);
        for (double x = 0; x < W; x += step) xs.Add(x, 16);
    }
}

int RoofPolygon::RowLayout(double& sy, double& oy, double H, double h, bool scaling, bool fixOverlay, double tol)
{
    sy = 1;
    if (h - oy <= tol) return 0;
    // The fewest rows that reach H. For H = 10, h = 3 and oy = 0.5 this is ceil(9.5 / 2.5) = 4.
    // Scaling shrinks them by 11.5 / 12; otherwise oy becomes 0.667, and both end at 10. With a
    // fixed overlap they reach 10.5 and the slab trims the top row.
    const double c = std::ceil((H - oy) / (h - oy));
    if (!(c >= 1 && c <= double(kMaxCount))) return 0;
    const int n = int(c);
    if (scaling) sy = (H + (n - 1) * oy) / (h * n);
    else if (!fixOverlay && n > 1) oy = (H - h * n) / (1 - n);
    // The rows must still climb.
    if (!(h * sy - oy > tol) && n > 1) return 0;
    return n;
}

void RoofPolygon::CreateRegLeftRighShingles(Polys& out, ShinglesPreset& preset, RoofShapes& shapes, double tol,
                                            RoofStatistic* statistic)
{
    if (!shapes.regular || !out.elem) return;
    CVolumes volumes(*out.elem, false, false);
    if (!CreateRoofVolume(volumes, preset, shapes, tol) || volumes.Count() != 1) return;

    const double* v = preset.m_values;
    const double drift = v[ShinglesPreset::DriftX];
    const bool scaling = (preset.m_flags & ShinglesPreset::Scaling) != 0;
    const bool L = isLeftOverHang(), R = isRightOverHang();
    const double w = shapes.regular->m_size.x;
    // A width of -1 stands for a missing end shape and makes ColumnLayout pass over the branches
    // that need it.
    const double wl = shapes.left ? shapes.left->m_size.x : -1;
    const double wr = shapes.right ? shapes.right->m_size.x : -1;
    DynamicArray<double> xs;
    double sx = 1, ox = v[ShinglesPreset::OverlayX];
    ColumnLayout(xs, sx, ox, boxWidth, w, wl, wr, L, R, drift, scaling, tol);
    double sy = 1, oy = v[ShinglesPreset::OverlayY];
    const int rows = RowLayout(sy, oy, boxHeight, shapes.regular->m_size.y, scaling,
                               (preset.m_flags & ShinglesPreset::OverlayYFix) != 0, tol);
    if (rows == 0) return;

    for (int j = 0; j < xs.m_count; ++j) {
        const Shape3D* shape = shapes.regular;
        int subtype = 0;
        if (j == 0 && L) {
            shape = shapes.left;
            subtype = 1;
        } else if (j == xs.m_count - 1 && R) {
            shape = shapes.right;
            subtype = 2;
        }
        // A free side without its own shape is laid with the regular one, but the statistic still
        // counts it under that side's subtype.
        if (!shape) shape = shapes.regular;
        if (!RoofShapes::HasGeometry(shape)) continue;
        const double ws = shape->m_size.x, hs = shape->m_size.y, ds = shape->m_size.z;
        for (int k = 0; k < rows; ++k) {
            double x = xs[j];
            if (drift != 0) x += RowShift(k, drift, sx * ws - ox);
            // The row step comes from the regular shape for the end columns too, so rows stay
            // level across the roof when end shapes differ in height.
            const double y = k * (shapes.regular->m_size.y * sy - oy);
            CSys<double> cs;
            frame.CalcPntCsToWorld(cs.origin, x, y, 0);
            cs.I = frame.I * (ws * sx);
            cs.J = frame.J * (hs * sy);
            cs.K = frame.K * ds;
            Polys mapped(*out.elem);
            CopyShingle(mapped, *shape);
            PlaceShingle(mapped, cs);
            bool cut = false;
            Polys result(*out.elem);
            if (ClipToSlab(result, cut, volumes, mapped, tol) && cut) {
                out.AddPolysNurbsUV(result, true, false, false);
                if (statistic) {
                    ++statistic->shingleCounts.m_array[subtype];
                    ++statistic->cutCounts.m_array[subtype];
                }
                continue;
            }
            // Reached when the boolean failed or reported no cut with pieces left. The shingle is
            // then taken whole or not at all, depending on whether its middle lies in the slab.
            const Vec3<double> centre = cs.origin + cs.I * 0.5 + cs.J * 0.5;
            if (!volumes.CalcPointInside(0, centre, 1e-10)) continue;
            out.AddPolysNurbsUV(mapped, true, false, false);
            if (statistic) ++statistic->shingleCounts.m_array[subtype];
        }
    }
}

bool RoofPolygon::ClipToSlab(Polys& result, bool& cut, CVolumes& volumes, const Polys& shingle, double tol)
{
    cut = false;
    DynamicArray<int> cutList;
    if (!volumes.BooleanRT_UV(result, &cutList, shingle, nullptr, RTBOOL_INT, tol)) return false;
    const CutEdg* slab = volumes.objs[0];
    // A cut may show up in the returned list or as edge points on the slab's own record, so either
    // one counts.
    const bool slabCut = cutList.m_count > 0 || (slab && slab->edgPnt0.m_count > 0);
    // Pieces through a point the boolean marked 0 are not kept.
    DynamicArray<int> keep;
    bool dropped = false;
    for (int p = 0; p < result.pols.Count(); ++p) {
        const Pol* pol = result.pols[p];
        if (!pol) continue;
        bool marked = false;
        for (int c = 0; c < pol->chain.m_count && !marked; ++c) {
            const int q = pol->chain[c];
            marked = q >= 0 && q < result.pnts.elemI.m_count && result.pnts.elemI[q] == 0;
        }
        if (marked) dropped = true;
        else keep.Add(p, result.pols.Count());
    }
    if (dropped) {
        Polys kept(*result.elem);
        result.ExportPolysUVslow(kept, keep);
        result.Reset();
        result.AddPolysNurbsUV(kept, true, false, false);
    }
    // The result also lists the slab's points; only those its pieces use go on.
    const Points<double> all = result.pnts;
    result.pnts = Points<double>();
    result.polTopo.Reset();
    result.RemapPnt(all);
    for (int i = 0; i < result.pnts.elemI.m_count; ++i) result.pnts.elemI.m_array[i] = -1;
    // A cut that leaves no pieces is reported as false, which sends the caller on to its test of
    // the shingle's middle.
    cut = slabCut && keep.m_count > 0;
    return true;
}
