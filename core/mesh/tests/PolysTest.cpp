// The polygon mesh: construction and copies bound to their own members, adding and merging, the
// exchange with a fake host, transforms with the host build's flip rule, boxes, compaction and
// edge segments of picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <thread>
#include <typeinfo>
#include <vector>

#include "core/curves/LineSegment.h"
#include "core/curves/SurfPick.h"
#include "core/curves/tests/FakeElements.h"
#include "core/foundation/ArrayFunction.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/Polys.h"
#include "core/mesh/geometry_common.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"
#include "testing/host/TestSysIO.h"

#if defined(__SANITIZE_ADDRESS__)
#define POLYS_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POLYS_TEST_ASAN 1
#endif
#endif
#ifdef POLYS_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

using mesh_test::Frame;
using mesh_test::Ints;
using mesh_test::Vec;
using V3 = Vec3<double>;
constexpr double kBig = std::numeric_limits<double>::max();

// Two unit squares side by side in the XY plane: points 0..5, polygons (0 1 4 3) and (1 2 5 4).
void AddTwoSquares(Polys& m)
{
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(0, 1, 0), V3(1, 1, 0), V3(2, 1, 0)})
        m.pnts.AddPoint(p, 8);
    m.AddPol(Ints({0, 1, 4, 3}), 4);
    m.AddPol(Ints({1, 2, 5, 4}), 4);
}

FSurf* AddFSurf(Polys& m, std::initializer_list<int> chain)
{
    FSurf* s = new FSurf(m.pnts);
    DynamicArray<int> l = Ints(chain);
    s->AllocPolygon(l);
    m.surfs.Move(s, 4);
    return s;
}

// The point indices of a surface's outer loop, edge by edge.
std::vector<int> SurfLoop(const Surf& s)
{
    std::vector<int> out;
    for (int e = 0; e < s.EdgCount(0); ++e) out.push_back((*s[0][e])[0]);
    return out;
}

V3 Normal(const Polys& m, int p)
{
    V3 n(0, 0, 0);
    CalculatePolNormTempl(m.pnts.pos, m.pols[p]->chain, n);
    return n;
}

struct HostBuildGuard {
    ~HostBuildGuard() { TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave; }
};

}  // namespace

// ---- the host exchange object ----------------------------------------------------------------

TEST(ElementsAcquirePolygon, ReadsHostPointsOnceAndTakesTheElementsAttributes)
{
    FakeElements host;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}) host.AddPnt(p);
    host.AddElem({2, 3}, FakeElements::Face, 7, 3);
    host.AddElem({1}, FakeElements::Face);
    host.AddElem({0, 1, 2}, FakeElements::Face, -1, 5);
    Points<double> pnts;
    DynamicArray<int> map = Ints({-1, -1, -1, -1});

    std::unique_ptr<Pol> a(host.AcquirePolygon(pnts, 0, map));
    ASSERT_TRUE(a);
    EXPECT_EQ(Vec(a->chain), (std::vector<int>{0, 1}));
    EXPECT_EQ(Vec(pnts.elemI), (std::vector<int>{2, 3}));
    EXPECT_EQ(Vec(map), (std::vector<int>{-1, -1, 0, 1}));
    EXPECT_EQ(a->elemI, 0);
    EXPECT_EQ(a->sketchColor, 7);
    EXPECT_EQ(a->matI, 3);
    EXPECT_EQ(a->polGroup, -1);
    EXPECT_EQ(a->box.min, V3(0, 1, 0));
    EXPECT_EQ(a->box.max, V3(1, 1, 0));

    EXPECT_EQ(host.AcquirePolygon(pnts, 1, map), nullptr);  // one point
    std::unique_ptr<Pol> c(host.AcquirePolygon(pnts, 2, map));
    ASSERT_TRUE(c);
    EXPECT_EQ(Vec(c->chain), (std::vector<int>{2, 3, 0}));  // host point 2 is reused
    EXPECT_EQ(Vec(pnts.elemI), (std::vector<int>{2, 3, 0, 1}));
    EXPECT_EQ(c->matI, 5);
}

// A refused element takes back what it appended: the point list and the map are as before, whether
// a host index cannot be read after new points or the point list cannot grow.
TEST(ElementsAcquirePolygon, ARefusedElementLeavesThePointListAsItWas)
{
    FakeElements host;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}) host.AddPnt(p);
    host.AddElem({0, 1}, FakeElements::Face);
    host.AddElem({1, 2, 3, 9}, FakeElements::Face);  // 2 and 3 new, then 9 beyond the points
    host.AddElem({2, 3, -1}, FakeElements::Face);
    host.AddElem({3, 2, 0}, FakeElements::Face);
    Points<double> pnts;
    DynamicArray<int> map = Ints({-1, -1, -1, -1});
    std::unique_ptr<Pol> a(host.AcquirePolygon(pnts, 0, map));
    ASSERT_TRUE(a);
    for (int e : {1, 2}) {
        EXPECT_EQ(host.AcquirePolygon(pnts, e, map), nullptr) << e;
        EXPECT_EQ(pnts.Count(), 2) << e;
        EXPECT_EQ(Vec(pnts.elemI), (std::vector<int>{0, 1})) << e;
        EXPECT_EQ(Vec(map), (std::vector<int>{0, 1, -1, -1})) << e;
    }
    // Each run on a fresh list that holds element 0, so that every growth allocates.
    int k = 0;
    for (;; ++k) {
        Points<double> fresh;
        DynamicArray<int> freshMap = Ints({-1, -1, -1, -1});
        std::unique_ptr<Pol> first(host.AcquirePolygon(fresh, 0, freshMap));
        ASSERT_TRUE(first);
        SetAllocFailAfter(k);
        std::unique_ptr<Pol> d(host.AcquirePolygon(fresh, 3, freshMap));
        if (SetAllocFailAfter(-1) >= 0) {
            ASSERT_TRUE(d);
            EXPECT_EQ(Vec(d->chain), (std::vector<int>{2, 3, 0}));
            EXPECT_EQ(Vec(fresh.elemI), (std::vector<int>{0, 1, 3, 2}));
            EXPECT_EQ(Vec(freshMap), (std::vector<int>{0, 1, 3, 2}));
            break;
        }
        EXPECT_EQ(d, nullptr) << k;
        EXPECT_EQ(fresh.Count(), 2) << k;
        EXPECT_EQ(Vec(fresh.elemI), (std::vector<int>{0, 1})) << k;
        EXPECT_EQ(Vec(freshMap), (std::vector<int>{0, 1, -1, -1})) << k;
    }
    EXPECT_GE(k, 5);  // the chain, then the coordinates and host index of each new point
}

// A read makes its faces in slots, as the heap would make them; room reserved before the read
// is still there after it, and a mesh that reserved none makes its next polygon on the heap.
TEST(ElementsAcquirePolygon, AReadMakesItsFacesInSlotsAndKeepsTheRoomReservedBefore)
{
    FakeElements host;
    for (int k = 0; k < 6; ++k) host.AddPnt(V3(k, k % 2, 0));
    host.AddElem({0, 1, 2}, FakeElements::Face, 4, 1);
    host.AddElem({1}, FakeElements::Face);  // refused: one point
    host.AddElem({2, 3, 4, 5}, FakeElements::Face, -1, 2);
    const auto inSlot = [](const Pol* p) { return typeid(*p) != typeid(Pol); };
    for (int room : {0, 3}) {
        Polys m(host);
        m.ReservePols(room);
        m.AddFromElem(false, true, false, false);
        ASSERT_EQ(m.pols.Count(), 2) << room;
        Points<double> pnts;
        DynamicArray<int> map = Ints({-1, -1, -1, -1, -1, -1});
        for (int q = 0; q < 2; ++q) {
            std::unique_ptr<Pol> heap(host.AcquirePolygon(pnts, 2 * q, map));
            ASSERT_TRUE(heap);
            EXPECT_TRUE(inSlot(m.pols[q])) << room << " " << q;
            EXPECT_EQ(Vec(m.pols[q]->chain), Vec(heap->chain)) << q;
            EXPECT_EQ(m.pols[q]->elemI, heap->elemI) << q;
            EXPECT_EQ(m.pols[q]->sketchColor, heap->sketchColor) << q;
            EXPECT_EQ(m.pols[q]->matI, heap->matI) << q;
            EXPECT_EQ(m.pols[q]->box.min, heap->box.min) << q;
            EXPECT_EQ(m.pols[q]->box.max, heap->box.max) << q;
        }
        ASSERT_TRUE(m.AddPol(Ints({0, 1, 2}), 4));
        EXPECT_EQ(inSlot(m.pols[2]), room > 0) << room;
    }
}

