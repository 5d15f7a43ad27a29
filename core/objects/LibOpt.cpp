// LibOpt: the declared tags of a library reference and its IsFile test.
#include "core/objects/LibOpt.h"

#include "core/cell/values/ValueCells.h"

const s_TagDecl LibOpt::kTags[] = {
    ValueTag<ec_LibType>("LType"),
    ValueTag<PathCell>("Dir"),
    ValueTag<PathCell>("File"),
};

namespace {
bool HasText(const HCell& h, int position)
{
    const Tag* tag = h.TagValueAt(position);
    const PathCell* c = tag ? dynamic_cast<const PathCell*>(tag->Value()) : nullptr;
    return c && !c->Value().IsEmpty();
}
}  // namespace

bool LibOpt::IsFile() const
{
    const Tag* tag = TagValueAt(kLType);
    const EnumICell* type = tag ? dynamic_cast<const EnumICell*>(tag->Value()) : nullptr;
    return type && type->Int() != -1 && HasText(*this, kDir) && HasText(*this, kFile);
}
