#include "core/cell/args/Arguments.h"
#include "core/foundation/Aes.h"
#include "core/foundation/Base64.h"
#include "testing/host/TestSysIO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The list written back without a key: the quickest way to see which cells were made.
std::string Line(const Arguments& args)
{
    DynamicString<char> out;
    args.Export(out, nullptr);
    return out.Text();
}

std::string Parsed(const char* text, const char* key = nullptr)
{
    Arguments args(0, static_cast<const char**>(nullptr), nullptr);
    args.Ini(DynamicString<char>(text), key);
    return Line(args);
}

std::string ExportOf(const Arg& arg)
{
    DynamicString<char> out("old text");
    arg.Export(out);
    return out.Text();
}

const char* const kKey = "on";  // any non-null key switches the cipher on

std::string Enciphered(const char* plain)
{
    Arguments args(0, static_cast<const char**>(nullptr), nullptr);
    DynamicString<char> word;
    args.Encrypt(word, DynamicString<char>(plain), kKey);
    return word.Text();
}

}  // namespace

TEST(Arg, CommandLinesToCells)
{
    struct Case {
        const char* line;
        const char* cells;
    };
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"x \"-debug\" y \"-drop\"", "-debug -drop"},
        {"-drop -debug -cell_list", "-drop -debug -cell_list"},
        {"-debug -debug", "-debug -debug"},
        {"-DEBUG -Drop -cell_list", "-cell_list"},
        {"prog -window_pos 5", ""},
        {"-window_pos abc 5", "-window_pos 0 5"},
        {"-window_pos 10 -20 -debug", "-window_pos 10 -20 -debug"},
        {"-window_pos -debug 3 4", "-window_pos 0 3"},  // numbers are not checked: a non-number is 0
        {"-admin_service abc", ""},
        {"-admin_service abc -debug", "-admin_service abc 0"},
        {"-admin_service big_20dog 1234", "-admin_service big_20dog 1234"},
        {"-admin_service bad_ 12", "-admin_service bad__ 12"},  // a malformed escape is kept as it is
        {"-kaldo_ver 5.51_20beta", "-kaldo_ver 5.51__beta"},
        {"-kaldo_ver", ""},
        {"-platf LW 2020 mac -drop", "-platf LW 2020 mac -drop"},
        {"-platf a_20b c d", "-platf a_20b c d"},
        {"-platf a b", ""},
        {"-cell_list -admin_service p 1 -kaldo_ver 5 -platf a b c -window_pos 1 2 -debug -drop",
         "-cell_list -admin_service p 1 -kaldo_ver 5 -platf a b c -window_pos 1 2 -debug -drop"},
    };
    for (const Case& c : cases) EXPECT_EQ(Parsed(c.line), c.cells) << c.line;
}

TEST(Arg, DecodedFieldsAndTheirExportForms)
{
    Arguments args(0, static_cast<const char**>(nullptr), nullptr);
    args.Ini(DynamicString<char>("-admin_service big_20dog 99 -kaldo_ver 5.51_20beta -platf A_20B c d -window_pos x 5"),
             nullptr);
    ASSERT_EQ(args.Count(), 4);
    const AdminServiceArg* admin = args.Find<AdminServiceArg>();
    ASSERT_NE(admin, nullptr);
    EXPECT_STREQ(admin->m_pipe_name.Text(), "big dog");
    EXPECT_EQ(admin->m_process_id, 99u);
    const KaldoVerArg* ver = args.Find<KaldoVerArg>();
    ASSERT_NE(ver, nullptr);
    EXPECT_STREQ(ver->m_version.Text(), "5.51_beta");
    const PlatfArg* platf = args.Find<PlatfArg>();
    ASSERT_NE(platf, nullptr);
    EXPECT_STREQ(platf->m_platf[0].Text(), "A B");
    EXPECT_STREQ(platf->m_platf[2].Text(), "d");
    const WindowPosArg* pos = args.Find<WindowPosArg>();
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->m_x, 0);
    EXPECT_EQ(pos->m_y, 5);
    EXPECT_EQ(args.Find<DebugArg>(), nullptr);

    // The pipe name with its space survives the trip through a command line.
    DynamicString<char> line;
    args.Export(line, nullptr);
    Arguments again(0, static_cast<const char**>(nullptr), nullptr);
    again.Ini(line, nullptr);
    ASSERT_NE(again.Find<AdminServiceArg>(), nullptr);
    EXPECT_STREQ(again.Find<AdminServiceArg>()->m_pipe_name.Text(), "big dog");
}

