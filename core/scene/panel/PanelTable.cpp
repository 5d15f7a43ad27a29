// A layer's panel descriptions by class key: made on first call, the previous hook chained.
#include "core/scene/panel/PanelTable.h"

#include "core/sort/Compiler.h"

#include <new>

namespace {
const s_PanelFrame* s_frame = nullptr;
}  // namespace

const s_PanelFrame* PanelTable::SetFrame(const s_PanelFrame* frame)
{
    const s_PanelFrame* previous = s_frame;
    s_frame = frame;
    return previous;
}

bool InstallPanelTable(PanelTable*& slot, const s_PanelDesc* descs, int count, Choice::NumPanelHook hook)
{
    if (slot) return false;
    PanelTable* t = new (std::nothrow) PanelTable();
    if (!t) return false;
    if (count > 0) {
        t->panels.AllocNull(count);
        // AllocNull's outcome is read from the count; on a shortfall neither slot nor the hook has
        // been touched yet, so the caller finds nothing changed.
        if (t->panels.Count() != count) {
            delete t;
            return false;
        }
    }
    t->descs = descs;
    t->count = count > 0 ? count : 0;
    // Set before the hook goes in, because the hook forwards to slot and may be called from then
    // on.
    slot = t;
    t->previous = Choice::SetNumPanelHook(hook);
    return true;
}

void RestorePanelTable(PanelTable*& slot, Choice::NumPanelHook previous, Choice::NumPanelHook hook)
{
    if (!slot) return;
    const Choice::NumPanelHook current = Choice::SetNumPanelHook(previous);
    KALDO_ASSERT(current == hook, "hooks chained on this one are restored first");
    (void)current;
    (void)hook;
    delete slot;
    slot = nullptr;
}

ObjPanel* PanelTableNumPanel(PanelTable& table, unsigned long long key)
{
    for (int i = 0; i < table.count; ++i) {
        if (table.descs[i].key != key) continue;
        // A made panel comes back as it is, so a frame set later does not reach it; with duplicate
        // keys the first description answers.
        if (ObjPanel* made = table.panels[i]) return made;
        ObjPanel* p = ObjPanel::Create();
        if (!p) return nullptr;
        const s_PanelFrame* frame = s_frame;
        if (frame && frame->before) frame->before(*p, key);
        if (table.descs[i].addRows) table.descs[i].addRows(*p);
        if (frame && frame->after) frame->after(*p, key);
        // Stored last: IsPanelTableMade stays false for the key while the frame and the rows run.
        table.panels.ArrayM()[i] = p;
        return p;
    }
    // Reached only when no description matches; a failed Create above returns null without asking
    // the previous hook.
    return table.previous ? table.previous(key) : nullptr;
}

bool IsPanelTableMade(const PanelTable& table, unsigned long long key)
{
    for (int i = 0; i < table.count; ++i)
        if (table.descs[i].key == key) return table.panels[i] != nullptr;
    return false;
}
