// The viewport widget: a small 3D view inside a widget tree. Its owner fills the scene mesh, the
// one-shot line list, the labels and the camera, and learns when to refill them from the cells
// linked to "RefreshMesh_Script". The widget renders them into a render target the size of its
// box and draws that image as a textured quad over a plain background, with an optional frame
// 1 pixel inside the box.
#pragma once

#include "core/foundation/Container.h"
#include "core/gx/CameraGx.h"
#include "core/gx/MaterialGx.h"
#include "core/gx/RenderTargetGx.h"
#include "core/gx/UiBox.h"
#include "core/gx/ViewportGx.h"

class ScriptCell;

class UiViewport : public UiBox {
    KALDO_CELL_KEYS(UiViewport, UiBox)
public:
    enum : int { kRefreshMeshScript = UiBox::kTagCount, kViewportTagCount };
    static constexpr unsigned kTextBackColour = 0x33000000u;
    static constexpr unsigned kWhite = 0xFFFFFFFFu;

    // A label: a pixel position in the target and its text.
    struct s_TextData {
        double x = 0.0, y = 0.0;
        DynamicString<char> text;
    };

    UiViewport();
    ~UiViewport() override;

    void AllocTags() override;
    void DefaultTags() override;
    void Refresh() override;
    void Draw() override;

    static HCell* Create() { return new UiViewport(); }

    ScriptCell* RefreshMeshScript() const;
    void AddText(double x, double y, const char* text);

    SObject<MeshGx> m_background_mesh;
    SObject<MeshGx> m_image_mesh;
    SObject<MaterialGx> m_image_material;
    SObject<MeshGx> m_white_frame_mesh;
    SObject<MeshGx> m_text_mesh;
    SObject<MeshGx> m_text_background_mesh;
    SObject<MeshGx> m_line_mesh;
    SObject<ViewportGx> m_target_viewport;
    SObject<CameraGx> m_camera;
    SObject<RenderTargetGx> m_target;
    // Line vertex pairs drawn once, then emptied.
    DynamicArray<s_GxVert_PosCol> m_lines;
    bool m_framed = false;
    Container<s_TextData> m_texts;
    SObject<MeshGx> m_scene_mesh;
};
