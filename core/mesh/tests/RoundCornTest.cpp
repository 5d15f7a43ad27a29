// Corner patches: the cases by the number of edges at a vertex and how many of them are rounded.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/cell/values/EnumCells.h"
#include "core/mesh/RoundCorn.h"
#include "core/mesh/RoundEdg.h"
#include "core/mesh/tests/SMeshFixtures.h"

namespace {

using namespace smesh_test;

TEST(RoundCorn, FindsTheFirstCyclicRun)
{
    struct Case {
        std::vector<bool> flags;
        int n;
        int expected;
    };
    const Case cases[] = {
        {{}, 1, -1},
        {{true}, 2, -1},
        {{false, true, true}, 2, 1},
        {{true, false, true}, 2, 2},  // wraps round from the last entry
        {{true, true, true}, 1, -1},  // no entry before a run differs
        {{false, true, false, true}, 1, 1},
        {{true, false, false, false}, 2, -1},
    };
    for (const Case& c : cases) {
        DynamicArray<bool> f;
        for (bool b : c.flags) f.Add(b, 4);
        EXPECT_EQ(ArrayFindItemsSequenceLoop(f, true, c.n), c.expected);
    }
}

// Two of the three edges at vertex 4 (0, 0, 1) of the cube, on the top face.
constexpr std::array<int, 3> kTop45{Cube::kTop, 4, 5}, kTop74{Cube::kTop, 7, 4};

TEST(RoundCorn, BoxCornerCases)
{
    struct Case {
        const char* what;
        std::vector<std::array<int, 3>> edges;
        int mode;
        int flat, nurbs;
    };
    const std::array<int, 3> left04{Cube::kLeft, 0, 4};
    const Case cases[] = {
        // Three fillets: three edge patches and one corner patch; the far ends are closed by the
        // trimmed neighbours themselves.
        {"three fillets", {kTop45, kTop74, left04}, 0, 6, 4},
        // Three chamfers: three flat faces and a flat triangle.
        {"three chamfers", {kTop45, kTop74, left04}, 1, 10, 0},
        // Two fillets at a vertex of three: their end patches are welded, nothing added.
        {"two fillets", {kTop45, kTop74}, 0, 6, 2},
        // One fillet: both ends are closed by the far faces.
        {"one fillet", {kTop45}, 0, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cube cube;
        Container<HndParam> params;
        for (const auto& e : c.edges) params.Move(cube.Pick(e[0], e[1], e[2], 0.25), 4);
        SMesh m(cube.polys);
        DynamicArray<int> used;
        m.AllocFromEdges(used, params);
        FakeElements host;
        Polys out(host);
        Container<NurbsSegment<double>> segs;
        m.Round(out, ec_RoundMode(c.mode), segs, 1e-6);
        int flat = 0, nurbs = 0;
        for (int i = 0; i < out.surfs.Count(); ++i) {
            (out.surfs[i]->IsFSurf() ? flat : nurbs)++;
            EXPECT_EQ(out.surfs[i]->mat, -1);
        }
        EXPECT_EQ(flat, c.flat);
        EXPECT_EQ(nurbs, c.nurbs);
        for (int i = 0; i < out.pnts.pos.m_count; ++i) {
            const Vec3<double>& p = out.pnts.pos.m_array[i];
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
    }
}

}  // namespace
