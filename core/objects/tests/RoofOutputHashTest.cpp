// Hashes of whole roofs (AllocRoofLoop) over seeded outlines: regular and convex polygons,
// jittered stars, the letters, combs, notched rectangles, skylines and rings of 1,000 corners, in
// both frames, at the object's tolerance and a hundred times finer. Each family's hash (FNV-1a
// over the answer, the report and the exported faces' corner positions bit for bit) is printed and
// checked against the value the roof gave before its elimination was indexed: a change to the
// elimination must not change a roof.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/objects/tests/RoofFamilies.h"
#include "core/objects/tests/RoofFixtures.h"

using namespace roof_test;

namespace {

constexpr double k45 = 0.7853981633974483;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i) h = (h ^ ((v >> (8 * i)) & 0xff)) * 1099511628211ull;
    return h;
}

std::uint64_t RoofHash(const Outline& o)
{
    std::uint64_t h = 1469598103934665603ull;
    for (int lh = 0; lh < 2; ++lh)
        for (double scale : {1.0, 1e-2}) {
            RoofResult r;
            RunRoof(r, o, 0, Frame(lh == 1), k45, scale * TolOf(o));
            h = Mix(h, r.ok);
            h = Mix(h, std::uint64_t(r.report.eliminations));
            h = Mix(h, std::uint64_t(r.report.openSlopes));
            h = Mix(h, std::uint64_t(r.report.facesExported));
            h = Mix(h, std::uint64_t(r.report.facesDropped));
            h = Mix(h, HashFaces(r.mesh));
        }
    return h;
}

struct Family {
    const char* name;
    std::vector<Outline> outlines;
    std::uint64_t hash;
};

// A regular polygon of edges about 1 m with its radii jittered by jitter metres.
Outline Jittered(int n, double jitter, uint64_t seed)
{
    const double radius = n / VEC_2PI;
    Outline o;
    for (const Vec2<double>& p : JitteredStar(n, jitter / radius, seed)) o.push_back(p * radius);
    return o;
}

std::vector<Family> Families()
{
    std::vector<Family> f;
    f.push_back({"regular", {}, 0xeb9cc0ae30978b2aull});
    for (int n : {3, 4, 5, 6, 8, 12, 17, 32, 64, 100, 160}) f.back().outlines.push_back(RegularPolygon(n));
    f.push_back({"convex", {}, 0xbe66df10bdf8c0dbull});
    for (uint64_t seed = 1; seed <= 12; ++seed) f.back().outlines.push_back(ConvexPolygon(int(4 + 7 * seed), seed));
    f.push_back({"jittered", {}, 0xeb4caeafd93a7b2dull});
    for (uint64_t seed = 1; seed <= 10; ++seed) f.back().outlines.push_back(Jittered(int(10 + 15 * seed), 0.01, seed));
    f.push_back({"stars", {}, 0xf1be02ee509f9474ull});
    for (uint64_t seed = 1; seed <= 8; ++seed)
        f.back().outlines.push_back(JitteredStar(int(8 + 6 * seed), 0.3, 100 + seed));
    f.push_back({"letters", {}, 0x2a64b00ac78ee8a1ull});
    for (const auto& [name, o] : Letters()) f.back().outlines.push_back(o);
    f.push_back({"combs", {}, 0x1365db45b74cb3feull});
    for (int teeth : {2, 3, 5, 8}) f.back().outlines.push_back(Comb(teeth, 1.0, 0.5 + 0.1 * teeth, 2.0));
    f.push_back({"notched", {}, 0xeb8781ae986c3baeull});
    for (double x : {0.5, 1.0, 2.5}) f.back().outlines.push_back(Notched(4, 3, x, 0.8, 1.2));
    f.push_back({"skylines", {}, 0xb644ca9740b6b79dull});
    for (uint64_t seed = 1; seed <= 6; ++seed) f.back().outlines.push_back(Skyline(int(3 + 2 * seed), seed));
    // Rings of 1,000 edges of about 1 m as the roof benchmark builds them: a regular one (a centre
    // point nearly every slope ends at) and one with radii jittered by +-0.05 m.
    f.push_back({"rings", {}, 0x7255f9da01dfd19dull});
    const double radius = 1000 / VEC_2PI;
    Outline regular;
    for (const Vec2<double>& p : RegularPolygon(1000)) regular.push_back(p * radius);
    f.back().outlines.push_back(regular);
    f.back().outlines.push_back(Jittered(1000, 0.05, 1007));
    return f;
}

}  // namespace

TEST(RoofOutputHash, EveryFamilyAsBefore)
{
    std::uint64_t all = 1469598103934665603ull;
    for (const Family& family : Families()) {
        std::uint64_t h = 1469598103934665603ull;
        for (const Outline& o : family.outlines) h = Mix(h, RoofHash(o));
        all = Mix(all, h);
        std::printf("roof hash %-10s %3d outlines %016llx\n", family.name, int(family.outlines.size()),
                    static_cast<unsigned long long>(h));
        EXPECT_EQ(h, family.hash) << family.name;
    }
    std::printf("roof hash all %016llx\n", static_cast<unsigned long long>(all));
}

// The regular ring of 2,819 edges of about 1 m (the roof benchmark's), one roof: thousands of
// slopes end at its centre, and most blocking queries there read its angular buckets.
TEST(RoofOutputHash, TheRegularRingOf2819CornersAsBefore)
{
    const int n = 2819;
    const double radius = n / VEC_2PI;
    Outline regular;
    for (const Vec2<double>& p : RegularPolygon(n)) regular.push_back(p * radius);
    RoofResult r;
    RunRoof(r, regular, 0, Frame(true), k45, TolOf(regular), 4 * n);
    std::uint64_t h = 1469598103934665603ull;
    h = Mix(h, r.ok);
    h = Mix(h, std::uint64_t(r.report.eliminations));
    h = Mix(h, std::uint64_t(r.report.facesExported));
    h = Mix(h, HashFaces(r.mesh));
    std::printf("roof hash ring 2819 %016llx\n", static_cast<unsigned long long>(h));
    EXPECT_EQ(h, 0xfd712de31516f193ull);
}
