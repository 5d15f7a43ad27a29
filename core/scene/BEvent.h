// One mouse event of a tool in a host viewport, with everything snapping computes for it. The
// host adapter fills the event part (type, keys, viewport, ray, the host's own snapped point) in
// its subclass and calls RefreshSystem; the scene then runs, in this order: ResetSnap,
// SnapConstrain, the geometry snap of every object that passes the culling tests (each hit
// through AddSnapPnt), SnapGeomEdg, SnapUcs and RefreshSnapOut.
//
// Two lengths recur, both in world units: the snap radius ("SnapPix" times the viewport's pixel
// size) and the plane tolerance (the pixel size times 0.01, 1.5873015873015873e-06 without a
// viewport). Every snapping operation expects the viewport to be set; only NewPAxis, the box
// tests and the plane tolerance have a fallback without one.
#pragma once

#include "core/curves/BBubble.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Ray.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/gx/viewport/Viewport.h"
#include "core/scene/EventPick.h"
#include "core/scene/Hnd.h"
#include "core/scene/SnapPlane.h"

#include <cstdint>

class SceneTool;

// -1 none, 0 down, 1 up, 2 drag, 3 hover.
enum e_MouseEventType : int32_t {
    MOUSE_NONE = -1,
    MOUSE_DOWN = 0,
    MOUSE_UP = 1,
    MOUSE_DRAG = 2,
    MOUSE_HOVER = 3,
};

class BEvent : public SHandleObj {
public:
    // Bits of keys.
    static constexpr uint32_t kKeyShift = 1;
    static constexpr uint32_t kKeyCtrl = 2;
    static constexpr double kPlaneTolNoViewport = 1.5873015873015873e-06;
    // The world size of a pixel without a viewport, or of a viewport that reports none.
    static constexpr double kPixNoViewport = 0.00015873015873015873;
    // Below this eye distance of the ray's origin the perspective radius does not scale.
    static constexpr double kMinEyeDist = 1e-10;
    // A derived candidate's point counts as lying on a grid ray within this distance.
    static constexpr double kOnRay = 1e-10;

    BEvent();
    // Type, keys, the viewport (shared), the ray, a copy of the down ray and both plane points;
    // the snap data starts empty, the grid indices at 0.
    BEvent(const BEvent& other);
    BEvent& operator=(const BEvent&) = delete;
    ~BEvent() override;

    bool IsThisSM() const override { return true; }
    const SMaster<BEvent>* ThisSMC() const override { return &m_self; }
    const SMaster<BEvent>* ThisSLC() const override { return &m_self; }
    SMaster<BEvent>* ThisSM() override { return &m_self; }
    SMaster<BEvent>* ThisSL() override { return &m_self; }

    // ---- host operations ----
    virtual void SnapPlatfLenght(double& len) const = 0;
    virtual Vec3<double> SnapPlatfPnt() const = 0;
    // The viewport's view axis; 6 without a viewport.
    virtual e_PAxis NewPAxis() const;

    // ---- bookkeeping ----
    // Drops every candidate, the output, the constraint and grid rays and the work plane; the
    // guides and the object pivots are emptied (storage kept) and the grid indices set to 0.
    void ResetSnap();
    // Run by the host after filling the event: orthographic rays start on the plane through the
    // world origin; the down ray follows down and up; the plane points follow the event type;
    // down and drag start a new snap, hover and up keep the previous one.
    void RefreshSystem();
    // Adds a candidate that passes the plane limit (perspective, coordinate-system handle) and the
    // snap radius (inclusive); takes ownership of pick, which a rejected candidate deletes.
    bool AddSnapPnt(const SSlave<Hnd>& hnd, f_PickMask mask, WrapPick* pick, const Vec3<double>& pnt,
                    const Vec3<double>& norm);
    // The best candidate (owned by the event), null when there is none; ties keep the earlier.
    EventPick* CalcBestEPick() const;
    // snapOut = a copy of the best candidate; the grid indices kept only where it lies on the grid.
    void RefreshSnapOut();
    Vec3<double> CalcSnapOut() const { return outPnt; }
    // A new candidate (owned by the caller) for the host's own snapped point.
    EventPick* CalcPlatfEPick() const;
    // Rounds a length dragged with a handle: LightWave rounds to the legacy snap step in snap
    // mode 2; the other hosts to "GridUnit" when "Grid" is on, else the host snaps it. A step not
    // above 1e-10, or a quotient beyond the 32-bit range, leaves the length unchanged.
    void SnapLenght(double& len) const;

