#include "core/cell/tests/CellFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

void Clean(HCell& root)
{
    root.Dirty();
    root.Refresh();
}

// An options tree as the options cell builds it: option tags carry the options bit and hold
// their option cells as values.
struct OptionsFixture {
    HCell opt;
    Tag* shapeOpt;  // "Shape": a TestShape option cell
    Tag* scaleOpt;  // "Scale": a TestDblCell

    OptionsFixture()
    {
        shapeOpt = opt.AddValueTag("Shape", new TestShape());
        scaleOpt = opt.AddValueTag("Scale", new TestDblCell(3.0));
        shapeOpt->SetOptFlagRecur();
        scaleOpt->SetOptFlagRecur();
    }
    TestShape& ShapeValue() { return static_cast<TestShape&>(*shapeOpt->Value()); }
};

// An object with the same-named tags.
struct ObjectFixture {
    HCell obj;
    Tag* shape;
    Tag* scale;
    ObjectFixture()
    {
        shape = obj.AddValueTag("Shape", new TestShape());
        scale = obj.AddValueTag("Scale", new TestDblCell(1.0));
    }
    TestShape& ShapeValue() { return static_cast<TestShape&>(*shape->Value()); }
};

double Dbl(Tag* t) { return static_cast<TestDblCell*>(t->Value())->m_value; }

TEST(TagCrc, NameAndValueClass)
{
    HCell owner;
    Tag* width = owner.AddValueTag("Width", new IntCell(7));
    EXPECT_EQ(width->CalcTagCRC(), 0xafa72aec182fd60aull);

    Tag* same = owner.AddValueTag("Width", new IntCell(9));
    EXPECT_EQ(same->CalcTagCRC(), width->CalcTagCRC());  // values do not count
    Tag* renamed = owner.AddValueTag("Widti", new IntCell(7));
    EXPECT_NE(renamed->CalcTagCRC(), width->CalcTagCRC());
    Tag* otherClass = owner.AddValueTag("Width", new TestDblCell());
    EXPECT_NE(otherClass->CalcTagCRC(), width->CalcTagCRC());

    // A BTag (and an ExTag) has no value term.
    BTag bare(owner, DynamicString<char>("Width"));
    EXPECT_EQ(bare.CalcTagCRC(), BTag::kShortKey + Fnv1a64SignExtended("Width"));
    ExTag* ex = owner.AddExTag("Width");
    EXPECT_EQ(ex->CalcTagCRC(), ExTag::kShortKey + Fnv1a64SignExtended("Width"));
    // Bytes above 0x7F are taken sign-extended.
    Tag* accented = owner.AddValueTag("\xE9", new IntCell());
    EXPECT_EQ(accented->CalcTagCRC(), Tag::kShortKey + Fnv1a64SignExtended("\xE9") + IntCell::kShortKey);
    EXPECT_NE(Fnv1a64SignExtended("\xE9"), Fnv1a64("\xE9"));
}

TEST(TagKinds, Answers)
{
    HCell owner;
    Tag* t = owner.AddValueTag("T", new IntCell());
    ExTag* x = owner.AddExTag("X");
    LegacyTag legacy(owner, 5.2036, new IntCell(), DynamicString<char>("Old"), 5.2038, TagPath());
    EXPECT_TRUE(t->IsTag());
    EXPECT_FALSE(t->IsExTag());
    EXPECT_FALSE(x->IsTag());
    EXPECT_TRUE(x->IsExTag());
    EXPECT_TRUE(legacy.IsTag());
    EXPECT_EQ(legacy.Version(), 5.2036);
    EXPECT_EQ(legacy.PathVersion(), 5.2038);
    EXPECT_TRUE(t->IsThisSM() && x->IsThisSM() && legacy.IsThisSM());
    EXPECT_TRUE(t->IsDirty());  // a new tag is dirty
    EXPECT_FALSE(x->IsDirty());
}

