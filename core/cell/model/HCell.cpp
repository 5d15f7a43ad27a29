// HCell: tree building, dirtiness and refresh, tags, the path checksum, tree copies, hierarchy actions.
#include "core/cell/model/HCell.h"

#include "core/cell/requests/ScriptCell.h"

static_assert(HCell::kShortKey == 0x3c9b5c209794d713ull);
static_assert(HCell_AddChild_Act::kShortKey == 0x11c7b8f10ee5783full);
static_assert(HCell_Replace_Act::kShortKey == 0xdfec713c82da2b15ull);

namespace {
constexpr unsigned long long kScriptCellKey = Crc64OfName("ScriptCell");
constexpr unsigned long long kIdxCellKey = Crc64OfName("IdxCell");
static_assert(kScriptCellKey == 0xae3f7fc97e38e16dull);
static_assert(kIdxCellKey == 0xba8ec47b8188bbd3ull);

// The version number that opens every path checksum.
constexpr int32_t kPathCrcVersion = 55100;

// The checksum runs over the little-endian bytes of each value, as memory blocks hold them.
template <class T>
uint64_t Crc64RunValue(uint64_t reg, T v)
{
    return Crc64Run(reg, &v, sizeof(v));
}

// Calls f(tag, links, k) for every live link k of every tag in the tree below root (root included),
// walking without recursion so that deep trees cannot overflow the stack.
template <class F>
void ForEachTagLink(HCell* root, F&& f)
{
    DynamicArray<HCell*> walk;
    walk.Add(root);
    while (walk.Count() > 0) {
        HCell* c = walk[walk.Count() - 1];
        walk.m_count--;
        for (int i = 0; i < c->TagCount(); ++i) {
            Tag* t = c->TagValueAt(i);
            Synapser* links = t ? t->Links() : nullptr;
            if (!links) continue;
            for (int k = 0; k < links->Count(); ++k)
                if (links->Target(k)) f(*t, *links, k);
        }
        for (int i = c->ChildCount() - 1; i >= 0; --i)
            if (c->ChildAt(i)) walk.Add(c->ChildAt(i), 16);
    }
}
}  // namespace

HCell::HCell() : m_self(this, kOwnMaster) {}

HCell::~HCell()
{
    // Links to this cell read null from here on, while tags and children are torn down.
    m_self.DetachObj();
    m_tags.ResetMem();
    m_children.ResetMem();
    m_parent = static_cast<const Cell*>(nullptr);
}

HCell* HCell::Create() { return new HCell(); }

// Tags pair by position; a source with fewer tags (another class) pairs only as far as it goes.
void HCell::Copy(const Cell& source)
{
    const HCell* src = dynamic_cast<const HCell*>(&source);
    if (!src || src == this) return;
    const int n = std::min(m_tags.Count(), src->m_tags.Count());
    for (int i = 0; i < n; ++i)
        if (m_tags[i] && src->m_tags[i]) m_tags[i]->Copy(*src->m_tags[i]);
}

void HCell::CopyValue(const Cell& source)
{
    const HCell* src = dynamic_cast<const HCell*>(&source);
    if (!src || src == this) return;
    const int n = std::min(m_tags.Count(), src->m_tags.Count());
    for (int i = 0; i < n; ++i)
        if (m_tags[i] && src->m_tags[i]) m_tags[i]->CopyValue(*src->m_tags[i]);
}

void HCell::Dirty()
{
    if (m_dirty) return;
    m_dirty = true;
    if (Cell* parent = m_parent.Obj()) parent->Dirty();
}

void HCell::DirtyRecur()
{
    Dirty();
    for (int i = 0; i < m_tags.Count(); ++i)
        if (m_tags[i]) m_tags[i]->DirtyRecur();
}

void HCell::Refresh()
{
    if (!m_dirty) return;
    m_dirty = false;
    for (int i = 0; i < m_tags.Count(); ++i)
        if (m_tags[i]) m_tags[i]->Refresh();
    for (int i = 0; i < m_children.Count(); ++i)
        if (m_children[i]) m_children[i]->Refresh();
}

