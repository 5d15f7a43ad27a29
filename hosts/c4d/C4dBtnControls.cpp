// C4dBtnControl, C4dSeparatorControl, C4dStaticTextControl: their parameters and gadgets.
#include "hosts/c4d/C4dBtnControls.h"

#include "hosts/c4d/C4dRowSupport.h"
#include "standins/c4d/C4dDescription.h"
#include "standins/c4d/C4dDialogs.h"

// ---------------------------------------------------------------------------------------------
// C4dBtnControl

void C4dBtnControl::RefreshEnable()
{
    // Without a dialog there is no gadget to grey, and the call does nothing.
    if (m_dialog) m_dialog->Enable(m_item_id, IsEnabled());
}

void C4dBtnControl::CreateC4DWindowControl(BaseList2D*, const DescID* single, Description* description)
{
    // The same m_item_id names the parameter here and the gadget in CreateDialogControl, so both
    // routes lead to one row.
    const DescID id(DescLevel{m_item_id, DTYPE_BUTTON, 0});
    // When the host asks for a single parameter, a row that isn't the wanted one adds nothing.
    if (!description || !C4dWanted(id, single)) return;
    BaseContainer settings = GetCustomDataTypeDefault(DTYPE_BUTTON);
    settings.SetInt32(DESC_CUSTOMGUI, CUSTOMGUI_BUTTON);
    settings.SetString(DESC_NAME, C4dLabel(*this));
    settings.SetInt32(DESC_ANIMATE, DESC_ANIMATE_OFF);
    settings.SetInt32(DESC_SCALEH, 1);
    // m_parent_id places the parameter under its group in the description.
    description->SetParameter(id, settings, DescID(m_parent_id));
}

void C4dBtnControl::CreateDialogControl()
{
    if (!m_dialog) return;
    // The spacer carries -1 rather than the row's id, so Enable on m_item_id reaches the button.
    m_dialog->AddStaticText(-1, kSpacerFlags, 0, 0, String(""), 0);
    m_dialog->AddButton(m_item_id, kButtonFlags, 0, 0, C4dLabel(*this));
}

// ---------------------------------------------------------------------------------------------
// C4dSeparatorControl

void C4dSeparatorControl::CreateC4DWindowControl(BaseList2D*, const DescID*, Description* description)
{
    // The single id is left unnamed in the signature because the separator does not filter by it,
    // unlike the button and the text.
    if (!description) return;
    BaseContainer settings = GetCustomDataTypeDefault(DTYPE_SEPARATOR);
    settings.SetInt32(DESC_CUSTOMGUI, CUSTOMGUI_SEPARATOR);
    settings.SetBool(DESC_SEPARATORLINE, true);
    settings.SetInt32(DESC_ANIMATE, DESC_ANIMATE_OFF);
    description->SetParameter(DescID(DescLevel{m_item_id, DTYPE_SEPARATOR, 0}), settings, DescID(m_parent_id));
}

void C4dSeparatorControl::CreateDialogControl()
{
    if (!m_dialog) return;
    // Both lines carry id 0: nothing addresses them later, and this class has no RefreshEnable of
    // its own.
    m_dialog->AddSeparatorH(0, kSeparatorFlags);
    m_dialog->AddSeparatorH(0, kSeparatorFlags);
}

// ---------------------------------------------------------------------------------------------
// C4dStaticTextControl

void C4dStaticTextControl::RefreshEnable()
{
    // Reaches the label, the gadget that CreateDialogControl adds under m_item_id.
    if (m_dialog) m_dialog->Enable(m_item_id, IsEnabled());
}

void C4dStaticTextControl::CreateC4DWindowControl(BaseList2D*, const DescID* single, Description* description)
{
    const DescID id(DescLevel{m_item_id, DTYPE_STATICTEXT, 0});
    if (!description || !C4dWanted(id, single)) return;
    BaseContainer settings = GetCustomDataTypeDefault(DTYPE_STATICTEXT);
    // The label is the parameter's name; no value is set for it.
    settings.SetString(DESC_NAME, C4dLabel(*this));
    settings.SetInt32(DESC_CUSTOMGUI, CUSTOMGUI_STATICTEXT);
    settings.SetInt32(DESC_ANIMATE, DESC_ANIMATE_OFF);
    description->SetParameter(id, settings, DescID(m_parent_id));
}

void C4dStaticTextControl::CreateDialogControl()
{
    if (!m_dialog) return;
    // The empty text fills the place before the label, so the row takes two gadgets as the
    // button's does.
    m_dialog->AddStaticText(-1, kTextFlags, 0, 0, String(""), 0);
    m_dialog->AddStaticText(m_item_id, kTextFlags, 0, 0, C4dLabel(*this), 0);
}
