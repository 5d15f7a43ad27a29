// The combo and enumeration widgets. UiCombo is a passive caption box in one of four colour
// states that takes no input. UiEnum shows an enumeration cell elsewhere in the tree as a row of
// buttons, one per item: the current value's button shows pressed, pressing one sets the value,
// and a script may hide items. Item texts are not tags: they are never stored.
#pragma once

#include "core/cell/values/EnumCells.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicString.h"
#include "core/gx/UiBox.h"

#include <type_traits>

class ExTag;
class ScriptCell;

class UiCombo : public UiBox {
    KALDO_CELL_KEYS(UiCombo, UiBox)
public:
    enum : int { kTitle = UiBox::kTagCount, kTitleAlignX, kTitleAlignY, kState, kComboTagCount };

    UiCombo();
    UiCombo(const char* title, const e_UiBoxSize& size, int32_t alignX, int32_t alignY);
    ~UiCombo() override;

    void Refresh() override;
    void AllocTags() override;
    void DefaultTags() override;
    void RefreshMinSize() override;
    void Draw() override;
    bool ProcessWndEvent(const WndEvent& e) override;

    static HCell* Create() { return new UiCombo(); }

    void Alloc(const char* title, int32_t alignX, int32_t alignY);
    int32_t State() const;
    void SetState(int32_t state);
    // The colour pair of the state (background, title).
    Vec2<unsigned> StateColours() const;

    SObject<MeshGx> m_background_mesh;
    SObject<MeshGx> m_text_mesh;
};

class UiEnum : public UiBox {
    KALDO_CELL_KEYS(UiEnum, UiBox)
public:
    enum : int { kItemIsVisibleScript = UiBox::kTagCount, kExEnum, kEnumTagCount };

    UiEnum();
    // The item texts follow the unused integer, each a C text.
    template <class... Items>
    requires(std::is_convertible_v<Items, const char*>&&...)
        UiEnum(const e_UiBoxSize& size, Tag& enumTag, int, Items... items)
        : UiBox(kHorizontal, size)
    {
        AllocTags();
        SetExEnum(enumTag);
        (AddItem(items), ...);
    }
    ~UiEnum() override;

    void Refresh() override;
    SSlave<Cell> Processing(const Cell& action) override;
    bool IsProcess(unsigned long long actionKey) const override;
    void AllocTags() override;
    void DefaultTags() override;
    void RefreshMinSize() override;

    static HCell* Create() { return new UiEnum(); }

    void AddItem(const char* text);
    int ItemCount() const { return m_items.Count(); }
    const char* Item(int i) const;
    void SetExEnum(Tag& enumTag);
    ExTag* ExEnum() const;
    ScriptCell* VisibleScript() const;
    void ProcessUiButtonSetBool(int index);
    bool UiButtonGetState(int index) const;
    bool UiButtonGetVisibility(int index) const;

    Container<DynamicString<char>> m_items;

private:
    EnumICell* Linked() const;
    void RebuildButtons();
};
