// Fuzz target: containers and dialog answers of any indices and names imported into the library
// rows of an element's panel, of a shingles object's (its presets, its shingle and its connector
// browsers), of a window's (its three layers) and a fence's (fence and column), and of the
// add-to-library utility's panel (the utility active, its dialog laid out)
// over libraries of a few folders in the fuzz host's home, with descriptions, exports and the
// shingles' preset and connector buttons (a new folder named by the input) between them. Nothing traps; the selection is always a folder and a file the view lists (or none);
// nothing is made or removed outside the preset library's type folder; no connector goes but the
// one a valid index names.
//
// Input: records of 12 bytes: an operation, an id offset (0 to 3, else the full import's -1),
// a length and 9 payload bytes (an int32 index, or a name of up to 9 characters, NULs included);
// a cut record ends.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/cell/requests/MessageCell.h"
#include "core/library/AddToLibUtil.h"
#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/library/OldLibFile.h"
#include "core/library/host/ElementObj.h"
#include "core/library/host/ShinglesObj.h"
#include "core/objects/LibOpt.h"
#include "hosts/c4d/C4dLibViewControl.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dUtilObj.h"
#include "hosts/c4d/C4dWrap.h"
#include "standins/c4d/C4dDescription.h"
#include "standins/c4d/C4dDialogs.h"
#include "standins/c4d/C4dHost.h"
#include "testing/host/TestSysIO.h"

namespace {
void Check(bool condition)
{
    if (!condition) std::abort();
}

constexpr Int32 kElementObjId = 1037414;
constexpr Int32 kShinglesObjId = 1038921;
constexpr Int32 kAddToLibId = 1038200;
constexpr Int32 kWinDoorObjId = 1037412;
constexpr Int32 kFenceObjId = 1037413;
constexpr int kRows = 10;

// The files of a type's folder below root: folder/name pairs (the extension added).
void MakeFiles(const std::string& root, int type, std::initializer_list<const char*> files)
{
    const std::string dir = root + "/" + libDesc[type].folder;
    for (const char* f : files) {
        const std::filesystem::path p = dir + "/" + f + libDesc[type].ext;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
}

// The names below dir but those below skip (sorted), as the fuzz input may only add nothing there.
std::string Listing(const std::string& dir, const std::string& skip)
{
    std::string out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string path = it->path().string();
        if (path.rfind(skip + "/", 0) != 0) out += path + "\n";
    }
    return out;
}

struct Session {
    TempHome home;
    C4dHost host;
    std::string before, presets;
    BaseObject* op = nullptr;
    ShinglesObj* shingles = nullptr;
    // The element's row, the shingles' preset, shingle and connector rows, the add-to-library
    // utility's row, the window's three and the fence's two; the nodes they are described on.
    C4dLibViewControl* rows[kRows] = {};
    BaseList2D* nodes[kRows] = {};
    SubDialog* utilDialog = nullptr;
    Session()
    {
        Check(PluginStart());
        Check(g_lib.Obj() != nullptr);
        const std::string root = g_lib->m_root.Text();
        MakeFiles(root, ElementObj::kElementType, {"A/a1", "A/a2", "B/b1", "C/c1"});
        MakeFiles(root, ShinglesObj::kShingleLib, {"S/s1", "S/s2", "T/t1"});
        MakeFiles(root, ShinglesObj::kPresetLibType, {"P/p1", "P/p2", "Q/q1"});
        presets = std::filesystem::path(root + "/" + libDesc[ShinglesObj::kPresetLibType].folder).lexically_normal();
        if (!presets.empty() && presets.back() == '/') presets.pop_back();
        op = Made(kElementObjId);
        rows[0] = LibRow(C4dWrap::BridgeOf(op)->PanelM(), 0);
        BaseObject* sh = Made(kShinglesObjId);
        shingles = dynamic_cast<ShinglesObj*>(&C4dWrap::BridgeOf(sh)->GObjM());
        Check(shingles != nullptr);
        for (int k = 0; k < 3; ++k) rows[1 + k] = LibRow(C4dWrap::BridgeOf(sh)->PanelM(), k);
        nodes[0] = nodes[1] = nodes[2] = nodes[3] = op;
        // The add-to-library utility made the document's tool, its dialog laid out.
        auto* tool = dynamic_cast<C4dUtilObj*>(host.ToolOf(kAddToLibId));
        Check(tool != nullptr);
        GetActiveDocument()->SetAction(kAddToLibId);
        utilDialog = tool->AllocSubDialog(nullptr);
        Check(utilDialog && utilDialog->CreateLayout());
        rows[4] = FirstLibRow(tool->PanelM());
        Check(rows[4] && rows[4]->ViewP() && rows[4]->ViewP()->OptP());
        MakeFiles(root, LibOptType(*rows[4]->ViewP()->OptP()), {"A/a1", "A/a2", "B/b1", "C/c1"});
        BaseObject* window = Made(kWinDoorObjId);
        for (int k = 0; k < 3; ++k) rows[5 + k] = LibRow(C4dWrap::BridgeOf(window)->PanelM(), k);
        BaseObject* fence = Made(kFenceObjId);
        for (int k = 0; k < 2; ++k) rows[8 + k] = LibRow(C4dWrap::BridgeOf(fence)->PanelM(), k);
        for (int k = 5; k < kRows; ++k) {
            nodes[k] = k < 8 ? window : fence;
            Check(rows[k] && rows[k]->ViewP() && rows[k]->ViewP()->OptP());
            MakeFiles(root, LibOptType(*rows[k]->ViewP()->OptP()), {"A/a1", "A/a2", "B/b1"});
        }
        for (C4dLibViewControl* r : rows) Check(r && r->ViewP());
        before = Listing(home.Dir(), presets);
    }
    static BaseObject* Made(Int32 type)
    {
        BaseObject* made = BaseObject::Alloc(type);
        GetActiveDocument()->InsertObject(made, nullptr, nullptr);
        C4dObject* bridge = C4dWrap::BridgeOf(made);
        Check(bridge != nullptr);
        bridge->InitGObj(made);
        return made;
    }
    // The nth top-level library row of an object's panel.
    static C4dLibViewControl* LibRow(ObjPanel* panel, int nth)
    {
        for (int i = 0; panel && i < panel->ChildCount(); ++i)
            if (auto* r = dynamic_cast<C4dLibViewControl*>(panel->ChildAt(i)); r && nth-- == 0) return r;
        return nullptr;
    }
    // The first library row under parent, depth first (the utility's sits in a group).
    static C4dLibViewControl* FirstLibRow(HCell* parent)
    {
        for (int i = 0; parent && i < parent->ChildCount(); ++i) {
            if (auto* r = dynamic_cast<C4dLibViewControl*>(parent->ChildAt(i))) return r;
            if (C4dLibViewControl* in = FirstLibRow(parent->ChildAt(i))) return in;
        }
        return nullptr;
    }
};
Session* g_session = nullptr;

template <class Item>
bool ListedOrNone(const Container<Item>* list, const char* name)
{
    if (!name[0]) return true;
    for (int i = 0; list && i < list->Count(); ++i)
        if (std::strcmp((*list)[i]->m_name.Text(), name) == 0) return true;
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_session) g_session = new Session();
    Session& session = *g_session;
    session.host.MakeCurrent();
    int current = 0;
    for (C4dLibViewControl* r : session.rows) r->ViewP()->ChangeDir("");
    BaseContainer bc;
    SubDialog dialog;

