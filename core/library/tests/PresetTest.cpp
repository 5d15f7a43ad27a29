/*
 * Checks how a shingle preset is saved, read, refused and edited. Presets are built in memory,
 * written below a temporary library root and compared byte for byte with reference text, or read
 * straight from strings through a BFile. The host's unit scale is global test state: it has to be
 * set before a preset is built, saved or loaded, and the fixture resets it around each test. The
 * last test needs no files and works on the preset's list of library files and its current index.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/foundation/BFile.h"
#include "core/library/ParamPreset.h"
#include "core/library/tests/LibraryFiles.h"
#include "testing/host/CommaLocale.h"
#include "testing/library/LibraryFixtures.h"

namespace {

const double kN3Values[ShinglesPreset::kValueCount] = {0.02, 0.5,  0.05, 0.1,  0.03, 0.04, 0.06,
                                                       0.07, 0.08, 0.09, 0.11, 0.12, 0.13, 0.14};

// The preset of kN3 with lengths in host units of `unit` meters.
void BuildN3(ShinglesPreset& p, double unit, e_LibType entryType)
{
    // The entry goes in before SetListIndex(0), so that the index names an existing entry.
    ASSERT_TRUE(p.m_toolList.Move(new PFile("Arched", "tile.s3d", entryType), 1));
    p.SetListIndex(0);
    p.m_flags = ShinglesPreset::Scaling | ShinglesPreset::OverlayYFix;
    // DriftX is no length and stays as it is; the other values are divided by the unit. With unit
    // 0.01 the 0.02 m of OverlayX becomes 2 host units, and saving must turn it back into 0.02.
    for (int k = 0; k < ShinglesPreset::kValueCount; ++k)
        p.m_values[k] = k == ShinglesPreset::DriftX ? kN3Values[k] : kN3Values[k] / unit;
}

// Reads from memory, so a test can feed damaged text without writing a file. False means that
// either the bytes were not taken or the preset refused them.
bool ReadText(ShinglesPreset& p, const std::string& text)
{
    BFile f;
    return f.SetBytes(text.data(), text.size()) && p.ReadFile(f);
}

WFILE Record(const char* path)
{
    // The record starts zeroed and at most size - 1 characters are copied, so the path stays
    // terminated even when it is cut.
    WFILE w{};
    std::strncpy(w.fullPath, path, sizeof(w.fullPath) - 1);
    return w;
}

// The test host is shared between tests; resetting it before and after keeps a changed unit scale
// from reaching the next test.
class PresetTest : public ::testing::Test {
protected:
    void SetUp() override { TheTestSysIO().Reset(); }
    void TearDown() override { TheTestSysIO().Reset(); }
    LibRoot root;
};

TEST_F(PresetTest, TheReferencePresetRoundTripsByteForByte)
{
    // An ASSERT in this lambda leaves the lambda only, so the later calls with other units still
    // run.
    auto check = [&](double unit) {
        TheTestSysIO().unitScale = unit;
        ShinglesPreset p;
        BuildN3(p, unit, LIB_SHINGLE);
        const std::string path = root.PathOf(LIB_PRESET, "", "n3.psr");
        ASSERT_TRUE(p.SaveFile(path.c_str()));
        EXPECT_EQ(ReadTestFile(path), libfiles::kN3) << "unit " << unit;
        ShinglesPreset r;
        ASSERT_TRUE(r.LoadFile(root.Root().c_str(), "", "n3.psr"));
        EXPECT_TRUE(r.m_loaded);
        ASSERT_EQ(r.m_toolList.Count(), 1);
        EXPECT_STREQ(r.m_toolList[0]->folder.Text(), "Arched");
        EXPECT_EQ(r.ListIndex(), 0);
        EXPECT_EQ(r.m_flags, 3);
        EXPECT_EQ(r.m_values[ShinglesPreset::DriftX], 0.5);
        EXPECT_NEAR(r.m_values[ShinglesPreset::OverlayX], 0.02 / unit, 1e-12);
        const std::string again = root.PathOf(LIB_PRESET, "", "again.psr");
        // Saving what was loaded must give the same bytes again, which shows that reading loses
        // nothing the file holds.
        ASSERT_TRUE(r.SaveFile(again.c_str()));
        EXPECT_EQ(ReadTestFile(again), libfiles::kN3);
    };
    check(1.0);
    check(0.01);
    // From here to the end of the test the decimal sign is a comma; the file text must keep its
    // dots both ways.
    CommaLocale comma;
    ASSERT_TRUE(comma.Active()) << comma.Reason();
    check(0.01);
}

TEST_F(PresetTest, EntryTypesVersionsAndHostileFiles)
{
    // An entry saved with type 3 reads back as a shingle.
    ShinglesPreset p;
    BuildN3(p, 1.0, LIB_WINDOW);
    const std::string path = root.PathOf(LIB_PRESET, "", "t.psr");
    ASSERT_TRUE(p.SaveFile(path.c_str()));
    ShinglesPreset r;
    ASSERT_TRUE(r.LoadFile(root.Root().c_str(), "", "t.psr"));
    EXPECT_EQ(r.m_toolList[0]->type, LIB_SHINGLE);

    // Any stored type, out of range too, reads as a shingle.
    for (const char* type : {"3", "-12", "2147483647"}) {
        std::vector<std::string> l = libfiles::Lines(libfiles::kN3);
        // Guards the line number used below: if the reference text changes its layout, this stops
        // before a wrong line is overwritten.
        ASSERT_EQ(l[4], "7");
        l[4] = type;
        ShinglesPreset q;
        ASSERT_TRUE(ReadText(q, libfiles::Join(l))) << type;
        EXPECT_EQ(q.m_toolList[0]->type, LIB_SHINGLE) << type;
    }

    ShinglesPreset v1;
    ASSERT_TRUE(ReadText(v1, libfiles::kP1));
    ASSERT_EQ(v1.m_toolList.Count(), 2);
    EXPECT_EQ(v1.m_toolList[0]->type, LIB_SHINGLE);
    EXPECT_EQ(v1.m_toolList[1]->type, LIB_SHINGLE);
    EXPECT_STREQ(v1.m_toolList[1]->name.Text(), "y.s3d");
    EXPECT_EQ(v1.m_flags, 0);
    EXPECT_EQ(v1.m_values[ShinglesPreset::DriftX], 0.5);

    // Versions other than 1 and 2 are refused, not taken for an empty preset.
    for (const char* head : {"version 3\n", "version 0\n", "version 5\n", "version -1\n", "version\n", ""}) {
        ShinglesPreset q;
        EXPECT_FALSE(ReadText(q, head)) << head;
        EXPECT_FALSE(q.m_loaded);
    }
    using libfiles::Join;
    using libfiles::Lines;
    const std::vector<std::string> lines = Lines(libfiles::kN3);
    struct Case {
        int line;
        std::string text;
    };
    // Each case spoils one line of an otherwise good file. The folder line holds a length and then
    // the text, so "60 Arched" promises more characters than follow and "-1 Arched" has a negative
    // length.
    const Case cases[] = {
        {1, "-1"},  {1, "2147483647"}, {1, "9"},  {2, "60 Arched"}, {2, "-1 Arched"}, {3, "8"},      {4, "x"},
        {5, "nan"}, {6, "0.5"},        {7, "3x"}, {8, "inf"},       {9, "1e999"},     {21, "0x1p3"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> l = lines;
        l[c.line] = c.text;
        ShinglesPreset q;
        EXPECT_FALSE(ReadText(q, Join(l))) << c.line << ": " << c.text;
        EXPECT_FALSE(q.m_loaded);
    }
    // A folder of more than 259 characters ends the list.
    std::vector<std::string> l = lines;
    l[2] = "260 " + std::string(260, 'f');
    ShinglesPreset q;
    EXPECT_FALSE(ReadText(q, Join(l)));
    const std::string& full = libfiles::kN3;
    // The bound is the line break before the last line, so even the longest cut lacks the last
    // line completely.
    for (std::size_t n = 0; n <= full.rfind('\n', full.size() - 2); ++n) {
        ShinglesPreset cut;
        EXPECT_FALSE(ReadText(cut, full.substr(0, n))) << n;
    }
}

TEST_F(PresetTest, ListFileOperations)
{
    ShinglesPreset p;
    const WFILE w = Record("/lib/ShapeLibShingle/Arched/tile.s3d");
    // The last two parts of the path become folder and name. With true as the last argument a file
    // already listed is refused, with false it is added again; a successful add makes the new
    // entry the current one.
    EXPECT_TRUE(p._AddListFile_unsafe(w, LIB_SHINGLE, true));
    EXPECT_FALSE(p._AddListFile_unsafe(w, LIB_SHINGLE, true));
    ASSERT_EQ(p.m_toolList.Count(), 1);
    EXPECT_EQ(p.ListIndex(), 0);
    EXPECT_STREQ(p.m_toolList[0]->folder.Text(), "Arched");
    EXPECT_STREQ(p.m_toolList[0]->name.Text(), "tile.s3d");
    EXPECT_FALSE(p._AddListFile_unsafe(Record("Arched/tile.s3d"), LIB_SHINGLE, false)) << "two components";
    EXPECT_TRUE(p._AddListFile_unsafe(w, LIB_SHINGLE, false));
    EXPECT_EQ(p.ListIndex(), 1);

    // Replaces the current entry, here number 1, and leaves entry 0 alone.
    EXPECT_TRUE(p._ReplaceListFile_unsafe(Record("/lib/x/Flat/f.s3d"), LIB_SHINGLE, true));
    EXPECT_STREQ(p.m_toolList[1]->folder.Text(), "Flat");
    EXPECT_FALSE(p._ReplaceListFile_unsafe(Record("/lib/x/Flat/f.s3d"), LIB_SHINGLE, true)) << "listed already";
    // With index -1 there is no current entry to replace, so the call fails even though duplicates
    // are allowed.
    p.SetListIndex(-1);
    EXPECT_FALSE(p._ReplaceListFile_unsafe(Record("/lib/x/New/n.s3d"), LIB_SHINGLE, false));
    EXPECT_STREQ(p.m_toolList[0]->folder.Text(), "Arched") << "nothing changed";

    Container<DynamicString<char>> parts;
    // The parts are "", "a", "", "b": a leading or doubled slash gives an empty part, a trailing
    // one gives none.
    ParamPreset::DecomposePath(parts, "/a//b/");
    ASSERT_EQ(parts.Count(), 4);
    EXPECT_STREQ(parts[0]->Text(), "");
    EXPECT_STREQ(parts[2]->Text(), "");
    EXPECT_STREQ(parts[3]->Text(), "b");

    ShinglesPreset c;
    c.Copy(&p);
    EXPECT_EQ(c.m_toolList.Count(), 2);
    // The copy counts as loaded although p was filled by list calls and not from a file.
    EXPECT_TRUE(c.m_loaded);
    EXPECT_TRUE(*c.m_toolList[1] == *p.m_toolList[1]);
    PFile other("Flat", "f.s3d", LIB_WINDOW);
    EXPECT_FALSE(other == *p.m_toolList[1]) << "only the type differs";
    c.Reset();
    EXPECT_EQ(c.m_toolList.Count(), 0);
    EXPECT_EQ(c.ListIndex(), -1);
}

}  // namespace
