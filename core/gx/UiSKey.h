// The short-key widget: shows a cell class by name and 64-bit class key. Its script yields the
// key to show (a U64Cell); a cell dropped on it hands its class key back through the same
// script to the script tag's links.
#pragma once

#include "core/gx/UiBox.h"

class ScriptCell;

class UiSKey : public UiBox {
    KALDO_CELL_KEYS(UiSKey, UiBox)
public:
    enum : int { kScript = UiBox::kTagCount, kSKeyTagCount };

    UiSKey();
    ~UiSKey() override;

    void Refresh() override;
    void AllocTags() override;
    void DefaultTags() override;
    void RefreshMinSize() override;
    void Draw() override;
    bool ProcessWndEvent(const WndEvent& e) override;
    bool IsDropPossible(const WndEvent& e) const override;

    static HCell* Create() { return new UiSKey(); }

    void Alloc();
    ScriptCell* Script() const;
    // The key the script yields now (0 when it yields no U64Cell).
    unsigned long long FetchKey() const;
    // "<class name> (0x<key>)", "no cell (...)" for 0, "invalid key (...)" for an unknown class.
    static DynamicString<char> KeyText(unsigned long long key);

    SObject<MeshGx> m_background_mesh;
    SObject<MeshGx> m_text_mesh;
};
