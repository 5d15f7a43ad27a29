// c4dhost: the headless Cinema 4D's command line (load, start, the registry, the start messages,
// end, unload).
#include <cstdio>
#include <cstring>
#include <string>

#include "standins/c4d/C4dHost.h"

int main(int argc, char** argv)
{
    const char* module = nullptr;
    const char* home = nullptr;
    bool listing = false;
    bool failGui = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) {
            home = argv[++i];
        } else if (std::strcmp(argv[i], "--listing") == 0) {
            listing = true;
        } else if (std::strcmp(argv[i], "--fail-gui") == 0) {
            failGui = true;
        } else {
            module = argv[i];
        }
    }
    if (!module) {
        std::fprintf(stderr, "usage: c4dhost [--home DIR] [--listing] [--fail-gui] MODULE\n");
        return 2;
    }
    if (home) C4dHost::SetHome(home);
    C4dHost host;
    host.failGui = failGui;
    std::string error;
    if (!host.Load(module, error)) {
        std::fprintf(stderr, "c4dhost: %s\n", error.c_str());
        return 1;
    }
    const bool started = host.Start();
    std::printf("PluginStart: %s\n", started ? "true" : "false");
    std::printf("registered: %zu\n", host.Registry().size());
    if (listing) {
        std::fputs(host.Listing().c_str(), stdout);
    } else {
        for (const C4dHost::Registration& r : host.Registry())
            std::printf("%s %d %s\n", C4dHost::KindName(r.kind), r.id, r.name.c_str());
    }
    // The messages of a host's start, then the end.
    for (int id : {1, 1027123, 450000215, 1026662})
        std::printf("PluginMessage %d: %s\n", id, host.Message(id) ? "true" : "false");
    for (const std::string& file : host.loadedFiles) std::printf("LoadFile: %s\n", file.c_str());
    for (const std::string& line : host.printed) std::printf("GePrint: %s\n", line.c_str());
    host.End();
    std::printf("PluginEnd: done\n");
    host.Unload();
    return 0;
}
