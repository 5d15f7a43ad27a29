// The freeze instance command in the headless Modeler over a test library: an instance becomes
// its shape's closed, sized box with the shape's surface, a shape's own instances come back as
// instances, refused or missing shapes keep their instances with one warning, and the layer and
// empty-selection paths.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/library/Shape3D.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/InstanceLibrary.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/MeshMeasures.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
using V3 = Vec3<double>;

// The world axes at o.
CSys<double> Frame(const V3& o)
{
    CSys<double> cs = CSys<double>::World();
    cs.origin = o;
    return cs;
}
}  // namespace

class FreezeInstCommand : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        m_host.layerListScripted = true;
        m_host.layerListText = "1";
        library = std::make_unique<InstanceLibrary>(m_home.Dir());
        ASSERT_TRUE(library->AddCube("test", "unit.s3d", "Oak"));
        ASSERT_TRUE(AddHolder());
        ASSERT_TRUE(library->AddCube("test", "empty.s3d", "Oak"));
        ASSERT_TRUE(AddEmpty());
    }
    // "holder.s3d": one face and an instance of "unit.s3d" at (2, 0, 0) of size 1.
    bool AddHolder()
    {
        LwElements elements;
        Shape3D shape(elements, LIB_3D);
        DynamicArray<int> chain;
        for (const V3& c : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1)}) chain.Add(shape.m_mesh.pnts.AddPoint(c, 4), 4);
        if (!shape.m_mesh.AddPol(chain, 1)) return false;
        ShpInst* inner = new ShpInst(Frame(V3(2, 0, 0)), V3(1, 1, 1), nullptr, nullptr, LIB_3D, "test", "unit.s3d");
        if (!shape.m_mesh.insts.Move(inner, 1)) return false;
        shape.m_size = V3(1, 1, 1);
        return shape.SaveFile((library->Root() + "/ShapeLib3D/test/holder.s3d").c_str());
    }
    // "empty.s3d" rewritten as a shape of one instance of a missing shape and no polygon.
    bool AddEmpty()
    {
        LwElements elements;
        Shape3D shape(elements, LIB_3D);
        ShpInst* inner = new ShpInst(Frame(V3(0, 0, 0)), V3(1, 1, 1), nullptr, nullptr, LIB_3D, "test", "gone.s3d");
        if (!shape.m_mesh.insts.Move(inner, 1)) return false;
        shape.m_size = V3(1, 1, 1);
        return shape.SaveFile((library->Root() + "/ShapeLib3D/test/empty.s3d").c_str());
    }
    // An instance of the world axes at o scaled by size, written by the elements' instance writer
    // in its own edit; selected when asked.
    LwPolygonHandle Inst(const V3& o, const V3& size, const std::string& dir, const std::string& part,
                         bool select = true)
    {
        LwMeshEditOp* op = m_host.Command()->editBegin(0, 0, kLwEditSelUser);
        EXPECT_NE(op, nullptr);
        if (!op) return nullptr;
        LwElements e;
        e.Bind(op);
        if (Wrap* wrap = lw_wrap.Obj()) e.BuildBegin(*wrap);
        ShpInst inst(Frame(o), size, nullptr, nullptr, LIB_3D, dir.c_str(), part.c_str());
        e.WriteShpInst(inst);
        op->done(op->state, kLwEditOk, 0);
        e.Bind(nullptr);
        const std::vector<LwPolygonHandle> all = m_host.polygons.Polygons(kLwTypeSHP3);
        EXPECT_FALSE(all.empty());
        if (all.empty()) return nullptr;
        LwPolygonHandle pol = all.back();
        EXPECT_EQ(static_cast<const LwCorePolygon*>(pol)->tags.at(kLwTagPART), part);
        if (select) LwMeshBuilder(m_host.polygons).SelectPolygon(pol);
        return pol;
    }
    int Run()
    {
        m_host.ClearLogs();
        m_host.dones.clear();
        m_host.editModes.clear();
        LwToolRun run(m_host);
        const int answer = run.Command(&Activate_FreezeInst);
        EXPECT_EQ(m_host.dones.size(), m_host.editModes.size()) << "one done per edit begun";
        return answer;
    }
    std::vector<const LwCorePolygon*> Live(std::uint32_t type) const
    {
        std::vector<const LwCorePolygon*> out;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == type) out.push_back(p);
        return out;
    }
    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> v;
        for (const auto& m : m_host.Messages())
            if (m.kind == LwHost::Warning) v.push_back(m.text);
        return v;
    }

    LwHost m_host;
    std::unique_ptr<InstanceLibrary> library;
};

