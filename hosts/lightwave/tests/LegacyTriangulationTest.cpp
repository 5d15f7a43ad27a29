// The legacy triangulations, the convex merge and the diagonal split over small polygons, and the
// whole-mesh passes and the long-polygon adder in an edit of the headless Modeler, read back from
// the host mesh.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/lightwave/classic/legacy/arrays_old.h"
#include "hosts/lightwave/classic/legacy/elementsApi.h"
#include "hosts/lightwave/classic/legacy/polygons.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "testing/host/FuzzSeeds.h"

namespace {
using V3 = Vec3<double>;
using V2 = Vec2<double>;
using Ints = std::vector<int>;

// Signed area by the shoelace sum, positive for a counter-clockwise outline and negative for a
// clockwise one. The index wraps, so the last corner joins the first. The clockwise unit square
// (0,0), (0,1), (1,1), (1,0) has the terms 0, -1, -1, 0, and half their sum is -1. An empty
// outline gives 0.
double Shoelace(const std::vector<V2>& q)
{
    double a = 0;
    for (std::size_t k = 0; k < q.size(); ++k) a += q[k].x * q[(k + 1) % q.size()].y - q[(k + 1) % q.size()].x * q[k].y;
    return a / 2;
}

// Gathers the plane points that one polygon's index list names, in list order, so that Shoelace
// and ConvexClockwise can work on it. The indices are not range checked here.
std::vector<V2> PlaneOf(const V2* plane, const int* idx, int n)
{
    std::vector<V2> out;
    for (int k = 0; k < n; ++k) out.push_back(plane[idx[k]]);
    return out;
}

// Every corner of the clockwise plane outline turns the same way (or not at all).
bool ConvexClockwise(const std::vector<V2>& q)
{
    // The cross product of two consecutive edges is positive for a left turn, which a clockwise
    // convex outline must not have. The 1e-12 lets collinear corners and rounding noise through.
    for (std::size_t k = 0; k < q.size(); ++k) {
        const V2 a = q[k], b = q[(k + 1) % q.size()], c = q[(k + 2) % q.size()];
        const V2 e1 = b - a, e2 = c - b;
        if (e1.x * e2.y - e1.y * e2.x > 1e-12) return false;
    }
    return true;
}

// Copies the corner indices of polygon i, since the mesh keeps a bare pointer and a separate size
// and vectors compare and print better.
Ints Poly(const st_MESH& m, int i) { return Ints(m.polys[i], m.polys[i] + m.sizes[i]); }

// For meshes returned by pointer: freemesh releases what the mesh holds, then std::free releases
// the struct itself. A mesh on the stack takes freemesh alone.
void Free(st_MESH* m)
{
    freemesh(m);
    std::free(m);
}

// Counter-clockwise seen from +z, so its normal is +z.
const std::vector<V3> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
// Also counter-clockwise about +z, with an area of 3. Its one reflex corner is index 3 at (1, 1),
// which is what makes it concave.
const std::vector<V3> kL = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
}  // namespace

