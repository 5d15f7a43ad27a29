// Host meshes and materials: polygon objects with their tags read into C4dElements and built back
// (the round trip, triangles, materials by texture and selection tags, UVW names, failing host
// allocations), and C4dMaterial against host materials.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hosts/c4d/C4dElements.h"
#include "hosts/c4d/C4dMaterial.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/C4dWrap.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/HostMeshHash.h"
#include "standins/c4d/C4dHost.h"
#include "testing/host/TestSysIO.h"

namespace {

// Fixture for tests that pass host meshes through C4dElements: it adds one null object to the
// fixture's document and wraps it, so a test can build against wrap straight away. AddMaterial
// fills the document, RoundTrip does the read, copy, build and material steps in the order they
// need.
class C4dHostMesh : public C4dPluginFixture {
protected:
    void SetUp() override
    {
        // The base goes first: doc and scene, used just below, come from it.
        C4dPluginFixture::SetUp();
        anchor = BaseObject::Alloc(Onull);
        doc->InsertObject(anchor, nullptr, nullptr);
        // MoveWrap is handed the new wrap and gives back an object typed more generally, hence the
        // cast. The fixture keeps a plain pointer and doesn't delete it.
        wrap = static_cast<C4dWrap*>(scene->MoveWrap(new C4dWrap(*scene, doc, anchor), 16).Obj());
    }
    // Colour is set even when withChannel is false. MaterialsReadWriteAndCompare relies on this:
    // its "plain" material is given 0.5 grey, yet must read as white.
    BaseMaterial* AddMaterial(const char* name, Vector colour, bool withChannel = true)
    {
        Material* m = Material::Alloc(withChannel);
        m->SetName(String(name));
        m->SetParameter(MATERIAL_COLOR_COLOR, colour, 0);
        // Walks to the tail so that materials stand in the order they were added; in an empty
        // document last stays null. The check that a new material follows "green" depends on this
        // order.
        BaseMaterial* last = doc->GetFirstMaterial();
        while (last && last->GetNext()) last = last->GetNext();
        doc->InsertMaterial(m, last);
        return m;
    }

    // Read into fresh elements, copy the input into others, build those: the built object.
    PolygonObject* RoundTrip(PolygonObject* mesh, C4dElements& read, C4dElements& built, BaseObject* object = nullptr)
    {
        // object carries tags and mesh the geometry. They differ when a generator owns the tags;
        // without an object the mesh serves as both.
        read.AddMeshC4d(doc, object ? object : mesh, mesh);
        // Building goes through a copy, so the caller can still inspect read as it came from the
        // host, and CopyIn is tested along the way.
        built.CopyIn(read, true);
        built.BuildBegin(*wrap);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void. A
        // failed build therefore still reaches the return, and callers test the pointer before
        // using it.
        EXPECT_TRUE(built.BuildEnd());
        const char* why = "";
        EXPECT_TRUE(C4dElements::CheckBuilt(built, &why)) << why;
        // WriteMat needs the build finished. Checking the object both before and after it tells
        // which of the two steps spoiled it.
        built.WriteMat(*wrap);
        EXPECT_TRUE(C4dElements::CheckBuilt(built, &why)) << why;
        // Callers use this pointer while built is still in scope and free just their own input
        // mesh.
        return built.Built();
    }

