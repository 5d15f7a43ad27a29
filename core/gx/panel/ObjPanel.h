// The host-neutral parameter panel of a tool, a parametric object or a utility: a tree of control
// cells, each bound by a tag path to a value of one of the panel's root cells.
//
// Template panel: one static panel per class; its constructor lays out the rows in order, each
// AddTagPath followed by an Add*Control slot (or a group, a horizontal group, a switch). It has no
// roots and binds nothing.
// Live panel: made by Create for each edited object or utility; the owner registers its roots
// (itself with hidden tags, the sub-cells its rows reach, the options tree without) and calls
// Ini(template), which clones the template's rows, binds each to the cell its path reaches from
// the roots, and gives every value no row shows a hidden-data control.
//
// Each host derives its panel class and implements the Add*Control slots by making its own kind
// of control under the current parent; the base makes nothing (a host without panels). The host
// installs its panel class with SetFactory; the scene layer installs what the panel needs of its
// owner's scene and undo with SetSceneHooks.
#pragma once

#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/gx/panel/ObjPanelControl.h"

class ObjPanelSwitch;

// One root of a live panel: the cell (never owned) and whether hidden tags are collected from it.
struct s_ObjPanelConnectedHCell {
    SSlave<HCell> m_cell;
    bool m_hidden_tags = false;
};

// What a panel needs of the scene its owner works in (the owner is the cell holding the tag the
// panel sits in). The scene is opaque here; the table that returned it interprets it.
struct s_ObjPanelSceneHooks {
    // The owner's scene (a geometry object's: its wrap's scene; a utility's: its scene), or null.
    SHandleObj* (*scene)(Cell& owner);
    // Whether the owner is a geometry object with a live wrap.
    bool (*is_wrap)(Cell& owner);
    // Whether the scene's undo has an open step.
    bool (*is_undo_open)(SHandleObj& scene);
    // Opens an undo step with a name and a second text.
    void (*undo_begin)(SHandleObj& scene, const char* name, const char* text);
    // Closes the open undo step with the given text.
    void (*undo_end)(SHandleObj& scene, const char* text);
};

class ObjPanel : public HCell {
    KALDO_CELL_KEYS(ObjPanel, HCell)
public:
    explicit ObjPanel(unsigned long long ownerKey = 0);
    ~ObjPanel() override;

    // When dirty: the plain refresh (tags, then children); then, dirty or not, RefreshHiddenData
    // and RefreshEnable.
    void Refresh() override;
    // A panel carries no persistent state: writes nothing.
    bool Export(MemBlockWriter& writer, bool withLinks) const override;
    // Reads nothing; fails for data newer than the product version.
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;

    // --- the 27 slots ----------------------------------------------------------------------
    // Clones the template's rows and binds them (the steps are in the source).
    virtual void Ini(ObjPanel& source);
    // Host: runs once at the end of IniHiddenTags.
    virtual void IniHiddenTagsPlatf();
    // Host: each slot makes the host's control of the named kind with the given arguments and
    // adds it as the last child of the current parent. Labels are translated by the caller.
    virtual void AddGroup(const TagPath& path, bool keepEnabled, const char* label, bool open);
    virtual void AddSeparator();
    virtual void AddIntControl(const TagPath& path, const IntParamCell& limits, const char* label,
                               const ConditionWrapper& condition);
    virtual void AddDblControl(const TagPath& path, e_UnitType unit, const DblParamCell& limits, const char* label,
                               const ConditionWrapper& condition);
    virtual void AddStringControl(const TagPath& path, const char* label, const ConditionWrapper& condition);
    virtual void AddBoolControl(const TagPath& path, const char* label, const ConditionWrapper& condition);
    virtual void AddEnumControl(const TagPath& path, e_EnumControlType type, const PanStrItems& items,
                                const char* label, const ConditionWrapper& condition);
    virtual void AddComboControl(const TagPath& path, const PanStrItems& items, const char* label,
                                 const ConditionWrapper& condition);
    virtual void AddComboControl(const TagPath& path, const TagPath& items, const char* label,
                                 const ConditionWrapper& condition);
    virtual void AddLibViewControl(const TagPath& path, const char* label, const ConditionWrapper& condition);
    virtual void AddIntVec2Control(const TagPath& path, unsigned long long key, const char* label,
                                   const ConditionWrapper& condition);
    virtual void AddDblVec3Control(const TagPath& path, unsigned long long key, const char* label,
                                   const ConditionWrapper& condition);
    virtual void AddDblVec4Control(const TagPath& path, unsigned long long key, const char* label,
                                   const ConditionWrapper& condition);
    virtual void AddBtnControl(const TagPath& path, const ScriptCell& script, const char* label,
                               const ConditionWrapper& condition);
    virtual void AddGxControl(const TagPath& path, const char* label, const ConditionWrapper& condition);
    virtual void Add2GxControl(const TagPath& main, const TagPath& a, const TagPath& b, const char* label,
                               const ConditionWrapper& ca, const ConditionWrapper& cb);
    virtual void Add3GxControl(const TagPath& main, const TagPath& a, const TagPath& b, const TagPath& c,
                               const char* label, const ConditionWrapper& ca, const ConditionWrapper& cb,
                               const ConditionWrapper& cc);
    virtual void AddHiddenDataControl(const TagPath& path);
    // The same for a path found by IniHiddenTags.
    virtual void AddHiddenDataControlDyn(const TagPath& path);
    virtual void AddStaticTextControl(const char* text, const ConditionWrapper& condition);
    // Host: a horizontal group under the current parent becomes the current parent.
    virtual void BeginHGroup();
    // Host: the current parent's parent becomes the current parent.
    virtual void EndHGroup();
    // Sets the enabled flag, dirties every direct child and refreshes their enable state.
    virtual void Enable(bool on);
    // Host: whether the host's panel is shown; the core never asks.
    virtual bool IsPlatfPanelActive() const;
    // Host: writes every control's value into the host's parameter storage; the core never calls it.
    virtual void ForceWriteToParamMap();

