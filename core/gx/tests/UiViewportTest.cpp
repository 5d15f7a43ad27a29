/*
 * Exercises the viewport widget, which draws its meshes, lines and labels into a render target of
 * its own and then shows that target in the window as a textured quad. A test adds content, runs a
 * frame and reads two recorded draw lists: the one from Scene() for the pass into the target, and
 * the window's list for the quads. The scene list adds up its screens and clears over the frames
 * of a test, so later counts include earlier frames. A frame without a dirty widget leaves the
 * viewport alone, which is why content changed after the first frame is followed by Dirty. The
 * last test runs the same widgets with no graphics backend.
 */
#include "core/cell/requests/ScriptCell.h"
#include "core/foundation/ArrayFunction.h"
#include "core/gx/GxClasses.h"
#include "core/gx/UiOptions.h"

#include "GxFixtures.h"
#include "WidgetTestCells.h"

#include <memory>

class UiViewports : public GxTest {
protected:
    // A w x h window whose root holds one viewport that fills it.
    UiViewport* MakeViewport(int w, int h)
    {
        // No frame is run here, so a test can add lines, labels or the frame flag before the first
        // refresh. Scene() reads m_root and works only after this.
        m_window = MakeWindow(w, h);
        m_root = m_window->UiRootM();
        UiViewport* v = new UiViewport();
        m_root->ConnectAdd(v);
        return v;
    }
    // The unchecked cast relies on the fixture's recording backend having made the draw list.
    RecDrawGx& Scene() const { return *static_cast<RecDrawGx*>(m_root->m_scene_draw.Obj()); }
    static bool Has(const std::vector<RecDrawGx::Entry>& entries, const MeshGx* mesh)
    {
        for (const RecDrawGx::Entry& e : entries)
            if (e.mesh == mesh) return true;
        return false;
    }
    static void AddLine(UiViewport& v)
    {
        // Two vertices make one line. The refresh empties m_lines, so a test that wants a line in
        // a later frame has to add it again.
        v.m_lines.Add(s_GxVert_PosCol{0, 0, 0, 0xFFFF0000u});
        v.m_lines.Add(s_GxVert_PosCol{1, 1, 0, 0xFFFF0000u});
    }

    RecWndGx* m_window = nullptr;
    UiRoot* m_root = nullptr;
};

TEST_F(UiViewports, TagsResourcesAndTheInitialCamera)
{
    UiViewport v;
    ASSERT_EQ(v.TagCount(), 6);
    EXPECT_STREQ(v.TagAt(UiViewport::kRefreshMeshScript)->Name().Text(), "RefreshMesh_Script");
    EXPECT_EQ(v.TagValueAt(UiViewport::kRefreshMeshScript)->Value()->ShortKey(), ScriptCell::kShortKey);
    v.AllocTags();
    EXPECT_EQ(v.TagCount(), 6);
    EXPECT_FALSE(v.m_framed);
    const MeshGx* meshes[] = {v.m_background_mesh.Obj(), v.m_image_mesh.Obj(),           v.m_white_frame_mesh.Obj(),
                              v.m_text_mesh.Obj(),       v.m_text_background_mesh.Obj(), v.m_line_mesh.Obj(),
                              v.m_scene_mesh.Obj()};
    for (const MeshGx* m : meshes) EXPECT_NE(m, nullptr);
    EXPECT_NE(v.m_image_material.Obj(), nullptr);
    EXPECT_NE(v.m_target_viewport.Obj(), nullptr);
    ASSERT_NE(v.m_target.Obj(), nullptr);
    // The target object exists from the start but has no size yet; it gets one from the box at the
    // first refresh.
    EXPECT_FALSE(v.m_target->IsInitialized());

    const CameraGx& c = *v.m_camera;
    EXPECT_EQ(c.m_projection_kind, CameraGx::kOrthographic);
    EXPECT_EQ(c.m_eye.x, 1.0f);
    EXPECT_EQ(c.m_eye.y, 1.0f);
    EXPECT_EQ(c.m_eye.z, 0.5f);
    EXPECT_EQ(c.m_target.x, 0.0f);
    EXPECT_EQ(c.m_target.y, 0.0f);
    EXPECT_EQ(c.m_target.z, 0.0f);
    // The view runs along (1, 1, 0.5), whose squared length is 2.25. Taking that part out of (0,
    // 1, 0) leaves y = 1 - 1 / 2.25, about 0.56, so the sign is checked and not the exact vector.
    EXPECT_GT(c.m_up.y, 0.0f);  // (0, 1, 0) made orthogonal to the view
    EXPECT_EQ(c.m_near, 0.1f);
    EXPECT_EQ(c.m_far, 50.0f);
    EXPECT_EQ(c.m_ortho_width, 1.0f);
    EXPECT_EQ(c.m_ortho_height, 1.0f);

    std::unique_ptr<Cell> made(Cell::CreateByKey(UiViewport::kShortKey));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<UiViewport*>(made.get())->TagCount(), 6);
}

