// LightWave's configuration files as outside data: the input is a menu text, a branch text, an
// extension text and a template, separated by zero bytes. The one-pass menu removal must be the
// step-by-step rule; then the batch installs and removes with the texts as the sandbox's files,
// and the menu and extension files must hold what the rules make of them, while no other file of
// the sandbox changes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "installer/InstallerCells.h"
#include "installer/LwConfigEdit.h"
#include "installer/tests/LwConfigReference.h"
#include "testing/setup/SetupFixture.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

std::string S(const DynamicString<char>& d) { return std::string(d.Text(), size_t(d.Length())); }

// Every file below the sandbox's C: with its bytes, except the two edited.
std::map<std::string, std::string> Tree(const std::string& menu, const std::string& ext)
{
    Container<WFILE> files;
    SysIO::ScanFiles(files, "C:", "*", true);
    std::map<std::string, std::string> out;
    for (int i = 0; i < files.Count(); ++i) {
        const std::string path = files[i]->fullPath;
        if (path == menu || path == ext) continue;
        ReadSetupFile(path, out[path]);
    }
    return out;
}

// What the rules make of a menu in a mode (the file's new text, or the old one when not written).
std::string MenuRule(const std::string& menu, const std::string& branch, int mode)
{
    DynamicString<char> t(menu.c_str());
    LwRemoveMenuProduct(t);
    if (LwCountMenuAnchors(t) != 1) return menu;
    if (mode == InstallMode_Install) {
        const size_t at = LwMenuInsertPoint(t);
        DynamicString<char> b(branch.c_str());
        LwMenuBranchBlock(b);
        LwInsertMenuBlock(t, at, b);
    }
    return S(t);
}

std::string ExtensionRule(const std::string& ext, const std::string& tmpl, const char* folder, int mode)
{
    DynamicString<char> t(ext.c_str());
    LwRemoveExtensionProduct(t);
    if (mode == InstallMode_Install) {
        DynamicString<char> f(tmpl.c_str());
        LwFillExtensionTemplate(f, folder);
        t.AddString(f);
    }
    return S(t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static SetupFixture fixture;
    static const bool made = fixture.Make();
    Check(made);
    if (size > 65536) return 0;
    std::string parts[4];
    {
        const std::string all(reinterpret_cast<const char*>(data), size);
        size_t at = 0;
        for (int k = 0; k < 4 && at <= all.size(); ++k) {
            const size_t end = std::min(all.find('\0', at), all.size());
            parts[k] = all.substr(at, end - at);
            at = end + 1;
        }
    }
    const std::string &menu = parts[0], &branch = parts[1], &ext = parts[2], &tmpl = parts[3];

    DynamicString<char> once(menu.c_str());
    LwRemoveMenuProduct(once);
    Check(S(once) == lw_reference::RemoveMenuProduct(menu));

    auto installer = std::make_unique<Installer>();
    installer->AddLightWave("LightWave 2018.0.2", "2018.0.2", "C:\\Program Files\\NewTek\\LightWave_2018.0.2");
    Check(installer->Batches().Count() == 1);
    auto& lw = static_cast<LwInstallBatch&>(*installer->Batches()[0]);
    const FileTransfer& extTransfer = *lw.m_transfers[3];
    const FileTransfer& menuTransfer = *lw.m_transfers[4];
    const std::string cfg = fixture.profile + "\\.NewTek\\LightWave\\2018.0.2\\";
    const std::string menuPath = cfg + "LWM2018.0.2-64.CFG", extPath = cfg + "LWEXT2018.0.2-64.CFG";
    const std::string branchPath = "C:\\Setup\\LightWave\\Menu branches\\a.cfg";
    SysIO::RemoveFile("C:\\Setup\\LightWave\\Menu branches\\b.cfg");
    Check(WriteSetupFile(branchPath, branch) && WriteSetupFile(extTransfer.m_source.Text(), tmpl));
    const std::map<std::string, std::string> before = Tree(menuPath, extPath);
    for (int mode : {InstallMode_Install, InstallMode_Remove}) {
        Check(WriteSetupFile(menuPath, menu) && WriteSetupFile(extPath, ext));
        lw.m_menuMode = lw.m_filesMode = mode;
        InstallBatchProcessor processor(*installer);
        Check(lw.EditMenuConfig(processor, menuTransfer));
        Check(lw.EditExtensionConfig(processor, extTransfer));
        std::string got;
        Check(ReadSetupFile(menuPath, got));
        // The texts end at their first zero byte, as the files are read.
        Check(got == MenuRule(menu.c_str(), branch.c_str(), mode));
        Check(ReadSetupFile(extPath, got));
        Check(got == ExtensionRule(ext.c_str(), tmpl.c_str(), lw.m_pluginFolder.Text(), mode));
        Check(processor.m_errors.Count() == 0);
    }
    Check(Tree(menuPath, extPath) == before);
    return 0;
}
