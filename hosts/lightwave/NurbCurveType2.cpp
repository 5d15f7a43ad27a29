// The 'CUR2' polygon type: its server functions, the curve read back from a polygon, the
// polyline cache and its change test.
#include "hosts/lightwave/NurbCurveType2.h"

#include <new>

#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwNurbsTags.h"
#include "hosts/lightwave/servmain.h"

namespace {
using CurveKey = HashKeySimple<LwPolygonHandle, unsigned long long>;
using CurvePair = Pair<CurveKey, NurbsCurvePolygonDesc>;

// The largest polyline built; a longer one (only a hostile tag asks for it) stays empty.
constexpr long long kMaxPolylinePoints = 1LL << 20;

// Puts the curve back to empty. The box and the bubble are unset with the segments, so no bounds
// of dropped segments stay behind.
void ClearCurve(NurbsCurve<float>& curve)
{
    curve.segs.ResetMem();
    curve.box.set = false;
    curve.bubble.Unset();
}

// The polyline's point count before it is made: 32 per knot interval and the end point.
long long PolylineCount(const NurbsCurve<float>& curve)
{
    long long n = 0;
    for (int k = 0; k < curve.segs.Count(); ++k) {
        BKnot<float> knot;
        curve.segs[k]->CalcKnot(knot);
        // A segment of n control points and degree p has n + p + 1 knots, which leaves n - p
        // intervals. With 4 points of degree 3 there are 8 knots, 8 - 6 - 1 = 1 interval and 32
        // points, or 33 with the end point. Intervals are counted by position, so repeated inner
        // knots count too.
        const long long spans = knot.m_count - 2LL * knot.degree - 1;
        if (spans > 0) n += spans * st_NurbCurveInstance2::kDivisions;
    }
    return n + 1;
}
}  // namespace

template <>
bool ScanPolygonNCUR2<float>(NurbsCurve<float>& curve, LwPolygonHandle polygon, LwPolygonTypeAccess* access)
{
    if (!access || !access->pointCount) return false;
    const long long count = access->pointCount(access->data, polygon);
    if (count < 2) return false;
    LwNurbsTags tags;
    if (!tags.Read(access, polygon, true)) return false;
    int S = 0;
    if (!tags.nurb.Int(S)) return false;
    if (S <= 0) {
        if (S == 0) ClearCurve(curve);
        return false;
    }
    // Every segment needs its count in 'NURB': no larger S can be read.
    bool ok = S <= tags.nurb.Left();
    // Index in the polygon of the segment's first point, since the segments' points stand one
    // after another. It is a long long so that base + n cannot overflow. In a polygon of 7 points
    // with two segments of 4, the second has base 4, and 4 + 4 > 7 refuses it.
    long long base = 0;
    for (int k = 0; ok && k < S; ++k) {
        int n = 0, p = 0;
        ok = tags.nurb.Int(n) && tags.nknt.Int(p) && n >= 1 && LwDegreeFits(p, n) && base + n <= count;
        BKnot<float> knot;
        knot.degree = p;
        // Relies on the short-circuit: n and p have passed the tests above before n + p + 1 is
        // formed, and the weights left are compared with n before memory for n points is reserved.
        ok = ok && LwReadKnots(tags.nknt, n + p + 1, knot) && n <= tags.nwgt.Left();
        if (!ok) break;
        VectorArray<Vec4<float>, float> pw;
        pw.ReAllocMem(n);
        for (int j = 0; ok && j < n; ++j) {
            float w = 0, xyz[3];
            ok = LwReadWeight(tags.nwgt, w) && LwPointPosition(access, polygon, base + j, count, xyz);
            // Stored in homogeneous form, the position times the weight: the point (2, 0, 1) with
            // weight 0.5 becomes (1, 0, 0.5, 0.5).
            if (ok) pw.Add(Vec4<float>(xyz[0] * w, xyz[1] * w, xyz[2] * w, w), n);
        }
        if (!ok) break;
        // The segment refuses non-finite control points and unsound knots by staying empty.
        auto* seg = new (std::nothrow) NurbsSegment<float>(pw, knot, nullptr);
        ok = seg && seg->pw.m_count == n;
        if (!ok) {
            delete seg;
            break;
        }
        base += n;
        // The curve takes the segment over here, so a refusal of a later segment drops this one
        // through ClearCurve and not by a delete in this loop.
        curve.MoveSegBB(seg, true, false, 8);
    }
    if (!ok) {
        ClearCurve(curve);
        return false;
    }
    return true;
}