TEST_F(UiViewports, TheTargetTakesTheBoxSizeAtTheFirstRefreshAndIsResizedLater)
{
    UiViewport* v = MakeViewport(120, 120);
    m_window->Frame();
    // The reference is held across the window's change of size below, so the later checks show
    // this same target resized and not a new one in its place.
    const RecRenderTargetGx& target = *static_cast<const RecRenderTargetGx*>(v->m_target.Obj());
    EXPECT_EQ(target.width, 120);
    EXPECT_EQ(target.height, 120);
    EXPECT_TRUE(target.depth);
    EXPECT_EQ(v->m_target_viewport->m_pos, Vec2<int>(0, 0));
    EXPECT_EQ(v->m_target_viewport->m_size, Vec2<int>(120, 120));
    EXPECT_EQ(v->m_image_material->m_texture, v->m_target->GetTextureM());
    EXPECT_EQ(v->m_image_mesh->m_material, v->m_image_material.Obj());

    const RecMeshGx& back = *static_cast<const RecMeshGx*>(v->m_background_mesh.Obj());
    // One quad is two triangles of three vertices each, drawn in palette entry 9.
    ASSERT_EQ(back.flat.size(), 6u);
    EXPECT_EQ(back.flat[0].color, UiStyle().palette[9].x);
    EXPECT_EQ(back.m_material, m_root->m_white_material.Obj());
    const RecMeshGx& image = *static_cast<const RecMeshGx*>(v->m_image_mesh.Obj());
    ASSERT_EQ(image.textured.size(), 6u);
    // The columns are x, y, u and v, with u = x / 120 and v = y / 120. The corners come in the
    // order 0, 1, 2 and 0, 2, 3, and v grows with y, so the picture is not turned over.
    const float expected[6][4] = {{0, 0, 0, 0}, {120, 0, 1, 0},   {120, 120, 1, 1},
                                  {0, 0, 0, 0}, {120, 120, 1, 1}, {0, 120, 0, 1}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(image.textured[i].x, expected[i][0]) << i;
        EXPECT_EQ(image.textured[i].y, expected[i][1]) << i;
        EXPECT_EQ(image.textured[i].u, expected[i][2]) << i;
        EXPECT_EQ(image.textured[i].v, expected[i][3]) << i;
        EXPECT_EQ(image.textured[i].color, 0xFFFFFFFFu);
    }

    m_window->SetSize(80, 60);
    m_window->Frame();
    EXPECT_EQ(target.width, 80);
    EXPECT_EQ(target.height, 60);
    EXPECT_EQ(v->m_target_viewport->m_size, Vec2<int>(80, 60));
}

TEST_F(UiViewports, NoContentOnlyClearsTheTargetAndTheQuadsAreStillQueued)
{
    UiViewport* v = MakeViewport(120, 120);
    m_window->Frame();
    RecDrawGx& scene = Scene();
    // With nothing to draw no screen is started, yet the target is cleared once, so the image quad
    // shows an empty picture and not leftovers.
    EXPECT_TRUE(scene.screens.empty());
    ASSERT_EQ(scene.clears.size(), 1u);
    EXPECT_EQ(scene.clears[0].target, v->m_target.Obj());
    EXPECT_TRUE(scene.clears[0].colour);
    EXPECT_TRUE(scene.clears[0].depth);
    EXPECT_FALSE(scene.clears[0].stencil);
    RecDrawGx& list = *DrawListOf(*m_root);
    ASSERT_FALSE(list.screens.empty());
    EXPECT_TRUE(Has(list.screens.back().entries, v->m_background_mesh.Obj()));
    EXPECT_TRUE(Has(list.screens.back().entries, v->m_image_mesh.Obj()));
    EXPECT_FALSE(Has(list.screens.back().entries, v->m_white_frame_mesh.Obj()));  // not framed: no edges
}

