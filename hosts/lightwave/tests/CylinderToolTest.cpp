// The Cylinder tool in the headless Modeler: cylinders, cones, tubes and ellipses of the drawn
// circle and the depth, flat in 2D, NURBS without boolean buttons, the same points as the
// primitive builder in the tool frame, a cylinder subtracted from a selected box, and the form's
// table, folds and conditional rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/edit/PrimObj.h"
#include "core/foundation/Path.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "core/tools/UcsBut.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/CylinderTool.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;
const double kPi = std::acos(-1.0);

// The tool and the builder may list the same points in a different order, so both lists are sorted
// before they are compared pair by pair.
std::vector<V3> Sorted(std::vector<V3> p)
{
    std::sort(p.begin(), p.end(), [](const V3& a, const V3& b) {
        // The keys are rounded to a grid of 1e-6, so that rounding noise can't change the order: x
        // values of 0.5 and 0.5 + 1e-12 both give 500000, and y then decides. Only the keys are
        // rounded; the points keep their full precision for the 1e-9 comparison.
        const double ka[3] = {std::round(a.x * 1e6), std::round(a.y * 1e6), std::round(a.z * 1e6)};
        const double kb[3] = {std::round(b.x * 1e6), std::round(b.y * 1e6), std::round(b.z * 1e6)};
        return std::lexicographical_compare(ka, ka + 3, kb, kb + 3);
    });
    return p;
}
}  // namespace

class CylinderToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    st_CylinderData* Record(LwToolRun& run) { return static_cast<st_CylinderData*>(run.Tool().instance); }
    // The argument's type picks the overload, and the row receives a pointer to that type. A
    // distance row therefore needs a double: a literal 1 would hand it the address of an int.
    int Set(LwToolRun& run, std::uint32_t id, int v) { return run.Set(id, &v); }
    int Set(LwToolRun& run, std::uint32_t id, double v) { return run.Set(id, &v); }
    // Radius mode, polygons, sides 4, boolean off, the primitive; the form made.
    void Start(LwToolRun& run, int prim, int depthType, int boolMode = 0)
    {
        ASSERT_EQ(run.Activate(&Activate_q_CylinderTool), 0);
        ASSERT_NE(run.Panel(), nullptr);
        // Polygon geometry is set first because the rows for sides and boolean mode have no value
        // in NURBS geometry. Setting every row also makes a test independent of the options that
        // the activation found.
        EXPECT_EQ(Set(run, kCylGeometry, 0), 2);
        EXPECT_EQ(Set(run, kCylBaseMode, 0), 2);
        EXPECT_EQ(Set(run, kCylSides, 4), 2);
        EXPECT_EQ(Set(run, kCylBoolMode, boolMode), 2);
        EXPECT_EQ(Set(run, kCylPrim, prim), 2);
        EXPECT_EQ(Set(run, kCylDepthType, depthType), 2);
    }
    // The circle about centre through the radius point in the Top view, then the depth.
    void Circle(LwToolRun& run, const LwVec3& centre, const LwVec3& radius, double depth)
    {
        run.Drag(kLwAxisTop, centre, {radius});
        // The depth row has a value only with depth type 1; in 2D it is absent and setting it
        // would fail, so the depth argument is ignored there.
        if (Record(run)->tool->DepthTypeValue() == 1) {
            EXPECT_EQ(Set(run, kCylDepth, depth), 2);
        }
        run.Step();
    }
    // Only live polygons of the asked type are returned, one loop of positions each, in the
    // polygon's own point order. That order has to survive, because the checks on outward faces
    // depend on it.
    std::vector<std::vector<V3>> Loops(std::uint32_t type) const
    {
        std::vector<std::vector<V3>> out;
        for (const LwCorePolygon* p : m_host.polygons.Live()) {
            if (p->type != type) continue;
            std::vector<V3> loop;
            for (LwPntID id : p->ids) {
                const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
                loop.push_back(V3(q->xyz[0], q->xyz[1], q->xyz[2]));
            }
            out.push_back(loop);
        }
        return out;
    }

    LwHost m_host;
};

