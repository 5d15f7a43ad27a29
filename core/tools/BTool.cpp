// BTool: the registered root of the interactive tools, its button strip and its owner.
#include "core/tools/BTool.h"

#include "core/cell/model/Tag.h"
#include "core/scene/Choice.h"

SSlave<BTool> BTool::SelfSlave() const
{
    SSlave<BTool> s;
    s = this;
    return s;
}

BTool::BTool() : m_buttons(SelfSlave()) {}

BTool::~BTool() = default;

const Choice* BTool::ParentChoiceC() const
{
    const Tag* tag = dynamic_cast<const Tag*>(Parent());
    return tag ? dynamic_cast<const Choice*>(&tag->Owner()) : nullptr;
}

Choice* BTool::ParentChoiceM()
{
    const Tag* tag = dynamic_cast<const Tag*>(Parent());
    return tag ? dynamic_cast<Choice*>(&tag->Owner()) : nullptr;
}
