// LwHost: loading a module, its listing, start-up and activation, and the scripted services.
#include "standins/lightwave/LwHost.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// The host that the callbacks without a data argument act for. The module gets plain function
// pointers, so Global, the message, panel, file and surface services can find their host only
// here. Construction, Load, Startup, Shutdown and Activate set it, so with two hosts alive the
// last one used gets the calls.
LwHost* g_current = nullptr;

// The system's loader: LoadLibraryW (a UTF-8 path) on Windows, dlopen elsewhere.
#if defined(_WIN32)
void* OpenModule(const char* path, std::string& why)
{
    // With a source length of -1 the count includes the terminator, so "ab" gives 3. Invalid UTF-8
    // gives 0 because of MB_ERR_INVALID_CHARS, and the path is then refused rather than loaded
    // with replaced characters.
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    std::wstring wide(n > 0 ? size_t(n) : 0, L'\0');
    HMODULE module = n > 0 && MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide.data(), n) == n
                         ? LoadLibraryW(wide.c_str())
                         : nullptr;
    if (!module) why = "error " + std::to_string(GetLastError());
    return reinterpret_cast<void*>(module);
}
void* ModuleSymbol(void* module, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}
void CloseModule(void* module) { FreeLibrary(static_cast<HMODULE>(module)); }
// _putenv_s removes the variable when the value is empty, so a null value here does what unsetenv
// does in the other branch.
void SetEnv(const char* name, const char* value) { _putenv_s(name, value ? value : ""); }
#else
void* OpenModule(const char* path, std::string& why)
{
    // RTLD_NOW resolves every symbol during the load, so a missing one fails here with a text
    // instead of at the first call. RTLD_LOCAL keeps the module's names from resolving symbols of
    // libraries loaded later.
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        // dlerror may return null, and a std::string must not be built from a null pointer.
        const char* text = dlerror();
        why = text ? text : "";
    }
    return module;
}
void* ModuleSymbol(void* module, const char* name) { return dlsym(module, name); }
void CloseModule(void* module) { dlclose(module); }
void SetEnv(const char* name, const char* value)
{
    if (value) setenv(name, value, 1);
    else unsetenv(name);
}
#endif

// Null becomes an empty string, so the logs can copy any optional text the module passes without a
// check at each place.
std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

// The text of the first tag with the code, or null.
const char* TagText(const LwTagInfo* tags, std::uint32_t code, bool& found)
{
    found = false;
    if (!tags) return nullptr;
    // The list ends at a null text, or at an empty text with code 0. An empty text with another
    // code is still a tag: it is found and returned as "", and the search goes on past it for
    // other codes.
    for (const LwTagInfo* t = tags; t->text && (t->text[0] || t->code); ++t)
        if (t->code == code) {
            found = true;
            return t->text;
        }
    return nullptr;
}
}  // namespace

// The panel of a text dialog (what it was made with and its one value), or of a view form.
struct LwXPanel {
    // Collected while the panel lives and copied to textDialogs by PanelDestroy.
    LwHost::TextDialog dialog;
    // PanelGet hands out a pointer into this string, so that pointer holds only until the next
    // PanelSet or scripted answer changes it.
    std::string value;
    // Set only for a view form, and then to the form below in the same object. The panel functions
    // test it to tell the two kinds apart. As it points into its own object, a panel must not be
    // copied or moved.
    LwHostForm* view = nullptr;
    // Used by view forms and by command forms; for the latter, view stays null and the panel type
    // decides.
    LwHostForm form;
};

LwHost::LwHost()
{
    // The tables are members, so the addresses Global returns stay good for as long as the host
    // lives.
    m_messageFuncs = LwMessageFuncs{&MsgInfo, &MsgError, &MsgWarning, &MsgOkCancel};
    m_panelFuncs =
        LwXPanelFuncs{&PanelCreate, &PanelDestroy,  &PanelDescribe, &PanelHint,    &PanelGet,         &PanelSet,
                      &PanelPost,   &PanelViewInst, &PanelSetData,  &PanelGetData, &PanelViewRefresh, &m_rasterFuncs};
    MakeCurrent();
}

LwHost::~LwHost()
{
    Unload();
    // Cleared only if it is this host, so destroying an older host does not take the services away
    // from a newer one.
    if (g_current == this) g_current = nullptr;
}

// A null home removes the variable.
void LwHost::SetHome(const char* home) { SetEnv("HOME", home); }

bool LwHost::Load(const char* path, std::string& error)
{
    // A second Load replaces the first module; its handle is closed before m_handle is
    // overwritten.
    Unload();
    MakeCurrent();
    std::string why;
    m_handle = OpenModule(path, why);
    if (!m_handle) {
        error = "cannot load the module: " + why;
        return false;
    }
    m_descriptor = static_cast<const LwModuleDescriptor*>(ModuleSymbol(m_handle, "_mod_descrip"));
    m_servers = static_cast<const LwServerRecord*>(ModuleSymbol(m_handle, "ServerDesc"));
    // The null test comes first because the tests after it read the descriptor. The first mismatch
    // sets the error, and then falls through to Unload, so after a failed Load no handle or table
    // pointer remains.
    if (!m_descriptor || !m_servers) error = "the module exports no _mod_descrip or no ServerDesc";
    else if (m_descriptor->sync != kLwModuleSync) error = "wrong synchronisation word";
    else if (m_descriptor->version != kLwModuleVersion) error = "wrong module interface version";
    else if (m_descriptor->machine != kLwModuleMachine) error = "wrong machine word";
    else if (m_descriptor->servers != m_servers) error = "the descriptor's table is not ServerDesc";
    else if (!m_descriptor->startup || !m_descriptor->shutdown) error = "no start-up or shut-down";
    else return true;
    Unload();
    return false;
}

void LwHost::Unload()
{
    // Only closes the library; the module's own shut-down function is called by Shutdown alone.
    // The descriptor and the server table lie inside the module, so both pointers are dropped with
    // the handle.
    if (m_handle) CloseModule(m_handle);
    m_handle = nullptr;
    m_descriptor = nullptr;
    m_servers = nullptr;
}

