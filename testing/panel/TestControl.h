// The host control layer of the test variant, with what it needs of its host: a parameter
// container (the host's parameter storage), the host's panel event, and the host panel base that
// holds the storage and the item-id counter. Header-only: the shared control kinds derive from it.
//
// What the layer does, as every host layer must:
//   construction  (id, path, label, condition): the control base with the path and condition,
//                 item id and label as given
//   IniTags       evaluates the path from the root; a reached tag is bound through IniExTag
//   events        kind 1 reads the host value into the bound value and dirties the control,
//                 kind 2 runs the control's action, other kinds nothing
//   Refresh       a dirty control directly in a host panel writes its value to the panel's
//                 storage, then the plain refresh
//   RefreshEnable shows IsEnabled()
#pragma once

#include "core/gx/panel/ObjPanel.h"

#include <type_traits>

struct s_TestParam {
    int m_id;
    double m_value;
};
static_assert(std::is_trivially_copyable_v<s_TestParam>);

// Values by item id, as a host's parameter container holds them.
class TestParamContainer {
public:
    void Set(int id, double value)
    {
        for (int i = 0; i < m_items.Count(); ++i)
            if (m_items[i].m_id == id) {
                m_items[i].m_value = value;
                return;
            }
        m_items.Add(s_TestParam{id, value}, 8);
    }
    bool Get(int id, double& value) const
    {
        for (int i = 0; i < m_items.Count(); ++i)
            if (m_items[i].m_id == id) {
                value = m_items[i].m_value;
                return true;
            }
        return false;
    }
    int Count() const { return m_items.Count(); }
    void Reset() { m_items.ReAlloc(0); }

private:
    DynamicArray<s_TestParam> m_items;
};

class TestObjPanelEvent : public ObjPanelEvent {
public:
    TestObjPanelEvent(int kind, int itemId) : ObjPanelEvent(kind, itemId) {}
    TestParamContainer m_params;
};

// The host panel base: the parameter storage and the item-id counter.
class TestHostPanel : public ObjPanel {
public:
    using ObjPanel::ObjPanel;

    TestParamContainer& ParamsM() { return m_params; }
    const TestParamContainer& ParamsC() const { return m_params; }
    // The first of n consecutive new item ids.
    int TakeIds(int n)
    {
        const int id = m_next_id;
        m_next_id += n > 0 ? n : 1;
        return id;
    }
    int NextId() const { return m_next_id; }
    void SetNextId(int id) { m_next_id = id; }

protected:
    TestParamContainer m_params;
    int m_next_id = 1;
};

class TestControl : public ObjPanelControl {
    KALDO_CELL_KEYS(TestControl, ObjPanelControl)
public:
    TestControl() = default;
    TestControl(int id, const TagPath& path, const char* label, const ConditionWrapper& condition)
        : ObjPanelControl(path, condition)
    {
        SetItemId(id);
        SetLabel(label);
    }

    void Copy(const Cell& source) override
    {
        if (const TestControl* o = dynamic_cast<const TestControl*>(&source); o && o != this) {
            m_item_id = o->m_item_id;
            m_label = o->m_label;
            m_shown_enabled = o->m_shown_enabled;
        }
        ObjPanelControl::Copy(source);
    }

    void IniTags(HCell& root) override { IniPathTag(root); }

    void ProcessPanelEvent(ObjPanelEvent& event) override
    {
        if (event.Kind() == ObjPanelEvent::kValueChanged) {
            if (const TestObjPanelEvent* e = dynamic_cast<const TestObjPanelEvent*>(&event)) ReadFromHost(e->m_params);
            Dirty();
        } else if (event.Kind() == ObjPanelEvent::kAccepted) {
            Accept();
        }
    }

    void Refresh() override
    {
        if (IsDirty())
            if (TestHostPanel* panel = dynamic_cast<TestHostPanel*>(Parent())) WriteToHost(panel->ParamsM());
        HCell::Refresh();
    }

    void RefreshEnable() override { m_shown_enabled = IsEnabled(); }

    // The layer's own slots: the host value into the bound value, the bound value out to the
    // host, the control's action.
    virtual void ReadFromHost(const TestParamContainer&) {}
    virtual void WriteToHost(TestParamContainer&) {}
    virtual void Accept() {}

    // The enabled state the host widget shows.
    bool ShownEnabled() const { return m_shown_enabled; }

    static Cell* Create() { return nullptr; }

protected:
    bool m_shown_enabled = true;
};
