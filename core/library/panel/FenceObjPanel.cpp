// The fence's panel description: the snap rows, the fence and column sections (each switched by
// its "Enabled" row), the chain rows (3ds Max and Cinema 4D), the last-segment and terrain
// switches; and the fence's records of the generated parameter table.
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

constexpr double kVersion = 5.2036;
// Item types: a switch, a length, a library view (its four ids).
constexpr int kBool = 1, kDistance = 5, kView = 2;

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

const s_ParameterMapRecord kFenceObjParamRecords[kFenceObjParamRecordCount] = {
    {FenceObj::kShortKey, 2037, 1, kBool, 0, false, kVersion,
     "FenceObj(3d8f45c36a4d401b)->Data(9345e1f531eca9d6)->EnabledFen(17d0ca2cda205bee)"},
    {FenceObj::kShortKey, 2038, 1, kDistance, 0, false, kVersion,
     "FenceObj(3d8f45c36a4d401b)->Data(9345e1f531eca9d6)->HeightFen(c192119123276a27)"},
    {FenceObj::kShortKey, 2040, 4, kView, 0, false, kVersion,
     "FenceObj(3d8f45c36a4d401b)->Data(9345e1f531eca9d6)->FenView(9f7d0e96324b3c38)"},
    {FenceObj::kShortKey, 2044, 1, kBool, 0, false, kVersion,
     "FenceObj(3d8f45c36a4d401b)->Data(9345e1f531eca9d6)->EnabledCol(17d0ca2cda205bee)"},
    {FenceObj::kShortKey, 2045, 1, kDistance, 0, false, kVersion,
     "FenceObj(3d8f45c36a4d401b)->Data(9345e1f531eca9d6)->HeightCol(c192119123276a27)"},
    {FenceObj::kShortKey, 2047, 4, kView, 0, false, kVersion,
     "FenceObj(3d8f45c36a4d401b)->Data(9345e1f531eca9d6)->ColView(9f7d0e96324b3c38)"},
    {FenceObj::kShortKey, 2062, 1, kBool, 0, false, kVersion, "FenceObj(3d8f45c36a4d401b)->LastSeg(17d0ca2cda205bee)"},
    {FenceObj::kShortKey, 2063, 1, kBool, 0, false, kVersion, "FenceObj(3d8f45c36a4d401b)->Terrain(17d0ca2cda205bee)"},
};
