// UV maps of a mesh: the map list, chains of new polygons, chain edits that follow polygon edits,
// planar and quad-grid mapping with the interpolation of the remaining corners.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/mesh/Pol.h"
#include "core/mesh/PolTopo.h"
#include "core/mesh/UVMap.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using mesh_test::Vec;
using V2 = Vec2<double>;
using V3 = Vec3<double>;

// The members of the mesh that the UV code reads, under the mesh's names.
struct TestMesh;
using TestMap = UVMap<TestMesh, Pol, double>;
using TestMaps = UVMaps<TestMap, TestMesh, Pol>;

// Members are constructed in declaration order, and polTopo's initializer takes pols and pnts.pos.
// Both must therefore stay declared above it, or polTopo would be built over members that do not
// exist yet.
struct TestMesh {
    Container<Pol> pols;
    TestMaps uvMaps;
    Points<double> pnts;
    PolTopo<double, Pol> polTopo{pols, pnts.pos};

    int AddPnt(const V3& p) { return pnts.AddPoint(p, 8); }
    // The chain holds indices into pnts, so its points have to be added first. The container takes
    // over the new Pol, and nothing in the tests deletes it. The result is the polygon's index,
    // count - 1 after the append.
    int AddPol(std::initializer_list<int> chain)
    {
        pols.Move(new Pol(pnts, Ints(chain)), 4);
        return pols.Count() - 1;
    }
};

// Copies the UV pool into a vector, so a whole pool can be compared in one expectation and the
// result stays valid when the map is edited later.
std::vector<V2> Pool(const TestMap& m) { return std::vector<V2>(m.uv.m_array, m.uv.m_array + m.uv.m_count); }

// Copies the chain out of the map's buffer. An empty chain gives an empty vector, so a caller that
// cares whether the chain slot exists checks polUV.Count() as well.
std::vector<int> ChainOf(const TestMap& m, int p)
{
    const UVChainC c = m.Chain(p);
    return std::vector<int>(c.m_array, c.m_array + c.m_count);
}

// A map with the given pool and chains.
TestMap* MakeMap(const char* name, std::vector<V2> pool, std::vector<std::vector<int>> chains)
{
    // The caller owns the result and either deletes it or hands it to a TestMaps with Move.
    // Entries are not compared with the pool, so a chain such as {10, 11, 12, 13} over an empty
    // pool is accepted; several tests rely on that.
    TestMap* m = new TestMap(DynamicString<char>(name), 0);
    for (const V2& v : pool) m->uv.Add(v, 8);
    for (const std::vector<int>& c : chains) {
        // An empty inner list still adds its array, so {{}, {}} makes a map with two chain slots
        // that hold no corners, which differs from a map without chains.
        DynamicArray<int> a;
        for (int e : c) a.Add(e, 8);
        m->polUV.AddArray(a, 8);
    }
    return m;
}

// Keeps the list order, so comparing the result checks both which maps are present and where they
// stand.
std::vector<std::string> Names(const TestMaps& maps)
{
    std::vector<std::string> v;
    for (int j = 0; j < maps.Count(); ++j) v.push_back(maps[j]->name.Text());
    return v;
}

// Builds the options for one mapping case. The sizes count when realWorld is 1; the fitted cases
// pass 0 there and 1 for both sizes.
st_UV_OPTIONS Opt(int realWorld, int mode, double su, double sv)
{
    st_UV_OPTIONS o;
    o.RealWorld = realWorld;
    o.StretchMode.SetValue(mode);
    o.SizeU = su;
    o.SizeV = sv;
    return o;
}

// ---- the list ----

