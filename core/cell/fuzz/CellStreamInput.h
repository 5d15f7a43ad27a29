// One stored cell read from fuzz bytes, shared by the cell-stream targets of every layer (each links
// the classes of its own layer and those below it).
//
// Input: the class key (u64, little-endian; a key that names no registered class that makes
// cells picks one by its remainder), one byte choosing the version, then the cell's stream.
#pragma once

#include "core/cell/fuzz/FuzzCells.h"
#include "core/cell/stream/CellStream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The data versions an input chooses from.
constexpr double kFuzzCellVersions[4] = {kCellProductVersion, kCellUnversionedVersion, 5.0, 5.3};

// Every registered class that makes cells.
inline const std::vector<unsigned long long>& FuzzAllMadeClassKeys()
{
    static const std::vector<unsigned long long> keys = FuzzMadeClassKeys([](unsigned long long) { return true; });
    return keys;
}

// Imports the input into a cell of the class it names; what was read must export, import again and
// export to the same bytes, and the reader never passes the end.
inline void FuzzCellStreamInput(const std::uint8_t* data, std::size_t size)
{
    FuzzResetGateTable();
    const std::vector<unsigned long long>& keys = FuzzAllMadeClassKeys();
    FuzzCheck(!keys.empty());
    if (size < 9) return;
    Cell* cell = Cell::CreateByKey(FuzzPickClass(data, keys));
    FuzzCheck(cell != nullptr);
    const double version = kFuzzCellVersions[data[8] % 4];
    MemBlock block;
    FillFuzzBlock(block, data + 9, size - 9);
    MemBlockReader reader(block);
    CellLinkList links;
    if (cell->Import(reader, version, &links)) FuzzCheckRoundTrip(*cell, kCellProductVersion);
    FuzzCheck(reader.Position() <= block.ContentSize());
    delete cell;
    FuzzResetGateTable();
}
