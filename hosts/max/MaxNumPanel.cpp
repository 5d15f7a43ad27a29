/*
 * Runs a parameter panel inside 3ds Max, from the list of rows to the rollouts the user edits. The
 * Add functions append rows and number their parameters; BuildParamBlockDesc then gives the rows
 * window ids and declares their parameters in a block description, one rollout map per group row.
 * BeginEditObj attaches dialog procedures to those maps, while BeginEditUtil opens rollup pages
 * itself and finds the panel again through a shared window list. Both routes lay out their rows in
 * LayoutGroup and meet in HandleMessage, which passes the event to the rows, writes changed values
 * to the block and redraws.
 */
#include "hosts/max/MaxNumPanel.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/cell/args/ParameterMap.h"
#include "core/cell/model/KeyCast.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanelSwitchCase.h"
#include "core/options/Opt.h"
#include "core/scene/GObj.h"
#include "core/tools/Util.h"
#include "hosts/max/MaxHiddenDataControl.h"
#include "hosts/max/MaxLibViewControl.h"
#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxScene.h"
#include "hosts/max/MaxStructControls.h"
#include "hosts/max/MaxTemplatePanels.h"
#include "hosts/max/MaxText.h"
#include "hosts/max/MaxToolbar.h"
#include "hosts/max/MaxValueControls.h"
#include "hosts/max/MaxWrap.h"
#include "standins/max/MaxHold.h"

// Ties each open utility page to its panel and group row, because a plain window procedure
// receives nothing but the window. BeginEditUtil adds the records, EndEditUtil removes them and
// MaxNumPanelUtilDlgProc searches them.
Container<st_HandlePanel> s_handle_panels;

namespace {

// The rollout messages the panel answers.
constexpr UINT kInitDialog = 0x0110;
constexpr UINT kCommand = 0x0111;
constexpr UINT kMenuSelect = 0x011F;
// 0x0400 is WM_USER, the start of the range for private messages, so a spinner change arrives as
// message 1624.
constexpr UINT kSpinnerChange = 0x0400 + 600;
constexpr UINT kSpinnerDown = 0x0400 + 601;
constexpr UINT kSpinnerUp = 0x0400 + 602;
constexpr UINT kEditEnter = 0x0400 + 685;
// SWP_NOZORDER | SWP_NOREDRAW.
constexpr UINT kResizeQuietly = 0x0004 | 0x0008;

// The service parameters, in the order the description declares them: item type and the name
// that is the path text of their map items.
enum ServiceParam : int { kRefresh, kNodeMatrix, kDynBool, kDynInt, kDynFloat, kDynVec3, kDynString, kDynVec4 };
// Indexed by ServiceParam, so both lists must keep the same order. The item types are those
// ItemTypeToParamType knows: 17 stands for TYPE_BOOL_TAB there, which is how BuildParamBlockDesc
// declares m_dyn_id_bool.
constexpr struct {
    int item_type;
    const char* name;
} kServices[] = {{1, "m_refresh_id"},     {13, "m_node_matrix_id"},    {17, "m_dyn_id_bool"},
                 {18, "m_dyn_id_int"},    {20, "m_dyn_id_float"},      {25, "m_dyn_id_vec3"},
                 {23, "m_dyn_id_string"}, {26, "m_dyn_id_vec4_tab[0]"}};
constexpr int kServiceCount = int(sizeof kServices / sizeof kServices[0]);
constexpr int kFirstRows = 64;

// Their paths, made once: every panel's description asks for them.
const TagPath& ServicePath(int k)
{
    // Filled on the first call and kept afterwards. k is used as an index unchecked and must be
    // below kServiceCount.
    static const struct Paths {
        TagPath path[kServiceCount];
        Paths()
        {
            for (int i = 0; i < kServiceCount; ++i) path[i].m_text.SetString(kServices[i].name);
        }
    } s_paths;
    return s_paths.path[k];
}

int ObtainServiceId(unsigned long long owner, ServiceParam k)
{
    return ParameterMap::ObtainId(owner, 1, ec_ParamMapItemType(kServices[k].item_type), 0, ServicePath(k));
}

// A group row by its class key: the class has no subclasses, and a dynamic_cast that fails (as it
// does for most rows) walks the whole class tree.
MaxGroupControl* AsGroup(HCell* cell)
{
    return cell && cell->ShortKey() == MaxGroupControl::kShortKey ? static_cast<MaxGroupControl*>(cell) : nullptr;
}

}  // namespace

MaxNumPanel::MaxNumPanel(unsigned long long ownerKey) : ObjPanel(ownerKey) {}

MaxNumPanel::~MaxNumPanel()
{
    // Only the description this panel built is deleted. m_desc_used may belong to another panel
    // and is left alone.
    delete m_desc;
    m_desc = nullptr;
}

