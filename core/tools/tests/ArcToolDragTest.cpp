// The arc tool's clicks and drags, played in both host branches through its owner, the arc's
// construction geometry on a tool alone, and its viewport guides.
#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/tools/ArcTool.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolDrive.h"
#include "testing/tools/ToolFixtures.h"
#include "testing/tools/ToolScripts.h"
#include "testing/viewport/RecViewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using V3 = Vec3<double>;

// One branch's scene with an arc owner on a node of it, bound to the options. In the top view the
// work UCS has X (1, 0, 0) and Y (0, 0, 1).
using Drive = OwnerDrive<ArcOwnerObj, true>;

class ArcToolDrag : public ::testing::Test {
protected:
    OptionsReset m_opts;
};

V3 Pos(const SObject<CsHnd>& h) { return h.Obj()->m_pos; }

void ExpectNear(const V3& a, const V3& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

bool Finite(const V3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A tool alone on a work UCS with X (1, 0, 0) and Y (0, 1, 0) (its tool frame x (1, 0, 0),
// y (0, -1, 0)), phased in the mode with the arc about the origin.
void Build(ArcTool& tool, int mode, double R, double A)
{
    Ucs& u = *tool.WorkUcsM();
    u.m_csys.I = V3(1, 0, 0);
    u.m_csys.J = V3(0, 1, 0);
    u.m_csys.K = V3(0, 0, 1);
    u.m_csys.origin = V3(0, 0, 0);
    u.m_defined = true;
    tool.SetRadiusDirt(R);
    tool.SetAngleDirt(A);
    SetTagInt(tool, ArcTool::kMode, mode);
    SetTagInt(tool, CsTool::kPhase, 1);
    tool.Refresh();
}

// The handle moved to p and dragged there, as the base leaves it before the tool's rules.
void DragTo(ArcTool& tool, SObject<CsHnd>& h, const V3& p)
{
    h.Obj()->m_pos = p;
    tool.m_activeHnd = static_cast<const Hnd*>(h.Obj());
    tool.ChangeActiveHnd();
}

// The values the step rules read: the step switch and the step distance.
struct StepTags {
    StepTags(int on, double step)
    {
        this->on = holder.AddValueTag("Step", new IntCell(on));
        DblCell* s = new DblCell();
        s->ValueM() = step;
        dist = holder.AddValueTag("StepDist", s);
    }
    void Link(ArcTool& tool)
    {
        tool.SetStep(*on);
        tool.SetStepDist(*dist);
    }
    HCell holder;
    Tag* on;
    Tag* dist;
};

}  // namespace

// ---- clicks in both branches ----

TEST_F(ArcToolDrag, ThreePointClicksPlaceTheEndThenTheMiddle)
{
    // UCS (0, 0), (4, 0), then the middle to (2, 2): world (2, 0, 2) in the top view.
    const V3 a(0, 0, 0), b(4, 0, 0), m(2, 0, 2);
    for (ToolBranch br : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(br));
        Drive d(br);
        ArcTool& tool = d.Tool();
        EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, a)), (std::vector<int>{7}));
        EXPECT_EQ(tool.PhaseValue(), 1);
        ASSERT_NE(tool.WorkUcsC(), nullptr);
        ExpectNear(tool.WorkUcsC()->m_csys.I, V3(1, 0, 0));
        ExpectNear(tool.WorkUcsC()->m_csys.J, V3(0, 0, 1));
        ASSERT_NE(tool.m_midHnd.Obj(), nullptr);
        EXPECT_EQ(tool.m_activeHnd.Obj(), tool.m_endHnd.Obj());
        d.Play(EventScript().Drag(VIEW_TOP, b).Up(VIEW_TOP, b));
        ExpectNear(Pos(tool.m_endHnd), b);
        ExpectNear(Pos(tool.m_startHnd), a);
        // The second click gives the middle.
        d.Play(EventScript().Down(VIEW_TOP, b));
        EXPECT_EQ(tool.PhaseValue(), 2);
        EXPECT_EQ(tool.m_activeHnd.Obj(), tool.m_midHnd.Obj());
        d.Play(EventScript().Drag(VIEW_TOP, m).Up(VIEW_TOP, m));
        ExpectNear(Pos(tool.m_midHnd), m);
        ExpectNear(Pos(tool.m_centreHnd), V3(2, 0, 0));
        EXPECT_TRUE(tool.m_centreHnd.Obj()->m_enabled);
        EXPECT_NEAR(tool.RadiusValue(), 2.0, 1e-9);
        // Seen from the centre the middle is clockwise from the start.
        EXPECT_NEAR(tool.AngleValue(), -VEC_PI, 1e-9);
        EXPECT_TRUE(tool.IsValidArc());
        // The frame follows the centre, x towards the start.
        CSys<double> f;
        ASSERT_TRUE(tool.CalcToolCSys(f));
        ExpectNear(f.origin, V3(2, 0, 0));
        ExpectNear(f.I, V3(-1, 0, 0));
    }
}

