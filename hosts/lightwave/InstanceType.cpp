// The 'SHP3' polygon type: its server functions, the instance read back from a polygon, the shape
// file loaded from the library and placed, and the container of ready meshes.
#include "hosts/lightwave/InstanceType.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "core/foundation/NumberText.h"
#include "core/library/Shape3D.h"
#include "core/mesh/geometry_common.h"
#include "core/options/Options.h"
#include "core/sort/Compiler.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/servmain.h"

namespace {

// The position of a polygon's point as three floats; false for an index outside the polygon.
bool PointAt(LwPolygonTypeAccess* access, LwPolygonHandle polygon, int index, float xyz[3])
{
    // Here `access` itself is not tested for null. Callers go through PointCount first, and a
    // count above 3 proves that it is there.
    if (!access->point || !access->position) return false;
    LwPolygonPoint point = access->point(access->data, polygon, index);
    if (!point) return false;
    access->position(access->data, point, xyz);
    return true;
}

// A missing access or callback counts as 0 points, which callers reject together with polygons
// that have too few.
int PointCount(LwPolygonTypeAccess* access, LwPolygonHandle polygon)
{
    return access && access->pointCount ? access->pointCount(access->data, polygon) : 0;
}

const char* PlainTag(LwPolygonTypeAccess* access, LwPolygonHandle polygon, std::uint32_t id)
{
    return access && access->tag ? access->tag(access->data, polygon, id) : nullptr;
}

// Appends three floats, so entry i of an array filled this way starts at 3 * i. A failed Add is
// not reported here; LoadShape3D compares the array counts at the end.
void AddFloats(DynamicArray<float>& out, const Vec3<double>& v, int step)
{
    out.Add(float(v.x), step);
    out.Add(float(v.y), step);
    out.Add(float(v.z), step);
}

// For an empty string s[0] is the terminator and s[1] is never read.
bool IsDriveText(const char* s)
{
    return ((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z')) && s[1] == ':';
}

// Looks at whole components between either kind of separator: "a/../b" has one, "a..b" and "..."
// do not.
bool HasDotDotComponent(const char* s)
{
    for (const char* p = s; *p;) {
        const char* e = p;
        while (*e && *e != '/' && *e != '\\') ++e;
        if (e - p == 2 && p[0] == '.' && p[1] == '.') return true;
        p = *e ? e + 1 : e;
    }
    return false;
}

}  // namespace

// ---- reading the polygon ----

e_LibType InstanceLibType(const char* text)
{
    if (!text) return NormalizeLibType(0);
    // strtol sets errno only on failure, so a value left by an earlier call would look like an
    // overflow.
    errno = 0;
    char* end = nullptr;
    // Text after the number is ignored: "2 x" reads as 2.
    const long v = std::strtol(text, &end, 10);
    // Nothing read, or a value no int holds: unreadable.
    if (end == text || errno == ERANGE || v < INT_MIN || v > INT_MAX) return NormalizeLibType(0);
    return NormalizeLibType(int(v));
}

// Wants exactly four finite numbers and then nothing but white space. `out` is written only on
// success, so a caller's default survives a bad text: "1 2 3" and "1 2 3 4 x" both leave it as it
// was.
bool InstanceCornerAngles(const char* text, Vec4<double>& out)
{
    if (!text) return false;
    double v[4];
    const char* p = text;
    for (double& x : v) {
        char* end = nullptr;
        x = ParseDouble(p, &end);
        if (end == p || !std::isfinite(x)) return false;
        p = end;
    }
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    if (*p) return false;
    out = Vec4<double>(v[0], v[1], v[2], v[3]);
    return true;
}

// Judges the text alone, without touching the disk. The folder may have several components, such
// as "doors/oak", but must be relative and must not climb with ".."; the name must be a single
// component. IsBelowCanonicalRoot does the check against the real file system.
bool IsInstancePathSafe(const char* folder, const char* name)
{
    if (!folder || !name || !*name) return false;
    if (folder[0] == '/' || folder[0] == '\\' || IsDriveText(folder) || HasDotDotComponent(folder)) return false;
    if (std::strchr(name, '/') || std::strchr(name, '\\') || std::strcmp(name, "..") == 0 ||
        std::strcmp(name, ".") == 0)
        return false;
    return !IsDriveText(name);
}

// Both paths are resolved on disk first, so symbolic links count by their targets. canonical fails
// for a path that does not exist, and a missing file therefore answers false as well.
bool IsBelowCanonicalRoot(const char* root, const char* path)
{
    if (!root || !*root || !path) return false;
    // Going through char8_t makes the library read the bytes as UTF-8 on every platform, not in
    // the local narrow encoding.
    auto fsPath = [](const char* utf8) {
        return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8)));
    };
    std::error_code error;
    const std::filesystem::path realRoot = std::filesystem::canonical(fsPath(root), error);
    if (error) return false;
    const std::filesystem::path realPath = std::filesystem::canonical(fsPath(path), error);
    if (error) return false;
    // Below: every component of the root, then at least one more ("/" itself has no name).
    auto r = realRoot.begin(), p = realPath.begin();
    // Compares by component, not by text: "/lib2/a" begins with the text "/lib" but is not below
    // it.
    for (; r != realRoot.end(); ++r, ++p) {
        if (r->empty()) continue;  // the empty name after a trailing separator
        if (p == realPath.end() || *p != *r) return false;
    }
    // The root itself is not below the root; at least one further named component is needed.
    for (; p != realPath.end(); ++p)
        if (!p->empty()) return true;
    return false;
}

