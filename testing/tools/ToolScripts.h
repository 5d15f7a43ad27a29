// Event scripts and the two host branches' players of the tools tests. A script is a sequence of
// hover, down, drag and up steps, each with a view kind, a world point and the Shift and constrain
// flags. The Cinema 4D branch (3ds Max takes it too) plays a script through the scene's Mouse with
// the tool's owner in focus; the LightWave branch plays it straight into the tool's mouse entries,
// with a snapping engine over test elements in the scene's engine slot, as the classic tool
// callbacks do.
#pragma once

#include "core/curves/tests/FakeElements.h"
#include "core/foundation/SysIO.h"
#include "core/foundation/VEC.h"
#include "core/scene/BEvent.h"
#include "core/scene/CSnap.h"
#include "core/tools/BTool.h"
#include "testing/scene/RecScene.h"

#include <memory>
#include <vector>

struct st_SNAP_OPTIONS;

// The host branches: 3ds Max drives tools as Cinema 4D does, through the scene.
enum class ToolBranch { Cinema4D, Max, LightWave };

struct ScriptStep {
    e_MouseEventType type = MOUSE_HOVER;
    RecView view = VIEW_TOP;
    Vec3<double> world{0.0, 0.0, 0.0};
    bool shift = false;
    bool constrain = false;
};

// A script built step by step: EventScript().Down(VIEW_TOP, {1, 2, 0}).Drag(...).Up(...).
class EventScript {
public:
    EventScript& Hover(RecView view, const Vec3<double>& p, bool shift = false, bool constrain = false)
    {
        return Add(MOUSE_HOVER, view, p, shift, constrain);
    }
    EventScript& Down(RecView view, const Vec3<double>& p, bool shift = false, bool constrain = false)
    {
        return Add(MOUSE_DOWN, view, p, shift, constrain);
    }
    EventScript& Drag(RecView view, const Vec3<double>& p, bool shift = false, bool constrain = false)
    {
        return Add(MOUSE_DRAG, view, p, shift, constrain);
    }
    EventScript& Up(RecView view, const Vec3<double>& p, bool shift = false, bool constrain = false)
    {
        return Add(MOUSE_UP, view, p, shift, constrain);
    }
    // A press and release at p (no drag).
    EventScript& Click(RecView view, const Vec3<double>& p, bool shift = false, bool constrain = false)
    {
        return Down(view, p, shift, constrain).Up(view, p, shift, constrain);
    }
    EventScript& Add(e_MouseEventType type, RecView view, const Vec3<double>& p, bool shift, bool constrain);

    std::vector<ScriptStep> steps;
};

// ev becomes the step's event in v: the axis view of the step (SetEventAt of testing/scene) at the
// world point's view-plane position, the keys from the flags (Shift bit 0, constrain bit 1), and
// the host's snapped point (the output point) on the cursor.
void SetScriptEvent(BEvent& ev, RecViewport& v, const ScriptStep& step);

// The recording scene of one branch, its viewport answering as that host and the test SysIO's host
// build set to it for the scene's life (the previous one back afterwards). In LightWave its engine slot holds a CSnap over its own test
// elements and the given snap options (the tools fill the engine); in Cinema 4D the slot is empty.
class ToolTestScene : public RecScene {
public:
    ToolTestScene(ToolBranch branch, st_SNAP_OPTIONS& snapOptions);
    ~ToolTestScene() override;

    GObj* SnapEngine() const override { return m_branch == ToolBranch::LightWave ? m_engine.get() : nullptr; }
    CSnap* Engine() const { return m_branch == ToolBranch::LightWave ? m_engine.get() : nullptr; }

    // Through the scene and its Mouse (Cinema 4D and 3ds Max), not into the tool's entries.
    bool IsSceneDriven() const { return m_branch != ToolBranch::LightWave; }

    const ToolBranch m_branch;
    FakeElements m_engineElems;

private:
    SysIO::e_HostBuild m_prevBuild;
    std::unique_ptr<CSnap> m_engine;
};

// Plays script as the scene's branch drives tool, step by step; the answers, one per step. In
// Cinema 4D and 3ds Max the tool's owner (ParentChoiceM) is put in focus first, and a tool without an owner
// fails the test and plays nothing.
std::vector<int> PlayScript(ToolTestScene& scene, BTool& tool, const EventScript& script);

// Draws as the scene's branch draws a tool: the whole scene (the focused owner's tool among it) in
// Cinema 4D and 3ds Max, the tool itself in LightWave; into the scene's recording viewport.
void DrawTool(ToolTestScene& scene, BTool& tool);