int LwHost::ServerCount() const
{
    int n = 0;
    // The table has no count: it ends at the first record whose four fields are all null. A record
    // with just one of them set still counts.
    if (m_servers)
        while (m_servers[n].className || m_servers[n].name || m_servers[n].activate || m_servers[n].tags) ++n;
    return n;
}

void* LwHost::Symbol(const char* name) const { return m_handle ? ModuleSymbol(m_handle, name) : nullptr; }

std::string LwHost::Listing() const { return Listing(m_servers); }

std::string LwHost::Listing(const LwServerRecord* servers)
{
    std::string out;
    if (!servers) return out;
    for (int i = 0; servers[i].className || servers[i].name || servers[i].activate || servers[i].tags; ++i) {
        const LwServerRecord& s = servers[i];
        bool hasGroup = false, hasLabel = false, hasPol = false;
        const char* group = TagText(s.tags, kLwTagCmdGroup, hasGroup);
        const char* label = TagText(s.tags, kLwTagButtonName, hasLabel);
        TagText(s.tags, kLwTagPolygons, hasPol);
        // One line per server with six columns separated by tabs: index, class, name, group,
        // label, and 1 or 0 for the polygon tag. A first record of class "A" and name "B" without
        // tags gives 0, A, B, two empty columns and 0.
        out += std::to_string(i) + '\t' + Text(s.className) + '\t' + Text(s.name) + '\t' + Text(group) + '\t' +
               Text(label) + '\t' + (hasPol ? "1" : "0") + '\n';
    }
    return out;
}

void* LwHost::Startup()
{
    MakeCurrent();
    // Null means either that no module is loaded or that the module itself returned null; the
    // caller cannot tell these apart from the value.
    return m_descriptor ? m_descriptor->startup() : nullptr;
}

void LwHost::Shutdown(void* value)
{
    MakeCurrent();
    if (m_descriptor) m_descriptor->shutdown(value);
}

int LwHost::Activate(int index, int version, void* local, void* serverData)
{
    MakeCurrent();
    // -1 comes from the host, for no module or an index outside the table; any other path returns
    // the module's own result. ServerCount walks the table again on each call.
    if (!m_servers || index < 0 || index >= ServerCount()) return -1;
    // Global is handed over as the module's lookup function; through it the module reaches the
    // other services.
    return m_servers[index].activate(version, &Global, local, serverData);
}

void LwHost::MakeCurrent() { g_current = this; }

LwHost* LwHost::Current() { return g_current; }

bool LwHost::IsWithdrawn(const char* name) const
{
    for (const std::string& w : m_withdrawn)
        if (w == name) return true;
    return false;
}

void* LwHost::Global(const char* name, int useMode)
{
    LwHost* h = g_current;
    if (!h || !name) return nullptr;
    // Logged before the name is judged, so withdrawn and unknown names appear in the requests too.
    h->m_requests.push_back(Request{name, useMode});
    // A withdrawn service answers null just as an unknown name does, which lets a caller try how
    // the module copes without it.
    if (h->IsWithdrawn(name)) return nullptr;
    if (std::strcmp(name, kLwMessageFuncsName) == 0) return &h->m_messageFuncs;
    // This service, like the colour and directory ones, is a function, so its own address is the
    // answer; the panel and message services answer with the address of a table.
    if (std::strcmp(name, kLwFileActivateName) == 0) return reinterpret_cast<void*>(&FileActivate);
    if (std::strcmp(name, kLwColorActivateName) == 0) return reinterpret_cast<void*>(&ColorActivate);
    if (std::strcmp(name, kLwDirInfoName) == 0) return reinterpret_cast<void*>(&DirInfo);
    if (std::strcmp(name, kLwXPanelName) == 0) return &h->m_panelFuncs;
    // The number itself travels in the pointer, not the address of a variable. A word of 0
    // therefore reaches the module as null.
    if (std::strcmp(name, kLwProductInfoName) == 0)
        return reinterpret_cast<void*>(static_cast<std::intptr_t>(h->productWord));
    if (std::strcmp(name, kLwLocaleInfoName) == 0)
        return reinterpret_cast<void*>(static_cast<std::intptr_t>(h->locale));
    if (std::strcmp(name, kLwStateQueryName) == 0) return &h->m_stateQuery;
    if (std::strcmp(name, kLwSurfaceFuncsName) == 0) return &h->m_surfaceFuncs;
    if (std::strcmp(name, kLwSceneObjectsName) == 0) return &h->m_sceneObjects;
    if (std::strcmp(name, kLwPanelServicesName) == 0) return &h->m_classicFuncs;
    return nullptr;
}

void LwHost::ClearLogs()
{
    // Clears what was recorded about requests, messages, dialogs and panel counts. Queued answers,
    // raster calls and the command and edit logs stay as they are.
    m_requests.clear();
    m_messages.clear();
    fileRequests.clear();
    textDialogs.clear();
    colorRequests.clear();
    panelsCreated = panelsDestroyed = 0;
}

void LwHost::Record(MessageKind kind, const char* title, const char* text, const char* text2)
{
    // The texts are copied, so a record outlives the buffers the module passed.
    m_messages.push_back(Message{kind, Text(title), Text(text), Text(text2)});
}

void LwHost::MsgInfo(const char* text, const char* text2)
{
    if (g_current) g_current->Record(Info, nullptr, text, text2);
}
void LwHost::MsgError(const char* text, const char* text2)
{
    if (g_current) g_current->Record(Error, nullptr, text, text2);
}
void LwHost::MsgWarning(const char* text, const char* text2)
{
    if (g_current) g_current->Record(Warning, nullptr, text, text2);
}
int LwHost::MsgOkCancel(const char* title, const char* text, const char* text2)
{
    if (!g_current) return 0;
    g_current->Record(OkCancel, title, text, text2);
    // The question is logged first, then answered with the scripted value; without a current host
    // the answer is 0.
    return g_current->okCancelAnswer;
}

