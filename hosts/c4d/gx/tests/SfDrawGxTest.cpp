// The software device: the line rasteriser's pixels, the blending, the two mappings, ReadPixels,
// the render list and the meshes.
#include "SfFixture.h"

#include "core/gx/ViewportGx.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using Pixels = SfTest::Pixels;

// Draws one opaque white segment on zeroed pixels and returns what it lit. The order of the ends
// is kept, so a test can swap them and compare.
Pixels Line(float ax, float ay, float bx, float by, int w = 10, int h = 10)
{
    std::vector<unsigned> p(size_t(w) * size_t(h), 0u);
    SfRasterizeLine(p.data(), w, h, Vec4<float>(ax, ay, 0, 1), Vec4<float>(bx, by, 0, 1), 0xFFFFFFFFu);
    return SfTest::Lit(p.data(), w, h);
}

// A device drawing into its own w x h target.
struct Device {
    Device(int w, int h)
    {
        EXPECT_TRUE(target.Init(w, h, true));
        viewport.m_pos = Vec2<int>(0, 0);
        viewport.m_size = Vec2<int>(w, h);
        SSlave<RenderTargetGx> handle;
        handle = &target;
        draw.SetTarget(handle);
    }
    // Replaces the edges of the one mesh and lists it. A second call would list the same mesh
    // again, and both entries would then draw the new edges.
    void Edges(const std::vector<s_GxVert_PosCol>& v)
    {
        mesh.SetEdges(v.data(), int(v.size()));
        draw.AddToList(&mesh, 2);
    }
    SfRenderTargetGx target;
    SfViewportGx viewport;
    SfDrawGx draw;
    SfMeshGx mesh;
};

}  // namespace

TEST(SfRasterizeLine, PixelsOfTheTable)
{
    // First row by hand: dx = 4, dy = 1 and the error starts at 2. It becomes 3 after x = 0 and
    // reaches 4 after x = 1, so y steps to 1 for x = 2 and 3; x = 4 is the larger end and is left
    // out. Ends that truncate to one pixel draw nothing, and neither does a segment with a NaN or
    // infinite coordinate.
    const struct {
        float ax, ay, bx, by;
        Pixels expected;
    } cases[] = {
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {2, 0, 5, 0, {{2, 0}, {3, 0}, {4, 0}}},
        {5, 0, 2, 0, {{2, 0}, {3, 0}, {4, 0}}},
        {1.9f, 1.9f, 1.2f, 1.0f, {}},
        {0.9f, 0.9f, 3.99f, 0.2f, {{0, 0}, {1, 0}, {2, 0}}},  // truncated to (0, 0)..(3, 0)
        {-0.9f, 2, 2.5f, 2, {{0, 2}, {1, 2}}},                // -0.9 truncates to 0, not -1
        {-5, 2, 15, 2, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2}}},
        {0, -3, 0, 12, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}}},
        {0, 0, 1e30f, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}}},
        {1e30f, 0, 1e30f, 5, {}},
        {-1e30f, -1e30f, -2e30f, 9, {}},
        {std::nanf(""), 0, 5, 5, {}},
        {0, 0, std::numeric_limits<float>::infinity(), 5, {}},
        {3, std::nanf(""), 3, 3, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Line(c.ax, c.ay, c.bx, c.by), c.expected) << c.ax << "," << c.ay << " -> " << c.bx << "," << c.by;
}

