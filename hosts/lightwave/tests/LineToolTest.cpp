// The Line tool in the headless Modeler: the closure of the chain by mode, geometry and boolean,
// the outputs of the three modes, the form's rows, the boolean buttons over the selection, the
// viewport buttons, the boolean overlay, and a line cut out of a selected box.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/curves/Cur.h"
#include "core/curves/NurbsSegment.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "core/tools/UcsBut.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwHostForm.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;

// IntDirt hands out the cell for writing. A null tag or cell fails the test but leaves just this
// helper, so later steps of the test still run.
void SetInt(Tag* t, int v)
{
    ASSERT_NE(t, nullptr);
    int* cell = t->IntDirt();
    ASSERT_NE(cell, nullptr);
    *cell = v;
}

// Gives null when the options object, the snap item or its cast is missing, which SetInt then
// reports as a failure.
Tag* SnapModeTag()
{
    Opt* opt = g_opt.Obj();
    SnapOpt* s = opt ? dynamic_cast<SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
    return s ? s->TagValueAt(SnapOpt::kMode) : nullptr;
}

// The options a case sets after the activation loaded them.
struct Setting {
    // The numbers follow the form's lists: mode 0 line, 1 curve, 2 spline; geometry 0 curves, 1
    // polygons; boolean 0 off, 1 add, 2 sub, 3 int, 4 cut. With ucs 1 for on, {0, 1, 2, 1} is a
    // line subtracted from polygons.
    int mode, geometry, boolean, ucs;
};
// The options are global and outlive a run, so all four are written every time and nothing from an
// earlier run or case shows through.
void Apply(const Setting& s)
{
    SetInt(LineOptTag(LineObjOpt::kMode), s.mode);
    SetInt(PrimOptTag(PrimOpt::kCurPolBoolean), s.geometry);
    SetInt(PrimOptTag(PrimOpt::kCurBoolean), s.boolean);
    SetInt(SnapModeTag(), s.ucs);
}

// The point of the decoded curve nearest to p: its distance, by a dense scan refined by a ternary
// search over the distance (V-shaped at a point on the curve).
double DistanceToCurve(const Cur& c, const V3& p)
{
    // Stays infinite for a curve without a NURBS segment, so a "less than" check fails on it
    // instead of passing by accident.
    double best = std::numeric_limits<double>::infinity();
    for (int s = 0; s < c.segs.Count(); ++s) {
        const NurbsSegment<double>* seg = dynamic_cast<const NurbsSegment<double>*>(c.segs[s]);
        if (!seg) continue;
        // The curve is defined between these two knots. With degree 3 and 4 control points there
        // are 8 knots, and the range runs from knot 3 to knot 4.
        const double t0 = seg->knot.m_array[seg->knot.degree];
        const double t1 = seg->knot.m_array[seg->knot.m_count - seg->knot.degree - 1];
        auto dist = [&](double t) {
            V3 q;
            seg->CalcPnt(q, t);
            return (q - p).Length();
        };
        // The dense scan comes first because the distance may have several dips, and a ternary
        // search alone could settle in the wrong one.
        const int n = 4000;
        int at = 0;
        double here = std::numeric_limits<double>::infinity();
        for (int k = 0; k <= n; ++k) {
            const double d = dist(t0 + (t1 - t0) * k / n);
            if (d < here) here = d, at = k;
        }
        // The bracket is one sample to either side of the best one, cut off at the ends: with the
        // best at 0 it runs from t0 to the first sample.
        double a = t0 + (t1 - t0) * std::max(0, at - 1) / n, b = t0 + (t1 - t0) * std::min(n, at + 1) / n;
        // A round keeps two thirds of the bracket, so 200 rounds shrink it far below what a double
        // can resolve.
        for (int it = 0; it < 200; ++it) {
            const double m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
            if (dist(m1) < dist(m2)) b = m2;
            else a = m1;
        }
        // The scan's own best value stays in the running, so the refinement can never make the
        // answer worse.
        best = std::min(best, std::min(here, dist(0.5 * (a + b))));
    }
    return best;
}
}  // namespace

class LineToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    // An unchecked cast: the run must have been activated with the line tool, and the record has
    // to be read before Done.
    st_LineData* Record(LwToolRun& run) { return static_cast<st_LineData*>(run.Tool().instance); }
    // The points go in as presses in the top view, in the order given, which becomes the order of
    // the chain.
    void Clicks(LwToolRun& run, const std::vector<LwVec3>& points)
    {
        for (const LwVec3& p : points) run.Down(LwEventBuilder::Top(p, 0.01));
    }
    // A 2 x 2 x 1 box, every face selected.
    static void SelectedBox(LwHost& host, const LwMeshBuilder::P3& lo = {0, 0, 0},
                            const LwMeshBuilder::P3& hi = {2, 1, 2})
    {
        // Adds to what the host already holds and clears nothing, so a box and a curve can be put
        // into one scene.
        LwMeshBuilder b(host.polygons);
        for (LwPolygonHandle f : b.Box(lo, hi)) b.SelectPolygon(f);
    }
    // A 'CUR2' line from a to b drawn by the tool itself (boolean off), then selected.
    void SelectedCurve(LwHost& host, const LwVec3& a = {-1, 0, 0.5}, const LwVec3& b = {3, 0, 0.5})
    {
        {
            // The run sits in its own scope so that this tool is gone before the caller activates
            // the next one. It overwrites the global options, which is why callers apply their own
            // settings after activating.
            LwToolRun run(host);
            ASSERT_EQ(run.Activate(&Activate_q_LineTool), 0);
            // Boolean off keeps an already selected box from affecting the helper curve.
            Apply({0, 0, 0, 1});
            Clicks(run, {a, b});
            run.End(true);
            run.Done();
        }
        LwMeshBuilder m(host.polygons);
        // Selects every 'CUR2' polygon in the host, not just the one drawn above.
        for (LwCorePolygon* p : host.polygons.Live())
            if (p->type == kLwTypeCUR2) m.SelectPolygon(p);
    }
    std::vector<const LwCorePolygon*> OfType(std::uint32_t type) const
    {
        std::vector<const LwCorePolygon*> out;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == type) out.push_back(p);
        return out;
    }
    // The decoded 'CUR2' polygon at index of the mesh's polygons.
    std::unique_ptr<Cur> Decoded(int index)
    {
        // Reads the mesh back through an edit that is then aborted, so decoding leaves the host's
        // mesh as it was.
        LwElements back;
        back.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, m_host.BeginEdit());
        DynamicArray<int> map;
        // The map needs one entry per point read in, so it is sized after AddLwMesh; each starts
        // at -1, which cannot be mistaken for an index.
        map.ReAlloc(back.PntCount());
        for (int k = 0; k < map.m_count; ++k) map[k] = -1;
        // The returned curve belongs to the caller. Its points go into a member of the fixture, so
        // they outlast this call.
        std::unique_ptr<Cur> c(back.AcquireNCur2(m_points, index, map));
        m_host.AbortEdit();
        return c;
    }
    // Counts over the live polygons of all types, as Decoded expects: a curve drawn after the six
    // faces of a box has index 6, not 0. A polygon that is not live gives -1.
    int IndexOf(const LwCorePolygon* p) const
    {
        const auto& live = m_host.polygons.Live();
        for (std::size_t k = 0; k < live.size(); ++k)
            if (live[k] == p) return int(k);
        return -1;
    }

    LwHost m_host;
    // Lives as long as the fixture, so curves decoded during a test can go on using these points.
    Points<double> m_points;
};

// The chain can close in two ways. A line closed for a boolean gets its first point again, 3
// points becoming 4; a curve, or a locked line, is reported closed with its count unchanged. Two
// points stay open even for sub.
TEST(LineTool, ClosureTable)
{
    struct Case {
        const char* what;
        int mode, geometry, boolean, count;
        bool locked, closed;
        int points;
    } cases[] = {
        {"line, sub, curves", 0, 0, 2, 3, false, true, 4},   {"line, sub, polygons", 0, 1, 2, 3, false, true, 4},
        {"curve, curves add", 1, 0, 1, 3, false, true, 3},   {"line, polygons int", 0, 1, 3, 3, false, true, 4},
        {"spline, curves int", 2, 0, 3, 3, false, false, 3}, {"line, curves int", 0, 0, 3, 3, false, false, 3},
        {"line, polygons add", 0, 1, 1, 3, false, false, 3}, {"line, curves cut", 0, 0, 4, 3, false, false, 3},
        {"line, polygons cut", 0, 1, 4, 3, false, false, 3}, {"line, two points, sub", 0, 0, 2, 2, false, false, 2},
        {"line, locked, off", 0, 0, 0, 3, true, true, 3},    {"line, locked, sub", 0, 0, 2, 3, true, true, 3},
    };
    for (const Case& c : cases) {
        VectorArray<V3, double> points;
        DynamicArray<double> weights;
        for (int k = 0; k < c.count; ++k) {
            // Gives (0, 0, 0), (1, 0, 1), (2, 0, 4) with weights 1, 2 and 3. The ends differ in
            // both place and weight, so a wrongly repeated point would be noticed.
            points.Add(V3(k, 0, k * k), 1);
            weights.Add(1.0 + k, 1);
        }
        EXPECT_EQ(LineCloseChain(points, weights, c.locked, c.mode, c.geometry, c.boolean), c.closed) << c.what;
        ASSERT_EQ(points.m_count, c.points) << c.what;
        ASSERT_EQ(weights.m_count, c.points) << c.what;
        if (c.points > c.count) {
            // The repeated point has to bring its weight along: the fourth weight is 1 again, not
            // 3.
            EXPECT_EQ(points.m_array[c.points - 1], points.m_array[0]) << c.what;
            EXPECT_EQ(weights.m_array[c.points - 1], weights.m_array[0]) << c.what;
        }
    }
}

