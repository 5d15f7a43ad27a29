// The Curves to Surface tool in the headless Modeler: overlapping closed squares filled region by
// region, a circle punched into a rectangle as a hole, the switches of its form, the source curves
// removed only when something was filled, a press redoing the same mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/curves/Curs.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/FreezeNurbs.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/q_CursToSurfTool.h"
#include "hosts/lightwave/classic/q_ExtendTool.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
using V3 = Vec3<double>;
// Point ids are opaque handles, and in the headless host they are pointers to its own LwCorePoint
// records, so coordinates are read straight from the mesh.
const LwCorePoint* Pt(LwPntID id) { return static_cast<const LwCorePoint*>(id); }
std::string Bytes(const std::string& path)
{
    // The whole file is read in binary mode, so byte offsets into the string are offsets in the
    // file. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
std::int32_t IntAt(const std::string& b, std::size_t at)
{
    // An offset whose four bytes would run past the end gives 0 instead of reading outside the
    // string. The copy through memcpy puts no alignment demand on the offset.
    std::int32_t v = 0;
    if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
    return v;
}
// Newell's normal of a face: twice its area long.
V3 Newell(const LwCorePolygon* f)
{
    // Each edge adds its share and the modulo closes the loop. For the square (0,0,0), (2,0,0),
    // (2,0,2), (0,0,2) only the second edge counts: n.y = (0 - 2) * (2 + 2) = -8, twice the area
    // 4. Corners going along x and then z therefore face -y.
    V3 n(0, 0, 0);
    for (std::size_t k = 0; k < f->ids.size(); ++k) {
        const double* a = Pt(f->ids[k])->xyz;
        const double* b = Pt(f->ids[(k + 1) % f->ids.size()])->xyz;
        n.x += (a[1] - b[1]) * (a[2] + b[2]);
        n.y += (a[2] - b[2]) * (a[0] + b[0]);
        n.z += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return n;
}
// Whether a face of the y = 0 plane covers (x, z): crossings of its edges (bridges twice).
bool Covers(const LwCorePolygon* f, double x, double z)
{
    // Even-odd rule along a ray towards +x. A face with a hole is one loop joined by a bridge edge
    // walked in both directions; the ray crosses a bridge twice or not at all, so bridges cancel
    // out.
    bool in = false;
    for (std::size_t k = 0; k < f->ids.size(); ++k) {
        const double* a = Pt(f->ids[k])->xyz;
        const double* b = Pt(f->ids[(k + 1) % f->ids.size()])->xyz;
        // The first half is true only when the edge's ends lie on different sides of z, so b[2] -
        // a[2] cannot be zero in the division that follows it.
        if ((a[2] > z) != (b[2] > z) && x < a[0] + (z - a[2]) * (b[0] - a[0]) / (b[2] - a[2])) in = !in;
    }
    return in;
}
// No corner of a face turns the other way.
bool Convex(const LwCorePolygon* f)
{
    const std::size_t n = f->ids.size();
    // Counts the left and right turns in the xz plane. Turns within 1e-12 count for neither side,
    // so extra points along a straight edge do not make a face concave.
    int pos = 0, neg = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double* a = Pt(f->ids[k])->xyz;
        const double* b = Pt(f->ids[(k + 1) % n])->xyz;
        const double* c = Pt(f->ids[(k + 2) % n])->xyz;
        const double t = (b[0] - a[0]) * (c[2] - b[2]) - (b[2] - a[2]) * (c[0] - b[0]);
        if (t > 1e-12) ++pos;
        if (t < -1e-12) ++neg;
    }
    return pos == 0 || neg == 0;
}
std::vector<V3> Square(double lo, double hi)
{
    // The first corner is repeated at the end, so the polyline returns to its start and bounds a
    // region.
    return {V3(lo, 0, lo), V3(hi, 0, lo), V3(hi, 0, hi), V3(lo, 0, hi), V3(lo, 0, lo)};
}
// A circle of radius r about c in the y = 0 plane, four quarter arcs.
void CircleXZ(Points<double>& pnts, Container<Cur>& curs, const V3& c, double r)
{
    // Arc k runs from on[k] to on[k + 1] with corner[k] as its middle control point, the place
    // where the two end tangents meet: from (r, 0, 0) to (0, 0, r) by way of (r, 0, r).
    const V3 on[4] = {c + V3(r, 0, 0), c + V3(0, 0, r), c + V3(-r, 0, 0), c + V3(0, 0, -r)};
    const V3 corner[4] = {c + V3(r, 0, r), c + V3(-r, 0, r), c + V3(-r, 0, -r), c + V3(r, 0, -r)};
    int ids[4];
    // The four end points are added once and used by id, so neighbouring arcs share a point and
    // the last arc ends on the very point where the first begins.
    for (int k = 0; k < 4; ++k) ids[k] = pnts.AddPoint(on[k], 8);
    Cur* cur = new Cur(pnts, -1, -1);
    // The curve goes into the container before it has any arcs, and the arcs are then added
    // through the same pointer.
    curs.Move(cur, 2);
    for (int k = 0; k < 4; ++k) cur->AddArcSeg(ids[k], pnts.AddPoint(corner[k], 8), ids[(k + 1) % 4], 4);
}
}  // namespace