template <class F>
void MaxNumPanel::EachRow(F&& f) const
{
    // Visits direct children only: rows inside a horizontal group or a switch's cases are not
    // reached. The index handed on is the child index, the same one that LayoutGroup and the
    // dialog procedures use to find a group.
    for (int i = 0; i < ChildCount(); ++i)
        if (MaxControl* c = KeyCast<MaxControl>(ChildAt(i))) f(*c, i);
}

void MaxNumPanel::Refresh()
{
    ObjPanel::Refresh();
    if (Opt* opt = g_opt.Obj()) opt->Refresh();
    if (KALDOToolbar* toolbar = KALDOToolbar::Get()) toolbar->RefreshButtons();
}

void MaxNumPanel::Ini(ObjPanel& source)
{
    if (MaxNumPanel* s = dynamic_cast<MaxNumPanel*>(&source); s && s != this) {
        // The ids are copied, not obtained again, so that they match the description this panel
        // borrows from the source.
        m_refresh_id = s->m_refresh_id;
        m_node_matrix_id = s->m_node_matrix_id;
        m_dyn_id_bool = s->m_dyn_id_bool;
        m_dyn_id_int = s->m_dyn_id_int;
        m_dyn_id_float = s->m_dyn_id_float;
        m_dyn_id_vec3 = s->m_dyn_id_vec3;
        m_dyn_id_vec4_tab[0] = s->m_dyn_id_vec4_tab[0];
        m_dyn_id_string = s->m_dyn_id_string;
        // A source that built no description passes on the one it borrowed itself, so a chain of
        // panels ends at the same builder. The builder owns it and has to outlive its use here.
        m_desc_used = s->m_desc ? s->m_desc : s->m_desc_used;
    }
    ObjPanel::Ini(source);
    EachRow([&](MaxControl& c, int) { c.SetParamBlock(m_param_block); });
}

void MaxNumPanel::IniHiddenTagsPlatf()
{
    // Hidden rows without a parameter of their own share one table per type. Each sum is both the
    // next free index and, at the end, the table's size: two float rows of 3 and 1 values get the
    // indices 0 and 3, and the float table is sized to 4.
    int boolSum = 0, intSum = 0, floatSum = 0, vec3Sum = 0, stringSum = 0, vec4 = 0;
    for (int i = 0; i < ChildCount(); ++i) {
        MaxHiddenDataControl* h = dynamic_cast<MaxHiddenDataControl*>(ChildAt(i));
        // -1 marks the rows made by AddHiddenDataControlDyn; other hidden rows already have their
        // own parameter.
        if (!h || h->ParamId() != -1) continue;
        int n = 0;
        const int type = h->ParamTypeOfKind(n);
        const auto place = [&](int id, int& sum) {
            h->SetDynamicParamId(id);
            h->SetTableIndex(sum);
            sum += n;
        };
        switch (type) {
            case TYPE_BOOL:
                place(m_dyn_id_bool, boolSum);
                break;
            case TYPE_INT:
                place(m_dyn_id_int, intSum);
                break;
            case TYPE_FLOAT:
                place(m_dyn_id_float, floatSum);
                break;
            case TYPE_POINT3:
                place(m_dyn_id_vec3, vec3Sum);
                break;
            case TYPE_STRING:
                place(m_dyn_id_string, stringSum);
                break;
            case TYPE_POINT4_TAB:
                // Only entry 0 of the Point4 ids is filled, so just the first such row gets a
                // table, which it uses from index 0. The test also keeps the array index in range.
                if (vec4 < 1) {
                    h->SetDynamicParamId(m_dyn_id_vec4_tab[vec4]);
                    h->SetTableIndex(0);
                }
                ++vec4;
                break;
            default:
                break;
        }
    }
    // Without a block the rows still have their ids and indices; only the sizing of the tables is
    // left out.
    if (!m_param_block) return;
    const int ids[] = {m_dyn_id_bool, m_dyn_id_int, m_dyn_id_float, m_dyn_id_vec3, m_dyn_id_string};
    const int sums[] = {boolSum, intSum, floatSum, vec3Sum, stringSum};
    // Both arrays list the types in the same order. A type without rows is skipped, so its table
    // keeps the size it had.
    for (int k = 0; k < 5; ++k)
        if (sums[k] > 0) m_param_block->SetCount(ParamID(ids[k]), sums[k]);
}

// ---------------------------------------------------------------------------------------------
// Rows

ObjPanelControl* MaxNumPanel::AddRow(ObjPanelControl* control)
{
    // Room for a usual template's rows at once, rather than a list grown from one slot.
    if (control && CurrentParentP() == this && m_children.m_capacity == 0) m_children.ReAllocMem(kFirstRows);
    // The current parent is the panel itself unless a container has been opened, for example by
    // BeginHGroup.
    return AddToCurrentParent(control);
}

void MaxNumPanel::AddCounted(MaxControl* control)
{
    // The control was constructed with m_param_counter before this call, so the counter moves on
    // only now, by the number of parameters the row takes. A row made at 5 that takes 3 leaves 8
    // for the next one; a row that could not be added leaves the counter at 5.
    if (ObjPanelControl* added = AddRow(control))
        if (MaxControl* c = KeyCast<MaxControl>(added)) m_param_counter += c->ParamCount();
}

