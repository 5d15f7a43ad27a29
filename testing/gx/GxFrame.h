// Frame drivers of the toolkit tests over whatever backend is installed: a standard widget tree
// (a horizontal root holding two plain boxes and a 3D view of the unit cube's edges) and one
// frame of a window drawn into a render target the caller owns.
#pragma once

#include "core/gx/RenderTargetGx.h"
#include "core/gx/UiRoot.h"
#include "core/gx/UiViewport.h"
#include "core/gx/WndGx.h"

struct GxTestFrame {
    UiRoot* root = nullptr;
    UiBox* first = nullptr;
    UiBox* second = nullptr;
    UiViewport* view = nullptr;
};

// Connects a new root to window (which must have none) with the two boxes and the view, whose
// scene mesh holds the 12 edges of the cube (-0.5 .. 0.5)^3 in colour, then lays it out.
GxTestFrame BuildGxTestFrame(WndGx& window, unsigned colour);
// target becomes the default target of the window's root, then one Frame and one Draw. False
// without a root or its draw list.
bool RunGxFrame(WndGx& window, RenderTargetGx& target);