TEST_F(LineToolTest, TheBuildClosesTheChainItExports)
{
    struct Case {
        const char* what;
        Setting s;
        bool close;  // "Close" pressed
        bool closed;
        int points;
    } cases[] = {
        {"line, polygons sub", {0, 1, 2, 1}, false, true, 4},
        {"line, off", {0, 0, 0, 1}, false, false, 3},
        {"line, off, closed by the tool", {0, 0, 0, 1}, true, true, 3},
    };
    for (const Case& c : cases) {
        // A host per case keeps the box and the curve of one case out of the next.
        LwHost host;
        host.MakeCurrent();
        // Far from the chain: the boolean leaves the built curve as it is.
        SelectedBox(host, {10, 0, 10}, {12, 1, 12});
        LwToolRun run(host);
        ASSERT_EQ(run.Activate(&Activate_q_LineTool), 0) << c.what;
        Apply(c.s);
        Clicks(run, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
        if (c.close) {
            LwHostForm* form = run.Panel();
            ASSERT_NE(form, nullptr);
            EXPECT_TRUE(form->Press(kLineClose));
            // The press just raises the request, seen as 1 from the tool's test call; the curve is
            // rebuilt by the Step that follows.
            EXPECT_EQ(run.Tool().test(run.Tool().instance), 1);
            run.Step();
        }
        st_LineData* d = Record(run);
        ASSERT_EQ(d->builtCurs->curs.Count(), 1) << c.what;
        EXPECT_EQ(d->builtCurs->curs[0]->IsClosed(), c.closed) << c.what;
        // Closure shows differently in the two closed cases: the sub repeats the start and holds 4
        // points, while the line closed by the button holds 3 and is closed as a curve.
        EXPECT_EQ(d->builtCurs->pnts.pos.m_count, c.points) << c.what;
        run.End(false);
        run.Done();
    }
}

TEST_F(LineToolTest, BooleanOffWritesOneNurbsCurveWhateverTheSelection)
{
    SelectedBox(m_host);
    SelectedCurve(m_host);
    // Counted before the run because the selected helper curve is itself a 'CUR2' polygon; the
    // tool has to add exactly one more.
    const std::size_t before = OfType(kLwTypeCUR2).size();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LineTool), 0);
    // Geometry is set to polygons on purpose: with the boolean off it must not turn the output
    // into anything but a curve.
    Apply({0, 1, 0, 1});
    Clicks(run, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    run.End(true);
    run.Done();
    const auto curves = OfType(kLwTypeCUR2);
    ASSERT_EQ(curves.size(), before + 1);
    // The last curve in the list is taken as the new one, since the helper curve was there before
    // it.
    ASSERT_NE(curves.back()->surface, nullptr);
    EXPECT_EQ(curves.back()->surface->name, "Nurbs Curve");
    EXPECT_EQ(OfType(LwMeshBuilder::kFace).size(), 6u) << "the box stays";
}

TEST_F(LineToolTest, FormHintsReachTheHost)
{
    // Each string list is three words (id, texts, 0): the host walks every hint to the divider.
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LineTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    std::vector<LwXPanelHint> tags;
    for (const LwHostForm::Hint& h : form->hints) tags.push_back(h.tag);
    EXPECT_EQ(tags, (std::vector<LwXPanelHint>{kLwXpButton, kLwXpButton, kLwXpStringList, kLwXpStringList,
                                               kLwXpStringList, kLwXpStringList, kLwXpDivider}));
    using Texts = std::vector<std::string>;
    EXPECT_EQ(form->StringList(kLineSketchColor).size(), std::size_t(kSketchColorCount));
    EXPECT_EQ(form->StringList(kLineBoolGeometry), (Texts{"curves", "polygons"}));
    EXPECT_EQ(form->StringList(kLineBoolMode), (Texts{"off", "add", "sub", "int", "cut"}));
    EXPECT_EQ(form->StringList(kLineMode), (Texts{"Line", "Curve", "Spline"}));
    // The divider is the last hint, so its words come out right just when the hints ahead of it
    // were walked at their true length. The closing 0 is compared as well.
    EXPECT_EQ(form->hints.back().words,
              (std::vector<LwXPanelHint>{kLinePolygon, kLineDegree, kLineDeleteLast, kLineWeight, 0}));
    run.Done();
}

