// What the built-once utilities do with their live panel: the panel model is built per variant, so
// its operations reach this layer through one hook that the tool panel module installs
// (core/tools/panel, InstallToolPanels). Without the hook a utility's panel stays unbound: PanelM
// answers null and IniPanel does nothing.
#pragma once

class Cell;
class HCell;
class ObjPanel;

struct s_UtilPanelOps {
    // The cell as a panel; null when it is none.
    ObjPanel* (*asPanel)(Cell* cell);
    // ObjPanel::AddTagsRootPath.
    void (*addRoot)(ObjPanel& panel, HCell& root, bool hiddenTags);
    // ObjPanel::Ini from the template.
    void (*ini)(ObjPanel& panel, ObjPanel& source);
};

// Installs ops (null: none; kept, not copied); gives the previous ones.
const s_UtilPanelOps* SetUtilPanelOps(const s_UtilPanelOps* ops);
const s_UtilPanelOps* UtilPanelOps();

// The utility's live panel: the cell as a panel through the hook; null without the hook.
ObjPanel* UtilPanelOf(Cell* cell);
// The panel's roots (each with its hidden-tags flag, a null root skipped), then its rows from the
// template of classKey (Choice::GetNumPanel); nothing without the hook or the panel. No template
// leaves the roots alone.
struct s_UtilPanelRoot {
    HCell* root;
    bool hiddenTags;
};
void IniUtilPanel(Cell* panelCell, unsigned long long classKey, const s_UtilPanelRoot* roots, int count);
