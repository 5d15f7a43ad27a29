// The library panel module's class list function AddLibraryPanelClasses.
#include "core/library/panel/LibraryPanelClasses.h"

#include "core/library/panel/PanGxControl.h"

void AddLibraryPanelClasses(CellClassList& list)
{
    KALDO_LIBRARY_PANEL_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
}
