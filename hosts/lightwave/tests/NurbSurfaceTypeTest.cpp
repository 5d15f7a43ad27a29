// The 'WSUR' polygon type driven as Modeler drives it: its records, control nets and faces
// tessellated, what it draws and hands over as a shaded mesh, the change test, hostile tags.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/NurbSurfaceType.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/tests/ChunkTextEncoder.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"

namespace {
using P3 = std::array<float, 3>;
using Draw = LwHandlerDriver::Draw;

std::string CubicKnots() { return ChunkText().Int(3).Doubles({0, 0, 0, 0, 1, 1, 1, 1}).Text(); }
std::string Weights(int n, double w = 1.0)
{
    ChunkText t;
    for (int i = 0; i < n; ++i) t.Double(w);
    return t.Text();
}

// nurb starts with a kind. Kind 0 is a net, followed by its U and V counts. Kind 1 is a face,
// followed by its contour count and, for each contour, a segment count and the control point count
// of each segment. nknt holds the u knots before the v knots for a net, and one degree and knot
// run per segment for a face.
struct Tags {
    std::string nurb, nknt, nwgt, chck;  // chck empty: no 'CHCK' tag
};

// A 4 x 4 net over the unit steps of x and y, its inner points raised.
std::vector<P3> NetPoints()
{
    // j runs fastest, so point 4 * i + j is the one at (i, j): index 5 is the raised (1, 1) and
    // index 7 the flat (1, 3), both of which later tests move.
    std::vector<P3> out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out.push_back({float(i), float(j), (i == 1 || i == 2) && (j == 1 || j == 2) ? 1.0f : 0.0f});
    return out;
}
// "P" is the one-character form of 16, the point count that 'CHCK' has to match. The 4 x 4 net and
// the 16 weights agree with it.
Tags NetTags() { return {ChunkText().Ints({0, 4, 4}).Text(), CubicKnots() + CubicKnots(), Weights(16), "P"}; }

// A square of four degree-1 segments, anticlockwise in the xy plane.
void Square(std::vector<P3>& points, ChunkText& nurb, ChunkText& knots, float x0, float y0, float side)
{
    // A corner is stored once for each of the two segments that meet there, so a square adds 8
    // points, and the modulus leads the last segment back to corner 0. The texts are appended to,
    // so a second call adds a second contour; the caller must have written the kind and the
    // contour count before the first.
    const P3 c[4] = {{x0, y0, 0}, {x0 + side, y0, 0}, {x0 + side, y0 + side, 0}, {x0, y0 + side, 0}};
    nurb.Int(4);
    for (int s = 0; s < 4; ++s) {
        points.push_back(c[s]);
        points.push_back(c[(s + 1) % 4]);
        nurb.Int(2);
        knots.Int(1).Doubles({0, 0, 1, 1});
    }
}

class SurfaceTypeTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        std::string error;
        ASSERT_TRUE(driver.Start(&Activate_q_NurbSurfaceType, &LwHost::Global, error)) << error;
        // The first mesh built loads the options; the division count is set after that. The
        // polygon stays, so that no test's polygon reuses its address (and its cached mesh).
        Add(NetPoints(), NetTags());
        driver.Redraw();
        SetDivisions(8);
    }
    void TearDown() override
    {
        driver.Stop();
        // The options outlive the fixture, so a count set by one test would carry over into the
        // next.
        SetDivisions(8);
        LwModuleTest::TearDown();
    }
    static void SetDivisions(int d)
    {
        // Does nothing while the options are not loaded yet, which is why SetUp has a mesh built
        // before it sets the count.
        if (options) options->nurbsDivisions = d;
    }

    LwPolygonHandle Add(const std::vector<P3>& points, const Tags& tags)
    {
        std::vector<int> ids;
        for (const P3& p : points) ids.push_back(mesh().AddPoint(p[0], p[1], p[2]));
        LwPolygonHandle pol = mesh().AddPolygon(kLwTypeWSUR, ids);
        SetText(pol, kLwTagNURB, kLwChainNURB, tags.nurb);
        SetText(pol, kLwTagNKNT, kLwChainNKNT, tags.nknt);
        SetText(pol, kLwTagNWGT, kLwChainNWGT, tags.nwgt);
        if (!tags.chck.empty()) {
            // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and
            // do not compile in a function that returns a handle.
            EXPECT_TRUE(mesh().SetTag(pol, kLwTagCHCK, tags.chck));
        }
        return pol;
    }
    // A text longer than a tag holds goes into chain pieces, as the writer stores it.
    void SetText(LwPolygonHandle pol, std::uint32_t tag, std::uint32_t chain, const std::string& text)
    {
        if (text.size() <= LwPolygonMesh::kMaxTagLength) {
            EXPECT_TRUE(mesh().SetTag(pol, tag, text));
            return;
        }
        for (std::size_t i = 0, k = 0; i < text.size(); i += LwPolygonMesh::kMaxTagLength, ++k)
            EXPECT_TRUE(mesh().SetTag(pol, chain | std::uint32_t(k), text.substr(i, LwPolygonMesh::kMaxTagLength)));
    }
    LwPolygonMesh& mesh() { return host.polygons; }
    std::vector<Draw> Frame(LwPolygonHandle pol)
    {
        driver.Redraw();
        return driver.DrawsOf(pol);
    }
    // Searches the meshes the driver gathered while redrawing, so a redraw has to come first. Null
    // means that the polygon handed over no mesh at all, which is different from an empty one.
    const LwHandlerDriver::Mesh* MeshOf(LwPolygonHandle pol) const
    {
        for (const auto& m : driver.Meshes())
            if (m.polygon == pol) return &m;
        return nullptr;
    }

    LwHost host;
    LwHandlerDriver driver{host.polygons};
};