TEST(UVMaps, AddFindDeferAndResetUnused)
{
    TestMaps maps;
    EXPECT_EQ(maps.AddEmptyMap("Texture", 3), 0);
    EXPECT_EQ(maps.AddEmptyMap("", 1), 1);
    EXPECT_EQ(maps.AddEmptyMap("Wood", 0), 2);
    // The second argument of AddEmptyMap is the number of chain slots. They exist but hold no
    // corners, hence a count of 3 with chain 2 empty.
    ASSERT_EQ(maps[0]->polUV.Count(), 3);
    EXPECT_EQ(maps[0]->Chain(2).m_count, 0);

    EXPECT_EQ(maps.FindMap("Wood"), 2);
    EXPECT_EQ(maps.FindMap("wood"), -1);  // bytes, not letters
    EXPECT_EQ(maps.FindMap(""), 1);       // an empty name is ""
    // A null name is not taken as the empty name: it finds nothing, although map 1 is called "".
    EXPECT_EQ(maps.FindMap(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(maps.FindMap(*maps[2]), 2);

    // With a name already in the list, the deferring call returns the existing map and adds
    // nothing. With a new name it appends a map but leaves the chains out: 5 is passed and polUV
    // still counts 0.
    TestMap* wood = maps[2];
    EXPECT_EQ(maps.AddEmptyMapDefer("Wood", 5), wood);
    TestMap* stone = maps.AddEmptyMapDefer("Stone", 5);
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(maps.Count(), 4);
    EXPECT_EQ(stone->polUV.Count(), 0);

    // A map counts as used when its pool has an entry. The unnamed map and "Wood" have none, so
    // they are dropped, and the two that remain keep their order.
    maps[0]->uv.Add(V2(0, 0));
    stone->uv.Add(V2(1, 1));
    maps.ResetUnused();
    EXPECT_EQ(Names(maps), (std::vector<std::string>{"Texture", "Stone"}));
}

TEST(UVMaps, CloneAndCopyAreDeep)
{
    TestMaps maps;
    maps.Move(MakeMap("A", {{1, 2}}, {{0, -1}, {}}), 4);
    TestMaps copy(maps);
    // Clone returns a map the caller owns, hence the delete at the end; the copied list releases
    // its own.
    TestMap* clone = maps[0]->Clone();
    ASSERT_NE(clone, nullptr);
    // The source is edited after both copies are taken. If a copy shared the chain buffer or the
    // pool, the 7 or the (9, 9) would show up in it.
    maps[0]->Chain(0)[0] = 7;
    maps[0]->uv[0] = V2(9, 9);
    // The casts give the braced list a single element type, which the range loop needs to deduce
    // it.
    for (const TestMap* m : {static_cast<const TestMap*>(copy[0]), static_cast<const TestMap*>(clone)}) {
        EXPECT_STREQ(m->name.Text(), "A");
        EXPECT_EQ(ChainOf(*m, 0), (std::vector<int>{0, -1}));
        EXPECT_EQ(m->uv[0], V2(1, 2));
        EXPECT_EQ(m->polUV.Count(), 2);
    }
    delete clone;
}

TEST(UVMaps, Unify)
{
    TestMaps own, none;
    own.Move(MakeMap("A", {}, {{}, {}}), 4);
    own.Move(MakeMap("B", {}, {{}, {}}), 4);
    // Kept to compare addresses after Unify: the map must be the same object at its new position,
    // with whatever it holds.
    TestMap* b = own[1];
    // Unifying with an empty list reports false and leaves names and order alone.
    EXPECT_FALSE(own.Unify(none, 2));
    EXPECT_EQ(Names(own), (std::vector<std::string>{"A", "B"}));

    TestMaps src;
    src.Move(MakeMap("B", {}, {}), 4);
    src.Move(MakeMap("X", {}, {}), 4);
    // The source's order leads: "B" and "X" come first, and "A", which the source lacks, goes to
    // the end. "X" is new here, so it is created with the 2 chain slots asked for, both empty.
    EXPECT_TRUE(own.Unify(src, 2));
    EXPECT_EQ(Names(own), (std::vector<std::string>{"B", "X", "A"}));
    EXPECT_EQ(own[0], b);  // moved, not rebuilt
    ASSERT_EQ(own[1]->polUV.Count(), 2);
    EXPECT_EQ(own[1]->Chain(0).m_count, 0);
}

// ---- chains of new polygons ----

TEST(UVMap, AddUvPolysExtShiftsPastTheOwnPool)
{
    TestMap* own = MakeMap("A", {{5, 5}, {6, 6}}, {{0, 1}});
    const TestMap* src = MakeMap("A", {{0, 0}, {1, 0}, {1, 1}}, {{0, -1, 2}, {2, 1, 0}});
    // The own pool holds 2 entries, so the source's entries move up by 2: {0, -1, 2} becomes {2,
    // -1, 4}. The -1 must be left out of the shift, since -1 + 2 = 1 would name a real entry.
    own->AddUvPolysExt(*src);
    EXPECT_EQ(own->uv.m_count, 5);
    EXPECT_EQ(ChainOf(*own, 1), (std::vector<int>{2, -1, 4}));
    EXPECT_EQ(ChainOf(*own, 2), (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(own->uv[4], V2(1, 1));
    delete own;
    delete src;
}

TEST(UVMap, AddUvPolysExtListedSharesWithinTheCall)
{
    TestMap* own = MakeMap("A", {{5, 5}}, {});
    const TestMap* src = MakeMap("A", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 1, -1}, {1, 2, 0}, {3, 3, 3}});
    // Polygons are taken in list order. Polygon 1 = {1, 2, 0} appends its entries as 1, 2, 3;
    // polygon 0 = {0, 1, -1} then finds 0 already at 3 and 1 at 1. Source entry 3 belongs to an
    // unlisted polygon and is not copied, so the pool ends with 4 entries.
    own->AddUvPolysExt(*src, Ints({1, 0}));
    EXPECT_EQ(ChainOf(*own, 0), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ChainOf(*own, 1), (std::vector<int>{3, 1, -1}));
    EXPECT_EQ(Pool(*own), (std::vector<V2>{{5, 5}, {1, 0}, {1, 1}, {0, 0}}));
    delete own;
    delete src;
}

TEST(UVMaps, AddUvPolysExtFromAMeshWithoutTheMap)
{
    TestMesh src;
    // The points lie on a parabola, so no three corners of the polygons are collinear.
    for (int i = 0; i < 5; ++i) src.AddPnt(V3(i, i * i, 0));
    src.AddPol({0, 1, 2});
    src.AddPol({0, 2, 3, 4});
    src.uvMaps.Move(MakeMap("A", {{1, 2}}, {{0, 0, 0}, {}}), 4);

    TestMaps own;
    own.Move(MakeMap("A", {}, {}), 4);
    own.Move(MakeMap("B", {}, {}), 4);
    // Maps are matched by name. The source mesh has no "B", so that map gets -1 per corner, with
    // the corner counts 3 and 4 read from the source's polygons.
    own.AddUvPolysExt(src);
    EXPECT_EQ(ChainOf(*own[0], 0), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(ChainOf(*own[1], 0), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(ChainOf(*own[1], 1), (std::vector<int>{-1, -1, -1, -1}));

    // With a list, only polygon 1 is appended. Its chain in the source's "A" is empty and stays
    // empty, while "B", missing in the source, still gets four times -1.
    own.AddUvPolysExt(src, Ints({1}));
    EXPECT_EQ(own[0]->polUV.Count(), 3);
    EXPECT_EQ(ChainOf(*own[0], 2), (std::vector<int>{}));
    EXPECT_EQ(ChainOf(*own[1], 2), (std::vector<int>{-1, -1, -1, -1}));
}

TEST(UVMaps, ChainsFromCornersAndFromOtherMaps)
{
    TestMaps own;
    own.Move(MakeMap("A", {{0, 0}, {1, 0}, {2, 0}}, {{0, 1, 2, -1}}), 4);
    own.Move(MakeMap("B", {}, {{}}), 4);
    own.Move(MakeMap("C", {}, {{}}), 4);

    // Appends a copy of chain 0 in the maps of the list. The copy names the same pool entries, so
    // no UV is added.
    own.AddUvPol(0, 4);
    EXPECT_EQ(ChainOf(*own[0], 1), (std::vector<int>{0, 1, 2, -1}));
    // Positions in chain 0 = {0, 1, 2, -1}: position 3 holds -1, position 1 holds entry 1, and
    // position 9 lies past the chain and gives -1. The result is {-1, 1, -1}.
    const int pos[] = {3, 1, 9};
    own.AddUVPol_oldpolpnt(0, pos, 3, 4);
    EXPECT_EQ(ChainOf(*own[0], 2), (std::vector<int>{-1, 1, -1}));
    EXPECT_EQ(ChainOf(*own[1], 2), (std::vector<int>{}));  // no UV in that map

    // src: map 0 has chain 0 of 3 entries, map 1 no chain 0, and no map 2.
    TestMaps src;
    src.Move(MakeMap("A", {{7, 7}, {8, 8}}, {{1, -1, 1}}), 4);
    src.Move(MakeMap("B", {{9, 9}}, {}), 4);
    own.AddUVPol_pntext(0, 4, src);
    EXPECT_EQ(ChainOf(*own[0], 3), (std::vector<int>{3, -1, 4}));  // fresh entries, no sharing
    EXPECT_EQ(own[0]->uv[3], V2(8, 8));
    EXPECT_EQ(own[0]->uv[4], V2(8, 8));
    EXPECT_EQ(ChainOf(*own[1], 3), (std::vector<int>{}));
    EXPECT_EQ(ChainOf(*own[2], 3), (std::vector<int>{-1, -1, -1}));  // as long as map 0's chain

    // src map 0 has a non-empty chain 0, map 1 an empty one, no map 2.
    TestMaps src2;
    src2.Move(MakeMap("A", {}, {{0}}), 4);
    src2.Move(MakeMap("B", {}, {{}}), 4);
    // One array per own map, with element i of array j set to (j, i), so a value read from the
    // wrong map or the wrong position can be told apart.
    Container<VectorArray<V2, double>> uvs;
    for (int j = 0; j < 3; ++j) {
        VectorArray<V2, double>* a = new VectorArray<V2, double>();
        for (int i = 0; i < 3; ++i) a->Add(V2(j, i), 4);
        uvs.Move(a, 4);
    }
    // The positions {2, 0} pick (0, 2) and (0, 0) from array 0. The pool of map 0 held 5 entries
    // by now, so they become 5 and 6. Map 2 has no counterpart in src2 and gets -1 per picked
    // position.
    own.AddUVPol_pntUVext(uvs, Ints({2, 0}), 4, 0, src2);
    EXPECT_EQ(ChainOf(*own[0], 4), (std::vector<int>{5, 6}));
    EXPECT_EQ(own[0]->uv[5], V2(0, 2));
    EXPECT_EQ(own[0]->uv[6], V2(0, 0));
    EXPECT_EQ(ChainOf(*own[1], 4), (std::vector<int>{}));
    EXPECT_EQ(ChainOf(*own[2], 4), (std::vector<int>{-1, -1}));

    // EvalPnt writes only where the map has UV in that chain.
    for (int j = 0; j < 3; ++j) (*uvs[j])[1] = V2(-5, -5);
    // Element 1 of the arrays receives the UV of corner 1 of chain 0. In map 0 that is entry 1,
    // (1, 0); map 1 has an empty chain 0, so its marker survives.
    own.EvalPnt(uvs, 1, 0, 1);
    EXPECT_EQ((*uvs[0])[1], V2(1, 0));
    EXPECT_EQ((*uvs[1])[1], V2(-5, -5));
    // Corner 3 holds -1 in a chain that does exist, so here the element is written, with (0, 0).
    own.EvalPnt(uvs, 1, 0, 3);
    EXPECT_EQ((*uvs[0])[1], V2(0, 0));  // a corner without UV
}

// ResetChains leaves what emptying the chains and AddEmptyUVPolys leave: the pool empty and -1
// per corner; a map with a chain slot per polygon keeps its chain objects (a null slot gets one,
// a short buffer grows), another is rebuilt.
TEST(UVMap, ResetChainsEmptiesInPlaceOrRebuilds)
{
    TestMesh mesh;
    for (int i = 0; i < 5; ++i) mesh.AddPnt(V3(i, 0, 0));
    mesh.AddPol({0, 1, 2});
    mesh.AddPol({0, 1, 2, 3, 4});
    mesh.AddPol({1, 2, 3});
    // What the chains must look like after any reset: one -1 per corner of polygons with 3, 5 and
    // 3 corners.
    const std::vector<std::vector<int>> empty = {{-1, -1, -1}, {-1, -1, -1, -1, -1}, {-1, -1, -1}};

    // Three slots for three polygons select the in-place path. The slots cover its cases: chain 0
    // already fits, chain 1 has 2 places for 5 corners, and chain 2 is made null below.
    TestMap* kept = MakeMap("A", {{0, 0}, {1, 0}, {2, 0}}, {{0, 1, 2}, {2, 1}, {}});
    kept->polUV.SetNull(2);  // a null slot
    kept->ResetChains(mesh);
    EXPECT_TRUE(Pool(*kept).empty());
    for (int p = 0; p < 3; ++p) EXPECT_EQ(ChainOf(*kept, p), empty[p]) << p;
    // Remapped again, every chain stays where it is and nothing is allocated.
    const UVChainC first = kept->Chain(0);
    // A countdown of 0 makes the next allocation fail, and -1 switches the failing off and returns
    // what was left. Getting 0 back, together with the unchanged address of chain 0, shows that
    // the second reset reused its buffers.
    SetAllocFailAfter(0);
    kept->ResetChains(mesh);
    EXPECT_EQ(SetAllocFailAfter(-1), 0);
    EXPECT_EQ(kept->Chain(0).m_array, first.m_array);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(ChainOf(*kept, p), empty[p]) << p;

    // One chain for three polygons cannot be reset in place, so this map takes the rebuilding
    // path.
    TestMap* rebuilt = MakeMap("B", {{5, 5}}, {{0, 0, 0}});
    rebuilt->ResetChains(mesh);
    EXPECT_TRUE(Pool(*rebuilt).empty());
    ASSERT_EQ(rebuilt->polUV.Count(), 3);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(ChainOf(*rebuilt, p), empty[p]) << p;
    EXPECT_TRUE(kept->IsValid(mesh));
    EXPECT_TRUE(rebuilt->IsValid(mesh));
    delete kept;
    delete rebuilt;

    // Step by step: until its ResetChain a later chain is the old one (in place) or missing
    // (rebuilt); the whole pass leaves what ResetChains leaves.
    for (const bool inPlace : {true, false}) {
        TestMap* m = inPlace ? MakeMap("C", {{0, 0}, {1, 0}, {2, 0}}, {{0, 1, 2}, {2, 1}, {}})
                             : MakeMap("D", {{5, 5}}, {{0, 0, 0}});
        // "C" fails because chain 1 has 2 entries for 5 corners, "D" because it has 1 chain for 3
        // polygons.
        EXPECT_FALSE(m->IsValid(mesh)) << inPlace;  // a short chain, or a chain too few
        // The pool's hint: the kept chains' rooms (3 + 2 + 0), or the corners counted.
        EXPECT_EQ(m->StartReset(mesh), inPlace ? 5 : 11) << inPlace;
        EXPECT_TRUE(Pool(*m).empty());
        EXPECT_EQ(m->polUV.Count(), inPlace ? 3 : 0);
        // StartReset comes first, then one ResetChain per polygon in ascending order. On the
        // rebuilding path a call appends the chain, so the count grows from 0 to 1 here and
        // reaches 3 after the last polygon.
        m->ResetChain(mesh, 0);
        EXPECT_EQ(ChainOf(*m, 0), empty[0]) << inPlace;
        if (inPlace) EXPECT_EQ(ChainOf(*m, 1), (std::vector<int>{2, 1}));
        else EXPECT_EQ(m->polUV.Count(), 1);
        m->ResetChain(mesh, 1);
        m->ResetChain(mesh, 2);
        ASSERT_EQ(m->polUV.Count(), 3);
        for (int p = 0; p < 3; ++p) EXPECT_EQ(ChainOf(*m, p), empty[p]) << inPlace << p;
        EXPECT_TRUE(m->IsValid(mesh));
        delete m;
    }

    // An entry past the pool breaks the map; an empty chain or -1 does not.
    TestMap* past = MakeMap("E", {{0, 0}, {1, 0}}, {{0, 1, 2}, {}, {-1, 1, 0}});
    EXPECT_FALSE(past->IsValid(mesh));
    // Chain 0 names entry 2 while the pool has 2 entries, 0 and 1. The third entry makes the same
    // chains valid without touching them.
    past->uv.Add(V2(2, 0), 1);
    EXPECT_TRUE(past->IsValid(mesh));
    delete past;
}

TEST(UVMap, CalcObjUvCountsASharedEntryOnce)
{
    TestMap* m = MakeMap("A", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 2}}, {{2, 0, 1}, {1, 3, -1}, {4}});
    // A null slot in the list must be passed over. It was the one chain naming entry 4, so that
    // entry's mark has to stay false.
    m->polUV.SetNull(2);
    DynamicArray<int> out = Ints({42});
    DynamicArray<bool> marks;
    // Polygon 1 gives 1 and 3 and skips -1; polygon 0 = {2, 0, 1} adds 2 and 0, since 1 was seen.
    // Polygon 2 is null and 9 is outside the map. The 42 that was in the answer is gone, and the
    // marks are sized to the pool.
    m->CalcObjUv(out, marks, Ints({1, 0, 2, 9}));
    EXPECT_EQ(Vec(out), (std::vector<int>{1, 3, 2, 0}));
    ASSERT_EQ(marks.m_count, 5);
    EXPECT_TRUE(marks[0] && marks[1] && marks[2] && marks[3]);
    EXPECT_FALSE(marks[4]);
    // The list itself as the answer, with a fresh seen-set.
    DynamicArray<int> list = Ints({0, 1});
    DynamicArray<bool> fresh;
    // Input and output are one array, so the polygons 0 and 1 have to be read before the answer
    // replaces them. Polygon 0 gives 2, 0, 1 and polygon 1 adds 3.
    m->CalcObjUv(list, fresh, list);
    EXPECT_EQ(Vec(list), (std::vector<int>{2, 0, 1, 3}));
    delete m;
    // A seen-set longer than the pool (kept from a larger map): an entry past the pool is not used.
    TestMap* past = MakeMap("B", {{0, 0}}, {{0, 7}});
    DynamicArray<bool> longer;
    // Ten marks over a pool of one entry: index 7 fits the marks but not the pool, so a bound
    // check against the marks alone would let it through.
    for (int i = 0; i < 10; ++i) longer.Add(false, 10);
    past->CalcObjUv(out, longer, Ints({0}));
    EXPECT_EQ(Vec(out), (std::vector<int>{0}));
    EXPECT_FALSE(longer[7]);
    delete past;
}

// ---- chain edits ----

TEST(UVMaps, ChainEdits)
{
    // One edit and the chain it must leave in both maps that have UV for polygon 0. The edits go
    // through the list, so a single call has to reach every map.
    struct Case {
        const char* what;
        std::function<void(TestMaps&)> edit;
        std::vector<int> chain;
    };
    // A flip keeps the first corner and reverses the rest. A shift by s moves the entry at i to (i
    // + s) mod n: +1 brings the last entry to the front, and 6 on 4 corners acts as 2, giving {12,
    // 13, 10, 11}.
    const Case cases[] = {
        {"flip", [](TestMaps& m) { m.FlipPolygonUV(0); }, {10, 13, 12, 11}},
        {"shift +1", [](TestMaps& m) { m.ShiftPolygonUV(0, 1); }, {13, 10, 11, 12}},
        {"shift -1", [](TestMaps& m) { m.ShiftPolygonUV(0, -1); }, {11, 12, 13, 10}},
        {"shift 6", [](TestMaps& m) { m.ShiftPolygonUV(0, 6); }, {12, 13, 10, 11}},
        {"delete 3 then 0",
         [](TestMaps& m) {
             // The positions take effect one after another: removing 3 leaves {10, 11, 12}, then
             // removing 0 leaves {11, 12}. In this order the first removal does not move the
             // second position.
             DynamicArray<int> p = Ints({3, 0});
             m.DeletePolPntIUV(0, p);
         },
         {11, 12}},
        {"delete out of range",
         [](TestMaps& m) {
             // For a chain of 4, both 4 and -1 lie outside, and such positions are ignored.
             DynamicArray<int> p = Ints({4, -1});
             m.DeletePolPntIUV(0, p);
         },
         {10, 11, 12, 13}},
        {"reposition",
         [](TestMaps& m) {
             // New corner i takes the entry at old position o[i]. A position may repeat and the
             // chain may get shorter: {2, 2, 0} picks 12, 12, 10.
             DynamicArray<int> o = Ints({2, 2, 0});
             m.RepositionUVPolPnt(0, o);
         },
         {12, 12, 10}},
        {"reposition outside the chain",
         [](TestMaps& m) {
             // A single bad position refuses the whole order. Position 1 is fine, but 4 is past
             // the end, so the chain keeps its length and entries.
             DynamicArray<int> o = Ints({1, 4});
             m.RepositionUVPolPnt(0, o);
         },
         {10, 11, 12, 13}},
    };
    for (const Case& c : cases) {
        TestMaps maps;
        // The pools stay empty because these edits move indices and do not read UVs. The second
        // chain {1, 2} shows that the neighbour of the edited polygon is left alone.
        maps.Move(MakeMap("A", {}, {{10, 11, 12, 13}, {1, 2}}), 4);
        maps.Move(MakeMap("B", {}, {{10, 11, 12, 13}}), 4);
        maps.Move(MakeMap("C", {}, {{}}), 4);  // no UV: stays empty
        c.edit(maps);
        EXPECT_EQ(ChainOf(*maps[0], 0), c.chain) << c.what;
        EXPECT_EQ(ChainOf(*maps[1], 0), c.chain) << c.what;
        EXPECT_EQ(ChainOf(*maps[2], 0), (std::vector<int>{})) << c.what;
        EXPECT_EQ(ChainOf(*maps[0], 1), (std::vector<int>{1, 2})) << c.what;
    }
    TestMap* two = MakeMap("A", {}, {{1, 2}});
    // With the first corner fixed there is one other entry, so a flip of two corners changes
    // nothing.
    two->FlipPolygon(0);
    EXPECT_EQ(ChainOf(*two, 0), (std::vector<int>{1, 2}));
    delete two;
}

TEST(UVMaps, NullAndShrinkKeepOrder)
{
    TestMaps maps;
    maps.Move(MakeMap("A", {}, {{0}, {1}, {2}, {3}}), 4);
    maps.Move(MakeMap("B", {}, {{0}, {1}}), 4);  // shorter: nulls only what it has
    // Nulling leaves the slots in place, so polygon indices hold until ShrinkNullPolys closes the
    // gaps. After that {2} moves from slot 2 to slot 1. The list's index 3 is past the end of "B"
    // and is ignored there.
    maps.SetPolNull(Ints({1, 3}));
    EXPECT_EQ(maps[0]->polUV.Count(), 4);
    EXPECT_FALSE(maps[0]->Chain(1));
    maps.ShrinkNullPolys();
    EXPECT_EQ(maps[0]->polUV.Count(), 2);
    EXPECT_EQ(ChainOf(*maps[0], 1), (std::vector<int>{2}));
    EXPECT_EQ(maps[1]->polUV.Count(), 1);
}

// One chain per polygon, each corner's UV the planar map of its position, kept through chain edits
// that are made to polygon and maps alike.
struct UVAlignment : ::testing::Test {
    TestMesh mesh;

    // The two maps use different formulas, and the fixture's points differ in x or y. A corner
    // that gets another point's UV, or the other map's, therefore fails the comparison.
    static V2 Planar(const V3& p, int map) { return map == 0 ? V2(p.x, p.y) : V2(p.y * 2, -p.x); }

    void SetUp() override
    {
        const V3 pts[] = {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {2, 3, 0}, {0, 2, 0}, {4, 0, 0}, {4, 3, 0}};
        for (const V3& p : pts) mesh.AddPnt(p);
        // The polygons share points 1 and 2, yet each corner gets its own pool entry in SetUp.
        // Entries become shared later, through the edits that copy chains.
        mesh.AddPol({0, 1, 2, 3, 4});
        mesh.AddPol({1, 5, 6, 2});
        for (int m = 0; m < 2; ++m) {
            TestMap* map = mesh.uvMaps[mesh.uvMaps.AddEmptyMap(m == 0 ? "A" : "B", 0)];
            for (int p = 0; p < mesh.pols.Count(); ++p) {
                // The chain has to exist at full length before the loop below can write its
                // entries in place.
                map->AddEmptyUVPol(mesh.pols[p]->Count(), 4);
                for (int k = 0; k < mesh.pols[p]->Count(); ++k)
                    map->Chain(p)[k] = map->AddUV(Planar(mesh.pnts.pos[mesh.pols[p]->chain[k]], m));
            }
        }
    }

    // The counts are asserted before anything is indexed. A failed ASSERT leaves just this helper,
    // so the caller goes on to its next edit. The exact comparison works because the edits move
    // indices and recompute no UV.
    void ExpectAligned(const char* what) const
    {
        for (int m = 0; m < mesh.uvMaps.Count(); ++m) {
            const TestMap& map = *mesh.uvMaps[m];
            ASSERT_EQ(map.polUV.Count(), mesh.pols.Count()) << what;
            for (int p = 0; p < mesh.pols.Count(); ++p) {
                const UVChainC c = map.Chain(p);
                ASSERT_EQ(c.m_count, mesh.pols[p]->Count()) << what << " polygon " << p;
                for (int k = 0; k < c.m_count; ++k)
                    EXPECT_EQ(map.uv[c[k]], Planar(mesh.pnts.pos[mesh.pols[p]->chain[k]], m))
                        << what << " polygon " << p << " corner " << k;
            }
        }
    }
};

// The edits run one after another on the same mesh, so their order matters. After the deletion
// polygon 0 has 3 corners, which the later positions {2, 0, 1} rely on, and the removal comes last
// because it renumbers the polygons.
TEST_F(UVAlignment, ChainEditsKeepEveryCornerItsUV)
{
    struct Edit {
        const char* what;
        std::function<void(TestMesh&)> apply;
    };
    const Edit edits[] = {
        {"flip",
         [](TestMesh& m) {
             FlipPolNorm(m.pols[0]->chain);
             m.uvMaps.FlipPolygonUV(0);
         }},
        {"shift",
         [](TestMesh& m) {
             // Polygon and maps must be given the same signed shift, or the corners would drift
             // apart from their UVs.
             ShiftArray(m.pols[0]->chain.m_array, m.pols[0]->Count(), -2);
             m.uvMaps.ShiftPolygonUV(0, -2);
         }},
        {"delete corners",
         [](TestMesh& m) {
             // The higher position comes first, so deleting corner 3 does not change which corner
             // position 1 means. The maps get the same list in the same order.
             DynamicArray<int> pos = Ints({3, 1});
             for (int i = 0; i < pos.m_count; ++i)
                 m.pols[0]->chain.m_array =
                     DeleteItemInArray(m.pols[0]->chain.m_array, m.pols[0]->chain.m_count, pos[i]);
             m.uvMaps.DeletePolPntIUV(0, pos);
         }},
        {"reposition",
         [](TestMesh& m) {
             DynamicArray<int> order = Ints({3, 2, 1, 0});
             DynamicArray<int>& c = m.pols[1]->chain;
             // The function returns the buffer to use from now on, so the result has to be stored
             // back in the chain.
             c.m_array = repositionArray(c.m_array, c.m_count, c.m_capacity, order.m_array, order.m_count);
             m.uvMaps.RepositionUVPolPnt(1, order);
         }},
        {"polygon from corners",
         [](TestMesh& m) {
             // The same choice written twice: pos gives corner positions for the maps, pts the
             // points at those positions for the new polygon. Entry i of both must describe the
             // same corner.
             const int pos[] = {2, 0, 1};
             const int pts[] = {m.pols[0]->chain[2], m.pols[0]->chain[0], m.pols[0]->chain[1]};
             m.pols.Move(new Pol(m.pnts, pts, 3), 4);
             m.uvMaps.AddUVPol_oldpolpnt(0, pos, 3, 4);
         }},
        {"duplicate",
         [](TestMesh& m) {
             // The copied polygon is appended to pols and the copied chain to the maps, so both
             // land at the same index.
             m.pols.Move(new Pol(m.pnts, *m.pols[1]), 4);
             m.uvMaps.AddUvPol(1, 4);
         }},
        {"remove and shrink",
         [](TestMesh& m) {
             // Polygon 0 is first made null and then squeezed out, in pols and in the maps alike.
             // The later polygons and their chains so move down by the same one place.
             SetNullInCont(m.pols.m_array, m.pols.m_count, 0);
             ShrinkContNull(m.pols.m_array, m.pols.m_count);
             m.uvMaps.SetPolNull(0);
             m.uvMaps.ShrinkNullPolys();
         }},
    };
    // Checks the fixture itself first, so a mistake in SetUp is not reported under the name of an
    // edit.
    ExpectAligned("start");
    for (const Edit& e : edits) {
        e.apply(mesh);
        ExpectAligned(e.what);
    }
}

// ---- mapping ----

struct PlanarCase {
    const char* what;
    PlanarUVCS<double> rect;
    st_UV_OPTIONS opt;
    std::vector<V2> uvs;  // empty: nothing mapped
};

TEST(UVMap, MapPlanar)
{
    // The origin, the two sides, and the polygon to map. The sides are 2 and 4 long, so a fitted
    // corner at (2, 2) gets (2 / 2, 2 / 4) = (1, 0.5).
    PlanarUVCS<double> r{V3(0, 0, 0), V3(2, 0, 0), V3(0, 4, 0), 0};
    // U and V are separate projections onto their own side. Corner (2, 0) lies along the U side
    // and still gets V = (2 * 1 + 0 * 1) / 2 = 1, as the sides are not perpendicular.
    PlanarUVCS<double> skew{V3(0, 0, 0), V3(2, 0, 0), V3(1, 1, 0), 0};
    PlanarUVCS<double> flat{V3(0, 0, 0), V3(2, 0, 0), V3(0, 9.99e-6, 0), 0};
    PlanarUVCS<double> none = r;
    none.pol = -1;
    // With real-world sizes the distance is divided by the size and not by the side: (2, 2) with
    // sizes 1 and 4 gives (2, 0.5). Mode 3 has no influence here. A size equal to kUVMinSize is
    // still used, unlike in the quad-grid mapping, where it counts as too small.
    const PlanarCase cases[] = {
        {"fitted to the rectangle", r, Opt(0, 0, 1, 1), {{0, 0}, {1, 0}, {1, 0.5}, {0, 0.5}}},
        {"real-world sizes", r, Opt(1, 3, 1, 4), {{0, 0}, {2, 0}, {2, 0.5}, {0, 0.5}}},
        {"axes not made perpendicular", skew, Opt(0, 0, 1, 1), {{0, 0}, {1, 1}, {1, 2}, {0, 1}}},
        {"size U at the bound",
         r,
         Opt(1, 0, kUVMinSize, 1),
         {{0, 0}, {2 / kUVMinSize, 0}, {2 / kUVMinSize, 2}, {0, 2}}},
        {"size U 0", r, Opt(1, 0, 0, 1), {}},
        {"size V below the bound", r, Opt(1, 0, 1, 9.9999e-6), {}},
        {"a rectangle side below the bound", flat, Opt(0, 0, 1, 1), {}},
        {"no polygon", none, Opt(0, 0, 1, 1), {}},
    };
    for (const PlanarCase& c : cases) {
        TestMesh mesh;
        for (const V3& p : {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)}) mesh.AddPnt(p);
        mesh.AddPol({0, 1, 2, 3});
        TestMap& map = *mesh.uvMaps[mesh.uvMaps.AddEmptyMap("A", 0)];
        // An entry already in the pool makes the new ones start at 1, so a chain written without
        // that offset would show.
        map.uv.Add(V2(7, 7));
        map.AddEmptyUVPol(4, 4);
        PlanarUVCS<double> rect = c.rect;
        map.MapPlanar(rect, mesh, c.opt);
        // A refused mapping must leave no trace: the pool keeps its one entry and the corners stay
        // at -1.
        if (c.uvs.empty()) {
            EXPECT_EQ(map.uv.m_count, 1) << c.what;
            EXPECT_EQ(ChainOf(map, 0), (std::vector<int>{-1, -1, -1, -1})) << c.what;
            continue;
        }
        ASSERT_EQ(map.uv.m_count, 5) << c.what;
        EXPECT_EQ(ChainOf(map, 0), (std::vector<int>{1, 2, 3, 4})) << c.what;
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(map.uv[k + 1].x, c.uvs[static_cast<size_t>(k)].x, 1e-9) << c.what << " corner " << k;
            EXPECT_NEAR(map.uv[k + 1].y, c.uvs[static_cast<size_t>(k)].y, 1e-9) << c.what << " corner " << k;
        }
    }
}

