// Test-only tools that carry the Floor, Boolean 2D, angle, rotate and scale forms until their tools come: each makes
// its record (the floor's with a real GObj and FloorObj over its elements' selection), installs
// the form as its panel, clears the form's module globals at done, and builds nothing (the
// boolean 2D tool's down fills the scene event). Not in
// the server table. The three forms' conformance tables, shared with the fuzz seeds.
#pragma once

#include "standins/lightwave/LwModule.h"
#include "testing/lightwave/XPanelConformance.h"

int Activate_q_FloorFormTest(int version, LwGlobalFunc global, void* local, void* serverData);
int Activate_q_Boolean2DFormTest(int version, LwGlobalFunc global, void* local, void* serverData);
// The angle and rotate forms over a record of a real AngleTool.
int Activate_q_AngleFormTest(int version, LwGlobalFunc global, void* local, void* serverData);
int Activate_q_RotFormTest(int version, LwGlobalFunc global, void* local, void* serverData);
// The scale form over a record of a bare VectorTool.
int Activate_q_ScaleFormTest(int version, LwGlobalFunc global, void* local, void* serverData);

// The tables over freshly defaulted options (no viewport for the boolean 2D form).
const XPanelTable& AutoRoofFormTable();
const XPanelTable& FloorFormTable();
const XPanelTable& Boolean2DFormTable();
