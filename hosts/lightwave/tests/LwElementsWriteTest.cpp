// Writing a build's output through the mesh-edit table over the stand-in's mesh: points made once
// per build, the surfaces of faces and surfaces, UVs per polygon for the faces a build wrote,
// removal that keeps shared points, instances on points of their own, sketch colours, surface
// colours, the vertex maps of copies, and round trips of curves, surfaces and instances back
// through the decoders.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/curves/Cur.h"
#include "core/curves/NurbsSegment.h"
#include "core/foundation/Language.h"
#include "core/mesh/Pol.h"
#include "core/mesh/ShpInst.h"
#include "core/mesh/UVMap.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"

namespace {
using V3 = Vec3<double>;
using Maps = Elements::MeshUVMaps;
using Map = UVMap<Polys, Pol, double>;

std::uint64_t Bits(double x)
{
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

class LwWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = SetGlobalFunc(&LwHost::Global);
        host.currentSurface = "Current";
    }
    void TearDown() override { SetGlobalFunc(m_previous); }

    // Reads every polygon of the primary layer and opens the build.
    LwMeshEditOp* Read(int mode = LwElements::kReadAll)
    {
        LwMeshEditOp* op = host.BeginEdit();
        e.AddLwMesh(mode, 0, kLwLayerPrimary, op);
        e.BuildBegin(wrap);
        return op;
    }
    // A polygon over pool points, appended to pols.
    Pol* Add(std::vector<int> idx, int elem = -1, int mat = -1, int sketch = -1)
    {
        Pol* p = new Pol(pnts, idx.data(), int(idx.size()));
        p->SetElemSketchMat(elem, sketch, mat, -1);
        pols.Move(p, 8);
        return p;
    }
    const LwCorePolygon* Polygon(const void* id) const { return static_cast<const LwCorePolygon*>(id); }
    std::string SurfaceOf(const void* id) const
    {
        const LwCorePolygon* p = Polygon(id);
        return p && p->surface ? p->surface->name : "<none>";
    }
    std::string Tag(const void* id, std::uint32_t tag) const
    {
        const LwCorePolygon* p = Polygon(id);
        auto it = p->tags.find(tag);
        return it == p->tags.end() ? "<none>" : it->second;
    }
    int LivePoints() const { return int(host.polygons.LivePoints().size()); }

    LwHost host;
    LwMeshBuilder b{host.polygons};
    LwScene scene;
    LwWrap wrap{scene};
    LwElements e;
    Points<double> pnts;
    Container<Pol> pols;
    Maps maps;
    GlobalFunc m_previous = nullptr;
};
}  // namespace

