// The root of every interactive tool: the scene's view of a tool (SceneTool) as a registered cell
// class. The tools build on it; the scene reaches a tool only as SceneTool and by class keys.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/scene/SceneTool.h"
#include "core/tools/Buttons.h"

class Choice;

class BTool : public SceneTool {
    KALDO_CELL_KEYS(BTool, HCell)
public:
    BTool();
    ~BTool() override;

    // The tool's box in the viewport's plane coordinates; none here (edit tools have one).
    virtual bool CalcVptBoxDefer(BBox2D<double, false>&, const Viewport&) const { return false; }
    // The choice that holds the tool: the owner of the tag the tool lives in; null when the tool
    // lives in no tag of a choice.
    virtual const Choice* ParentChoiceC() const;
    virtual Choice* ParentChoiceM();

    int MouseHover(BEvent& event) override { return m_buttons.MouseHover(event); }
    int MouseDown(BEvent& event, Scene&) override { return m_buttons.MouseDown(event); }
    int MouseUp(BEvent& event, Scene&) override { return m_buttons.MouseUp(event); }
    int MouseMove(BEvent& event, Scene&) override { return m_buttons.MouseMove(event); }

    Buttons m_buttons;

private:
    SSlave<BTool> SelfSlave() const;
};
