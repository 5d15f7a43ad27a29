// The Furniture tool through the driver: a box dragged in the Top view with the tool's depth, the
// presets of EngraverLibrary placed as polygons or as one instance, the preset index wrapped,
// empty rectangles and the alternate down. With KALDO_LW_OUTSIDE_DIR set, FurnitureOutside saves
// the placed cube there as "furniture.obj" for assimp (tests/outside/run_outside.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "hosts/lightwave/InstanceType.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/FurnitureTool.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/tests/EngraverLibrary.h"
#include "hosts/lightwave/tests/LwMeshHash.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;
using Loops = std::vector<std::vector<V3>>;

void SetInt(Tag* t, int v)
{
    ASSERT_NE(t, nullptr);
    int* cell = t->IntDirt();
    ASSERT_NE(cell, nullptr);
    *cell = v;
}

void SetDbl(Tag* t, double v)
{
    ASSERT_NE(t, nullptr);
    DblCell* c = dynamic_cast<DblCell*>(t->Value());
    ASSERT_NE(c, nullptr);
    t->Dirty();
    c->ValueM() = v;
}

class Furniture : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        m_lib = std::make_unique<EngraverLibrary>(m_home.Dir());
        ASSERT_TRUE(m_lib->Ok());
    }
    static st_FurnitureData* Record(LwToolRun& run) { return static_cast<st_FurnitureData*>(run.Tool().instance); }
    // Corner mode, no fixed size, a 3D depth; the preset by index and the write mode.
    void Start(LwToolRun& run, int preset, int instances, double depth)
    {
        ASSERT_EQ(run.Activate(&Activate_q_FurnitureTool), 0);
        st_FurnitureData* d = Record(run);
        EXPECT_EQ(d->library->m_root, ClassicLibraryRoot());
        SetInt(OptItemTag(Opt::kFurnitureMode), 1);
        SetInt(OptItemTag(Opt::kFix), 0);
        SetInt(d->tool->TagValueAt(CsTool::kDepthType), 1);
        SetDbl(d->tool->TagValueAt(RectTool::kSizeZ), depth);
        options->shapeInstances = instances;
        ASSERT_NE(d->library->m_current, nullptr);
        ASSERT_EQ(d->library->PresetCount(), 3);
        d->library->m_current->file = preset;
    }
    Loops OfType(std::uint32_t type) const
    {
        Loops out;
        for (const LwCorePolygon* p : m_host.polygons.Live()) {
            if (p->type != type) continue;
            std::vector<V3> loop;
            for (LwPntID id : p->ids) {
                const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
                loop.push_back(V3(q->xyz[0], q->xyz[1], q->xyz[2]));
            }
            out.push_back(loop);
        }
        return out;
    }
    // Drawn from the origin to (2, 0, 3) in the Top view: width 2 along x, length 3 along z.
    void Place(int preset, int instances, double depth, const LwVec3& to = {2, 0, 3})
    {
        LwToolRun run(m_host);
        Start(run, preset, instances, depth);
        run.Drag(kLwAxisTop, {0, 0, 0}, {to});
        run.End(true);
        run.Done();
    }

    LwHost m_host;
    std::unique_ptr<EngraverLibrary> m_lib;
};
}  // namespace

