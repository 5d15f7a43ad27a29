// The rectangle tool's viewport guides and its corner buttons, drawn into the recording viewport.
#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/tools/RectTool.h"
#include "core/tools/tests/RectToolBuild.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolDrive.h"
#include "testing/viewport/RecViewport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using V3 = Vec3<double>;

class RectToolGuides : public ::testing::Test {
protected:
    OptionsReset m_opts;
};

V3 C(const RectTool& t, int i) { return t.m_cornerHnd[i].Obj()->m_pos; }
V3 E(const RectTool& t, int i) { return t.m_edgeHnd[i].Obj()->m_pos; }

// The front view looks at the XY plane face-on (view 0, the right view, sees it edge-on); one pixel
// is 0.01. The viewports answer as LightWave, which logs texts at their world points.
void View(RecViewport& v, int kind = 2)
{
    BBox2D<double, false> box;
    box.set = true;
    box.min = Vec2<double>(-10, -10);
    box.max = Vec2<double>(10, 10);
    v.SetOrtho(kind, 0.01, box);
}

std::vector<RecCall> Lines(const RecViewport& v, int brush)
{
    std::vector<RecCall> out;
    for (const RecCall& c : v.Of(RecCall::Line))
        if (c.brush == brush) out.push_back(c);
    return out;
}

std::vector<std::string> Texts(const RecViewport& v)
{
    std::vector<std::string> out;
    for (const RecCall& c : v.Of(RecCall::Text)) out.push_back(c.text);
    return out;
}

void ExpectNear(const V3& a, const V3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-12);
    EXPECT_NEAR(a.y, b.y, 1e-12);
    EXPECT_NEAR(a.z, b.z, 1e-12);
}

}  // namespace

TEST_F(RectToolGuides, NothingBeforeTheToolIsPhasedWithAFrame)
{
    RectTool tool;
    RecViewport v(RecHost::LightWave);
    View(v);
    tool.DrawHelpers(v, true, true);
    EXPECT_TRUE(v.m_calls.empty());
    BuildRect(tool, 1, 2, 1);
    tool.WorkUcsM()->m_defined = false;
    tool.DrawHelpers(v, true, true);
    EXPECT_TRUE(v.m_calls.empty());
}

TEST_F(RectToolGuides, FixedCornerMarkerAndOutline)
{
    RectTool tool;
    BuildRect(tool, 1, 4, 2);
    // No fixed corner: no marker, even with a pivot; the outline c0, c1, c2, c3 in brush 6.
    ASSERT_TRUE(tool.IsPivot());
    RecViewport v(RecHost::LightWave);
    View(v);
    tool.DrawHelpers(v, true, false);
    EXPECT_TRUE(Lines(v, BRUSH_RED).empty());
    const std::vector<RecCall> outline = Lines(v, BRUSH_GREY);
    ASSERT_EQ(outline.size(), 4u);
    const int order[5] = {0, 1, 2, 3, 0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(outline[k].a, C(tool, order[k]));
        EXPECT_EQ(outline[k].b, C(tool, order[k + 1]));
    }
    EXPECT_TRUE(Texts(v).empty());

    // c3 (-2, 1) fixed: an L two pixels outside it, arms of 12 pixels along +x and -y.
    tool.m_fixCorner = 3;
    RecViewport w(RecHost::LightWave);
    View(w);
    tool.DrawHelpers(w, false, false);
    const std::vector<RecCall> marker = Lines(w, BRUSH_RED);
    ASSERT_EQ(marker.size(), 2u);
    const V3 q(-2.02, 1.02, 0);
    ExpectNear(marker[0].a, q);
    ExpectNear(marker[0].b, q + V3(0.12, 0, 0));
    ExpectNear(marker[1].a, q);
    ExpectNear(marker[1].b, q + V3(0, -0.12, 0));
    EXPECT_TRUE(Lines(w, BRUSH_GREY).empty());
}

TEST_F(RectToolGuides, DimensionsByModeAndView)
{
    struct Case {
        int mode;
        double y;
        int view;
        bool outline;  // grey lines expected
        int distances;
    };
    const Case cases[] = {
        {1, 2, 2, true, 2}, {0, 2, 2, true, 2},  {1, 2, 0, true, 0},  // the plane seen edge-on: no size dimensions
        {2, 2, 2, true, 2}, {2, 0, 2, false, 1},                      // no outline, the X dimension still drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " Y " << c.y << " view " << c.view);
        RectTool tool;
        BuildRect(tool, c.mode, 3, c.y);
        RecViewport v(RecHost::LightWave);
        View(v, c.view);
        tool.DrawHelpers(v, true, true);
        EXPECT_EQ(Lines(v, BRUSH_GREY).size(), c.outline ? 4u : 0u);
        EXPECT_EQ(v.Count(RecCall::Text), c.distances);
    }
    // A depth handle adds the height from the pivot in every view (the front view sees it end-on,
    // without length; the right view sees the plane edge-on, so the height alone).
    ec_2D3D* type = new ec_2D3D();
    type->IntM() = 1;
    HCell owner;
    Tag* typeTag = owner.AddValueTag("DepthType", type);
    DistCell* h = new DistCell();
    h->ValueM() = 2.5;
    Tag* height = owner.AddValueTag("Height", h);
    RectTool tool;
    tool.IniDepthType(*typeTag, *height);
    BuildRect(tool, 1, 3, 2);
    ASSERT_NE(tool.m_depthHnd.Obj(), nullptr);
    for (const auto& [view, distances] : {std::pair{2, 2}, std::pair{0, 1}}) {
        RecViewport v(RecHost::LightWave);
        View(v, view);
        tool.DrawHelpers(v, false, true);
        EXPECT_EQ(v.Count(RecCall::Text), distances) << view;
    }
}