int LwHost::FileActivate(int version, LwFileReqLocal* request)
{
    LwHost* h = g_current;
    // The return value and the result field are separate. A return of 1 means the request was not
    // handled, while 0 means it was, with result 1 for a chosen file and 0 for a cancelled dialog.
    if (!h || !request) return 1;
    // Recorded before the version test, so a request with the wrong version can still be seen in
    // the log.
    h->fileRequests.push_back(FileRequest{version, request->reqType, request->bufLen, Text(request->title),
                                          Text(request->fileType), Text(request->baseName)});
    if (version != kLwFileRequestVersion) return 1;
    // An empty queue counts as cancelled. A queued answer that is not chosen also cancels, but is
    // used up by it.
    if (h->fileAnswers.empty() || !h->fileAnswers.front().chosen) {
        if (!h->fileAnswers.empty()) h->fileAnswers.pop_front();
        request->result = 0;
        return 0;
    }
    // Copied out before the pop, which destroys the front element.
    const std::string name = h->fileAnswers.front().fullName;
    const bool unterminated = h->fileAnswers.front().unterminated;
    h->fileAnswers.pop_front();
    // Fills the whole buffer by repeating the name and writes no terminator: "abc" into 5 bytes
    // gives "abcab". An empty name takes the other branch, since the modulo by its size would
    // divide by zero.
    if (unterminated && request->fullName && request->bufLen > 0 && !name.empty()) {
        for (int i = 0; i < request->bufLen; ++i) request->fullName[i] = name[std::size_t(i) % name.size()];
    } else if (request->fullName && request->bufLen > 0) {
        // At most bufLen - 1 bytes and the terminator.
        const std::size_t n = std::min<std::size_t>(name.size(), std::size_t(request->bufLen - 1));
        // A name too long is cut: "abcdef" with a bufLen of 4 copies 3 bytes, "abc", and puts the
        // terminator in the fourth. With a bufLen of 1 only the terminator is written.
        std::memcpy(request->fullName, name.data(), n);
        request->fullName[n] = '\0';
    }
    // Set also when there was no buffer to write to, so the result tells of the choice and not of
    // a copied name.
    request->result = 1;
    return 0;
}

int LwHost::ColorActivate(int version, LwColorPickLocal* pick)
{
    LwHost* h = g_current;
    if (!h || !pick) return 1;
    // The version is only recorded here; unlike the file request, it does not decide the outcome.
    h->colorRequests.push_back(ColorRequest{version, Text(pick->title), pick->red, pick->green, pick->blue});
    if (h->colorAnswers.empty()) {
        pick->result = 0;
        return 0;
    }
    const ColorAnswer a = h->colorAnswers.front();
    h->colorAnswers.pop_front();
    pick->result = a.result;
    // The colour fields are written only for a positive result, so after a cancel the module still
    // finds the colour it passed in.
    if (a.result > 0) {
        pick->red = a.red;
        pick->green = a.green;
        pick->blue = a.blue;
    }
    // Scripted apart from pick->result, so an answer can combine a failed activation with any
    // result.
    return a.activateResult;
}

const char* LwHost::DirInfo(const char* kind)
{
    LwHost* h = g_current;
    // Only the kind "Plug-ins" is known. The pointer returned leads into pluginDir and holds until
    // that string changes.
    if (!h || !kind || std::strcmp(kind, "Plug-ins") != 0 || h->pluginDir.empty()) return nullptr;
    return h->pluginDir.c_str();
}

LwHostForm* LwHost::Form(int i) const { return i >= 0 && i < FormCount() ? m_views[std::size_t(i)]->view : nullptr; }

LwHostForm* LwHost::FormOf(LwXPanel* panel) const { return panel ? panel->view : nullptr; }

void LwHost::DestroyForms(int first)
{
    // A negative start means from the first form. Forms are destroyed but stay in m_views, so the
    // indexes Form takes do not shift, and one already destroyed is skipped so that it is not
    // counted twice.
    for (int i = first < 0 ? 0 : first; i < FormCount(); ++i) {
        LwXPanel* p = m_views[std::size_t(i)].get();
        if (p->form.IsDestroyed()) continue;
        p->form.Destroy();
        ++panelsDestroyed;
    }
}

LwXPanel* LwHost::PanelCreate(int type, const LwXPanelControl* controls)
{
    if (type == kLwXPanelView) {
        LwHost* h = g_current;
        if (!h) return nullptr;
        // Held by a unique_ptr so that the early return frees the panel when the form is not
        // created.
        std::unique_ptr<LwXPanel> p(new LwXPanel());
        p->dialog.panelType = type;
        if (!p->form.Create(p.get(), controls, &h->formLog)) return nullptr;
        // Set only once the form exists; from here on the other panel functions treat this as a
        // view form.
        p->view = &p->form;
        ++h->panelsCreated;
        // The host owns view panels. The list stores pointers, so a panel keeps its address when
        // the list grows.
        h->m_views.push_back(std::move(p));
        return h->m_views.back().get();
    }
    // No list owns this panel while it is open; the module holds the only pointer and PanelDestroy
    // frees it or passes it on.
    LwXPanel* p = new LwXPanel();
    p->dialog.panelType = type;
    // A first control with id 0 means an empty list. Only the first control describes a text
    // dialog.
    if (controls && controls[0].cid) {
        p->dialog.label = Text(controls[0].label);
        p->dialog.ctrlClass = Text(controls[0].ctrlClass);
    }
    // The command form's model: its controls, hints and values by id.
    if (type == kLwXPanelForm) p->form.Create(p, controls, g_current ? &g_current->formLog : nullptr);
    if (g_current) ++g_current->panelsCreated;
    return p;
}

void LwHost::PanelDestroy(LwXPanel* panel)
{
    if (!panel) return;
    if (panel->view) {
        // Kept until the host goes, so later calls are logged.
        if (!panel->form.IsDestroyed() && g_current) ++g_current->panelsDestroyed;
        panel->form.Destroy();
        return;
    }
    if (g_current) {
        ++g_current->panelsDestroyed;
        // Recorded on destruction, so textDialogs lists closed panels in the order they were
        // closed, each with the last initial value set. Command forms are recorded here too.
        g_current->textDialogs.push_back(panel->dialog);
        if (panel->dialog.panelType == kLwXPanelForm) {
            // Kept destroyed, so a late notification into it is logged.
            panel->form.Destroy();
            // The list takes over ownership, and the return is needed so that the delete below
            // does not free the same panel.
            g_current->m_closedForms.emplace_back(panel);
            return;
        }
    }
    // Reached for a text dialog, and for a command form when there is no current host to keep it.
    delete panel;
}

