// The Engraver through the driver over flat grids of unit quads in the Top view's plane, with the
// triangle profile of EngraverLibrary; its refusals, events, plate picks and the settling of its
// build and draw rounds; the plate handle functions on records of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/Path.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/q_EngraverTool.h"
#include "hosts/lightwave/tests/EngraverLibrary.h"
#include "hosts/lightwave/tests/LwMeshHash.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;
using Loops = std::vector<std::vector<V3>>;
}  // namespace

// Fixture for whole runs of the tool. SetUp writes the profile library below the test's HOME; a
// test then lays its grids, sets the option members it needs and calls Start, which copies them
// into the options.
class EngraverToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        m_lib = std::make_unique<EngraverLibrary>(m_home.Dir());
        ASSERT_TRUE(m_lib->Ok());
    }
    // Valid between Activate and Done. The tests use it to write fields such as repeatCount or
    // plateFlip directly, without the form.
    static st_EngraverData* Record(LwToolRun& run) { return static_cast<st_EngraverData*>(run.Tool().instance); }
    // nx by nz selected unit quads in y = 0 from (x0, 0, 0), facing +y; with triangle, one
    // quad's last corner dropped.
    void Grid(int nx, int nz, double x0 = 0, bool triangle = false)
    {
        // Neighbouring quads share their points: Grid(4, 2) makes 5 * 3 = 15 points for 8 quads.
        // The point of column i and row j is number j * (nx + 1) + i.
        LwMeshBuilder b(m_host.polygons);
        std::vector<int> pts;
        for (int j = 0; j <= nz; ++j)
            for (int i = 0; i <= nx; ++i) pts.push_back(b.Point({x0 + i, 0, double(j)}));
        const auto at = [&](int i, int j) { return pts[std::size_t(j * (nx + 1) + i)]; };
        for (int j = 0; j < nz; ++j)
            for (int i = 0; i < nx; ++i) {
                // The order of the corners gives the facing: the first edge runs along +z and the
                // second along +x, and their cross product is (0, 1, 0).
                std::vector<int> q = {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)};
                // Dropping one corner of the first quad leaves the polygon count alone, so a grid
                // of 4 by 2 still has 8 polygons, one of them a triangle.
                if (triangle && i == 0 && j == 0) q.pop_back();
                b.SelectPolygon(b.Polygon(LwMeshBuilder::kFace, q));
            }
    }
    // Positions are copied out, so the result stays usable after the mesh is cleared or the run is
    // done, and two results can be compared corner by corner.
    Loops Faces() const
    {
        Loops out;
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
    // The distinct corners at height y.
    static std::vector<V3> CornersAt(const Loops& faces, double y)
    {
        // A corner shared by several faces is counted once: a point closer than 1e-9 to one
        // already taken is left out. Each point is compared with all those before it, which is
        // fine for meshes of this size.
        std::vector<V3> out;
        for (const auto& loop : faces)
            for (const V3& p : loop)
                if (std::fabs(p.y - y) < 1e-9 &&
                    std::none_of(out.begin(), out.end(), [&](const V3& q) { return (q - p).Length() < 1e-9; }))
                    out.push_back(p);
        return out;
    }
    // Activated with the driver's settling bound and the profile named.
    void Start(LwToolRun& run, const char* shape = "a-triangle.s1d")
    {
        // The library and its current record exist only after the activation, so the profile is
        // looked up last. A failed ASSERT leaves this helper alone and not the test that called
        // it.
        ASSERT_EQ(run.Activate(&Activate_q_EngraverTool), 0);
        // The activation loads the options: the test's choices go in after it.
        options->engraverClosedEnds = m_closedEnds;
        options->engraverBasePolygons = m_basePolygons;
        options->engraverShowHelpers = m_showHelpers;
        options->engraverShowDimensions = m_showDimensions;
        options->engraverMaxFreezeError = 0.001;
        // Bounds the rounds the driver may take to settle; the tests then expect run.unsettled to
        // be 0.
        run.settleRounds = 4;
        st_EngraverData* d = Record(run);
        ASSERT_NE(d->library, nullptr);
        EXPECT_EQ(d->library->m_root, ClassicLibraryRoot());
        // The index is found by the full file name with its extension, so no test relies on the
        // order of the files in the folder.
        int file = -1;
        for (int i = 0; i < d->library->m_files.Count(); ++i)
            if (std::string(shape) == d->library->m_files[i]->name) file = i;
        ASSERT_GE(file, 0) << shape;
        ASSERT_NE(d->library->m_current, nullptr);
        d->library->m_current->file = file;
    }
    // A down at (1, 0, 1) in the Top view, then a drag of dx.
    static void DragDepth(LwToolRun& run, double dx, const V3& from = V3(1, 0, 1))
    {
        // The distance dragged along x is the depth: from x = 1 to x = 1.5 gives each plate that
        // follows a depth of 0.5.
        run.DragMove(kLwAxisTop, {from.x, from.y, from.z}, {{from.x + dx, from.y, from.z}});
    }

    LwHost m_host;
    std::unique_ptr<EngraverLibrary> m_lib;
    // Set these before Start, which copies them. As the form's list shows, base polygons 0 is
    // "align" and 1 is "remove".
    int m_closedEnds = 1, m_basePolygons = 0, m_showHelpers = 0, m_showDimensions = 0;
};