// Nodes (j, k) at (X[j], Y[k]), X = 0, 1, 4 and Y = 0, 2: quad (0, 0) over points 0, 2, 3, 1 and
// quad (1, 0) over 2, 6, 4, 5, 3, whose side 0 bends through point 6 at (2.5, -2) (path 5, chord 3).
struct QuadGrid : ::testing::Test {
    TestMesh mesh;
    GridArray<int> grid;
    Container2D<QuadPolygon<double>> quads;
    GridArray<Vec2<double>> dist;
    Container<DynamicArray<double>> edgeDist;
    GridArray<Vec4<int>> quadEdges;
    // Points into mesh.uvMaps, which owns the map; the fixture must not delete it.
    TestMap* map = nullptr;

    void SetUp() override
    {
        const double X[] = {0, 1, 4}, Y[] = {0, 2};
        ASSERT_TRUE(grid.Alloc(3, 2));
        // Points are added row by row, so node (j, k) is point j * 2 + k. The bend is added
        // afterwards and becomes point 6, outside the grid.
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 2; ++k) grid(j, k) = mesh.AddPnt(V3(X[j], Y[k], 0));
        mesh.AddPnt(V3(2.5, -2, 0));
        mesh.AddPol({0, 2, 3, 1});
        mesh.AddPol({2, 6, 4, 5, 3});
        mesh.polTopo.AllocPntPolI();
        ASSERT_TRUE(quads.Alloc(2, 1));
        // Corners are positions in the polygon's chain, not point indices. Quad (1, 0) uses 0, 2,
        // 3, 4 and leaves out position 1, the bend, so side 0 runs from position 0 over 1 to 2.
        quads.Set(0, 0, Quad(0, {0, 1, 2, 3}));
        quads.Set(1, 0, Quad(1, {0, 2, 3, 4}));
        map = mesh.uvMaps[mesh.uvMaps.AddEmptyMap("A", 0)];
        map->AddEmptyUVPolys(mesh);
    }

    // Takes the four corner positions in order around the cell. The loop is the polygon's own
    // chain, so loopPolPos maps each place to itself. The result is meant for quads.Set.
    QuadPolygon<double>* Quad(int p, std::initializer_list<int> corners)
    {
        QuadPolygon<double>* q = new QuadPolygon<double>();
        q->pol = p;
        int i = 0;
        for (int c : corners) q->corn[i++] = c;
        q->loopPnts = mesh.pols[p]->chain;
        for (int k = 0; k < mesh.pols[p]->Count(); ++k) q->loopPolPos.Add(k, 8);
        return q;
    }

    // A corner without UV gives (-99, -99), a value no expectation here uses, so it cannot pass
    // for a real UV.
    V2 CornerUV(int p, int k) const
    {
        const int e = map->Chain(p)[k];
        return e < 0 ? V2(-99, -99) : map->uv[e];
    }
};

