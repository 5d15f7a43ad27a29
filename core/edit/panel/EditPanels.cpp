// The edit layer's panel descriptions by class key: the table, the chained hook, its install.
#include "core/edit/panel/EditPanels.h"

#include "core/edit/CutShapes.h"
#include "core/edit/ExplodeUtil.h"
#include "core/edit/JoinUtil.h"
#include "core/edit/MirrorUtil.h"
#include "core/edit/MoveUtil.h"
#include "core/edit/QuadUVUtil.h"
#include "core/edit/RandUVUtil.h"
#include "core/edit/RectUVUtil.h"
#include "core/edit/RotateUtil.h"
#include "core/edit/ScaleUtil.h"
#include "core/edit/panel/UVUtilRows.h"
#include "core/edit/panel/UtilPanels.h"

namespace {

// The layer's classes with a panel, by class key; the last row ends the table. The utilities and
// tools of the layer add their rows here as they come.
const s_EditPanelDesc kEditPanels[] = {
    {MoveUtil::kShortKey, &AddMoveUtilRows},       {JoinUtil::kShortKey, &AddJoinUtilRows},
    {ExplodeUtil::kShortKey, &AddExplodeUtilRows}, {RotateUtil::kShortKey, &AddRotateUtilRows},
    {ScaleUtil::kShortKey, &AddScaleUtilRows},     {MirrorUtil::kShortKey, &AddMirrorUtilRows},
    {RectUVUtil::kShortKey, &AddRectUVUtilRows},   {RandUVUtil::kShortKey, &AddRandUVUtilRows},
    {QuadUVUtil::kShortKey, &AddQuadUVUtilRows},   {ArcCutUtil::kShortKey, &AddArcCutUtilRows},
    {CircCutUtil::kShortKey, &AddCircCutUtilRows}, {PointCutUtil::kShortKey, &AddPointCutUtilRows},
    {KnifeUtil::kShortKey, &AddKnifeUtilRows},     {LineCutUtil::kShortKey, &AddLineCutUtilRows},
    {RectCutUtil::kShortKey, &AddRectCutUtilRows}, {0, nullptr},
};
constexpr int kEditPanelCount = int(sizeof(kEditPanels) / sizeof(kEditPanels[0])) - 1;

PanelTable* g_table = nullptr;

ObjPanel* EditNumPanel(unsigned long long key)
{
    KALDO_ASSERT(g_table != nullptr, "the hook is installed only with its table");
    return g_table ? PanelTableNumPanel(*g_table, key) : nullptr;
}

}  // namespace

InstalledEditPanels InstallEditPanels() { return InstallEditPanels(kEditPanels, kEditPanelCount); }

InstalledEditPanels InstallEditPanels(const s_EditPanelDesc* descs, int count)
{
    InstalledEditPanels out;
    if (!InstallPanelTable(g_table, descs, count, &EditNumPanel)) return out;
    out.previous = g_table->previous;
    out.installed = true;
    return out;
}

void RestoreEditPanels(const InstalledEditPanels& installed)
{
    if (!installed.installed) return;
    RestorePanelTable(g_table, installed.previous, &EditNumPanel);
}

bool IsEditPanelMade(unsigned long long key) { return g_table && IsPanelTableMade(*g_table, key); }
