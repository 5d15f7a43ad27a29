// The editable mesh object: keys and tags, the cells' stored form, cells to mesh and back, the
// write, hostile cells (refused imports, bad records emptied in their slots), the frame per host
// and a unit cube made by key and built by the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/mesh/FaceQuadElem.h"
#include "core/mesh/MeshCheck.h"
#include "core/objects/host/KaldoObj.h"
#include "core/scene/Wrap.h"
#include "testing/cells/CellSeeds.h"
#include "testing/host/BlockBytes.h"
#include "testing/host/FuzzSeeds.h"
#include "testing/objects/KaldoCells.h"
#include "testing/objects/ObjectBench.h"

namespace {

using V3 = Vec3<double>;

// Compile-time pins: a changed key stops the build here instead of failing at run time. The last
// two literals are equal on purpose, because the object's base key has to be GObj's own key.
static_assert(KaldoObj::kShortKey == 0x43721c89aab0129fULL);
static_assert(KaldoObj::kBaseShortKey == 0xe5c5a9c57e4526baULL);
static_assert(GObj::kShortKey == 0xe5c5a9c57e4526baULL);

// Gives a cell's stored form as plain bytes that tests can count, cut and patch. A failed export
// is reported but doesn't stop the caller, which still gets whatever the block holds. The writer
// lives in an inner scope, so it is gone before the block is read.
std::vector<unsigned char> Bytes(const Cell& cell)
{
    MemBlock block;
    {
        MemBlockWriter w(block);
        EXPECT_TRUE(cell.Export(w, false));
    }
    return BlockBytes(block);
}

// Hands back Import's verdict instead of asserting it, because the refusal tests expect false
// where the round trips expect true. The cell is changed in place.
bool Read(Cell& cell, const std::vector<unsigned char>& bytes)
{
    MemBlock block;
    FillBlock(block, bytes);
    MemBlockReader r(block);
    return cell.Import(r, 5.51, nullptr);
}

// No null check on the way: position must be a tag the object has. The cell still belongs to the
// object.
Cell* CellAt(KaldoObj& obj, int position) { return obj.TagValueAt(position)->Value(); }

// The four mesh cells of from read into to through their stored forms.
void CopyThroughBytes(KaldoObj& from, KaldoObj& to)
{
    // Relies on the four mesh tags standing next to each other, from kPoints to kMaterials. The
    // ASSERT leaves only this helper, so after a failed read the calling test goes on with the
    // remaining cells uncopied.
    for (int t = KaldoObj::kPoints; t <= KaldoObj::kMaterials; ++t)
        ASSERT_TRUE(Read(*CellAt(to, t), Bytes(*CellAt(from, t)))) << t;
}

// What a mesh holds, for comparisons.
struct MeshText {
    std::vector<V3> points;
    std::vector<std::vector<int>> chains;
    // One entry per polygon, in step with chains: matI, polGroup and elemI. An emptied polygon
    // keeps its entry, so positions still name the stored polygon.
    std::vector<int> mats, seconds, elems;
    std::vector<std::string> mapNames;
    std::vector<std::vector<Vec2<double>>> coords;
    // Indexed by map, then polygon, then corner. The innermost values index that map's coords, not
    // the points.
    std::vector<std::vector<std::vector<int>>> lists;
    std::vector<std::string> materials;
    // Memberwise and exact, doubles included. A round trip has to return the very same
    // coordinates, and a NaN would make a mesh unequal even to itself.
    bool operator==(const MeshText&) const = default;
};

std::vector<int> Ints(UVChainC a) { return std::vector<int>(a.m_array, a.m_array + a.m_count); }
// Wraps the array as a chain view so that one copying routine serves both kinds. The pointer is
// dereferenced at once and must not be null.
std::vector<int> Ints(const DynamicArray<int>* a) { return Ints(UVChainC{a->m_array, a->m_count, true}); }

// Copies everything out of the object, so the snapshot stays usable after the mesh is reset and
// built again.
MeshText TextOf(const GObj& obj)
{
    MeshText t;
    const Polys& m = obj.m_polys;
    t.points.assign(m.pnts.pos.m_array, m.pnts.pos.m_array + m.pnts.pos.m_count);
    for (int p = 0; p < m.pols.Count(); ++p) {
        t.chains.push_back(Ints(&m.pols[p]->chain));
        t.mats.push_back(m.pols[p]->matI);
        t.seconds.push_back(m.pols[p]->polGroup);
        t.elems.push_back(m.pols[p]->elemI);
    }
    for (int j = 0; j < m.uvMaps.Count(); ++j) {
        const PolysUVMap& map = *m.uvMaps[j];
        t.mapNames.push_back(map.name.Text());
        t.coords.emplace_back(map.uv.m_array, map.uv.m_array + map.uv.m_count);
        t.lists.emplace_back();
        // The number of lists comes from the map, not from the polygons. A map with one list too
        // many or too few therefore shows up as a difference in the comparison.
        for (int p = 0; p < map.polUV.Count(); ++p) t.lists.back().push_back(Ints(map.Chain(p)));
    }
    for (int i = 0; i < obj.m_elem.mats.Count(); ++i) t.materials.push_back(obj.m_elem.mats[i]->Text());
    return t;
}

// The mesh is reset before it is allocated again, so what a test then compares comes from the
// cells and not from the mesh that was there before.
void Rebuild(KaldoObj& obj)
{
    obj.ResetGeom();
    obj.AllocGeom();
}

// Three points, two triangles (materials 0 and 1, second values 7 and 8) over materials "A" and
// "B", a map "1" of three coordinates with a corner list per triangle.
KaldoMesh TwoTriangles()
{
    KaldoMesh m;
    m.points = {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)};
    // Each entry is corners, material, second value. The second triangle is the first one
    // reversed, so each of the three edges is used once in each direction. The corner lists of the
    // map follow the same order.
    m.polys = {{{0, 1, 2}, 0, 7}, {{2, 1, 0}, 1, 8}};
    m.maps = {{"1", {{0, 0}, {1, 0}, {0, 1}}, {{0, 1, 2}, {2, 1, 0}}}};
    m.materials = {"A", "B"};
    return m;
}