// Empties the points and the checksum before it reads, so a polygon that is refused leaves an
// empty polyline and checksum 0. The answer of the read is not looked at, because a refused curve
// has no segments and the count below catches it. The checksum is folded from the stored control
// points, segment by segment, in the order in which IsValid walks the polygon.
void st_NurbCurveInstance2::DrawMesh(VectorArray<Vec3<float>, float>& points, unsigned& checksum,
                                     LwPolygonTypeAccess* access, LwPolygonHandle polygon)
{
    points.ReAlloc(0);
    checksum = 0;
    Points<float> pool;
    NurbsCurve<float> curve(pool);
    ScanPolygonNCUR2(curve, polygon, access);
    if (curve.segs.Count() == 0 || PolylineCount(curve) > kMaxPolylinePoints) return;
    // Joins left out, so only the last segment adds its end point.
    BaseSegment<float>::CalcSpanDivPoints(points, curve.segs, kDivisions, false, true);
    for (int k = 0; k < curve.segs.Count(); ++k) curve.segs[k]->WangSumF32_Pw(checksum);
}

// Empty points are the one sign for both a stale entry and a curve that gave no polyline, so such
// an entry is read again at every call, while a filled one is returned without a look at the
// polygon. Changes are noticed only through CheckAndMarkForRefresh.
const VectorArray<Vec3<float>, float>* st_NurbCurveInstance2::GetMesh(LwPolygonTypeAccess* access,
                                                                      LwPolygonHandle polygon)
{
    if (CurvePair* found = cache.FindP(CurveKey(polygon))) {
        if (found->second.points.m_count == 0) DrawMesh(found->second.points, found->second.checksum, access, polygon);
        return &found->second.points;
    }
    auto* entry = new (std::nothrow) CurvePair();
    if (!entry) return nullptr;
    entry->first = CurveKey(polygon);
    // On success the cache owns the entry, and the pointer is still used below to fill it in
    // place; on failure it is still this function's to delete.
    if (!cache.Move(entry, 1)) {
        delete entry;
        return nullptr;
    }
    DrawMesh(entry->second.points, entry->second.checksum, access, polygon);
    return &entry->second.points;
}

// Folds the polygon's present points and weights without building a curve and compares the sum
// with the stored one. The segment counts serve only to find the control points, and the knots
// take no part. Whatever cannot be read counts as changed.
bool st_NurbCurveInstance2::IsValid(const NurbsCurvePolygonDesc& desc, LwPolygonTypeAccess* access,
                                    LwPolygonHandle polygon)
{
    if (!access || !access->pointCount) return false;
    const long long count = access->pointCount(access->data, polygon);
    // A curve edited down to nothing must not keep its old drawing.
    if (count < 2) return desc.points.m_count == 0;
    LwNurbsTags tags;
    if (!tags.Read(access, polygon, false)) return false;
    int S = 0;
    if (!tags.nurb.Int(S)) return false;
    if (S == 0) return desc.points.m_count == 0;
    unsigned sum = 0;
    // A negative S skips the walk and leaves the sum at 0. That is also the checksum DrawMesh
    // leaves for such a polygon, so its empty entry counts as valid.
    if (S > 0) {
        if (S > tags.nurb.Left()) return false;
        long long base = 0;
        for (int k = 0; k < S; ++k) {
            int n = 0;
            if (!tags.nurb.Int(n) || n < 1 || base + n > count) return false;
            for (int j = 0; j < n; ++j) {
                float w = 0, xyz[3];
                if (!LwReadWeight(tags.nwgt, w) || !LwPointPosition(access, polygon, base + j, count, xyz))
                    return false;
                // The same float products the read stores, so both paths fold the same bits.
                Vec4<float>(xyz[0] * w, xyz[1] * w, xyz[2] * w, w).WangSumF32(sum);
            }
            base += n;
        }
    }
    return sum == desc.checksum;
}

