// Two leaf widgets that draw one rectangle over their box: UiImage shows a picture loaded once,
// when it is made, from the file in "ImagePath"; UiPanel fills its box with the panel colour
// and lays out children like any box.
#pragma once

#include "core/gx/MaterialGx.h"
#include "core/gx/TextureGx.h"
#include "core/gx/UiBox.h"

class UiImage : public UiBox {
    KALDO_CELL_KEYS(UiImage, UiBox)
public:
    enum : int { kImagePath = UiBox::kTagCount, kImageTagCount };

    UiImage();
    UiImage(const char* path, const e_UiBoxSize& size);
    ~UiImage() override;

    void Refresh() override;
    void Draw() override;
    void AllocTags() override;
    void DefaultTags() override;

    static HCell* Create() { return new UiImage(); }

    void Alloc();
    const char* ImagePath() const;

    SObject<MeshGx> m_mesh;
    SObject<TextureGx> m_texture;
    SObject<MaterialGx> m_material;
};

class UiPanel : public UiBox {
    KALDO_CELL_KEYS(UiPanel, UiBox)
public:
    UiPanel();
    UiPanel(int32_t layout, const e_UiBoxSize& size);
    ~UiPanel() override;

    void Refresh() override;
    void Draw() override;

    static HCell* Create() { return new UiPanel(); }

    void Alloc();

    SObject<MeshGx> m_mesh;
};