using Lists = std::vector<std::vector<int>>;

// Two triangles stored with one bad item each: the mesh AllocGeom makes of them.
struct HostileRecord {
    // The edit changes the stored cells before they are exported. The remaining fields are what
    // AllocGeom should make of them after the trip through bytes.
    const char* what;
    void (*edit)(KaldoObj&);
    // One entry per stored polygon, so always two. A refused polygon stays as 0 corners with
    // material -1 and second value -1, which keeps its neighbour at the same index.
    std::vector<int> corners, mats, seconds;
    Lists uv;  // of map "1"; empty: no map
};
// The damage stays as small as the bad item. A bad polygon empties its slot and its corner list, a
// bad material becomes -1, and a bad UV index turns -1 alone. A short or absent list becomes three
// -1, one per corner, and a surplus list is dropped. The first row is the unedited control. The
// row order also numbers the fuzz seeds' names.
const HostileRecord kHostileRecords[] = {
    {"as stored", [](KaldoObj&) {}, {3, 3}, {0, 1}, {7, 8}, {{0, 1, 2}, {2, 1, 0}}},
    {"a point index 8 of 3",
     [](KaldoObj& o) { o.PolysDirtSynap()->m_cont[0]->m_points[1] = 8; },
     {0, 3},
     {-1, 1},
     {-1, 8},
     {{}, {2, 1, 0}}},
    {"a negative point index",
     [](KaldoObj& o) { o.PolysDirtSynap()->m_cont[1]->m_points[0] = -1; },
     {3, 0},
     {0, -1},
     {7, -1},
     {{0, 1, 2}, {}}},
    {"two corners",
     [](KaldoObj& o) { o.PolysDirtSynap()->m_cont[0]->m_points.m_count = 2; },
     {0, 3},
     {-1, 1},
     {-1, 8},
     {{}, {2, 1, 0}}},
    {"a material 5 of 2",
     [](KaldoObj& o) { o.PolysDirtSynap()->m_cont[1]->m_attr3 = 5; },
     {3, 3},
     {0, -1},
     {7, 8},
     {{0, 1, 2}, {2, 1, 0}}},
    {"a UV index past the coordinates",
     [](KaldoObj& o) { o.UVMapsDirtSynap()->m_cont[0]->m_indices[1]->m_array[2] = 3; },
     {3, 3},
     {0, 1},
     {7, 8},
     {{0, 1, 2}, {2, 1, -1}}},
    {"a UV index below -1",
     [](KaldoObj& o) { o.UVMapsDirtSynap()->m_cont[0]->m_indices[0]->m_array[0] = -7; },
     {3, 3},
     {0, 1},
     {7, 8},
     {{-1, 1, 2}, {2, 1, 0}}},
    {"a corner list too short",
     [](KaldoObj& o) { o.UVMapsDirtSynap()->m_cont[0]->m_indices[0]->m_count = 2; },
     {3, 3},
     {0, 1},
     {7, 8},
     {{-1, -1, -1}, {2, 1, 0}}},
    {"an absent polygon",
     [](KaldoObj& o) { delete std::exchange(o.PolysDirtSynap()->m_cont.ArrayM()[0], nullptr); },
     {0, 3},
     {-1, 1},
     {-1, 8},
     {{}, {2, 1, 0}}},
    {"an absent corner list",
     [](KaldoObj& o) { delete std::exchange(o.UVMapsDirtSynap()->m_cont[0]->m_indices.ArrayM()[1], nullptr); },
     {3, 3},
     {0, 1},
     {7, 8},
     {{0, 1, 2}, {-1, -1, -1}}},
    {"a missing corner list",
     [](KaldoObj& o) { o.UVMapsDirtSynap()->m_cont[0]->m_indices.DeleteLast(); },
     {3, 3},
     {0, 1},
     {7, 8},
     {{0, 1, 2}, {-1, -1, -1}}},
    {"a corner list past the polygons",
     [](KaldoObj& o) { o.UVMapsDirtSynap()->m_cont[0]->m_indices.Move(new DynamicArray<int>(), 1); },
     {3, 3},
     {0, 1},
     {7, 8},
     {{0, 1, 2}, {2, 1, 0}}},
    {"an absent map",
     [](KaldoObj& o) { delete std::exchange(o.UVMapsDirtSynap()->m_cont.ArrayM()[0], nullptr); },
     {3, 3},
     {0, 1},
     {7, 8},
     {}},
};

}  // namespace

