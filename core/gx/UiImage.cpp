// UiImage and UiPanel: the picture widget and the filled panel box.
#include "core/gx/UiImage.h"

#include "core/gx/UiOptions.h"
#include "core/gx/UiRoot.h"

// Turns a widget's box into a quad of two triangles and hands it to the root's draw list. Refresh
// rebuilds the quad while the box tag is dirty; Draw adds the mesh as it was last built, then lets
// the base draw. The picture widget has its own texture and material, made and joined in Alloc,
// while the panel has just a mesh, borrows the root's white material and takes its colour from the
// vertices.
UiImage::UiImage() { Alloc(); }

UiImage::UiImage(const char* path, const e_UiBoxSize& size) : UiBox(kUnset, size)
{
    Alloc();
    if (StringCell* s = TagCell<StringCell>(kImagePath)) s->ValueM().SetString(path ? path : "");
    if (m_texture) m_texture->CreateFromFile(path ? path : "");
}

UiImage::~UiImage()
{
    m_material.ResetObj();
    m_texture.ResetObj();
    m_mesh.ResetObj();
}

void UiImage::AllocTags()
{
    // The two tests make a repeated call harmless. The base tags must go in first, because
    // kImagePath equals UiBox::kTagCount and the path has to land at exactly that index.
    if (TagCount() < UiBox::kTagCount) UiBox::AllocTags();
    if (TagCount() == UiBox::kTagCount) AddValueTag("ImagePath", new StringCell());
}

void UiImage::DefaultTags() { UiBox::DefaultTags(); }

void UiImage::Alloc()
{
    AllocTags();
    m_mesh.SetObj(MeshGx::MakeNew());
    m_texture.SetObj(TextureGx::MakeNew());
    m_material.SetObj(MaterialGx::MakeNew());
    if (m_material) m_material->m_texture = m_texture.Obj();
}

const char* UiImage::ImagePath() const
{
    const StringCell* s = TagCell<StringCell>(kImagePath);
    return s ? s->Text() : "";
}

void UiImage::Refresh()
{
    if (!IsDirty()) return;
    const FltBox2* b = BoxC();
    Tag* boxTag = BoxTag();
    // The box tag's dirty flag is read here, ahead of UiBox::Refresh at the end, so the quad is
    // rebuilt before the base handles the change.
    if (b && boxTag && boxTag->IsDirty() && m_mesh) {
        const float x0 = b->min.x, y0 = b->min.y, x1 = b->max.x, y1 = b->max.y;
        const unsigned c = 0xFFFFFFFFu;
        // Both triangles share the diagonal from min to max; the texture runs from (0, 0) at the
        // box's min corner to (1, 1) at its max corner.
        const s_GxVert_PosColUV q[6] = {{x0, y0, 0, c, 0, 0}, {x1, y0, 0, c, 1, 0}, {x1, y1, 0, c, 1, 1},
                                        {x0, y0, 0, c, 0, 0}, {x1, y1, 0, c, 1, 1}, {x0, y1, 0, c, 0, 1}};
        m_mesh->SetTriangles(q, 6);
        m_mesh->m_material = m_material.Obj();
    }
    UiBox::Refresh();
}

void UiImage::Draw()
{
    UiRoot* root = RootDefer();
    // Without a root or a draw list the picture is skipped, but the base Draw still runs.
    if (DrawGx* list = root ? root->m_draw_list.Obj() : nullptr)
        if (m_mesh) list->AddToList(m_mesh.Obj(), 1);
    UiBox::Draw();
}

// ---------------------------------------------------------------------------------------------
// UiPanel

UiPanel::UiPanel() { Alloc(); }

UiPanel::UiPanel(int32_t layout, const e_UiBoxSize& size) : UiBox(layout, size) { Alloc(); }

UiPanel::~UiPanel() { m_mesh.ResetObj(); }

void UiPanel::Alloc() { m_mesh.SetObj(MeshGx::MakeNew()); }

void UiPanel::Refresh()
{
    if (!IsDirty()) return;
    const FltBox2* b = BoxC();
    Tag* boxTag = BoxTag();
    if (b && boxTag && boxTag->IsDirty() && m_mesh) {
        UiRoot* root = RootDefer();
        const float x0 = b->min.x, y0 = b->min.y, x1 = b->max.x, y1 = b->max.y;
        const unsigned c = UiStyle().palette[0].x;
        const s_GxVert_PosCol q[6] = {{x0, y0, 0, c}, {x1, y0, 0, c}, {x1, y1, 0, c},
                                      {x0, y0, 0, c}, {x1, y1, 0, c}, {x0, y1, 0, c}};
        m_mesh->SetTriangles(q, 6);
        // A panel outside a root gets a null material.
        m_mesh->m_material = root ? root->m_white_material.Obj() : nullptr;
    }
    UiBox::Refresh();
}

void UiPanel::Draw()
{
    UiRoot* root = RootDefer();
    if (DrawGx* list = root ? root->m_draw_list.Obj() : nullptr)
        if (m_mesh) list->AddToList(m_mesh.Obj(), 1);
    UiBox::Draw();
}
