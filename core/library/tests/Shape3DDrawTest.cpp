#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/library/Shape3D.h"
#include "testing/library/LibraryFixtures.h"
#include "testing/viewport/RecViewport.h"

namespace {

using V3 = Vec3<double>;

// A shape of the given type and size holding one polygon over unit-frame corners.
void Build(Shape3D& s, const V3& size, std::initializer_list<V3> corners)
{
    s.m_size = size;
    DynamicArray<int> chain;
    for (const V3& p : corners) chain.Add(s.m_mesh.pnts.AddPoint(p, 4), 4);
    ASSERT_TRUE(s.m_mesh.AddPol(chain, 1));
}

std::vector<RecCall> Calls(const RecViewport& vp, RecCall::Kind kind, int brush)
{
    std::vector<RecCall> out;
    for (const RecCall& c : vp.m_calls)
        if (c.kind == kind && c.brush == brush) out.push_back(c);
    return out;
}

BBox2D<double, false> ViewBox()
{
    BBox2D<double, false> b;
    b.Set2Pnt(Vec2<double>(-5, -5), Vec2<double>(5, 5));
    return b;
}

class Shape3DDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (RecViewport* v : {&vp, &lw}) {
            v->SetOrtho(5, 0.01, ViewBox());
            v->m_pixBox.Set2Pnt(Vec2<int>(0, 0), Vec2<int>(1000, 800));
        }
    }
    TestLibElements elem;
    RecViewport vp;
    // Keeps texts at their 3D points.
    RecViewport lw{RecHost::LightWave};
};

// The preview of a shape 4 wide and 1 high: the element set reset with its materials and given the
// shape's, the polygon at the proportions over the largest size, the box over it and the outline.
TEST_F(Shape3DDrawTest, PreviewKeepsProportionsWithTheLongestSideOne)
{
    elem.AddMat("Wood", V3(0.5, 0.25, 0));
    Shape3D s(elem, LIB_3D);
    Build(s, V3(4, 1, 0.5), {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)});
    s.m_outline.Add(V3(0.5, 0.5, 2), 1);
    RecPreviewElements preview;
    preview.AddMat("old", V3(1, 1, 1));
    BBox<double, false> box;
    s.DrawGx(box, preview);
    EXPECT_EQ(preview.log, (std::vector<std::string>{"ResetIn", "ResetOut", "WritePolys"}));
    ASSERT_EQ(preview.mats.Count(), 1);
    EXPECT_EQ(std::string(preview.mats[0]->Text()), "Wood");
    ASSERT_EQ(preview.polys.size(), 1u);
    // Fitted into the host's frame: the LightWave build turns the winding.
    EXPECT_EQ(preview.polys[0], (std::vector<V3>{V3(0, 0, 0), V3(0, 0.25, 0), V3(1, 0.25, 0), V3(1, 0, 0)}));
    EXPECT_EQ(box.min, V3(0, 0, 0));
    EXPECT_EQ(box.max, V3(1, 0.25, 0.25));

    // No content, or no size: the preview is left as it was.
    for (const V3& size : {V3(0, 0, 0), V3(1e-10, 0, -1)}) {
        Shape3D flat(elem, LIB_3D);
        Build(flat, size, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)});
        RecPreviewElements untouched;
        flat.DrawGx(box, untouched);
        EXPECT_TRUE(untouched.log.empty());
    }
    Shape3D empty(elem, LIB_3D);
    empty.m_outline.Add(V3(0, 0, 0), 1);
    RecPreviewElements untouched;
    empty.DrawGx(box, untouched);
    EXPECT_TRUE(untouched.log.empty());
}

