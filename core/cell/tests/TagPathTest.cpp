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

TEST(TagPath, LongPathsCopyCompareAndStreamEveryStep)
{
    TagPath p;
    p.m_by_name = true;
    p.m_name = "Leaf";
    p.m_text.SetString("long");
    for (int i = 0; i < 9; ++i) p.AddItem(0x1000u + i, 3 * i - 1, 0x2000u + i, "s");
    ASSERT_EQ(p.Count(), 9);
    for (int i = 0; i < 9; ++i) {
        ASSERT_NE(p[i], nullptr);
        EXPECT_EQ(p[i]->m_owner_key, 0x1000u + i);
        EXPECT_EQ(p[i]->m_index.m_value, 3 * i - 1);
        EXPECT_EQ(p[i]->m_value_key, 0x2000u + i);
    }

    // The constructor and assignment take the flag; Copy keeps the target's.
    TagPath built(p);
    TagPath assigned;
    assigned = p;
    TagPath copied;
    copied.AddItem(1, 1, 1, "old");
    copied.Copy(p);
    for (const TagPath* c : {&built, &assigned, &copied}) {
        EXPECT_TRUE(*c == p);
        ASSERT_EQ(c->Count(), 9);
        EXPECT_NE((*c)[8], p[8]);
        EXPECT_EQ((*c)[8]->m_index.m_value, 23);
        EXPECT_STREQ(c->m_name, "Leaf");
        EXPECT_STREQ(c->m_text.Text(), "long");
    }
    EXPECT_TRUE(built.m_by_name);
    EXPECT_TRUE(assigned.m_by_name);
    EXPECT_FALSE(copied.m_by_name);

    // A step changed, dropped or added again: only the copy changes.
    built[8]->m_index.m_value = 24;
    EXPECT_FALSE(built == p);
    built.DeleteLast();
    EXPECT_FALSE(built == p);
    built.AddItem(0x1008, 23, 0x2008, "t");
    EXPECT_TRUE(built == p);
    EXPECT_EQ(p[8]->m_index.m_value, 23);
    assigned.Reset();
    EXPECT_EQ(assigned.Count(), 0);
    EXPECT_STREQ(assigned.m_text.Text(), "long");

    TagPathCell cell;
    cell.Ini(p);
    std::vector<unsigned char> expect;
    PutText(expect, "long");
    PutLE(expect, int32_t(9));
    for (int i = 0; i < 9; ++i) {
        expect.push_back(1);
        PutLE(expect, uint64_t(0x1000u + i));
        PutLE(expect, int32_t(3 * i - 1));
        PutLE(expect, uint64_t(0x2000u + i));
    }
    const std::vector<unsigned char> bytes = ExportBytes(cell);
    EXPECT_EQ(HexOf(bytes), HexOf(expect));
    MemBlock block;
    FillBlock(block, bytes);
    MemBlockReader reader(block);
    TagPath back;
    back.m_name = "Leaf";
    back.AddItem(5, 5, 5, "old");
    ASSERT_TRUE(back.Import(reader));
    EXPECT_TRUE(back == p);
    EXPECT_STREQ(back[8]->m_name, "");
}

TEST(TagPath, AbsentStepsStreamAsAbsentAndAFailedReadKeepsWhatItRead)
{
    std::vector<unsigned char> bytes;
    PutText(bytes, "t");
    PutLE(bytes, int32_t(3));
    bytes.push_back(1);
    PutLE(bytes, uint64_t(5));
    PutLE(bytes, int32_t(6));
    PutLE(bytes, uint64_t(7));
    bytes.push_back(0);
    bytes.push_back(1);
    PutLE(bytes, uint64_t(8));
    PutLE(bytes, int32_t(9));
    PutLE(bytes, uint64_t(10));
    const auto import = [](TagPath& p, const std::vector<unsigned char>& b) {
        MemBlock block;
        FillBlock(block, b);
        MemBlockReader reader(block);
        return p.Import(reader);
    };

    TagPath p;
    ASSERT_TRUE(import(p, bytes));
    ASSERT_EQ(p.Count(), 3);
    ASSERT_NE(p[0], nullptr);
    EXPECT_EQ(p[1], nullptr);
    ASSERT_NE(p[2], nullptr);
    EXPECT_EQ(p[0]->m_value_key, 7u);
    EXPECT_EQ(p[2]->m_owner_key, 8u);
    EXPECT_EQ(p[2]->m_index.m_value, 9);
    TagPathCell cell;
    cell.Ini(p);
    EXPECT_EQ(HexOf(ExportBytes(cell)), HexOf(bytes));

    // An absent step equals only an absent one.
    TagPath same(p), present(p);
    EXPECT_TRUE(same == p);
    present.DeleteLast();
    present.DeleteLast();
    present.AddItem(0, -1, 0, "");
    present.AddItem(8, 9, 10, "");
    EXPECT_FALSE(present == p);
    EXPECT_FALSE(p == present);
    SSlave<HCell> out;
    Index index;
    TestParent root;
    EXPECT_FALSE(root.EvalTagPath(out, index, p, -1));

    // Cut after the last step's owner key: the steps read so far stay, the last one half read.
    std::vector<unsigned char> cut(bytes.begin(), bytes.end() - 12);
    ASSERT_FALSE(import(p, cut));
    ASSERT_EQ(p.Count(), 3);
    EXPECT_EQ(p[1], nullptr);
    EXPECT_EQ(p[2]->m_owner_key, 8u);
    EXPECT_EQ(p[2]->m_index.m_value, -1);
    EXPECT_EQ(p[2]->m_value_key, 0u);

    // A count beyond the bytes, or a negative one, leaves no step; no text leaves the steps.
    for (int32_t n : {1000, -1}) {
        std::vector<unsigned char> bad;
        PutText(bad, "t");
        PutLE(bad, n);
        TagPath q(p);
        EXPECT_FALSE(import(q, bad)) << n;
        EXPECT_EQ(q.Count(), 0) << n;
    }
    TagPath kept(p);
    EXPECT_FALSE(import(kept, {}));
    EXPECT_EQ(kept.Count(), 3);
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
