// The Spiral Stair tool in the headless Modeler: the stair of three clicks against the stair
// builder driven directly, both sweeps closed and outward, a zero sweep, 2D curves, no UVs, the
// height handle's rule, and the form's table, clamps, conditional rows and view refreshes.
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
const double kPi = std::acos(-1.0);

// Gives NaN for a null tag or a cell of another kind. NaN fails every EXPECT_NEAR, so a missing
// option shows up as a failure and can't pass for a height of 0.
double Dbl(Tag* t)
{
    const DblCell* c = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return c ? c->Value() : std::nan("");
}
// A null tag and a cell that is not a BoolCell both read as false, the same as a stored false.
bool Bool(Tag* t)
{
    const BoolCell* c = t ? dynamic_cast<const BoolCell*>(t->Value()) : nullptr;
    return c && c->Value();
}

// The points the faces use, each position once.
std::vector<V3> Used(const MeshFaces& m)
{
    std::vector<V3> out;
    // Marks point indices already visited, so a corner shared by several faces goes through the
    // slower position search once.
    std::vector<bool> seen(m.points.size(), false);
    for (const std::vector<int>& f : m.faces)
        for (int i : f)
            if (!seen[std::size_t(i)]) {
                seen[std::size_t(i)] = true;
                const V3& v = m.points[std::size_t(i)];
                bool known = false;
                // Two indices may hold the same position, so each new point is also measured
                // against those kept so far. Closer than 1e-12 counts as the same point. The
                // search is quadratic, which is fine for one stair.
                for (const V3& u : out) known = known || (u - v).Length() < 1e-12;
                if (!known) out.push_back(v);
            }
    return out;
}

// Works on its own copy and orders the points by x, then y, then z, so two meshes with different
// point orders can be compared index by index.
std::vector<V3> Sorted(std::vector<V3> p)
{
    std::sort(p.begin(), p.end(), [](const V3& a, const V3& b) {
        // The keys are rounded to 1e-6 so that noise in x can't decide the order before y and z
        // are looked at: 1.0000000001 and 0.9999999999 both give the key 1000000.
        const double ka[3] = {std::round(a.x * 1e6), std::round(a.y * 1e6), std::round(a.z * 1e6)};
        const double kb[3] = {std::round(b.x * 1e6), std::round(b.y * 1e6), std::round(b.z * 1e6)};
        return std::lexicographical_compare(ka, ka + 3, kb, kb + 3);
    });
    return p;
}
}  // namespace

class SpiralStairToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then this test's host is made the current one, before
        // a test body activates a tool.
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    // An unchecked cast: it holds only after this tool's own activation, as Start does it.
    st_SpiralStairData* Record(LwToolRun& run) { return static_cast<st_SpiralStairData*>(run.Tool().instance); }
    // The overload picks the type behind the pointer, so the literal matters: an integer row needs
    // 1, a distance row 1.0. The callers expect 2 for a handled change.
    int Set(LwToolRun& run, std::uint32_t id, int v) { return run.Set(id, &v); }
    int Set(LwToolRun& run, std::uint32_t id, double v) { return run.Set(id, &v); }
    void Start(LwToolRun& run, int heightType = 1)
    {
        // A failed ASSERT leaves this helper but not the calling test, which then runs on and
        // reports further failures.
        ASSERT_EQ(run.Activate(&Activate_q_SpiralStairTool), 0);
        ASSERT_NE(run.Panel(), nullptr);
        // Height type 1 is 3D and 0 is 2D; the 2D test passes 0.
        EXPECT_EQ(Set(run, kSpiralDepthType, heightType), 2);
    }
    // Centre at the origin, the start at radius 2 on +X, the end a quarter turn away (sign
    // chooses the side) in the Top view; the inner radius 50 %.
    void Sweep(LwToolRun& run, double sign)
    {
        run.Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
        run.Down(LwEventBuilder::Top({2, 0, 0}, 0.01));
        // With sign 1 the end lies at z = 2 and the sweep is +pi/2; with sign -1 it lies at z = -2
        // and the sweep is -pi/2. The radius stays 2 in both cases.
        run.Down(LwEventBuilder::Top({0, 0, 2 * sign}, 0.01));
        // Half of the radius 2, so the inner edge of the steps runs at radius 1.
        EXPECT_EQ(Set(run, kSpiralInnerRadius, 0.5), 2);
        run.Step();
    }
    // Copies the corner positions of each live polygon of one type, keeping the polygon's own
    // corner order, which the outward check depends on.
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
    // The stair builder driven as the tool drives it, in the tool's frame: its faces and steps.
    struct Direct {
        MeshFaces faces;
        int steps = 0;
    };
    // Repeats the tool's build by hand: take the tool's frame, lay out the spiral, build the
    // stair, turn its surfaces into polygons and reduce them. It reads the tool's radius, scale
    // and angle, so it must be called while the tool is alive and after the sweep has been
    // clicked.
    Direct Builder(const AngleTool& tool)
    {
        Direct out;
        CSys<double> cs;
        EXPECT_TRUE(tool.CalcToolCSys(cs));
        LwElements e;
        Opt* opt = g_opt.Obj();
        Tag* steps = opt ? opt->TagValueAt(Opt::kSteps) : nullptr;
        Tag* height = StairsOptTag(StairsOpt::kHeight);
        // Without the option tags the result stays empty with 0 steps, which the callers catch by
        // expecting more than 0.
        if (!steps || !height) return out;
        Stair stair(e, *steps);
        const double t = LwFrame::PickTolerance(), r = tool.RadiusValue(), a = tool.AngleValue();
        // The second radius is the inner one, the outer radius times the scale: 2 x 0.5 = 1 after
        // Sweep.
        stair.AllocSpiral(r, r * tool.ScaleValue(), a, Dbl(height), &cs, t);
        // The false means that the height does not drive the steps; the steps keep their own
        // height. The orientation follows the sign of the sweep, because a mirrored sweep with the
        // same orientation would turn the faces inward.
        stair.BuildStair(false, *height, a > 0 ? ORIENT_CW : ORIENT_ACW, t);
        Polys& p = stair.PolysM();
        p.FSurfToPolys();
        // The point and edge tables are allocated before SurfToPolys, and the surfaces and their
        // topology are reset only after it, once the polygons exist.
        p.surfTopo.AllocPntSurfI();
        p.surfTopo.AllocEdges();
        // The 8 has to equal the sides per segment set in the test that compares meshes, or the
        // curved edges would be divided differently and the face counts would not match.
        p.SurfToPolys(8);
        p.surfs.Reset();
        p.surfTopo.Reset();
        // The reduction comes last, on the finished polygons. The test compares face counts, so
        // this pass can't be left out on one side.
        p.ReducePolysUV(true, true, 9.999999747378752e-06);
        out.faces = FacesOf(p);
        out.steps = stair.Steps().Count();
        return out;
    }

    // One host serves the whole test, so polygons from one run are still live in the next unless
    // the test clears them.
    LwHost m_host;
};

