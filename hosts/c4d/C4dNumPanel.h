// C4dNumPanel: the Cinema 4D build's panel class (the factory PluginStart installs). Every row
// owns a run of consecutive host ids (WindowIdCount of them from its item id) and sits in a host
// group (its parent id); PreprocessIDs hands out the provisional ids when a template is built:
// rows from the panel's counter (kFirstRowId), groups from one counter shared by every panel
// (kFirstGroupId, never reset but by the test hook).
//
//   C4dGroupControl   a group heading (3 ids); the rows after it in the same parent belong to it
//   C4dHGroupControl  a horizontal group (2 ids); its rows belong to it
#pragma once

#include "core/cell/args/ParameterMap.h"
#include "core/gx/panel/PanGroupControl.h"
#include "hosts/c4d/C4dControl.h"
#include "standins/c4d/C4dPlugin.h"

class C4dGroupControl : public PanGroupControl {
    KALDO_CELL_KEYS(C4dGroupControl, PanGroupControl)
public:
    // The dialog's layout: flags of the header, body and grid; the body's indent.
    static constexpr int kLayoutFlags = 57, kIndent = 20;

    using PanGroupControl::PanGroupControl;
    int WindowIdCount() const override { return 3; }
    // A description group of one column, open by a bound BoolCell, else by the open flag.
    void CreateC4DWindowControl(BaseList2D* node, const DescID* requested, Description* description) override;
    void IniDlg(SubDialog* dialog) override;
    // In a dialog: the header quick tab (id), the body (id + 1) and its two-column grid (id + 2),
    // folded when the open flag is off; nothing but the header's absence when the host makes none.
    void BeginDialogControl() override;
    // Closes the grid and the body that BeginDialogControl opened.
    void EndDialogControl() override;
    // A click on the header (id) in a dialog folds or unfolds the body; the open flag is the
    // group's own (a bound cell is not written). Anything else does nothing.
    void AcceptInPanel(const BaseContainer* container, int id) override;
    // The description's open state.
    bool OpenState() const;
    // The body and grid are open in the dialog's layout now.
    bool BodyOpen() const { return m_body_open; }

    // The two-column grid's weights (1 and 99).
    static BaseContainer GridWeights();
    static Cell* Create() { return new C4dGroupControl(); }

private:
    bool m_body_open = false;
};

class C4dHGroupControl : public PanHGroupControl {
    KALDO_CELL_KEYS(C4dHGroupControl, PanHGroupControl)
public:
    C4dHGroupControl() = default;
    explicit C4dHGroupControl(int id) : PanHGroupControl(id) {}
    int WindowIdCount() const override { return 2; }
    bool IsConnectable(unsigned long long) const override { return true; }
    // Each child's host side after its own.
    void IniDlg(SubDialog* dialog) override;
    void ImportFromPanel(const BaseContainer* container, int id) override;
    void ExportToPanel(BaseContainer* container) override;
    // The description group of as many columns as children, then the children's parameters.
    void CreateC4DWindowControl(BaseList2D* node, const DescID* requested, Description* description) override;
    void CreateDialogControl() override;
    // The row (id) of two columns per child; inside an open group its grid is closed before and
    // reopened after as id + 1; at the top level the row stands alone.
    void BeginDialogControl() override;
    void EndDialogControl() override;
    static Cell* Create() { return new C4dHGroupControl(); }

private:
    // The group whose grid the row sits in, when its body is open in the dialog.
    const C4dGroupControl* OpenGroup() const;
};

class C4dNumPanel : public ObjPanel, public C4dBoundPanel {
public:
    static constexpr int kFirstRowId = 450000;
    static constexpr int kFirstGroupId = 500000;

    explicit C4dNumPanel(unsigned long long classKey = 0) : ObjPanel(classKey) {}

