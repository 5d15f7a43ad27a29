// Reading the Modeler mesh into LwElements: the polygon-only selection, layers and their list,
// the read modes, the staleness check, legacy curves, curve sampling, UVs, surfaces, dimensions,
// and hostile host answers. The mesh is filled through the stand-in's builder.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/curves/Cur.h"
#include "core/foundation/Crc.h"
#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/mesh/Polys.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/tests/LwMeshHash.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"

namespace {
using P3 = LwMeshBuilder::P3;

// A host with its global function installed, and its builder.
class LwRead : public ::testing::Test {
protected:
    void SetUp() override { m_previous = SetGlobalFunc(&LwHost::Global); }
    void TearDown() override { SetGlobalFunc(m_previous); }

    // A read, then the validator.
    void Read(LwElements& e, int mode, std::uint32_t type, int layer)
    {
        e.AddLwMesh(mode, type, layer, host.BeginEdit());
        const char* why = "";
        EXPECT_TRUE(e.Check(&why)) << why;
    }
    LwPntID Id(int point) { return host.polygons.Point(point); }
    std::vector<int> Row(const LwElements& e, int p)
    {
        return std::vector<int>(e.elemPnts.Row(p), e.elemPnts.Row(p) + e.elemPnts.Count(p));
    }
    std::vector<int> Users(const LwElements& e, int i)
    {
        return std::vector<int>(e.pntElems.Row(i), e.pntElems.Row(i) + e.pntElems.Count(i));
    }

    LwHost host;
    LwMeshBuilder b{host.polygons};
    GlobalFunc m_previous = nullptr;
};
}  // namespace

TEST_F(LwRead, APolygonOnlySelectionFetchesTheMissingVerticesAfterTheScannedPoints)
{
    // Points 0 1 2 on the lower row, 3 4 5 on the upper; quads A (0 1 4 3) and B (1 2 5 4).
    const std::vector<LwPolygonHandle> q = b.Grid(2, 1);
    const LwPolygonHandle curve = b.Polygon(kLwTypeCURV, {1, 2});
    const LwPolygonHandle dim = b.Polygon(kLwTypeWDIM, {3, 5});
    const LwPolygonHandle twice = b.Polygon(kLwTypeFACE, {0, 1, 1, 4});
    b.SelectPoint(1);
    b.SelectPoint(3);
    for (LwPolygonHandle p : {q[0], curve, dim, twice}) b.SelectPolygon(p);

    LwElements e;
    Read(e, LwElements::kReadSelected, 0, kLwLayerPrimary);
    // The scanned points 1 and 3, then A's vertices 0 and 4, then the curve's 2 and the
    // dimension's 5, fetched in polygon order.
    ASSERT_EQ(e.PntCount(), 6);
    const int order[6] = {1, 3, 0, 4, 2, 5};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(e.InPntID(i), Id(order[i])) << i;
        EXPECT_EQ(e.inPnts[i].x, host.polygons.Point(order[i])->xyz[0]) << i;
    }
    ASSERT_EQ(e.PolCount(), 4);
    EXPECT_EQ(e.InPolID(0), q[0]);
    EXPECT_EQ(Row(e, 0), (std::vector<int>{2, 0, 3, 1}));
    EXPECT_EQ(Row(e, 1), (std::vector<int>{0, 4}));
    EXPECT_EQ(Row(e, 2), (std::vector<int>{1, 5}));
    EXPECT_EQ(Row(e, 3), (std::vector<int>{2, 0, 0, 3}));
    // Faces and dimensions only, each once: the curve (1) is in no list, the face using point 1
    // twice is listed once.
    EXPECT_EQ(Users(e, 0), (std::vector<int>{0, 3}));
    EXPECT_EQ(Users(e, 1), (std::vector<int>{0, 2}));
    EXPECT_EQ(Users(e, 2), (std::vector<int>{0, 3}));
    EXPECT_EQ(Users(e, 4), (std::vector<int>{}));
    EXPECT_EQ(Users(e, 5), (std::vector<int>{2}));
    EXPECT_TRUE(e.IsFace(0));
    EXPECT_TRUE(e.IsLWCurve(1));
    EXPECT_FALSE(e.IsFace(7));

    // The plain form with every point selected: the scan delivers them all, in mesh order.
    b.SelectAllPoints();
    Read(e, LwElements::kReadSelected, 0, kLwLayerPrimary);
    ASSERT_EQ(e.PntCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(e.InPntID(i), Id(i));
    EXPECT_EQ(Row(e, 0), (std::vector<int>{0, 1, 4, 3}));
    // The selection set of faces only.
    Read(e, LwElements::kReadSelected, kLwTypeFACE, kLwLayerPrimary);
    EXPECT_EQ(e.PolCount(), 2);
    EXPECT_EQ(e.InPolID(1), twice);
}

