// The tool layer's panel descriptions by class key: the table, the chained hook, its install.
#include "core/tools/panel/ToolPanels.h"

#include "core/foundation/Container.h"
#include "core/tools/HCellVerTestUtil.h"
#include "core/tools/KaldoOptUtil.h"
#include "core/tools/UtilPanelOps.h"

#include <new>

namespace {

// The layer's built-once classes with a panel, by class key; the last row ends the table.
const s_ToolPanelDesc kToolPanels[] = {
    {HCellVerTestUtil::kShortKey, &AddHCellVerTestUtilRows},
    {KaldoOptUtil::kShortKey, &AddKaldoOptUtilRows},
    {0, nullptr},
};
constexpr int kToolPanelCount = int(sizeof(kToolPanels) / sizeof(kToolPanels[0])) - 1;

// While installed: the descriptions, the hook replaced, and the panels made so far (a null slot
// per description not yet asked for).
struct ToolPanelState {
    const s_ToolPanelDesc* descs = nullptr;
    int count = 0;
    Choice::NumPanelHook previous = nullptr;
    Container<ObjPanel> panels;
    const s_UtilPanelOps* previousOps = nullptr;
};

// The utilities' live-panel operations on this variant's panel model.
ObjPanel* AsPanel(Cell* cell) { return dynamic_cast<ObjPanel*>(cell); }
void AddRoot(ObjPanel& panel, HCell& root, bool hiddenTags) { panel.AddTagsRootPath(root, hiddenTags); }
void IniFrom(ObjPanel& panel, ObjPanel& source) { panel.Ini(source); }
const s_UtilPanelOps kUtilPanelOps = {&AsPanel, &AddRoot, &IniFrom};

ToolPanelState* g_state = nullptr;

ObjPanel* ToolNumPanel(unsigned long long key)
{
    ToolPanelState* s = g_state;
    KALDO_ASSERT(s != nullptr, "the hook is installed only with its state");
    if (!s) return nullptr;
    for (int i = 0; i < s->count; ++i) {
        if (s->descs[i].key != key) continue;
        if (ObjPanel* made = s->panels[i]) return made;
        ObjPanel* p = ObjPanel::Create();
        if (!p) return nullptr;
        if (s->descs[i].addRows) s->descs[i].addRows(*p);
        s->panels.ArrayM()[i] = p;
        return p;
    }
    return s->previous ? s->previous(key) : nullptr;
}

}  // namespace

InstalledToolPanels InstallToolPanels() { return InstallToolPanels(kToolPanels, kToolPanelCount); }

InstalledToolPanels InstallToolPanels(const s_ToolPanelDesc* descs, int count)
{
    InstalledToolPanels out;
    if (g_state) return out;
    ToolPanelState* s = new (std::nothrow) ToolPanelState();
    if (!s) return out;
    if (count > 0) {
        s->panels.AllocNull(count);
        if (s->panels.Count() != count) {
            delete s;
            return out;
        }
    }
    s->descs = descs;
    s->count = count > 0 ? count : 0;
    g_state = s;
    s->previous = Choice::SetNumPanelHook(&ToolNumPanel);
    s->previousOps = SetUtilPanelOps(&kUtilPanelOps);
    out.previous = s->previous;
    out.installed = true;
    return out;
}

void RestoreToolPanels(const InstalledToolPanels& installed)
{
    if (!installed.installed || !g_state) return;
    const Choice::NumPanelHook current = Choice::SetNumPanelHook(installed.previous);
    KALDO_ASSERT(current == &ToolNumPanel, "hooks chained on this one are restored first");
    (void)current;
    SetUtilPanelOps(g_state->previousOps);
    delete g_state;
    g_state = nullptr;
}