TEST_F(ArcToolDrag, ASecondClickBeforeTheEndMovedOnlyPlacesIt)
{
    const V3 a(1, 0, 1), b(3, 0, 1);
    for (ToolBranch br : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(br));
        Drive d(br);
        ArcTool& tool = d.Tool();
        d.Play(EventScript().Click(VIEW_TOP, a));
        ASSERT_EQ(tool.PhaseValue(), 1);
        d.Play(EventScript().Down(VIEW_TOP, b));
        EXPECT_EQ(tool.PhaseValue(), 1);
        EXPECT_EQ(tool.m_activeHnd.Obj(), tool.m_endHnd.Obj());
        ExpectNear(Pos(tool.m_endHnd), b);
        ExpectNear(Pos(tool.m_startHnd), a);
    }
}

TEST_F(ArcToolDrag, TangentAndAngleSecondClicks)
{
    const V3 a(0, 0, 0), b(4, 0, 0);
    for (ToolBranch br : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(br));
        // Tangent: the end first; with the ends apart a click beyond the chord takes the end's
        // forward handle, one inside it the back handle.
        for (const auto& [p, forward] : {std::pair{V3(6, 0, 1), true}, std::pair{V3(2, 0, 1), false}}) {
            OptionsReset opts;
            *g_opt.Obj()->OptionTag("Arc", "Mode")->IntM() = 1;
            Drive d(br);
            ArcTool& tool = d.Tool();
            ASSERT_EQ(tool.ModeValue(), 1);
            d.Play(EventScript().Down(VIEW_TOP, a).Drag(VIEW_TOP, b).Up(VIEW_TOP, b));
            ExpectNear(Pos(tool.m_endHnd), b);
            d.Play(EventScript().Down(VIEW_TOP, p));
            EXPECT_EQ(tool.PhaseValue(), 2);
            const CsHnd* want = forward ? tool.m_endFwdHnd.Obj() : tool.m_endBackHnd.Obj();
            EXPECT_EQ(tool.m_activeHnd.Obj(), want);
        }
        // Angle: centre, start and end at one place: the click gives the start (and the end) and
        // keeps "Phase" 1; the drag then sets the radius; the next click gives the end.
        OptionsReset opts;
        *g_opt.Obj()->OptionTag("Arc", "Mode")->IntM() = 2;
        Drive d(br);
        ArcTool& tool = d.Tool();
        d.Play(EventScript().Click(VIEW_TOP, a));
        EXPECT_EQ(tool.m_activeHnd.Obj(), tool.m_startHnd.Obj());
        d.Play(EventScript().Down(VIEW_TOP, V3(3, 0, 0)));
        EXPECT_EQ(tool.PhaseValue(), 1);
        EXPECT_EQ(tool.m_activeHnd.Obj(), tool.m_startHnd.Obj());
        EXPECT_NEAR(tool.RadiusValue(), 3.0, 1e-9);
        d.Play(EventScript().Up(VIEW_TOP, V3(3, 0, 0)));
        d.Play(EventScript().Down(VIEW_TOP, V3(0, 0, 3)));
        EXPECT_EQ(tool.PhaseValue(), 2);
        EXPECT_EQ(tool.m_activeHnd.Obj(), tool.m_endHnd.Obj());
        EXPECT_NEAR(std::fabs(tool.AngleValue()), VEC_PI / 2, 1e-9);
    }
}

