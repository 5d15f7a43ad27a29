// The curve edits in the headless Modeler: the loft, Trim and Boolean 2D tools and the connect
// and surface-to-edges commands over curves written by a setup edit, the results read back
// through LwElements; the forms' tables; one done per command.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/curves/Curs.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwEvent.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/Loft.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_Boolean2DTool.h"
#include "hosts/lightwave/classic/q_TrimTool.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwHostForm.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolHost.h"
#include "standins/lightwave/LwToolRun.h"

// The tests hand these two command entry points to Command by address, so their signatures have to
// match LwActivateFunc.
int Activate_q_ConectCurve(int version, LwGlobalFunc global, void* local, void* serverData);
int Activate_q_SurfaceToEdges(int version, LwGlobalFunc global, void* local, void* serverData);

namespace {
using V3 = Vec3<double>;
using Line = std::pair<V3, V3>;

// The tolerance bounds the distance between the points, not each coordinate, and a distance equal
// to it still passes.
bool Near(const V3& a, const V3& b, double tol = 1e-9) { return (a - b).Length() <= tol; }
// Direction is ignored, so a curve read back from (2, 0, 0) to (0, 0, 0) matches the line written
// from (0, 0, 0) to (2, 0, 0). The tests add the bool to an int to count matching curves.
bool SameLine(const Line& got, const V3& a, const V3& b)
{
    return (Near(got.first, a) && Near(got.second, b)) || (Near(got.first, b) && Near(got.second, a));
}
}  // namespace

class CurveEditTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        // The layer list is scripted to name one foreground layer, because the connect and
        // surface-to-edges commands refuse to run on two.
        m_host.layerListScripted = true;
        m_host.layerListText = "1";
    }
    // Selected one-segment lines.
    void Lines(const std::vector<Line>& lines)
    {
        // Each pair becomes a polyline of its own, so two lines that cross or touch are still two
        // separate curves.
        Write([&](Points<double>& p, Container<Cur>& c) {
            for (const Line& l : lines) lw_curves::Polyline(p, c, {l.first, l.second});
        });
    }
    // The setup edit, its done left out of the log.
    template <class F>
    void Write(F&& make)
    {
        // Clearing after the write lets a later count of finished edits start from zero, so it
        // covers only the tool under test.
        lw_curves::Write(m_host, make);
        m_host.dones.clear();
    }
    // The options a form would set, saved before the activation reads them.
    template <class F>
    void Options(F&& set)
    {
        // The stored values are loaded first, so options that the callback leaves alone are saved
        // back unchanged. A failed ASSERT here returns from this helper only; the calling test
        // goes on.
        LoadOptions(options, g_opt);
        set(*options.Obj());
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    // The host's curves read back: per curve its segments' end points.
    std::vector<std::vector<Line>> ReadCurves()
    {
        std::vector<std::vector<Line>> out;
        // Reading needs an edit of its own, which is finished below. The tests that count finished
        // edits therefore check m_host.dones before they call ReadCurves.
        LwMeshEditOp* op = m_host.Command()->editBegin(0, 0, kLwEditSelUser);
        if (!op) return out;
        LwElements e;
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, op);
        Curs c(&e);
        c.AllocCurs();
        for (int i = 0; i < c.curs.Count(); ++i) {
            std::vector<Line> segs;
            // The null check is part of the loop condition, so a null curve adds an empty entry
            // and the result keeps one entry per curve.
            for (int s = 0; c.curs[i] && s < c.curs[i]->segs.Count(); ++s) {
                const BaseSegment<double>& seg = *c.curs[i]->segs[s];
                // A segment holds indices into the shared point array. Only its first and last are
                // taken, so a segment with indices 0 to 3 yields points 0 and 3, and a change to
                // the points between them would not show.
                segs.push_back({c.pnts.pos.m_array[seg[0]], c.pnts.pos.m_array[seg[seg.Count() - 1]]});
            }
            out.push_back(segs);
        }
        // The edit is finished before the elements let go of it with Bind(nullptr).
        op->done(op->state, kLwEditOk, 0);
        e.Bind(nullptr);
        return out;
    }
    std::size_t Count(std::uint32_t type) { return m_host.polygons.Polygons(type).size(); }
    // A mouse event in an orthographic top view, which suits the loft and trim curves because they
    // lie in the XZ plane.
    static LwToolEvent Top(const V3& p) { return LwEventBuilder::Ortho(kLwAxisTop, {p.x, p.y, p.z}, 0.01); }
    // A command run from a clean log.
    int Command(LwActivateFunc f)
    {
        // Messages and finished edits from before are dropped, so a test may expect exactly one
        // message even when it runs several commands in a row.
        m_host.ClearLogs();
        m_host.dones.clear();
        LwToolRun run(m_host);
        return run.Command(f);
    }
    LwHost m_host;
};

