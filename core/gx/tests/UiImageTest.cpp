#include "core/gx/GxClasses.h"
#include "core/gx/UiImage.h"

#include "GxFixtures.h"
#include "WidgetTestCells.h"

#include <memory>
#include <string>

class UiImages : public GxTest {};

TEST_F(UiImages, TheQuadCoversTheBoxWithUVsAlongXAndY)
{
    UiImage image("pictures/logo.png", e_UiBoxSize(e_UiBoxSize::Fill));
    EXPECT_STREQ(image.ImagePath(), "pictures/logo.png");
    EXPECT_EQ(static_cast<RecTextureGx*>(image.m_texture.Obj())->file, "pictures/logo.png");
    EXPECT_EQ(image.m_material->m_texture, image.m_texture.Obj());
    image.SetBox(Rect(10, 20, 110, 70));
    image.Refresh();
    const RecMeshGx* mesh = static_cast<const RecMeshGx*>(image.m_mesh.Obj());
    ASSERT_EQ(mesh->textured.size(), 6u);
    const float expect[6][4] = {{10, 20, 0, 0}, {110, 20, 1, 0}, {110, 70, 1, 1},
                                {10, 20, 0, 0}, {110, 70, 1, 1}, {10, 70, 0, 1}};
    for (int i = 0; i < 6; ++i) {
        const s_GxVert_PosColUV& v = mesh->textured[size_t(i)];
        EXPECT_FLOAT_EQ(v.x, expect[i][0]);
        EXPECT_FLOAT_EQ(v.y, expect[i][1]);
        EXPECT_FLOAT_EQ(v.u, expect[i][2]);
        EXPECT_FLOAT_EQ(v.v, expect[i][3]);
        EXPECT_EQ(v.color, 0xFFFFFFFFu);
    }
    EXPECT_EQ(mesh->m_material, image.m_material.Obj());
}

TEST_F(UiImages, ARegistryImageHasNoPath)
{
    std::unique_ptr<Cell> made(Cell::CreateByKey(UiImage::kShortKey));
    const UiImage* image = dynamic_cast<const UiImage*>(made.get());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->TagCount(), 6);
    EXPECT_STREQ(image->ImagePath(), "");
    EXPECT_EQ(static_cast<RecTextureGx*>(image->m_texture.Obj())->file, "");
}

TEST_F(UiImages, APanelKeepsItsMeshWhenOnlyAChildIsDirty)
{
    RecWndGx* window = MakeWindow(100, 50);
    UiPanel* panel = new UiPanel(UiBox::kVertical, e_UiBoxSize(e_UiBoxSize::Fill));
    window->UiRootM()->ConnectAdd(panel);
    UiBox* child = new UiBox();
    panel->ConnectAdd(child);
    window->Frame();
    RecMeshGx* mesh = static_cast<RecMeshGx*>(panel->m_mesh.Obj());
    ASSERT_EQ(mesh->flat.size(), 6u);
    EXPECT_EQ(mesh->flat[0].color, 0xFF031622u);
    mesh->flat.clear();
    child->Dirty();
    window->Frame();
    EXPECT_TRUE(mesh->flat.empty());  // not rebuilt
    EXPECT_FALSE(child->IsDirty());
}
