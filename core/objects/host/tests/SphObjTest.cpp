// The sphere: its tags and defaults, the radii rule and refusals, and end to end on the object
// bench: made by key with the options tree's "Sph" and "PolygonsNurbs", its circle drawn with its
// tool, built by the scene and read back: closed outward polyhedra on the sphere with the
// polyhedron's volume, the NURBS octants.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/cell/model/Tag.h"
#include "core/edit/CircTool.h"
#include "core/edit/tests/PrimChecks.h"
#include "core/edit/tests/PrimShapes.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/objects/host/SphObj.h"
#include "core/options/Opt.h"
#include "testing/objects/ObjectBench.h"

namespace {

using V3 = Vec3<double>;

// The tree's settings, a sphere made by key, its circle of radius 1 about the origin drawn.
SphObj* MakeSph(ObjectBench& bench, int kind, int sides, const char* name)
{
    // The object itself is never given kind or sides here, so both have to be in the tree before
    // Make, from which the new sphere gets them.
    Opt& opt = *g_opt.Obj();
    EXPECT_TRUE(ObjectBench::SetInt(opt, "PolygonsNurbs", kind));
    EXPECT_TRUE(ObjectBench::SetInt(opt, "Sph/Mode", 0));
    EXPECT_TRUE(ObjectBench::SetInt(opt, "Sph/Sides", sides));
    SphObj* sph = dynamic_cast<SphObj*>(bench.Make(SphObj::kShortKey, name));
    if (!sph) return nullptr;
    // The press sets the centre and the release one unit along x gives the radius, 1. The sphere
    // is then marked dirty so that the caller's Build works from the drawn circle.
    bench.Play(*sph, EventScript().Down(VIEW_TOP, V3(0, 0, 0)).Drag(VIEW_TOP, V3(1, 0, 0)).Up(VIEW_TOP, V3(1, 0, 0)));
    sph->DirtyRecur();
    return sph;
}

// Counts the polygons with exactly this many corners; each comparison adds 0 or 1, so polygons of
// another size leave the result alone.
int Corners(const Polys& mesh, size_t corners)
{
    int n = 0;
    for (const auto& c : prim_test::Chains(mesh)) n += c.size() == corners;
    return n;
}

}  // namespace

TEST(SphObj, TagsDefaultsAndKeys)
{
    // Checked at compile time, so a changed key stops the build before a test can run.
    static_assert(SphObj::kShortKey == 0x95664c097e842c9cull && SphObj::kBaseShortKey == 0xeec31021eed7862eull);
    SphObj sph;
    ASSERT_EQ(sph.TagCount(), 7);
    const char* const names[] = {"SetSuggest", "UV", "BoolOpt", "CirT", "PolygonsNurbs", "Sides", "Pan"};
    // Checks the order both ways, index to name and name to index, as the tag constants are used
    // as indices.
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(sph.TagValueAt(i)->Name().Text(), names[i]) << i;
        EXPECT_EQ(SphObj::StatTagFind(names[i]), i) << names[i];
    }
    // The constructor has already made the seven tags, so a further call must not append a second
    // set.
    sph.AllocTags();
    EXPECT_EQ(sph.TagCount(), 7);
    EXPECT_STREQ(sph.FullKey(), "SphObj");
    EXPECT_STREQ(sph.StartNote(), "Create Sphere");
    EXPECT_FALSE(sph.Is2d());
    EXPECT_EQ(sph.Tool(), sph.ToolP());
    EXPECT_NE(sph.PanelM(), nullptr);
    std::unique_ptr<Cell> made(Cell::CreateByKey(SphObj::kShortKey));
    EXPECT_NE(dynamic_cast<SphObj*>(made.get()), nullptr);
    // An unfinished placement builds nothing.
    EXPECT_FALSE(sph.AllocSph());
    EXPECT_EQ(sph.m_polys.pnts.Count(), 0);

    *sph.TagValueAt(SphObj::kPolygonsNurbs)->IntM() = 1;
    *sph.TagValueAt(SphObj::kSides)->IntM() = 9;
    // Both tags were moved off their defaults just before, so the reset has something to undo.
    sph.DefaultTags();
    EXPECT_EQ(sph.IntValue(SphObj::kPolygonsNurbs), 0);
    EXPECT_EQ(sph.IntValue(SphObj::kSides), 4);
}

