// A toolkit frame on the software backend: two box outlines and a cube view in a 120 x 120 target,
// against the committed picture; the view widget's own target holds the cube's edges.
#include "SfFixture.h"

#include "testing/gx/GxFrame.h"
#include "testing/gx/GxPng.h"

#include <lodepng.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The picture is rewritten by KALDO_UPDATE_GOLDEN=1 (then compared with itself).
const char* kGolden = KALDO_C4D_GX_SOURCE_DIR "/tests/data/sf_frame.png";

}  // namespace

TEST_F(SfTest, AToolkitFrameEqualsTheCommittedPicture)
{
    SfWndGx window;
    window.Create(120, 120);
    const GxTestFrame f = BuildGxTestFrame(window, 0xFFFFD700u);
    SfRenderTargetGx target;
    ASSERT_TRUE(target.Init(120, 120, true));
    ASSERT_TRUE(RunGxFrame(window, target));

    // The outlines (the root's and each child's, the view's included): 0x0FFFFFFF over black gives
    // 14 a channel, 28 where two pass, 41 where three do.
    const unsigned* p = target.Texture()->Pixels();
    ASSERT_TRUE(f.first->HasValidBox());
    EXPECT_EQ(f.first->BoxC()->max.x, 40.0f);
    int grey14 = 0, grey28 = 0, grey41 = 0, other = 0;
    for (int i = 0; i < 120 * 120; ++i) {
        if (p[i] == 0x000E0E0Eu) ++grey14;
        else if (p[i] == 0x001C1C1Cu) ++grey28;
        else if (p[i] == 0x00292929u) ++grey41;
        else if (p[i] != 0u) ++other;
    }
    EXPECT_GT(grey14, 0);
    EXPECT_GT(grey28, 0);
    EXPECT_EQ(grey41, 2);
    EXPECT_EQ(other, 0);  // the view's own picture reaches the window only as a textured quad

    // The view's target: the cube's edges through the view's camera, centred in its 40 x 120 box.
    const SfRenderTargetGx* view = dynamic_cast<const SfRenderTargetGx*>(f.view->m_target.Obj());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Texture(), nullptr);
    EXPECT_EQ(view->m_width, 40);
    EXPECT_EQ(view->m_height, 120);
    // Exactly the cube's 12 edges through the view's camera: each vertex at clip (x, y) lands at
    // (x * h + 19.5, y * h + 59.5), h = 19.5 (the box (0, 0, 39, 119), its shorter side).
    const CameraGx& camera = *f.view->m_camera;
    const SfMeshGx& scene = static_cast<const SfMeshGx&>(*f.view->m_scene_mesh);
    ASSERT_EQ(scene.m_edge_pc.Count(), 24);
    std::vector<unsigned> edges(40 * 120, 0u);
    for (int i = 0; i < 24; i += 2) {
        Vec4<float> ends[2];
        for (int k = 0; k < 2; ++k) {
            const s_GxVert_PosCol& v = scene.m_edge_pc[i + k];
            const Vec3<float> c = camera.WorldToScreen(Vec3<float>(v.x, v.y, v.z));
            ends[k] = Vec4<float>(c.x * 19.5f + 19.5f, c.y * 19.5f + 59.5f, 0, 1);
        }
        SfRasterizeLine(edges.data(), 40, 120, ends[0], ends[1], 0xFFFFD700u);
    }
    EXPECT_GT(Lit(edges.data(), 40, 120).size(), 60u);
    EXPECT_TRUE(std::equal(edges.begin(), edges.end(), view->Texture()->Pixels()));

    // A narrower window: the view's target is resized inside the texture object its image
    // material holds, and holds the edges again.
    TextureGx* const shown = f.view->m_image_material->m_texture;
    EXPECT_EQ(shown, view->Texture());
    window.SetSize(60, 120);
    ASSERT_TRUE(RunGxFrame(window, target));
    EXPECT_EQ(view->m_width, 20);
    EXPECT_EQ(f.view->m_image_material->m_texture, shown);
    EXPECT_EQ(view->Texture(), shown);
    EXPECT_FALSE(Lit(*view).empty());
    window.SetSize(120, 120);
    ASSERT_TRUE(RunGxFrame(window, target));
    EXPECT_TRUE(std::equal(edges.begin(), edges.end(), view->Texture()->Pixels()));

    // The window's picture against the committed one.
    SfDrawGx reader;
    const std::vector<unsigned char> rgb = ReadTargetRgb(reader, target, 120, 120);
    ASSERT_EQ(rgb.size(), 120u * 120u * 3u);
    EXPECT_EQ(rgb[(119 - 0) * 360 + 0], 28);  // PNG row 119 is target row 0: two outlines at its corner
    EXPECT_EQ(rgb[(119 - 0) * 360 + 3 * 60], 14);
    ASSERT_TRUE(WriteTargetPng(reader, target, 120, 120, "sf_frame.png"));
    if (const char* update = std::getenv("KALDO_UPDATE_GOLDEN"); update && update[0] == '1') {
        ASSERT_TRUE(WriteTargetPng(reader, target, 120, 120, kGolden));
    }
    unsigned char* golden = nullptr;
    unsigned gw = 0, gh = 0;
    ASSERT_EQ(lodepng_decode24_file(&golden, &gw, &gh, kGolden), 0u) << kGolden;
    const std::vector<unsigned char> expected(golden, golden + size_t(gw) * gh * 3);
    std::free(golden);
    EXPECT_EQ(gw, 120u);
    EXPECT_EQ(gh, 120u);
    EXPECT_EQ(rgb, expected);
}