TEST(TagValues, IntegerAccessors)
{
    HCell owner;
    Tag* i = owner.AddValueTag("I", new IntCell(4));
    Tag* e = owner.AddValueTag("E", new ec_TestMode(2));
    Tag* d = owner.AddValueTag("D", new TestDblCell(1.0));
    EXPECT_EQ(i->Int(), 4);
    EXPECT_EQ(e->Int(), 2);
    EXPECT_EQ(d->Int(), 0);
    EXPECT_TRUE(e->IsEnumI());
    EXPECT_FALSE(i->IsEnumI());
    EXPECT_EQ(d->IntM(), nullptr);
    EXPECT_EQ(d->IntMP(), nullptr);
    *e->IntM() = 1;
    EXPECT_EQ(e->Int(), 1);

    Clean(owner);
    EXPECT_EQ(d->IntDirt(), nullptr);  // not an integer: nothing is dirtied
    EXPECT_FALSE(d->IsDirty());
    EXPECT_FALSE(owner.IsDirty());
    int* p = i->IntDirt();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(i->IsDirty());
    EXPECT_TRUE(owner.IsDirty());
    *p = 6;
    EXPECT_EQ(i->Int(), 6);
}

TEST(TagDirty, LinksAreDirtiedEvenWhenTheTagIsDirtyAlready)
{
    HCell a, b;
    Tag* ta = a.AddValueTag("V", new IntCell());
    Tag* tb = b.AddValueTag("V", new IntCell());
    ta->LinksM().Add(*tb);
    tb->LinksM().Add(*ta);  // mutual links dirty each other once and stop
    Clean(a);
    Clean(b);
    ta->Dirty();
    EXPECT_TRUE(ta->IsDirty());
    EXPECT_TRUE(tb->IsDirty());
    EXPECT_TRUE(b.IsDirty());

    b.Refresh();
    ASSERT_FALSE(tb->IsDirty());
    ASSERT_TRUE(ta->IsDirty());
    ta->Dirty();  // already dirty: the owner is not visited again, the clean link is
    EXPECT_TRUE(tb->IsDirty());

    // A dead link is dropped while dirtying; the link moved into its place is still visited.
    HCell hubOwner, c;
    Tag* hub = hubOwner.AddValueTag("Hub", new IntCell());
    Tag* tc = c.AddValueTag("V", new IntCell());
    {
        HCell gone;
        hub->LinksM().Add(*gone.AddValueTag("V", new IntCell()));
        hub->LinksM().Add(*tc);
    }
    Clean(hubOwner);
    Clean(c);
    ASSERT_EQ(hub->LinkCount(), 2);
    hub->Dirty();
    EXPECT_TRUE(tc->IsDirty());
    ASSERT_EQ(hub->LinkCount(), 1);
    EXPECT_EQ(hub->Links()->Target(0), tc);
}

TEST(TagDirty, ExternalTagPassesDirtinessToItsOwner)
{
    HCell tool, widget;
    Tag* t = tool.AddValueTag("Width", new IntCell(3));
    ExTag* x = widget.AddExTag("Width");
    x->SetTag(*t);
    EXPECT_EQ(x->Target(), t);
    Clean(tool);
    Clean(widget);
    *t->IntDirt() = 4;
    EXPECT_TRUE(widget.IsDirty());

    // SetTag twice leaves two links; ReleaseTag removes one.
    x->SetTag(*t);
    EXPECT_EQ(t->LinkCount(), 2);
    x->ReleaseTag();
    EXPECT_EQ(t->LinkCount(), 1);
    EXPECT_EQ(x->Target(), nullptr);
    x->ReleaseTag();  // unbound: nothing happens
    EXPECT_EQ(t->LinkCount(), 1);

    // The target reads null once the tag is gone.
    ExTag* y = widget.AddExTag("Other");
    {
        HCell shortLived;
        Tag* s = shortLived.AddValueTag("S", new IntCell());
        y->SetTag(*s);
        EXPECT_EQ(y->Target(), s);
    }
    EXPECT_EQ(y->Target(), nullptr);
    y->ReleaseTag();
}

