// The radial clone, vector clone and move tools in the headless Modeler: copies of a selected
// cube turned and moved (counts, "Segment" and "Full", depth), the selection moved in place over
// repeated update builds, the typed vector rows, the end of the move tool and the three forms'
// tables.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/Messages.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/ModifyTools.h"
#include "hosts/lightwave/classic/RadialClone.h"
#include "hosts/lightwave/classic/VectorClone.h"
#include "hosts/lightwave/classic/q_MoveTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwHostForm.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;
using namespace ModifyTool;
constexpr double kPi = 3.14159265358979323846;

// What the tests compare for each copy: the centroid shows where it went, and the signed volume
// shows that it kept its size and was not mirrored, which would turn the sign.
struct Piece {
    V3 centroid;  // the mean of its points
    double volume;
};

// The faces joined into pieces through shared points (union of point ids), in the order of their
// first face; each piece's point mean and signed volume.
std::vector<Piece> Pieces(const LwHost& host)
{
    // Union-find forest over point ids: an id that is its own parent is the root that stands for
    // its piece.
    std::map<const void*, const void*> parent;
    // Finds the root and shortens the path on the way by pointing each visited id at its
    // grandparent. With a under b under c, the first step hangs a directly on c. The id must
    // already be in the map, since operator[] would add an unknown one with a null parent.
    auto find = [&](const void* p) {
        while (parent[p] != p) p = parent[p] = parent[parent[p]];
        return p;
    };
    std::vector<const LwCorePolygon*> faces;
    for (const LwCorePolygon* f : host.polygons.Live()) {
        // Polygons of other types are left out, and empty ones too, because ids[0] is read below.
        if (f->type != LwMeshBuilder::kFace || f->ids.empty()) continue;
        faces.push_back(f);
        // The face's ids are all entered as their own roots before the joining loop calls find on
        // them.
        for (LwPntID id : f->ids)
            if (!parent.count(id)) parent[id] = id;
        // Joining goes by point identity, not position: a cube's six faces share corners and
        // become one piece, while a copy with its own points stays separate even where it touches
        // the original.
        for (LwPntID id : f->ids) parent[find(id)] = find(f->ids[0]);
    }
    std::map<const void*, size_t> index;
    std::vector<std::vector<std::vector<V3>>> loops;
    std::vector<std::map<const void*, V3>> points;
    // A second pass, since a root is final only when the last face has been joined; grouping
    // during the first pass could split one piece in two.
    for (const LwCorePolygon* f : faces) {
        const void* root = find(f->ids[0]);
        // The size is read before the vectors grow, so it is the new piece's index, and loops and
        // points stay in step. Numbering by first appearance gives the order the tests rely on
        // when they take piece j as copy j.
        if (!index.count(root)) index[root] = loops.size(), loops.emplace_back(), points.emplace_back();
        const size_t k = index[root];
        std::vector<V3> loop;
        for (LwPntID id : f->ids) {
            const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
            loop.emplace_back(q->xyz[0], q->xyz[1], q->xyz[2]);
            // Keyed by id, so a corner shared by three faces counts once: a cube gives 8 points,
            // not 24.
            points[k][id] = loop.back();
        }
        loops[k].push_back(loop);
    }
    std::vector<Piece> out;
    for (size_t k = 0; k < loops.size(); ++k) {
        V3 sum(0, 0, 0);
        for (const auto& [id, p] : points[k]) sum = sum + p;
        // The divisor cannot be zero, as a piece begins with a face that has at least one point.
        out.push_back({sum / double(points[k].size()), SignedVolume(FacesOf(loops[k]))});
    }
    return out;
}

// The tolerance bounds the distance between the points, not each coordinate by itself.
void ExpectNear(const V3& a, const V3& b, double tol = 1e-9)
{
    EXPECT_LE((a - b).Length(), tol) << a.x << " " << a.y << " " << a.z << " want " << b.x << " " << b.y << " " << b.z;
}

// Lists compared before and after a tool show whether it moved the existing points or made new
// ones; the order has to match as well.
std::vector<const void*> PointIds(const LwHost& host)
{
    std::vector<const void*> ids;
    for (const LwCorePoint* p : host.polygons.LivePoints()) ids.push_back(p);
    return ids;
}
}  // namespace

class MoveCloneToolsTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        Fresh();
    }
    // Replaces the host, which drops the geometry of the previous case. The new host is built
    // before the old one is destroyed, and MakeCurrent comes after both. The loops call this
    // before making their LwToolRun, so no run is alive while its host is replaced.
    void Fresh()
    {
        m_hp = std::make_unique<LwHost>();
        m_hp->MakeCurrent();
    }
    void SelectedCube(const LwMeshBuilder::P3& lo, const LwMeshBuilder::P3& hi)
    {
        LwMeshBuilder b(m_hp->polygons);
        for (LwPolygonHandle f : b.Box(lo, hi)) b.SelectPolygon(f);
    }
    // The cast is unchecked: D has to be the record type of the tool that was activated, and the
    // pointer is used only between Activate and Done.
    template <class D>
    static D* Rec(LwToolRun& run)
    {
        return static_cast<D*>(run.Tool().instance);
    }
    // The vector drawn by two clicks in the Top view.
    static void Vector(LwToolRun& run, const LwVec3& from, const LwVec3& to)
    {
        // The first click places the pivot and the second the end of the vector.
        run.Down(LwEventBuilder::Top(from, 0.01));
        run.Down(LwEventBuilder::Top(to, 0.01));
    }
    // Set answers 2 when a value is taken and 0 when it is refused, so this also checks
    // acceptance; the id in the message names the control that failed.
    static void SetInt(LwToolRun& run, std::uint32_t id, int v) { EXPECT_EQ(run.Set(id, &v), 2) << id; }
    std::vector<std::string> Conform(LwToolRun& run, const XPanelTable& table, int* test, int* dirty)
    {
        Path<char> record, tree;
        EXPECT_TRUE(options_file::RecordPath(record, true));
        EXPECT_TRUE(options_file::TreePath(tree));
        // Saved before the form is made, so that both files handed to the checker have been
        // written from the current options.
        EXPECT_EQ(SaveOptions(options, g_opt), 1);
        LwHostForm* form = run.Panel();
        // Returned as a difference, so the caller's loop reports a missing form as a failure.
        if (!form) return {"no form"};
        return XPanelConformance(*form, table, {record.Text(), tree.Text()}, test, dirty);
    }
    std::unique_ptr<LwHost> m_hp;
};

TEST_F(MoveCloneToolsTest, RadialCopiesTurnAboutTheToolAxis)
{
    // Mode 1 ("Full") spreads the angle and depth over the copies: 360 degrees and depth 1 with 4
    // copies give steps of 90 and 0.25. Mode 0 ("Segment") uses them whole for each step, so 360
    // degrees puts the copies back on the original.
    struct Case {
        double degrees;
        int count, mode, depthType;
        double depth;
        double stepDegrees, stepDepth;  // copy j at j steps
    } cases[] = {
        {360, 4, 1, 0, 0, 90, 0},    {90, 4, 0, 0, 0, 90, 0}, {360, 4, 0, 0, 0, 360, 0}, {90, 4, 0, 1, 1, 90, 1},
        {360, 4, 1, 1, 1, 90, 0.25}, {90, 4, 0, 0, 1, 90, 0},  // 2D: the stored depth is not used
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + " mode " + std::to_string(c.mode) + " 3D " +
                     std::to_string(c.depthType));
        Fresh();
        // A unit cube centred on (2, 0.5, 0), which makes the turning radius 2 about the origin
        // and gives the 0.5 added to the expected centroids.
        SelectedCube({1.5, 0, -0.5}, {2.5, 1, 0.5});
        LwToolRun run(*m_hp);
        ASSERT_EQ(run.Activate(&Activate_RadialClone), 0);
        st_RadialCloneData* d = Rec<st_RadialCloneData>(run);
        run.Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
        run.Down(LwEventBuilder::Top({2, 0, 0}, 0.01));
        SetInt(run, kRadialDepthType, c.depthType);
        double depth = c.depth;
        // The depth control has a value only in 3D, so the type is set first. In 2D the number
        // goes straight into the tool's stored depth, to show that the build ignores it.
        if (c.depthType == 1) {
            EXPECT_EQ(run.Set(kRadialDepth, &depth), 2);
        } else {
            *form_cells::DblOf(d->tool->DepthTagP()) = c.depth;
        }
        SetInt(run, kRadialCount, c.count);
        SetInt(run, kRadialMode, c.mode);
        double angle = c.degrees * kPi / 180;
        EXPECT_EQ(run.Set(kRadialAngle, &angle), 2);
        if (c.depthType == 0) {
            EXPECT_EQ(run.Get(kRadialDepth), nullptr) << "no depth in 2D";
        }
        run.Step();
        // Read while the tool is still live. The axis may point up or down, hence the absolute
        // value; the expected positions are built from this frame and hold for either direction.
        CSys<double> cs;
        ASSERT_TRUE(d->tool->CalcToolCSys(cs));
        EXPECT_NEAR(std::fabs(cs.K.y), 1.0, 1e-12) << "the Top view's axis";
        ExpectNear(cs.origin, V3(0, 0, 0));
        run.End(true);
        run.Done();
        const std::vector<Piece> p = Pieces(*m_hp);
        ASSERT_EQ(p.size(), size_t(c.count) + 1);
        const V3 r(2, 0, 0);
        // Copy 0 is the original, at no turn and no depth, which is why count + 1 pieces are
        // expected.
        for (int j = 0; j <= c.count; ++j) {
            SCOPED_TRACE(j);
            const double a = j * c.stepDegrees * kPi / 180;
            // Anticlockwise in the frame's plane: from I towards J.
            const double ri = r.Dot(cs.I), rj = r.Dot(cs.J);
            const V3 turned =
                cs.I * (ri * std::cos(a) - rj * std::sin(a)) + cs.J * (ri * std::sin(a) + rj * std::cos(a));
            const V3 want = turned + cs.K * (j * c.stepDepth) + V3(0, 0.5, 0);
            ExpectNear(p[size_t(j)].centroid, want);
            EXPECT_NEAR(p[size_t(j)].volume, 1.0, 1e-9);
        }
    }
}