TEST_F(LwWrite, FacesMakeEachPointOnceAndTakeTheirSurfaces)
{
    b.WithSurface("Brick").PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    Read();
    ASSERT_EQ(e.PntCount(), 3);
    e.AddMatRGB(DynamicString<char>("Wood"), V3(0.5, 0.25, 0), 4);
    // Pool points 0 and 1 are input points 0 and 1; 2 and 3 are new.
    pnts.AddPoint(V3(0, 0, 0), 0, 4);
    pnts.AddPoint(V3(1, 0, 0), 1, 4);
    pnts.AddPoint(V3(5, 0, 0), 4);
    pnts.AddPoint(V3(5, 5, 0), 4);
    Pol* current = Add({0, 1, 2}, -1, -1, 9);
    Pol* fromInput = Add({1, 2, 3}, 0, 0);
    Pol* fromMat = Add({0, 2, 3}, -1, 0, 13);
    Pol* pastMats = Add({0, 1, 3}, -1, 7);
    Pol* single = new Pol(pnts);
    single->chain.Add(2, 1);
    pols.Move(single, 8);
    e.WritePolys(pols, maps, nullptr);

    // Two new pool points, each one host point however many faces use it.
    EXPECT_EQ(e.OutPntCount(), 5);
    EXPECT_EQ(host.polygons.PointCount(), 5);
    EXPECT_EQ(pnts.elemI[2], 3);
    EXPECT_EQ(pnts.elemI[3], 4);
    ASSERT_EQ(e.OutPolCount(), 5);
    // Each face's element index is its output index; the one-point polygon is not written.
    EXPECT_EQ(current->elemI, 1);
    EXPECT_EQ(fromInput->elemI, 2);
    EXPECT_EQ(fromMat->elemI, 3);
    EXPECT_EQ(pastMats->elemI, 4);
    EXPECT_EQ(single->elemI, -1);
    const LwCorePolygon* face = Polygon(e.OutPolID(1));
    ASSERT_EQ(face->ids.size(), 3u);
    EXPECT_EQ(face->ids[0], e.InPntID(0));  // an input point keeps its id
    EXPECT_EQ(face->ids[1], e.InPntID(1));
    EXPECT_EQ(face->type, kLwTypeFACE);
    EXPECT_EQ(SurfaceOf(e.OutPolID(1)), "Current");
    EXPECT_EQ(SurfaceOf(e.OutPolID(2)), "Brick");
    EXPECT_EQ(SurfaceOf(e.OutPolID(3)), "Wood");
    EXPECT_EQ(SurfaceOf(e.OutPolID(4)), "Current");
    EXPECT_EQ(Tag(e.OutPolID(1), kLwTagCOLR), "Red");
    EXPECT_EQ(Tag(e.OutPolID(3), kLwTagCOLR), "<none>");  // 13 is no colour
    EXPECT_STREQ(get_active_surface_name(), "Current");
    host.EndEdit();
    EXPECT_EQ(host.polygons.Live().size(), 5u);
}

TEST_F(LwWrite, UvsArePerPolygonFloatsOfTheListedFacesThisBuildWrote)
{
    b.Grid(1, 1);
    LwMeshEditOp* op = Read();
    for (int k = 0; k < 4; ++k) pnts.AddPoint(e.inPnts[k], k, 4);
    Add({0, 1, 3, 2}, 0);
    Add({0, 1, 3, 2}, 0);
    Add({0, 1, 3, 2}, 0);
    Map* map = new Map(DynamicString<char>("Tex"), 0);
    for (int k = 0; k < 4; ++k) map->uv.Add(Vec2<double>(0.1 * (k + 1), 1.0 / 3.0), 4);
    DynamicArray<int> chain;
    for (int k = 0; k < 4; ++k) chain.Add(k, 4);
    for (int p = 0; p < 3; ++p) map->polUV.AddArray(chain, 4);
    maps.Move(map, 4);

    // Only the listed polygon gets faces and UVs: per polygon, as floats.
    DynamicArray<int> list;
    list.Add(1, 1);
    e.WritePolys(pols, maps, &list);
    ASSERT_EQ(e.OutPolCount(), 2);
    const LwVertexMap* tex = host.polygons.FindVertexMap(kLwMapTXUV, "Tex");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->dim, 2);
    EXPECT_TRUE(tex->values.empty());
    ASSERT_EQ(tex->polyValues.size(), 4u);
    for (const auto& [key, value] : tex->polyValues) {
        EXPECT_EQ(key.second, e.OutPolID(1));
        ASSERT_EQ(value.size(), 2u);
        EXPECT_EQ(value[1], float(1.0 / 3.0));
    }
    const LwCorePoint* p0 = static_cast<const LwCorePoint*>(e.InPntID(0));
    EXPECT_EQ(tex->polyValues.at({p0, Polygon(e.OutPolID(1))})[0], float(0.1));

    // The same polygon again writes nothing more.
    e.WritePolys(pols, maps, &list);
    EXPECT_EQ(e.OutPolCount(), 2);
    EXPECT_EQ(tex->polyValues.size(), 4u);

    // A face the host refuses gets no UVs, on itself or on its input polygon.
    host.polygons.refuseAddFaces = true;
    list.m_array[0] = 0;
    e.WritePolys(pols, maps, &list);
    EXPECT_EQ(pols[0]->elemI, 0);
    EXPECT_EQ(tex->polyValues.size(), 4u);
    host.polygons.refuseAddFaces = false;

    // Two copies of the quad both carry its values.
    list.m_array[0] = 2;
    list.Add(0, 1);
    e.WritePolys(pols, maps, &list);
    EXPECT_EQ(e.OutPolCount(), 4);
    EXPECT_EQ(tex->polyValues.size(), 12u);
    EXPECT_EQ(tex->polyValues.count({p0, Polygon(e.OutPolID(3))}), 1u);
    EXPECT_EQ(op, host.Edit());
}