    // ---- snapping queries ----
    // No handle, a coordinate-system handle, or UCS mode "Auto" or "Fix".
    bool IsUcsHit(const SSlave<Hnd>& hnd) const;
    // A perspective view and a coordinate-system handle.
    bool IsSPntUcsLimited(const SSlave<Hnd>& hnd) const;
    bool IsPntSnapVpt(const Vec2<double>& p) const;
    // Viewport-plane coordinates of a world point (world lengths in the view plane).
    void CalcPntVpt(Vec2<double>& out, const Vec3<double>& pnt) const;
    void CalcPerspPntVpt(Vec2<double>& out, const Vec3<double>& pnt) const;
    // "SnapPix" times the pixel size.
    double SnapRadius() const;
    double PlaneTol() const;
    // The world radius at pnt of pixels in the perspective viewport: pixels x the pixel size x
    // |eye - pnt| / |eye - ray origin|. Without a viewport, or with the ray's origin at the eye
    // (closer than kMinEyeDist), pixels x the pixel size unscaled.
    double CalculateSnapThresholdPERSP(const Vec3<double>& pnt, int pixels) const;
    // The point lies within the snap radius of the event point.
    bool IsWithinSnap(const Vec3<double>& pnt) const;

    // ---- culling ----
    bool IsIntersectBubble(const BBubble<double>& b, double tol2) const;
    bool IsIntersectBox(const BBox<double, false>& box, double tol) const;
    bool IsIntersectBox2D(const BBox2D<double, false>& box, double tol) const;

    // ---- passes around the geometry snap ----
    // Candidates from the active handle's constraint and the grid lines of the work plane.
    void SnapConstrain(const SSlave<Hnd>& hnd, const SnapPlane& ucs);
    // Candidates derived from the edge and polygon candidates present when it starts.
    void SnapGeomEdg(const SSlave<Hnd>& hnd, const SnapPlane& ucs);
    // One crossing of a guide ray with an edge given in work-plane coordinates a to b; true when
    // a candidate was offered (accepted or not).
    bool SnapGeomEdgRay(const BRay<double>& guide, f_PickMask mask, const EventPick& edge, const Vec2<double>& a,
                        const Vec2<double>& b, const SSlave<Hnd>& hnd);
    // A point on the UCS plane or grid when there is no candidate at all.
    void SnapUcs(const SSlave<Hnd>& hnd, const SnapPlane& ucs);

    // The tool's active handle: the one under the cursor (Hnd::CalcSnapToHnd, by the alignment
    // of the tool's work UCS), else the nearest one on that UCS (Hnd::CalcSnapToNearest). A
    // tool without a work UCS has no nearest search and its alignment counts as neither.
    void SnapActiveHnd(SceneTool& tool) const;

    // Guide rays and points, then the output candidate's label and cross.
    void Draw(Viewport& v) const;

    SMaster<BEvent> m_self;
    e_MouseEventType type = MOUSE_NONE;
    uint32_t keys = 0;
    SSlave<Viewport> viewport;
    BRay<double> ray{{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
    SObject<BRay<double>> downRay;
    Vec2<double> vptPnt{0.0, 0.0};
    Vec2<double> vptDownPnt{0.0, 0.0};
    Container<EventPick> snapPnts;
    SObject<EventPick> snapOut;
    SObject<BRay<double>> constrRay;
    SObject<BRay<double>> gridRayX;
    SObject<BRay<double>> gridRayY;
    SObject<CSys<double>> snapCSys;
    int32_t gridI = 0;
    int32_t gridJ = 0;
    VectorArray<Vec3<double>, double> helpPnts;
    DynamicArray<BRay<double>> helpRays;
    // The object pivots (world origins of the snapped objects' systems) met by this snap.
    VectorArray<Vec3<double>, double> objPivots;
    Vec3<double> outPnt{0.0, 0.0, 0.0};

    static constexpr int kGrow = 16;

protected:
    // The viewport's axis when it has one, else 6.
    int Axis() const;
    // A derived candidate: a clone of the source's pick without an edge parameter.
    static WrapPick* DerivedPick(const EventPick& src);
    void Offer(const SSlave<Hnd>& hnd, f_PickMask mask, const EventPick& src, const Vec3<double>& p);
};