TEST(TagCopy, LinksAreReplacedOnlyWhenTheSourceHasSome)
{
    HCell owner, x, y, z;
    Tag* src = owner.AddValueTag("V", new IntCell(5));
    Tag* dst = owner.AddValueTag("W", new IntCell(1));
    Tag* tx = x.AddValueTag("X", new IntCell());
    Tag* ty = y.AddValueTag("Y", new IntCell());
    Tag* tz = z.AddValueTag("Z", new IntCell());
    dst->LinksM().Add(*tz);
    Clean(owner);
    src->Dirty();
    owner.Refresh();
    dst->Dirty();  // dst dirty, src clean

    dst->Copy(*src);  // src has no links: dst keeps its one
    EXPECT_TRUE(dst->Name() == "V");
    EXPECT_EQ(dst->Int(), 5);
    EXPECT_TRUE(dst->IsDirty());  // the dirty bit stays as it was
    ASSERT_EQ(dst->LinkCount(), 1);
    EXPECT_EQ(dst->Links()->Target(0), tz);

    src->LinksM().Add(*tx);
    src->LinksM().Add(*ty);
    dst->Copy(*src);
    ASSERT_EQ(dst->LinkCount(), 2);
    EXPECT_EQ(dst->Links()->Target(0), tx);
    EXPECT_EQ(dst->Links()->Target(1), ty);
    EXPECT_EQ(src->LinkCount(), 2);
}

TEST(TagOptions, ConnectFocusAndRefresh)
{
    OptionsFixture opts;
    ObjectFixture obj;
    *opts.ShapeValue().TagValueAt(0)->IntM() = 11;
    obj.obj.ConnectTagsOpt(opts.opt);

    // The object starts from the stored options, and the links are mutual, also one level down.
    EXPECT_EQ(Dbl(obj.scale), 3.0);
    EXPECT_EQ(obj.ShapeValue().TagValueAt(0)->Int(), 11);
    Tag* objWidth = obj.ShapeValue().TagValueAt(0);
    Tag* optWidth = opts.ShapeValue().TagValueAt(0);
    ASSERT_EQ(objWidth->LinkCount(), 1);
    EXPECT_EQ(objWidth->Links()->Target(0), optWidth);
    ASSERT_EQ(optWidth->LinkCount(), 1);
    EXPECT_EQ(optWidth->Links()->Target(0), objWidth);
    EXPECT_TRUE(optWidth->IsOpt());
    EXPECT_FALSE(objWidth->IsOpt());

    // An option tag dirties its owner chain but none of the objects linked to it.
    Clean(opts.opt);
    Clean(obj.obj);
    opts.scaleOpt->Dirty();
    EXPECT_TRUE(opts.opt.IsDirty());
    EXPECT_FALSE(obj.scale->IsDirty());
    EXPECT_FALSE(obj.obj.IsDirty());
    opts.opt.Refresh();

    // Without a focused source a dirty option keeps its value.
    static_cast<TestDblCell*>(obj.scale->Value())->m_value = 2.0;
    obj.scale->Dirty();  // the object's change dirties the option tag through the link
    EXPECT_TRUE(opts.scaleOpt->IsDirty());
    opts.opt.Refresh();
    EXPECT_EQ(Dbl(opts.scaleOpt), 3.0);

    // Focused, it copies the value of the object's tag on refresh.
    obj.obj.FocusOptTags();
    EXPECT_EQ(opts.scaleOpt->Source(), obj.scale);
    EXPECT_EQ(optWidth->Source(), objWidth);
    obj.scale->Dirty();
    opts.opt.Refresh();
    EXPECT_EQ(Dbl(opts.scaleOpt), 2.0);

    // A focused source of another value class is not followed.
    HCell odd;
    Tag* oddScale = odd.AddValueTag("Scale", new IntCell(8));
    oddScale->LinksM().Add(*opts.scaleOpt);
    opts.scaleOpt->LinksM().Add(*oddScale);
    odd.FocusOptTags();
    EXPECT_EQ(opts.scaleOpt->Source(), oddScale);
    opts.scaleOpt->Dirty();
    opts.opt.Refresh();
    EXPECT_EQ(Dbl(opts.scaleOpt), 2.0);
}