TEST_F(LwWrite, EveryMapsUvsGoOnEachFaceWrittenWhateverTheOtherMapsHold)
{
    b.Grid(2, 1);
    Read();
    for (int k = 0; k < 6; ++k) pnts.AddPoint(e.inPnts[k], k, 6);
    Add({0, 1, 4, 3}, 0);
    Add({1, 2, 5, 4}, 1);
    // "A" holds one value per corner; "Empty" none; "B" values for the first polygon only, its
    // second chain pointing outside its values.
    Map* a = new Map(DynamicString<char>("A"), 0);
    Map* none = new Map(DynamicString<char>("Empty"), 0);
    Map* m = new Map(DynamicString<char>("B"), 0);
    DynamicArray<int> chain, outside;
    for (int k = 0; k < 4; ++k) {
        a->uv.Add(Vec2<double>(0.125 * k, 0.5), 4);
        m->uv.Add(Vec2<double>(0.75, 0.25 * k), 4);
        chain.Add(k, 4);
        outside.Add(9, 4);
    }
    for (int p = 0; p < 2; ++p) a->polUV.AddArray(chain, 4);
    m->polUV.AddArray(chain, 4);
    m->polUV.AddArray(outside, 4);
    maps.Move(a, 4);
    maps.Move(none, 4);
    maps.Move(m, 4);
    e.WritePolys(pols, maps, nullptr);
    ASSERT_EQ(e.OutPolCount(), 4);
    const LwVertexMap* ta = host.polygons.FindVertexMap(kLwMapTXUV, "A");
    const LwVertexMap* tb = host.polygons.FindVertexMap(kLwMapTXUV, "B");
    ASSERT_NE(ta, nullptr);
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(host.polygons.FindVertexMap(kLwMapTXUV, "Empty"), nullptr);
    ASSERT_EQ(ta->polyValues.size(), 8u);
    ASSERT_EQ(tb->polyValues.size(), 4u);
    for (int p = 0; p < 2; ++p)
        for (int c = 0; c < 4; ++c) {
            const auto* pt = static_cast<const LwCorePoint*>(e.OutPntID(pnts.elemI.m_array[pols[p]->chain.m_array[c]]));
            const auto key = std::make_pair(pt, Polygon(e.OutPolID(2 + p)));
            ASSERT_EQ(ta->polyValues.count(key), 1u);
            const auto& va = ta->polyValues.at(key);
            ASSERT_EQ(va.size(), 2u);
            EXPECT_EQ(va[0], float(0.125 * c));
            EXPECT_EQ(va[1], 0.5f);
            ASSERT_EQ(tb->polyValues.count(key), p == 0 ? 1u : 0u);
            if (p > 0) continue;
            const auto& vb = tb->polyValues.at(key);
            ASSERT_EQ(vb.size(), 2u);
            EXPECT_EQ(vb[0], 0.75f);
            EXPECT_EQ(vb[1], float(0.25 * c));
        }
}

TEST_F(LwWrite, RemovalKeepsThePointsOfPolygonsThatStay)
{
    // Two quads sharing an edge; only the first is read.
    const std::vector<LwPolygonHandle> quads = b.Grid(2, 1);
    b.SelectPolygon(quads[0]);
    Read(LwElements::kReadSelected);
    ASSERT_EQ(e.PolCount(), 1);
    e.Remove(-1);
    e.Remove(5);
    e.Remove(0);
    e.Remove(0);
    host.EndEdit();
    ASSERT_EQ(host.polygons.Live().size(), 1u);
    EXPECT_EQ(host.polygons.Live()[0], quads[1]);
    EXPECT_EQ(LivePoints(), 4);
    for (LwPntID id : quads[1]->ids) EXPECT_TRUE(host.polygons.IsPoint(id));

    // Nothing read: removal changes nothing.
    LwElements empty;
    empty.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, host.BeginEdit());
    empty.BuildBegin(wrap);
    empty.Remove(-1);
    empty.RemoveAll();
    host.EndEdit();
    EXPECT_EQ(host.polygons.Live().size(), 1u);
    EXPECT_EQ(LivePoints(), 4);

    // Every polygon read goes, then its points.
    e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, host.BeginEdit());
    e.BuildBegin(wrap);
    e.RemoveAll();
    host.EndEdit();
    EXPECT_EQ(host.polygons.Live().size(), 0u);
    EXPECT_EQ(LivePoints(), 0);
}

