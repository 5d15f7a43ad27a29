// MaxNumPanel: the object panel of the 3ds Max build. A template panel (one per class, built at
// load) turns its rows into the class's parameter-block description: one rollout per group, the
// controls' parameters with the parameter map's ids, eight service parameters and the obsolete
// ids of the class. A working panel (ObjPanel::Create, filled by Ini from the template) lays out
// the rollouts the host opens and routes their window messages into the controls, with undo,
// node matrix and redraw.
//
//   MaxNumPanelDlgProc       the user procedure of one object rollout (host heap)
//   st_HandlePanel           the record of one utility page: window, panel, group index
//   MaxNumPanelUtilDlgProc   the dialog procedure of utility pages
//
// Window ids are handed out downwards from 23999; the cases of a switch share theirs, and the rows
// after a switch start below the lowest id any case reached.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/SObject.h"
#include "hosts/max/MaxControlWindows.h"

class ClassDesc2;
class MaxGroupControl;

class MaxNumPanel : public ObjPanel {
    KALDO_CELL_KEYS(MaxNumPanel, ObjPanel)
public:
    using Window = HWND;

    // The rollout template and its initial title; the first window id handed out, plus one.
    static constexpr int kRolloutDialog = 134;
    static constexpr int kRolloutTitle = 26;
    static constexpr int kFirstWindowId = 23999;
    static constexpr int kCategory = 4000;
    static constexpr int kDescFlags = 2;
    static constexpr int kDescFlagBits = 0x224;
    static constexpr int kDescVersion = 55100;
    static constexpr int kObsoleteFlags = 0x40000000;

    explicit MaxNumPanel(unsigned long long ownerKey = 0);
    ~MaxNumPanel() override;

    void Refresh() override;
    bool IsConnectable(unsigned long long) const override { return true; }
    // From a MaxNumPanel: its eight ids and its description, then the shared copy, then the
    // block to every row but switches.
    void Ini(ObjPanel& source) override;
    // Places the dynamic hidden-data rows in the dynamic tables.
    void IniHiddenTagsPlatf() override;
    void AddGroup(const TagPath& path, bool keepEnabled, const char* label, bool open) override;
    void AddSeparator() override;
    void AddIntControl(const TagPath& path, const IntParamCell& limits, const char* label,
                       const ConditionWrapper& condition) override;
    void AddDblControl(const TagPath& path, e_UnitType unit, const DblParamCell& limits, const char* label,
                       const ConditionWrapper& condition) override;
    void AddStringControl(const TagPath& path, const char* label, const ConditionWrapper& condition) override;
    void AddBoolControl(const TagPath& path, const char* label, const ConditionWrapper& condition) override;
    void AddEnumControl(const TagPath& path, e_EnumControlType type, const PanStrItems& items, const char* label,
                        const ConditionWrapper& condition) override;
    void AddComboControl(const TagPath& path, const PanStrItems& items, const char* label,
                         const ConditionWrapper& condition) override;
    void AddComboControl(const TagPath& path, const TagPath& items, const char* label,
                         const ConditionWrapper& condition) override;
    void AddLibViewControl(const TagPath& path, const char* label, const ConditionWrapper& condition) override;
    void AddIntVec2Control(const TagPath& path, unsigned long long key, const char* label,
                           const ConditionWrapper& condition) override;
    void AddDblVec3Control(const TagPath& path, unsigned long long key, const char* label,
                           const ConditionWrapper& condition) override;
    void AddDblVec4Control(const TagPath& path, unsigned long long key, const char* label,
                           const ConditionWrapper& condition) override;
    void AddBtnControl(const TagPath& path, const ScriptCell& script, const char* label,
                       const ConditionWrapper& condition) override;
    void AddGxControl(const TagPath& path, const char* label, const ConditionWrapper& condition) override;
    void Add2GxControl(const TagPath& main, const TagPath& a, const TagPath& b, const char* label,
                       const ConditionWrapper& ca, const ConditionWrapper& cb) override;
    void Add3GxControl(const TagPath& main, const TagPath& a, const TagPath& b, const TagPath& c, const char* label,
                       const ConditionWrapper& ca, const ConditionWrapper& cb, const ConditionWrapper& cc) override;
    void AddHiddenDataControl(const TagPath& path) override;
    void AddHiddenDataControlDyn(const TagPath& path) override;
    void AddStaticTextControl(const char* text, const ConditionWrapper& condition) override;
    void BeginHGroup() override;
    void EndHGroup() override;
    bool IsPlatfPanelActive() const override { return m_active; }
    void ForceWriteToParamMap() override { Refresh(); }

