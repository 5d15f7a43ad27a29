// C4dEnumControl and C4dComboControl: parameters, gadgets and value transfers.
#include "hosts/c4d/C4dEnumControl.h"

#include <climits>

#include "core/cell/args/ParameterMap.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "hosts/c4d/C4dRowSupport.h"
#include "standins/c4d/C4dDescription.h"
#include "standins/c4d/C4dDocument.h"

// ---------------------------------------------------------------------------------------------
// C4dEnumControl

void C4dEnumControl::IniExTag(HCell& owner, BTag& tag)
{
    PanEnumControl::IniExTag(owner, tag);
    // The block has to cover n + 1 ids, since m_item_id itself stands for the value or the group
    // and button i uses m_item_id + i + 1. With 3 items and a block starting at 1000, the buttons
    // are 1001 to 1003.
    m_item_id = ParameterMap::ObtainId(C4dOwnerKey(*this), WindowIdCount(), ec_ParamMapItemType(2), 0, m_path);
}

void C4dEnumControl::IniDlg(SubDialog* dialog)
{
    // Cleared before the base call, so the null tests in ReadChoice, ExportToPanel and
    // RefreshEnable skip the gadget until CreateDialogControl has made a new one.
    m_quick_tab = nullptr;
    PanEnumControl::IniDlg(dialog);
}

void C4dEnumControl::CalcUnit(String& unit) const
{
    unit = m_connector.IsInherited<AngleCell>() ? String("  \xC2\xB0") : String();
}

void C4dEnumControl::CalcButtonTitle(String& title, int i, bool chosen, const String& unit) const
{
    // An index outside the items or a null text becomes an empty string, so the title still gets
    // its unit and frame.
    const char* text = i >= 0 && i < m_texts.m_count && m_texts.m_array[i] ? m_texts.m_array[i] : "";
    title = String(text) + unit;
    // An item "45" on an angle cell reads "-->  45  °  <--" when chosen. Callers pass i == chosen,
    // so a choice of -1 frames no button.
    if (chosen) title = String("-->  ") + title + String("  <--");
}

void C4dEnumControl::CreateC4DWindowControl(BaseList2D* node, const DescID* single, Description* description)
{
    const int n = m_texts.m_count;
    if (description && m_kind == e_EnumControlType_List) {
        const DescID id(DescLevel{m_item_id, DTYPE_LONG, 0});
        if (C4dWanted(id, single)) {
            BaseContainer settings = GetCustomDataTypeDefault(DTYPE_LONG);
            settings.SetInt32(DESC_CUSTOMGUI, CUSTOMGUI_QUICKTABRADIO);
            settings.SetString(DESC_NAME, C4dLabel(*this));
            settings.SetInt32(DESC_SCALEH, 1);
            settings.SetInt32(DESC_ANIMATE, DESC_ANIMATE_OFF);
            // The cycle's keys are the item indices, so the integer the host stores is the index
            // itself. The value n, which ExportToPanel writes for no choice, has no entry here.
            BaseContainer cycle;
            for (int i = 0; i < n; ++i) cycle.SetString(i, String(m_texts.m_array[i] ? m_texts.m_array[i] : ""));
            settings.SetContainer(DESC_CYCLE, std::move(cycle));
            description->SetParameter(id, settings, DescID(m_parent_id));
        }
    } else if (description && m_kind == e_EnumControlType_Buttons) {
        BaseContainer group = GetCustomDataTypeDefault(DTYPE_GROUP);
        group.SetString(DESC_NAME, C4dLabel(*this));
        group.SetInt32(DESC_COLUMNS, n);
        group.SetBool(DESC_GUIOPEN, true);
        group.SetBool(DESC_SCALEH, true);
        group.SetInt32(DESC_ANIMATE, DESC_ANIMATE_OFF);
        // The group is described without asking C4dWanted, so a request for a single button still
        // describes the parent that button is placed under.
        description->SetParameter(DescID(DescLevel{m_item_id, DTYPE_GROUP, 0}), group, DescID(m_parent_id));
        String unit;
        CalcUnit(unit);
        const int chosen = ReadIdxValue();
        for (int i = 0; i < n; ++i) {
            const DescID id(DescLevel{m_item_id + i + 1, DTYPE_BUTTON, 0});
            if (!C4dWanted(id, single)) continue;
            BaseContainer settings = GetCustomDataTypeDefault(DTYPE_BUTTON);
            settings.SetInt32(DESC_CUSTOMGUI, CUSTOMGUI_BUTTON);
            String title;
            // The choice shows only in the title text, so a new choice becomes visible in the
            // attribute manager only once the buttons are described again.
            CalcButtonTitle(title, i, i == chosen, unit);
            settings.SetString(DESC_NAME, title);
            settings.SetInt32(DESC_ANIMATE, DESC_ANIMATE_OFF);
            settings.SetInt32(DESC_SCALEH, 1);
            description->SetParameter(id, settings, DescID(m_item_id));
        }
    }
    C4dNoticeDescribed(node);
}