TEST(KaldoObj, TagsInOrderAndAllocatedOnce)
{
    KaldoObj obj;
    const char* const names[] = {"SetSuggest", "UV", "Points", "Polys", "UVMaps", "Materials", "Pan"};
    // The new object has its seven tags before the test calls AllocTags. The check is fatal
    // because the loop below indexes all seven positions.
    ASSERT_EQ(obj.TagCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(obj.TagValueAt(i)->Name().Text(), names[i]) << i;
        EXPECT_EQ(KaldoObj::StatTagFind(names[i]), i) << names[i];
    }
    EXPECT_EQ(KaldoObj::StatTagFind("Mesh"), -1);
    // Called twice on an object that already has its tags: neither call may append, or the fixed
    // positions used by the tag constants would no longer cover the whole list.
    obj.AllocTags();
    obj.AllocTags();
    EXPECT_EQ(obj.TagCount(), 7);
    EXPECT_NE(obj.PanelM(), nullptr);
    EXPECT_TRUE(obj.IsBuild());
    EXPECT_FALSE(obj.IsModify());
    EXPECT_FALSE(obj.IsLinkMe());

    // A new object builds nothing and empties the elements' materials.
    obj.m_elem.mats.Move(new BMaterial("old", V3(1, 0, 0)), 1);
    obj.AllocGeom();
    EXPECT_TRUE(obj.IsEmpty());
    EXPECT_EQ(obj.m_elem.mats.Count(), 0);
}

TEST(KaldoObj, OneTriangleStoredFormReadsBackEqual)
{
    KaldoObj obj;
    SetKaldoCells(obj, KaldoTriangle());
    const std::vector<unsigned char> points = Bytes(*obj.PointsC());
    const std::vector<unsigned char> polys = Bytes(*obj.PolysC());
    const std::vector<unsigned char> maps = Bytes(*obj.UVMapsC());
    // The sizes add up from the fields. Points: a 4-byte count and 3 x 24 bytes make 76. Polygons:
    // 4 + 1 + 4 + 3 x 4 + 4 + 4 = 29. Maps: a 15-byte head, 3 x 16 bytes of coordinates, then 21
    // bytes of corner lists make 84.
    EXPECT_EQ(points.size(), 76u);
    EXPECT_EQ(polys.size(), 29u);
    EXPECT_EQ(maps.size(), 84u);
    // Little-endian: one polygon, its presence byte, three indices 0 1 2, then the material and
    // the second value, both -1.
    EXPECT_EQ(HexOf(polys), HexOf(HexBytes("01000000 01 03000000 00000000 01000000 02000000 ffffffff ffffffff")));
    // Count 1, present, name length 1, the name as the 16-bit unit 0x0031, three coordinates.
    EXPECT_EQ(HexOf(std::vector<unsigned char>(maps.begin(), maps.begin() + 15)),
              HexOf(HexBytes("01000000 01 01000000 3100 03000000")));
    // The corner lists start at byte 63, after the 15-byte head and three coordinate pairs of 16
    // bytes. They hold one list, its presence byte, the count 3 and the indices 0 1 2.
    EXPECT_EQ(HexOf(std::vector<unsigned char>(maps.begin() + 63, maps.end())),
              HexOf(HexBytes("01000000 01 03000000 00000000 01000000 02000000")));

    KaldoObj back;
    CopyThroughBytes(obj, back);
    for (int t = KaldoObj::kPoints; t <= KaldoObj::kMaterials; ++t)
        EXPECT_TRUE(*CellAt(back, t) == *CellAt(obj, t)) << t;
}

