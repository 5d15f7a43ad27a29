#include "core/cell/FlagsCell.h"

void AddFlagsCellClasses(CellClassList& list)
{
    AddCellClass<FlagsCell>(list);
    AddCellClass<fc_DrawZoneFlag>(list);
    AddCellClass<fc_UiButtMode>(list);
    AddCellClass<fc_UiEditStyle>(list);
}
