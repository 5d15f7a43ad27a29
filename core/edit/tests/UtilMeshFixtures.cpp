/*
 * Supplies the materials, meshes and scripted scene on which the utility tests run. The mesh
 * helpers fill fake host meshes with known corners and winding, so that results can be checked by
 * position or signed volume. The scene drive binds a utility, opens its focus and begins its
 * choice in BeginUtil; Play then feeds it events one by one, and the destructor closes the choice
 * and the focus.
 */
#include "core/edit/tests/UtilMeshFixtures.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/MaterialsCell.h"
#include "core/curves/tests/TestHostMaterial.h"
#include "core/edit/ToolUtil.h"
#include "core/edit/VectorTool.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/options/Opt.h"
#include "core/scene/EditMesh.h"
#include "core/scene/Focus.h"
#include "core/scene/GObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {
Cell* MakeEmptyHostMaterial() { return TestHostMaterial::Make("", Vec3<double>(-1, -1, -1)); }
}  // namespace

// Setting a factory returns the one it replaces; both are kept here so that the destructor can put
// them back for later tests.
MaterialHost::MaterialHost()
    : prevOpt(UVUtilOpt::SetMaterialFactory(&MakeEmptyHostMaterial)),
      prevList(MaterialsCell::SetMaterialFactory(&TestHostMaterial::Make))
{
}

MaterialHost::~MaterialHost()
{
    UVUtilOpt::SetMaterialFactory(prevOpt);
    MaterialsCell::SetMaterialFactory(prevList);
}

void MaterialScene::ScanMaterials(MaterialsCell& materials)
{
    // Materials are added in the order the test gave them; no sorting is done here.
    for (const auto& m : hostMaterials) materials.m_cont.Move(TestHostMaterial::Make(m.first.c_str(), m.second), 4);
}

void AddUnitCube(FakeElements& mesh, const Vec3<double>& at)
{
    const int base = mesh.PntCount();
    // The bits of i are the offsets in x, y and z: i = 5, binary 101, is the corner at + (1, 0,
    // 1). The corner numbers of the faces below rely on this.
    for (int i = 0; i < 8; ++i) mesh.AddPnt(at + Vec3<double>(i & 1, (i >> 1) & 1, (i >> 2) & 1));
    auto quad = [&](int a, int b, int c, int d) {
        mesh.AddElem({base + a, base + b, base + c, base + d}, FakeElements::Face);
    };
    // Each face is wound so that its normal points outwards: 0, 2, 3, 1 is the bottom and faces
    // down. Reversing one would spoil the signed volume.
    quad(0, 2, 3, 1);
    quad(4, 5, 7, 6);
    quad(0, 1, 5, 4);
    quad(2, 6, 7, 3);
    quad(0, 4, 6, 2);
    quad(1, 3, 7, 5);
}

RecWrap* AddCubeNode(RecScene& scene, const char* name, const Vec3<double>& at)
{
    RecWrap* node = scene.AddMeshNode(name);
    AddUnitCube(node->m_mesh, at);
    return node;
}

// Takes a cube through a mesh edit that changes nothing and measures the result, as a reference
// for the volume and its sign after a rewrite. The old polygons are removed before the points and
// faces are written back.
double RewrittenCubeVolume()
{
    RecScene scene;
    RecWrap* node = AddCubeNode(scene, "cube", Vec3<double>(0, 0, 0));
    if (GObj* obj = ToolUtil::BeginMeshEdit(*node)) {
        obj->m_polys.RemPolys();
        ToolUtil::UnwritePnts(*obj);
        ToolUtil::WriteMesh(*obj);
    }
    node->EditMeshM().End();
    return SignedVolume(node->m_mesh);
}

void TypeScale(VectorTool& tool, double s)
{
    Tag* t = tool.TagValueAt(VectorTool::kScale);
    // The tag is marked dirty before the value is set, and Refresh comes last so that the tool
    // takes up the typed value.
    t->Dirty();
    static_cast<DblCell*>(t->Value())->ValueM() = s;
    tool.Refresh();
}

namespace {

FakeElements& FillFaceAndSurface(FakeElements& host)
{
    for (const Vec3<double>& p :
         {Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), Vec3<double>(1, 1, 0), Vec3<double>(0, 1, 0)})
        host.AddPnt(p);
    host.AddElem({0, 1, 2}, FakeElements::Face);
    host.AddElem({0, 1, 2, 3}, FakeElements::NurbsSurface);
    host.makeSurf = [&host](Points<double>& pnts, int j, DynamicArray<int>& map) -> Surf* {
        DynamicArray<int> chain;
        for (int k = 0; k < host.elemPnts.Count(j); ++k) {
            const int h = host.elemPnts.Row(j)[k];
            // An entry of -1 marks a host point not yet copied. If points 0 to 2 are already
            // mapped, the square adds only point 3 and reuses the others, so shared corners stay
            // shared.
            if (map[h] == -1) map[h] = pnts.AddPoint(host.inPnts[h], h, 1);
            chain.Add(map[h], 4);
        }
        FSurf* s = new FSurf(pnts);
        s->AllocPolygon(chain);
        s->elem = j;
        return s;
    };
    return host;
}

}  // namespace

// The host mesh is filled inside the initializer of obj, so host must be declared before obj in
// the class.
FaceAndSurfaceMesh::FaceAndSurfaceMesh() : obj(FillFaceAndSurface(host)) { obj.Alloc(OBJ_ALLOC_POLYS); }

UtilSceneDrive::UtilSceneDrive(ToolBranch b) : scene(b, options.Obj()->snapOptions)
{
    // Clones are made by default; a test of a host that makes none changes this after
    // construction.
    scene.factory = RecScene::Factory::Make;
}

UtilSceneDrive::~UtilSceneDrive()
{
    // The reverse of BeginUtil: the choice ends before its focus is reset.
    scene.EndChoice();
    scene.ResetFocus();
}

void UtilSceneDrive::BeginUtil(Util& u, unsigned long long key)
{
    SSlave<Scene> handle;
    handle = &scene;
    u.IniScene(handle);
    scene.ReAllocFocus(key);
    EXPECT_TRUE(scene.BeginChoice(FOCUS_UTIL, ChoiceSL(&u)));
}

void UtilSceneDrive::Play(const EventScript& s)
{
    for (const ScriptStep& step : s.steps) {
        SetScriptEvent(scene.event, scene.viewport, step);
        scene.Mouse();
        // Hover steps go to Mouse alone; any other step is followed by Modify.
        if (step.type != MOUSE_HOVER) scene.Modify();
    }
}

void UtilSceneDrive::Draw(RecView view, const Vec3<double>& a, const Vec3<double>& b)
{
    Play(EventScript().Click(view, a).Click(view, b));
}

std::vector<Vec3<double>> UtilSceneDrive::CloneOrigins(const ToolUtil& u, int index) const
{
    std::vector<Vec3<double>> out;
    // Stops at the first null clone, so clones behind an empty entry are not listed.
    for (int j = 0; Wrap* c = u.CloneAt(index, j); ++j) out.push_back(c->NodeCSys().origin);
    return out;
}

RecWrap* UtilSceneDrive::Selected(RecWrap* w)
{
    // Setting the flag is not enough: the scene's selection list follows only after SyncSel.
    w->m_selected = true;
    scene.SyncSel();
    return w;
}

int& UtilSceneDrive::Option(int position) const { return *g_opt->TagValueAt(position)->IntM(); }
