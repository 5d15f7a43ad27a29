// Fixtures of the edit layer's tests: an owner object of the vector tool, as the utilities and
// objects hold theirs, and cells of the module's classes holding values off their defaults, for
// the stream round trips and the fuzz seeds.
#pragma once

#include "core/cell/model/Cell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/AngleTool.h"
#include "core/edit/ArrayTool.h"
#include "core/edit/CircTool.h"
#include "core/edit/VectorTool.h"
#include "core/scene/GObj.h"
#include "testing/tools/ToolFixtures.h"

#include <memory>
#include <vector>

// A registered object holding a VectorTool in its tag "Tool" (after GObj's tags).
class VectorToolOwnerObj : private ToolOwnerElements, public GObj {
    KALDO_CELL_KEYS(VectorToolOwnerObj, GObj)
public:
    VectorToolOwnerObj();
    static Cell* Create() { return new VectorToolOwnerObj(); }
    void AllocTags() override;
    const SceneTool* Tool() const override { return ToolP(); }
    SceneTool* ToolM() override { return ToolP(); }
    VectorTool* ToolP() const;
    int m_toolTag = -1;
};

// A registered object holding an AngleTool in its tag "Tool" and what owners link it to: a step
// switch "Step" (BoolCell), a step length "StepDist" (DistCell) and a count "Count" (IntCell).
class AngleToolOwnerObj : private ToolOwnerElements, public GObj {
    KALDO_CELL_KEYS(AngleToolOwnerObj, GObj)
public:
    AngleToolOwnerObj();
    static Cell* Create() { return new AngleToolOwnerObj(); }
    void AllocTags() override;
    const SceneTool* Tool() const override { return ToolP(); }
    SceneTool* ToolM() override { return ToolP(); }
    AngleTool* ToolP() const;
    // Links the tool's "Step" and "StepDist" to the owner's tags and sets them.
    void LinkStep(bool on, double dist);
    // Links the tool's "SegCount" to the owner's "Count" and sets it.
    void LinkCount(int n);
    int m_toolTag = -1;
};

// A registered object holding a CircTool in its tag "Tool" and the owner's options it binds the
// tool to (BindOptions, as an owner does when its tool starts): "CircMode" (ec_TCirMode 0) through
// IniMode with buttons, "DepthType" (IntCell 0) and "Depth" (DistCell 0) through IniDepthType.
class CircToolOwnerObj : public ToolOwnerGObj<CircTool> {
    KALDO_CELL_KEYS(CircToolOwnerObj, GObj)
public:
    CircToolOwnerObj();
    static Cell* Create() { return new CircToolOwnerObj(); }
    void AllocTags() override;
    void BindOptions();
    int m_modeTag = -1;
    int m_depthTypeTag = -1;
    int m_depthTag = -1;
};

// A registered object holding an ArrayTool in its tag "Tool" and the two counts its buttons step,
// "CountX" and "CountY" (IntCell 1); BindButtons hands them to IniHandlesButtons.
class ArrayToolOwnerObj : public ToolOwnerGObj<ArrayTool> {
    KALDO_CELL_KEYS(ArrayToolOwnerObj, GObj)
public:
    ArrayToolOwnerObj();
    static Cell* Create() { return new ArrayToolOwnerObj(); }
    void AllocTags() override;
    void BindButtons();
    int m_countXTag = -1;
    int m_countYTag = -1;
};

// A stored circle tool as data of 5.2036 and older wrote it: the top-level tags "RadiusA" (2.5),
// "RadiusB" (1.25) and "RadiusC" (0.75) as DistCells and "But2d" (1) as an IntCell; with key, the
// class key of the radii instead of DistCell's.
std::vector<unsigned char> CircToolLegacyStream(unsigned long long key = DistCell::kShortKey);

// One cell per filled form, each owned by the caller.
std::vector<std::unique_ptr<Cell>> FilledEditCells();