TEST_F(FreezeInstCommand, AnInstanceBecomesItsShapeSizedWithItsSurface)
{
    Inst(V3(1, 0, 0), V3(2, 3, 1), "test", "unit.s3d");
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(m_host.dones.size(), 1u);
    EXPECT_TRUE(Live(kLwTypeSHP3).empty()) << "the instance is gone";
    const std::vector<const LwCorePolygon*> faces = Live(kLwTypeFACE);
    ASSERT_EQ(faces.size(), 6u);
    EXPECT_TRUE(mesh_measures::Closed(faces));
    EXPECT_NEAR(std::fabs(mesh_measures::Volume(faces)), 6.0, 1e-9);
    for (const LwCorePolygon* f : faces) {
        ASSERT_NE(f->surface, nullptr);
        EXPECT_EQ(f->surface->name, "Oak");
    }
    // The box spans x 1 .. 3, y 0 .. 3, z 0 .. 1.
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (const LwCorePolygon* f : faces)
        for (LwPntID id : f->ids)
            for (int k = 0; k < 3; ++k)
                lo[k] = std::min(lo[k], mesh_measures::Xyz(id)[k]), hi[k] = std::max(hi[k], mesh_measures::Xyz(id)[k]);
    const double wantLo[3] = {1, 0, 0}, wantHi[3] = {3, 3, 1};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(lo[k], wantLo[k], 1e-9) << k;
        EXPECT_NEAR(hi[k], wantHi[k], 1e-9) << k;
    }
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(FreezeInstCommand, AShapesOwnInstanceComesBackAsAnInstance)
{
    Inst(V3(0, 0, 0), V3(1, 1, 1), "test", "holder.s3d");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Live(kLwTypeFACE).size(), 1u);
    const std::vector<const LwCorePolygon*> insts = Live(kLwTypeSHP3);
    ASSERT_EQ(insts.size(), 1u);
    EXPECT_EQ(insts[0]->tags.at(kLwTagPART), "unit.s3d");
    EXPECT_EQ(insts[0]->tags.at(kLwTagSDIR), "test");
    // Placed where the holder puts it: its origin at (2, 0, 0).
    ASSERT_FALSE(insts[0]->ids.empty());
    const double* origin = mesh_measures::Xyz(insts[0]->ids[0]);
    EXPECT_NEAR(origin[0], 2, 1e-9);
    EXPECT_NEAR(origin[1], 0, 1e-9);
    EXPECT_NEAR(origin[2], 0, 1e-9);
    // A shape that loads with no polygon (its one instance naming a missing shape) freezes to
    // nothing.
    m_host.polygons.Clear();
    Inst(V3(0, 0, 0), V3(1, 1, 1), "test", "empty.s3d");
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(m_host.polygons.Live().empty());
    EXPECT_TRUE(Warnings().empty());
}

// Names from the tags that leave the library, and a missing file: kept, counted in one warning;
// the loadable instance next to them is frozen; an unselected one is not touched.
TEST_F(FreezeInstCommand, RefusedAndMissingShapesKeepTheirInstances)
{
    Inst(V3(0, 0, 0), V3(1, 1, 1), "test", "../x");
    Inst(V3(0, 0, 0), V3(1, 1, 1), "test", "a/b");
    Inst(V3(0, 0, 0), V3(1, 1, 1), "..", "unit.s3d");
    Inst(V3(0, 0, 0), V3(1, 1, 1), "test", "missing.s3d");
    Inst(V3(5, 0, 0), V3(1, 1, 1), "test", "unit.s3d");
    Inst(V3(9, 0, 0), V3(1, 1, 1), "test", "unit.s3d", false);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Live(kLwTypeFACE).size(), 6u);
    std::vector<std::string> parts;
    for (const LwCorePolygon* p : Live(kLwTypeSHP3)) parts.push_back(p->tags.at(kLwTagPART));
    EXPECT_EQ(parts, (std::vector<std::string>{"../x", "a/b", "unit.s3d", "missing.s3d", "unit.s3d"}));
    EXPECT_EQ(Warnings(), std::vector<std::string>{"4 instances kept: their shape file is missing or refused"});
}

TEST_F(FreezeInstCommand, NoInstanceAndTwoLayersAndVersions)
{
    LwMeshBuilder b(m_host.polygons);
    b.SelectPolygon(b.PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    Inst(V3(0, 0, 0), V3(1, 1, 1), "test", "unit.s3d", false);
    const std::string before = LwHost::ObjText(m_host.polygons);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(m_host.editModes.size(), 1u) << "an edit begun and ended";
    EXPECT_EQ(LwHost::ObjText(m_host.polygons), before);
    EXPECT_TRUE(m_host.Messages().empty());

    Inst(V3(0, 0, 0), V3(1, 1, 1), "test", "unit.s3d");
    const std::string two = LwHost::ObjText(m_host.polygons);
    m_host.layerListText = "1 2";
    m_host.polygons.foreground = {1, 2};
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(m_host.editModes.empty()) << "no edit";
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].kind, LwHost::Error);
    EXPECT_EQ(m_host.Messages()[0].text, "Select only one foreground layer!");
    EXPECT_EQ(LwHost::ObjText(m_host.polygons), two);

    EXPECT_EQ(Activate_FreezeInst(4, &LwHost::Global, m_host.Command(), nullptr), 1);
    EXPECT_EQ(Activate_FreezeInst(2, &LwHost::Global, m_host.Command(), nullptr), 1);
}
