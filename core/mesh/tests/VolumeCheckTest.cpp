// The result check's crossing count (VolumeFixtures.h): its box trees find exactly the pairs that a
// test of every pair finds, on seeded scenes built to stress them (long thin triangles, large
// axis-parallel sheets, shared corners, contacts within tol), and a few counts known by hand.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "core/mesh/tests/VolumeFixtures.h"

namespace {

using volume_test::V3;
using Tri = std::array<V3, 3>;

constexpr double kTol = 1e-9;

struct Scene {
    volume_test::Welder w{kTol};
    std::vector<std::array<int, 3>> tris;
    void Add(const V3& a, const V3& b, const V3& c) { tris.push_back({w.Index(a), w.Index(b), w.Index(c)}); }
};

// Every pair: boxes within tol, no shared corner, one piercing the other.
int EveryPair(const Scene& s)
{
    int count = 0;
    for (size_t i = 0; i < s.tris.size(); ++i)
        for (size_t j = i + 1; j < s.tris.size(); ++j) {
            const auto &t = s.tris[i], &u = s.tris[j];
            V3 lo[2], hi[2];
            for (int k = 0; k < 2; ++k) {
                const auto& x = k ? u : t;
                lo[k] = hi[k] = s.w.At(x[0]);
                for (int c = 1; c < 3; ++c) {
                    const V3& p = s.w.At(x[size_t(c)]);
                    lo[k] = V3(std::min(lo[k].x, p.x), std::min(lo[k].y, p.y), std::min(lo[k].z, p.z));
                    hi[k] = V3(std::max(hi[k].x, p.x), std::max(hi[k].y, p.y), std::max(hi[k].z, p.z));
                }
            }
            bool apart = false;
            for (int a = 0; a < 3; ++a) apart = apart || lo[0][a] > hi[1][a] + kTol || lo[1][a] > hi[0][a] + kTol;
            bool shared = false;
            for (int x : t)
                for (int y : u) shared = shared || x == y;
            if (apart || shared) continue;
            bool hit = false;
            for (int k = 0; k < 3 && !hit; ++k)
                hit = volume_test::Pierces(s.w.At(t[size_t(k)]), s.w.At(t[size_t((k + 1) % 3)]), s.w.At(u[0]),
                                           s.w.At(u[1]), s.w.At(u[2]), kTol) ||
                      volume_test::Pierces(s.w.At(u[size_t(k)]), s.w.At(u[size_t((k + 1) % 3)]), s.w.At(t[0]),
                                           s.w.At(t[1]), s.w.At(t[2]), kTol);
            count += hit;
        }
    return count;
}

// Small triangles scattered in a cube: many crossings.
void Scatter(Scene& s, std::mt19937& r, int n, double size)
{
    std::uniform_real_distribution<double> at(0, 10), d(-size, size);
    for (int k = 0; k < n; ++k) {
        const V3 c(at(r), at(r), at(r));
        s.Add(c + V3(d(r), d(r), d(r)), c + V3(d(r), d(r), d(r)), c + V3(d(r), d(r), d(r)));
    }
}

// A grid of triangles on the plane z = 5 (one sheet), some of them repeated on it.
void Sheet(Scene& s, int cells)
{
    const double h = 10.0 / cells;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            const V3 a(i * h, j * h, 5), b((i + 1) * h, j * h, 5), c((i + 1) * h, (j + 1) * h, 5),
                d(i * h, (j + 1) * h, 5);
            s.Add(a, b, c);
            s.Add(a, c, d);
            if ((i + j) % 7 == 0) s.Add(a + V3(0.3 * h, 0.1 * h, 0), b, d);
        }
}

// A fan of needles from one corner of a ring at z = 5 to all others, with small vertical
// triangles standing on the ring, a few of them dipping through the fan.
void Fan(Scene& s, std::mt19937& r, int n)
{
    std::uniform_real_distribution<double> jitter(-0.02, 0.02);
    std::vector<V3> ring;
    for (int k = 0; k < n; ++k) {
        const double t = 2 * 3.141592653589793 * k / n;
        ring.push_back(V3(5 + 4 * std::cos(t) + jitter(r), 5 + 4 * std::sin(t) + jitter(r), 5));
    }
    for (int k = 1; k + 1 < n; ++k) s.Add(ring[0], ring[size_t(k)], ring[size_t(k + 1)]);
    for (int k = 0; k < n; ++k) {
        const V3 &a = ring[size_t(k)], &b = ring[size_t((k + 1) % n)];
        const double dip = k % 5 == 0 ? 0.5 : 0.0;  // inwards, through the fan
        const V3 in = (V3(5, 5, 5) - a) * (0.1 * dip);
        s.Add(a + in + V3(0, 0, -0.3), b + in + V3(0, 0, -0.3), (a + b) * 0.5 + in * 2.0 + V3(0, 0, 0.3));
    }
}

