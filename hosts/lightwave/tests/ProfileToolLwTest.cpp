// The profile tool end to end through the driver: a picked straight rail swept by the test
// library's square into a closed, capped body; the profile ratio, the flips, the UV map's name
// and the rail curve kept or removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/curves/NurbsSegment.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/ProfileTool.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "hosts/lightwave/tests/LwMeshHash.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/ProfileLibrary.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;
}

// Fixture for whole runs of the tool. A test writes curves into m_host, drives the tool through
// LwToolRun and reads the result back from the host's live polygons. The shape files and the
// library folder in the shared options come from m_lib, so SetUp has to finish before a run is
// activated. Sweep packs one complete run; tests that look into the tool between builds drive
// LwToolRun themselves with Record and Set.
class ProfileToolLwTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        // The base class goes first because m_home, inherited from it, gives the folder for the
        // library below.
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        m_lib = std::make_unique<ProfileLibrary>(m_home.Dir());
        ASSERT_TRUE(m_lib->Ok());
    }
    // An unchecked cast of the tool's instance, so call it only once ProfileTool has been
    // activated on this run.
    st_ProfileData* Record(LwToolRun& run) { return static_cast<st_ProfileData*>(run.Tool().instance); }
    // The two overloads pass the address of an int or of a double, so the literal's type decides
    // what the control reads: write 0.5 for the diameter, but 1 for a switch or an index.
    int Set(LwToolRun& run, std::uint32_t id, int v) { return run.Set(id, &v); }
    int Set(LwToolRun& run, std::uint32_t id, double v) { return run.Set(id, &v); }
    // A selected straight curve from the origin to (0, 0, 2), and one not selected (a selection
    // of every curve is no selection).
    void Rail()
    {
        lw_curves::Write(m_host, [](Points<double>& pnts, Container<Cur>& curs) {
            lw_curves::Polyline(pnts, curs, {{0, 0, 0}, {0, 0, 2}});
            lw_curves::Polyline(pnts, curs, {{5, 5, 5}, {6, 5, 5}});
        });
        // Only the first one selected.
        LwMeshBuilder b(m_host.polygons);
        const auto curves = m_host.polygons.Polygons(kLwTypeCUR2);
        // A fatal failure here leaves only Rail(), not the calling test, which then goes on with
        // an unprepared host.
        ASSERT_EQ(curves.size(), 2u);
        b.SelectPolygon(curves[1], false);
    }
    // Polygons with caps, the 2D library's shape, size 0.5; built and ended with keep.
    void Sweep(const std::string& name, int flips, bool keepCurves, bool uv, int geometry = 0)
    {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_ProfileTool), 0);
        ASSERT_NE(run.Panel(), nullptr);
        st_ProfileData* d = Record(run);
        EXPECT_EQ(Set(run, kProfGeometry, geometry), 2);
        // Set before the search below, since the file list follows the library type: the .s2d
        // names are looked up under type 1, the .s1d names of the seeded test under type 0.
        EXPECT_EQ(Set(run, kProfLibType, 1), 2);
        // The control takes an index into the listed files, so the name is looked up. An unknown
        // name leaves -1 and stops at the assertion.
        int shape = -1;
        for (int i = 0; i < d->library->m_files.Count(); ++i)
            if (name == d->library->m_files[i]->name) shape = i;
        ASSERT_GE(shape, 0) << name;
        EXPECT_EQ(Set(run, kProfShape, shape), 2);
        EXPECT_EQ(Set(run, kProfKeepCurves, keepCurves ? 1 : 0), 2);
        EXPECT_EQ(Set(run, kProfUVActive, uv ? 1 : 0), 2);
        // Written straight into the shared options and not through a panel control. It outlasts
        // the run, so each sweep sets it again before its first build.
        options->profileBuildFlag1 = 1;
        // The first build makes the zones, checked next. The diameter and the flips then change an
        // existing sweep, and the second build has to take them over.
        run.Build();
        EXPECT_GT(d->tool->m_zones.Count(), 0);
        EXPECT_EQ(Set(run, kProfDiameter, 0.5), 2);
        for (int k = 0; k < flips; ++k) EXPECT_TRUE(run.Press(kProfFlipH));
        run.Build();
        EXPECT_EQ(d->test, 0);
        run.End(true);
        EXPECT_EQ(d->test, 0) << "End leaves test 0";
        run.Done();
    }
    // Corner positions of the live face polygons, in the host's order and each from its own first
    // point. Curves and surfaces are skipped. The copies stay valid after the host's polygons are
    // cleared, which lets a test compare several runs.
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
    // Counts the picked rail and the unpicked curve alike: after a single-rail run, 2 means both
    // are there and 1 that the rail was removed.
    int Curves() const
    {
        int n = 0;
        for (const LwCorePolygon* p : m_host.polygons.Live()) n += p->type == kLwTypeCUR2 ? 1 : 0;
        return n;
    }
    LwHost m_host;
    std::unique_ptr<ProfileLibrary> m_lib;
};

