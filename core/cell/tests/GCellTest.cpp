/*
 * Checks how gate cells, the roots of documents, are registered in one global table under their
 * keys and how they save and load their trees through a gate. Documents are mostly kept in memory:
 * a memory gate stores its bytes by key name outside the table, so emptying the table and opening
 * a key again acts as a new session. Loading is also driven directly with lists of hand-made
 * chunks, stored parent before children with a child count each, which GCell::Create turns into a
 * tree and puts into a table entry. The table owns its cells, so a raw pointer to a root goes
 * stale once its entry is replaced or the table emptied.
 */
#include "core/cell/gates/GCell.h"

#include "core/cell/gates/HddGate.h"
#include "core/cell/tests/CellFixtures.h"
#include "core/cell/tests/GateFixtures.h"
#include "core/cell/values/IntCell.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A chunk holding what cell exports, with the given child count and, when given, another key.
Chunk* MakeChunk(const Cell& cell, int children, unsigned long long key = 0)
{
    Chunk* chunk = new Chunk();
    // Zero means the cell's own key. Any other value makes the chunk claim a class different from
    // the one whose data it holds.
    chunk->key = key ? key : cell.ShortKey();
    ChunkVersionText(chunk->version, kChunkTreeVersion);
    // Taken as given, so a test can state a count that is negative or larger than the list.
    chunk->childCount = children;
    MemBlockWriter writer(chunk->data);
    cell.Export(writer, false);
    return chunk;
}

// Computed from a name just as real class keys are, but no class is registered under it.
constexpr unsigned long long kUnknownKey = Crc64OfName("NotARegisteredClass");

class CountingGCell : public GCell {
public:
    using GCell::GCell;
    // Only counts; the frame work of the base class is not run.
    void Frame() override { ++frames; }
    int frames = 0;
};

// The holder of a registered gate cell with a memory gate, and what the tests watch of it.
struct Registered {
    // Looks the cell up again after construction instead of keeping the pointer from new. Each
    // step accepts null from the one before, so a failed registration shows up as null members.
    // Nothing is owned here: the cell stays registered when the holder goes out of scope.
    explicit Registered(const char* name) : key(name)
    {
        new GCell(key);
        entry = GCell::s_gcelltable.FindMP(key);
        cell = entry ? entry->second.Obj() : nullptr;
        gate = cell ? cell->GateP() : nullptr;
    }
    MemGateKey key;
    GCellTable::Entry* entry = nullptr;
    GCell* cell = nullptr;
    VirtualGate* gate = nullptr;
};

}  // namespace

TEST(GateKey, HddKeysCompareByExactPath)
{
    const HddGateKey a("plans/House.kaldo"), b("plans/House.kaldo"), lower("plans/house.kaldo");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == lower);
    EXPECT_TRUE(HddGateKey("") == HddGateKey(""));
    // The same text in a key of another class is not equal.
    EXPECT_FALSE(a.operator==(MemGateKey("plans/House.kaldo")));

    EXPECT_EQ(a.GateShortKey(), HddGate::kShortKey);
    EXPECT_EQ(HddGate::kShortKey, Crc64OfName("HddGate"));
    // The three parts are combined by XOR: the gate's class, the key's class and the hash of the
    // path. Keys with the same path but another key class or gate class thus get different values.
    EXPECT_EQ(a.KeyShort(), HddGate::kShortKey ^ HddGateKey::kShortKey ^ Fnv1a64("plans/House.kaldo"));
    EXPECT_NE(a.KeyShort(), lower.KeyShort());
    // The base rule, for keys without data.
    EXPECT_EQ(NoGateKey().KeyShort(), Crc64OfName("NoSuchGate") ^ NoGateKey::kShortKey);

    // Stream form: the path as a name.
    MemBlock block;
    MemBlockWriter writer(block);
    ASSERT_TRUE(a.Export(writer, false));
    // A four-byte length, then two bytes for each of the 17 characters: 4 + 34 = 38 bytes.
    EXPECT_EQ(block.ContentSize(), 4u + 2u * 17u);
    // Starts with a different path, so the equality below can only come from the import.
    HddGateKey back("x");
    MemBlockReader reader(block);
    ASSERT_TRUE(back.Import(reader, 0.0, nullptr));
    EXPECT_TRUE(back == a);

    // Cloning copies the path.
    Cell* clone = a.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(*clone == a);
    delete clone;
}

