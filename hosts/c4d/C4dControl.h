// The Cinema 4D build's host control layer, the base of every shared control kind: the item id
// and the id of the description group that holds it (kTopGroup at top level). Its host
// operations do nothing yet. Header-only: the kinds derive from it in modules below the adapter.
#pragma once

#include "core/gx/panel/ObjPanel.h"

class C4dControl : public ObjPanelControl {
    KALDO_CELL_KEYS(C4dControl, ObjPanelControl)
public:
    // The description group of the panel's top level.
    static constexpr int kTopGroup = 802;

    C4dControl() = default;
    C4dControl(int id, const TagPath& path, const char* label, const ConditionWrapper& condition)
        : ObjPanelControl(path, condition)
    {
        SetItemId(id);
        SetLabel(label);
    }

    int ParentId() const { return m_parent_id; }

    void Copy(const Cell&) override {}
    void IniTags(HCell&) override {}
    void ProcessPanelEvent(ObjPanelEvent&) override {}
    void Refresh() override {}
    void RefreshEnable() override {}
    void RefreshHiddenData() override {}

    static Cell* Create() { return nullptr; }

protected:
    int m_parent_id = kTopGroup;
};
