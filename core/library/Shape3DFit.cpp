// Shape3D fitting: the partition into fixed intervals and gaps, destination intervals, the point
// mapping, freezing into a mesh, the nested-shape cache and the plain fitting with its dispatch.
#include <algorithm>
#include <new>

#include "core/library/Shape3D.h"

namespace {

// Windows, doors, fences and columns always cover the unit range of every axis.
bool CoversUnitRange(e_LibType t) { return t >= LIB_WINDOW && t <= LIB_COLUMN; }

// The fixed intervals each ordered, sorted by start and merged where they overlap or touch.
void SortedMerged(DynamicArray<Range<double>>& out, const DynamicArray<Range<double>>& in)
{
    out.m_count = 0;
    for (int k = 0; k < in.m_count; ++k) {
        Range<double> r = in.m_array[k];
        // Ends given in reverse order are swapped, since the merging below relies on start <= end.
        if (r.end < r.start) std::swap(r.start, r.end);
        // Insertion keeps this safe for values that do not compare (a NaN goes last).
        int at = out.m_count;
        while (at > 0 && r.start < out.m_array[at - 1].start) --at;
        out.Add(r, in.m_count);
        if (out.m_count != k + 1) return;
        // The Add above made room at the end; the tail moves up one place and r goes into the gap.
        for (int j = out.m_count - 1; j > at; --j) out.m_array[j] = out.m_array[j - 1];
        out.m_array[at] = r;
    }
    // Merges in place: n never passes k, so no unread entry is overwritten. The intervals 0 to
    // 0.2, 0.1 to 0.3 and 0.3 to 0.4 become the single interval 0 to 0.4.
    int n = 0;
    for (int k = 0; k < out.m_count; ++k) {
        if (n > 0 && out.m_array[k].start <= out.m_array[n - 1].end) {
            out.m_array[n - 1].end = std::max(out.m_array[n - 1].end, out.m_array[k].end);
            continue;
        }
        out.m_array[n++] = out.m_array[k];
    }
    out.m_count = n;
}

// The first interval of src holding v mapped onto its destination; v unchanged in none.
void MapCoordinate(const DynamicArray<Range<double>>& src, const DynamicArray<Range<double>>& dest, double& v)
{
    for (int k = 0; k < src.m_count; ++k) {
        const Range<double>& s = src.m_array[k];
        // Both ends belong to the interval, so a value on a shared border is taken by the earlier
        // one. Returning at the first hit also keeps a value already mapped from being mapped
        // again.
        if (s.start <= v && v <= s.end) {
            const Range<double>& d = dest.m_array[k];
            // Linear within the interval: 0.25 in 0.2 to 0.4, mapped onto 0.1 to 0.5, gives 0.1 +
            // 0.4 * 0.05 / 0.2 = 0.2. The division needs intervals of some length, which
            // CalculateSrcIntervals sees to by adding none that are empty.
            v = d.start + (d.end - d.start) * (v - s.start) / (s.end - s.start);
            return;
        }
    }
}

// Shapes without a name are never taken as the same file, so two unnamed ones are told apart by
// their address in FitNested.
bool SameFile(const Shape3D& a, const Shape3D& b)
{
    return a.m_id.name.Length() > 0 && a.m_id.type == b.m_id.type && a.m_id.folder == b.m_id.folder &&
           a.m_id.name == b.m_id.name;
}

}  // namespace

