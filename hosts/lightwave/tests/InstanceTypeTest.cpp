// The 'SHP3' polygon type driven as Modeler drives it: its records, the instance read from a
// polygon, the placed shape's wireframe and triangles, the reuse and dropping of meshes, and tags
// that try to leave the library.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/options/Options.h"
#include "hosts/lightwave/InstanceType.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/tests/InstanceLibrary.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"

namespace {
using P3 = std::array<float, 3>;
using Draw = LwHandlerDriver::Draw;

// Each test gets a library holding one quad and a driver started on the instance type. Tests add a
// polygon with Add, run a frame with Frame, then look at its draws, its mesh or the container the
// handler keeps.
class InstanceTypeTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first. The library is built below m_home, and its
        // constructor sets the library folder only if the options exist, skipping that step
        // without a failure when they do not.
        LwModuleTest::SetUp();
        library = std::make_unique<InstanceLibrary>(m_home.Dir());
        ASSERT_TRUE(library->AddQuad("test", "quad.s3d"));
        std::string error;
        ASSERT_TRUE(driver.Start(&Activate_q_InstanceType, &LwHost::Global, error)) << error;
    }
    void TearDown() override
    {
        // The handler's instance ends while the base fixture is still up, the reverse of the order
        // in SetUp.
        driver.Stop();
        LwModuleTest::TearDown();
    }

    // The fixture polygon: O = (1, 1, 0) and the axis ends (3, 1, 0), (1, 4, 0), (1, 1, 1).
    LwPolygonHandle Add(const std::string& dir = "test", const std::string& part = "quad.s3d",
                        const std::string& slib = "2", std::vector<P3> points = {})
    {
        // Point 0 is the origin and points 1 to 3 are the ends of the x, y and z axes, so the
        // default frame has the sizes 2, 3 and 1. The points are added anew at each call, which
        // lets a test move one polygon's origin without touching another polygon.
        if (points.empty()) points = {{1, 1, 0}, {3, 1, 0}, {1, 4, 0}, {1, 1, 1}};
        std::vector<int> ids;
        for (const P3& p : points) ids.push_back(mesh().AddPoint(p[0], p[1], p[2]));
        LwPolygonHandle pol = mesh().AddPolygon(kLwTypeSHP3, ids);
        EXPECT_TRUE(mesh().SetTag(pol, kLwTagSDIR, dir));
        EXPECT_TRUE(mesh().SetTag(pol, kLwTagPART, part));
        EXPECT_TRUE(mesh().SetTag(pol, kLwTagSLIB, slib));
        // Overwritten at each call: it is the origin point of the polygon added last, which a test
        // moves to change the frame.
        m_first = ids.front();
        return pol;
    }
    LwPolygonMesh& mesh() { return host.polygons; }
    // Runs a whole frame, including the handler's update event, so calling it also ages the
    // container's entries. The result has two draws per edge, a move and a line: 8 for the quad, 6
    // for a triangle, and none when no shape was built.
    std::vector<Draw> Frame(LwPolygonHandle pol)
    {
        driver.Redraw();
        return driver.DrawsOf(pol);
    }
    // Null when the driver holds no mesh for the polygon. An entry with zero counts is a different
    // result: the mesh was requested but nothing could be built. The pointer leads into the
    // driver's own list, so it is good only as long as that entry stays.
    const LwHandlerDriver::Mesh* MeshOf(LwPolygonHandle pol) const
    {
        for (const auto& m : driver.Meshes())
            if (m.polygon == pol) return &m;
        return nullptr;
    }
    // The cast is unchecked: it holds only while the driver runs this handler.
    InstancesContainer& Container() { return *static_cast<InstancesContainer*>(driver.Instance()); }

    // Must stay declared before driver, whose initializer takes a reference to host.polygons.
    // Members are built in declaration order and destroyed in reverse, so the driver also goes
    // first.
    LwHost host;
    LwHandlerDriver driver{host.polygons};
    std::unique_ptr<InstanceLibrary> library;
    int m_first = -1;
};

// Reads an instance from a temporary polygon. A null slib or scor leaves that tag off altogether,
// which is not the same case as a tag with unusable text. The polygon is removed before returning,
// so callers look at values that were read while it existed.
ShpInst ReadFrom(LwHost& host, const std::vector<P3>& points, const char* slib = nullptr, const char* scor = nullptr)
{
    std::vector<int> ids;
    for (const P3& p : points) ids.push_back(host.polygons.AddPoint(p[0], p[1], p[2]));
    LwPolygonHandle pol = host.polygons.AddPolygon(kLwTypeSHP3, ids);
    if (slib) host.polygons.SetTag(pol, kLwTagSLIB, slib);
    if (scor) host.polygons.SetTag(pol, kLwTagSCOR, scor);
    ShpInst inst;
    EXPECT_TRUE(ReadInstancePolygon(inst, pol, host.polygons.Access()));
    host.polygons.RemovePolygon(pol);
    return inst;
}

}  // namespace

