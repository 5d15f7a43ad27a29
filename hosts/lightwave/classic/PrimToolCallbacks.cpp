/*
 * Wraps a library's current preset index into range and stores it before testing that preset.
 */
#include "hosts/lightwave/classic/PrimToolCallbacks.h"

#include "core/library/BShapeLibrary.h"

bool PrimTool::WrapPreset(BShapeLibrary& library)
{
    const int n = library.PresetCount();
    if (n <= 0) return false;
    // A C++ remainder keeps the dividend's sign: with 5 presets, -1 gives -1, then 4.
    const int j = ((library.CurPreset() % n) + n) % n;
    library.SetCurPreset(j);
    return library.IsPresetValid(j);
}
