// ObjPanelSwitch and ObjPanelCase: the panel switches and their cases.
#include "core/gx/panel/ObjPanelSwitchCase.h"

#include "core/cell/values/EnumICell.h"
#include "core/gx/panel/ObjPanel.h"

// Rebinds a fixed set of live panel rows to the template rows of one of several cases, picked by
// an integer read from the edited object. Binding comes first: IniTags binds the template controls
// of the cases from the root, then the switch's own connector to the tag that holds the integer.
// Refresh does the switching: it releases the live rows, reads the integer and lets the chosen
// case hand the bindings of its templates over to them. SetPanel and SetPanelChildI have to be
// called before that, since Refresh finds the live rows only through the panel and the stored
// index.
static_assert(ObjPanelSwitch::kShortKey == Crc64OfName("ObjPanelSwitch"));
static_assert(ObjPanelCase::kShortKey == Crc64OfName("ObjPanelCase"));

namespace {
constexpr int kPanelChildITag = 0;
constexpr int kValueTag = 0;
}  // namespace

// ---------------------------------------------------------------------------------------------
// ObjPanelCase

ObjPanelCase::ObjPanelCase(int value)
{
    AllocTags();
    if (Tag* t = TagValueAt(kValueTag))
        if (IntCell* v = dynamic_cast<IntCell*>(t->Value())) v->Ini(value);
}

void ObjPanelCase::AllocTags()
{
    // The value is looked up by its fixed position 0, so a repeated call must not add a second
    // tag.
    if (TagCount() > 0) return;
    AddValueTag("Value", new IntCell(0));
}

void ObjPanelCase::DefaultTags() {}

bool ObjPanelCase::IsConnectable(unsigned long long) const { return true; }

int ObjPanelCase::Value() const
{
    const Tag* t = TagValueAt(kValueTag);
    const IntCell* v = t ? dynamic_cast<const IntCell*>(t->Value()) : nullptr;
    return v ? v->Int() : 0;
}

ObjPanelControl* ObjPanelCase::ControlAt(int i) const { return dynamic_cast<ObjPanelControl*>(ChildAt(i)); }

void ObjPanelCase::IniTags(HCell& root)
{
    for (int i = 0; i < ChildCount(); ++i)
        if (ObjPanelControl* c = ControlAt(i)) c->IniTags(root);
}

void ObjPanelCase::ReleaseTags()
{
    for (int i = 0; i < ChildCount(); ++i)
        if (ObjPanelControl* c = ControlAt(i)) c->ReleaseTags();
}

void ObjPanelCase::IniTags(ObjPanel& panel, int first, int rows)
{
    // A case with fewer controls than rows serves only the first ones: with 2 controls and 3 rows,
    // the third live row stays as the switch left it, released.
    const int n = std::min(ChildCount(), rows);
    for (int j = 0; j < n; ++j) {
        ObjPanelControl* from = ControlAt(j);
        // Widened before the addition so that a large first cannot overflow int. With first 5,
        // control 2 lands on panel child 7.
        const long long at = (long long)first + j;
        if (!from || at < 0 || at >= panel.ChildCount()) continue;
        if (ObjPanelControl* live = dynamic_cast<ObjPanelControl*>(panel.ChildAt(int(at)))) live->CopyTagsLinks(*from);
    }
}

// ---------------------------------------------------------------------------------------------
// ObjPanelSwitch

ObjPanelSwitch::ObjPanelSwitch() : m_connector(*this) { AllocTags(); }

ObjPanelSwitch::ObjPanelSwitch(const TagPath& path) : m_connector(*this)
{
    AllocTags();
    m_path.Copy(path);
}

ObjPanelSwitch::~ObjPanelSwitch()
{
    m_connector.Release();
    m_panel = static_cast<const HCell*>(nullptr);
}

void ObjPanelSwitch::AllocTags()
{
    if (TagCount() > 0) return;
    AddValueTag("PanelChildI", new IdxCell(-1));
}

void ObjPanelSwitch::DefaultTags()
{
    const Tag* t = TagValueAt(kPanelChildITag);
    if (HCell* h = t ? dynamic_cast<HCell*>(t->Value()) : nullptr) h->DefaultTags();
}

