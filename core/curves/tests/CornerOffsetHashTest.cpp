// Hashes of what the corner rounding (Curs::RoundCorn), the mass offset (CGroups::MassOffset) and
// the joining (Curs::Join) make of the benchmarks' zigzags and of seeded polylines, polygons,
// circles and piles of pieces (FNV-1a over every output curve's segments: degrees, control points
// and weights, knot ends and points along each, with the lists of rounded and replaced curves and
// the joined count). A speed-up of any of them must leave them as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/cell/values/EnumCells.h"
#include "core/curves/CGroups.h"
#include "core/curves/Curs.h"
#include "core/curves/tests/CursTestUtil.h"

namespace {

using V3 = Vec3<double>;
using Pos = VectorArray<V3, double>;
constexpr double kTol = 1.5873015873015873e-6;

using curs_test::Hash;
using curs_test::Uniform;

// The round benchmark's zigzag: n corners along X in the Top plane.
Pos RoundZigzag(int n)
{
    Pos p;
    for (int k = 0; k <= n + 1; ++k) p.Add(V3(k, 0, k % 2 ? 1.0 : 0.0), n + 2);
    return p;
}

// The offset benchmark's zigzag: n segments along X in the Top plane.
Pos OffsetZigzag(int n)
{
    Pos p;
    for (int k = 0; k <= n; ++k) p.Add(V3(k, 0, k % 2 ? 0.5 : 0.0), n + 1);
    return p;
}

// A walk of n steps in the Top plane, each turning by less than a right angle either way.
Pos Walk(std::mt19937_64& g, int n)
{
    Pos p;
    V3 at(Uniform(g, -1, 1), 0, Uniform(g, -1, 1));
    double heading = Uniform(g, 0, 6.283185307179586);
    p.Add(at, n + 1);
    for (int k = 0; k < n; ++k) {
        heading += Uniform(g, -1.5, 1.5);
        const double step = Uniform(g, 0.3, 1.5);
        at = at + V3(std::cos(heading) * step, 0, std::sin(heading) * step);
        p.Add(at, n + 1);
    }
    return p;
}

// A star-shaped polygon of n corners about (cx, 0, cz) in the Top plane.
Pos Star(std::mt19937_64& g, int n, double cx, double cz)
{
    Pos p;
    for (int k = 0; k < n; ++k) {
        const double a = 6.283185307179586 * (k + Uniform(g, 0.0, 0.6)) / n, r = Uniform(g, 1.0, 2.0);
        p.Add(V3(cx + r * std::cos(a), 0, cz + r * std::sin(a)), n);
    }
    return p;
}

// Every corner of every curve rounded by r (a seeded share of them left at 0 when g is given).
Container<DynamicArray<double>> Radii(const Curs& c, double r, std::mt19937_64* g)
{
    Container<DynamicArray<double>> radii;
    for (int i = 0; i < c.curs.Count(); ++i) {
        DynamicArray<double>* a = new DynamicArray<double>();
        const int n = c.curs[i]->segs.Count();
        for (int s = 0; s < n; ++s)
            a->Add(g && Uniform(*g, 0, 1) < 0.25 ? 0.0 : r * (g ? Uniform(*g, 0.5, 1.5) : 1), n);
        radii.Move(a, c.curs.Count());
    }
    return radii;
}

std::uint64_t Round(Curs& src, Container<DynamicArray<double>>& radii, int mode, bool listed)
{
    Curs out;
    DynamicArray<int> rounded;
    src.RoundCorn(out, listed ? &rounded : nullptr, radii, ec_RoundMode(mode), kTol);
    Hash h;
    h.Curves(out);
    h.List(rounded);
    return h.h;
}

std::uint64_t Offset(Curs& src, double d, std::mt19937_64* g, OffsetMode mode, bool closeEnds, e_PAxis axis,
                     double approx)
{
    DynamicArray<int> ids;
    src.SetUniqueSegID(ids);
    DynamicArray<double> dists;
    for (int k = 0; k < ids.Count(); ++k) dists.Add(g && Uniform(*g, 0, 1) < 0.2 ? 0.0 : d, ids.Count());
    CGroups groups(src);
    groups.AllocOffset(dists, axis, kTol);
    Curs out;
    DynamicArray<int> replaced;
    groups.MassOffset(out, &replaced, mode, closeEnds, dists, approx, kTol);
    Hash h;
    h.Curves(out);
    h.List(replaced);
    return h.h;
}

using curs_test::ExpectTotal;
using curs_test::Report;

}  // namespace