// Point 0 is the origin, points 1 to 3 are the ends of the three axes, and any further points are
// pivots. After a false answer `out` may be reset or half filled and must not be used.
bool ReadInstancePolygon(ShpInst& out, LwPolygonHandle polygon, LwPolygonTypeAccess* access)
{
    const int count = PointCount(access, polygon);
    if (count <= 3) return false;
    out = ShpInst();
    out.elemI = -1;
    out.collType = ec_CollType(0);
    out.collFactor = 1.0;
    float p[4][3];
    for (int i = 0; i < 4; ++i)
        if (!PointAt(access, polygon, i, p[i])) return false;
    const Vec3<double> o(p[0][0], p[0][1], p[0][2]);
    out.cs.origin = o;
    Vec3<double>* axes[3] = {&out.cs.I, &out.cs.J, &out.cs.K};
    for (int a = 0; a < 3; ++a) {
        const Vec3<double> d = Vec3<double>(p[a + 1][0], p[a + 1][1], p[a + 1][2]) - o;
        const double L = d.Length();
        *axes[a] = L > 0 ? d * (1.0 / L) : Vec3<double>(0, 0, 0);
        out.size[a] = L;
    }
    for (int i = 4; i < count; ++i) {
        float q[3];
        // An unreadable pivot ends the list but not the read: the pivots so far are kept and the
        // instance still counts.
        if (!PointAt(access, polygon, i, q)) break;
        out.pivots.Add(Vec3<double>(q[0], q[1], q[2]), count - 4);
    }
    if (const char* dir = PlainTag(access, polygon, kLwTagSDIR)) out.folder.SetString(dir);
    if (const char* part = PlainTag(access, polygon, kLwTagPART)) out.name.SetString(part);
    out.type = InstanceLibType(PlainTag(access, polygon, kLwTagSLIB));
    // The result is ignored on purpose of the contract above: without a readable tag the angles
    // keep the value ShpInst() gave them.
    InstanceCornerAngles(PlainTag(access, polygon, kLwTagSCOR), out.cornerAngles);
    return true;
}

// ---- the container ----

LWMesh* InstancesContainer::GetBufferedInstMesh(LwPolygonHandle polygon, LwPolygonTypeAccess* access)
{
    // Without options there is no library folder to load from, so no entry is made either.
    if (!options.Obj()) return nullptr;
    for (int j = 0; j < polygons.Count(); ++j) {
        if (polygons[j] != polygon) continue;
        // Marks the entry as wanted, so the next RefreshBuffer keeps it.
        used[j] = true;
        if (!CheckMeshValidity(polygon, access, meshes[j])) {
            LWMesh* fresh = LoadInstance(polygon, access);
            // Any pointer handed out earlier for this polygon ends here, so callers must not hold
            // a mesh across calls. The slot is overwritten with the new mesh, which may be null; a
            // null mesh is never valid, so the next call tries to load again.
            delete meshes[j];
            meshes.ArrayM()[j] = fresh;
        }
        KALDO_ASSERT(Validate(), "the entries stay whole");
        return meshes[j];
    }
    // A failed load is stored too, as an entry with a null mesh.
    LWMesh* mesh = LoadInstance(polygon, access);
    const int before = polygons.Count();
    polygons.Add(polygon, kGrowStep);
    used.Add(true, kGrowStep);
    const int meshesBefore = meshes.Count();
    meshes.Move(mesh, kGrowStep);
    // Short of memory: the three arrays stay alike and the mesh is not kept.
    if (polygons.Count() != before + 1 || used.Count() != before + 1 || meshes.Count() != meshesBefore + 1) {
        // Handles and flags are plain values, so setting the count back is enough; the mesh is
        // owned by its array and goes through DeleteLast.
        polygons.m_count = before;
        used.m_count = before;
        if (meshes.Count() == meshesBefore + 1) meshes.DeleteLast();
        return nullptr;
    }
    KALDO_ASSERT(Validate(), "the entries stay whole");
    return mesh;
}

