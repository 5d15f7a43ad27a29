// The 'WSUR' polygon type: its server functions, the surface read back from a polygon into a
// mesh, the mesh cache and its change test.
#include "hosts/lightwave/NurbSurfaceType.h"

#include <new>

#include "core/mesh/MeshCheck.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/sort/Compiler.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwNurbsTags.h"
#include "hosts/lightwave/servmain.h"

// Draws and meshes a surface kept in a polygon's points and its count, knot and weight tags. The
// display and the mesh callback both go through GetMesh, which builds a mesh only when the
// polygon's cache entry has none. The test callback folds the polygon's points and weights again
// and drops the mesh when the sum differs from the stored one, so an edit shows only after that
// test has run. The build and the test must walk the points in the same order and form the same
// products, or unchanged surfaces would be rebuilt after each test.
static_assert(sizeof(Vec3<float>) == 3 * sizeof(float), "the host reads points and normals as float triples");

namespace {
using SurfKey = HashKeySimple<LwPolygonHandle, unsigned long long>;
using SurfPair = Pair<SurfKey, NurbsSurfacePolygonDesc>;

// Loaded by the first mesh built in this module load, whatever the answer: without an options
// file every display would try again.
bool options_loaded = false;

constexpr int kMinDivisions = 1;
constexpr int kMaxDivisions = 64;

// 'CHCK' when present: its integer must be the point count.
bool CheckCountMatches(LwPolygonTypeAccess* access, LwPolygonHandle polygon, long long count, bool required)
{
    LwChunkCursor check;
    // A missing tag is told apart from one that does not match. AllocMesh accepts a polygon
    // without it, while IsValid does not, so the mesh of such a polygon is built but dropped again
    // at its next test.
    if (!access->tag || !access->tag(access->data, polygon, kLwTagCHCK)) return !required;
    if (!check.Read(access, polygon, kLwTagCHCK, kLwTagCHCK)) return false;
    int n = 0;
    return check.Int(n) && n == count;
}

// Kind 1: the boundary curves, folded into the checksum curve by curve. False resets.
bool ReadFace(LwNurbsTags& tags, LwPolygonTypeAccess* access, LwPolygonHandle polygon, long long count,
              Points<float>& pool, Container<NurbsCurve<float>>& curves, unsigned& checksum)
{
    int C = 0;
    // Each curve needs at least its own segment count in the tag, so a larger C could not be read.
    // This is tested before any curve is allocated.
    if (!tags.nurb.Int(C) || C < 1 || C > tags.nurb.Left()) return false;
    // Runs on through all curves and is not reset between them: if the first curve has segments of
    // 4 and 3 points, it takes the points 0 to 6 and the second curve starts at 7.
    long long index = 0;
    for (int c = 0; c < C; ++c) {
        int S = 0;
        if (!tags.nurb.Int(S) || S < 1 || S > tags.nurb.Left()) return false;
        auto* curve = new (std::nothrow) NurbsCurve<float>(pool);
        // Handed to the list before its segments are read, so a refusal further down leaves the
        // half-read curve to the list and not to this loop.
        if (!curve || !curves.Move(curve, 8)) return false;
        for (int s = 0; s < S; ++s) {
            int n = 0;
            // n is held against the points and the weights left before it sets the size of an
            // allocation.
            if (!tags.nurb.Int(n) || n < 1 || index + n > count || n > tags.nwgt.Left()) return false;
            BKnot<float> knot;
            if (!LwReadDirection(tags.nknt, n, knot)) return false;
            VectorArray<Vec4<float>, float> pw;
            pw.ReAllocMem(n);
            for (int j = 0; j < n; ++j, ++index) {
                float w = 0, xyz[3];
                if (!LwReadWeight(tags.nwgt, w) || !LwPointPosition(access, polygon, index, count, xyz)) return false;
                pw.Add(Vec4<float>(xyz[0] * w, xyz[1] * w, xyz[2] * w, w), n);
            }
            auto* seg = new (std::nothrow) NurbsSegment<float>(pw, knot, nullptr);
            if (!seg || seg->pw.m_count != n) {
                delete seg;
                return false;
            }
            seg->RefreshClosed();
            curve->MoveSegBB(seg, true, false, 8);
        }
        for (int s = 0; s < curve->segs.Count(); ++s) curve->segs[s]->WangSumF32_Pw(checksum);
    }
    return true;
}

// Any other kind: the control net, row by row. False resets.
bool ReadNet(LwNurbsTags& tags, LwPolygonTypeAccess* access, LwPolygonHandle polygon, long long count,
             NurbsSurface<float>& surface, unsigned& checksum)
{
    int U = 0, V = 0;
    if (!tags.nurb.Int(U) || !tags.nurb.Int(V) || U < 1 || V < 1) return false;
    // Widened before the multiplication: with U and V both 65536 the product is 4294967296, which
    // does not fit an int and could slip past the comparison below.
    const long long points = static_cast<long long>(U) * V;
    if (points > count || points > tags.nwgt.Left()) return false;
    if (!LwReadDirection(tags.nknt, U, surface.knotU) || !LwReadDirection(tags.nknt, V, surface.knotV)) return false;
    if (!surface.Pw.Alloc(U, V) || !surface.pntIdx.Alloc(U, V)) return false;
    // The pool stays empty for a net, whose control points are held in Pw, so no entry may keep an
    // index into it.
    surface.pntIdx.Set(-1);
    for (int i = 0; i < U; ++i)
        for (int j = 0; j < V; ++j) {
            float w = 0, xyz[3];
            // V runs fastest: with V = 4, row 2 and column 1 take the polygon's point 2 x 4 + 1 =
            // 9. The weights have no index and come in the same order from their cursor.
            if (!LwReadWeight(tags.nwgt, w) ||
                !LwPointPosition(access, polygon, static_cast<long long>(i) * V + j, count, xyz))
                return false;
            surface.Pw.rows[i][j] = Vec4<float>(xyz[0] * w, xyz[1] * w, xyz[2] * w, w);
            // The box takes the point itself and not the stored product: (4, 0, 2) with weight 0.5
            // is kept in Pw as (2, 0, 1, 0.5), which is another place in space.
            const Vec3<float> p(xyz[0], xyz[1], xyz[2]);
            // The first point replaces whatever the box held, so that only the net's own points
            // widen it.
            if (i == 0 && j == 0) surface.box.Set2Pnt(p, p);
            else surface.box.AddPnt(p);
        }
    surface.WangSumF32(checksum);
    return true;
}
}  // namespace

