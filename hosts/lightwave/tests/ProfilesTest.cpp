// Plates of quads (grids, bands, a torus, unwelded corners) and profiles swept over them: the
// orientation of the plates, the point normals, the slices, the joins and caps, and the closed,
// consistently oriented solids the sweeps make with the plate below.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "core/curves/Cur.h"
#include "core/foundation/Crc.h"
#include "core/mesh/Polys.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/profiles.h"

namespace {
using V3 = Vec3<double>;

// A mesh built by hand: add points, then quads by point index, then call Topo before making
// plates. The element store is declared before polys because polys is constructed on it and must
// be destroyed first.
struct Mesh {
    LwElements e;
    Polys polys{e};
    // Returns the index of a new point. Equal positions are not merged, which the tests with split
    // corners rely on.
    int Point(const V3& p) { return polys.pnts.AddPoint(p, -1, 64); }
    void Quad(int a, int b, int c, int d)
    {
        const int ch[4] = {a, b, c, d};
        ASSERT_TRUE(polys.AddPol(ch, 4, 64));
    }
    void Topo()
    {
        // Rebuilds the tables from points to polygons. Call it after the last quad and again after
        // any edit of a chain, or the plates would be made from the old neighbours.
        polys.polTopo.Reset();
        polys.polTopo.AllocPntPolI();
    }
};

// Unit quads in z = 0, corners anticlockwise from the lower left, in rows from y = 0.
void Grid(Mesh& m, int nx, int ny)
{
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) m.Point(V3(i, j, 0));
    // Points lie row by row, so with nx = 3 the point (1, 1) has index 1 * 4 + 1 = 5. The expected
    // indices in the tests follow from this.
    auto p = [nx](int i, int j) { return j * (nx + 1) + i; };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) m.Quad(p(i, j), p(i + 1, j), p(i + 1, j + 1), p(i, j + 1));
    m.Topo();
}

// 8 quads round z, 2 high; reversed winds each quad the other way.
void Band(Mesh& m, bool reversed)
{
    for (int j = 0; j <= 2; ++j)
        for (int k = 0; k < 8; ++k) m.Point(V3(std::cos(k * M_PI / 4), std::sin(k * M_PI / 4), j));
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 8; ++k) {
            // The modulo joins the last quad of a ring to the first: for k = 7 in the lower ring
            // the corners are 7, 0, 8 and 15.
            const int a = j * 8 + k, b = j * 8 + (k + 1) % 8, c = b + 8, d = a + 8;
            if (reversed) m.Quad(a, d, c, b);
            else m.Quad(a, b, c, d);
        }
    m.Topo();
}

// Owns the plates for one scope. Copying is off because two owners would free the same array. A
// refused mesh leaves null and count 0, which the destructor can pass on.
struct Plates {
    st_PLATE* p = nullptr;
    int count = 0;
    explicit Plates(const Polys& polys) { p = allocPLATES(&count, polys); }
    ~Plates() { freePLATES(p, &count); }
    Plates(const Plates&) = delete;
    Plates& operator=(const Plates&) = delete;
};

// Returns a copy, so the value stays good when the pool grows.
V3 At(const Polys& m, int pt) { return m.pnts.pos.m_array[pt]; }

