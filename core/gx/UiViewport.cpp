// UiViewport: the small 3D view widget, rendered into a target the size of its box.
#include "core/gx/UiViewport.h"

#include "core/cell/requests/ScriptCell.h"
#include "core/gx/UiHelpers.h"
#include "core/gx/UiOptions.h"
#include "core/gx/UiRoot.h"

namespace {
SSlave<RenderTargetGx> HandleOf(RenderTargetGx* target)
{
    SSlave<RenderTargetGx> handle;
    handle = target;
    return handle;
}

template <class V>
void Quad(V* out, float x0, float y0, float x1, float y1, const V& proto)
{
    const float pts[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 6; ++i) {
        out[i] = proto;
        out[i].x = pts[i][0];
        out[i].y = pts[i][1];
        out[i].z = 0.0f;
    }
}
}  // namespace

UiViewport::UiViewport()
{
    AllocTags();
    m_background_mesh.SetObj(MeshGx::MakeNew());
    m_image_mesh.SetObj(MeshGx::MakeNew());
    m_image_material.SetObj(MaterialGx::MakeNew());
    m_white_frame_mesh.SetObj(MeshGx::MakeNew());
    m_text_mesh.SetObj(MeshGx::MakeNew());
    m_text_background_mesh.SetObj(MeshGx::MakeNew());
    m_line_mesh.SetObj(MeshGx::MakeNew());
    m_scene_mesh.SetObj(MeshGx::MakeNew());
    m_camera.SetObj(CameraGx::MakeNew());
    m_target_viewport.SetObj(ViewportGx::MakeNew());
    m_target.SetObj(RenderTargetGx::MakeNew());
    if (m_camera)
        m_camera->SetOrthoLookAt(Vec3<float>(1.0f, 1.0f, 0.5f), Vec3<float>(0.0f, 0.0f, 0.0f),
                                 Vec3<float>(0.0f, 1.0f, 0.0f), 0.1f, 50.0f, 1.0f, 1.0f);
}

UiViewport::~UiViewport()
{
    m_scene_mesh.ResetObj();
    m_texts.ResetMem();
    m_lines.ReAlloc(0);
    m_target.ResetObj();
    m_camera.ResetObj();
    m_target_viewport.ResetObj();
    m_line_mesh.ResetObj();
    m_text_background_mesh.ResetObj();
    m_text_mesh.ResetObj();
    m_white_frame_mesh.ResetObj();
    m_image_material.ResetObj();
    m_image_mesh.ResetObj();
    m_background_mesh.ResetObj();
}

void UiViewport::AllocTags()
{
    if (TagCount() >= kViewportTagCount) return;
    if (TagCount() < UiBox::kTagCount) UiBox::AllocTags();
    AddValueTag("RefreshMesh_Script", new ScriptCell());
}

// A script is no hierarchical cell: only the box's defaults remain.
void UiViewport::DefaultTags() { UiBox::DefaultTags(); }

ScriptCell* UiViewport::RefreshMeshScript() const { return TagCell<ScriptCell>(kRefreshMeshScript); }

void UiViewport::AddText(double x, double y, const char* text)
{
    s_TextData* t = new (std::nothrow) s_TextData();
    if (!t) return;
    t->x = x;
    t->y = y;
    t->text.SetString(text ? text : "");
    // A list that cannot grow deletes the record itself.
    m_texts.Move(t, 4);
}

