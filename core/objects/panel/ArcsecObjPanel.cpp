// The arc section's panel description: the snap rows, the boolean section, the section (sides,
// the inverted mode and its radius, enabled only while inverted), the arc tool's rows with its
// depth, and the UV rows.
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/PanelRows.h"
#include "core/objects/host/ArcsecObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/scene/Ucs.h"
#include "core/tools/ArcTool.h"

#include <climits>
#include <limits>

namespace {

void SidesPath(TagPath& p) { BuildPanelPath<ArcsecObj>(p, PanelStep<ArcsecObj, IntCell>("Sides")); }
void InvertPath(TagPath& p) { BuildPanelPath<ArcsecObj>(p, PanelStep<ArcsecObj, IntCell>("Invert")); }
void InvRadPath(TagPath& p) { BuildPanelPath<ArcsecObj>(p, PanelStep<ArcsecObj, DistCell>("InvRad")); }

}  // namespace

void AddArcsecObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    // A radius: never negative.
    DblParamCell length;
    length.IniRatio(0.0, 0.0, std::numeric_limits<double>::max());
    IntParamCell counts;
    counts.IniRatio(1, 1, INT_MAX);

    Ucs::AddSnapPanel(panel, true, true);
    BoolObj::AddPanel(panel);
    panel.AddGroup(TagPath(), false, RowLabel("Arc Section"), true);
    panel.AddIntControl(AddRowPath(panel, &SidesPath), counts, RowLabel("Sides"), always);
    panel.AddBoolControl(AddRowPath(panel, &InvertPath), RowLabel("Inverted Mode"), always);
    panel.AddDblControl(AddRowPath(panel, &InvRadPath), e_UnitType_Distance, length, RowLabel("Inverted Radius"),
                        EnabledIf<IntCell, &InvertPath, &IntNotZero<IntCell>>());
    ArcTool::AddArcPanel(panel, true);
    // The UV rows are laid out by an object holding the "UV" tag: an arc section of its own serves.
    ArcsecObj prototype;
    prototype.AddUvPanel(panel);
}
