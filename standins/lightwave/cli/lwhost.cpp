// lwhost: the headless Modeler's command line (load, descriptor, server names, start, stop; with
// --run a tool's scripted run, with --command a command's activation, between them).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "standins/lightwave/cli/LwHostScript.h"

namespace {
// Activates the tool, opens its panel, drags in the Top view from the origin to (1, 0, 1),
// draws, ends with keep and finishes it; one line per step.
void RunTool(LwHost& host, const char* server)
{
    LwToolRun run(host);
    const int answer = run.Activate(server, 4);
    std::printf("run %s: activate %d, active %d\n", server, answer, run.IsActive() ? 1 : 0);
    if (!run.IsActive()) return;
    std::printf("panel: %s\n", run.Panel() ? "form" : "none");
    run.Drag(kLwAxisTop, {0, 0, 0}, {{0.5, 0, 0.5}, {1, 0, 1}});
    LwRecWireDraw draw;
    draw.access.axis = kLwAxisTop;
    draw.access.pxScale = 0.01;
    run.Draw(draw);
    std::printf("draw: %zu primitives\n", draw.calls.size());
    run.End(true);
    run.Done();
    std::printf("builds %d, commits %d, rollbacks %d\n", run.builds, run.commits, run.rollbacks);
}

// Activates the command with the host's command record; its answer, the Modeler commands it
// evaluated, the done of each edit it made and the classic panels' calls and open state.
void RunCommand(LwHost& host, const char* server)
{
    LwToolRun run(host);
    const int answer = run.Command(server);
    std::printf("command %s: %d\n", server, answer);
    for (const std::string& c : host.commands) std::printf("evaluate: %s\n", c.c_str());
    for (const LwHost::DoneCall& d : host.dones) std::printf("done: error %d, flags %d\n", d.error, d.selFlags);
    for (const LwHost::Message& m : host.Messages()) std::printf("message %d: %s\n", int(m.kind), m.text.c_str());
    // The classic panels: each call, then how many are open.
    for (const std::string& c : host.classicPanelLog) std::printf("panel: %s\n", c.c_str());
    int open = 0;
    for (int k = 0; k < host.ClassicPanelCount(); ++k) open += host.ClassicPanel(k)->open ? 1 : 0;
    std::printf("panels open: %d\n", open);
}
}  // namespace

int main(int argc, char** argv)
{
    const char* module = nullptr;
    bool setHome = false;
    const char* home = nullptr;
    bool listing = false;
    const char* server = nullptr;
    const char* script = nullptr;
    const char* command = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) {
            setHome = true;
            home = argv[++i];
        } else if (std::strcmp(argv[i], "--no-home") == 0) {
            setHome = true;
            home = nullptr;
        } else if (std::strcmp(argv[i], "--listing") == 0) {
            listing = true;
        } else if (std::strcmp(argv[i], "--run") == 0 && i + 1 < argc) {
            server = argv[++i];
        } else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc) {
            script = argv[++i];
        } else if (std::strcmp(argv[i], "--command") == 0 && i + 1 < argc) {
            command = argv[++i];
        } else {
            module = argv[i];
        }
    }
    if (!module) {
        std::fprintf(stderr,
                     "usage: lwhost [--home DIR | --no-home] [--listing] [--run SERVER] [--command SERVER] [--script "
                     "FILE] MODULE\n");
        return 2;
    }
    if (setHome) LwHost::SetHome(home);
    LwHost host;
    std::string error;
    if (!host.Load(module, error)) {
        std::fprintf(stderr, "lwhost: %s\n", error.c_str());
        return 1;
    }
    const LwModuleDescriptor* d = host.Descriptor();
    std::printf("descriptor: 0x%08x %u 0x%x %u\n", d->sync, d->version, d->machine, d->padding);
    const int n = host.ServerCount();
    std::printf("servers: %d\n", n);
    if (listing) {
        std::fputs(host.Listing().c_str(), stdout);
    } else {
        for (int i = 0; i < n; ++i) std::printf("%s\n", host.Servers()[i].name);
    }
    void* value = host.Startup();
    std::printf("Startup: %lld\n", static_cast<long long>(reinterpret_cast<std::intptr_t>(value)));
    if (server) RunTool(host, server);
    if (command) RunCommand(host, command);
    int rc = 0;
    if (script) {
        std::ifstream in(script, std::ios::binary);
        std::string text, why;
        if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in) {
            std::fprintf(stderr, "lwhost: cannot read %s\n", script);
            rc = 1;
        } else if (!RunLwHostScript(host, text, why)) {
            std::fprintf(stderr, "lwhost: %s: %s\n", script, why.c_str());
            rc = 1;
        }
    }
    host.Shutdown(value);
    std::printf("Shutdown: done\n");
    host.Unload();
    return rc;
}
