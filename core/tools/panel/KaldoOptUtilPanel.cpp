// The options utility's panel description: the toolbar, shape library, snapping and tool-button
// rows, each bound to an item of the options tree (Opt / Global or Opt / SnapData / item).
#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/options/SnapOpt.h"
#include "core/tools/KaldoOptUtil.h"
#include "core/tools/panel/ToolPanels.h"

#include <climits>
#include <new>

namespace {

// Describes the options utility's panel as a table of items plus the code that turns an item into
// a path. AddKaldoOptUtilRows asks Rows for a path, which builds it in a shared TagPath, registers
// it with the panel and returns it as the argument of the control being added. Value rows bind to
// single options, while the buttons bind to the options root and carry a script. The rows for
// button size, placement and gap also share a condition that reads the ButtonsEnabled option
// through the same path builder.
struct OptItem {
    int group;  // Opt::kGlobal or Opt::kSnapData
    // Index of the item inside its group, so it is meaningful only together with the group above:
    // a GlobalOpt position for kGlobal, a SnapOpt position for kSnapData.
    int position;
    const char* name;
    unsigned long long valueKey;
};

// The items the rows edit, with the classes that hold them.
constexpr OptItem kStartupToolbar = {Opt::kGlobal, GlobalOpt::kStartupToolbar, "StartupToolbar",
                                     ec_StartupToolbar::kShortKey};
constexpr OptItem kPresetPath = {Opt::kGlobal, GlobalOpt::kPresetPath, "PresetPath", StringCell::kShortKey};
constexpr OptItem kHover = {Opt::kSnapData, SnapOpt::kHover, "Hover", IntCell::kShortKey};
constexpr OptItem kSnapPix = {Opt::kSnapData, SnapOpt::kSnapPix, "SnapPix", IntCell::kShortKey};
constexpr OptItem kGripPix = {Opt::kSnapData, SnapOpt::kGripPix, "GripPix", IntCell::kShortKey};
constexpr OptItem kButtonsEnabled = {Opt::kGlobal, GlobalOpt::kButtonsEnabled, "ButtonsEnabled", IntCell::kShortKey};
constexpr OptItem kButtonSizePix = {Opt::kGlobal, GlobalOpt::kButtonSizePix, "ButtonSizePix", IntCell::kShortKey};
constexpr OptItem kButtonCornOffset = {Opt::kGlobal, GlobalOpt::kButtonCornOffset, "ButtonCornOffset",
                                       Vec2ICell::kShortKey};
constexpr OptItem kButtonGapPix = {Opt::kGlobal, GlobalOpt::kButtonGapPix, "ButtonGapPix", IntCell::kShortKey};

// Opt / group / item.
void OptItemPath(TagPath& path, const OptItem& it)
{
    // Every group other than kGlobal is treated as SnapData, so an item from a third group needs a
    // branch of its own here.
    const bool global = it.group == Opt::kGlobal;
    const char* groupName = global ? "Global" : "SnapData";
    const unsigned long long groupKey = global ? GlobalOpt::kShortKey : SnapOpt::kShortKey;
    path.Reset();
    path.m_by_name = false;
    // Each item's value key is the owner key of the next. For kHover the path is Opt at kSnapData
    // holding a SnapOpt, then SnapOpt at kHover holding an IntCell, with the text Opt / SnapData /
    // Hover.
    path.AddItem(Opt::kShortKey, it.group, groupKey, groupName);
    path.AddItem(groupKey, it.position, it.valueKey, it.name);
    path.m_name = it.name;
    path.SetStringPath("Opt", Opt::kShortKey, groupName, groupKey, it.name, it.valueKey);
}

// The options tree itself: the target of the action buttons.
void OptRootPath(TagPath& path)
{
    path.Reset();
    path.m_by_name = false;
    path.m_name = "";
    // Index -1 selects Opt itself instead of one of its tags, so there is no value key to give and
    // 0 is passed.
    path.AddItem(Opt::kShortKey, -1, 0, "");
    path.SetStringPath("Opt", Opt::kShortKey);
}

// TagPathToCell is handed a function that fills a path and has no room for an item argument, so
// this one fixes the item.
void ButtonsEnabledPath(TagPath& path) { OptItemPath(path, kButtonsEnabled); }

// The button-size rows are enabled only while the viewport buttons are.
class ButtonsEnabledIf : public ConditionBase {
public:
    ConditionBase* Clone() const override { return new (std::nothrow) ButtonsEnabledIf(*this); }
    bool Condition(ObjPanel& panel) const override
    {
        // The pointer form of dynamic_cast gives null when the path leads to a cell of another
        // class; the rows are then disabled instead of an exception being thrown.
        const IntCell* on = dynamic_cast<const IntCell*>(&panel.TagPathToCell(&ButtonsEnabledPath));
        return on && on->Int() != 0;
    }
};

// Pairs building a path with registering it. Because Path or Root is called in the argument list
// of an Add call, the registration is finished before the control is added.
class Rows {
public:
    explicit Rows(ObjPanel& panel) : m_panel(panel) {}
    // Registers the row's path, as every row does before its control.
    const TagPath& Path(const OptItem& it)
    {
        OptItemPath(m_path, it);
        m_panel.AddTagPath(m_path, 1);
        // The reference is to the one shared path, which the next Path or Root call overwrites.
        // Use it in the same statement, and never take two paths in one argument list: both would
        // show the later one.
        return m_path;
    }
    const TagPath& Root()
    {
        OptRootPath(m_path);
        m_panel.AddTagPath(m_path, 1);
        return m_path;
    }

private:
    ObjPanel& m_panel;
    TagPath m_path;
};

}  // namespace