void C4dEnumControl::CreateDialogControl()
{
    if (!m_dialog) return;
    m_dialog->AddStaticText(-1, kLabelFlags, 0, 0, C4dLabel(*this), 0);
    const int n = m_texts.m_count;
    if (m_kind == e_EnumControlType_List) {
        BaseContainer settings;
        settings.SetBool(QUICKTAB_BAR, false);
        m_quick_tab = m_dialog->AddCustomGui(m_item_id, CUSTOMGUI_QUICKTAB, String(), kTabFlags, 0, 0, settings);
        // Without the gadget the row keeps just its label; the later transfers test m_quick_tab
        // and leave the dialog alone.
        if (!m_quick_tab) return;
        const int chosen = ReadIdxValue();
        for (int i = 0; i < n; ++i)
            m_quick_tab->AppendString(i, String(m_texts.m_array[i] ? m_texts.m_array[i] : ""), i == chosen);
    } else if (m_kind == e_EnumControlType_Buttons) {
        // The group takes the row's own id and n columns, which puts the buttons in one line.
        // Their ids follow the same numbering as in the description, so ReadChoice and
        // AcceptInPanel decode them alike.
        m_dialog->GroupBegin(m_item_id, kTabFlags, n, 0, String(), 0, 0, 0);
        String unit;
        CalcUnit(unit);
        const int chosen = ReadIdxValue();
        for (int i = 0; i < n; ++i) {
            String title;
            CalcButtonTitle(title, i, i == chosen, unit);
            m_dialog->AddButton(m_item_id + i + 1, kButtonFlags, 0, 0, title);
        }
        m_dialog->GroupEnd();
    }
}

void C4dEnumControl::SetButtonTitles(int chosen)
{
    // Needs m_dialog to be set; both callers test it first. Every title is rewritten, because the
    // item that loses the choice must also lose its arrows.
    String unit;
    CalcUnit(unit);
    for (int i = 0; i < m_texts.m_count; ++i) {
        String title;
        CalcButtonTitle(title, i, i == chosen, unit);
        m_dialog->SetString(m_item_id + i + 1, title);
    }
}

int C4dEnumControl::ReadChoice(const BaseContainer* container, int id)
{
    const int n = m_texts.m_count;
    if (m_dialog) {
        if (m_kind == e_EnumControlType_Buttons) {
            // Accepts only the ids of this row's buttons. With m_item_id 500 and 3 items, 501 to
            // 503 give 0 to 2, while 500 (the group) and 504 give -1.
            if (id <= m_item_id || id >= m_item_id + n + 1) return -1;
            const int k = id - m_item_id - 1;
            // The arrows move at once, before the caller has written the cell.
            SetButtonTitles(k);
            return k;
        }
        if (m_kind == e_EnumControlType_List && m_quick_tab)
            for (int i = 0; i < n; ++i)
                if (m_quick_tab->IsSelected(i)) return i;
        return -1;
    }
    // A missing container or entry reads as 0, the first item. The n that ExportToPanel stores for
    // no choice fails the range test and comes back as -1.
    const int v = container ? container->GetInt32(m_item_id, 0) : 0;
    return v >= 0 && v < n ? v : -1;
}

void C4dEnumControl::ImportFromPanel(const BaseContainer* container, int id)
{
    const int k = ReadChoice(container, id);
    // A stored index this build does not offer keeps the cell's choice.
    if (!m_dialog && k == -1 && m_kind == e_EnumControlType_List) {
        // The cell's value is not touched here, so a cell without a choice survives the round
        // trip: with 4 items, -1 is exported as 4, read back as -1 and not written.
        Dirty();
        return;
    }
    if (m_connector.IsData()) WriteIdxValueDirt(k);
}

void C4dEnumControl::AcceptInPanel(const BaseContainer* container, int id)
{
    if (m_dialog) {
        ImportFromPanel(container, id);
        return;
    }
    // The reverse of the button numbering: id 1002 on a row at 1000 is item 1. The test below
    // rejects the row's own id and ids past the last button.
    const int i = id - m_item_id - 1;
    if (id <= m_item_id || i >= m_texts.m_count) return;
    // The cell and the container must both take the new index. If the container kept the old one,
    // a later ImportFromPanel without a dialog would read it and write it back over this press.
    WriteIdxValueDirt(i);
    // The event's container is the host object's own: the press is stored there as the choice.
    if (container) const_cast<BaseContainer*>(container)->SetInt32(m_item_id, i);
}

void C4dEnumControl::ExportToPanel(BaseContainer* container)
{
    const int chosen = ReadIdxValue();
    const int n = m_texts.m_count;
    if (!m_dialog) {
        if (container) container->SetInt32(m_item_id, chosen == -1 ? n : chosen);
        return;
    }
    const bool on = IsEnabled();
    if (m_kind == e_EnumControlType_Buttons) {
        SetButtonTitles(chosen);
        for (int i = 0; i < n; ++i) m_dialog->Enable(m_item_id + i + 1, on);
    } else if (m_kind == e_EnumControlType_List && m_quick_tab) {
        // An index without a tab is never passed to Select; tab 0 is switched on and off again
        // instead.
        if (chosen < 0 || chosen >= n) {
            m_quick_tab->Select(0, true);
            m_quick_tab->Select(0, false);
        } else {
            // The tabs are cleared before the chosen one is set; in the other order the loop would
            // switch the choice off again.
            for (int i = 0; i < n; ++i) m_quick_tab->Select(i, false);
            m_quick_tab->Select(chosen, true);
        }
        m_dialog->Enable(m_item_id, on);
    }
}

