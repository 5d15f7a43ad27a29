// C4dDblControl and C4dIntVec2Control: parameters, dialog fields and value transfers.
#include "hosts/c4d/C4dDblControl.h"

#include <cmath>
#include <string>

#include "core/cell/args/ParameterMap.h"
#include "hosts/c4d/C4dRowSupport.h"
#include "standins/c4d/C4dDescription.h"
#include "standins/c4d/C4dTool.h"

// ---------------------------------------------------------------------------------------------
// C4dDblControl

int C4dDblControl::CalcC4dUnitFormat(e_UnitType unit)
{
    // Plain and a value outside the enumeration both end at the return below the switch, so no
    // unit is left without a code.
    switch (unit) {
        case e_UnitType_Distance:
            return DESC_UNIT_METER;
        case e_UnitType_Angle:
            return DESC_UNIT_DEGREE;
        case e_UnitType_Percent:
            return DESC_UNIT_PERCENT;
        case e_UnitType_Plain:
            break;
    }
    return DESC_UNIT_REAL;
}

int C4dDblControl::ItemTypeOf(e_UnitType unit)
{
    // The result is handed to ParameterMap::ObtainId and is separate from the host's unit code: an
    // angle row asks for its id with 6 but shows DESC_UNIT_DEGREE.
    switch (unit) {
        case e_UnitType_Distance:
            return 5;
        case e_UnitType_Angle:
            return 6;
        case e_UnitType_Percent:
            return 7;
        case e_UnitType_Plain:
            break;
    }
    return 4;
}

void C4dDblControl::IniExTag(HCell& owner, BTag& tag)
{
    PanDblControl::IniExTag(owner, tag);
    // The description, dialog and container code below all address the row by this id, so binding
    // has to come before any of them.
    m_item_id = ParameterMap::ObtainId(C4dOwnerKey(*this), 1, ec_ParamMapItemType(ItemTypeOf(m_unit)), 0, m_path);
}

void C4dDblControl::CreateC4DWindowControl(BaseList2D*, const DescID* single, Description* description)
{
    const DescID id(DescLevel{m_item_id, DTYPE_REAL, 0});
    // A row that the filter turns down leaves the description untouched.
    if (!description || !C4dWanted(id, single)) return;
    BaseContainer settings = GetCustomDataTypeDefault(DTYPE_REAL);
    settings.SetString(DESC_NAME, String(Label().Text()));
    settings.SetInt32(DESC_SCALEH, 1);
    // Limits and step are converted with the same m_unit that picks DESC_UNIT below, so the
    // numbers and the unit shown with them stay in step.
    settings.SetFloat(DESC_MIN, HostMinimum());
    settings.SetFloat(DESC_MAX, HostMaximum());
    settings.SetFloat(DESC_STEP, HostStep());
    settings.SetFloat(DESC_DEFAULT, 0.0);
    settings.SetInt32(DESC_ANIMATE, DESC_ANIMATE_OFF);
    settings.SetInt32(DESC_UNIT, CalcC4dUnitFormat(m_unit));
    description->SetParameter(id, settings, DescID(m_parent_id));
}

void C4dDblControl::SetField(double v)
{
    // Uses m_dialog unchecked, so callers test it first. The limits and step are converted here,
    // while v is passed on as it comes.
    m_dialog->SetFloat(m_item_id, v, HostMinimum(), HostMaximum(), HostStep(), CalcC4dUnitFormat(m_unit), 0.0, 0.0,
                       false, false);
}

void C4dDblControl::CreateDialogControl()
{
    if (!m_dialog) return;
    // The caption gets -1 instead of the row's id, which belongs to the number field that later
    // calls read, set and enable.
    m_dialog->AddStaticText(-1, 0, 0, 0, String(Label().Text()), 0);
    m_dialog->AddEditNumberArrows(m_item_id, kFieldFlags, kFieldWidth, 0);
    SetField(ValueFromData());
}

void C4dDblControl::RefreshEnable()
{
    if (m_dialog) m_dialog->Enable(m_item_id, IsEnabled());
}

void C4dDblControl::ImportFromPanel(const BaseContainer* container, int)
{
    double v = 0;
    if (m_dialog) {
        // A dialog takes precedence and the container is then ignored. A failed read returns
        // before anything is stored, so the cell keeps its value.
        if (!m_dialog->GetFloat(m_item_id, v)) return;
    } else {
        const GeData* d = container ? container->GetDataPointer(m_item_id) : nullptr;
        // Only a float entry is accepted: an entry of another type is not converted but treated
        // like a missing one.
        if (!d || d->GetType() != GeData::kFloat) return;
        v = d->GetFloat();
    }
    // No host field holds one: a value that is not finite is refused as a stream's would be.
    if (!std::isfinite(v)) return;
    // The inverse of the transform in ExportToPanel, with the same unit, brings the host's number
    // back to the cell's measure.
    ValueToDataDirt(TransformFromPanelVar(v, m_unit));
}