// Triangles crossing the plane z = 5 with their ends within tol of it, or just beyond.
void Contacts(Scene& s, std::mt19937& r, int n)
{
    std::uniform_real_distribution<double> at(1, 9);
    const double reach[4] = {kTol * 0.5, kTol, kTol * 3, 1e-6};
    for (int k = 0; k < n; ++k) {
        const double x = at(r), y = at(r), e = reach[k % 4];
        s.Add(V3(x, y, 5 - e), V3(x + 0.2, y + 0.1, 5 + e), V3(x - 0.1, y + 0.2, 5 + 0.5));
    }
}

TEST(CrossingCount, AgreesWithEveryPairOnSeededScenes)
{
    struct Row {
        const char* name;
        int scatter, sheet, fan, contacts;
        double size;
    };
    const Row rows[] = {
        {"dense scatter", 400, 0, 0, 0, 0.8},         {"sparse scatter", 300, 0, 0, 0, 0.5},
        {"sheet and scatter", 150, 12, 0, 0, 1.5},    {"fan and ring", 0, 0, 120, 0, 0},
        {"fan, sheet, scatter", 120, 10, 90, 0, 1.0}, {"contacts on a sheet", 0, 10, 0, 160, 0},
    };
    for (const Row& row : rows)
        for (uint32_t seed : {1u, 2u, 3u}) {
            std::mt19937 r(seed);
            Scene s;
            if (row.sheet) Sheet(s, row.sheet);
            if (row.fan) Fan(s, r, row.fan);
            if (row.contacts) Contacts(s, r, row.contacts);
            if (row.scatter) Scatter(s, r, row.scatter, row.size);
            const int expected = EveryPair(s);
            EXPECT_EQ(volume_test::CountCrossings(s.w, s.tris, kTol), expected) << row.name << " seed " << seed;
            EXPECT_GT(expected, 0) << row.name << " seed " << seed;  // every scene has crossings
        }
}

TEST(CrossingCount, CountsKnownByHand)
{
    struct Row {
        const char* name;
        std::vector<Tri> tris;
        int crossings;
    };
    const V3 o(0, 0, 0);
    const std::vector<Row> rows = {
        {"two crossing",
         {{V3(0, 0, 0), V3(2, 0, 0), V3(0, 2, 0)}, {V3(0.5, 0.5, -1), V3(0.6, 0.5, 1), V3(0.5, 0.6, 1)}},
         1},
        {"crossing but sharing a corner",
         {{V3(0, 0, 0), V3(2, 0, 0), V3(0, 2, 0)}, {V3(0, 0, 0), V3(0.6, 0.5, 1), V3(0.5, 0.6, -1)}},
         0},
        {"touching within tol",
         {{V3(0, 0, 0), V3(2, 0, 0), V3(0, 2, 0)}, {V3(0.5, 0.5, 5e-10), V3(0.6, 0.5, 1), V3(0.5, 0.6, 1)}},
         0},
        {"coplanar overlap",
         {{V3(0, 0, 0), V3(2, 0, 0), V3(0, 2, 0)}, {V3(0.5, 0.5, 0), V3(3, 0.5, 0), V3(0.5, 3, 0)}},
         0},
        {"a needle through a small one",
         {{o, V3(100, 0.1, 0), V3(100, -0.1, 0)}, {V3(60, 0, -1), V3(60, 1, 1), V3(60, -1, 1)}},
         1},
    };
    for (const Row& row : rows) {
        Scene s;
        for (const Tri& t : row.tris) s.Add(t[0], t[1], t[2]);
        EXPECT_EQ(volume_test::CountCrossings(s.w, s.tris, kTol), row.crossings) << row.name;
        EXPECT_EQ(EveryPair(s), row.crossings) << row.name;
    }
}

// A sheet pierced by one long thin triangle: the sheet's own pairs are left out, the crossing found.
TEST(CrossingCount, ASheetPiercedOnce)
{
    Scene s;
    Sheet(s, 16);
    const size_t sheet = s.tris.size();
    s.Add(V3(0.31, 0.33, 4), V3(9.7, 9.6, 6), V3(9.72, 9.66, 6));
    ASSERT_GT(sheet, size_t(64));
    EXPECT_EQ(volume_test::CountCrossings(s.w, s.tris, kTol), EveryPair(s));
    EXPECT_GT(EveryPair(s), 0);
}

}  // namespace
