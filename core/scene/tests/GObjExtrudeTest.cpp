// The geometry object's extrusions: solids and walls written into the object, the extrude tool's
// build through the elements, and the per-axis rescaling with fixed intervals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/scene/GObj.h"
#include "testing/host/TestSysIO.h"

namespace {

using V3 = Vec3<double>;
using Pos = VectorArray<V3, double>;

// Counts what the core writes.
class WritingElements : public FakeElements {
public:
    std::vector<int> polyWrites;    // polygons per call
    std::vector<int> surfWrites;    // surfaces per call
    std::vector<std::string> maps;  // per call and map: "name:mapped corners"

    // Records the size of the write, then one entry per UV map. The sizes of successive calls show
    // what was written and in which order.
    void WritePolys(Container<Pol>& pols, const MeshUVMaps& uv, const DynamicArray<int>*) override
    {
        // An empty container is recorded as 0, so a call that writes nothing differs from no call
        // at all.
        polyWrites.push_back(pols.Count());
        for (int m = 0; m < uv.Count(); ++m) {
            int mapped = 0;
            for (int p = 0; p < pols.Count(); ++p) {
                const UVChainC c = uv[m]->Chain(p);
                // The test of c comes first, so a polygon without a chain in this map adds
                // nothing. A negative entry counts as an unmapped corner.
                for (int k = 0; c && k < c.m_count; ++k) mapped += c[k] >= 0;
            }
            maps.push_back(std::string(uv[m]->name.Text()) + ":" + std::to_string(mapped));
        }
    }
    void DrawSurfaces(Container<Surf>& surfs, Points<double>&) override { surfWrites.push_back(surfs.Count()); }
};

Pos Pts(std::initializer_list<V3> v)
{
    Pos p;
    for (const V3& q : v) p.Add(q, 4);
    return p;
}

CSys<double> Frame(const V3& i, const V3& j, const V3& k)
{
    CSys<double> cs;
    cs.I = i;
    cs.J = j;
    cs.K = k;
    cs.origin = V3(0, 0, 0);
    return cs;
}

}  // namespace

TEST(GObjExtrude, ExtrudeUVAndCurveWallsGoIntoTheObject)
{
    FakeElements host;
    GObj o(host);
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}) o.m_polys.pnts.AddPoint(p, 4);
    DynamicArray<int> chain;
    for (int k = 0; k < 4; ++k) chain.Add(k, 4);
    o.m_polys.AddPol(chain, 1);
    // The vector has length 1, so a distance of 1.5 is refused and the square stays the single
    // polygon.
    o.ExtrudeUV(nullptr, V3(0, 0, 1), 0, 1.5, nullptr);  // longer than the vector: nothing
    EXPECT_EQ(o.m_polys.pols.Count(), 1);
    // The full length of 1 is still accepted. The square has four edges, so 1 polygon becomes 6:
    // four walls and one cap come on top of the source.
    o.ExtrudeUV(nullptr, V3(0, 0, 1), 0, 1.0, nullptr);
    EXPECT_EQ(o.m_polys.pols.Count(), 6);

    Curs curs;
    // A negative result means that no curve was added, and the counts below would then mean
    // nothing.
    ASSERT_GE(curs.AddPolyLine(Pts({V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)}), true, 2, 1), 0);
    GObj w(host);
    // The closed triangle gives three walls and two caps as polygons; the open form below gives
    // the three walls alone, as surfaces.
    w.extrudeCurs_Polys(curs, 0.01, V3(0, 0, 1));
    EXPECT_EQ(w.m_polys.pols.Count(), 3 + 2);
    GObj n(host);
    n.ExtrudeOpenCurs_Nurbs(curs, V3(0, 0, 1));
    EXPECT_EQ(n.m_polys.surfs.Count(), 3);
}