TEST(SphObj, RadiiRuleAndRefusals)
{
    struct Row {
        const char* name;
        int type, mode;
        double a, b, z;
        int sides;
        int points;     // 0: nothing built
        V3 radii;       // the extents along x, y, z
        double volume;  // of the polygon form
    };
    // Stretching an axis multiplies the volume by the same factor, so this one value serves the
    // scaled rows: radii 2, 1, 3 give 6 x 3.92660 = 23.5596.
    const double unit4 = prim_test::UnitSpherePolyhedron(4);
    // Mode 3 takes |B| as the y radius; the other modes shown ignore B, as the rows with B = 9
    // prove. Z counts by its size, and 0 repeats the y radius. A alone decides whether the circle
    // is too small: 0.00001 builds, 0.000009 does not, even with B = 100. Sides 0 stops the
    // polygon form but not the NURBS one.
    const Row rows[] = {
        {"unit", 0, 0, 1, 1, 0, 4, 114, V3(1, 1, 1), 3.92660},
        {"elliptic", 0, 3, 2, -1, 3, 4, 114, V3(2, 1, 3), 23.5596},
        {"elliptic, Z 0 takes |B|", 0, 3, 2, -1, 0, 4, 114, V3(2, 1, 1), 2 * unit4},
        {"Z 0 takes A", 0, 0, 1.5, 9, 0, 4, 114, V3(1.5, 1.5, 1.5), 1.5 * 1.5 * 1.5 * unit4},
        {"Z -2 gives 2", 0, 1, 1, 9, -2, 4, 114, V3(1, 1, 2), 2 * unit4},
        {"smallest", 0, 0, 0.00001, 0, 0, 2, 26, V3(1e-5, 1e-5, 1e-5), 0},
        {"too small", 0, 0, 0.000009, 0, 0, 4, 0, V3(), 0},
        {"too small, large B", 0, 3, 0.000009, 100, 0, 4, 0, V3(), 0},
        {"sides 0", 0, 0, 1, 1, 0, 0, 0, V3(), 0},
        {"NURBS", 1, 3, 2, 1, 3, 0, 27, V3(2, 1, 3), 0},
        {"another form", 2, 0, 1, 1, 0, 4, 0, V3(), 0},
    };
    for (const Row& row : rows) {
        SphObj sph;
        // Declared inside the loop so that the StretchMode check at the end cannot see a value
        // left by an earlier row.
        st_UV_OPTIONS uv;
        uv.Active = 1;
        sph.AllocSph(row.type, row.mode, row.a, &row.b, row.z, row.sides, 6, nullptr, uv);
        const Polys& mesh = sph.m_polys;
        ASSERT_EQ(mesh.pnts.Count(), row.points) << row.name;
        if (!row.points) continue;
        // The body is centred on the origin, so the largest absolute coordinate along an axis is
        // its radius.
        V3 hi(0, 0, 0);
        for (int p = 0; p < mesh.pnts.Count(); ++p)
            for (int k = 0; k < 3; ++k) hi[k] = std::max(hi[k], std::fabs(mesh.pnts.pos[p][k]));
        EXPECT_LT((hi - row.radii).Length(), 1e-12) << row.name;
        // The NURBS form has patches and no polygons, so the face, volume and map checks below do
        // not apply to it.
        if (row.type == 1) {
            EXPECT_EQ(mesh.surfs.Count(), 8) << row.name;
            EXPECT_EQ(mesh.pols.Count(), 0) << row.name;
            for (int s = 0; s < mesh.surfs.Count(); ++s) EXPECT_EQ(mesh.surfs[s]->sketch, 6) << row.name;
            continue;
        }
        for (int p = 0; p < mesh.pols.Count(); ++p) {
            EXPECT_EQ(mesh.pols[p]->polGroup, 1) << row.name;
            EXPECT_EQ(mesh.pols[p]->sketchColor, 6) << row.name;
        }
        for (int p = 0; p < mesh.pnts.Count(); ++p) {
            const V3 q = mesh.pnts.pos[p];
            // The ellipsoid equation holds for unequal radii where a plain distance would not:
            // with x radius 2, the point (2, 0, 0) gives 4 / 4 = 1. Being a ratio, it also suits
            // the row with radii of 1e-5.
            const double e = q.x * q.x / (row.radii.x * row.radii.x) + q.y * q.y / (row.radii.y * row.radii.y) +
                             q.z * q.z / (row.radii.z * row.radii.z);
            EXPECT_NEAR(e, 1, 1e-12) << row.name << " " << p;
        }
        const MeshReport r = CheckMesh(FacesOf(mesh));
        EXPECT_TRUE(r.Solid()) << row.name << " " << r.Text();
        // A volume of 0 in the table means not compared. The tolerance is relative, about 0.0004
        // for 3.92660, which covers the rounding of the typed figures.
        if (row.volume > 0) {
            EXPECT_NEAR(r.volume, row.volume, 1e-4 * row.volume) << row.name;
        }
        ASSERT_EQ(mesh.uvMaps.Count(), 1) << row.name;
        EXPECT_TRUE(mesh.uvMaps[0]->IsName("1")) << row.name;
        EXPECT_EQ(uv.StretchMode.value, 2) << row.name;
    }
}

