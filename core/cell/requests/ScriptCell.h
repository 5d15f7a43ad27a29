// Scripts: a stored, ordered list of cells, each kept as its class key and its exported state,
// rebuilt from the class registry and run when needed. Panel buttons and widgets hold scripts in
// their tags; HCell::Processing runs an incoming script and processes what it produces.
//
// Stream form (little-endian):
//   count        4 bytes, signed: the number of entries n
//   per entry:   present  1 byte: 1 when an entry follows, 0 for an empty entry (nothing more)
//                key      8 bytes: the entry's class key
//                has      1 byte: 1 when a state block follows, 0 when none
//                size     8 bytes: the state's byte count S (only when has is 1)
//                state    S bytes: what the entry cell's Export wrote
//
// Running: the last entry is the seed; every earlier entry is made, processes the current
// result and, cloned, becomes the new result; the first entry's clone is the answer. An entry
// that is empty, whose key names no registered class, or whose state does not import ends the
// run with no result, every cell made so far freed.
#pragma once

#include "core/cell/model/Cell.h"
#include "core/foundation/SObject.h"

class ScriptCell : public Cell {
    KALDO_CELL_KEYS(ScriptCell, Cell)
public:
    using Entry = Pair<unsigned long long, SObject<MemBlock>>;

    ScriptCell();
    // A script of one entry, as AddCmd(cell, 1) on an empty script.
    explicit ScriptCell(const Cell& cell);
    ScriptCell(const ScriptCell&) = delete;
    ScriptCell& operator=(const ScriptCell&) = delete;
    ~ScriptCell() override;

    // Runs a script cell handed to HCell::Processing: the cell it produces (owned by the caller),
    // with nested script results run here level after level; null for anything else.
    static Cell* Run(const Cell& action);

    // Deep copies of the other script's entries replace this script's; an empty entry stays
    // empty. A cell that is no script leaves this one as it is.
    void Copy(const Cell& source) override;
    // Empties the script first; false on a negative count, a count above the bytes that remain
    // or an entry that cannot be read, and the script is then left empty.
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;
    bool Export(MemBlockWriter& writer, bool withLinks) const override;

    // Appends the cell's key and a new state block (1024-byte pieces) holding its Export; a full
    // entry list grows by grow slots.
    void AddCmd(const Cell& cell, int grow);

    // Runs the script; the result is owned by the caller through the holder and is empty when
    // the script is empty or a step fails.
    SObject<Cell> ExeSM() const { return SObject<Cell>(ExeNew()); }
    // The same, as a new cell owned by the caller, or null.
    Cell* ExeNew() const;

    void Reset() { m_entries.Reset(); }
    int Count() const { return m_entries.Count(); }
    // Entry i, or null when it is empty.
    const Entry* EntryAt(int i) const { return i >= 0 && i < m_entries.Count() ? m_entries[i] : nullptr; }

    static Cell* Create() { return new ScriptCell(); }

private:
    // A new cell of entry i holding the entry's state, or null.
    Cell* MakeEntryCell(int i) const;

    Container<Entry> m_entries;
};
