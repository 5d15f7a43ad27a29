/*
 * Tests a list cell of materials from six sides: its fixed keys, export and import with absent
 * entries, equality and copying, processing by kind, refused streams and sorting by name. Most
 * tests fill cells through Add, push them through ExportOf and ImportFrom as plain byte vectors,
 * and read the outcome with Names. The fixture swaps in a factory that makes TestHostMaterial
 * objects, so a dynamic_cast on an entry shows whether the factory was used. The factory is set
 * through a static call and is therefore shared state, which has to be put back after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/curves/MaterialsCell.h"
#include "core/curves/tests/TestHostMaterial.h"
#include "testing/host/BlockBytes.h"

namespace {

using V3 = Vec3<double>;

// Imported entries are made as the test host's materials while a test runs.
class MaterialsCellTest : public ::testing::Test {
protected:
    // The setter returns the factory it replaces; keeping that value lets TearDown restore it,
    // even after a test has set the factory to null itself.
    void SetUp() override { m_previous = MaterialsCell::SetMaterialFactory(&TestHostMaterial::Make); }
    void TearDown() override { MaterialsCell::SetMaterialFactory(m_previous); }

    // A null name adds an absent entry, while "" adds a real material with an empty name. The
    // assertion leaves only this helper when it fails, so the calling test goes on.
    static void Add(MaterialsCell& cell, const char* name, const V3& colour = V3(0.5, 0.5, 0.5))
    {
        ASSERT_TRUE(cell.m_cont.Move(name ? TestHostMaterial::Make(name, colour) : nullptr, 1));
    }
    static std::vector<unsigned char> ExportOf(const Cell& cell)
    {
        MemBlock block;
        MemBlockWriter writer(block);
        EXPECT_TRUE(cell.Export(writer, false));
        return BlockBytes(block);
    }
    static bool ImportFrom(Cell& cell, const std::vector<unsigned char>& bytes)
    {
        MemBlock block;
        FillBlock(block, bytes);
        MemBlockReader reader(block);
        return cell.Import(reader, 0, nullptr);
    }
    // At is asked before Name because Name gives "" for an absent entry, which would look the same
    // as a material named "".
    static std::vector<std::string> Names(const MaterialsCell& cell)
    {
        std::vector<std::string> out;
        for (int i = 0; i < cell.Count(); ++i) out.push_back(cell.At(i) ? cell.Name(i) : "<absent>");
        return out;
    }

    MaterialsCell::MaterialFactory m_previous = nullptr;
};

TEST_F(MaterialsCellTest, KeysAndRegistration)
{
    EXPECT_EQ(MaterialsCell::kShortKey, 0xf4112ff31a30d704ULL);
    EXPECT_EQ(MaterialsCell::kBaseShortKey, ContCell::kShortKey);
    EXPECT_STREQ(MaterialsCell::kFullKey, "MaterialsCell");
    MaterialsCell cell;
    EXPECT_TRUE(cell.IsStringCell());
    EXPECT_FALSE(cell.IsDASTR());
    EXPECT_EQ(cell.Count(), 0);
}

// The middle entry is absent: it streams as a zero presence byte, reads back absent, and every
// reader of the list passes over it.
TEST_F(MaterialsCellTest, AbsentMiddleEntryRoundTripsByteForByte)
{
    MaterialsCell cell;
    Add(cell, "Wood", V3(1, 0, 0));
    Add(cell, nullptr);
    Add(cell, "Ash", V3(0, 1, 0));
    const std::vector<unsigned char> bytes = ExportOf(cell);

    // The count 3 comes first as four little-endian bytes, then the presence byte 01 of the first
    // entry. The later "00 01" is the absent middle entry, which has no body, followed by the
    // presence byte of the third.
    std::vector<unsigned char> expected = HexBytes("03 00 00 00 01");
    for (const std::vector<unsigned char>& part :
         {ExportOf(BMaterial("Wood", V3(1, 0, 0))), HexBytes("00 01"), ExportOf(BMaterial("Ash", V3(0, 1, 0)))})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(bytes, expected);

    MaterialsCell back;
    ASSERT_TRUE(ImportFrom(back, bytes));
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.At(1), nullptr);
    EXPECT_STREQ(back.Name(1), "");
    EXPECT_EQ(back.ItemStringCell(1), nullptr);
    EXPECT_EQ(back.ItemDASTR(0), nullptr);
    EXPECT_STREQ(back.Name(0), "Wood");
    EXPECT_EQ(back.At(2)->colour, V3(0, 1, 0));
    for (int i : {0, 2}) EXPECT_NE(dynamic_cast<const TestHostMaterial*>(back.At(i)), nullptr) << i;
    EXPECT_TRUE(back == cell);
    EXPECT_EQ(ExportOf(back), bytes);

    // An absent entry is not an empty-named material.
    MaterialsCell present;
    Add(present, "Wood", V3(1, 0, 0));
    Add(present, "");
    Add(present, "Ash", V3(0, 1, 0));
    EXPECT_FALSE(present == back);
    EXPECT_EQ(back.FindName(""), -1);
    EXPECT_EQ(present.FindName(""), 1);
    EXPECT_EQ(back.FindName("Ash"), 2);

    back.SortByName();
    EXPECT_EQ(Names(back), (std::vector<std::string>{"<absent>", "Ash", "Wood"}));
}

TEST_F(MaterialsCellTest, EqualityIsOrderAndColourSensitive)
{
    MaterialsCell ab, ba, abOtherColour;
    Add(ab, "A");
    Add(ab, "B");
    Add(ba, "B");
    Add(ba, "A");
    Add(abOtherColour, "A");
    Add(abOtherColour, "B", V3(0, 0, 1));
    EXPECT_FALSE(ab == ba);
    EXPECT_FALSE(ab == abOtherColour);

    MaterialsCell copy;
    copy.Copy(ba);
    EXPECT_TRUE(copy == ba);
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"B", "A"}));
    EXPECT_NE(dynamic_cast<const TestHostMaterial*>(copy.At(0)), nullptr);

    // A list of other items is a different cell even with the same names.
    StringCellContCell names;
    names.m_cont.Move(new StringCell("A"), 1);
    names.m_cont.Move(new StringCell("B"), 1);
    EXPECT_FALSE(ab == names);
}

// Taken through Processing only from its own class (or one derived from it).
TEST_F(MaterialsCellTest, ProcessingByKind)
{
    MaterialsCell cell, other;
    Add(cell, "Old");
    Add(other, "New");
    Add(other, "Newer");
    EXPECT_TRUE(cell.IsProcess(MaterialsCell::kShortKey));
    EXPECT_FALSE(cell.IsProcess(StringCellContCell::kShortKey));
    EXPECT_FALSE(cell.IsProcess(BMaterial::kShortKey));

    StringCellContCell names;
    names.m_cont.Move(new StringCell("Text"), 1);
    EXPECT_FALSE(cell.Processing(names));
    EXPECT_EQ(Names(cell), (std::vector<std::string>{"Old"}));
    // Processing returns false for the accepted cell as well as for the refused one, so only the
    // names tell them apart: the accepted list replaces "Old" and is not appended to it.
    EXPECT_FALSE(cell.Processing(other));
    EXPECT_EQ(Names(cell), (std::vector<std::string>{"New", "Newer"}));
}

TEST_F(MaterialsCellTest, RefusedStreamKeepsTheList)
{
    MaterialsCell two;
    Add(two, "Red", V3(1, 0, 0));
    Add(two, "Blue", V3(0, 0, 1));
    std::vector<unsigned char> good = ExportOf(two);
    std::vector<unsigned char> truncated(good.begin(), good.end() - 3);
    // Four bytes hold just the count, 2, so the reader finds no presence byte for the first entry.
    std::vector<unsigned char> noPresence(good.begin(), good.begin() + 4);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"negative count", HexBytes("FF FF FF FF 01")},
        {"count past the bytes left", HexBytes("05 00 00 00 00 00 00 00")},
        {"truncated entry", truncated},
        {"missing presence byte", noPresence},
        {"short count", HexBytes("01 00")},
    };
    for (const Case& c : cases) {
        MaterialsCell cell;
        // The cell starts with one material and one absent entry, so a failed import that cleared
        // or partly overwrote the list would show in the count, name, colour or null entry.
        Add(cell, "Kept", V3(0.25, 0.5, 0.75));
        Add(cell, nullptr);
        EXPECT_FALSE(ImportFrom(cell, c.bytes)) << c.what;
        ASSERT_EQ(cell.Count(), 2) << c.what;
        EXPECT_STREQ(cell.Name(0), "Kept") << c.what;
        EXPECT_EQ(cell.At(0)->colour, V3(0.25, 0.5, 0.75)) << c.what;
        EXPECT_EQ(cell.At(1), nullptr) << c.what;
    }
    // Without a host factory the entries are plain materials.
    MaterialsCell::SetMaterialFactory(nullptr);
    MaterialsCell plain;
    ASSERT_TRUE(ImportFrom(plain, good));
    EXPECT_TRUE(plain == two);
    EXPECT_EQ(dynamic_cast<const TestHostMaterial*>(plain.At(0)), nullptr);
}

TEST_F(MaterialsCellTest, SortByName)
{
    MaterialsCell cell;
    const char* names[] = {"b", "B", nullptr, "A", "", "\xC3\xA9", nullptr, "Ab"};
    for (const char* name : names) Add(cell, name);
    cell.SortByName();
    // Absent entries come before the empty name. "B" precedes "b" although it was added later, and
    // the name starting with byte C3 comes last, which a comparison of signed chars would not
    // give.
    EXPECT_EQ(Names(cell), (std::vector<std::string>{"<absent>", "<absent>", "", "A", "Ab", "B", "b", "\xC3\xA9"}));
    // Absent entries count towards the index: two absent, "", "A" and "Ab" fill 0 to 4, so "B" is
    // at 5.
    EXPECT_EQ(cell.FindName("B"), 5);
    EXPECT_EQ(cell.FindName("missing"), -1);
}

}  // namespace
