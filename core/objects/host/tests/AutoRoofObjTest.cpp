// The automatic roof: its keys, tags, defaults and links with the options; end to end on the object
// bench over box parents at 45 degrees (a square's apex at H + s/2, a rectangle's ridge of L - W at
// H + W/2, closed with the base, finite), at the slope's ends, without passes, over a parent at
// several heights, and with no wrap or no parent.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/tests/FakeElements.h"
#include "core/objects/host/AutoRoofObj.h"
#include "core/objects/tests/RoofFamilies.h"
#include "core/objects/tests/RoofFixtures.h"
#include "core/options/Opt.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/PickParents.h"
#include "testing/objects/WallDraw.h"
#include "testing/scene/TestGObj.h"
#include "testing/viewport/RecViewport.h"

namespace {

using V3 = Vec3<double>;

constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kHalfPi = 1.5707963267948966;

double Slope(const GObj& roof)
{
    return static_cast<const DblCell*>(roof.TagValueAt(AutoRoofObj::kSideSlope)->Value())->Value();
}

// The points the faces use whose height is within tol of the highest.
std::vector<V3> TopPoints(const MeshFaces& m, double tol = 1e-9)
{
    V3 lo, hi;
    FacePointBox(m, lo, hi);
    std::vector<V3> top;
    std::vector<bool> used(m.points.size(), false);
    for (const std::vector<int>& f : m.faces)
        for (int i : f) used[size_t(i)] = true;
    for (size_t i = 0; i < m.points.size(); ++i)
        if (used[i] && m.points[i].z > hi.z - tol) top.push_back(m.points[i]);
    return top;
}

// A box parent: the straight wall on its left from (0, 0) to (length, 0), width wide, height high,
// standing on z = 0 over x in [0, length] and y in [0, width].
RecWrap* Box(ObjectBench& bench, double length, double width, double height)
{
    return BuildWallParent(bench, {{V3(0, 0, 0), V3(length, 0, 0)}, false}, 0, width, height, "box");
}

AutoRoofObj* RoofOver(ObjectBench& bench, RecWrap* parent)
{
    return dynamic_cast<AutoRoofObj*>(bench.Make(AutoRoofObj::kShortKey, "roof", parent));
}

// The six outward quads of a box over its corners 0 to 7 (bit 0 x, bit 1 y, bit 2 z at the top).
constexpr int kQuads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

V3 Corner(const V3& lo, const V3& hi, int k)
{
    return V3(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
}

void AddBlock(FakeElements& host, const V3& lo, const V3& hi)
{
    int p[8];
    for (int k = 0; k < 8; ++k) p[k] = host.AddPnt(Corner(lo, hi, k));
    for (const auto& q : kQuads) host.AddElem({p[q[0]], p[q[1]], p[q[2]], p[q[3]]}, FakeElements::Face);
}

void AddBlock(Polys& mesh, const V3& lo, const V3& hi)
{
    int p[8];
    for (int k = 0; k < 8; ++k) p[k] = mesh.pnts.AddPoint(Corner(lo, hi, k), 8);
    for (const auto& q : kQuads) {
        const int chain[4] = {p[q[0]], p[q[1]], p[q[2]], p[q[3]]};
        mesh.AddPol(chain, 4, 6);
    }
}

}  // namespace

TEST(AutoRoofObj, KeysTagsAndDefaults)
{
    static_assert(AutoRoofObj::kShortKey == 0xb161a9c9f02138b4ull &&
                  AutoRoofObj::kBaseShortKey == 0xe54921edc40d0d4bull);
    std::unique_ptr<Cell> made(Cell::CreateByKey(AutoRoofObj::kShortKey));
    AutoRoofObj* roof = dynamic_cast<AutoRoofObj*>(made.get());
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(roof->ShortKey(), AutoRoofObj::kShortKey);
    EXPECT_EQ(roof->BaseShortKey(), PickObj::kShortKey);
    const std::vector<std::string> names = {"SetSuggest", "UV", "SideSlope", "MaxIter", "Pan"};
    roof->AllocTags();
    ASSERT_EQ(roof->TagCount(), int(names.size()));
    for (int i = 0; i < roof->TagCount(); ++i) EXPECT_EQ(roof->TagValueAt(i)->Name().Text(), names[size_t(i)]);
    EXPECT_EQ(Slope(*roof), kQuarterPi);
    EXPECT_EQ(roof->TagValueAt(AutoRoofObj::kMaxIter)->Int(), 10000);
    EXPECT_STREQ(roof->StartNote(), "Create Roof");
    EXPECT_TRUE(roof->IsBuild());
    EXPECT_FALSE(roof->IsModify());
    EXPECT_TRUE(roof->IsLinkMe());
    EXPECT_TRUE(roof->IsSuggestNecessary());

    const std::pair<const char*, int> lookups[] = {{"Pan", 4},        {"MaxIter", 3}, {"SideSlope", 2}, {"UV", 1},
                                                   {"SetSuggest", 0}, {"Extend", -1}, {"Thickness", -1}};
    for (const auto& [name, at] : lookups) EXPECT_EQ(AutoRoofObj::StatTagFind(name), at) << name;

    // On given elements; DefaultTags puts the defaults back.
    FaceQuadElem elements;
    AutoRoofObj own(elements);
    EXPECT_EQ(&own.m_elem, &elements);
    ASSERT_EQ(own.TagCount(), 5);
    static_cast<DblCell*>(own.TagValueAt(AutoRoofObj::kSideSlope)->Value())->ValueM() = 0.3;
    *own.TagValueAt(AutoRoofObj::kMaxIter)->IntM() = 7;
    own.DefaultTags();
    EXPECT_EQ(Slope(own), kQuarterPi);
    EXPECT_EQ(own.TagValueAt(AutoRoofObj::kMaxIter)->Int(), 10000);
}

// Made from the options tree: the roof takes "Roof" / "SideSlope" and "MaxIter".
TEST(AutoRoofObj, SettingsFollowTheOptions)
{
    ObjectBench bench;
    ASSERT_TRUE(ObjectBench::SetDouble(*g_opt.Obj(), "Roof/SideSlope", 0.5));
    ASSERT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "Roof/MaxIter", 33));
    GObj* roof = bench.Make(AutoRoofObj::kShortKey, "roof");
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(Slope(*roof), 0.5);
    EXPECT_EQ(roof->TagValueAt(AutoRoofObj::kMaxIter)->Int(), 33);
}

