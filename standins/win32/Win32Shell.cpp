// Win32Shell: the shell's program start, the message box and the file dialog objects of COM,
// each recorded with a scripted answer.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/foundation/TextEncoding.h"
#include "standins/win32/Win32Process.h"
#include "standins/win32/Win32StandIn.h"
#include "standins/win32/Win32Windows.h"

namespace {

// A null pointer becomes the text "<null>", so a record can tell it from an empty string. A caller
// that must also tell it from a real "<null>" text passes isNull.
std::string Utf8OrNull(const WCHAR* w, bool* isNull = nullptr)
{
    if (isNull) *isNull = w == nullptr;
    if (!w) return "<null>";
    size_t n = 0;
    while (w[n]) ++n;
    std::string out;
    Utf16UnitsToUtf8(w, n, [&](char c) { out.push_back(c); });
    return out;
}

// ShellCalls and MessageBoxes hand out pointers into these vectors, so a pointer a test holds
// lasts until the next recorded call or ResetShellState.
std::vector<win32_standin::ShellCall> g_shell;
long long g_shellResult = 42;
win32_standin::ShellHook g_shellHook = nullptr;
std::vector<win32_standin::MessageBoxCall> g_boxes;
int g_boxAnswer = IDOK;

bool g_scripted = false;
bool g_confirm = false;
bool g_hasName = false;
std::string g_name;
win32_standin::FileDialogRecord g_dialogs = {};
std::vector<void*> g_names;  // display names handed out and not yet freed

// The item that a confirmed dialog's GetResult hands out. It reads the scripted name when asked
// rather than when created, so a later ScriptFileDialog changes its answer.
class StandInItem final : public IShellItem {
public:
    HRESULT GetDisplayName(SIGDN form, LPWSTR* name) override
    {
        // Recorded before the checks, so a call that fails still shows which form was asked for.
        g_dialogs.nameForm = form;
        if (!name) return E_INVALIDARG;
        *name = nullptr;
        if (!g_hasName || form != SIGDN_DESKTOPABSOLUTEPARSING) return E_FAIL;
        std::vector<WCHAR> units;
        Utf8ToUtf16Units<WCHAR>(reinterpret_cast<const unsigned char*>(g_name.data()), g_name.size(),
                                [&](WCHAR u) { units.push_back(u); });
        // The terminator goes into units, so the size of the allocation and of the copy covers it.
        units.push_back(0);
        auto* copy = static_cast<WCHAR*>(std::malloc(units.size() * sizeof(WCHAR)));
        if (!copy) return E_FAIL;
        std::memcpy(copy, units.data(), units.size() * sizeof(WCHAR));
        // The caller owns the copy. Listing it here lets FreeDialogName recognise and count it
        // when it comes back through CoTaskMemFree.
        g_names.push_back(copy);
        *name = copy;
        return S_OK;
    }
    // There is no reference count: one Release destroys the object. Dialogs count in the same
    // field, so a dialog and its item, both released, make 2.
    unsigned long Release() override
    {
        ++g_dialogs.released;
        delete this;
        return 0;
    }
};

class StandInDialog final : public IFileDialog {
public:
    HRESULT Show(HWND owner) override
    {
        g_dialogs.ownerNull = owner == nullptr;
        ++g_dialogs.shown;
        // Kept per dialog, so GetResult follows the answer this dialog gave even if the script
        // changes afterwards. Before Show it is false and GetResult fails.
        m_confirmed = g_confirm;
        return g_confirm ? S_OK : HRESULT_CANCELLED;
    }
    HRESULT SetFileTypes(UINT count, const COMDLG_FILTERSPEC* types) override
    {
        g_dialogs.typeCount = int(count);
        // Only the first filter is recorded, along with the count of all of them. With no filters
        // the earlier name and pattern stay in the record.
        if (count > 0 && types) {
            g_dialogs.typeName = Utf8OrNull(types[0].pszName);
            g_dialogs.typeSpec = Utf8OrNull(types[0].pszSpec);
        }
        return S_OK;
    }
    HRESULT SetOptions(FILEOPENDIALOGOPTIONS options) override
    {
        m_options = options;
        g_dialogs.options = options;
        return S_OK;
    }
    // Returns what the dialog holds, so a caller that reads the options, adds a flag and sets them
    // again is recorded with the initial 0x8 still in place.
    HRESULT GetOptions(FILEOPENDIALOGOPTIONS* options) override
    {
        if (!options) return E_INVALIDARG;
        *options = m_options;
        return S_OK;
    }
    HRESULT SetTitle(LPCWSTR title) override
    {
        g_dialogs.title = Utf8OrNull(title);
        return S_OK;
    }
    HRESULT GetResult(IShellItem** item) override
    {
        if (!item) return E_INVALIDARG;
        *item = m_confirmed ? new (std::nothrow) StandInItem : nullptr;
        return *item ? S_OK : E_FAIL;
    }
    unsigned long Release() override
    {
        ++g_dialogs.released;
        delete this;
        return 0;
    }

private:
    // What a new dialog's options hold before anyone sets them (as the shell's own do).
    FILEOPENDIALOGOPTIONS m_options = 0x8;
    bool m_confirmed = false;
};

bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

}  // namespace

