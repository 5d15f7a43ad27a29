// ObjPanelControl and ObjPanelBTagConnector: the control base, its conditions and its tag binding.
#include "core/gx/panel/ObjPanelControl.h"

#include "core/gx/panel/ObjPanel.h"

// Binds panel rows to the tags of the values they edit and decides whether a row is enabled.
// IniPathTag evaluates a row's path and hands the reached tag to IniExTag, which does nothing
// here, so a value kind overrides it to bind its connector. Set enters the owner in the tag's
// links, and Release takes it out before the connector lets go. Enable state is computed on demand
// from the panel's flag, the preceding group row and the row's own condition.
static_assert(ObjPanelControl::kShortKey == Crc64OfName("ObjPanelControl"));

ObjPanelEvent::~ObjPanelEvent() = default;
ConditionBase::~ConditionBase() = default;

// ---------------------------------------------------------------------------------------------
// ObjPanelBTagConnector

ObjPanelBTagConnector::~ObjPanelBTagConnector() { Release(); }

void ObjPanelBTagConnector::Set(BTag& tag)
{
    Release();
    m_seen.Forget();
    m_tag = &tag;
    Synapser& links = tag.LinksM();
    links.ShrinkEmpty();
    links.Add(*m_owner);
}

void ObjPanelBTagConnector::Release()
{
    m_seen.Forget();
    BTag* tag = m_tag.Obj();
    if (!tag) {
        m_tag = static_cast<const BTag*>(nullptr);
        return;
    }
    // Links() may give null where LinksM() would create the list, so unbinding never makes one
    // just to search it.
    Synapser* links = tag->Links();
    const SSlaveBase* own = m_owner->ThisSLC();
    // One search: the delete leaves a list without the link as it is.
    if (links && own) links->DeleteFast(*own);
    m_tag = static_cast<const BTag*>(nullptr);
}

void ObjPanelBTagConnector::TakeTag(const ObjPanelBTagConnector& other)
{
    // Without this test, Release would clear the very tag that is about to be copied.
    if (&other == this) return;
    Release();
    m_seen.Forget();
    m_tag = other.m_tag;
}

bool ObjPanelBTagConnector::ConnectSynapser(const SSlave<Cell>& cell)
{
    BTag* tag = m_tag.Obj();
    if (!tag) return false;
    Synapser& links = tag->LinksM();
    links.ShrinkEmpty();
    links.Links().Move(new SSlave<Cell>(cell), 1);
    return true;
}

Tag* ObjPanelBTagConnector::EffectiveTagP() const
{
    BTag* tag = m_tag.Obj();
    if (!tag) return nullptr;
    if (tag->IsExTag()) return static_cast<ExTag*>(tag)->Target();
    return tag->IsTag() ? static_cast<Tag*>(tag) : nullptr;
}

// Must agree with EffectiveTagP: GetDirt dereferences that tag unchecked once a value was found
// here.
Cell* ObjPanelBTagConnector::FindValue() const
{
    m_seen.Forget();
    BTag* tag = m_tag.Obj();
    if (!tag) return nullptr;
    if (tag->IsExTag()) {
        const Tag* target = static_cast<ExTag*>(tag)->Target();
        return target ? target->Value() : nullptr;
    }
    if (!tag->IsTag()) return nullptr;
    // A plain tag stays what it is; an ExTag's target can change.
    m_seen.Keep(static_cast<const Tag*>(tag));
    return m_seen.value;
}

// Not the opposite of IsData: for a plain tag that holds no cell, both give false.
bool ObjPanelBTagConnector::IsEmpty() const
{
    BTag* tag = m_tag.Obj();
    if (!tag) return true;
    if (!tag->IsExTag()) return false;
    const Tag* target = static_cast<ExTag*>(tag)->Target();
    return !target || !target->Value();
}

// ---------------------------------------------------------------------------------------------
// ObjPanelControl

ObjPanelControl::ObjPanelControl() = default;

ObjPanelControl::ObjPanelControl(const TagPath& path, const ConditionWrapper& condition)
{
    m_path.Copy(path);
    if (const ConditionBase* c = condition.ConditionC()) m_condition.SetObj(c->Clone());
}

ObjPanelControl::~ObjPanelControl() { m_panel = static_cast<const HCell*>(nullptr); }

