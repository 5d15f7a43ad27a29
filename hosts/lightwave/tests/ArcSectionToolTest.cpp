// The Arc Section tool in the headless Modeler: the pie and band prisms and the flat sector by the
// depth, invert and angle rules (outward, in the work plane), its booleans with a selected box,
// the "SLC" button of a flat section, and the saved prism for an outside reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/CsTool.h"
#include "core/tools/UcsBut.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/ArcSectionTool.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;
// Drives the Arc Section tool with simulated clicks and measures the mesh it leaves in the host.
// Place activates the tool, writes its settings and clicks centre, radius and angle; the tests
// then end the run and read the faces back. Solids are judged by closedness, outward facing and
// volume, flat sectors by their area vector. Settings must follow activation and come before the
// clicks, and the tool's record may be read only until the run is done.
const double kPi = std::acos(-1.0);
// The 4-segment pie of radius 2 over a quarter turn: 2 sin(pi / 8) 2^2.
const double kPie = 3.0614674589207183;

// A fatal assertion in a helper leaves only the helper, so a failed store is reported but the
// calling test goes on.
void SetInt(Tag* t, int v) { ASSERT_TRUE(form_cells::StoreDirt(t, v)); }
void SetDbl(Tag* t, double v) { ASSERT_TRUE(form_cells::StoreDblDirt(t, v)); }

// The case rows fill this struct by position, so the field order matters: {1, 1, 1, 1} sets
// depthType, depth, invert and invRad and leaves boolMode and type at 0.
struct Section {
    int depthType = 1;
    double depth = 1;
    int invert = 0;
    // Used only while invert is on, where it is added to the arc's radius: 2 + 1 gives the band's
    // outer radius 3.
    double invRad = 1;
    int boolMode = 0;
    int type = 0;  // 0 polygons, 1 NURBS
};
}  // namespace

class ArcSectionToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    // The pointer comes from the run's tool instance, so it is valid only after activation and
    // before Done.
    st_ArcSectionData* Record(LwToolRun& run) { return static_cast<st_ArcSectionData*>(run.Tool().instance); }
    // Angle mode, 4 sides; the section's settings; the arc of radius 2 from +X to +Z
    // about the origin in the Top view.
    void Place(LwToolRun& run, const Section& s, const LwVec3& angleAt = {0, 0, 2})
    {
        ASSERT_EQ(run.Activate(&Activate_q_ArcSectionTool), 0);
        SetInt(ArcsecOptTag(ArcsecObjOpt::kMode), 2);
        // Four sides are what make kPie the right area; another count would change each expected
        // volume.
        SetInt(ArcsecOptTag(ArcsecObjOpt::kSides), 4);
        SetInt(OptItemTag(Opt::kPolygonsNurbs), s.type);
        // The tool's own cell: the option is only copied into it at activation.
        SetInt(Record(run)->tool->TagValueAt(CsTool::kDepthType), s.depthType);
        SetDbl(PrimOptTag(PrimOpt::kDepth), s.depth);
        SetInt(ArcsecOptTag(ArcsecObjOpt::kInvert), s.invert);
        SetDbl(ArcsecOptTag(ArcsecObjOpt::kInvRad), s.invRad);
        SetInt(form_cells::BoolOptTag(BoolObjOpt::kBoolMode), s.boolMode);
        // The three clicks give, in order, the centre, the radius point and the angle point. The
        // default (0, 0, 2) is a quarter turn from (2, 0, 0).
        run.Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
        run.Down(LwEventBuilder::Top({2, 0, 0}, 0.01));
        run.Down(LwEventBuilder::Top(angleAt, 0.01));
        run.Step();
    }
    // Copies the corner positions of the plain faces and skips other polygon types, so NURBS
    // patches do not appear here.
    std::vector<std::vector<V3>> Faces() const
    {
        std::vector<std::vector<V3>> out;
        for (const LwCorePolygon* p : m_host.polygons.Live()) {
            if (p->type != LwMeshBuilder::kFace) continue;
            std::vector<V3> loop;
            for (LwPntID id : p->ids) {
                const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
                loop.push_back(V3(q->xyz[0], q->xyz[1], q->xyz[2]));
            }
            out.push_back(loop);
        }
        return out;
    }
    void SelectedBox(const LwMeshBuilder::P3& lo, const LwMeshBuilder::P3& hi)
    {
        LwMeshBuilder b(m_host.polygons);
        for (LwPolygonHandle f : b.Box(lo, hi)) b.SelectPolygon(f);
    }

    LwHost m_host;
};

