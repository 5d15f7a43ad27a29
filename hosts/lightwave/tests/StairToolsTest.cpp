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
#include "hosts/lightwave/classic/LineStairTool.h"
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

// NaN for a null tag or a cell of another kind, so that a missing option fails EXPECT_NEAR and
// can't read as 0.
double Dbl(Tag* t)
{
    const DblCell* c = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return c ? c->Value() : std::nan("");
}
// False also for a null tag or a cell that is no BoolCell.
bool Bool(Tag* t)
{
    const BoolCell* c = t ? dynamic_cast<const BoolCell*>(t->Value()) : nullptr;
    return c && c->Value();
}
// Looks at points used by a face and ignores loose ones. A mesh without faces gives -1e300, which
// fails any comparison with a real height.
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
    // Shared corners are repeated and nothing is sorted, so comparing two such lists also compares
    // the order of the faces and the corner each one starts at.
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
        // Unchecked: the caller names the record type that belongs to the tool it activated.
        return static_cast<D*>(run.Tool().instance);
    }
    // The two overloads hand over a pointer to an int or to a double, so the literal must fit the
    // row: 1 for a choice, 1.0 for a distance.
    int Set(LwToolRun& run, std::uint32_t id, int v) { return run.Set(id, &v); }
    int Set(LwToolRun& run, std::uint32_t id, double v) { return run.Set(id, &v); }
    // The polygons of a type, the first skip live ones (a fixture) left out.
    std::vector<std::vector<V3>> Loops(std::uint32_t type, std::size_t skip = 0) const
    {
        std::vector<std::vector<V3>> out;
        std::size_t k = 0;
        for (const LwCorePolygon* p : m_host.polygons.Live()) {
            // The counter moves on for polygons of any type, because the skip test stands first in
            // the condition. With skip 2 the first two live polygons are left out whatever they
            // are, and the type filter applies from the third on.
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
    // The faces now live in the host. They can be read after a Build, before the tool ends.
    MeshFaces Written(std::size_t skip = 0) const { return FacesOf(Loops(LwMeshBuilder::kFace, skip)); }

    // The rectangle stair's plan by two clicks in the Top view, then its sizes in the form.
    void Rectangle(LwToolRun& run, double width, double length)
    {
        // The run along the length ("%|").
        Tag* orient = StairsOptTag(StairsOpt::kOrientHV);
        ASSERT_NE(orient, nullptr);
        *orient->IntDirt() = 1;
        // The orientation was written straight into its tag, so it is saved here, before the tool
        // is activated.
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        ASSERT_EQ(run.Activate(&Activate_q_RectangleStairTool), 0);
        ASSERT_NE(run.Panel(), nullptr);
        EXPECT_EQ(Set(run, kRectStairDepthType, 1), 2);
        run.Down("Top", {0, 0, 0});
        // The clicks span a plan of 0.5 by 1. The typed width and length below replace these
        // sizes, so the clicks matter for the placement and the signs.
        run.Down("Top", {0.5, 0, 1});
        EXPECT_EQ(Set(run, kRectStairWidth, width), 2);
        EXPECT_EQ(Set(run, kRectStairLength, length), 2);
        // The typed sizes reach the host's polygons with this build.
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
        // Leaves with an empty mesh and does not touch *steps, so the caller has to initialise its
        // counter.
        if (!stepsTag || !height) return {};
        int orientation = 0;
        tool.OrientValue(orientation);
        Stair stair(e, *stepsTag);
        const double t = 0.01 * 0.01;
        // The sizes are passed with their signs, so a plan dragged to the negative side is built
        // on that side.
        stair.AllocRectangle(tool.ModeValue(), orientation, tool.SizeXValue() * tool.SignXValue(),
                             tool.SizeYValue() * tool.SignYValue(), Dbl(height), &cs);
        // With driven true the height tag is the given value and the steps share it out; with
        // false the steps keep their height and the total follows from them. Callers pass true
        // exactly when the depth handle is active.
        stair.BuildStair(driven, *height, ORIENT_CW, t);
        if (steps) *steps = stair.Steps().Count();
        Polys& p = stair.PolysM();
        // The rectangle's surfaces go straight to polygons with no division by sides per segment,
        // unlike the arc's, and are reduced with a coarser tolerance of 0.001.
        p.NSurfToFSurf(t);
        p.FSurfToPolys();
        p.ReducePolysUV(true, true, 0.001);
        return FacesOf(p);
    }
    // Demands the same faces in the same order with the same starting corners, to 1e-12. The
    // counts are asserted first, because the loop indexes both lists. A failed ASSERT returns from
    // here and the calling test goes on.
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
        // Saved after the tags are changed and before activation; options a test has written into
        // the tree beforehand are saved along with them.
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        ASSERT_EQ(run.Activate(&Activate_q_ArcStairTool), 0);
        run.Down(LwEventBuilder::Top({2, 0, 0}, 0.01));
        run.Down(LwEventBuilder::Top({0, 0, 2}, 0.01));
        // The third point is dragged to (1.414, 0, 1.414), which is sqrt(2 + 2) = 2 from the
        // origin, halfway along the quarter arc between the two clicks. That fixes the radius at
        // 2.
        run.Drag(kLwAxisTop, {0, 0, 2}, {{std::sqrt(2.0), 0, std::sqrt(2.0)}});
        ArcTool& tool = *Record<st_ArcStairData>(run)->tool;
        ArcToolSize* size = tool.SizeP();
        // The size exists once the three points are set; the lines below would otherwise read
        // through null.
        ASSERT_NE(size, nullptr);
        Tag* a = size->TagValueAt(ArcToolSize::kAngle);
        // The angle is written past the form, directly into the cell, so both the tag and the tool
        // are marked dirty by hand. Without that the next build has no sign that the sweep has
        // changed.
        a->Dirty();
        dynamic_cast<DblCell*>(a->Value())->ValueM() = angle;
        tool.Dirty();
        run.Build();
    }
    // Follows the arc tool's build with the height derived from the steps. The caller chooses the
    // orientation from the sign of the sweep, and the counter is left alone when an option tag is
    // missing.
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
        // Point and edge tables before SurfToPolys, then the surfaces and topology are reset, then
        // the polygons are reduced; the order is the one the comparison relies on.
        p.surfTopo.AllocPntSurfI();
        p.surfTopo.AllocEdges();
        // Has to equal the sides per segment that the arc test sets, as ExpectSame allows no
        // difference in face count.
        p.SurfToPolys(8);
        p.surfs.Reset();
        p.surfTopo.Reset();
        p.ReducePolysUV(true, true, 9.999999747378752e-6);
        return FacesOf(p);
    }

    // The form's table checked on its live form, the options files watched.
    void Conform(LwToolRun& run, const XPanelTable& table, int* test, int* dirty)
    {
        LwHostForm* form = run.Panel();
        ASSERT_NE(form, nullptr);
        // Brings the saved options up to date before the check starts, so that later differences
        // in the files come from the changes in the table.
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        Path<char> record, tree;
        ASSERT_TRUE(options_file::RecordPath(record, true));
        ASSERT_TRUE(options_file::TreePath(tree));
        // The form's name leads each message, because three forms are checked in the same test.
        for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, test, dirty))
            ADD_FAILURE() << table.form << ": " << diff;
    }
    // A form block may leave the height type at 2D, where the step rows have no value. The tables
    // expect 3D, so this is called before each activation.
    void Use3D()
    {
        *StairsOptTag(StairsOpt::kHeightType)->IntDirt() = 1;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }

    // The tool's drawing in the Top view: how many primitives.
    std::size_t Drawn(LwToolRun& run)
    {
        LwRecWireDraw draw;
        draw.access.axis = kLwAxisTop;
        draw.access.pxScale = 0.01;
        run.Draw(draw);
        // The tests ask only that something was drawn, so the count can change with the handles or
        // dimensions shown.
        return draw.calls.size();
    }

    LwHost m_host;
};

