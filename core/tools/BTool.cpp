// BTool: the registered root of the interactive tools.
#include "core/tools/BTool.h"

#include "core/cell/model/Tag.h"
#include "core/scene/Choice.h"

BTool::~BTool() = default;

const Choice* BTool::ParentChoiceC() const
{
    const Tag* tag = dynamic_cast<const Tag*>(Parent());
    return tag ? dynamic_cast<const Choice*>(&tag->Owner()) : nullptr;
}

Choice* BTool::ParentChoiceM()
{
    Tag* tag = dynamic_cast<Tag*>(Parent());
    return tag ? dynamic_cast<Choice*>(&tag->Owner()) : nullptr;
}