void Shape3D::CalculateSrcIntervals()
{
    // Worked out once and kept. A change to the intervals, the box or the type takes effect after
    // the lists of all three axes have been emptied.
    if (m_partition[0].m_count + m_partition[1].m_count + m_partition[2].m_count > 0) return;
    const bool box = m_box.IsValid();
    for (int a = 0; a < 3; ++a) {
        DynamicArray<Range<double>>& part = m_partition[a];
        DynamicArray<bool>& fixed = m_partitionFixed[a];
        part.m_count = 0;
        fixed.m_count = 0;
        double lo = box ? m_box.min[a] : 0, hi = box ? m_box.max[a] : 0;
        if (hi < lo) std::swap(lo, hi);
        if (CoversUnitRange(m_id.type)) {
            lo = std::min(lo, 0.0);
            hi = std::max(hi, 1.0);
        }
        DynamicArray<Range<double>> sorted;
        SortedMerged(sorted, m_intervals[a]);
        // Both lists grow together, as the flag at index k belongs to the interval at index k.
        auto append = [&](double s, double e, bool f) {
            part.Add(Range<double>{s, e}, 4);
            fixed.Add(f, 4);
        };
        for (int k = 0; k < sorted.m_count; ++k) {
            double f = sorted.m_array[k].start, g = sorted.m_array[k].end;
            // Intervals wholly outside the range are dropped, and so is one with a NaN end, for
            // which the comparison fails. The rest are clipped to the range, and those left
            // without length are dropped too.
            if (!(g >= lo && f <= hi)) continue;
            f = std::max(f, lo);
            g = std::min(g, hi);
            if (!(g > f)) continue;
            // The end of the partition so far; what lies between it and the next fixed interval
            // becomes a free one.
            const double p = part.m_count > 0 ? part.m_array[part.m_count - 1].end : lo;
            if (f > p) append(p, f, false);
            append(f, g, true);
        }
        const double p = part.m_count > 0 ? part.m_array[part.m_count - 1].end : lo;
        if (hi > p) append(p, hi, false);
        // Short of memory: no partition on this axis rather than flags out of step with it.
        if (fixed.m_count != part.m_count) {
            part.m_count = 0;
            fixed.m_count = 0;
        }
    }
}

// Lays the partition out for a new size, in fractions of that size. Fixed intervals keep their
// real length and free ones share the rest. With m_size 2, size 4 and 0 to 0.25 fixed, the fixed
// part is 0.5 long in both, so it becomes 0 to 0.125 and the free part 0.125 to 1.
void Shape3D::CalculateDestIntervals(AxisRanges& out, const Vec3<double>& size, const Range<double>* pivotRanges)
{
    CalculateSrcIntervals();
    const bool winDoor = m_id.type == LIB_WINDOW || m_id.type == LIB_DOOR;
    for (int a = 0; a < 3; ++a) {
        const DynamicArray<Range<double>>& part = m_partition[a];
        const DynamicArray<bool>& fixed = m_partitionFixed[a];
        // The source range from e to g is what has to fill the size, and the source value r is
        // what has to end up at 0. Intervals outside e to g are still laid out, at the same
        // scales.
        double e = 0, g = 1, r = 0;
        if (pivotRanges) {
            e = std::min(pivotRanges[a].start, pivotRanges[a].end);
            g = std::max(pivotRanges[a].start, pivotRanges[a].end);
            r = pivotRanges[a].start;
        } else if (a == 2 && winDoor) {
            e = -1;
            g = 0;
        }
        // The length of the fixed intervals inside e to g, as a fraction of the source size.
        double F = 0;
        for (int k = 0; k < part.m_count; ++k)
            if (fixed.m_array[k])
                F += std::max(0.0, std::min(g, part.m_array[k].end) - std::max(e, part.m_array[k].start));
        const double t = size[a];
        const double d = t != 0 ? m_size[a] * F / t : 0;
        // When the fixed parts are longer than the new size they are squeezed to fill it and the
        // free parts vanish. With m_size 2, F 0.5 and size 0.8, d is 1.25, l is 1, fixedScale is 2
        // and freeScale is 0.
        const double l = std::min(1.0, d);
        // With no fixed length inside e to g, fixed intervals outside it still keep their real
        // length through m_size / t.
        const double fixedScale = F != 0 ? l / F : (t != 0 ? m_size[a] / t : 0);
        const double m = (g - e) - F;
        const double freeScale = m != 0 ? (1 - l) / m : 0;

        DynamicArray<Range<double>>& dst = out[a];
        dst.m_count = 0;
        double at = 0;
        for (int k = 0; k < part.m_count; ++k) {
            const double len =
                (part.m_array[k].end - part.m_array[k].start) * (fixed.m_array[k] ? fixedScale : freeScale);
            dst.Add(Range<double>{at, at + len}, part.m_count);
            at = at + len;
        }
        // An empty list makes TransfPntsSrcDest leave this axis alone, where a shorter one would
        // pair intervals wrongly.
        if (dst.m_count != part.m_count) {
            dst.m_count = 0;
            continue;
        }
        for (int k = 0; k < part.m_count; ++k) {
            const Range<double>& s = part.m_array[k];
            if (!(s.start <= r && r <= s.end)) continue;
            const Range<double>& o = dst.m_array[k];
            // D is where r landed, and taking it off every interval brings r to 0. A door's Z
            // partition of -1 to 1 with nothing fixed is first laid out as 0 to 2; r = 0 lands at
            // 1, and the shift gives -1 to 1.
            const double D = o.start + (o.end - o.start) * (r - s.start) / (s.end - s.start);
            if (D != 0)
                for (int j = 0; j < dst.m_count; ++j) {
                    dst.m_array[j].start -= D;
                    dst.m_array[j].end -= D;
                }
            break;
        }
    }
}