// The rows every stair form shares, in their order.
const std::vector<XPanelRow> kStepRowsHead = {
    {0x8400, "Sketch Color", "iPopChoice", "integer"},
    {0x8402, "Surface", "iPopChoice", "integer"},
};
// The edge stair passes false, since its form has no snap row and refuses 0x8009.
std::vector<XPanelRow> StepRows(bool withSnap)
{
    std::vector<XPanelRow> r = {{0x8008, "Step Depth (aprox)", "distance", "distance"},
                                {0x8009, "Step Snap", "iBoolean", "integer"},
                                {0x8010, "Step Height", "distance", "distance"},
                                {0x8011, "Step Thickness", "distance", "distance"},
                                {0x8012, "Step Depth Offset", "distance", "distance"},
                                {0x8013, "Railing", "iChoice", "integer"},
                                {0x8014, "High", "distance", "distance"},
                                {0x8015, "Low", "distance", "distance"},
                                {0x8016, "Offset", "distance", "distance"},
                                {0x8017, "Beams", "iChoice", "integer"},
                                {0x8018, "Count", "integer", "integer"},
                                {0x8019, "Offset", "distance", "distance"}};
    // Removes the second entry, 0x8009, and leaves 11 rows of 12. The index depends on the snap
    // row staying second in the list above.
    if (!withSnap) r.erase(r.begin() + 1);
    return r;
}
// Appends the parts in the given order, which is also the order the form is expected to show.
std::vector<XPanelRow> Join(std::vector<std::vector<XPanelRow>> parts)
{
    std::vector<XPanelRow> out;
    for (const std::vector<XPanelRow>& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
using S = XPanelSet;
// The shared rules: the type, railing and beams folded, negative depth and thickness 0, the beam
// count as typed (its offset only from two beams), unknown ids refused.
const std::vector<XPanelSet> kSharedSets = {
    {0x8001, S::Int, {-1}, 2, {2}, true, 1, 1},       {0x8008, S::Double, {-0.3}, 2, {0}, true, 1, 1},
    {0x8011, S::Double, {-0.5}, 2, {0}, true, 1, 1},  {0x8013, S::Int, {-1}, 2, {2}, true, 1, 1},
    {0x8015, S::Double, {0.2}, 2, {0.2}, true, 1, 1}, {0x8017, S::Int, {4}, 2, {1}, true, 1, 1},
    {0x8018, S::Int, {-5}, 2, {-5}, true, 1, 1},      {0x8018, S::Int, {1e9}, 2, {1e9}, true, 1, 1},
    {0x8018, S::Int, {3}, 2, {3}, true, 1, 1},        {0x8019, S::Double, {0.1}, 2, {0.1}, true, 1, 1},
    {0x8001, S::Int, {3}, 2, {0}, true, 1, 1},        {0x8013, S::Int, {3}, 2, {0}, true, 1, 1},
    {0x8400, S::Int, {13}, 0, {}, false, 0, 0},       {0x8FFE, S::Int, {1}, 0, {}, false, 0, 0},
};
std::vector<XPanelSet> Sets(std::vector<XPanelSet> own)
{
    // The shared changes go in front, so a tool's own changes start from the state they leave
    // behind: type and railing folded from 3 back to 0, and a beam count of 3.
    own.insert(own.begin(), kSharedSets.begin(), kSharedSets.end());
    return own;
}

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
    // The length of 3 gives 10 steps, each 0.3 deep.
    EXPECT_EQ(count, 10);
    MeshReport r = CheckMesh(written);
    EXPECT_TRUE(r.Solid()) << r.Text();
    // Each box step reaches down to the floor, so the columns add up: 1 x 0.3 x 0.15 x (1 + 2 +
    // ... + 10) = 0.045 x 55 = 2.475.
    EXPECT_NEAR(r.volume, 2.475, 1e-9);
    // 10 steps x 0.15; the option on the next line must have followed to the same value.
    EXPECT_NEAR(TopY(written), 1.5, 1e-12);
    EXPECT_NEAR(Dbl(d->tool->DepthTagP()), 1.5, 1e-12);

    // The depth handle dragged to 2.8 in the Front view: the steps follow the height.
    ASSERT_NE(d->tool->m_depthHnd.Obj(), nullptr);
    // A copy, since the handle moves during the drag below and the start position is still needed
    // for x and z.
    const V3 at = d->tool->m_depthHnd->m_pos;
    EXPECT_NEAR(at.y, 1.5, 1e-12);
    // Dragged straight up in the Front view; x and z stay, so only the height changes.
    run.Drag(kLwAxisFront, {at.x, at.y, at.z}, {{at.x, 2.8, at.z}});
    EXPECT_EQ(d->tool->m_activeHnd.Obj(), d->tool->m_depthHnd.Obj());
    run.Build();
    EXPECT_NEAR(Dbl(d->tool->DepthTagP()), 2.8, 1e-12);
    // 2.8 shared by the 10 steps; the count does not change with the height.
    EXPECT_NEAR(steps->DistAt(StepsOpt::kStepHeight), 0.28, 1e-12);
    written = Written();
    // Passes true, because the active depth handle now drives the step height.
    ExpectSame(written, DirectRectangle(*d->tool, true, nullptr), "dragged");
    r = CheckMesh(written);
    EXPECT_TRUE(r.Solid()) << r.Text();
    // The same columns with the new height: 0.3 x 0.28 x 55 = 4.62.
    EXPECT_NEAR(r.volume, 4.62, 1e-9);

    // "Step Height" 0.2: the height follows the steps again.
    EXPECT_EQ(Set(run, 0x8010, 0.2), 2);
    // Typing a step height releases the handle. If it stayed active, the next build would spread
    // the old 2.8 over the steps again and lose the typed value.
    EXPECT_EQ(d->tool->m_activeHnd.Obj(), nullptr);
    EXPECT_FALSE(Bool(StairsOptTag(StairsOpt::kAutoHeight)));
    run.Build();
    EXPECT_NEAR(Dbl(d->tool->DepthTagP()), 2.0, 1e-12);
    written = Written();
    // Back to false, as the height is derived again: 10 x 0.2 = 2.0.
    ExpectSame(written, DirectRectangle(*d->tool, false, nullptr), "step height");
    r = CheckMesh(written);
    EXPECT_TRUE(r.Solid()) << r.Text();
    // 0.3 x 0.2 x 55 = 3.3.
    EXPECT_NEAR(r.volume, 3.3, 1e-9);
    // The stair hands no UVs.
    EXPECT_TRUE(m_host.polygons.VertexMaps().empty());
    EXPECT_GT(Drawn(run), 0u);
    run.End(true);
    // The derived height is still in the option after End, not just in the tool while it runs.
    EXPECT_NEAR(Dbl(StairsOptTag(StairsOpt::kHeight)), 2.0, 1e-12);
    run.Done();
    // After Done the step options no longer report a tool behind them, so the next tool starts
    // without a link to this one.
    EXPECT_FALSE(steps->IsCsTool());
}

TEST_F(StairToolsTest, ArcStairBothSweepsAgainstTheBuilderAndTheSweepLimits)
{
    const double kPi = std::acos(-1.0);
    // Matches the 8 in DirectArc.
    options->sidesPerSegment = 8;
    MeshReport positive;
    // The positive sweep runs first and leaves its report for the negative one to be compared
    // with.
    for (double sign : {1.0, -1.0}) {
        // Written reads all live faces, so the previous sweep's stair has to go first.
        m_host.polygons.Clear();
        LwToolRun run(m_host);
        Arc(run, sign * kPi / 2);
        ArcTool& tool = *Record<st_ArcStairData>(run)->tool;
        EXPECT_NEAR(tool.RadiusValue(), 2, 1e-9) << sign;
        EXPECT_NEAR(tool.AngleValue(), sign * kPi / 2, 1e-12) << sign;
        int steps = 0;
        // The orientation flips with the sweep, so that the mirrored stair still has its faces
        // outward.
        const MeshFaces direct = DirectArc(tool, sign > 0 ? ORIENT_CW : ORIENT_ACW, &steps);
        EXPECT_EQ(steps, 7) << sign;
        // 7 steps x 0.15, with the height following the steps.
        EXPECT_NEAR(Dbl(tool.DepthTagP()), 1.05, 1e-12) << sign;
        EXPECT_GT(Drawn(run), 0u) << sign;
        const MeshFaces written = Written();
        ExpectSame(written, direct, sign > 0 ? "positive" : "negative");
        const MeshReport r = CheckMesh(written);
        // ExpectSame would accept a defect shared by tool and builder, so the written mesh is
        // checked by itself as well.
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
        // The exact comparison of doubles works because both sides come from the same expression,
        // 2 * kPi. The result must be empty for the full turn and not empty for the other angle.
        EXPECT_EQ(Written().faces.empty(), angle == 2 * kPi) << angle;
        run.End(true);
        run.Done();
    }
    // NURBS: the surfaces are written as surfaces.
    m_host.polygons.Clear();
    *OptItemTag(Opt::kPolygonsNurbs)->IntDirt() = 1;
    LwToolRun run(m_host);
    // Arc saves the options before it activates the tool, so the geometry type set above is saved
    // with them.
    Arc(run, kPi / 2);
    int surfaces = 0;
    // Counts the surface polygons alone; other types may be live beside them.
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
    // The two quads stay live for the whole test. This count of 2 is later the skip for Written,
    // because open quads mixed in with the stair would spoil the solid check.
    const std::size_t fixture = m_host.polygons.Live().size();
    // Axis 1 is the Top view, the view in which the edges are picked below.
    Tag* axis = StairsOptTag(StairsOpt::kPortAxis);
    *axis->IntDirt() = 1;
    // With the automatic height on, the total height comes from the two picked edges.
    form_cells::StoreBool(StairsOptTag(StairsOpt::kAutoHeight), true);
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_EdgToStairTool), 0);
    ASSERT_NE(run.Panel(), nullptr);
    auto* d = Record<st_EdgToStairData>(run);
    run.Build();
    // One pick builds nothing and still ends the edit.
    const std::size_t before = m_host.dones.size();
    // The middle of the first quad's edge at z = 1, the side facing the other quad.
    run.Down("Top", {0.5, 0, 1});
    run.Up(LwToolRun::At("Top", {0.5, 0, 1}));
    run.Build();
    EXPECT_EQ(d->tool->m_zones.Count(), 1);
    // With one zone there is nothing to connect, so the host still holds just the two quads.
    EXPECT_EQ(m_host.polygons.Live().size(), fixture);
    // One done per build, each with no error and the selection cleared.
    ASSERT_EQ(m_host.dones.size(), std::size_t(run.builds));
    EXPECT_GT(m_host.dones.size(), before);
    EXPECT_EQ(m_host.dones.back().error, 0);
    EXPECT_EQ(m_host.dones.back().selFlags, 1);
    // An alternate-button down never reaches the tool.
    run.Down("Top", {0.5, 3, 4}, kLwToolFlagAltButton);
    // Still one zone, although the click was on a valid edge; the same position without the flag
    // is picked next.
    EXPECT_EQ(d->tool->m_zones.Count(), 1);
    run.Down("Top", {0.5, 3, 4});
    run.Up(LwToolRun::At("Top", {0.5, 3, 4}));
    run.Build();
    // The checks below need both edges: with a single pick there is no total height and run.Get
    // could return null.
    ASSERT_EQ(d->tool->m_zones.Count(), 2);
    // The second edge lies at y = 3 and the first at y = 0, so the height is 3 - 0.
    EXPECT_NEAR(*static_cast<const double*>(run.Get(kEdgStairTotalHeight)), 3.0, 1e-12);
    // The build has switched this option on, so the steps must fit the height between the edges
    // and can't set it themselves.
    EXPECT_TRUE(Bool(StairsOptTag(StairsOpt::kForceHeight)));
    MeshFaces written = Written(fixture);
    MeshReport r = CheckMesh(written);
    EXPECT_TRUE(r.Solid()) << r.Text();
    // The stair ends level with the upper edge.
    EXPECT_NEAR(TopY(written), 3.0, 1e-12);
    EXPECT_EQ(m_host.dones.size(), std::size_t(run.builds));
    // "Total Height" 2.4: "Auto Edge Height" off, the top at 2.4.
    EXPECT_EQ(Set(run, kEdgStairTotalHeight, 2.4), 2);
    // A typed total height has to switch this off, or the next build would take 3 from the edges
    // again.
    EXPECT_FALSE(Bool(StairsOptTag(StairsOpt::kAutoHeight)));
    run.Build();
    written = Written(fixture);
    r = CheckMesh(written);
    EXPECT_TRUE(r.Solid()) << r.Text();
    // The quad still lies at y = 3, so the top at 2.4 shows that the typed value wins over the
    // edge.
    EXPECT_NEAR(TopY(written), 2.4, 1e-12);
    EXPECT_GT(Drawn(run), 0u);
    EXPECT_EQ(m_host.dones.size(), std::size_t(run.builds));
    run.End(true);
    run.Done();
    EXPECT_FALSE(StairStepsOpt()->IsCsTool());
}