TEST_F(ProfileToolLwTest, SquareAlongAStraightRailIsAClosedBox)
{
    // The square, and the square of ratio 2.
    struct Case {
        const char* shape;
        // Width 0.5 times height 0.5 times rail length 2 gives 0.5. With ratio 2 the height is
        // 1.0, so 0.5 x 1.0 x 2 = 1.0.
        double volume;
    } cases[] = {{"a-square.s2d", 0.5}, {"c-tall.s2d", 1.0}};
    for (const Case& c : cases) {
        // Rail() expects exactly two curves in the host, and faces left from the previous shape
        // would be counted into this body.
        m_host.polygons.Clear();
        Rail();
        Sweep(c.shape, 0, true, false);
        const auto faces = Faces();
        const MeshReport r = CheckMesh(FacesOf(faces));
        EXPECT_TRUE(r.Closed()) << c.shape << ": " << r.Text();
        EXPECT_NEAR(r.volume, c.volume, 1e-9) << c.shape << ": " << r.Text();
        EXPECT_EQ(Curves(), 2) << "Keep Curves on keeps the rail";
    }
}

TEST_F(ProfileToolLwTest, FlipsUVMapAndRailCurves)
{
    // Two horizontal flips give the unflipped body; the L is not symmetric about x = 0.5.
    const auto sorted = [](std::vector<std::vector<V3>> faces) {
        // Orders the faces by their coordinates, so the order of writing does not matter. The
        // corners within a face stay as they are: another starting corner or winding still counts
        // as a difference.
        std::sort(faces.begin(), faces.end(), [](const std::vector<V3>& a, const std::vector<V3>& b) {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](const V3& p, const V3& q) {
                return std::tie(p.x, p.y, p.z) < std::tie(q.x, q.y, q.z);
            });
        });
        return faces;
    };
    std::vector<std::vector<V3>> bodies[3];
    for (int flips = 0; flips < 3; ++flips) {
        m_host.polygons.Clear();
        Rail();
        Sweep("b-ell.s2d", flips, true, false);
        bodies[flips] = sorted(Faces());
        EXPECT_FALSE(bodies[flips].empty());
    }
    // An exact comparison of doubles: two flips must restore the same coordinates, not merely
    // close ones. The unequal check after it shows that a single flip does change the body.
    EXPECT_EQ(bodies[0], bodies[2]);
    EXPECT_NE(bodies[0], bodies[1]);

    // "Make UV Map" without a current texture map: a map named "1".
    m_host.polygons.Clear();
    Rail();
    Sweep("a-square.s2d", 0, true, true);
    const auto* maps = static_cast<const LwSceneObjectFuncs*>(LwHost::Global(kLwSceneObjectsName, 0));
    ASSERT_NE(maps, nullptr);
    // The sweeps before this one ran with the UV switch off, so exactly one map is expected.
    ASSERT_EQ(maps->vmapCount(kLwMapTXUV), 1);
    EXPECT_STREQ(maps->vmapName(kLwMapTXUV, 0), "1");

    // "Keep Curves" off: the rail goes after a sweep, the other curve stays.
    m_host.polygons.Clear();
    Rail();
    Sweep("a-square.s2d", 0, false, false);
    EXPECT_FALSE(Faces().empty());
    EXPECT_EQ(Curves(), 1);
}