LwHostForm* LwHost::ClosedCommandForm(int i) const
{
    // Null for an index outside the list; the indexes follow the order of closing.
    return i >= 0 && i < int(m_closedForms.size()) ? &m_closedForms[std::size_t(i)]->form : nullptr;
}

void LwHost::PanelDescribe(LwXPanel* panel, const LwXPanelDataDesc* data, void* (*get)(void*, std::uint32_t),
                           int (*set)(void*, std::uint32_t, void*))
{
    if (panel && panel->view) {
        panel->view->Describe(data, get, set);
        return;
    }
    // As with the controls, only the first entry matters for a text dialog, and an id of 0 there
    // means no entries.
    if (panel && data && data[0].vid) panel->dialog.dataType = Text(data[0].dataType);
    if (panel && panel->dialog.panelType == kLwXPanelForm) panel->form.Describe(data, get, set);
}

void LwHost::PanelHint(LwXPanel* panel, std::uint32_t cid, const void* hints)
{
    if (panel && panel->view) panel->view->AddHints(cid, hints);
    else if (panel && panel->dialog.panelType == kLwXPanelForm) panel->form.AddHints(cid, hints);
}

void LwHost::PanelViewInst(LwXPanel* panel, void* instance)
{
    if (panel && panel->view) panel->view->SetInstance(instance);
}

void LwHost::PanelSetData(LwXPanel* panel, std::uint32_t cid, void* data)
{
    if (panel && panel->view) panel->view->SetData(cid, data);
}

void* LwHost::PanelGetData(LwXPanel* panel, std::uint32_t cid)
{
    return panel && panel->view ? panel->view->GetData(cid) : nullptr;
}

void LwHost::PanelViewRefresh(LwXPanel* panel)
{
    if (!panel || !panel->view) return;
    // A refresh is logged among the raster calls only when it comes during drawing, so its place
    // between the drawn items can be seen. The form is refreshed in both cases.
    if (panel->view->IsDrawing() && g_current)
        g_current->raster.push_back(RasterCall{RasterCall::Refresh, 0, 0, 0, 0, 0, 0, 0, {}, nullptr});
    panel->view->Refresh();
}

void* LwHost::PanelGet(LwXPanel* panel, std::uint32_t cid)
{
    if (panel && panel->view) return panel->view->Get(cid);
    // A command form answers from its own control if it has a value for the id. Otherwise the
    // panel's single string is returned, whatever the id.
    if (panel && panel->form.Value(cid)) return panel->form.Value(cid);
    return panel ? const_cast<char*>(panel->value.c_str()) : nullptr;
}

void LwHost::PanelSet(LwXPanel* panel, std::uint32_t cid, const void* value)
{
    if (!panel) return;
    if (panel->view) {
        panel->view->SetValue(cid, value);
        return;
    }
    // What the form does not take falls through to the single string, and the value is then read
    // as text.
    if (panel->form.SetFormValue(cid, value)) return;
    panel->value = Text(static_cast<const char*>(value));
    // Follows each set, but not the answer typed in PanelPost, so the record shows what the module
    // offered and not what was entered.
    panel->dialog.initial = panel->value;
}

int LwHost::PanelPost(LwXPanel* panel)
{
    LwHost* h = g_current;
    // Scripted modal answers come before text answers and do not apply to view forms. With no
    // answer left in either queue the panel counts as cancelled and 0 is returned.
    if (h && panel && !panel->view && !h->modalAnswers.empty()) {
        const ModalAnswer a = h->modalAnswers.front();
        // Taken off the queue before the form is worked, so a panel posted from within a callback
        // gets the next answer and not this one again.
        h->modalAnswers.pop_front();
        // The form's counter runs on across posts, so the record takes the difference: 2 before
        // and 5 after give 3.
        const int before = panel->form.notifications;
        std::map<std::uint32_t, std::string> texts;
        // The texts are read before the scripted changes, and so show the form as the user would
        // first see it. The values further down are read after the changes.
        for (const LwHostForm::Control& c : panel->form.controls)
            if (c.ctrlClass == "sInfo" || c.ctrlClass == "sFileName")
                if (const char* t = static_cast<const char*>(panel->form.Value(c.id))) texts[c.id] = t;
        for (const ModalSet& set : a.sets) {
            // Entries run in their given order. A press is only a press; otherwise the text is
            // tried first, and the number is used if the control does not take text.
            if (set.press) panel->form.Press(set.cid);
            else if (!panel->form.UserText(set.cid, set.text)) panel->form.UserSet(set.cid, set.v);
        }
        std::map<std::uint32_t, std::vector<double>> values;
        for (const LwHostForm::Control& c : panel->form.controls) {
            // These two classes hold text, which was collected above and must not be read as a
            // number.
            if (c.ctrlClass == "sInfo" || c.ctrlClass == "sFileName") continue;
            const void* v = panel->form.Value(c.id);
            if (!v) continue;
            const std::string& type = c.dataType.empty() ? c.ctrlClass : c.dataType;
            const auto* d = static_cast<const double*>(v);
            // The pointer carries no type, so the data type, or the class name when there is none,
            // decides how it is read. Without a data type, a class starting with 'i' is an int;
            // the three-part types read three doubles and the rest one.
            if (type == "integer" || (c.dataType.empty() && c.ctrlClass[0] == 'i'))
                values[c.id] = {double(*static_cast<const int*>(v))};
            else if (type == "distance3" || type == "angle3" || type == "color") values[c.id] = {d[0], d[1], d[2]};
            else values[c.id] = {d[0]};
        }
        h->modalPosts.push_back(ModalPost{panel->form.Title(), a.answer, panel->form.notifications - before,
                                          panel->form.controls, panel->form.hints, texts, values});
        return a.answer;
    }
    if (!h || !panel || h->textAnswers.empty()) return 0;
    const TextAnswer a = h->textAnswers.front();
    h->textAnswers.pop_front();
    // A refused dialog leaves the value as it was; only an accepted one stores the typed text for
    // the module to fetch with PanelGet.
    if (!a.ok) return 0;
    panel->value = a.typed;
    return 1;
}

void LwHost::RasterBox(void* data, void* control, int r, int g, int b, int x, int y, int w, int h)
{
    // The raster functions get their host in data, so unlike the panel functions they do not
    // depend on the current host.
    static_cast<LwHost*>(data)->raster.push_back(RasterCall{RasterCall::RGBBox, r, g, b, x, y, w, h, {}, control});
}

