// Installer: the controller's functions, page switches and per-frame step.
#include <new>

#include "core/cell/requests/ActionCell.h"
#include "core/gx/UiBox.h"
#include "core/gx/UiRoot.h"
#include "core/gx/WndGx.h"
#include "installer/InstallerCells.h"
#include "platform/windows/WinApi.h"
#include "platform/windows/WinWide.h"

#ifndef KALDO_SETUP_VIDEO_URL
#define KALDO_SETUP_VIDEO_URL ""
#endif

namespace {

bool StartThread(BThread& thread) { return thread.Start(); }

Installer::ThreadStarter s_starter = &StartThread;
Installer::PageHook s_page_hook = nullptr;

}  // namespace

Installer::ThreadStarter Installer::SetThreadStarter(ThreadStarter starter)
{
    ThreadStarter previous = s_starter;
    s_starter = starter ? starter : &StartThread;
    return previous;
}

Installer::PageHook Installer::SetPageHook(PageHook hook)
{
    PageHook previous = s_page_hook;
    s_page_hook = hook;
    return previous;
}

Installer::Installer(const GateKey& key) : GCell(key)
{
    if (WndGx* window = WndGx::WndM())
        if (UiRoot* root = window->UiRootM()) m_root = root;
}

Installer::~Installer()
{
    // A search asks its stop flag between keys; the install thread runs to its end.
    if (InstallBatchGen* search = m_search.Obj())
        if (search->IsRunning()) {
            search->SetStop();
            search->WaitForEnd();
        }
    if (InstallBatchProcessor* install = m_install.Obj())
        if (install->IsRunning()) {
            install->SetStop();
            install->WaitForEnd();
        }
    m_install.ResetObj();
    m_search.ResetObj();
    m_batches.Reset();
}

UiRoot* Installer::Root() const { return dynamic_cast<UiRoot*>(m_root.Obj()); }

InstallPanel* Installer::Page() const { return ChildCount() == 1 ? dynamic_cast<InstallPanel*>(ChildAt(0)) : nullptr; }

bool Installer::IsProcess(unsigned long long actionKey) const
{
    return actionKey == UiBox_Process_TimeDelta_Act::kShortKey;
}

bool Installer::IsConnectable(unsigned long long childKey) const
{
    return Cell::IsInherited(childKey, InstallPanel::kShortKey);
}

SSlave<Cell> Installer::Processing(const Cell& action)
{
    switch (action.ShortKey()) {
        case Installer_Fnc::kShortKey:
            switch (static_cast<const Installer_Fnc&>(action).IndexValue()) {
                case Fnc_ShowWelcome:
                    ShowWelcome();
                    break;
                case Fnc_StartSearch:
                    StartSearch();
                    break;
                case Fnc_ShowQuickSettings:
                    ShowQuickSettings();
                    break;
                case Fnc_CheckConfig:
                    CheckConfig();
                    break;
                case Fnc_StartInstall:
                    StartInstall();
                    break;
                case Fnc_InstallAll:
                    SelectInstallAll();
                    break;
                case Fnc_RemoveAll:
                    SelectRemoveAll();
                    break;
                case Fnc_OpenVideo:
                    OpenVideo();
                    break;
                case Fnc_Close:
                    if (WndGx* window = WndGx::WndM()) window->SetNeedClose(true);
                    break;
                default:
                    break;
            }
            return SSlave<Cell>();
        case Installer_Param_Fnc::kShortKey: {
            const Installer_Param_Fnc& fn = static_cast<const Installer_Param_Fnc&>(action);
            if (fn.IndexValue() == Fnc_InstallOne) SelectInstallOne(fn.Param());
            if (fn.IndexValue() == Fnc_RemoveOne) SelectRemoveOne(fn.Param());
            return SSlave<Cell>();
        }
        default:
            return GCell::Processing(action);
    }
}

void Installer::ShowPage(InstallPanel* page)
{
    while (ChildCount() > 0) DisconnectChild(ChildAt(ChildCount() - 1));
    if (!page) return;
    ConnectAdd(page);
    if (FindChild(page) < 0) delete page;
    Dirty();
}

void Installer::ShowWelcome() { ShowPage(new (std::nothrow) InstallPanel0_Welcome()); }

void Installer::ShowQuickSettings() { ShowPage(new (std::nothrow) InstallPanel2_QuickSettings()); }

void Installer::ShowComplete(const InstallBatchProcessor* processor)
{
    ShowPage(new (std::nothrow) InstallPanel5_InstallationComplete(processor));
}

void Installer::StartSearch()
{
    ShowPage(new (std::nothrow) InstallPanel1_SearchingPlatforms());
    m_search.ResetObj();  // waits for an earlier search
    m_batches.Reset();
    m_search.SetObj(new (std::nothrow) InstallBatchGen(*this));
    if (m_search) s_starter(*m_search.Obj());
}