// The polylines of a drawing: each starts at a move-to.
std::vector<std::vector<Draw>> Lines(const std::vector<Draw>& draws)
{
    std::vector<std::vector<Draw>> out;
    for (const Draw& d : draws) {
        if (!d.lineTo) out.emplace_back();
        // A line-to that comes before the first move-to has no polyline to join and is dropped.
        if (!out.empty()) out.back().push_back(d);
    }
    return out;
}

// A polygon that cannot be meshed still answers 0, with zero counts and null pointers, so a
// refusal shows in the contents and not in the result.
void ExpectEmptyMesh(const LwHandlerDriver::Mesh* m)
{
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->result, 0);
    EXPECT_EQ(m->info.pntsPerPol, 0);
    EXPECT_EQ(m->info.pntCount, 0);
    EXPECT_EQ(m->info.polCount, 0);
    EXPECT_EQ(m->info.polygons, nullptr);
    EXPECT_EQ(m->info.points, nullptr);
    EXPECT_EQ(m->info.normals, nullptr);
}
}  // namespace

TEST_F(SurfaceTypeTest, RecordsAndActivation)
{
    const LwPolygonHandler* r = driver.Record();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->type, 0x57535552u);
    EXPECT_EQ(r->value, 1u);
    EXPECT_EQ(r->display, &NurbSurface_Display);
    EXPECT_EQ(r->genMesh, &NurbSurface_GenMesh);
    EXPECT_EQ(r->tstMesh, &NurbSurface_TstMesh);
    EXPECT_EQ(r->alloc, &NurbSurface_Alloc);
    EXPECT_EQ(r->free, &NurbSurface_Free);
    EXPECT_EQ(r->update, &NurbSurface_Update);
    EXPECT_EQ(r->pick, nullptr);
    EXPECT_EQ(r->bounds, nullptr);
    EXPECT_EQ(driver.Description(), "Nurbs surface definition Plugin");
    EXPECT_EQ(driver.Funcs().create, &NurbSurfaceCreate);
    EXPECT_EQ(driver.Funcs().load(nullptr, nullptr), nullptr);
    EXPECT_EQ(driver.Funcs().save(nullptr, nullptr), nullptr);
    LwPolygonHandler copy{};
    NurbSurfaceCopy(&copy, const_cast<LwPolygonHandler*>(r));
    EXPECT_EQ(copy.genMesh, r->genMesh);

    LwInstanceFuncs table{};
    LwPolygonHandlerLocal local{&table}, empty{nullptr};
    EXPECT_EQ(Activate_q_NurbSurfaceType(6, &LwHost::Global, &local, nullptr), 1);
    EXPECT_EQ(table.create, nullptr);
    EXPECT_EQ(Activate_q_NurbSurfaceType(5, &LwHost::Global, &empty, nullptr), 0);
    EXPECT_EQ(Activate_q_NurbSurfaceType(5, &LwHost::Global, nullptr, nullptr), 0);
    EXPECT_EQ(Activate_q_NurbSurfaceType(5, &LwHost::Global, &local, nullptr), 0);
    EXPECT_EQ(table.describe, &NurbSurfaceDescribe);
}