TEST_F(CylinderToolTest, CylinderConeTubeAndEllipseOfTheCircleAndTheDepth)
{
    // Sides 4 counts per quarter of the circle, which gives 16 points. A regular 16-gon of radius
    // 1 has the area 16 / 2 * sin(2 pi / 16) = 8 * sin(pi / 8), about 3.0615.
    const double a = 8 * std::sin(kPi / 8);  // the 16-point ring's area at radius 1
    struct Case {
        const char* what;
        int prim;
        double offset, radiusA, radiusB;  // radius B 0: the radius mode
        // The cylinder has two rings of 16 points, 16 side faces and 2 caps. The cone has one ring
        // and a tip, so 17 points, and 16 sides with one cap. The tube has four rings, so 64
        // points, and 16 outer and 16 inner sides with one face for each ring-shaped cap, 34 in
        // all.
        int points, faces;
        // Volumes are the ring area a times the depth 2, scaled by the shape: a third for the
        // cone, 1.5 * 1.5 - 1 = 1.25 for the tube, whose offset of 0.5 lies outside radius 1, and
        // 2 * 1 for the ellipse with radii 2 and 1.
        double volume;
    } cases[] = {
        {"cylinder", 0, 0, 1, 0, 32, 18, a * 2},
        {"cone", 1, 0, 1, 0, 17, 17, a * 2 / 3},
        {"tube", 2, 0.5, 1, 0, 64, 34, (1.5 * 1.5 - 1) * a * 2},
        {"ellipse", 0, 0, 2, 1, 32, 18, 2 * a * 2},
    };
    // The formula is pinned to a written-out number, so a slip in a can't shift all the expected
    // volumes unnoticed.
    EXPECT_NEAR(a * 2, 6.1229349178, 1e-9);
    for (const Case& c : cases) {
        // The four cases share one host, so the polygons kept by the case before must go or they
        // would be counted again.
        m_host.polygons.Clear();
        LwToolRun run(m_host);
        Start(run, c.prim, 1);
        // The offset row has a value only for the tube, so the other primitives leave it alone.
        if (c.offset != 0) {
            EXPECT_EQ(Set(run, kCylOffset, c.offset), 2) << c.what;
        }
        Circle(run, {0, 0, 0}, {1, 0, 0}, 2);
        st_CylinderData* d = Record(run);
        // The drag has drawn a circle of radius 1. Base mode 3 has to come before the radii,
        // because radius B has no row outside the elliptic mode; the typed radii 2 and 1 then
        // replace the drawn one.
        if (c.radiusB != 0) {
            EXPECT_EQ(Set(run, kCylBaseMode, 3), 2);
            EXPECT_EQ(Set(run, kCylRadiusA, c.radiusA), 2);
            EXPECT_EQ(Set(run, kCylRadiusB, c.radiusB), 2);
            run.Step();
        }
        EXPECT_EQ(cyl_write_flat, 0) << c.what;
        // The builder's own points in the same frame.
        CSys<double> cs;
        // The frame is taken while the tool still runs, after the last Step, so that it belongs to
        // the final circle.
        ASSERT_TRUE(d->tool->CalcToolCSys(cs)) << c.what;
        // K is reversed so that the builder's solid fills the same side of the plane as the
        // tool's, from y = 0 down to y = -2.
        cs.K = cs.K * -1.0;
        LwElements e;
        _PrimObj prim(e);
        st_UV_OPTIONS uv{};
        const double b = c.radiusB;
        // The arguments repeat what the form was given: base mode 3 with a pointer to radius B, or
        // mode 0 with a null pointer, then depth 2, the offset and 4 sides per segment.
        prim.AllocCylinder(0, c.prim, c.radiusB != 0 ? 3 : 0, c.radiusA, c.radiusB != 0 ? &b : nullptr, 2, c.offset, 4,
                           -1, nullptr, uv);
        prim.m_polys.TransfAuto(cs);
        run.End(true);
        run.Done();

        // The mesh is read only after End(true), so the checks see what the tool leaves in the
        // host and not a preview.
        const auto loops = Loops(LwMeshBuilder::kFace);
        const MeshReport r = CheckMesh(FacesOf(loops));
        EXPECT_EQ(r.points, c.points) << c.what << " " << r.Text();
        EXPECT_EQ(r.faces, c.faces) << c.what << " " << r.Text();
        EXPECT_TRUE(r.Closed()) << c.what << " " << r.Text();
        EXPECT_TRUE(r.Outward()) << c.what << " " << r.Text();
        EXPECT_NEAR(r.volume, c.volume, 1e-9) << c.what << " " << r.Text();
        const MeshFaces ours = FacesOf(loops), builder = FacesOf(prim.m_polys);
        const std::vector<V3> p = Sorted(ours.points), q = Sorted(builder.points);
        // The sizes must agree before the loop, which indexes both lists with the same k.
        ASSERT_EQ(p.size(), q.size()) << c.what;
        for (std::size_t k = 0; k < p.size(); ++k) EXPECT_LT((p[k] - q[k]).Length(), 1e-9) << c.what << " " << k;
        // Down from the Top view's plane along -Y.
        double top = -1e300, bottom = 1e300;
        for (const V3& v : ours.points) {
            top = std::max(top, v.y);
            bottom = std::min(bottom, v.y);
        }
        EXPECT_NEAR(top, 0, 1e-9) << c.what;
        EXPECT_NEAR(bottom, -2, 1e-9) << c.what;
    }
}

