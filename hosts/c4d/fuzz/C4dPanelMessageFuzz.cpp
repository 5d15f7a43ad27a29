// Fuzz target: description messages and dialog commands as a careless or hostile host would send
// them to a panel of recording rows (ids 450000 to 450008 in a group, a horizontal group and a
// switch) in a tag of a wall, read from the wall's container: any type, ids negative, huge,
// inside and between the rows, null records and empty ids, in any order. Nothing traps; an event
// reaches at most one row, and only the row that owns its id; no undo step stays open after an
// edit's end. Besides, presses (18) of any id to the wall's own panel, whose rows are its
// template's: a press reaches at most the button owning its id and runs only that button's
// command (the chain loses a point only for its "Delete last"); and commands of any id to the move
// utility's dialog, each closing its undo step.
//
// Input: records of 5 bytes: a selector (the message type 16, 18, 19, 31, another type, a null
// record, an empty id, a dialog command, a press to the wall's panel or a command to a utility's
// dialog: the selector's eleventh part chooses the utility, the move utility's first) and the id
// (int32, little-endian); a cut record ends.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/cell/requests/MessageCell.h"
#include "core/foundation/SysIO.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/scene/GObj.h"
#include "core/tools/NetTool.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/C4dUtilObj.h"
#include "hosts/c4d/C4dWrap.h"
#include "hosts/c4d/tests/C4dRecordingControl.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "standins/c4d/C4dHost.h"
#include "testing/host/TestSysIO.h"

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}

class FuzzPanel : public C4dNumPanel {
public:
    explicit FuzzPanel(std::vector<std::string>& log) : m_log(log)
    {
        AddGroup(TagPath(), false, "g", true);
        Row(1);
        Row(3);
        BeginHGroup();
        Row(1);
        Row(2);
        EndHGroup();
        SwitchBegin(TagPath());
        SwitchCase(0);
        Row(1);
        SwitchEnd();
        PreprocessIDs();
    }
    void Row(int count)
    {
        AddToCurrentParent(new C4dRecordingControl(m_log, count, std::to_string(ChildCount()).c_str()));
    }

private:
    std::vector<std::string>& m_log;
};

struct Session {
    TempHome home;
    C4dHost host;
    Session()
    {
        // The cell version test opens its log with the system's program: nothing is started here.
        SysIO::SetProgramStarter([](const char*, const char* const*) { return true; });
        Check(PluginStart());
    }
};
Session* g_session = nullptr;

// The utilities whose dialogs take commands: move, join, explode, the arc, rectangle, point,
// knife, circle and line cuts, quad UV, edge to stair, rectangle UV, random UV, cell version test.
constexpr Int32 kUtilityIds[] = {1038825, 1039598, 1039599, 1039593, 1039592, 1039574, 1039573,
                                 1039591, 1039590, 1039575, 1039939, 1039577, 1039576, 1039669};
constexpr int kUtilityCount = int(sizeof kUtilityIds / sizeof kUtilityIds[0]);

// Whether the row is a button whose command is cls.
bool IsButtonOf(const ObjPanelControl* row, unsigned long long cls)
{
    const PanBtnControl* b = dynamic_cast<const PanBtnControl*>(row);
    if (!b) return false;
    SObject<Cell> command = b->Script().ExeSM();
    return command.Obj() && command->ShortKey() == cls;
}

