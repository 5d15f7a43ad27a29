// ".s3d" files from outside: the bytes read as a 3D shape of one library type. A read that
// succeeds leaves every corner, material and UV index inside its table; one that fails leaves the
// shape reset and the element set without new materials.
//
// Input: one byte (the library type, modulo 11), then the file.
#include <cstdint>
#include <cstdlib>

#include "core/foundation/BFile.h"
#include "core/library/Shape3D.h"
#include "testing/library/LibraryFixtures.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1 << 20)) return 0;
    TestLibElements elements;
    Shape3D shape(elements, NormalizeLibType(data[0]));
    BFile file;
    if (!file.SetBytes(reinterpret_cast<const char*>(data + 1), size - 1)) return 0;
    if (!shape.ReadFile(file)) {
        Check(!shape.m_loaded && shape.m_mesh.pols.Count() == 0 && shape.m_mesh.insts.Count() == 0);
        Check(elements.mats.Count() == 0);
        return 0;
    }
    const Polys& m = shape.m_mesh;
    for (int p = 0; p < m.pols.Count(); ++p) {
        const Pol* pol = m.pols[p];
        Check(pol != nullptr);
        for (int k = 0; k < pol->Count(); ++k)
            Check(pol->chain.m_array[k] >= 0 && pol->chain.m_array[k] < m.pnts.Count());
        Check(pol->matI >= -1 && pol->matI < elements.mats.Count());
    }
    for (int j = 0; j < m.uvMaps.Count(); ++j) {
        const PolysUVMap* map = m.uvMaps.MapAt(j);
        Check(map && map->polUV.Count() == m.pols.Count());
        for (int p = 0; p < m.pols.Count(); ++p) {
            const DynamicArray<int>* c = map->Chain(p);
            Check(c && c->m_count == m.pols[p]->Count());
            for (int k = 0; k < c->m_count; ++k) Check(c->m_array[k] >= 0 && c->m_array[k] < map->uv.m_count);
        }
    }
    for (int i = 0; i < m.insts.Count(); ++i) Check(m.insts[i] && m.insts[i]->type >= 0 && m.insts[i]->type < 11);
    Check(shape.m_patternStart <= shape.m_patternEnd);
    return 0;
}
