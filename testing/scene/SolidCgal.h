// A built mesh as CGAL sees it: the facts that CGAL's Polygon_mesh_processing gives of it, to set
// beside testing/scene's mesh checks, and the volume of CGAL's corefined booleans. The CGAL side is
// compiled once (reftests/SolidCgal*.cpp, the library kaldo_testing_solid_cgal), so a test asking
// only these does not compile CGAL itself; SolidCgalMesh.h gives CGAL's own mesh and conversion.
#pragma once

#include "testing/scene/MeshChecks.h"

namespace solid_cgal {

struct Facts {
    bool built = false;  // every face went in
    bool closed = false;
    bool outward = false;     // asked only of a closed mesh
    bool intersects = false;  // self-intersection
    double volume = 0;        // of a closed mesh
};

Facts FactsOf(const MeshFaces& m);

enum class Boolean { Difference, Intersection };

// The volume of CGAL's corefined a − b or a ∩ b; false when a side could not be built or the
// corefinement failed.
bool CorefinedVolume(const MeshFaces& a, const MeshFaces& b, Boolean op, double& volume);

// The same in CGAL's exact kernel (reftests/SolidCgalExact.cpp): whether the mesh went in, is
// closed and bounds a volume, and that volume.
struct ExactFacts {
    bool built = false;
    bool closed = false;
    bool boundsVolume = false;
    double volume = 0;
};

ExactFacts ExactFactsOf(const MeshFaces& m);
bool ExactCorefinedVolume(const MeshFaces& a, const MeshFaces& b, Boolean op, double& volume);

}  // namespace solid_cgal
