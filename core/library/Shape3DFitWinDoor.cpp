// Shape3D fitting of windows and doors (frame ends cut to the opening's corner angles), fences
// (start piece, pattern repeats, end piece) and elements placed at one or two points.
#include <cmath>
#include <limits>

#include "core/library/Shape3D.h"

namespace {

// Lengths at or near this are treated as none, for the pattern, the fence ends and the distance of
// two pivots along an axis.
constexpr double kTol = 1e-10;

// The frame with its axes of unit length: an instance record keeps its size apart.
CSys<double> UnitAxes(CSys<double> cs)
{
    cs.I.Normalize();
    cs.J.Normalize();
    cs.K.Normalize();
    return cs;
}

// The pattern group lists: polygons, then instances, of the parts before, after, inside and
// spanning the pattern range.
enum : int { kBefore = 0, kAfter = 2, kInside = 4, kSpanning = 6 };

// Sorts the X range lo to hi against the pattern range, with t as slack at both borders. For a
// pattern from 0.2 to 0.8, a part from 0.2 to 0.5 is inside, one from 0 to 0.2 before, one from
// 0.8 to 1 after, and one from 0 to 0.5 spanning. The test for inside comes first and so wins for
// a small part that sits on a border.
int GroupOf(double lo, double hi, double start, double end, double t)
{
    if (lo > start - t && hi < end + t) return kInside;
    if (hi < start + t) return kBefore;
    if (lo > end - t) return kAfter;
    return kSpanning;
}

// The polygons from first on and the surfaces from firstSurf on after their points moved.
void RefreshMoved(Polys& mesh, int first, int firstSurf)
{
    for (int i = first; i < mesh.pols.Count(); ++i)
        if (Pol* p = mesh.pols[i]) {
            // The flat form and the boxes were made from the points before the corner cut moved
            // them. The bubble is taken from the box, so the box has to be set first.
            p->pol2D.ResetObj();
            if (p->chain.m_count > 0) {
                p->box.Set(mesh.pnts.pos, p->chain);
                p->bubble.SetBoxPersp(p->box);
            }
        }
    for (int i = firstSurf; i < mesh.surfs.Count(); ++i)
        if (mesh.surfs[i]) mesh.surfs[i]->RefreshPwBox();
}

}  // namespace

// ---- windows and doors ------------------------------------------------------------------------

Interval1D Shape3D::_TransfWinDoor(Polys& out, const CSys<double>& placement, const Vec4<double>* cornerAngles,
                                   const Vec3<double>& size, int mode, double tol)
{
    // The counts before anything is added mark where this window starts in out; the corner cut
    // must not move what was there already.
    const int first = out.pols.Count(), firstPnt = out.pnts.Count(), firstSurf = out.surfs.Count();
    if (mode == 1 || mode == 3) AddInstRecord(out, placement, size, nullptr, cornerAngles);
    if (mode == 0 || mode == 2 || mode == 3) {
        AxisRanges dest;
        CalculateDestIntervals(dest, size, nullptr);
        CSys<double> frame = placement;
        frame.Scale2(size);
        FreezeShapePolys(out, frame, m_partition, dest, mode == 2 ? 1 : mode, nullptr, nullptr);
    }
    // Works on the points just written, those of nested shapes included. In mode 1 just a record
    // was added, so there is nothing to move.
    AdjustCorners(out, firstPnt, placement, cornerAngles, size, tol);
    if (cornerAngles) RefreshMoved(out, first, firstSurf);
    return Interval1D{first, out.pols.Count() - first};
}

