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
    AddCellClass<ec_DistUnits>(list);
    AddCellClass<ec_LRC>(list);
    AddCellClass<ec_DUC>(list);
    AddCellClass<ec_HV>(list);
    AddCellClass<ec_2D3D>(list);
    AddCellClass<ec_SegFull>(list);
    AddCellClass<ec_SingleAll>(list);
    AddCellClass<ec_ScaleType>(list);
    AddCellClass<ec_Corn4>(list);
    AddCellClass<ec_Edg4>(list);
    AddCellClass<ec_UVStretchMode>(list);
    AddCellClass<ec_Cage9>(list);
    AddCellClass<ec_LayHV>(list);
    AddCellClass<IntBox>(list);
    AddCellClass<DblBox>(list);
    AddCellClass<FltBox>(list);
    AddCellClass<IntBox2>(list);
    AddCellClass<DblBox2>(list);
    AddCellClass<FltBox2>(list);
    AddCellClass<UnitsData>(list);
}
