// The Cinema 4D build's host control layer, the base of every shared control kind: the item id,
// the id of the description or dialog group that holds it (kTopGroup at top level) and the
// utility dialog it shows in (none while it serves a host description); C4dObjPanelEvent, the
// host's panel event with its parameter container. Its host operations do nothing yet.
// Header-only: the kinds derive from it in modules below the adapter.
#pragma once

#include "core/gx/panel/ObjPanel.h"

class BaseContainer;
class BaseList2D;
class DescID;
class Description;
class SubDialog;

// A description message or a dialog command as a panel event: the container it reads from (null
// for none).
class C4dObjPanelEvent : public ObjPanelEvent {
public:
    C4dObjPanelEvent(int kind, int itemId, const BaseContainer* container)
        : ObjPanelEvent(kind, itemId), m_container(container)
    {
    }
    const BaseContainer* Container() const { return m_container; }

private:
    const BaseContainer* m_container;
};

class C4dControl : public ObjPanelControl {
    KALDO_CELL_KEYS(C4dControl, ObjPanelControl)
public:
    // The description group of the panel's top level.
    static constexpr int kTopGroup = 802;

    C4dControl() = default;
    C4dControl(int id, const TagPath& path, const char* label, const ConditionWrapper& condition)
        : ObjPanelControl(path, condition)
    {
        SetItemId(id);
        SetLabel(label);
    }

    int ParentId() const { return m_parent_id; }
    SubDialog* Dialog() const { return m_dialog; }

    // The base's copy, then the item id, the label and the parent id.
    void Copy(const Cell& source) override
    {
        const C4dControl* o = dynamic_cast<const C4dControl*>(&source);
        if (!o || o == this) return;
        ObjPanelControl::Copy(source);
        m_item_id = o->m_item_id;
        m_label = o->m_label;
        m_parent_id = o->m_parent_id;
    }
    void IniTags(HCell& root) override { IniPathTag(root); }
    // Kind 1 reads the value from the event's container, kind 2 accepts it; others nothing.
    void ProcessPanelEvent(ObjPanelEvent& event) override
    {
        const C4dObjPanelEvent* e = dynamic_cast<const C4dObjPanelEvent*>(&event);
        const BaseContainer* container = e ? e->Container() : nullptr;
        if (event.Kind() == ObjPanelEvent::kValueChanged) ImportFromPanel(container, event.ItemId());
        else if (event.Kind() == ObjPanelEvent::kAccepted) AcceptInPanel(container, event.ItemId());
    }
    void Refresh() override { HCell::Refresh(); }
    void RefreshEnable() override {}
    void RefreshHiddenData() override {}

    // --- the host's side ----------------------------------------------------------------------
    // From now on the row shows and reads gadgets of dialog.
    virtual void IniDlg(SubDialog* dialog) { m_dialog = dialog; }
    // Adds the row's parameters to description: all of them, or those of requested only when
    // the host asks for one (the kinds).
    virtual void CreateC4DWindowControl(BaseList2D*, const DescID*, Description*) {}
    // Adds the row's gadgets to its dialog (the kinds).
    virtual void CreateDialogControl() {}
    // A group's bracket of the gadgets that follow it in the dialog (the kinds).
    virtual void BeginDialogControl() {}
    virtual void EndDialogControl() {}
    // Reads the value stored under id (-1: the row's own ids) from container into the cell.
    virtual void ImportFromPanel(const BaseContainer*, int) {}
    // Writes the cell's value into container under the row's ids.
    virtual void ExportToPanel(BaseContainer*) {}
    virtual void AcceptInPanel(const BaseContainer* container, int id) { ImportFromPanel(container, id); }

    // The panel hands out the ids.
    void SetIds(int id, int parentId)
    {
        m_item_id = id;
        m_parent_id = parentId;
    }

    static Cell* Create() { return nullptr; }

protected:
    int m_parent_id = kTopGroup;
    SubDialog* m_dialog = nullptr;
};
