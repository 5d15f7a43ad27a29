// The objects' panel descriptions by class key: the table, the chained hook, its install.
#include "core/objects/panel/ObjectPanels.h"

#include "core/objects/EdgToStairUtil.h"
#include "core/objects/host/ArcStairObj.h"
#include "core/objects/host/ArcsecObj.h"
#include "core/objects/host/AutoRoofObj.h"
#include "core/objects/host/BoxObj.h"
#include "core/objects/host/CylObj.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/host/FloorObj.h"
#include "core/objects/host/KaldoObj.h"
#include "core/objects/host/LineRoofObj.h"
#include "core/objects/host/LineStairObj.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/objects/host/PipeObj.h"
#include "core/objects/host/RectRoofObj.h"
#include "core/objects/host/RectStairObj.h"
#include "core/objects/host/SphObj.h"
#include "core/objects/host/SpiralStairObj.h"
#include "core/objects/host/WallObj.h"

namespace {

// clang-format off
// The objects with a panel, by class key; the last row ends the table.
const s_ObjectPanelDesc kObjectPanels[] = {
    {PipeObj::kShortKey, &AddPipeObjRows},
    {WallObj::kShortKey, &AddWallObjRows},
    {KaldoObj::kShortKey, &AddKaldoObjRows},
    {CylObj::kShortKey, &AddCylObjRows},
    {RectRoofObj::kShortKey, &AddRectRoofObjRows},
    {LineRoofObj::kShortKey, &AddLineRoofObjRows},
    {NGonRoofObj::kShortKey, &AddNGonRoofObjRows},
    {SphObj::kShortKey, &AddSphObjRows},
    {BoxObj::kShortKey, &AddBoxObjRows},
    {ExtendRoofObj::kShortKey, &AddExtendRoofObjRows},
    {FloorObj::kShortKey, &AddFloorObjRows},
    {ArcsecObj::kShortKey, &AddArcsecObjRows},
    {EdgToStairUtil::kShortKey, &AddEdgToStairUtilRows},
    {RectStairObj::kShortKey, &AddRectStairObjRows},
    {ArcStairObj::kShortKey, &AddArcStairObjRows},
    {SpiralStairObj::kShortKey, &AddSpiralStairObjRows},
    {LineStairObj::kShortKey, &AddLineStairObjRows},
    {AutoRoofObj::kShortKey, &AddAutoRoofObjRows},
    {0, nullptr},
};
// clang-format on
constexpr int kObjectPanelCount = int(sizeof(kObjectPanels) / sizeof(kObjectPanels[0])) - 1;

// Null means nothing is installed. InstallPanelTable fills it and RestorePanelTable receives it
// for the way back. It sits at file scope because the hook is a plain function that is handed only
// a key.
PanelTable* g_table = nullptr;

ObjPanel* ObjectNumPanel(unsigned long long key)
{
    // The return below tests the pointer again, so if the assertion lets execution go on, a call
    // without a table answers null instead of dereferencing it.
    KALDO_ASSERT(g_table != nullptr, "the hook is installed only with its table");
    return g_table ? PanelTableNumPanel(*g_table, key) : nullptr;
}

}  // namespace

// The count leaves out the closing {0, nullptr} row: 19 rows in the table give 18 descriptions.
InstalledObjectPanels InstallObjectPanels() { return InstallObjectPanels(kObjectPanels, kObjectPanelCount); }

InstalledObjectPanels InstallObjectPanels(const s_ObjectPanelDesc* descs, int count)
{
    InstalledObjectPanels out;
    // On failure the record keeps its defaults, so handing it to RestoreObjectPanels later does
    // nothing and the table of an earlier install stays in place.
    if (!InstallPanelTable(g_table, descs, count, &ObjectNumPanel)) return out;
    // Read only after a successful install, since g_table may be null before it.
    out.previous = g_table->previous;
    out.installed = true;
    return out;
}

void RestoreObjectPanels(const InstalledObjectPanels& installed)
{
    // Only the record of the install that succeeded may take the table down.
    if (!installed.installed) return;
    RestorePanelTable(g_table, installed.previous, &ObjectNumPanel);
}

// With no table installed, no description counts as made.
bool IsObjectPanelMade(unsigned long long key) { return g_table && IsPanelTableMade(*g_table, key); }
