// The wall builder's polygons: a straight path on each side, flat, without surfaces, a closed
// square ring in both turn senses, mitred ends and the UV map; every solid closed, outward and
// of its volume, the long faces on the surfaces of the lines they come from.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/edit/tests/PrimChecks.h"
#include "core/mesh/MeshCheck.h"
#include "core/mesh/Polys.h"
#include "core/objects/Wall.h"
#include "core/options/Options.h"
#include "testing/scene/MeshChecks.h"

namespace {

using V3 = Vec3<double>;
using Pts = VectorArray<V3, double>;

Pts MakePath(std::initializer_list<V3> pts)
{
    Pts p;
    for (const V3& v : pts) p.Add(v, 4);
    return p;
}

struct Built {
    FakeElements host;
    Wall wall{host};
    st_UV_OPTIONS uv;
    bool built = false;
    Polys& mesh() { return wall.m_polys; }
    void Build(const Pts& path, int side, double width, double height, const char* left = "L", const char* right = "R",
               const Pts& ends = Pts(), const char* map = nullptr)
    {
        built =
            wall.AllocWallUV(path, ends, side, width, height, -1, left, right, CSys<double>::World(), 1e-10, map, uv);
        EXPECT_EQ(built, mesh().pols.Count() > 0);
        const char* why = "";
        EXPECT_TRUE(CheckPolys(mesh(), &why)) << why;
    }
    // The material of every vertical face lying wholly where on() holds.
    std::vector<int> MatsWhere(bool (*on)(const V3&))
    {
        std::vector<int> out;
        for (int p = 0; p < mesh().pols.Count(); ++p) {
            const Pol& pol = *mesh().pols[p];
            bool all = true, low = false, high = false;
            for (int k = 0; k < pol.chain.m_count; ++k) {
                const V3 v = mesh().pnts.pos[pol.chain[k]];
                all = all && on(v);
                low = low || v.z < 1e-9;
                high = high || v.z > 1e-9;
            }
            if (all && low && high) out.push_back(pol.matI);
        }
        return out;
    }
    int Mat(const char* name) const
    {
        for (int m = 0; m < host.mats.Count(); ++m)
            if (host.mats[m] && std::string(host.mats[m]->Text()) == name) return m;
        return -2;
    }
};

bool OnPath(const V3& v) { return std::fabs(v.y) < 1e-9; }
bool OnMinus(const V3& v) { return std::fabs(v.y + 0.2) < 1e-9; }
bool OnPlus(const V3& v) { return std::fabs(v.y - 0.2) < 1e-9; }
bool OnMinusHalf(const V3& v) { return std::fabs(v.y + 0.1) < 1e-9; }
bool OnPlusHalf(const V3& v) { return std::fabs(v.y - 0.1) < 1e-9; }

}  // namespace

TEST(WallUV, StraightWallOnEachSide)
{
    const Pts path = MakePath({V3(0, 0, 0), V3(4, 0, 0)});
    // Right: the path's face on the left surface, the offset face on the right one.
    Built right;
    right.Build(path, 1, 0.2, 2.5);
    EXPECT_FALSE(right.wall.m_flat);
    ASSERT_EQ(right.mesh().pols.Count(), 6);
    MeshReport r = CheckMesh(prim_test::LoopFaces(right.mesh()));
    EXPECT_TRUE(r.Closed() && r.Outward()) << r.Text();
    EXPECT_NEAR(r.volume, 2.0, 1e-12);
    ASSERT_EQ(right.host.mats.Count(), 2);
    const int l = right.Mat("L"), rr = right.Mat("R");
    EXPECT_EQ(right.host.mats[l]->colour, V3(1, 0, 0));
    EXPECT_EQ(right.host.mats[rr]->colour, V3(0, 1, 0));
    EXPECT_EQ(right.MatsWhere(&OnPath), std::vector<int>{l});
    // The wall lies on the right of the path.
    EXPECT_EQ(right.MatsWhere(&OnMinus), std::vector<int>{rr});
    int others = 0;
    for (int p = 0; p < right.mesh().pols.Count(); ++p) others += right.mesh().pols[p]->matI == -1;
    EXPECT_EQ(others, 4);

    // Left: the roles swap.
    Built left;
    left.Build(path, 0, 0.2, 2.5);
    EXPECT_NEAR(CheckMesh(prim_test::LoopFaces(left.mesh())).volume, 2.0, 1e-12);
    EXPECT_EQ(left.MatsWhere(&OnPath), std::vector<int>{left.Mat("R")});
    EXPECT_EQ(left.MatsWhere(&OnPlus), std::vector<int>{left.Mat("L")});

    // Centred: straddles the path.
    Built centre;
    centre.Build(path, 2, 0.2, 2.5);
    r = CheckMesh(prim_test::LoopFaces(centre.mesh()));
    EXPECT_TRUE(r.Closed() && r.Outward()) << r.Text();
    EXPECT_NEAR(r.volume, 2.0, 1e-12);
    EXPECT_EQ(centre.MatsWhere(&OnPlusHalf), std::vector<int>{centre.Mat("L")});
    EXPECT_EQ(centre.MatsWhere(&OnMinusHalf), std::vector<int>{centre.Mat("R")});
}

