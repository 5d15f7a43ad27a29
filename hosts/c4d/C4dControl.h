// The Cinema 4D build's host control layer, the base of every shared control kind: the item id,
// the id of the description or dialog group that holds it (kTopGroup at top level) and the
// utility dialog it shows in (none while it serves a host description); C4dObjPanelEvent, the
// host's panel event with its parameter container; C4dBoundPanel, what a row asks of its panel.
// Its host operations do nothing; the kinds override them. Header-only: the kinds derive from it
// in modules below the adapter.
//
// Units: values pass between cell and host as the cell holds them; only the limits and steps of
// distance rows are converted to host units, and a limit at or beyond the largest double (in host
// units, as meters) stays that limit, so an unbounded row stays finite in every host unit.
#pragma once

#include <cstdint>

#include "core/foundation/SysIO.h"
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

// The host side of a panel that rows write into: the host object's parameter container it is bound
// to (null: none). The build's panel class implements it.
class C4dBoundPanel {
public:
    virtual BaseContainer* ContainerP() const = 0;

protected:
    ~C4dBoundPanel() = default;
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

    // The item id, the parent id and the label, then the base's copy.
    void Copy(const Cell& source) override
    {
        const C4dControl* o = dynamic_cast<const C4dControl*>(&source);
        if (!o || o == this) return;
        m_item_id = o->m_item_id;
        m_parent_id = o->m_parent_id;
        m_label = o->m_label;
        ObjPanelControl::Copy(source);
    }
    // A switch's live row taking over a case's row: the tags and the condition (the base's), and,
    // when the case's row has an id, its path, label and id, so that the host finds the value it
    // shows under the id of the tag it edits.
    void CopyTagsLinks(ObjPanelControl& other) override
    {
        ObjPanelControl::CopyTagsLinks(other);
        const C4dControl* o = dynamic_cast<const C4dControl*>(&other);
        if (!o || o == this || o->m_item_id < 0) return;
        m_path.Copy(o->m_path);
        m_label = o->m_label;
        m_item_id = o->m_item_id;
    }
    // The parent id (int32), nothing else.
    bool Export(MemBlockWriter& writer, bool) const override { return writer.Add(std::int32_t(m_parent_id)); }
    // Reads 4 bytes into the parent id; false when the stream ends inside them (the parent id then
    // holds what was read).
    bool Import(MemBlockReader& reader, double, CellLinkList*) override
    {
        std::int32_t id = m_parent_id;
        const bool ok = reader.ReadNextRaw(&id, sizeof(id));
        m_parent_id = id;
        return ok;
    }
    // The path evaluated from root; a reached tag is bound through IniExTag.
    void IniTags(HCell& root) override { IniPathTag(root); }
    // Kind 1 reads the value from the event's container, kind 2 accepts it; others nothing.
    void ProcessPanelEvent(ObjPanelEvent& event) override
    {
        const C4dObjPanelEvent* e = dynamic_cast<const C4dObjPanelEvent*>(&event);
        const BaseContainer* container = e ? e->Container() : nullptr;
        if (event.Kind() == ObjPanelEvent::kValueChanged) ImportFromPanel(container, event.ItemId());
        else if (event.Kind() == ObjPanelEvent::kAccepted) AcceptInPanel(container, event.ItemId());
    }
    // A dirty row directly in a panel bound to a container writes its value there; then the
    // plain refresh.
    void Refresh() override
    {
        if (IsDirty())
            if (HCell* parent = dynamic_cast<HCell*>(Parent()); parent && parent->ShortKey() == ObjPanel::kShortKey)
                if (const C4dBoundPanel* panel = dynamic_cast<const C4dBoundPanel*>(parent))
                    if (BaseContainer* container = panel->ContainerP()) ExportToPanel(container);
        HCell::Refresh();
    }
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

    // --- units of the number rows ---------------------------------------------------------
    // The step of a row whose range gives none: 1.0, 1.0, one degree, 0.01 for units 0 to 3;
    // 1.0 for any other unit.
    static double DefaultPanelStep(e_UnitType unit)
    {
        switch (unit) {
            case e_UnitType_Plain:
            case e_UnitType_Distance:
                return 1.0;
            case e_UnitType_Angle:
                return 0.017453292519943295;
            case e_UnitType_Percent:
                return 0.01;
        }
        return 1.0;
    }
    static double TransformToPanelVar(double x, e_UnitType) { return x; }
    static double TransformFromPanelVar(double x, e_UnitType) { return x; }
    // A limit or step for the host: distances from meters to host units, within +-L (the largest
    // double converted from host units to meters); other units unchanged.
    static double TransformToPanelConst(double x, e_UnitType unit)
    {
        if (unit != e_UnitType_Distance) return x;
        SysIO* io = sys.ObjDefer();
        if (!io) return x;
        double limit = 1.7976931348623157e308;
        io->PlatfToMeters(limit);
        if (x >= limit) return limit;
        if (x <= -limit) return -limit;
        io->MetersToPlatf(x);
        return x;
    }

    static Cell* Create() { return nullptr; }

protected:
    int m_parent_id = kTopGroup;
    SubDialog* m_dialog = nullptr;
};
