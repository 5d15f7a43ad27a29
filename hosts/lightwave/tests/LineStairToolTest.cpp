// The Line Stair tool in the headless Modeler: the stair of a clicked walking line against the
// stair builder driven directly over every side, lock and line shape, the sides' placement, the
// closed walking line, a line of one point and a width under the tolerance, and closed steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/objects/Stair.h"
#include "core/objects/StepsOpt.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/classic/LineStairTool.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/SpiralStairTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;
using Chain = std::vector<V3>;

// The faces' corners in order, face by face.
std::vector<V3> Corners(const MeshFaces& m)
{
    // A corner shared by several faces is repeated once per face, so equal lists mean equal face
    // order and winding, not merely the same set of points.
    std::vector<V3> out;
    for (const std::vector<int>& f : m.faces)
        for (int i : f) out.push_back(m.points[std::size_t(i)]);
    return out;
}

// The distance of p to the polyline in the ground plane (x, z).
double PlanDistance(const V3& p, const Chain& line)
{
    // The start value is also the answer for a line of fewer than two points, which has no segment
    // to measure.
    double best = 1e300;
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
        const double ax = line[k].x, az = line[k].z, bx = line[k + 1].x, bz = line[k + 1].z;
        const double dx = bx - ax, dz = bz - az, l2 = dx * dx + dz * dz;
        // The share of the segment at which p's foot lies. For p at x 1, z 1 and a segment from
        // (0, 0) to (3, 0), s is 3 / 9 and the distance comes out as 1. A segment of no length
        // takes s 0 and measures to its start, which avoids dividing by zero.
        double s = l2 > 0 ? ((p.x - ax) * dx + (p.z - az) * dz) / l2 : 0;
        // Without the clamp a point past an end would be measured to the endless line and seem
        // nearer than it is.
        s = std::clamp(s, 0.0, 1.0);
        best = std::min(best, std::hypot(p.x - (ax + s * dx), p.z - (az + s * dz)));
    }
    return best;
}

// Writes the cell behind the tag directly, so the tag is marked through Dirty here. A failed
// ASSERT leaves just this helper; the calling test runs on.
void SetDbl(Tag* t, double v)
{
    ASSERT_NE(t, nullptr);
    DblCell* c = dynamic_cast<DblCell*>(t->Value());
    ASSERT_NE(c, nullptr);
    t->Dirty();
    c->ValueM() = v;
}
}  // namespace

class LineStairToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    // The cast is unchecked, so the run must have been activated with the line stair tool.
    st_LineStairData* Record(LwToolRun& run) { return static_cast<st_LineStairData*>(run.Tool().instance); }
    // Turns the host's live face polygons back into loops of positions, so the result can be
    // compared with the builder's mesh without any host ids. Polygons of another type are passed
    // over.
    MeshFaces Written() const
    {
        std::vector<std::vector<V3>> loops;
        for (const LwCorePolygon* p : m_host.polygons.Live()) {
            if (p->type != LwMeshBuilder::kFace) continue;
            std::vector<V3> loop;
            for (LwPntID id : p->ids) {
                const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
                loop.push_back(V3(q->xyz[0], q->xyz[1], q->xyz[2]));
            }
            loops.push_back(loop);
        }
        return FacesOf(loops);
    }
    // The builder as the tool drives it: the chain, side, width, height, the ground frame, t of a
    // 0.01 pixel and the reduction at 0.001; the chain it was handed in chainOut.
    MeshFaces Direct(const NetTool& tool, Chain* chainOut, int* steps)
    {
        // Chain, side, width and lock are read from the live tool, so this has to run after the
        // points and settings are in and before the tool is ended.
        VectorArray<V3, double> chain;
        EXPECT_TRUE(tool.ExportChain(chain, nullptr, nullptr, nullptr));
        if (tool.LockedValue() != 0) {
            // Held as a copy, because adding to the array may move the storage that a reference to
            // its first element would point into.
            const V3 first = chain.m_array[0];
            chain.Add(first, 1);
        }
        // Recorded after the closing point is added, so a locked line of 3 clicks is handed out as
        // 4 points.
        for (int k = 0; k < chain.m_count; ++k) chainOut->push_back(chain.m_array[k]);
        LwElements e;
        Tag* stepsTag = OptItemTag(Opt::kSteps);
        Tag* height = StairsOptTag(StairsOpt::kHeight);
        const DblCell* h = height ? dynamic_cast<const DblCell*>(height->Value()) : nullptr;
        // Leaving early gives an empty mesh and does not touch steps, so the caller has to
        // initialise it.
        if (!stepsTag || !h) return {};
        Stair stair(e, *stepsTag);
        const double t = 0.01 * 0.01;
        const CSys<double> cs = Ucs::GroundCSys();
        // A chain the builder refuses also comes back as an empty mesh, which is how the cases
        // without a stair are compared.
        if (!stair.AllocChain(chain, tool.SideValue(), tool.WidthValue(), h->Value(), &cs, t)) return {};
        stair.BuildStair(false, *height, ORIENT_CW, t);
        *steps = stair.Steps().Count();
        // The surfaces become polygons first, since the reduction works on those polygons.
        Polys& p = stair.PolysM();
        p.FSurfToPolys();
        p.ReducePolysUV(true, true, 0.001);
        return FacesOf(p);
    }

    LwHost m_host;
};

