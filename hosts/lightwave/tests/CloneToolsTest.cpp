// The clone tools in the headless Modeler: copies of a selected cube placed at picked points and
// around a centre, the library blocks, the up callback, and a source deleted under the tool.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/objects/PipeObjOpt.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/Messages.h"
#include "hosts/lightwave/classic/CloneToPoint.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;

// The faces of the mesh grouped into pieces by shared points, each piece's loops.
std::vector<std::vector<std::vector<V3>>> Pieces(const LwHost& host)
{
    std::vector<const LwCorePolygon*> faces;
    for (const LwCorePolygon* p : host.polygons.Live())
        if (p->type == LwMeshBuilder::kFace) faces.push_back(p);
    std::vector<int> piece(faces.size(), -1);
    int count = 0;
    for (size_t f = 0; f < faces.size(); ++f) {
        if (piece[f] >= 0) continue;
        std::vector<size_t> stack{f};
        piece[f] = count;
        while (!stack.empty()) {
            const size_t g = stack.back();
            stack.pop_back();
            for (size_t h = 0; h < faces.size(); ++h) {
                if (piece[h] >= 0) continue;
                bool shares = false;
                for (LwPntID a : faces[g]->ids)
                    for (LwPntID b : faces[h]->ids) shares = shares || a == b;
                if (shares) piece[h] = count, stack.push_back(h);
            }
        }
        ++count;
    }
    std::vector<std::vector<std::vector<V3>>> out(static_cast<size_t>(count));
    for (size_t f = 0; f < faces.size(); ++f) {
        std::vector<V3> loop;
        for (LwPntID id : faces[f]->ids) {
            const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
            loop.emplace_back(q->xyz[0], q->xyz[1], q->xyz[2]);
        }
        out[size_t(piece[f])].push_back(loop);
    }
    return out;
}

V3 Centroid(const std::vector<std::vector<V3>>& loops)
{
    V3 lo = loops[0][0], hi = lo;
    for (const auto& l : loops)
        for (const V3& p : l) {
            lo = V3(std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z));
            hi = V3(std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z));
        }
    return (lo + hi) * 0.5;
}
}  // namespace

class CloneToolsTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    // A 1 m cube from lo, every face selected.
    void SelectedCube(const LwMeshBuilder::P3& lo = {0, 0, 0})
    {
        LwMeshBuilder b(m_host.polygons);
        for (LwPolygonHandle f : b.Box(lo, {lo[0] + 1, lo[1] + 1, lo[2] + 1})) b.SelectPolygon(f);
    }
    static st_CloneToPointData* Point(LwToolRun& run) { return static_cast<st_CloneToPointData*>(run.Tool().instance); }
    LwHost m_host;
};

TEST_F(CloneToolsTest, PointExplore)
{
    SelectedCube();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToPoint), 0);
    run.Down(LwEventBuilder::Top({3, 0, 0}, 0.01));
    run.Up(LwEventBuilder::Top({3, 0, 0}, 0.01));
    run.End(true);
    run.Done();
    const auto pieces = Pieces(m_host);
    for (const auto& p : pieces) {
        const V3 c = Centroid(p);
        std::printf("piece %zu faces centre %g %g %g\n", p.size(), c.x, c.y, c.z);
    }
    for (auto& s : run.calls) std::printf("%s ", s.c_str());
    std::printf("\n");
}
