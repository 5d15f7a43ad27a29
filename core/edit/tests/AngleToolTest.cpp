#include "core/cell/model/Tag.h"
#include "core/edit/AngleTool.h"
#include "core/edit/tests/EditFixtures.h"
#include "core/edit/tests/ToolDrives.h"
#include "core/options/Options.h"
#include "core/scene/Constr.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

static_assert(AngleTool::kShortKey == 0x09133e7b64c87761ull);
static_assert(AngleTool::kBaseShortKey == CsTool::kShortKey);
static_assert(AngleTool::kMode == 15 && AngleTool::kSegCount == 20 && AngleTool::kTagCount == 21);

namespace {

using V3 = Vec3<double>;

// One branch's scene with an owner of the angle tool on a node of it. Points lie in the top view's
// plane (y = 0), where the angle turns from +x towards +z.
struct Drive : OwnerDrive<AngleToolOwnerObj, AngleTool> {
    Drive(ToolBranch b, int mode = 0) : OwnerDrive(b, mode) {}
    // A press at a, dragged to b and released there, then a refresh as the host gives one.
    std::vector<int> Press(const V3& a, const V3& b)
    {
        std::vector<int> r = Play(EventScript().Down(VIEW_TOP, a).Drag(VIEW_TOP, b).Up(VIEW_TOP, b));
        Tool().Refresh();
        return r;
    }
    // The three presses: centre c, radius arm to r, angle arm to a.
    void Draw(const V3& c, const V3& r, const V3& a)
    {
        Press(c, c);
        Press(c, r);
        Press(r, a);
    }
};

class AngleToolTest : public ::testing::Test {
protected:
    OptionsReset m_opts;
};

// Where a point of the top view's plane lies at angle a and distance d from the origin.
V3 AtAngle(double a, double d) { return V3(d * std::cos(a), 0.0, d * std::sin(a)); }

bool InList(const AngleTool& t, const Hnd* h)
{
    for (int i = 0; i < t.m_hnds.Count(); ++i)
        if (t.m_hnds[i] && t.m_hnds[i]->Obj() == h) return true;
    return false;
}

// What every step must leave once refreshed: the handles the phase calls for, no NaN, "Scale" in
// [0, 1] with its handle, both arms as long as "Radius", the angle arm at "Angle" from the radius
// arm, and under a count n of 2 or more "Angle" = (n - 1) x "AngleSeg" with an enabled segment
// handle.
void ExpectInvariants(const AngleTool& t)
{
    const int phase = t.PhaseValue();
    EXPECT_EQ(t.m_centreHnd.Obj() != nullptr, phase >= 1);
    EXPECT_EQ(t.m_radiusHnd.Obj() != nullptr, phase >= 2);
    EXPECT_EQ(t.m_angleHnd.Obj() != nullptr, phase >= 3);
    const double values[] = {t.RadiusValue(), t.AngleValue(), t.AngleSegValue(), t.ScaleValue()};
    for (double v : values) EXPECT_TRUE(std::isfinite(v));
    const Hnd* all[] = {t.m_centreHnd.Obj(), t.m_radiusHnd.Obj(), t.m_angleHnd.Obj(), t.m_scaleHnd.Obj(),
                        t.m_segHnd.Obj()};
    for (const Hnd* h : all) EXPECT_TRUE(!h || (IsFinite(h->m_pos) && InList(t, h)));
    if (phase < 3) return;
    const V3 c = t.m_centreHnd->m_pos;
    const double r = (t.m_radiusHnd->m_pos - c).Length();
    EXPECT_NEAR(r, std::fabs(t.RadiusValue()), 1e-9);
    EXPECT_NEAR((t.m_angleHnd->m_pos - c).Length(), r, 1e-9);
    CSys<double> f;
    ASSERT_TRUE(t.CalcToolCSys(f));
    if (r > 1e-6) {
        V3 expected = t.m_radiusHnd->m_pos;
        f.RotatePntACW(expected, t.AngleValue());
        ExpectNear(t.m_angleHnd->m_pos, expected, 1e-9);
    }
    if (const Hnd* s = t.m_scaleHnd.Obj()) {
        EXPECT_GE(t.ScaleValue(), 0.0);
        EXPECT_LE(t.ScaleValue(), 1.0);
        EXPECT_NEAR((s->m_pos - c).Length(), t.ScaleValue() * r, 1e-9);
    }
    int n = 0;
    if (t.SegCountValue(n) && n >= 2) {
        EXPECT_NEAR(t.AngleValue(), (n - 1) * t.AngleSegValue(), 1e-9);
        ASSERT_NE(t.m_segHnd.Obj(), nullptr);
        EXPECT_TRUE(t.m_segHnd->m_enabled);
    }
}

}  // namespace