// Maps each axis on its own. An axis whose two lists differ in length, or are empty, keeps its
// coordinates; so does a value that lies in none of the intervals.
void Shape3D::TransfPntsSrcDest(const AxisRanges& src, const AxisRanges& dest,
                                VectorArray<Vec3<double>, double>& points)
{
    for (int a = 0; a < 3; ++a) {
        if (src[a].m_count < 1 || dest[a].m_count != src[a].m_count) continue;
        for (int k = 0; k < points.m_count; ++k) MapCoordinate(src[a], dest[a], points.m_array[k][a]);
    }
}

// The form for one point needs two or more intervals on an axis before it maps that coordinate,
// while the form for arrays maps with one as well.
void Shape3D::TransfPntsSrcDest(const AxisRanges& src, const AxisRanges& dest, Vec3<double>& point)
{
    for (int a = 0; a < 3; ++a)
        if (src[a].m_count >= 2 && dest[a].m_count == src[a].m_count) MapCoordinate(src[a], dest[a], point[a]);
}

// Leaves out nested shapes whose m_loaded is not set; _TransfElement2P calls Freeze directly to
// have them tried too.
Interval1D Shape3D::FreezeShapePolys(Polys& out, const CSys<double>& frame, const AxisRanges& src,
                                     const AxisRanges& dest, int mode, const DynamicArray<int>* polygons,
                                     const DynamicArray<int>* instances)
{
    return Freeze(out, frame, src, dest, mode, polygons, instances, true);
}

// Adds the fitted mesh to out and then the nested shapes. A null list stands for all polygons or
// all instances, an empty list for none. The returned range counts the polygons of nested shapes
// as well.
Interval1D Shape3D::Freeze(Polys& out, const CSys<double>& frame, const AxisRanges& src, const AxisRanges& dest,
                           int mode, const DynamicArray<int>* polygons, const DynamicArray<int>* instances,
                           bool loadedOnly)
{
    const int first = out.pols.Count();
    {
        Polys part(*m_elements);
        if (polygons) {
            part.pnts.AddPnts(m_mesh.pnts, true);
            // The listed polygons' UVs go only into maps the copy has: one per map of the shape.
            for (int j = 0; j < m_mesh.uvMaps.Count(); ++j)
                if (const PolysUVMap* map = m_mesh.uvMaps.MapAt(j)) part.uvMaps.AddEmptyMap(map->name.Text(), 0);
            part.AddPolysEqualPntsUV(m_mesh, *polygons);
        } else {
            part.AddPolysNurbsUV(m_mesh, true, true, false);
        }
        // The intervals are in the shape's own fractions, so the points have to be mapped before
        // the frame turns them into placed coordinates. Working on a copy leaves m_mesh as it was
        // for the next fitting.
        TransfPntsSrcDest(src, dest, part.pnts.pos);
        part.TransfRightCStoPlatfCS(frame);
        out.AddPolysNurbsUV(part, true, true, false);
    }
    const int n = m_mesh.insts.Count();
    if (instances) {
        for (int k = 0; k < instances->m_count; ++k) {
            const int i = instances->m_array[k];
            if (i >= 0 && i < n && m_mesh.insts[i])
                FitNested(out, *m_mesh.insts[i], frame, src, dest, mode, loadedOnly);
        }
    } else {
        for (int i = 0; i < n; ++i)
            if (m_mesh.insts[i]) FitNested(out, *m_mesh.insts[i], frame, src, dest, mode, loadedOnly);
    }
    return Interval1D{first, out.pols.Count() - first};
}

