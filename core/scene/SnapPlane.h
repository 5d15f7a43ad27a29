// What the snapping reads of a user coordinate system: its system and its projections of the
// mouse ray onto its plane and grid. The UCS implements it; the event and the handles read a UCS
// only through it.
#pragma once

#include "core/foundation/CSys.h"
#include "core/foundation/Ray.h"
#include "core/foundation/VEC.h"

class EventPick;

class SnapPlane {
public:
    virtual ~SnapPlane() = default;

    // X, Y in the plane, Z its normal, the origin on it.
    virtual const CSys<double>& CSysC() const = 0;
    // The mouse ray's point on the plane (world coordinates); axis is the viewport's.
    virtual void ProjectEventToCSys(Vec3<double>& out, const BRay<double>& ray, int axis) const = 0;
    // The nearest grid node to the ray's point in plane coordinates, and its column and row.
    virtual Vec2<int> ProjectEventToGridCS(Vec2<double>& out, const BRay<double>& ray, int axis) const = 0;
    // The same node in world coordinates.
    virtual Vec2<int> ProjectEventToGrid(Vec3<double>& out, const BRay<double>& ray, int axis) const = 0;
    // The plane stands on the geometry of this candidate.
    virtual bool IsEqualPick(const EventPick& pick) const = 0;

protected:
    SnapPlane() = default;
    SnapPlane(const SnapPlane&) = default;
    SnapPlane& operator=(const SnapPlane&) = default;
};