TEST(SfRasterizeLine, AStarDrawsTheSamePixelsEitherWayAndNeverTheLargerEnd)
{
    // The ends at 9 are 4 pixels from the centre and the ends at 0 are 5 away. The longer axis
    // sets the pixel count, so (0, 9) gives 5 and (9, 5) gives 4.
    const int ends[8][2] = {{9, 5}, {9, 9}, {5, 9}, {0, 9}, {0, 5}, {0, 0}, {5, 0}, {9, 0}};
    for (const auto& e : ends) {
        const Pixels out = Line(5, 5, float(e[0]), float(e[1]));
        EXPECT_EQ(out, Line(float(e[0]), float(e[1]), 5, 5)) << e[0] << "," << e[1];
        EXPECT_EQ(out.size(), 4u + (e[0] == 0 || e[1] == 0 ? 1u : 0u)) << e[0] << "," << e[1];
        // The larger end along the walk's axis is left out.
        const bool alongX = std::abs(e[0] - 5) > std::abs(e[1] - 5);
        // Equal distances count as a walk along y, since alongX needs a strictly longer x. For (9,
        // 0) the walk is along y and the centre is the larger end.
        const bool endIsLarger = alongX ? e[0] > 5 : e[1] > 5;
        const std::pair<int, int> larger = endIsLarger ? std::make_pair(e[0], e[1]) : std::make_pair(5, 5);
        EXPECT_EQ(out.count(larger), 0u) << e[0] << "," << e[1];
    }
}