    // ---- the description (template panels) ----
    void BuildParamBlockDesc(ClassDesc2* cd);
    // The parameter type an obsolete item of the map item type is declared with (255: none).
    static int ItemTypeToParamType(int itemType);
    static bool IsTableItemType(int itemType) { return itemType >= 16 && itemType <= 28; }

    // ---- editing (working panels) ----
    // The block; handed to the rows (but switches) also when it is none.
    void SetParamBlock(IParamBlock2* block);
    void BeginEditObj(bool creating);
    void EndEditObj();
    void BeginEditUtil();
    void EndEditUtil();
    // Every row re-reads its cell from the block, the hidden rows first: where a hidden row holds
    // the cell of a visible one, the visible row's value stands.
    void ResetControls();
    // Every row's value into the block, outside the undo: a block made from the description holds
    // the description's defaults, which ResetControls would otherwise read into the cells.
    void WriteParamBlock();
    void TouchRefreshParam();
    // Nothing without a block (the matrix left as it was).
    void SetNodeMatrix(const Matrix3& transform, TimeValue t);
    void GetNodeMatrix(Matrix3& transform, TimeValue t) const;
    // Lays out the rows of the group at child index groupIndex in the rollout window.
    void LayoutGroup(int groupIndex, Window rollout);
    // The one message handler of every rollout of the panel.
    INT_PTR HandleMessage(int groupIndex, TimeValue t, Window window, UINT message, WPARAM w, LPARAM l);
    // The panel sits in a tag of a geometry object that has a host wrap.
    bool HasNode() const;
    void StoreNodeMatrix(TimeValue t);
    void ModifyAndRedraw();

    // ---- queries ----
    ParamBlockDesc2* DescP() const { return m_desc; }
    ParamBlockDesc2* DescUsedP() const { return m_desc_used; }
    IParamBlock2* ParamBlockP() const { return m_param_block; }
    bool InLayout() const { return m_in_layout; }
    int GroupCounter() const { return m_group_counter; }
    int RefreshId() const { return m_refresh_id; }
    int NodeMatrixId() const { return m_node_matrix_id; }
    int DynIdBool() const { return m_dyn_id_bool; }
    int DynIdInt() const { return m_dyn_id_int; }
    int DynIdFloat() const { return m_dyn_id_float; }
    int DynIdVec3() const { return m_dyn_id_vec3; }
    int DynIdVec4(int i) const { return i == 0 ? m_dyn_id_vec4_tab[0] : -1; }
    int DynIdString() const { return m_dyn_id_string; }

    static Cell* Create() { return new MaxNumPanel(); }

private:
    // AddToCurrentParent, the panel's row list first given room for a usual template's rows.
    ObjPanelControl* AddRow(ObjPanelControl* control);
    // Connects the control as the last child of the insertion container; the counter advances by
    // its parameters.
    void AddCounted(MaxControl* control);
    void EnsureFirstGroup();
    void AssignWindowIds(HCell& container, int& next);
    bool HandleEvent(int itemId, TimeValue t, Window window);
    void RefreshEnableRows();
    void AfterChange();
    template <class F>
    void EachRow(F&& f) const;

    IParamBlock2* m_param_block = nullptr;
    ParamBlockDesc2* m_desc = nullptr;
    ParamBlockDesc2* m_desc_used = nullptr;
    bool m_in_layout = false;
    bool m_active = false;
    int m_param_counter = 0;
    int m_group_counter = 0;
    int m_refresh_id = -1;
    int m_node_matrix_id = -1;
    int m_dyn_id_bool = -1;
    int m_dyn_id_int = -1;
    int m_dyn_id_float = -1;
    int m_dyn_id_vec3 = -1;
    int m_dyn_id_vec4_tab[1] = {-1};
    int m_dyn_id_string = -1;
};

class MaxNumPanelDlgProc : public ParamMap2UserDlgProc, public MaxHeapOperators {
public:
    MaxNumPanelDlgProc(MaxNumPanel* panel, int groupIndex) : m_panel(panel), m_group_index(groupIndex) {}
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND window, UINT message, WPARAM w, LPARAM l) override;
    void DeleteThis() override { delete this; }
    int GroupIndex() const { return m_group_index; }

private:
    MaxNumPanel* m_panel;
    int m_group_index;
};

struct st_HandlePanel {
    HWND m_window = nullptr;
    SSlave<MaxNumPanel> m_panel;
    int m_group_index = -1;
};
// The records of the utility pages open now.
extern Container<st_HandlePanel> s_handle_panels;

INT_PTR MaxNumPanelUtilDlgProc(HWND window, UINT message, WPARAM w, LPARAM l);