void Installer::StartInstall()
{
    ShowPage(new (std::nothrow) InstallPanel4_Installation());
    m_install.SetObj(new (std::nothrow) InstallBatchProcessor(*this));
    if (m_install) s_starter(*m_install.Obj());
}

void Installer::CheckConfig()
{
    DynamicArray<e_InstallBatchFix> codes;
    {
        InstallBatchProcessor check(*this);
        check.CollectFixes(codes);
    }
    if (codes.Count() > 0) ShowPage(new (std::nothrow) InstallPanel3_Fix(codes));
    else StartInstall();
}

namespace {

void SetModes(InstallBatch& batch, int files, int menu)
{
    batch.m_filesMode = files;
    if (LwInstallBatch* lw = dynamic_cast<LwInstallBatch*>(&batch)) lw->m_menuMode = menu;
}

int IfInstalled(bool installed) { return installed ? InstallMode_Remove : InstallMode_Skip; }

}  // namespace

void Installer::SelectInstallAll()
{
    for (int i = 0; i < m_batches.Count(); ++i)
        if (m_batches[i]->Platform() >= 0 && m_batches[i]->Platform() <= 3)
            SetModes(*m_batches[i], InstallMode_Install, InstallMode_Install);
    CheckConfig();
}

void Installer::SelectRemoveAll()
{
    for (int i = 0; i < m_batches.Count(); ++i) {
        InstallBatch& b = *m_batches[i];
        if (b.Platform() < 0 || b.Platform() > 3) continue;
        const LwInstallBatch* lw = dynamic_cast<const LwInstallBatch*>(&b);
        SetModes(b, IfInstalled(b.m_installed), IfInstalled(lw && lw->m_menuInstalled));
    }
    CheckConfig();
}

void Installer::SelectInstallOne(int position)
{
    for (int i = 0; i < m_batches.Count(); ++i) {
        InstallBatch& b = *m_batches[i];
        const int platform = b.Platform();
        if (platform == 3) SetModes(b, InstallMode_Install, InstallMode_Install);
        else if (platform >= 0 && platform <= 2) {
            const int mode = i == position ? InstallMode_Install : InstallMode_Skip;
            SetModes(b, mode, mode);
        }
    }
    CheckConfig();
}

void Installer::SelectRemoveOne(int position)
{
    for (int i = 0; i < m_batches.Count(); ++i) {
        InstallBatch& b = *m_batches[i];
        const int platform = b.Platform();
        if (platform == 3) SetModes(b, InstallMode_Skip, InstallMode_Skip);
        else if (platform >= 0 && platform <= 2) {
            const int mode = i == position ? InstallMode_Remove : InstallMode_Skip;
            SetModes(b, mode, mode);
        }
    }
    CheckConfig();
}

void Installer::SortBatches()
{
    InstallBatch** list = m_batches.m_array;
    const int n = m_batches.Count();
    for (int kind = 0; kind <= 3; ++kind)
        for (int j = 0; j < n; ++j) {
            if (list[j]->Platform() != kind) continue;
            int best = j;
            for (int k = j + 1; k < n; ++k)
                if (list[k]->Platform() == kind && list[k]->m_version < list[best]->m_version) best = k;
            InstallBatch* swap = list[j];
            list[j] = list[best];
            list[best] = swap;
        }
}

const char* Installer::VideoUrl() { return KALDO_SETUP_VIDEO_URL; }

void Installer::OpenVideo()
{
    const char* url = VideoUrl();
    if (!url[0]) return;
    static constexpr WCHAR kOpen[] = {'o', 'p', 'e', 'n', 0};
    WinWideText wide(url);
    if (wide.Units()) ShellExecuteW(nullptr, kOpen, wide.Units(), nullptr, nullptr, SW_SHOWNORMAL);
}

void Installer::Frame()
{
    if (IsDirty()) {
        HCell::Refresh();
        if (ChildCount() == 1) ChildAt(0)->Refresh();
        else if (ChildCount() == 0) ShowWelcome();
        if (m_page_built && s_page_hook) s_page_hook(*this);
        m_page_built = false;
    }
    if (InstallBatchGen* search = m_search.Obj(); search && !search->IsRunning()) {
        m_search.ResetObj();
        for (int i = 0; i < m_batches.Count(); ++i) m_batches[i]->DetectInstalled();
        SortBatches();
        ShowQuickSettings();
    }
    if (InstallBatchProcessor* install = m_install.Obj();
        install && !install->IsRunning() && ChildCount() == 1 &&
        !dynamic_cast<InstallPanel5_InstallationComplete*>(ChildAt(0)))
        ShowComplete(install);
}
