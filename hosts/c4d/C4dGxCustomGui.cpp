// C4dGxCustomGui and the factory's Alloc and Free.
#include "hosts/c4d/C4dGxCustomGui.h"

#include "hosts/c4d/C4dGxControl.h"

// Shows one preview row inside a host dialog. The constructor looks up the row by the token in the
// settings, CreateLayout lets that row build its view in the user area's window, and Command sends
// the parent the value that GetData makes. The row is held through a handle that can turn null
// later, so it is fetched and tested at the time of use.
C4dGxCustomGui::C4dGxCustomGui(const BaseContainer& settings, const CustomGuiData* plugin)
    : iCustomGui(settings, plugin)
{
    const GeData* token = settings.GetDataPointer(C4dGxControl::kControlKey);
    if (token && token->GetType() == GeData::kInt)
        if (C4dGxControl* control = C4dGxControl::FromToken(token->GetInt32())) m_control = control;
}

Bool C4dGxCustomGui::CreateLayout()
{
    GroupBegin(kGroupId, BFH_SCALEFIT | BFV_FIT, 2, 1, String(), 0);
    GroupSpace(0, 0);
    AddUserArea(kUserAreaId, BFH_LEFT, C4dGxUserArea::kSize, C4dGxUserArea::kSize);
    AttachUserArea(m_area, kUserAreaId);
    // Row and window can each be absent; the area then stays without a view and the layout is
    // still completed.
    if (Cell* control = m_control.Obj())
        if (SfWndGx* window = m_area.Window()) control->Processing(*window);
    GroupEnd();
    return iCustomGui::CreateLayout();
}

Bool C4dGxCustomGui::Command(Int32 id, const BaseContainer& msg)
{
    if (id != kUserAreaId) return iCustomGui::Command(id, msg);
    // msg is const, so the id and the value are set on a copy.
    BaseContainer action(msg);
    action.SetInt32(BFM_ACTION_ID, GetId());
    action.SetData(BFM_ACTION_VALUE, GetData().GetValue());
    SendParentMessage(action);
    m_area.Redraw();
    return true;
}

Bool C4dGxCustomGui::SetData(const TriState<GeData>& tristate)
{
    if (tristate.GetValue().GetCustomDataType(kC4dGxCustomDataTypeId)) m_area.Redraw();
    return true;
}

TriState<GeData> C4dGxCustomGui::GetData()
{
    TriState<GeData> value;
    value.Add(GeData(kC4dGxCustomDataTypeId, m_data));
    return value;
}

CDialog* C4dGxCustomGuiData::Alloc(const BaseContainer& settings)
{
    C4dGxCustomGui* gui = NewHostObj<C4dGxCustomGui>(settings, this);
    return gui ? gui->Get() : nullptr;
}

void C4dGxCustomGuiData::Free(CDialog* dialog, void* gui)
{
    if (!dialog || !gui) return;
    iCustomGui* made = static_cast<iCustomGui*>(gui);
    DeleteHostObj(made);
}
