// The mirror, line magnet and UCS magnet tools in the headless Modeler, Top view (work plane
// y = 0): a cube mirrored with and without the original, a line along the work plane's normal, a
// selected quad beside an unselected one; a grid's rows pulled onto a dragged line, the band and
// the marks drawn (and the picture); points flattened onto the UCS plane, the threshold dragged
// and typed, the auto UCS laid on a clicked face; both forms' tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/scene/Ucs.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/MirrorTool.h"
#include "hosts/lightwave/classic/panelSnapOptions.h"
#include "hosts/lightwave/classic/q_LineMagnet.h"
#include "hosts/lightwave/classic/q_UCSMagnet.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/WirePicture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwHostForm.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;
using P3 = LwMeshBuilder::P3;

V3 At(const LwCorePoint* p) { return V3(p->xyz[0], p->xyz[1], p->xyz[2]); }
V3 At(LwPntID id) { return At(static_cast<const LwCorePoint*>(id)); }

// Keeps the polygons of the face type, so curves are left out, in the host's live order. The tests
// index into that order, for instance to take the last six faces as the mirror image.
std::vector<const LwCorePolygon*> Faces(const LwHost& host)
{
    std::vector<const LwCorePolygon*> out;
    for (const LwCorePolygon* f : host.polygons.Live())
        if (f->type == LwMeshBuilder::kFace) out.push_back(f);
    return out;
}

// The faces' loops checked as one mesh.
MeshReport Check(const std::vector<const LwCorePolygon*>& faces)
{
    std::vector<std::vector<V3>> loops;
    for (const LwCorePolygon* f : faces) {
        loops.emplace_back();
        for (LwPntID id : f->ids) loops.back().push_back(At(id));
    }
    return CheckMesh(FacesOf(loops), 1e-12);
}

CSys<double> World()
{
    CSys<double> cs;
    cs.origin = V3(0, 0, 0);
    cs.I = V3(1, 0, 0);
    cs.J = V3(0, 1, 0);
    cs.K = V3(0, 0, 1);
    return cs;
}

// Compares by distance, for results that went through rounding; the tests use == instead where a
// point must be untouched to the last bit.
bool Same(const V3& a, const V3& b, double tol = 1e-12) { return (a - b).Length() <= tol; }

// The recorded lines (a move-to and the line-to after it), as double ends.
struct Segment {
    V3 a, b;
};
// Only a move-to directly followed by a line-to counts. In a chain of move-to, line-to, line-to
// the second stretch is not returned.
std::vector<Segment> Lines(const LwRecWireDraw& draw)
{
    std::vector<Segment> out;
    for (std::size_t k = 1; k < draw.calls.size(); ++k) {
        const LwRecWireDraw::Call& m = draw.calls[k - 1];
        const LwRecWireDraw::Call& l = draw.calls[k];
        if (m.primitive != LwRecWireDraw::MoveTo || l.primitive != LwRecWireDraw::LineTo) continue;
        out.push_back({V3(m.pos[0], m.pos[1], m.pos[2]), V3(l.pos[0], l.pos[1], l.pos[2])});
    }
    return out;
}
// Whether the segment lies on the line through p along the unit u (float ends: 1e-5).
bool OnLine(const Segment& s, const V3& p, const V3& u)
{
    // Takes the part of q - p along u away and measures the rest, which is the distance from the
    // line only if u has length 1. With p = (0, 0, 1) and u = (1, 0, 0), the point (3, 0, 1.5) is
    // 0.5 off. The length test at the end rejects segments shrunk to a point, which would lie on
    // many lines.
    const auto off = [&](const V3& q) { return ((q - p) - u * (q - p).Dot(u)).Length(); };
    return off(s.a) < 1e-5 && off(s.b) < 1e-5 && (s.b - s.a).Length() > 0.1;
}
}  // namespace

class MirrorMagnetToolsTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        Fresh();
    }
    // Replaces the host with one holding an empty mesh and makes it current. Pointers into the old
    // host's mesh dangle afterwards, so the loops call this before they build a mesh or start a
    // run.
    void Fresh()
    {
        m_hp = std::make_unique<LwHost>();
        m_hp->MakeCurrent();
    }
    LwHost& H() { return *m_hp; }
    const LwHost& H() const { return *m_hp; }
    template <class D>
    static D* Rec(LwToolRun& run)
    {
        // The cast is unchecked: D has to be the record type of the tool that was activated on
        // this run.
        return static_cast<D*>(run.Tool().instance);
    }
    // The line drawn by two clicks in the Top view.
    static void Line(LwToolRun& run, const LwVec3& from, const LwVec3& to)
    {
        run.Down(LwEventBuilder::Top(from, 0.01));
        run.Down(LwEventBuilder::Top(to, 0.01));
    }
    // The assertion leaves only this function when the tag is missing; the calling test goes on,
    // with a failure recorded.
    static void SetMode(int mode)
    {
        Tag* t = UcsModeTag();
        ASSERT_NE(t, nullptr);
        *t->IntDirt() = mode;
    }
    // Runs the table against the tool's open form and returns one text per difference, so an empty
    // result means the form conforms. The options are saved first, and the paths of the record and
    // the tree go along to the check.
    std::vector<std::string> Conform(LwToolRun& run, const XPanelTable& table, int* test, int* dirty)
    {
        Path<char> record, tree;
        EXPECT_TRUE(options_file::RecordPath(record, true));
        EXPECT_TRUE(options_file::TreePath(tree));
        EXPECT_EQ(SaveOptions(options, g_opt), 1);
        LwHostForm* form = run.Panel();
        // A missing form is reported as a difference, so the caller fails with a text instead of
        // dereferencing null.
        if (!form) return {"no form"};
        return XPanelConformance(*form, table, {record.Text(), tree.Text()}, test, dirty);
    }
    // A quad of the plane y = 0 from four points, selected or not.
    LwPolygonHandle Quad(const std::vector<P3>& ps, bool selected = true)
    {
        LwMeshBuilder b(H().polygons);
        LwPolygonHandle q = b.PolygonAt(LwMeshBuilder::kFace, ps);
        if (selected) b.SelectPolygon(q);
        return q;
    }
    // Grid points of the rows z = 0 to 2 and the columns x = 0 to 2, by 0.5 (row by row), and the
    // 16 quads over them, selected.
    void Grid()
    {
        LwMeshBuilder b(H().polygons);
        // The point of column i and row j gets the index j * 5 + i, which the quads below count
        // on. The quad at j = 1, i = 2 uses 7, 8, 13 and 12. The points must therefore be the
        // first ones this builder adds.
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i) b.Point({0.5 * i, 0.0, 0.5 * j});
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                b.SelectPolygon(
                    b.Polygon(LwMeshBuilder::kFace, {j * 5 + i, j * 5 + i + 1, (j + 1) * 5 + i + 1, (j + 1) * 5 + i}));
    }
    // Takes in the points of curves as well as faces, in the host's order. Comparing two of these
    // lists with == therefore catches a moved, added, removed or reordered point.
    std::vector<V3> Positions() const
    {
        std::vector<V3> out;
        for (const LwCorePoint* p : H().polygons.LivePoints()) out.push_back(At(p));
        return out;
    }
    std::unique_ptr<LwHost> m_hp;
};

// ---- mirror ----

