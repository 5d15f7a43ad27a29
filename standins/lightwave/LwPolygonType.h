// The polygon-type interface of the stand-in Modeler: the instance functions a handler's
// activation fills, the handler record with its type and six per-polygon functions, the polygon
// access the host hands to them, the type's wire draw and the shaded-mesh description. Our own
// records, shared by the module and the headless host.
#pragma once

#include <cstdint>

// A polygon of the host's mesh; the host keeps its address stable while the polygon lives.
struct LwCorePolygon;
using LwPolygonHandle = LwCorePolygon*;
using LwPolygonPoint = void*;

// What every per-polygon function is given: the polygon's points and tags.
struct LwPolygonTypeAccess {
    void* data;
    int (*pointCount)(void* data, LwPolygonHandle polygon);
    // The point at index, null for an index outside 0 to pointCount - 1.
    LwPolygonPoint (*point)(void* data, LwPolygonHandle polygon, int index);
    void (*position)(void* data, LwPolygonPoint point, float xyz[3]);
    // The tag's text by its four-character identifier, null when the polygon has none.
    const char* (*tag)(void* data, LwPolygonHandle polygon, std::uint32_t id);
};

// The type's wire draw: style 0 draws solid, 1 the host's second line style.
struct LwPtypeWireDrawAccess {
    void* data;
    void (*moveTo)(void* data, const float xyz[3], int style);
    void (*lineTo)(void* data, const float xyz[3], int a, int b);
};

// The shaded mesh a handler hands to the host; its arrays stay the handler's.
struct LwGPolMeshInfo {
    int pntsPerPol;
    int pntCount;
    int polCount;
    int flags;
    const int* polygons;
    const float* points;  // three floats a point
    const float* normals;
    const void* reserved1;
    const void* reserved2;
};

struct LwLoadState;
struct LwSaveState;

// The handler record create answers: the type, the value after it and six functions; the host
// calls only the functions that are set, so every other field is null.
struct LwPolygonHandler {
    std::uint32_t type;
    std::uint32_t value;
    void (*display)(void* instance, LwPolygonHandle polygon, const LwPtypeWireDrawAccess* wire,
                    LwPolygonTypeAccess* access);
    int (*genMesh)(void* instance, LwPolygonHandle polygon, LwGPolMeshInfo* info, LwPolygonTypeAccess* access);
    int (*tstMesh)(void* instance, LwPolygonHandle polygon, LwPolygonTypeAccess* access);
    void* (*alloc)(LwPolygonTypeAccess* access);
    void (*free)(void* instance);
    int (*update)(void* instance, int a, int b, LwPolygonTypeAccess* access);
    // Functions the host offers and no handler here sets.
    int (*pick)(void* instance, LwPolygonHandle polygon, const float ray[6], LwPolygonTypeAccess* access);
    int (*bounds)(void* instance, LwPolygonHandle polygon, float box[6], LwPolygonTypeAccess* access);
};

// The instance functions of a handler server; texts answered are error texts, null for none.
struct LwInstanceFuncs {
    void* (*create)(void* priv, void* context, const char** error);
    void (*destroy)(void* record);
    const char* (*copy)(void* to, void* from);
    const char* (*load)(void* record, const LwLoadState* state);
    const char* (*save)(void* record, const LwSaveState* state);
    const char* (*describe)(void* record);
};

// The activation's local data of a handler: its first field points to the table to fill.
struct LwPolygonHandlerLocal {
    LwInstanceFuncs* inst;
};