TEST_F(LineToolTest, CurveModeWritesTheHandleWeights)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LineTool), 0);
    Apply({1, 0, 0, 1});
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    const std::vector<LwVec3> clicks = {{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {0, 0, 1}};
    Clicks(run, clicks);
    // The last point is the active handle: its weight through the form.
    double w = 2.5;
    // The form answers 2 for a value it takes and 0 for one it refuses, as the form table below
    // also shows.
    EXPECT_EQ(form->Set(kLineWeight, &w), 2);
    ASSERT_NE(form->Get(kLineWeight), nullptr);
    EXPECT_EQ(*static_cast<double*>(form->Get(kLineWeight)), 2.5);
    // Lets the tool rebuild with the new weight before the result is written.
    run.Step();
    run.End(true);
    run.Done();
    const auto curves = OfType(kLwTypeCUR2);
    ASSERT_EQ(curves.size(), 1u);
    std::unique_ptr<Cur> c = Decoded(IndexOf(curves[0]));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->segs.Count(), 1);
    const NurbsSegment<double>* seg = dynamic_cast<const NurbsSegment<double>*>(c->segs[0]);
    ASSERT_NE(seg, nullptr);
    // Four clicks in curve mode give one cubic segment, with the clicks themselves as its four
    // control points.
    EXPECT_EQ(seg->knot.degree, 3);
    ASSERT_EQ(seg->pw.m_count, 4);
    const double weights[] = {1, 1, 1, 2.5};
    for (int k = 0; k < 4; ++k) {
        // The coordinates are stored multiplied by the weight, so they are divided before
        // comparing: the last click (0, 0, 1) with weight 2.5 is held with z 2.5 and w 2.5.
        const Vec4<double>& q = seg->pw.m_array[k];
        EXPECT_NEAR(q.w, weights[k], 1e-6) << k;
        EXPECT_NEAR(q.x / q.w, clicks[k][0], 1e-6) << k;
        EXPECT_NEAR(q.z / q.w, clicks[k][2], 1e-6) << k;
    }
}

TEST_F(LineToolTest, SplineModePassesThroughEveryClick)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LineTool), 0);
    Apply({2, 0, 0, 1});
    const std::vector<LwVec3> clicks = {{0, 0, 0}, {2, 0, 0.5}, {3, 0, 2}, {1, 0, 3}, {-1, 0, 2}};
    Clicks(run, clicks);
    // The built curve hangs on the tool's record, so it is checked here, before End and Done.
    st_LineData* d = Record(run);
    ASSERT_EQ(d->builtCurs->curs.Count(), 1);
    // The built curve, in doubles, passes through every click.
    for (const LwVec3& p : clicks) EXPECT_LT(DistanceToCurve(*d->builtCurs->curs[0], V3(p[0], p[1], p[2])), 1e-9);
    run.End(true);
    run.Done();
    const auto curves = OfType(kLwTypeCUR2);
    ASSERT_EQ(curves.size(), 1u);
    // Goes the whole way round through the host's polygon, so an error in writing the curve shows
    // even when the built one was right.
    std::unique_ptr<Cur> c = Decoded(IndexOf(curves[0]));
    ASSERT_NE(c, nullptr);
    // The written curve, decoded from the host's polygon, passes through them too.
    for (const LwVec3& p : clicks) EXPECT_LT(DistanceToCurve(*c, V3(p[0], p[1], p[2])), 1e-9);
}

