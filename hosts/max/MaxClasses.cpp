// The adapter's class list function (AddMaxClasses).
#include "hosts/max/MaxClasses.h"

#include "hosts/max/MaxControl.h"
#include "hosts/max/MaxHiddenDataControl.h"
#include "hosts/max/MaxLibViewControl.h"
#include "hosts/max/MaxNumPanel.h"
#include "hosts/max/MaxStructControls.h"
#include "hosts/max/MaxValueControls.h"

// Adds the adapter's cell classes to the given list by expanding their table with one macro for
// each registration form.
void AddMaxClasses(CellClassList& list) { KALDO_MAX_CELL_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS) }
