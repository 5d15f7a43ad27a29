// The values a panel row's path reaches, for tests and fuzz targets: the tag from the first of the
// panel's roots that resolves the path, its number, setting an integer or boolean there, and a
// panel's number rows.
#pragma once

#include <cmath>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/gx/panel/ObjPanelControl.h"
#include "core/gx/panel/PanIntControl.h"

// The tag a row's path reaches from the first of the panel's roots that resolves it.
inline Tag* TagOfRow(ObjPanel& panel, const ObjPanelControl& row)
{
    for (int i = 0; i < panel.RootCount(); ++i) {
        HCell* root = panel.RootAt(i)->m_cell.Obj();
        SSlave<HCell> cell;
        Index index;
        if (!root || !ObjPanel::EvalPath(cell, index, row.Path(), *root) || !cell.Obj() || index.m_value < 0) continue;
        if (Tag* tag = cell->TagValueAt(index.m_value)) return tag;
    }
    return nullptr;
}

// Sets the integer or boolean of a row's tag; false when it has neither.
inline bool SetRowValue(ObjPanel& panel, const ObjPanelControl& row, int value)
{
    Tag* tag = TagOfRow(panel, row);
    if (int* v = tag ? tag->IntM() : nullptr) {
        *v = value;
        return true;
    }
    if (BoolCell* b = tag ? dynamic_cast<BoolCell*>(tag->Value()) : nullptr) {
        b->ValueM() = value != 0;
        return true;
    }
    return false;
}

// The number a row's tag holds (NaN without one).
inline double RowValue(ObjPanel& panel, const ObjPanelControl& row)
{
    Tag* tag = TagOfRow(panel, row);
    if (int* v = tag ? tag->IntM() : nullptr) return *v;
    if (DblCell* d = tag ? dynamic_cast<DblCell*>(tag->Value()) : nullptr) return d->Value();
    return std::nan("");
}

// Every number row of a panel (switch cases included), depth first.
inline void NumberRows(const HCell& cell, std::vector<ObjPanelControl*>& out)
{
    for (int i = 0; i < cell.ChildCount(); ++i) {
        HCell* child = cell.ChildAt(i);
        if (dynamic_cast<PanDblControl*>(child) || dynamic_cast<PanIntControl*>(child))
            out.push_back(static_cast<ObjPanelControl*>(child));
        if (child) NumberRows(*child, out);
    }
}