TEST_F(StairToolsTest, TheThreeFormsConformToTheirTables)
{
    Use3D();
    // The rows without a value in the starting state shared by the three forms, a box stair with
    // no railing. The tables add their own ids to it where a form has more.
    const std::vector<std::uint32_t> boxNoRail = {0x8011, 0x8012, 0x8014, 0x8015, 0x8016, 0x8017, 0x8018, 0x8019};
    {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_RectangleStairTool), 0);
        auto* d = Record<st_RectangleStairData>(run);
        // Mode 4 reads back as 1 and depth type -1 as 1, while the width is kept as typed. 0x8404
        // is refused with 0, because this form has no geometry type row.
        const XPanelTable table{
            "rectangle stair",
            Join({kStepRowsHead,
                  {{0x8001, "Type", "iChoice", "integer"}, {0x8002, "Reduce", "iBoolean", "integer"}},
                  StepRows(true),
                  {{kRectStairMode, "Rect Mode", "iChoice", "integer"},
                   {kRectStairWidth, "Width", "distance", "distance"},
                   {kRectStairLength, "Length", "distance", "distance"},
                   {kRectStairDepthType, "", "iChoice", "integer"},
                   {kRectStairHeight, "Height", "distance", "distance"},
                   {kRectStairShowDim, "Show Dimension", "iBoolean", "integer"}}}),
            {kLwXpStringList, kLwXpPopFuncs, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpMin,
             kLwXpStringList, kLwXpStringList, kLwXpDivider},
            boxNoRail,
            Sets({{kRectStairMode, S::Int, {4}, 2, {1}, true, 1, 1},
                  {kRectStairWidth, S::Double, {1.5}, 2, {1.5}, true, 1, 1},
                  {kRectStairShowDim, S::Int, {5}, 2, {1}, true, 1, 1},
                  {kRectStairDepthType, S::Int, {-1}, 2, {1}, true, 1, 1},
                  {0x8404, S::Int, {1}, 0, {}, false, 0, 0}}),
        };
        // 2 head rows, 2 for type and reduce, 12 step rows and 6 of its own. The count catches a
        // part lost while joining.
        ASSERT_EQ(table.rows.size(), 22u);
        Conform(run, table, &d->test, &d->dirty);
        // The beam offset only from two beams on.
        int one = 1;
        // The box type has no value at 0x8019 anyway, so the type is changed first; the missing
        // value below then shows the effect of the count.
        EXPECT_EQ(Set(run, 0x8001, 2), 2);
        EXPECT_EQ(run.Set(0x8018, &one), 2);
        EXPECT_EQ(run.Get(0x8019), nullptr);
        // In 2D the step rows but depth and snap, and "Height", have no value.
        EXPECT_EQ(Set(run, kRectStairDepthType, 0), 2);
        for (std::uint32_t id : {0x8001u, 0x8002u, 0x8010u, 0x8011u, 0x8012u, 0x8013u, 0x8014u, 0x8015u, 0x8016u,
                                 0x8017u, 0x8018u, 0x8019u, 0x8036u})
            EXPECT_EQ(run.Get(id), nullptr) << std::hex << id;
        for (std::uint32_t id : {0x8008u, 0x8009u, 0x8030u, 0x8033u, 0x8034u, 0x8035u, 0x8037u})
            EXPECT_NE(run.Get(id), nullptr) << std::hex << id;
        // The type row can still be set in 2D, although it shows no value there. It goes back to
        // 0, because the next form's table expects the box type at the start.
        EXPECT_EQ(Set(run, 0x8001, 0), 2);
        run.Done();
    }
    {
        // The rectangle form above was left in 2D.
        Use3D();
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_EdgToStairTool), 0);
        auto* d = Record<st_EdgToStairData>(run);
        // Nothing is picked here, so the total height has no value and setting it is refused with
        // 0. Viewport 9 is stored as typed; EdgStairAxis folds it when it is used, 9 % 7 = 2. The
        // step snap 0x8009 is refused, as the form has no such row.
        const XPanelTable table{
            "edge to stair",
            Join({kStepRowsHead,
                  {{kEdgStairViewport, "Viewport", "iPopChoice", "integer"},
                   {0x8404, "Geometry Type", "iChoice", "integer"},
                   {0x8002, "Reduce", "iBoolean", "integer"},
                   {0x8405, "Sides per Segment", "integer", "integer"},
                   {0x8001, "Type", "iChoice", "integer"}},
                  StepRows(false),
                  {{kEdgStairTotalHeight, "Total Height", "distance", "distance"},
                   {kEdgStairAutoHeight, "Auto Edge Height", "iBoolean", "integer"},
                   {kEdgStairShowHeight, "Show Dimension", "iBoolean", "integer"}}}),
            {kLwXpStringList, kLwXpPopFuncs, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList,
             kLwXpStringList, kLwXpMin, kLwXpDivider},
            // No pick: no total height.
            {0x8011, 0x8012, 0x8014, 0x8015, 0x8016, 0x8017, 0x8018, 0x8019, 0x8031},
            Sets({{0x8405, S::Int, {0}, 2, {2}, true, 1, 1},
                  {0x8405, S::Int, {5000}, 2, {1024}, true, 1, 1},
                  {kEdgStairViewport, S::Int, {9}, 2, {9}, true, 1, 1},
                  {kEdgStairAutoHeight, S::Int, {7}, 2, {1}, true, 1, 1},
                  {kEdgStairTotalHeight, S::Double, {2}, 0, {}, false, 0, 0},
                  {0x8009, S::Int, {1}, 0, {}, false, 0, 0}}),
        };
        // 2 + 5 + 11 + 3 rows, where the step rows are one short without the snap.
        ASSERT_EQ(table.rows.size(), 21u);
        Conform(run, table, &d->test, &d->dirty);
        // NURBS: no sides per segment.
        EXPECT_EQ(Set(run, 0x8404, 1), 2);
        EXPECT_EQ(run.Get(0x8405), nullptr);
        run.Done();
    }
    {
        Use3D();
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_LineStairTool), 0);
        auto* d = Record<st_LineStairData>(run);
        // The position row has no value before a point is clicked. The close button refuses a
        // value with 0; it is pressed further down. Side 4 reads back as 1 and platforms 5 as 1.
        const XPanelTable table{
            "line stair",
            Join({kStepRowsHead,
                  {{0x8001, "Type", "iChoice", "integer"},
                   {0x8002, "Reduce", "iBoolean", "integer"},
                   {kLineStairPlatforms, "Platforms", "iChoice", "integer"}},
                  StepRows(true),
                  {{kLineStairSide, "Side", "iChoice", "integer"},
                   {kLineStairWidth, "Width", "distance", "distance"},
                   {kLineStairDepthType, "", "iChoice", "integer"},
                   {kLineStairHeight, "Height", "distance", "distance"},
                   {kLineStairLocked, "Locked", "iBoolean", "integer"},
                   {kLineStairAutoLock, "Auto Lock", "iBoolean", "integer"},
                   {kLineStairClose, "Close", "vButton", "vButton"},
                   {kLineStairDeleteLast, "Delete last", "vButton", "vButton"},
                   {kLineStairPoint, "Point", "integer", "integer"},
                   {kLineStairPosition, "Position", "distance3", "distance3"},
                   {kLineStairDistance, "Distance", "distance", "distance"},
                   {kLineStairAngle, "Angle", "angle", "angle"},
                   {kLineStairShowDist, "Show Distance", "iBoolean", "integer"},
                   {kLineStairShowAng, "Show Angle", "iBoolean", "integer"},
                   {kLineStairShowId, "show point indexes", "iBoolean", "integer"}}}),
            {kLwXpPopFuncs, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList,
             kLwXpStringList, kLwXpStringList, kLwXpMin, kLwXpButton, kLwXpButton, kLwXpDivider},
            {0x8011, 0x8012, 0x8014, 0x8015, 0x8016, 0x8017, 0x8018, 0x8019, kLineStairPosition},
            Sets({{kLineStairSide, S::Int, {4}, 2, {1}, true, 1, 1},
                  {kLineStairPlatforms, S::Int, {5}, 2, {1}, true, 1, 1},
                  {kLineStairWidth, S::Double, {0.8}, 2, {0.8}, true, 1, 1},
                  {kLineStairShowId, S::Int, {3}, 2, {1}, true, 1, 1},
                  {kLineStairClose, S::Int, {1}, 0, {}, false, 0, 0}}),
        };
        // 2 + 3 + 12 + 15 rows.
        ASSERT_EQ(table.rows.size(), 32u);
        Conform(run, table, &d->test, &d->dirty);
        // The buttons: the last of four points deleted, then the line closed; test 1 each.
        for (const V3& p : {V3(0, 0, 0), V3(3, 0, 0), V3(3, 0, 2), V3(5, 0, 2)}) run.Down("Top", {p.x, p.y, p.z});
        // (Test 1 asks the host for a build after each press.)
        const int points = d->tool->PointCount(), builds = run.builds;
        EXPECT_TRUE(run.Press(kLineStairDeleteLast));
        EXPECT_EQ(run.builds, builds + 1);
        EXPECT_EQ(d->tool->PointCount(), points - 1);
        EXPECT_TRUE(run.Press(kLineStairClose));
        // Closing the line shows as the locked value 1 in the tool.
        EXPECT_EQ(d->tool->LockedValue(), 1);
        // One build for each of the two presses.
        EXPECT_EQ(run.builds, builds + 2);
        // In 2D the platforms, step depth and snap stay; the height and the step rows go.
        EXPECT_EQ(Set(run, kLineStairDepthType, 0), 2);
        for (std::uint32_t id : {0x8004u, 0x8008u, 0x8009u}) EXPECT_NE(run.Get(id), nullptr) << std::hex << id;
        for (std::uint32_t id : {0x8001u, 0x8002u, 0x8010u, 0x8013u, 0x8033u})
            EXPECT_EQ(run.Get(id), nullptr) << std::hex << id;
        run.Done();
    }
    // A net tool whose width is tied to no option shows no width.
    NetTool bare;
    // A record filled by hand around a bare tool, without activation or a form, to reach the
    // getter directly.
    st_LineStairData record{nullptr, nullptr, &bare, 0, 0};
    EXPECT_EQ(GetLineStair(&record, kLineStairWidth), nullptr);
    // The side has a value on the same record, so the null above comes from the missing width
    // option and not from the record.
    EXPECT_NE(GetLineStair(&record, kLineStairSide), nullptr);
}