// ---- loft ----

TEST_F(CurveEditTest, LoftThroughTwoLinesMakesOneSurfaceAndDeletesThem)
{
    Lines({{V3(0, 0, 0), V3(2, 0, 0)}, {V3(0, 0, 1), V3(2, 0, 1)}});
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LoftTool), 0);
    run.Build();
    run.Down(Top(V3(0.2, 0, 0)));
    run.Up(Top(V3(0.2, 0, 0)));
    // One section builds nothing and finishes no edit.
    EXPECT_EQ(m_host.dones.size(), 0u);
    EXPECT_EQ(Count(kLwTypeWSUR), 0u);
    run.Down(Top(V3(0.2, 0, 1)));
    run.Up(Top(V3(0.2, 0, 1)));
    // The tool is stepped once more before it is ended, so the second click is built into the
    // surface. End(true) closes the run with the result kept.
    run.Step();
    run.End(true);
    run.Done();
    EXPECT_EQ(Count(kLwTypeWSUR), 1u);
    EXPECT_EQ(Count(kLwTypeCUR2), 0u);
    ASSERT_FALSE(m_host.dones.empty());
    EXPECT_EQ(m_host.dones.back().selFlags, 1);
}

// A loft from a line to the open edge of a first loft's surface: once that edge ends the list,
// "Closed" has no value and further clicks add nothing; the first surface is refined beside it.
TEST_F(CurveEditTest, LoftEndingOnASurfaceEdgeTakesNoMoreSections)
{
    Lines({{V3(0, 0, 0), V3(2, 0, 0)}, {V3(0, 0, 1), V3(2, 0, 1)}});
    // One full loft run: activate, click each point, then compare the number of sections held with
    // zones. An ASSERT that fails inside the lambda leaves only the lambda, not the test.
    const auto loft = [&](const std::vector<V3>& clicks, std::size_t zones) {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_LoftTool), 0);
        st_LoftData* d = static_cast<st_LoftData*>(run.Tool().instance);
        LwHostForm* form = run.Panel();
        ASSERT_NE(form, nullptr);
        run.Build();
        for (const V3& p : clicks) {
            run.Down(Top(p));
            run.Up(Top(p));
        }
        run.Step();
        EXPECT_EQ(d->tool->m_zones.Count(), int(zones));
        // Two sections from three clicks means that one click was ignored. The first run has two
        // clicks for two sections and skips these checks.
        if (zones == 2 && clicks.size() > 2) {
            EXPECT_TRUE(d->tool->IsEndSurf());
            EXPECT_EQ(GetLoft(d, kLoftClosed), nullptr);
        }
        run.End(true);
        run.Done();
    };
    loft({V3(0.2, 0, 0), V3(0.2, 0, 1)}, 2);
    ASSERT_EQ(Count(kLwTypeWSUR), 1u);
    Lines({{V3(0, 0, 2), V3(2, 0, 2)}});
    LwMeshBuilder b(m_host.polygons);
    // The new surface has to be selected as well, so that the second loft can pick its edge along
    // z = 1.
    for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeWSUR)) b.SelectPolygon(h);
    // The clicks hit the new line at z = 2, the surface's edge at z = 1 and its far edge at z = 0.
    // The second click ends the list on a surface, so the third adds nothing and two sections
    // remain.
    loft({V3(0.2, 0, 2), V3(0.2, 0, 1), V3(0.2, 0, 0)}, 2);
    EXPECT_EQ(Count(kLwTypeWSUR), 2u);
    EXPECT_EQ(Count(kLwTypeCUR2), 0u);
}

