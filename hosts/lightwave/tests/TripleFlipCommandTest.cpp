// The make triple and flip commands in the headless Modeler: faces triangulated or turned with
// their UVs, surface and sketch colour, close corners merged, NURBS surfaces and curves, the
// one-layer precondition and a refused write rolled back.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/PatchStrip.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

int Activate_q_MakeTriple(int version, LwGlobalFunc global, void* local, void* serverData);
int Activate_q_Flip(int version, LwGlobalFunc global, void* local, void* serverData);

namespace {
using P3 = LwMeshBuilder::P3;

// The polygon keeps its corners as handles, so they are cast back to the store's point type. k
// must be below ids.size(); it is not checked.
const LwCorePoint* Pt(const LwCorePolygon* p, std::size_t k) { return static_cast<const LwCorePoint*>(p->ids[k]); }

std::vector<P3> Corners(const LwCorePolygon* p)
{
    std::vector<P3> out;
    for (std::size_t k = 0; k < p->ids.size(); ++k)
        out.push_back({Pt(p, k)->xyz[0], Pt(p, k)->xyz[1], Pt(p, k)->xyz[2]});
    return out;
}

// Position (1, 0, 0) gives (0.75, 0.75). The offsets keep the origin's UV at (0.25, 0.75), so a
// value reset to zero is noticed. Small whole coordinates convert to float exactly, which lets the
// tests compare with ==.
std::vector<float> Uv(const P3& p) { return {float(p[0] * 0.5 + 0.25), float(p[1] * 0.5 + 0.75)}; }

// A value stored for this point on this polygon wins over the point's own value. With neither, the
// result is empty, which callers can tell from a real UV.
std::vector<float> UvAt(const LwVertexMap* map, const LwCorePolygon* p, const LwCorePoint* pt)
{
    const auto f = map->polyValues.find({pt, p});
    if (f != map->polyValues.end()) return f->second;
    const auto g = map->values.find(pt);
    return g != map->values.end() ? g->second : std::vector<float>{};
}

// Sums over the edges to twice the signed area in the XY plane, positive when the corners run
// counterclockwise seen from +Z. The unit quad (0,0), (1,0), (1,1), (0,1) gets 2 from its top
// edge, (1 - 0) * (1 + 1), and 0 from the others.
double NormalZ(const std::vector<P3>& c)
{
    double z = 0;
    for (std::size_t k = 0; k < c.size(); ++k) {
        const P3& a = c[k];
        const P3& b = c[(k + 1) % c.size()];
        z += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return z;
}

// Every face's corners with its UVs per corner, in the mesh's order: what a flip twice keeps.
std::vector<std::vector<std::vector<float>>> FacesWithUv(const LwHost& host, const LwVertexMap* uv)
{
    std::vector<std::vector<std::vector<float>>> out;
    for (LwPolygonHandle h : host.polygons.Polygons(kLwTypeFACE)) {
        const auto* p = static_cast<const LwCorePolygon*>(h);
        std::vector<std::vector<float>> face;
        for (std::size_t k = 0; k < p->ids.size(); ++k) {
            const LwCorePoint* pt = Pt(p, k);
            // Each corner adds two entries, its position and then its UV. A missing UV still adds
            // an empty entry, so losing one changes the comparison.
            face.push_back({float(pt->xyz[0]), float(pt->xyz[1]), float(pt->xyz[2])});
            const std::vector<float> v = UvAt(uv, p, pt);
            face.push_back(v);
        }
        out.push_back(face);
    }
    return out;
}
}  // namespace

// Gives each test a host of its own on top of the started module. m_uv points at a map inside that
// host's polygon store, so a test that clears the store must make the map again before calling
// Face.
class TripleFlipCommand : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        // The layer list is scripted to name one foreground layer, which both commands require
        // before they edit.
        m_host.layerListScripted = true;
        m_host.layerListText = "1";
        m_uv = LwMeshBuilder(m_host.polygons).Map(kLwMapTXUV, "Texture", 2);
    }
    // Stores the UVs per corner of this polygon, relying on ids matching points index by index.
    // The face is selected last, so the next command works on it.
    LwPolygonHandle Face(const std::vector<P3>& points, const std::string& surface = "Default")
    {
        LwMeshBuilder b(m_host.polygons);
        b.WithSurface(surface);
        const std::vector<int> ids = b.Points(points);
        LwPolygonHandle h = b.Polygon(kLwTypeFACE, ids);
        for (std::size_t k = 0; k < ids.size(); ++k) b.PolyValue(m_uv, ids[k], h, Uv(points[k]));
        b.SelectPolygon(h);
        return h;
    }
    // The logs are emptied first, so the counts checked afterwards belong to this run alone. The
    // mesh is left as it is, which lets a second run build on the first.
    int Run(LwActivateFunc f)
    {
        m_host.ClearLogs();
        m_host.dones.clear();
        m_host.editModes.clear();
        LwToolRun run(m_host);
        return run.Command(f);
    }
    // Every face's corners carry the UVs their positions had.
    void ExpectUvsOfPositions()
    {
        for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeFACE)) {
            const auto* p = static_cast<const LwCorePolygon*>(h);
            const std::vector<P3> c = Corners(p);
            for (std::size_t k = 0; k < c.size(); ++k) {
                const std::vector<float> v = UvAt(m_uv, p, Pt(p, k));
                // A failed ASSERT leaves only this helper and not the calling test. With no faces
                // the loop checks nothing, so callers assert the face count first.
                ASSERT_FALSE(v.empty());
                EXPECT_EQ(v, Uv(c[k]));
            }
        }
    }
    LwHost m_host;
    LwVertexMap* m_uv = nullptr;
};

