/*
 * Pins down how cell classes are identified, registered, created, cloned and compared, and how
 * value cells stream. A class name is hashed to a 64-bit key, and that key finds a descriptor in a
 * global table holding a factory and a base key. Creation, cloning and inheritance tests go
 * through this table. The first tests use the table as registered at start-up, while those built
 * on the CellTableRebuild fixture start from an empty one and rely on its guard to restore it. The
 * last tests check the value cells down to their bytes.
 */
#include "core/cell/tests/CellFixtures.h"

#include <gtest/gtest.h>

#include "testing/cells/CellTableEnvironment.h"

#include <memory>
#include <string>

namespace {

// Pairs a class name with its expected key. Only the text is hashed, so a name can stand here
// without its class being included.
struct KeyCase {
    const char* name;
    unsigned long long key;
};

// Keys printed for the classes of the cell layer and those it tests for.
const KeyCase kKeys[] = {
    {"Cell", 0x2531b29ce02fc7ull},
    {"HCell", 0x3c9b5c209794d713ull},
    {"BTag", 0xf9d9df0193d2db06ull},
    {"Tag", 0xddf17e4cd14042e7ull},
    {"ExTag", 0x716f4f99fae300aaull},
    {"LegacyTag", 0x23bd5397a22ba813ull},
    {"HCell_AddChild_Act", 0x11c7b8f10ee5783full},
    {"HCell_Replace_Act", 0xdfec713c82da2b15ull},
    {"ScriptCell", 0xae3f7fc97e38e16dull},
    {"IdxCell", 0xba8ec47b8188bbd3ull},
    {"EnumICell", 0x4dbae6439c1e6cabull},
    {"IntCell", 0xdf95f7aa8d070204ull},
    {"GObj", 0xe5c5a9c57e4526baull},
    {"CsTool", 0xb7ac79c6e1e21463ull},
    {"ObjPanelControl", 0x928db226b638534bull},
    {"GateKey", 0x9985c70673564b29ull},
    {"StringCell", 0x4040a6c228bddfb5ull},
    {"TagPathCell", 0x41f4a378256c8694ull},
    {"IntBox", 0xBFE95C91DDD2493Full},
    {"", 0},
    {"123456789", 0x62EC59E3F1A4F00Aull},
};

// Compares two hash routes with fixed literals, so a change made to both still shows. Keys are
// also written into chunk files as class identifiers, so a different hash would no longer match
// saved data.
TEST(CellKeys, ShortKeyIsCrc64OfTheName)
{
    for (const KeyCase& c : kKeys) {
        EXPECT_EQ(Cell::FullKeyToShortKey(DynamicString<char>(c.name)), c.key) << c.name;
        EXPECT_EQ(Crc64OfName(c.name), c.key) << c.name;
    }
    // A default-constructed string must give the same 0 as the empty name in the table.
    EXPECT_EQ(Cell::FullKeyToShortKey(DynamicString<char>()), 0u);
}

TEST(CellKeys, ClassesAnswerTheirKeys)
{
    // Checked while compiling, so the key constants must stay constant expressions. Comparing them
    // with literals ties them to the same values as the hash table above.
    static_assert(Cell::kShortKey == 0x2531b29ce02fc7ull && Cell::kBaseShortKey == 0);
    static_assert(HCell::kBaseShortKey == Cell::kShortKey);
    static_assert(LegacyTag::kBaseShortKey == Tag::kShortKey && Tag::kBaseShortKey == BTag::kShortKey);
    static_assert(IntCell::kShortKey == 0xdf95f7aa8d070204ull && EnumICell::kShortKey == 0x4dbae6439c1e6cabull);

    Cell plain;
    HCell h;
    IntCell i;
    // Asking through base pointers makes each answer come from the object's own class, which is
    // then compared with the descriptor the table holds for it.
    const Cell* cells[] = {&plain, &h, &i};
    for (const Cell* c : cells) {
        EXPECT_EQ(c->ShortKey(), Crc64OfName(c->FullKey())) << c->FullKey();
        const s_CellDescriptor* d = Cell::FindDescriptor(c->ShortKey());
        // ASSERT rather than EXPECT, because the next line dereferences the descriptor.
        ASSERT_NE(d, nullptr) << c->FullKey();
        EXPECT_EQ(d->BaseShortKeyStat(), c->BaseShortKey()) << c->FullKey();
    }
    EXPECT_STREQ(plain.FullKey(), "Cell");
    EXPECT_EQ(plain.BaseShortKey(), 0u);
    EXPECT_EQ(TestControl::kBaseShortKey, HCell::kShortKey);  // the host layer is skipped
}

TEST(CellBase, PlainCellBehaviour)
{
    Cell a, b;
    EXPECT_TRUE(a == b);
    HCell h;
    // An HCell is a Cell by inheritance, yet the two are unequal: the exact class counts.
    EXPECT_FALSE(a == h);
    EXPECT_FALSE(a.IsThisSM());
    EXPECT_EQ(a.ThisSL(), nullptr);
    EXPECT_EQ(a.ThisSLC(), nullptr);
    EXPECT_FALSE(a.IsDirty());
    EXPECT_FALSE(a.IsProcess(Cell::kShortKey));

    // Nothing is written and nothing read.
    MemBlock block;
    MemBlockWriter w(block);
    EXPECT_TRUE(a.Export(w, true));
    IntCell seven(7);
    EXPECT_TRUE(seven.Export(w, false));
    MemBlockReader r(block);
    EXPECT_TRUE(a.Import(r, 5.51, nullptr));
    // The four bytes left are the int written by seven; the plain cell's import succeeds without
    // consuming them.
    EXPECT_EQ(r.RemainingBytes(), 4u);
}

TEST(CellInheritance, WalksRegisteredBases)
{
    EXPECT_TRUE(Cell::IsInherited(LegacyTag::kShortKey, BTag::kShortKey));
    EXPECT_TRUE(Cell::IsInherited(LegacyTag::kShortKey, Cell::kShortKey));
    EXPECT_FALSE(Cell::IsInherited(BTag::kShortKey, LegacyTag::kShortKey));
    EXPECT_FALSE(Cell::IsInherited(ExTag::kShortKey, Tag::kShortKey));

    // A key is itself, even when it is not registered.
    const unsigned long long unknown = Crc64OfName("NotRegistered");
    EXPECT_TRUE(Cell::IsInherited(unknown, unknown));
    EXPECT_TRUE(Cell::IsInherited(HCell::kShortKey, HCell::kShortKey));
    // Candidate 0 never matches, not even key 0.
    EXPECT_FALSE(Cell::IsInherited(HCell::kShortKey, 0));
    EXPECT_FALSE(Cell::IsInherited(0, 0));
    // Later candidates count; candidates stop at the first 0.
    EXPECT_TRUE(Cell::IsInherited(IntCell::kShortKey, BTag::kShortKey, Cell::kShortKey));
    // Only the fourth candidate matches: BTag is the base of Tag.
    EXPECT_TRUE(
        Cell::IsInherited(Tag::kShortKey, HCell::kShortKey, IntCell::kShortKey, EnumICell::kShortKey, BTag::kShortKey));
    // The same BTag now stands behind a 0 and is never looked at, so the answer turns false. A
    // zero key in the middle of a candidate list silently hides the rest.
    EXPECT_FALSE(Cell::IsInherited(Tag::kShortKey, HCell::kShortKey, 0, BTag::kShortKey));
    // An unregistered key ends the walk.
    EXPECT_FALSE(Cell::IsInherited(unknown, Cell::kShortKey));
    // The skipped host layer is no link of the chain.
    EXPECT_TRUE(Cell::IsInherited(TestControl::kShortKey, HCell::kShortKey));
    EXPECT_FALSE(Cell::IsInherited(TestControl::kShortKey, TestHostLayer::kShortKey));
    EXPECT_TRUE(Cell::IsInherited(ec_TestMode::kShortKey, EnumICell::kShortKey));
}

TEST(CellRegistry, CreationByKey)
{
    // CreateByKey returns a raw pointer that the caller must delete, hence the wrapper.
    auto made = [](unsigned long long key) { return std::unique_ptr<Cell>(Cell::CreateByKey(key)); };

    auto c = made(0x2531b29ce02fc7ull);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ShortKey(), Cell::kShortKey);

