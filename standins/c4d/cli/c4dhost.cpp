// c4dhost: the headless Cinema 4D's command line (load, start, the registry, the start messages,
// end, unload). With --document the file is loaded after the start (its objects' node data read
// by the plug-in); --cache asks the cache of every object with object node data as the host's
// rebuild does and prints its counts, closure and signed host volume; --obj writes the first
// cache as OBJ.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "standins/c4d/C4dHost.h"
#include "standins/c4d/C4dModeling.h"

int main(int argc, char** argv)
{
    const char* module = nullptr;
    const char* home = nullptr;
    bool listing = false;
    bool failGui = false;
    bool cache = false;
    const char* document = nullptr;
    const char* obj = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) {
            home = argv[++i];
        } else if (std::strcmp(argv[i], "--listing") == 0) {
            listing = true;
        } else if (std::strcmp(argv[i], "--fail-gui") == 0) {
            failGui = true;
        } else if (std::strcmp(argv[i], "--document") == 0 && i + 1 < argc) {
            document = argv[++i];
        } else if (std::strcmp(argv[i], "--cache") == 0) {
            cache = true;
        } else if (std::strcmp(argv[i], "--obj") == 0 && i + 1 < argc) {
            obj = argv[++i];
        } else {
            module = argv[i];
        }
    }
    if (!module) {
        std::fprintf(
            stderr,
            "usage: c4dhost [--home DIR] [--listing] [--fail-gui] [--document FILE [--cache] [--obj FILE]] MODULE\n");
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
    int status = 0;
    if (document) {
        BaseDocument* doc = LoadDocument(Filename(String(document)), SCENEFILTER_DEFAULT_LOAD, nullptr, nullptr);
        std::printf("LoadDocument %s: %s\n", document, doc ? "loaded" : "failed");
        if (!doc) status = 1;
        if (doc) InsertBaseDocument(doc);
        const PolygonObject* first = nullptr;
        for (BaseObject* op = doc && cache ? doc->GetFirstObject() : nullptr; op; op = op->GetNext()) {
            if (!dynamic_cast<ObjectData*>(op->GetNodeData())) continue;
            const auto* poly = dynamic_cast<const PolygonObject*>(host.BuildCache(op));
            double volume = 0;
            const bool closed = poly && PolygonObjectClosed(*poly, &volume);
            std::printf("cache %s: %d points, %d polygons, %s, volume %.6f\n", op->GetName().ToUtf8().c_str(),
                        poly ? poly->GetPointCount() : 0, poly ? poly->GetPolygonCount() : 0,
                        closed ? "closed" : "open", volume);
            if (!first) first = poly;
        }
        if (obj && !(first && std::ofstream(obj) << WritePolygonObjectObj(*first))) status = 1;
    }
    for (const std::string& file : host.loadedFiles) std::printf("LoadFile: %s\n", file.c_str());
    for (const std::string& line : host.printed) std::printf("GePrint: %s\n", line.c_str());
    host.End();
    std::printf("PluginEnd: done\n");
    host.Unload();
    return status;
}