TEST(Arg, ExportTexts)
{
    EXPECT_EQ(ExportOf(AdminServiceArg(DynamicString<char>("big dog"), 4000000000u)),
              "-admin_service big_20dog 4000000000");
    EXPECT_EQ(ExportOf(CellListArg()), "-cell_list");
    EXPECT_EQ(ExportOf(DebugArg()), "-debug");
    EXPECT_EQ(ExportOf(DropArg()), "-drop");
    EXPECT_EQ(ExportOf(KaldoVerArg(DynamicString<char>("5.51 beta"))), "-kaldo_ver 5.51__beta");
    EXPECT_EQ(ExportOf(PlatfArg(DynamicString<char>("LW"), DynamicString<char>("2020"), DynamicString<char>("mac"))),
              "-platf LW 2020 mac");
    EXPECT_EQ(ExportOf(PlatfArg(DynamicString<char>("a b"), DynamicString<char>("c_d"), DynamicString<char>("a\"b"))),
              "-platf a_20b c__d a_22b");
    EXPECT_EQ(ExportOf(WindowPosArg(-3, 40)), "-window_pos -3 40");
    EXPECT_EQ(ExportOf(ConfigPathArg(DynamicString<char>("/a/b.kaldo_cfg"))), "/a/b.kaldo_cfg");
    EXPECT_EQ(ExportOf(ScenePathArg(DynamicString<char>("/my docs/b.kaldo"))), "\"/my docs/b.kaldo\"");

    // Long values are written whole: a cut escape would name another pipe.
    std::string name;
    for (int i = 0; i < 60; ++i) name += "p q";
    const std::string text = ExportOf(AdminServiceArg(DynamicString<char>(name.c_str()), 7));
    EXPECT_GT(text.size(), 300u);
    Arguments back(0, static_cast<const char**>(nullptr), nullptr);
    back.Ini(DynamicString<char>(text.c_str()), nullptr);
    ASSERT_NE(back.Find<AdminServiceArg>(), nullptr);
    EXPECT_EQ(std::string(back.Find<AdminServiceArg>()->m_pipe_name.Text()), name);
    EXPECT_EQ(back.Find<AdminServiceArg>()->m_process_id, 7u);
    const std::string platf =
        ExportOf(PlatfArg(DynamicString<char>(name.c_str()), DynamicString<char>("b"), DynamicString<char>("c")));
    EXPECT_EQ(platf.substr(platf.size() - 4), " b c");
}