TEST_F(MirrorMagnetToolsTest, MirrorCopiesOrReplacesTheCubeAcrossTheLine)
{
    // The same cube is mirrored once with the original kept and once with it replaced, each time
    // in a new host so that the counts start from nothing.
    for (const int cloned : {1, 0}) {
        SCOPED_TRACE(cloned);
        Fresh();
        LwMeshBuilder b(H().polygons);
        for (LwPolygonHandle f : b.Box({2, 0, 0}, {3, 1, 1})) b.SelectPolygon(f);
        // The corners are copied as values because with "Cloned" off the original faces and points
        // are gone by the time they are compared.
        std::vector<std::vector<V3>> before;
        for (const LwCorePolygon* f : Faces(H())) {
            before.emplace_back();
            for (LwPntID id : f->ids) before.back().push_back(At(id));
        }
        LwToolRun run(H());
        ASSERT_EQ(run.Activate(&Activate_q_MirrorTool), 0);
        int v = cloned;
        EXPECT_EQ(run.Set(kMirrorCloned, &v), 2);
        // The line runs along z through x = 0 in the work plane, so the mirror plane is x = 0 and
        // the cube from x = 2 to 3 must land between -3 and -2.
        Line(run, {0, 0, -1}, {0, 0, 1});
        run.End(true);
        run.Done();
        const std::vector<const LwCorePolygon*> faces = Faces(H());
        ASSERT_EQ(H().polygons.LivePoints().size(), cloned ? 16u : 8u);
        ASSERT_EQ(faces.size(), cloned ? 12u : 6u);
        // The image is added after what was there, so it is the last six faces in both cases:
        // faces 6 to 11 beside a kept original, 0 to 5 when it was replaced.
        const std::vector<const LwCorePolygon*> image(faces.end() - 6, faces.end());
        const MeshReport r = Check(image);
        EXPECT_TRUE(r.Closed()) << r.Text();
        EXPECT_NEAR(r.volume, 1.0, 1e-12);
        for (const LwCorePolygon* f : image)
            for (LwPntID id : f->ids) {
                const V3 p = At(id);
                EXPECT_TRUE(p.x >= -3 && p.x <= -2 && p.y >= 0 && p.y <= 1 && p.z >= 0 && p.z <= 1);
            }
        // The kept original is checked as a mesh of its own, to show that adding the image left it
        // closed and of the same volume.
        if (cloned) {
            const MeshReport o = Check({faces.begin(), faces.begin() + 6});
            EXPECT_TRUE(o.Closed()) << o.Text();
            EXPECT_NEAR(o.volume, 1.0, 1e-12);
        }
        // Face (v0, v1, v2, v3) becomes (v0', v3', v2', v1') across x = 0.
        for (std::size_t k = 0; k < 6; ++k) {
            ASSERT_EQ(image[k]->ids.size(), 4u);
            // A reflection reverses the sense in which a loop runs. Keeping the first corner and
            // running the others backwards restores it; with the corner order unchanged the image
            // would be inside out.
            const std::size_t want[4] = {0, 3, 2, 1};
            for (std::size_t c = 0; c < 4; ++c) {
                const V3 o = before[k][want[c]];
                EXPECT_TRUE(Same(At(image[k]->ids[c]), V3(-o.x, o.y, o.z))) << k << " " << c;
            }
        }
    }
}

// With "Cloned" off the original is normally deleted. These two degenerate lines give no mirror
// plane, so a tool that deleted first and then found nothing to build would lose the cube.
TEST_F(MirrorMagnetToolsTest, MirrorWithoutAPlaneOrLengthChangesNothing)
{
    LwMeshBuilder b(H().polygons);
    for (LwPolygonHandle f : b.Box({2, 0, 0}, {3, 1, 1})) b.SelectPolygon(f);
    const std::vector<V3> before = Positions();
    int off = 0;
    for (const bool alongNormal : {false, true}) {
        SCOPED_TRACE(alongNormal ? "along the normal" : "Dist 0");
        LwToolRun run(H());
        ASSERT_EQ(run.Activate(&Activate_q_MirrorTool), 0);
        st_MirrorData* d = Rec<st_MirrorData>(run);
        EXPECT_EQ(run.Set(kMirrorCloned, &off), 2);
        // The counter is read before the line is drawn, so that the zero-length line can be shown
        // to build no image at all, and not merely one that is discarded.
        const int images = mirrorToolImages;
        if (alongNormal) {
            // The handles along the work plane's normal: no plane, and "Cloned" off removes nothing.
            Line(run, {0, 0, -1}, {0, 0, 1});
            ASSERT_TRUE(d->tool->IsPivot() && d->tool->m_dirHnd.Obj());
            // K is the work plane's normal. A line parallel to it spans no plane together with it,
            // and two clicks in the Top view cannot draw such a line, so the direction handle is
            // moved directly and the build is run by hand.
            const V3 k = d->tool->WorkUcsC()->CSysC().K;
            d->tool->m_dirHnd->m_pos = d->tool->m_pivotHnd->m_pos + k * 2.0;
            run.Build();
        } else {
            // Both clicks fall on the same point, which leaves the line without a length or
            // direction.
            Line(run, {0, 0, 0}, {0, 0, 0});
            EXPECT_EQ(mirrorToolImages, images);
        }
        run.End(true);
        run.Done();
        EXPECT_EQ(Positions(), before);
        EXPECT_EQ(Faces(H()).size(), 6u);
    }
}

