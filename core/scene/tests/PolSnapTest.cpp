#include "core/mesh/Pol.h"
#include "core/mesh/PolPick.h"
#include "core/scene/tests/SnapTestUtil.h"

#include <cmath>
#include <initializer_list>
#include <vector>

using namespace snaptest;

namespace {

struct Cand {
    f_PickMask mask;
    int edg;
    int edgPnt;
    double t;
    V3 pnt;
    V3 norm;
    V3 pos;
    int item;
};

CSys<double> Identity(const V3& origin = V3(0, 0, 0))
{
    CSys<double> cs = CSys<double>::World();
    cs.origin = origin;
    return cs;
}

struct PolSnap : SnapFixture {
    Points<double> pnts;
    std::vector<Cand> cands;

    int Pnt(double x, double y, double z = 0.0) { return pnts.AddPoint(V3(x, y, z), 8); }

    // A 2 by 2 square at the origin with a hole from (0.5, 0.5) to (1.5, 1.5), bridged from
    // corner 0 to hole point 4: chain 0 1 2 3 0 4 7 6 5 4 (points 0 and 4 visited twice).
    DynamicArray<int> Bridged()
    {
        for (const V2& q :
             {V2(0, 0), V2(2, 0), V2(2, 2), V2(0, 2), V2(0.5, 0.5), V2(1.5, 0.5), V2(1.5, 1.5), V2(0.5, 1.5)})
            Pnt(q.x, q.y);
        DynamicArray<int> c;
        for (int i : {0, 1, 2, 3, 0, 4, 7, 6, 5, 4}) c.Add(i);
        return c;
    }
    // A 2 by 2 square centred on the origin of its own plane.
    DynamicArray<int> Square()
    {
        DynamicArray<int> c;
        for (const V2& q : {V2(-1, -1), V2(1, -1), V2(1, 1), V2(-1, 1)}) c.Add(Pnt(q.x, q.y));
        return c;
    }

    // The cursor over the view-plane point (x, y): straight down in the front view, from the eye
    // through (x, y, 0) in perspective.
    void Cursor(bool persp, double x, double y)
    {
        if (persp) {
            vpt.SetPersp(V3(0, 0, 10), 0.01, ViewBox());
            Hover(V3(0, 0, 10), V3(x, y, -10));
        } else {
            vpt.SetOrtho(5, 0.01, ViewBox());
            Hover(V3(x, y, 5), V3(0, 0, -1));
        }
    }

