// The rows of an object panel: the control base that every panel control derives from (through
// the host's control layer), the enable conditions of a row, and the connector that binds a
// control to the tag of the value it edits.
//
//   ObjPanelControl        item id and label for the host, the panel, the value's tag path, an
//                          owned enable condition; bound by IniTags, unbound by ReleaseTags
//   ConditionBase          an enable condition (rows define local EnableIf classes)
//   ConditionWrapper       the optional condition handed to the panel's Add*Control slots
//   ObjPanelBTagConnector  the bound tag of a value control; lists the control in the tag's links
//   SeenTagValue           a bound tag's value as last read, answered while the tag still holds it
//   ObjPanelEvent          what every host's panel event carries (kind and item id); each host
//                          derives its own with its parameter container
//
// Controls keep no copy of an edited value: they read it through the bound tag each time and
// write it through GetDirt, which dirties the tag, its owner chain and every control bound to it.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/cell/values/IntCell.h"
#include "core/foundation/SObject.h"

class ObjPanel;

// How a numeric control shows its value.
enum e_UnitType : int {
    e_UnitType_Plain = 0,     // a plain number
    e_UnitType_Distance = 1,  // a distance in meters
    e_UnitType_Angle = 2,     // an angle in radians
    e_UnitType_Percent = 3,   // a fraction shown as percent
};

// How an enumeration control stores the choice.
enum e_EnumControlType : int {
    e_EnumControlType_List = 0,     // a list storing the item's index
    e_EnumControlType_Buttons = 1,  // buttons storing a matched value
};

// The item texts of enumeration and combo controls (with the control kinds).
class PanStrItems;

// A host's panel event: kind 0 edit begins, 1 value changed, 2 accepted, 3 edit ends; the item id
// of the host parameter or gadget. Hosts derive their own event with their parameter container.
class ObjPanelEvent {
public:
    enum : int { kEditBegin = 0, kValueChanged = 1, kAccepted = 2, kEditEnd = 3 };

    ObjPanelEvent(int kind, int itemId) : m_kind(kind), m_item_id(itemId) {}
    ObjPanelEvent(const ObjPanelEvent&) = default;
    ObjPanelEvent& operator=(const ObjPanelEvent&) = default;
    virtual ~ObjPanelEvent();

    int Kind() const { return m_kind; }
    int ItemId() const { return m_item_id; }

protected:
    int m_kind;
    int m_item_id;
};

// The enable condition of a row; the panel passes itself so that the condition can read values
// through ObjPanel::TagPathToCell.
class ConditionBase {
public:
    ConditionBase() = default;
    ConditionBase(const ConditionBase&) = default;
    ConditionBase& operator=(const ConditionBase&) = default;
    virtual ~ConditionBase();

    // A new copy, owned by the caller.
    virtual ConditionBase* Clone() const = 0;
    virtual bool Condition(ObjPanel& panel) const = 0;
};

// One optional owned condition; an empty wrapper is a row that is always enabled. Whoever keeps a
// condition keeps a clone of the wrapper's.
class ConditionWrapper {
public:
    ConditionWrapper() = default;
    // Takes ownership of condition (null: empty).
    explicit ConditionWrapper(ConditionBase* condition) : m_condition(condition) {}
    ConditionWrapper(const ConditionWrapper&) = delete;
    ConditionWrapper& operator=(const ConditionWrapper&) = delete;

    const ConditionBase* ConditionC() const { return m_condition.Obj(); }
    bool IsEmpty() const { return m_condition.Obj() == nullptr; }

private:
    SObject<ConditionBase> m_condition;
};

// A tag and the value it held when last read through a handle: answered again while the handle
// is bound to that tag and the tag still holds that value. The three reads (the handle's block,
// the tag, the value) do not wait on each other, where the walk from the handle waits on each in
// turn.
struct SeenTagValue {
    const Tag* tag = nullptr;
    Cell* value = nullptr;

    bool Answers(const SSlaveBase& bound) const
    {
        const SSharedCore* core = bound.Shared();
        return core && tag && core->holder.Obj() == tag && tag->Value() == value;
    }
    void Keep(const Tag* t)
    {
        tag = t;
        value = t ? t->Value() : nullptr;
    }
    void Forget() { Keep(nullptr); }
};

// The binding of a value control (or a panel switch) to one tag. The tag handle is weak: once the
// tag's owner is gone the connector reads as unbound. The effective tag is the bound tag, or the
// tag an ExTag refers to; the bound value is the effective tag's cell.
class ObjPanelBTagConnector {
public:
    // owner: the cell that contains the connector, listed in the bound tag's links.
    explicit ObjPanelBTagConnector(HCell& owner) : m_owner(&owner) {}
    ObjPanelBTagConnector(const ObjPanelBTagConnector&) = delete;
    ObjPanelBTagConnector& operator=(const ObjPanelBTagConnector&) = delete;
    ~ObjPanelBTagConnector();