TEST_F(MirrorMagnetToolsTest, MirrorReplacingAQuadKeepsItsUnselectedNeighboursCorners)
{
    LwMeshBuilder b(H().polygons);
    // The two quads share the corners p[1] and p[4] at x = 2. Replacing the selected quad may
    // delete only p[0] and p[5]; deleting all four of its corners would break the neighbour.
    const std::vector<int> p = b.Points({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 0, 1}, {2, 0, 1}, {1, 0, 1}});
    b.SelectPolygon(b.Polygon(LwMeshBuilder::kFace, {p[0], p[1], p[4], p[5]}));
    b.Polygon(LwMeshBuilder::kFace, {p[1], p[2], p[3], p[4]});
    int off = 0;
    LwToolRun run(H());
    ASSERT_EQ(run.Activate(&Activate_q_MirrorTool), 0);
    EXPECT_EQ(run.Set(kMirrorCloned, &off), 2);
    Line(run, {0, 0, -1}, {0, 0, 1});
    run.End(true);
    run.Done();
    const std::vector<const LwCorePolygon*> faces = Faces(H());
    ASSERT_EQ(faces.size(), 2u);
    // The unselected quad first (it stayed), with its four corners where they were.
    const V3 want[4] = {V3(2, 0, 0), V3(3, 0, 0), V3(3, 0, 1), V3(2, 0, 1)};
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(Same(At(faces[0]->ids[size_t(c)]), want[c])) << c;
    // 4 kept, 4 of the image; the selected quad's own two corners gone.
    EXPECT_EQ(H().polygons.LivePoints().size(), 8u);
}

// ---- line magnet ----

TEST_F(MirrorMagnetToolsTest, LineMagnetPullsTheRowsNearTheLineOntoIt)
{
    // The line lies at z = 1.25, so the rows at 1.0 and 1.5 are exactly 0.25 away. The distance
    // 0.25 catches neither because the limit itself is excluded; 0.5 catches both, five points
    // each, and leaves the rows at 0.5 and 2.0, which are 0.75 away.
    struct Case {
        double distance;
        int movedCount;
    } cases[] = {{0.25, 0}, {0.5, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Fresh();
        Grid();
        LwMeshBuilder b(H().polygons);
        // Beyond the line's end, and a curve point in row 1.
        Quad({{4, 0, 1}, {5, 0, 1}, {5, 0, 1.5}, {4, 0, 1.5}});
        // The curve's first point is only 0.25 from the line but must stay where it is: the tool
        // moves the points of faces, not of curves. The far quad above is caught although the line
        // ends at x = 2, since the distance is taken to the endless line.
        b.SelectPolygon(b.PolygonAt(kLwTypeCUR2, {{0.25, 0, 1}, {0.25, 0, 0.25}}));
        const std::vector<V3> before = Positions();
        LwToolRun run(H());
        ASSERT_EQ(run.Activate(&Activate_q_LineMagnetTool), 0);
        options->lineMagnetThreshold = c.distance;  // after the activation's load
        st_LineMagnetData* d = Rec<st_LineMagnetData>(run);
        Line(run, {0, 0, 1.25}, {2, 0, 1.25});
        run.Build();
        // The tool's lists are copied while the run is still going, before End and Done finish
        // with its record.
        std::vector<V3> movedOld;
        for (int k = 0; k < d->moved.m_count; ++k) movedOld.push_back(d->moved.m_array[k]);
        std::vector<V3> snapshot;
        for (int k = 0; k < d->out->inPnts.m_count; ++k) snapshot.push_back(d->out->inPnts.m_array[k]);
        LwRecWireDraw draw;
        draw.access.axis = kLwAxisTop;
        draw.access.pxScale = 0.01;
        run.Draw(draw);
        run.End(true);
        run.Done();
        const std::vector<V3> after = Positions();
        ASSERT_EQ(after.size(), before.size());
        std::vector<V3> wantMoved;
        for (std::size_t k = 0; k < after.size(); ++k) {
            // The curve was added last, so its two points are the last two of the list.
            const bool curve = k + 2 >= after.size();
            // The exact comparison is sound here because multiples of 0.5 have no rounding error
            // in a double.
            const bool caught = c.movedCount > 0 && !curve && (before[k].z == 1.0 || before[k].z == 1.5);
            if (caught) {
                wantMoved.push_back(before[k]);
                // A caught point slides square to the line: x stays, and z becomes 1.25 without
                // any rounding.
                EXPECT_EQ(after[k], V3(before[k].x, 0.0, 1.25)) << k;
            } else {
                EXPECT_EQ(after[k], before[k]) << k << " bit-identical";
            }
        }
        // 10 of the grid and the far quad's 4, in the order of the tool's points.
        EXPECT_EQ(int(wantMoved.size()), c.movedCount ? c.movedCount + 4 : 0);
        // The tool lists its points in an order of its own, which need not be the host's. The
        // expected points are therefore sorted by the tool's snapshot before the lists are
        // compared.
        std::vector<V3> inOrder;
        for (const V3& p : snapshot)
            if (std::find(wantMoved.begin(), wantMoved.end(), p) != wantMoved.end()) inOrder.push_back(p);
        EXPECT_EQ(movedOld, inOrder);
        // The band's edges at z = 0.75 and 1.75 (the distance either side), one mark per entry.
        const std::vector<Segment> lines = Lines(draw);
        for (const double z : {1.25 - c.distance, 1.25 + c.distance})
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [&](const Segment& s) { return OnLine(s, V3(0, 0, z), V3(1, 0, 0)); }),
                      1)
                << z;
        // The marks stand at the positions the points had before the move. A small tolerance is
        // used because the recorded positions are not exact to a double.
        for (const V3& p : movedOld) {
            int marks = 0;
            for (const LwRecWireDraw::Call& k : draw.calls)
                marks += k.primitive == LwRecWireDraw::Circle && k.radius == LwViewport::kPointRadius[0] &&
                         k.value == LwViewport::kCircleMode && Same(V3(k.pos[0], k.pos[1], k.pos[2]), p, 1e-6);
            EXPECT_EQ(marks, 1) << p.x << " " << p.z;
        }
        // Only the case that moves points has marks to show, so only it is compared with the
        // picture.
        if (c.movedCount) {
            const double centre[3] = {2.5, 0, 1};
            ExpectWirePicture(draw, kLwAxisTop, 0.02, centre, 320, 200, "line_magnet_top.png");
        }
    }
}

