// lwhost: the headless Modeler's command line (load, descriptor, server names, start, stop).
#include <cstdio>
#include <cstring>
#include <string>

#include "standins/lightwave/LwHost.h"

int main(int argc, char** argv)
{
    const char* module = nullptr;
    bool setHome = false;
    const char* home = nullptr;
    bool listing = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) {
            setHome = true;
            home = argv[++i];
        } else if (std::strcmp(argv[i], "--no-home") == 0) {
            setHome = true;
            home = nullptr;
        } else if (std::strcmp(argv[i], "--listing") == 0) {
            listing = true;
        } else {
            module = argv[i];
        }
    }
    if (!module) {
        std::fprintf(stderr, "usage: lwhost [--home DIR | --no-home] [--listing] MODULE\n");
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
    host.Shutdown(value);
    std::printf("Shutdown: done\n");
    host.Unload();
    return 0;
}