TEST_F(QuadGrid, DistancesShareSidesAndFollowPaths)
{
    CalculateDistancesFromQuadGrid(dist, edgeDist, quadEdges, mesh.pnts.pos, quads, 0, 7, 7);
    // Two cells have 8 sides and share the one between points 2 and 3, which leaves 7 lists. The
    // shared one is side 1 of the first quad and side 3 of the second.
    EXPECT_EQ(edgeDist.Count(), 7);
    EXPECT_EQ(quadEdges(1, 0)[3], quadEdges(0, 0)[1]);
    ASSERT_EQ(dist.nRows, 3);
    ASSERT_EQ(dist.nCols, 2);
    // With mode 0 a side counts by its chord, so both columns run 0, 1, 1 + 3 = 4 and the bend has
    // no influence.
    const double chordX[3][2] = {{0, 0}, {1, 1}, {4, 4}};
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 2; ++k) {
            EXPECT_DOUBLE_EQ(dist(j, k).x, chordX[j][k]) << j << "," << k;
            EXPECT_DOUBLE_EQ(dist(j, k).y, 2.0 * k) << j << "," << k;
        }
    // The side's own list follows the path even when the grid was measured by chords: (1, 0) to
    // (2.5, -2) is 2.5 long, and so is the way on to (4, 0).
    const DynamicArray<double>& bent = *edgeDist[quadEdges(1, 0)[0]];
    EXPECT_EQ(std::vector<double>(bent.m_array, bent.m_array + bent.m_count), (std::vector<double>{0, 2.5, 5}));

    // With mode 1 the path counts: column 0 reaches 1 + 5 = 6 at the last row, while column 1,
    // which has no bend, stays at 4.
    CalculateDistancesFromQuadGrid(dist, edgeDist, quadEdges, mesh.pnts.pos, quads, 1, 0, 0);
    EXPECT_DOUBLE_EQ(dist(2, 0).x, 6.0);
    EXPECT_DOUBLE_EQ(dist(2, 1).x, 4.0);
}