    // Set in SetUp before each test body runs; the wrap is created on this object.
    BaseObject* anchor = nullptr;
    C4dWrap* wrap = nullptr;
};

// A triangle is written by repeating its third index, as in {1, 4, 2, 2}. Indices are copied
// unchecked, which lets a test pass -1 or 9 to make polygons that point outside the mesh.
PolygonObject* NewMesh(const std::vector<Vector>& pts, const std::vector<CPolygon>& polys)
{
    PolygonObject* op = PolygonObject::Alloc(Int32(pts.size()), Int32(polys.size()));
    std::copy(pts.begin(), pts.end(), op->GetPointW());
    std::copy(polys.begin(), polys.end(), op->GetPolygonW());
    return op;
}

// Inserts behind the last tag, or with a null predecessor on an object without tags. Order matters
// to the tests: a later texture tag overrides an earlier one, and a later UVW tag of the same name
// replaces its entries.
void AppendTag(BaseObject* op, BaseTag* t)
{
    BaseTag* last = op->GetFirstTag();
    while (last && last->GetNext()) last = last->GetNext();
    op->InsertTag(t, last);
}

// count is independent of the mesh's polygon count, so a test can attach a tag of the wrong size.
// The four corners get different values, so swapped or rotated corners show up: entry 1 with shift
// 0 has b = 0.1 and corners (0.1, 0.125), (0.35, 0.25), (0.6, 0.5), (0.85, 0.625). A different
// shift tells two tags apart.
BaseTag* AddUvw(BaseObject* op, const char* name, Int32 count, double shift)
{
    BaseTag* t = UVWTag::Alloc(count);
    t->SetName(String(name));
    for (Int32 j = 0; j < count; ++j) {
        const double b = 0.1 * j + shift;
        t->SetSlow(j, UVWStruct{{b, 0.125, 0.5}, {b + 0.25, 0.25, 0}, {b + 0.5, 0.5, 0}, {b + 0.75, 0.625, 0}});
    }
    AppendTag(op, t);
    return t;
}

// Indices go in unfiltered, so negative ones and ones past the last polygon can be tested too.
BaseTag* AddSelection(BaseObject* op, const char* name, std::vector<Int32> polys)
{
    BaseTag* t = BaseTag::Alloc(Tpolyselect);
    t->SetName(String(name));
    for (Int32 j : polys) t->GetBaseSelect()->Select(j);
    AppendTag(op, t);
    return t;
}

// restriction is the name of a selection tag, stored as text and not as a link, so it can name a
// selection that doesn't exist.
BaseTag* AddTexture(BaseObject* op, BaseMaterial* mat, const char* restriction)
{
    BaseTag* t = BaseTag::Alloc(Ttexture);
    t->SetMaterial(mat);
    t->GetDataInstance()->SetString(TEXTURETAG_RESTRICTION, String(restriction));
    t->GetDataInstance()->SetInt32(TEXTURETAG_PROJECTION, TEXTURETAG_PROJECTION_UVW);
    AppendTag(op, t);
    return t;
}

// Exact on purpose: positions must come back from a round trip without any rounding.
bool Same(const Vector& a, const Vector& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Equal c and d mark a triangle. Dropping the repeated corner lets callers take sides modulo the
// real corner count, so the last side closes back to a.
std::vector<Int32> Corners(const CPolygon& p)
{
    if (p.c == p.d) return {p.a, p.b, p.c};
    return {p.a, p.b, p.c, p.d};
}

// A UVW entry has no triangle mark of its own, so the caller passes what it learned from the
// polygon; the fourth UV is then ignored.
std::vector<Vector> UvCorners(const UVWStruct& s, bool tri)
{
    if (tri) return {s.a, s.b, s.c};
    return {s.a, s.b, s.c, s.d};
}

// Gives the first UVW tag with this exact name, or null; a later tag of the same name is not seen.
const BaseTag* UvwByName(const BaseObject* op, const std::string& name)
{
    for (BaseTag* t = op->GetFirstTag(); t; t = t->GetNext())
        if (t->GetType() == Tuvw && t->GetName().ToUtf8() == name) return t;
    return nullptr;
}

// Whether side u-v is hidden, by point numbers. An edge id is 4 * polygon + side: id 3 on quad {0,
// 1, 2, 3} is polygon 0, side 3, from corner 3 to corner (3 + 1) % 4 = 0, so points 3 and 0. Both
// directions match, because two neighbours may run along their shared side in opposite ways.
bool HiddenPair(const PolygonObject* op, Int32 u, Int32 v)
{
    const CPolygon* ps = op->GetPolygonR();
    // The cast is there because EdgeSelection is called on a non-const object; the selection is
    // just read here.
    for (Int32 id : const_cast<PolygonObject*>(op)->EdgeSelection(EDGESELECTIONTYPE_HIDDEN).Items()) {
        const CPolygon& p = ps[id / 4];
        const std::vector<Int32> c = Corners(p);
        const Int32 a = c[std::size_t(id % 4) % c.size()], b = c[std::size_t(id % 4 + 1) % c.size()];
        if ((a == u && b == v) || (a == v && b == u)) return true;
    }
    return false;
}

// Polygon j of built equals polygon j of original up to a rotation of its corners: positions,
// hidden sides, and the UVs of every named UVW tag.
void ExpectSamePolygon(const PolygonObject* original, const PolygonObject* built, Int32 j,
                       const std::vector<std::string>& maps)
{
    SCOPED_TRACE("polygon " + std::to_string(j));
    const std::vector<Int32> o = Corners(original->GetPolygonR()[j]), b = Corners(built->GetPolygonR()[j]);
    ASSERT_EQ(o.size(), b.size());
    const std::size_t n = o.size();
    // r is the place in the built polygon of the original's first corner. If the original runs A,
    // B, C, D and the built one C, D, A, B, r is 2, and original corner 1 is compared with built
    // corner (1 + 2) % 4 = 3. A reversed winding fails, as both are walked forwards. Corners must
    // lie at different places for r to be unambiguous.
    std::size_t r = 0;
    while (r < n && !Same(original->GetPointR()[o[0]], built->GetPointR()[b[r]])) ++r;
    // Without this stop the comparisons below would run with a meaningless rotation. It leaves
    // just this function; the calling test goes on.
    ASSERT_LT(r, n) << "no corner at the first corner's place";
    for (std::size_t k = 0; k < n; ++k) {
        EXPECT_TRUE(Same(original->GetPointR()[o[k]], built->GetPointR()[b[(k + r) % n]])) << "corner " << k;
        // Each mesh is asked with its own point numbers, so the built mesh may number its points
        // differently.
        EXPECT_EQ(HiddenPair(original, o[k], o[(k + 1) % n]), HiddenPair(built, b[(k + r) % n], b[(k + 1 + r) % n]))
            << "side " << k;
    }
    for (const std::string& name : maps) {
        const BaseTag *to = UvwByName(original, name), *tb = UvwByName(built, name);
        ASSERT_TRUE(to && tb) << name;
        // UVW entries run parallel to the polygons, so the same j indexes both.
        const std::vector<Vector> uo = UvCorners(to->GetSlow(j), n == 3), ub = UvCorners(tb->GetSlow(j), n == 3);
        for (std::size_t k = 0; k < n; ++k) {
            // Allows a few units in the last place, unlike the positions: V is held as 1 - V in
            // the elements and turned back on building, which may round. The third UV coordinate
            // is not compared.
            EXPECT_DOUBLE_EQ(uo[k].x, ub[(k + r) % n].x) << name << " corner " << k;
            EXPECT_DOUBLE_EQ(uo[k].y, ub[(k + r) % n].y) << name << " corner " << k;
        }
    }
}

// Flattens the tags, in order, to strings that one comparison can check, such as "tex:red@Polygon
// Selection 1". A texture tag without a material shows "-" and an unexpected tag type "?", so
// neither slips through unnoticed.
std::vector<std::string> TagList(const BaseObject* op)
{
    std::vector<std::string> out;
    for (BaseTag* t = op->GetFirstTag(); t; t = t->GetNext()) {
        const std::string name = t->GetName().ToUtf8();
        switch (t->GetType()) {
            case Tuvw:
                out.push_back("uvw:" + name);
                break;
            case Tpolyselect:
                out.push_back("sel:" + name);
                break;
            case Ttexture:
                out.push_back("tex:" + (t->GetMaterial() ? t->GetMaterial()->GetName().ToUtf8() : std::string("-")) +
                              "@" + t->GetDataInstance()->GetString(TEXTURETAG_RESTRICTION).ToUtf8());
                break;
            default:
                out.push_back("?");
        }
    }
    return out;
}

// Free takes a reference to a BaseObject pointer, which a PolygonObject pointer can't bind to,
// hence the local. The caller's own pointer is left dangling.
void FreeObject(PolygonObject* op)
{
    BaseObject* o = op;
    BaseObject::Free(o);
}

}  // namespace

TEST_F(C4dHostMesh, RoundTripKeepsGeometryEdgesUvsAndMaterialTags)
{
    // A quad and a triangle sharing the side 1-2; the quad's side d-a hidden.
    PolygonObject* mesh =
        NewMesh({{0, 0, 0}, {1, 0, 0.5}, {1, 1, 0.25}, {0, 1, 0}, {2, 0.5, -1}}, {{0, 1, 2, 3}, {1, 4, 2, 2}});
    {
        Neighbor nb;
        ASSERT_TRUE(nb.Init(5, mesh->GetPolygonR(), 2));
        BaseSelect hidden;
        hidden.Select(3);  // polygon 0, side d-a
        mesh->SetSelectedEdges(nb, hidden, EDGESELECTIONTYPE_HIDDEN);
    }
    BaseMaterial* red = AddMaterial("red", {1, 0, 0});
    BaseMaterial* blue = AddMaterial("blue", {0, 0, 1});
    AddUvw(mesh, "", 2, 0);
    AddSelection(mesh, "Polygon Selection 1", {0});
    AddTexture(mesh, red, "");
    AddSelection(mesh, "Polygon Selection 2", {1});
    AddTexture(mesh, blue, "Polygon Selection 2");
    AddUvw(mesh, "named", 2, 0.03125);

    C4dElements read, built;
    PolygonObject* out = RoundTrip(mesh, read, built);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(read.inQuads.m_count, 2);
    // Red first covers both polygons, then blue, restricted to the second selection, takes over
    // polygon 1.
    EXPECT_EQ(read.inQuads[0].matI, 0);
    EXPECT_EQ(read.inQuads[1].matI, 1);
    ASSERT_EQ(read.mats.Count(), 2);
    EXPECT_STREQ(read.mats[0]->Text(), "red");
    EXPECT_EQ(read.mats[1]->colour, Vec3<double>(0, 0, 1));
    ASSERT_EQ(read.inMaps.Count(), 2);
    EXPECT_STREQ(read.inMaps[1]->Text(), "named");
    ASSERT_EQ(out->GetPolygonCount(), 2);
    ASSERT_EQ(out->GetPointCount(), 5);
    for (Int32 j = 0; j < 2; ++j) ExpectSamePolygon(mesh, out, j, {"", "named"});
    // Red now holds polygon 0 alone, so its built tag is restricted to a selection although the
    // input tag was not. The two UVW tags come out in reverse order, around the material tags.
    EXPECT_EQ(TagList(out),
              (std::vector<std::string>{"uvw:named", "sel:Polygon Selection 1", "tex:red@Polygon Selection 1",
                                        "sel:Polygon Selection 2", "tex:blue@Polygon Selection 2", "uvw:"}));
    for (BaseTag* t = out->GetFirstTag(); t; t = t->GetNext()) {
        if (t->GetType() == Ttexture) {
            EXPECT_EQ(t->GetDataInstance()->GetInt32(TEXTURETAG_PROJECTION), 6);
        }
    }
    EXPECT_EQ(doc->MaterialCount(), 2) << "the materials were found by their links";
    EXPECT_EQ(out->GetTag(Ttexture)->GetMaterial(), red);

    // A vertex's world place: the same numbers in host and core.
    Matrix mg;
    // A quarter turn about z plus an offset: point 4, (2, 0.5, -1), lands at (3 - 0.5, 4 + 2, 5 -
    // 1) = (2.5, 6, 4). These values are exact in binary, so both sides can be compared without a
    // tolerance.
    mg.off = Vector{3, 4, 5};
    mg.v1 = Vector{0, 1, 0}, mg.v2 = Vector{-1, 0, 0}, mg.v3 = Vector{0, 0, 1};
    const CSys<double> cs = C4dWrap::ToCSys(mg);
    const Vector& h = mesh->GetPointR()[4];
    const Vector hw{mg.off.x + h.x * mg.v1.x + h.y * mg.v2.x + h.z * mg.v3.x,
                    mg.off.y + h.x * mg.v1.y + h.y * mg.v2.y + h.z * mg.v3.y,
                    mg.off.z + h.x * mg.v1.z + h.y * mg.v2.z + h.z * mg.v3.z};
    const Vec3<double> c = read.inPnts[4];
    const Vec3<double> cw = cs.origin + cs.I * c.x + cs.J * c.y + cs.K * c.z;
    EXPECT_EQ(cw, Vec3<double>(hw.x, hw.y, hw.z));
    FreeObject(mesh);
}

TEST_F(C4dHostMesh, TrianglesReadAsThreeCornerQuadsAndBuildWithCEqualD)
{
    PolygonObject* mesh = NewMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 2}, {0, 2, 3, 3}});
    AddUvw(mesh, "uv", 2, 0);
    C4dElements read, built;
    PolygonObject* out = RoundTrip(mesh, read, built);
    ASSERT_EQ(read.inQuads.m_count, 2);
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(read.inQuads[j].n, 3);
        // The expected values repeat AddUvw's own arithmetic, so exact equality holds: for j = 1,
        // corner c is (0.1 + 0.5, 1 - 0.5) and corner a is (0.1, 1 - 0.125).
        const UvQuad<double>& u = read.inMaps[0]->uvQuads[j];
        // (c, b, a) as (U, 1 - V); the fourth pair unset.
        EXPECT_EQ(u.uv[0], Vec2<double>(0.1 * j + 0.5, 0.5));
        EXPECT_EQ(u.uv[2], Vec2<double>(0.1 * j, 0.875));
        EXPECT_EQ(u.uv[3], Vec2<double>(0, 0));
    }
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->GetPolygonCount(), 2);
    for (Int32 j = 0; j < 2; ++j) {
        EXPECT_EQ(out->GetPolygonR()[j].c, out->GetPolygonR()[j].d);
        ExpectSamePolygon(mesh, out, j, {"uv"});
    }
    FreeObject(mesh);
}