TEST(Arg, PathWords)
{
    TempHome dir;
    ASSERT_FALSE(dir.Dir().empty());
    const std::string config = dir / "setup.KALDO_CFG";
    const std::string scene = dir / "house.kaldo";
    const std::string spaced = dir / "my house.kaldo";
    const std::string other = dir / "notes.txt";
    const std::string folder = dir / "folder.kaldo";
    const std::string inFolder = dir / "sub.kaldo/plain";
    ASSERT_TRUE(WriteTestFile(config, "c"));
    ASSERT_TRUE(WriteTestFile(scene, "s"));
    ASSERT_TRUE(WriteTestFile(spaced, "s"));
    ASSERT_TRUE(WriteTestFile(other, "o"));
    ASSERT_TRUE(SysIO::MakeDir(folder.c_str()));
    ASSERT_TRUE(SysIO::MakeDir((dir / "sub.kaldo").c_str()));
    ASSERT_TRUE(WriteTestFile(inFolder, "x"));

    const std::string line =
        config + " " + scene + " " + other + " " + folder + " " + inFolder + " " + (dir / "missing.kaldo") + " -drop";
    Arguments args(0, static_cast<const char**>(nullptr), nullptr);
    args.Ini(DynamicString<char>(line.c_str()), nullptr);
    ASSERT_EQ(args.Count(), 3);
    EXPECT_EQ(args[0]->ShortKey(), ConfigPathArg::kShortKey);
    EXPECT_EQ(std::string(static_cast<const PathArg*>(args[0])->m_path.Text()), config);
    EXPECT_EQ(args[1]->ShortKey(), ScenePathArg::kShortKey);
    EXPECT_EQ(args[2]->ShortKey(), DropArg::kShortKey);
    EXPECT_EQ(args.Find<PathArg>(), args[0]);

    // Already split argv entries keep a path with a space as one argument, and so does the
    // exported line.
    const char* argv[] = {"/opt/kaldo/bin/kaldo setup", spaced.c_str(), "-debug"};
    Arguments fromArgv(3, argv, nullptr);
    ASSERT_EQ(fromArgv.Count(), 2);
    EXPECT_EQ(std::string(static_cast<const PathArg*>(fromArgv[0])->m_path.Text()), spaced);
    const std::string exported = Line(fromArgv);
    EXPECT_EQ(exported, "\"" + spaced + "\" -debug");
    EXPECT_EQ(Parsed(exported.c_str()), exported);
}

TEST(Arg, WideCommandLine)
{
    // U+1F600 is one wchar_t here and a surrogate pair where wchar_t has 16 bits.
    Arguments args(0, L"prog.exe -kaldo_ver 5.51\U0001F600 -debug", nullptr);
    ASSERT_EQ(args.Count(), 2);
    const KaldoVerArg* ver = args.Find<KaldoVerArg>();
    ASSERT_NE(ver, nullptr);
    EXPECT_STREQ(ver->m_version.Text(), "5.51\xF0\x9F\x98\x80");
    EXPECT_EQ(Line(args), "-kaldo_ver 5.51\xF0\x9F\x98\x80 -debug");
}

TEST(Arg, ClassKeysAndRegistry)
{
    EXPECT_EQ(ConfigPathArg::kBaseShortKey, PathArg::kShortKey);
    EXPECT_EQ(PathArg::kBaseShortKey, Arg::kShortKey);
    EXPECT_EQ(Arg::kBaseShortKey, Cell::kShortKey);
    EXPECT_EQ(DebugArg::kShortKey, Crc64OfName("DebugArg"));
    const unsigned long long keys[] = {Arg::kShortKey,           AdminServiceArg::kShortKey, CellListArg::kShortKey,
                                       DebugArg::kShortKey,      DropArg::kShortKey,         KaldoVerArg::kShortKey,
                                       PlatfArg::kShortKey,      WindowPosArg::kShortKey,    PathArg::kShortKey,
                                       ConfigPathArg::kShortKey, ScenePathArg::kShortKey};
    for (unsigned long long key : keys) {
        EXPECT_NE(Cell::FindDescriptor(key), nullptr);
        EXPECT_EQ(Cell::CreateByKey(key), nullptr) << "argument cells are made from words only";
        EXPECT_TRUE(Cell::IsInherited(key, Arg::kShortKey));
    }
    EXPECT_TRUE(Cell::IsInherited(ScenePathArg::kShortKey, PathArg::kShortKey));
    EXPECT_FALSE(Cell::IsInherited(DebugArg::kShortKey, PathArg::kShortKey));
}

