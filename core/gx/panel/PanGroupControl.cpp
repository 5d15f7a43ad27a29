// The structural and simple rows: groups, horizontal groups, hidden data and buttons.
#include "core/gx/panel/PanGroupControl.h"

#include "core/cell/model/KeyCast.h"

// Implements copying, binding, release and refresh for the group, hidden data and button rows. A
// horizontal group hands the panel's calls on to those of its children that are rows. The hidden
// data row keeps two references, the tag that lists it and the tag it holds, and the two can
// differ. The button row resolves its path to a target cell while tags are bound, and a press then
// runs the script's command on that target.
static_assert(PanGroupControl::kShortKey == kPanGroupControlKey && PanHGroupControl::kShortKey == kPanHGroupControlKey);

void PanGroupControl::Copy(const Cell& source)
{
    // A source of another class, or the row itself, leaves both flags alone; the base copy still
    // runs.
    if (const PanGroupControl* o = dynamic_cast<const PanGroupControl*>(&source); o && o != this) {
        m_keep_enabled = o->m_keep_enabled;
        m_open = o->m_open;
    }
    PanTagControl::Copy(source);
}

// ---------------------------------------------------------------------------------------------
// PanHGroupControl

namespace {
// Children that the cast does not accept as rows are skipped, so a group may hold other cells too.
template <class F>
void EachRow(HCell& group, F f)
{
    for (int i = 0; i < group.ChildCount(); ++i)
        if (ObjPanelControl* c = KeyCast<ObjPanelControl>(group.ChildAt(i))) f(*c);
}
}  // namespace

void PanHGroupControl::IniTags(HCell& root)
{
    PanHostControl::IniTags(root);
    EachRow(*this, [&](ObjPanelControl& c) { c.IniTags(root); });
}

// Forwards the same cell and tag to every child row; the group itself takes no binding from them.
void PanHGroupControl::IniExTag(HCell& cell, BTag& tag)
{
    EachRow(*this, [&](ObjPanelControl& c) { c.IniExTag(cell, tag); });
}

void PanHGroupControl::ReleaseTags()
{
    EachRow(*this, [](ObjPanelControl& c) { c.ReleaseTags(); });
}

void PanHGroupControl::RefreshEnable()
{
    // The child rows go first and the group's own host layer last, as in SetPanel and Refresh;
    // IniTags runs the other way round.
    EachRow(*this, [](ObjPanelControl& c) { c.RefreshEnable(); });
    PanHostControl::RefreshEnable();
}

void PanHGroupControl::SetPanel(ObjPanel& panel)
{
    EachRow(*this, [&](ObjPanelControl& c) { c.SetPanel(panel); });
    PanHostControl::SetPanel(panel);
}

void PanHGroupControl::Refresh()
{
    EachRow(*this, [](ObjPanelControl& c) { c.Refresh(); });
    PanHostControl::Refresh();
}

// ---------------------------------------------------------------------------------------------
// PanHiddenDataControl

PanHiddenDataControl::PanHiddenDataControl(int id, const TagPath& path)
    : PanHostControl(id, path, "", ConditionWrapper())
{
    // A path of three steps takes the key from step 2. An empty path or a null last step leaves
    // the key at its default 0.
    if (path.Count() > 0 && path[path.Count() - 1]) m_value_key = path[path.Count() - 1]->m_value_key;
}

PanHiddenDataControl::~PanHiddenDataControl() { PanHiddenDataControl::ReleaseTags(); }

// Goes by m_listed, not m_tag, because a tag can list the row without being held by it.
void PanHiddenDataControl::LeaveLinks()
{
    if (Tag* tag = m_listed.Obj()) {
        Synapser* links = tag->Links();
        const SSlaveBase* own = ThisSLC();
        if (links && own) links->DeleteFast(*own);  // nothing when absent
    }
    m_listed = static_cast<const Tag*>(nullptr);
}

void PanHiddenDataControl::IniExTag(HCell&, BTag& tag)
{
    // Releasing first takes the row out of the previous tag's links, so binding again does not
    // leave it listed there.
    ReleaseTags();
    if (!tag.IsTag()) return;
    Tag& data = static_cast<Tag&>(tag);
    Synapser& links = data.LinksM();
    links.ShrinkEmpty();
    links.Add(*this);
    m_listed = &data;
    // The row is already listed at this point; the class of the value decides only whether the tag
    // is held as well. The keys are compared for equality, so a class derived from an excluded one
    // is still held.
    const Cell* value = data.Value();
    const unsigned long long key = value ? value->ShortKey() : 0;
    if (key != Cell::kShortKey && key != kPFileContCellKey) m_tag = &data;
}

void PanHiddenDataControl::ReleaseTags()
{
    LeaveLinks();
    m_tag = static_cast<const Tag*>(nullptr);
}

void PanHiddenDataControl::CopyTagsLinks(ObjPanelControl& other)
{
    // Only the held tag is taken over; m_listed stays as it was, and the row is not added to the
    // tag's links here.
    if (const PanHiddenDataControl* o = dynamic_cast<const PanHiddenDataControl*>(&other); o && o != this)
        m_tag = o->m_tag;
    Dirty();
    PanHostControl::CopyTagsLinks(other);
}

void PanHiddenDataControl::Copy(const Cell& source)
{
    if (const PanHiddenDataControl* o = dynamic_cast<const PanHiddenDataControl*>(&source); o && o != this)
        m_value_key = o->m_value_key;
    PanHostControl::Copy(source);
}

// ---------------------------------------------------------------------------------------------
// PanBtnControl

PanBtnControl::PanBtnControl(int id, const TagPath& path, const ScriptCell& script, const char* label,
                             const ConditionWrapper& condition)
    : PanHostControl(id, path, label, condition)
{
    m_script.Copy(script);
}

void PanBtnControl::IniTags(HCell& root)
{
    SSlave<HCell> cell;
    Index index;
    if (!ObjPanel::EvalPath(cell, index, m_path, root)) return;
    HCell* reached = cell.Obj();
    // An index of 0 or more means the path ended on a tag of the reached cell, so the target is
    // that tag's value, or null when it is no HCell. A negative index keeps the reached cell
    // itself.
    if (reached && index.m_value >= 0) {
        const Tag* tag = reached->TagValueAt(index.m_value);
        reached = tag ? dynamic_cast<HCell*>(tag->Value()) : nullptr;
    }
    // The class must equal the root's; a derived class does not count. Without a match m_target
    // keeps what it had.
    if (reached && reached->ShortKey() == root.ShortKey()) m_target = reached;
}

void PanBtnControl::ReleaseTags() { m_target = static_cast<const HCell*>(nullptr); }

void PanBtnControl::CopyTagsLinks(ObjPanelControl& other)
{
    if (const PanBtnControl* o = dynamic_cast<const PanBtnControl*>(&other); o && o != this) m_target = o->m_target;
    Dirty();
    PanHostControl::CopyTagsLinks(other);
}

void PanBtnControl::Copy(const Cell& source)
{
    if (const PanBtnControl* o = dynamic_cast<const PanBtnControl*>(&source); o && o != this)
        m_script.Copy(o->m_script);
    PanHostControl::Copy(source);
}

bool PanBtnControl::IsEnabled() { return m_target.Obj() && PanHostControl::IsEnabled(); }

bool PanBtnControl::Press()
{
    HCell* target = m_target.Obj();
    if (!target) return false;
    SObject<Cell> command = m_script.ExeSM();
    if (!command.Obj()) return false;
    // The result of Processing is not passed on: true means only that a command was handed to the
    // target.
    target->Processing(*command.Obj());
    return true;
}
