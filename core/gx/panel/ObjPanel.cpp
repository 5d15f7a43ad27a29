// ObjPanel: the panel's slots, roots, paths, switches, Ini with the hidden data, and host events.
#include "core/gx/panel/ObjPanel.h"

#include <algorithm>

#include "KaldoVariant.h"
#include "core/cell/stream/CellStream.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanelSwitchCase.h"

// Builds the rows of an object panel and ties them to the tags of the cells it shows. Layout code
// fills a panel with rows, switches and tag paths; Ini clones these into another panel, binds the
// clones to that panel's roots and adds rows for leaf values that no control shows. Roots must be
// added before Ini, which keeps them and binds to nothing else. The control slots here do nothing,
// so a host subclass, made through the factory, supplies the controls. Host events find their
// control by item id and can open or close an undo step through the scene hooks.
static_assert(ObjPanel::kShortKey == Crc64OfName("ObjPanel"));

ObjPanel::Factory ObjPanel::s_factory = nullptr;
const s_ObjPanelSceneHooks* ObjPanel::s_scene_hooks = nullptr;

// Rows go straight into the panel until SwitchCase points m_current_parent at a case.
ObjPanel::ObjPanel(unsigned long long ownerKey) : m_owner_key(ownerKey) { m_current_parent = this; }

ObjPanel::~ObjPanel()
{
    // Children go first: their destructors release their tags while the panel still stands.
    m_children.ResetMem();
}

// Without a factory the result is a plain panel: it keeps roots, paths and switches, but its
// Add...Control slots make no rows.
ObjPanel* ObjPanel::Create() { return s_factory ? s_factory() : new ObjPanel(); }

// The previous factory is returned so that a caller can put it back; null goes back to plain
// panels.
ObjPanel::Factory ObjPanel::SetFactory(Factory factory)
{
    Factory previous = s_factory;
    s_factory = factory;
    return previous;
}

// Only the pointer is kept, so the record must live as long as it is installed. Null removes the
// hooks, after which SceneP gives null and IsWrap false.
const s_ObjPanelSceneHooks* ObjPanel::SetSceneHooks(const s_ObjPanelSceneHooks* hooks)
{
    const s_ObjPanelSceneHooks* previous = s_scene_hooks;
    s_scene_hooks = hooks;
    return previous;
}

// ---------------------------------------------------------------------------------------------
// Cell slots

void ObjPanel::Refresh()
{
    HCell::Refresh();
    RefreshHiddenData();
    RefreshEnable();
}

// A panel stores nothing of its own, so an empty record counts as success.
bool ObjPanel::Export(MemBlockWriter&, bool) const { return true; }

// Reads no bytes. The tags are allocated here if the panel has none yet, and that happens even
// when the version is then refused for being newer than the product's.
bool ObjPanel::Import(MemBlockReader&, double version, CellLinkList*)
{
    if (TagCount() == 0) AllocTags();
    return version <= kCellProductVersion;
}

// ---------------------------------------------------------------------------------------------
// Host slots: a panel without a host makes no controls.