TEST_F(ArcToolDrag, FixWithARememberedRadiusKeepsTheArcAndCarriesItByTheCentre)
{
    struct Case {
        int fix;
        double R;
        double A;
        int fixAfter;
        double RAfter;
        double AAfter;
        bool centreActive;
    };
    const Case cases[] = {
        {1, 1.0, 0.5, 1, 1.0, 0.5, true},
        {1, 5e-11, 0.5, 0, 0.0, 0.0, false},  // a fixed radius of nothing fixes nothing
        {0, 1.0, 0.5, 0, 0.0, 0.0, false},    // without "Fix" every arc starts from nothing
    };
    const V3 a(1, 0, 2);
    for (ToolBranch br : kToolBranches) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << ToolBranchName(br) << " fix " << c.fix << " R " << c.R);
            Drive d(br);
            ArcTool& tool = d.Tool();
            SetTagInt(tool, CsTool::kFix, c.fix);
            tool.SetRadiusDirt(c.R);
            tool.SetAngleDirt(c.A);
            EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, a)), (std::vector<int>{7}));
            EXPECT_EQ(tool.FixValue(), c.fixAfter);
            EXPECT_EQ(tool.RadiusValue(), c.RAfter);
            EXPECT_EQ(tool.AngleValue(), c.AAfter);
            EXPECT_EQ(tool.m_activeHnd.Obj(), c.centreActive ? tool.m_centreHnd.Obj() : tool.m_endHnd.Obj());
            ExpectNear(Pos(tool.m_centreHnd), a);
            // The remembered arc is placed by the refresh that follows: the start at R along x.
            tool.Refresh();
            ExpectNear(Pos(tool.m_startHnd), a + V3(c.RAfter, 0, 0));
        }
    }
}

TEST_F(ArcToolDrag, TheOwnerBuildsFromAValidArc)
{
    Drive d(ToolBranch::Cinema4D);
    ArcTool& tool = d.Tool();
    // The mode buttons of IniMode, on the first group, bound to "Mode".
    const ButGroup* first = tool.m_buttons.m_cornGroup.Obj();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->Count(), 3);
    const char* texts[3] = {"3pnt", "tan", "angle"};
    for (int k = 0; k < 3; ++k) {
        const ChoiceBut* b = dynamic_cast<const ChoiceBut*>((*first)[k]);
        ASSERT_NE(b, nullptr) << k;
        EXPECT_STREQ(b->m_text.Text(), texts[k]);
        EXPECT_EQ(b->m_value, k);
        EXPECT_EQ(b->m_cells.min, Vec2<int>(k + 1, 1));
    }
    // The mode option reaches the tool; the owner's depth type reaches "DepthType".
    EXPECT_EQ(tool.ModeValue(), g_opt.Obj()->OptionTag("Arc", "Mode")->Int());
    EXPECT_EQ(tool.DepthTypeValue(), 0);
    d.Play(EventScript().Down(VIEW_TOP, V3(0, 0, 0)).Drag(VIEW_TOP, V3(4, 0, 0)).Up(VIEW_TOP, V3(4, 0, 0)));
    d.Play(EventScript().Down(VIEW_TOP, V3(4, 0, 0)).Drag(VIEW_TOP, V3(2, 0, 2)).Up(VIEW_TOP, V3(2, 0, 2)));
    ASSERT_TRUE(tool.IsValidArc());
    d.owner->Refresh();
    EXPECT_EQ(d.owner->m_polys.pols.Count(), 1);
}

// ---- drags on a tool alone ----

