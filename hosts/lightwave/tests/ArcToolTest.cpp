// The Arc tool in the headless Modeler: arcs, springs and helices by the spiral and depth rules,
// the sector closure, what builds nothing, the form's folds and rows, and a polygons
// intersection of a sector with a selected box.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/curves/Cur.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/ArcLwTool.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;
constexpr double kPi = 3.14159265358979323846;

// Fatal gtest assertions return only from the function they stand in, so on a null tag or cell
// this helper stops, the test is marked failed and the caller still goes on with the value unset.
void SetInt(Tag* t, int v)
{
    ASSERT_NE(t, nullptr);
    int* cell = t->IntDirt();
    ASSERT_NE(cell, nullptr);
    *cell = v;
}

// The curve needs at least one segment, as here and in EndOf the segment is indexed without a
// check. Each segment has its own parameter range, hence StartT() and not a fixed 0.
V3 StartOf(const Cur& c)
{
    V3 p;
    c.segs[0]->CalcPnt(p, c.segs[0]->StartT());
    return p;
}
V3 EndOf(const Cur& c)
{
    const int n = c.segs.Count() - 1;
    V3 p;
    c.segs[n]->CalcPnt(p, c.segs[n]->EndT());
    return p;
}
// The least distance of the curve's sampled points to p.
double Nearest(const Cur& c, const V3& p)
{
    // The first sample always replaces 1e300. A curve without segments returns it unchanged, which
    // fails a "less than" check but passes a "greater than" one.
    double best = 1e300;
    for (int s = 0; s < c.segs.Count(); ++s)
        for (int k = 0; k <= 64; ++k) {
            // k runs from 0 to 64 inclusive, so both ends of every segment are sampled exactly and
            // corners between segments are hit. Between samples the result is only an upper bound
            // on the true distance.
            const double t = c.segs[s]->StartT() + (c.segs[s]->EndT() - c.segs[s]->StartT()) * k / 64.0;
            V3 q;
            c.segs[s]->CalcPnt(q, t);
            best = std::min(best, (q - p).Length());
        }
    return best;
}
// Null when there are no options or the item is of another type; SetInt then reports it as a
// failure.
Tag* SnapModeTag()
{
    Opt* opt = g_opt.Obj();
    SnapOpt* s = opt ? dynamic_cast<SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
    return s ? s->TagValueAt(SnapOpt::kMode) : nullptr;
}
}  // namespace

