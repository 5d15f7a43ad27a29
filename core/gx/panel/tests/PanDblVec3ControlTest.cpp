/*
 * Checks the panel rows that edit vectors of two, three or four numbers, through a tag, an element
 * of a list or a carrier cell. Each row is bound to a KindOwner or another root cell, by a live
 * panel or by IniExTag and IniTags directly; the test then writes with ValueToDataDirt and looks
 * at the cell behind it. Binding must come first: a three-vector row with no data gives zeros and
 * drops what is written. A list row also needs an integer row just before it in its panel, and
 * IndexedPanel builds that pair.
 */
#include "core/cell/stream/CellStream.h"
#include "core/gx/panel/tests/PanKindCells.h"
#include "testing/host/BlockBytes.h"

namespace {
// A panel of an index row on "Int" (range [0, 10]) followed by a vector row on the list tag.
struct IndexedPanel {
    KindOwner owner;
    TestNumPanel tmpl{1};
    ObjPanel* live = nullptr;

    IndexedPanel(int listTag, bool vec4 = false)
    {
        IntParamCell range;
        range.IniRatio(0, 0, 10);
        // The index row must be added first: it becomes child 0 and the vector row child 1, the
        // position V3 and V4 rely on and the place where the vector row looks for its index.
        tmpl.AddIntControl(KindPath(KindOwner::kInt), range, "Index", ConditionWrapper());
        if (vec4) tmpl.AddDblVec4Control(KindPath(listTag), Cell::kShortKey, "Point", ConditionWrapper());
        else tmpl.AddDblVec3Control(KindPath(listTag), Cell::kShortKey, "Point", ConditionWrapper());
        live = NewKindPanel(owner, tmpl);
    }
    // The cast is unchecked, so V3 may be used only when the panel was built with vec4 false, and
    // V4 only with vec4 true.
    TestDblVec3Control& V3() { return *static_cast<TestDblVec3Control*>(live->ChildAt(1)); }
    TestDblVec4Control& V4() { return *static_cast<TestDblVec4Control*>(live->ChildAt(1)); }
    // Writes through the tag rather than the cell, so that the rows linked to the tag are dirtied
    // by the change.
    void SetIndex(int i) { *owner.TagM(KindOwner::kInt).IntDirt() = i; }
    // Reads the list cell itself, past the row under test. The index is not checked here; this
    // list has elements 0 to 2.
    const Vec3<double>& Element(int i) { return owner.ValueM<ContVec3DCell>(KindOwner::kList3).m_cont[i]->Value(); }
};

// Exact comparison is right here: the tests store small whole numbers, which a double holds
// without rounding.
bool Same(const Vec3<double>& a, double x, double y, double z) { return a.x == x && a.y == y && a.z == z; }
bool Same4(const Vec4<double>& a, double x, double y, double z, double w)
{
    return a.x == x && a.y == y && a.z == z && a.w == w;
}
}  // namespace

TEST(PanDblVec3Control, AListElementIsChosenByTheIndexRowBefore)
{
    IndexedPanel p(KindOwner::kList3);
    TestDblVec3Control& v = p.V3();
    EXPECT_TRUE(v.IsIndexed());
    p.SetIndex(1);
    EXPECT_EQ(v.Index(), 1);
    // Element i starts as (i, 10 + i, 20 + i), so index 1 gives (1, 11, 21).
    EXPECT_TRUE(Same(v.ValueFromData(), 1, 11, 21));
    EXPECT_TRUE(v.IsEnabled());
    p.live->Refresh();
    v.ValueToDataDirt(Vec3<double>(7, 8, 9));
    EXPECT_TRUE(Same(p.Element(1), 7, 8, 9));
    EXPECT_TRUE(p.owner.TagM(KindOwner::kList3).IsDirty());

    p.SetIndex(3);  // outside the three elements
    EXPECT_TRUE(Same(v.ValueFromData(), 0, 0, 0));
    // Both refreshes are needed. The list tag is still dirty from the write of (7, 8, 9), and the
    // row from the index change, so without them the next two dirt checks would say nothing about
    // this write.
    p.owner.Refresh();
    p.live->Refresh();
    v.ValueToDataDirt(Vec3<double>(1, 1, 1));
    EXPECT_TRUE(v.IsDirty());  // the control is dirtied in every case
    EXPECT_FALSE(p.owner.TagM(KindOwner::kList3).IsDirty());
    // Element 1 keeps the earlier (7, 8, 9), while 0 and 2 still have their starting values, such
    // as (2, 12, 22) for element 2. The write at index 3 was not turned onto a neighbour.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Same(p.Element(i), i == 1 ? 7 : i, i == 1 ? 8 : 10 + i, i == 1 ? 9 : 20 + i));
    EXPECT_FALSE(v.IsValid());
    EXPECT_FALSE(v.IsEnabled());

    // The vector row hears of a change of the index.
    p.live->Refresh();
    // Makes sure the row starts unmarked, so that the dirt seen next can come only from the index.
    EXPECT_FALSE(v.IsDirty());
    p.SetIndex(2);
    EXPECT_TRUE(v.IsDirty());
    EXPECT_TRUE(Same(v.ValueFromData(), 2, 12, 22));
}

