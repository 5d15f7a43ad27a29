// The library host module's class list function (AddLibraryHostClasses).
#include "core/library/host/LibraryHostClasses.h"

#include "core/library/host/ElementObj.h"
#include "core/library/host/FenceObj.h"
#include "core/library/host/ShinglesObj.h"
#include "core/library/host/WinDoorObj.h"

static_assert(ElementObj::kShortKey == 0x0cc6284d50edcee2ull && ElementObj::kBaseShortKey == UcsObj::kShortKey);
static_assert(FenceObj::kShortKey == 0x3d8f45c36a4d401bull && FenceObj::kBaseShortKey == UcsObj::kShortKey);
static_assert(WinDoorObj::kShortKey == 0x486a9a4767c48227ull && WinDoorObj::kBaseShortKey == UcsObj::kShortKey);

void AddLibraryHostClasses(CellClassList& list)
{
    KALDO_LIBRARY_HOST_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
}