// The key under which links into the holding document are stored, and the keys read as such.
TEST_F(GateTest, HomeKeysNameTheHoldingDocument)
{
    Cell* made = HddGateKey("/plans/House.kaldo").CloneAsHome();
    HddGateKey* home = dynamic_cast<HddGateKey*>(made);
    ASSERT_NE(home, nullptr);
    EXPECT_STREQ(home->PathC().Text(), ".");
    EXPECT_TRUE(home->IsHome());
    MemBlock block;
    MemBlockWriter writer(block);
    ASSERT_TRUE(home->Export(writer, false));
    // Length 1 in four bytes, lowest first, then the dot as one two-byte character.
    EXPECT_EQ(BlockBytes(block), HexBytes("01000000 2e00"));
    delete made;

    // Only the bare dot and the empty path count as home; a relative path that merely begins with
    // a dot does not.
    const struct {
        const char* path;
        bool home;
    } cases[] = {{".", true}, {"", true}, {"./House.kaldo", false}, {"..", false}, {"House.kaldo", false}};
    for (const auto& c : cases) EXPECT_EQ(HddGateKey(c.path).IsHome(), c.home) << c.path;

    // A key without parameters serves as it is.
    Cell* plain = NoGateKey().CloneAsHome();
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(*plain == NoGateKey());
    EXPECT_FALSE(static_cast<GateKey*>(plain)->IsHome());
    delete plain;

    DynamicString<char> text;
    HddGateKey("/plans/House.kaldo").Describe(text);
    EXPECT_STREQ(text.Text(), "/plans/House.kaldo");
    // The string still holds the path from the call before, so this also shows that Describe
    // replaces the text and does not append to it.
    NoGateKey().Describe(text);
    EXPECT_STREQ(text.Text(), "NoGateKey");
}

TEST(GateKey, DefaultDocumentNames)
{
    // The counter is shared by the whole process; without the restart the numbers would depend on
    // which keys were made earlier.
    HddGateKey::RestartDefaultNames();
    EXPECT_STREQ(HddGateKey().PathC().Text(), "document01.kaldo");
    EXPECT_STREQ(HddGateKey().PathC().Text(), "document02.kaldo");
    // Cloning a key takes no number.
    Cell* clone = HddGateKey("a").Clone();
    delete clone;
    // A gate made without a key makes a default one and takes the next number. It gets 03, so
    // neither the named key nor its clone used one up.
    EXPECT_STREQ(HddGate().HddKey().PathC().Text(), "document03.kaldo");
    // Uses up the 96 numbers from 04 to 99. The next name shows that two digits are a minimum
    // width and not a limit.
    for (int i = 4; i < 100; ++i) HddGateKey();
    EXPECT_STREQ(HddGateKey().PathC().Text(), "document100.kaldo");
}

