// CellClasses: the module's list function AddCellModuleClasses, fed by KALDO_CELL_CLASSES.
#include "core/cell/CellClasses.h"

void AddCellModuleClasses(CellClassList& list) { KALDO_CELL_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS) }