TEST_F(EngraverToolTest, AReliefAcrossTheShortSideClosesAVolumeOfTwo)
{
    for (int repeat : {1, 3}) {
        m_host.polygons.Clear();
        Grid(4, 2);
        LwToolRun run(m_host);
        Start(run);
        st_EngraverData* d = Record(run);
        run.Step();
        EXPECT_EQ(Faces().size(), 8u) << "nothing built before a mouse-down";
        EXPECT_EQ(d->active, 0);
        // Written between the activation and the drag, so the build that the drag starts already
        // uses it.
        d->repeatCount = repeat;
        DragDepth(run, 0.5);
        ASSERT_EQ(d->plateCount, 1);
        EXPECT_EQ(d->plateOffset[0], 0.5);
        EXPECT_EQ(d->test, 0);
        EXPECT_EQ(run.unsettled, 0);
        run.End(true);
        run.Done();
        const Loops faces = Faces();
        const MeshReport r = CheckMesh(FacesOf(faces));
        EXPECT_TRUE(r.Closed()) << repeat << ": " << r.Text();
        EXPECT_TRUE(r.Solid()) << repeat << ": " << r.Text();
        EXPECT_NEAR(r.volume, 2.0, 1e-9) << repeat << ": " << r.Text();
        // The ridges run along x (the 4-quad side), one apex per cross-section and repeat.
        const std::vector<V3> apexes = CornersAt(faces, 0.5);
        EXPECT_EQ(apexes.size(), std::size_t(5 * repeat)) << repeat;
        for (const V3& a : apexes) {
            // Turns z into a count of repeats. With three, the apexes lie at z = 1/3, 1 and 5/3;
            // the first gives 1/3 * 3 / 2 - 0.5 = 0, the second 1 and the third 2, whole numbers
            // each.
            const double z = (a.z * repeat / 2.0) - 0.5;
            EXPECT_NEAR(z, std::round(z), 1e-9) << "apex at the middle of each repeat: " << a.z;
            EXPECT_NEAR(a.x, std::round(a.x), 1e-9);
        }
        EXPECT_TRUE(CornersAt(faces, -0.5).empty()) << "raised along +y";
    }
}

// One triangle of width 4 and height 0.5 has the area 1, and over a length of 2 the volume is 2
// once more. The profile is symmetric, so the mirror leaves the apexes at x = 2; what it tests is
// that the mesh still closes.
TEST_F(EngraverToolTest, TheOtherDirectionAndTheMirrorStillCloseAVolumeOfTwo)
{
    // Across the 4-quad side: three cross-sections of width 4 and height 0.5 over 2; mirrored.
    Grid(4, 2);
    LwToolRun run(m_host);
    Start(run);
    st_EngraverData* d = Record(run);
    DragDepth(run, 0.5);
    ASSERT_EQ(d->plateCount, 1);
    // The direction and the mirror are changed in the record behind the tool's back, so another
    // move is needed to build with them. It ends at 1.5 from a start at 1 and so keeps the depth
    // of 0.5.
    d->plateAlongV[0] = 1 - d->plateAlongV[0];
    d->plateFlip[0] = 1;
    run.Move(LwEventBuilder::Dragged(LwToolRun::At("Top", {1.5, 0, 1}), {1, 0, 1}));
    EXPECT_EQ(run.unsettled, 0);
    run.End(true);
    run.Done();
    const Loops faces = Faces();
    const MeshReport r = CheckMesh(FacesOf(faces));
    EXPECT_TRUE(r.Solid()) << r.Text();
    EXPECT_NEAR(r.volume, 2.0, 1e-9) << r.Text();
    const std::vector<V3> apexes = CornersAt(faces, 0.5);
    ASSERT_EQ(apexes.size(), 3u);
    for (const V3& a : apexes) EXPECT_NEAR(a.x, 2.0, 1e-9);
}

// A base quad is known by its four corners at y = 0. The end caps have an apex at 0.5 and so don't
// count as flat. The five apexes at the end show that the relief itself was written.
TEST_F(EngraverToolTest, RemoveLeavesNoBaseQuad)
{
    m_basePolygons = 1;
    Grid(4, 2);
    LwToolRun run(m_host);
    Start(run);
    DragDepth(run, 0.5);
    run.End(true);
    run.Done();
    const Loops faces = Faces();
    // Without this an empty mesh would pass the loop below without a single check.
    ASSERT_FALSE(faces.empty());
    for (const auto& loop : faces) {
        const bool flat = std::all_of(loop.begin(), loop.end(), [](const V3& p) { return std::fabs(p.y) < 1e-12; });
        EXPECT_FALSE(flat && loop.size() == 4) << "a base quad survived";
    }
    EXPECT_EQ(CornersAt(faces, 0.5).size(), 5u);
}