TEST_F(ProfileToolLwTest, NurbsModeWritesSurfaces)
{
    const auto surfaceCount = [this] {
        int n = 0;
        for (const LwCorePolygon* p : m_host.polygons.Live()) n += p->type == kLwTypeWSUR ? 1 : 0;
        return n;
    };
    // The square along the straight rail: four sides and two caps.
    Rail();
    Sweep("a-square.s2d", 0, true, false, 1);
    EXPECT_EQ(surfaceCount(), 6);
    EXPECT_EQ(Curves(), 2);

    // Along a circle of radius 2: curved surfaces, written as 'WSUR' polygons.
    m_host.polygons.Clear();
    lw_curves::Write(m_host, [](Points<double>& pnts, Container<Cur>& curs) {
        lw_curves::Circle(pnts, curs, 2.0);
        lw_curves::Polyline(pnts, curs, {{5, 5, 5}, {6, 5, 5}});
    });
    LwMeshBuilder b(m_host.polygons);
    // Index 1 is the short line written after the circle. With it deselected, the circle is the
    // only picked rail.
    b.SelectPolygon(m_host.polygons.Polygons(kLwTypeCUR2)[1], false);
    Sweep("a-square.s2d", 0, false, false, 1);
    // Only the presence of surfaces is checked here; the nets along a circle are compared point by
    // point in NurbsNetsAreTheRailLoftsOfTheCore.
    EXPECT_GT(surfaceCount(), 0);
    EXPECT_EQ(Curves(), 1) << "the rail goes after the surfaces are written";
}

TEST_F(ProfileToolLwTest, RotateNinetyTurnsTheHandlesAndARunThatWritesNothingKeepsTheRail)
{
    // A 2D library without shapes: nothing to sweep.
    std::filesystem::remove_all(m_lib->Root() + "/ShapeLib2D/test");
    // SetUp has already written the shapes, so they are removed and the empty folder put back
    // before activation, when nothing has been listed yet.
    std::filesystem::create_directories(m_lib->Root() + "/ShapeLib2D/test");
    Rail();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ProfileTool), 0);
    ASSERT_NE(run.Panel(), nullptr);
    st_ProfileData* d = Record(run);
    EXPECT_EQ(Set(run, kProfGeometry, 0), 2);
    EXPECT_EQ(Set(run, kProfLibType, 1), 2);
    EXPECT_EQ(Set(run, kProfKeepCurves, 0), 2);
    run.Build();
    // The zones come from the picked rail, so they exist even though there is no shape to sweep
    // along it.
    ASSERT_GT(d->tool->m_zones.Count(), 0);
    EXPECT_EQ(Set(run, kProfMode, 1), 2);
    ASSERT_NE(d->tool->ValueP(), nullptr);
    // Read after the mode is set, so that this and the later readings concern the same handle
    // value.
    const double before = *d->tool->ValueP();
    EXPECT_TRUE(run.Press(kProfRot90));
    EXPECT_EQ(d->tool->Mode(), ProfileTool::kModeAngle);
    // The value is in radians and adds up: pi/2 after the first press, pi after the second,
    // without being wrapped back.
    EXPECT_NEAR(*d->tool->ValueP(), before + 1.5707963267948966, 1e-12);
    EXPECT_TRUE(run.Press(kProfRot90));
    EXPECT_NEAR(*d->tool->ValueP(), before + 3.141592653589793, 1e-12);
    run.Build();
    run.End(true);
    run.Done();
    EXPECT_TRUE(Faces().empty());
    EXPECT_EQ(Curves(), 2) << "nothing written: the rail stays although Keep Curves is off";
}

