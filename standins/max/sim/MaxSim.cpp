// maxsim: the shared host state and the key functions of the classes that cross the boundary.
#include "standins/max/MaxSim.h"

#include "standins/max/MaxMtl.h"
#include "standins/max/MaxPlugin.h"
#include "standins/max/MaxToolbarUi.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <mutex>
#include <vector>

namespace maxsim {
// Each is defined beside the state it clears; Reset calls them all.
void ResetNodes();
void ResetHold();
void ResetScript();
void ResetModes();
}  // namespace maxsim

namespace {

// The three fields together identify a registration: the same procedure may be listed again with
// another parameter or code.
struct Handler {
    NOTIFYPROC proc;
    void* param;
    int code;
};

// What the setters below store for the host calls to answer, and what those calls record for the
// queries to read back. The pointers are borrowed, so their targets must outlive their use here.
struct State {
    double masterScale = 1.0;
    WStr language{L"en-US"};
    std::vector<Handler> handlers;
    std::vector<unsigned> redraws;
    std::vector<unsigned> viewRedraws;
    const maxsim::RollupPages* pages = nullptr;
    HWND mainWindow = nullptr;
    WStr custEditText;
    // Edits handed out by GetICustEdit less those given to ReleaseICustEdit; zero when the calls
    // are balanced.
    int custEditsHeld = 0;
    bool folderSet = false;
    WStr folder;
    maxsim::FolderChooserCall chooser{0, true, WStr(), true, false};
    int centered = 0;
    IRollupWindow* rollup = nullptr;
    ICustEdit* (*custEditFactory)(HWND) = nullptr;
};

State& TheState()
{
    static State state;
    return state;
}

// Running totals for the process: Reset leaves both alone, so compare the differences between two
// readings.
long g_allocations = 0;
long g_frees = 0;
bool g_heapFails = false;

IObjParam g_core;

}  // namespace

void* MaxHeapOperators::operator new(std::size_t size)
{
    // A size of zero asks for one byte, because malloc(0) may return null and would then look like
    // a failure.
    void* p = g_heapFails ? nullptr : std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    ++g_allocations;
    return p;
}

// Reports failure by null instead of an exception; a failed request isn't counted.
void* MaxHeapOperators::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (g_heapFails) return nullptr;
    void* p = std::malloc(size ? size : 1);
    if (p) ++g_allocations;
    return p;
}

void MaxHeapOperators::operator delete(void* p) noexcept
{
    // Deleting null isn't counted, which keeps allocations minus frees equal to the blocks still
    // in use.
    if (p) ++g_frees;
    std::free(p);
}

// The language calls this form when a constructor throws after the nothrow new, so that the block
// is returned and counted.
void MaxHeapOperators::operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }

long MaxHeapOperators::Allocations() { return g_allocations; }
long MaxHeapOperators::Frees() { return g_frees; }
void MaxHeapOperators::SetFailing(bool fails) { g_heapFails = fails; }

ClassDesc::~ClassDesc() = default;
BOOL ClassDesc::OkToCreate(Interface*) { return TRUE; }
const MCHAR* ClassDesc::InternalName() { return nullptr; }
HINSTANCE ClassDesc::HInstance() { return nullptr; }
ClassDesc2::~ClassDesc2() = default;

