// CellLocation: cell locations computed, streamed and resolved; the stream form of link lists.
#include "core/cell/model/CellLocation.h"

#include "core/cell/gates/GateKey.h"
#include "core/cell/model/HCell.h"
#include "core/cell/stream/ArrayStream.h"

#include <new>

namespace {
// Converts between a live cell or tag and a CellLocation that can be kept in a stream.
// CalculateCellLocation climbs from the target to its gate root, recording positions and a
// checksum; GetCellFromHierarchy walks that path back down and accepts the end only if class and
// checksum still match. Synapser builds on both: ExportSynapser writes a location per live target,
// and ImportSynapser turns them into pending links. Those have to be resolved once the tree is
// complete, because the checksum covers child and tag counts.
GateKey* CloneGateKey(const GateKey& key)
{
    Cell* c = key.Clone();
    GateKey* g = dynamic_cast<GateKey*>(c);
    if (!g) delete c;
    return g;
}

// Both tests must pass: the class key has to descend from HCell's and the object itself has to be
// one. Null gives null.
HCell* AsHCell(Cell* c)
{
    if (!c || !Cell::IsInherited(c->ShortKey(), HCell::kShortKey)) return nullptr;
    return dynamic_cast<HCell*>(c);
}

// The checksum of a target's place: a cell's path checksum, or for a tag its owner's path
// checksum plus the tag's own checksum.
bool PlaceChecksum(const Cell& target, unsigned long long& sum)
{
    if (const BTag* tag = dynamic_cast<const BTag*>(&target);
        tag && Cell::IsInherited(target.ShortKey(), BTag::kShortKey)) {
        const HCell* owner = dynamic_cast<const HCell*>(&tag->Owner());
        if (!owner) return false;
        sum = owner->CalcHCellPathCRC() + tag->CalcTagCRC();
        return true;
    }
    if (const HCell* h = dynamic_cast<const HCell*>(&target);
        h && Cell::IsInherited(target.ShortKey(), HCell::kShortKey)) {
        sum = h->CalcHCellPathCRC();
        return true;
    }
    return false;
}
}  // namespace

CellLocation::CellLocation() = default;

CellLocation::CellLocation(const CellLocation& other)
    : m_path(other.m_path), m_key(other.m_key), m_checksum(other.m_checksum)
{
    // If the clone turns out not to be a GateKey, the copy is left without a gate key.
    if (const GateKey* key = other.m_gate_key.Obj()) m_gate_key.SetObj(CloneGateKey(*key));
}

CellLocation::~CellLocation() = default;

bool CellLocation::ExportData(MemBlockWriter& writer) const
{
    const GateKey* key = m_gate_key.Obj();
    // Without a gate key the class goes out as 0 and no key data follows it; path, key and
    // checksum are still written.
    const unsigned long long keyClass = key ? key->ShortKey() : 0;
    if (!writer.Add(keyClass)) return false;
    if (key && !key->Export(writer, false)) return false;
    if (!ArrayExport(m_path, writer)) return false;
    return writer.Add(m_key) && writer.Add(m_checksum);
}

bool CellLocation::ImportData(MemBlockReader& reader)
{
    unsigned long long keyClass = 0;
    if (!reader.ReadNext(keyClass)) return false;
    // Tested before anything is created, so a class key read from the stream cannot make a cell of
    // an unrelated class.
    if (!Cell::IsInherited(keyClass, GateKey::kShortKey)) return false;
    Cell* made = Cell::CreateByKey(keyClass);
    GateKey* key = dynamic_cast<GateKey*>(made);
    if (!key) {
        delete made;
        return false;
    }
    // The location takes the key before it is filled, so a failed Import leaves nothing to delete
    // here.
    m_gate_key.SetObj(key);
    if (!key->Import(reader, 0.0, nullptr)) return false;
    if (!ArrayImport(m_path, m_path.m_array, reader)) return false;
    return reader.ReadNext(m_key) && reader.ReadNext(m_checksum);
}

// ---------------------------------------------------------------------------------------------
// Computing locations

bool HCell::CalculateCellLocation(CellLocation& out) const
{
    out.m_key = ShortKey();
    out.m_checksum = CalcHCellPathCRC();
    // The walk up is bounded: a tree deeper than this is not one the program builds.
    long long guard = 1 << 24;
    const HCell* current = this;
    while (!current->GateP()) {
        Cell* parent = current->m_parent.Obj();
        const int step = out.m_path.Count();
        if (guard-- <= 0 || !parent) break;
        if (const HCell* p = AsHCell(parent)) {
            const int i = p->FindChild(current);
            if (i < 0) break;
            out.m_path.Add(i, 8);
            current = p;
        } else if (Cell::IsInherited(parent->ShortKey(), BTag::kShortKey)) {
            const BTag* tag = dynamic_cast<const BTag*>(parent);
            const HCell* owner = tag ? AsHCell(&tag->Owner()) : nullptr;
            int t = -1;
            if (owner)
                for (int k = 0; k < owner->TagCount(); ++k)
                    if (owner->TagAt(k) == tag) t = k;
            if (t < 0) break;
            // Complementing keeps tag 0 apart from child 0: tag 0 is -1, tag 1 is -2. For child 4
            // of the cell held by tag 1 of the root's child 0, the climb collects 4, -2, 0, which
            // is reversed to 0, -2, 4.
            out.m_path.Add(~t, 8);
            current = owner;
        }
        if (out.m_path.Count() == step) break;  // the parent was of another class
    }
    // A climb that broke off early stands on a cell that is no gate, so it ends in the same
    // failure as a gate without a key.
    const GateKey* key = current->GateP() ? current->GateKeyC() : nullptr;
    if (!key) {
        out.m_key = 0;
        return false;
    }
    // Steps were collected from the target up; the root's step comes first.
    for (int a = 0, b = out.m_path.Count() - 1; a < b; ++a, --b)
        std::swap(out.m_path.m_array[a], out.m_path.m_array[b]);
    out.m_gate_key.SetObj(CloneGateKey(*key));
    if (!out.m_gate_key.Obj()) {
        out.m_key = 0;
        return false;
    }
    return true;
}