TEST_F(LwWrite, InstancesStandOnPointsOfTheirOwn)
{
    Read();
    VectorArray<V3, double> outline;
    outline.Add(V3(0, 0, 0), 2);
    outline.Add(V3(2, 0, 0), 2);
    CSys<double> cs = CSys<double>::World();
    cs.origin = V3(1, 2, 3);
    ShpInst inst(cs, V3(2, 0, 4), &outline, nullptr, LIB_3D, "Chairs", "chair");
    const LwPolID first = e.WriteShpInstPolygon(inst);
    const LwPolID second = e.WriteShpInstPolygon(inst);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    std::set<LwPntID> points(Polygon(first)->ids.begin(), Polygon(first)->ids.end());
    points.insert(Polygon(second)->ids.begin(), Polygon(second)->ids.end());
    EXPECT_EQ(points.size(), 12u);
    EXPECT_EQ(Polygon(first)->type, kLwTypeSHP3);
    EXPECT_EQ(SurfaceOf(first), "<none>");
    EXPECT_EQ(Tag(first, kLwTagSDIR), "Chairs");
    EXPECT_EQ(Tag(first, kLwTagPART), "chair");
    EXPECT_EQ(Tag(first, kLwTagSLIB), "2");
    EXPECT_EQ(Tag(first, kLwTagSCOR), "<none>");
    EXPECT_EQ(Tag(first, kLwTagSCOT), "<none>");
    EXPECT_EQ(e.OutPolCount(), 0);  // instances are not output polygons

    // A window carries its corner angles, a collision its type and value, in the C locale's "%lf".
    ShpInst window(cs, V3(1, 1, 1), nullptr, nullptr, LIB_WINDOW, "", "w");
    window.cornerAngles = Vec4<double>(0.5, -1, 0, 90);
    window.collType = ec_CollType(2);
    window.collFactor = 1.25;
    const LwPolID w = e.WriteShpInstPolygon(window);
    EXPECT_EQ(Tag(w, kLwTagSCOR), "0.500000 -1.000000 0.000000 90.000000");
    EXPECT_EQ(Tag(w, kLwTagSCOT), "2 1.250000");
    EXPECT_EQ(Tag(w, kLwTagSDIR), "");

    // A refused polygon leaves no tags and answers null.
    host.polygons.refuseAddPolys = true;
    const std::size_t before = host.polygons.Live().size();
    EXPECT_EQ(e.WriteShpInstPolygon(inst), nullptr);
    EXPECT_EQ(host.polygons.Live().size(), before);
    host.polygons.refuseAddPolys = false;

    // Sketch colours outside the 13 are none.
    e.drawSketchColor(first, 13);
    e.drawSketchColor(first, -1);
    EXPECT_EQ(Tag(first, kLwTagCOLR), "<none>");
    e.drawSketchColor(first, 0);
    EXPECT_EQ(Tag(first, kLwTagCOLR), "Black");
    e.drawSketchColor(first, 12);
    EXPECT_EQ(Tag(first, kLwTagCOLR), "White");
    host.EndEdit();

    // Read back: the size-0 axis comes back as size 1.
    e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, host.BeginEdit());
    ASSERT_EQ(e.PolCount(), 3);
    std::unique_ptr<ShpInst> back(e.acquireShpInst(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->size.x, 2.0);
    EXPECT_EQ(back->size.y, 1.0);
    EXPECT_EQ(back->size.z, 4.0);
    EXPECT_EQ(back->cs.origin.z, 3.0);
    EXPECT_EQ(back->pivots.m_count, 2);
    EXPECT_EQ(back->type, LIB_3D);
    EXPECT_STREQ(back->name.Text(), "chair");
    std::unique_ptr<ShpInst> win(e.acquireShpInst(2));
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->cornerAngles.w, 90.0);
    EXPECT_EQ(win->collType.Int(), 2);
    EXPECT_EQ(win->collFactor, 1.25);
}