TEST_F(ArcSectionToolTest, PieBandAndFlatSectionsByTheirSettings)
{
    // Four triangles with two sides of length 2 and an angle of pi / 8 between them: 4 * (1/2 * 4
    // * sin(pi / 8)) = 3.0615. At depth 1 the volume is the same number.
    EXPECT_NEAR(2 * std::sin(kPi / 8) * 4, kPie, 1e-15);
    struct Case {
        const char* what;
        Section s;
        // Also picks the branch below: a nonzero volume is checked as a solid, zero as a single
        // flat face.
        double volume;  // 0: flat
        double area;
        V3 lo, hi;
    } cases[] = {
        {"pie prism", {1, 1, 0, 1}, kPie, 0, V3(0, 0, 0), V3(2, 1, 2)},
        {"band from 2 to 3", {1, 1, 1, 1}, 3.826834323650898, 0, V3(0, 0, 0), V3(3, 1, 3)},
        {"invert off ignores the inverted radius", {1, 1, 0, 1}, kPie, 0, V3(0, 0, 0), V3(2, 1, 2)},
        {"2D with depth 1", {0, 1, 0, 1}, 0, kPie, V3(0, 0, 0), V3(2, 0, 2)},
        {"2D with depth 5", {0, 5, 0, 1}, 0, kPie, V3(0, 0, 0), V3(2, 0, 2)},
    };
    // The band is the radius 3 pie less the radius 2 pie, so the squared radii leave 9 - 4 = 5.
    EXPECT_NEAR(2 * std::sin(kPi / 8) * (9 - 4), 3.826834323650898, 1e-15);
    for (const Case& c : cases) {
        m_host.polygons.Clear();
        LwToolRun run(m_host);
        Place(run, c.s);
        st_ArcSectionData* d = Record(run);
        EXPECT_NEAR(d->tool->RadiusValue(), 2, 1e-9) << c.what;
        // The sign depends on the turning direction, so only the size is compared.
        EXPECT_NEAR(std::fabs(d->tool->AngleValue()), kPi / 2, 1e-9) << c.what;
        run.End(true);
        run.Done();
        const auto faces = Faces();
        ASSERT_FALSE(faces.empty()) << c.what;
        const MeshFaces mesh = FacesOf(faces);
        V3 lo, hi;
        FacePointBox(mesh, lo, hi);
        EXPECT_LT((lo - c.lo).Length(), 1e-9) << c.what;
        EXPECT_LT((hi - c.hi).Length(), 1e-9) << c.what;
        if (c.volume != 0) {
            const MeshReport r = CheckMesh(mesh);
            EXPECT_TRUE(r.Closed()) << c.what << " " << r.Text();
            EXPECT_TRUE(r.Outward()) << c.what << " " << r.Text();
            EXPECT_EQ(r.shells, 1) << c.what;
            EXPECT_NEAR(r.volume, c.volume, 1e-12) << c.what;
        } else {
            ASSERT_EQ(faces.size(), 1u) << c.what;
            // The area vector (Newell) of the face: along +Y, the Top work plane's Z.
            V3 n(0, 0, 0);
            const std::vector<V3>& f = faces[0];
            // The cross products of successive corners add up to twice the area vector, hence the
            // halving in the checks. Their sign follows the corner order, so a face turned over
            // would give a negative y.
            for (std::size_t k = 0; k < f.size(); ++k) n += f[k].Cross(f[(k + 1) % f.size()]);
            EXPECT_NEAR(n.y / 2, c.area, 1e-12) << c.what;
            EXPECT_NEAR(n.x, 0, 1e-12) << c.what;
            EXPECT_NEAR(n.z, 0, 1e-12) << c.what;
        }
    }
}

