// The pixel fixture of the OpenGL tests: the backend's draw list drawing into a 64 x 64 render
// target with depth (viewport 0, 0, 64, 64, cleared to 0, 0, 0, 0), read back through ReadPixels.
#pragma once

#include "core/gx/MaterialGx.h"
#include "platform/opengl/GlCameraGx.h"
#include "platform/opengl/GlDrawGx.h"
#include "platform/opengl/GlMeshGx.h"
#include "platform/opengl/GlRenderTargetGx.h"
#include "platform/opengl/GlTextureGx.h"
#include "testing/opengl/GlTest.h"

#include <array>
#include <memory>
#include <vector>

using Rgb = std::array<int, 3>;

class GlPixelTest : public GlTest {
protected:
    static constexpr int kSide = 64;

    void SetUp() override
    {
        GlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_draw = std::make_unique<GlDrawGx>();
        ASSERT_TRUE(m_target.Init(kSide, kSide, true));
        m_viewport.m_pos = Vec2<int>(0, 0);
        m_viewport.m_size = Vec2<int>(kSide, kSide);
        SSlave<RenderTargetGx> target;
        target = &m_target;
        m_draw->SetTarget(target);
        m_draw->ClearTarget(true, true, false);
    }
    void TearDown() override
    {
        m_draw.reset();
        GlTest::TearDown();
    }

    // Draws the list (2D without a camera) and empties it.
    void Draw(const CameraGx* camera = nullptr)
    {
        m_draw->DrawToScreen(m_viewport, camera);
        m_draw->ResetList();
    }
    // The pixel at (x, y), y upward, in the given order.
    Rgb Pixel(int x, int y, e_ColorChannelsOrder order = ColorChannels_BGR)
    {
        unsigned char p[3] = {0xCD, 0xCD, 0xCD};
        EXPECT_TRUE(m_draw->ReadPixels(x, y, 1, 1, p, order));
        return Rgb{p[0], p[1], p[2]};
    }
    // The whole target, three bytes a pixel, bottom row first.
    std::vector<unsigned char> Frame(e_ColorChannelsOrder order = ColorChannels_BGR)
    {
        std::vector<unsigned char> p(size_t(kSide) * kSide * 3);
        EXPECT_TRUE(m_draw->ReadPixels(0, 0, kSide, kSide, p.data(), order));
        return p;
    }

    std::unique_ptr<GlDrawGx> m_draw;
    GlRenderTargetGx m_target;
    GlViewportGx m_viewport;
};

// A quad from (x0, y0) to (x1, y1) in pixels as two triangles, counter-clockwise (y upward) or
// clockwise, UV (0, 0) at the lower left.
inline std::vector<s_GxVert_PosColUV> Quad(float x0, float y0, float x1, float y1, unsigned colour, bool ccw = true)
{
    std::vector<s_GxVert_PosColUV> q = {{x0, y0, 0, colour, 0, 0}, {x1, y0, 0, colour, 1, 0},
                                        {x1, y1, 0, colour, 1, 1}, {x0, y0, 0, colour, 0, 0},
                                        {x1, y1, 0, colour, 1, 1}, {x0, y1, 0, colour, 0, 1}};
    if (!ccw) {
        std::swap(q[1], q[2]);
        std::swap(q[4], q[5]);
    }
    return q;
}

inline std::vector<s_GxVert_PosCol> FlatQuad(float x0, float y0, float x1, float y1, unsigned colour)
{
    std::vector<s_GxVert_PosCol> q;
    for (const s_GxVert_PosColUV& v : Quad(x0, y0, x1, y1, colour)) q.push_back({v.x, v.y, v.z, v.color});
    return q;
}

// A triangle covering the middle of the view of LookFromZ, in the plane z = 0, with one normal.
inline std::vector<s_GxVert_PosNormCol> LitTriangle(float nz, unsigned colour)
{
    return {{-1, -1, 0, 0, 0, nz, colour}, {3, -1, 0, 0, 0, nz, colour}, {-1, 3, 0, 0, 0, nz, colour}};
}

// An orthographic camera at (0, 0, 10) looking at the origin, up +y, x and y from -1 to 1.
inline void LookFromZ(GlCameraGx& camera)
{
    camera.SetOrthoLookAt(Vec3<float>(0, 0, 10), Vec3<float>(0, 0, 0), Vec3<float>(0, 1, 0), 0.1f, 1000.0f, 1, 1);
}