    // Drops earlier candidates, then lists the polygon's.
    void Snap(const DynamicArray<int>& chain, f_PickMask mask, const CSys<double>& cs = Identity(), int polI = 3)
    {
        Pol pol(pnts, chain);
        ASSERT_EQ(pol.Count(), chain.Count());
        SSlave<Wrap> wrap;
        ev.ResetSnap();
        const double r = ev.SnapRadius();
        pol.CalcNearSnap(ev, {}, wrap, cs, polI, mask, r * r);
        cands.clear();
        for (int i = 0; i < ev.snapPnts.Count(); ++i) {
            const EventPick& e = *ev.snapPnts[i];
            ASSERT_TRUE(e.wrapPick && e.wrapPick->m_pick);
            const GeomPick<double>& g = *e.wrapPick->m_pick;
            ASSERT_TRUE(g.IsPolPick());
            cands.push_back({e.mask, g.EdgI(), g.EdgPntI(), g.EdgT(), e.pnt, e.norm,
                             static_cast<const PolPick<double>&>(g).pos, g.ItemI()});
        }
    }
    int CountOf(f_PickMask m) const
    {
        int n = 0;
        for (const Cand& c : cands) n += c.mask == m;
        return n;
    }
    bool HasEdge(int k) const
    {
        for (const Cand& c : cands)
            if (c.mask == PICK_EDG && c.edg == k) return true;
        return false;
    }
};

constexpr f_PickMask kAll = PICK_PNT | PICK_EDG | PICK_POL;

// Near the bridged corner (point 0 at positions 0 and 4) the edges 0->1, 3->0, 0->4 and 4->0
// all pass within the radius, yet only the corner is offered, once, under its last position.
TEST_F(PolSnap, BridgedCornerIsOfferedOnceWithoutItsEdges)
{
    for (bool persp : {false, true}) {
        SCOPED_TRACE(persp ? "perspective" : "front");
        const DynamicArray<int> chain = Bridged();
        Cursor(persp, 0.03, 0.01);
        Snap(chain, kAll);
        ASSERT_EQ(cands.size(), 1u);
        const Cand& c = cands[0];
        EXPECT_EQ(c.mask, PICK_PNT);
        EXPECT_EQ(c.item, 3);
        EXPECT_EQ(c.edg, 4);
        EXPECT_EQ(c.edgPnt, 0);
        EXPECT_EQ(c.t, 1.7976931348623157e308);
        EXPECT_EQ(c.pnt, V3(0, 0, 0));
        EXPECT_EQ(c.norm, V3(0, 0, 1));

        // The hole's bridged point 4 (positions 5 and 9) the same way.
        Cursor(persp, 0.52, 0.49);
        Snap(chain, kAll);
        ASSERT_EQ(cands.size(), 1u);
        EXPECT_EQ(cands[0].mask, PICK_PNT);
        EXPECT_EQ(cands[0].edg, 9);
        EXPECT_EQ(cands[0].pnt, V3(0.5, 0.5, 0));
    }
}

// Without corners asked for, the same cursor gives the four edges the bridged corner skipped.
TEST_F(PolSnap, EdgesNearACornerWhenCornersAreNotAsked)
{
    const DynamicArray<int> chain = Bridged();
    Cursor(false, 0.03, 0.01);
    Snap(chain, PICK_EDG | PICK_POL);
    ASSERT_EQ(cands.size(), 4u);
    EXPECT_TRUE(HasEdge(0) && HasEdge(3) && HasEdge(4) && HasEdge(9));
    EXPECT_EQ(CountOf(PICK_POL), 0);
    for (const Cand& c : cands) {
        EXPECT_EQ(c.edgPnt, -1);
        EXPECT_GT(c.t, 0.0);
        EXPECT_LT(c.t, 1.0);
    }
    // Edge 0 runs from (0, 0) to (2, 0): the point under the ray.
    for (const Cand& c : cands)
        if (c.edg == 0) {
            EXPECT_DOUBLE_EQ(c.t, 0.015);
            EXPECT_EQ(c.pnt, V3(0.03, 0, 0));
        }
}

// A plain corner: one candidate and none of its two edges.
TEST_F(PolSnap, PlainCornerHidesItsEdges)
{
    const DynamicArray<int> chain = Bridged();
    Cursor(false, 1.98, 0.03);
    Snap(chain, kAll);
    ASSERT_EQ(cands.size(), 1u);
    EXPECT_EQ(cands[0].mask, PICK_PNT);
    EXPECT_EQ(cands[0].edg, 1);
    EXPECT_EQ(cands[0].pnt, V3(2, 0, 0));
}

// Inside the face, away from corners and edges: one face candidate where the ray meets the
// plane, here the square lifted to z = 1.
TEST_F(PolSnap, FaceCandidateAtTheRayCrossing)
{
    for (bool persp : {false, true}) {
        SCOPED_TRACE(persp ? "perspective" : "front");
        const DynamicArray<int> chain = Square();
        Cursor(persp, 0.3, 0.2);
        Snap(chain, kAll, Identity(V3(0, 0, 1)), 7);
        ASSERT_EQ(cands.size(), 1u);
        const Cand& c = cands[0];
        const V3 hit = persp ? V3(0.27, 0.18, 1) : V3(0.3, 0.2, 1);
        EXPECT_EQ(c.mask, PICK_POL);
        EXPECT_EQ(c.item, 7);
        EXPECT_EQ(c.edg, -1);
        EXPECT_EQ(c.edgPnt, -1);
        EXPECT_EQ(c.t, 1.7976931348623157e308);
        EXPECT_NEAR((c.pnt - hit).Length(), 0.0, 1e-12);
        EXPECT_EQ(c.pos, c.pnt);
    }
}

// Corners or edges under the cursor leave the face out; without them asked for, the face stays.
TEST_F(PolSnap, FaceOnlyWithoutCornerOrEdge)
{
    struct Case {
        double x, y;
        f_PickMask mask;
        int pnt, edg, pol;
    };
    const Case cases[] = {
        {0.97, 0.95, kAll, 1, 0, 0},                 // corner (1, 1)
        {0.97, 0.95, PICK_EDG | PICK_POL, 0, 2, 0},  // its two edges
        {0.97, 0.95, PICK_POL, 0, 0, 1},
        {0.2, 0.96, kAll, 0, 1, 0},  // edge 2 only
        {0.2, 0.5, kAll, 0, 0, 1},
        {0.2, 0.5, PICK_PIVOT | PICK_CENT, 0, 0, 0},
        {1.2, 0.5, PICK_POL, 0, 0, 0},  // outside the face
    };
    const DynamicArray<int> chain = Square();
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x << ", " << k.y << " mask " << k.mask);
        Cursor(false, k.x, k.y);
        Snap(chain, k.mask);
        EXPECT_EQ(CountOf(PICK_PNT), k.pnt);
        EXPECT_EQ(CountOf(PICK_EDG), k.edg);
        EXPECT_EQ(CountOf(PICK_POL), k.pol);
    }
}

// The world normal (the polygon's turned by the system) is negated only within 0.6366197723675814
// radians of the ray's direction: a normal 0.8 away from it stays as it is.
TEST_F(PolSnap, NormalTurnsOnlyCloseToTheRay)
{
    const DynamicArray<int> chain = Square();
    for (double a : {0.0, 0.63, 0.6366, 0.6367, 0.8, 3.0}) {
        SCOPED_TRACE(a);
        CSys<double> cs;
        cs.origin = V3(0, 0, 0);
        cs.I = V3(1, 0, 0);
        cs.J = V3(0, -std::cos(a), -std::sin(a));
        cs.K = V3(0, std::sin(a), -std::cos(a));
        Cursor(false, 0.3, 0.2);
        Snap(chain, kAll, cs);
        ASSERT_EQ(cands.size(), 1u);
        const bool turned = a < 0.6366197723675814;
        EXPECT_NEAR((cands[0].norm - cs.K * (turned ? -1.0 : 1.0)).Length(), 0.0, 1e-12);
        EXPECT_NEAR((cands[0].pnt - V3(0.3, 0.2, 0.2 * std::tan(a))).Length(), 0.0, 1e-12);
    }
}

}  // namespace
