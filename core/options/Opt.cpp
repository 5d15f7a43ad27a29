#include "core/options/Opt.h"

constinit SObject<Opt> g_opt;

Tag* Opt::OptionTag(const char* group, const char* name) const
{
    const Tag* holder = TagValueAt(FindTag(group));
    HCell* option = holder ? dynamic_cast<HCell*>(holder->Value()) : nullptr;
    return option ? option->TagValueAt(option->FindTag(name)) : nullptr;
}