// ---- construction and copy -------------------------------------------------------------------

TEST(PolysCopy, CopyConstructorBindsEverythingToTheNewMesh)
{
    FakeElements host;
    Polys src(host);
    AddTwoSquares(src);
    src.pols[0]->Alloc2d();
    std::unique_ptr<Polys> copy(new Polys(src));
    EXPECT_EQ(copy->elem, &host);
    ASSERT_EQ(copy->pols.Count(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(copy->pols[i]->pnts, &copy->pnts);
    EXPECT_EQ(copy->surfTopo.pnts, &copy->pnts);
    EXPECT_EQ(copy->surfTopo.surfs, &copy->surfs);
    ASSERT_TRUE(copy->pols[0]->pol2D);
    EXPECT_EQ(copy->pols[0]->pol2D->srcChain, &copy->pols[0]->chain);

    // The copy lives on alone.
    Polys* moved = copy.release();
    src.Reset();
    moved->Move(V3(1, 0, 0));
    EXPECT_EQ(moved->pnts.pos.m_array[5], V3(3, 1, 0));
    delete moved;
}

TEST(PolysCopy, NewElemsClearsHostIndicesAndOwnSurfacesAndInstancesStay)
{
    FakeElements host;
    Polys src(host);
    AddTwoSquares(src);
    for (int k = 0; k < src.pnts.Count(); ++k) src.pnts.elemI.m_array[k] = 10 + k;
    src.pols[0]->elemI = 4;
    src.pols[1]->elemI = 5;
    AddFSurf(src, {0, 1, 4, 3});
    src.insts.Move(new ShpInst(), 1);

    for (bool newElems : {false, true}) {
        Polys dst(host);
        AddTwoSquares(dst);
        AddFSurf(dst, {0, 1, 4, 3});
        dst.insts.Move(new ShpInst(), 1);
        dst.insts[0]->elemI = 9;
        dst.Copy(src, newElems);
        ASSERT_EQ(dst.pnts.Count(), 6);
        ASSERT_EQ(dst.pols.Count(), 2);
        EXPECT_EQ(dst.surfs.Count(), 1) << "own surfaces stay, src's are not copied";
        EXPECT_EQ(dst.insts.Count(), 1);
        EXPECT_EQ(dst.insts[0]->elemI, 9);
        EXPECT_EQ(dst.pnts.elemI.m_array[3], newElems ? -1 : 13);
        EXPECT_EQ(dst.pols[1]->elemI, newElems ? -1 : 5);
        EXPECT_EQ(Vec(dst.pols[1]->chain), (std::vector<int>{1, 2, 5, 4}));
    }

    // Null slots of the source are skipped.
    src.pols.SetNull(Ints({0}));
    Polys dst(host);
    dst.Copy(src, false);
    ASSERT_EQ(dst.pols.Count(), 1);
    EXPECT_EQ(dst.pols[0]->elemI, 5);
}

TEST(PolysCopy, ProjectionsClonedOnlyWhenAsked)
{
    FakeElements host;
    Polys src(host);
    AddTwoSquares(src);
    src.pols[0]->Alloc2d();
    src.pols[0]->sketchColor = 7;
    ASSERT_TRUE(src.pols[0]->pol2D);
    for (bool with2D : {true, false}) {
        Polys dst(host);
        dst.Copy(src, false, with2D);
        ASSERT_EQ(dst.pols.Count(), 2);
        for (int p = 0; p < 2; ++p) {
            EXPECT_EQ(Vec(dst.pols[p]->chain), Vec(src.pols[p]->chain));
            EXPECT_EQ(dst.pols[p]->box.min, src.pols[p]->box.min);
            EXPECT_EQ(dst.pols[p]->box.max, src.pols[p]->box.max);
            EXPECT_EQ(dst.pols[p]->bubble.radius, src.pols[p]->bubble.radius);
        }
        EXPECT_EQ(dst.pols[0]->sketchColor, 7);
        ASSERT_EQ(bool(dst.pols[0]->pol2D), with2D);
        EXPECT_FALSE(dst.pols[1]->pol2D);
        if (with2D) {
            const Polygon2D<double>& a = *dst.pols[0]->pol2D;
            const Polygon2D<double>& b = *src.pols[0]->pol2D;
            ASSERT_EQ(a.m_count, b.m_count);
            for (int k = 0; k < a.m_count; ++k) EXPECT_EQ(a[k], b[k]);
            EXPECT_EQ(a.srcChain, &dst.pols[0]->chain);
        }
        // The copies live in the mesh's slots: one goes alone, the rest with the mesh.
        dst.pols.SetNull(Ints({0}));
        EXPECT_EQ(dst.pols[0], nullptr);
    }
}

TEST(PolysCopy, ConstructorWithSystemMapsToWorld)
{
    FakeElements host;
    Polys src(host);
    AddTwoSquares(src);
    const CSys<double> cs = Frame(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(10, 0, 0));
    Polys m(src, true, &cs);
    EXPECT_EQ(m.pnts.pos.m_array[2], V3(10, 2, 0));
    EXPECT_EQ(m.pols[1]->box.min, V3(9, 1, 0));
    EXPECT_EQ(m.pols[1]->box.max, V3(10, 2, 0));
}

// ---- adding polygons -------------------------------------------------------------------------

TEST(PolysAddPol, BelowTwoIndicesNothingIsAppended)
{
    FakeElements host;
    Polys m(host);
    for (int k = 0; k < 3; ++k) m.pnts.AddPoint(V3(k, 0, 0), 4);
    const int one[] = {1};
    EXPECT_FALSE(m.AddPol(Ints({}), 1));
    EXPECT_FALSE(m.AddPol(one, 1, 1));
    EXPECT_FALSE(m.AddPol(Pol(m.pnts), 1));
    EXPECT_EQ(m.pols.Count(), 0);
    EXPECT_TRUE(m.AddPol(Ints({0, 1}), 1));
    EXPECT_TRUE(m.AddPol(*m.pols[0], 1));
    ASSERT_EQ(m.pols.Count(), 2);
    EXPECT_EQ(m.pols[1]->pnts, &m.pnts);
    EXPECT_EQ(m.pols[0]->polGroup, -1);

    // Positions: one fresh point per entry, a repeated index included.
    VectorArray<V3, double> pos;
    for (const V3& p : {V3(5, 0, 0), V3(6, 0, 0), V3(6, 1, 0)}) pos.Add(p, 4);
    EXPECT_FALSE(m.AddPol(pos, Ints({2}), 1));
    EXPECT_TRUE(m.AddPol(pos, Ints({0, 1, 2, 1}), 1));
    EXPECT_EQ(m.pnts.Count(), 7);
    EXPECT_EQ(Vec(m.pols[2]->chain), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(m.pnts.pos.m_array[6], V3(6, 0, 0));
    EXPECT_EQ(m.pnts.elemI.m_array[6], -1);

    // Short of memory at any step: the polygon and all its fresh points, or nothing.
    const DynamicArray<int> corners = Ints({0, 1, 2, 1});
    bool whole = false;
    for (int k = 0; k < 64 && !whole; ++k) {
        Polys s(host);
        SetAllocFailAfter(k);
        const bool added = s.AddPol(pos, corners, 1);
        whole = SetAllocFailAfter(-1) >= 0;
        EXPECT_EQ(s.pnts.Count(), added ? 4 : 0) << k;
        EXPECT_EQ(s.pnts.elemI.m_count, s.pnts.Count()) << k;
        EXPECT_EQ(s.pols.Count(), added ? 1 : 0) << k;
        EXPECT_TRUE(added || !whole) << k;
    }
    EXPECT_TRUE(whole);
}

TEST(PolysMerge, EmptyTargetKeepsIndicesOtherwiseEverythingShiftsByThePointCount)
{
    FakeElements host;
    Polys src(host);
    AddTwoSquares(src);
    // Two surfaces sharing the edge 1-4.
    AddFSurf(src, {0, 1, 4, 3});
    AddFSurf(src, {1, 2, 5, 4});
    src.insts.Move(new ShpInst(), 1);
    src.pnts.elemI.m_array[2] = 22;

    for (int n : {0, 3}) {
        Polys m(host);
        for (int k = 0; k < n; ++k) m.pnts.AddPoint(V3(-1, k, 0), 4);
        m.AddPolysNurbsUV(src, true, true, true);
        ASSERT_EQ(m.pnts.Count(), n + 6);
        EXPECT_EQ(m.pnts.elemI.m_array[n + 2], 22);
        ASSERT_EQ(m.pols.Count(), 2);
        EXPECT_EQ(Vec(m.pols[1]->chain), (std::vector<int>{n + 1, n + 2, n + 5, n + 4}));
        ASSERT_EQ(m.surfs.Count(), 2);
        EXPECT_EQ(SurfLoop(*m.surfs[0]), (std::vector<int>{n + 0, n + 1, n + 4, n + 3}));
        EXPECT_EQ(SurfLoop(*m.surfs[1]), (std::vector<int>{n + 1, n + 2, n + 5, n + 4}));
        EXPECT_EQ(&m.surfs[1]->Points(), &m.pnts);
        EXPECT_EQ(m.insts.Count(), 1);
        // The two surfaces still share their inner edge; their outer edges stay open.
        m.surfTopo.AllocPntSurfI();
        EXPECT_FALSE(m.surfTopo.IsOpenEdg(*(*m.surfs[0])[0][1])) << n;
        EXPECT_TRUE(m.surfTopo.IsOpenEdg(*(*m.surfs[0])[0][0])) << n;
    }

    // Flags choose what is merged; the points always come.
    Polys m(host);
    m.AddPolysNurbsUV(src, false, true, false);
    EXPECT_EQ(m.pnts.Count(), 6);
    EXPECT_EQ(m.pols.Count(), 0);
    EXPECT_EQ(m.surfs.Count(), 2);
    EXPECT_EQ(m.insts.Count(), 0);

    Polys empty(host);
    m.AddPolysNurbsUV(empty, true, true, true);
    EXPECT_EQ(m.pnts.Count(), 6);
}

// The copies take the room reserved for them, in slots, and the rest go on the heap; either way a
// copy is its source's polygon over the shifted points.
TEST(PolysMerge, CopiesTakeTheRoomReservedForThem)
{
    FakeElements host;
    Polys src(host);
    AddTwoSquares(src);
    for (int room : {0, 1, 2}) {
        Polys m(host);
        m.pnts.AddPoint(V3(-1, 0, 0), 1);
        m.ReservePols(room);
        m.AddPolysNurbsUV(src, true, false, false);
        ASSERT_EQ(m.pols.Count(), 2) << room;
        for (int q = 0; q < 2; ++q) {
            const Pol& p = *m.pols[q];
            EXPECT_EQ(typeid(p) != typeid(Pol), q < room) << room << " " << q;
            std::vector<int> shifted = Vec(src.pols[q]->chain);
            for (int& c : shifted) ++c;
            EXPECT_EQ(Vec(p.chain), shifted) << room << " " << q;
            EXPECT_EQ(p.pnts, &m.pnts);
            EXPECT_TRUE(p.box.min == src.pols[q]->box.min && p.box.max == src.pols[q]->box.max) << room << " " << q;
        }
    }
}

TEST(PolysMerge, EqualPointsCopiesPolygonsOnly)
{
    FakeElements host;
    Polys src(host);
    AddTwoSquares(src);
    Polys m(host);
    m.pnts = src.pnts;
    m.AddPolysEqualPntsUV(src, Ints({1, 1, 0}));
    ASSERT_EQ(m.pols.Count(), 3);
    EXPECT_EQ(Vec(m.pols[2]->chain), (std::vector<int>{0, 1, 4, 3}));
    m.AddPolysEqualPntsUV(src);
    EXPECT_EQ(m.pols.Count(), 5);
    EXPECT_EQ(m.pnts.Count(), 6);
}

// Moving polygons over gives what copying them gives (chains, attributes, boxes, projections, UV
// chains); the moved slots are left null in the source, which a list out of order leaves whole.
TEST(PolysMerge, EqualPointsMoveGivesTheCopies)
{
    struct Case {
        const char* what;
        std::vector<int> list;
        int left;  // the source's slots not emptied (all when the list is copied)
    } const cases[] = {
        {"every polygon", {0, 1, 2, 3}, 1},
        {"an ascending list", {0, 2, 3}, 2},
        {"a list out of order", {2, 0}, 4},
        {"a list naming one twice", {1, 1}, 4},
    };
    for (const Case& c : cases) {
        FakeElements host;
        Polys src(host);
        AddTwoSquares(src);
        src.AddPol(Ints({0, 1, 3}), 4);
        src.pols.Move(new Pol(src.pnts), 4);  // no corners: copied, its attributes left behind
        src.pols[3]->SetElemSketchMat(9, 9, 9, 9);
        src.pols[1]->SetElemSketchMat(7, 3, 2, 5);
        src.pols[2]->Alloc2d();
        src.uvMaps.AddEmptyMap("UV", 4);
        Polys copied(host), moved(host);
        for (Polys* m : {&copied, &moved}) {
            m->pnts = src.pnts;
            m->uvMaps.AddEmptyMap("UV", 4);
        }
        DynamicArray<int> l;
        for (int i : c.list) l.Add(i, 4);
        copied.AddPolysEqualPntsUV(src, l);
        moved.MovePolysEqualPntsUV(src, l);
        ASSERT_EQ(moved.pols.Count(), copied.pols.Count()) << c.what;
        ASSERT_EQ(moved.uvMaps[0]->polUV.Count(), copied.uvMaps[0]->polUV.Count()) << c.what;
        for (int p = 0; p < moved.pols.Count(); ++p) {
            const Pol &a = *moved.pols[p], &b = *copied.pols[p];
            EXPECT_EQ(a.pnts, &moved.pnts) << c.what << " " << p;
            EXPECT_EQ(Vec(a.chain), Vec(b.chain)) << c.what << " " << p;
            EXPECT_EQ(std::vector<int>({a.elemI, a.sketchColor, a.matI, a.polGroup}),
                      std::vector<int>({b.elemI, b.sketchColor, b.matI, b.polGroup}))
                << c.what << " " << p;
            EXPECT_EQ(a.box.min, b.box.min) << c.what << " " << p;
            EXPECT_EQ(a.box.max, b.box.max) << c.what << " " << p;
            EXPECT_EQ(bool(a.pol2D), bool(b.pol2D)) << c.what << " " << p;
            if (a.pol2D) {
                EXPECT_EQ(a.pol2D->srcChain, &a.chain) << c.what << " " << p;
            }
            EXPECT_EQ(moved.uvMaps[0]->Chain(p).m_count, copied.uvMaps[0]->Chain(p).m_count) << c.what << " " << p;
        }
        // The moved polygons' slots are empty; the one without corners and any not listed stay.
        int left = 0;
        for (int p = 0; p < src.pols.Count(); ++p) left += src.pols[p] != nullptr;
        EXPECT_EQ(left, c.left) << c.what;
    }
}

// ---- exchange with the host ------------------------------------------------------------------

TEST(PolysHost, ReadsFacesSurfacesAndInstancesByKind)
{
    FakeElements host;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(5, 5, 5)}) host.AddPnt(p);
    host.AddElem({0, 1, 2}, FakeElements::Face, 2, 1);
    host.AddElem({0, 1, 2, 3}, FakeElements::NurbsSurface);
    host.AddElem({4}, FakeElements::ShapeInst);
    host.AddElem({3}, FakeElements::Face);  // too few points
    host.AddElem({2, 3}, FakeElements::OldCurve);
    host.AddElem({0, 2, 3}, FakeElements::Face);
    host.makeSurf = [&host](Points<double>& pnts, int j, DynamicArray<int>& map) -> Surf* {
        DynamicArray<int> chain;
        for (int k = 0; k < host.elemPnts.Count(j); ++k) {
            const int h = host.elemPnts.Row(j)[k];
            if (map[h] == -1) map[h] = pnts.AddPoint(host.inPnts[h], h, 1);
            chain.Add(map[h], 4);
        }
        FSurf* s = new FSurf(pnts);
        s->AllocPolygon(chain);
        s->elem = j;
        return s;
    };
    host.makeInst = [](int j) {
        ShpInst* s = new ShpInst();
        s->elemI = j;
        return s;
    };

    Polys m(host, true, true, true);
    ASSERT_EQ(m.pols.Count(), 2);
    EXPECT_EQ(m.pols[0]->elemI, 0);
    EXPECT_EQ(m.pols[0]->sketchColor, 2);
    EXPECT_EQ(m.pols[1]->elemI, 5);
    EXPECT_EQ(Vec(m.pols[1]->chain), (std::vector<int>{0, 2, 3}));
    ASSERT_EQ(m.surfs.Count(), 1);
    EXPECT_EQ(SurfLoop(*m.surfs[0]), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(m.insts.Count(), 1);
    EXPECT_EQ(m.insts[0]->elemI, 2);
    EXPECT_EQ(m.pnts.Count(), 4) << "host point 4 is used by no face or surface";
    EXPECT_EQ(host.uvReads, 0);

    Polys faces(host, true, false, false);
    EXPECT_EQ(faces.pols.Count(), 2);
    EXPECT_EQ(faces.surfs.Count(), 0);
    EXPECT_EQ(faces.insts.Count(), 0);
    Polys none(host, false, false, false);
    EXPECT_EQ(none.pnts.Count(), 0);
    none.AddFromElem(true, false, false, false);
    EXPECT_EQ(host.uvReads, 1);

    // Removal, selection and writing go to the host by element index.
    m.RemPolys();
    m.RemNurbs();
    m.RemInst();
    EXPECT_EQ(Vec(host.removed), (std::vector<int>{0, 5, 1, 2}));
    DynamicArray<int> one = Ints({1});
    m.RemPolys(one);
    m.RemNurbs(one);  // no surface 1: nothing
    EXPECT_EQ(host.removed.m_count, 5);
    EXPECT_EQ(host.removed[4], 5);
    m.selPolys(1);
    EXPECT_EQ(Vec(host.selElems), (std::vector<int>{0, 5}));
    EXPECT_EQ(Vec(host.selValues), (std::vector<int>{1, 1}));
    m.WriteInsts();
    ASSERT_EQ(host.writtenInsts.m_count, 1);
    EXPECT_EQ(host.writtenInsts[0], m.insts[0]);
    DynamicArray<int> sel;
    m.ExportSelSurfI(sel);
    EXPECT_EQ(sel.m_count, 0);
    host.selected = Ints({1});
    m.ExportSelSurfI(sel);
    EXPECT_EQ(Vec(sel), (std::vector<int>{0}));

    m.ClearElem();
    for (int k = 0; k < m.pnts.Count(); ++k) EXPECT_EQ(m.pnts.elemI[k], -1);
    EXPECT_EQ(m.pols[1]->elemI, -1);
    EXPECT_EQ(m.surfs[0]->elem, -1);
    EXPECT_EQ(m.insts[0]->elemI, 2);
}

TEST(PolysHost, MaterialsAndGroupsPerElement)
{
    FakeElements host;
    Polys m(host);
    AddTwoSquares(m);
    m.AddPol(Ints({0, 1, 4}), 1);
    m.pols[0]->elemI = 1;
    m.pols[1]->elemI = -1;
    m.pols[1]->matI = 8;
    m.pols[2]->elemI = 0;
    DynamicArray<int> mats = Ints({4, 6}), groups = Ints({1, 8});
    m.SetMaterials(mats, groups);
    EXPECT_EQ(m.pols[0]->matI, 6);
    EXPECT_EQ(m.pols[0]->polGroup, 8);
    EXPECT_EQ(m.pols[0]->elemI, -1);
    EXPECT_EQ(m.pols[1]->matI, 8);
    EXPECT_EQ(m.pols[2]->matI, 4);
    EXPECT_EQ(m.pols[2]->polGroup, 1);

    m.SetSketchColor(3);
    EXPECT_EQ(m.pols[2]->sketchColor, 3);
}

TEST(PolysHost, RemapMatFindsOrAddsHostMaterialsByName)
{
    FakeElements host;
    host.AddMatNameUniq("wood", V3(1, 0, 0), 4);
    host.AddMatNameUniq("Steel", V3(0, 0, 1), 4);
    Polys m(host);
    AddTwoSquares(m);
    m.AddPol(Ints({0, 1, 4}), 1);
    m.AddPol(Ints({0, 1, 3}), 1);
    for (int i = 0; i < 4; ++i) m.pols[i]->matI = i == 1 ? -1 : 1;
    m.pols[3]->matI = 0;

    Container<BMaterial> none;
    m.RemapMat(Interval1D{0, 4}, none);
    EXPECT_EQ(m.pols[0]->matI, 1);
    EXPECT_EQ(host.mats.Count(), 2);

    Container<BMaterial> list;
    list.Move(new BMaterial("steel", V3(0.5, 0.5, 0.5)), 2);  // the case differs: a new material
    list.Move(new BMaterial("wood", V3(0, 1, 0)), 2);
    m.RemapMat(Interval1D{1, 2}, list);
    ASSERT_EQ(host.mats.Count(), 3);
    EXPECT_STREQ(host.mats[2]->NameP(), "steel");
    EXPECT_EQ(host.mats[2]->colour, V3(0.5, 0.5, 0.5));
    EXPECT_EQ(host.mats[0]->colour, V3(1, 0, 0)) << "a found material keeps its colour";
    EXPECT_EQ(m.pols[0]->matI, 1) << "outside the range";
    EXPECT_EQ(m.pols[1]->matI, -1);
    EXPECT_EQ(m.pols[2]->matI, 0) << "list entry 1, wood, is host material 0";
    EXPECT_EQ(m.pols[3]->matI, 0) << "outside the range";
}

// ---- transforms ------------------------------------------------------------------------------

// Whether the polygons reach the host reversed depends on the handedness of the system and on the
// host build: LightWave reverses right-handed systems, the other hosts left-handed ones.
TEST(PolysTransf, RightCStoPlatfFlipsByHostBuild)
{
    HostBuildGuard guard;
    const CSys<double> right = Frame(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(1, 2, 3));
    const CSys<double> left = Frame(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, -1), V3(1, 2, 3));
    const CSys<double> flat = Frame(V3(1, 0, 0), V3(0, 0, 0), V3(0, 0, 1));
    const CSys<double> noZ = Frame(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 0));
    struct Case {
        SysIO::e_HostBuild build;
        const CSys<double>* cs;
        bool flips;
    } cases[] = {
        {SysIO::HostBuild_LightWave, &right, true}, {SysIO::HostBuild_LightWave, &left, false},
        {SysIO::HostBuild_Cinema4D, &right, false}, {SysIO::HostBuild_Cinema4D, &left, true},
        {SysIO::HostBuild_Max, &right, false},      {SysIO::HostBuild_Max, &left, true},
        {SysIO::HostBuild_LightWave, &flat, false}, {SysIO::HostBuild_Max, &flat, false},
        {SysIO::HostBuild_LightWave, &noZ, false},  {SysIO::HostBuild_Cinema4D, &noZ, false},
    };
    for (const Case& c : cases) {
        TheTestSysIO().hostBuild = c.build;
        FakeElements host;
        Polys m(host);
        AddTwoSquares(m);
        m.pols[0]->Alloc2d();
        m.insts.Move(new ShpInst(), 1);
        CSys<double> plain = Frame(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1));
        m.insts[0]->cs = plain;
        m.insts[0]->size = V3(1, 1, 1);
        m.insts[0]->AllocBox();
        const V3 before = Normal(m, 0);
        m.TransfRightCStoPlatfCS(*c.cs);
        const V3 after = Normal(m, 0);
        // The points of the two systems with a Z axis map the same in-plane: the normal turns only
        // by the flip.
        if (c.cs == &right || c.cs == &left) {
            EXPECT_EQ(after.z, c.flips ? -before.z : before.z) << c.build;
            EXPECT_EQ(m.pnts.pos.m_array[4], V3(2, 3, 3));
            EXPECT_EQ(m.insts[0]->boxWorld.min, V3(1, 2, c.cs == &right ? 3 : 2));
            EXPECT_EQ(m.pols[1]->box.max, V3(3, 3, 3));
        }
        EXPECT_EQ(Vec(m.pols[0]->chain), c.flips ? (std::vector<int>{0, 3, 4, 1}) : (std::vector<int>{0, 1, 4, 3}))
            << c.build;
        EXPECT_FALSE(m.pols[0]->pol2D);
    }
}