TEST_F(GateTest, EqualKeyReplacesTheRegisteredCell)
{
    Registered first("doc");
    ASSERT_NE(first.cell, nullptr);
    ASSERT_NE(first.gate, nullptr);
    EXPECT_TRUE(first.cell->IsRegistered());
    // Compares addresses: the cell hands out the gate's own key, not a copy.
    EXPECT_EQ(first.cell->GateKeyC(), &first.gate->Key());
    EXPECT_TRUE(*first.cell->GateKeyC() == first.key);
    // These references become empty when their target is deleted. After the second registration
    // first.cell and first.gate are dangling, so only the watchers may be asked.
    SSlave<HCell> watchCell;
    watchCell = first.cell;
    SSlave<HCell> watchGate;
    watchGate = first.gate;

    Registered second("doc");
    EXPECT_TRUE(watchCell.IsEmpty());
    EXPECT_TRUE(watchGate.IsEmpty());
    EXPECT_NE(second.cell, nullptr);
    EXPECT_EQ(GCell::s_gcelltable.Count(), 1);

    Registered other("other");
    EXPECT_EQ(GCell::s_gcelltable.Count(), 2);
    EXPECT_EQ(GCell::s_gcelltable.FindCell(MemGateKey("doc")), second.cell);
    EXPECT_EQ(GCell::s_gcelltable.FindCell(MemGateKey("other")), other.cell);
    EXPECT_EQ(GCell::s_gcelltable.FindMP(MemGateKey("none")), nullptr);
}

TEST_F(GateTest, FilePathsNameGateCells)
{
    // No such file exists, yet opening still gives a registered cell with a gate; the cell is not
    // evidence that a document was loaded.
    GCell* a = GCell::OpenByKey(HddGateKey("/nonexistent/House.kaldo"));
    ASSERT_NE(a, nullptr);
    EXPECT_NE(dynamic_cast<HddGate*>(a->GateP()), nullptr);
    EXPECT_EQ(GCell::s_gcelltable.FindCell(HddGateKey("/nonexistent/House.kaldo")), a);
    GCell* b = GCell::OpenByKey(HddGateKey("/nonexistent/house.kaldo"));
    EXPECT_NE(a, b);
    EXPECT_EQ(GCell::s_gcelltable.Count(), 2);
}

TEST_F(GateTest, TableGrowsAndFindsEveryKey)
{
    for (int i = 0; i < 100; ++i) new GCell(MemGateKey(std::to_string(i).c_str()));
    EXPECT_EQ(GCell::s_gcelltable.Count(), 100);
    // At most 75 percent of the slots may be in use. For 100 entries that takes at least 134
    // slots, since 133 * 75 / 100 rounds down to 99.
    EXPECT_GE(GCell::s_gcelltable.Size() * 75 / 100, 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_NE(GCell::s_gcelltable.FindCell(MemGateKey(std::to_string(i).c_str())), nullptr);
}

TEST_F(GateTest, UnknownGateClassLeavesTheCellWithoutAGate)
{
    GCell* cell = GCell::OpenByKey(NoGateKey());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GateP(), nullptr);
    EXPECT_EQ(cell->GateKeyC(), nullptr);
    // Without a gate there is nowhere to write, so saving reports failure; loading does the same
    // below and leaves the registered cell in place.
    EXPECT_FALSE(cell->ExportHiearchyChunks(false));
    GCellTable::Entry* entry = GCell::s_gcelltable.FindMP(NoGateKey());
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(GCell::Create(entry->second));
    EXPECT_EQ(entry->second.Obj(), cell);
}

TEST_F(GateTest, TableWithoutSlotsRegistersNothing)
{
    // Emptying also takes away the slots, so a constructor finds no place to register and the cell
    // remains its maker's to delete. The table can be used again only after Start.
    GCell::s_gcelltable.Empty();
    GCell* cell = new GCell(MemGateKey("doc"));
    EXPECT_FALSE(cell->IsRegistered());
    EXPECT_EQ(GCell::s_gcelltable.FindMP(MemGateKey("doc")), nullptr);
    delete cell;  // still the maker's
    EXPECT_EQ(GCell::OpenByKey(MemGateKey("doc")), nullptr);
    // The factory never registers.
    HCell* made = GCell::Create();
    GCell::s_gcelltable.Start(64);
    EXPECT_FALSE(static_cast<GCell*>(made)->IsRegistered());
    delete made;
}