TEST_F(AngleToolTest, ANewToolHasItsTagsAndNoHandles)
{
    std::unique_ptr<Cell> made(Cell::CreateByKey(AngleTool::kShortKey));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->FullKey(), "AngleTool");
    const AngleTool* t = dynamic_cast<const AngleTool*>(made.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->TagCount(), 21);
    struct Case {
        const char* name;
        int index;
        unsigned long long valueKey;  // 0 for a link
    };
    const Case names[] = {{"Mode", 15, ec_TAngleMode::kShortKey},
                          {"Radius", 16, DistCell::kShortKey},
                          {"Angle", 17, DblCell::kShortKey},
                          {"AngleSeg", 18, DblCell::kShortKey},
                          {"Scale", 19, DblCell::kShortKey},
                          {"SegCount", 20, 0},
                          {"OrientHV", 14, 0},
                          {"Phase", 1, IntCell::kShortKey},
                          {"Nothing", -1, 0}};
    for (const Case& c : names) {
        EXPECT_EQ(AngleTool::StatTagFind(c.name), c.index) << c.name;
        if (c.index < 0) continue;
        EXPECT_STREQ(t->TagAt(c.index)->Name().Text(), c.name);
        if (c.valueKey) {
            ASSERT_NE(t->TagValueAt(c.index), nullptr) << c.name;
            EXPECT_EQ(t->TagValueAt(c.index)->Value()->ShortKey(), c.valueKey) << c.name;
        }
    }
    EXPECT_TRUE(t->TagAt(AngleTool::kSegCount)->IsExTag());
    EXPECT_EQ(t->ModeValue(), 0);
    EXPECT_EQ(t->RadiusValue(), 0.0);
    EXPECT_EQ(t->AngleValue(), 0.0);
    EXPECT_EQ(t->AngleSegValue(), 0.0);
    EXPECT_EQ(t->ScaleValue(), 0.0);
    EXPECT_FALSE(t->HasSegRule());
    EXPECT_FALSE(t->IsPivot());
    EXPECT_EQ(t->PivotHnd(), nullptr);
    EXPECT_FALSE(t->IsPhased());
    EXPECT_EQ(ec_TAngleMode().Count(), 3);

    // The defaults come back in every tag after other values.
    AngleTool tool;
    *tool.TagValueAt(AngleTool::kMode)->IntM() = 2;
    for (int position : {AngleTool::kRadius, AngleTool::kAngle, AngleTool::kAngleSeg, AngleTool::kScale})
        static_cast<DblCell*>(tool.TagValueAt(position)->Value())->ValueM() = 0.75;
    tool.DefaultTags();
    EXPECT_EQ(tool.ModeValue(), 0);
    EXPECT_EQ(tool.RadiusValue(), 0.0);
    EXPECT_EQ(tool.AngleValue(), 0.0);
    EXPECT_EQ(tool.AngleSegValue(), 0.0);
    EXPECT_EQ(tool.ScaleValue(), 0.0);

    // Without a viewport the third press's tolerance is 1 % of the 1/6300 pixel.
    RecEvent ev;
    EXPECT_EQ(ev.PlaneTol(), 1.5873015873015873e-06);
    EXPECT_EQ(AngleTool::kNoViewportTol, 1.5873015873015873e-06);
}

