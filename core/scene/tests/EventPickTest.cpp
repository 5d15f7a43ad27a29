#include "core/scene/EditMesh.h"
#include "core/scene/tests/SnapTestUtil.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/RecScene.h"

#include <cmath>

using namespace snaptest;

namespace {

struct NodeFixture : ::testing::Test {
    Wrap wrap;
    SSlave<Wrap>& node = *wrap.ThisSL();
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
    // The bare node has no snap object: the polygon pick names no polygon of one.
    EXPECT_FALSE(b->IsPol());
    EXPECT_TRUE(b->m_pick->IsPol());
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
    // No snap object: no polygon, no edge.
    WrapPick* loose = EdgePick(0, 3);
    EXPECT_EQ(loose->PolP(), nullptr);
    EXPECT_FALSE(loose->CalcEdgPnt(a, b));
    delete loose;
    {
        PolOfPicks reach(quad);
        // Edge 3 closes the chain: corners 3 and 0.
        WrapPick* edge3 = EdgePick(0, 3);
        ASSERT_TRUE(edge3->CalcEdgPnt(a, b));
        EXPECT_EQ(a, V3(0, 2, 0));
        EXPECT_EQ(b, V3(0, 0, 0));
        delete edge3;
        WrapPick* face = FacePick(0);
        EXPECT_EQ(face->PolP(), reach.obj.m_polys.pols[0]);
        EXPECT_EQ(&face->PolC(), reach.obj.m_polys.pols[0]);
        EXPECT_EQ(face->SurfP(), nullptr);
        EXPECT_FALSE(face->CalcEdgPnt(a, b));
        delete face;
        // A pick past the mesh's polygons addresses none.
        WrapPick* past = FacePick(1);
        EXPECT_EQ(past->PolP(), nullptr);
        delete past;
        WrapPick* outside = EdgePick(0, 4);
        EXPECT_FALSE(outside->CalcEdgPnt(a, b));
        delete outside;
    }
}

}  // namespace

namespace {

// A floor (polygon 0) and a wall (polygon 1) folded at a right angle along the X axis; an edge
// pick shares with a face pick the face's polygon.
struct Fold : ::testing::Test {
    Points<double> pnts;
    Pol* floor = nullptr;
    Pol* wall = nullptr;
    PolOfPicks* reach = nullptr;
    void SetUp() override
    {
        for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(0, 0, 1), V3(1, 0, 1)})
            pnts.AddPoint(p, 8);
        const int f[] = {0, 1, 2, 3}, w[] = {1, 0, 4, 5};
        floor = new Pol(pnts, f, 4);
        wall = new Pol(pnts, w, 4);
        reach = new PolOfPicks(std::vector<const Pol*>{floor, wall});
    }
    void TearDown() override
    {
        delete reach;
        delete wall;
        delete floor;
    }
    static EventPick Face(int pol) { return EventPick(PICK_POL, FacePick(pol), V3(0, 0, 0), V3(0, 0, 1), 0, 0, 0); }
};

TEST_F(Fold, SharedPolygonOfTwoPicks)
{
    const EventPick a = Face(0), b = Face(0), w = Face(1);
    SObject<WrapPick> same(EventPick::CalcSharedPol(a, b));
    ASSERT_TRUE(same);
    EXPECT_NE(same.Obj(), a.wrapPick.Obj());
    EXPECT_EQ(same->m_pick->ItemI(), 0);
    // Two faces of different polygons share none.
    EXPECT_EQ(EventPick::CalcSharedPol(a, w), nullptr);
    const EventPick bare(PICK_UCS, nullptr, V3(0, 0, 0), V3(0, 0, 1), 0, 0, 0);
    EXPECT_EQ(EventPick::CalcSharedPol(a, bare), nullptr);
    // The fold edge lies on the wall too (the topology of the snap object).
    const EventPick e(PICK_EDG, EdgePick(0, 0), V3(0.5, 0, 0), V3(0, 0, 1), 0, 0, 0);
    SObject<WrapPick> onWall(EventPick::CalcSharedPol(w, e));
    ASSERT_TRUE(onWall);
    EXPECT_EQ(onWall->m_pick->ItemI(), 1);
    EXPECT_FALSE(onWall->IsEdg());
    EXPECT_EQ(onWall->m_pick->EdgPntI(), -1);
    EXPECT_FALSE(onWall->m_pick->IsEdgT());

    V3 n(0, 0, 0);
    ASSERT_TRUE(EventPick::CalcSharedPolNorm(n, a, b));
    EXPECT_EQ(std::fabs(n.z), 1.0);
    EXPECT_FALSE(EventPick::CalcSharedPolNorm(n, a, bare));
}

