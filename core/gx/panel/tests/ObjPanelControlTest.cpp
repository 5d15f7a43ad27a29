#include "core/cell/stream/CellStream.h"
#include "core/gx/panel/tests/PanelTestCells.h"
#include "testing/host/BlockBytes.h"

namespace {
TestValueControl* NewRow(const char* label = "Row")
{
    return new TestValueControl(1, TagPath(), label, ConditionWrapper());
}
}  // namespace

TEST(ObjPanelBTagConnector, SetListsEveryBoundControlAndReleaseRemovesOnlyItsOwn)
{
    TestPanelOwner owner;
    Tag& width = owner.TagM(TestPanelOwner::kWidth);
    ASSERT_EQ(width.Links(), nullptr);
    SObject<TestValueControl> a(NewRow()), b(NewRow()), c(NewRow());
    a->IniExTag(owner, width);
    ASSERT_NE(width.Links(), nullptr);  // created by the first binding
    b->IniExTag(owner, width);
    c->IniExTag(owner, width);
    ASSERT_EQ(width.LinkCount(), 3);

    a->ReleaseTags();  // the last entry takes the released one's place
    ASSERT_EQ(width.LinkCount(), 2);
    EXPECT_EQ(width.Links()->Target(0), c.Obj());
    EXPECT_EQ(width.Links()->Target(1), b.Obj());
    EXPECT_FALSE(a->ConnectorC().IsBound());
    a->ReleaseTags();  // unbound: nothing
    EXPECT_EQ(width.LinkCount(), 2);

    // A cell that went away without releasing leaves a dead entry, dropped at the next binding.
    c.ResetObj();
    EXPECT_EQ(width.LinkCount(), 1);  // a control's destructor releases
    {
        HCell temp;
        width.LinksM().Add(temp);
    }
    EXPECT_EQ(width.LinkCount(), 2);
    a->IniExTag(owner, width);
    EXPECT_EQ(width.LinkCount(), 2);
    EXPECT_EQ(LinksTo(width, a.Obj()), 1);
    EXPECT_EQ(LinksTo(width, b.Obj()), 1);

    // Binding elsewhere leaves the first tag's list.
    a->IniExTag(owner, owner.TagM(TestPanelOwner::kCount));
    EXPECT_EQ(LinksTo(width, a.Obj()), 0);
    EXPECT_EQ(LinksTo(owner.TagM(TestPanelOwner::kCount), a.Obj()), 1);
}

TEST(ObjPanelBTagConnector, ConnectSynapserAppendsToTheBoundTagOnly)
{
    TestPanelOwner owner;
    Tag& count = owner.TagM(TestPanelOwner::kCount);
    HCell host, listener;
    SSlave<Cell> handle;
    handle = static_cast<const Cell*>(&listener);
    ObjPanelBTagConnector c(host);
    EXPECT_FALSE(c.ConnectSynapser(handle));
    c.Set(count);
    {
        HCell gone;
        count.LinksM().Add(gone);
    }
    ASSERT_EQ(count.LinkCount(), 2);
    EXPECT_TRUE(c.ConnectSynapser(handle));  // the dead entry is dropped first
    ASSERT_EQ(count.LinkCount(), 2);
    EXPECT_EQ(count.Links()->Target(0), &host);
    EXPECT_EQ(count.Links()->Target(1), &listener);
    c.Release();
    EXPECT_EQ(LinksTo(count, &listener), 1);
}

TEST(ObjPanelBTagConnector, DataAndEmptinessFollowTheEffectiveTag)
{
    TestPanelOwner owner;
    BTag* ref = owner.TagAt(TestPanelOwner::kRef);
    ASSERT_TRUE(ref->IsExTag());
    HCell host;
    ObjPanelBTagConnector c(host);
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_FALSE(c.IsData());

    c.Set(*ref);  // an ExTag with no target
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_FALSE(c.IsData());

    c.Set(owner.TagM(TestPanelOwner::kNothing));  // a plain tag without a cell
    EXPECT_FALSE(c.IsEmpty());
    EXPECT_FALSE(c.IsData());

    static_cast<ExTag*>(ref)->SetTag(owner.TagM(TestPanelOwner::kAngle));
    c.Set(*ref);  // through the ExTag to the angle
    EXPECT_FALSE(c.IsEmpty());
    EXPECT_TRUE(c.IsData());
    EXPECT_EQ(c.ValueP(), owner.TagM(TestPanelOwner::kAngle).Value());
    EXPECT_TRUE(c.IsInherited<DblCell>());
    EXPECT_TRUE(c.IsType<AngleCell>());

    c.Set(owner.TagM(TestPanelOwner::kWidth));  // a DblCell
    EXPECT_FALSE(c.IsType<AngleCell>());
    EXPECT_TRUE(c.IsInherited<DblCell>());
    EXPECT_FALSE(c.IsInherited<IntCell>());
    EXPECT_EQ(c.GetDirt<IntCell>(), nullptr);
}

