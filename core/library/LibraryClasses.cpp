// The library module's class list function (AddLibraryModuleClasses).
#include "core/library/LibraryClasses.h"

#include "core/library/LibView.h"

void AddLibraryModuleClasses(CellClassList& list)
{
    KALDO_LIBRARY_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
}