TEST(SfRasterizeLine, FarEndsKeepTheDirectionInsideTheTarget)
{
    // A slope of 1/2 from inside to far away: the same pixels as the segment that ends at the
    // border.
    EXPECT_EQ(Line(0, 0, 2e6f, 1e6f, 20, 20), Line(0, 0, 40, 20, 20, 20));
    // Never a write outside the target, whatever the ends.
    std::vector<unsigned> guard(10 * 10 + 20, 0u);
    // Ten spare values lie before and after the 10 x 10 pixels, at indices 0 to 9 and 110 to 119.
    // Each end fits a float, but the distance of 6e38 between them does not.
    SfRasterizeLine(guard.data() + 10, 10, 10, Vec4<float>(-3e38f, -3e38f, 0, 1), Vec4<float>(3e38f, 3e38f, 0, 1),
                    0xFFFFFFFFu);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(guard[size_t(i)], 0u);
        EXPECT_EQ(guard[size_t(110 + i)], 0u);
    }
    // A target as wide as an int allows: the ends stay inside int after clipping.
    unsigned one = 0;
    SfRasterizeLine(&one, 1, 1, Vec4<float>(-3e38f, 0, 0, 1), Vec4<float>(3e38f, 0, 0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(one, 0xFFFFFFFFu);
    std::vector<unsigned> wide(8, 0u);
    // The height is 0, so no pixel may be written although the row is as wide as an int allows.
    // The next call has so many rows that width times height just fits an int; the buffer holds
    // only row 0, which is enough because the segment stays at y = 0.
    SfRasterizeLine(wide.data(), 0x7FFFFFFF, 0, Vec4<float>(0, 0, 0, 1), Vec4<float>(3e38f, 0, 0, 1), 0xFFFFFFFFu);
    SfRasterizeLine(wide.data(), 8, 0x7FFFFFFF / 8, Vec4<float>(-3e38f, 0, 0, 1), Vec4<float>(3e38f, 0, 0, 1),
                    0xFFFFFFFFu);
    EXPECT_EQ(wide[0], 0xFFFFFFFFu);
    // Ends far enough to fix the line still draw its pixels inside.
    EXPECT_EQ(Line(-1e7f, -1e7f, 1e7f, 1e7f),
              (Pixels{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}));
}

// The rule walked pixel by pixel from the smaller end, every step checked against the target.
void PlainLine(std::vector<unsigned>& p, int w, int h, int x0, int y0, int x1, int y1, unsigned colour)
{
    // The strict comparison sends diagonals along y, the same choice the star test makes. The swap
    // below then lets one loop over x serve both axes.
    const bool alongX = std::abs(x1 - x0) > std::abs(y1 - y0);
    if (!alongX) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // A level segment gets step -1, which does no harm: dy is 0, the error stays at dx / 2 and
    // never reaches dx. With both ends equal dx is 0 and the loop does not run.
    const int dx = x1 - x0, dy = std::abs(y1 - y0), step = y1 > y0 ? 1 : -1;
    // Starting at half of dx puts the side steps near the middle of each run. For (0, 0) to (1, 3)
    // the swapped walk has dx = 3, dy = 1 and err = 1, and gives (0, 0), (0, 1) and (1, 2).
    int err = dx / 2, y = y0;
    for (int x = x0; x < x1; ++x) {
        // Undoes the axis swap, so the bounds check and the index use real columns and rows.
        const int px = alongX ? x : y, py = alongX ? y : x;
        if (px >= 0 && px < w && py >= 0 && py < h) p[size_t(py * w + px)] = colour;
        err += dy;
        // One subtraction is enough: dy is at most dx and err was below dx, so the sum stays below
        // 2 * dx.
        if (err >= dx) {
            err -= dx;
            y += step;
        }
    }
}

TEST(SfRasterizeLine, SkippingToTheTargetKeepsEveryPixelOfThePlainWalk)
{
    // Ends well outside on every side (within the clipping square, so the rule holds exactly).
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> at(-400, 440);
    const int w = 64, h = 48;
    // Neither buffer is cleared between segments. Each comparison covers all the drawing so far,
    // and the assert stops at the first segment that differs.
    std::vector<unsigned> ours(size_t(w * h), 0u), plain(size_t(w * h), 0u);
    for (unsigned i = 0; i < 4000; ++i) {
        const int x0 = at(rng), y0 = at(rng), x1 = at(rng), y1 = at(rng);
        // Full alpha replaces the pixel instead of blending, and the index in the low bits makes
        // each segment's colour unique, so a pixel tells which segment drew it last.
        const unsigned colour = 0xFF000000u | i;
        SfRasterizeLine(ours.data(), w, h, Vec4<float>(float(x0), float(y0), 0, 1),
                        Vec4<float>(float(x1), float(y1), 0, 1), colour);
        PlainLine(plain, w, h, x0, y0, x1, y1, colour);
        ASSERT_EQ(ours, plain) << i << ": " << x0 << "," << y0 << " -> " << x1 << "," << y1;
    }
}

TEST(SfRasterizeLine, BlendingOfTheTable)
{
    // The translucent rows fit (source * a + destination * (256 - a)) / 256, rounded down, on all
    // four channels. Over white, 0x80000000 gives 255 * 128 / 256 = 127 for a colour and (128 *
    // 128 + 255 * 128) / 256 = 191 for alpha. In the opaque row that sum would leave alpha at 254,
    // so the expected 255 shows that full alpha replaces the pixel.
    const struct {
        unsigned dst, colour, expected;
    } cases[] = {
        {0xFFFFFFFFu, 0x80000000u, 0xBF7F7F7Fu}, {0x00000000u, 0x0FFFFFFFu, 0x000E0E0Eu},
        {0x000E0E0Eu, 0x0FFFFFFFu, 0x001C1C1Cu}, {0x12345678u, 0x00FFFFFFu, 0x12345678u},
        {0x12345678u, 0xFF102030u, 0xFF102030u}, {0xFF000000u, 0x01FFFFFFu, 0xFE000000u},  // (1 + 255 * 255) / 256
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SfBlendPixel(c.dst, c.colour), c.expected) << std::hex << c.dst << " " << c.colour;
        unsigned p = c.dst;
        // The larger end at x = 1 is left out, so the single pixel is blended exactly once and
        // must match the direct call.
        SfRasterizeLine(&p, 1, 1, Vec4<float>(0, 0, 0, 1), Vec4<float>(1, 0, 0, 1), c.colour);
        EXPECT_EQ(p, c.expected) << std::hex << c.dst << " " << c.colour;
    }
}