void ObjPanelControl::Copy(const Cell& source)
{
    const ObjPanelControl* o = dynamic_cast<const ObjPanelControl*>(&source);
    if (!o || o == this) return;
    m_path.Copy(o->m_path);
    // A source without a condition leaves the present one in place, whereas CopyTagsLinks clears
    // it.
    if (const ConditionBase* c = o->m_condition.Obj()) m_condition.SetObj(c->Clone());
    HCell::Copy(source);
}

bool ObjPanelControl::Export(MemBlockWriter& writer, bool) const
{
    return writer.Add(int32_t(m_item_id)) && m_label.Export(writer);
}

bool ObjPanelControl::Import(MemBlockReader& reader, double, CellLinkList*)
{
    int32_t id = 0;
    DynamicString<char> label;
    // Both parts are read into locals first, so a failed read leaves the id and label unchanged.
    if (!reader.ReadNext(id) || !label.Import(reader)) return false;
    m_item_id = id;
    m_label = label;
    return true;
}

void ObjPanelControl::IniExTag(HCell&, BTag&) {}

void ObjPanelControl::IniPathTag(HCell& root)
{
    SSlave<HCell> cell;
    Index index;
    // On failure IniExTag is not called, and any binding the control already had stays.
    if (!ObjPanel::EvalPath(cell, index, m_path, root) || index.m_value < 0) return;
    HCell* reached = cell.Obj();
    if (BTag* tag = reached ? reached->TagAt(index.m_value) : nullptr) IniExTag(*reached, *tag);
}
void ObjPanelControl::ReleaseTags() {}

void ObjPanelControl::CopyTagsLinks(ObjPanelControl& other)
{
    const ConditionBase* c = other.m_condition.Obj();
    m_condition.SetObj(c ? c->Clone() : nullptr);
}

void ObjPanelControl::RefreshHiddenData()
{
    for (int i = 0; i < ChildCount(); ++i)
        if (ObjPanelControl* c = dynamic_cast<ObjPanelControl*>(ChildAt(i))) c->RefreshHiddenData();
}

void ObjPanelControl::RefreshEnable() {}

void ObjPanelControl::SetPanel(ObjPanel& panel) { m_panel = &panel; }

// The cast is unchecked, so a derived class must never put anything but an ObjPanel in m_panel.
ObjPanel* ObjPanelControl::PanelP() const { return static_cast<ObjPanel*>(m_panel.Obj()); }

int ObjPanelControl::WindowIdCount() const { return 1; }

bool ObjPanelControl::IsKeepEnabled() const { return false; }

namespace {
// The group row that governs control: the nearest group before it among its parent's children,
// or, inside a horizontal group, before the horizontal group. Null when no group precedes it.
const ObjPanelControl* GoverningGroup(const ObjPanelControl& control)
{
    const HCell* row = &control;
    const HCell* parent = dynamic_cast<const HCell*>(control.Parent());
    // Climbs one level only; a row in a nested horizontal group is then searched for among the
    // outer group's children.
    if (parent && Cell::IsInherited(parent->ShortKey(), kPanHGroupControlKey)) {
        row = parent;
        parent = dynamic_cast<const HCell*>(parent->Parent());
    }
    if (!parent) return nullptr;
    // With children G1, a, G2, b, H and a row c inside H, the search for c starts at b (index 3)
    // and stops at G2; for a it gives G1.
    for (int i = parent->FindChild(row) - 1; i >= 0; --i) {
        const HCell* child = parent->ChildAt(i);
        if (child && Cell::IsInherited(child->ShortKey(), kPanGroupControlKey))
            return dynamic_cast<const ObjPanelControl*>(child);
    }
    return nullptr;
}
}  // namespace

// A disabled panel turns off a group row by its own flag and other rows by their governing
// group's. A row with no group before it is not turned off by the panel. Keep-enabled lifts only
// the panel's veto: with the flag set and a false condition the result is still false.
bool ObjPanelControl::IsEnabled()
{
    ObjPanel* panel = PanelP();
    if (panel && !panel->IsEnabledFlag()) {
        if (Cell::IsInherited(ShortKey(), kPanGroupControlKey)) {
            if (!IsKeepEnabled()) return false;
        } else if (const ObjPanelControl* group = GoverningGroup(*this)) {
            if (!group->IsKeepEnabled()) return false;
        }
    }
    const ConditionBase* condition = m_condition.Obj();
    if (!condition) return true;
    // A condition reads its values through a panel; a control outside every panel has none to ask.
    return panel ? condition->Condition(*panel) : true;
}