TEST_F(SurfaceTypeTest, ABicubicNetOf8Divisions)
{
    const Tags t = NetTags();
    EXPECT_EQ(t.nurb, "@DD");
    EXPECT_EQ(t.nwgt, std::string(16, '!'));
    LwPolygonHandle pol = Add(NetPoints(), t);
    const auto lines = Lines(Frame(pol));
    // 4 boundary loops of 9 indices (not closed), then 2 iso-lines along u and 2 along v.
    ASSERT_EQ(lines.size(), 8u);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        EXPECT_EQ(lines[l].size(), 9u) << l;
        // The field a tells the two sorts of polyline apart on their first draw: 0 for a boundary
        // loop, 1 for an iso-line. The draws that follow carry 0 in both.
        EXPECT_EQ(lines[l][0].a, l < 4 ? 0 : 1) << l;
        for (std::size_t k = 1; k < lines[l].size(); ++k) {
            EXPECT_EQ(lines[l][k].a, 0);
            EXPECT_EQ(lines[l][k].b, 0);
        }
    }
    // The first v row from (0, 0) to (3, 0) along x; the last backwards from (3, 3).
    EXPECT_FLOAT_EQ(lines[0][8].x, 3.0f);
    EXPECT_FLOAT_EQ(lines[1][0].x, 3.0f);
    EXPECT_FLOAT_EQ(lines[1][0].y, 3.0f);

    const LwHandlerDriver::Mesh* m = MeshOf(pol);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->result, 0);
    EXPECT_EQ(m->info.pntsPerPol, 4);
    EXPECT_EQ(m->info.polCount, 64);
    EXPECT_EQ(m->info.pntCount, 81);
    EXPECT_EQ(m->info.flags, 0);
    EXPECT_EQ(m->info.reserved1, nullptr);
    EXPECT_EQ(m->info.reserved2, nullptr);
    EXPECT_NE(m->info.normals, nullptr);
    ASSERT_EQ(m->polygons.size(), 256u);
    // Points are stored with u fastest, at index i + k * 9, while the quads are listed with v
    // fastest. Quad 0 starts at point 0, goes one step along v to 0 + 9 = 9, one along u to 1 + 9
    // = 10, and back along v to 1.
    EXPECT_EQ(std::vector<int>(m->polygons.begin(), m->polygons.begin() + 4), (std::vector<int>{0, 9, 10, 1}));
}

TEST_F(SurfaceTypeTest, DivisionCountsAreTheOptionsClampedTo1To64)
{
    struct Case {
        int divisions, samples;
    };
    const Case cases[] = {{16, 17}, {1000, 65}, {0, 2}, {-5, 2}};
    for (const Case& c : cases) {
        SetDivisions(c.divisions);
        // The net has one span each way, so d divisions give d + 1 samples a side: 1000 is held to
        // 64 and gives 65 * 65 = 4225 points, while 0 and -5 are raised to 1 and give 4. A new
        // polygon per case keeps a mesh built with an earlier count from being shown.
        LwPolygonHandle pol = Add(NetPoints(), NetTags());
        driver.Redraw();
        const LwHandlerDriver::Mesh* m = MeshOf(pol);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->info.pntCount, c.samples * c.samples) << c.divisions;
        EXPECT_EQ(m->info.polCount, (c.samples - 1) * (c.samples - 1)) << c.divisions;
    }
}

