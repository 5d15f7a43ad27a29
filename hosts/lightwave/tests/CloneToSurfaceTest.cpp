// The clone-to-surface tool in the headless Modeler: copies of a selected cube scattered over a
// picked quad, by count and by area, the tool events and a build with nothing picked.
#include <gtest/gtest.h>

#include <vector>

#include "core/objects/PipeObjOpt.h"
#include "core/options/Opt.h"
#include "core/tools/SurfTool.h"
#include "hosts/lightwave/classic/CloneToSurface.h"
#include "hosts/lightwave/tests/ClonePieces.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;

// A cell of the clone's "Data" (linked to the options tree's "SurfaceClone").
void SetSurfaceClone(st_CloneToSurfaceData* d, int position, int v)
{
    HCell* cell = d && d->clone ? d->clone->DataP() : nullptr;
    ASSERT_NE(cell, nullptr);
    *cell->TagValueAt(position)->IntDirt() = v;
}
}  // namespace

class CloneToSurfaceTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        options.Obj()->DefaultOptions();
        LwMeshBuilder b(m_host.polygons);
        for (LwPolygonHandle f : b.Box({0, 0, -5}, {1, 1, -4})) b.SelectPolygon(f);
        // The 3 x 3.5 quad in the Top view's plane.
        b.PolygonAt(LwMeshBuilder::kFace, {{10, 0, 0}, {10, 0, 3.5}, {13, 0, 3.5}, {13, 0, 0}});
    }
    static st_CloneToSurfaceData* Rec(LwToolRun& run)
    {
        return static_cast<st_CloneToSurfaceData*>(run.Tool().instance);
    }
    static void Pick(LwToolRun& run)
    {
        run.Down("Top", {10, 0, 1.75});
        run.Up(LwToolRun::At("Top", {10, 0, 1.75}));
    }
    // The closed pieces besides the source: their centres; each of volume 1.
    std::vector<V3> Copies()
    {
        std::vector<V3> out;
        const auto pieces = clone_pieces::Pieces(m_host);
        for (size_t k = 0; k < pieces.size(); ++k) {
            const MeshReport r = CheckMesh(FacesOf(pieces[k]));
            const V3 c = clone_pieces::Centroid(pieces[k]);
            if (!r.Closed() || c.z < -3) continue;
            EXPECT_TRUE(r.Outward()) << r.Text();
            EXPECT_NEAR(r.volume, 1.0, 1e-9);
            out.push_back(c);
        }
        return out;
    }
    LwHost m_host;
};

TEST_F(CloneToSurfaceTest, ScatterByCountAndByArea)
{
    struct Case {
        int mode, count, copies;
    } cases[] = {{0, 5, 5}, {1, 2, 20}};
    for (const Case& c : cases) {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_CloneToSurface), 0);
        // The activation loads the options: the cells are set after it.
        SetSurfaceClone(Rec(run), SurfaceCloneOpt::kCountMode, c.mode);
        SetSurfaceClone(Rec(run), SurfaceCloneOpt::kCount, c.count);
        EXPECT_EQ(run.Tool().tool->panel, &PanelCloneToSurface);
        run.Step();
        Pick(run);
        run.Build();
        const std::vector<V3> first = Copies();
        run.Build();
        const std::vector<V3> second = Copies();
        run.End(false);
        run.Done();
        ASSERT_EQ(int(first.size()), c.copies) << c.mode;
        ASSERT_EQ(second.size(), first.size());
        for (size_t k = 0; k < first.size(); ++k) {
            EXPECT_EQ(first[k].x, second[k].x) << "the same cells scatter the same";
            EXPECT_EQ(first[k].z, second[k].z);
            EXPECT_GE(first[k].x, 10 - 1e-9);
            EXPECT_LE(first[k].x, 13 + 1e-9);
            EXPECT_GE(first[k].z, -1e-9);
            EXPECT_LE(first[k].z, 3.5 + 1e-9);
        }
    }
}

TEST_F(CloneToSurfaceTest, EventsResetThePicksAndNothingPickedWritesNothing)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToSurface), 0);
    SetSurfaceClone(Rec(run), SurfaceCloneOpt::kCountMode, 0);
    SetSurfaceClone(Rec(run), SurfaceCloneOpt::kCount, 3);
    st_CloneToSurfaceData* d = Rec(run);
    run.Step();
    for (int code : {0, 1, 2, 3, 4}) {
        Pick(run);
        ASSERT_GT(d->clone->ToolP()->m_zones.Count(), 0);
        run.Event(code);
        EXPECT_EQ(d->clone->ToolP()->m_zones.Count() == 0, code < 4) << code;
        run.Event(0);
    }
    const size_t before = m_host.polygons.Live().size();
    run.Build();
    EXPECT_EQ(m_host.polygons.Live().size(), before);
    EXPECT_TRUE(Copies().empty());
    // A quad added meanwhile is read again before the next scatter: picking it scatters on it.
    LwMeshBuilder b(m_host.polygons);
    b.PolygonAt(LwMeshBuilder::kFace, {{20, 0, 0}, {20, 0, 1}, {21, 0, 1}, {21, 0, 0}});
    run.Build();
    run.Down("Top", {20, 0, 0.5});
    run.Up(LwToolRun::At("Top", {20, 0, 0.5}));
    run.Build();
    run.End(true);
    run.Done();
    const std::vector<V3> copies = Copies();
    ASSERT_EQ(copies.size(), 3u);
    for (const V3& c : copies) {
        EXPECT_GE(c.x, 20 - 1e-9);
        EXPECT_LE(c.x, 21 + 1e-9);
    }
    EXPECT_EQ(Activate_CloneToSurface(5, nullptr, nullptr, nullptr), 1);
}