TEST(TagOptions, UnfocusReleasesOnlyTheSourcesOfThisObject)
{
    OptionsFixture opts;
    ObjectFixture obj, other;
    obj.obj.ConnectTagsOpt(opts.opt);
    other.obj.ConnectTagsOpt(opts.opt);
    Tag* optWidth = opts.ShapeValue().TagValueAt(0);
    obj.obj.FocusOptTags();
    ASSERT_EQ(opts.scaleOpt->Source(), obj.scale);
    ASSERT_EQ(optWidth->Source(), obj.ShapeValue().TagValueAt(0));

    // Another object's unfocus leaves this object's sources, one level down too.
    other.obj.UnfocusOptTags();
    EXPECT_EQ(opts.scaleOpt->Source(), obj.scale);
    EXPECT_EQ(optWidth->Source(), obj.ShapeValue().TagValueAt(0));

    obj.obj.UnfocusOptTags();
    EXPECT_EQ(opts.scaleOpt->Source(), nullptr);
    EXPECT_EQ(optWidth->Source(), nullptr);
    // Without a source a dirty option keeps its value.
    const double kept = Dbl(opts.scaleOpt);
    static_cast<TestDblCell*>(obj.scale->Value())->m_value = kept + 1;
    obj.scale->Dirty();
    opts.opt.Refresh();
    EXPECT_EQ(Dbl(opts.scaleOpt), kept);
}

TEST(TagOptions, OptionLinksOfFreedObjectsAreDropped)
{
    OptionsFixture opts;
    Tag* optWidth = opts.ShapeValue().TagValueAt(0);
    ObjectFixture kept;
    kept.obj.ConnectTagsOpt(opts.opt);
    for (int cycle = 0; cycle < 50; ++cycle) {
        ObjectFixture obj;
        obj.obj.ConnectTagsOpt(opts.opt);
        ASSERT_EQ(opts.scaleOpt->LinkCount(), 2);
        ASSERT_EQ(optWidth->LinkCount(), 2);
    }
    // The live object's links keep their place; the freed ones are gone at the next connect.
    ObjectFixture last;
    last.obj.ConnectTagsOpt(opts.opt);
    ASSERT_EQ(opts.scaleOpt->LinkCount(), 2);
    EXPECT_EQ(opts.scaleOpt->Links()->Target(0), kept.scale);
    EXPECT_EQ(opts.scaleOpt->Links()->Target(1), last.scale);
    ASSERT_EQ(optWidth->LinkCount(), 2);
    EXPECT_EQ(optWidth->Links()->Target(0), kept.ShapeValue().TagValueAt(0));
    EXPECT_EQ(optWidth->Links()->Target(1), last.ShapeValue().TagValueAt(0));
}

TEST(TagOptions, FocusNeedsTheLinkBackAndRefreshIgnoresLegacyTags)
{
    OptionsFixture opts;
    HCell obj;
    Tag* scale = obj.AddValueTag("Scale", new TestDblCell(2.0));
    // A one-way link: the option tag does not link back, so focus does not take it.
    scale->LinksM().Add(*opts.scaleOpt);
    obj.FocusOptTags();
    EXPECT_EQ(opts.scaleOpt->Source(), nullptr);

    // An options bit and a legacy source: refresh does not follow it.
    LegacyTag legacy(obj, 5.2036, new TestDblCell(9.0), DynamicString<char>("Scale"), 5.2038, TagPath());
    legacy.LinksM().Add(*opts.scaleOpt);
    opts.scaleOpt->LinksM().Add(legacy);
    legacy.FocusOptRecur();
    EXPECT_EQ(opts.scaleOpt->Source(), &legacy);
    opts.scaleOpt->Dirty();
    opts.opt.Refresh();
    EXPECT_EQ(Dbl(opts.scaleOpt), 3.0);
    opts.scaleOpt->Links()->DeleteFast(*legacy.ThisSL());
}