// The user's setting, or 8 without an options record, held to 1 to 64: a setting of 0 gives 1 and
// 100 gives 64. GetMesh loads the options before it builds, so the first mesh already uses the
// saved setting.
int NurbSurfaceDivisions()
{
    const int d = options ? options->nurbsDivisions : 8;
    return d < kMinDivisions ? kMinDivisions : (d > kMaxDivisions ? kMaxDivisions : d);
}

// Builds a face from boundary curves for kind 1 and a surface from a control net for any other
// kind. A return before the kind is known leaves the mesh as GetMesh allocated it, and a refusal
// by either reader resets it. There is no error answer: the caller gets the mesh object in both
// cases.
void st_NurbSurfaceInstance::AllocMesh(NurbsFreeze<float>* mesh, unsigned& checksum, LwPolygonTypeAccess* access,
                                       LwPolygonHandle polygon)
{
    if (!mesh || !access || !access->pointCount) return;
    const long long count = access->pointCount(access->data, polygon);
    LwNurbsTags tags;
    if (!tags.Read(access, polygon, true)) return;
    if (!CheckCountMatches(access, polygon, count, false)) return;
    int kind = 0;
    if (!tags.nurb.Int(kind)) return;
    // Both readers fold on from this value, so it must start at 0, as the sum in IsValid does.
    checksum = 0;
    const int divisions = NurbSurfaceDivisions();
    if (kind == 1) {
        // Declared before the curves that are built on it, so it is destroyed after them.
        Points<float> pool;
        Container<NurbsCurve<float>> curves;
        if (!ReadFace(tags, access, polygon, count, pool, curves, checksum)) {
            mesh->Reset();
            return;
        }
        mesh->AllocFSurf(curves, divisions, true, true);
        return;
    }
    Points<float> pool;
    NurbsSurface<float> surface(pool);
    if (!ReadNet(tags, access, polygon, count, surface, checksum)) {
        mesh->Reset();
        return;
    }
    mesh->AllocNSurf(surface, divisions, true);
}

// Returns the entry's mesh as it is, without testing the polygon. A mesh left without content by a
// refused read is kept too, so that polygon is not read again until CheckAndMarkForRefresh drops
// the mesh. Null means that memory was short.
NurbsFreeze<float>* st_NurbSurfaceInstance::GetMesh(LwPolygonTypeAccess* access, LwPolygonHandle polygon)
{
    if (!options_loaded) {
        LoadOptions(options, g_opt);
        options_loaded = true;
    }
    SurfPair* entry = cache.FindP(SurfKey(polygon));
    if (!entry) {
        entry = new (std::nothrow) SurfPair();
        if (!entry) return nullptr;
        entry->first = SurfKey(polygon);
        // Until the cache accepts the entry it belongs to this function, which must delete it on
        // refusal; afterwards it is filled in place.
        if (!cache.Move(entry, 1)) {
            delete entry;
            return nullptr;
        }
    }
    if (entry->second.mesh) return entry->second.mesh.Obj();
    entry->second.checksum = 0;
    // A null mesh needs no branch here: AllocMesh returns at once for it, the check below is
    // skipped and the caller gets the null.
    NurbsFreeze<float>* mesh = entry->second.mesh.Alloc();
    AllocMesh(mesh, entry->second.checksum, access, polygon);
    if (mesh) KALDO_ASSERT_VALID(CheckFreeze, *mesh);
    return mesh;
}

