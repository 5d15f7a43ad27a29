/*
 * Drives the factories, draw list, mesh, render target and camera, mostly through the recording
 * Rec classes, which store what they are asked to do so that a test can read it back. The
 * factories go through one shared backend pointer, so the factory tests either clear it with
 * SetGxBackend or put a RecGxBackend in place first. The other tests build Rec objects directly on
 * the stack. Camera results are compared with values worked out by hand, within a tolerance where
 * rounding comes in.
 */
#include "core/gx/CameraGx.h"
#include "core/gx/DrawGx.h"
#include "core/gx/MaterialGx.h"
#include "core/gx/MeshGx.h"
#include "core/gx/RenderTargetGx.h"
#include "core/gx/TextureGx.h"
#include "core/gx/ViewportGx.h"
#include "testing/gx/RecGx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {
FltBox2 Box(float x0, float y0, float x1, float y1)
{
    FltBox2 b;
    b.min = Vec2<float>(x0, y0);
    b.max = Vec2<float>(x1, y1);
    b.set = true;
    return b;
}
// Exact comparison is fine here, because an intersection of scissors picks its bounds from the
// input coordinates and computes no new ones.
void ExpectBox(const BBox2D<float, false>& b, float x0, float y0, float x1, float y1)
{
    EXPECT_EQ(b.min.x, x0);
    EXPECT_EQ(b.min.y, y0);
    EXPECT_EQ(b.max.x, x1);
    EXPECT_EQ(b.max.y, y1);
}
}  // namespace

TEST(GxFactories, WithoutABackendOnlyMaterialsAreMade)
{
    // SetGxBackend hands back the previous backend; the last line puts it back, since the setting
    // is shared and outlives this test.
    const s_GxBackend* old = SetGxBackend(nullptr);
    EXPECT_EQ(DrawGx::MakeNew(), nullptr);
    EXPECT_EQ(MeshGx::MakeNew(), nullptr);
    EXPECT_EQ(TextureGx::MakeNew(), nullptr);
    EXPECT_EQ(RenderTargetGx::MakeNew(), nullptr);
    EXPECT_EQ(CameraGx::MakeNew(), nullptr);
    EXPECT_EQ(ViewportGx::MakeNew(), nullptr);
    EXPECT_EQ(WndGx::MakeNew(HddGateKey("w.kaldo")), nullptr);
    EXPECT_EQ(WndGx::Create(), nullptr);
    // Having no backend counts as a successful start, and GxDone must be callable in that state
    // too.
    EXPECT_TRUE(GxInit());
    GxDone();
    std::unique_ptr<MaterialGx> material(MaterialGx::MakeNew());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->m_texture, nullptr);
    SetGxBackend(old);
}

TEST(GxFactories, TheInstalledBackendMakesEveryResourceAndRunsStartUp)
{
    RecGxBackend backend;
    std::unique_ptr<DrawGx> draw(DrawGx::MakeNew());
    std::unique_ptr<MeshGx> mesh(MeshGx::MakeNew());
    std::unique_ptr<RenderTargetGx> target(RenderTargetGx::MakeNew());
    std::unique_ptr<ViewportGx> viewport(ViewportGx::MakeNew());
    std::unique_ptr<CameraGx> camera(CameraGx::MakeNew());
    ASSERT_TRUE(draw && mesh && target && viewport && camera);
    EXPECT_EQ(draw->m_draw_passes, 0);
    EXPECT_EQ(mesh->m_material, nullptr);
    EXPECT_FALSE(target->IsInitialized());
    EXPECT_EQ(viewport->m_pos, Vec2<int>(0, 0));
    EXPECT_EQ(viewport->m_size, Vec2<int>(1, 1));
    EXPECT_EQ(camera->m_up, Vec3<float>(0, 0, 1));
    EXPECT_EQ(camera->m_near, 0.1f);
    EXPECT_EQ(camera->m_far, 1000.0f);
    EXPECT_EQ(camera->m_fov_x, 1.5707499f);
    // The counters are static and may already have been raised, so the test compares differences
    // and not absolute counts.
    const int inits = RecGxBackend::s_inits, dones = RecGxBackend::s_dones;
    EXPECT_TRUE(GxInit());
    GxDone();
    EXPECT_EQ(RecGxBackend::s_inits, inits + 1);
    EXPECT_EQ(RecGxBackend::s_dones, dones + 1);
}