// A closed cubic ring and an open line cannot share knots: the loft is refused, and the sections,
// the curves and the mesh stay as they were, with no edit finished.
TEST_F(CurveEditTest, ARefusedLoftDeletesNoCurve)
{
    LwMeshEditOp* op = m_host.Command()->editBegin(0, 0, kLwEditSelUser);
    ASSERT_NE(op, nullptr);
    {
        LwElements e;
        e.Bind(op);
        if (Wrap* wrap = lw_wrap.Obj()) e.BuildBegin(*wrap);
        Curs c(&e);
        Curs::Pos ring;
        // Six points 60 degrees apart on a circle of radius 1 about (0, 0, 3): k = 0 gives (1, 0,
        // 3) and k = 3 gives (-1, 0, 3).
        for (int k = 0; k < 6; ++k)
            ring.Add(V3(std::cos(k * 1.0471975511965976), 0, 3 + std::sin(k * 1.0471975511965976)), 6);
        // These are control points of a closed cubic, so the curve runs inside the circle they lie
        // on.
        ASSERT_GE(c.AddNCur2(ring, nullptr, 3, true, -1, 2), 0);
        ASSERT_GE(c.AddLine(V3(-1, 0, 0), V3(1, 0, 0), -1, 2), 0);
        e.WriteCurs(c.curs, c.pnts, "Nurbs Curve", nullptr);
        op->done(op->state, kLwEditOk, 0);
        e.Bind(nullptr);
    }
    LwMeshBuilder b(m_host.polygons);
    for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeCUR2)) b.SelectPolygon(h);
    m_host.dones.clear();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LoftTool), 0);
    run.Build();
    // The second click must lie on the ring itself. Next to the control point at x = 1, whose
    // neighbours are at x = 0.5, a uniform cubic passes x = (0.5 + 4 * 1 + 0.5) / 6 = 5/6.
    for (const V3& p : {V3(-0.8, 0, 0), V3(0.8333333333333334, 0, 3)}) {
        run.Down(Top(p));
        run.Up(Top(p));
    }
    run.Step();
    // Both picks are accepted. The refusal comes when the surface is built and leaves the section
    // list as it was.
    EXPECT_EQ(static_cast<st_LoftData*>(run.Tool().instance)->tool->m_zones.Count(), 2);
    run.End(true);
    run.Done();
    EXPECT_EQ(Count(kLwTypeWSUR), 0u);
    EXPECT_EQ(Count(kLwTypeCUR2), 2u);
    EXPECT_TRUE(m_host.dones.empty());
}

TEST_F(CurveEditTest, LoftKeepsTheOtherSegmentsOfAPickedCurve)
{
    Write([](Points<double>& p, Container<Cur>& c) {
        lw_curves::Polyline(p, c, {V3(0, 0, 0), V3(2, 0, 0)});
        // Only the middle segment, from x = 0 to x = 2, lies opposite the first line and is
        // clicked. The outer two must survive the deletion.
        lw_curves::Polyline(p, c, {V3(-1, 0, 1), V3(0, 0, 1), V3(2, 0, 1), V3(3, 0, 1)});
    });
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LoftTool), 0);
    run.Build();
    for (const V3& p : {V3(0.2, 0, 0), V3(0.2, 0, 1)}) {
        run.Down(Top(p));
        run.Up(Top(p));
    }
    run.Step();
    run.End(true);
    run.Done();
    EXPECT_EQ(Count(kLwTypeWSUR), 1u);
    const auto curves = ReadCurves();
    // The first line is gone and the second has lost its middle, which leaves two curves of one
    // segment each.
    ASSERT_EQ(curves.size(), 2u);
    for (const auto& c : curves) ASSERT_EQ(c.size(), 1u);
    // The order of the two remaining curves is not fixed, so each expected piece may be found at
    // either index.
    EXPECT_TRUE(SameLine(curves[0][0], V3(-1, 0, 1), V3(0, 0, 1)) || SameLine(curves[1][0], V3(-1, 0, 1), V3(0, 0, 1)));
    EXPECT_TRUE(SameLine(curves[0][0], V3(2, 0, 1), V3(3, 0, 1)) || SameLine(curves[1][0], V3(2, 0, 1), V3(3, 0, 1)));
}

