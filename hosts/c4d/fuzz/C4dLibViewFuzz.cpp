// Fuzz target: containers and dialog answers of any indices and names imported into the library
// row of an element's panel over a library of three folders in the fuzz host's home, with
// descriptions and exports between them. Nothing traps; the selection is always a folder and a
// file the view lists (or none); nothing is made outside the library's type folder.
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

#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/library/OldLibFile.h"
#include "core/library/host/ElementObj.h"
#include "core/objects/LibOpt.h"
#include "hosts/c4d/C4dLibViewControl.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/C4dPluginMain.h"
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

struct Session {
    TempHome home;
    C4dHost host;
    std::string before;
    BaseObject* op = nullptr;
    C4dLibViewControl* row = nullptr;
    Session()
    {
        Check(PluginStart());
        Check(g_lib.Obj() != nullptr);
        const std::string type = std::string(g_lib->m_root.Text()) + "/" + libDesc[ElementObj::kElementType].folder;
        for (const char* f : {"A/a1", "A/a2", "B/b1", "C/c1"}) {
            const std::filesystem::path p = type + "/" + f + libDesc[ElementObj::kElementType].ext;
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p) << "x";
        }
        before = Listing(home.Dir());
        op = BaseObject::Alloc(kElementObjId);
        GetActiveDocument()->InsertObject(op, nullptr, nullptr);
        C4dObject* bridge = C4dWrap::BridgeOf(op);
        Check(bridge != nullptr);
        bridge->InitGObj(op);
        ObjPanel* panel = bridge->PanelM();
        for (int i = 0; panel && i < panel->ChildCount(); ++i)
            if (auto* r = dynamic_cast<C4dLibViewControl*>(panel->ChildAt(i))) row = r;
        Check(row && row->ViewP());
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
    g_session->host.MakeCurrent();
    C4dLibViewControl& row = *g_session->row;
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
                row.CreateC4DWindowControl(g_session->op, nullptr, &desc);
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
    Check(Listing(g_session->home.Dir()) == g_session->before);
    return 0;
}
