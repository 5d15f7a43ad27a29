// The window record from outside bytes, on the recording backend: the record alone into a window
// (what was read writes back, reads again and writes the same), or a whole window file
// ("window.kaldo") opened by CreateWindowFromFile, which leaves one cell under the file's key.
//
// Input: one byte (bit 0: a window file), then the record or the file's bytes. The custom mutator
// changes a window file inside its chunks (ChunkMutator.h), so that mutated files get past the
// chunks' checksums to the records.
#include "core/cell/fuzz/ChunkMutator.h"
#include "core/cell/fuzz/FuzzCells.h"
#include "core/cell/gates/HddGate.h"
#include "core/gx/WndGx.h"
#include "testing/gx/RecGx.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const std::string& WindowPath()
{
    static const std::string path = FuzzHomeFile("window.kaldo");
    return path;
}

std::vector<unsigned char> RecordOf(const WndGx& window)
{
    MemBlock block;
    MemBlockWriter writer(block);
    FuzzCheck(window.Export(writer, false));
    return FuzzBlockBytes(block);
}

void ReadRecord(const std::uint8_t* data, std::size_t size)
{
    MemBlock block;
    FillFuzzBlock(block, data, size);
    MemBlockReader reader(block);
    RecWndGx window;
    const bool ok = window.Import(reader, kCellProductVersion, nullptr);
    FuzzCheck(window.creates == (ok ? 1 : 0));
    FuzzCheck(reader.Position() <= block.ContentSize());
    if (!ok) return;
    const std::vector<unsigned char> first = RecordOf(window);
    MemBlock copy;
    FillFuzzBlock(copy, first.data(), first.size());
    MemBlockReader again(copy);
    RecWndGx second;
    FuzzCheck(second.Import(again, kCellProductVersion, nullptr));
    FuzzCheck(again.RemainingBytes() == 0);
    FuzzCheck(second.pos == window.pos && second.size == window.size);
    FuzzCheck(RecordOf(second) == first);
}

void OpenFile(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = WindowPath();
    FuzzWriteFile(path, data, size);
    const DynamicString<char> name(path.c_str());
    {
        SSlave<GCell> opened = WndGx::CreateWindowFromFile(name);
        GCell* found = GCell::s_gcelltable.FindCell(HddGateKey(path.c_str()));
        if (opened.Obj()) FuzzCheck(found == opened.Obj());
    }
    FuzzResetGateTable();
    std::remove(path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static RecGxBackend backend;  // for the whole run
    (void)backend;
    FuzzResetGateTable();
    if (size < 1) return 0;
    if (data[0] & 1) OpenFile(data + 1, size - 1);
    else ReadRecord(data + 1, size - 1);
    FuzzResetGateTable();
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize, unsigned seed)
{
    // The selector byte stays: a file is mutated inside its chunks, a record as bytes.
    if (size >= 1 && maxSize >= 1 && (data[0] & 1))
        return 1 + MutateChunkFile(data + 1, size - 1, maxSize - 1, seed, &FuzzMutateBytes);
    return FuzzMutateBytes(data, size, maxSize);
}
