// FoundationCells: the framework cells' class list function and their pinned class keys.
#include "core/foundation_cells/FoundationCells.h"

#include "core/foundation_cells/BoxCells.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/foundation_cells/UnitsData.h"

static_assert(IntBox::kShortKey == 0xBFE95C91DDD2493FULL);
static_assert(IntBox::kBaseShortKey == 0x002531B29CE02FC7ULL);
static_assert(ec_DistUnits::kShortKey == 0xCCD5CEAC61E22790ULL);
static_assert(ec_DistUnits::kBaseShortKey == 0x4DBAE6439C1E6CABULL);

void AddFoundationCellClasses(CellClassList& list)
{
    KALDO_FOUNDATION_CELL_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
}
