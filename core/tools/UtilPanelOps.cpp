// The hook to the panel operations of the built-once utilities, and their panel initialisation.
#include "core/tools/UtilPanelOps.h"

#include "core/scene/Choice.h"

namespace {

// Calls read through this pointer, so the installed table must outlive its use.
const s_UtilPanelOps* g_ops = nullptr;

}  // namespace

const s_UtilPanelOps* SetUtilPanelOps(const s_UtilPanelOps* ops)
{
    // Handing back the old table lets a caller restore it later.
    const s_UtilPanelOps* previous = g_ops;
    g_ops = ops;
    return previous;
}

const s_UtilPanelOps* UtilPanelOps() { return g_ops; }

ObjPanel* UtilPanelOf(Cell* cell) { return g_ops && g_ops->asPanel && cell ? g_ops->asPanel(cell) : nullptr; }

void IniUtilPanel(Cell* panelCell, unsigned long long classKey, const s_UtilPanelRoot* roots, int count)
{
    ObjPanel* panel = UtilPanelOf(panelCell);
    // A non-null panel proves that g_ops is set. Both operations are required up front, so a table
    // without ini adds no roots either.
    if (!panel || !g_ops->addRoot || !g_ops->ini) return;
    for (int i = 0; i < count; ++i)
        if (roots[i].root) g_ops->addRoot(*panel, *roots[i].root, roots[i].hiddenTags);
    if (ObjPanel* source = Choice::GetNumPanel(classKey)) g_ops->ini(*panel, *source);
}