TEST(SphObjEndToEnd, SpheresRiseTowardTheBall)
{
    // Sides 1 to 4: below 4/3 pi and rising.
    const double volumes[] = {1.33333, 3.21895, 3.73205, 3.92660};
    for (int sides = 1; sides <= 4; ++sides) {
        ObjectBench bench;
        SphObj* sph = MakeSph(bench, 0, sides, "sphere");
        ASSERT_NE(sph, nullptr);
        ASSERT_TRUE(bench.Build(*sph)) << sides;
        const Polys& mesh = sph->m_polys;
        // Two poles plus 2 x sides - 1 rings of 4 x sides points. Triangles close the two caps and
        // quads fill the bands between rings. One side gives 6 points, 8 triangles and no quads,
        // an octahedron of volume 4/3; three give 2 + 12 x 5 = 62 points.
        EXPECT_EQ(mesh.pnts.Count(), 2 + 4 * sides * (2 * sides - 1)) << sides;
        EXPECT_EQ(Corners(mesh, 3), 8 * sides) << sides;
        EXPECT_EQ(Corners(mesh, 4), 8 * sides * (sides - 1)) << sides;
        for (const MeshFaces& faces : {FacesOf(mesh), ObjectBench::Output(*sph)}) {
            const MeshReport r = CheckMesh(faces);
            EXPECT_TRUE(r.Solid()) << sides << " " << r.Text();
            EXPECT_NEAR(r.volume, volumes[sides - 1], 1e-5) << sides;
            // The corners lie on the unit sphere, so the flat faces cut inside it and the volume
            // has to stay below the ball's.
            EXPECT_LT(r.volume, 4.0 / 3 * M_PI);
        }
    }
    // Sides 4: 32 triangles and 96 quads on 114 points; NURBS: 27 points and 8 patches.
    ObjectBench bench;
    // Both spheres are made before either is built here, and the second call switches the tree to
    // NURBS. The first must still come out as polygons, so each keeps the kind it was made with.
    SphObj* poly = MakeSph(bench, 0, 4, "poly");
    SphObj* nurbs = MakeSph(bench, 1, 4, "nurbs");
    ASSERT_TRUE(bench.Build(*poly) && bench.Build(*nurbs));
    EXPECT_EQ(poly->m_polys.pnts.Count(), 114);
    EXPECT_EQ(Corners(poly->m_polys, 3), 32);
    EXPECT_EQ(Corners(poly->m_polys, 4), 96);
    // The same 27 points as the NURBS row with sides 0 above: the number of sides does not affect
    // this form.
    EXPECT_EQ(nurbs->m_polys.pnts.Count(), 27);
    EXPECT_EQ(nurbs->m_polys.surfs.Count(), 8);
    EXPECT_EQ(nurbs->m_polys.pols.Count(), 0);
}
