// c4dsession: a user's session in the headless Cinema 4D: the plug-in started, then the steps a
// user takes in the host, each printed with what the active document holds after it:
//   create NAME CLASS   the scene command that creates an object by class name (one undo step)
//   box                 the box command
//   undo, redo          the host's undo and redo of the active document
//   selectall           every object of the active scene selected
//   save FILE, load FILE, close
//   cube NAME           a host cube (a generator) at the top of the active document
//   collapse, convert, cleanup   the scene commands on the selected objects (one undo step each)
//   build               every object of the plug-in rebuilt
//   wall NAME           a wall at the top of the active document, set through the core: the chain
//                       (0, 0) -> (4, 0), "Left", width 0.3, height 2.5
//   cache               the host's cache request of every object of the plug-in, with the cache's
//                       counts, whether it is closed and its volume (in the core's orientation)
//   obj FILE            the first polygon object (or plug-in object's cache) as OBJ in host
//                       coordinates
//   list                the active document's objects with their wraps
//   option GROUP NAME VALUE   the options' item GROUP / NAME set (a real with a ".", else an
//                       integer), as the tools' settings are
//   draw NAME COMMAND POINTS  the creation command of that id, then in a top view a hover and a
//                       click at each point of POINTS ("x,y;x,y;..." in the work plane) through
//                       the main tool; the one object made named NAME
//   param LABEL VALUE   the attribute manager: the active object's row labelled LABEL set by the
//                       user (a real with a ".", else an integer)
//   select NAME         the top-level object NAME made the only active object
//   values              every plug-in object's panel and the options utility's panel written into
//                       a container: one line each, every parameter id of the build's table with
//                       its value ("values NAME: id=value ...", the options' line "values options:")
// c4dsession [--home DIR] [--plugins DIR] STEP...; exit 1 when a step fails or is unknown.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/ObjPanelControl.h"
#include "core/objects/host/BoxObj.h"
#include "core/options/Opt.h"
#include "core/scene/CleanupCmd.h"
#include "core/scene/GObj.h"
#include "core/tools/KaldoOptUtil.h"
#include "hosts/c4d/C4dChoiceTool.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/C4dPluginDesc.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/C4dUtilObj.h"
#include "hosts/c4d/C4dWrap.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "standins/c4d/C4dHost.h"
#include "standins/c4d/C4dModeling.h"
#include "standins/c4d/C4dToolScript.h"