TEST_F(UiViewports, TheScenePassDrawsWithDepthAndLinesOnce)
{
    UiViewport* v = MakeViewport(120, 120);
    // Each vertex is a position, the normal (0, 0, 1) and a colour.
    const s_GxVert_PosNormCol tri[3] = {
        {0, 0, 0, 0, 0, 1, 0xFF00FF00u}, {1, 0, 0, 0, 0, 1, 0xFF00FF00u}, {0, 1, 0, 0, 0, 1, 0xFF00FF00u}};
    v->m_scene_mesh->SetTriangles(tri, 3);
    AddLine(*v);
    m_window->Frame();
    RecDrawGx& scene = Scene();
    ASSERT_EQ(scene.screens.size(), 1u);
    const RecDrawGx::Screen& s = scene.screens[0];
    EXPECT_EQ(s.camera, v->m_camera.Obj());
    EXPECT_EQ(s.passes, int(DrawGx::kPassTrianglesEdges));
    EXPECT_EQ(s.size, Vec2<int>(120, 120));
    // The order matters: the mesh is drawn first with depth, the lines after it without, so the
    // lines lie over the mesh.
    ASSERT_EQ(s.entries.size(), 2u);
    EXPECT_EQ(s.entries[0].mesh, v->m_scene_mesh.Obj());
    EXPECT_TRUE(s.entries[0].depth);
    EXPECT_EQ(s.entries[1].mesh, v->m_line_mesh.Obj());
    EXPECT_FALSE(s.entries[1].depth);
    // The line has moved: its two vertices are now in the line mesh, and the list they were added
    // to is empty.
    EXPECT_EQ(static_cast<const RecMeshGx*>(v->m_line_mesh.Obj())->edges.size(), 2u);
    EXPECT_EQ(v->m_lines.m_count, 0);
    EXPECT_EQ(scene.targets.back(), v->m_target.Obj());
    // Drawing returns to the window afterwards.
    RecDrawGx& list = *DrawListOf(*m_root);
    EXPECT_EQ(list.targets.back(), nullptr);

    // Lines only: drawn in one frame, gone in the next.
    v->m_scene_mesh->ResetTriangles();
    AddLine(*v);
    v->Dirty();
    m_window->Frame();
    ASSERT_EQ(scene.screens.size(), 2u);
    EXPECT_TRUE(Has(scene.screens[1].entries, v->m_line_mesh.Obj()));
    v->Dirty();
    m_window->Frame();
    EXPECT_EQ(scene.screens.size(), 2u);
    // Three frames gave three clears but two screens: the third had neither mesh nor line left and
    // just cleared the target.
    EXPECT_EQ(scene.clears.size(), 3u);
}

// A label the list cannot take is dropped once (the container deletes it).
TEST_F(UiViewports, ALabelTheListCannotTakeIsDeletedOnce)
{
    // The failure falls on each allocation of a first label in turn, its list's block among them.
    for (int k = 0; k < 4; ++k) {
        UiViewport* v = MakeViewport(120, 120);
        // With k = 0 the first allocation fails, with k = 1 the second, and so on; -1 switches the
        // failures off again.
        SetAllocFailAfter(k);
        v->AddText(5, 10, "Hi");
        SetAllocFailAfter(-1);
        // The list has to stay usable after the failure, so the same label is added once more with
        // memory available.
        v->AddText(5, 10, "Hi");
    }
    // Nothing is expected by value here. The test holds when the failed labels were deleted once
    // and this frame draws the last viewport.
    m_window->Frame();
}

