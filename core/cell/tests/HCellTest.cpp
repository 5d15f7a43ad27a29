#include "core/cell/tests/CellFixtures.h"

#include <gtest/gtest.h>

#include "core/cell/requests/ScriptCell.h"

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

// Refreshes a tree so that every flag starts clean.
void Clean(HCell& root)
{
    root.Dirty();
    root.Refresh();
}

TEST(HCell, NewCellIsDirtyRootWithoutTagsOrChildren)
{
    std::unique_ptr<HCell> h(HCell::Create());
    EXPECT_TRUE(h->IsDirty());
    EXPECT_TRUE(h->IsThisSM());
    EXPECT_EQ(h->TagCount(), 0);
    EXPECT_EQ(h->ChildCount(), 0);
    EXPECT_EQ(h->Parent(), nullptr);
    EXPECT_EQ(h->ThisSL(), h->ThisSLC());
    EXPECT_EQ(static_cast<const void*>(h->ThisSL()), static_cast<const void*>(h->ThisSM()));
}

TEST(HCell, ConnectAddAndItsRefusals)
{
    HCell root;
    HCell* a = new HCell();
    root.ConnectAdd(a);
    ASSERT_EQ(root.ChildCount(), 1);
    EXPECT_EQ(a->Parent(), &root);

    root.ConnectAdd(a);  // already a child
    EXPECT_EQ(root.ChildCount(), 1);
    a->ConnectAdd(&root);  // a is this cell's parent... of which a is a child
    EXPECT_EQ(a->ChildCount(), 0);

    // A class that does not inherit HCell is refused by key.
    EXPECT_FALSE(root.IsConnectable(IntCell::kShortKey));
    EXPECT_FALSE(root.IsConnectable(Crc64OfName("NotRegistered")));
    EXPECT_TRUE(root.IsConnectable(TestShape::kShortKey));
    TestHostLayer* unregistered = new TestHostLayer();
    SSlave<HCell> h = root.CreateChildAdd(unregistered);
    EXPECT_EQ(h.Obj(), nullptr);
    EXPECT_EQ(root.ChildCount(), 1);
    delete unregistered;

    HCell* b = new TestShape();
    SSlave<HCell> hb = root.CreateChildAdd(b);
    EXPECT_EQ(hb.Obj(), b);
    EXPECT_EQ(root.ChildAt(1), b);

    // Inserting at a position moves the later children on.
    HCell* c = new HCell();
    root.ConnectChild(c, 0, 1);
    EXPECT_EQ(root.ChildAt(0), c);
    EXPECT_EQ(root.ChildAt(1), a);

    // Disconnecting destroys the child; links to it read null.
    SSlave<Cell> link;
    link = static_cast<const Cell*>(a);
    root.DisconnectChild(a);
    EXPECT_EQ(root.ChildCount(), 2);
    EXPECT_EQ(link.Obj(), nullptr);
    EXPECT_EQ(root.ChildAt(1), b);

    // A cell disconnects itself from its parent.
    b->DisconnectFromParent();
    EXPECT_EQ(hb.Obj(), nullptr);
    EXPECT_EQ(root.ChildCount(), 1);

    // A tag's value stays with its tag; a root has nothing to leave.
    HCell* value = new HCell();
    Tag* t = root.AddValueTag("V", value);
    value->DisconnectFromParent();
    EXPECT_EQ(t->Value(), value);
    EXPECT_EQ(value->Parent(), t);
    root.DisconnectFromParent();
    EXPECT_EQ(root.ChildCount(), 1);
}

// A list that cannot grow deletes what it is given: the child stays the caller's (refused), the tag
// and its value are gone and the answer is null; nothing later reads them. Each allocation of the
// call fails in turn.
TEST(HCell, AChildOrTagTheListCannotTakeIsRefused)
{
    HCell root;
    HCell* child = new HCell();
    SetAllocFailAfter(0);
    root.ConnectAdd(child);
    SetAllocFailAfter(-1);
    EXPECT_EQ(root.ChildCount(), 0);
    EXPECT_EQ(child->Parent(), nullptr);
    root.ConnectAdd(child);
    ASSERT_EQ(root.ChildCount(), 1);
    EXPECT_EQ(root.ChildAt(0), child);

    int refused = 0;
    for (int k = 0;; ++k) {
        const int before = root.TagCount();
        HCell* hv = new HCell();
        SSlave<Cell> value;
        value = static_cast<const Cell*>(hv);
        SetAllocFailAfter(k);
        Tag* t = root.AddValueTag("V", hv);
        if (SetAllocFailAfter(-1) >= 0) {
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(root.TagValueAt(before), t);
            break;
        }
        if (t != nullptr) continue;  // the failure fell elsewhere (the name)
        ++refused;
        EXPECT_EQ(root.TagCount(), before) << k;
        EXPECT_EQ(value.Obj(), nullptr) << k;
    }
    EXPECT_EQ(refused, 1);
}