TEST_F(Fold, PicksAtACornerShareThePolygonsAroundIt)
{
    // Corner 1 of the floor's edge 0 is point 1, a corner of the wall too.
    const EventPick corner(PICK_PNT, OnSnapObj(new WrapPick(PolPick<double>(0, 0, 1, GeomPick<double>::kNoT), {})),
                           V3(1, 0, 0), V3(0, 0, 1), 0, 0, 0);
    const EventPick w = Face(1);
    SObject<WrapPick> shared(EventPick::CalcSharedPol(w, corner));
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->m_pick->ItemI(), 1);
    // A corner of the floor alone (point 3): nothing shared with the wall.
    const EventPick lone(PICK_PNT, OnSnapObj(new WrapPick(PolPick<double>(0, 2, 1, GeomPick<double>::kNoT), {})),
                         V3(0, 1, 0), V3(0, 0, 1), 0, 0, 0);
    EXPECT_EQ(EventPick::CalcSharedPol(w, lone), nullptr);
    // Picks on different snap objects share nothing.
    PolOfPicks second(std::vector<const Pol*>{floor, wall});
    const EventPick elsewhere = Face(1);
    EXPECT_EQ(EventPick::CalcSharedPol(elsewhere, corner), nullptr);
}

TEST_F(Fold, MitreNormalOfTheFoldEdge)
{
    const EventPick a = Face(0), b = Face(1);
    const EventPick e(PICK_EDG, EdgePick(0, 0), V3(0.5, 0, 0), V3(0, 0, 1), 0, 0, 0);
    V3 n(0, 0, 0);
    ASSERT_TRUE(EventPick::CalcSharedEdgNorm(n, a, b, e));
    EXPECT_NEAR(n.Length(), std::sqrt(2.0), 1e-12);
    EXPECT_EQ(n.x, 0.0);
    EXPECT_NEAR(std::fabs(n.y), 1.0, 1e-12);
    EXPECT_NEAR(std::fabs(n.z), 1.0, 1e-12);
    // Both sides on one polygon, or no edge: nothing.
    EXPECT_FALSE(EventPick::CalcSharedEdgNorm(n, a, a, e));
    EXPECT_FALSE(EventPick::CalcSharedEdgNorm(n, a, b, b));
}

}  // namespace

namespace {

// A node wrapping an object of eight triangles over six points, polygon 7 on vertices 3, 4, 5,
// at a node system moved by (0, 0, 2) and turned a quarter about X.
struct CrcNode : ::testing::Test {
    FakeElements elem;
    RecScene scene;
    GObj* obj = new GObj(elem);
    RecWrap* node = nullptr;
    void SetUp() override
    {
        for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)})
            obj->m_polys.pnts.AddPoint(p, 8);
        for (int k = 0; k < 8; ++k) {
            const int tri[] = {k == 7 ? 3 : 0, k == 7 ? 4 : 1, k == 7 ? 5 : 2};
            obj->m_polys.pols.Move(new Pol(obj->m_polys.pnts, tri, 3), 8);
        }
        node = scene.AddObjNode("n", obj);
        node->m_cs.J = V3(0, 0, 1);
        node->m_cs.K = V3(0, -1, 0);
        node->m_cs.origin = V3(0, 0, 2);
        TheTestSysIO().hostBuild = SysIO::HostBuild_Cinema4D;
    }
    void TearDown() override { TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave; }
    SSlave<Wrap> Handle() { return node->Handle(); }
};

TEST_F(CrcNode, NodePickTakesSystemSnapObjectAndChecksum)
{
    WrapPick w(PolPick<double>(7, -1, -1, GeomPick<double>::kNoT), Handle());
    EXPECT_TRUE(w.IsEqualWrap(Handle()));
    EXPECT_EQ(w.SnapObjP(), obj);
    EXPECT_EQ(w.SnapObjMP(), obj);
    ASSERT_TRUE(w.m_cs);
    EXPECT_EQ(*w.m_cs, node->m_cs);
    // CRC-64/WE of 07 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00.
    EXPECT_EQ(w.m_crc, 0x81850B45E16C4606ull);
    EXPECT_TRUE(w.IsValidSnap());
    EXPECT_TRUE(w.IsPol());
    EXPECT_EQ(w.PolP(), obj->m_polys.pols[7]);
    V3 n;
    ASSERT_TRUE(w.CalcNorm(n));
    EXPECT_NEAR(n.y, -1, 1e-12);  // the local +Z normal, turned with the node

    std::unique_ptr<CSys<double>> cs(w.CloneCSys());
    ASSERT_TRUE(cs);
    EXPECT_NE(cs.get(), w.m_cs.Obj());
    EXPECT_EQ(*cs, node->m_cs);

    // The vertex list changes: the pick names another polygon now.
    Pol& p = *obj->m_polys.pols[7];
    p.chain.m_array[1] = 5;
    p.chain.m_array[2] = 4;
    EXPECT_EQ(w.CalcCrc(), 0x0A5479E5D8E83FE5ull);
    EXPECT_FALSE(w.IsValidSnap());
    EXPECT_FALSE(w.IsPol());
    EXPECT_FALSE(w.CalcNorm(n));
    EXPECT_EQ(w.PolP(), nullptr);

    // LightWave's node systems are the world.
    TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave;
    WrapPick lw(PolPick<double>(7, -1, -1, GeomPick<double>::kNoT), Handle());
    ASSERT_TRUE(lw.m_cs);
    EXPECT_EQ(*lw.m_cs, CSys<double>::World());
    EXPECT_EQ(lw.m_crc, 0x0A5479E5D8E83FE5ull);
}