TEST_F(SfTest, ScreenMappingWithoutACamera)
{
    // The 2D range goes to -1..1, is scaled by half of (shorter side - 1) and centred on (size -
    // 1) / 2. At 200 x 100 the scale is 49.5 and the centre x is 99.5, so x = 0 lands on 50, x =
    // 200 on 149 and x = 100 on 99.5, truncated to 99.
    const struct {
        int w, h;
        float x, y;
        std::pair<int, int> pixel;
    } cases[] = {
        {120, 120, 0, 0, {0, 0}},        {120, 120, 60, 60, {59, 59}},     {120, 120, 120, 120, {119, 119}},
        {120, 120, 1, 1, {0, 0}},        {120, 120, 119, 119, {118, 118}}, {200, 100, 0, 0, {50, 0}},
        {200, 100, 200, 100, {149, 99}}, {200, 100, 100, 50, {99, 49}},
    };
    for (const auto& c : cases) {
        Device d(c.w, c.h);
        // A segment from the point to the right: its first pixel is the point's own.
        d.Edges({{c.x, c.y, 0, 0xFFFFFFFFu}, {c.x + 2 * float(c.w), c.y, 0, 0xFFFFFFFFu}});
        d.draw.DrawToScreen(d.viewport, nullptr);
        const Pixels lit = Lit(d.target);
        ASSERT_FALSE(lit.empty()) << c.x << "," << c.y;
        // Pixels are ordered by x and then y, so the first is the leftmost. The last one's row is
        // compared as well, to show that the segment stayed level.
        EXPECT_EQ(*lit.begin(), c.pixel) << c.x << "," << c.y;
        EXPECT_EQ(lit.rbegin()->second, c.pixel.second) << c.x << "," << c.y;
    }
}

TEST_F(SfTest, TheTwoDRangeOfAWideViewportLandsInItsCentredSquare)
{
    Device d(200, 100);
    // The outline of the whole 2D range.
    d.Edges({{0, 0, 0, 0xFFFFFFFFu},
             {200, 0, 0, 0xFFFFFFFFu},
             {200, 0, 0, 0xFFFFFFFFu},
             {200, 100, 0, 0xFFFFFFFFu},
             {200, 100, 0, 0xFFFFFFFFu},
             {0, 100, 0, 0xFFFFFFFFu},
             {0, 100, 0, 0xFFFFFFFFu},
             {0, 0, 0, 0xFFFFFFFFu}});
    d.draw.DrawToScreen(d.viewport, nullptr);
    // The starting values lie outside the 200 x 100 target, so an empty picture fails the checks
    // below.
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (const auto& p : Lit(d.target)) {
        minX = std::min(minX, p.first);
        maxX = std::max(maxX, p.first);
        minY = std::min(minY, p.second);
        maxY = std::max(maxY, p.second);
    }
    // Each side leaves out its larger end: columns 50 to 149 minus the right one's corner.
    EXPECT_EQ(minX, 50);
    // Column 149 comes from the right side alone, as row 99 comes from the side at y = 100. Their
    // shared corner (149, 99) is the larger end of both and stays dark.
    EXPECT_EQ(maxX, 149);
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(maxY, 99);
}

TEST_F(SfTest, TheViewWidgetsDefaultCameraMapsTheAxes)
{
    SfCameraGx camera;
    camera.SetOrthoLookAt(Vec3<float>(1, 1, 0.5f), Vec3<float>(0, 0, 0), Vec3<float>(0, 1, 0), 0.1f, 50.0f, 1, 1);
    const Vec3<float> centre = camera.WorldToScreen(Vec3<float>(0, 0, 0));
    EXPECT_NEAR(centre.x, 0.0f, 1e-6f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-6f);
    // The view direction is (1, 1, 0.5) / 1.5. Taking its share out of (0, 1, 0) leaves (-0.4444,
    // 0.5556, -0.2222), which has length 0.7454 and normalises to these values.
    EXPECT_NEAR(camera.m_up.x, -0.5963f, 1e-4f);
    EXPECT_NEAR(camera.m_up.y, 0.7454f, 1e-4f);
    EXPECT_NEAR(camera.m_up.z, -0.2981f, 1e-4f);
    // Scale and centre are both 59.5 here. The point (1, 0, 0) has view x 0.4472 and y -0.5963,
    // giving 86.1 and 24.02, so pixel (86, 24).
    const struct {
        Vec3<float> p;
        std::pair<int, int> pixel;
    } cases[] = {
        {{0, 0, 0}, {59, 59}},
        {{1, 0, 0}, {86, 24}},
        {{0, 1, 0}, {59, 103}},
        {{0, 0, 1}, {6, 41}},
    };
    for (const auto& c : cases) {
        Device d(120, 120);
        d.draw.m_draw_passes = DrawGx::kPassEdges;
        // From the point towards a far point to its right in the picture (the view's x axis).
        const Vec3<float> right(0.4472136f * 10, 0, -0.8944272f * 10);
        // The offset is 10 units, or 595 pixels, along the view's x axis. The segment therefore
        // leaves the target on the right and its leftmost pixel is the point's own.
        d.Edges({{c.p.x, c.p.y, c.p.z, 0xFFFFFFFFu}, {c.p.x + right.x, c.p.y + right.y, c.p.z + right.z, 0xFFFFFFFFu}});
        d.draw.DrawToScreen(d.viewport, &camera);
        const Pixels lit = Lit(d.target);
        ASSERT_FALSE(lit.empty());
        EXPECT_EQ(*lit.begin(), c.pixel) << c.p.x << "," << c.p.y << "," << c.p.z;
    }
}

