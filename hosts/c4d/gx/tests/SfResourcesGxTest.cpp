// The software camera's matrices, the targets, the textures and the window.
#include "SfFixture.h"

#include "core/gx/UiRoot.h"

#include <cmath>

// Drives the software camera, render target, texture and window directly and reads the results
// back from their public fields and pixel pointers. The camera test compares matrices with values
// worked out by hand. The target and texture tests follow one object through creation, refusal,
// resizing and clearing, so each block depends on the state the block before it left. The last
// test creates each kind of object through its abstract class's MakeNew and checks the concrete
// type that comes back.
TEST_F(SfTest, OrthographicAndPerspectiveElements)
{
    SfCameraGx c;
    // Near is 1, far is 11, and 2 and 4 act as half extents: the scales are 1/2 = 0.5 and 1/4 =
    // 0.25. Depth gives -2/(11-1) = -0.2 and -(11+1)/(11-1) = -1.2. The array is column by column,
    // so translations sit at 12 to 14.
    c.SetOrthoLookAt(Vec3<float>(0, 0, 5), Vec3<float>(0, 0, 0), Vec3<float>(0, 1, 0), 1.0f, 11.0f, 2.0f, 4.0f);
    const float ortho[16] = {0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, -0.2f, 0, 0, 0, -1.2f, 1};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(c.m_projection.m[i], ortho[i]) << i;
    // The view: rows x, y, z with the translations -(axis . eye).
    EXPECT_FLOAT_EQ(c.m_view.m[14], -5.0f);
    EXPECT_FLOAT_EQ(c.m_view.m[0], 1.0f);
    EXPECT_FLOAT_EQ(c.m_view.m[5], 1.0f);

    c.SetPerspectiveLookAt(Vec3<float>(0, 0, 5), Vec3<float>(0, 0, 0), Vec3<float>(0, 1, 0), 1.0f, 11.0f, 1.5f, 0.5f);
    EXPECT_EQ(c.m_projection_kind, CameraGx::kPerspective);
    EXPECT_EQ(c.m_projection.m[0], float(1.0 / std::atan2(1.5, 2.0)));
    EXPECT_EQ(c.m_projection.m[5], float(1.0 / std::atan2(0.5, 2.0)));
    // With near 1 and far 11 this is -(11+1)/(11-1); the next element is -2*11*1/(11-1) = -2.2.
    EXPECT_FLOAT_EQ(c.m_projection.m[10], -1.2f);
    EXPECT_FLOAT_EQ(c.m_projection.m[14], -2.2f);
    EXPECT_EQ(c.m_projection.m[11], -1.0f);
    EXPECT_EQ(c.m_projection.m[15], 0.0f);
    // View-projection = projection x view; WorldToScreen does not divide by w.
    const Vec3<float> p = c.WorldToScreen(Vec3<float>(1, 0, 0));
    EXPECT_FLOAT_EQ(p.x, c.m_projection.m[0]);
    // The eye is at z = 5, so the point has view z -5 and the result is 6 - 2.2 = 3.8. A division
    // by w, which is 5 here, would give 0.76 instead.
    EXPECT_FLOAT_EQ(p.z, -1.2f * -5.0f - 2.2f);

    // The ortho views switch the kind and keep the look-at.
    c.SetOrthoTop();
    EXPECT_EQ(c.m_projection_kind, CameraGx::kOrthographic);
    EXPECT_EQ(c.m_eye.z, 5.0f);
    // The 2 is the half width given to SetOrthoLookAt; the perspective call in between must not
    // replace it.
    EXPECT_FLOAT_EQ(c.m_projection.m[0], 1.0f / 2.0f);
}

TEST_F(SfTest, UpAlongTheViewGivesZeroRowsAndNoNaN)
{
    SfCameraGx c;
    // The up vector (2, 2, 1) is exactly twice the eye-to-target line (1, 1, 0.5), so their cross
    // product is zero. Normalizing it without a check for zero length would be 0/0 and spread NaN
    // through both matrices.
    c.SetPerspectiveLookAt(Vec3<float>(1, 1, 0.5f), Vec3<float>(0, 0, 0), Vec3<float>(2, 2, 1), 0.1f, 50.0f, 1.5707963f,
                           1.5707963f);
    EXPECT_EQ(c.m_up.x, 0.0f);
    EXPECT_EQ(c.m_up.y, 0.0f);
    EXPECT_EQ(c.m_up.z, 0.0f);
    // Rows 0 and 1 are the side and up axes with their translations, so all four columns vanish.
    // Row 2 is left out because the view direction itself is still well defined.
    for (int col = 0; col < 4; ++col) {
        EXPECT_EQ(c.m_view(0, col), 0.0f) << col;
        EXPECT_EQ(c.m_view(1, col), 0.0f) << col;
    }
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(std::isnan(c.m_view.m[i])) << i;
        EXPECT_FALSE(std::isnan(c.m_view_projection.m[i])) << i;
    }
    const Vec3<float> s = c.WorldToScreen(Vec3<float>(3, -2, 7));
    EXPECT_FALSE(std::isnan(s.x) || std::isnan(s.y) || std::isnan(s.z));
}