TEST_F(LwRead, LayerChoiceFourReadsTheListedLayersAndSurvivesBadLists)
{
    // One triangle on each of the layers 1, 2, 3 and 300.
    for (int layer : {1, 2, 3, 300})
        b.OnLayer(layer).PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {0, 1, double(layer)}});
    host.polygons.foreground = {1, 3};
    LwElements e;
    Read(e, LwElements::kReadAll, 0, kLwLayerAll);
    ASSERT_EQ(e.PntCount(), 6);
    ASSERT_EQ(e.PolCount(), 2);
    EXPECT_EQ(e.inPnts[2].z, 1.0);
    EXPECT_EQ(e.inPnts[5].z, 3.0);
    EXPECT_TRUE(e.IsLayerRead(0));
    EXPECT_FALSE(e.IsLayerRead(1));
    EXPECT_FALSE(e.IsLayerRead(299));  // beyond the table: not selected
    EXPECT_FALSE(e.IsLayerRead(-1));

    struct Case {
        const char* text;
        int polygons;
    } cases[] = {{"1 3", 2}, {"0", 0},      {"-4", 0},          {"99999999999", 0}, {"1 x 3", 2},        {"300", 1},
                 {"", 0},    {"3abc 2", 1}, {"65537 65536", 0}, {"  2\t", 1},       {"1 2 3 300 300", 4}};
    host.layerListScripted = true;
    for (const Case& c : cases) {
        host.layerListText = c.text;
        Read(e, LwElements::kReadAll, 0, kLwLayerAll);
        EXPECT_EQ(e.PolCount(), c.polygons) << '"' << c.text << '"';
        EXPECT_EQ(e.PntCount(), 3 * c.polygons) << '"' << c.text << '"';
    }
    // The primary layer alone.
    host.polygons.primaryLayer = 300;
    Read(e, LwElements::kReadAll, 0, kLwLayerPrimary);
    EXPECT_EQ(e.PolCount(), 1);
    EXPECT_EQ(e.inPnts[2].z, 300.0);
    // Without the state query, layer choice four reads nothing.
    host.Withdraw(kLwStateQueryName);
    Read(e, LwElements::kReadAll, 0, kLwLayerAll);
    EXPECT_EQ(e.PntCount(), 0);
    EXPECT_TRUE(e.CheckDirty());
}

// A layer table handed to the read takes the place of the state query's list, also for CheckDirty.
TEST_F(LwRead, AGivenLayerTableReplacesTheStateQuerysList)
{
    for (int layer : {1, 2, 3}) b.OnLayer(layer).PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {0, 1, double(layer)}});
    host.layerListScripted = true;
    host.layerListText = "1";
    DynamicArray<bool> table;
    table.ReAlloc(3);
    table.m_array[0] = table.m_array[2] = true;
    table.m_array[1] = false;
    LwElements e;
    e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerAll, host.BeginEdit(), &table);
    const char* why = "";
    EXPECT_TRUE(e.Check(&why)) << why;
    ASSERT_EQ(e.PolCount(), 2);
    EXPECT_EQ(e.inPnts[5].z, 3.0);
    EXPECT_FALSE(e.CheckDirty());
    host.layerListText = "2";
    EXPECT_FALSE(e.CheckDirty()) << "the state query's list is not the read's";
    // Without a table the list holds again.
    Read(e, LwElements::kReadAll, 0, kLwLayerAll);
    EXPECT_EQ(e.PolCount(), 1);
    EXPECT_EQ(e.inPnts[2].z, 2.0);
}

TEST_F(LwRead, ModeThreeSkipsAnyFlagButTheTypedScanOnlyTheSelectedOne)
{
    const std::vector<LwPolygonHandle> q = b.Grid(3, 1);
    b.SelectPolygon(q[0]);
    host.polygons.SetPolygonFlags(q[1], 2);  // a flag other than the selection
    host.polygons.SetPointFlags(7, 2);
    b.SelectPoint(0);
    LwElements e;
    Read(e, LwElements::kReadUnselected, 0, kLwLayerPrimary);
    ASSERT_EQ(e.PolCount(), 1);
    EXPECT_EQ(e.InPolID(0), q[2]);
    // Points 0 and 7 are skipped by the scan; quad 2 (2 3 7 6) fetches 7 back.
    EXPECT_EQ(e.PntCount(), 7);
    EXPECT_EQ(e.InPntID(6), Id(7));
    Read(e, LwElements::kReadUnselected, kLwTypeFACE, kLwLayerPrimary);
    ASSERT_EQ(e.PolCount(), 2);
    EXPECT_EQ(e.InPolID(0), q[1]);
    EXPECT_EQ(e.InPolID(1), q[2]);
}

