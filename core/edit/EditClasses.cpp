// The edit module's class list function (AddEditModuleClasses).
#include "core/edit/EditClasses.h"

#include "core/edit/AdjustTool.h"
#include "core/edit/AngleTool.h"
#include "core/edit/ArrayTool.h"
#include "core/edit/CircTool.h"
#include "core/edit/CutShapes.h"
#include "core/edit/CutUtil.h"
#include "core/edit/ExplodeUtil.h"
#include "core/edit/JoinUtil.h"
#include "core/edit/LoftTool.h"
#include "core/edit/MirrorUtil.h"
#include "core/edit/MoveUtil.h"
#include "core/edit/QuadUVUtil.h"
#include "core/edit/RandUVOpt.h"
#include "core/edit/RandUVUtil.h"
#include "core/edit/RectUVUtil.h"
#include "core/edit/RotateUtil.h"
#include "core/edit/ScaleUtil.h"
#include "core/edit/UVUtil.h"
#include "core/edit/VectorTool.h"

// Expands the header's class list into one registration step per class, all acting on the
// parameter list. Entries marked X go through KALDO_ADD_CELL_CLASS and those marked N through
// KALDO_ADD_NULL_CELL_CLASS, in the order in which the header names them.
void AddEditModuleClasses(CellClassList& list) { KALDO_EDIT_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS) }