TEST_F(LwWrite, WithoutATableNothingIsWritten)
{
    // No table bound: every writer answers null or 0 and the mesh stays empty.
    pnts.AddPoint(V3(0, 0, 0), 4);
    pnts.AddPoint(V3(1, 0, 0), 4);
    Add({0, 1});
    e.BuildBegin(wrap);
    e.WritePolys(pols, maps, nullptr);
    EXPECT_EQ(e.DrawPnt(pnts, 0), nullptr);
    ShpInst inst;
    EXPECT_EQ(e.WriteShpInstPolygon(inst), nullptr);
    e.RemoveAll();
    DynamicArray<Elements::HostPnt> none;
    EXPECT_EQ(e.DrawElem(0, none), nullptr);
    EXPECT_EQ(host.polygons.PointCount(), 0);
    EXPECT_EQ(pols[0]->elemI, -1);
    // An index outside the pool makes nothing; an output index past the output makes a new point.
    Read();
    EXPECT_EQ(e.DrawPnt(pnts, 2), nullptr);
    EXPECT_EQ(e.DrawPnt(pnts, -1), nullptr);
    pnts.elemI[0] = 40;
    EXPECT_NE(e.DrawPnt(pnts, 0), nullptr);
    EXPECT_EQ(pnts.elemI[0], 0);
    EXPECT_EQ(host.polygons.PointCount(), 1);
}

TEST_F(LwWrite, CopiesOfTheInputCarryItsVertexMapsAndElemCopiesItsPolygon)
{
    const LwPolygonHandle quad = b.PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    host.polygons.SetTag(quad, kLwTagCOLR, "Blue");
    b.Point({9, 9, 9});  // a point no polygon uses
    LwVertexMap* tex = b.Map(kLwMapTXUV, "Tex", 2);
    b.PolyValue(tex, 0, quad, {0.25f, 0.5f});
    b.Value(tex, 1, {1, 0});
    b.Value(tex, 4, {7, 7});
    b.Map(0x57454947, "Wide", 6);  // 'WEIG' of six values: not copied
    Read();

    // Maps with nothing read: at once.
    LwElements none;
    none.Bind(host.Edit());
    DynamicArray<Elements::HostPnt> noPnts;
    DynamicArray<Elements::HostPol> noPols;
    none.WriteOldPntMaps(noPnts, noPols);

    // Two copies of the five points; polygon copies for the first copy only.
    DynamicArray<Elements::HostPnt> copies;
    for (int k = 0; k < 10; ++k) copies.Add(e.DrawPnt(e.inPnts[k % 5] + V3(0, 0, 1 + k / 5)), 10);
    DynamicArray<Elements::HostPnt> row;
    for (int k = 0; k < 4; ++k) row.Add(copies[k], 4);
    DynamicArray<Elements::HostPol> copyPols;
    const LwPolID copy = e.DrawElem(0, row);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Polygon(copy)->type, kLwTypeFACE);
    EXPECT_EQ(Tag(copy, kLwTagCOLR), "Blue");  // the template's tags
    EXPECT_EQ(SurfaceOf(copy), "Default");
    copyPols.Add(copy, 1);
    e.WriteOldPntMaps(copies, copyPols);

    const auto point = [&](int k) { return static_cast<const LwCorePoint*>(copies[k]); };
    ASSERT_EQ(tex->polyValues.count({point(0), Polygon(copy)}), 1u);
    EXPECT_EQ(tex->polyValues.at({point(0), Polygon(copy)})[1], 0.5f);
    EXPECT_EQ(tex->values.count(point(0)), 0u);
    EXPECT_EQ(tex->values.at(point(1))[0], 1.0f);  // no value on the polygon: the continuous one
    EXPECT_EQ(tex->values.at(point(4))[0], 7.0f);  // used by no polygon
    EXPECT_EQ(tex->values.at(point(9))[0], 7.0f);
    // Copy 1 has no polygon copy: its per-polygon value goes nowhere.
    EXPECT_EQ(tex->values.count(point(5)), 0u);
    EXPECT_EQ(tex->values.at(point(6))[0], 1.0f);
    const LwVertexMap* wide = host.polygons.FindVertexMap(0x57454947, "Wide");
    EXPECT_TRUE(wide->values.empty());
}

