// The handles of the construction tools and the edge zones: the work plane's origin (OriginHnd),
// the gizmo handles of the tool frame (CsHnd), the construction depth (DepthHnd) and a distance
// along a ray from a curve end or an edge (RayHnd). Each draws while enabled, whether set
// invisible or not; the origin works only where the work plane is seen edge-on, gizmo handles
// only where it is not.
#pragma once

#include "core/curves/GeomPick.h"
#include "core/foundation/Ray.h"
#include "core/foundation/VEC.h"
#include "core/scene/Hnd.h"

#include <cstdint>

class CsTool;
class GObj;
class Tag;

// Closest points p + s·u and q + t·v of two lines. False (s, t untouched) only for parallel lines
// (or a zero direction): (u·u)(v·v) - (u·v)² at most 1e-12·(u·u)(v·v).
bool MinDistLineLine(double& s, double& t, const Vec3<double>& p, const Vec3<double>& u, const Vec3<double>& q,
                     const Vec3<double>& v);

// The work UCS origin. Dragged in a side view it lifts the work plane and every handle of the
// tool along the UCS normal; a depth handle keeps its place in space instead.
class OriginHnd : public Hnd {
public:
    OriginHnd(const Vec3<double>& pos, CsTool& tool) : Hnd(pos, 0), m_tool(&tool) {}

    void MoveHnd(const BEvent& event) override;
    bool IsDisabledViewport(e_Alignment a) const override { return a != ALIGN_EDGE || !m_enabled; }
    bool IsGripONLY(e_Alignment) const override { return false; }
    bool IsCsHnd() const override { return false; }
    bool IsOriginHnd() const override { return true; }
    bool CanBeMoveByPivot() const override { return true; }
    // Edge-on: the handle area's diagonal on the work plane.
    void Draw(Viewport& v) override;

    CsTool* m_tool;  // not owned; the tool owns the handle
};

// A handle of the tool frame (the gizmo): a glyph in the frame and, by its type flags, a handle
// that moves the whole figure, carries the frame origin (pivot) or turns the frame's X axis.
class CsHnd : public Hnd {
public:
    enum : uint32_t {
        kLineY = 0x2,
        kLineX = 0x4,
        kDoubleX = 0x8,
        kDoubleY = 0x10,
        kCross = 0x20,
        kDirStart = 0x80,
        kDirEnd = 0x100,
        kGripOnly = 0x10000,
        kPivot = 0x400000,
        kMoveAll = 0x800000
    };
    // Two direction handles closer than this in every coordinate leave the direction.
    static constexpr double kSamePos = 1e-10;

    // Priority 0, no value; the creating tool sets the position, priority and flags.
    explicit CsHnd(CsTool& tool) : m_tool(&tool) {}

    void MoveHnd(const BEvent& event) override;
    bool IsDisabledViewport(e_Alignment a) const override { return a == ALIGN_EDGE || !m_enabled; }
    bool IsGripONLY(e_Alignment) const override { return (m_type & kGripOnly) != 0; }
    bool IsCsHnd() const override { return true; }
    int GetCsHndType() const override { return int(m_type); }
    bool IsPivot() const override { return (m_type & kPivot) != 0; }
    bool CanBePivot() const override { return true; }
    bool CanBeMoveByPivot() const override { return true; }
    // The glyph of the first flag of 0x20, 0x8, 0x10, 0x2, 0x4 (a point for none), in the frame.
    void Draw(Viewport& v) override;
    const SnapPlane* WorkUcs() const override;

    CsTool* m_tool;  // not owned
    uint32_t m_type = 0;
};

// The construction depth: the height above the work plane, from the pivot handle along the frame
// normal. Its value is the object's depth that the tool's "Depth" links to.
class DepthHnd : public Hnd {
public:
    // Beyond this many pixels between the cursor ray and the depth axis, a perspective drag takes
    // the snapped point's projection on the axis.
    static constexpr double kFarPix = 80.0;

    // Priority 1, the value the tool's "Depth" links to (none while unlinked).
    DepthHnd(const Vec3<double>& pos, CsTool& tool);

    void MoveHnd(const BEvent& event) override;
    bool IsDisabledViewport(e_Alignment a) const override { return a == ALIGN_FACE || !m_enabled; }
    bool IsGripONLY(e_Alignment a) const override { return !IsDisabledViewport(a) && a != ALIGN_EDGE; }
    bool IsDepthHnd() const override { return true; }
    bool CanBeMoveByPivot() const override { return true; }
    // Not edge-on: a diamond and a line to its foot on the frame plane; edge-on: the figure's top
    // edge, the handle area's diagonal lifted by the depth.
    void Draw(Viewport& v) override;

    // The pivot's position + value · the frame's Z axis (value 0 without a cell); nothing without
    // a frame or a pivot.
    void RefreshPos();
    // The distance from the pivot to the handle, when the tool has a pivot.
    void DrawDim(Viewport& v) const;
    // The bound value, 0 without a cell.
    double Value() const;

    CsTool* m_tool;  // not owned
};

// A distance along a ray: from an open curve end along its tangent, or outwards from the middle
// of a surface or polygon edge. Its place is always the ray's origin + value · direction.
class RayHnd : public Hnd {
public:
    RayHnd(const GeomPick<double>& pick, const GObj& object, Tag& value, Tag& type);

    // The value follows the cursor ray's nearest point on the handle's ray; the down position and
    // the enabled state stay. Parallel rays keep the value.
    void MoveHnd(const BEvent& event) override;
    void AdjustValue(const BEvent& event) override;
    void SetValue(double v) override;
    bool IsRayHnd() const override { return true; }
    // A line to the ray origin (brush 0), then the point.
    void Draw(Viewport& v) override;

    // origin + value · direction into position (and the down position when asked).
    void RefreshPos(bool down);

    BRay<double> m_ray{{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
};