TEST_F(TripleFlipCommand, QuadBecomesTwoTrianglesWithItsUvSurfaceAndColour)
{
    const LwPolygonHandle quad = Face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, "Brick");
    ASSERT_TRUE(m_host.polygons.SetTag(quad, kLwTagCOLR, "Red"));
    // Already a triangle, it must come through with its corners in the same order; the loop below
    // recognises it by that.
    const std::vector<P3> tri = {{2, 0, 0}, {3, 0, 0}, {2, 1, 0}};
    Face(tri);
    ASSERT_EQ(Run(&Activate_q_MakeTriple), 0);
    EXPECT_TRUE(m_host.Messages().empty());
    ASSERT_EQ(m_host.dones.size(), 1u);
    EXPECT_EQ(m_host.dones[0].error, kLwEditOk);
    EXPECT_EQ(m_host.editModes, std::vector<int>{kLwEditSelUser});
    const std::vector<LwPolygonHandle> faces = m_host.polygons.Polygons(kLwTypeFACE);
    ASSERT_EQ(faces.size(), 3u);
    int fromQuad = 0;
    double area = 0;
    for (LwPolygonHandle h : faces) {
        const auto* p = static_cast<const LwCorePolygon*>(h);
        ASSERT_EQ(p->ids.size(), 3u);
        const std::vector<P3> c = Corners(p);
        if (c == tri) {
            EXPECT_EQ(p->surface->name, "Default");
            continue;
        }
        ++fromQuad;
        EXPECT_EQ(p->surface->name, "Brick");
        const auto colour = p->tags.find(kLwTagCOLR);
        ASSERT_NE(colour, p->tags.end());
        EXPECT_EQ(colour->second, "Red");
        EXPECT_GT(NormalZ(c), 0) << "the quad's side";
        // NormalZ is twice the area, so it is halved. The two halves of the unit quad add 0.5 each
        // and must reach 1.0.
        area += 0.5 * NormalZ(c);
    }
    EXPECT_EQ(fromQuad, 2);
    EXPECT_DOUBLE_EQ(area, 1.0);
    ExpectUvsOfPositions();
}

// Two corners 1e-7 apart (below 1/630000) merge before the split; 1e-5 apart they do not.
TEST_F(TripleFlipCommand, CloseCornersMergeBeforeTheSplit)
{
    const struct {
        double gap;
        std::size_t triangles;
    } cases[] = {{1e-7, 1}, {1e-5, 2}};
    for (const auto& c : cases) {
        ASSERT_TRUE(m_host.polygons.Clear());
        m_uv = LwMeshBuilder(m_host.polygons).Map(kLwMapTXUV, "Texture", 2);
        // The last two corners lie c.gap apart. Merged, they leave three corners and one triangle;
        // kept apart, they leave a quad that splits in two.
        Face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1 + c.gap, 0}});
        ASSERT_EQ(Run(&Activate_q_MakeTriple), 0);
        const std::vector<LwPolygonHandle> faces = m_host.polygons.Polygons(kLwTypeFACE);
        EXPECT_EQ(faces.size(), c.triangles) << c.gap;
        for (LwPolygonHandle h : faces) EXPECT_EQ(static_cast<const LwCorePolygon*>(h)->ids.size(), 3u);
    }
}