void MaxNumPanel::AddGroup(const TagPath& path, bool keepEnabled, const char* label, bool open)
{
    AddRow(new (std::nothrow) MaxGroupControl(m_group_counter, path, keepEnabled, label, open));
    // Raised whether or not the row was added, so a failed allocation leaves a gap in the group
    // numbers and not a repeated one.
    ++m_group_counter;
}

void MaxNumPanel::AddSeparator() { AddRow(new (std::nothrow) MaxSeparatorControl()); }

void MaxNumPanel::AddIntControl(const TagPath& path, const IntParamCell& limits, const char* label,
                                const ConditionWrapper& condition)
{
    AddCounted(new (std::nothrow) MaxIntControl(m_param_counter, path, limits, label, condition));
}

void MaxNumPanel::AddDblControl(const TagPath& path, e_UnitType unit, const DblParamCell& limits, const char* label,
                                const ConditionWrapper& condition)
{
    AddCounted(new (std::nothrow) MaxDblControl(m_param_counter, path, unit, limits, label, condition));
}

void MaxNumPanel::AddStringControl(const TagPath& path, const char* label, const ConditionWrapper& condition)
{
    AddCounted(new (std::nothrow) MaxStringControl(m_param_counter, path, label, condition));
}

void MaxNumPanel::AddBoolControl(const TagPath& path, const char* label, const ConditionWrapper& condition)
{
    AddCounted(new (std::nothrow) MaxBoolControl(m_param_counter, path, label, condition));
}

void MaxNumPanel::AddEnumControl(const TagPath& path, e_EnumControlType type, const PanStrItems& items,
                                 const char* label, const ConditionWrapper& condition)
{
    AddCounted(new (std::nothrow) MaxEnumControl(m_param_counter, path, type, items, label, condition));
}

void MaxNumPanel::AddComboControl(const TagPath& path, const PanStrItems& items, const char* label,
                                  const ConditionWrapper& condition)
{
    AddCounted(new (std::nothrow) MaxComboControl(m_param_counter, path, items, label, condition));
}

void MaxNumPanel::AddComboControl(const TagPath& path, const TagPath& items, const char* label,
                                  const ConditionWrapper& condition)
{
    AddCounted(new (std::nothrow) MaxComboControl(m_param_counter, path, items, label, condition));
}

void MaxNumPanel::AddLibViewControl(const TagPath& path, const char* label, const ConditionWrapper& condition)
{
    AddCounted(new (std::nothrow) MaxLibViewControl(m_param_counter, path, label, condition));
}

void MaxNumPanel::AddIntVec2Control(const TagPath& path, unsigned long long key, const char* label,
                                    const ConditionWrapper& condition)
{
    AddCounted(new (std::nothrow) MaxIntVec2Control(m_param_counter, path, key, label, condition));
}

void MaxNumPanel::AddDblVec3Control(const TagPath& path, unsigned long long key, const char* label,
                                    const ConditionWrapper& condition)
{
    AddCounted(new (std::nothrow) MaxDblVec3Control(m_param_counter, path, key, label, condition));
}

void MaxNumPanel::AddDblVec4Control(const TagPath& path, unsigned long long key, const char* label,
                                    const ConditionWrapper& condition)
{
    AddCounted(new (std::nothrow) MaxDblVec4Control(m_param_counter, path, key, label, condition));
}

void MaxNumPanel::AddBtnControl(const TagPath& path, const ScriptCell& script, const char* label,
                                const ConditionWrapper& condition)
{
    AddCounted(new (std::nothrow) MaxBtnControl(m_param_counter, path, script, label, condition));
}

void MaxNumPanel::AddGxControl(const TagPath& path, const char* label, const ConditionWrapper& condition)
{
    AddCounted(new (std::nothrow) MaxGxControl(m_param_counter, path, label, condition));
}

void MaxNumPanel::Add2GxControl(const TagPath& main, const TagPath& a, const TagPath& b, const char* label,
                                const ConditionWrapper& ca, const ConditionWrapper& cb)
{
    AddCounted(new (std::nothrow) MaxGxControl(m_param_counter, main, a, b, label, ca, cb));
}

void MaxNumPanel::Add3GxControl(const TagPath& main, const TagPath& a, const TagPath& b, const TagPath& c,
                                const char* label, const ConditionWrapper& ca, const ConditionWrapper& cb,
                                const ConditionWrapper& cc)
{
    AddCounted(new (std::nothrow) MaxGxControl(m_param_counter, main, a, b, c, label, ca, cb, cc));
}

void MaxNumPanel::AddHiddenDataControl(const TagPath& path)
{
    AddCounted(new (std::nothrow) MaxHiddenDataControl(m_param_counter, path));
}

