// The host's custom controls of rollouts as the plug-in uses them: the window classes "CustEdit",
// "SpinnerControl" and "CustButton" with their interfaces (ICustEdit on the window's text,
// ISpinnerControl, ICustButton), the command panel's rollup window (IRollupWindow) and the fixed
// font. Header-only: the interfaces keep their state per window in this image; InstallCustomControls
// makes the classes and the edit interface known (the host does it before any plug-in runs).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "standins/max/MaxParamBlock.h"
#include "standins/max/MaxSdk.h"
#include "standins/max/MaxSim.h"
#include "standins/win32/Win32Gdi.h"
#include "standins/win32/Win32GdiStandIn.h"

inline constexpr int CBT_PUSH = 0;
inline constexpr int CBT_CHECK = 1;

// One position of a fly-off button: its images out and in, enabled and disabled.
struct FlyOffData {
    int iOutEn, iInEn, iOutDis, iInDis;
};

namespace maxcust {

// What a custom control window holds.
struct CustState {
    // Spinner.
    HWND linked = nullptr;
    int editType = -1;
    float scale = 0;
    bool intLimits = false;
    float fmin = 0, fmax = 0, fval = 0;
    int imin = 0, imax = 0, ival = 0;
    int setValueCalls = 0;
    // Button.
    int type = -1;
    bool checked = false;
    // A button's fly-off: its positions' images (four each), time, the current position,
    // direction and columns.
    std::vector<int> flyOffImages;
    DWORD flyOffTime = 0;
    int curFlyOff = 0, flyOffDir = 0, flyOffColumns = 0;
    // Spinner, button and edit.
    bool enabled = true;
    IParamBlock2* block = nullptr;
    int subNum = -1;
};

inline std::map<HWND, CustState>& States()
{
    static std::map<HWND, CustState> states;
    return states;
}
inline CustState* StateOf(HWND window)
{
    auto it = States().find(window);
    return it == States().end() ? nullptr : &it->second;
}

inline LRESULT CustProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) States()[window] = CustState();
    if (message == WM_NCDESTROY) States().erase(window);
    return DefWindowProcW(window, message, wParam, lParam);
}

inline std::u16string Units(const MCHAR* text)
{
    std::u16string u;
    for (; text && *text; ++text) u += char16_t(*text);
    return u;
}

}  // namespace maxcust

// The edit interface over a "CustEdit" window's text.
class CustEditWindow : public ICustEdit {
public:
    explicit CustEditWindow(HWND window) : m_window(window) {}
    void GetText(MCHAR* buffer, int bufferSize) override
    {
        if (!buffer || bufferSize <= 0) return;
        std::vector<WCHAR> units(std::size_t(bufferSize) + 1, 0);
        const int n = GetWindowTextW(m_window, units.data(), bufferSize);
        for (int i = 0; i < n; ++i) buffer[i] = MCHAR(units[std::size_t(i)]);
        buffer[n] = 0;
    }
    void SetText(const MCHAR* text) override { SetWindowTextW(m_window, maxcust::Units(text).c_str()); }
    void SetText(int value) override { SetText(std::to_wstring(value).c_str()); }
    void SetText(float value, int) override { SetText(std::to_wstring(value).c_str()); }
    int GetInt(BOOL* valid) override
    {
        MCHAR buffer[64];
        GetText(buffer, 64);
        wchar_t* end = nullptr;
        const long v = std::wcstol(buffer, &end, 10);
        const bool ok = end != buffer && *end == 0 && v >= -2147483647L - 1 && v <= 2147483647L;
        if (valid) *valid = ok ? TRUE : FALSE;
        return ok ? int(v) : 0;
    }
    void Enable(BOOL enable) override
    {
        if (maxcust::CustState* s = maxcust::StateOf(m_window)) s->enabled = enable != FALSE;
    }
    void SetParamBlock(IParamBlock2* block, int subNum) override
    {
        if (maxcust::CustState* s = maxcust::StateOf(m_window)) {
            s->block = block;
            s->subNum = subNum;
        }
    }

private:
    HWND m_window;
};

