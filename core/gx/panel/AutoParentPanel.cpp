// The rows of the auto-parent option in an object panel. They are laid out here, in the panel layer,
// which sees both the panel model and the options; the options only declare them.
#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/options/GlobalOpt.h"

void AutoParentOpt::CalcChoicePath(const ObjPanel& panel, TagPath& path)
{
    const unsigned long long key = panel.OwnerKey() ? panel.OwnerKey() : kChoiceKey;
    path.Reset();
    path.m_by_name = false;
    path.m_name = "";
    path.AddItem(key, -1, 0, "");
    path.m_text.Printf(kPathTextSize, "Choice(%llx)", key);
}

void AutoParentOpt::AddPanel(ObjPanel& panel)
{
    TagPath choice;
    CalcChoicePath(panel, choice);
    TagPath mode;
    CalcModePath(mode);
    const ScriptCell script{Choice_SetSuggest()};
    const PanStrItems items{LWMakeString("manual"), LWMakeString("selected"), LWMakeString("picked")};

    panel.BeginHGroup();
    panel.AddTagPath(choice, 4);
    panel.AddBtnControl(choice, script, LWMakeString("Change Parent"), ConditionWrapper());
    panel.AddTagPath(mode, 4);
    panel.AddComboControl(mode, items, LWMakeString("Auto Parent"), ConditionWrapper());
    panel.EndHGroup();
}