TEST_F(RectToolGuides, OrientationArrowsCarryTheStepCount)
{
    // X 3, Y 2 about the origin, one pixel 0.01: e0 (0, -1), e1 (1.5, 0), e2 (0, 1), e3 (-1.5, 0).
    struct Case {
        int mode;
        int o;
        int on;
        double step;
        V3 a1, u1;  // the first arrow's start and direction (the second mirrors it)
        const char* text;
    };
    const Case cases[] = {
        {1, 1, 1, 0.5, V3(0, 1.1, 0), V3(0, 1, 0), "s 4"}, {1, 0, 1, 0.5, V3(1.6, 0, 0), V3(1, 0, 0), "s 6"},
        {2, 1, 1, 0.5, V3(0, 1.1, 0), V3(0, 1, 0), "s 4"}, {0, 1, 1, 0.3, V3(0, 1.1, 0), V3(0, 1, 0), "s 7"},
        {1, 1, 0, 0.5, V3(0, 1.1, 0), V3(0, 1, 0), ""},  // no step: no count
        {1, 1, 1, 0.0, V3(0, 1.1, 0), V3(0, 1, 0), ""},  // a step of nothing counts nothing
        {1, 1, 1, 1e-10, V3(0, 1.1, 0), V3(0, 1, 0), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " o " << c.o << " step " << c.step);
        StepTags tags(c.on, c.step, c.o);
        RectTool tool;
        tags.Link(tool);
        BuildRect(tool, c.mode, 3, 2);
        RecViewport v(RecHost::LightWave);
        View(v);
        tool.DrawHelpers(v, false, false);
        // Two arrows of four white lines each; each shaft starts ten pixels outside its edge.
        const std::vector<RecCall> white = Lines(v, BRUSH_WHITE);
        ASSERT_EQ(white.size(), 8u);
        ExpectNear(white[0].a, c.a1);
        ExpectNear(white[0].b, c.a1 + c.u1 * 0.1);
        ExpectNear(white[4].a, c.a1 * -1.0);
        ExpectNear(white[4].b, c.a1 * -1.0 - c.u1 * 0.1);
        const std::vector<RecCall> texts = v.Of(RecCall::Text);
        if (*c.text) {
            ASSERT_EQ(texts.size(), 2u);
            EXPECT_EQ(texts[0].text, c.text);
            EXPECT_EQ(texts[1].text, c.text);
            // 35 pixels on from each arrow's start.
            ExpectNear(texts[0].a, c.a1 + c.u1 * 0.35);
            ExpectNear(texts[1].a, c.a1 * -1.0 - c.u1 * 0.35);
        } else {
            EXPECT_TRUE(texts.empty());
        }
    }
    // Unlinked orientation: no arrows.
    RectTool plain;
    BuildRect(plain, 1, 3, 2);
    RecViewport v(RecHost::LightWave);
    View(v);
    plain.DrawHelpers(v, false, false);
    EXPECT_TRUE(Lines(v, BRUSH_WHITE).empty());
}

TEST_F(RectToolGuides, CornerButtonsOnlyWhileEnabled)
{
    RectTool tool;
    BuildRect(tool, 1, 3, 2);
    RectCorn* corn = tool.CornP();
    ASSERT_NE(corn, nullptr);
    // Disabled: no buttons, positions untouched.
    RecViewport v(RecHost::LightWave);
    View(v);
    tool.DrawHelpers(v, false, false);
    EXPECT_EQ(corn->m_butLeft.Obj(), nullptr);
    EXPECT_EQ(corn->m_butRight.Obj(), nullptr);
    EXPECT_EQ(corn->m_posLeft, V3(0, 0, 0));
    EXPECT_EQ(corn->m_posRight, V3(0, 0, 0));
    // The record settled while disabled, so enabling it reaches the tool.
    EXPECT_FALSE(corn->IsDirty());
    EXPECT_FALSE(tool.IsDirty());
    SetTagInt(*corn, RectCorn::kEnabled, 1);
    EXPECT_TRUE(tool.IsDirty());
    tool.Refresh();
    const UcsBut* left = corn->m_butLeft.Obj();
    const UcsBut* right = corn->m_butRight.Obj();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    for (const UcsBut* b : {left, right}) {
        EXPECT_STREQ(b->m_text.Text(), "corn");
        EXPECT_EQ(b->m_row, 0);
        EXPECT_EQ(b->m_column, 0);
        EXPECT_EQ(b->m_size, BUTSIZE_25);
        EXPECT_EQ(b->m_type, BUTTYPE_TOGGLE);
    }
    EXPECT_EQ(left->m_tag.Obj(), corn->TagValueAt(RectCorn::kLeft));
    EXPECT_EQ(right->m_tag.Obj(), corn->TagValueAt(RectCorn::kRight));
    EXPECT_EQ(left->m_anchor, &corn->m_posLeft);
    EXPECT_EQ(right->m_anchor, &corn->m_posRight);
    // Fifty pixels outside the left and right edges.
    tool.DrawHelpers(v, false, false);
    ExpectNear(corn->m_posLeft, E(tool, RectTool::kE3) - V3(0.5, 0, 0));
    ExpectNear(corn->m_posRight, E(tool, RectTool::kE1) + V3(0.5, 0, 0));
    // Made once; disabled again they stay.
    SetTagInt(*corn, RectCorn::kEnabled, 0);
    tool.Refresh();
    SetTagInt(*corn, RectCorn::kEnabled, 1);
    tool.Refresh();
    EXPECT_EQ(corn->m_butLeft.Obj(), left);
    EXPECT_EQ(corn->m_butRight.Obj(), right);
}
