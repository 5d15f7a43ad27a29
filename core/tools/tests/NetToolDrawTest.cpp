#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/tools/NetTool.h"
#include "core/tools/tests/ChainFixture.h"
#include "testing/viewport/RecViewport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using V3 = Vec3<double>;

constexpr double kPixel = 0.01;

// A front view of the chain's plane on a host that draws texts at world points (LightWave's), which
// also logs the texts drawn above a point (as Text calls, the pixel offset in size).
class ChainViewport : public RecViewport {
public:
    ChainViewport() : RecViewport(RecHost::LightWave)
    {
        BBox2D<double, false> box;
        box.AddPnt(Vec2<double>(-100, -100));
        box.AddPnt(Vec2<double>(100, 100));
        SetOrtho(2, kPixel, box);
    }
    void DRAW_TEXT_UP(const V3& p, int pix, const char* text, e_Brush brush) override { Log(p, pix, text, brush); }
    void DRAW_TEXT_RIGHT(const V3& p, int pix, const char* text, e_Brush brush) override { Log(p, pix, text, brush); }
    void Log(const V3& p, int pix, const char* text, e_Brush brush)
    {
        RecCall c(RecCall::Text);
        c.a = p;
        c.size = pix;
        c.brush = brush;
        c.text = text;
        m_calls.push_back(c);
    }
    std::vector<RecCall> Lines(int brush) const
    {
        std::vector<RecCall> out;
        for (const RecCall& c : Of(RecCall::Line))
            if (c.brush == brush) out.push_back(c);
        return out;
    }
};

enum Flag { kNone = 0, kDistances = 1, kAngles = 2, kValues = 4, kIndices = 8, kLines = 16 };

void Draw(NetTool& t, ChainViewport& v, int flags, bool adjust = false)
{
    t.DrawHelpers(v, adjust, flags & kDistances, flags & kAngles, flags & kValues, flags & kIndices, flags & kLines);
}

const std::vector<V3> kL = {V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0)};

}  // namespace

// Segments in brush 6 and angles (eight arc lines and a text each, brush 0): an open chain of three
// points has two and one, the same chain closed three and three.
TEST(NetToolDraw, SegmentsAndAnglesOpenAndClosed)
{
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        Drawn d(1, kL);
        if (closed) d.Close();
        ChainViewport lines;
        Draw(d.tool, lines, kLines);
        const std::vector<RecCall> segs = lines.Lines(BRUSH_GREY);
        ASSERT_EQ(segs.size(), closed ? 3u : 2u);
        EXPECT_EQ(lines.m_calls.size(), segs.size());
        for (size_t j = 0; j < segs.size(); ++j) {
            EXPECT_EQ(segs[j].a, d.tool.m_pntHnds[int(j)]->m_pos);
            EXPECT_EQ(segs[j].b, d.tool.m_pntHnds[int((j + 1) % 3)]->m_pos);
        }
        ChainViewport angles;
        Draw(d.tool, angles, kAngles);
        const size_t n = closed ? 3 : 1;
        EXPECT_EQ(angles.Lines(BRUSH_DARK_GREEN).size(), 8 * n);
        EXPECT_EQ(angles.Count(RecCall::Line), int(8 * n));
        EXPECT_EQ(angles.Count(RecCall::Text), int(n));
        ChainViewport dist;
        Draw(d.tool, dist, kDistances);
        EXPECT_EQ(dist.Count(RecCall::Text), closed ? 3 : 2);
    }
    Drawn two(1, {V3(0, 0, 0), V3(4, 0, 0)});
    ChainViewport v;
    Draw(two.tool, v, kAngles);
    EXPECT_TRUE(v.m_calls.empty());  // no angle on one segment
}