TEST_F(QuadGrid, MapQuadGridModes)
{
    CalculateDistancesFromQuadGrid(dist, edgeDist, quadEdges, mesh.pnts.pos, quads, 0, 0, 0);
    struct Case {
        const char* what;
        st_UV_OPTIONS opt;
        std::vector<double> u;  // per row j
        std::vector<double> v;  // per column k
    };
    // The grid is 4 long in u and 2 in v, with row 1 at distance 1. Fitted, that gives 1 / 4 =
    // 0.25; with a real-world size U of 2 it is 1 / 2 = 0.5 and 4 / 2 = 2. A direction that is not
    // scaled by its size falls back to the fitted values.
    const Case cases[] = {
        {"mode 1: grid indices", Opt(0, 1, 1, 1), {0, 1, 2}, {0, 1}},
        {"mode 0: fitted", Opt(0, 0, 1, 1), {0, 0.25, 1}, {0, 1}},
        {"mode 2: fitted", Opt(0, 2, 1, 1), {0, 0.25, 1}, {0, 1}},
        {"mode 0, real-world", Opt(1, 0, 2, 1), {0, 0.5, 2}, {0, 2}},
        {"mode 1, real-world as mode 0", Opt(1, 1, 2, 1), {0, 0.5, 2}, {0, 2}},
        {"mode 3: U never scaled", Opt(1, 3, 2, 1), {0, 0.25, 1}, {0, 2}},
        {"mode 4: V never scaled", Opt(1, 4, 2, 1), {0, 0.5, 2}, {0, 1}},
        {"mode 5, real-world as mode 0 without", Opt(1, 5, 2, 1), {0, 0.25, 1}, {0, 1}},
        {"real-world sizes at the bound are not used", Opt(1, 0, kUVMinSize, kUVMinSize), {0, 0.25, 1}, {0, 1}},
    };
    for (const Case& c : cases) {
        for (int p = 0; p < 2; ++p)
            for (int k = 0; k < mesh.pols[p]->Count(); ++k) map->Chain(p)[k] = -1;
        // Empties the pool after the chains were set to -1, so no chain names an entry that is
        // gone.
        map->uv.m_count = 0;
        // The same mapping runs with the quads given and then with a null pointer, where the
        // cells' polygons have to be found. The second run appends 6 more entries, and the corners
        // must move on to them.
        for (const Container2D<QuadPolygon<double>>* q :
             {&quads, static_cast<Container2D<QuadPolygon<double>>*>(nullptr)}) {
            map->MapQuadGrid(grid, dist, q, mesh, c.opt);
            ASSERT_EQ(map->uv.m_count % 6, 0);
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 2; ++k) {
                    const V2 n = map->uv[map->uv.m_count - 6 + j * 2 + k];
                    EXPECT_NEAR(n.x, c.u[static_cast<size_t>(j)], 1e-12) << c.what << " node " << j << "," << k;
                    EXPECT_NEAR(n.y, c.v[static_cast<size_t>(k)], 1e-12) << c.what << " node " << j << "," << k;
                }
            // The corners of both polygons point to their nodes' entries; the bend stays without UV.
            const int base = map->uv.m_count - 6;
            EXPECT_EQ(ChainOf(*map, 0), (std::vector<int>{base + 0, base + 2, base + 3, base + 1})) << c.what;
            EXPECT_EQ(ChainOf(*map, 1), (std::vector<int>{base + 2, -1, base + 4, base + 5, base + 3})) << c.what;
        }
    }
}