TEST(PolysTransf, WorldAndBackAutoAndFreeze)
{
    FakeElements host;
    Polys m(host);
    AddTwoSquares(m);
    const CSys<double> cs = Frame(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(10, 0, 0));
    m.pols[1]->Alloc2d();
    m.TransfCStoWORLD(cs);
    EXPECT_FALSE(m.pols[1]->pol2D);
    EXPECT_EQ(m.pnts.pos.m_array[5], V3(9, 2, 0));
    m.TransfPolysXY(cs);
    EXPECT_EQ(m.pnts.pos.m_array[5], V3(2, 1, 0));
    EXPECT_EQ(m.pols[1]->box.max, V3(2, 1, 0));

    m.insts.Move(new ShpInst(), 1);
    m.insts[0]->cs = Frame(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1));
    m.insts[0]->pivots.Add(V3(7, 7, 7), 1);
    m.TransfAuto(cs);
    EXPECT_EQ(m.insts[0]->cs.origin, V3(10, 0, 0));
    EXPECT_EQ(m.insts[0]->cs.I, V3(0, 1, 0));
    EXPECT_EQ(m.insts[0]->pivots.m_array[0], V3(7, 7, 7)) << "its own points stay";

    // Strictly nearer than tol to the plane z = 0.5, the distance measured in units of |Z|.
    Polys f(host);
    for (double z : {1.0, 0.25, 1.5}) f.pnts.AddPoint(V3(1, 2, z), 4);
    const CSys<double> plane = Frame(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 2), V3(0, 0, 0.5));
    f.FreezeToCS(plane, 0.25);
    EXPECT_EQ(f.pnts.pos.m_array[0].z, 1.0);
    EXPECT_EQ(f.pnts.pos.m_array[1], V3(1, 2, 0.5));
    EXPECT_EQ(f.pnts.pos.m_array[2].z, 1.5);
}

