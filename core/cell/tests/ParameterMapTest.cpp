#include "core/cell/args/ParameterMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned long long kNGonRoof = Crc64OfName("NGonRoofObj");
constexpr unsigned long long kArcsec = Crc64OfName("ArcsecObj");
constexpr unsigned long long kVerTest = Crc64OfName("HCellVerTestUtil");
constexpr unsigned long long kBox = Crc64OfName("BoxObj");
constexpr unsigned long long kFence = Crc64OfName("FenceObj");
constexpr unsigned long long kCyl = Crc64OfName("CylObj");
constexpr unsigned long long kAddToLib = Crc64OfName("AddToLibUtil");
constexpr unsigned long long kSph = Crc64OfName("SphObj");

const char* const kSideSlope = "NGonRoofObj(dbb55dcb169c7f01)->SideSlope(8a5ac86916b5e1e4)";
const char* const kToolRay = "ArcTool(2211fb2c6da7b762)->ToolRayCs(f986b6428afe2ff8)";
const char* const kSizeZ = "RectTool(2b792b227ece4418)->SizeZ(c192119123276a27)";
const char* const kFenceDir =
    "FenceObj(3d8f45c36a4d401b)->Data(9345e1f531eca9d6)->FenView(9f7d0e96324b3c38)->LOpt(b07c44433debcfd1)->Dir("
    "b62694384b3a8912)";
const char* const kLibI = "AddToLibUtil(41737ae689841b6d)->Lib(6ecb2a1fbfbee7da)->LibI(43f13ea57c2cbe)";
const char* const kSetSuggest = "HCellVerTestUtil(f3731c44d43fbc12)->SetSuggest(ff2d53f85c342a6e)";
const char* const kBoolMode = "BoolObj(eec31021eed7862e)->BoolOpt(b132622c912f5f54)->BoolMode(ac193ca9147a4c53)";

// Records of the Cinema 4D table, owners in their table order, one shared parameter under two
// owners, and the closing record.
const s_ParameterMapRecord kFixtureTable[] = {
    {kNGonRoof, 2053, 1, 6, 0, false, 5.2036, kSideSlope},
    {kArcsec, 2056, 3, 10, 0, false, 5.2036, kToolRay},
    {kVerTest, 5333, 1, 2, 0, false, 5.2507, kSetSuggest},
    {kBox, 2039, 1, 2, 0, false, 5.2036, kBoolMode},
    {kBox, 2061, 1, 5, 0, true, 5.2036, kSizeZ},
    {kFence, 4297, 1, 8, 0, false, 5.2507, kFenceDir},
    {kCyl, 2039, 1, 2, 0, false, 5.2036, kBoolMode},
    {kAddToLib, 2036, 7, 2, 0, false, 5.2036, kLibI},
    {0, -1, 0, 2, 0, false, 0.0, ""},
};
constexpr int kFixtureEnd = 5334;  // 5333 + 1: the highest id range of the fixture

TagPath PathOf(const char* text)
{
    TagPath path;
    path.m_text.SetString(text);
    return path;
}

int Obtain(unsigned long long owner, int idCount, int type, const char* path, int tableCount = 0)
{
    return ParameterMap::ObtainId(owner, idCount, ec_ParamMapItemType(type), tableCount, PathOf(path));
}

class ParameterMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ParameterMap::SetGeneratedTable(kFixtureTable, int(sizeof kFixtureTable / sizeof kFixtureTable[0]));
        ParameterMap::ResetGlobalMaps();
    }
    void TearDown() override
    {
        ParameterMap::SetGeneratedTable(nullptr, 0);
        ParameterMap::ResetGlobalMaps();
    }
};

}  // namespace

