// The cell accessors of the classic forms' get and set: a tag's integer or double, stores that
// dirty the tag first and refuse what a row cannot hold, and the boolean options' tags.
#pragma once

#include "core/cell/values/ValueCells.h"
#include "core/edit/CircTool.h"
#include "core/objects/BoolObjOpt.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace form_cells {

inline int* IntOf(Tag* t) { return t ? t->IntM() : nullptr; }

inline double* DblOf(Tag* t)
{
    DblCell* c = t ? dynamic_cast<DblCell*>(t->Value()) : nullptr;
    return c ? &c->ValueM() : nullptr;
}

// The tag dirtied, then v stored; false without an integer.
inline bool StoreDirt(Tag* t, int v)
{
    int* cell = t ? t->IntDirt() : nullptr;
    if (!cell) return false;
    *cell = v;
    return true;
}

// The same for a double; a value that is not finite is refused.
inline bool StoreDblDirt(Tag* t, double v)
{
    double* cell = DblOf(t);
    if (!cell || !LwFrame::Storable(v)) return false;
    t->Dirty();
    *cell = v;
    return true;
}

// A switch kept as a BoolCell: its cell, its value as the int a form's get hands out (live until
// the next call), and a store that dirties the tag first.
inline BoolCell* BoolOf(Tag* t) { return t ? dynamic_cast<BoolCell*>(t->Value()) : nullptr; }
inline int* BoolOut(Tag* t)
{
    static int out = 0;
    const BoolCell* c = BoolOf(t);
    if (!c) return nullptr;
    out = c->Value() ? 1 : 0;
    return &out;
}
inline bool StoreBool(Tag* t, bool v)
{
    BoolCell* c = BoolOf(t);
    if (!c) return false;
    t->Dirty();
    c->ValueM() = v;
    return true;
}
// A BoolObjOpt position of the options tree (null when the tree lacks it).
// The radius A cell of the circle tool's size while a circle is in progress; null otherwise.
inline double* CircRadiusA(CircTool& tool)
{
    CircToolSize* size = tool.IsPhased() ? tool.SizeP() : nullptr;
    return size ? DblOf(size->TagValueAt(CircToolSize::kRadiusA)) : nullptr;
}

inline Tag* BoolOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    BoolObjOpt* b = opt ? dynamic_cast<BoolObjOpt*>(opt->Item(Opt::kBoolOpt)) : nullptr;
    return b ? b->TagValueAt(position) : nullptr;
}

}  // namespace form_cells