ITreeEnumProc::~ITreeEnumProc() = default;
PostLoadCallback::~PostLoadCallback() = default;
Interface::~Interface() = default;
HWND Interface::GetMAXHWnd() { return TheState().mainWindow; }
QMainWindow* Interface::GetQmaxMainWindow()
{
    // Never freed: the tool bars stay the host's for the process.
    static QMainWindow* window = new QMainWindow();
    return window;
}
namespace {
DWORD g_flyOffTime = 300;
}  // namespace
DWORD Interface::GetFlyOffTime() { return g_flyOffTime; }
// Records how it was called, then answers with the folder set by SetFolderAnswer. An empty dir on
// return means that no folder was chosen.
void Interface::ChooseDirectory(HWND owner, const MCHAR* title, MCHAR* dir, MCHAR* desc)
{
    maxsim::FolderChooserCall& c = TheState().chooser;
    ++c.calls;
    c.ownerNull = owner == nullptr;
    c.title = title ? title : L"";
    // Must be read before dir is cleared below, or it would hold for every call.
    c.dirStartedEmpty = !dir || dir[0] == 0;
    c.descGiven = desc != nullptr;
    if (!dir) return;
    dir[0] = 0;
    if (!TheState().folderSet) return;
    const MCHAR* f = TheState().folder.data();
    int i = 0;
    // Copies at most 511 characters and then the terminator, so the caller's buffer needs room for
    // 512.
    for (; f[i] && i < 511; ++i) dir[i] = f[i];
    dir[i] = 0;
    if (desc) desc[0] = 0;
}

ICustEdit::~ICustEdit() = default;
void ICustEdit::GetText(MCHAR* buffer, int bufferSize)
{
    if (!buffer || bufferSize <= 0) return;
    const MCHAR* t = TheState().custEditText.data();
    int i = 0;
    // Leaves one place for the terminator: with a bufferSize of 4 the text 12345 arrives as 123.
    for (; t[i] && i < bufferSize - 1; ++i) buffer[i] = t[i];
    buffer[i] = 0;
}
void ICustEdit::SetText(const MCHAR*) {}
void ICustEdit::SetText(int) {}
void ICustEdit::SetText(float, int) {}
int ICustEdit::GetInt(BOOL* valid)
{
    // No number is ever parsed: the answer is 0 and marked as not valid, whatever text is set.
    if (valid) *valid = FALSE;
    return 0;
}
void ICustEdit::Enable(BOOL) {}
void ICustEdit::SetParamBlock(IParamBlock2*, int) {}
IRollupWindow* Interface::GetCommandPanelRollup() { return TheState().rollup; }
HWND Interface::AddRollupPage(HINSTANCE instance, int dlgTemplate, DLGPROC proc, const MCHAR* title, LPARAM param,
                              DWORD flags, int category)
{
    const maxsim::RollupPages* pages = TheState().pages;
    // Without a page table, or without its add function, no page is made and the caller gets null.
    return pages && pages->add ? pages->add(instance, dlgTemplate, proc, title, param, flags, category) : nullptr;
}
void Interface::DeleteRollupPage(HWND page)
{
    const maxsim::RollupPages* pages = TheState().pages;
    if (pages && pages->remove && page) pages->remove(page);
}
void Interface::RedrawViews(TimeValue, DWORD vpFlags, ReferenceTarget*) { TheState().viewRedraws.push_back(vpFlags); }

ICustEdit* GetICustEdit(HWND window)
{
    if (!window) return nullptr;
    // The factory is asked first; when it returns null, a plain edit is made below. Either way the
    // count rises by one.
    if (TheState().custEditFactory)
        if (ICustEdit* edit = TheState().custEditFactory(window)) {
            ++TheState().custEditsHeld;
            return edit;
        }
    ++TheState().custEditsHeld;
    return new ICustEdit();
}
void ReleaseICustEdit(ICustEdit* edit)
{
    if (!edit) return;
    --TheState().custEditsHeld;
    // Edits from the factory end here as well, so it must create them with new and keep no
    // ownership.
    delete edit;
}
BOOL CenterWindow(HWND window, HWND)
{
    if (!window) return FALSE;
    ++TheState().centered;
    return TRUE;
}
Interface7::~Interface7() = default;
void Interface7::RedrawViewsNow(TimeValue, unsigned flags) { TheState().redraws.push_back(flags); }
MtlBaseLib* Interface7::GetSceneMtls() { return maxsim::SceneMtls(); }

// Both getters return the same object, so a call through either reaches the same state.
Interface* GetCOREInterface() { return &g_core; }
Interface7* GetCOREInterface7() { return &g_core; }