TEST_F(MirrorMagnetToolsTest, LineMagnetWithoutALineOrAlongTheNormalMovesNothing)
{
    Grid();
    const std::vector<V3> before = Positions();
    LwToolRun run(H());
    ASSERT_EQ(run.Activate(&Activate_q_LineMagnetTool), 0);
    // A distance of 10 reaches every point of the grid, so a result of no moved points can only
    // come from the missing or unusable line, not from the limit.
    options->lineMagnetThreshold = 10.0;
    st_LineMagnetData* d = Rec<st_LineMagnetData>(run);
    run.Build();
    EXPECT_EQ(d->moved.m_count, 0) << "no line";
    Line(run, {0, 0, 1.25}, {0, 0, 1.25});
    EXPECT_EQ(d->moved.m_count, 0) << "Dist 0";
    // The reset lets the next two clicks set out a new line instead of acting on the zero-length
    // one.
    run.Event(kLwToolEventReset);
    Line(run, {0, 0, 1.25}, {2, 0, 1.25});
    // A usable line has to catch points first. The zero count after the handle is turned to the
    // normal then shows that a build empties the earlier result instead of leaving it behind.
    ASSERT_GT(d->moved.m_count, 0);
    d->tool->m_dirHnd->m_pos = d->tool->m_pivotHnd->m_pos + d->tool->WorkUcsC()->CSysC().K;
    run.Build();
    EXPECT_EQ(d->moved.m_count, 0) << "along the normal";
    LwRecWireDraw draw;
    draw.access.axis = kLwAxisTop;
    draw.access.pxScale = 0.01;
    run.Draw(draw);
    // Along the normal the line has no direction in the work plane, and dividing by that zero
    // length would bring NaN into the drawing.
    EXPECT_FALSE(draw.AnyNaN());
    run.End(true);
    run.Done();
    EXPECT_EQ(Positions(), before);
}

// ---- UCS magnet ----

class UcsMagnetTest : public MirrorMagnetToolsTest {
protected:
    void SetUp() override
    {
        MirrorMagnetToolsTest::SetUp();
        // Fresh does not renew lw_ucs, so its system is set to the world axes before each test;
        // the plane the points fall onto is then z = 0.
        Ucs* ucs = lw_ucs.Obj();
        ASSERT_NE(ucs, nullptr);
        ucs->m_csys = World();
    }
    // The activation (which loads the options: the UCS fixed again), then the first build, which
    // reads the mesh.
    st_UCSMagnetData* Start(LwToolRun& run)
    {
        EXPECT_EQ(run.Activate(&Activate_q_UCSMagnetTool), 0);
        // Mode 2 keeps the UCS where it is; mode 1 lets a click lay it on the face that was hit.
        SetMode(2);
        run.Step();
        return Rec<st_UCSMagnetData>(run);
    }
    static void Threshold(LwToolRun& run, double t) { EXPECT_EQ(run.Set(kUCSMagnetThreshold, &t), 2); }
};