TEST_F(SfTest, ThePassesOfTheMeshModeAndTheWorldMatrix)
{
    SfCameraGx camera;
    camera.SetOrthoLookAt(Vec3<float>(0, 0, 5), Vec3<float>(0, 0, 0), Vec3<float>(0, 1, 0), 0.1f, 50.0f, 1, 1);
    // The mesh holds edges only, so the triangle pass alone leaves the target dark. Mode 7 is
    // expected to draw nothing either.
    const struct {
        int mode;
        bool drawn;
    } cases[] = {
        {DrawGx::kPassTriangles, false}, {DrawGx::kPassEdges, true}, {DrawGx::kPassTrianglesEdges, true}, {7, false}};
    for (const auto& c : cases) {
        Device d(20, 20);
        d.draw.m_draw_passes = c.mode;
        Mat4<float> world;
        world.SetIdentity();
        world.m[13] = 0.5f;  // y + 0.5: a quarter of the picture up
        // The vector is a temporary that dies at the end of this statement, so the drawing below
        // relies on SetEdges having copied the vertices.
        d.mesh.SetEdges(std::vector<s_GxVert_PosCol>{{-0.5f, 0, 0, 0xFFFFFFFFu}, {0.5f, 0, 0, 0xFFFFFFFFu}}.data(), 2);
        d.draw.AddToList(&d.mesh, world, 2);
        d.draw.DrawToScreen(d.viewport, &camera);
        const Pixels lit = Lit(d.target);
        EXPECT_EQ(!lit.empty(), c.drawn) << c.mode;
        // h = 9.5, centre 9.5: x from 4.75 to 14.25, y 0.5 * 9.5 + 9.5 = 14.25.
        if (c.drawn) {
            EXPECT_EQ(
                lit,
                (Pixels{{4, 14}, {5, 14}, {6, 14}, {7, 14}, {8, 14}, {9, 14}, {10, 14}, {11, 14}, {12, 14}, {13, 14}}));
        }
        // Checked for the modes that draw nothing too: the device must not keep a pointer to the
        // entry's matrix.
        EXPECT_EQ(d.draw.m_world, nullptr);
    }
}