// Runs the same object through both output types and compares the sizes of the host's write calls
// in their order, zeros included.
TEST(GObjExtrude, ExtrudeWritesWallsAndSolids)
{
    struct Case {
        GObj::e_PolysType type;
        std::vector<int> polys, surfs;
    };
    // The open curve has 2 segments, so 2 walls. The square gives 4 walls + 2 caps = 6, the
    // triangle 3 + 2 = 5. With NURBS output the curves' pieces move to the surface list, while the
    // triangle's solid is still written as 5 polygons.
    const Case cases[] = {
        // Open walls, the square's solid, the object's own triangle's solid.
        {GObj::POLYS_TYPE_POLYS, {2, 6, 5}, {0, 0}},
        {GObj::POLYS_TYPE_NURBS, {0, 5}, {2, 6, 0}},
    };
    for (const Case& c : cases) {
        WritingElements host;
        GObj o(host);
        ASSERT_GE(o.m_curs.AddPolyLine(Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}), true, 1, 4), 0);
        ASSERT_GE(o.m_curs.AddPolyLine(Pts({V3(5, 0, 0), V3(6, 0, 0), V3(6, 1, 0)}), false, 1, 4), 0);
        // Groups are built from the curves present at this moment, so both curves have to be added
        // before.
        o.m_groups.Alloc(static_cast<e_PAxis>(2), 1e-9);
        for (const V3& p : {V3(9, 0, 0), V3(10, 0, 0), V3(9, 1, 0)}) o.m_polys.pnts.AddPoint(p, 4);
        DynamicArray<int> tri;
        for (int k = 0; k < 3; ++k) tri.Add(k, 4);
        o.m_polys.AddPol(tri, 1);
        st_UV_OPTIONS uv;
        o.Extrude(c.type, V3(0, 0, 1), 0.01, 0, 0.5, 0, "Extrude", uv);
        EXPECT_EQ(host.polyWrites, c.polys) << c.type;
        EXPECT_EQ(host.surfWrites, c.surfs) << c.type;
        EXPECT_EQ(o.m_polys.pols.Count(), 1) << c.type;  // the source stays as it was
    }
    WritingElements host;
    GObj o(host);
    st_UV_OPTIONS uv;
    // The distance 2 exceeds the vector's length of 1. No polygon write may happen, not even one
    // of size 0.
    o.Extrude(GObj::POLYS_TYPE_POLYS, V3(0, 0, 1), 0.01, 0, 2, 0, "Extrude", uv);
    EXPECT_TRUE(host.polyWrites.empty());
}

TEST(GObjExtrude, MakeUvMapGivesTheWallsTheNamedMapMadeWhenMissing)
{
    // A closed square curve and a triangle of the object's own, neither with a UV map.
    struct Case {
        int active;
        const char* name;
        std::vector<std::string> maps;  // the square's solid, then the triangle's
    };
    // With Active 0 no map is written. Otherwise the walls alone are mapped: the square has 4
    // walls of 4 corners = 16 and the triangle 3 of 4 = 12, while the caps' corners stay out of
    // the count. A null name gives a map called 1.
    const Case cases[] = {
        {0, "Grain", {}},
        {1, "Grain", {"Grain:16", "Grain:12"}},
        {1, nullptr, {"1:16", "1:12"}},
        {1, "", {"1:16", "1:12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "null");
        WritingElements host;
        GObj o(host);
        ASSERT_GE(o.m_curs.AddPolyLine(Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}), true, 1, 4), 0);
        o.m_groups.Alloc(static_cast<e_PAxis>(2), 1e-9);
        for (const V3& p : {V3(9, 0, 0), V3(10, 0, 0), V3(9, 1, 0)}) o.m_polys.pnts.AddPoint(p, 4);
        DynamicArray<int> tri;
        for (int k = 0; k < 3; ++k) tri.Add(k, 4);
        o.m_polys.AddPol(tri, 1);
        st_UV_OPTIONS uv;
        uv.Active = c.active;
        o.Extrude(GObj::POLYS_TYPE_POLYS, V3(0, 0, 1), 0.01, 0, 0.5, 0, c.name, uv);
        // The leading 0 is the write of open walls, of which there are none here. It carries no
        // map, or an extra entry with 0 corners would show in the list below.
        EXPECT_EQ(host.polyWrites, (std::vector<int>{0, 6, 5}));
        EXPECT_EQ(host.maps, c.maps);
    }
    // A mesh that has the map keeps it as its only one; another map of its own is kept too.
    WritingElements host;
    GObj o(host);
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)}) o.m_polys.pnts.AddPoint(p, 4);
    DynamicArray<int> tri;
    for (int k = 0; k < 3; ++k) tri.Add(k, 4);
    o.m_polys.AddPol(tri, 1);
    // The map exists but is empty. The extrusion has to fill this one: a second map of the same
    // name would appear as another entry in the host's list.
    o.m_polys.uvMaps.AddEmptyMap("Wood", 1);
    st_UV_OPTIONS uv;
    uv.Active = 1;
    o.Extrude(GObj::POLYS_TYPE_POLYS, V3(0, 0, 1), 0.01, 0, 0.5, 0, "Wood", uv);
    EXPECT_EQ(host.maps, (std::vector<std::string>{"Wood:12"}));
}