TEST_F(SpiralStairToolTest, BothSweepsWriteTheBuildersStairClosedAndOutward)
{
    // Matches the 8 that Builder passes to SurfToPolys.
    options->sidesPerSegment = 8;
    std::vector<V3> first;
    double firstVolume = 0;
    int firstFaces = 0;
    // The positive sweep goes first, because the negative one is measured against its points,
    // volume and face count.
    for (double sign : {1.0, -1.0}) {
        // Loops reads whatever is live, so the first sweep's stair would otherwise be counted with
        // the second's.
        m_host.polygons.Clear();
        LwToolRun run(m_host);
        Start(run);
        Sweep(run, sign);
        st_SpiralStairData* d = Record(run);
        EXPECT_NEAR(d->tool->AngleValue(), sign * kPi / 2, 1e-9);
        EXPECT_NEAR(d->tool->RadiusValue(), 2, 1e-9);
        run.Step();
        // Built before End and Done, while the record and its tool can still be read.
        const Direct direct = Builder(*d->tool);
        run.End(true);
        run.Done();
        const auto loops = Loops(LwMeshBuilder::kFace);
        ASSERT_FALSE(loops.empty()) << sign;
        const MeshFaces written = FacesOf(loops);
        // The written mesh is checked on its own first. Comparing it with the builder alone would
        // not notice a hole or an inward face that both share.
        const MeshReport r = CheckMesh(written);
        EXPECT_TRUE(r.Closed()) << sign << " " << r.Text();
        EXPECT_TRUE(r.Outward()) << sign << " " << r.Text();
        const MeshReport b = CheckMesh(direct.faces);
        EXPECT_EQ(r.faces, b.faces) << sign;
        EXPECT_NEAR(r.volume, b.volume, 1e-9) << sign;
        // Compared as sorted distinct positions, so a different face or corner order between the
        // host and the builder does not matter here.
        const std::vector<V3> p = Sorted(Used(written)), q = Sorted(Used(direct.faces));
        // An ASSERT, since the loop below indexes both lists by the same k.
        ASSERT_EQ(p.size(), q.size()) << sign;
        for (std::size_t k = 0; k < p.size(); ++k) EXPECT_LT((p[k] - q[k]).Length(), 1e-9) << sign << " " << k;
        // The height of the steps: steps x 0.15 without the height handle active.
        EXPECT_GT(direct.steps, 0);
        EXPECT_NEAR(Dbl(StairsOptTag(StairsOpt::kHeight)), direct.steps * 0.15, 1e-9) << sign;
        // The mirror image (z negated) of the same volume, reduced to as many faces and points.
        if (sign > 0) {
            first = p;
            firstVolume = r.volume;
            firstFaces = r.faces;
        } else {
            EXPECT_NEAR(r.volume, firstVolume, 1e-9);
            EXPECT_EQ(r.faces, firstFaces);
            EXPECT_EQ(p.size(), first.size());
            // Negating z changes the sort order, so the mirrored points can't be compared index by
            // index. Each one looks for its nearest partner in the second stair, which must lie
            // within 1e-9.
            for (const V3& v : first) {
                const V3 m(v.x, v.y, -v.z);
                double best = 1e300;
                for (const V3& u : p) best = std::min(best, (u - m).Length());
                EXPECT_LT(best, 1e-9) << v.x << " " << v.y << " " << v.z;
            }
        }
    }
}

TEST_F(SpiralStairToolTest, AZeroSweepWritesNothingAnd2DOnlyCurves)
{
    {
        // The inner block ends this run before the 2D run starts on the same host.
        LwToolRun run(m_host);
        Start(run);
        run.Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
        run.Down(LwEventBuilder::Top({2, 0, 0}, 0.01));
        // The end is clicked on the start point, so the angle between them is 0.
        run.Down(LwEventBuilder::Top({2, 0, 0}, 0.01));
        run.Step();
        run.End(true);
        run.Done();
        EXPECT_TRUE(m_host.polygons.Live().empty());
    }
    LwToolRun run(m_host);
    Start(run, 0);
    Sweep(run, 1);
    EXPECT_EQ(run.Get(kSpiralHeight), nullptr) << "no height in 2D";
    run.End(true);
    run.Done();
    // Without this the loop below would pass on an empty host and prove nothing.
    ASSERT_FALSE(m_host.polygons.Live().empty());
    for (const LwCorePolygon* p : m_host.polygons.Live()) {
        EXPECT_EQ(p->type, kLwTypeCUR2);
        // Stops the test before the next line reads the name through a null surface.
        ASSERT_NE(p->surface, nullptr);
        EXPECT_EQ(p->surface->name, "Nurbs Curve");
    }
}

TEST_F(SpiralStairToolTest, StairUVsOnWriteTheSameFacesAndNoUVMap)
{
    std::vector<V3> without;
    // The run without UVs comes first and supplies the points that the second run is held to.
    for (int uv : {0, 1}) {
        m_host.polygons.Clear();
        options->stairUV.Active = uv;
        options->stairUV.RealWorld = uv;
        LwToolRun run(m_host);
        Start(run);
        Sweep(run, 1);
        run.End(true);
        run.Done();
        const std::vector<V3> p = Sorted(Used(FacesOf(Loops(LwMeshBuilder::kFace))));
        ASSERT_FALSE(p.empty());
        if (uv == 0) {
            without = p;
        } else {
            ASSERT_EQ(p.size(), without.size());
            // Expects a difference of exactly 0, with no tolerance: turning the UVs on must not
            // disturb the arithmetic of the positions at all.
            for (std::size_t k = 0; k < p.size(); ++k) EXPECT_EQ((p[k] - without[k]).Length(), 0.0) << k;
        }
        EXPECT_TRUE(m_host.polygons.VertexMaps().empty()) << uv;
    }
}