void ExpectNear(const V3& a, const V3& b, double tol = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A polyline profile of (x, y) vertices.
struct Profile {
    // The pool stands before the curve, which is constructed on it and keeps using its points.
    Points<double> pool;
    Cur cur{pool};
    explicit Profile(const std::vector<std::pair<double, double>>& xy)
    {
        DynamicArray<int> idx;
        for (const auto& v : xy) idx.Add(pool.AddPoint(V3(v.first, v.second, 0), -1, 8));
        cur.AllocPolyLine(idx, false);
    }
};

// Both profiles run from x = 0 to 1 with height 1. The tent encloses (1 + 0.5) / 2 = 0.75 and the
// triangle 0.5, which gives the expected volumes of the sweeps.
const std::vector<std::pair<double, double>> kTent = {{0, 0}, {0.25, 1}, {0.75, 1}, {1, 0}};
const std::vector<std::pair<double, double>> kTriangle = {{0, 0}, {0.5, 1}, {1, 0}};

// Closed and consistently oriented: every directed edge once, with its opposite once.
bool ClosedOriented(const Polys& m, int firstPol)
{
    // Counts directed edges: a chain a, b, c gives (a, b), (b, c) and (c, a). A count of 2 means
    // two neighbours wound against each other or a doubled polygon, a missing opposite means a
    // hole. An empty range passes, so callers check the polygon count first.
    std::map<std::pair<int, int>, int> edges;
    for (int i = firstPol; i < m.pols.Count(); ++i) {
        const DynamicArray<int>& c = m.pols[i]->chain;
        for (int k = 0; k < c.m_count; ++k) ++edges[{c.m_array[k], c.m_array[(k + 1) % c.m_count]}];
    }
    for (const auto& [e, n] : edges) {
        if (n != 1) return false;
        auto back = edges.find({e.second, e.first});
        if (back == edges.end() || back->second != 1) return false;
    }
    return true;
}

double SignedVolume(const Polys& m, int firstPol)
{
    double v = 0;
    for (int i = firstPol; i < m.pols.Count(); ++i) {
        const DynamicArray<int>& c = m.pols[i]->chain;
        const V3 o = At(m, c.m_array[0]);
        // Splits the polygon into a fan and adds the triple product of each triangle with the
        // origin, six times a tetrahedron's volume. The sum is the enclosed volume only for a
        // closed mesh, and positive when the polygons face outwards.
        for (int k = 1; k + 1 < c.m_count; ++k) v += o.Dot(At(m, c.m_array[k]).Cross(At(m, c.m_array[k + 1])));
    }
    return v / 6;
}
}  // namespace

TEST(Profiles, FourPointPolygonsOnly)
{
    Mesh m;
    // An empty mesh passes this test, having no polygon with another corner count, yet gives no
    // plates at the end of this test.
    EXPECT_EQ(isFourPointPolygonONLY(m.polys), 1);
    Grid(m, 3, 2);
    EXPECT_EQ(isFourPointPolygonONLY(m.polys), 1);
    const int tri[3] = {0, 1, 5};
    ASSERT_TRUE(m.polys.AddPol(tri, 3, 4));
    EXPECT_EQ(isFourPointPolygonONLY(m.polys), 0);
    m.Topo();
    // Starts at 7 so that the reset to 0 shows.
    int count = 7;
    EXPECT_EQ(allocPLATES(&count, m.polys), nullptr);  // refused, nothing to free
    EXPECT_EQ(count, 0);
    // The answer is the place in the polygon's chain: quad 0 is 0, 1, 5, 4, so point 5 is at place
    // 2. A point outside the polygon and a polygon number out of range both give -1.
    EXPECT_EQ(polpntTopolpntI(m.polys, 0, 5), 2);
    EXPECT_EQ(polpntTopolpntI(m.polys, 0, 9), -1);
    EXPECT_EQ(polpntTopolpntI(m.polys, 99, 0), -1);
    Mesh empty;
    EXPECT_EQ(allocPLATES(&count, empty.polys), nullptr);
}

TEST(Profiles, GridIsOneOpenPlateRunningTowardsMinusX)
{
    Mesh m;
    Grid(m, 3, 2);
    Plates pl(m.polys);
    ASSERT_EQ(pl.count, 1);
    const st_PLATE& p = pl.p[0];
    EXPECT_EQ(p.quadCountU, 3);
    EXPECT_EQ(p.quadCountV, 2);
    // An open direction has one more line of points than quads; a closed one has equally many, as
    // the bands show.
    EXPECT_EQ(p.pointCountU, 4);
    EXPECT_EQ(p.pointCountV, 3);
    EXPECT_EQ(p.closed, 0);
    EXPECT_EQ(p.closedU, 0);
    EXPECT_EQ(p.closedV, 0);
    // Quads are numbered row by row from x = 0, so the first column holds 2 and, above it, 5: u
    // starts at the largest x and v runs up.
    const int quads[3][2] = {{2, 5}, {1, 4}, {0, 3}};
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 2; ++v) EXPECT_EQ(p.quads[u][v], quads[u][v]) << u << "," << v;
    ExpectNear(p.positions[0][0], V3(3, 0, 0));
    ExpectNear(p.positions[3][0], V3(0, 0, 0));
    ExpectNear(p.positions[0][1], V3(3, 1, 0));
    ExpectNear(p.positions[3][2], V3(0, 2, 0));
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 3; ++v) {
            // Indices and copied positions are separate arrays in the plate and must name the same
            // points.
            ExpectNear(At(m.polys, p.points[u][v]), p.positions[u][v]);
            ExpectNear(p.normals[u][v], V3(0, 0, 1));
        }
    EXPECT_TRUE(ValidatePlates(pl.p, pl.count, m.polys));
}