// The step count "s %d" at the last point, 14 px along the last segment by DRAW_COMMENT_NORM
// (size 1.0, brush 1): a last segment of 3.2 steps shows "s 3".
TEST(NetToolDraw, StepCountAtTheLastPoint)
{
    Drawn d(1, {V3(0, 0, 0), V3(3.2, 0, 0)});
    HCell owner;
    Tag* step = owner.AddValueTag("Step", new IntCell(1));
    DistCell* dist = new DistCell();
    dist->ValueM() = 1.0;
    Tag* stepDist = owner.AddValueTag("StepDist", dist);
    d.tool.SetStep(*step);
    d.tool.SetStepDist(*stepDist);
    ASSERT_TRUE(d.tool.IsSnapStepPossible());
    ChainViewport v;
    Draw(d.tool, v, kNone);
    const std::vector<RecCall> texts = v.Of(RecCall::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "s 3");
    EXPECT_EQ(texts[0].brush, BRUSH_GREEN);
    const V3 last = Drawn::World(V3(3.2, 0, 0));
    EXPECT_NEAR(texts[0].a.x, last.x, 1e-12);
    EXPECT_NEAR(texts[0].a.y, last.y + 14 * kPixel, 1e-12);  // the segment runs along world Y

    *step->IntM() = 0;
    ChainViewport off;
    Draw(d.tool, off, kNone);
    EXPECT_TRUE(off.m_calls.empty());
}

// Indices "%d" drawn up 10 px in brush 1; values of every point, or only the active handle's while
// adjustable; the tangent lines t0-t1, t2-t3 in brush 0 once the four handles are on.
TEST(NetToolDraw, IndicesValuesAndTangentLines)
{
    Drawn d(1, kL);
    ChainViewport idx;
    Draw(d.tool, idx, kIndices);
    const std::vector<RecCall> texts = idx.Of(RecCall::Text);
    ASSERT_EQ(texts.size(), 3u);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(texts[size_t(j)].text, std::to_string(j));
        EXPECT_EQ(texts[size_t(j)].size, 10);
        EXPECT_EQ(texts[size_t(j)].brush, BRUSH_GREEN);
        EXPECT_EQ(texts[size_t(j)].a, d.tool.m_pntHnds[j]->m_pos);
    }

    ChainViewport all;
    Draw(d.tool, all, kValues);
    const std::vector<RecCall> values = all.Of(RecCall::Text);
    ASSERT_EQ(values.size(), 3u);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(values[size_t(j)].text, "wi: " + std::to_string(j + 1) + ".00");
    const Hnd* active = d.tool.m_activeHnd.Obj();
    ASSERT_NE(active, nullptr);
    for (bool adjust : {false, true}) {
        ChainViewport one;
        Draw(d.tool, one, kNone, adjust);
        EXPECT_EQ(one.Count(RecCall::Text), active->m_val.IsValAdjust(adjust) ? 1 : 0) << adjust;
    }

    d.Tangents(true);
    ASSERT_EQ(d.tool.m_tanHnds.Count(), 4);
    ChainViewport tan;
    Draw(d.tool, tan, kNone);
    const std::vector<RecCall> lines = tan.Lines(BRUSH_DARK_GREEN);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].a, d.tool.m_tanHnds[0]->m_pos);
    EXPECT_EQ(lines[0].b, d.tool.m_tanHnds[1]->m_pos);
    EXPECT_EQ(lines[1].a, d.tool.m_tanHnds[2]->m_pos);
    EXPECT_EQ(lines[1].b, d.tool.m_tanHnds[3]->m_pos);
    d.tool.m_tanHnds[1]->Disable();
    ChainViewport partly;
    Draw(d.tool, partly, kNone);
    EXPECT_EQ(partly.Count(RecCall::Line), 0);

    *d.tool.TagValueAt(CsTool::kPhase)->IntM() = 0;
    ChainViewport unphased;
    Draw(d.tool, unphased, kDistances | kAngles | kValues | kIndices | kLines);
    EXPECT_TRUE(unphased.m_calls.empty());
}
