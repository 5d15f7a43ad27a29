// The conformance tables of the pipe, knife, drag and divide forms (XPanelConformance), shared by
// their tests and the fuzz corpus writer.
#pragma once

#include "testing/lightwave/XPanelConformance.h"

// From polygons, no boolean, a 0.1 wide circle on a straight rail without offset, no UV map and
// no chain clicked yet.
const XPanelTable& PipeFormTable();
const XPanelTable& KnifeFormTable();
const XPanelTable& DragFormTable();
const XPanelTable& CurDivideFormTable();