// Follows the height through both directions. While the depth handle is active the height is given
// and the step height is derived from it; once a step height is typed the handle is released and
// the height is derived from the steps. The step count stays the same throughout.
TEST_F(SpiralStairToolTest, TheHeightHandleRule)
{
    LwToolRun run(m_host);
    Start(run);
    Sweep(run, 1);
    st_SpiralStairData* d = Record(run);
    StepsOpt* steps = StairStepsOpt();
    ASSERT_NE(steps, nullptr);
    const int count = Builder(*d->tool).steps;
    ASSERT_GT(count, 0);
    EXPECT_NEAR(Dbl(StairsOptTag(StairsOpt::kHeight)), count * 0.15, 1e-9);
    // "Height" typed: the handle active, the next build spreads it over the steps.
    EXPECT_EQ(Set(run, kSpiralHeight, 3.0), 2);
    // Checked apart from the next line, which would also hold if both handles were null.
    EXPECT_NE(d->tool->m_activeHnd.Obj(), nullptr);
    EXPECT_EQ(d->tool->m_activeHnd.Obj(), d->tool->m_depthHnd.Obj());
    run.Build();
    // The typed height is divided by the step count; with 10 steps, for example, each would be 0.3
    // high.
    EXPECT_NEAR(steps->DistAt(StepsOpt::kStepHeight), 3.0 / count, 1e-9);
    EXPECT_NEAR(Dbl(StairsOptTag(StairsOpt::kHeight)), 3.0, 1e-12);
    // "Step Height" typed: the active handle cleared, AutoHeight off.
    EXPECT_EQ(Set(run, 0x8010, 0.2), 2);
    EXPECT_EQ(d->tool->m_activeHnd.Obj(), nullptr);
    EXPECT_FALSE(Bool(StairsOptTag(StairsOpt::kAutoHeight)));
    run.Build();
    // The direction is now reversed: the height is the step count times the typed 0.2, and the
    // earlier 3.0 is gone.
    EXPECT_NEAR(Dbl(StairsOptTag(StairsOpt::kHeight)), count * 0.2, 1e-9);
    run.End(false);
    run.Done();
    // After done the link of the step options is empty: the rows read 3D.
    EXPECT_FALSE(steps->IsCsTool());
    EXPECT_EQ(steps->Tool().Obj(), nullptr);
}

TEST_F(SpiralStairToolTest, HeightTypedBeforeTheThirdClickMakesNoHandleActive)
{
    LwToolRun run(m_host);
    Start(run);
    // No point has been clicked yet. The value is still accepted and stored in the option, but it
    // must not make a handle active.
    EXPECT_EQ(Set(run, kSpiralHeight, 2.5), 2);
    EXPECT_EQ(Record(run)->tool->m_activeHnd.Obj(), nullptr);
    EXPECT_NEAR(Dbl(StairsOptTag(StairsOpt::kHeight)), 2.5, 1e-12);
    run.Done();
}