TEST_F(LineStairToolTest, EverySideLockAndLineWritesTheBuildersStair)
{
    const Chain straight{V3(0, 0, 0), V3(3, 0, 0)};
    const Chain bent{V3(0, 0, 0), V3(3, 0, 0), V3(3, 0, 2)};
    // Filled by the open straight line's left case and read by its right case, so "left" has to
    // stay ahead of "right" in the list of sides.
    std::vector<V3> leftStraight;
    for (const Chain* line : {&straight, &bent})
        for (int locked : {0, 1})
            for (const char* side : {"left", "right", "cent"}) {
                const std::string what =
                    std::string(side) + (locked ? " locked " : " open ") + std::to_string(line->size());
                // The 12 cases share one host; without the clear, Written would also return the
                // stairs of earlier cases.
                m_host.polygons.Clear();
                LwToolRun run(m_host);
                ASSERT_EQ(run.Activate(&Activate_q_LineStairTool), 0);
                NetTool& tool = *Record(run)->tool;
                for (const V3& p : *line) run.Down("Top", {p.x, p.y, p.z});
                ASSERT_GE(run.Button(kLwAxisTop, side), 0) << what;
                if (locked) {
                    int* cell = tool.TagValueAt(NetTool::kLocked)->IntDirt();
                    ASSERT_NE(cell, nullptr);
                    *cell = 1;
                }
                run.Build();
                ASSERT_EQ(tool.SideValue(), std::string(side) == "left" ? 0 : std::string(side) == "right" ? 1 : 2);
                ASSERT_EQ(tool.LockedValue(), locked) << what;
                EXPECT_DOUBLE_EQ(tool.WidthValue(), 1.0);
                Chain handed;
                int steps = 0;
                // Taken between Build and End, while the tool still holds the chain and the
                // options.
                const MeshFaces direct = Direct(tool, &handed, &steps);
                run.End(true);
                run.Done();
                const MeshFaces written = Written();
                // Back along itself the line keeps no flight; the closed bend is too small to
                // hold a stair a width wide inside it.
                const bool none = locked && (line == &straight || std::string(side) == "left");
                EXPECT_EQ(written.faces.empty(), none) << what;
                if (none) {
                    EXPECT_TRUE(direct.faces.empty()) << what;
                    continue;
                }
                const std::vector<V3> p = Corners(written), q = Corners(direct);
                ASSERT_EQ(written.faces.size(), direct.faces.size()) << what;
                ASSERT_EQ(p.size(), q.size()) << what;
                // The difference must be exactly zero, not just small: both stairs come from the
                // same builder, so any other input or order of calls on the tool's side shows up
                // here.
                for (std::size_t k = 0; k < p.size(); ++k) EXPECT_EQ((p[k] - q[k]).Length(), 0.0) << what << " " << k;
                const MeshReport r = CheckMesh(written);
                // The box steps make one closed, outward body.
                EXPECT_TRUE(r.Solid()) << what << " " << r.Text();
                EXPECT_EQ(r.shells, 1) << what;
                EXPECT_GT(steps, 1) << what;
                if (locked) {
                    ASSERT_EQ(handed.size(), line->size() + 1) << what;
                    EXPECT_EQ((handed.back() - handed.front()).Length(), 0.0) << what;
                    continue;
                }
                ASSERT_EQ(handed.size(), line->size()) << what;
                // Around the right-angled bend the outer side is mitred: its corner lies sqrt 2
                // widths from the line's corner.
                const double reach =
                    (std::string(side) == "cent" ? 0.5 : 1.0) * (line == &straight ? 1 : std::sqrt(2.0));
                double lo = 1e300, hi = -1e300;
                for (const V3& v : p) {
                    EXPECT_LE(PlanDistance(v, *line), reach + 1e-9) << what;
                    lo = std::min(lo, v.z);
                    hi = std::max(hi, v.z);
                }
                // The straight line runs along x at z 0, so the z extent below is the stair's
                // sideways width. That does not hold for the bend.
                if (line != &straight) continue;
                // The stair climbs along the walking line: the first step low, the last high.
                double startTop = -1e300, endTop = -1e300;
                for (const V3& v : p) {
                    // The bands within 0.2 of the line's two ends pick out corners of the first
                    // and the last step; the highest y in each is compared.
                    if (v.x < 0.2) startTop = std::max(startTop, v.y);
                    if (v.x > 2.8) endTop = std::max(endTop, v.y);
                }
                EXPECT_LT(startTop, endTop) << what;
                if (std::string(side) == "cent") {
                    EXPECT_NEAR(lo, -0.5, 1e-9);
                    EXPECT_NEAR(hi, 0.5, 1e-9);
                } else if (std::string(side) == "left") {
                    // One side of the line, a width away at most.
                    EXPECT_TRUE((lo > -1e-9 && hi < 1 + 1e-9) || (lo > -1 - 1e-9 && hi < 1e-9)) << lo << " " << hi;
                    // Together with the bounds above, an extent of one width puts one edge of the
                    // stair on the line itself. Which side "left" means is left open; the right
                    // case then has to be its mirror image.
                    EXPECT_NEAR(hi - lo, 1.0, 1e-9);
                    leftStraight = p;
                } else {
                    ASSERT_EQ(p.size(), leftStraight.size());
                    EXPECT_NEAR(hi - lo, 1.0, 1e-9);
                    for (const V3& v : leftStraight) {
                        double best = 1e300;
                        // The nearest corner is searched for, as mirroring may change the order of
                        // the corners. A left corner at z 0.4 needs a right one at z -0.4 with the
                        // same x and y.
                        for (const V3& u : p) best = std::min(best, (u - V3(v.x, v.y, -v.z)).Length());
                        EXPECT_LT(best, 1e-9) << "right mirrors left at " << v.x << " " << v.y << " " << v.z;
                    }
                }
            }
}

