// InstallBatch: the batches' transfers and installed test, the LightWave edits around the text
// functions, and the two worker threads.
#include "installer/InstallBatch.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/foundation/TextEncoding.h"
#include "installer/InstallerCells.h"
#include "installer/LwConfigEdit.h"
#include "platform/windows/WinApi.h"
#include "platform/windows/WinWide.h"

namespace {

constinit DynamicString<char> g_programPath;
constinit bool g_programPathSet = false;

void AddLine(Container<DynamicString<char>>& list, const char* text, const char* path, const char* between)
{
    auto* line = new (std::nothrow) DynamicString<char>;
    if (!line) return;
    line->AddString(text ? text : "");
    if (path) line->AddString(between, path);
    list.Move(line, 16);
}

void ReplaceFirst(WinPath& path, const char* token, const WinPath& folder)
{
    const std::string text(path.Text());
    const size_t at = text.find(token);
    if (at == std::string::npos) return;
    WinPath value(folder);
    value.DelEndSeparators();
    const std::string joined = text.substr(0, at) + value.Text() + text.substr(at + std::strlen(token));
    path.SetString(joined.c_str(), int(joined.size()));
}

bool Contains(const DynamicString<char>& text, const char* x) { return std::strstr(text.Text(), x) != nullptr; }

// The menu file's read failure as its message.
const char* MenuReadMessage(int status)
{
    switch (status) {
        case FileStatus_Missing:
            return "File not found: ";
        case FileStatus_QueryFailed:
            return "Access denied to file: ";
        case FileStatus_OpenReadFailed:
            return "Cannot open: ";
        default:
            return "Cannot read: ";
    }
}

bool StartProgram(const WinPath& program)
{
    return SysIO::Execute(Path<char>(program.Text()), DynamicString<char>(""), false);
}

// The UTF-16 units of a UTF-8 path, for ordering as Windows does.
std::u16string Units(const char* utf8)
{
    std::u16string out;
    Utf8ToUtf16Units<char16_t>(reinterpret_cast<const unsigned char*>(utf8), std::strlen(utf8),
                               [&](char16_t u) { out.push_back(u); });
    return out;
}

}  // namespace

void SetInstallerProgramPath(const char* path)
{
    g_programPathSet = path != nullptr;
    g_programPath.SetString(path);
}

