// The module "kaldo" of the Windows side in the stand-in host with its Python: the method table
// and its messages, one case table of scripts (result, log lines, document state), the parser's
// keyword, ExecutePythonScript and the developer script's runner; kaldo_c4d_win in c4dhost.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/foundation/SysIO.h"
#include "core/scene/BetaTestCmd.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/win/C4dPythonCommands.h"
#include "hosts/c4d/win/C4dWinSide.h"
#include "platform/windows/WinSysIO.h"
#include "standins/c4d/C4dHost.h"
#include "standins/win32/Win32StandIn.h"
#include "testing/host/TestSysIO.h"

namespace {

// The module test compares its method table with this list index by index, so the order counts as
// well as the names.
const char* const kMethods[] = {"EnableLog", "PrintLog",     "LoadScene",  "SaveScene", "CloseScene",
                                "CreateBox", "PrintMeshOut", "CreateGObj", "SelectAll", "ConvertCmd"};

// A file that is missing or cannot be opened reads as "", so a log nobody has written yet simply
// has no lines. Binary mode keeps every byte as stored, which the comparison of two saved scenes
// relies on.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// "[YYYY-MM-DD hh:mm:ss] " at the start.
bool IsStamped(const std::string& line)
{
    // A '0' in the form stands for any digit; every other character has to match exactly. The form
    // is 22 characters long, the blank after the bracket included, and LogLines cuts off the same
    // 22.
    const char* form = "[0000-00-00 00:00:00] ";
    // The length is checked first, so the loop never reads past the end of a short line.
    if (line.size() < 22) return false;
    for (int i = 0; i < 22; ++i)
        if (form[i] == '0' ? (line[i] < '0' || line[i] > '9') : line[i] != form[i]) return false;
    return true;
}

// The Windows side loaded once for the process (its commands registered once), over a sandbox.
class PythonCommands : public ::testing::Test {
protected:
    // The ASSERT macros return from this function at the first failure, so nothing is loaded when
    // Python or the sandbox is not available.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(C4dHost::StartPython());
        static TempHome sandboxHome;  // the sandbox outlives every test
        s_sandbox = sandboxHome.Dir() + "/sandbox";
        ::mkdir(s_sandbox.c_str(), 0700);
        ::mkdir((s_sandbox + "/C").c_str(), 0700);
        ASSERT_TRUE(win32_standin::SetSandbox(s_sandbox.c_str()));
        // With --gtest_repeat the suite is set up again in the same process. The static flag keeps
        // C4dWinLoad to a single call, and the static home keeps the sandbox at the same path.
        static bool loaded = false;
        if (!loaded) C4dWinLoad();
        loaded = true;
    }
    // Each test gets a freshly started plug-in. The plug-in path has to be set before PluginStart,
    // and the Python message comes after it; that message adds the module to m_host.modules.
    void SetUp() override
    {
        win32_standin::Reset();
        SysIO::SetSysIOPlatform(WinSysIOPlatform(WinBuild_C4d));
        // The folder of the built module becomes the plug-in path: "/out/c4d/mod" gives
        // "/out/c4d".
        const std::string m = KALDO_C4D_MODULE;
        m_host.pluginPath = m.substr(0, m.rfind('/'));
        ASSERT_TRUE(PluginStart());
        ASSERT_TRUE(PluginMessage(kMsgInitPython, nullptr));
        // The flag is a global that outlives a test, so an EnableLog in one test would still hold
        // in the next. The first row of the case table needs it off: its PrintLog must write
        // nothing.
        g_pyth_log_enabled = false;
        // The result is ignored because the log may not exist yet. Starting without it lets tests
        // count log lines from 0.
        std::remove(LogFile().c_str());
    }
    // Runs in the reverse order of SetUp: Python first, then the plug-in, then the host. The
    // module test has already sent kMsgFreePython itself, so there the message arrives a second
    // time.
    void TearDown() override
    {
        PluginMessage(kMsgFreePython, nullptr);
        PluginEnd();
        m_host.End();
        m_host.Unload();
    }