void ObjPanel::IniHiddenTagsPlatf() {}
void ObjPanel::AddGroup(const TagPath&, bool, const char*, bool) {}
void ObjPanel::AddSeparator() {}
void ObjPanel::AddIntControl(const TagPath&, const IntParamCell&, const char*, const ConditionWrapper&) {}
void ObjPanel::AddDblControl(const TagPath&, e_UnitType, const DblParamCell&, const char*, const ConditionWrapper&) {}
void ObjPanel::AddStringControl(const TagPath&, const char*, const ConditionWrapper&) {}
void ObjPanel::AddBoolControl(const TagPath&, const char*, const ConditionWrapper&) {}
void ObjPanel::AddEnumControl(const TagPath&, e_EnumControlType, const PanStrItems&, const char*,
                              const ConditionWrapper&)
{
}
void ObjPanel::AddComboControl(const TagPath&, const PanStrItems&, const char*, const ConditionWrapper&) {}
void ObjPanel::AddComboControl(const TagPath&, const TagPath&, const char*, const ConditionWrapper&) {}
void ObjPanel::AddLibViewControl(const TagPath&, const char*, const ConditionWrapper&) {}
void ObjPanel::AddIntVec2Control(const TagPath&, unsigned long long, const char*, const ConditionWrapper&) {}
void ObjPanel::AddDblVec3Control(const TagPath&, unsigned long long, const char*, const ConditionWrapper&) {}
void ObjPanel::AddDblVec4Control(const TagPath&, unsigned long long, const char*, const ConditionWrapper&) {}
void ObjPanel::AddBtnControl(const TagPath&, const ScriptCell&, const char*, const ConditionWrapper&) {}
void ObjPanel::AddGxControl(const TagPath&, const char*, const ConditionWrapper&) {}
void ObjPanel::Add2GxControl(const TagPath&, const TagPath&, const TagPath&, const char*, const ConditionWrapper&,
                             const ConditionWrapper&)
{
}
void ObjPanel::Add3GxControl(const TagPath&, const TagPath&, const TagPath&, const TagPath&, const char*,
                             const ConditionWrapper&, const ConditionWrapper&, const ConditionWrapper&)
{
}
void ObjPanel::AddHiddenDataControl(const TagPath&) {}
void ObjPanel::AddHiddenDataControlDyn(const TagPath&) {}
void ObjPanel::AddStaticTextControl(const char*, const ConditionWrapper&) {}
void ObjPanel::BeginHGroup() {}
void ObjPanel::EndHGroup() {}
bool ObjPanel::IsPlatfPanelActive() const { return false; }
void ObjPanel::ForceWriteToParamMap() {}

// The children are marked dirty first, whatever their type; RefreshEnable then reaches only those
// that are controls.
void ObjPanel::Enable(bool on)
{
    m_enabled = on;
    for (int i = 0; i < ChildCount(); ++i)
        if (HCell* child = ChildAt(i)) child->Dirty();
    RefreshEnable();
}

// ---------------------------------------------------------------------------------------------
// Owner and scene

Cell* ObjPanel::OwnerP() const
{
    Cell* parent = Parent();
    if (!parent || !Cell::IsInherited(parent->ShortKey(), BTag::kShortKey)) return nullptr;
    const BTag* tag = dynamic_cast<const BTag*>(parent);
    return tag ? &tag->Owner() : nullptr;
}

// Null has several causes: no owner, no hooks installed, a record without this hook, or the hook's
// own answer. Callers must test the result before passing it on by reference.
SHandleObj* ObjPanel::SceneP() const
{
    Cell* owner = OwnerP();
    if (!owner || !s_scene_hooks || !s_scene_hooks->scene) return nullptr;
    return s_scene_hooks->scene(*owner);
}

bool ObjPanel::IsWrap() const
{
    Cell* owner = OwnerP();
    if (!owner || !s_scene_hooks || !s_scene_hooks->is_wrap) return false;
    return s_scene_hooks->is_wrap(*owner);
}

// ---------------------------------------------------------------------------------------------
// Roots, paths and layout

void ObjPanel::AddTagsRootPath(HCell& root, bool hiddenTags)
{
    for (int i = 0; i < m_roots.Count(); ++i)
        if (m_roots[i] && m_roots[i]->m_cell.Obj() == &root) return;
    s_ObjPanelConnectedHCell* entry = new s_ObjPanelConnectedHCell();
    entry->m_cell = &root;
    entry->m_hidden_tags = hiddenTags;
    m_roots.Move(entry, 4);
}