TEST(HCell, DirtyClimbsToTheRootAndStopsAtTheFirstDirtyCell)
{
    // root -> child -> tag "Inner" -> inner (a TestShape value) -> tag "Width"
    HCell root;
    HCell* child = new HCell();
    root.ConnectAdd(child);
    TestShape* inner = new TestShape();
    Tag* holder = child->AddValueTag("Inner", inner);
    EXPECT_EQ(inner->Parent(), holder);
    Clean(root);
    ASSERT_FALSE(root.IsDirty());
    ASSERT_FALSE(holder->IsDirty());
    ASSERT_FALSE(inner->TagValueAt(0)->IsDirty());

    int* width = inner->TagValueAt(0)->IntDirt();
    ASSERT_NE(width, nullptr);
    *width = 5;
    EXPECT_TRUE(inner->TagValueAt(0)->IsDirty());
    EXPECT_TRUE(inner->IsDirty());
    EXPECT_TRUE(holder->IsDirty());
    EXPECT_TRUE(child->IsDirty());
    EXPECT_TRUE(root.IsDirty());
    EXPECT_FALSE(inner->TagValueAt(1)->IsDirty());

    // Refresh cleans the whole chain again.
    root.Refresh();
    EXPECT_FALSE(inner->IsDirty());
    EXPECT_FALSE(holder->IsDirty());
    EXPECT_FALSE(inner->TagValueAt(0)->IsDirty());
}

// Counts the Dirty calls that reach it.
struct CountingRoot : HCell {
    int calls = 0;
    void Dirty() override
    {
        ++calls;
        HCell::Dirty();
    }
};

TEST(HCell, SecondDirtyStopsAtTheFirstDirtyCell)
{
    CountingRoot root;
    TestShape* inner = new TestShape();
    root.ConnectAdd(inner);
    Clean(root);
    root.calls = 0;
    *inner->TagValueAt(0)->IntDirt() = 2;
    EXPECT_EQ(root.calls, 1);
    // Another tag of the already dirty cell: its owner stops the climb.
    inner->TagValueAt(1)->Dirty();
    EXPECT_TRUE(inner->TagValueAt(1)->IsDirty());
    inner->Dirty();
    EXPECT_EQ(root.calls, 1);
}

TEST(HCell, RefreshOnACleanRootDoesNothing)
{
    HCell root;
    HCell* child = new HCell();
    root.ConnectAdd(child);
    Clean(root);
    // Dirty the child behind its parent's back by cutting the parent link for a moment.
    HCell* grand = new HCell();
    child->ConnectAdd(grand);  // dirties child and root
    root.Refresh();
    ASSERT_FALSE(grand->IsDirty());
    grand->AddValueTag("W", new IntCell(1));
    Tag* t = grand->TagValueAt(0);
    ASSERT_TRUE(t->IsDirty());  // a new tag is dirty; its owner was not told
    root.Refresh();
    EXPECT_TRUE(t->IsDirty());  // the clean root skipped the whole tree
    grand->Dirty();
    root.Refresh();
    EXPECT_FALSE(t->IsDirty());
    EXPECT_FALSE(grand->IsDirty());
}

TEST(HCell, DirtyRecurMarksTagsAndValuesButNoChildren)
{
    HCell root;
    HCell* child = new HCell();
    root.ConnectAdd(child);
    TestShape* value = new TestShape();
    Tag* t = root.AddValueTag("Shape", value);
    Clean(root);
    ASSERT_FALSE(value->TagValueAt(0)->IsDirty());
    root.DirtyRecur();
    EXPECT_TRUE(root.IsDirty());
    EXPECT_TRUE(t->IsDirty());
    EXPECT_TRUE(value->IsDirty());
    EXPECT_TRUE(value->TagValueAt(0)->IsDirty());
    EXPECT_TRUE(value->TagValueAt(1)->IsDirty());
    EXPECT_FALSE(child->IsDirty());
}