    bool IsConnectable(unsigned long long) const override { return true; }
    // The main tool's state cell as a root (no hidden tags), the template's row counter, then the
    // base's copy of its rows.
    void Ini(ObjPanel& source) override;
    // The id counter moves past the ids of every hidden-data row.
    void IniHiddenTagsPlatf() override;
    void AddGroup(const TagPath& path, bool keepEnabled, const char* label, bool open) override;
    void AddDblControl(const TagPath& path, e_UnitType unit, const DblParamCell& limits, const char* label,
                       const ConditionWrapper& condition) override;
    void AddIntVec2Control(const TagPath& path, unsigned long long key, const char* label,
                           const ConditionWrapper& condition) override;
    void AddHiddenDataControl(const TagPath& path) override;
    // A preview row (C4dGxControl) of one, two or three views.
    void AddGxControl(const TagPath& path, const char* label, const ConditionWrapper& condition) override;
    void Add2GxControl(const TagPath& main, const TagPath& a, const TagPath& b, const char* label,
                       const ConditionWrapper& ca, const ConditionWrapper& cb) override;
    void Add3GxControl(const TagPath& main, const TagPath& a, const TagPath& b, const TagPath& c, const char* label,
                       const ConditionWrapper& ca, const ConditionWrapper& cb, const ConditionWrapper& cc) override;
    void AddEnumControl(const TagPath& path, e_EnumControlType type, const PanStrItems& items, const char* label,
                        const ConditionWrapper& condition) override;
    void AddComboControl(const TagPath& path, const PanStrItems& items, const char* label,
                         const ConditionWrapper& condition) override;
    void AddComboControl(const TagPath& path, const TagPath& items, const char* label,
                         const ConditionWrapper& condition) override;
    void AddBoolControl(const TagPath& path, const char* label, const ConditionWrapper& condition) override;
    void AddLibViewControl(const TagPath& path, const char* label, const ConditionWrapper& condition) override;
    void AddIntControl(const TagPath& path, const IntParamCell& limits, const char* label,
                       const ConditionWrapper& condition) override;
    void AddStringControl(const TagPath& path, const char* label, const ConditionWrapper& condition) override;
    void AddDblVec3Control(const TagPath& path, unsigned long long key, const char* label,
                           const ConditionWrapper& condition) override;
    void AddDblVec4Control(const TagPath& path, unsigned long long key, const char* label,
                           const ConditionWrapper& condition) override;
    void AddHiddenDataControlDyn(const TagPath& path) override { AddHiddenDataControl(path); }
    void AddBtnControl(const TagPath& path, const ScriptCell& script, const char* label,
                       const ConditionWrapper& condition) override;
    void AddSeparator() override;
    void AddStaticTextControl(const char* text, const ConditionWrapper& condition) override;
    void BeginHGroup() override;
    void EndHGroup() override;
    bool IsPlatfPanelActive() const override { return true; }
    // Every top-level row (switches excepted) into the host object's container of the wrapped
    // object that holds the panel; nothing for any other panel.
    void ForceWriteToParamMap() override;

    // Logs the map's and the panel's counters, then the walk from the panel with kTopGroup.
    void PreprocessIDs();
    // Gives the rows below container their ids and parent ids; counter is advanced in place.
    static void PreprocessIDsRecur(HCell& container, int& counter, int parent);
    // Whether the row owning host id is enabled; true for an id no row owns.
    bool CalculateEnabled(int id) const;

    // The host object's container the panel describes (not owned; null: none).
    void BindContainer(BaseContainer* container) { m_container = container; }
    BaseContainer* ContainerP() const override { return m_container; }

    // Every top-level row's value read from container, then the switches' live rows bound to the
    // case their value names.
    void ImportFromPanel(const BaseContainer* container);
    void ExportToPanel(BaseContainer* container);
    // The switches' live rows bound to the case their value names (with its rows' paths and ids).
    void RebindSwitches();

    // The host description of node: "Obase" loaded (else nothing changes), then every top-level
    // row's parameters but switches and the button labelled with the translated "Edit"; the items
    // of the owner's parameter map not handed out become obsolete; flags gets the loaded bit 2.
    bool IniPanel(BaseList2D* node, Description* description, Int32& flags);
    // The same up to and including the first button; nothing marked obsolete.
    bool IniEditButtonPanel(BaseList2D* node, Description* description, Int32& flags);
    Description* DescriptionP() const { return m_description; }
    // The rows laid out in dialog's group 802: each row given the dialog, a group bracketing the
    // rows after it, then the enabled states and the group's new layout.
    void BeginEditUtil(SubDialog& dialog);
    void EndEditUtil() {}

    // A description message of the host object node as a panel event (16 edit begins, 18 a
    // button, 19 a value stored in the node's container, 31 the edit ends; any other type and a
    // record that is missing: false). A handled 19 rebinds the switches; a handled 18 or 19
    // refreshes the options and the views.
    bool Message(GeListNode* node, Int32 type, void* data);
    // A dialog gadget's command as an accepted event; when handled, the scene (if any) applies it
    // under one undo step, then the options, the panel and the views are refreshed.
    bool C4dDlgCommand(Int32 id, const BaseContainer& message);
    bool C4dDlgMessage(const BaseContainer&, BaseContainer&) { return false; }

    int IdCounter() const { return m_id_counter; }
    static int GroupIdCounter() { return s_id_generator_group; }
    // Tests: the group counter back to kFirstGroupId.
    static void ResetGroupIdCounterForTest() { s_id_generator_group = kFirstGroupId; }
    static ObjPanel* Make() { return new C4dNumPanel(); }
    // A template made by a panel table takes the key of the class it describes.
    void SetOwnerKey(unsigned long long classKey) { m_owner_key = classKey; }

    // The build's generated parameter table (C4dParamTable.cpp), installed with kFirstFreshParamId
    // as the floor of fresh ids. Gives the table installed before.
    static constexpr int32_t kFirstFreshParamId = 5360;
    static ParameterMap::GeneratedTable InstallParamRecords();
    // The installed records (the closing one last).
    static const s_ParameterMapRecord* ParamRecords(int& count);

protected:
    // Loads "Obase" and describes the rows up to the first button when toFirstButton.
    bool Describe(BaseList2D* node, Description* description, Int32& flags, bool toFirstButton);

    int m_id_counter = kFirstRowId;
    Description* m_description = nullptr;
    BaseContainer* m_container = nullptr;

private:
    // The options tree, the views (258), a host event, the interface.
    static void RefreshHost();

    static int s_id_generator_group;
};