TEST_F(EngraverToolTest, RefusalsAndDepthZeroWriteNothing)
{
    struct Case {
        bool empty, triangle;
        const char* message;
    } cases[] = {{true, false, "No polygons in primary layer!"}, {false, true, "Only polygons with four points!"}};
    for (const Case& c : cases) {
        m_host.polygons.Clear();
        if (!c.empty) Grid(4, 2, 0, c.triangle);
        // Messages pile up over the cases on one host, so the count taken before the run is the
        // index of this case's first message.
        const std::size_t before = m_host.Messages().size();
        LwToolRun run(m_host);
        Start(run);
        DragDepth(run, 0.5);
        EXPECT_EQ(Record(run)->plates, nullptr);
        run.Help();
        ASSERT_GT(m_host.Messages().size(), before) << c.message;
        const LwHost::Message& m = m_host.Messages()[before];
        EXPECT_EQ(m.kind, LwHost::Error) << c.message;
        EXPECT_EQ(m.text, c.message);
        run.End(true);
        run.Done();
        // A refused mesh stays as it was: nothing for the empty layer, and the 8 polygons,
        // triangle included, for the other case.
        EXPECT_EQ(Faces().size(), c.empty ? 0u : 8u) << c.message;
    }

    // All depths 0: the down builds, writes nothing and removes nothing.
    m_host.polygons.Clear();
    Grid(4, 2);
    const Loops before = Faces();
    LwToolRun run(m_host);
    Start(run);
    // A bare down already makes the plate and sets active, but at depth 0 there is no relief to
    // write.
    run.Down(LwToolRun::At("Top", {1, 0, 1}));
    EXPECT_EQ(Record(run)->active, 1);
    EXPECT_EQ(Record(run)->plateCount, 1);
    // The drag ends at x = 1 + NaN, so the distance is NaN as well. The depth must stay 0, or it
    // would spread into each point built from it.
    DragDepth(run, std::nan(""));
    EXPECT_EQ(Record(run)->plateOffset[0], 0.0) << "a drag that is not a number changes no depth";
    run.End(true);
    run.Done();
    // An exact comparison, order included, with no tolerance: it holds because the grid's polygons
    // were never touched.
    EXPECT_EQ(Faces(), before);
}

// A press with the alt button commits the relief and frees the plates; the activate event builds
// anew, and drop and reset both take the tool back to inactive.
TEST_F(EngraverToolTest, RightClickAcceptsAndEventsReset)
{
    // Open ends matter for the second half: caps of the triangle profile would have three corners,
    // and the tool refuses polygons without exactly four. With the base removed too, the committed
    // mesh is made of sloping quads that it can take as new input.
    m_closedEnds = 0;
    m_basePolygons = 1;
    Grid(4, 2);
    LwToolRun run(m_host);
    Start(run);
    st_EngraverData* d = Record(run);
    DragDepth(run, 0.5);
    ASSERT_NE(d->plates, nullptr);
    // Counted just before the press, so the check sees this one commit whatever the drag did
    // before.
    const int commits = run.commits;
    EXPECT_EQ(run.Down(LwToolRun::At("Top", {1, 0, 1}, kLwToolFlagAltButton)), 1);
    EXPECT_EQ(run.commits, commits + 1) << "test 2 commits";
    EXPECT_EQ(d->plates, nullptr);
    EXPECT_EQ(d->plateOffset, nullptr);
    EXPECT_EQ(d->regionCount, 0);
    // The next build analyses the committed relief afresh (all quads without caps), depths 0.
    LwMeshBuilder b(m_host.polygons);
    // The polygons just committed are selected here, since Grid selected the old ones.
    for (LwPolygonHandle p : m_host.polygons.Polygons(LwMeshBuilder::kFace)) b.SelectPolygon(p);
    run.Event(kLwToolEventActivate);
    EXPECT_EQ(d->active, 1);
    ASSERT_NE(d->plates, nullptr);
    for (int j = 0; j < d->plateArrayCount; ++j) EXPECT_EQ(d->plateOffset[j], 0.0);
    // The tool offers three handles while active; after a drop or a reset the count is 0.
    EXPECT_EQ(run.Count(), 3);
    for (int code : {kLwToolEventDrop, kLwToolEventReset}) {
        run.Event(kLwToolEventActivate);
        EXPECT_EQ(d->active, 1);
        run.Event(code);
        EXPECT_EQ(d->active, 0) << code;
        EXPECT_EQ(d->repeatCount, 1);
        EXPECT_EQ(run.Count(), 0);
    }
    EXPECT_EQ(run.unsettled, 0);
    run.End(false);
    run.Done();
}