TEST_F(InstanceTypeTest, RecordAndServer)
{
    const LwPolygonHandler* r = driver.Record();
    ASSERT_NE(r, nullptr);
    // Written as a number rather than as kLwTypeSHP3, so a changed constant fails here. The bytes
    // 53 48 50 33 are the characters of 'SHP3' in order.
    EXPECT_EQ(r->type, 0x53485033u);
    EXPECT_EQ(r->value, 1u);
    EXPECT_EQ(r->display, &Instance_Display);
    EXPECT_EQ(r->genMesh, &Instance_GenMesh);
    EXPECT_EQ(r->tstMesh, &Instance_TstMesh);
    EXPECT_EQ(r->alloc, &Instance_Alloc);
    EXPECT_EQ(r->free, &Instance_Free);
    EXPECT_EQ(r->update, &Instance_Update);
    EXPECT_EQ(r->pick, nullptr);
    EXPECT_EQ(r->bounds, nullptr);
    EXPECT_EQ(driver.Description(), "Instance entity definition Plugin");
    // These versions are answered with 1 and must leave the table alone. It is zeroed first, so a
    // create that is still null shows that nothing was filled in.
    for (int version : {3, 4, 6}) {
        LwInstanceFuncs funcs{};
        LwPolygonHandlerLocal local{&funcs};
        EXPECT_EQ(Activate_q_InstanceType(version, &LwHost::Global, &local, nullptr), 1) << version;
        EXPECT_EQ(funcs.create, nullptr);
    }
    // A null table is not written through.
    LwPolygonHandlerLocal none{nullptr};
    EXPECT_EQ(Activate_q_InstanceType(5, &LwHost::Global, &none, nullptr), 0);
}

TEST_F(InstanceTypeTest, FrameLibraryTypeAndCorners)
{
    // The x axis runs from (1, 1, 0) to (3, 1, 0), a difference of (2, 0, 0): its length 2 becomes
    // size.x and its direction the unit vector I. Likewise y gives 3 and z gives 1.
    const ShpInst a = ReadFrom(host, {{1, 1, 0}, {3, 1, 0}, {1, 4, 0}, {1, 1, 1}});
    EXPECT_EQ(a.cs.origin, Vec3<double>(1, 1, 0));
    EXPECT_EQ(a.cs.I, Vec3<double>(1, 0, 0));
    EXPECT_EQ(a.cs.J, Vec3<double>(0, 1, 0));
    EXPECT_EQ(a.cs.K, Vec3<double>(0, 0, 1));
    EXPECT_EQ(a.size, Vec3<double>(2, 3, 1));
    EXPECT_EQ(a.type, LIB_1D) << "a missing 'SLIB' counts as 0";
    EXPECT_EQ(a.elemI, -1);
    EXPECT_EQ(a.collFactor, 1.0);
    // Points 0 and 1 coincide, so the x axis has no length. It must come out as a zero vector with
    // size 0, not as the result of a division by zero. The fifth point becomes a pivot at its own
    // position, not relative to the origin.
    const ShpInst b = ReadFrom(host, {{1, 1, 0}, {1, 1, 0}, {1, 4, 0}, {1, 1, 1}, {5, 6, 7}});
    EXPECT_EQ(b.cs.I, Vec3<double>(0, 0, 0));
    EXPECT_EQ(b.size.x, 0.0);
    ASSERT_EQ(b.pivots.Count(), 1);
    EXPECT_EQ(b.pivots[0], Vec3<double>(5, 6, 7));

    // Numbers wrap into 0 to 10, negative ones included: -12 + 22 = 10, and 2147483647 = 11 *
    // 195225786 + 1 gives 1. Text that is no number, or a number beyond the int range, gives 0
    // instead of a wrapped value.
    const std::pair<const char*, int> slib[] = {{"-1", 10},         {"-12", 10},        {"2147483647", 1},
                                                {"-2147483648", 9}, {"x", 0},           {"", 0},
                                                {"3", 3},           {"99999999999", 0}, {"-99999999999", 0}};
    for (const auto& [text, type] : slib) EXPECT_EQ(int(InstanceLibType(text)), type) << text;

    // Corner angles are read whatever the type, only as four finite numbers.
    const ShpInst c = ReadFrom(host, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, "2", "0.5 -1 2 0.25");
    EXPECT_EQ(c.cornerAngles, Vec4<double>(0.5, -1, 2, 0.25));
    // One bad entry discards the whole tag: "1 2 x 4" leaves all four angles at 0 rather than
    // keeping 1, 2 and 4. Too few and too many numbers are treated the same way.
    for (const char* bad : {"nan 0 0 0", "0 inf 0 0", "1 2 3", "1 2 3 4 5", "1 2 x 4"}) {
        const ShpInst d = ReadFrom(host, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, "3", bad);
        EXPECT_EQ(d.cornerAngles, Vec4<double>(0, 0, 0, 0)) << bad;
    }
    // Three points cannot give an origin and three axis ends, so the reader must answer false.
    ShpInst e;
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(mesh().AddPoint(0, 0, float(i)));
    EXPECT_FALSE(ReadInstancePolygon(e, mesh().AddPolygon(kLwTypeSHP3, ids), mesh().Access()));
}