TEST(DrawGx, ScissorsNestAndEntriesCaptureThemWithTheDepthFlag)
{
    RecDrawGx draw;
    RecMeshGx mesh, empty;
    // Two vertices make one edge, which is enough for the mesh to be listed; the second mesh stays
    // without geometry.
    const s_GxVert_PosCol edge[2] = {{0, 0, 0, 0xFFFFFFFFu}, {1, 1, 0, 0xFFFFFFFFu}};
    mesh.SetEdges(edge, 2);

    draw.AddToList(&mesh, 1);  // no scissor yet
    draw.PushIntScissor(Box(0, 0, 100, 100));
    ASSERT_EQ(draw.m_scissors.Count(), 1);
    // A pushed scissor is cut by the one below it: (50, 50)-(200, 200) within (0, 0)-(100, 100)
    // leaves (50, 50)-(100, 100).
    draw.PushIntScissor(Box(50, 50, 200, 200));
    ASSERT_EQ(draw.m_scissors.Count(), 2);
    const FltBox2* top = draw.TopScissor();
    EXPECT_EQ(top->min, Vec2<float>(50, 50));
    EXPECT_EQ(top->max, Vec2<float>(100, 100));
    draw.EnableDepthTest(true);
    Mat4<float> world;
    world.SetIdentity();
    // The 7 marks this matrix, so the recorded entry can be told from the first one, which was
    // added without a matrix and must read 0 here.
    world(0, 3) = 7;
    draw.AddToList(&mesh, world, 4);
    draw.AddToList(&empty, 1);  // neither triangles nor edges: skipped
    draw.PopScissor();
    draw.PopScissor();
    EXPECT_EQ(draw.m_scissors.Count(), 0);
    draw.PopScissor();  // on an empty stack: nothing

    ASSERT_EQ(draw.list.size(), 2u);
    EXPECT_FALSE(draw.list[0].hasScissor);
    EXPECT_FALSE(draw.list[0].depth);
    EXPECT_EQ(draw.list[0].world(0, 3), 0.0f);
    EXPECT_TRUE(draw.list[1].hasScissor);
    ExpectBox(draw.list[1].scissor, 50, 50, 100, 100);
    EXPECT_TRUE(draw.list[1].depth);
    EXPECT_EQ(draw.list[1].world(0, 3), 7.0f);

    // The entry keeps its scissor after the stack changed; the draw sees the list in order.
    RecViewportGx vp;
    vp.m_size = Vec2<int>(800, 600);
    draw.DrawToScreen(vp, nullptr);
    ASSERT_EQ(draw.screens.size(), 1u);
    EXPECT_EQ(draw.screens[0].entries.size(), 2u);
    EXPECT_FALSE(draw.screens[0].depth);
    EXPECT_EQ(vp.uses, 1);
    // The first reset meets a stack that is already empty, the second one with a box on it; both
    // must leave no top scissor.
    draw.ResetScissor();
    draw.PushScissor(Box(1, 2, 3, 4));
    draw.ResetScissor();
    EXPECT_EQ(draw.TopScissor(), nullptr);
}

TEST(DrawGx, TargetsFallBackToTheDefaultThenTheWindow)
{
    RecDrawGx draw;
    RecRenderTargetGx target;
    EXPECT_FALSE(target.IsInitialized());
    target.Init(64, 32, true);
    EXPECT_TRUE(target.IsInitialized());
    // With an empty handle and no default set, the recorded target is null. The same call after
    // SetDefaultTarget records the render target instead, so the order of these steps decides what
    // each clear hits.
    draw.SetTarget(SSlave<RenderTargetGx>());
    draw.ClearTarget(true, true, false);
    SSlave<RenderTargetGx> handle;
    handle = &target;
    draw.SetDefaultTarget(handle);
    draw.SetTarget(SSlave<RenderTargetGx>());
    draw.ClearTarget(true, false, false);
    ASSERT_EQ(draw.targets.size(), 2u);
    EXPECT_EQ(draw.targets[0], nullptr);
    EXPECT_EQ(draw.targets[1], &target);
    // The first clear went to the null target, so one clear reaches this one.
    EXPECT_EQ(target.clears, 1);
    ASSERT_EQ(draw.clears.size(), 2u);
    EXPECT_EQ(draw.clears[0].target, nullptr);
    EXPECT_TRUE(draw.clears[0].depth);
    EXPECT_FALSE(draw.clears[0].stencil);
}