// With the helpers shown, a down picks the plate under it. The grids lie at x 0 to 2 and 5 to 7,
// far enough apart to be two plates of two regions each.
TEST_F(EngraverToolTest, ShowHelpersPicksOnePlateAndDrawsTheGrids)
{
    m_showHelpers = 1;
    m_showDimensions = 1;
    Grid(2, 1, 0);
    Grid(2, 1, 5);
    LwToolRun run(m_host);
    Start(run);
    st_EngraverData* d = Record(run);
    // The first down finds no plates yet: all plates, and the build makes them.
    run.Down(LwToolRun::At("Top", {20, 0, 20}));
    ASSERT_EQ(d->plateCount, 2);
    EXPECT_EQ(d->regionCount, 4);
    EXPECT_EQ(d->currentPlate, -1);
    // A down on the second grid's region: only that plate follows the drag.
    DragDepth(run, 0.3, V3(6.5, 0, 0.5));
    // Which grid became plate 0 isn't assumed: the first stored position tells, since x above 4
    // belongs to the second grid.
    const int second = d->plates[0].positions[0][0].x > 4 ? 0 : 1;
    EXPECT_EQ(d->currentPlate, second);
    EXPECT_NEAR(d->plateOffset[second], 0.3, 1e-12);
    EXPECT_EQ(d->plateOffset[1 - second], 0.0);
    EXPECT_EQ(run.unsettled, 0);

    LwRecWireDraw draw;
    draw.access.axis = kLwAxisTop;
    draw.access.pxScale = 0.01;
    run.Draw(draw);
    // Each plate of 2 by 1 quads has 7 grid lines of 3 by 2 points, each a move-to and a line-to.
    int solid = 0, dashed = 0;
    // Just the move-to calls are counted, one for each line; their value tells solid, 0, from
    // dashed. A grid of 3 by 2 points has 2 * 2 lines one way and 3 the other, 7 in all.
    for (const auto& c : draw.calls)
        if (c.primitive == LwRecWireDraw::MoveTo) (c.value == 0 ? solid : dashed) += 1;
    // A lower bound, as other solid lines may be drawn too, while the dashed ones must be exactly
    // those of the plate not picked.
    EXPECT_GE(solid, 7);
    EXPECT_EQ(dashed, 7) << "the other plate's 7 lines dashed";
    EXPECT_EQ(draw.Count(LwRecWireDraw::Text), 2) << "one depth label per plate";
    EXPECT_EQ(d->test, 0) << "a draw without a change asks for nothing";
    EXPECT_EQ(d->dirty, 0);
    run.End(false);
    run.Done();
}

// ---- the plate handle functions ----

class EngraverHandlesTest : public LwModuleTest {
protected:
    // These tests call the handle functions on a record they fill themselves, with no host tool
    // behind it. The record holds a plain pointer to the object, so the object must outlive its
    // use. A currentPlate of -1 stands for all plates.
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_gobj = std::make_unique<GObj>(m_elements);
        m_d.gobj = m_gobj.get();
        m_d.currentPlate = -1;
        m_d.repeatCount = 1;
    }
    void TearDown() override
    {
        // The handles go first, while the object they were made from still exists. gtest runs
        // TearDown after a failed ASSERT too, so a library left by a test that stopped early is
        // deleted here; deleting null does nothing.
        freeEngraverHandles(&m_d);
        delete m_d.library;
        m_d.library = nullptr;
        m_gobj.reset();
        LwModuleTest::TearDown();
    }
    // nx by ny unit quads in z = 0.
    void Grid(int nx, int ny)
    {
        // The old handles must go before the mesh changes: they refer to its quads, and
        // allocEngraverHandles keeps plates that already exist, so a second grid would be tested
        // with the plates of the first.
        freeEngraverHandles(&m_d);
        Polys& p = m_gobj->m_polys;
        p.pols.Reset();
        // Positions and element indices are emptied together, because AddPoint fills them again
        // from the start and the quads count on point 0 being the grid's first.
        p.pnts.pos.m_count = 0;
        p.pnts.elemI.m_count = 0;
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) p.pnts.AddPoint(V3(i, j, 0), -1, 64);
        const auto at = [nx](int i, int j) { return j * (nx + 1) + i; };
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const int q[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
                ASSERT_TRUE(p.AddPol(q, 4, 64));
            }
        // Derived from the polygons, so it is reset and allocated again once the last quad is in.
        p.polTopo.Reset();
        p.polTopo.AllocPntPolI();
    }

    // Declared before m_gobj, which is built from it and so has to be destroyed first.
    LwElements m_elements;
    std::unique_ptr<GObj> m_gobj;
    st_EngraverData m_d{};
};

// The flag is 1 when a plate has more quads along U than along V, and 0 for a square, where the
// two are equal.
TEST_F(EngraverHandlesTest, DirectionFlagFollowsTheLongerFirstIndex)
{
    // The test doesn't assume which side of a grid becomes U. Grids of 3 by 5 and 5 by 3 between
    // them must show both cases, and these three flags prove that each one came up.
    bool sawThreeByFive = false, sawFiveByThree = false, sawSquare = false;
    for (auto [nx, ny] : {std::pair{3, 5}, std::pair{5, 3}, std::pair{4, 4}}) {
        Grid(nx, ny);
        allocEngraverHandles(&m_d);
        ASSERT_EQ(m_d.plateCount, 1);
        const st_PLATE& p = m_d.plates[0];
        EXPECT_EQ(m_d.plateArrayCount, 1);
        EXPECT_EQ(m_d.regionCount, nx * ny);
        EXPECT_EQ(p.quadCountU * p.quadCountV, nx * ny);
        EXPECT_EQ(m_d.plateAlongV[0], p.quadCountU > p.quadCountV ? 1 : 0);
        EXPECT_EQ(m_d.plateFlip[0], 0);
        EXPECT_EQ(m_d.plateOffset[0], 0.0);
        sawThreeByFive |= p.quadCountU == 3 && p.quadCountV == 5 && m_d.plateAlongV[0] == 0;
        sawFiveByThree |= p.quadCountU == 5 && p.quadCountV == 3 && m_d.plateAlongV[0] == 1;
        sawSquare |= p.quadCountU == 4 && m_d.plateAlongV[0] == 0;
        // Made once while plates exist.
        st_PLATE* kept = m_d.plates;
        allocEngraverHandles(&m_d);
        EXPECT_EQ(m_d.plates, kept);
    }
    EXPECT_TRUE(sawThreeByFive);
    EXPECT_TRUE(sawFiveByThree);
    EXPECT_TRUE(sawSquare);
    // Freed twice on purpose: the second call finds nothing left and must leave the record empty.
    freeEngraverHandles(&m_d);
    freeEngraverHandles(&m_d);
    EXPECT_EQ(m_d.plates, nullptr);
    EXPECT_EQ(m_d.regions, nullptr);
    EXPECT_EQ(m_d.regionCount, 0);
    EXPECT_EQ(m_d.plateArrayCount, 0);
}

