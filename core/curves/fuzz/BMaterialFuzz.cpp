// A host material's stored form from outside bytes (a material cell inside a document or a
// clipboard tree), and the same bytes as a material list. A refused form leaves the material or
// the list as it was; an accepted one exports, imports again and exports to the same bytes, and
// never reads past the end.
//
// Input: the material's stream, or a material list's stream.
#include "core/cell/fuzz/FuzzCells.h"
#include "core/curves/BMaterial.h"
#include "core/curves/MaterialsCell.h"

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

std::vector<unsigned char> ExportOf(const MaterialsCell& list)
{
    MemBlock block;
    MemBlockWriter writer(block);
    FuzzCheck(list.Export(writer, false));
    return FuzzBlockBytes(block);
}

// The list with one present and one absent entry, as every refused stream must leave it.
void FillBefore(MaterialsCell& list)
{
    FuzzCheck(list.m_cont.Move(new BMaterial("kept", Vec3<double>(0.25, 0.5, 0.75)), 1));
    FuzzCheck(list.m_cont.Move(nullptr, 1));
}

void FeedList(const std::uint8_t* data, std::size_t size)
{
    MemBlock block;
    FillFuzzBlock(block, data, size);
    MemBlockReader reader(block);
    MaterialsCell list, before;
    FillBefore(list);
    FillBefore(before);
    if (!list.Import(reader, 0, nullptr)) {
        FuzzCheck(list == before);
        return;
    }
    FuzzCheck(reader.Position() <= block.ContentSize());
    for (int i = 0; i < list.Count(); ++i) FuzzCheck(list.At(i) || (!list.ItemStringCell(i) && !*list.Name(i)));
    const std::vector<unsigned char> first = ExportOf(list);
    MemBlock again;
    FillFuzzBlock(again, first.data(), first.size());
    MemBlockReader second(again);
    MaterialsCell back;
    FuzzCheck(back.Import(second, 0, nullptr));
    FuzzCheck(second.RemainingBytes() == 0);
    FuzzCheck(ExportOf(back) == first);
    list.SortByName();
    FuzzCheck(list.Count() == back.Count());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 65536) return 0;
    FeedList(data, size);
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