TEST_F(CrcNode, StalePicksShareNoPolygon)
{
    auto face = [this] {
        return EventPick(PICK_POL, new WrapPick(PolPick<double>(7, V3(0, 0, 0)), Handle()), V3(0, 0, 0), V3(0, 0, 1), 0,
                         0, 0);
    };
    const EventPick a = face(), b = face();
    std::unique_ptr<WrapPick> shared(EventPick::CalcSharedPol(a, b));
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->m_crc, 0x81850B45E16C4606ull);
    obj->m_polys.pols[7]->chain.m_array[1] = 5;
    EXPECT_EQ(EventPick::CalcSharedPol(a, b), nullptr);
    V3 n;
    EXPECT_FALSE(EventPick::CalcSharedPolNorm(n, a, b));
}

TEST_F(CrcNode, ObjectPicksTakeNoChecksumAndIndicesAreBounded)
{
    WrapPick onObj(PolPick<double>(7, -1, -1, GeomPick<double>::kNoT), *obj);
    EXPECT_EQ(onObj.m_crc, 0u);
    EXPECT_FALSE(onObj.m_cs);
    EXPECT_TRUE(onObj.IsEqualWrap(SSlave<Wrap>()));
    EXPECT_FALSE(onObj.IsEqualWrap(Handle()));
    EXPECT_EQ(onObj.CloneCSys(), nullptr);
    obj->m_polys.pols[7]->chain.m_array[1] = 5;
    EXPECT_TRUE(onObj.IsValidSnap());  // never invalidated by a checksum

    struct Case {
        const char* what;
        WrapPick pick;
        bool valid;
    };
    const Case cases[] = {
        {"the last polygon", WrapPick(PolPick<double>(7, 0, 0.5), *obj), true},
        {"past the polygons", WrapPick(PolPick<double>(8, 0, 0.5), *obj), false},
        {"no polygon named", WrapPick(PolPick<double>(-1, 0, 0.5), *obj), true},
        {"past the surfaces", WrapPick(SurfPick<double>(0), *obj), false},
        {"no snap object", WrapPick(PolPick<double>(0, 0, 0.5), SSlave<Wrap>()), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pick.IsValidSnap(), c.valid) << c.what;
        EXPECT_EQ(c.pick.m_crc, 0u) << c.what;
    }
    // Only a named polygon of the snap object has a checksum.
    EXPECT_NE(cases[0].pick.CalcCrc(), 0u);
    for (int k = 1; k < 5; ++k) EXPECT_EQ(cases[k].pick.CalcCrc(), 0u) << cases[k].what;
    // Without a node a pick stays empty.
    WrapPick bare(PolPick<double>(7, -1, -1, GeomPick<double>::kNoT), SSlave<Wrap>());
    EXPECT_EQ(bare.SnapObjP(), nullptr);
    EXPECT_FALSE(bare.m_cs);
    EXPECT_EQ(bare.m_crc, 0u);
}

}  // namespace

// A press reads a host mesh afresh (EditMesh::ReadInputAgain), which drops the node's snap object:
// a polygon pick moves over to the new one while its checksum still names the same polygon there,
// and stays invalid once the polygon it named has changed.
TEST(WrapPickRebind, PolygonPickSurvivesAFreshReadOfItsMesh)
{
    TheTestSysIO().hostBuild = SysIO::HostBuild_Cinema4D;
    RecScene scene;
    RecWrap* m = scene.AddMeshNode("m");
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}) m->m_mesh.AddPnt(p);
    m->m_mesh.AddElem({0, 1, 2}, FakeElements::Face);
    m->m_mesh.AddElem({0, 2, 3}, FakeElements::Face);
    WrapPick w(PolPick<double>(1, -1, -1, GeomPick<double>::kNoT), m->Handle());
    ASSERT_NE(w.m_crc, 0u);
    ASSERT_TRUE(w.IsPol());
    m->EditMeshM().ReadInputAgain();
    EXPECT_TRUE(w.IsValidSnap());
    EXPECT_TRUE(w.IsPol());
    ASSERT_NE(w.SnapObjP(), nullptr);
    // The node's new snap object (the old one's address may be reused, so compare with the node's).
    EXPECT_EQ(w.SnapObjP(), m->EditMeshM().SnapObjDefer().Obj());
    ASSERT_NE(w.PolP(), nullptr);
    EXPECT_EQ(w.PolP()->chain.m_count, 3);

    // The host's second polygon now runs over other points: the pick names nothing.
    m->m_mesh.elemPnts.Row(1)[2] = 1;
    m->EditMeshM().ReadInputAgain();
    EXPECT_FALSE(w.IsValidSnap());
    EXPECT_FALSE(w.IsPol());
    EXPECT_EQ(w.PolP(), nullptr);
    TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave;
}