TEST(DrawGx, ADestroyedDefaultTargetReadsAsAbsent)
{
    RecDrawGx draw;
    {
        // The inner scope ends the target's life before the draw list's. The stored handle must
        // then read as null and not dangle, and SetTarget falls back as if no default had been
        // set.
        RecRenderTargetGx target;
        SSlave<RenderTargetGx> handle;
        handle = &target;
        draw.SetDefaultTarget(handle);
        EXPECT_EQ(draw.m_default_target.Obj(), &target);
    }
    EXPECT_EQ(draw.m_default_target.Obj(), nullptr);
    draw.SetTarget(SSlave<RenderTargetGx>());
    EXPECT_EQ(draw.targets.back(), nullptr);
}

TEST(MeshGx, VerticesAreCopied)
{
    RecMeshGx mesh;
    s_GxVert_PosColUV v[3] = {{1, 2, 3, 0xFF00FF00u, 0.5f, 0.25f}, {}, {}};
    mesh.SetTriangles(v, 3);
    // Changing the caller's array after SetTriangles must not show in the mesh, which still holds
    // x = 1.
    v[0].x = 99;
    ASSERT_EQ(mesh.textured.size(), 3u);
    EXPECT_EQ(mesh.textured[0].x, 1.0f);
    EXPECT_EQ(mesh.textured[0].color, 0xFF00FF00u);
    EXPECT_TRUE(mesh.HasTriangles());
    EXPECT_FALSE(mesh.HasEdges());
    mesh.ResetTriangles();
    EXPECT_FALSE(mesh.HasTriangles());
}

TEST(CameraGx, LookAtOrthogonalisesUpAndMapsTheTargetToTheAxis)
{
    RecCameraGx camera;
    // The view direction is (0, 1, 0). Taking its share out of up (0, 1, 1) leaves (0, 0, 1),
    // which already has length one.
    camera.SetPerspectiveLookAt(Vec3<float>(0, -10, 0), Vec3<float>(0, 0, 0), Vec3<float>(0, 1, 1), 0.1f, 100.0f, 1.0f,
                                0.5f);
    EXPECT_EQ(camera.m_projection_kind, CameraGx::kPerspective);
    EXPECT_NEAR(camera.m_up.x, 0.0f, 1e-6f);
    EXPECT_NEAR(camera.m_up.y, 0.0f, 1e-6f);
    EXPECT_NEAR(camera.m_up.z, 1.0f, 1e-6f);
    EXPECT_EQ(camera.m_fov_x, 1.0f);
    EXPECT_EQ(camera.m_fov_y, 0.5f);
    // The target lies on the view axis, so it lands at the centre of the screen whatever the
    // extents are.
    const Vec3<float> s = camera.WorldToScreen(Vec3<float>(0, 0, 0));
    EXPECT_NEAR(s.x, 0.0f, 1e-5f);
    EXPECT_NEAR(s.y, 0.0f, 1e-5f);

    // Orthographic: x scaled by 1/width, y by 1/height.
    camera.SetOrthoLookAt(Vec3<float>(0, 0, 10), Vec3<float>(0, 0, 0), Vec3<float>(0, 1, 0), 1.0f, 21.0f, 4.0f, 2.0f);
    EXPECT_EQ(camera.m_projection_kind, CameraGx::kOrthographic);
    // With width 4 and height 2, 2 / 4 and 1 / 2 both give 0.5. Screen x grows with world x here,
    // although GetCSYS reports an X axis of (-1, 0, 0) for a camera looking the same way.
    const Vec3<float> p = camera.WorldToScreen(Vec3<float>(2, 1, -1));
    EXPECT_NEAR(p.x, 0.5f, 1e-6f);
    EXPECT_NEAR(p.y, 0.5f, 1e-6f);
    EXPECT_NEAR(p.z, 0.0f, 1e-6f);  // depth 11 is the middle of [1, 21]

    // Degenerate up (along the view): zero.
    camera.SetOrthoLookAt(Vec3<float>(0, 0, 10), Vec3<float>(0, 0, 0), Vec3<float>(0, 0, 1), 1.0f, 21.0f, 1, 1);
    // Nothing is left of up once the view direction is taken out, so there is no length to divide
    // by; the result has to be exact zeros and not NaN.
    EXPECT_EQ(camera.m_up, Vec3<float>(0, 0, 0));
}

