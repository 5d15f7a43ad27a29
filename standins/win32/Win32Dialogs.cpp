// The modal dialogs and the common file dialogs over scripted answers.
#include "standins/win32/Win32Dialogs.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/foundation/TextEncoding.h"
#include "standins/win32/Win32.h"
#include "standins/win32/Win32DialogsStandIn.h"
#include "standins/win32/Win32GdiStandIn.h"

namespace {

// A single static instance whose address serves as the running dialog's HWND.
struct DialogWindow {
    int marker;
};
// The record's address is the item's handle, and the id lets GetDlgItem hand out the same handle
// again within one run.
struct ItemWindow {
    int id;
};

DialogWindow g_dialogWindow{0};
std::vector<ItemWindow*> g_items;
// Non-null exactly while DialogBoxParamW is calling the procedure; the other calls compare against
// it to recognise the dialog.
HWND g_running = nullptr;
HWND g_parent = nullptr;
bool g_ended = false;
INT_PTR g_result = 0;
int g_command = IDCANCEL;
win32_standin::DialogRecord g_dialogs;

bool g_chooserConfirm = false;
std::string g_chooserName;
std::vector<win32_standin::FileChooserRecord> g_choosers;

std::string Utf8(const WCHAR* units)
{
    std::string out;
    if (!units) return out;
    std::size_t n = 0;
    while (units[n]) ++n;
    Utf16UnitsToUtf8(units, n, [&](char c) { out += c; });
    return out;
}

BOOL Choose(LPOPENFILENAMEW record, bool save)
{
    if (!record) return FALSE;
    win32_standin::FileChooserRecord r{};
    r.save = save;
    r.ownerNull = record->hwndOwner == nullptr;
    // The filter list: pairs of texts, ended by an empty one.
    for (const WCHAR* p = record->lpstrFilter; p && *p;) {
        // "Text", 0, "*.x", 0, 0 gives two entries. The step past each terminator lands on the
        // next text, or on the empty one that ends the loop.
        r.filter.push_back(Utf8(p));
        while (*p) ++p;
        ++p;
    }
    r.filterIndex = record->nFilterIndex;
    r.maxFile = record->nMaxFile;
    r.initialFile = Utf8(record->lpstrFile);
    r.titleNull = record->lpstrTitle == nullptr;
    r.initialDirNull = record->lpstrInitialDir == nullptr;
    r.flags = record->Flags;
    // Recorded before the answer is chosen, so cancelled calls are listed too.
    g_choosers.push_back(r);
    if (!g_chooserConfirm || !record->lpstrFile || record->nMaxFile == 0) return FALSE;
    std::vector<WCHAR> units;
    Utf8ToUtf16Units<WCHAR>(reinterpret_cast<const unsigned char*>(g_chooserName.data()), g_chooserName.size(),
                            [&](WCHAR u) { units.push_back(u); });
    // Keeps one unit for the terminator: nMaxFile 4 cuts "abcdef" to "abc". A size of 0 has
    // already returned, so the subtraction cannot wrap.
    if (units.size() + 1 > record->nMaxFile) units.resize(record->nMaxFile - 1);
    for (std::size_t i = 0; i < units.size(); ++i) record->lpstrFile[i] = units[i];
    record->lpstrFile[units.size()] = 0;
    return TRUE;
}

}  // namespace

INT_PTR DialogBoxParamW(HINSTANCE, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM param)
{
    // Counted before the checks below, so a run that fails with -1 still shows in the record.
    ++g_dialogs.runs;
    // An integer resource name travels in the low 16 bits of the pointer.
    g_dialogs.templateId = int(reinterpret_cast<std::uintptr_t>(templateName) & 0xFFFF);
    g_dialogs.parentNull = parent == nullptr;
    // A second dialog cannot start while one runs, since the handle, parent and result are single
    // globals.
    if (g_command < 0 || !proc || g_running) return -1;
    g_running = reinterpret_cast<HWND>(&g_dialogWindow);
    g_parent = parent;
    g_ended = false;
    g_result = 0;
    proc(g_running, WM_INITDIALOG, 0, param);
    // Skipped when WM_INITDIALOG already ended the dialog. The command sits in the low word, with
    // a notification code of 0 above it.
    if (!g_ended) proc(g_running, WM_COMMAND, WPARAM(WORD(g_command)), 0);
    // Sent while g_running is still set, so the procedure can still reach its items and caption.
    // The result is read afterwards, so an EndDialog made here counts as well.
    proc(g_running, WM_DESTROY, 0, 0);
    ++g_dialogs.destroyed;
    const INT_PTR result = g_ended ? g_result : 0;
    g_running = nullptr;
    g_parent = nullptr;
    // Item handles live only as long as the dialog that handed them out.
    for (ItemWindow* item : g_items) delete item;
    g_items.clear();
    return result;
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    if (!dialog || dialog != g_running) return FALSE;
    g_ended = true;
    g_result = result;
    return TRUE;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text)
{
    BOOL native = FALSE;
    // Native windows are tried first, and their window procedure decides the result; only a handle
    // that is not native can be the scripted dialog.
    if (win32_standin::NativeSetText(window, text, native)) return native;
    if (!window || window != g_running) return FALSE;
    g_dialogs.caption = Utf8(text);
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id)
{
    if (!dialog) return nullptr;
    if (dialog != g_running) return win32_standin::NativeChild(dialog, id);
    for (ItemWindow* item : g_items)
        if (item->id == id) return reinterpret_cast<HWND>(item);
    g_items.push_back(new ItemWindow{id});
    return reinterpret_cast<HWND>(g_items.back());
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int size)
{
    // Items of the scripted dialog carry no text, so they take the same path as a missing child:
    // empty text and 0.
    const HWND item = dialog && dialog != g_running ? win32_standin::NativeChild(dialog, id) : nullptr;
    if (!item) {
        if (text && size > 0) text[0] = 0;
        return 0;
    }
    return UINT(GetWindowTextW(item, text, size));
}

HWND GetParent(HWND window) { return window && window == g_running ? g_parent : nullptr; }

BOOL GetOpenFileNameW(LPOPENFILENAMEW record) { return Choose(record, false); }
BOOL GetSaveFileNameW(LPOPENFILENAMEW record) { return Choose(record, true); }

namespace win32_standin {

void ScriptDialog(int command) { g_command = command; }
const DialogRecord& Dialogs() { return g_dialogs; }

void ScriptFileChooser(bool confirm, const char* name)
{
    g_chooserConfirm = confirm;
    g_chooserName = name ? name : "";
}
const std::vector<FileChooserRecord>& FileChoosers() { return g_choosers; }

// Clears the script and the records only; the state of a running dialog is not touched.
void ResetDialogs()
{
    g_command = IDCANCEL;
    g_dialogs = DialogRecord();
    g_chooserConfirm = false;
    g_chooserName.clear();
    g_choosers.clear();
}

}  // namespace win32_standin