// At 45 degrees over boxes of height H: an s x s box gives one apex at H + s/2 over its centre; an
// L x W box a ridge of L - W at H + W/2 along its middle. With the base the faces close.
TEST(AutoRoofObj, HippedRoofsOverBoxes)
{
    struct Case {
        double length, width, height;
    } const cases[] = {{2, 2, 3}, {4, 2, 3}, {5, 1.5, 0.5}, {3, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " x " + std::to_string(c.width));
        ObjectBench bench;
        RecWrap* parent = Box(bench, c.length, c.width, c.height);
        ASSERT_NE(parent, nullptr);
        AutoRoofObj* roof = RoofOver(bench, parent);
        ASSERT_NE(roof, nullptr);
        ASSERT_TRUE(bench.Build(*roof));
        EXPECT_EQ(roof->m_built.loops, 1);
        EXPECT_EQ(roof->m_built.closed, 1);
        EXPECT_FALSE(roof->m_built.limitReached);
        for (const MeshFaces& m : {ObjectBench::Mesh(*roof), ObjectBench::Output(*roof)}) {
            const MeshReport r = CheckMesh(m);
            EXPECT_TRUE(r.Solid()) << r.Text();
            EXPECT_EQ(r.genus, 0);
            V3 lo, hi;
            FacePointBox(m, lo, hi);
            EXPECT_NEAR(lo.z, c.height, 1e-12);
            EXPECT_NEAR(hi.z, c.height + c.width / 2, 1e-12);
            EXPECT_NEAR(lo.x, 0, 1e-12);
            EXPECT_NEAR(hi.x, c.length, 1e-12);
            // The hipped roof's volume: the prism W/2 high over the L x W rectangle less its two
            // hip pyramids' overlap, W^2 (3L - W) / 12.
            EXPECT_NEAR(r.volume, c.width * c.width * (3 * c.length - c.width) / 12, 1e-9) << r.Text();
        }
        const std::vector<V3> top = TopPoints(ObjectBench::Mesh(*roof));
        ASSERT_EQ(top.size(), c.length == c.width ? 1u : 2u);
        const double ridge = top.size() == 1 ? 0 : (top[1] - top[0]).Length();
        EXPECT_NEAR(ridge, c.length - c.width, 1e-12);
        for (const V3& p : top) EXPECT_NEAR(p.y, c.width / 2, 1e-12);
    }
}

// The slope's ends are kept inside (0.001, pi/2 - 0.001): flat and vertical settings still give
// finite closed roofs; the stored slope is not changed.
TEST(AutoRoofObj, SlopesAtTheEndsGiveFiniteRoofs)
{
    for (double slope : {0.0, kHalfPi, -1.0, 3.0}) {
        ObjectBench bench;
        RecWrap* parent = Box(bench, 4, 2, 3);
        ASSERT_NE(parent, nullptr);
        AutoRoofObj* roof = RoofOver(bench, parent);
        ASSERT_NE(roof, nullptr);
        ASSERT_TRUE(ObjectBench::SetDouble(*roof, "SideSlope", slope));
        ASSERT_TRUE(bench.Build(*roof));
        EXPECT_EQ(Slope(*roof), slope);
        EXPECT_EQ(roof->m_built.closed, 1) << slope;
        const MeshReport r = CheckMesh(ObjectBench::Mesh(*roof));
        EXPECT_TRUE(r.Closed() && r.finite) << slope << ": " << r.Text();
        V3 lo, hi;
        FacePointBox(ObjectBench::Mesh(*roof), lo, hi);
        const double used = slope < 1 ? 0.001 : AutoRoofObj::kMaxSlope;
        EXPECT_NEAR(hi.z, 3 + std::tan(used), 1e-9 * std::tan(used)) << slope;
    }
}