TEST_F(InstanceTypeTest, OneQuadShowsItsEdgesAndTwoTriangles)
{
    LwPolygonHandle pol = Add();
    const std::vector<Draw> draws = Frame(pol);
    ASSERT_EQ(draws.size(), 8u);
    // The library places the quad turned the host's way (clockwise from the front).
    const P3 corners[4] = {{1, 1, 0}, {1, 4, 0}, {3, 4, 0}, {3, 1, 0}};
    // Edge e joins corner e to the next one, and the modulo closes the loop from corner 3 back to
    // corner 0. The corners are the unit quad scaled by 2 and 3 from (1, 1, 0), so its (1, 1)
    // lands on (3, 4).
    for (int e = 0; e < 4; ++e) {
        const Draw& from = draws[size_t(2 * e)];
        const Draw& to = draws[size_t(2 * e + 1)];
        EXPECT_FALSE(from.lineTo);
        EXPECT_TRUE(to.lineTo);
        EXPECT_EQ(from.a, 0);
        EXPECT_EQ(to.a, 0);
        EXPECT_EQ(to.b, 0);
        EXPECT_EQ((P3{from.x, from.y, from.z}), corners[e]) << e;
        EXPECT_EQ((P3{to.x, to.y, to.z}), corners[(e + 1) % 4]) << e;
    }
    const LwHandlerDriver::Mesh* m = MeshOf(pol);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->result, 0);
    // The quad is split into two triangles that share no points: 2 * 3 = 6 points, listed as 0 to
    // 5 in order, and 6 * 3 = 18 normal components.
    EXPECT_EQ(m->info.pntsPerPol, 3);
    EXPECT_EQ(m->info.polCount, 2);
    EXPECT_EQ(m->info.pntCount, 6);
    EXPECT_EQ(m->info.flags, 0);
    EXPECT_EQ(m->info.reserved1, nullptr);
    EXPECT_EQ(m->info.reserved2, nullptr);
    EXPECT_EQ(m->polygons, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(m->normals.size(), 18u);
    for (size_t v = 0; v < 6; ++v) {
        // This follows from the turned corner order: the first two edges are (0, 3, 0) and (2, 0,
        // 0), and their cross product (0, 0, -6) points along -z.
        EXPECT_EQ(m->normals[3 * v + 2], -1.0f) << v;
        EXPECT_GE(m->points[3 * v], 1.0f);
        EXPECT_LE(m->points[3 * v], 3.0f);
        EXPECT_EQ(m->points[3 * v + 2], 0.0f);
    }
    EXPECT_EQ(driver.Tests(), std::vector<int>{1});
    ASSERT_EQ(Container().Count(), 1);
    EXPECT_TRUE(Container().Validate());
    EXPECT_TRUE(InstancesContainer::CheckMeshValidity(pol, mesh().Access(), Container().meshes[0]));
}