// Walks the counts as the build does but allocates no curves or net and leaves the knots out of
// the sum. Anything that cannot be read counts as changed, which costs no more than a rebuild.
bool st_NurbSurfaceInstance::IsValid(const NurbsSurfacePolygonDesc& desc, LwPolygonTypeAccess* access,
                                     LwPolygonHandle polygon)
{
    if (!access || !access->pointCount) return false;
    const long long count = access->pointCount(access->data, polygon);
    LwNurbsTags tags;
    if (!tags.Read(access, polygon, false)) return false;
    if (!CheckCountMatches(access, polygon, count, true)) return false;
    int kind = 0;
    if (!tags.nurb.Int(kind)) return false;
    unsigned sum = 0;
    // Takes the next weight from the tag's cursor and pairs it with the point at index, so the
    // calls must follow the order in which the weights were stored; one call left out would pair
    // all later points with the wrong weights.
    auto fold = [&](long long index) {
        float w = 0, xyz[3];
        if (!LwReadWeight(tags.nwgt, w) || !LwPointPosition(access, polygon, index, count, xyz)) return false;
        // The same float products the read stores, so both paths fold the same bits.
        Vec4<float>(xyz[0] * w, xyz[1] * w, xyz[2] * w, w).WangSumF32(sum);
        return true;
    };
    if (kind == 1) {
        int C = 0;
        if (!tags.nurb.Int(C) || C < 1 || C > tags.nurb.Left()) return false;
        long long index = 0;
        for (int c = 0; c < C; ++c) {
            int S = 0;
            if (!tags.nurb.Int(S) || S < 1 || S > tags.nurb.Left()) return false;
            for (int s = 0; s < S; ++s) {
                int n = 0;
                if (!tags.nurb.Int(n) || n < 1 || index + n > count) return false;
                for (int j = 0; j < n; ++j, ++index)
                    if (!fold(index)) return false;
            }
        }
    } else {
        int U = 0, V = 0;
        if (!tags.nurb.Int(U) || !tags.nurb.Int(V) || U < 1 || V < 1) return false;
        if (static_cast<long long>(U) * V > count) return false;
        for (int i = 0; i < U; ++i)
            for (int j = 0; j < V; ++j)
                if (!fold(static_cast<long long>(i) * V + j)) return false;
    }
    return sum == desc.checksum;
}

// Only the mesh is dropped and the entry stays, to be refilled by the next GetMesh, which also
// sets the checksum back to 0. An entry without a mesh is reported stale without a look at the
// polygon.
bool st_NurbSurfaceInstance::CheckAndMarkForRefresh(LwPolygonTypeAccess* access, LwPolygonHandle polygon)
{
    SurfPair* entry = cache.FindP(SurfKey(polygon));
    if (!entry) return true;
    if (entry->second.mesh && IsValid(entry->second, access, polygon)) return false;
    entry->second.mesh.ResetObj();
    return true;
}

// ---- the server ----

int Activate_q_NurbSurfaceType(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwAcceptActivation(version, kLwPolygonHandlerVersion, global, true)) return 1;
    auto* handler = static_cast<LwPolygonHandlerLocal*>(local);
    if (handler && handler->inst)
        *handler->inst = LwInstanceFuncs{&NurbSurfaceCreate, &NurbSurfaceDestroy, &NurbSurfaceCopy,
                                         &NurbSurfaceLoad,   &NurbSurfaceSave,    &NurbSurfaceDescribe};
    return 0;
}

// The record holds no surface data. The meshes live in the cache of the instance from
// NurbSurface_Alloc and go with it in NurbSurface_Free.
void* NurbSurfaceCreate(void*, void*, const char**)
{
    auto* record = new (std::nothrow) LwPolygonHandler{};
    if (!record) return nullptr;
    record->type = kLwTypeWSUR;
    record->value = 1;
    record->display = &NurbSurface_Display;
    record->genMesh = &NurbSurface_GenMesh;
    record->tstMesh = &NurbSurface_TstMesh;
    record->alloc = &NurbSurface_Alloc;
    record->free = &NurbSurface_Free;
    record->update = &NurbSurface_Update;
    return record;
}

void NurbSurfaceDestroy(void* record) { delete static_cast<LwPolygonHandler*>(record); }