void MaxNumPanel::AddHiddenDataControlDyn(const TagPath& path)
{
    // The id -1 stays until IniHiddenTagsPlatf assigns a shared table. The row goes through AddRow
    // because it must not use up a parameter number.
    AddRow(new (std::nothrow) MaxHiddenDataControl(-1, path));
}

void MaxNumPanel::AddStaticTextControl(const char* text, const ConditionWrapper& condition)
{
    AddCounted(new (std::nothrow) MaxStaticTextControl(m_param_counter, text, condition));
}

void MaxNumPanel::BeginHGroup()
{
    // Rows added from here on go into the group until EndHGroup. If the group could not be made,
    // the parent stays as it was and the rows land directly in it.
    if (ObjPanelControl* row = AddRow(new (std::nothrow) MaxHGroupControl())) SetCurrentParent(*row);
}

void MaxNumPanel::EndHGroup()
{
    HCell* current = CurrentParentP();
    // At the panel itself there is nothing to close, so a call without an open group does nothing.
    if (current == this) return;
    if (HCell* parent = dynamic_cast<HCell*>(current->Parent())) SetCurrentParent(*parent);
    else SetCurrentParent(*this);
}

// ---------------------------------------------------------------------------------------------
// The description

int MaxNumPanel::ItemTypeToParamType(int itemType)
{
    // The position is the item type, so entries must not be moved or removed. 255 marks item types
    // without a block type; numbers outside the table, such as -1 or 30, give 255 too.
    static constexpr int kTypes[] = {
        255,               // 0
        TYPE_BOOL,         // 1
        TYPE_INT,          // 2
        TYPE_FLOAT,        // 3
        TYPE_FLOAT,        // 4
        TYPE_FLOAT,        // 5
        TYPE_FLOAT,        // 6
        TYPE_FLOAT,        // 7
        TYPE_STRING,       // 8
        TYPE_FLOAT,        // 9
        TYPE_POINT3,       // 10
        TYPE_POINT4,       // 11
        TYPE_INT,          // 12
        TYPE_MATRIX3,      // 13
        TYPE_REFTARG,      // 14
        255,               // 15
        255,               // 16
        TYPE_BOOL_TAB,     // 17
        TYPE_INT_TAB,      // 18
        TYPE_FLOAT_TAB,    // 19
        TYPE_FLOAT_TAB,    // 20
        TYPE_FLOAT_TAB,    // 21
        TYPE_FLOAT_TAB,    // 22
        TYPE_STRING_TAB,   // 23
        TYPE_FLOAT_TAB,    // 24
        TYPE_POINT3_TAB,   // 25
        TYPE_POINT4_TAB,   // 26
        TYPE_REFTARG_TAB,  // 27
        255,               // 28
        TYPE_INT_TAB,      // 29
    };
    constexpr int count = int(sizeof kTypes / sizeof kTypes[0]);
    return itemType >= 0 && itemType < count ? kTypes[itemType] : 255;
}

void MaxNumPanel::EnsureFirstGroup()
{
    // Rows take their rollout from the group row above them, so a panel that starts with another
    // row needs a group in front. An empty panel gets none.
    if (ChildCount() == 0 || dynamic_cast<MaxGroupControl*>(ChildAt(0))) return;
    MaxGroupControl* group = new (std::nothrow) MaxGroupControl(m_group_counter, TagPath(), false, "", true);
    if (!group) return;
    ConnectAdd(group);
    const int at = FindChild(group);
    // ConnectAdd did not take the group, so it still belongs to this function and is deleted here.
    if (at < 0) {
        delete group;
        return;
    }
    ++m_group_counter;
    HCell** slots = m_children.ArrayM();
    // Moves the group from its place to the front and shifts the rows before it up by one, keeping
    // their order: a, b, group becomes group, a, b.
    std::rotate(slots, slots + at, slots + at + 1);
}

void MaxNumPanel::AssignWindowIds(HCell& container, int& next)
{
    for (int i = 0; i < container.ChildCount(); ++i) {
        HCell* child = container.ChildAt(i);
        // Rows first: a switch is no row, and most children are rows.
        if (ObjPanelControl* c = KeyCast<ObjPanelControl>(child)) {
            // Ids are handed out downwards, and a row's id is the lowest of its own range. From
            // 100, a row with three windows gets 97 and owns 97 to 99; a following row with one
            // window gets 96.
            next -= c->WindowIdCount();
            if (MaxControl* m = KeyCast<MaxControl>(c)) m->SetWindowId(next);
            if (c->ChildCount() > 0) AssignWindowIds(*c, next);
        } else if (ObjPanelSwitch* sw = KeyCast<ObjPanelSwitch>(child)) {
            // The cases of a switch share one range: each starts again from the same number. From
            // 90, cases that need 4 and 6 ids reach 86 and 84, and 84 is carried on to the rows
            // after the switch.
            const int start = next;
            int lowest = next;
            for (int k = 0; k < sw->CaseCount(); ++k) {
                ObjPanelCase* branch = sw->CaseAt(k);
                if (!branch) continue;
                next = start;
                for (int j = 0; j < branch->ChildCount(); ++j) {
                    ObjPanelControl* c = branch->ControlAt(j);
                    if (!c) continue;
                    next -= c->WindowIdCount();
                    if (MaxControl* m = KeyCast<MaxControl>(c)) m->SetWindowId(next);
                }
                lowest = std::min(lowest, next);
            }
            // The rows after the switch start below every case's ids.
            next = lowest;
        }
    }
}

