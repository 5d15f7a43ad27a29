// Point deformations of the geometry object: scaling, jitter and the magnets. Host points are
// read from the input and moved one by one through the host.
#include "core/foundation/PlaneGeometry.h"
#include "core/foundation/RandClass.h"
#include "core/scene/GObj.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

namespace {

using V3 = Vec3<double>;

// min + u·(max − min) with u the generator's next value; max without a draw for an empty range.
double Between(double lo, double hi)
{
    // A reversed range counts as empty too: Between(5, 2) is 2. Since no number is drawn here,
    // whether a range is empty shifts every later value of the sequence.
    if (hi - lo <= 1e-10) return hi;
    return lo + Rand::ValT<double>() * (hi - lo);
}

V3 Between(const V3& lo, const V3& hi)
{
    // Three separate statements fix the order of the draws as x, y, z. As constructor arguments
    // their order would be unspecified, and one seed could give different results.
    const double x = Between(lo.x, hi.x);
    const double y = Between(lo.y, hi.y);
    const double z = Between(lo.z, hi.z);
    return V3(x, y, z);
}

V3 AlongCs(const CSys<double>& cs, const V3& v) { return cs.I * v.x + cs.J * v.y + cs.K * v.z; }

// The inverse of AlongCs only while I, J and K are unit vectors at right angles. Neither function
// adds the origin, so both suit offsets, not positions.
V3 InCs(const CSys<double>& cs, const V3& v) { return V3(v.Dot(cs.I), v.Dot(cs.J), v.Dot(cs.K)); }

}  // namespace

// Kind 0 stretches along the line from a to b, kind 1 scales about a in the x and y of cs, and
// kind 2 in z as well. For kinds 1 and 2, b plays no part.
void GObj::Scale(const Vec3<double>& a, const Vec3<double>& b, int kind, double factor, const CSys<double>& cs)
{
    if (kind < 0 || kind > 2) return;
    const V3 r = b - a;
    const double rr = r.Dot(r);
    // Kind 0 divides by rr, so coincident a and b would give no direction and a division by zero.
    if (kind == 0 && rr == 0) return;
    // A negative factor mirrors x and y but not z: with kind 2 and factor -2, local (1, 2, 3)
    // becomes (-2, -4, 6).
    const double fz = kind == 2 ? std::fabs(factor) : 1.0;
    for (int k = 0; k < m_elem.inPnts.m_count; ++k) {
        const V3 p = m_elem.inPnts.m_array[k];
        V3 q;
        if (kind == 0) {
            // t is the foot of p on the line as a fraction of a to b; only that part is scaled and
            // the sideways remainder is put back. With a = (0,0,0), b = (10,0,0), factor 2 and p =
            // (5,3,0), t is 0.5 and q is (10,3,0).
            const double t = (p - a).Dot(r) / rr;
            q = a + r * (factor * t) + (p - (a + r * t));
        } else {
            const V3 c = InCs(cs, p - a);
            q = a + AlongCs(cs, V3(factor * c.x, factor * c.y, fz * c.z));
        }
        m_elem.MovePnt(k, q);
    }
}

