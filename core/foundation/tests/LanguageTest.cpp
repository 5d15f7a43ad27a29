#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "testing/host/TestSysIO.h"

namespace {

// First uses from static initialisation: the objects made here are the ones every later call
// returns. (Loading reads lang.cfg only; nothing is created under the real HOME.)
SysIO* const g_earlySys = sys.ObjDefer();
const char* const g_earlyText = LWMakeStringVer("Early text");

TEST(StaticInitTest, SysComesWithTheHostAndTextsWorkBeforeIt)
{
    // sys is there from the host's start-up on, not in static initialisers; the language
    // table's strings work from them all the same.
    EXPECT_EQ(g_earlySys, nullptr);
    EXPECT_NE(sys.ObjDefer(), nullptr);
    EXPECT_STREQ(g_earlyText, "Early text 5.51");
    EXPECT_EQ(LWMakeStringVer("Early text"), g_earlyText);
}

std::string Le32(std::uint32_t v)
{
    std::string s;
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
    return s;
}

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(home.Dir().empty());
        TheTestSysIO().Reset();
        TestClearGlobals();
        cfg = home / "Library/Preferences/Ostrafen/LightWave/ver5.5/lang.cfg";
    }
    void TearDown() override { TestClearGlobals(); }
    void WriteCfg(std::uint32_t word, std::uint32_t locale)
    {
        ASSERT_TRUE(SysIO::MakeDir((home / "Library/Preferences/Ostrafen/LightWave/ver5.5").c_str()));
        ASSERT_TRUE(WriteTestFile(cfg, Le32(word) + Le32(locale)));
    }
    TempHome home;
    std::string cfg;
};

TEST_F(LanguageTest, BuiltInTable)
{
    ASSERT_EQ(generated_language_table_rows, 106);
    const char* header[] = {"_English_", "Japanese",          "German", "French", "Italian", "Korean", "Russian",
                            "Swedish",   "Simplified chinese"};
    for (int c = 0; c < kLanguageColumns; ++c) EXPECT_STREQ(generated_language_table[0][c], header[c]);
    for (int r = 2; r < generated_language_table_rows; ++r)  // ordered without regard to case
        EXPECT_LT(strcasecmp(generated_language_table[r - 1][0], generated_language_table[r][0]), 0);
    const std::pair<int, int> locales[] = {{1041, 1}, {1031, 2}, {1040, 4}, {1042, 5}, {1049, 6}, {1053, 7},
                                           {1033, 0}, {2057, 0}, {1036, 0}, {2052, 0}, {0, 0}};
    for (auto [locale, column] : locales) EXPECT_EQ(LanguageTable::LocaleColumn(locale), column) << locale;
    EXPECT_TRUE(LanguageTable::CanTranslate(0xF00000));
    EXPECT_TRUE(LanguageTable::CanTranslate(0x7FF12345));
    EXPECT_FALSE(LanguageTable::CanTranslate(0xE00000));
}

TEST_F(LanguageTest, FirstRunWithoutLangCfg)
{
    LanguageTable t;
    const char* wall = "Wall";
    EXPECT_EQ(t.LWMakeString(wall), wall);
    const char* ver = t.LWMakeStringVer(wall);
    EXPECT_STREQ(ver, "Wall 5.51");
    EXPECT_EQ(t.LWMakeStringVer("Wall"), ver);  // shared
    EXPECT_EQ(t.LWMakeStringOld(wall), wall);
    EXPECT_EQ(t.ProductWord(), 0);
    EXPECT_EQ(t.Locale(), 1033);
    EXPECT_EQ(t.Column(), 0);
    EXPECT_FALSE(SysIO::IsFile(cfg.c_str()));  // loading creates nothing
}