void MaxNumPanel::BuildParamBlockDesc(ClassDesc2* cd)
{
    // A new build replaces the old description. Ini hands this pointer to other panels, so they
    // have to be initialised after the build.
    delete m_desc;
    m_desc = new ParamBlockDesc2(BlockID(0), L"", 0, cd, kDescFlags, 0, p_end);
    m_desc->flags |= kDescFlagBits;
    m_desc->version = kDescVersion;

    // Must come before the ids and the maps: the group it may insert needs a window id and a
    // rollout map like the others.
    EnsureFirstGroup();
    int next = kFirstWindowId;
    AssignWindowIds(*this, next);

    for (int i = 0; i < ChildCount(); ++i)
        if (const MaxGroupControl* g = AsGroup(ChildAt(i)))
            m_desc->MapSpecInsertAt(int(m_desc->map_specs.size()),
                                    ParamBlockDesc2::MapSpec{MapID(g->MapId()), kRolloutDialog, kRolloutTitle, 0,
                                                             g->IsOpen() ? 0 : 1, nullptr, kCategory});

    // The map of the last group row passed. Following rows declare their parameters on it;
    // EnsureFirstGroup makes sure that in a panel with rows a group normally comes first.
    int mapId = -1;
    for (int i = 0; i < ChildCount(); ++i) {
        HCell* child = ChildAt(i);
        if (MaxControl* c = KeyCast<MaxControl>(child)) {
            c->SetPanel(*this);
            if (const MaxGroupControl* g = AsGroup(child)) mapId = g->MapId();
            c->AddParamToDesc(m_desc, mapId);
        } else if (ObjPanelSwitch* sw = KeyCast<ObjPanelSwitch>(child)) {
            // Only the first case's rows declare parameters here, on the map of the group above
            // the switch.
            ObjPanelCase* first = sw->CaseAt(0);
            for (int j = 0; first && j < first->ChildCount(); ++j) {
                ObjPanelControl* c = first->ControlAt(j);
                if (!c) continue;
                c->SetPanel(*this);
                if (MaxControl* m = KeyCast<MaxControl>(c)) m->AddParamToDesc(m_desc, mapId);
            }
        }
    }

    const unsigned long long owner = m_owner_key;
    // The ids come from the owner's parameter map, not from the row counter. The service
    // parameters are declared without a rollout control, so they exist in the block but show
    // nothing.
    m_refresh_id = ObtainServiceId(owner, kRefresh);
    m_desc->AddParam(ParamID(m_refresh_id), L"refresh hack", TYPE_BOOL, 0, 0, p_end);
    m_node_matrix_id = ObtainServiceId(owner, kNodeMatrix);
    m_desc->AddParam(ParamID(m_node_matrix_id), L"INodeMatrix", TYPE_MATRIX3, 0, 0, p_end);
    m_dyn_id_bool = ObtainServiceId(owner, kDynBool);
    // The tables are declared with 0 entries, as their size depends on the rows;
    // IniHiddenTagsPlatf sets it once there is a block.
    m_desc->AddParam(ParamID(m_dyn_id_bool), L"DynamicBoolTab", TYPE_BOOL_TAB, 0, 0, 0, p_end);
    m_dyn_id_int = ObtainServiceId(owner, kDynInt);
    m_desc->AddParam(ParamID(m_dyn_id_int), L"DynamicIntTab", TYPE_INT_TAB, 0, 0, 0, p_end);
    m_dyn_id_float = ObtainServiceId(owner, kDynFloat);
    m_desc->AddParam(ParamID(m_dyn_id_float), L"DynamicFloatTab", TYPE_FLOAT_TAB, 0, 0, 0, p_end);
    m_dyn_id_vec3 = ObtainServiceId(owner, kDynVec3);
    m_desc->AddParam(ParamID(m_dyn_id_vec3), L"DynamicPoint3Tab", TYPE_POINT3_TAB, 0, 0, 0, p_end);
    m_dyn_id_string = ObtainServiceId(owner, kDynString);
    m_desc->AddParam(ParamID(m_dyn_id_string), L"DynamicStringTab", TYPE_STRING_TAB, 0, 0, 0, p_end);
    m_dyn_id_vec4_tab[0] = ObtainServiceId(owner, kDynVec4);
    m_desc->AddParam(ParamID(m_dyn_id_vec4_tab[0]), L"DynamicPoint4Tab", TYPE_POINT4_TAB, 0, 0, 0, p_end);

    SSlave<ParameterMap> map = ParameterMap::FindParameterMap(owner);
    if (!map.Obj()) return;
    std::vector<const ParameterMapItem*> unused;
    // Has to follow the last request for an id, since an entry counts as unused when nothing has
    // asked for it. Such entries are still declared below, under their old ids and types, so the
    // description keeps a place for them.
    map->MarkAllUnusedAsObsolete(&unused);
    for (const ParameterMapItem* item : unused) {
        const int type = ItemTypeToParamType(item->Type());
        if (IsTableItemType(item->Type()))
            m_desc->AddParam(ParamID(item->Id()), L"OBSOLETE TABLE", type, item->TableCount(), kObsoleteFlags, 0,
                             p_end);
        else m_desc->AddParam(ParamID(item->Id()), L"OBSOLETE ITEM", type, kObsoleteFlags, 0, p_end);
    }
}