TEST_F(Furniture, PolygonsFillTheBoxClosedAndOutward)
{
    Place(0, 0, 4);
    const Loops faces = OfType(LwMeshBuilder::kFace);
    ASSERT_EQ(faces.size(), 6u);
    const MeshReport r = CheckMesh(FacesOf(faces));
    EXPECT_TRUE(r.Closed()) << r.Text();
    EXPECT_TRUE(r.Outward()) << r.Text();
    EXPECT_NEAR(r.volume, 24.0, 1e-9) << r.Text();
    // The box's frame: width along x, length along z, the depth along y.
    V3 lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    for (const auto& loop : faces)
        for (const V3& p : loop) {
            lo = V3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = V3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
    EXPECT_NEAR(lo.x, 0, 1e-9);
    EXPECT_NEAR(hi.x, 2, 1e-9);
    EXPECT_NEAR(lo.z, 0, 1e-9);
    EXPECT_NEAR(hi.z, 3, 1e-9);
    EXPECT_NEAR(hi.y - lo.y, 4, 1e-9);
    EXPECT_TRUE(OfType(kLwTypeSHP3).empty());
}

TEST_F(Furniture, InstancesWriteOneShapePolygonThatReadsBackAsTheBox)
{
    Place(0, 1, 4);
    EXPECT_TRUE(OfType(LwMeshBuilder::kFace).empty());
    const auto shapes = m_host.polygons.Polygons(kLwTypeSHP3);
    ASSERT_EQ(shapes.size(), 1u);
    ShpInst inst;
    ASSERT_TRUE(ReadInstancePolygon(inst, shapes[0], m_host.polygons.Access()));
    EXPECT_NEAR(inst.size.x, 2, 1e-9);
    EXPECT_NEAR(inst.size.y, 3, 1e-9);
    EXPECT_NEAR(inst.size.z, 4, 1e-9);
    for (const V3* axis : {&inst.cs.I, &inst.cs.J, &inst.cs.K}) EXPECT_NEAR(axis->Length(), 1, 1e-9);
    // The frame's box is the polygons' box: [0, 2] along x, [0, 3] along z, 4 deep along y.
    V3 lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    for (int c = 0; c < 8; ++c) {
        const V3 p = inst.cs.origin + inst.cs.I * (inst.size.x * (c & 1)) + inst.cs.J * (inst.size.y * ((c >> 1) & 1)) +
                     inst.cs.K * (inst.size.z * ((c >> 2) & 1));
        lo = V3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = V3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    EXPECT_NEAR(lo.x, 0, 1e-9);
    EXPECT_NEAR(hi.x, 2, 1e-9);
    EXPECT_NEAR(lo.z, 0, 1e-9);
    EXPECT_NEAR(hi.z, 3, 1e-9);
    EXPECT_NEAR(hi.y - lo.y, 4, 1e-9);
    EXPECT_EQ(inst.type, LIB_FURNITURE);
}

TEST_F(Furniture, EmptyRectanglesWrappedIndexAndTheAlternateDown)
{
    // Width 0: nothing, however deep.
    Place(0, 0, 100, {0, 0, 3});
    EXPECT_TRUE(m_host.polygons.Live().empty());
    // Index 5 of 3 presets: the third, the wedge of five faces.
    Place(5, 0, 1);
    EXPECT_EQ(OfType(LwMeshBuilder::kFace).size(), 5u);

    // The alternate down keeps the placed object and starts anew.
    m_host.polygons.Clear();
    LwToolRun run(m_host);
    Start(run, 0, 0, 1);
    run.Drag(kLwAxisTop, {0, 0, 0}, {{1, 0, 1}});
    const int commits = run.commits;
    EXPECT_EQ(run.Down(LwToolRun::At("Top", {5, 0, 5}, kLwToolFlagAltButton)), 1);
    EXPECT_EQ(run.returns.back().rfind("build", 0), 0u) << "test 4 commits and builds";
    EXPECT_EQ(run.commits, commits + 1);
    run.End(false);
    run.Done();
    EXPECT_EQ(OfType(LwMeshBuilder::kFace).size(), 6u);
}

// Seeded boxes of every preset, as polygons or as instances, each dragged twice (the second drag
// rolls the first build back and builds again) and kept in one mesh: the written mesh keeps its hash.
TEST_F(Furniture, SeededPlacementsKeepTheirHash)
{
    LwMeshHash all;
    LwSeeded draws{41};
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        // One draw a statement: the order of a call's arguments is the compiler's.
        const int preset = draws.Below(4);
        const int instances = draws.Below(3) == 0 ? 1 : 0;
        const double depth = 0.25 + 3 * draws.Next();
        const double x0 = 4 * draws.Next() - 2;
        const double z0 = 4 * draws.Next() - 2;
        const double w = 0.5 + 2 * draws.Next();
        const double l = 0.5 + 2 * draws.Next();
        const double shrink = 0.5 + 0.5 * draws.Next();
        LwToolRun run(m_host);
        Start(run, preset, instances, depth);
        run.Drag(kLwAxisTop, {x0, 0, z0}, {{x0 + w * shrink, 0, z0 + l}, {x0 + w, 0, z0 + l * shrink}});
        run.End(true);
        run.Done();
        all.Add(m_host.polygons);
    }
    EXPECT_EQ(m_host.polygons.Live().size(), 53u);
    EXPECT_EQ(m_host.polygons.Polygons(kLwTypeSHP3).size(), 2u);
    EXPECT_EQ(all.h, 0x4aff9b3589d72f86ull) << std::hex << all.h;
}

TEST(FurnitureOutside, TheSavedCubeForAssimp)
{
    const char* dir = std::getenv("KALDO_LW_OUTSIDE_DIR");
    if (!dir) GTEST_SKIP() << "KALDO_LW_OUTSIDE_DIR not set";
    TempHome home;
    SetGlobalFunc(nullptr);
    void* value = Startup();
    {
        LwHost host;
        host.MakeCurrent();
        EngraverLibrary lib(home.Dir());
        ASSERT_TRUE(lib.Ok());
        LwToolRun run(host);
        ASSERT_EQ(run.Activate(&Activate_q_FurnitureTool), 0);
        st_FurnitureData* d = static_cast<st_FurnitureData*>(run.Tool().instance);
        SetInt(OptItemTag(Opt::kFurnitureMode), 1);
        SetInt(OptItemTag(Opt::kFix), 0);
        SetInt(d->tool->TagValueAt(CsTool::kDepthType), 1);
        SetDbl(d->tool->TagValueAt(RectTool::kSizeZ), 4);
        options->shapeInstances = 0;
        d->library->m_current->file = 0;
        run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 3}});
        run.End(true);
        run.Done();
        int faces = 0;
        for (const LwCorePolygon* p : host.polygons.Live()) faces += p->type == LwMeshBuilder::kFace ? 1 : 0;
        EXPECT_EQ(faces, 6);
        std::string error;
        ASSERT_TRUE(host.SaveObject(std::string(dir) + "/furniture.obj", error)) << error;
    }
    Shutdown(value);
    SetGlobalFunc(nullptr);
}
