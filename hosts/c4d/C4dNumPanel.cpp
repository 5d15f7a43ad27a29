// C4dNumPanel and its group kinds: the id walk, the enabled state and the value transfers.
#include "hosts/c4d/C4dNumPanel.h"

#include <array>
#include <cstring>

#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/foundation/Log.h"
#include "core/gx/panel/ObjPanelSwitchCase.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/library/panel/LibraryPanels.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/options/Opt.h"
#include "core/scene/BUndo.h"
#include "core/scene/GObj.h"
#include "core/scene/Scene.h"
#include "hosts/c4d/C4dBtnControls.h"
#include "hosts/c4d/C4dChoiceTool.h"
#include "hosts/c4d/C4dDblControl.h"
#include "hosts/c4d/C4dEnumControl.h"
#include "hosts/c4d/C4dGxControl.h"
#include "hosts/c4d/C4dHiddenDataControl.h"
#include "hosts/c4d/C4dLibViewControl.h"
#include "hosts/c4d/C4dParamTable.h"
#include "hosts/c4d/C4dValueControls.h"
#include "hosts/c4d/C4dWrap.h"
#include "standins/c4d/C4dDescription.h"
#include "standins/c4d/C4dTool.h"

// Presents one tree of rows to the host either as an object description or as a dialog, and
// carries values and events between the two sides. The Add methods append rows, PreprocessIDs
// walks the tree to hand out ids and parent groups, and then Describe or BeginEditUtil builds the
// user interface from them. ImportFromPanel and ExportToPanel pass values down to the rows;
// Message and C4dDlgCommand turn host events into panel events. This static counter for group ids
// is shared by all panels, while row ids come from each panel's m_id_counter.
int C4dNumPanel::s_id_generator_group = C4dNumPanel::kFirstGroupId;

