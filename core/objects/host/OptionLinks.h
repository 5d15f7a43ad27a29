// What the primitive objects share to link their tags with the options tree and hold their panel.
#pragma once

#include "core/cell/model/Tag.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"

namespace option_links {

// The live panel a new object holds: the installed host's panel class.
struct PanCell {
    static Cell* Create() { return ObjPanel::Create(); }
};

inline Tag* OptionTag(int item) { return g_opt.Obj() ? g_opt->TagValueAt(item) : nullptr; }

inline HCell* OptionHCell(int item)
{
    const Tag* t = OptionTag(item);
    return t ? dynamic_cast<HCell*>(t->Value()) : nullptr;
}

inline Tag* ItemOf(HCell* h, int item) { return h ? h->TagValueAt(item) : nullptr; }

inline void Connect(Tag* own, Tag* option)
{
    if (own && option) own->ConnectOptRecur(*option);
}

}  // namespace option_links
