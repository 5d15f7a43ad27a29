// The classic tools' shared mesh-edit state: the one module-wide mesh-edit operation of the
// commands that write between their own edit-begin and done (null outside such an edit).
#pragma once

#include "standins/lightwave/LwMeshEdit.h"

inline LwMeshEditOp* editm = nullptr;