TEST_F(UiViewports, LabelsAreDrawnOverFaintBlackWithoutACamera)
{
    UiViewport* v = MakeViewport(120, 120);
    AddLine(*v);
    v->AddText(5, 10, "Hi");
    m_window->Frame();
    RecDrawGx& scene = Scene();
    // The line fills the first screen, seen through the camera. The labels get a second one
    // without a camera, so their positions are plain pixels.
    ASSERT_EQ(scene.screens.size(), 2u);
    EXPECT_EQ(scene.screens[1].camera, nullptr);
    // The background has to come before the text, or it would darken the letters.
    ASSERT_EQ(scene.screens[1].entries.size(), 2u);
    EXPECT_EQ(scene.screens[1].entries[0].mesh, v->m_text_background_mesh.Obj());
    EXPECT_EQ(scene.screens[1].entries[1].mesh, v->m_text_mesh.Obj());
    const RecMeshGx& back = *static_cast<const RecMeshGx*>(v->m_text_background_mesh.Obj());
    ASSERT_EQ(back.flat.size(), 6u);
    int w = 0, h = 0;
    m_root->m_font_normal->GetTextExtent("Hi", &w, &h, -1);
    EXPECT_EQ(back.flat[0].color, 0x33000000u);
    EXPECT_EQ(back.flat[0].x, 5.0f);
    EXPECT_EQ(back.flat[0].y, 10.0f);
    // Vertex 2 is the corner opposite vertex 0, so the pair gives the whole rectangle: it starts
    // at (5, 10) and has the measured extent of "Hi".
    EXPECT_EQ(back.flat[2].x, float(5 + w));
    EXPECT_EQ(back.flat[2].y, float(10 + h));
    const RecMeshGx& text = *static_cast<const RecMeshGx*>(v->m_text_mesh.Obj());
    ASSERT_FALSE(text.textured.empty());
    EXPECT_EQ(text.textured[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(text.m_material, m_root->m_font_normal->m_material.Obj());
}

TEST_F(UiViewports, TheFrameSitsOnePixelInside)
{
    UiViewport* v = MakeViewport(120, 100);
    v->m_framed = true;
    m_window->Frame();
    const RecMeshGx& frame = *static_cast<const RecMeshGx*>(v->m_white_frame_mesh.Obj());
    // Four edges with two ends each.
    ASSERT_EQ(frame.edges.size(), 8u);
    // The bounds start inside out, so the first vertex sets all four of them.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const s_GxVert_PosCol& p : frame.edges) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
        EXPECT_EQ(p.color, 0xFFFFFFFFu);
    }
    EXPECT_EQ(x0, 1.0f);
    EXPECT_EQ(y0, 1.0f);
    // 120 - 1 across and 100 - 1 down; on the box edge itself the line could fall to the clip.
    EXPECT_EQ(x1, 119.0f);
    EXPECT_EQ(y1, 99.0f);
    EXPECT_TRUE(Has(DrawListOf(*m_root)->screens.back().entries, v->m_white_frame_mesh.Obj()));
    v->m_framed = false;
    // m_framed is a plain field and tells nobody of a change, so the refresh has to be asked for.
    v->Dirty();
    m_window->Frame();
    EXPECT_TRUE(frame.edges.empty());
}

TEST_F(UiViewports, TheRefreshScriptRunsOnlyWithLinks)
{
    UiViewport* v = MakeViewport(120, 120);
    // Any message the recorder can count would do; what matters is whether it arrives.
    v->RefreshMeshScript()->Copy(ScriptCell(UiBox_SplitTo2_Msg()));
    m_window->Frame();  // no link: nothing to tell
    TestRecorder owner;
    v->TagValueAt(UiViewport::kRefreshMeshScript)->LinksM().Add(owner);
    // The first frame left the viewport clean, and the script runs as part of a refresh, so
    // without this the new link would not be used.
    v->Dirty();
    m_window->Frame();
    EXPECT_EQ(owner.Count(UiBox_SplitTo2_Msg::kShortKey), 1);
    m_window->Frame();  // clean: no refresh
    EXPECT_EQ(owner.Count(UiBox_SplitTo2_Msg::kShortKey), 1);
}

// Without a backend (the LightWave build) every Gx resource but the material is missing.
TEST(UiWidgetsWithoutBackend, BuildRefreshAndDrawNothing)
{
    // This is a plain TEST, not one of the fixture's, so it also requires that earlier fixtures
    // took their backend away again.
    ASSERT_EQ(GxBackend(), nullptr);
    UiRoot root;
    UiViewport* v = new UiViewport();
    UiButton* b = new UiButton("OK", e_UiBoxSize(e_UiBoxSize::Fill), UiButton::Flat, 2, 2);
    UiText* t = new UiText("Text", e_UiBoxSize(e_UiBoxSize::Fill), 0, 2, true);
    root.ConnectAdd(v);
    root.ConnectAdd(b);
    root.ConnectAdd(t);
    // There is no window to give the root a size or to run frames, so the box is set and Refresh
    // and Draw are called by hand.
    root.SetBox(Rect(0, 0, 120, 120));
    v->m_lines.Add(s_GxVert_PosCol{0, 0, 0, 0});
    v->m_lines.Add(s_GxVert_PosCol{1, 1, 0, 0});
    v->AddText(1, 1, "label");
    v->m_framed = true;
    b->SetSymbol(UiButton::Symbol_ArrowDown);
    t->SetWordWrapEnabled(true);
    root.Refresh();
    root.Draw();
    // The widgets are also drawn one by one, so that each Draw meets its missing meshes even if
    // the root's Draw would pass a widget by.
    v->Draw();
    b->Draw();
    t->Draw();
    EXPECT_EQ(v->m_target.Obj(), nullptr);
    EXPECT_EQ(b->m_back_mesh.Obj(), nullptr);
    EXPECT_EQ(t->m_text_mesh.Obj(), nullptr);
    EXPECT_NE(v->m_image_material.Obj(), nullptr);
}
