// The panel module's class list function AddPanelClasses.
#include "core/gx/panel/PanelClasses.h"

void AddPanelClasses(CellClassList& list) { KALDO_PANEL_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS) }
