// MaxControl: the 3ds Max build's host control layer, the base of every shared control kind: the
// parameter id, the rollout dialog, the edited object's parameter block (not owned) and the
// layout numbers, with the seven host operations the kinds override (empty here). Header-only:
// the kinds derive from it in modules below the adapter.
#pragma once

#include <cstdint>

#include "core/gx/panel/ObjPanel.h"

class IParamBlock2;
class ParamBlockDesc2;
struct HWND__;
struct tagRECT;

class MaxControl : public ObjPanelControl {
    KALDO_CELL_KEYS(MaxControl, ObjPanelControl)
public:
    using Window = HWND__*;
    using TimeValue = int;

    MaxControl() = default;
    MaxControl(int id, const TagPath& path, const char* label, const ConditionWrapper& condition)
        : ObjPanelControl(path, condition), m_param_id(id)
    {
        SetItemId(id);
        SetLabel(label);
    }

    // The path evaluated from the root; a reached tag is bound through IniExTag.
    void IniTags(HCell& root) override { IniPathTag(root); }

    // ---- the host operations ----
    virtual void CreateWindowControls(Window, const tagRECT*, int&) {}
    virtual void AddParamToDesc(ParamBlockDesc2*, int) {}
    virtual void SetParamBlock(IParamBlock2* block) { m_param_block = block; }
    virtual void SetDialogWindow(Window dialog) { m_dialog = dialog; }
    virtual bool ImportFromDialog(TimeValue, int, Window) { return false; }
    virtual void ImportFromParamBlock(TimeValue) {}
    virtual int ParamCount() const { return 1; }

    std::int32_t ParamId() const { return m_param_id; }
    IParamBlock2* ParamBlock() const { return m_param_block; }
    Window DialogWindow() const { return m_dialog; }

    static Cell* Create() { return nullptr; }

protected:
    std::int32_t m_param_id = 0;
    Window m_dialog = nullptr;
    IParamBlock2* m_param_block = nullptr;
    int m_margin = 2;
    int m_row_height = 20;
    int m_spinner_width = 10;
};
