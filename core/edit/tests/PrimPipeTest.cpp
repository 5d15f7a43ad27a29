// The primitive builder's pipe: the sweep on its own mesh, its refusals, the flat flag and the
// colour it leaves on every polygon.
#include "core/edit/PrimObj.h"
#include "core/edit/tests/PrimChecks.h"

#include "core/curves/tests/FakeElements.h"
#include "core/options/Options.h"
#include "testing/scene/MeshChecks.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

using V3 = Vec3<double>;

struct Pipe {
    int type = 0, shape = 0, sides = 4, rail = 0;
    double width = 0.1;
    bool closed = false;
    const char* name = nullptr;
};

struct Built {
    FakeElements host;
    _PrimObj obj{host};
    st_UV_OPTIONS uv;
    Polys& mesh() { return obj.m_polys; }
    Built() { uv.Active = 1; }
};

// Values per point: the given ones, else 0.2 for "Round" and 1 otherwise.
void Build(Built& b, const Pipe& p, std::initializer_list<V3> pts, int colour = 3,
           std::initializer_list<double> vals = {})
{
    VectorArray<V3, double> points;
    for (const V3& q : pts) points.Add(q, 4);
    DynamicArray<double> values;
    for (double v : vals) values.Add(v, 4);
    for (int i = values.m_count; i < points.m_count; ++i) values.Add(p.rail == 2 ? 0.2 : 1.0, 4);
    b.obj.AllocPipe(p.type, p.shape, p.width, p.sides, p.rail, 4, points, values, V3(0, 0, 1), p.closed, colour, p.name,
                    b.uv, 1e-6);
}

const std::initializer_list<V3> kLine = {V3(0, 0, 0), V3(2, 0, 0)};
const std::initializer_list<V3> kSquare = {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)};

}  // namespace

TEST(PrimPipe, OpenSquarePipeIsAClosedPrismWithFaceFlagOne)
{
    Built b;
    b.obj.m_flat = true;
    b.uv.StretchMode.SetValue(4);
    Build(b, Pipe{}, kLine);
    EXPECT_FALSE(b.obj.m_flat);
    ASSERT_EQ(b.mesh().pols.Count(), 6);
    for (int p = 0; p < 6; ++p) {
        EXPECT_EQ(b.mesh().pols[p]->polGroup, 1) << p;
        EXPECT_EQ(b.mesh().pols[p]->sketchColor, 3) << p;
    }
    const MeshReport r = CheckMesh(FacesOf(b.mesh()));
    EXPECT_TRUE(r.Solid()) << r.Text();
    EXPECT_NEAR(r.volume, 0.1 * 0.1 * 2, 1e-12);
    ASSERT_EQ(b.mesh().uvMaps.Count(), 1);
    EXPECT_TRUE(b.mesh().uvMaps[0]->IsName("1"));
    EXPECT_EQ(b.uv.StretchMode.value, 2);
}

TEST(PrimPipe, RoundSectionsAndClosedRails)
{
    // Sides 4: a 16-point section, 16 sides and two caps of 16 corners.
    Built circle;
    Build(circle, Pipe{0, 1, 4, 0, 0.1, false, "Pipe"}, kLine);
    const auto chains = prim_test::Chains(circle.mesh());
    ASSERT_EQ(chains.size(), 18u);
    int caps = 0;
    for (const auto& c : chains) caps += c.size() == 16;
    EXPECT_EQ(caps, 2);
    EXPECT_TRUE(circle.mesh().uvMaps[0]->IsName("Pipe"));

    // A closed rail: a seamless tube without caps, a closed surface of genus 1.
    Built tube;
    Build(tube, Pipe{0, 0, 4, 0, 0.1, true}, kSquare);
    const MeshReport r = CheckMesh(FacesOf(tube.mesh()));
    EXPECT_TRUE(r.Closed()) << r.Text();
    EXPECT_EQ(r.genus, 1);
    for (int p = 0; p < tube.mesh().pols.Count(); ++p)
        EXPECT_EQ(prim_test::Chains(tube.mesh())[size_t(p)].size(), 4u) << p;
}