TEST_F(SfTest, TargetsInitClearAndResize)
{
    SfRenderTargetGx t;
    EXPECT_FALSE(t.IsInitialized());
    EXPECT_EQ(t.GetTexture(), nullptr);
    EXPECT_FALSE(t.Resize(10, 10));  // nothing to resize yet
    EXPECT_FALSE(t.Init(0, 10, true));
    EXPECT_FALSE(t.Init(10, -1, true));
    ASSERT_TRUE(t.Init(120, 120, true));
    EXPECT_TRUE(t.IsInitialized());
    // A second Init is refused even for the same size; an initialized target changes its size
    // through Resize.
    EXPECT_FALSE(t.Init(120, 120, true));
    ASSERT_NE(t.Texture(), nullptr);
    EXPECT_EQ(t.GetTextureM(), t.Texture());
    EXPECT_EQ(t.Texture()->Width(), 120u);
    EXPECT_EQ(t.Texture()->Height(), 120u);
    // The pixels are made nonzero first, so that the zeros counted below can only come from Clear.
    t.Texture()->SetTextureColor(0xFFFFFFFFu);
    t.Clear();
    int zeros = 0, ones = 0;
    for (int i = 0; i < 14400; ++i) {
        zeros += t.Texture()->Pixels()[i] == 0u;
        ones += t.Depth()[i] == 1.0f;
    }
    EXPECT_EQ(zeros, 14400);
    EXPECT_EQ(ones, 14400);

    // A marker pixel: resizing to the current size must leave the contents alone, while a real
    // change of size starts from zeroed pixels.
    t.Texture()->Pixels()[7] = 42u;
    EXPECT_TRUE(t.Resize(120, 120));
    EXPECT_EQ(t.Texture()->Pixels()[7], 42u);
    TextureGx* kept = t.GetTextureM();
    EXPECT_TRUE(t.Resize(30, 20));
    ASSERT_EQ(t.Texture(), kept);
    EXPECT_EQ(t.Texture()->Width(), 30u);
    EXPECT_EQ(t.Texture()->Pixels()[7], 0u);  // new pixels zeroed
    ASSERT_NE(t.Depth(), nullptr);
    // Index 599 is the last of 30 x 20 depth values, so the new buffer is filled with the far
    // value to its end.
    EXPECT_EQ(t.Depth()[599], 1.0f);
    EXPECT_TRUE(t.Valid());
    EXPECT_FALSE(t.Resize(0, 20));
    // The refused size has dropped the buffers, yet Valid stays true: Valid does not tell whether
    // there is a texture to draw into.
    EXPECT_EQ(t.GetTexture(), nullptr);
    EXPECT_TRUE(t.Valid());
    EXPECT_EQ(t.m_width, 30);  // the recorded size stays
    // Drawing into it does nothing; a later Resize makes buffers again in the same texture object
    // (a view's material keeps pointing at it).
    SfDrawGx d;
    d.SetTarget(Handle(&t));
    SfMeshGx m;
    const s_GxVert_PosCol v[2] = {{0, 0, 0, 0xFFFFFFFFu}, {30, 20, 0, 0xFFFFFFFFu}};
    m.SetEdges(v, 2);
    d.AddToList(&m, 2);
    SfViewportGx vp;
    vp.m_size = Vec2<int>(30, 20);
    d.DrawToScreen(vp, nullptr);
    d.ClearTarget(true, true, true);
    unsigned char rgb[3];
    // With no buffers there is nothing to copy, and the call must say so, since rgb was never
    // initialized.
    EXPECT_FALSE(d.ReadPixels(0, 0, 1, 1, rgb, ColorChannels_RGB));
    EXPECT_TRUE(t.Resize(8, 8));
    ASSERT_EQ(t.Texture(), kept);
    EXPECT_EQ(t.Texture()->Width(), 8u);
    ASSERT_NE(t.Depth(), nullptr);
    EXPECT_EQ(t.Depth()[63], 1.0f);
    EXPECT_FALSE(t.Init(8, 8, true));

    SfRenderTargetGx flat;
    ASSERT_TRUE(flat.Init(4, 4, false));
    // The third argument of Init decides whether there is a depth buffer, and Resize keeps that
    // choice.
    EXPECT_EQ(flat.Depth(), nullptr);
    EXPECT_TRUE(flat.Resize(5, 5));
    EXPECT_EQ(flat.Depth(), nullptr);
    EXPECT_FALSE(flat.Init(1 << 13, 1 << 12, false));  // above the pixel limit
}

