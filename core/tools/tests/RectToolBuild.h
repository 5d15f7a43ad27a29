// The rectangle tool alone, framed and phased, and the step values it reads, as the rectangle
// tests build them.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/tools/RectTool.h"
#include "testing/tools/ToolDrive.h"

// A tool alone on a frame with x (1, 0, 0), y (0, 1, 0) and z (0, 0, -1), phased in the mode with
// the size about the pivot at the origin.
inline void BuildRect(RectTool& tool, int mode, double x, double y, double signX = 1, double signY = 1)
{
    SetWorldXyWorkUcs(tool);
    tool.SetSizeXDirt(x);
    tool.SetSizeYDirt(y);
    tool.SetSignXDirt(signX);
    tool.SetSignYDirt(signY);
    SetTagInt(tool, RectTool::kMode, mode);
    SetTagInt(tool, CsTool::kPhase, 1);
    tool.Refresh();
}

// The values the step rules and the arrows read: the step switch, the step distance and the
// orientation, held by a cell of their own; Link binds them to a tool.
struct StepTags {
    StepTags(int on, double step, int o)
    {
        this->on = holder.AddValueTag("Step", new IntCell(on));
        DblCell* s = new DblCell();
        s->ValueM() = step;
        dist = holder.AddValueTag("StepDist", s);
        orient = holder.AddValueTag("OrientHV", new IntCell(o));
    }
    void Link(RectTool& tool)
    {
        tool.SetStep(*on);
        tool.SetStepDist(*dist);
        tool.SetOrientHV(*orient);
    }
    HCell holder;
    Tag* on;
    Tag* dist;
    Tag* orient;
};