TEST_F(SurfaceTypeTest, AMeshOverTwoToThe20PointsIsNotBuilt)
{
    // A 20 x 20 bicubic net: 17 spans each way.
    std::vector<P3> points;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) points.push_back({float(i), float(j), float((i * j) % 3)});
    ChunkText knots;
    for (int d = 0; d < 2; ++d) {
        // The end knots appear four times, three here and once in the loop. That makes 3 + 18 + 3
        // = 24 knots, the 20 + 3 + 1 that 20 control points of degree 3 need.
        knots.Int(3).Doubles({0, 0, 0});
        for (int s = 0; s <= 17; ++s) knots.Double(s);
        knots.Doubles({17, 17, 17});
    }
    const Tags t{ChunkText().Ints({0, 20, 20}).Text(), knots.Text(), Weights(400), ChunkText().Int(400).Text()};
    struct Case {
        int divisions, points;
    };
    // At 8 divisions a side has 17 * 8 + 1 = 137 samples and the mesh 18769 points. At 64 it would
    // have 1089 a side and 1185921 points, above 1048576. Such a mesh is refused whole, loops and
    // iso-lines included, and not built coarser.
    const Case cases[] = {{8, 137 * 137}, {64, 0}};  // 1089 x 1089 samples would pass 2^20
    for (const Case& c : cases) {
        SetDivisions(c.divisions);
        LwPolygonHandle pol = Add(points, {t.nurb, t.nknt, t.nwgt, t.chck});
        const auto draws = Frame(pol);
        EXPECT_EQ(MeshOf(pol)->info.pntCount, c.points) << c.divisions;
        EXPECT_EQ(draws.empty(), c.points == 0) << c.divisions;
    }
}

TEST_F(SurfaceTypeTest, AnUnclampedUWrapsItsQuadsAndKeepsTwoLoops)
{
    Tags t = NetTags();
    // The v knots stay clamped. With degree 3 and 4 control points, u runs from knot value 3 to 4,
    // a single span, and the surface is taken as closed in u: the end sample is left out and the
    // last quads lead back to the first samples.
    t.nknt = ChunkText().Int(3).Doubles({0, 1, 2, 3, 4, 5, 6, 7}).Text() + CubicKnots();
    LwPolygonHandle pol = Add(NetPoints(), t);
    const auto lines = Lines(Frame(pol));
    const LwHandlerDriver::Mesh* m = MeshOf(pol);
    ASSERT_NE(m, nullptr);
    // Nu = 8 (no end sample), Nv = 9; quads wrap in u: 8 x 8.
    EXPECT_EQ(m->info.pntCount, 72);
    EXPECT_EQ(m->info.polCount, 64);
    // The wrap shows in the last u column. For i = 7 and k = 0 the quad is 7, 15, 8, 0, with
    // column 0 where i + 1 = 8 would be. It is quad 7 * 8 + 0 = 56 in the list.
    const int i = 7, k = 0, Nu = 8;
    const std::vector<int> wrap = {i + k * Nu, i + (k + 1) * Nu, 0 + (k + 1) * Nu, 0 + k * Nu};
    EXPECT_EQ(std::vector<int>(m->polygons.begin() + 4 * (i * 8 + k), m->polygons.begin() + 4 * (i * 8 + k) + 4), wrap);
    // The two v-row loops of 8, then 1 iso-line along u (k from 0 while k < 8 - 6 - 1) and 2 along v.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].size(), 8u);
    EXPECT_EQ(lines[1].size(), 8u);
    EXPECT_EQ(lines[2][0].a, 1);
}