// Target 0 shifts each input point by itself; target 1 shifts, turns and scales each volume as one
// body about its pivot and reports the new pivots in centres. Any other target leaves the points
// alone.
void GObj::Jitter(int target, int fixed, Vec3<double>& moveMax, Vec3<double>& moveMin, Vec3<double>& rotMax,
                  Vec3<double>& rotMin, double scaleMax, double scaleMin, int pivot, int oneAxis, int scaleAxis,
                  int seed, const CSys<double>& cs, VectorArray<Vec3<double>, double>& centres)
{
    centres.m_count = 0;
    // The generator's state is shared, so seeding it here makes a run repeatable and also restarts
    // the sequence for whoever draws next. The cast through int64_t sign-extends a negative seed.
    Rand::m_lcr_value = uint64_t(int64_t(seed));
    const auto move = [&] { return fixed ? moveMax : Between(moveMin, moveMax); };
    if (target == 0) {
        for (int k = 0; k < m_elem.inPnts.m_count; ++k) {
            V3 q = m_elem.inPnts.m_array[k] + AlongCs(cs, move());
            m_elem.MovePnt(k, q);
        }
        return;
    }
    if (target != 1 || !m_volumes) return;
    for (int v = 0; v < m_volumes->objs.Count(); ++v) {
        Polys* vol = m_volumes->objs[v];
        // Skipped before any draw, so an empty volume uses up no random numbers. It adds no centre
        // either, hence an index in centres need not be the volume's index.
        if (vol == nullptr || vol->pnts.Count() == 0) continue;
        // Offset, angles and scale are drawn in this order for each volume; changing the order
        // changes the result of a given seed. With fixed set, the maxima are taken and nothing is
        // drawn.
        const V3 offset = move();
        const V3 angles = fixed ? rotMax : Between(rotMin, rotMax);
        const double s = fixed ? scaleMax : Between(scaleMin, scaleMax);

        // The pivot: the middle of the points' box in cs, in z its bottom, middle or top.
        V3 lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
        for (int k = 0; k < vol->pnts.Count(); ++k) {
            V3 c;
            cs.CalcPntWorldToCs(c, vol->pnts.pos.m_array[k]);
            lo = V3(std::fmin(lo.x, c.x), std::fmin(lo.y, c.y), std::fmin(lo.z, c.z));
            hi = V3(std::fmax(hi.x, c.x), std::fmax(hi.y, c.y), std::fmax(hi.z, c.z));
        }
        // With a box from z = 0 to z = 4, pivot 0 gives 0, pivot 2 gives 4 and any other value
        // gives 2.
        const double pz = pivot == 0 ? lo.z : pivot == 2 ? hi.z : 0.5 * (lo.z + hi.z);
        V3 pivotW;
        cs.CalcPntCsToWorld(pivotW, V3(0.5 * (lo.x + hi.x), 0.5 * (lo.y + hi.y), pz));

        CSys<double> R;
        cs._RotateCSysXYZ(R, angles);
        // Lengthening an axis of R scales the points along it, because their coordinates are
        // multiplied by these axes below. A scaleAxis outside 0 to 2 leaves the size unchanged.
        if (oneAxis) {
            if (scaleAxis == 0) R.I = R.I * s;
            else if (scaleAxis == 1) R.J = R.J * s;
            else if (scaleAxis == 2) R.K = R.K * s;
        } else {
            R.I = R.I * s;
            R.J = R.J * s;
            R.K = R.K * s;
        }
        const V3 newPivot = pivotW + AlongCs(cs, offset);
        centres.Add(newPivot, m_volumes->objs.Count());
        for (int k = 0; k < vol->pnts.Count(); ++k) {
            // Coordinates are taken about the old pivot on the unturned axes, then rebuilt about
            // the new pivot on the turned and scaled ones. All points of a volume share this
            // mapping, which keeps it in one piece.
            const V3 c = InCs(cs, vol->pnts.pos.m_array[k] - pivotW);
            V3 q = newPivot + R.I * c.x + R.J * c.y + R.K * c.z;
            // elemI leads from the volume's point to the host's point. Points beyond the table or
            // with a negative entry have no host point to move.
            const int host = k < vol->pnts.elemI.m_count ? vol->pnts.elemI.m_array[k] : -1;
            if (host >= 0) m_elem.MovePnt(host, q);
        }
    }
}

// Flattens points onto the plane through cs.origin across K, moving them along K, if they lie
// nearer to it than dist.
void GObj::Magnet(VectorArray<Vec3<double>, double>& moved, double dist, const CSys<double>& cs)
{
    moved.m_count = 0;
    const V3 z = cs.K;
    if (z.Dot(z) == 0) return;
    for (int k = 0; k < m_elem.inPnts.m_count; ++k) {
        const V3 p = m_elem.inPnts.m_array[k];
        const double h = std::fabs(ProjectionPntToLineNorm(p, cs.origin, z));
        // Written as a negated less-than so that a NaN distance is skipped as well. The limit
        // itself is outside: with dist 0 no point moves.
        if (!(h < dist)) continue;
        V3 q;
        // The lowest double is the intersection's sign for no hit; q must not be used then.
        if (intersectLinePlaneNorm(q, p, z, cs.origin, z) == std::numeric_limits<double>::lowest()) continue;
        m_elem.MovePnt(k, q);
        moved.Add(q, 16);
    }
}

// The magnet here is the plane that holds the line a to b and the direction K. It does not end at
// a or b: with K = (0,0,1), a = (0,0,0), b = (10,0,0) and dist 1, the point (20, 0.5, 3) still
// moves to (20, 0, 3).
void GObj::Magnet(VectorArray<Vec3<double>, double>& moved, const Vec3<double>& a, const Vec3<double>& b, double dist,
                  const CSys<double>& cs)
{
    moved.m_count = 0;
    V3 n = cs.K.Cross(b - a);
    // No plane is defined when a and b coincide or the line runs along K, as the cross product
    // then vanishes.
    if (n.Length() <= 1e-10 || !n.Normalize()) return;
    for (int k = 0; k < m_elem.inPnts.m_count; ++k) {
        const V3 p = m_elem.inPnts.m_array[k];
        if (!(std::fabs((p - a).Dot(n)) < dist)) continue;
        V3 q;
        if (intersectLinePlaneNorm(q, p, n, a, n) == std::numeric_limits<double>::lowest()) continue;
        m_elem.MovePnt(k, q);
        moved.Add(p, 16);
    }
}