// Fixture for runs against a headless host. A test writes curves into m_host, stores the switches
// with SetOptions, activates the tool and then inspects the polygons left live. The switches have
// to be saved before the activation whose build they are meant to affect.
class CursToSurfToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        // The defaults are saved back before each test, so switches stored by an earlier test do
        // not carry over into this one.
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        ASSERT_TRUE(options_file::RecordPath(m_record, true));
        ASSERT_TRUE(options_file::TreePath(m_tree));
    }
    std::vector<const LwCorePolygon*> OfType(std::uint32_t type) const
    {
        // The list holds the host's own pointers, not copies. Two equal lists taken before and
        // after a run therefore mean that the same polygons are still live, not merely similar
        // ones.
        std::vector<const LwCorePolygon*> out;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == type) out.push_back(p);
        return out;
    }
    void TwoSquares()
    {
        // The squares [0, 2] x [0, 2] and [1, 3] x [1, 3] share [1, 2] x [1, 2]. That makes three
        // regions: the overlap of area 1 and two L shapes of area 4 - 1 = 3 each.
        lw_curves::Write(m_host, [](Points<double>& p, Container<Cur>& cs) {
            lw_curves::Polyline(p, cs, Square(0, 2));
            lw_curves::Polyline(p, cs, Square(1, 3));
        });
    }
    void SetOptions(int nurbs, int convex, int holes, int remove, int flip)
    {
        *OptItemTag(Opt::kPolygonsNurbs)->IntDirt() = nurbs;
        // The geometry choice above is written through its option item, while these four switches
        // are set directly in the options object. The one save below stores them all.
        OPTIONS* o = options.Obj();
        o->curvesToSurfaceConvex = convex;
        o->curvesToSurfaceHoles = holes;
        o->curvesToSurfaceRemoveCurves = remove;
        o->curvesToSurfaceFlip = flip;
        // A failed ASSERT in a helper returns from the helper only; the calling test is marked as
        // failed but carries on.
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    // One run: the activation's build kept.
    void Run()
    {
        // No press is made, so the polygons seen afterwards come from the first build alone. Tests
        // that need something between that build and End drive LwToolRun themselves.
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_CursToSurfTool), 0);
        EXPECT_EQ(run.Build(), nullptr);
        EXPECT_EQ(run.Step(), kLwTestNothing);
        run.End(true);
        run.Done();
    }
    LwHost m_host;
    // Paths of the stored options, filled in by SetUp; the form test reads the bytes written
    // there.
    Path<char> m_record, m_tree;
};