TEST(HCell, TagQueriesAndEquality)
{
    HCell h;
    h.AddValueTag("A", new IntCell(1));
    h.AddExTag("X");
    h.AddValueTag("A", new IntCell(2));
    EXPECT_EQ(h.FindTag("A"), 0);
    EXPECT_EQ(h.FindTag("X"), 1);
    EXPECT_EQ(h.FindTag("B"), -1);
    EXPECT_EQ(h.CalcTagsCount(), 2);
    EXPECT_FALSE(h == h);  // an external tag never compares equal

    TestShape s1, s2;
    EXPECT_TRUE(s1 == s2);
    *s2.TagValueAt(0)->IntM() = 3;
    EXPECT_FALSE(s1 == s2);
    s1.Copy(s2);
    EXPECT_TRUE(s1 == s2);
    HCell plain;
    EXPECT_FALSE(s1 == plain);
}

TEST(HCell, PathChecksum)
{
    HCell bare;
    EXPECT_EQ(bare.CalcHCellPathCRC(), 0x0ced31cdb72e3bdfull);

    // Same classes, names and shapes give the same checksum.
    auto build = [](HCell& root) {
        HCell* mid = new HCell();
        root.ConnectAdd(mid);
        TestShape* leaf = new TestShape();
        mid->ConnectAdd(leaf);
        return leaf;
    };
    HCell r1, r2;
    TestShape* l1 = build(r1);
    TestShape* l2 = build(r2);
    EXPECT_EQ(l1->CalcHCellPathCRC(), l2->CalcHCellPathCRC());
    EXPECT_NE(l1->CalcHCellPathCRC(), r1.CalcHCellPathCRC());

    // A child added anywhere on the path changes it; a value change does not.
    const unsigned long long before = l1->CalcHCellPathCRC();
    *l1->TagValueAt(0)->IntM() = 99;
    EXPECT_EQ(l1->CalcHCellPathCRC(), before);
    r1.ConnectAdd(new HCell());
    EXPECT_NE(l1->CalcHCellPathCRC(), before);

    // Through a tag: the owner's checksum and the tag's checksum are added.
    HCell owner;
    HCell* value = new HCell();
    Tag* t = owner.AddValueTag("Sub", value);
    EXPECT_EQ(value->CalcHCellPathCRC(), 0x0ced31cdb72e3bdfull + owner.CalcHCellPathCRC() + t->CalcTagCRC());
}

// A tree with an in-tree link and an out-of-tree link, copied whole.
TEST(HCell, CloneHierarchyRepointsLinksInsideTheTree)
{
    HCell outside;
    TestWidget root;
    Tag* rt = root.TagValueAt(0);
    HCell* a = new TestShape();
    root.ConnectAdd(a);
    HCell* b = new HCell();
    a->ConnectAdd(b);
    HCell* c = new HCell();
    root.ConnectAdd(c);
    rt->LinksM().Add(*b);
    rt->LinksM().Add(outside);
    rt->LinksM().Add(*a->TagValueAt(0));  // a tag: kept as it is
    ExTag* ex = static_cast<ExTag*>(root.TagAt(1));
    ex->SetTag(*a->TagValueAt(1));

    std::unique_ptr<HCell> copy(HCell::CloneHierarchy(root));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->ChildCount(), 2);
    HCell* ca = copy->ChildAt(0);
    EXPECT_EQ(ca->ShortKey(), TestShape::kShortKey);
    ASSERT_EQ(ca->ChildCount(), 1);
    HCell* cb = ca->ChildAt(0);
    EXPECT_EQ(copy->ChildAt(1)->ChildCount(), 0);
    EXPECT_EQ(cb->Parent(), ca);
    EXPECT_EQ(ca->Parent(), copy.get());
    EXPECT_EQ(copy->TagValueAt(0)->Int(), 4);

    Synapser* links = copy->TagValueAt(0)->Links();
    ASSERT_NE(links, nullptr);
    ASSERT_EQ(links->Count(), 3);
    EXPECT_EQ(links->Target(0), cb);
    EXPECT_EQ(links->Target(1), &outside);
    EXPECT_EQ(links->Target(2), a->TagValueAt(0));
    // Copied external tags are unbound.
    const int exi = copy->FindTag("Ex");
    ASSERT_GE(exi, 0);
    EXPECT_EQ(static_cast<ExTag*>(copy->TagAt(exi))->Target(), nullptr);
    EXPECT_EQ(ex->Target(), a->TagValueAt(1));

    // A single cell copies as Clone does.
    TestShape single;
    *single.TagValueAt(0)->IntM() = 8;
    std::unique_ptr<HCell> one(HCell::CloneHierarchy(single));
    std::unique_ptr<Cell> cloned(single.Clone());
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(*one == *cloned);
    EXPECT_EQ(one->ChildCount(), 0);

    TestHostLayer unregistered;
    EXPECT_EQ(HCell::CloneHierarchy(unregistered), nullptr);
}

