// The stand-in Modeler's mesh-edit operation handed to a tool: its state, the point and curve
// additions and the reading slots over the current mesh, with the records the scans and queries
// hand out. Our own records.
#pragma once

#include <cstdint>

using LwPntID = void*;
using LwPolID = void*;

// Layer choices of the counts and scans.
enum : int { kLwLayerPrimary = 0, kLwLayerForeground = 1, kLwLayerAll = 4 };
// Count modes: every element, the selected ones.
enum : int { kLwCountAll = 0, kLwCountSelected = 1 };
// Element flags: bit 0 selected.
enum : int { kLwFlagSelected = 1 };

// What a point scan and pointInfo hand out; layer is the zero-based layer index (number - 1).
struct LwPointInfo {
    LwPntID pnt;
    int layer;
    int flags;
    double position[3];
};

// What a polygon scan and polyInfo hand out; points and surface stay valid until the next call
// into the edit (the surface text is the surface's one stable name text).
struct LwPolygonInfo {
    LwPolID pol;
    int layer;
    int flags;
    int numPnts;
    const LwPntID* points;
    const char* surface;
    std::uint32_t type;
};

// A scan callback: non-zero stops the scan, which then answers that value.
using LwPointScanFunc = int (*)(void* data, const LwPointInfo* info);
using LwPolyScanFunc = int (*)(void* data, const LwPolygonInfo* info);

struct LwMeshEditOp {
    // Null once the edit is finished: every slot then does nothing and answers 0 or null.
    void* state;
    LwPntID (*addPoint)(void* state, double* xyz);
    // A curve through the points; surf null for no surface.
    LwPolID (*addCurve)(void* state, const char* surf, int numPnt, const LwPntID* pnts, int flags);

    // ---- reading ----
    int (*pointCount)(void* state, int layers, int mode);
    int (*polyCount)(void* state, int layers, int mode);
    int (*pointScan)(void* state, LwPointScanFunc func, void* data, int layers);
    int (*polyScan)(void* state, LwPolyScanFunc func, void* data, int layers);
    // The element's record (valid until the next call), null for an id the mesh does not hold.
    const LwPointInfo* (*pointInfo)(void* state, LwPntID pnt);
    const LwPolygonInfo* (*polyInfo)(void* state, LwPolID pol);
    // The polygon's tag text, null without one.
    const char* (*polyTag)(void* state, LwPolID pol, std::uint32_t tag);
    // Selects the vertex map of the type and name for the reads below; its id, null when the
    // object has none (the reads then find nothing).
    void* (*pointVSet)(void* state, void* vmap, std::uint32_t type, const char* name);
    // The point's value in the selected map (dimension floats into val): 1 when present, else 0.
    int (*pointVGet)(void* state, LwPntID pnt, float* val);
    // The point's own value on the polygon; with a null polygon its continuous value.
    int (*pointVPGet)(void* state, LwPntID pnt, LwPolID pol, float* val);
    // Selects (on non-zero) or deselects the polygon; 0 for an unknown polygon, else 1.
    int (*polSelect)(void* state, LwPolID pol, int on);
    // Moves the point; 0 for an unknown point, else 1.
    int (*pntMove)(void* state, LwPntID pnt, const double* xyz);
    // Sets the polygon's tag to the text (copied), or removes it for a null value: 1 when done,
    // 0 for an unknown polygon or a refused write.
    int (*polSetTag)(void* state, LwPolID pol, std::uint32_t tag, const char* value);

    // ---- writing ----
    // A 'FACE' polygon over the points: surf null gives the host's default surface, "" none.
    // Null when the host refuses it (an unknown point, one removed in this edit, fewer than 1).
    LwPolID (*addFace)(void* state, const char* surf, int numPnt, const LwPntID* pnts);
    // A polygon of the type over the points; a template polygon (may be null) lends its tags and,
    // with surf null, its surface. Null when the host refuses it.
    LwPolID (*addPoly)(void* state, std::uint32_t type, LwPolID templ, const char* surf, int numPnt,
                       const LwPntID* pnts);
    // Marks the point for removal at done: a point that a surviving polygon still uses stays.
    int (*remPoint)(void* state, LwPntID pnt);
    int (*remPoly)(void* state, LwPolID pol);
    // The polygon's surface by name (made when the object has none), null for no surface.
    int (*polSurf)(void* state, LwPolID pol, const char* surf);
    // The point's continuous value (dim floats) in the map of the type and name, made with dim
    // when missing; per polygon, its value on that polygon only. A null val removes the value.
    int (*pntVMap)(void* state, LwPntID pnt, std::uint32_t type, const char* name, int dim, const float* val);
    int (*pntVPMap)(void* state, LwPntID pnt, LwPolID pol, std::uint32_t type, const char* name, int dim,
                    const float* val);
    // Finishes the edit: error 0 commits it, any other value rolls every change of the edit back.
    // The table's state is null afterwards.
    void (*done)(void* state, int error, int selm);
    // Selects (on non-zero) or deselects the point; 0 for an unknown point, else 1.
    int (*pntSelect)(void* state, LwPntID pnt, int on);
};

// done's error codes.
enum : int { kLwEditOk = 0, kLwEditFailed = 1 };