// The three arrays are parallel, and no polygon appears twice. Each mesh is a plain list of
// triangles with no shared vertices, so index i is always i: two triangles have 6 indices and 18
// floats each for vertices and normals.
bool InstancesContainer::Validate() const
{
    const int n = polygons.Count();
    if (used.Count() != n || meshes.Count() != n) return false;
    for (int j = 0; j < n; ++j) {
        for (int k = j + 1; k < n; ++k)
            if (polygons[j] == polygons[k]) return false;
        const LWMesh* m = meshes[j];
        // Null is allowed: it stands for an instance that could not be loaded.
        if (!m) continue;
        if (m->polSize != 3 || m->vertCount != 3 * m->triCount || m->indices.Count() != 3 * m->triCount ||
            m->vertices.Count() != 3 * m->vertCount || m->normals.Count() != 3 * m->vertCount ||
            m->edgeStarts.Count() != m->edgeEnds.Count())
            return false;
        for (int i = 0; i < m->indices.Count(); ++i)
            if (m->indices[i] != i) return false;
    }
    return true;
}

// Compares the polygon's first four points and its PART tag with what LoadInstance and LoadShape3D
// stored in the mesh. A moved, turned or resized instance differs in those points and is loaded
// again.
bool InstancesContainer::CheckMeshValidity(LwPolygonHandle polygon, LwPolygonTypeAccess* access, const LWMesh* mesh)
{
    if (!mesh || PointCount(access, polygon) <= 3) return false;
    for (int i = 0; i < 4; ++i) {
        float xyz[3];
        if (!PointAt(access, polygon, i, xyz)) return false;
        // Exact comparison: a NaN never matches.
        for (int k = 0; k < 3; ++k)
            if (!(xyz[k] == mesh->source[i * 3 + k])) return false;
    }
    const char* part = PlainTag(access, polygon, kLwTagPART);
    return part && std::strcmp(part, mesh->sourceName.Text()) == 0;
}

// Every failure on the way answers null with nothing left to free. On success the caller owns the
// mesh.
LWMesh* InstancesContainer::LoadInstance(LwPolygonHandle polygon, LwPolygonTypeAccess* access)
{
    ShpInst instance;
    if (!ReadInstancePolygon(instance, polygon, access)) return nullptr;
    // The tags are read again because the strings in `instance` cannot tell a missing tag from an
    // empty one.
    const char* dir = PlainTag(access, polygon, kLwTagSDIR);
    const char* part = PlainTag(access, polygon, kLwTagPART);
    if (!dir || !part || !options.Obj()) return nullptr;
    // Tags come with any object file: only a shape file inside the library is read.
    if (!IsInstancePathSafe(dir, part)) return nullptr;
    const DynamicString<char> root = options->LibraryFolder();
    st_FileIdentifier id;
    id.type = instance.type;
    id.folder.SetString(dir);
    id.name.SetString(part);
    Path<char> path;
    // The text check cannot see symbolic links, so the rendered path is also resolved on disk. It
    // serves only this check; LoadFile gets the root and the two tags.
    if (!id.RenderAbsPath(path, root.Text()) || !IsBelowCanonicalRoot(root.Text(), path.Text())) return nullptr;

    // Declared before the shape that is built on it, so it is destroyed after it.
    LwElements elements;
    Shape3D shape(elements, instance.type);
    if (!shape.LoadFile(root.Text(), dir, part)) return nullptr;
    LWMesh* mesh = LoadShape3D(instance, shape, part);
    if (!mesh) return nullptr;
    // Stores the points that CheckMeshValidity compares later; without them the mesh would not
    // match and would be loaded on every request. Point i takes entries 3 * i to 3 * i + 2, so the
    // y of point 2 is entry 7.
    for (int i = 0; i < 4; ++i) {
        float xyz[3] = {0, 0, 0};
        PointAt(access, polygon, i, xyz);
        for (int k = 0; k < 3; ++k) mesh->source[i * 3 + k] = xyz[k];
    }
    return mesh;
}

