// The stand-in Modeler's mesh-edit operation handed to a tool: its state and the point and curve
// additions the module uses. Our own record.
#pragma once

using LwPntID = void*;
using LwPolID = void*;

struct LwMeshEditOp {
    void* state;
    LwPntID (*addPoint)(void* state, double* xyz);
    // A curve through the points; surf null for no surface.
    LwPolID (*addCurve)(void* state, const char* surf, int numPnt, const LwPntID* pnts, int flags);
};