TEST_F(LwWrite, MaterialsColourOnlySurfacesWithAColourOfTheirOwn)
{
    host.polygons.SetSurfaceColor("Own", 1, 1, 1);
    host.polygons.Surface("Shared")->ownColor = false;
    Read();
    e.AddMatRGB(DynamicString<char>("Own"), V3(0.25, 0.5, 0.75), 4);
    e.AddMatRGB(DynamicString<char>("Shared"), V3(0.1, 0.1, 0.1), 4);
    e.AddMatRGB(DynamicString<char>("Missing"), V3(0.1, 0.1, 0.1), 4);
    e.WriteMat(wrap);
    const LwSurface* own = host.polygons.FindSurface("Own");
    EXPECT_EQ(own->color[0], 0.25);
    EXPECT_EQ(own->color[2], 0.75);
    EXPECT_EQ(host.polygons.DefaultColor()[0], LwPolygonMesh::kDefaultColor[0]);
    EXPECT_FALSE(host.polygons.FindSurface("Shared")->ownColor);
    // A surface the object lacks is made, with the material's colour.
    const LwSurface* made = host.polygons.FindSurface("Missing");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->listed);
    EXPECT_EQ(made->color[0], 0.1);
    // Without the surface service: nothing.
    host.Withdraw(kLwSurfaceFuncsName);
    e.mats[0]->colour = V3(0, 0, 0);
    e.WriteMat(wrap);
    EXPECT_EQ(own->color[0], 0.25);
}

namespace {
// A segment over pool indices from first, of n points, degree p, with its own knots and weights.
NurbsSegment<double>* Segment(Points<double>& pnts, int first, int n, int p, const std::vector<double>& knots,
                              const std::vector<double>& weights)
{
    VectorArray<Vec4<double>, double> pw;
    DynamicArray<int> idx;
    for (int j = 0; j < n; ++j) {
        const V3 P = pnts.pos[first + j];
        const double w = weights[std::size_t(j)];
        pw.Add(Vec4<double>(P.x * w, P.y * w, P.z * w, w), n);
        idx.Add(first + j, n);
    }
    BKnot<double> k;
    k.degree = p;
    for (double t : knots) k.Add(t, int(knots.size()));
    return new NurbsSegment<double>(pw, k, &idx);
}

void ExpectSameSegment(const BaseSegment<double>& a, const BaseSegment<double>& b)
{
    ASSERT_EQ(a.Count(), b.Count());
    EXPECT_EQ(a.Degree(), b.Degree());
    BKnot<double> ka, kb;
    a.CalcKnot(ka);
    b.CalcKnot(kb);
    ASSERT_EQ(ka.Count(), kb.Count());
    for (int k = 0; k < ka.Count(); ++k) EXPECT_EQ(Bits(ka[k]), Bits(kb[k])) << k;
    for (int j = 0; j < a.Count(); ++j) {
        EXPECT_EQ(Bits(a.Weight(j)), Bits(b.Weight(j))) << j;
        Vec4<double> ha, hb;
        a.CalcPw(ha, j);
        b.CalcPw(hb, j);
        EXPECT_EQ(Bits(ha.x), Bits(hb.x));
        EXPECT_EQ(Bits(ha.z), Bits(hb.z));
    }
}
}  // namespace

