// What the radial clone, vector clone and move tools share: the build's read of the mesh, the
// drag without a refresh, the copy count of the tool's "Clone" cell, the clone mode and the
// vector forms. rows. Each tool's file keeps its callbacks in its own
// unnamed namespace and instantiates these over its record (out, in, gobj, snap, tool, test,
// dirty).
#pragma once

#include <cstdint>

#include "core/edit/VectorTool.h"
#include "core/tools/CsArea.h"
#include "core/tools/CsTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace ModifyTool {

// The copies one build writes at most: a larger count writes nothing and queues "Too many copies".
inline constexpr int kMaxCopies = 1000000;

// When in reports a change: in reads every element (of every layer with the snap options'
// background flag), out the selected elements of the primary layer, snap its topology (false)
// and gobj its own (true). Both sets are bound to op first. Whether it read.
bool Read(LwElements& out, LwElements& in, GObj& gobj, CSnap& snap, LwMeshEditOp* op);
template <class D>
bool Read(D& d, LwMeshEditOp* op)
{
    return d.out && d.in && d.gobj && d.snap && Read(*d.out, *d.in, *d.gobj, *d.snap, op);
}

// The drag of the scene event and the tool's MouseMove, without a refresh; test 1, dirty 3; i.
int Adjust(LwToolEvent* event, int i, BTool* tool, int& test, int& dirty);

// A tag of the tool's "Clone" cell (null without one).
Tag* CloneTag(const CsTool& tool, int position);
int CloneInt(const CsTool& tool, int position);
// Both "Enabled" and "Cloned" set.
bool IsCloning(const CsTool& tool);
// The copies of a build: "Count" while cloning, else 0 (in place).
int CopyCount(const CsTool& tool);
// False, with "Too many copies" queued, for a count above kMaxCopies.
bool CountAllowed(int count);
// The options tree's "ModifySegFull" (0 without the tree).
int SegFull();
// A "Clone" switch dirtied and set (nothing without it).
void SetClone(CsTool& tool, int position, int v);

// The vector tools' build after the read: with both handles and "Dist" above 0, out moved by
// the offset with the copy count and the clone mode; test 0. Whether it moved.
bool MoveBuild(LwElements& out, VectorTool& tool, int& test);
template <class D>
bool MoveBuild(D& d, LwMeshEditOp* op)
{
    if (!d.tool || !d.out) return false;
    Read(d, op);
    return MoveBuild(*d.out, *d.tool, d.test);
}

// Draw of the vector tools: the viewport refreshed with snap, the tool and its guides (distances
// labelled with the options' moveShowDistance); dirty 0.
void DrawVector(LwWireDrawAccess* access, CSnap* snap, VectorTool* tool, int& dirty);

// The tail of an accepted form edit (LwFrame::Accepted); for the "Clone Count" row (count) a
// typed count below 1 is then written back as typed: the tool's refresh raises it to 1 for its
// strip buttons, but a typed count below 1 stays and builds nothing. 2.
int Accepted(CsTool& tool, const int* count, int& test, int& dirty);

// The vector forms' controls (the move tool's form adds kVecCloned).
enum : std::uint32_t {
    kVecOffset = 0x8000,
    kVecStart = 0x8001,
    kVecEnd = 0x8002,
    kVecDistance = 0x8003,
    kVecCloned = 0x8004,
    kVecCount = 0x8005,
    kVecMode = 0x8006,
    kVecShowDistance = 0x8007,
};
// The value of a vector row (the count and mode rows while shown) or null for another id;
// countsWhileCloning hides "Clone Count" and "Clone Mode" while copying is off.
void* VectorGet(VectorTool& tool, std::uint32_t id, bool countsWhileCloning);
// A vector row set: true when id is a row and the value was taken (the caller then accepts).
bool VectorSet(VectorTool& tool, std::uint32_t id, const void* value);

}  // namespace ModifyTool
