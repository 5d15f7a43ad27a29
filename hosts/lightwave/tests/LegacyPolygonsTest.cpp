// The legacy polygon geometry: the queries and cleaners over small polygons, the polygon lists,
// the island split, the adders and the whole-mesh passes in an edit of the headless Modeler,
// read back from the host mesh; the caps of the split's cycles and of the crossings.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/foundation/ArrayFunction.h"
#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/legacy/arrays_old.h"
#include "hosts/lightwave/classic/legacy/elementsApi.h"
#include "hosts/lightwave/classic/legacy/polygons.h"
#include "hosts/lightwave/tests/LiveBlocks.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "testing/host/FuzzSeeds.h"

namespace {
using V3 = Vec3<double>;
using V2 = Vec2<double>;
using Ints = std::vector<int>;

// Shoelace sum over x and y only, so it is right for polygons lying in a z plane. The modulo
// closes the last edge, fabs drops the winding, and an empty list gives 0. A unit square sums to 2
// and answers 1. An outline that crosses itself cancels: the bow tie (0,0) (2,2) (2,0) (0,2) sums
// 0 - 4 + 4 + 0 and answers 0.
double Area(const std::vector<V3>& p)
{
    double a = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const V3& u = p[k];
        const V3& v = p[(k + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) / 2;
}

// Lifts plane points to z = 0 in the same order, so index lists written for the 2D points stay
// valid.
std::vector<V3> Flat(const std::vector<V2>& q)
{
    std::vector<V3> out;
    for (const V2& p : q) out.emplace_back(p.x, p.y, 0);
    return out;
}

// Compares indexes, not positions: two different indexes at one place do not count as a repeat. An
// empty list has none.
bool Repeats(const Ints& l)
{
    for (std::size_t j = 0; j < l.size(); ++j)
        for (std::size_t k = j + 1; k < l.size(); ++k)
            if (l[j] == l[k]) return true;
    return false;
}
}  // namespace

TEST(LegacyPolygons, Queries)
{
    // The sevens are a marker that shows whether the call wrote its output at all.
    V3 out(7, 7, 7);
    // The arguments are the corner before, the corner itself and the corner after. The legs
    // (1,0,0) and (0,1,0) cross to (0,0,1).
    EXPECT_EQ(checkPolygonNormal({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, &out), 1);
    EXPECT_EQ(out, V3(0, 0, 1));
    out = V3(7, 7, 7);
    // Both failures answer 0 but differ in the output: a straight corner leaves it untouched,
    // while a zero-length leg overwrites it with zero. A caller that ignores the answer must
    // therefore set the output beforehand.
    EXPECT_EQ(checkPolygonNormal({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, &out), 0);
    EXPECT_EQ(out, V3(7, 7, 7));
    EXPECT_EQ(checkPolygonNormal({1, 0, 0}, {1, 0, 0}, {2, 0, 0}, &out), 0);  // a zero leg: out zero
    EXPECT_EQ(out, V3(0, 0, 0));

    // With y pointing up this order runs clockwise, and the 2D query answers 1 for it. The 3D
    // query below answers 1 for counter-clockwise about the first corner's normal, so the two
    // answers can't be swapped for one another.
    const V2 plane[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const int square[4] = {0, 1, 2, 3}, reversed[4] = {3, 2, 1, 0};
    EXPECT_EQ(check_ORIENTAION_POLY_in2D(plane, square, 4), 1);
    EXPECT_EQ(check_ORIENTAION_POLY_in2D(plane, reversed, 4), 0);
    EXPECT_EQ(check_ORIENTAION_POLY_in2D(plane, square, 1), 0);

    // Counter-clockwise about the first corner's normal, anywhere and turned.
    const V3 ccw[4] = {{5, 5, 2}, {6, 5, 2}, {6, 6, 2}, {5, 6, 2}};
    EXPECT_EQ(check_ORIENTAION_POLY_in3D(ccw, square, 4), 1);
    EXPECT_EQ(check_ORIENTAION_POLY_in3D(ccw, reversed, 4), 1);  // its own first normal is reversed too
    const V3 side[4] = {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}};
    EXPECT_EQ(check_ORIENTAION_POLY_in3D(side, square, 4), 1);
    // A concave L counter-clockwise about +z whose first corner is reflex: its normal is -z.
    const V3 ell[6] = {{1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}, {2, 1, 0}};
    // The first normal is the reference here, not a fixed axis. Corner (1,1) has legs (-1,0) and
    // (0,1), which cross to -1 in z, while the whole outline runs the other way, so the answer is
    // 0.
    const int six[6] = {0, 1, 2, 3, 4, 5};
    EXPECT_EQ(check_ORIENTAION_POLY_in3D(ell, six, 6), 0);

    const V3 line[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // Fewer than three corners, or corners on one line, span no plane and answer 0 whatever the
    // tolerance.
    EXPECT_EQ(isplanar(ccw, square, 2, 0.1), 0);
    EXPECT_EQ(isplanar(line, square, 3, 0.1), 0);
    EXPECT_EQ(isplanar(ell, six, 6, 0), 1);
    // The last corner stands 1 above the plane of the other three, so the answer depends on the
    // tolerance: 0.1 rejects the shape and 1.6 accepts it.
    const V3 bent[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}};
    EXPECT_EQ(isplanar(bent, square, 4, 0.1), 0);
    EXPECT_EQ(isplanar(bent, square, 4, 1.6), 1);

    const int rep[4] = {0, 1, 2, 1};
    // Without ids the indexes are compared, so the two 1s are a repeat.
    EXPECT_EQ(checkRepeatedPntInPolygon(nullptr, rep, 4), 1);
    EXPECT_EQ(checkRepeatedPntInPolygon(nullptr, square, 4), 0);
    // Only the addresses of these ints matter; they stand for distinct host points. The four
    // indexes differ, but 0 and 2 name the same point: looking at two corners finds nothing,
    // looking at three finds the repeat.
    int a = 0, b = 0;
    const LwPntID ids[4] = {&a, &b, &a, &b};
    EXPECT_EQ(checkRepeatedPntInPolygon(ids, square, 2), 0);
    EXPECT_EQ(checkRepeatedPntInPolygon(ids, square, 3), 1);
}

TEST(LegacyPolygons, CheckMergePntOverTheElementArrays)
{
    struct Case {
        std::vector<V3> pos;
        int merged;
    };
    const double nan = std::nan("");
    // Equality is exact and goes by value. Points 1e-300 apart stay separate, though the square of
    // that distance would underflow to zero; NaN equals nothing, itself included; and -0.0 equals
    // 0.0 although the bits differ. The first case has its equal points apart in the list, with
    // another between them.
    const std::vector<Case> cases = {
        {{{1, 2, 3}, {0, 0, 0}, {1, 2, 3}}, 1},
        {{{0, 0, 0}, {1e-300, 0, 0}}, 0},
        {{{nan, 0, 0}, {nan, 0, 0}, {0, 0, 1}}, 0},
        {{{-0.0, 0, 0}, {0.0, 0, 0}}, 1},
        {{{5, 5, 5}}, 0},
    };
    for (const Case& c : cases) {
        std::vector<V3> pos = c.pos;
        // checkMergePnt takes no arguments and reads the global elements, so the case is planted
        // there by hand. The positions still belong to the local vector, which is why the global
        // is blanked again before the vector dies; otherwise later tests would find a dangling
        // pointer.
        elements = st_ELEMENTS{};
        elements.allocated = 1;
        elements.pntCount = int(pos.size());
        elements.pntPos = pos.data();
        EXPECT_EQ(checkMergePnt(), c.merged);
        elements = st_ELEMENTS{};
    }
}

TEST(LegacyPolygons, Cleaning)
{
    // alignPolyToNormal: the clockwise square about +z.
    const V3 sq[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    int idx[4] = {0, 1, 2, 3};
    // Turning the polygon over keeps its first corner: 0 1 2 3 becomes 0 3 2 1, not 3 2 1 0.
    EXPECT_EQ(alignPolyToNormal(sq, idx, 4, {0, 0, 1}), 1);
    EXPECT_EQ(Ints(idx, idx + 4), (Ints{0, 3, 2, 1}));
    int same[4] = {0, 1, 2, 3};
    // An answer of 1 means the polygon now faces the normal, not that it was changed: this one
    // already faced -z and keeps its order. A zero normal or fewer than three corners answers 0.
    EXPECT_EQ(alignPolyToNormal(sq, same, 4, {0, 0, -1}), 1);
    EXPECT_EQ(Ints(same, same + 4), (Ints{0, 1, 2, 3}));
    EXPECT_EQ(alignPolyToNormal(sq, same, 4, {0, 0, 0}), 0);
    EXPECT_EQ(alignPolyToNormal(sq, same, 2, {0, 0, 1}), 0);
    // A straight first corner is passed over for the best facing one.
    const V3 tri[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}};
    int t[4] = {1, 2, 3, 0};
    EXPECT_EQ(alignPolyToNormal(tri, t, 4, {0, 0, 1}), 1);
    V3 n;
    // The corner before the first is the last in the list, hence t[3], t[0], t[1]. Point 1 lies
    // straight between points 0 and 2 and has no normal, so the aligned list can't start there.
    EXPECT_EQ(checkPolygonNormal(tri[t[3]], tri[t[0]], tri[t[1]], &n), 1);
    EXPECT_EQ(n, V3(0, 0, 1));

    // fixPolygonCracks: corners as point letters, with ids and without.
    struct Crack {
        Ints in, out;
        int fixes;
    };
    // The fix count is not the number of corners dropped. In 0 1 2 1 0 3 4 the inner spike 1 2 1
    // folds to 1, which exposes 0 1 0, which folds to 0: four corners go and the answer is 1.
    const std::vector<Crack> cracks = {
        {{0, 1, 0, 2, 3}, {0, 2, 3}, 1},        // A B A C D
        {{0, 0, 1, 2}, {0, 1, 2}, 1},           // A A B C
        {{0, 1, 2}, {0, 1, 2}, 0},              // A B C
        {{0, 1, 0}, {}, 1},                     // A B A
        {{0, 1, 2, 1, 0, 3, 4}, {0, 3, 4}, 1},  // a spike two deep
        {{0, 1, 2, 3, 2, 1, 4}, {0, 1, 4}, 1},
        {{0, 1, 0, 1}, {}, 2},
    };
    for (const Crack& c : cracks) {
        Ints l = c.in;
        int m = int(l.size());
        // The count goes in and out through m while the array keeps its size, so only the first m
        // entries mean anything afterwards. What shrinks below three corners comes back with m at
        // 0.
        EXPECT_EQ(fixPolygonCracks(nullptr, l.data(), &m), c.fixes) << ::testing::PrintToString(c.in);
        const Ints expect = c.out.size() >= 3 ? c.out : Ints{};
        EXPECT_EQ(Ints(l.begin(), l.begin() + m), expect) << ::testing::PrintToString(c.in);
    }
    // With ids two indexes of one point are one corner.
    int pa = 0, pb = 0, pc = 0;
    const LwPntID ids[5] = {&pa, &pb, &pa, &pc, &pb};
    int withIds[4] = {0, 1, 2, 3};  // A B A C: spikes at B and at C
    int m = 4;
    EXPECT_EQ(fixPolygonCracks(ids, withIds, &m), 2);
    EXPECT_EQ(m, 0);

    // fixDegeneratePoly.
    int deg[4] = {1, 2, 3, 0};  // first corner (1,0,0) between (0,0,0) and (2,0,0)
    // The list is rotated, not reordered: 1 2 3 0 becomes 0 1 2 3, which starts at a corner that
    // really turns and keeps the cyclic order and the facing.
    EXPECT_EQ(fixDegeneratePoly(deg, tri, 4), 1);
    EXPECT_EQ(Ints(deg, deg + 4), (Ints{0, 1, 2, 3}));
    const V3 line[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    int straight[3] = {0, 1, 2};
    // On a straight line no corner turns, so there is no start to rotate to and the answer is 0.
    EXPECT_EQ(fixDegeneratePoly(straight, line, 3), 0);
    EXPECT_EQ(fixDegeneratePoly(straight, line, 2), 0);

    // mergePolyPoints and its id form.
    const V3 near[4] = {{0, 0, 0}, {1, 0, 0}, {1e-11, 1e-11, 0}, {1e-9, 0, 0}};
    int mp[4] = {0, 1, 2, 3};
    // A corner within the tolerance takes the index of the earlier one: 1e-11 away merges into 0,
    // 1e-9 away stays. The list keeps its length, so the merged index is left in it as a repeat.
    mergePolyPoints(near, mp, 4);
    EXPECT_EQ(Ints(mp, mp + 4), (Ints{0, 1, 0, 3}));
    const LwPntID one[4] = {&pa, &pb, &pa, &pc};
    int mi[4] = {0, 1, 2, 3};
    EXPECT_EQ(mergePolyPointspntID(one, near, mi, 4), 0);  // corners 0 and 2 are one point already
    const LwPntID two[4] = {&pa, &pb, &pc, &pc};
    // Here corners 0 and 2 are different points at nearly one place, so a merge is made and
    // reported. Corners 2 and 3 share an id but not a position, and corner 3 keeps its own index.
    EXPECT_EQ(mergePolyPointspntID(two, near, mi, 4), 1);
    EXPECT_EQ(Ints(mi, mi + 4), (Ints{0, 1, 0, 3}));
}

TEST(LegacyPolygons, PolygonLists)
{
    LiveBlocks live;
    st_MESH* m = allocmesh(1);
    ASSERT_NE(m, nullptr);
    const int a[3] = {0, 1, 2}, b[4] = {3, 2, 1, 0};
    EXPECT_EQ(addpolytomesh(m, a, 3, 5, 2), 1);
    // The list has room for one, so the second add must grow it. The last argument is the growth
    // step: 1 + 2 gives the capacity of 3 checked next.
    EXPECT_EQ(addpolytomesh(m, b, 4, 6, 2), 1);
    EXPECT_EQ(m->capacity, 3);
    EXPECT_EQ(m->count, 2);
    EXPECT_EQ(Ints(m->polys[1], m->polys[1] + 4), Ints(b, b + 4));
    EXPECT_EQ(m->flags[1], 6);
    st_StackInt* ring = createStackInt(b, 4);
    // The ring can be entered at any node, and the polygon starts where it is entered: 3 2 1 0
    // taken from the second node is stored as 2 1 0 3.
    EXPECT_EQ(addstacktomesh(m, ring->next, 1, 2), 1);
    EXPECT_EQ(Ints(m->polys[2], m->polys[2] + 4), (Ints{2, 1, 0, 3}));
    freeStackInt(ring);
    const char* why = "";
    // The second argument is the number of points, and each index must lie below it. Index 3 is in
    // use, so 4 passes and 3 fails.
    EXPECT_TRUE(ValidateMesh(*m, 4, &why)) << why;
    EXPECT_FALSE(ValidateMesh(*m, 3, &why));
    // A refused block leaves the list as it was.
    SetAllocFailAfter(0);
    EXPECT_EQ(addpolytomesh(m, a, 3, 0, 2), 0);
    SetAllocFailAfter(-1);
    EXPECT_EQ(m->count, 3);
    EXPECT_TRUE(ValidateMesh(*m, 4, &why)) << why;
    // freemesh releases what the list holds and zeroes its count and capacity, but the struct
    // itself came from allocmesh and is freed separately.
    freemesh(m);
    EXPECT_EQ(m->count, 0);
    EXPECT_EQ(m->capacity, 0);
    std::free(m);
    // Refuses the first, second and third block of allocmesh in turn. Null is not enough: the live
    // count below also demands that the blocks obtained before the refusal were given back.
    for (int fail = 0; fail < 3; ++fail) {
        SetAllocFailAfter(fail);
        EXPECT_EQ(allocmesh(4), nullptr);
        SetAllocFailAfter(-1);
    }
    if (live.Counting()) {
        EXPECT_EQ(live.Live(), 0);
    }
}

namespace {
// Runs the island split once in the constructor, copies the loops out as vectors and owns the mesh
// until the destructor frees it. Because the work happens on construction, a limit override must
// be set before a Split is declared and may be reset right after.
struct Split {
    st_MESH mesh{};
    std::vector<Ints> loops;
    int answer = 0;
    Split(const std::vector<V3>& pos, const Ints& idx, const V3& normal)
    {
        // The normal is an input carried in the output mesh, so it has to be set before the call.
        mesh.normal = normal;
        answer = fixPolygonH_I(nullptr, idx.data(), pos.data(), int(idx.size()), int(pos.size()), &mesh);
        const char* why = "";
        EXPECT_TRUE(ValidateMesh(mesh, int(pos.size()), &why)) << why;
        // The split stores loops without flags, so readers of its result must not index this
        // array.
        EXPECT_EQ(mesh.flags, nullptr);
        for (int i = 0; i < mesh.count; ++i) loops.emplace_back(mesh.polys[i], mesh.polys[i] + mesh.sizes[i]);
    }
    ~Split() { freemesh(&mesh); }
    std::vector<V3> Corners(const std::vector<V3>& pos, std::size_t i) const
    {
        std::vector<V3> out;
        for (int k : loops[i]) out.push_back(pos[std::size_t(k)]);
        return out;
    }
};
}  // namespace

TEST(LegacyPolygons, TheIslandSplit)
{
    LiveBlocks live;
    {
        const std::vector<V3> sq = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        Split s(sq, {0, 1, 2, 3}, {0, 0, 1});
        // An outline that repeats no point needs no split: the answer is 0 and the mesh stays
        // empty, which leaves the caller to use its own polygon.
        EXPECT_EQ(s.answer, 0);
        EXPECT_EQ(s.mesh.count, 0);
        EXPECT_EQ(s.mesh.polys, nullptr);
    }
    // The figure-eight A B C D E F C G through C twice.
    const std::vector<V3> eight = Flat({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {0, 1}});
    const Ints fig = {0, 1, 2, 3, 4, 5, 2, 6};
    {
        // Cutting at point 2 gives the loops 2 3 4 5 and 0 1 2 6, both unit squares. The checks
        // hold for either loop, so they don't depend on which comes first or on where each one
        // starts, only on the winding being kept.
        Split s(eight, fig, {0, 0, 1});
        EXPECT_EQ(s.answer, 1);
        ASSERT_EQ(s.loops.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(s.loops[i].size(), 4u);
            EXPECT_FALSE(Repeats(s.loops[i]));
            EXPECT_DOUBLE_EQ(Area(s.Corners(eight, i)), 1.0);
            V3 n;
            ASSERT_EQ(checkPolygonNormal(eight[std::size_t(s.loops[i][3])], eight[std::size_t(s.loops[i][0])],
                                         eight[std::size_t(s.loops[i][1])], &n),
                      1);
            EXPECT_EQ(n, V3(0, 0, 1));
        }
    }
    const long held = live.Live();  // the figure's two vectors
    // A refused block: nothing handed back, nothing left.
    for (int fail = 0; fail < 40; ++fail) {
        const long start = live.Live();
        st_MESH mesh{};
        mesh.normal = V3(0, 0, 1);
        SetAllocFailAfter(fail);
        const int answer = fixPolygonH_I(nullptr, fig.data(), eight.data(), 8, 7, &mesh);
        SetAllocFailAfter(-1);
        EXPECT_TRUE(answer == 1 || (answer == 0 && mesh.count == 0)) << fail;
        freemesh(&mesh);
        EXPECT_EQ(live.Live(), start) << fail;
    }
    if (live.Counting()) {
        EXPECT_EQ(live.Live(), held);
    }
}

TEST(LegacyPolygons, TheCycleCap)
{
    // Three squares in a row touching at two points, walked as one outline: first the middle
    // square's corners with both outer squares hung on their touching points.
    const std::vector<V3> pos = Flat({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}});
    // 1 2 3 4 5 2 5 6 1 6 7 0 : squares (2,3,4,5) and (0,1,6,7) hung on the middle one 1 2 5 6.
    const Ints idx = {1, 2, 3, 4, 5, 2, 5, 6, 1, 6, 7, 0};
    {
        Split s(pos, idx, {0, 0, 1});
        EXPECT_EQ(s.answer, 1);
        double sum = 0;
        for (std::size_t i = 0; i < s.loops.size(); ++i) {
            EXPECT_FALSE(Repeats(s.loops[i]));
            // Loops under three corners are skipped because they have no area. A sum of 3 means
            // the three unit squares are covered once each, with nothing lost.
            if (s.loops[i].size() >= 3) sum += Area(s.Corners(pos, i));
        }
        EXPECT_DOUBLE_EQ(sum, 3.0);
    }
    // With a single cycle allowed the outline may not be fully taken apart, so the total area is
    // no longer promised. What must still hold is that no loop handed back touches itself; an
    // emptied loop is fine.
    fixHIcycleLimitOverride = 1;
    {
        Split s(pos, idx, {0, 0, 1});
        // The override is a global, and 0 brings back the normal limit. It is cleared as soon as
        // the split has run so that a failing check can't leak it into other tests.
        fixHIcycleLimitOverride = 0;
        EXPECT_EQ(s.answer, 1);
        for (const Ints& l : s.loops) EXPECT_TRUE(l.empty() || !Repeats(l)) << ::testing::PrintToString(l);
    }
    fixHIcycleLimitOverride = 0;
}

TEST(LegacyPolygons, TheIslandSplitStopsAtItsWorkLimit)
{
    // A fuzzing input's polygon of 335 corners over 16 points, seven of them at one position:
    // the split merges parts into loops for some 70 million corner tests unless stopped.
    const V3 c(-1 + 1e-11, -1 + 1e-11, -1 + 1e-11);
    const std::vector<V3> pos = {{0, 0, 0}, {0, 0, 2}, {3, 1, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0},
                                 {0, 2, 0}, c,         c,         c,         c,         c,         c,         c};
    const Ints idx = {
        15, 15, 15, 15, 15, 15, 15, 15, 0,  0,  0,  0,  0,  0,  5,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
        0,  12, 1,  0,  11, 8,  3,  13, 1,  15, 4,  7,  12, 2,  14, 0,  11, 8,  3,  12, 1,  15, 4,  7,  12, 2,  14, 0,
        11, 8,  3,  13, 1,  15, 4,  7,  12, 2,  14, 0,  11, 8,  3,  13, 1,  15, 4,  7,  12, 2,  14, 0,  11, 8,  3,  13,
        1,  15, 4,  7,  12, 2,  14, 0,  11, 8,  3,  13, 1,  15, 4,  7,  12, 2,  14, 0,  11, 8,  3,  13, 1,  15, 4,  7,
        12, 2,  14, 0,  11, 8,  3,  13, 1,  15, 4,  7,  12, 2,  14, 0,  11, 8,  3,  13, 1,  15, 4,  7,  12, 2,  14, 0,
        11, 8,  13, 2,  14, 2,  4,  7,  12, 2,  14, 0,  11, 8,  3,  13, 1,  15, 4,  7,  12, 0,  0,  6,  0,  0,  0,  0,
        2,  0,  0,  0,  4,  0,  0,  0,  0,  2,  0,  0,  2,  2,  0,  0,  4,  2,  0,  0,  2,  0,  1,  0,  1,  4,  3,  0,
        4,  1,  2,  5,  4,  1,  1,  15, 0,  15, 4,  7,  12, 2,  14, 0,  11, 8,  3,  13, 1,  15, 4,  7,  12, 2,  14, 0,
        11, 8,  3,  13, 1,  15, 4,  7,  12, 2,  14, 0,  11, 8,  13, 2,  1,  15, 4,  7,  12, 2,  14, 0,  11, 8,  3,  13,
        1,  15, 4,  7,  12, 2,  14, 0,  11, 8,  3,  13, 1,  13, 0,  15, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
        0,  12, 2,  14, 0,  11, 8,  3,  13, 1,  15, 14, 0,  11, 8,  3,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
        0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0};
    // All three limits lie below the full work, so each must be hit.
    for (long limit : {100000L, 1000000L, 20000000L}) {
        fixHIworkLimitOverride = limit;
        Split s(pos, idx, {0, 0, 1});
        fixHIworkLimitOverride = 0;
        EXPECT_EQ(s.answer, 1);
        for (const Ints& l : s.loops) EXPECT_TRUE(l.empty() || !Repeats(l)) << ::testing::PrintToString(l);
        // Past the limit it stops within one part's test against one loop.
        EXPECT_GT(fixHIlastWork, limit);
        EXPECT_LE(fixHIlastWork, limit + long(idx.size() * idx.size())) << limit;
    }
}

namespace {
// Gives each test a headless host with an edit already open in the global editm, which the legacy
// functions work through. editm is null exactly when a test has closed its edit with Commit; a
// test that builds its mesh directly aborts the edit first and opens a new one.
class LegacyPolygonsEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_host.MakeCurrent();
        SetGlobalFunc(&LwHost::Global);
        editm = m_host.BeginEdit();
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test body at once, and some tests end with the element arrays
        // still loaded, so they are released here, before the edit goes away.
        freeElements();
        if (editm) m_host.AbortEdit();
        editm = nullptr;
        SetGlobalFunc(nullptr);
    }
    // Host points at the positions: their ids, indexed as pos.
    std::vector<LwPntID> Points(const std::vector<V3>& pos)
    {
        std::vector<LwPntID> ids;
        for (const V3& p : pos) {
            double xyz[3] = {p.x, p.y, p.z};
            ids.push_back(editm->addPoint(editm->state, xyz));
        }
        return ids;
    }
    // Clearing editm tells TearDown that there is nothing left to abort. The mesh is checked for
    // consistency only after the edit has ended.
    void Commit()
    {
        m_host.EndEdit();
        editm = nullptr;
        std::string why;
        EXPECT_TRUE(m_host.polygons.Check(&why)) << why;
    }
    static std::vector<V3> Corners(const LwCorePolygon* p)
    {
        std::vector<V3> out;
        for (LwPntID id : p->ids) {
            // In the headless host a point id is the address of its point, which is what allows
            // this cast.
            const auto* pt = static_cast<const LwCorePoint*>(id);
            out.emplace_back(pt->xyz[0], pt->xyz[1], pt->xyz[2]);
        }
        return out;
    }
    static V3 FirstNormal(const LwCorePolygon* p)
    {
        const std::vector<V3> c = Corners(p);
        // Starts at zero because checkPolygonNormal leaves the output alone for a straight corner.
        // Such a face then reports a zero normal and fails the comparison. The polygon must have
        // at least two corners.
        V3 n(0, 0, 0);
        checkPolygonNormal(c.back(), c[0], c[1], &n);
        return n;
    }
    // Compares point ids, so two separate points at one position still count as simple.
    static bool Simple(const LwCorePolygon* p)
    {
        for (std::size_t j = 0; j < p->ids.size(); ++j)
            for (std::size_t k = j + 1; k < p->ids.size(); ++k)
                if (p->ids[j] == p->ids[k]) return false;
        return true;
    }
    const std::vector<LwCorePolygon*>& Live() { return m_host.polygons.Live(); }

    LwHost m_host;
};

// The outer square (0,0)-(4,4), the bridge from (0,0) to (1,1), the inner square the other way,
// back along the bridge.
const std::vector<V3> kRing = Flat({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {1, 3}, {3, 3}, {3, 1}});
// Points 0 and 4 appear twice, once for each side of the bridge. The way back is the closing step
// from the last 4 to the first 0.
const Ints kRingIdx = {0, 1, 2, 3, 0, 4, 5, 6, 7, 4};
}  // namespace

TEST_F(LegacyPolygonsEdit, TheRingComesOutAsTwoFacesWithTheirColour)
{
    struct Case {
        int colour;
        const char* tag;
        V3 align;
    };
    // Only colour 3 gives a tag here; -1 and 13 leave the faces untagged. The second case also
    // asks for -z, against the outline's own winding, so the faces must be turned over.
    for (const Case& c : {Case{3, "DkRed", {0, 0, 1}}, Case{-1, nullptr, {0, 0, -1}}, Case{13, nullptr, {0, 0, 1}}}) {
        const std::size_t before = Live().size();
        const std::vector<LwPntID> ids = Points(kRing);
        LwPolygonInfo info{};
        info.surface = "Ring";
        EXPECT_EQ(addFaceNonIntersectFix(ids.data(), kRingIdx.data(), kRing.data(), &info, int(kRingIdx.size()),
                                         int(kRing.size()), c.colour, c.align),
                  1);
        const std::vector<LwCorePolygon*> live = Live();
        // All cases add to the same edit, so the new faces are those past the earlier count. One
        // simple face can't surround a hole, hence two.
        ASSERT_EQ(live.size(), before + 2);
        double sum = 0;
        for (std::size_t i = before; i < live.size(); ++i) {
            const LwCorePolygon* p = live[i];
            EXPECT_TRUE(Simple(p));
            sum += Area(Corners(p));
            EXPECT_EQ(FirstNormal(p), c.align);
            ASSERT_NE(p->surface, nullptr);
            EXPECT_EQ(p->surface->name, "Ring");
            const auto tag = p->tags.find(kLwTagCOLR);
            if (c.tag) {
                ASSERT_NE(tag, p->tags.end());
                EXPECT_EQ(tag->second, c.tag);
            } else {
                EXPECT_EQ(tag, p->tags.end());
            }
        }
        // The outer square less the inner one is 16 - 4 = 12. Had the hole come out as a face of
        // its own, the sum would be 20.
        EXPECT_DOUBLE_EQ(sum, 12.0);
    }
    // Below three corners nothing is added.
    const std::vector<LwPntID> ids = Points(kRing);
    const std::size_t before = Live().size();
    EXPECT_EQ(addFaceNonIntersectFix(ids.data(), kRingIdx.data(), kRing.data(), nullptr, 2, 8, 3, {0, 0, 1}), 0);
    // The list has three corners, but A B A folds away to nothing, so no face is left to add.
    const Ints spike = {0, 1, 0};
    EXPECT_EQ(addFaceNonIntersectFix(ids.data(), spike.data(), kRing.data(), nullptr, 3, 8, 3, {0, 0, 1}), 0);
    EXPECT_EQ(addFace(ids.data(), nullptr, nullptr, 2), nullptr);
    EXPECT_EQ(addFaceLite(kRing.data(), nullptr, 2), nullptr);
    EXPECT_EQ(Live().size(), before);
    // A simple polygon is added as it is, answer 0.
    const Ints quad = {0, 1, 2, 3};
    // The answer tells whether a split was made, not whether a face was added: 0 stands for this
    // untouched quad as well as for the refused inputs above.
    EXPECT_EQ(addFaceNonIntersectFix(ids.data(), quad.data(), kRing.data(), nullptr, 4, 8, 0, {0, 0, 1}), 0);
    ASSERT_EQ(Live().size(), before + 1);
    EXPECT_EQ(Live().back()->tags.at(kLwTagCOLR), sketchCOLOR[0]);
    Commit();
}

TEST_F(LegacyPolygonsEdit, ARefusedBlockAddsNothingPartial)
{
    const std::vector<LwPntID> ids = Points(kRing);
    const std::vector<V3> bowPos = Flat({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    const std::vector<LwPntID> bow = Points(bowPos);
    for (int fail = 0; fail < 48; ++fail) {
        std::size_t before = Live().size();
        SetAllocFailAfter(fail);
        const int answer = addFaceNonIntersectFix(ids.data(), kRingIdx.data(), kRing.data(), nullptr,
                                                  int(kRingIdx.size()), int(kRing.size()), 3, {0, 0, 1});
        SetAllocFailAfter(-1);
        // The answer and the mesh must agree at each point of refusal: 1 with both faces in place,
        // anything else with none. The bow tie below follows the same rule with an answer of 2.
        EXPECT_EQ(Live().size() - before, answer == 1 ? 2u : 0u) << fail;
        before = Live().size();
        SetAllocFailAfter(fail);
        const int fixed = addFaceFix(bow.data(), nullptr, bowPos.data(), nullptr, 4, {0, 0, 1});
        SetAllocFailAfter(-1);
        EXPECT_EQ(Live().size() - before, fixed == 2 ? 2u : 0u) << fail;
    }
    Commit();
}

TEST_F(LegacyPolygonsEdit, AddFaceLiteMakesItsPoints)
{
    const int before = m_host.polygons.PointCount();
    LwPolygonInfo info{};
    info.surface = "Lite";
    const LwPolID pol = addFaceLite(kRing.data(), &info, 4);
    ASSERT_NE(pol, nullptr);
    // No ids are passed in: the four positions become new points, even though the call gets the
    // same coordinates other tests use.
    EXPECT_EQ(m_host.polygons.PointCount(), before + 4);
    EXPECT_DOUBLE_EQ(Area(Corners(Live().back())), 16.0);
    EXPECT_EQ(Live().back()->surface->name, "Lite");
    Commit();
}

TEST_F(LegacyPolygonsEdit, TheBowTieGetsItsCrossing)
{
    const std::vector<V3> pos = Flat({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    const std::vector<LwPntID> ids = Points(pos);
    const int points = m_host.polygons.PointCount();
    // The edges (0,0)-(2,2) and (2,0)-(0,2) cross at (1,1), where one point is made and shared.
    // The halves wind opposite ways in the outline, yet both must come out facing +z. The answer
    // is the number of faces.
    EXPECT_EQ(addFaceFix(ids.data(), nullptr, pos.data(), nullptr, 4, {0, 0, 1}), 2);
    ASSERT_EQ(m_host.polygons.PointCount(), points + 1);
    const auto* made = static_cast<const LwCorePoint*>(m_host.polygons.Point(points));
    EXPECT_EQ(V3(made->xyz[0], made->xyz[1], made->xyz[2]), V3(1, 1, 0));
    ASSERT_EQ(Live().size(), 2u);
    for (const LwCorePolygon* p : Live()) {
        EXPECT_EQ(p->ids.size(), 3u);
        EXPECT_DOUBLE_EQ(Area(Corners(p)), 1.0);
        EXPECT_EQ(FirstNormal(p), V3(0, 0, 1));
    }
    EXPECT_EQ(addFaceFix(ids.data(), nullptr, pos.data(), nullptr, 2, {0, 0, 1}), 0);
    Commit();
}

TEST_F(LegacyPolygonsEdit, TheCrossingsOfAStarAreCapped)
{
    // A star polygon of 60 corners, each edge crossing many others.
    std::vector<V3> pos;
    // 29 and 60 share no factor, so the 60 points of the circle are each visited once, and a step
    // of 29 sends each edge almost straight across.
    for (int k = 0; k < 60; ++k) {
        const double a = 2 * VEC_PI * double((k * 29) % 60) / 60;
        pos.emplace_back(std::cos(a), std::sin(a), 0);
    }
    const std::vector<LwPntID> ids = Points(pos);
    const int points = m_host.polygons.PointCount();
    const int answer = addFaceFix(ids.data(), nullptr, pos.data(), nullptr, 60, {0, 0, 1});
    EXPECT_GE(answer, 1);
    EXPECT_GT(m_host.polygons.PointCount(), points);
    // 60 * 59 / 2 = 1770 is the number of edge pairs, and two straight edges cross in one point at
    // most.
    EXPECT_LE(m_host.polygons.PointCount() - points, 60 * 59 / 2);
    Commit();
}

TEST_F(LegacyPolygonsEdit, TheWholeMeshPasses)
{
    LwMeshBuilder b(m_host.polygons);
    // The builder writes to the mesh directly, so the edit from SetUp is dropped first. Each pass
    // below opens its own.
    m_host.AbortEdit();
    const std::vector<V3> pos = Flat({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {5, 5}, {6, 5}, {7, 7}});
    for (const V3& p : pos) b.Point({p.x, p.y, p.z});
    b.Polygon(LwMeshBuilder::kFace, {});
    b.Polygon(LwMeshBuilder::kFace, {4});
    b.Polygon(LwMeshBuilder::kFace, {5, 6});
    b.Polygon(LwMeshBuilder::kFace, {0, 1, 2, 3});
    struct Pass {
        int (*run)();
        int size;
    };
    // Each pass runs in a full round: open an edit, load the elements, run, release them, commit.
    // The polygon sizes are read only after the commit.
    for (const Pass& pass : {Pass{&rem0PntPolygons, 0}, Pass{&rem1PntPolygons, 1}, Pass{&rem2PntPolygons, 2}}) {
        editm = m_host.BeginEdit();
        ASSERT_EQ(allocElements(0, 0, 0, 0, 0), 1);
        EXPECT_EQ(pass.run(), 1) << pass.size;
        freeElements();
        Commit();
        for (const LwCorePolygon* p : Live()) EXPECT_NE(int(p->points.size()), pass.size);
    }
    ASSERT_EQ(Live().size(), 1u);
    EXPECT_EQ(Live()[0]->points, (Ints{0, 1, 2, 3}));
    // Removed points are flagged and keep their slots, so the indexes stay valid. Points 4 to 6 go
    // with the one-point and two-point polygons that used them.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(m_host.polygons.Point(i)->removed, i >= 4) << i;  // the quad's kept
    editm = m_host.BeginEdit();
}

TEST_F(LegacyPolygonsEdit, CracksAndDegenerateStartsRepaired)
{
    m_host.AbortEdit();
    LwMeshBuilder b(m_host.polygons);
    // A B A C D spike face; a quad whose first corner is straight; a good triangle.
    const std::vector<V3> pos = Flat({{0, 0}, {1, 1}, {2, 0}, {2, 2}, {10, 0}, {11, 0}, {12, 0}, {11, 1}});
    for (const V3& p : pos) b.Point({p.x, p.y, p.z});
    b.WithSurface("Spiky").Polygon(LwMeshBuilder::kFace, {0, 1, 0, 2, 3});
    b.WithSurface("Straight").Polygon(LwMeshBuilder::kFace, {5, 6, 7, 4});

    editm = m_host.BeginEdit();
    ASSERT_EQ(allocElements(0, 0, 0, 0, 0), 1);
    EXPECT_EQ(fixPolygonsCracks(), 1);
    freeElements();
    Commit();
    editm = m_host.BeginEdit();
    ASSERT_EQ(allocElements(0, 0, 0, 0, 0), 1);
    EXPECT_EQ(fixDegeneratePolygons(), 1);
    freeElements();
    Commit();
    ASSERT_EQ(Live().size(), 2u);
    const LwCorePolygon* tri = nullptr;
    const LwCorePolygon* quad = nullptr;
    // Told apart by corner count, so the order in which the repaired faces were put back doesn't
    // matter.
    for (const LwCorePolygon* p : Live()) (p->points.size() == 3 ? tri : quad) = p;
    ASSERT_NE(tri, nullptr);
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(tri->surface->name, "Spiky");
    EXPECT_DOUBLE_EQ(Area(Corners(tri)), 2.0);
    EXPECT_EQ(quad->surface->name, "Straight");
    EXPECT_EQ(quad->points, (Ints{4, 5, 6, 7}));
    editm = m_host.BeginEdit();
    ASSERT_EQ(allocElements(0, 0, 0, 0, 0), 1);
    // A second run must find nothing to do: the repairs are stable, and neither repaired face has
    // corners to merge.
    EXPECT_EQ(fixDegeneratePolygons(), 0);
    EXPECT_EQ(fixPolygonsCracks(), 0);
    EXPECT_EQ(mergePolygonsPoints(), 0);
}

TEST_F(LegacyPolygonsEdit, MergedCornersRebuilt)
{
    m_host.AbortEdit();
    LwMeshBuilder b(m_host.polygons);
    const std::vector<V3> pos = Flat({{5, 0}, {6, 0}, {6, 1}, {6, 1}, {5, 1}});
    for (const V3& p : pos) b.Point({p.x, p.y, p.z});
    b.WithSurface("Merged").Polygon(LwMeshBuilder::kFace, {0, 1, 2, 3, 4});  // corners 2 and 3 at one place
    editm = m_host.BeginEdit();
    ASSERT_EQ(allocElements(0, 0, 0, 0, 0), 1);
    EXPECT_EQ(mergePolygonsPoints(), 1);
    freeElements();
    Commit();
    ASSERT_EQ(Live().size(), 1u);
    EXPECT_EQ(Live()[0]->points, (Ints{0, 1, 2, 2, 4}));  // re-added over the merged corner
    EXPECT_EQ(Live()[0]->surface->name, "Merged");
    // Point 3 lost its only user when its corner was pointed at point 2, so it leaves the mesh.
    EXPECT_TRUE(m_host.polygons.Point(3)->removed);
    editm = m_host.BeginEdit();
}

TEST_F(LegacyPolygonsEdit, SelfIntersectionsRebuilt)
{
    m_host.AbortEdit();
    LwMeshBuilder b(m_host.polygons);
    const std::vector<V3> pos = Flat({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {5, 0}, {6, 0}, {6, 1}, {5, 1}});
    for (const V3& p : pos) b.Point({p.x, p.y, p.z});
    b.Polygon(LwMeshBuilder::kFace, {0, 1, 2, 3});
    b.Polygon(LwMeshBuilder::kFace, {4, 5, 6, 7});
    editm = m_host.BeginEdit();
    ASSERT_EQ(allocElements(0, 0, 0, 0, 0), 1);
    EXPECT_EQ(fixPolygonsSelfIntersect(), 1);  // the bow tie; the square re-added as it was
    freeElements();
    Commit();
    std::vector<std::size_t> sizes;
    for (const LwCorePolygon* p : Live()) sizes.push_back(p->points.size());
    // Sorted because the rebuilt faces may stand in any order.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{3, 3, 4}));
    editm = m_host.BeginEdit();
}

TEST_F(LegacyPolygonsEdit, TheCycleCapAddsNoSelfTouchingFace)
{
    // Over a 4 x 4 grid of points (index 4y + x): three triangles touching at points 1 and 10,
    // walked as one outline that needs a second cycle.
    std::vector<V3> grid;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) grid.emplace_back(x, y, 0);
    // Taking out the cycle 1 5 0 leaves 10 6 1 10 3 9, which still meets itself at 10 and parts
    // into 10 6 1 and 10 3 9.
    const Ints idx = {10, 6, 1, 5, 0, 1, 10, 3, 9};
    const std::vector<LwPntID> ids = Points(grid);
    for (int limit : {1, 0}) {
        fixHIcycleLimitOverride = limit;
        const std::size_t before = Live().size();
        EXPECT_EQ(
            addFaceNonIntersectFix(ids.data(), idx.data(), grid.data(), nullptr, int(idx.size()), 16, -1, {0, 0, 1}),
            1);
        fixHIcycleLimitOverride = 0;
        for (std::size_t i = before; i < Live().size(); ++i) EXPECT_TRUE(Simple(Live()[i]));
        // With one cycle allowed, the part that still touches itself is dropped instead of added,
        // so one face arrives; with the normal limit all three do. The answer is 1 both times, so
        // it doesn't reveal the loss.
        EXPECT_EQ(Live().size() - before, limit == 1 ? 1u : 3u);
    }
    Commit();
}

namespace {
// A LegacyGeometryFuzz input of an empty mesh followed by one polygon: coordinates -8 to 7 (0x80
// for NaN written as such), bit 3 of a coordinate byte adding 1e-11.
struct PolygonSeed {
    int mode = 2;
    int fail = 0;
    std::vector<std::array<int, 3>> points;
    Ints corners;
    // Layout: four zero bytes for the empty mesh, mode, refusal count, point count less one, three
    // bytes a point, the corner count low byte first, then one byte a corner. There must be at
    // least one point, since zero less one would wrap to 255.
    SeedBytes Bytes() const
    {
        SeedBytes out{0, 0, 0, 0, std::uint8_t(mode), std::uint8_t(fail), std::uint8_t(points.size() - 1)};
        for (const auto& p : points)
            for (int v : p) out.push_back(v == 0x80 ? 0x80 : std::uint8_t((v & 0xF) << 4));
        out.push_back(std::uint8_t(corners.size() & 0xFF));
        out.push_back(std::uint8_t(corners.size() >> 8));
        for (int c : corners) out.push_back(std::uint8_t(c));
        return out;
    }
};

class LegacyPolygonSeeds : public FuzzCorpusFixture<> {
protected:
    LegacyPolygonSeeds() : FuzzCorpusFixture("hosts/lightwave/fuzz/corpus/") {}
    void Seed(const char* name, const PolygonSeed& s) { WriteWithDamage("LegacyGeometryFuzz", name, s.Bytes(), 7); }
};
}  // namespace

TEST_F(LegacyPolygonSeeds, FromTheFixtures)
{
    PolygonSeed ring;
    ring.mode = 2 | (4 << 2);  // colour 3
    ring.points = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}};
    ring.corners = kRingIdx;
    Seed("polygon_ring", ring);
    PolygonSeed eight;
    eight.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {0, 1, 0}};
    eight.corners = {0, 1, 2, 3, 4, 5, 2, 6};
    Seed("polygon_figure_eight", eight);
    PolygonSeed bow;
    bow.points = {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}};
    bow.corners = {0, 1, 2, 3};
    Seed("polygon_bow_tie", bow);
    PolygonSeed three = eight;
    three.points.clear();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) three.points.push_back({x, y, 0});
    three.corners = {10, 6, 1, 5, 0, 1, 10, 3, 9};
    Seed("polygon_three_triangles", three);
    PolygonSeed spike = bow;
    spike.mode = 3;
    spike.corners = {0, 1, 0, 2, 3, 3, 3};
    Seed("polygon_spike_shared_ids", spike);
    PolygonSeed odd = bow;
    odd.points.push_back({0x80, 0, 0});
    odd.points.push_back({4, 0, 0});  // collinear with corners 0 and 2
    // Point 4 is the NaN one and is visited twice, on both sides of corner 1.
    odd.corners = {0, 2, 5, 4, 1, 4, 3};
    Seed("polygon_nan_collinear", odd);
    PolygonSeed failing = eight;
    failing.mode = 0x40;
    failing.fail = 5;
    Seed("polygon_refused_block", failing);
    PolygonSeed star = three;  // corners around the grid's rim, 300 of them
    const Ints rim = {0, 1, 2, 3, 7, 11, 15, 14, 13, 12, 8, 4};
    star.corners.clear();
    // 5 and 12 share no factor, so the walk 0, 11, 8, 7 and so on visits all twelve rim points
    // before repeating, 25 rounds in all. 300 corners also need the high count byte: 0x2C, then
    // 0x01.
    for (int k = 0; k < 300; ++k) star.corners.push_back(rim[std::size_t((k * 5) % 12)]);
    Seed("polygon_long_rim", star);
}