TEST(ParameterMapItem, DeclaredTagsAndDefaults)
{
    ParameterMapItem item;
    const char* names[] = {"Id", "IdCount", "Type", "TableCount", "Obsolete", "KaldoVersion", "TagPath"};
    ASSERT_EQ(item.TagCount(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_STREQ(item.TagAt(i)->Name().Text(), names[i]);
    EXPECT_EQ(item.Id(), -1);
    EXPECT_EQ(item.IdCount(), 1);
    EXPECT_EQ(item.Type(), 2);
    EXPECT_EQ(item.TableCount(), 1);
    EXPECT_FALSE(item.IsObsolete());
    EXPECT_EQ(item.KaldoVersion(), 5.51);
    EXPECT_EQ(item.Path().Count(), 0);
    EXPECT_FALSE(item.m_handed_out);

    item.SetId(9);
    item.SetType(29);
    item.SetObsolete(true);
    item.DefaultTags();
    EXPECT_EQ(item.Id(), -1);
    EXPECT_EQ(item.Type(), 2);
    EXPECT_FALSE(item.IsObsolete());

    // The type cell made by the registry starts unset.
    std::unique_ptr<Cell> type(Cell::CreateByKey(ec_ParamMapItemType::kShortKey));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(static_cast<ec_ParamMapItemType&>(*type).Int(), -1);
    ParameterMap map;
    EXPECT_STREQ(map.TagAt(0)->Name().Text(), "OwnerSKey");
    EXPECT_STREQ(map.TagAt(1)->Name().Text(), "Items");
    EXPECT_EQ(map.OwnerSKey(), 0u);
    EXPECT_EQ(map.Items().Count(), 0);
}

TEST_F(ParameterMapTest, ImportsTheGeneratedTable)
{
    EXPECT_EQ(ParameterMap::IdGenerator(), kFixtureEnd);
    EXPECT_EQ(ParameterMap::m_max_id, kFixtureEnd);

    SSlave<ParameterMap> box = ParameterMap::FindParameterMap(kBox);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->OwnerSKey(), kBox);
    ASSERT_EQ(box->Items().Count(), 2);
    const ParameterMapItem* sizeZ = box->Items()[1];
    EXPECT_EQ(sizeZ->Id(), 2061);
    EXPECT_EQ(sizeZ->Type(), 5);
    EXPECT_EQ(sizeZ->TableCount(), 0);
    EXPECT_TRUE(sizeZ->IsObsolete());
    EXPECT_EQ(sizeZ->KaldoVersion(), 5.2036);
    EXPECT_STREQ(sizeZ->Path().m_text.Text(), kSizeZ);
    EXPECT_FALSE(sizeZ->m_handed_out);

    // The closing record leaves a map for owner 0 with one empty range.
    SSlave<ParameterMap> none = ParameterMap::FindParameterMap(0);
    ASSERT_TRUE(none);
    ASSERT_EQ(none->Items().Count(), 1);
    EXPECT_EQ(none->Items()[0]->Id(), -1);
    EXPECT_EQ(none->Items()[0]->IdCount(), 0);

    EXPECT_FALSE(ParameterMap::FindParameterMap(kSph));
    EXPECT_TRUE(ParameterMap::ExportToHAndCpp());
    EXPECT_EQ(ParameterMap::GetExportFilePath(), nullptr);
    EXPECT_EQ(ParameterMap::GetIncludePath(), nullptr);
}

TEST_F(ParameterMapTest, IdRules)
{
    // A table parameter keeps its id; asking again changes nothing.
    EXPECT_EQ(Obtain(kNGonRoof, 1, 6, kSideSlope), 2053);
    EXPECT_EQ(Obtain(kNGonRoof, 1, 6, kSideSlope), 2053);
    EXPECT_EQ(ParameterMap::IdGenerator(), kFixtureEnd);
    // A path built by the panels gives the same text, keys with leading zeros included.
    TagPath built;
    built.SetStringPath("AddToLibUtil", 0x41737ae689841b6dull, "Lib", 0x6ecb2a1fbfbee7daull, "LibI",
                        0x0043f13ea57c2cbeull);
    EXPECT_STREQ(built.m_text.Text(), kLibI);
    EXPECT_EQ(ParameterMap::ObtainId(kAddToLib, 7, ec_ParamMapItemType(2), 0, built), 2036);

    // Fresh ids come from the table's end, each request moving on by its id count.
    EXPECT_EQ(Obtain(kNGonRoof, 2, 6, kSideSlope), kFixtureEnd);         // other id count
    EXPECT_EQ(Obtain(kNGonRoof, 1, 4, kSideSlope), kFixtureEnd + 2);     // other type
    EXPECT_EQ(Obtain(kNGonRoof, 1, 6, kSideSlope, 1), kFixtureEnd + 3);  // other table count
    EXPECT_EQ(Obtain(kArcsec, 3, 10, "ArcTool(2211fb2c6da7b762)->toolRayCs(f986b6428afe2ff8)"), kFixtureEnd + 4);
    EXPECT_EQ(Obtain(kArcsec, 3, 10, ""), kFixtureEnd + 7);  // an empty path is a path of its own
    EXPECT_EQ(ParameterMap::IdGenerator(), kFixtureEnd + 10);
    EXPECT_EQ(ParameterMap::m_max_id, kFixtureEnd + 10);
    // Once handed out, a new parameter keeps its id, and it carries this version.
    EXPECT_EQ(Obtain(kNGonRoof, 2, 6, kSideSlope), kFixtureEnd);
    EXPECT_EQ(Obtain(kArcsec, 3, 10, kToolRay), 2056);
    SSlave<ParameterMapItem> fresh =
        ParameterMap::FindParameterMapItem(kNGonRoof, 2, ec_ParamMapItemType(6), 0, PathOf(kSideSlope));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->KaldoVersion(), 5.51);
    EXPECT_TRUE(fresh->m_handed_out);
    EXPECT_EQ(fresh->TableCount(), 0);
    EXPECT_EQ(
        ParameterMap::FindParameterMapItem(kNGonRoof, 1, ec_ParamMapItemType(6), 0, PathOf(kSideSlope))->KaldoVersion(),
        5.2036);

    // The obsolete table item is never found; its parameter gets a fresh id, then keeps that.
    EXPECT_FALSE(ParameterMap::FindParameterMapItem(kBox, 1, ec_ParamMapItemType(5), 0, PathOf(kSizeZ)));
    const int sizeZ = Obtain(kBox, 1, 5, kSizeZ);
    EXPECT_EQ(sizeZ, kFixtureEnd + 10);
    EXPECT_EQ(Obtain(kBox, 1, 5, kSizeZ), sizeZ);
    EXPECT_EQ(ParameterMap::FindParameterMap(kBox)->Items().Count(), 3);

    // The same path under two owners is two items, here sharing the id; a third owner gets its own.
    EXPECT_EQ(Obtain(kBox, 1, 2, kBoolMode), 2039);
    EXPECT_EQ(Obtain(kCyl, 1, 2, kBoolMode), 2039);
    EXPECT_EQ(Obtain(kSph, 1, 2, kBoolMode), kFixtureEnd + 11);
    EXPECT_TRUE(ParameterMap::FindParameterMap(kSph));
}