TEST_F(UcsMagnetTest, PointsStrictlyInsideTheThresholdLandOnThePlane)
{
    // About 1e-9 below 0.1: near enough to show that the limit is strict, yet far above the
    // rounding of a double. The quad's first two corners lie exactly at 0.1 and stay, the last two
    // lie just inside and move.
    const double inside = 0.1 - std::ldexp(1.0, -30);
    Quad({{0, 0, 0.1}, {1, 0, 0.1}, {1, 1, inside}, {0, 1, inside}});
    for (const double t : {0.0, 0.1}) {
        SCOPED_TRACE(t);
        LwToolRun run(H());
        st_UCSMagnetData* d = Start(run);
        Threshold(run, t);
        // The click lands beside the quad. It only makes the tool active, which is what starts the
        // flattening.
        run.Down(LwEventBuilder::Top({5, 0, 5}, 0.01));
        std::vector<V3> points;
        for (int k = 0; k < d->magnetPoints.m_count; ++k) points.push_back(d->magnetPoints.m_array[k]);
        // Ending with false drops the edit, so the next run starts from the same quad.
        run.End(false);
        run.Done();
        if (t == 0.0) {
            EXPECT_TRUE(points.empty());
        } else {
            EXPECT_EQ(points, (std::vector<V3>{V3(1, 1, 0), V3(0, 1, 0)}));
        }
    }
    // The same click once more, this time kept, to show that the points listed during the run are
    // the ones changed in the mesh, and that the two at the limit are untouched.
    LwToolRun run(H());
    Start(run);
    Threshold(run, 0.1);
    run.Down(LwEventBuilder::Top({5, 0, 5}, 0.01));
    run.End(true);
    run.Done();
    EXPECT_EQ(Positions(), (std::vector<V3>{V3(0, 0, 0.1), V3(1, 0, 0.1), V3(1, 1, 0), V3(0, 1, 0)}));
}

TEST_F(UcsMagnetTest, TheThresholdFollowsTheDragAndNeverStaysNegative)
{
    Quad({{0, 0, 0.1}, {1, 0, 0.1}, {1, 1, 0.1}, {0, 1, 0.1}});
    // The first expected value is written as a sum because it is compared with ==, and 0.1 + 0.05
    // differs from 0.15 in the last bit. In the second case 0.1 - 0.3 would give -0.2, which is
    // held at 0.
    struct Case {
        double dx;
        double want;                                // at the build
    } cases[] = {{0.05, 0.1 + 0.05}, {-0.3, 0.0}};  // a drag from x = 0: the movement is dx exactly
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        LwToolRun run(H());
        Start(run);
        Threshold(run, 0.1);
        run.Drag(kLwAxisTop, {0, 0, 1}, {{c.dx, 0, 1}});
        EXPECT_EQ(options->ucsMagnetThreshold, c.want);
        run.End(false);
        run.Done();
    }
    // A typed negative threshold reads 0 after the next build; a movement that is not finite
    // changes nothing.
    LwToolRun run(H());
    st_UCSMagnetData* d = Start(run);
    Threshold(run, 0.1);
    run.Down(LwEventBuilder::Top({1, 0, 1}, 0.01));
    Threshold(run, -0.5);
    EXPECT_EQ(options->ucsMagnetThreshold, 0.0);
    // Correcting the typed value does not end the action the click began.
    EXPECT_EQ(d->active, 1);
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        LwToolEvent e = LwEventBuilder::Top({1, 0, 1}, 0.01);
        // One component of an otherwise valid event is spoiled. A NaN needs a check of its own,
        // since every ordered comparison with it is false and a plain test for less than zero
        // would let it through.
        e.movement[0] = bad;
        run.Move(e);
        EXPECT_EQ(options->ucsMagnetThreshold, 0.0);
    }
    run.Event(kLwToolEventDrop);
    EXPECT_EQ(d->active, 0);
    run.End(false);
    run.Done();
}