void UiViewport::Refresh()
{
    if (!IsDirty()) return;
    UiRoot* root = RootDefer();
    MaterialGx* white = root ? root->m_white_material.Obj() : nullptr;
    const FltBox2* b = BoxC();
    // A box that was never laid out has no size to render at.
    if (b && b->IsValid()) {
        const float x0 = b->min.x, y0 = b->min.y, x1 = b->max.x, y1 = b->max.y;
        if (m_background_mesh) {
            s_GxVert_PosCol quad[6];
            Quad(quad, x0, y0, x1, y1, s_GxVert_PosCol{0, 0, 0, UiStyle().palette[9].x});
            m_background_mesh->SetTriangles(quad, 6);
            m_background_mesh->m_material = white;
        }
        if (m_image_mesh) {
            s_GxVert_PosColUV quad[6];
            Quad(quad, x0, y0, x1, y1, s_GxVert_PosColUV{0, 0, 0, kWhite, 0, 0});
            const float uv[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
            for (int i = 0; i < 6; ++i) {
                quad[i].u = uv[i][0];
                quad[i].v = uv[i][1];
            }
            m_image_mesh->SetTriangles(quad, 6);
        }
        const int w = UiUtils::ToPixel(x1 - x0), h = UiUtils::ToPixel(y1 - y0);
        if (RenderTargetGx* target = m_target.Obj()) {
            if (target->IsInitialized()) {
                target->Resize(w, h);
            } else if (target->Init(w, h, true)) {
                if (m_image_material) m_image_material->m_texture = target->GetTextureM();
                if (m_image_mesh) m_image_mesh->m_material = m_image_material.Obj();
            }
        }
        if (m_target_viewport) {
            m_target_viewport->m_pos = Vec2<int>(0, 0);
            m_target_viewport->m_size = Vec2<int>(w, h);
        }
    }
    Tag* scriptTag = TagValueAt(kRefreshMeshScript);
    const ScriptCell* script = RefreshMeshScript();
    if (scriptTag && script && scriptTag->LinkCount() > 0) {
        SObject<Cell> result = script->ExeSM();
        if (result) scriptTag->Links()->ProcessAction(*result);
    }
    if (m_white_frame_mesh) {
        if (m_framed && b && b->IsValid()) {
            FltBox2 inset;
            inset.min = Vec2<float>(b->min.x + 1, b->min.y + 1);
            inset.max = Vec2<float>(b->max.x - 1, b->max.y - 1);
            inset.set = true;
            DynamicArray<s_GxVert_PosCol> edges;
            edges.ReAllocMem(8);
            AddRectToVertices(edges, inset, kWhite, 8);
            m_white_frame_mesh->SetEdges(edges.m_array, edges.m_count);
        } else {
            m_white_frame_mesh->ResetEdges();
        }
    }
    UiBox::Refresh();
}

void UiViewport::Draw()
{
    UiRoot* root = RootDefer();
    DrawGx* scene = root ? root->m_scene_draw.Obj() : nullptr;
    DrawGx* list = root ? root->m_draw_list.Obj() : nullptr;
    MeshGx* sceneMesh = m_scene_mesh.Obj();
    const bool content = (sceneMesh && (sceneMesh->HasTriangles() || sceneMesh->HasEdges())) || m_lines.m_count > 0;
    if (scene && content && m_target_viewport) {
        scene->SetTarget(HandleOf(m_target.Obj()));
        scene->ClearTarget(true, true, false);
        scene->ResetList();
        scene->EnableDepthTest(true);
        scene->m_draw_passes = DrawGx::kPassTrianglesEdges;
        if (sceneMesh) scene->AddToList(sceneMesh, 3);
        scene->EnableDepthTest(false);
        if (m_lines.m_count > 0) {
            if (m_line_mesh) {
                m_line_mesh->SetEdges(m_lines.m_array, m_lines.m_count);
                scene->AddToList(m_line_mesh.Obj(), 3);
            }
            m_lines.ReAlloc(0);
        }
        scene->DrawToScreen(*m_target_viewport, m_camera.Obj());
        FontGx* font = root->m_font_normal.Obj();
        if (m_texts.Count() > 0 && font) {
            scene->ResetList();
            font->m_vertices.ReAlloc(0);
            DynamicArray<s_GxVert_PosCol> backs;
            for (int i = 0; i < m_texts.Count(); ++i) {
                const s_TextData* t = m_texts[i];
                if (!t) continue;
                const int x = int(t->x), y = int(t->y);
                font->Draw(x, y + font->m_font_height, x + 1000, y, kWhite, t->text.Text(), FontAlign_Left,
                           FontAlign_High, 0.5f);
                int tw = 0, th = 0;
                font->GetTextExtent(t->text.Text(), &tw, &th, -1);
                s_GxVert_PosCol quad[6];
                Quad(quad, float(t->x), float(t->y), float(t->x + tw), float(t->y + th),
                     s_GxVert_PosCol{0, 0, 0, kTextBackColour});
                for (const s_GxVert_PosCol& v : quad) backs.Add(v, 6);
            }
            if (m_text_mesh) {
                if (font->m_vertices.m_count > 0)
                    m_text_mesh->SetTriangles(font->m_vertices.m_array, font->m_vertices.m_count);
                else m_text_mesh->ResetTriangles();
                m_text_mesh->m_material = font->m_material.Obj();
            }
            if (m_text_background_mesh) {
                if (backs.m_count > 0) m_text_background_mesh->SetTriangles(backs.m_array, backs.m_count);
                else m_text_background_mesh->ResetTriangles();
                m_text_background_mesh->m_material = root->m_white_material.Obj();
            }
            scene->AddToList(m_text_background_mesh.Obj(), 3);
            scene->AddToList(m_text_mesh.Obj(), 3);
            scene->DrawToScreen(*m_target_viewport, nullptr);
        }
        if (list) list->SetTarget(SSlave<RenderTargetGx>());
    } else if (scene) {
        scene->SetTarget(HandleOf(m_target.Obj()));
        scene->ClearTarget(true, true, false);
        if (list) list->SetTarget(SSlave<RenderTargetGx>());
    }
    if (list) {
        list->AddToList(m_background_mesh.Obj(), 3);
        list->AddToList(m_image_mesh.Obj(), 3);
        list->AddToList(m_white_frame_mesh.Obj(), 3);
    }
    UiBox::Draw();
}
