/*
 * Converts the faces to a triangulated Surface_mesh with inexact constructions and asks CGAL about
 * that copy; a failed conversion leaves the other facts at their defaults.
 */
#include "testing/scene/SolidCgal.h"

#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/boost/graph/helpers.h>

#include "testing/scene/SolidCgalMesh.h"

namespace solid_cgal {

Facts FactsOf(const MeshFaces& m)
{
    Facts f;
    SurfaceMesh sm;
    f.built = ToSurfaceMesh(m, sm);
    if (!f.built) return f;
    f.closed = CGAL::is_closed(sm);
    f.intersects = PMP::does_self_intersect(sm);
    // Both calls below have a closed mesh as their precondition.
    if (f.closed) {
        f.outward = PMP::is_outward_oriented(sm);
        f.volume = PMP::volume(sm);
    }
    return f;
}

bool CorefinedVolume(const MeshFaces& a, const MeshFaces& b, Boolean op, double& volume)
{
    return CorefinedVolumeAs<SurfaceMesh>(a, b, op, volume);
}

}  // namespace solid_cgal