// The call is recorded first, so a declined elevation is still in the list. It then returns before
// the hook, because no program was started. The verb is compared exactly, in lower case.
HMODULE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int show)
{
    g_shell.push_back(win32_standin::ShellCall{owner == nullptr, Utf8OrNull(verb), Utf8OrNull(file),
                                               Utf8OrNull(parameters), Utf8OrNull(directory), show});
    // An elevated start asks first; declined, the shell answers "access denied".
    if (g_shell.back().verb == "runas" && !win32_standin::AskElevation())
        return reinterpret_cast<HMODULE>(std::intptr_t(SE_ERR_ACCESSDENIED));
    // What the started program does (Modeler rewriting its menu file), after the record.
    if (g_shellHook && g_shellResult > 32) g_shellHook(g_shell.back());
    // Windows reports success by a value above 32. The default 42 therefore runs the hook and
    // counts as started, while a scripted 2 skips the hook and reads as a failure.
    return reinterpret_cast<HMODULE>(static_cast<std::intptr_t>(g_shellResult));
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    bool captionNull = false;
    std::string captionText = Utf8OrNull(caption, &captionNull);
    g_boxes.push_back(
        win32_standin::MessageBoxCall{owner == nullptr, Utf8OrNull(text), captionText, captionNull, type});
    return g_boxAnswer;
}

// Without a script both dialog classes answer as not registered, which lets a test take the
// caller's path for a missing dialog. The class is checked before the interface, so a wrong
// interface is reported only for a known class.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown*, DWORD context, REFIID iid, void** object)
{
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    const bool open = SameGuid(clsid, CLSID_FileOpenDialog), save = SameGuid(clsid, CLSID_FileSaveDialog);
    if (!g_scripted || !(open || save) || !(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
    if (!SameGuid(iid, IID_IFileDialog)) return E_NOINTERFACE;
    IFileDialog* dialog = new (std::nothrow) StandInDialog;
    if (!dialog) return E_FAIL;
    ++g_dialogs.created;
    g_dialogs.save = save;
    *object = dialog;
    return S_OK;
}

namespace win32_standin {

const ShellCall* ShellCalls(int& count)
{
    count = int(g_shell.size());
    return g_shell.data();
}

void SetShellResult(long long result) { g_shellResult = result; }
void SetShellHook(ShellHook hook) { g_shellHook = hook; }

const MessageBoxCall* MessageBoxes(int& count)
{
    count = int(g_boxes.size());
    return g_boxes.data();
}

void SetMessageBoxAnswer(int answer) { g_boxAnswer = answer; }

// Stays in force for all later dialogs until it is called again or the state is reset. With
// confirm and a null name, the dialog yields an item whose GetDisplayName fails, as for a choice
// without a file path.
void ScriptFileDialog(bool confirm, const char* name)
{
    g_scripted = true;
    g_confirm = confirm;
    g_hasName = name != nullptr;
    g_name = name ? name : "";
}

const FileDialogRecord& FileDialogs() { return g_dialogs; }

// False means the memory is not a dialog name, null included, and CoTaskMemFree then frees it
// itself. True means it is already freed here.
bool FreeDialogName(void* memory)
{
    for (size_t i = 0; i < g_names.size(); ++i) {
        if (g_names[i] != memory) continue;
        std::free(memory);
        g_names.erase(g_names.begin() + std::ptrdiff_t(i));
        ++g_dialogs.namesFreed;
        return true;
    }
    return false;
}

void ResetShellState()
{
    g_shell.clear();
    g_shellResult = 42;
    g_shellHook = nullptr;
    g_boxes.clear();
    g_boxAnswer = IDOK;
    g_scripted = false;
    g_confirm = false;
    g_hasName = false;
    g_name.clear();
    g_dialogs = FileDialogRecord{};
    // Names the caller did not give back are freed here without being counted, so a name pointer
    // must not be used or freed after a reset.
    for (void* n : g_names) std::free(n);
    g_names.clear();
}

}  // namespace win32_standin
