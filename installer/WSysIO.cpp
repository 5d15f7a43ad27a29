// WSysIO: the installer's message boxes and choosers over MessageBoxW and the shell's
// IFileDialog.
#include "installer/WSysIO.h"

#include <new>

#include "core/foundation/Language.h"
#include "installer/AdminClient.h"
#include "platform/windows/WinApi.h"
#include "platform/windows/WinSysIO.h"
#include "platform/windows/WinWide.h"

namespace {

SysIO* MakeWSysIO() { return new (std::nothrow) WSysIO; }

// One box: the text, "\n", the second text; nothing is shown for a text that is not UTF-8.
int Box(const char* text, const char* text2, const char* title, UINT type)
{
    DynamicString<char> all(text ? text : "");
    all.AddString("\n");
    if (text2) all.AddString(text2);
    WinWideText wide(all.Text()), wideTitle(title);
    if (!wide.Ok() || (title && !wideTitle.Ok())) return IDCANCEL;
    return MessageBoxW(nullptr, wide.Units(), title ? wideTitle.Units() : nullptr, type);
}

enum ChooserKind { Chooser_Open, Chooser_Save, Chooser_Folder };

bool Choose(const SysIO& io, Path<char>& path, const char* title, ChooserKind kind, e_FileFilter filter)
{
    DynamicString<char> chosen;
    bool got = false;
    IFileDialog* dialog = nullptr;
    const HRESULT made = CoCreateInstance(kind == Chooser_Save ? CLSID_FileSaveDialog : CLSID_FileOpenDialog, nullptr,
                                          CLSCTX_INPROC_SERVER, IID_IFileDialog, reinterpret_cast<void**>(&dialog));
    if (SUCCEEDED(made) && dialog) {
        WinWideText wideTitle(title ? title : "");
        if (wideTitle.Ok()) dialog->SetTitle(wideTitle.Units());
        if (kind == Chooser_Folder) {
            FILEOPENDIALOGOPTIONS options = 0;
            if (SUCCEEDED(dialog->GetOptions(&options))) dialog->SetOptions(options | FOS_PICKFOLDERS);
        } else {
            // One file type, the filter's; no default extension, folder or name.
            WinWideText name(io.FileFilterToName(filter)), mask(io.FileFilterToMask(filter));
            if (name.Ok() && mask.Ok()) {
                const COMDLG_FILTERSPEC type = {name.Units(), mask.Units()};
                dialog->SetFileTypes(1, &type);
            }
        }
        if (SUCCEEDED(dialog->Show(nullptr))) {
            IShellItem* item = nullptr;
            if (SUCCEEDED(dialog->GetResult(&item)) && item) {
                LPWSTR name = nullptr;
                if (SUCCEEDED(item->GetDisplayName(SIGDN_DESKTOPABSOLUTEPARSING, &name)) && name) {
                    got = WinUtf8Of(name, chosen);
                    CoTaskMemFree(name);
                } else {
                    WinWideText failed("GetIDListName() failed");
                    MessageBoxW(nullptr, failed.Units(), nullptr, MB_OK);
                }
                item->Release();
            }
        }
        dialog->Release();
    }
    path.SetString(got ? chosen.Text() : "");
    return got;
}

}  // namespace

WSysIO& WSysIO::Instance()
{
    if (WSysIO* io = dynamic_cast<WSysIO*>(sys.ObjDefer())) return *io;
    static WSysIO own;
    return own;
}

void WSysIO::MessageInfo(const char* text, const char* text2)
{
    Box(text, text2, LWMakeString("Info"), MB_OK | MB_ICONINFORMATION);
}

void WSysIO::MessageWarning(const char* text, const char* text2)
{
    Box(text, text2, LWMakeString("Warning"), MB_OK | MB_ICONERROR);
}

void WSysIO::MessageError(const char* text, const char* text2)
{
    Box(text, text2, LWMakeString("Error"), MB_OK | MB_ICONERROR);
}

int WSysIO::MessageOkCancel(const char* text, const char* text2)
{
    return Box(text, text2, "KALDO", MB_OKCANCEL) == IDOK ? 1 : 0;
}

bool WSysIO::OpenFileDialog(Path<char>& path, const char* title, e_FileFilter filter)
{
    return Choose(*this, path, title, Chooser_Open, filter);
}

bool WSysIO::SaveFileDialog(Path<char>& path, const char* title, e_FileFilter filter)
{
    return Choose(*this, path, title, Chooser_Save, filter);
}

bool WSysIO::SelectFolderDialog(Path<char>& path, const char* title)
{
    return Choose(*this, path, title, Chooser_Folder, FileFilter_All);
}

void InstallWSysIOServices()
{
    SetSysIOFactory(&MakeWSysIO);
    SysIO::SetSysIOPlatform(WinSysIOPlatform(WinBuild_Installer));
}

void InstallWSysIO()
{
    InstallWSysIOServices();
    SetRefusalHandler(&AdminRefusal);
}