TEST_F(GateTest, FrameReachesEveryGateCell)
{
    CountingGCell* a = new CountingGCell(MemGateKey("a"));
    CountingGCell* b = new CountingGCell(MemGateKey("b"));
    GCell::s_gcelltable.FrameAll();
    GCell::s_gcelltable.FrameAll();
    // Two rounds and exactly two calls: each cell is reached once per round.
    EXPECT_EQ(a->frames, 2);
    EXPECT_EQ(b->frames, 2);
}

TEST_F(GateTest, SaveAndLoadATreeThroughItsGate)
{
    Registered doc("doc");
    ASSERT_NE(doc.gate, nullptr);
    TestShape* shape = new TestShape();
    static_cast<IntCell*>(shape->TagValueAt(0)->Value())->Ini(42);
    shape->ConnectAdd(new HCell());
    doc.cell->ConnectAdd(shape);
    doc.cell->ConnectAdd(new TestWidget());
    ASSERT_TRUE(doc.cell->ExportHiearchyChunks(false));
    // The load below depends on this: a memory gate refuses to open while it is open, and it is
    // Close that puts the written bytes into the store.
    EXPECT_FALSE(doc.gate->IsOpen());

    ASSERT_TRUE(GCell::Create(doc.entry->second));
    // Loading puts a new root into the entry, so doc.cell must not be used from here on; the gate
    // passes to the new root and doc.gate stays valid.
    GCell* root = GCell::s_gcelltable.FindCell(doc.key);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, doc.entry->second.Obj());
    EXPECT_EQ(root->GateP(), doc.gate);  // the loaded root took the gate over
    ASSERT_EQ(root->ChildCount(), 2);
    EXPECT_EQ(root->ChildAt(0)->ShortKey(), TestShape::kShortKey);
    EXPECT_EQ(root->ChildAt(0)->ChildCount(), 1);
    EXPECT_TRUE(*root->ChildAt(0)->TagValueAt(0)->Value() == IntCell(42));
    EXPECT_EQ(root->ChildAt(1)->ShortKey(), TestWidget::kShortKey);
    EXPECT_EQ(root->ChildAt(0)->Parent(), root);
    // A freshly loaded root counts as changed, even though it matches what was saved.
    EXPECT_TRUE(root->IsDirty());
}

TEST_F(GateTest, RebuildSkipsUnknownClassesWithTheirSubtrees)
{
    Registered doc("doc");
    ChunkList list;
    // The root announces two children. The first is of an unknown class with one child, so two
    // chunks are passed over; the first TestShape fills the second place. One child remains, and
    // the last chunk is never reached.
    list.Move(MakeChunk(GCell(), 2), 4);
    list.Move(MakeChunk(HCell(), 1, kUnknownKey), 4);
    list.Move(MakeChunk(HCell(), 0), 4);
    list.Move(MakeChunk(TestShape(), 0), 4);
    list.Move(MakeChunk(TestShape(), 0), 4);  // beyond what the counts reach
    ASSERT_TRUE(GCell::Create(doc.entry->second, list));
    GCell* root = doc.entry->second.Obj();
    ASSERT_EQ(root->ChildCount(), 1);
    EXPECT_EQ(root->ChildAt(0)->ShortKey(), TestShape::kShortKey);
    EXPECT_EQ(root->GateP(), doc.gate);

    // A chunk of a class that is no hierarchical cell cannot stand in a tree: skipped as well.
    ChunkList values;
    // IntCell is a known class but cannot have a place in the tree. Its chunk uses up one of the
    // two announced places and the HCell takes the other.
    values.Move(MakeChunk(GCell(), 2), 4);
    values.Move(MakeChunk(IntCell(3), 0), 4);
    values.Move(MakeChunk(HCell(), 0), 4);
    ASSERT_TRUE(GCell::Create(doc.entry->second, values));
    ASSERT_EQ(doc.entry->second->ChildCount(), 1);
    EXPECT_EQ(doc.entry->second->ChildAt(0)->ShortKey(), HCell::kShortKey);
}