void ObjPanel::AddTagPath(const TagPath& path, int reserve)
{
    // Full lists grow by half: a long panel is built in linear time.
    const int count = m_tag_paths.Count();
    // With 100 paths in a full list and a reserve of 4, this asks for 100 + max(4, 50) = 150
    // places; with 2 paths it asks for 2 + max(4, 1) = 6.
    if (m_tag_paths.m_capacity <= count) m_tag_paths.ReAllocMem(count + std::max(std::max(reserve, 1), count / 2));
    if (m_tag_path_growth.m_capacity <= count) m_tag_path_growth.ReAllocMem(count + std::max(1, count / 2));
    m_tag_paths.Move(new TagPath(path), reserve);
    // The reserve is remembered beside the path because Ini copies it to the target panel through
    // TagPathGrowth.
    SetGrowth(m_tag_paths.Count() - 1, reserve);
}

// Must be given the index of the last path: the list is resized to i + 1, so a smaller index would
// cut off the entries behind it. If the resize does not give that count, the value is dropped
// rather than written out of range.
void ObjPanel::SetGrowth(int i, int reserve)
{
    if (i < 0 || !m_tag_path_growth.ReAlloc(i + 1) || m_tag_path_growth.m_count != i + 1) return;
    m_tag_path_growth[i] = reserve;
}

// The panel itself stands in when the handle holds no cell, so the result is never null.
HCell* ObjPanel::CurrentParentP()
{
    HCell* parent = m_current_parent.Obj();
    return parent ? parent : this;
}

// Takes over the control. If the parent refuses it, the control is deleted and null comes back, so
// callers must go on with the returned pointer and not with the one they passed in.
ObjPanelControl* ObjPanel::AddToCurrentParent(ObjPanelControl* control)
{
    if (!control) return nullptr;
    HCell* parent = CurrentParentP();
    // A control just made: no list holds it, so the parent's membership test is skipped.
    parent->ConnectAddNew(control);
    // A connected child knows its parent: no scan of a long row list.
    if (control->Parent() != parent) {
        delete control;
        return nullptr;
    }
    return control;
}

// The calls go SwitchBegin, then SwitchCase and its rows for each value, then SwitchEnd. The
// switch is connected to the panel itself, even if rows were going elsewhere. Until the first
// SwitchCase the current parent is unchanged, so a row added in between lands beside the switch
// and not in it.
void ObjPanel::SwitchBegin(const TagPath& path)
{
    if (m_current_switch.Obj()) SwitchEnd();  // switches do not nest
    ObjPanelSwitch* sw = new ObjPanelSwitch(path);
    ConnectAdd(sw);
    if (FindChild(sw) < 0) {
        delete sw;
        return;
    }
    m_current_switch = sw;
}

// Ignored when no switch is open. From here on AddToCurrentParent puts rows into the new case,
// until the next SwitchCase or SwitchEnd. A refused case leaves the previous parent in place.
void ObjPanel::SwitchCase(int value)
{
    HCell* sw = m_current_switch.Obj();
    if (!sw) return;
    ObjPanelCase* c = new ObjPanelCase(value);
    sw->ConnectAdd(c);
    if (sw->FindChild(c) < 0) {
        delete c;
        return;
    }
    m_current_case = c;
    m_current_parent = c;
}

// Rows go back to the switch's parent. Without an open switch the current parent is left alone, so
// an extra call does no more than clear two empty handles.
void ObjPanel::SwitchEnd()
{
    if (HCell* sw = m_current_switch.Obj()) {
        HCell* parent = dynamic_cast<HCell*>(sw->Parent());
        m_current_parent = parent ? parent : this;
    }
    m_current_case = static_cast<const HCell*>(nullptr);
    m_current_switch = static_cast<const HCell*>(nullptr);
}

// Unlike Ini, this also forgets the roots, so they have to be added again before the next Ini. The
// owner key stays.
void ObjPanel::Reset()
{
    ResetChildren();
    m_roots.Reset();
    m_tag_paths.Reset();
    m_tag_path_growth.ReAlloc(0);
    m_current_switch = static_cast<const HCell*>(nullptr);
    m_current_case = static_cast<const HCell*>(nullptr);
    Dirty();
}

// Reaches direct children only. The rows inside a switch's cases are not visited; their live
// clones, which IniPanel places beside the switch, are.
void ObjPanel::RefreshHiddenData()
{
    for (int i = 0; i < ChildCount(); ++i)
        if (ObjPanelControl* c = dynamic_cast<ObjPanelControl*>(ChildAt(i))) c->RefreshHiddenData();
}