TEST_F(LineToolTest, FormTable)
{
    // Both a box and a curve are selected, so that the geometry set by hand holds: with one kind
    // alone the build would set it itself. They lie far from the clicks and are not cut.
    SelectedBox(m_host, {10, 0, 10}, {12, 1, 12});
    SelectedCurve(m_host, {10, 0, 20}, {12, 0, 20});
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LineTool), 0);
    Apply({1, 1, 1, 1});
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    Clicks(run, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    st_LineData* d = Record(run);
    // A row that is not shown returns null, reported as -99, which none of the cases below expects
    // as a stored value.
    auto intOf = [&](std::uint32_t id) {
        const int* v = static_cast<const int*>(form->Get(id));
        return v ? *v : -99;
    };
    auto setInt = [&](std::uint32_t id, int v) { return form->Set(id, &v); };
    auto setDbl = [&](std::uint32_t id, double v) { return form->Set(id, &v); };

    struct IntCase {
        const char* what;
        // The answer is what Set returns, and stored is what the row holds afterwards. With
        // polygons the mode has four choices, so 4 comes round to 0 and -1 to 3; with curves 4 is
        // kept. Degrees are held to 2 or 3, so 7 becomes 3.
        int geometry;  // set first
        std::uint32_t id;
        int input, answer, stored;
    } ints[] = {
        {"cut with polygons is off", 1, kLineBoolMode, 4, 2, 0},
        {"-1 with polygons is int", 1, kLineBoolMode, -1, 2, 3},
        {"cut with curves", 0, kLineBoolMode, 4, 2, 4},
        {"degree 1", 0, kLineDegree, 1, 2, 2},
        {"degree 0", 0, kLineDegree, 0, 2, 2},
        {"degree 7", 0, kLineDegree, 7, 2, 3},
        {"colour 5", 0, kLineSketchColor, 5, 2, 5},
        {"colour 13", 0, kLineSketchColor, 13, 0, 5},
        {"colour -1", 0, kLineSketchColor, -1, 0, 5},
    };
    // The order of the rows counts: colours 13 and -1 are refused, and the 5 they expect is the
    // one stored by the row before them.
    for (const IntCase& c : ints) {
        SetInt(PrimOptTag(PrimOpt::kCurPolBoolean), c.geometry);
        // Reset for each case, so a 1 afterwards comes from this Set and not from an earlier one.
        d->test = 0;
        EXPECT_EQ(setInt(c.id, c.input), c.answer) << c.what;
        EXPECT_EQ(intOf(c.id), c.stored) << c.what;
        if (c.answer == 2) {
            EXPECT_EQ(d->test, 1) << c.what;
        }
    }

    // "Locked" toggles whatever the value.
    ASSERT_TRUE(form->Press(kLineClose));
    EXPECT_EQ(d->test, 1);
    EXPECT_EQ(intOf(kLineLocked), 1);
    // Passing 1 to a chain that is already locked unlocks it, since the row flips the state and
    // ignores the number.
    EXPECT_EQ(setInt(kLineLocked, 1), 2);
    EXPECT_EQ(intOf(kLineLocked), 0);
    // Closes the chain again, so that passing 0 also starts from the locked state and has
    // something to flip.
    form->Press(kLineClose);
    EXPECT_EQ(setInt(kLineLocked, 0), 2);
    EXPECT_EQ(intOf(kLineLocked), 0);
    // "Delete last" opens a closed chain, then removes the last point.
    form->Press(kLineClose);
    d->test = 0;
    ASSERT_TRUE(form->Press(kLineDeleteLast));
    EXPECT_EQ(d->test, 1);
    EXPECT_EQ(d->tool->LockedValue(), 0);
    // The first press just unlocks, so the count is still 3; the second takes a point away and
    // leaves 2.
    EXPECT_EQ(d->tool->PointCount(), 3);
    form->Press(kLineDeleteLast);
    EXPECT_EQ(d->tool->PointCount(), 2);
    // Puts the removed point back, so the weight and position checks below have an active handle
    // on a chain of three.
    Clicks(run, {{1, 0, 1}});

    // Weights above 0 only; the handle keeps its value.
    SetInt(LineOptTag(LineObjOpt::kMode), 1);
    ASSERT_NE(form->Get(kLineWeight), nullptr);
    EXPECT_EQ(setDbl(kLineWeight, 1.5), 2);
    // Comparisons with NaN are false, so a check for "0 or less" would let it pass; the rule has
    // to be that the value is above 0.
    for (double bad : {-1.0, 0.0, std::nan("")}) EXPECT_EQ(setDbl(kLineWeight, bad), 0) << bad;
    EXPECT_EQ(*static_cast<double*>(form->Get(kLineWeight)), 1.5);

    // "Position" in work-plane numbers puts the active point where ConvHndPosUCStoLW says.
    const double typed[3] = {0.5, 0.25, 0.0};
    const double* world = d->tool->ConvHndPosUCStoLW(typed);
    ASSERT_NE(world, nullptr);
    // Copied before the form is set, so the expected place cannot change if the call reuses the
    // storage behind the pointer.
    const V3 expected(world[0], world[1], world[2]);
    EXPECT_EQ(form->Set(kLinePosition, const_cast<double*>(typed)), 2);
    ASSERT_NE(d->tool->m_activeHnd.Obj(), nullptr);
    EXPECT_NEAR((d->tool->m_activeHnd->m_pos - expected).Length(), 0.0, 1e-12);
    const double* shown = static_cast<const double*>(form->Get(kLinePosition));
    ASSERT_NE(shown, nullptr);
    // Reading the row back converts the world position into work-plane numbers again, so both
    // directions of the conversion have to agree.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(shown[k], typed[k], 1e-12) << k;

    // "max freeze error" shows while boolean, polygons and a mode of at least 1 are set.
    struct Freeze {
        int boolean, geometry, mode;
        bool shown;
    } freezes[] = {{1, 1, 1, true}, {0, 1, 1, false}, {1, 0, 1, false}, {1, 1, 0, false}, {2, 1, 2, true}};
    // The three hidden cases each break a single condition, which shows that every one of them is
    // needed by itself.
    for (const Freeze& f : freezes) {
        SetInt(PrimOptTag(PrimOpt::kCurBoolean), f.boolean);
        SetInt(PrimOptTag(PrimOpt::kCurPolBoolean), f.geometry);
        SetInt(LineOptTag(LineObjOpt::kMode), f.mode);
        EXPECT_EQ(form->Get(kLineFreezeErr) != nullptr, f.shown) << f.boolean << f.geometry << f.mode;
    }
    int any = 1;
    // An id that no row has is refused by Set and gives null from Get.
    EXPECT_EQ(form->Set(0x8999, &any), 0);
    EXPECT_EQ(form->Get(0x8999), nullptr);
    run.End(false);
    run.Done();
    // Done clears the record and the form's user data: a later press does nothing.
    EXPECT_EQ(line, nullptr);
    EXPECT_EQ(xpanfLine, nullptr);
}