TEST(KaldoObj, MeshToCellsAndBackKeepsEverything)
{
    KaldoObj obj;
    KaldoMesh cube = KaldoUnitCube();
    // A material of -1 is a legal stored value meaning none. It has to come back as -1 while the
    // polygons around it keep 0 and 1.
    cube.polys[3].mat = -1;
    SetKaldoCells(obj, cube);
    obj.AllocGeom();
    // A mesh as the scene leaves it: host indices on its polygons and points.
    for (int p = 0; p < obj.m_polys.pols.Count(); ++p) obj.m_polys.pols[p]->elemI = 40 + p;
    // Numbers from 50 up can't be confused with the -1 a fresh mesh carries, so an index that
    // leaked through the cells would be seen.
    for (int i = 0; i < obj.m_polys.pnts.Count(); ++i) obj.m_polys.pnts.elemI[i] = 50 + i;
    // Taken after the host indices are set, so want.elems holds 40 to 45 here. It is overwritten
    // below, because those indices aren't part of the stored form.
    MeshText want = TextOf(obj);
    ASSERT_EQ(want.chains.size(), 6u);
    EXPECT_EQ(want.mats, (std::vector<int>{0, 1, 0, -1, 0, 1}));
    EXPECT_EQ(want.seconds, (std::vector<int>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(want.materials, (std::vector<std::string>{"Red", "Blue"}));

    // With the cells empty, whatever they hold after the refresh can only have come from the mesh.
    SetKaldoCells(obj, KaldoMesh());  // cells emptied, the mesh stays
    obj.RefreshTagsFromGeom();
    // An independent copy of the refreshed cell, kept to show further down that DefaultTags leaves
    // the polygons alone.
    std::unique_ptr<Cell> polys(obj.PolysC()->Clone());
    Rebuild(obj);
    // The rebuilt polygons carry no host index: the cells don't store it, so all six entries are
    // expected as -1 and everything else as it was.
    want.elems.assign(6, -1);
    EXPECT_EQ(TextOf(obj), want);
    for (int i = 0; i < obj.m_polys.pnts.Count(); ++i) EXPECT_EQ(obj.m_polys.pnts.elemI[i], -1) << i;

    // The defaults reach the panel only.
    obj.DefaultTags();
    EXPECT_TRUE(*obj.PolysC() == *polys);
    Rebuild(obj);
    EXPECT_EQ(TextOf(obj), want);
}

TEST(KaldoObj, EveryWriteAddsThePointsAnew)
{
    KaldoObj obj;
    SetKaldoCells(obj, KaldoUnitCube());
    obj.AllocGeom();
    // The cast is to a reference, so elements of another type throw and fail the test instead of
    // giving a null to read through.
    const QuadElem& host = dynamic_cast<const QuadElem&>(obj.m_elem);
    // Marks each point as if the host already had it. Write must not reuse these numbers:
    // afterwards they are all -1 again.
    for (int i = 0; i < obj.m_polys.pnts.Count(); ++i) obj.m_polys.pnts.elemI[i] = i;
    obj.Write();
    const int once = host.outPnts.m_count;
    EXPECT_GT(once, 0);
    for (int i = 0; i < obj.m_polys.pnts.Count(); ++i) EXPECT_EQ(obj.m_polys.pnts.elemI[i], -1) << i;
    obj.Write();
    // The output list isn't cleared between writes, so the second one appends a full set. With 8
    // points written once the count would be 16 now.
    EXPECT_EQ(host.outPnts.m_count, 2 * once);
}

TEST(KaldoObj, HostileStreamsAreRefused)
{
    KaldoObj obj;
    SetKaldoCells(obj, KaldoTriangle());
    const std::vector<unsigned char> polys = Bytes(*obj.PolysC());
    const std::vector<unsigned char> maps = Bytes(*obj.UVMapsC());
    // Keeps the first n bytes; n must not exceed the size.
    auto cut = [](const std::vector<unsigned char>& b, size_t n) {
        return std::vector<unsigned char>(b.begin(), b.begin() + long(n));
    };
    // Works on its own copy, so polys and maps stay intact for the next case. The patch overwrites
    // in place and never grows the buffer: it has to fit behind the offset.
    auto patch = [](std::vector<unsigned char> b, size_t at, const char* hex) {
        const std::vector<unsigned char> p = HexBytes(hex);
        std::copy(p.begin(), p.end(), b.begin() + long(at));
        return b;
    };
    // The offsets follow the stored layout. Polygons: count at 0, index count at 5. Maps: name
    // length at 5, coordinate count at 11 (4 + 1 + 4 + 2), corner-list count at 63. Counts are
    // little-endian, so e8030000 is 1000 and 00010000 is 256. With an index count of 4, 20 bytes
    // remain: the indices take 16, and the 4 left are too few for the two values after them.
    const struct {
        const char* what;
        int tag;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"points: a negative count", KaldoObj::kPoints, HexBytes("ffffffff")},
        {"points: three counted, two there", KaldoObj::kPoints, cut(Bytes(*obj.PointsC()), 4 + 24 + 24)},
        {"polygons: a negative count", KaldoObj::kPolys, patch(polys, 0, "ffffffff")},
        {"polygons: more than the bytes left", KaldoObj::kPolys, patch(polys, 0, "e8030000")},
        {"polygons: a negative index count", KaldoObj::kPolys, patch(polys, 5, "ffffffff")},
        {"polygons: an index count past the end", KaldoObj::kPolys, patch(polys, 5, "04000000")},
        {"polygons: ends inside the record", KaldoObj::kPolys, cut(polys, polys.size() - 1)},
        {"maps: a negative name length", KaldoObj::kUVMaps, patch(maps, 5, "ffffffff")},
        {"maps: a coordinate count past the end", KaldoObj::kUVMaps, patch(maps, 11, "00010000")},
        {"maps: a negative corner-list count", KaldoObj::kUVMaps, patch(maps, 63, "ffffffff")},
        {"maps: ends inside a corner list", KaldoObj::kUVMaps, cut(maps, maps.size() - 2)},
    };
    for (const auto& c : cases) {
        // A new object per case, so nothing an earlier refused import left behind can influence
        // the next one.
        KaldoObj fresh;
        EXPECT_FALSE(Read(*CellAt(fresh, c.tag), c.bytes)) << c.what;
    }
}

// The two triangles stored with one value that is not finite.
const struct NonFiniteValue {
    // The first entry has to stay an edit of the points cell, since the test below takes entry 0
    // to check that this cell's import refuses it.
    const char* what;
    void (*edit)(KaldoObj&);
} kNonFiniteValues[] = {
    {"a point NaN", [](KaldoObj& o) { o.PointsDirtSynap()->ValueM().m_array[1].y = NAN; }},
    {"a point -inf", [](KaldoObj& o) { o.PointsDirtSynap()->ValueM().m_array[2].z = -INFINITY; }},
    {"an unused point inf", [](KaldoObj& o) { o.PointsDirtSynap()->ValueM().Add(Vec3<double>(INFINITY, 0, 0), 4); }},
    {"a UV coordinate NaN", [](KaldoObj& o) { o.UVMapsDirtSynap()->m_cont[0]->m_coords.m_array[0].x = NAN; }},
};

TEST(KaldoObj, ValuesThatAreNotFiniteBuildNothing)
{
    // Cells set as a host sets them.
    for (const NonFiniteValue& c : kNonFiniteValues) {
        KaldoObj obj;
        SetKaldoCells(obj, TwoTriangles());
        c.edit(obj);
        // No stream is involved here, so AllocGeom has to find the value itself. Unlike a bad
        // index, it costs the whole mesh: points, polygons and maps stay empty even if only a UV
        // coordinate is bad or no polygon uses the point.
        obj.AllocGeom();
        EXPECT_EQ(obj.m_polys.pnts.Count(), 0) << c.what;
        EXPECT_EQ(obj.m_polys.pols.Count(), 0) << c.what;
        EXPECT_EQ(obj.m_polys.uvMaps.Count(), 0) << c.what;
    }
    // Stored, the points cell is refused by the stream already.
    KaldoObj stored;
    SetKaldoCells(stored, TwoTriangles());
    kNonFiniteValues[0].edit(stored);
    KaldoObj read;
    // Exporting the NaN succeeds, and Bytes expects that. The refusal comes from Import.
    EXPECT_FALSE(Read(*CellAt(read, KaldoObj::kPoints), Bytes(*CellAt(stored, KaldoObj::kPoints))));
}

TEST(KaldoObj, HostileRecordsStayInTheirSlots)
{
    for (const HostileRecord& c : kHostileRecords) {
        KaldoObj stored;
        SetKaldoCells(stored, TwoTriangles());
        c.edit(stored);
        KaldoObj obj;
        // The damaged cells have to pass export and import, which accept indices that are out of
        // range. Judging them against the other cells is left to AllocGeom.
        CopyThroughBytes(stored, obj);
        obj.AllocGeom();
        const MeshText t = TextOf(obj);
        // Corner counts per slot. For the row with two corners this gives 0 and 3: the polygon is
        // emptied, not kept as a two-point chain.
        std::vector<int> corners;
        for (const std::vector<int>& chain : t.chains) corners.push_back(int(chain.size()));
        EXPECT_EQ(corners, c.corners) << c.what;
        EXPECT_EQ(t.mats, c.mats) << c.what;
        EXPECT_EQ(t.seconds, c.seconds) << c.what;
        // An empty uv in the table means that no map is expected at all, which differs from one
        // map with empty lists.
        EXPECT_EQ(t.lists, c.uv.empty() ? std::vector<Lists>{} : std::vector<Lists>{c.uv}) << c.what;
        const char* why = "";
        // Beyond the expected values, the mesh with its emptied slots must still pass the general
        // consistency check.
        EXPECT_TRUE(CheckPolys(obj.m_polys, &why)) << c.what << ": " << why;
        obj.Write();  // the empty slots are skipped
    }
}

TEST(KaldoObj, FrameByHostAndWrap)
{
    const V3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1), o(0, 0, 0);
    const struct {
        ToolBranch branch;
        // The expected second and third axes of the host's frame. Under LightWave they are swapped
        // against the other two, with z second and y third.
        V3 j, k;
    } hosts[] = {{ToolBranch::LightWave, z, y}, {ToolBranch::Cinema4D, y, z}, {ToolBranch::Max, y, z}};
    for (const auto& h : hosts) {
        ObjectBench bench(h.branch);
        KaldoObj free;
        CSys<double> cs = CSys<double>::World();
        cs.origin = V3(5, 5, 5);
        // An object without a wrap returns false but still fills the frame. The origin set to (5,
        // 5, 5) has to come back as zero, with the axes of the current host.
        EXPECT_FALSE(free.CalcObjCSys(cs));
        EXPECT_EQ(cs.origin, o);
        EXPECT_EQ(cs.I, x);
        EXPECT_EQ(cs.J, h.j);
        EXPECT_EQ(cs.K, h.k);

        GObj* placed = bench.Make(KaldoObj::kShortKey);
        ASSERT_NE(placed, nullptr);
        CSys<double> node = CSys<double>::World();
        node.origin = V3(1, 2, 3);
        node.I = V3(0, 1, 0);
        node.J = V3(-1, 0, 0);
        placed->m_wrap->SetNodeCSys(node, false);
        // With a wrap the answer is true and the frame is the node's, compared exactly.
        EXPECT_TRUE(placed->CalcObjCSys(cs));
        EXPECT_EQ(cs, placed->m_wrap->NodeCSys());
        EXPECT_EQ(cs.origin, V3(1, 2, 3));
    }
}

