// maxhost: the headless 3ds Max's command line (load, version, description, classes, start, stop;
// with --script a script of what a user does between start and stop, MaxHostScript.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "standins/max/MaxParamBlock.h"
#include "standins/max/MaxSim.h"
#include "standins/max/host/MaxHost.h"
#include "standins/max/host/MaxHostScript.h"

namespace {

// The parameter-block description the class's descriptor carries, as the host's automatic
// blocks and rollouts would be made from it: its flags and version, its rollout records and
// each parameter's id, internal name and type.
void PrintDescription(const MaxHost& host, const char* name)
{
    // The first class whose UTF-8 name equals the wanted one is described and ends the search. A
    // class whose descriptor isn't a ClassDesc2 is passed over, so asking for it by name ends in
    // the "no class" line.
    for (int i = 0; i < host.NumberClasses(); ++i) {
        ClassDesc2* cd = dynamic_cast<ClassDesc2*>(host.ClassDescAt(i));
        if (!cd || MaxHost::Utf8(cd->ClassName()) != name) continue;
        std::printf("descriptions of %s: %d\n", name, cd->NumParamBlockDescs());
        for (int k = 0; k < cd->NumParamBlockDescs(); ++k) {
            const ParamBlockDesc2* d = cd->GetParamBlockDesc(k);
            std::printf("block %d flags 0x%X version %d rollouts %zu parameters %d\n", int(d->ID()), unsigned(d->flags),
                        d->version, d->map_specs.size(), d->Count());
            for (const ParamBlockDesc2::MapSpec& m : d->map_specs)
                std::printf("rollout %d %d %d %d %d %s %d\n", int(m.map_id), m.dlg_template, m.title, m.test_flags,
                            m.rollup_flags, m.user_dlg_proc ? "proc" : "none", m.category);
            for (const ParamBlockDesc2::ParamDef& p : d->Params()) {
                // The internal name is the first argument recorded for a parameter; one with no
                // recorded arguments prints an empty name.
                const std::wstring text = p.args.empty() ? std::wstring() : std::wstring(p.args[0].TextValue());
                std::printf("param %d %s 0x%X\n", int(p.id), MaxHost::Utf8(text.c_str()).c_str(), unsigned(p.Type()));
            }
        }
        return;
    }
    std::printf("no class %s\n", name);
}

}  // namespace

// Returns 2 for a bad command line, 1 when the sandbox, the module or the script fails, and 0
// otherwise.
int main(int argc, char** argv)
{
    const char* module = nullptr;
    const char* home = nullptr;
    const char* language = nullptr;
    double scale = 1.0;
    bool listing = false;
    const char* described = nullptr;
    const char* script = nullptr;
    // An option that takes a value is matched only when another word follows it. A word that
    // matches no option names the module, and the last such word wins.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) {
            home = argv[++i];
        } else if (std::strcmp(argv[i], "--master-scale") == 0 && i + 1 < argc) {
            char* end = nullptr;
            scale = std::strtod(argv[++i], &end);
            // A leftover character refuses input such as "0.01x". Writing the test as !(scale > 0)
            // rather than scale <= 0 also refuses NaN, which compares false with everything; an
            // empty word parses as 0 and is refused here too.
            if (!end || *end || !(scale > 0)) {
                std::fprintf(stderr, "maxhost: the master scale is a positive number\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--language") == 0 && i + 1 < argc) {
            language = argv[++i];
        } else if (std::strcmp(argv[i], "--description") == 0 && i + 1 < argc) {
            described = argv[++i];
        } else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc) {
            script = argv[++i];
        } else if (std::strcmp(argv[i], "--listing") == 0) {
            listing = true;
        } else {
            module = argv[i];
        }
    }
    if (!module) {
        std::fprintf(stderr,
                     "usage: maxhost [--home DIR] [--master-scale S] [--language NAME] [--listing] "
                     "[--description CLASS] [--script FILE] MODULE\n");
        return 2;
    }
    std::string root;
    // The sandbox's parent is --home if given, else a non-empty HOME, else the system's temporary
    // directory.
    if (home) {
        root = home;
    } else if (const char* env = std::getenv("HOME"); env && *env) {
        root = env;
    } else {
        root = std::filesystem::temp_directory_path().string();
    }
    root += "/maxhost_sandbox";
    // Scale and language are set before the module is loaded, so whatever it reads of them while
    // loading or initializing is already the chosen value.
    maxsim::SetMasterScale(scale);
    if (language) {
        std::wstring wide;
        // Each byte becomes one wide character. Going through unsigned char keeps a byte such as
        // 0xE9 at 233 instead of sign-extending it to a negative value.
        for (const char* c = language; *c; ++c) wide += wchar_t(static_cast<unsigned char>(*c));
        maxsim::SetLanguagePackDirName(wide.c_str());
    }
    MaxHost host;
    std::string error;
    // The order matters: Load refuses with "no sandbox" until one is set. The || also skips Load
    // when the sandbox fails, so error holds the first failure's text.
    if (!host.SetSandbox(root, error) || !host.Load(module, error)) {
        std::fprintf(stderr, "maxhost: %s\n", error.c_str());
        return 1;
    }
    // Printed here and again after the unload, so the two counts show which registrations came
    // with loading and how many are left at the end.
    std::printf("notifications: %d\n", maxsim::NotificationCount());
    std::printf("version: 0x%08lX\n", host.Version());
    std::printf("description: %s\n", MaxHost::Utf8(host.Description()).c_str());
    std::printf("classes: %d\n", host.NumberClasses());
    if (listing) std::fputs(host.Listing().c_str(), stdout);
    std::printf("LibInitialize: %d\n", host.Initialize());
    if (described) PrintDescription(host, described);
    int status = 0;
    if (script) {
        std::ifstream in(script, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<MaxHostStep> steps;
        std::string why;
        // Reading, parsing and running stop at the first failure. A file that can't be opened
        // leaves why empty, hence the "cannot be read" text. A failure only sets status: the
        // resets, the shutdown and the unload below still run.
        if (!in || !ParseMaxHostScript(text.str(), steps, why) || !RunMaxHostScript(host, steps, why)) {
            std::fprintf(stderr, "maxhost: %s: %s\n", script, why.empty() ? "cannot be read" : why.c_str());
            status = 1;
        }
        // The undo steps and the scene's objects go while the plug-in that made them still runs.
        maxsim::ResetHold();
        maxsim::ResetScene();
        maxsim::ResetMaterials();
    }
    // LibShutdown is the module's own code, so it has to run before Unload takes the module away.
    std::printf("LibShutdown: %d\n", host.Shutdown());
    host.Unload();
    std::printf("unloaded\n");
    std::printf("notifications: %d\n", maxsim::NotificationCount());
    return status;
}
