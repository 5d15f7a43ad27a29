// The class table of a test executable of the cell layer and above: started and filled by the
// executable's generated RegisterAllCells once for the whole run, emptied at the end.
//
// A test that changes the process-wide class table or gate table holds a ClassTableGuard: it
// empties both, and on leaving puts the full registration and an empty gate table back.
#pragma once

#include <gtest/gtest.h>

#include "core/cell/model/Cell.h"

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

// The main of a cell-layer test executable: the test host, then the class table.
int KaldoCellTestMain(int argc, char** argv, void (*registerAll)());

class ClassTableGuard {
public:
    // startEmpty: the class table starts with its 64 empty slots instead of the registration.
    explicit ClassTableGuard(bool startEmpty = true);
    ~ClassTableGuard();
    ClassTableGuard(const ClassTableGuard&) = delete;
    ClassTableGuard& operator=(const ClassTableGuard&) = delete;
};