void LwHost::RasterBorder(void* data, void* control, int indent, int x, int y, int w, int h)
{
    // The indent goes in the slot that holds red for a box.
    static_cast<LwHost*>(data)->raster.push_back(RasterCall{RasterCall::Border, indent, 0, 0, x, y, w, h, {}, control});
}

void LwHost::RasterLine(void* data, void* control, int colour, int x1, int y1, int x2, int y2)
{
    // The colour index goes in the first slot, and the end point takes the places of width and
    // height.
    static_cast<LwHost*>(data)->raster.push_back(
        RasterCall{RasterCall::Line, colour, 0, 0, x1, y1, x2, y2, {}, control});
}

void LwHost::RasterText(void* data, void* control, const char* text, int colour, int x, int y)
{
    static_cast<LwHost*>(data)->raster.push_back(
        RasterCall{RasterCall::Text, colour, 0, 0, x, y, 0, 0, text ? text : "", control});
}

LwMeshEditOp* LwHost::BeginEdit(bool undoable)
{
    // One edit at a time: an edit still open is committed before the next begins, because both use
    // the same m_edit.
    EndEdit();
    m_doneInBuild = false;
    // Filled anew for each edit, which also puts back the mesh's own done function in place of the
    // one set below.
    m_edit = polygons.EditTable();
    polygons.BeginTransaction(&m_edit, undoable);
    // The module's done is recorded; the host's own commits and rollbacks are not.
    m_meshDone = m_edit.done;
    // The mesh's done must be saved before this line; saved afterwards, m_meshDone would be
    // EditDone and call itself without end.
    m_edit.done = &EditDone;
    return &m_edit;
}

void LwHost::EndEdit()
{
    if (m_edit.state && m_meshDone) {
        if (m_doneInBuild) doneLog.push_back("edit done in build: committed by the host");
        // Calls the mesh directly and not through the table, so the host's commit does not appear
        // in dones.
        m_meshDone(m_edit.state, kLwEditOk, 0);
    }
    // A null state means no open edit, so a further EndEdit or AbortEdit does nothing.
    m_edit.state = nullptr;
    m_doneInBuild = false;
}

void LwHost::AbortEdit()
{
    if (m_edit.state && m_meshDone) {
        if (m_doneInBuild) doneLog.push_back("edit done in build: rolled back by the host");
        // The same way out as EndEdit but with a failure code, which makes the mesh roll the edit
        // back.
        m_meshDone(m_edit.state, kLwEditFailed, 0);
    }
    m_edit.state = nullptr;
    m_doneInBuild = false;
}

void LwHost::EditDone(void* state, int error, int selFlags)
{
    LwHost* h = g_current;
    if (!h || !h->m_meshDone) return;
    // True only for the edit now open; a done with an older or null state is passed on to the mesh
    // at once.
    const bool open = state && state == h->m_edit.state;
    if (h->m_inBuild && open && error == kLwEditOk) {
        // The run still commits or rolls the edit back, so the next update can replace it; a failed
        // edit is rolled back at once.
        if (h->m_doneInBuild) {
            // Only the first done of a build is entered in dones; a repeat leaves just this line
            // in the log.
            h->doneLog.push_back("done in build again: ignored");
            return;
        }
        h->m_doneInBuild = true;
        h->dones.push_back(DoneCall{error, selFlags});
        h->doneLog.push_back("done in build: the edit is left to the tool run");
        return;
    }
    // Reached outside a build, for a failed edit, or for a state that is not the open one: the
    // call is recorded and takes effect immediately.
    h->dones.push_back(DoneCall{error, selFlags});
    h->m_meshDone(state, error, selFlags);
}

int LwHost::RunCommand(int index, int version) { return Activate(index, version, &m_command, nullptr); }

int LwHost::CmdEvaluate(void* data, const char* command)
{
    LwHost* h = static_cast<LwHost*>(data);
    if (!h) return 1;
    // Every command is kept here, including those Evaluate refuses.
    h->commands.push_back(Text(command));
    return h->Evaluate(Text(command));
}

namespace {
// The one quoted argument after the command's name and a blank: false for no quotes, a text
// after the closing quote or a missing one.
bool QuotedArgument(const std::string& text, std::size_t at, std::string& arg)
{
    // For SETLAYERNAME "Top" the caller passes 13, the place of the opening quote. The closing one
    // is then at 17 and must be the last character, and the 17 - 13 - 1 = 3 characters between
    // them are the argument.
    if (at >= text.size() || text[at] != '"') return false;
    const std::size_t close = text.find('"', at + 1);
    if (close == std::string::npos || close + 1 != text.size()) return false;
    arg = text.substr(at + 1, close - at - 1);
    return true;
}

// Blank-separated layer numbers from 1 to max; false for anything else.
bool LayerNumbers(const std::string& arg, int max, std::vector<int>& out)
{
    std::size_t k = 0;
    while (k < arg.size()) {
        if (arg[k] == ' ') {
            ++k;
            continue;
        }
        long n = 0;
        std::size_t digits = 0;
        while (k < arg.size() && arg[k] >= '0' && arg[k] <= '9') {
            n = n * 10 + (arg[k++] - '0');
            // Tested after each digit, so a long row of digits is refused before n can overflow.
            if (n > max) return false;
            ++digits;
        }
        // Refuses a character that is neither digit nor blank, the number 0, and a number run
        // together with something else. "1 3" gives 1 and 3, while "1,3" and "2x" fail. Numbers
        // read before the failure stay in out, so the list counts only when the result is true.
        if (digits == 0 || n < 1 || (k < arg.size() && arg[k] != ' ')) return false;
        out.push_back(int(n));
    }
    return true;
}
}  // namespace