TEST(KaldoObjEndToEnd, AUnitCubeMadeByKeyBuilds)
{
    for (ToolBranch branch : {ToolBranch::Cinema4D, ToolBranch::LightWave}) {
        ObjectBench bench(branch);
        // The cast passes a null from Make on as null, so the one check below covers both a failed
        // creation and an object of another type.
        KaldoObj* obj = dynamic_cast<KaldoObj*>(bench.Make(KaldoObj::kShortKey, "cube"));
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->m_wrap->m_kind, Wrap::kKindKaldoObj);
        SetKaldoCells(*obj, KaldoUnitCube());
        ASSERT_TRUE(bench.Build(*obj));
        const MeshFaces mesh = ObjectBench::Mesh(*obj);
        // Eight points for six faces: neighbouring faces share their corners, and the faces stay
        // quads instead of being split into triangles.
        EXPECT_EQ(mesh.points.size(), 8u);
        ASSERT_EQ(mesh.faces.size(), 6u);
        for (const std::vector<int>& f : mesh.faces) EXPECT_EQ(f.size(), 4u);
        // Checks both the object's own mesh and what was written to the host. Each has to be a
        // closed solid without holes through it and with volume 1.
        for (const MeshFaces& faces : {mesh, ObjectBench::Output(*obj)}) {
            const MeshReport r = CheckMesh(faces);
            EXPECT_TRUE(r.Solid()) << r.Text();
            EXPECT_EQ(r.genus, 0);
            EXPECT_NEAR(r.volume, 1.0, 1e-12);
        }
        EXPECT_EQ(TextOf(*obj).materials, (std::vector<std::string>{"Red", "Blue"}));
        EXPECT_EQ(TextOf(*obj).mats, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    }
}

