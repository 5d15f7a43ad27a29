// The cap-hole form's conformance table (CapHoleToolTest.cpp), shared with the fuzz seeds.
#pragma once

#include "testing/lightwave/XPanelConformance.h"

const XPanelTable& CapHoleFormTable();
