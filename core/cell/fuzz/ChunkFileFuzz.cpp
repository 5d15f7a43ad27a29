// Chunk files from outside bytes: the chunk list loaded through a memory gate, then the tree
// rebuilt from it by GCell::Create (link resolution included) under a registered gate cell. A
// rebuilt tree saves and loads again to as many chunks, and its save rebuilds and saves again to
// the same bytes.
//
// The mutator changes files inside their chunks and writes the checksums again (ChunkMutator.h);
// the cells of the document seeds (boxes with children and links, tags without values) are
// registered beside the module's.
#include "core/cell/fuzz/ChunkMutator.h"
#include "core/cell/fuzz/FuzzCells.h"
#include "core/cell/gates/GateKey.h"
#include "core/cell/stream/ChunkFile.h"
#include "testing/cells/DocumentCells.h"
#include "testing/cells/MemoryGate.h"

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    return MutateChunkFile(data, size, maxSize, seed, &FuzzMutateBytes);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool documentCells = (RegisterDocumentCellClasses(), true);
    (void)documentCells;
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
                GCellTable::Entry* second = FuzzRegister(key);
                FuzzCheck(second != nullptr && GCell::Create(second->second, again));
                ChunkList resaved;
                FuzzCheck(second->second->ExportChunks(resaved, true));
                MemoryGate out2;
                FuzzCheck(out2.SaveChunks(resaved) && out2.bytes == out.bytes);
            }
        }
    }
    FuzzResetGateTable();
    return 0;
}