double GetMasterScale(int type)
{
    // Meters per unit of each unit type.
    static const double kMeters[] = {0.0254, 0.3048, 1609.344, 0.001, 0.01, 1.0, 1000.0};
    // Guards the table index; an unknown unit type gives 0.0, which a caller must not divide by.
    if (type < 0 || type >= int(sizeof kMeters / sizeof kMeters[0])) return 0.0;
    // Converts the meters per system unit into the asked unit: a master scale of 0.0254 gives 1.0
    // for type 0 and 25.4 for type 3.
    return TheState().masterScale / kMeters[type];
}

const MCHAR* GetLanguagePackDirName() { return TheState().language.data(); }

int RegisterNotification(NOTIFYPROC proc, void* param, int code)
{
    // Refused here because BroadcastNotification calls each procedure without checking it.
    if (!proc) return 0;
    for (const Handler& h : TheState().handlers)
        if (h.proc == proc && h.param == param && h.code == code) return 1;
    TheState().handlers.push_back({proc, param, code});
    return 1;
}

int UnRegisterNotification(NOTIFYPROC proc, void* param, int code)
{
    auto& handlers = TheState().handlers;
    for (auto it = handlers.begin(); it != handlers.end(); ++it) {
        if (it->proc == proc && it->param == param && it->code == code) {
            // The erase invalidates the iterator, so the function must return at once; there is at
            // most one match.
            handlers.erase(it);
            return 1;
        }
    }
    return 0;
}

void BroadcastNotification(int code, void* callParam)
{
    // A copy: a handler may register or unregister.
    const std::vector<Handler> handlers = TheState().handlers;
    // Since the list is fixed at the start, a handler removed during the broadcast still gets this
    // call, and one added waits for the next broadcast. Its param must therefore stay valid until
    // the broadcast ends.
    for (const Handler& h : handlers) {
        if (h.code != code) continue;
        // Made anew for each handler, so a change one makes to the record doesn't reach the next;
        // callParam itself is shared.
        NotifyInfo info{code, callParam};
        h.proc(h.param, &info);
    }
}

WStr::WStr() = default;
// Null text becomes an empty string with its own buffer.
WStr::WStr(const MCHAR* text) { Assign(text, text ? int(std::wcslen(text)) : 0); }
WStr::WStr(const WStr& other) { Assign(other.m_text, other.m_length); }
WStr& WStr::operator=(const WStr& other)
{
    if (this != &other) Assign(other.m_text, other.m_length);
    return *this;
}
WStr& WStr::operator=(const MCHAR* text)
{
    WStr copy(text);  // text may point into this string
    Assign(copy.m_text, copy.m_length);
    return *this;
}
WStr& WStr::operator+=(const MCHAR* text)
{
    const int add = text ? int(std::wcslen(text)) : 0;
    MCHAR* joined = static_cast<MCHAR*>(std::malloc(sizeof(MCHAR) * std::size_t(m_length + add + 1)));
    // When memory runs out the string keeps its old text, and the caller isn't told.
    if (!joined) return *this;
    for (int i = 0; i < m_length; ++i) joined[i] = m_text[i];
    for (int i = 0; i < add; ++i) joined[m_length + i] = text[i];
    joined[m_length + add] = 0;
    // Freed only after both parts are copied, so text may point into this string, as in appending
    // a string to itself.
    std::free(m_text);
    m_text = joined;
    m_length += add;
    return *this;
}
WStr::~WStr() { std::free(m_text); }

// Replaces the buffer with a terminated copy; length excludes the terminator. text may be null
// when length is 0, as the loop then reads nothing. If malloc fails, the old text and length stay.
void WStr::Assign(const MCHAR* text, int length)
{
    MCHAR* copy = static_cast<MCHAR*>(std::malloc(sizeof(MCHAR) * std::size_t(length + 1)));
    if (!copy) return;
    for (int i = 0; i < length; ++i) copy[i] = text[i];
    copy[length] = 0;
    std::free(m_text);
    m_text = copy;
    m_length = length;
}

