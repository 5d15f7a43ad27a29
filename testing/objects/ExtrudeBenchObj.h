// A registered object the bench is tried on: the points pressed with its scripted tool make a base
// polygon, which it extrudes by its "Height" along Z through GObj::ExtrudeUV with the record of
// its "UV" cell (the map "1" while "Active" is set); Write puts the solid into its elements.
#pragma once

#include "testing/tools/ToolFixtures.h"

class ExtrudeBenchObj : public ToolOwnerGObj<ScriptedBTool> {
    KALDO_CELL_KEYS(ExtrudeBenchObj, GObj)
public:
    ExtrudeBenchObj();
    static Cell* Create() { return new ExtrudeBenchObj(); }

    void AllocTags() override;
    // GObj's defaults, then "Height" 1.
    void DefaultTags() override;
    void Refresh() override;
    void Write() override;

    double Height() const;

    int m_heightTag = -1;
};

// The classes above, for a test executable's AddTestCellClasses.
void AddObjectFixtureClasses(CellClassList& list);