TEST_F(ParameterMapTest, UnusedItemsBecomeObsolete)
{
    EXPECT_EQ(Obtain(kVerTest, 1, 2, kSetSuggest), 5333);
    SSlave<ParameterMap> verTest = ParameterMap::FindParameterMap(kVerTest);
    SSlave<ParameterMap> fence = ParameterMap::FindParameterMap(kFence);
    ASSERT_TRUE(verTest);
    ASSERT_TRUE(fence);
    verTest->MarkAllUnusedAsObsolete();
    fence->MarkAllUnusedAsObsolete();

    // A parameter handed out before the marking stays live; one asked for only afterwards does not.
    EXPECT_EQ(Obtain(kVerTest, 1, 2, kSetSuggest), 5333);
    EXPECT_TRUE(fence->Items()[0]->IsObsolete());
    EXPECT_EQ(Obtain(kFence, 1, 8, kFenceDir), kFixtureEnd);
    fence->MarkAllUnusedAsObsolete();
    EXPECT_EQ(Obtain(kFence, 1, 8, kFenceDir), kFixtureEnd);
    ASSERT_EQ(fence->Items().Count(), 2);
    EXPECT_FALSE(fence->Items()[1]->IsObsolete());
}

TEST_F(ParameterMapTest, OwnerRecordsApartAreAllKept)
{
    const s_ParameterMapRecord table[] = {
        {kBox, 10, 1, 2, 0, false, 5.2507, "A(1)->B(2)"},
        {kCyl, 11, 2, 2, 0, false, 5.2507, "A(1)->B(2)"},
        {kBox, 13, 1, 2, 0, false, 5.2507, "A(1)->C(3)"},
        {0, -1, 0, 2, 0, false, 0.0, nullptr},
    };
    ParameterMap::SetGeneratedTable(table, 4);
    ParameterMap::ResetGlobalMaps();
    EXPECT_EQ(Obtain(kBox, 1, 2, "A(1)->B(2)"), 10);
    EXPECT_EQ(Obtain(kBox, 1, 2, "A(1)->C(3)"), 13);
    EXPECT_EQ(Obtain(kCyl, 2, 2, "A(1)->B(2)"), 11);
    EXPECT_EQ(ParameterMap::FindParameterMap(kBox)->Items().Count(), 2);
    EXPECT_EQ(ParameterMap::IdGenerator(), 14);
    // A null path text reads as the empty path.
    EXPECT_EQ(Obtain(0, 0, 2, ""), -1);
}

