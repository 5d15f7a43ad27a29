// The objects module's class list function (AddObjectModuleClasses).
#include "core/objects/ObjectClasses.h"

#include "core/objects/BoolObjOpt.h"
#include "core/objects/EdgToStairUtil.h"
#include "core/objects/LibOpt.h"
#include "core/objects/PipeObjOpt.h"
#include "core/objects/Stair.h"
#include "core/objects/StepsOpt.h"
#include "core/objects/UVOpt.h"

// Checks at build time the class key and tag count of nine option classes, then offers the
// function that adds the module's classes to a caller's list. Adding or removing a tag in one of
// these classes, or changing its key, fails the build until the number here is changed too.
static_assert(WinDoorObjOpt::kShortKey == 0xf8c02e4255c43df4ull && WinDoorObjOpt::kTagCount == 16);
static_assert(FenceObjOpt::kShortKey == 0x9345e1f531eca9d6ull && FenceObjOpt::kTagCount == 9);
static_assert(CloneSrcOpt::kShortKey == 0x9445acce31183191ull && CloneSrcOpt::kTagCount == 6);
static_assert(CloneRailOpt::kShortKey == 0x09cb6638677dccd3ull && CloneRailOpt::kTagCount == 6);
static_assert(CloneRandOpt::kShortKey == 0xacccbfd892ab7a22ull && CloneRandOpt::kTagCount == 4);
static_assert(CloneCollOpt::kShortKey == 0x13f854cbbfc70689ull && CloneCollOpt::kTagCount == 5);
static_assert(RadialCloneOpt::kShortKey == 0x1c015595d368da2full && RadialCloneOpt::kTagCount == 8);
static_assert(ArrayCloneOpt::kShortKey == 0xdc8e0ed270ef0fe2ull && ArrayCloneOpt::kTagCount == 12);
static_assert(SurfaceCloneOpt::kShortKey == 0x929712394df3bfecull && SurfaceCloneOpt::kTagCount == 4);

void AddObjectModuleClasses(CellClassList& list)
{
    // The class list is itself a macro that receives two others, one for each kind of entry, so a
    // new class is entered there. Its expansion must supply complete statements, as no semicolon
    // follows.
    KALDO_OBJECT_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
}
