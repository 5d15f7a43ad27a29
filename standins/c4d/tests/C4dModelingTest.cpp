// The stand-in's polygon tools: modelling with its commit and failure switches, UVW tags and
// texture-tag links, materials in documents, and the OBJ writer.
#include <gtest/gtest.h>

#include <cmath>

#include "standins/c4d/C4dHost.h"
#include "standins/c4d/C4dModeling.h"

// The body runs once with a working commit and once with a refused one, making the same calls both
// times, so a difference in the polygons can only come from the switch.
TEST(C4dModeling, CommitAppliesTheNgonsAndAFailingCommitChangesNothing)
{
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing" : "committing");
        C4dHost host;
        host.failCommit = fail;
        PolygonObject* op = PolygonObject::Alloc(4, 2);
        Modeling* m = Modeling::Alloc();
        ASSERT_TRUE(m->InitObject(op));
        // Point i gets x = i, so a later read shows which point was written. Index 4 is one past
        // the four points and is refused.
        for (Int32 i = 0; i < 4; ++i) EXPECT_TRUE(m->SetPoint(op, i, Vector{Float(i), 0, 0}));
        EXPECT_FALSE(m->SetPoint(op, 4, Vector{}));
        const Int32 quad[4] = {0, 1, 2, 3}, tri[3] = {2, 1, 0}, bad[3] = {0, 1, 4};
        // The answer is the polygon's index, 0 and then 1, or -1 when refused: once for corner 4,
        // which names no point, and once for a count of 2, too few for a face.
        EXPECT_EQ(m->CreateNgon(op, quad, 4, 0), 0);
        EXPECT_EQ(m->CreateNgon(op, tri, 3, 0), 1);
        EXPECT_EQ(m->CreateNgon(op, bad, 3, 0), -1);
        EXPECT_EQ(m->CreateNgon(op, quad, 2, 0), -1);
        EXPECT_EQ(m->Commit(), !fail);
        // Alloc already made two polygons and the ngons fill those, so the count is 2 in both runs
        // and only the corner indices tell them apart.
        ASSERT_EQ(op->GetPolygonCount(), 2);
        const CPolygon& t = op->GetPolygonR()[1];
        if (fail) EXPECT_EQ(t.a + t.b + t.c + t.d, 0);
        else EXPECT_TRUE(t.a == 2 && t.b == 1 && t.c == 0 && t.d == 0);
        // This holds in both runs: the positions set through SetPoint stay even when the commit
        // fails.
        EXPECT_EQ(op->GetPointR()[3].x, 3);
        Modeling::Free(m);
        BaseObject* o = op;
        BaseObject::Free(o);
        // Set last, because Alloc gives null from here on, even for sizes it would otherwise
        // accept.
        host.failPolygonAlloc = true;
        EXPECT_EQ(PolygonObject::Alloc(1, 1), nullptr);
    }
}

