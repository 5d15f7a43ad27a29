// The records of the stand-in Modeler's tool callbacks: the wire-draw access of a draw callback
// and the tool event of a mouse callback. Our own records; the offsets the module reads are
// fixed and asserted, the rest is padding.
//
// Vector directions (the module's formulas need one convention): the view axis points from the
// scene towards the viewer (the Top view gives +Y), the view-plane vector along the viewing
// direction, the first pixel vector to the right of the screen and the second down it.
#pragma once

#include <cstddef>
#include <cstdint>

// The view's axis in both records: -1 perspective, 0, 1, 2 the orthographic views along X
// (Side), Y (Top) and Z (Front).
inline constexpr int kLwAxisPerspective = -1;
inline constexpr int kLwAxisSide = 0;
inline constexpr int kLwAxisTop = 1;
inline constexpr int kLwAxisFront = 2;

// The drawing access of a draw callback. Every primitive gets data back first; positions are
// world points in single precision. moveTo's int is the line style of the lines that follow,
// lineTo's a mode (the module passes 0), circle's the circle mode, text's the justification.
struct LwWireDrawAccess {
    void* data;
    void (*moveTo)(void* data, const float* pos, int lineStyle);
    void (*lineTo)(void* data, const float* pos, int mode);
    void* reserved24;
    void (*circle)(void* data, double radius, int mode);
    int axis;
    int reserved44;
    void (*text)(void* data, const char* text, int justification);
    // World length of one pixel; 0 when the host gives none.
    double pxScale;
};
static_assert(offsetof(LwWireDrawAccess, data) == 0 && offsetof(LwWireDrawAccess, moveTo) == 8 &&
              offsetof(LwWireDrawAccess, lineTo) == 16 && offsetof(LwWireDrawAccess, circle) == 32 &&
              offsetof(LwWireDrawAccess, axis) == 40 && offsetof(LwWireDrawAccess, text) == 48 &&
              offsetof(LwWireDrawAccess, pxScale) == 56 && sizeof(LwWireDrawAccess) == 64);

// The tool event's flags word: the constrain flag, the two axis constraints and the alternate
// button.
inline constexpr int kLwToolFlagConstrain = 1;
inline constexpr int kLwToolFlagConstrainAxis1 = 2;
inline constexpr int kLwToolFlagConstrainAxis2 = 4;
inline constexpr int kLwToolFlagAltButton = 8;

// The event of a mouse callback, in world coordinates.
struct LwToolEvent {
    // The cursor's position, and the same snapped by the host's grid.
    double rawPos[3];
    double snapPos[3];
    double reserved48[6];
    // The view axis through the cursor, towards the viewer.
    double viewAxis[3];
    // World vectors of one pixel to the right of the screen and down it.
    double pixelX[3];
    double pixelY[3];
    // The view-plane vector, along the viewing direction.
    double viewPlane[3];
    double reserved192;
    // The world displacement of the cursor since the mouse-down: set on a drag, zero on a down.
    double movement[3];
    double reserved224;
    int axis;
    int flags;
};
static_assert(offsetof(LwToolEvent, rawPos) == 0 && offsetof(LwToolEvent, snapPos) == 24 &&
              offsetof(LwToolEvent, viewAxis) == 96 && offsetof(LwToolEvent, pixelX) == 120 &&
              offsetof(LwToolEvent, pixelY) == 144 && offsetof(LwToolEvent, viewPlane) == 168 &&
              offsetof(LwToolEvent, movement) == 200 && offsetof(LwToolEvent, axis) == 232 &&
              offsetof(LwToolEvent, flags) == 236 && sizeof(LwToolEvent) == 240);

struct LwXPanel;
struct LwMeshEditOp;

// The host's tool events of the event slot: drop, reset, activate.
enum : int { kLwToolEventDrop = 0, kLwToolEventReset = 1, kLwToolEventActivate = 2 };
// What the test slot answers: nothing, update, accept, clone (keep the result and start anew).
enum : int { kLwTestNothing = 0, kLwTestUpdate = 1, kLwTestAccept = 2, kLwTestClone = 4 };
// What the dirty slot answers: bit 0 the wireframe, bit 1 the help text.
enum : int { kLwDirtyWireframe = 1, kLwDirtyHelp = 2 };

// The interactive tool's callbacks in the host's order; every slot may be null (the host then
// skips it). The instance is the tool's own record.
struct LwToolFuncs {
    void (*done)(void* instance);
    void (*draw)(void* instance, LwWireDrawAccess* access);
    const char* (*help)(void* instance, LwToolEvent* event);
    int (*dirty)(void* instance);
    int (*count)(void* instance, LwToolEvent* event);
    // Writes handle i's position; its answer is the handle's priority (0 none).
    int (*handle)(void* instance, LwToolEvent* event, int i, double pos[3]);
    int (*start)(void* instance, LwToolEvent* event);
    // The drag of handle i: the handle it now drags.
    int (*adjust)(void* instance, LwToolEvent* event, int i);
    // Non-zero when the tool takes the down itself.
    int (*down)(void* instance, LwToolEvent* event);
    void (*move)(void* instance, LwToolEvent* event);
    void (*up)(void* instance, LwToolEvent* event);
    void (*event)(void* instance, int code);
    LwXPanel* (*panel)(void* instance);
};

// The local of a mesh-edit tool's activation: the tool fills the instance and every slot; the
// host calls test after each callback, build with a fresh edit, end when the user leaves.
struct LwMeshEditTool {
    void* instance;
    LwToolFuncs* tool;
    int (*test)(void* instance);
    // The error text, null for none.
    const char* (*build)(void* instance, LwMeshEditOp* op);
    void (*end)(void* instance, int keep);
};
