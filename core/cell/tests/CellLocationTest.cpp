#include "core/cell/tests/StreamFixtures.h"

namespace {

// root (TestGateRoot): tags Size, Sub (StdHCell); children: two StdHCells, the second with one
// StdHCell child of its own.
class LocationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = new TestGateRoot();
        a = new StdHCell();
        b = new StdHCell();
        c = new StdHCell();
        root->ConnectAdd(a);
        root->ConnectAdd(b);
        b->ConnectAdd(c);
    }
    void TearDown() override { delete root; }

    StdHCell& Sub() const { return *static_cast<StdHCell*>(root->TagValueAt(TestGateRoot::kSub)->Value()); }

    static std::vector<int> PathOf(const CellLocation& l)
    {
        return std::vector<int>(l.m_path.m_array, l.m_path.m_array + l.m_path.Count());
    }

    TestGateRoot* root = nullptr;
    StdHCell* a = nullptr;
    StdHCell* b = nullptr;
    StdHCell* c = nullptr;
};

TEST_F(LocationTest, RootHasAnEmptyPathAndItsStreamForm)
{
    CellLocation loc;
    ASSERT_TRUE(root->CalculateCellLocation(loc));
    EXPECT_TRUE(PathOf(loc).empty());
    EXPECT_EQ(loc.m_key, TestGateRoot::kShortKey);
    EXPECT_EQ(loc.m_checksum, root->CalcHCellPathCRC());
    ASSERT_NE(loc.m_gate_key.Obj(), nullptr);
    EXPECT_TRUE(*loc.m_gate_key.Obj() == root->GateKeyC()[0]);
    EXPECT_EQ(root->GetCellFromHierarchy(loc).Obj(), root);

    MemBlock block;
    MemBlockWriter writer(block);
    ASSERT_TRUE(loc.ExportData(writer));
    std::vector<unsigned char> expect;
    PutLE(expect, HddGateKey::kShortKey);
    PutText(expect, "memory");
    PutLE(expect, int32_t(0));
    PutLE(expect, TestGateRoot::kShortKey);
    PutLE(expect, root->CalcHCellPathCRC());
    EXPECT_EQ(HexOf(BlockBytes(block)), HexOf(expect));

    CellLocation back;
    MemBlockReader reader(block);
    ASSERT_TRUE(back.ImportData(reader));
    EXPECT_EQ(reader.RemainingBytes(), 0u);
    EXPECT_EQ(root->GetCellFromHierarchy(back).Obj(), root);
    CellLocation copy(back);
    EXPECT_TRUE(*copy.m_gate_key.Obj() == *back.m_gate_key.Obj());
    EXPECT_NE(copy.m_gate_key.Obj(), back.m_gate_key.Obj());
}

TEST_F(LocationTest, ChildrenTagsAndTagValues)
{
    CellLocation lc;
    ASSERT_TRUE(c->CalculateCellLocation(lc));
    EXPECT_EQ(PathOf(lc), (std::vector<int>{1, 0}));
    EXPECT_EQ(root->GetCellFromHierarchy(lc).Obj(), c);

    // A tag of a tag's value: the tag step comes last.
    BTag* name = Sub().TagAt(StdHCell::kName);
    CellLocation lt;
    ASSERT_TRUE(name->CalculateCellLocation(lt));
    EXPECT_EQ(PathOf(lt), (std::vector<int>{~TestGateRoot::kSub, ~StdHCell::kName}));
    EXPECT_EQ(lt.m_key, Tag::kShortKey);
    EXPECT_EQ(lt.m_checksum, Sub().CalcHCellPathCRC() + name->CalcTagCRC());
    EXPECT_EQ(root->GetCellFromHierarchy(lt).Obj(), name);

    // The last step reaches a tag that is not exactly a Tag.
    BTag* ex = c->TagAt(StdHCell::kOutCount);
    CellLocation le;
    ASSERT_TRUE(ex->CalculateCellLocation(le));
    EXPECT_EQ(root->GetCellFromHierarchy(le).Obj(), ex);

    // A plain value cell has no location.
    CellLocation lv;
    EXPECT_FALSE(Sub().TagValueAt(StdHCell::kCount)->Value()->CalculateCellLocation(lv));
}

TEST_F(LocationTest, MidPathStepsPassOnlyThroughExactTags)
{
    StdHCell* inner = new StdHCell();
    LegacyTag* odd = new LegacyTag(*a, 1.0, inner, DynamicString<char>("Odd"), 1.0, TagPath());
    a->AddTag(odd);
    inner->ConnectTagParent(*odd);
    CellLocation loc;
    ASSERT_TRUE(inner->CalculateCellLocation(loc));
    EXPECT_EQ(PathOf(loc), (std::vector<int>{0, ~8}));
    EXPECT_EQ(root->GetCellFromHierarchy(loc).Obj(), nullptr);
}