TEST_F(AngleToolTest, PressesBuildCentreRadiusAndAngleArmsPhaseByPhase)
{
    for (ToolBranch b : kBranches) {
        for (int mode : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << NameOf(b) << " mode " << mode);
            Drive d(b, mode);
            AngleTool& t = d.Tool();
            // 1. The centre, carried by the drag of the first press.
            d.Press(V3(1, 0, 1), V3(1, 0, 2));
            EXPECT_EQ(t.PhaseValue(), 1);
            const CsHnd* centre = t.m_centreHnd.Obj();
            ASSERT_NE(centre, nullptr);
            EXPECT_TRUE(t.IsPivot());
            EXPECT_EQ(t.PivotHnd(), centre);
            EXPECT_EQ(centre->m_priority, 1);
            EXPECT_EQ(centre->GetCsHndType(), 0x400020);
            EXPECT_TRUE(InList(t, centre));
            ExpectNear(centre->m_pos, V3(1, 0, 2));

            // 2. The radius arm: each handle on a ray from the other.
            d.Press(V3(1, 0, 2), V3(3, 0, 2));
            EXPECT_EQ(t.PhaseValue(), 2);
            const CsHnd* radius = t.m_radiusHnd.Obj();
            ASSERT_NE(radius, nullptr);
            EXPECT_EQ(radius->m_priority, 2);
            EXPECT_EQ(radius->GetCsHndType(), 0x100);
            EXPECT_TRUE(InList(t, radius));
            const RayUcsConstr* rc = dynamic_cast<const RayUcsConstr*>(radius->m_constr.Obj());
            const RayUcsConstr* cc = dynamic_cast<const RayUcsConstr*>(centre->m_constr.Obj());
            ASSERT_NE(rc, nullptr);
            ASSERT_NE(cc, nullptr);
            EXPECT_EQ(rc->m_hnd.Obj(), centre);
            EXPECT_EQ(cc->m_hnd.Obj(), radius);
            ExpectNear(radius->m_pos, V3(3, 0, 2));
            EXPECT_NEAR(t.RadiusValue(), 2.0, 1e-12);
            // The tool frame: origin at the centre, X along the radius arm.
            CSys<double> f;
            ASSERT_TRUE(t.CalcToolCSys(f));
            ExpectNear(f.origin, V3(1, 0, 2));
            ExpectNear(f.I, V3(1, 0, 0));
            EXPECT_EQ(t.m_angleHnd.Obj(), nullptr);

            // 3. The angle arm, a quarter turn from the radius arm.
            d.Press(V3(3, 0, 2), V3(1, 0, 4));
            EXPECT_EQ(t.PhaseValue(), 3);
            const CsHnd* angle = t.m_angleHnd.Obj();
            ASSERT_NE(angle, nullptr);
            EXPECT_EQ(angle->m_priority, 3);
            EXPECT_EQ(angle->GetCsHndType(), 0);
            const RayUcsConstr* ac = dynamic_cast<const RayUcsConstr*>(angle->m_constr.Obj());
            ASSERT_NE(ac, nullptr);
            EXPECT_EQ(ac->m_hnd.Obj(), centre);
            EXPECT_NEAR(t.AngleValue(), VEC_PI / 2.0, 1e-12);
            EXPECT_EQ(t.m_segHnd.Obj(), nullptr);

            // Mode 2 adds the scale handle with "Scale" 0.5: halfway along the radius arm.
            const CsHnd* scale = t.m_scaleHnd.Obj();
            EXPECT_EQ(scale != nullptr, mode == 2);
            if (scale) {
                EXPECT_EQ(scale->m_priority, 3);
                EXPECT_EQ(scale->GetCsHndType(), 2);
                EXPECT_EQ(t.ScaleValue(), 0.5);
                ExpectNear(scale->m_pos, V3(2, 0, 2));
            } else {
                EXPECT_EQ(t.ScaleValue(), 0.0);
            }

            // From phase 3 on a press only picks a handle: the radius, dragged to a new length.
            d.Press(V3(3, 0, 2), V3(5, 0, 2));
            EXPECT_EQ(t.PhaseValue(), 3);
            EXPECT_NEAR(t.RadiusValue(), 4.0, 1e-12);
            EXPECT_NEAR(t.AngleValue(), VEC_PI / 2.0, 1e-12);
            // The angle arm follows the radius arm's length through the refresh.
            ExpectNear(angle->m_pos, V3(1, 0, 6));
            if (scale) ExpectNear(scale->m_pos, V3(3, 0, 2));

            // The centre carries the whole figure and the tool origin; the values stay.
            d.Press(V3(1, 0, 2), V3(2, 0, 1));
            EXPECT_EQ(t.PhaseValue(), 3);
            ExpectNear(centre->m_pos, V3(2, 0, 1));
            ExpectNear(radius->m_pos, V3(6, 0, 1));
            ExpectNear(angle->m_pos, V3(2, 0, 5));
            if (scale) ExpectNear(scale->m_pos, V3(4, 0, 1));
            EXPECT_NEAR(t.RadiusValue(), 4.0, 1e-12);
            EXPECT_NEAR(t.AngleValue(), VEC_PI / 2.0, 1e-12);
            ASSERT_TRUE(t.CalcToolCSys(f));
            ExpectNear(f.origin, V3(2, 0, 1));

            // Reset: phase 0, no handles of the tool left in the list.
            t.Reset();
            EXPECT_EQ(t.PhaseValue(), 0);
            EXPECT_FALSE(t.IsPivot());
            EXPECT_EQ(t.m_radiusHnd.Obj(), nullptr);
            EXPECT_EQ(t.m_angleHnd.Obj(), nullptr);
            EXPECT_EQ(t.m_scaleHnd.Obj(), nullptr);
            EXPECT_EQ(t.m_hnds.Count(), 0);
        }
    }
}

