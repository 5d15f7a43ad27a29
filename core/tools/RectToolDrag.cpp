// RectTool: the click sequence and the dragging of the rectangle's handles.
#include "core/tools/RectTool.h"

// Until the click sequence is built the clicks and moves are the construction-tool base's.
void RectTool::FirstMouseClick(BEvent& event, Scene& scene) { CsTool::FirstMouseClick(event, scene); }

void RectTool::NextMouseClick(BEvent& event, Scene& scene) { CsTool::NextMouseClick(event, scene); }

int RectTool::MouseMove(BEvent& event, Scene& scene)
{
    CsTool::MouseMove(event, scene);
    return 9;
}
