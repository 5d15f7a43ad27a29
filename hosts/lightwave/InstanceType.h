// The 'SHP3' polygon type: a placed library shape kept in a polygon (its frame in points 0 to 3,
// its pivots after them, the shape file named in tags), shown as the shape placed at the frame.
// One container of ready meshes per handler instance, keyed by the polygon's address and checked
// against the frame points and the file name.
#pragma once

#include <cstdint>

#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/VectorArray.h"
#include "core/mesh/ShpInst.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwPolygonType.h"

class Shape3D;

// One polygon's ready mesh: the placed shape's edges for the wire display and its triangles
// (vertices not shared) with per-vertex normals for the host's shading.
struct LWMesh {
    int polSize = 3;
    int triCount = 0;
    int vertCount = 0;
    DynamicArray<float> vertices;  // three per vertex
    DynamicArray<int> indices;     // three per triangle
    DynamicArray<float> normals;   // three per vertex
    float source[12] = {};         // points 0 to 3 of the polygon it was built from
    VectorArray<Vec3<float>, float> edgeStarts;
    VectorArray<Vec3<float>, float> edgeEnds;
    DynamicString<char> sourceName;  // the 'PART' text it was built from
};

class InstancesContainer {
public:
    static constexpr int kGrowStep = 64;

    InstancesContainer() = default;
    ~InstancesContainer() { meshes.Reset(); }
    InstancesContainer(const InstancesContainer&) = delete;
    InstancesContainer& operator=(const InstancesContainer&) = delete;

    // The polygon's mesh, made or remade when missing or stale; null when it cannot be made (then
    // retried at the next request) or without the options record.
    LWMesh* GetBufferedInstMesh(LwPolygonHandle polygon, LwPolygonTypeAccess* access);
    // Whether mesh was built from the polygon's points 0 to 3 and 'PART' text as they are now.
    static bool CheckMeshValidity(LwPolygonHandle polygon, LwPolygonTypeAccess* access, const LWMesh* mesh);
    // A new mesh from the polygon, or null.
    static LWMesh* LoadInstance(LwPolygonHandle polygon, LwPolygonTypeAccess* access);
    // The loaded shape placed at the instance as a new mesh, or null when it gives no polygons.
    static LWMesh* LoadShape3D(ShpInst& instance, Shape3D& shape, const char* name);
    // Drops the entries not asked for since the last refresh, then clears every mark.
    void RefreshBuffer();

    int Count() const { return polygons.Count(); }
    // The three arrays equally long, each polygon once, and every mesh whole: triangles of three
    // vertices indexed in order, three floats a vertex and a normal, edges in pairs.
    bool Validate() const;

    DynamicArray<bool> used;
    DynamicArray<LwPolygonHandle> polygons;
    Container<LWMesh> meshes;
};

// The instance a polygon stores: origin, unit axes (zero for an axis of no length) and size from
// points 0 to 3, the pivots from the points after them, folder, name, library type and corner
// angles from the tags. False for 3 points or fewer.
bool ReadInstancePolygon(ShpInst& out, LwPolygonHandle polygon, LwPolygonTypeAccess* access);
// The library type of an 'SLIB' text: a decimal int (anything else, or a missing tag, reads as 0)
// taken into 0 to 10.
e_LibType InstanceLibType(const char* text);
// The corner angles of an 'SCOR' text: true with exactly four finite numbers, else out untouched.
bool InstanceCornerAngles(const char* text, Vec4<double>& out);
// Whether a folder and a file name from the tags may name a shape file inside the library: the
// folder relative, without a drive or a ".." component; the name a plain file name.
bool IsInstancePathSafe(const char* folder, const char* name);
// Whether path, once every link is resolved, lies below root (resolved the same way).
bool IsBelowCanonicalRoot(const char* root, const char* path);

// The server's functions, named in the records the activation and create fill.
void* InstanceCreate(void* priv, void* context, const char** error);
void InstanceDestroy(void* record);
const char* InstanceCopy(void* to, void* from);
const char* InstanceLoad(void* record, const LwLoadState* state);
const char* InstanceSave(void* record, const LwSaveState* state);
const char* InstanceDescribe(void* record);
void* Instance_Alloc(LwPolygonTypeAccess* access);
void Instance_Free(void* instance);
void Instance_Display(void* instance, LwPolygonHandle polygon, const LwPtypeWireDrawAccess* wire,
                      LwPolygonTypeAccess* access);
int Instance_GenMesh(void* instance, LwPolygonHandle polygon, LwGPolMeshInfo* info, LwPolygonTypeAccess* access);
int Instance_TstMesh(void* instance, LwPolygonHandle polygon, LwPolygonTypeAccess* access);
int Instance_Update(void* instance, int a, int event, LwPolygonTypeAccess* access);