int LwHost::Evaluate(const std::string& text)
{
    // Only a note in the log; the command still runs unless its own branch refuses it.
    if (m_edit.state) commandLog.push_back("inside an open edit: " + text);
    // Matches the whole word: "NEW" fits "NEW" and "NEW x", but not "NEWER".
    const auto named = [&](const char* name) {
        const std::size_t n = std::strlen(name);
        return text.compare(0, n, name) == 0 && (text.size() == n || text[n] == ' ');
    };
    const auto refuse = [&](const char* why) {
        commandLog.push_back(std::string(why) + ": " + text);
        return 1;
    };
    std::string arg;
    if (named("NEW")) {
        if (text.size() != 3) return refuse("trailing text");
        // The open edit belongs to the mesh about to be cleared, so it is committed first and its
        // result is part of the texts kept below.
        if (m_edit.state) EndEdit();
        // Must come before Clear, which empties the object these texts are made from.
        earlierObjects.push_back(ObjectTexts{polygons.objectName, ObjText(polygons), SidecarText(polygons)});
        polygons.Clear();
        return 0;
    }
    // Here the quote follows the word directly, with no blank. With a blank between them the
    // command is not recognised and gets the scripted answer at the end.
    if (text.compare(0, 5, "SAVE\"") == 0) {
        if (!QuotedArgument(text, 4, arg) || arg.empty()) return refuse("not one quoted argument");
        std::string error;
        if (!SaveObject(arg, error)) return refuse(("not saved (" + error + ")").c_str());
        // Only names that were really saved are listed; a failure is logged with its reason and
        // returns 1.
        saved.push_back(arg);
        return 0;
    }
    if (named("SETALAYER")) {
        std::vector<int> layers;
        if (!QuotedArgument(text, 10, arg)) return refuse("not one quoted argument");
        if (!LayerNumbers(arg, kMaxLayers, layers)) return refuse("not layer numbers");
        // An empty or blank list is accepted and changes nothing, so front() below always has an
        // element.
        if (layers.empty()) return 0;
        // The count only grows. With a count of 2, "3 1" raises it to 3, makes 3 the primary layer
        // and puts 3 and 1 in the foreground.
        for (int n : layers) polygons.layerCount = std::max(polygons.layerCount, n);
        polygons.primaryLayer = layers.front();
        polygons.foreground = layers;
        return 0;
    }
    if (text == "UNDO") {
        if (m_edit.state) return refuse("not undone inside an open edit");
        return polygons.UndoStep() ? 0 : refuse("nothing to undo");
    }
    if (text == "SEL_POINT CLEAR") {
        // Clears the selected bit alone; the other flags of each point are kept.
        for (const LwCorePoint* p : polygons.LivePoints())
            polygons.SetPointFlags(p->index, p->flags & ~kLwFlagSelected);
        return 0;
    }
    if (text == "SEL_POLYGON CLEAR") {
        for (LwCorePolygon* p : polygons.Live()) polygons.SetPolygonFlags(p, p->flags & ~kLwFlagSelected);
        return 0;
    }
    if (named("SETLAYERNAME")) {
        if (!QuotedArgument(text, 13, arg)) return refuse("not one quoted argument");
        // Names the primary layer, so it depends on an earlier SETALAYER.
        polygons.layerNames[polygons.primaryLayer] = arg;
        return 0;
    }
    // Commands not handled above are not logged as refused; they return the value scripted for
    // them.
    return evaluateAnswer;
}

LwMeshEditOp* LwHost::CmdEditBegin(int, int, int selMode)
{
    LwHost* h = g_current;
    if (!h) return nullptr;
    // The mode is recorded even when the edit is then refused.
    h->editModes.push_back(selMode);
    if (h->refuseEditBegin) return nullptr;
    return h->BeginEdit(true);
}

int LwHost::LayerCount()
{
    LwHost* h = g_current;
    if (!h) return 0;
    // The highest layer in use by any source: with a layerCount of 2 and a live point on layer 5
    // the answer is 5.
    int n = std::max(h->polygons.primaryLayer, h->polygons.layerCount);
    for (int layer : h->polygons.foreground) n = std::max(n, layer);
    for (const LwCorePoint* p : h->polygons.LivePoints()) n = std::max(n, p->layer);
    for (const LwCorePolygon* p : h->polygons.Live()) n = std::max(n, p->layer);
    return n;
}

const char* LwHost::CurrentVMap(int index)
{
    LwHost* h = g_current;
    if (!h || index != kLwVMapQueryTexture || h->currentTextureMap.empty()) return nullptr;
    return h->currentTextureMap.c_str();
}

namespace {
// The listed surface at or after position at, null past the end.
LwSurface* ListedFrom(const LwPolygonMesh& mesh, std::size_t at)
{
    const auto& all = mesh.Surfaces();
    for (; at < all.size(); ++at)
        if (all[at]->listed) return all[at].get();
    return nullptr;
}
}  // namespace

void* LwHost::SurfaceFirst(const char* objName)
{
    LwHost* h = g_current;
    // A null object name stands for the current object; any other name must match it.
    if (!h || (objName && h->polygons.objectName != objName)) return nullptr;
    return ListedFrom(h->polygons, 0);
}

void* LwHost::SurfaceNext(void* surface)
{
    LwHost* h = g_current;
    if (!h || !surface) return nullptr;
    const auto& all = h->polygons.Surfaces();
    // The handle is only compared by address, so one that is not in the list gives null and is not
    // read. Unlisted surfaces after it are skipped.
    for (std::size_t k = 0; k < all.size(); ++k)
        if (all[k].get() == surface) return ListedFrom(h->polygons, k + 1);
    return nullptr;
}

const char* LwHost::SurfaceName(void* surface)
{
    LwHost* h = g_current;
    if (!h || !surface) return nullptr;
    for (const auto& s : h->polygons.Surfaces())
        if (s.get() == surface) return s->name.c_str();
    return nullptr;
}

const char* LwHost::LayerList(int selector, const char* objName)
{
    LwHost* h = g_current;
    if (!h) return nullptr;
    if (objName && h->polygons.objectName != objName) return nullptr;
    // The scripted text replaces the real list for every selector.
    if (h->layerListScripted) {
        h->m_layerList = h->layerListText;
    } else {
        h->m_layerList.clear();
        // Any other selector gives an empty string and not null. A foreground of 1 and 3 gives "1
        // 3".
        if (selector == kLwLayerListForeground)
            for (int layer : h->polygons.foreground) {
                if (!h->m_layerList.empty()) h->m_layerList += ' ';
                h->m_layerList += std::to_string(layer);
            }
    }
    // The text lives in a member so that it outlasts the call; the next call overwrites it.
    return h->m_layerList.c_str();
}