void Shape3D::AdjustCorners(Polys& mesh, int firstPnt, const CSys<double>& placement, const Vec4<double>* cornerAngles,
                            const Vec3<double>& size, double tol)
{
    if (!cornerAngles) return;
    CSys<double> frame = placement;
    frame.Scale2(size);
    const Vec3<double> o = frame.origin;
    // Side s starts at base[s] and faces outward[s], in the order bottom, right, top, left;
    // cornerAngles follows the same order. The base points need the scaled axes, the directions
    // the unscaled ones of placement.
    const Vec3<double> base[4] = {o, o + frame.I, o + frame.I + frame.J, o + frame.J};
    const Vec3<double> outward[4] = {placement.J * -1.0, placement.I, placement.J, placement.I * -1.0};
    const Vec3<double> z = placement.K;
    const double lowest = std::numeric_limits<double>::lowest();
    for (int s = 0; s < 4; ++s) {
        const double alpha = (*cornerAngles)[s];
        // An angle of 0 stands for a side that is not cut.
        if (alpha == 0) continue;
        const Vec3<double>& b = base[s];
        const Vec3<double>& u = outward[s];
        // The cut normal: Z turned towards u by half the angle.
        CSys<double> turn;
        turn.I = z;
        turn.J = u;
        turn.K = z.Cross(u);
        turn.origin = Vec3<double>(0, 0, 0);
        Vec3<double> v = z;
        // The sum comes to alpha / 2: for a right angle, (90 - 180) * 0.5 + 90 gives 45 degrees.
        turn.RotateVectorACW(v, (alpha - VEC_PI) * 0.5 + VEC_PI / 2);
        const double uu = u.Dot(u), uv = u.Dot(v);
        // The cut plane runs parallel to u here, so moving a point along u would never reach it,
        // and r below would divide by zero.
        if (uv == 0) continue;
        for (int k = firstPnt; k < mesh.pnts.pos.m_count; ++k) {
            Vec3<double>& p = mesh.pnts.pos.m_array[k];
            const Vec3<double> d = b - p;
            // How far the point lies inside the side, measured along u; it turns negative beyond
            // the side. Without a direction the lowest number makes every point count as beyond.
            const double g = uu != 0 ? d.Dot(u) / uu : lowest;
            // The way along u from the point to the cut plane through b. At a right angle, a point
            // on the side and 0.1 behind the opening gets r = 0.1 and moves outward by 0.1; one
            // 0.1 in front moves inward by as much.
            const double r = d.Dot(v) / uv;
            // On or beyond the side, or beyond the cut plane: along u onto the plane.
            if (tol > r || tol > g) p = p + u * r;
        }
    }
}

// ---- fences -----------------------------------------------------------------------------------