TEST_F(CursToSurfToolTest, TwoSquaresFillTheirThreeRegions)
{
    // The flip switch must reverse the facing and change nothing else: the same three areas are
    // expected in both rounds, with normals along -y and then +y.
    const struct {
        int flip;
        double ny;
    } cases[] = {{0, -1.0}, {1, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flip);
        // The previous round left its faces in the host, and they would be counted again without
        // this.
        m_host.polygons.Clear();
        TwoSquares();
        SetOptions(0, 0, 0, 1, c.flip);
        Run();
        EXPECT_TRUE(OfType(kLwTypeCUR2).empty()) << "the sources removed";
        const auto faces = OfType(kLwTypeFACE);
        ASSERT_EQ(faces.size(), 3u);
        std::vector<double> areas;
        for (const LwCorePolygon* f : faces) {
            const V3 n = Newell(f);
            // The length is twice the area, so it gives both the area and the divisor for the unit
            // normal.
            const double len = n.Length();
            areas.push_back(len / 2);
            EXPECT_NEAR(n.x / len, 0.0, 1e-12);
            EXPECT_NEAR(n.y / len, c.ny, 1e-12);
            EXPECT_NEAR(n.z / len, 0.0, 1e-12);
        }
        // Sorted because the order in which the regions are written is not part of what is tested.
        std::sort(areas.begin(), areas.end());
        EXPECT_NEAR(areas[0], 1.0, 1e-12);
        EXPECT_NEAR(areas[1], 3.0, 1e-12);
        EXPECT_NEAR(areas[2], 3.0, 1e-12);
    }
}

TEST_F(CursToSurfToolTest, RemoveCurvesOffKeepsTheSourcesAndConvexSplitsTheFaces)
{
    TwoSquares();
    // Taken before the run, so that the comparison afterwards is one of identity.
    const auto before = OfType(kLwTypeCUR2);
    ASSERT_EQ(before.size(), 2u);
    SetOptions(0, 1, 0, 0, 0);
    Run();
    EXPECT_EQ(OfType(kLwTypeCUR2), before) << "the same host polygons";
    const auto faces = OfType(kLwTypeFACE);
    // The two L-shaped regions are concave and have to be split, so more faces than the three
    // regions must come out.
    ASSERT_GT(faces.size(), 3u);
    double total = 0.0;
    for (const LwCorePolygon* f : faces) {
        EXPECT_TRUE(Convex(f));
        total += Newell(f).Length() / 2;
    }
    // Splitting may neither lose nor double any area: 3 + 1 + 3 = 7.
    EXPECT_NEAR(total, 7.0, 1e-12);
}

TEST_F(CursToSurfToolTest, ACircleInsideARectangleBecomesItsHole)
{
    // Kept as a lambda because the curves are written once for each run: the runs below have curve
    // removal switched on.
    const auto write = [this] {
        lw_curves::Write(m_host, [](Points<double>& p, Container<Cur>& cs) {
            lw_curves::Polyline(p, cs, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 0, 4), V3(0, 0, 4), V3(0, 0, 0)});
            CircleXZ(p, cs, V3(2, 0, 2), 1.0);
        });
    };
    // NURBS: the rectangle's surface has the circle's four quadratic arcs as its inner loop.
    write();
    SetOptions(1, 0, 1, 1, 0);
    Run();
    {
        // The mesh is read back through an edit that is aborted once the object has been built, so
        // the host's polygons stay as the tool left them.
        LwElements e;
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, m_host.BeginEdit());
        GObj back(e);
        back.AllocObjectTopo(false);
        m_host.AbortEdit();
        // Two loops mean an outer boundary and one hole. The pointer stays null when no surface
        // has exactly two, which the assertion below reports.
        const FSurf* holed = nullptr;
        for (int s = 0; s < back.m_polys.surfs.Count(); ++s)
            if (const auto* f = dynamic_cast<const FSurf*>(back.m_polys.surfs[s]); f && f->loops.Count() == 2)
                holed = f;
        ASSERT_NE(holed, nullptr);
        EXPECT_EQ(back.m_polys.surfs.Count(), 1) << "the disc inside dropped";
        const auto* inner = holed->loops[1];
        // One segment for each quarter arc, still of degree 2, so the circle was carried over as
        // curves and not cut into a polyline.
        ASSERT_EQ(inner->segs.Count(), 4);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(inner->segs[k]->Degree(), 2);
    }
    // Polygons: the face around (0.5, 0, 0.5) leaves the circle's centre open, unless no holes.
    for (int holes : {1, 0}) {
        SCOPED_TRACE(holes);
        m_host.polygons.Clear();
        write();
        SetOptions(0, 0, holes, 1, 0);
        Run();
        // The point (0.5, 0.5) is about 2.12 from the circle's centre, well outside its radius of
        // 1, so it picks out the rectangle's face and not the disc's.
        const LwCorePolygon* outer = nullptr;
        for (const LwCorePolygon* f : OfType(kLwTypeFACE))
            if (Covers(f, 0.5, 0.5)) outer = f;
        ASSERT_NE(outer, nullptr);
        // With holes on, the centre (2, 2) lies in the gap and is not covered; with holes off, the
        // rectangle's face runs across it.
        EXPECT_EQ(Covers(outer, 2, 2), holes == 0);
    }
}