// The label table, drawn by the preview's guides and the thumbnail; the types without labels draw
// no text for it.
TEST_F(Shape3DDrawTest, LabelsByTypeAndVariant)
{
    struct Case {
        e_LibType type;
        int variant, pivots;
        const char* label;  // null: none drawn
    };
    const Case cases[] = {
        {LIB_WINDOW, 0, 0, "front"},    {LIB_DOOR, 1, 0, "front-back"},   {LIB_WINDOW, 5, 0, ""},
        {LIB_SHINGLE, 0, 0, "shingle"}, {LIB_SHINGLE, 4, 0, "top-start"}, {LIB_SHINGLE, 10, 0, "connect"},
        {LIB_SHINGLE, 11, 0, ""},       {LIB_ELEMENT, -1, 1, "1-pivot"},  {LIB_ELEMENT, 0, 2, "2-pivot"},
        {LIB_ELEMENT, 0, 3, ""},        {LIB_FURNITURE, 0, 0, "floor"},   {LIB_FURNITURE, 1, 0, "wall"},
        {LIB_FURNITURE, 2, 0, ""},      {LIB_3D, 0, 0, nullptr},          {LIB_FENCE, 0, 0, nullptr},
        {LIB_COLUMN, 1, 0, nullptr},
    };
    const char* shingles[11] = {"shingle", "left",      "right",      "top",         "top-start", "top-end",
                                "slope",   "slope-end", "barge-left", "barge-right", "connect"};
    for (int v = 0; v < 11; ++v) {
        Shape3D s(elem, LIB_SHINGLE);
        s.m_variant = v;
        EXPECT_STREQ(s.Label(), shingles[v]);
    }
    for (const Case& c : cases) {
        Shape3D s(elem, c.type);
        Build(s, V3(1, 1, 1), {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 1)});
        s.m_variant = c.variant;
        for (int k = 0; k < c.pivots; ++k) s.m_pivots.Add(V3(k, 0, 0), 3);
        s.m_id.name = "n.s3d";
        EXPECT_STREQ(s.Label(), c.label) << c.type << " " << c.variant;
        lw.m_calls.clear();
        s.DrawHelpersGx(lw);
        RecThumbDraw d;
        s.drawShapeThumb(d, true);
        const std::vector<RecCall> texts = lw.Of(RecCall::Text);
        ASSERT_EQ(texts.size(), c.label ? 2u : 1u) << c.type << " " << c.variant;
        ASSERT_EQ(d.texts.size(), c.label ? 1u : 0u) << c.type << " " << c.variant;
        if (c.label) {
            EXPECT_EQ(texts[0].text, c.label);
            EXPECT_EQ(texts[0].a, V3(0, 0, 0));
            EXPECT_EQ(d.texts[0].text, c.label);
            EXPECT_EQ(d.texts[0].at, V3(0, 1, 0));
            EXPECT_EQ(d.texts[0].colour, 1);
        }
        EXPECT_EQ(texts.back().text, "n.s3d");
        EXPECT_EQ(texts.back().a, V3(0, -816, 0));
        EXPECT_EQ(texts.back().brush, BRUSH_DARK_GREEN);
    }
}

// The two views of the thumbnail: the oblique one for 3D shapes, shingles and floor furniture, the
// front one otherwise. The edge from the origin to (1, 1, 1) ends at the view's coefficient sums.
TEST_F(Shape3DDrawTest, ThumbnailViewsByType)
{
    const double oblique[6] = {0.7825458632811686,  0.6194294552950832,  0.06268270713974564,
                               -0.3604866558388586, 0.36871186888203816, 0.8567969005007143};
    const double front[6] = {0.8574929257125443,  0, 0.5144957554275266, 0.16151387344901041, 0.9494472740166542,
                             -0.26918978908168406};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(Shape3D::kThumbOblique[k], oblique[k]);
        EXPECT_EQ(Shape3D::kThumbFront[k], front[k]);
    }
    struct Case {
        e_LibType type;
        int variant;
        const double* view;
    };
    const Case cases[] = {{LIB_3D, -1, oblique},     {LIB_SHINGLE, 3, oblique}, {LIB_FURNITURE, 0, oblique},
                          {LIB_FURNITURE, 1, front}, {LIB_WINDOW, 0, front},    {LIB_FENCE, 0, front},
                          {LIB_ELEMENT, 0, front},   {LIB_COLUMN, 0, front}};
    for (const Case& c : cases) {
        Shape3D s(elem, c.type);
        s.m_variant = c.variant;
        Build(s, V3(1, 1, 1), {V3(0, 0, 0), V3(1, 1, 1)});
        RecThumbDraw d;
        s.drawShapeThumb(d, false);
        ASSERT_EQ(d.lines.size(), 2u) << c.type;
        const V3 end(c.view[0] + c.view[1] + c.view[2], c.view[3] + c.view[4] + c.view[5], 0);
        EXPECT_EQ(d.lines[0].a, V3(0, 0, 0)) << c.type;
        EXPECT_EQ(d.lines[0].b, end) << c.type;
        EXPECT_EQ(d.lines[0].colour, 3);
    }
}

