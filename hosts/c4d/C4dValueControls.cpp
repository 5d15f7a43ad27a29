// The check box, vector, integer and string rows: parameters, gadgets and value transfers.
#include "hosts/c4d/C4dValueControls.h"

#include <climits>
#include <cmath>
#include <string>

#include "core/cell/args/ParameterMap.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "hosts/c4d/C4dLanguage.h"
#include "hosts/c4d/C4dRowSupport.h"
#include "standins/c4d/C4dDescription.h"

namespace {
// The dialog fields of the vector rows after their first export.
constexpr double kFieldLimit = 1e18, kFieldStep = 1.0;
// Indexed by component. The three-component row stops after " Z", and a row with more than four
// components would need more entries here.
const char* const kSuffixes[4] = {" X", " Y", " Z", " W"};
}  // namespace

// ---------------------------------------------------------------------------------------------
// C4dBoolControl

void C4dBoolControl::IniExTag(HCell& owner, BTag& tag)
{
    PanBoolControl::IniExTag(owner, tag);
    // The id is obtained after the base has bound the row, because the key is taken from the row
    // itself. This one id then names the host parameter, the container entry and the dialog
    // gadget, so it must exist before the methods below run.
    m_item_id = ParameterMap::ObtainId(C4dOwnerKey(*this), 1, ec_ParamMapItemType(1), 0, m_path);
}

// For an IntCell this loses detail: a cell holding 5 reads as true, and importing the ticked box
// again stores 1.
bool C4dBoolControl::Value() const
{
    if (m_connector.IsInherited<BoolCell>())
        if (const BoolCell* b = dynamic_cast<const BoolCell*>(m_connector.ValueP())) return b->Value();
    if (m_connector.IsInherited<IntCell>())
        if (const IntCell* i = dynamic_cast<const IntCell*>(m_connector.ValueP())) return i->Int() != 0;
    return false;
}

void C4dBoolControl::CreateC4DWindowControl(BaseList2D*, const DescID* single, Description* description)
{
    const DescID id(DescLevel{m_item_id, DTYPE_BOOL, 0});
    if (!description || !C4dWanted(id, single)) return;
    BaseContainer settings = GetCustomDataTypeDefault(DTYPE_BOOL);
    settings.SetString(DESC_NAME, C4dLabel(*this));
    settings.SetInt32(DESC_ANIMATE, DESC_ANIMATE_OFF);
    description->SetParameter(id, settings, DescID(m_parent_id));
}

void C4dBoolControl::CreateDialogControl()
{
    if (!m_dialog) return;
    // The label gets the id -1 because nothing addresses it later; only the check box carries the
    // row's id.
    m_dialog->AddStaticText(-1, kLabelFlags, 0, 0, C4dLabel(*this), 0);
    m_dialog->AddCheckbox(m_item_id, kBoxFlags, kBoxWidth, 0, String());
    // A null container is fine here, since ExportToPanel writes to the dialog whenever there is
    // one.
    ExportToPanel(nullptr);
}

void C4dBoolControl::ImportFromPanel(const BaseContainer* container, int)
{
    // A dialog takes precedence over the container. An unreadable gadget or a missing entry counts
    // as false, and that false is stored like any other value.
    Bool b = false;
    if (m_dialog) {
        if (!m_dialog->GetBool(m_item_id, b)) b = false;
    } else if (container) {
        b = container->GetBool(m_item_id, false);
    }
    if (m_connector.IsInherited<BoolCell>()) {
        if (BoolCell* cell = m_connector.GetDirt<BoolCell>()) cell->ValueM() = b;
    } else if (m_connector.IsInherited<IntCell>()) {
        if (IntCell* cell = m_connector.GetDirt<IntCell>()) *cell->IntM() = b ? 1 : 0;
    }
    Dirty();
}

void C4dBoolControl::ExportToPanel(BaseContainer* container)
{
    if (m_dialog) m_dialog->SetBool(m_item_id, Value(), false);
    else if (container) container->SetBool(m_item_id, Value());
}

void C4dBoolControl::RefreshEnable()
{
    if (m_dialog) m_dialog->Enable(m_item_id, IsEnabled());
}