TEST_F(AngleToolTest, ARadiusNotDraggedFromTheCentreKeepsPhaseTwo)
{
    // The scripts' viewport has 0.01 pixels: the tolerance is 1e-4 on each axis.
    struct Case {
        V3 radius;
        int phase;
    };
    const Case cases[] = {{V3(0, 0, 0), 2}, {V3(0.5e-4, 0, 0.5e-4), 2}, {V3(2e-4, 0, 0), 3}, {V3(0, 0, -2e-4), 3}};
    for (ToolBranch b : kBranches) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << NameOf(b) << " radius " << c.radius.x << ", " << c.radius.z);
            Drive d(b);
            AngleTool& t = d.Tool();
            d.Press(V3(0, 0, 0), V3(0, 0, 0));
            d.Press(V3(0, 0, 0), c.radius);
            // The third press: phase 3 and the angle arm, or the radius made active again.
            d.Play(EventScript().Down(VIEW_TOP, V3(1, 0, 1)));
            EXPECT_EQ(t.PhaseValue(), c.phase);
            EXPECT_EQ(t.m_angleHnd.Obj() != nullptr, c.phase == 3);
            if (c.phase == 2) {
                EXPECT_EQ(t.m_activeHnd.Obj(), t.m_radiusHnd.Obj());
                // The press drags the radius: the next one makes the angle arm.
                d.Play(EventScript().Drag(VIEW_TOP, V3(2, 0, 0)).Up(VIEW_TOP, V3(2, 0, 0)));
                t.Refresh();
                EXPECT_NEAR(t.RadiusValue(), 2.0, 1e-12);
                d.Press(V3(2, 0, 0), V3(0, 0, 2));
                EXPECT_EQ(t.PhaseValue(), 3);
                EXPECT_NEAR(t.AngleValue(), VEC_PI / 2.0, 1e-12);
            } else {
                EXPECT_EQ(t.m_activeHnd.Obj(), t.m_angleHnd.Obj());
            }
        }
    }
}

TEST_F(AngleToolTest, TheAngleContinuesAcrossTurns)
{
    for (ToolBranch b : kBranches) {
        for (double sign : {1.0, -1.0}) {
            SCOPED_TRACE(testing::Message() << NameOf(b) << " sign " << sign);
            Drive d(b);
            AngleTool& t = d.Tool();
            d.Draw(V3(0, 0, 0), V3(2, 0, 0), AtAngle(sign * 0.3, 2));
            EXPECT_NEAR(t.AngleValue(), sign * 0.3, 1e-12);
            // Two turns in steps of a tenth of a turn, in one drag.
            EventScript s;
            s.Down(VIEW_TOP, AtAngle(sign * 0.3, 2));
            for (int i = 1; i <= 20; ++i) s.Drag(VIEW_TOP, AtAngle(sign * (0.3 + i * VEC_PI / 5.0), 2));
            s.Up(VIEW_TOP, AtAngle(sign * (0.3 + 4.0 * VEC_PI), 2));
            d.Play(s);
            t.Refresh();
            EXPECT_NEAR(t.AngleValue(), sign * (0.3 + 4.0 * VEC_PI), 1e-9);
            EXPECT_GT(std::fabs(t.AngleValue()), 2.0 * VEC_PI);
            // Back across the turn it reached: no jump there.
            d.Press(AtAngle(sign * 0.3, 2), AtAngle(sign * (0.3 + 3.6 * VEC_PI), 2));
            EXPECT_NEAR(t.AngleValue(), sign * (0.3 + 3.6 * VEC_PI), 1e-9);
        }
    }
}

