// Chunk files from outside bytes: the chunk list loaded through a memory gate, then the tree
// rebuilt from it by GCell::Create (link resolution included) under a registered gate cell. A
// rebuilt tree saves and loads again to as many chunks.
#include "core/cell/fuzz/FuzzCells.h"
#include "core/cell/gates/GateKey.h"
#include "core/cell/stream/ChunkFile.h"
#include "testing/cells/MemoryGate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzResetGateTable();
    MemoryGate gate;
    gate.SetBytes(data, size);
    ChunkList list;
    const bool loaded = gate.LoadChunks(list);
    FuzzCheck(!gate.IsOpen());
    if (loaded) {
        const HddGateKey key("fuzz-target.kaldo");
        GCellTable::Entry* entry = FuzzRegister(key);
        FuzzCheck(entry != nullptr);
        if (GCell::Create(entry->second, list)) {
            ChunkList saved;
            if (entry->second->ExportChunks(saved, true)) {
                MemoryGate out;
                FuzzCheck(out.SaveChunks(saved));
                ChunkList again;
                FuzzCheck(out.LoadChunks(again));
                FuzzCheck(again.Count() == saved.Count());
            }
        }
    }
    FuzzResetGateTable();
    return 0;
}