TEST(Profiles, FloodFillOrientsFromTheFirstQuad)
{
    Mesh m;
    Grid(m, 3, 2);
    // Calls the fill directly, before any plates are cut, with one blank entry per quad and quad 0
    // as the start.
    std::vector<st_PLATEPOLY> q(6, st_PLATEPOLY{-1, -1, -1, -1, -1, -1, -1, -1, 0, 0});
    createPLATEPOLY(q.data(), m.polys, 0);
    // Quad 0 from its chain p0..p3: right (BL to BR) runs towards -x, up towards +y.
    EXPECT_EQ(q[0].cornerBR, 0);
    // Quad 0 has the chain 0, 1, 5, 4. As right points to -x, its bottom left corner is point 1 at
    // x = 1 and its bottom right is point 0.
    EXPECT_EQ(q[0].cornerBL, 1);
    EXPECT_EQ(q[0].cornerTL, 5);
    EXPECT_EQ(q[0].cornerTR, 4);
    // At the edge of the mesh the neighbour is -1. Quad 0 has neighbours only at its left, quad 1,
    // and above it, quad 3.
    EXPECT_EQ(q[0].right, -1);
    EXPECT_EQ(q[0].left, 1);
    EXPECT_EQ(q[0].up, 3);
    EXPECT_EQ(q[0].down, -1);
    EXPECT_EQ(q[1].right, 0);
    EXPECT_EQ(q[1].cornerBR, 1);
    EXPECT_EQ(q[1].cornerBL, 2);
    EXPECT_EQ(q[5].cornerTR, 10);  // (2,2,0)
    EXPECT_EQ(q[5].cornerBL, 7);   // (3,1,0)
    for (const st_PLATEPOLY& p : q) EXPECT_TRUE(p.visited && p.oriented);
}

TEST(Profiles, BandsCloseRoundInTheirWinding)
{
    struct Case {
        bool reversed;
        int qU, qV, pU, pV, closedU, closedV;
    };
    // Reversing the winding exchanges U and V. The ring of 8 quads has 8 lines of points because
    // it closes, the open direction 3 lines for its 2 quads.
    for (const Case& c : {Case{false, 8, 2, 8, 3, 1, 0}, Case{true, 2, 8, 3, 8, 0, 1}}) {
        Mesh m;
        Band(m, c.reversed);
        Plates pl(m.polys);
        ASSERT_EQ(pl.count, 1) << c.reversed;
        const st_PLATE& p = pl.p[0];
        EXPECT_EQ(p.quadCountU, c.qU);
        EXPECT_EQ(p.quadCountV, c.qV);
        EXPECT_EQ(p.pointCountU, c.pU);
        EXPECT_EQ(p.pointCountV, c.pV);
        EXPECT_EQ(p.closedU, c.closedU);
        EXPECT_EQ(p.closedV, c.closedV);
        EXPECT_EQ(p.closed, 1);
        // Set to an empty text first so that the message can be printed even if no reason is
        // written.
        const char* why = "";
        EXPECT_TRUE(ValidatePlates(pl.p, pl.count, m.polys, &why)) << why;
    }
}

TEST(Profiles, TorusIsClosedBothWaysAndItsSweepHasNoCaps)
{
    Mesh m;
    const int nu = 8, nv = 6;
    for (int j = 0; j < nv; ++j)
        for (int k = 0; k < nu; ++k) {
            const double a = 2 * M_PI * k / nu, b = 2 * M_PI * j / nv, r = 3 + std::cos(b);
            m.Point(V3(r * std::cos(a), r * std::sin(a), std::sin(b)));
        }
    for (int j = 0; j < nv; ++j)
        for (int k = 0; k < nu; ++k) {
            // Both indices wrap, so the last row and the last column join the first and no point
            // is doubled at a seam.
            const int a = j * nu + k, b = j * nu + (k + 1) % nu, c = ((j + 1) % nv) * nu + (k + 1) % nu,
                      d = ((j + 1) % nv) * nu + k;
            m.Quad(a, b, c, d);
        }
    m.Topo();
    Plates pl(m.polys);
    ASSERT_EQ(pl.count, 1);
    const st_PLATE& p = pl.p[0];
    EXPECT_EQ(p.closedU, 1);
    EXPECT_EQ(p.closedV, 1);
    // Only the product is checked, leaving open which of the two rings becomes U.
    EXPECT_EQ(p.quadCountU * p.quadCountV, nu * nv);
    EXPECT_EQ(p.pointCountU, p.quadCountU);
    EXPECT_EQ(p.pointCountV, p.quadCountV);
    EXPECT_TRUE(ValidatePlates(pl.p, pl.count, m.polys));
    for (int alongV : {0, 1}) {
        LwElements e;
        Polys out(e);
        Profile tri(kTriangle);
        extrudePat1DwithPLATE(out, m.polys, p, tri.cur, 0.1, alongV, 1);
        // One slice per line, every pair joined round by the two profile steps; no caps.
        EXPECT_EQ(out.pols.Count(), (alongV ? p.pointCountU : p.pointCountV) * 2) << alongV;
    }
}

