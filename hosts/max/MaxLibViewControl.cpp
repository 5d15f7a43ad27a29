/*
 * Keeps a library view, two combo boxes and a two-entry text parameter in step. A choice in a list
 * passes through ImportFromDialog to the view and then to the block; texts changed in the block
 * pass through ImportFromParamBlock to the view; Refresh carries the view's state back to the
 * lists and the block. The control id m_item_id is the folder list and m_item_id + 1 the file
 * list, while entry 0 of the parameter is the folder and entry 1 the file. FillFiles writes the
 * row map that ImportFromDialog reads, so the file list must not be filled any other way.
 */
#include "hosts/max/MaxLibViewControl.h"

#include <cstring>

#include "core/cell/values/ValueCells.h"
#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/library/OldLibFile.h"
#include "core/library/Shape3D.h"
#include "core/objects/LibOpt.h"
#include "hosts/max/MaxControlWindows.h"
#include "hosts/max/MaxText.h"

namespace {

// A missing tag or a value that is not a PathCell gives an empty text instead of null, so the
// strcmp calls in Refresh need no test of their own.
const char* TextOf(const LibOpt& opt, int tag)
{
    const Tag* t = opt.TagValueAt(tag);
    const PathCell* p = t ? dynamic_cast<const PathCell*>(t->Value()) : nullptr;
    return p ? p->Value().Text() : "";
}

void AddRow(HWND list, const char* text)
{
    // The lists are created without CBS_SORT, so each text is appended and row numbers follow the
    // order of the calls. The index arithmetic in FillFiles and ImportFromDialog depends on this.
    const WinText w = WinTextOfUtf8(text);
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
}

// A name read from outside that may select: a plain name (no separator, drive, "." or "..").
bool Selectable(const char* text) { return text && st_FileIdentifier::IsPlainName(text); }

}  // namespace

LibView* MaxLibViewControl::View() const
{
    if (!IsLibView()) return nullptr;
    return dynamic_cast<LibView*>(m_connector.ValueP());
}

// A shape that is present but not loaded also gives -1, so a filtered list leaves its file out.
int MaxLibViewControl::SubTypeOfFile(const LibFile& file)
{
    const Shape3D* s = dynamic_cast<const Shape3D*>(const_cast<LibFile&>(file).ShapeP());
    return s && s->m_loaded ? s->m_variant : -1;
}

void MaxLibViewControl::FillFolders(HWND list)
{
    // Emptied before the early return, so a row that has lost its view shows no stale folders.
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    LibView* view = View();
    LibOpt* opt = view ? view->OptP() : nullptr;
    const LibDir* type = opt ? opt->m_typeDir.Obj() : nullptr;
    if (!type) return;
    for (int i = 0; i < type->m_dirs.Count(); ++i) AddRow(list, type->m_dirs[i]->m_name.Text());
    // An index of -1 clears the selection.
    SendMessageW(list, CB_SETCURSEL, WPARAM(std::intptr_t(opt->m_dirIndex)), 0);
}

void MaxLibViewControl::FillFiles(HWND list)
{
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    // Emptied together with the list: ImportFromDialog takes an empty map to mean that row and
    // file index are equal.
    m_file_rows.ReAlloc(0);
    LibView* view = View();
    LibOpt* opt = view ? view->OptP() : nullptr;
    const LibDir* dir = opt ? opt->m_dir.Obj() : nullptr;
    if (!dir) return;
    const int a = view->SubType(), b = view->SubType2();
    if (a == -1 && b == -1) {
        for (int i = 0; i < dir->m_files.Count(); ++i) AddRow(list, dir->m_files[i]->m_name.Text());
        SendMessageW(list, CB_SETCURSEL, WPARAM(std::intptr_t(opt->m_fileIndex)), 0);
        return;
    }
    int selected = -1;
    for (int i = 0; i < dir->m_files.Count(); ++i) {
        const int sub = SubTypeOfFile(*dir->m_files[i]);
        // The test for -1 is needed because one of the two filters may itself be -1 and would
        // match every file without a loaded shape. With a = 2, b = -1 and files of sub-types 2, 5,
        // -1, 2, the map becomes {0, 3}.
        if (sub == -1 || (sub != a && sub != b)) continue;
        // Read before Add, so the count is the number of the row about to be added: in that
        // example m_fileIndex 3 selects row 1.
        if (i == opt->m_fileIndex) selected = m_file_rows.m_count;
        m_file_rows.Add(i, 8);
        AddRow(list, dir->m_files[i]->m_name.Text());
    }
    SendMessageW(list, CB_SETCURSEL, WPARAM(std::intptr_t(selected)), 0);
}

