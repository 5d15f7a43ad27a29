// The objects layer's stored cells from outside bytes, read and then built: a tree imported into a
// cell of one of the module's classes (its host-layer classes among them) (with everything below it), at the current or an older
// data version (input layout: core/cell/fuzz/CellStreamInput.h, the class picked among the
// module's). What was read must export, import again and export to the same bytes. A geometry
// object is then placed on a node of a test scene as read and built; a UV option cell becomes the
// UV options of an extruded test solid, which is built. The built mesh must pass its validator.
#include "core/cell/fuzz/CellStreamInput.h"
#include "core/mesh/MeshCheck.h"
#include "core/mesh/Polys.h"
#include "core/objects/ObjectClasses.h"
#include "core/objects/UVOpt.h"
#include "core/objects/host/ObjectHostClasses.h"
#include "testing/cells/CellSeeds.h"
#include "testing/objects/ExtrudeBenchObj.h"
#include "testing/objects/ObjectBench.h"

#include <algorithm>
#include <memory>

namespace {

const std::vector<unsigned long long>& ModuleKeys()
{
    static const std::vector<unsigned long long> keys = [] {
        std::vector<unsigned long long> k;
        for (auto add : {&AddObjectModuleClasses, &AddObjectHostClasses})
            for (const auto& c : CreatableClasses(add)) k.push_back(c.first);
        std::sort(k.begin(), k.end());
        return k;
    }();
    return keys;
}

void CheckBuilt(const GObj& obj)
{
    const char* why = "";
    FuzzCheck(CheckPolys(obj.m_polys, &why));
}

// A read object on a node of its own (which owns it from here on), built.
void BuildObject(GObj* read)
{
    ObjectBench bench;
    bench.Place(read);
    bench.Build(*read);
    CheckBuilt(*read);
}

// A read UV option cell as the UV options of a test solid, built.
void BuildWithCell(const Cell& cell)
{
    if (const UVOpt* uv = dynamic_cast<const UVOpt*>(&cell)) {
        ObjectBench bench;
        GObj* obj = bench.Adopt(new ExtrudeBenchObj());
        obj->UVCell()->Copy(*uv);
        ObjectBench::SetDouble(*obj, "Height", 1.5);
        bench.Play(*obj, EventScript()
                             .Click(VIEW_FRONT, Vec3<double>(0, 0, 0))
                             .Click(VIEW_FRONT, Vec3<double>(2, 0, 0))
                             .Click(VIEW_FRONT, Vec3<double>(2, 1, 0))
                             .Click(VIEW_FRONT, Vec3<double>(0, 1, 0)));
        bench.Build(*obj);
        CheckBuilt(*obj);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzResetGateTable();
    const std::vector<unsigned long long>& keys = ModuleKeys();
    FuzzCheck(!keys.empty());
    if (size < 9) return 0;
    std::unique_ptr<Cell> cell(Cell::CreateByKey(FuzzPickClass(data, keys)));
    FuzzCheck(cell != nullptr);
    const double version = kFuzzCellVersions[data[8] % 4];
    MemBlock block;
    FillFuzzBlock(block, data + 9, size - 9);
    MemBlockReader reader(block);
    CellLinkList links;
    const bool read = cell->Import(reader, version, &links);
    FuzzCheck(reader.Position() <= block.ContentSize());
    if (read) {
        FuzzCheckRoundTrip(*cell, kCellProductVersion);
        if (dynamic_cast<GObj*>(cell.get())) BuildObject(dynamic_cast<GObj*>(cell.release()));
        else BuildWithCell(*cell);
    }
    FuzzResetGateTable();
    return 0;
}
