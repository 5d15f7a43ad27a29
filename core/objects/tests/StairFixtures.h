// The stairs of the stair tests, the CGAL comparison and the benchmark: an owner holding the step
// options (tree defaults) and the total height, and a stair over recording elements bound to it,
// built and turned into polygons.
#pragma once

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/objects/Stair.h"
#include "core/objects/tests/StepFixtures.h"
#include "testing/scene/MeshChecks.h"

namespace stair_fixtures {

using namespace step_fixtures;

struct Owner {
    StepsOpt cell;
    Tag* steps;
    Tag* height;
    explicit Owner(double h)
    {
        StepsOpt* opt = new StepsOpt();
        opt->DefaultTags();
        steps = cell.AddValueTag("Steps", opt);
        DistCell* d = new DistCell();
        d->Ini(h);
        height = cell.AddValueTag("Height", d);
    }
    StepsOpt& Opt() { return *static_cast<StepsOpt*>(steps->Value()); }
    double Height() const { return static_cast<DistCell*>(height->Value())->Value(); }
};

struct Built {
    FakeElements host;
    Owner owner;
    Stair stair;
    explicit Built(double h) : owner(h), stair(host, *owner.steps) {}
    // Built, its surfaces turned into polygons: FSurfToPolys, then the curved faces left over
    // frozen onto the same points.
    bool Convert(bool force = true, e_Orient orient = ORIENT_CW)
    {
        stair.BuildStair(force, *owner.height, orient, kTol);
        const bool flat = stair.PolysM().FSurfToPolys();
        stair.PolysM().SurfToPolys(4);
        return flat;
    }
    MeshFaces Faces(bool force = true, e_Orient orient = ORIENT_CW)
    {
        Convert(force, orient);
        return FacesOf(stair.PolysM());
    }
};

}  // namespace stair_fixtures
