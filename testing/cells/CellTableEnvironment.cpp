// KaldoCellTestMain and ClassTableGuard: the class table of a cell-layer test executable.
#include "testing/cells/CellTableEnvironment.h"

#include "core/cell/gates/GCell.h"
#include "testing/host/TestMain.h"

namespace {
// Starts a cell-layer test run and restores its class table. The registration function sits in one
// pointer, set before the test host runs, so the environment and each closing guard fill the table
// with the same classes.
void (*g_register_all)() = nullptr;

// googletest takes ownership of the environment, so nothing here deletes it.
void InstallCellTable() { ::testing::AddGlobalTestEnvironment(new CellTableEnvironment(g_register_all)); }
}  // namespace

int KaldoCellTestMain(int argc, char** argv, void (*registerAll)())
{
    // Must come before KaldoTestMain, because InstallCellTable passes on the pointer's value.
    g_register_all = registerAll;
    return KaldoTestMain(argc, argv, &InstallCellTable);
}

ClassTableGuard::ClassTableGuard(bool startEmpty)
{
    GCell::s_gcelltable.Empty();
    GCell::s_gcelltable.Start(64);
    if (startEmpty) {
        Cell::EmptyCellTable();
        Cell::StartCellTable();
    }
}

ClassTableGuard::~ClassTableGuard()
{
    GCell::s_gcelltable.Empty();
    GCell::s_gcelltable.Start(64);
    Cell::EmptyCellTable();
    Cell::StartCellTable();
    if (g_register_all) g_register_all();
}
