// The module-wide holders, Startup and Shutdown.
#include "hosts/lightwave/startup.h"

#include <cstdint>
#include <new>

#include "core/cell/gates/GCell.h"
#include "core/cell/model/Cell.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/scene/BetaTestCmd.h"
#include "core/tools/CsTool.h"
#include "hosts/lightwave/LwNumPanel.h"
#include "hosts/lightwave/LwObjectPanels.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "hosts/lightwave/PythPlatf.h"
#include "hosts/lightwave/classic/QuadUVTool.h"
#include "hosts/lightwave/classic/RectangleUVTool.h"
#include "hosts/lightwave/classic/ShinglesTool.h"
#include "hosts/lightwave/classic/panelSnapOptions.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/servmain.h"

constinit SObject<Ucs> lw_ucs;
constinit SObject<LwScene> lw_scene;
constinit SObject<Wrap> lw_wrap;

// Generated from the module's class lists.
void RegisterAllCells();

namespace {
// The global UCS a construction tool copies a valid work UCS into: the module's, while the
// scene has a snapping engine (the classic tools put theirs in).
Ucs* GlobalUcs() { return lw_scene.Obj() && lw_scene->SnapEngine() ? lw_ucs.Obj() : nullptr; }

ObjPanel* MakeLwNumPanel() { return new (std::nothrow) LwNumPanel(); }

Cell* MakeCMaterial() { return new (std::nothrow) CMaterial(); }

BShapeLibrary* MakeCShapeLibrary() { return new (std::nothrow) CShapeLibrary(); }

void InstallHooks()
{
    ObjPanel::SetFactory(&MakeLwNumPanel);
    UVUtilOpt::SetMaterialFactory(&MakeCMaterial);
    CsTool::SetGlobalUcsHook(&GlobalUcs);
    BShapeLibrary::SetFactory(&MakeCShapeLibrary);
    BetaTestCmd::SetScriptRunner(&RunLwBetaTestScript);
    InstallLwObjectPanels();
}

void RemoveHooks()
{
    ObjPanel::SetFactory(nullptr);
    UVUtilOpt::SetMaterialFactory(nullptr);
    CsTool::SetGlobalUcsHook(nullptr);
    BShapeLibrary::SetFactory(nullptr);
    BetaTestCmd::SetScriptRunner(nullptr);
}
}  // namespace

bool LwModuleReady()
{
    return Cell::s_cell_table.Size() > 0 && GCell::s_gcelltable.Size() > 0 && options.Obj() && g_opt.Obj() &&
           lw_ucs.Obj() && lw_scene.Obj() && lw_wrap.Obj();
}

extern "C" void* Startup()
{
    if (Cell::s_cell_table.Size() == 0) {
        Cell::StartCellTable();
        RegisterAllCells();
    }
    if (GCell::s_gcelltable.Size() == 0) GCell::s_gcelltable.Start(64);
    if (!options.Obj()) options.SetObj(new (std::nothrow) OPTIONS());
    if (!g_opt.Obj()) g_opt.SetObj(new (std::nothrow) Opt());
    if (!lw_ucs.Obj()) {
        if (Ucs* ucs = new (std::nothrow) Ucs()) {
            ucs->m_csys.I = ucs->m_csys.J = ucs->m_csys.K = ucs->m_csys.origin = Vec3<double>(0, 0, 0);
            lw_ucs.SetObj(ucs);
        }
    }
    if (!lw_scene.Obj()) lw_scene.SetObj(new (std::nothrow) LwScene());
    if (!lw_wrap.Obj() && lw_scene.Obj()) lw_wrap.SetObj(new (std::nothrow) LwWrap(*lw_scene.Obj()));
    InstallHooks();
    return reinterpret_cast<void*>(std::intptr_t(4));
}

extern "C" void Shutdown(void*)
{
    // An open snap panel goes first: no event may reach an unloaded module.
    DestroySNAPpanel();
    if (LanguageTable* table = global_language_table.Obj()) table->SaveLangOptions();
    // The panels are cells: they go while the class tables still have their classes.
    ReleaseLwObjectPanels();
    RemoveHooks();
    Cell::EmptyCellTable();
    GCell::s_gcelltable.Empty();
    // The wraps are bound to the scene: they go first.
    ReleaseShinglesRoofNode();
    ReleaseRectangleUVNodes();
    ReleaseQuadUVNode();
    lw_wrap.ResetObj();
    FreeOptions();
    lw_ucs.ResetObj();
    lw_scene.ResetObj();
    set_active_surface_name(nullptr);
}

bool LwAcceptActivation(int version, int expected, LwGlobalFunc global, bool storeGlobal)
{
    if (version != expected || !LwModuleReady()) return false;
    if (storeGlobal) SetGlobalFunc(global);
    return true;
}