TEST_F(StairToolsTest, RectangleStairIn2DWritesOnlyCurvesAndOddBeamCountsBuildNoBeams)
{
    {
        LwToolRun run(m_host);
        Rectangle(run, 1, 3);
        // The plan was entered in 3D, as Rectangle sets it. The switch to 2D and the build after
        // it must replace the solid stair with curves.
        EXPECT_EQ(Set(run, kRectStairDepthType, 0), 2);
        run.Build();
        run.End(true);
        run.Done();
        // Keeps the loop below from passing on an empty host.
        ASSERT_FALSE(m_host.polygons.Live().empty());
        for (const LwCorePolygon* p : m_host.polygons.Live()) {
            EXPECT_EQ(p->type, kLwTypeCUR2);
            ASSERT_NE(p->surface, nullptr);
            EXPECT_EQ(p->surface->name, "Nurbs Curve");
        }
    }
    // Type "steps", surface beams: a count the builder cannot hold builds the stair without them.
    std::vector<std::size_t> faces;
    // 0 stands for a stair without beams and comes first, because the later face counts are
    // compared with it.
    for (int count : {0, -5, 1000000000, 2}) {
        m_host.polygons.Clear();
        LwToolRun run(m_host);
        Rectangle(run, 1, 3);
        EXPECT_EQ(Set(run, 0x8001, 2), 2);
        // Beams are off for the baseline and surface beams for the other runs.
        EXPECT_EQ(Set(run, 0x8017, count == 0 ? 0 : 2), 2);
        // The baseline leaves the count alone, since it has no beams to count.
        if (count != 0) {
            EXPECT_EQ(Set(run, 0x8018, count), 2);
        }
        run.Build();
        // Read after the build and before End, while the stair of this run is the only one live.
        faces.push_back(Written().faces.size());
        run.End(true);
        run.Done();
    }
    EXPECT_GT(faces[0], 0u);
    // A count of -5 and one of 1000000000 give the same number of faces as no beams at all: the
    // stair is still built, just without them.
    EXPECT_EQ(faces[1], faces[0]);
    EXPECT_EQ(faces[2], faces[0]);
    // The counterpart: a usable count must add faces, otherwise the two equalities above would
    // hold even if beams were never built.
    EXPECT_GT(faces[3], faces[0]) << "two beams add faces";
}

// The stored viewport may be any int, so the folding has to give a usable axis for negative values
// too.
TEST(EdgStairAxis, StoredViewportValuesBuildOnAViewAxis)
{
    // ((v % 7) + 7) % 7, and 6 (no view axis) the Top view's 1.
    const int cases[][2] = {{0, 0}, {1, 1}, {5, 5}, {6, 1}, {7, 0}, {-1, 1}, {-2, 5}, {13, 1}, {-2147483647 - 1, 5}};
    for (const auto& c : cases) EXPECT_EQ(EdgStairAxis(c[0]), c[1]) << c[0];
}
