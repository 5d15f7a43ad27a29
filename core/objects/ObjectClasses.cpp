#include "core/objects/ObjectClasses.h"

#include "core/objects/LibOpt.h"

void AddObjectModuleClasses(CellClassList& list)
{
    KALDO_OBJECT_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
}
