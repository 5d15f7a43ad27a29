// The polygon box tree asked about a mouse event: the scene's side of the tree's event queries,
// which know nothing of the event itself.
#pragma once

#include "core/foundation/DynamicArray.h"
#include "core/mesh/BBtree.h"

class BEvent;
class Pol;

// The event's mouse ray and view type (NewPAxis); the viewport's eye, or without a viewport the
// mouse ray's origin (its direction standing for the view normal); and the reach of volume
// proximity, "SnapPix" pixels with 1/6300 for a pixel without a viewport.
TreeEvent MakeTreeEvent(const BEvent& ev);

// The polygons of tree that may lie under the cursor of ev, in tree order, appended to out.
void CalculateEventPols(DynamicArray<int>& out, const BBtree<Pol>& tree, const BEvent& ev);