TEST_F(C4dHostMesh, MaterialsFollowTheTextureAndSelectionTags)
{
    BaseMaterial* red = AddMaterial("red", {1, 0, 0});
    BaseMaterial* blue = AddMaterial("blue", {0, 0, 1});
    const std::vector<Vector> pts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}};
    const std::vector<CPolygon> polys = {{0, 1, 2, 3}, {1, 4, 5, 2}};
    // One tag setup and its outcome: matI is the expected material index per polygon, -1 for none,
    // and tags the expected TagList of the built object. Selections are attached before textures,
    // in the listed order.
    struct Case {
        const char* what;
        bool onGenerator;
        std::vector<std::pair<BaseMaterial*, const char*>> textures;
        std::vector<std::pair<const char*, std::vector<Int32>>> selections;
        std::vector<int> matI;
        std::vector<std::string> tags;
    };
    // In "a later tag overwrites", red takes index 0 and blue index 1; blue then covers both
    // quads, so matI is {1, 1} and red gets no tag in the result. In the last case, of -1, 1, 2
    // and 99 just 1 is a polygon of this two-quad mesh, giving {-1, 0}. Built selections get
    // numbered names, not the input's "s".
    const Case cases[] = {
        {"one material everywhere", false, {{red, ""}}, {}, {0, 0}, {"tex:red@"}},
        {"a quad without material",
         false,
         {{red, "s"}},
         {{"s", {0}}},
         {0, -1},
         {"sel:Polygon Selection 1", "tex:red@Polygon Selection 1"}},
        {"the generator's tags", true, {{blue, ""}}, {}, {0, 0}, {"tex:blue@"}},
        {"a restriction naming no selection", false, {{red, ""}, {blue, "none"}}, {}, {0, 0}, {"tex:red@"}},
        {"a later tag overwrites", false, {{red, "s"}, {blue, ""}}, {{"s", {0}}}, {1, 1}, {"tex:blue@"}},
        {"selected polygons outside the mesh skipped",
         false,
         {{red, "s"}},
         {{"s", {-1, 1, 2, 99}}},
         {-1, 0},
         {"sel:Polygon Selection 1", "tex:red@Polygon Selection 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PolygonObject* mesh = NewMesh(pts, polys);
        BaseObject* generator = BaseObject::Alloc(Onull);
        // RoundTrip below gets the generator as the object in each case, so tags on the mesh must
        // be found even when the generator has none.
        BaseObject* carrier = c.onGenerator ? generator : mesh;
        for (const auto& [name, items] : c.selections) AddSelection(carrier, name, items);
        for (const auto& [mat, restriction] : c.textures) AddTexture(carrier, mat, restriction);
        C4dElements read, built;
        PolygonObject* out = RoundTrip(mesh, read, built, generator);
        ASSERT_EQ(read.inQuads.m_count, 2);
        // Any negative index counts as "no material"; the exact value isn't part of the check.
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(read.inQuads[j].matI < 0 ? -1 : read.inQuads[j].matI, c.matI[std::size_t(j)]) << j;
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(TagList(out), c.tags);
        BaseObject::Free(generator);
        FreeObject(mesh);
    }
}

TEST_F(C4dHostMesh, UvwTagsByNameCutAtACharacterBoundaryAndBadTagsIgnored)
{
    const std::string forty(40, 'n');
    // Bytes 0 to 30 are 'e', byte 31 is C3 and byte 32 is A9. A plain cut after 32 bytes would
    // keep half a character, so the name must end after 31.
    const std::string acute = std::string(31, 'e') + "\xC3\xA9" + "x";  // the second byte of U+00E9 at 32
    PolygonObject* mesh = NewMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
    AddUvw(mesh, "first", 1, 0);
    AddUvw(mesh, "", 1, 0.0625);
    AddUvw(mesh, "first", 1, 0.125);  // the same map again: its entries win
    AddUvw(mesh, forty.c_str(), 1, 0);
    AddUvw(mesh, acute.c_str(), 1, 0);
    // Three entries on a mesh of one polygon: the tag must add no map, which leaves four maps from
    // six tags.
    AddUvw(mesh, "wrong count", 3, 0);
    C4dElements read;
    read.AddMeshC4d(doc, mesh, mesh);
    ASSERT_EQ(read.inMaps.Count(), 4);
    EXPECT_STREQ(read.inMaps[0]->Text(), "first");
    EXPECT_EQ(read.inMaps[0]->uvQuads.m_count, 1) << "the maps stay aligned with the quads";
    // Entry 3 of a quad is its corner a, here (b, 1 - 0.125). U is 0.125, the shift of the second
    // "first" tag; the earlier one would have given 0.
    EXPECT_EQ(read.inMaps[0]->uvQuads[0].uv[3], Vec2<double>(0.125, 0.875));
    EXPECT_STREQ(read.inMaps[1]->Text(), "");
    EXPECT_EQ(std::string(read.inMaps[2]->Text()), forty.substr(0, 32));
    EXPECT_EQ(std::string(read.inMaps[3]->Text()), std::string(31, 'e'));
    FreeObject(mesh);
}

TEST_F(C4dHostMesh, PolygonsOutsideThePointsAreDroppedWithTheirUvs)
{
    // Of the four points, index -1 lies below the range and 9 above it. The intact polygon comes
    // first, so it keeps number 0 in both meshes and can be compared by that number, while the tag
    // still has three entries.
    PolygonObject* mesh =
        NewMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}, {0, -1, 2, 2}, {0, 2, 9, 3}});
    AddUvw(mesh, "uv", 3, 0);
    C4dElements read, built;
    PolygonObject* out = RoundTrip(mesh, read, built);
    ASSERT_EQ(read.inQuads.m_count, 1);
    ASSERT_EQ(read.inMaps[0]->uvQuads.m_count, 1);
    for (int k = 0; k < 4; ++k) {
        EXPECT_GE(read.inQuads[0].pnt[k], 0);
        EXPECT_LT(read.inQuads[0].pnt[k], read.inPnts.m_count);
    }
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetPolygonCount(), 1);
    ExpectSamePolygon(mesh, out, 0, {"uv"});
    FreeObject(mesh);
}

