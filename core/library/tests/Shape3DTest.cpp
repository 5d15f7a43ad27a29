/*
 * Checks how Shape3D reads and writes .s3d texts, including older versions, damaged files and
 * paths that leave the library. BuildN1 makes in code the shape that the text kN1 describes, so
 * saving can be compared byte for byte and loading field by field. ReadText reads from memory,
 * while the tests of saving and of paths work on files below the fixture's root. Materials live in
 * a TestLibElements table outside the shape, so the choice between a filled and a fresh table
 * decides which indexes a test expects. The host unit is global state in TheTestSysIO, which the
 * fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <memory>
#include <string>

#include "core/foundation/BFile.h"
#include "core/library/Shape3D.h"
#include "core/library/tests/LibraryFiles.h"
#include "testing/host/CommaLocale.h"
#include "testing/library/LibraryFixtures.h"

namespace {

using V3 = Vec3<double>;

DynamicArray<int> Ints(std::initializer_list<int> v)
{
    DynamicArray<int> a;
    for (int i : v) a.Add(i, int(v.size()));
    return a;
}

// The shape of kN1, built in code with sizes in host units of `unit` meters.
void BuildN1(Shape3D& s, double unit)
{
    // A failed ASSERT in here returns from BuildN1 only, so the caller goes on with a half-built
    // shape.
    s.m_kind = 2;
    s.m_variant = -1;
    // Only the size depends on the host unit: with a unit of 0.01 the 2 m become 200. The points
    // below keep the same numbers in either unit.
    s.m_size = V3(2, 1, 0.5) * (1 / unit);
    s.m_patternStart = 0.25;
    s.m_patternEnd = 0.75;
    // The outline repeats its first point at the end and so has five entries, against the four
    // points of the mesh.
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(0, 0, 0)}) s.m_outline.Add(p, 5);
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}) s.m_mesh.pnts.AddPoint(p, 4);
    ASSERT_TRUE(s.m_mesh.AddPol(Ints({0, 1, 2, 3}), 1));
    // Index 2 is "C" in the table of AddABC. As the only material in use it is the only one
    // written, and it comes back as 0 in an empty table.
    s.m_mesh.pols[0]->matI = 2;
    s.m_mesh.pols[0]->polGroup = 7;
    CSys<double> cs = CSys<double>::World();
    cs.origin = V3(0.1, 0.2, 0);
    // The space in "a b.s3d" is deliberate: the file puts the length in front ("7 a b.s3d"), so a
    // space must not end the name.
    ASSERT_TRUE(
        s.m_mesh.insts.Move(new ShpInst(cs, V3(0.5, 0.5, 0.1), nullptr, nullptr, LIB_WINDOW, "Arched", "a b.s3d"), 1));
    const int j = s.m_mesh.uvMaps.AddEmptyMap("1", 1);
    ASSERT_EQ(j, 0);
    PolysUVMap& map = *s.m_mesh.uvMaps[0];
    for (const Vec2<double>& uv : {Vec2<double>(0, 0), Vec2<double>(1, 0), Vec2<double>(1, 1), Vec2<double>(0, 1)})
        map.AddUV(uv);
    // Corner k of polygon 0 takes UV k. With all corners of the only polygon mapped, the map is
    // complete; a partial one would be left out on saving.
    for (int k = 0; k < 4; ++k) map.polUV.Insert(0, k, k);
    s.m_intervals[0].Add(Range<double>{0, 0.1}, 1);
    s.m_pivots.Add(V3(0.5, 0.5, 0), 1);
}

void AddABC(TestLibElements& e)
{
    e.AddMat("A", V3(0.1, 0.1, 0.1));
    e.AddMat("B", V3(0.2, 0.2, 0.2));
    e.AddMat("C", V3(1, 0.5, 0.25));
}

bool ReadText(Shape3D& s, const std::string& text)
{
    // The length is passed along with the pointer, so a NUL inside the text reaches the reader and
    // does not shorten the input.
    BFile f;
    return f.SetBytes(text.data(), text.size()) && s.ReadFile(f);
}

class Shape3DTest : public ::testing::Test {
protected:
    // Tests change unitScale on the shared object; without the reset a unit of 1 cm would leak
    // into the next test.
    void SetUp() override { TheTestSysIO().Reset(); }
    void TearDown() override { TheTestSysIO().Reset(); }
    LibRoot root;
};

// Written byte for byte, read back onto an empty material table ("C" becomes 0) and written again
// identical; the same bytes under a comma-decimal locale and with a host unit of 1 cm.
TEST_F(Shape3DTest, TheReferenceFileRoundTripsByteForByte)
{
    auto check = [&](double unit) {
        // Set before the save, which has to turn 200 host units back into 2 m to match the
        // reference text.
        TheTestSysIO().unitScale = unit;
        TestLibElements e;
        AddABC(e);
        Shape3D s(e, LIB_3D);
        BuildN1(s, unit);
        const std::string path = root.PathOf(LIB_3D, "", "n1.s3d");
        ASSERT_TRUE(s.SaveFile(path.c_str()));
        EXPECT_EQ(ReadTestFile(path), libfiles::kN1) << "unit " << unit;

        // An empty table shows what the file itself brings: one material, numbered from 0, though
        // it was index 2 of three when saved.
        TestLibElements fresh;
        Shape3D r(fresh, LIB_3D);
        ASSERT_TRUE(r.LoadFile(root.Root().c_str(), "", "n1.s3d"));
        EXPECT_TRUE(r.m_loaded);
        EXPECT_EQ(r.m_state, 1);
        ASSERT_EQ(fresh.mats.Count(), 1);
        EXPECT_STREQ(fresh.mats[0]->Text(), "C");
        EXPECT_EQ(r.m_mesh.pols[0]->matI, 0);
        EXPECT_EQ(r.m_mesh.pols[0]->polGroup, 7);
        EXPECT_NEAR(r.m_size.x, 2 / unit, 1e-9);
        ASSERT_EQ(r.m_mesh.insts.Count(), 1);
        EXPECT_EQ(r.m_mesh.insts[0]->type, LIB_WINDOW);
        EXPECT_STREQ(r.m_mesh.insts[0]->name.Text(), "a b.s3d");
        EXPECT_TRUE(r.IsPresetValid());
        // Saving what was read catches a field that loads wrongly but is not checked above,
        // provided it shows in the text.
        const std::string again = root.PathOf(LIB_3D, "", "again.s3d");
        ASSERT_TRUE(r.SaveFile(again.c_str()));
        EXPECT_EQ(ReadTestFile(again), libfiles::kN1);
    };
    check(1.0);
    check(0.01);
    // Stays in force until the test ends, so the last round runs under it. Where no such locale
    // can be set the test fails with the reason, as passing would claim a check that never ran.
    CommaLocale comma;
    ASSERT_TRUE(comma.Active()) << comma.Reason();
    check(0.01);
}

TEST_F(Shape3DTest, VersionGates)
{
    // One table serves all the blocks, so materials from earlier reads are still in it later on.
    TestLibElements e;
    e.AddMat("M", V3(0.9, 0.9, 0.9));
    {
        Shape3D s(e, LIB_3D);
        ASSERT_TRUE(ReadText(s, libfiles::kV3));
        EXPECT_EQ(s.m_kind, 0);
        EXPECT_EQ(s.m_variant, 4);
        // Compared exactly: the reader must arrive at the same double as the compiler does for
        // 0.1.
        EXPECT_EQ(s.m_patternStart, 0.1);
        EXPECT_EQ(s.m_patternEnd, 0.9);
        EXPECT_EQ(s.m_size, V3(1, 2, 3));
        ASSERT_EQ(s.m_mesh.pols.Count(), 1);
        EXPECT_EQ(s.m_mesh.pols[0]->matI, 0) << "the table's M, its colour kept";
        EXPECT_EQ(e.mats[0]->colour, V3(0.9, 0.9, 0.9));
        EXPECT_EQ(s.m_mesh.pols[0]->polGroup, -1) << "version 3 has no part";
        ASSERT_EQ(s.m_mesh.insts.Count(), 1);
        EXPECT_EQ(s.m_mesh.insts[0]->type, LIB_PRESET) << "-1 reads as 10";
    }
    {
        Shape3D w(e, LIB_WINDOW);
        ASSERT_TRUE(ReadText(w, libfiles::kV2Window));
        EXPECT_EQ(w.m_variant, -1);
        EXPECT_EQ(w.m_outline.Count(), 1);
        EXPECT_EQ(w.m_pivots.Count(), 0);
        Shape3D sh(e, LIB_SHINGLE);
        ASSERT_TRUE(ReadText(sh, libfiles::kV2Shingle));
        EXPECT_EQ(sh.m_variant, 5);
        ASSERT_EQ(sh.m_pivots.Count(), 1);
        EXPECT_EQ(sh.m_pivots.m_array[0], V3(0.5, 0.5, 0));
    }
    {
        Shape3D s(e, LIB_3D);
        ASSERT_TRUE(ReadText(s, libfiles::kV1));
        EXPECT_EQ(s.m_kind, 2);
        EXPECT_EQ(s.m_size, V3(1, 2, 3));
        ASSERT_EQ(s.m_mesh.pnts.Count(), 3);
        // Only the points change sign in z; the size read above keeps its positive 3.
        EXPECT_EQ(s.m_mesh.pnts.pos.m_array[1], V3(1, 0, -1)) << "z negated";
        EXPECT_EQ(s.m_mesh.pols[0]->sketchColor, 2);
        // Looked up by name through matI, because the table already holds "M" and the position of
        // "Wood" is not the point here.
        EXPECT_STREQ(e.mats[s.m_mesh.pols[0]->matI]->Text(), "Wood");
        ASSERT_EQ(s.m_outline.Count(), 2);
        EXPECT_EQ(s.m_outline.m_array[1], V3(0, 0, 0));
    }
}

// Only the used materials are written, in index order, renumbered; one outside the table is
// "Default" in grey.
TEST_F(Shape3DTest, MaterialsWrittenAreTheUsedOnes)
{
    TestLibElements e;
    // The table has indexes 0 to 7 and the red of mk is k / 10, so m5 shows as 0.500000 in the
    // text.
    for (int k = 0; k < 8; ++k) e.AddMat(("m" + std::to_string(k)).c_str(), V3(k / 10.0, 0, 0));
    Shape3D s(e, LIB_3D);
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)}) s.m_mesh.pnts.AddPoint(p, 3);
    // 5 comes before 2 to tell index order from order of use; -1 is no material and 9 lies past
    // the end of the table.
    for (int m : {5, 2, -1, 9}) {
        ASSERT_TRUE(s.m_mesh.AddPol(Ints({0, 1, 2}), 4));
        s.m_mesh.pols[s.m_mesh.pols.Count() - 1]->matI = m;
    }
    const std::string path = root.PathOf(LIB_3D, "", "mats.s3d");
    ASSERT_TRUE(s.SaveFile(path.c_str()));
    const std::string text = ReadTestFile(path);
    // Three materials are written: m2 as 0, m5 as 1 and "Default" as 2. The polygons with 5, 2, -1
    // and 9 therefore carry 1, 0, -1 and 2, each followed by a -1.
    EXPECT_NE(text.find("\n3\n2 m2\n0.200000 0.000000 0.000000\n2 m5\n0.500000 0.000000 0.000000\n7 Default\n"
                        "0.700000 0.700000 0.700000\n1\n-1\n0\n-1\n-1\n-1\n2\n-1\n"),
              std::string::npos)
        << text;
}

// A map over part of the mesh is left out, so the file stays readable with everything after it.
TEST_F(Shape3DTest, APartialUvMapIsLeftOutAndTheRestKept)
{
    TestLibElements e;
    Shape3D s(e, LIB_ELEMENT);
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0), V3(1, 1, 0)}) s.m_mesh.pnts.AddPoint(p, 4);
    ASSERT_TRUE(s.m_mesh.AddPol(Ints({0, 1, 2}), 2));
    ASSERT_TRUE(s.m_mesh.AddPol(Ints({1, 3, 2}), 2));
    ASSERT_EQ(s.m_mesh.uvMaps.AddEmptyMap("part", 2), 0);
    PolysUVMap& map = *s.m_mesh.uvMaps[0];
    // Maps the three corners of polygon 0 and none of polygon 1, which makes the map partial.
    for (int k = 0; k < 3; ++k) map.polUV.Insert(0, k, map.AddUV(Vec2<double>(k, 0)));
    // Intervals and pivots follow the maps in the file. If a partial map left stray lines behind,
    // these would be misread or the load would fail.
    s.m_intervals[2].Add(Range<double>{0.2, 0.4}, 1);
    s.m_pivots.Add(V3(0, 0, 0), 2);
    s.m_pivots.Add(V3(1, 0, 0), 2);
    const std::string path = root.PathOf(LIB_ELEMENT, "", "uv.s3d");
    ASSERT_TRUE(s.SaveFile(path.c_str()));
    Shape3D r(e, LIB_ELEMENT);
    ASSERT_TRUE(r.LoadFile(root.Root().c_str(), "", "uv.s3d"));
    EXPECT_EQ(r.m_mesh.uvMaps.Count(), 0);
    ASSERT_EQ(r.m_intervals[2].Count(), 1);
    EXPECT_EQ(r.m_intervals[2].m_array[0], (Range<double>{0.2, 0.4}));
    ASSERT_EQ(r.m_pivots.Count(), 2);
    EXPECT_EQ(r.m_pivots.m_array[1], V3(1, 0, 0));
}

TEST_F(Shape3DTest, PathsThatLeaveTheLibraryAndMissingFiles)
{
    TestLibElements e;
    Shape3D s(e, LIB_3D);
    ASSERT_TRUE(root.Put(LIB_3D, "", "ok.s3d", libfiles::kN1));
    for (const char* folder : {"..", "a/../..", "..\\x", "C:", "a\\b"}) {
        EXPECT_FALSE(s.LoadFile(root.Root().c_str(), folder, "ok.s3d")) << folder;
        // The folder asked for is kept in the id even when the load is refused.
        EXPECT_STREQ(s.m_id.folder.Text(), folder);
    }
    // Here the climb is in the file name and the folder is empty, so checking the folder alone
    // would not catch it.
    EXPECT_FALSE(s.LoadFile(root.Root().c_str(), "", "../ShapeLib3D/ok.s3d"));
    EXPECT_FALSE(s.LoadFile(root.Root().c_str(), "", "missing.s3d"));
    EXPECT_FALSE(s.m_loaded);
    // The same object loads after all the refusals, so a failed load does not spoil it for the
    // next one.
    EXPECT_TRUE(s.LoadFile(root.Root().c_str(), "", "ok.s3d"));
}

// Every hostile form fails with the shape reset and no material added.
TEST_F(Shape3DTest, HostileFilesFailCleanly)
{
    using libfiles::Join;
    using libfiles::Lines;
    const std::vector<std::string> lines = Lines(libfiles::kN1);
    // The cases below replace lines by index, counted from 0. These checks pin the indexes to what
    // they are meant to hit, such as 12 for the number of mesh points, so a changed reference text
    // stops the test here.
    ASSERT_EQ(lines[12], "4");
    ASSERT_EQ(lines[22], "3");
    ASSERT_EQ(lines[26], "7 a b.s3d");
    ASSERT_EQ(lines[36], "0");
    ASSERT_EQ(lines[48], "3");
    ASSERT_EQ(lines[27], "0.100000 0.200000 0.000000");
    ASSERT_EQ(lines[31], "0.500000 0.500000 0.100000");
    struct Case {
        int line;
        std::string text;
    };
    const Case cases[] = {
        {0, "shape library 3D version 0"},
        {0, "shape library 3D version 5"},
        {0, "shape library 3D version -1"},
        {12, "-1"},
        {12, "2147483647"},
        {12, "40"},
        {18, "2147483647"},
        {22, "4"},
        {22, "-2"},
        {36, "1"},
        {36, "-2"},
        {48, "4"},
        {48, "-1"},
        {48, "-2"},
        {13, "nan 0 0"},
        {13, "inf 0 0"},
        {13, "1e999 0 0"},
        {13, "0x1p3 0 0"},
        {3, "2.0 1.0 a"},
        {26, "70 a b.s3d"},
        {26, "-1 a b.s3d"},
        {25, "2 .."},
        {25, "3 a\\b"},
        {25, "2 C:"},
        {5, "2147483647"},
        {33, "-1"},
        {40, "5"},
        // Finite, but beyond what fitting and drawing can multiply: the size, an outline point, a
        // mesh point, an instance's origin and size.
        {3, "-1.79e308 1.0 0.5"},
        {6, "0 1e101 0"},
        {14, "1 0 -1e150"},
        {27, "1e300 0 0"},
        {31, "0.5 -1e200 0"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> l = lines;
        l[c.line] = c.text;
        TestLibElements e;
        Shape3D s(e, LIB_3D);
        EXPECT_FALSE(ReadText(s, Join(l))) << c.line << ": " << c.text;
        EXPECT_FALSE(s.m_loaded);
        EXPECT_EQ(s.m_mesh.pols.Count() + s.m_mesh.insts.Count() + s.m_mesh.pnts.Count(), 0) << c.text;
        // The table is shared between shapes, so a refused file must not leave its "C" behind.
        EXPECT_EQ(e.mats.Count(), 0) << c.text;
    }
    // A triangle on one point: its corners merge into one, which no reader takes back.
    {
        std::string text = libfiles::kV3;
        const std::string tri = "-1\n3\n0\n1\n2\n";
        // Without a match the replace below would get npos and throw.
        ASSERT_NE(text.find(tri), std::string::npos);
        text.replace(text.find(tri), tri.size(), "-1\n3\n0\n0\n0\n");
        TestLibElements e;
        Shape3D s(e, LIB_3D);
        EXPECT_FALSE(ReadText(s, text));
        EXPECT_EQ(s.m_mesh.pols.Count(), 0);
    }
    // A NUL inside a text.
    {
        std::string text = libfiles::kN1;
        // Turns the "c" of "Arched" into a NUL. The length in front still fits, so the character
        // itself is what must be refused.
        text[text.find("Arched") + 2] = '\0';
        TestLibElements e;
        Shape3D s(e, LIB_3D);
        EXPECT_FALSE(ReadText(s, text));
    }
    const std::string& full = libfiles::kN1;
    // Cut after every byte but inside the last number, whose every prefix from its first digit on
    // is a number too.
    const std::size_t lastNumber = full.rfind(' ') + 1;
    for (std::size_t n = 0; n <= lastNumber; ++n) {
        TestLibElements e;
        Shape3D s(e, LIB_3D);
        ASSERT_FALSE(ReadText(s, full.substr(0, n))) << n;
        EXPECT_EQ(s.m_mesh.pols.Count(), 0);
        EXPECT_EQ(e.mats.Count(), 0);
    }
    // Types out of range normalise.
    for (const char* t : {"-12", "2147483647"}) {
        std::vector<std::string> l = lines;
        l[24] = t;
        TestLibElements e;
        Shape3D s(e, LIB_3D);
        ASSERT_TRUE(ReadText(s, Join(l))) << t;
        EXPECT_EQ(s.m_mesh.insts[0]->type, NormalizeLibType(std::stoi(t)));
    }
}

// Reading never follows a nested instance, so a shape that nests itself loads as any other.
TEST_F(Shape3DTest, AShapeNamingItselfLoadsWithoutFollowingTheName)
{
    std::vector<std::string> l = libfiles::Lines(libfiles::kN1);
    ASSERT_EQ(l[24], "3");
    l[24] = "2";
    // A length of 0 followed by the space is an empty folder, the same one the file is loaded from
    // below.
    l[25] = "0 ";
    l[26] = "8 self.s3d";
    ASSERT_TRUE(root.Put(LIB_3D, "", "self.s3d", libfiles::Join(l)));
    TestLibElements e;
    Shape3D s(e, LIB_3D);
    ASSERT_TRUE(s.LoadFile(root.Root().c_str(), "", "self.s3d"));
    ASSERT_EQ(s.m_mesh.insts.Count(), 1);
    EXPECT_EQ(s.m_mesh.insts[0]->type, LIB_3D);
    EXPECT_TRUE(s.m_mesh.insts[0]->folder.IsEmpty());
    EXPECT_STREQ(s.m_mesh.insts[0]->name.Text(), "self.s3d");
    // Type, folder and name match the shape's own id, so the instance does name the shape that
    // holds it.
    EXPECT_TRUE(s.IsEqualPresetPath(*s.m_mesh.insts[0]));
}

TEST_F(Shape3DTest, ResetQueriesAndAFailedSaveKeepsTheOldFile)
{
    TestLibElements e;
    AddABC(e);
    Shape3D s(e, LIB_WINDOW);
    BuildN1(s, 1.0);
    int x = 5, y = 5;
    s.thumbXY(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 1);
    Shape3D furniture(e, LIB_FURNITURE);
    // 5 is a marker: a window gets 0 and 1, while for furniture x must still hold it afterwards.
    x = y = 5;
    furniture.thumbXY(x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(s.PolysMP(), &s.m_mesh);
    EXPECT_EQ(s.CursM(), nullptr);
    EXPECT_FALSE(s.isShapeVolume());
    EXPECT_TRUE(s.isShapeSingleObject());

    const std::string path = root.PathOf(LIB_WINDOW, "", "keep.s3d");
    ASSERT_TRUE(WriteTestFile(path, "old"));
    // An infinite size cannot be saved. The save must find that out without destroying the
    // existing file, whose content has to survive.
    s.m_size.x = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(s.SaveFile(path.c_str()));
    EXPECT_EQ(ReadTestFile(path), "old");

    // The reset returns the pattern end from 0.75 to 1 and empties the lists, but the variant must
    // come through with the value set here.
    s.m_variant = 1;
    s.Reset();
    EXPECT_EQ(s.m_mesh.pols.Count() + s.m_mesh.insts.Count() + s.m_outline.Count() + s.m_pivots.Count(), 0);
    EXPECT_EQ(s.m_patternEnd, 1.0);
    EXPECT_EQ(s.m_variant, 1) << "kept by a reset";
    EXPECT_FALSE(s.IsPresetValid());
}

}  // namespace
