// GCell: the gate-cell table, gate cells, saving a tree through its gate, rebuilding it, resolving links.
#include "core/cell/gates/GCell.h"

#include "core/cell/gates/ClipboardGate.h"
#include "core/cell/gates/DragDropGate.h"
#include "core/cell/gates/HddGate.h"
#include "core/cell/model/CellLocation.h"
#include "core/foundation/ArrayFunction.h"
#include "core/foundation/Log.h"

#include <new>

GCellTable GCell::s_gcelltable;

// ---------------------------------------------------------------------------------------------
// The table

void GCellTable::Start(int slots)
{
    if (m_table.Size() == 0 && slots > 0) m_table.m_slots.AllocNull(slots);
}

void GCellTable::Empty()
{
    // Gate cells may look the table up while they are destroyed, so take the entries out first.
    Container<Entry> entries;
    std::swap(entries.m_array, m_table.m_slots.m_array);
    std::swap(entries.m_count, m_table.m_slots.m_count);
    std::swap(entries.m_capacity, m_table.m_slots.m_capacity);
    m_table.m_count = 0;
    entries.ResetMem();
}

int GCellTable::FindSlot(const GateKey& key) const
{
    const long long size = m_table.Size();
    if (size <= 0) return -1;
    int j = int(key.KeyShort() % (unsigned long long)size);
    for (long long probes = 0; probes < size; ++probes) {
        const Entry* stored = m_table.m_slots.m_array[j];
        if (!stored) return -1;
        if (stored->first && stored->first->operator==(key)) return j;
        if (++j == size) j = 0;
    }
    return -1;
}

GCellTable::Entry* GCellTable::FindMP(const GateKey& key) const
{
    const int j = FindSlot(key);
    return j < 0 ? nullptr : m_table.m_slots.m_array[j];
}

GCell* GCellTable::FindCell(const GateKey& key) const
{
    const Entry* entry = FindMP(key);
    return entry ? entry->second.Obj() : nullptr;
}

bool GCellTable::Insert(const GateKey* keyCopy, GCell* cell)
{
    if (!keyCopy || !cell || m_table.Size() == 0) return false;
    Entry* entry = new (std::nothrow) Entry();
    if (!entry) return false;
    entry->first.SetObj(keyCopy);
    entry->second.SetObj(cell);
    if (m_table.Move(entry, 1)) return true;
    // Not stored: hand both back to the caller.
    entry->first.ExcludeObj();
    entry->second.ExcludeObj();
    delete entry;
    return false;
}

bool GCellTable::IsRegistered(const GCell* cell) const
{
    if (!cell) return false;
    for (int i = 0; i < m_table.Size(); ++i) {
        const Entry* entry = m_table.m_slots.m_array[i];
        if (entry && entry->second.Obj() == cell) return true;
    }
    return false;
}

bool GCellTable::FollowGateKey(const VirtualGate& gate)
{
    const GateKey& key = gate.Key();
    Entry* own = nullptr;
    for (int i = 0; i < m_table.Size() && !own; ++i) {
        Entry* entry = m_table.m_slots.m_array[i];
        if (entry && entry->second && entry->second->GateP() == &gate) own = entry;
    }
    if (!own) return false;
    const Entry* found = FindMP(key);
    if (found == own) return true;
    if (found) return false;  // another document is registered under that name

    GateKey* copy = static_cast<GateKey*>(key.Clone());
    if (!copy) return false;
    SObject<const GateKey> old;
    old.SetObj(own->first.ExcludeObj());
    own->first.SetObj(copy);
    // Rehashing in place moves every entry to the home slot of its current key.
    if (!m_table.ResizeAndRehash(m_table.Size())) {
        own->first.SetObj(old.ExcludeObj());
        return false;
    }
    return true;
}

void GCellTable::FrameAll()
{
    for (int i = 0; i < m_table.Size(); ++i) {
        Entry* entry = m_table.m_slots.m_array[i];
        if (entry && entry->second) entry->second->Frame();
    }
}