TEST(CornerOffsetHash, RoundingIsUnchanged)
{
    std::vector<std::pair<std::string, std::uint64_t>> cases;
    for (int n : {10, 100, 300})
        for (int mode : {0, 1, 2})
            for (double r : {0.1, 0.45, 2.0}) {
                Curs src;
                src.AddPolyLine(RoundZigzag(n), false, 1, 1);
                Container<DynamicArray<double>> radii = Radii(src, r, nullptr);
                cases.emplace_back(
                    "zigzag " + std::to_string(n) + " m" + std::to_string(mode) + " r" + std::to_string(r),
                    Round(src, radii, mode, true));
            }
    std::mt19937_64 g(20270101);
    for (int k = 0; k < 24; ++k) {
        Curs src;
        const int curves = 1 + k % 4;
        for (int c = 0; c < curves; ++c) {
            if ((k + c) % 3 == 0) src.AddPolyLine(Star(g, 3 + int(Uniform(g, 0, 30)), 5.0 * c, 0), true, c, 1);
            else src.AddPolyLine(Walk(g, 2 + int(Uniform(g, 0, 40))), false, c, 1);
        }
        if (k % 5 == 0) src.AddCircle(0.7, 3, 1);
        Container<DynamicArray<double>> radii = Radii(src, Uniform(g, 0.05, 0.5), &g);
        cases.emplace_back("seeded " + std::to_string(k), Round(src, radii, k % 3, k % 2 == 0));
    }
    ExpectTotal(Report(cases), 0x74f84ccd75d2de67ull);
}

TEST(CornerOffsetHash, OffsettingIsUnchanged)
{
    std::vector<std::pair<std::string, std::uint64_t>> cases;
    for (int n : {100, 1000})
        for (double d : {0.1, -0.2})
            for (OffsetMode mode : {OFFSET_SIGNED, OFFSET_BOTH}) {
                Curs src;
                src.AddPolyLine(OffsetZigzag(n), false, 1, 1);
                cases.emplace_back(
                    "zigzag " + std::to_string(n) + " d" + std::to_string(d) + " m" + std::to_string(int(mode)),
                    Offset(src, d, nullptr, mode, true, PAXIS_NONE, 0.0));
            }
    std::mt19937_64 g(20270102);
    for (int k = 0; k < 24; ++k) {
        Curs src;
        const int curves = 1 + k % 4;
        for (int c = 0; c < curves; ++c) {
            if ((k + c) % 3 == 0) src.AddPolyLine(Star(g, 3 + int(Uniform(g, 0, 30)), 5.0 * c, 0), true, c, 1);
            else src.AddPolyLine(Walk(g, 2 + int(Uniform(g, 0, 40))), false, c, 1);
        }
        if (k % 5 == 0) src.AddCircle(0.7, 3, 1);
        const double d = Uniform(g, -0.3, 0.3);
        cases.emplace_back("seeded " + std::to_string(k),
                           Offset(src, d, &g, k % 2 ? OFFSET_BOTH : OFFSET_SIGNED, k % 3 != 0,
                                  k % 4 == 0 ? PAXIS_Y : PAXIS_NONE, k % 6 == 0 ? 0.05 : 0.0));
    }
    ExpectTotal(Report(cases), 0x5805852bfe3520d1ull);
}

TEST(CornerOffsetHash, JoiningIsUnchanged)
{
    std::vector<std::pair<std::string, std::uint64_t>> cases;
    std::mt19937_64 g(20270103);
    for (int k = 0; k < 40; ++k) {
        // Polylines and polygons cut into pieces of one to three segments, some arcs, a few
        // duplicates and branches, every piece turned either way and the pile shuffled.
        std::vector<std::vector<V3>> pieces;
        const int shapes = 1 + k % 5;
        for (int c = 0; c < shapes; ++c) {
            const bool closed = (k + c) % 3 == 0;
            Pos line = closed ? Star(g, 3 + int(Uniform(g, 0, 25)), 5.0 * c, 0) : Walk(g, 2 + int(Uniform(g, 0, 60)));
            if (closed) line.Add(line.m_array[0], line.m_count + 1);
            for (int a = 0; a + 1 < line.m_count;) {
                const int n = std::min(1 + int(Uniform(g, 0, 3)), line.m_count - 1 - a);
                std::vector<V3> piece(line.m_array + a, line.m_array + a + n + 1);
                pieces.push_back(piece);
                if (Uniform(g, 0, 1) < 0.05) pieces.push_back(piece);
                if (Uniform(g, 0, 1) < 0.05) pieces.push_back({piece[0], piece[0] + V3(0.3, 0, 0.2)});
                a += n;
            }
        }
        for (std::size_t a = pieces.size(); a > 1; --a) std::swap(pieces[a - 1], pieces[std::size_t(g() % a)]);
        Curs set;
        for (std::vector<V3>& piece : pieces) {
            if (g() % 2) std::reverse(piece.begin(), piece.end());
            if (piece.size() == 2 && Uniform(g, 0, 1) < 0.2) {
                const V3 mid = (piece[0] + piece[1]) * 0.5 + V3(0, 0, 0.1);
                set.AddArc(piece[0], mid, piece[1], 1, 4);
                continue;
            }
            Pos pts;
            for (const V3& p : piece) pts.Add(p, int(piece.size()));
            set.AddPolyLine(pts, false, int(g() % 3), 4);
        }
        const int joined = set.Join(kTol);
        Hash h;
        h.Int(joined);
        h.Curves(set);
        cases.emplace_back("pile " + std::to_string(k), h.h);
    }
    ExpectTotal(Report(cases), 0xd0567e360c232adcull);
}