TEST_F(LocationTest, ChangedTreesNoLongerResolve)
{
    CellLocation lc, lt;
    ASSERT_TRUE(c->CalculateCellLocation(lc));
    ASSERT_TRUE(Sub().TagAt(StdHCell::kName)->CalculateCellLocation(lt));
    root->ConnectAdd(new StdHCell());  // one more child of an ancestor
    EXPECT_EQ(root->GetCellFromHierarchy(lc).Obj(), nullptr);
    EXPECT_EQ(root->GetCellFromHierarchy(lt).Obj(), nullptr);

    CellLocation bad;
    ASSERT_TRUE(c->CalculateCellLocation(bad));
    bad.m_key = StdCell::kShortKey;
    EXPECT_EQ(root->GetCellFromHierarchy(bad).Obj(), nullptr);
    bad.m_key = StdHCell::kShortKey;
    bad.m_path.m_array[0] = 7;  // no such child
    EXPECT_EQ(root->GetCellFromHierarchy(bad).Obj(), nullptr);

    // A cell outside any gate has no location.
    StdHCell loose;
    CellLocation none;
    EXPECT_FALSE(loose.CalculateCellLocation(none));
    EXPECT_EQ(none.m_key, 0u);
}

TEST_F(LocationTest, ImportRefusesClassesThatAreNoGateKeys)
{
    for (unsigned long long key :
         {IntCell::kShortKey, (unsigned long long)Crc64OfName("NoSuchClass"), GateKey::kShortKey}) {
        std::vector<unsigned char> bytes;
        PutLE(bytes, key);
        PutLE(bytes, int32_t(0));
        PutLE(bytes, int32_t(0));
        PutLE(bytes, 0ull);
        PutLE(bytes, 0ull);
        MemBlock block;
        FillBlock(block, bytes);
        MemBlockReader reader(block);
        CellLocation loc;
        EXPECT_FALSE(loc.ImportData(reader)) << std::hex << key;
    }
}

TEST_F(LocationTest, LinkListsWriteLocationsAndReadPendingLinks)
{
    Synapser links;
    links.Add(*c);
    links.Add(*Sub().TagAt(StdHCell::kName));
    {
        StdHCell* gone = new StdHCell();
        root->ConnectAdd(gone);
        links.Add(*gone);
        root->DisconnectChild(gone);
    }
    MemBlock block;
    MemBlockWriter writer(block);
    // The dead link is left out.
    ASSERT_TRUE(links.ExportSynapser(writer));
    {
        MemBlockReader reader(block);
        int32_t count = 0;
        reader.ReadNext(count);
        EXPECT_EQ(count, 2);
    }

    // Without a pending list the records are consumed and no link is added.
    Synapser dropped;
    MemBlockReader r1(block);
    EXPECT_TRUE(dropped.ImportSynapser(r1, nullptr));
    EXPECT_EQ(r1.RemainingBytes(), 0u);
    EXPECT_EQ(dropped.Count(), 0);

    // With one, each record becomes a pending link, which resolution appends to the list.
    Synapser read;
    CellLinkList pending;
    MemBlockReader r2(block);
    ASSERT_TRUE(read.ImportSynapser(r2, &pending));
    EXPECT_EQ(read.Count(), 0);
    ASSERT_EQ(pending.Count(), 2);
    // Dropping empty links meanwhile (as dirtying does) cannot reach them.
    EXPECT_FALSE(read.ShrinkEmpty());
    for (int i = 0; i < pending.Count(); ++i) pending[i]->Place(root->GetCellFromHierarchy(pending[i]->location));
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Target(0), c);
    EXPECT_EQ(read.Target(1), Sub().TagAt(StdHCell::kName));
    // A target the list links already is not linked twice.
    pending[1]->Place(root->GetCellFromHierarchy(pending[1]->location));
    EXPECT_EQ(read.Count(), 2);
    // A link whose cell is not found is placed empty; one whose list is gone is dropped.
    pending[0]->Place(SSlave<Cell>());
    ASSERT_EQ(read.Count(), 3);
    EXPECT_EQ(read.Target(2), nullptr);
    {
        Synapser gone;
        MemBlockReader r4(block);
        ASSERT_TRUE(gone.ImportSynapser(r4, &pending));
    }
    ASSERT_EQ(pending.Count(), 4);
    EXPECT_TRUE(pending[3]->links.IsEmpty());
    pending[3]->Place(root->GetCellFromHierarchy(pending[3]->location));

    // A live target without a location fails the export.
    StdHCell loose;
    Synapser unlocatable;
    unlocatable.Add(loose);
    MemBlock other;
    MemBlockWriter w2(other);
    EXPECT_FALSE(unlocatable.ExportSynapser(w2));

    // A count below 1 reads nothing more.
    MemBlock negative;
    FillBlock(negative, HexBytes("ffffffff"));
    MemBlockReader r3(negative);
    EXPECT_TRUE(read.ImportSynapser(r3, &pending));
    EXPECT_EQ(pending.Count(), 4);
}

}  // namespace