TEST_F(CurveEditTest, LoftFormStoresItsSwitchesAndShowsClosedForCurveSections)
{
    Lines({{V3(0, 0, 0), V3(2, 0, 0)}, {V3(0, 0, 1), V3(2, 0, 1)}});
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LoftTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_LoftData* d = static_cast<st_LoftData*>(run.Tool().instance);
    OPTIONS* o = options.Obj();
    EXPECT_EQ(o->loftDeleteCurves, 1);
    EXPECT_EQ(o->loftEdgeNormals, 1);
    for (std::uint32_t id : {kLoftDeleteCurves, kLoftEdgeNormals, kLoftClosed}) {
        int v = 0;
        // Both flags are cleared before each Set, so a 1 afterwards comes from this switch and not
        // from the one before it.
        d->test = 0;
        d->dirty = 0;
        EXPECT_EQ(form->Set(id, &v), 2) << id;
        EXPECT_EQ(d->test, 1);
        EXPECT_EQ(d->dirty, 1);
    }
    EXPECT_EQ(o->loftDeleteCurves, 0);
    EXPECT_EQ(o->loftEdgeNormals, 0);
    // Saved at once.
    o->loftDeleteCurves = o->loftEdgeNormals = 1;
    // The values in memory were just set to 1, so reading 0 after the reload proves that the form
    // had already stored its switches. The pointer is fetched again after the load.
    LoadOptions(options, g_opt);
    o = options.Obj();
    EXPECT_EQ(o->loftDeleteCurves, 0);
    EXPECT_EQ(o->loftEdgeNormals, 0);
    int v = 1;
    EXPECT_EQ(form->Set(kLoftClosed, &v), 2);
    // Closed lives on the tool and not in the options, and GetLoft returns a pointer to its value
    // as an int.
    EXPECT_TRUE(d->tool->m_closed);
    ASSERT_NE(GetLoft(d, kLoftClosed), nullptr);
    EXPECT_EQ(*static_cast<int*>(GetLoft(d, kLoftClosed)), 1);
    // No section has been picked in this test, and Flip has no value in that state.
    EXPECT_EQ(GetLoft(d, kLoftFlip), nullptr);
    // Set answers 2 for an id it takes and 0 for one it does not.
    EXPECT_EQ(form->Set(0x8009, &v), 0);
    run.End(false);
    run.Done();
}

// ---- trim ----

struct TrimCase {
    const char* name;
    // The option as stored before activation; trimmed says whether the click is then expected to
    // shorten the line.
    int trimCurves;
    bool trimmed;
};
class TrimCases : public CurveEditTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(TrimCases, AClickBeyondTheCrossingCutsThatPieceAway)
{
    const TrimCase& c = GetParam();
    Options([&](OPTIONS& o) { o.trimCurves = c.trimCurves; });
    // The lines cross at (1, 0, 0). A click at x = 1.8 points at the piece from x = 1 to x = 2, so
    // a trim leaves (0, 0, 0) to (1, 0, 0).
    Lines({{V3(0, 0, 0), V3(2, 0, 0)}, {V3(1, 0, -1), V3(1, 0, 1)}});
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_TrimTool), 0);
    st_TrimData* d = static_cast<st_TrimData*>(run.Tool().instance);
    run.Build();
    // A check-box change rebuilds without a click: nothing changes.
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    int on = c.trimCurves;
    // The switch is set to the value it already has, so the edit is flagged for a rebuild while
    // the expected result stays the same.
    EXPECT_EQ(SetTrim(d, kTrimCurves, &on), 2);
    EXPECT_EQ(d->test, 1);
    EXPECT_EQ(d->dirty, 1);
    // The polygon switch takes the same value. The scene holds only curves, so it has no bearing
    // on the curves checked below.
    EXPECT_EQ(form->Set(kTrimPolygons, &on), 2);
    // Saved at once.
    LoadOptions(options, g_opt);
    EXPECT_EQ(options.Obj()->trimCurves, c.trimCurves);
    EXPECT_EQ(options.Obj()->trimPolygons, c.trimCurves);
    EXPECT_EQ(SetTrim(d, 0x8002, &on), 0);
    // The pending rebuild runs before the commit count is read, so that count moves only because
    // of the press.
    run.Step();
    // The click answers test 4: the host commits the trim at once.
    const int commits = run.commits;
    // No release follows, because the press alone has to cut.
    run.Down(Top(V3(1.8, 0, 0)));
    EXPECT_EQ(run.commits, commits + 1);
    run.Step();
    run.End(true);
    run.Done();
    EXPECT_TRUE(m_host.Messages().empty()) << c.name;
    const auto curves = ReadCurves();
    ASSERT_EQ(curves.size(), 2u) << c.name;
    int a = 0, b = 0;
    for (const auto& cur : curves) {
        ASSERT_EQ(cur.size(), 1u);
        // Each line must be found exactly once: the clicked one at its expected length, the
        // crossing one unchanged in both cases.
        a += SameLine(cur[0], V3(0, 0, 0), c.trimmed ? V3(1, 0, 0) : V3(2, 0, 0));
        b += SameLine(cur[0], V3(1, 0, -1), V3(1, 0, 1));
    }
    EXPECT_EQ(a, 1) << c.name;
    EXPECT_EQ(b, 1) << c.name;
}
const TrimCase kTrimCases[] = {{"trim curves on", 1, true}, {"trim curves off", 0, false}};
INSTANTIATE_TEST_SUITE_P(Table, TrimCases, ::testing::ValuesIn(kTrimCases));

