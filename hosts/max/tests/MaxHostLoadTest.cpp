// The module as 3ds Max loads it: a copy in the sandbox's plug-in folder through MaxHost.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "standins/max/MaxSim.h"
#include "standins/max/host/MaxHost.h"
#include "testing/max/MaxTestMain.h"

namespace {

// Runs the command through the shell and returns what it wrote to standard output. Error text is
// not captured unless the command itself ends in 2>&1. The exit status is dropped, and a pipe that
// cannot be opened gives the same empty string as a silent command, so callers must check for
// expected text.
std::string RunCommand(const std::string& command)
{
    std::string out;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[256];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

TEST(MaxHostLoad, ExportsExactlyTheSevenEntryPoints)
{
    // The module's path is put in single quotes because the shell splits the command at spaces; a
    // path that itself holds a single quote would break it.
    const std::string out = RunCommand(std::string("nm -D --defined-only '") + KALDO_MAX_MODULE_FILE + "'");
    std::set<std::string> names;
    size_t start = 0;
    // Takes the text after a line's last space as the symbol name: "0000000000001139 T LibVersion"
    // gives "LibVersion". A last line without a newline ends at out.size(), and start then passes
    // the end and stops the loop.
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        const size_t space = line.rfind(' ');
        if (space != std::string::npos) names.insert(line.substr(space + 1));
        start = end + 1;
    }
    // The whole set is compared, so an extra exported symbol fails the test just as a missing one
    // does. Empty output from nm fails too.
    EXPECT_EQ(names, (std::set<std::string>{"DllMain", "LibClassDesc", "LibDescription", "LibInitialize",
                                            "LibNumberClasses", "LibShutdown", "LibVersion"}));
}

// Load, the queries, initialise, shut down and unload, twice in one process.
TEST(MaxHostLoad, LoadsTwiceInOneProcess)
{
    // The host is built inside the loop and destroyed at the end of a round, so the second round
    // loads through a fresh host whatever the first left in the process.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        MaxHost host;
        std::string error;
        // The sandbox is set before the load because the module is copied into its plug-in folder.
        // Both calls are asserted, as nothing below means anything without a loaded module.
        ASSERT_TRUE(host.SetSandbox(MaxTestSandbox(), error)) << error;
        ASSERT_TRUE(host.Load(KALDO_MAX_MODULE_FILE, error)) << error;
        EXPECT_NE(host.CopyPath().find("/C/Program Files/Autodesk/3ds Max 2018/plugins/"), std::string::npos);
        // The first ask of a descriptor fills the table too.
        EXPECT_EQ(host.ClassDescAt(0), nullptr);
        // Entry 0 counts among the 49 although it has no descriptor, so a caller that walks the
        // table must accept null. The indices run from 0 to 48.
        EXPECT_NE(host.ClassDescAt(2), nullptr);
        EXPECT_EQ(host.NumberClasses(), 49);
        EXPECT_EQ(host.Version(), 0x4E203200ul);
        EXPECT_EQ(MaxHost::Utf8(host.Description()), "5.51");
        // The descriptors' run-time type is maxsim's, shared with the host.
        EXPECT_NE(dynamic_cast<ClassDesc2*>(host.ClassDescAt(9)), nullptr);
        EXPECT_EQ(host.Main(DLL_THREAD_ATTACH), TRUE);
        EXPECT_EQ(host.Initialize(), 1);
        // The version is asked again after LibInitialize: initialising must not change the answer.
        EXPECT_EQ(host.Version(), 0x4E203200ul);
        EXPECT_EQ(host.Shutdown(), 1);
        const std::string listing = host.Listing();
        // The rows are read after LibShutdown but before Unload. Both the leading index and the
        // closing newline are part of the searched text, so a class that moves in the table or
        // gains a column fails here.
        EXPECT_NE(listing.find("9\t0x5A3E0268,0x0B683A1E\t0x10\tBox\tKALDO_BoxObj\tKALDO 5.51 Primitives\t1\n"),
                  std::string::npos);
        EXPECT_NE(listing.find("48\t0x32A15E59,0x2AFB5925\t0x50\tKALDO tool\tKALDO tool\tKALDO Helpers\t0\n"),
                  std::string::npos);
        host.Unload();
        EXPECT_FALSE(host.IsLoaded());
    }
}

