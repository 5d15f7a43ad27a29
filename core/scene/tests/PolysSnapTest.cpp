// The near snaps of a whole mesh: only polygons whose bounding sphere, placed in the world by the
// mesh's system, comes near the cursor are asked, in both view kinds; no near bit or no polygon
// gives nothing.
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Polys.h"
#include "core/scene/tests/SnapTestUtil.h"

#include <vector>

using namespace snaptest;

namespace {

constexpr f_PickMask kAll = PICK_PNT | PICK_EDG | PICK_POL;

CSys<double> Shifted(const V3& origin)
{
    CSys<double> cs = CSys<double>::World();
    cs.origin = origin;
    return cs;
}

struct PolysSnap : SnapFixture {
    FakeElements host;
    Polys mesh{host};

    // Unit squares with their lower left corners at (x, 0), x = 0, 3, 6, ...
    void Squares(int n)
    {
        for (int k = 0; k < n; ++k) {
            DynamicArray<int> c;
            const double x = 3.0 * k;
            for (const V2& q : {V2(x, 0), V2(x + 1, 0), V2(x + 1, 1), V2(x, 1)})
                c.Add(mesh.pnts.AddPoint(V3(q.x, q.y, 0), 16));
            ASSERT_TRUE(mesh.AddPol(c, 8));
        }
        mesh.RefreshBB();
    }
    void Cursor(bool persp, double x, double y)
    {
        if (persp) {
            vpt.SetPersp(V3(x, y, 10), 0.01, ViewBox());
            Hover(V3(x, y, 10), V3(0, 0, -1));
        } else {
            vpt.SetOrtho(5, 0.01, ViewBox());
            Hover(V3(x, y, 5), V3(0, 0, -1));
        }
    }
    // (mask, polygon) of every candidate.
    std::vector<std::pair<f_PickMask, int>> Snap(f_PickMask mask, const CSys<double>& cs = Shifted(V3(0, 0, 0)))
    {
        ev.ResetSnap();
        SSlave<Wrap> wrap;
        mesh.CalcNearSnap(ev, {}, wrap, cs, mask);
        std::vector<std::pair<f_PickMask, int>> out;
        for (int i = 0; i < ev.snapPnts.Count(); ++i) {
            const EventPick& e = *ev.snapPnts[i];
            out.emplace_back(e.mask, e.wrapPick && e.wrapPick->m_pick ? e.wrapPick->m_pick->ItemI() : -1);
        }
        return out;
    }
};

using Cands = std::vector<std::pair<f_PickMask, int>>;

}  // namespace

TEST_F(PolysSnap, OnlyThePolygonUnderTheCursorAnswers)
{
    Squares(4);
    for (bool persp : {false, true}) {
        SCOPED_TRACE(persp ? "perspective" : "top");
        Cursor(persp, 6.03, 0.02);  // at the corner of square 2
        EXPECT_EQ(Snap(kAll), (Cands{{PICK_PNT, 2}}));
        Cursor(persp, 3.5, 0.5);  // inside square 1, far from its sides
        EXPECT_EQ(Snap(kAll), (Cands{{PICK_POL, 1}}));
        Cursor(persp, 2.0, 0.5);  // between squares 0 and 1, beyond the radius of both
        EXPECT_TRUE(Snap(kAll).empty());
    }
}

TEST_F(PolysSnap, TheMeshSystemPlacesTheSpheres)
{
    Squares(2);
    const CSys<double> cs = Shifted(V3(10, 0, 0));
    for (bool persp : {false, true}) {
        SCOPED_TRACE(persp ? "perspective" : "top");
        Cursor(persp, 13.5, 0.97);  // near the top side of square 1 in the world
        EXPECT_EQ(Snap(kAll, cs), (Cands{{PICK_EDG, 1}}));
        Cursor(persp, 3.5, 0.97);  // where that side lies in the mesh's own numbers
        EXPECT_TRUE(Snap(kAll, cs).empty());
    }
}

TEST_F(PolysSnap, NothingWithoutNearBitsOrPolygons)
{
    Cursor(false, 0.02, 0.02);
    EXPECT_TRUE(Snap(kAll).empty());  // no polygon
    Squares(1);
    EXPECT_TRUE(Snap(PICK_GRID | PICK_UCS | PICK_INT).empty());
    EXPECT_EQ(Snap(PICK_EDG | PICK_POL), (Cands{{PICK_EDG, 0}, {PICK_EDG, 0}}));
    // A polygon whose sphere is not built is asked all the same.
    mesh.pols[0]->bubble.Unset();
    EXPECT_EQ(Snap(PICK_PNT), (Cands{{PICK_PNT, 0}}));
}