TEST_F(ArcToolDrag, AngleModeStepsTheRadiusAndFollowsTheEnd)
{
    struct Case {
        double step;
        double dist;
        double R;
    };
    const Case cases[] = {
        {0.5, 1.3, 1.5},
        {0.5, 1.2, 1.0},
        {0.5, 1.25, 1.5},
        // A step of at most 1e-10 leaves the radius as dragged.
        {0.0, 1.3, 1.3},
        {1e-10, 1.3, 1.3},
        {-0.5, 1.3, 1.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.dist);
        ArcTool tool;
        Build(tool, 2, 1.0, 1.0);
        StepTags steps(1, c.step);
        steps.Link(tool);
        SetTagInt(tool, CsTool::kPhase, 2);
        const V3 dir = Pos(tool.m_midHnd) - Pos(tool.m_centreHnd);
        DragTo(tool, tool.m_midHnd, Pos(tool.m_centreHnd) + dir * (c.dist / dir.Length()));
        EXPECT_NEAR(tool.RadiusValue(), c.R, 1e-12);
    }
    // Without step snapping the middle gives its distance.
    ArcTool tool;
    Build(tool, 2, 1.0, 1.0);
    SetTagInt(tool, CsTool::kPhase, 2);
    DragTo(tool, tool.m_midHnd, V3(0, 1.3, 0));
    EXPECT_NEAR(tool.RadiusValue(), 1.3, 1e-12);
    // The end gives the sweep, continued past a full turn.
    DragTo(tool, tool.m_endHnd, V3(0, -1, 0));
    EXPECT_NEAR(tool.AngleValue(), VEC_PI / 2, 1e-12);
    // The start in phase 1 gives the radius.
    SetTagInt(tool, CsTool::kPhase, 1);
    DragTo(tool, tool.m_startHnd, V3(2.5, 0, 0));
    EXPECT_NEAR(tool.RadiusValue(), 2.5, 1e-12);
}

TEST_F(ArcToolDrag, AngleFrom3PntFollowsTheSenseTable)
{
    ArcTool tool;
    Build(tool, 0, 0.0, 0.0);
    const V3 c(0, 0, 0);
    const double h = std::sqrt(0.5);
    struct Case {
        V3 start, mid, end;
        double sweep;
    };
    const Case cases[] = {
        // Anticlockwise a quarter, a half and three quarters of a turn.
        {V3(1, 0, 0), V3(h, h, 0), V3(0, 1, 0), VEC_PI / 2},
        {V3(1, 0, 0), V3(0, 1, 0), V3(-1, 0, 0), VEC_PI},
        {V3(1, 0, 0), V3(-h, h, 0), V3(0, -1, 0), 1.5 * VEC_PI},
        // Clockwise.
        {V3(1, 0, 0), V3(h, -h, 0), V3(0, -1, 0), -VEC_PI / 2},
        {V3(1, 0, 0), V3(0, -1, 0), V3(-1, 0, 0), -VEC_PI},
        {V3(1, 0, 0), V3(-h, -h, 0), V3(0, 1, 0), -1.5 * VEC_PI},
        // The middle on an end: nothing.
        {V3(1, 0, 0), V3(1, 0, 0), V3(0, 1, 0), 0.0},
        {V3(1, 0, 0), V3(0, 1, 0), V3(0, 1, 0), 0.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sweep);
        EXPECT_NEAR(tool.AngleFrom3Pnt(c, k.start, k.mid, k.end), k.sweep, 1e-12);
    }
}

TEST_F(ArcToolDrag, ThreePointDragsReachTheDependantsOnly)
{
    // The radius and angle reach what depends on them; the tags keep their marks, so the tool
    // places nothing anew.
    ArcTool tool;
    Build(tool, 0, 1.0, 1.0);
    SetTagInt(tool, CsTool::kPhase, 2);
    Tag* angle = tool.SizeP()->TagValueAt(ArcToolSize::kAngle);
    Tag* radius = tool.SizeP()->TagValueAt(ArcToolSize::kRadius);
    HCell onAngle, onRadius;
    angle->LinksM().Add(onAngle);
    radius->LinksM().Add(onRadius);
    onAngle.Refresh();
    onRadius.Refresh();
    ASSERT_FALSE(angle->IsDirty());
    ASSERT_FALSE(onAngle.IsDirty());
    tool.m_startHnd.Obj()->m_pos = V3(3, 1, 0);
    tool.m_endHnd.Obj()->m_pos = V3(-1, 1, 0);
    DragTo(tool, tool.m_midHnd, V3(1, 3, 0));
    EXPECT_NEAR(tool.RadiusValue(), 2.0, 1e-12);
    EXPECT_NEAR(std::fabs(tool.AngleValue()), VEC_PI, 1e-12);
    EXPECT_TRUE(onAngle.IsDirty());
    EXPECT_TRUE(onRadius.IsDirty());
    EXPECT_FALSE(angle->IsDirty());
    EXPECT_FALSE(radius->IsDirty());
    ExpectNear(Pos(tool.m_midHnd), V3(1, 3, 0), 1e-12);
}

