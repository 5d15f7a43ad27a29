// Helpers of the cell layer's fuzz targets.
#pragma once

#include "core/cell/gates/GCell.h"
#include "core/cell/model/CellLocation.h"
#include "core/cell/model/HCell.h"
#include "core/foundation/MemBlock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// A broken invariant is a finding: abort, so libFuzzer keeps the input.
inline void FuzzCheck(bool condition)
{
    if (!condition) std::abort();
}

inline void FillFuzzBlock(MemBlock& block, const std::uint8_t* data, std::size_t size)
{
    MemBlockWriter writer(block);
    if (size) FuzzCheck(writer.AddRaw(data, size));
}

inline std::vector<unsigned char> FuzzBlockBytes(const MemBlock& block)
{
    std::vector<unsigned char> out(std::size_t(block.ContentSize()));
    MemBlockReader reader(block);
    if (!out.empty()) FuzzCheck(reader.ReadNextRaw(out.data(), out.size()));
    return out;
}

// The export of a cell's stream, with links.
inline bool FuzzExport(const Cell& cell, std::vector<unsigned char>& bytes)
{
    MemBlock block;
    MemBlockWriter writer(block);
    if (!cell.Export(writer, true)) return false;
    bytes = FuzzBlockBytes(block);
    return true;
}

// What was read exports, imports at the current version into a new cell of the same class, and
// exports again to the same bytes. Classes that write no stream (messages) are not checked.
inline void FuzzCheckRoundTrip(const Cell& cell, double currentVersion)
{
    std::vector<unsigned char> first, second;
    if (!FuzzExport(cell, first)) return;
    Cell* again = Cell::CreateByKey(cell.ShortKey());
    FuzzCheck(again != nullptr);
    MemBlock block;
    FillFuzzBlock(block, first.data(), first.size());
    MemBlockReader reader(block);
    CellLinkList links;
    FuzzCheck(again->Import(reader, currentVersion, &links));
    FuzzCheck(reader.RemainingBytes() == 0);
    FuzzCheck(FuzzExport(*again, second) && second == first);
    delete again;
}

// The gate-cell table as at start-up: started, and emptied when an input left cells in it.
inline void FuzzResetGateTable()
{
    if (GCell::s_gcelltable.Size() > 0 && GCell::s_gcelltable.Count() == 0) return;
    GCell::s_gcelltable.Empty();
    GCell::s_gcelltable.Start(64);
}

// A gate cell registered under key, or null (an unregistered one is deleted again).
inline GCellTable::Entry* FuzzRegister(const GateKey& key)
{
    GCell* cell = new GCell(key);
    if (!cell->IsRegistered()) {
        delete cell;
        return nullptr;
    }
    return GCell::s_gcelltable.FindMP(key);
}

// A file of the fuzz host's temporary HOME (removed with it at exit).
inline std::string FuzzHomeFile(const char* name)
{
    const char* home = std::getenv("HOME");
    FuzzCheck(home && *home);
    return std::string(home) + "/" + name;
}

inline void FuzzWriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    FuzzCheck(f != nullptr);
    if (size) FuzzCheck(std::fwrite(data, 1, size, f) == size);
    FuzzCheck(std::fclose(f) == 0);
}

// The sorted keys of the registered classes whose factory makes a cell and that `accept` takes.
template <class Accept>
std::vector<unsigned long long> FuzzMadeClassKeys(Accept accept)
{
    DynamicArray<unsigned long long> all;
    Cell::ListCellKeys(all);
    std::vector<unsigned long long> out;
    for (int i = 0; i < all.Count(); ++i) {
        if (!accept(all[i])) continue;
        Cell* cell = Cell::CreateByKey(all[i]);
        if (cell) out.push_back(all[i]);
        delete cell;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The class an input names by its first 8 bytes (little-endian): that key when it is one of keys,
// else the key at its remainder, so seeds keep their class whatever other classes come and go.
inline unsigned long long FuzzPickClass(const std::uint8_t* data, const std::vector<unsigned long long>& keys)
{
    unsigned long long key = 0;
    for (int i = 7; i >= 0; --i) key = key << 8 | data[i];
    if (!std::binary_search(keys.begin(), keys.end(), key)) key = keys[key % keys.size()];
    return key;
}