TEST_F(LineToolTest, AutoButtonsTable)
{
    struct Case {
        const char* what;
        bool polygons, curves;
        Setting s;
        const char* shown;  // the buttons shown, in their order
        int mode;           // after the build
        int geometry;       // after the build; -1: the form shows no value
    } cases[] = {
        {"nothing selected", false, false, {0, 0, 2, 1}, "", 0, -1},
        {"polygons only, UCS on", true, false, {0, 0, 4, 1}, "OFF SLC SUB INT", 0, -1},
        {"polygons only, UCS on, int", true, false, {0, 0, 3, 1}, "OFF SLC SUB INT", 3, -1},
        {"polygons, UCS off, sub", true, false, {0, 0, 2, 0}, "OFF SLC SUB INT", 1, -1},
        {"polygons, UCS off, int", true, false, {0, 0, 3, 0}, "OFF SLC SUB INT", 1, -1},
        {"curves only", false, true, {0, 1, 4, 1}, "OFF ADD SUB INT CUT", 4, -1},
        {"both, curves chosen", true, true, {0, 0, 2, 1}, "OFF ADD SUB INT CUT", 2, 0},
        {"both, polygons chosen", true, true, {0, 1, 3, 1}, "OFF SLC SUB INT", 3, 1},
    };
    // The build also corrects a mode that its buttons do not offer: cut over polygons alone
    // becomes off, and with UCS off both sub and int become 1, the slice. With nothing selected
    // the mode is off and no button shows.
    for (const Case& c : cases) {
        LwHost host;
        host.MakeCurrent();
        if (c.polygons) SelectedBox(host, {10, 0, 10}, {12, 1, 12});
        if (c.curves) SelectedCurve(host, {10, 0, 20}, {12, 0, 20});
        LwToolRun run(host);
        ASSERT_EQ(run.Activate(&Activate_q_LineTool), 0) << c.what;
        Apply(c.s);
        // The buttons, the mode and the geometry are read after this build, because it is what
        // fits them to the selection.
        run.Build();
        st_LineData* d = Record(run);
        std::string shown;
        for (int i = 0; i < AutoBool_cur::kButtons; ++i) {
            const UcsBut* b = d->autoBool.Button(i);
            ASSERT_NE(b, nullptr);
            // A hidden button still exists in the list, so the shown flag decides and not whether
            // the button is there.
            if (!b->m_shown) continue;
            if (!shown.empty()) shown += " ";
            shown += b->m_text.Text();
        }
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_EQ(LineOptInt(PrimOptTag(PrimOpt::kCurBoolean), -1), c.mode) << c.what;
        LwHostForm* form = run.Panel();
        ASSERT_NE(form, nullptr);
        const int* g = static_cast<const int*>(form->Get(kLineBoolGeometry));
        // A hidden geometry row returns null and is noted as -1. The row shows a value when both
        // kinds are selected.
        EXPECT_EQ(g ? *g : -1, c.geometry) << c.what;
        // With exactly one kind selected the option follows the selection even though the row is
        // hidden: "curves only" starts with geometry 1 and has to end at 0.
        if (c.polygons != c.curves) {
            EXPECT_EQ(LineOptInt(PrimOptTag(PrimOpt::kCurPolBoolean), -1), c.polygons ? 1 : 0) << c.what;
        }

        // The solid tools' buttons over the same selection: depth 0 slices, a depth adds.
        AutoBool_pol pol;
        Tag* depth = PrimOptTag(PrimOpt::kDepth);
        ASSERT_NE(depth, nullptr);
        SSlave<Tag> depthSlave;
        depthSlave = static_cast<const Tag*>(depth);
        Tag* modeTag = PrimOptTag(PrimOpt::kCurBoolean);
        // These buttons are tied to the same mode tag as the line's own, so their refresh can be
        // judged by the value left in it.
        pol._Initialize(d->tool, *modeTag, depthSlave);
        DblCell* depthCell = dynamic_cast<DblCell*>(depth->Value());
        ASSERT_NE(depthCell, nullptr);
        struct PolCase {
            double depth;
            bool polygons;
            const char* shown;
        } pols[] = {{0.0, true, "OFF SLC SUB INT"}, {2.0, true, "OFF ADD SUB INT"}, {2.0, false, ""}};
        for (const PolCase& p : pols) {
            depthCell->ValueM() = p.depth;
            // Set to sub before each refresh, so that a mode reset to 0 can be told from one left
            // alone.
            SetInt(modeTag, 2);
            pol.RefreshButtons(d->gobj, p.polygons);
            std::string s;
            for (int i = 0; i < AutoBool_pol::kButtons; ++i) {
                const UcsBut* b = pol.Button(i);
                ASSERT_NE(b, nullptr);
                if (!b->m_shown) continue;
                if (!s.empty()) s += " ";
                s += b->m_text.Text();
            }
            // With a selection the mode stays at 2, even in the last case where the buttons are
            // hidden; without one the refresh sets it to 0.
            const bool selected = c.polygons || c.curves;
            EXPECT_EQ(s, selected ? p.shown : "") << c.what << " depth " << p.depth;
            EXPECT_EQ(modeTag->Int(), selected ? 2 : 0) << c.what;
        }
        run.End(false);
        run.Done();
    }
}

