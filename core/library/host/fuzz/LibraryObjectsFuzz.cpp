// The library layer's stored cells from outside bytes, read and then built: a tree imported into a
// cell of one of the library's classes or of its objects' (with everything below it), at the
// current or an older data version (input layout: core/cell/fuzz/CellStreamInput.h, the class
// picked among the modules'). What was read must export, import again and export to the same
// bytes. A geometry object (the fence) is then placed on a node of a test scene as read and built;
// the built mesh must pass its validator.
#include "core/cell/fuzz/CellStreamInput.h"
#include "core/library/LibraryClasses.h"
#include "core/library/host/LibraryHostClasses.h"
#include "core/mesh/MeshCheck.h"
#include "core/mesh/Polys.h"
#include "testing/cells/CellSeeds.h"
#include "testing/objects/ObjectBench.h"

#include <algorithm>
#include <memory>

namespace {

const std::vector<unsigned long long>& ModuleKeys()
{
    static const std::vector<unsigned long long> keys = [] {
        std::vector<unsigned long long> k;
        for (auto add : {&AddLibraryModuleClasses, &AddLibraryHostClasses})
            for (const auto& c : CreatableClasses(add)) k.push_back(c.first);
        std::sort(k.begin(), k.end());
        return k;
    }();
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzResetGateTable();
    std::unique_ptr<Cell> cell = FuzzReadCellStream(data, size, ModuleKeys());
    if (GObj* obj = dynamic_cast<GObj*>(cell.get())) {
        cell.release();
        ObjectBench bench;
        bench.Place(obj);
        bench.Build(*obj);
        const char* why = "";
        FuzzCheck(CheckPolys(obj->m_polys, &why));
    }
    FuzzResetGateTable();
    return 0;
}