TEST_F(AngleToolTest, StepSnappingRoundsTheArcToWholeSteps)
{
    // Step 1, "Radius" 2, "Scale" 0: the middle radius m is 1, so the arc equals the angle.
    struct Case {
        double arc, snapped;
    };
    const Case cases[] = {{2.5, 3.0},   {-2.5, -3.0}, {2.4, 2.0}, {0.3, 0.0},   {0.5, 1.0},
                          {-0.5, -1.0}, {-0.4, 0.0},  {1.0, 1.0}, {-1.6, -2.0}, {0.0, 0.0}};
    AngleToolOwnerObj owner;
    AngleTool& t = *owner.ToolP();
    owner.LinkStep(true, 1.0);
    static_cast<DblCell*>(t.TagValueAt(AngleTool::kRadius)->Value())->ValueM() = 2.0;
    for (const Case& c : cases) {
        double a = c.arc;
        EXPECT_TRUE(t.SnapAngle(a)) << c.arc;
        EXPECT_EQ(a, c.snapped) << c.arc;
    }
    // "Scale" 0.5: m = (2 - 1) / 2 + 1 = 1.5; the arc 1.5 x 1.1 = 1.65 snaps to 2, so 2 / 1.5.
    static_cast<DblCell*>(t.TagValueAt(AngleTool::kScale)->Value())->ValueM() = 0.5;
    double a = 1.1;
    EXPECT_TRUE(t.SnapAngle(a));
    EXPECT_NEAR(a, 2.0 / 1.5, 1e-15);
    int count = 0;
    static_cast<DblCell*>(t.TagValueAt(AngleTool::kAngle)->Value())->ValueM() = 1.1;
    EXPECT_TRUE(t.StepCount(count));
    EXPECT_EQ(count, 2);

    // Nothing to divide by, no step switch, or an arc past the 32-bit count: finite or unchanged,
    // never undefined (the sanitizer build checks the conversions).
    struct Degenerate {
        bool on;
        double step, radius, angle;
        bool snaps;
    };
    const Degenerate degenerate[] = {
        {true, 0.0, 2.0, 1.3, false},   {true, 1e-11, 2.0, 1.3, false}, {true, 1.0, 0.0, 1.3, false},
        {true, 1.0, 1e-11, 1.3, false}, {false, 1.0, 2.0, 1.3, false},  {true, -1.0, 2.0, 1.3, false},
        {true, 1e-9, 2.0, 1e300, true}, {true, 1.0, 2.0, -1e300, true}, {true, 1.0, 2.0, NAN, false},
    };
    static_cast<DblCell*>(t.TagValueAt(AngleTool::kScale)->Value())->ValueM() = 0.0;
    for (const Degenerate& c : degenerate) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " radius " << c.radius << " angle " << c.angle);
        owner.LinkStep(c.on, c.step);
        static_cast<DblCell*>(t.TagValueAt(AngleTool::kRadius)->Value())->ValueM() = c.radius;
        double v = c.angle;
        EXPECT_EQ(t.SnapAngle(v), c.snaps);
        if (c.snaps) {
            EXPECT_TRUE(std::isfinite(v));
        } else if (std::isfinite(c.angle)) {
            EXPECT_EQ(v, c.angle);
        }
        static_cast<DblCell*>(t.TagValueAt(AngleTool::kAngle)->Value())->ValueM() = c.angle;
        EXPECT_EQ(t.StepCount(count), c.snaps);
    }
}

TEST_F(AngleToolTest, ADraggedAngleSnapsAndPutsItsHandleAtTheMiddleRadius)
{
    for (ToolBranch b : kBranches) {
        for (int mode : {0, 2}) {
            SCOPED_TRACE(testing::Message() << NameOf(b) << " mode " << mode);
            Drive d(b, mode);
            AngleTool& t = d.Tool();
            d.owner->LinkStep(true, 1.0);
            d.Press(V3(0, 0, 0), V3(0, 0, 0));
            d.Press(V3(0, 0, 0), V3(2, 0, 0));
            // Mode 2 has "Scale" 0.5, so m = 1.5 and the arc 1.05 snaps to 1; else m = 1 and 0.7
            // snaps to 1. The move puts the handle at the middle radius.
            const double m = mode == 2 ? 1.5 : 1.0;
            d.Play(EventScript().Down(VIEW_TOP, V3(2, 0, 0)).Drag(VIEW_TOP, AtAngle(0.7, 3)));
            EXPECT_NEAR(t.AngleValue(), 1.0 / m, 1e-12);
            ExpectNear(t.m_angleHnd->m_pos, AtAngle(1.0 / m, m));
            // Dragged on to an arc of 2.6 at m: 3 steps.
            d.Play(EventScript().Drag(VIEW_TOP, AtAngle(2.6 / m, 3)));
            EXPECT_NEAR(t.AngleValue(), 3.0 / m, 1e-12);
            ExpectNear(t.m_angleHnd->m_pos, AtAngle(3.0 / m, m));
            // The refresh puts it on the arm at the radius.
            d.Play(EventScript().Up(VIEW_TOP, AtAngle(2.6 / m, 3)));
            t.Refresh();
            EXPECT_NEAR(t.AngleValue(), 3.0 / m, 1e-12);
            ExpectNear(t.m_angleHnd->m_pos, AtAngle(3.0 / m, 2));
            // The label shows the count at the handle, 14 pixels (0.14) off it, square to the arm
            // (recorded as the 3D text LightWave draws).
            d.scene.viewport.m_host = RecHost::LightWave;
            d.scene.viewport.m_calls.clear();
            t.DrawHelpers(d.scene.viewport, false, false);
            const std::vector<RecCall> texts = d.scene.viewport.Of(RecCall::Text);
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].text, "s 3");
            EXPECT_EQ(texts[0].brush, 1);
            ExpectNear(texts[0].a, AtAngle(3.0 / m, 2) + AtAngle(3.0 / m + VEC_PI / 2.0, 0.14), 1e-9);
        }
    }
}