TEST_F(CylinderToolTest, In2DOneFlatFaceAndNurbsOnlySurfacesWithoutBooleanButtons)
{
    {
        LwToolRun run(m_host);
        // Depth type 0 is the 2D case. Circle then skips the depth, so the 2 passed below has no
        // effect.
        Start(run, 0, 0);
        Circle(run, {0, 0, 0}, {1, 0, 0}, 2);
        EXPECT_EQ(run.Get(kCylDepth), nullptr) << "no depth in 2D";
        EXPECT_EQ(cyl_write_flat, 1);
        run.End(true);
        run.Done();
        // With no depth there are neither sides nor a second cap: a single face remains, with the
        // 16 points of the ring, all on the plane y = 0.
        const auto loops = Loops(LwMeshBuilder::kFace);
        ASSERT_EQ(loops.size(), 1u);
        EXPECT_EQ(loops[0].size(), 16u);
        for (const V3& v : loops[0]) EXPECT_NEAR(v.y, 0, 1e-12);
    }
    m_host.polygons.Clear();
    LwMeshBuilder b(m_host.polygons);
    // The selected box stands well away from the cylinder. It gives a boolean something to work
    // on, so the hidden buttons below can't be put down to an empty selection.
    for (LwPolygonHandle f : b.Box({10, 0, 10}, {12, 1, 12})) b.SelectPolygon(f);
    LwToolRun run(m_host);
    Start(run, 0, 1);
    // Start has chosen polygons, since it also sets sides and boolean mode; the switch to NURBS
    // can only follow it.
    EXPECT_EQ(Set(run, kCylGeometry, 1), 2);
    Circle(run, {0, 0, 0}, {1, 0, 0}, 2);
    st_CylinderData* d = Record(run);
    // The buttons still exist in NURBS geometry and are merely not shown, so the pointer is
    // checked before the flag.
    for (int i = 0; i < AutoBool_pol::kButtons; ++i) {
        const UcsBut* but = d->autoBool.Button(i);
        ASSERT_NE(but, nullptr);
        EXPECT_FALSE(but->m_shown) << i;
    }
    for (std::uint32_t id : {kCylSides, kCylBoolMode, kCylUVActive, kCylUVRealWorld, kCylUVSizeU, kCylUVSizeV})
        EXPECT_EQ(run.Get(id), nullptr) << std::hex << id;
    run.End(true);
    run.Done();
    // The new surfaces have a polygon type of their own. The box must still have its six faces,
    // which shows that the NURBS cylinder neither cut it nor added faces.
    EXPECT_FALSE(Loops(kLwTypeWSUR).empty());
    EXPECT_EQ(Loops(LwMeshBuilder::kFace).size(), 6u) << "only the selected box's faces";
    for (const LwCorePolygon* p : m_host.polygons.Live())
        EXPECT_TRUE(p->type == kLwTypeWSUR || p->type == LwMeshBuilder::kFace);
}