// Returns the pointer the gate root gives, not a clone as CalculateCellLocation stores, so the
// caller must not delete it.
const GateKey* GateKeyOfTree(const Cell& cell)
{
    const Cell* current = &cell;
    // Bounded as the location walk is.
    for (long long guard = 1 << 24; current && guard > 0; --guard) {
        if (const HCell* h = AsHCell(const_cast<Cell*>(current))) {
            if (h->GateP()) return h->GateKeyC();
            current = h->Parent();
        } else if (Cell::IsInherited(current->ShortKey(), BTag::kShortKey)) {
            const BTag* tag = dynamic_cast<const BTag*>(current);
            current = tag ? &tag->Owner() : nullptr;
        } else {
            return nullptr;
        }
    }
    return nullptr;
}

bool BTag::CalculateCellLocation(CellLocation& out) const
{
    const HCell* owner = AsHCell(m_owner);
    int t = -1;
    if (owner)
        for (int k = 0; k < owner->TagCount(); ++k)
            if (owner->TagAt(k) == this) t = k;
    if (t < 0) return false;
    // The tag's step goes in before the owner's climb, so the reversal there puts it last: tag 2
    // of the root's child 5 gives -3, 5 and then 5, -3.
    out.m_path.Add(~t, 8);
    if (!owner->CalculateCellLocation(out)) return false;
    // The owner's call filled in the owner's class and checksum; both are now changed to the
    // tag's, with the same sum that PlaceChecksum forms when resolving.
    out.m_key = ShortKey();
    out.m_checksum = out.m_checksum + CalcTagCRC();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Resolving a location on the root of its gate

SSlave<Cell> HCell::GetCellFromHierarchy(const CellLocation& location)
{
    Cell* current = this;
    const int steps = location.m_path.Count();
    for (int s = 0; s < steps; ++s) {
        HCell* h = AsHCell(current);
        if (!h) return SSlave<Cell>();
        const int n = location.m_path[s];
        if (n >= 0) {
            if (n >= h->ChildCount()) return SSlave<Cell>();
            current = h->ChildAt(n);
            continue;
        }
        BTag* tag = h->TagAt(~n);
        if (!tag) return SSlave<Cell>();
        // A final tag step is ambiguous: it can mean the tag or the cell it holds. The stored
        // class key decides, and with a tag class the walk stops at the tag.
        if (s == steps - 1 && Cell::IsInherited(location.m_key, BTag::kShortKey)) {
            current = tag;
            continue;
        }
        // Passing through a tag needs exactly a Tag, whose value becomes current.
        if (tag->ShortKey() != Tag::kShortKey) return SSlave<Cell>();
        current = static_cast<Tag*>(tag)->Value();
    }
    // The path checksum takes in the child and tag counts of the target and of the cells above it,
    // so a child added beside the target also makes the location resolve to nothing.
    unsigned long long sum = 0;
    if (!current || current->ShortKey() != location.m_key || !PlaceChecksum(*current, sum) ||
        sum != location.m_checksum)
        return SSlave<Cell>();
    SSlave<Cell> result;
    result = static_cast<const Cell*>(current);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Link lists in the stream

bool Synapser::ExportSynapser(MemBlockWriter& writer, const GateKey* home) const
{
    // A stale link never blocks a save: only live targets are written.
    if (!writer.Add(int32_t(LiveCount()))) return false;
    for (int i = 0; i < m_links.Count(); ++i) {
        const Cell* target = Target(i);
        if (!target) continue;
        CellLocation location;
        // The count is already written, so a live target without a location cannot be skipped: the
        // reader would expect one entry more than follows. The whole export fails instead.
        if (!target->CalculateCellLocation(location)) return false;
        // A target in the same tree is named by the key that stands for the holding document.
        if (home && location.m_gate_key.Obj() && location.m_gate_key->operator==(*home)) {
            GateKey* own = home->CloneAsHome();
            if (!own) return false;
            location.m_gate_key.SetObj(own);
        }
        if (!location.ExportData(writer)) return false;
    }
    return true;
}

// This list gets no links here; each entry waits in links with a handle back to it. If a later
// entry fails to read, the earlier ones stay in links.
bool Synapser::ImportSynapser(MemBlockReader& reader, CellLinkList* links)
{
    int32_t count = 0;
    if (!reader.ReadNext(count)) return false;
    for (int32_t i = 0; i < count; ++i) {
        PendingLink* pending = new (std::nothrow) PendingLink();
        if (!pending) return false;
        if (!pending->location.ImportData(reader)) {
            delete pending;
            return false;
        }
        // With nowhere to keep pending links, the locations are still read, so that the reader
        // ends up past the list.
        if (!links) {
            delete pending;
            continue;
        }
        pending->links = this;
        links->Move(pending, 16);
    }
    return true;
}
