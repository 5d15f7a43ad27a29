// C4dLibViewControl: the two choosers' parameters and gadgets, and the choice by index and by name.
#include "hosts/c4d/C4dLibViewControl.h"

#include <climits>

#include "core/cell/args/ParameterMap.h"
#include "core/library/LibView.h"
#include "core/objects/LibOpt.h"
#include "hosts/c4d/C4dLanguage.h"
#include "hosts/c4d/C4dRowSupport.h"
#include "standins/c4d/C4dDescription.h"

namespace {
// A name from a container as UTF-8; false for a text holding a NUL.
bool NameOf(const String& text, DynamicString<char>& out)
{
    // C4dToUtf8 stops at the first NUL, so a text "ab", NUL, "c" would pass for the entry "ab". It
    // is refused here and out keeps its value.
    for (Int32 i = 0; i < text.GetLength(); ++i)
        if (text[i] == 0) return false;
    out = C4dToUtf8(text);
    return true;
}
}  // namespace

void C4dLibViewControl::IniExTag(HCell& owner, BTag& tag)
{
    PanLibViewControl::IniExTag(owner, tag);
    // One call obtains all four ids. With m_item_id 1200, the folder index is 1200, the file index
    // 1201, the folder name 1202 and the file name 1203.
    m_item_id = ParameterMap::ObtainId(C4dOwnerKey(*this), WindowIdCount(), ec_ParamMapItemType(kItemType), 0, m_path);
}

LibView* C4dLibViewControl::ViewP() const
{
    // A connected value of another type gives null as well, just like a row without a connection.
    return IsLibView() ? dynamic_cast<LibView*>(m_connector.ValueP()) : nullptr;
}

void C4dLibViewControl::SubTypes(int& a, int& b) const
{
    const LibView* view = ViewP();
    a = view ? view->SubType() : -1;
    b = view ? view->SubType2() : -1;
}

const Container<LibDir>* C4dLibViewControl::Folders() const
{
    const LibView* view = ViewP();
    const LibOpt* opt = view ? view->OptP() : nullptr;
    // View, options and type folder may each be absent; the callers take the null result for an
    // empty list.
    const LibDir* type = opt ? opt->m_typeDir.Obj() : nullptr;
    return type ? &type->m_dirs : nullptr;
}

const Container<LibFile>* C4dLibViewControl::Files() const
{
    const LibView* view = ViewP();
    const LibOpt* opt = view ? view->OptP() : nullptr;
    // The files belong to the current folder, so after a change of folder the same file index
    // means another file.
    const LibDir* dir = opt ? opt->m_dir.Obj() : nullptr;
    return dir ? &dir->m_files : nullptr;
}

template <class Item>
void C4dLibViewControl::CreateC4DWindowControl(const DescID* single, Description* description, const char* label,
                                               const Container<Item>& list, int id)
{
    const DescID did(DescLevel{id, DTYPE_LONG, 0});
    if (!description || !C4dWanted(did, single)) return;
    BaseContainer settings = GetCustomDataTypeDefault(DTYPE_LONG);
    settings.SetInt32(DESC_CUSTOMGUI, CUSTOMGUI_CYCLE);
    settings.SetString(DESC_NAME, C4dText(label));
    settings.SetInt32(DESC_SCALEH, 1);
    settings.SetInt32(DESC_ANIMATE, DESC_ANIMATE_OFF);
    int a = -1, b = -1;
    SubTypes(a, b);
    BaseContainer cycle;
    for (int i = 0; i < list.Count(); ++i) {
        FetchListing(list, i);
        // The key is the position in the full list, not a running count: if file 1 of 0, 1, 2 is
        // not listed, the keys are 0 and 2. ImportIndex relies on this when it uses the key as an
        // index.
        if (IsListed(*list[i], a, b)) cycle.SetString(i, String(list[i]->m_name.Text()));
    }
    settings.SetContainer(DESC_CYCLE, std::move(cycle));
    description->SetParameter(did, settings, DescID(m_parent_id));
}

void C4dLibViewControl::CreateC4DWindowControl(BaseList2D* node, const DescID* single, Description* description)
{
    // Empty lists keep both choosers in the description when there is no view or folder; they then
    // offer no entries.
    const Container<LibDir> noFolders;
    const Container<LibFile> noFiles;
    const Container<LibDir>* folders = Folders();
    const Container<LibFile>* files = Files();
    CreateC4DWindowControl<LibFile>(single, description, "File", files ? *files : noFiles, m_item_id + 1);
    CreateC4DWindowControl<LibDir>(single, description, "Directory", folders ? *folders : noFolders, m_item_id);
    C4dNoticeDescribed(node);
}

void C4dLibViewControl::CreateDialogControl()
{
    if (!m_dialog) return;
    m_dialog->AddStaticText(-1, kLabelFlags, 0, 0, C4dText("File"), 0);
    m_dialog->AddComboBox(m_item_id + 1, kComboFlags, 0, 0);
    m_dialog->AddStaticText(-1, kLabelFlags, 0, 0, C4dText("Directory"), 0);
    m_dialog->AddComboBox(m_item_id, kComboFlags, 0, 0);
    // The combo boxes must exist before they are filled. With a dialog set, ExportToPanel does not
    // use the container, so null will do.
    ExportToPanel(nullptr);
}

