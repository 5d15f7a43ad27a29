// The objects module's class list function (AddObjectModuleClasses).
#include "core/objects/ObjectClasses.h"

#include "core/objects/BoolObjOpt.h"
#include "core/objects/EdgToStairUtil.h"
#include "core/objects/LibOpt.h"
#include "core/objects/PipeObjOpt.h"
#include "core/objects/Stair.h"
#include "core/objects/StepsOpt.h"
#include "core/objects/UVOpt.h"

static_assert(WinDoorObjOpt::kShortKey == 0xf8c02e4255c43df4ull && WinDoorObjOpt::kTagCount == 16);
static_assert(FenceObjOpt::kShortKey == 0x9345e1f531eca9d6ull && FenceObjOpt::kTagCount == 9);

void AddObjectModuleClasses(CellClassList& list)
{
    KALDO_OBJECT_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
}