// Each quad has one region, its four corners moved along the normal by the plate's depth. Their x
// and y must be those of the quad, and only z may differ.
TEST_F(EngraverHandlesTest, RegionsLieOnTheirQuadsLiftedByTheDepth)
{
    Grid(3, 2);
    allocEngraverHandles(&m_d);
    ASSERT_EQ(m_d.plateCount, 1);
    const Polys& polys = m_gobj->m_polys;
    const st_PLATE& p = m_d.plates[0];
    for (double h : {0.0, 0.75}) {
        m_d.plateOffset[0] = h;
        // A new depth reaches the regions through this call; writing plateOffset alone leaves them
        // where they were.
        refreshProfileHREGION(&m_d);
        // Regions are numbered with U outside and V inside, so quad (k, l) has the region k *
        // quadCountV + l.
        int b = 0;
        for (int k = 0; k < p.quadCountU; ++k)
            for (int l = 0; l < p.quadCountV; ++l, ++b) {
                const st_HREGION& r = m_d.regions[b];
                ASSERT_EQ(r.count, 4);
                EXPECT_EQ(m_d.regionPlate[b], 0);
                const Pol& quad = *polys.pols[p.quads[k][l]];
                for (int c = 0; c < 4; ++c) {
                    const V3& q = r.pnts[c];
                    // The absolute value leaves open to which side of the plane the plate rises;
                    // the last loop then asks that they all rise to the same one.
                    EXPECT_NEAR(std::fabs(q.z), h, 1e-12);
                    bool corner = false;
                    // The corner may match any of the quad's four, so the test doesn't fix where a
                    // region starts or which way round it goes.
                    for (int e = 0; e < 4; ++e) {
                        const V3& base = polys.pnts.pos.m_array[quad.chain.m_array[e]];
                        corner |= std::fabs(base.x - q.x) < 1e-12 && std::fabs(base.y - q.y) < 1e-12;
                    }
                    EXPECT_TRUE(corner) << "region " << b << " corner " << c;
                }
            }
        // All regions lifted to the same side.
        for (int q = 1; q < m_d.regionCount; ++q) EXPECT_EQ(m_d.regions[q].pnts[0].z, m_d.regions[0].pnts[0].z);
    }
}

// The depth is the shorter side times the profile's height over its width, divided by the repeats.
// The library is set up by hand here, as there is no tool to do it.
TEST_F(EngraverHandlesTest, FixedShapeDepthKeepsTheProportions)
{
    // Writes the shapes and sets the options' library folder, so it has to come before the library
    // is given its root below.
    EngraverLibrary lib(m_home.Dir());
    ASSERT_TRUE(lib.Ok());
    Grid(4, 6);
    allocEngraverHandles(&m_d);
    ASSERT_EQ(m_d.plateCount, 1);
    m_d.library = new CShapeLibrary();
    st_LIB_OPTIONS record{};
    m_d.library->IniElemRootPathNotify(&m_elements, RefreshClassicLibraryRoot(), SSlave<Cell>());
    // The library keeps the address of this local record, so the record must stay alive for as
    // long as the library uses it, and file is set in it afterwards without another call.
    m_d.library->m_records.Add(&record, 1);
    m_d.library->ChangeLibIndex_LOCK(0, true);
    int file = -1;
    for (int i = 0; i < m_d.library->m_files.Count(); ++i)
        if (std::string("b-wide.s1d") == m_d.library->m_files[i]->name) file = i;
    ASSERT_GE(file, 0);
    record.file = file;
    // The shorter side 4, "origin dim" 2 by 1, two repeats: 4 * 0.5 / 2.
    m_d.repeatCount = 2;
    refreshOffsetWithFixedShape(&m_d);
    EXPECT_NEAR(m_d.plateOffset[0], 1.0, 1e-12);
    // Only the current plate changes.
    m_d.plateOffset[0] = 3;
    // With one repeat the depth is 4 * 0.5 = 2, which replaces the 3 written just before.
    m_d.currentPlate = 0;
    m_d.repeatCount = 1;
    refreshOffsetWithFixedShape(&m_d);
    EXPECT_NEAR(m_d.plateOffset[0], 2.0, 1e-12);
    // Deleted here while the local record still exists; the null after it keeps TearDown from
    // deleting the library a second time.
    delete m_d.library;
    m_d.library = nullptr;
}