const char* NurbSurfaceCopy(void* to, void* from)
{
    if (to && from) *static_cast<LwPolygonHandler*>(to) = *static_cast<const LwPolygonHandler*>(from);
    return nullptr;
}

const char* NurbSurfaceLoad(void*, const LwLoadState*) { return nullptr; }
const char* NurbSurfaceSave(void*, const LwSaveState*) { return nullptr; }
const char* NurbSurfaceDescribe(void*) { return "Nurbs surface definition Plugin"; }

void* NurbSurface_Alloc(LwPolygonTypeAccess*) { return new (std::nothrow) st_NurbSurfaceInstance(); }

void NurbSurface_Free(void* instance) { delete static_cast<st_NurbSurfaceInstance*>(instance); }

void NurbSurface_Display(void* instance, LwPolygonHandle polygon, const LwPtypeWireDrawAccess* wire,
                         LwPolygonTypeAccess* access)
{
    if (!instance || !wire || !wire->moveTo || !wire->lineTo) return;
    const NurbsFreeze<float>* mesh = static_cast<st_NurbSurfaceInstance*>(instance)->GetMesh(access, polygon);
    if (!mesh) return;
    auto at = [](const Vec3<float>& q, float xyz[3]) {
        xyz[0] = q.x;
        xyz[1] = q.y;
        xyz[2] = q.z;
    };
    float xyz[3];
    for (int l = 0; l < mesh->loops.Count(); ++l) {
        const DynamicArray<int>& loop = *mesh->loops[l];
        for (int k = 0; k < loop.m_count; ++k) {
            // A loop holds indexes into the mesh's points, while the iso lines further down hold
            // their own points. No line is drawn from the last index back to the first, so a loop
            // looks closed only when its list ends on its first point.
            const int i = loop.m_array[k];
            KALDO_ASSERT(i >= 0 && i < mesh->points.m_count, "a loop indexes the mesh's own points");
            at(mesh->points.m_array[i], xyz);
            if (k == 0) wire->moveTo(wire->data, xyz, 0);
            else wire->lineTo(wire->data, xyz, 0, 0);
        }
    }
    for (int l = 0; l < mesh->isoLines.Count(); ++l) {
        const VectorArray<Vec3<float>, float>& line = *mesh->isoLines[l];
        for (int k = 0; k < line.m_count; ++k) {
            at(line.m_array[k], xyz);
            // Iso lines start with line style 1 and the loops above with 0, which sets the two
            // apart on screen.
            if (k == 0) wire->moveTo(wire->data, xyz, 1);
            else wire->lineTo(wire->data, xyz, 0, 0);
        }
    }
}

// Clears the record before anything can fail, so every early return after that leaves the host a
// record without polygons. The return value is 0 with or without a mesh; only the record tells.
int NurbSurface_GenMesh(void* instance, LwPolygonHandle polygon, LwGPolMeshInfo* info, LwPolygonTypeAccess* access)
{
    if (!info) return 0;
    *info = LwGPolMeshInfo{};
    if (!instance) return 0;
    const NurbsFreeze<float>* mesh = static_cast<st_NurbSurfaceInstance*>(instance)->GetMesh(access, polygon);
    // The polygon size is tested for 0 before it divides. The index list is flat: 12 indexes with
    // size 3 are 4 polygons, while a list shorter than one polygon gives 0 and nothing is handed
    // out.
    if (!mesh || mesh->polSize == 0 || mesh->polygons.m_count / mesh->polSize == 0) return 0;
    info->pntsPerPol = mesh->polSize;
    info->pntCount = mesh->points.m_count;
    info->polCount = mesh->polygons.m_count / mesh->polSize;
    info->flags = 0;
    // The host gets pointers into the cached mesh and no copies, so they hold only until
    // CheckAndMarkForRefresh drops the mesh or the instance is freed.
    info->polygons = mesh->polygons.m_array;
    info->points = reinterpret_cast<const float*>(mesh->points.m_array);
    info->normals = mesh->normals.m_count > 0 ? reinterpret_cast<const float*>(mesh->normals.m_array) : nullptr;
    info->reserved1 = nullptr;
    info->reserved2 = nullptr;
    return 0;
}

// Answers 1 whether or not the mesh was stale; what counts is that a stale one is dropped here,
// before the host next asks for a display or a mesh.
int NurbSurface_TstMesh(void* instance, LwPolygonHandle polygon, LwPolygonTypeAccess* access)
{
    if (instance) static_cast<st_NurbSurfaceInstance*>(instance)->CheckAndMarkForRefresh(access, polygon);
    return 1;
}

int NurbSurface_Update(void*, int, int, LwPolygonTypeAccess*) { return 0; }
