// The objects module's class list function (AddObjectModuleClasses).
#include "core/objects/ObjectClasses.h"

#include "core/objects/BoolObjOpt.h"
#include "core/objects/LibOpt.h"
#include "core/objects/PipeObjOpt.h"
#include "core/objects/Stair.h"
#include "core/objects/StepsOpt.h"
#include "core/objects/UVOpt.h"

void AddObjectModuleClasses(CellClassList& list)
{
    KALDO_OBJECT_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
}