TEST(C4dModeling, UvwTagsAndTextureLinksSurviveACopy)
{
    C4dHost host;
    BaseTag* uvw = UVWTag::Alloc(2);
    ASSERT_EQ(uvw->GetDataCount(), 2);
    uvw->SetSlow(1, UVWStruct{{0.5, 0.25, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // Two entries mean indices 0 and 1. The write at 2 is dropped, and reading index 2 gives zeros
    // instead of the 9s.
    uvw->SetSlow(2, UVWStruct{{9, 9, 9}, {}, {}, {}});
    EXPECT_EQ(uvw->GetSlow(2).a.x, 0);
    EXPECT_EQ(UVWTag::Alloc(-1), nullptr);
    BaseTag* copy = uvw->GetClone(0);
    EXPECT_EQ(copy->GetSlow(1).a.y, 0.25);
    BaseTag::Free(copy);
    BaseTag::Free(uvw);

    BaseDocument* doc = GetActiveDocument();
    BaseMaterial* mat = Material::Alloc();
    doc->InsertMaterial(mat);
    BaseTag* tex = BaseTag::Alloc(Ttexture);
    tex->SetMaterial(mat);
    // The clone links to the same material, not to a duplicate of it.
    BaseTag* texCopy = tex->GetClone(0);
    EXPECT_EQ(texCopy->GetMaterial(), mat);
    BaseMaterial::Free(mat);
    EXPECT_EQ(texCopy->GetMaterial(), nullptr) << "a freed material is no longer reached";
    BaseTag::Free(tex);
    BaseTag::Free(texCopy);
}

TEST(C4dModeling, MaterialsKeepTheirOrderNamesAndColourChannel)
{
    C4dHost host;
    BaseDocument* doc = GetActiveDocument();
    Material* a = Material::Alloc();
    // Allocated with false, b has no colour channel, so both the channel lookup and the parameter
    // read fail on it below, while c has both.
    Material* b = Material::Alloc(false);
    Material* c = Material::Alloc();
    a->SetName(String("a")), b->SetName(String("b")), c->SetName(String("b"));
    doc->InsertMaterial(a);
    // The second argument is the material to insert after, which gives the order a, b, c.
    doc->InsertMaterial(b, a);
    doc->InsertMaterial(c, b);
    EXPECT_EQ(doc->GetFirstMaterial(), a);
    EXPECT_EQ(a->GetNext(), b);
    EXPECT_EQ(c->GetPred(), b);
    // Both b and c bear this name; the search gives the first in document order.
    EXPECT_EQ(doc->SearchMaterial(String("b")), b);
    EXPECT_EQ(doc->SearchMaterial(String("z")), nullptr);
    Vector v;
    EXPECT_FALSE(b->GetChannel(CHANNEL_COLOR));
    EXPECT_FALSE(b->GetParameter(MATERIAL_COLOR_COLOR, v));
    EXPECT_TRUE(c->SetParameter(MATERIAL_COLOR_COLOR, Vector{0.1, 0.2, 0.3}, DESCFLAGS_SET_DONTCHECKMINMAX));
    EXPECT_EQ(c->lastSetFlags, 8);
    ASSERT_TRUE(c->GetParameter(MATERIAL_COLOR_COLOR, v));
    EXPECT_EQ(v.z, 0.3);
    BaseLink* link = BaseLink::Alloc();
    link->SetLink(c);
    EXPECT_EQ(link->GetLink(doc, Mbase), c);
    BaseDocument* other = BaseDocument::Alloc();
    // The link is resolved within the document passed in: c belongs to doc, so asking with another
    // document gives null.
    EXPECT_EQ(link->GetLink(other, Mbase), nullptr);
    BaseDocument::Free(other);
    BaseLink::Free(link);
}

TEST(C4dModeling, ObjWriterListsPointsAndOneBasedFaces)
{
    C4dHost host;
    PolygonObject* op = PolygonObject::Alloc(4, 2);
    // The low bit of i gives x and the next bit y: points 0 to 3 are (0,0), (1,0), (0,1) and
    // (1,1). Going round the square therefore takes the order 0, 1, 3, 2.
    for (Int32 i = 0; i < 4; ++i) op->GetPointW()[i] = Vector{Float(i & 1), Float(i >> 1), -0.5};
    op->GetPolygonW()[0] = CPolygon{0, 1, 3, 2};
    // A fourth corner equal to the third marks a triangle, written with three indices, each raised
    // by one: 0, 1, 2 becomes "f 1 2 3".
    op->GetPolygonW()[1] = CPolygon{0, 1, 2, 2};
    EXPECT_EQ(WritePolygonObjectObj(*op), "v 0 0 -0.5\nv 1 0 -0.5\nv 0 1 -0.5\nv 1 1 -0.5\nf 1 2 4 3\nf 1 2 3\n");
    BaseObject* o = op;
    BaseObject::Free(o);
}

TEST(C4dModeling, ClosureAndVolumeOfPolygonObjects)
{
    C4dHost host;
    // A tetrahedron wound one way: closed, volume 1/6 (or -1/6 wound the other way).
    PolygonObject* tet = PolygonObject::Alloc(4, 4);
    tet->GetPointW()[1] = Vector{1, 0, 0};
    tet->GetPointW()[2] = Vector{0, 1, 0};
    tet->GetPointW()[3] = Vector{0, 0, 1};
    // Closed means each edge is run once in each direction. Edge 1-2, for example, goes 2 to 1 in
    // the first face and 1 to 2 in the last. Point 0 stays at the origin, where Alloc left it.
    const CPolygon faces[4] = {{0, 2, 1, 1}, {0, 1, 3, 3}, {0, 3, 2, 2}, {1, 2, 3, 3}};
    for (int i = 0; i < 4; ++i) tet->GetPolygonW()[i] = faces[i];
    double vol = 0;
    EXPECT_TRUE(PolygonObjectClosed(*tet, &vol));
    EXPECT_NEAR(std::fabs(vol), 1.0 / 6, 1e-12);
    // One face turned: its edges meet their neighbours the same way.
    tet->GetPolygonW()[3] = CPolygon{1, 3, 2, 2};
    // Each edge still has two faces, but 1 to 3 now runs the same way in the second face and the
    // last, so sharing edges alone is not enough.
    EXPECT_FALSE(PolygonObjectClosed(*tet, &vol));
    // An index outside the points, and no polygons.
    tet->GetPolygonW()[3] = CPolygon{1, 2, 9, 9};
    EXPECT_FALSE(PolygonObjectClosed(*tet, nullptr));
    PolygonObject* none = PolygonObject::Alloc(3, 0);
    // With no polygons there is no open edge either, yet the answer is false. The volume pointer
    // may be null.
    EXPECT_FALSE(PolygonObjectClosed(*none, nullptr));
    BaseObject* a = tet;
    BaseObject* b = none;
    BaseObject::Free(a);
    BaseObject::Free(b);
}