TEST(Profiles, LShapeGivesTwoPlates)
{
    Mesh m;
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 3; ++i) m.Point(V3(i, j, 0));
    auto p = [](int i, int j) { return j * 4 + i; };
    for (int i = 0; i < 3; ++i) m.Quad(p(i, 0), p(i + 1, 0), p(i + 1, 1), p(i, 1));
    m.Quad(p(0, 1), p(1, 1), p(1, 2), p(0, 2));
    m.Topo();
    Plates pl(m.polys);
    // An L does not fill a rectangular grid. The fill from quad 0 takes the row of three, and quad
    // 3 on top is left as a plate of its own.
    ASSERT_EQ(pl.count, 2);
    EXPECT_EQ(pl.p[0].quadCountU, 3);
    EXPECT_EQ(pl.p[0].quadCountV, 1);
    EXPECT_EQ(pl.p[1].quadCountU, 1);
    EXPECT_EQ(pl.p[1].quadCountV, 1);
    EXPECT_EQ(pl.p[1].quads[0][0], 3);
    EXPECT_TRUE(ValidatePlates(pl.p, pl.count, m.polys));
}

TEST(Profiles, UnweldedCornerLeavesNoEmptyCell)
{
    Mesh m;
    Grid(m, 2, 2);
    // Quad 0's corner (0,1,0) becomes a second point at the same position.
    const int twin = m.Point(V3(0, 1, 0));
    // Place 3 of quad 0 is its upper left corner, so its top edge no longer has the points of quad
    // 2's lower edge.
    m.polys.pols[0]->chain.m_array[3] = twin;
    m.Topo();
    Plates pl(m.polys);
    ASSERT_EQ(pl.count, 2);
    // Quads 1 and 3 still share an edge, but a single 2 x 2 grid would need two points at (0, 1,
    // 0). The rows are therefore separate plates, each running towards -x: 1 then 0, 3 then 2.
    const int want[2][2][1] = {{{1}, {0}}, {{3}, {2}}};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(pl.p[i].quadCountU, 2) << i;
        ASSERT_EQ(pl.p[i].quadCountV, 1) << i;
        for (int u = 0; u < 2; ++u) EXPECT_EQ(pl.p[i].quads[u][0], want[i][u][0]) << i << "," << u;
    }
    const char* why = "";
    EXPECT_TRUE(ValidatePlates(pl.p, pl.count, m.polys, &why)) << why;
}

TEST(Profiles, LargeGridFillsWithoutNesting)
{
    Mesh m;
    // 40,000 quads reached from a single start: a fill that nested one call per quad would need a
    // stack of that depth.
    Grid(m, 200, 200);
    Plates pl(m.polys);
    ASSERT_EQ(pl.count, 1);
    EXPECT_EQ(pl.p[0].quadCountU, 200);
    EXPECT_EQ(pl.p[0].quadCountV, 200);
    EXPECT_TRUE(ValidatePlates(pl.p, pl.count, m.polys));
}