TEST_F(UcsMagnetTest, AutoUcsLaysTheSystemOnTheClickedFace)
{
    const double a = 0.0010000001;
    // Both have length 1 and stand at right angles. The third quad is spanned by u and z, which
    // makes n its normal.
    const V3 n(std::cos(a), std::sin(a), 0), u(-std::sin(a), std::cos(a), 0);
    // A face is picked in perspective only: the eye 10 along the face's normal from the click and
    // 0.5 up, looking along the negated normal.
    struct Case {
        const char* name;
        std::vector<P3> quad;
        V3 click, normal, up;
        V3 x, y, z, origin;
    } cases[] = {
        {"normal +Y",
         {{1, 0, 1}, {2, 0, 1}, {2, 0, 0}, {1, 0, 0}},
         V3(1.5, 0, 0.5),
         V3(0, 1, 0),
         V3(0, 0, 1),
         V3(0, 0, -1),
         V3(1, 0, 0),
         V3(0, 1, 0),
         V3(1, 0, 1)},
        {"normal +X",
         {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},
         V3(1, 0.5, 0.5),
         V3(1, 0, 0),
         V3(0, 1, 0),
         V3(0, 0, 1),
         V3(0, 1, 0),
         V3(1, 0, 0),
         V3(1, 0, 0)},
        {"0.0010000001 rad from +X",
         {{1, 0, 0}, {1 + u.x, u.y, 0}, {1 + u.x, u.y, 1}, {1, 0, 1}},
         V3(1, 0, 0.5) + u * 0.5,
         n,
         V3(0, 0, 1),
         V3(0, 0, -1),
         V3(0, 0, -1).Cross(n),
         n,
         V3(1, 0, 0)},
    };
    // Builds the click from the case. For "normal +Y" the eye is at (1.5, 10, 1) and the ray runs
    // along (0, -10, -0.5), slightly off the view direction, so the face has to be found along the
    // ray and not along the view.
    const auto click = [](const Case& c) {
        const V3 eye = c.click + c.normal * 10.0 + c.up * 0.5;
        const V3 f = c.normal * -1.0;
        V3 dir = c.click - eye;
        dir.Normalize();
        return LwEventBuilder::Perspective({eye.x, eye.y, eye.z}, {f.x, f.y, f.z}, {c.up.x, c.up.y, c.up.z}, 0.01,
                                           1000.0, {dir.x, dir.y, dir.z});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Quad(c.quad);
        LwToolRun run(H());
        Start(run);
        lw_ucs->m_csys = World();
        SetMode(1);  // after the activation's load
        Path<char> record;
        ASSERT_TRUE(options_file::RecordPath(record, true));
        // With the old record removed, finding the file after the click proves that this click
        // saved the options.
        std::filesystem::remove(record.Text());
        run.Down(click(c));
        const CSys<double> cs = lw_ucs->CSysC();
        EXPECT_TRUE(Same(cs.I, c.x, 1e-9)) << cs.I.x << " " << cs.I.y << " " << cs.I.z;
        EXPECT_TRUE(Same(cs.J, c.y, 1e-9)) << cs.J.x << " " << cs.J.y << " " << cs.J.z;
        EXPECT_TRUE(Same(cs.K, c.z, 1e-9)) << cs.K.x << " " << cs.K.y << " " << cs.K.z;
        EXPECT_TRUE(Same(cs.origin, c.origin));
        EXPECT_NEAR(cs.I.Length(), 1.0, 1e-12);
        EXPECT_TRUE(std::filesystem::exists(record.Text())) << "options saved";
        // Fixed: a click leaves the UCS.
        SetMode(2);
        // The system goes back to the world axes first. No case has its normal along z, so a click
        // that still laid the UCS on the face would change K and be noticed.
        lw_ucs->m_csys = World();
        run.Down(click(c));
        EXPECT_TRUE(Same(lw_ucs->CSysC().K, V3(0, 0, 1)));
        run.End(false);
        run.Done();
    }
}