void ObjPanelSwitch::Copy(const Cell& source)
{
    const ObjPanelSwitch* o = dynamic_cast<const ObjPanelSwitch*>(&source);
    // A source of another class, or the switch itself, changes nothing. Panel and connector are
    // not taken over, so a copy needs its own SetPanel and IniTags before it can switch rows.
    if (!o || o == this) return;
    m_path.Copy(o->m_path);
    HCell::Copy(source);
}

bool ObjPanelSwitch::IsConnectable(unsigned long long childKey) const { return childKey == ObjPanelCase::kShortKey; }

void ObjPanelSwitch::SetPanel(ObjPanel& panel) { m_panel = &panel; }

ObjPanel* ObjPanelSwitch::PanelP() const { return static_cast<ObjPanel*>(m_panel.Obj()); }

ObjPanelCase* ObjPanelSwitch::CaseAt(int i) const { return dynamic_cast<ObjPanelCase*>(ChildAt(i)); }

int ObjPanelSwitch::PanelChildI() const
{
    const Tag* t = TagValueAt(kPanelChildITag);
    const IdxCell* v = t ? dynamic_cast<const IdxCell*>(t->Value()) : nullptr;
    return v ? v->IndexValue() : -1;
}

void ObjPanelSwitch::SetPanelChildI(int index)
{
    const Tag* t = TagValueAt(kPanelChildITag);
    if (IdxCell* v = t ? dynamic_cast<IdxCell*>(t->Value()) : nullptr) v->IndexM().m_value = index;
}

void ObjPanelSwitch::IniTags(HCell& root)
{
    for (int i = 0; i < CaseCount(); ++i)
        if (ObjPanelCase* c = CaseAt(i)) c->IniTags(root);
    SSlave<HCell> cell;
    Index index;
    // A path that cannot be followed, or that ends at a cell without naming a tag, leaves the
    // connector as it was.
    if (!ObjPanel::EvalPath(cell, index, m_path, root) || index.m_value < 0) return;
    if (BTag* tag = cell.Obj() ? cell.Obj()->TagAt(index.m_value) : nullptr) m_connector.Set(*tag);
}

void ObjPanelSwitch::ReleaseTags()
{
    for (int i = 0; i < CaseCount(); ++i)
        if (ObjPanelCase* c = CaseAt(i)) c->ReleaseTags();
}

namespace {
// The integer of a switch value: an enumeration's value or an integer cell's; false for others.
bool SwitchValue(const Cell* value, int& out)
{
    if (!value) return false;
    if (Cell::IsInherited(value->ShortKey(), EnumICell::kShortKey)) {
        if (const EnumICell* e = dynamic_cast<const EnumICell*>(value)) {
            out = e->Int();
            return true;
        }
    }
    if (Cell::IsInherited(value->ShortKey(), IntCell::kShortKey)) {
        if (const IntCell* i = dynamic_cast<const IntCell*>(value)) {
            out = i->Int();
            return true;
        }
    }
    return false;
}
}  // namespace

void ObjPanelSwitch::Refresh()
{
    ObjPanel* panel = PanelP();
    if (IsDirty() && m_connector.IsBound() && panel) {
        const ObjPanelCase* first = CaseAt(0);
        // The first case sets the row count whatever the value is, because the live rows are
        // clones of its rows.
        const int rows = first ? first->ChildCount() : 0;
        const int at = PanelChildI();
        for (int i = 0; i < rows; ++i) {
            const long long k = (long long)at + i;
            // With a start of 5 and 3 rows, children 5, 6 and 7 are released; in a panel of 7
            // children the last of these is skipped.
            if (k < 0 || k >= panel->ChildCount()) continue;
            if (ObjPanelControl* live = dynamic_cast<ObjPanelControl*>(panel->ChildAt(int(k)))) live->ReleaseTags();
        }
        // Stays -1 when the value is null or of another type, and -1 selects no case. With 2
        // cases, 0 and 1 bind the rows, while 2 leaves them released.
        int value = -1;
        if (SwitchValue(m_connector.ValueP(), value) && value >= 0 && value < CaseCount())
            if (ObjPanelCase* c = CaseAt(value)) c->IniTags(*panel, at, rows);
    }
    HCell::Refresh();
}
