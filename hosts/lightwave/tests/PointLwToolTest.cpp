// The Point tool in the headless Modeler: a point clicked on a curve divides it, on an edge two
// quads share goes into both, in empty space stands alone; the form's position in LightWave
// coordinates, dropped without a point; the cross the draw records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/PointLwTool.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolHost.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
using V3 = Vec3<double>;

// Polygon ids are read as LwCorePoint pointers and positions are compared within 1e-9, so a corner
// the tool computed may differ from at by rounding and still match.
bool Has(const LwCorePolygon& p, const V3& at)
{
    for (LwPntID id : p.ids) {
        const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
        if ((V3(q->xyz[0], q->xyz[1], q->xyz[2]) - at).Length() < 1e-9) return true;
    }
    return false;
}
}  // namespace

class PointLwToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then m_host becomes the current host, so it is in
        // place before a test writes a mesh or starts the tool.
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    // The cast is unchecked, so call this after Activate has returned 0 for the Point tool.
    st_PointData* Record(LwToolRun& run) { return static_cast<st_PointData*>(run.Tool().instance); }
    // One click in the Top view, built and kept.
    void Click(const LwVec3& at)
    {
        LwToolRun run(m_host);
        // A failed ASSERT in this helper leaves Click alone; the calling test carries on and fails
        // at its own checks.
        ASSERT_EQ(run.Activate(&Activate_q_PointTool), 0);
        ASSERT_NE(run.Panel(), nullptr);
        run.Down("Top", at);
        run.Step();
        run.End(true);
        run.Done();
    }
    std::vector<const LwCorePolygon*> OfType(std::uint32_t type) const
    {
        std::vector<const LwCorePolygon*> out;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == type) out.push_back(p);
        return out;
    }

    LwHost m_host;
};

TEST_F(PointLwToolTest, AClickOnACurveDividesItThere)
{
    lw_curves::Write(m_host, [](Points<double>& pnts, Container<Cur>& curs) {
        lw_curves::Polyline(pnts, curs, {V3(0, 0, 0), V3(2, 0, 0)});
    });
    ASSERT_EQ(OfType(kLwTypeCUR2).size(), 1u);
    Click({1, 0, 0});
    // The line divided at the click: two curves, (0, 0, 0) to (1, 0, 0) and (1, 0, 0) to (2, 0, 0).
    const auto curves = OfType(kLwTypeCUR2);
    // This must hold before the loop at the end reads spans[0] and spans[1].
    ASSERT_EQ(curves.size(), 2u);
    std::vector<std::pair<double, double>> spans;
    for (const LwCorePolygon* c : curves) {
        ASSERT_GE(c->ids.size(), 2u);
        const LwCorePoint* a = static_cast<const LwCorePoint*>(c->ids.front());
        const LwCorePoint* b = static_cast<const LwCorePoint*>(c->ids.back());
        for (const LwCorePoint* q : {a, b}) EXPECT_NEAR(std::abs(q->xyz[1]) + std::abs(q->xyz[2]), 0, 1e-12);
        // Ordering the two ends by x makes the check independent of the curve's direction: ends at
        // 2 and 1 give the span (1, 2).
        spans.push_back({std::min(a->xyz[0], b->xyz[0]), std::max(a->xyz[0], b->xyz[0])});
    }
    // The host may list the two curves in either order; after sorting, span k must run from k to k
    // + 1.
    std::sort(spans.begin(), spans.end());
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(spans[k].first, k, 1e-12) << k;
        EXPECT_NEAR(spans[k].second, k + 1, 1e-12) << k;
    }
}