    auto h = made(HCell::kShortKey);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->ShortKey(), HCell::kShortKey);

    // An inherited factory makes the base object.
    auto tool = made(TestTool::kShortKey);
    ASSERT_NE(tool, nullptr);
    // The object asked for as TestTool answers with HCell's key, so a successful creation does not
    // prove the class. Check ShortKey before casting down to the requested type.
    EXPECT_EQ(tool->ShortKey(), HCell::kShortKey);

    auto shape = made(TestShape::kShortKey);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->ShortKey(), TestShape::kShortKey);

    auto i = made(IntCell::kShortKey);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(static_cast<IntCell&>(*i).Int(), 0);

    auto e = made(ec_TestMode::kShortKey);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(static_cast<EnumICell&>(*e).Int(), -1);

    // Null factories, inherited null factories, unregistered keys and 0 make nothing.
    const unsigned long long none[] = {
        BTag::kShortKey,      Tag::kShortKey,          ExTag::kShortKey,    LegacyTag::kShortKey,
        EnumICell::kShortKey, TestNullCell::kShortKey, Crc64OfName("GObj"), 0};
    for (unsigned long long k : none) EXPECT_EQ(made(k), nullptr) << std::hex << k;
}

TEST(CellRegistry, CloneGoesThroughTheTable)
{
    IntCell seven(7);
    // The clone belongs to the caller, as a created cell does.
    std::unique_ptr<Cell> copy(seven.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ShortKey(), IntCell::kShortKey);
    EXPECT_EQ(static_cast<IntCell&>(*copy).Int(), 7);

    TestHostLayer unregistered;
    // The object itself is valid, but without a table entry for its class there is no factory to
    // clone it with.
    EXPECT_EQ(unregistered.Clone(), nullptr);

    // An HCell clone copies its tags but not its children.
    TestShape shape;
    *shape.TagValueAt(0)->IntM() = 42;
    shape.ConnectAdd(new HCell());
    std::unique_ptr<Cell> shapeCopy(shape.Clone());
    ASSERT_NE(shapeCopy, nullptr);
    HCell& sc = static_cast<HCell&>(*shapeCopy);
    EXPECT_EQ(sc.ShortKey(), TestShape::kShortKey);
    EXPECT_EQ(sc.TagValueAt(0)->Int(), 42);
    EXPECT_EQ(sc.ChildCount(), 0);
}