SSlave<Cell> HCell::Processing(const Cell& action)
{
    if (action.ShortKey() == kScriptCellKey) {
        if (Cell* result = ScriptCell::Run(action)) {
            Processing(*result);
            delete result;
        }
    }
    return SSlave<Cell>();
}

bool HCell::IsProcess(unsigned long long key) const
{
    return key == kScriptCellKey || key == HCell_Replace_Act::kShortKey || key == HCell_AddChild_Act::kShortKey ||
           IsInherited(key, kIdxCellKey);
}

bool HCell::operator==(const Cell& other) const
{
    if (other.ShortKey() != ShortKey()) return false;
    const HCell* o = dynamic_cast<const HCell*>(&other);
    if (!o || o->m_tags.Count() != m_tags.Count()) return false;
    for (int i = 0; i < m_tags.Count(); ++i) {
        const BTag* a = m_tags[i];
        const BTag* b = o->m_tags[i];
        if (!a || !b || !(*a == *b)) return false;
    }
    return true;
}

void HCell::AllocTags() {}
void HCell::DefaultTags() {}
void HCell::AllocLegacyTag(int, SObject<LegacyTag>&) {}

void HCell::ConnectChild(HCell* child, int step)
{
    m_children.Move(child, step);
    Dirty();
}

void HCell::ConnectChild(HCell* child, int position, int step)
{
    m_children.Include(child, position, step);
    Dirty();
}

bool HCell::IsConnectable(unsigned long long childKey) const { return IsInherited(childKey, HCell::kShortKey); }

VirtualGate* HCell::GateP() const { return nullptr; }
const GateKey* HCell::GateKeyC() const { return nullptr; }
int HCell::LegacyTagFindByVerName(double, const char*, double) const { return -1; }
int HCell::LegacyTagFindByVerNameKey(double, const char*, unsigned long long, double) const { return -1; }

// ---------------------------------------------------------------------------------------------
// Tree building

int HCell::FindChild(const HCell* child) const
{
    for (int i = 0; i < m_children.Count(); ++i)
        if (m_children[i] == child) return i;
    return -1;
}

bool HCell::IsUnconnected(const HCell* other) const
{
    return FindChild(other) < 0 && (!other || other->FindChild(this) < 0);
}

void HCell::ConnectAdd(HCell* child)
{
    if (!child || child == this) return;
    if (!IsUnconnected(child) || !IsConnectable(child->ShortKey())) return;
    // The slot first: a list that cannot grow deletes what it is given, and the child is the
    // caller's while it is refused.
    m_children.ReAllocMem(m_children.Count() + 1);
    if (m_children.m_capacity <= m_children.Count()) return;
    ConnectChild(child, 1);
    child->m_parent = static_cast<const Cell*>(this);
}

SSlave<HCell> HCell::CreateChildAdd(HCell* child)
{
    ConnectAdd(child);
    SSlave<HCell> handle;
    if (child && FindChild(child) >= 0) handle = child;
    return handle;
}

void HCell::DisconnectChild(const HCell* child)
{
    const int i = FindChild(child);
    if (i < 0) return;
    m_children.Delete(i);
    Dirty();
}

void HCell::DisconnectFromParent()
{
    HCell* parent = dynamic_cast<HCell*>(m_parent.Obj());
    if (!parent) return;
    if (parent->FindChild(this) >= 0) {
        parent->DisconnectChild(this);  // destroys this cell
        return;
    }
    m_parent = static_cast<const Cell*>(nullptr);
}

void HCell::ConnectTagParent(Tag& tag) { m_parent = static_cast<const Cell*>(&tag); }

// ---------------------------------------------------------------------------------------------
// Tags

void HCell::AddTag(BTag* tag) { m_tags.Move(tag, 1); }