TEST_F(AngleToolTest, NoStepOrNoRadiusLeavesEveryValueFinite)
{
    struct Case {
        double step;
        bool zeroRadius;
    };
    const Case cases[] = {{0.0, false}, {1.0, true}, {0.0, true}};
    for (ToolBranch b : kBranches) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << NameOf(b) << " step " << c.step << " zero radius " << c.zeroRadius);
            Drive d(b, 2);
            AngleTool& t = d.Tool();
            d.owner->LinkStep(true, c.step);
            d.Draw(V3(0, 0, 0), V3(2, 0, 0), AtAngle(0.7, 2));
            if (c.zeroRadius) {
                // An owner sets the radius from a panel.
                t.ChangeRadius(0.0);
                t.Refresh();
                EXPECT_EQ(t.RadiusValue(), 0.0);
            }
            d.Press(t.m_angleHnd->m_pos, AtAngle(1.9, 2));
            // With no radius the press lies on the centre, where no angle is defined.
            if (!c.zeroRadius) {
                EXPECT_NEAR(t.AngleValue(), 1.9, 1e-12);
            }
            const double values[] = {t.RadiusValue(), t.AngleValue(), t.AngleSegValue(), t.ScaleValue()};
            for (double v : values) EXPECT_TRUE(std::isfinite(v));
            const Hnd* all[] = {t.m_centreHnd.Obj(), t.m_radiusHnd.Obj(), t.m_angleHnd.Obj(), t.m_scaleHnd.Obj()};
            for (const Hnd* h : all) {
                ASSERT_NE(h, nullptr);
                EXPECT_TRUE(IsFinite(h->m_pos));
            }
            // No count label without a step to count.
            d.scene.viewport.m_host = RecHost::LightWave;
            d.scene.viewport.m_calls.clear();
            t.DrawHelpers(d.scene.viewport, false, false);
            EXPECT_EQ(d.scene.viewport.Count(RecCall::Text), 0);
        }
    }
}

TEST_F(AngleToolTest, ALinkedCountTiesTheAngleToItsSegments)
{
    for (ToolBranch b : kBranches) {
        SCOPED_TRACE(NameOf(b));
        Drive d(b);
        AngleTool& t = d.Tool();
        Tag* count = d.owner->TagValueAt(d.owner->FindTag("Count"));
        const int links = count->LinkCount();
        d.owner->LinkCount(5);
        EXPECT_EQ(count->LinkCount(), links + 1);
        EXPECT_TRUE(t.HasSegRule());
        d.Draw(V3(0, 0, 0), V3(2, 0, 0), AtAngle(1.0, 2));

        // Either value typed gives the other: 1.2 / 4 and 4 x 0.5.
        d.Type(AngleTool::kAngle, 1.2);
        EXPECT_EQ(t.AngleSegValue(), 0.3);
        const CsHnd* seg = t.m_segHnd.Obj();
        ASSERT_NE(seg, nullptr);
        EXPECT_EQ(seg->m_priority, 2);
        EXPECT_EQ(seg->GetCsHndType(), 0);
        EXPECT_TRUE(seg->m_enabled);
        EXPECT_TRUE(InList(t, seg));
        const RayUcsConstr* sc = dynamic_cast<const RayUcsConstr*>(seg->m_constr.Obj());
        ASSERT_NE(sc, nullptr);
        EXPECT_EQ(sc->m_hnd.Obj(), t.m_centreHnd.Obj());
        // The segment handle marks the end of the first segment.
        ExpectNear(seg->m_pos, AtAngle(0.3, 2));
        ExpectNear(t.m_angleHnd->m_pos, AtAngle(1.2, 2));
        d.Type(AngleTool::kAngleSeg, 0.5);
        EXPECT_EQ(t.AngleValue(), 2.0);
        ExpectNear(t.m_angleHnd->m_pos, AtAngle(2.0, 2));
        ExpectNear(seg->m_pos, AtAngle(0.5, 2));

        // Dragging the segment handle turns the whole angle with it.
        d.Press(seg->m_pos, AtAngle(0.4, 3));
        EXPECT_NEAR(t.AngleSegValue(), 0.4, 1e-12);
        EXPECT_NEAR(t.AngleValue(), 1.6, 1e-12);
        ExpectNear(t.m_angleHnd->m_pos, AtAngle(1.6, 2));
        ExpectNear(seg->m_pos, AtAngle(0.4, 2));
        // And the angle handle the segments.
        d.Press(t.m_angleHnd->m_pos, AtAngle(2.4, 2));
        EXPECT_NEAR(t.AngleValue(), 2.4, 1e-12);
        EXPECT_NEAR(t.AngleSegValue(), 0.6, 1e-12);
        ExpectNear(seg->m_pos, AtAngle(0.6, 2));

        // A count below 2 disables the segment handle at its next refresh; the angle stays.
        *count->IntM() = 1;
        d.Type(AngleTool::kAngleSeg, 0.1);
        EXPECT_FALSE(t.HasSegRule());
        EXPECT_FALSE(seg->m_enabled);
        EXPECT_NEAR(t.AngleValue(), 2.4, 1e-12);
        *count->IntM() = 3;
        d.Type(AngleTool::kAngle, 1.0);
        EXPECT_TRUE(seg->m_enabled);
        EXPECT_EQ(t.AngleSegValue(), 0.5);

        // Linked elsewhere, the tool leaves the count's links: the step switch holds no count.
        t.SetSegCount(*d.owner->TagValueAt(d.owner->FindTag("Step")));
        EXPECT_EQ(count->LinkCount(), links);
        EXPECT_FALSE(t.HasSegRule());
        d.Type(AngleTool::kAngleSeg, 0.2);
        EXPECT_FALSE(seg->m_enabled);
        EXPECT_EQ(t.AngleValue(), 1.0);
    }
}