TEST_F(CursToSurfToolTest, AnOpenCurveAloneStaysAndAPressRedoesTheSameMesh)
{
    lw_curves::Write(m_host, [](Points<double>& p, Container<Cur>& cs) {
        lw_curves::Polyline(p, cs, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1)});
    });
    const auto open = OfType(kLwTypeCUR2);
    // Curve removal is on here, which is the point of the case: an open curve bounds nothing,
    // nothing is filled, and so the curve must survive.
    SetOptions(0, 0, 0, 1, 0);
    Run();
    EXPECT_EQ(OfType(kLwTypeCUR2), open);
    EXPECT_TRUE(OfType(kLwTypeFACE).empty());

    m_host.polygons.Clear();
    TwoSquares();
    // Driven by hand instead of through Run, because the presses have to fall between the first
    // build and End. The switches stored above still apply.
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_CursToSurfTool), 0);
    run.Build();
    run.Step();
    // Faces are sorted, so their order does not matter, but the corner each face starts from and
    // the exact doubles do.
    const auto once = [this] {
        std::vector<std::vector<double>> faces;
        for (const LwCorePolygon* f : OfType(kLwTypeFACE)) {
            std::vector<double> xyz;
            for (LwPntID id : f->ids) xyz.insert(xyz.end(), Pt(id)->xyz, Pt(id)->xyz + 3);
            faces.push_back(xyz);
        }
        std::sort(faces.begin(), faces.end());
        return faces;
    };
    const auto first = once();
    ASSERT_EQ(first.size(), 3u);
    // The first build has already removed the source curves, yet each press must give the same
    // three faces again: not none for want of sources, and not a second set on top.
    run.Down("Top", {5, 0, 5});
    run.Down("Top", {5, 0, 5});
    EXPECT_EQ(once(), first);
    EXPECT_TRUE(OfType(kLwTypeCUR2).empty());
    // The instance is fetched while the tool is alive and read after End but before Done, the call
    // in which a Modeler tool releases its instance.
    st_CursToSurfData* d = static_cast<st_CursToSurfData*>(run.Tool().instance);
    run.End(true);
    EXPECT_EQ(d->run, 0);
    EXPECT_EQ(d->test, 1);
    run.Done();
    EXPECT_EQ(once(), first);
}