class ISpinnerControl {
public:
    explicit ISpinnerControl(HWND window) : m_window(window) {}
    void LinkToEdit(HWND edit, int type)
    {
        S().linked = edit;
        S().editType = type;
    }
    void SetScale(float scale) { S().scale = scale; }
    void SetLimits(float min, float max, BOOL = TRUE)
    {
        S().intLimits = false;
        S().fmin = min;
        S().fmax = max;
    }
    void SetLimits(int min, int max, BOOL = TRUE)
    {
        S().intLimits = true;
        S().imin = min;
        S().imax = max;
    }
    void SetValue(float v, int)
    {
        S().fval = v;
        ++S().setValueCalls;
    }
    void SetValue(int v, int)
    {
        S().ival = v;
        ++S().setValueCalls;
    }
    float GetFVal() { return S().fval; }
    int GetIVal() { return S().ival; }
    void Enable(BOOL enable = TRUE) { S().enabled = enable != FALSE; }
    HWND Window() const { return m_window; }

private:
    maxcust::CustState& S() { return *maxcust::StateOf(m_window); }
    HWND m_window;
};

class ICustButton {
public:
    explicit ICustButton(HWND window) : m_window(window) {}
    void SetType(int type) { maxcust::StateOf(m_window)->type = type; }
    void SetCheck(BOOL checked) { maxcust::StateOf(m_window)->checked = checked != FALSE; }
    BOOL IsChecked() { return maxcust::StateOf(m_window)->checked ? TRUE : FALSE; }
    void Enable(BOOL enable = TRUE) { maxcust::StateOf(m_window)->enabled = enable != FALSE; }
    BOOL IsEnabled() { return maxcust::StateOf(m_window)->enabled ? TRUE : FALSE; }
    int GetType() { return maxcust::StateOf(m_window)->type; }
    // count positions of data (the images of each), shown for timeout ms; the current position init.
    void SetFlyOff(int count, const FlyOffData* data, DWORD timeout, int init, int dir = 0, int columns = 1)
    {
        maxcust::CustState& s = *maxcust::StateOf(m_window);
        s.flyOffImages.clear();
        for (int i = 0; data && i < count; ++i)
            for (int image : {data[i].iOutEn, data[i].iInEn, data[i].iOutDis, data[i].iInDis})
                s.flyOffImages.push_back(image);
        s.flyOffTime = timeout;
        s.curFlyOff = init;
        s.flyOffDir = dir;
        s.flyOffColumns = columns;
    }
    int GetCurFlyOff() { return maxcust::StateOf(m_window)->curFlyOff; }
    // As the user's choice of a position (tests).
    void SetCurFlyOff(int position) { maxcust::StateOf(m_window)->curFlyOff = position; }
    int FlyOffCount() { return int(maxcust::StateOf(m_window)->flyOffImages.size() / 4); }
    int FlyOffImage(int position, int k)
    {
        return maxcust::StateOf(m_window)->flyOffImages[std::size_t(position * 4 + k)];
    }
    HWND Window() const { return m_window; }

private:
    HWND m_window;
};

// Null for a window that is no custom control.
inline ISpinnerControl* GetISpinner(HWND window)
{
    return maxcust::StateOf(window) ? new ISpinnerControl(window) : nullptr;
}
inline void ReleaseISpinner(ISpinnerControl* spinner) { delete spinner; }
inline ICustButton* GetICustButton(HWND window) { return maxcust::StateOf(window) ? new ICustButton(window) : nullptr; }
inline void ReleaseICustButton(ICustButton* button) { delete button; }