TEST(Profiles, ValidatorFindsBrokenPlates)
{
    Mesh m;
    Grid(m, 2, 1);
    Plates pl(m.polys);
    ASSERT_EQ(pl.count, 1);
    const char* why = "";
    // Each damage is done to the same plate, so the order counts. The grid of two quads holds 1
    // and then 0; the cell is emptied, then given the other quad's number, then restored.
    pl.p[0].quads[1][0] = -1;
    EXPECT_FALSE(ValidatePlates(pl.p, pl.count, m.polys, &why));
    EXPECT_STREQ(why, "a grid cell holds no quad of the mesh");
    pl.p[0].quads[1][0] = pl.p[0].quads[0][0];
    EXPECT_FALSE(ValidatePlates(pl.p, pl.count, m.polys, &why));
    EXPECT_STREQ(why, "a quad lies in two plates");
    pl.p[0].quads[1][0] = 0;
    // Confirms that the repair is complete, so the next failure can only come from the changed
    // point.
    EXPECT_TRUE(ValidatePlates(pl.p, pl.count, m.polys));
    pl.p[0].points[0][0] = 3;  // (0,1,0): no corner of quad 1, the only quad at (2,0,0)
    EXPECT_FALSE(ValidatePlates(pl.p, pl.count, m.polys, &why));
    EXPECT_STREQ(why, "a grid point is no corner of the quads around it");
}

