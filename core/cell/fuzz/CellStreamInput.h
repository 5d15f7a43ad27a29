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
#include <memory>
#include <vector>

// The data versions an input chooses from.
constexpr double kFuzzCellVersions[4] = {kCellProductVersion, kCellUnversionedVersion, 5.0, 5.3};

// Every registered class that makes cells.
inline const std::vector<unsigned long long>& FuzzAllMadeClassKeys()
{
    static const std::vector<unsigned long long> keys = FuzzMadeClassKeys([](unsigned long long) { return true; });
    return keys;
}

// Imports the input into a cell of the class it names among keys (sorted, not empty); what was
// read must export, import again and export to the same bytes, and the reader never passes the
// end. The cell when it was read, else null.
inline std::unique_ptr<Cell> FuzzReadCellStream(const std::uint8_t* data, std::size_t size,
                                                const std::vector<unsigned long long>& keys)
{
    FuzzCheck(!keys.empty());
    if (size < 9) return nullptr;
    std::unique_ptr<Cell> cell(Cell::CreateByKey(FuzzPickClass(data, keys)));
    FuzzCheck(cell != nullptr);
    const double version = kFuzzCellVersions[data[8] % 4];
    MemBlock block;
    FillFuzzBlock(block, data + 9, size - 9);
    MemBlockReader reader(block);
    CellLinkList links;
    const bool read = cell->Import(reader, version, &links);
    FuzzCheck(reader.Position() <= block.ContentSize());
    if (!read) return nullptr;
    FuzzCheckRoundTrip(*cell, kCellProductVersion);
    return cell;
}

// The same over every registered class that makes cells.
inline void FuzzCellStreamInput(const std::uint8_t* data, std::size_t size)
{
    FuzzResetGateTable();
    FuzzReadCellStream(data, size, FuzzAllMadeClassKeys());
    FuzzResetGateTable();
}