namespace {
template <class F>
void EachHostChild(const HCell& parent, F&& f)
{
    // Children that are not host controls, switches of cases among them, are passed over, and so
    // are null entries.
    for (int i = 0; i < parent.ChildCount(); ++i)
        if (C4dControl* c = dynamic_cast<C4dControl*>(parent.ChildAt(i))) f(*c);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// C4dHGroupControl

void C4dHGroupControl::IniDlg(SubDialog* dialog)
{
    PanHGroupControl::IniDlg(dialog);
    // BeginEditUtil calls IniDlg on the panel's direct children only, so rows inside a strip get
    // their dialog from here. It has to happen before their gadgets are created.
    EachHostChild(*this, [&](C4dControl& c) { c.IniDlg(dialog); });
}

void C4dHGroupControl::ImportFromPanel(const BaseContainer* container, int id)
{
    // All rows read their own ids (-1); any other id reaches only the row that owns it.
    EachHostChild(*this, [&](C4dControl& c) {
        const long long first = c.ItemId();
        // A row whose first id is 1200 and that has four ids takes 1200 to 1203. The test for
        // first >= 0 leaves out rows without an id, and long long keeps the sum from overflowing
        // near the top of the int range.
        if (id == -1 || (first >= 0 && first <= id && id < first + c.WindowIdCount())) c.ImportFromPanel(container, id);
    });
}

void C4dHGroupControl::ExportToPanel(BaseContainer* container)
{
    EachHostChild(*this, [&](C4dControl& c) { c.ExportToPanel(container); });
}

void C4dHGroupControl::CreateC4DWindowControl(BaseList2D* node, const DescID* requested, Description* description)
{
    if (description) {
        BaseContainer group = GetCustomDataTypeDefault(DTYPE_GROUP);
        group.SetString(DESC_NAME, String(Label().Text()));
        // One column for each child puts the rows side by side.
        group.SetInt32(DESC_COLUMNS, ChildCount());
        group.SetBool(DESC_GUIOPEN, true);
        group.SetBool(DESC_SCALEH, true);
        group.SetInt32(DESC_ANIMATE, DESC_ANIMATE_OFF);
        description->SetParameter(DescID(DescLevel{m_item_id, DTYPE_GROUP, 0}), group, DescID(m_parent_id));
    }
    // The strip is described before its rows, because they name its id as their parent group. The
    // rows get the call even without a description.
    EachHostChild(*this, [&](C4dControl& c) { c.CreateC4DWindowControl(node, requested, description); });
}

void C4dHGroupControl::CreateDialogControl()
{
    EachHostChild(*this, [&](C4dControl& c) { c.CreateDialogControl(); });
}

const C4dGroupControl* C4dHGroupControl::OpenGroup() const
{
    const HCell* parent = dynamic_cast<const HCell*>(Parent());
    if (!parent) return nullptr;
    const C4dGroupControl* group = nullptr;
    // Looks only at the siblings before this one and keeps the last group: for group A, group B,
    // this strip, group C the result is B.
    for (int i = 0; i < parent->ChildCount() && parent->ChildAt(i) != this; ++i)
        if (const C4dGroupControl* g = dynamic_cast<const C4dGroupControl*>(parent->ChildAt(i))) group = g;
    // A group counts only if its layout was really begun, and in this same dialog. Otherwise there
    // would be no grid to close and open again.
    return group && group->BodyOpen() && group->Dialog() == m_dialog ? group : nullptr;
}

void C4dHGroupControl::BeginDialogControl()
{
    if (!m_dialog) return;
    // Inside an open group the current layout is that group's two-column grid. It is closed here
    // so that the strip can have columns of its own; EndDialogControl opens a new grid for the
    // rows that follow.
    if (OpenGroup()) m_dialog->GroupEnd();
    // Each child gets two columns, so a strip of three rows has six.
    m_dialog->GroupBegin(m_item_id, C4dGroupControl::kLayoutFlags, 2 * ChildCount(), 0, String(), 0, 0, 0);
}

void C4dHGroupControl::EndDialogControl()
{
    if (!m_dialog) return;
    m_dialog->GroupEnd();
    // The answer must be the same as in BeginDialogControl, or the GroupBegin and GroupEnd calls
    // would no longer pair up. So the group's state may not change between the two.
    if (!OpenGroup()) return;
    // This grid replaces the one closed before the strip, and the group's own EndDialogControl
    // closes it later. It uses the id after the strip's own.
    m_dialog->GroupBegin(m_item_id + 1, C4dGroupControl::kLayoutFlags, 2, 0, String(), 0, 0, 0);
    m_dialog->GroupWeightsLoad(m_item_id + 1, C4dGroupControl::GridWeights());
}

// ---------------------------------------------------------------------------------------------
// C4dGroupControl

BaseContainer C4dGroupControl::GridWeights()
{
    BaseContainer w;
    w.SetInt32(GROUPWEIGHTS_COUNT, 2);
    // The weights are 1 to 99, so the second column takes nearly all the spare width.
    w.SetFloat(GROUPWEIGHTS_FIRST, 1.0);
    w.SetFloat(GROUPWEIGHTS_FIRST + 1, 99.0);
    return w;
}

bool C4dGroupControl::OpenState() const
{
    // A connected boolean value decides first; m_open serves when there is none.
    if (m_connector.IsInherited<BoolCell>())
        if (const BoolCell* b = dynamic_cast<const BoolCell*>(m_connector.ValueP())) return b->Value();
    return m_open;
}

void C4dGroupControl::CreateC4DWindowControl(BaseList2D*, const DescID*, Description* description)
{
    if (!description) return;
    BaseContainer group = GetCustomDataTypeDefault(DTYPE_GROUP);
    group.SetString(DESC_NAME, String(Label().Text()));
    group.SetInt32(DESC_COLUMNS, 1);
    group.SetBool(DESC_GUIOPEN, OpenState());
    group.SetBool(DESC_SCALEH, true);
    group.SetInt32(DESC_ANIMATE, DESC_ANIMATE_OFF);
    // The requested id is not looked at, so the group is entered on every call that brings a
    // description.
    description->SetParameter(DescID(DescLevel{m_item_id, DTYPE_GROUP, 0}), group, DescID(m_parent_id));
}

void C4dGroupControl::IniDlg(SubDialog* dialog)
{
    // A flag left from an earlier dialog would make EndDialogControl close layouts that were not
    // begun in this one.
    m_body_open = false;
    PanGroupControl::IniDlg(dialog);
}

void C4dGroupControl::BeginDialogControl()
{
    if (!m_dialog) return;
    BaseContainer settings;
    settings.SetBool(QUICKTAB_BAR, true);
    settings.SetString(QUICKTAB_BARTITLE, String(Label().Text()));
    settings.SetBool(QUICKTAB_BARSUBGROUP, true);
    QuickTabCustomGui* header =
        m_dialog->AddCustomGui(m_item_id, CUSTOMGUI_QUICKTAB, String(), kLayoutFlags, 0, 0, settings);
    // Without a header no layout is begun and m_body_open stays false, so EndDialogControl closes
    // nothing.
    if (!header) return;
    // Two layouts are nested: the outer one, + 1, is what gets hidden when the group is folded,
    // and the inner one, + 2, is the two-column grid that takes the rows.
    m_dialog->GroupBegin(m_item_id + 1, kLayoutFlags, 1, 0, String(), 0, 0, 0);
    m_dialog->GroupBorderSpace(kIndent, 0, 0, 0);
    m_dialog->GroupBegin(m_item_id + 2, kLayoutFlags, 2, 0, String(), 0, 0, 0);
    m_dialog->GroupWeightsLoad(m_item_id + 2, GridWeights());
    header->Select(0, !m_open);
    m_body_open = true;
}

void C4dGroupControl::EndDialogControl()
{
    if (!m_dialog || !m_body_open) return;
    // The first call ends the grid, the second the indented body. A strip that swapped the grid
    // for a new one leaves this count at two.
    m_dialog->GroupEnd();
    m_dialog->GroupEnd();
    m_dialog->HideElement(m_item_id + 1, !m_open);
}

void C4dGroupControl::AcceptInPanel(const BaseContainer*, int id)
{
    if (!m_dialog || id != m_item_id) return;
    // The former open state is also the new hidden state: an open group has was true, so m_open
    // becomes false and the body is hidden.
    const bool was = m_open;
    m_open = !m_open;
    m_dialog->HideElement(m_item_id + 1, was);
    // The parent is laid out again, so that the rows below move up or down with the change.
    m_dialog->LayoutChanged(m_parent_id);
}

// ---------------------------------------------------------------------------------------------
// C4dNumPanel

void C4dNumPanel::Ini(ObjPanel& source)
{
    if (&source == this) return;
    if (G_C4dChoiceTool* tool = C4dChoiceTool::s_state.Obj()) AddTagsRootPath(*tool, false);
    // The count goes on from the source panel's value, so rows numbered here do not take ids that
    // its counter has already passed.
    if (const C4dNumPanel* s = dynamic_cast<const C4dNumPanel*>(&source)) m_id_counter = s->m_id_counter;
    ObjPanel::Ini(source);
}

void C4dNumPanel::AddGroup(const TagPath& path, bool keepEnabled, const char* label, bool open)
{
    // Like the other rows added below, the group starts with id -1; PreprocessIDsRecur supplies
    // the id later. The row goes under the current parent, which is a strip between BeginHGroup
    // and EndHGroup.
    AddToCurrentParent(new C4dGroupControl(-1, path, keepEnabled, label, open));
}

void C4dNumPanel::AddDblControl(const TagPath& path, e_UnitType unit, const DblParamCell& limits, const char* label,
                                const ConditionWrapper& condition)
{
    AddToCurrentParent(new C4dDblControl(-1, path, unit, limits, label, condition));
}

void C4dNumPanel::AddIntVec2Control(const TagPath& path, unsigned long long key, const char* label,
                                    const ConditionWrapper& condition)
{
    AddToCurrentParent(new C4dIntVec2Control(-1, path, key, label, condition));
}

void C4dNumPanel::AddHiddenDataControl(const TagPath& path) { AddToCurrentParent(new C4dHiddenDataControl(-1, path)); }

void C4dNumPanel::AddLibViewControl(const TagPath& path, const char* label, const ConditionWrapper& condition)
{
    AddToCurrentParent(new C4dLibViewControl(-1, path, label, condition));
}

void C4dNumPanel::AddGxControl(const TagPath& path, const char* label, const ConditionWrapper& condition)
{
    AddToCurrentParent(new C4dGxControl(-1, path, label, condition));
}

void C4dNumPanel::Add2GxControl(const TagPath& main, const TagPath& a, const TagPath& b, const char* label,
                                const ConditionWrapper& ca, const ConditionWrapper& cb)
{
    AddToCurrentParent(new C4dGxControl(-1, main, a, b, label, ca, cb));
}

void C4dNumPanel::Add3GxControl(const TagPath& main, const TagPath& a, const TagPath& b, const TagPath& c,
                                const char* label, const ConditionWrapper& ca, const ConditionWrapper& cb,
                                const ConditionWrapper& cc)
{
    AddToCurrentParent(new C4dGxControl(-1, main, a, b, c, label, ca, cb, cc));
}

void C4dNumPanel::AddEnumControl(const TagPath& path, e_EnumControlType type, const PanStrItems& items,
                                 const char* label, const ConditionWrapper& condition)
{
    AddToCurrentParent(new C4dEnumControl(-1, path, type, items, label, condition));
}

void C4dNumPanel::AddComboControl(const TagPath& path, const PanStrItems& items, const char* label,
                                  const ConditionWrapper& condition)
{
    AddToCurrentParent(new C4dComboControl(-1, path, items, label, condition));
}

void C4dNumPanel::AddComboControl(const TagPath& path, const TagPath& items, const char* label,
                                  const ConditionWrapper& condition)
{
    // Here the entries come from a second path, not from a fixed list as in the overload above.
    AddToCurrentParent(new C4dComboControl(-1, path, items, label, condition));
}

void C4dNumPanel::AddBoolControl(const TagPath& path, const char* label, const ConditionWrapper& condition)
{
    AddToCurrentParent(new C4dBoolControl(-1, path, label, condition));
}

void C4dNumPanel::AddIntControl(const TagPath& path, const IntParamCell& limits, const char* label,
                                const ConditionWrapper& condition)
{
    AddToCurrentParent(new C4dIntControl(-1, path, limits, label, condition));
}

void C4dNumPanel::AddStringControl(const TagPath& path, const char* label, const ConditionWrapper& condition)
{
    AddToCurrentParent(new C4dStringControl(-1, path, label, condition));
}

void C4dNumPanel::AddDblVec3Control(const TagPath& path, unsigned long long key, const char* label,
                                    const ConditionWrapper& condition)
{
    AddToCurrentParent(new C4dDblVec3Control(-1, path, key, label, condition));
}

void C4dNumPanel::AddDblVec4Control(const TagPath& path, unsigned long long key, const char* label,
                                    const ConditionWrapper& condition)
{
    AddToCurrentParent(new C4dDblVec4Control(-1, path, key, label, condition));
}

void C4dNumPanel::AddBtnControl(const TagPath& path, const ScriptCell& script, const char* label,
                                const ConditionWrapper& condition)
{
    AddToCurrentParent(new C4dBtnControl(-1, path, script, label, condition));
}

void C4dNumPanel::AddSeparator() { AddToCurrentParent(new C4dSeparatorControl()); }

void C4dNumPanel::AddStaticTextControl(const char* text, const ConditionWrapper& condition)
{
    AddToCurrentParent(new C4dStaticTextControl(-1, text, condition));
}

void C4dNumPanel::IniHiddenTagsPlatf()
{
    for (int i = 0; i < ChildCount(); ++i)
        if (const C4dHiddenDataControl* c = dynamic_cast<const C4dHiddenDataControl*>(ChildAt(i)))
            m_id_counter += c->WindowIdCount();
}

void C4dNumPanel::BeginHGroup()
{
    // The strip becomes the current parent only if it was really added; otherwise the next rows go
    // where they went before.
    if (ObjPanelControl* group = AddToCurrentParent(new C4dHGroupControl(-1))) SetCurrentParent(*group);
}

void C4dNumPanel::EndHGroup()
{
    HCell* current = CurrentParentP();
    // A call without an open strip changes nothing.
    if (current == this) return;
    HCell* up = dynamic_cast<HCell*>(current->Parent());
    // Goes up one level only, so nested strips need one EndHGroup each. A parent that cannot hold
    // children falls back to the panel.
    SetCurrentParent(up ? *up : *this);
}

void C4dNumPanel::PreprocessIDs()
{
    LogPrintf<true>(nullptr, "pmap max id: %i   id gen: %i", int(ParameterMap::m_max_id), m_id_counter);
    // The counter is passed by reference, so a second walk goes on from where the first one ended.
    PreprocessIDsRecur(*this, m_id_counter, C4dControl::kTopGroup);
}

void C4dNumPanel::PreprocessIDsRecur(HCell& container, int& counter, int parent)
{
    // The group that the next rows belong to. A group does not have to contain its rows: for row
    // A, group G, row B, A gets the caller's parent and B gets G.
    int current = parent;
    for (int i = 0; i < container.ChildCount(); ++i) {
        HCell* child = container.ChildAt(i);
        if (ObjPanelSwitch* sw = dynamic_cast<ObjPanelSwitch*>(child)) {
            // The cases' rows are never host parameters: their group only.
            for (int k = 0; k < sw->ChildCount(); ++k)
                if (HCell* c = sw->ChildAt(k))
                    EachHostChild(*c, [&](C4dControl& row) { row.SetIds(row.ItemId(), current); });
            continue;
        }
        C4dControl* row = dynamic_cast<C4dControl*>(child);
        if (!row) continue;
        if (dynamic_cast<C4dGroupControl*>(row)) {
            // Groups draw on their own number range, so adding or removing one does not shift the
            // ids of the rows.
            row->SetIds(s_id_generator_group, C4dControl::kTopGroup);
            s_id_generator_group += row->WindowIdCount();
            current = row->ItemId();
            PreprocessIDsRecur(*row, counter, C4dControl::kTopGroup);
            continue;
        }
        row->SetIds(counter, current);
        // The step is the row's full id count: a library row at 1200 uses four ids and the next
        // row starts at 1204.
        counter += row->WindowIdCount();
        // Children of a strip are placed under the strip, those of other rows under the current
        // group. Their ids follow directly after the parent's.
        PreprocessIDsRecur(*row, counter, dynamic_cast<C4dHGroupControl*>(row) ? row->ItemId() : current);
    }
}

bool C4dNumPanel::CalculateEnabled(int id) const
{
    SSlave<ObjPanelControl> row = FindControlByPanelItemId(id);
    ObjPanelControl* c = row.Obj();
    // An id that no row owns counts as enabled.
    return c ? c->IsEnabled() : true;
}

void C4dNumPanel::ImportFromPanel(const BaseContainer* container)
{
    EachHostChild(*this, [&](C4dControl& c) { c.ImportFromPanel(container, -1); });
    // Runs after all rows have been read, since a switch can depend on a value from any of them.
    RebindSwitches();
}

void C4dNumPanel::RebindSwitches()
{
    for (int i = 0; i < ChildCount(); ++i)
        if (ObjPanelSwitch* sw = dynamic_cast<ObjPanelSwitch*>(ChildAt(i))) {
            // Marked dirty first, so that Refresh does not take the old state for current.
            sw->Dirty();
            sw->Refresh();
        }
}

void C4dNumPanel::ExportToPanel(BaseContainer* container)
{
    EachHostChild(*this, [&](C4dControl& c) { c.ExportToPanel(container); });
}

void C4dNumPanel::ForceWriteToParamMap()
{
    // Each link from the panel to the host object may be missing: the wrap, the owner, the host
    // object itself. In that case nothing is written.
    if (!IsWrap()) return;
    GObj* owner = dynamic_cast<GObj*>(OwnerP());
    C4dWrap* wrap = owner ? dynamic_cast<C4dWrap*>(owner->m_wrap.Obj()) : nullptr;
    BaseObject* op = wrap ? wrap->HostObject() : nullptr;
    if (op) ExportToPanel(op->GetDataInstance());
}

void C4dNumPanel::RefreshHost()
{
    // The options are brought up to date before the views are drawn, so that the drawing shows the
    // new values.
    if (Opt* opt = g_opt.Obj()) opt->Refresh();
    DrawViews(DRAWFLAGS_ONLY_ACTIVE_VIEW | DRAWFLAGS_NO_THREAD);
    EventAdd(0);
    GeUpdateUI();
}

bool C4dNumPanel::Message(GeListNode* node, Int32 type, void* data)
{
    int kind = -1;
    int id = -1;
    const DescID* desc = nullptr;
    switch (type) {
        case MSG_DESCRIPTION_EDIT_BEGIN:
            kind = ObjPanelEvent::kEditBegin;
            desc = data ? static_cast<const DescriptionEditBegin*>(data)->id : nullptr;
            break;
        case MSG_DESCRIPTION_COMMAND:
            kind = ObjPanelEvent::kAccepted;
            // This message holds its id by value, so its address is taken; the other two hold a
            // pointer. Without data, desc stays null and the message is turned down below.
            desc = data ? &static_cast<const DescriptionCommand*>(data)->id : nullptr;
            break;
        case MSG_DESCRIPTION_VALUE_SET:
            kind = ObjPanelEvent::kValueChanged;
            desc = data ? static_cast<const DescriptionValueSet*>(data)->id : nullptr;
            break;
        case MSG_DESCRIPTION_EDIT_END:
            kind = ObjPanelEvent::kEditEnd;
            break;
        default:
            // Other message types are reported as not handled, and no event is made for them.
            return false;
    }
    // The end of an edit names no parameter, so its event goes out with id -1.
    if (type != MSG_DESCRIPTION_EDIT_END) {
        if (!desc) return false;
        // Only the first level is used, so a change to one component of a vector at 1200 arrives
        // as 1200, the id its row knows.
        id = (*desc)[0].id;
    }
    C4dObjPanelEvent event(kind, id, node ? node->GetDataInstance() : nullptr);
    const bool handled = ProcessPanelEvent(event);
    // The switches follow the new value before the host redraws. The begin and end of an edit
    // alter no value and cause neither step.
    if (handled && kind == ObjPanelEvent::kValueChanged) RebindSwitches();
    if (handled && (kind == ObjPanelEvent::kAccepted || kind == ObjPanelEvent::kValueChanged)) RefreshHost();
    return handled;
}

bool C4dNumPanel::C4dDlgCommand(Int32 id, const BaseContainer&)
{
    // There is no container here, as the rows read their values from the dialog's gadgets.
    C4dObjPanelEvent event(ObjPanelEvent::kAccepted, id, nullptr);
    // A command that no row handles leaves scene, undo and views untouched.
    if (!ProcessPanelEvent(event)) return false;
    if (Scene* scene = dynamic_cast<Scene*>(SceneP())) {
        BUndo* undo = scene->UndoM();
        if (undo && !undo->m_open) undo->Begin("C4dPan", "FEATURE DISABLED IN RELEASE!");
        scene->Modify();
        if (undo && undo->m_open) undo->End(LabelString("Tool adjusted"));
    }
    if (Opt* opt = g_opt.Obj()) opt->Refresh();
    // The rows are refreshed after the options, so that the dialog shows what the change led to
    // elsewhere.
    Refresh();
    DrawViews(DRAWFLAGS_ONLY_ACTIVE_VIEW | DRAWFLAGS_NO_THREAD);
    EventAdd(0);
    GeUpdateUI();
    return true;
}

const s_ParameterMapRecord* C4dNumPanel::ParamRecords(int& count)
{
    count = g_parameter_item_count;
    return g_parameter_item_map;
}

ParameterMap::GeneratedTable C4dNumPanel::InstallParamRecords()
{
    int count = 0;
    const s_ParameterMapRecord* records = ParamRecords(count);
    return ParameterMap::SetGeneratedTable(records, count, kFirstFreshParamId);
}

bool C4dNumPanel::Describe(BaseList2D* node, Description* description, Int32& flags, bool toFirstButton)
{
    // The host's basic object description is loaded first and the rows are added to it. If that
    // fails, m_description keeps its former value.
    if (!description || !description->LoadDescription(String("Obase"))) return false;
    m_description = description;
    const DescID* requested = description->GetSingleDescID();
    const char* edit = LabelString("Edit");
    for (int i = 0; i < ChildCount(); ++i) {
        C4dControl* row = dynamic_cast<C4dControl*>(ChildAt(i));
        if (!row) continue;
        const bool button = dynamic_cast<PanBtnControl*>(row) != nullptr;
        // Take the rows size, Edit, colour. The full pass describes size and colour and leaves out
        // the button with the label "Edit"; the short pass describes size and Edit, then stops at
        // that first button. The label is compared in its translated form.
        if (toFirstButton || !button || std::strcmp(row->Label().Text(), edit ? edit : "") != 0)
            row->CreateC4DWindowControl(node, requested, description);
        if (toFirstButton && button) break;
    }
    // Only the full pass may mark unused entries. After the short one, rows that were merely not
    // reached would count as obsolete.
    if (!toFirstButton)
        if (ParameterMap* map = ParameterMap::FindParameterMap(OwnerKey()).Obj()) map->MarkAllUnusedAsObsolete();
    flags |= DESCFLAGS_DESC_LOADED;
    return true;
}

bool C4dNumPanel::IniPanel(BaseList2D* node, Description* description, Int32& flags)
{
    return Describe(node, description, flags, false);
}

bool C4dNumPanel::IniEditButtonPanel(BaseList2D* node, Description* description, Int32& flags)
{
    return Describe(node, description, flags, true);
}

void C4dNumPanel::BeginEditUtil(SubDialog& dialog)
{
    // The old gadgets go first, so that building again does not add a second set.
    dialog.LayoutFlushGroup(C4dControl::kTopGroup);
    dialog.GroupBegin(C4dControl::kTopGroup, 63, 1, 0, String(""), 0, 0, 0);
    // The group whose layouts are still open. Gadgets land in whichever layout is open when they
    // are created, so the order of the calls alone puts rows into their group.
    C4dControl* open = nullptr;
    for (int i = 0; i < ChildCount(); ++i) {
        C4dControl* row = dynamic_cast<C4dControl*>(ChildAt(i));
        if (!row) continue;
        // The dialog must be set before any gadget is made, because the creating methods return at
        // once without one.
        row->IniDlg(&dialog);
        if (dynamic_cast<C4dGroupControl*>(row)) {
            // The former group is closed before the next begins; otherwise the new one would be
            // nested in it and be hidden along with it.
            if (open) open->EndDialogControl();
            open = row;
            row->BeginDialogControl();
        } else if (dynamic_cast<C4dHGroupControl*>(row)) {
            // The strip's layout is begun, filled and ended in one go, so unlike a group it does
            // not reach over the rows that follow.
            row->BeginDialogControl();
            row->CreateDialogControl();
            row->EndDialogControl();
        } else {
            row->CreateDialogControl();
        }
    }
    // The last group has no successor to close it.
    if (open) open->EndDialogControl();
    dialog.GroupEnd();
    // Enabling works on existing gadgets, so it comes after all of them are built.
    RefreshEnable();
    dialog.LayoutChanged(C4dControl::kTopGroup);
}
