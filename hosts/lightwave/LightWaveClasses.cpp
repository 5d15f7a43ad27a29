// The adapter's class list function (AddLightWaveClasses).
#include "hosts/lightwave/LightWaveClasses.h"

#include "hosts/lightwave/LwControl.h"
#include "hosts/lightwave/LwScene.h"

void AddLightWaveClasses(CellClassList& list)
{
    KALDO_LIGHTWAVE_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
}