// ---------------------------------------------------------------------------------------------
// The vector rows

template <class Row, class V, int N>
void C4dDblVecControlT<Row, V, N>::ObtainIds(int count, int type)
{
    // Reserves count ids in a row and keeps the first; the methods below reach component k as
    // m_item_id + k. The this-> is required because the members belong to a base that depends on
    // the template parameter.
    this->m_item_id = ParameterMap::ObtainId(C4dOwnerKey(*this), count, ec_ParamMapItemType(type), 0, this->m_path);
}

template <class Row, class V, int N>
void C4dDblVecControlT<Row, V, N>::CreateC4DWindowControl(BaseList2D*, const DescID* single, Description* description)
{
    if (!description) return;
    for (int k = 0; k < N; ++k) {
        const DescID id(DescLevel{int(this->m_item_id) + k, DTYPE_REAL, 0});
        // The filter works per component, so this skips instead of returning. If the row starts at
        // id 1000 and the host asks for 1001 alone, X is passed over, Y is described and Z is
        // passed over.
        if (!C4dWanted(id, single)) continue;
        BaseContainer settings = GetCustomDataTypeDefault(DTYPE_REAL);
        settings.SetString(DESC_NAME, C4dLabel(*this, kSuffixes[k]));
        settings.SetInt32(DESC_SCALEH, 1);
        settings.SetFloat(DESC_DEFAULT, 0.0);
        settings.SetFloat(DESC_MIN, this->m_min);
        settings.SetFloat(DESC_MAX, this->m_max);
        settings.SetFloat(DESC_STEP, this->m_step);
        settings.SetInt32(DESC_UNIT, DESC_UNIT_METER);
        settings.SetInt32(DESC_ANIMATE, DESC_ANIMATE_OFF);
        description->SetParameter(id, settings, DescID(this->m_parent_id));
    }
}

template <class Row, class V, int N>
void C4dDblVecControlT<Row, V, N>::CreateDialogControl()
{
    SubDialog* dialog = this->m_dialog;
    if (!dialog) return;
    const V v = this->ValueFromData();
    for (int k = 0; k < N; ++k) {
        const int id = int(this->m_item_id) + k;
        dialog->AddStaticText(-1, kLabelFlags, 0, 0, C4dLabel(*this, kSuffixes[k]), 0);
        dialog->AddEditNumberArrows(id, kFieldFlags, kFieldWidth, 0);
        // The fields start with the row's own limits and step. The first ExportToPanel replaces
        // them with the wide range of kFieldLimit and kFieldStep.
        dialog->SetMeter(id, v[k], this->m_min, this->m_max, this->m_step, false);
    }
}

template <class Row, class V, int N>
void C4dDblVecControlT<Row, V, N>::ImportFromPanel(const BaseContainer* container, int)
{
    // The components are gathered in a local copy, so nothing reaches the cell until all have been
    // read. With fields 1, NaN and 3 the loop returns at the second one and the 1 is dropped with
    // the copy. An unreadable field counts as 0.
    V v = this->ValueFromData();
    for (int k = 0; k < N; ++k) {
        const int id = int(this->m_item_id) + k;
        double x = 0.0;
        if (this->m_dialog) {
            if (!this->m_dialog->GetFloat(id, x)) x = 0.0;
        } else if (container) {
            x = container->GetFloat(id, 0.0);
        }
        // No field holds a number that is not finite: the vector is refused.
        if (!std::isfinite(x)) return;
        v[k] = x;
    }
    // One write for the whole vector, so the cell never holds a mixture of old and new components.
    this->ValueToDataDirt(v);
}

template <class Row, class V, int N>
void C4dDblVecControlT<Row, V, N>::ExportToPanel(BaseContainer* container)
{
    const V v = this->ValueFromData();
    for (int k = 0; k < N; ++k) {
        const int id = int(this->m_item_id) + k;
        if (this->m_dialog) this->m_dialog->SetMeter(id, v[k], -kFieldLimit, kFieldLimit, kFieldStep, false);
        else if (container) container->SetFloat(id, v[k]);
    }
}