TEST_F(LwRead, CheckDirtySeesDeletionsAdditionsMovesAndReusedRecords)
{
    struct Case {
        const char* what;
        std::function<void(LwHost&, std::vector<LwPolygonHandle>&)> change;
        bool dirty;
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](LwHost&, std::vector<LwPolygonHandle>&) {}, false},
        {"one input polygon deleted",
         [](LwHost& h, std::vector<LwPolygonHandle>& q) { h.polygons.RemovePolygon(q[1]); }, true},
        {"a polygon added to the read layer",
         [](LwHost& h, std::vector<LwPolygonHandle>&) {
             h.polygons.AddPolygon(kLwTypeFACE, {0, 1, 2});
         },
         true},
        {"a polygon added to another layer",
         [](LwHost& h, std::vector<LwPolygonHandle>&) {
             h.polygons.SetPolygonLayer(h.polygons.AddPolygon(kLwTypeFACE, {0, 1, 2}), 2);
         },
         false},
        {"a point moved", [](LwHost& h, std::vector<LwPolygonHandle>&) { h.polygons.MovePoint(4, 1, 1, 0.5); }, true},
        {"a point to another layer, read again by its polygon",
         [](LwHost& h, std::vector<LwPolygonHandle>&) {
             h.polygons.SetPointLayer(0, 2);
             h.polygons.AddPoint(9, 9, 9);  // keeps the layer's point count
         },
         true},
        {"a polygon removed and a new one made at its address",
         [](LwHost& h, std::vector<LwPolygonHandle>& q) {
             h.polygons.RemovePolygon(q[0]);
             LwPolygonHandle again = h.polygons.AddPolygon(kLwTypeFACE, {0, 1, 5});
             EXPECT_EQ(again, q[0]);
         },
         true},
        {"a polygon's type changed at its address",
         [](LwHost& h, std::vector<LwPolygonHandle>& q) {
             h.polygons.RemovePolygon(q[0]);
             h.polygons.AddPolygon(kLwTypeCURV, {0, 1, 4, 3});
         },
         true},
    };
    for (const Case& c : cases) {
        LwHost h;
        LwMeshBuilder hb(h.polygons);
        std::vector<LwPolygonHandle> q = hb.Grid(2, 1);
        LwElements e;
        EXPECT_TRUE(e.CheckDirty()) << "nothing read";
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, h.BeginEdit());
        EXPECT_TRUE(e.Check());
        c.change(h, q);
        EXPECT_EQ(e.CheckDirty(), c.dirty) << c.what;
    }
}

TEST_F(LwRead, AFinishedEditsTableReadsNothingUntilTheNextIsBound)
{
    const std::vector<LwPolygonHandle> q = b.Grid(1, 1);
    b.SelectPolygon(q[0]);
    LwElements e;
    Read(e, LwElements::kReadAll, 0, kLwLayerPrimary);
    EXPECT_FALSE(e.CheckDirty());
    EXPECT_TRUE(e.IsElemSel(0));
    host.EndEdit();
    EXPECT_TRUE(e.CheckDirty());
    EXPECT_FALSE(e.IsElemSel(0));
    e.SetElemSelection(0, 0);
    Vec3<double> to(5, 5, 5);
    e.MovePnt(0, to);
    EXPECT_EQ(q[0]->flags, kLwFlagSelected);
    EXPECT_EQ(host.polygons.Point(0)->xyz[0], 0.0);
    // Bound to the next edit, the same snapshot is fresh again and the slots reach the host.
    e.Bind(host.BeginEdit());
    EXPECT_FALSE(e.CheckDirty());
    e.SetElemSelection(0, 0);
    EXPECT_FALSE(e.IsElemSel(0));
    e.MovePnt(2, to);
    EXPECT_EQ(host.polygons.Point(2)->xyz[0], 5.0);
    EXPECT_TRUE(e.CheckDirty());
    // A read through a finished table is empty.
    host.EndEdit();
    e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, host.Edit());
    EXPECT_EQ(e.PntCount(), 0);
    EXPECT_TRUE(e.Check());
}

