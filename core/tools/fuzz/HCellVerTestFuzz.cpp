// The cell version test's samples from outside bytes: one sample file's bytes through the
// per-file check and load (the chunk file through the file gate, exactly one chunk, its class
// made from the registry, its data imported at the chunk's version). Whatever the bytes, a
// failure is only logged (sanitizers watch the reads).
//
// Input: the file's bytes. The mutator changes the chunk file inside its chunks with its
// checksums written again (core/cell/fuzz/ChunkMutator.h), so the loads reach the imports.
#include "core/cell/fuzz/ChunkMutator.h"
#include "core/cell/fuzz/FuzzCells.h"
#include "core/foundation/Log.h"
#include "core/tools/HCellVerTestUtil.h"

#include <cstdio>
#include <string>

namespace {

const std::string& SamplePath()
{
    static const std::string path = FuzzHomeFile("sample.kaldo");
    return path;
}

const std::string& LogPath()
{
    static const std::string path = FuzzHomeFile("sample.log");
    return path;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    return MutateChunkFile(data, size, maxSize, seed, &FuzzMutateBytes);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzResetGateTable();
    // The failures' lines go to a file of their own, removed after every input.
    g_log_path = Path<char>(LogPath().c_str());
    FuzzWriteFile(SamplePath(), data, size);
    HCellVerTestUtil::ReadHCellFile(Path<char>(SamplePath().c_str()));
    FuzzResetGateTable();
    std::remove(SamplePath().c_str());
    std::remove(LogPath().c_str());
    return 0;
}
