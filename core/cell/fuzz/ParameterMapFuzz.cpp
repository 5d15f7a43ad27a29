// The parameter map's import from outside bytes (its stream, with items and their hidden data),
// at the current or an older version; what was read exports and imports again to the same bytes.
#include "core/cell/args/ParameterMap.h"
#include "core/cell/fuzz/FuzzCells.h"
#include "core/cell/stream/CellStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzResetGateTable();
    if (size < 1) return 0;
    const double version = (data[0] & 1) ? kCellUnversionedVersion : kCellProductVersion;
    ParameterMap map;
    MemBlock block;
    FillFuzzBlock(block, data + 1, size - 1);
    MemBlockReader reader(block);
    CellLinkList links;
    if (map.Import(reader, version, &links)) FuzzCheckRoundTrip(map, kCellProductVersion);
    FuzzResetGateTable();
    return 0;
}