void C4dEnumControl::RefreshEnable()
{
    if (!m_dialog) return;
    const bool on = IsEnabled();
    if (m_kind == e_EnumControlType_Buttons) {
        // Buttons are enabled one by one under their own ids, the quick tab under the row's id.
        // Titles and selection stay as the last export left them.
        for (int i = 0; i < m_texts.m_count; ++i) m_dialog->Enable(m_item_id + i + 1, on);
    } else if (m_kind == e_EnumControlType_List && m_quick_tab) {
        m_dialog->Enable(m_item_id, on);
    }
}

// ---------------------------------------------------------------------------------------------
// C4dComboControl

void C4dComboControl::IniExTag(HCell& owner, BTag& tag)
{
    PanComboControl::IniExTag(owner, tag);
    m_item_id = ParameterMap::ObtainId(C4dOwnerKey(*this), 1, ec_ParamMapItemType(2), 0, m_path);
}

void C4dComboControl::CreateC4DWindowControl(BaseList2D* node, const DescID* single, Description* description)
{
    Container<DynamicString<char>> items;
    CalcItems(items);
    const DescID id(DescLevel{m_item_id, DTYPE_LONG, 0});
    if (description && C4dWanted(id, single)) {
        BaseContainer settings = GetCustomDataTypeDefault(DTYPE_LONG);
        settings.SetInt32(DESC_CUSTOMGUI, CUSTOMGUI_CYCLE);
        settings.SetString(DESC_NAME, C4dLabel(*this));
        settings.SetInt32(DESC_SCALEH, 1);
        settings.SetInt32(DESC_ANIMATE, DESC_ANIMATE_OFF);
        BaseContainer cycle;
        // A null item still takes its place as an empty string, so the keys stay equal to the item
        // indices.
        for (int i = 0; i < items.Count(); ++i) cycle.SetString(i, String(items[i] ? items[i]->Text() : ""));
        settings.SetContainer(DESC_CYCLE, std::move(cycle));
        description->SetParameter(id, settings, DescID(m_parent_id));
    }
    C4dNoticeDescribed(node);
}

void C4dComboControl::CreateDialogControl()
{
    if (!m_dialog) return;
    m_dialog->AddStaticText(-1, C4dEnumControl::kLabelFlags, 0, 0, C4dLabel(*this), 0);
    m_dialog->AddComboBox(m_item_id, C4dEnumControl::kButtonFlags, 0, 0);
    // The new combo box has no entries yet; the export fills it and selects the value. The null
    // container is not used on the dialog path.
    ExportToPanel(nullptr);
}

void C4dComboControl::ImportFromPanel(const BaseContainer* container, int)
{
    Int32 v = 0;
    if (m_dialog) {
        // A failed read leaves the cell unchanged instead of writing the initial 0.
        if (!m_dialog->GetInt32(m_item_id, v)) return;
    } else if (container) {
        v = container->GetInt32(m_item_id, 0);
    }
    // What the host gives is brought into the items, as the next export would.
    const int n = ItemCount();
    // With 3 items, 7 becomes 2 and -5 becomes -1. With no items the upper bound is itself -1, so
    // the result is -1.
    if (v >= n) v = n - 1;
    if (v < -1) v = -1;
    SetValueDirt(v);
}

int C4dComboControl::ShownValue()
{
    if (!m_connector.IsEmpty() && m_connector.IsData()) {
        // The stored number is returned without a range check: 9 on a row of 3 items is shown as
        // 9. A bound cell of another type fails both casts and falls through to IntValue().
        if (const auto* c = dynamic_cast<const IntCell*>(m_connector.ValueP())) return c->Int();
        if (const auto* e = dynamic_cast<const EnumICell*>(m_connector.ValueP())) return e->Int();
    }
    return IntValue();
}

void C4dComboControl::ExportToPanel(BaseContainer* container)
{
    if (!m_dialog) {
        if (container) container->SetInt32(m_item_id, ShownValue());
        return;
    }
    Container<DynamicString<char>> items;
    CalcItems(items);
    // The old entries go first, or each export would add the items again. The value is set after
    // the entries it refers to exist.
    m_dialog->FreeChildren(m_item_id);
    for (int i = 0; i < items.Count(); ++i) m_dialog->AddChild(m_item_id, i, String(items[i] ? items[i]->Text() : ""));
    // The full integer range keeps the gadget's limits from altering -1 or a value beyond the
    // items.
    m_dialog->SetInt32(m_item_id, ShownValue(), INT_MIN, INT_MAX, 1, false, INT_MIN, INT_MAX);
}

void C4dComboControl::RefreshEnable()
{
    if (m_dialog) m_dialog->Enable(m_item_id, IsEnabled());
}
