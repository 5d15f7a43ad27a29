// ".psr" files from outside: the bytes read as a shingles preset. A read that succeeds has only
// shingle entries with texts inside their limits; one that fails after the list began leaves the
// preset reset.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/foundation/BFile.h"
#include "core/library/ParamPreset.h"
#include "testing/library/LibraryFixtures.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1 << 16)) return 0;
    ShinglesPreset preset;
    BFile file;
    if (!file.SetBytes(reinterpret_cast<const char*>(data), size)) return 0;
    if (!preset.ReadFile(file)) {
        Check(!preset.m_loaded);
        return 0;
    }
    for (int k = 0; k < preset.m_toolList.Count(); ++k) {
        const PFile* e = preset.m_toolList[k];
        Check(e && e->type == LIB_SHINGLE && e->folder.Length() <= 259 && e->name.Length() <= 255);
    }
    for (double v : preset.m_values) Check(std::isfinite(v));
    return 0;
}