TEST_F(CylinderToolTest, SubOfACylinderThroughASelectedBox)
{
    // A 2 x 2 x 1 box (x, z 2, y 1), selected; a radius 0.5 cylinder on its top face, 1.5 deep.
    LwMeshBuilder b(m_host.polygons);
    // The box reaches from y = -1 to y = 0, so its top face lies in the plane in which the circle
    // is drawn.
    for (LwPolygonHandle f : b.Box({-1, -1, -1}, {1, 0, 1})) b.SelectPolygon(f);
    LwToolRun run(m_host);
    // The last argument is boolean mode 2, the subtraction, which cyl_write_mode has to show
    // before the tool ends.
    Start(run, 0, 1, 2);
    Circle(run, {0, 0, 0}, {0.5, 0, 0}, 1.5);
    EXPECT_EQ(cyl_write_mode, 2);
    run.End(true);
    run.Done();
    const auto loops = Loops(LwMeshBuilder::kFace);
    const MeshReport r = CheckMesh(FacesOf(loops));
    EXPECT_TRUE(r.Closed()) << r.Text();
    // The hole runs right through, yet the box stays in one piece: the hole's wall joins the top
    // and bottom faces into a single closed shell.
    EXPECT_EQ(r.shells, 1) << r.Text();
    // The box holds 2 * 2 * 1 = 4. The hole takes the ring area at radius 0.5, which is 0.25 *
    // 3.0615, times 1 and not 1.5, because the lowest 0.5 of the cylinder lies outside the box.
    // About 3.2346 remains.
    EXPECT_NEAR(r.volume, 4 - 0.25 * 8 * std::sin(kPi / 8), 1e-9) << r.Text();
    EXPECT_NEAR(r.volume, 3.2346331353, 1e-9);
    for (const auto& loop : loops)
        for (const V3& v : loop) EXPECT_GE(v.y, -1 - 1e-9) << "the cylinder below the box is not written";
}