TEST_F(TripleFlipCommand, MakeTripleKeepsASelectedSurface)
{
    patch_strip::Write(m_host, 1);
    const std::vector<LwPolygonHandle> surfaces = m_host.polygons.Polygons(kLwTypeWSUR);
    ASSERT_EQ(surfaces.size(), 4u);
    Face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    ASSERT_EQ(Run(&Activate_q_MakeTriple), 0);
    // Handles are compared, so the surfaces must be the same polygons and not equal copies written
    // anew.
    EXPECT_EQ(m_host.polygons.Polygons(kLwTypeWSUR), surfaces);
    EXPECT_EQ(m_host.polygons.Polygons(kLwTypeFACE).size(), 2u);
}

// The faces read are removed before the writes: a host refusing the new faces rolls back.
TEST_F(TripleFlipCommand, RefusedWritesRollTheEditBack)
{
    Face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    lw_curves::Write(m_host, [](Points<double>& pnts, Container<Cur>& curs) {
        lw_curves::Polyline(pnts, curs, {{0, 2, 0}, {1, 2, 0}, {3, 2, 0}});
    });
    const std::string mesh = LwHost::ObjText(m_host.polygons);
    const std::size_t live = m_host.polygons.Live().size();
    for (LwActivateFunc f : {&Activate_q_MakeTriple, &Activate_q_Flip}) {
        for (bool faces : {true, false}) {
            // Make triple is tried only with face writes refused. Flip is also tried with the
            // other polygon writes refused, which is what the curve is there for.
            if (f == &Activate_q_MakeTriple && !faces) continue;
            m_host.polygons.refuseAddFaces = faces;
            m_host.polygons.refuseAddPolys = !faces;
            // The command answers 0 even when its edit fails; the failure shows in the edit's end
            // code and in the message.
            ASSERT_EQ(Run(f), 0);
            // The refusals are lifted before the assertions and the next round, which starts from
            // the mesh this rollback restored.
            m_host.polygons.refuseAddFaces = m_host.polygons.refuseAddPolys = false;
            ASSERT_EQ(m_host.dones.size(), 1u);
            EXPECT_EQ(m_host.dones[0].error, kLwEditFailed);
            ASSERT_EQ(m_host.Messages().size(), 1u);
            EXPECT_EQ(m_host.Messages()[0].text, "The host refused a polygon!");
            EXPECT_EQ(LwHost::ObjText(m_host.polygons), mesh);
            EXPECT_EQ(m_host.polygons.Live().size(), live);
        }
    }
}

TEST_F(TripleFlipCommand, FlipTurnsFacesWithTheirUvs)
{
    Face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    Face({{2, 0, 0}, {3, 0, 0}, {2, 1, 0}});
    const auto before = FacesWithUv(m_host, m_uv);
    ASSERT_EQ(Run(&Activate_q_Flip), 0);
    ASSERT_EQ(m_host.dones.size(), 1u);
    EXPECT_EQ(m_host.dones[0].error, kLwEditOk);
    const std::vector<LwPolygonHandle> faces = m_host.polygons.Polygons(kLwTypeFACE);
    ASSERT_EQ(faces.size(), 2u);
    // Both faces were built counterclockwise, so a negative sum means each has turned.
    for (LwPolygonHandle h : faces) EXPECT_LT(NormalZ(Corners(static_cast<const LwCorePolygon*>(h))), 0);
    ExpectUvsOfPositions();
    // The polygons are fetched after the first flip, which replaced the ones Face returned, and
    // are selected for the second.
    for (LwPolygonHandle h : faces) LwMeshBuilder(m_host.polygons).SelectPolygon(h);
    ASSERT_EQ(Run(&Activate_q_Flip), 0);
    // Exact equality asks for the same face order and the same starting corner, not just the same
    // winding.
    EXPECT_EQ(FacesWithUv(m_host, m_uv), before);
}

