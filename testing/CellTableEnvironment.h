// A test executable's class table: started and filled by its RegisterAllCells once for the whole
// run, emptied at the end. Each tests/ folder that needs cells installs it once:
//   const ::testing::Environment* const g_env = InstallCellTable(&RegisterAllCells);
#pragma once

#include "core/cell/Cell.h"

#include <gtest/gtest.h>

class CellTableEnvironment : public ::testing::Environment {
public:
    explicit CellTableEnvironment(void (*registerAll)()) : m_register(registerAll) {}
    void SetUp() override
    {
        Cell::StartCellTable();
        m_register();
    }
    void TearDown() override { Cell::EmptyCellTable(); }

private:
    void (*m_register)();
};

inline const ::testing::Environment* InstallCellTable(void (*registerAll)())
{
    return ::testing::AddGlobalTestEnvironment(new CellTableEnvironment(registerAll));
}
