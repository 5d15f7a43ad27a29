// The value rows of a 3ds Max rollout: each shared kind with its Win32 windows, its parameter in
// the block's description and its value carried between cell, windows and block.
//
//   MaxDblControl      caption, CustEdit, spinner; TYPE_FLOAT (units shown as the row says)
//   MaxIntControl      caption when not empty, CustEdit, spinner; TYPE_INT
//   MaxBoolControl     a check box on a BoolCell or an IntCell; TYPE_BOOL
//   MaxStringControl   caption and CustEdit on a StringCell or a PathCell; TYPE_STRING
//   MaxComboControl    caption and a drop-down list; an integer combo parameter
//   MaxEnumControl     caption and one check button per item; a radio parameter for 2 to 8 items
//   MaxIntVec2Control  group box, two edits and spinners; two TYPE_INT parameters
//   MaxDblVec3Control  group box, three edits and spinners; TYPE_POINT3
//   MaxDblVec4Control  group box, four edits and spinners; TYPE_POINT4
#pragma once

#include "core/gx/panel/PanDblVec3Control.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/gx/panel/PanIntControl.h"

#define KALDO_MAX_VALUE_OPS                                                         \
    void Refresh() override;                                                        \
    void RefreshEnable() override;                                                  \
    void CreateWindowControls(Window dialog, const tagRECT* rect, int& y) override; \
    void AddParamToDesc(ParamBlockDesc2* desc, int mapId) override;                 \
    bool ImportFromDialog(TimeValue t, int id, Window dialog) override;             \
    void ImportFromParamBlock(TimeValue t) override;                                \
    int WindowIdCount() const override;

class MaxDblControl : public PanDblControl {
    KALDO_CELL_KEYS(MaxDblControl, PanDblControl)
public:
    using PanDblControl::PanDblControl;
    KALDO_MAX_VALUE_OPS
    // The value, limits and step as the panel shows them.
    double PanelValue() { return TransformToPanelVar(ValueFromData(), m_unit); }
    double PanelMin() const { return TransformToPanelConst(m_min, m_unit); }
    double PanelMax() const { return TransformToPanelConst(m_max, m_unit); }
    double PanelStep() const { return TransformToPanelConst(m_step, m_unit); }
    static Cell* Create() { return new MaxDblControl(); }

private:
    // A spinner or block value into the cell: snapped, in cell units, within the limits (NaN: none).
    void StoreFromPanel(float v);
};

class MaxIntControl : public PanIntControl {
    KALDO_CELL_KEYS(MaxIntControl, PanIntControl)
public:
    using PanIntControl::PanIntControl;
    KALDO_MAX_VALUE_OPS
    static Cell* Create() { return new MaxIntControl(); }
};

class MaxBoolControl : public PanBoolControl {
    KALDO_CELL_KEYS(MaxBoolControl, PanBoolControl)
public:
    using PanBoolControl::PanBoolControl;
    KALDO_MAX_VALUE_OPS
    // The tag's state: a BoolCell's value or an IntCell's other than 0.
    bool State() const;
    static Cell* Create() { return new MaxBoolControl(); }
};

class MaxStringControl : public PanStringControl {
    KALDO_CELL_KEYS(MaxStringControl, PanStringControl)
public:
    using PanStringControl::PanStringControl;
    ~MaxStringControl() override { ReleaseTags(); }
    KALDO_MAX_VALUE_OPS
    // A StringCell's text, a PathCell's path (owned by the cell); null otherwise.
    const char* TagText() const;
    static Cell* Create() { return new MaxStringControl(); }
};

class MaxComboControl : public PanComboControl {
    KALDO_CELL_KEYS(MaxComboControl, PanComboControl)
public:
    using PanComboControl::PanComboControl;
    KALDO_MAX_VALUE_OPS
    static Cell* Create() { return new MaxComboControl(); }

private:
    void FillList(Window list);
};

class MaxEnumControl : public PanEnumControl {
    KALDO_CELL_KEYS(MaxEnumControl, PanEnumControl)
public:
    using PanEnumControl::PanEnumControl;
    KALDO_MAX_VALUE_OPS
    // How many columns the buttons take in width W for a widest text.
    static int Columns(int items, int width, int margin, int widest);
    static Cell* Create() { return new MaxEnumControl(); }

private:
    void ShowChecks();
};

class MaxIntVec2Control : public PanIntVec2Control {
    KALDO_CELL_KEYS(MaxIntVec2Control, PanIntVec2Control)
public:
    using PanIntVec2Control::PanIntVec2Control;
    KALDO_MAX_VALUE_OPS
    int ParamCount() const override { return 2; }
    static Cell* Create() { return new MaxIntVec2Control(); }
};

class MaxDblVec3Control : public PanDblVec3Control {
    KALDO_CELL_KEYS(MaxDblVec3Control, PanDblVec3Control)
public:
    using PanDblVec3Control::PanDblVec3Control;
    KALDO_MAX_VALUE_OPS
    static Cell* Create() { return new MaxDblVec3Control(); }
};

class MaxDblVec4Control : public PanDblVec4Control {
    KALDO_CELL_KEYS(MaxDblVec4Control, PanDblVec4Control)
public:
    using PanDblVec4Control::PanDblVec4Control;
    KALDO_MAX_VALUE_OPS
    static Cell* Create() { return new MaxDblVec4Control(); }
};

#undef KALDO_MAX_VALUE_OPS