void C4dDblControl::ExportToPanel(BaseContainer* container)
{
    const double v = TransformToPanelVar(ValueFromData(), m_unit);
    // With neither a dialog nor a container there is nowhere to write, and the value is dropped.
    if (m_dialog) SetField(v);
    else if (container) container->SetFloat(m_item_id, v);
}

// ---------------------------------------------------------------------------------------------
// C4dIntVec2Control

void C4dIntVec2Control::IniExTag(HCell& owner, BTag& tag)
{
    PanIntVec2Control::IniExTag(owner, tag);
    // X uses the returned id and Y the one after it: if the id is 1000, the fields are 1000 and
    // 1001.
    m_item_id = ParameterMap::ObtainId(C4dOwnerKey(*this), 3, ec_ParamMapItemType(12), 0, m_path);
}

void C4dIntVec2Control::CreateC4DWindowControl(BaseList2D*, const DescID* single, Description* description)
{
    if (!description) return;
    const std::string label = Label().Text();
    for (int i = 0; i < 2; ++i) {
        const DescID id(DescLevel{m_item_id + i, DTYPE_LONG, 0});
        // Skips one component, not the row: when only Y is asked for, X is passed over and the
        // loop must still reach Y.
        if (!C4dWanted(id, single)) continue;
        BaseContainer settings = GetCustomDataTypeDefault(DTYPE_LONG);
        settings.SetString(DESC_NAME, String((label + (i == 0 ? " X" : " Y")).c_str()));
        settings.SetInt32(DESC_MIN, m_min);
        settings.SetInt32(DESC_MAX, m_max);
        settings.SetInt32(DESC_SCALEH, 1);
        settings.SetInt32(DESC_DEFAULT, 0);
        settings.SetInt32(DESC_UNIT, DESC_UNIT_LONG);
        settings.SetInt32(DESC_ANIMATE, DESC_ANIMATE_OFF);
        description->SetParameter(id, settings, DescID(m_parent_id));
    }
}

void C4dIntVec2Control::SetFields(const Vec2<int>& v)
{
    // The limits appear twice because the call takes a second range after the step and flag;
    // change both pairs together, for X and Y alike.
    m_dialog->SetInt32(m_item_id, v.x, m_min, m_max, 1, false, m_min, m_max);
    m_dialog->SetInt32(m_item_id + 1, v.y, m_min, m_max, 1, false, m_min, m_max);
}

void C4dIntVec2Control::CreateDialogControl()
{
    if (!m_dialog) return;
    const Vec2<int> v = ValueFromData();
    const std::string label = Label().Text();
    for (int i = 0; i < 2; ++i) {
        m_dialog->AddStaticText(-1, 24, 0, 0, String((label + (i == 0 ? " X" : " Y")).c_str()), 0);
        m_dialog->AddEditNumberArrows(m_item_id + i, C4dDblControl::kFieldFlags, C4dDblControl::kFieldWidth, 0);
    }
    // Filled only after the loop, since this sets both fields and both must exist by then.
    SetFields(v);
}

void C4dIntVec2Control::RefreshEnable()
{
    if (!m_dialog) return;
    // The condition is evaluated once, so X and Y cannot end up in different states.
    const bool on = IsEnabled();
    m_dialog->Enable(m_item_id, on);
    m_dialog->Enable(m_item_id + 1, on);
}

void C4dIntVec2Control::ImportFromPanel(const BaseContainer* container, int)
{
    Vec2<int> v(0, 0);
    if (m_dialog) {
        // Each component is read on its own, and a failed read gives 0 instead of keeping the old
        // number: X read as 7 with Y failing stores (7, 0).
        if (!m_dialog->GetInt32(m_item_id, v.x)) v.x = 0;
        if (!m_dialog->GetInt32(m_item_id + 1, v.y)) v.y = 0;
    } else if (container) {
        v = Vec2<int>(container->GetInt32(m_item_id, 0), container->GetInt32(m_item_id + 1, 0));
    }
    ValueToDataDirt(v);
}

void C4dIntVec2Control::ExportToPanel(BaseContainer* container)
{
    const Vec2<int> v = ValueFromData();
    if (m_dialog) {
        SetFields(v);
    } else if (container) {
        container->SetInt32(m_item_id, v.x);
        container->SetInt32(m_item_id + 1, v.y);
    }
}
