// The profile tool end to end through the driver: a picked straight rail swept by the test
// library's square into a closed, capped body; the profile ratio, the flips, the UV map's name
// and the rail curve kept or removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/options/Opt.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/ProfileTool.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/ProfileLibrary.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;
}

class ProfileToolLwTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        m_lib = std::make_unique<ProfileLibrary>(m_home.Dir());
        ASSERT_TRUE(m_lib->Ok());
    }
    st_ProfileData* Record(LwToolRun& run) { return static_cast<st_ProfileData*>(run.Tool().instance); }
    int Set(LwToolRun& run, std::uint32_t id, int v) { return run.Set(id, &v); }
    int Set(LwToolRun& run, std::uint32_t id, double v) { return run.Set(id, &v); }
    // A selected straight curve from the origin to (0, 0, 2), and one not selected (a selection
    // of every curve is no selection).
    void Rail()
    {
        lw_curves::Write(m_host, [](Points<double>& pnts, Container<Cur>& curs) {
            lw_curves::Polyline(pnts, curs, {{0, 0, 0}, {0, 0, 2}});
            lw_curves::Polyline(pnts, curs, {{5, 5, 5}, {6, 5, 5}});
        });
        // Only the first one selected.
        LwMeshBuilder b(m_host.polygons);
        const auto curves = m_host.polygons.Polygons(kLwTypeCUR2);
        ASSERT_EQ(curves.size(), 2u);
        b.SelectPolygon(curves[1], false);
    }
    // Polygons with caps, the 2D library's shape, size 0.5; built and ended with keep.
    void Sweep(const std::string& name, int flips, bool keepCurves, bool uv, int geometry = 0)
    {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_ProfileTool), 0);
        ASSERT_NE(run.Panel(), nullptr);
        st_ProfileData* d = Record(run);
        EXPECT_EQ(Set(run, kProfGeometry, geometry), 2);
        EXPECT_EQ(Set(run, kProfLibType, 1), 2);
        int shape = -1;
        for (int i = 0; i < d->library->m_files.Count(); ++i)
            if (name == d->library->m_files[i]->name) shape = i;
        ASSERT_GE(shape, 0) << name;
        EXPECT_EQ(Set(run, kProfShape, shape), 2);
        EXPECT_EQ(Set(run, kProfKeepCurves, keepCurves ? 1 : 0), 2);
        EXPECT_EQ(Set(run, kProfUVActive, uv ? 1 : 0), 2);
        options->profileBuildFlag1 = 1;
        run.Build();
        EXPECT_GT(d->tool->m_zones.Count(), 0);
        EXPECT_EQ(Set(run, kProfDiameter, 0.5), 2);
        for (int k = 0; k < flips; ++k) EXPECT_TRUE(run.Press(kProfFlipH));
        run.Build();
        EXPECT_EQ(d->test, 0);
        run.End(true);
        EXPECT_EQ(d->test, 0) << "End leaves test 0";
        run.Done();
    }
    std::vector<std::vector<V3>> Faces() const
    {
        std::vector<std::vector<V3>> out;
        for (const LwCorePolygon* p : m_host.polygons.Live()) {
            if (p->type != LwMeshBuilder::kFace) continue;
            std::vector<V3> loop;
            for (LwPntID id : p->ids) {
                const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
                loop.push_back(V3(q->xyz[0], q->xyz[1], q->xyz[2]));
            }
            out.push_back(loop);
        }
        return out;
    }
    int Curves() const
    {
        int n = 0;
        for (const LwCorePolygon* p : m_host.polygons.Live()) n += p->type == kLwTypeCUR2 ? 1 : 0;
        return n;
    }
    LwHost m_host;
    std::unique_ptr<ProfileLibrary> m_lib;
};

TEST_F(ProfileToolLwTest, SquareAlongAStraightRailIsAClosedBox)
{
    // The square, and the square of ratio 2.
    struct Case {
        const char* shape;
        double volume;
    } cases[] = {{"a-square.s2d", 0.5}, {"c-tall.s2d", 1.0}};
    for (const Case& c : cases) {
        m_host.polygons.Clear();
        Rail();
        Sweep(c.shape, 0, true, false);
        const auto faces = Faces();
        const MeshReport r = CheckMesh(FacesOf(faces));
        EXPECT_TRUE(r.Closed()) << c.shape << ": " << r.Text();
        EXPECT_NEAR(r.volume, c.volume, 1e-9) << c.shape << ": " << r.Text();
        EXPECT_EQ(Curves(), 2) << "Keep Curves on keeps the rail";
    }
}

TEST_F(ProfileToolLwTest, FlipsUVMapAndRailCurves)
{
    // Two horizontal flips give the unflipped body; the L is not symmetric about x = 0.5.
    const auto sorted = [](std::vector<std::vector<V3>> faces) {
        std::sort(faces.begin(), faces.end(), [](const std::vector<V3>& a, const std::vector<V3>& b) {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](const V3& p, const V3& q) {
                return std::tie(p.x, p.y, p.z) < std::tie(q.x, q.y, q.z);
            });
        });
        return faces;
    };
    std::vector<std::vector<V3>> bodies[3];
    for (int flips = 0; flips < 3; ++flips) {
        m_host.polygons.Clear();
        Rail();
        Sweep("b-ell.s2d", flips, true, false);
        bodies[flips] = sorted(Faces());
        EXPECT_FALSE(bodies[flips].empty());
    }
    EXPECT_EQ(bodies[0], bodies[2]);
    EXPECT_NE(bodies[0], bodies[1]);

    // "Make UV Map" without a current texture map: a map named "1".
    m_host.polygons.Clear();
    Rail();
    Sweep("a-square.s2d", 0, true, true);
    const auto* maps = static_cast<const LwSceneObjectFuncs*>(LwHost::Global(kLwSceneObjectsName, 0));
    ASSERT_NE(maps, nullptr);
    ASSERT_EQ(maps->vmapCount(kLwMapTXUV), 1);
    EXPECT_STREQ(maps->vmapName(kLwMapTXUV, 0), "1");

    // "Keep Curves" off: the rail goes after a sweep, the other curve stays.
    m_host.polygons.Clear();
    Rail();
    Sweep("a-square.s2d", 0, false, false);
    EXPECT_FALSE(Faces().empty());
    EXPECT_EQ(Curves(), 1);
}

TEST_F(ProfileToolLwTest, NurbsModeWritesSurfaces)
{
    const auto surfaceCount = [this] {
        int n = 0;
        for (const LwCorePolygon* p : m_host.polygons.Live()) n += p->type == kLwTypeWSUR ? 1 : 0;
        return n;
    };
    // The square along the straight rail: four sides and two caps.
    Rail();
    Sweep("a-square.s2d", 0, true, false, 1);
    EXPECT_EQ(surfaceCount(), 6);
    EXPECT_EQ(Curves(), 2);

    // Along a circle of radius 2: curved surfaces, written as 'WSUR' polygons.
    m_host.polygons.Clear();
    lw_curves::Write(m_host, [](Points<double>& pnts, Container<Cur>& curs) {
        lw_curves::Circle(pnts, curs, 2.0);
        lw_curves::Polyline(pnts, curs, {{5, 5, 5}, {6, 5, 5}});
    });
    LwMeshBuilder b(m_host.polygons);
    b.SelectPolygon(m_host.polygons.Polygons(kLwTypeCUR2)[1], false);
    Sweep("a-square.s2d", 0, false, false, 1);
    EXPECT_GT(surfaceCount(), 0);
    EXPECT_EQ(Curves(), 1) << "the rail goes after the surfaces are written";
}