TEST_F(ArcToolDrag, CentreFromHandlesAndWhereThereIsNone)
{
    // Three points on the circle of radius 2 about (1, 1, 0).
    ArcTool tool;
    Build(tool, 0, 1.0, 1.0);
    tool.m_startHnd.Obj()->m_pos = V3(3, 1, 0);
    tool.m_midHnd.Obj()->m_pos = V3(1, 3, 0);
    tool.m_endHnd.Obj()->m_pos = V3(-1, 1, 0);
    tool.CenterFromHandles(V3(0, 0, 0));
    ExpectNear(Pos(tool.m_centreHnd), V3(1, 1, 0), 1e-12);
    EXPECT_TRUE(tool.m_centreHnd.Obj()->m_enabled);

    // Collinear or coincident points: the centre is disabled and a drag keeps R and A.
    const V3 mids[] = {V3(0.5, 1, 0), V3(3, 1, 0), V3(-1, 1, 0)};
    for (const V3& m : mids) {
        SCOPED_TRACE(m.x);
        ArcTool t;
        Build(t, 0, 2.0, 1.0);
        SetTagInt(t, CsTool::kPhase, 2);
        t.m_startHnd.Obj()->m_pos = V3(3, 1, 0);
        t.m_endHnd.Obj()->m_pos = V3(-1, 1, 0);
        DragTo(t, t.m_midHnd, m);
        EXPECT_FALSE(t.m_centreHnd.Obj()->m_enabled);
        EXPECT_EQ(t.RadiusValue(), 2.0);
        EXPECT_EQ(t.AngleValue(), 1.0);
        EXPECT_TRUE(Finite(Pos(t.m_centreHnd)));
    }
}