// ---- booleans and slices through the volumes ----

namespace {

// On every axis each box's minimum less tol is not above the other's maximum.
bool BoxesOverlap(const BBox<double, false>& a, const BBox<double, false>& b, double tol)
{
    // One separated axis is enough to rule out contact. With tol 0.1, a maximum of 1 and a minimum
    // of 1.05 still overlap, since 0.95 is not above 1.
    for (int i = 0; i < 3; ++i)
        if (a.min[i] - tol > b.max[i] || b.min[i] - tol > a.max[i]) return false;
    return true;
}

bool HasNewPol(const Polys& m)
{
    for (int i = 0; i < m.pols.Count(); ++i)
        if (m.pols[i] != nullptr && m.pols[i]->elemI == -1) return true;
    return false;
}

}  // namespace

// Uses one volume of the set as the tool against the others. The volume is copied, emptied in its
// slot, and the boolean is run on the set; the host is changed only once that has succeeded.
void GObj::BoolVolumes(int vol, e_RTBOOL mode, int keepTool, double tol)
{
    if (vol < 0 || !m_volumes || vol >= m_volumes->objs.Count() || m_volumes->objs[vol] == nullptr) return;
    const AllocFailWatch watch;
    CutEdg& v = *m_volumes->objs[vol];
    Polys tool(v, false, nullptr);
    // This test must come before the Reset, while the volume still holds its faces and leaving
    // changes nothing.
    if (watch.Failed()) return;  // the tool is short: nothing is done
    v.Reset();
    m_volumes->RefreshBB(vol);

    Polys out(m_elem);
    DynamicArray<int> removeList;
    if (!m_volumes->BooleanRT_UV(out, &removeList, tool, nullptr, mode, tol) || watch.Failed()) {
        // Nothing is written: the host keeps the tool's faces and the volume gets them back.
        CutEdg* back = new (std::nothrow) CutEdg(tool, false, nullptr);
        if (back != nullptr) ReplaceInCont(m_volumes->objs.ArrayM(), m_volumes->objs.Count(), back, vol);
        m_volumes->RefreshBB(vol);
        return;
    }
    // From here the host is written: the tool's faces and the replaced ones go first, then the
    // results come in.
    tool.RemPolys();
    m_elem.Remove(removeList);
    if (out.pols.Count() > 0) m_elem.WritePolys(out.pols, out.uvMaps, nullptr);
    if (mode == RTBOOL_SUB && keepTool && tool.pols.Count() > 0) {
        // The tool's old host elements are gone by now, so its points and polygons are marked -1
        // to be added as new ones instead of referring to removed numbers.
        for (int k = 0; k < tool.pnts.elemI.m_count; ++k) tool.pnts.elemI.m_array[k] = -1;
        for (int i = 0; i < tool.pols.Count(); ++i)
            if (tool.pols[i] != nullptr) tool.pols[i]->elemI = -1;
        m_elem.WritePolys(tool.pols, tool.uvMaps, nullptr);
    }
}

void GObj::SliceWithPolygons(Polys& tool, double tol)
{
    if (tool.pols.Count() == 0 || !m_volumes) return;
    CutEdg cutter(tool, false, nullptr);
    BBox<double, false> toolBox;
    tool.CalcBox(toolBox);
    for (int j = 0; j < m_volumes->objs.Count(); ++j) {
        CutEdg* v = m_volumes->objs[j];
        const BBtree<Pol>* tree = m_volumes->Tree(j);
        if (v == nullptr || v->pols.Count() == 0 || tree == nullptr) continue;
        if (!BoxesOverlap(toolBox, tree->box, tol)) {
            // A volume out of the tool's reach is not cut, but polygons with element -1 have no
            // host element yet, so such a volume is still written.
            if (HasNewPol(*v)) m_elem.WritePolys(v->pols, v->uvMaps, nullptr);
            continue;
        }
        // The one cutter meets several volumes in turn, so both sides get fresh edge storage
        // before each cut.
        cutter.ReAllocEdgesMem();
        v->ReAllocEdgesMem();
        cutter.CUT_A_B(*v, *tree, tol);
        Polys split(m_elem);
        DynamicArray<int> replaced;
        // The cut is started from the cutter, but the pieces are taken from v. The polygons they
        // replace are listed in replaced and removed before the pieces are written.
        v->splitPolysUV(replaced, split, false, tol);
        v->RemPolys(replaced);
        if (split.pols.Count() > 0) m_elem.WritePolys(split.pols, split.uvMaps, nullptr);
    }
}

