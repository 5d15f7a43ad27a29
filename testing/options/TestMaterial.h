// The test host's material: a name (the string value) and three colour components, each -1 while
// unset, as the hosts' materials are made empty. The host installs its factory as the options'
// material factory; TestMaterialHost does so for the length of a test. Like the plug-in's own
// material it is not entered in the class table.
#pragma once

#include "core/cell/values/ValueCells.h"
#include "core/options/OptionCells.h"

class TestMaterial : public StringCell {
    KALDO_CELL_KEYS(TestMaterial, StringCell)
public:
    void Copy(const Cell& source) override;
    static Cell* Create() { return new TestMaterial(); }

    double m_colour[3] = {-1.0, -1.0, -1.0};
};

// Installs the test material factory; the previous factory is put back on leaving.
class TestMaterialHost {
public:
    TestMaterialHost();
    ~TestMaterialHost();
    TestMaterialHost(const TestMaterialHost&) = delete;
    TestMaterialHost& operator=(const TestMaterialHost&) = delete;

private:
    UVUtilOpt::MaterialFactory m_previous;
};