TEST_F(ArcToolDrag, TangentModeParallelAndPerpendicularTangents)
{
    // Parallel tangents (a half circle): the centre at the chord's midpoint.
    ArcTool tool;
    Build(tool, 1, 1.0, VEC_PI);
    tool.m_startHnd.Obj()->m_pos = V3(0, 0, 0);
    tool.m_endHnd.Obj()->m_pos = V3(4, 0, 0);
    tool.m_startFwdHnd.Obj()->m_pos = V3(0, 1, 0);
    tool.m_endBackHnd.Obj()->m_pos = V3(4, 1, 0);
    tool.CenterFromHandles(V3(2, 1e9, 0));
    ExpectNear(Pos(tool.m_centreHnd), V3(2, 0, 0), 1e-12);
    EXPECT_TRUE(tool.m_centreHnd.Obj()->m_enabled);

    // The isosceles completion: the apex as far from a as from c on the ray a -> b.
    V3 out(7, 7, 7);
    ASSERT_TRUE(completeIsoscelesTriangleC_AC(V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0), out));
    ExpectNear(out, V3(1, 1, 0), 1e-12);
    ASSERT_TRUE(completeIsoscelesTriangleC_CA(V3(0, 0, 0), V3(-1, -1, 0), V3(2, 0, 0), out));
    ExpectNear(out, V3(1, 1, 0), 1e-12);
    // No apex: two points equal, or the ray perpendicular to the chord (parallel tangents).
    const V3 untouched(7, 7, 7);
    struct Fail {
        V3 a, b, c;
    };
    const Fail fails[] = {{V3(0, 0, 0), V3(0, 0, 0), V3(2, 0, 0)},
                          {V3(0, 0, 0), V3(0, 1, 0), V3(0, 0, 0)},
                          {V3(0, 0, 0), V3(0, 1, 0), V3(0, 1, 0)},
                          {V3(0, 0, 0), V3(0, 1, 0), V3(2, 0, 0)}};
    for (const Fail& f : fails) {
        out = untouched;
        EXPECT_FALSE(completeIsoscelesTriangleC_AC(f.a, f.b, f.c, out));
        EXPECT_FALSE(completeIsoscelesTriangleC_CA(f.a, f.b, f.c, out));
        EXPECT_EQ(out, untouched);
    }

    // A drag that turns the start's tangent perpendicular to the chord leaves finite handles, and
    // the arc as it was.
    ArcTool t;
    Build(t, 1, 2.0, VEC_PI / 2);
    SetTagInt(t, CsTool::kPhase, 2);
    const double R = t.RadiusValue(), A = t.AngleValue();
    const V3 s = Pos(t.m_startHnd), e = Pos(t.m_endHnd);
    const V3 chord = e - s;
    DragTo(t, t.m_startFwdHnd, s + V3(-chord.y, chord.x, 0));
    for (const SObject<CsHnd>* h : {&t.m_centreHnd, &t.m_startHnd, &t.m_endHnd, &t.m_startBackHnd, &t.m_startFwdHnd,
                                    &t.m_endBackHnd, &t.m_endFwdHnd})
        EXPECT_TRUE(Finite(Pos(*h)));
    EXPECT_EQ(t.RadiusValue(), R);
    EXPECT_EQ(t.AngleValue(), A);

    // A drag of the end's tangent handle to an apex: the centre where the normals meet.
    ArcTool q;
    Build(q, 1, 2.0, VEC_PI / 2);
    SetTagInt(q, CsTool::kPhase, 2);
    q.m_startHnd.Obj()->m_pos = V3(2, 0, 0);
    q.m_endHnd.Obj()->m_pos = V3(0, 2, 0);
    q.m_startFwdHnd.Obj()->m_pos = V3(2, 1, 0);
    DragTo(q, q.m_startFwdHnd, V3(2, 1, 0));
    ExpectNear(Pos(q.m_centreHnd), V3(0, 0, 0), 1e-9);
    EXPECT_NEAR(q.RadiusValue(), 2.0, 1e-9);
    EXPECT_NEAR(std::fabs(q.AngleValue()), VEC_PI / 2, 1e-9);
    ExpectNear(Pos(q.m_endBackHnd), V3(2.0 * std::sqrt(8.0) / 3.0 / 2.0, 2, 0), 1e-9);
}

// ---- guides ----

namespace {

void View(RecViewport& v, int kind)
{
    BBox2D<double, false> box;
    box.set = true;
    box.min = Vec2<double>(-10, -10);
    box.max = Vec2<double>(10, 10);
    v.SetOrtho(kind, 0.01, box);
}

size_t Lines(const RecViewport& v, int brush)
{
    size_t n = 0;
    for (const RecCall& c : v.Of(RecCall::Line))
        if (c.brush == brush) ++n;
    return n;
}

std::vector<std::string> Texts(const RecViewport& v)
{
    std::vector<std::string> out;
    for (const RecCall& c : v.Of(RecCall::Text)) out.push_back(c.text);
    return out;
}

}  // namespace

TEST_F(ArcToolDrag, GuidesDrawNothingUnclickedAndOnlyTheDepthEdgeOn)
{
    // An unclicked tool draws nothing, whatever the flags.
    ArcTool fresh;
    RecViewport none(RecHost::LightWave);
    View(none, 2);
    fresh.DrawHelpers(none, true, true, true);
    EXPECT_TRUE(none.m_calls.empty());

    ec_2D3D* type = new ec_2D3D();
    type->IntM() = 1;
    HCell owner;
    Tag* typeTag = owner.AddValueTag("DepthType", type);
    DistCell* h = new DistCell();
    h->ValueM() = 2.5;
    Tag* depth = owner.AddValueTag("Depth", h);
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        ArcTool tool;
        tool.IniDepthType(*typeTag, *depth);
        Build(tool, mode, 2.0, VEC_PI / 2);
        ASSERT_NE(tool.m_depthHnd.Obj(), nullptr);
        // Face-on: the arc, the radius, the angle and the depth (end-on, no length).
        RecViewport face(RecHost::LightWave);
        View(face, 2);
        tool.DrawHelpers(face, true, true, true);
        EXPECT_GT(Lines(face, BRUSH_GREY), 0u);
        EXPECT_EQ(face.Count(RecCall::Text), 2);
        // Edge-on only the depth dimension.
        RecViewport side(RecHost::LightWave);
        View(side, 0);
        tool.DrawHelpers(side, true, true, true);
        EXPECT_EQ(side.Count(RecCall::Line), 0);
        EXPECT_EQ(side.Count(RecCall::Text), 1);
    }
}