TEST(PanDblVec3Control, WithoutAnIndexRowBeforeItTheIndexIsMinusOne)
{
    // Two ways to have no index: no row at all before the vector, and a row before it that holds a
    // real number instead of an integer.
    for (bool afterReal : {false, true}) {
        KindOwner owner;
        TestNumPanel tmpl(1);
        if (afterReal)
            tmpl.AddDblControl(KindPath(KindOwner::kDbl), e_UnitType_Plain, DblParamCell(), "", ConditionWrapper());
        tmpl.AddDblVec3Control(KindPath(KindOwner::kList3), Cell::kShortKey, "Point", ConditionWrapper());
        ObjPanel* live = NewKindPanel(owner, tmpl);
        TestDblVec3Control& v = *static_cast<TestDblVec3Control*>(live->ChildAt(afterReal ? 1 : 0));
        EXPECT_EQ(v.Index(), -1) << afterReal;
        EXPECT_TRUE(Same(v.ValueFromData(), 0, 0, 0));
        EXPECT_FALSE(v.IsEnabled());
    }
    // A row that belongs to no panel has no neighbours to ask and must answer -1 as well.
    TestDblVec3Control alone;
    EXPECT_EQ(alone.Index(), -1);
}

TEST(PanDblVec3Control, AFourVectorElementKeepsItsW)
{
    IndexedPanel p(KindOwner::kList4);
    p.SetIndex(0);
    EXPECT_TRUE(Same(p.V3().ValueFromData(), 4, 5, 6));
    p.V3().ValueToDataDirt(Vec3<double>(1, 2, 3));
    // The element was (4, 5, 6, 7). The three-vector row replaces x, y and z only, so w is still
    // 7.
    EXPECT_TRUE(Same4(p.owner.ValueM<ContVec4DCell>(KindOwner::kList4).m_cont[0]->Value(), 1, 2, 3, 7));

    // A second panel with its own owner, so the values just written through p do not show up here.
    IndexedPanel q(KindOwner::kList4, true);
    q.SetIndex(0);
    EXPECT_TRUE(Same4(q.V4().ValueFromData(), 4, 5, 6, 7));
    EXPECT_TRUE(q.V4().IsValid());
    q.V4().ValueToDataDirt(Vec4<double>(9, 8, 7, 6));
    EXPECT_TRUE(Same4(q.owner.ValueM<ContVec4DCell>(KindOwner::kList4).m_cont[0]->Value(), 9, 8, 7, 6));
    q.SetIndex(1);
    EXPECT_FALSE(q.V4().IsValid());
    // Validity and enabling part here: without an element at index 1 the row is not valid but
    // stays enabled, whereas the three-vector row at index 3 was neither.
    EXPECT_TRUE(q.V4().IsEnabled());  // the four-vector row keeps the base rule
}