// A thumbnail twice as wide as high: scale 1 / w, offsets 0 and 0.25, kept without the label and
// replaced by 1 and 0 with it; outline and pivot lines in their colours.
TEST_F(Shape3DDrawTest, ThumbnailIsCentredInTheUnitSquare)
{
    const double w = 0.8574929257125443, c3 = 0.16151387344901041, c4 = 0.9494472740166542;
    // Front view of (0, 0), (1, 0), (1, sy) at size (1, sy, 1): width w, height c3 + c4 sy = w / 2.
    const double sy = (w / 2 - c3) / c4;
    for (bool label : {false, true}) {
        Shape3D s(elem, LIB_WINDOW);
        Build(s, V3(1, sy, 1), {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)});
        s.m_outline.Add(V3(0, 0, 0), 2);
        s.m_outline.Add(V3(1, 0, 0), 2);
        s.m_pivots.Add(V3(0, 0, 0), 2);
        s.m_pivots.Add(V3(1, 1, 0), 2);
        s.m_variant = 5;
        RecThumbDraw d;
        s.drawShapeThumb(d, label);
        if (label) {
            EXPECT_EQ(d.xScale, 1);
            EXPECT_EQ(d.yScale, 1);
            EXPECT_EQ(d.xOffset, 0);
            EXPECT_EQ(d.yOffset, 0);
            ASSERT_EQ(d.texts.size(), 1u);
            EXPECT_EQ(d.texts[0].text, "");
        } else {
            EXPECT_NEAR(d.xScale, 1 / w, 1e-12);
            EXPECT_EQ(d.yScale, d.xScale);
            EXPECT_EQ(d.xOffset, 0);
            EXPECT_NEAR(d.yOffset, 0.25, 1e-12);
            EXPECT_TRUE(d.texts.empty());
        }
        std::vector<int> colours;
        for (const RecThumbDraw::Line& l : d.lines) colours.push_back(l.colour);
        EXPECT_EQ(colours, (std::vector<int>{3, 3, 3, 10, 15}));
    }
    // Higher than wide: the offset moves to x.
    Shape3D tall(elem, LIB_3D);
    Build(tall, V3(1, 1, 4), {V3(0, 0, 0), V3(0, 0, 1)});
    RecThumbDraw d;
    tall.drawShapeThumb(d, false);
    const double tw = 4 * 0.06268270713974564, th = 4 * 0.8567969005007143;
    EXPECT_NEAR(d.xScale, 1 / th, 1e-12);
    EXPECT_NEAR(d.xOffset, (th - tw) * 0.5 / th, 1e-12);
    EXPECT_EQ(d.yOffset, 0);
}

// Nothing at all for a shape without polygons and instances (even with an outline and pivots), for
// a shape of no size, and for a thumbnail whose points have no extent.
TEST_F(Shape3DDrawTest, NothingWithoutPolygonsOrExtent)
{
    Shape3D bare(elem, LIB_WINDOW);
    bare.m_outline.Add(V3(0, 0, 0), 2);
    bare.m_outline.Add(V3(1, 0, 0), 2);
    bare.m_pivots.Add(V3(0, 0, 0), 1);
    bare.m_intervals[0].Add(Range<double>{0, 0.5}, 1);
    Shape3D point(elem, LIB_WINDOW);
    Build(point, V3(0, 0, 0), {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)});
    // Fitted at its own size, a polygon of one point projects to one point.
    Shape3D dot(elem, LIB_WINDOW);
    Build(dot, V3(1, 1, 1), {V3(0.5, 0.5, 0.5), V3(0.5, 0.5, 0.5), V3(0.5, 0.5, 0.5)});
    for (Shape3D* s : {&bare, &dot}) {
        RecThumbDraw d;
        d.xScale = 7;
        s->drawShapeThumb(d, true);
        EXPECT_TRUE(d.lines.empty());
        EXPECT_TRUE(d.texts.empty());
        EXPECT_EQ(d.xScale, 7);
    }
    for (Shape3D* s : {&bare, &point}) {
        vp.m_calls.clear();
        s->DrawHelpersGx(vp);
        EXPECT_TRUE(vp.m_calls.empty());
    }
    vp.m_calls.clear();
    bare.drawShapeViewport(&vp, CSys<double>::World());
    EXPECT_TRUE(vp.m_calls.empty());
    point.drawShapeViewport(nullptr, CSys<double>::World());
}

