#include "core/cell/CellClasses.h"

void AddCellModuleClasses(CellClassList& list) { KALDO_CELL_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS) }
