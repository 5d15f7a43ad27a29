// Fixtures of the transform utilities' tests: the host build for a scope, a unit cube of outward
// quads on a host mesh, and what a test reads back of a host mesh (its signed volume, its points'
// box).
#pragma once

#include "core/curves/tests/FakeElements.h"
#include "core/foundation/SysIO.h"
#include "core/mesh/Polys.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/RecScene.h"

// For its scope the host build is host (the previous one back afterwards).
class UtilHostBuildGuard {
public:
    explicit UtilHostBuildGuard(SysIO::e_HostBuild host) : m_prev(TheTestSysIO().hostBuild)
    {
        TheTestSysIO().hostBuild = host;
    }
    ~UtilHostBuildGuard() { TheTestSysIO().hostBuild = m_prev; }
    UtilHostBuildGuard(const UtilHostBuildGuard&) = delete;
    UtilHostBuildGuard& operator=(const UtilHostBuildGuard&) = delete;

private:
    SysIO::e_HostBuild m_prev;
};

// Six quads of the unit cube from at to at + (1, 1, 1), each facing out (signed volume 1).
void AddUnitCube(FakeElements& mesh, const Vec3<double>& at);

// A host polygon node named name whose quad host reads its faces as its own, holding a unit cube
// at at.
RecWrap* AddCubeNode(RecScene& scene, const char* name, const Vec3<double>& at);

// The signed volume of a unit cube on such a node after the mesh edit wrote it back unchanged
// (the polygons removed and written anew): the sign a written mesh that faces out has on this
// host, against which the utilities' results are read.
double RewrittenCubeVolume();

// The signed volume of the faces of mesh (positive when they run anticlockwise about the outward
// normal); with corners 3 or 4 only of the faces with that many corners.
double SignedVolume(const FakeElements& mesh, int corners = 0);

// The box of the points that the faces of mesh use (with corners, those of that many corners).
void FacePointBox(const FakeElements& mesh, Vec3<double>& min, Vec3<double>& max, int corners = 0);

// A host mesh of one face and one NURBS surface (elements 0 and 1) and the mesh read from it, for
// the steps that must take both out of the host.
struct FaceAndSurfaceMesh {
    FaceAndSurfaceMesh();
    FakeElements host;
    Polys mesh;
};
