// Fuzz target: containers and dialog answers of any indices and names imported into the library
// row of an element's panel over a library of three folders in the fuzz host's home, with
// descriptions and exports between them; then the same into the library row of the
// add-to-library utility's panel (the utility active, its dialog laid out) over its own library
// of three folders. Nothing traps; the selection is always a folder and a file the view lists (or
// none); nothing is made outside the library's type folders.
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

#include "core/library/AddToLibUtil.h"
#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/library/OldLibFile.h"
#include "core/library/host/ElementObj.h"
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
constexpr Int32 kAddToLibId = 1038200;

// The names below dir (sorted), as the fuzz input may only add nothing.
std::string Listing(const std::string& dir)
{
    std::string out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        out += it->path().string() + "\n";
    return out;
}

// A folder tree of the library type's folder: A holding two files, B and C one each.
void MakeFolders(int libType)
{
    const std::string type = std::string(g_lib->m_root.Text()) + "/" + libDesc[libType].folder;
    for (const char* f : {"A/a1", "A/a2", "B/b1", "C/c1"}) {
        const std::filesystem::path p = type + "/" + f + libDesc[libType].ext;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
}

// The first library row under parent.
C4dLibViewControl* LibRow(HCell* parent)
{
    for (int i = 0; parent && i < parent->ChildCount(); ++i) {
        if (auto* r = dynamic_cast<C4dLibViewControl*>(parent->ChildAt(i))) return r;
        if (C4dLibViewControl* in = LibRow(parent->ChildAt(i))) return in;
    }
    return nullptr;
}

struct Session {
    TempHome home;
    C4dHost host;
    std::string before;
    BaseObject* op = nullptr;
    C4dLibViewControl* row = nullptr;
    C4dLibViewControl* utilRow = nullptr;
    SubDialog* utilDialog = nullptr;
    Session()
    {
        Check(PluginStart());
        Check(g_lib.Obj() != nullptr);
        MakeFolders(ElementObj::kElementType);
        op = BaseObject::Alloc(kElementObjId);
        GetActiveDocument()->InsertObject(op, nullptr, nullptr);
        C4dObject* bridge = C4dWrap::BridgeOf(op);
        Check(bridge != nullptr);
        bridge->InitGObj(op);
        row = LibRow(bridge->PanelM());
        Check(row && row->ViewP());
        // The add-to-library utility made the document's tool, its dialog laid out.
        auto* tool = dynamic_cast<C4dUtilObj*>(host.ToolOf(kAddToLibId));
        Check(tool != nullptr);
        GetActiveDocument()->SetAction(kAddToLibId);
        utilDialog = tool->AllocSubDialog(nullptr);
        Check(utilDialog && utilDialog->CreateLayout());
        utilRow = LibRow(tool->PanelM());
        Check(utilRow && utilRow->ViewP() && utilRow->ViewP()->OptP());
        MakeFolders(LibOptType(*utilRow->ViewP()->OptP()));
        before = Listing(home.Dir());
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

// The records into row (described on node), checking the selection after each.
void Drive(C4dLibViewControl& row, BaseList2D* node, const std::uint8_t* data, std::size_t size)
{
    LibView& view = *row.ViewP();
    view.ChangeDir("");
    const int id = row.ItemId();
    BaseContainer bc;
    SubDialog dialog;

    for (std::size_t at = 0; at + 12 <= size; at += 12) {
        const std::uint8_t op = data[at], off = data[at + 1], length = data[at + 2] % 10;
        const std::uint8_t* payload = data + at + 3;
        Int32 index = 0;
        std::memcpy(&index, payload, sizeof index);
        std::u32string name;
        for (int k = 0; k < length; ++k) name.push_back(char32_t(payload[k]));
        const int event = off < 4 ? id + off : -1;
        switch (op % 7) {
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
                row.CreateC4DWindowControl(node, nullptr, &desc);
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
            default:
                view.Refresh();
                break;
        }
        view.Refresh();
        const LibOpt* opt = view.OptP();
        Check(opt != nullptr);
        const LibDir* type = opt->m_typeDir.Obj();
        const LibDir* dir = opt->m_dir.Obj();
        Check(ListedOrNone(type ? &type->m_dirs : nullptr, LibOptText(*opt, LibOpt::kDir)));
        Check(ListedOrNone(dir ? &dir->m_files : nullptr, LibOptText(*opt, LibOpt::kFile)));
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_session) g_session = new Session();
    g_session->host.MakeCurrent();
    Drive(*g_session->row, g_session->op, data, size);
    Drive(*g_session->utilRow, nullptr, data, size);
    Check(Listing(g_session->home.Dir()) == g_session->before);
    return 0;
}
