// MaxViewport and MaxEvent on a host view: axes and frames, the free view's axis, origin and pixel
// size, colours, markers, points, text cages; the event's keys, down point, ray and snapping.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <lodepng.h>

#include <cstdlib>
#include <vector>

#include "hosts/max/MaxViewport.h"
#include "standins/max/host/MaxHost.h"

namespace {

using V3 = Vec3<double>;

// A view looking along -dirZ (dirZ is the view's z axis in world), eye at eye.
ViewExp ViewAlong(const V3& x, const V3& y, const V3& z, const V3& eye)
{
    // The rows are the frame's axes and the eye in world space, so inv maps view to world. The
    // view stores the opposite map, which is why the inverse goes into affine; the viewport gets
    // these rows back by inverting it.
    ViewExp v;
    Matrix3 inv;
    inv.row[0] = Point3(float(x.x), float(x.y), float(x.z));
    inv.row[1] = Point3(float(y.x), float(y.y), float(y.z));
    inv.row[2] = Point3(float(z.x), float(z.y), float(z.z));
    inv.row[3] = Point3(float(eye.x), float(eye.y), float(eye.z));
    v.affine = inv.Inverse();
    return v;
}

TEST(MaxViewport, AxisViewsTheirFramesAndTheOrigin)
{
    // The axis number follows the view's z axis: 0, 1 and 2 for +X, +Y and +Z, then 3, 4 and 5 for
    // their negatives. The left view has z = -X, hence 3. Each row's x, y and z form a
    // right-handed frame.
    const struct {
        int type, axis;
        V3 x, y, z;
    } rows[] = {
        {VIEW_LEFT, 3, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}}, {VIEW_RIGHT, 0, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {VIEW_TOP, 2, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},    {VIEW_BOTTOM, 5, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
        {VIEW_FRONT, 4, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, {VIEW_BACK, 1, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    };
    for (const auto& r : rows) {
        ViewExp v = ViewAlong(r.x, r.y, r.z, r.z * 50.0);
        v.viewType = r.type;
        // With the eye 50 out along z, a focal of 20 leaves the expected origin at 50 - 20 = 30.
        v.focal = 20;
        MaxViewport vp(&v);
        EXPECT_EQ(vp.m_viewType, r.axis) << r.type;
        EXPECT_EQ(vp.m_view.I, r.x);
        EXPECT_EQ(vp.m_view.J, r.y);
        EXPECT_EQ(vp.m_view.K, r.z);
        // origin = eye - focal x the third row of the inverted transform.
        EXPECT_EQ(vp.m_view.origin, r.z * 30.0) << r.type;
        EXPECT_EQ(vp.m_eye.direction, r.z * -1.0);
        // The offsets of two neighbouring pixels are subtracted in float, about -3.19 less -3.2.
        // The rounding of that difference is part of the expected value, so a plain 0.01 would not
        // compare equal.
        const float a = (0.f - 320.f) * 0.01f, b = (1.f - 320.f) * 0.01f;
        EXPECT_EQ(vp.m_pixelSize, double(b - a)) << "single precision";
        EXPECT_EQ(vp.m_pixBox.max, Vec2<int>(640, 480));
    }
}

TEST(MaxViewport, FreeOrthographicViewAlongMinusY)
{
    // A free view close enough to -Y counts as the front axis, 4. Tilts of 0 and 0.0009 still do;
    // 0.0011 is past the limit and gives 6.
    for (const double tilt : {0.0, 0.0009, 0.0011}) {
        const V3 z(0, -std::cos(tilt), std::sin(tilt));
        const V3 y(0, std::sin(tilt), std::cos(tilt));
        ViewExp v = ViewAlong(V3(1, 0, 0), y, z, z * 10.0);
        v.viewType = VIEW_ISO_USER;
        MaxViewport vp(&v);
        EXPECT_EQ(vp.m_viewType, tilt > 0.001 ? 6 : 4) << tilt;
    }
    ViewExp p = ViewAlong(V3(1, 0, 0), V3(0, 0, 1), V3(0, -1, 0), V3(0, -10, 0));
    // The direction is exactly -Y here, yet perspective alone keeps the view at 6.
    p.perspective = true;
    MaxViewport vp(&p);
    EXPECT_EQ(vp.m_viewType, 6);
    EXPECT_EQ(vp.m_view.K, V3(0, -1, 0));
}

TEST(MaxViewport, ColoursMarkersPointsAndTexts)
{
    ViewExp v = ViewAlong(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 100));
    MaxViewport vp(&v);
    const V3 colours[] = {{0, 0.5, 0}, {0, 0.7, 0}, {1, 1, 1},       {0, 0, 0},
                          {0.5, 0, 0}, {1, 0, 0},   {0.6, 0.6, 0.6}, {0, 0.5, 0}};
    // One call sets both the line and the text colour; green is checked on the first and red on
    // the second. Brush 7 repeats the colour of brush 0.
    for (int b = 0; b < 8; ++b) {
        vp.SetMaxColor(e_Brush(b));
        EXPECT_EQ(v.gw.lineColour[1], float(colours[b].y)) << b;
        EXPECT_EQ(v.gw.textColour[0], float(colours[b].x)) << b;
    }
    EXPECT_EQ(MaxViewport::BrushSizeToMaxMarker(BRUSHSIZE_1), 21);
    EXPECT_EQ(MaxViewport::BrushSizeToMaxMarker(BRUSHSIZE_2), 22);
    EXPECT_EQ(MaxViewport::BrushSizeToMaxMarker(BRUSHSIZE_3), 23);
    EXPECT_EQ(MaxViewport::BrushSizeToMaxMarker(BRUSHSIZE_0), 0);
    EXPECT_EQ(MaxViewport::BrushSizeToMaxMarker(e_BrushSize(9)), 0);

    // Size 0 is drawn as a line one pixel long in window coordinates, from x = 10 to 11, and not
    // as a marker.
    vp.DRAW_PNT_PIX(Vec2<int>(10, 20), BRUSHSIZE_0, BRUSH_RED);
    ASSERT_EQ(v.gw.items.size(), 1u);
    EXPECT_EQ(v.gw.items[0].kind, GraphicsWindow::Item::kPolyline);
    EXPECT_TRUE(v.gw.items[0].window);
    EXPECT_EQ(v.gw.items[0].points[0], Point3(10, 20, 0));
    EXPECT_EQ(v.gw.items[0].points[1], Point3(11, 20, 0));
    EXPECT_EQ(v.gw.items[0].colour[0], 1.f);

    ViewExp p = ViewAlong(V3(1, 0, 0), V3(0, 0, 1), V3(0, -1, 0), V3(0, -10, 0));
    p.perspective = true;
    MaxViewport pv(&p);
    pv.DRAW_PNT_PIX(Vec2<int>(10, 20), BRUSHSIZE_2, BRUSH_GREEN);
    ASSERT_EQ(p.gw.items.size(), 1u);
    EXPECT_EQ(p.gw.items[0].kind, GraphicsWindow::Item::kMarker);
    EXPECT_EQ(p.gw.items[0].marker, 22);
    EXPECT_EQ(p.gw.items[0].points[0], Point3(10, 20, 0));

    // A 40 x 12 text at (100, 50): cage 8 starts at (80, 56), cage 2 at (60, 62).
    struct FortyByTwelve : GraphicsWindow {
        void getTextExtents(const MCHAR*, SIZE* size) override { *size = SIZE{40, 12}; }
    };
    struct View : ViewExp {
        FortyByTwelve window;
        GraphicsWindow* getGW() override { return &window; }
    } tv;
    MaxViewport t(&tv);
    // x moves left by none, half or all of the width, and y grows by none, half or all of the
    // height. Cage 5 takes the whole width and half the height: 100 - 40 = 60 and 50 + 6 = 56.
    // Cages 0 and 12 leave the point where it is.
    const struct {
        int cage;
        float x, y;
    } cages[] = {{8, 80, 56}, {2, 60, 62}, {5, 60, 56}, {6, 80, 62}, {0, 100, 50}, {1, 60, 50}, {12, 100, 50}};
    for (const auto& c : cages) {
        tv.window.items.clear();
        t.DRAW_TEXT_PIX(Vec2<int>(100, 50), "label", BRUSH_WHITE, e_Cage9(c.cage));
        ASSERT_EQ(tv.window.items.size(), 1u);
        EXPECT_EQ(tv.window.items[0].points[0], Point3(c.x, c.y, 1)) << c.cage;
        EXPECT_EQ(tv.window.items[0].text, L"label");
    }
    GraphicsWindow gw;
    SIZE size{};
    gw.getTextExtents(L"abc", &size);
    EXPECT_EQ(size.cx, 18);
    EXPECT_EQ(size.cy, 12);
}

TEST(MaxEvent, KeysDownPointRayAndSnapping)
{
    ViewExp v = ViewAlong(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 100));
    MaxViewport vp(&v);
    MaxEvent e;
    EXPECT_EQ(e.ScreenPoint().x, 0);
    // A refresh replaces the modifier bits from the mouse flags: the stale Ctrl gives way to Shift
    // on the first one, while the unrelated bit 0x10 stays.
    e.keys = 0x10 | BEvent::kKeyCtrl;
    Ray r{Point3(1, 2, 3), Point3(0, 0, -2)};
    e.RefreshMaxSystem(r, IPoint2{5, 6}, MOUSE_DOWN, 1, vp, &v);
    EXPECT_EQ(e.keys, 0x10u | BEvent::kKeyShift);
    EXPECT_EQ(e.ray.direction, V3(0, 0, -1));
    EXPECT_EQ(e.ray.origin.x, 1);  // the core's completion may move the origin along the ray
    EXPECT_EQ(e.ray.origin.y, 2);
    EXPECT_EQ(e.viewport.Obj(), &vp);
    e.RefreshMaxSystem(r, IPoint2{7, 8}, MOUSE_DRAG, 2, vp, &v);
    EXPECT_EQ(e.keys, 0x10u | BEvent::kKeyCtrl);
    // A ray of no length keeps its zero direction, as there is nothing to normalise. The down
    // point stays at the (5, 6) of MOUSE_DOWN, while the screen point moves on to (9, 10).
    e.RefreshMaxSystem(Ray{Point3(0, 0, 0), Point3(0, 0, 0)}, IPoint2{9, 10}, MOUSE_UP, 0, vp, &v);
    EXPECT_EQ(e.ray.direction, V3(0, 0, 0));
    EXPECT_EQ(e.DownPoint().x, 5);
    EXPECT_EQ(e.DownPoint().y, 6);
    EXPECT_EQ(e.ScreenPoint().x, 9);

    double len = 0.1234567891;
    e.SnapPlatfLenght(len);
    // The host takes the length as a float, so the value comes back rounded to single precision.
    EXPECT_EQ(v.lengthAsked, 0.12345679f);
    EXPECT_EQ(len, double(0.12345679f));

    // Axis views snap in the plane of the inverted view matrix, others on the construction plane.
    v.viewType = VIEW_TOP;
    // The answer is in plane coordinates. The top view's matrix has its origin at the eye, z =
    // 100, so (1, 2, 0) becomes (1, 2, 100); on the construction plane at z = -5 it becomes (1, 2,
    // -5).
    v.snapAnswer = Point3(1, 2, 0);
    EXPECT_EQ(e.SnapPlatfPnt(), V3(1, 2, 100));
    EXPECT_EQ(v.snapFlags, 2);
    EXPECT_EQ(v.snapAsked.x, 9);
    v.viewType = VIEW_ISO_USER;
    v.construction.row[3] = Point3(0, 0, -5);
    EXPECT_EQ(e.SnapPlatfPnt(), V3(1, 2, -5));
}

// A draw list of the viewport's primitives, rasterised by the headless host, equals the committed
// image pixel for pixel (KALDO_MAX_WRITE_PNG=path writes it anew).
TEST(MaxViewport, RecordedDrawListEqualsTheCommittedImage)
{
    ViewExp v = ViewAlong(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 100));
    v.perspective = true;
    v.gw.width = 64;
    v.gw.height = 32;
    MaxViewport vp(&v);
    vp.DRAW_LINE_PIX(Vec2<int>(2, 2), Vec2<int>(61, 29), BRUSH_RED);
    vp.DRAW_LINE_PIX(Vec2<int>(2, 29), Vec2<int>(61, 2), BRUSH_WHITE);
    vp.DRAW_PNT_PIX(Vec2<int>(10, 16), BRUSHSIZE_3, BRUSH_GREEN);
    vp.DRAW_PNT_PIX(Vec2<int>(54, 16), BRUSHSIZE_0, e_Brush(42));
    vp.DRAW_TEXT_PIX(Vec2<int>(32, 16), "ab", BRUSH_GREY, CAGE9_C);
    const std::vector<unsigned char> rgb = MaxHost::Rasterise(v.gw);
    ASSERT_EQ(rgb.size(), 64u * 32u * 3u);
    // Writing comes before the comparison, so a new image can be made even while the old one
    // differs or is absent.
    if (const char* out = std::getenv("KALDO_MAX_WRITE_PNG")) {
        ASSERT_TRUE(MaxHost::WritePng(v.gw, out));
    }
    unsigned char* image = nullptr;
    unsigned w = 0, h = 0;
    ASSERT_EQ(lodepng_decode24_file(&image, &w, &h, KALDO_MAX_TEST_DATA "/viewport_draw_list.png"), 0u);
    // lodepng allocates the pixels with malloc by default; the copy lets them be freed before the
    // expectations run.
    const std::vector<unsigned char> committed(image, image + std::size_t(w) * h * 3);
    std::free(image);
    EXPECT_EQ(w, 64u);
    EXPECT_EQ(h, 32u);
    EXPECT_TRUE(committed == rgb);
}

}  // namespace
