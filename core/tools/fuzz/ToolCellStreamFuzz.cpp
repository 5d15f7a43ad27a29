// The stored tools and tool options from outside bytes: a tree imported into a cell of any class
// the tools layer registers (with everything below it), at the current or an older data version.
// What was read must export, import again and export to the same bytes.
//
// Input: the class key (u64, little-endian; a key that names no registered class that makes
// cells picks one by its remainder), one byte choosing the version, then the cell's stream.
#include "core/cell/fuzz/FuzzCells.h"
#include "core/cell/stream/CellStream.h"

#include <algorithm>

namespace {

constexpr double kVersions[4] = {kCellProductVersion, kCellUnversionedVersion, 5.0, 5.3};

const std::vector<unsigned long long>& ClassKeys()
{
    static const std::vector<unsigned long long> keys = FuzzMadeClassKeys([](unsigned long long) { return true; });
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzResetGateTable();
    const std::vector<unsigned long long>& keys = ClassKeys();
    FuzzCheck(!keys.empty());
    if (size < 9) return 0;
    const unsigned long long key = FuzzPickClass(data, keys);
    Cell* cell = Cell::CreateByKey(key);
    FuzzCheck(cell != nullptr);
    const double version = kVersions[data[8] % 4];
    MemBlock block;
    FillFuzzBlock(block, data + 9, size - 9);
    MemBlockReader reader(block);
    CellLinkList links;
    if (cell->Import(reader, version, &links)) FuzzCheckRoundTrip(*cell, kCellProductVersion);
    FuzzCheck(reader.Position() <= block.ContentSize());
    delete cell;
    FuzzResetGateTable();
    return 0;
}