TEST(CellRegistry, SelfCheckOverEveryRegisteredClass)
{
    CellClassList list;
    AddCellModuleClasses(list);
    AddTestCellClasses(list);
    const char* problem = nullptr;
    EXPECT_EQ(CheckCellClasses(list, &problem), 0) << (problem ? problem : "");

    DynamicArray<unsigned long long> keys;
    Cell::ListCellKeys(keys);
    // Equal counts together with the lookups below show that list and table hold the same classes.
    // A class registered but left out of both lists would make the counts differ.
    EXPECT_EQ(keys.Count(), list.Count());
    for (int i = 0; i < list.Count(); ++i) EXPECT_NE(Cell::FindDescriptor(list[i].key), nullptr) << list[i].name;

    // A class whose base is not registered fails the check.
    CellClassList broken;
    AddCellClass<TestHostLayer>(broken);
    EXPECT_EQ(CheckCellClasses(broken, &problem), 1);
    EXPECT_STREQ(problem, "TestHostLayer");
}

// The registry tests below rebuild the table from empty; the guard puts the registration back.
class CellTableRebuild : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with an empty table and
    // the registration returns when this member is destroyed, even after a failed ASSERT.
    ClassTableGuard m_tables;
    // Static, so that its address fits the plain function pointer in a descriptor. Returning null
    // makes a replaced factory visible.
    static Cell* MakeNothing() { return nullptr; }
    // Base key 0 means no base and ends an inheritance walk.
    static unsigned long long NoBase() { return 0; }
};