// Writes KaldoObjFuzz's seeds when KALDO_FUZZ_CORPUS names the source tree (skipped otherwise):
// the four cells of the triangle, the cube, the two triangles as stored, with each bad item and
// with each value that is not finite, whole, cut in half, with a flipped bit and cut inside every cell; and the stored cube for the
// objects' stored-cell target.
class KaldoFuzzCorpus : public FuzzCorpusFixture<> {
protected:
    KaldoFuzzCorpus() : FuzzCorpusFixture("core/objects/fuzz/corpus/") {}
};

TEST_F(KaldoFuzzCorpus, Seeds)
{
    // Holds plain pointers. The objects are owned by the two locals and by the unique_ptrs in
    // hostile, so growing that vector moves the owners but not the objects.
    std::vector<std::pair<std::string, KaldoObj*>> seeds;
    KaldoObj triangle, cube;
    SetKaldoCells(triangle, KaldoTriangle());
    SetKaldoCells(cube, KaldoUnitCube());
    std::vector<std::unique_ptr<KaldoObj>> hostile;
    for (const HostileRecord& c : kHostileRecords) {
        hostile.push_back(std::make_unique<KaldoObj>());
        SetKaldoCells(*hostile.back(), TwoTriangles());
        c.edit(*hostile.back());
    }
    WriteWithDamage("ObjectCellsFuzz", "KaldoObj-cube", CellSeedOf(cube, 0), 9);
    seeds = {{"triangle", &triangle}, {"cube", &cube}};
    for (const NonFiniteValue& c : kNonFiniteValues) {
        hostile.push_back(std::make_unique<KaldoObj>());
        SetKaldoCells(*hostile.back(), TwoTriangles());
        c.edit(*hostile.back());
    }
    // Numbers run through both tables: 0 to 12 are the edited records, 13 to 16 the values that
    // are not finite. A record added to the first table shifts the names of the later seeds.
    for (size_t i = 0; i < hostile.size(); ++i)
        seeds.push_back({"two-triangles-" + std::to_string(i), hostile[i].get()});
    for (const auto& [name, obj] : seeds) {
        SeedBytes all;
        std::vector<size_t> ends;
        for (int t = KaldoObj::kPoints; t <= KaldoObj::kMaterials; ++t) {
            // The cells are joined in tag order with nothing between them, and ends notes where
            // each one stops in the joined bytes.
            const SeedBytes one = Bytes(*CellAt(*obj, t));
            all.insert(all.end(), one.begin(), one.end());
            ends.push_back(all.size());
        }
        WriteWithDamage("KaldoObjFuzz", name, all);
        // Cuts three bytes before each cell's end, so the data stops inside that cell with the
        // earlier ones whole. For the triangle the first three cells end at 76, 105 and 189,
        // giving cuts at 73, 102 and 186. The test for more than 3 keeps the subtraction from
        // wrapping around.
        for (size_t k = 0; k < ends.size(); ++k)
            if (ends[k] > 3)
                Write("KaldoObjFuzz", name + "-end" + std::to_string(k),
                      SeedBytes(all.begin(), all.begin() + long(ends[k] - 3)));
    }
}