void ObjPanel::RefreshEnable()
{
    for (int i = 0; i < ChildCount(); ++i)
        if (ObjPanelControl* c = dynamic_cast<ObjPanelControl*>(ChildAt(i))) c->RefreshEnable();
}

// A panel held by a tag refreshes the cell that owns the tag, not the tag; any other parent is
// refreshed directly.
void ObjPanel::RefreshParent()
{
    Cell* parent = Parent();
    if (!parent) return;
    if (Cell* owner = OwnerP()) {
        owner->Refresh();
        return;
    }
    parent->Refresh();
}

// ---------------------------------------------------------------------------------------------
// Ini

void ObjPanel::Ini(ObjPanel& source)
{
    if (&source == this) return;  // the rows would be deleted before they are cloned
    ResetChildren();
    m_tag_paths.Reset();
    m_tag_path_growth.ReAlloc(0);
    m_current_switch = static_cast<const HCell*>(nullptr);
    m_current_case = static_cast<const HCell*>(nullptr);
    Dirty();

    m_owner_key = source.m_owner_key;
    IniPanel(*this, source);
    // The paths are deep copies, so the source panel may go away afterwards.
    for (int i = 0; i < source.m_tag_paths.Count(); ++i)
        if (const TagPath* p = source.m_tag_paths[i]) {
            m_tag_paths.Move(new TagPath(*p), 4);
            SetGrowth(m_tag_paths.Count() - 1, source.TagPathGrowth(i));
        }

    // Each direct child is offered every root in turn. Switches are tested first and get their own
    // IniTags; children that are neither switch nor control are passed over.
    for (int r = 0; r < m_roots.Count(); ++r) {
        HCell* root = m_roots[r] ? m_roots[r]->m_cell.Obj() : nullptr;
        if (!root) continue;
        for (int i = 0; i < ChildCount(); ++i) {
            HCell* child = ChildAt(i);
            if (ObjPanelSwitch* sw = dynamic_cast<ObjPanelSwitch*>(child)) sw->IniTags(*root);
            else if (ObjPanelControl* c = dynamic_cast<ObjPanelControl*>(child)) c->IniTags(*root);
        }
    }
    // Has to follow the binding above: IsShownByControl looks for controls among a tag's links,
    // and a row not yet bound would make its value look hidden.
    IniHiddenTags();
}

namespace {
// A clone of source through the class table, as a hierarchical cell; null when it cannot be made.
HCell* CloneCell(const HCell& source)
{
    // A clone that is not hierarchical cannot hold a row's children, so it is deleted here and the
    // caller sees the same null as for a failed clone.
    Cell* c = source.Clone();
    if (!c) return nullptr;
    HCell* h = dynamic_cast<HCell*>(c);
    if (!h) delete c;
    return h;
}

// Connects child as the last child of parent; deletes it and gives null when refused.
HCell* Attach(HCell& parent, HCell* child)
{
    if (!child) return nullptr;
    parent.ConnectAdd(child);
    if (parent.FindChild(child) < 0) {
        delete child;
        return nullptr;
    }
    return child;
}
}  // namespace

