// The tools module's class list function (AddToolModuleClasses).
#include "core/tools/ToolClasses.h"

#include "core/tools/ArcToolSize.h"
#include "core/tools/BTool.h"
#include "core/tools/CsArea.h"
#include "core/tools/CsTool.h"
#include "core/tools/DragTool.h"
#include "core/tools/EditTool.h"
#include "core/tools/HCellVerTestUtil.h"
#include "core/tools/KaldoOptUtil.h"
#include "core/tools/NetPnt.h"
#include "core/tools/PointCsTool.h"
#include "core/tools/PointTool.h"
#include "core/tools/QuadTool.h"
#include "core/tools/RectTool.h"
#include "core/tools/RectToolSize.h"
#include "core/tools/SegTool.h"
#include "core/tools/SurfTool.h"
#include "core/tools/Util.h"

// Expands the class table with the two registering macros, so each X entry is added with its
// factory and the N entry without one. A class new to the table needs its header among the
// includes above.
void AddToolModuleClasses(CellClassList& list) { KALDO_TOOL_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS) }