// Curve A then B of one polyline comes back as reversed B then reversed A; the curves' order is
// reversed; twice gives the curves and surfaces back as they were.
TEST_F(TripleFlipCommand, FlipReversesCurvesTheirSegmentsAndSurfaces)
{
    lw_curves::Write(m_host, [](Points<double>& pnts, Container<Cur>& curs) {
        lw_curves::Polyline(pnts, curs, {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
        lw_curves::Polyline(pnts, curs, {{0, 5, 0}, {0, 6, 0}});
    });
    patch_strip::Write(m_host, 1);
    // Copies positions out by value, so a result stays comparable after a command has replaced the
    // polygons. It reads the mesh as it is at the time of the call.
    const auto shapes = [&](std::uint32_t type) {
        std::vector<std::vector<P3>> out;
        for (LwPolygonHandle h : m_host.polygons.Polygons(type))
            out.push_back(Corners(static_cast<const LwCorePolygon*>(h)));
        return out;
    };
    const auto curves = shapes(kLwTypeCUR2);
    const auto surfaces = shapes(kLwTypeWSUR);
    ASSERT_EQ(curves.size(), 2u);
    // Each segment lists both of its ends, so the joint at (1, 0, 0) appears twice: 0 to 1, then 1
    // to 3.
    ASSERT_EQ(curves[0], (std::vector<P3>{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {3, 0, 0}}));
    ASSERT_EQ(Run(&Activate_q_Flip), 0);
    EXPECT_TRUE(m_host.Messages().empty());
    const auto flipped = shapes(kLwTypeCUR2);
    ASSERT_EQ(flipped.size(), 2u);
    EXPECT_EQ(flipped[0], (std::vector<P3>{{0, 6, 0}, {0, 5, 0}}));
    // The segment 1 to 3 becomes 3 to 1 and moves to the front, and 0 to 1 becomes 1 to 0 behind
    // it.
    EXPECT_EQ(flipped[1], (std::vector<P3>{{3, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}}));
    for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeCUR2))
        EXPECT_EQ(static_cast<const LwCorePolygon*>(h)->surface->name, "Nurbs Curve");
    const auto turned = shapes(kLwTypeWSUR);
    ASSERT_EQ(turned.size(), surfaces.size());
    // This only shows that the surfaces changed; the comparison after the second flip shows that
    // nothing was lost on the way.
    EXPECT_NE(turned, surfaces);
    LwMeshBuilder b(m_host.polygons);
    for (std::uint32_t type : {kLwTypeCUR2, kLwTypeWSUR})
        for (LwPolygonHandle h : m_host.polygons.Polygons(type)) b.SelectPolygon(h);
    ASSERT_EQ(Run(&Activate_q_Flip), 0);
    EXPECT_EQ(shapes(kLwTypeCUR2), curves);
    EXPECT_EQ(shapes(kLwTypeWSUR), surfaces);
}

TEST_F(TripleFlipCommand, TwoForegroundLayersChangeNothing)
{
    Face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    const std::string mesh = LwHost::ObjText(m_host.polygons);
    m_host.layerListText = "1 2";
    // The scripted layer text and the store's own foreground set are changed together so that they
    // agree.
    m_host.polygons.foreground = {1, 2};
    for (LwActivateFunc f : {&Activate_q_MakeTriple, &Activate_q_Flip}) {
        ASSERT_EQ(Run(f), 0);
        ASSERT_EQ(m_host.Messages().size(), 1u);
        EXPECT_EQ(m_host.Messages()[0].text, "Select only one foreground layer!");
        // No edit mode and no finished edit are recorded, so the refusal comes before an edit is
        // opened.
        EXPECT_TRUE(m_host.editModes.empty());
        EXPECT_TRUE(m_host.dones.empty());
        EXPECT_EQ(LwHost::ObjText(m_host.polygons), mesh);
    }
    LwToolRun run(m_host);
    // Version 4 is answered with 1, unlike the 0 given when the layer check stops the command.
    EXPECT_EQ(run.Command(&Activate_q_MakeTriple, 4), 1);
    EXPECT_EQ(run.Command(&Activate_q_Flip, 4), 1);
}