TEST_F(LineToolTest, ViewportButtons)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LineTool), 0);
    st_LineData* d = Record(run);
    // ADD and SLC share row 2, column 1 and value 1: they are two labels for one place, and the
    // button table above shows one or the other, never both.
    struct Expect {
        const char* text;
        int row, column, value;
        Tag* tag;
    } expected[] = {
        {"OFF", 1, 1, 0, PrimOptTag(PrimOpt::kCurBoolean)}, {"ADD", 2, 1, 1, PrimOptTag(PrimOpt::kCurBoolean)},
        {"SLC", 2, 1, 1, PrimOptTag(PrimOpt::kCurBoolean)}, {"SUB", 3, 1, 2, PrimOptTag(PrimOpt::kCurBoolean)},
        {"INT", 4, 1, 3, PrimOptTag(PrimOpt::kCurBoolean)}, {"CUT", 5, 1, 4, PrimOptTag(PrimOpt::kCurBoolean)},
        {"Line", 1, 2, 0, LineOptTag(LineObjOpt::kMode)},   {"Cur", 2, 2, 1, LineOptTag(LineObjOpt::kMode)},
        {"Spl", 3, 2, 2, LineOptTag(LineObjOpt::kMode)},
    };
    for (const Expect& e : expected) {
        const UcsBut* found = nullptr;
        for (int k = 0; k < d->tool->m_toolButtons.m_buts.Count(); ++k) {
            const UcsBut* b = d->tool->m_toolButtons.m_buts[k];
            // Searched by text and not by position, so the order in which the buttons were added
            // does not matter. Hidden ones are found too.
            if (b && std::string(b->m_text.Text()) == e.text) found = b;
        }
        ASSERT_NE(found, nullptr) << e.text;
        EXPECT_EQ(found->m_row, e.row) << e.text;
        EXPECT_EQ(found->m_column, e.column) << e.text;
        EXPECT_EQ(found->m_value, e.value) << e.text;
        EXPECT_EQ(found->m_size, BUTSIZE_25) << e.text;
        EXPECT_EQ(found->m_type, BUTTYPE_CHOICE) << e.text;
        // Compares the tag itself and not its value: the button has to be bound to the very option
        // that the form and the build read.
        EXPECT_EQ(found->m_tag.Obj(), e.tag) << e.text;
    }
    run.End(false);
    run.Done();
}

TEST_F(LineToolTest, OverlayTable)
{
    // The helper is driven without a tool: an open line of two segments and two cut points are
    // enough to tell its strokes and circles apart.
    Curs built;
    VectorArray<V3, double> pts;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1)}) pts.Add(p, 1);
    built.AddPolyLine(pts, false, -1, 1);
    VectorArray<V3, double> cuts;
    cuts.Add(V3(0.5, 0, 0), 1);
    cuts.Add(V3(1, 0, 0.5), 1);
    // Brush 0 draws dashed (style 1), brush 1 solid (style 0); points are circles of 0.2.
    enum Curves { kNone, kBrush0, kBrush1 };
    struct Case {
        int mode, geometry;
        Curves curves;
        bool points;
    } cases[] = {
        {0, 0, kNone, false},   {0, 1, kNone, false},   {1, 0, kNone, false}, {1, 1, kBrush0, false},
        {2, 0, kBrush1, false}, {2, 1, kBrush1, false}, {3, 0, kNone, true},  {3, 1, kBrush0, false},
        {4, 0, kBrush0, true},  {4, 1, kBrush0, true},  {5, 0, kNone, false}, {-1, 1, kNone, false},
    };
    // The last two cases use the modes 5 and -1, outside the list, and have to draw nothing.
    for (const Case& c : cases) {
        SetInt(PrimOptTag(PrimOpt::kCurBoolean), c.mode);
        SetInt(PrimOptTag(PrimOpt::kCurPolBoolean), c.geometry);
        LwRecWireDraw draw;
        draw.access.axis = kLwAxisTop;
        draw.access.pxScale = 0.01;
        LwViewport viewport;
        // The viewport takes the recording access here, ahead of the drawing call that uses both.
        viewport.RefreshDraw(draw.Access(), nullptr);
        DrawPrimCur_boolean_helpers(cuts, built, viewport, draw.Access());
        int dashed = 0, solid = 0, lines = 0, circles = 0;
        for (const LwRecWireDraw::Call& k : draw.calls) {
            // The style comes with the move that opens a stroke: 1 counts as dashed, anything else
            // as solid.
            if (k.primitive == LwRecWireDraw::MoveTo) (k.value == 1 ? dashed : solid)++;
            if (k.primitive == LwRecWireDraw::LineTo) ++lines;
            if (k.primitive == LwRecWireDraw::Circle) {
                ++circles;
                EXPECT_EQ(k.radius, 0.2);
            }
        }
        const std::string at = std::to_string(c.mode) + "/" + std::to_string(c.geometry);
        EXPECT_EQ(circles, c.points ? 2 : 0) << at;
        EXPECT_EQ(lines > 0, c.curves != kNone) << at;
        // Each drawn line opens with its own move, so the count of dashed moves has to equal the
        // count of lines.
        EXPECT_EQ(dashed, c.curves == kBrush0 ? lines : 0) << at;
        // A circle also opens with a solid move, so the circles are taken off first. For cut, 2
        // solid moves less 2 circles leave 0, and the lines are dashed.
        EXPECT_EQ(solid - circles, c.curves == kBrush1 ? lines : 0) << at;
    }
}

