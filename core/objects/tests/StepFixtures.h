// The flights and stair bodies of the step tests, the CGAL comparison and the benchmark: a flight's
// four edges, the straight flight as the rectangle layout lays it in the stair frame, step options
// of a type, and that flight's steps extruded and converted to polygons.
#pragma once

#include "core/curves/LineSegment.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Polys.h"
#include "core/objects/Step.h"
#include "core/objects/StepsOpt.h"
#include "testing/scene/MeshChecks.h"

#include <memory>
#include <utility>

namespace step_fixtures {

using V3 = Vec3<double>;
using Seg = BaseSegment<double>;
constexpr double kTol = 1e-9;

// The four edges of a flight: start cross line, right side, end cross line, left side.
struct Flight {
    std::unique_ptr<Seg> edges[4];
    Flight(const V3& leftFront, const V3& rightFront, const V3& rightBack, const V3& leftBack)
    {
        edges[0].reset(new LineSegment<double>(leftFront, rightFront, -1));
        edges[1].reset(new LineSegment<double>(rightFront, rightBack, -1));
        edges[2].reset(new LineSegment<double>(leftBack, rightBack, -1));
        edges[3].reset(new LineSegment<double>(leftFront, leftBack, -1));
    }
    Flight&& Without(int k) &&
    {
        edges[k].reset();
        return std::move(*this);
    }
    void Drop(int k) { edges[k].reset(); }
    Edg4<const Seg*> Edges() const { return {{edges[0].get(), edges[1].get(), edges[2].get(), edges[3].get()}}; }
};

// The straight flight as the rectangle layout lays it in the stair frame: run 0.9, width 1, the
// stair's left side at +x of the world.
inline Flight Straight(double run = 0.9)
{
    return Flight(V3(0.5, 0, 0), V3(-0.5, 0, 0), V3(-0.5, run, 0), V3(0.5, run, 0));
}

inline CSys<double> StairFrame()
{
    CSys<double> cs;
    cs.AllocPAxisLeft(2);
    return cs;
}

// Step options of a type and step offset, the rest at their defaults.
struct Options : StepsOpt {
    explicit Options(int type, double offset = 0)
    {
        SetIntAt(kType, type);
        SetDistAt(kStepOffset, offset);
    }
};

struct Body {
    FakeElements host;
    Polys polys{host};
    int steps = 0;
};

// The straight flight of the given run cut into steps of 0.3 and extruded at h 0.15 in the stair
// frame, converted to polygons; false when a stage fails or surfaces are left.
inline bool BuildBody(Body& body, int type, double offset, e_Orient orient, double run = 0.9)
{
    Options opt(type, offset);
    Container<Step> steps;
    if (!Step::AllocSteps(steps, Straight(run).Edges(), false, opt, V3(0, 0, 1), kTol)) return false;
    body.steps = steps.Count();
    Step::ExtrudeToPolys(body.polys, steps, opt, StairFrame(), 0.15, orient, kTol);
    return body.polys.FSurfToPolys() && body.polys.surfs.Count() == 0;
}

}  // namespace step_fixtures