TEST_F(ParameterMapTest, MapsStreamAndCopy)
{
    EXPECT_EQ(Obtain(kBox, 1, 4, "BoxObj(bcdf0cb64ec15917)->Width(1)"), kFixtureEnd);
    SSlave<ParameterMap> box = ParameterMap::FindParameterMap(kBox);
    ASSERT_TRUE(box);
    ASSERT_EQ(box->Items().Count(), 3);

    MemBlock block;
    MemBlockWriter writer(block);
    ASSERT_TRUE(box->Export(writer, false));
    ParameterMap back;
    MemBlockReader reader(block);
    ASSERT_TRUE(back.Import(reader, 5.51, nullptr));
    EXPECT_TRUE(back == *box.Obj());
    EXPECT_EQ(back.OwnerSKey(), kBox);
    ASSERT_EQ(back.Items().Count(), 3);
    EXPECT_STREQ(back.Items()[1]->Path().m_text.Text(), kSizeZ);
    EXPECT_TRUE(back.Items()[1]->IsObsolete());
    EXPECT_EQ(back.Items()[2]->Id(), kFixtureEnd);
    EXPECT_FALSE(back.Items()[2]->m_handed_out) << "the handed-out flag is never stored";

    ParameterMapItemContCell copy;
    const Cell* items = box->TagValueAt(ParameterMap::kItems)->Value();
    copy.Copy(*items);
    EXPECT_TRUE(copy == *items);
    copy.ItemsM()[0]->SetId(1);
    EXPECT_FALSE(copy == *items);
    EXPECT_TRUE(copy.IsProcess(ParameterMapItemContCell::kShortKey));
    EXPECT_FALSE(copy.IsProcess(IntCell::kShortKey));
    copy.Processing(*items);
    EXPECT_TRUE(copy == *items);
    copy.Processing(IntCell(3));
    EXPECT_TRUE(copy == *items);
}

TEST(ParameterMapItemContCell, RefusesBadCounts)
{
    for (const int32_t count : {-1, 1000000}) {
        MemBlock block;
        MemBlockWriter writer(block);
        ASSERT_TRUE(writer.AddRaw(&count, sizeof count));
        const uint8_t present = 1;
        ASSERT_TRUE(writer.AddRaw(&present, 1));
        ParameterMapItemContCell cell;
        MemBlockReader reader(block);
        EXPECT_FALSE(cell.Import(reader, 5.51, nullptr)) << count;
        EXPECT_EQ(cell.Items().Count(), 0);
    }
    // An item whose stream ends early fails and leaves the items read so far.
    MemBlock block;
    MemBlockWriter writer(block);
    const int32_t two = 2;
    const uint8_t absent = 0, present = 1;
    writer.AddRaw(&two, sizeof two);
    writer.AddRaw(&absent, 1);
    writer.AddRaw(&present, 1);
    const int32_t garbage = 77;
    writer.AddRaw(&garbage, sizeof garbage);
    ParameterMapItemContCell cell;
    MemBlockReader reader(block);
    EXPECT_FALSE(cell.Import(reader, 5.51, nullptr));
    EXPECT_GE(cell.Items().Count(), 1);
    EXPECT_EQ(cell.Items()[0], nullptr);
}