TEST(LegacyTriangulation, TheSquareByEitherVariant)
{
    std::vector<V2> plane(4);
    Ints idx = {0, 1, 2, 3};
    // The call fills the plane array with the projected outline and may reverse the index list in
    // place, so both are checked along with the mesh.
    st_MESH* m = triplePolygon(kSquare.data(), plane.data(), idx.data(), 4);
    ASSERT_NE(m, nullptr);
    // The corner frame gives the plane outline clockwise: the list is not turned.
    EXPECT_EQ(plane, (std::vector<V2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    EXPECT_EQ(idx, (Ints{0, 1, 2, 3}));
    ASSERT_EQ(m->count, 2);
    // The ear at corner 0 is cut first and listed as previous corner, corner, next corner. Corners
    // 1, 2 and 3 remain for the second triangle, and both share the diagonal from 1 to 3.
    EXPECT_EQ(Poly(*m, 0), (Ints{3, 0, 1}));
    EXPECT_EQ(Poly(*m, 1), (Ints{2, 3, 1}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(m->flags[i], 0);
        V3 n;
        const int* t = m->polys[i];
        // The arguments run previous corner, corner, next corner, here around the triangle's first
        // corner. A +z normal shows that the triangle kept the square's facing in space, although
        // its plane outline is clockwise.
        ASSERT_EQ(checkPolygonNormal(kSquare[t[2]], kSquare[t[0]], kSquare[t[1]], &n), 1);
        EXPECT_EQ(n, V3(0, 0, 1)) << i;
    }
    Free(m);

    // The list is set again because the call before it was free to reorder it.
    idx = {0, 1, 2, 3};
    m = triplePolygonMaxEdg(kSquare.data(), plane.data(), idx.data(), 4);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->count, 2);
    double area = 0;
    for (int i = 0; i < 2; ++i) {
        // Checked triangle by triangle: a sum of -1 alone could hide one flipped triangle behind
        // an oversized one.
        const double a = Shoelace(PlaneOf(plane.data(), m->polys[i], 3));
        EXPECT_LT(a, 0) << "clockwise in the plane";
        area += a;
    }
    EXPECT_DOUBLE_EQ(area, -1.0);
    // Every diagonal is √2 long: the later candidate, the last corner, is clipped first.
    EXPECT_EQ(Poly(*m, 0), (Ints{2, 3, 0}));
    Free(m);
    // This is the float 1e-5 widened to double. The exact comparison would fail against the double
    // literal 1e-5.
    EXPECT_EQ(kTripleCrossTolerance, 9.999999747378752e-06);
}

TEST(LegacyTriangulation, CasesOfBothVariants)
{
    // One polygon and what both variants must make of it. The area is given as a positive number,
    // and turned says that the index list comes back reversed.
    struct Case {
        const char* name;
        std::vector<V3> pos;
        Ints idx;
        int triangles;  // -1: null
        double area;
        bool turned;
    };
    // A polygon of n usable corners gives n - 2 triangles: the L gives 6 - 2 = 4, and the spike
    // loses its folded corner, leaving 4 - 2 = 2. With three usable corners or fewer the answer is
    // null.
    const std::vector<Case> cases = {
        {"a triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, -1, 0, false},
        // The corner at (2, 0) folds back onto the bottom edge: its angle 0 is below pi/2.
        {"a spike", {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 3, 4}, 2, 1, false},
        // Starting at the reflex corner the corner frame runs counter-clockwise: turned.
        {"reflex first", kL, {3, 4, 5, 0, 1, 2}, 4, 3, true},
        {"the L", kL, {0, 1, 2, 3, 4, 5}, 4, 3, false},
        {"all on a line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {0, 1, 2, 3}, -1, 0, false},
        // Cleaned to three corners: not triangulated.
        {"coincident corners", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 3}, -1, 0, false},
    };
    for (const Case& c : cases)
        for (auto* run : {&triplePolygon, &triplePolygonMaxEdg}) {
            // Each run gets its own plane array and index list, because the call writes to both
            // and the second variant must start from the same input as the first.
            std::vector<V2> plane(c.pos.size());
            Ints idx = c.idx;
            st_MESH* m = run(c.pos.data(), plane.data(), idx.data(), int(idx.size()));
            const std::string what = std::string(c.name) + (run == &triplePolygon ? " first ear" : " shortest");
            // A null result leaves no mesh to inspect or free, so the case ends here.
            if (c.triangles < 0) {
                EXPECT_EQ(m, nullptr) << what;
                continue;
            }
            ASSERT_NE(m, nullptr) << what;
            const char* why = "";
            // The indices are validated before they are used to address the plane array below.
            EXPECT_TRUE(ValidateMesh(*m, int(c.pos.size()), &why)) << what << why;
            EXPECT_EQ(m->count, c.triangles) << what;
            double area = 0;
            for (int i = 0; i < m->count; ++i) {
                ASSERT_EQ(m->sizes[i], 3);
                const double a = Shoelace(PlaneOf(plane.data(), m->polys[i], 3));
                // A triangle of zero area is accepted, a counter-clockwise one is not. Subtracting
                // the negative areas makes the total comparable with the positive area of the
                // case.
                EXPECT_LE(a, 0) << what;
                area -= a;
            }
            EXPECT_NEAR(area, c.area, 1e-12) << what;
            if (c.turned) {
                // The exact reverse of the list passed in, {3, 4, 5, 0, 1, 2}.
                EXPECT_EQ(idx, (Ints{2, 1, 0, 5, 4, 3})) << what;
            }
            Free(m);
        }
}

TEST(LegacyTriangulation, TheConvexMergeOfTheL)
{
    std::vector<V2> plane(kL.size());
    Ints idx = {0, 1, 2, 3, 4, 5};
    for (auto* run : {&triplePolygon, &triplePolygonMaxEdg}) {
        // The list is shared by both variants, so it goes back to its starting order before each.
        idx = {0, 1, 2, 3, 4, 5};
        st_MESH* tris = run(kL.data(), plane.data(), idx.data(), 6);
        ASSERT_NE(tris, nullptr);
        std::vector<int> work(kL.size(), 77);  // scratch: its contents do not matter
        // The merge takes over the triangles' contents and leaves an empty mesh. The caller still
        // owns the struct, which is why a plain std::free follows and not Free.
        st_MESH* pieces = makePolyConvex(work.data(), kL.data(), plane.data(), tris);
        EXPECT_EQ(tris->count, 0);
        EXPECT_EQ(tris->polys, nullptr);
        std::free(tris);
        ASSERT_NE(pieces, nullptr);
        // A concave outline cannot be a single convex piece, so two is the least. Four would mean
        // that the triangles came back unmerged.
        EXPECT_GE(pieces->count, 2);
        EXPECT_LT(pieces->count, 4);  // some triangles merged
        double area = 0;
        for (int i = 0; i < pieces->count; ++i) {
            const std::vector<V2> q = PlaneOf(plane.data(), pieces->polys[i], pieces->sizes[i]);
            EXPECT_TRUE(ConvexClockwise(q)) << i;
            area -= Shoelace(q);
            V3 n;
            // The corner frame at the piece's first corner, from its last, first and second
            // corners, must be computable. Only the return value is tested, as the clockwise check
            // above settles the facing.
            EXPECT_EQ(checkPolygonNormal(kL[pieces->polys[i][pieces->sizes[i] - 1]], kL[pieces->polys[i][0]],
                                         kL[pieces->polys[i][1]], &n),
                      1);
        }
        EXPECT_NEAR(area, 3, 1e-12);
        Free(pieces);
    }
}

TEST(LegacyTriangulation, TheDiagonalSplit)
{
    const std::vector<V2> cw = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const Ints idx = {0, 1, 2, 3};
    // The key rates the diagonal from corner 0 to corner j. For corner 2 it is half the diagonal's
    // length, √2 / 2. Corner 0 itself and its neighbours 1 and 3 span no diagonal and get DBL_MAX.
    EXPECT_EQ(splitPolyKey(cw.data(), idx.data(), 4, 2), std::sqrt(2.0) / 2);
    for (int j : {0, 1, 3}) EXPECT_EQ(splitPolyKey(cw.data(), idx.data(), 4, j), DBL_MAX) << j;
    st_MESH mesh{};
    int n = 4;
    // On success the corner count is set to 0, which marks the outline as used up, and both halves
    // are appended to the mesh.
    ASSERT_EQ(splitPoly(cw.data(), idx.data(), &n, &mesh), 1);
    EXPECT_EQ(n, 0);
    ASSERT_EQ(mesh.count, 2);
    // Both halves hold corners 0 and 2, the ends of the diagonal, and keep the direction of the
    // outline.
    EXPECT_EQ(Poly(mesh, 0), (Ints{0, 1, 2}));
    EXPECT_EQ(Poly(mesh, 1), (Ints{2, 3, 0}));
    freemesh(&mesh);

    const std::vector<V2> ccw = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    n = 4;
    // A counter-clockwise outline is refused with nothing changed: the count stays 4 and the mesh
    // stays empty, so the caller can reverse the list and try again.
    EXPECT_EQ(splitPoly(ccw.data(), idx.data(), &n, &mesh), 0);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(mesh.count, 0);
    // A hexagon whose nearest diagonal (to corner 2) would leave the outline: the next key wins.
    const std::vector<V2> notch = {{0, 0}, {0, 2}, {0.5, 0.2}, {2, 2}, {2, 0}, {1, -1}};
    const Ints six = {0, 1, 2, 3, 4, 5};
    n = 6;
    ASSERT_EQ(splitPoly(notch.data(), six.data(), &n, &mesh), 1);
    // One cut lists its two end corners in both halves, so six corners become 6 + 2 = 8.
    EXPECT_EQ(Poly(mesh, 0).size() + Poly(mesh, 1).size(), 8u);
    // The signed areas add up to the outline's, so the halves neither lose area nor overlap with
    // the direction kept.
    EXPECT_DOUBLE_EQ(Shoelace(PlaneOf(notch.data(), mesh.polys[0], mesh.sizes[0])) +
                         Shoelace(PlaneOf(notch.data(), mesh.polys[1], mesh.sizes[1])),
                     Shoelace(notch));
    freemesh(&mesh);
}

namespace {
// Runs the legacy passes inside an edit of the headless host. They reach the mesh through the
// global editm, so it has to be set before a pass and null again once the edit is over.
class LegacyTriangulationEdit : public ::testing::Test {
protected:
    void SetUp() override { m_host.MakeCurrent(); }
    // Cleans up after a test that stopped inside an edit. editm is still set in that case, and the
    // edit is aborted so that it cannot reach the next test.
    void TearDown() override
    {
        freeElements();
        if (editm) m_host.AbortEdit();
        editm = nullptr;
    }
    // Reads the mesh into elements in a new edit, runs the pass, ends the edit.
    int Run(int (*pass)())
    {
        // The order matters: the edit must be open before the elements are read from it, and the
        // elements are released before it ends. The structure check comes last, on the mesh that
        // the finished edit leaves.
        editm = m_host.BeginEdit();
        EXPECT_EQ(allocElements(0, 0, 0, 0, 0), 1);
        const int count = pass();
        freeElements();
        m_host.EndEdit();
        editm = nullptr;
        std::string why;
        EXPECT_TRUE(m_host.polygons.Check(&why)) << why;
        return count;
    }
    static std::vector<V3> Corners(const LwCorePolygon* p)
    {
        std::vector<V3> out;
        // Goes by the point ids and not the point numbers, because the coordinates are stored in
        // the points that the ids refer to.
        for (LwPntID id : p->ids) {
            const auto* pt = static_cast<const LwCorePoint*>(id);
            out.emplace_back(pt->xyz[0], pt->xyz[1], pt->xyz[2]);
        }
        return out;
    }
    // The signed area about +z.
    static double AreaZ(const LwCorePolygon* p)
    {
        // Drops z, so for a bent face this is the area of its projection onto the xy plane. The
        // sign still tells which way it faces.
        std::vector<V2> q;
        for (const V3& c : Corners(p)) q.emplace_back(c.x, c.y);
        return Shoelace(q);
    }
    const std::vector<LwCorePolygon*>& Live() { return m_host.polygons.Live(); }
    LwHost m_host;
};
}  // namespace

TEST_F(LegacyTriangulationEdit, MakeConvexReplacesOnlyConcaveFaces)
{
    LwMeshBuilder b(m_host.polygons);
    // The surface name is how each face is found again after the pass. Points are numbered in
    // order of creation: the L has 0 to 5, the quad 6 to 9 and the pinched face 10 to 13.
    b.WithSurface("Stone").PolygonAt(LwMeshBuilder::kFace,
                                     {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}});
    b.WithSurface("Quad").PolygonAt(LwMeshBuilder::kFace, {{5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}});
    // Two coincident corners: the cleaned triangle is not triangulated, so the face stays.
    b.WithSurface("Pinched").PolygonAt(LwMeshBuilder::kFace, {{8, 0, 0}, {9, 0, 0}, {9, 0, 0}, {8, 1, 0}});
    // The result counts the faces replaced, not the pieces made, so the L alone gives 1.
    EXPECT_EQ(Run(&makeConvex), 1);
    double stone = 0;
    int stoneFaces = 0;
    for (const LwCorePolygon* p : Live()) {
        const std::string s = p->surface->name;
        if (s == "Quad") {
            EXPECT_EQ(p->points, (Ints{6, 7, 8, 9}));
        }
        if (s == "Pinched") {
            EXPECT_EQ(p->points, (Ints{10, 11, 12, 13}));
        }
        if (s != "Stone") continue;
        ++stoneFaces;
        stone += AreaZ(p);
        std::vector<V2> q;
        for (const V3& c : Corners(p)) q.emplace_back(c.x, -c.y);  // mirrored: counter-clockwise becomes clockwise
        EXPECT_TRUE(ConvexClockwise(q));
        for (int v : p->points) EXPECT_LT(v, 6);  // over the L's own points
    }
    EXPECT_GE(stoneFaces, 2);
    EXPECT_NEAR(stone, 3, 1e-12);  // every piece faces +z as the L did
    // The two extra faces are the quad and the pinched one. A concave face left beside its pieces
    // would make the count too high.
    EXPECT_EQ(Live().size(), std::size_t(stoneFaces) + 2);
    EXPECT_EQ(Run(&makeConvex), 0);  // convex now
}

TEST_F(LegacyTriangulationEdit, TripleNonplanarSplitsOnlyBentFaces)
{
    LwMeshBuilder b(m_host.polygons);
    b.WithSurface("Flat").PolygonAt(LwMeshBuilder::kFace, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // Lifting one corner by 0.5 tilts the normal at the corner before it to (0, -0.5, 1), about
    // 26.6 degrees from +z and far beyond the 5 degree tolerance.
    b.WithSurface("Bent").PolygonAt(LwMeshBuilder::kFace, {{3, 0, 0}, {4, 0, 0}, {4, 1, 0.5}, {3, 1, 0}});
    // Bent by less than 5 degrees (and a reversed corner normal counts as aligned).
    const double z = std::tan(4.0 * VEC_PI / 180) * 0.5;
    // Here z is about 0.035, which tilts the normal at the second corner by about 2 degrees,
    // within the tolerance.
    b.WithSurface("Slight").PolygonAt(LwMeshBuilder::kFace, {{6, 0, 0}, {7, 0, 0}, {7, 1, z}, {6, 1, 0}});
    // The lambda captures nothing, so it converts to the plain function pointer that Run takes.
    EXPECT_EQ(Run([] { return tripleNonplanar(1e9); }), 1);  // the argument is not read
    int bent = 0;
    for (const LwCorePolygon* p : Live()) {
        const std::string s = p->surface->name;
        if (s == "Flat") {
            EXPECT_EQ(p->points, (Ints{0, 1, 2, 3}));
        }
        if (s == "Slight") {
            EXPECT_EQ(p->points, (Ints{8, 9, 10, 11}));
        }
        if (s != "Bent") continue;
        ++bent;
        ASSERT_EQ(p->points.size(), 3u);
        // The triangles reuse the quad's own points, numbered 4 to 7, and add none.
        for (int v : p->points) EXPECT_TRUE(v >= 4 && v < 8);
        EXPECT_GT(AreaZ(p), 0);  // facing the quad's way
    }
    EXPECT_EQ(bent, 2);
    // The flat face, the slightly bent one and the two triangles. The bent quad itself is gone.
    EXPECT_EQ(Live().size(), 4u);
    EXPECT_EQ(kTripleNonplanarTolerance, 5 * (VEC_PI / 180));
}

TEST_F(LegacyTriangulationEdit, LongOutlinesComeInPiecesOfAtMost1024)
{
    // A clockwise star of 3000 corners, radii alternating 1 and 1.01.
    const int n = 3000;
    std::vector<V3> pos;
    std::vector<V2> plane;
    for (int k = 0; k < n; ++k) {
        // The negative angle walks the circle clockwise, the direction the adder needs to find its
        // diagonals. The alternating radius makes every other corner reflex.
        const double a = -2 * VEC_PI * k / n, r = k % 2 ? 1.01 : 1.0;
        pos.emplace_back(r * std::cos(a), r * std::sin(a), 0);
        plane.emplace_back(pos.back().x, pos.back().y);
    }
    Ints idx(n);
    for (int k = 0; k < n; ++k) idx[std::size_t(k)] = k;
    // Negated because the outline is clockwise, so it compares with the sum of absolute areas
    // below.
    const double outline = -Shoelace(plane);

    // The counter-clockwise square: no diagonal qualifies until the list is reversed.
    const std::vector<V2> ccwPlane = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Round 0 adds the long star and round 1 the square, each in an edit of its own.
    for (int round = 0; round < 2; ++round) {
        editm = m_host.BeginEdit();
        std::vector<LwPntID> ids;
        const std::vector<V3>& p = round == 0 ? pos : kSquare;
        for (const V3& c : p) {
            double xyz[3] = {c.x, c.y, c.z};
            // The ids are collected in corner order, so one index serves the ids, the positions
            // and the plane points alike.
            ids.push_back(editm->addPoint(editm->state, xyz));
        }
        if (round == 0) addFace1024(ids.data(), pos.data(), plane.data(), idx.data(), n, {0, 0, 1}, "Long");
        else addFace1024(ids.data(), kSquare.data(), ccwPlane.data(), idx.data(), 4, {0, 0, 1}, "Square");
        m_host.EndEdit();
        editm = nullptr;
    }
    double area = 0, square = 0;
    std::size_t corners = 0;
    int pieces = 0, squares = 0;
    for (const LwCorePolygon* p : Live()) {
        if (p->surface->name == "Square") {
            ++squares;
            square += AreaZ(p);
            continue;
        }
        ++pieces;
        EXPECT_LE(p->points.size(), 1024u);
        corners += p->points.size();
        // The pieces' corners turn both ways, so the facing rule may leave some clockwise.
        area += std::fabs(AreaZ(p));
    }
    // Two pieces hold at most 2048 corners, too few for 3000, so there are at least three.
    EXPECT_GE(pieces, 3);
    // Each cut repeats its two end corners in both pieces, so the total can only grow beyond n.
    EXPECT_GE(corners, std::size_t(n));
    EXPECT_NEAR(area, outline, 1e-9);
    EXPECT_EQ(squares, 2);
    // The signed areas are added here, so both halves must face +z, although the list was reversed
    // to split it.
    EXPECT_NEAR(square, 1, 1e-15);
}

namespace {
// LegacyGeometryFuzz inputs of one polygon after an empty mesh: the adders on (mode 2), corners
// at integer coordinates -8 to 7.
class LegacyTriangulationSeeds : public FuzzCorpusFixture<> {
protected:
    LegacyTriangulationSeeds() : FuzzCorpusFixture("hosts/lightwave/fuzz/corpus/") {}
    void Seed(const char* name, const std::vector<std::array<int, 3>>& points, const Ints& corners)
    {
        // The count is stored less one, so 1 to 256 points fit in a byte. The point list must not
        // be empty.
        SeedBytes out{0, 0, 0, 0, 2, 0, std::uint8_t(points.size() - 1)};
        // Each coordinate goes into the high four bits in two's complement: 7 becomes 0x70, -1
        // becomes 0xF0 and -8 becomes 0x80. Values outside -8 to 7 would wrap.
        for (const auto& p : points)
            for (int v : p) out.push_back(std::uint8_t((v & 0xF) << 4));
        // The corner count takes two bytes, low byte first: 300 is written as 0x2C, 0x01.
        out.push_back(std::uint8_t(corners.size() & 0xFF));
        out.push_back(std::uint8_t(corners.size() >> 8));
        for (int c : corners) out.push_back(std::uint8_t(c));
        WriteWithDamage("LegacyGeometryFuzz", name, out, 7);
    }
};
}  // namespace

TEST_F(LegacyTriangulationSeeds, FromTheFixtures)
{
    const std::vector<std::array<int, 3>> l = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    Seed("triangulate_l", l, {0, 1, 2, 3, 4, 5});
    Seed("triangulate_l_reflex_first", l, {3, 4, 5, 0, 1, 2});
    Seed("triangulate_spike", {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 3, 4});
    // The bent quad of the edit tests at four times the size, because the format holds whole
    // numbers only. The slope of 0.5 is the same.
    Seed("triangulate_bent_quad", {{0, 0, 0}, {4, 0, 0}, {4, 4, 2}, {0, 4, 0}}, {0, 1, 2, 3});
    // A comb of 16 teeth, 300 corners walked around it again and again.
    std::vector<std::array<int, 3>> comb;
    Ints corners;
    // For a negative odd i the remainder is -1, which still counts as true, so odd columns reach 7
    // and even ones 3 on both sides of zero.
    for (int i = -8; i < 8; ++i) comb.push_back({i, i % 2 ? 7 : 3, 0});
    comb.push_back({7, -8, 0});
    comb.push_back({-8, -8, 0});
    // The comb has 16 + 2 = 18 points, so 300 corners make 16 full rounds and 12 more. The repeats
    // also push the count beyond what one byte holds.
    for (int k = 0; k < 300; ++k) corners.push_back(k % 18);
    Seed("triangulate_comb_long", comb, corners);
}