// ---------------------------------------------------------------------------------------------
// Editing

void MaxNumPanel::SetParamBlock(IParamBlock2* block)
{
    m_param_block = block;
    // A released block reaches the rows too, so that none of them keeps it.
    EachRow([&](MaxControl& c, int) { c.SetParamBlock(block); });
}

// Opens the panel for an object. The host creates the rollout windows from the description's maps;
// this only attaches a procedure to each group's map, and the layout follows when the window's
// init message reaches HandleMessage.
void MaxNumPanel::BeginEditObj(bool)
{
    m_active = true;
    Enable(true);
    // A borrowed description goes before an own one, and EndEditObj must choose the same way to
    // detach from the maps attached here.
    ParamBlockDesc2* desc = m_desc_used ? m_desc_used : m_desc;
    EachRow([&](MaxControl& c, int i) {
        const MaxGroupControl* g = dynamic_cast<const MaxGroupControl*>(&c);
        if (!g) return;
        MaxNumPanelDlgProc* proc = new (std::nothrow) MaxNumPanelDlgProc(this, i);
        if (!proc) return;
        proc->SetParamBlock(m_param_block);
        // Without a description nothing takes over the procedure, so it is released at once.
        if (desc) desc->SetUserDlgProc(MapID(g->MapId()), proc);
        else proc->DeleteThis();
    });
    RefreshEnableRows();
}

void MaxNumPanel::EndEditObj()
{
    ParamBlockDesc2* desc = m_desc_used ? m_desc_used : m_desc;
    EachRow([&](MaxControl& c, int) {
        MaxGroupControl* g = dynamic_cast<MaxGroupControl*>(&c);
        if (!g) return;
        if (desc) desc->SetUserDlgProc(MapID(g->MapId()), nullptr);
        g->SetDialogWindow(nullptr);
    });
    m_active = false;
}

void MaxNumPanel::BeginEditUtil()
{
    m_active = true;
    Enable(true);
    Interface* ip = GetCOREInterface();
    EachRow([&](MaxControl& c, int i) {
        MaxGroupControl* g = dynamic_cast<MaxGroupControl*>(&c);
        if (!g) return;
        // There is no description to open the rollouts from on this route, so each group gets a
        // rollup page directly, with one procedure shared by the pages.
        HWND page = ip->AddRollupPage(g_hinstance, kRolloutDialog, &MaxNumPanelUtilDlgProc, L"", 0, 0, kCategory);
        g->SetDialogWindow(page);
        if (!page) return;
        st_HandlePanel* record = new (std::nothrow) st_HandlePanel();
        if (!record) return;
        record->m_window = page;
        record->m_panel = static_cast<const MaxNumPanel*>(this);
        record->m_group_index = i;
        s_handle_panels.Move(record, 4);
    });
    // The layout needs its own pass. The init message comes while AddRollupPage is still running,
    // before the page's record exists, so MaxNumPanelUtilDlgProc answers it without laying
    // anything out.
    EachRow([&](MaxControl& c, int i) {
        if (MaxGroupControl* g = dynamic_cast<MaxGroupControl*>(&c)) LayoutGroup(i, g->DialogWindow());
    });
    RefreshEnableRows();
}

void MaxNumPanel::EndEditUtil()
{
    Interface* ip = GetCOREInterface();
    EachRow([&](MaxControl& c, int) {
        MaxGroupControl* g = dynamic_cast<MaxGroupControl*>(&c);
        if (!g) return;
        if (HWND page = g->DialogWindow()) {
            // The page goes before its record, so messages sent while it closes still find the
            // panel.
            ip->DeleteRollupPage(page);
            for (int k = 0; k < s_handle_panels.Count(); ++k)
                if (s_handle_panels[k] && s_handle_panels[k]->m_window == page) {
                    s_handle_panels.Delete(k);
                    // A window has one record, and the indices after k are no longer reliable once
                    // it is deleted.
                    break;
                }
        }
        g->SetDialogWindow(nullptr);
    });
    m_active = false;
}

