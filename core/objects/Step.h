// A step of a stair in plan: its front edge, its back edge and the pieces of the flight's two
// sides between them (with the longer tread outline of overlapping treads), how one flight is cut
// into steps, how runs of platform pieces merge, the outline as curves, and the extrusion of all
// steps into the closed stair body.
#pragma once

#include "core/curves/BaseSegment.h"
#include "core/curves/SegmentGeometry.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/mesh/surfaces/Surf.h"

class Curs;
class Polys;
class StepsOpt;

class Step {
public:
    using Seg = BaseSegment<double>;
    using V3 = Vec3<double>;

    // More steps than this in one flight (a tiny stored depth) build nothing.
    static constexpr int kMaxStepsPerFlight = 100000;

    bool platform = false;
    SObject<Seg> front;    // left side to right side; may be null
    SObject<Seg> back;     // the same way; may be null
    SObject<Seg> extBack;  // the back of the extended tread; may be null
    Container<Seg> left;   // the left side from this front to this back (entries may be null)
    Container<Seg> right;
    Container<Seg> leftExt;  // overlapping treads: the side from the front to past the back
    Container<Seg> rightExt;

    Step() = default;
    // Takes left and right (either may be null: a null entry).
    Step(bool platformPiece, Seg* leftPiece, Seg* rightPiece);
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

    // The end of the last left (right) piece, else the start (end) of the front edge; the origin
    // without either.
    V3 LeftLastCP() const;
    V3 RightLastCP() const;
    V3 LeftExtLastCP() const;
    V3 RightExtLastCP() const;

    // Appends the steps of one flight (start cross line, right side, end cross line, left side; any
    // may be null), reading Type, StepDepth and StepOffset. False, nothing appended, with fewer than
    // three edges, both sides of length 0, a count above kMaxStepsPerFlight, or sides that do not
    // divide into the count.
    static bool AllocSteps(Container<Step>& steps, const Edg4<const Seg*>& flight, bool platformPiece,
                           const StepsOpt& opt, const V3& up, double tol);
    // Every run of consecutive platform pieces becomes one step. tol is not used.
    static void ReducePlatformSteps(Container<Step>& steps, double tol);
    // The front, the back, the left and the right pieces as new curves of curs (extensions not).
    void ExportCurs2D(Curs& curs) const;

    // The stair body of the steps (the first at the bottom) as surfaces on one shared point list of
    // polys: tread i's top at (i + 1) h along the z axis of cs. orient is the turning sense the
    // caller gives; in a left-handed cs the front, side and back faces are turned so that the body
    // stays closed and outward with its tops up.
    static void ExtrudeToPolys(Polys& polys, const Container<Step>& steps, StepsOpt& opt, const CSys<double>& cs,
                               double h, e_Orient orient, double tol);
};
