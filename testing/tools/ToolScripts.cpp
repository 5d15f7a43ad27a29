// Event scripts and the Cinema 4D and LightWave players of the tools tests.
#include "testing/tools/ToolScripts.h"

#include "core/options/Options.h"
#include "core/scene/Choice.h"
#include "testing/host/TestSysIO.h"

#include <gtest/gtest.h>

// Turns a list of scripted mouse steps into events and plays them against a tool, gathering one
// int answer per step. Steps are appended in call order, and each call returns the same script, so
// calls can be chained. During play each step overwrites the scene's single event and viewport,
// then goes either through the scene or straight into the tool, depending on the scene's branch.
EventScript& EventScript::Add(e_MouseEventType type, RecView view, const Vec3<double>& p, bool shift, bool constrain)
{
    ScriptStep s;
    s.type = type;
    s.view = view;
    s.world = p;
    s.shift = shift;
    s.constrain = constrain;
    steps.push_back(s);
    return *this;
}

void SetScriptEvent(BEvent& ev, RecViewport& v, const ScriptStep& step)
{
    // The first call sets up the view, whose axes give the point's plane position.
    SetEventAt(ev, v, step.type, 0.0, 0.0, step.view);
    // These dot products drop the depth along the view axis. With I = (1,0,0) and J = (0,0,1), the
    // world point (1,2,3) gives x = 1, y = 3.
    const double x = step.world.x * v.m_view.I.x + step.world.y * v.m_view.I.y + step.world.z * v.m_view.I.z;
    const double y = step.world.x * v.m_view.J.x + step.world.y * v.m_view.J.y + step.world.z * v.m_view.J.z;
    SetEventAt(ev, v, step.type, x, y, step.view);
    ev.keys = (step.shift ? BEvent::kKeyShift : 0u) | (step.constrain ? BEvent::kKeyCtrl : 0u);
    // Must follow the second SetEventAt, since the first one placed the event at 0, 0.
    ev.outPnt = ev.ray.origin;
}

// m_prevBuild is read in the initialiser list, before the body overwrites the shared host build.
// An engine is made for every branch, though the accessors hand it out only in LightWave.
ToolTestScene::ToolTestScene(ToolBranch branch, st_SNAP_OPTIONS& snapOptions)
    : m_branch(branch),
      m_prevBuild(TheTestSysIO().hostBuild),
      m_engine(std::make_unique<CSnap>(m_engineElems, snapOptions))
{
    // Both tables are indexed by the value of ToolBranch, so their order must follow that enum:
    // Max is 1 and picks HostBuild_Max and RecHost::Pixel.
    static constexpr SysIO::e_HostBuild kBuilds[] = {SysIO::HostBuild_Cinema4D, SysIO::HostBuild_Max,
                                                     SysIO::HostBuild_LightWave};
    static constexpr RecHost kHosts[] = {RecHost::Cinema4D, RecHost::Pixel, RecHost::LightWave};
    TheTestSysIO().hostBuild = kBuilds[int(branch)];
    viewport.m_host = kHosts[int(branch)];
    m_engine->SetScene(this);
}

// The build is shared state, so scenes whose lives overlap must end in reverse order of creation.
ToolTestScene::~ToolTestScene() { TheTestSysIO().hostBuild = m_prevBuild; }

std::vector<int> PlayScript(ToolTestScene& scene, BTool& tool, const EventScript& script)
{
    std::vector<int> answers;
    if (scene.IsSceneDriven()) {
        Choice* owner = tool.ParentChoiceM();
        if (!owner) {
            ADD_FAILURE() << "the tool lives in no choice's tag";
            return answers;
        }
        scene.SetFocus(owner, nullptr);
    }
    for (const ScriptStep& step : script.steps) {
        SetScriptEvent(scene.event, scene.viewport, step);
        if (scene.IsSceneDriven()) {
            answers.push_back(scene.Mouse());
            continue;
        }
        switch (step.type) {
            case MOUSE_HOVER:
                answers.push_back(tool.MouseHover(scene.event));
                break;
            case MOUSE_DOWN:
                answers.push_back(tool.MouseDown(scene.event, scene));
                break;
            case MOUSE_DRAG:
                answers.push_back(tool.MouseMove(scene.event, scene));
                break;
            case MOUSE_UP:
                answers.push_back(tool.MouseUp(scene.event, scene));
                break;
            default:
                // A zero keeps the answers aligned with the steps, so answers[i] still belongs to
                // steps[i].
                answers.push_back(0);
                break;
        }
    }
    return answers;
}

void DrawTool(ToolTestScene& scene, BTool& tool)
{
    if (scene.IsSceneDriven()) scene.Draw(scene.viewport);
    else tool.Draw(scene.viewport);
}