TEST_F(EngraverToolTest, SeededReliefsHash)
{
    // Grids of 1 to 6 by 1 to 6 quads, depths, repeat counts, both base modes: the written faces'
    // corners hashed in order (printed, to show a change of the build's speed leaves them alone).
    std::uint64_t hash = 1469598103934665603ull;
    std::uint32_t seed = 12345;
    // Unsigned arithmetic wraps at 32 bits by the rules of the language, so the same seed gives
    // the same sequence everywhere.
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int k = 0; k < 12; ++k) {
        m_host.polygons.Clear();
        Grid(1 + int(next() % 6), 1 + int(next() % 6), double(next() % 5));
        m_basePolygons = int(next() % 2);
        LwToolRun run(m_host);
        Start(run);
        Record(run)->repeatCount = 1 + int(next() % 3);
        // Depths run from 0.1 to 0.1 + 99 / 50 = 2.08, so none of the reliefs is flat.
        DragDepth(run, 0.1 + double(next() % 100) / 50.0);
        run.End(true);
        run.Done();
        for (const auto& loop : Faces())
            for (const V3& p : loop)
                for (double c : {p.x, p.y, p.z}) {
                    // Each coordinate is rounded to a whole number of 1e-9 steps, 0.5 to
                    // 500000000, so noise in the last bits rarely reaches the hash and -0.0 counts
                    // as 0.
                    const std::int64_t q = std::llround(c * 1e9);
                    hash = (hash ^ std::uint64_t(q)) * 1099511628211ull;
                }
    }
    // The value is printed and not checked, so a change in it has to be noticed by comparing two
    // runs.
    std::printf("engraver relief hash %016llx\n", static_cast<unsigned long long>(hash));
}

// Seeded rows of one to three grids, each plate flipped or not and dragged again: the written mesh
// keeps its hash.
TEST_F(EngraverToolTest, SeededPlatesWithFlipsKeepTheirHash)
{
    LwMeshHash all;
    std::uint32_t seed = 977;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        m_host.polygons.Clear();
        const int grids = 1 + int(next() % 3);
        for (int g = 0; g < grids; ++g) {
            // One draw a statement: the order of a call's arguments is the compiler's.
            const int rows = 1 + int(next() % 4);
            const int cols = 1 + int(next() % 3);
            // Grids start 10 apart and are at most 4 wide, so they never touch and each must
            // become a plate of its own, as the count after the drag checks.
            Grid(rows, cols, 10.0 * g);
        }
        m_basePolygons = int(next() % 2);
        LwToolRun run(m_host);
        Start(run);
        st_EngraverData* d = Record(run);
        d->repeatCount = 1 + int(next() % 3);
        DragDepth(run, 0.2 + double(next() % 50) / 50.0);
        ASSERT_EQ(d->plateCount, grids);
        // The flips are written into the record after the first build. The move that follows, from
        // 1 to 1.4, sets a new depth of 0.4 and builds with them.
        for (int j = 0; j < d->plateCount; ++j) d->plateFlip[j] = int(next() % 2);
        run.Move(LwEventBuilder::Dragged(LwToolRun::At("Top", {1.4, 0, 1}), {1, 0, 1}));
        run.End(true);
        run.Done();
        all.Add(m_host.polygons);
    }
    // A fixed value for the whole sequence: a wanted change to the mesh that is written means
    // taking over the new one, which the failure prints in hex.
    EXPECT_EQ(all.h, 0xa9a55074bd6a700eull) << std::hex << all.h;
}

TEST_F(EngraverHandlesTest, TheDrawnGridClosesAWrappedPlate)
{
    // 8 quads round z, 2 high: closed along one grid index, so its lines wrap to the first point.
    Polys& p = m_gobj->m_polys;
    for (int j = 0; j <= 2; ++j)
        for (int k = 0; k < 8; ++k) p.pnts.AddPoint(V3(std::cos(k * M_PI / 4), std::sin(k * M_PI / 4), j), -1, 64);
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 8; ++k) {
            // The modulo closes the ring: for k = 7 in the lower row a is 7 and b is 0, so the
            // last quad shares its edge with the first.
            const int a = j * 8 + k, b = j * 8 + (k + 1) % 8;
            const int q[4] = {a, b, b + 8, a + 8};
            ASSERT_TRUE(p.AddPol(q, 4, 64));
        }
    p.polTopo.Reset();
    p.polTopo.AllocPntPolI();
    allocEngraverHandles(&m_d);
    ASSERT_EQ(m_d.plateCount, 1);
    const st_PLATE& plate = m_d.plates[0];
    // Any of the three flags will do, since the test doesn't settle which grid index runs round
    // the ring.
    ASSERT_EQ(plate.closed || plate.closedU || plate.closedV, true);
    // The style number is also the value expected in the move-to calls: 0 for solid, 1 for dashed.
    // Both draw the same lines, 3 * 8 round the rings and 8 * 2 up the columns, so 80 calls.
    for (int style : {0, 1}) {
        LwRecWireDraw draw;
        if (style == 0) DRAW_PROFILE_SOLID(draw.Access(), plate, 0.5);
        else DRAW_PROFILE_DASH(draw.Access(), plate, 0.5);
        // 8 lines round each of the 3 rings and 2 up each of the 8 columns, every one a move and a line.
        ASSERT_EQ(draw.calls.size(), 2u * (3 * 8 + 8 * 2)) << style;
        for (std::size_t k = 0; k < draw.calls.size(); ++k) {
            const LwRecWireDraw::Call& c = draw.calls[k];
            EXPECT_EQ(c.primitive, k % 2 == 0 ? LwRecWireDraw::MoveTo : LwRecWireDraw::LineTo);
            if (k % 2 == 0) {
                EXPECT_EQ(c.value, style);
            }
            // Every point lifted alike along its averaged normal: one radius, off the unit ring.
            const double r = std::hypot(c.pos[0], c.pos[1]);
            const double r0 = std::hypot(draw.calls[0].pos[0], draw.calls[0].pos[1]);
            EXPECT_NEAR(r, r0, 1e-5);
            // Lifted by 0.5, the unit ring has a radius of about 1.5 or 0.5 depending on the side,
            // so it is off by more than 0.4 either way.
            EXPECT_GT(std::fabs(r - 1.0), 0.4);
        }
        // No line has length zero: the wrap joins the last point to the first, never a point to itself.
        for (std::size_t k = 0; k + 1 < draw.calls.size(); k += 2) {
            const auto& a = draw.calls[k].pos;
            const auto& b = draw.calls[k + 1].pos;
            // The shortest true line is the chord of an eighth of the ring. At a radius of 0.5
            // that is 2 * 0.5 * sin(22.5 degrees), about 0.38, well above the limit.
            EXPECT_GT(std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]), 0.1);
        }
    }
}