TEST_F(AngleToolTest, TheScaleHandleSlidesAlongTheRadiusArmWithinItsLength)
{
    for (ToolBranch b : kBranches) {
        SCOPED_TRACE(NameOf(b));
        Drive d(b, AngleTool::kModeScale);
        AngleTool& t = d.Tool();
        d.Draw(V3(0, 0, 0), V3(2, 0, 0), AtAngle(1.0, 2));
        const CsHnd* scale = t.m_scaleHnd.Obj();
        ASSERT_NE(scale, nullptr);
        struct Case {
            double typed, kept;
        };
        const Case cases[] = {{0.25, 0.25}, {1.5, 1.0}, {-0.25, 0.0}, {1.0, 1.0}, {NAN, 0.0}};
        for (const Case& c : cases) {
            d.Type(AngleTool::kScale, c.typed);
            EXPECT_EQ(t.ScaleValue(), c.kept) << c.typed;
            ExpectNear(scale->m_pos, V3(2 * c.kept, 0, 0));
        }
        // Dragged off the arm, it comes back to its foot on the arm.
        d.Type(AngleTool::kScale, 0.25);
        d.Press(scale->m_pos, V3(1.5, 0, 0.7));
        EXPECT_NEAR(t.ScaleValue(), 0.75, 1e-12);
        ExpectNear(scale->m_pos, V3(1.5, 0, 0));
        // A longer radius arm keeps the fraction.
        d.Press(t.m_radiusHnd->m_pos, V3(4, 0, 0));
        EXPECT_NEAR(t.ScaleValue(), 0.75, 1e-12);
        ExpectNear(scale->m_pos, V3(3, 0, 0));
        // So does an owner's radius.
        t.ChangeRadius(1.0);
        t.Refresh();
        EXPECT_NEAR(t.ScaleValue(), 0.75, 1e-12);
        ExpectNear(scale->m_pos, V3(0.75, 0, 0));
    }
}

TEST_F(AngleToolTest, RefreshesPlaceHandlesWithTheStoredFrame)
{
    for (ToolBranch b : kBranches) {
        SCOPED_TRACE(NameOf(b));
        Drive d(b);
        AngleTool& t = d.Tool();
        d.owner->LinkCount(3);
        d.Draw(V3(1, 0, 1), V3(3, 0, 1), V3(1, 0, 3));
        EXPECT_NEAR(t.AngleValue(), VEC_PI / 2.0, 1e-12);
        // An owner's radius: both arms follow.
        t.ChangeRadius(3.0);
        t.Refresh();
        EXPECT_EQ(t.RadiusValue(), 3.0);
        ExpectNear(t.m_radiusHnd->m_pos, V3(4, 0, 1));
        ExpectNear(t.m_angleHnd->m_pos, V3(1, 0, 4));
        ExpectNear(t.m_segHnd->m_pos, V3(1, 0, 1) + AtAngle(VEC_PI / 4.0, 3));

        // A new ray not yet taken into the frame: this refresh still places by the stored frame,
        // the next one by the new.
        BRay<double> ray = t.ToolRay();
        ray.direction = V3(0, 1, 0);
        t.SetToolRayDirt(ray);
        t.ChangeRadius(2.0);
        t.Refresh();
        ExpectNear(t.m_radiusHnd->m_pos, V3(3, 0, 1));
        t.ChangeRadius(2.0);
        t.Refresh();
        CSys<double> f;
        ASSERT_TRUE(t.CalcToolCSys(f));
        ExpectNear(t.m_radiusHnd->m_pos, f.origin + f.I * 2.0);
        EXPECT_GT((t.m_radiusHnd->m_pos - V3(3, 0, 1)).Length(), 1.0);

        // Without a stored frame the arms take the radius handle's place, unturned.
        const V3 r = t.m_radiusHnd->m_pos;
        t.m_toolCSys.ResetObj();
        d.Type(AngleTool::kAngle, 1.0);
        ExpectNear(t.m_angleHnd->m_pos, r);
        ExpectNear(t.m_segHnd->m_pos, r);
        EXPECT_EQ(t.AngleSegValue(), 0.5);
    }
}