const char* LwHost::ObjectName()
{
    LwHost* h = g_current;
    return h && !h->polygons.objectName.empty() ? h->polygons.objectName.c_str() : nullptr;
}

const char* LwHost::CurrentSurface()
{
    LwHost* h = g_current;
    return h && !h->currentSurface.empty() ? h->currentSurface.c_str() : nullptr;
}

void* LwHost::SurfaceByName(const char* name, const char* objName)
{
    LwHost* h = g_current;
    if (!h || (objName && h->polygons.objectName != objName)) return nullptr;
    LwSurface* s = h->polygons.FindSurface(name);
    // A surface the mesh has but does not list is reported as missing, in line with SurfaceFirst
    // and SurfaceNext.
    return s && s->listed ? s : nullptr;
}

void* LwHost::SurfaceCreate(const char* objName, const char* name)
{
    LwHost* h = g_current;
    if (!h || !name || !*name || (objName && h->polygons.objectName != objName)) return nullptr;
    LwSurface* s = h->polygons.Surface(name);
    // Listing is what makes the surface visible to the lookups by name and by position.
    if (s) s->listed = true;
    return s;
}

double* LwHost::SurfaceFloat(void* surface, const char* channel)
{
    LwHost* h = g_current;
    if (!h || !channel || std::strcmp(channel, "BaseColor") != 0) return nullptr;
    if (!surface) return h->polygons.DefaultColorStorage();
    LwSurface* s = static_cast<LwSurface*>(surface);
    // The pointer can be written through. For a surface without its own colour it leads to the
    // shared default, so a write there changes the colour of every surface that uses the default.
    return s->ownColor ? s->color : h->polygons.DefaultColorStorage();
}

namespace {
// Map index among the maps of the type (0: every type), null outside the list.
const LwVertexMap* MapOf(LwHost* h, std::uint32_t type, int index)
{
    if (!h || index < 0) return nullptr;
    // The index is lowered only when the type fits, because of the order of the tests. With index
    // 1 the first fitting map lowers it to 0 and the second is returned.
    for (const auto& m : h->polygons.VertexMaps())
        if ((type == 0 || m->type == type) && index-- == 0) return m.get();
    return nullptr;
}
}  // namespace

int LwHost::VMapCount(std::uint32_t type)
{
    LwHost* h = g_current;
    if (!h) return 0;
    int n = 0;
    for (const auto& m : h->polygons.VertexMaps())
        if (type == 0 || m->type == type) ++n;
    return n;
}

const char* LwHost::VMapName(std::uint32_t type, int index)
{
    const LwVertexMap* m = MapOf(g_current, type, index);
    return m ? m->name.c_str() : nullptr;
}

int LwHost::VMapDim(std::uint32_t type, int index)
{
    const LwVertexMap* m = MapOf(g_current, type, index);
    return m ? m->dim : 0;
}

std::uint32_t LwHost::VMapType(int index)
{
    // Type 0 counts maps of every type, so this index differs from the one VMapName takes together
    // with a type.
    const LwVertexMap* m = MapOf(g_current, 0, index);
    return m ? m->type : 0;
}

// ---- "LWPanelServices" ----

bool LwHost::HoldsClassic(LwPanel* panel, const char* call)
{
    // Compares addresses without reading the panel, so a pointer to a destroyed panel is caught
    // and logged, not followed.
    for (const auto& p : m_classicPanels)
        if (p.get() == panel) return true;
    classicPanelLog.push_back(std::string(call) + " of an unknown panel");
    return false;
}

LwPanel* LwHost::ClassicCreate(const char* title, void*)
{
    LwHost* h = g_current;
    if (!h) return nullptr;
    h->classicPanelLog.push_back("create \"" + Text(title) + "\"");
    // Stored by pointer, so the address given to the module does not change as more panels are
    // added.
    h->m_classicPanels.push_back(std::make_unique<LwPanel>());
    h->m_classicPanels.back()->title = Text(title);
    return h->m_classicPanels.back().get();
}

void LwHost::ClassicDestroy(LwPanel* panel)
{
    LwHost* h = g_current;
    if (!h || !h->HoldsClassic(panel, "destroy")) return;
    h->classicPanelLog.push_back("destroy");
    for (auto it = h->m_classicPanels.begin(); it != h->m_classicPanels.end(); ++it)
        if (it->get() == panel) {
            // Frees the panel with its controls. The iterator is no longer valid after this, hence
            // the break.
            h->m_classicPanels.erase(it);
            break;
        }
}

int LwHost::ClassicOpen(LwPanel* panel, int flags)
{
    LwHost* h = g_current;
    if (!h || !h->HoldsClassic(panel, "open")) return 0;
    h->classicPanelLog.push_back("open " + std::to_string(flags));
    panel->flags = flags;
    panel->open = true;
    return 1;
}

void LwHost::ClassicClose(LwPanel* panel)
{
    LwHost* h = g_current;
    if (!h || !h->HoldsClassic(panel, "close")) return;
    h->classicPanelLog.push_back("close");
    panel->open = false;
}

namespace {
constexpr const char* kClassicClasses[] = {"ChoiceControl",     "BoolButtonControl", "CanvasControl", "FloatControl",
                                           "MiniSliderControl", "AngleControl",      "ButtonControl"};
// Angle ranges are given in degrees while the values are held in radians.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// The value a control takes as a host holds it: a switch 0 or 1, a choice outside its items none
// (-1), a slider within its range.
int HeldInt(const LwPanControl& c, int v)
{
    if (c.ctlClass == "BoolButtonControl") return v != 0 ? 1 : 0;
    // With three items, 0 to 2 are kept and 3 becomes -1. A slider moves to the nearest end of its
    // range instead.
    if (c.ctlClass == "ChoiceControl") return v >= 0 && v < static_cast<int>(c.items.size()) ? v : -1;
    if (c.ctlClass == "MiniSliderControl") return v < c.min ? c.min : (v > c.max ? c.max : v);
    return v;
}
// An angle within its range in degrees (not finite: the range's low end); floats as given.
double HeldFloat(const LwPanControl& c, double v)
{
    if (c.ctlClass != "AngleControl") return v;
    const double lo = c.min * kDegree, hi = c.max * kDegree;
    // Infinity of either sign also goes to the low end. In a range of 0 to 90, an input of 2.0
    // radians gives about 1.571.
    if (!std::isfinite(v) || v < lo) return lo;
    return v > hi ? hi : v;
}
}  // namespace