TEST_F(SpiralStairToolTest, FormConformsToItsTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_SpiralStairTool), 0);
    st_SpiralStairData* d = Record(run);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    // The options are saved first, so that both files checked by the conformance run hold the
    // current state before the first change.
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // Lists the rows, the control kinds, the ids without a value at the start, and the changes to
    // try with their answer and the value read back. Sides 0 reads back 2 and 5000 reads back
    // 1024; type -1 folds to 2 and beams 4 to 1. The order matters: thickness 0x8011 has no value
    // until the type is changed, and the beam offset needs a count of at least 2, so 3 is set
    // first.
    const XPanelTable table{
        "spiral stair",
        {{0x8400, "Sketch Color", "iPopChoice", "integer"},
         {0x8402, "Surface", "iPopChoice", "integer"},
         {0x8404, "Geometry Type", "iChoice", "integer"},
         {0x8002, "Reduce", "iBoolean", "integer"},
         {0x8405, "Sides per Segment", "integer", "integer"},
         {0x8001, "Type", "iChoice", "integer"},
         {0x8008, "Step Depth (aprox)", "distance", "distance"},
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
         {0x8019, "Offset", "distance", "distance"},
         {kSpiralAngle, "Angle", "angle", "angle"},
         {kSpiralOuterRadius, "Outer Radius", "distance", "distance"},
         {kSpiralInnerRadius, "Inner Radius", "percent", "percent"},
         {kSpiralDepthType, "", "iChoice", "integer"},
         {kSpiralHeight, "Height", "distance", "distance"},
         {kSpiralShowDim, "Show Dimension", "iBoolean", "integer"},
         {kSpiralShowAng, "Show Angle", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpPopFuncs, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpMin,
         kLwXpStringList, kLwXpDivider},
        // The type "box", no railing: the steps' thickness and offset, the rail and beam rows.
        {0x8011, 0x8012, 0x8014, 0x8015, 0x8016, 0x8017, 0x8018, 0x8019},
        {
            {0x8405, S::Int, {0}, 2, {2}, true, 1, 1},
            {0x8405, S::Int, {1}, 2, {2}, true, 1, 1},
            {0x8405, S::Int, {5000}, 2, {1024}, true, 1, 1},
            {0x8008, S::Double, {-1}, 2, {0}, true, 1, 1},
            {0x8001, S::Int, {-1}, 2, {2}, true, 1, 1},
            {0x8011, S::Double, {-0.5}, 2, {0}, true, 1, 1},
            {0x8017, S::Int, {4}, 2, {1}, true, 1, 1},
            {0x8018, S::Int, {0}, 2, {1}, true, 1, 1},
            {0x8018, S::Int, {3}, 2, {3}, true, 1, 1},
            {0x8019, S::Double, {0.1}, 2, {0.1}, true, 1, 1},
            {0x8013, S::Int, {-1}, 2, {2}, true, 1, 1},
            {0x8015, S::Double, {0.2}, 2, {0.2}, true, 1, 1},
            {0x8404, S::Int, {-1}, 2, {1}, true, 1, 1},
            {0x8404, S::Int, {2}, 2, {0}, true, 1, 1},
            {kSpiralShowAng, S::Int, {5}, 2, {1}, true, 1, 1},
            {kSpiralDepthType, S::Int, {3}, 2, {1}, true, 1, 1},
            {0x8400, S::Int, {13}, 0, {}, false, 0, 0},
            {0x8FFE, S::Int, {1}, 0, {}, false, 0, 0},
        },
    };
    const std::vector<std::string> diffs =
        XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty);
    // One failure for each difference, so a single run shows them together.
    for (const std::string& diff : diffs) ADD_FAILURE() << diff;

    // NURBS: no sides per segment; beam "Offset" only with "Count" 2 or more.
    int one = 1;
    EXPECT_EQ(run.Set(0x8404, &one), 2);
    EXPECT_EQ(run.Get(0x8405), nullptr);
    EXPECT_EQ(run.Set(0x8018, &one), 2);
    EXPECT_EQ(run.Get(0x8019), nullptr);
    // In 2D the geometry, step, railing and beam rows and "Height" have no value; the step depth,
    // snap, angle rows and switches keep theirs.
    int zero = 0;
    EXPECT_EQ(run.Set(kSpiralDepthType, &zero), 2);
    for (std::uint32_t id : {0x8404u, 0x8002u, 0x8405u, 0x8001u, 0x8010u, 0x8011u, 0x8012u, 0x8013u, 0x8014u, 0x8015u,
                             0x8016u, 0x8017u, 0x8018u, 0x8019u, std::uint32_t(kSpiralHeight)})
        EXPECT_EQ(run.Get(id), nullptr) << std::hex << id;
    for (std::uint32_t id :
         {0x8008u, 0x8009u, std::uint32_t(kSpiralAngle), std::uint32_t(kSpiralOuterRadius),
          std::uint32_t(kSpiralInnerRadius), std::uint32_t(kSpiralShowDim), std::uint32_t(kSpiralShowAng)})
        EXPECT_NE(run.Get(id), nullptr) << std::hex << id;
    // Each handled Set refreshes the form's view once (besides the host's redraw for its answer).
    const int before = form->refreshes;
    EXPECT_EQ(run.Set(kSpiralShowDim, &one), 2);
    // One refresh comes from the tool and one from the host for the answer 2.
    EXPECT_EQ(form->refreshes, before + 2);
    EXPECT_EQ(run.Set(0x8FFE, &one), 0);
    // An unknown id answers 0 and causes neither refresh, so the count stands still.
    EXPECT_EQ(form->refreshes, before + 2);
    run.Done();
}
