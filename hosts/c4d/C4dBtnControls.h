// The rows of the Cinema 4D build that carry no value of their own, each as one host description
// parameter or, once the row has a dialog, as gadgets of it. None takes a stable id: the button's
// binding never reaches IniExTag and the other two have no path.
//
//   C4dBtnControl         a push button (8); a press has the target process a fresh command of
//                         the script; disabled and deaf without a target; writes no container
//   C4dSeparatorControl   a separator line (11), described also when one other id is asked for
//   C4dStaticTextControl  a line of text (12), the row's label
#pragma once

#include "core/gx/panel/PanGroupControl.h"
#include "hosts/c4d/C4dControl.h"

class C4dBtnControl : public PanBtnControl {
    KALDO_CELL_KEYS(C4dBtnControl, PanBtnControl)
public:
    // Gadget flags of the dialog: the empty text before the button, the button.
    static constexpr int kSpacerFlags = 8, kButtonFlags = 56;

    C4dBtnControl() = default;
    C4dBtnControl(int id, const TagPath& target, const ScriptCell& script, const char* label,
                  const ConditionWrapper& condition)
        : PanBtnControl(id, target, script, label, condition)
    {
    }

    void RefreshEnable() override;
    void CreateC4DWindowControl(BaseList2D* node, const DescID* single, Description* description) override;
    void CreateDialogControl() override;
    // Press: the container and the id are not read.
    void AcceptInPanel(const BaseContainer*, int) override { Press(); }
    void ExportToPanel(BaseContainer*) override {}

    static Cell* Create() { return new C4dBtnControl(); }
};

class C4dSeparatorControl : public PanSeparatorControl {
    KALDO_CELL_KEYS(C4dSeparatorControl, PanSeparatorControl)
public:
    static constexpr int kSeparatorFlags = 56;

    C4dSeparatorControl() : PanSeparatorControl(-1) {}

    // Always, whatever single id the host asks for.
    void CreateC4DWindowControl(BaseList2D* node, const DescID* single, Description* description) override;
    // Two horizontal separators.
    void CreateDialogControl() override;

    static Cell* Create() { return new C4dSeparatorControl(); }
};

class C4dStaticTextControl : public PanStaticTextControl {
    KALDO_CELL_KEYS(C4dStaticTextControl, PanStaticTextControl)
public:
    static constexpr int kTextFlags = 24;

    C4dStaticTextControl() = default;
    C4dStaticTextControl(int id, const char* text, const ConditionWrapper& condition)
        : PanStaticTextControl(id, text, condition)
    {
    }

    void RefreshEnable() override;
    void CreateC4DWindowControl(BaseList2D* node, const DescID* single, Description* description) override;
    // An empty text, then the row's text.
    void CreateDialogControl() override;
    void AcceptInPanel(const BaseContainer*, int) override {}

    static Cell* Create() { return new C4dStaticTextControl(); }
};
