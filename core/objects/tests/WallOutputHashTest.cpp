// Hashes of walls and of chain offsets over seeded chains (FNV-1a over the wall's points and
// polygons as corner indices and materials, and over the offset pieces' control points and ids),
// printed per kind and in total: run before and after a change to the offset chain or the wall
// builder to show that it changes no output. The chains are random walks of 3 to 60 points with
// turns up to a half turn (some crossing themselves), open and closed, on each side and centred.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/curves/LineSegment.h"
#include "core/curves/OffsetChain.h"
#include "core/curves/tests/FakeElements.h"
#include "core/foundation/Crc.h"
#include "core/objects/Wall.h"
#include "core/options/Options.h"

namespace {

using V3 = Vec3<double>;
using Pts = VectorArray<V3, double>;

std::uint64_t Mix(std::uint64_t h, const void* p, size_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = Fnv1a64Step(h, b[i]);
    return h;
}
template <class T>
std::uint64_t MixValue(std::uint64_t h, const T& v)
{
    return Mix(h, &v, sizeof v);
}

// splitmix64, drawn as units in [0, 1) and counts.
struct Draws {
    std::uint64_t s;
    std::uint64_t Next()
    {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double In(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Below(int n) { return int(Next() % std::uint64_t(n)); }
};

// A random walk in the XY plane; closed chains repeat the first point at the end for the wall.
Pts Chain(Draws& d, int n)
{
    Pts p;
    V3 at(0, 0, 0);
    double heading = d.In(0, 6.283185307179586);
    for (int k = 0; k < n; ++k) {
        p.Add(at, n + 1);
        heading += d.In(-3.0, 3.0);
        const double step = d.In(0.3, 3.0);
        at = V3(at.x + step * std::cos(heading), at.y + step * std::sin(heading), 0);
    }
    return p;
}

std::uint64_t WallMeshHash(const Pts& path, int side, double width, double height, const char* map)
{
    FakeElements host;
    Wall wall(host);
    st_UV_OPTIONS uv;
    const bool built =
        wall.AllocWallUV(path, Pts(), side, width, height, -1, "L", "R", CSys<double>::World(), 1e-10, map, uv);
    std::uint64_t h = MixValue(1469598103934665603ull, built);
    const Polys& m = wall.m_polys;
    h = MixValue(h, m.pnts.pos.m_count);
    for (int i = 0; i < m.pnts.pos.m_count; ++i) h = MixValue(h, m.pnts.pos[i]);
    h = MixValue(h, m.pols.Count());
    for (int p = 0; p < m.pols.Count(); ++p) {
        const Pol* pol = m.pols[p];
        if (!pol) continue;
        h = MixValue(h, pol->matI);
        for (int k = 0; k < pol->chain.m_count; ++k) h = MixValue(h, pol->chain[k]);
    }
    return h;
}

std::uint64_t WallHash(std::uint64_t seed, int kind)
{
    Draws d{seed * 0x100000001b3ull + std::uint64_t(kind)};
    const int n = 3 + d.Below(58);
    Pts path = Chain(d, n);
    if (kind == 1) {
        const V3 first = path[0];
        path.Add(first, n + 1);
    }
    const int side = d.Below(3);
    const double width = d.In(0.05, 0.6), height = d.In(-3, 3);
    return WallMeshHash(path, side, width, height, d.Below(2) ? "UV" : nullptr);
}

template <class T>
std::uint64_t OffsetHash(std::uint64_t seed, bool closed)
{
    using Segs = Container<BaseSegment<T>>;
    Draws d{seed * 0x9E3779B97F4A7C15ull + (closed ? 7u : 3u) + sizeof(T)};
    const int n = 3 + d.Below(58);
    const Pts pts = Chain(d, n);
    Segs segs;
    for (int j = 0; j + 1 < n; ++j) {
        const Vec3<T> a(T(pts[j].x), T(pts[j].y), T(0)), b(T(pts[j + 1].x), T(pts[j + 1].y), T(0));
        segs.Move(new LineSegment<T>(a, b, j), n);
    }
    if (closed) {
        const Vec3<T> a(T(pts[n - 1].x), T(pts[n - 1].y), T(0)), b(T(pts[0].x), T(pts[0].y), T(0));
        segs.Move(new LineSegment<T>(a, b, n - 1), n);
    }
    NOffsetParam<T> p;
    p.dist = T(d.In(0.05, 1.0));
    p.orient = d.Below(2) ? ORIENT_CW : ORIENT_ACW;
    Segs out;
    const bool ok = OffsetSegCS<T>::Offset(out, segs, p, closed, nullptr, T(1e-6));
    std::uint64_t h = MixValue(1469598103934665603ull, ok);
    h = MixValue(h, out.Count());
    for (int s = 0; s < out.Count(); ++s) {
        if (!out[s]) continue;
        h = MixValue(h, out[s]->id);
        for (int k = 0; k < out[s]->Count(); ++k) {
            Vec3<T> c;
            out[s]->CalcCP(c, k);
            h = MixValue(h, c);
        }
    }
    return h;
}

TEST(OutputHashes, DISABLED_SeededWallsAndOffsets)
{
    constexpr int kSeeds = 200;
    const char* const names[6] = {"wall open",     "wall closed",   "offset open",
                                  "offset closed", "offset open f", "offset closed f"};
    std::uint64_t total = 1469598103934665603ull;
    for (int kind = 0; kind < 6; ++kind) {
        std::uint64_t h = 1469598103934665603ull;
        for (int seed = 0; seed < kSeeds; ++seed) {
            std::uint64_t one = 0;
            if (kind < 2) one = WallHash(std::uint64_t(seed), kind);
            else if (kind < 4) one = OffsetHash<double>(std::uint64_t(seed), kind == 3);
            else one = OffsetHash<float>(std::uint64_t(seed), kind == 5);
            h = MixValue(h, one);
        }
        std::printf("%-16s %d chains %016llx\n", names[kind], kSeeds, static_cast<unsigned long long>(h));
        total = MixValue(total, h);
    }
    // The long zigzags of the Wall tool's benchmark: x = k, y alternating 0 and 1.
    for (int n : {10, 100, 1000}) {
        Pts zigzag;
        for (int k = 0; k < n; ++k) zigzag.Add(V3(k, k % 2, 0), n);
        const std::uint64_t h = WallMeshHash(zigzag, 2, 0.2, 2.5, "Texture");
        std::printf("zigzag wall      %d points %016llx\n", n, static_cast<unsigned long long>(h));
        total = MixValue(total, h);
    }
    std::printf("walls and offsets %016llx\n", static_cast<unsigned long long>(total));
}

}  // namespace
