// The rectangle tool alone, framed and phased, as the rectangle tests build it.
#pragma once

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