TEST_F(CellTableRebuild, GrowsFromSixtyFourSlots)
{
    EXPECT_EQ(Cell::s_cell_table.Size(), 64);
    struct Step {
        int registrations;
        int size;
    };
    // The table doubles when an entry would take it past three quarters full. 64 slots hold 48
    // entries and the 49th brings 128; those hold 96 and the 97th brings 256.
    const Step steps[] = {{48, 64},   {49, 128},  {96, 128},   {97, 256},  {192, 256},
                          {193, 512}, {384, 512}, {385, 1024}, {412, 1024}};
    // Carries over between steps, so each step registers only the difference: 48 keys, then 1,
    // then 47.
    int done = 0;
    for (const Step& s : steps) {
        for (; done < s.registrations; ++done)
            Cell::RegisterDescriptor(Crc64OfName(std::to_string(done).c_str()),
                                     s_CellDescriptor{&MakeNothing, &NoBase});
        EXPECT_EQ(Cell::s_cell_table.Size(), s.size) << s.registrations;
        EXPECT_EQ(Cell::s_cell_table.Count(), s.registrations);
    }
    // Every key must still be found after four doublings, which move entries to new slots.
    for (int i = 0; i < done; ++i) EXPECT_NE(Cell::FindDescriptor(Crc64OfName(std::to_string(i).c_str())), nullptr);
}

TEST_F(CellTableRebuild, SecondRegistrationReplacesTheFirst)
{
    Cell::Register<IntCell>();
    Cell::RegisterDescriptor(IntCell::kShortKey, s_CellDescriptor{&MakeNothing, &NoBase});
    // Still one entry: the same key overwrites its slot and does not take a second.
    EXPECT_EQ(Cell::s_cell_table.Count(), 1);
    EXPECT_EQ(Cell::CreateByKey(IntCell::kShortKey), nullptr);  // the last one wins
}

TEST_F(CellTableRebuild, ListingIsInSlotOrder)
{
    // Keys 5 and 69 share home slot 5 of 64 slots; 3 sits before both.
    const unsigned long long keys[] = {69, 5, 3};
    // 69 % 64 is 5, so 69 takes slot 5 first and key 5 has to go further on. Registering 5 before
    // 69 would swap them in the listing, so its order depends on history and is not sorted by key.
    for (unsigned long long k : keys) Cell::RegisterDescriptor(k, s_CellDescriptor{&MakeNothing, &NoBase});
    DynamicArray<unsigned long long> listed;
    Cell::ListCellKeys(listed);
    ASSERT_EQ(listed.Count(), 3);
    EXPECT_EQ(listed[0], 3u);
    EXPECT_EQ(listed[1], 69u);
    EXPECT_EQ(listed[2], 5u);
}

TEST_F(CellTableRebuild, EmptiedTableKnowsOnlyKeysThemselves)
{
    // Unlike the fixture's fresh table, which has 64 slots and accepts entries, a table emptied
    // this way drops them.
    Cell::EmptyCellTable();
    EXPECT_EQ(Cell::CreateByKey(Cell::kShortKey), nullptr);
    EXPECT_TRUE(Cell::IsInherited(HCell::kShortKey, HCell::kShortKey));
    // HCell names Cell as its base at compile time, but the walk takes its links from the table
    // and finds none.
    EXPECT_FALSE(Cell::IsInherited(HCell::kShortKey, Cell::kShortKey));
    // Registering before start-up stores nothing (and leaks nothing).
    Cell::Register<IntCell>();
    EXPECT_EQ(Cell::FindDescriptor(IntCell::kShortKey), nullptr);
}

// Two damaged entries naming each other as bases: a class test ends instead of looping.
unsigned long long BaseIsB() { return 0xBull; }
unsigned long long BaseIsA() { return 0xAull; }

TEST_F(CellTableRebuild, CyclicBaseChainsEnd)
{
    // The walk goes from 0xA to 0xB and back to 0xA. It finds 0xB on the first link, but Cell is
    // not in the cycle, so that search can only finish if the walk itself is bounded.
    Cell::RegisterDescriptor(0xA, s_CellDescriptor{&MakeNothing, &BaseIsB});
    Cell::RegisterDescriptor(0xB, s_CellDescriptor{&MakeNothing, &BaseIsA});
    EXPECT_TRUE(Cell::IsInherited(0xA, 0xB));
    EXPECT_FALSE(Cell::IsInherited(0xA, Cell::kShortKey));
}