Tag* HCell::AddValueTag(const char* name, Cell* value)
{
    Tag* tag = new Tag(*this, value, DynamicString<char>(name));
    if (!m_tags.Move(tag, 1)) return nullptr;  // the list deleted the tag and its value
    if (HCell* hv = dynamic_cast<HCell*>(value)) hv->ConnectTagParent(*tag);
    return tag;
}

ExTag* HCell::AddExTag(const char* name)
{
    ExTag* tag = new ExTag(*this, DynamicString<char>(name));
    return m_tags.Move(tag, 1) ? tag : nullptr;
}

Tag* HCell::TagValueAt(int i) const
{
    BTag* t = TagAt(i);
    return t && t->IsTag() ? static_cast<Tag*>(t) : nullptr;
}

Cell* HCell::DirtTagLinks(int i)
{
    Tag* tag = TagValueAt(i);
    if (!tag) return nullptr;
    Synapser& links = tag->LinksM();
    for (int k = 0; k < links.Count();) {
        Cell* target = links.Target(k);
        if (!target) {
            links.DeleteFastAt(k);  // the link moved here is visited next
            continue;
        }
        if (!target->IsDirty()) target->Dirty();
        ++k;
    }
    return tag->Value();
}

int HCell::FindTag(const char* name) const
{
    if (!name) return -1;
    for (int i = 0; i < m_tags.Count(); ++i)
        if (m_tags[i] && m_tags[i]->Name() == name) return i;
    return -1;
}

