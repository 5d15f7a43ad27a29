/*
 * Checks how HCell::Import reads tag records, using bytes from ExportBytes or records assembled by
 * hand with PutRecord. Data of the current version is read strictly against the class's own tags,
 * while older data is matched by name and value class and may be redirected through legacy tags.
 * The tests look at the return value, the bytes left in the reader, the tag values and the exact
 * log text, because a skipped record and a failed import differ in these. Links come back as
 * pending entries that must be placed after the tree has been read.
 */
#include "core/cell/tests/StreamFixtures.h"

#include <cstring>

namespace {

// One tag record: name, value class, data size (adjusted by sizeDelta), version text, the value's
// bytes and the links flag.
void PutRecord(std::vector<unsigned char>& out, const char* name, unsigned long long key, const char* version,
               const std::vector<unsigned char>& value, long long sizeDelta = 0)
{
    // Built separately because the size that covers it is written ahead of it.
    std::vector<unsigned char> data;
    PutText(data, version);
    data.insert(data.end(), value.begin(), value.end());
    // A zero flag: no links follow the value.
    data.push_back(0);
    PutText(out, name);
    PutLE(out, key);
    // A non-zero sizeDelta makes the declared size disagree with the bytes actually written, which
    // is how the damaged and padded records are made. The sum is done in signed arithmetic so that
    // a negative delta works.
    PutLE(out, (unsigned long long)((long long)data.size() + sizeDelta));
    out.insert(out.end(), data.begin(), data.end());
}

std::vector<unsigned char> Int32(int v)
{
    std::vector<unsigned char> b;
    PutLE(b, int32_t(v));
    return b;
}

// Stores the unread byte count in remaining after a failure too. Callers preset their variable to
// 1, so a later 0 shows that the stream was consumed to its end.
bool ImportBytes(HCell& cell, const std::vector<unsigned char>& bytes, double version, CellLinkList* links = nullptr,
                 unsigned long long* remaining = nullptr)
{
    MemBlock block;
    FillBlock(block, bytes);
    MemBlockReader reader(block);
    const bool ok = cell.Import(reader, version, links);
    if (remaining) *remaining = reader.RemainingBytes();
    return ok;
}

// The cast is unchecked: the position must hold a value tag whose value is an IntCell.
int IntOf(const HCell& c, int position) { return static_cast<IntCell*>(c.TagValueAt(position)->Value())->Int(); }
const char* TextOf(const HCell& c, int position)
{
    return static_cast<StringCell*>(c.TagValueAt(position)->Value())->Text();
}

TEST(CellStream, RecordOfOneIntegerTag)
{
    TestWidthCell cell;
    // In order: tag count 1, name length 5, "Width" in 16-bit units, class key, data size, version
    // length 8, "5.510000", value 7, links flag 0. The size 0x19 is 25 = 4 + 16 + 4 + 1, from the
    // version length to the flag.
    EXPECT_EQ(HexOf(ExportBytes(cell)),
              "01000000"
              "05000000"
              "57006900640074006800"
              "0402078daaf795df"
              "1900000000000000"
              "08000000"
              "35002e00350031003000300030003000"
              "07000000"
              "00");
    // An external tag is not written and is not counted either, so the cell is just a count of 0.
    HCell onlyExternal;
    onlyExternal.AddExTag("Ex");
    EXPECT_EQ(HexOf(ExportBytes(onlyExternal)), "00000000");
}

TEST(CellStream, CurrentAndOlderDataRoundTrip)
{
    StdHCell source;
    *static_cast<IntCell*>(source.TagValueAt(StdHCell::kCount)->Value())->IntM() = 5;
    static_cast<Vec3DCell*>(source.TagValueAt(StdHCell::kVector)->Value())->Ini(Vec3<double>(1, 2, 3));
    static_cast<StringCell*>(source.TagValueAt(StdHCell::kName)->Value())->Ini(DynamicString<char>("n"));
    static_cast<IdxCell*>(source.TagValueAt(StdHCell::kIndex)->Value())->IndexM().m_value = 4;
    Container<Vec3DCell>& list =
        static_cast<ContVec3DCell*>(source.TagValueAt(StdHCell::kContainerVec)->Value())->m_cont;
    list.Move(new Vec3DCell(Vec3<double>(7, 8, 9)), 2);
    // An empty slot is included so that the comparison also covers a container with a missing
    // element.
    list.Move(nullptr, 2);
    const std::vector<unsigned char> bytes = ExportBytes(source);

    // The first version takes the strict path, the other two the path for older data. A full set
    // of records has to give the same result on both.
    for (double version : {kCellProductVersion, kCellUnversionedVersion, 0.0}) {
        SCOPED_TRACE(version);
        StdHCell back;
        // Clears the dirty state left by construction, so that the dirty checks below can be put
        // down to the import.
        back.Refresh();
        ASSERT_FALSE(back.IsDirty());
        unsigned long long left = 1;
        ASSERT_TRUE(ImportBytes(back, bytes, version, nullptr, &left));
        EXPECT_EQ(left, 0u);
        // Stops before kOutCount, where the tag is not a plain value tag.
        for (int i = 0; i < StdHCell::kOutCount; ++i) {
            EXPECT_TRUE(*back.TagValueAt(i)->Value() == *source.TagValueAt(i)->Value()) << i;
            EXPECT_TRUE(back.TagValueAt(i)->IsDirty());
        }
        EXPECT_TRUE(back.IsDirty());
    }
}

TEST(CellStream, OlderDataMatchesByNameAndClass)
{
    HCell old;
    old.AddValueTag("Name", new StringCell("abc"));
    // The name matches, but StdHCell holds a Vec3DCell there. For older data this costs a warning
    // and the one record, and the import still succeeds.
    old.AddValueTag("Vector", new IntCell(1));  // another class now
    old.AddValueTag("Count", new IntCell(9));
    const std::vector<unsigned char> bytes = ExportBytes(old);

    LogCapture log;
    StdHCell cell;
    ASSERT_TRUE(ImportBytes(cell, bytes, kCellUnversionedVersion));
    EXPECT_EQ(IntOf(cell, StdHCell::kCount), 9);
    EXPECT_STREQ(TextOf(cell, StdHCell::kName), "abc");
    EXPECT_EQ(log.Text(),
              "Warning: StdHCell     5.5100,FEATURE DISABLED IN RELEASE!,Vector       : No matching tag or "
              "legacy tag in new version, tag was skipped!\n");

    // As current data the same record count does not fit the class.
    LogCapture log2;
    StdHCell current;
    // Strict reading first compares the number of records with the class, so these three are
    // refused as a whole instead of being matched by name.
    EXPECT_FALSE(ImportBytes(current, bytes, kCellProductVersion));
    EXPECT_EQ(log2.Text(),
              "Error  : StdHCell     5.5100                 : Imported tags count doesn't match with HCell!\n");
}

TEST(CellStream, CurrentDataSkipsAMismatchedRecord)
{
    std::vector<unsigned char> bytes = Int32(1);
    // Same value class as "Width" and the right record count, so the name is the sole difference.
    // This is why the warning shows the same key as expected and imported. The record is passed
    // over using its size, and Width keeps its 7.
    PutRecord(bytes, "Height", IntCell::kShortKey, "5.510000", Int32(4));
    LogCapture log;
    TestWidthCell cell;
    unsigned long long left = 1;
    EXPECT_TRUE(ImportBytes(cell, bytes, kCellProductVersion, nullptr, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(IntOf(cell, 0), 7);
    EXPECT_EQ(log.Text(),
              "Warning: TestWidthCell 5.5100,IntCell   ,Width        : Tag skipped, expected key is "
              "df95f7aa8d070204 but imported key is df95f7aa8d070204 and name 'Height'!\n");
}

TEST(CellStream, NewerDataIsRefusedUnread)
{
    LogCapture log;
    StdHCell cell;
    MemBlock block;
    FillBlock(block, Int32(0));
    MemBlockReader reader(block);
    // The block holds a valid count of 0, so the refusal comes from the version. All 4 bytes
    // remaining shows that it is decided before the count is read.
    EXPECT_FALSE(cell.Import(reader, 5.6, nullptr));
    EXPECT_EQ(reader.RemainingBytes(), 4u);
    // Comparisons with NaN are false, so a bare "greater than current" test would let it through;
    // it has to be refused as well.
    EXPECT_FALSE(cell.Import(reader, std::numeric_limits<double>::quiet_NaN(), nullptr));
    const std::string first = "Error  : StdHCell     5.5100                 : Cannot import newer version: 5.6000!\n";
    // Compares just the start of the log, since the NaN attempt writes to the same capture.
    EXPECT_EQ(log.Text().substr(0, first.size()), first);

    LogCapture log2;
    EXPECT_FALSE(ImportBytes(cell, Int32(-1), kCellProductVersion));
    EXPECT_EQ(log2.Text(), "Error  : StdHCell     5.5100                 : Invalid tags count!\n");
}

// Each record carries its own version text, which decides how a nested cell is read whatever the
// version of the outer data. An empty or zero text means unversioned, and a text that is no number
// gives 0.0; both lead to the older path.
TEST(CellStream, TagVersionTextsDecideHowNestedValuesRead)
{
    EXPECT_EQ(CellTagVersion(DynamicString<char>("")), kCellUnversionedVersion);
    EXPECT_EQ(CellTagVersion(DynamicString<char>("0.000000")), kCellUnversionedVersion);
    EXPECT_EQ(CellTagVersion(DynamicString<char>("abc")), 0.0);
    EXPECT_EQ(CellTagVersion(DynamicString<char>("5.510000")), kCellProductVersion);

    // The child's record holds only "Count": readable as older data, not as current data.
    std::vector<unsigned char> inner = Int32(1);
    PutRecord(inner, "Count", IntCell::kShortKey, "5.510000", Int32(5));
    for (const char* version : {"", "0.000000", "5.510000"}) {
        SCOPED_TRACE(version);
        std::vector<unsigned char> bytes = Int32(1);
        PutRecord(bytes, "Child", StdHCell::kShortKey, version, inner);
        LogCapture log;
        TestParent parent;
        unsigned long long left = 1;
        EXPECT_TRUE(ImportBytes(parent, bytes, kCellUnversionedVersion, nullptr, &left));
        EXPECT_EQ(left, 0u);
        // With "5.510000" the child is read strictly, and one record does not fit StdHCell, so
        // Count stays 0. The parent's import still returns true and ends at the end of the record.
        // With the other two texts "Count" is found by name and becomes 5.
        EXPECT_EQ(IntOf(parent.Child(), StdHCell::kCount), version[0] == '5' ? 0 : 5);
    }
}

TEST(CellStream, DamagedRecordsFailTheImport)
{
    std::vector<unsigned char> good = Int32(1);
    PutRecord(good, "Width", IntCell::kShortKey, "5.510000", Int32(4));
    for (double version : {kCellProductVersion, kCellUnversionedVersion}) {
        SCOPED_TRACE(version);
        TestWidthCell cell;
        // Captures the messages of this loop; the log text is checked after it with separate
        // imports.
        LogCapture log;
        // A data size running past the end.
        EXPECT_FALSE(ImportBytes(cell, std::vector<unsigned char>(good.begin(), good.end() - 1), version));
        // A value that reads past its record.
        std::vector<unsigned char> tooShort = Int32(1);
        // Declares 22 bytes instead of 25. The version text takes 20, leaving 2 for a 4-byte
        // value.
        PutRecord(tooShort, "Width", IntCell::kShortKey, "5.510000", Int32(4), -3);
        // Extra bytes keep the stream itself long enough, so the failure must come from the
        // record's own limit and not from the end of the block.
        tooShort.insert(tooShort.end(), 8, 0);
        EXPECT_FALSE(ImportBytes(cell, tooShort, version));
        // A name longer than half the bytes that remain.
        std::vector<unsigned char> longName = Int32(1);
        // 1000 characters would need 2000 bytes, and 40 follow.
        PutLE(longName, int32_t(1000));
        longName.insert(longName.end(), 40, 0);
        EXPECT_FALSE(ImportBytes(cell, longName, version));
        // A record longer than its value is read to its end.
        std::vector<unsigned char> padded = Int32(1);
        // Declares 27 bytes where 25 are written; the two 0xAA bytes appended next complete the
        // record. The import has to step over them to reach the record's end.
        PutRecord(padded, "Width", IntCell::kShortKey, "5.510000", Int32(4), 2);
        padded.insert(padded.end(), 2, 0xAA);  // bytes after the links flag, still inside the record
        unsigned long long left = 1;
        TestWidthCell cell2;
        EXPECT_TRUE(ImportBytes(cell2, padded, version, nullptr, &left));
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(IntOf(cell2, 0), 4);
    }
    LogCapture log;
    TestWidthCell cell;
    std::vector<unsigned char> longName = Int32(1);
    PutLE(longName, int32_t(1000));
    // The same bytes are read both ways because the messages differ: strict reading already knows
    // which tag it expects and names Width, while reading by name has no tag yet and reports the
    // cell alone.
    EXPECT_FALSE(ImportBytes(cell, longName, kCellProductVersion));
    EXPECT_FALSE(ImportBytes(cell, longName, kCellUnversionedVersion));
    std::vector<unsigned char> tooShort = Int32(1);
    PutRecord(tooShort, "Width", IntCell::kShortKey, "5.510000", Int32(4), -3);
    tooShort.insert(tooShort.end(), 8, 0);
    EXPECT_FALSE(ImportBytes(cell, tooShort, kCellProductVersion));
    EXPECT_EQ(log.Text(),
              "Error  : TestWidthCell 5.5100,IntCell   ,Width        : Header import failed!\n"
              "Error  : TestWidthCell 5.5100                 : Import of tag header failed!\n"
              "Error  : TestWidthCell 5.5100,IntCell   ,Width        : Tag import failed!\n");
}

TEST(CellStream, LegacyRecordsReachTheirNewTags)
{
    std::vector<unsigned char> text;
    PutText(text, "old");
    std::vector<unsigned char> bytes = Int32(2);
    // The name "OldName" and the empty version text send this record through a legacy tag to the
    // child's Name tag.
    PutRecord(bytes, "OldName", StringCell::kShortKey, "", text);
    PutRecord(bytes, "Mode", IntCell::kShortKey, "", Int32(3));

    TestParent parent;
    StdHCell& child = parent.Child();
    // The records go to the child, not to the parent, yet "Mode" ends up in the parent's own tag:
    // a legacy path may lead out of the cell being read, so the result depends on where that cell
    // hangs.
    ASSERT_TRUE(ImportBytes(child, bytes, kCellUnversionedVersion));
    EXPECT_STREQ(TextOf(child, StdHCell::kName), "old");
    EXPECT_EQ(IntOf(parent, TestParent::kMode), 3);

    // Without a parent the "Mode" record has nowhere to go.
    LogCapture log;
    StdHCell alone;
    // A failed import is not rolled back. "OldName" came first and its value stays in the cell
    // although the call returns false.
    EXPECT_FALSE(ImportBytes(alone, bytes, kCellUnversionedVersion));
    EXPECT_STREQ(TextOf(alone, StdHCell::kName), "old");
    EXPECT_EQ(log.Text(),
              "Error  : StdHCell     5.5100,FEATURE DISABLED IN RELEASE!,Mode         : Legacy tag 'Mode' "
              "version 5.2036 points to invalid path!\n");
}

TEST(CellStream, LegacyRecordPointingAtAnExternalTagIsDropped)
{
    std::vector<unsigned char> bytes = Int32(2);
    // The redirect ends at a tag that cannot take a value. This logs an error but drops only this
    // record: the import returns true and the following "Count" is still read as 6. Compare the
    // unreachable path above, which fails the import.
    PutRecord(bytes, "Out", IntCell::kShortKey, "", Int32(3));
    PutRecord(bytes, "Count", IntCell::kShortKey, "", Int32(6));
    LogCapture log;
    TestDerivedStd cell;
    EXPECT_TRUE(ImportBytes(cell, bytes, kCellUnversionedVersion));
    EXPECT_EQ(IntOf(cell, StdHCell::kCount), 6);
    EXPECT_EQ(log.Text(),
              "Error  : TestDerivedStd 5.5100,FEATURE DISABLED IN RELEASE!,Out          : Legacy tag 'Out' "
              "version 5.2036 must point to Tag or LegacyTag!\n");
}

// A chain of nested records, each a TestChain holding the next, read as older data.
std::vector<unsigned char> ChainBytes(int depth)
{
    // Indexed by level, with 1 the innermost record. A record's size covers everything nested in
    // it, so sizes are worked out from the inside and the bytes then written from the outside.
    std::vector<unsigned long long> sizes(size_t(depth) + 1, 0);
    const unsigned long long header = 4 + 4 + 8 + 8 + 8;  // count, name "Next", key, size
    unsigned long long record = 4;                        // the innermost count 0
    for (int k = 1; k <= depth; ++k) {
        // Level 1 gives 4 + 4 + 1 = 9 and a record of 32 + 9 = 41 bytes; level 2 gives 46 and 78.
        // Each level adds 37 bytes, so a depth of 50 takes 1854.
        sizes[size_t(k)] = 4 + record + 1;  // empty version text, nested record, flag
        record = header + sizes[size_t(k)];
    }
    std::vector<unsigned char> out;
    out.reserve(size_t(record));
    for (int k = depth; k >= 1; --k) {
        PutLE(out, int32_t(1));
        PutText(out, "Next");
        PutLE(out, TestChain::kShortKey);
        PutLE(out, sizes[size_t(k)]);
        // Zero length for the version text, which makes the nested cell read as older data too.
        PutLE(out, int32_t(0));
    }
    PutLE(out, int32_t(0));
    // The links flag of a record follows its nested value, so the flags of all levels collect at
    // the very end, one byte each.
    out.insert(out.end(), size_t(depth), 0);
    return out;
}

TEST(CellStream, NestingDeeperThanTheLimitIsRefused)
{
    TestChain ok;
    unsigned long long left = 1;
    // Depth 50 has to stay within kCellMaxNesting; a limit lowered beneath it would break this
    // half of the test.
    EXPECT_TRUE(ImportBytes(ok, ChainBytes(50), kCellUnversionedVersion, nullptr, &left));
    EXPECT_EQ(left, 0u);
    TestChain deep;
    EXPECT_FALSE(ImportBytes(deep, ChainBytes(kCellMaxNesting + 5), kCellUnversionedVersion));
}

TEST(CellStream, TreeWithLinksRoundTrips)
{
    TestGateRoot source;
    StdHCell& sub = *static_cast<StdHCell*>(source.TagValueAt(TestGateRoot::kSub)->Value());
    Tag* size = source.TagValueAt(TestGateRoot::kSize);
    size->LinksM().Add(sub);                                // a cell
    size->LinksM().Add(*sub.TagAt(StdHCell::kName));        // a tag below
    sub.TagValueAt(StdHCell::kName)->LinksM().Add(source);  // below the top level: not written
    static_cast<StringCell*>(sub.TagValueAt(StdHCell::kName)->Value())->Ini(DynamicString<char>("linked"));

    // The second argument asks for links to be written.
    const std::vector<unsigned char> bytes = ExportBytes(source, true);
    TestGateRoot target;
    CellLinkList pending;
    // The links come back as locations in the pending list and not as live links, since a target
    // may not have been read yet when its link is.
    ASSERT_TRUE(ImportBytes(target, bytes, kCellProductVersion, &pending));
    // Two, not three: the link set on the Name tag inside Sub was not written.
    ASSERT_EQ(pending.Count(), 2);
    for (int i = 0; i < pending.Count(); ++i) {
        ASSERT_TRUE(pending[i]->location.m_gate_key->IsHome());
        // Looked up in the target's tree, not the source's. This has to wait until the import is
        // done, because a location resolves only while the tree matches the one it was taken from.
        pending[i]->Place(target.GetCellFromHierarchy(pending[i]->location));
    }
    StdHCell& newSub = *static_cast<StdHCell*>(target.TagValueAt(TestGateRoot::kSub)->Value());
    const Synapser* links = target.TagValueAt(TestGateRoot::kSize)->Links();
    ASSERT_NE(links, nullptr);
    ASSERT_EQ(links->Count(), 2);
    // Points at the target's own Sub, so the link was rebuilt in the new tree and does not lead
    // back to the source.
    EXPECT_EQ(links->Target(0), &newSub);
    EXPECT_EQ(links->Target(1), newSub.TagAt(StdHCell::kName));
    EXPECT_STREQ(TextOf(newSub, StdHCell::kName), "linked");
    EXPECT_EQ(newSub.TagValueAt(StdHCell::kName)->LinkCount(), 0);

    // An option tag writes no links.
    size->SetOptFlagRecur();
    TestGateRoot again;
    CellLinkList none;
    ASSERT_TRUE(ImportBytes(again, ExportBytes(source, true), kCellProductVersion, &none));
    EXPECT_EQ(none.Count(), 0);
    // Without links asked for, none are written either.
    EXPECT_LT(ExportBytes(source, false).size(), bytes.size());

    // A tag whose links all point at cells that are gone writes none: the same bytes as a tag
    // without links.
    TestGateRoot stale;
    {
        StdHCell* gone = new StdHCell();
        stale.ConnectAdd(gone);
        // Linked while the cell is alive; disconnecting it afterwards leaves a link without a
        // target.
        stale.TagValueAt(TestGateRoot::kSize)->LinksM().Add(*gone);
        stale.DisconnectChild(gone);
    }
    // The dead link is still counted, so the comparison below really exercises an export that has
    // to leave it out.
    ASSERT_EQ(stale.TagValueAt(TestGateRoot::kSize)->LinkCount(), 1);
    EXPECT_EQ(HexOf(ExportBytes(stale, true)), HexOf(ExportBytes(stale, false)));
}

}  // namespace