// Sweeps once through the tool, repeats the loft with direct calls into the core, then reads the
// written surfaces back and pairs the two sets. The expected nets are built before End because
// they take the rail, the handle values and the shape from the running tool.
TEST_F(ProfileToolLwTest, NurbsNetsAreTheRailLoftsOfTheCore)
{
    // The square along a circle of radius 2: the curved sides are NURBS nets.
    lw_curves::Write(m_host, [](Points<double>& pnts, Container<Cur>& curs) {
        lw_curves::Circle(pnts, curs, 2.0);
        lw_curves::Polyline(pnts, curs, {{5, 5, 5}, {6, 5, 5}});
    });
    LwMeshBuilder b(m_host.polygons);
    b.SelectPolygon(m_host.polygons.Polygons(kLwTypeCUR2)[1], false);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ProfileTool), 0);
    ASSERT_NE(run.Panel(), nullptr);
    st_ProfileData* d = Record(run);
    EXPECT_EQ(Set(run, kProfGeometry, 1), 2);
    EXPECT_EQ(Set(run, kProfLibType, 1), 2);
    EXPECT_EQ(Set(run, kProfShape, 0), 2);
    EXPECT_EQ(Set(run, kProfKeepCurves, 1), 2);
    run.Build();
    EXPECT_EQ(Set(run, kProfDiameter, 0.5), 2);
    run.Build();

    // The core's loft of the same shape along the same rail frames and handle values.
    Polys ref(*d->elements);
    // One picked rail gives one zone, and the reference is built from that zone alone.
    ASSERT_EQ(d->tool->m_zones.Count(), 1);
    const auto* zone = dynamic_cast<const ProfileZone*>(d->tool->m_zones[0]);
    ASSERT_NE(zone, nullptr);
    Container<BaseSegment<double>> segs;
    ASSERT_TRUE(ChainHPick::ExportRailNSeg(segs, zone->m_chain));
    // Taken from the same chain as the segments and passed to both the frames and the loft, which
    // must agree on whether the rail closes.
    const bool shut = ChainHPick::IsClosed(zone->m_chain);
    Container<DynamicArray<CSys<double>>> frames;
    // The divisions are clamped to 1 at least, so an option of 0 still gives frames.
    NurbsSegment<double>::CreateRail(frames, segs, std::clamp(int(options->railDivisions), 1, kProfMaxRailDivisions),
                                     nullptr, shut, 1e-10);
    VectorArray<Vec2<double>, double> radAng;
    // Exported after the diameter was set and built, so the values hold the size 0.5.
    ASSERT_TRUE(zone->ExportRadAng(radAng));
    Curs profile(d->elements);
    ASSERT_NE(d->library->CurShapeCurs(), nullptr);
    profile.AddCurs(*d->library->CurShapeCurs());
    for (int k = 0; k < profile.curs.Count(); ++k)
        for (int s = 0; s < profile.curs[k]->segs.Count(); ++s) profile.curs[k]->segs[s]->ClearPnt();
    profile.RefreshNewPnt(false);
    // A start value with a non-zero x, since the ratio y / x is passed to the loft below. A stored
    // size of (1, 1) gives 1.
    Vec3<double> size(1, 1, 0);
    ASSERT_TRUE(d->library->CurShapeSize(size));
    const Tag* pivotTag = ProfilePivotTag();
    // A missing tag or a cell of another type both end as null here and stop at the assertion.
    const auto* pivot = pivotTag ? dynamic_cast<const Vec2DCell*>(pivotTag->Value()) : nullptr;
    ASSERT_NE(pivot, nullptr);
    for (int c = 0; c < profile.curs.Count(); ++c)
        Surf::CreateRailLoft(ref.surfs, ref.pnts, frames, radAng, shut, profile.curs[c]->segs,
                             profile.curs[c]->IsClosed(), size.y / size.x, pivot->Value());
    ref.NSurfToFSurf(1e-10);
    std::vector<const NurbsSurface<double>*> want;
    for (int k = 0; k < ref.surfs.Count(); ++k)
        if (const auto* n = dynamic_cast<const NSurf*>(ref.surfs[k])) want.push_back(n->surface.Obj());
    // Without this check an empty reference and an empty result would match each other and the
    // test would pass with nothing compared.
    ASSERT_FALSE(want.empty());
    run.End(true);
    run.Done();

    // Every written net is one of the core's, control point for control point.
    LwElements e;
    // The edit opened here stays open while the loop acquires surfaces; EndEdit and the unbinding
    // of e come after the last one.
    e.AddLwMesh(LwElements::kReadAll, kLwTypeWSUR, kLwLayerPrimary, m_host.BeginEdit());
    // Each expected net can be used once, so two equal written nets cannot both be paired with the
    // same one.
    std::vector<bool> matched(want.size(), false);
    int read = 0;
    for (int i = 0; i < e.PolCount(); ++i) {
        Points<double> pnts;
        DynamicArray<int> map;
        // The pool and the map start afresh for each surface: an entry kept from the last one
        // would refer to a point of another pool.
        map.ReAlloc(e.PntCount());
        for (int k = 0; k < map.m_count; ++k) map[k] = -1;
        std::unique_ptr<Surf> surf(e.AcquireSurf(pnts, i, map));
        const auto* n = dynamic_cast<const NSurf*>(surf.get());
        if (!n || !n->surface.Obj()) continue;
        ++read;
        const GridArray<Vec4<double>>& got = n->surface.Obj()->Pw;
        for (std::size_t w = 0; w < want.size(); ++w) {
            const GridArray<Vec4<double>>& ref_pw = want[w]->Pw;
            // Nets are compared in the same orientation: one with rows and columns exchanged does
            // not match unless it is square, and then its points differ.
            if (matched[w] || ref_pw.nRows != got.nRows || ref_pw.nCols != got.nCols) continue;
            double worst = 0;
            for (int r = 0; r < got.nRows; ++r)
                for (int c = 0; c < got.nCols; ++c) {
                    const Vec4<double>& g = got(r, c);
                    const Vec4<double>& q = ref_pw(r, c);
                    // The points are stored multiplied by their weight, so x = 1 with w = 0.5
                    // stands for 2. Dividing compares true positions, and the weights are compared
                    // on their own.
                    worst = std::max({worst, std::abs(g.x / g.w - q.x / q.w), std::abs(g.y / g.w - q.y / q.w),
                                      std::abs(g.z / g.w - q.z / q.w), std::abs(g.w - q.w)});
                }
            if (worst <= 1e-9) {
                matched[w] = true;
                break;
            }
        }
    }
    m_host.EndEdit();
    e.Bind(nullptr);
    // Equal counts together with every expected net matched make the pairing one to one.
    EXPECT_EQ(read, int(want.size()));
    for (std::size_t w = 0; w < want.size(); ++w) EXPECT_TRUE(matched[w]) << "core net " << w << " not written";
}