void Shape3D::SortPatternGroups(double tol)
{
    // Sorted once and kept: a new pattern range or mesh shows after m_groupsSorted has been
    // cleared. The tolerance of the first call holds until then.
    if (m_groupsSorted) return;
    for (DynamicArray<int>& g : m_groups) g.m_count = 0;
    const int n = m_mesh.pols.Count();
    if (n > 0) m_mesh.polTopo.AllocPntPolI();
    DynamicArray<int> all;
    for (int i = 0; i < n; ++i)
        if (m_mesh.pols[i]) all.Add(i, n);
    Container<DynamicArray<int>> groups;
    // Connected polygons are sorted as one group, so that a post or rail goes whole into one list
    // and is not torn apart between the repeats.
    m_mesh.CalculateConnectedGroups(groups, all);
    const VectorArray<Vec3<double>, double>& pos = m_mesh.pnts.pos;
    for (int g = 0; g < groups.Count(); ++g) {
        const DynamicArray<int>& group = *groups[g];
        // Starting values that any point replaces. A group without points keeps lo above hi, and
        // GroupOf then puts it inside the pattern.
        double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
        for (int k = 0; k < group.m_count; ++k) {
            const Pol& p = *m_mesh.pols[group.m_array[k]];
            for (int c = 0; c < p.chain.m_count; ++c) {
                const double x = pos.m_array[p.chain.m_array[c]].x;
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
        DynamicArray<int>& list = m_groups[GroupOf(lo, hi, m_patternStart, m_patternEnd, tol)];
        for (int k = 0; k < group.m_count; ++k) list.Add(group.m_array[k], group.m_count);
    }
    for (int i = 0; i < m_mesh.insts.Count(); ++i) {
        const ShpInst* inst = m_mesh.insts[i];
        if (!inst) continue;
        // The X range comes from the pivots if there are any, else from the world box, and with
        // neither from the origin as a single value.
        double lo, hi;
        if (inst->pivots.m_count > 0) {
            // Every pivot counts, also for instances of three or more.
            lo = hi = inst->pivots.m_array[0].x;
            for (int k = 1; k < inst->pivots.m_count; ++k) {
                lo = std::min(lo, inst->pivots.m_array[k].x);
                hi = std::max(hi, inst->pivots.m_array[k].x);
            }
        } else if (inst->boxWorld.IsValid()) {
            lo = inst->boxWorld.min.x;
            hi = inst->boxWorld.max.x;
        } else {
            lo = hi = inst->cs.origin.x;
        }
        // The lists come in pairs, so the instances of a part go one index after its polygons.
        m_groups[GroupOf(lo, hi, m_patternStart, m_patternEnd, tol) + 1].Add(i, 8);
    }
    m_groupsSorted = true;
}

// Finds how many pattern repeats suit the length and the factor that makes the pieces fill it.
// With m_size.x 4, a pattern from 0.25 to 0.75 and length 9, the ends are 1 each and a repeat 2.
// Then q is 3.5, n is 4, the total is 10 and k is 0.9, which gives 0.9 + 4 * 1.8 + 0.9 = 9.
void Shape3D::CalculateFenceParts(st_FenceParts& out, double length) const
{
    const double w = m_size.x, a = m_patternStart, b = m_patternEnd;
    const double l0 = a * w, l2 = (1 - b) * w, l1 = (b - a) * w;
    int n = 0;
    // A pattern of no length repeats nothing; a long fence of a short pattern at most the cap.
    if (l1 > kTol) {
        const double q = (length - l0 - l2) / l1;
        // A negative q means the fence is shorter than its two ends: it takes no repeat, and k
        // squeezes the ends. A NaN fails this test too and never reaches the conversion to int.
        if (q >= 0) {
            const double f = std::floor(0.5 + q);
            // Comparing as double before the conversion keeps a huge quotient from overflowing
            // int.
            n = f >= double(kMaxFenceRepeats) ? kMaxFenceRepeats : int(f);
        }
        // Without start and end parts a short fence still takes one squeezed repeat.
        if (n == 0 && !(l0 + l2 > kTol)) n = 1;
    }
    const double total = n * l1 + l0 + l2;
    double k = total != 0 ? length / total : 0;
    // A length that is not finite gives pieces of length 0, which _TransfFence then leaves out.
    if (!std::isfinite(k)) k = 0;
    out.n = n;
    out.k = k;
    out.start = l0 * k;
    out.repeat = n > 0 ? l1 * k : 0;
    out.end = l2 * k;
}

Interval1D Shape3D::_TransfFence(Polys& out, const CSys<double>& placement, const Vec3<double>& size, int mode)
{
    const int first = out.pols.Count();
    CSys<double> frame = placement;
    frame.Scale2(size);
    if (mode == 1 || mode == 3) AddInstRecord(out, placement, size, nullptr, nullptr);
    if (mode != 0 && mode != 2 && mode != 3) return Interval1D{first, 0};
    const int nested = mode == 2 ? 1 : mode;
    AxisRanges dest;
    CalculateDestIntervals(dest, size, nullptr);
    // The group lists have to be filled before the first FreezeShapePolys below reads them.
    SortPatternGroups(double(1e-5f));
    // Parts that cross a pattern border are fitted once over the whole length, as they cannot be
    // repeated.
    FreezeShapePolys(out, frame, m_partition, dest, nested, &m_groups[kSpanning], &m_groups[kSpanning + 1]);

    st_FenceParts parts;
    CalculateFenceParts(parts, size.x);
    const double a = m_patternStart, b = m_patternEnd;
    // Fits the slice lo to hi of the source into a stretch of the given length, starting at offset
    // along the fence. The unscaled placement.I serves for both, so they are real lengths and not
    // fractions of size.x.
    auto piece = [&](double offset, double length, double lo, double hi, int group) {
        CSys<double> pf = frame;
        pf.origin = placement.origin + placement.I * offset;
        pf.I = placement.I * length;
        // Passed as pivot ranges, these make the X slice fill the piece and bring lo to its start,
        // while Y and Z keep the range 0 to 1.
        const Range<double> slices[3] = {{lo, hi}, {0, 1}, {0, 1}};
        AxisRanges pd;
        CalculateDestIntervals(pd, Vec3<double>(length, size.y, size.z), slices);
        FreezeShapePolys(out, pf, m_partition, pd, nested, &m_groups[group], &m_groups[group + 1]);
    };
    // Room for every piece at once: the output grows by exact fits, which many pieces make slow.
    const long long pieces = parts.n + 2, pnts = pieces * m_mesh.pnts.Count() + out.pnts.Count();
    const long long pols = out.pols.Count() + m_groups[kBefore].m_count + m_groups[kAfter].m_count +
                           (long long)parts.n * m_groups[kInside].m_count;
    if (pnts < (1 << 30) && pols < (1 << 30)) {
        out.pnts.pos.ReAllocMem(int(pnts));
        out.pnts.elemI.ReAllocMem(int(pnts));
        out.pols.ReAllocMem(int(pols));
    }
    // An end without length is left out. In the example of 0.9 for the ends and 1.8 for the
    // repeat, the start piece lies at 0, the repeats at 0.9, 2.7, 4.5 and 6.3, and the end piece
    // at 8.1.
    if (parts.start != 0) piece(0, parts.start, std::min(0.0, a), std::max(0.0, a), kBefore);
    if (parts.end != 0)
        piece(parts.n * parts.repeat + parts.start, parts.end, std::min(1.0, b), std::max(1.0, b), kAfter);
    for (int j = 0; j < parts.n; ++j)
        piece(j * parts.repeat + parts.start, parts.repeat, std::min(a, b), std::max(a, b), kInside);
    return Interval1D{first, out.pols.Count() - first};
}

// ---- elements ---------------------------------------------------------------------------------

Interval1D Shape3D::_TransfElement1P(Polys& out, const Vec3<double>& point, const CSys<double>& placement, int mode)
{
    const int first = out.pols.Count();
    CSys<double> frame = placement;
    frame.origin = point;
    frame.Scale2(m_size);
    if (m_pivots.m_count > 0) {
        const Vec3<double>& q = m_pivots.m_array[0];
        // Moves the origin back so that the pivot falls on point. The axes already carry the size,
        // so the pivot's fractions multiply them directly: for point x 10, size 2 and pivot 0.5
        // the origin is at 9. The origin of placement plays no part.
        frame.origin = point - (frame.I * q.x + frame.J * q.y + frame.K * q.z);
    }
    if (mode == 1 || mode == 3) {
        VectorArray<Vec3<double>, double> pivots;
        pivots.Add(point, 1);
        // The record takes unit axes and the size apart, while the frame for the points needs the
        // size in its axes.
        AddInstRecord(out, UnitAxes(frame), m_size, &pivots, nullptr);
    }
    if (mode != 0 && mode != 2 && mode != 3) return Interval1D{first, 0};
    AxisRanges dest;
    CalculateDestIntervals(dest, m_size, nullptr);
    return FreezeShapePolys(out, frame, m_partition, dest, mode == 2 ? 1 : mode, nullptr, nullptr);
}

// Finds the size at which the two pivots, after fitting, lie as far apart as the two points. It
// sets X and Y one by one and leaves Z at the shape's own size; without exactly two pivots, size
// stays as passed in.
void Shape3D::CalculateDestDim2Pivots(Vec3<double>& size, const Vec3<double>& first, const Vec3<double>& second)
{
    if (m_pivots.m_count != 2) return;
    CalculateSrcIntervals();
    const Vec3<double>& q0 = m_pivots.m_array[0];
    const Vec3<double>& q1 = m_pivots.m_array[1];
    // D is a real distance, d the distance of the pivots in the shape's fractions.
    const double D = (second - first).Length(), d = (q0 - q1).Length();
    for (int a = 0; a < 2; ++a) {
        const double m = std::fabs(q0[a] - q1[a]);
        // Pivots level on this axis say nothing about its stretch, so the shape's own size stays;
        // m also divides nothing further down.
        if (m < kTol) {
            size[a] = m_size[a];
            continue;
        }
        const double target = D * m / d;
        const double lo = std::min(q0[a], q1[a]), hi = std::max(q0[a], q1[a]);
        // Lengths of the fixed and free intervals, each split into what lies between the pivots
        // and what lies outside them.
        double fixedIn = 0, fixedOut = 0, freeIn = 0, freeOut = 0;
        for (int k = 0; k < m_partition[a].m_count; ++k) {
            if (m_partitionFixed[a].m_array[k])
                m_partition[a].m_array[k].CalculatePivotsIntervals(fixedIn, fixedOut, lo, hi);
            else m_partition[a].m_array[k].CalculatePivotsIntervals(freeIn, freeOut, lo, hi);
        }
        // What the free intervals between the pivots must cover, after the fixed ones there have
        // taken their real length. Free intervals outside stretch at the same rate, which gives E.
        const double R = target - fixedIn * m_size[a];
        const double E = freeIn != 0 ? freeOut / freeIn * R : 0;
        // With m_size 2, pivots at 0.25 and 0.75, both outer quarters fixed and a target of 3, R
        // is 3 and E is 0. The size becomes 0.5 * 2 + 3 = 4: two ends of 0.5 and a middle of 3.
        size[a] = (fixedIn + fixedOut) * m_size[a] + R + E;
    }
    size.z = m_size.z;
}

Interval1D Shape3D::_TransfElement2P(Polys& out, const Vec3<double>& first, const Vec3<double>& second,
                                     const CSys<double>& placement, int mode)
{
    const int firstPol = out.pols.Count();
    // Placing at two points needs a shape with exactly two pivots; otherwise not even a record is
    // added.
    if (m_pivots.m_count != 2) return Interval1D{firstPol, 0};
    Vec3<double> size = m_size;
    CalculateDestDim2Pivots(size, first, second);
    AxisRanges dest;
    CalculateDestIntervals(dest, size, nullptr);
    VectorArray<Vec3<double>, double> q;
    q.Add(m_pivots.m_array[0], 2);
    q.Add(m_pivots.m_array[1], 2);
    if (q.m_count != 2) return Interval1D{firstPol, 0};
    // Fitting moves the pivots along with the intervals, so their places in the new size are
    // needed below and not the stored ones.
    TransfPntsSrcDest(m_partition, dest, q);
    // Pivots one above the other have no direction in the plane: no turn.
    double alpha = CSys<double>::World().AngleAcwVectorWorld(q.m_array[1] - q.m_array[0]);
    if (!(alpha >= 0)) alpha = 0;

    Vec3<double> z = placement.K, dir = second - first;
    z.Normalize();
    dir.Normalize();
    // Y is built to keep the handedness of placement; otherwise a mirrored element would come out
    // unmirrored.
    Vec3<double> y = placement.IsRight() ? z.Cross(dir) : dir.Cross(z);
    y.Normalize();
    CSys<double> g;
    g.I = dir;
    g.J = y;
    g.K = z;
    g.origin = first;
    g._RotateCSys(-alpha);
    // The axes are scaled after the turn, while they are still of unit length and square to each
    // other.
    g.Scale2(size);
    const Vec3<double>& q0 = q.m_array[0];
    // Puts the fitted first pivot on first. This needs the final axes, turned and scaled, so it
    // comes after both steps.
    g.origin = first - (g.I * q0.x + g.J * q0.y + g.K * q0.z);

    if (mode == 1 || mode == 3) {
        VectorArray<Vec3<double>, double> pivots;
        pivots.Add(first, 2);
        pivots.Add(second, 2);
        AddInstRecord(out, UnitAxes(g), size, &pivots, nullptr);
    }
    if (mode != 0 && mode != 2 && mode != 3) return Interval1D{firstPol, 0};
    // Passing false also fits nested shapes whose m_loaded is not set, unlike FreezeShapePolys.
    return Freeze(out, g, m_partition, dest, mode == 2 ? 1 : mode, nullptr, nullptr, false);
}