TEST_F(SurfaceTypeTest, AFaceWithAHole)
{
    std::vector<P3> points;
    ChunkText nurb, knots;
    nurb.Ints({1, 2});
    Square(points, nurb, knots, 0, 0, 4);
    Square(points, nurb, knots, 1, 1, 2);  // turning as the outline does
    const int count = int(points.size());
    LwPolygonHandle pol = Add(points, {nurb.Text(), knots.Text(), Weights(count), ChunkText().Int(count).Text()});
    const auto lines = Lines(Frame(pol));
    const LwHandlerDriver::Mesh* m = MeshOf(pol);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(lines.size(), 2u);
    // Each loop: 4 segments of 8 samples, closed back to its start.
    auto signedArea = [](const std::vector<Draw>& loop) {
        // The shoelace sum, positive for an anticlockwise loop and negative for a clockwise one.
        // It adds no step from the last point to the first, so it needs loops that repeat their
        // start, as checked below.
        double a = 0;
        for (std::size_t k = 0; k + 1 < loop.size(); ++k)
            a += double(loop[k].x) * loop[k + 1].y - double(loop[k + 1].x) * loop[k].y;
        return a / 2;
    };
    for (const auto& loop : lines) {
        ASSERT_EQ(loop.size(), 33u);
        EXPECT_EQ(loop.front().x, loop.back().x);
        EXPECT_EQ(loop.front().y, loop.back().y);
    }
    EXPECT_NEAR(std::fabs(signedArea(lines[0])), 16.0, 1e-4);
    EXPECT_NEAR(std::fabs(signedArea(lines[1])), 4.0, 1e-4);
    // Both squares go in anticlockwise. Opposite signs here show that the mesher turns a loop
    // round itself and does not depend on the direction of the input.
    EXPECT_LT(signedArea(lines[0]) * signedArea(lines[1]), 0.0) << "the hole turns against the outline";

    // Triangles cover the face less the hole and face the shared normal.
    EXPECT_EQ(m->info.pntsPerPol, 3);
    EXPECT_EQ(m->info.pntCount, 64);
    ASSERT_GT(m->info.polCount, 0);
    ASSERT_EQ(m->normals.size(), 3u * 64);
    const float nz = m->normals[2];
    EXPECT_FLOAT_EQ(std::fabs(nz), 1.0f);
    double area = 0;
    for (int t = 0; t < m->info.polCount; ++t) {
        const float* a = &m->points[3 * std::size_t(m->polygons[3 * t])];
        const float* b = &m->points[3 * std::size_t(m->polygons[3 * t + 1])];
        const float* c = &m->points[3 * std::size_t(m->polygons[3 * t + 2])];
        const double cross = double(b[0] - a[0]) * (c[1] - a[1]) - double(b[1] - a[1]) * (c[0] - a[0]);
        // cross is twice the signed area, and its sign must match the normal's. A triangle without
        // area gives 0 and is let through.
        EXPECT_GE(cross * nz, 0.0) << "triangle " << t;
        area += std::fabs(cross) / 2;
    }
    // 16 - 4 = 12. A filled hole would give 16, and overlapping triangles would raise the sum too,
    // because the areas are added without sign.
    EXPECT_NEAR(area, 12.0, 1e-4);
}

TEST_F(SurfaceTypeTest, AnOutlineOfFewerThanThreeSamplesGivesLoopsOnly)
{
    SetDivisions(1);
    std::vector<P3> points = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    const std::string k = ChunkText().Int(1).Doubles({0, 0, 1, 1}).Text();
    // One contour of two segments, with one sample for each at 1 division: 2 points, enough for a
    // line but not for a triangle. The loop is still drawn while the shaded mesh stays empty.
    LwPolygonHandle pol = Add(points, {ChunkText().Ints({1, 1, 2, 2, 2}).Text(), k + k, Weights(4), "D"});
    const auto lines = Lines(Frame(pol));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 2u);
    ExpectEmptyMesh(MeshOf(pol));
}

