// Memory blocks from outside bytes: the holder's stream form (presence byte, u64 size, content)
// and a run of primitive reads, seeks and skips steered by the input itself. The first byte picks
// the piece size, so reads cross piece boundaries.
#include "core/foundation/DynamicString.h"
#include "core/foundation/MemBlock.h"
#include "core/foundation/SObject.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned long long kPieceSizes[8] = {1, 2, 3, 7, 16, 64, 1024, 4096};

void Check(bool condition)
{
    if (!condition) std::abort();
}

void Fill(MemBlock& block, const std::uint8_t* data, std::size_t size, unsigned long long piece)
{
    Check(block.SetPieceSize(piece));
    MemBlockWriter writer(block);
    if (size) Check(writer.AddRaw(data, size));
    Check(block.ContentSize() == size);
}

// Reads steered by the content: each step takes an operation byte and then reads its operand.
void Primitives(const MemBlock& block)
{
    MemBlockReader reader(block);
    unsigned char buffer[80];
    for (int step = 0; step < 4096 && reader.RemainingBytes() > 0; ++step) {
        unsigned char op = 0;
        Check(reader.ReadNextRaw(&op, 1));
        const unsigned long long before = reader.Position();
        bool ok = false;
        switch (op % 10) {
            case 0: {
                std::int32_t v;
                ok = reader.ReadNext(v);
                break;
            }
            case 1: {
                double v;
                ok = reader.ReadNext(v);
                break;
            }
            case 2: {
                bool v;
                ok = reader.ReadNext(v);
                break;
            }
            case 3: {
                std::uint64_t v;
                ok = reader.ReadNext(v);
                break;
            }
            case 4:
                ok = reader.ReadNextRaw(buffer, op % sizeof(buffer));
                break;
            case 5:
                ok = reader.Skip(op / 10);
                if (!ok) Check(reader.Position() == before);
                break;
            case 6:
                ok = reader.Seek(before + op / 10);
                if (!ok) Check(reader.Position() == before);
                break;
            case 7: {
                DynamicString<char> text;
                ok = text.Import(reader);
                break;
            }
            case 8: {
                std::int16_t v;
                ok = reader.ReadNext(v);
                break;
            }
            default: {
                float v;
                ok = reader.ReadNext(v);
                break;
            }
        }
        Check(reader.Position() + reader.RemainingBytes() == block.ContentSize());
        Check(reader.Position() <= block.ContentSize());
        if (!ok && op % 10 != 5 && op % 10 != 6) Check(reader.RemainingBytes() == 0 || op % 10 == 7);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const unsigned long long piece = kPieceSizes[data[0] % 8];
    MemBlock block;
    Fill(block, data + 1, size - 1, piece);

    SObject<MemBlock> holder;
    MemBlockReader reader(block);
    if (holder.Import(reader) && holder) {
        // What was read writes back as the bytes it came from (any presence byte but 0 reads as 1).
        MemBlock again;
        Check(again.SetPieceSize(piece));
        MemBlockWriter writer(again);
        Check(holder.Export(writer));
        Check(again.ContentSize() == reader.Position());
        MemBlockReader a(again), b(block);
        unsigned char x = 0, y = 0;
        for (unsigned long long i = 0; i < again.ContentSize(); ++i) {
            Check(a.ReadNextRaw(&x, 1) && b.ReadNextRaw(&y, 1));
            Check(i == 0 ? x == 1 && y != 0 : x == y);
        }
    }
    Check(reader.Position() <= block.ContentSize());
    Primitives(block);
    return 0;
}
