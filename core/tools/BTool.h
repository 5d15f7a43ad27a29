// The root of every interactive tool: the scene's view of a tool (SceneTool) as a registered cell
// class. The tools build on it; the scene reaches a tool only through SceneTool and class keys.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/scene/SceneTool.h"

class BTool : public SceneTool {
    KALDO_CELL_KEYS(BTool, HCell)
public:
    BTool() = default;
    ~BTool() override;
};
