// BuildGxTestFrame, RunGxFrame: the toolkit frame of the backend tests.
#include "testing/gx/GxFrame.h"

#include "core/gx/DrawGx.h"

// Builds a fixed widget tree under a window and drives one frame of it into a caller's target. The
// root joins the window before its children join the root, and ProcessIni runs last, when boxes,
// view and cube edges are all in place.
GxTestFrame BuildGxTestFrame(WndGx& window, unsigned colour)
{
    GxTestFrame f;
    f.root = new UiRoot();
    window.ConnectAdd(f.root);
    f.root->SetChildLayoutType(UiBox::kHorizontal);
    f.first = new UiBox();
    f.second = new UiBox();
    f.view = new UiViewport();
    f.root->ConnectAdd(f.first);
    f.root->ConnectAdd(f.second);
    f.root->ConnectAdd(f.view);
    static const float c[8][3] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                                  {-0.5f, 0.5f, -0.5f},  {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                                  {0.5f, 0.5f, 0.5f},    {-0.5f, 0.5f, 0.5f}};
    // Corner pairs: four edges of the z = -0.5 face, four of the z = 0.5 face, then four joining
    // them.
    static const int e[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                 {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    s_GxVert_PosCol v[24];
    for (int i = 0; i < 12; ++i)
        for (int k = 0; k < 2; ++k) {
            const float* p = c[e[i][k]];
            // Edge i fills vertices 2i and 2i + 1: i = 4, k = 1 puts corner 5 into v[9].
            v[2 * i + k] = s_GxVert_PosCol{p[0], p[1], p[2], colour};
        }
    if (f.view->m_scene_mesh) f.view->m_scene_mesh->SetEdges(v, 24);
    window.ProcessIni();
    return f;
}

bool RunGxFrame(WndGx& window, RenderTargetGx& target)
{
    UiRoot* root = window.UiRootM();
    DrawGx* list = root ? root->m_draw_list.Obj() : nullptr;
    // Refused before the target or the window is touched.
    if (!list) return false;
    SSlave<RenderTargetGx> handle;
    handle = &target;
    list->SetDefaultTarget(handle);
    window.Frame();
    window.Draw();
    return true;
}
