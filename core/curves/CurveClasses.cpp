// The curves module's cell class registration (AddCurveModuleClasses).
#include "core/curves/CurveClasses.h"

#include "core/curves/BMaterial.h"
#include "core/curves/MaterialsCell.h"

void AddCurveModuleClasses(CellClassList& list) { KALDO_CURVE_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS) }
