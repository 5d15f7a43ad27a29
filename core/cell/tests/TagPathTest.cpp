#include <string>

#include "core/cell/tests/StreamFixtures.h"

namespace {

TEST(TagPath, SetStringPathText)
{
    TagPath p;
    p.SetStringPath("Opt", 0xb6b7589b51233f08ull, "SnapData", 0x42620945e1f9e88cull, "Mode", 0x5f7c59f8495a8726ull,
                    nullptr, 0, nullptr, 0);
    EXPECT_STREQ(p.m_text.Text(), "Opt(b6b7589b51233f08)->SnapData(42620945e1f9e88c)->Mode(5f7c59f8495a8726)");
    p.SetStringPath("PipeObj", 0xf8bb1ef28d616edfull, "Pipe", 0xeae7c006f5427cdull, "ShapeType", 0x40cb0a76b303ba1full);
    EXPECT_STREQ(p.m_text.Text(), "PipeObj(f8bb1ef28d616edf)->Pipe(eae7c006f5427cd)->ShapeType(40cb0a76b303ba1f)");
    // A null first name still prints its key; a null later name skips its own pair only.
    p.SetStringPath(nullptr, 0, nullptr, 5, "B", 0x1f);
    EXPECT_STREQ(p.m_text.Text(), "(0)->B(1f)");
    p.SetStringPath("K", ~0ull, "L", 1ull << 63);
    EXPECT_STREQ(p.m_text.Text(), "K(ffffffffffffffff)->L(8000000000000000)");

    // A text longer than one piece of the builder, set over a longer one: every character kept.
    const std::string a(300, 'a'), b(250, 'b'), c(5, 'c');
    p.SetStringPath(a.c_str(), 1, b.c_str(), 2, c.c_str(), 3, b.c_str(), 4, a.c_str(), 5);
    EXPECT_EQ(std::string(p.m_text.Text()), a + "(1)->" + b + "(2)->" + c + "(3)->" + b + "(4)->" + a + "(5)");
    p.SetStringPath(c.c_str(), 0xa);
    EXPECT_STREQ(p.m_text.Text(), "ccccc(a)");
    EXPECT_EQ(p.m_text.Length(), 8);
}

TEST(TagPath, EqualityComparesItemsAndNamesNotTexts)
{
    TagPath a, b;
    a.AddItem(HCell::kShortKey, 2, IntCell::kShortKey, "X");
    b.AddItem(StdHCell::kShortKey, 2, IntCell::kShortKey, "Y");
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(b == a);
    a.m_text.SetString("one");
    b.m_text.SetString("two");
    EXPECT_TRUE(a == b);
    a.m_name = "Width";
    EXPECT_FALSE(a == b);
    b.m_name = "Width";
    EXPECT_TRUE(a == b);
    b[0]->m_index.m_value = 3;
    EXPECT_FALSE(a == b);
    b[0]->m_index.m_value = 2;
    b[0]->m_owner_key = IntCell::kShortKey;  // unrelated classes
    EXPECT_FALSE(a == b);

    TagPath copy(a);
    EXPECT_TRUE(copy == a);
    EXPECT_NE(copy[0], a[0]);
    EXPECT_STREQ(copy.m_text.Text(), "one");
}

TEST(TagPath, StreamFormKeepsKeysAndIndicesButNotNames)
{
    TagPath p;
    p.AddItem(TestParent::kShortKey, TestParent::kChild, StdHCell::kShortKey, "Child");
    p.AddItem(StdHCell::kShortKey, StdHCell::kName, StringCell::kShortKey, "Name");
    p.m_name = "Name";
    p.SetStringPath("TestParent", TestParent::kShortKey, "Child", StdHCell::kShortKey, "Name", StringCell::kShortKey);
    TagPathCell cell;
    cell.Ini(p);
    const std::vector<unsigned char> bytes = ExportBytes(cell);
    std::vector<unsigned char> expect;
    PutText(expect, p.m_text.Text());
    PutLE(expect, int32_t(2));
    for (int i = 0; i < 2; ++i) {
        expect.push_back(1);
        PutLE(expect, p[i]->m_owner_key);
        PutLE(expect, int32_t(p[i]->m_index.m_value));
        PutLE(expect, p[i]->m_value_key);
    }
    EXPECT_EQ(HexOf(bytes), HexOf(expect));

    TagPath back;
    back.m_by_name = true;
    back.m_name = "Kept";
    back.AddItem(1, 1, 1, "old");
    MemBlock block;
    FillBlock(block, bytes);
    MemBlockReader reader(block);
    ASSERT_TRUE(back.Import(reader));
    ASSERT_EQ(back.Count(), 2);
    EXPECT_STREQ(back.m_text.Text(), p.m_text.Text());
    EXPECT_STREQ(back[1]->m_name, "");
    EXPECT_EQ(back[1]->m_value_key, StringCell::kShortKey);
    EXPECT_TRUE(back.m_by_name);
    EXPECT_STREQ(back.m_name, "Kept");

    // Read back, the path resolves by position as before, while by name it stops at the root.
    TestParent root;
    back.m_by_name = false;
    SSlave<HCell> cellOut;
    Index index;
    ASSERT_TRUE(root.EvalTagPath(cellOut, index, back, -1));
    EXPECT_EQ(cellOut.Obj(), &root.Child());
    EXPECT_EQ(index.m_value, StdHCell::kName);
    ASSERT_TRUE(root.EvalTagPath(cellOut, index, back, 5.2036));
    EXPECT_EQ(cellOut.Obj(), &root);
    EXPECT_EQ(index.m_value, -1);

    TagPathCell other;
    MemBlockReader r2(block);
    ASSERT_TRUE(other.Import(r2, 0.0, nullptr));
    EXPECT_FALSE(other == cell);  // item names differ, so the paths differ
    other.Processing(cell);
    EXPECT_TRUE(other == cell);
}

class EvalTest : public ::testing::Test {
protected:
    TestParent root;
    SSlave<HCell> out;
    Index index{77};