void Shape3D::FitNested(Polys& out, const ShpInst& inst, const CSys<double>& frame, const AxisRanges& src,
                        const AxisRanges& dest, int mode, bool loadedOnly)
{
    Shape3D* nested = GetInstanceShapeBuffered(inst);
    if (!nested || (loadedOnly && !nested->m_loaded)) return;
    // A shape met again on its own fitting path would nest without end: it adds nothing.
    int depth = 0;
    // Climbs from this shape through the shapes now being fitted around it. If A holds B and B
    // holds A, then A is met again while B is fitted, is found on the path and is left out.
    for (const Shape3D* s = this; s; s = s->m_fitParent) {
        if (s == nested || SameFile(*s, *nested)) return;
        ++depth;
    }
    if (depth > kMaxNesting) return;
    // The instance belongs to this shape's mesh and is needed unchanged for later fittings, so a
    // copy is moved into place.
    ShpInst copy(inst);
    TransfShpInstPivotsCSys(src, dest, copy, frame);
    // The link holds just during this call. Nested shapes stay in the cache, and a link left
    // behind would put them on a path that has ended.
    nested->m_fitParent = this;
    nested->_TransfShpInstPolysOut(out, copy, mode);
    nested->m_fitParent = nullptr;
}

Shape3D* Shape3D::GetInstanceShapeBuffered(const ShpInst& inst)
{
    // Shapes loaded for nesting point at the buffer of the outermost shape, so a preset used at
    // several depths is loaded once. That outermost shape has to outlive them, since they keep a
    // plain pointer to its buffer.
    Container<Shape3D>& cache = m_bufferOwner ? *m_bufferOwner : m_buffer;
    for (int k = 0; k < cache.Count(); ++k)
        if (cache[k] && cache[k]->IsEqualPresetPath(inst)) return cache[k];
    Shape3D* s = new (std::nothrow) Shape3D(*m_elements, inst.type);
    if (!s) return nullptr;
    s->m_bufferOwner = &cache;
    // A shape that does not load stays cached as it is, so it is looked for once.
    s->LoadFile(m_root.Text(), inst.folder.Text(), inst.name.Text());
    if (!cache.Move(s, 8)) return nullptr;
    return s;
}

// Moves an instance from the fractions of this shape to placed coordinates. Elements keep their
// size and get a new origin and directions; other types are stretched with the shape around them.
void Shape3D::TransfShpInstPivotsCSys(const AxisRanges& src, const AxisRanges& dest, ShpInst& inst,
                                      const CSys<double>& frame)
{
    TransfPntsSrcDest(src, dest, inst.pivots);
    frame.CalcPntsCsToWorld(inst.pivots);
    CSys<double>& cs = inst.cs;
    if (inst.type == LIB_ELEMENT) {
        Vec3<double> o = cs.origin;
        TransfPntsSrcDest(src, dest, o);
        frame.CalcPntCsToWorld(cs.origin, o);
        for (Vec3<double>* axis : {&cs.I, &cs.J, &cs.K}) {
            Vec3<double> w;
            frame.CalcVectorCsToWorld(w, *axis);
            w.Normalize();
            *axis = w;
        }
    } else {
        // The origin and the three axis ends are mapped as points, so an axis that crosses fixed
        // and free intervals gets its true new length from their differences.
        VectorArray<Vec3<double>, double> p;
        p.Add(cs.origin, 4);
        p.Add(cs.origin + cs.I * inst.size.x, 4);
        p.Add(cs.origin + cs.J * inst.size.y, 4);
        p.Add(cs.origin + cs.K * inst.size.z, 4);
        if (p.m_count != 4) return;
        TransfPntsSrcDest(src, dest, p);
        frame.CalcPntsCsToWorld(p);
        cs.origin = p.m_array[0];
        cs.I = p.m_array[1] - p.m_array[0];
        cs.J = p.m_array[2] - p.m_array[0];
        cs.K = p.m_array[3] - p.m_array[0];
        // The size is read from the axis lengths, so this must come before they are normalized.
        // With unchanged intervals, a size of 0.5 along a frame axis of length 4 becomes 2.
        cs.CalcDim(inst.size);
        cs.I.Normalize();
        cs.J.Normalize();
        cs.K.Normalize();
    }
    inst.AllocBox();
}

