// The tool layer's panel descriptions by class key: the table, the chained hook, its install.
#include "core/tools/panel/ToolPanels.h"

#include "core/tools/HCellVerTestUtil.h"
#include "core/tools/KaldoOptUtil.h"
#include "core/tools/UtilPanelOps.h"

namespace {

// The layer's built-once classes with a panel, by class key; the last row ends the table.
const s_ToolPanelDesc kToolPanels[] = {
    {HCellVerTestUtil::kShortKey, &AddHCellVerTestUtilRows},
    {KaldoOptUtil::kShortKey, &AddKaldoOptUtilRows},
    {0, nullptr},
};
constexpr int kToolPanelCount = int(sizeof(kToolPanels) / sizeof(kToolPanels[0])) - 1;

// The utilities' live-panel operations on this variant's panel model.
ObjPanel* AsPanel(Cell* cell) { return dynamic_cast<ObjPanel*>(cell); }
void AddRoot(ObjPanel& panel, HCell& root, bool hiddenTags) { panel.AddTagsRootPath(root, hiddenTags); }
void IniFrom(ObjPanel& panel, ObjPanel& source) { panel.Ini(source); }
const s_UtilPanelOps kUtilPanelOps = {&AsPanel, &AddRoot, &IniFrom};

PanelTable* g_table = nullptr;
const s_UtilPanelOps* g_previousOps = nullptr;

ObjPanel* ToolNumPanel(unsigned long long key)
{
    KALDO_ASSERT(g_table != nullptr, "the hook is installed only with its table");
    return g_table ? PanelTableNumPanel(*g_table, key) : nullptr;
}

}  // namespace

InstalledToolPanels InstallToolPanels() { return InstallToolPanels(kToolPanels, kToolPanelCount); }

InstalledToolPanels InstallToolPanels(const s_ToolPanelDesc* descs, int count)
{
    InstalledToolPanels out;
    if (!InstallPanelTable(g_table, descs, count, &ToolNumPanel)) return out;
    g_previousOps = SetUtilPanelOps(&kUtilPanelOps);
    out.previous = g_table->previous;
    out.installed = true;
    return out;
}

void RestoreToolPanels(const InstalledToolPanels& installed)
{
    if (!installed.installed || !g_table) return;
    SetUtilPanelOps(g_previousOps);
    g_previousOps = nullptr;
    RestorePanelTable(g_table, installed.previous, &ToolNumPanel);
}
