// The automatic roof against CGAL's interior straight skeleton (Epick): a skeleton vertex of offset
// time d lies at height d·tan(a). Convex polygons and regular n-gons must equal it face by face
// (collinear vertices dropped, coplanar linked faces merged) and as a height field; the concave
// families are equal or listed as known by kind, counted per family.

#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/create_straight_skeleton_2.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/objects/tests/RoofFamilies.h"
#include "core/objects/tests/RoofFixtures.h"

namespace {

using namespace roof_test;
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Ss = CGAL::Straight_skeleton_2<K>;

constexpr double kSlope = 0.25 * VEC_PI;

// A face as a cycle of 3D points, and the outline edges it stands on.
struct Face {
    std::vector<V3> pts;
    std::vector<std::pair<V2, V2>> eaves;
};

double Diagonal(const Outline& o)
{
    V2 lo = o[0], hi = o[0];
    for (const V2& p : o) {
        lo = V2(std::fmin(lo.x, p.x), std::fmin(lo.y, p.y));
        hi = V2(std::fmax(hi.x, p.x), std::fmax(hi.y, p.y));
    }
    return (hi - lo).Length();
}

bool Near(const V3& a, const V3& b, double tol) { return (a - b).Length() < tol; }

// Drops repeated points and points on the line between their neighbours.
std::vector<V3> Reduce(std::vector<V3> p, double tol)
{
    for (bool changed = true; changed && p.size() > 2;) {
        changed = false;
        for (size_t k = 0; k < p.size() && p.size() > 2; ++k) {
            const V3& a = p[(k + p.size() - 1) % p.size()];
            const V3& b = p[k];
            const V3& c = p[(k + 1) % p.size()];
            const V3 d = c - a;
            const double len = d.Length();
            const bool repeated = Near(a, b, tol);
            const bool onLine =
                len > 0 && (b - a).Cross(d).Length() / len < tol && (b - a).Dot(d) > 0 && (c - b).Dot(d) > 0;
            if (repeated || onLine) {
                p.erase(p.begin() + long(k));
                changed = true;
                break;
            }
        }
    }
    return p;
}

// CGAL's faces of the outline (anticlockwise), heights time × tan(a).
bool CgalFaces(const Outline& o, double slope, std::vector<Face>& out)
{
    CGAL::Polygon_2<K> poly;
    for (const V2& p : o) poly.push_back(K::Point_2(p.x, p.y));
    auto ss = CGAL::create_interior_straight_skeleton_2(poly.vertices_begin(), poly.vertices_end());
    if (!ss) return false;
    const double t = std::tan(slope);
    for (auto f = ss->faces_begin(); f != ss->faces_end(); ++f) {
        Face face;
        auto h = f->halfedge();
        auto start = h;
        do {
            const auto v = h->vertex();
            face.pts.push_back(V3(CGAL::to_double(v->point().x()), CGAL::to_double(v->point().y()), v->time() * t));
            h = h->next();
        } while (h != start);
        const auto c = f->halfedge();
        const auto a = c->opposite()->vertex(), b = c->vertex();
        face.eaves.push_back({V2(CGAL::to_double(a->point().x()), CGAL::to_double(a->point().y())),
                              V2(CGAL::to_double(b->point().x()), CGAL::to_double(b->point().y()))});
        out.push_back(face);
    }
    return true;
}

// Our roof faces (the polygons facing up) with the outline edges on their boundary.
std::vector<Face> OurFaces(const Polys& m, double tol)
{
    std::vector<Face> out;
    for (int f = 0; f < m.pols.Count(); ++f) {
        if (PlanArea(m, f) <= 0) continue;
        Face face;
        const DynamicArray<int>& c = m.pols[f]->chain;
        for (int k = 0; k < c.m_count; ++k) face.pts.push_back(Pnt(m, c.m_array[k]));
        for (size_t k = 0; k < face.pts.size(); ++k) {
            const V3& a = face.pts[k];
            const V3& b = face.pts[(k + 1) % face.pts.size()];
            if (std::fabs(a.z) < tol && std::fabs(b.z) < tol) face.eaves.push_back({V2(a.x, a.y), V2(b.x, b.y)});
        }
        out.push_back(face);
    }
    return out;
}

bool InPlan(const std::vector<V3>& poly, const V2& p)
{
    bool in = false;
    for (size_t k = 0, j = poly.size() - 1; k < poly.size(); j = k++) {
        const V3& a = poly[k];
        const V3& b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

bool InOutline(const Outline& o, const V2& p)
{
    std::vector<V3> q;
    for (const V2& v : o) q.push_back(V3(v.x, v.y, 0));
    return InPlan(q, p);
}

// Height of our roof at p: on the plane of the face that holds p; NaN when none does.
double OurHeight(const std::vector<Face>& faces, const V2& p)
{
    for (const Face& f : faces) {
        if (!InPlan(f.pts, p)) continue;
        V3 n(0, 0, 0);
        for (size_t k = 0; k < f.pts.size(); ++k) {
            const V3& a = f.pts[k];
            const V3& b = f.pts[(k + 1) % f.pts.size()];
            n += V3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
        }
        if (std::fabs(n.z) < 1e-300) continue;
        const V3& o = f.pts[0];
        return o.z - (n.x * (p.x - o.x) + n.y * (p.y - o.y)) / n.z;
    }
    return std::nan("");
}

// Height of the skeleton at p: the distance from the eave line of the face that holds p.
double CgalHeight(const std::vector<Face>& faces, const V2& p, double slope)
{
    for (const Face& f : faces) {
        if (!InPlan(f.pts, p)) continue;
        const V2 a = f.eaves[0].first, b = f.eaves[0].second;
        const V2 d = (b - a) / (b - a).Length();
        return std::fabs(d.Cross(p - a)) * std::tan(slope);
    }
    return std::nan("");
}

bool SameEave(const std::pair<V2, V2>& e, const std::pair<V2, V2>& f, double tol)
{
    const auto same = [tol](const V2& a, const V2& b) { return (a - b).Length() < tol; };
    return (same(e.first, f.first) && same(e.second, f.second)) || (same(e.first, f.second) && same(e.second, f.first));
}

// Our face equals the union of the CGAL faces on its eaves: the same reduced corners.
bool SameFace(const Face& ours, const std::vector<Face>& cgal, double tol)
{
    std::vector<const Face*> parts;
    for (const auto& e : ours.eaves)
        for (const Face& f : cgal)
            if (SameEave(e, f.eaves[0], tol)) parts.push_back(&f);
    if (parts.empty()) return false;
    std::vector<V3> mine = Reduce(ours.pts, tol);
    if (parts.size() == 1) {
        std::vector<V3> theirs = Reduce(parts[0]->pts, tol);
        if (theirs.size() != mine.size()) return false;
        for (const V3& p : mine) {
            bool found = false;
            for (const V3& q : theirs) found = found || Near(p, q, tol);
            if (!found) return false;
        }
        return true;
    }
    // Linked faces: every corner of ours is a corner of one of the parts, and the plan areas add up.
    double area = 0;
    for (const Face* f : parts) {
        for (size_t k = 0; k < f->pts.size(); ++k) {
            const V3& a = f->pts[k];
            const V3& b = f->pts[(k + 1) % f->pts.size()];
            area += 0.5 * (a.x * b.y - b.x * a.y);
        }
    }
    double mineArea = 0;
    for (size_t k = 0; k < ours.pts.size(); ++k) {
        const V3& a = ours.pts[k];
        const V3& b = ours.pts[(k + 1) % ours.pts.size()];
        mineArea += 0.5 * (a.x * b.y - b.x * a.y);
    }
    for (const V3& p : mine) {
        bool found = false;
        for (const Face* f : parts)
            for (const V3& q : f->pts) found = found || Near(p, q, tol);
        if (!found) return false;
    }
    return std::fabs(area - mineArea) < tol;
}

enum Kind { EQUAL, DROPPED, UNCHAINED, AT_LIMIT, NOT_CLOSED, DIFFERS, NO_REFERENCE };
const char* kKindNames[] = {"equal", "dropped", "unchained", "at the limit", "not closed", "differs", "no reference"};
constexpr int kKinds = 7;

struct Outcome {
    Kind kind;
    std::string detail;
};

// Our roof of the outline, listed from vertex start, in the driver's frame or the world's, against
// the skeleton: kind and, when not equal, what differs.
Outcome Compare(const Outline& o, uint64_t sampleSeed, int start = 0, bool lh = true, double tolScale = 1e-9)
{
    const double diag = Diagonal(o);
    // By default finer than the object's 1e-4 of the diagonal, where features shorter than tol of
    // the skeleton merge (the convex polygons are compared at that tolerance too).
    const double tol = std::fmax(1e-10, tolScale * diag);
    RoofResult r;
    RunRoof(r, o, start, Frame(lh), kSlope, tol);
    if (r.report.limitReached) return {AT_LIMIT, ""};
    std::string why;
    if (r.report.openSlopes > 0) return {DROPPED, std::to_string(r.report.facesDropped) + " faces dropped"};
    if (r.report.facesDropped > 0) return {UNCHAINED, std::to_string(r.report.facesDropped) + " faces not a chain"};
    if (!IsClosed(r.mesh, &why)) return {NOT_CLOSED, why};
    std::vector<Face> cgal;
    if (!CgalFaces(o, kSlope, cgal)) return {NO_REFERENCE, ""};
    const std::vector<Face> ours = OurFaces(r.mesh, 1e-9 * diag);
    const double htol = 1e-8 * diag;
    for (const Face& f : ours)
        if (!SameFace(f, cgal, htol)) return {DIFFERS, "a face differs"};
    std::mt19937_64 rng(sampleSeed);
    V2 lo = o[0], hi = o[0];
    for (const V2& p : o) {
        lo = V2(std::fmin(lo.x, p.x), std::fmin(lo.y, p.y));
        hi = V2(std::fmax(hi.x, p.x), std::fmax(hi.y, p.y));
    }
    for (int k = 0; k < 300;) {
        const V2 p(lo.x + (hi.x - lo.x) * Unit(rng), lo.y + (hi.y - lo.y) * Unit(rng));
        if (!InOutline(o, p)) continue;
        ++k;
        const double a = OurHeight(ours, p), b = CgalHeight(cgal, p, kSlope);
        if (std::isnan(a) || std::isnan(b)) continue;  // on a face boundary
        if (std::fabs(a - b) > htol) return {DIFFERS, "height " + std::to_string(a) + " against " + std::to_string(b)};
    }
    return {EQUAL, ""};
}

void PrintHeader()
{
    std::printf("\n%-14s %6s", "family", "cases");
    for (const char* k : kKindNames) std::printf(" %12s", k);
    std::printf("\n");
}

void PrintCounts(const std::string& name, int cases, const int* counts)
{
    std::printf("%-14s %6d", name.c_str(), cases);
    for (int k = 0; k < kKinds; ++k) std::printf(" %12d", counts[k]);
    std::printf("\n");
}

}  // namespace

TEST(RoofCgal, ConvexPolygonsAndRegularNGonsEqualTheStraightSkeleton)
{
    PrintHeader();
    for (int n : {10, 17, 25, 40, 64, 100}) {
        int counts[kKinds] = {};
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            const Outcome c = Compare(ConvexPolygon(n, 1000 * uint64_t(n) + seed), seed);
            ++counts[c.kind];
            EXPECT_EQ(c.kind, EQUAL) << "convex " << n << " seed " << seed << ": " << c.detail;
        }
        PrintCounts("convex " + std::to_string(n), 4, counts);
    }
    int counts[kKinds] = {};
    for (int n : {10, 12, 17, 32, 50, 100}) {
        const Outcome c = Compare(RegularPolygon(n), uint64_t(n));
        ++counts[c.kind];
        EXPECT_EQ(c.kind, EQUAL) << "regular " << n << ": " << kKindNames[c.kind] << " " << c.detail;
    }
    PrintCounts("regular", 6, counts);
}

TEST(RoofCgal, AtTheObjectsToleranceConvexRoofsEqualTheSkeletonToo)
{
    // With tol at 1e-4 of the diagonal, short edges between nearly parallel planes leave end
    // points within tol of three planes far from where the planes meet; such a point is not taken
    // for the meeting, and the faces stay those of the skeleton.
    for (int n : {10, 25, 64, 100})
        for (uint64_t seed = 1; seed <= 4; ++seed)
            for (int lh = 0; lh < 2; ++lh) {
                const Outcome c = Compare(ConvexPolygon(n, 1000 * uint64_t(n) + seed), seed, 0, lh == 1, 1e-4);
                EXPECT_EQ(c.kind, EQUAL) << "convex " << n << " seed " << seed << (lh ? " left" : " right") << ": "
                                         << kKindNames[c.kind] << " " << c.detail;
            }
}

TEST(RoofCgal, AtTheObjectsToleranceJitteredPolygonsEqualTheSkeleton)
{
    // Edges of about 1 m, radii jittered by millimetres: skeleton points closer than the tolerance
    // stay apart and every slope closes.
    for (int n : {12, 100})
        for (double jitter : {0.01, 0.005, 0.001})
            for (uint64_t seed = 1; seed <= 2; ++seed) {
                const double radius = n / VEC_2PI;
                Outline o;
                for (const V2& p : JitteredStar(n, jitter / radius, seed + uint64_t(n))) o.push_back(p * radius);
                const Outcome c = Compare(o, seed, 0, true, 1e-4);
                EXPECT_EQ(c.kind, EQUAL) << n << " corners, jitter " << jitter << " seed " << seed << ": "
                                         << kKindNames[c.kind] << " " << c.detail;
            }
}

TEST(RoofCgal, ConcaveFamiliesAreEqualOrKnownByKind)
{
    std::map<std::string, std::vector<Outline>> families;
    for (const auto& [name, o] : Letters()) families["letters"].push_back(o);
    for (int teeth = 2; teeth <= 6; ++teeth) {
        families["combs"].push_back(Comb(teeth, 1, 1, 1));
        families["combs"].push_back(Comb(teeth, 1, 0.6, 2));
    }
    for (double x : {0.5, 1.0, 1.7, 2.5}) {
        families["notches"].push_back(Notched(4, 2, x, 1, 1));
        families["notches"].push_back(Notched(4, 3, x, 0.8, 1.5));
    }
    for (int n : {10, 20, 40})
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            families["stars 10%"].push_back(JitteredStar(n, 0.1, seed * 31 + uint64_t(n)));
            families["stars 30%"].push_back(JitteredStar(n, 0.3, seed * 37 + uint64_t(n)));
        }
    for (int columns : {5, 10, 20})
        for (uint64_t seed = 1; seed <= 4; ++seed) families["orthogonal"].push_back(Skyline(columns, seed + 7));

