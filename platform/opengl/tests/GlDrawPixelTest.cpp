// Pixels drawn by the OpenGL draw list into a 64 x 64 render target and read back.
#include "GlFixtures.h"

#include "core/gx/FontGx.h"

#include <lodepng.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Adds a material with a 1 x 1 white texture. Multiplying by white changes nothing, so a textured
// quad shows its plain vertex colour.
class GlDraw2D : public GlPixelTest {
protected:
    void SetUp() override
    {
        GlPixelTest::SetUp();
        // A skip or a failed ASSERT in the base SetUp returns from that function alone. Without
        // this check the texture would be created with no usable context.
        if (IsSkipped() || HasFatalFailure()) return;
        const unsigned white = 0xFFFFFFFFu;
        ASSERT_TRUE(m_white.Create32bitARGB(1, 1, &white));
        m_white_material.m_texture = &m_white;
    }
    // Declared before the material that refers to it, so the material is destroyed first.
    GlTextureGx m_white;
    MaterialGx m_white_material;
};

}  // namespace

// 0xFF102030 is an ARGB word with red 0x10, green 0x20 and blue 0x30, so a BGR read gives 30, 20,
// 10 and an RGB read the reverse. The clockwise quad is culled and leaves the cleared black.
TEST_F(GlDraw2D, TexturedQuadsShowTheirColourInEitherOrderAndClockwiseOnesAreCulled)
{
    struct Case {
        bool ccw;
        e_ColorChannelsOrder order;
        Rgb expected;
    } const cases[] = {{true, ColorChannels_BGR, {0x30, 0x20, 0x10}},
                       {true, ColorChannels_RGB, {0x10, 0x20, 0x30}},
                       {false, ColorChannels_BGR, {0, 0, 0}}};
    for (const Case& c : cases) {
        // The cases share one target; without the clear, the culled quad would appear to show the
        // colour of the case before it.
        m_draw->ClearTarget(true, true, false);
        GlMeshGx mesh;
        const auto quad = Quad(8, 8, 56, 56, 0xFF102030u, c.ccw);
        mesh.SetTriangles(quad.data(), int(quad.size()));
        mesh.m_material = &m_white_material;
        m_draw->AddToList(&mesh, 0);
        Draw();
        EXPECT_EQ(Pixel(32, 32, c.order), c.expected) << c.ccw << " " << c.order;
        // Outside the quad, which starts at 8, so the clear colour must remain.
        EXPECT_EQ(Pixel(2, 2), (Rgb{0, 0, 0}));
    }
}

// The vertices carry no texture coordinates and the mesh no material. The vertex colour comes
// through unchanged only if the sampled texel is white.
TEST_F(GlDraw2D, FlatTrianglesWithoutAMaterialSampleTheWhiteTexture)
{
    GlMeshGx mesh;
    const auto quad = FlatQuad(8, 8, 56, 56, 0xFF102030u);
    mesh.SetTriangles(quad.data(), int(quad.size()));
    m_draw->AddToList(&mesh, 0);
    Draw();
    EXPECT_EQ(Pixel(32, 32), (Rgb{0x30, 0x20, 0x10}));
}

TEST_F(GlDraw2D, TexelsKeepTheirChannelsWithNearestFiltering)
{
    const unsigned texels[2] = {0xFF112233u, 0xFF445566u};
    GlTextureGx texture;
    ASSERT_TRUE(texture.Create32bitARGB(2, 1, texels));
    MaterialGx material;
    material.m_texture = &texture;
    GlMeshGx mesh;
    const auto quad = Quad(0, 0, 64, 64, 0xFFFFFFFFu);
    mesh.SetTriangles(quad.data(), int(quad.size()));
    mesh.m_material = &material;
    m_draw->AddToList(&mesh, 0);
    Draw();
    // Each texel covers 32 columns. At column 16, u is 16.5 / 64, which lies 1/64 of a texel past
    // the first centre. Linear filtering would mix in that much of the neighbour and turn 0x33 =
    // 51 into about 51.8, read back as 52.
    EXPECT_EQ(Pixel(16, 32), (Rgb{0x33, 0x22, 0x11}));
    EXPECT_EQ(Pixel(48, 32), (Rgb{0x66, 0x55, 0x44}));
}

