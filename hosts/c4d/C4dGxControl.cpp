// C4dGxControl: the registry of live rows, the parameter and the dialog gadget.
#include "hosts/c4d/C4dGxControl.h"

#include <new>
#include <unordered_map>

#include "core/cell/args/ParameterMap.h"
#include "hosts/c4d/C4dGxStaticControl.h"
#include "standins/c4d/C4dDescription.h"
#include "standins/c4d/C4dTool.h"

namespace {
// The live rows by token; only the host's interface thread makes and deletes rows.
struct Rows {
    // The pointers are not owned: each constructor adds its row through Enlist and the destructor
    // removes it, so an entry lasts no longer than its row.
    std::unordered_map<Int32, C4dGxControl*> live;
    Int32 next = 0;
};
Rows& TheRows()
{
    static Rows rows;
    return rows;
}
}  // namespace

C4dGxControl::C4dGxControl() { Enlist(); }

C4dGxControl::C4dGxControl(int id, const TagPath& path, const char* label, const ConditionWrapper& cond)
    : PanGxControl(id, path, label, cond)
{
    Enlist();
}

C4dGxControl::C4dGxControl(int id, const TagPath& main, const TagPath& a, const TagPath& b, const char* label,
                           const ConditionWrapper& ca, const ConditionWrapper& cb)
    : PanGxControl(id, main, a, b, label, ca, cb)
{
    Enlist();
}

C4dGxControl::C4dGxControl(int id, const TagPath& main, const TagPath& a, const TagPath& b, const TagPath& c,
                           const char* label, const ConditionWrapper& ca, const ConditionWrapper& cb,
                           const ConditionWrapper& cc)
    : PanGxControl(id, main, a, b, c, label, ca, cb, cc)
{
    Enlist();
}

C4dGxControl::~C4dGxControl()
{
    m_area.ResetObj();
    // From here on FromToken gives null for this token, even if a host container still carries it.
    TheRows().live.erase(m_token);
}

void C4dGxControl::Enlist()
{
    Rows& rows = TheRows();
    // Tokens count up from 1 and skip 0 and any still in use when they wrap.
    do {
        // After 0x7FFFFFFF comes 1, which avoids signed overflow and keeps 0 from ever being a
        // token. The loop then steps past tokens of rows still alive.
        rows.next = rows.next == 0x7FFFFFFF ? 1 : rows.next + 1;
    } while (rows.live.count(rows.next) != 0);
    m_token = rows.next;
    rows.live[m_token] = this;
}

C4dGxControl* C4dGxControl::FromToken(Int32 token)
{
    const Rows& rows = TheRows();
    const auto it = rows.live.find(token);
    return it == rows.live.end() ? nullptr : it->second;
}

bool C4dGxControl::IsEnabled()
{
    if (!PanGxControl::IsEnabled()) return false;
    // With more than one view the conditions are not consulted here and the base answer stands. A
    // missing condition or panel also counts as enabled.
    const s_PanGxControlData* view = ViewCount() == 1 ? ViewC(0) : nullptr;
    const ConditionBase* condition = view ? view->m_condition.Obj() : nullptr;
    ObjPanel* panel = PanelP();
    return !condition || !panel || condition->Condition(*panel);
}

void C4dGxControl::IniExTag(HCell&, BTag&)
{
    const ObjPanel* panel = PanelP();
    // Without a panel the id is obtained under owner key 0.
    m_item_id = ParameterMap::ObtainId(panel ? panel->OwnerKey() : 0, WindowIdCount(), ec_ParamMapItemType(kItemType),
                                       0, m_path);
}

void C4dGxControl::CreateC4DWindowControl(BaseList2D*, const DescID* single, Description* description)
{
    const DescID id(DescLevel{m_item_id, kC4dGxCustomDataTypeId, 0});
    if (!description || (single && !id.IsPartOf(*single, nullptr))) return;
    BaseContainer settings = GetCustomDataTypeDefault(kC4dGxCustomDataTypeId);
    // The token is looked up again through FromToken, so the settings hold no pointer that could
    // outlast the row.
    settings.SetInt32(kControlKey, m_token);
    settings.SetInt32(kDescAnimate, 0);
    description->SetParameter(id, settings, DescID(DescLevel{m_parent_id, 0, 0}));
}

void C4dGxControl::CreateDialogControl()
{
    if (!m_dialog) return;
    m_dialog->AddStaticText(-1, BFH_FIT, 0, 0, String(), BORDER_NONE);
    // The area is created once and reused by later layouts, so its window is kept. If allocation
    // fails, the row shows only the empty text.
    if (!m_area) m_area.SetObj(new (std::nothrow) C4dGxUserArea());
    if (!m_area) return;
    m_dialog->AddUserArea(m_item_id, BFV_SCALEFIT, C4dGxUserArea::kSize, C4dGxUserArea::kSize);
    // Attached by id, so the gadget with m_item_id has to be added first. The view is then
    // processed only if the area has a window.
    m_dialog->AttachUserArea(*m_area, m_item_id);
    if (SfWndGx* window = m_area->Window()) Processing(*window);
}
