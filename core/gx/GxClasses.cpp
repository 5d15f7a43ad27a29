// The toolkit's class list function AddGxClasses.
#include "core/gx/GxClasses.h"

void AddGxClasses(CellClassList& list) { KALDO_GX_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS) }