// The form: without plates every set answers 2 and changes nothing; with them the buttons turn
// and size the current plate (every plate in "all"), and a stale current plate reaches none.
TEST_F(EngraverToolTest, FormStoresNothingBeforePlatesThenActsOnThem)
{
    // Four quads along the plate's U: its profile starts along V.
    Grid(2, 4);
    LwToolRun run(m_host);
    // The profile of stored size 2 by 1 is used so that the ratio button has a proportion other
    // than 1 to work with.
    Start(run, "b-wide.s1d");
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_EngraverData* d = Record(run);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // These sets run before any down. Count 5 reads back as 1 and freeze error 0.5 as 0.001, the
    // values from Start: the answer 2 alone doesn't tell that something was stored.
    const XPanelTable table{
        "engraver",
        {{kEngClosedEnds, "closed ends", "iBoolean", "integer"},
         {kEngBasePolygons, "base polygons", "iChoice", "integer"},
         {kEngFreezeError, "max freeze error", "distance", "distance"},
         {kEngCount, "count", "integer", "integer"},
         {kEngThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
         {kEngShape, "Shape", "iPopChoice", "integer"},
         {kEngLibrary, "Library", "iPopChoice", "integer"},
         {kEngPreviewRows, "preview rows", "integer", "integer"},
         {kEngMode, "Mode", "iChoice", "integer"},
         {kEngOffset, "Offset", "distance", "distance"},
         {kEngRotate90, "Rotate 90", "vButton", "integer"},
         {kEngRatio, "set original ratio", "vButton", "integer"},
         {kEngShowHelpers, "show helpers", "iBoolean", "integer"},
         {kEngShowDim, "Show Dimensions", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpStringList, kLwXpButton, kLwXpButton, kLwXpDrawFunc, kLwXpZoomFunc, kLwXpDrawnStyle,
         kLwXpPopFuncs, kLwXpPopFuncs, kLwXpDivider},
        {kEngThumbnail, kEngOffset, kEngRotate90, kEngRatio, 0x800A},
        // No plates yet: answered 2, nothing stored, neither file touched.
        {
            {kEngCount, S::Int, {5}, 2, {1}, false, 0, 0},
            {kEngClosedEnds, S::Int, {0}, 2, {1}, false, 0, 0},
            {kEngBasePolygons, S::Int, {1}, 2, {0}, false, 0, 0},
            {kEngFreezeError, S::Double, {0.5}, 2, {0.001}, false, 0, 0},
        },
    };
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    EXPECT_EQ(form->StringList(kEngBasePolygons), (std::vector<std::string>{"align", "remove"}));
    EXPECT_EQ(form->StringList(kEngMode), (std::vector<std::string>{"single", "all"}));
    EXPECT_TRUE(form->Press(kEngRotate90)) << "no plates: nothing turns";

    // The first down makes the one plate; its profile runs along V.
    DragDepth(run, 0.25);
    ASSERT_EQ(d->plateArrayCount, 1);
    // Four presses go full circle. Each one swaps the direction, and the mirror changes on the
    // presses that leave V: from (1, 0) to (0, 1), (1, 1), (0, 0) and back to (1, 0).
    const std::pair<int, int> walk[] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    EXPECT_EQ(d->plateAlongV[0], 1);
    EXPECT_EQ(d->plateFlip[0], 0);
    for (const auto& [alongV, flip] : walk) {
        // Cleared before each press, so the 1 found after it comes from this press and not from an
        // earlier one.
        d->test = 0;
        ASSERT_TRUE(form->Press(kEngRotate90));
        EXPECT_EQ(d->plateAlongV[0], alongV);
        EXPECT_EQ(d->plateFlip[0], flip);
        EXPECT_EQ(d->test, 1);
    }
    // "origin dim" 2 by 1 over the shorter boundary 2, in two repeats.
    int v = 2;
    ASSERT_EQ(form->Set(kEngCount, &v), 2);
    EXPECT_EQ(d->active, 1);
    ASSERT_TRUE(form->Press(kEngRatio));
    ASSERT_NE(form->Get(kEngOffset), nullptr);
    // The shorter side 2 times the proportion 1/2, over two repeats: 2 * 0.5 / 2 = 0.5.
    EXPECT_NEAR(*static_cast<const double*>(form->Get(kEngOffset)), 0.5, 1e-12);
    // The least counts and the Top view's floor of the freeze error.
    v = 0;
    ASSERT_EQ(form->Set(kEngCount, &v), 2);
    EXPECT_EQ(d->repeatCount, 1);
    ASSERT_EQ(form->Set(kEngPreviewRows, &v), 2);
    EXPECT_EQ(*static_cast<const int*>(form->Get(kEngPreviewRows)), 1);
    double tiny = 1e-9;
    ASSERT_EQ(form->Set(kEngFreezeError, &tiny), 2);
    EXPECT_EQ(options->engraverMaxFreezeError, 0.001);
    // The buttons work through Press; a plain set on them is answered with 0.
    EXPECT_EQ(form->Set(kEngRotate90, &v), 0);
    EXPECT_EQ(form->Set(kEngRatio, &v), 0);
    run.End(false);
    run.Done();
}

TEST_F(EngraverToolTest, FormOffsetsInBothModesAndStaleOrEmptyChangeNothing)
{
    Grid(2, 1, 0);
    Grid(2, 1, 4);
    Grid(2, 1, 8);
    // Made before the activation, so that the library finds this folder when it lists them.
    std::filesystem::create_directories(m_lib->Root() + "/ShapeLib1D/empty");
    LwToolRun run(m_host);
    Start(run, "b-wide.s1d");
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_EngraverData* d = Record(run);
    // A drag of no length makes the three plates and leaves their depths at 0, ready for the
    // values written below.
    DragDepth(run, 0.0);
    ASSERT_EQ(d->plateArrayCount, 3);
    d->plateOffset[0] = 1;
    d->plateOffset[1] = 1.5;
    d->plateOffset[2] = 3;
    int mode = 1;
    ASSERT_EQ(form->Set(kEngMode, &mode), 2);
    EXPECT_EQ(d->currentPlate, -1);
    // In "all" the plates move by one shared difference and aren't set to one depth: 1, 1.5 and 3
    // become 2, 2.5 and 4.
    double offset = 2;
    ASSERT_EQ(form->Set(kEngOffset, &offset), 2);
    EXPECT_EQ(d->plateOffset[0], 2.0);
    EXPECT_EQ(d->plateOffset[1], 2.5);
    EXPECT_EQ(d->plateOffset[2], 4.0);
    mode = 0;
    ASSERT_EQ(form->Set(kEngMode, &mode), 2);
    EXPECT_EQ(d->currentPlate, 0);
    EXPECT_EQ(*static_cast<const int*>(form->Get(kEngMode)), 0);
    // In "single" the value is the depth itself and goes to plate 0 alone.
    offset = 0.75;
    ASSERT_EQ(form->Set(kEngOffset, &offset), 2);
    EXPECT_EQ(d->plateOffset[0], 0.75);
    EXPECT_EQ(d->plateOffset[1], 2.5);
    EXPECT_EQ(d->plateOffset[2], 4.0);
    // A current plate past the plates: neither button reaches an array.
    d->currentPlate = 5;
    // Copies of the three arrays, whose length of 3 was asserted above. The presses below still
    // succeed, so comparing with these is what shows that nothing was written.
    const std::vector<double> depths(d->plateOffset, d->plateOffset + 3);
    const std::vector<int> along(d->plateAlongV, d->plateAlongV + 3), flips(d->plateFlip, d->plateFlip + 3);
    ASSERT_TRUE(form->Press(kEngRotate90));
    ASSERT_TRUE(form->Press(kEngRatio));
    EXPECT_EQ(std::vector<double>(d->plateOffset, d->plateOffset + 3), depths);
    EXPECT_EQ(std::vector<int>(d->plateAlongV, d->plateAlongV + 3), along);
    EXPECT_EQ(std::vector<int>(d->plateFlip, d->plateFlip + 3), flips);
    // A folder without a shape gives no ratio.
    d->currentPlate = -1;
    int empty = -1;
    // The folder is looked up by name, so the test doesn't depend on where "empty" stands in the
    // list.
    for (int i = 0; i < PopCnt_dir_F(nullptr); ++i)
        if (std::string(PopFnc_dir_F(nullptr, i)) == "empty") empty = i;
    ASSERT_GE(empty, 0);
    ASSERT_EQ(form->Set(kEngLibrary, &empty), 2);
    ASSERT_TRUE(form->Press(kEngRatio));
    EXPECT_EQ(std::vector<double>(d->plateOffset, d->plateOffset + 3), depths);
    run.End(false);
    run.Done();
    // After done the buttons reach no record: the host logs a press into the destroyed form.
    EXPECT_EQ(panelEngraver, nullptr);
    const std::size_t logged = m_host.formLog.size();
    EXPECT_FALSE(form->Press(kEngRatio));
    EXPECT_GT(m_host.formLog.size(), logged);
}