TEST_F(CursToSurfToolTest, FormConformsAndStoresAtItsBytes)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_CursToSurfTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_CursToSurfData* d = static_cast<st_CursToSurfData*>(run.Tool().instance);
    using S = XPanelSet;
    // The controls come first, then rows with a value to send and the value expected back. The
    // geometry type comes back as 0 or 1: both 3 and -1 give 1. A freeze error of 0.5 is kept,
    // while 1e-9 is raised to the least error.
    const XPanelTable table{
        "curves to surface",
        {{0x8404, "Geometry Type", "iChoice", "integer"},
         {0x8409, "max freeze error", "distance", "distance"},
         {0x8000, "Convex Polygons", "iBoolean", "integer"},
         {0x8001, "Make Holes", "iBoolean", "integer"},
         {0x8002, "Remove Curves", "iBoolean", "integer"},
         {0x8003, "Flip Polygons", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpDivider},
        {0x8005},
        {
            {0x8404, S::Int, {3}, 2, {1}, true, 1, 1},
            {0x8404, S::Int, {-1}, 2, {1}, true, 1, 1},
            {0x8404, S::Int, {0}, 2, {0}, true, 1, 1},
            // Without a viewport the least error is a tenth of the default pixel.
            {0x8409, S::Double, {1e-9}, 2, {1.5873015873015873e-5}, true, 1, 1},
            {0x8409, S::Double, {0.5}, 2, {0.5}, true, 1, 1},
            {0x8000, S::Int, {1}, 2, {1}, true, 1, 1},
            {0x8001, S::Int, {1}, 2, {1}, true, 1, 1},
            {0x8002, S::Int, {0}, 2, {0}, true, 1, 1},
            {0x8003, S::Int, {1}, 2, {1}, true, 1, 1},
            {0x8005, S::Int, {1}, 0, {0}, false},
        },
    };
    // Each difference is added as a failure that does not stop the test, so one run shows them
    // all.
    for (const std::string& diff :
         XPanelConformance(*form, table, {m_record.Text(), m_tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    // The order gives the stored value its meaning: entry 0 is polygons and entry 1 is nurbs, the
    // same numbers SetOptions takes.
    EXPECT_EQ(form->StringList(0x8404), (std::vector<std::string>{"polygons", "nurbs"}));
    const std::string b = Bytes(m_record.Text());
    // Four 32-bit values in a row, 1, 1, 0, 1, matching the values the table sends to controls
    // 0x8000 to 0x8003. Moving these fields in the stored record breaks the test.
    EXPECT_EQ(IntAt(b, 1620), 1);
    EXPECT_EQ(IntAt(b, 1624), 1);
    EXPECT_EQ(IntAt(b, 1628), 0);
    EXPECT_EQ(IntAt(b, 1632), 1);
    // In a Top view of pixel 0.01 (the scene's event after the Extend tool's press there) the least
    // error is 0.001.
    {
        // A second tool runs while the first one's form is still open. It is ended without keeping
        // its work and is there only for the view its press brings.
        LwToolRun extend(m_host);
        ASSERT_EQ(extend.Activate(&Activate_q_ExtendTool), 0);
        extend.Down("Top", {0, 0, 0});
        extend.End(false);
        extend.Done();
    }
    double tiny = 1e-9;
    // The same tiny value as in the table now meets another limit: a tenth of the pixel 0.01 is
    // 0.001.
    ASSERT_EQ(form->Set(0x8409, &tiny), 2);
    EXPECT_EQ(*static_cast<const double*>(form->Get(0x8409)), 0.001);
    run.End(false);
    run.Done();
}

TEST_F(CursToSurfToolTest, NeighbourPatchesFreezeIntoFacesSharingTheirEdgesPoints)
{
    // Two 'WSUR' patches [0, 1] x [0, 1] and [1, 2] x [0, 1] sharing x = 1, made by this tool.
    lw_curves::Write(m_host, [](Points<double>& p, Container<Cur>& cs) {
        lw_curves::Polyline(p, cs, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1), V3(0, 0, 1), V3(0, 0, 0)});
        lw_curves::Polyline(p, cs, {V3(1, 0, 0), V3(2, 0, 0), V3(2, 0, 1), V3(1, 0, 1), V3(1, 0, 0)});
    });
    // NURBS output with the sources removed, so that only the two patches are left to freeze.
    SetOptions(1, 0, 0, 1, 0);
    Run();
    ASSERT_EQ(OfType(kLwTypeWSUR).size(), 2u);
    LwMeshBuilder m(m_host.polygons);
    // The patches are selected by hand before the freeze tool is activated.
    for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeWSUR)) m.SelectPolygon(h);
    // Saved before the activation, like the switches of the other tool.
    options.Obj()->sidesPerSegment = 4;
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_FreezeNurbsTool), 0);
        EXPECT_EQ(run.Build(), nullptr);
        run.Step();
        run.End(true);
        run.Done();
    }
    EXPECT_TRUE(OfType(kLwTypeWSUR).empty()) << "the patches replaced";
    const auto faces = OfType(kLwTypeFACE);
    ASSERT_FALSE(faces.empty());
    // Every point on x = 1 is used by faces of both sides, and no two points share a position.
    std::vector<const LwCorePoint*> used;
    for (const LwCorePolygon* f : faces)
        for (LwPntID id : f->ids) used.push_back(Pt(id));
    // Sorting by address and dropping repeats leaves each point once, however many faces use it.
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    int onEdge = 0;
    for (std::size_t a = 0; a < used.size(); ++a) {
        // Compared exactly: two separate points at one position would mean that the patches were
        // frozen without joining their common edge. This covers all the points in use, not just
        // those on x = 1.
        for (std::size_t b = a + 1; b < used.size(); ++b)
            EXPECT_FALSE(used[a]->xyz[0] == used[b]->xyz[0] && used[a]->xyz[1] == used[b]->xyz[1] &&
                         used[a]->xyz[2] == used[b]->xyz[2]);
        if (std::fabs(used[a]->xyz[0] - 1.0) > 1e-12) continue;
        ++onEdge;
        bool left = false, right = false;
        for (const LwCorePolygon* f : faces) {
            // The ids are non-const handles, so constness is cast away for the comparison only;
            // nothing is written.
            if (std::find(f->ids.begin(), f->ids.end(), static_cast<LwPntID>(const_cast<LwCorePoint*>(used[a]))) ==
                f->ids.end())
                continue;
            // The mean x of a face's corners tells its side: below 1 it belongs to the left patch,
            // above 1 to the right one.
            double cx = 0.0;
            for (LwPntID id : f->ids) cx += Pt(id)->xyz[0];
            cx /= double(f->ids.size());
            left = left || cx < 1.0;
            right = right || cx > 1.0;
        }
        EXPECT_TRUE(left && right) << used[a]->xyz[2];
    }
    // At least the two ends of the shared edge must have been met; otherwise the checks in the
    // loop could pass without testing a single point.
    EXPECT_GE(onEdge, 2);
}

