// Seeds and round trips of a module's stored cells: its classes, a cell's stream, the seed form.
#include "testing/cells/CellSeeds.h"

#include "core/cell/model/CellLocation.h"
#include "core/cell/model/HCell.h"
#include "core/cell/model/Synapser.h"
#include "core/cell/model/Tag.h"
#include "core/cell/stream/CellStream.h"
#include "testing/host/BlockBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// Turns cells into byte seeds and checks that their streams survive a round trip. CellSeedOf puts
// key and version before the bytes of StoredBytesOf, and ExpectStreamReadsBack imports such bytes,
// without that prefix, into a new cell and exports it through StoredBytesOf again to compare.
std::vector<std::pair<unsigned long long, const char*>> CreatableClasses(void (*add)(CellClassList& list))
{
    CellClassList list;
    add(list);
    std::vector<std::pair<unsigned long long, const char*>> out;
    for (int i = 0; i < list.Count(); ++i) {
        std::unique_ptr<Cell> cell(list[i].descriptor.Create());
        if (cell) out.emplace_back(list[i].key, list[i].name);
    }
    // Pairs order by key first, so the result does not depend on the order of registration.
    std::sort(out.begin(), out.end());
    return out;
}

bool HasLiveLink(const Cell& cell)
{
    const HCell* h = dynamic_cast<const HCell*>(&cell);
    // A cell that is not an HCell leaves h null, which skips the loop and answers false.
    for (int i = 0; h && i < h->TagCount(); ++i) {
        const Tag* t = h->TagValueAt(i);
        if (t && t->Links() && t->Links()->LiveCount() > 0) return true;
    }
    return false;
}

std::vector<unsigned char> StoredBytesOf(const Cell& cell)
{
    MemBlock block;
    MemBlockWriter writer(block);
    if (cell.Export(writer, true)) return BlockBytes(block);
    // Only a live link excuses a failed export; any other failure gives an empty result.
    if (!HasLiveLink(cell)) return {};
    // A fresh block keeps bytes of the failed attempt out of the second stream.
    MemBlock bare;
    MemBlockWriter bareWriter(bare);
    if (!cell.Export(bareWriter, false)) return {};
    return BlockBytes(bare);
}

std::vector<unsigned char> CellSeedOf(const Cell& cell, unsigned char version)
{
    std::vector<unsigned char> seed;
    // Lowest byte first: key 0x0102 starts 02 01, then six zeros.
    for (int i = 0; i < 8; ++i) seed.push_back((unsigned char)(cell.ShortKey() >> (8 * i)));
    seed.push_back(version);
    const std::vector<unsigned char> body = StoredBytesOf(cell);
    seed.insert(seed.end(), body.begin(), body.end());
    return seed;
}

void ExpectStreamReadsBack(const Cell& cell, const std::vector<unsigned char>& first, bool compareCells)
{
    std::unique_ptr<Cell> back(Cell::CreateByKey(cell.ShortKey()));
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_NE(back, nullptr);
    MemBlock block;
    FillBlock(block, first);
    MemBlockReader reader(block);
    CellLinkList links;
    ASSERT_TRUE(back->Import(reader, kCellProductVersion, &links));
    EXPECT_EQ(reader.RemainingBytes(), 0);
    EXPECT_EQ(StoredBytesOf(*back), first);
    if (compareCells) {
        EXPECT_TRUE(*back == cell);
    }
}