TEST(PanVectorControls, PlainCellsAndRays)
{
    KindOwner owner;
    RayDCell& ray = owner.ValueM<RayDCell>(KindOwner::kRay);
    // Origin and direction differ, so the checks can tell that the row shows and changes the
    // origin and leaves the direction alone.
    ray.ValueM().origin = Vec3<double>(1, 1, 1);
    ray.ValueM().direction = Vec3<double>(0, 0, 1);
    TestDblVec3Control r(1, KindPath(KindOwner::kRay), Cell::kShortKey, "", ConditionWrapper());
    r.IniExTag(owner, owner.TagM(KindOwner::kRay));
    EXPECT_TRUE(Same(r.ValueFromData(), 1, 1, 1));
    r.ValueToDataDirt(Vec3<double>(5, 6, 7));
    EXPECT_TRUE(Same(ray.Value().origin, 5, 6, 7));
    EXPECT_TRUE(Same(ray.Value().direction, 0, 0, 1));
    EXPECT_FALSE(r.IsIndexed());

    TestDblVec3Control v(1, KindPath(KindOwner::kVec3), Cell::kShortKey, "", ConditionWrapper());
    v.IniExTag(owner, owner.TagM(KindOwner::kVec3));
    EXPECT_EQ(LinksTo(owner.TagM(KindOwner::kVec3), &v), 1);
    // Clears the tag's dirt, so that the mark checked below comes from the write.
    owner.Refresh();
    v.ValueToDataDirt(Vec3<double>(3, 2, 1));
    EXPECT_TRUE(Same(owner.ValueM<Vec3DCell>(KindOwner::kVec3).Value(), 3, 2, 1));
    EXPECT_TRUE(owner.TagM(KindOwner::kVec3).IsDirty());
    TestDblVec3Control taker;
    taker.CopyTagsLinks(v);  // owner and tag taken over, no links entry
    EXPECT_EQ(taker.DataTagP(), &owner.TagM(KindOwner::kVec3));
    EXPECT_EQ(taker.DataOwnerP(), &owner);
    EXPECT_EQ(LinksTo(owner.TagM(KindOwner::kVec3), &taker), 0);
    EXPECT_TRUE(Same(taker.ValueFromData(), 3, 2, 1));
    v.ReleaseTags();
    EXPECT_EQ(LinksTo(owner.TagM(KindOwner::kVec3), &v), 0);
    EXPECT_TRUE(Same(v.ValueFromData(), 0, 0, 0));

    TestIntVec2Control i2(1, KindPath(KindOwner::kVec2), Cell::kShortKey, "", ConditionWrapper());
    i2.IniExTag(owner, owner.TagM(KindOwner::kVec2));
    EXPECT_EQ(i2.ValueFromData().x, 1);
    EXPECT_EQ(i2.ValueFromData().y, 2);
    i2.ValueToDataDirt(Vec2<int>(-4, 9));
    EXPECT_EQ(owner.ValueM<Vec2ICell>(KindOwner::kVec2).Value().x, -4);
    EXPECT_EQ(owner.ValueM<Vec2ICell>(KindOwner::kVec2).Value().y, 9);

    TestIntVec2Control wrong(1, KindPath(KindOwner::kDbl), Cell::kShortKey, "", ConditionWrapper());
    wrong.IniExTag(owner, owner.TagM(KindOwner::kDbl));
    // Neither 0 nor 1, so a stray read or write through the two-vector row would show.
    owner.ValueM<DblCell>(KindOwner::kDbl).ValueM() = 2.5;
    EXPECT_EQ(wrong.ValueFromData().x, 0);
    EXPECT_EQ(wrong.ValueFromData().y, 0);
    wrong.ValueToDataDirt(Vec2<int>(1, 1));
    EXPECT_EQ(owner.ValueM<DblCell>(KindOwner::kDbl).Value(), 2.5);
    // Validity asks only whether a cell is there, not whether its class suits the row; that is why
    // reading gives zeros although the row is valid.
    EXPECT_TRUE(wrong.IsValid());  // it holds a cell

    TestIntVec2Control unbound;
    EXPECT_FALSE(unbound.IsValid());
    EXPECT_FALSE(unbound.IsEnabled());
}

TEST(PanVectorControls, ACarrierOfTheVectorClassReachesTheOwner)
{
    // The three rows share a path and differ only in the carrier key. They are declared outside
    // the block so that they outlive the owner and can be questioned after it is destroyed.
    TestDblVec3Control c(1, KindPath(KindOwner::kPoint), Vec3DIoCell::kShortKey, "", ConditionWrapper());
    TestDblVec3Control wrongKey(1, KindPath(KindOwner::kPoint), IntCell::kShortKey, "", ConditionWrapper());
    TestDblVec3Control unknownKey(1, KindPath(KindOwner::kPoint), 0x1234, "", ConditionWrapper());
    {
        KindOwner owner;
        Vec3DIoCell& point = *static_cast<Vec3DIoCell*>(owner.TagM(KindOwner::kPoint).Value());
        point.Ini(Vec3<double>(1, 2, 3));
        for (TestDblVec3Control* v : {&c, &wrongKey, &unknownKey}) v->IniExTag(owner, owner.TagM(KindOwner::kPoint));
        // With a matching carrier key the data owner is the cell inside the tag, not the KindOwner
        // passed to IniExTag.
        EXPECT_EQ(c.DataOwnerP(), &point);  // the tag's own cell
        EXPECT_TRUE(Same(c.ValueFromData(), 1, 2, 3));
        c.ValueToDataDirt(Vec3<double>(4, 5, 6));
        EXPECT_TRUE(Same(point.Vec(), 4, 5, 6));

        // Keys of other classes read zeros and write nothing.
        for (TestDblVec3Control* v : {&wrongKey, &unknownKey}) {
            EXPECT_TRUE(Same(v->ValueFromData(), 0, 0, 0));
            v->ValueToDataDirt(Vec3<double>(9, 9, 9));
            EXPECT_TRUE(Same(point.Vec(), 4, 5, 6));
        }
    }
    // The owner is gone.
    EXPECT_EQ(c.DataOwnerP(), nullptr);
    EXPECT_TRUE(Same(c.ValueFromData(), 0, 0, 0));
    // The cell is destroyed by now, so this write has to end at the null data owner.
    c.ValueToDataDirt(Vec3<double>(1, 1, 1));
    EXPECT_FALSE(c.IsValid());

    // The two- and four-component rows take carriers of their own classes.
    KindOwner owner;
    TestDblVec4Control v4(1, KindPath(KindOwner::kVec4), Vec4DCell::kShortKey, "", ConditionWrapper());
    HCell holder;
    v4.IniExTag(holder, owner.TagM(KindOwner::kVec4));
    // The empty value of a four-vector row has w at 1, unlike the plain zeros of the three-vector
    // row.
    EXPECT_TRUE(Same4(v4.ValueFromData(), 0, 0, 0, 1));  // a plain owner gives the carrier nothing
    TestIntVec2Control v2(1, KindPath(KindOwner::kVec2), Vec3DIoCell::kShortKey, "", ConditionWrapper());
    v2.IniExTag(owner, owner.TagM(KindOwner::kVec2));
    EXPECT_EQ(v2.ValueFromData().x, 0);  // a three-vector carrier is no two-vector one
}