TEST_F(LwWrite, CurvesSurfacesAndInstancesComeBackThroughTheDecoders)
{
    Read();
    // The curve: degrees 1, 2 and 3 sharing their joints; the cubic has 26 points, so its knot
    // text needs more than 255 characters.
    for (int k = 0; k < 29; ++k) pnts.AddPoint(V3(k, (k % 3) * 0.5, k * 0.1), 32);
    Cur* cur = new Cur(pnts, 5, -1);
    Container<Cur> curs;
    curs.Move(cur, 1);
    cur->MoveSegBB(Segment(pnts, 0, 2, 1, {0, 0, 1, 1}, {1, 0.5}), true, false, 3);
    cur->MoveSegBB(Segment(pnts, 1, 3, 2, {0, 0, 0, 1, 1, 1}, {0.5, 2, 0.75}), true, false, 3);
    std::vector<double> knots = {0, 0, 0, 0};
    for (int k = 1; k <= 22; ++k) knots.push_back(k / 23.0);
    knots.insert(knots.end(), {1, 1, 1, 1});
    std::vector<double> weights(26, 1.0);
    weights[0] = 0.75;
    weights[7] = 1.5;
    cur->MoveSegBB(Segment(pnts, 3, 26, 3, knots, weights), true, false, 3);
    e.WriteCurs(curs, pnts, "Nurbs Curve", nullptr);

    // The face of curves: an outline of four lines and a hole of three, each loop closed.
    Points<double>& sp = pnts;
    const int base = sp.Count();
    const V3 corners[7] = {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0), V3(1, 1, 0), V3(2, 1, 0), V3(1, 2, 0)};
    for (const V3& c : corners) sp.AddPoint(c, 8);
    Container<Surf> surfs;
    FSurf* face = new FSurf(sp);
    const int loops[2][2] = {{0, 4}, {4, 3}};
    for (const auto& l : loops) {
        NurbsCurve<double>* loop = face->AddEmptyCurM(2);
        for (int s = 0; s < l[1]; ++s) {
            const int a = base + l[0] + s, z = base + l[0] + (s + 1) % l[1];
            VectorArray<Vec4<double>, double> pw;
            pw.Add(Vec4<double>(sp.pos[a].x, sp.pos[a].y, sp.pos[a].z, 1), 2);
            pw.Add(Vec4<double>(sp.pos[z].x, sp.pos[z].y, sp.pos[z].z, 1), 2);
            DynamicArray<int> idx;
            idx.Add(a, 2);
            idx.Add(z, 2);
            BKnot<double> k;
            k.degree = 1;
            for (double t : {0.0, 0.0, 1.0, 1.0}) k.Add(t, 4);
            loop->MoveSegBB(new NurbsSegment<double>(pw, k, &idx), true, false, 4);
        }
    }
    face->sketch = 3;
    surfs.Move(face, 2);
    // The net: 4 x 3 points, quadratic both ways, weights other than 1.
    const int netBase = sp.Count();
    NSurf* net = new NSurf(sp);
    NurbsSurface<double>& s = *net->surface;
    ASSERT_TRUE(s.Pw.Alloc(4, 3));
    ASSERT_TRUE(s.pntIdx.Alloc(4, 3));
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 3; ++k) {
            const V3 P(r, k, 0.25 * r * k);
            const double w = 1.0 + 0.125 * ((r + k) % 3);
            s.pntIdx.rows[r][k] = sp.AddPoint(P, 12);
            s.Pw.rows[r][k] = Vec4<double>(P.x * w, P.y * w, P.z * w, w);
        }
    s.knotU.degree = 2;
    for (double t : {0.0, 0.0, 0.0, 0.5, 1.0, 1.0, 1.0}) s.knotU.Add(t, 8);
    s.knotV.degree = 2;
    for (double t : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}) s.knotV.Add(t, 8);
    net->RefreshPwBox();
    surfs.Move(net, 2);
    e.DrawSurfaces(surfs, sp);
    EXPECT_EQ(e.OutPolCount(), 0);

    // The host's polygons: a chained knot text, surfaces as the writers give them.
    ASSERT_EQ(host.polygons.Live().size(), 3u);
    const LwCorePolygon* c2 = host.polygons.Live()[0];
    EXPECT_EQ(c2->type, kLwTypeCUR2);
    EXPECT_EQ(c2->ids.size(), 31u);
    EXPECT_EQ(c2->tags.count(kLwTagNKNT), 0u);
    EXPECT_EQ(c2->tags.at(kLwChainNKNT).size(), 255u);
    EXPECT_EQ(c2->tags.count(kLwChainNKNT | 1), 1u);
    EXPECT_EQ(c2->ids[1], c2->ids[2]);  // the joint is one host point
    EXPECT_EQ(SurfaceOf(c2), "Nurbs Curve");
    EXPECT_EQ(Tag(c2, kLwTagCOLR), "Brown");
    EXPECT_EQ(SurfaceOf(host.polygons.Live()[1]), "Default");
    EXPECT_EQ(SurfaceOf(host.polygons.Live()[2]), "Default");
    EXPECT_EQ(Tag(host.polygons.Live()[1], kLwTagCOLR), "DkRed");
    // The points: 29 of the curve and 7 + 12 of the surfaces, each once.
    EXPECT_EQ(host.polygons.PointCount(), 48);
    host.EndEdit();

    LwElements back;
    back.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, host.BeginEdit());
    ASSERT_EQ(back.PolCount(), 3);
    Points<double> rp;
    DynamicArray<int> map;
    map.ReAlloc(back.PntCount());
    for (int k = 0; k < map.m_count; ++k) map[k] = -1;
    std::unique_ptr<Cur> rc(back.AcquireNCur2(rp, 0, map));
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->colour, 5);
    ASSERT_EQ(rc->segs.Count(), 3);
    for (int k = 0; k < 3; ++k) ExpectSameSegment(*rc->segs[k], *cur->segs[k]);

    std::unique_ptr<Surf> rf(back.AcquireSurf(rp, 1, map));
    ASSERT_NE(rf, nullptr);
    ASSERT_TRUE(rf->IsFSurf());
    const FSurf& f = static_cast<const FSurf&>(*rf);
    EXPECT_EQ(f.sketch, 3);
    ASSERT_EQ(f.loops.Count(), 2);
    for (int l = 0; l < 2; ++l) {
        ASSERT_EQ(f.loops[l]->segs.Count(), face->loops[l]->segs.Count());
        for (int k = 0; k < f.loops[l]->segs.Count(); ++k)
            ExpectSameSegment(*f.loops[l]->segs[k], *face->loops[l]->segs[k]);
    }

    std::unique_ptr<Surf> rn(back.AcquireSurf(rp, 2, map));
    ASSERT_NE(rn, nullptr);
    ASSERT_TRUE(rn->IsNSurf());
    const NurbsSurface<double>& n = *static_cast<const NSurf&>(*rn).surface;
    ASSERT_EQ(n.Pw.nRows, 4);
    ASSERT_EQ(n.Pw.nCols, 3);
    EXPECT_EQ(n.knotU.degree, 2);
    ASSERT_EQ(n.knotU.Count(), 7);
    EXPECT_EQ(Bits(n.knotU[3]), Bits(0.5));
    EXPECT_EQ(n.knotV.Count(), 6);
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(Bits(n.Pw.rows[r][k].w), Bits(s.Pw.rows[r][k].w));
            EXPECT_EQ(Bits(n.Pw.rows[r][k].z), Bits(s.Pw.rows[r][k].z));
        }
    EXPECT_EQ(netBase + 12, sp.Count());
}

#if defined(KALDO_ASSERTS)
TEST_F(LwWrite, AWriteThroughAFinishedEditFails)
{
    pnts.AddPoint(V3(0, 0, 0), 4);
    pnts.AddPoint(V3(1, 0, 0), 4);
    Add({0, 1});
    Read();
    host.EndEdit();
    // The table of the last read is stale: the sanitizer build stops at the write.
    EXPECT_DEATH(e.WritePolys(pols, maps, nullptr), "a write through the table of a finished edit");
    EXPECT_DEATH(e.RemoveAll(), "finished edit");
}
#endif