TEST(HCell, HierarchyActionsKeepACopyOfTheTree)
{
    HCell_AddChild_Act act;
    EXPECT_TRUE(act.IsProcess(TestShape::kShortKey));
    EXPECT_FALSE(act.IsProcess(IntCell::kShortKey));
    TestShape shape;
    shape.ConnectAdd(new HCell());
    act.Processing(shape);
    ASSERT_EQ(act.ChildCount(), 1);
    EXPECT_EQ(act.ChildAt(0)->ShortKey(), TestShape::kShortKey);
    EXPECT_EQ(act.ChildAt(0)->ChildCount(), 1);
    act.Processing(IntCell(3));
    EXPECT_EQ(act.ChildCount(), 1);

    HCell_Replace_Act rep;
    rep.Processing(shape);
    EXPECT_EQ(rep.ChildCount(), 1);

    HCell h;
    EXPECT_TRUE(h.IsProcess(HCell_AddChild_Act::kShortKey));
    EXPECT_TRUE(h.IsProcess(HCell_Replace_Act::kShortKey));
    EXPECT_TRUE(h.IsProcess(Crc64OfName("ScriptCell")));
    EXPECT_FALSE(h.IsProcess(HCell::kShortKey));
}

// A cell that answers to the script cell's key, and a receiver that records what reaches it.
struct FakeScript : Cell {
    unsigned long long ShortKey() const override { return Crc64OfName("ScriptCell"); }
};
struct Receiver : HCell {
    int ints = 0;
    SSlave<Cell> Processing(const Cell& action) override
    {
        if (const IntCell* i = dynamic_cast<const IntCell*>(&action)) {
            ints += i->Int();
            return SSlave<Cell>();
        }
        return HCell::Processing(action);
    }
};

TEST(HCell, ScriptResultsAreProcessedByTheCellItself)
{
    Receiver r;
    r.Processing(FakeScript());  // a cell with the script's key that is no script: nothing happens
    EXPECT_EQ(r.ints, 0);
    EXPECT_EQ(r.Processing(ScriptCell(IntCell(5))).Obj(), nullptr);
    EXPECT_EQ(r.ints, 5);
    r.Processing(IntCell(2));
    EXPECT_EQ(r.ints, 7);
}

TEST(HCell, SlavesReadNullWhileTheCellIsTornDown)
{
    // A value whose destructor looks at the link to the owner of its tag.
    struct Probe : Cell {
        SSlave<Cell>* watch = nullptr;
        bool* sawNull = nullptr;
        ~Probe() override
        {
            if (watch && sawNull) *sawNull = watch->Obj() == nullptr;
        }
    };
    bool sawNull = false;
    SSlave<Cell> link;
    {
        HCell* h = new HCell();
        link = static_cast<const Cell*>(h);
        Probe* p = new Probe();
        p->watch = &link;
        p->sawNull = &sawNull;
        h->AddValueTag("P", p);
        delete h;
    }
    EXPECT_TRUE(sawNull);
    EXPECT_EQ(link.Obj(), nullptr);
}

}  // namespace