TEST_F(C4dHostMesh, FailingHostAllocationsLeaveNoOrABareObject)
{
    BaseMaterial* red = AddMaterial("red", {1, 0, 0});
    PolygonObject* mesh = NewMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
    {
        Neighbor nb;
        nb.Init(4, mesh->GetPolygonR(), 1);
        BaseSelect hidden;
        hidden.Select(0);
        mesh->SetSelectedEdges(nb, hidden, EDGESELECTIONTYPE_HIDDEN);
    }
    AddUvw(mesh, "uv", 1, 0);
    AddTexture(mesh, red, "");
    {
        // Set after the input is complete, so the mesh, its hidden edge and its tags exist. The
        // build must still succeed and yield an object, just without UVW tags and hidden edges.
        m_host.failCommit = true;
        C4dElements read, built;
        PolygonObject* out = RoundTrip(mesh, read, built);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->GetTag(Tuvw), nullptr);
        EXPECT_EQ(out->EdgeSelection(EDGESELECTIONTYPE_HIDDEN).GetCount(), 0);
        m_host.failCommit = false;
    }
    {
        // RoundTrip's steps are spelled out here because the failure must be switched on between
        // BuildBegin and BuildEnd, and because RoundTrip would run CheckBuilt on an object that
        // doesn't exist.
        C4dElements read, built;
        read.AddMeshC4d(doc, mesh, mesh);
        built.CopyIn(read, true);
        built.BuildBegin(*wrap);
        m_host.failPolygonAlloc = true;
        // Having no object is not reported through the return value: BuildEnd gives true and
        // Built() gives null, so callers must look at the pointer.
        EXPECT_TRUE(built.BuildEnd());
        m_host.failPolygonAlloc = false;
        EXPECT_EQ(built.Built(), nullptr);
        // Writing materials after such a build must neither create an object nor add a material;
        // the count stays at the one made above.
        built.WriteMat(*wrap);
        EXPECT_EQ(built.Built(), nullptr);
        EXPECT_EQ(doc->MaterialCount(), 1);
    }
    // A null mesh and one without points or polygons must both be accepted and add nothing.
    C4dElements empty;
    empty.AddMeshC4d(doc, nullptr, nullptr);
    PolygonObject* none = PolygonObject::Alloc(0, 0);
    empty.AddMeshC4d(doc, none, none);
    EXPECT_EQ(empty.inPnts.m_count, 0);
    FreeObject(none);
    FreeObject(mesh);
}