// Damaged and hostile lists: false, everything built deleted once, the holder as it was.
TEST_F(GateTest, RebuildRefusesDamagedLists)
{
    Registered doc("doc");
    FailingImportCell failing;
    // The flag is exported as the first data byte, so chunks made from this cell carry a 1 and
    // their import fails.
    failing.m_fail = true;

    struct Case {
        const char* what;
        std::vector<Chunk*> chunks;
    };
    // The cases hold plain chunk pointers, which pass to a list in the loop below; each case can
    // therefore be run only once.
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"unregistered root", {MakeChunk(GCell(), 0, kUnknownKey)}});
    cases.push_back({"root no gate cell", {MakeChunk(HCell(), 0)}});
    cases.push_back({"root no cell", {MakeChunk(GCell(), 0, VirtualGate::kShortKey)}});
    cases.push_back({"negative root count", {MakeChunk(GCell(), -1)}});
    cases.push_back({"negative child count", {MakeChunk(GCell(), 1), MakeChunk(HCell(), -3)}});
    cases.push_back({"too few chunks", {MakeChunk(GCell(), 2), MakeChunk(HCell(), 0)}});
    // Skipping counts chunks too: the unknown chunk announces five children and the list ends
    // right after it.
    cases.push_back({"too few in a skipped subtree", {MakeChunk(GCell(), 1), MakeChunk(HCell(), 5, kUnknownKey)}});
    cases.push_back({"negative in a skipped subtree",
                     {MakeChunk(GCell(), 1), MakeChunk(HCell(), 1, kUnknownKey), MakeChunk(HCell(), -1)}});
    // The failure comes in the last chunk, when the root, the shape and its child are already
    // built and have to be taken down again.
    cases.push_back({"failed child import",
                     {MakeChunk(GCell(), 2), MakeChunk(TestShape(), 1), MakeChunk(HCell(), 0), MakeChunk(failing, 0)}});
    cases.push_back({"failed deep import", {MakeChunk(GCell(), 1), MakeChunk(HCell(), 1), MakeChunk(failing, 0)}});
    {
        std::vector<Chunk*> deep{MakeChunk(GCell(), 1)};
        // The counts are consistent all the way down, each chunk announcing the one after it, so
        // the depth is the only reason to refuse this list.
        for (int i = 0; i < GCell::kMaxTreeDepth + 10; ++i) deep.push_back(MakeChunk(HCell(), 1));
        deep.push_back(MakeChunk(HCell(), 0));
        cases.push_back({"too deep", deep});
    }

    for (Case& c : cases) {
        ChunkList list;
        for (Chunk* chunk : c.chunks) list.Move(chunk, 16);
        EXPECT_FALSE(GCell::Create(doc.entry->second, list)) << c.what;
        // All cases share one holder, so a failure that changed it would also show in the cases
        // after it.
        EXPECT_EQ(doc.entry->second.Obj(), doc.cell) << c.what;
        EXPECT_EQ(doc.cell->GateP(), doc.gate) << c.what;
    }
}

