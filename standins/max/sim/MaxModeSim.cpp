// maxsim: the command modes of the interfaces, the viewports' views, the class directory with
// CreateInstance, the scene files and the reset, the helpers' defaults.
#include "standins/max/MaxMouse.h"
#include "standins/max/MaxPlugin.h"
#include "standins/max/MaxSim.h"

#include <map>

namespace {

// The views, the class functions and the scene-file table are borrowed pointers: nothing here
// deletes them, so they must outlive their use.
struct ModeState {
    std::map<HWND, ViewExp*> views;
    int (*count)() = nullptr;
    ClassDesc* (*at)(int) = nullptr;
    const maxsim::SceneFiles* files = nullptr;
    int resets = 0;
    bool noPrompt = false;
};

ModeState& M()
{
    static ModeState state;
    return state;
}

}  // namespace

IObjParam::~IObjParam() = default;

// The new mode is stored before the old one's ExitMode runs. If ExitMode itself switches to
// another mode, m_mode no longer equals mode and the EnterMode here is skipped, so a mode that was
// already replaced isn't entered. Setting the current mode again only raises the counter.
void Interface::SetCommandMode(CommandMode* mode)
{
    ++m_modeSets;
    CommandMode* before = m_mode;
    if (before == mode) return;
    m_mode = mode;
    if (before) before->ExitMode();
    if (mode && m_mode == mode) mode->EnterMode();
}

void Interface::DeleteMode(CommandMode* mode)
{
    ++m_modeDeletes;
    // Deleting a mode that isn't current changes nothing but the counter. The current one is
    // cleared before its ExitMode, which therefore sees no mode set.
    if (!mode || m_mode != mode) return;
    m_mode = nullptr;
    mode->ExitMode();
}

HCURSOR Interface::GetSysCursor(int id) { return reinterpret_cast<HCURSOR>(std::intptr_t(id)); }

BOOL Interface::LoadFromFile(const MCHAR* name, BOOL)
{
    const maxsim::SceneFiles* f = M().files;
    // FALSE when no scene-file functions are set, when the name is null, or when the load itself
    // fails.
    return f && f->load && name && f->load(name) ? TRUE : FALSE;
}

BOOL Interface::SaveToFile(const MCHAR* name, BOOL, BOOL)
{
    const maxsim::SceneFiles* f = M().files;
    return f && f->save && name && f->save(name) ? TRUE : FALSE;
}

void Interface::FileReset(BOOL noPrompt)
{
    ++M().resets;
    M().noPrompt = noPrompt != FALSE;
    maxsim::ResetScene();
}

ViewExp& Interface7::GetViewExp(HWND hwnd)
{
    // The function returns a reference, so a window without a view gets this one shared default
    // view.
    static ViewExp none;
    auto it = M().views.find(hwnd);
    return it != M().views.end() && it->second ? *it->second : none;
}

void* CreateInstance(SClass_ID superID, Class_ID classID)
{
    // The first class matching both ids is created; super class and class must agree, and null
    // comes back when none does.
    for (int i = 0; i < maxsim::ClassDirectoryCount(); ++i)
        if (ClassDesc* d = maxsim::ClassDirectoryAt(i); d && d->SuperClassID() == superID && d->ClassID() == classID)
            return d->Create(FALSE);
    return nullptr;
}

HelperObject::~HelperObject() = default;
SClass_ID HelperObject::SuperClassID() { return HELPER_CLASS_ID; }
DummyObject::~DummyObject() = default;
Class_ID DummyObject::ClassID() { return dummyClassID; }
void DummyObject::EnableDisplay() { m_display = true; }
void DummyObject::DisableDisplay() { m_display = false; }
void DummyObject::GetDeformBBox(TimeValue, Box3& box, Matrix3*, BOOL)
{
    // The box is emptied first, so what the caller passed in doesn't widen it. The result is a
    // cube of side 2 around the origin, whatever the time or matrix.
    box = Box3();
    box += Point3(-1, -1, -1);
    box += Point3(1, 1, 1);
}
BOOL DummyObject::IsRenderable() { return FALSE; }
BOOL DummyObject::NormalAlignVector(TimeValue, Point3&, Point3&) { return FALSE; }
Class_ID DummyObject::PreferredCollapseType() { return Class_ID(0, 0); }

namespace maxsim {

void SetViewExp(HWND hwnd, ViewExp* view)
{
    // A null view removes the window's entry, and GetViewExp then falls back to the default view.
    if (view) M().views[hwnd] = view;
    else M().views.erase(hwnd);
}

void SetClassDirectory(int (*count)(), ClassDesc* (*at)(int))
{
    M().count = count;
    M().at = at;
}
// Both functions must be set, otherwise the directory counts as empty and no index is valid.
int ClassDirectoryCount() { return M().count && M().at ? M().count() : 0; }
ClassDesc* ClassDirectoryAt(int i) { return M().at && i >= 0 && i < ClassDirectoryCount() ? M().at(i) : nullptr; }

void SetSceneFiles(const SceneFiles* files) { M().files = files; }
int FileResets() { return M().resets; }
bool LastResetWithoutPrompt() { return M().noPrompt; }

// Clears the views, the reset record and the interface's modes; the class directory and the
// scene-file functions stay set.
void ResetModes()
{
    M().views.clear();
    M().resets = 0;
    M().noPrompt = false;
    GetCOREInterface()->ForgetModes();
}

}  // namespace maxsim
