// The scene module's class list function (AddSceneModuleClasses).
#include "core/scene/SceneClasses.h"

#include "core/scene/AutoUcsCmd.h"
#include "core/scene/BetaTestCmd.h"
#include "core/scene/Choice.h"
#include "core/scene/CleanupCmd.h"
#include "core/scene/Constr.h"
#include "core/scene/DocObj.h"
#include "core/scene/GObj.h"
#include "core/scene/Scene.h"
#include "core/scene/Ucs.h"
#include "core/scene/ValType.h"

// Expands the class table into list, handing X and N entries to different macros; a class added to
// the table also needs its header included above.
void AddSceneModuleClasses(CellClassList& list) { KALDO_SCENE_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS) }