// A look-up after the map's items changed behind it: another path, another key field, an obsolete
// mark, an item taken out; the first live match in item order always wins.
TEST_F(ParameterMapTest, LookUpsFollowChangesOfTheItems)
{
    // Box: 2039 kBoolMode (live), 2061 kSizeZ (obsolete). Both looked up once, so the map is indexed.
    EXPECT_EQ(Obtain(kBox, 1, 2, kBoolMode), 2039);
    const int fresh = Obtain(kBox, 1, 5, kSizeZ);
    EXPECT_EQ(fresh, kFixtureEnd);  // the obsolete record is not reused
    EXPECT_EQ(Obtain(kBox, 1, 5, kSizeZ), fresh);
    SSlave<ParameterMap> box = ParameterMap::FindParameterMap(kBox);
    ASSERT_TRUE(box);
    ASSERT_EQ(box->Items().Count(), 3);

    // The obsolete record made live again comes first in item order.
    box->ItemsM()[1]->SetObsolete(false);
    EXPECT_EQ(Obtain(kBox, 1, 5, kSizeZ), 2061);
    // A path changed after the look-ups: found under the new one only.
    box->ItemsM()[0]->SetPath(PathOf(kToolRay));
    EXPECT_EQ(Obtain(kBox, 1, 2, kToolRay), 2039);
    EXPECT_EQ(ParameterMap::FindParameterMapItem(kBox, 1, ec_ParamMapItemType(2), 0, PathOf(kBoolMode)).Obj(), nullptr);
    // Another id count: no longer the same parameter.
    box->ItemsM()[1]->SetIdCount(3);
    EXPECT_EQ(Obtain(kBox, 1, 5, kSizeZ), fresh);
    EXPECT_EQ(Obtain(kBox, 3, 5, kSizeZ), 2061);
    // An item taken out of the list: the next one of the key answers.
    box->ItemsM().Delete(1);
    ASSERT_EQ(box->Items().Count(), 2);
    EXPECT_EQ(Obtain(kBox, 3, 5, kSizeZ), fresh + 1);
    EXPECT_EQ(Obtain(kBox, 1, 5, kSizeZ), fresh);
}

// Changes made through an item handle (not through the list) reach the look-ups too; of two live
// items of one key the first in item order answers, also right after the item before the second.
TEST_F(ParameterMapTest, LookUpsFollowHandleChangesAndKeepTheFirstOfAKey)
{
    EXPECT_EQ(Obtain(kBox, 1, 2, kBoolMode), 2039);
    SSlave<ParameterMapItem> mode =
        ParameterMap::FindParameterMapItem(kBox, 1, ec_ParamMapItemType(2), 0, PathOf(kBoolMode));
    ASSERT_TRUE(mode);
    mode->SetId(4000);
    EXPECT_EQ(Obtain(kBox, 1, 2, kBoolMode), 4000);
    mode->SetObsolete(true);
    const int fresh = Obtain(kBox, 1, 2, kBoolMode);
    EXPECT_EQ(fresh, kFixtureEnd);
    // Items: 4000 and 2061 (both obsolete), fresh. Made live again, 4000 answers for its key, also
    // right after 2061 answered, whose next item is fresh.
    mode->SetObsolete(false);
    SSlave<ParameterMapItem> size =
        ParameterMap::FindParameterMapItem(kBox, 1, ec_ParamMapItemType(5), 0, PathOf(kSizeZ));
    EXPECT_FALSE(size);
    SSlave<ParameterMap> box = ParameterMap::FindParameterMap(kBox);
    ASSERT_TRUE(box);
    ASSERT_EQ(box->Items().Count(), 3);
    const_cast<ParameterMapItem*>(box->Items()[1])->SetObsolete(false);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Obtain(kBox, 1, 5, kSizeZ), 2061) << round;
        EXPECT_EQ(Obtain(kBox, 1, 2, kBoolMode), 4000) << round;
    }
    mode->SetObsolete(true);
    EXPECT_EQ(Obtain(kBox, 1, 5, kSizeZ), 2061);
    EXPECT_EQ(Obtain(kBox, 1, 2, kBoolMode), fresh);
    EXPECT_TRUE(box->ValidateKeyIndex());
}

// A table parameter asked for before anything reads the owner's items keeps its handed-out mark
// when the items are read, and the map then holds every record in table order.
TEST_F(ParameterMapTest, RecordsAskedForFirstStayHandedOut)
{
    EXPECT_EQ(Obtain(kArcsec, 3, 10, kToolRay), 2056);
    SSlave<ParameterMapItem> ray =
        ParameterMap::FindParameterMapItem(kArcsec, 3, ec_ParamMapItemType(10), 0, PathOf(kToolRay));
    ASSERT_TRUE(ray);
    EXPECT_TRUE(ray->m_handed_out);
    EXPECT_EQ(ray->Id(), 2056);
    EXPECT_EQ(ray->KaldoVersion(), 5.2036);
    SSlave<ParameterMap> map = ParameterMap::FindParameterMap(kArcsec);
    ASSERT_TRUE(map);
    map->MarkAllUnusedAsObsolete();
    EXPECT_FALSE(ray->IsObsolete());
    EXPECT_EQ(Obtain(kArcsec, 3, 10, kToolRay), 2056);
}

