// The library host module's class list function (AddLibraryHostClasses).
#include "core/library/host/LibraryHostClasses.h"

#include "core/library/host/ArrayCloneObj.h"
#include "core/library/host/CloneObj.h"
#include "core/library/host/ElementObj.h"
#include "core/library/host/FenceObj.h"
#include "core/library/host/LineCloneObj.h"
#include "core/library/host/PointCloneObj.h"
#include "core/library/host/RadialCloneObj.h"
#include "core/library/host/ShinglesObj.h"
#include "core/library/host/SurfaceCloneObj.h"
#include "core/library/host/WinDoorObj.h"

// Fixes the short keys of nine host classes, and the base each one names, at compile time, then
// adds the module's classes to a caller's list. A changed key or base stops the build here instead
// of showing up at run time.
static_assert(ElementObj::kShortKey == 0x0cc6284d50edcee2ull && ElementObj::kBaseShortKey == UcsObj::kShortKey);
static_assert(FenceObj::kShortKey == 0x3d8f45c36a4d401bull && FenceObj::kBaseShortKey == UcsObj::kShortKey);
static_assert(WinDoorObj::kShortKey == 0x486a9a4767c48227ull && WinDoorObj::kBaseShortKey == UcsObj::kShortKey);
// CloneObj sits directly on GObj, not on UcsObj like the three above; the clone classes below name
// CloneObj as their base.
static_assert(CloneObj::kShortKey == 0xffe5d856fc04d4d7ull && CloneObj::kBaseShortKey == GObj::kShortKey);
static_assert(LineCloneObj::kShortKey == 0x45cdcdc3d8d747b6ull && LineCloneObj::kBaseShortKey == CloneObj::kShortKey);
static_assert(ArrayCloneObj::kShortKey == 0x1f2803e0d8561ec3ull && ArrayCloneObj::kBaseShortKey == CloneObj::kShortKey);
static_assert(PointCloneObj::kShortKey == 0x29876cbcbcfcae8aull && PointCloneObj::kBaseShortKey == CloneObj::kShortKey);
static_assert(RadialCloneObj::kShortKey == 0xdfa758a77bd1cb0eull &&
              RadialCloneObj::kBaseShortKey == CloneObj::kShortKey);
static_assert(SurfaceCloneObj::kShortKey == 0x51311f0be54aaecdull &&
              SurfaceCloneObj::kBaseShortKey == CloneObj::kShortKey);

void AddLibraryHostClasses(CellClassList& list)
{
    // The list macro receives two macros and applies them to its entries, so classes are added or
    // removed there. No semicolon follows, so the expansion must form complete statements.
    KALDO_LIBRARY_HOST_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
}