// Whatever view the arc is drawn in, and whichever way it turns, the prism comes out outward and
// the flat sector faces the viewer's side of the work plane it lies in.
TEST_F(ArcSectionToolTest, OutwardInEveryViewAndTurn)
{
    struct Case {
        const char* what;
        int axis;
        // The two points replace the radius and angle clicks. A clockwise case negates the angle
        // point, which reverses the turn but keeps the quarter circle and so the volume.
        LwVec3 radius, angle;
    } cases[] = {
        {"Top, clockwise", kLwAxisTop, {2, 0, 0}, {0, 0, -2}},
        {"Side", kLwAxisSide, {0, 0, 2}, {0, 2, 0}},
        {"Side, clockwise", kLwAxisSide, {0, 0, 2}, {0, -2, 0}},
        {"Front", kLwAxisFront, {2, 0, 0}, {0, 2, 0}},
    };
    for (const Case& c : cases)
        for (int depthType : {1, 0}) {
            m_host.polygons.Clear();
            LwToolRun run(m_host);
            ASSERT_EQ(run.Activate(&Activate_q_ArcSectionTool), 0);
            SetInt(ArcsecOptTag(ArcsecObjOpt::kSides), 4);
            SetInt(OptItemTag(Opt::kPolygonsNurbs), 0);
            SetInt(Record(run)->tool->TagValueAt(CsTool::kDepthType), depthType);
            SetDbl(PrimOptTag(PrimOpt::kDepth), 1);
            SetInt(form_cells::BoolOptTag(BoolObjOpt::kBoolMode), 0);
            for (const LwVec3& p : {LwVec3{0, 0, 0}, c.radius, c.angle})
                run.Down(LwEventBuilder::Ortho(c.axis, p, 0.01));
            run.Step();
            // The work plane is copied by value while the tool still exists, since it is needed
            // after Done. The ground system stands in when the tool has no plane of its own.
            CSys<double> work = Ucs::GroundCSys();
            if (const Ucs* ucs = Record(run)->tool->WorkUcsC()) work = ucs->CSysC();
            run.End(true);
            run.Done();
            const auto faces = Faces();
            ASSERT_FALSE(faces.empty()) << c.what;
            if (depthType == 1) {
                const MeshReport r = CheckMesh(FacesOf(faces));
                EXPECT_TRUE(r.Closed()) << c.what << " " << r.Text();
                EXPECT_TRUE(r.Outward()) << c.what << " " << r.Text();
                EXPECT_NEAR(r.volume, kPie, 1e-9) << c.what;
            } else {
                ASSERT_EQ(faces.size(), 1u) << c.what;
                V3 n(0, 0, 0);
                const std::vector<V3>& f = faces[0];
                for (std::size_t k = 0; k < f.size(); ++k) n += f[k].Cross(f[(k + 1) % f.size()]);
                // Dividing by K's length makes this the signed area along the plane's normal; a
                // sector facing the other way would give -kPie and fail.
                EXPECT_NEAR(n.Dot(work.K) / work.K.Length() / 2, kPie, 1e-9) << c.what << " flat";
            }
        }
}

TEST_F(ArcSectionToolTest, AnArcOfAngleZeroWritesNothing)
{
    LwToolRun run(m_host);
    // The angle point on the radius' line.
    Place(run, Section{}, {3, 0, 0});
    // (3, 0, 0) lies in the same direction from the centre as the radius point (2, 0, 0), so the
    // angle is 0 whatever the distance. The run is still ended with true, to show that accepting
    // such an arc adds no face.
    st_ArcSectionData* d = Record(run);
    EXPECT_NEAR(d->tool->AngleValue(), 0, 1e-12);
    EXPECT_FALSE(d->tool->IsValidArc());
    run.End(true);
    run.Done();
    EXPECT_TRUE(Faces().empty());
}

TEST_F(ArcSectionToolTest, BooleansWithASelectedBoxAcrossTheArc)
{
    // The volume is 2 * 1 * 1. The box reaches above the prism's top at y = 1 and beyond its
    // radius of 2, so neither solid contains the other.
    const double box = 2;  // x in [1, 3], y in [0.5, 1.5], z in [0, 1]
    double added = 0, intersected = 0;
    // Mode 2 subtracts, 1 adds and 3 intersects. The mesh is cleared and the box built again each
    // time, so no mode works on an earlier result.
    for (int mode : {2, 1, 3}) {
        m_host.polygons.Clear();
        SelectedBox({1, 0.5, 0}, {3, 1.5, 1});
        LwToolRun run(m_host);
        Section s;
        s.boolMode = mode;
        Place(run, s);
        run.End(true);
        run.Done();
        const MeshReport r = CheckMesh(FacesOf(Faces()));
        EXPECT_TRUE(r.Closed()) << mode << " " << r.Text();
        EXPECT_TRUE(r.Outward()) << mode << " " << r.Text();
        EXPECT_GT(r.volume, 0) << mode;
        if (mode == 1) added = r.volume;
        if (mode == 3) intersected = r.volume;
        if (mode == 2) {
            EXPECT_LT(r.volume, box) << "sub";
        }
    }
    // The union and the intersection together hold the volume of both solids: 2 + 3.0615 = 5.0615.
    // This catches a wrong boolean without needing the exact overlap.
    EXPECT_NEAR(added + intersected, box + kPie, 1e-9);
}

