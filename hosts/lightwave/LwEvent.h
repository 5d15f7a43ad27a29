// LwEvent: the LightWave build's mouse event. A classic tool's down and drag callbacks fill it
// from Modeler's tool event: the pick ray, the position (the host's grid-snapped vector in "LW"
// grid mode), the point on the viewport's work plane and the modifier bits; the down's view axis
// is kept so that a drag keeps cutting the plane chosen at the down, wherever the cursor goes.
// The module has one, the scene event of lw_scene.
#pragma once

#include "core/scene/BEvent.h"
#include "standins/lightwave/LwTool.h"

class LwViewport;

class LwEvent : public BEvent {
public:
    // The view axis below this distance from a unit axis counts as that axis.
    static constexpr double kAxisTol = 1e-10;
    // A ray closer than this to parallel with the work plane keeps the previous plane point.
    static constexpr double kMinPlaneCos = 1e-10;

    LwEvent() = default;

    // A mouse-down in vp: type 0, a counted handle on vp, the viewport refreshed from ev, the
    // modifier bits (bit 0 Shift, bit 1 the constrain flag; the others kept), ray, position,
    // plane point and its down copy; the view axis recognised from ev's view direction, kept and
    // returned (PAXIS_NONE for a zero or slanted one).
    e_PAxis Down(LwToolEvent* ev, LwViewport* vp);
    // A drag: type 2, ray and position from ev, the plane point on the down's plane (viewport and
    // modifier bits untouched).
    void Adjust(LwToolEvent* ev);

    // Rounds a typed length to the tree's length-snap step (SnapData "GridUnit") while its mode is
    // 1 or 2 and its switch ("Grid") is on; halves away from zero, a zero result +0.0; a step not
    // above 1e-10 or not finite snaps nothing.
    void SnapPlatfLenght(double& length) const override;
    // The event's position: Modeler offers no separate host snap point.
    Vec3<double> SnapPlatfPnt() const override { return m_position; }
    // The view axis kept at the last down.
    e_PAxis NewPAxis() const override { return m_pAxis; }

    // The view axis of the last down; the position of the last down or drag.
    e_PAxis m_pAxis = PAXIS_NONE;
    Vec3<double> m_position{0.0, 0.0, 0.0};

private:
    // Ray and position from ev (the viewport's eye for a perspective ray); a perspective cursor
    // at the eye keeps the previous direction.
    void FillRay(const LwToolEvent& ev);
    // The ray's cut with vp's work plane into out; false (out untouched) for a ray along it.
    bool CutPlane(Vec2<double>& out) const;
};