void MaxLibViewControl::CreateWindowControls(Window dialog, const tagRECT* rect, int& y)
{
    const int L = rect ? int(rect->left) : 0, W = rect ? int(rect->right - rect->left) : 0;
    LibView* view = View();
    LibOpt* opt = view ? view->OptP() : nullptr;
    const LibDir* type = opt ? opt->m_typeDir.Obj() : nullptr;
    const LibDir* dir = opt ? opt->m_dir.Obj() : nullptr;
    const auto rows = [](int n) { return n < 3 ? 3 : n > 20 ? 20 : n; };
    const DWORD style = WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST;
    const int h = m_row_height;
    // The creation height of a drop-down combo box includes its opened list, hence rows(n) rows
    // plus one for the closed field: 7 files give 8 row heights, none gives 4, 50 give 21. The
    // layout position y moves by one row only.
    HWND files = MaxChildWindow(dialog, m_item_id + 1, KALDO_WTEXT("COMBOBOX"), KALDO_WTEXT("test"), style,
                                L + m_margin, y, W - 2 * m_margin, h * rows(dir ? dir->m_files.Count() : 0) + h);
    y += h;
    HWND folders = MaxChildWindow(dialog, m_item_id, KALDO_WTEXT("COMBOBOX"), KALDO_WTEXT("test"), style, L + m_margin,
                                  y, W - 2 * m_margin, h * rows(type ? type->m_dirs.Count() : 0) + h);
    y += h;
    for (HWND list : {files, folders})
        if (list) SendMessageW(list, WM_SETFONT, WPARAM(GetFixedFont()), TRUE);
    if (files) FillFiles(files);
    if (folders) FillFolders(folders);
}

void MaxLibViewControl::AddParamToDesc(ParamBlockDesc2* desc, int)
{
    if (!desc) return;
    // The id has to be set here before any access to the block, since every GetValue and SetValue
    // below uses it.
    m_param_id = ObtainControlParamId(*this, 1, 23, 2);
    desc->AddParam(ParamID(m_param_id), L"LibView", TYPE_STRING_TAB, 2, 0, 0, p_end);
}

void MaxLibViewControl::WriteTexts(TimeValue t, bool folder, bool file)
{
    LibView* view = View();
    LibOpt* opt = view ? view->OptP() : nullptr;
    if (!m_param_block || !opt) return;
    if (folder) m_param_block->SetValue(ParamID(m_param_id), t, WideOfUtf8(TextOf(*opt, LibOpt::kDir)).Text(), 0);
    if (file) m_param_block->SetValue(ParamID(m_param_id), t, WideOfUtf8(TextOf(*opt, LibOpt::kFile)).Text(), 1);
}