// A click whose view is unknown (view type 6) trims in the UCS's plane; without a UCS the plane
// cannot be found: the warning, and nothing changes.
TEST_F(CurveEditTest, TrimWithoutAViewUsesTheUcsPlane)
{
    Ucs* ucs = lw_ucs.Obj();
    ASSERT_NE(ucs, nullptr);
    for (const bool defined : {false, true}) {
        SCOPED_TRACE(defined ? "a UCS" : "no UCS");
        // The list is taken by value, because the loop below removes polygons from the host while
        // walking it.
        const std::vector<LwCorePolygon*> old = m_host.polygons.Live();
        for (LwCorePolygon* pol : old) m_host.polygons.RemovePolygon(pol);
        Lines({{V3(0, 0, 0), V3(2, 0, 0)}, {V3(1, 0, -1), V3(1, 0, 1)}});
        m_host.ClearLogs();
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_TrimTool), 0);
        run.Build();
        run.Down(Top(V3(1.8, 0, 0)));
        LwEvent* ev = LwFrame::SceneEvent();
        ASSERT_TRUE(ev && ev->viewport.Obj());
        // The real press gives the scene event a viewport, and its view becomes the UCS. A cut in
        // the UCS plane must then match a cut made in the top view, with the line ending at (1, 0,
        // 0).
        ucs->m_csys = ev->viewport.Obj()->m_view;
        // The coordinate system is filled in on both passes, so this flag alone decides between
        // the cut and the warning.
        ucs->m_defined = defined;
        ev->viewport.Obj()->m_viewType = 6;
        // The press again, now without a view: the build trims in the UCS's plane.
        static_cast<st_TrimData*>(run.Tool().instance)->click = 1;
        run.Build();
        run.End(true);
        run.Done();
        const auto curves = ReadCurves();
        ASSERT_EQ(curves.size(), 2u);
        int trimmed = 0;
        for (const auto& c : curves) trimmed += SameLine(c[0], V3(0, 0, 0), V3(1, 0, 0));
        EXPECT_EQ(trimmed, defined ? 1 : 0);
        if (!defined) {
            ASSERT_EQ(m_host.Messages().size(), 1u);
            EXPECT_EQ(m_host.Messages()[0].kind, LwHost::Warning);
            EXPECT_EQ(m_host.Messages()[0].text, "Cannot recognize cut plane!");
        } else {
            EXPECT_TRUE(m_host.Messages().empty());
        }
    }
}

// ---- Boolean 2D ----

struct Boolean2DCase {
    const char* name;
    // Operation 0 splits the curves at their crossings and 1 keeps the outline. Threshold mode 0
    // is automatic, while 1 uses the given threshold.
    int operation, thresholdMode;
    double threshold;
    double gap;  // between the circles (a negative one overlaps); 0: two crossing open lines
    double tee;  // above 0: a line ending this far short of another one instead
    std::size_t curvesAfter;
    int cuts;     // drawn crossings
    double turn;  // the direction of the second circle's centre from the first's (radians)
};
class Boolean2DCases : public CurveEditTest, public ::testing::WithParamInterface<Boolean2DCase> {};