TEST_F(AngleToolTest, GuidesDrawTheArmsTheLabelAndTheMarksByTheFlags)
{
    Drive d(ToolBranch::LightWave);
    AngleTool& t = d.Tool();
    RecViewport& v = d.scene.viewport;
    // No work UCS: nothing.
    t.DrawHelpers(v, true, true);
    EXPECT_TRUE(v.m_calls.empty());

    d.Draw(V3(0, 0, 0), V3(2, 0, 0), AtAngle(1.0, 2));
    v.m_calls.clear();
    t.DrawHelpers(v, false, false);
    const std::vector<RecCall> lines = v.Of(RecCall::Line);
    ASSERT_EQ(lines.size(), 2u);
    ExpectNear(lines[0].a, V3(0, 0, 0));
    ExpectNear(lines[0].b, V3(2, 0, 0));
    EXPECT_EQ(lines[0].brush, 1);
    ExpectNear(lines[1].b, t.m_angleHnd->m_pos);
    EXPECT_EQ(lines[1].brush, 0);
    EXPECT_EQ(v.m_calls.size(), 2u);
    // Each flag adds its mark: the radius's length label, the angle's arc.
    v.m_calls.clear();
    t.DrawHelpers(v, true, false);
    const size_t withDistance = v.m_calls.size();
    EXPECT_GT(withDistance, 2u);
    v.m_calls.clear();
    t.DrawHelpers(v, false, true);
    EXPECT_GT(v.m_calls.size(), 2u);

    // A negative angle puts the label on the other side of the arm.
    d.owner->LinkStep(true, 1.0);
    d.Type(AngleTool::kAngle, -3.0);
    v.m_calls.clear();
    t.DrawHelpers(v, false, false);
    const std::vector<RecCall> texts = v.Of(RecCall::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "s -3");
    ExpectNear(texts[0].a, AtAngle(-3.0, 2) + AtAngle(-3.0 - VEC_PI / 2.0, 0.14));

    // The work plane seen edge-on: only the label.
    v.SetOrtho(VIEW_FRONT, 0.01, BBox2D<double, false>());
    v.m_calls.clear();
    t.DrawHelpers(v, true, true);
    EXPECT_EQ(v.Count(RecCall::Line), 0);
    EXPECT_EQ(v.Of(RecCall::Text).size(), 1u);
}

TEST_F(AngleToolTest, SeededScriptsKeepTheAngleSound)
{
    // Seeded sequences of drags of every handle, typed values (zero, negative and past a turn among
    // them), count and step changes and owner radii; the invariants after each step.
    for (ToolBranch b : kBranches) {
        for (int mode : {0, 2}) {
            SCOPED_TRACE(testing::Message() << NameOf(b) << " mode " << mode);
            std::mt19937 rng(20261228u + unsigned(mode) * 7u + unsigned(b) * 131u);
            auto coord = [&rng] { return double(int(rng() % 21) - 10) * 0.5; };
            auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
            Drive d(b, mode);
            AngleTool& t = d.Tool();
            d.owner->LinkCount(pick(4) + 1);
            d.Draw(V3(0, 0, 0), V3(coord() + 6.0, 0, coord()), V3(coord(), 0, coord() + 6.0));
            ExpectInvariants(t);
            for (int step = 0; step < 60; ++step) {
                SCOPED_TRACE(step);
                const Hnd* handles[] = {t.m_centreHnd.Obj(), t.m_radiusHnd.Obj(), t.m_angleHnd.Obj(),
                                        t.m_scaleHnd.Obj(), t.m_segHnd.Obj()};
                const Hnd* h = handles[pick(5)];
                const double typed[] = {0.0, -1.5, 0.25, 1.0, 3.5, 7.5};
                switch (pick(8)) {
                    case 0:
                    case 1:
                    case 2:
                        if (h && h->m_enabled) d.Press(h->m_pos, V3(coord(), 0, coord()));
                        break;
                    case 3: {
                        // "Radius" comes from owners through ChangeRadius (below).
                        const int tags[] = {AngleTool::kAngle, AngleTool::kAngleSeg, AngleTool::kScale};
                        d.Type(tags[pick(3)], typed[pick(6)]);
                        break;
                    }
                    case 4:
                        *d.owner->TagValueAt(d.owner->FindTag("Count"))->IntM() = pick(6);
                        d.Type(AngleTool::kAngleSeg, typed[pick(6)]);
                        break;
                    case 5:
                        d.owner->LinkStep(pick(2) != 0, typed[pick(6)]);
                        break;
                    case 6:
                        t.ChangeRadius(typed[pick(6)]);
                        t.Refresh();
                        break;
                    default:
                        d.Play(EventScript().Click(VIEW_TOP, V3(coord(), 0, coord())));
                        t.Refresh();
                        break;
                }
                ExpectInvariants(t);
                if (HasFailure()) return;
            }
        }
    }
}