TEST_F(QuadGrid, ZeroLengthColumnsFallBack)
{
    GridArray<Vec2<double>> d;
    ASSERT_TRUE(d.Alloc(3, 2));
    // In column 1 the distance stays 0 through all rows, and in row 1 through all columns.
    // Dividing by their own lengths would be 0 / 0, so they take the values of the longest column
    // or row, such as 1 / 4 = 0.25 for row 1.
    const double x[3][2] = {{0, 0}, {1, 0}, {4, 0}};  // column 1 has no length
    const double y[3][2] = {{0, 2}, {0, 0}, {0, 3}};  // row 1 has no length
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 2; ++k) d(j, k) = V2(x[j][k], y[j][k]);
    map->MapQuadGrid(grid, d, &quads, mesh, Opt(0, 0, 1, 1));
    ASSERT_EQ(map->uv.m_count, 6);
    const double u[3] = {0, 0.25, 1};
    for (int j = 0; j < 3; ++j) {
        EXPECT_DOUBLE_EQ(map->uv[j * 2 + 1].x, u[j]) << "column 1 takes the longest column's u";
        EXPECT_DOUBLE_EQ(map->uv[j * 2 + 1].y, 1.0) << "row " << j;
    }

    // Both divisors 0: the coordinates are 0.
    GridArray<Vec2<double>> z;
    ASSERT_TRUE(z.Alloc(3, 2));
    z.Set(V2(0, 0));
    map->MapQuadGrid(grid, z, &quads, mesh, Opt(1, 0, 2, 2));
    for (int i = 6; i < 12; ++i) {
        EXPECT_EQ(map->uv[i], V2(0, 0));
        EXPECT_TRUE(std::isfinite(map->uv[i].x) && std::isfinite(map->uv[i].y));
    }

    // An empty grid maps nothing.
    GridArray<int> empty;
    map->MapQuadGrid(empty, d, &quads, mesh, Opt(0, 0, 1, 1));
    EXPECT_EQ(map->uv.m_count, 12);
}

