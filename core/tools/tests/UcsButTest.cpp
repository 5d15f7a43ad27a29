/*
 * Drives UcsBut buttons through frame generation, mouse clicks and drawing against a recording
 * viewport. Make() builds a shown button on one of the fixture's tags, ClickAt() sends a ray to a
 * point of the work plane, and the tests then read the tag's value or the recorded lines and
 * texts. Tool, tags, view and anchor are shared within a test, so tag values and recorded calls
 * are reset where a check needs a fresh start.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/scene/Ucs.h"
#include "core/tools/BTool.h"
#include "core/tools/UcsBut.h"
#include "core/tools/tests/ScreenBox.h"
#include "testing/scene/SceneFixtures.h"

namespace {

// World units per pixel: a 25-pixel button is 0.25 units wide in these views.
constexpr double kS = 0.01;

// A tool with a work UCS (the world's XY plane unless moved) and an optional handle area.
class AreaTool : public BTool {
public:
    AreaTool() { m_ucs.m_csys = CSys<double>::World(); }
    bool IsPhased() const override { return true; }
    bool CalcToolCSys(CSys<double>&) const override { return false; }
    const Ucs* WorkUcsC() const override { return &m_ucs; }
    bool CalcHndArea(BBox2D<double, false>& out) const override
    {
        // Without an area the output stays untouched and the answer is false, which leaves a
        // button without an anchor no place for its frame.
        if (!m_hasArea) return false;
        out = m_area;
        return true;
    }
    Ucs m_ucs;
    bool m_hasArea = false;
    BBox2D<double, false> m_area;
};

void ExpectNear(const Vec3<double>& a, const Vec3<double>& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-12);
    EXPECT_NEAR(a.y, b.y, 1e-12);
    EXPECT_NEAR(a.z, b.z, 1e-12);
}

// The front view sees the XY plane face-on: a click's plane point is the ray origin's x and y.
class UcsButTest : public ::testing::Test {
protected:
    UcsButTest()
    {
        m_view.SetOrtho(5, kS, Box(-10, -10, 10, 10));
        m_ev.viewport = &m_view;
        m_ev.type = MOUSE_DOWN;
        m_int = m_data.AddValueTag("Count", new IntCell(1));
        m_dbl = m_data.AddValueTag("Value", new DblCell(0.0));
        m_toolSlave = &m_tool;
    }

    // A null anchor places the button in the grid below the tool's handle area; otherwise row and
    // column count from the anchor point. The button follows the pointer, so the anchor must
    // outlive it. A hidden button takes no click, hence m_shown.
    std::unique_ptr<UcsBut> Make(int row, int column, e_ButSize size, e_ButType type, int value, const char* text,
                                 Tag& tag, Vec3<double>* anchor)
    {
        std::unique_ptr<UcsBut> b(new UcsBut(row, column, size, type, value, text, tag, m_toolSlave, anchor));
        b->m_shown = true;
        return b;
    }

    // The ray starts 10 units above the XY plane and runs straight down, so it meets the plane at
    // (x, y). The event keeps its view and MOUSE_DOWN type in m_ev; just the ray changes.
    bool ClickAt(UcsBut& b, double x, double y)
    {
        m_ev.ray = BRay<double>(Vec3<double>(x, y, 10.0), Vec3<double>(0, 0, -1));
        return b.MouseDown(m_ev);
    }

    OptionsReset m_opts;
    RecViewport m_view{RecHost::LightWave};
    RecEvent m_ev;
    HCell m_data;
    Tag* m_int;
    Tag* m_dbl;
    AreaTool m_tool;
    SSlave<SceneTool> m_toolSlave;
    Vec3<double> m_anchor{1.0, 2.0, 0.0};
};

TEST_F(UcsButTest, SizesAndTheLabelPoint)
{
    const int sizes[4][2] = {{25, 25}, {55, 55}, {85, 85}, {55, 25}};
    for (int k = 0; k < 4; ++k) {
        std::unique_ptr<UcsBut> b = Make(0, 0, e_ButSize(k), BUTTYPE_TOGGLE, 0, "A", *m_int, &m_anchor);
        VectorArray<Vec3<double>, double> p;
        ASSERT_TRUE(b->GenerateFrame(p, m_view));
        // Points 0 to 3 are the corners, counter-clockwise from bottom left, and point 4 is where
        // the label goes.
        ASSERT_EQ(p.m_count, 5);
        EXPECT_NEAR((p.m_array[1] - p.m_array[0]).Length(), sizes[k][0] * kS, 1e-12) << k;
        EXPECT_NEAR((p.m_array[2] - p.m_array[1]).Length(), sizes[k][1] * kS, 1e-12) << k;
        ExpectNear(p.m_array[3], p.m_array[0] + Vec3<double>(0, sizes[k][1] * kS, 0));
    }
    // Size 3: the label 8.5 px above the bottom edge's middle.
    std::unique_ptr<UcsBut> b = Make(0, 0, BUTSIZE_55X25, BUTTYPE_TOGGLE, 0, "A", *m_int, &m_anchor);
    VectorArray<Vec3<double>, double> p;
    ASSERT_TRUE(b->GenerateFrame(p, m_view));
    ExpectNear(p.m_array[4], (p.m_array[0] + p.m_array[1]) * 0.5 + Vec3<double>(0, 8.5 * kS, 0));
    // Another size has no extent.
    b = Make(0, 0, e_ButSize(4), BUTTYPE_TOGGLE, 0, "A", *m_int, &m_anchor);
    // The array still holds the previous button's points, so equal corners here also show that
    // GenerateFrame() replaces its content.
    ASSERT_TRUE(b->GenerateFrame(p, m_view));
    ExpectNear(p.m_array[2], p.m_array[0]);
}

TEST_F(UcsButTest, GridBelowTheHandleArea)
{
    m_tool.m_hasArea = true;
    m_tool.m_area = Box(0, 0, 1, 1);
    std::unique_ptr<UcsBut> a = Make(2, 0, BUTSIZE_25, BUTTYPE_CHOICE, 0, "2D", *m_int, nullptr);
    std::unique_ptr<UcsBut> b = Make(2, 1, BUTSIZE_25, BUTTYPE_CHOICE, 1, "3D", *m_int, nullptr);
    VectorArray<Vec3<double>, double> pa, pb;
    // With the area from 0 to 1, the lower left corner comes out at x = 1 + 0.25 = 1.25 and y =
    // -0.3 - 0.6 = -0.9, lifted to z = 0.01.
    ASSERT_TRUE(a->GenerateFrame(pa, m_view));
    ASSERT_TRUE(b->GenerateFrame(pb, m_view));
    // 25 px right of the area, the first row 30 px below it, row 2 two steps further; 1 px up.
    ExpectNear(pa.m_array[0], Vec3<double>(1.0 + 25 * kS, 0.0 - 30 * kS - 60 * kS, kS));
    EXPECT_NEAR(pb.m_array[0].x - pa.m_array[0].x, 30 * kS, 1e-12);
    EXPECT_NEAR(pb.m_array[0].x - pa.m_array[1].x, 5 * kS, 1e-12);
    EXPECT_DOUBLE_EQ(pb.m_array[0].y, pa.m_array[0].y);

    // Not ready or inverted: no frame, neither drawn nor hit.
    m_tool.m_area = Box(1, 0, 0, 1);
    EXPECT_FALSE(a->GenerateFrame(pa, m_view));
    m_tool.m_hasArea = false;
    EXPECT_FALSE(a->GenerateFrame(pa, m_view));
    a->Draw(m_view);
    EXPECT_TRUE(m_view.m_calls.empty());
    // The point lies inside the frame the button had before, x 1.25 to 1.5 and y -0.9 to -0.65, so
    // the miss comes from the missing frame alone.
    EXPECT_FALSE(ClickAt(*a, 1.3, -0.8));
}

TEST_F(UcsButTest, AroundAnAnchorItFollowsThePoint)
{
    std::unique_ptr<UcsBut> b = Make(0, -1, BUTSIZE_25, BUTTYPE_TOGGLE, 0, "A", *m_int, &m_anchor);
    for (const Vec3<double>& at : {Vec3<double>(1, 2, 0), Vec3<double>(-3, 0.5, 0)}) {
        m_anchor = at;
        VectorArray<Vec3<double>, double> p;
        ASSERT_TRUE(b->GenerateFrame(p, m_view));
        // Column 0 starts 13 pixels left of the anchor; column -1 moves that by one 30-pixel step
        // to -43, and the 25-pixel width ends at -18.
        ExpectNear(p.m_array[0], at + Vec3<double>(-43 * kS, -13 * kS, kS));
        ExpectNear(p.m_array[2], at + Vec3<double>(-18 * kS, 12 * kS, kS));
    }
    // The tool gone: no frame.
    SSlave<SceneTool> none;
    UcsBut orphan(0, 0, BUTSIZE_25, BUTTYPE_TOGGLE, 0, "A", *m_int, none, &m_anchor);
    orphan.m_shown = true;
    VectorArray<Vec3<double>, double> p;
    EXPECT_FALSE(orphan.GenerateFrame(p, m_view));
    EXPECT_FALSE(ClickAt(orphan, m_anchor.x, m_anchor.y));
}

TEST_F(UcsButTest, HitsInsideAndOnTheSidesButNotAtCorners)
{
    m_anchor = Vec3<double>(0, 0, 0);
    // The 25-pixel frame runs from -0.13 to 0.12 in x and y.
    std::unique_ptr<UcsBut> b = Make(0, 0, BUTSIZE_25, BUTTYPE_TOGGLE, 0, "A", *m_int, &m_anchor);
    // mid is halfway between lo and hi, (-0.13 + 0.12) / 2 = -0.005, so the side cases stay away
    // from the corners, which do not count as hits.
    const double lo = -0.13, hi = 0.12, mid = -0.005;
    struct Case {
        double x, y;
        bool hit;
        const char* what;
    };
    const Case cases[] = {
        {0.0, 0.0, true, "interior"},         {lo, mid, true, "left side"},
        {hi, mid, true, "right side"},        {mid, lo, true, "bottom side"},
        {mid, hi, true, "top side"},          {lo, lo, false, "corner 0"},
        {hi, lo, false, "corner 1"},          {hi, hi, false, "corner 2"},
        {lo, hi, false, "corner 3"},          {hi + 0.001, mid, false, "right of it"},
        {mid, lo - 0.001, false, "below it"},
    };
    for (const Case& c : cases) {
        *m_int->IntM() = 0;
        EXPECT_EQ(ClickAt(*b, c.x, c.y), c.hit) << c.what;
        // The toggle turns 0 into 1 on a hit, so the tag shows whether the click really acted and
        // not just what it answered.
        EXPECT_EQ(m_int->Int(), c.hit ? 1 : 0) << c.what;
    }
    // A perspective ray along the plane meets it nowhere: no hit, however its point comes out.
    m_view.SetPersp(Vec3<double>(0, 0, 10), kS, Box(-10, -10, 10, 10));
    for (const Vec3<double>& from : {Vec3<double>(0, 0, 0), Vec3<double>(0, 0, 0.5)}) {
        *m_int->IntM() = 0;
        m_ev.ray = BRay<double>(from, Vec3<double>(1, 0, 0));
        EXPECT_FALSE(b->MouseDown(m_ev)) << from.z;
        EXPECT_EQ(m_int->Int(), 0);
    }
    b->m_shown = false;
    EXPECT_FALSE(ClickAt(*b, 0, 0));
}

TEST_F(UcsButTest, ClickActionsByType)
{
    m_anchor = Vec3<double>(0, 0, 0);
    struct Case {
        e_ButType type;
        int value, before, after;
        bool answer;
    };
    // A toggle sends a value such as 5 back to 0, counting up stops at INT_MAX instead of
    // overflowing, counting down stops at 1, and a choice writes its own value. A click at a limit
    // still answers true; the unknown type 7 answers false and leaves the tag alone.
    const Case cases[] = {
        {BUTTYPE_TOGGLE, 0, 0, 1, true},           {BUTTYPE_TOGGLE, 0, 5, 0, true}, {BUTTYPE_INCR, 0, 4, 5, true},
        {BUTTYPE_INCR, 0, INT_MAX, INT_MAX, true}, {BUTTYPE_DECR, 0, 4, 3, true},   {BUTTYPE_DECR, 0, 1, 1, true},
        {BUTTYPE_CHOICE, 3, 1, 3, true},           {e_ButType(7), 3, 1, 1, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<UcsBut> b = Make(0, 0, BUTSIZE_25, c.type, c.value, "A", *m_int, &m_anchor);
        *m_int->IntM() = c.before;
        EXPECT_EQ(ClickAt(*b, 0, 0), c.answer) << c.type << " " << c.before;
        EXPECT_EQ(m_int->Int(), c.after) << c.type << " " << c.before;
    }
    // A clear on 0 answers true and changes nothing, not even the dirty mark.
    std::unique_ptr<UcsBut> clear = Make(0, 0, BUTSIZE_25, BUTTYPE_CLEAR, 0, "A", *m_dbl, &m_anchor);
    // Clears the dirty mark first, so that a mark found after the click could come from the click
    // alone.
    m_dbl->Refresh();
    EXPECT_TRUE(ClickAt(*clear, 0, 0));
    EXPECT_FALSE(m_dbl->IsDirty());
    EXPECT_FALSE(clear->IsOn());
    dynamic_cast<DblCell*>(m_dbl->Value())->ValueM() = 2.5;
    // A clear button counts as on while its tag holds something other than 0.
    EXPECT_TRUE(clear->IsOn());
    EXPECT_TRUE(ClickAt(*clear, 0, 0));
    EXPECT_TRUE(m_dbl->IsDirty());
    EXPECT_EQ(dynamic_cast<DblCell*>(m_dbl->Value())->Value(), 0.0);
}

TEST_F(UcsButTest, DrawnInBrush2OnAnd6OffAndNotInASideView)
{
    m_anchor = Vec3<double>(0, 0, 0);
    std::unique_ptr<UcsBut> b = Make(0, 0, BUTSIZE_55X25, BUTTYPE_CHOICE, 1, "3D", *m_int, &m_anchor);
    for (int value : {1, 0}) {
        *m_int->IntM() = value;
        m_view.m_calls.clear();
        b->Draw(m_view);
        const std::vector<RecCall> lines = m_view.Of(RecCall::Line);
        ASSERT_EQ(lines.size(), 4u);
        for (const RecCall& l : lines) EXPECT_EQ(l.brush, value == 1 ? BRUSH_WHITE : BRUSH_GREY);
        const std::vector<RecCall> texts = m_view.Of(RecCall::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "3D");
        ExpectNear(texts[0].a, Vec3<double>(-0.13 + 0.275, -0.13 + 0.085, kS));
    }
    // The right view sees the XY plane edge-on: not drawn, still hit (its plane point is z, y).
    m_view.SetOrtho(VIEW_RIGHT, kS, Box(-10, -10, 10, 10));
    m_view.m_calls.clear();
    b->Draw(m_view);
    EXPECT_TRUE(m_view.m_calls.empty());
    *m_int->IntM() = 0;
    // The ray runs within the XY plane at y = 0 and z = 0, so its plane point is (0, 0), inside
    // the frame. In this parallel view that is a hit, unlike the perspective rays along the plane.
    m_ev.ray = BRay<double>(Vec3<double>(10.0, 0.0, 0.0), Vec3<double>(-1, 0, 0));
    EXPECT_TRUE(b->MouseDown(m_ev));
    EXPECT_EQ(m_int->Int(), 1);
}

TEST_F(UcsButTest, Glyphs)
{
    m_anchor = Vec3<double>(0, 0, 0);
    struct Case {
        const char* text;
        size_t lines;
    };
    // Frame 4, then the shaft and two barbs per head.
    const Case cases[] = {{"%-", 9},   {"%|", 9},   {"%s", 7}, {"%u", 7},  {"%d", 7},
                          {"%qs1", 6}, {"%qd3", 8}, {"%x", 4}, {"%qx0", 4}};
    // One head gives 4 + 1 + 2 = 7 lines and two give 9. Chevrons have no shaft: a single one
    // makes 4 + 2 = 6, a double one 8. An unknown letter after the percent sign leaves the bare
    // frame and is not drawn as text either.
    for (const Case& c : cases) {
        std::unique_ptr<UcsBut> b = Make(0, 0, BUTSIZE_25, BUTTYPE_INCR, 0, c.text, *m_int, &m_anchor);
        m_view.m_calls.clear();
        b->Draw(m_view);
        EXPECT_EQ(m_view.Of(RecCall::Line).size(), c.lines) << c.text;
        EXPECT_EQ(m_view.Count(RecCall::Text), 0) << c.text;
    }
    // "%s": from 2 px inside the left side's middle, head at the right: barbs back 4 and aside 4.
    const Vec3<double> o(-0.13, -0.13, kS);
    std::unique_ptr<UcsBut> s = Make(0, 0, BUTSIZE_25, BUTTYPE_INCR, 0, "%s", *m_int, &m_anchor);
    m_view.m_calls.clear();
    s->Draw(m_view);
    std::vector<RecCall> l = m_view.Of(RecCall::Line);
    ExpectNear(l[4].a, o + Vec3<double>(2 * kS, 12.5 * kS, 0));
    ExpectNear(l[4].b, o + Vec3<double>(23 * kS, 12.5 * kS, 0));
    ExpectNear(l[5].b, o + Vec3<double>(19 * kS, 16.5 * kS, 0));
    ExpectNear(l[6].b, o + Vec3<double>(19 * kS, 8.5 * kS, 0));
    // The single chevron at side 2 (top), from the top-right corner along -X, into -Y.
    std::unique_ptr<UcsBut> q = Make(0, 0, BUTSIZE_25, BUTTYPE_INCR, 0, "%qs2", *m_int, &m_anchor);
    m_view.m_calls.clear();
    q->Draw(m_view);
    l = m_view.Of(RecCall::Line);
    ASSERT_EQ(l.size(), 6u);
    // Measured from corner 0 in pixels, the chevron runs (18, 9), (12, 15), (6, 9): its tip points
    // at the top side.
    ExpectNear(l[4].a, o + Vec3<double>((25 - 7) * kS, (25 - 16) * kS, 0));
    ExpectNear(l[4].b, o + Vec3<double>((25 - 13) * kS, (25 - 10) * kS, 0));
    ExpectNear(l[5].b, o + Vec3<double>((25 - 19) * kS, (25 - 16) * kS, 0));
}

}  // namespace