TEST_F(MoveCloneToolsTest, RadialZeroAngleWritesNothing)
{
    SelectedCube({1.5, 0, -0.5}, {2.5, 1, 0.5});
    LwToolRun run(*m_hp);
    ASSERT_EQ(run.Activate(&Activate_RadialClone), 0);
    run.Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
    run.Down(LwEventBuilder::Top({2, 0, 0}, 0.01));
    // With four copies asked for, only the zero angle can be what stops the build.
    SetInt(run, kRadialCount, 4);
    double zero = 0;
    // Zero is accepted as a value; it is the build that is skipped, as the unchanged counter
    // shows.
    EXPECT_EQ(run.Set(kRadialAngle, &zero), 2);
    const int before = radialCloneBuilds;
    run.Step();
    EXPECT_EQ(radialCloneBuilds, before);
    run.End(true);
    run.Done();
    EXPECT_EQ(Pieces(*m_hp).size(), 1u);
}

TEST_F(MoveCloneToolsTest, RadialWithoutCloningTurnsTheSelectionOnceOverRepeatedBuilds)
{
    SelectedCube({1.5, 0, -0.5}, {2.5, 1, 0.5});
    const std::vector<const void*> ids = PointIds(*m_hp);
    LwToolRun run(*m_hp);
    ASSERT_EQ(run.Activate(&Activate_RadialClone), 0);
    st_RadialCloneData* d = Rec<st_RadialCloneData>(run);
    run.Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
    run.Down(LwEventBuilder::Top({2, 0, 0}, 0.01));
    // With cloning off the tool turns the selection itself, and the count and mode controls have
    // no value to show.
    SetClone(*d->tool, CsCloned::kCloned, 0);
    EXPECT_EQ(run.Get(kRadialCount), nullptr);
    EXPECT_EQ(run.Get(kRadialMode), nullptr);
    double angle = kPi / 2;
    EXPECT_EQ(run.Set(kRadialAngle, &angle), 2);
    const int before = radialCloneBuilds;
    // Marking the record for update makes each Step build again. Each build has to start from the
    // original position: if the turns added up, three would give 270 degrees and the opposite
    // side.
    for (int k = 0; k < 3; ++k) {
        d->test = kLwTestUpdate;
        run.Step();
    }
    EXPECT_EQ(radialCloneBuilds, before + 3);
    CSys<double> cs;
    ASSERT_TRUE(d->tool->CalcToolCSys(cs));
    run.End(true);
    run.Done();
    EXPECT_EQ(PointIds(*m_hp), ids) << "the same points, moved";
    const std::vector<Piece> p = Pieces(*m_hp);
    ASSERT_EQ(p.size(), 1u);
    ExpectNear(p[0].centroid, cs.J * V3(2, 0, 0).Dot(cs.I) - cs.I * V3(2, 0, 0).Dot(cs.J) + V3(0, 0.5, 0));
    EXPECT_NEAR(p[0].volume, 1.0, 1e-9);
}

