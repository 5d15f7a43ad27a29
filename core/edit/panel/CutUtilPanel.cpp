// The cut utilities' panel rows: CutUtil::AddCutPanel and the descriptions of the cut shapes (the
// snap rows, the cut rows, then the tool's own section where it has one).
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/edit/CircTool.h"
#include "core/edit/CutShapes.h"
#include "core/edit/panel/UtilPanels.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/Ucs.h"
#include "core/tools/ArcTool.h"
#include "core/tools/NetTool.h"
#include "core/tools/RectTool.h"

#include <climits>
#include <new>

namespace {

// Lays out the option rows of the cut shapes. Each shape's function first calls AddCutBase, which
// puts the snap section above the cutting section; the arc, circle, line and rectangle ones then
// append their tool's own panel. The cutting rows edit values under the "Cut" options, reached
// from Opt, but two of their conditions also look at the work UCS or at the utility itself, so a
// row's state does not hang on the options alone.
template <class Value>
void CutOptionPath(TagPath& p, const char* name)
{
    BuildPanelPath<Opt>(p, PanelStep<Opt, CutUtilOpt>("Cut"), PanelStep<CutUtilOpt, Value>(name));
}
void CutModePath(TagPath& p) { CutOptionPath<ec_CutMode>(p, "CutMode"); }
void SlcTypePath(TagPath& p) { CutOptionPath<ec_2D3D>(p, "SlcType"); }
void CurDivPath(TagPath& p) { CutOptionPath<IntCell>(p, "CurDiv"); }

bool NotLinear(const CutUtil& u) { return !u.IsLinear(); }

// "Slice Mode": "CutMode" is Slice and the work UCS stands on a picked polygon. Either path
// reaching no cell, or a cell of another class, answers false.
class SliceModeEnabled final : public ConditionBase {
public:
    // The condition holds no data, so a new object is a full copy; the nothrow form gives null
    // when memory runs out.
    ConditionBase* Clone() const override { return new (std::nothrow) SliceModeEnabled(); }
    bool Condition(ObjPanel& panel) const override
    {
        const Cell& mode = panel.TagPathToCell(&CutModePath);
        const ec_CutMode* m =
            PanelCellIsOf(mode, ec_CutMode::kShortKey) ? dynamic_cast<const ec_CutMode*>(&mode) : nullptr;
        // The mode is tested first, so the UCS is looked up only in Slice mode.
        if (!m || m->Int() != CutUtil::kCutSlice) return false;
        const Cell& reached = panel.TagPathToCell(&BuildRootPath<Ucs>);
        const Ucs* ucs = PanelCellIsOf(reached, Ucs::kShortKey) ? dynamic_cast<const Ucs*>(&reached) : nullptr;
        return ucs && ucs->IsPickPol();
    }
};

// Every cut's first two sections.
void AddCutBase(ObjPanel& panel)
{
    Ucs::AddSnapPanel(panel, true, true);
    CutUtil::AddCutPanel(panel);
}

}  // namespace

void CutUtil::AddCutPanel(ObjPanel& panel)
{
    const ConditionWrapper always;
    IntParamCell divisions;
    // The range starts at 1, so a curve division of 0 or less lies outside it.
    divisions.IniRatio(1, 1, INT_MAX);
    panel.AddGroup(TagPath(), true, RowLabel("Cutting"), true);
    panel.AddEnumControl(AddRowPath(panel, &CutModePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Slice"), RowLabel("Sub"), RowLabel("Int")}, RowLabel("Cut Mode"),
                         always);
    // The row edits "SlcType", but its condition never reads that value: a cut mode other than
    // kCutSlice, or a UCS that is not on a picked polygon, turns the row off.
    panel.AddEnumControl(AddRowPath(panel, &SlcTypePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("2D"), RowLabel("3D")}, RowLabel("Slice Mode"),
                         ConditionWrapper(new (std::nothrow) SliceModeEnabled()));
    // The condition's path is rooted in the CutUtil, not in Opt, because IsLinear is asked of the
    // utility; a linear cut leaves the row disabled.
    panel.AddIntControl(AddRowPath(panel, &CurDivPath), divisions, RowLabel("Curve Division"),
                        EnabledIf<CutUtil, &BuildRootPath<CutUtil>, &NotLinear>());
}

void AddArcCutUtilRows(ObjPanel& panel)
{
    AddCutBase(panel);
    ArcTool::AddArcPanel(panel, false);
}

void AddCircCutUtilRows(ObjPanel& panel)
{
    AddCutBase(panel);
    // False leaves out the 2D/3D switch and the depth, so the circle section ends at Radius B.
    CircTool::AddCircPanel(panel, false);
}

void AddPointCutUtilRows(ObjPanel& panel) { AddCutBase(panel); }

void AddKnifeUtilRows(ObjPanel& panel) { AddCutBase(panel); }

void AddLineCutUtilRows(ObjPanel& panel)
{
    AddCutBase(panel);
    NetTool::AddChainPanel(panel);
}

void AddRectCutUtilRows(ObjPanel& panel)
{
    AddCutBase(panel);
    RectTool::AddRectPanel(panel, false);
}
