// The descriptors' Create: the host objects and utilities of the 40 classes.
#include "hosts/max/MaxPluginObjects.h"

#include "core/edit/CutShapes.h"
#include "core/edit/ExplodeUtil.h"
#include "core/edit/JoinUtil.h"
#include "core/edit/MirrorUtil.h"
#include "core/edit/MoveUtil.h"
#include "core/edit/QuadUVUtil.h"
#include "core/edit/RandUVUtil.h"
#include "core/edit/RectUVUtil.h"
#include "core/edit/RotateUtil.h"
#include "core/edit/ScaleUtil.h"
#include "core/library/AddToLibUtil.h"
#include "core/library/host/ElementObj.h"
#include "core/library/host/FenceObj.h"
#include "core/library/host/ShinglesObj.h"
#include "core/library/host/WinDoorObj.h"
#include "core/objects/EdgToStairUtil.h"
#include "core/objects/host/ArcStairObj.h"
#include "core/objects/host/ArcsecObj.h"
#include "core/objects/host/AutoRoofObj.h"
#include "core/objects/host/BoxObj.h"
#include "core/objects/host/CylObj.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/host/FloorObj.h"
#include "core/objects/host/KaldoObj.h"
#include "core/objects/host/LineRoofObj.h"
#include "core/objects/host/LineStairObj.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/objects/host/PipeObj.h"
#include "core/objects/host/RectRoofObj.h"
#include "core/objects/host/RectStairObj.h"
#include "core/objects/host/SphObj.h"
#include "core/objects/host/SpiralStairObj.h"
#include "core/objects/host/WallObj.h"
#include "core/tools/HCellVerTestUtil.h"
#include "core/tools/KaldoOptUtil.h"
#include "hosts/max/MaxScript.h"

// Objects are handed over as their Animatable, utilities as their UtilityObj; the loading flag
// is not looked at.
#define KALDO_MAX_CREATE_O(X) static_cast<Animatable*>(CreateHostObject<MaxObj_##X>())
// The cast to UtilityObj* must happen before the pointer becomes void*, since a base part need not
// lie at the start of the object. A null from CreateHostObject stays null.
#define KALDO_MAX_CREATE_U(X) static_cast<UtilityObj*>(CreateHostObject<MaxUtilObj_##X>())
// The row's kind, O or U, is pasted onto the macro name: BoxObj with O creates a MaxObj_BoxObj.
#define KALDO_MAX_DEFINE_CREATE(X, kind, a, b, pub, category, name) \
    void* ClassDesc_##X::Create(BOOL) { return KALDO_MAX_CREATE_##kind(X); }
// Defines the Create method of each descriptor class, through which
// MaxPluginDescTable::CreatePluginObject gets its objects. Each one calls CreateHostObject, whose
// constructor call leaves the core class initialised, and returns null when the host heap has no
// memory. The core headers are needed here because the wrappers hold their class by value.
KALDO_MAX_CLASSES(KALDO_MAX_DEFINE_CREATE)
#undef KALDO_MAX_DEFINE_CREATE
#undef KALDO_MAX_CREATE_O
#undef KALDO_MAX_CREATE_U

void CreateBoxCommand(Scene& scene) { BoxObj::CMD_CreateBox(scene); }