template <class Item>
void C4dLibViewControl::RefreshDialogControl(int gadgetId, const Container<Item>& list, int current)
{
    if (!m_dialog) return;
    int a = -1, b = -1;
    SubTypes(a, b);
    // Without this, the entries of the former list would stay beside the new ones.
    m_dialog->FreeChildren(gadgetId);
    for (int i = 0; i < list.Count(); ++i) {
        FetchListing(list, i);
        if (IsListed(*list[i], a, b)) m_dialog->AddChild(gadgetId, i, String(list[i]->m_name.Text()));
    }
    // The selection follows the entries it refers to. A current of -1 matches none of them, as
    // their ids start at 0.
    m_dialog->SetInt32(gadgetId, current, INT_MIN, INT_MAX, 1, false, INT_MIN, INT_MAX);
}

// The template bodies stand in this source file, so users in other source files link against these
// instantiations. A further entry type needs its own lines here.
template void C4dLibViewControl::RefreshDialogControl<LibDir>(int, const Container<LibDir>&, int);
template void C4dLibViewControl::RefreshDialogControl<LibFile>(int, const Container<LibFile>&, int);
template void C4dLibViewControl::CreateC4DWindowControl<LibDir>(const DescID*, Description*, const char*,
                                                                const Container<LibDir>&, int);
template void C4dLibViewControl::CreateC4DWindowControl<LibFile>(const DescID*, Description*, const char*,
                                                                 const Container<LibFile>&, int);

void C4dLibViewControl::RefreshEnable()
{
    if (!ViewP() || !m_dialog) return;
    const bool on = IsEnabled();
    m_dialog->Enable(m_item_id, on);
    m_dialog->Enable(m_item_id + 1, on);
}

void C4dLibViewControl::ExportToPanel(BaseContainer* container)
{
    const LibView* view = ViewP();
    const LibOpt* opt = view ? view->OptP() : nullptr;
    // Without a view nothing is written, so the names already stored in the container survive and
    // can still be matched once a view is connected.
    if (!view) return;
    const Container<LibDir> noFolders;
    const Container<LibFile> noFiles;
    const Container<LibDir>* folders = Folders();
    const Container<LibFile>* files = Files();
    const LibDir* dir = opt ? opt->m_dir.Obj() : nullptr;
    const LibFile* file = opt ? opt->m_file.Obj() : nullptr;
    const int dirIndex = opt ? opt->m_dirIndex : -1, fileIndex = opt ? opt->m_fileIndex : -1;
    // A dialog takes precedence: its gadgets are refilled and the container is left alone.
    if (m_dialog) {
        RefreshDialogControl<LibDir>(m_item_id, folders ? *folders : noFolders, dirIndex);
        RefreshDialogControl<LibFile>(m_item_id + 1, files ? *files : noFiles, fileIndex);
        return;
    }
    if (!container) return;
    container->SetInt32(m_item_id, dirIndex);
    // With no current folder the index goes out as -1 but the stored name is not overwritten. The
    // file name below follows the same rule.
    if (dir) container->SetString(m_item_id + 2, String(dir->m_name.Text()));
    container->SetInt32(m_item_id + 1, fileIndex);
    if (file) container->SetString(m_item_id + 3, String(file->m_name.Text()));
}

void C4dLibViewControl::WriteName(const BaseContainer* container, int id, const char* text) const
{
    const C4dBoundPanel* panel = dynamic_cast<const C4dBoundPanel*>(PanelP());
    BaseContainer* bound = panel ? panel->ContainerP() : nullptr;
    // The container arrives as const, so the write goes through the panel's own pointer, and only
    // if both are the same object. Reading from another container leaves it and the bound one
    // unchanged.
    if (bound && bound == container) bound->SetString(id, String(text));
}

void C4dLibViewControl::ImportIndex(const BaseContainer* container, int id)
{
    LibView* view = ViewP();
    Int32 index = 0;
    if (m_dialog) {
        if (!m_dialog->GetInt32(id, index)) index = 0;
    } else if (container) {
        index = container->GetInt32(id, 0);
    }
    const bool folder = id == m_item_id;
    const Container<LibDir>* folders = Folders();
    const Container<LibFile>* files = Files();
    const int count = folder ? (folders ? folders->Count() : 0) : (files ? files->Count() : 0);
    // Five entries accept 0 to 4; -1 and 5 end here. A missing list counts as 0 entries and
    // rejects every index, so the list pointers below are not null when used.
    if (index < 0 || index >= count) return;
    int a = -1, b = -1;
    SubTypes(a, b);
    // An index inside the list can still name a file that the view's sub-types hide. Folders need
    // no such test, because IsListed is true for all of them.
    if (!folder && !IsListed(*(*files)[index], a, b)) return;
    if (folder) view->ChangeDirI(index);
    else view->ChangeFileI(index);
    if (m_dialog) return;
    // The options are read after the change, so the name written is that of the new choice.
    const LibOpt* opt = view->OptP();
    // The same offset of 2 fits both choosers: m_item_id leads to the folder name at + 2, and
    // m_item_id + 1 to the file name at + 3.
    if (opt) WriteName(container, id + 2, LibOptText(*opt, folder ? LibOpt::kDir : LibOpt::kFile));
}

void C4dLibViewControl::ImportFromPanel(const BaseContainer* container, int id)
{
    if (LibView* view = ViewP()) {
        if (id == m_item_id || id == m_item_id + 1) {
            ImportIndex(container, id);
        } else if (id == -1 && !m_dialog) {
            // A read of the whole row goes by the stored names and ignores the stored indexes. The
            // folder comes first, because the file list is that of the current folder.
            DynamicString<char> name;
            const String none;
            if (NameOf(container ? container->GetString(m_item_id + 2) : none, name)) view->ChangeDir(name.Text());
            if (NameOf(container ? container->GetString(m_item_id + 3) : none, name)) view->ChangeFile(name.Text());
        }
    }
    // This also runs when there is no view or the id matched nothing.
    Dirty();
}