TEST_F(UcsMagnetTest, DrawShowsTheBandAndTheMovedPointsOnlyWhileActive)
{
    const double inside = 0.1 - std::ldexp(1.0, -30);
    Quad({{0, 0, 0.1}, {1, 0, 0.1}, {1, 1, inside}, {0, 1, inside}});
    // Moves the UCS plane to z = 0.5 with an origin away from zero, so a band drawn about the
    // world origin would fail. The quad's corners are then about 0.4 from the plane.
    lw_ucs->m_csys.AllocK(V3(1, 2, 0.5), V3(0, 0, 1), V3(0, 1, 0));
    LwToolRun run(H());
    Start(run);
    const auto draw = [&](LwRecWireDraw& out) {
        out.access.axis = kLwAxisTop;
        out.access.pxScale = 0.01;
        run.Draw(out);
    };
    LwRecWireDraw idle;
    // Before the first click the tool is running but not active, and must draw nothing.
    draw(idle);
    EXPECT_TRUE(idle.calls.empty());
    Threshold(run, 0.5);
    run.Down(LwEventBuilder::Top({5, 0, 5}, 0.01));
    LwRecWireDraw active;
    draw(active);
    const CSys<double> cs = lw_ucs->CSysC();
    const std::vector<Segment> lines = Lines(active);
    for (const double s : {0.5, -0.5})
        for (const V3& axis : {cs.I, cs.J}) {
            const V3 base = cs.origin + cs.K * s;
            EXPECT_EQ(
                std::count_if(lines.begin(), lines.end(),
                              [&](const Segment& g) { return OnLine(g, base, axis) && (g.a - g.b).Dot(axis) > 0.9; }),
                1)
                << s;
        }
    int marks = 0;
    // The loop goes by index because each circle is judged together with the call before it. The
    // assertion on k keeps k - 1 from wrapping round when a circle comes first.
    for (std::size_t k = 0; k < active.calls.size(); ++k) {
        const LwRecWireDraw::Call& c = active.calls[k];
        if (c.primitive != LwRecWireDraw::Circle) continue;
        ++marks;
        EXPECT_EQ(c.radius, 0.0);
        EXPECT_EQ(c.value, 101);
        ASSERT_GT(k, 0u);
        EXPECT_EQ(active.calls[k - 1].primitive, LwRecWireDraw::MoveTo);
        EXPECT_EQ(active.calls[k - 1].value, 0) << "solid";
    }
    // The UCS plane z = 0.5: all four points lie within 0.5 of it.
    EXPECT_EQ(marks, 4);
    // A reset ends the active state, so the drawing is empty again although the threshold still
    // covers the points.
    run.Event(kLwToolEventReset);
    LwRecWireDraw after;
    draw(after);
    EXPECT_TRUE(after.calls.empty());
    run.End(false);
    run.Done();
}

// ---- forms ----

TEST_F(MirrorMagnetToolsTest, FormsConformToTheirTables)
{
    using S = XPanelSet;
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    {
        LwToolRun run(H());
        ASSERT_EQ(run.Activate(&Activate_q_MirrorTool), 0);
        st_MirrorData* d = Rec<st_MirrorData>(run);
        // Any value other than 0 is stored as 1, as the row that sends 7 shows. The last row uses
        // an identifier the form does not list and expects a refusal with nothing marked.
        const XPanelTable table{"mirror",
                                {{kMirrorCloned, "Cloned", "iBoolean", "integer"}},
                                {},
                                {},
                                {{kMirrorCloned, S::Int, {0}, 2, {0}, true, 1, 1},
                                 {kMirrorCloned, S::Int, {1}, 2, {1}, true, 1, 1},
                                 {kMirrorCloned, S::Int, {7}, 2, {1}, true, 1, 1},
                                 {0x8001, S::Int, {1}, 0, {}, false, 0, 0}}};
        // Each difference becomes a failure of its own, so one run shows them all.
        for (const std::string& diff : Conform(run, table, &d->test, &d->dirty)) ADD_FAILURE() << diff;
        EXPECT_NE(xpanfMirror, nullptr);
        // The pointers are compared, not the values: Get must hand out the option's own storage,
        // not the address of a copy.
        EXPECT_EQ(run.Get(kMirrorCloned), static_cast<void*>(g_opt->TagValueAt(Opt::kMirrorClone)->IntM()));
        run.End(false);
        run.Done();
    }
    {
        LwToolRun run(H());
        ASSERT_EQ(run.Activate(&Activate_q_UCSMagnetTool), 0);
        st_UCSMagnetData* d = Rec<st_UCSMagnetData>(run);
        // One finite value is accepted; NaN and both infinities must be refused without touching
        // the option or the record's marks.
        const XPanelTable table{"UCS magnet",
                                {{kUCSMagnetThreshold, "Threshold", "distance", "distance"}},
                                {},
                                {},
                                {{kUCSMagnetThreshold, S::Double, {0.25}, 2, {0.25}, true, 1, 1},
                                 {kUCSMagnetThreshold, S::Double, {nan}, 0, {}, false, 0, 0},
                                 {kUCSMagnetThreshold, S::Double, {inf}, 0, {}, false, 0, 0},
                                 {kUCSMagnetThreshold, S::Double, {-inf}, 0, {}, false, 0, 0},
                                 {0x8001, S::Double, {1}, 0, {}, false, 0, 0}}};
        for (const std::string& diff : Conform(run, table, &d->test, &d->dirty)) ADD_FAILURE() << diff;
        // 0.25 is the last value that was accepted, so finding it here shows that the refused rows
        // after it left the option alone.
        EXPECT_EQ(options->ucsMagnetThreshold, 0.25);
        EXPECT_EQ(run.Get(kUCSMagnetThreshold), static_cast<void*>(&options->ucsMagnetThreshold)) << "byte 568";
        run.End(false);
        run.Done();
    }
}
