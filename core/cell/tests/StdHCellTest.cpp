/*
 * Checks how a hierarchical cell builds, resets, looks up and links its tags, using StdHCell and
 * small fixture classes derived from it or holding it. Tags are made one class level at a time
 * with the bases' first, and their indices are the constants the classes publish. Dirt is tested
 * by refreshing first, so that a later dirty state can be put down to the call under test. Two
 * tests use global state, the host's unit scale and the record of default calls, and set it before
 * relying on it. The last test covers the stream form of the plain StdCell.
 */
#include "core/cell/tests/StreamFixtures.h"

#include "testing/host/TestSysIO.h"

#include <cfloat>

namespace {

// Names come in index order, so comparing the lists checks both which tags exist and where they
// stand.
std::vector<std::string> TagNames(const HCell& c)
{
    std::vector<std::string> names;
    for (int i = 0; i < c.TagCount(); ++i) names.push_back(c.TagAt(i)->Name().Text());
    return names;
}

// The order is part of the check: position i is tag index i, and the derived fixture's list below
// starts with these eight.
const std::vector<std::string> kStdNames = {"Count",      "Vector", "Sys",   "ContainerVec",
                                            "DAV3DArray", "Name",   "Index", "OutCount"};

TEST(StdHCell, DeclaresItsEightTagsInOrder)
{
    EXPECT_EQ(StdHCell::kShortKey, Crc64OfName("StdHCell"));
    EXPECT_EQ(StdHCell::kBaseShortKey, HCell::kShortKey);
    // The test owns this cell and deletes it at the end. The checks after the null test are
    // EXPECTs, which do not return early and skip the delete.
    HCell* made = static_cast<HCell*>(Cell::CreateByKey(StdHCell::kShortKey));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(TagNames(*made), kStdNames);
    const unsigned long long keys[] = {IntCell::kShortKey,       Vec3DCell::kShortKey, CSysDCell::kShortKey,
                                       ContVec3DCell::kShortKey, DAV3DCell::kShortKey, StringCell::kShortKey,
                                       IdxCell::kShortKey};
    // Stops at seven because the eighth, OutCount, is an ex tag and is checked as such below.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(made->TagValueAt(i)->Value()->ShortKey(), keys[i]) << i;
    EXPECT_TRUE(made->TagAt(StdHCell::kOutCount)->IsExTag());
    EXPECT_EQ(static_cast<IdxCell*>(made->TagValueAt(StdHCell::kIndex)->Value())->IndexValue(), -1);
    // A second call finds the tags present and must add none. CalcTagsCount gives 7 against
    // TagCount's 8.
    made->AllocTags();
    EXPECT_EQ(made->TagCount(), 8);
    EXPECT_EQ(made->CalcTagsCount(), 7);
    delete made;
}

TEST(StdHCell, AllocTagsMakesWhatIsMissingALevelAtATime)
{
    TestSysIO& host = TheTestSysIO();
    const double old = host.unitScale;
    // Must be set before the derived cell is built, since its constructor already turns the
    // default distance into host units: 0.5 / 0.01 = 50. The old scale is put back at the end
    // because later tests share the host.
    host.unitScale = 0.01;
    std::vector<std::string> all = kStdNames;
    all.push_back("Extra");
    all.push_back("Dist");

    TestDerivedStd d;
    EXPECT_EQ(TestDerivedStd::kBaseTags, 8);
    EXPECT_EQ(TestDerivedStd::kTagCount, 10);
    EXPECT_EQ(TagNames(d), all);
    EXPECT_EQ(static_cast<DistCell*>(d.TagValueAt(TestDerivedStd::kDist)->Value())->Value(), 50.0);  // 0.5 m
    d.AllocTags();
    EXPECT_EQ(d.TagCount(), 10);

    d.ClearTags();
    d.AllocTags();  // none present: the bases' tags first, then its own
    EXPECT_EQ(TagNames(d), all);

    d.ClearTags();
    // The qualified call bypasses the virtual override and fills the StdHCell level alone, leaving
    // 8 of the 10 tags for the next call to complete.
    d.StdHCell::AllocTags();
    EXPECT_EQ(d.TagCount(), 8);
    d.AllocTags();  // exactly the bases' tags: only its own are added
    EXPECT_EQ(TagNames(d), all);
    host.unitScale = old;
}

TEST(StdHCell, DefaultTagsRunInReverseOrderAndReachHierarchicalValues)
{
    TestOrderDerived o;
    // The record is global, so anything written to it before this point has to go.
    g_default_order.clear();
    o.DefaultTags();
    // Within each pair the later number comes first: 3 before 1, 20 before 10.
    EXPECT_EQ(g_default_order, (std::vector<int>{3, 1, 20, 10}));

    StdHCell s;
    *static_cast<IntCell*>(s.TagValueAt(StdHCell::kCount)->Value())->IntM() = 9;
    static_cast<Vec3DCell*>(s.TagValueAt(StdHCell::kVector)->Value())->Ini(Vec3<double>(1, 2, 3));
    // Clears the dirt left by the two writes, so what is dirty afterwards was dirtied by
    // DefaultTags. Count falls from 9 to 0 and turns dirty; Vector has no default applied, keeps
    // its value and stays clean.
    s.Refresh();
    ASSERT_FALSE(s.TagValueAt(StdHCell::kCount)->IsDirty());
    s.DefaultTags();
    EXPECT_EQ(static_cast<IntCell*>(s.TagValueAt(StdHCell::kCount)->Value())->Int(), 0);
    EXPECT_TRUE(s.TagValueAt(StdHCell::kCount)->IsDirty());
    EXPECT_FALSE(s.TagValueAt(StdHCell::kVector)->IsDirty());
    EXPECT_TRUE(static_cast<Vec3DCell*>(s.TagValueAt(StdHCell::kVector)->Value())->Value() == Vec3<double>(1, 2, 3));

    TestParent parent;
    *static_cast<IntCell*>(parent.Child().TagValueAt(StdHCell::kCount)->Value())->IntM() = 9;
    // The call is made on the parent, yet the 9 set inside its child goes back to 0.
    parent.DefaultTags();
    EXPECT_EQ(static_cast<IntCell*>(parent.Child().TagValueAt(StdHCell::kCount)->Value())->Int(), 0);
}

TEST(StdHCell, LegacyLookups)
{
    StdHCell s;
    struct Row {
        double version;
        const char* name;
        unsigned long long key;
        int keyed;
        int unkeyed;
    };
    // An asked version above a legacy tag's own rules that tag out: OldName, of version 5.2036, is
    // found at 5.2036, while VeryOldName is found at 5.2035 but no longer at 5.2036. The keyed
    // lookup also wants the value type to match, hence -1 for Mode as a string where the name
    // alone gives 3. Index is found as an IntCell, although today's tag of that name holds an
    // IdxCell.
    const Row rows[] = {
        {5.2036, "Mode", IntCell::kShortKey, 3, 3},
        {5.2036, "Mode", StringCell::kShortKey, -1, 3},
        {5.2036, "OldName", StringCell::kShortKey, 1, 1},
        {5.2035, "VeryOldName", IntCell::kShortKey, 0, 0},
        {5.2036, "VeryOldName", IntCell::kShortKey, -1, -1},
        {5.2037, "Index", IntCell::kShortKey, -1, -1},
        {5.2, "Index", IntCell::kShortKey, 2, 2},
        {5.2036, "Nothing", IntCell::kShortKey, -1, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.version));
        // DBL_MAX as the bound lets a candidate at any version distance count.
        EXPECT_EQ(s.LegacyTagFindByVerNameKey(r.version, r.name, r.key, DBL_MAX), r.keyed);
        EXPECT_EQ(s.LegacyTagFindByVerName(r.version, r.name, DBL_MAX), r.unkeyed);
    }
    // A bound below the distance excludes the candidate.
    EXPECT_EQ(s.LegacyTagFindByVerName(5.2, "Index", 0.003), -1);
    // A class without legacy tags answers -1.
    TestWidthCell plain;
    EXPECT_EQ(plain.LegacyTagFindByVerName(5.2036, "Mode", DBL_MAX), -1);

