// The tools' demo step: a chain tool drawn by an event script on the test host, closed by dragging
// its last point onto the first, and the chain its owner would build from.
#include <cstdio>
#include <vector>

#include "core/cell/model/Cell.h"
#include "core/cell/model/Tag.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/tools/NetTool.h"
#include "demo/DemoSteps.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolScripts.h"

static bool DrawChain();

// The class table for the tools' cells, then the drawing; every cell is gone before the table is
// emptied.
bool ToolsStep()
{
    Title("tools");
    Cell::StartCellTable();
    RegisterAllCells();
    const bool ok = DrawChain();
    Cell::EmptyCellTable();
    return ok;
}

// Four clicks in the Top view (the plane y = 0) as LightWave hands them to the tool, then the last
// point dragged to within the grip of the first: with "AutoLock" on, the chain closes and the
// doubled point goes. The export gives the three corners in world coordinates.
static bool DrawChain()
{
    OptionsReset opts;
    *g_opt.Obj()->TagValueAt(Opt::kAutoLock)->IntDirt() = 1;
    ToolTestScene scene(ToolBranch::LightWave, options.Obj()->snapOptions);
    NetTool tool;
    tool.IniMode(1);
    // The handles show the points' weights (value type 0), as a line's owner sets it.
    if (HCell* type = dynamic_cast<HCell*>(tool.TagValueAt(NetTool::kToolValType)->Value()))
        *type->TagValueAt(0)->IntDirt() = 0;
    const V3 corners[] = {V3(0.5, 0, 0.25), V3(4.25, 0, 0.75), V3(4.75, 0, 3.5), V3(1.25, 0, 3.75)};
    EventScript script;
    for (const V3& p : corners) script.Click(VIEW_TOP, p);
    const V3 near = corners[0] + V3(0.1, 0, -0.14);
    script.Down(VIEW_TOP, corners[3]).Drag(VIEW_TOP, near).Up(VIEW_TOP, near);
    std::printf("  event script: %zu steps (4 clicks, the last point dragged to %s)\n", script.steps.size(), P3(near));
    for (const ScriptStep& step : script.steps) {
        EventScript one;
        one.steps.push_back(step);
        PlayScript(scene, tool, one);
        tool.Refresh();  // the host's cell cycle after each event
    }
    std::printf("  chain: %d points, locked %d\n", tool.PointCount(), tool.LockedValue());
    if (!Check(tool.LockedValue() == 1 && tool.PointCount() == 3, "the chain closed on its first point")) return false;

    VectorArray<V3, double> points;
    DynamicArray<double> weights;
    if (!Check(tool.ExportChain(points, &weights, nullptr, nullptr), "the chain's export")) return false;
    bool same = points.m_count == 3;
    for (int i = 0; i < points.m_count; ++i) {
        std::printf("  export %d: %s weight %.2f\n", i, P3(points.m_array[i]),
                    i < weights.m_count ? weights.m_array[i] : 0.0);
        same = same && i < 3 && points.m_array[i] == corners[i];
    }
    return Check(same && weights.m_count == 3 && weights.m_array[0] == 1.0,
                 "the exported corners are the clicked ones");
}