    // The log as the test process sees it: the sandbox folder "C" takes the place of the drive C:.
    static std::string LogFile() { return s_sandbox + "/C/Users/me/.Ostrafen/kaldo_python.log"; }
    // The log's lines from line `from` on, each without its time stamp (which is checked).
    static std::vector<std::string> LogLines(std::size_t from)
    {
        std::vector<std::string> out;
        std::istringstream in(ReadFile(LogFile()));
        std::string line;
        // Every line is read and its stamp checked, also those before `from`, which are only left
        // out of the result. A message broken over two lines would fail here, as its second line
        // has no stamp.
        for (std::size_t i = 0; std::getline(in, line); ++i) {
            EXPECT_TRUE(IsStamped(line)) << line;
            if (i >= from) out.push_back(line.size() >= 22 ? line.substr(22) : line);
        }
        return out;
    }
    // Walks only the top level, first object first. A new object shows up at the front: after W2
    // and then a box the list is BoxObj, W2.
    static std::vector<std::string> ObjectNames()
    {
        std::vector<std::string> names;
        for (BaseObject* op = GetActiveDocument()->GetFirstObject(); op; op = op->GetNext())
            names.push_back(op->GetName().ToUtf8());
        return names;
    }

    static std::string s_sandbox;
    // Declared before m_host, so the folder is destroyed after the host that uses it.
    TempHome m_home;
    C4dHost m_host;
};
std::string PythonCommands::s_sandbox;

TEST_F(PythonCommands, TheModuleHoldsTheTenMethodsInOrderUntilItIsFreed)
{
    ASSERT_EQ(m_host.modules.size(), 1u);
    EXPECT_EQ(m_host.modules[0].name, "kaldo");
    EXPECT_EQ(m_host.modules[0].doc, "Extend Python API");
    // An ASSERT, not an EXPECT, because the loop below indexes methods by the expected count.
    ASSERT_EQ(m_host.modules[0].methods.size(), std::size(kMethods));
    for (std::size_t i = 0; i < std::size(kMethods); ++i) {
        EXPECT_EQ(m_host.modules[0].methods[i].name, kMethods[i]);
        EXPECT_EQ(m_host.modules[0].methods[i].flags, 2);
    }
    // back() on an empty list is undefined, so this has to stop the test. The success message must
    // be the last thing printed during start-up.
    ASSERT_FALSE(m_host.printed.empty());
    EXPECT_EQ(m_host.printed.back(), "'kaldo' module successfully initialized");
    // The table pointer is set only between the init and the free message; the two checks around
    // the message show both ends.
    EXPECT_NE(g_kaldo_py_api_functions, nullptr);
    PluginMessage(kMsgFreePython, nullptr);
    EXPECT_EQ(g_kaldo_py_api_functions, nullptr);
    // The interpreter's module stays usable: the host copied the records.
    EXPECT_TRUE(m_host.RunPython("import kaldo\nr = kaldo.PrintMeshOut()"));
}