// The command panel's rollup window: its pages (dialog windows) with open state, height and title.
class IRollupWindow {
public:
    // The page of the dialog, -1 when it is none of them.
    int GetPanelIndex(HWND dialog)
    {
        for (std::size_t i = 0; i < m_pages.size(); ++i)
            if (m_pages[i].dialog == dialog) return int(i);
        return -1;
    }
    void SetPanelOpen(int index, BOOL open, BOOL = TRUE)
    {
        if (Page* p = At(index)) p->open = open != FALSE;
    }
    BOOL IsPanelOpen(int index)
    {
        const Page* p = At(index);
        return p && p->open ? TRUE : FALSE;
    }
    void SetPageDlgHeight(int index, int height)
    {
        if (Page* p = At(index)) p->height = height;
    }
    int GetPageDlgHeight(int index)
    {
        const Page* p = At(index);
        return p ? p->height : 0;
    }
    void SetPageTitle(int index, const MCHAR* title)
    {
        if (Page* p = At(index)) p->title = title ? title : L"";
    }
    const MCHAR* GetPageTitle(int index)
    {
        const Page* p = At(index);
        return p ? p->title.c_str() : nullptr;
    }
    int GetNumPanels() const { return int(m_pages.size()); }
    // The stand-in's side: a page the host shows, and one it stops showing.
    int AddPage(HWND dialog, bool open)
    {
        m_pages.push_back(Page{dialog, open, 0, L""});
        return int(m_pages.size()) - 1;
    }
    void RemovePage(HWND dialog)
    {
        const int i = GetPanelIndex(dialog);
        if (i >= 0) m_pages.erase(m_pages.begin() + i);
    }

private:
    struct Page {
        HWND dialog;
        bool open;
        int height;
        std::wstring title;
    };
    Page* At(int index) { return index >= 0 && index < int(m_pages.size()) ? &m_pages[std::size_t(index)] : nullptr; }
    std::vector<Page> m_pages;
};

namespace maxcust {

// A rollup page: its window's procedure is the page's dialog procedure or the description's user
// procedure of that rollout.
struct PageProcs {
    DLGPROC proc = nullptr;
    ParamMap2UserDlgProc* user = nullptr;
    ParamBlockDesc2* desc = nullptr;
    MapID map = -1;
};
inline std::map<HWND, PageProcs>& Pages()
{
    static std::map<HWND, PageProcs> pages;
    return pages;
}
inline LRESULT PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto it = Pages().find(window);
    if (it != Pages().end() && message != WM_NCCREATE && message != WM_NCDESTROY) {
        const PageProcs procs = it->second;
        if (procs.proc) return LRESULT(procs.proc(window, message, wParam, lParam));
        if (procs.user)
            return LRESULT(
                procs.user->DlgProc(GetCOREInterface()->GetTime(), nullptr, window, message, wParam, lParam));
    }
    if (message == WM_NCDESTROY) Pages().erase(window);
    return DefWindowProcW(window, message, wParam, lParam);
}
// The page window of dialog template 134 (108 x 65 dialog units: 162 x 106 pixels).
inline constexpr int kPageWidth = 162;
inline constexpr int kPageHeight = 106;
inline HWND NewPage(const MCHAR* title)
{
    return CreateWindowExW(0, u"RollupPage", Units(title).c_str(), WS_CHILD | WS_VISIBLE, 0, 0, kPageWidth, kPageHeight,
                           nullptr, nullptr, nullptr, nullptr);
}
// What each AddRollupPage call asked for, oldest first.
struct PageAdd {
    HINSTANCE instance;
    int dlgTemplate;
    DLGPROC proc;
    std::wstring title;
    LPARAM param;
    DWORD flags;
    int category;
};
inline std::vector<PageAdd>& PageAdds()
{
    static std::vector<PageAdd> adds;
    return adds;
}
inline HWND AddRollupPage(HINSTANCE instance, int dlgTemplate, DLGPROC proc, const MCHAR* title, LPARAM param,
                          DWORD flags, int category)
{
    PageAdds().push_back(PageAdd{instance, dlgTemplate, proc, title ? title : L"", param, flags, category});
    HWND page = NewPage(title);
    if (!page) return nullptr;
    if (IRollupWindow* rollup = GetCOREInterface()->GetCommandPanelRollup()) rollup->AddPage(page, (flags & 1) == 0);
    Pages()[page].proc = proc;
    if (proc) proc(page, WM_INITDIALOG, 0, param);
    return page;
}
inline void DeleteRollupPage(HWND page)
{
    if (IRollupWindow* rollup = GetCOREInterface()->GetCommandPanelRollup()) rollup->RemovePage(page);
    Pages().erase(page);
    DestroyWindow(page);
}
inline const maxsim::RollupPages kRollupPages{&AddRollupPage, &DeleteRollupPage};