TEST(Profiles, PointNormals)
{
    struct Face {
        V3 a, b, c, d;
    };
    struct Case {
        const char* name;
        std::vector<Face> faces;
        V3 at;
        bool flagged;
        V3 want;
    };
    // The wanted vectors are not scaled to length 1: the fold of (0, 0, 1) and (1, 0, 0) gives (1,
    // 0, 1), which has a dot product of 1 with either face normal.
    const Face up{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Face down{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    const Face side{{1, 0, 0}, {1, 0, -1}, {1, 1, -1}, {1, 1, 0}};  // normal (1,0,0), shares x = 1
    // Cube corner at (1,1,1) with the faces x = 1, y = 1, z = 1 facing out.
    const Face cx{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}};
    const Face cy{{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}};
    const Face cz{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const std::vector<Case> cases = {
        {"flat", {up}, {1, 1, 0}, true, {0, 0, 1}},
        {"fold", {up, side}, {1, 1, 0}, true, {1, 0, 1}},
        {"cube corner", {cx, cy, cz}, {1, 1, 1}, true, {1, 1, 1}},
        {"none flagged", {up}, {1, 1, 0}, false, {0, 0, 0}},
        {"opposite faces", {up, down}, {1, 1, 0}, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Mesh m;
        std::vector<V3> pts;
        // Gives faces with equal corners the same point, without which each face would stand alone
        // at the tested corner. The position in pts equals the point index because this is the
        // only place that adds points to m.
        auto pointOf = [&](const V3& p) {
            for (std::size_t k = 0; k < pts.size(); ++k)
                if (pts[k] == p) return int(k);
            pts.push_back(p);
            return m.Point(p);
        };
        for (const Face& f : c.faces) m.Quad(pointOf(f.a), pointOf(f.b), pointOf(f.c), pointOf(f.d));
        m.Topo();
        std::vector<int> flags(c.faces.size(), c.flagged ? 1 : 0);
        // A start value no case expects, so an output left untouched fails even where zero is
        // wanted.
        V3 n(9, 9, 9);
        pntNormOnPoly(m.polys, pointOf(c.at), flags.data(), &n);
        // Opposite normals cancel, and with no face flagged there is nothing to add up. Scaling
        // such a zero sum must not end in a division by zero.
        EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z)) << c.name;
        ExpectNear(n, c.want, 1e-12);
    }
}

TEST(Profiles, SliceLaysTheProfileAlongTheLine)
{
    const V3 line[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const V3 normals[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const int pts[3] = {0, 1, 2};
    {
        LwElements e;
        Polys out(e);
        for (const V3& p : line) out.pnts.AddPoint(p, -1, 4);
        Profile tent(kTent);
        st_SLICE1D s;
        allocSLICE1D(out, nullptr, &s, tent.cur, pts, line, 0.5, normals, 3);
        ASSERT_EQ(s.profileCount, 4);
        ASSERT_EQ(s.lineCount, 3);
        // The profile's two ends take the line's own end points, 0 and 2. Only the inner profile
        // points are new, numbered from 3 after the three line points.
        EXPECT_EQ(s.slicePoints[0], 0);
        EXPECT_EQ(s.slicePoints[3], 2);
        EXPECT_EQ(s.slicePoints[1], 3);
        EXPECT_EQ(s.slicePoints[2], 4);
        // The tent's point (0.25, 1) goes a quarter along the line of length 2, to x = 0.5, and is
        // raised along the normal by 1 times the height 0.5.
        ExpectNear(At(out, s.slicePoints[1]), V3(0.5, 0, 0.5));
        ExpectNear(At(out, s.slicePoints[2]), V3(1.5, 0, 0.5));
        EXPECT_EQ(out.pnts.elemI.m_array[3], -1);
        freeSLICE1D(&s);
        EXPECT_EQ(s.profileCount, 0);
        EXPECT_EQ(s.lineCount, 0);
        freeSLICE1D(&s);  // again: nothing left to free
    }
    // Repeated points and a line of no length give finite points.
    const V3 repeated[3] = {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}};
    const V3 still[3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    for (const V3* l : {repeated, still}) {
        LwElements e;
        Polys out(e);
        Profile tent(kTent);
        st_SLICE1D s;
        allocSLICE1D(out, nullptr, &s, tent.cur, pts, l, 0.5, normals, 3);
        // The pool was empty, so it holds just the two inner points of the tent.
        ASSERT_EQ(out.pnts.Count(), 2);
        for (int k = 0; k < 2; ++k) {
            const V3 p = At(out, k);
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
        // With no length to run along, the height lifts nothing either: the point stays at (1, 1,
        // 1).
        if (l == still) ExpectNear(At(out, 0), still[0]);
        freeSLICE1D(&s);
    }
    // One straight segment: no new point, the join is one quad per pair of lines.
    LwElements e;
    Polys out(e);
    Profile flat({{0, 0}, {1, 0}});
    st_SLICE1D s[2];
    const int pts2[3] = {3, 4, 5};
    allocSLICE1D(out, nullptr, &s[0], flat.cur, pts, line, 0.5, normals, 3);
    allocSLICE1D(out, nullptr, &s[1], flat.cur, pts2, line, 0.5, normals, 3);
    EXPECT_EQ(out.pnts.Count(), 0);
    EXPECT_EQ(s[0].slicePoints[0], 0);
    EXPECT_EQ(s[0].slicePoints[1], 2);
    connectSLICE1DwithPoly(out, s, 2, 0, 1, 0);
    ASSERT_EQ(out.pols.Count(), 1);  // no cap: it would be the line itself
    freeSLICE1D(&s[0]);
    freeSLICE1D(&s[1]);
}

TEST(Profiles, JoinsRunTheSameWayWithOrWithoutFlip)
{
    st_SLICE1D s[2] = {};
    // The slices point at these local arrays, so freeSLICE1D must not be called on them. The
    // remaining fields are zero from the braces.
    int a[3] = {10, 11, 12}, b[3] = {20, 21, 22};
    s[0].slicePoints = a;
    s[1].slicePoints = b;
    s[0].profileCount = s[1].profileCount = 3;
    struct Case {
        int flip;
        int quad[2][4];
    };
    // Each quad spans one profile step between the two slices. The flip keeps the first corner and
    // reverses the rest, so 11, 10, 20, 21 becomes 11, 21, 20, 10, and both quads of a case turn
    // the same way.
    for (const Case& c :
         {Case{0, {{11, 10, 20, 21}, {12, 11, 21, 22}}}, Case{1, {{11, 21, 20, 10}, {12, 22, 21, 11}}}}) {
        LwElements e;
        Polys out(e);
        // Adds 23 points so that the highest index used, 22, exists.
        for (int k = 0; k < 23; ++k) out.pnts.AddPoint(V3(k, k * k, 0), -1, 32);
        connectSLICE1DwithPoly(out, s, 2, 0, 0, c.flip);
        ASSERT_EQ(out.pols.Count(), 2);
        for (int q = 0; q < 2; ++q)
            for (int k = 0; k < 4; ++k) EXPECT_EQ(out.pols[q]->chain.m_array[k], c.quad[q][k]) << c.flip;
    }
}

TEST(Profiles, SweepsOverAPlateCloseASolid)
{
    struct Case {
        const std::vector<std::pair<double, double>>* profile;
        int alongV, points, joins;
        double volume;
    };
    // The plate has area 8 and the height is 0.5, so the volume is 0.5 x 0.5 x 8 = 2 for the
    // triangle and 0.75 x 0.5 x 8 = 3 for the tent. Across V there are 5 slices: the tent adds 2
    // points to each, 10 in all, and joins 4 gaps by 3 steps, 12 quads.
    const std::vector<Case> cases = {
        {&kTriangle, 0, 3, 4, 2.0}, {&kTriangle, 1, 5, 8, 2.0}, {&kTent, 0, 6, 6, 3.0}, {&kTent, 1, 10, 12, 3.0}};
    Mesh m;
    Grid(m, 4, 2);
    Plates pl(m.polys);
    ASSERT_EQ(pl.count, 1);
    ASSERT_EQ(pl.p[0].quadCountU, 4);
    ASSERT_EQ(pl.p[0].quadCountV, 2);
    for (const Case& c : cases)
        for (int caps : {1, 0})
            for (int prior : {0, 3}) {
                SCOPED_TRACE(testing::Message() << "alongV " << c.alongV << " points " << c.points << " caps " << caps
                                                << " prior " << prior);
                LwElements e;
                Polys out(e);
                // Points already in the output shift all new indices, so this catches a sweep that
                // counts from 0.
                for (int k = 0; k < prior; ++k) out.pnts.AddPoint(V3(-7, k, 3), 5, 4);
                Profile prof(*c.profile);
                extrudePat1DwithPLATE(out, m.polys, pl.p[0], prof.cur, 0.5, c.alongV, caps);
                // All points of the plate's mesh are copied behind the prior ones, followed by the
                // new profile points.
                EXPECT_EQ(out.pnts.Count(), prior + m.polys.pnts.Count() + c.points);
                ASSERT_EQ(out.pols.Count(), c.joins + 2 * caps);
                if (!caps) continue;
                // The plate's quads reversed close the solid.
                const int first = 0;
                for (int i = 0; i < m.polys.pols.Count(); ++i) {
                    const int* ch = m.polys.pols[i]->chain.m_array;
                    // The swept surface has no underside. The plate's own quads, turned round and
                    // shifted by prior to the copied points, supply it.
                    const int rev[4] = {ch[3] + prior, ch[2] + prior, ch[1] + prior, ch[0] + prior};
                    out.AddPol(rev, 4, 64);
                }
                EXPECT_TRUE(ClosedOriented(out, first));
                EXPECT_NEAR(SignedVolume(out, first), c.volume, 1e-12);
            }
}

TEST(Profiles, BandSweepClosesRound)
{
    Mesh m;
    Band(m, false);
    Plates pl(m.polys);
    ASSERT_EQ(pl.count, 1);
    for (const auto* prof : {&kTriangle, &kTent}) {
        LwElements e;
        Polys out(e);
        Profile p(*prof);
        extrudePat1DwithPLATE(out, m.polys, pl.p[0], p.cur, 0.25, 1, 1);
        // Caps are asked for, but the 8 slices close into a ring and have no ends: 8 x 2 = 16
        // quads for the triangle and 8 x 3 = 24 for the tent.
        EXPECT_EQ(out.pols.Count(), 8 * int(prof->size() - 1));
    }
}

TEST(Profiles, FixedShapeHeightIsTheShorterBoundary)
{
    struct Case {
        int nx, ny, alongV;
        double factor;
        int n;
        double want;
    };
    // The result is length times factor divided by n, the length being taken along U for 0 and
    // along V for 1: 5 x 0.5 / 2 = 1.25. A count of 0 gives 0 and no division.
    for (const Case& c : {Case{2, 1, 0, 1.0, 4, 0.5}, Case{3, 5, 1, 0.5, 2, 1.25}, Case{3, 5, 0, 1.0, 3, 1.0},
                          Case{3, 5, 1, 1.0, 0, 0.0}}) {
        Mesh m;
        Grid(m, c.nx, c.ny);
        Plates pl(m.polys);
        ASSERT_EQ(pl.count, 1);
        ASSERT_EQ(pl.p[0].quadCountU, c.nx);
        EXPECT_DOUBLE_EQ(countFixedShapeHeightOnPlate(pl.p[0], c.alongV, c.factor, c.n), c.want);
    }
}

TEST(Profiles, FreeingTwiceOrNothingIsHarmless)
{
    Mesh m;
    Grid(m, 2, 2);
    int count = 0;
    st_PLATE* p = allocPLATES(&count, m.polys);
    ASSERT_EQ(count, 1);
    freePLATES(p, &count);
    EXPECT_EQ(count, 0);
    // p still holds the old address, so only the count of 0 tells this second call that nothing is
    // left.
    freePLATES(p, &count);
    int none = 0;
    freePLATES(nullptr, &none);
    EXPECT_EQ(none, 0);
}

namespace {
// A running FNV-1a hash over the bytes of whatever is added. It reacts to order and to single
// bits: 0.0 and -0.0 hash differently although they compare equal.
struct Hash {
    uint64_t h = Fnv1a64Basis;
    template <class T>
    void Add(const T& v)
    {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        for (unsigned char c : b) h = Fnv1a64Step(h, c);
    }
    // Chosen over the template for vectors; it feeds the three coordinates one by one and so does
    // not depend on the layout of the struct.
    void Add(const V3& v)
    {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
};
}  // namespace

// The plates and sweeps of seeded meshes (grids with raised points and split corners, bands),
// hashed: the value is that of the first form of these functions, kept through their speed-ups.
TEST(Profiles, SeededPlatesAndSweepsKeepTheirHash)
{
    // The C++ standard fixes the output of mt19937 for a seed, but not that of the distributions,
    // which is why the draws below use a plain remainder.
    std::mt19937 rng(20261231);
    Hash hash;
    int plates = 0, polygons = 0;
    for (int round = 0; round < 60; ++round) {
        Mesh m;
        // Every tenth round is a band: rounds 9, 29 and 49 wound normally, 19, 39 and 59 reversed.
        // These make no draws.
        if (round % 10 == 9) Band(m, round % 20 == 19);
        else {
            const int nx = 1 + int(rng() % 9), ny = 1 + int(rng() % 7);
            // Heights are multiples of 0.25 from 0 to 1, which a double holds exactly.
            for (int j = 0; j <= ny; ++j)
                for (int i = 0; i <= nx; ++i) m.Point(V3(i, j, 0.25 * double(rng() % 5)));
            auto p = [nx](int i, int j) { return j * (nx + 1) + i; };
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i) m.Quad(p(i, j), p(i + 1, j), p(i + 1, j + 1), p(i, j + 1));
            for (int k = int(rng() % 3); k > 0; --k) {  // a corner split into a second point
                Pol* q = m.polys.pols[int(rng() % unsigned(m.polys.pols.Count()))];
                const int c = int(rng() % 4);
                // The new point has the old position but its own index, so the quad comes loose
                // from its neighbours at that corner, and the plates have to split or stop there.
                q->chain.m_array[c] = m.Point(At(m.polys, q->chain.m_array[c]));
            }
            m.Topo();
        }
        Plates pl(m.polys);
        // Stops before hashing a plate that breaks the grid rules and names the round.
        ASSERT_TRUE(ValidatePlates(pl.p, pl.count, m.polys)) << round;
        plates += pl.count;
        hash.Add(pl.count);
        for (int i = 0; i < pl.count; ++i) {
            const st_PLATE& p = pl.p[i];
            for (int v : {p.closed, p.closedU, p.closedV, p.quadCountU, p.quadCountV, p.pointCountU, p.pointCountV})
                hash.Add(v);
            for (int u = 0; u < p.quadCountU; ++u)
                for (int v = 0; v < p.quadCountV; ++v) hash.Add(p.quads[u][v]);
            for (int u = 0; u < p.pointCountU; ++u)
                for (int v = 0; v < p.pointCountV; ++v) {
                    hash.Add(p.points[u][v]);
                    hash.Add(p.positions[u][v]);
                    hash.Add(p.normals[u][v]);
                }
            for (int alongV : {0, 1}) {
                LwElements e;
                Polys out(e);
                Profile tent(kTent);
                extrudePat1DwithPLATE(out, m.polys, p, tent.cur, 0.5, alongV, 1);
                for (int k = 0; k < out.pnts.Count(); ++k) hash.Add(At(out, k));
                polygons += out.pols.Count();
                for (int k = 0; k < out.pols.Count(); ++k) {
                    // The length goes in before the corners, so that the same indices cut into
                    // other polygons give another hash.
                    hash.Add(out.pols[k]->chain.m_count);
                    for (int c = 0; c < out.pols[k]->chain.m_count; ++c) hash.Add(out.pols[k]->chain.m_array[c]);
                }
                hash.Add(countFixedShapeHeightOnPlate(p, alongV, 0.5, 3));
            }
        }
    }
    // Printed ahead of the check, so a mismatch shows the new value and whether the number of
    // plates or polygons has moved too.
    std::printf("plates %d, swept polygons %d, hash %016llx\n", plates, polygons, (unsigned long long)hash.h);
    EXPECT_EQ(hash.h, 0xa082170a6150df70ull);
}