TEST_F(PointLwToolTest, AClickOnASharedEdgeGoesIntoBothQuads)
{
    LwMeshBuilder b(m_host.polygons);
    b.SelectPolygon(b.PolygonAt(LwMeshBuilder::kFace, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}));
    b.SelectPolygon(b.PolygonAt(LwMeshBuilder::kFace, {{1, 0, 0}, {1, 0, 1}, {2, 0, 1}, {2, 0, 0}}));
    // Counted after both quads are built and before the click, so the last check measures just
    // what the click added.
    const std::size_t points = m_host.polygons.LivePoints().size();
    Click({1, 0, 0.5});
    const auto faces = OfType(LwMeshBuilder::kFace);
    ASSERT_EQ(faces.size(), 2u);
    for (const LwCorePolygon* f : faces) {
        // Four corners plus the new point, which must also sit at the clicked place.
        EXPECT_EQ(f->ids.size(), 5u);
        EXPECT_TRUE(Has(*f, V3(1, 0, 0.5)));
    }
    // One new point for two quads proves they share it. A separate point for each would make the
    // count rise by two and open the edge.
    EXPECT_EQ(m_host.polygons.LivePoints().size(), points + 1);
}

TEST_F(PointLwToolTest, AClickInEmptySpaceAddsOneLonePoint)
{
    Click({3, 0, -2});
    const auto points = m_host.polygons.LivePoints();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0]->xyz[0], 3, 1e-9);
    EXPECT_NEAR(points[0]->xyz[2], -2, 1e-9);
    // The point belongs to no polygon, not even a one-point one.
    EXPECT_TRUE(m_host.polygons.Live().empty());
}

TEST_F(PointLwToolTest, ThePositionIsInLightWaveCoordinates)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_PointTool), 0);
    ASSERT_NE(run.Panel(), nullptr);
    st_PointData* d = Record(run);
    // No point yet: no value, a typed one dropped.
    EXPECT_EQ(run.Get(kPointPosition), nullptr);
    double typed[3] = {3, 4, 5};
    // The set still returns 2 although no point exists to move, so the return code does not tell
    // whether the value was used; the null handle below does.
    EXPECT_EQ(run.Set(kPointPosition, typed), 2);
    EXPECT_EQ(d->tool->m_pointHnd.Obj(), nullptr);
    // An id outside the form reads as null and its set returns 0, unlike the dropped position
    // above.
    EXPECT_EQ(run.Get(0x8001), nullptr);
    EXPECT_EQ(run.Set(0x8001, typed), 0);

    run.Down("Top", {1, 0, 1});
    const double* p = static_cast<const double*>(run.Get(kPointPosition));
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p[0], 1, 1e-9);
    EXPECT_NEAR(p[2], 1, 1e-9);
    EXPECT_EQ(run.Set(kPointPosition, typed), 2);
    p = static_cast<const double*>(run.Get(kPointPosition));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(V3(p[0], p[1], p[2]), V3(3, 4, 5));
    // A position with one NaN coordinate is refused whole with 0.
    double bad[3] = {0, std::nan(""), 0};
    EXPECT_EQ(run.Set(kPointPosition, bad), 0);
    // p was fetched before the refused set, so this checks that the values behind it were left
    // untouched.
    EXPECT_EQ(V3(p[0], p[1], p[2]), V3(3, 4, 5));

    // The draw: the cross at the point, nothing of the tool.
    LwRecWireDraw draw;
    run.Draw(draw);
    ASSERT_EQ(draw.Count(LwRecWireDraw::LineTo), 2);
    ASSERT_EQ(draw.Count(LwRecWireDraw::MoveTo), 2);
    // The loop starts at 1 because a stroke runs from the position of the call before it to its
    // own LineTo.
    for (std::size_t k = 1; k < draw.calls.size(); ++k) {
        if (draw.calls[k].primitive != LwRecWireDraw::LineTo) continue;
        const float* a = draw.calls[k - 1].pos;
        const float* b = draw.calls[k].pos;
        EXPECT_GT(std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]), 0.0f);
        const float mid[3] = {3, 4, 5};
        // Both strokes must be centred on the typed point (3, 4, 5); the tolerance is wider here
        // because the recorded positions are floats.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR((a[i] + b[i]) / 2, mid[i], 1e-5) << k;
    }
    run.Step();
    run.End(true);
    run.Done();
    const auto points = m_host.polygons.LivePoints();
    ASSERT_EQ(points.size(), 1u);
    // What is kept is the typed position, not the clicked (1, 0, 1).
    EXPECT_EQ(V3(points[0]->xyz[0], points[0]->xyz[1], points[0]->xyz[2]), V3(3, 4, 5));
}