TEST_F(LanguageTest, GermanHostThatTranslates)
{
    WriteCfg(0xF00000, 1031);
    LanguageTable t;
    EXPECT_STREQ(t.LWMakeStringOld("1D shapes"), "1D-Formen");
    EXPECT_STREQ(t.LWMakeStringOld("Vertical"), "Vertikal");
    EXPECT_STREQ(t.LWMakeStringVer("1D shapes"), "1D-Formen 5.51");
    EXPECT_STREQ(t.LWMakeStringOld("_English_"), "German");
    const char* lower = "1d shapes";
    EXPECT_EQ(t.LWMakeStringOld(lower), lower);  // case-sensitive
    const char* unknown = "Wall";
    EXPECT_EQ(t.LWMakeStringOld(unknown), unknown);
    EXPECT_STREQ(t.LWMakeStringVer(unknown), "Wall 5.51");

    const char* req = t.LWMakeString("Wall");
    const char want[] = "\x04(k:\"Wall\" c:\"Ostrafen\")";
    ASSERT_EQ(std::strlen(req), sizeof want - 1);
    EXPECT_EQ(std::memcmp(req, want, sizeof want), 0);
    EXPECT_EQ(static_cast<unsigned char>(req[0]), 0x04);
    // Equal requests share one text, so repeated calls do not grow the table.
    int made = t.MadeCount();
    EXPECT_EQ(t.LWMakeString("Wall"), req);
    EXPECT_EQ(t.MadeCount(), made);
    EXPECT_NE(t.LWMakeString("Roof"), req);
    EXPECT_EQ(t.MadeCount(), made + 1);
}

TEST_F(LanguageTest, LocaleAndProductWordRules)
{
    {
        WriteCfg(0xF00000, 1049);  // Russian: empty column
        LanguageTable t;
        const char* text = "1D shapes";
        EXPECT_EQ(t.LWMakeStringOld(text), text);
        EXPECT_STREQ(t.LWMakeStringOld("_English_"), "Russian");
        EXPECT_STREQ(t.LWMakeStringOld("ZY"), "ZY");
    }
    {
        WriteCfg(0xF00000, 1040);
        LanguageTable t;
        EXPECT_STREQ(t.LWMakeStringOld("Placement"), "Posizione");
    }
    {
        WriteCfg(9, 1031);  // a word of 9 or less forces English
        LanguageTable t;
        const char* text = "1D shapes";
        EXPECT_EQ(t.LWMakeStringOld(text), text);
        EXPECT_EQ(t.Locale(), 1033);
        EXPECT_STREQ(t.LWMakeStringVer(text), "1D shapes 5.51");
    }
    {
        WriteCfg(0xE00010, 1031);  // no translation bits: English, no requests
        LanguageTable t;
        const char* text = "1D shapes";
        EXPECT_EQ(t.LWMakeString(text), text);
        EXPECT_EQ(t.LWMakeStringOld(text), text);
        EXPECT_EQ(t.Locale(), 1031);
    }
    {
        // A short file leaves what it did not reach: here the locale's upper two bytes.
        ASSERT_TRUE(WriteTestFile(cfg, Le32(0xF00000) + std::string("\x07\x04", 2)));
        LanguageTable t;
        t.LWMakeStringOld("x");
        EXPECT_EQ(t.ProductWord(), 0xF00000);
        EXPECT_EQ(t.Locale(), 0x0407);  // 1031
        EXPECT_STREQ(t.LWMakeStringOld("1D shapes"), "1D-Formen");
    }
}

TEST_F(LanguageTest, SaveLangOptionsWritesEightBytes)
{
    LanguageTable t;
    TestSetGlobals(0x01F23456, 1041);
    t.SaveLangOptions();
    EXPECT_EQ(ReadTestFile(cfg), Le32(0x01F23456) + Le32(1041));
    EXPECT_EQ(ReadTestFile(cfg).size(), 8u);

    TestSetGlobals(5, 1031);  // an old host: English is stored
    t.SaveLangOptions();
    EXPECT_EQ(ReadTestFile(cfg), Le32(5) + Le32(1033));

    TestClearGlobals();  // not asked: the values held are saved
    LanguageTable u;
    u.SaveLangOptions();
    EXPECT_EQ(ReadTestFile(cfg), Le32(0) + Le32(1033));

    // The saved choice takes effect in the next table, as at the next load of the module.
    TestSetGlobals(0xF00000, 1031);
    u.SaveLangOptions();
    LanguageTable next;
    EXPECT_STREQ(next.LWMakeStringOld("1D shapes"), "1D-Formen");
}