    for (std::size_t at = 0; at + 12 <= size; at += 12) {
        C4dLibViewControl& row = *session.rows[current];
        LibView& view = *row.ViewP();
        const int id = row.ItemId();
        const std::uint8_t op = data[at], off = data[at + 1], length = data[at + 2] % 10;
        const std::uint8_t* payload = data + at + 3;
        Int32 index = 0;
        std::memcpy(&index, payload, sizeof index);
        std::u32string name;
        for (int k = 0; k < length; ++k) name.push_back(char32_t(payload[k]));
        const int event = off < 4 ? id + off : -1;
        switch (op % 9) {
            case 0:
                bc.SetInt32(id + off % 2, index);
                break;
            case 1:
                bc.SetString(id + 2 + off % 2, String::FromCharacters(name));
                break;
            case 2:
                row.ImportFromPanel(&bc, event);
                break;
            case 3: {
                Description desc;
                row.CreateC4DWindowControl(session.nodes[current], nullptr, &desc);
                Check(desc.Parameters().size() == 2);
                break;
            }
            case 4:
                row.ExportToPanel(&bc);
                break;
            case 5:
                row.IniDlg(&dialog);
                row.CreateDialogControl();
                dialog.SetInt32(id + off % 2, index);
                row.ImportFromPanel(nullptr, event);
                row.IniDlg(nullptr);
                break;
            case 6:
                view.Refresh();
                break;
            case 7: {
                // A preset or connector command of the shingles, a new folder's name typed.
                static const unsigned long long kCommands[5] = {
                    ShinglesObj_NewLib::kShortKey, ShinglesObj_DeletePreset::kShortKey,
                    ShinglesObj_DeleteLib::kShortKey, ShinglesObj_AddConnector::kShortKey,
                    ShinglesObj_DeleteConnector::kShortKey};
                const unsigned long long key = kCommands[off % 5];
                if (key == ShinglesObj_NewLib::kShortKey)
                    session.host.dialogScripts.push_back(
                        {{C4dHost::DialogStep::kSetText, 5002, String::FromCharacters(name)},
                         {C4dHost::DialogStep::kPress, 1, String()}});
                const LibOptContCell* list = session.shingles->ConnectorsP();
                const int count = list ? list->Count() : 0;
                const int act = session.shingles->TagValueAt(ShinglesObj::kConnectorListAct)->Int();
                SObject<Cell> command(Cell::CreateByKey(key));
                if (command.Obj()) session.shingles->Processing(*command.Obj());
                session.host.dialogScripts.clear();
                const int now = list ? list->Count() : 0;
                if (key == ShinglesObj_DeleteConnector::kShortKey)
                    Check(now == (act >= 0 && act < count ? count - 1 : count));
                else if (key != ShinglesObj_AddConnector::kShortKey) Check(now == count);
                session.shingles->Refresh();
                break;
            }
            default:
                current = (current + 1) % kRows;
                break;
        }
        for (C4dLibViewControl* r : session.rows) {
            LibView& v = *r->ViewP();
            v.Refresh();
            const LibOpt* opt = v.OptP();
            Check(opt != nullptr);
            const LibDir* type = opt->m_typeDir.Obj();
            const LibDir* dir = opt->m_dir.Obj();
            Check(ListedOrNone(type ? &type->m_dirs : nullptr, LibOptText(*opt, LibOpt::kDir)));
            Check(ListedOrNone(dir ? &dir->m_files : nullptr, LibOptText(*opt, LibOpt::kFile)));
        }
    }
    Check(Listing(session.home.Dir(), session.presets) == session.before);
    return 0;
}