void Shape3D::AddInstRecord(Polys& out, const CSys<double>& cs, const Vec3<double>& size,
                            const VectorArray<Vec3<double>, double>* pivots, const Vec4<double>* cornerAngles) const
{
    ShpInst* s =
        new (std::nothrow) ShpInst(cs, size, pivots, cornerAngles, m_id.type, m_id.folder.Text(), m_id.name.Text());
    // Move hands the record over to out; if it could not be allocated, no record is added and the
    // fitting goes on.
    if (s) out.insts.Move(s, 8);
}

// Modes 0 and 2 write polygons, mode 1 just an instance record, and mode 3 both; other values
// write nothing. Mode 2 passes 1 on to nested shapes, so these become records while this shape
// itself becomes polygons.
Interval1D Shape3D::_TransfShape(Polys& out, const CSys<double>& placement, const Vec3<double>& size, int mode)
{
    const int first = out.pols.Count();
    if (mode == 1 || mode == 3) AddInstRecord(out, placement, size, nullptr, nullptr);
    if (mode != 0 && mode != 2 && mode != 3) return Interval1D{first, 0};
    AxisRanges dest;
    CalculateDestIntervals(dest, size, nullptr);
    CSys<double> frame = placement;
    // The destination intervals are fractions of size, so the frame axes have to carry the size
    // for the points to come out at full length.
    frame.Scale2(size);
    return FreezeShapePolys(out, frame, m_partition, dest, mode == 2 ? 1 : mode, nullptr, nullptr);
}

Interval1D Shape3D::_TransfShpInstPolysOut(Polys& out, const ShpInst& inst, int mode)
{
    switch (inst.type) {
        case LIB_WINDOW:
        case LIB_DOOR:
            // The tolerance is 1e-5 as a single-precision number.
            return _TransfWinDoor(out, inst.cs, &inst.cornerAngles, inst.size, mode, double(1e-5f));
        case LIB_FENCE:
            return _TransfFence(out, inst.cs, inst.size, mode);
        case LIB_ELEMENT:
            if (inst.pivots.m_count == 1) return _TransfElement1P(out, inst.pivots.m_array[0], inst.cs, mode);
            if (inst.pivots.m_count == 2)
                return _TransfElement2P(out, inst.pivots.m_array[0], inst.pivots.m_array[1], inst.cs, mode);
            // Elements with three or more pivots have no fitting: nothing is added, and the range
            // is empty.
            if (inst.pivots.m_count > 2) return Interval1D{out.pols.Count(), 0};
            return _TransfShape(out, inst.cs, inst.size, mode);
        default:
            return _TransfShape(out, inst.cs, inst.size, mode);
    }
}

// Appends the outline and then maps the whole polyline, including points it held before the call.
// The result stays in fractions of size and is not placed.
void Shape3D::CalculatePolyLineInt(VectorArray<Vec3<double>, double>& polyline, const Vec3<double>& size)
{
    AxisRanges dest;
    CalculateDestIntervals(dest, size, nullptr);
    for (int k = 0; k < m_outline.m_count; ++k) polyline.Add(m_outline.m_array[k], m_outline.m_count);
    TransfPntsSrcDest(m_partition, dest, polyline);
}
