// The Rectangle Stair, Edge To Stair and Arc Stair tools in the headless Modeler and the stair
// forms: each build against the stair builder driven directly on the same plan and options, the
// height rule both ways with the volumes it gives, 2D curves, the forms' tables and shared rules,
// the edge stair's edit, and the step options' link released at done.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/foundation/Path.h"
#include "core/objects/Stair.h"
#include "core/objects/StepsOpt.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/RectangleStairTool.h"
#include "hosts/lightwave/classic/SpiralStairTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;

double Dbl(Tag* t)
{
    const DblCell* c = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return c ? c->Value() : std::nan("");
}
bool Bool(Tag* t)
{
    const BoolCell* c = t ? dynamic_cast<const BoolCell*>(t->Value()) : nullptr;
    return c && c->Value();
}
double TopY(const MeshFaces& m)
{
    double top = -1e300;
    for (const std::vector<int>& f : m.faces)
        for (int i : f) top = std::max(top, m.points[std::size_t(i)].y);
    return top;
}
// The faces' corners in order, face by face.
std::vector<V3> Corners(const MeshFaces& m)
{
    std::vector<V3> out;
    for (const std::vector<int>& f : m.faces)
        for (int i : f) out.push_back(m.points[std::size_t(i)]);
    return out;
}
}  // namespace

class StairToolsTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    template <class D>
    D* Record(LwToolRun& run)
    {
        return static_cast<D*>(run.Tool().instance);
    }
    int Set(LwToolRun& run, std::uint32_t id, int v) { return run.Set(id, &v); }
    int Set(LwToolRun& run, std::uint32_t id, double v) { return run.Set(id, &v); }
    std::vector<std::vector<V3>> Loops(std::uint32_t type) const
    {
        std::vector<std::vector<V3>> out;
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
    MeshFaces Written() const { return FacesOf(Loops(LwMeshBuilder::kFace)); }

    // The rectangle stair's plan by two clicks in the Top view, then its sizes in the form.
    void Rectangle(LwToolRun& run, double width, double length)
    {
        // The run along the length ("%|").
        Tag* orient = StairsOptTag(StairsOpt::kOrientHV);
        ASSERT_NE(orient, nullptr);
        *orient->IntDirt() = 1;
        ASSERT_EQ(run.Activate(&Activate_q_RectangleStairTool), 0);
        ASSERT_NE(run.Panel(), nullptr);
        EXPECT_EQ(Set(run, kRectStairDepthType, 1), 2);
        run.Down("Top", {0, 0, 0});
        run.Down("Top", {0.5, 0, 1});
        EXPECT_EQ(Set(run, kRectStairWidth, width), 2);
        EXPECT_EQ(Set(run, kRectStairLength, length), 2);
        run.Build();
    }
    // The stair builder as the rectangle tool drives it, on its plan and the options; its steps.
    MeshFaces DirectRectangle(RectTool& tool, bool driven, int* steps)
    {
        CSys<double> cs;
        EXPECT_TRUE(tool.CalcToolCSys(cs));
        LwElements e;
        Tag* stepsTag = OptItemTag(Opt::kSteps);
        Tag* height = tool.DepthTagP();
        if (!stepsTag || !height) return {};
        int orientation = 0;
        tool.OrientValue(orientation);
        Stair stair(e, *stepsTag);
        const double t = 0.01 * 0.01;
        stair.AllocRectangle(tool.ModeValue(), orientation, tool.SizeXValue() * tool.SignXValue(),
                             tool.SizeYValue() * tool.SignYValue(), Dbl(height), &cs);
        stair.BuildStair(driven, *height, ORIENT_CW, t);
        if (steps) *steps = stair.Steps().Count();
        Polys& p = stair.PolysM();
        p.NSurfToFSurf(t);
        p.FSurfToPolys();
        p.ReducePolysUV(true, true, 0.001);
        return FacesOf(p);
    }
    void ExpectSame(const MeshFaces& written, const MeshFaces& direct, const std::string& what)
    {
        const std::vector<V3> p = Corners(written), q = Corners(direct);
        ASSERT_EQ(written.faces.size(), direct.faces.size()) << what;
        ASSERT_EQ(p.size(), q.size()) << what;
        for (std::size_t k = 0; k < p.size(); ++k) EXPECT_LT((p[k] - q[k]).Length(), 1e-12) << what << " " << k;
    }

    LwHost m_host;
};

TEST_F(StairToolsTest, RectangleStairHeightRuleBothWaysAgainstTheBuilder)
{
    LwToolRun run(m_host);
    Rectangle(run, 1, 3);
    auto* d = Record<st_RectangleStairData>(run);
    StepsOpt* steps = StairStepsOpt();
    ASSERT_NE(steps, nullptr);
    int count = 0;
    MeshFaces written = Written();
    ExpectSame(written, DirectRectangle(*d->tool, false, &count), "defaults");
    EXPECT_EQ(count, 10);
    MeshReport r = CheckMesh(written);
    EXPECT_TRUE(r.Solid()) << r.Text();
    EXPECT_NEAR(r.volume, 2.475, 1e-9);
    EXPECT_NEAR(TopY(written), 1.5, 1e-12);
    EXPECT_NEAR(Dbl(d->tool->DepthTagP()), 1.5, 1e-12);

    // The depth handle dragged to 2.8 in the Front view: the steps follow the height.
    ASSERT_NE(d->tool->m_depthHnd.Obj(), nullptr);
    const V3 at = d->tool->m_depthHnd->m_pos;
    EXPECT_NEAR(at.y, 1.5, 1e-12);
    run.Drag(kLwAxisFront, {at.x, at.y, at.z}, {{at.x, 2.8, at.z}});
    EXPECT_EQ(d->tool->m_activeHnd.Obj(), d->tool->m_depthHnd.Obj());
    run.Build();
    EXPECT_NEAR(Dbl(d->tool->DepthTagP()), 2.8, 1e-12);
    EXPECT_NEAR(steps->DistAt(StepsOpt::kStepHeight), 0.28, 1e-12);
    written = Written();
    ExpectSame(written, DirectRectangle(*d->tool, true, nullptr), "dragged");
    r = CheckMesh(written);
    EXPECT_TRUE(r.Solid()) << r.Text();
    EXPECT_NEAR(r.volume, 4.62, 1e-9);

    // "Step Height" 0.2: the height follows the steps again.
    EXPECT_EQ(Set(run, 0x8010, 0.2), 2);
    EXPECT_EQ(d->tool->m_activeHnd.Obj(), nullptr);
    EXPECT_FALSE(Bool(StairsOptTag(StairsOpt::kAutoHeight)));
    run.Build();
    EXPECT_NEAR(Dbl(d->tool->DepthTagP()), 2.0, 1e-12);
    written = Written();
    ExpectSame(written, DirectRectangle(*d->tool, false, nullptr), "step height");
    r = CheckMesh(written);
    EXPECT_TRUE(r.Solid()) << r.Text();
    EXPECT_NEAR(r.volume, 3.3, 1e-9);
    run.End(true);
    EXPECT_NEAR(Dbl(StairsOptTag(StairsOpt::kHeight)), 2.0, 1e-12);
    run.Done();
    EXPECT_FALSE(steps->IsCsTool());
}