TEST_F(SfTest, ReadPixelsOrdersRowsAndRefusals)
{
    Device d(4, 3);
    // Pixels are stored row by row, so (x, y) is at y * 4 + x.
    unsigned* p = d.target.Texture()->Pixels();
    p[0] = 0xFF102030u;          // (0, 0): red 16, green 32, blue 48
    p[1 * 4 + 2] = 0xFF010203u;  // (2, 1)
    unsigned char out[12] = {};
    ASSERT_TRUE(d.draw.ReadPixels(0, 0, 1, 1, out, ColorChannels_BGR));
    EXPECT_EQ(std::vector<unsigned char>(out, out + 3), (std::vector<unsigned char>{48, 32, 16}));
    ASSERT_TRUE(d.draw.ReadPixels(0, 0, 1, 1, out, ColorChannels_RGB));
    EXPECT_EQ(std::vector<unsigned char>(out, out + 3), (std::vector<unsigned char>{16, 32, 48}));
    // Two rows of two from (1, 0): row 0 first, packed.
    unsigned char rect[12];
    // The rectangle covers (1, 0), (2, 0), (1, 1) and (2, 1). Only the last was set, so its bytes
    // 1, 2, 3 end the output, and no padding separates the rows.
    ASSERT_TRUE(d.draw.ReadPixels(1, 0, 2, 2, rect, ColorChannels_RGB));
    EXPECT_EQ(std::vector<unsigned char>(rect, rect + 12),
              (std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3}));
    // Outside the target, another order, nothing to read: false and nothing written.
    unsigned char untouched[3] = {7, 7, 7};
    // Starts inside, but 3 + 2 passes the width of 4: a partly covered rectangle is refused as a
    // whole, not cut down.
    EXPECT_FALSE(d.draw.ReadPixels(3, 2, 2, 1, untouched, ColorChannels_RGB));
    EXPECT_FALSE(d.draw.ReadPixels(-1, 0, 1, 1, untouched, ColorChannels_RGB));
    EXPECT_FALSE(d.draw.ReadPixels(0, 0, 1, 1, untouched, e_ColorChannelsOrder(2)));
    EXPECT_EQ(untouched[0], 7);
    SfDrawGx none;
    none.SetTarget(SSlave<RenderTargetGx>());
    EXPECT_FALSE(none.ReadPixels(0, 0, 1, 1, untouched, ColorChannels_RGB));
    EXPECT_EQ(untouched[0], 7);
}