TEST(PrimPipe, RefusalsLeaveOrSetTheColours)
{
    struct Row {
        double width;
        int type;
        std::initializer_list<V3> pts;
        int pols;    // after the polygon already there
        int colour;  // of that polygon
        bool flat;
    };
    const Row rows[] = {
        {0.00001, 0, kLine, 7, 3, false},     // the narrowest pipe builds
        {0.000009, 0, kLine, 1, 5, true},     // narrower: nothing, colours left
        {0.1, 0, {V3(0, 0, 0)}, 1, 5, true},  // one point: nothing
        {0.1, 2, kLine, 1, 3, false},         // another form: nothing, the colour set
        {0.1, 1, kLine, 1, 3, false},         // NURBS: surfaces only
    };
    for (const Row& row : rows) {
        Built b;
        b.obj.m_flat = true;
        const int first[3] = {b.mesh().pnts.AddPoint(V3(5, 5, 5), 4), b.mesh().pnts.AddPoint(V3(6, 5, 5), 4),
                              b.mesh().pnts.AddPoint(V3(6, 6, 5), 4)};
        ASSERT_TRUE(b.mesh().pols.Count() == 0 && b.mesh().AddPol(first, 3, 4));
        b.mesh().pols[0]->sketchColor = 5;
        Pipe p;
        p.width = row.width;
        p.type = row.type;
        Build(b, p, row.pts);
        EXPECT_EQ(b.mesh().pols.Count(), row.pols) << row.width << " " << row.type;
        EXPECT_EQ(b.mesh().pols[0]->sketchColor, row.colour) << row.width << " " << row.type;
        EXPECT_EQ(b.obj.m_flat, row.flat) << row.width << " " << row.type;
        if (row.type == 1) {
            EXPECT_GT(b.mesh().surfs.Count(), 0);
            for (int s = 0; s < b.mesh().surfs.Count(); ++s) EXPECT_EQ(b.mesh().surfs[s]->sketch, 3) << s;
        }
    }
}

// "Round" on a closed square: every corner rounded with its own point's radius, point 0's at the
// joint that closes the rail. A 90 degree fillet of radius r leaves each side r from the corner,
// where the rail (the centres of the square sections) then passes.
TEST(PrimPipe, RoundClosedSquareRoundsPointZerosCornerAtTheClosingJoint)
{
    Built b;
    Build(b, Pipe{0, 0, 4, 2, 0.1, true}, kSquare, 3, {0.1, 0.2, 0.3, 0.4});
    ASSERT_GT(b.mesh().pols.Count(), 0);
    const MeshReport r = CheckMesh(FacesOf(b.mesh()));
    EXPECT_TRUE(r.Closed()) << r.Text();
    EXPECT_EQ(r.genus, 1);

    std::vector<V3> centres;
    for (int i = 0; 4 * i + 3 < b.mesh().pnts.Count(); ++i) {
        V3 c(0, 0, 0);
        for (int k = 0; k < 4; ++k) c += b.mesh().pnts.pos[4 * i + k];
        centres.push_back(c * 0.25);
    }
    const auto passes = [&centres](const V3& p) {
        for (const V3& c : centres)
            if ((c - p).Length() < 1e-9) return true;
        return false;
    };
    const V3 corner[] = {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)};
    const double radius[] = {0.1, 0.2, 0.3, 0.4};
    for (int i = 0; i < 4; ++i) {
        const V3 in = (corner[i] - corner[(i + 3) % 4]) * 0.5, out = (corner[(i + 1) % 4] - corner[i]) * 0.5;
        EXPECT_FALSE(passes(corner[i])) << "corner " << i << " is rounded";
        EXPECT_TRUE(passes(corner[i] - in * radius[i])) << "corner " << i;
        EXPECT_TRUE(passes(corner[i] + out * radius[i])) << "corner " << i;
        // Nothing on either side nearer the corner: the arc starts there.
        for (const V3& c : centres)
            for (const V3& side : {out, in * -1.0}) {
                const double t = (c - corner[i]).Dot(side);
                const bool onSide = (c - corner[i] - side * t).Length() < 1e-9;
                EXPECT_FALSE(onSide && t > 1e-9 && t < radius[i] - 1e-9) << "corner " << i << " at " << t;
            }
    }
}
