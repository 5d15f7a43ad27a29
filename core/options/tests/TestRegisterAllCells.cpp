// Class registration for these tests, run once for the whole executable.
#include <gtest/gtest.h>

#include "core/foundation_cells/FoundationCells.h"
#include "core/options/OptionCells.h"

void RegisterAllCells()
{
    CellClassList list;
    AddCellModuleClasses(list);
    AddFoundationCellClasses(list);
    AddOptionCellClasses(list);
    RegisterCellClasses(list);
}

namespace {
class CellTableEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The table is started first, then filled; gtest runs this once, before the first test.
        Cell::StartCellTable();
        RegisterAllCells();
    }
    void TearDown() override { Cell::EmptyCellTable(); }
};

// The initializer runs during static initialization, which adds the environment ahead of the
// tests; gtest takes ownership and deletes it.
const ::testing::Environment* const g_cell_table_environment =
    ::testing::AddGlobalTestEnvironment(new CellTableEnvironment());
}  // namespace