TEST_F(GlDraw2D, APngShowsItsRedAsRedAndItsBottomRowAtTheBottom)
{
    // Red top left, green top right, blue bottom left, white bottom right (rows top first).
    const unsigned char rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    unsigned char* png = nullptr;
    size_t size = 0;
    ASSERT_EQ(lodepng_encode32(&png, &size, rgba, 2, 2), 0u);
    const std::string path = ::testing::TempDir() + "kaldo_gl_2x2.png";
    // Binary mode, since newline translation on some platforms would corrupt the PNG.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fwrite(png, 1, size, f), size);
    std::fclose(f);
    std::free(png);

    GlTextureGx texture;
    ASSERT_TRUE(texture.CreateFromFile(path.c_str()));
    // The image has been loaded by now, so the file can go before any check that might end the
    // test.
    std::remove(path.c_str());
    EXPECT_EQ(texture.Width(), 2u);
    EXPECT_EQ(texture.Height(), 2u);
    MaterialGx material;
    material.m_texture = &texture;
    GlMeshGx mesh;
    // The quad puts UV (0, 0) at the lower left. The image stands upright because the decoder
    // delivers the bottom row first.
    const auto quad = Quad(0, 0, 64, 64, 0xFFFFFFFFu);
    mesh.SetTriangles(quad.data(), int(quad.size()));
    mesh.m_material = &material;
    m_draw->AddToList(&mesh, 0);
    Draw();
    EXPECT_EQ(Pixel(16, 16), (Rgb{0xFF, 0, 0}));        // blue, lower left
    EXPECT_EQ(Pixel(16, 48), (Rgb{0, 0, 0xFF}));        // red, upper left
    EXPECT_EQ(Pixel(48, 48), (Rgb{0, 0xFF, 0}));        // green, upper right
    EXPECT_EQ(Pixel(48, 16), (Rgb{0xFF, 0xFF, 0xFF}));  // white, lower right
}

TEST_F(GlDraw2D, EachEntryIsClippedToItsOwnScissorBox)
{
    GlMeshGx red, green, blue, grey;
    const auto r = Quad(0, 0, 64, 64, 0xFFFF0000u), g = Quad(0, 0, 64, 64, 0xFF00FF00u);
    const auto b = Quad(0, 0, 64, 64, 0xFF0000FFu), w = Quad(0, 0, 64, 64, 0xFF808080u);
    red.SetTriangles(r.data(), 6);
    green.SetTriangles(g.data(), 6);
    blue.SetTriangles(b.data(), 6);
    grey.SetTriangles(w.data(), 6);
    // Builds a scissor box from two corners in target pixels, y upward; the set flag marks it as
    // holding a box.
    auto box = [](float x0, float y0, float x1, float y1) {
        FltBox2 f;
        f.min = Vec2<float>(x0, y0);
        f.max = Vec2<float>(x1, y1);
        f.set = true;
        return f;
    };
    // The box is popped again before Draw runs, so an entry has to take its scissor at the moment
    // it is added.
    m_draw->PushScissor(box(0, 0, 32, 64));
    m_draw->AddToList(&red, 0);
    m_draw->PopScissor();
    m_draw->PushScissor(box(32, 0, 64, 64));
    m_draw->AddToList(&green, 0);
    m_draw->PopScissor();
    m_draw->PushScissor(box(10, 10, 10, 20));  // no width: not drawn
    m_draw->AddToList(&blue, 0);
    m_draw->PopScissor();
    Draw();
    EXPECT_EQ(Pixel(5, 32), (Rgb{0, 0, 0xFF}));
    // Columns 31 and 32 lie on either side of the shared edge: a box from 0 to 32 covers columns 0
    // to 31, and the next box begins at 32.
    EXPECT_EQ(Pixel(31, 32), (Rgb{0, 0, 0xFF}));
    EXPECT_EQ(Pixel(32, 32), (Rgb{0, 0xFF, 0}));
    // This pixel touches the box without width. Were such a box treated as no scissor at all, the
    // blue quad would cover it.
    EXPECT_EQ(Pixel(10, 15), (Rgb{0, 0, 0xFF}));

    // An entry without a box after a boxed one covers everything.
    m_draw->PushScissor(box(0, 0, 32, 64));
    m_draw->AddToList(&red, 0);
    m_draw->PopScissor();
    m_draw->AddToList(&grey, 0);
    // The first Draw emptied the list but did not clear the target. The grey must therefore cover
    // the old red and green, which fails if the scissor of the red entry is still in force.
    Draw();
    EXPECT_EQ(Pixel(5, 32), (Rgb{0x80, 0x80, 0x80}));
    EXPECT_EQ(Pixel(60, 32), (Rgb{0x80, 0x80, 0x80}));
}

