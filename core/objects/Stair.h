// The geometry builder of every stair: a layout (rectangle, chain, arc, spiral) fills the chain of
// flights, each bounded by four edges, and fixes the stair's frame; BuildStair cuts the flights
// into steps (with platforms along a chain), settles the step height against the total height and
// extrudes the steps into the stair body, or exports their outlines in 2D. The step options are
// the owner's, reached through the external tag "Steps". Lives for one build.
//
// Every layout keeps: a cross line runs from the left side to the right side, a side from the
// start cross line to the end cross line; flight j is {cross j, right j, cross j + 1, left j}.
// A null cross line is a boundary collapsed into a point (the centre of an arc stair).
#pragma once

#include "core/curves/BaseSegment.h"
#include "core/edit/PrimObj.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VectorArray.h"
#include "core/objects/Step.h"

class StepsOpt;
class Tag;
class Zone;

class Stair : public _PrimObj {
    KALDO_CELL_KEYS(Stair, GObj)
public:
    using Seg = BaseSegment<double>;
    using V3 = Vec3<double>;
    using Path = VectorArray<V3, double>;
    enum : int { kSteps = 2 };
    enum e_LRC : int { LRC_LEFT = 0, LRC_RIGHT = 1, LRC_CENTER = 2 };
    // More beams than this (a stored BeamCount) build none.
    static constexpr int kMaxBeams = 100000;
    // Spikes sharper than this (radians) are dropped from a chain path.
    static constexpr double kSpikeAngle = 0.08726646259971647;

    static Cell* Create() { return nullptr; }

    Stair(Elements& elem, Tag& steps);
    ~Stair() override;

    // No tag: the base tags and "Steps"; two: "Steps"; more: nothing.
    void AllocTags() override;
    void DefaultTags() override;
    // Empties the cross lines, sides and steps; the frame stays.
    void Reset() override;
    // Binds "Steps" to steps, releasing a live binding first.
    void SetSteps(Tag& steps);
    // The owner's step options; null when "Steps" is unbound or holds no StepsOpt.
    StepsOpt* Opt() const;
    // The options' tool is a construction tool drawing in 2D (DepthType 0); false without a tool.
    static bool IsTool2d(const StepsOpt& opt);

    // ---- layouts (each on a fresh stair; cs null: AllocPAxisLeft(2)) ----
    void AllocRectangle(int axisCode, int flag, double width, double length, double height, const CSys<double>* cs);
    // align: 0 the stair left of the path, 1 right of it, 2 centred. False, nothing stored, on a
    // width below tol, fewer than 2 points or sides that do not match the path.
    bool AllocChain(const Path& path, int align, double width, double height, const CSys<double>* cs, double tol);
    // Concentric arc bands from the arc to the centre. Nothing on a radius or angle below tol, a
    // full turn either way, or an arc of more than kMaxArcSegments segments.
    void AllocArc(double radius, double angle, double height, const CSys<double>* cs, double tol);
    // Between the inner and the outer arc; an inner radius of at most tol leaves the inner side
    // null, the cross lines starting on the axis. Nothing on an outer radius, angle or radius
    // difference below tol, or an invalid arc.
    void AllocSpiral(double outerRadius, double innerRadius, double angle, double height, const CSys<double>* cs,
                     double tol);

    // Cross lines from edges picked one after the other, in the frame AllocPAxisLeft(axis) at the
    // first pick's end (lowered by a negative height, the last zone's "Offset"): each turned so
    // that starts face starts and the flights run to the left; each flight's sides a matching
    // curve segment or surface boundary edge of the picked object, else straight lines; with a
    // negative height the flights reversed and the sides swapped. False, nothing stored, unless
    // there are two zones or more, every one a segment zone with a live picked segment and the
    // last one a SegValZone.
    bool AllocEdgToStair(Container<Zone>& zones, e_PAxis axis, double tol);
    // Every zone's value handle disabled; with lastOnly the last zone's enabled.
    static void RefreshEdgHnds(Container<Zone>& zones, bool lastOnly);
    // The last zone's value := the rise from the first zone's end to the last's along the frame's
    // z, (En - E0)·Z / (Z·Z) (0 for a zero Z); nothing with fewer than two zones.
    static void RefreshAutoEdgHeight(Container<Zone>& zones, e_PAxis axis);

    // ---- building ----
    // Nothing when tol exceeds StepDepth or no layout ran. In 2D only the joined outlines; else
    // forced with a non-zero height StepHeight := height / steps (kept without steps), unforced
    // height := steps x StepHeight (the height's linked cells dirtied), then the body.
    void BuildStair(bool forceHeight, Tag& height, e_Orient orient, double tol);
    // Lays the steps of every flight; the height's sign picks the parity of "Even" and "Odd".
    void AllocCurveSteps(double height, double tol);
    // Lays one flight under the platform rule; false when it was not laid (a failed corner or
    // middle flight resets the stair).
    bool AddPlatformSteps(const Seg* left, const Seg* right, const Seg* front, const Seg* back, bool whole, double tol);
    // The rail along one side (LRC_RIGHT or LRC_LEFT; nothing else), RailHigh above the nosings:
    // a curve bridging gaps ("Rail" 1) or strips down to RailLow, split at gaps ("Rail" 2; the
    // right one's faces turned). Drops the null pieces of that side of every step.
    void BuildRail(e_LRC side, double tol);
    // The beams under the treads of "Steps" ("Beam" 1 curves, 2 strips down to the base), one set
    // per flight between platforms.
    void BuildBeam(double tol);

    const Container<Seg>& CrossLines() const { return m_cross; }
    const Container<Seg>& LeftSides() const { return m_left; }
    const Container<Seg>& RightSides() const { return m_right; }
    const Container<Step>& Steps() const { return m_steps; }
    const CSys<double>* Frame() const { return m_cs.Obj(); }
    Curs& CursM() { return m_curs; }
    Polys& PolysM() { return m_polys; }

    // Empty lists, segments with ends and a frame where flights exist; nullptr or the first fault.
    const char* Validate() const;

private:
    Container<Seg> m_cross;
    Container<Seg> m_left;
    Container<Seg> m_right;
    Container<Step> m_steps;
    SObject<CSys<double>> m_cs;

    // The given frame or the default, the origin lowered by a negative height.
    void SetFrame(const CSys<double>* cs, double height);
    void Add(Container<Seg>& list, Seg* seg);
};