void MaxNumPanel::ResetControls()
{
    // A hidden row can hold the cell a visible row edits (the box's "RecT" "SizeZ" under its
    // "Height"): the hidden rows are read first, so that the visible row's value stands.
    const auto hidden = [](const MaxControl& c) { return dynamic_cast<const MaxHiddenDataControl*>(&c) != nullptr; };
    EachRow([&](MaxControl& c, int) {
        if (hidden(c)) c.ImportFromParamBlock(0);
    });
    EachRow([&](MaxControl& c, int) {
        if (!hidden(c)) c.ImportFromParamBlock(0);
    });
}

namespace {
// The row and the rows below it dirtied, so that their refresh writes their values.
void DirtyRows(MaxControl& row)
{
    row.Dirty();
    for (int i = 0; i < row.ChildCount(); ++i)
        if (auto* child = dynamic_cast<MaxControl*>(row.ChildAt(i))) DirtyRows(*child);
}
// Every dirty row, those in containers too, writes its value into the block.
void WriteDirtyRows(HCell& cell)
{
    for (int i = 0; i < cell.ChildCount(); ++i)
        if (auto* row = dynamic_cast<MaxControl*>(cell.ChildAt(i))) {
            row->Refresh();
            WriteDirtyRows(*row);
        }
}
}  // namespace

void MaxNumPanel::WriteParamBlock()
{
    if (!m_param_block) return;
    // Keeps this bulk write out of the host's undo. The early return stands before Suspend, so
    // each Suspend is matched by the Resume below. AfterChange, by contrast, writes with the hold
    // running.
    theHold.Suspend();
    EachRow([](MaxControl& c, int) {
        // Dirtied first, because a refresh writes only what is marked as changed and here the
        // whole row has to reach the block.
        DirtyRows(c);
        c.Refresh();
    });
    theHold.Resume();
}

void MaxNumPanel::TouchRefreshParam()
{
    // The value is 0 each time, so it is the write itself and not the value that carries the
    // signal.
    if (m_param_block) m_param_block->SetValue(ParamID(m_refresh_id), 0, 0, 0);
}

void MaxNumPanel::SetNodeMatrix(const Matrix3& transform, TimeValue t)
{
    if (m_param_block) m_param_block->SetValue(ParamID(m_node_matrix_id), t, transform, 0);
}

void MaxNumPanel::GetNodeMatrix(Matrix3& transform, TimeValue t) const
{
    Interval valid = FOREVER;
    // Without a block transform keeps what the caller put in it, so it should hold a usable matrix
    // beforehand.
    if (m_param_block) m_param_block->GetValue(ParamID(m_node_matrix_id), t, transform, valid, 0);
}

void MaxNumPanel::LayoutGroup(int groupIndex, Window rollout)
{
    MaxGroupControl* group = dynamic_cast<MaxGroupControl*>(ChildAt(groupIndex));
    if (!group) return;
    // Stored even when null, so the group does not keep a window that is gone.
    group->SetDialogWindow(rollout);
    if (!rollout) return;
    group->ApplyOpenState();
    // Creating and filling controls sends messages to this same panel. HandleMessage answers 0
    // while the flag is set, so they are not taken for edits by the user.
    m_in_layout = true;
    RECT client{};
    GetClientRect(rollout, &client);
    // Each row places its windows at y and moves it on by its own height. Two rows that take 20
    // each end at 45, and the margin of 5 below gives a rollout 50 high.
    int y = 5;
    for (int i = groupIndex + 1; i < ChildCount(); ++i) {
        MaxControl* c = dynamic_cast<MaxControl*>(ChildAt(i));
        if (!c) continue;  // switches and foreign cells
        c->SetParamBlock(m_param_block);
        // The next group row starts another rollout, so this group's rows end here.
        if (dynamic_cast<MaxGroupControl*>(c)) break;
        c->SetDialogWindow(rollout);
        c->CreateWindowControls(rollout, &client, y);
    }
    y += 5;
    RECT own{}, parentRect{};
    GetWindowRect(rollout, &own);
    int left = int(own.left), top = int(own.top);
    // GetWindowRect gives screen coordinates, while SetWindowPos places a child relative to its
    // parent. A rollout at (110, 240) in a parent at (100, 200) is set to (10, 40), which leaves
    // it where it is and changes only the size.
    if (HWND parent = GetParent(rollout); parent && GetWindowRect(parent, &parentRect)) {
        left -= int(parentRect.left);
        top -= int(parentRect.top);
    }
    SetWindowPos(rollout, nullptr, left, top, int(client.right - client.left), y, kResizeQuietly);
    if (IRollupWindow* rollup = GetCOREInterface()->GetCommandPanelRollup()) {
        const int page = rollup->GetPanelIndex(rollout);
        // The rollup keeps its own height for a page, so resizing the window alone is not enough.
        rollup->SetPageDlgHeight(page, y);
        rollup->SetPageTitle(page, WideOfUtf8(group->Label().Text()).Text());
    }
    m_in_layout = false;
}

