// RecordingSceneHooks, TestPanelFactoryGuard, the test options root and PanelRows.
#include "testing/panel/PanelFixtures.h"

#include "core/cell/values/ValueCells.h"
#include "core/options/Opt.h"
#include "testing/panel/TestNumPanel.h"

namespace {
// Ties the panel's plain-function scene hooks to one recorder object through this file-wide
// pointer. The recorder's constructor installs the hook table and sets the pointer; from then on
// queries are answered from its flags, while Begin and End log a line and flip the open flag. Its
// destructor clears the pointer and puts the old table back. Apart from that, a guard swaps the
// panel factory and a tree walk lists a panel's controls.
RecordingSceneHooks* s_recorder = nullptr;

RecordingSceneHooks* RecorderOf(SHandleObj& scene) { return dynamic_cast<RecordingSceneHooks*>(&scene); }

SHandleObj* SceneOf(Cell& owner)
{
    // A recorder built with the default null owner matches no cell until m_owner is set.
    if (!s_recorder || !s_recorder->m_has_scene || s_recorder->m_owner != &owner) return nullptr;
    return s_recorder;
}

bool IsWrapOf(Cell& owner) { return s_recorder && s_recorder->m_owner == &owner && s_recorder->m_wrap; }

bool IsOpen(SHandleObj& scene)
{
    RecordingSceneHooks* r = RecorderOf(scene);
    return r && r->m_open;
}

void Begin(SHandleObj& scene, const char* name, const char* text)
{
    RecordingSceneHooks* r = RecorderOf(scene);
    if (!r) return;
    DynamicString<char>* call = new DynamicString<char>("Begin ");
    call->AddString(name);
    call->AddString(" | ");
    call->AddString(text);
    r->m_calls.Move(call, 4);
    r->m_open = true;
}

void End(SHandleObj& scene, const char* text)
{
    RecordingSceneHooks* r = RecorderOf(scene);
    if (!r) return;
    DynamicString<char>* call = new DynamicString<char>("End ");
    call->AddString(text);
    r->m_calls.Move(call, 4);
    r->m_open = false;
}

const s_ObjPanelSceneHooks kRecordingHooks = {&SceneOf, &IsWrapOf, &IsOpen, &Begin, &End};
}  // namespace

RecordingSceneHooks::RecordingSceneHooks(const Cell* owner) : m_owner(owner)
{
    m_previous = ObjPanel::SetSceneHooks(&kRecordingHooks);
    s_recorder = this;
}

RecordingSceneHooks::~RecordingSceneHooks()
{
    s_recorder = nullptr;
    ObjPanel::SetSceneHooks(m_previous);
}

// SetFactory returns the factory it replaces, so one call both installs and saves; nested guards
// must end in reverse order.
TestPanelFactoryGuard::TestPanelFactoryGuard() : m_previous(ObjPanel::SetFactory(&CreateTestNumPanel)) {}

TestPanelFactoryGuard::~TestPanelFactoryGuard() { ObjPanel::SetFactory(m_previous); }

HCell* NewTestOptionsRoot()
{
    Opt* opt = new Opt();
    opt->AddValueTag("Flag", new IntCell(1));
    opt->AddValueTag("Size", new DblCell(2.5));
    return opt;
}

namespace {
// Adds a control before descending into it: A holding B, followed by C, gives A 0, B 1, C 0. A
// child that is not an ObjPanelControl is skipped with everything beneath it.
void FlattenRows(const HCell& cell, int depth, std::vector<PanelRow>& out)
{
    for (int i = 0; i < cell.ChildCount(); ++i) {
        ObjPanelControl* c = dynamic_cast<ObjPanelControl*>(cell.ChildAt(i));
        if (!c) continue;
        out.push_back({c, depth});
        FlattenRows(*c, depth + 1, out);
    }
}
}  // namespace

std::vector<PanelRow> PanelRows(const HCell& panel)
{
    std::vector<PanelRow> out;
    FlattenRows(panel, 0, out);
    return out;
}
