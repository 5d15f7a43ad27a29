/*
 * Exercises a tool's own tag, handles, gizmo cage, drawing and mouse entries against a view that
 * records calls instead of drawing them. The fixture holds one tool with a unit handle area, a
 * cell with a toggle tag and a view of 0.01 world units per pixel. Tests add handles, buttons or a
 * cage, then read back the answers or the recorded calls. The host build is a global switch, so it
 * is put back after each test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/values/IntCell.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Polys.h"
#include "core/scene/Choice.h"
#include "core/scene/Ucs.h"
#include "core/tools/BTool.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/RecScene.h"
#include "testing/scene/SceneFixtures.h"

// BTool's base key and HCell's key are pinned to the same number, so changing one of them alone
// stops the build.
static_assert(BTool::kShortKey == 0x3e2c45808c5b18abULL);
static_assert(BTool::kBaseShortKey == 0x3c9b5c209794d713ULL);
static_assert(HCell::kShortKey == 0x3c9b5c209794d713ULL);

namespace {

// A tool phased on demand, with a work UCS (the world's XY plane) and a handle area.
class PhaseTool : public BTool {
public:
    PhaseTool()
    {
        m_ucs.m_csys = CSys<double>::World();
        m_area.set = true;
        m_area.min = Vec2<double>(0, 0);
        m_area.max = Vec2<double>(1, 1);
    }
    bool IsPhased() const override { return m_phased; }
    bool CalcToolCSys(CSys<double>&) const override { return false; }
    const Ucs* WorkUcsC() const override { return &m_ucs; }
    bool CalcHndArea(BBox2D<double, false>& out) const override
    {
        out = m_area;
        return true;
    }
    bool m_phased = true;
    Ucs m_ucs;
    BBox2D<double, false> m_area;
};

class PivotHnd : public Hnd {
public:
    using Hnd::Hnd;
    bool CanBePivot() const override { return true; }
};

struct HostBuildGuard {
    // DrawingOrder changes the global host build and can leave early through a failed ASSERT, so
    // LightWave is restored in a destructor, which runs either way.
    ~HostBuildGuard() { TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave; }
};

class BToolTest : public ::testing::Test {
protected:
    BToolTest()
    {
        m_flag = m_data.AddValueTag("Flag", new IntCell(1));
        BBox2D<double, false> box;
        box.set = true;
        box.min = Vec2<double>(-10, -10);
        box.max = Vec2<double>(10, 10);
        m_view.SetOrtho(5, 0.01, box);
        m_ev.viewport = &m_view;
    }

    // A handle owned here, listed in the tool.
    Hnd* AddHnd(Hnd* h)
    {
        // m_owned keeps the handle alive; the tool's list receives only a link to it. Dropping an
        // entry of m_owned destroys the handle while its link stays listed, which
        // ResetKeepsLiveHandlesInOrder relies on.
        m_owned.emplace_back(h);
        SSlave<Hnd>* s = new SSlave<Hnd>();
        *s = h;
        m_tool.m_hnds.Move(s, 4);
        return h;
    }

    void TwoTriangles(Polys& m)
    {
        // The unit square is cut along its diagonal 0-2, so both triangles use that edge, in
        // opposite directions.
        for (const Vec3<double>& p :
             {Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), Vec3<double>(1, 1, 0), Vec3<double>(0, 1, 0)})
            m.pnts.AddPoint(p, 4);
        DynamicArray<int> a, b;
        for (int i : {0, 1, 2}) a.Add(i);
        for (int i : {0, 2, 3}) b.Add(i);
        m.pols.Move(new Pol(m.pnts, a), 2);
        m.pols.Move(new Pol(m.pnts, b), 2);
    }

    OptionsReset m_opts;
    HostBuildGuard m_guard;
    RecViewport m_view{RecHost::LightWave};
    RecEvent m_ev;
    HCell m_data;
    Tag* m_flag;
    PhaseTool m_tool;
    // Declared after m_tool, hence destroyed before it: the tool is torn down with links whose
    // handles are already gone.
    std::vector<std::unique_ptr<Hnd>> m_owned;
};

TEST_F(BToolTest, TagFixAndItsDefault)
{
    ASSERT_EQ(m_tool.TagCount(), 1);
    Tag* fix = m_tool.TagValueAt(BTool::kFix);
    ASSERT_NE(fix, nullptr);
    EXPECT_STREQ(fix->Name().Text(), "Fix");
    ASSERT_NE(dynamic_cast<IntCell*>(fix->Value()), nullptr);
    EXPECT_EQ(fix->Int(), 0);
    *fix->IntM() = 3;
    // Clears earlier marks, so the dirty state checked below comes from DefaultTags putting 3 back
    // to 0.
    fix->Refresh();
    m_tool.DefaultTags();
    EXPECT_EQ(fix->Int(), 0);
    EXPECT_TRUE(fix->IsDirty());
    m_tool.AllocTags();
    EXPECT_EQ(m_tool.TagCount(), 1);
}

TEST_F(BToolTest, UnphasedDrawsNothingNotEvenButtons)
{
    // The tool gets a cage, a tool button, a strip button and an active pivot. The second Draw,
    // phased, shows that the empty record came from the phase and not from an empty tool.
    FakeElements host;
    Polys m(host);
    TwoTriangles(m);
    m_tool.AddGizmoCage(m);
    m_tool.AddBToolButton(0, 0, BUTSIZE_25, BUTTYPE_TOGGLE, 0, "FIX", *m_flag);
    m_tool.m_buttons.m_cornGroup->AddBut(new BoolBut("Clone", *m_flag, Vec2<int>(0, 0)));
    m_tool.m_activeHnd = AddHnd(new PivotHnd(Vec3<double>(1, 1, 0)));
    m_tool.m_phased = false;
    m_tool.Draw(m_view);
    EXPECT_TRUE(m_view.m_calls.empty());
    m_tool.m_phased = true;
    m_tool.Draw(m_view);
    EXPECT_FALSE(m_view.m_calls.empty());
}

// The kind, brush and size of each call, in order.
std::string Log(const RecViewport& v)
{
    std::string out;
    for (const RecCall& c : v.m_calls)
        out += std::to_string(int(c.kind)) + ":" + std::to_string(c.brush) + ":" + std::to_string(c.size) + " ";
    return out;
}

TEST_F(BToolTest, DrawingOrder)
{
    for (bool c4d : {false, true}) {
        SCOPED_TRACE(c4d ? "Cinema 4D" : "LightWave");
        // The build is switched before the tool gets its cage, since AddGizmoCage stores no lines
        // under Cinema 4D but 6 under LightWave, three edges for each of two triangles.
        TheTestSysIO().hostBuild = c4d ? SysIO::HostBuild_Cinema4D : SysIO::HostBuild_LightWave;
        RecViewport v(c4d ? RecHost::Cinema4D : RecHost::LightWave);
        v.SetOrtho(5, 0.01, m_view.m_viewBox);
        PhaseTool tool;
        FakeElements host;
        Polys m(host);
        TwoTriangles(m);
        tool.AddGizmoCage(m);
        EXPECT_EQ(tool.m_cageStarts.m_count, c4d ? 0 : 6);
        tool.AddBToolButton(0, 0, BUTSIZE_25, BUTTYPE_TOGGLE, 0, "FIX", *m_flag);
        tool.m_buttons.m_cornGroup->AddBut(new BoolBut("Clone", *m_flag, Vec2<int>(0, 0)));
        PivotHnd plain(Vec3<double>(2, 2, 0)), pivot(Vec3<double>(1, 1, 0));
        for (Hnd* h : {static_cast<Hnd*>(&plain), static_cast<Hnd*>(&pivot)}) {
            SSlave<Hnd>* s = new SSlave<Hnd>();
            *s = h;
            tool.m_hnds.Move(s, 4);
        }
        tool.m_activeHnd = &pivot;
        tool.Draw(v);
        const std::string L = std::to_string(int(RecCall::Line));
        const std::string P = std::to_string(int(RecCall::Pnt)), PP = std::to_string(int(RecCall::PntPix));
        std::string expected;
        if (!c4d)
            for (int k = 0; k < 6; ++k) expected += L + ":0:0 ";
        // The tool button: its frame in brush 2 ("Flag" is 1) and its label.
        for (int k = 0; k < 4; ++k) expected += L + ":2:0 ";
        const std::string log = Log(v);
        ASSERT_EQ(log.compare(0, expected.size(), expected), 0) << log;
        // The strip's button comes next (host primitives differ), then both handles, then the
        // active pivot: DRAW_PNT size 3 brush 5, or at its pixel in Cinema 4D.
        const std::string tail = P + ":1:2 " + P + ":1:2 " + (c4d ? PP : P) + ":5:3 ";
        ASSERT_GE(log.size(), tail.size());
        EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << log;
        // The strip's "Clone" text stands between the tool button's label and the handles.
        std::vector<std::string> texts;
        for (const RecCall& c : v.m_calls)
            if (!c.text.empty()) texts.push_back(c.text);
        EXPECT_EQ(texts, (std::vector<std::string>{"FIX", "Clone"}));
        // A pivot that is disabled or cannot be a pivot is not marked.
        pivot.m_enabled = false;
        v.m_calls.clear();
        tool.Draw(v);
        // Three points were recorded before: two handles and the pivot mark. Disabling the pivot
        // removes its handle point as well as its mark, which leaves the plain handle.
        EXPECT_EQ(v.Count(RecCall::PntPix) + v.Count(RecCall::Pnt), 1);
    }
}

TEST_F(BToolTest, ThresholdFromTheHandleBox)
{
    EXPECT_EQ(m_tool.CalcThresh(), 1e-10);
    AddHnd(new Hnd(Vec3<double>(1, 2, 3)));
    AddHnd(new Hnd(Vec3<double>(1, 2, 3)));
    EXPECT_EQ(m_tool.CalcThresh(), 1e-10);
    AddHnd(new Hnd(Vec3<double>(4, 6, 3)));
    // The box runs from (1, 2, 3) to (4, 6, 3), so its diagonal is the root of 9 + 16, which is 5,
    // and the threshold is a ten-thousandth of it. A box without extent gives 1e-10 instead of
    // zero.
    EXPECT_DOUBLE_EQ(m_tool.CalcThresh(), 5.0 / 10000.0);
    const BBox<double, false> b = m_tool.CalcBox();
    EXPECT_EQ(b.min, Vec3<double>(1, 2, 3));
    EXPECT_EQ(b.max, Vec3<double>(4, 6, 3));
}

TEST_F(BToolTest, GizmoCageOfTwoTrianglesOnOneEdge)
{
    FakeElements host;
    Polys m(host);
    TwoTriangles(m);
    m_tool.AddGizmoCage(m);
    ASSERT_EQ(m_tool.m_cageStarts.m_count, 6);
    EXPECT_TRUE(m_tool.IsCageValid());
    // Triangle 0 1 2: 0-1, 1-2, 2-0; then 0 2 3.
    EXPECT_EQ(m_tool.m_cageStarts.m_array[2], Vec3<double>(1, 1, 0));
    EXPECT_EQ(m_tool.m_cageEnds.m_array[2], Vec3<double>(0, 0, 0));
    EXPECT_EQ(m_tool.m_cageStarts.m_array[3], Vec3<double>(0, 0, 0));
    EXPECT_EQ(m_tool.m_cageEnds.m_array[3], Vec3<double>(1, 1, 0));
    // A second call appends, giving 6 + 6 lines; to replace a cage it has to be cleared first.
    m_tool.AddGizmoCage(m);
    EXPECT_EQ(m_tool.m_cageStarts.m_count, 12);
    EXPECT_EQ(m_tool.m_cageEnds.m_count, 12);
    // Cleared, the next cage starts from nothing.
    m_tool.ClearGizmoCage();
    EXPECT_EQ(m_tool.m_cageStarts.m_count, 0);
    EXPECT_TRUE(m_tool.IsCageValid());
    m_tool.AddGizmoCage(m);
    EXPECT_EQ(m_tool.m_cageStarts.m_count, 6);
    EXPECT_EQ(m_tool.m_cageEnds.m_array[2], Vec3<double>(0, 0, 0));
    m_tool.Reset();
    EXPECT_EQ(m_tool.m_cageStarts.m_count, 0);
    EXPECT_EQ(m_tool.m_cageEnds.m_count, 0);
}

TEST_F(BToolTest, ResetKeepsLiveHandlesInOrder)
{
    Hnd* a = AddHnd(new Hnd(Vec3<double>(0, 0, 0)));
    AddHnd(new Hnd(Vec3<double>(1, 0, 0)));
    Hnd* c = AddHnd(new Hnd(Vec3<double>(2, 0, 0)));
    // Destroys the middle handle without telling the tool; its dead link stays listed until Reset
    // removes it.
    m_owned[1].reset();
    m_tool.Reset();
    ASSERT_EQ(m_tool.m_hnds.Count(), 2);
    EXPECT_EQ(m_tool.m_hnds[0]->Obj(), a);
    EXPECT_EQ(m_tool.m_hnds[1]->Obj(), c);
}

TEST_F(BToolTest, LightWaveHandleCountAndQuery)
{
    Vec3<double> pos(7, 7, 7);
    EXPECT_EQ(m_tool.HndCount(), 1);
    EXPECT_EQ(m_tool.Handle(m_ev, pos, 0), 0);
    EXPECT_EQ(pos, Vec3<double>(7, 7, 7));

    AddHnd(new Hnd(Vec3<double>(0, 0, 0)));
    AddHnd(new Hnd(Vec3<double>(1, 0, 0)));
    m_tool.m_activeHnd = AddHnd(new Hnd(Vec3<double>(2, 0, 0), 4));
    EXPECT_EQ(m_tool.HndCount(), 3);
    m_ev.ray = BRay<double>(Vec3<double>(3, 4, 5), Vec3<double>(0, 0, -1));
    // The answer is one above the active handle's priority, 4 giving 5, and pos takes the origin
    // of the ray.
    EXPECT_EQ(m_tool.Handle(m_ev, pos, 2), 5);
    EXPECT_EQ(pos, Vec3<double>(3, 4, 5));
    // The highest priority (the circle tool's radius handle) answers without overflowing.
    m_tool.m_activeHnd->m_priority = std::numeric_limits<int>::max();
    EXPECT_EQ(m_tool.Handle(m_ev, pos, 2), std::numeric_limits<int>::max());

    // A pressed tool button: one handle. The button sits right of the area, first row below it.
    SSlave<UcsBut> b = m_tool.AddBToolButton(0, 0, BUTSIZE_25, BUTTYPE_TOGGLE, 0, "FIX", *m_flag);
    ASSERT_TRUE(b && b->m_shown);
    EXPECT_EQ(m_tool.m_toolButtons.m_buts.Count(), 1);
    m_ev.ray = BRay<double>(Vec3<double>(1.3, -0.2, 10), Vec3<double>(0, 0, -1));
    ASSERT_TRUE(m_tool.m_toolButtons.MouseDownButton(m_ev));
    EXPECT_EQ(m_tool.m_toolButtons.m_value, 0);
    // While a tool button is held the count drops to 1, though three handles are listed. The
    // missed press below sets m_value back to -1 and the count returns to 3.
    EXPECT_EQ(m_tool.HndCount(), 1);
    m_ev.ray = BRay<double>(Vec3<double>(5, 5, 10), Vec3<double>(0, 0, -1));
    EXPECT_FALSE(m_tool.m_toolButtons.MouseDownButton(m_ev));
    EXPECT_EQ(m_tool.m_toolButtons.m_value, -1);
    EXPECT_EQ(m_tool.HndCount(), 3);
}

TEST_F(BToolTest, MouseEntriesGoToTheStrip)
{
    RecScene scene;
    // A cell is 40 pixels and the button sits 2 pixels inside it. At 0.01 units per pixel that is
    // 0.4 and 0.02, so the cell starts at x 9.6 and the button at 9.62.
    m_tool.m_buttons.m_cornGroup->AddBut(new BoolBut("Clone", *m_flag, Vec2<int>(0, 0)));
    // The corner group hangs at (10, -10): the button spans x 9.62 to 9.98.
    m_ev.vptPnt = m_ev.vptDownPnt = Vec2<double>(9.8, -9.8);
    EXPECT_EQ(m_tool.MouseHover(m_ev), 5);
    EXPECT_EQ(m_tool.MouseDown(m_ev, scene), 2);
    // The fixture starts the flag at 1, so the toggle has already acted on the press, before the
    // release.
    EXPECT_EQ(m_flag->Int(), 0);
    EXPECT_EQ(m_tool.MouseMove(m_ev, scene), 4);
    EXPECT_EQ(m_tool.MouseUp(m_ev, scene), 3);
    m_ev.vptPnt = m_ev.vptDownPnt = Vec2<double>(0, 0);
    EXPECT_EQ(m_tool.MouseHover(m_ev), 0);
    EXPECT_EQ(m_tool.MouseDown(m_ev, scene), 0);
    EXPECT_EQ(m_tool.MouseMove(m_ev, scene), 0);
    EXPECT_EQ(m_tool.MouseUp(m_ev, scene), 0);
}

TEST(BToolParent, TheChoiceOfTheTagTheToolLivesIn)
{
    PhaseTool alone;
    // A tool that sits in no tag has no parent and answers null.
    EXPECT_EQ(alone.ParentChoiceC(), nullptr);
    Choice owner;
    PhaseTool* tool = new PhaseTool();
    owner.AddValueTag("Tool", tool);
    EXPECT_EQ(tool->ParentChoiceC(), &owner);
    EXPECT_EQ(tool->ParentChoiceM(), &owner);
}

}  // namespace