TEST(PolysTransf, MoveShiftsBoxesWithoutRecomputing)
{
    FakeElements host;
    Polys m(host);
    AddTwoSquares(m);
    m.pnts.elemI.m_array[0] = 3;
    m.pols[0]->box.min = V3(-5, -5, -5);  // a stale box is shifted, not rebuilt
    const V3 centre = m.pols[1]->bubble.center;
    m.Move(V3(1, 2, 3));
    EXPECT_EQ(m.pnts.pos.m_array[5], V3(3, 3, 3));
    EXPECT_EQ(m.pnts.elemI.m_array[0], -1);
    EXPECT_EQ(m.pols[0]->box.min, V3(-4, -3, -2));
    EXPECT_EQ(m.pols[1]->bubble.center, centre + V3(1, 2, 3));
}

TEST(PolysTransf, MirrorAlwaysFlipsPolygonsAndSurfaces)
{
    const CSys<double> xy = Frame(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1));
    struct Case {
        V3 a, b;
        bool moves;
    } cases[] = {
        {V3(0, 0, 0), V3(0, 1, 0), true},   // the plane x = 0
        {V3(0, 0, 0), V3(0, 0, 0), false},  // b = a
        {V3(0, 0, 0), V3(0, 0, 4), false},  // along Z
    };
    for (const Case& c : cases) {
        FakeElements host;
        Polys m(host);
        AddTwoSquares(m);
        AddFSurf(m, {0, 1, 4, 3});
        m.Mirror(xy, c.a, c.b);
        EXPECT_EQ(Vec(m.pols[0]->chain), (std::vector<int>{0, 3, 4, 1}));
        EXPECT_EQ(SurfLoop(*m.surfs[0]), (std::vector<int>{0, 3, 4, 1}));
        EXPECT_EQ(m.pnts.pos.m_array[2], c.moves ? V3(-2, 0, 0) : V3(2, 0, 0));
        EXPECT_EQ(m.pols[1]->box.min, c.moves ? V3(-2, 0, 0) : V3(1, 0, 0));
    }
}