// Cuts the connected region around the picked polygon with all other polygons, then writes back
// every resulting part except the one under the pick.
void GObj::TrimPolygon(Wrap& wrap, const PolPick<double>& pick, double tol)
{
    const int start = pick.ItemI();
    if (start < 0 || start >= m_polys.pols.Count() || m_polys.pols[start] == nullptr) return;
    const int g = m_polys.pols[start]->elemI;
    const V3 at = pick.pos;

    // 1. The region connected to the picked polygon, and the rest.
    DynamicArray<int> conn, rest;
    m_polys.CalculateConnected_slow(conn, &rest, start);
    Polys regionMesh(m_elem), restMesh(m_elem);
    m_polys.ExportPolysUVslow(regionMesh, conn);
    m_polys.ExportPolysUVslow(restMesh, rest);

    // 2. The region cut by the rest and split; the region leaves the host.
    CutEdg region(regionMesh, false, nullptr);
    CutEdg others(restMesh, false, nullptr);
    BBtree<Pol> tree(others.pols);
    Polys result(m_elem);
    DynamicArray<int> split;
    if (others.pols.Count() > 0) region.CUT_A_B(others, tree, tol);
    region.splitPolysUV(split, result, true, tol);
    region.RemPolys();
    if (result.pols.Count() == 0) return;

    // 3. The result's parts.
    result.polTopo.Reset();
    // Both topologies are emptied and their tables built again for the split mesh before
    // explodeSplitPolys separates it into parts.
    result.surfTopo.Reset();
    result.polTopo.AllocPntPolI();
    result.surfTopo.AllocPntSurfI();
    result.surfTopo.AllocEdges();
    Container<Polys> parts;
    DynamicArray2D<int, 1, 1> freePnts;
    Container<DynamicArray<int>> edges;
    region.explodeSplitPolys(parts, freePnts, edges, result);

    // 4. The picked part is dropped, every other one written with the region's polygons it joins.
    DynamicArray<int> joined;
    for (int k = 0; k < parts.Count(); ++k) {
        Polys* part = parts[k];
        if (part == nullptr || part->pols.Count() == 0) continue;
        // The region's points the part uses (its points carry their numbers in the split mesh,
        // which begins with the region's).
        DynamicArray<int> used;
        const DynamicArray<int>& splitNum = part->pnts.remap;
        for (int i = 0; i < part->pols.Count(); ++i)
            if (const Pol* p = part->pols[i])
                for (int c = 0; c < p->chain.m_count; ++c) {
                    // This k is a point number and hides the part index k of the outer loop.
                    const int k = p->chain.m_array[c];
                    // Only points the region had before the cut pass: with 8 region points, split
                    // numbers 0 to 7 are kept, while 8 and above come from the cut.
                    if (k >= 0 && k < splitNum.m_count && splitNum[k] < region.pnts.Count()) used.Add(splitNum[k], 16);
                }
        joined.m_count = 0;
        if (used.m_count > 0) region.ExportConnectedPolys_cumulative(joined, used.m_array, used.m_count);

        bool drop = false;
        // A new picked polygon (no host element) is found by the position alone.
        if (g != -1)
            for (int i = 0; i < joined.m_count && !drop; ++i) {
                // The part is dropped if the picked polygon itself is among the region's polygons
                // joined to it.
                const int pi = joined.m_array[i];
                drop = pi >= 0 && pi < region.pols.Count() && region.pols[pi] && region.pols[pi]->elemI == g;
            }
        for (int i = 0; i < part->pols.Count() && !drop; ++i) {
            Pol* p = part->pols[i];
            // Otherwise only pieces of the picked polygon can decide, by containing the pick
            // position. With g at -1 the element number tells nothing, so every piece is tested.
            if (p == nullptr || (g != -1 && p->elemI != g)) continue;
            p->Alloc2d();
            drop = p->IsPntInsidePolygon(at, tol) && p->IsPntOnPolygonCS(at, tol);
        }
        if (drop) continue;
        if (joined.m_count > 0) m_elem.WritePolys(region.pols, region.uvMaps, &joined);
        m_elem.WriteMat(wrap);
        m_elem.WritePolys(part->pols, part->uvMaps, nullptr);
    }
}