TEST_F(LwRead, LegacyCurveSegmentsEndAtNegativeWeights)
{
    std::vector<P3> ps;
    for (int k = 0; k < 6; ++k) ps.push_back({double(k), double(k % 2), 0});
    const LwPolygonHandle pol = b.PolygonAt(kLwTypeWCUR, ps);
    LwVertexMap* weights = b.Map(kLwMapWGHT, "NURBS Weight", 1);
    const float stored[6] = {1, 1, -1, 1, 1, 1};
    for (int k = 0; k < 6; ++k) b.Value(weights, k, {stored[k]});
    b.PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    LwElements e;
    Read(e, LwElements::kReadAll, 0, kLwLayerPrimary);
    ASSERT_EQ(e.InPolID(0), pol);

    const auto acquire = [&](Points<double>& pnts, int i) {
        DynamicArray<int> map;
        map.ReAlloc(e.PntCount());
        for (int k = 0; k < map.m_count; ++k) map[k] = -1;
        return std::unique_ptr<Cur>(e.AcquireNCurlegacy(pnts, i, map));
    };
    Points<double> pnts, plainPnts, widePnts, facePnts;
    EXPECT_EQ(acquire(facePnts, 1), nullptr);  // a face
    std::unique_ptr<Cur> cur = acquire(pnts, 0);
    ASSERT_NE(cur, nullptr);
    EXPECT_EQ(cur->elemI, 0);
    ASSERT_EQ(cur->segs.Count(), 2);
    auto* s0 = static_cast<NurbsSegment<double>*>(cur->segs[0]);
    auto* s1 = static_cast<NurbsSegment<double>*>(cur->segs[1]);
    EXPECT_EQ(s0->Count(), 3);
    EXPECT_EQ(s1->Count(), 4);
    EXPECT_EQ(s0->Degree(), 2);
    EXPECT_EQ(s1->Degree(), 3);
    EXPECT_EQ((*s0)[2], (*s1)[0]);  // the third vertex is shared
    EXPECT_EQ(pnts.Count(), 6);
    EXPECT_EQ(pnts.pos[(*s1)[0]].x, 2.0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s0->pw[k].w, 1.0);

    // A stored 0 reads 0.0001; a vertex without a value keeps the one before, the first takes 1.
    weights->values.clear();
    b.Value(weights, 1, {0});
    b.Value(weights, 3, {2});
    e.Bind(host.BeginEdit());
    std::unique_ptr<Cur> plain = acquire(plainPnts, 0);
    ASSERT_EQ(plain->segs.Count(), 1);
    auto* s = static_cast<NurbsSegment<double>*>(plain->segs[0]);
    ASSERT_EQ(s->Count(), 6);
    const double expect[6] = {1, 0.0001, 0.0001, 2, 2, 2};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(s->pw[k].w, expect[k]) << k;
    // Without the map, or with one of an unreadable dimension, every weight is 1.
    weights->dim = 9;
    std::unique_ptr<Cur> wide = acquire(widePnts, 0);
    ASSERT_EQ(wide->segs.Count(), 1);
    EXPECT_EQ(static_cast<NurbsSegment<double>*>(wide->segs[0])->pw[1].w, 1.0);
}

