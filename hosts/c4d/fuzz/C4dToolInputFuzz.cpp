// Fuzz target: the host's input to the main tool as a careless or hostile host would send it:
// mouse messages with missing, NaN and huge positions, any channel and qualifier, drags of any
// length and moves, Esc at any point, keys, cursor requests with and without the removal notice,
// and the tool messages (selection, document information, the snapping record), on a document
// holding a wall; the same to the move, rotate and knife utilities on the wall and two selected
// cubes, whose selection changes before each selection message. Nothing traps; afterwards every
// undo step is closed and C4dScene::Check holds.
//
// Input: the first byte picks the start (mod 6: a fresh wall focus as the wall command leaves it,
// the wall being edited, nothing, or one of the three utilities made the document's tool), the
// rest is a script in ToolInputBytes form (standins/c4d/C4dToolScript.h). Before a selection
// message to a utility, the object of the message's information type (mod 3) changes its
// selection; with bit 3 of it set the wrap's ignore flag is set first.
#include <cstdint>
#include <cstdlib>

#include "hosts/c4d/C4dChoiceTool.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/C4dUtilObj.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "standins/c4d/C4dHost.h"
#include "standins/c4d/C4dToolScript.h"
#include "testing/host/TestSysIO.h"

namespace {
constexpr Int32 kWallCommandId = 1038897;
// The move, rotate and knife utilities.
constexpr Int32 kUtilityIds[] = {1038825, 1038869, 1039573};

void Check(bool condition)
{
    if (!condition) std::abort();
}

// The plug-in started once in a temporary home, kept for the whole run.
struct Session {
    TempHome home;
    C4dHost host;
    Session() { Check(PluginStart()); }
};
Session* g_session = nullptr;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_session) g_session = new Session();
    C4dHost& host = g_session->host;
    host.MakeCurrent();
    host.drawViews.clear();
    host.managerShows.clear();
    auto* tool = dynamic_cast<C4dChoiceTool*>(host.ToolOf(C4dChoiceTool::kId));
    Check(tool != nullptr);

    BaseDocument* doc = BaseDocument::Alloc();
    InsertBaseDocument(doc);
    BaseObject* wall = BaseObject::Alloc(kWallObjId);
    doc->InsertObject(wall, nullptr, nullptr);
    Check(SetWall(wall) != nullptr);
    BaseObject* objects[3] = {wall, BaseObject::Alloc(Ocube), BaseObject::Alloc(Ocube)};
    for (int i = 1; i < 3; ++i) {
        doc->InsertObject(objects[i], nullptr, objects[i - 1]);
        objects[i]->SetMg(Matrix{{double(2 * i), 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    }
    C4dScene* scene = C4dScene::FindSceneDefer(doc);
    const int start = size > 0 ? data[0] % 6 : 2;
    if (start == 0) {
        auto* command = dynamic_cast<CreateGObjCommand*>(host.Find(C4dHost::kCommand, kWallCommandId)->object);
        Check(command && command->Execute(doc));
    } else if (start == 1) {
        doc->SetAction(C4dChoiceTool::kId);
        doc->SetActiveObject(wall, SELECTION_NEW);
        C4dChoiceTool::SyncDocumentAndScene(doc, *scene);
    }

    BaseDraw bd;
    SetScriptTopView(bd);
    const std::vector<ToolInputStep> steps = ToolInputBytes::Read(size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
    if (start < 3) {
        PlayToolInput(*tool, doc, &bd, steps);
    } else {
        const Int32 id = kUtilityIds[start - 3];
        doc->SetActiveObject(objects[1], SELECTION_NEW);
        doc->SetActiveObject(objects[2], SELECTION_ADD);
        doc->SetAction(id);
        auto* util = dynamic_cast<C4dUtilObj*>(host.ToolOf(id));
        Check(util != nullptr);
        for (const ToolInputStep& step : steps) {
            if (step.kind == ToolInputStep::kMessage &&
                (step.channel == MSG_TOOL_STATE || step.channel == MSG_TOOL_STATE2)) {
                const unsigned info = unsigned(step.qualifier);
                if (info & 8) C4dUtilObj::m_ignore_sel_change = true;
                BaseObject* op = objects[info % 3];
                doc->SetActiveObject(op, op->GetBit(BIT_ACTIVE) ? SELECTION_SUB : SELECTION_ADD);
            }
            PlayToolInput(*util, doc, &bd, {step});
        }
        C4dUtilObj::m_ignore_sel_change = false;
    }

    Check(!scene->UndoC()->m_open);
    Check(!doc->IsUndoOpen());
    scene->SyncAll();
    scene->SyncSel();
    const char* why = "";
    Check(C4dScene::Check(*scene, &why));

    doc->SetAction(0);
    KillDocument(doc);
    C4dScene::DeleteScenes();
    return 0;
}