// One pivot: a cross of 6 in the world system in the preview, a screen cross without lines in the
// viewport; two: a line from the first in both, a screen cross at each in the viewport.
TEST_F(Shape3DDrawTest, PivotsInThePreviewAndTheViewport)
{
    Shape3D s(elem, LIB_ELEMENT);
    Build(s, V3(2, 1, 1), {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)});
    s.m_pivots.Add(V3(0.5, 1, 0), 2);
    s.DrawHelpersGx(vp);
    std::vector<RecCall> red = Calls(vp, RecCall::Line, BRUSH_RED);
    ASSERT_EQ(red.size(), 2u);
    const V3 at0(0.5, 0.5, 0), dx(6 * vp.m_pixelSize, 0, 0);
    EXPECT_EQ(red[0].a, at0 + dx);
    EXPECT_EQ(red[0].b, at0 - dx);
    EXPECT_EQ(red[1].a, at0 + V3(0, 6 * vp.m_pixelSize, 0));

    CSys<double> pl = CSys<double>::World();
    pl.I = V3(2, 0, 0);
    pl.origin = V3(1, 0, 0);
    vp.m_calls.clear();
    s.drawShapeViewport(&vp, pl);
    EXPECT_TRUE(Calls(vp, RecCall::Line, BRUSH_RED).empty());
    std::vector<RecCall> pix = Calls(vp, RecCall::LinePix, BRUSH_WHITE);
    ASSERT_EQ(pix.size(), 2u);
    const Vec2<int> at = vp.CalcPntWorldToPix(V3(2, 1, 0));
    EXPECT_EQ(pix[0].pa, Vec2<int>(at.x - 6, at.y));
    EXPECT_EQ(pix[0].pb, Vec2<int>(at.x + 6, at.y));

    s.m_pivots.Add(V3(1, 0, 0), 2);
    vp.m_calls.clear();
    s.DrawHelpersGx(vp);
    red = Calls(vp, RecCall::Line, BRUSH_RED);
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0].a, V3(0.5, 0.5, 0));
    EXPECT_EQ(red[0].b, V3(1, 0, 0));
    vp.m_calls.clear();
    s.drawShapeViewport(&vp, pl);
    red = Calls(vp, RecCall::Line, BRUSH_RED);
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0].a, V3(2, 1, 0));
    EXPECT_EQ(red[0].b, V3(3, 0, 0));
    EXPECT_EQ(Calls(vp, RecCall::LinePix, BRUSH_WHITE).size(), 4u);
}

