/*
 * Checks how a library type, folder and name become one path under a root, and that the type
 * table, the factory and the shape classes agree with each other. Render drives the table of path
 * cases, where an empty result stands for a refusal. The second test walks the type numbers below
 * kLibTypeCount and compares each object the factory makes with its row in libDesc.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/library/OldLibFile.h"
#include "core/library/ParamPreset.h"
#include "core/library/Shape2D.h"
#include "core/library/Shape3D.h"
#include "testing/library/LibraryFixtures.h"

namespace {

// The path starts as "stale" so that a refusal has to clear it: the returned flag must agree with
// whether any text is left, and a refused case gives "".
std::string Render(e_LibType type, const char* root, const char* folder, const char* name)
{
    st_FileIdentifier id;
    id.type = type;
    id.folder.SetString(folder);
    id.name.SetString(name);
    Path<char> out("stale");
    const bool ok = id.RenderAbsPath(out, root);
    EXPECT_EQ(ok, !out.IsEmpty()) << folder << " " << name;
    return out.Text();
}

TEST(LibFile, RenderAbsPathJoinsAndRefusesEscapes)
{
    struct Case {
        e_LibType type;
        const char* root;
        const char* folder;
        const char* name;
        const char* want;
    };
    // The root is joined as given, so "lib/" yields a double slash, while slashes around folder
    // and name are absorbed and empty parts add no separator. Two dots are refused only as a whole
    // component: "x..y" and "..a" pass, "a/../.." and "a/.." do not.
    const Case cases[] = {
        {LIB_WINDOW, "lib/", "", "a.s3d", "lib//ShapeLibWindow/a.s3d"},
        {LIB_WINDOW, "lib", "Arched", "a.s3d", "lib/ShapeLibWindow/Arched/a.s3d"},
        {LIB_DOOR, "lib", "/Arched/", "/a.s3d", "lib/ShapeLibDoor/Arched/a.s3d"},
        {LIB_PRESET, "", "", "", "/ShingleRoof"},
        {LIB_1D, "r", "x..y", "..a", "r/ShapeLib1D/x..y/..a"},
        {LIB_WINDOW, "lib", "..", "a.s3d", ""},
        {LIB_WINDOW, "lib", "a/../..", "a.s3d", ""},
        {LIB_WINDOW, "lib", "", "../a.s3d", ""},
        {LIB_WINDOW, "lib", "", "a/..", ""},
        {LIB_WINDOW, "lib", "a\\b", "a.s3d", ""},
        {LIB_WINDOW, "lib", "C:x", "a.s3d", ""},
        {LIB_WINDOW, "lib", "", "c:a.s3d", ""},
        {LIB_NONE, "lib", "", "a.s3d", ""},
        {e_LibType(11), "lib", "", "a.s3d", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Render(c.type, c.root, c.folder, c.name), c.want) << c.folder << " " << c.name;
}

TEST(LibFile, TypeTableFactoryAndIdentity)
{
    EXPECT_STREQ(libDesc[LIB_FURNITURE].folder, "/ShapeLibFurniture");
    EXPECT_STREQ(libDesc[LIB_PRESET].ext, ".psr");
    EXPECT_EQ(LibDescOf(-1), nullptr);
    EXPECT_EQ(LibDescOf(11), nullptr);
    TestLibElements e;
    for (int t = 0; t < kLibTypeCount; ++t) {
        std::unique_ptr<OldLibFile> f(FactoryLibFile(e, e_LibType(t)));
        ASSERT_TRUE(f) << t;
        EXPECT_STREQ(f->Ext(), libDesc[t].ext);
        EXPECT_FALSE(f->m_loaded);
        EXPECT_EQ(f->m_state, 0);
        EXPECT_EQ(f->IsGeometry(), t != LIB_PRESET);
        const int kind = libDesc[t].kind;
        // The kind selects the class: 0, 1, 2 and 3 in the order of these checks. Each compares
        // both ways, so an object that also passes as a second class fails.
        EXPECT_EQ(kind == 0, dynamic_cast<Shape1D*>(f.get()) != nullptr);
        EXPECT_EQ(kind == 1, dynamic_cast<Shape2D*>(f.get()) != nullptr);
        EXPECT_EQ(kind == 2, dynamic_cast<Shape3D*>(f.get()) != nullptr);
        EXPECT_EQ(kind == 3, dynamic_cast<ShinglesPreset*>(f.get()) != nullptr);
        if (Shape* s = dynamic_cast<Shape*>(f.get())) {
            EXPECT_EQ(s->getShapeID(), kind);
            // Kind 2 has PolysMP and no CursM; the other shapes have it the other way round.
            EXPECT_EQ(s->PolysMP() != nullptr, kind == 2);
            EXPECT_EQ(s->CursM() != nullptr, kind != 2);
        }
    }
    EXPECT_EQ(FactoryLibFile(e, LIB_NONE), nullptr);

    Shape3D s(e, LIB_WINDOW);
    s.m_id.folder.SetString("Arched");
    s.m_id.name.SetString("a.s3d");
    ShpInst inst(CSys<double>::World(), Vec3<double>(1, 1, 1), nullptr, nullptr, LIB_WINDOW, "Arched", "a.s3d");
    EXPECT_TRUE(s.IsEqualPresetPath(inst));
    inst.type = LIB_DOOR;
    EXPECT_FALSE(s.IsEqualPresetPath(inst)) << "only the type differs";
    EXPECT_FALSE(s.IsDirty());
    // A new shape has state 0 and is not dirty; state 2 is enough to make it so.
    s.m_state = 2;
    EXPECT_TRUE(s.IsDirty());
}

}  // namespace