// Copies the children of source under target, level by level. A child that cannot be cloned or
// attached is skipped with everything below it, and its siblings go on. For a source of row A and
// a switch with cases {B, C} and {D}, an empty panel ends up with A, the switch with both cases,
// then live clones of B and C.
void ObjPanel::IniPanel(HCell& target, const HCell& source)
{
    for (int i = 0; i < source.ChildCount(); ++i) {
        const HCell* child = source.ChildAt(i);
        if (!child) continue;
        HCell* clone = Attach(target, CloneCell(*child));
        if (!clone) continue;
        ObjPanelSwitch* sw = dynamic_cast<ObjPanelSwitch*>(clone);
        if (!sw) {
            if (ObjPanelControl* c = dynamic_cast<ObjPanelControl*>(clone)) c->SetPanel(*this);
            IniPanel(*clone, *child);
            continue;
        }
        sw->SetPanel(*this);
        const ObjPanelSwitch* from = dynamic_cast<const ObjPanelSwitch*>(child);
        if (!from) continue;
        // A switch is copied case by case instead of by the general recursion, so only its cases
        // and their rows are taken over.
        for (int k = 0; k < from->CaseCount(); ++k) {
            const ObjPanelCase* c = from->CaseAt(k);
            HCell* caseClone = c ? Attach(*sw, CloneCell(*c)) : nullptr;
            if (!caseClone) continue;
            for (int j = 0; j < c->ChildCount(); ++j) {
                const HCell* row = c->ChildAt(j);
                HCell* rowClone = row ? Attach(*caseClone, CloneCell(*row)) : nullptr;
                if (!rowClone) continue;
                if (ObjPanelControl* rc = dynamic_cast<ObjPanelControl*>(rowClone)) rc->SetPanel(*this);
                IniPanel(*rowClone, *row);
            }
        }
        // The live rows, clones of the first case's, follow the switch.
        sw->SetPanelChildI(ChildCount());
        if (const ObjPanelCase* first = from->CaseAt(0)) {
            for (int j = 0; j < first->ChildCount(); ++j) {
                const HCell* row = first->ChildAt(j);
                HCell* live = row ? Attach(target, CloneCell(*row)) : nullptr;
                if (!live) continue;
                if (ObjPanelControl* lc = dynamic_cast<ObjPanelControl*>(live)) lc->SetPanel(*this);
                IniPanel(*live, *row);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Hidden data

namespace {
// A tag counts as shown as soon as one of its links leads to a panel control; links to other cells
// do not matter.
bool IsShownByControl(const Tag& tag)
{
    const Synapser* links = tag.Links();
    if (!links) return false;
    for (int k = 0; k < links->Count(); ++k)
        if (dynamic_cast<ObjPanelControl*>(links->Target(k))) return true;
    return false;
}

HCell* AsHCell(Cell* c)
{
    if (!c || !Cell::IsInherited(c->ShortKey(), HCell::kShortKey)) return nullptr;
    return dynamic_cast<HCell*>(c);
}

// The class key of the tag's value, or 0 for a tag without one.
unsigned long long ValueKey(const Tag& tag) { return tag.Value() ? tag.Value()->ShortKey() : 0; }

// The text of one more step, cut to fit a buffer of size characters.
DynamicString<char> StepText(int size, const DynamicString<char>& before, const Tag& tag)
{
    // Keys are printed in hex. With before "Part(1a)" and a tag "Size" whose value has key 0x2b,
    // the text becomes "Part(1a)->Size(2b)".
    DynamicString<char> text;
    text.Printf(size, "%s->%s(%llx)", before.Text(), tag.Name().Text(), ValueKey(tag));
    return text;
}

// Collects the paths of the leaf values under a tag that no control shows, each tag once.
class HiddenCollector {
public:
    Container<TagPath> m_paths;

    // Walks depth first with one shared path, which is edited in place and put back before
    // returning. A value that is null or not hierarchical is a leaf; a hierarchical one is only
    // passed through, so one without tags yields no path.
    void Visit(Tag& tag, TagPath& path, int depth)
    {
        HCell* value = AsHCell(tag.Value());
        if (!value) {
            Leaf(tag, path);
            return;
        }
        // Bounds the recursion, also for cells that lead back to themselves. What lies below the
        // limit gets no row.
        if (depth >= kCellMaxNesting) return;
        // The new step starts with index -1 and is rewritten for each tag of value in the loop
        // below.
        path.AddItem(value->ShortKey(), -1, 0, value->FullKey());
        const int last = path.Count() - 1;
        // Each sibling's text is built from this copy; otherwise the names of earlier siblings
        // would pile up in it.
        const DynamicString<char> before = path.m_text;
        for (int j = 0; j < value->TagCount(); ++j) {
            Tag* t = value->TagValueAt(j);
            if (!t) continue;
            s_TagPathItem* item = path[last];  // a deeper visit may move the steps
            item->m_index.m_value = j;
            item->m_value_key = ValueKey(*t);
            item->m_name = t->Name().Text();
            path.m_text = StepText(ObjPanel::kHiddenTextSize, before, *t);
            Visit(*t, path, depth + 1);
        }
        path.DeleteLast();
        path.m_text = before;
    }

private:
    void Leaf(Tag& tag, const TagPath& path)
    {
        // The same tag can be reached from two roots or along two paths; the first path found is
        // the one kept.
        for (int i = 0; i < m_collected.Count(); ++i)
            if (m_collected[i] == &tag) return;
        if (IsShownByControl(tag)) return;
        m_paths.Move(new TagPath(path), 8);
        m_collected.Add(&tag, 8);
    }

    DynamicArray<const Tag*> m_collected;
};
}  // namespace

// Works in two passes: first all paths are collected, then the rows are added. Controls made in
// the second pass therefore cannot influence which tags count as hidden.
void ObjPanel::IniHiddenTags()
{
    HiddenCollector collector;
    for (int r = 0; r < m_roots.Count(); ++r) {
        HCell* root = m_roots[r] && m_roots[r]->m_hidden_tags ? m_roots[r]->m_cell.Obj() : nullptr;
        if (!root) continue;
        TagPath path;
        path.AddItem(root->ShortKey(), -1, 0, root->FullKey());
        DynamicString<char> rootText;
        rootText.Printf(kHiddenRootTextSize, "%s(%llx)", root->FullKey(), root->ShortKey());
        for (int i = 0; i < root->TagCount(); ++i) {
            Tag* t = root->TagValueAt(i);
            if (!t) continue;
            const Cell* v = t->Value();
            if (v && Cell::IsInherited(v->ShortKey(), ObjPanel::kShortKey)) continue;  // a panel's own cell
            s_TagPathItem* item = path[0];
            item->m_index.m_value = i;
            item->m_value_key = ValueKey(*t);
            item->m_name = t->Name().Text();
            path.m_text = StepText(kHiddenRootTextSize, rootText, *t);
            // Depth starts at 1 because the root's own step is already in the path.
            collector.Visit(*t, path, 1);
        }
    }

    for (int p = 0; p < collector.m_paths.Count(); ++p) {
        const TagPath* path = collector.m_paths[p];
        if (!path) continue;
        // The host slot returns nothing, so a grown child count is the sign that it made a row.
        const int before = ChildCount();
        AddHiddenDataControlDyn(*path);
        // Only a control the host just added is bound (a panel without a host adds none).
        ObjPanelControl* added =
            ChildCount() > before ? dynamic_cast<ObjPanelControl*>(ChildAt(ChildCount() - 1)) : nullptr;
        if (!added) continue;
        added->SetPanel(*this);
        // The path does not record which root it came from, so the new control is offered every
        // root that has hidden tags.
        for (int r = 0; r < m_roots.Count(); ++r) {
            HCell* root = m_roots[r] && m_roots[r]->m_hidden_tags ? m_roots[r]->m_cell.Obj() : nullptr;
            if (root) added->IniTags(*root);
        }
    }
    // Runs last, and also when no hidden value was found, so a host can rely on the generic rows
    // being there.
    IniHiddenTagsPlatf();
}

// ---------------------------------------------------------------------------------------------
// Binding

const Cell& ObjPanel::TagPathToCell(void (*build)(TagPath& path)) const
{
    static const Cell kNoCell;
    if (!build) return kNoCell;
    TagPath path;
    build(path);
    // A step whose tag its owner does not know (index -1) reaches no cell; only a path of the root
    // alone stands for the root itself.
    if (!path.m_by_name && path.Count() > 1)
        for (int i = 0; i < path.Count(); ++i)
            if (!path[i] || path[i]->m_index.m_value < 0) return kNoCell;
    for (int r = 0; r < m_roots.Count(); ++r) {
        HCell* root = m_roots[r] ? m_roots[r]->m_cell.Obj() : nullptr;
        if (!root) continue;
        SSlave<HCell> cell;
        Index index;
        if (!root->EvalTagPath(cell, index, path, -1)) continue;
        HCell* reached = cell.Obj();
        if (!reached) continue;
        if (index.m_value < 0) return *reached;
        BTag* tag = reached->TagAt(index.m_value);
        if (tag && tag->IsTag()) {
            const Cell* value = static_cast<Tag*>(tag)->Value();
            return value ? *value : kNoCell;
        }
        return *reached;
    }
    return kNoCell;
}

bool ObjPanel::EvalPath(SSlave<HCell>& cell, Index& index, const TagPath& path, HCell& root)
{
    return root.EvalTagPath(cell, index, path, -1);
}

namespace {
ObjPanelControl* FindById(const HCell& parent, int id)
{
    for (int i = 0; i < parent.ChildCount(); ++i) {
        HCell* child = parent.ChildAt(i);
        // Rows inside a switch's cases are skipped with the switch. The live clones beside it are
        // the ones that answer events.
        if (!child || dynamic_cast<ObjPanelSwitch*>(child)) continue;
        if (ObjPanelControl* c = dynamic_cast<ObjPanelControl*>(child)) {
            // A control without an id (negative) answers none.
            const long long first = c->ItemId();
            // A control owns a run of ids: with first id 100 and a count of 3 it answers 100, 101
            // and 102, but not 103. The sum is done in long long, so a first id near the int limit
            // cannot overflow.
            if (first >= 0 && first <= id && id < first + c->WindowIdCount()) return c;
        }
        if (child->ChildCount() > 0)
            if (ObjPanelControl* hit = FindById(*child, id)) return hit;
    }
    return nullptr;
}
}  // namespace

SSlave<ObjPanelControl> ObjPanel::FindControlByPanelItemId(int id) const
{
    SSlave<ObjPanelControl> handle;
    if (ObjPanelControl* c = FindById(*this, id)) handle = c;
    return handle;
}

bool ObjPanel::ProcessPanelEvent(ObjPanelEvent& event)
{
    if constexpr (!kaldo_variant::kPanelEvents) return false;
    const s_ObjPanelSceneHooks* hooks = s_scene_hooks;
    SHandleObj* scene = SceneP();
    // This and begin dereference scene, so every use below tests scene first.
    const auto isOpen = [&] { return hooks && hooks->is_undo_open && hooks->is_undo_open(*scene); };
    const auto begin = [&] {
        if (hooks && hooks->undo_begin) hooks->undo_begin(*scene, "Pan", "FEATURE DISABLED IN RELEASE!");
    };
    switch (event.Kind()) {
        case ObjPanelEvent::kValueChanged:
        case ObjPanelEvent::kAccepted: {
            // Held by handle and read again after begin, because the undo hook runs host code in
            // between and the control may be gone by then.
            SSlave<ObjPanelControl> control = FindControlByPanelItemId(event.ItemId());
            if (!control.Obj()) return false;
            // An undo step is opened only for a wrapped owner and only if none is open. Without a
            // scene the control still gets the event, just with no undo step.
            if (scene && IsWrap() && !isOpen()) begin();
            if (ObjPanelControl* c = control.Obj()) c->ProcessPanelEvent(event);
            return true;
        }
        case ObjPanelEvent::kEditEnd:
            // isOpen being true already implies that hooks is set, which makes the direct access
            // to undo_end valid. The event counts as handled even when there was nothing to close.
            if (scene && isOpen() && hooks->undo_end) hooks->undo_end(*scene, LabelString("Tool adjusted"));
            return true;
        case ObjPanelEvent::kEditBegin:
            // Unlike a value change, the start of an edit opens the step whether or not the owner
            // is wrapped. Later changes in the same edit find it open and add no second one.
            if (scene && !isOpen()) begin();
            return true;
        default:
            return false;
    }
}
