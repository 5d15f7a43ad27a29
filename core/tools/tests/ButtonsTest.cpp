/*
 * Checks the button strip of a tool: where groups and buttons lie, what they draw, and how
 * presses, drags and hovers affect the tags behind them. The fixture's view has one world unit per
 * pixel, so expected boxes read directly in pixels. A press travels from the strip to a group and
 * on to a button, which acts on its tag at once; all three then stay pressed until the release.
 * Some tests call a button directly with a group box of their own, leaving the strip out.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/cell/values/IntCell.h"
#include "core/options/GlobalOpt.h"
#include "core/tools/BTool.h"
#include "core/tools/Buttons.h"
#include "core/tools/tests/ScreenBox.h"
#include "testing/scene/SceneFixtures.h"

namespace {

// A tool with an optional own box in the viewport's plane.
class BoxTool : public BTool {
public:
    bool IsPhased() const override { return true; }
    bool CalcToolCSys(CSys<double>&) const override { return false; }
    bool CalcVptBoxDefer(BBox2D<double, false>& out, const Viewport&) const override
    {
        if (!m_hasBox) return false;
        out = m_box;
        return true;
    }
    bool m_hasBox = false;
    BBox2D<double, false> m_box;
};

Tag* GlobalItem(int position)
{
    // The tag belongs to the shared global options, so a value written through it is seen beyond
    // the calling test's own objects. Null comes back when the global item is no HCell.
    HCell* global = dynamic_cast<HCell*>(g_opt.Obj()->Item(Opt::kGlobal));
    return global ? global->TagValueAt(position) : nullptr;
}

// The frames drawn (LightWave draws them as world lines, four per frame) as view-plane boxes,
// with their brushes.
struct Frame {
    BBox2D<double, false> box;
    int brush;
};

std::vector<Frame> Frames(const RecViewport& v)
{
    std::vector<Frame> out;
    // Four lines make one frame; the start of the first and the end of the second are opposite
    // corners. The bound adds 3 to k because size() - 3 would wrap around for fewer than three
    // lines. An incomplete last group is dropped.
    const std::vector<RecCall> lines = v.Of(RecCall::Line);
    for (size_t k = 0; k + 3 < lines.size(); k += 4) {
        Vec2<double> a, c;
        v.m_view.CalcPntWorldToCs(a, lines[k].a);
        v.m_view.CalcPntWorldToCs(c, lines[k + 1].b);
        out.push_back({Box(a.x, a.y, c.x, c.y), lines[k].brush});
    }
    return out;
}

// A top view, one world unit per pixel, the visible area (-500, -500) to (500, 500); the corner
// group then spans x 420 to 500, y -500 to -460 for two cells in one row.
class ButtonsTest : public ::testing::Test {
protected:
    ButtonsTest()
    {
        m_view.SetOrtho(VIEW_TOP, 1.0, Box(-500, -500, 500, 500));
        m_ev.viewport = &m_view;
        m_flag = m_data.AddValueTag("Flag", new IntCell(0));
        m_count = m_data.AddValueTag("Count", new IntCell(1));
    }

    ButGroup& Corner() { return *m_tool.m_buttons.m_cornGroup.Obj(); }

    int Down(double x, double y)
    {
        m_ev.type = MOUSE_DOWN;
        // Both points are set, as a button tests the down point for its hit. A hit stays pressed
        // until MouseUp, so tests release before the next press.
        m_ev.vptPnt = m_ev.vptDownPnt = Vec2<double>(x, y);
        return m_tool.m_buttons.MouseDown(m_ev);
    }
    int Hover(double x, double y)
    {
        m_ev.type = MOUSE_HOVER;
        m_ev.vptPnt = Vec2<double>(x, y);
        return m_tool.m_buttons.MouseHover(m_ev);
    }

    OptionsReset m_opts;
    RecViewport m_view{RecHost::LightWave};
    RecEvent m_ev;
    HCell m_data;
    Tag* m_flag;
    Tag* m_count;
    BoxTool m_tool;
};

TEST_F(ButtonsTest, TwoCellsGiveAGroupOfTwoCellsWithFramesInsideByTheGap)
{
    // Columns 1 and 2 are used and column 0 is empty, yet the group is only 80 wide: it spans from
    // the lowest used cell to the highest. Each cell is 40 wide with a gap of 2 on each side, so
    // the second frame starts at 40 + 2.
    Corner().AddBut(new BoolBut("A", *m_flag, Vec2<int>(1, 0)));
    Corner().AddBut(new BoolBut("B", *m_flag, Vec2<int>(2, 0)));
    BBox2D<double, false> g;
    ASSERT_TRUE(Corner().CalcVptBox(g, m_view, m_tool.m_buttons.m_owner));
    EXPECT_DOUBLE_EQ(g.max.x - g.min.x, 80.0);
    EXPECT_DOUBLE_EQ(g.max.y - g.min.y, 40.0);
    // Anchor 1, pivot 1: the group's (max x, min y) on the visible area's.
    EXPECT_DOUBLE_EQ(g.max.x, 500.0);
    EXPECT_DOUBLE_EQ(g.min.y, -500.0);
    BBox2D<double, false> b;
    ASSERT_TRUE(Corner()[0]->CalcBox(b, g, 1.0));
    EXPECT_DOUBLE_EQ(b.min.x, g.min.x + 2.0);
    EXPECT_DOUBLE_EQ(b.min.y, g.min.y + 2.0);
    EXPECT_DOUBLE_EQ(b.max.x, g.min.x + 38.0);
    EXPECT_DOUBLE_EQ(b.max.y, g.min.y + 38.0);
    ASSERT_TRUE(Corner()[1]->CalcBox(b, g, 1.0));
    EXPECT_DOUBLE_EQ(b.min.x, g.min.x + 42.0);
    EXPECT_DOUBLE_EQ(b.max.x, g.max.x - 2.0);
}

TEST_F(ButtonsTest, HiddenButtonIsNeitherDrawnNorCounted)
{
    Corner().AddBut(new BoolBut("A", *m_flag, Vec2<int>(1, 0)));
    But* hidden = Corner().AddBut(new BoolBut("B", *m_flag, Vec2<int>(2, 0)));
    // A hidden button drops out of the group's extent too, so the width falls from 80 to 40
    // instead of leaving an empty cell.
    hidden->m_shown = false;
    BBox2D<double, false> g, b;
    ASSERT_TRUE(Corner().CalcVptBox(g, m_view, m_tool.m_buttons.m_owner));
    EXPECT_DOUBLE_EQ(g.max.x - g.min.x, 40.0);
    EXPECT_FALSE(hidden->CalcBox(b, g, 1.0));
    m_tool.m_buttons.Draw(m_view);
    EXPECT_EQ(Frames(m_view).size(), 1u);
    EXPECT_EQ(m_view.Count(RecCall::Text), 1);
    EXPECT_EQ(m_view.Of(RecCall::Text)[0].text, "A");
}

TEST_F(ButtonsTest, PressOnTheFrameLineHitsAndTheHoverGrowsOnlyTheDrawnFrame)
{
    // The button spans x 462 to 498, y -498 to -462.
    Corner().AddBut(new BoolBut("Clone", *m_flag, Vec2<int>(0, 0)));
    // The hit box includes its edges: 461.99 misses, while 462.0 and the corner (498, -462) hit.
    // Each hit toggles the flag on the press, first to 1 and then back to 0.
    EXPECT_EQ(Down(461.99, -480), 0);
    EXPECT_EQ(m_flag->Int(), 0);
    m_flag->Refresh();
    EXPECT_EQ(Down(462.0, -480), BUT_ANSWER_DOWN);
    EXPECT_EQ(m_flag->Int(), 1);
    EXPECT_TRUE(m_flag->IsDirty());
    EXPECT_EQ(m_tool.m_buttons.MouseUp(m_ev), BUT_ANSWER_UP);
    EXPECT_EQ(Down(498.0, -462.0), BUT_ANSWER_DOWN);
    EXPECT_EQ(m_flag->Int(), 0);
    m_tool.m_buttons.MouseUp(m_ev);

    EXPECT_EQ(Hover(462.0, -462.0), BUT_ANSWER_HOVER);
    EXPECT_TRUE(Corner()[0]->m_hovered);
    // Hovering pushes the drawn frame out by 2.1 on each side, to x 459.9 and 500.1, while the hit
    // box keeps its size. A hover at 461 therefore lies inside the drawn frame and still misses.
    m_tool.m_buttons.Draw(m_view);
    std::vector<Frame> f = Frames(m_view);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_NEAR(f[0].box.min.x, 462.0 - 2.1, 1e-9);
    EXPECT_NEAR(f[0].box.min.y, -498.0 - 2.1, 1e-9);
    EXPECT_NEAR(f[0].box.max.x, 498.0 + 2.1, 1e-9);
    EXPECT_NEAR(f[0].box.max.y, -462.0 + 2.1, 1e-9);
    EXPECT_EQ(f[0].brush, BRUSH_GREY);
    // Inside the drawn frame but outside the hit box: no hover, the flags are rebuilt.
    EXPECT_EQ(Hover(461.0, -480.0), 0);
    EXPECT_FALSE(Corner()[0]->m_hovered);
    m_view.m_calls.clear();
    m_tool.m_buttons.Draw(m_view);
    f = Frames(m_view);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_DOUBLE_EQ(f[0].box.min.x, 462.0);
}

TEST_F(ButtonsTest, StateBrushesAndTextAtTheCentre)
{
    Corner().AddBut(new ChoiceBut("Node", *m_flag, 0, Vec2<int>(0, 0)));
    Corner().AddBut(new ChoiceBut("Mesh", *m_flag, 1, Vec2<int>(1, 0)));
    m_tool.m_buttons.Draw(m_view);
    const std::vector<Frame> f = Frames(m_view);
    ASSERT_EQ(f.size(), 2u);
    // The flag is 0, so only the button standing for 0 is lit. Its cell runs from x 420 to 460 and
    // y -500 to -460, which puts its text at (440, -480).
    EXPECT_EQ(f[0].brush, BRUSH_WHITE);
    EXPECT_EQ(f[1].brush, BRUSH_GREY);
    const std::vector<RecCall> t = m_view.Of(RecCall::Text);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, "Node");
    Vec2<double> c;
    m_view.m_view.CalcPntWorldToCs(c, t[0].a);
    EXPECT_DOUBLE_EQ(c.x, 440.0);
    EXPECT_DOUBLE_EQ(c.y, -480.0);
    // A choice already set answers the press and stays.
    m_flag->Refresh();
    // The press is answered although the tag already holds this value; nothing is written, so the
    // tag does not turn dirty.
    EXPECT_EQ(Down(440, -480), BUT_ANSWER_DOWN);
    EXPECT_EQ(m_flag->Int(), 0);
    EXPECT_FALSE(m_flag->IsDirty());
    m_tool.m_buttons.MouseUp(m_ev);
    EXPECT_EQ(Down(480, -480), BUT_ANSWER_DOWN);
    EXPECT_EQ(m_flag->Int(), 1);
}

TEST_F(ButtonsTest, CountersStopAtTheirLimitsAndTheMinusClearsTheCompanion)
{
    SSlave<Tag> clone;
    clone = m_flag;
    Corner().AddBut(new DecrBut("-", *m_count, clone, 1, Vec2<int>(0, 0)));
    Corner().AddBut(new IncrBut("+", *m_count, 2147483647, Vec2<int>(1, 0)));
    struct Case {
        int count, flag;
        double x;
        int countAfter, flagAfter;
    };
    // The cells run from x 420 to 460 and 460 to 500, so 440 presses the minus and 480 the plus. A
    // press changes at most one of the two tags: from 3 the minus only counts down to 2, and from
    // 1 it only clears the flag.
    const Case cases[] = {
        {3, 1, 440, 2, 1},                    // "-" above its minimum
        {1, 1, 440, 1, 0},                    // "-" at its minimum clears the toggle
        {2147483646, 1, 480, 2147483647, 1},  // "+" up to its maximum
        {2147483647, 1, 480, 2147483647, 1},  // and no further
    };
    for (const Case& c : cases) {
        *m_count->IntM() = c.count;
        *m_flag->IntM() = c.flag;
        EXPECT_EQ(Down(c.x, -480), BUT_ANSWER_DOWN) << c.count;
        EXPECT_EQ(m_count->Int(), c.countAfter) << c.count;
        EXPECT_EQ(m_flag->Int(), c.flagAfter) << c.count;
        m_tool.m_buttons.MouseUp(m_ev);
    }
    // Without the companion the minimum holds.
    DecrBut alone("-", *m_count, SSlave<Tag>(), 1, Vec2<int>(0, 0));
    *m_count->IntM() = 1;
    m_ev.vptDownPnt = Vec2<double>(20, 20);
    EXPECT_TRUE(alone.MouseDown(m_ev, Box(0, 0, 40, 40)));
    EXPECT_EQ(m_count->Int(), 1);
}

TEST_F(ButtonsTest, AxisButtonNamesTheStoredAxisInViewsAlongIt)
{
    *m_flag->IntM() = PAXIS_Y;
    PAxisBut* p = static_cast<PAxisBut*>(Corner().AddBut(new PAxisBut(*m_flag, Vec2<int>(0, 0))));
    // The axis repeats every three views: PAXIS_Y belongs to views 1 and 4, so both show Top and
    // are lit. In the other four the label is Set, as a click there would store a different axis.
    const char* const expected[6] = {"Set", "Top", "Set", "Set", "Top", "Set"};
    for (int t = 0; t < 6; ++t) {
        m_view.SetOrtho(t, 1.0, Box(-500, -500, 500, 500));
        m_view.m_calls.clear();
        m_tool.m_buttons.Draw(m_view);
        const std::vector<RecCall> texts = m_view.Of(RecCall::Text);
        ASSERT_EQ(texts.size(), 1u) << t;
        EXPECT_EQ(texts[0].text, expected[t]) << t;
        EXPECT_EQ(Frames(m_view)[0].brush, t % 3 == 1 ? BRUSH_WHITE : BRUSH_GREY) << t;
    }
    // No stored axis (-1) is the axis of no view.
    *m_flag->IntM() = -1;
    m_view.SetOrtho(VIEW_RIGHT, 1.0, Box(-500, -500, 500, 500));
    m_view.m_calls.clear();
    m_tool.m_buttons.Draw(m_view);
    EXPECT_EQ(m_view.Of(RecCall::Text)[0].text, "Set");
    EXPECT_FALSE(p->CalcState());

    // A click in the Right view stores the Right axis.
    *m_flag->IntM() = PAXIS_Y;
    EXPECT_EQ(Down(480, -480), BUT_ANSWER_DOWN);
    EXPECT_EQ(m_flag->Int(), PAXIS_X);
    m_tool.m_buttons.MouseUp(m_ev);

    // Perspective: not drawn, the click is ignored.
    *m_flag->IntM() = PAXIS_Y;
    m_view.SetPersp(Vec3<double>(0, 0, 100), 1.0, Box(-500, -500, 500, 500));
    m_view.m_calls.clear();
    m_tool.m_buttons.Draw(m_view);
    EXPECT_TRUE(m_view.m_calls.empty());
    EXPECT_EQ(Down(480, -480), 0);
    EXPECT_EQ(m_flag->Int(), PAXIS_Y);
}

TEST_F(ButtonsTest, DragAfterAPressIsSwallowedUntilTheRelease)
{
    Corner().AddBut(new BoolBut("Clone", *m_flag, Vec2<int>(0, 0)));
    EXPECT_EQ(m_tool.m_buttons.MouseMove(m_ev), 0);
    ASSERT_EQ(Down(480, -480), BUT_ANSWER_DOWN);
    EXPECT_TRUE(m_tool.m_buttons.m_pressed && Corner().m_pressed && Corner()[0]->m_pressed);
    for (int k = 0; k < 3; ++k) {
        // The pointer goes to (0, 0), (100, 0) and (200, 0), far from the button. The strip still
        // answers these moves, because what counts is the press it holds and not where the pointer
        // is.
        m_ev.vptPnt = Vec2<double>(100.0 * k, 0);
        EXPECT_EQ(m_tool.m_buttons.MouseMove(m_ev), BUT_ANSWER_MOVE);
    }
    EXPECT_EQ(m_tool.m_buttons.MouseUp(m_ev), BUT_ANSWER_UP);
    EXPECT_FALSE(m_tool.m_buttons.m_pressed || Corner().m_pressed || Corner()[0]->m_pressed);
    EXPECT_EQ(m_tool.m_buttons.MouseMove(m_ev), 0);
    EXPECT_EQ(m_tool.m_buttons.MouseUp(m_ev), 0);
}

TEST(ButtonsCorner, HangsAtAnchor1Pivot1WithTheCornerOffset)
{
    OptionsReset opts;
    // Set before the tool is built, because the corner group already carries the offset once the
    // tool's constructor has finished.
    dynamic_cast<Vec2ICell*>(GlobalItem(GlobalOpt::kButtonCornOffset)->Value())->ValueM() = Vec2<int>(-10, 20);
    BoxTool tool;
    ASSERT_EQ(tool.m_buttons.m_groups.Count(), 1);
    const ButGroup* g = tool.m_buttons.m_cornGroup.Obj();
    ASSERT_EQ(g, tool.m_buttons.m_groups[0]);
    EXPECT_EQ(g->m_kind, BUTGRP_VIEWPORT);
    EXPECT_EQ(g->m_anchor, CAGE9_RB);
    EXPECT_EQ(g->m_pivot, CAGE9_RB);
    EXPECT_EQ(g->m_offset, Vec2<int>(-10, 20));
    EXPECT_EQ(tool.m_buttons.m_owner.Obj(), &tool);

    // The offset is in pixels.
    RecViewport v;
    // At 0.5 units per pixel the offset (-10, 20) becomes -5 and 10: the right edge lands on 95,
    // the lower edge on -90, and the 40-pixel cell is 20 units high.
    v.SetOrtho(VIEW_TOP, 0.5, Box(-100, -100, 100, 100));
    HCell data;
    Tag* flag = data.AddValueTag("Flag", new IntCell(0));
    tool.m_buttons.m_cornGroup->AddBut(new BoolBut("A", *flag, Vec2<int>(0, 0)));
    BBox2D<double, false> box;
    ASSERT_TRUE(tool.m_buttons.m_cornGroup->CalcVptBox(box, v, tool.m_buttons.m_owner));
    EXPECT_DOUBLE_EQ(box.max.x, 100.0 - 5.0);
    EXPECT_DOUBLE_EQ(box.min.y, -100.0 + 10.0);
    EXPECT_DOUBLE_EQ(box.max.y - box.min.y, 20.0);
}

TEST_F(ButtonsTest, ButtonsDisabledMakesEverythingInert)
{
    Corner().AddBut(new BoolBut("Clone", *m_flag, Vec2<int>(0, 0)));
    ASSERT_EQ(Down(480, -480), BUT_ANSWER_DOWN);
    *GlobalItem(GlobalOpt::kButtonsEnabled)->IntM() = 0;
    // The option goes off in the middle of a press, and even the release is then unanswered. The
    // flag keeps the 1 from the earlier press, as the later one does nothing.
    EXPECT_EQ(m_tool.m_buttons.MouseMove(m_ev), 0);
    EXPECT_EQ(m_tool.m_buttons.MouseUp(m_ev), 0);
    EXPECT_EQ(Hover(480, -480), 0);
    EXPECT_EQ(Down(480, -480), 0);
    EXPECT_EQ(m_flag->Int(), 1);
    m_tool.m_buttons.Draw(m_view);
    EXPECT_TRUE(m_view.m_calls.empty());
}

TEST_F(ButtonsTest, ButtonWhoseTagIsGoneReactsChangesNothingAndShowsOff)
{
    HCell* gone = new HCell();
    Tag* t = gone->AddValueTag("Gone", new IntCell(0));
    Corner().AddBut(new BoolBut("Clone", *t, Vec2<int>(0, 0)));
    // Deleting the cell destroys its tag while the button still refers to it. The button stays in
    // the strip, takes the press and is drawn unlit.
    delete gone;
    EXPECT_EQ(Down(480, -480), BUT_ANSWER_DOWN);
    EXPECT_FALSE(Corner()[0]->CalcState());
    m_tool.m_buttons.Draw(m_view);
    ASSERT_EQ(Frames(m_view).size(), 1u);
    EXPECT_EQ(Frames(m_view)[0].brush, BRUSH_GREY);
}

TEST_F(ButtonsTest, ToolAndParentGroupsNeedTheirBoxes)
{
    ButGroup* below = m_tool.m_buttons.AddGrpM(BUTGRP_TOOL, CAGE9_B, CAGE9_T, Vec2<int>(0, -30));
    ButGroup* parent = m_tool.m_buttons.AddGrpM(BUTGRP_PARENT, CAGE9_B, CAGE9_T, Vec2<int>(0, -30));
    ASSERT_TRUE(below && parent);
    below->AddBut(new BoolBut("T", *m_flag, Vec2<int>(0, 0)));
    parent->AddBut(new BoolBut("P", *m_flag, Vec2<int>(0, 0)));
    BBox2D<double, false> g;
    // The tool has no box yet and lives in no tag, so neither group can be placed. Once the box is
    // supplied, the press further down can reach only the first group.
    EXPECT_FALSE(below->CalcVptBox(g, m_view, m_tool.m_buttons.m_owner));
    // Without a parent choice the kind-2 group is neither drawn nor hit.
    EXPECT_FALSE(parent->CalcVptBox(g, m_view, m_tool.m_buttons.m_owner));
    m_tool.m_buttons.Draw(m_view);
    EXPECT_TRUE(m_view.m_calls.empty());

    // Centred 30 px below the tool's box.
    m_tool.m_hasBox = true;
    // The group's top centre hangs at the box's bottom centre (0, 0), moved 30 down: y runs from
    // -30 to -70 and x from -20 to 20, one 40-pixel cell.
    m_tool.m_box = Box(-50, 0, 50, 100);
    ASSERT_TRUE(below->CalcVptBox(g, m_view, m_tool.m_buttons.m_owner));
    EXPECT_DOUBLE_EQ(g.min.x, -20.0);
    EXPECT_DOUBLE_EQ(g.max.x, 20.0);
    EXPECT_DOUBLE_EQ(g.max.y, -30.0);
    EXPECT_DOUBLE_EQ(g.min.y, -70.0);
    EXPECT_EQ(Down(0, -50), BUT_ANSWER_DOWN);
    EXPECT_EQ(m_flag->Int(), 1);
}

}  // namespace

namespace {

enum ButKind { kChoice, kBool, kIncr, kDecr };

// A button of the kind over tag: a choice standing for 2, an increment up to the largest integer,
// a decrement down to 1 switching off companion (which may be empty).
But* MakeBut(ButKind kind, Tag& tag, const SSlave<Tag>& companion)
{
    // The callers put the new button into an SObject. Only the decrement uses companion; the
    // return after the switch covers a value outside the four kinds.
    switch (kind) {
        case kChoice:
            return new ChoiceBut("C", tag, 2, Vec2<int>(0, 0));
        case kBool:
            return new BoolBut("B", tag, Vec2<int>(0, 0));
        case kIncr:
            return new IncrBut("+", tag, 2147483647, Vec2<int>(0, 0));
        case kDecr:
            return new DecrBut("-", tag, companion, 1, Vec2<int>(0, 0));
    }
    return nullptr;
}

}  // namespace

TEST_F(ButtonsTest, AtTheirLimitsButtonsAnswerTheHitAndWriteAndDirtyNothing)
{
    struct Case {
        const char* what;
        ButKind kind;
        int count;
        bool companion;
        bool lit;
        int flagAfter;  // the companion's value after the press (it starts at 1)
    };
    const Case cases[] = {
        {"choice on its own value", kChoice, 2, false, true, 1},
        {"increment at the largest integer", kIncr, 2147483647, false, true, 1},
        {"decrement at its limit, no switch-off tag", kDecr, 1, false, true, 1},
        {"decrement at its limit switches off", kDecr, 1, true, true, 0},
        {"decrement below its limit", kDecr, -5, true, true, 1},
    };
    const BBox2D<double, false> group = Box(0, 0, 40, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *m_count->IntM() = c.count;
        *m_flag->IntM() = 1;
        // Setting the start values may leave marks behind, so the cell and both tags are cleared
        // before the press; each of them is checked on its own afterwards.
        m_data.Refresh();
        m_count->Refresh();
        m_flag->Refresh();
        SSlave<Tag> companion;
        if (c.companion) companion = m_flag;
        SObject<But> but(MakeBut(c.kind, *m_count, companion));
        EXPECT_EQ(but->CalcState(), c.lit);
        m_ev.vptDownPnt = Vec2<double>(20, 20);
        EXPECT_TRUE(but->MouseDown(m_ev, group));
        EXPECT_EQ(m_count->Int(), c.count);
        EXPECT_FALSE(m_count->IsDirty());
        EXPECT_EQ(m_flag->Int(), c.flagAfter);
        // The flag leaves its start value of 1 in just one case, a decrement at exactly 1 with a
        // companion; only there do the tag and the cell holding it turn dirty. At -5, below the
        // limit, the companion is left alone.
        EXPECT_EQ(m_flag->IsDirty(), c.flagAfter != 1);
        EXPECT_EQ(m_data.IsDirty(), c.flagAfter != 1);
        EXPECT_EQ(but->CalcState(), c.lit);
        // A press beside the button is no hit and answers false.
        m_ev.vptDownPnt = Vec2<double>(60, 20);
        EXPECT_FALSE(but->MouseDown(m_ev, group));
    }
}

TEST_F(ButtonsTest, EveryKindWhoseTagIsGoneAnswersTheHitUnlitAndWritesNothing)
{
    const BBox2D<double, false> group = Box(0, 0, 40, 40);
    for (ButKind kind : {kChoice, kBool, kIncr, kDecr}) {
        SCOPED_TRACE(int(kind));
        HCell* gone = new HCell();
        // A value at which a live button would act and be lit or not as its kind says.
        Tag* t = gone->AddValueTag("Gone", new IntCell(kind == kChoice ? 2 : 1));
        // The companion stays alive on purpose: at 1 a live decrement would clear it, so it shows
        // that a button with a dead tag leaves this second tag alone too.
        SSlave<Tag> companion;
        companion = m_flag;
        *m_flag->IntM() = 1;
        m_flag->Refresh();
        SObject<But> but(MakeBut(kind, *t, companion));
        // The tag goes only after the button has been built on it, so the button has to notice the
        // loss at each later call.
        delete gone;
        EXPECT_FALSE(but->CalcState());
        m_ev.vptDownPnt = Vec2<double>(20, 20);
        EXPECT_TRUE(but->MouseDown(m_ev, group));
        EXPECT_FALSE(but->CalcState());
        EXPECT_EQ(m_flag->Int(), 1);  // nor its switch-off tag
        EXPECT_FALSE(m_flag->IsDirty());
    }
}
