// Headless run of what the system has so far; every layer adds its steps here.
#include "core/foundation/MemBlock.h"
#include "core/foundation/SObject.h"

#include <cstdio>
#include <vector>

namespace {

void PrintHex(const char* title, const MemBlock& block)
{
    std::vector<unsigned char> bytes(block.ContentSize());
    MemBlockReader reader(block);
    reader.ReadNextRaw(bytes.data(), bytes.size());
    std::printf("%s (%zu bytes):\n", title, bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        std::printf("%s%02X", i % 16 == 0 ? (i ? "\n  " : "  ") : " ", bytes[i]);
    std::printf("\n");
}

// Step 1: a memory block written, wrapped in its holder, streamed and read back.
bool MemoryBlockStep()
{
    std::printf("== memory block through its holder form\n");
    SObject<MemBlock> holder(new MemBlock);
    MemBlockWriter writer(*holder);
    const int count = 3;
    const double length = 2.5;
    const unsigned long long key = 0x002531B29CE02FC7ull;
    const bool visible = true;
    writer.Add(count);
    writer.Add(length);
    writer.Add(key);
    writer.Add(visible);
    std::printf("wrote int %d, double %g, u64 %016llX, bool %d\n", count, length, key, visible);
    PrintHex("block content", *holder);

    MemBlock stream;
    MemBlockWriter out(stream);
    if (!holder.Export(out))
        return false;
    PrintHex("holder form (presence byte, u64 size, content)", stream);

    MemBlockReader in(stream);
    SObject<MemBlock> back;
    if (!back.Import(in) || !back.Obj())
    {
        std::printf("reading the holder form back failed\n");
        return false;
    }
    MemBlockReader values(*back);
    int count_back = 0;
    double length_back = 0;
    unsigned long long key_back = 0;
    bool visible_back = false;
    const bool read = values.ReadNext(count_back) && values.ReadNext(length_back) && values.ReadNext(key_back) &&
                      values.ReadNext(visible_back);
    std::printf("read back int %d, double %g, u64 %016llX, bool %d; %llu bytes left\n", count_back, length_back,
                key_back, visible_back, values.RemainingBytes());
    const bool same = read && count_back == count && length_back == length && key_back == key &&
                      visible_back == visible && values.RemainingBytes() == 0;
    std::printf("round trip %s\n", same ? "identical" : "DIFFERS");
    return same;
}

}  // namespace

int main()
{
    std::printf("kaldo demo\n");
    const bool ok = MemoryBlockStep();
    std::printf("demo %s\n", ok ? "finished" : "FAILED");
    return ok ? 0 : 1;
}
