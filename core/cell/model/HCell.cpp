// HCell: tree building, dirtiness and refresh, tags, the path checksum, tree copies, hierarchy actions.
#include "core/cell/model/HCell.h"

#include "core/cell/requests/ScriptCell.h"

#include <algorithm>
#include <cstring>
#include <new>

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

// An open-addressing set of child addresses (null is the empty slot), at most half full; it only
// grows, and a removal drops the whole index.
struct HCell::ChildIndex {
    DynamicArray<const HCell*> slots;
    int count = 0;  // the children added since the last build

    static size_t Home(const HCell* c, int mask)
    {
        uint64_t h = uint64_t(uintptr_t(c)) * 0x9e3779b97f4a7c15ull;
        return size_t(h >> 32) & size_t(mask);
    }
    bool Contains(const HCell* c) const
    {
        if (!c) return false;
        const int mask = slots.m_count - 1;
        for (size_t i = Home(c, mask);; i = (i + 1) & size_t(mask)) {
            if (slots.m_array[i] == c) return true;
            if (!slots.m_array[i]) return false;
        }
    }
    // False when the table could not grow (the index is then unusable).
    bool Add(const HCell* c)
    {
        ++count;
        if (!c) return true;  // a null child (never made by ConnectAdd) is counted, not stored
        if (2 * (count + 1) > slots.m_count && !Rehash(4 * (count + 1))) return false;
        const int mask = slots.m_count - 1;
        size_t i = Home(c, mask);
        while (slots.m_array[i] && slots.m_array[i] != c) i = (i + 1) & size_t(mask);
        slots.m_array[i] = c;
        return true;
    }
    bool Rehash(int atLeast)
    {
        int n = 64;
        while (n < atLeast) n *= 2;
        DynamicArray<const HCell*> old;
        old.Swap(slots);
        slots.AddEmptyArray(n);
        if (slots.m_count != n) {
            count = -1;  // never ready again: rebuilt on the next use
            return false;
        }
        std::memset(static_cast<void*>(slots.m_array), 0, sizeof(const HCell*) * size_t(n));
        for (int i = 0; i < old.m_count; ++i)
            if (const HCell* c = old.m_array[i]) {
                size_t k = Home(c, n - 1);
                while (slots.m_array[k]) k = (k + 1) & size_t(n - 1);
                slots.m_array[k] = c;
            }
        return true;
    }
};

HCell::HCell() : m_self(this, kOwnMaster) {}

HCell::~HCell()
{
    // Links to this cell read null from here on, while tags and children are torn down.
    m_self.DetachObj();
    m_tags.ResetMem();
    m_children.ResetMem();
    m_parent = static_cast<const Cell*>(nullptr);
    delete m_childIndex;
    m_childIndex = nullptr;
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
    const bool indexed = m_childIndex && ChildIndexReady();
    if (m_children.Move(child, step) && indexed) m_childIndex->Add(child);
    Dirty();
}

void HCell::ConnectChild(HCell* child, int position, int step)
{
    const bool indexed = m_childIndex && ChildIndexReady();
    const int before = m_children.Count();
    m_children.Include(child, position, step);
    if (indexed && m_children.Count() > before) m_childIndex->Add(child);
    Dirty();
}

bool HCell::IsConnectable(unsigned long long childKey) const { return IsInherited(childKey, HCell::kShortKey); }

VirtualGate* HCell::GateP() const { return nullptr; }
const GateKey* HCell::GateKeyC() const { return nullptr; }
int HCell::LegacyTagFindByVerName(double, const char*, double) const { return -1; }
int HCell::LegacyTagFindByVerNameKey(double, const char*, unsigned long long, double) const { return -1; }

// ---------------------------------------------------------------------------------------------
// Tree building

namespace {
// Shorter lists are scanned.
constexpr int kChildIndexFrom = 32;
}  // namespace

bool HCell::ChildIndexReady() const { return m_childIndex->count == m_children.Count(); }

bool HCell::HasChild(const HCell* child) const
{
    if (m_children.Count() < kChildIndexFrom) return FindChild(child) >= 0;
    if (!m_childIndex || !ChildIndexReady()) {
        // (Re)build from the list; a failed allocation leaves the scan.
        delete m_childIndex;
        m_childIndex = new (std::nothrow) ChildIndex();
        bool built = m_childIndex != nullptr && m_childIndex->Rehash(4 * m_children.Count());
        for (int i = 0; built && i < m_children.Count(); ++i) built = m_childIndex->Add(m_children.m_array[i]);
        if (!built) {
            delete m_childIndex;
            m_childIndex = nullptr;
            return FindChild(child) >= 0;
        }
        KALDO_ASSERT(CheckChildIndex(), "the child index holds the children");
    }
    return m_childIndex->Contains(child);
}

bool HCell::CheckChildIndex() const
{
    if (!m_childIndex || !ChildIndexReady()) return true;  // not in use
    // Every child stored, and as many addresses as children: nothing else (a child is in one
    // list once).
    int stored = 0;
    for (int i = 0; i < m_childIndex->slots.m_count; ++i)
        if (m_childIndex->slots.m_array[i]) ++stored;
    int nonNull = 0;
    for (int i = 0; i < m_children.Count(); ++i)
        if (m_children.m_array[i]) {
            if (!m_childIndex->Contains(m_children.m_array[i])) return false;
            ++nonNull;
        }
    return stored == nonNull;
}

int HCell::FindChild(const HCell* child) const
{
    for (int i = 0; i < m_children.Count(); ++i)
        if (m_children[i] == child) return i;
    return -1;
}

bool HCell::IsUnconnected(const HCell* other) const { return !HasChild(other) && (!other || !other->HasChild(this)); }

void HCell::ConnectAdd(HCell* child)
{
    if (!child || child == this) return;
    if (IsUnconnected(child)) AppendChild(child);
}

void HCell::ConnectAddNew(HCell* child)
{
    if (!child || child == this) return;
    KALDO_ASSERT(!child->Parent() && !HasChild(child) && !child->HasChild(this), "a child just made");
    AppendChild(child);
}

void HCell::AppendChild(HCell* child)
{
    if (!IsConnectable(child->ShortKey())) return;
    // The slot first: a list that cannot grow deletes what it is given, and the child is the
    // caller's while it is refused. A full list grows by half, so long lists are built in linear
    // time.
    const int count = m_children.Count();
    if (m_children.m_capacity <= count) {
        m_children.ReAllocMem(count + std::max(1, count / 2));
        if (m_children.m_capacity <= count) return;
    }
    ConnectChild(child, 1);
    child->m_parent = static_cast<const Cell*>(this);
}

SSlave<HCell> HCell::CreateChildAdd(HCell* child)
{
    ConnectAdd(child);
    SSlave<HCell> handle;
    if (child && HasChild(child)) handle = child;
    return handle;
}

void HCell::ResetChildren()
{
    delete m_childIndex;
    m_childIndex = nullptr;
    m_children.Reset();
}

void HCell::DisconnectChild(const HCell* child)
{
    const int i = FindChild(child);
    if (i < 0) return;
    delete m_childIndex;
    m_childIndex = nullptr;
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
