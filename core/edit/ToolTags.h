// The double-valued tags of the construction tools here, read and written by position.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"

// The double of the tag's value cell at position; 0 without the tag or a double cell.
inline double TagDblAt(const HCell& cell, int position)
{
    const Tag* t = cell.TagValueAt(position);
    const DblCell* c = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return c ? c->Value() : 0.0;
}

// That double := v, the tag dirtied first when asked; nothing without the tag or a double cell.
inline void SetTagDblAt(HCell& cell, int position, double v, bool dirty)
{
    Tag* t = cell.TagValueAt(position);
    DblCell* c = t ? dynamic_cast<DblCell*>(t->Value()) : nullptr;
    if (!c) return;
    if (dirty) t->Dirty();
    c->ValueM() = v;
}