TEST_F(CellTableRebuild, RegistrationSortsByNameInByteOrder)
{
    CellClassList list;
    AddCellClass<ec_TestMode>(list);
    AddCellClass<TestTool>(list);
    AddCellClass<HCell_AddChild_Act>(list);
    AddCellClass<HCell>(list);
    // Sorts the caller's list in place, which is why the checks below read list again. Bases need
    // not be present: Cell and EnumICell are not listed, yet all four classes are stored.
    RegisterCellClasses(list);
    ASSERT_EQ(list.Count(), 4);
    // Upper-case letters sort before '_', '_' before lower-case letters.
    EXPECT_STREQ(list[0].name, "HCell");
    EXPECT_STREQ(list[1].name, "HCell_AddChild_Act");
    EXPECT_STREQ(list[2].name, "TestTool");
    EXPECT_STREQ(list[3].name, "ec_TestMode");
    EXPECT_EQ(Cell::s_cell_table.Count(), 4);
}

TEST(ValueCells, IntCellCopiesComparesAndStreams)
{
    IntCell a(7), b(7), c(8);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    c.Copy(a);
    EXPECT_EQ(c.Int(), 7);
    TestDblCell d(2.0);
    // The double 2.0 is not converted: c keeps 7. Processing below ignores d in the same way and
    // keeps 9.
    c.Copy(d);  // another class is not read
    EXPECT_EQ(c.Int(), 7);
    EXPECT_TRUE(a.IsProcess(IntCell::kShortKey));
    EXPECT_FALSE(a.IsProcess(TestDblCell::kShortKey));
    IntCell nine(9);
    c.Processing(nine);
    EXPECT_EQ(c.Int(), 9);
    c.Processing(d);
    EXPECT_EQ(c.Int(), 9);

    MemBlock block;
    MemBlockWriter w(block);
    ASSERT_TRUE(a.Export(w, false));
    MemBlockReader r(block);
    // Reading raw bytes fixes the stored form as little-endian, 07 00 00 00, which a round trip
    // through Import would not show.
    unsigned char bytes[4] = {};
    ASSERT_TRUE(r.ReadNextRaw(bytes, 4));
    EXPECT_EQ(bytes[0], 7);
    EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);
}

TEST(ValueCells, EnumerationCellStreamsFourBytes)
{
    ec_TestMode made;  // as the registry makes it
    EXPECT_EQ(made.Int(), -1);
    EXPECT_EQ(made.Count(), 3);
    ec_TestMode two(2);
    // The values are -1 and 2, yet the cells are equal, unlike IntCell, where the value counts.
    // Compare Int() to tell enumeration values apart.
    EXPECT_TRUE(made == two);  // equality is by class alone

    MemBlock block;
    MemBlockWriter w(block);
    ASSERT_TRUE(made.Export(w, false));
    ASSERT_TRUE(two.Export(w, false));
    MemBlockReader r(block);
    unsigned char bytes[8] = {};
    ASSERT_TRUE(r.ReadNextRaw(bytes, 8));
    // -1 is stored as four FF bytes in two's complement, 2 with its low byte first.
    const unsigned char expected[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], expected[i]) << i;

    MemBlockReader back(block);
    // Starts at 1, which is neither streamed value, so an import that changed nothing would be
    // noticed.
    ec_TestMode x(1);
    ASSERT_TRUE(x.Import(back, 5.51, nullptr));
    EXPECT_EQ(x.Int(), -1);
    ASSERT_TRUE(x.Import(back, 5.51, nullptr));
    EXPECT_EQ(x.Int(), 2);
    EXPECT_FALSE(x.Import(back, 5.51, nullptr));  // the stream has ended

    MemBlock shortBlock;
    MemBlockWriter sw(shortBlock);
    // Half of the four bytes an import needs: it must report failure and not accept a partial
    // value.
    const unsigned char two_bytes[2] = {0x05, 0x00};
    sw.AddRaw(two_bytes, 2);
    MemBlockReader sr(shortBlock);
    EXPECT_FALSE(x.Import(sr, 5.51, nullptr));
}

}  // namespace