TEST(TagOptions, ReconnectExTagsAfterLoading)
{
    HCell root;
    Tag* t = root.AddValueTag("Width", new IntCell());
    HCell* child = new HCell();
    root.ConnectAdd(child);
    Tag* ct = child->AddValueTag("Height", new IntCell());
    HCell widget;
    ExTag* x1 = widget.AddExTag("Width");
    ExTag* x2 = widget.AddExTag("Height");
    // As a loaded tree: the tags got their links, the external tags no target.
    t->LinksM().Add(*x1);
    ct->LinksM().Add(*x2);
    root.ReconnectExTags();
    EXPECT_EQ(x1->Target(), t);
    EXPECT_EQ(x2->Target(), ct);
}

// Answers every action with a handle on itself and counts what it received.
struct Echo : HCell {
    int received = 0;
    SSlave<Cell> Processing(const Cell&) override
    {
        ++received;
        SSlave<Cell> me;
        me = static_cast<const Cell*>(this);
        return me;
    }
};

TEST(Links, ProcessActionReachesEveryLiveLink)
{
    Synapser links;
    EXPECT_EQ(links.ProcessAction(IntCell(1)).Obj(), nullptr);
    Echo first, last;
    links.Add(first);
    {
        Echo gone;
        links.Add(gone);
    }
    links.Add(last);
    EXPECT_TRUE(links.Find(*first.ThisSLC()));
    SSlave<Cell> answer = links.ProcessAction(IntCell(1));
    EXPECT_EQ(answer.Obj(), &last);  // the dead link was replaced by the last one, visited next and last
    EXPECT_EQ(first.received, 1);
    EXPECT_EQ(last.received, 1);
    EXPECT_EQ(links.Count(), 2);
    links.DeleteFast(*first.ThisSLC());
    EXPECT_EQ(links.Count(), 1);
    EXPECT_FALSE(links.Find(*first.ThisSLC()));
}

TEST(Links, ShrinkDropsLinksThatDiedSinceTheLastShrink)
{
    // The shrink is skipped only while no handle has lost its object: a link that dies between
    // two shrinks of a long list is dropped by the second, the others keeping their order.
    Synapser links;
    std::unique_ptr<Echo> cells[6];
    for (auto& c : cells) {
        c = std::make_unique<Echo>();
        links.Add(*c);
    }
    EXPECT_FALSE(links.ShrinkEmpty());
    EXPECT_FALSE(links.ShrinkEmpty());
    cells[1].reset();
    cells[4].reset();
    EXPECT_TRUE(links.ShrinkEmpty());
    ASSERT_EQ(links.Count(), 4);
    const int order[] = {0, 2, 3, 5};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(links.Target(i), cells[order[i]].get());
    EXPECT_TRUE(links.IsValid());
    // An empty handle added is dropped by the next shrink, whatever else happened.
    links.AddHandle(SSlave<Cell>());
    EXPECT_TRUE(links.ShrinkEmpty());
    EXPECT_EQ(links.Count(), 4);
    // So is one appended through the list itself.
    links.Links().Move(new SSlave<Cell>(), 1);
    EXPECT_TRUE(links.ShrinkEmpty());
    EXPECT_EQ(links.Count(), 4);
    EXPECT_FALSE(links.ShrinkEmpty());
}

}  // namespace