// A seeded run of adds (fresh cells, a cell's own child, its parent, itself), inserts at a position,
// removals and re-adds over lists long and short, hashed op by op and as the final tree: the
// answers and orders the child lists give, fixed across changes to how the lists grow and search.
TEST(HCell, SeededTreeBuildKeepsItsAnswersAndOrders)
{
    std::unique_ptr<HCell> root(new HCell());
    std::map<const HCell*, int> ids{{root.get(), 0}};
    int next = 1;
    auto fresh = [&] {
        HCell* c = new HCell();
        ids[c] = next++;
        return c;
    };
    uint64_t reg = Crc64Start();
    auto mix = [&](int64_t v) { reg = Crc64Run(reg, &v, sizeof(v)); };
    std::mt19937 rng(20270101u);
    auto pick = [&](unsigned n) { return int(rng() % n); };

    std::vector<HCell*> cells;
    auto walk = [&] {
        cells.clear();
        std::vector<HCell*> todo{root.get()};
        while (!todo.empty()) {
            HCell* c = todo.back();
            todo.pop_back();
            cells.push_back(c);
            for (int i = c->ChildCount() - 1; i >= 0; --i) todo.push_back(c->ChildAt(i));
        }
    };
    for (int step = 0; step < 4000; ++step) {
        walk();
        // Most adds go to a few cells, so that their lists grow long.
        HCell* p =
            pick(4) != 0 && cells.size() > 3 ? cells[size_t(pick(3))] : cells[size_t(pick(unsigned(cells.size())))];
        const int op = pick(10);
        mix(op);
        mix(ids[p]);
        if (op <= 4) {
            HCell* c = fresh();
            if (op == 4) {
                SSlave<HCell> h = p->CreateChildAdd(c);
                mix(h.Obj() == c);
            } else {
                p->ConnectAdd(c);
            }
            if (p->FindChild(c) < 0) delete c;
        } else if (op == 5) {
            // Refused: a child again, the parent, the cell itself.
            if (p->ChildCount() > 0) p->ConnectAdd(p->ChildAt(pick(unsigned(p->ChildCount()))));
            if (HCell* up = dynamic_cast<HCell*>(p->Parent())) p->ConnectAdd(up);
            p->ConnectAdd(p);
        } else if (op == 6) {
            // Inserted directly (no parent link), then refused by ConnectAdd all the same.
            HCell* c = fresh();
            p->ConnectChild(c, pick(unsigned(p->ChildCount() + 1)), 1);
            p->ConnectAdd(c);
            mix(p->FindChild(c));
        } else if (op == 7 && p->ChildCount() > 0) {
            p->DisconnectChild(p->ChildAt(pick(unsigned(p->ChildCount()))));
        } else if (op == 8 && p != root.get() && pick(4) == 0) {
            p->DisconnectFromParent();
            p = nullptr;
        } else if (op == 9 && p->ChildCount() > 1) {
            // A removal in the middle, then an add at the end.
            p->DisconnectChild(p->ChildAt(p->ChildCount() / 2));
            p->ConnectAdd(fresh());
        }
        mix(p ? p->ChildCount() : -1);
    }
    walk();
    int longest = 0;
    for (HCell* c : cells) {
        EXPECT_TRUE(c->CheckChildIndex()) << ids[c];
        longest = std::max(longest, c->ChildCount());
        mix(ids[c]);
        mix(c->ChildCount());
        const HCell* up = dynamic_cast<const HCell*>(c->Parent());
        mix(up ? ids[up] : -1);
    }
    mix(int64_t(cells.size()));
    EXPECT_GE(longest, 100);  // long lists, searched through their index
    EXPECT_EQ(Crc64Finish(reg), 0x192afdaeffbd0920ull)
        << std::hex << Crc64Finish(reg) << std::dec << " cells " << cells.size();
}

// A list emptied and refilled to its old length must not answer from the addresses it had before.
TEST(HCell, ALongListRefilledAfterAResetKnowsItsNewChildren)
{
    struct Resettable : HCell {
        void Reset() { ResetChildren(); }
    };
    Resettable root;
    std::vector<HCell*> first, second;
    for (int i = 0; i < 40; ++i) {
        first.push_back(new HCell());
        root.ConnectAdd(first.back());
    }
    ASSERT_TRUE(root.HasChild(first[7]));  // the index is built here
    root.Reset();
    for (int i = 0; i < 40; ++i) {
        second.push_back(new HCell());
        root.ConnectChild(second.back(), 1);  // as a tree read fills a list: no membership asked
    }
    ASSERT_EQ(root.ChildCount(), 40);
    for (HCell* c : second) EXPECT_TRUE(root.HasChild(c));
    EXPECT_TRUE(root.CheckChildIndex());
    root.ConnectAdd(second[3]);  // already a child: refused
    EXPECT_EQ(root.ChildCount(), 40);
}