// maxhost runs as the demo does, with and without a HOME.
TEST(MaxHostLoad, CommandLineListsTheClasses)
{
    // The command-line tests use home folders of their own, so the options and log that one run
    // saves are not read by another test.
    const std::string home = MaxTestSandbox() + "/../cli_home";
    // Without a display: the GL drivers would keep their allocations past the leak check.
    const std::string out = RunCommand(std::string("env -u DISPLAY '") + KALDO_MAXHOST + "' --home '" + home +
                                       "' --listing '" + KALDO_MAX_MODULE_FILE + "' 2>&1");
    EXPECT_NE(out.find("version: 0x4E203200\n"), std::string::npos) << out;
    EXPECT_NE(out.find("classes: 49\n"), std::string::npos);
    // One string spans four lines, so it checks their order as well as their text: initialise,
    // shut down, unload, and then no notification left registered.
    EXPECT_NE(out.find("LibInitialize: 1\nLibShutdown: 1\nunloaded\nnotifications: 0\n"), std::string::npos);
    // MaxSync's three registrations while the module is loaded.
    EXPECT_NE(out.find("notifications: 3\nversion:"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::is_regular_file(home + "/maxhost_sandbox/C/Users/me/.Ostrafen/kaldo.log"));
    // The shut-down saved the record and the tree.
    const std::string cfg = home + "/maxhost_sandbox/C/Users/me/.Ostrafen/3DS Max/ver5.5/options.cfg";
    // Two files are checked: options.cfg with its exact size, and options.cfgg, the same path with
    // one more "g", which must merely not be empty.
    EXPECT_EQ(std::filesystem::file_size(cfg), 1920u);
    EXPECT_GT(std::filesystem::file_size(cfg + "g"), 0u);
    // Here neither HOME nor --home names a folder, and the run must still get as far as unloading
    // the module.
    const std::string bare =
        RunCommand(std::string("env -u HOME -u DISPLAY '") + KALDO_MAXHOST + "' '" + KALDO_MAX_MODULE_FILE + "' 2>&1");
    EXPECT_NE(bare.find("unloaded\n"), std::string::npos) << bare;
    // The whole output is compared, not searched. The bad scale must therefore be reported before
    // anything is said about m.so, a file this test does not provide.
    EXPECT_EQ(RunCommand(std::string("env -u DISPLAY '") + KALDO_MAXHOST + "' --master-scale x m.so 2>&1"),
              "maxhost: the master scale is a positive number\n");
}

// The host reads a class's parameter-block description from its descriptor, as its automatic
// blocks and rollouts are made from it.
TEST(MaxHostLoad, CommandLinePrintsAClassDescription)
{
    const std::string home = MaxTestSandbox() + "/../cli_home_desc";
    const std::string out = RunCommand(std::string("env -u DISPLAY '") + KALDO_MAXHOST + "' --home '" + home +
                                       "' --description Wall '" + KALDO_MAX_MODULE_FILE + "' 2>&1");
    EXPECT_NE(out.find("descriptions of Wall: 1\nblock 0 flags 0x226 version 55100 rollouts "), std::string::npos)
        << out;
    EXPECT_NE(out.find("\nrollout 0 134 26 0 0 none 4000\n"), std::string::npos) << out;
    // The texts end in a newline so that the flags are compared whole: "0x80" followed by more
    // digits would not pass for "0x80".
    const char* service[] = {"param 32 refresh hack 0x4\n",       "param 33 INodeMatrix 0x14\n",
                             "param 34 DynamicBoolTab 0x804\n",   "param 35 DynamicIntTab 0x801\n",
                             "param 36 DynamicFloatTab 0x800\n",  "param 37 DynamicPoint3Tab 0x803\n",
                             "param 38 DynamicStringTab 0x808\n", "param 39 DynamicPoint4Tab 0x816\n"};
    std::size_t at = 0;
    for (const char* line : service) {
        // The search starts at the previous match, so the parameters must appear in this order.
        // When one is missing, at stays where it was and the later ones are still looked for.
        const std::size_t found = out.find(line, at);
        EXPECT_NE(found, std::string::npos) << line;
        if (found != std::string::npos) at = found;
    }
    EXPECT_NE(out.find("LibShutdown: 1\nunloaded\n"), std::string::npos);
    // An unknown class name must be answered by name, not by an empty description.
    EXPECT_NE(RunCommand(std::string("env -u DISPLAY '") + KALDO_MAXHOST + "' --home '" + home +
                         "' --description NoSuchClass '" + KALDO_MAX_MODULE_FILE + "' 2>&1")
                  .find("no class NoSuchClass\n"),
              std::string::npos);
}

// A user's steps that cannot be done stop the script at their line with why; the rest answer.
TEST(MaxHostLoad, ScriptStepsThatCannotBeDoneStopTheScript)
{
    const std::string home = MaxTestSandbox() + "/../cli_home_steps";
    // The folder must exist before maxhost runs, because the test writes the script into it and
    // the command changes to it.
    std::filesystem::create_directories(home);
    // A row holds a script and a piece of the expected output. Script lines count from 1. "width"
    // reaches the same spinner check as "Width" would, so case does not matter there. In the last
    // row the parameter is named by its id, its label prints empty, and the value 1 is shown as
    // "radio 2".
    const struct {
        const char* script;
        const char* answer;
    } rows[] = {
        {"set Width 0.3\n", "maxhost: S: line 1: no object is open\n"},
        {"create Wall W\nset Thickness 1\n", "maxhost: S: line 2: no parameter Thickness\n"},
        {"create Wall W\nset Side 3\n", "maxhost: S: line 2: the radio of Side does not take 3\n"},
        {"create Wall W\nset width 1e40\n", "maxhost: S: line 2: the spinner of width does not take 1e40\n"},
        {"create Wall W\nset Locked 2\n", "maxhost: S: line 2: the check of Locked does not take 2\n"},
        {"toolbar 20014\n", "maxhost: S: line 1: no toolbar is open\n"},
        {"call CreateKALDO5Toolbar\ntoolbar 20014 9\n", "maxhost: S: line 2: button 20014 has no fly-off position 9\n"},
        {"call NoSuchFunction\n", "maxhost: S: line 1: no function NoSuchFunction\n"},
        {"call EnableLog 1\nnodes\n", "call EnableLog: argument count error (0 wanted, 1 given)\n"},
        {"create Wall W\nset Width 0.4\nset Side 2\nset 1404 1\nparams\n", "param 1404 : radio 2\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.script);
        const std::string script = home + "/S";
        std::FILE* f = std::fopen(script.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(r.script, f);
        // Closing flushes the text to disk; the child process started next would otherwise read an
        // empty or partial script.
        std::fclose(f);
        // The command changes to the home folder so that the script can be given as plain S, which
        // is how the expected messages name it.
        std::string out = RunCommand("cd '" + home + "' && env -u DISPLAY '" + KALDO_MAXHOST + "' --home '" + home +
                                     "' --script S '" + KALDO_MAX_MODULE_FILE + "' 2>&1");
        EXPECT_NE(out.find(r.answer), std::string::npos) << out;
        // A script that stops early must still lead to an orderly shut-down and unload.
        EXPECT_NE(out.find("LibShutdown: 1\nunloaded\n"), std::string::npos) << out;
    }
}

}  // namespace