// The rows share one host and run in order, each starting from what the rows before it left
// behind. EnableLog in the second row turns on logging for all later ones, and the W2 object stays
// until CloseScene. Moving or inserting a row can therefore change what later rows must expect.
TEST_F(PythonCommands, ScriptsCaseTable)
{
    const std::string saved = m_home / "str.c4d", savedPositional = m_home / "pos.c4d";
    struct Case {
        std::string script;
        std::string r;      // str() of the global r; "" after an error
        std::string error;  // the start of the error, "" when the script runs
        std::vector<std::string> log;
        std::vector<std::string> objects;  // of the active document, top level in order
        // A negative number skips the comparison, as in the NoSuchObj row.
        int undoGroups;                    // added by the script
        bool sameDocument;                 // the active document stays
    };
    const std::vector<std::string> none;
    const Case cases[] = {
        {"r = kaldo.PrintLog('x')", "None", "", none, none, 0, true},
        {"r = kaldo.EnableLog()", "None", "", none, none, 0, true},
        {"r = kaldo.EnableLog()", "None", "", none, none, 0, true},
        {"r = kaldo.PrintLog('x')", "None", "", {"x"}, none, 0, true},
        {"r = kaldo.PrintLog(str='%s \\u00e9')", "None", "", {"%s \xC3\xA9"}, none, 0, true},
        {"r = kaldo.PrintLog('a\\nb'), kaldo.PrintLog('c\\r\\nd')", "(None, None)", "", {"a b", "c  d"}, none, 0, true},
        {"r = kaldo.LoadScene('C:/nope.c4d')", "0", "", {"C4dScene::CMD_LoadScene(\"C:/nope.c4d\")"}, none, 0, true},
        {"r = type(kaldo.LoadScene('C:/nope.c4d')).__name__",
         "int",
         "",
         {"C4dScene::CMD_LoadScene(\"C:/nope.c4d\")"},
         none,
         0,
         true},
        {"r = kaldo.LoadScene()", "", "TypeError: ", none, none, 0, true},
        {"r = kaldo.LoadScene('a', 'b')", "", "TypeError: ", none, none, 0, true},
        {"r = kaldo.LoadScene(path='a')", "", "TypeError: ", none, none, 0, true},
        {"r = kaldo.LoadScene(b'a')", "", "TypeError: ", none, none, 0, true},
        {"r = kaldo.CloseScene(1)", "", "TypeError: ", none, none, 0, true},
        {"r = kaldo.CreateGObj('W2')", "", "TypeError: ", none, none, 0, true},
        {"r = kaldo.ConvertCmd()", "None", "", none, none, 0, true},  // nothing selected
        {"r = kaldo.ConvertCmd(1)", "", "TypeError: ", none, none, 0, true},
        {"r = kaldo.CreateGObj('W2', 'WallObj')",
         "None",
         "",
         {"Scene::CMD_CreateGObj(\"W2\",\"WallObj\")"},
         {"W2"},
         1,
         true},
        {"r = kaldo.CreateBox()", "None", "", {"BoxObj::CMD_CreateBox()"}, {"BoxObj", "W2"}, 1, true},
        {"r = kaldo.PrintMeshOut() == ''", "True", "", {"GObj::CMD_PrintMeshOut()"}, {"BoxObj", "W2"}, 0, true},
        {"r = kaldo.CreateGObj('N', 'NoSuchObj')",
         "None",
         "",
         {"Scene::CMD_CreateGObj(\"N\",\"NoSuchObj\")"},
         {"BoxObj", "W2"},
         -1,
         true},
        {"r = kaldo.SelectAll()", "None", "", {"Scene::CMD_SelectAll()"}, {"BoxObj", "W2"}, 0, true},
        {"r = kaldo.SaveScene(str='" + saved + "'), kaldo.SaveScene('" + savedPositional + "')",
         "(1, 1)",
         "",
         {"C4dScene::CMD_SaveScene(\"" + saved + "\")", "C4dScene::CMD_SaveScene(\"" + savedPositional + "\")"},
         {"BoxObj", "W2"},
         0,
         true},
        {"r = kaldo.CloseScene()", "None", "", {"C4dScene::CMD_CloseScene()"}, none, 0, false},
        {"r = kaldo.LoadScene('" + saved + "')",
         "1",
         "",
         {"C4dScene::CMD_LoadScene(\"" + saved + "\")"},
         {"BoxObj", "W2"},
         0,
         false},
    };
    // Log lines already seen by earlier rows; LogLines skips them, so each row sees only its own.
    std::size_t logged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        BaseDocument* before = GetActiveDocument();
        // Host ids are never reused; a new document may take a freed one's address.
        const Int64 beforeId = before->HostId();
        // Read before the script runs, because CloseScene or LoadScene may free the document that
        // `before` points to.
        const Int32 undo = before->UndoGroupCount();
        // Cleared so that entry 0 is this row's run and a size of 1 proves that exactly one script
        // ran.
        m_host.scriptRuns.clear();
        EXPECT_EQ(m_host.RunPython("import kaldo\n" + c.script), c.error.empty());
        ASSERT_EQ(m_host.scriptRuns.size(), 1u);
        const C4dHost::ScriptRun& run = m_host.scriptRuns[0];
        // Compares only the start, as the rest of the message is free. For a row without an error
        // this compares "" with "" and proves nothing; the result of RunPython above covers that
        // case.
        EXPECT_EQ(run.error.substr(0, c.error.size()), c.error) << run.error;
        const auto r = run.globals.find("r");
        // A script that raises in its assignment never sets r; a missing r counts as "".
        EXPECT_EQ(r == run.globals.end() ? "" : r->second, c.r);
        const std::vector<std::string> lines = LogLines(logged);
        EXPECT_EQ(lines, c.log);
        // Advances by the lines found, not the lines expected, so one failing row does not shift
        // the log of all later rows.
        logged += lines.size();
        EXPECT_EQ(GetActiveDocument()->HostId() == beforeId, c.sameDocument);
        EXPECT_EQ(ObjectNames(), c.objects);
        // Undo groups belong to a document, so the difference means something only while the same
        // document is active.
        if (c.undoGroups >= 0 && c.sameDocument) {
            EXPECT_EQ(GetActiveDocument()->UndoGroupCount() - undo, c.undoGroups);
        }
    }
    // The keyword and the positional form save the same file.
    EXPECT_FALSE(ReadFile(saved).empty());
    // Two missing files would compare equal too, which is why the check for content comes first.
    EXPECT_EQ(ReadFile(saved), ReadFile(savedPositional));
}