void AddKaldoOptUtilRows(ObjPanel& panel)
{
    Rows rows(panel);
    const ConditionWrapper always;
    const ConditionWrapper buttonsOn(new (std::nothrow) ButtonsEnabledIf());
    const PanStrItems startup{RowLabel("Off"), RowLabel("Always")};
    const ScriptCell openToolbar{Opt_OpenToolbar()};
    const ScriptCell setLibPath{Opt_SetLibPath()};
    IntParamCell atLeastOne;
    // Shared by the snap, grip and button sizes, which must be at least one pixel. Only the gap
    // between buttons uses the range that starts at 0.
    atLeastOne.IniRatio(1, 1, INT_MAX);
    IntParamCell atLeastZero;
    atLeastZero.IniRatio(0, 0, INT_MAX);

    panel.AddGroup(TagPath(), true, RowLabel("Toolbar"), true);
    panel.AddComboControl(rows.Path(kStartupToolbar), startup, RowLabel("Open on startup"), always);
    panel.AddBtnControl(rows.Root(), openToolbar, RowLabel("Open toolbar"), always);

    panel.AddGroup(TagPath(), true, RowLabel("Shape Library"), true);
    // Encloses the Lib Path button and the preset path string in one group; it must be closed
    // before the next titled group begins.
    panel.BeginHGroup();
    panel.AddBtnControl(rows.Root(), setLibPath, RowLabel("Lib Path"), always);
    panel.AddStringControl(rows.Path(kPresetPath), "", always);
    panel.EndHGroup();

    panel.AddGroup(TagPath(), true, RowLabel("Snapping"), true);
    panel.AddBoolControl(rows.Path(kHover), RowLabel("UCS Hover"), always);
    panel.AddIntControl(rows.Path(kSnapPix), atLeastOne, RowLabel("Snap Size [px]"), always);
    panel.AddIntControl(rows.Path(kGripPix), atLeastOne, RowLabel("Handle Grip Size [px]"), always);

    panel.AddGroup(TagPath(), true, RowLabel("Tool Buttons"), true);
    // Always enabled, unlike the three rows after it: if it depended on buttonsOn, switching the
    // buttons off would also disable the row that switches them on again.
    panel.AddBoolControl(rows.Path(kButtonsEnabled), RowLabel("OGL Buttons"), always);
    panel.AddIntControl(rows.Path(kButtonSizePix), atLeastOne, RowLabel("Button Size [px]"), buttonsOn);
    panel.AddIntVec2Control(rows.Path(kButtonCornOffset), Cell::kShortKey, RowLabel("Placement"), buttonsOn);
    panel.AddIntControl(rows.Path(kButtonGapPix), atLeastZero, RowLabel("Button Gap [px]"), buttonsOn);
}