// References into another document load it once, by its key, and every later link reuses it; a
// document that cannot be opened leaves its links empty and the rest of the load intact.
TEST_F(GateTest, LinksIntoOtherDocumentsLoadThemOnce)
{
    {
        Registered b("B");
        b.cell->ConnectAdd(new TestShape());
        ASSERT_TRUE(b.cell->ExportHiearchyChunks(false));
        Registered a("A");
        TestWidget* w1 = new TestWidget();
        TestWidget* w2 = new TestWidget();
        a.cell->ConnectAdd(w1);
        a.cell->ConnectAdd(w2);
        HCell* shape = b.cell->ChildAt(0);
        // Both widgets link the same shape in B, so the load meets the reference twice and must
        // not open B a second time.
        w1->TagValueAt(0)->LinksM().Add(*shape);
        w2->TagValueAt(0)->LinksM().Add(*shape);
        w2->TagValueAt(0)->LinksM().Add(*w1);  // within the document itself
        ASSERT_TRUE(a.cell->ExportHiearchyChunks(true));
    }

    // A new session: both documents exist only behind their gates.
    GCell::s_gcelltable.Empty();
    GCell::s_gcelltable.Start(64);
    GCell* a = GCell::OpenByKey(MemGateKey("A"));
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->ChildCount(), 2);
    GCell* b = GCell::s_gcelltable.FindCell(MemGateKey("B"));
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->ChildCount(), 1);
    // Loading A has already loaded B. The gate was made anew in this session, so its counter
    // started at zero and 1 means a single load for two links.
    EXPECT_EQ(static_cast<MemGate*>(b->GateP())->opens, 1);
    EXPECT_EQ(GCell::s_gcelltable.Count(), 2);

    const Synapser* first = a->ChildAt(0)->TagValueAt(0)->Links();
    const Synapser* second = a->ChildAt(1)->TagValueAt(0)->Links();
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->Count(), 1);
    ASSERT_EQ(second->Count(), 2);
    EXPECT_EQ(first->Target(0), b->ChildAt(0));
    EXPECT_EQ(second->Target(0), b->ChildAt(0));
    EXPECT_EQ(second->Target(1), a->ChildAt(0));

    // Without document B.
    GCell::s_gcelltable.Empty();
    GCell::s_gcelltable.Start(64);
    // A memory gate refuses to read a name that is missing from the store, which makes B a
    // document that cannot be opened while A still refers to it.
    MemGate::Store().erase("B");
    a = GCell::OpenByKey(MemGateKey("A"));
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->ChildCount(), 2);
    second = a->ChildAt(1)->TagValueAt(0)->Links();
    // The lost link keeps its place with a null target, so the count stays 2 and the link to the
    // first widget is still at index 1.
    ASSERT_EQ(second->Count(), 2);
    EXPECT_EQ(second->Target(0), nullptr);
    EXPECT_EQ(second->Target(1), a->ChildAt(0));
    b = GCell::s_gcelltable.FindCell(MemGateKey("B"));
    ASSERT_NE(b, nullptr);  // the empty gate cell stays registered
    EXPECT_EQ(b->ChildCount(), 0);
}

TEST_F(GateTest, DirtyReachesTheGateFirst)
{
    Registered doc("doc");
    // Both flags have to be cleared first; otherwise the checks at the end would hold without the
    // call to Dirty.
    doc.cell->Refresh();
    doc.gate->Refresh();
    ASSERT_FALSE(doc.cell->IsDirty());
    ASSERT_FALSE(doc.gate->IsDirty());
    doc.cell->Dirty();
    EXPECT_TRUE(doc.gate->IsDirty());
    EXPECT_TRUE(doc.cell->IsDirty());
}

TEST(GateModeMessage, StreamsFourBytes)
{
    VirtualGate_Get_GateMode_Msg msg;
    EXPECT_EQ(msg.m_mode, -1);
    MemBlock block;
    MemBlockWriter writer(block);
    ASSERT_TRUE(msg.Export(writer, false));
    // The mode -1 as a 32-bit integer has all bits set, hence four ff bytes.
    EXPECT_EQ(BlockBytes(block), HexBytes("ffffffff"));
    VirtualGate_Get_GateMode_Msg back;
    // Differs from the default of -1, so the value read back must come from the stream.
    back.m_mode = 5;
    MemBlockReader reader(block);
    ASSERT_TRUE(back.Import(reader, 0.0, nullptr));
    EXPECT_EQ(back.m_mode, -1);
    // The first import used up all four bytes; reading past the end is reported as a failure.
    EXPECT_FALSE(back.Import(reader, 0.0, nullptr));
}
