// The cell stream from outside bytes: a tree imported into a cell of any registered class, at the
// current or an older data version. What was read must export, import again and export to the
// same bytes.
//
// Input: one byte choosing the class (in the registered classes' key order), one byte choosing
// the version, then the cell's stream.
#include "core/cell/fuzz/FuzzCells.h"
#include "core/cell/stream/CellStream.h"

#include <algorithm>

namespace {

constexpr double kVersions[4] = {kCellProductVersion, kCellUnversionedVersion, 5.0, 5.3};

const std::vector<unsigned long long>& ClassKeys()
{
    static const std::vector<unsigned long long> keys = [] {
        DynamicArray<unsigned long long> all;
        Cell::ListCellKeys(all);
        std::vector<unsigned long long> out;
        for (int i = 0; i < all.Count(); ++i) {
            Cell* cell = Cell::CreateByKey(all[i]);
            if (cell) out.push_back(all[i]);
            delete cell;
        }
        std::sort(out.begin(), out.end());
        return out;
    }();
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzResetGateTable();
    const std::vector<unsigned long long>& keys = ClassKeys();
    if (size < 2 || keys.empty()) return 0;
    Cell* cell = Cell::CreateByKey(keys[data[0] % keys.size()]);
    FuzzCheck(cell != nullptr);
    const double version = kVersions[data[1] % 4];
    MemBlock block;
    FillFuzzBlock(block, data + 2, size - 2);
    MemBlockReader reader(block);
    CellLinkList links;
    if (cell->Import(reader, version, &links)) FuzzCheckRoundTrip(*cell, kCellProductVersion);
    FuzzCheck(reader.Position() <= block.ContentSize());
    delete cell;
    FuzzResetGateTable();
    return 0;
}
