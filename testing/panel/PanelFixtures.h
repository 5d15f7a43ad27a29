// Panel test fixtures: a recording scene hook table standing for the scene layer, a guard that
// installs the test panel factory, and the least options tree as a root.
#pragma once

#include "core/gx/panel/ObjPanel.h"
#include "core/gx/panel/ObjPanelControl.h"

#include <vector>

// While it lives, the panel's scene hooks answer for one owner cell: its scene is this recorder,
// the wrap and the open undo step are the flags below, and every Begin and End is recorded (and
// opens or closes the step). Other owners have no scene. Restores the previous table on leaving.
class RecordingSceneHooks : public SHandleObj {
public:
    explicit RecordingSceneHooks(const Cell* owner = nullptr);
    ~RecordingSceneHooks() override;
    RecordingSceneHooks(const RecordingSceneHooks&) = delete;
    RecordingSceneHooks& operator=(const RecordingSceneHooks&) = delete;

    const Cell* m_owner;
    bool m_has_scene = true;
    bool m_wrap = false;
    bool m_open = false;
    // "Begin <name> | <text>" and "End <text>", in order.
    Container<DynamicString<char>> m_calls;

private:
    const s_ObjPanelSceneHooks* m_previous;
};

// Installs the test panel factory while it lives.
class TestPanelFactoryGuard {
public:
    TestPanelFactoryGuard();
    ~TestPanelFactoryGuard();
    TestPanelFactoryGuard(const TestPanelFactoryGuard&) = delete;
    TestPanelFactoryGuard& operator=(const TestPanelFactoryGuard&) = delete;

private:
    ObjPanel::Factory m_previous;
};

// A new options tree (owned by the caller) holding the value tags "Flag" (an integer 1) and
// "Size" (a double 2.5).
HCell* NewTestOptionsRoot();

// A panel's controls in pre-order, each with its depth (0 the panel's own rows).
struct PanelRow {
    ObjPanelControl* control;
    int depth;
};
std::vector<PanelRow> PanelRows(const HCell& panel);
