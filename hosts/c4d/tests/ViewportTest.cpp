// C4dViewport on a stand-in host view: the view codes of the host projections, the view
// description of a top and a perspective camera, the recorded primitives (colours, sizes, matrix
// modes, text quads and their pixels), a failing clip map and views that are not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "hosts/c4d/C4dViewport.h"

namespace {

using V3 = Vec3<double>;

// Camera at pos looking along -Y with +X right and +Z up, frame 0, 0, 639, 479.
BaseDraw TopView(const Vector& pos, Int32 projection)
{
    BaseDraw bd;
    bd.camera = Matrix{pos, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    bd.projection = projection;
    bd.scale = 0.01;
    bd.focal = 1000.0;
    return bd;
}

int Count(const BaseDraw& bd, DrawCall::Kind kind)
{
    int n = 0;
    for (const DrawCall& c : bd.calls) n += c.kind == kind;
    return n;
}

const DrawCall* Last(const BaseDraw& bd, DrawCall::Kind kind)
{
    for (auto it = bd.calls.rbegin(); it != bd.calls.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}

TEST(C4dViewport, ProjectionCodes)
{
    const Vector alongY{0, 1, 0}, oblique{1, 1, 0};
    const int fixed[10] = {6, -1, 3, 0, 5, 2, 1, 4, -1, -1};
    for (Int32 proj = 0; proj < 10; ++proj) {
        if (fixed[proj] >= 0) {
            EXPECT_EQ(C4dViewport::ViewCodeOf(proj, oblique), fixed[proj]) << proj;
        } else {
            EXPECT_EQ(C4dViewport::ViewCodeOf(proj, alongY), 4) << proj;
            EXPECT_EQ(C4dViewport::ViewCodeOf(proj, oblique), 6) << proj;
        }
    }
    const Vector axes[6] = {{-1, 0, 0}, {0, -1, 0}, {0, 0, -2}, {3, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(C4dViewport::ViewCodeOf(CAMERA_PARALLEL, axes[k]), k);
    EXPECT_EQ(C4dViewport::ViewCodeOf(CAMERA_PARALLEL, Vector{std::sin(0.0011), std::cos(0.0011), 0}), 6);
    EXPECT_EQ(C4dViewport::ViewCodeOf(CAMERA_PARALLEL, Vector{std::sin(0.0009), std::cos(0.0009), 0}), 4);
    EXPECT_EQ(C4dViewport::ViewCodeOf(CAMERA_PARALLEL, Vector{0, 0, 0}), 6);
    EXPECT_EQ(C4dViewport::ViewCodeOf(CAMERA_PERSPECTIVE, alongY), 6);
}

TEST(C4dViewport, TopViewDescription)
{
    BaseDraw bd = TopView(Vector{2, 10, 3}, CAMERA_TOP);
    C4dViewport vp;
    EXPECT_TRUE(vp.IsBox());
    EXPECT_TRUE(vp.IsBoxPix());
    EXPECT_FALSE(vp.DrawsDistances());
    vp.Refresh(&bd, V3(2, 0, 3));
    ASSERT_EQ(vp.View(), &bd);
    EXPECT_EQ(vp.m_viewType, 1);
    EXPECT_NEAR((vp.m_view.origin - V3(2, 0, 3)).Length(), 0, 1e-12);
    EXPECT_EQ(vp.m_view.K, V3(0, 1, 0));
    EXPECT_EQ(vp.m_eye.origin, V3(2, 10, 3));
    EXPECT_DOUBLE_EQ(vp.m_pixelSize, 0.01);
    EXPECT_NEAR(vp.m_viewBox.max.x - vp.m_viewBox.min.x, 6.39, 1e-9);
    EXPECT_NEAR(vp.m_viewBox.max.y - vp.m_viewBox.min.y, 4.79, 1e-9);
    EXPECT_EQ(vp.m_pixBox.min, Vec2<int>(0, 0));
    EXPECT_EQ(vp.m_pixBox.max, Vec2<int>(639, 479));
    const Vec2<int> c = vp.CalcPntWorldToPix(V3(2, 0, 3));
    const Vec2<int> r = vp.CalcPntWorldToPix(V3(3, 0, 3));
    EXPECT_EQ(r.x - c.x, 100);
    EXPECT_EQ(r.y, c.y);
    double s = 0;
    EXPECT_TRUE(vp.CalcObjPixScale(s, V3(50, -40, 3)));
    EXPECT_NEAR(s, 0.01, 1e-15);
}

TEST(C4dViewport, PerspectiveScaleGrowsWithDistance)
{
    BaseDraw bd = TopView(Vector{2, 10, 3}, CAMERA_PERSPECTIVE);
    C4dViewport vp;
    vp.Refresh(&bd, V3(2, 0, 3));
    EXPECT_EQ(vp.m_viewType, 6);
    EXPECT_NEAR(vp.m_pixelSize, 10.0 / 1000.0, 1e-15);
    EXPECT_NEAR(vp.m_viewBox.max.x - vp.m_viewBox.min.x, 6.39, 1e-9);
    for (double d : {1.0, 5.0, 20.0, 300.0}) {
        double s = 0;
        vp.CalcObjPixScale(s, V3(2, 10 - d, 3));
        EXPECT_NEAR(s, d / 1000.0, 1e-12) << d;
    }
}

TEST(C4dViewport, BrushColoursSizesAndMatrixModes)
{
    BaseDraw bd = TopView(Vector{0, 10, 0}, CAMERA_TOP);
    C4dViewport vp;
    vp.Refresh(&bd, V3(0, 0, 0));
    const double rgb[8][3] = {{0, 0.5, 0}, {0, 0.7, 0}, {1, 1, 1},       {0, 0, 0},
                              {0.5, 0, 0}, {1, 0, 0},   {0.6, 0.6, 0.6}, {0, 0.5, 0}};
    for (int b = 0; b < 8; ++b) {
        const Vector c = vp.C4dColorFromBrush(e_Brush(b));
        EXPECT_EQ(c.x, rgb[b][0]) << b;
        EXPECT_EQ(c.y, rgb[b][1]) << b;
        EXPECT_EQ(c.z, rgb[b][2]) << b;
    }
    const Int32 sizes[6] = {0, 1, 2, 3, 0, 0};
    for (int s = 0; s < 6; ++s) EXPECT_EQ(C4dViewport::BurshSizeToC4dBrushSize(e_BrushSize(s)), sizes[s]);

    EXPECT_EQ(vp.MatrixMode(), C4D_MATRIX_NONE);
    vp.DRAW_LINE(V3(0, 0, 0), V3(1, 0, 0), BRUSH_RED);
    vp.DRAW_LINE(V3(0, 0, 0), V3(0, 0, 1), BRUSH_RED);
    EXPECT_EQ(Count(bd, DrawCall::kMatrixIdentity), 1);
    vp.DRAW_LINE_PIX(Vec2<int>(1, 2), Vec2<int>(3, 4), BRUSH_GREEN);
    EXPECT_EQ(vp.MatrixMode(), C4D_MATRIX_SCREEN);
    EXPECT_EQ(Count(bd, DrawCall::kMatrixScreen), 0);
    vp.DRAW_PNT(V3(1, 1, 1), BRUSHSIZE_3, BRUSH_GREY);
    EXPECT_EQ(Count(bd, DrawCall::kMatrixIdentity), 2);
    vp.DRAW_PNT_PIX(Vec2<int>(7, 8), e_BrushSize(9), BRUSH_WHITE);

    ASSERT_EQ(bd.calls.size(), 12u);
    const DrawCall::Kind kinds[12] = {DrawCall::kPen,
                                      DrawCall::kMatrixIdentity,
                                      DrawCall::kLine,
                                      DrawCall::kPen,
                                      DrawCall::kLine,
                                      DrawCall::kPen,
                                      DrawCall::kLine2D,
                                      DrawCall::kPen,
                                      DrawCall::kMatrixIdentity,
                                      DrawCall::kHandle,
                                      DrawCall::kPen,
                                      DrawCall::kHandle2D};
    for (int k = 0; k < 12; ++k) EXPECT_EQ(bd.calls[std::size_t(k)].kind, kinds[k]) << k;
    const DrawCall* line = Last(bd, DrawCall::kLine);
    EXPECT_EQ(line->flags, NOCLIP_D);
    EXPECT_EQ(line->p[1].z, 1);
    const DrawCall* l2 = Last(bd, DrawCall::kLine2D);
    EXPECT_EQ(l2->p[0].x, 1);
    EXPECT_EQ(l2->p[1].y, 4);
    EXPECT_EQ(l2->p[0].z, -1000000.0);
    EXPECT_EQ(Last(bd, DrawCall::kHandle)->size, 3);
    EXPECT_EQ(Last(bd, DrawCall::kHandle)->flags, NOCLIP_D);
    EXPECT_EQ(bd.calls[10].color.x, 1);
    vp.DRAW_PNT_PIX(Vec2<int>(7, 8), e_BrushSize(9), BRUSH_WHITE);
    EXPECT_EQ(Last(bd, DrawCall::kHandle2D)->size, 0);
    EXPECT_EQ(Last(bd, DrawCall::kHandle2D)->p[0].z, -1000000.0);

    // RefreshMatrix: the same mode does nothing; any other value is only recorded.
    const std::size_t n = bd.calls.size();
    vp.RefreshMatrix(C4D_MATRIX_SCREEN);
    EXPECT_EQ(bd.calls.size(), n);
    vp.RefreshMatrix(e_C4dViewportMatrix(7));
    EXPECT_EQ(bd.calls.size(), n);
    vp.RefreshMatrix(C4D_MATRIX_SCREEN);
    EXPECT_EQ(Last(bd, DrawCall::kMatrixScreen), &bd.calls.back());
}

TEST(C4dViewport, TextQuadByAnchor)
{
    BaseDraw bd = TopView(Vector{0, 10, 0}, CAMERA_TOP);
    C4dViewport vp;
    vp.Refresh(&bd, V3(0, 0, 0));
    const Int32 W = 3 * GeClipMap::kCellW + 2, H = GeClipMap::kCellH + 2;
    const int sx[10] = {0, -W, -W, 0, -W / 2, -W, -W / 2, 0, -W / 2, 0};
    const int sy[10] = {-H, -H, 0, 0, -H, -H / 2, 0, -H / 2, -H / 2, 0};
    for (int a = 0; a < 10; ++a) {
        bd.calls.clear();
        vp.DRAW_TEXT_PIX(Vec2<int>(100, 50), "abc", BRUSH_DARK_RED, e_Cage9(a));
        const DrawCall* t = Last(bd, DrawCall::kTexture);
        ASSERT_NE(t, nullptr) << a;
        EXPECT_EQ(t->p[0].x, 100 + sx[a]) << a;
        EXPECT_EQ(t->p[0].y, 50 + sy[a]) << a;
        EXPECT_EQ(t->p[2].x, 100 + sx[a] + W) << a;
        EXPECT_EQ(t->p[2].y, 50 + sy[a] + H) << a;
        EXPECT_EQ(t->p[3].z, -1000000.0);
        EXPECT_EQ(t->uv[1].x, 1);
        EXPECT_EQ(t->uv[3].y, 1);
        EXPECT_EQ(t->size, 4);
        EXPECT_EQ(t->alpha, 12);
        EXPECT_EQ(t->flags, 0x100000);
        EXPECT_EQ(t->width, W);
        EXPECT_EQ(t->height, H);
        EXPECT_EQ(Last(bd, DrawCall::kLightList)->flags, -1);
    }
    // The first cell's top-left outline pixel (2, 2) has the brush's bytes; a corner stays clear.
    const DrawCall* t = Last(bd, DrawCall::kTexture);
    const std::size_t at = (2 * std::size_t(W) + 2) * 4;
    EXPECT_EQ(t->rgba[at], 127);
    EXPECT_EQ(t->rgba[at + 1], 0);
    EXPECT_EQ(t->rgba[at + 2], 0);
    EXPECT_EQ(t->rgba[at + 3], 255);
    EXPECT_EQ(t->rgba[3], 0);

    bd.calls.clear();
    vp.DRAW_TEXT_PIX(Vec2<int>(50000, -2147483647), "abc", BRUSH_RED, CAGE9_LT);
    t = Last(bd, DrawCall::kTexture);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->p[0].x, 10000);
    EXPECT_EQ(t->p[1].x, 10000);
    EXPECT_EQ(t->p[0].y, -10000);
    EXPECT_EQ(t->p[2].y, -10000);
}

TEST(C4dViewport, FailingClipMapDrawsNothingAndFrees)
{
    BaseDraw bd = TopView(Vector{0, 10, 0}, CAMERA_TOP);
    C4dViewport vp;
    vp.Refresh(&bd, V3(0, 0, 0));
    const int allocs = GeClipMap::allocCount, frees = GeClipMap::freeCount;
    GeClipMap::failInit = true;
    vp.DRAW_TEXT_PIX(Vec2<int>(10, 10), "x", BRUSH_RED, CAGE9_C);
    GeClipMap::failInit = false;
    EXPECT_EQ(Count(bd, DrawCall::kTexture), 0);
    EXPECT_EQ(GeClipMap::allocCount - allocs, 1);
    EXPECT_EQ(GeClipMap::freeCount - frees, 1);
    vp.DRAW_TEXT_PIX(Vec2<int>(10, 10), "", BRUSH_RED, CAGE9_C);  // an empty text: a 2 x 14 quad
    EXPECT_EQ(Count(bd, DrawCall::kTexture), 1);
    EXPECT_EQ(GeClipMap::freeCount - frees, 2);
}

TEST(C4dViewport, NoViewOrNonFiniteViewDrawsNothing)
{
    C4dViewport vp;
    vp.DRAW_LINE(V3(0, 0, 0), V3(1, 0, 0), BRUSH_RED);  // no view: nothing, no crash
    double s = 3;
    EXPECT_TRUE(vp.CalcObjPixScale(s, V3(1, 2, 3)));
    EXPECT_EQ(s, 3);

    BaseDraw bd = TopView(Vector{0, 10, 0}, CAMERA_TOP);
    {
        C4dViewBinding bind(vp, &bd, V3(0, 0, 0));
        EXPECT_EQ(vp.View(), &bd);
    }
    EXPECT_EQ(vp.View(), nullptr);
    vp.DRAW_LINE_PIX(Vec2<int>(0, 0), Vec2<int>(1, 1), BRUSH_RED);
    EXPECT_TRUE(bd.calls.empty());
    const double pixel = vp.m_pixelSize;
    const CSys<double> view = vp.m_view;

    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    vp.Refresh(&bd, V3(nan, 0, 0));
    EXPECT_EQ(vp.View(), nullptr);
    BaseDraw bad = TopView(Vector{0, inf, 0}, CAMERA_PARALLEL);
    vp.Refresh(&bad, V3(0, 0, 0));
    EXPECT_EQ(vp.View(), nullptr);
    BaseDraw zero = TopView(Vector{0, 10, 0}, CAMERA_PARALLEL);
    zero.scale = 0;
    vp.Refresh(&zero, V3(0, 0, 0));
    EXPECT_EQ(vp.View(), nullptr);
    EXPECT_EQ(vp.m_pixelSize, pixel);
    EXPECT_EQ(vp.m_view, view);
    vp.DRAW_TEXT_PIX(Vec2<int>(0, 0), "a", BRUSH_RED, CAGE9_C);
    EXPECT_TRUE(bad.calls.empty() && zero.calls.empty() && bd.calls.empty());
}

// The corner marks of an object's frame: 4 pixels outside the box in an axis view, on it in
// perspective; eight strokes of 20 pixels, corner by corner; a label only with a text.
TEST(C4dViewport, ObjectFrameThroughTheHostsPixelLines)
{
    BBox<double, false> box;
    box.Set2Pnt(V3(-1, 0, -0.5), V3(1, 0, 0.5));
    Vec2<int> lo[2];
    for (int persp = 0; persp < 2; ++persp) {
        BaseDraw bd = TopView(Vector{0, 10, 0}, persp ? CAMERA_PERSPECTIVE : CAMERA_TOP);
        C4dViewport vp;
        vp.Refresh(&bd, V3(0, 0, 0));
        vp.DRAW_OBJ_FRAME(box, nullptr, BRUSH_WHITE);
        EXPECT_EQ(Count(bd, DrawCall::kTexture), 0);
        std::vector<const DrawCall*> lines;
        for (const DrawCall& c : bd.calls)
            if (c.kind == DrawCall::kLine2D) lines.push_back(&c);
        ASSERT_EQ(lines.size(), 8u);
        const Vec2<int> a = vp.CalcPntVptToPix(Vec2<double>(-1, -0.5)), b = vp.CalcPntVptToPix(Vec2<double>(1, 0.5));
        const int g = persp ? 0 : 4;
        const double cx[4] = {double(a.x - g), double(b.x + g), double(b.x + g), double(a.x - g)};
        const double cy[4] = {double(a.y + g), double(a.y + g), double(b.y - g), double(b.y - g)};
        const int sx[4] = {1, -1, -1, 1}, sy[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; ++k) {
            const DrawCall& h = *lines[std::size_t(2 * k)];
            const DrawCall& v = *lines[std::size_t(2 * k + 1)];
            EXPECT_EQ(h.p[0].x, cx[k]) << persp << k;
            EXPECT_EQ(h.p[0].y, cy[k]) << persp << k;
            EXPECT_EQ(h.p[1].x - h.p[0].x, 20 * sx[k]);
            EXPECT_EQ(h.p[1].y, h.p[0].y);
            EXPECT_EQ(v.p[1].y - v.p[0].y, 20 * sy[k]);
            EXPECT_EQ(v.p[1].x, v.p[0].x);
        }
        lo[persp] = Vec2<int>(int(cx[0]), int(cy[0]));
        vp.DRAW_OBJ_FRAME(box, "wall", BRUSH_WHITE);
        EXPECT_EQ(Count(bd, DrawCall::kTexture), 1);
    }
    EXPECT_EQ(lo[0].x, lo[1].x - 4);
    EXPECT_EQ(lo[0].y, lo[1].y + 4);
}

TEST(C4dViewport, StrokeSymbols)
{
    BaseDraw bd = TopView(Vector{0, 10, 0}, CAMERA_TOP);
    C4dViewport vp;
    vp.Refresh(&bd, V3(0, 0, 0));
    BBox2D<double, false> box;
    box.Set2Pnt(Vec2<double>(0, 0), Vec2<double>(0.7, 0.7));
    vp.DRAW_SYMB_SCR(box, 'a', BRUSH_RED);
    EXPECT_EQ(Count(bd, DrawCall::kLine2D) + Count(bd, DrawCall::kLine), 0);
    vp.DRAW_SYMB_SCR(box, '-', BRUSH_RED);
    EXPECT_EQ(Count(bd, DrawCall::kLine2D) + Count(bd, DrawCall::kLine), 10);
}

// A ray along the viewing axis projects to a point: a zero-length pixel line; across the view it
// reaches the view box's width plus height.
TEST(C4dViewport, HalfAxisOfARay)
{
    BaseDraw bd = TopView(Vector{0, 10, 0}, CAMERA_TOP);
    C4dViewport vp;
    vp.Refresh(&bd, V3(0, 0, 0));
    vp.DRAW_HAXIS_SCR(BRay<double>(V3(0, 0, 0), V3(0, 1, 0)), BRUSH_RED);
    const DrawCall* l = Last(bd, DrawCall::kLine2D);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->p[0].x, l->p[1].x);
    EXPECT_EQ(l->p[0].y, l->p[1].y);
    vp.DRAW_HAXIS_SCR(BRay<double>(V3(0, 0, 0), V3(1, 0, 0)), BRUSH_RED);
    l = Last(bd, DrawCall::kLine2D);
    EXPECT_EQ(l->p[1].x - l->p[0].x, 1118);
    EXPECT_EQ(l->p[1].y, l->p[0].y);
}

}  // namespace
