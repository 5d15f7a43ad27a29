// ".psr" files from outside: the bytes read as a shingles preset. A read that succeeds has only
// shingle entries with texts inside their limits; one that fails after the list began leaves the
// preset reset. What was read writes back and reads again with the same entries.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/cell/fuzz/FuzzCells.h"
#include "core/foundation/BFile.h"
#include "core/library/ParamPreset.h"
#include "testing/library/LibraryFixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1 << 16)) return 0;
    ShinglesPreset preset;
    BFile file;
    if (!file.SetBytes(reinterpret_cast<const char*>(data), size)) return 0;
    if (!preset.ReadFile(file)) {
        FuzzCheck(!preset.m_loaded);
        return 0;
    }
    for (int k = 0; k < preset.m_toolList.Count(); ++k) {
        const PFile* e = preset.m_toolList[k];
        FuzzCheck(e && e->type == LIB_SHINGLE && e->folder.Length() <= 259 && e->name.Length() <= 255);
    }
    for (double v : preset.m_values) FuzzCheck(std::isfinite(v));

    const std::string path = FuzzScratchPath("fuzz.psr");
    FuzzCheck(preset.SaveFile(path.c_str()));
    ShinglesPreset again;
    BFile back;
    FuzzCheck(back.Load(path.c_str()) && again.ReadFile(back));
    FuzzCheck(again.m_toolList.Count() == preset.m_toolList.Count() && again.ListIndex() == preset.ListIndex() &&
              again.m_flags == preset.m_flags);
    return 0;
}
