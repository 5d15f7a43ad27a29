// Fixtures of the transform utilities' tests: the host build for a scope, a unit cube of outward
// quads on a host mesh, and what a test reads back of a host mesh (its signed volume, its points'
// box).
#pragma once

#include "core/curves/tests/FakeElements.h"
#include "core/edit/VectorTool.h"
#include "core/edit/tests/EditFixtures.h"
#include "core/foundation/SysIO.h"
#include "core/mesh/Polys.h"
#include "core/options/Options.h"
#include "core/tools/Util.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/RecScene.h"
#include "testing/tools/ToolScripts.h"

#include <functional>
#include <initializer_list>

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

// A host polygon node named name holding a unit cube at at.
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

// A utility whose work on one wrap is the function given, so the transform utilities' per-wrap
// steps run through Util::Modify() (selection, clone table) as their classes run them.
class ProbeUtil : public Util {
public:
    std::function<void(Util&, Wrap&, int, Scene&)> work;
    void IniPanel() override {}
    using Util::Modify;
    void Modify(Wrap& wrap, int index, Scene& scene) override
    {
        if (work) work(*this, wrap, index, scene);
    }
};

// A Cinema 4D scene with fresh options, a vector tool (on an owner node of its own) in the given
// mode, and a probe utility working in the scene.
struct UtilDrive {
    explicit UtilDrive(int mode);
    VectorTool& Tool() const { return *owner->ToolP(); }
    // Two clicks in view, then the refresh the host gives.
    void Draw(RecView view, const Vec3<double>& a, const Vec3<double>& b);
    // The selection becomes wraps, then the utility modifies it once with work.
    void Modify(std::initializer_list<Wrap*> wraps, std::function<void(Util&, Wrap&, int, Scene&)> work);
    // The options tree's item at position (an Opt position) as an integer to write.
    int& Option(int position) const;

    OptionsReset opts;
    ToolTestScene scene;
    VectorToolOwnerObj* owner = nullptr;
    ProbeUtil util;
};