namespace {

// Seeded tables (owners in one or two runs, repeated keys, obsolete records) and requests (in
// table order, then scattered, some not in the table), with the map read midway.
struct SeededTable {
    std::vector<std::string> texts;
    std::vector<s_ParameterMapRecord> records;
    std::vector<int> requests;  // record indices; from the table's size up: a key not in it
};

unsigned long long NextDraw(unsigned long long& s)
{
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return s >> 33;
}

SeededTable MakeSeededTable(unsigned long long seed)
{
    SeededTable t;
    for (int k = 0; k < 12; ++k) t.texts.push_back("Data(9345e1f531eca9d6)->Item" + std::to_string(k));
    const int owners = 1 + int(NextDraw(seed) % 5);
    int id = 2000;
    for (int run = 0; run < owners + 2; ++run) {
        const unsigned long long owner = 0x100 + NextDraw(seed) % unsigned(owners);
        const int n = int(NextDraw(seed) % 40);
        for (int i = 0; i < n; ++i) {
            const int count = 1 + int(NextDraw(seed) % 3);
            t.records.push_back({owner, id, count, 1 + int(NextDraw(seed) % 2), 0, NextDraw(seed) % 4 == 0, 5.2036,
                                 t.texts[NextDraw(seed) % t.texts.size()].c_str()});
            id += count;
        }
    }
    t.records.push_back({0, -1, 0, 2, 0, false, 0.0, ""});
    const int live = int(t.records.size()) - 1;
    for (int i = 0; i < live; ++i) t.requests.push_back(i);
    for (int i = 0; i < 2 * live + 4; ++i) t.requests.push_back(int(NextDraw(seed) % unsigned(live + live / 4 + 2)));
    return t;
}

}  // namespace

TEST_F(ParameterMapTest, SeededRequestsKeepTheirIds)
{
    unsigned long long hash = 1469598103934665603ull;
    for (unsigned long long seed = 1; seed <= 40; ++seed) {
        const SeededTable t = MakeSeededTable(seed);
        ParameterMap::SetGeneratedTable(t.records.data(), int(t.records.size()));
        ParameterMap::ResetGlobalMaps();
        const int live = int(t.records.size()) - 1;
        for (std::size_t k = 0; k < t.requests.size(); ++k) {
            const int r = t.requests[k];
            // A key not in the table: a record's key under an owner of no record.
            const s_ParameterMapRecord& rec = t.records[std::size_t(r < live ? r : r % std::max(live, 1))];
            const unsigned long long owner = r < live ? rec.owner : 0x7700 + unsigned(r);
            const int id = Obtain(owner, rec.id_count, rec.type, rec.tag_path);
            // The first live record of the key answers.
            int expected = -1;
            for (int i = 0; i < live && expected < 0; ++i) {
                const s_ParameterMapRecord& q = t.records[std::size_t(i)];
                if (q.owner == owner && !q.obsolete && q.id_count == rec.id_count && q.type == rec.type &&
                    std::string(q.tag_path) == rec.tag_path)
                    expected = q.id;
            }
            if (expected >= 0) {
                EXPECT_EQ(id, expected) << "seed " << seed << " request " << k;
            }
            hash = (hash ^ unsigned(id)) * 1099511628211ull;
            if (k == t.requests.size() / 2 && live > 0) ParameterMap::FindParameterMap(t.records[0].owner);
        }
        // What the maps hold and mark unused afterwards.
        for (int i = 0; i < live; ++i) {
            SSlave<ParameterMap> map = ParameterMap::FindParameterMap(t.records[std::size_t(i)].owner);
            ASSERT_TRUE(map);
            map->MarkAllUnusedAsObsolete();
        }
        for (int i = 0; i < live; ++i) {
            SSlave<ParameterMap> map = ParameterMap::FindParameterMap(t.records[std::size_t(i)].owner);
            for (int j = 0; j < map->Items().Count(); ++j)
                hash = (hash ^ unsigned(map->Items()[j]->Id() * 2 + (map->Items()[j]->IsObsolete() ? 1 : 0))) *
                       1099511628211ull;
        }
        hash = (hash ^ unsigned(ParameterMap::IdGenerator())) * 1099511628211ull;
    }
    EXPECT_EQ(hash, 0x9b3da2e552ae1d90ull) << std::hex << hash;
}
