// The snapshot a tool reuses over its rebuilds: the Rectangle Roof and Line Magnet tools' meshes
// over seeded scenes (drags, clones, commits, changes made between two runs of a tool) hashed
// against fixed values, and the mesh changes a later build must still see.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/objects/Roof.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/RoofRectangleTool.h"
#include "hosts/lightwave/classic/q_LineMagnet.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
using V3 = Vec3<double>;
const double kPi = std::acos(-1.0);

// FNV-1a over the live points' coordinates (bits) and each live polygon's type and point indices.
struct MeshHash {
    std::uint64_t h = 1469598103934665603ull;
    void Add(std::uint64_t v)
    {
        for (int k = 0; k < 8; ++k) {
            h ^= (v >> (8 * k)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    void Add(const LwPolygonMesh& mesh)
    {
        std::vector<const LwCorePoint*> points = mesh.LivePoints();
        Add(points.size());
        for (const LwCorePoint* p : points)
            for (double v : p->xyz) {
                std::uint64_t bits;
                std::memcpy(&bits, &v, sizeof bits);
                Add(bits);
            }
        for (const LwCorePolygon* f : mesh.Live()) {
            Add(f->type);
            Add(f->points.size());
            for (int i : f->points) Add(std::uint64_t(i));
        }
    }
};

// A small linear congruential generator: the scenes' seeds give the same scenes everywhere.
struct Lcg {
    std::uint64_t s;
    double Next()
    {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return double(s >> 11) / 9007199254740992.0;
    }
};

void SetInt(Tag* t, int v)
{
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->IntDirt(), nullptr);
    *t->IntDirt() = v;
}

Tag* RoofTag(int item)
{
    Opt* opt = g_opt.Obj();
    RoofOpt* r = opt ? dynamic_cast<RoofOpt*>(opt->Item(Opt::kRoof)) : nullptr;
    return r ? r->TagValueAt(item) : nullptr;
}

Tag* RectModeTag()
{
    Opt* opt = g_opt.Obj();
    RectObjOpt* r = opt ? dynamic_cast<RectObjOpt*>(opt->Item(Opt::kRect)) : nullptr;
    return r ? r->TagValueAt(RectObjOpt::kMode) : nullptr;
}

class RebuildSnapshotTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        Fresh();
    }
    void Fresh()
    {
        m_host = std::make_unique<LwHost>();
        m_host->MakeCurrent();
    }
    // A 4 x 6 x 3 box under the roof's rectangle and seeded unit boxes beside it, all selected.
    void RoofScene(Lcg& g)
    {
        LwMeshBuilder b(m_host->polygons);
        for (LwPolygonHandle f : b.Box({0, -3, 0}, {4, 0, 6})) b.SelectPolygon(f);
        const int boxes = 2 + int(g.Next() * 4);
        for (int k = 0; k < boxes; ++k) {
            const double x = 6 + 2 * k + g.Next(), z = g.Next() * 4;
            for (LwPolygonHandle f : b.Box({x, -1 - g.Next(), z}, {x + 1, 0, z + 1}))
                if (g.Next() < 0.8) b.SelectPolygon(f);
        }
    }
    void StartRoof(LwToolRun& run, int type, int unify)
    {
        ASSERT_EQ(run.Activate(&Activate_q_RoofRectangleTool), 0);
        SetInt(RectModeTag(), 1);
        SetInt(RoofTag(RoofOpt::kType), type);
        SetInt(RoofTag(RoofOpt::kOrientHV), 0);
        SetInt(RoofTag(RoofOpt::kUnify), unify);
        SetInt(RoofTag(RoofOpt::kCustFrontBack), 0);
        Tag* slope = RoofTag(RoofOpt::kSideSlope);
        ASSERT_NE(slope, nullptr);
        DblCell* c = dynamic_cast<DblCell*>(slope->Value());
        ASSERT_NE(c, nullptr);
        slope->Dirty();
        c->ValueM() = kPi / 6;
    }
    // Grid points of pitch 0.5 with seeded offsets in y = 0, every quad selected.
    void MagnetScene(Lcg& g, int side)
    {
        LwMeshBuilder b(m_host->polygons);
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i) b.Point({0.5 * i + 0.1 * g.Next(), 0.0, 0.5 * j + 0.1 * g.Next()});
        for (int j = 0; j + 1 < side; ++j)
            for (int i = 0; i + 1 < side; ++i)
                b.SelectPolygon(b.Polygon(LwMeshBuilder::kFace, {j * side + i, j * side + i + 1, (j + 1) * side + i + 1,
                                                                 (j + 1) * side + i}));
    }
    std::unique_ptr<LwHost> m_host;
};