namespace {

// The split mesh whole (whole true) or every connected part of it.
void WriteSplit(Elements& elem, CutEdg& vol, Polys& split, bool whole)
{
    if (split.pols.Count() == 0) return;
    if (whole) {
        elem.WritePolys(split.pols, split.uvMaps, nullptr);
        return;
    }
    Container<Polys> parts;
    DynamicArray2D<int, 1, 1> freePnts;
    Container<DynamicArray<int>> edges;
    vol.explodeSplitPolys(parts, freePnts, edges, split);
    for (int k = 0; k < parts.Count(); ++k)
        if (parts[k] != nullptr && parts[k]->pols.Count() > 0)
            elem.WritePolys(parts[k]->pols, parts[k]->uvMaps, nullptr);
}

}  // namespace

void GObj::SlicePolyLine(Curs& curs, int mode, double freezeErr, double tol)
{
    // A copy is frozen, so the caller's curves keep their form.
    Curs lines(curs);
    BBox<double, false> box;
    lines.CalcBox(box);
    lines.FreezeCurs(freezeErr);
    // Mode 1 writes each volume's split mesh in one go, any other nonzero mode part by part.
    if (mode == 0 || !m_volumes) return;
    for (int j = 0; j < m_volumes->objs.Count(); ++j) {
        CutEdg* v = m_volumes->objs[j];
        const BBtree<Pol>* tree = m_volumes->Tree(j);
        if (v == nullptr || tree == nullptr) continue;
        v->ReAllocEdgesMem();
        if (!BoxesOverlap(tree->box, box, tol)) continue;
        CUT_Polys_PolyLines(*v, *tree, lines, tol);
        Polys split(m_elem);
        DynamicArray<int> replaced;
        v->splitPolysUV(replaced, split, false, tol);
        v->RemPolys(replaced);
        WriteSplit(m_elem, *v, split, mode == 1);
    }
}

// Cuts the loops with the line p1 to p2, then each volume with a wall raised along K over that
// line. The loops are cut even when there are no volumes.
void GObj::Knife(const Vec3<double>& p1, const Vec3<double>& p2, Curs& loops, double tol, const CSys<double>& cs)
{
    Curs line(&m_elem);
    line.AddLine(p1, p2, -1, 1);
    AddCurs(loops, line, RTBOOL_CUT, cs, 0.0, tol, nullptr);
    if (!m_volumes) return;
    const V3 z = cs.K;
    V3 zu = z;
    if (!zu.Normalize()) zu = V3(0, 0, 0);
    for (int j = 0; j < m_volumes->objs.Count(); ++j) {
        CutEdg* v = m_volumes->objs[j];
        const BBtree<Pol>* tree = m_volumes->Tree(j);
        if (v == nullptr || tree == nullptr) continue;
        v->ReAllocEdgesMem();
        const BBox<double, false>& vb = tree->box;
        const V3 c = (vb.min + vb.max) * 0.5;
        // r is half the box diagonal and h the signed height of the box centre over the cs plane,
        // so a wall from h - r to h + r spans the box whichever way K points. A 2 by 2 by 1 box
        // standing on the plane has r = 1.5 and h = 0.5: the wall runs from -1 to 2.
        const double r = (vb.max - vb.min).Length() * 0.5;
        const double h = std::fabs(ProjectionPntToLineNorm(c, cs.origin, z)) * cs.CheckPlaneSide(c);
        V3 q1 = p1, q2 = p2;
        // Bringing both ends onto the cs plane first makes the wall's foot depend on h - r alone,
        // not on the heights of p1 and p2.
        intersectLinePlaneNorm(q1, p1, z, cs.origin, z);
        intersectLinePlaneNorm(q2, p2, z, cs.origin, z);
        q1 = q1 + zu * (h - r);
        q2 = q2 + zu * (h - r);
        Curs wallLine(&m_elem);
        wallLine.AddLine(q1, q2, -1, 1);
        GObj work(m_elem);
        work.extrudeCurs_Polys(wallLine, 1.0, z * (2 * r));
        if (work.m_polys.pols.Count() == 0) continue;
        CutEdg wall(work.m_polys, false, nullptr);
        BBox<double, false> wb;
        wall.CalcBox(wb);
        // The wall is only as long as the line, so it can miss a volume; that volume is left as it
        // is.
        if (!BoxesOverlap(wb, vb, tol)) continue;
        wall.CUT_A_B(*v, *tree, tol);
        Polys split(m_elem);
        DynamicArray<int> replaced;
        v->splitPolysUV(replaced, split, false, tol);
        v->RemPolys(replaced);
        WriteSplit(m_elem, *v, split, true);
    }
}