TEST(WallUV, FlatUnnamedMappedAndMitred)
{
    const Pts path = MakePath({V3(0, 0, 0), V3(4, 0, 0)});
    Built flat;
    flat.Build(path, 1, 0.2, 0);
    EXPECT_TRUE(flat.wall.m_flat);
    ASSERT_EQ(flat.mesh().pols.Count(), 1);
    for (int i = 0; i < flat.mesh().pnts.Count(); ++i) EXPECT_EQ(flat.mesh().pnts.pos[i].z, 0.0) << i;

    Built bare;
    bare.Build(path, 1, 0.2, 2.5, nullptr, nullptr);
    EXPECT_EQ(bare.host.mats.Count(), 0);
    for (int p = 0; p < bare.mesh().pols.Count(); ++p) EXPECT_EQ(bare.mesh().pols[p]->matI, -1) << p;
    EXPECT_EQ(bare.mesh().uvMaps.Count(), 0);

    Built mapped;
    mapped.uv.Active = 1;
    mapped.Build(path, 1, 0.2, 2.5);
    ASSERT_EQ(mapped.mesh().uvMaps.Count(), 1);
    EXPECT_STREQ(mapped.mesh().uvMaps[0]->name.Text(), "1");
    Built named;
    named.uv.Active = 1;
    named.Build(path, 1, 0.2, 2.5, "L", "R", Pts(), "walls");
    ASSERT_EQ(named.mesh().uvMaps.Count(), 1);
    EXPECT_STREQ(named.mesh().uvMaps[0]->name.Text(), "walls");

    // Both ends cut at 45 degrees: a trapezoid prism of 4 m along the path, 3.6 m along the offset.
    Built mitred;
    mitred.Build(path, 1, 0.2, 2.5, "L", "R", MakePath({V3(1, -1, 0), V3(-1, -1, 0)}));
    const MeshReport r = CheckMesh(prim_test::LoopFaces(mitred.mesh()));
    EXPECT_TRUE(r.Closed() && r.Outward()) << r.Text();
    EXPECT_NEAR(r.volume, 0.2 * (4 + 3.6) / 2 * 2.5, 1e-12);
}

TEST(WallUV, ClosedSquareRingInBothSenses)
{
    // A band of 0.1 lies inside the square (volume 2.5 x (16 - 3.8^2)) or outside it (2.5 x
    // (4.2^2 - 16)): right of the path as it runs, whichever way it turns; the path's loop keeps
    // the path's surface either way.
    const V3 a(0, 0, 0), b(4, 0, 0), c(4, 4, 0), d(0, 4, 0);
    const Pts acw = MakePath({a, b, c, d, a}), cw = MakePath({a, d, c, b, a});
    const auto onSquare = [](const V3& v) {
        return std::fabs(v.x) < 1e-9 || std::fabs(v.y) < 1e-9 || std::fabs(v.x - 4) < 1e-9 || std::fabs(v.y - 4) < 1e-9;
    };
    struct Row {
        const char* name;
        const Pts* path;
        int side;
    };
    for (const Row& row :
         {Row{"acw right", &acw, 1}, Row{"acw left", &acw, 0}, Row{"cw right", &cw, 1}, Row{"cw left", &cw, 0}}) {
        Built w;
        w.Build(*row.path, row.side, 0.1, 2.5);
        const MeshReport r = CheckMesh(prim_test::LoopFaces(w.mesh()));
        EXPECT_TRUE(r.Closed() && r.Outward()) << row.name << " " << r.Text();
        const bool outside = (row.path == &acw) == (row.side == 1);
        EXPECT_NEAR(r.volume, outside ? 4.1 : 3.9, 1e-12) << row.name;
        const int pathMat = w.Mat(row.side == 1 ? "L" : "R"), offsetMat = w.Mat(row.side == 1 ? "R" : "L");
        int onPath = 0, onOffset = 0;
        for (int p = 0; p < w.mesh().pols.Count(); ++p) {
            const Pol& pol = *w.mesh().pols[p];
            bool square = true, low = false, high = false;
            for (int k = 0; k < pol.chain.m_count; ++k) {
                const V3 v = w.mesh().pnts.pos[pol.chain[k]];
                square = square && onSquare(v);
                low = low || v.z < 1e-9;
                high = high || v.z > 1e-9;
            }
            if (!low || !high) {
                EXPECT_EQ(pol.matI, -1) << row.name << " cap " << p;
                continue;
            }
            EXPECT_EQ(pol.matI, square ? pathMat : offsetMat) << row.name << " " << p;
            ++(square ? onPath : onOffset);
        }
        EXPECT_EQ(onPath, 4) << row.name;
        EXPECT_EQ(onOffset, 4) << row.name;
    }
}

