// The extended roof's panel description: the automatic-parent section, then the overhang, the
// thickness and the reduce flag. No snapping and no UV rows.
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/PanelRows.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"

#include <limits>

namespace {

void ExtendPath(TagPath& p) { BuildPanelPath<ExtendRoofObj>(p, PanelStep<ExtendRoofObj, DistCell>("Extend")); }
void ThicknessPath(TagPath& p) { BuildPanelPath<ExtendRoofObj>(p, PanelStep<ExtendRoofObj, DistCell>("Thickness")); }
// Here "Reduce" is a tag of the roof itself, one step away, while the boolean section reaches its
// own through an option cell.
void ReducePath(TagPath& p) { BuildPanelPath<ExtendRoofObj>(p, PanelStep<ExtendRoofObj, IntCell>("Reduce")); }

}  // namespace

// The roof and floor panels share this helper. It opens no group itself, so the caller adds its
// titled group first and the rows follow under that title. It reads the kPickAutoParent option,
// where the boolean section reads kBoolAutoParent.
void AddPickAutoParentRows(ObjPanel& panel)
{
    const Tag* autoParent = g_opt.Obj() ? g_opt->TagValueAt(Opt::kPickAutoParent) : nullptr;
    // The cast runs only on a tag that was found, and a value of another type gives null, so in
    // either case no row is added.
    if (AutoParentOpt* a = autoParent ? dynamic_cast<AutoParentOpt*>(autoParent->Value()) : nullptr) a->AddPanel(panel);
}

void AddExtendRoofObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    DblParamCell length;
    // The range runs from 0 to the largest double, so a distance has no practical upper limit but
    // is not negative. Overhang and thickness share this one description.
    length.IniRatio(0.0, 0.0, std::numeric_limits<double>::max());

    panel.AddGroup(TagPath(), false, RowLabel("Extend Parent"), true);
    AddPickAutoParentRows(panel);
    // This second group ends the parent section, so the rows below belong to the roof's own
    // settings.
    panel.AddGroup(TagPath(), false, RowLabel("Extend Roof"), true);
    panel.AddDblControl(AddRowPath(panel, &ExtendPath), e_UnitType_Distance, length, RowLabel("Extend"), always);
    panel.AddDblControl(AddRowPath(panel, &ThicknessPath), e_UnitType_Distance, length, RowLabel("Thickness"), always);
    panel.AddBoolControl(AddRowPath(panel, &ReducePath), RowLabel("Reduce"), always);
}