// gtest builds a new fixture for each test, so the polygons in m_host never pass from one test to
// the next. Several runs inside one test do share them, with their selection.
class ArcToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    // The cast is unchecked: call it only after the arc tool has been activated on this run, and
    // use the pointer before Done.
    st_ArcData* Record(LwToolRun& run) { return static_cast<st_ArcData*>(run.Tool().instance); }
    // Three-point mode, boolean off; the form made.
    LwHostForm* Start(LwToolRun& run, int boolean = 0, int geometry = 0)
    {
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. The callers assert that the returned form is not null.
        EXPECT_EQ(run.Activate(&Activate_q_ArcTool), 0);
        LwHostForm* form = run.Panel();
        EXPECT_NE(form, nullptr);
        int mode = 0;
        if (form) form->Set(kArcMode, &mode);
        // After the form's first reads: before a build its geometry row sees no selection.
        SetInt(PrimOptTag(PrimOpt::kCurBoolean), boolean);
        // Both ints follow the order of the form's lists: geometry 0 is curves and 1 polygons;
        // boolean 0 is off, 2 is sub and 3 is int.
        SetInt(PrimOptTag(PrimOpt::kCurPolBoolean), geometry);
        SetInt(SnapModeTag(), 1);
        SetInt(PrimOptTag(PrimOpt::kCurUcsPol), 0);
        return form;
    }
    // A half circle of radius 1 about (0, 0, 0) in the Top view: start (1, 0, 0), end (-1, 0, 0)
    // through (0, 0, 1).
    void HalfCircle(LwToolRun& run) { ThreePoints(run, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}); }
    // Down at the start, at the end (which places it), there again (the middle becomes active)
    // and a drag to the middle.
    static void ThreePoints(LwToolRun& run, const LwVec3& start, const LwVec3& end, const LwVec3& mid)
    {
        run.Down(LwEventBuilder::Top(start, 0.01));
        run.Down(LwEventBuilder::Top(end, 0.01));
        run.Drag(kLwAxisTop, end, {mid});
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

TEST_F(ArcToolTest, ThreeClicksMakeAHalfCircle)
{
    LwToolRun run(m_host);
    LwHostForm* form = Start(run);
    ASSERT_NE(form, nullptr);
    HalfCircle(run);
    st_ArcData* d = Record(run);
    ASSERT_TRUE(d->tool->IsValidArc());
    EXPECT_NEAR(d->tool->RadiusValue(), 1, 1e-9);
    // The absolute value accepts a sweep in either direction.
    EXPECT_NEAR(std::fabs(d->tool->AngleValue()), kPi, 1e-9);
    ASSERT_EQ(d->builtCurs->curs.Count(), 1);
    const Cur& c = *d->builtCurs->curs[0];
    EXPECT_FALSE(c.IsClosed());
    // This tells the two half circles apart. The other half has the same ends, radius and size of
    // angle, but its points nearest to (0, 0, 1) are the ends, at a distance of about 1.414.
    EXPECT_LT(Nearest(c, V3(0, 0, 1)), 1e-6);
    run.End(true);
    run.Done();
    EXPECT_EQ(OfType(kLwTypeCUR2).size(), 1u);
}

TEST_F(ArcToolTest, SpiralDepthAndSectorTable)
{
    struct Case {
        const char* what;
        // depthType 0 is 2D and 1 is 3D. The depth is sent to the form only in 3D and the ratio
        // only with the spiral on, so the flat spring's depth of 2 is never entered and its end
        // stays at height 0.
        int spiral, depthType;
        double depth, ratio;
        int boolean;
        // Checked on open curves only. The ratio scales the start radius: 1 x 0.5 gives the flat
        // spring's end radius of 0.5.
        double endRadius, endHeight;
        bool closed, throughCentre;
    } cases[] = {
        {"plain arc: spiral off, 3D, depth 0", 0, 1, 0, 1, 0, 1, 0, false, false},
        {"flat spring: spiral on, 2D", 1, 0, 2, 0.5, 0, 0.5, 0, false, false},
        {"helix: spiral off, 3D, depth 2", 0, 1, 2, 1, 0, 1, 2, false, false},
        {"sector: sub on an open arc", 0, 0, 0, 1, 2, 1, 0, true, true},
    };
    // Far from the arc: the boolean keeps the built curve as it is.
    LwMeshBuilder b(m_host.polygons);
    // The box spans 10 to 12 in x and z while the arc stays within 1 of the origin, so the two
    // can't meet. It stays selected in m_host for all the cases.
    for (LwPolygonHandle f : b.Box({10, 0, 10}, {12, 1, 12})) b.SelectPolygon(f);
    for (const Case& c : cases) {
        LwToolRun run(m_host);
        LwHostForm* form = Start(run, c.boolean, 1);
        ASSERT_NE(form, nullptr);
        HalfCircle(run);
        // 2 is the form's answer to a value it takes. Set wants a non-const pointer; the cast is
        // legal because the array itself isn't const, so even a write back through it would be
        // defined.
        EXPECT_EQ(form->Set(kArcDepthType, const_cast<int*>(&c.depthType)), 2) << c.what;
        if (c.depthType == 1) {
            EXPECT_EQ(form->Set(kArcDepth, const_cast<double*>(&c.depth)), 2) << c.what;
        }
        EXPECT_EQ(form->Set(kArcSpiral, const_cast<int*>(&c.spiral)), 2) << c.what;
        if (c.spiral) {
            EXPECT_EQ(form->Set(kArcRadiusEnd, const_cast<double*>(&c.ratio)), 2) << c.what;
        }
        run.Step();
        st_ArcData* d = Record(run);
        ASSERT_GE(d->builtCurs->curs.Count(), 1) << c.what;
        const Cur& cur = *d->builtCurs->curs[0];
        // In every case the curve begins on the arc at radius 1 and height 0. The spiral and the
        // depth act towards the end, and the sector's closing lines don't move the start.
        const V3 s = StartOf(cur);
        EXPECT_NEAR(std::hypot(s.x, s.z), 1, 1e-9) << c.what;
        EXPECT_NEAR(s.y, 0, 1e-9) << c.what;
        EXPECT_EQ(cur.IsClosed(), c.closed) << c.what;
        // 1e-9 is far below the spacing of the samples, so the centre has to coincide with a
        // sampled point, such as the end of a segment. The open curves keep at least 0.5 away from
        // it.
        EXPECT_EQ(Nearest(cur, V3(0, 0, 0)) < 1e-9, c.throughCentre) << c.what;
        if (!c.closed) {
            const V3 e = EndOf(cur);
            EXPECT_NEAR(std::hypot(e.x, e.z), c.endRadius, 1e-9) << c.what;
            EXPECT_NEAR(std::fabs(e.y), c.endHeight, 1e-9) << c.what;
        }
        run.End(false);
        run.Done();
    }
}

TEST_F(ArcToolTest, AFullCircleWithSubGetsNoCentreLinesAndTinyArcsBuildNothing)
{
    {
        LwMeshBuilder b(m_host.polygons);
        for (LwPolygonHandle f : b.Box({10, 0, 10}, {12, 1, 12})) b.SelectPolygon(f);
        LwToolRun run(m_host);
        LwHostForm* form = Start(run, 2, 1);
        ASSERT_NE(form, nullptr);
        HalfCircle(run);
        double full = 2 * kPi;
        EXPECT_EQ(form->Set(kArcAngle, &full), 2);
        run.Step();
        st_ArcData* d = Record(run);
        ASSERT_GE(d->builtCurs->curs.Count(), 1);
        // On a circle of radius 1 each point is 1 from the centre, while lines to the centre would
        // bring the distance to 0. The limit of 0.5 separates the two.
        EXPECT_GT(Nearest(*d->builtCurs->curs[0], V3(0, 0, 0)), 0.5);
        run.End(false);
        run.Done();
    }
    // One value at a time is made tiny while the other stays as the half circle left it, so each
    // is shown to be enough to stop the build. The box of the block above is still there, but
    // Start now switches the boolean off.
    for (std::uint32_t id : {kArcRadius, kArcAngle}) {
        LwToolRun run(m_host);
        LwHostForm* form = Start(run);
        ASSERT_NE(form, nullptr);
        HalfCircle(run);
        double tiny = 9.999999747378752e-6;
        // The form takes the value; it is the tool that finds the arc invalid afterwards.
        EXPECT_EQ(form->Set(id, &tiny), 2);
        run.Step();
        EXPECT_FALSE(Record(run)->tool->IsValidArc());
        // Ended with true, like the test that does get its curve, so an empty result means nothing
        // was built and not that it was thrown away.
        run.End(true);
        run.Done();
        EXPECT_TRUE(OfType(kLwTypeCUR2).empty()) << id;
    }
}

TEST_F(ArcToolTest, FormFoldsAndConditionalRows)
{
    LwToolRun run(m_host);
    LwHostForm* form = Start(run);
    ASSERT_NE(form, nullptr);
    HalfCircle(run);
    // -99 stands for a row without a value. No fold stores it, so a null can't pass for a stored
    // int.
    auto intOf = [&](std::uint32_t id) {
        const int* v = static_cast<const int*>(form->Get(id));
        return v ? *v : -99;
    };
    // Values outside a list wrap round by its length and aren't clamped. With three modes, 5 - 3 =
    // 2 and -4 + 6 = 2, where clamping would store 0 for -4; with two depth types, 3 - 2 = 1 and
    // -1 + 2 = 1.
    struct Fold {
        std::uint32_t id;
        int input, stored;
    } folds[] = {{kArcMode, 5, 2}, {kArcMode, -4, 2}, {kArcDepthType, 3, 1}, {kArcDepthType, -1, 1}};
    for (const Fold& f : folds) {
        int v = f.input;
        EXPECT_EQ(form->Set(f.id, &v), 2);
        EXPECT_EQ(intOf(f.id), f.stored) << f.id << " " << f.input;
    }
    int zero = 0;
    form->Set(kArcDepthType, &zero);
    EXPECT_EQ(form->Get(kArcDepth), nullptr) << "no depth in 2D";
    form->Set(kArcSpiral, &zero);
    EXPECT_EQ(form->Get(kArcRadiusEnd), nullptr) << "no end radius without the spiral";
    EXPECT_EQ(form->Get(kArcFreezeErr), nullptr) << "no freeze error without a polygons boolean";

    // The centre typed in work-plane coordinates moves the tool frame's origin.
    st_ArcData* d = Record(run);
    double centre[3] = {0.5, 0.25, 0};
    EXPECT_EQ(form->Set(kArcCenter, centre), 2);
    run.Step();
    CSys<double> cs;
    ASSERT_TRUE(d->tool->CalcToolCSys(cs));
    // The expected point comes from the tool's own conversion, so this checks that the frame
    // agrees with it, whatever the work plane is.
    const double* w = d->tool->ConvHndPosUCStoLW(centre);
    ASSERT_NE(w, nullptr);
    EXPECT_NEAR((cs.origin - V3(w[0], w[1], w[2])).Length(), 0, 1e-9);
    run.End(false);
    run.Done();
}

TEST_F(ArcToolTest, FormConformsToItsTable)
{
    LwToolRun run(m_host);
    LwHostForm* form = Start(run);
    ASSERT_NE(form, nullptr);
    st_ArcData* d = Record(run);
    // Saved first, so that the files match the options in memory and a later change to them comes
    // from a set in the table. Each set lists the row, the kind of value, what is entered, the
    // form's answer, what is stored and whether the files are rewritten.
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // Every string list is three words (id, texts, 0): the walk reaches the divider after them.
    const XPanelTable table{
        "arc",
        {{kArcSketchColor, "Sketch Color", "iPopChoice", "integer"},
         {kArcBoolGeometry, "Boolean Geometry", "iChoice", "integer"},
         {kArcBoolMode, "Boolean Mode", "iChoice", "integer"},
         {kArcPolygon, "Polygon", "iBoolean", "integer"},
         {kArcMode, "Mode", "iChoice", "integer"},
         {kArcFreezeErr, "max freeze error", "distance", "distance"},
         {kArcCenter, "Center", "distance3", "distance3"},
         {kArcRadius, "Radius", "distance", "distance"},
         {kArcAngle, "Angle", "angle", "angle"},
         {kArcDepthType, "", "iChoice", "integer"},
         {kArcDepth, "Depth", "distance", "distance"},
         {kArcSpiral, "Spiral", "iBoolean", "integer"},
         {kArcRadiusEnd, "Radius End", "percent", "percent"},
         {kArcShowDim, "Show Dimension", "iBoolean", "integer"},
         {kArcShowAng, "Show Angle", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpDivider},
        {kArcFreezeErr},
        {
            {kArcMode, S::Int, {5}, 2, {2}, true, 1, 1},
            {kArcDepthType, S::Int, {-1}, 2, {1}, true, 1, 1},
            {kArcSpiral, S::Int, {1}, 2, {1}, true, 1, 1},
        },
    };
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    using Texts = std::vector<std::string>;
    // The order matters as much as the texts, since the rows store the index.
    EXPECT_EQ(form->StringList(kArcBoolGeometry), (Texts{"curves", "polygons"}));
    EXPECT_EQ(form->StringList(kArcBoolMode), (Texts{"off", "add", "sub", "int", "cut"}));
    EXPECT_EQ(form->StringList(kArcMode), (Texts{"3point", "tangent", "angle"}));
    EXPECT_EQ(form->StringList(kArcDepthType), (Texts{"2D", "3D"}));
    const Texts colours = form->StringList(kArcSketchColor);
    ASSERT_EQ(colours.size(), std::size_t(kSketchColorCount));
    EXPECT_EQ(colours.front(), sketchCOLORname[0]);
    // The divider below "Polygon", "max freeze error" and "Radius End".
    const std::vector<LwXPanelHint> divider = {kArcPolygon, kArcFreezeErr, kArcRadiusEnd, 0};
    EXPECT_EQ(form->hints.back().words, divider);
    run.End(false);
    run.Done();
}

TEST_F(ArcToolTest, PolygonsIntKeepsTheBoxInsideTheSectorsPrism)
{
    // A 4 x 1 x 4 box about the origin, selected; a quarter sector of radius 1 inside its footprint.
    LwMeshBuilder b(m_host.polygons);
    // The box lies at heights 0 to 1, so the prism cut from it is 1 high.
    for (LwPolygonHandle f : b.Box({-2, 0, -2}, {2, 1, 2})) b.SelectPolygon(f);
    LwToolRun run(m_host);
    LwHostForm* form = Start(run, 3, 1);
    ASSERT_NE(form, nullptr);
    // The third point is the middle of the quarter: 0.5 + 0.5 = 1, so it is at radius 1 and 45
    // degrees.
    ThreePoints(run, {1, 1, 0}, {0, 1, 1}, {std::sqrt(0.5), 1, std::sqrt(0.5)});
    run.End(true);
    run.Done();
    std::vector<std::vector<V3>> loops;
    double worst = 0;
    for (const LwCorePolygon* p : OfType(LwMeshBuilder::kFace)) {
        std::vector<V3> loop;
        for (LwPntID id : p->ids) {
            const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
            const V3 v(q->xyz[0], q->xyz[1], q->xyz[2]);
            loop.push_back(v);
            // Outside the quarter sector's prism: beyond the radius, or below either edge.
            const double out = std::max({std::hypot(v.x, v.z) - 1, -v.x, -v.z, 0.0});
            // The whole box must be gone but for the part in the prism. A corner left at x = z = 2
            // would give 2.828 - 1 = 1.828. Height isn't looked at here; the volume covers it.
            worst = std::max(worst, out);
        }
        loops.push_back(loop);
    }
    // Without any face, worst would still be 0 and pass its check.
    ASSERT_FALSE(loops.empty());
    const MeshReport r = CheckMesh(FacesOf(loops));
    EXPECT_TRUE(r.Closed()) << r.Text();
    EXPECT_TRUE(r.Outward()) << r.Text();
    // The arc becomes straight edges, so points may lie off the true circle by up to the freeze
    // error.
    EXPECT_LE(worst, OptFreezeErr() + 1e-9);
    // The exact prism has a volume of pi / 4 x 1, about 0.785, and chords inside the arc only take
    // away from it. A single chord from (1, 0) to (0, 1) would leave a triangle of exactly 0.5, so
    // the lower limit demands that the arc is divided.
    EXPECT_LE(r.volume, kPi / 4 * 1 + 1e-9) << r.Text();
    EXPECT_GT(r.volume, 0.5) << r.Text();
}