TEST(WallUV, DegenerateInputsBuildNothing)
{
    const Pts path = MakePath({V3(0, 0, 0), V3(4, 0, 0)});
    const struct {
        const char* name;
        Pts path;
        int side;
        double width, height;
    } rows[] = {
        {"no width right", path, 1, 0, 2.5},
        {"no width centred", path, 2, 0, 2.5},
        {"one point", MakePath({V3(1, 1, 0)}), 1, 0.2, 2.5},
        {"a point twice", MakePath({V3(1, 1, 0), V3(1, 1, 0)}), 0, 0.2, 2.5},
        // A closed chain of two points closer than the tolerance is one point.
        {"two points 2.4e-16 apart, closed", MakePath({V3(1, 1, 0), V3(1 + 2.4e-16, 1, 0), V3(1, 1, 0)}), 0, 0.2, 2.5},
        {"two points 2.4e-16 apart", MakePath({V3(1, 1, 0), V3(1, 1 + 2.4e-16, 0)}), 2, 0.2, 2.5},
        {"side 3", path, 3, 0.2, 2.5},
        {"width not finite", path, 1, NAN, 2.5},
        {"height not finite", path, 1, 0.2, INFINITY},
    };
    for (const auto& row : rows) {
        Built w;
        w.Build(row.path, row.side, row.width, row.height);
        EXPECT_EQ(w.mesh().pols.Count(), 0) << row.name;
        EXPECT_EQ(w.host.mats.Count(), 0) << row.name;
    }
}

TEST(WallUV, RepeatedClicksCountOnce)
{
    // A 4 m square ring with a click repeated 1e-12 away (at a corner, mid-edge, before and after
    // the closing point): the wall of the square without it, 0.2 wide and 2.5 high, inside
    // (2.5 x (16 - 3.6^2)) or outside (2.5 x (4.4^2 - 16)).
    const V3 a(0, 0, 0), b(4, 0, 0), c(4, 4, 0), d(0, 4, 0), e(1e-12, 0, 0), f(0, -1e-12, 0);
    const struct {
        const char* name;
        Pts path;
    } rows[] = {
        {"corner", MakePath({a, b, b + e, c, d, a})},
        {"mid-edge", MakePath({a, V3(2, 0, 0), V3(2, 0, 0) + e, b, c, d, a})},
        {"before closing", MakePath({a, b, c, d, a + e, a})},
        {"after closing", MakePath({a, b, c, d, a, a + e})},
        {"after closing, across", MakePath({a, b, c, d, a, a + f})},
    };
    for (int side : {0, 1}) {
        Built plain;
        plain.Build(MakePath({a, b, c, d, a}), side, 0.2, 2.5);
        for (const auto& row : rows) {
            Built w;
            w.Build(row.path, side, 0.2, 2.5);
            EXPECT_TRUE(w.built) << row.name << " " << side;
            const MeshReport r = CheckMesh(prim_test::LoopFaces(w.mesh()));
            EXPECT_TRUE(r.Closed() && r.Outward() && r.crossings == 0) << row.name << " " << side << " " << r.Text();
            EXPECT_NEAR(r.volume, side == 0 ? 7.6 : 8.4, 1e-9) << row.name << " " << side;
            EXPECT_EQ(w.mesh().pols.Count(), plain.mesh().pols.Count()) << row.name << " " << side;
        }
    }
}