// ---- boxes -----------------------------------------------------------------------------------

TEST(PolysBox, EmptyAndFilled)
{
    FakeElements host;
    Polys m(host);
    Polys::Box box;
    m.CalcBox(box);
    EXPECT_EQ(box.min, V3(kBig, kBig, kBig));
    EXPECT_EQ(box.max, V3(-kBig, -kBig, -kBig));
    m.CalcBoxCS(box, mesh_test::FrameXY());
    EXPECT_EQ(box.min, V3(kBig, kBig, kBig));

    AddTwoSquares(m);
    m.pnts.AddPoint(V3(-3, 0, 0), 1);  // used by nothing
    m.insts.Move(new ShpInst(), 1);
    m.insts[0]->boxWorld.Set2Pnt(V3(0, 0, 2), V3(1, 1, 4));
    m.CalcBox(box);
    EXPECT_EQ(box.min, V3(0, 0, 0));
    EXPECT_EQ(box.max, V3(2, 1, 4));
    m.CalcBoxPrecise(box);
    EXPECT_EQ(box.min, V3(-3, 0, 0));
    const CSys<double> cs = Frame(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(10, 0, 0));
    m.CalcBoxCS(box, cs);
    EXPECT_EQ(box.min, V3(0, 8, 0));
    EXPECT_EQ(box.max, V3(1, 10, 4));
}

TEST(ShpInstTransf, SystemPointsAndWorldBoxFromTheLocalCorners)
{
    VectorArray<V3, double> pivots;
    pivots.Add(V3(1, 1, 0), 1);
    ShpInst s(Frame(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(1, 0, 0)), V3(2, 1, 1), &pivots, nullptr, LIB_3D, "", "");
    s.elemI = 4;
    const CSys<double> turn = Frame(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(0, 0, 5));
    s.TransfCStoWorld(turn);
    EXPECT_EQ(s.cs.origin, V3(0, 1, 5));
    EXPECT_EQ(s.cs.I, V3(0, 1, 0));
    EXPECT_EQ(s.pivots.m_array[0], V3(-1, 1, 5));
    EXPECT_EQ(s.boxWorld.min, V3(-1, 1, 5));
    EXPECT_EQ(s.boxWorld.max, V3(0, 3, 6));
    ShpInst c(s);
    EXPECT_EQ(c.elemI, 4);
    EXPECT_EQ(c.pivots.Count(), 1);
}

// ---- compaction, remapping, edge segments ----------------------------------------------------

TEST(PolysShrink, NullSlotsGoInOrder)
{
    FakeElements host;
    Polys m(host);
    AddTwoSquares(m);
    m.AddPol(Ints({0, 1, 3}), 1);
    EXPECT_FALSE(m.ShrinkPolNull());
    EXPECT_EQ(m.pols.Count(), 3);
    m.pols.SetNull(Ints({0}));
    EXPECT_TRUE(m.ShrinkPolNull());
    ASSERT_EQ(m.pols.Count(), 2);
    EXPECT_EQ(Vec(m.pols[0]->chain), (std::vector<int>{1, 2, 5, 4}));
    EXPECT_EQ(Vec(m.pols[1]->chain), (std::vector<int>{0, 1, 3}));
}

TEST(PolysRemap, PointsCopiedInOrderOfFirstUse)
{
    FakeElements host;
    Polys src(host);
    AddTwoSquares(src);
    src.pnts.elemI.m_array[4] = 44;
    Polys m(host);
    m.pnts.AddPoint(V3(9, 9, 9), 1);
    m.AddPol(Ints({4, 5, 2}), 1);
    m.AddPol(Ints({0, 4}), 1);
    m.RemapPnt(src.pnts);
    EXPECT_EQ(Vec(m.pols[0]->chain), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Vec(m.pols[1]->chain), (std::vector<int>{4, 1}));
    ASSERT_EQ(m.pnts.Count(), 5);
    EXPECT_EQ(m.pnts.pos.m_array[4], V3(0, 0, 0));
    EXPECT_EQ(m.pnts.elemI.m_array[1], 44);
}

