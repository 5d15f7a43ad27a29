// A host material's stored form from outside bytes (a material cell inside a document or a
// clipboard tree). A refused form leaves the material as it was; an accepted one exports, imports
// again and exports to the same bytes, and never reads past the end.
//
// Input: the material's stream.
#include "core/cell/fuzz/FuzzCells.h"
#include "core/curves/BMaterial.h"

#include <cstring>

namespace {

std::vector<unsigned char> ExportOf(const BMaterial& m)
{
    MemBlock block;
    MemBlockWriter writer(block);
    FuzzCheck(m.Export(writer, false));
    return FuzzBlockBytes(block);
}

bool SameBits(const Vec3<double>& a, const Vec3<double>& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 65536) return 0;
    MemBlock block;
    FillFuzzBlock(block, data, size);
    MemBlockReader reader(block);
    const Vec3<double> before(0.25, 0.5, 0.75);
    BMaterial m("before", before);
    if (!m.Import(reader, 0, nullptr)) {
        FuzzCheck(std::strcmp(m.NameP(), "before") == 0 && SameBits(m.colour, before));
        return 0;
    }
    FuzzCheck(reader.Position() <= block.ContentSize());
    const std::vector<unsigned char> first = ExportOf(m);
    MemBlock again;
    FillFuzzBlock(again, first.data(), first.size());
    MemBlockReader second(again);
    BMaterial back;
    FuzzCheck(back.Import(second, 0, nullptr));
    FuzzCheck(second.RemainingBytes() == 0);
    FuzzCheck(std::strcmp(back.NameP(), m.NameP()) == 0 && SameBits(back.colour, m.colour));
    FuzzCheck(ExportOf(back) == first);
    return 0;
}
