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
#include "hosts/lightwave/classic/ArcStairTool.h"
#include "hosts/lightwave/classic/EdgToStair.h"
#include "hosts/lightwave/classic/FormCells.h"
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
    // The polygons of a type, the first skip live ones (a fixture) left out.
    std::vector<std::vector<V3>> Loops(std::uint32_t type, std::size_t skip = 0) const
    {
        std::vector<std::vector<V3>> out;
        std::size_t k = 0;
        for (const LwCorePolygon* p : m_host.polygons.Live()) {
            if (k++ < skip || p->type != type) continue;
            std::vector<V3> loop;
            for (LwPntID id : p->ids) {
                const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
                loop.push_back(V3(q->xyz[0], q->xyz[1], q->xyz[2]));
            }
            out.push_back(loop);
        }
        return out;
    }
    MeshFaces Written(std::size_t skip = 0) const { return FacesOf(Loops(LwMeshBuilder::kFace, skip)); }

    // The rectangle stair's plan by two clicks in the Top view, then its sizes in the form.
    void Rectangle(LwToolRun& run, double width, double length)
    {
        // The run along the length ("%|").
        Tag* orient = StairsOptTag(StairsOpt::kOrientHV);
        ASSERT_NE(orient, nullptr);
        *orient->IntDirt() = 1;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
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

    // A quarter arc of radius 2 about the origin in the Top view by three points, then the sweep
    // typed into the arc's size.
    void Arc(LwToolRun& run, double angle)
    {
        Tag* mode = StairsOptTag(StairsOpt::kArcMode);
        ASSERT_NE(mode, nullptr);
        *mode->IntDirt() = ArcTool::kMode3Pnt;
        *StairsOptTag(StairsOpt::kHeightType)->IntDirt() = 1;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        ASSERT_EQ(run.Activate(&Activate_q_ArcStairTool), 0);
        run.Down(LwEventBuilder::Top({2, 0, 0}, 0.01));
        run.Down(LwEventBuilder::Top({0, 0, 2}, 0.01));
        run.Drag(kLwAxisTop, {0, 0, 2}, {{std::sqrt(2.0), 0, std::sqrt(2.0)}});
        ArcTool& tool = *Record<st_ArcStairData>(run)->tool;
        ArcToolSize* size = tool.SizeP();
        ASSERT_NE(size, nullptr);
        Tag* a = size->TagValueAt(ArcToolSize::kAngle);
        a->Dirty();
        dynamic_cast<DblCell*>(a->Value())->ValueM() = angle;
        tool.Dirty();
        run.Build();
    }
    MeshFaces DirectArc(ArcTool& tool, e_Orient orient, int* steps)
    {
        CSys<double> cs;
        EXPECT_TRUE(tool.CalcToolCSys(cs));
        LwElements e;
        Tag* stepsTag = OptItemTag(Opt::kSteps);
        Tag* height = tool.DepthTagP();
        if (!stepsTag || !height) return {};
        Stair stair(e, *stepsTag);
        const double t = 0.01 * 0.01;
        stair.AllocArc(tool.RadiusValue(), tool.AngleValue(), Dbl(height), &cs, t);
        stair.BuildStair(false, *height, orient, t);
        if (steps) *steps = stair.Steps().Count();
        Polys& p = stair.PolysM();
        p.FSurfToPolys();
        p.surfTopo.AllocPntSurfI();
        p.surfTopo.AllocEdges();
        p.SurfToPolys(8);
        p.surfs.Reset();
        p.surfTopo.Reset();
        p.ReducePolysUV(true, true, 9.999999747378752e-6);
        return FacesOf(p);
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

TEST_F(StairToolsTest, ArcStairBothSweepsAgainstTheBuilderAndTheSweepLimits)
{
    const double kPi = std::acos(-1.0);
    options->sidesPerSegment = 8;
    MeshReport positive;
    for (double sign : {1.0, -1.0}) {
        m_host.polygons.Clear();
        LwToolRun run(m_host);
        Arc(run, sign * kPi / 2);
        ArcTool& tool = *Record<st_ArcStairData>(run)->tool;
        EXPECT_NEAR(tool.RadiusValue(), 2, 1e-9) << sign;
        EXPECT_NEAR(tool.AngleValue(), sign * kPi / 2, 1e-12) << sign;
        int steps = 0;
        const MeshFaces direct = DirectArc(tool, sign > 0 ? ORIENT_CW : ORIENT_ACW, &steps);
        EXPECT_EQ(steps, 7) << sign;
        EXPECT_NEAR(Dbl(tool.DepthTagP()), 1.05, 1e-12) << sign;
        const MeshFaces written = Written();
        ExpectSame(written, direct, sign > 0 ? "positive" : "negative");
        const MeshReport r = CheckMesh(written);
        EXPECT_TRUE(r.Solid()) << sign << " " << r.Text();
        if (sign > 0) {
            positive = r;
        } else {
            // The mirror image: as many faces, the same volume.
            EXPECT_EQ(r.faces, positive.faces);
            EXPECT_NEAR(r.volume, positive.volume, 1e-9);
        }
        run.End(true);
        run.Done();
    }
    // A full turn builds nothing; 2 pi - 0.0011 builds.
    for (const double angle : {2 * kPi, 6.282085307179586}) {
        m_host.polygons.Clear();
        LwToolRun run(m_host);
        Arc(run, angle);
        EXPECT_EQ(Written().faces.empty(), angle == 2 * kPi) << angle;
        run.End(true);
        run.Done();
    }
    // NURBS: the surfaces are written as surfaces.
    m_host.polygons.Clear();
    *OptItemTag(Opt::kPolygonsNurbs)->IntDirt() = 1;
    LwToolRun run(m_host);
    Arc(run, kPi / 2);
    int surfaces = 0;
    for (const LwCorePolygon* p : m_host.polygons.Live()) surfaces += p->type == kLwTypeWSUR ? 1 : 0;
    EXPECT_GT(surfaces, 0);
    run.End(true);
    run.Done();
    EXPECT_FALSE(StairStepsOpt()->IsCsTool());
}

TEST_F(StairToolsTest, EdgeStairRisesBetweenThePickedEdgesAndEndsItsEdit)
{
    // Two horizontal quads; their facing edges at z = 1 (y 0) and z = 4 (y 3).
    LwMeshBuilder b(m_host.polygons);
    b.PolygonAt(LwMeshBuilder::kFace, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
    b.PolygonAt(LwMeshBuilder::kFace, {{0, 3, 4}, {0, 3, 5}, {1, 3, 5}, {1, 3, 4}});
    const std::size_t fixture = m_host.polygons.Live().size();
    Tag* axis = StairsOptTag(StairsOpt::kPortAxis);
    *axis->IntDirt() = 1;
    form_cells::StoreBool(StairsOptTag(StairsOpt::kAutoHeight), true);
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_EdgToStairTool), 0);
    ASSERT_NE(run.Panel(), nullptr);
    auto* d = Record<st_EdgToStairData>(run);
    run.Build();
    // One pick builds nothing and still ends the edit.
    const std::size_t before = m_host.dones.size();
    run.Down("Top", {0.5, 0, 1});
    run.Up(LwToolRun::At("Top", {0.5, 0, 1}));
    run.Build();
    EXPECT_EQ(d->tool->m_zones.Count(), 1);
    EXPECT_EQ(m_host.polygons.Live().size(), fixture);
    // One done per build, each with no error and the selection cleared.
    ASSERT_EQ(m_host.dones.size(), std::size_t(run.builds));
    EXPECT_GT(m_host.dones.size(), before);
    EXPECT_EQ(m_host.dones.back().error, 0);
    EXPECT_EQ(m_host.dones.back().selFlags, 1);
    // An alternate-button down never reaches the tool.
    run.Down("Top", {0.5, 3, 4}, kLwToolFlagAltButton);
    EXPECT_EQ(d->tool->m_zones.Count(), 1);
    run.Down("Top", {0.5, 3, 4});
    run.Up(LwToolRun::At("Top", {0.5, 3, 4}));
    run.Build();
    ASSERT_EQ(d->tool->m_zones.Count(), 2);
    EXPECT_NEAR(*static_cast<const double*>(run.Get(kEdgStairTotalHeight)), 3.0, 1e-12);
    EXPECT_TRUE(Bool(StairsOptTag(StairsOpt::kForceHeight)));
    MeshFaces written = Written(fixture);
    MeshReport r = CheckMesh(written);
    EXPECT_TRUE(r.Solid()) << r.Text();
    EXPECT_NEAR(TopY(written), 3.0, 1e-12);
    EXPECT_EQ(m_host.dones.size(), std::size_t(run.builds));
    // "Total Height" 2.4: "Auto Edge Height" off, the top at 2.4.
    EXPECT_EQ(Set(run, kEdgStairTotalHeight, 2.4), 2);
    EXPECT_FALSE(Bool(StairsOptTag(StairsOpt::kAutoHeight)));
    run.Build();
    written = Written(fixture);
    r = CheckMesh(written);
    EXPECT_TRUE(r.Solid()) << r.Text();
    EXPECT_NEAR(TopY(written), 2.4, 1e-12);
    EXPECT_EQ(m_host.dones.size(), std::size_t(run.builds));
    run.End(true);
    run.Done();
    EXPECT_FALSE(StairStepsOpt()->IsCsTool());
}