// A stale entry is emptied and not removed: the next GetMesh finds its empty points and refills
// the same entry.
bool st_NurbCurveInstance2::CheckAndMarkForRefresh(LwPolygonTypeAccess* access, LwPolygonHandle polygon)
{
    CurvePair* found = cache.FindP(CurveKey(polygon));
    if (!found) return true;
    if (IsValid(found->second, access, polygon)) return false;
    found->second.points.ReAlloc(0);
    return true;
}

// ---- the server ----

int Activate_q_NurbCurveType2(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwAcceptActivation(version, kLwPolygonHandlerVersion, global, true)) return 1;
    auto* handler = static_cast<LwPolygonHandlerLocal*>(local);
    if (handler && handler->inst)
        *handler->inst = LwInstanceFuncs{&NurbCurveCreate, &NurbCurveDestroy, &NurbCurveCopy,
                                         &NurbCurveLoad,   &NurbCurveSave,    &NurbCurveDescribe};
    return 0;
}

// The record carries only the type's codes and its functions. The polylines belong to the instance
// that NurbCurve_Alloc makes, which is why NurbCurveCopy can assign one record to another as a
// whole.
void* NurbCurveCreate(void*, void*, const char**)
{
    auto* record = new (std::nothrow) LwPolygonHandler{};
    if (!record) return nullptr;
    record->type = kLwTypeCUR2;
    record->value = 4;
    record->display = &NurbCurve_Display;
    record->genMesh = &NurbCurve_GenMesh;
    record->tstMesh = &NurbCurve_TstMesh;
    record->alloc = &NurbCurve_Alloc;
    record->free = &NurbCurve_Free;
    record->update = &NurbCurve_Update;
    return record;
}

void NurbCurveDestroy(void* record) { delete static_cast<LwPolygonHandler*>(record); }

const char* NurbCurveCopy(void* to, void* from)
{
    if (to && from) *static_cast<LwPolygonHandler*>(to) = *static_cast<const LwPolygonHandler*>(from);
    return nullptr;
}

// The curve stands in the polygon's own points and tags, so the record has nothing of its own to
// load or save.
const char* NurbCurveLoad(void*, const LwLoadState*) { return nullptr; }
const char* NurbCurveSave(void*, const LwSaveState*) { return nullptr; }
const char* NurbCurveDescribe(void*) { return "Nurbs curve definition Plugin"; }

void* NurbCurve_Alloc(LwPolygonTypeAccess*) { return new (std::nothrow) st_NurbCurveInstance2(); }

void NurbCurve_Free(void* instance) { delete static_cast<st_NurbCurveInstance2*>(instance); }

void NurbCurve_Display(void* instance, LwPolygonHandle polygon, const LwPtypeWireDrawAccess* wire,
                       LwPolygonTypeAccess* access)
{
    if (!instance || !wire || !wire->moveTo || !wire->lineTo) return;
    const VectorArray<Vec3<float>, float>* points =
        static_cast<st_NurbCurveInstance2*>(instance)->GetMesh(access, polygon);
    if (!points || points->m_count == 0) return;
    for (int i = 0; i < points->m_count; ++i) {
        const Vec3<float>& q = points->m_array[i];
        const float xyz[3] = {q.x, q.y, q.z};
        if (i == 0) wire->moveTo(wire->data, xyz, 0);
        else wire->lineTo(wire->data, xyz, 0, 0);
    }
}

// Leaves the mesh record untouched, as the type is drawn only as lines by NurbCurve_Display.
int NurbCurve_GenMesh(void*, LwPolygonHandle, LwGPolMeshInfo*, LwPolygonTypeAccess*) { return 0; }

// The work is the marking, which makes the next display rebuild a changed polyline; the answer is
// 1 whatever the test found.
int NurbCurve_TstMesh(void* instance, LwPolygonHandle polygon, LwPolygonTypeAccess* access)
{
    if (instance) static_cast<st_NurbCurveInstance2*>(instance)->CheckAndMarkForRefresh(access, polygon);
    return 1;
}

int NurbCurve_Update(void*, int, int, LwPolygonTypeAccess*) { return 0; }