TEST(PolysPickSeg, PolygonAndSurfaceEdges)
{
    FakeElements host;
    Polys m(host);
    AddTwoSquares(m);
    AddFSurf(m, {1, 2, 5, 4});
    struct Case {
        int edg, edgPnt;
        int a, b;  // -1: no segment
    } cases[] = {
        {0, -1, 0, 1}, {0, 0, 0, 1}, {0, 1, 1, 0}, {3, -1, 3, 0}, {3, 1, 0, 3}, {-1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<BaseSegment<double>> s(m.ClonePickEdgSeg(PolPick<double>(0, c.edg, c.edgPnt, 0.5)));
        if (c.a < 0) {
            EXPECT_FALSE(s);
            continue;
        }
        ASSERT_TRUE(s);
        EXPECT_EQ((*s)[0], c.a);
        EXPECT_EQ((*s)[1], c.b);
    }
    SurfPick<double> sp;
    sp.m_item = 0;
    sp.m_ih = 0;
    sp.m_edg = 1;
    std::unique_ptr<BaseSegment<double>> e(m.ClonePickEdgSeg(sp));
    ASSERT_TRUE(e);
    EXPECT_EQ((*e)[0], 2);
    EXPECT_EQ((*e)[e->Count() - 1], 5);
    sp.m_edgPnt = 1;
    e.reset(m.ClonePickEdgSeg(sp));
    ASSERT_TRUE(e);
    EXPECT_EQ((*e)[0], 5);
    EXPECT_FALSE(m.ClonePickEdgSeg(CurPick<double>()));
}

// ---- orientation -----------------------------------------------------------------------------

TEST(PolysFlip, FirstCornerStays)
{
    FakeElements host;
    Polys m(host);
    AddTwoSquares(m);
    m.AddPol(Ints({0, 1}), 1);
    m.FlipPolygonUV(0);
    EXPECT_EQ(Vec(m.pols[0]->chain), (std::vector<int>{0, 3, 4, 1}));
    m.FlipPolysUV(Ints({0, 1}));
    EXPECT_EQ(Vec(m.pols[0]->chain), (std::vector<int>{0, 1, 4, 3}));
    EXPECT_EQ(Vec(m.pols[1]->chain), (std::vector<int>{1, 4, 5, 2}));
    m.FlipPolysUV();
    EXPECT_EQ(Vec(m.pols[1]->chain), (std::vector<int>{1, 2, 5, 4}));
    EXPECT_EQ(Vec(m.pols[2]->chain), (std::vector<int>{0, 1}));
}

TEST(PolysFlip, IncidencesFollowAFlipAndADiscardedTableStaysEmpty)
{
    FakeElements host;
    Polys m(host);
    AddTwoSquares(m);
    m.polTopo.AllocPntPolI();
    m.FlipPolygonUV(0);
    const PolPntI* at = m.polTopo.FindPntPolI(3, 0);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->pos, 1);
    EXPECT_EQ(m.polTopo.pntPolI[3]->m_count, 1);
    m.FlipPolysUV();
    EXPECT_EQ(m.polTopo.pntPolI.Count(), 0);
}

// ---- analysis --------------------------------------------------------------------------------

TEST(PolysEdges, OpenEdgesAndClosedVolumes)
{
    FakeElements host;
    Polys m(host);
    EXPECT_TRUE(m.IsPolVolumeObj());
    AddTwoSquares(m);
    m.polTopo.AllocPntPolI();
    m.surfTopo.AllocPntSurfI();  // no surfaces yet, but a list per point
    EXPECT_TRUE(m.IsPolEdgOpen(0, 0, false));
    EXPECT_FALSE(m.IsPolEdgOpen(0, 1, false));  // 1-4, shared
    EXPECT_TRUE(m.IsPolEdgOpen(0, 3, true));    // 3-0 wraps
    EXPECT_FALSE(m.IsPolVolumeObj());

    // A surface edge on the same two points closes the edge when surfaces count. The new points
    // make both tables stale: they are built again.
    m.pnts.AddPoint(V3(-1, 0, 0), 1);  // 6
    m.pnts.AddPoint(V3(-1, 1, 0), 1);  // 7
    AddFSurf(m, {0, 3, 7, 6});
    m.polTopo.Reset();
    m.polTopo.AllocPntPolI();
    m.surfTopo.Reset();
    m.surfTopo.AllocPntSurfI();
    EXPECT_TRUE(m.IsPolEdgOpen(0, 3, false));
    EXPECT_FALSE(m.IsPolEdgOpen(0, 3, true));
    EXPECT_TRUE(m.IsPolEdgOpen(0, 0, true));

    // A tetrahedron uses every edge twice.
    Polys t(host);
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1)}) t.pnts.AddPoint(p, 4);
    for (auto c : {Ints({0, 2, 1}), Ints({0, 1, 3}), Ints({1, 2, 3}), Ints({2, 0, 3})}) t.AddPol(c, 4);
    t.polTopo.AllocPntPolI();
    EXPECT_TRUE(t.IsPolVolumeObj());

    // A prism on a 12-gon: more corners than four a polygon. Closed; open with a side gone.
    for (const bool whole : {true, false}) {
        Polys prism(host);
        const int n = 12;
        for (int z = 0; z < 2; ++z)
            for (int i = 0; i < n; ++i) prism.pnts.AddPoint(V3(std::cos(i * 0.5236), std::sin(i * 0.5236), z), 2 * n);
        DynamicArray<int> bottom, top;
        for (int i = 0; i < n; ++i) {
            bottom.Add(n - 1 - i, n);
            top.Add(n + i, n);
        }
        prism.AddPol(bottom, n + 2);
        prism.AddPol(top, n + 2);
        for (int i = 0; i < n - (whole ? 0 : 1); ++i) {
            const int j = (i + 1) % n;
            prism.AddPol(Ints({i, j, n + j, n + i}), n + 2);
        }
        prism.polTopo.AllocPntPolI();
        EXPECT_EQ(prism.IsPolVolumeObj(), whole);
    }
}

// The closed test and every edge's open flag over seeded tori of quads and triangles, each changed
// by the seed (a face gone, doubled, turned, a corner repeated, a slot emptied), hashed (FNV-1a).
TEST(Polys, VolumeAndOpenEdgeHashOverSeededTori)
{
    FakeElements host;
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](int v) { h = (h ^ std::uint64_t(unsigned(v))) * 1099511628211ull; };
    unsigned state = 12345;
    const auto next = [&state](int n) {
        state = state * 1103515245u + 12345u;
        return int((state >> 8) % unsigned(n));
    };
    int closed = 0;
    for (int seed = 0; seed < 60; ++seed) {
        const int rings = 3 + next(12), tube = 3 + next(9);
        const bool tris = next(2) == 1;
        Polys m(host);
        for (int i = 0; i < rings; ++i)
            for (int j = 0; j < tube; ++j) m.pnts.AddPoint(V3(i, j, (i * 7 + j * 3) % 5), rings * tube);
        const auto at = [&](int i, int j) { return (i % rings) * tube + j % tube; };
        for (int i = 0; i < rings; ++i)
            for (int j = 0; j < tube; ++j) {
                const int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
                if (tris) {
                    m.AddPol(Ints({a, b, c}), 64);
                    m.AddPol(Ints({a, c, d}), 64);
                } else {
                    m.AddPol(Ints({a, b, c, d}), 64);
                }
            }
        const int change = next(6), k = next(m.pols.Count());
        Pol& pol = *m.pols[k];
        if (change == 1) m.pols.DeleteFast(k);
        else if (change == 2) m.AddPol(pol.chain, 64);
        else if (change == 3) std::reverse(pol.chain.m_array, pol.chain.m_array + pol.chain.m_count);
        else if (change == 4) pol.chain.Add(pol.chain.m_array[0], 4);
        else if (change == 5) m.pols.SetNull(Ints({k}));
        m.polTopo.AllocPntPolI();
        const bool volume = m.IsPolVolumeObj();
        closed += volume;
        mix(volume);
        for (int p = 0; p < m.pols.Count(); ++p)
            for (int e = 0; m.pols[p] && e < m.pols[p]->chain.m_count; ++e) mix(m.IsPolEdgOpen(p, e, false));
    }
    EXPECT_GT(closed, 5);
    EXPECT_LT(closed, 55);
    EXPECT_EQ(h, 9872563708844724804ull) << h;
}