TEST_F(LanguageTest, ProcessWideTable)
{
    LanguageTable* t = global_language_table.ObjDefer();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(global_language_table.ObjDefer(), t);
    const char* v = LWMakeStringVer("Process wide");
    EXPECT_STREQ(v, "Process wide 5.51");
    EXPECT_EQ(LWMakeStringVer("Process wide"), v);
}

// A host look-up in the manner of Cinema 4D's string resources: known keys give their texts,
// an item loaded empty gives "", and an unknown key comes back as it is.
const char* ResourceLookup(const char* key)
{
    if (std::strcmp(key, "3pnt") == 0) return "3 Pkt";
    if (std::strcmp(key, "tan") == 0) return "";
    return key;
}

const char* NullLookup(const char*) { return nullptr; }

TEST_F(LanguageTest, LabelsThroughTheHostLookupOrTheTable)
{
    // Without a hook the label is the table's text, for a host that does not translate the key.
    ASSERT_EQ(SetLabelLookupHook(nullptr), nullptr);
    EXPECT_STREQ(LabelString("3pnt"), "3pnt");
    EXPECT_EQ(LabelString("angle"), LWMakeString("angle"));

    EXPECT_EQ(SetLabelLookupHook(&ResourceLookup), nullptr);
    EXPECT_STREQ(LabelString("3pnt"), "3 Pkt");
    EXPECT_STREQ(LabelString("tan"), "");
    EXPECT_STREQ(LabelString("angle"), "angle");
    // A hook that answers nothing gives the key.
    EXPECT_EQ(SetLabelLookupHook(&NullLookup), &ResourceLookup);
    EXPECT_STREQ(LabelString("3pnt"), "3pnt");
    EXPECT_EQ(SetLabelLookupHook(nullptr), &NullLookup);
    EXPECT_STREQ(LabelString("3pnt"), "3pnt");
}

}  // namespace

// The host's string resources: row r is resource 1000 + r, loaded once; a key without a row is
// answered with the very pointer given.
TEST(LanguageResources, GetUTF8LoadsEachRowsResourceOnce)
{
    static std::vector<int> s_asked;
    s_asked.clear();
    LanguageTable table;
    const char* key = "Vertical";
    const int row = table.FindRow(key);
    ASSERT_EQ(row, 102);
    EXPECT_EQ(table.FindRow("No such key"), -1);
    EXPECT_EQ(table.FindRow(nullptr), -1);

    // No loader: the key itself, and the row stays unloaded.
    EXPECT_EQ(table.GetUTF8(key), key);
    const StringResourceFn loader = [](int id, LanguageTableItemWrapper& item) {
        s_asked.push_back(id);
        return item.SetBuffer("Verticale!", 9);
    };
    ASSERT_EQ(SetStringResourceHook(loader), nullptr);
    const char* unknown = "Not a key of the table";
    EXPECT_EQ(table.GetUTF8(unknown), unknown);
    EXPECT_EQ(table.GetUTF8(nullptr), nullptr);
    EXPECT_STREQ(table.GetUTF8(key), "Verticale");
    EXPECT_STREQ(table.GetUTF8("Vertical"), "Verticale");  // the same row, not reloaded
    EXPECT_EQ(s_asked, std::vector<int>{1000 + row});

    // A loader that keeps an empty text: the empty text, loaded once too.
    const StringResourceFn empty = [](int id, LanguageTableItemWrapper& item) {
        s_asked.push_back(id);
        return item.SetBuffer(nullptr, 0);
    };
    EXPECT_EQ(SetStringResourceHook(empty), loader);
    EXPECT_STREQ(table.GetUTF8("ZY"), "");
    EXPECT_STREQ(table.GetUTF8("ZY"), "");
    EXPECT_EQ(s_asked, (std::vector<int>{1000 + row, 1000 + table.FindRow("ZY")}));
    EXPECT_EQ(SetStringResourceHook(nullptr), empty);
}
