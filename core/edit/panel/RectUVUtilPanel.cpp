// The rectangle UV utility's panel description: the snap rows, the material and map section, the
// mapping type with its thresholds, and the rectangle's mode and size.
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/RectUVUtil.h"
#include "core/edit/panel/UVUtilRows.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/Ucs.h"
#include "core/tools/RectTool.h"
#include "core/tools/RectToolSize.h"

#include <cfloat>
#include <numbers>

namespace {

// Builds the rectangle UV panel from two sources: the mapping choices are options under "RectUV",
// while the rectangle's mode and size belong to RectTool. The value type is a template parameter
// because these options are of different cell types, and the path step needs the type. The
// "UvMode" cell steers the group: its own row edits it, and the threshold, angle, back and align
// rows read it through their conditions.
template <class Value>
void RectUVOption(TagPath& p, const char* name)
{
    BuildPanelPath<Opt>(p, PanelStep<Opt, RectUVOpt>("RectUV"), PanelStep<RectUVOpt, Value>(name));
}
void UvModePath(TagPath& p) { RectUVOption<ec_UVRectMode>(p, "UvMode"); }
void DistPercPath(TagPath& p) { RectUVOption<DblCell>(p, "DistPerc"); }
void AnglePath(TagPath& p) { RectUVOption<AngleCell>(p, "Angle"); }
void BackPath(TagPath& p) { RectUVOption<BoolCell>(p, "Back"); }
void AlignPath(TagPath& p) { RectUVOption<BoolCell>(p, "Align"); }
void RectModePath(TagPath& p) { BuildPanelPath<RectTool>(p, PanelStep<RectTool, ec_TRectMode>("Mode")); }
void SizeXPath(TagPath& p)
{
    BuildPanelPath<RectTool>(p, PanelStep<RectTool, RectToolSize>("Size"), PanelStep<RectToolSize, DistCell>("X"));
}
void SizeYPath(TagPath& p)
{
    BuildPanelPath<RectTool>(p, PanelStep<RectTool, RectToolSize>("Size"), PanelStep<RectToolSize, DistCell>("Y"));
}

// EnabledIf takes a predicate on the cell, and IntEquals can only ask for one value. This one
// accepts every mode except kModeProject.
bool NotProject(const ec_UVRectMode& mode) { return mode.Int() != RectUVUtil::kModeProject; }

}  // namespace

void AddRectUVUtilRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    DblParamCell fraction;
    fraction.IniRatio(0.0, 0.0, DBL_MAX);
    DblParamCell angle;
    // The project angle is limited to 0 to pi radians, without the negative half that the random
    // UV rotation has.
    angle.IniRatio(0.0, 0.0, std::numbers::pi);
    DblParamCell length;
    length.IniRatio(0.0, -DBL_MAX, DBL_MAX);

    Ucs::AddSnapPanel(panel, true, true);
    AddUvMatPanel(panel, true);
    panel.AddGroup(TagPath(), true, RowLabel("Rect UV"), true);
    // The items carry texts without values, so their order is what ties a text to a mode; keep it
    // in step with ec_UVRectMode.
    panel.AddEnumControl(AddRowPath(panel, &UvModePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Polygon"), RowLabel("Plane"), RowLabel("Project")},
                         RowLabel("Mapping Type"), always);
    // The label speaks of a threshold, but the cell is the "DistPerc" option, a fraction from 0
    // up. In plane mode this row and "Align Polygons" are enabled, while "Project Angle" and "Back
    // Projection" are not.
    panel.AddDblControl(AddRowPath(panel, &DistPercPath), e_UnitType_Percent, fraction, RowLabel("Plane Thresh"),
                        EnabledIf<ec_UVRectMode, &UvModePath, &IntEquals<ec_UVRectMode, RectUVUtil::kModePlane>>());
    panel.AddDblControl(AddRowPath(panel, &AnglePath), e_UnitType_Angle, angle, RowLabel("Project Angle"),
                        EnabledIf<ec_UVRectMode, &UvModePath, &IntEquals<ec_UVRectMode, RectUVUtil::kModeProject>>());
    panel.AddBoolControl(AddRowPath(panel, &BackPath), RowLabel("Back Projection"),
                         EnabledIf<ec_UVRectMode, &UvModePath, &IntEquals<ec_UVRectMode, RectUVUtil::kModeProject>>());
    // This is the exact opposite of the condition on the two projection rows, so a change of mode
    // to or from kModeProject switches them in opposite directions.
    panel.AddBoolControl(AddRowPath(panel, &AlignPath), RowLabel("Align Polygons"),
                         EnabledIf<ec_UVRectMode, &UvModePath, &NotProject>());
    panel.AddSeparator();
    panel.AddEnumControl(AddRowPath(panel, &RectModePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Center"), RowLabel("Corner"), RowLabel("Rotate")}, RowLabel("Rect Mode"),
                         always);
    // The labels say U and V, but the rows edit X and Y of RectTool's "Size" cell. The range
    // allows both signs.
    panel.AddDblControl(AddRowPath(panel, &SizeXPath), e_UnitType_Distance, length, RowLabel("Size U"), always);
    panel.AddDblControl(AddRowPath(panel, &SizeYPath), e_UnitType_Distance, length, RowLabel("Size V"), always);
}