TEST_F(GlDraw2D, AnEdgeAtAHalfPixelLightsThatRowOnly)
{
    GlMeshGx mesh;
    // The centre of row 32 lies at y = 32.5, so the line runs through pixel centres and does not
    // fall on the border between two rows.
    const s_GxVert_PosCol edge[2] = {{4, 32.5f, 0, 0xFFFFFFFFu}, {60, 32.5f, 0, 0xFFFFFFFFu}};
    mesh.SetEdges(edge, 2);
    m_draw->AddToList(&mesh, 0);
    Draw();
    EXPECT_EQ(Pixel(30, 32), (Rgb{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Pixel(30, 31), (Rgb{0, 0, 0}));
    EXPECT_EQ(Pixel(30, 33), (Rgb{0, 0, 0}));
}

TEST_F(GlDraw2D, EntriesDrawInListOrderWhateverTheirDepthFlag)
{
    // Depth-flagged quads at depths 0.25 and then 0.75 with an unflagged entry before them: with
    // a depth test the later, farther blue quad would fail against the green one.
    auto at = [](float z, unsigned colour) {
        std::vector<s_GxVert_PosCol> q = FlatQuad(16, 16, 48, 48, colour);
        for (s_GxVert_PosCol& v : q) v.z = z;
        return q;
    };
    // The 2D transform leaves z as it is and the depth range maps -1..1 to 0..1: -0.5 becomes 0.25
    // and 0.5 becomes 0.75.
    const auto red = at(0, 0xFFFF0000u), green = at(-0.5f, 0xFF00FF00u), blue = at(0.5f, 0xFF0000FFu);
    // The small unflagged quad sits in a corner, away from the tested pixel, and just separates
    // the flagged entries. A list that grouped entries by flag would change the order.
    const auto corner = FlatQuad(0, 0, 2, 2, 0xFF808080u);
    GlMeshGx a, b, c, d;
    a.SetTriangles(red.data(), 6);
    b.SetTriangles(corner.data(), 6);
    c.SetTriangles(green.data(), 6);
    d.SetTriangles(blue.data(), 6);
    m_draw->EnableDepthTest(true);
    m_draw->AddToList(&a, 0);
    m_draw->EnableDepthTest(false);
    m_draw->AddToList(&b, 0);
    m_draw->EnableDepthTest(true);
    m_draw->AddToList(&c, 0);
    m_draw->AddToList(&d, 0);
    Draw();
    // In BGR order this is blue, the last entry added.
    EXPECT_EQ(Pixel(32, 32), (Rgb{0xFF, 0, 0}));
    // Drawing flagged entries must not leave the depth test switched on in the context.
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(GlDraw2D, AnEmptyViewportDrawsNothing)
{
    GlMeshGx mesh;
    const auto quad = Quad(0, 0, 64, 64, 0xFFFFFFFFu);
    mesh.SetTriangles(quad.data(), 6);
    m_draw->AddToList(&mesh, 0);
    // One zero side is enough to make the viewport empty. The quad would otherwise fill the
    // target, so a black centre proves that nothing was drawn.
    m_viewport.m_size = Vec2<int>(0, 64);
    Draw();
    m_viewport.m_size = Vec2<int>(64, 64);
    EXPECT_EQ(Pixel(32, 32), (Rgb{0, 0, 0}));
}

// The bar of a T is wider than its stem, so the top lit row has more lit pixels than the bottom
// one. A glyph drawn upside down would reverse the comparison.
TEST_F(GlDraw2D, TheFontsTLightsMoreOfItsTopRowThanOfItsBottomRow)
{
    std::unique_ptr<FontGx> font(FontGx::MakeNew());
    ASSERT_TRUE(font && font->InitFromMemory(FontGxArial10Data, FontGxArial10Size));
    font->m_vertices.ReAlloc(0);
    // Text drawing fills the font's own vertex array; the test then uploads that array as an
    // ordinary mesh with the font's material.
    font->Draw(0, 64, 64, 0, 0xFFFFFFFFu, "T", FontAlign_Centre, FontAlign_Middle, 0);
    ASSERT_GT(font->m_vertices.m_count, 0);
    GlMeshGx mesh;
    mesh.SetTriangles(font->m_vertices.m_array, font->m_vertices.m_count);
    mesh.m_material = font->m_material.Obj();
    m_draw->AddToList(&mesh, 0);
    Draw();
    const std::vector<unsigned char> frame = Frame();
    std::vector<int> lit(kSide, 0);
    // Counts the lit pixels of each row by the green byte, which sits in the middle in both
    // channel orders. The threshold drops faint pixels at the edges of the glyph.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) lit[y] += frame[size_t(y * kSide + x) * 3 + 1] > 0x80;
    int bottom = 0, top = kSide - 1;
    while (bottom < kSide && lit[bottom] == 0) ++bottom;
    while (top >= 0 && lit[top] == 0) --top;
    // If nothing is lit, bottom ends at 64 and top at -1. The ASSERT then stops the test before
    // either is used as an index.
    ASSERT_LT(bottom, top);
    EXPECT_GT(lit[top], lit[bottom]) << "top row " << top << ", bottom row " << bottom;
}

namespace {

// Adds the orthographic camera that looks along z. Passing it to Draw selects the 3D path, where x
// and y from -1 to 1 span the 64 pixels.
class GlDraw3D : public GlPixelTest {
protected:
    void SetUp() override
    {
        GlPixelTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        LookFromZ(m_camera);
    }
    GlCameraGx m_camera;
};

}  // namespace

TEST_F(GlDraw3D, LitTrianglesAddTheLightAlongTheirNormalToTheAmbientHalf)
{
    // 0x60 * (0.5 + 3 / sqrt(14)) = 124.97; facing away: 0x60 * 0.5 = 48.
    struct Case {
        float nz;
        int expected;
    } const cases[] = {{1, 125}, {-1, 48}};
    for (const Case& c : cases) {
        m_draw->ClearTarget(true, true, false);
        GlMeshGx mesh;
        const auto tri = LitTriangle(c.nz, 0xFF606060u);
        // Both cases have the same winding and differ in the normal alone. The triangle facing
        // away from the light is therefore still drawn, and its negative light term counts as
        // zero.
        mesh.SetTriangles(tri.data(), 3);
        m_draw->AddToList(&mesh, 0);
        Draw(&m_camera);
        const Rgb p = Pixel(32, 32);
        for (int ch : p) EXPECT_NEAR(ch, c.expected, 1) << c.nz;
    }
}

TEST_F(GlDraw3D, RenderModesChooseTrianglesEdgesOrBoth)
{
    GlMeshGx mesh;
    const auto tri = LitTriangle(-1, 0xFF606060u);  // 48 where the triangle shows
    mesh.SetTriangles(tri.data(), 3);
    // y = 1/64 lands at (1 + 1/64) * 32 = 32.5, the centre of row 32.
    const s_GxVert_PosCol edge[2] = {{-1, 0.015625f, 0, 0xFFFFFFFFu}, {1, 0.015625f, 0, 0xFFFFFFFFu}};
    mesh.SetEdges(edge, 2);  // row 32
    struct Case {
        int mode;
        int inside, onEdge;
    } const cases[] = {{0, 48, 48}, {1, 0, 0xFF}, {2, 48, 0xFF}, {3, 0, 0}};
    for (const Case& c : cases) {
        m_draw->ClearTarget(true, true, false);
        m_draw->m_draw_passes = c.mode;
        m_draw->AddToList(&mesh, 0);
        Draw(&m_camera);
        EXPECT_NEAR(Pixel(20, 20)[0], c.inside, 1) << c.mode;
        EXPECT_NEAR(Pixel(20, 32)[0], c.onEdge, 1) << c.mode;
    }
}

// The same mesh first takes 24-byte vertices with UV and then 28-byte ones with a normal. With the
// old description the colour would be read from byte 12, inside the normal, and not from byte 24.
TEST_F(GlDraw3D, ALayoutSwitchDescribesTheAttributesAgain)
{
    GlMeshGx mesh;
    const auto uv = Quad(-1, -1, 1, 1, 0xFF0000FFu);
    mesh.SetTriangles(uv.data(), 6);
    const auto tri = LitTriangle(1, 0xFF606060u);
    mesh.SetTriangles(tri.data(), 3);
    m_draw->AddToList(&mesh, 0);
    Draw(&m_camera);
    const Rgb p = Pixel(32, 32);
    for (int ch : p) EXPECT_NEAR(ch, 125, 1);
}

TEST_F(GlDraw3D, APlainUploadAfterAnIndexedOneDrawsThePlainTriangles)
{
    GlMeshGx mesh;
    // Indexed: the left half; plain: a triangle over the right half only.
    const s_GxVert_PosNormCol left[4] = {{-1, -1, 0, 0, 0, 1, 0xFF606060u},
                                         {-0.1f, -1, 0, 0, 0, 1, 0xFF606060u},
                                         {-0.1f, 1, 0, 0, 0, 1, 0xFF606060u},
                                         {-1, 1, 0, 0, 0, 1, 0xFF606060u}};
    int index[6] = {0, 1, 2, 0, 2, 3};
    mesh.SetTriangles(left, 4, index, 6);
    m_draw->AddToList(&mesh, 0);
    Draw(&m_camera);
    EXPECT_NEAR(Pixel(10, 32)[0], 125, 1);
    EXPECT_EQ(Pixel(54, 32)[0], 0);

    // Clears the left half drawn before, which would otherwise still be there when the plain
    // triangle is checked.
    m_draw->ClearTarget(true, true, false);
    const s_GxVert_PosNormCol right[3] = {
        {0.1f, -1, 0, 0, 0, 1, 0xFF606060u}, {1, -1, 0, 0, 0, 1, 0xFF606060u}, {1, 1, 0, 0, 0, 1, 0xFF606060u}};
    mesh.SetTriangles(right, 3);
    // The index buffer must be gone: the old indices go up to 3, while the new upload has vertices
    // 0 to 2.
    EXPECT_EQ(mesh.m_index_buffer, 0u);
    m_draw->AddToList(&mesh, 0);
    Draw(&m_camera);
    EXPECT_EQ(Pixel(10, 32)[0], 0);
    EXPECT_NEAR(Pixel(60, 20)[0], 125, 1);
}