// The id of the entry's "Import <id>" or "Accept <id>", or -1.
long long LoggedId(const std::string& entry)
{
    const std::size_t space = entry.rfind(' ');
    return space == std::string::npos ? -1 : std::atoll(entry.c_str() + space + 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_session) g_session = new Session();
    C4dHost& host = g_session->host;
    host.MakeCurrent();
    BaseDocument* doc = BaseDocument::Alloc();
    InsertBaseDocument(doc);
    BaseObject* wall = BaseObject::Alloc(kWallObjId);
    doc->InsertObject(wall, nullptr, nullptr);
    GObj* obj = SetWall(wall);
    Check(obj != nullptr);
    C4dScene* scene = C4dScene::FindSceneDefer(doc);

    // The panel sits in a tag of the wall (which owns it), so that its events open undo steps.
    std::vector<std::string> log;
    FuzzPanel* owned = new FuzzPanel(log);
    Check(obj->AddValueTag("FuzzPan", owned) != nullptr);
    FuzzPanel& panel = *owned;
    Check(panel.IsWrap());
    C4dNumPanel* own = dynamic_cast<C4dNumPanel*>(C4dWrap::BridgeOf(wall)->PanelM());
    Check(own && own->ChildCount() > 0);
    NetTool& chain = *dynamic_cast<WallObj*>(obj)->ToolP();
    // The active utility and its dialog (a dialog of a tool no longer active is freed).
    int active = -1;
    SubDialog* utilityDialog = nullptr;
    const BaseContainer message;
    for (std::size_t at = 0; at + 5 <= size; at += 5) {
        Int32 id = 0;
        std::memcpy(&id, data + at + 1, sizeof id);
        const DescID desc(id);
        const DescID empty;
        DescriptionEditBegin begin{wall, &desc};
        DescriptionCommand press{desc};
        DescriptionValueSet set{&desc, 0};
        DescriptionCommand pressNone{empty};
        log.clear();
        bool handled = false;
        switch (data[at] % 11) {
            case 0:
                handled = panel.Message(wall, MSG_DESCRIPTION_EDIT_BEGIN, &begin);
                break;
            case 1:
                handled = panel.Message(wall, MSG_DESCRIPTION_COMMAND, &press);
                break;
            case 2:
                handled = panel.Message(wall, MSG_DESCRIPTION_VALUE_SET, &set);
                break;
            case 3:
                handled = panel.Message(wall, MSG_DESCRIPTION_EDIT_END, nullptr);
                Check(!scene->UndoC()->m_open);
                break;
            case 4:
                // Any other message; the description messages carry their own records (below).
                if (id == MSG_DESCRIPTION_EDIT_BEGIN || id == MSG_DESCRIPTION_COMMAND ||
                    id == MSG_DESCRIPTION_VALUE_SET || id == MSG_DESCRIPTION_EDIT_END)
                    break;
                handled = panel.Message(wall, id, &set);
                break;
            case 5:
                handled = panel.Message(wall, MSG_DESCRIPTION_VALUE_SET, nullptr);
                break;
            case 6:
                handled = panel.Message(wall, MSG_DESCRIPTION_COMMAND, &pressNone);
                break;
            case 7:
                handled = panel.Message(nullptr, MSG_DESCRIPTION_VALUE_SET, &set);
                break;
            case 8:
                handled = panel.C4dDlgCommand(id, message);
                break;
            case 9: {
                const ObjPanelControl* owner = own->FindControlByPanelItemId(id).Obj();
                const int points = chain.PointCount();
                own->Message(wall, MSG_DESCRIPTION_COMMAND, &press);
                if (IsButtonOf(owner, NetTool_DeleteLast::kShortKey)) Check(chain.PointCount() >= points - 1);
                else Check(chain.PointCount() == points);
                break;
            }
            default: {
                const int which = (data[at] / 11) % kUtilityCount;
                if (which != active || !utilityDialog) {
                    if (utilityDialog) DeleteHostObj(utilityDialog);
                    active = which;
                    doc->SetAction(kUtilityIds[which]);
                    ToolData* utility = host.ToolOf(kUtilityIds[which]);
                    utilityDialog = utility ? utility->AllocSubDialog(nullptr) : nullptr;
                    Check(utilityDialog && utilityDialog->CreateLayout());
                }
                // A command a row takes runs under a step of its own and closes it.
                const bool open = scene->UndoC()->m_open;
                utilityDialog->Command(id, message);
                Check(open || !scene->UndoC()->m_open);
                break;
            }
        }
        int reached = 0;
        for (const std::string& entry : log) {
            if (entry.find(" Import ") == std::string::npos && entry.find(" Accept ") == std::string::npos) continue;
            ++reached;
            Check(LoggedId(entry) == id);
            const ObjPanelControl* owner = panel.FindControlByPanelItemId(id).Obj();
            Check(owner && id >= owner->ItemId() && id < owner->ItemId() + owner->WindowIdCount());
        }
        Check(reached <= 1);
        Check(handled || reached == 0);
    }
    panel.Message(wall, MSG_DESCRIPTION_EDIT_END, nullptr);
    Check(!scene->UndoC()->m_open);
    if (utilityDialog) DeleteHostObj(utilityDialog);
    doc->SetAction(0);
    KillDocument(doc);
    C4dScene::DeleteScenes();
    return 0;
}
