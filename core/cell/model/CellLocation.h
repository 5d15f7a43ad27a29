// Cell locations: how the stream records a reference to a cell of some tree. A location names
// the gate whose root the path starts from, the steps from that root down to the target (n >= 0
// child n, n < 0 tag ~n), the target's class key and a checksum of its place in the tree, so a
// location that no longer fits its tree resolves to nothing.
//
//   stream form: gate-key class (8 bytes), the gate key's own data, the path (32-bit count and
//   32-bit steps), the key (8 bytes), the checksum (8 bytes)
#pragma once

#include "core/cell/model/Cell.h"
#include "core/cell/model/Synapser.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/SObject.h"

class GateKey;

class CellLocation {
public:
    CellLocation();
    // Clones the gate key by class.
    CellLocation(const CellLocation& other);
    CellLocation& operator=(const CellLocation&) = delete;
    virtual ~CellLocation();

    virtual bool ImportData(MemBlockReader& reader);
    virtual bool ExportData(MemBlockWriter& writer) const;

    SObject<GateKey> m_gate_key;
    DynamicArray<int> m_path;
    unsigned long long m_key = 0;
    unsigned long long m_checksum = 0;
};

// A link read from a stream, waiting until the tree it points into has been read: the stored
// location and the list that is to receive the located cell. The list is held by a handle and
// gets the link only when it is resolved, so nothing the list does meanwhile (dirtying drops its
// empty links) can reach a pending link, and a list destroyed meanwhile drops it.
struct PendingLink {
    CellLocation location;
    SSlave<Synapser> links;

    // Appends target, or an empty link when nothing was found, to the list if it still exists. A
    // target the list links already (its cell's constructor made the link, or the stream named it
    // twice) is not linked again: each load and save would otherwise grow the list by one.
    void Place(const SSlave<Cell>& target) const
    {
        Synapser* list = links.Obj();
        if (!list || (target.Obj() && list->Find(target))) return;
        list->AddHandle(target);
    }
};

// The gate key of the tree that cell belongs to (the key of the nearest gate root above it, up
// through parents and tag owners), or null when the cell lies in no gate's tree.
const GateKey* GateKeyOfTree(const Cell& cell);