    // The counts by kind as they stand: a change in either direction shows here first.
    const std::map<std::string, std::map<Kind, int>> expected = {
        {"combs", {{EQUAL, 10}}},     {"letters", {{EQUAL, 7}}},
        {"notches", {{EQUAL, 8}}},    {"orthogonal", {{EQUAL, 11}, {AT_LIMIT, 1}}},
        {"stars 10%", {{EQUAL, 12}}}, {"stars 30%", {{EQUAL, 11}, {DIFFERS, 1}}},
    };
    PrintHeader();
    for (const auto& [name, outlines] : families) {
        int counts[kKinds] = {};
        for (size_t i = 0; i < outlines.size(); ++i) {
            const Outcome c = Compare(outlines[i], 77 + i);
            ++counts[c.kind];
            if (c.kind != EQUAL)
                std::printf("  %s %zu: %s %s\n", name.c_str(), i, kKindNames[c.kind], c.detail.c_str());
            EXPECT_NE(c.kind, NO_REFERENCE) << name << " " << i;
        }
        PrintCounts(name, int(outlines.size()), counts);
        const auto want = expected.find(name);
        ASSERT_NE(want, expected.end()) << name;
        for (int k = 0; k < kKinds; ++k) {
            const auto n = want->second.find(Kind(k));
            EXPECT_EQ(counts[k], n == want->second.end() ? 0 : n->second) << name << ": " << kKindNames[k];
        }
    }
}

TEST(RoofCgal, ThePlusAndTheTOfEqualWidthsEqualTheSkeletonFromEveryStartInBothFrames)
{
    // Coplanar faces that meet in one point only (the plus's arm sides, the T's bar bottoms): each
    // is a face of its own, as in the skeleton.
    const Outline tEqual = {V2(2, 3), V2(-1, 3), V2(-1, 2), V2(0, 2), V2(0, 0), V2(1, 0), V2(1, 2), V2(2, 2)};
    Outline plus;
    for (const auto& [name, o] : Letters())
        if (name == "plus") plus = o;
    ASSERT_FALSE(plus.empty());
    const std::vector<const Outline*> outlines = {&tEqual, &plus};
    for (const Outline* o : outlines)
        for (int lh = 0; lh < 2; ++lh)
            for (int start = 0; start < int(o->size()); ++start) {
                const Outcome c = Compare(*o, 5, start, lh == 1);
                EXPECT_EQ(c.kind, EQUAL) << (o == &plus ? "plus" : "T") << (lh ? " left" : " right") << " from "
                                         << start << ": " << kKindNames[c.kind] << " " << c.detail;
            }
}