TEST_F(LineToolTest, LineSubOverASelectedBoxCutsItClosedAndOutward)
{
    SelectedBox(m_host, {0, 0, 0}, {2, 1, 2});
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LineTool), 0);
    // A line in sub mode closes itself, so four clicks describe the full square without a press on
    // "Close".
    Apply({0, 1, 2, 1});
    Clicks(run, {{1, 0, 1}, {3, 0, 1}, {3, 0, 3}, {1, 0, 3}});
    run.End(true);
    run.Done();
    std::vector<std::vector<V3>> loops;
    bool wholeTop = false;
    for (const LwCorePolygon* p : OfType(LwMeshBuilder::kFace)) {
        std::vector<V3> loop;
        int topCorners = 0;
        for (LwPntID id : p->ids) {
            const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
            loop.emplace_back(q->xyz[0], q->xyz[1], q->xyz[2]);
            // Exact comparison works because the box's corners are whole numbers that are stored
            // and not calculated.
            if (q->xyz[1] == 1 && (q->xyz[0] == 0 || q->xyz[0] == 2) && (q->xyz[2] == 0 || q->xyz[2] == 2))
                ++topCorners;
        }
        // A face with the four old corners and no others would be the untouched top; the cut has
        // to replace it, as the square takes away the corner at x 2, z 2.
        if (topCorners == 4 && loop.size() == 4) wholeTop = true;
        loops.push_back(loop);
    }
    EXPECT_FALSE(wholeTop) << "the consumed top face is gone";
    const MeshReport r = CheckMesh(FacesOf(loops));
    EXPECT_TRUE(r.Closed()) << r.Text();
    EXPECT_TRUE(r.Outward()) << r.Text();
    // The box holds 2 * 1 * 2 = 4. The square from 1 to 3 overlaps it on 1 by 1 through the full
    // height of 1, so 3 is left.
    EXPECT_NEAR(r.volume, 4.0 - 1.0, 1e-9) << r.Text();
}

TEST_F(LineToolTest, HelpIsEmptyAStoredColour13IsNoneAndDoneLeavesNothingBehind)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LineTool), 0);
    // The global points at the record while the tool is active; the button callbacks have no other
    // way to reach it, as they are called with null below.
    EXPECT_EQ(line, Record(run));
    Apply({0, 0, 0, 1});
    const char* help = run.Help();
    ASSERT_NE(help, nullptr);
    EXPECT_STREQ(help, "");
    // Written straight to the option, since the form refuses 13; this stands for a value that was
    // loaded from stored options.
    SetInt(OptItemTag(Opt::kSketchColor), 13);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    Clicks(run, {{0, 0, 0}, {1, 0, 0}});
    run.End(true);
    run.Done();
    const auto curves = OfType(kLwTypeCUR2);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0]->tags.count(kLwTagCOLR), 0u) << "13 is no colour";
    // The host may still call a button: without the record nothing happens.
    EXPECT_EQ(line, nullptr);
    // Called directly and with no user data, so the callbacks have to check the cleared global
    // before they use it.
    BtnLineCloseClickFunc(nullptr, kLineClose);
    BtnLineUndoClickFunc(nullptr, kLineDeleteLast);
    EXPECT_FALSE(form->Press(kLineClose));
}

TEST_F(LineToolTest, CurvesIntLeavesTheCutPointsAndTheAltButtonClones)
{
    SelectedCurve(m_host, {-1, 0, 0.5}, {3, 0, 0.5});
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LineTool), 0);
    Apply({0, 0, 3, 1});
    Clicks(run, {{1, 0, 0}, {1, 0, 1}});
    // The selected curve runs along x at z 0.5 and the clicked line along z at x 1, so they cross
    // once, at (1, 0, 0.5).
    ASSERT_EQ(line_cuts.m_count, 1);
    EXPECT_NEAR((line_cuts.m_array[0] - V3(1, 0, 0.5)).Length(), 0.0, 1e-9);
    // A down with the alternate button asks the host to keep the result and build anew.
    LwToolEvent alt = LwEventBuilder::Top({2, 0, 1}, 0.01);
    alt.flags = kLwToolFlagAltButton;
    // Sent straight to the tool's own handler, so that the pending answer can be read before Step
    // acts on it.
    run.Tool().tool->down(run.Tool().instance, &alt);
    EXPECT_EQ(run.Tool().test(run.Tool().instance), 4);
    // Step reports the same 4 and uses the request up; the 0 that follows shows it is not
    // repeated.
    EXPECT_EQ(run.Step(), 4);
    EXPECT_EQ(run.Tool().test(run.Tool().instance), 0);
    run.End(false);
    run.Done();
}
