// Panel switches: one fixed set of live rows whose bindings follow an integer value of the edited
// object. The switch holds one case per value (case k for value k), each with template rows of
// the same kinds in the same order as the first case's; the live rows, clones of the first
// case's, follow the switch among the panel's children from "PanelChildI" on. When the value
// changes, the next refresh releases the live rows and has them take over the selected case's
// tags and conditions. Switches are direct children of the panel and are not nested.
#pragma once

#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/ObjPanelControl.h"

class ObjPanelCase : public HCell {
    KALDO_CELL_KEYS(ObjPanelCase, HCell)
public:
    explicit ObjPanelCase(int value = 0);

    void AllocTags() override;
    // Nothing: the value is the declared one.
    void DefaultTags() override;
    // Accepts any cell.
    bool IsConnectable(unsigned long long childKey) const override;

    // Forwarded to each of the case's controls in order.
    void IniTags(HCell& root);
    void ReleaseTags();
    // The panel's children from first on take over the bindings of the case's controls, at most
    // rows of them; positions outside the panel's children (or not holding a control) are skipped.
    void IniTags(ObjPanel& panel, int first, int rows);

    int Value() const;
    // The case's control at i, or null.
    ObjPanelControl* ControlAt(int i) const;

    static HCell* Create() { return new ObjPanelCase(); }
};

class ObjPanelSwitch : public HCell {
    KALDO_CELL_KEYS(ObjPanelSwitch, HCell)
public:
    ObjPanelSwitch();
    explicit ObjPanelSwitch(const TagPath& path);
    ~ObjPanelSwitch() override;

    void AllocTags() override;
    // Resets the tag's cell only when it is hierarchical (the index cell is not).
    void DefaultTags() override;
    // The value path, then the tag values pairwise.
    void Copy(const Cell& source) override;
    // Accepts exactly the case class.
    bool IsConnectable(unsigned long long childKey) const override;
    // When dirty and bound: rebinds the live rows to the case of the current value. Then the plain
    // refresh.
    void Refresh() override;

    // Binds every case's controls from root, then the switch itself to its value's tag.
    void IniTags(HCell& root);
    void ReleaseTags();

    void SetPanel(ObjPanel& panel);
    ObjPanel* PanelP() const;
    const TagPath& Path() const { return m_path; }
    const ObjPanelBTagConnector& ConnectorC() const { return m_connector; }
    int CaseCount() const { return ChildCount(); }
    ObjPanelCase* CaseAt(int i) const;
    // "PanelChildI": the index among the panel's children of the first live row.
    int PanelChildI() const;
    void SetPanelChildI(int index);

    static HCell* Create() { return new ObjPanelSwitch(); }

private:
    SSlave<HCell> m_panel;
    TagPath m_path;
    ObjPanelBTagConnector m_connector;
};
