// The 'WSUR' polygon type: a NURBS surface kept in a polygon (a face bounded by curves, or a
// control net), shown as a shaded mesh with its boundary and iso-lines. One cache of meshes per
// handler instance, keyed by the polygon's address and checked against a checksum of points and
// weights.
#pragma once

#include "core/foundation/HashContainer.h"
#include "core/foundation/SObject.h"
#include "hosts/lightwave/NurbsFreeze.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwPolygonType.h"

// One polygon's mesh (null: stale, rebuilt before use) and the checksum it was made from.
struct NurbsSurfacePolygonDesc {
    SObject<NurbsFreeze<float>> mesh;
    unsigned checksum = 0;
};

struct st_NurbSurfaceInstance {
    static constexpr int kCacheSlots = 1024;

    HashContainer<HashKeySimple<LwPolygonHandle, unsigned long long>, NurbsSurfacePolygonDesc, 75> cache;

    st_NurbSurfaceInstance() { cache.AllocNull(kCacheSlots); }

    // The polygon's mesh, built when missing or stale; null only when memory is short.
    NurbsFreeze<float>* GetMesh(LwPolygonTypeAccess* access, LwPolygonHandle polygon);
    static void AllocMesh(NurbsFreeze<float>* mesh, unsigned& checksum, LwPolygonTypeAccess* access,
                          LwPolygonHandle polygon);
    bool CheckAndMarkForRefresh(LwPolygonTypeAccess* access, LwPolygonHandle polygon);
    static bool IsValid(const NurbsSurfacePolygonDesc& desc, LwPolygonTypeAccess* access, LwPolygonHandle polygon);
};

// The division count of the meshes built from now on: the options' NURBS divisions clamped to 1
// to 64 (an options file may hold anything). The options are loaded once per module load.
int NurbSurfaceDivisions();

void* NurbSurfaceCreate(void* priv, void* context, const char** error);
void NurbSurfaceDestroy(void* record);
const char* NurbSurfaceCopy(void* to, void* from);
const char* NurbSurfaceLoad(void* record, const LwLoadState* state);
const char* NurbSurfaceSave(void* record, const LwSaveState* state);
const char* NurbSurfaceDescribe(void* record);
void* NurbSurface_Alloc(LwPolygonTypeAccess* access);
void NurbSurface_Free(void* instance);
void NurbSurface_Display(void* instance, LwPolygonHandle polygon, const LwPtypeWireDrawAccess* wire,
                         LwPolygonTypeAccess* access);
int NurbSurface_GenMesh(void* instance, LwPolygonHandle polygon, LwGPolMeshInfo* info, LwPolygonTypeAccess* access);
int NurbSurface_TstMesh(void* instance, LwPolygonHandle polygon, LwPolygonTypeAccess* access);
int NurbSurface_Update(void* instance, int a, int b, LwPolygonTypeAccess* access);
