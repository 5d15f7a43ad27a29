// CellLists against a map of lists: every cell's items in the order they were added, nothing for
// a cell never added, over keys that crowd one region of the table.
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "core/curves/CellKey.h"

namespace {

using Key = std::tuple<long long, long long, long long>;

std::vector<int> Listed(const CellLists& lists, const CellKey& k)
{
    std::vector<int> out;
    for (int item : lists.Find(k)) out.push_back(item);
    return out;
}

TEST(CellLists, FindGivesEachCellsItemsInTheOrderAdded)
{
    CellLists lists;
    std::map<Key, std::vector<int>> reference;
    unsigned long long seed = 7;
    const auto next = [&seed] { return seed = seed * 6364136223846793005ull + 1442695040888963407ull; };
    for (int item = 0; item < 3000; ++item) {
        // Odd items in few cells, even ones mostly in cells of their own; negative and far ones among them.
        const long long x = (long long)(next() >> (item % 2 ? 61 : 50)) - 4;
        const long long y = (long long)(next() >> 62) * 1000000007ll;
        const long long z = item % 5 == 0 ? -(1ll << 40) : 0;
        lists.Add(CellKey{x, y, z}, item);
        reference[Key{x, y, z}].push_back(item);
    }
    lists.Seal();
    for (const auto& [key, items] : reference) {
        const CellKey k{std::get<0>(key), std::get<1>(key), std::get<2>(key)};
        EXPECT_EQ(Listed(lists, k), items);
    }
    EXPECT_TRUE(Listed(lists, CellKey{100, 0, 0}).empty());
    EXPECT_TRUE(Listed(lists, CellKey{0, 1, 0}).empty());
}

TEST(CellLists, EmptyOrUnsealedFindsNothing)
{
    CellLists unsealed;
    unsealed.Add(CellKey{0, 0, 0}, 1);
    EXPECT_TRUE(Listed(unsealed, CellKey{0, 0, 0}).empty());
    CellLists empty;
    empty.Seal();
    EXPECT_TRUE(Listed(empty, CellKey{0, 0, 0}).empty());
}

}  // namespace