// The host's side of an object's parameter editing: one page per rollout record of the
// description, in record order, opened unless the record starts it closed; each page's user
// procedure gets WM_INITDIALOG and is held by its page. The pages, for CloseParamMapRollouts (the
// description must outlive them).
inline std::vector<HWND> OpenParamMapRollouts(ParamBlockDesc2& desc)
{
    std::vector<HWND> pages;
    for (const ParamBlockDesc2::MapSpec& spec : desc.map_specs) {
        HWND page = NewPage(L" ");
        if (!page) continue;
        if (IRollupWindow* rollup = GetCOREInterface()->GetCommandPanelRollup())
            rollup->AddPage(page, (spec.rollup_flags & 1) == 0);
        Pages()[page].user = spec.user_dlg_proc;
        Pages()[page].desc = &desc;
        Pages()[page].map = spec.map_id;
        if (spec.user_dlg_proc) desc.HostTakes(spec.user_dlg_proc);
        pages.push_back(page);
        if (spec.user_dlg_proc)
            spec.user_dlg_proc->DlgProc(GetCOREInterface()->GetTime(), nullptr, page, WM_INITDIALOG, 0, 0);
    }
    return pages;
}
// The pages go and the host lets their user procedures go (DeleteThis).
inline void CloseParamMapRollouts(const std::vector<HWND>& pages)
{
    for (HWND page : pages) {
        auto it = Pages().find(page);
        const PageProcs procs = it == Pages().end() ? PageProcs{} : it->second;
        DeleteRollupPage(page);
        if (!procs.user) continue;
        if (procs.desc) procs.desc->HostReleases(procs.user);
        procs.user->DeleteThis();
    }
}

// A procedure set on a description while its rollout is open: the page holds it instead of the one
// before (let go) and sends it WM_INITDIALOG, as at the opening.
inline void UserProcOnOpenPage(ParamBlockDesc2& desc, MapID map, ParamMap2UserDlgProc* proc)
{
    for (auto& [page, procs] : Pages()) {
        if (procs.desc != &desc || procs.map != map || procs.user == proc) continue;
        if (ParamMap2UserDlgProc* old = procs.user) {
            desc.HostReleases(old);
            old->DeleteThis();
        }
        procs.user = proc;
        desc.HostTakes(proc);
        proc->DlgProc(GetCOREInterface()->GetTime(), nullptr, page, WM_INITDIALOG, 0, 0);
        return;
    }
}

inline const maxsim::ParamMapRollouts kParamMapRollouts{&OpenParamMapRollouts, &CloseParamMapRollouts,
                                                        &UserProcOnOpenPage};

}  // namespace maxcust

// The host's fixed-pitch font (a font handle as WM_SETFONT takes it).
inline WPARAM GetFixedFont() { return 0xF1ED; }

// The custom control classes, the window-backed edit interface and the rollup pages; idempotent.
inline void InstallCustomControls()
{
    for (const char16_t* name : {u"CustEdit", u"SpinnerControl", u"CustButton"}) {
        WNDCLASSW record{};
        record.lpfnWndProc = &maxcust::CustProc;
        record.lpszClassName = name;
        win32_standin::AddSystemClass(record);
    }
    WNDCLASSW page{};
    page.lpfnWndProc = &maxcust::PageProc;
    page.lpszClassName = u"RollupPage";
    win32_standin::AddSystemClass(page);
    maxsim::SetRollupPages(&maxcust::kRollupPages);
    maxsim::SetParamMapRollouts(&maxcust::kParamMapRollouts);
    maxsim::SetCustEditFactory(
        [](HWND window) -> ICustEdit* { return maxcust::StateOf(window) ? new CustEditWindow(window) : nullptr; });
}