// Rectangles holding grids of unit circles (as the tool's benchmark draws them) and seeded
// scenes of circles that keep apart, filled with holes: FNV-1a over every face's corner count
// and corner positions in the order written, and the number of faces.
TEST_F(CursToSurfToolTest, CircleFieldsKeepTheirFaces)
{
    // The running hash goes in and comes out, so calls chain and the order of the data counts.
    const auto mix = [](std::uint64_t h, const void* p, std::size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
        return h;
    };
    const auto fill = [&](const std::vector<V3>& centres, const std::vector<double>& radii, double w, double h) {
        m_host.polygons.Clear();
        lw_curves::Write(m_host, [&](Points<double>& p, Container<Cur>& cs) {
            // The rectangle is written first and the circles follow in the order given. The hash
            // covers faces in the order written, so this order should be left alone.
            lw_curves::Polyline(p, cs, {V3(0, 0, 0), V3(w, 0, 0), V3(w, 0, h), V3(0, 0, h), V3(0, 0, 0)});
            for (std::size_t k = 0; k < centres.size(); ++k) CircleXZ(p, cs, centres[k], radii[k]);
        });
        SetOptions(0, 0, 1, 1, 0);
        Run();
        std::uint64_t hash = 1469598103934665603ull;
        int faces = 0;
        for (const LwCorePolygon* f : OfType(kLwTypeFACE)) {
            ++faces;
            const std::size_t n = f->ids.size();
            // The corner count goes in before the corners, so the same positions divided
            // differently among the faces give another hash.
            hash = mix(hash, &n, sizeof n);
            // Raw bytes are hashed, so a change in the last bit of a coordinate shows, and so does
            // 0.0 turning into -0.0.
            for (LwPntID id : f->ids) hash = mix(hash, Pt(id)->xyz, 3 * sizeof(double));
        }
        return mix(hash, &faces, sizeof faces);
    };
    const auto grid = [&](int n) {
        std::vector<V3> centres;
        // Ten circles to a row, 3 apart, starting at 2, which leaves gaps of 1 between circles and
        // around the border. For n = 10 the rectangle is 31 by 3 * 1 + 1 = 4; for n = 100 it is 31
        // by 31.
        for (int i = 0; i < n; ++i) centres.push_back(V3(2.0 + 3.0 * (i % 10), 0, 2.0 + 3.0 * (i / 10)));
        return fill(centres, std::vector<double>(centres.size(), 1.0), 31, 3.0 * ((n + 9) / 10) + 1);
    };
    const auto seeded = [&](std::uint64_t seed) {
        std::uint64_t s = seed * 7919 + 17;
        const auto next = [&s] {
            // Unsigned arithmetic wraps modulo 2 to the 64th, so the sequence is the same on every
            // run.
            s = s * 6364136223846793005ull + 1442695040888963407ull;
            // The top 53 bits divided by 2 to the 53rd give an exact double from 0 up to but not
            // including 1.
            return double(s >> 11) / 9007199254740992.0;
        };
        std::vector<V3> centres;
        std::vector<double> radii;
        // Between 20 and 119 circles are asked for. The limit of 4000 tries ends the loop when
        // there is no room for that many.
        const int want = 20 + int(next() * 100);
        for (int tries = 0; tries < 4000 && int(centres.size()) < want; ++tries) {
            // Each try uses three draws, in separate statements and even if the circle is then
            // rejected. Changing their number or order gives another scene and another hash.
            const double r = 0.3 + 1.2 * next();
            // The centre runs from r + 0.5 to 39.5 - r, so each circle stays at least 0.5 inside
            // the 40 by 40 rectangle.
            const double x = r + 0.5 + (39 - 2 * r) * next();
            const double z = r + 0.5 + (39 - 2 * r) * next();
            bool apart = true;
            for (std::size_t k = 0; k < centres.size() && apart; ++k)
                apart = std::hypot(centres[k].x - x, centres[k].z - z) > r + radii[k] + 0.05;
            if (!apart) continue;
            centres.push_back(V3(x, 0, z));
            radii.push_back(r);
        }
        return fill(centres, radii, 40, 40);
    };
    struct Case {
        const char* name;
        std::uint64_t hash;
    };
    // Paired with the cases below by index, so both lists have to keep the same order.
    const std::uint64_t got[] = {grid(10), grid(100), seeded(1), seeded(2), seeded(3)};
    const Case cases[] = {
        {"grid 10", 0x49a3d8c1a3356d64ull},  {"grid 100", 0x6854db9672913d8full}, {"seeded 1", 0xc5139b65f64e37a9ull},
        {"seeded 2", 0xbff87d6e0856b6f3ull}, {"seeded 3", 0x19b826f4d25e491full},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        // Printed whether or not it matches, in the table's hexadecimal form, so a changed value
        // can be compared at once.
        std::printf("%s %016llx\n", cases[k].name, static_cast<unsigned long long>(got[k]));
        EXPECT_EQ(got[k], cases[k].hash) << cases[k].name;
    }
}