// ---------------------------------------------------------------------------------------------
// Gate cells

GCell::GCell(const GateKey& key)
{
    Cell* made = CreateByKey(key.GateShortKey());
    VirtualGate* gate = dynamic_cast<VirtualGate*>(made);
    if (gate) {
        gate->IniKey(key);
        m_gate.SetObj(gate);
    } else {
        delete made;  // no gate class of that name in this build: the cell stays without a gate
    }
    GateKey* copy = static_cast<GateKey*>(key.Clone());
    if (copy && !s_gcelltable.Insert(copy, this)) delete copy;
}

GCell::~GCell() = default;

void GCell::Dirty()
{
    if (VirtualGate* gate = m_gate.Obj()) gate->Dirty();
    HCell::Dirty();
}

const GateKey* GCell::GateKeyC() const { return m_gate ? &m_gate->Key() : nullptr; }

void GCell::Frame() {}

HCell* GCell::Create() { return new GCell(); }

bool GCell::ExportHiearchyChunks(bool flag)
{
    VirtualGate* gate = m_gate.Obj();
    if (!gate) return false;
    ChunkList list;
    if (!ExportChunks(list, flag)) return false;
    return gate->SaveChunks(list);
}

bool GCell::Create(SObject<GCell>& holder)
{
    VirtualGate* gate = holder ? holder->GateP() : nullptr;
    if (!gate) return false;
    ChunkList list;
    if (!gate->LoadChunks(list)) return false;
    return Create(holder, list);
}

namespace {

struct Level {
    HCell* cell;
    int expected;
};
static_assert(std::is_trivially_copyable_v<Level>);

// Skips the subtree of the chunk at next - 1, whose child count is count. False when the list
// runs out or a count is negative.
bool SkipSubtree(const ChunkList& list, int& next, int count)
{
    DynamicArray<int> pending;
    pending.Add(count);
    while (pending.m_count > 0) {
        int& top = pending.m_array[pending.m_count - 1];
        if (top == 0) {
            --pending.m_count;
            continue;
        }
        --top;
        if (next >= list.Count() || !list[next]) return false;
        const int children = list[next++]->childCount;
        if (children < 0 || pending.m_count >= GCell::kMaxTreeDepth) return false;
        pending.Add(children);
    }
    return true;
}

double ChunkVersion(const Chunk& chunk) { return chunk.version.GetDouble(); }

// Places every pending link, in list order, with the cell its location names: in root when the
// location's gate is root's own (or the key stands for the holding document), else in the tree
// registered under the location's key, which is loaded by its key on first use (and stays
// registered, loaded or not). A link whose cell is not found is placed empty.
void ResolveLinks(GCell& root, CellLinkList& links)
{
    for (int i = 0; i < links.Count(); ++i) {
        const PendingLink* link = links[i];
        if (!link) continue;
        SSlave<Cell> target;
        if (const GateKey* key = link->location.m_gate_key.Obj()) {
            GCell* tree = nullptr;
            const GateKey* own = root.GateKeyC();
            if (key->IsHome() || (own && key->operator==(*own))) tree = &root;
            else if (GCell* found = GCell::s_gcelltable.FindCell(*key)) tree = found;
            else tree = GCell::OpenByKey(*key);
            if (tree) target = tree->GetCellFromHierarchy(link->location);
        }
        link->Place(target);
    }
}

// Loads the tree of the gate cell in holder through its gate. A gate that does not open (no such
// file yet) leaves the cell as it is, silently; a file that opens but gives no tree is refused
// with one line in the log naming the gate (a file by the path it was opened with), and the
// cell in holder stays as it was.
void LoadThroughGate(SObject<GCell>& holder)
{
    VirtualGate* gate = holder ? holder->GateP() : nullptr;
    if (!gate || !gate->Open(e_RW_Read)) return;
    // A read that ran short of memory anywhere may have dropped a chunk: the load is refused.
    const AllocFailWatch watch;
    ChunkList list;
    if (gate->LoadChunks(list) && !watch.Failed() && GCell::Create(holder, list)) return;
    DynamicString<char> name;
    gate->Key().Describe(name);
    LogPrintf<true>(nullptr, "Cannot load document '%s'!", name.Text());
}

}  // namespace