TEST(Arg, EncipheredWordRoundTrip)
{
    Arguments list(0, static_cast<const char**>(nullptr), nullptr);
    list.Move(new DebugArg(), 4);
    list.Move(new DropArg(), 4);
    DynamicString<char> word;
    list.Export(word, kKey);
    const std::string w = word.Text();
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(w.find('='), std::string::npos);
    EXPECT_EQ(w.find(' '), std::string::npos);
    EXPECT_EQ(w.size() % 4, 0u);
    EXPECT_EQ(w.size(), 44u);  // 8 CRC digits and 12 characters: two blocks
    EXPECT_EQ(w.back(), '_');  // 32 bytes end in one padding character

    const std::string line = "/opt/kaldo/bin/kaldo " + w;
    EXPECT_EQ(Parsed(line.c_str(), kKey), "-debug -drop");
    EXPECT_EQ(Parsed(line.c_str(), nullptr), "");
    // With a key, plain options are dropped like every word that does not decipher.
    EXPECT_EQ(Parsed(("-cell_list " + w + " junk " + Enciphered("  -window_pos 3 4 \t")).c_str(), kKey),
              "-debug -drop -window_pos 3 4");

    // The plain text behind the cipher: the CRC-32 of the text and its terminator, the text,
    // and spaces up to whole blocks.
    EXPECT_EQ(DynamicString<char>("-debug -drop").CalcCrc32(), 0xf1469874u);
    std::string b64 = w;
    for (char& c : b64)
        if (c == '_') c = '=';
    unsigned char data[32];
    ASSERT_TRUE(Base64Decode(b64.c_str(), b64.size(), data, sizeof data));
    s_AesState state;
    ASSERT_TRUE(Aes::MakeKey(state, reinterpret_cast<const char*>(Aes::ArgumentKey()),
                             reinterpret_cast<const char*>(Aes::InitialVector()), 32, 16));
    Aes::DecryptCbc(state, data, sizeof data);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), sizeof data), "f1469874-debug -drop            ");

    DynamicString<char> same(word);
    ASSERT_TRUE(list.Decrypt(same, same, kKey));
    EXPECT_STREQ(same.Text(), "-debug -drop");
}

TEST(Arg, ChangedWordsAreDropped)
{
    const std::string w = Enciphered("-debug -drop");
    ASSERT_EQ(Parsed(w.c_str(), kKey), "-debug -drop");
    Arguments args(0, static_cast<const char**>(nullptr), nullptr);
    int tried = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        for (const char replacement : {'A', 'B', 'z', '+', '_', '='}) {
            if (w[i] == replacement) continue;
            std::string changed = w;
            changed[i] = replacement;
            DynamicString<char> out("unchanged");
            EXPECT_FALSE(args.Decrypt(out, DynamicString<char>(changed.c_str()), kKey)) << i << " " << changed;
            EXPECT_STREQ(out.Text(), "unchanged");
            EXPECT_EQ(Parsed(changed.c_str(), kKey), "") << changed;
            ++tried;
        }
    }
    EXPECT_GT(tried, 200);

    const std::string bad[] = {"", "AAAA", "AAAAAAAAAAAAAAAAAAAAAA__", "!!!!", w.substr(0, w.size() - 4)};
    for (const std::string& b : bad) {
        DynamicString<char> out;
        EXPECT_FALSE(args.Decrypt(out, DynamicString<char>(b.c_str()), kKey)) << b;
    }
}

TEST(Arg, TheCipherUsesTheArgumentKeySetting)
{
    const std::string w = Enciphered("-drop");
    unsigned char other[Aes::kArgumentKeyLength];
    std::memcpy(other, Aes::ArgumentKey(), sizeof other);
    other[5] ^= 1;
    Aes::SetArgumentKey(other);
    EXPECT_EQ(Parsed(w.c_str(), kKey), "");
    const std::string w2 = Enciphered("-drop");
    EXPECT_NE(w2, w);
    EXPECT_EQ(Parsed(w2.c_str(), kKey), "-drop");
    Aes::ResetSettings();
    EXPECT_EQ(Parsed(w.c_str(), kKey), "-drop");
    EXPECT_EQ(Parsed(w2.c_str(), kKey), "");
}
