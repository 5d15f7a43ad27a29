// The conformance tables of the Circle tool's form and the clone-to-surface form (XPanelConformance),
// shared by their tests and the fuzz corpus writer.
#pragma once

#include "testing/lightwave/XPanelConformance.h"

const XPanelTable& CircleFormTable();
const XPanelTable& CloneToSurfaceFormTable();