TEST_P(Boolean2DCases, SplitsOrOutlinesAndRemovesSourcesOnlyForAResult)
{
    const Boolean2DCase& c = GetParam();
    Options([&](OPTIONS& o) {
        o.boolean2dOperation = c.operation;
        o.boolean2dThresholdMode = c.thresholdMode;
        o.boolean2dThreshold = c.threshold;
    });
    // The tee layout is tested first because its cases also have a gap of 0 and would otherwise
    // get the crossing lines.
    if (c.tee > 0) Lines({{V3(-1, 0, 0), V3(1, 0, 0)}, {V3(0, c.tee, 0), V3(0, 1, 0)}});
    else if (c.gap == 0) Lines({{V3(-1, 0, 0), V3(1, 0, 0)}, {V3(0, -1, 0), V3(0, 1, 0)}});
    else
        Write([&](Points<double>& p, Container<Cur>& cs) {
            lw_curves::Circle(p, cs, 1);
            // Both radii are 1, so centres 2 + gap apart leave that gap between the circles. A gap
            // of -1 puts the centres 1 apart and the circles cross twice; 1e-4 leaves them just
            // short of touching.
            lw_curves::Circle(p, cs, 1, V3(std::cos(c.turn), std::sin(c.turn), 0) * (2 + c.gap));
        });
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_Boolean2DTool), 0);
    // There is no click: the tool works on the selected curves as soon as it is stepped.
    run.Step();
    // The drawing is recorded instead of shown, and the circles among the recorded calls are
    // counted as the crossing marks.
    LwRecWireDraw draw;
    draw.access.axis = kLwAxisTop;
    draw.access.pxScale = 0.01;
    run.Draw(draw);
    run.End(true);
    run.Done();
    int circles = 0;
    for (const LwRecWireDraw::Call& k : draw.calls) circles += k.primitive == LwRecWireDraw::Circle;
    EXPECT_EQ(circles, c.cuts) << c.name;
    EXPECT_EQ(Count(kLwTypeCUR2), c.curvesAfter) << c.name;
    EXPECT_TRUE(m_host.dones.empty()) << c.name;
}
// The expected marks come to one per curve at each crossing: two circles crossing twice give 2 * 2
// = 4, a single near contact gives 2. Splitting two crossing circles makes four arcs, but a closed
// circle cut at one point is still one curve, so the 1e-3 cases stay at 2. In the tee the long
// line becomes two and the short one stays, which makes 3. Where there is no result, such as the
// outline of open lines, both sources remain.
const Boolean2DCase kBoolean2DCases[] = {
    {"self-intersect, crossing", 0, 0, 0, -1, 0, 4, 4, 0},
    {"outline, crossing", 1, 0, 0, -1, 0, 1, 4, 0},
    {"auto, 1e-4 apart", 0, 0, 0, 1e-4, 0, 2, 0, 0},
    {"custom below the tolerance, 1e-4 apart", 0, 1, 1e-9, 1e-4, 0, 2, 0, 0},
    {"custom 1e-3, 1e-4 apart", 0, 1, 1e-3, 1e-4, 0, 2, 2, 0},
    // Passing each other between the circles' joints.
    {"auto, 1e-4 apart, turned", 0, 0, 0, 1e-4, 0, 2, 0, 0.3},
    {"custom 1e-3, 1e-4 apart, turned", 0, 1, 1e-3, 1e-4, 0, 2, 2, 0.3},
    {"outline of open lines", 1, 0, 0, 0, 0, 2, 2, 0},
    {"an unknown operation", 2, 0, 0, -1, 0, 2, 0, 0},
    {"auto, a line 1e-4 short", 0, 0, 0, 0, 1e-4, 2, 0, 0},
    {"custom 1e-3, a line 1e-4 short", 0, 1, 1e-3, 0, 1e-4, 3, 2, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, Boolean2DCases, ::testing::ValuesIn(kBoolean2DCases));

// ---- connect ----

struct ConnectCase {
    const char* name;
    std::vector<std::vector<V3>> curves;
    const char* text;
    std::size_t curvesAfter;
    bool merged = false;  // the one curve closed on its own first point
};
class ConnectCases : public CurveEditTest, public ::testing::WithParamInterface<ConnectCase> {};

TEST_P(ConnectCases, CountsTheNewCurves)
{
    const ConnectCase& c = GetParam();
    Write([&](Points<double>& p, Container<Cur>& cs) {
        for (const auto& line : c.curves) lw_curves::Polyline(p, cs, line);
    });
    ASSERT_EQ(Command(&Activate_q_ConectCurve), 0);
    // The count is reported even when it is zero, so exactly one message is expected in every
    // case.
    ASSERT_EQ(m_host.Messages().size(), 1u) << c.name;
    EXPECT_EQ(m_host.Messages()[0].text, c.text) << c.name;
    ASSERT_EQ(m_host.dones.size(), 1u);
    EXPECT_EQ(m_host.dones[0].selFlags, 0);
    EXPECT_EQ(Count(kLwTypeCUR2), c.curvesAfter) << c.name;
    if (c.merged) {
        const auto curves = ReadCurves();
        ASSERT_EQ(curves.size(), 1u);
        // The comparison is exact and not within a tolerance: after the merge both ends must hold
        // the very same position.
        EXPECT_TRUE(curves[0].front().first == curves[0].back().second);
    }
}
// The sources stay and every connection adds a curve, so 2 + 2 = 4 and 3 + 3 = 6. Three lines in a
// row are joined from 1 to 1.5, from 2.5 to 3 and from 4 back to 0, which closes the loop. A lone
// curve is not joined to itself, and ends 1e-6 apart become one point without a new curve.
const ConnectCase kConnectCases[] = {
    {"two in a row", {{V3(0, 0, 0), V3(1, 0, 0)}, {V3(1.5, 0, 0), V3(2.5, 0, 0)}}, "2 connection(s)", 4},
    {"three in a row: one loop",
     {{V3(0, 0, 0), V3(1, 0, 0)}, {V3(1.5, 0, 0), V3(2.5, 0, 0)}, {V3(3, 0, 0), V3(4, 0, 0)}},
     "3 connection(s)",
     6},
    {"a lone curve", {{V3(0, 0, 0), V3(1, 0, 0)}}, "0 connection(s)", 1},
    {"ends 1e-6 apart merge", {{V3(0, 0, 0), V3(1, 0, 0), V3(1e-6, 0, 0)}}, "0 connection(s)", 1, true},
};
INSTANTIATE_TEST_SUITE_P(Table, ConnectCases, ::testing::ValuesIn(kConnectCases));

TEST_F(CurveEditTest, ConnectJoinsTheGapAndTheOuterEndsInTheSketchColour)
{
    LoadOptions(options, g_opt);
    Tag* colour = OptItemTag(Opt::kSketchColor);
    ASSERT_TRUE(colour && colour->IntM());
    *colour->IntM() = 9;  // "Red"
    // The colour is saved before the command runs, as a form would have done.
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    Lines({{V3(0, 0, 0), V3(1, 0, 0)}, {V3(1.5, 0, 0), V3(2.5, 0, 0)}});
    ASSERT_EQ(Command(&Activate_q_ConectCurve), 0);
    int red = 0;
    for (const LwCorePolygon* p : m_host.polygons.Live()) {
        // Curves without a colour tag are looked up safely and count as not red, so the total of 2
        // covers the new curves and shows that the sources were not recoloured.
        const auto it = p->tags.find(kLwTagCOLR);
        red += it != p->tags.end() && it->second == "Red";
    }
    EXPECT_EQ(red, 2);
    const auto curves = ReadCurves();
    ASSERT_EQ(curves.size(), 4u);
    int gap = 0, outer = 0;
    for (const auto& c : curves) {
        gap += SameLine(c[0], V3(1, 0, 0), V3(1.5, 0, 0));
        outer += SameLine(c[0], V3(0, 0, 0), V3(2.5, 0, 0));
    }
    EXPECT_EQ(gap, 1);
    EXPECT_EQ(outer, 1);
}

TEST_F(CurveEditTest, CommandsRefuseTwoForegroundLayers)
{
    Lines({{V3(0, 0, 0), V3(1, 0, 0)}, {V3(1.5, 0, 0), V3(2.5, 0, 0)}});
    m_host.layerListText = "1 2";
    // The layer list and the polygon store are changed together, after the lines are written, so
    // both name the same two foreground layers.
    m_host.polygons.foreground = {1, 2};
    for (LwActivateFunc f : {&Activate_q_ConectCurve, &Activate_q_SurfaceToEdges}) {
        ASSERT_EQ(Command(f), 0);
        ASSERT_EQ(m_host.Messages().size(), 1u);
        EXPECT_EQ(m_host.Messages()[0].text, "Select only one foreground layer!");
        // The refusal finishes no edit, and the curve count below shows that nothing was added or
        // removed.
        EXPECT_TRUE(m_host.dones.empty());
        EXPECT_EQ(Count(kLwTypeCUR2), 2u);
    }
}

// ---- surface to edges ----

TEST_F(CurveEditTest, SurfaceToEdgesWritesEachEdgeOnceAndRemovesTheFaces)
{
    // A selected curve stays as it is.
    Lines({{V3(5, 5, 0), V3(6, 5, 0)}});
    LwMeshBuilder b(m_host.polygons);
    for (LwPolygonHandle h : b.Grid(2, 1)) b.SelectPolygon(h);
    const std::size_t curvesBefore = Count(kLwTypeCUR2);
    ASSERT_EQ(Command(&Activate_q_SurfaceToEdges), 0);
    ASSERT_EQ(m_host.dones.size(), 1u);
    EXPECT_EQ(Count(kLwTypeFACE), 0u);
    std::size_t segments = 0;
    // Segments are counted and not curves, since one curve may hold several edges.
    for (const auto& c : ReadCurves()) segments += c.size();
    EXPECT_GT(Count(kLwTypeCUR2), curvesBefore);
    // Two quads side by side have 8 sides, and the shared one is written once, which leaves 7. The
    // last 1 is the selected curve that was there before.
    EXPECT_EQ(segments, 7u + 1u);
}

// A selected NURBS surface (a loft between two lines) gives its four boundary edges and goes.
TEST_F(CurveEditTest, SurfaceToEdgesOfANurbsSurface)
{
    Lines({{V3(0, 0, 0), V3(2, 0, 0)}, {V3(0, 0, 1), V3(2, 0, 1)}});
    {
        // The block ends the loft's run before Command starts another one on the same host.
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_LoftTool), 0);
        run.Build();
        for (const V3& p : {V3(0.2, 0, 0), V3(0.2, 0, 1)}) {
            run.Down(Top(p));
            run.Up(Top(p));
        }
        run.Step();
        run.End(true);
        run.Done();
    }
    ASSERT_EQ(Count(kLwTypeWSUR), 1u);
    LwMeshBuilder b(m_host.polygons);
    for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeWSUR)) b.SelectPolygon(h);
    ASSERT_EQ(Command(&Activate_q_SurfaceToEdges), 0);
    EXPECT_EQ(m_host.dones.size(), 1u);
    EXPECT_EQ(Count(kLwTypeWSUR), 0u);
    std::vector<Line> edges;
    // The edges of all curves are gathered in one list, so the test does not depend on how they
    // are divided among curves.
    for (const auto& c : ReadCurves()) edges.insert(edges.end(), c.begin(), c.end());
    ASSERT_EQ(edges.size(), 4u);
    const Line want[] = {
        {V3(0, 0, 0), V3(2, 0, 0)}, {V3(2, 0, 0), V3(2, 0, 1)}, {V3(2, 0, 1), V3(0, 0, 1)}, {V3(0, 0, 1), V3(0, 0, 0)}};
    // Each side must turn up exactly once, in either direction. With four edges in total, this
    // also rules out extra ones.
    for (const Line& w : want) {
        int found = 0;
        for (const Line& e : edges) found += SameLine(e, w.first, w.second);
        EXPECT_EQ(found, 1);
    }
}

TEST_F(CurveEditTest, SurfaceToEdgesOfNothingChangesNothing)
{
    // A selected curve alone gives the command no surface to work on, so both it and the
    // unselected face must remain.
    Lines({{V3(5, 5, 0), V3(6, 5, 0)}});
    LwMeshBuilder b(m_host.polygons);
    b.Grid(1, 1);  // not selected
    ASSERT_EQ(Command(&Activate_q_SurfaceToEdges), 0);
    EXPECT_EQ(Count(kLwTypeFACE), 1u);
    EXPECT_EQ(Count(kLwTypeCUR2), 1u);
}
