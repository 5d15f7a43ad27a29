// The root of every interactive tool: the scene's view of a tool (SceneTool) as a registered cell
// class. The tools build on it; the scene reaches a tool only through SceneTool and class keys.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/scene/SceneTool.h"

class Choice;

class BTool : public SceneTool {
    KALDO_CELL_KEYS(BTool, HCell)
public:
    BTool() = default;
    ~BTool() override;

    // The choice that holds the tool: the owner of the tag the tool lives in (through the tool's
    // parent link); null for a tool in no tag or in a tag of a cell that is no choice.
    virtual const Choice* ParentChoiceC() const;
    virtual Choice* ParentChoiceM();
};