namespace {
void List()
{
    C4dScene* scene = C4dScene::ActiveSceneM();
    scene->SyncAll();
    scene->SyncSel();
    BaseDocument* doc = scene->Document();
    std::printf("  document: %d undo groups, %d selected\n", doc ? doc->UndoGroupCount() : 0,
                scene->SelWrapsC().Count());
    if (!doc || !doc->GetFirstObject()) std::printf("  document: empty\n");
    for (int i = 0; i < scene->AllWrapsC().Count(); ++i) {
        const Wrap* w = scene->AllWrapsC()[i] ? scene->AllWrapsC()[i]->Obj() : nullptr;
        const auto* c = dynamic_cast<const C4dWrap*>(w);
        if (!c || !c->IsValid()) continue;
        std::printf("  object: %s type %d kind %d\n", c->Name().Text(), c->HostObject()->GetType(), c->m_kind);
    }
}

// The objects of the tree below op, in tree order.
void Walk(BaseObject* op, void (*visit)(BaseObject*, void*), void* data)
{
    for (; op; op = op->GetNext()) {
        visit(op, data);
        Walk(op->GetDown(), visit, data);
    }
}

const StatUndoOp* LastStep()
{
    const BUndo* undo = C4dScene::ActiveSceneM()->UndoC();
    return undo->Step(undo->StepCount() - 1);
}

// The options' item group / name set to value (a real with a ".", else an integer).
bool SetOption(const char* group, const char* name, const char* value)
{
    Tag* tag = g_opt.Obj() ? g_opt->OptionTag(group, name) : nullptr;
    if (!tag) return false;
    if (std::strchr(value, '.')) {
        auto* real = dynamic_cast<DblCell*>(tag->Value());
        if (!real) return false;
        real->ValueM() = std::atof(value);
        tag->Dirty();
        return true;
    }
    int* integer = tag->IntDirt();
    if (!integer) return false;
    *integer = std::atoi(value);
    return true;
}

// The creation command id, then a hover and a click at each point of points ("x,y;x,y") in a
// top view through the main tool; the one object it made, or null.
BaseObject* Draw(C4dHost& host, Int32 id, const char* points)
{
    const C4dHost::Registration* r = host.Find(C4dHost::kCommand, id);
    auto* command = r ? dynamic_cast<CommandData*>(r->object) : nullptr;
    const C4dHost::Registration* t = host.Find(C4dHost::kTool, C4dChoiceTool::kId);
    auto* tool = t ? dynamic_cast<ToolData*>(t->object) : nullptr;
    BaseDocument* doc = GetActiveDocument();
    if (!command || !tool || !command->Execute(doc) || doc->GetAction() != C4dChoiceTool::kId) return nullptr;
    std::vector<BaseObject*> before;
    for (BaseObject* op = doc->GetFirstObject(); op; op = op->GetNext()) before.push_back(op);
    BaseDraw bd;
    SetScriptTopView(bd);
    ToolInputScript script(bd);
    for (const char* at = points; at && *at;) {
        char* end = nullptr;
        const double x = std::strtod(at, &end);
        if (end == at || *end != ',') return nullptr;
        at = end + 1;
        const double y = std::strtod(at, &end);
        if (end == at || (*end && *end != ';')) return nullptr;
        at = *end ? end + 1 : end;
        script.Cursor({x, y, 0}).Click({x, y, 0});
    }
    for (bool taken : PlayToolInput(*tool, doc, &bd, script.steps))
        if (!taken) return nullptr;
    // The one top-level object that was not there before.
    BaseObject* made = nullptr;
    int count = 0;
    for (BaseObject* op = doc->GetFirstObject(); op; op = op->GetNext())
        if (std::find(before.begin(), before.end(), op) == before.end()) made = op, ++count;
    return count == 1 ? made : nullptr;
}

// The row labelled label anywhere under parent.
const ObjPanelControl* RowLabelled(const HCell& parent, const char* label)
{
    for (int i = 0; i < parent.ChildCount(); ++i) {
        const auto* row = dynamic_cast<const ObjPanelControl*>(parent.ChildAt(i));
        if (!row) continue;
        if (std::strcmp(row->Label().Text(), label) == 0) return row;
        if (const ObjPanelControl* in = RowLabelled(*row, label)) return in;
    }
    return nullptr;
}
// A container entry as text: its kind and value (memory and links by size and presence).
std::string ValueText(const GeData& d)
{
    char buf[128];
    switch (d.GetType()) {
        case GeData::kInt:
            std::snprintf(buf, sizeof(buf), "i%d", int(d.GetInt32()));
            return buf;
        case GeData::kBool:
            return d.GetBool() ? "b1" : "b0";
        case GeData::kFloat:
            std::snprintf(buf, sizeof(buf), "f%.17g", double(d.GetFloat()));
            return buf;
        case GeData::kString:
            return "s\"" + d.GetString().ToUtf8() + "\"";
        case GeData::kContainer: {
            std::string out = "{";
            const BaseContainer* c = d.GetContainer();
            for (Int32 k = 0; c && k < c->GetCount(); ++k)
                if (const GeData* e = c->GetIndexData(k))
                    out += (k ? "," : "") + std::to_string(c->GetIndexId(k)) + ":" + ValueText(*e);
            return out + "}";
        }
        case GeData::kMemory: {
            Int64 n = 0;
            const auto* bytes = static_cast<const unsigned char*>(d.GetMemory(n));
            unsigned long long h = 1469598103934665603ull;
            for (Int64 k = 0; bytes && k < n; ++k) h = (h ^ bytes[k]) * 1099511628211ull;
            std::snprintf(buf, sizeof(buf), "m%lld:%llx", (long long)n, h);
            return buf;
        }
        default:
            std::snprintf(buf, sizeof(buf), "t%d", int(d.GetType()));
            return buf;
    }
}

// The panel's values by id, ids of the build's table only (fresh ids follow the order of requests).
void PrintValues(const char* name, C4dNumPanel& panel)
{
    BaseContainer c;
    panel.ExportToPanel(&c);
    std::printf("values %s:", name);
    int fresh = 0;
    for (Int32 k = 0; k < c.GetCount(); ++k) {
        const GeData* e = c.GetIndexData(k);
        if (!e) continue;
        const Int32 id = c.GetIndexId(k);
        if (id >= C4dNumPanel::kFirstFreshParamId) ++fresh;
        else std::printf(" %d=%s", int(id), ValueText(*e).c_str());
    }
    std::printf(" (%d fresh)\n", fresh);
}

// The dialog's gadget values of every row under parent with an id of the build's table.
void PrintGadgets(const HCell& parent, const SubDialog& dialog)
{
    for (int i = 0; i < parent.ChildCount(); ++i) {
        auto* row = dynamic_cast<ObjPanelControl*>(parent.ChildAt(i));
        if (!row) continue;
        for (Int32 id = row->ItemId(); id < row->ItemId() + row->WindowIdCount(); ++id) {
            if (id >= C4dNumPanel::kFirstFreshParamId) break;
            Bool b = false;
            Int32 n = 0;
            Float f = 0;
            String t;
            if (dialog.GetBool(id, b)) std::printf(" %d=b%d", int(id), int(b));
            if (dialog.GetInt32(id, n)) std::printf(" %d=i%d", int(id), int(n));
            if (dialog.GetFloat(id, f)) std::printf(" %d=f%.17g", int(id), double(f));
            if (dialog.GetString(id, t)) std::printf(" %d=s\"%s\"", int(id), t.ToUtf8().c_str());
        }
        PrintGadgets(*row, dialog);
    }
}

// The options utility made active with its dialog laid out, its panel's values printed.
bool PrintOptionValues(C4dHost& host)
{
    const C4dPluginDesc* desc = C4dPluginDescTable::FindByCellSKey(KaldoOptUtil::kShortKey);
    auto* tool = desc ? dynamic_cast<C4dUtilObj*>(host.ToolOf(desc->Id())) : nullptr;
    BaseDocument* doc = GetActiveDocument();
    if (!tool || !doc) return false;
    doc->SetAction(desc->Id());
    SubDialog* dialog = tool->AllocSubDialog(nullptr);
    auto* panel = dialog && dialog->CreateLayout() ? dynamic_cast<C4dNumPanel*>(tool->PanelM()) : nullptr;
    if (panel) {
        PrintValues("options", *panel);
        std::printf("dialog options:");
        PrintGadgets(*panel, *dialog);
        std::printf("\n");
    }
    if (dialog) DeleteHostObj(dialog);
    doc->SetAction(0);
    return panel != nullptr;
}
}  // namespace

