// The element object's preview in the attribute manager: a box shape of the test's library chosen
// by its library row, the object's description giving the preview GUI, whose picture equals the
// committed one (faint outlines only) while the viewport widget's own target holds the box's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/gx/UiViewport.h"
#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/library/Shape3D.h"
#include "core/library/host/ElementObj.h"
#include "core/library/panel/PanGxControl.h"
#include "core/objects/LibOpt.h"
#include "hosts/c4d/C4dElements.h"
#include "hosts/c4d/C4dGxControl.h"
#include "hosts/c4d/C4dGxCustomGui.h"
#include "hosts/c4d/C4dLibViewControl.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/C4dWrap.h"
#include "hosts/c4d/gx/SfDrawGx.h"
#include "hosts/c4d/gx/SfResourcesGx.h"
#include "hosts/c4d/tests/BitmapPng.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "standins/c4d/C4dDescription.h"
#include "standins/c4d/C4dUserArea.h"
#include "testing/library/shapes/BoxShapes.h"

namespace {

constexpr Int32 kElementObjId = 1037414;

}  // namespace

// KALDO_C4D_WRITE_PNG_ELEMENT_PREVIEW=path writes the committed picture anew.
TEST_F(C4dPluginFixture, TheElementsPreviewShowsItsBoxShape)
{
    ASSERT_NE(g_lib.Obj(), nullptr);
    const std::string dir =
        std::string(g_lib->m_root.Text()) + "/" + libDesc[ElementObj::kElementType].folder + "/Boxes";
    std::filesystem::create_directories(dir);
    {
        C4dElements elements;
        Shape3D s(elements, LIB_ELEMENT);
        MakeBoxShape(s, Vec3<double>(1, 2, 0.5));
        ASSERT_TRUE(s.SaveFile((dir + "/crate" + libDesc[ElementObj::kElementType].ext).c_str()));
    }

    BaseObject* op = Add(kElementObjId, "element");
    C4dObject* bridge = C4dWrap::BridgeOf(op);
    ASSERT_NE(bridge, nullptr);
    bridge->InitGObj(op);
    C4dLibViewControl* row = nullptr;
    C4dGxControl* preview = nullptr;
    for (int i = 0; i < bridge->PanelM()->ChildCount(); ++i) {
        if (auto* r = dynamic_cast<C4dLibViewControl*>(bridge->PanelM()->ChildAt(i))) row = r;
        if (auto* g = dynamic_cast<C4dGxControl*>(bridge->PanelM()->ChildAt(i))) preview = g;
    }
    ASSERT_TRUE(row && preview);
    // The user picks the only folder and its only file in the attribute manager.
    ASSERT_TRUE(m_host.SetParameterByUser(op, row->ItemId(), GeData(Int32(0))));
    row->ViewP()->Refresh();
    ASSERT_TRUE(m_host.SetParameterByUser(op, row->ItemId() + 1, GeData(Int32(0))));
    row->ViewP()->Refresh();
    ASSERT_STREQ(row->ViewP()->OptP()->FileName(), "crate.s3d");

    // The object selected under the main tool, as the attribute manager shows it.
    doc->SetActiveObject(op, SELECTION_NEW);
    doc->SetAction(C4dObject::kMainToolId);
    Description description;
    Int32 flags = 0;
    ASSERT_TRUE(bridge->GetDDescription(op, &description, flags));
    int previews = 0;
    for (const auto& p : description.Parameters()) previews += p.id[0].dtype == 1035305;
    ASSERT_EQ(previews, 1);
    DescriptionGuis guis;
    guis.Make(description);
    ASSERT_FALSE(guis.Guis().empty());
    C4dGxCustomGui* gui = nullptr;
    for (const DescriptionGuis::Made& m : guis.Guis())
        if (auto* g = dynamic_cast<C4dGxCustomGui*>(m.gui)) gui = g;
    ASSERT_NE(gui, nullptr) << "the preview's parameter (data type 1035305) makes the registered GUI";
    ASSERT_EQ(gui->Control(), preview);
    C4dGxUserArea& ua = gui->UserArea();
    ua.HostDraw(0, 0, 119, 119);
    const BaseBitmap& b = *ua.Bitmap();
    ASSERT_TRUE(b.WritePng("element_preview.png"));
    if (const char* out = std::getenv("KALDO_C4D_WRITE_PNG_ELEMENT_PREVIEW")) {
        ASSERT_TRUE(b.WritePng(out));
    }

    // Faint grey outlines only, along the border where the one view's box meets the window's
    // (0x0FFFFFFF over black gives 14 a channel, 28 where two pass); the view's own picture
    // reaches the window only as a textured quad.
    int grey14 = 0, grey28 = 0, other = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            UInt16 r = 0, g = 0, bl = 0;
            b.GetPixel(x, y, &r, &g, &bl);
            const bool border = x == 0 || y == 0 || x == 119 || y == 119;
            if (r != g || g != bl || (!border && r != 0)) ++other;
            else if (r == 14) ++grey14;
            else if (r == 28) ++grey28;
        }
    EXPECT_EQ(grey14, 0);
    EXPECT_GT(grey28, 470);
    EXPECT_EQ(other, 0);

    EXPECT_EQ(PixelsDifferingFromPng(b, KALDO_C4D_SOURCE_DIR "/tests/data/element_preview.png"), 0u);

    // The viewport widget's target: exactly the box's edges through the widget's camera.
    ASSERT_EQ(preview->ViewCount(), 1);
    UiViewport* view = preview->ViewC(0)->m_viewport.Obj();
    ASSERT_NE(view, nullptr);
    const auto* target = dynamic_cast<const SfRenderTargetGx*>(view->m_target.Obj());
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->Texture(), nullptr);
    const int w = target->m_width, h = target->m_height;
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    const auto& scene = static_cast<const SfMeshGx&>(*view->m_scene_mesh);
    // Each face gives its four sides: the 12 edges twice.
    ASSERT_EQ(scene.m_edge_pc.Count(), 48);
    const float half = float(std::min(w, h) - 1) / 2, cx = float(w - 1) / 2, cy = float(h - 1) / 2;
    std::vector<unsigned> edges(std::size_t(w) * std::size_t(h), 0u);
    for (int i = 0; i < 48; i += 2) {
        Vec4<float> ends[2];
        unsigned colour = 0;
        for (int k = 0; k < 2; ++k) {
            const s_GxVert_PosCol& v = scene.m_edge_pc[i + k];
            const Vec3<float> c = view->m_camera->WorldToScreen(Vec3<float>(v.x, v.y, v.z));
            ends[k] = Vec4<float>(c.x * half + cx, c.y * half + cy, 0, 1);
            colour = v.color;
        }
        SfRasterizeLine(edges.data(), w, h, ends[0], ends[1], colour);
    }
    std::size_t lit = 0;
    for (unsigned p : edges) lit += p != 0;
    EXPECT_GT(lit, 60u);
    EXPECT_TRUE(std::equal(edges.begin(), edges.end(), target->Texture()->Pixels()));
}