namespace maxsim {

void SetMasterScale(double metersPerUnit) { TheState().masterScale = metersPerUnit; }
void SetLanguagePackDirName(const MCHAR* name) { TheState().language = name ? name : L"en-US"; }
int NotificationCount() { return int(TheState().handlers.size()); }
void SetMainWindow(HWND window) { TheState().mainWindow = window; }
void SetFlyOffTime(DWORD ms) { g_flyOffTime = ms; }
void SetCustEditText(const MCHAR* text) { TheState().custEditText = text ? text : L""; }
int CustEditsHeld() { return TheState().custEditsHeld; }
void SetCommandPanelRollup(IRollupWindow* rollup) { TheState().rollup = rollup; }
void SetCustEditFactory(ICustEdit* (*factory)(HWND)) { TheState().custEditFactory = factory; }
void SetFolderAnswer(const MCHAR* folder)
{
    // Null means no answer, as if the user cancelled; the flag keeps that apart from an empty
    // folder name.
    TheState().folderSet = folder != nullptr;
    TheState().folder = folder ? folder : L"";
}
const FolderChooserCall& FolderChooser() { return TheState().chooser; }
int CenteredWindows() { return TheState().centered; }

int ViewRedrawCount() { return int(TheState().viewRedraws.size()); }
unsigned ViewRedrawFlags(int i)
{
    // A recorded flag value may also be 0, so use ViewRedrawCount to tell a missing entry from one
    // without flags.
    return i >= 0 && i < ViewRedrawCount() ? TheState().viewRedraws[std::size_t(i)] : 0u;
}
// Only the pointer is kept; the table must stay alive until another one or null is set.
void SetRollupPages(const RollupPages* pages) { TheState().pages = pages; }

// Registered by images at load, before the state's first use: a list of its own.
std::vector<const ImageControls*>& ImageControlsList()
{
    static std::vector<const ImageControls*> list;
    return list;
}
void AddImageControls(const ImageControls* controls)
{
    if (controls) ImageControlsList().push_back(controls);
}
void RemoveImageControls(const ImageControls* controls)
{
    auto& list = ImageControlsList();
    // Removes each entry with this pointer, so controls added twice are gone after one call; an
    // unknown pointer changes nothing.
    list.erase(std::remove(list.begin(), list.end(), controls), list.end());
}
int ImageControlsCount() { return int(ImageControlsList().size()); }
const ImageControls* ImageControlsAt(int i)
{
    return i >= 0 && i < ImageControlsCount() ? ImageControlsList()[std::size_t(i)] : nullptr;
}

int RedrawCount() { return int(TheState().redraws.size()); }
unsigned RedrawFlags(int i) { return i >= 0 && i < RedrawCount() ? TheState().redraws[std::size_t(i)] : 0u; }

// Returns the simulated host to its starting values between uses. The rollup page table, the edit
// factory, the fly-off time and the image controls aren't touched here and keep what was last set.
void Reset()
{
    ResetHold();
    ResetNodes();
    ResetMaterials();
    ResetScript();
    ResetModes();
    TheState().redraws.clear();
    TheState().viewRedraws.clear();
    TheState().mainWindow = nullptr;
    TheState().custEditText = L"";
    // Restarts the count without deleting an edit, so release those still held first, or their
    // later release takes it below zero.
    TheState().custEditsHeld = 0;
    TheState().folderSet = false;
    TheState().folder = L"";
    // Overwrites the record in place: a reference from FolderChooser stays valid but now shows no
    // calls.
    TheState().chooser = FolderChooserCall{0, true, WStr(), true, false};
    TheState().centered = 0;
    TheState().rollup = nullptr;
    TheState().masterScale = 1.0;
    TheState().language = L"en-US";
    // Drops the registrations without telling their owners; unregistering one afterwards returns
    // 0.
    TheState().handlers.clear();
    g_heapFails = false;
    SetNitrousDisplay(true);
}

}  // namespace maxsim