// The classic tool's call on a floor object of its own: polygons whatever type is asked for; a
// slope that is not a number builds nothing, a floor without geometry neither.
TEST(AutoRoofObj, TheBuilderOnAFloorOfItsOwn)
{
    TestGObj floor;
    AddBlock(floor.m_polys, V3(0, 0, 0), V3(2, 1, 1));
    for (int type : {0, 1}) {
        AutoRoofObj roof;
        EXPECT_TRUE(roof.AllocAutoRoof(floor, type, kQuarterPi, 10000, 0, 1e-10, PAXIS_Z));
        EXPECT_EQ(roof.m_polys.surfs.Count(), 0);
        const MeshFaces m = FacesOf(roof.m_polys);
        const MeshReport r = CheckMesh(m);
        EXPECT_TRUE(r.Solid()) << type << ": " << r.Text();
        EXPECT_EQ(r.faces, 5);
        EXPECT_NEAR(r.volume, 1.0 * (3 * 2 - 1) / 12, 1e-12);
        V3 lo, hi;
        FacePointBox(m, lo, hi);
        EXPECT_EQ(lo.z, 1);
        EXPECT_NEAR(hi.z, 1.5, 1e-12);
    }
    AutoRoofObj roof;
    EXPECT_FALSE(roof.AllocAutoRoof(floor, 0, std::nan(""), 10000, 0, 1e-10, PAXIS_Z));
    EXPECT_TRUE(roof.IsEmpty());
    TestGObj nothing;
    EXPECT_FALSE(roof.AllocAutoRoof(nothing, 0, kQuarterPi, 10000, 0, 1e-10, PAXIS_Z));
    EXPECT_TRUE(roof.IsEmpty());
    EXPECT_EQ(roof.m_built.loops, 0);
}

// The builder over the prism on a regular ring of 2,819 edges of about 1 m at the object's
// tolerance: it took 99 s and left 2,724 faces out. The roof is one closed pyramid over the base,
// its apex at the inradius above it (45 degrees). The benchmark times it in the release build.
TEST(AutoRoofObj, ARegularRingOf2819CornersCloses)
{
    const int n = 2819;
    const double radius = n / VEC_2PI, height = 3;
    roof_test::Outline ring;
    for (const Vec2<double>& p : roof_test::RegularPolygon(n)) ring.push_back(p * radius);
    TestGObj floor;
    roof_test::Prism(floor.m_polys, ring, height);
    BBox<double, false> box;
    floor.m_polys.CalcBox(box);
    const double tol = GObj::BoxTolerance(box);
    AutoRoofObj roof;
    ASSERT_TRUE(roof.AllocAutoRoof(floor, 0, kQuarterPi, 10000, 0, tol, PAXIS_Z));
    EXPECT_EQ(roof.m_built.loops, 1);
    EXPECT_EQ(roof.m_built.closed, 1);
    EXPECT_EQ(roof.m_built.facesExported, n);
    const MeshFaces m = FacesOf(roof.m_polys);
    const MeshReport r = CheckMesh(m);
    EXPECT_TRUE(r.Solid()) << r.Text();
    EXPECT_EQ(r.faces, n + 1);
    const double inradius = radius * std::cos(VEC_PI / n), area = 0.5 * n * radius * radius * std::sin(VEC_2PI / n);
    EXPECT_NEAR(r.volume, area * inradius / 3, 1e-6 * area * inradius);
    V3 lo, hi;
    FacePointBox(m, lo, hi);
    EXPECT_EQ(lo.z, height);
    EXPECT_NEAR(hi.z - height, inradius, tol);
}