// The node UVs taken straight from the points equal, bit for bit, those of the distance grid, in
// every stretch mode, also on grids with lengthless rows or columns and a node outside the points,
// after entries already in the pool.
TEST_F(QuadGrid, GridUVsFromPointsEqualThoseOfTheirDistances)
{
    // Adds fresh points for its grid, so the shapes do not share points and node indices differ
    // from grid positions.
    const auto pointGrid = [&](int R, int C, const std::function<V3(int, int)>& at) {
        GridArray<int> g;
        EXPECT_TRUE(g.Alloc(R, C));
        for (int j = 0; j < R; ++j)
            for (int k = 0; k < C; ++k) g(j, k) = mesh.AddPnt(at(j, k));
        return g;
    };
    struct Shape {
        const char* what;
        GridArray<int> g;
    };
    std::vector<Shape> shapes;
    shapes.push_back({"bent and uneven", pointGrid(4, 5, [](int j, int k) {
                          return V3(0.3 * j * j + 0.1 * k, std::sin(0.7 * k) + 0.05 * j, std::cos(0.4 * j * k));
                      })});
    shapes.push_back({"a column and a row without length", pointGrid(4, 3, [](int j, int k) {
                          return V3(k == 2 ? 7.0 : j * 1.5, j == 1 ? 0.0 : k * 0.75, 0);
                      })});
    shapes.push_back({"one point", pointGrid(3, 3, [](int, int) { return V3(1, 2, 3); })});
    shapes.push_back({"a node outside the points", pointGrid(3, 4, [](int j, int k) { return V3(j, k * k, 0); })});
    // Set after the grid is built, because the index must belong to no point. The mesh holds far
    // fewer than 9999.
    shapes.back().g(1, 2) = 9999;
    shapes.push_back({"one row", pointGrid(1, 4, [](int, int k) { return V3(k, 0, 0); })});
    const st_UV_OPTIONS opts[] = {Opt(0, 0, 1, 1),   Opt(0, 1, 1, 1), Opt(0, 2, 1, 1),
                                  Opt(1, 0, 2, 0.5), Opt(1, 1, 2, 3), Opt(1, 3, 2, 1),
                                  Opt(1, 4, 2, 1),   Opt(1, 5, 2, 1), Opt(1, 0, kUVMinSize, kUVMinSize)};
    for (const Shape& s : shapes)
        for (const st_UV_OPTIONS& opt : opts) {
            TestMap a(DynamicString<char>("a"), 0), b(DynamicString<char>("b"), 0);
            // Both maps start with one entry, so the index returned for the first node is 1 and
            // the older entry can be checked as well.
            for (TestMap* m : {&a, &b}) m->AddUV(V2(0.5, 0.25));
            GridArray<Vec2<double>> d;
            CalculateDistancesFromPntGrid(d, s.g, mesh.pnts.pos);
            const int want = a.AddGridUVs(s.g, d, opt);
            ASSERT_EQ(b.AddGridUVsFromPoints(s.g, mesh.pnts.pos, opt), want) << s.what;
            ASSERT_EQ(want, 1) << s.what;
            ASSERT_EQ(b.uv.m_count, a.uv.m_count) << s.what;
            for (int i = 0; i < a.uv.m_count; ++i) {
                // Plain equality on purpose: no rounding difference is allowed between the two
                // ways, and a NaN would fail too, as it equals nothing.
                EXPECT_EQ(b.uv[i].x, a.uv[i].x) << s.what << ", mode " << opt.StretchMode.Value() << ", entry " << i;
                EXPECT_EQ(b.uv[i].y, a.uv[i].y) << s.what << ", mode " << opt.StretchMode.Value() << ", entry " << i;
            }
        }
    TestMap c(DynamicString<char>("c"), 0);
    // A grid without nodes is reported as -1, and the pool gets nothing.
    EXPECT_EQ(c.AddGridUVsFromPoints(GridArray<int>(), mesh.pnts.pos, Opt(0, 0, 1, 1)), -1);
    EXPECT_EQ(c.uv.m_count, 0);
}