// Seeded quad grids, triangle pairs and a long hidden strip read and built back: the built objects
// keep their hash while the read and the build are sped up.
TEST_F(C4dHostMesh, SeededBuildsKeepTheirHash)
{
    // One hash runs through all three builds, and the strip's jitter continues the seed left by
    // the triangle grid, so the order of the builds matters. It is stricter than
    // ExpectSamePolygon: a rotated polygon, renumbered points or the last bit of a coordinate
    // changes it. A mismatch doesn't say which build differs.
    EXPECT_EQ(host_mesh_hash::SeededBuildsHash(doc, *wrap), 0xb0bdb0417aecc5a8ull);
}

TEST_F(C4dHostMesh, MaterialsReadWriteAndCompare)
{
    BaseMaterial* plain = AddMaterial("plain", {0.5, 0.5, 0.5}, false);
    BaseMaterial* green = AddMaterial("green", {0, 1, 0});
    const C4dMaterial fromPlain(plain), fromGreen(green);
    EXPECT_EQ(fromPlain.colour, Vec3<double>(1, 1, 1)) << "white without a colour channel";
    EXPECT_EQ(fromGreen.colour, Vec3<double>(0, 1, 0));
    EXPECT_STREQ(fromGreen.Text(), "green");

    // By link, else by name, else a new one after the last with the colour (flags 8).
    C4dMaterial byLink(green);
    // The changed colour shows that the link alone decides which material is found.
    byLink.colour = Vec3<double>(0.25, 0, 0);
    EXPECT_EQ(byLink.WriteMtl(doc), green);
    // Made from a name and a colour, so it has no link; WriteMtl finds "plain" by name and then
    // keeps the link to it.
    C4dMaterial byName("plain", Vec3<double>(0, 0, 0));
    EXPECT_EQ(byName.WriteMtl(doc), plain);
    EXPECT_EQ(byName.Linked(), plain);
    C4dMaterial fresh("caf\xC3\xA9", Vec3<double>(0.25, 0.5, 0.75));
    BaseMaterial* made = fresh.WriteMtl(doc);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(doc->MaterialCount(), 3);
    EXPECT_EQ(green->GetNext(), made);
    EXPECT_EQ(made->GetName().ToUtf8(), "caf\xC3\xA9");
    EXPECT_EQ(made->lastSetFlags, 8);
    Vector v;
    ASSERT_TRUE(made->GetParameter(MATERIAL_COLOR_COLOR, v));
    EXPECT_EQ(v.y, 0.5);
    EXPECT_STREQ(C4dMaterial(made).Text(), "caf\xC3\xA9") << "names cross as UTF-8 both ways";

    // Equality: link, name (two empty names equal), exact colour.
    C4dMaterial a("", Vec3<double>(1, 1, 1)), b("", Vec3<double>(1, 1, 1));
    EXPECT_TRUE(a.IsEqual(b));
    // Doubles just below 1 are about 1.1e-16 apart, so this rounds to the nearest one below 1 and
    // not back to 1: the smallest difference an exact comparison must notice.
    b.colour.z = 1 - 1e-16;
    EXPECT_FALSE(a.IsEqual(b));
    C4dMaterial c("x", Vec3<double>(1, 1, 1));
    EXPECT_FALSE(a.IsEqual(c));
    // The clone carries the link as well, otherwise it would compare unequal, as unlinked does
    // below. The caller owns it and deletes it at the end.
    BMaterial* copy = fromGreen.Clone();
    EXPECT_TRUE(fromGreen.IsEqual(*copy));
    C4dMaterial unlinked("green", Vec3<double>(0, 1, 0));
    EXPECT_FALSE(fromGreen.IsEqual(unlinked)) << "another link";
    // Reset clears the name and the link but leaves the colour as it was.
    copy->Reset();
    EXPECT_STREQ(copy->Text(), "");
    EXPECT_EQ(static_cast<C4dMaterial*>(copy)->Linked(), nullptr);
    EXPECT_EQ(copy->colour, Vec3<double>(0, 1, 0));
    delete copy;
}