    bool Eval(const TagPath& p, double version) { return root.EvalTagPath(out, index, p, version); }
    static TagPath ByName(std::initializer_list<const char*> names, unsigned long long owner = TestParent::kShortKey)
    {
        TagPath p;
        p.m_by_name = true;
        for (const char* n : names) {
            p.AddItem(owner, -1, 0, n);
            owner = 0;
        }
        return p;
    }
};

TEST_F(EvalTest, IndexMode)
{
    TagPath one;
    one.AddItem(TestParent::kShortKey, TestParent::kMode, IntCell::kShortKey, "Mode");
    ASSERT_TRUE(Eval(one, -1));
    EXPECT_EQ(out.Obj(), &root);
    EXPECT_EQ(index.m_value, TestParent::kMode);

    // An index of -1 followed by more items ends the walk where it is.
    TagPath early;
    early.AddItem(TestParent::kShortKey, -1, 0, "");
    early.AddItem(StdHCell::kShortKey, 3, 0, "");
    ASSERT_TRUE(Eval(early, -1));
    EXPECT_EQ(out.Obj(), &root);
    EXPECT_EQ(index.m_value, -1);

    // A root that derives from the first owner is accepted; an unrelated one is not.
    TagPath std1;
    std1.AddItem(StdHCell::kShortKey, StdHCell::kCount, IntCell::kShortKey, "Count");
    TestDerivedStd derived;
    Index i2;
    EXPECT_TRUE(derived.EvalTagPath(out, i2, std1, -1));
    index.m_value = 77;
    out = static_cast<const HCell*>(nullptr);
    EXPECT_FALSE(Eval(std1, -1));
    EXPECT_EQ(index.m_value, 77);
    EXPECT_EQ(out.Obj(), nullptr);

    // Passing through a tag whose value is of the wrong class, or an index out of range, fails.
    TagPath wrong;
    wrong.AddItem(TestParent::kShortKey, TestParent::kMode, 0, "");
    wrong.AddItem(StdHCell::kShortKey, 0, 0, "");
    EXPECT_FALSE(Eval(wrong, -1));
    TagPath far;
    far.AddItem(TestParent::kShortKey, 9, 0, "");
    EXPECT_FALSE(Eval(far, -1));
    EXPECT_FALSE(Eval(TagPath(), -1));
    EXPECT_EQ(index.m_value, 77);
}

TEST_F(EvalTest, NameModeWithParentSteps)
{
    ASSERT_TRUE(Eval(ByName({"Child", "Name"}), -1));
    EXPECT_EQ(out.Obj(), &root.Child());
    EXPECT_EQ(index.m_value, StdHCell::kName);

    // From the child, "PARENT" crosses the tag to the cell that owns it.
    TagPath up = ByName({"PARENT", "Mode"}, StdHCell::kShortKey);
    SSlave<HCell> o2;
    Index i2;
    ASSERT_TRUE(root.Child().EvalTagPath(o2, i2, up, -1));
    EXPECT_EQ(o2.Obj(), &root);
    EXPECT_EQ(i2.m_value, TestParent::kMode);
    TagPath upOnly = ByName({"PARENT"}, StdHCell::kShortKey);
    ASSERT_TRUE(root.Child().EvalTagPath(o2, i2, upOnly, -1));
    EXPECT_EQ(o2.Obj(), &root);
    EXPECT_EQ(i2.m_value, -1);
    EXPECT_FALSE(Eval(ByName({"PARENT"}), -1));  // the root has no parent

    EXPECT_FALSE(Eval(ByName({"Nothing"}), -1));
    EXPECT_FALSE(Eval(ByName({"Mode", "Count"}), -1));  // an integer is no cell to walk into
    EXPECT_EQ(index.m_value, StdHCell::kName);
}

TEST_F(EvalTest, LegacyTagsChosenOnlyAtTheirExactVersion)
{
    // "Mode" is both a current tag and a legacy tag (last carried at 5.2036, now the child's Count).
    const TagPath mode = ByName({"Mode"});
    ASSERT_TRUE(Eval(mode, 5.2036));
    EXPECT_EQ(out.Obj(), &root.Child());
    EXPECT_EQ(index.m_value, StdHCell::kCount);
    ASSERT_TRUE(Eval(mode, 5.2));
    EXPECT_EQ(out.Obj(), &root);
    EXPECT_EQ(index.m_value, TestParent::kMode);
    ASSERT_TRUE(Eval(mode, -1));
    EXPECT_EQ(out.Obj(), &root);

    // A chain of renames: VeryOldName (5.2035) -> OldName (5.2036) -> Name.
    StdHCell& child = root.Child();
    SSlave<HCell> o2;
    Index i2;
    ASSERT_TRUE(child.EvalTagPath(o2, i2, ByName({"VeryOldName"}, StdHCell::kShortKey), 5.2035));
    EXPECT_EQ(o2.Obj(), &child);
    EXPECT_EQ(i2.m_value, StdHCell::kName);
    // Only a legacy tag of the name exists, so it is taken at any older version it covers.
    ASSERT_TRUE(child.EvalTagPath(o2, i2, ByName({"Mode"}, StdHCell::kShortKey), 5.0));
    EXPECT_EQ(o2.Obj(), &root);
    EXPECT_EQ(i2.m_value, TestParent::kMode);
    EXPECT_FALSE(child.EvalTagPath(o2, i2, ByName({"OldName"}, StdHCell::kShortKey), 5.3));
}

}  // namespace