// With each allocation of the mapping failing in turn, the node entries are added all or none (the
// pool as it was, past an entry it held) and each cell's polygon gets its nodes' entries or keeps its
// chain: the quads given, found by their points or given as polygons, and the node UVs alone from
// distances or points, fitted and by grid indices.
TEST_F(QuadGrid, AFailedAllocationMapsACellWhollyOrNot)
{
    // The distances are computed before any failure is armed, so just the mapping's own
    // allocations are put to the test.
    CalculateDistancesFromQuadGrid(dist, edgeDist, quadEdges, mesh.pnts.pos, quads, 0, 0, 0);
    GridArray<int> cells;
    ASSERT_TRUE(cells.Alloc(2, 1));
    cells(0, 0) = 0;
    cells(1, 0) = 1;
    map->AddUV(V2(0.5, 0.25));
    using Run = std::function<void(TestMap&, const st_UV_OPTIONS&)>;
    // The runs capture the fixture's grids by reference but write to the map they are handed, so
    // each attempt can start from a fresh copy.
    const std::pair<const char*, Run> runs[] = {
        {"quads given", [&](TestMap& m, const st_UV_OPTIONS& o) { m.MapQuadGrid(grid, dist, &quads, mesh, o); }},
        {"quads found", [&](TestMap& m, const st_UV_OPTIONS& o) { m.MapQuadGrid(grid, dist, nullptr, mesh, o); }},
        {"cells given", [&](TestMap& m, const st_UV_OPTIONS& o) { m.MapQuadGrid(grid, dist, cells, mesh, o); }},
        {"node UVs", [&](TestMap& m, const st_UV_OPTIONS& o) { m.AddGridUVs(grid, dist, o); }},
        {"node UVs from points",
         [&](TestMap& m, const st_UV_OPTIONS& o) { m.AddGridUVsFromPoints(grid, mesh.pnts.pos, o); }},
    };
    for (const auto& [what, run] : runs)
        for (const st_UV_OPTIONS& opt : {Opt(0, 0, 1, 1), Opt(0, 1, 1, 1)}) {
            const int mode = opt.StretchMode.Value();
            // A run that meets no failure gives the result to compare with. Its countdown is too
            // large to run out, so the amount used up is the number of allocations to fail in
            // turn.
            TestMap clean(*map);
            constexpr int kPlenty = 1 << 30;
            SetAllocFailAfter(kPlenty);
            run(clean, opt);
            const int allocations = kPlenty - SetAllocFailAfter(-1);
            ASSERT_EQ(clean.uv.m_count, 7) << what;
            for (int after = 0; after < allocations; ++after) {
                // The copy is made before the countdown is armed; otherwise copying would use up
                // allocations and could fail itself. The countdown is switched off again before
                // the checks.
                TestMap m(*map);
                SetAllocFailAfter(after);
                run(m, opt);
                SetAllocFailAfter(-1);
                ASSERT_TRUE(m.IsValid(mesh)) << what;
                // One entry was there and the grid has 6 nodes, so 1 and 7 are the two sizes
                // allowed. A size in between would mean that part of the nodes was added.
                ASSERT_TRUE(m.uv.m_count == 1 || m.uv.m_count == 7)
                    << what << ", mode " << mode << ": " << m.uv.m_count << " entries, failing after " << after;
                for (int i = 0; i < m.uv.m_count; ++i) EXPECT_EQ(m.uv[i], clean.uv[i]) << what << ", entry " << i;
                for (int p = 0; p < 2; ++p) {
                    // The polygons are judged one at a time: one may be mapped while the other
                    // keeps its old chain, but a mix inside a single chain fails.
                    const std::vector<int> got = ChainOf(m, p);
                    EXPECT_TRUE(got == ChainOf(clean, p) || got == ChainOf(*map, p))
                        << what << ", mode " << mode << ": polygon " << p << ", failing after " << after;
                }
            }
        }
}

TEST_F(QuadGrid, InterpolationAlongSidesAndInsideTriangles)
{
    CalculateDistancesFromQuadGrid(dist, edgeDist, quadEdges, mesh.pnts.pos, quads, 0, 0, 0);
    map->MapQuadGrid(grid, dist, &quads, mesh, Opt(0, 0, 1, 1));
    // The state before any interpolation. It serves as the reference for corners that must not
    // change and to set the map back for the second method.
    TestMap saved(*map);

    // The last argument 1 selects the way along the sides. The bend lies at 2.5 of 5, so u = 0.25
    // + 0.5 * (1 - 0.25) = 0.625, and v stays 0 as at both ends.
    map->InterpolateQuadGrid(edgeDist, quadEdges, quads, mesh, 1);
    EXPECT_NEAR(CornerUV(1, 1).x, 0.625, 1e-12);  // half the bent path from u 0.25 to 1
    EXPECT_NEAR(CornerUV(1, 1).y, 0.0, 1e-12);
    EXPECT_EQ(CornerUV(0, 1), saved.uv[saved.Chain(0)[1]]);

    // By triangles, in the polygon's projection: the UV field is affine here, so the bend gets its
    // affine image, (2.5 / 4, -2 / 2).
    TestMap& m2 = *map;
    // Undoes the first interpolation: the pool goes back to the node entries and chain 1 has -1 at
    // the bend again. Without that the corner would already have a UV.
    m2.uv = saved.uv;
    const UVChainC back = saved.Chain(1);
    ASSERT_TRUE(m2.polUV.Assign(1, back.m_array, back.m_count));
    // The triangle method works in the polygon's 2D projection, so this has to exist before the
    // call.
    mesh.pols[1]->Alloc2d();
    ASSERT_TRUE(mesh.pols[1]->pol2D);
    TestMap before(m2);
    m2.InterpolateQuadGrid(edgeDist, quadEdges, quads, mesh, 0);
    EXPECT_NEAR(CornerUV(1, 1).x, 0.625, 1e-12);
    EXPECT_NEAR(CornerUV(1, 1).y, -1.0, 1e-12);
    // One entry was added, for the bend; the corners that had UV keep their entries.
    EXPECT_EQ(map->uv.m_count, saved.uv.m_count + 1);

    // Polygons copied without projections map as the originals when these lend theirs, and are
    // skipped without them.
    TestMesh bare;
    bare.pnts.AddPnts(mesh.pnts, false);
    // The points must be in place before the polygons are built over them. The false leaves the 2D
    // projection out of the copy, as the check below confirms.
    for (int p = 0; p < mesh.pols.Count(); ++p) bare.pols.Move(new Pol(bare.pnts, *mesh.pols[p], false), 4);
    ASSERT_FALSE(bare.pols[1]->pol2D);
    TestMap lent(before), none(before);
    lent.InterpolateQuadGrid(edgeDist, quadEdges, quads, bare, 0, mesh);
    EXPECT_EQ(Pool(lent), Pool(m2));
    for (int p = 0; p < 2; ++p) EXPECT_EQ(ChainOf(lent, p), ChainOf(m2, p));
    // Without a projection, its own or a lent one, the polygon is skipped: its bend keeps -1 and
    // the pool does not grow.
    none.InterpolateQuadGrid(edgeDist, quadEdges, quads, bare, 0);
    EXPECT_EQ(Pool(none), Pool(before));
    EXPECT_EQ(ChainOf(none, 1), ChainOf(before, 1));
}

TEST(UVMap, InterpolatePolInPnt)
{
    TestMap* m = MakeMap("A", {{0, 0}, {1, 0}, {0, 1}}, {{0, 1, 2, -1}});
    const V2 tri[3] = {{0, 0}, {2, 0}, {0, 2}};
    V2 out(5, 5);
    // The triangle's corners are chain positions, and the point's weights carry over to their UVs.
    // (1, 0.5) weighs 0.25, 0.5 and 0.25, which gives 0.5 * (1, 0) + 0.25 * (0, 1) = (0.5, 0.25).
    EXPECT_TRUE(m->InterpolatePolInPnt(out, 0, V2(1, 0.5), Vec3<int>(0, 1, 2), tri));
    EXPECT_NEAR(out.x, 0.5, 1e-15);
    EXPECT_NEAR(out.y, 0.25, 1e-15);

    // Three collinear points span no area, so there are no weights to compute. The call reports
    // false and also sets the output to (0, 0), which the (5, 5) put in before makes visible.
    const V2 line[3] = {{0, 0}, {1, 1}, {2, 2}};
    out = V2(5, 5);
    EXPECT_FALSE(m->InterpolatePolInPnt(out, 0, V2(1, 0.5), Vec3<int>(0, 1, 2), line));
    EXPECT_EQ(out, V2(0, 0));
    out = V2(5, 5);
    EXPECT_FALSE(m->InterpolatePolInPnt(out, 0, V2(1, 0.5), Vec3<int>(0, 1, 3), tri));  // corner without UV
    EXPECT_EQ(out, V2(0, 0));
    EXPECT_FALSE(m->InterpolatePolInPnt(out, 1, V2(1, 0.5), Vec3<int>(0, 1, 2), tri));  // no chain
    delete m;
}

}  // namespace