    // Binds tag (an earlier binding is released first) and appends the owner to the tag's links,
    // creating them when missing and dropping the dead entries first.
    void Set(BTag& tag);
    // Removes the owner's entry from the bound tag's links (the last entry taking its place) and
    // drops the tag. Unbound: nothing.
    void Release();
    // Takes other's bound tag without entering the owner in the tag's links (switch rows).
    void TakeTag(const ObjPanelBTagConnector& other);
    // Appends cell to the bound tag's links (dead entries dropped first); false when unbound.
    bool ConnectSynapser(const SSlave<Cell>& cell);

    BTag* TagP() const { return m_tag.Obj(); }
    bool IsBound() const { return m_tag.Obj() != nullptr; }
    // The bound tag, or an ExTag's target; null when unbound or the target is missing.
    Tag* EffectiveTagP() const;
    // The bound value, or null.
    Cell* ValueP() const { return m_seen.Answers(m_tag) ? m_seen.value : FindValue(); }

    // Bound, and the effective tag exists and holds a cell.
    bool IsData() const { return ValueP() != nullptr; }
    // Unbound, or bound to an ExTag whose target is missing or holds no cell.
    bool IsEmpty() const;

    // IsData and the value's class is T or derives from T (through the class registry).
    template <class T>
    bool IsInherited() const
    {
        const Cell* v = ValueP();
        return v && Cell::IsInherited(v->ShortKey(), T::kShortKey);
    }
    // IsData and the value's class is exactly T.
    template <class T>
    bool IsType() const
    {
        const Cell* v = ValueP();
        return v && v->ShortKey() == T::kShortKey;
    }
    // Dirties the effective tag (its owner chain and every cell linked to it) and gives the value
    // as T; null, with nothing dirtied, when the connector holds no data of that class.
    template <class T>
    T* GetDirt() const
    {
        Cell* v = ValueP();
        T* value = v && Cell::IsInherited(v->ShortKey(), T::kShortKey) ? dynamic_cast<T*>(v) : nullptr;
        if (value) EffectiveTagP()->Dirty();
        return value;
    }

private:
    // ValueP through the tag; a plain tag is kept with its value.
    Cell* FindValue() const;

    HCell* m_owner;
    SSlave<BTag> m_tag;
    mutable SeenTagValue m_seen;
};

class ObjPanelControl : public HCell {
    KALDO_CELL_KEYS(ObjPanelControl, HCell)
public:
    ObjPanelControl();
    ObjPanelControl(const TagPath& path, const ConditionWrapper& condition);
    ~ObjPanelControl() override;

    // The path, a clone of source's condition when it has one, and the tag values pairwise. The
    // host layer's Copy adds the item id, the label and its own fields.
    void Copy(const Cell& source) override;
    // The item id (int32), then the label (int32 count, one 16-bit unit per char, sign-extended).
    bool Export(MemBlockWriter& writer, bool withLinks) const override;
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;

    // Binds the control to what its path reaches from root (the host layer).
    virtual void IniTags(HCell& root) = 0;
    // Value kinds bind the tag (connector Set).
    virtual void IniExTag(HCell& cell, BTag& tag);
    // The host layers' binding: the path evaluated from root, a reached tag bound through IniExTag.
    void IniPathTag(HCell& root);
    // Value kinds release their tag.
    virtual void ReleaseTags();
    // The own condition becomes a clone of other's (none when other has none); value kinds first
    // take other's bound tag.
    virtual void CopyTagsLinks(ObjPanelControl& other);
    // Passes on to every child control.
    virtual void RefreshHiddenData();
    // Host kinds show IsEnabled() in their widget.
    virtual void RefreshEnable();
    virtual void SetPanel(ObjPanel& panel);
    // A host event for this control (the host layer).
    virtual void ProcessPanelEvent(ObjPanelEvent& event) = 0;
    // The panel's enable state with the governing group's keep-enabled flag, then the condition.
    virtual bool IsEnabled();
    // The number of consecutive item ids the control occupies.
    virtual int WindowIdCount() const;
    // Whether a group row keeps its rows enabled while the panel is disabled; the group kind answers.
    virtual bool IsKeepEnabled() const;

    static Cell* Create() { return nullptr; }

    int ItemId() const { return m_item_id; }
    const DynamicString<char>& Label() const { return m_label; }
    const TagPath& Path() const { return m_path; }
    ObjPanel* PanelP() const;
    const ConditionBase* ConditionC() const { return m_condition.Obj(); }

protected:
    void SetItemId(int id) { m_item_id = id; }
    void SetLabel(const char* label) { m_label.SetString(label ? label : ""); }

    int32_t m_item_id = -1;
    DynamicString<char> m_label;
    SSlave<HCell> m_panel;
    TagPath m_path;
    SObject<ConditionBase> m_condition;
};

// Class keys of the kinds that the enable rule recognises; the kinds live with the control kinds.
inline constexpr unsigned long long kPanGroupControlKey = Crc64OfName("PanGroupControl");
inline constexpr unsigned long long kPanHGroupControlKey = Crc64OfName("PanHGroupControl");