TEST_F(PythonCommands, ExecutePythonScriptReadsUtf8AndAnswersWhetherTheScriptRan)
{
    // The folder holds the scripts and is itself one of the cases: a path that exists but is no
    // file.
    ASSERT_TRUE(SysIO::MakeDir("C:\\scripts"));
    struct Case {
        const char* path;
        const char* text;  // null: no file written
        bool ran;
        const char* global;  // name=str(value) afterwards, "" for no run at all
    };
    // In utf8.py the five bytes C3 A9 E2 82 AC are two characters, so n=2 shows that the text was
    // decoded as UTF-8. In bom.py the leading mark must not reach the parser as code. raises.py
    // did run, so its n=4 is there, yet the answer is false because it ended in an exception.
    const Case cases[] = {
        {"C:\\scripts\\none.py", nullptr, false, ""},
        {"C:\\scripts", nullptr, false, ""},  // a folder
        {"C:\\scripts\\set.py", "g = 'set'\n", true, "g=set"},
        {"C:\\scripts\\utf8.py", "s = '\xC3\xA9\xE2\x82\xAC'\nn = len(s)\n", true, "n=2"},
        {"C:\\scripts\\bom.py", "\xEF\xBB\xBFn = 3\n", true, "n=3"},
        {"C:\\scripts\\raises.py", "n = 4\nraise ValueError('no')\n", false, "n=4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.text) {
            ASSERT_EQ(SysIO::WriteTextUTF8FileFromDACSTR(c.path, DynamicString<char>(c.text)), 0);
        }
        m_host.scriptRuns.clear();
        EXPECT_EQ(ExecutePythonScript(Path<char>(c.path)), c.ran);
        const std::string global = c.global;
        if (global.empty()) {
            EXPECT_TRUE(m_host.scriptRuns.empty());  // never reached Python
            continue;
        }
        ASSERT_EQ(m_host.scriptRuns.size(), 1u);
        EXPECT_EQ(m_host.scriptRuns[0].name, "");
        const std::string name = global.substr(0, global.find('='));
        // A global that was never set reads as "" through operator[], which gives "n=" instead of
        // "n=2" and fails the check.
        EXPECT_EQ(name + "=" + m_host.scriptRuns[0].globals[name], global);
    }
    // The developer command's runner is this build's; its script setting is empty: nothing runs.
    const BetaTestCmd::ScriptRunner runner = BetaTestCmd::SetScriptRunner(nullptr);
    // SetScriptRunner answers the runner it replaces, so passing null is a way to read it. It is
    // put back before RunScript is called below.
    BetaTestCmd::SetScriptRunner(runner);
    EXPECT_EQ(runner, &RunC4dBetaTestScript);
    EXPECT_STREQ(C4dBetaTestScriptPath(), "");
    m_host.scriptRuns.clear();
    EXPECT_FALSE(BetaTestCmd::RunScript());
    EXPECT_TRUE(m_host.scriptRuns.empty());
}