int HCell::CalcTagsCount() const
{
    int n = 0;
    for (int i = 0; i < m_tags.Count(); ++i)
        if (m_tags[i] && m_tags[i]->IsTag()) ++n;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Path checksum

unsigned long long HCell::CalcHCellPathCRC() const
{
    uint64_t reg = Crc64Start();
    reg = Crc64RunValue(reg, kPathCrcVersion);
    reg = Crc64RunValue(reg, int32_t(m_children.Count()));
    reg = Crc64RunValue(reg, int32_t(m_tags.Count()));
    for (int i = 0; i < m_tags.Count(); ++i)
        reg = Crc64RunValue(reg, uint64_t(m_tags[i] ? m_tags[i]->CalcTagCRC() : 0));
    uint64_t h = Crc64Finish(reg);
    if (const Cell* parent = m_parent.Obj()) {
        if (parent->ShortKey() == Tag::kShortKey) {
            const Tag* tag = static_cast<const Tag*>(parent);
            if (const HCell* owner = dynamic_cast<const HCell*>(&tag->Owner())) h += owner->CalcHCellPathCRC();
            h += tag->CalcTagCRC();
        } else if (const HCell* p = dynamic_cast<const HCell*>(parent)) {
            h += p->CalcHCellPathCRC();
        }
    }
    return h + ShortKey();
}

// ---------------------------------------------------------------------------------------------
// Tree copy

namespace {
using CellMap = HashContainer<CellTableKey, HCell*, 75>;

unsigned long long AddressKey(const Cell* c) { return (unsigned long long)(uintptr_t)c; }

HCell* CloneOne(const HCell& source)
{
    Cell* c = source.Clone();
    if (!c) return nullptr;
    HCell* h = dynamic_cast<HCell*>(c);
    if (!h) delete c;
    return h;
}

struct CloneStep {
    const HCell* source;
    HCell* copy;
    int next;  // the next child of source to copy
};
static_assert(std::is_trivially_copyable_v<CloneStep>);
}  // namespace

HCell* HCell::CloneHierarchy(const HCell& source)
{
    HCell* root = CloneOne(source);
    if (!root) return nullptr;

    // Count the source cells to size the map.
    int cells = 0;
    {
        DynamicArray<const HCell*> todo;
        todo.Add(&source);
        while (todo.Count() > 0) {
            const HCell* c = todo[todo.Count() - 1];
            todo.m_count--;
            ++cells;
            for (int i = 0; i < c->ChildCount(); ++i)
                if (c->ChildAt(i)) todo.Add(c->ChildAt(i), 16);
        }
    }
    int slots = 1;
    while (slots < cells && slots < (1 << 30)) slots <<= 1;
    CellMap map;
    map.AllocNull(slots);
    map.Move(new Pair<CellTableKey, HCell*>(CellTableKey(AddressKey(&source)), root), 1);

    // Pre-order copy: a cell is connected to the copy of its source parent.
    DynamicArray<CloneStep> stack;
    stack.Add(CloneStep{&source, root, 0}, 16);
    while (stack.Count() > 0) {
        CloneStep& top = stack[stack.Count() - 1];
        if (top.next >= top.source->ChildCount()) {
            stack.m_count--;
            continue;
        }
        const HCell* child = top.source->ChildAt(top.next++);
        HCell* parentCopy = top.copy;
        if (!child) continue;
        HCell* copy = CloneOne(*child);
        if (!copy) continue;  // an unregistered class: its subtree is left out
        parentCopy->ConnectAdd(copy);
        if (parentCopy->FindChild(copy) < 0) {
            delete copy;
            continue;
        }
        map.Move(new Pair<CellTableKey, HCell*>(CellTableKey(AddressKey(child)), copy), 1);
        stack.Add(CloneStep{child, copy, 0}, 16);
    }

    // Links inside the source tree point, in the copy, at the copied cells.
    ForEachTagLink(root, [&](Tag&, Synapser& links, int k) {
        const Pair<CellTableKey, HCell*>* hit = map.FindP(CellTableKey(AddressKey(links.Target(k))));
        if (hit) *links.Link(k) = static_cast<const Cell*>(hit->second);
    });
    return root;
}

// ---------------------------------------------------------------------------------------------
// Options tree and external tags

void HCell::ConnectTagsOpt(HCell& options)
{
    for (int i = 0; i < TagCount(); ++i) {
        Tag* t = TagValueAt(i);
        if (!t) continue;
        for (int j = 0; j < options.TagCount(); ++j) {
            Tag* ot = options.TagValueAt(j);
            if (!ot || !(ot->Name() == t->Name())) continue;
            if (t->Value() && ot->Value() && t->Value()->ShortKey() == ot->Value()->ShortKey()) t->ConnectOptRecur(*ot);
            break;
        }
    }
}

void HCell::FocusOptTags()
{
    for (int i = 0; i < TagCount(); ++i)
        if (Tag* t = TagValueAt(i)) t->FocusOptRecur();
}

void HCell::UnfocusOptTags()
{
    for (int i = 0; i < TagCount(); ++i)
        if (Tag* t = TagValueAt(i)) t->UnfocusOptRecur();
}

void HCell::ReconnectExTags()
{
    ForEachTagLink(this, [](Tag& t, Synapser& links, int k) {
        Cell* target = links.Target(k);
        if (target->ShortKey() == ExTag::kShortKey) static_cast<ExTag*>(target)->PointAt(t);
    });
}

// ---------------------------------------------------------------------------------------------
// Hierarchy actions: the payload is a copy of the incoming tree, kept as a child.

static SSlave<Cell> TakeTreeCopy(HCell& act, const Cell& action)
{
    const HCell* tree = dynamic_cast<const HCell*>(&action);
    if (!tree || !Cell::IsInherited(action.ShortKey(), HCell::kShortKey)) return act.HCell::Processing(action);
    HCell* copy = HCell::CloneHierarchy(*tree);
    if (copy) {
        act.ConnectAdd(copy);
        if (act.FindChild(copy) < 0) delete copy;
    }
    return SSlave<Cell>();
}

SSlave<Cell> HCell_AddChild_Act::Processing(const Cell& action) { return TakeTreeCopy(*this, action); }
bool HCell_AddChild_Act::IsProcess(unsigned long long key) const { return IsInherited(key, HCell::kShortKey); }
SSlave<Cell> HCell_Replace_Act::Processing(const Cell& action) { return TakeTreeCopy(*this, action); }
bool HCell_Replace_Act::IsProcess(unsigned long long key) const { return IsInherited(key, HCell::kShortKey); }
