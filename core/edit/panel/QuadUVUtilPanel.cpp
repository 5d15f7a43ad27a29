// The quad UV utility's panel description: the material and map section without "Only", then the
// tile sizes, stretches, orientation and flips.
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/QuadUVUtil.h"
#include "core/edit/panel/UVUtilRows.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/tools/CsTool.h"

#include <cfloat>

namespace {

// Builds the quad UV rows over three roots: the stretch and flip flags sit in the options under
// "QuadUV", the two sizes on QuadUVUtil itself and the orientation on CsTool. The shared material
// and map section comes first, then the utility's own group. The stretch flags serve twice, as
// rows of their own and as the conditions that enable the size rows.
void QuadOption(TagPath& p, const char* name)
{
    BuildPanelPath<Opt>(p, PanelStep<Opt, QuadUVOpt>("QuadUV"), PanelStep<QuadUVOpt, IntCell>(name));
}
void StretchUPath(TagPath& p) { QuadOption(p, "StretchU"); }
void StretchVPath(TagPath& p) { QuadOption(p, "StretchV"); }
void FlipUPath(TagPath& p) { QuadOption(p, "FlipU"); }
void FlipVPath(TagPath& p) { QuadOption(p, "FlipV"); }
void SizeUPath(TagPath& p) { BuildPanelPath<QuadUVUtil>(p, PanelStep<QuadUVUtil, DistCell>("U")); }
void SizeVPath(TagPath& p) { BuildPanelPath<QuadUVUtil>(p, PanelStep<QuadUVUtil, DistCell>("V")); }
void OrientPath(TagPath& p) { BuildPanelPath<CsTool>(p, PanelStep<CsTool, ec_HV>("OrientHV")); }

}  // namespace

void AddQuadUVUtilRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    DblParamCell length;
    // The range covers both signs, so the limits of the size rows do not exclude a negative
    // length.
    length.IniRatio(0.0, -DBL_MAX, DBL_MAX);

    panel.AddGroup(TagPath(), false, RowLabel("Quad UV mapping"), true);
    // AddUvMatPanel ends with a separator of its own, which is why the next group is added without
    // one.
    AddUvMatPanel(panel, false);
    panel.AddGroup(TagPath(), true, RowLabel("Quad UV"), true);
    // The size is editable only while its own stretch flag is 0. With StretchU at 1 and StretchV
    // at 0, "Size U" is disabled and "Size V" stays enabled.
    panel.AddDblControl(AddRowPath(panel, &SizeUPath), e_UnitType_Distance, length, RowLabel("Size U"),
                        EnabledIf<IntCell, &StretchUPath, &IntEquals<IntCell, 0>>());
    panel.AddDblControl(AddRowPath(panel, &SizeVPath), e_UnitType_Distance, length, RowLabel("Size V"),
                        EnabledIf<IntCell, &StretchVPath, &IntEquals<IntCell, 0>>());
    panel.AddBoolControl(AddRowPath(panel, &StretchUPath), RowLabel("Stretch U"), always);
    panel.AddBoolControl(AddRowPath(panel, &StretchVPath), RowLabel("Stretch V"), always);
    panel.AddSeparator();
    // This row edits the tool's cell, not a "QuadUV" option like the flips below it.
    panel.AddEnumControl(AddRowPath(panel, &OrientPath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Horizontal"), RowLabel("Vertical")}, RowLabel("Align UV"), always);
    panel.AddBoolControl(AddRowPath(panel, &FlipUPath), RowLabel("Flip U"), always);
    panel.AddBoolControl(AddRowPath(panel, &FlipVPath), RowLabel("Flip V"), always);
}