LWMesh* InstancesContainer::LoadShape3D(ShpInst& instance, Shape3D& shape, const char* name)
{
    Elements* elements = shape.m_elements;
    if (!elements) return nullptr;
    Polys polys(*elements);
    shape._TransfShpInstPolysOut(polys, instance, 0);
    polys.polTopo.AllocPntPolI();
    polys.uvMaps.Reset();
    bool any = false;
    // The polygon list may hold null entries, so a count above 0 does not yet mean there is
    // something to show.
    for (int p = 0; p < polys.pols.Count() && !any; ++p) any = polys.pols[p] != nullptr;
    if (!any) return nullptr;

    auto* mesh = new (std::nothrow) LWMesh();
    if (!mesh) return nullptr;
    const VectorArray<Vec3<double>, double>& pos = polys.pnts.pos;
    // Edges are taken before the polygons are split, so the wire display shows the outlines
    // without the diagonals: a quad gives four edges here and two triangles below.
    for (int p = 0; p < polys.pols.Count(); ++p) {
        const Pol* pol = polys.pols[p];
        if (!pol) continue;
        const int n = pol->chain.m_count;
        for (int k = 0; k < n; ++k) {
            const Vec3<double>& a = pos[pol->chain[k]];
            // The modulo closes the outline: with n = 4 the edge from corner 3 goes back to corner
            // 0.
            const Vec3<double>& b = pos[pol->chain[(k + 1) % n]];
            mesh->edgeStarts.Add(Vec3<float>(float(a.x), float(a.y), float(a.z)), 64);
            mesh->edgeEnds.Add(Vec3<float>(float(b.x), float(b.y), float(b.z)), 64);
        }
    }
    // The count is fixed before the loop, so polygons appended by a split are not visited by it.
    // The loop below reads the count anew and does include them.
    const int before = polys.pols.Count();
    for (int p = 0; p < before; ++p) polys.TriplePolygonUV(p, 1e-10);
    mesh->polSize = 3;
    for (int p = 0; p < polys.pols.Count(); ++p) {
        const Pol* pol = polys.pols[p];
        // Whatever is still not a triangle is left out, as polSize promises three corners for each
        // polygon.
        if (!pol || pol->chain.m_count != 3) continue;
        ++mesh->triCount;
        for (int k = 0; k < 3; ++k) {
            // Each corner becomes a vertex of its own, numbered in sequence: the second triangle
            // gets 3, 4 and 5.
            mesh->indices.Add(mesh->vertCount, 64);
            AddFloats(mesh->vertices, pos[pol->chain[k]], 192);
            ++mesh->vertCount;
        }
        Vec3<double> normal(0, 0, 0);
        CalculatePolNormTempl<double>(pos, pol->chain, normal);
        // All three corners get the normal of the triangle, so each face is shaded flat.
        for (int k = 0; k < 3; ++k) AddFloats(mesh->normals, normal, 192);
    }
    // Short of memory somewhere: no partial mesh.
    if (mesh->indices.Count() != 3 * mesh->triCount || mesh->vertices.Count() != 3 * mesh->vertCount ||
        mesh->normals.Count() != 3 * mesh->vertCount || mesh->edgeStarts.Count() != mesh->edgeEnds.Count()) {
        delete mesh;
        return nullptr;
    }
    mesh->sourceName.SetString(name ? name : "");
    return mesh;
}

// Drops the meshes nobody has asked for since the last call, then clears all flags for the next
// round. An entry stays only if GetBufferedInstMesh is called for its polygon between two
// refreshes.
void InstancesContainer::RefreshBuffer()
{
    for (int j = 0; j < polygons.Count();) {
        if (used[j]) {
            ++j;
            continue;
        }
        const int last = polygons.Count() - 1;
        // The last entry fills the gap, and j does not advance, so the moved entry is examined
        // next: from A, B, C with B unused come A, C. DeleteFast has to fill the gap in the same
        // way, or meshes would end up beside the wrong polygons.
        polygons[j] = polygons[last];
        used[j] = used[last];
        polygons.m_count = last;
        used.m_count = last;
        meshes.DeleteFast(j);
    }
    for (int j = 0; j < used.Count(); ++j) used[j] = false;
    KALDO_ASSERT(Validate(), "the entries stay whole");
}