// "MaxIter" 0 runs no pass: every face is still bordered by an open slope, so only the base is
// there; one pass handles one event.
TEST(AutoRoofObj, PassesLimitTheElimination)
{
    struct Case {
        int maxIter;
        int eliminations;
        bool limit;
    } const cases[] = {{0, 0, true}, {-5, 0, true}, {1, 1, true}, {10000, 2, false}};
    for (const Case& c : cases) {
        ObjectBench bench;
        RecWrap* parent = Box(bench, 4, 2, 3);
        ASSERT_NE(parent, nullptr);
        AutoRoofObj* roof = RoofOver(bench, parent);
        ASSERT_NE(roof, nullptr);
        ASSERT_TRUE(ObjectBench::SetInt(*roof, "MaxIter", c.maxIter));
        ASSERT_TRUE(bench.Build(*roof));
        EXPECT_EQ(roof->m_built.eliminations, c.eliminations) << c.maxIter;
        EXPECT_EQ(roof->m_built.limitReached, c.limit) << c.maxIter;
        EXPECT_EQ(roof->m_built.closed, c.limit ? 0 : 1) << c.maxIter;
        if (c.maxIter > 0) continue;
        EXPECT_EQ(roof->m_built.facesExported, 0);
        EXPECT_EQ(roof->m_built.facesDropped, 4);
        const MeshFaces m = ObjectBench::Mesh(*roof);
        ASSERT_EQ(m.faces.size(), 1u);
        EXPECT_EQ(m.faces[0].size(), 4u);
        for (int i : m.faces[0]) EXPECT_EQ(m.points[size_t(i)].z, 3);
    }
}

// A parent of two blocks, 2 and 5 high: the outline is taken at the top of the parent's box, where
// only the taller block is cut, and the roof stands on z = 5.
TEST(AutoRoofObj, TheBasePlaneIsAtTheTopOfTheParentsBox)
{
    ObjectBench bench;
    FakeElements mesh;
    AddBlock(mesh, V3(0, 0, 0), V3(4, 4, 2));
    AddBlock(mesh, V3(6, 0, 0), V3(8, 2, 5));
    RecWrap* parent = bench.scene.AddNode("blocks");
    ASSERT_NE(parent, nullptr);
    parent->m_mesh.Reset(false);
    parent->m_mesh.CopyIn(mesh, false);
    parent->m_mesh.kinds = mesh.kinds;
    parent->m_mesh.sketch = mesh.sketch;
    parent->m_mesh.matIs = mesh.matIs;
    AutoRoofObj* roof = RoofOver(bench, parent);
    ASSERT_NE(roof, nullptr);
    ASSERT_TRUE(bench.Build(*roof));
    const MeshFaces m = ObjectBench::Mesh(*roof);
    const MeshReport r = CheckMesh(m);
    EXPECT_TRUE(r.Solid()) << r.Text();
    V3 lo, hi;
    FacePointBox(m, lo, hi);
    EXPECT_EQ(lo, V3(6, 0, 5));
    EXPECT_NEAR(hi.z, 6, 1e-12);
    const std::vector<V3> top = TopPoints(m);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_NEAR((top[0] - V3(7, 1, 6)).Length(), 0, 1e-12);
}

// The outline loop is kept and drawn in green: its lines lie on the roof's base, on the box's rim.
TEST(AutoRoofObj, DrawsTheOutline)
{
    ObjectBench bench;
    RecWrap* parent = Box(bench, 4, 2, 3);
    ASSERT_NE(parent, nullptr);
    AutoRoofObj* roof = RoofOver(bench, parent);
    ASSERT_NE(roof, nullptr);
    ASSERT_TRUE(bench.Build(*roof));
    ASSERT_EQ(roof->m_curs.curs.Count(), 1);
    BBox2D<double, false> box;
    box.set = true;
    box.min = Vec2<double>(-10, -10);
    box.max = Vec2<double>(10, 10);
    RecViewport v(RecHost::LightWave);
    v.SetOrtho(VIEW_TOP, 0.01, box);
    roof->Draw(v, bench.scene);
    int outline = 0;
    for (const RecCall& call : v.Of(RecCall::Line)) {
        if (call.brush != BRUSH_GREEN) continue;
        ++outline;
        for (const V3& p : {call.a, call.b}) {
            EXPECT_NEAR(p.z, 3, 1e-12);
            EXPECT_TRUE(std::fabs(p.x) < 1e-12 || std::fabs(p.x - 4) < 1e-12 || std::fabs(p.y) < 1e-12 ||
                        std::fabs(p.y - 2) < 1e-12)
                << p.x << ", " << p.y;
        }
    }
    EXPECT_GE(outline, 4);
}

// No wrap, or a wrap without a parent, builds nothing.
TEST(AutoRoofObj, NoWrapOrNoParentBuildsNothing)
{
    AutoRoofObj loose;
    loose.DefaultTags();
    loose.Dirty();
    loose.Refresh();
    EXPECT_TRUE(loose.IsEmpty());
    ObjectBench bench;
    AutoRoofObj* lone = RoofOver(bench, nullptr);
    ASSERT_NE(lone, nullptr);
    ASSERT_TRUE(bench.Build(*lone));
    EXPECT_TRUE(lone->IsEmpty());
    EXPECT_EQ(CheckMesh(ObjectBench::Output(*lone)).faces, 0);
}
