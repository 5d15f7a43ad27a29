// The library's panel descriptions by class key: the table, the chained hook, its install.
#include "core/library/panel/LibraryPanels.h"

#include "core/library/AddToLibUtil.h"
#include "core/library/host/ElementObj.h"
#include "core/library/host/FenceObj.h"
#include "core/library/host/ShinglesObj.h"
#include "core/library/host/WinDoorObj.h"

namespace {

// The classes with a panel, by class key; the last row ends the table.
const s_PanelDesc kLibraryPanels[] = {
    {AddToLibUtil::kShortKey, &AddAddToLibUtilRows}, {WinDoorObj::kShortKey, &AddWinDoorObjRows},
    {FenceObj::kShortKey, &AddFenceObjRows},         {ElementObj::kShortKey, &AddElementObjRows},
    {ShinglesObj::kShortKey, &AddShinglesObjRows},   {0, nullptr},
};
// The closing {0, nullptr} row is not counted: six rows give a count of 5. A new class needs only
// its row above that last one.
constexpr int kLibraryPanelCount = int(sizeof(kLibraryPanels) / sizeof(kLibraryPanels[0])) - 1;

// The hook is a plain function without a context argument, so it finds its table here. Null means
// that nothing is installed.
PanelTable* g_table = nullptr;

ObjPanel* LibraryNumPanel(unsigned long long key)
{
    // The assert states the rule; the null test after it still answers "no panel" should execution
    // go on.
    KALDO_ASSERT(g_table != nullptr, "the hook is installed only with its table");
    return g_table ? PanelTableNumPanel(*g_table, key) : nullptr;
}

}  // namespace

InstalledLibraryPanels InstallLibraryPanels() { return InstallLibraryPanels(kLibraryPanels, kLibraryPanelCount); }

InstalledLibraryPanels InstallLibraryPanels(const s_PanelDesc* descs, int count)
{
    InstalledLibraryPanels out;
    // On refusal the default result goes back with installed false, which makes a later
    // RestoreLibraryPanels with it do nothing.
    if (!InstallPanelTable(g_table, descs, count, &LibraryNumPanel)) return out;
    out.previous = g_table->previous;
    out.installed = true;
    return out;
}

void RestoreLibraryPanels(const InstalledLibraryPanels& installed)
{
    // Without this test, the result of a refused second install would take down the table that the
    // first one still uses.
    if (!installed.installed) return;
    RestorePanelTable(g_table, installed.previous, &LibraryNumPanel);
}

bool IsLibraryPanelMade(unsigned long long key) { return g_table && IsPanelTableMade(*g_table, key); }