// ---- the server ----

int Activate_q_InstanceType(int version, LwGlobalFunc global, void* local, void*)
{
    // The table of functions is filled in only after the activation has been accepted.
    if (!LwAcceptActivation(version, kLwPolygonHandlerVersion, global, true)) return 1;
    auto* handler = static_cast<LwPolygonHandlerLocal*>(local);
    if (handler && handler->inst)
        *handler->inst = LwInstanceFuncs{&InstanceCreate, &InstanceDestroy, &InstanceCopy,
                                         &InstanceLoad,   &InstanceSave,    &InstanceDescribe};
    return 0;
}

// The record only describes the polygon type: its code and its callbacks. The meshes live in the
// container made by Instance_Alloc. The record is freed by InstanceDestroy.
void* InstanceCreate(void*, void*, const char**)
{
    auto* record = new (std::nothrow) LwPolygonHandler{};
    if (!record) return nullptr;
    record->type = kLwTypeSHP3;
    record->value = 1;
    record->display = &Instance_Display;
    record->genMesh = &Instance_GenMesh;
    record->tstMesh = &Instance_TstMesh;
    record->alloc = &Instance_Alloc;
    record->free = &Instance_Free;
    record->update = &Instance_Update;
    return record;
}

void InstanceDestroy(void* record) { delete static_cast<LwPolygonHandler*>(record); }

const char* InstanceCopy(void* to, void* from)
{
    // A null answer means "no error" to LightWave, and that is also what Load and Save give.
    if (to && from) *static_cast<LwPolygonHandler*>(to) = *static_cast<const LwPolygonHandler*>(from);
    return nullptr;
}

const char* InstanceLoad(void*, const LwLoadState*) { return nullptr; }
const char* InstanceSave(void*, const LwSaveState*) { return nullptr; }
const char* InstanceDescribe(void*) { return "Instance entity definition Plugin"; }

// The container made here comes back as `instance` in the callbacks below; null when memory is
// short, which they test for.
void* Instance_Alloc(LwPolygonTypeAccess*) { return new (std::nothrow) InstancesContainer(); }

void Instance_Free(void* instance) { delete static_cast<InstancesContainer*>(instance); }

void Instance_Display(void* instance, LwPolygonHandle polygon, const LwPtypeWireDrawAccess* wire,
                      LwPolygonTypeAccess* access)
{
    if (!instance || !wire || !wire->moveTo || !wire->lineTo) return;
    // Asking the container also marks the mesh as used, so an instance that is drawn survives the
    // next refresh.
    const LWMesh* mesh = static_cast<InstancesContainer*>(instance)->GetBufferedInstMesh(polygon, access);
    if (!mesh) return;
    for (int e = 0; e < mesh->edgeStarts.Count(); ++e) {
        const Vec3<float>& a = mesh->edgeStarts[e];
        const Vec3<float>& b = mesh->edgeEnds[e];
        const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
        wire->moveTo(wire->data, from, 0);
        wire->lineTo(wire->data, to, 0, 0);
    }
}

// The info is cleared first, so without a mesh the host finds zero counts and null pointers. The
// answer is 0 in both cases.
int Instance_GenMesh(void* instance, LwPolygonHandle polygon, LwGPolMeshInfo* info, LwPolygonTypeAccess* access)
{
    if (!info) return 0;
    *info = LwGPolMeshInfo{};
    const LWMesh* mesh =
        instance ? static_cast<InstancesContainer*>(instance)->GetBufferedInstMesh(polygon, access) : nullptr;
    if (!mesh) return 0;
    info->pntsPerPol = mesh->polSize;
    info->polCount = mesh->triCount;
    info->pntCount = mesh->vertCount;
    // The arrays are lent, not copied. They last until the mesh is loaded again, dropped by
    // RefreshBuffer or deleted with its container.
    info->polygons = mesh->indices.ArrayC();
    info->points = mesh->vertices.ArrayC();
    info->normals = mesh->normals.ArrayC();
    return 0;
}

int Instance_TstMesh(void*, LwPolygonHandle, LwPolygonTypeAccess*) { return 1; }

int Instance_Update(void* instance, int, int event, LwPolygonTypeAccess*)
{
    // Only event 1 triggers the sweep; other events leave the buffer and its flags alone.
    if (instance && event == 1) static_cast<InstancesContainer*>(instance)->RefreshBuffer();
    return 0;
}