// ---- UV maps ---------------------------------------------------------------------------------

TEST(PolysUV, CopyClonesMapsAndMergeUnifiesByName)
{
    FakeElements host;
    Polys src(host);
    AddTwoSquares(src);
    src.uvMaps.AddEmptyMap("B", 2);
    src.uvMaps.AddEmptyMap("A", 2);

    Polys c(src);
    ASSERT_EQ(c.uvMaps.Count(), 2);
    EXPECT_NE(c.uvMaps[0], src.uvMaps[0]);
    EXPECT_STREQ(c.uvMaps[1]->name.Text(), "A");
    EXPECT_EQ(c.uvMaps[1]->polUV.Count(), 2);

    // A name the target lacks comes first, with an empty chain for each polygon it had.
    Polys m(host);
    AddTwoSquares(m);
    m.AddPol(Ints({0, 1, 3}), 1);
    m.uvMaps.AddEmptyMap("A", 3);
    m.uvMaps.AddEmptyMap("C", 3);
    m.AddPolysNurbsUV(src, true, false, false);
    ASSERT_EQ(m.uvMaps.Count(), 3);
    EXPECT_STREQ(m.uvMaps[0]->name.Text(), "B");
    EXPECT_STREQ(m.uvMaps[1]->name.Text(), "A");
    EXPECT_STREQ(m.uvMaps[2]->name.Text(), "C");
    for (int j = 0; j < 3; ++j) EXPECT_EQ(m.uvMaps[j]->polUV.Count(), 5) << j;

    // No maps on either side: none are made.
    Polys plain(host), other(host);
    AddTwoSquares(other);
    plain.AddPolysNurbsUV(other, true, false, false);
    EXPECT_EQ(plain.uvMaps.Count(), 0);
}

TEST(PolysUV, ShrinkWithoutNullsLeavesTheMapsAlone)
{
    FakeElements host;
    Polys m(host);
    AddTwoSquares(m);
    m.uvMaps.AddEmptyMap("UV", 2);
    m.uvMaps[0]->polUV.SetNull(0);  // only the maps hold a null: not the polygons' business
    EXPECT_FALSE(m.ShrinkPolNull());
    EXPECT_EQ(m.uvMaps[0]->polUV.Count(), 2);
    EXPECT_FALSE(m.uvMaps[0]->Chain(0));
}

TEST(PolysSurfQueries, ForwardedToTheSurfaceTopology)
{
    FakeElements host;
    Polys src(host);
    AddTwoSquares(src);
    AddFSurf(src, {0, 1, 4, 3});
    AddFSurf(src, {1, 2, 5, 4});
    AddFSurf(src, {1, 2, 5, 4});  // a duplicate of the second
    Polys m(host);
    for (int k = 0; k < 3; ++k) m.pnts.AddPoint(V3(-1, k, 0), 4);
    m.AddPolysNurbsUV(src, false, true, false);
    m.surfTopo.AllocPntSurfI();
    m.polTopo.AllocPntPolI();
    EXPECT_FALSE(m.IsSurfEdgOpen(0, 0, 1, false));  // shared with the second surface
    EXPECT_TRUE(m.IsSurfEdgOpen(0, 0, 0, false));
    SurfPick<double> pick;
    pick.m_item = 0;
    pick.m_ih = 0;
    pick.m_edg = 0;
    EXPECT_TRUE(m.IsSurfEdgOpen(pick, true));
    EXPECT_FALSE(m.IsSurfEdgOpen(PolPick<double>(0, 0, -1, 0.5), false));

    // A polygon on the same two points closes a straight surface edge when polygons count.
    m.AddPol(Ints({3, 4, 7}), 1);
    m.polTopo.Reset();
    m.polTopo.AllocPntPolI();
    EXPECT_TRUE(m.IsSurfEdgOpen(0, 0, 0, false));
    EXPECT_FALSE(m.IsSurfEdgOpen(0, 0, 0, true));

    DynamicArray<int> same;
    m.CalculateRedundantSurf(same, 1);
    EXPECT_EQ(Vec(same), (std::vector<int>{2}));
    DynamicArray<SurfPntI> touching;
    m.CalculateConnectedSurf(touching, 0);
    EXPECT_GT(touching.m_count, 0);
    for (int k = 0; k < touching.m_count; ++k) EXPECT_NE(touching[k].surf, 0);
    SurfPick<double> other;
    other.m_item = 1;
    EXPECT_TRUE(m.IsSurfPicksConnected(pick, other));
}

// RecyclePols empties the mesh and keeps its polygons: the polygons made next take them in their
// order (chains, projections and attributes of before gone), and an extrusion over them is the
// same as over a fresh mesh; the kept ones not taken go at the next RecyclePols or with the mesh.
TEST(PolysRecycle, KeptPolygonsTakenAgainAsNewOnes)
{
    FakeElements host;
    Polys fresh(host), m(host);
    for (int k = 0; k < 6; ++k) m.pnts.AddPoint(V3(k, k * k, 0), 8);
    m.AddPol(Ints({0, 1, 2, 3, 4, 5}), 4);
    m.AddPol(Ints({0, 2, 4}), 4);
    m.AddPol(Ints({1, 3, 5}), 4);
    m.pols[0]->SetElemSketchMat(3, 4, 5, 6);
    m.pols[1]->Alloc2d();
    const Pol* kept[3] = {m.pols[0], m.pols[1], m.pols[2]};
    m.RecyclePols();
    EXPECT_EQ(m.pols.Count(), 0);
    EXPECT_EQ(m.pnts.Count(), 0);
    for (Polys* p : {&fresh, &m}) {
        AddTwoSquares(*p);
        p->ExtrudeSolidUV(nullptr, V3(0, 0, 2), 0, 0, nullptr);
    }
    ASSERT_EQ(m.pols.Count(), 10);
    ASSERT_EQ(fresh.pols.Count(), 10);
    // The two bases, then the first cap.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.pols[i], kept[i]);
    for (int i = 0; i < 10; ++i) {
        const Pol &a = *m.pols[i], &b = *fresh.pols[i];
        EXPECT_EQ(Vec(a.chain), Vec(b.chain)) << i;
        EXPECT_EQ(a.pnts, &m.pnts) << i;
        EXPECT_EQ(a.elemI, b.elemI) << i;
        EXPECT_EQ(a.sketchColor, b.sketchColor) << i;
        EXPECT_EQ(a.matI, b.matI) << i;
        EXPECT_EQ(a.polGroup, b.polGroup) << i;
        EXPECT_EQ(a.pol2D.Obj() != nullptr, b.pol2D.Obj() != nullptr) << i;
        EXPECT_TRUE(a.box.min == b.box.min && a.box.max == b.box.max && a.box.set == b.box.set) << i;
        EXPECT_TRUE(a.bubble.center == b.bubble.center && a.bubble.radius == b.bubble.radius &&
                    a.bubble.radius2 == b.bubble.radius2 && a.bubble.axis == b.bubble.axis)
            << i;
    }
    // The bases keep no projection for their orientation.
    EXPECT_EQ(m.pols[0]->pol2D.Obj(), nullptr);

    // One of the ten taken again, then the other nine deleted by the next RecyclePols; the one
    // kept then goes with the mesh.
    const Pol* first = m.pols[0];
    m.RecyclePols();
    for (int k = 0; k < 3; ++k) m.pnts.AddPoint(V3(k, 1, 0), 4);
    ASSERT_TRUE(m.AddPol(Ints({0, 1, 1, 2}), 4));
    EXPECT_EQ(m.pols[0], first);
    EXPECT_EQ(Vec(m.pols[0]->chain), (std::vector<int>{0, 1, 2}));
    m.RecyclePols();
    EXPECT_EQ(m.pols.Count(), 0);
}

