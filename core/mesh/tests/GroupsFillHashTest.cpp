// Hashes of the faces that curve groups fill (CGroups, then Polys::AddGroupsPolys with holes):
// rectangles holding grids of circles below and above the bridge search's view count, and seeded
// scenes of circles, squares inside circles and open curves. FNV-1a over every face's bridged
// chain and corner coordinates. A change to grouping, freezing or hole bridging that keeps these
// hashes keeps what the fill tools write.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/curves/CGroups.h"
#include "core/curves/Curs.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Polys.h"

namespace {

using V3 = Vec3<double>;

std::uint64_t Mix(std::uint64_t h, const void* p, size_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

// A unit-weight quarter arc per quadrant, as the Curves to Surface benchmark draws them.
void AddCircle(Curs& c, const V3& m, double r)
{
    int on[4];
    const V3 ps[4] = {m + V3(r, 0, 0), m + V3(0, r, 0), m + V3(-r, 0, 0), m + V3(0, -r, 0)};
    const V3 cs[4] = {m + V3(r, r, 0), m + V3(-r, r, 0), m + V3(-r, -r, 0), m + V3(r, -r, 0)};
    for (int k = 0; k < 4; ++k) on[k] = c.pnts.AddPoint(ps[k], 8);
    const int cur = c.AddEmptyCur(-1, -1, 16);
    for (int k = 0; k < 4; ++k) c.curs[cur]->AddArcSeg(on[k], c.pnts.AddPoint(cs[k], 8), on[(k + 1) % 4], 4);
}

void AddRect(Curs& c, double x0, double y0, double x1, double y1)
{
    VectorArray<V3, double> p;
    for (const V3& q : {V3(x0, y0, 0), V3(x1, y0, 0), V3(x1, y1, 0), V3(x0, y1, 0)}) p.Add(q, 4);
    c.AddPolyLine(p, true, -1, 16);
}

// n unit circles 3 apart, 10 a row, inside the rectangle around them.
void Grid(Curs& c, int n)
{
    const int rows = (n + 9) / 10;
    AddRect(c, 0, 0, 31, 3.0 * rows + 1);
    for (int i = 0; i < n; ++i) AddCircle(c, V3(2.0 + 3.0 * (i % 10), 2.0 + 3.0 * (i / 10), 0), 1);
}

struct Lcg {
    std::uint64_t s;
    double Next()
    {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return double(s >> 11) / 9007199254740992.0;
    }
};

// Circles of random radii that keep apart inside a 40 x 40 rectangle, a square inside every third
// one, an open polyline now and then.
void Seeded(Curs& c, std::uint64_t seed)
{
    Lcg g{seed * 7919 + 17};
    AddRect(c, 0, 0, 40, 40);
    std::vector<V3> placed;
    std::vector<double> radii;
    const int want = 5 + int(g.Next() * 60);
    for (int tries = 0; tries < 4000 && int(placed.size()) < want; ++tries) {
        const double r = 0.3 + 1.7 * g.Next();
        const V3 m(r + 0.5 + (39 - 2 * r) * g.Next(), r + 0.5 + (39 - 2 * r) * g.Next(), 0);
        bool free = true;
        for (size_t k = 0; k < placed.size() && free; ++k) {
            const double dx = placed[k].x - m.x, dy = placed[k].y - m.y;
            free = std::sqrt(dx * dx + dy * dy) > r + radii[k] + 0.05;
        }
        if (!free) continue;
        placed.push_back(m);
        radii.push_back(r);
        AddCircle(c, m, r);
        if (placed.size() % 3 == 0) AddRect(c, m.x - 0.4 * r, m.y - 0.4 * r, m.x + 0.4 * r, m.y + 0.4 * r);
        if (placed.size() % 7 == 0) {
            VectorArray<V3, double> p;
            p.Add(m + V3(-0.3 * r, 0.6 * r, 0), 4);
            p.Add(m + V3(0.3 * r, 0.65 * r, 0), 4);
            c.AddPolyLine(p, false, -1, 16);
        }
    }
}

std::uint64_t HashFill(Curs& curves, double freezeErr, bool deleteInside, double tol)
{
    FakeElements host;
    CGroups groups(curves, PAXIS_Z, tol);
    Polys out(host);
    out.AddGroupsPolys(groups, freezeErr, deleteInside, V3(0, 0, -1), tol, nullptr);
    std::uint64_t h = 1469598103934665603ull;
    int faces = 0;
    for (int p = 0; p < out.pols.Count(); ++p) {
        const Pol* pol = out.pols[p];
        if (pol == nullptr) continue;
        ++faces;
        h = Mix(h, &pol->chain.m_count, sizeof pol->chain.m_count);
        h = Mix(h, pol->chain.m_array, sizeof(int) * size_t(pol->chain.m_count));
        for (int k = 0; k < pol->chain.m_count; ++k) h = Mix(h, &out.pnts.pos[pol->chain[k]], sizeof(V3));
    }
    return Mix(h, &faces, sizeof faces);
}

std::uint64_t GridHash(int n, double freezeErr)
{
    Curs c;
    Grid(c, n);
    return HashFill(c, freezeErr, true, 1.5873015873015873e-6);
}

std::uint64_t SeededHash(int from, int to, bool deleteInside)
{
    std::uint64_t total = 1469598103934665603ull;
    for (int seed = from; seed < to; ++seed) {
        Curs c;
        Seeded(c, std::uint64_t(seed));
        const std::uint64_t h = HashFill(c, 0.02, deleteInside, 1e-6);
        total = Mix(total, &h, sizeof h);
    }
    return total;
}

}  // namespace

TEST(GroupsFillHashes, CircleGridsInARectangle)
{
    struct Case {
        int circles;
        double freezeErr;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {10, 0.05, 0xb2c00bd35a3b9dc1ull},  {40, 0.05, 0x0a146aead988dbaeull},  {100, 0.05, 0x52f659dd0c7d0caeull},
        {30, 0.005, 0xe8e4dd9bcaf98a3full}, {300, 0.05, 0xbb3b1b7c46e1ef7bull},
    };
    for (const Case& c : cases) {
        const std::uint64_t h = GridHash(c.circles, c.freezeErr);
        std::printf("grid %d / %g %016llx\n", c.circles, c.freezeErr, static_cast<unsigned long long>(h));
        EXPECT_EQ(h, c.hash) << c.circles << " circles, freeze " << c.freezeErr;
    }
}

TEST(GroupsFillHashes, SeededCircleScenes)
{
    const std::uint64_t holes = SeededHash(0, 24, true), kept = SeededHash(24, 32, false);
    std::printf("seeded %016llx %016llx\n", static_cast<unsigned long long>(holes),
                static_cast<unsigned long long>(kept));
#if defined(__clang__)
    GTEST_SKIP() << "the hashes were recorded with g++'s floating-point results";
#endif
    EXPECT_EQ(holes, 0xbc5a2185ea9bcd1full);
    EXPECT_EQ(kept, 0xcb696993b47cdb52ull);
}
