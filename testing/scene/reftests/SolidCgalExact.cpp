/*
 * Takes the same path as the inexact kernel's functions, but the vertices that corefinement adds
 * are constructed exactly, so the volume is rounded only by the final to_double.
 */
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/boost/graph/helpers.h>

#include "testing/scene/SolidCgalMesh.h"

namespace solid_cgal {

namespace {
using ExactMesh = CGAL::Surface_mesh<CGAL::Exact_predicates_exact_constructions_kernel::Point_3>;
}  // namespace

ExactFacts ExactFactsOf(const MeshFaces& m)
{
    ExactFacts f;
    ExactMesh sm;
    f.built = ToCgalMesh(m, sm);
    if (!f.built) return f;
    f.closed = CGAL::is_closed(sm);
    if (f.closed) {
        // Needs a closed mesh; the volume is computed whatever the answer, so read it beside
        // boundsVolume.
        f.boundsVolume = PMP::does_bound_a_volume(sm);
        f.volume = CGAL::to_double(PMP::volume(sm));
    }
    return f;
}

bool ExactCorefinedVolume(const MeshFaces& a, const MeshFaces& b, Boolean op, double& volume)
{
    return CorefinedVolumeAs<ExactMesh>(a, b, op, volume);
}

}  // namespace solid_cgal