namespace {
// The written mesh with every polygon's UV values.
std::uint64_t SweptHash(const LwPolygonMesh& mesh)
{
    LwMeshHash h;
    h.Add(mesh);
    for (const LwCorePolygon* p : mesh.Live()) h.AddPolyValues(*p);
    return h.h;
}
}  // namespace

// Every choice comes from g in a fixed order, so adding, dropping or moving a draw shifts all
// later ones and changes the hashes. Ten seeds go into one hash per mode; a mismatch therefore
// names the mode but not the seed.
TEST_F(ProfileToolLwTest, SeededSweepsHashAsBefore)
{
    // Seeded rails (open and closed polylines, circles; one or two picked), shapes, flips, caps,
    // handle modes, divisions, sizes and UV maps, in polygon and NURBS mode.
    const char* shapes[] = {"a-square", "b-ell", "c-tall"};
    LwMeshHash all[2];
    for (int geometry = 0; geometry < 2; ++geometry)
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(seed);
            m_host.polygons.Clear();
            LwSeeded g{seed * 104729 + std::uint64_t(geometry)};
            const int rails = 1 + g.Below(2);
            std::vector<std::vector<V3>> lines;
            std::vector<bool> circles;
            for (int r = 0; r < rails; ++r) {
                // The points below are drawn for a circle too, though unused, which keeps lines
                // and circles parallel by rail index.
                const bool circle = g.Below(4) == 0;
                circles.push_back(circle);
                std::vector<V3> line;
                V3 at(3.0 * r, 0, 0);
                line.push_back(at);
                const int segs = 1 + g.Below(12);
                for (int k = 0; k < segs; ++k) {
                    // Three separate statements fix the order of the draws; as arguments of one
                    // constructor call their order would be unspecified. The 0.5 in dz makes the
                    // line climb at each step.
                    const double dx = g.Next() - 0.5;
                    const double dy = g.Next() - 0.5;
                    const double dz = 0.5 + g.Next();
                    at = at + V3(dx, dy, dz);
                    line.push_back(at);
                }
                // Closes the line by repeating its first point. Below(3) is drawn only for more
                // than two segments, so the short circuit is part of the sequence of draws.
                if (segs > 2 && g.Below(3) == 0) line.push_back(line[0]);
                lines.push_back(line);
            }
            lw_curves::Write(m_host, [&](Points<double>& pnts, Container<Cur>& curs) {
                for (int r = 0; r < rails; ++r) {
                    if (circles[std::size_t(r)]) lw_curves::Circle(pnts, curs, 1.0 + r, V3(0, 0, 4.0 * r));
                    else lw_curves::Polyline(pnts, curs, lines[std::size_t(r)]);
                }
                lw_curves::Polyline(pnts, curs, {{9, 9, 9}, {10, 9, 9}});
            });
            LwMeshBuilder b(m_host.polygons);
            // The extra line was written after the rails, so its index equals their number: 2 with
            // two rails at 0 and 1.
            b.SelectPolygon(m_host.polygons.Polygons(kLwTypeCUR2)[std::size_t(rails)], false);

            LwToolRun run(m_host);
            ASSERT_EQ(run.Activate(&Activate_q_ProfileTool), 0);
            ASSERT_NE(run.Panel(), nullptr);
            st_ProfileData* d = Record(run);
            const int type = g.Below(2);
            const std::string name = std::string(shapes[g.Below(3)]) + (type == 0 ? ".s1d" : ".s2d");
            EXPECT_EQ(Set(run, kProfGeometry, geometry), 2);
            EXPECT_EQ(Set(run, kProfLibType, type), 2);
            int shape = -1;
            for (int i = 0; i < d->library->m_files.Count(); ++i)
                if (name == d->library->m_files[i]->name) shape = i;
            ASSERT_GE(shape, 0) << name;
            EXPECT_EQ(Set(run, kProfShape, shape), 2);
            EXPECT_EQ(Set(run, kProfKeepCurves, g.Below(2)), 2);
            // NURBS mode leaves UV off and makes no draw here, so its sequence differs from that
            // of polygon mode from this point on.
            EXPECT_EQ(Set(run, kProfUVActive, geometry == 0 ? g.Below(2) : 0), 2);
            EXPECT_EQ(Set(run, kProfRailDivisions, 1 + g.Below(3)), 2);
            options->profileBuildFlag0 = g.Below(2);
            options->profileBuildFlag1 = g.Below(2);
            run.Build();
            EXPECT_EQ(Set(run, kProfDiameter, 0.2 + 0.5 * g.Next()), 2);
            const int flips = g.Below(4);
            // The two bits are independent: 0 presses nothing, 1 flips horizontally, 2 vertically
            // and 3 does both.
            if (flips & 1) {
                EXPECT_TRUE(run.Press(kProfFlipH));
            }
            if (flips & 2) {
                EXPECT_TRUE(run.Press(kProfFlipV));
            }
            run.Build();
            run.End(true);
            run.Done();
            std::string why;
            // The host's mesh must be consistent before it is hashed, and a failure here carries
            // the seed from the trace.
            ASSERT_TRUE(m_host.polygons.Check(&why)) << why;
            all[geometry].Add(SweptHash(m_host.polygons));
        }
    EXPECT_EQ(all[0].h, 8852831361727544881ull);
    EXPECT_EQ(all[1].h, 15614245621880315059ull);
}