template <class Row, class V, int N>
void C4dDblVecControlT<Row, V, N>::RefreshEnable()
{
    if (!this->m_dialog) return;
    const bool on = this->IsEnabled();
    for (int k = 0; k < N; ++k) this->m_dialog->Enable(int(this->m_item_id) + k, on);
}

// The template's bodies live in this source file, so other sources can link only against the
// instantiations listed here. A row with another vector type or size needs its own line.
template class C4dDblVecControlT<PanDblVec3Control, Vec3<double>, 3>;
template class C4dDblVecControlT<PanDblVec4Control, Vec4<double>, 4>;

void C4dDblVec3Control::IniExTag(HCell& owner, BTag& tag)
{
    PanDblVec3Control::IniExTag(owner, tag);
    // The count has to agree with WindowIdCount(), and the type number must differ from those of
    // the other rows.
    ObtainIds(3, 10);
}

void C4dDblVec4Control::IniExTag(HCell& owner, BTag& tag)
{
    PanDblVec4Control::IniExTag(owner, tag);
    // Five ids are taken although the loops run over N = 4 and touch only offsets 0 to 3.
    // WindowIdCount() also says 5, so the two must be changed together.
    ObtainIds(5, 11);
}

// ---------------------------------------------------------------------------------------------
// C4dIntControl

void C4dIntControl::IniExTag(HCell& owner, BTag& tag)
{
    PanIntControl::IniExTag(owner, tag);
    m_item_id = ParameterMap::ObtainId(C4dOwnerKey(*this), 1, ec_ParamMapItemType(2), 0, m_path);
}

void C4dIntControl::CreateC4DWindowControl(BaseList2D*, const DescID* single, Description* description)
{
    const DescID id(DescLevel{m_item_id, DTYPE_LONG, 0});
    if (!description || !C4dWanted(id, single)) return;
    BaseContainer settings = GetCustomDataTypeDefault(DTYPE_LONG);
    settings.SetString(DESC_NAME, C4dLabel(*this));
    settings.SetInt32(DESC_SCALEH, 1);
    // The host gets the same limits that ImportFromPanel enforces, but the import does not rely on
    // the host keeping to them.
    settings.SetInt32(DESC_MIN, m_min);
    settings.SetInt32(DESC_MAX, m_max);
    settings.SetInt32(DESC_STEP, m_step);
    settings.SetInt32(DESC_DEFAULT, 0);
    settings.SetInt32(DESC_UNIT, DESC_UNIT_LONG);
    settings.SetInt32(DESC_ANIMATE, DESC_ANIMATE_OFF);
    description->SetParameter(id, settings, DescID(m_parent_id));
}

// Uses m_dialog without a test, so callers must check it first, as CreateDialogControl and
// ExportToPanel do.
void C4dIntControl::SetField(int v) { m_dialog->SetInt32(m_item_id, v, m_min, m_max, m_step, false, INT_MIN, INT_MAX); }

void C4dIntControl::CreateDialogControl()
{
    if (!m_dialog) return;
    m_dialog->AddStaticText(-1, kLabelFlags, 0, 0, C4dLabel(*this), 0);
    m_dialog->AddEditNumberArrows(m_item_id, kFieldFlags, kFieldWidth, 0);
    // The cell is read directly, not through ValueFromData, so that building the gadget leaves the
    // cell unchanged. The pointer is null when the row is bound to something other than an
    // IntCell, and the field then starts at m_min.
    const IntCell* cell =
        m_connector.IsInherited<IntCell>() ? dynamic_cast<const IntCell*>(m_connector.ValueP()) : nullptr;
    SetField(cell ? cell->Int() : m_min);
}

void C4dIntControl::ImportFromPanel(const BaseContainer* container, int)
{
    // The lower limit is the fallback for an unreadable gadget or a missing entry. It is used
    // instead of 0 because 0 may lie outside the limits.
    Int32 v = m_min;
    if (m_dialog) {
        if (!m_dialog->GetInt32(m_item_id, v)) v = m_min;
    } else if (container) {
        v = container->GetInt32(m_item_id, m_min);
    }
    // A value outside the limits never reaches the cell.
    if (v < m_min) v = m_min;
    // With limits 1 to 10, an input of 25 is stored as 10 and one of -3 as 1.
    if (v > m_max) v = m_max;
    ValueToDataDirt(v);
}