TEST(PanVectorControls, StreamLimitsAndCarrierKey)
{
    TestIntVec2Control i2(1, TagPath(), Vec3DIoCell::kShortKey, "", ConditionWrapper());
    MemBlock block;
    {
        MemBlockWriter w(block);
        ASSERT_TRUE(i2.Export(w, true));
    }
    std::vector<unsigned char> bytes = BlockBytes(block);
    ASSERT_EQ(bytes.size(), 20u);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 12),
              HexBytes("00 00 00 80 ff ff ff 7f 00 00 00 00"));
    TestIntVec2Control back;
    MemBlockReader r(block);
    ASSERT_TRUE(back.Import(r, kCellProductVersion, nullptr));
    EXPECT_EQ(back.CarrierKey(), Vec3DIoCell::kShortKey);
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest int cannot
    // be spelled as one negated int literal.
    EXPECT_EQ(back.Minimum(), -2147483647 - 1);

    TestDblVec4Control d4;
    MemBlock b4;
    {
        MemBlockWriter w(b4);
        ASSERT_TRUE(d4.Export(w, true));
    }
    EXPECT_EQ(BlockBytes(b4).size(), 32u);
    EXPECT_EQ(d4.Step(), 1.0);
    // This is the largest finite double, so a row made without limits bars no finite value from
    // above.
    EXPECT_EQ(d4.Maximum(), 1.7976931348623157e308);
    EXPECT_FALSE(d4.HasCarrier());
    TestDblVec3Control copy;
    TestDblVec3Control from(1, TagPath(), Vec3DIoCell::kShortKey, "", ConditionWrapper());
    copy.Copy(from);
    EXPECT_EQ(copy.CarrierKey(), Vec3DIoCell::kShortKey);
}

TEST(PanDblVec3Control, WithACarrierAPathToTheRootItselfMakesTheRootTheOwner)
{
    Vec3DIoCell root;
    root.Ini(Vec3<double>(1, 2, 3));
    TagPath self;
    // The single item names the root's own class with tag -1, so the path steps into no tag. The
    // row therefore has a data owner but a null data tag, and is valid all the same.
    self.AddItem(Vec3DIoCell::kShortKey, -1, 0, "");
    TestDblVec3Control c(1, self, Vec3DIoCell::kShortKey, "", ConditionWrapper());
    c.IniTags(root);
    EXPECT_EQ(c.DataOwnerP(), &root);
    EXPECT_EQ(c.DataTagP(), nullptr);
    EXPECT_TRUE(c.IsValid());
    EXPECT_TRUE(Same(c.ValueFromData(), 1, 2, 3));
    c.ValueToDataDirt(Vec3<double>(0, 5, 0));
    EXPECT_TRUE(Same(root.Vec(), 0, 5, 0));

    // Without a carrier the same path binds nothing.
    TestDblVec3Control plain(1, self, Cell::kShortKey, "", ConditionWrapper());
    plain.IniTags(root);
    EXPECT_EQ(plain.DataOwnerP(), nullptr);
    EXPECT_FALSE(plain.IsValid());
}