    SObject<LegacyTag> holder;
    // The rows above reach legacy indices 0 to 3; for 4 the holder is left empty.
    s.AllocLegacyTag(4, holder);
    EXPECT_EQ(holder.Obj(), nullptr);
    s.AllocLegacyTag(1, holder);
    ASSERT_NE(holder.Obj(), nullptr);
    LegacyTag& t = *holder.Obj();
    EXPECT_STREQ(t.Name().Text(), "OldName");
    EXPECT_EQ(t.Value()->ShortKey(), StringCell::kShortKey);
    EXPECT_STREQ(static_cast<StringCell*>(t.Value())->Text(), "");
    EXPECT_EQ(t.Version(), 5.2036);
    EXPECT_EQ(t.PathVersion(), 5.2037);
    EXPECT_TRUE(t.Path().m_by_name);
    ASSERT_EQ(t.Path().Count(), 1);
    EXPECT_EQ(t.Path()[0]->m_owner_key, StdHCell::kShortKey);
    // The step goes by name, so its index stays at -1.
    EXPECT_EQ(t.Path()[0]->m_index.m_value, -1);
    char text[64];
    // The expected text takes the key from the class and prints it in lower-case hex without
    // padding.
    std::snprintf(text, sizeof text, "StdHCell(%llx)->Name(0)", StdHCell::kShortKey);
    EXPECT_STREQ(t.Path().m_text.Text(), text);
    EXPECT_EQ(&t.Owner(), &s);
}