// Drags with update builds, an alternate-button clone, a commit, then the mesh changed between two
// runs of the tool (as Modeler ends a tool before another edit) and a second run.
TEST_F(RebuildSnapshotTest, RoofMeshesOverSeededScenesKeepTheirHashes)
{
    MeshHash all;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        Fresh();
        Lcg g{seed};
        RoofScene(g);
        LwToolRun run(*m_host);
        StartRoof(run, int(seed % 3), int(seed / 3) % 2);
        run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 3}, {3.5, 0, 5}, {4, 0, 6}});
        all.Add(m_host->polygons);
        run.Adjust(LwEventBuilder::Top({4, 0, 6}, 0.01));
        run.Adjust(LwEventBuilder::Top({4, 0, 5.5}, 0.01));
        all.Add(m_host->polygons);
        LwToolEvent alt = LwEventBuilder::Top({10, 0, 0}, 0.01);
        alt.flags = kLwToolFlagAltButton;
        run.Down(alt);
        run.Adjust(LwEventBuilder::Top({13, 0, 2}, 0.01));
        all.Add(m_host->polygons);
        run.End(true);
        m_host->polygons.MovePoint(0, -0.5, -3, -0.5);
        m_host->polygons.RemovePolygon(m_host->polygons.Live().back());
        run.Drag(kLwAxisTop, {0, 0, 0}, {{4, 0, 6}});
        run.Adjust(LwEventBuilder::Top({4.5, 0, 6}, 0.01));
        all.Add(m_host->polygons);
        run.End(true);
        run.Done();
        all.Add(m_host->polygons);
    }
    EXPECT_EQ(all.h, 0x246efea17a735700ull) << std::hex << all.h;
}

TEST_F(RebuildSnapshotTest, MagnetMeshesOverSeededScenesKeepTheirHashes)
{
    MeshHash all;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        Fresh();
        Lcg g{seed};
        MagnetScene(g, 6 + int(seed));
        LwToolRun run(*m_host);
        ASSERT_EQ(run.Activate(&Activate_q_LineMagnetTool), 0);
        options->lineMagnetThreshold = 0.2 + 0.1 * g.Next();
        const double z = 1 + g.Next();
        run.Down(LwEventBuilder::Top({0, 0, z}, 0.01));
        run.Down(LwEventBuilder::Top({2, 0, z + 0.3}, 0.01));
        all.Add(m_host->polygons);
        run.Adjust(LwEventBuilder::Top({2, 0, z + 0.1}, 0.01), 2);
        run.Adjust(LwEventBuilder::Top({2.5, 0, z}, 0.01), 2);
        all.Add(m_host->polygons);
        LwToolEvent alt = LwEventBuilder::Top({0, 0, z + 1}, 0.01);
        alt.flags = kLwToolFlagAltButton;
        run.Down(alt);
        run.Adjust(LwEventBuilder::Top({2, 0, z + 1.2}, 0.01), 2);
        all.Add(m_host->polygons);
        run.End(true);
        m_host->polygons.MovePoint(1, 0.5, 0, z);
        run.Down(LwEventBuilder::Top({0, 0, z}, 0.01));
        run.Down(LwEventBuilder::Top({3, 0, z}, 0.01));
        all.Add(m_host->polygons);
        run.End(true);
        run.Done();
        all.Add(m_host->polygons);
    }
    EXPECT_EQ(all.h, 0xcb344661d880b132ull) << std::hex << all.h;
}

}  // namespace