void MaxLibViewControl::Refresh()
{
    HWND folders = m_dialog ? GetDlgItem(m_dialog, m_item_id) : nullptr;
    HWND files = m_dialog ? GetDlgItem(m_dialog, m_item_id + 1) : nullptr;
    LibView* view = View();
    // The lists need an active panel with both windows; the comparison with the block further down
    // runs without a dialog too.
    if (IsPanelActive(*this) && folders && files && IsDirty() && view) {
        FillFolders(folders);
        FillFiles(files);
    }
    if (!IsDirty()) return;
    HCell::Refresh();
    LibOpt* opt = view ? view->OptP() : nullptr;
    if (!m_param_block || !opt) return;
    const MCHAR *folder = nullptr, *file = nullptr;
    m_param_block->GetValue(ParamID(m_param_id), 0, folder, FOREVER, 0);
    m_param_block->GetValue(ParamID(m_param_id), 0, file, FOREVER, 1);
    // The block is written only when a text differs, so an unchanged selection does not touch it.
    // A null text counts as different.
    const bool same = folder && file && std::strcmp(Utf8OfWide(folder).Text(), TextOf(*opt, LibOpt::kDir)) == 0 &&
                      std::strcmp(Utf8OfWide(file).Text(), TextOf(*opt, LibOpt::kFile)) == 0;
    if (!same) WriteTexts(0, true, true);
}

void MaxLibViewControl::RefreshEnable()
{
    if (!IsPanelActive(*this) || !m_dialog) return;
    HWND folders = GetDlgItem(m_dialog, m_item_id);
    HWND files = GetDlgItem(m_dialog, m_item_id + 1);
    if (!folders || !files) return;
    const BOOL on = IsEnabled() ? TRUE : FALSE;
    EnableWindow(folders, on);
    EnableWindow(files, on);
}

// False means that the id is not one of this row's or there is no view; true claims the message
// even when nothing changes.
bool MaxLibViewControl::ImportFromDialog(TimeValue t, int id, Window dialog)
{
    LibView* view = View();
    if (!view || (id != m_item_id && id != m_item_id + 1)) return false;
    HWND list = dialog ? GetDlgItem(dialog, id) : nullptr;
    // CB_ERR is negative, so a missing window and an empty selection leave by the same test.
    const LRESULT row = list ? SendMessageW(list, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (row < 0) return true;  // no row chosen: nothing changes
    if (id == m_item_id) {
        view->ChangeDirI(int(row));
        WriteTexts(t, true, false);
    } else {
        int file = int(row);
        // With the map {0, 3}, row 1 means file 3. A filter without matches also leaves the map
        // empty, but then there is no row to choose.
        if (m_file_rows.m_count > 0) {
            if (file >= m_file_rows.m_count) return true;
            file = m_file_rows.m_array[file];
        }
        view->ChangeFileI(file);
        WriteTexts(t, false, true);
    }
    Dirty();
    return true;
}

void MaxLibViewControl::ImportFromParamBlock(TimeValue)
{
    LibView* view = View();
    if (!view || !m_param_block) return;
    const MCHAR *folder = nullptr, *file = nullptr;
    m_param_block->GetValue(ParamID(m_param_id), 0, folder, FOREVER, 0);
    m_param_block->GetValue(ParamID(m_param_id), 0, file, FOREVER, 1);
    LibOpt* opt = view->OptP();
    if (folder && file && opt) {
        // Both texts are converted into local strings before ChangeDirI alters the view.
        const DynamicString<char> folderText = Utf8OfWide(folder), fileText = Utf8OfWide(file);
        if (const LibDir* type = opt->m_typeDir.Obj(); type && Selectable(folderText.Text()))
            for (int i = 0; i < type->m_dirs.Count(); ++i)
                if (std::strcmp(type->m_dirs[i]->m_name.Text(), folderText.Text()) == 0) {
                    view->ChangeDirI(i);
                    break;
                }
        // m_dir is read again after the folder change, so the file name is searched in the folder
        // just selected; doing the file first would search the old one. A name that is not listed
        // leaves the selection alone.
        if (const LibDir* dir = opt->m_dir.Obj(); dir && Selectable(fileText.Text()))
            for (int i = 0; i < dir->m_files.Count(); ++i)
                if (std::strcmp(dir->m_files[i]->m_name.Text(), fileText.Text()) == 0) {
                    view->ChangeFileI(i);
                    break;
                }
    }
    // Also set when no name matched, so that Refresh compares the view with the block again and
    // replaces texts that differ.
    Dirty();
}
