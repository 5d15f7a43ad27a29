// The library host module's class list function (AddLibraryHostClasses).
#include "core/library/host/LibraryHostClasses.h"

#include "core/library/host/FenceObj.h"

static_assert(FenceObj::kShortKey == 0x3d8f45c36a4d401bull && FenceObj::kBaseShortKey == UcsObj::kShortKey);

void AddLibraryHostClasses(CellClassList& list)
{
    KALDO_LIBRARY_HOST_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
}