TEST(GObjExtrude, DimIntervalsScaleFreeAndFixedParts)
{
    // The build is shared by all tests and is put back at the end. The checks between are EXPECTs,
    // which do not return on failure; an ASSERT could skip the reset.
    TheTestSysIO().hostBuild = SysIO::HostBuild_Cinema4D;
    struct Case {
        const char* name;
        std::vector<Range<double>> fixedX;
        Vec3<double> fixedScale;
        V3 axisI;
        double lo, hi;
        std::vector<std::pair<double, double>> map;  // x before, x after
    };
    // In the fixed middle, the range 0 to 10 has to become 10 * 2 = 20 long. The part 4 to 6 keeps
    // its length 2, so the free 8 share 18, a factor of 2.25: 4 goes to 9, 6 to 9 + 2 = 11, 10 to
    // 11 + 9 = 20. When the fixed interval covers the whole box, the axis length has no say: 3
    // goes to 3 * 2 = 6.
    const Case cases[] = {
        {"no fixed interval: the axis length", {}, V3(1, 1, 1), V3(3, 0, 0), 0, 2, {{0, 0}, {1, 3}, {2, 6}}},
        {"fully fixed: the fixed scale, 0 kept",
         {{-5, 5}},
         V3(2, 1, 1),
         V3(1, 0, 0),
         -1,
         3,
         {{0, 0}, {3, 6}, {-1, -2}}},
        {"a fixed middle", {{4, 6}}, V3(1, 1, 1), V3(2, 0, 0), 0, 10, {{0, 0}, {4, 9}, {6, 11}, {10, 20}, {2, 4.5}}},
        {"an interval outside is skipped", {{20, 30}}, V3(5, 1, 1), V3(2, 0, 0), 0, 1, {{0, 0}, {1, 2}}},
    };
    for (const Case& c : cases) {
        FakeElements host;
        GObj o(host);
        for (const auto& m : c.map) o.m_polys.pnts.AddPoint(V3(m.first, 0, 0), 4);
        // One curve point gets the last x of the map, to show that curves move with the polygons.
        o.m_curs.pnts.AddPoint(V3(c.map.back().first, 0, 0), 1);
        // One list per axis; Y and Z stay empty.
        DynamicArray<Range<double>> fixed[3];
        for (const Range<double>& r : c.fixedX) fixed[0].Add(r, 4);
        CSys<double> cs = Frame(c.axisI, V3(0, 1, 0), V3(0, 0, 1));
        BBox<double, false> box;
        box.min = V3(c.lo, 0, 0);
        box.max = V3(c.hi, 0, 0);
        box.set = true;
        Vec3<double> scale = c.fixedScale;
        o.TransfShape3D_DimIntervals(cs, scale, fixed, box);
        for (size_t k = 0; k < c.map.size(); ++k)
            EXPECT_NEAR(o.m_polys.pnts.pos[int(k)].x, c.map[k].second, 1e-12) << c.name << " point " << k;
        EXPECT_NEAR(o.m_curs.pnts.pos[0].x, c.map.back().second, 1e-12) << c.name;
        // The axis comes back with unit length, since its scale now sits in the points and must
        // not be applied again through the system.
        EXPECT_DOUBLE_EQ(cs.I.Length(), 1) << c.name;
    }
    TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave;
}

TEST(GObjExtrude, DimIntervalsEvaluate)
{
    DynamicArray<Range<double>> src, dst;
    // Neighbouring intervals touch in both lists, so the mapping has no jump: 2 is the end of the
    // first and the start of the second, and both lead to 14.
    src.Add(Range<double>{0, 2}, 2);
    src.Add(Range<double>{2, 4}, 2);
    dst.Add(Range<double>{10, 14}, 2);
    dst.Add(Range<double>{14, 15}, 2);
    EXPECT_DOUBLE_EQ(GObj::TransfShape3D_DimIntervals_Evaluate(src, dst, 1), 12);
    EXPECT_DOUBLE_EQ(GObj::TransfShape3D_DimIntervals_Evaluate(src, dst, 2), 14);  // the first interval wins
    // Linear within the interval: 3 is halfway from 2 to 4, so the result is halfway from 14 to
    // 15.
    EXPECT_DOUBLE_EQ(GObj::TransfShape3D_DimIntervals_Evaluate(src, dst, 3), 14.5);
    // A value outside all source intervals gives 0, not the nearest end.
    EXPECT_DOUBLE_EQ(GObj::TransfShape3D_DimIntervals_Evaluate(src, dst, 5), 0);
}
