// The adapter's class list function (AddC4dClasses).
#include "hosts/c4d/C4dClasses.h"

#include "hosts/c4d/C4dBtnControls.h"
#include "hosts/c4d/C4dChoiceTool.h"
#include "hosts/c4d/C4dControl.h"
#include "hosts/c4d/C4dDblControl.h"
#include "hosts/c4d/C4dEditPanel.h"
#include "hosts/c4d/C4dEnumControl.h"
#include "hosts/c4d/C4dGxControl.h"
#include "hosts/c4d/C4dHiddenDataControl.h"
#include "hosts/c4d/C4dLibViewControl.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/C4dValueControls.h"

// Expands the class list with the two core macros, so that an X entry is added with its factory
// and an N entry without one, in the order of the list.
void AddC4dClasses(CellClassList& list) { KALDO_C4D_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS) }