TEST(StdHCell, NameDirtSynapCleansDeadLinksAndDirtiesCleanCells)
{
    StdHCell s;
    Synapser& links = s.TagValueAt(StdHCell::kName)->LinksM();
    // On the heap so that they can be destroyed while the links still list them.
    HCell* gone1 = new HCell();
    HCell* gone2 = new HCell();
    HCell dirty, clean;
    // The other cell is left as constructed, which is dirty, so the links hold one of each kind.
    clean.Refresh();
    links.Add(*gone1);
    links.Add(*gone2);
    links.Add(dirty);
    links.Add(clean);
    delete gone1;
    delete gone2;
    EXPECT_EQ(s.NameDirtSynap(), s.TagValueAt(StdHCell::kName)->Value());
    // Four links went in; the two whose cells were deleted are dropped, and the dirty cell keeps
    // its link although it needed no change.
    EXPECT_EQ(links.Count(), 2);
    EXPECT_TRUE(clean.IsDirty());
    EXPECT_TRUE(links.Find(*dirty.ThisSL()));
    EXPECT_TRUE(links.Find(*clean.ThisSL()));

    // Refresh passes a change of "Name" on to its links.
    s.Refresh();
    clean.Refresh();
    // Refreshed and then dirtied, so the tag carries a fresh change for the owner's refresh to
    // pass on.
    s.TagValueAt(StdHCell::kName)->Refresh();
    s.TagValueAt(StdHCell::kName)->Dirty();
    // Cleaned once more, after the tag was dirtied, so that only the owner's refresh below can
    // account for the dirt.
    clean.Refresh();
    ASSERT_FALSE(clean.IsDirty());
    s.Refresh();
    EXPECT_TRUE(clean.IsDirty());
    EXPECT_FALSE(s.IsDirty());
}

TEST(StdHCell, OptionClassesMarkTheirTags)
{
    TestOptCell opt;
    ASSERT_EQ(opt.TagCount(), 2);
    EXPECT_TRUE(opt.TagValueAt(0)->IsOpt());
    EXPECT_TRUE(opt.TagValueAt(1)->IsOpt());
    // The mark goes down a level: a tag inside the nested cell is optional too, while the same tag
    // in a free-standing StdHCell is not.
    const HCell& inner = *static_cast<HCell*>(opt.TagValueAt(1)->Value());
    EXPECT_TRUE(inner.TagValueAt(StdHCell::kName)->IsOpt());
    StdHCell plain;
    EXPECT_FALSE(plain.TagValueAt(StdHCell::kName)->IsOpt());
}

TEST(StdCell, StreamForm)
{
    StdCell c;
    c.m_int = 7;
    c.m_array.Add(1);
    c.m_array.Add(2);
    // Four little-endian integers: the value 7, the array's count 2, then its elements 1 and 2.
    EXPECT_EQ(HexOf(ExportBytes(c)), "07000000020000000100000002000000");
    StdCell back;
    MemBlock block;
    FillBlock(block, HexBytes("07000000020000000100000002000000"));
    MemBlockReader reader(block);
    ASSERT_TRUE(back.Import(reader, 0.0, nullptr));
    EXPECT_EQ(back.m_int, 7);
    ASSERT_EQ(back.m_array.Count(), 2);
    EXPECT_EQ(back.m_array[1], 2);
    MemBlock shortBlock;
    // Three bytes, one short of the leading integer.
    FillBlock(shortBlock, HexBytes("070000"));
    MemBlockReader r2(shortBlock);
    EXPECT_FALSE(back.Import(r2, 0.0, nullptr));
    EXPECT_EQ(StdCell::kBaseShortKey, Cell::kShortKey);
}

}  // namespace
