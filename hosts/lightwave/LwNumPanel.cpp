// LwNumPanel::Ini: the template's rows as clones.
#include "hosts/lightwave/LwNumPanel.h"

void LwNumPanel::Ini(ObjPanel& source)
{
    if (&source == this) return;
    for (int i = 0; i < source.ChildCount(); ++i) {
        HCell* child = source.ChildAt(i);
        if (!child) continue;
        Cell* clone = child->Clone();
        HCell* cell = dynamic_cast<HCell*>(clone);
        if (!cell) {
            delete clone;
            continue;
        }
        ConnectAdd(cell);
        // A clone the panel did not take is still unconnected: it is not kept.
        if (cell->Parent() != this) delete cell;
    }
    if (const LwNumPanel* lw = dynamic_cast<const LwNumPanel*>(&source)) m_value = lw->m_value;
}
