// The objects' host-object class list function (AddObjectHostClasses).
#include "core/objects/host/ObjectHostClasses.h"

#include "core/objects/host/ArcStairObj.h"
#include "core/objects/host/ArcsecObj.h"
#include "core/objects/host/AutoRoofObj.h"
#include "core/objects/host/BoolObj.h"
#include "core/objects/host/BoxObj.h"
#include "core/objects/host/CylObj.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/host/FloorObj.h"
#include "core/objects/host/KaldoObj.h"
#include "core/objects/host/LineRoofObj.h"
#include "core/objects/host/LineStairObj.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/objects/host/PickObj.h"
#include "core/objects/host/PipeObj.h"
#include "core/objects/host/RectRoofObj.h"
#include "core/objects/host/RectStairObj.h"
#include "core/objects/host/SphObj.h"
#include "core/objects/host/SpiralStairObj.h"
#include "core/objects/host/WallObj.h"

// Fills the list by expanding the header's class table, with one macro for classes registered with
// a factory and another for BoolObj and PickObj, which are registered without one; a class added
// to the table also needs its header included here.
void AddObjectHostClasses(CellClassList& list)
{
    KALDO_OBJECT_HOST_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
}
