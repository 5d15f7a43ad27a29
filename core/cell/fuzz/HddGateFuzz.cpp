// Documents from outside files through the file gate, with and without a password. Without one
// the document is opened by its key (load, rebuild, links); with one the file is deciphered and
// loaded, and the tree rebuilt under the document's gate cell.
//
// Input: one byte (bit 0: with the password), then the file's bytes.
#include "core/cell/fuzz/FuzzCells.h"
#include "core/cell/gates/HddGate.h"
#include "core/cell/stream/ChunkFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* const kPassword = "fuzz password";

const std::string& DocumentPath()
{
    static const std::string path = FuzzHomeFile("document.kaldo");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzResetGateTable();
    if (size < 1) return 0;
    const std::string& path = DocumentPath();
    FuzzWriteFile(path, data + 1, size - 1);
    const HddGateKey key(path.c_str());
    if (data[0] & 1) {
        HddGate gate(DynamicString<char>(path.c_str()), DynamicString<char>(kPassword));
        ChunkList list;
        const bool loaded = gate.LoadChunks(list);
        FuzzCheck(!gate.IsOpen());
        if (loaded) {
            if (GCellTable::Entry* entry = FuzzRegister(key)) GCell::Create(entry->second, list);
        }
    } else {
        GCell* cell = GCell::OpenByKey(key);
        if (cell) FuzzCheck(GCell::s_gcelltable.FindCell(key) == cell);
    }
    FuzzResetGateTable();
    std::remove(path.c_str());
    return 0;
}