TEST_F(CylinderToolTest, FormConformsToItsTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_CylinderTool), 0);
    st_CylinderData* d = Record(run);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    // These three rows decide which others have a value, so they are fixed and saved before the
    // table runs; otherwise the list of absent rows would depend on the stored options.
    Set(run, kCylGeometry, 0);
    Set(run, kCylPrim, 0);
    Set(run, kCylBoolMode, 0);
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // Choices wrap round instead of being refused: primitive -1 becomes 2 and 3 becomes 0, boolean
    // mode -1 becomes 3 and 4 becomes 0, geometry 3 becomes 1. Numbers are held at their lower
    // limit, so sides 0 become 1 and a U size of -1 becomes 0. The sketch colour does neither: 13
    // and -1 return 0 and store nothing.
    const XPanelTable table{
        "cylinder",
        {{kCylSketchColor, "Sketch Color", "iPopChoice", "integer"},
         {kCylSurface, "Surface", "iPopChoice", "integer"},
         {kCylGeometry, "Geometry Type", "iChoice", "integer"},
         {kCylBoolMode, "Polygon Boolean", "iChoice", "integer"},
         {kCylReduce, "Reduce", "iBoolean", "integer"},
         {kCylPrim, "Primitive", "iChoice", "integer"},
         {kCylSides, "Sides per Segment", "integer", "integer"},
         {kCylOffset, "Offset", "distance", "distance"},
         {kCylBaseMode, "Base Mode", "iChoice", "integer"},
         {kCylCenter, "Center", "distance3", "distance3"},
         {kCylRadiusA, "Radius A", "distance", "distance"},
         {kCylRadiusB, "Radius B", "distance", "distance"},
         {kCylDepthType, "", "iChoice", "integer"},
         {kCylDepth, "Depth", "distance", "distance"},
         {kCylUVActive, "Make UV Map", "iBoolean", "integer"},
         {kCylUVRealWorld, "Real-World Size", "iBoolean", "integer"},
         {kCylUVSizeU, "U Size", "distance", "distance"},
         {kCylUVSizeV, "V Size", "distance", "distance"},
         {kCylShowDim, "Show Dimension", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpStringList, kLwXpPopFuncs, kLwXpStringList, kLwXpStringList, kLwXpStringList,
         kLwXpStringList, kLwXpValue, kLwXpDivider},
        // Before the first click: no centre, radii or depth; boolean off: no reduce; no tube.
        {kCylReduce, kCylOffset, kCylCenter, kCylRadiusA, kCylRadiusB, kCylDepth},
        {
            {kCylSides, S::Int, {0}, 2, {1}, true, 1, 1},
            {kCylSides, S::Int, {6}, 2, {6}, true, 1, 1},
            {kCylPrim, S::Int, {-1}, 2, {2}, true, 1, 1},
            {kCylOffset, S::Double, {0.25}, 2, {0.25}, true, 1, 1},
            {kCylPrim, S::Int, {3}, 2, {0}, true, 1, 1},
            {kCylBaseMode, S::Int, {-1}, 2, {3}, true, 1, 1},
            {kCylGeometry, S::Int, {3}, 2, {1}, true, 1, 1},
            {kCylGeometry, S::Int, {-2}, 2, {0}, true, 1, 1},
            {kCylBoolMode, S::Int, {-1}, 2, {3}, true, 1, 1},
            {kCylReduce, S::Int, {1}, 2, {1}, true, 1, 1},
            {kCylBoolMode, S::Int, {4}, 2, {0}, true, 1, 1},
            {kCylUVActive, S::Int, {0}, 2, {0}, true, 1, 1},
            {kCylUVRealWorld, S::Int, {1}, 0, {}, false, 0, 0},
            {kCylUVActive, S::Int, {1}, 2, {1}, true, 1, 1},
            {kCylUVRealWorld, S::Int, {1}, 2, {1}, true, 1, 1},
            {kCylUVSizeU, S::Double, {-1}, 2, {0.0}, true, 1, 1},
            {kCylUVSizeV, S::Double, {1.5}, 2, {1.5}, true, 1, 1},
            {kCylSketchColor, S::Int, {13}, 0, {}, false, 0, 0},
            {kCylSketchColor, S::Int, {-1}, 0, {}, false, 0, 0},
            {kCylSketchColor, S::Int, {12}, 2, {12}, true, 1, 1},
            {kCylShowDim, S::Int, {1}, 2, {1}, true, 1, 1},
            {kCylDepthType, S::Int, {3}, 2, {1}, true, 1, 1},
            {0x8FFE, S::Int, {1}, 0, {}, false, 0, 0},
        },
    };
    // The steps act on one live form, so their order counts. Primitive -1 selects the tube, which
    // gives the offset its row; boolean mode 3 does the same for Reduce. Real-World Size is
    // refused while Make UV Map is 0 and accepted once it is 1. A step moved elsewhere may meet a
    // row that isn't there.
    const std::vector<std::string> diffs =
        XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty);
    for (const std::string& diff : diffs) ADD_FAILURE() << diff;
    EXPECT_EQ(d->tool->ModeValue(), 3) << "base mode -1 is the elliptic mode";
    // A non-finite radius is refused.
    EXPECT_EQ(Set(run, kCylRadiusA, std::nan("")), 0);
    EXPECT_EQ(Set(run, kCylDepth, HUGE_VAL), 0);
    run.Done();
}