TEST_F(InstanceTypeTest, RebuiltOnlyWhenTheFrameOrTheNameChanges)
{
    // Same file name but a triangle, so the draw count tells which file the mesh came from: 8 is
    // the kept quad, 6 a rebuild from this folder.
    ASSERT_TRUE(library->AddShape("other", "quad.s3d", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    LwPolygonHandle pol = Add();
    ASSERT_EQ(Frame(pol).size(), 8u);
    EXPECT_TRUE(mesh().SetTag(pol, kLwTagSDIR, "other"));
    EXPECT_EQ(Frame(pol).size(), 8u) << "the folder alone is not compared";
    EXPECT_TRUE(mesh().SetTag(pol, kLwTagSLIB, "3"));
    EXPECT_EQ(Frame(pol).size(), 8u);
    // Set back before the rebuild below, which reads the tags afresh: with "2" it looks in
    // ShapeLib3D, where the triangle was written.
    EXPECT_TRUE(mesh().SetTag(pol, kLwTagSLIB, "2"));
    mesh().MovePoint(m_first, 1, 1, -0.5f);
    EXPECT_EQ(Frame(pol).size(), 6u) << "point 0 moved: the other folder's triangle";
    // A missing 'PART' never matches, and nothing is built without it.
    mesh().RemoveTag(pol, kLwTagPART);
    EXPECT_TRUE(Frame(pol).empty());
    EXPECT_EQ(MeshOf(pol)->info.pntCount, 0);
}

TEST_F(InstanceTypeTest, UnusedEntriesGoAtTheSecondRefresh)
{
    LwPolygonHandle pol = Add();
    ASSERT_EQ(Frame(pol).size(), 8u);
    ASSERT_EQ(Container().Count(), 1);
    // The file changes on disk: the kept mesh still shows the quad.
    ASSERT_TRUE(library->AddShape("test", "quad.s3d", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    // The frame's own update event is the first refresh: the entry stays, its mark cleared.
    ASSERT_EQ(Frame(pol).size(), 8u);
    EXPECT_EQ(Container().Count(), 1);
    EXPECT_FALSE(Container().used[0]);
    // A refresh with no request before it finds the mark still cleared, so the entry is dropped.
    // Within a frame the request sets the mark again ahead of the update, which is why a shown
    // polygon keeps its mesh.
    driver.Update();
    EXPECT_EQ(Container().Count(), 0);
    EXPECT_EQ(Frame(pol).size(), 6u) << "the next request reads the file again";

    // Two polygons: the one not shown goes, the other stays in its place.
    LwPolygonHandle second = Add();
    driver.Redraw();
    ASSERT_EQ(Container().Count(), 2);
    mesh().RemovePolygon(pol);
    // Its mark was cleared after the last frame that showed it: this frame's update drops it.
    driver.Redraw();
    ASSERT_EQ(Container().Count(), 1);
    // Removing entry 0 moves the second polygon down to index 0. Its mesh and mark have to move
    // with it, since the container's arrays are matched by index.
    EXPECT_EQ(Container().polygons[0], second);
    EXPECT_FALSE(Container().used[0]);
    EXPECT_TRUE(Container().Validate());
}

TEST_F(InstanceTypeTest, FailedEntriesAreRetriedAtEachRequest)
{
    LwPolygonHandle pol = Add("test", "later.s3d");
    EXPECT_TRUE(Frame(pol).empty());
    const LwHandlerDriver::Mesh* m = MeshOf(pol);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->info.pntsPerPol, 0);
    EXPECT_EQ(m->info.polCount, 0);
    EXPECT_EQ(m->info.points, nullptr);
    // Neither the frame nor the name changes here. A built mesh would be reused in that case, but
    // a failed one must be tried again, so the shape appears once its file exists.
    ASSERT_TRUE(library->AddQuad("test", "later.s3d"));
    EXPECT_EQ(Frame(pol).size(), 8u);
    // Without the options record nothing is built.
    InstancesContainer none;
    // Takes the record out of its holder without deleting it. The check that follows is an EXPECT,
    // so a failure still reaches SetObj, which puts the record back for the tear-down.
    OPTIONS* kept = options.ExcludeObj();
    EXPECT_EQ(none.GetBufferedInstMesh(pol, mesh().Access()), nullptr);
    options.SetObj(kept);
}

TEST_F(InstanceTypeTest, TagsNeverLeaveTheLibrary)
{
    // A copy of the shape outside the root, and a link to its folder inside.
    const std::string outside = m_home / "outside";
    std::filesystem::create_directories(outside);
    // A real, readable shape lies at the target, so an empty frame cannot be put down to a missing
    // file. From ShapeLib3D, "../../outside" leads to exactly this folder.
    std::filesystem::copy_file(library->Root() + "/ShapeLib3D/test/quad.s3d", outside + "/quad.s3d");
    std::filesystem::create_directory_symlink(outside, library->Root() + "/ShapeLib3D/link");
    // The rows cover parent steps, absolute paths, drive prefixes and both kinds of slash.
    // "test/../test" is refused although it would end inside the library, and "link" looks plain
    // but resolves to the outside folder.
    const std::pair<std::string, std::string> refused[] = {{"..", "quad.s3d"},     {"/x", "quad.s3d"},
                                                           {"C:x", "quad.s3d"},    {"test/../test", "quad.s3d"},
                                                           {"test", "a/b.s3d"},    {"test", "..\\quad.s3d"},
                                                           {"test", ".."},         {"test", ""},
                                                           {"link", "quad.s3d"},   {"../../outside", "quad.s3d"},
                                                           {"\\test", "quad.s3d"}, {"test", "C:quad.s3d"}};
    for (const auto& [dir, part] : refused) {
        LwPolygonHandle pol = Add(dir, part);
        EXPECT_TRUE(Frame(pol).empty()) << dir << " " << part;
        mesh().RemovePolygon(pol);
    }
    // A nested folder inside the library is fine.
    ASSERT_TRUE(library->AddQuad("a/b", "quad.s3d"));
    LwPolygonHandle pol = Add("a/b", "quad.s3d");
    EXPECT_EQ(Frame(pol).size(), 8u);
}