LwPanControl* LwHost::ClassicAdd(LwPanel* panel, const char* ctlClass, const LwPanControlDesc* desc, const char* label)
{
    LwHost* h = g_current;
    if (!h || !h->HoldsClassic(panel, "add")) return nullptr;
    const std::string cls = Text(ctlClass);
    bool known = false;
    for (const char* k : kClassicClasses) known = known || cls == k;
    if (!known) {
        // An unknown class adds nothing, so the module gets null and the later controls move up.
        h->classicPanelLog.push_back("add of the class \"" + cls + "\" refused");
        return nullptr;
    }
    auto c = std::make_unique<LwPanControl>();
    c->ctlClass = cls;
    c->label = Text(label);
    if (desc) {
        c->width = desc->width;
        c->height = desc->height;
        c->min = desc->min;
        c->max = desc->max;
        // The item list ends at a null pointer; each text is copied, so the module may free its
        // own.
        for (const char* const* it = desc->items; it && *it; ++it) c->items.emplace_back(*it);
    }
    // Rows of 21 pixels at x 4; a canvas of height 0 takes 4.
    int y = 4;
    if (!panel->controls.empty()) {
        const LwPanControl& last = *panel->controls.back();
        // Counts from where the last control is now, so a control moved by ClassicMove carries the
        // next one with it. Three plain controls get y 4, 25 and 46.
        y = last.y + (last.ctlClass == "CanvasControl" && last.height == 0 ? 4 : 21);
    }
    c->x = 4;
    c->y = y;
    // The start value must be one HeldInt would accept: the first item, or -1 without items.
    // Sliders and angles start at their low end for the same reason.
    if (cls == "ChoiceControl") c->value = c->items.empty() ? -1 : 0;
    if (cls == "MiniSliderControl") c->value = c->min;
    if (cls == "AngleControl") c->real = c->min * kDegree;
    panel->controls.push_back(std::move(c));
    return panel->controls.back().get();
}

void LwHost::ClassicSetInt(LwPanControl* c, int v)
{
    // Sets the value without calling the event; only ClassicEvent and ClassicEventFloat do that.
    if (c) c->value = HeldInt(*c, v);
}
int LwHost::ClassicGetInt(LwPanControl* c) { return c ? c->value : 0; }
void LwHost::ClassicSetFloat(LwPanControl* c, double v)
{
    if (c) c->real = HeldFloat(*c, v);
}
double LwHost::ClassicGetFloat(LwPanControl* c) { return c ? c->real : 0.0; }
void LwHost::ClassicGhost(LwPanControl* c, int ghosted)
{
    if (c) c->ghosted = ghosted != 0;
}
void LwHost::ClassicMove(LwPanControl* c, int x, int y)
{
    if (!c) return;
    c->x = x;
    c->y = y;
}
void LwHost::ClassicPosition(LwPanControl* c, int* x, int* y)
{
    // Either pointer may be null, and a null control gives 0 for both.
    if (x) *x = c ? c->x : 0;
    if (y) *y = c ? c->y : 0;
}
void LwHost::ClassicSetEvent(LwPanControl* c, void (*event)(LwPanControl*, void*), void* data)
{
    if (!c) return;
    c->event = event;
    c->data = data;
}
void LwHost::ClassicSetUserClose(LwPanel* panel, void (*close)(LwPanel*, void*), void* data)
{
    LwHost* h = g_current;
    if (!h || !h->HoldsClassic(panel, "user close")) return;
    panel->userClose = close;
    panel->closeData = data;
}

LwPanel* LwHost::ClassicPanel(int index) const
{
    if (m_classicPanels.empty()) return nullptr;
    // A negative index asks for the panel created last.
    if (index < 0) return m_classicPanels.back().get();
    return index < ClassicPanelCount() ? m_classicPanels[static_cast<std::size_t>(index)].get() : nullptr;
}

LwPanControl* LwHost::ClassicControl(LwPanel* panel, int index)
{
    if (!panel || index < 0 || index >= static_cast<int>(panel->controls.size())) return nullptr;
    return panel->controls[static_cast<std::size_t>(index)].get();
}

LwPanControl* LwHost::ClassicControl(LwPanel* panel, const char* label, int nth)
{
    if (!panel || !label) return nullptr;
    for (const auto& c : panel->controls)
        if (c->label == label && nth-- == 0) return c.get();
    return nullptr;
}

bool LwHost::ClassicEvent(LwPanel* panel, LwPanControl* control, int value)
{
    if (!HoldsClassic(panel, "event")) return false;
    for (const auto& c : panel->controls)
        if (c.get() == control) {
            // A ghosted control cannot be operated: its value stays and no event is sent.
            if (c->ghosted) return false;
            if (c->ctlClass == "FloatControl" || c->ctlClass == "AngleControl") c->real = HeldFloat(*c, value);
            else c->value = HeldInt(*c, value);
            // Called after the value is stored, so the callback reads the new one. The return
            // right after it matters, since the callback may change the list this loop walks.
            if (c->event) c->event(c.get(), c->data);
            return true;
        }
    return false;
}

bool LwHost::ClassicEventFloat(LwPanel* panel, LwPanControl* control, double value)
{
    if (!HoldsClassic(panel, "event")) return false;
    for (const auto& c : panel->controls)
        if (c.get() == control) {
            if (c->ghosted) return false;
            // Writes the float value whatever the class; only an angle is brought into its range.
            c->real = HeldFloat(*c, value);
            if (c->event) c->event(c.get(), c->data);
            return true;
        }
    return false;
}

bool LwHost::ClassicUserClose(LwPanel* panel)
{
    if (!HoldsClassic(panel, "user close")) return false;
    classicPanelLog.push_back("user close");
    // Marked closed before the callback, which therefore sees the panel closed. The panel is not
    // used after the callback, so the callback may destroy it.
    panel->open = false;
    if (panel->userClose) panel->userClose(panel, panel->closeData);
    return true;
}