TEST_F(MoveCloneToolsTest, VectorCloneRowsOfCopies)
{
    // The cube's centre starts at x = 0.5 and the vector is 10 long. Mode 1 divides it by the 4
    // copies, a step of 2.5; mode 0 moves each copy a full 10 past the last.
    struct Case {
        int mode;
        double x[5];
    } cases[] = {{1, {0.5, 3.0, 5.5, 8.0, 10.5}}, {0, {0.5, 10.5, 20.5, 30.5, 40.5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Fresh();
        SelectedCube({0, 0, 0}, {1, 1, 1});
        LwToolRun run(*m_hp);
        ASSERT_EQ(run.Activate(&Activate_VectorClone), 0);
        SetInt(run, kVecCount, 4);
        SetInt(run, kVecMode, c.mode);
        // Counted from here because count and mode are already set, so drawing the vector alone
        // has to trigger the build.
        const int before = vectorCloneBuilds;
        Vector(run, {0, 0, 0}, {10, 0, 0});
        EXPECT_GT(vectorCloneBuilds, before);
        run.End(true);
        run.Done();
        const std::vector<Piece> p = Pieces(*m_hp);
        ASSERT_EQ(p.size(), 5u);
        for (size_t j = 0; j < 5; ++j) {
            ExpectNear(p[j].centroid, V3(c.x[j], 0.5, 0.5));
            EXPECT_NEAR(p[j].volume, 1.0, 1e-9);
        }
    }
}

TEST_F(MoveCloneToolsTest, VectorCloneTypedPoints)
{
    SelectedCube({0, 0, 0}, {1, 1, 1});
    LwToolRun run(*m_hp);
    ASSERT_EQ(run.Activate(&Activate_VectorClone), 0);
    st_VectorCloneData* d = Rec<st_VectorCloneData>(run);
    EXPECT_EQ(run.Get(kVecStart), nullptr) << "no pivot yet";
    EXPECT_EQ(run.Get(kVecOffset), nullptr);
    // The end on the pivot: no length, no offset, nothing written.
    Vector(run, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(run.Get(kVecOffset), nullptr);
    // Ended without Done, so the same activation goes on with a new vector below.
    run.End(true);
    EXPECT_EQ(Pieces(*m_hp).size(), 1u);

    Vector(run, {0, 0, 0}, {10, 0, 0});
    double start[3] = {1, 0, 0};
    // Typed points are in UCS coordinates while the handles hold world positions. Here both agree;
    // the turned UCS test covers the case where they differ.
    const double* world = d->tool->ConvHndPosUCStoLW(start);
    ASSERT_NE(world, nullptr);
    const V3 placed(world[0], world[1], world[2]);
    ExpectNear(placed, V3(1, 0, 0));
    EXPECT_EQ(run.Set(kVecStart, start), 2);
    ExpectNear(d->tool->m_pivotHnd->m_pos, placed);
    ExpectNear(d->tool->m_dirHnd->m_pos, V3(10, 0, 0));  // the end stays
    const double* offset = static_cast<const double*>(run.Get(kVecOffset));
    ASSERT_NE(offset, nullptr);
    // Only the pivot moved, from 0 to 1, so the vector to the end at 10 is now 9 long.
    ExpectNear(V3(offset[0], offset[1], offset[2]), V3(9, 0, 0));
    const double* dist = static_cast<const double*>(run.Get(kVecDistance));
    ASSERT_NE(dist, nullptr);
    EXPECT_NEAR(*dist, 9.0, 1e-12);
    const double* back = static_cast<const double*>(run.Get(kVecStart));
    ASSERT_NE(back, nullptr);
    ExpectNear(V3(back[0], back[1], back[2]), V3(1, 0, 0));
    // A start that is not finite is refused.
    double bad[3] = {NAN, 0, 0};
    EXPECT_EQ(run.Set(kVecStart, bad), 0);
    run.End(false);
    run.Done();
}

TEST_F(MoveCloneToolsTest, VectorCloneStartThroughATurnedUcs)
{
    Ucs* ucs = lw_ucs.Obj();
    ASSERT_NE(ucs, nullptr);
    // Origin (5, 0, 0), a quarter turn about Y.
    ucs->m_csys.origin = V3(5, 0, 0);
    ucs->m_csys.I = V3(0, 0, -1);
    ucs->m_csys.J = V3(0, 1, 0);
    ucs->m_csys.K = V3(1, 0, 0);
    ucs->m_defined = true;
    SelectedCube({0, 0, 0}, {1, 1, 1});
    LwToolRun run(*m_hp);
    ASSERT_EQ(run.Activate(&Activate_VectorClone), 0);
    st_VectorCloneData* d = Rec<st_VectorCloneData>(run);
    Vector(run, {0, 0, 0}, {10, 0, 0});
    // The tool's work UCS is the turned one from here on.
    Ucs* work = d->tool->WorkUcsM();
    ASSERT_NE(work, nullptr);
    work->m_csys = ucs->m_csys;
    work->m_defined = true;
    double start[3] = {1, 0, 0};
    const double* world = d->tool->ConvHndPosUCStoLW(start);
    ASSERT_NE(world, nullptr);
    const V3 placed(world[0], world[1], world[2]);
    // Origin plus one unit along I: (5, 0, 0) + (0, 0, -1).
    ExpectNear(placed, V3(5, 0, -1));
    EXPECT_EQ(run.Set(kVecStart, start), 2);
    ExpectNear(d->tool->m_pivotHnd->m_pos, placed);
    ExpectNear(d->tool->m_dirHnd->m_pos, V3(10, 0, 0));
    const double* back = static_cast<const double*>(run.Get(kVecStart));
    ASSERT_NE(back, nullptr);
    // Reading goes the other way: (5, 0, -1) less the origin is (0, 0, -1), which is one unit
    // along I, so the typed value returns.
    ExpectNear(V3(back[0], back[1], back[2]), V3(1, 0, 0));
    run.End(false);
    run.Done();
}

TEST_F(MoveCloneToolsTest, MoveToolCopiesAndInPlace)
{
    // The vector is 3 long. Mode 0 steps by 3 and mode 1 by 3 / 3 = 1, while the copying-off row
    // has one piece because the original itself moves. With a negative count the original stays
    // where it was.
    struct Case {
        int cloned, count, mode;
        std::vector<double> x;  // the pieces' centroids
    } cases[] = {
        {1, 3, 0, {0.5, 3.5, 6.5, 9.5}},
        {1, 3, 1, {0.5, 1.5, 2.5, 3.5}},
        {0, 3, 0, {3.5}},   // copying off: moved once
        {1, -2, 0, {0.5}},  // a negative count builds nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cloned) + " " + std::to_string(c.count) + " " + std::to_string(c.mode));
        Fresh();
        SelectedCube({0, 0, 0}, {1, 1, 1});
        const std::vector<const void*> ids = PointIds(*m_hp);
        LwToolRun run(*m_hp);
        ASSERT_EQ(run.Activate(&Activate_q_MoveTool), 0);
        st_MoveData* d = Rec<st_MoveData>(run);
        // Typed once the vector is placed (a first click raises a count below 1 to 1).
        Vector(run, {0, 0, 0}, {3, 0, 0});
        // Copying is switched first, since the count and mode controls have a value only while it
        // is on.
        SetInt(run, kVecCloned, c.cloned);
        if (c.cloned) {
            SetInt(run, kVecCount, c.count);
            SetInt(run, kVecMode, c.mode);
            EXPECT_EQ(*static_cast<int*>(run.Get(kVecCount)), c.count) << "shown as typed";
        } else {
            EXPECT_EQ(run.Get(kVecCount), nullptr);
            EXPECT_EQ(run.Get(kVecMode), nullptr);
        }
        // Repeated builds must replace each other: in place, three of them still move the cube by
        // 3 and not 9, and with copying on they leave 3 copies, not 9.
        for (int k = 0; k < 3; ++k) {
            d->test = kLwTestUpdate;
            run.Step();
        }
        run.End(true);
        if (!c.cloned) {
            EXPECT_EQ(PointIds(*m_hp), ids);
        }
        const std::vector<Piece> p = Pieces(*m_hp);
        ASSERT_EQ(p.size(), c.x.size());
        for (size_t j = 0; j < p.size(); ++j) {
            ExpectNear(p[j].centroid, V3(c.x[j], 0.5, 0.5));
            EXPECT_NEAR(p[j].volume, 1.0, 1e-9);
        }
        // After the end: copying off, one copy.
        EXPECT_EQ(*static_cast<int*>(run.Get(kVecCloned)), 0);
        // End resets the count to 1 whatever was typed; this is read before Done, while the record
        // is still in use.
        EXPECT_EQ(CloneInt(*d->tool, CsCloned::kCount), 1);
        run.Done();
    }
}

TEST_F(MoveCloneToolsTest, FormsConformToTheirTables)
{
    using S = XPanelSet;
    const double angle = kPi / 2;
    {
        LwToolRun run(*m_hp);
        ASSERT_EQ(run.Activate(&Activate_RadialClone), 0);
        st_RadialCloneData* d = Rec<st_RadialCloneData>(run);
        // The two choice controls fold a value outside 0 and 1 back into their two entries: 2
        // reads back as 0, and -1 and 3 as 1. The count is not limited, so -2 comes back
        // unchanged.
        const XPanelTable table{"radial clone",
                                {{kRadialAngle, "Angle", "angle", "angle"},
                                 {kRadialDepthType, "", "iChoice", "integer"},
                                 {kRadialDepth, "Depth", "distance", "distance"},
                                 {kRadialCount, "Clone Count", "integer", "integer"},
                                 {kRadialMode, "Clone Mode", "iChoice", "integer"},
                                 {kRadialShowAngle, "Show Angle", "iBoolean", "integer"}},
                                {kLwXpStringList, kLwXpStringList, kLwXpDivider},
                                {kRadialDepth, 0x8004, 0x8000},
                                {
                                    {kRadialMode, S::Int, {2}, 2, {0}, true, 1, 1},
                                    {kRadialMode, S::Int, {-1}, 2, {1}, true, 1, 1},
                                    {kRadialDepthType, S::Int, {3}, 2, {1}, true, 1, 1},
                                    {kRadialDepth, S::Double, {1.5}, 2, {1.5}, true, 1, 1},
                                    {kRadialAngle, S::Double, {angle}, 2, {angle}, true, 1, 1},
                                    {kRadialCount, S::Int, {-2}, 2, {-2}, true, 1, 1},
                                    {kRadialShowAngle, S::Int, {1}, 2, {1}, true, 1, 1},
                                    {0x8004, S::Int, {1}, 0, {0}, false, 0, 0},
                                }};
        for (const std::string& diff : Conform(run, table, &d->test, &d->dirty)) ADD_FAILURE() << diff;
        // The checker's last change to kRadialShowAngle has to reach the shared options, not just
        // the form.
        EXPECT_EQ(options->rotateShowAngle, 1);
        // The order of the strings fixes the numbers: "Segment" is mode 0 and "Full" mode 1.
        EXPECT_EQ(run.Panel()->StringList(kRadialMode), (std::vector<std::string>{"Segment", "Full"}));
        EXPECT_EQ(run.Panel()->hints.back().words, (std::vector<LwXPanelHint>{kRadialDepth, kRadialMode, 0}));
        run.Done();
    }
    const std::vector<XPanelRow> vectorRows = {{kVecOffset, "Offset", "distance3", "distance3"},
                                               {kVecDistance, "Distance", "distance", "distance"},
                                               {kVecStart, "Start Point", "distance3", "distance3"},
                                               {kVecEnd, "End Point", "distance3", "distance3"}};
    // Kept apart from vectorRows because the move form has its "Cloned" row between the two
    // groups.
    const std::vector<XPanelRow> tail = {{kVecCount, "Clone Count", "integer", "integer"},
                                         {kVecMode, "Clone Mode", "iChoice", "integer"},
                                         {kVecShowDistance, "Show Distance", "iBoolean", "integer"}};
    const std::vector<XPanelSet> sets = {
        {kVecMode, S::Int, {2}, 2, {0}, true, 1, 1},        {kVecMode, S::Int, {-1}, 2, {1}, true, 1, 1},
        {kVecCount, S::Int, {-2}, 2, {-2}, true, 1, 1},     {kVecShowDistance, S::Int, {1}, 2, {1}, true, 1, 1},
        {kVecDistance, S::Double, {2}, 2, {2}, true, 1, 1}, {0x8008, S::Int, {1}, 0, {0}, false, 0, 0},
    };
    {
        LwToolRun run(*m_hp);
        ASSERT_EQ(run.Activate(&Activate_VectorClone), 0);
        st_VectorCloneData* d = Rec<st_VectorCloneData>(run);
        XPanelTable table{"vector clone",
                          vectorRows,
                          {kLwXpStringList, kLwXpDivider},
                          {kVecOffset, kVecStart, kVecEnd, kVecCloned},
                          sets};
        table.rows.insert(table.rows.end(), tail.begin(), tail.end());
        for (const std::string& diff : Conform(run, table, &d->test, &d->dirty)) ADD_FAILURE() << diff;
        EXPECT_EQ(xpanfVectorClone != nullptr, true);
        EXPECT_EQ(run.Panel()->hints.back().words, (std::vector<LwXPanelHint>{kVecDistance, kVecEnd, kVecMode, 0}));
        run.Done();
    }
    {
        LwToolRun run(*m_hp);
        ASSERT_EQ(run.Activate(&Activate_q_MoveTool), 0);
        st_MoveData* d = Rec<st_MoveData>(run);
        XPanelTable table{"move",
                          vectorRows,
                          {kLwXpStringList, kLwXpDivider},
                          {kVecOffset, kVecStart, kVecEnd, kVecCount, kVecMode},
                          {}};
        table.rows.push_back({kVecCloned, "Cloned <ShiftKey>", "iBoolean", "integer"});
        table.rows.insert(table.rows.end(), tail.begin(), tail.end());
        // Placed ahead of the shared sets, whose count and mode controls have a value only while
        // copying is on.
        table.sets.push_back({kVecCloned, S::Int, {1}, 2, {1}, true, 1, 1});
        table.sets.insert(table.sets.end(), sets.begin(), sets.end());
        for (const std::string& diff : Conform(run, table, &d->test, &d->dirty)) ADD_FAILURE() << diff;
        EXPECT_EQ(options->moveShowDistance, 1);
        run.Done();
    }
}

TEST_F(MoveCloneToolsTest, TheDistanceFlagAddsTheVectorToolsLabels)
{
    SelectedCube({0, 0, 0}, {1, 1, 1});
    // Draws into a fresh recorder and returns how many calls it caught, so the two states of the
    // flag can be compared by number alone.
    auto calls = [](LwToolRun& run) {
        LwRecWireDraw draw;
        draw.access.axis = kLwAxisTop;
        draw.access.pxScale = 0.01;
        run.Draw(draw);
        return draw.calls.size();
    };
    // Both tools read the same option, so one flag drives the labels of either.
    struct Tool {
        LwActivateFunc activate;
        int* flag;
    } tools[] = {{&Activate_q_MoveTool, &options->moveShowDistance},
                 {&Activate_VectorClone, &options->moveShowDistance}};
    for (const Tool& t : tools) {
        LwToolRun run(*m_hp);
        ASSERT_EQ(run.Activate(t.activate), 0);
        Vector(run, {0, 0, 0}, {3, 0, 0});
        *t.flag = 1;
        const size_t shown = calls(run);
        *t.flag = 0;
        const size_t hidden = calls(run);
        EXPECT_GT(shown, hidden) << "the guides' labels";
        // Drawing has to clear the dirty mark.
        EXPECT_EQ(run.Dirty(), 0) << "drawn";
        run.End(false);
        run.Done();
    }
}

TEST_F(MoveCloneToolsTest, ACountAboveTheCapWritesNothingAndWarns)
{
    SelectedCube({0, 0, 0}, {1, 1, 1});
    // Empties the queue of messages left by earlier tests, so the type read below belongs to this
    // one.
    while (msg.GetMessage()) {}
    LwToolRun run(*m_hp);
    ASSERT_EQ(run.Activate(&Activate_VectorClone), 0);
    Vector(run, {0, 0, 0}, {3, 0, 0});
    // The control takes the number, since SetInt expects an accepted value; the cap applies when
    // copies are built.
    SetInt(run, kVecCount, kMaxCopies + 1);
    run.End(true);
    run.Done();
    EXPECT_EQ(Pieces(*m_hp).size(), 1u);
    EXPECT_EQ(msg.GetMessageType(), Messages::kWarning);
    // The warning waits in msg until this passes it to the host, so its type is checked before and
    // its text after.
    msg.DrawMessages();
    ASSERT_FALSE(m_hp->Messages().empty());
    EXPECT_EQ(m_hp->Messages().back().text, "Too many copies");
}