bool GCell::Create(SObject<GCell>& holder, ChunkList& list)
{
    if (list.Count() == 0 || !list[0]) return false;
    // A tree that ran short of memory anywhere (a cell, a tag, a child or a link it dropped) is
    // refused as a whole.
    const AllocFailWatch watch;
    const Chunk& head = *list[0];
    if (head.childCount < 0 || !IsInherited(head.key, GCell::kShortKey)) return false;
    Cell* made = CreateByKey(head.key);
    GCell* root = dynamic_cast<GCell*>(made);
    if (!root) {
        delete made;
        return false;
    }
    CellLinkList links;
    {
        MemBlockReader reader(head.data);
        if (!root->Import(reader, ChunkVersion(head), &links)) {
            delete root;
            return false;
        }
    }

    DynamicArray<Level> stack;
    stack.Add(Level{root, head.childCount});
    int next = 1;
    bool ok = true;
    while (ok && stack.m_count > 0) {
        Level& top = stack.m_array[stack.m_count - 1];
        if (top.cell->ChildCount() >= top.expected) {
            --stack.m_count;
            continue;
        }
        if (next >= list.Count() || !list[next]) {
            ok = false;  // the counts ask for more chunks than the list holds
            break;
        }
        const Chunk& chunk = *list[next++];
        if (chunk.childCount < 0) {
            ok = false;
            break;
        }
        Cell* cell = FindDescriptor(chunk.key) ? CreateByKey(chunk.key) : nullptr;
        HCell* child = dynamic_cast<HCell*>(cell);
        if (child) {
            HCell* parent = top.cell;
            parent->ConnectAdd(child);
            if (parent->FindChild(child) < 0) {
                delete child;  // refused by the parent: dropped like an unknown class
                child = nullptr;
            }
        } else {
            delete cell;  // only hierarchical cells can stand in a tree
        }
        if (!child) {
            ok = SkipSubtree(list, next, chunk.childCount);
            --top.expected;
            continue;
        }
        MemBlockReader reader(chunk.data);
        if (!child->Import(reader, ChunkVersion(chunk), &links) || stack.m_count >= kMaxTreeDepth) {
            ok = false;
            break;
        }
        stack.Add(Level{child, chunk.childCount});
    }
    if (!ok || watch.Failed()) {
        delete root;  // owns every cell connected so far
        return false;
    }

    GCell* old = holder.Obj();
    if (old) root->m_gate.SetObj(old->m_gate.ExcludeObj());
    ResolveLinks(*root, links);
    root->ReconnectExTags();
    if (watch.Failed()) {
        if (old) old->m_gate.SetObj(root->m_gate.ExcludeObj());
        delete root;
        return false;
    }
    holder.SetObj(root);
    return true;
}

GCell* GCell::OpenByKey(const GateKey& key)
{
    // An open document is read again through its own gate (its password, its chosen path); the
    // tree read replaces it only once complete, so a file that cannot be read keeps it.
    if (GCellTable::Entry* open = s_gcelltable.FindMP(key); open && open->second) {
        LoadThroughGate(open->second);
        return s_gcelltable.FindCell(key);
    }
    GCell* cell = new GCell(key);
    GCellTable::Entry* entry = s_gcelltable.FindMP(key);
    if (!entry || entry->second.Obj() != cell) {
        delete cell;
        return nullptr;
    }
    LoadThroughGate(entry->second);
    return s_gcelltable.FindCell(key);
}
