// Fixtures of the transform utilities' tests: the host build for a scope, a unit cube of outward
// quads on a host mesh (read back with testing/scene's mesh checks).
#pragma once

#include "core/curves/MaterialsCell.h"
#include "core/curves/tests/FakeElements.h"
#include "core/foundation/SysIO.h"
#include "core/mesh/Polys.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/scene/GObj.h"
#include "core/tools/Util.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/MeshChecks.h"
#include "testing/scene/RecScene.h"
#include "testing/tools/ToolScripts.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ToolUtil;
class VectorTool;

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

// A scene whose host lists the given materials (of the test host's material class).
class MaterialScene : public RecScene {
public:
    void ScanMaterials(MaterialsCell& materials) override;
    std::vector<std::pair<std::string, Vec3<double>>> hostMaterials;
};

// The test host's records and message latch cleared at the start and the end of a scope.
struct TestHostReset {
    TestHostReset() { TheTestSysIO().Reset(); }
    ~TestHostReset() { TheTestSysIO().Reset(); }
    TestHostReset(const TestHostReset&) = delete;
    TestHostReset& operator=(const TestHostReset&) = delete;
};

// For its scope the host's material class (testing/scene's test material) made by the options'
// material items and by the material lists; the previous factories back afterwards.
struct MaterialHost {
    MaterialHost();
    ~MaterialHost();
    MaterialHost(const MaterialHost&) = delete;
    MaterialHost& operator=(const MaterialHost&) = delete;
    UVUtilOpt::MaterialFactory prevOpt;
    MaterialsCell::MaterialFactory prevList;
};

// Six quads of the unit cube from at to at + (1, 1, 1), each facing out (signed volume 1).
void AddUnitCube(FakeElements& mesh, const Vec3<double>& at);

// A host polygon node named name holding a unit cube at at.
RecWrap* AddCubeNode(RecScene& scene, const char* name, const Vec3<double>& at);

// The signed volume of a unit cube on such a node after the mesh edit wrote it back unchanged
// (the polygons removed and written anew): the sign a written mesh that faces out has on this
// host, against which the utilities' results are read.
double RewrittenCubeVolume();

// The factor typed into the vector tool, as a panel writes it, then the refresh.
void TypeScale(VectorTool& tool, double s);

// A host mesh of one face and one NURBS surface (elements 0 and 1) and an object that read both,
// for the steps that must take both out of the host.
struct FaceAndSurfaceMesh {
    FaceAndSurfaceMesh();
    FakeElements host;
    GObj obj;
};

// One branch's scene with fresh options and a utility in focus on its selection; each script step
// goes through the scene's Mouse and then its Modify, as the Cinema 4D and 3ds Max plug-ins run a
// utility. The scene's factory makes node clones. Options a test sets go after the drive is made.
struct UtilSceneDrive {
    explicit UtilSceneDrive(ToolBranch b = ToolBranch::Cinema4D);
    ~UtilSceneDrive();
    // A new utility of class U, working in the scene and focused as a choice that began.
    template <class U>
    U& Begin()
    {
        U* u = new U();
        util.reset(u);
        BeginUtil(*u, U::kShortKey);
        return *u;
    }
    void Play(const EventScript& s);
    // Two clicks in view (in the top view the vector from a to b in its plane y = 0).
    void Draw(RecView view, const Vec3<double>& a, const Vec3<double>& b);
    // The origins of u's clones of the wrap at index, in order.
    std::vector<Vec3<double>> CloneOrigins(const ToolUtil& u, int index) const;
    // Flags w selected and takes the host's selection again (BeginChoice's SyncAll drops the host
    // wraps, so nodes are added after it).
    RecWrap* Selected(RecWrap* w);
    // The options tree's item at position (an Opt position) as an integer to write.
    int& Option(int position) const;

    OptionsReset opts;
    ToolTestScene scene;
    std::unique_ptr<Util> util;

private:
    void BeginUtil(Util& u, unsigned long long key);
};