TEST_F(SurfaceTypeTest, ChangeTestsAsSeenInTheDrawing)
{
    LwPolygonHandle pol = Add(NetPoints(), NetTags());
    const auto before = Frame(pol);
    ASSERT_EQ(before.size(), 8u * 9);
    // Knots edited alone: the old drawing stays, until a point moves.
    const std::string uniform = ChunkText().Int(3).Doubles({0, 1, 2, 3, 4, 5, 6, 7}).Text();
    // An unclamped u gives 5 polylines where the clamped net gives 8, so the counts show which
    // knots a drawing was made from. The change test does not look at the knots while 'CHCK' is
    // there.
    mesh().SetTag(pol, kLwTagNKNT, uniform + CubicKnots());
    EXPECT_EQ(Frame(pol).size(), before.size());
    mesh().MovePoint(pol->points[5], 1, 1, 2);
    EXPECT_EQ(Lines(Frame(pol)).size(), 5u);
    // A weight change redraws too.
    mesh().SetTag(pol, kLwTagNKNT, NetTags().nknt);
    // Restoring the knots would not show by itself. The weight change sets off the rebuild, which
    // then picks up both edits and brings the count back from 5 polylines to 8.
    mesh().SetTag(pol, kLwTagNWGT, Weights(15) + ChunkText().Double(2).Text());
    EXPECT_EQ(Lines(Frame(pol)).size(), 8u);
    // 'CHCK' no longer the point count: nothing.
    mesh().SetTag(pol, kLwTagCHCK, ChunkText().Int(15).Text());
    EXPECT_TRUE(Frame(pol).empty());
    ExpectEmptyMesh(MeshOf(pol));

    // Without 'CHCK' every test rebuilds: a knot edit shows at once.
    LwPolygonHandle free = Add(NetPoints(), {NetTags().nurb, NetTags().nknt, NetTags().nwgt, ""});
    EXPECT_EQ(Lines(Frame(free)).size(), 8u);
    mesh().SetTag(free, kLwTagNKNT, uniform + CubicKnots());
    EXPECT_EQ(Lines(Frame(free)).size(), 5u);
}

TEST_F(SurfaceTypeTest, HostileTagsDrawNothing)
{
    const Tags net = NetTags();
    const std::string k = CubicKnots();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Tags tags;
    };
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits, so a wrapped product would seem to fit
    // the 16 points. Where 'CHCK' is left out, as with 5 x 4 = 20 or the five segments of 4, the
    // counts themselves have to be refused. The p = 4 row has its full 4 + 4 + 1 = 9 knots, so the
    // degree is what fails it.
    const Case cases[] = {
        {"U = V = 65536", {ChunkText().Ints({0, 65536, 65536}).Text(), net.nknt, net.nwgt, ""}},
        {"U = V = 65536 with CHCK", {ChunkText().Ints({0, 65536, 65536}).Text(), net.nknt, net.nwgt, "P"}},
        {"U below 1", {ChunkText().Ints({0, -4, 4}).Text(), net.nknt, net.nwgt, "P"}},
        {"U x V beyond the points", {ChunkText().Ints({0, 5, 4}).Text(), net.nknt, Weights(20), ""}},
        {"p = 4", {net.nurb, ChunkText().Int(4).Doubles({0, 0, 0, 0, 0, 1, 1, 1, 1}).Text() + k, net.nwgt, "P"}},
        {"p = -1", {net.nurb, ChunkText().Int(-1).Text() + k, net.nwgt, "P"}},
        {"a flat direction",
         {net.nurb, ChunkText().Int(3).Doubles({0, 0, 0, 0, 0, 0, 0, 0}).Text() + k, net.nwgt, "P"}},
        {"truncated knots", {net.nurb, k + "C    ", net.nwgt, "P"}},
        {"NaN weight", {net.nurb, net.nknt, Weights(15) + ChunkText().Double(nan).Text(), "P"}},
        {"zero weights", {net.nurb, net.nknt, Weights(16, 0.0), "P"}},
        {"unreadable CHCK", {net.nurb, net.nknt, net.nwgt, "&"}},
        {"kind 1, C = 2^31 - 1", {ChunkText().Ints({1, INT_MAX, 1, 4}).Text(), k, Weights(4), "P"}},
        {"kind 1, a control point without a point",
         {ChunkText().Ints({1, 1, 5, 4, 4, 4, 4, 4}).Text(), k + k + k + k + k, Weights(20), ""}},
        {"kind 1, n below 1", {ChunkText().Ints({1, 1, 1, 0}).Text(), k, Weights(4), "P"}},
    };
    for (const Case& c : cases) {
        LwPolygonHandle pol = Add(NetPoints(), c.tags);
        EXPECT_TRUE(Frame(pol).empty()) << c.name;
        ExpectEmptyMesh(MeshOf(pol));
        EXPECT_TRUE(Frame(pol).empty()) << c.name << ", second frame";
        mesh().RemovePolygon(pol);
    }
}

