// The fence's panel description: the snap rows, the fence and column sections (each switched by
// its "Enabled" row), the chain rows (3ds Max and Cinema 4D), the last-segment and terrain
// switches.
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/PanelRows.h"
#include "core/library/ObjectViews.h"
#include "core/library/host/FenceObj.h"
#include "core/library/panel/LibraryPanels.h"
#include "core/objects/PipeObjOpt.h"
#include "core/scene/Ucs.h"
#include "core/tools/NetTool.h"

#include <limits>

namespace {

template <class Value>
void DataPath(TagPath& p, const char* name)
{
    BuildPanelPath<FenceObj>(p, PanelStep<FenceObj, FenceObjOpt>("Data"), PanelStep<FenceObjOpt, Value>(name));
}
void EnabledFenPath(TagPath& p) { DataPath<BoolCell>(p, "EnabledFen"); }
void HeightFenPath(TagPath& p) { DataPath<DistCell>(p, "HeightFen"); }
void FenViewPath(TagPath& p) { DataPath<LibTypeView>(p, "FenView"); }
void EnabledColPath(TagPath& p) { DataPath<BoolCell>(p, "EnabledCol"); }
void HeightColPath(TagPath& p) { DataPath<DistCell>(p, "HeightCol"); }
void ColViewPath(TagPath& p) { DataPath<LibTypeView>(p, "ColView"); }
void LastSegPath(TagPath& p) { BuildPanelPath<FenceObj>(p, PanelStep<FenceObj, BoolCell>("LastSeg")); }
void TerrainPath(TagPath& p) { BuildPanelPath<FenceObj>(p, PanelStep<FenceObj, BoolCell>("Terrain")); }

bool IsOn(const BoolCell& cell) { return cell.Value(); }

// One section: its group, the switch, then the height, the preview and the view while it is on.
template <void (*Enabled)(TagPath&)>
void AddSection(ObjPanel& panel, const char* group, void (*height)(TagPath&), void (*view)(TagPath&),
                const DblParamCell& length)
{
    panel.AddGroup(TagPath(), false, RowLabel(group), true);
    panel.AddBoolControl(AddRowPath(panel, Enabled), RowLabel("Enabled"), ConditionWrapper());
    panel.AddDblControl(AddRowPath(panel, height), e_UnitType_Distance, length, RowLabel("Height"),
                        EnabledIf<BoolCell, Enabled, &IsOn>());
    const TagPath preview = AddRowPath(panel, view);
    panel.AddGxControl(preview, TagNameLabel(preview), EnabledIf<BoolCell, Enabled, &IsOn>());
    const TagPath browser = AddRowPath(panel, view);
    panel.AddLibViewControl(browser, TagNameLabel(browser), EnabledIf<BoolCell, Enabled, &IsOn>());
}

}  // namespace

void AddFenceObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    DblParamCell length;
    length.IniRatio(0.0, 0.0, std::numeric_limits<double>::max());

    Ucs::AddSnapPanel(panel, true, true);
    AddSection<&EnabledFenPath>(panel, "Fence", &HeightFenPath, &FenViewPath, length);
    AddSection<&EnabledColPath>(panel, "Column", &HeightColPath, &ColViewPath, length);
    // The 3ds Max and Cinema 4D builds' fences show their chain.
    if (IsMaxPanelBuild() || IsC4dPanelBuild()) NetTool::AddChainPanel(panel);
    panel.AddSeparator();
    panel.AddBoolControl(AddRowPath(panel, &LastSegPath), RowLabel("Last Segment"), always);
    panel.AddBoolControl(AddRowPath(panel, &TerrainPath), RowLabel("Project to terrain"), always);
}