TEST(ObjPanelBTagConnector, GetDirtDirtiesTheTagTheOwnerAndTheOtherBoundControls)
{
    TestPanelOwner owner;
    Tag& width = owner.TagM(TestPanelOwner::kWidth);
    SObject<TestValueControl> a(NewRow()), b(NewRow());
    a->IniExTag(owner, width);
    b->IniExTag(owner, width);
    owner.Refresh();
    a->Refresh();
    b->Refresh();
    ASSERT_FALSE(width.IsDirty());
    ASSERT_FALSE(b->IsDirty());

    DblCell* v = a->ConnectorC().GetDirt<DblCell>();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(width.IsDirty());
    EXPECT_TRUE(owner.IsDirty());
    EXPECT_TRUE(b->IsDirty());

    // A weak handle: once the tag's owner is gone the connector is unbound.
    SObject<TestPanelOwner> gone(new TestPanelOwner());
    a->IniExTag(*gone.Obj(), gone->TagM(TestPanelOwner::kCount));
    gone.ResetObj();
    EXPECT_FALSE(a->ConnectorC().IsData());
    EXPECT_TRUE(a->ConnectorC().IsEmpty());
    a->ReleaseTags();
}

namespace {
// A tag whose cell can be replaced, as a stream import replaces it.
class ReplaceableTag : public Tag {
public:
    using Tag::Tag;
    void Replace(Cell* value) { m_value.SetObj(value); }
};
}  // namespace

// The value a read keeps is answered only while the bound tag lives and still holds it.
TEST(ObjPanelBTagConnector, KeptValueFollowsTheTagsCellAndTheBinding)
{
    HCell owner, host;
    SObject<ReplaceableTag> tag(new ReplaceableTag(owner, new DblCell(1), DynamicString<char>("a")));
    ObjPanelBTagConnector c(host);
    c.Set(*tag.Obj());
    Cell* first = c.ValueP();
    ASSERT_EQ(first, tag->Value());
    EXPECT_EQ(c.ValueP(), first);

    // A new cell in the tag, then none.
    tag->Replace(new IntCell(2));
    EXPECT_EQ(c.ValueP(), tag->Value());
    EXPECT_TRUE(c.IsInherited<IntCell>());
    tag->Replace(nullptr);
    EXPECT_EQ(c.ValueP(), nullptr);
    tag->Replace(new DblCell(3));
    EXPECT_EQ(c.ValueP(), tag->Value());

    // Bound elsewhere: the other tag's cell, also through an ExTag whose target changes.
    TestPanelOwner other;
    c.Set(other.TagM(TestPanelOwner::kWidth));
    EXPECT_EQ(c.ValueP(), other.TagM(TestPanelOwner::kWidth).Value());
    ExTag* ref = static_cast<ExTag*>(other.TagAt(TestPanelOwner::kRef));
    ref->SetTag(other.TagM(TestPanelOwner::kAngle));
    c.Set(*ref);
    EXPECT_EQ(c.ValueP(), other.TagM(TestPanelOwner::kAngle).Value());
    ref->SetTag(other.TagM(TestPanelOwner::kCount));
    EXPECT_EQ(c.ValueP(), other.TagM(TestPanelOwner::kCount).Value());

    // The tag gone: nothing, though a read kept its cell.
    c.Set(*tag.Obj());
    ASSERT_NE(c.ValueP(), nullptr);
    tag.ResetObj();
    EXPECT_EQ(c.ValueP(), nullptr);
    EXPECT_FALSE(c.IsData());
    c.Release();
    EXPECT_EQ(c.ValueP(), nullptr);
}

TEST(ObjPanelControl, ExportWritesTheItemIdAndTheLabel)
{
    TestValueControl c(7, TagPath(), "Width", ConditionWrapper());
    MemBlock block;
    {
        MemBlockWriter w(block);
        ASSERT_TRUE(c.Export(w, true));
    }
    EXPECT_EQ(BlockBytes(block), HexBytes("07 00 00 00 05 00 00 00 57 00 69 00 64 00 74 00 68 00"));

    TestValueControl back;
    MemBlockReader r(block);
    ASSERT_TRUE(back.Import(r, kCellProductVersion, nullptr));
    EXPECT_EQ(back.ItemId(), 7);
    EXPECT_TRUE(back.Label() == "Width");

    // Every shorter stream fails.
    const std::vector<unsigned char> all = BlockBytes(block);
    for (size_t n = 0; n < all.size(); ++n) {
        MemBlock part;
        FillBlock(part, std::vector<unsigned char>(all.begin(), all.begin() + long(n)));
        MemBlockReader pr(part);
        TestValueControl cut;
        EXPECT_FALSE(cut.Import(pr, kCellProductVersion, nullptr)) << n;
    }
}

TEST(ObjPanelControl, KeepsClonesOfConditionsAndCopyTagsLinksReplacesThem)
{
    ConditionWrapper off(new FixedCondition(false));
    TestValueControl withCondition(1, TagPath(), "A", off);
    ASSERT_NE(withCondition.ConditionC(), nullptr);
    EXPECT_NE(withCondition.ConditionC(), off.ConditionC());
    EXPECT_TRUE(withCondition.IsEnabled());  // outside a panel no condition is asked
    ObjPanel panel;
    withCondition.SetPanel(panel);
    EXPECT_FALSE(withCondition.IsEnabled());

    TestValueControl plain(2, TagPath(), "B", ConditionWrapper());
    plain.SetPanel(panel);
    EXPECT_TRUE(plain.IsEnabled());
    plain.CopyTagsLinks(withCondition);
    ASSERT_NE(plain.ConditionC(), nullptr);
    EXPECT_FALSE(plain.IsEnabled());
    TestValueControl none(3, TagPath(), "C", ConditionWrapper());
    withCondition.CopyTagsLinks(none);  // from a control without a condition: none left
    EXPECT_EQ(withCondition.ConditionC(), nullptr);
    EXPECT_TRUE(withCondition.IsEnabled());
}