bool InstallerProgramFile(DynamicString<char>& program)
{
    program.SetString("");
    if (g_programPathSet) {
        program.SetString(g_programPath);
        return true;
    }
    WCHAR units[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameW(nullptr, units, MAX_PATH + 1);
    // A name cut to the buffer is no path of the program.
    if (n == 0 || n > MAX_PATH) return false;
    units[n] = 0;
    return WinUtf8Of(units, program);
}

bool InstallerProgramFolder(WinPath& folder)
{
    folder.SetString("");
    DynamicString<char> program;
    if (!InstallerProgramFile(program)) return false;
    const char* last = std::strrchr(program.Text(), '\\');
    if (!last) return false;
    folder.SetString(program.Text(), int(last - program.Text()) + 1);
    return true;
}

FileTransfer::FileTransfer(int type, const char* payloadPath, const char* destination, bool removeFolder)
    : m_type(type), m_destination(destination), m_removeFolder(removeFolder)
{
    if (InstallerProgramFolder(m_source)) m_source.JoinPath(payloadPath);
    else m_source.SetString(payloadPath);
}

// ---- InstallBatch ---------------------------------------------------------------------------

FileTransfer& InstallBatch::AddTransfer(int type, const char* payloadPath, const char* destination, bool removeFolder)
{
    auto* t = new FileTransfer(type, payloadPath, destination, removeFolder);
    m_transfers.Move(t, 8);
    return *t;
}

void InstallBatch::ExpandPath(WinPath& path) const
{
    ReplaceFirst(path, "%PATH%", m_pluginFolder);
    ReplaceFirst(path, "%CONFIG_PATH%", m_configFolder);
}

void InstallBatch::DetectInstalled()
{
    for (int i = 0; i < m_transfers.Count(); ++i) {
        const FileTransfer& t = *m_transfers[i];
        WinPath dest(t.m_destination);
        ExpandPath(dest);
        Container<WFILE> files;
        SysIO::ScanFiles(files, t.m_source.Text(), "*", true);
        const size_t cut = size_t(t.m_source.Length());
        for (int f = 0; f < files.Count(); ++f) {
            const char* full = files[f]->fullPath;
            if (std::strlen(full) < cut) continue;
            WinPath there(dest);
            there.AddString(full + cut);
            if (SysIO::IsFile(there.Text()) && !SysIO::IsDir(there.Text())) {
                m_installed = true;
                return;
            }
        }
    }
    m_installed = false;
}

e_InstallBatchFix InstallBatch::ConfigStatus(const FileTransfer&) { return InstallBatchFix_None; }

bool InstallBatch::Install(InstallBatchProcessor& processor)
{
    for (int i = 0; i < m_transfers.Count(); ++i) {
        const FileTransfer& t = *m_transfers[i];
        if ((t.m_type == 0 || t.m_type == 1) && !TransferFiles(processor, t)) return false;
    }
    return true;
}

bool InstallBatch::TransferFiles(InstallBatchProcessor& processor, const FileTransfer& transfer)
{
    if (m_filesMode == InstallMode_Skip) return true;
    Install_SysIOInfoCallback progress(processor);
    WinPath dest(transfer.m_destination);
    ExpandPath(dest);
    // What an earlier copy left; failures here do not stop the transfer.
    SysIO::DelDirContentBySrc(transfer.m_source.Text(), dest.Text(), transfer.m_removeFolder, &progress);
    if (transfer.m_removeFolder && SysIO::IsDir(dest.Text())) {
        processor.AddReport("Deleting: ", dest.Text());
        SysIO::DelDirRecursive(dest.Text(), &progress);
    }
    if (m_filesMode == InstallMode_Remove) return true;
    const bool lightWave = transfer.m_type == 1;
    if (!SysIO::IsDir(dest.Text())) {
        processor.AddReport("Creating: ", dest.Text());
        if (!SysIO::MakeDir(dest.Text())) {
            processor.AddError("Cannot create directory: ", dest.Text());
            if (lightWave) processor.m_closeLightWave = true;
            return false;
        }
    }
    if (!SysIO::CpyDirContent(transfer.m_source.Text(), dest.Text(), FileOvr_Overwrite, &progress)) {
        processor.AddError("Cannot copy files into: ", dest.Text());
        if (lightWave) processor.m_closeLightWave = true;
        return false;
    }
    return true;
}

// ---- LwInstallBatch -------------------------------------------------------------------------

void LwInstallBatch::DetectInstalled()
{
    InstallBatch::DetectInstalled();
    m_menuInstalled = false;
    for (int i = 0; i < m_transfers.Count(); ++i) {
        const FileTransfer& t = *m_transfers[i];
        if (t.m_type != 3) continue;
        WinPath menuPath(t.m_destination);
        ExpandPath(menuPath);
        DynamicString<char> menu;
        if (SysIO::ReadTextUTF8FileToDACSTR(menuPath.Text(), menu) != FileStatus_Ok) return;
        if (Contains(menu, "MENU_KALDO5_") || Contains(menu, "Kal5 ")) {
            m_menuInstalled = true;
            return;
        }
    }
}

e_InstallBatchFix LwInstallBatch::ConfigStatus(const FileTransfer& transfer)
{
    if (m_menuMode != InstallMode_Install || transfer.m_type != 3) return InstallBatchFix_None;
    WinPath menuPath(transfer.m_destination);
    ExpandPath(menuPath);
    DynamicString<char> menu;
    if (SysIO::ReadTextUTF8FileToDACSTR(menuPath.Text(), menu) != FileStatus_Ok)
        return StartProgram(transfer.m_related) ? InstallBatchFix_ModelerStarted : InstallBatchFix_Customized;
    const DynamicString<char> kept(menu);
    const int code = LwCheckMenuText(menu);
    if (code != InstallBatchFix_GroupAdded) return e_InstallBatchFix(code);
    if (SysIO::WriteTextUTF8FileFromDACSTR(menuPath.Text(), menu) != FileStatus_Ok) return InstallBatchFix_Customized;
    if (StartProgram(transfer.m_related)) return InstallBatchFix_GroupAdded;
    SysIO::WriteTextUTF8FileFromDACSTR(menuPath.Text(), kept);
    return InstallBatchFix_Customized;
}

bool LwInstallBatch::Install(InstallBatchProcessor& processor)
{
    for (int i = 0; i < m_transfers.Count(); ++i) {
        const FileTransfer& t = *m_transfers[i];
        if (t.m_type == 2 && !EditExtensionConfig(processor, t)) return false;
        if (t.m_type == 3 && !EditMenuConfig(processor, t)) return false;
    }
    return InstallBatch::Install(processor);
}

bool LwInstallBatch::EditMenuConfig(InstallBatchProcessor& processor, const FileTransfer& transfer)
{
    if (m_menuMode == InstallMode_Skip) return true;
    WinPath menuPath(transfer.m_destination);
    ExpandPath(menuPath);
    const char* m = menuPath.Text();
    DynamicString<char> menu;
    const int read = SysIO::ReadTextUTF8FileToDACSTR(m, menu);
    if (read != FileStatus_Ok) {
        processor.AddError(MenuReadMessage(read), m);
        processor.m_closeLightWave = true;
        return false;
    }
    LwRemoveMenuProduct(menu);
    const int anchors = LwCountMenuAnchors(menu);
    if (anchors != 1) {
        if (m_menuMode == InstallMode_Install) {
            processor.AddWarning(anchors == 0 ? "LW menu branches are missing: " : "Unknow LW menu format: ", m);
            processor.m_menuManual = true;
        }
        return true;
    }
    const size_t at = LwMenuInsertPoint(menu);
    if (m_menuMode == InstallMode_Install) {
        Container<WFILE> branches;
        SysIO::ScanFiles(branches, transfer.m_source.Text(), "*.cfg", false);
        std::vector<std::u16string> keys;
        std::vector<int> order;
        for (int k = 0; k < branches.Count(); ++k) {
            keys.push_back(Units(branches[k]->fullPath));
            order.push_back(k);
        }
        std::sort(order.begin(), order.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const char* path = branches[*it]->fullPath;
            DynamicString<char> block;
            if (SysIO::ReadTextUTF8FileToDACSTR(path, block) != FileStatus_Ok) {
                processor.AddError("Cannot read file: ", path);
                return false;
            }
            LwMenuBranchBlock(block);
            LwInsertMenuBlock(menu, at, block);
        }
    }
    processor.AddReport("Modifying: ", m);
    if (SysIO::WriteTextUTF8FileFromDACSTR(m, menu) != FileStatus_Ok) {
        processor.AddWarning("Cannot write: ", m);
        processor.m_menuManual = true;
    }
    return true;
}

bool LwInstallBatch::EditExtensionConfig(InstallBatchProcessor& processor, const FileTransfer& transfer)
{
    if (m_filesMode == InstallMode_Skip) return true;
    WinPath extPath(transfer.m_destination);
    ExpandPath(extPath);
    const char* x = extPath.Text();
    DynamicString<char> text;
    if (SysIO::ReadTextUTF8FileToDACSTR(x, text) != FileStatus_Ok) {
        processor.AddError("Cannot read: ", x);
        processor.m_closeLightWave = true;
        return false;
    }
    LwRemoveExtensionProduct(text);
    if (m_filesMode == InstallMode_Install) {
        DynamicString<char> filled;
        if (SysIO::ReadTextUTF8FileToDACSTR(transfer.m_source.Text(), filled) != FileStatus_Ok) {
            processor.AddError("Cannot read: ", transfer.m_source.Text());
            return false;
        }
        LwFillExtensionTemplate(filled, m_pluginFolder.Text());
        if (!filled.IsEmpty()) text.AddString(filled);
    }
    processor.AddReport("Modifying: ", x);
    if (SysIO::WriteTextUTF8FileFromDACSTR(x, text) != FileStatus_Ok) {
        processor.AddError("Cannot write: ", x);
        processor.m_closeLightWave = true;
        return false;
    }
    return true;
}

// ---- the threads ----------------------------------------------------------------------------

void InstallBatchProcessor::AddReport(const char* text, const char* path) { AddLine(m_report, text, path, " "); }
void InstallBatchProcessor::AddWarning(const char* text, const char* path) { AddLine(m_warnings, text, path, ""); }
void InstallBatchProcessor::AddError(const char* text, const char* path) { AddLine(m_errors, text, path, ""); }

void InstallBatchProcessor::CollectFixes(DynamicArray<e_InstallBatchFix>& fixes)
{
    Container<InstallBatch>& batches = m_installer.Batches();
    for (int b = 0; b < batches.Count(); ++b)
        for (int t = 0; t < batches[b]->m_transfers.Count(); ++t) {
            const e_InstallBatchFix code = batches[b]->ConfigStatus(*batches[b]->m_transfers[t]);
            if (code != InstallBatchFix_None) fixes.Add(code, 4);
        }
}

int InstallBatchProcessor::Main()
{
    Container<InstallBatch>& batches = m_installer.Batches();
    for (int b = 0; b < batches.Count(); ++b)
        if (!batches[b]->Install(*this)) return -1;
    return 0;
}

int InstallBatchGen::Main()
{
    m_installer.Batches().Reset();
    const SearchStop stop = [this] { return IsStop(); };
    m_installer.SearchLightWave(stop);
    m_installer.SearchMax(stop);
    m_installer.SearchCinema4D(stop);
    m_installer.AddPresets();
    return 0;
}

void Install_SysIOInfoCallback::Info(bool create, const char*, const char* dst)
{
    m_processor.AddReport(create ? "Creating:" : "Deleting:", dst);
}
