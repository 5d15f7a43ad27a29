// ScriptCell: scripts stored, copied, streamed and run, with the nesting limit.
#include "core/cell/requests/ScriptCell.h"

#include "core/cell/model/HCell.h"
#include "core/cell/requests/ActionCell.h"
#include "core/cell/requests/Cmd.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/stream/ArrayStream.h"

#include <new>

static_assert(ScriptCell::kShortKey == 0xae3f7fc97e38e16dull);

namespace {

// Scripts whose results are scripts nest; a stored tree cannot be trusted to keep that shallow.
constexpr int kMaxScriptNesting = 64;
int g_script_nesting = 0;

// A result that is itself a script is run here, level after level, rather than by the receiver
// processing it again: the depth of stored scripts never becomes depth of the stack.
Cell* RunNested(const Cell& action)
{
    const ScriptCell* script = dynamic_cast<const ScriptCell*>(&action);
    if (!script || g_script_nesting >= kMaxScriptNesting) return nullptr;
    ++g_script_nesting;
    Cell* result = script->ExeNew();
    for (int level = 1; result && result->ShortKey() == ScriptCell::kShortKey; ++level) {
        const ScriptCell* inner = dynamic_cast<const ScriptCell*>(result);
        Cell* next = inner && level < kMaxScriptNesting ? inner->ExeNew() : nullptr;
        delete result;
        result = next;
    }
    --g_script_nesting;
    return result;
}

}  // namespace

ScriptCell::ScriptCell() = default;

Cell* ScriptCell::Run(const Cell& action) { return RunNested(action); }

ScriptCell::ScriptCell(const Cell& cell) : ScriptCell() { AddCmd(cell, 1); }

ScriptCell::~ScriptCell() = default;

void ScriptCell::Copy(const Cell& source)
{
    const ScriptCell* other = dynamic_cast<const ScriptCell*>(&source);
    if (!other || other == this) return;
    m_entries.Reset();
    m_entries.ReAllocMem(other->m_entries.Count());
    for (int i = 0; i < other->m_entries.Count(); ++i) {
        const Entry* e = other->m_entries[i];
        Entry* copy = e ? new (std::nothrow) Entry() : nullptr;
        if (copy) {
            copy->first = e->first;
            if (const MemBlock* state = e->second.Obj()) copy->second.SetObj(new (std::nothrow) MemBlock(*state));
        }
        m_entries.Move(copy, 1);
    }
}

bool ScriptCell::Import(MemBlockReader& reader, double, CellLinkList*)
{
    if (ContImport<Container<Entry>, Entry>(m_entries, reader)) return true;
    // A half-read script would run a different request than the one stored.
    m_entries.Reset();
    return false;
}

bool ScriptCell::Export(MemBlockWriter& writer, bool) const { return ContExport(m_entries, writer); }

void ScriptCell::AddCmd(const Cell& cell, int grow)
{
    Entry* entry = new (std::nothrow) Entry();
    if (!entry) return;
    entry->first = cell.ShortKey();
    if (MemBlock* state = new (std::nothrow) MemBlock()) {
        entry->second.SetObj(state);
        MemBlockWriter writer(*state);
        cell.Export(writer, false);
    }
    m_entries.Move(entry, grow);
}

Cell* ScriptCell::MakeEntryCell(int i) const
{
    const Entry* entry = EntryAt(i);
    if (!entry) return nullptr;
    Cell* cell = Cell::CreateByKey(entry->first);
    if (!cell) return nullptr;
    if (const MemBlock* state = entry->second.Obj()) {
        MemBlockReader reader(*state);
        if (!cell->Import(reader, 0.0, nullptr)) {
            delete cell;
            return nullptr;
        }
    }
    return cell;
}

Cell* ScriptCell::ExeNew() const
{
    const int n = m_entries.Count();
    if (n == 0) return nullptr;
    Cell* result = MakeEntryCell(n - 1);
    for (int i = n - 2; i >= 0 && result; --i) {
        Cell* step = MakeEntryCell(i);
        if (!step) {
            delete result;
            return nullptr;
        }
        step->Processing(*result);  // the answer is released at once
        Cell* next = step->Clone();
        delete step;
        delete result;
        result = next;
    }
    return result;
}
