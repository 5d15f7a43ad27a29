// The tools' host-object class list function (AddToolHostClasses).
#include "core/tools/host/ToolHostClasses.h"

#include "core/tools/host/UcsObj.h"

void AddToolHostClasses(CellClassList& list)
{
    KALDO_TOOL_HOST_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
}
