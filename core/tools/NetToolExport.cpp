// NetTool's exports: the drawn chain as points, per-point values, end directions and offset
// points, in world, tool or work-UCS coordinates, for the owners' builds.
#include "core/scene/Ucs.h"
#include "core/sort/Compiler.h"
#include "core/tools/ContNetPnt.h"
#include "core/tools/NetTool.h"

#include <algorithm>
#include <new>

namespace {

using V3 = Vec3<double>;
using V3Array = VectorArray<V3, double>;

// The identity, or the tool frame's coordinates.
struct Frame {
    const CSys<double>* cs = nullptr;
    V3 Pnt(const V3& p) const
    {
        if (!cs) return p;
        V3 out;
        cs->CalcPntWorldToCs(out, p);
        return out;
    }
    V3 Vector(const V3& v) const
    {
        if (!cs) return v;
        V3 out;
        cs->CalcVectorWorldToCs(out, v);
        return out;
    }
};

bool IsSame(const V3& a, const V3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The value the handle's value tag reaches; 0 without one.
double ValueOf(const Hnd& h)
{
    double v = 0.0;
    return h.m_val.Value(v) ? v : 0.0;
}

}  // namespace

// How many positions the exports read: a loaded tool has its points before its refresh has made
// their handles, and a handle list is never read past its end.
static int ExportCount(const NetTool& t) { return std::min(t.PointCount(), t.m_pntHnds.Count()); }

// out := the four tangent handles; false unless there are exactly four, all of them enabled.
static bool TangentEnds(const NetTool& t, const CsHnd* (&out)[4])
{
    if (t.m_tanHnds.Count() != 4) return false;
    for (int i = 0; i < 4; ++i) {
        out[i] = t.m_tanHnds[i];
        if (!out[i] || !out[i]->m_enabled) return false;
    }
    return true;
}

// The positions (exact duplicates of the last appended dropped with their values), then the ends
// t1 - t0 and t3 - t2 when the four tangent handles are on.
static bool ExportPlain(const NetTool& t, const Frame& f, V3Array& points, DynamicArray<double>* values, V3Array* ends)
{
    const int n = ExportCount(t);
    if (!t.IsPhased() || n < 2) return false;
    bool any = false;
    V3 last(0, 0, 0);
    // The handles lie apart on the heap: each position is fetched some steps before it is read.
    constexpr int kAhead = 8;
    for (int i = 0; i < n; ++i) {
        if (i + kAhead < n)
            if (const Hnd* ahead = t.m_pntHnds[i + kAhead]) KALDO_PREFETCH(&ahead->m_pos);
        const Hnd* h = t.m_pntHnds[i];
        if (!h) continue;
        const V3 p = f.Pnt(h->m_pos);
        if (any && IsSame(p, last)) continue;
        points.Add(p, n);
        if (values) values->Add(ValueOf(*h), n);
        last = p;
        any = true;
    }
    const CsHnd* tan[4];
    if (ends && TangentEnds(t, tan)) {
        ends->Add(f.Vector(tan[1]->m_pos - tan[0]->m_pos), 2);
        ends->Add(f.Vector(tan[3]->m_pos - tan[2]->m_pos), 2);
    }
    return true;
}

bool NetTool::ExportChain(VectorArray<Vec3<double>, double>& points, DynamicArray<double>* values,
                          VectorArray<Vec3<double>, double>*, VectorArray<Vec3<double>, double>* ends) const
{
    return ExportPlain(*this, Frame{}, points, values, ends);
}

bool NetTool::ExportChainCS(VectorArray<Vec3<double>, double>& points, DynamicArray<double>* values,
                            VectorArray<Vec3<double>, double>*, VectorArray<Vec3<double>, double>* ends) const
{
    CSys<double> cs;
    if (!CalcToolCSys(cs)) return false;
    return ExportPlain(*this, Frame{&cs}, points, values, ends);
}

bool NetTool::ExportChainCS(VectorArray<Vec4<double>, double>& points,
                            SObject<VectorArray<Vec3<double>, double>>& ends) const
{
    const int n = ExportCount(*this);
    if (!IsPhased() || n < 2) return false;
    CSys<double> cs;
    if (!CalcToolCSys(cs)) return false;
    const Frame f{&cs};
    bool any = false;
    V3 last(0, 0, 0);
    for (int i = 0; i < n; ++i) {
        const Hnd* h = m_pntHnds[i];
        if (!h) continue;
        const V3 p = f.Pnt(h->m_pos);
        if (any && IsSame(p, last)) continue;
        // The fourth component carries nothing; it is written 0 so no reader sees an indefinite value.
        points.Add(Vec4<double>(p.x, p.y, p.z, 0.0), n);
        last = p;
        any = true;
    }
    const CsHnd* tan[4];
    if (!TangentEnds(*this, tan)) return true;
    V3Array* dirs = new (std::nothrow) V3Array();
    if (!dirs) return true;
    const Ucs* u = WorkUcsC();
    const Frame axes{u ? &u->m_csys : nullptr};
    // The second pair in reverse order: both directions point away from the chain.
    for (const V3& d : {tan[1]->m_pos - tan[0]->m_pos, tan[2]->m_pos - tan[3]->m_pos}) {
        V3 v = axes.Vector(d);
        v.Normalize();  // a zero direction stays zero
        dirs->Add(v, 2);
    }
    ends.SetObj(dirs);
    return true;
}

// Each handle moved by offset along its normal (tool coordinates: a zero normal counts as K); a
// handle on the previous handle's own place is dropped. With a non-zero offset and withEnds an open
// chain also gets its exact first and last positions.
static bool ExportOffset(const NetTool& t, const Frame& f, V3Array& points, DynamicArray<double>& values,
                         V3Array& normals, double offset, bool withEnds)
{
    const int n = ExportCount(t);
    if (!t.IsPhased() || n < 2) return false;
    const bool ends = offset != 0.0 && withEnds && t.LockedValue() == 0;
    auto normalOf = [&](const Hnd& h) {
        V3 nrm = f.Vector(h.CalcNorm());
        if (f.cs && nrm.x == 0.0 && nrm.y == 0.0 && nrm.z == 0.0) nrm = V3(0, 0, 1);
        return nrm;
    };
    auto exact = [&](const Hnd* h) {
        if (!h) return;
        points.Add(f.Pnt(h->m_pos), n + 2);
        values.Add(ValueOf(*h), n + 2);
        normals.Add(normalOf(*h), n + 2);
    };
    if (ends) exact(t.m_pntHnds[0]);
    bool any = false;
    V3 previous(0, 0, 0);
    for (int i = 0; i < n; ++i) {
        const Hnd* h = t.m_pntHnds[i];
        if (!h) continue;
        const V3 own = f.Pnt(h->m_pos);
        if (any && IsSame(own, previous)) continue;
        const V3 nrm = normalOf(*h);
        points.Add(offset != 0.0 ? own + nrm * offset : own, n + 2);
        values.Add(ValueOf(*h), n + 2);
        normals.Add(nrm, n + 2);
        previous = own;
        any = true;
    }
    if (ends) exact(t.m_pntHnds[n - 1]);
    return true;
}

bool NetTool::ExportChainOffset(VectorArray<Vec3<double>, double>& points, DynamicArray<double>& values,
                                VectorArray<Vec3<double>, double>& normals, double offset, bool withEnds) const
{
    return ExportOffset(*this, Frame{}, points, values, normals, offset, withEnds);
}

bool NetTool::ExportChainOffsetCS(VectorArray<Vec3<double>, double>& points, DynamicArray<double>& values,
                                  VectorArray<Vec3<double>, double>& normals, double offset, bool withEnds) const
{
    CSys<double> cs;
    if (!CalcToolCSys(cs)) return false;
    return ExportOffset(*this, Frame{&cs}, points, values, normals, offset, withEnds);
}
