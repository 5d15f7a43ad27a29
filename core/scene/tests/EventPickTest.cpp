#include "core/scene/tests/SnapTestUtil.h"

using namespace snaptest;

namespace {

struct NodeFixture : ::testing::Test {
    SMaster<Wrap> node{new Wrap()};
    WrapPick* Pick(int pol, int edg)
    {
        WrapPick* p = new WrapPick(PolPick<double>(pol, edg, 1, 0.25), node);
        CSys<double>* cs = new CSys<double>();
        cs->I = V3(1, 0, 0);
        cs->J = V3(0, 1, 0);
        cs->K = V3(0, 0, 1);
        cs->origin = V3(5, 0, 0);
        p->m_cs.SetObj(cs);
        p->m_crc = 0x1234567890abcdefULL;
        return p;
    }
};

TEST_F(NodeFixture, WrapPickCopySharesHandlesAndClonesTheRest)
{
    WrapPick* a = Pick(3, 2);
    EXPECT_EQ(node.Count(), 2);
    WrapPick* b = a->Clone();
    ASSERT_TRUE(b);
    EXPECT_EQ(node.Count(), 3);
    EXPECT_EQ(b->m_wrap.Obj(), node.Obj());
    EXPECT_NE(b->m_pick.Obj(), a->m_pick.Obj());
    EXPECT_NE(b->m_cs.Obj(), a->m_cs.Obj());
    EXPECT_EQ(*b->m_cs, *a->m_cs);
    EXPECT_TRUE(b->m_pick->IsPolPick());
    EXPECT_EQ(b->m_pick->ItemI(), 3);
    EXPECT_EQ(b->m_pick->EdgI(), 2);
    EXPECT_EQ(b->m_pick->EdgT(), 0.25);
    EXPECT_EQ(b->m_crc, 0x1234567890abcdefULL);
    b->SetEdgT(-1);
    EXPECT_EQ(b->m_pick->EdgT(), -1.0);
    EXPECT_EQ(a->m_pick->EdgT(), 0.25);
    EXPECT_TRUE(b->IsPol());
    EXPECT_TRUE(b->IsEdg());
    EXPECT_FALSE(b->IsSurf());
    delete a;
    EXPECT_EQ(node.Count(), 2);
    EXPECT_EQ(b->m_wrap.Obj(), node.Obj());
    delete b;
    EXPECT_EQ(node.Count(), 1);
    EXPECT_TRUE(node.Obj());
}

TEST_F(NodeFixture, EventPickCopyOwnsItsOwnWrapPick)
{
    EventPick a(PICK_EDG, Pick(1, 0), V3(1, 2, 3), V3(0, 0, 1), 0.5, 0.25, 7);
    {
        EventPick copy(a);
        EXPECT_EQ(copy.mask, PICK_EDG);
        ASSERT_TRUE(copy.wrapPick);
        EXPECT_NE(copy.wrapPick.Obj(), a.wrapPick.Obj());
        EXPECT_EQ(copy.pnt, V3(1, 2, 3));
        EXPECT_EQ(copy.pixDist, 0.5);
        EXPECT_EQ(copy.angle, 0.25);
        EXPECT_EQ(copy.depth, 7.0);
        EXPECT_EQ(node.Count(), 3);
    }
    // The copy is gone; the original's pick and node stand.
    ASSERT_TRUE(a.wrapPick);
    EXPECT_EQ(a.wrapPick->m_pick->ItemI(), 1);
    EXPECT_EQ(node.Count(), 2);
    EXPECT_TRUE(node.Obj());

    // Copying a candidate without a pick deletes the target's.
    EventPick bare(PICK_UCS, nullptr, V3(0, 0, 0), V3(0, 0, 1), 0, 0, 0);
    a.Copy(bare);
    EXPECT_FALSE(a.wrapPick);
    EXPECT_EQ(a.mask, PICK_UCS);
    EXPECT_EQ(node.Count(), 1);

    // Self-copy keeps the pick.
    EventPick c(PICK_POL, Pick(2, -1), V3(0, 0, 0), V3(0, 0, 1), 0, 0, 0);
    c.Copy(c);
    ASSERT_TRUE(c.wrapPick);
    EventPick* d = c.Clone();
    ASSERT_TRUE(d && d->wrapPick);
    EXPECT_EQ(d->wrapPick->m_pick->ItemI(), 2);
    delete d;
}

TEST(WrapPickEdge, CornersThroughThePolygonAndSystem)
{
    Points<double> pnts;
    for (const V3& p : {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)}) pnts.AddPoint(p, 4);
    const int idx[] = {0, 1, 2, 3};
    Pol quad(pnts, idx, 4);
    V3 a(9, 9, 9), b(9, 9, 9);
    // No polygon function: no polygon, no edge.
    WrapPick* edge3 = EdgePick(0, 3);
    EXPECT_EQ(edge3->PolP(), nullptr);
    EXPECT_FALSE(edge3->CalcEdgPnt(a, b));
    {
        PolOfPicks reach(quad);
        // Edge 3 closes the chain: corners 3 and 0.
        ASSERT_TRUE(edge3->CalcEdgPnt(a, b));
        EXPECT_EQ(a, V3(0, 2, 0));
        EXPECT_EQ(b, V3(0, 0, 0));
        WrapPick* face = FacePick(0);
        EXPECT_EQ(face->PolP(), &quad);
        EXPECT_FALSE(face->CalcEdgPnt(a, b));
        delete face;
        WrapPick* outside = EdgePick(0, 4);
        EXPECT_FALSE(outside->CalcEdgPnt(a, b));
        delete outside;
    }
    delete edge3;
}

}  // namespace
