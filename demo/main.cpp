// Headless run of what the system has so far: one table of steps, each layer's in its own source.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/foundation/SysIO.h"
#include "demo/DemoSteps.h"
#include "testing/host/TestMain.h"

namespace {

// main runs the rows from top to bottom, so a new step needs just a row here.
const DemoStep kSteps[] = {
    {"foundation", &MemoryBlockStep},
    {"foundation", &TextStep},
    {"foundation", &CollectionsStep},
    {"foundation", &GeometryStep},
    {"foundation", &SystemStep},
    {"cells", &CellsStep},
    {"options", &OptionsStep},
    {"toolkit", &ToolkitStep},
    {"opengl", &OpenGlStep},
    {"c4d gx", &SoftwareGxStep},
    {"curves", &CurvesStep},
    {"mesh", &MeshStep},
    {"tools", &ToolsStep},
};

bool MakeTempHome()
{
    const char pattern[] = "/tmp/kaldo_demo_XXXXXX";
    // mkdtemp replaces the six X in place, so it needs a writable copy; sizeof counts the
    // terminator too, which makes 23 characters.
    g_home.assign(pattern, pattern + sizeof pattern);
    if (!mkdtemp(g_home.data())) {
        std::printf("FAILED: making a temporary HOME\n");
        return false;
    }
    // Has to come before the first step, so that whatever looks up HOME, the options' files among
    // them, works in the temporary folder.
    setenv("HOME", g_home.data(), 1);
    return true;
}

bool RemoveTempHome()
{
    SysIO::DelDirRecursive(g_home.data(), nullptr);
    // Success is judged by whether the folder is still there, not by the delete call's result.
    const bool gone = !SysIO::IsDir(g_home.data());
    std::printf("\ntemporary HOME %s %s\n", g_home.data(), gone ? "removed" : "NOT removed");
    return Check(gone, "removing the temporary HOME");
}

}  // namespace

int main()
{
    std::printf("kaldo demo\n");
    InstallTestHost();
    if (!MakeTempHome()) return 1;
    bool ok = true;
    // run() stands left of &&, so the later steps run even after one has failed.
    for (const DemoStep& step : kSteps) ok = step.run() && ok;
    ok = RemoveTempHome() && ok;
    // A step can also fail before its first check (nothing to count then).
    if (g_checks_failed.empty() && !ok) g_checks_failed.push_back("a step that stopped before its checks");
    // The exit status hangs on the list of failures; the line above makes sure that a false ok
    // leaves an entry in it.
    if (g_checks_failed.empty()) {
        std::printf("\n%d checks passed\n", g_checks_passed);
        return 0;
    }
    std::printf("\n%zu of %zu checks failed:\n", g_checks_failed.size(), g_checks_failed.size() + g_checks_passed);
    for (const std::string& what : g_checks_failed) std::printf("  %s\n", what.c_str());
    return 1;
}