void C4dIntControl::ExportToPanel(BaseContainer* container)
{
    if (m_dialog) SetField(ValueFromData());
    else if (container) container->SetInt32(m_item_id, ShownValue());
}

void C4dIntControl::RefreshEnable()
{
    if (m_dialog) m_dialog->Enable(m_item_id, IsEnabled());
}

// ---------------------------------------------------------------------------------------------
// C4dStringControl

void C4dStringControl::IniExTag(HCell& owner, BTag& tag)
{
    PanStringControl::IniExTag(owner, tag);
    m_item_id = ParameterMap::ObtainId(C4dOwnerKey(*this), 1, ec_ParamMapItemType(8), 0, m_path);
}

// Never returns null, so callers can build a String from the result directly. The pointer may
// refer to text held by the cell, so use it before the cell is changed.
const char* C4dStringControl::Val() const
{
    const char* text = nullptr;
    if (m_connector.IsInherited<StringCell>()) {
        if (const StringCell* s = dynamic_cast<const StringCell*>(m_connector.ValueP())) text = s->Text();
    } else if (m_connector.IsInherited<PathCell>()) {
        if (const PathCell* p = dynamic_cast<const PathCell*>(m_connector.ValueP())) text = p->Value().Text();
    }
    return text ? text : "";
}

void C4dStringControl::SetValDirt(const String& value)
{
    const DynamicString<char> text = C4dToUtf8(value);
    if (m_connector.IsInherited<StringCell>()) {
        StringCell* s = m_connector.GetDirt<StringCell>();
        // Without a writable cell the method leaves before Dirty(), so the row is marked as
        // changed only after a text was really stored.
        if (!s) return;
        s->ValueM() = text;
    } else if (m_connector.IsInherited<PathCell>()) {
        PathCell* p = m_connector.GetDirt<PathCell>();
        if (!p) return;
        // A PathCell takes a Path object, so the whole path is built anew from the UTF-8 text
        // instead of editing the old one.
        p->ValueM() = ::Path<char>(text);
    } else {
        return;
    }
    Dirty();
}

void C4dStringControl::CreateC4DWindowControl(BaseList2D*, const DescID* single, Description* description)
{
    const DescID id(DescLevel{m_item_id, DTYPE_STRING, 0});
    if (!description || !C4dWanted(id, single)) return;
    BaseContainer settings = GetCustomDataTypeDefault(DTYPE_STRING);
    settings.SetString(DESC_NAME, C4dLabel(*this));
    settings.SetInt32(DESC_ANIMATE, DESC_ANIMATE_OFF);
    description->SetParameter(id, settings, DescID(m_parent_id));
}

void C4dStringControl::CreateDialogControl()
{
    if (!m_dialog) return;
    m_dialog->AddStaticText(-1, kLabelFlags, 0, 0, C4dLabel(*this), 0);
    m_dialog->AddEditText(m_item_id, kFieldFlags, 0, 0, 0);
    m_dialog->SetString(m_item_id, String(Val()));
}

void C4dStringControl::ImportFromPanel(const BaseContainer* container, int)
{
    // An unreadable gadget leaves s empty, and the empty text is stored too: the import clears the
    // cell in that case and does not keep the old text.
    String s;
    if (m_dialog) {
        if (!m_dialog->GetString(m_item_id, s)) s = String();
    } else if (container) {
        s = container->GetString(m_item_id);
    }
    SetValDirt(s);
}

void C4dStringControl::ExportToPanel(BaseContainer* container)
{
    const String s(Val());
    if (m_dialog) m_dialog->SetString(m_item_id, s);
    else if (container) container->SetString(m_item_id, s);
}

void C4dStringControl::RefreshEnable()
{
    if (m_dialog) m_dialog->Enable(m_item_id, IsEnabled());
}