TEST_F(SfTest, TheListTheScissorAndTheTargets)
{
    Device d(10, 10);
    SfMeshGx triangles, empty, edges3;
    const s_GxVert_PosCol tri[3] = {{0, 0, 0, 0xFFFFFFFFu}, {9, 0, 0, 0xFFFFFFFFu}, {0, 9, 0, 0xFFFFFFFFu}};
    triangles.SetTriangles(tri, 3);
    // The third vertex has no partner, so only the first two make an edge.
    const s_GxVert_PosCol three[3] = {{1, 1, 0, 0xFFFFFFFFu}, {5, 1, 0, 0xFFFFFFFFu}, {1, 8, 0, 0xFFFFFFFFu}};
    edges3.SetEdges(three, 3);
    // A mesh with neither edges nor triangles is not listed, so the indices used below start with
    // the triangles.
    d.draw.AddToList(&empty, 2);
    EXPECT_EQ(d.draw.m_list.Count(), 0);
    d.draw.AddToList(&triangles, 2);
    ASSERT_EQ(d.draw.m_list.Count(), 1);
    FltBox2 flat;
    flat.min = Vec2<float>(2, 2);
    flat.max = Vec2<float>(2, 8);
    flat.set = true;
    d.draw.EnableDepthTest(true);
    d.draw.PushScissor(flat);
    d.draw.AddToList(&edges3, 2);  // skipped at drawing: the scissor has no width
    d.draw.PopScissor();
    d.draw.AddToList(&edges3, 2);
    ASSERT_EQ(d.draw.m_list.Count(), 3);
    // Each entry keeps the scissor and depth state from when it was added. Entry 1 still has its
    // box after the pop, while entry 2 was added later and has a zero box.
    EXPECT_TRUE(d.draw.m_list[1]->scissor);
    EXPECT_EQ(d.draw.m_list[1]->scissor_box.max.y, 8.0f);
    EXPECT_TRUE(d.draw.m_list[1]->depth);
    EXPECT_FALSE(d.draw.m_list[2]->scissor);
    EXPECT_EQ(d.draw.m_list[2]->scissor_box.max.x, 0.0f);
    d.draw.DrawToScreen(d.viewport, nullptr);
    // One segment from (1, 1) to (5, 1) mapped by 9/10: (0.9, 0.9) to (4.5, 0.9), drawn once
    // (a second, blended draw would show as another colour only with alpha below 255).
    EXPECT_EQ(Lit(d.target), (Pixels{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    d.draw.ResetList();
    EXPECT_EQ(d.draw.m_list.Count(), 0);

    // Clearing: pixels 0 and depths 1; the default target when none is given; none without.
    d.draw.ClearTarget(false, false, false);
    EXPECT_TRUE(Lit(d.target).empty());
    SfRenderTargetGx other;
    ASSERT_TRUE(other.Init(2, 2, false));
    other.Texture()->SetTextureColor(5u);
    SfDrawGx fresh;
    // The default counts when SetTarget is given no target, and a given target wins over it. After
    // the default is emptied, SetTarget is called again before the result is read.
    fresh.SetDefaultTarget(Handle(&other));
    fresh.SetTarget(SSlave<RenderTargetGx>());
    EXPECT_EQ(fresh.CurrentTarget(), &other);
    fresh.SetTarget(Handle(&d.target));
    EXPECT_EQ(fresh.CurrentTarget(), &d.target);
    fresh.SetDefaultTarget(SSlave<RenderTargetGx>());
    fresh.SetTarget(SSlave<RenderTargetGx>());
    EXPECT_EQ(fresh.CurrentTarget(), nullptr);
    fresh.ClearTarget(true, true, true);
    // With no current target the clear must not reach the former default: its last pixel keeps the
    // 5 set above.
    EXPECT_EQ(other.Texture()->Pixels()[3], 5u);
}

TEST_F(SfTest, MeshSettersCopyExactlyAndResetsKeepStorage)
{
    SfMeshGx m;
    EXPECT_EQ(m.m_tri_format, 0);
    EXPECT_EQ(m.m_edge_format, 0);
    const s_GxVert_PosNormCol pnc[3] = {};
    const s_GxVert_PosColUV pcu[6] = {};
    const s_GxVert_PosCol pc[4] = {{1, 2, 3, 4u}, {5, 6, 7, 8u}, {9, 10, 11, 12u}, {13, 14, 15, 16u}};
    m.SetTriangles(pnc, 3);
    EXPECT_EQ(m.m_tri_format, 7);
    m.SetTriangles(pcu, 6);
    EXPECT_EQ(m.m_tri_format, 13);
    int index[3] = {0, 1, 2};
    // The indexed form keeps the two vertices but not the indices, so m_tri_index stays empty.
    m.SetTriangles(pnc, 2, index, 3);
    EXPECT_EQ(m.m_tri_format, 7);
    EXPECT_EQ(m.m_tri_pnc.Count(), 2);
    EXPECT_EQ(m.m_tri_index.Count(), 0);
    m.SetTriangles(pc, 3);
    EXPECT_EQ(m.m_tri_format, 5);
    EXPECT_EQ(m.m_tri_pcu.Count(), 6);  // the other forms' lists stay
    // Storage grows to exactly the count asked for. A later, shorter set lowers only the count, as
    // the edge list shows with 2 vertices in a capacity of 4.
    EXPECT_EQ(m.m_tri_pc.Capacity(), 3);
    EXPECT_FALSE(m.HasEdges());
    m.SetEdges(pc, 4);
    EXPECT_EQ(m.m_edge_format, 5);
    ASSERT_EQ(m.m_edge_pc.Count(), 4);
    EXPECT_EQ(m.m_edge_pc.Capacity(), 4);
    EXPECT_EQ(m.m_edge_pc[3].color, 16u);
    EXPECT_EQ(m.m_edge_pc[2].y, 10.0f);
    m.SetEdges(pc, 2);
    EXPECT_EQ(m.m_edge_pc.Count(), 2);
    EXPECT_EQ(m.m_edge_pc.Capacity(), 4);
    // A negative count acts as an empty set.
    m.SetEdges(pc, -1);
    EXPECT_FALSE(m.HasEdges());
    m.SetEdges(pc, 4);
    m.ResetEdges();
    m.ResetTriangles();
    EXPECT_FALSE(m.HasEdges());
    EXPECT_FALSE(m.HasTriangles());
    // Resets drop the counts but not the storage, including that of a triangle form that was not
    // the last one set.
    EXPECT_EQ(m.m_edge_pc.Capacity(), 4);
    EXPECT_EQ(m.m_tri_pcu.Capacity(), 6);
}