TEST_F(LineStairToolTest, TheLockedLineReturnsToItsStart)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LineStairTool), 0);
    NetTool& tool = *Record(run)->tool;
    for (const V3& p : {V3(0, 0, 0), V3(3, 0, 0), V3(3, 0, 2)}) run.Down("Top", {p.x, p.y, p.z});
    // The right side is chosen because this closed bend gives no stair on the left.
    ASSERT_GE(run.Button(kLwAxisTop, "right"), 0);
    // Closes through the tool's own method, where the table test above writes the locked cell
    // itself.
    tool.Close();
    run.Build();
    EXPECT_EQ(tool.LockedValue(), 1);
    Chain handed;
    int steps = 0;
    EXPECT_FALSE(Direct(tool, &handed, &steps).faces.empty());
    ASSERT_EQ(handed.size(), 4u);
    EXPECT_EQ((handed[3] - handed[0]).Length(), 0.0);
    run.End(true);
    run.Done();
    // Steps along the closing segment, the last flight ending on the first one's start.
    bool onClosing = false, atStart = false;
    for (const V3& v : Corners(Written())) {
        // The bounds on x keep out corners near the segment's ends, which could belong to the
        // neighbouring flights.
        onClosing = onClosing || (PlanDistance(v, {V3(3, 0, 2), V3(0, 0, 0)}) < 1e-9 && v.x > 0.5 && v.x < 2.5);
        // Measured in plan, so a corner counts at whatever height its step stands.
        atStart = atStart || std::hypot(v.x, v.z) < 1e-9;
    }
    EXPECT_TRUE(onClosing);
    EXPECT_TRUE(atStart);
}

TEST_F(LineStairToolTest, OnePointOrAWidthUnderTheToleranceWritesNothing)
{
    {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_LineStairTool), 0);
        // A single point has no direction to climb along, so the tool must end without a polygon.
        run.Down("Top", {1, 0, 1});
        run.Build();
        run.End(true);
        run.Done();
        EXPECT_TRUE(m_host.polygons.Live().empty());
    }
    // Half of the tolerance 0.01 * 0.01 that the tool builds with, so 0.00005 against 0.0001.
    SetDbl(StairsOptTag(StairsOpt::kChainWidth), 0.5 * 0.01 * 0.01);
    // Stored before Activate, because activation loads the options and would replace a width that
    // was set in memory alone.
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LineStairTool), 0);
    run.Down("Top", {0, 0, 0});
    run.Down("Top", {3, 0, 0});
    // Confirms that the tiny width reached the tool; otherwise an empty result could have another
    // cause.
    EXPECT_DOUBLE_EQ(Record(run)->tool->WidthValue(), 0.5e-4);
    run.Build();
    run.End(true);
    run.Done();
    EXPECT_TRUE(m_host.polygons.Live().empty());
}