TEST_F(ArcSectionToolTest, AFlatSectionShowsSlcInTheSecondCell)
{
    SelectedBox({1, 0.5, 0}, {3, 1.5, 1});
    LwToolRun run(m_host);
    Section s;
    // The depth type stays 1 here, so it is the zero depth alone that makes the section flat.
    s.depth = 0;
    Place(run, s);
    st_ArcSectionData* d = Record(run);
    const UcsBut* add = d->autoBool.Button(1);
    const UcsBut* slc = d->autoBool.Button(2);
    ASSERT_TRUE(add && slc);
    EXPECT_FALSE(add->m_shown);
    EXPECT_TRUE(slc->m_shown);
    EXPECT_EQ(std::string(slc->m_text.Text()), "SLC");
    // Both buttons have the same row and column, so exactly one of them may be shown at a time.
    EXPECT_EQ(slc->m_row, add->m_row);
    EXPECT_EQ(slc->m_column, add->m_column);
    run.End(false);
    run.Done();
}

// NURBS hide every button even over a selected box and write patches, no face; an empty layer
// turns a chosen boolean off and writes the section on its own.
TEST_F(ArcSectionToolTest, NurbsHideTheButtonsAndNothingSelectedTurnsTheBooleanOff)
{
    {
        // The box stands well away from the arc of radius 2. Only its faces are in the mesh when
        // the count is taken, so an equal face count later means that the section added none.
        SelectedBox({10, 0, 10}, {12, 1, 12});
        const std::size_t before = m_host.polygons.Live().size();
        LwToolRun run(m_host);
        Section s;
        s.boolMode = 2;
        s.type = 1;
        Place(run, s);
        st_ArcSectionData* d = Record(run);
        for (int i = 0; i < AutoBool_pol::kButtons; ++i) {
            const UcsBut* b = d->autoBool.Button(i);
            ASSERT_NE(b, nullptr);
            EXPECT_FALSE(b->m_shown) << i;
        }
        run.End(true);
        run.Done();
        int patches = 0;
        for (const LwCorePolygon* p : m_host.polygons.Live()) patches += p->type == kLwTypeWSUR;
        EXPECT_GT(patches, 0);
        EXPECT_EQ(Faces().size(), before) << "the box's faces only";
    }
    // Removes the box and with it the selection, which sets up the second half.
    m_host.polygons.Clear();
    LwToolRun run(m_host);
    Section s;
    s.boolMode = 2;
    Place(run, s);
    // Place stored mode 2, so reading 0 here shows that the tool itself switched the boolean off,
    // before the run ended.
    EXPECT_EQ(LineOptInt(form_cells::BoolOptTag(BoolObjOpt::kBoolMode), -1), 0);
    run.End(true);
    run.Done();
    const MeshReport r = CheckMesh(FacesOf(Faces()));
    EXPECT_TRUE(r.Closed()) << r.Text();
    EXPECT_NEAR(r.volume, kPie, 1e-12);
}

// The pie prism saved as "arc_section.obj" below $KALDO_LW_OUTSIDE_DIR for assimp
// (tests/outside/run_outside.sh); nothing without the variable.
TEST_F(ArcSectionToolTest, OutsideSavesThePiePrism)
{
    const char* dir = std::getenv("KALDO_LW_OUTSIDE_DIR");
    LwToolRun run(m_host);
    Place(run, Section{});
    run.End(true);
    run.Done();
    // Checked ahead of the skip, so the prism is still tested when no output directory is set.
    ASSERT_FALSE(Faces().empty());
    if (!dir) GTEST_SKIP() << "KALDO_LW_OUTSIDE_DIR unset";
    std::string error;
    ASSERT_TRUE(m_host.SaveObject(std::string(dir) + "/arc_section.obj", error)) << error;
}
