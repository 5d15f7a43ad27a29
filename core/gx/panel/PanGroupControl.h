// The structural and simple rows of a panel.
//
//   PanGroupControl       a group heading: the rows after it in the same parent, up to the next
//                         group, belong to it; its keep-enabled flag keeps them enabled while the
//                         panel is disabled; the open flag is its first expanded state
//   PanHGroupControl      a horizontal group: its children are rows laid out side by side; it
//                         hands binding, release, enabling, panel and refresh on to them
//   PanStaticTextControl  a text (its label)
//   PanSeparatorControl   a separating line
//   PanHiddenDataControl  a value that no row shows, kept with the host's parameters
//   PanBtnControl         a button that runs its script's command on the edited object
//   PanBoolControl        a check box on a BoolCell or an IntCell
//   PanStringControl      a text field on a StringCell or a PathCell
//   PanLibViewControl     a library browser on a library view cell
#pragma once

#include "core/cell/requests/ScriptCell.h"
#include "core/gx/panel/PanHostControl.h"

class PanGroupControl : public PanTagControl {
    KALDO_CELL_KEYS(PanGroupControl, ObjPanelControl)
public:
    PanGroupControl() = default;
    PanGroupControl(int id, const TagPath& path, bool keepEnabled, const char* label, bool open)
        : PanTagControl(id, path, label, ConditionWrapper()), m_keep_enabled(keepEnabled), m_open(open)
    {
    }

    void Copy(const Cell& source) override;
    bool IsKeepEnabled() const override { return m_keep_enabled; }
    bool IsOpen() const { return m_open; }

    static Cell* Create() { return nullptr; }

protected:
    bool m_keep_enabled = false;
    bool m_open = true;
};

class PanHGroupControl : public PanHostControl {
    KALDO_CELL_KEYS(PanHGroupControl, ObjPanelControl)
public:
    PanHGroupControl() = default;
    explicit PanHGroupControl(int id) : PanHostControl(id, TagPath(), "", ConditionWrapper()) {}

    // The host layer's binding for its own path, then each child's.
    void IniTags(HCell& root) override;
    void IniExTag(HCell& cell, BTag& tag) override;
    void ReleaseTags() override;
    void RefreshEnable() override;
    void SetPanel(ObjPanel& panel) override;
    // Each child, then the host layer.
    void Refresh() override;

    static Cell* Create() { return nullptr; }
};

class PanStaticTextControl : public PanHostControl {
    KALDO_CELL_KEYS(PanStaticTextControl, ObjPanelControl)
public:
    PanStaticTextControl() = default;
    PanStaticTextControl(int id, const char* text, const ConditionWrapper& condition)
        : PanHostControl(id, TagPath(), text, condition)
    {
    }
    static Cell* Create() { return nullptr; }
};

class PanSeparatorControl : public PanHostControl {
    KALDO_CELL_KEYS(PanSeparatorControl, ObjPanelControl)
public:
    PanSeparatorControl() = default;
    explicit PanSeparatorControl(int id) : PanHostControl(id, TagPath(), "", ConditionWrapper()) {}
    static Cell* Create() { return nullptr; }
};

class PanHiddenDataControl : public PanHostControl {
    KALDO_CELL_KEYS(PanHiddenDataControl, ObjPanelControl)
public:
    PanHiddenDataControl() = default;
    // The value class key is that of the path's last step.
    PanHiddenDataControl(int id, const TagPath& path);
    ~PanHiddenDataControl() override;

    // Lists the row in the tag's links; holds the tag unless its cell is exactly a plain Cell or a
    // library file list (listed, not carried).
    void IniExTag(HCell& cell, BTag& tag) override;
    void ReleaseTags() override;
    void CopyTagsLinks(ObjPanelControl& other) override;
    void Copy(const Cell& source) override;

    unsigned long long ValueKey() const { return m_value_key; }
    Tag* TagP() const { return m_tag.Obj(); }

    static Cell* Create() { return nullptr; }

    static constexpr unsigned long long kPFileContCellKey = Crc64OfName("PFileContCell");

protected:
    void LeaveLinks();

    unsigned long long m_value_key = 0;
    SSlave<Tag> m_tag;
    // The tag whose links list the row (held or not).
    SSlave<Tag> m_listed;
};

class PanBtnControl : public PanHostControl {
    KALDO_CELL_KEYS(PanBtnControl, ObjPanelControl)
public:
    PanBtnControl() = default;
    PanBtnControl(int id, const TagPath& path, const ScriptCell& script, const char* label,
                  const ConditionWrapper& condition);

    // The cell the path reaches becomes the target when its class is the root's.
    void IniTags(HCell& root) override;
    void IniExTag(HCell&, BTag&) override {}
    void ReleaseTags() override;
    void CopyTagsLinks(ObjPanelControl& other) override;
    void Copy(const Cell& source) override;
    // Disabled without a live target.
    bool IsEnabled() override;

    // Runs the script's command on the live target; false without one or without a command.
    bool Press();

    HCell* TargetP() const { return m_target.Obj(); }
    const ScriptCell& Script() const { return m_script; }

    static Cell* Create() { return nullptr; }

protected:
    SSlave<HCell> m_target;
    ScriptCell m_script;
};

class PanBoolControl : public PanTagControl {
    KALDO_CELL_KEYS(PanBoolControl, ObjPanelControl)
public:
    using PanTagControl::PanTagControl;
    static Cell* Create() { return nullptr; }
};

class PanStringControl : public PanTagControl {
    KALDO_CELL_KEYS(PanStringControl, ObjPanelControl)
public:
    using PanTagControl::PanTagControl;
    static Cell* Create() { return nullptr; }
};

class PanLibViewControl : public PanTagControl {
    KALDO_CELL_KEYS(PanLibViewControl, ObjPanelControl)
public:
    using PanTagControl::PanTagControl;
    // Whether the bound value is a library view or derives from one (through the class registry).
    bool IsLibView() const
    {
        const Cell* v = m_connector.ValueP();
        return v && Cell::IsInherited(v->ShortKey(), kLibViewKey);
    }
    static Cell* Create() { return nullptr; }

    static constexpr unsigned long long kLibViewKey = Crc64OfName("LibView");
};