int main(int argc, char** argv)
{
    int i = 1;
    std::string plugins = ".";
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) C4dHost::SetHome(argv[++i]);
        else if (std::strcmp(argv[i], "--plugins") == 0 && i + 1 < argc) plugins = argv[++i];
        else break;
    }
    C4dHost host;
    host.pluginPath = plugins;
    if (!PluginStart()) {
        std::fprintf(stderr, "c4dsession: PluginStart failed\n");
        return 1;
    }
    int failed = 0;
    for (; i < argc; ++i) {
        const std::string step = argv[i];
        const bool three = step == "option" || step == "draw";
        const bool two = step == "create" || step == "param";
        const bool one =
            step == "save" || step == "load" || step == "cube" || step == "obj" || step == "wall" || step == "select";
        if ((three && i + 3 >= argc) || (two && i + 2 >= argc) || (one && i + 1 >= argc)) {
            std::fprintf(stderr, "c4dsession: %s needs its arguments\n", step.c_str());
            failed = 1;
            break;
        }
        bool ok = true;
        if (step == "option") {
            const char* group = argv[++i];
            const char* name = argv[++i];
            const char* value = argv[++i];
            ok = SetOption(group, name, value);
            std::printf("option %s %s %s: %s\n", group, name, value, ok ? "set" : "not set");
        } else if (step == "draw") {
            const char* name = argv[++i];
            const Int32 id = Int32(std::atoi(argv[++i]));
            const char* points = argv[++i];
            BaseObject* made = Draw(host, id, points);
            ok = made != nullptr;
            if (made) made->SetName(String(name));
            std::printf("draw %s %d %s: %s\n", name, id, points, ok ? "made" : "nothing made");
        } else if (step == "param") {
            const char* label = argv[++i];
            const char* value = argv[++i];
            BaseObject* op = GetActiveDocument()->GetActiveObject();
            C4dObject* bridge = op ? C4dWrap::BridgeOf(op) : nullptr;
            const ObjPanelControl* row = bridge && bridge->PanelM() ? RowLabelled(*bridge->PanelM(), label) : nullptr;
            ok = row && host.SetParameterByUser(op, row->ItemId(),
                                                std::strchr(value, '.') ? GeData(Float(std::atof(value)))
                                                                        : GeData(Int32(std::atoi(value))));
            std::printf("param %s %s: %s\n", label, value, ok ? "set" : "not set");
        } else if (two && step == "create") {
            const char* name = argv[++i];
            const char* cls = argv[++i];
            ok = C4dScene::CMD_CreateGObj(DynamicString<char>(name), DynamicString<char>(cls));
            const StatUndoOp* s = LastStep();
            std::printf("create %s %s: %s (step %s/%s %s)\n", name, cls, ok ? "made" : "nothing made", s->name.Text(),
                        s->description.Text(), s->state.Text());
        } else if (step == "box") {
            BoxObj::CMD_CreateBox(*C4dScene::ActiveSceneM());
            std::printf("box\n");
        } else if (step == "undo" || step == "redo") {
            BaseDocument* doc = GetActiveDocument();
            ok = doc && (step == "undo" ? doc->DoUndo(false) : doc->DoRedo());
            std::printf("%s: %s\n", step.c_str(), ok ? "done" : "nothing to do");
        } else if (step == "selectall") {
            C4dScene::CMD_SelectAll();
            std::printf("selectall\n");
        } else if (step == "save" || step == "load") {
            const DynamicString<char> path(argv[++i]);
            ok = step == "save" ? C4dScene::CMD_SaveScene(path) : C4dScene::CMD_LoadScene(path);
            std::printf("%s %s: %s\n", step.c_str(), path.Text(), ok ? "done" : "failed");
        } else if (step == "close") {
            C4dScene::CMD_CloseScene();
            std::printf("close\n");
        } else if (step == "cube") {
            BaseDocument* doc = GetActiveDocument();
            BaseObject* op = BaseObject::Alloc(Ocube);
            op->SetName(String(argv[++i]));
            doc->InsertObject(op, nullptr, nullptr);
            doc->SetActiveObject(op, SELECTION_NEW);
            std::printf("cube %s\n", argv[i]);
        } else if (step == "collapse" || step == "convert" || step == "cleanup") {
            ScnCmd* command = step == "collapse"  ? static_cast<ScnCmd*>(new CollapseCmd())
                              : step == "convert" ? static_cast<ScnCmd*>(new ConvertCmd())
                                                  : static_cast<ScnCmd*>(new CleanupCmd());
            command->Execute(*C4dScene::ActiveSceneM());
            delete command;
            std::printf("%s\n", step.c_str());
        } else if (step == "build") {
            int built = 0;
            Walk(
                GetActiveDocument()->GetFirstObject(),
                [](BaseObject* op, void* n) {
                    if (C4dObject* b = C4dWrap::BridgeOf(op)) {
                        b->GObjM().DirtyRecur();
                        *static_cast<int*>(n) += b->GObjM().Build();
                    }
                },
                &built);
            std::printf("build: %d objects\n", built);
        } else if (step == "wall") {
            BaseDocument* doc = GetActiveDocument();
            BaseObject* op = BaseObject::Alloc(kWallObjId);
            op->SetName(String(argv[++i]));
            doc->InsertObject(op, nullptr, nullptr);
            ok = SetWall(op) != nullptr;
            std::printf("wall %s: %s\n", argv[i], ok ? "set" : "not set");
        } else if (step == "cache") {
            Walk(
                GetActiveDocument()->GetFirstObject(),
                [](BaseObject* op, void*) {
                    if (!C4dWrap::BridgeOf(op)) return;
                    const auto* cache = dynamic_cast<const PolygonObject*>(C4dHost::Current()->BuildCache(op));
                    double vol = 0;
                    const bool closed = cache && ClosedWithVolume(*cache, vol);
                    std::printf("cache %s: %d points, %d polygons, %s, volume %.6f\n", op->GetName().ToUtf8().c_str(),
                                cache ? cache->GetPointCount() : 0, cache ? cache->GetPolygonCount() : 0,
                                closed ? "closed" : "open", -vol);
                },
                nullptr);
        } else if (step == "obj") {
            PolygonObject* found = nullptr;
            Walk(
                GetActiveDocument()->GetFirstObject(),
                [](BaseObject* op, void* f) {
                    auto** out = static_cast<PolygonObject**>(f);
                    auto* cache = dynamic_cast<PolygonObject*>(op->GetCache());
                    if (!*out && op->GetType() == Opolygon) *out = static_cast<PolygonObject*>(op);
                    else if (!*out && C4dWrap::BridgeOf(op) && cache) *out = cache;
                },
                &found);
            const char* file = argv[++i];
            ok = found && bool(std::ofstream(file) << WritePolygonObjectObj(*found));
            std::printf("obj %s: %s\n", file, ok ? "written" : "no polygon object");
        } else if (step == "select") {
            BaseDocument* doc = GetActiveDocument();
            const char* name = argv[++i];
            BaseObject* found = nullptr;
            for (BaseObject* op = doc->GetFirstObject(); op && !found; op = op->GetNext())
                if (op->GetName().ToUtf8() == name) found = op;
            ok = found != nullptr;
            if (found) doc->SetActiveObject(found, SELECTION_NEW);
            std::printf("select %s: %s\n", name, ok ? "done" : "no such object");
        } else if (step == "values") {
            for (BaseObject* op = GetActiveDocument()->GetFirstObject(); op; op = op->GetNext()) {
                C4dObject* bridge = C4dWrap::BridgeOf(op);
                if (auto* panel = bridge ? dynamic_cast<C4dNumPanel*>(bridge->PanelM()) : nullptr)
                    PrintValues(op->GetName().ToUtf8().c_str(), *panel);
            }
            ok = PrintOptionValues(host);
        } else if (step == "list") {
            std::printf("list\n");
        } else {
            std::fprintf(stderr, "c4dsession: unknown step %s\n", step.c_str());
            failed = 1;
            break;
        }
        List();
        if (!ok && step != "create") failed = 1;
    }
    PluginEnd();
    host.End();
    std::printf("PluginEnd: done\n");
    return failed;
}
