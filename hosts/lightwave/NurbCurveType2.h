// The 'CUR2' polygon type: a NURBS curve kept in a polygon (control points as its points, counts,
// knots and weights in tags), drawn as the curve's polyline. One cache of polylines per handler
// instance, keyed by the polygon's address and checked against a checksum of points and weights.
#pragma once

#include "core/curves/NurbsCurve.h"
#include "core/foundation/HashContainer.h"
#include "core/foundation/VectorArray.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwPolygonType.h"

// One polygon's polyline and the checksum of the control points it was made from. Empty points
// mean stale: rebuilt before use.
struct NurbsCurvePolygonDesc {
    VectorArray<Vec3<float>, float> points;
    unsigned checksum = 0;
};

struct st_NurbCurveInstance2 {
    static constexpr int kCacheSlots = 1024;
    // Samples per knot interval of the polyline.
    static constexpr int kDivisions = 32;

    HashContainer<HashKeySimple<LwPolygonHandle, unsigned long long>, NurbsCurvePolygonDesc, 75> cache;

    st_NurbCurveInstance2() { cache.AllocNull(kCacheSlots); }

    // The polygon's polyline, computed when missing or stale; null only when memory is short.
    const VectorArray<Vec3<float>, float>* GetMesh(LwPolygonTypeAccess* access, LwPolygonHandle polygon);
    static void DrawMesh(VectorArray<Vec3<float>, float>& points, unsigned& checksum, LwPolygonTypeAccess* access,
                         LwPolygonHandle polygon);
    // True when the polygon has no valid entry (a stale one is emptied).
    bool CheckAndMarkForRefresh(LwPolygonTypeAccess* access, LwPolygonHandle polygon);
    static bool IsValid(const NurbsCurvePolygonDesc& desc, LwPolygonTypeAccess* access, LwPolygonHandle polygon);
};

// The curve kept in the polygon, its segments appended to curve. True with the curve read; false
// for fewer than 2 points, a missing tag or S below 0 (curve untouched), S = 0 or any value
// refused (curve cleared: no partial curve stays).
template <class T>
bool ScanPolygonNCUR2(NurbsCurve<T>& curve, LwPolygonHandle polygon, LwPolygonTypeAccess* access);
// The types work in single precision only.
template <>
bool ScanPolygonNCUR2<float>(NurbsCurve<float>& curve, LwPolygonHandle polygon, LwPolygonTypeAccess* access);

// The server's functions, named in the records the activation and create fill.
void* NurbCurveCreate(void* priv, void* context, const char** error);
void NurbCurveDestroy(void* record);
const char* NurbCurveCopy(void* to, void* from);
const char* NurbCurveLoad(void* record, const LwLoadState* state);
const char* NurbCurveSave(void* record, const LwSaveState* state);
const char* NurbCurveDescribe(void* record);
void* NurbCurve_Alloc(LwPolygonTypeAccess* access);
void NurbCurve_Free(void* instance);
void NurbCurve_Display(void* instance, LwPolygonHandle polygon, const LwPtypeWireDrawAccess* wire,
                       LwPolygonTypeAccess* access);
int NurbCurve_GenMesh(void* instance, LwPolygonHandle polygon, LwGPolMeshInfo* info, LwPolygonTypeAccess* access);
int NurbCurve_TstMesh(void* instance, LwPolygonHandle polygon, LwPolygonTypeAccess* access);
int NurbCurve_Update(void* instance, int a, int b, LwPolygonTypeAccess* access);
