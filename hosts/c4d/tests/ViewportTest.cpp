// C4dViewport on a stand-in host view: the view codes of the host projections, the view
// description of a top and a perspective camera, the recorded primitives (colours, sizes, matrix
// modes, text quads and their pixels), a failing clip map and views that are not finite.
#include <gtest/gtest.h>
#include <lodepng.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/curves/NurbsSegment.h"
#include "core/gx/FontGx.h"
#include "core/mesh/surfaces/FSurf.h"
#include "hosts/c4d/C4dViewport.h"
#include "hosts/c4d/tests/LabelHash.h"

namespace {

using V3 = Vec3<double>;

// Camera at pos looking along -Y with +X right and +Z up, frame 0, 0, 639, 479.
BaseDraw TopView(const Vector& pos, Int32 projection)
{
    // The second axis is the view's up and the third its line of sight. TopViewDescription expects
    // the view's K as (0, 1, 0), the reverse of that third axis.
    BaseDraw bd;
    bd.camera = Matrix{pos, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    bd.projection = projection;
    // A parallel view takes scale as its pixel size, a perspective one takes distance / focal. For
    // a target 10 units below the camera both give 0.01 (10 / 1000), so tests can swap the
    // projection and keep the same pixels.
    bd.scale = 0.01;
    bd.focal = 1000.0;
    return bd;
}

// Adds up the recorded calls of one kind since the last clear of bd.calls, so a test that draws in
// rounds has to clear first or compare totals.
int Count(const BaseDraw& bd, DrawCall::Kind kind)
{
    int n = 0;
    for (const DrawCall& c : bd.calls) n += c.kind == kind;
    return n;
}

// Searches from the back, so the newest call of that kind wins; null if there is none. The result
// points into bd.calls: clearing the list ends its life and further drawing may, so fetch it again
// after either.
const DrawCall* Last(const BaseDraw& bd, DrawCall::Kind kind)
{
    for (auto it = bd.calls.rbegin(); it != bd.calls.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}

TEST(C4dViewport, ProjectionCodes)
{
    const Vector alongY{0, 1, 0}, oblique{1, 1, 0};
    // Indexed by the host's projection number. A -1 (numbers 1, 8 and 9) marks a projection whose
    // code comes from the viewing direction instead.
    const int fixed[10] = {6, -1, 3, 0, 5, 2, 1, 4, -1, -1};
    for (Int32 proj = 0; proj < 10; ++proj) {
        if (fixed[proj] >= 0) {
            // The oblique direction is used on purpose: a code derived from it would be 6, so the
            // values 0 to 5 can only come from the projection number.
            EXPECT_EQ(C4dViewport::ViewCodeOf(proj, oblique), fixed[proj]) << proj;
        } else {
            // Along an axis the direction-dependent projections give that axis's code, here 4 for
            // +Y, and otherwise 6, the code a perspective view has too.
            EXPECT_EQ(C4dViewport::ViewCodeOf(proj, alongY), 4) << proj;
            EXPECT_EQ(C4dViewport::ViewCodeOf(proj, oblique), 6) << proj;
        }
    }
    // The position in the list is the expected code: -X, -Y, -Z are 0 to 2 and +X, +Y, +Z are 3 to
    // 5. The lengths 2 and 3 show that the direction need not be a unit vector.
    const Vector axes[6] = {{-1, 0, 0}, {0, -1, 0}, {0, 0, -2}, {3, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(C4dViewport::ViewCodeOf(CAMERA_PARALLEL, axes[k]), k);
    // The tolerance for an axis lies between these two tilts: 0.0011 radians off +Y is already a
    // free view (6), 0.0009 still counts as +Y (4).
    EXPECT_EQ(C4dViewport::ViewCodeOf(CAMERA_PARALLEL, Vector{std::sin(0.0011), std::cos(0.0011), 0}), 6);
    EXPECT_EQ(C4dViewport::ViewCodeOf(CAMERA_PARALLEL, Vector{std::sin(0.0009), std::cos(0.0009), 0}), 4);
    // A zero direction has no axis to match and ends as 6 rather than as one of the axis codes.
    EXPECT_EQ(C4dViewport::ViewCodeOf(CAMERA_PARALLEL, Vector{0, 0, 0}), 6);
    // Perspective stays 6 even when the camera looks exactly along an axis.
    EXPECT_EQ(C4dViewport::ViewCodeOf(CAMERA_PERSPECTIVE, alongY), 6);
}

TEST(C4dViewport, TopViewDescription)
{
    // The camera stands 10 above the target given to Refresh, off the world origin in X and Z, so
    // a mix-up of camera, target and world origin would show.
    BaseDraw bd = TopView(Vector{2, 10, 3}, CAMERA_TOP);
    C4dViewport vp;
    EXPECT_TRUE(vp.IsBox());
    EXPECT_TRUE(vp.IsBoxPix());
    EXPECT_FALSE(vp.DrawsDistances());
    vp.Refresh(&bd, V3(2, 0, 3));
    ASSERT_EQ(vp.View(), &bd);
    // Code 1 is the one for looking along -Y, which is this camera's line of sight.
    EXPECT_EQ(vp.m_viewType, 1);
    // The view plane's origin lies at the target, while m_eye below keeps the camera's own
    // position.
    EXPECT_NEAR((vp.m_view.origin - V3(2, 0, 3)).Length(), 0, 1e-12);
    EXPECT_EQ(vp.m_view.K, V3(0, 1, 0));
    EXPECT_EQ(vp.m_eye.origin, V3(2, 10, 3));
    EXPECT_DOUBLE_EQ(vp.m_pixelSize, 0.01);
    // The frame's corners are 0 and 639, so the box spans 639 pixel steps, not 640: 639 * 0.01 =
    // 6.39, and 479 * 0.01 = 4.79.
    EXPECT_NEAR(vp.m_viewBox.max.x - vp.m_viewBox.min.x, 6.39, 1e-9);
    EXPECT_NEAR(vp.m_viewBox.max.y - vp.m_viewBox.min.y, 4.79, 1e-9);
    EXPECT_EQ(vp.m_pixBox.min, Vec2<int>(0, 0));
    EXPECT_EQ(vp.m_pixBox.max, Vec2<int>(639, 479));
    const Vec2<int> c = vp.CalcPntWorldToPix(V3(2, 0, 3));
    const Vec2<int> r = vp.CalcPntWorldToPix(V3(3, 0, 3));
    // One world unit at 0.01 per pixel is 100 pixels. Both ends are rounded to whole pixels, so
    // the test compares their difference, not their places.
    EXPECT_EQ(r.x - c.x, 100);
    EXPECT_EQ(r.y, c.y);
    double s = 0;
    // A point 40 units below the target and far to the side still has the view's own scale, as
    // depth plays no part in a parallel view.
    EXPECT_TRUE(vp.CalcObjPixScale(s, V3(50, -40, 3)));
    EXPECT_NEAR(s, 0.01, 1e-15);
}

TEST(C4dViewport, PerspectiveScaleGrowsWithDistance)
{
    BaseDraw bd = TopView(Vector{2, 10, 3}, CAMERA_PERSPECTIVE);
    C4dViewport vp;
    vp.Refresh(&bd, V3(2, 0, 3));
    EXPECT_EQ(vp.m_viewType, 6);
    // The pixel size of a perspective view is the one at the target: distance 10 over focal 1000.
    // The view box is measured there too, hence the same 6.39 as in the top view.
    EXPECT_NEAR(vp.m_pixelSize, 10.0 / 1000.0, 1e-15);
    EXPECT_NEAR(vp.m_viewBox.max.x - vp.m_viewBox.min.x, 6.39, 1e-9);
    for (double d : {1.0, 5.0, 20.0, 300.0}) {
        double s = 0;
        // The point lies d below the camera on its axis, so its scale is d / focal: 0.001 for d =
        // 1 and 0.3 for d = 300.
        vp.CalcObjPixScale(s, V3(2, 10 - d, 3));
        EXPECT_NEAR(s, d / 1000.0, 1e-12) << d;
    }
}

TEST(C4dViewport, BrushColoursSizesAndMatrixModes)
{
    BaseDraw bd = TopView(Vector{0, 10, 0}, CAMERA_TOP);
    C4dViewport vp;
    vp.Refresh(&bd, V3(0, 0, 0));
    // Row b is the colour of the brush with the value b, in red, green, blue from 0 to 1. The
    // comparison is exact, so the host must pass on these very constants.
    const double rgb[8][3] = {{0, 0.5, 0}, {0, 0.7, 0}, {1, 1, 1},       {0, 0, 0},
                              {0.5, 0, 0}, {1, 0, 0},   {0.6, 0.6, 0.6}, {0, 0.5, 0}};
    for (int b = 0; b < 8; ++b) {
        const Vector c = vp.C4dColorFromBrush(e_Brush(b));
        EXPECT_EQ(c.x, rgb[b][0]) << b;
        EXPECT_EQ(c.y, rgb[b][1]) << b;
        EXPECT_EQ(c.z, rgb[b][2]) << b;
    }
    // Sizes 0 to 3 map to themselves; 4 and 5 fall back to 0.
    const Int32 sizes[6] = {0, 1, 2, 3, 0, 0};
    for (int s = 0; s < 6; ++s) EXPECT_EQ(C4dViewport::BurshSizeToC4dBrushSize(e_BrushSize(s)), sizes[s]);

    // After Refresh no matrix mode is known, so the first world primitive has to set one. The
    // second line finds it set and records no further matrix call.
    EXPECT_EQ(vp.MatrixMode(), C4D_MATRIX_NONE);
    vp.DRAW_LINE(V3(0, 0, 0), V3(1, 0, 0), BRUSH_RED);
    vp.DRAW_LINE(V3(0, 0, 0), V3(0, 0, 1), BRUSH_RED);
    EXPECT_EQ(Count(bd, DrawCall::kMatrixIdentity), 1);
    // A pixel line switches the mode to screen but records no matrix call for it. The switch still
    // counts: the world point after it must set the identity again, which makes two.
    vp.DRAW_LINE_PIX(Vec2<int>(1, 2), Vec2<int>(3, 4), BRUSH_GREEN);
    EXPECT_EQ(vp.MatrixMode(), C4D_MATRIX_SCREEN);
    EXPECT_EQ(Count(bd, DrawCall::kMatrixScreen), 0);
    vp.DRAW_PNT(V3(1, 1, 1), BRUSHSIZE_3, BRUSH_GREY);
    EXPECT_EQ(Count(bd, DrawCall::kMatrixIdentity), 2);
    // The size 9 is outside the table of sizes; it must arrive at the host as 0, which is checked
    // further down.
    vp.DRAW_PNT_PIX(Vec2<int>(7, 8), e_BrushSize(9), BRUSH_WHITE);

    // Each primitive records its own pen, then a matrix call if the mode changes, then itself: 3 +
    // 2 for the world lines, 2 for the pixel line, 3 for the world point and 2 for the pixel point
    // make 12.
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
    // Only the second line ends at z = 1, so this also shows that the newest line was found.
    EXPECT_EQ(line->p[1].z, 1);
    const DrawCall* l2 = Last(bd, DrawCall::kLine2D);
    EXPECT_EQ(l2->p[0].x, 1);
    EXPECT_EQ(l2->p[1].y, 4);
    // Pixel primitives all carry this one depth, whatever their kind; the pixel point and the text
    // quad are checked for it too.
    EXPECT_EQ(l2->p[0].z, -1000000.0);
    EXPECT_EQ(Last(bd, DrawCall::kHandle)->size, 3);
    EXPECT_EQ(Last(bd, DrawCall::kHandle)->flags, NOCLIP_D);
    // Entry 10 is the pen set just before the pixel point, so it has to be white.
    EXPECT_EQ(bd.calls[10].color.x, 1);
    vp.DRAW_PNT_PIX(Vec2<int>(7, 8), e_BrushSize(9), BRUSH_WHITE);
    EXPECT_EQ(Last(bd, DrawCall::kHandle2D)->size, 0);
    EXPECT_EQ(Last(bd, DrawCall::kHandle2D)->p[0].z, -1000000.0);

    // RefreshMatrix: the same mode does nothing; any other value is only recorded.
    const std::size_t n = bd.calls.size();
    // The pixel point drawn last left the mode at screen, so this is the case without a change.
    vp.RefreshMatrix(C4D_MATRIX_SCREEN);
    EXPECT_EQ(bd.calls.size(), n);
    vp.RefreshMatrix(e_C4dViewportMatrix(7));
    EXPECT_EQ(bd.calls.size(), n);
    // The 7 has replaced the remembered mode, so screen is a change again, and asked for directly
    // it does record a matrix call.
    vp.RefreshMatrix(C4D_MATRIX_SCREEN);
    EXPECT_EQ(Last(bd, DrawCall::kMatrixScreen), &bd.calls.back());
}

TEST(C4dViewport, TextQuadByAnchor)
{
    BaseDraw bd = TopView(Vector{0, 10, 0}, CAMERA_TOP);
    C4dViewport vp;
    vp.Refresh(&bd, V3(0, 0, 0));
    // The host measures with the toolkit's DejaVu Sans: font height 18, "abc" as the atlas says.
    std::unique_ptr<FontGx> font(FontGx::MakeNew());
    ASSERT_TRUE(font->ReadFromMemory(FontGxArial10Data, FontGxArial10Size));
    int w = 0, h = 0;
    font->GetTextExtent("abc", &w, &h, -1);
    ASSERT_EQ(h, 18);
    // The bitmap is the text's extent plus one clear pixel on each side, so the height is 18 + 2 =
    // 20.
    const Int32 W = w + 2, H = h + 2;
    // Offsets from the given pixel to the quad's first corner, by anchor value. With H = 20,
    // anchor 0 puts the quad at y 30 to 50 and anchor 8 centres it at 40 to 60. The halves are cut
    // towards zero: a W of 25 would give -12. The value 9 acts like 3, with no offset.
    const int sx[10] = {0, -W, -W, 0, -W / 2, -W, -W / 2, 0, -W / 2, 0};
    const int sy[10] = {-H, -H, 0, 0, -H, -H / 2, 0, -H / 2, -H / 2, 0};
    for (int a = 0; a < 10; ++a) {
        // Without the clear, Last could find the quad of the anchor before and hide a text that
        // was not drawn.
        bd.calls.clear();
        vp.DRAW_TEXT_PIX(Vec2<int>(100, 50), "abc", BRUSH_DARK_RED, e_Cage9(a));
        const DrawCall* t = Last(bd, DrawCall::kTexture);
        ASSERT_NE(t, nullptr) << a;
        EXPECT_EQ(t->p[0].x, 100 + sx[a]) << a;
        EXPECT_EQ(t->p[0].y, 50 + sy[a]) << a;
        // Corner 2 lies diagonally opposite corner 0. The texture coordinates below put corner 1
        // at the end of a row and corner 3 at the last row.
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
    // Every pixel the glyphs cover has the brush's bytes, the rest is clear, and the one-pixel
    // margin stays clear.
    const DrawCall* t = Last(bd, DrawCall::kTexture);
    int covered = 0;
    for (Int32 y = 0; y < H; ++y)
        for (Int32 x = 0; x < W; ++x) {
            // The bitmap is stored row by row with four bytes per pixel: red, green, blue, alpha.
            const uint8_t* px = &t->rgba[(std::size_t(y) * std::size_t(W) + std::size_t(x)) * 4];
            if (px[3] == 0) {
                EXPECT_EQ(px[0] + px[1] + px[2], 0);
                continue;
            }
            ++covered;
            EXPECT_TRUE(x > 0 && y > 0 && x < W - 1 && y < H - 1) << x << " " << y;
            // A channel of 0.5 is cut, not rounded: 0.5 * 255 = 127.5 becomes 127. Alpha is either
            // 0 or 255, so glyph edges are not blended.
            EXPECT_EQ(px[0], 127);
            EXPECT_EQ(px[1], 0);
            EXPECT_EQ(px[2], 0);
            EXPECT_EQ(px[3], 255);
        }
    // A blank bitmap would pass the loop above without a single glyph check; this makes sure that
    // something was drawn.
    EXPECT_GT(covered, 20);

    bd.calls.clear();
    // Corners are limited to -10000 to 10000 one by one, after the size is added, so the quad far
    // outside shrinks to nothing instead of keeping its width. The y is next to the smallest int,
    // where an offset taken off in 32 bits would overflow.
    vp.DRAW_TEXT_PIX(Vec2<int>(50000, -2147483647), "abc", BRUSH_RED, CAGE9_LT);
    t = Last(bd, DrawCall::kTexture);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->p[0].x, 10000);
    EXPECT_EQ(t->p[1].x, 10000);
    EXPECT_EQ(t->p[0].y, -10000);
    EXPECT_EQ(t->p[2].y, -10000);
}

// The label bitmaps and quads of 500 seeded texts keep their hash (the label benchmark's).
TEST(C4dViewport, SeededLabelsKeepTheirHash) { EXPECT_EQ(LabelHash(), 0x7d03a5c1bec166e4ull); }

TEST(C4dViewport, FailingClipMapDrawsNothingAndFrees)
{
    BaseDraw bd = TopView(Vector{0, 10, 0}, CAMERA_TOP);
    C4dViewport vp;
    vp.Refresh(&bd, V3(0, 0, 0));
    // The counters are shared by all clip maps of the process and other tests move them too, so
    // only differences from here mean anything.
    const int allocs = GeClipMap::allocCount, frees = GeClipMap::freeCount;
    // The switch is static as well: it has to be reset right after the call, or later labels would
    // fail too.
    GeClipMap::failInit = true;
    vp.DRAW_TEXT_PIX(Vec2<int>(10, 10), "x", BRUSH_RED, CAGE9_C);
    GeClipMap::failInit = false;
    EXPECT_EQ(Count(bd, DrawCall::kTexture), 0);
    EXPECT_EQ(GeClipMap::allocCount - allocs, 1);
    // The map is released although its Init failed, so the early way out must not skip the free.
    EXPECT_EQ(GeClipMap::freeCount - frees, 1);
    vp.DRAW_TEXT_PIX(Vec2<int>(10, 10), "", BRUSH_RED, CAGE9_C);  // an empty text: a 2 x 20 quad
    EXPECT_EQ(Count(bd, DrawCall::kTexture), 1);
    EXPECT_EQ(Last(bd, DrawCall::kTexture)->width, 2);
    EXPECT_EQ(Last(bd, DrawCall::kTexture)->height, 20);
    EXPECT_EQ(GeClipMap::freeCount - frees, 2);
}

TEST(C4dViewport, NoViewOrNonFiniteViewDrawsNothing)
{
    C4dViewport vp;
    vp.DRAW_LINE(V3(0, 0, 0), V3(1, 0, 0), BRUSH_RED);  // no view: nothing, no crash
    double s = 3;
    // Without a view the call still returns true but leaves s as it was, so the caller has to give
    // it a usable value beforehand.
    EXPECT_TRUE(vp.CalcObjPixScale(s, V3(1, 2, 3)));
    EXPECT_EQ(s, 3);

    BaseDraw bd = TopView(Vector{0, 10, 0}, CAMERA_TOP);
    {
        // The binding refreshes the viewport when made and takes the view away at the end of its
        // scope, so the viewport keeps no pointer to a host view that may be gone.
        C4dViewBinding bind(vp, &bd, V3(0, 0, 0));
        EXPECT_EQ(vp.View(), &bd);
    }
    EXPECT_EQ(vp.View(), nullptr);
    vp.DRAW_LINE_PIX(Vec2<int>(0, 0), Vec2<int>(1, 1), BRUSH_RED);
    EXPECT_TRUE(bd.calls.empty());
    // The description outlives the binding. These copies are compared after the refused views
    // below, which must not leave half-written values behind.
    const double pixel = vp.m_pixelSize;
    const CSys<double> view = vp.m_view;

    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Three ways to be refused: a target that is not a number, a camera at infinity and a scale of
    // 0, which is finite itself but leaves no usable pixel size.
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
    // The box is flat at y = 0, the height of the target, so the perspective view shows it at the
    // same pixels as the top view and only the gap of the marks differs.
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
        // Pixel rows count downwards: a, the lower left corner in view coordinates, has the larger
        // y. Outward is therefore + g at a.y and - g at b.y.
        const Vec2<int> a = vp.CalcPntVptToPix(Vec2<double>(-1, -0.5)), b = vp.CalcPntVptToPix(Vec2<double>(1, 0.5));
        const int g = persp ? 0 : 4;
        const double cx[4] = {double(a.x - g), double(b.x + g), double(b.x + g), double(a.x - g)};
        const double cy[4] = {double(a.y + g), double(a.y + g), double(b.y - g), double(b.y - g)};
        // Directions of the strokes from each corner, lower left, lower right, upper right, upper
        // left; all point inwards along the box's sides.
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

// Each symbol's strokes join, in order and back to the first, the pixels of its outline's
// fractions as written for the host (checked over boxes at several places and sizes).
TEST(C4dViewport, StrokeSymbolsHitTheOutlinesPixels)
{
    struct Outline {
        char symbol;
        // Corners as fractions of the box's width and height, measured from its min corner; the
        // outline closes from the last one to the first.
        std::vector<std::pair<double, double>> f;
    };
    const Outline outlines[] = {
        {'-',
         {{0.142857, 0.4285713},
          {0.142857, 0.2928573},
          {0, 0.5},
          {0.142857, 0.7142857},
          {0.142857, 0.5714287},
          {0.857143, 0.5714287},
          {0.857143, 0.7142857},
          {1, 0.5},
          {0.857143, 0.2857143},
          {0.857143, 0.4285713}}},
        {'|',
         {{0.5714287, 0.857143},
          {0.7071427, 0.857143},
          {0.5, 1},
          {0.2857143, 0.857143},
          {0.4285713, 0.857143},
          {0.4285713, 0.142857},
          {0.2857143, 0.142857},
          {0.5, 0},
          {0.7142857, 0.142857},
          {0.5714287, 0.142857}}},
        {'u',
         {{0.142857, 0},
          {0.857143, 0.714286},
          {1, 0.571429},
          {0.928571, 0.928571},
          {0.571429, 1},
          {0.714286, 0.857143},
          {0, 0.142857}}},
        {'d',
         {{0, 0.857143},
          {0.714286, 0.142857},
          {0.571429, 0},
          {0.928572, 0.071429},
          {1, 0.428571},
          {0.857143, 0.285714},
          {0.142857, 1}}},
        {'s',
         {{0, 0.333333},
          {0.833333, 0.333333},
          {0.833333, 0},
          {1, 0.5},
          {0.833333, 1},
          {0.833333, 0.666667},
          {0, 0.666667}}},
    };
    BaseDraw bd = TopView(Vector{0, 10, 0}, CAMERA_TOP);
    C4dViewport vp;
    vp.Refresh(&bd, V3(0, 0, 0));
    BBox2D<double, false> box;
    box.Set2Pnt(Vec2<double>(0, 0), Vec2<double>(0.7, 0.7));
    // A letter without a symbol records nothing at all, not even a pen.
    vp.DRAW_SYMB_SCR(box, 'a', BRUSH_RED);
    EXPECT_TRUE(bd.calls.empty());
    // Each place is x, y and side length. At 0.01 per pixel the sides are 70, 35 and 140 pixels,
    // and the uneven offsets move the corners to other rounding positions.
    const double places[][3] = {{0, 0, 0.7}, {-1.234, 0.517, 0.7}, {0.0049, -2.2, 0.35}, {1.5, 1.5, 1.4}};
    for (const auto& at : places) {
        box.Set2Pnt(Vec2<double>(at[0], at[1]), Vec2<double>(at[0] + at[2], at[1] + at[2]));
        for (const Outline& o : outlines) {
            bd.calls.clear();
            vp.DRAW_SYMB_SCR(box, o.symbol, BRUSH_RED);
            std::vector<const DrawCall*> lines;
            for (const DrawCall& c : bd.calls)
                if (c.kind == DrawCall::kLine2D) lines.push_back(&c);
            // This has to stop the test on a mismatch, as the loop below indexes the lines by
            // outline corner.
            ASSERT_EQ(lines.size(), o.f.size()) << o.symbol;
            const std::size_t n = o.f.size();
            for (std::size_t k = 0; k < n; ++k) {
                // The index wraps, so with 7 corners stroke 6 runs from corner 6 back to corner 0.
                const auto pix = [&](std::size_t i) {
                    return vp.CalcPntVptToPix(
                        Vec2<double>(at[0] + o.f[i % n].first * at[2], at[1] + o.f[i % n].second * at[2]));
                };
                const Vec2<int> a = pix(k), b = pix(k + 1);
                EXPECT_EQ(lines[k]->p[0].x, a.x) << o.symbol << k << " at " << at[0];
                EXPECT_EQ(lines[k]->p[0].y, a.y) << o.symbol << k << " at " << at[0];
                EXPECT_EQ(lines[k]->p[1].x, b.x) << o.symbol << k << " at " << at[0];
                EXPECT_EQ(lines[k]->p[1].y, b.y) << o.symbol << k << " at " << at[0];
            }
        }
    }
}

// A surface's boundary edge in world lines: a quarter circle is one span of 32 lines; an edge
// of one point draws nothing.
TEST(C4dViewport, SurfaceEdgeThroughTheHostsLines)
{
    BaseDraw bd = TopView(Vector{0, 10, 0}, CAMERA_TOP);
    C4dViewport vp;
    vp.Refresh(&bd, V3(0, 0, 0));
    Points<double> pnts;
    for (const V3& p : {V3(1, 0, 0), V3(0, 0, 1), V3(0, 0, 0)}) pnts.AddPoint(p, 4);
    FSurf s(pnts);
    DynamicArray<int> tri;
    for (int i : {0, 1, 2}) tri.Add(i, 4);
    // The triangle gives the surface one loop of real edges, which the test then swaps one at a
    // time for the curves it wants drawn.
    s.AllocPolygon(tri);
    ASSERT_EQ(s.IhCount(), 1);
    NurbsSegment<double>* arc = new NurbsSegment<double>();
    // Start, the corner where the end tangents meet, and end: a quarter of the unit circle about
    // the origin, from +X to +Z.
    arc->AllocArc(V3(1, 0, 0), V3(1, 0, 1), V3(0, 0, 1));
    // The surface owns its edges: the old one is deleted before its place is taken, and the new
    // one is left for the surface to free.
    delete s[0].m_array[0];
    s[0].m_array[0] = arc;
    vp.DRAW_SURFEDG(s, 0, 0, BRUSH_WHITE);
    ASSERT_EQ(Count(bd, DrawCall::kLine), 32);
    // All 32 lines share one matrix call, as the mode does not change between them.
    EXPECT_EQ(Count(bd, DrawCall::kMatrixIdentity), 1);
    const DrawCall* last = Last(bd, DrawCall::kLine);
    EXPECT_NEAR(last->p[1].x, 0, 1e-12);
    EXPECT_NEAR(last->p[1].z, 1, 1e-12);
    for (const DrawCall& c : bd.calls) {
        if (c.kind != DrawCall::kLine) continue;
        // Lines start on the curve itself, so each start must be at distance 1 from the origin.
        EXPECT_NEAR(std::hypot(c.p[0].x, c.p[0].z), 1, 1e-12);
    }

    // One point as an edge: a line from it to itself (33 coincident division points) and a
    // segment of that one control point (no division points).
    BaseSegment<double>::Pos one;
    one.Add(V3(0, 0, 1), 4);
    DynamicArray<double> weight;
    weight.Add(1.0, 4);
    NurbsSegment<double>* single = new NurbsSegment<double>();
    single->AllocSeg(one, weight, 1, false);
    NurbsSegment<double>* dots[2] = {new NurbsSegment<double>(V3(0, 0, 1), V3(0, 0, 1)), single};
    const int points[2] = {33, 0};
    for (int k = 0; k < 2; ++k) {
        BaseSegment<double>::Pos div;
        // Checks the input first: 33 equal points would make 32 lines of no length and 0 points
        // have no first point to start from. Both must end without a line.
        dots[k]->CalcSpanDivPoints(div, 32, false, 2);
        EXPECT_EQ(div.m_count, points[k]) << k;
        // In the second round this deletes dots[0], put there by the first; dots[1] stays with the
        // surface. So each edge is freed once.
        delete s[0].m_array[1];
        s[0].m_array[1] = dots[k];
        bd.calls.clear();
        vp.DRAW_SURFEDG(s, 0, 1, BRUSH_WHITE);
        EXPECT_EQ(Count(bd, DrawCall::kLine), 0) << k;
    }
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
    // The view box is 6.39 + 4.79 = 11.18 units, which at 0.01 per pixel is 1118 pixels, enough to
    // leave the frame from a start inside it.
    EXPECT_EQ(l->p[1].x - l->p[0].x, 1118);
    EXPECT_EQ(l->p[1].y, l->p[0].y);
}

// A wall's drawing in a top view of 0.1 per pixel (its axis and end handles, the frame with its
// label 30 units below, a cross at its start, its length as a text), rendered by the host's
// recorder, equals the committed picture pixel for pixel. The picture is written to
// c4d_top_view_wall.png in the working folder (ImageMagick's compare checks it too);
// KALDO_C4D_WRITE_PNG=path writes the committed one anew.
TEST(C4dViewport, TopViewPictureEqualsTheCommittedOne)
{
    BaseDraw bd = TopView(Vector{0, 10, 0}, CAMERA_TOP);
    // The frame now shows 63.9 by 47.9 units: the wall's 20 units take 200 pixels and its
    // thickness of 0.4 takes 4.
    bd.scale = 0.1;
    C4dViewport vp;
    {
        C4dViewBinding bind(vp, &bd, V3(0, 0, 0));
        BBox<double, false> wall;
        wall.Set2Pnt(V3(-10, 0, 11.8), V3(10, 2.5, 12.2));
        vp.DRAW_LINE(V3(-10, 0, 12), V3(10, 0, 12), BRUSH_GREEN);
        vp.DRAW_PNT(V3(-10, 0, 12), BRUSHSIZE_1, BRUSH_WHITE);
        vp.DRAW_PNT(V3(10, 0, 12), BRUSHSIZE_1, BRUSH_WHITE);
        vp.DRAW_OBJ_FRAME(wall, "Wall", BRUSH_WHITE);
        vp.DRAW_CROSS_SCR(V3(-10, 0, 12), 6, BRUSH_RED);
        vp.DRAW_TEXT_PIX(vp.CalcPntWorldToPix(V3(0, 0, 12)), "20.00 m", BRUSH_GREY, CAGE9_B);
    }
    std::vector<uint8_t> rgba;
    Int32 w = 0, h = 0;
    // Rendering needs only the calls recorded in bd, so it works after the binding has ended.
    ASSERT_TRUE(bd.Render(rgba, w, h));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    // Written before the comparison, so the new picture is there to look at when the pixels
    // differ.
    ASSERT_TRUE(bd.WritePng("c4d_top_view_wall.png"));
    // If the path is that of the committed picture, the comparison below already reads the newly
    // written file.
    if (const char* out = std::getenv("KALDO_C4D_WRITE_PNG")) {
        ASSERT_TRUE(bd.WritePng(out));
    }
    unsigned char* image = nullptr;
    unsigned gw = 0, gh = 0;
    // The decoder turns the file into four bytes per pixel, the layout Render gives. A failure
    // must stop here, before image is read.
    ASSERT_EQ(lodepng_decode32_file(&image, &gw, &gh, KALDO_C4D_SOURCE_DIR "/tests/data/top_view_wall.png"), 0u);
    const std::vector<uint8_t> committed(image, image + std::size_t(gw) * gh * 4);
    // lodepng's C functions allocate with malloc, so the buffer goes back with free once it is
    // copied.
    std::free(image);
    EXPECT_EQ(gw, 640u);
    EXPECT_EQ(gh, 480u);
    // Counts bytes, not pixels: one wrong pixel can add up to 4. The loop ends with the shorter
    // picture, so the sizes are compared as well.
    std::size_t differ = 0;
    for (std::size_t i = 0; i < committed.size() && i < rgba.size(); ++i) differ += committed[i] != rgba[i];
    EXPECT_EQ(differ, 0u);
    EXPECT_EQ(committed.size(), rgba.size());
}

}  // namespace