TEST_F(SfTest, TexturesCopyZeroAndDestroy)
{
    SfTextureGx t;
    EXPECT_EQ(t.Width(), 0u);
    const unsigned px[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(t.Create32bitARGB(3, 2, px));
    EXPECT_EQ(t.Pixels()[5], 6u);
    // Creating again replaces the 3 x 2 image without a Destroy, and a null source means zeroed
    // pixels.
    ASSERT_TRUE(t.Create32bitARGB(2, 2, nullptr));
    EXPECT_EQ(t.Pixels()[3], 0u);
    EXPECT_EQ(t.Width(), 2u);
    t.SetTextureColor(9u);
    EXPECT_EQ(t.Pixels()[0], 9u);
    EXPECT_FALSE(t.Create32bitARGB(0, 2, nullptr));
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits, so the size has to be checked before or
    // without such a product.
    EXPECT_FALSE(t.Create32bitARGB(65536, 65536, nullptr));
    EXPECT_EQ(t.Width(), 2u);  // a refusal keeps the pixels
    EXPECT_FALSE(t.CreateFromFile("/etc/hostname"));
    t.Destroy();
    EXPECT_EQ(t.Width(), 0u);
    EXPECT_EQ(t.Height(), 0u);
    EXPECT_EQ(t.Pixels(), nullptr);
}

TEST_F(SfTest, TheWindowKeepsOnlyASize)
{
    SfWndGx w;
    // x and y start at 5 so that the zeros expected from GetPos below prove that it writes them.
    int width = 0, height = 0, x = 5, y = 5;
    w.GetSize(width, height);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
    UiRoot* root = new UiRoot();
    w.ConnectAdd(root);
    w.Create(50, 40);  // no notice: the root keeps its box
    w.GetSize(width, height);
    EXPECT_EQ(width, 50);
    EXPECT_FALSE(root->HasValidBox() && root->BoxC()->max.x == 50.0f);
    BBox2D<int, false> box;
    box.min = Vec2<int>(10, 10);
    box.max = Vec2<int>(130, 90);
    box.set = true;
    // Only the extent survives: 130 - 10 = 120 and 90 - 10 = 80. The corner (10, 10) is dropped,
    // so the root's box and GetBox both start at the origin. Unlike Create, this call passes the
    // new size on to the root.
    w.SetBox(box);
    w.GetSize(width, height);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 80);
    ASSERT_TRUE(root->HasValidBox());
    EXPECT_EQ(root->BoxC()->max.x, 120.0f);
    EXPECT_EQ(root->BoxC()->max.y, 80.0f);
    w.GetPos(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    BBox2D<int, false> got;
    w.GetBox(got);
    EXPECT_TRUE(got.set);
    EXPECT_EQ(got.min, Vec2<int>(0, 0));
    EXPECT_EQ(got.max, Vec2<int>(120, 80));
    EXPECT_STREQ(w.GetTitle().Text(), "");
    EXPECT_FALSE(w.GetNeedClose());
    // The request to close is ignored, so the flag still reads false.
    w.SetNeedClose(true);
    EXPECT_FALSE(w.GetNeedClose());
}

TEST_F(SfTest, TheBackendTableMakesTheSoftwareClasses)
{
    const s_GxBackend& b = SfGxBackend();
    EXPECT_EQ(b.window, nullptr);
    std::unique_ptr<DrawGx> d(DrawGx::MakeNew());
    std::unique_ptr<MeshGx> m(MeshGx::MakeNew());
    std::unique_ptr<TextureGx> t(TextureGx::MakeNew());
    std::unique_ptr<RenderTargetGx> r(RenderTargetGx::MakeNew());
    std::unique_ptr<CameraGx> c(CameraGx::MakeNew());
    std::unique_ptr<ViewportGx> v(ViewportGx::MakeNew());
    EXPECT_NE(dynamic_cast<SfDrawGx*>(d.get()), nullptr);
    EXPECT_NE(dynamic_cast<SfMeshGx*>(m.get()), nullptr);
    EXPECT_NE(dynamic_cast<SfTextureGx*>(t.get()), nullptr);
    EXPECT_NE(dynamic_cast<SfRenderTargetGx*>(r.get()), nullptr);
    EXPECT_NE(dynamic_cast<SfCameraGx*>(c.get()), nullptr);
    EXPECT_NE(dynamic_cast<SfViewportGx*>(v.get()), nullptr);
    const SfDrawGx& draw = static_cast<const SfDrawGx&>(*d);
    EXPECT_EQ(draw.m_draw_passes, 0);
    EXPECT_EQ(draw.m_list.Count(), 0);
    EXPECT_EQ(draw.CurrentTarget(), nullptr);
    // The combined expression is false only when all three flags are clear.
    EXPECT_FALSE(draw.m_screen_space || draw.m_scissor || draw.m_depth);
    EXPECT_EQ(draw.m_world, nullptr);
    EXPECT_EQ(draw.m_view_projection, nullptr);
}
