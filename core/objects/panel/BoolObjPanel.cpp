// The boolean section of the boolean objects' panels: the mode and the reduce flag (not in
// LightWave, whose objects never modify a parent), then the automatic-parent rows.
#include "core/cell/model/Tag.h"
#include "core/foundation/SysIO.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/objects/BoolObjOpt.h"
#include "core/objects/host/BoolObj.h"
#include "core/options/Opt.h"

namespace {

// The path takes two steps, from the object to the BoolObjOpt in its "BoolOpt" tag and from there
// to the mode cell. The Reduce row's condition takes this same function as a template argument, so
// the list and the condition look at one cell.
void ModePath(TagPath& p)
{
    BuildPanelPath<BoolObj>(p, PanelStep<BoolObj, BoolObjOpt>("BoolOpt"),
                            PanelStep<BoolObjOpt, ec_BoolMode>("BoolMode"));
}
void ReducePath(TagPath& p)
{
    BuildPanelPath<BoolObj>(p, PanelStep<BoolObj, BoolObjOpt>("BoolOpt"), PanelStep<BoolObjOpt, IntCell>("Reduce"));
}

bool IsLightWave()
{
    SysIO* io = sys.ObjDefer();
    // With no SysIO set the answer is also true, so the mode and reduce rows then stay out.
    return !io || io->HostBuild() == SysIO::HostBuild_LightWave;
}

}  // namespace

void BoolObj::AddPanel(ObjPanel& panel)
{
    panel.AddGroup(TagPath(), false, RowLabel("Boolean"), true);
    // The group is opened before this test, so LightWave still gets the "Boolean" title with the
    // automatic-parent rows under it.
    if (!IsLightWave()) {
        panel.BeginHGroup();
        panel.AddEnumControl(AddRowPath(panel, &ModePath), e_EnumControlType_List,
                             PanStrItems{RowLabel("Off"), RowLabel("Add"), RowLabel("Sub"), RowLabel("Int")},
                             RowLabel("Boolean Mode"), ConditionWrapper());
        // Reduce is enabled while the mode is not zero: "Off", the first item, is 0 and greys it,
        // while "Add", "Sub" and "Int" (1 to 3) enable it.
        panel.AddBoolControl(AddRowPath(panel, &ReducePath), RowLabel("Reduce"),
                             EnabledIf<ec_BoolMode, &ModePath, &IntNotZero<ec_BoolMode>>());
        panel.EndHGroup();
    }
    // An empty g_opt, or a tag value that is no AutoParentOpt, ends in a null pointer and the
    // section closes without these rows.
    const Tag* autoParent = g_opt.Obj() ? g_opt->TagValueAt(Opt::kBoolAutoParent) : nullptr;
    if (AutoParentOpt* a = autoParent ? dynamic_cast<AutoParentOpt*>(autoParent->Value()) : nullptr) a->AddPanel(panel);
}