TEST_F(PythonCommands, ParsePythonArgsTakesStrAsEveryKeyword)
{
    // Through scripts, so the parser gets CPython's own tuples and dictionaries: the keyword "str"
    // fills the first parameter still open; a second parameter has no keyword of its own.
    EXPECT_TRUE(
        m_host.RunPython("import kaldo\nkaldo.EnableLog()\nkaldo.PrintLog(str='k')\nkaldo.CreateGObj('W', str='x')"));
    // The keyword fills the first parameter, which leaves the second without a value. The call is
    // refused, so the log below holds only the two lines of the first script.
    EXPECT_FALSE(m_host.RunPython("import kaldo\nkaldo.CreateGObj(str='y')"));
    EXPECT_EQ(m_host.scriptRuns.back().error.substr(0, 11), "TypeError: ");
    EXPECT_EQ(LogLines(0), (std::vector<std::string>{"k", "Scene::CMD_CreateGObj(\"W\",\"x\")"}));
}

// kaldo_c4d_win in c4dhost with a script a user would run.
TEST(PythonCommandsHost, ASessionScriptThroughTheModule)
{
    // Runs the host as a separate process, so nothing of the fixture is used: it has its own home
    // and its own sandbox.
    TempHome home;
    const std::string sandbox = home / "sandbox";
    ::mkdir(sandbox.c_str(), 0700);
    ::mkdir((sandbox + "/C").c_str(), 0700);
    const std::string script = home / "session.py", saved = home / "session.c4d";
    // The stream is a temporary and closes at the end of this statement, so the script is complete
    // on disk before the host starts.
    std::ofstream(script) << "import kaldo\n"
                             "kaldo.EnableLog()\n"
                             "kaldo.CreateGObj('Wall 1', 'WallObj')\n"
                             "kaldo.CreateBox()\n"
                             "kaldo.SelectAll()\n"
                             "print('saved', kaldo.SaveScene('"
                          << saved
                          << "'))\n"
                             "try:\n"
                             "    kaldo.LoadScene()\n"
                             "except TypeError:\n"
                             "    print('refused')\n"
                             "print('loaded', kaldo.LoadScene('C:/nope.c4d'))\n";
    // The sandbox is passed as an environment variable of this one command. Error output is merged
    // into the pipe, so a failure message shows everything the host wrote.
    const std::string cmd = "KALDO_WIN32_SANDBOX='" + sandbox + "' '" KALDO_C4D_HOST "' --home '" + home.Dir() +
                            "' --python '" + script + "' '" KALDO_C4D_WIN_MODULE "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    // Reads until the host closes its end. Stopping earlier could leave the host blocked on a full
    // pipe or end it while it writes.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << out;
    // Each text may stand anywhere in the output, but a text of several lines must appear in one
    // piece, which fixes the order of the script's own prints. The two undo groups come from
    // CreateGObj and CreateBox, one each.
    for (const char* line :
         {"PluginMessage 450000215: false\npython module kaldo: EnableLog PrintLog LoadScene SaveScene CloseScene "
          "CreateBox PrintMeshOut CreateGObj SelectAll ConvertCmd\nsaved 1\nrefused\nloaded 0\n",
          "object 1037411 Wall 1\n", "undo groups: 2\nPluginMessage 1026662: true\n",
          "GePrint: 'kaldo' module successfully initialized\n", "PluginEnd: done\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n---\n" << out;
    const std::string log = ReadFile(sandbox + "/C/Users/me/.Ostrafen/kaldo_python.log");
    // The leading "] " is the end of the time stamp, so each command must start its own log line.
    for (const char* line : {"] Scene::CMD_CreateGObj(\"Wall 1\",\"WallObj\")\n", "] BoxObj::CMD_CreateBox()\n",
                             "] Scene::CMD_SelectAll()\n", "] C4dScene::CMD_LoadScene(\"C:/nope.c4d\")\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n---\n" << log;
    EXPECT_NE(ReadFile(saved).size(), 0u);
}

}  // namespace