TEST_F(ArcToolDrag, GuidesDrawTheArcOnlyWithASweep)
{
    struct Case {
        double A;
        bool arc;
    };
    for (const Case& c : {Case{0.0, false}, Case{VEC_2PI, true}, Case{-1.0, true}}) {
        SCOPED_TRACE(c.A);
        ArcTool tool;
        Build(tool, 0, 1.0, c.A);
        RecViewport v(RecHost::LightWave);
        View(v, 2);
        tool.DrawHelpers(v, true, false, false);
        EXPECT_EQ(Lines(v, BRUSH_GREY) > 0, c.arc);
        RecViewport off(RecHost::LightWave);
        View(off, 2);
        tool.DrawHelpers(off, false, false, false);
        EXPECT_EQ(Lines(off, BRUSH_GREY), 0u);
    }
}

TEST_F(ArcToolDrag, GuidesOfTheModesAndTheStepCount)
{
    // Angle mode: the two radii; the step count 14 px beyond the middle handle.
    struct Case {
        int on;
        double step;
        double R;
        const char* text;
    };
    const Case cases[] = {
        {1, 0.25, 1.1, "s 4"}, {1, 0.5, 1.3, "s 3"}, {0, 0.25, 1.1, ""},  // no step: no count
        {1, 0.0, 1.1, ""},                                                // a step of nothing counts nothing
        {1, 1e-10, 1.1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.R);
        ArcTool tool;
        Build(tool, 2, c.R, VEC_PI / 2);
        StepTags steps(c.on, c.step);
        steps.Link(tool);
        RecViewport v(RecHost::LightWave);
        View(v, 2);
        tool.DrawHelpers(v, false, false, false);
        EXPECT_EQ(Lines(v, BRUSH_GREEN), 1u);
        EXPECT_EQ(Lines(v, BRUSH_DARK_GREEN), 1u);
        const std::vector<std::string> texts = Texts(v);
        ASSERT_EQ(texts.size(), c.text[0] ? 1u : 0u);
        if (texts.empty()) continue;
        EXPECT_EQ(texts[0], c.text);
        const RecCall label = v.Of(RecCall::Text)[0];
        V3 n = Pos(tool.m_midHnd) - Pos(tool.m_centreHnd);
        n.Normalize();
        ExpectNear(label.a, Pos(tool.m_midHnd) + n * 0.14, 1e-9);
    }

    // Tangent mode: the two tangent lines and, without "Fix", the chord.
    for (int fix : {0, 1}) {
        ArcTool tool;
        Build(tool, 1, 2.0, VEC_PI / 2);
        SetTagInt(tool, CsTool::kFix, fix);
        RecViewport v(RecHost::LightWave);
        View(v, 2);
        tool.DrawHelpers(v, false, false, false);
        EXPECT_EQ(Lines(v, BRUSH_DARK_GREEN), 2u) << fix;
        EXPECT_EQ(Lines(v, BRUSH_GREEN), fix == 0 ? 1u : 0u) << fix;
    }
    // 3 point draws no lines of its own.
    ArcTool tool;
    Build(tool, 0, 2.0, VEC_PI / 2);
    RecViewport v(RecHost::LightWave);
    View(v, 2);
    tool.DrawHelpers(v, false, false, false);
    EXPECT_EQ(v.Count(RecCall::Line), 0);
}