// The window rectangle: lines O to O + X and O + Y, crosses at O, O + X + Y, O + X, O + Y in that
// order, the far sides; a front-back window adds the back rectangle at -Z without crosses.
TEST_F(Shape3DDrawTest, WindowRectanglesInTheViewport)
{
    CSys<double> pl = CSys<double>::World();
    pl.I = V3(2, 0, 0);
    pl.J = V3(0, 1.5, 0);
    pl.K = V3(0, 0, 0.25);
    pl.origin = V3(-1, -1, 0);
    const V3 O = pl.origin, X = pl.I, Y = pl.J, Z = pl.K;
    for (int variant : {0, 1}) {
        Shape3D s(elem, LIB_WINDOW);
        Build(s, V3(1, 1, 1), {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)});
        s.m_variant = variant;
        vp.m_calls.clear();
        s.drawShapeViewport(&vp, pl);
        const std::vector<RecCall> lines = Calls(vp, RecCall::Line, BRUSH_WHITE);
        std::vector<std::pair<V3, V3>> want = {{O, O + X}, {O, O + Y}, {O + X + Y, O + X}, {O + X + Y, O + Y}};
        if (variant == 1)
            for (int k = 0; k < 4; ++k) want.push_back({want[k].first - Z, want[k].second - Z});
        ASSERT_EQ(lines.size(), want.size());
        for (size_t k = 0; k < want.size(); ++k) {
            EXPECT_EQ(lines[k].a, want[k].first) << k;
            EXPECT_EQ(lines[k].b, want[k].second) << k;
        }
        const std::vector<RecCall> pix = Calls(vp, RecCall::LinePix, BRUSH_WHITE);
        ASSERT_EQ(pix.size(), 8u);
        const V3 crosses[4] = {O, O + X + Y, O + X, O + Y};
        for (int k = 0; k < 4; ++k) {
            const Vec2<int> c = vp.CalcPntWorldToPix(crosses[k]);
            EXPECT_EQ(pix[2 * k].pa, Vec2<int>(c.x - 6, c.y)) << k;
        }
    }
}

// Fences: the axis always; the half-axis marks and the pattern lines only in a view along the
// placement's Z or a perspective view. Interval marks sit 10 pixels off the shape.
TEST_F(Shape3DDrawTest, FenceGuidesAndIntervalMarks)
{
    Shape3D s(elem, LIB_FENCE);
    Build(s, V3(1, 1, 1), {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)});
    s.m_patternStart = 0.25;
    s.m_patternEnd = 0.5;
    CSys<double> pl = CSys<double>::World();
    pl.I = V3(4, 0, 0);
    const BBox2D<double, false> box = ViewBox();
    struct Case {
        int view;
        bool marks;
    };
    for (const Case& c : {Case{5, true}, Case{2, true}, Case{0, false}, Case{1, false}, Case{6, true}}) {
        if (c.view == 6) vp.SetPersp(V3(0, 0, 10), 0.01, box);
        else vp.SetOrtho(c.view, 0.01, box);
        vp.m_calls.clear();
        s.drawShapeViewport(&vp, pl);
        const std::vector<RecCall> red = Calls(vp, RecCall::Line, BRUSH_RED);
        const std::vector<RecCall> white = Calls(vp, RecCall::Line, BRUSH_WHITE);
        ASSERT_EQ(white.size(), c.marks ? 3u : 1u) << c.view;
        ASSERT_EQ(red.size(), c.marks ? 2u : 0u) << c.view;
        if (!c.marks) continue;
        EXPECT_EQ(red[0].a, V3(1, 0, 0));
        EXPECT_EQ(red[0].b, V3(1, 1, 0));
        EXPECT_EQ(red[1].a, V3(2, 0, 0));
        EXPECT_EQ(red[1].b, V3(2, 1, 0));
    }

    vp.SetOrtho(5, 0.01, box);
    s.m_intervals[0].Add(Range<double>{0.25, 0.75}, 1);
    s.m_intervals[2].Add(Range<double>{0, 1}, 1);
    vp.m_calls.clear();
    s.drawShapeViewport(&vp, pl);
    const std::vector<RecCall> pnts = vp.Of(RecCall::Pnt);
    const std::vector<RecCall> green = Calls(vp, RecCall::Line, BRUSH_GREEN);
    ASSERT_EQ(pnts.size(), 4u);
    ASSERT_EQ(green.size(), 2u);
    EXPECT_EQ(pnts[0].a, V3(1, -0.1, 0));
    EXPECT_EQ(pnts[1].a, V3(3, -0.1, 0));
    EXPECT_EQ(pnts[0].size, BRUSHSIZE_2);
    EXPECT_EQ(pnts[0].brush, BRUSH_GREEN);
    EXPECT_EQ(green[0].a, V3(1, -0.1, 0));
    EXPECT_EQ(green[0].b, V3(3, -0.1, 0));
    const double d = 0.1 / std::sqrt(17.0);
    EXPECT_NEAR(green[1].a.x, -4 * d, 1e-15);
    EXPECT_NEAR(green[1].b.z, 1, 1e-15);
}

}  // namespace
