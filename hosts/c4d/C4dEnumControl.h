// The choice rows of the Cinema 4D build, as host description parameters (the value in the host
// object's container under the row's id) or, once the row has a dialog, as gadgets of it.
//
//   C4dEnumControl   fixed items; n + 1 ids. Kind 0 (the index): an integer parameter with quick-tab
//                    radios and the item texts as its cycle, in a dialog a quick tab. Kind 1 (item
//                    values): a group of n buttons (id + i + 1), the chosen one framed by arrows,
//                    each with a degree sign on an angle cell. Any other kind shows nothing.
//   C4dComboControl  fixed items or the names a list cell supplies; 1 id: an integer parameter with
//                    a drop-down cycle, in a dialog a combo box refilled at every export.
//
// Reading a kind-0 index outside the items leaves the cell as it is (a stored choice this build
// does not offer is kept); a cell with no choice (-1) is written as n. The combo brings what it
// reads into its items (-1 to n - 1).
#pragma once

#include "core/gx/panel/PanEnumControl.h"
#include "hosts/c4d/C4dControl.h"

class QuickTabCustomGui;
class String;

class C4dEnumControl : public PanEnumControl {
    KALDO_CELL_KEYS(C4dEnumControl, PanEnumControl)
public:
    // The dialog's layout of the gadgets.
    static constexpr int kLabelFlags = 24, kTabFlags = 57, kButtonFlags = 56;

    C4dEnumControl() { m_kind = static_cast<e_EnumControlType>(-1); }
    C4dEnumControl(int id, const TagPath& path, e_EnumControlType kind, const PanStrItems& items, const char* label,
                   const ConditionWrapper& condition)
        : PanEnumControl(id, path, kind, items, label, condition)
    {
    }

    // The shared binding, then the stable id (n + 1 ids, type 2).
    void IniExTag(HCell& owner, BTag& tag) override;
    void RefreshEnable() override;
    int WindowIdCount() const override { return m_texts.m_count + 1; }
    // The quick tab of an earlier layout is forgotten (the dialog made it).
    void IniDlg(SubDialog* dialog) override;
    void CreateC4DWindowControl(BaseList2D* node, const DescID* single, Description* description) override;
    void CreateDialogControl() override;
    void ImportFromPanel(const BaseContainer* container, int id) override;
    void ExportToPanel(BaseContainer* container) override;
    // With a dialog the read; without, a button of the attribute manager (id + i + 1) chooses
    // item i and stores i under the id.
    void AcceptInPanel(const BaseContainer* container, int id) override;

    // "  °" when the bound cell is an angle, else empty.
    void CalcUnit(String& unit) const;
    // Item i's text and unit, framed by "-->  " and "  <--" when chosen.
    void CalcButtonTitle(String& title, int i, bool chosen, const String& unit) const;
    QuickTabCustomGui* QuickTab() const { return m_quick_tab; }

    static Cell* Create() { return new C4dEnumControl(); }

private:
    // The index the dialog or the container gives, -1 for none.
    int ReadChoice(const BaseContainer* container, int id);
    void SetButtonTitles(int chosen);

    QuickTabCustomGui* m_quick_tab = nullptr;
};

class C4dComboControl : public PanComboControl {
    KALDO_CELL_KEYS(C4dComboControl, PanComboControl)
public:
    C4dComboControl() = default;
    C4dComboControl(int id, const TagPath& path, const PanStrItems& items, const char* label,
                    const ConditionWrapper& condition)
        : PanComboControl(id, path, items, label, condition)
    {
    }
    C4dComboControl(int id, const TagPath& path, const TagPath& itemsPath, const char* label,
                    const ConditionWrapper& condition)
        : PanComboControl(id, path, itemsPath, label, condition)
    {
    }

    // The shared binding, then the stable id (1 id, type 2).
    void IniExTag(HCell& owner, BTag& tag) override;
    void RefreshEnable() override;
    void CreateC4DWindowControl(BaseList2D* node, const DescID* single, Description* description) override;
    void CreateDialogControl() override;
    void ImportFromPanel(const BaseContainer* container, int id) override;
    void ExportToPanel(BaseContainer* container) override;

    // What the host is shown: a bound whole number as stored (a value no item has stays), else
    // IntValue().
    int ShownValue();

    static Cell* Create() { return new C4dComboControl(); }
};