    // --- the host's panel class ------------------------------------------------------------
    using Factory = ObjPanel* (*)();
    // A new panel of the installed host class (a plain panel without one), owned by the caller.
    static ObjPanel* Create();
    // Installs the host's panel factory (null: none); gives the previous one.
    static Factory SetFactory(Factory factory);

    // --- the owner's scene -----------------------------------------------------------------
    // Installs the scene hook table (null: none); gives the previous one. The table must stay
    // valid while installed.
    static const s_ObjPanelSceneHooks* SetSceneHooks(const s_ObjPanelSceneHooks* hooks);
    // The cell that owns the tag the panel sits in, or null.
    Cell* OwnerP() const;
    // The scene the owner works in, or null (also without hooks).
    SHandleObj* SceneP() const;
    // Whether the owner is a geometry object with a live wrap (false without hooks).
    bool IsWrap() const;

    // --- roots, paths, layout --------------------------------------------------------------
    // Appends a root unless the cell is one already (then its first flag stays).
    void AddTagsRootPath(HCell& root, bool hiddenTags);
    // Appends a copy of the row's path; a full list grows by reserve entries.
    void AddTagPath(const TagPath& path, int reserve);
    void SwitchBegin(const TagPath& path);
    void SwitchCase(int value);
    void SwitchEnd();
    // Deletes every child, root entry and tag path and forgets the current switch and case.
    void Reset();
    void RefreshHiddenData();
    void RefreshEnable();
    // Refreshes the panel's parent cell (the owner when the parent is a tag).
    void RefreshParent();

    // --- binding ---------------------------------------------------------------------------
    // The cell a path (filled by build) reaches from the first root that resolves it: the cell
    // itself for a path that ends at a cell, a plain tag's value, or the cell holding an ExTag.
    // A path no root resolves, or one with a step of index -1 (a tag name its owner does not know)
    // other than a path of the root alone, gives one shared empty Cell.
    const Cell& TagPathToCell(void (*build)(TagPath& path)) const;
    // HCell::EvalTagPath from root at the current version.
    static bool EvalPath(SSlave<HCell>& cell, Index& index, const TagPath& path, HCell& root);
    // The control (outside the switch cases) whose ids cover id, depth first; null when none.
    SSlave<ObjPanelControl> FindControlByPanelItemId(int id) const;
    // A host event: finds the control, opens or closes the owner's undo step and passes the
    // event on; false when the event is not handled (and in builds without panel events).
    bool ProcessPanelEvent(ObjPanelEvent& event);

    // --- queries ---------------------------------------------------------------------------
    unsigned long long OwnerKey() const { return m_owner_key; }
    bool IsEnabledFlag() const { return m_enabled; }
    int RootCount() const { return m_roots.Count(); }
    const s_ObjPanelConnectedHCell* RootAt(int i) const { return i >= 0 && i < m_roots.Count() ? m_roots[i] : nullptr; }
    const Container<TagPath>& TagPaths() const { return m_tag_paths; }
    // The reserve that registered path i was added with (-1 outside the list).
    int TagPathGrowth(int i) const
    {
        return i >= 0 && i < m_tag_paths.Count() && i < m_tag_path_growth.m_count ? m_tag_path_growth[i] : -1;
    }
    // Where the next control goes: the current parent, or the panel once that cell is gone.
    HCell* CurrentParentP();
    HCell* CurrentSwitchP() const { return m_current_switch.Obj(); }
    HCell* CurrentCaseP() const { return m_current_case.Obj(); }

    // The texts of hidden-data paths are formatted into buffers of these sizes (the root level,
    // then deeper levels) and cut to fit.
    static constexpr int kHiddenRootTextSize = 128;
    static constexpr int kHiddenTextSize = 256;

protected:
    // Hosts move the current parent (horizontal groups).
    void SetCurrentParent(HCell& parent) { m_current_parent = &parent; }
    // Connects control, just made, as the last child of the current parent; deletes it and gives
    // null when the parent refuses it.
    ObjPanelControl* AddToCurrentParent(ObjPanelControl* control);

    void IniPanel(HCell& target, const HCell& source);
    void IniHiddenTags();
    // Records reserve as the growth of registered path i.
    void SetGrowth(int i, int reserve);

    unsigned long long m_owner_key;
    Container<s_ObjPanelConnectedHCell> m_roots;
    Container<TagPath> m_tag_paths;
    DynamicArray<int> m_tag_path_growth;
    SSlave<HCell> m_current_switch;
    SSlave<HCell> m_current_case;
    SSlave<HCell> m_current_parent;
    bool m_enabled = true;

private:
    static Factory s_factory;
    static const s_ObjPanelSceneHooks* s_scene_hooks;
};