bool MaxNumPanel::HandleEvent(int itemId, TimeValue t, Window window)
{
    MaxPanelEvent event(ObjPanelEvent::kValueChanged, itemId, t, window);
    return ProcessPanelEvent(event);
}

void MaxNumPanel::RefreshEnableRows()
{
    for (int i = 0; i < ChildCount(); ++i)
        if (ObjPanelControl* c = dynamic_cast<ObjPanelControl*>(ChildAt(i))) c->RefreshEnable();
}

void MaxNumPanel::AfterChange()
{
    // The changed rows write the block now, inside the step that the change is undone by.
    WriteDirtyRows(*this);
    RefreshEnableRows();
    if (!HasNode()) RefreshParent();
    ModifyAndRedraw();
}

INT_PTR MaxNumPanel::HandleMessage(int groupIndex, TimeValue t, Window window, UINT message, WPARAM w, LPARAM)
{
    if (m_in_layout) return 0;
    // The low word is the control's window id and the high word the notification code: 0x00010064
    // means item 100 with code 1. The id is one of those AssignWindowIds gave out.
    const int item = int(w & 0xFFFF);
    const int code = int((w >> 16) & 0xFFFF);
    switch (message) {
        case kInitDialog:
            LayoutGroup(groupIndex, window);
            return 0;
        case kCommand:
            // Codes 0 and 1 are BN_CLICKED and CBN_SELCHANGE. Other notifications, such as focus
            // changes, do not reach the rows.
            if (code != 0 && code != 1) return 1;
            if (HandleEvent(item, t, window)) {
                // The same steps as AfterChange, with the refresh parameter touched once the rows
                // have written their values.
                WriteDirtyRows(*this);
                RefreshEnableRows();
                TouchRefreshParam();
                if (!HasNode()) RefreshParent();
                ModifyAndRedraw();
            }
            return 0;
        case kMenuSelect:
            return 1;
        case kSpinnerChange:
            if (HandleEvent(item, t, window)) AfterChange();
            return 1;
        case kSpinnerDown:
        case kSpinnerUp:
            // The node's matrix is stored when a spin begins and ends, not for each change in
            // between.
            StoreNodeMatrix(t);
            return 1;
        case kEditEnter: {
            MaxScene* scene = MaxScene::Get();
            BUndo* undo = scene ? scene->UndoM() : nullptr;
            // A typed value gets its own undo step unless one is already open. The block writes in
            // AfterChange must fall between Begin and End to be undone together with it.
            if (undo && !undo->m_open) undo->Begin("MaxPan", "FEATURE DISABLED IN RELEASE!");
            StoreNodeMatrix(t);
            if (HandleEvent(item, t, window)) AfterChange();
            if (undo && undo->m_open) undo->End(LWMakeString("Parameter changed"));
            return 1;
        }
        default:
            return 0;
    }
}

bool MaxNumPanel::HasNode() const
{
    // A missing owner, or one that is not a GObj, counts as having no node.
    const GObj* g = dynamic_cast<const GObj*>(OwnerP());
    return g && g->m_wrap.Obj();
}

void MaxNumPanel::StoreNodeMatrix(TimeValue t)
{
    if (!HasNode()) return;
    // Not tested again, because HasNode has just made the same cast with success.
    const GObj* g = dynamic_cast<const GObj*>(OwnerP());
    MaxWrap* wrap = dynamic_cast<MaxWrap*>(g->m_wrap.Obj());
    if (!wrap || !wrap->IsValid()) return;
    if (INode* node = wrap->GetNode()) SetNodeMatrix(node->GetNodeTM(t), t);
}

void MaxNumPanel::ModifyAndRedraw()
{
    if (MaxScene* scene = MaxScene::Get())
        if (dynamic_cast<Util*>(scene->FocusChoice())) scene->Modify();
    Interface* ip = GetCOREInterface();
    ip->RedrawViews(ip->GetTime(), REDRAW_NORMAL, nullptr);
}

// Null when the allocation fails. The panel starts with the owner key 0.
ObjPanel* MakeMaxNumPanel() { return new (std::nothrow) MaxNumPanel(0); }

// ---------------------------------------------------------------------------------------------
// Rollout procedures

INT_PTR MaxNumPanelDlgProc::DlgProc(TimeValue t, IParamMap2*, HWND window, UINT message, WPARAM w, LPARAM l)
{
    return m_panel ? m_panel->HandleMessage(m_group_index, t, window, message, w, l) : 0;
}

INT_PTR MaxNumPanelUtilDlgProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    // Searches by window, since the pages share this procedure. A page without a record, such as
    // one still being created, gets TRUE and nothing else happens. The host passes no time on this
    // route, so the panel works at time 0.
    for (int k = 0; k < s_handle_panels.Count(); ++k) {
        st_HandlePanel* record = s_handle_panels[k];
        if (!record || record->m_window != window) continue;
        MaxNumPanel* panel = record->m_panel.Obj();
        return panel ? panel->HandleMessage(record->m_group_index, 0, window, message, w, l) : TRUE;
    }
    return TRUE;
}
