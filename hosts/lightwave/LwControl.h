// The LightWave build's host control layer, the base of every shared control kind. The build
// shows parameters in the classic tools' own forms: copying, refreshing and panel events do
// nothing here. Header-only: the kinds derive from it in modules below the adapter.
#pragma once

#include "core/gx/panel/ObjPanel.h"

class LwControl : public ObjPanelControl {
    KALDO_CELL_KEYS(LwControl, ObjPanelControl)
public:
    LwControl() = default;
    LwControl(int id, const TagPath& path, const char* label, const ConditionWrapper& condition)
        : ObjPanelControl(path, condition)
    {
        SetItemId(id);
        SetLabel(label);
    }

    void Copy(const Cell&) override {}
    void Refresh() override {}
    void ProcessPanelEvent(ObjPanelEvent&) override {}

    // The path evaluated from the root; a reached tag is bound through IniExTag.
    void IniTags(HCell& root) override { IniPathTag(root); }

    static Cell* Create() { return nullptr; }
};
