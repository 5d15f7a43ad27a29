// The shingles object's panel description AddShinglesObjRows: the automatic parent, the preset
// browser with its commands, one group per kind of shingle (pages switched where a group holds
// several slots), the connectors and the numeric settings.
#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/library/ObjectViews.h"
#include "core/library/ShinglesPresetCell.h"
#include "core/library/host/ShinglesObj.h"
#include "core/library/panel/LibraryPanels.h"
#include "core/objects/LibOpt.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"

#include <limits>

namespace {

// Value is fixed by the struct and Name by the member template, so the shorthands View, Bool and
// Int below can bind the type and leave the name open. Each combination is its own plain function,
// which is the form AddRowPath takes.
template <class Value>
struct Own {
    template <const char* Name>
    static void Path(TagPath& p)
    {
        BuildPanelPath<ShinglesObj>(p, PanelStep<ShinglesObj, Value>(Name));
    }
};

// Goes through the object's "Param" tag to a value inside its preset cell. The settings rows
// therefore edit the preset, whereas Own reaches tags of the object itself.
template <class Value, const char* Name>
void ParamPath(TagPath& p)
{
    BuildPanelPath<ShinglesObj>(p, PanelStep<ShinglesObj, ShinglesPresetCell>("Param"),
                                PanelStep<ShinglesPresetCell, Value>(Name));
}

// KALDO_SHINGLE_NAME(LeftEnabled) gives kLeftEnabled holding "LeftEnabled". Named arrays are
// needed because a string literal cannot be a template argument. The text is the tag's name in the
// path, so renaming a constant also changes the tag that is looked up.
#define KALDO_SHINGLE_NAME(N) constexpr char k##N[] = #N;
KALDO_SHINGLE_NAME(PresetLib)
KALDO_SHINGLE_NAME(ShingleEnabled)
KALDO_SHINGLE_NAME(ShingleShapeLib)
KALDO_SHINGLE_NAME(LeftShapeLib)
KALDO_SHINGLE_NAME(RightShapeLib)
KALDO_SHINGLE_NAME(LeftRightSwitch)
KALDO_SHINGLE_NAME(LeftEnabled)
KALDO_SHINGLE_NAME(RightEnabled)
KALDO_SHINGLE_NAME(SlopeShapeLib)
KALDO_SHINGLE_NAME(SlopeEndShapeLib)
KALDO_SHINGLE_NAME(SlopeSwitch)
KALDO_SHINGLE_NAME(SlopeEnabled)
KALDO_SHINGLE_NAME(SlopeEndEnabled)
KALDO_SHINGLE_NAME(TopShapeLib)
KALDO_SHINGLE_NAME(TopStartShapeLib)
KALDO_SHINGLE_NAME(TopEndShapeLib)
KALDO_SHINGLE_NAME(TopSwitch)
KALDO_SHINGLE_NAME(TopEnabled)
KALDO_SHINGLE_NAME(TopStartEnabled)
KALDO_SHINGLE_NAME(TopEndEnabled)
KALDO_SHINGLE_NAME(ConnectorShapeLib)
KALDO_SHINGLE_NAME(ConnectorList)
KALDO_SHINGLE_NAME(ConnectorListAct)
KALDO_SHINGLE_NAME(Scaling)
KALDO_SHINGLE_NAME(OverlayYFix)
KALDO_SHINGLE_NAME(OverlayX)
KALDO_SHINGLE_NAME(DriftX)
KALDO_SHINGLE_NAME(OverhangX)
KALDO_SHINGLE_NAME(OverlayY)
KALDO_SHINGLE_NAME(OverhangY)
KALDO_SHINGLE_NAME(OverlayTop)
KALDO_SHINGLE_NAME(OverhangTop)
KALDO_SHINGLE_NAME(OffsetTop)
KALDO_SHINGLE_NAME(OverlaySlope)
KALDO_SHINGLE_NAME(OffsetSlope)
KALDO_SHINGLE_NAME(OverlayBarge)
KALDO_SHINGLE_NAME(OverhangBarge)
KALDO_SHINGLE_NAME(OffsetBarge)
KALDO_SHINGLE_NAME(InnerOffset)
#undef KALDO_SHINGLE_NAME

template <const char* Name>
constexpr auto View = &Own<LibTypeView>::Path<Name>;
// Being a constant function address, it can serve both as an argument to AddRowPath and as a
// template argument of EnabledIf.
template <const char* Name>
constexpr auto Bool = &Own<BoolCell>::Path<Name>;
template <const char* Name>
constexpr auto Int = &Own<IntCell>::Path<Name>;

bool IsOn(const BoolCell& c) { return c.Value(); }
// Tests the same tag that the slot's "Enabled" row edits, so previews and browsers follow the
// switch without further wiring.
template <const char* Name>
ConditionWrapper WhenOn()
{
    return EnabledIf<BoolCell, Bool<Name>, &IsOn>();
}

// A connector is selected: "ConnectorListAct" names an entry. The combo over an empty list
// holds -1, which selects nothing either.
bool HasSelectedConnector(const ShinglesObj& obj)
{
    // With three connectors the indices 0 to 2 count as selected, while -1 and 3 do not. The upper
    // bound guards against an index that outlives its entry. A null list or tag also means no
    // selection.
    const LibOptContCell* list = obj.ConnectorsP();
    const Tag* act = obj.TagValueAt(ShinglesObj::kConnectorListAct);
    return list && act && act->Int() >= 0 && act->Int() < list->Count();
}
ConditionWrapper WhenConnector()
{
    // The condition is evaluated on the whole object, through the root path, because it compares
    // two of its tags: the list and the active index.
    return EnabledIf<ShinglesObj, &BuildRootPath<ShinglesObj>, &HasSelectedConnector>();
}

// The message type alone chooses the command; it is built with its defaults and wrapped in a
// script. The label goes through RowLabel here, so callers pass the plain text.
template <class Message>
void AddCommand(ObjPanel& panel, const char* label, const ConditionWrapper& condition)
{
    const Message message;
    const ScriptCell script(message);
    panel.AddBtnControl(AddRowPath(panel, &BuildRootPath<ShinglesObj>), script, RowLabel(label), condition);
}

// A slot's switch and browser, both on a page of its group.
template <const char* Enabled, const char* ViewName>
void AddSlotRows(ObjPanel& panel)
{
    // The switch row has an empty condition: were it tied to its own value, a slot once turned off
    // could not be turned on again. Only the browser below depends on it.
    panel.AddBoolControl(AddRowPath(panel, Bool<Enabled>), RowLabel("Enabled"), ConditionWrapper());
    const TagPath view = AddRowPath(panel, View<ViewName>);
    panel.AddLibViewControl(view, TagNameLabel(view), WhenOn<Enabled>());
}

// Meant for distances stored in the preset. Each call makes its own row but shares the caller's
// range.
template <const char* Name>
void AddLength(ObjPanel& panel, const char* label, const DblParamCell& range)
{
    panel.AddDblControl(AddRowPath(panel, &ParamPath<DistCell, Name>), e_UnitType_Distance, range, RowLabel(label),
                        ConditionWrapper());
}

}  // namespace

void AddShinglesObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    DblParamCell length;
    // lowest() is the most negative double, so overlays, overhangs and offsets may go below zero.
    // min() would be the smallest positive normal value and would shut out both zero and
    // negatives.
    length.IniRatio(0.0, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
    DblParamCell fraction;
    // Limits the horizontal drift to 0 through 1; it is the only row that uses this range.
    fraction.IniRatio(0.0, 0.0, 1.0);

    panel.AddGroup(TagPath(), false, RowLabel("Auto Parent"), true);
    // Each step may come up empty: no global options, no such tag, or a value of another class.
    // The group's heading is then still added, just without rows.
    const Tag* autoParent = g_opt.Obj() ? g_opt->TagValueAt(Opt::kPickAutoParent) : nullptr;
    if (AutoParentOpt* a = autoParent ? dynamic_cast<AutoParentOpt*>(autoParent->Value()) : nullptr) a->AddPanel(panel);

    panel.AddGroup(TagPath(), false, RowLabel("Preset"), true);
    panel.AddLibViewControl(AddRowPath(panel, View<kPresetLib>), RowLabel("Preset"), always);
    AddCommand<ShinglesObj_NewPreset>(panel, "New Preset", always);
    AddCommand<ShinglesObj_SavePreset>(panel, "Save Preset", always);
    AddCommand<ShinglesObj_DeletePreset>(panel, "Delete Preset", always);
    AddCommand<ShinglesObj_NewLib>(panel, "New Dir", always);
    AddCommand<ShinglesObj_DeleteLib>(panel, "Delete Dir", always);

    panel.AddGroup(TagPath(), false, RowLabel("Shingle"), true);
    // The path is kept in a local because the label is taken from it. This group has a single
    // slot, so its rows need no pages, and AddSlotRows makes a second path to the same view for
    // the browser.
    const TagPath shingle = AddRowPath(panel, View<kShingleShapeLib>);
    panel.AddGxControl(shingle, TagNameLabel(shingle), WhenOn<kShingleEnabled>());
    AddSlotRows<kShingleEnabled, kShingleShapeLib>(panel);

    panel.AddGroup(TagPath(), false, RowLabel("Left-Right"), true);
    {
        // The 3 equals the number of paths the preview row takes: main, a and b. The main path
        // holds the selected index, which PanGxControl uses to frame one view: 0 frames the left
        // shingle, 1 the right.
        const TagPath main = AddRowPath(panel, Int<kLeftRightSwitch>, 3);
        const TagPath a = AddRowPath(panel, View<kLeftShapeLib>);
        const TagPath b = AddRowPath(panel, View<kRightShapeLib>);
        panel.Add2GxControl(main, a, b, TagNameLabel(a), WhenOn<kLeftEnabled>(), WhenOn<kRightEnabled>());
    }
    // One integer drives the list, the pages and the framed view. Choosing "Right" stores 1, shows
    // the rows of SwitchCase(1) and frames path b. The order of the names, the case numbers and
    // the order of the view paths must therefore stay in step.
    panel.AddEnumControl(AddRowPath(panel, Int<kLeftRightSwitch>), e_EnumControlType_List,
                         PanStrItems{RowLabel("Left"), RowLabel("Right")}, RowLabel(""), always);
    // Rows added after a SwitchCase belong to that page until the next case or SwitchEnd. A
    // missing SwitchEnd would draw the following group into the last page.
    panel.SwitchBegin(AddRowPath(panel, Int<kLeftRightSwitch>));
    panel.SwitchCase(0);
    AddSlotRows<kLeftEnabled, kLeftShapeLib>(panel);
    panel.SwitchCase(1);
    AddSlotRows<kRightEnabled, kRightShapeLib>(panel);
    panel.SwitchEnd();

    panel.AddGroup(TagPath(), false, RowLabel("Slope shingles"), true);
    {
        // Same pattern as the left-right group, with its own index: 0 is the slope shingle, 1 its
        // end piece.
        const TagPath main = AddRowPath(panel, Int<kSlopeSwitch>, 3);
        const TagPath a = AddRowPath(panel, View<kSlopeShapeLib>);
        const TagPath b = AddRowPath(panel, View<kSlopeEndShapeLib>);
        panel.Add2GxControl(main, a, b, TagNameLabel(a), WhenOn<kSlopeEnabled>(), WhenOn<kSlopeEndEnabled>());
    }
    panel.AddEnumControl(AddRowPath(panel, Int<kSlopeSwitch>), e_EnumControlType_List,
                         PanStrItems{RowLabel("Slope"), RowLabel("End")}, RowLabel(""), always);
    panel.SwitchBegin(AddRowPath(panel, Int<kSlopeSwitch>));
    panel.SwitchCase(0);
    AddSlotRows<kSlopeEnabled, kSlopeShapeLib>(panel);
    panel.SwitchCase(1);
    AddSlotRows<kSlopeEndEnabled, kSlopeEndShapeLib>(panel);
    panel.SwitchEnd();

    panel.AddGroup(TagPath(), false, RowLabel("Ridge shingles"), true);
    {
        // Three views make four paths, hence 4. PanGxControl puts the first view on top and the
        // start and end views side by side below it.
        const TagPath main = AddRowPath(panel, Int<kTopSwitch>, 4);
        const TagPath a = AddRowPath(panel, View<kTopShapeLib>);
        const TagPath b = AddRowPath(panel, View<kTopStartShapeLib>);
        const TagPath c = AddRowPath(panel, View<kTopEndShapeLib>);
        panel.Add3GxControl(main, a, b, c, TagNameLabel(a), WhenOn<kTopEnabled>(), WhenOn<kTopStartEnabled>(),
                            WhenOn<kTopEndEnabled>());
    }
    // Top is 0, Start 1 and End 2, matching both the cases below and the order of a, b and c
    // above.
    panel.AddEnumControl(AddRowPath(panel, Int<kTopSwitch>), e_EnumControlType_List,
                         PanStrItems{RowLabel("Top"), RowLabel("Start"), RowLabel("End")}, RowLabel(""), always);
    panel.SwitchBegin(AddRowPath(panel, Int<kTopSwitch>));
    panel.SwitchCase(0);
    AddSlotRows<kTopEnabled, kTopShapeLib>(panel);
    panel.SwitchCase(1);
    AddSlotRows<kTopStartEnabled, kTopStartShapeLib>(panel);
    panel.SwitchCase(2);
    AddSlotRows<kTopEndEnabled, kTopEndShapeLib>(panel);
    panel.SwitchEnd();

    panel.AddGroup(TagPath(), false, RowLabel("Connector"), true);
    panel.AddGxControl(AddRowPath(panel, View<kConnectorShapeLib>), RowLabel("$small"), WhenConnector());
    {
        // The combo takes two paths: the active index it changes and the list it shows. That index
        // is the one HasSelectedConnector checks, so choosing an entry enables the connector's
        // preview, browser and "Delete".
        const TagPath act = AddRowPath(panel, Int<kConnectorListAct>, 2);
        const TagPath items = AddRowPath(panel, &Own<LibOptContCell>::Path<kConnectorList>);
        panel.AddComboControl(act, items, RowLabel(""), always);
    }
    // "Add" has no condition because it must work on an empty list, when the other connector rows
    // are disabled.
    AddCommand<ShinglesObj_AddConnector>(panel, "Add", always);
    AddCommand<ShinglesObj_DeleteConnector>(panel, "Delete", WhenConnector());
    const TagPath connector = AddRowPath(panel, View<kConnectorShapeLib>);
    panel.AddLibViewControl(connector, TagNameLabel(connector), WhenConnector());

    panel.AddGroup(TagPath(), false, RowLabel("Settings"), true);
    panel.AddBoolControl(AddRowPath(panel, &ParamPath<BoolCell, kScaling>), RowLabel("Allow Shingle Scaling"), always);
    panel.AddBoolControl(AddRowPath(panel, &ParamPath<BoolCell, kOverlayYFix>), RowLabel("Fix Vert Overlay"), always);
    AddLength<kOverlayX>(panel, "Horiz Overlay", length);
    // The drift is a plain number shown in percent, not a distance, so it cannot go through
    // AddLength, which fixes both the DistCell type and the distance unit.
    panel.AddDblControl(AddRowPath(panel, &ParamPath<DblCell, kDriftX>), e_UnitType_Percent, fraction,
                        RowLabel("Horiz Drift"), always);
    AddLength<kOverhangX>(panel, "Horiz Overhang", length);
    panel.AddSeparator();
    AddLength<kOverlayY>(panel, "Vert Overlay", length);
    AddLength<kOverhangY>(panel, "Vert Overhang", length);
    panel.AddSeparator();
    AddLength<kOverlayTop>(panel, "Top Overlay", length);
    AddLength<kOverhangTop>(panel, "Top Overhang", length);
    AddLength<kOffsetTop>(panel, "Top Offset", length);
    panel.AddSeparator();
    AddLength<kOverlaySlope>(panel, "Slope Overlay", length);
    AddLength<kOffsetSlope>(panel, "Slope Offset", length);
    panel.AddSeparator();
    AddLength<kOverlayBarge>(panel, "Barge Overlay", length);
    AddLength<kOverhangBarge>(panel, "Barge Overhang", length);
    AddLength<kOffsetBarge>(panel, "Barge Offset", length);
    panel.AddSeparator();
    AddLength<kInnerOffset>(panel, "Inner Offset", length);
}
