// The panel streams from outside bytes: a control of any registered control class (the shared
// kinds: numbers, enumeration and combo texts with their item values, vectors) or a panel,
// imported at the current or an older data version. What was read must export, import again and
// export to the same bytes; a refused one interns none of its texts.
//
// Input: the class key (u64, little-endian; a key that names no registered control or panel class
// that makes cells picks one by its remainder), one byte choosing the version, then the stream.
#include "core/cell/fuzz/FuzzCells.h"
#include "core/cell/stream/CellStream.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/gx/panel/ObjPanelControl.h"
#include "core/gx/panel/PanEnumControl.h"

#include <algorithm>

namespace {

constexpr double kVersions[4] = {kCellProductVersion, kCellUnversionedVersion, 5.0, 5.3};

const std::vector<unsigned long long>& ClassKeys()
{
    static const std::vector<unsigned long long> keys = [] {
        DynamicArray<unsigned long long> all;
        Cell::ListCellKeys(all);
        std::vector<unsigned long long> out;
        for (int i = 0; i < all.Count(); ++i) {
            if (!Cell::IsInherited(all[i], ObjPanelControl::kShortKey) &&
                !Cell::IsInherited(all[i], ObjPanel::kShortKey))
                continue;
            Cell* cell = Cell::CreateByKey(all[i]);
            if (cell) out.push_back(all[i]);
            delete cell;
        }
        std::sort(out.begin(), out.end());
        return out;
    }();
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzResetGateTable();
    const std::vector<unsigned long long>& keys = ClassKeys();
    FuzzCheck(!keys.empty());
    if (size < 9) return 0;
    unsigned long long key = 0;
    for (int i = 7; i >= 0; --i) key = key << 8 | data[i];
    if (!std::binary_search(keys.begin(), keys.end(), key)) key = keys[key % keys.size()];
    Cell* cell = Cell::CreateByKey(key);
    FuzzCheck(cell != nullptr);
    const double version = kVersions[data[8] % 4];
    MemBlock block;
    FillFuzzBlock(block, data + 9, size - 9);
    MemBlockReader reader(block);
    CellLinkList links;
    const int interned = InternedPanelTextCount();
    if (cell->Import(reader, version, &links)) FuzzCheckRoundTrip(*cell, kCellProductVersion);
    else FuzzCheck(InternedPanelTextCount() == interned);  // a refused stream interns no text
    FuzzCheck(reader.Position() <= block.ContentSize());
    delete cell;
    FuzzResetGateTable();
    return 0;
}