TEST(CameraGx, CoordinateSystemsFollowTheLookAt)
{
    RecCameraGx camera;
    camera.SetPerspectiveLookAt(Vec3<float>(0, 0, 10), Vec3<float>(0, 0, 0), Vec3<float>(0, 1, 0), 0.1f, 100.0f, 1.0f,
                                1.0f);
    const CSys<double> cs = camera.GetCSYS();
    // f = (0, 0, -1); X = up x f = (-1, 0, 0); Y = X x f = (0, -1, 0); Z = -f.
    EXPECT_EQ(cs.I, Vec3<double>(-1, 0, 0));
    EXPECT_EQ(cs.J, Vec3<double>(0, -1, 0));
    EXPECT_EQ(cs.K, Vec3<double>(0, 0, 1));
    CSys<double> turn = cs;
    turn.K = Vec3<double>(1, 0, 0);
    turn.I = Vec3<double>(0, 0, 1);
    camera.SetCSYS(turn);
    // The target is placed one unit from the position against K: (0, 0, 10) - (1, 0, 0) = (-1, 0,
    // 10). The expected up equals the new I, and the projection kind stays as it was.
    EXPECT_EQ(camera.m_target, Vec3<float>(-1, 0, 10));
    EXPECT_EQ(camera.m_up, Vec3<float>(0, 0, 1));
    EXPECT_EQ(camera.m_projection_kind, CameraGx::kPerspective);
}

TEST(CameraGx, PerspectiveScalesByTheReciprocalOfAtan2OfTheExtentOverTwo)
{
    // 1 / atan2(w, 2): the default extents 1.5707499 give 1.50204408 (1 / tan(w / 2) would be 1.0000).
    struct Case {
        // For w = 2, atan2(2, 2) = 0.785398 and its reciprocal is 1.27323954; for h = 1, atan2(1,
        // 2) = 0.463648 gives 2.15681043.
        float w, h, m00, m11;
    } const cases[] = {{1.5707499f, 1.5707499f, 1.50204408f, 1.50204408f}, {2.0f, 1.0f, 1.27323954f, 2.15681043f}};
    for (const Case& c : cases) {
        RecCameraGx camera;
        // Position and target coincide, so the view direction is zero; that does not matter, as
        // just the projection matrix is read below.
        camera.SetPerspectiveLookAt(Vec3<float>(0, 0, 0), Vec3<float>(0, 0, 0), Vec3<float>(0, 0, 1), 0.1f, 1000.0f,
                                    c.w, c.h);
        const float* m = &camera.m_projection(0, 0);
        EXPECT_NEAR(m[0], c.m00, 1e-6 * c.m00) << c.w;
        EXPECT_NEAR(m[5], c.m11, 1e-6 * c.m11) << c.h;
        // With near 0.1 and far 1000, -(far + near) / (far - near) = -1000.1 / 999.9 gives this
        // term, and -2 * far * near / (far - near) = -200 / 999.9 gives m[14].
        EXPECT_NEAR(m[10], -1.00020002f, 1e-6);
        EXPECT_NEAR(m[14], -0.200020002f, 1e-6 * 0.2);
        EXPECT_EQ(m[11], -1.0f);
        EXPECT_EQ(m[15], 0.0f);
    }
}

TEST(DrawGx, RecordedReadPixelsWritesThreeBytesAPixelAndRefusesBadRequests)
{
    RecDrawGx draw;
    // An image of 3 x 2 pixels takes 3 * 2 * 3 = 18 bytes; the 19th is a guard that must keep its
    // 0xCD.
    std::vector<unsigned char> out(19, 0xCD);
    EXPECT_TRUE(draw.ReadPixels(0, 0, 3, 2, out.data(), ColorChannels_RGB));
    EXPECT_EQ(std::count(out.begin(), out.end(), 0), 18);
    EXPECT_EQ(out[18], 0xCD);
    // The rows are refused for a zero width, a negative height, channel orders 2 and -1, and a
    // null buffer, in that order.
    struct Case {
        int w, h, order;
        bool withBuffer;
    } const refused[] = {{0, 2, 0, true}, {3, -1, 1, true}, {3, 2, 2, true}, {3, 2, -1, true}, {3, 2, 0, false}};
    for (const Case& c : refused) {
        std::vector<unsigned char> b(19, 0xCD);
        EXPECT_FALSE(draw.ReadPixels(0, 0, c.w, c.h, c.withBuffer ? b.data() : nullptr, e_ColorChannelsOrder(c.order)))
            << c.w << " " << c.h << " " << c.order;
        // A refused read must leave all 19 bytes as they were, not just return false.
        EXPECT_EQ(std::count(b.begin(), b.end(), 0xCD), 19);
    }
    RecRenderTargetGx target;
    // Resize needs a target that has been through Init, and it refuses a zero width even then.
    EXPECT_FALSE(target.Resize(8, 8));
    ASSERT_TRUE(target.Init(4, 4, false));
    EXPECT_TRUE(target.Resize(8, 6));
    EXPECT_EQ(target.width, 8);
    EXPECT_FALSE(target.Resize(0, 6));
}