TEST(NurbsFreezeCheck, BrokenMeshesAreNamed)
{
    // polygons is a flat list cut into runs of polSize, so 4 indices of size 3 leave a partial
    // polygon. With three points the valid indices are 0 to 2, for polygons and loops alike.
    struct Case {
        const char* name;
        int polSize;
        std::vector<int> polygons, loop;
        int normals;
    };
    const Case cases[] = {
        {"sound", 3, {0, 1, 2}, {0, 1, 2, 0}, 3},           {"no polygon size", 0, {0, 1, 2}, {}, 3},
        {"a partial polygon", 3, {0, 1, 2, 0}, {}, 3},      {"a polygon index beyond the points", 3, {0, 1, 3}, {}, 0},
        {"a loop index below 0", 3, {0, 1, 2}, {0, -1}, 3}, {"two normals for three points", 3, {0, 1, 2}, {}, 2},
    };
    for (const Case& c : cases) {
        NurbsFreeze<float> m;
        for (int i = 0; i < 3; ++i) m.points.Add(Vec3<float>(float(i), 0, 0), 3);
        for (int i = 0; i < c.normals; ++i) m.normals.Add(Vec3<float>(0, 0, 1), 3);
        m.polSize = c.polSize;
        for (int i : c.polygons) m.polygons.Add(i, 4);
        if (!c.loop.empty()) {
            DynamicArray<int>* loop = m.loops.AddEmptyM(1);
            ASSERT_NE(loop, nullptr);
            for (int i : c.loop) loop->Add(i, 4);
        }
        // The expected answer hangs on the name of the row, so renaming "sound" would make the
        // good mesh count as broken. The reason must stay null for a good mesh and be set for a
        // broken one.
        const bool sound = std::string(c.name) == "sound";
        const char* why = nullptr;
        EXPECT_EQ(CheckFreeze(m, &why), sound) << c.name;
        EXPECT_EQ(why == nullptr, sound) << c.name;
    }
}

TEST_F(SurfaceTypeTest, AnUnchangedNetPassesItsChangeTest)
{
    // Weights and positions whose double and float products differ: both paths fold the same.
    std::vector<P3> points = NetPoints();
    for (P3& p : points) p[2] += 0.1f;
    ChunkText weights;
    // 0.1 and 0.3 have no exact binary form, so the products differ between float and double. A
    // build and a change test that rounded differently would report this unchanged net as changed.
    for (int i = 0; i < 16; ++i) weights.Double(0.3 + 0.1 * i);
    LwPolygonHandle pol = Add(points, {NetTags().nurb, NetTags().nknt, weights.Text(), "P"});
    st_NurbSurfaceInstance instance;
    ASSERT_NE(instance.GetMesh(mesh().Access(), pol), nullptr);
    EXPECT_FALSE(instance.CheckAndMarkForRefresh(mesh().Access(), pol));
    // Point 7 is the one at (1, 3). Only its height changes, from 0.1 to 0.5, and that has to be
    // enough for a refresh.
    mesh().MovePoint(pol->points[7], 1, 3, 0.5f);
    EXPECT_TRUE(instance.CheckAndMarkForRefresh(mesh().Access(), pol));
}
