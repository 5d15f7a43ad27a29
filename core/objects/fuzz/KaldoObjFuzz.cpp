// The editable mesh object's four cells from outside bytes: "Points", "Polys", "UVMaps" and
// "Materials" read in that order from one stream (each as the cell stores it; the first cell
// refused is taken as empty, and so are the rest), then the mesh built from them on the test
// host (checked by the mesh validator, every point finite), written into the host and put back
// into the cells. What the cells then hold is a fixed point: built and put back again, they write
// the same bytes.
#include "core/cell/fuzz/FuzzCells.h"
#include "core/mesh/MeshCheck.h"
#include "core/objects/host/KaldoObj.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

std::vector<unsigned char> CellBytes(const KaldoObj& obj)
{
    std::vector<unsigned char> all, one;
    for (int t = KaldoObj::kPoints; t <= KaldoObj::kMaterials; ++t) {
        FuzzCheck(FuzzExport(*obj.TagValueAt(t)->Value(), one));
        all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

void BuildAndPutBack(KaldoObj& obj)
{
    obj.ResetGeom();
    obj.AllocGeom();
    const char* why = "";
    FuzzCheck(CheckPolys(obj.m_polys, &why));
    for (int i = 0; i < obj.m_polys.pnts.Count(); ++i) {
        const Vec3<double>& p = obj.m_polys.pnts.pos.m_array[i];
        FuzzCheck(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    obj.Write();
    obj.RefreshTagsFromGeom();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzResetGateTable();
    {
        KaldoObj obj;
        MemBlock block;
        FillFuzzBlock(block, data, size);
        MemBlockReader reader(block);
        for (int t = KaldoObj::kPoints; t <= KaldoObj::kMaterials; ++t) {
            Cell& cell = *obj.TagValueAt(t)->Value();
            const bool read = cell.Import(reader, 5.51, nullptr);
            FuzzCheck(reader.Position() <= block.ContentSize());
            if (read) continue;
            // A refused cell is taken as empty, and so is every cell after it.
            const std::unique_ptr<Cell> empty(Cell::CreateByKey(cell.ShortKey()));
            FuzzCheck(empty != nullptr);
            cell.Copy(*empty);
            break;
        }
        BuildAndPutBack(obj);
        const std::vector<unsigned char> first = CellBytes(obj);
        BuildAndPutBack(obj);
        FuzzCheck(CellBytes(obj) == first);
    }
    FuzzResetGateTable();
    return 0;
}
