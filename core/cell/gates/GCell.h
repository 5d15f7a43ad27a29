// Gate cells: roots of cell trees that live behind a gate (a document file, a window
// description, the clipboard, the drop file), and the one process-wide table that registers
// them under their gate keys.
//
// Ownership: a gate cell owns its gate; the table owns every registered gate cell and a copy of
// its key. Only GCell(key) registers a cell (opening by key); the registry's factory, and every
// cell rebuilt from a chunk list, makes an unregistered one, so no cell is ever owned twice.
#pragma once

#include "core/cell/gates/GateKey.h"
#include "core/cell/stream/ChunkFile.h"
#include "core/foundation/HashContainer.h"
#include "core/foundation/SObject.h"

class GCell;

// The gate-cell table hashes a key by its KeyShort and matches by the stored key's operator==.
template <>
struct HashKeyPolicy<SObject<const GateKey>> {
    static unsigned long long Hash(const SObject<const GateKey>& key) { return key ? key->KeyShort() : 0; }
    static bool Equal(const SObject<const GateKey>& stored, const SObject<const GateKey>& key)
    {
        return stored && key && stored->operator==(*key);
    }
};

class GCellTable {
public:
    using Entry = Pair<SObject<const GateKey>, SObject<GCell>>;

    GCellTable() = default;
    GCellTable(const GCellTable&) = delete;
    GCellTable& operator=(const GCellTable&) = delete;
    ~GCellTable() { Empty(); }

    // Start-up gives the table its slots; shut-down deletes every key copy and gate cell.
    void Start(int slots = 64);
    void Empty();

    // The entry whose key equals key, or null. Loading replaces the cell inside the entry's
    // holder, so callers look the entry up again afterwards.
    Entry* FindMP(const GateKey& key) const;
    // The registered gate cell of key, or null.
    GCell* FindCell(const GateKey& key) const;

    // Enters {key copy, cell}; an entry with an equal key is replaced and its cell deleted. The
    // table owns both afterwards. False (nothing owned, nothing changed) when the table has no
    // slots or no room: the caller keeps both then.
    bool Insert(const GateKey* keyCopy, GCell* cell);

    // Whether cell is the cell of some entry.
    bool IsRegistered(const GCell* cell) const;

    // After a dialog chose a new name for a gate, the entry of the gate cell that owns gate
    // takes the gate's key again. Nothing changes when no entry's cell owns the gate or another
    // entry already holds an equal key. Gives whether the entry follows the gate's key.
    bool FollowGateKey(const VirtualGate& gate);

    // Calls Frame on every registered gate cell, in slot order.
    void FrameAll();

    int Count() const { return m_table.Count(); }
    int Size() const { return m_table.Size(); }

private:
    int FindSlot(const GateKey& key) const;

    HashContainer<SObject<const GateKey>, SObject<GCell>, 75> m_table;
};

class GCell : public HCell {
    KALDO_CELL_KEYS(GCell, HCell)
public:
    // A gate cell without a gate, not registered (the registry's factory).
    GCell() = default;
    // Makes the gate of key's gate class, gives it the key, and registers this cell under a
    // copy of the key (replacing, and deleting, a cell registered under an equal key). The cell
    // must be made with new: the table owns it once registered. When the gate class is not
    // registered the cell stays without a gate; when the table cannot take the entry the cell
    // stays unregistered (IsRegistered tells) and belongs to whoever made it.
    explicit GCell(const GateKey& key);
    ~GCell() override;

    void Dirty() override;
    VirtualGate* GateP() const override { return m_gate.Obj(); }
    // Asked only of a gate cell that has a gate; null otherwise.
    const GateKey* GateKeyC() const override;

    // Per-frame hook of programs with a frame loop; nothing in a plain gate cell.
    virtual void Frame();

    bool IsRegistered() const { return s_gcelltable.IsRegistered(this); }

    // Saves this cell with its whole tree through its own gate. False when there is no gate, an
    // export fails or the save fails.
    bool ExportHiearchyChunks(bool flag);

    static HCell* Create();
    // Loads the tree of the gate cell in holder through that cell's gate and puts the loaded
    // root into holder (see the list form). False when there is no cell or gate, or the load
    // fails.
    static bool Create(SObject<GCell>& holder);
    // Rebuilds a tree from a chunk list (pre-order, each chunk with its child count): the root
    // takes over the gate of the cell in holder, which is deleted, and holder then holds the
    // root; cell references are resolved and external tags reconnected. A damaged list (no
    // chunks, a root that is no registered gate cell, a failed import, child counts that are
    // negative or ask for more chunks than there are) gives false with everything built so far
    // deleted and holder unchanged. Chunks of unregistered classes are skipped with their
    // subtrees.
    static bool Create(SObject<GCell>& holder, ChunkList& list);

    // Opening by key: constructs GCell(key), loads its tree from its gate and gives the gate
    // cell registered under key afterwards (the loaded root, or the empty gate cell when the
    // load failed); null when nothing could be registered. A document already open under key is
    // read again through its own gate and replaced only by a complete tree: a failed load keeps
    // it. A gate that opens but gives no tree logs "Cannot load document '<key>'!".
    static GCell* OpenByKey(const GateKey& key);

    // Trees deeper than this are refused when rebuilt, so a hostile file cannot exhaust the
    // stack of the recursive tree walks.
    static constexpr int kMaxTreeDepth = 2000;

    static GCellTable s_gcelltable;

    // A gate cell that owns gate but is not entered in the table (the wrapping cell of a tree
    // drag, which must not displace the registered cell of its key).
    struct Unregistered {};
    GCell(VirtualGate* gate, Unregistered) { m_gate.SetObj(gate); }

protected:
    SObject<VirtualGate> m_gate;
};