// A mesh made on one thread and thinned and deleted on others, with fresh polygons made in the
// freed room meanwhile, keeps every chain and attribute.
TEST(PolysStorage, PolygonsMadeAndDeletedOnDifferentThreads)
{
    FakeElements host;
    constexpr int kQuads = 3000;  // several blocks of the pool
    auto fill = [](Polys& m, int first) {
        for (int q = 0; q < kQuads; ++q) {
            const int c[4] = {first + 4 * q, first + 4 * q + 1, first + 4 * q + 2, first + 4 * q + 3};
            m.AddPol(c, 4, kQuads);
            m.pols[m.pols.Count() - 1]->polGroup = q;
        }
    };
    auto check = [](const Polys& m, int first, int step) {
        int seen = 0;
        for (int q = 0; q < m.pols.Count(); ++q) {
            const Pol* p = m.pols[q];
            if (!p) continue;
            ++seen;
            ASSERT_EQ(p->polGroup % step, 0);
            const int base = first + 4 * p->polGroup;
            ASSERT_EQ(std::vector<int>(p->chain.m_array, p->chain.m_array + p->chain.m_count),
                      (std::vector<int>{base, base + 1, base + 2, base + 3}));
            ASSERT_EQ(p->pnts, &m.pnts);
        }
        EXPECT_EQ(seen, kQuads / step);
    };
    auto a = std::make_unique<Polys>(host);
    std::thread([&] { fill(*a, 0); }).join();
    check(*a, 0, 1);
    // Every odd polygon goes on this thread; another mesh is made here meanwhile.
    DynamicArray<int> odd;
    for (int q = 1; q < kQuads; q += 2) odd.Add(q, kQuads / 2);
    a->pols.SetNull(odd);
    Polys b(host);
    fill(b, 100000);
    check(*a, 0, 2);
    check(b, 100000, 1);
    std::thread([&] { a.reset(); }).join();
    check(b, 100000, 1);
    Polys c(host);
    std::thread([&] { fill(c, 7); }).join();
    check(b, 100000, 1);
    check(c, 7, 1);
}

// What the whole-mesh passes read of a slot polygon lies on one cache line each: its head (the
// chain's header, the projection, the host indices) on the slot's first line, and the members the
// perspective snap test reads of its bubble on another.
TEST(PolysStorage, PassesOverSlotPolygonsReadOneLineEach)
{
    FakeElements host;
    Polys m(host);
    m.ReservePols(3);
    for (int k = 0; k < 4; ++k) m.pnts.AddPoint(V3(k, k % 2, 0), 4);
    for (int q = 0; q < 3; ++q) ASSERT_TRUE(m.AddPol(Ints({q, q + 1, 3}), 3));
    const auto line = [](const void* a) { return reinterpret_cast<std::uintptr_t>(a) / 64; };
    // The line of every byte of the member at a, or -1 when it spans two.
    const auto on = [&](const auto& member) {
        const char* a = reinterpret_cast<const char*>(&member);
        return line(a) == line(a + sizeof(member) - 1) ? line(a) : ~std::uintptr_t(0);
    };
    for (int q = 0; q < 3; ++q) {
        const Pol& p = *m.pols[q];
        ASSERT_NE(typeid(p), typeid(Pol)) << q;
        const std::uintptr_t head = line(&p);
        EXPECT_EQ(on(p.chain), head) << q;
        EXPECT_EQ(on(p.pol2D), head) << q;
        EXPECT_EQ(on(p.elemI), head) << q;
        EXPECT_EQ(on(p.sketchColor), head) << q;
        const std::uintptr_t bubble = on(p.bubble.axis);
        EXPECT_NE(bubble, head) << q;
        EXPECT_EQ(on(p.bubble.center), bubble) << q;
        EXPECT_EQ(on(p.bubble.radius), bubble) << q;
        EXPECT_EQ(on(p.bubble.radius2), bubble) << q;
    }
}

// Polygons made in reserved slots equal heap ones (over several blocks, the room's end and past
// it); each is deleted as any other (its slot poisoned under AddressSanitizer), recycled, or moved
// to another mesh, where it outlives the mesh that made it.
TEST(PolysStorage, ReservedSlotsHoldPolygonsAsTheHeapDoes)
{
    FakeElements host;
    constexpr int kQuads = 1000, kRoom = 900;  // blocks of a few hundred slots; the last 100 on the heap
    const auto fill = [](Polys& m) {
        for (int k = 0; k < 2 * kQuads + 2; ++k) m.pnts.AddPoint(V3(k % 7, k / 2, k % 3), 2 * kQuads + 2);
        for (int q = 0; q < kQuads; ++q) {
            const int c[5] = {2 * q, 2 * q + 1, 2 * q + 3, 2 * q + 3, 2 * q + 2};  // a repeat collapses
            ASSERT_TRUE(m.AddPol(c, 5, kQuads));
            m.pols[q]->polGroup = q;
        }
    };
    const auto same = [](const Pol& a, const Pol& b) {
        return Vec(a.chain) == Vec(b.chain) && a.polGroup == b.polGroup && a.elemI == b.elemI &&
               a.box.min == b.box.min && a.box.max == b.box.max && a.box.set == b.box.set &&
               a.bubble.center == b.bubble.center && a.bubble.radius == b.bubble.radius;
    };
    Polys heap(host), m(host);
    fill(heap);
    m.ReservePols(kRoom);
    fill(m);
    ASSERT_EQ(m.pols.Count(), kQuads);
    // A polygon in a slot is of the slots' own class.
    const auto inSlot = [](const Pol* p) { return typeid(*p) != typeid(Pol); };
    for (int q = 0; q < kQuads; ++q) {
        ASSERT_TRUE(same(*m.pols[q], *heap.pols[q])) << q;
        ASSERT_EQ(m.pols[q]->pnts, &m.pnts) << q;
        ASSERT_EQ(inSlot(m.pols[q]), q < kRoom) << q;
        ASSERT_FALSE(inSlot(heap.pols[q])) << q;
    }
    EXPECT_EQ(Vec(m.pols[7]->chain), (std::vector<int>{14, 15, 17, 16}));

    // One deleted on its own, in a slot and on the heap.
    for (int q : {500, 950}) {
        Pol* dying = m.pols[q];
        DynamicArray<int> one;
        one.Add(q, 1);
        m.pols.SetNull(one);
#ifdef POLYS_TEST_ASAN
        EXPECT_TRUE(__asan_address_is_poisoned(dying)) << q;
#else
        (void)dying;
#endif
    }
    // Moved to another mesh on the same points, then the mesh that made them goes.
    auto other = std::make_unique<Polys>(host);
    other->pnts = m.pnts;
    DynamicArray<int> moved;
    for (int q : {0, 1, 499, 501, 899, 999}) moved.Add(q, 6);
    other->MovePolysEqualPntsUV(m, moved);
    {
        Polys gone(host);
        gone.ReservePols(10);
        gone.pnts = m.pnts;
        const int c[3] = {0, 1, 2};
        ASSERT_TRUE(gone.AddPol(c, 3, 1));
        ASSERT_TRUE(inSlot(gone.pols[0]));
        DynamicArray<int> first;
        first.Add(0, 1);
        other->MovePolysEqualPntsUV(gone, first);  // its block outlives the mesh
    }
    const Pol* kept = m.pols[2];
    m.RecyclePols();
    ASSERT_EQ(other->pols.Count(), 7);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(same(*other->pols[i], *heap.pols[moved[i]])) << i;
    EXPECT_EQ(Vec(other->pols[6]->chain), (std::vector<int>{0, 1, 2}));
    // The recycled ones are taken again; the room went with the reset.
    for (int k = 0; k < 4; ++k) m.pnts.AddPoint(V3(k, 1, 0), 4);
    ASSERT_TRUE(m.AddPol(Ints({0, 1, 2, 3}), 4));
    EXPECT_EQ(m.pols[0], kept);
    EXPECT_TRUE(inSlot(m.pols[0]));
    EXPECT_EQ(Vec(m.pols[0]->chain), (std::vector<int>{0, 1, 2, 3}));
    Polys reset(host);
    reset.ReservePols(5);
    reset.Reset();
    for (int k = 0; k < 4; ++k) reset.pnts.AddPoint(V3(k, 2, 0), 4);
    ASSERT_TRUE(reset.AddPol(Ints({0, 1, 2, 3}), 4));
    EXPECT_FALSE(inSlot(reset.pols[0]));
    other.reset();
}
