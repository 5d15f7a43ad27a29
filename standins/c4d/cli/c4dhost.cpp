// c4dhost: the headless Cinema 4D's command line (load, start, the registry, the start messages,
// end, unload). With --document the file is loaded after the start (its objects' node data read
// by the plug-in); --cache asks the cache of every object with object node data as the host's
// rebuild does and prints its counts, closure and signed host volume; --obj writes the first
// cache as OBJ. --command runs a registered command on the active document; --tool-script plays a
// script of tool input (C4dToolScript.h's bytes) through the document's tool in the script's top
// view, then prints the answers, the document's objects and undo groups (--cache: their caches)
// and every top-level object's offset. --action sets the document's tool before the script;
// --core-message sends a core message to the message plug-ins after it; --undo undoes the latest
// group at the end and prints the offsets again.
// --python runs a Python file after the module message 1027123 (the interpreter is started once
// for the run and ended before the end): the modules and their methods, what the script printed,
// its error and its outcome, then the active document's objects and undo groups.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "standins/c4d/C4dHost.h"
#include "standins/c4d/C4dModeling.h"
#include "standins/c4d/C4dToolScript.h"

namespace {

// The cache of every object of doc with object node data, as the host's rebuild asks it; the
// first one.
const PolygonObject* PrintCaches(C4dHost& host, BaseDocument* doc)
{
    const PolygonObject* first = nullptr;
    for (BaseObject* op = doc ? doc->GetFirstObject() : nullptr; op; op = op->GetNext()) {
        if (!dynamic_cast<ObjectData*>(op->GetNodeData())) continue;
        const auto* poly = dynamic_cast<const PolygonObject*>(host.BuildCache(op));
        double volume = 0;
        const bool closed = poly && PolygonObjectClosed(*poly, &volume);
        std::printf("cache %s: %d points, %d polygons, %s, volume %.6f\n", op->GetName().ToUtf8().c_str(),
                    poly ? poly->GetPointCount() : 0, poly ? poly->GetPolygonCount() : 0, closed ? "closed" : "open",
                    volume);
        if (!first) first = poly;
    }
    return first;
}

std::vector<unsigned char> ReadBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The modules made, then each file run in fresh globals; 1 when a file is missing or raised.
int RunPythonFiles(C4dHost& host, const std::vector<const char*>& files)
{
    for (const C4dHost::PythonModule& m : host.modules) {
        std::printf("python module %s:", m.name.c_str());
        for (const C4dHost::PythonMethod& f : m.methods) std::printf(" %s", f.name.c_str());
        std::printf("\n");
    }
    int status = 0;
    for (const char* file : files) {
        const std::vector<unsigned char> bytes = ReadBytes(file);
        std::fflush(stdout);
        const bool ran = !bytes.empty() && host.RunPython(std::string(bytes.begin(), bytes.end()));
        if (!host.scriptRuns.empty() && !host.scriptRuns.back().error.empty())
            std::printf("python error: %s\n", host.scriptRuns.back().error.c_str());
        std::printf("python %s: %s\n", file, ran ? "ran" : "failed");
        if (!ran) status = 1;
    }
    BaseDocument* doc = GetActiveDocument();
    for (BaseObject* op = doc ? doc->GetFirstObject() : nullptr; op; op = op->GetNext())
        std::printf("object %d %s\n", op->GetType(), op->GetName().ToUtf8().c_str());
    std::printf("undo groups: %d\n", doc ? doc->UndoGroupCount() : 0);
    return status;
}

void PrintOffsets(BaseDocument* doc)
{
    for (BaseObject* op = doc->GetFirstObject(); op; op = op->GetNext()) {
        const Vector v = op->GetMg().off;
        std::printf("offset %s: %.6f %.6f %.6f\n", op->GetName().ToUtf8().c_str(), v.x, v.y, v.z);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const char* module = nullptr;
    const char* home = nullptr;
    bool listing = false;
    bool failGui = false;
    bool cache = false;
    const char* document = nullptr;
    const char* obj = nullptr;
    int command = 0;
    const char* toolScript = nullptr;
    std::vector<const char*> pythonFiles;
    int action = 0, coreMessage = 0;
    bool undo = false;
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
        } else if (std::strcmp(argv[i], "--command") == 0 && i + 1 < argc) {
            command = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--tool-script") == 0 && i + 1 < argc) {
            toolScript = argv[++i];
        } else if (std::strcmp(argv[i], "--python") == 0 && i + 1 < argc) {
            pythonFiles.push_back(argv[++i]);
        } else if (std::strcmp(argv[i], "--action") == 0 && i + 1 < argc) {
            action = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--core-message") == 0 && i + 1 < argc) {
            coreMessage = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--undo") == 0) {
            undo = true;
        } else {
            module = argv[i];
        }
    }
    if (!module) {
        std::fprintf(
            stderr,
            "usage: c4dhost [--home DIR] [--listing] [--fail-gui] [--document FILE [--cache] [--obj FILE]] "
            "[--command ID] "
            "[--action ID] [--tool-script FILE [--cache]] [--core-message ID] [--undo] [--python FILE]... MODULE\n");
        return 2;
    }
    if (home) C4dHost::SetHome(home);
    if (!pythonFiles.empty() && !C4dHost::StartPython()) {
        std::fprintf(stderr, "c4dhost: Python does not start\n");
        return 1;
    }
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
    int status = 0;
    for (int id : {1, 1027123, 450000215, 1026662}) {
        if (id == 1026662 && !pythonFiles.empty()) status |= RunPythonFiles(host, pythonFiles);
        std::printf("PluginMessage %d: %s\n", id, host.Message(id) ? "true" : "false");
    }
    if (document) {
        BaseDocument* doc = LoadDocument(Filename(String(document)), SCENEFILTER_DEFAULT_LOAD, nullptr, nullptr);
        std::printf("LoadDocument %s: %s\n", document, doc ? "loaded" : "failed");
        if (!doc) status = 1;
        if (doc) InsertBaseDocument(doc);
        const PolygonObject* first = cache ? PrintCaches(host, doc) : nullptr;
        if (obj && !(first && std::ofstream(obj) << WritePolygonObjectObj(*first))) status = 1;
    }
    if (command) {
        const C4dHost::Registration* r = host.Find(C4dHost::kCommand, command);
        auto* data = r ? dynamic_cast<CommandData*>(r->object) : nullptr;
        BaseDocument* doc = GetActiveDocument();
        const bool ran = data && data->Execute(doc);
        std::printf("Execute %d: %s, tool %d, state 0x%08X\n", command, ran ? "true" : "false", doc->GetAction(),
                    data ? unsigned(data->GetState(doc)) : 0u);
        if (!ran) status = 1;
    }
    if (action) {
        GetActiveDocument()->SetAction(action);
        std::printf("SetAction %d: tool %d\n", action, GetActiveDocument()->GetAction());
    }
    if (toolScript) {
        const std::vector<unsigned char> bytes = ReadBytes(toolScript);
        const std::vector<ToolInputStep> steps = ToolInputBytes::Read(bytes.data(), bytes.size());
        BaseDocument* doc = GetActiveDocument();
        ToolData* tool = host.ToolOf(doc->GetAction());
        BaseDraw bd;
        SetScriptTopView(bd);
        std::string answers;
        if (tool)
            for (bool taken : PlayToolInput(*tool, doc, &bd, steps)) answers += taken ? '1' : '0';
        std::printf("tool %d script: %zu steps, answers %s\n", doc->GetAction(), steps.size(), answers.c_str());
        for (BaseObject* op = doc->GetFirstObject(); op; op = op->GetNext())
            std::printf("object %d %s\n", op->GetType(), op->GetName().ToUtf8().c_str());
        std::printf("undo groups: %d\n", doc->UndoGroupCount());
        if (cache) PrintCaches(host, doc);
        PrintOffsets(doc);
        if (!tool) status = 1;
    }
    if (coreMessage) {
        const bool answered = host.SendCoreMessage(coreMessage, BaseContainer());
        std::printf("CoreMessage %d: %s, %zu tool messages\n", coreMessage, answered ? "true" : "false",
                    host.pluginMessages.size());
    }
    if (undo) {
        BaseDocument* doc = GetActiveDocument();
        std::printf("DoUndo: %s\n", doc->DoUndo() ? "true" : "false");
        PrintOffsets(doc);
    }
    for (const std::string& file : host.loadedFiles) std::printf("LoadFile: %s\n", file.c_str());
    for (const std::string& line : host.printed) std::printf("GePrint: %s\n", line.c_str());
    host.End();
    std::printf("PluginEnd: done\n");
    host.Unload();
    C4dHost::EndPython();
    return status;
}