TEST_F(CylinderToolTest, RowsOfTheCircleInProgress)
{
    LwToolRun run(m_host);
    Start(run, 0, 1);
    Circle(run, {0, 0, 0}, {1, 0, 0}, 2);
    st_CylinderData* d = Record(run);
    // The radius was never typed: it is the distance from the centre of the drag to its end, (0,
    // 0, 0) to (1, 0, 0).
    const double* ra = static_cast<const double*>(run.Get(kCylRadiusA));
    ASSERT_NE(ra, nullptr);
    EXPECT_NEAR(*ra, 1, 1e-9);
    EXPECT_EQ(run.Get(kCylRadiusB), nullptr) << "radius B only in the elliptic mode";
    const double* depth = static_cast<const double*>(run.Get(kCylDepth));
    ASSERT_NE(depth, nullptr);
    EXPECT_NEAR(*depth, 2, 1e-12);
    // The centre typed in work-plane coordinates moves the tool frame's origin.
    double centre[3] = {0.5, 0.25, 0};
    EXPECT_EQ(run.Set(kCylCenter, centre), 2);
    // The Step comes between the typed centre and the reading of the frame, so that the tool has
    // taken up the new position.
    run.Step();
    CSys<double> cs;
    ASSERT_TRUE(d->tool->CalcToolCSys(cs));
    // The centre was typed in work-plane coordinates while the frame's origin is compared in the
    // host's, so it is converted first.
    const double* w = d->tool->ConvHndPosUCStoLW(centre);
    ASSERT_NE(w, nullptr);
    EXPECT_NEAR((cs.origin - V3(w[0], w[1], w[2])).Length(), 0, 1e-9);
    run.End(false);
    run.Done();
}

TEST_F(CylinderToolTest, HugeSidesAndValuesThatAreNotNumbersBuildNothing)
{
    // A side count past the builder's point limit; an offset or a depth read as NaN from the
    // options files (a typed one is refused).
    struct Case {
        const char* what;
        int prim, sides;
        double offset, depth;
    } cases[] = {
        {"sides 10^8", 0, 100000000, 0, 2},
        {"NaN offset", 2, 4, std::nan(""), 2},
        {"NaN depth", 0, 4, 0, std::nan("")},
    };
    for (const Case& c : cases) {
        m_host.polygons.Clear();
        LwToolRun run(m_host);
        Start(run, c.prim, 1);
        // The form itself accepts 100000000 sides and returns 2; it is the build that must come
        // out empty.
        EXPECT_EQ(Set(run, kCylSides, c.sides), 2) << c.what;
        run.Drag(kLwAxisTop, {0, 0, 0}, {{1, 0, 0}});
        st_CylinderData* d = Record(run);
        // The value goes straight into the tag's cell, past the check in the form that would
        // refuse NaN. A null tag or a cell of another type fails the assertion, which leaves only
        // the lambda and not the test.
        const auto setRaw = [](Tag* t, double v) {
            DblCell* cell = t ? dynamic_cast<DblCell*>(t->Value()) : nullptr;
            ASSERT_NE(cell, nullptr);
            t->Dirty();
            cell->ValueM() = v;
        };
        setRaw(CylOptTag(CylObjOpt::kOffset), c.offset);
        setRaw(d->tool->DepthTagP(), c.depth);
        // The raw writes don't pass through the form, so the build is called directly. End(true)
        // then asks to keep the result, and still no face may be in the mesh.
        run.Build();
        run.End(true);
        run.Done();
        EXPECT_TRUE(Loops(LwMeshBuilder::kFace).empty()) << c.what;
    }
}