TEST_F(LwRead, LightWaveCurvesAreSampledWithChordWeightedTangents)
{
    b.Curve({{0, 0, 0}, {1, 0, 0}});
    b.Curve({{1, 1, 1}});
    b.Curve({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    b.Curve({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    b.Curve({{2, 2, 2}, {2, 2, 2}, {2, 2, 2}});
    LwElements e;
    Read(e, LwElements::kReadAll, 0, kLwLayerPrimary);
    const auto sample = [&](int i, int steps) {
        VectorArray<Vec3<double>, double> out;
        e.CalculateLWCurvePoints(out, i, steps);
        return out;
    };
    for (int steps : {1, 4, 9}) {
        const VectorArray<Vec3<double>, double> two = sample(0, steps);
        ASSERT_EQ(two.Count(), 2);
        EXPECT_EQ(two[1].x, 1.0);
    }
    EXPECT_EQ(sample(1, 4).Count(), 0);
    const VectorArray<Vec3<double>, double> line = sample(2, 4);
    ASSERT_EQ(line.Count(), 13);
    for (int k = 0; k < 13; ++k) {
        EXPECT_NEAR(line[k].x, 0.25 * k, 1e-15) << k;
        EXPECT_EQ(line[k].y, 0.0);
    }
    const VectorArray<Vec3<double>, double> square = sample(3, 2);
    ASSERT_EQ(square.Count(), 7);
    EXPECT_NEAR(square[1].x, 0.6011271242968684, 1e-15);
    EXPECT_NEAR(square[1].y, -0.10112712429686843, 1e-15);
    EXPECT_EQ(square[1].z, 0.0);
    EXPECT_NEAR(square[3].x, 1.125, 1e-15);
    EXPECT_NEAR(square[3].y, 0.5, 1e-15);
    EXPECT_EQ(square[6].y, 1.0);
    const VectorArray<Vec3<double>, double> same = sample(4, 5);
    ASSERT_EQ(same.Count(), 11);
    for (int k = 0; k < same.Count(); ++k) {
        EXPECT_TRUE(std::isfinite(same[k].x) && std::isfinite(same[k].y) && std::isfinite(same[k].z)) << k;
        EXPECT_NEAR(same[k].x, 2.0, 1e-15);
    }
    EXPECT_EQ(sample(9, 4).Count(), 0);  // no such polygon
}

namespace {
// The polygons of the elements as a mesh, as the tools acquire them.
void Acquire(LwElements& e, Polys& mesh)
{
    DynamicArray<int> map;
    map.ReAlloc(e.PntCount());
    for (int k = 0; k < map.m_count; ++k) map[k] = -1;
    for (int j = 0; j < e.PolCount(); ++j)
        if (Pol* p = e.AcquirePolygon(mesh.pnts, j, map)) mesh.pols.Move(p, 4);
}
}  // namespace

TEST_F(LwRead, UvMapsTakePerPolygonValuesOverContinuousOnes)
{
    const std::vector<LwPolygonHandle> q = b.Grid(2, 1);
    LwVertexMap* uv = b.Map(kLwMapTXUV, "UV", 2);
    for (int k = 0; k < 6; ++k) b.Value(uv, k, {0.5f * float(k % 3), float(k / 3)});
    b.PolyValue(uv, 1, q[1], {0.75f, 0.25f});
    b.Map(kLwMapTXUV, "Empty", 2);
    for (int dim : {0, 5}) b.Value(b.Map(kLwMapTXUV, "Dim" + std::to_string(dim), dim), 0, {1, 2, 3, 4, 5});
    b.Value(b.Map(kLwMapWGHT, "Weight", 1), 0, {1});
    LwElements e;
    Read(e, LwElements::kReadAll, 0, kLwLayerPrimary);
    Polys mesh(e);
    Acquire(e, mesh);
    ASSERT_EQ(mesh.pols.Count(), 2);
    e.ReadUv(mesh);
    ASSERT_EQ(mesh.uvMaps.Count(), 1);
    const PolysUVMap* m = mesh.uvMaps[0];
    EXPECT_TRUE(m->IsName("UV"));
    EXPECT_TRUE(m->IsValid(mesh));
    // Quad A (0 1 4 3) has the continuous values; quad B (1 2 5 4) the override at point 1.
    const auto at = [&](int p, int k) { return m->uv[m->Chain(p)[k]]; };
    EXPECT_EQ(at(0, 1).x, 0.5);
    EXPECT_EQ(at(0, 1).y, 0.0);
    EXPECT_EQ(at(1, 0).x, 0.75);
    EXPECT_EQ(at(1, 0).y, 0.25);
    EXPECT_EQ(at(1, 1).x, 1.0);
    EXPECT_EQ(at(1, 2).y, 1.0);
    EXPECT_EQ(m->Chain(0)[2], m->Chain(1)[3]);  // point 4 shares its continuous value

    // No maps of the object, an empty mesh, no service: no maps.
    Polys empty(e);
    e.ReadUv(empty);
    EXPECT_EQ(empty.uvMaps.Count(), 0);
    host.Withdraw(kLwSceneObjectsName);
    e.ReadUv(mesh);
    EXPECT_EQ(mesh.uvMaps.Count(), 0);
    LwHost bare;
    LwMeshBuilder(bare.polygons).Grid(1, 1);
    LwElements f;
    f.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, bare.BeginEdit());
    Polys plain(f);
    Acquire(f, plain);
    f.ReadUv(plain);
    EXPECT_EQ(plain.uvMaps.Count(), 0);
}

TEST_F(LwRead, SurfacesBecomeMaterialsInFirstMetOrder)
{
    host.polygons.objectName = "Thing";
    const P3 tri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (const char* s : {"Red", "Plain", "Red", "Gone"})
        b.WithSurface(s).PolygonAt(kLwTypeFACE, {tri[0], tri[1], tri[2]});
    host.polygons.SetSurfaceColor("Red", 1, 0, 0);
    host.polygons.Surface("Gone")->listed = false;
    LwElements e;
    Read(e, LwElements::kReadAll, 0, kLwLayerPrimary);
    DynamicArray<int> matIs, groups;
    e.ReadMat(matIs, groups);
    ASSERT_EQ(e.mats.Count(), 3);
    EXPECT_STREQ(e.mats[0]->Text(), "Red");
    EXPECT_STREQ(e.mats[1]->Text(), "Plain");
    EXPECT_STREQ(e.mats[2]->Text(), "Gone");
    EXPECT_EQ(e.mats[0]->colour.x, 1.0);
    EXPECT_EQ(e.mats[0]->colour.y, 0.0);
    EXPECT_EQ(e.mats[1]->colour.x, LwPolygonMesh::kDefaultColor[0]);
    EXPECT_EQ(e.mats[2]->colour.x, -1.0);
    EXPECT_EQ(e.mats[2]->colour.z, -1.0);
    ASSERT_EQ(matIs.m_count, 4);
    const int expect[4] = {0, 1, 0, 2};
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(matIs[p], expect[p]);
        EXPECT_EQ(groups[p], -1);
        EXPECT_EQ(e.MatI(p), -1);
    }
    EXPECT_NE(dynamic_cast<CMaterial*>(e.mats[0]), nullptr);

    // AddMatRGBunique takes an existing surface's colour; an unknown name keeps the given one.
    LwElements f;
    f.Bind(host.BeginEdit());
    EXPECT_EQ(f.AddMatRGBunique(DynamicString<char>("Red"), Vec3<double>(0, 0, 1), 4), 0);
    EXPECT_EQ(f.mats[0]->colour.x, 1.0);
    EXPECT_EQ(f.AddMatRGBunique(DynamicString<char>("Blue"), Vec3<double>(0, 0, 1), 4), 1);
    EXPECT_EQ(f.mats[1]->colour.z, 1.0);
    EXPECT_EQ(f.AddMatRGBunique(DynamicString<char>("Red"), Vec3<double>(0, 1, 0), 4), 0);

    // Without the surface service every material is unknown-coloured.
    host.Withdraw(kLwSurfaceFuncsName);
    e.ReadMat(matIs, groups);
    ASSERT_EQ(e.mats.Count(), 3);
    EXPECT_EQ(e.mats[0]->colour.x, -1.0);
}

TEST_F(LwRead, DimensionsCountOnlySelectedTwoPointOnesAndAttachToTheirPolygons)
{
    const std::vector<LwPolygonHandle> q = b.Grid(2, 1);  // A (0 1 4 3), B (1 2 5 4)
    const LwPolygonHandle across = b.Polygon(kLwTypeWDIM, {0, 2});
    const LwPolygonHandle onA = b.Polygon(kLwTypeWDIM, {0, 1});
    const LwPolygonHandle untagged = b.Polygon(kLwTypeWDIM, {0, 3});
    const LwPolygonHandle three = b.Polygon(kLwTypeWDIM, {0, 1, 2});
    const LwPolygonHandle off = b.PolygonAt(kLwTypeWDIM, {{0, 0, 0}, {0, 0, 5}});
    for (LwPolygonHandle p : {across, onA, three}) b.SelectPolygon(p);
    host.polygons.SetTag(across, kLwTypeWVOL, "true");
    host.polygons.SetTag(untagged, kLwTypeWARE, "true");
    LwElements e;
    Read(e, LwElements::kReadAll, 0, kLwLayerPrimary);
    // 2 (across) + 1 (on A): the unselected off one and the three-point one are ignored.
    EXPECT_EQ(e.CalculateTotalDistance(), 3.0);
    (void)off;

    DynamicArray<int> both, justA, justB, none;
    both.Add(0, 2);
    both.Add(1, 2);
    justA.Add(0, 1);
    justB.Add(1, 1);
    EXPECT_TRUE(e.isDimensionAssignedOnPolygons(both, nullptr, kLwTypeWVOL));
    EXPECT_FALSE(e.isDimensionAssignedOnPolygons(justA, nullptr, kLwTypeWVOL));  // point 2 outside A
    EXPECT_FALSE(e.isDimensionAssignedOnPolygons(justB, nullptr, kLwTypeWVOL));  // starts at point 1
    EXPECT_FALSE(e.isDimensionAssignedOnPolygons(none, nullptr, kLwTypeWVOL));
    EXPECT_TRUE(e.isDimensionAssignedOnPolygons(justA, nullptr, kLwTypeWARE));
    EXPECT_FALSE(e.isDimensionAssignedOnPolygons(both, nullptr, kLwTagSLIB));
    DynamicArray<int> bad;
    bad.Add(99, 1);
    EXPECT_FALSE(e.isDimensionAssignedOnPolygons(bad, nullptr, kLwTypeWVOL));
    host.EndEdit();
    EXPECT_FALSE(e.isDimensionAssignedOnPolygons(both, nullptr, kLwTypeWVOL));
    EXPECT_EQ(e.CalculateTotalDistance(), 0.0);
}

TEST_F(LwRead, TheValidatorNamesBrokenSnapshots)
{
    b.Grid(2, 1);
    b.Polygon(kLwTypeCURV, {0, 5});
    struct Case {
        const char* what;
        std::function<void(LwElements&)> damage;
    };
    const std::vector<Case> cases = {
        {"a point index past the points", [](LwElements& e) { e.elemPnts.Row(0)[1] = 6; }},
        {"a polygon's point that is not its vertex", [](LwElements& e) { e.elemPnts.Row(0)[1] = 2; }},
        {"a curve in a point's list", [](LwElements& e) { e.pntElems.Add(0, 2); }},
        {"a polygon listed twice", [](LwElements& e) { e.pntElems.Add(1, 1); }},
        {"a point's list without a polygon using it", [](LwElements& e) { e.pntElems.Row(0)[0] = 1; }},
        {"one list short", [](LwElements& e) { e.pntElems.Reset(); }},
    };
    for (const Case& c : cases) {
        LwElements e;
        Read(e, LwElements::kReadAll, 0, kLwLayerPrimary);
        c.damage(e);
        const char* why = nullptr;
        EXPECT_FALSE(e.Check(&why)) << c.what;
        EXPECT_NE(why, nullptr) << c.what;
    }
}

using Fnv = LwBytesHash;

// Snapshots of seeded meshes (points on three layers, faces, dimensions and curves over shared and
// repeated vertices, random selections) read in every mode and layer choice hash to the value
// they had when the reading was first written: speed-ups of the reading keep its output.
TEST_F(LwRead, SnapshotsOfSeededMeshesHashAsBefore)
{
    Fnv hash;
    LwSeeded draws{12345};
    const auto next = [&draws](int n) { return draws.Below(n); };
    const std::uint32_t types[3] = {kLwTypeFACE, kLwTypeWDIM, kLwTypeCURV};
    for (int mesh = 0; mesh < 12; ++mesh) {
        LwHost h;
        LwPolygonMesh& m = h.polygons;
        m.foreground = {1, 3};
        const int np = 20 + next(400);
        for (int i = 0; i < np; ++i) {
            // One draw a statement: the order of arguments' evaluation is the compiler's.
            const double x = next(100) * 0.5;
            const double y = next(100) * 0.25;
            const double z = next(7);
            const int layer = 1 + next(3);
            m.AddPoint(x, y, z, layer);
            m.SetPointFlags(i, next(3) == 0 ? kLwFlagSelected : 0);
        }
        const int nq = 10 + next(600);
        for (int p = 0; p < nq; ++p) {
            std::vector<int> verts;
            for (int k = 0, n = 1 + next(6); k < n; ++k) verts.push_back(next(np));
            const std::uint32_t type = types[next(3)];
            LwPolygonHandle pol = m.AddPolygon(type, verts);
            m.SetPolygonLayer(pol, 1 + next(3));
            m.SetPolygonFlags(pol, next(2) ? kLwFlagSelected : 0);
        }
        for (int mode : {LwElements::kReadAll, LwElements::kReadSelected, LwElements::kReadUnselected})
            for (std::uint32_t type : {0u, kLwTypeFACE})
                for (int layer : {kLwLayerPrimary, kLwLayerAll}) {
                    LwElements e;
                    e.AddLwMesh(mode, type, layer, h.BeginEdit());
                    ASSERT_TRUE(e.Check());
                    hash.Add(e.PntCount());
                    hash.Add(e.PolCount());
                    for (int i = 0; i < e.PntCount(); ++i) {
                        hash.Add(static_cast<const LwCorePoint*>(e.InPntID(i))->index);
                        hash.Add(e.inPnts[i]);
                        hash.Add(e.pntElems.Count(i));
                        for (int k = 0; k < e.pntElems.Count(i); ++k) hash.Add(e.pntElems.Row(i)[k]);
                    }
                    for (int p = 0; p < e.PolCount(); ++p) {
                        hash.Add(e.InPolType(p));
                        hash.Add(e.elemPnts.Count(p));
                        for (int k = 0; k < e.elemPnts.Count(p); ++k) hash.Add(e.elemPnts.Row(p)[k]);
                    }
                }
    }
    EXPECT_EQ(hash.h, 11337952223862939672ull);
}

// A read without the point-to-polygon lists holds the same points, ids and rows as a full read,
// one empty list per point, and passes the validator; the next read with the lists fills them.
TEST_F(LwRead, AReadWithoutPointListsKeepsEverythingElse)
{
    const std::vector<LwPolygonHandle> q = b.Grid(3, 2);
    b.Polygon(kLwTypeWDIM, {0, 5});
    b.Polygon(kLwTypeCURV, {1, 2, 6});
    b.SelectPolygon(q[1]);
    b.SelectPolygon(q[4]);
    for (int mode : {LwElements::kReadAll, LwElements::kReadSelected})
        for (std::uint32_t type : {0u, kLwTypeFACE}) {
            LwElements full, bare;
            Read(full, mode, type, kLwLayerPrimary);
            bare.SetPointPolygonLists(false);
            Read(bare, mode, type, kLwLayerPrimary);
            ASSERT_GT(full.PolCount(), 0);
            ASSERT_EQ(bare.PntCount(), full.PntCount());
            ASSERT_EQ(bare.PolCount(), full.PolCount());
            EXPECT_GT(full.pntElems.PoolCount(), 0);
            EXPECT_EQ(bare.pntElems.Rows(), bare.PntCount());
            for (int i = 0; i < bare.PntCount(); ++i) {
                EXPECT_EQ(bare.InPntID(i), full.InPntID(i));
                EXPECT_EQ(bare.pntElems.Count(i), 0);
            }
            for (int p = 0; p < bare.PolCount(); ++p) {
                EXPECT_EQ(bare.InPolID(p), full.InPolID(p));
                EXPECT_EQ(Row(bare, p), Row(full, p));
            }
            EXPECT_FALSE(bare.CheckDirty());
            bare.SetPointPolygonLists(true);
            Read(bare, mode, type, kLwLayerPrimary);
            for (int i = 0; i < bare.PntCount(); ++i) EXPECT_EQ(Users(bare, i), Users(full, i));
        }
}

// With sketch colours off every element answers -1 and the read is otherwise the same; on again,
// the tag's colour comes back.
TEST_F(LwRead, SketchColoursOffAnswerNoColour)
{
    const std::vector<LwPolygonHandle> q = b.Grid(2, 1);
    ASSERT_NE(sketchCOLOR[3], nullptr);
    q[1]->tags[kLwTagCOLR] = sketchCOLOR[3];
    LwElements e;
    Read(e, LwElements::kReadAll, kLwTypeFACE, kLwLayerPrimary);
    ASSERT_EQ(e.PolCount(), 2);
    const int tagged = e.InPolID(0) == q[1] ? 0 : 1;
    EXPECT_EQ(e.SketchColor(tagged), 3);
    EXPECT_EQ(e.SketchColor(1 - tagged), -1);
    e.SetSketchColours(false);
    EXPECT_EQ(e.SketchColor(tagged), -1);
    EXPECT_FALSE(e.CheckDirty());
    e.SetSketchColours(true);
    EXPECT_EQ(e.SketchColor(tagged), 3);
}

// The counts a read keeps come from its scans; they match the host's counts in every mode, type
// and layer choice, so a fresh snapshot walked again is not dirty. A selection that changes the
// selected count, or a host whose counts disagree with its scans, makes it dirty.
TEST_F(LwRead, CountsTakenFromTheScansMatchTheHosts)
{
    LwPolygonMesh& m = host.polygons;
    m.foreground = {1, 2};
    const std::vector<LwPolygonHandle> q = b.Grid(3, 2);
    m.SetPolygonLayer(q[2], 2);
    m.SetPolygonLayer(q[5], 3);
    m.SetPointLayer(11, 2);
    b.Polygon(kLwTypeCURV, {0, 1, 2});
    for (LwPolygonHandle p : {q[0], q[2], q[5]}) b.SelectPolygon(p);
    m.SetPointFlags(0, kLwFlagSelected);
    m.SetPointFlags(11, kLwFlagSelected);
    for (int mode : {LwElements::kReadAll, LwElements::kReadSelected, LwElements::kReadUnselected})
        for (std::uint32_t type : {0u, kLwTypeFACE, kLwTypeWDIM})
            for (int layer : {kLwLayerPrimary, kLwLayerAll}) {
                LwElements e;
                Read(e, mode, type, layer);
                LwElements::ForgetCurrentSnapshots();
                EXPECT_FALSE(e.CheckDirty()) << mode << " " << type << " " << layer;
            }
    LwElements e;
    Read(e, LwElements::kReadSelected, kLwTypeFACE, kLwLayerPrimary);
    b.SelectPolygon(q[1]);
    LwElements::ForgetCurrentSnapshots();
    EXPECT_TRUE(e.CheckDirty()) << "one more polygon selected";
    Read(e, LwElements::kReadSelected, kLwTypeFACE, kLwLayerPrimary);
    m.countSkew = 1;
    LwElements::ForgetCurrentSnapshots();
    EXPECT_TRUE(e.CheckDirty()) << "the host's counts disagree with its scans";
    m.countSkew = 0;
}

// The dimensions a read's polygon scan meets on its layers are counted whatever the read keeps:
// selected or not, in every mode and type; those on a layer the read leaves out are not.
TEST_F(LwRead, DimensionsMetOnTheReadsLayersAreCountedWhateverItKeeps)
{
    LwPolygonMesh& m = host.polygons;
    m.foreground = {1, 2};
    const std::vector<LwPolygonHandle> q = b.Grid(2, 1);
    b.SelectPolygon(q[0]);
    const LwPolygonHandle selected = b.Polygon(kLwTypeWDIM, {0, 1});
    b.SelectPolygon(selected);
    b.Polygon(kLwTypeWDIM, {1, 2});
    m.SetPolygonLayer(b.Polygon(kLwTypeWDIM, {3, 4}), 2);
    m.SetPolygonLayer(b.Polygon(kLwTypeWDIM, {4, 5}), 3);
    struct Case {
        int layer, dimensions;
    } cases[] = {{kLwLayerPrimary, 2}, {kLwLayerAll, 3}};
    for (const Case& c : cases)
        for (int mode : {LwElements::kReadAll, LwElements::kReadSelected, LwElements::kReadUnselected})
            for (std::uint32_t type : {0u, kLwTypeFACE, kLwTypeWDIM}) {
                LwElements e;
                Read(e, mode, type, c.layer);
                EXPECT_EQ(e.DimensionsScanned(), c.dimensions) << mode << " " << type << " " << c.layer;
            }
    // A read again counts afresh.
    LwElements e;
    Read(e, LwElements::kReadSelected, 0, kLwLayerPrimary);
    m.primaryLayer = 3;
    Read(e, LwElements::kReadSelected, 0, kLwLayerPrimary);
    EXPECT_EQ(e.DimensionsScanned(), 1);
}
