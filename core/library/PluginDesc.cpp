// PluginDesc: the steps of the shared start-up and shut-down, in their order.
#include "core/library/PluginDesc.h"

#include <chrono>
#include <cstdio>
#include <new>
#include <thread>

#include "core/cell/gates/GCell.h"
#include "core/cell/model/Cell.h"
#include "core/foundation/Log.h"
#include "core/foundation/SysIO.h"
#include "core/gx/WndGx.h"
#include "core/library/Lib.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/options/OptionsRecord.h"

// Brings the log, class tables, options, graphics and library up in a fixed order and takes most
// of them down again. StartUp fills the globals g_log_path, g_opt and g_lib, each step building on
// the ones before, and ShutDown saves the options before it releases anything.
void PluginDesc::EmptyLog(const char* path)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (std::FILE* f = SysIO::OpenFile(path, "w")) {
            std::fclose(f);
            return;
        }
        // No wait follows the last try, so a locked log delays the start by about 150 ms of sleep
        // at most.
        if (attempt < 3) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void PluginDesc::RestartClassTables()
{
    Cell::EmptyCellTable();
    GCell::s_gcelltable.Empty();
    Cell::StartCellTable();
    GCell::s_gcelltable.Start(64);
    RegisterAllCells();
}

Tag* PluginDesc::PresetPathTag(Opt& opt)
{
    HCell* global = dynamic_cast<HCell*>(opt.Item(Opt::kGlobal));
    return global ? global->TagValueAt(GlobalOpt::kPresetPath) : nullptr;
}

SObject<Lib>* PluginDesc::StartUp()
{
    SysIO* io = sys.ObjDefer();
    if (SysIO::PathToUsersOstrafenLogFile(g_log_path, true)) {
        EmptyLog(g_log_path.Text());
        LogTimePrintf(g_log_path.Text(), "KALDO version: %s (%s)", "5.51", io ? io->PlatfFullName() : "");
    }
    // A restart: the tables of the run before are emptied first.
    RestartClassTables();

    options_record::Make();
    g_opt.SetObj(new (std::nothrow) Opt());
    options_record::Load();
    GxInit();
    // Emptied first, so without a preset-path tag g_lib holds no library, though its address is
    // still returned.
    g_lib.ResetObj();
    if (Opt* opt = g_opt.Obj())
        if (Tag* tag = PresetPathTag(*opt)) g_lib.SetObj(new (std::nothrow) Lib(*tag));
    return &g_lib;
}

void PluginDesc::ShutDown()
{
    options_record::Save();
    GxDone();
    // Lib was constructed from a tag inside the options tree, so it is released before that tree.
    g_lib.ResetObj();
    g_opt.ResetObj();
    options_record::Free();
}
